// PlatformOutputFile -- the buffered, all-or-nothing output file.
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformTempFiles.h"

namespace jornavo::platform {

namespace {

constexpr size_t kBufferSize = 4u << 20;

class BufferedFile final : public OutputFile {
 public:
  BufferedFile(FileHandle file, std::string path, std::string part)
      : FFile(file), FPath(std::move(path)), FPart(std::move(part)) {
    FBuffer.reserve(kBufferSize);
  }
  ~BufferedFile() override {
    if (FFile != kNoFile) DiscardTempFile(FFile, FPart);
  }

  bool Write(std::string_view bytes) override {
    if (FFile == kNoFile || FFailed) return false;
    if (FBuffer.size() + bytes.size() > kBufferSize) {
      if (!Flush()) return false;
      if (bytes.size() >= kBufferSize) return WriteOut(bytes.data(), bytes.size());
    }
    FBuffer.append(bytes);
    return true;
  }

  bool Close() override {
    if (FFile == kNoFile) return false;
    const bool written = !FFailed && Flush();
    const FileHandle file = FFile;
    FFile = kNoFile;
    if (written) {
      if (CommitTempFile(file, FPart, FPath)) return true;
      // Some file systems report a full disk only when the data reach it, at the flush; any
      // other reason may be a stale one of a rename.
      const EntryError why = LastWriteProblem();
      FProblem =
          why == EntryError::NoSpace || why == EntryError::TooLarge ? why : EntryError::Other;
      return false;
    }
    DiscardTempFile(file, FPart);
    return false;
  }

  EntryError Problem() const override { return FProblem; }

 private:
  bool Flush() {
    const bool ok = WriteOut(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return ok;
  }

  bool WriteOut(const char* data, size_t size) {
    if (FFailed) return false;
    if (size > 0 && InjectedFault(FileOp::Write, FPath)) {
      FFailed = true;
      FProblem = EntryError::Other;
    } else if (!WriteAll(FFile, data, size)) {
      FFailed = true;
      FProblem = LastWriteProblem();  // a full disk, or a file grown past the system's limit
    }
    return !FFailed;
  }

  FileHandle FFile;
  std::string FPath;
  std::string FPart;
  std::string FBuffer;
  bool FFailed = false;
  EntryError FProblem = EntryError::None;
};

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path) {
  if (InjectedFault(FileOp::Write, path)) return nullptr;
  std::string part;
  const FileHandle file = OpenTempFile(path, part);
  if (file == kNoFile) return nullptr;
  return std::make_unique<BufferedFile>(file, path, std::move(part));
}

}  // namespace jornavo::platform
