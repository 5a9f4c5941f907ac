// UnitIniFile -- the settings file in memory: loaded whole, looked up case-insensitively, saved
// whole.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace jornavo {

// Windows-1252 text; section and key names match without regard to letter case; everything
// the program does not know is kept when the file is saved again.
class TIniFile {
 public:
  TIniFile();
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  // One try: a missing file is an empty settings file; false when it exists but cannot be read.
  bool Load(const std::string& fileName);
  // One try: writes the whole file (CR LF lines) and replaces the old one only when complete.
  bool Save() const;

  std::optional<std::string> Value(const std::string& section, const std::string& key) const;
  void SetValue(const std::string& section, const std::string& key, const std::string& value);
  const std::string& FileName() const { return FFileName; }

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
  std::string FFileName;
};

// Opens a settings file with up to 10 tries; raises "Can't open ini-file \"PATH\"".
std::unique_ptr<TIniFile> OpenIniFile(const std::string& fileName);

}  // namespace jornavo
