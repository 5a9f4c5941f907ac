// ScopedEnv -- sets or clears one environment variable for the life of the object.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace jornavo::test {

// Where "~" comes from on each system.
#ifdef _WIN32
inline const char* const kHomeVariable = "USERPROFILE";
#else
inline const char* const kHomeVariable = "HOME";
#endif

class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : FName(name) {
    if (const char* old = std::getenv(name)) FSaved = old;
    Put(value);
  }
  ~ScopedEnv() { Put(FSaved); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Put(const std::optional<std::string>& value) const {
#ifdef _WIN32
    // An empty value removes the variable on Windows.
    _putenv_s(FName, value ? value->c_str() : "");
#else
    if (value) {
      setenv(FName, value->c_str(), 1);
    } else {
      unsetenv(FName);
    }
#endif
  }

  const char* FName;
  std::optional<std::string> FSaved;
};

}  // namespace jornavo::test
