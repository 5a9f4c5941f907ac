// PlatformSourceFileWin32 -- a journal read with positioned reads, never through a memory map.
#include "platform/PlatformFaults.h"
#include "platform/PlatformWin32.h"

namespace jornavo::platform {

SourceFile::SourceFile(FileHandle file, std::string path, uint64_t size)
    : FFile(file), FPath(std::move(path)), FSize(size) {}

SourceFile::~SourceFile() {
  CloseHandle(win::ToHandle(FFile));
}

std::unique_ptr<SourceFile> SourceFile::Open(const std::string& path) {
  if (InjectedFault(FileOp::Read, path)) return nullptr;
  // Others may go on writing, renaming or removing it (a register on its card): the read sees
  // the bytes of the size taken now, or fails.
  const HANDLE file = CreateFileW(win::NativePath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (!GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &size) ||
      GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<SourceFile>(
      new SourceFile(win::FromHandle(file), path, static_cast<uint64_t>(size.QuadPart)));
}

bool SourceFile::ReadAt(uint64_t offset, char* dst, size_t size) const {
  if (offset > FSize || size > FSize - offset) return false;
  while (size > 0) {
    // A synchronous handle reads at the offset the OVERLAPPED names, for any thread at once.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(win::ToHandle(FFile), dst, want, &got, &at) || got == 0) {
      return false;  // an error, or the file ends early: it was shortened
    }
    dst += got;
    offset += got;
    size -= got;
  }
  return true;
}

}  // namespace jornavo::platform
