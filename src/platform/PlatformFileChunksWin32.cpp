// PlatformFileChunksWin32 -- reads a file front to back in pieces, for digests and checks of
// large files.
#include "platform/PlatformFaults.h"
#include "platform/PlatformWin32.h"

namespace jornavo::platform {

bool ReadFileChunks(const std::string& path, const std::function<void(std::string_view)>& sink) {
  if (InjectedFault(FileOp::Read, path)) return false;
  // Full sharing admits files that others hold open for writing, and lets them be renamed or
  // deleted meanwhile.
  const HANDLE file = CreateFileW(win::NativePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return false;
  }
  std::string buffer(1 << 20, '\0');
  bool ok = true;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) {
      // The sink has already had the earlier pieces, so a false result means its data is
      // incomplete.
      ok = false;
      break;
    }
    // A successful read of zero bytes is the end; an empty file gives true without a sink call.
    if (n == 0) break;
    // The next read overwrites this buffer, so the view is good only during the call.
    sink(std::string_view(buffer.data(), n));
  }
  CloseHandle(file);
  return ok;
}

}  // namespace jornavo::platform
