// PlatformMappedFile -- the memory-mapped input view and the buffered, all-or-nothing output file.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"

namespace jornavo::platform {

namespace {

class MmapFile final : public MappedFile {
 public:
  MmapFile(void* data, size_t size) : FData(data), FSize(size) {}
  ~MmapFile() override {
    if (FData) ::munmap(FData, FSize);
  }
  std::string_view Bytes() const override {
    return FData ? std::string_view(static_cast<const char*>(FData), FSize) : std::string_view();
  }
  void Release(size_t begin, size_t end) const override {
    // Clean pages of a read-only file mapping are only dropped: touching them again reads them
    // back from the page cache.
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // Both ends round down to a page, so with 4096-byte pages 5000..10000 drops 4096..8192. The
    // page cut at the end stays until a later call starting there covers it whole.
    begin = begin / page * page;
    end = std::min(end, FSize) / page * page;
    if (FData && begin < end)
      ::madvise(static_cast<char*>(FData) + begin, end - begin, MADV_DONTNEED);
  }

 private:
  void* FData;
  size_t FSize;
};

// Files that cannot be mapped (pipes, some network file systems) are read instead.
class ReadFile final : public MappedFile {
 public:
  explicit ReadFile(std::string data) : FData(std::move(data)) {}
  std::string_view Bytes() const override { return FData; }

 private:
  std::string FData;
};

constexpr size_t kBufferSize = 4u << 20;

class BufferedFile final : public OutputFile {
 public:
  BufferedFile(int fd, std::string path, std::string part)
      : FFd(fd), FPath(std::move(path)), FPart(std::move(part)) {
    FBuffer.reserve(kBufferSize);
  }
  ~BufferedFile() override {
    // A descriptor still open here means Close never ran: the output is given up and whatever
    // stands at `FPath` stays as it was.
    if (FFd >= 0) {
      ::close(FFd);
      ::unlink(FPart.c_str());
    }
  }

  // True means only that the bytes were accepted; a failure to write buffered ones shows at a
  // later Write or at Close.
  bool Write(std::string_view bytes) override {
    if (FFd < 0 || FFailed) return false;
    // Flushing first keeps the bytes in order. With 3 MiB buffered, 2 MiB more writes out the 3
    // and buffers the 2; a piece of 4 MiB or more skips the buffer.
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
    // The call stands before `ok` so the descriptor is released even after a failed flush; its own
    // error also stops the rename.
    ok = ::close(FFd) == 0 && ok;
    FFd = -1;
    // The rename replaces `FPath` in one step, so a reader finds either the earlier file or the
    // new one.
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
  // Never reset: after a failed write the part file may lack bytes, so Write refuses more and
  // Close removes it instead of renaming.
  bool FFailed = false;
};

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path) {
  if (InjectedFault(FileOp::Read, path)) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file becomes a null view with nothing to unmap, not
  // an error.
  if (size == 0) {
    ::close(fd);
    return std::make_unique<MmapFile>(nullptr, 0);
  }
  // The mapping outlives the descriptor, which is therefore closed at once.
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (data == MAP_FAILED) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return nullptr;
    return std::make_unique<ReadFile>(std::move(*bytes));
  }
  ::madvise(data, size, MADV_SEQUENTIAL);
  return std::make_unique<MmapFile>(data, size);
}

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path) {
  if (InjectedFault(FileOp::Write, path)) return nullptr;
  // Beside the target, so the rename in Close stays within one folder.
  std::string part = path + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<BufferedFile>(fd, path, std::move(part));
}

}  // namespace jornavo::platform
