// PlatformTempFilesPosix -- the run's own temporary files: created exclusively, flushed,
// renamed into place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformTempFiles.h"

namespace jornavo::platform {

namespace {

// The part before the last delimiter. A bare name gives ".", and a name directly below the root
// gives the delimiter itself, since cutting at position 0 would leave an empty name that open
// rejects.
std::string FolderOf(const std::string& path) {
  const size_t pos = path.rfind(PathDelim);
  if (pos == std::string::npos) return ".";
  return pos == 0 ? std::string(1, PathDelim) : path.substr(0, pos);
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is closed even after a failed
  // fsync.
  return ::close(fd) == 0 && ok;
}

}  // namespace

bool WriteAll(FileHandle file, const char* data, size_t size) {
  const int fd = static_cast<int>(file);
  while (size > 0) {
    // write may take fewer bytes than asked; the loop then goes on with the rest.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads errno, so call it right after the failed write, before CloseFile or DiscardTempFile can
// change it.
EntryError LastWriteProblem() {
  return ErrnoProblem(errno);
}

void CloseFile(FileHandle file) {
  ::close(static_cast<int>(file));
}

bool RemoveFileName(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

void DiscardTempFile(FileHandle file, const std::string& temp) {
  CloseFile(file);
  RemoveFileName(temp);
}

FileHandle OpenTempFile(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = UniqueTempName(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // Another name helps only against a collision; a missing folder, for instance, would fail
    // again.
    if (errno != EEXIST) break;
  }
  temp.clear();
  return kNoFile;
}

// Takes over the handle and the temporary file: the handle is closed on either outcome and a
// failure removes the file, so callers must not discard it afterwards.
bool CommitTempFile(FileHandle file, const std::string& temp, const std::string& path) {
  const int fd = static_cast<int>(file);
  // Flushed before the rename; otherwise a crash could leave the final name on incomplete data.
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && InjectedFault(FileOp::Rename, path)) ok = false;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The new name is durable only once the folder is; the data already is.
  SyncFolder(FolderOf(path));
  // A failed folder flush is not reported, because the rename has already put the new file in
  // place.
  return true;
}

bool CommitFile(const std::string& temp, const std::string& path) {
  const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return CommitTempFile(fd, temp, path);
}

}  // namespace jornavo::platform
