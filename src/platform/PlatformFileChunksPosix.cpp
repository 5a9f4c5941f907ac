// PlatformFileChunksPosix -- reads a file front to back in pieces, for digests and checks of large
// files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

bool ReadFileChunks(const std::string& path, const std::function<void(std::string_view)>& sink) {
  if (InjectedFault(FileOp::Read, path)) return false;
  // Never waiting on a FIFO or device: only a regular file is read (checked next).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string buffer(1 << 20, '\0');
  bool ok = true;
  while (true) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    sink(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  ::close(fd);
  return ok;
}

}  // namespace jornavo::platform
