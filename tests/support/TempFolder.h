// TempFolder -- a fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace jornavo::test {

// `path`, spelled with "/" in a test, as the system spells it (on Windows with "\\").
inline std::string Native(std::string path) {
  constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
  for (char& c : path)
    if (c == '/') c = kSeparator;
  return path;
}
inline std::vector<std::string> Native(std::vector<std::string> paths) {
  for (std::string& path : paths)
    path = Native(path);
  return paths;
}

// Paths hold UTF-8, as in the engine. A plain std::string would be taken in the C library's
// code page on Windows, which spells an umlaut's two bytes as two other letters.
inline std::filesystem::path Utf8Path(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
inline std::string Utf8String(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    do {
      FPath = base / ("jornavo-test-" + std::to_string(rd()));
    } while (!std::filesystem::create_directory(FPath));
  }
  ~TempFolder() {
    std::error_code ec;
    // Read-only entries a test left behind must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(FPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(FPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing separator, as the engine writes folder paths: the system's own
  // separator, as the engine joins names with it.
  std::string Dir() const { return Utf8String(FPath) + Separator(); }
  // The folder itself, or a path below it ("/" in `name` as the system's separator); without a
  // trailing separator.
  std::string Path(const std::string& name = std::string()) const {
    if (name.empty()) return Utf8String(FPath);
    return Utf8String(FPath / Utf8Path(name).make_preferred());
  }
  static std::string Separator() {
    return std::string(1, static_cast<char>(std::filesystem::path::preferred_separator));
  }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((FPath / Utf8Path(name)).parent_path());
    std::ofstream(FPath / Utf8Path(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(FPath / Utf8Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(FPath / Utf8Path(name));
  }

 private:
  std::filesystem::path FPath;
};

}  // namespace jornavo::test
