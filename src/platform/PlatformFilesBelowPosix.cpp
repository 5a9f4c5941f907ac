// PlatformFilesBelowPosix -- files written into folders below the output folder, each folder
// created or opened relative to the one above it and never through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"
#include "platform/PlatformTempFiles.h"

namespace jornavo::platform {

namespace {

// Opens (making it when missing) each folder of `parts` but the last below `baseFd`; the
// descriptor of the deepest one, or -1 with `linkFound` set when one of them is not a folder of
// its own (a link, whatever it leads to, or a file).
int OpenFoldersOf(int baseFd, const std::string& base, const std::vector<std::string>& parts,
                  bool& linkFound) {
  int fd = ::dup(baseFd);
  std::string folder = base;
  for (size_t i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
    folder = JoinedPath(folder, parts[i]);
    if (InjectedFault(FileOp::CreateDir, folder)) {
      ::close(fd);
      return -1;
    }
    if (::mkdirat(fd, parts[i].c_str(), 0777) != 0 && errno != EEXIST) {
      ::close(fd);
      return -1;
    }
    const int sub = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) linkFound = errno == ELOOP || errno == ENOTDIR;
    ::close(fd);
    fd = sub;
  }
  return fd;
}

}  // namespace

CopyResult CopyFileBelow(const std::string& from, const std::string& base,
                         const std::string& relative, const std::function<bool()>& stop) {
  const std::vector<std::string> parts = PathParts(relative, PathDelim, true);
  if (!std::all_of(parts.begin(), parts.end(), IsPlainPart)) return CopyResult::Failed;
  const std::string to = JoinedPath(base, relative);
  // Read as every source is read, to the size it had when opened: a source shortened meanwhile
  // fails the copy instead of leaving a shorter copy that looks complete.
  const auto in = SourceFile::Open(from);
  if (!in || InjectedFault(FileOp::Copy, to)) return CopyResult::Failed;
  const int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (baseFd < 0) return CopyResult::Failed;
  bool linkFound = false;
  const int dirFd = OpenFoldersOf(baseFd, base, parts, linkFound);
  ::close(baseFd);
  if (dirFd < 0) return linkFound ? CopyResult::LinkInTheWay : CopyResult::Failed;

  const std::string& name = parts.back();
  std::string part;
  int out = -1;
  for (int attempt = 0; attempt < 16 && out < 0; ++attempt) {
    part = UniqueTempName(name);
    out = ::openat(dirFd, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    ::close(dirFd);
    return CopyResult::Failed;
  }
  CopyResult result = CopyResult::Copied;
  std::string buffer(1 << 20, '\0');
  for (uint64_t pos = 0; result == CopyResult::Copied && pos < in->Size(); pos += buffer.size()) {
    if (stop && stop()) {
      result = CopyResult::Stopped;
      break;
    }
    const size_t n = static_cast<size_t>(std::min<uint64_t>(buffer.size(), in->Size() - pos));
    if (!in->ReadAt(pos, buffer.data(), n) || !WriteAll(out, buffer.data(), n)) {
      result = CopyResult::Failed;
    }
  }
  bool ok = result == CopyResult::Copied && ::fsync(out) == 0;
  ok = ::close(out) == 0 && ok;
  if (ok && InjectedFault(FileOp::Rename, to)) ok = false;
  // Renamed within the folder already opened: the final name lies where the copy was written.
  if (ok) ok = ::renameat(dirFd, part.c_str(), dirFd, name.c_str()) == 0;
  if (ok) {
    ::fsync(dirFd);
  } else {
    ::unlinkat(dirFd, part.c_str(), 0);
    if (result == CopyResult::Copied) result = CopyResult::Failed;
  }
  ::close(dirFd);
  return result;
}

void RemoveEmptyFoldersBelow(const std::string& base, const std::string& relative) {
  const std::vector<std::string> parts = PathParts(relative, PathDelim, true);
  if (parts.size() < 2 || !std::all_of(parts.begin(), parts.end(), IsPlainPart)) return;
  // The descriptors of the folders on the way, opened without following a link.
  std::vector<int> fds{::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  for (size_t i = 0; fds.back() >= 0 && i + 1 < parts.size() - 1; ++i) {
    fds.push_back(
        ::openat(fds.back(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  // Deepest first; a folder that is not empty (or not a folder) stops the climb.
  for (size_t i = fds.size(); i-- > 0;) {
    if (fds[i] < 0 || ::unlinkat(fds[i], parts[i].c_str(), AT_REMOVEDIR) != 0) break;
  }
  for (const int fd : fds)
    if (fd >= 0) ::close(fd);
}

}  // namespace jornavo::platform
