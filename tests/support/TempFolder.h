// TempFolder -- a fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace jornavo::test {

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
  std::string Dir() const { return FPath.string() + Separator(); }
  // The folder itself, or a path below it ("/" in `name` as the system's separator); without a
  // trailing separator.
  std::string Path(const std::string& name = std::string()) const {
    if (name.empty()) return FPath.string();
    return (FPath / std::filesystem::path(name).make_preferred()).string();
  }
  static std::string Separator() {
    return std::string(1, static_cast<char>(std::filesystem::path::preferred_separator));
  }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((FPath / name).parent_path());
    std::ofstream(FPath / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(FPath / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(FPath / name); }

 private:
  std::filesystem::path FPath;
};

}  // namespace jornavo::test
