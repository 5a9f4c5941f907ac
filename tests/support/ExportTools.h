// ExportTools -- an export's checksum list checked and remade by sha256sum where a POSIX shell
// has it, and by the program's own digest elsewhere (the wine checks run sha256sum on those).
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"
#include "util/UnitSha256.h"

namespace jornavo::test {

// The names SHA256SUMS in `folder` lists, in its order.
inline std::vector<std::string> ListedNames(const std::string& folder) {
  std::vector<std::string> names;
  std::istringstream lines(platform::ReadWholeFile(folder + "/SHA256SUMS").value_or(""));
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 66) names.push_back(line.substr(66));
  return names;
}

// Whether every line of SHA256SUMS in `folder` holds for the file it names.
inline bool ChecksumListHolds(const std::string& folder) {
  if (kPosixTools)
    return Shell("cd " + Quoted(folder) + " && sha256sum --quiet -c SHA256SUMS") == 0;
  const std::string text = platform::ReadWholeFile(folder + "/SHA256SUMS").value_or("");
  if (text.empty()) return false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() <= 66 || line.compare(64, 2, "  ") != 0) return false;
    if (Sha256OfFile(folder + "/" + line.substr(66)) != line.substr(0, 64)) return false;
  }
  return true;
}

// Writes SHA256SUMS in `folder` anew for `names`, in their order, as sha256sum lists them.
inline bool RemakeChecksumList(const std::string& folder, const std::vector<std::string>& names) {
  if (kPosixTools) {
    std::string command = "cd " + Quoted(folder) + " && sha256sum";
    for (const std::string& name : names)
      command += " " + Quoted(name);
    // Made inside the folder: nothing beside it is the test's to touch.
    return Shell(command + " > SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS") == 0;
  }
  std::string list;
  for (const std::string& name : names) {
    const auto digest = Sha256OfFile(folder + "/" + name);
    if (!digest) return false;
    list += *digest + "  " + name + "\n";
  }
  return platform::WriteWholeFile(folder + "/SHA256SUMS", list);
}

// Every file below `folder` but those named in `left`, as "/"-joined paths in byte order.
inline std::vector<std::string> FilesBelow(const std::string& folder,
                                           const std::vector<std::string>& left) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Utf8Path(folder))) {
    if (!entry.is_regular_file()) continue;
    std::string name = Utf8String(entry.path().lexically_relative(Utf8Path(folder)));
    std::replace(name.begin(), name.end(), '\\', '/');
    if (std::find(left.begin(), left.end(), name) == left.end()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The SHA-256 of a file in sha256sum's form; empty when it cannot be read.
inline std::string FileDigest(const std::string& path) {
#ifndef _WIN32
  if (FILE* pipe = popen(("sha256sum " + Quoted(path) + " 2>/dev/null").c_str(), "r")) {
    char digest[64];
    const size_t got = fread(digest, 1, sizeof digest, pipe);
    pclose(pipe);
    return got == sizeof digest ? std::string(digest, got) : std::string();
  }
  return std::string();
#else
  return Sha256OfFile(path).value_or(std::string());
#endif
}

}  // namespace jornavo::test
