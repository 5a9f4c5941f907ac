// PlatformIdentityPosix -- "the same folder" and "inside it" decided by device and inode, not by
// the spelling of a path, so links, bind mounts and double mounts count.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace jornavo::platform {

namespace {

FileIdentity IdentityOfStat(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of(PathDelim);
  if (slash == std::string::npos || slash == 0) return std::string(1, PathDelim);
  return path.substr(0, slash);
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOfStat(st);
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
  const auto target = IdentityOf(folder);
  if (!target || path.empty()) return false;
  // A name not (yet) there lies where its nearest existing folder lies.
  std::string start = ResolvedPath(path);
  struct stat st {};
  while (::stat(start.c_str(), &st) != 0) {
    if (start.size() <= 1) return false;
    start = ParentOf(start);
  }
  if (IdentityOfStat(st) == *target) return true;
  // A file: its folder is the resolved name's parent, every link already resolved.
  if (!S_ISDIR(st.st_mode)) start = ParentOf(start);
  // Up by "..", each step relative to the folder before it: the physical parent, which is also
  // right across a bind mount and for paths longer than the system's path limit.
  int fd = ::open(start.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool inside = false;
  for (int depth = 0; depth < 4096; ++depth) {
    struct stat here {};
    if (::fstat(fd, &here) != 0) break;
    if (IdentityOfStat(here) == *target) {
      inside = true;
      break;
    }
    const int parent = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) break;
    struct stat up {};
    const bool atRoot = ::fstat(parent, &up) != 0 || IdentityOfStat(up) == IdentityOfStat(here);
    ::close(fd);
    fd = parent;
    if (atRoot) break;
  }
  ::close(fd);
  return inside;
}

bool IsSameFolder(const std::string& a, const std::string& b) {
  const auto ia = IdentityOf(a);
  const auto ib = IdentityOf(b);
  return ia && ib && *ia == *ib;
}

}  // namespace jornavo::platform
