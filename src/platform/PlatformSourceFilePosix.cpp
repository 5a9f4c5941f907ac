// PlatformSourceFilePosix -- a journal read with plain positioned reads, never through a memory
// map.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

SourceFile::SourceFile(FileHandle file, std::string path, uint64_t size)
    : FFile(file), FPath(std::move(path)), FSize(size) {}

SourceFile::~SourceFile() {
  ::close(static_cast<int>(FFile));
}

std::unique_ptr<SourceFile> SourceFile::Open(const std::string& path) {
  if (InjectedFault(FileOp::Read, path)) return nullptr;
  // Never waiting on a FIFO or device: only a regular file is read (checked next).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::unique_ptr<SourceFile>(new SourceFile(fd, path, static_cast<uint64_t>(st.st_size)));
}

bool SourceFile::ReadAt(uint64_t offset, char* dst, size_t size) const {
  if (offset > FSize || size > FSize - offset) return false;
  while (size > 0) {
    const ssize_t n = ::pread(static_cast<int>(FFile), dst, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or the file ends early: it was shortened
    dst += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace jornavo::platform
