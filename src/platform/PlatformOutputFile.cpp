// PlatformOutputFile -- the buffered, all-or-nothing output file.
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformTempFiles.h"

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
    const bool written = !FFailed && Flush();
    const int fd = FFd;
    FFd = -1;
    if (written) return CommitTempFile(fd, FPart, FPath);
    ::close(fd);
    ::unlink(FPart.c_str());
    return false;
  }

 private:
  bool Flush() {
    const bool ok = WriteOut(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return ok;
  }

  bool WriteOut(const char* data, size_t size) {
    if (size > 0 && InjectedFault(FileOp::Write, FPath)) FFailed = true;
    if (!FFailed && !WriteAll(FFd, data, size)) FFailed = true;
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
  std::string part;
  const int fd = OpenTempFile(path, part);
  if (fd < 0) return nullptr;
  return std::make_unique<BufferedFile>(fd, path, std::move(part));
}

}  // namespace jornavo::platform
