// PlatformWholeFiles -- whole-file writes and copies, each through a temporary file of its own.
#include <algorithm>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "platform/PlatformTempFiles.h"

namespace jornavo::platform {

bool CopyFile(const std::string& from, const std::string& to) {
  // Read as every source is read, to the size it had when opened: a source shortened meanwhile
  // fails the copy instead of leaving a shorter copy that looks complete.
  const auto in = SourceFile::Open(from);
  if (!in || InjectedFault(FileOp::Copy, to)) return false;
  std::string part;
  const FileHandle out = OpenTempFile(to, part);
  if (out == kNoFile) return false;
  std::string buffer(1 << 20, '\0');
  bool ok = true;
  for (uint64_t pos = 0; ok && pos < in->Size(); pos += buffer.size()) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(buffer.size(), in->Size() - pos));
    ok = in->ReadAt(pos, buffer.data(), n) && WriteAll(out, buffer.data(), n);
  }
  if (ok) return CommitTempFile(out, part, to);
  DiscardTempFile(out, part);
  return false;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  if (InjectedFault(FileOp::Write, path)) return false;
  std::string part;
  const FileHandle file = OpenTempFile(path, part);
  if (file == kNoFile) return false;
  if (WriteAll(file, bytes.data(), bytes.size())) return CommitTempFile(file, part, path);
  DiscardTempFile(file, part);
  return false;
}

}  // namespace jornavo::platform
