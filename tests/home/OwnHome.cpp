// OwnHome -- linked into every test program: before main runs, HOME and the XDG folders point into
// a fresh temporary folder of this process (removed at exit), so nothing a test starts -- the
// toolkit's file dialogs, font caches, the programs under test -- writes into the user's home.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void SetVariable(const char* name, const fs::path& value) {
#ifdef _WIN32
  _putenv_s(name, value.string().c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

class TOwnHome {
 public:
  TOwnHome() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    std::random_device seed;
    for (int attempt = 0; attempt < 100 && FRoot.empty() && !error; ++attempt) {
      const fs::path candidate = base / ("jornavo-test-home-" + std::to_string(seed()));
      if (fs::create_directory(candidate, error)) FRoot = candidate;
      if (error == std::errc::file_exists) error.clear();
    }
    if (FRoot.empty()) {
      // Running on in the real home is what this file exists to prevent.
      std::fprintf(stderr, "no temporary home folder: %s\n", error.message().c_str());
      std::exit(1);
    }
    const fs::path home = FRoot / "home";
    const fs::path runtime = FRoot / "runtime";
    fs::create_directories(home / ".config");
    fs::create_directories(home / ".local" / "share");
    fs::create_directories(home / ".cache");
    fs::create_directories(runtime);
    // The base-directory rules want the runtime folder private to its user.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    SetVariable("HOME", home);
    SetVariable("XDG_CONFIG_HOME", home / ".config");
    SetVariable("XDG_DATA_HOME", home / ".local" / "share");
    SetVariable("XDG_CACHE_HOME", home / ".cache");
    SetVariable("XDG_RUNTIME_DIR", runtime);
  }
  ~TOwnHome() {
    std::error_code ignored;
    fs::remove_all(FRoot, ignored);
  }
  TOwnHome(const TOwnHome&) = delete;
  TOwnHome& operator=(const TOwnHome&) = delete;

 private:
  fs::path FRoot;
};

const TOwnHome OwnHome;

}  // namespace
