// PlatformFolderLockPosix -- the lock that keeps a second run out of an output folder in use.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder, TResult& result) {
  result = TResult::Failed;
  const std::string path =
      (folder.empty() || folder.back() == PathDelim ? folder : folder + PathDelim) + LockFileName;
  if (InjectedFault(FileOp::Write, path)) return nullptr;
  // A holder removes the file as it lets go; a lock won on a file that was removed meanwhile is
  // no lock, so the file is opened again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Read-only and never through a link: the file is only ever locked, never written.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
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
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      result = TResult::Locked;
      return std::unique_ptr<FolderLock>(new FolderLock(fd, path));
    }
    ::close(fd);
  }
  return nullptr;
}

FolderLock::~FolderLock() {
  // Removed while still held, so no other run can lock the old file once this one is done.
  ::unlink(FPath.c_str());
  ::close(static_cast<int>(FFile));
}

}  // namespace jornavo::platform
