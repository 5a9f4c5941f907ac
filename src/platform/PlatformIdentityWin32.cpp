// PlatformIdentityWin32 -- "the same folder" and "inside it" decided by volume serial and file
// index, not by the spelling of a path, so links, junctions, letter case and short names count.
#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"

namespace jornavo::platform {

namespace {

// The folder above `path`; `path` itself for a root.
std::string ParentOf(const std::string& path) {
  const size_t root = win::RootLength(path);
  const size_t delim = path.find_last_of(PathDelim);
  if (root == 0 || delim == std::string::npos || delim < root) return path.substr(0, root);
  return path.substr(0, delim);
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  const auto info = win::Target(path);
  if (!info) return std::nullopt;
  return FileIdentity{info->dwVolumeSerialNumber,
                      (static_cast<uint64_t>(info->nFileIndexHigh) << 32) | info->nFileIndexLow};
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
  const auto target = IdentityOf(folder);
  if (!target || path.empty()) return false;
  // A name not (yet) there lies where its nearest existing folder lies. The resolved name has
  // every link and junction replaced by what it leads to, so its parents are the real ones.
  std::string here = ResolvedPath(path);
  while (!EntryExists(here)) {
    const std::string up = ParentOf(here);
    if (up == here || up.empty()) return false;
    here = up;
  }
  here = ResolvedPath(here);
  for (int depth = 0; depth < 4096; ++depth) {
    if (IdentityOf(here) == target) return true;
    const std::string up = ParentOf(here);
    if (up == here || up.empty()) break;
    here = up;
  }
  return false;
}

bool IsSameFolder(const std::string& a, const std::string& b) {
  const auto ia = IdentityOf(a);
  const auto ib = IdentityOf(b);
  return ia && ib && *ia == *ib;
}

}  // namespace jornavo::platform
