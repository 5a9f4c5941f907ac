// PlatformFolderLockPosix -- the lock that keeps a second run out of an output folder in use, and
// out of the folders above and below it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"

namespace jornavo::platform {

namespace {

// A walk below the output folder looks at no more folders than this: an export has a handful,
// and a run into a folder with a whole tree below it must not stall on the walk.
constexpr int kMaxFoldersBelow = 4096;

// Another process holds the lock of the lock file in the folder `dirFd`. The file is opened
// without creating it, never through a link and never waiting (a FIFO would block), and only a
// regular file counts. The shared lock taken to ask goes with the descriptor.
bool LockHeldIn(int dirFd, const struct stat& own) {
  const int fd =
      ::openat(dirFd, FolderLock::LockFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool held = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      !(st.st_dev == own.st_dev && st.st_ino == own.st_ino)) {
    held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  }
  ::close(fd);
  return held;
}

// The nearest folder above `folder` whose lock another run holds; empty when none.
std::string HeldAbove(const std::string& folder, const struct stat& own) {
  int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string name = ResolvedPath(folder);
  std::string held;
  for (int depth = 0; depth < 4096 && held.empty(); ++depth) {
    struct stat here {};
    const int parent = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat up {};
    const bool atRoot = parent < 0 || ::fstat(fd, &here) != 0 || ::fstat(parent, &up) != 0 ||
                        (here.st_dev == up.st_dev && here.st_ino == up.st_ino);
    ::close(fd);
    if (atRoot) {
      if (parent >= 0) ::close(parent);
      return std::string();
    }
    fd = parent;
    const size_t slash = name.find_last_of(PathDelim);
    name = slash == std::string::npos || slash == 0 ? std::string(1, PathDelim)
                                                    : name.substr(0, slash);
    if (LockHeldIn(fd, own)) held = name;
  }
  ::close(fd);
  return held;
}

// The first folder below `dirFd` (named `folder`) whose lock another run holds; empty when none.
// Links are never followed.
std::string HeldBelow(int dirFd, const std::string& folder, const struct stat& own, int& budget) {
  const int listFd = ::dup(dirFd);
  if (listFd < 0) return std::string();
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return std::string();
  }
  std::string held;
  while (const dirent* ent = ::readdir(dir)) {
    const std::string name = ent->d_name;
    if (name == "." || name == ".." || ent->d_type == DT_REG || ent->d_type == DT_LNK) continue;
    if (--budget < 0) break;
    const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    const std::string path = JoinedPath(folder, name);
    if (LockHeldIn(sub, own)) {
      held = path;
    } else {
      held = HeldBelow(sub, path, own, budget);
    }
    ::close(sub);
    if (!held.empty()) break;
  }
  ::closedir(dir);
  return held;
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder, TResult& result,
                                                std::string* heldFolder) {
  result = TResult::Failed;
  const std::string path = JoinedPath(folder, LockFileName);
  if (InjectedFault(FileOp::Write, path)) return nullptr;
  // A holder removes the file as it lets go; a lock won on a file that was removed meanwhile is
  // no lock, so the file is opened again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Read-only and never through a link: the file is only ever locked, never written. Opened
    // without waiting, so a FIFO planted under the name cannot hang the run; only a regular
    // file is taken.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == ELOOP || errno == ENXIO || errno == EISDIR) result = TResult::NotAFile;
      return nullptr;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      result = TResult::NotAFile;
      ::close(fd);
      return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // A file system without locks (some network shares) cannot keep a second run out; the
      // run goes on there rather than never running at all.
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) {
        result = TResult::Locked;
        return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
      }
      if (errno == EWOULDBLOCK) result = TResult::Busy;
      ::close(fd);
      return nullptr;
    }
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
      ::close(fd);
      continue;
    }
    auto lock = std::unique_ptr<FolderLock>(new FolderLock(fd, path));
    // Two runs into nested folders would write into each other's export. Each run first takes
    // its own lock and then looks for a held one above and below, so of two runs that start
    // together at least the later one sees the other.
    std::string other = HeldAbove(folder, held);
    if (other.empty()) {
      const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dirFd >= 0) {
        int budget = kMaxFoldersBelow;
        other = HeldBelow(dirFd, ResolvedPath(folder), held, budget);
        ::close(dirFd);
      }
    }
    if (!other.empty()) {
      if (heldFolder != nullptr) *heldFolder = other;
      result = TResult::Busy;
      return nullptr;
    }
    result = TResult::Locked;
    return lock;
  }
  return nullptr;
}

FolderLock::~FolderLock() {
  // Removed while still held, so no other run can lock the old file once this one is done.
  ::unlink(FPath.c_str());
  ::close(static_cast<int>(FFile));
}

}  // namespace jornavo::platform
