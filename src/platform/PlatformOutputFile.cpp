// PlatformOutputFile -- the buffered, all-or-nothing output file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

namespace {

constexpr size_t kBufferSize = 4u << 20;

class BufferedFile final : public OutputFile {
 public:
  BufferedFile(int fd, std::string path, std::string part)
      : FFd(fd), FPath(std::move(path)), FPart(std::move(part)) {
    FBuffer.reserve(kBufferSize);
  }
  ~BufferedFile() override {
    if (FFd >= 0) {
      ::close(FFd);
      ::unlink(FPart.c_str());
    }
  }

  bool Write(std::string_view bytes) override {
    if (FFd < 0 || FFailed) return false;
    if (FBuffer.size() + bytes.size() > kBufferSize) {
      if (!Flush()) return false;
      if (bytes.size() >= kBufferSize) return WriteOut(bytes.data(), bytes.size());
    }
    FBuffer.append(bytes);
    return true;
  }

  bool Close() override {
    if (FFd < 0) return false;
    bool ok = !FFailed && Flush();
    ok = ::close(FFd) == 0 && ok;
    FFd = -1;
    if (ok) ok = ::rename(FPart.c_str(), FPath.c_str()) == 0;
    if (!ok) ::unlink(FPart.c_str());
    return ok;
  }

 private:
  bool Flush() {
    const bool ok = WriteOut(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return ok;
  }

  bool WriteOut(const char* data, size_t size) {
    if (size > 0 && InjectedFault(FileOp::Write, FPath)) FFailed = true;
    while (!FFailed && size > 0) {
      const ssize_t n = ::write(FFd, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        FFailed = true;
        break;
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
    return !FFailed;
  }

  int FFd;
  std::string FPath;
  std::string FPart;
  std::string FBuffer;
  bool FFailed = false;
};

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path) {
  if (InjectedFault(FileOp::Write, path)) return nullptr;
  std::string part = path + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<BufferedFile>(fd, path, std::move(part));
}

}  // namespace jornavo::platform
