// PlatformTempFilesWin32 -- the run's own temporary files: created exclusively, flushed,
// renamed into place.
#include "platform/PlatformFaults.h"
#include "platform/PlatformTempFiles.h"
#include "platform/PlatformWin32.h"

namespace jornavo::platform {

namespace win {

bool ReplaceName(const std::string& from, const std::string& to) {
  const std::wstring source = NativePath(from);
  const std::wstring target = NativePath(to);
  // A reader that did not allow deleting, or a virus scanner looking at the new file, holds
  // the name for a moment; a read-only target or a missing folder does not go away.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      error == ERROR_ACCESS_DENIED;
    if (!held || attempt >= 9) return false;
    Sleep(100);
  }
}

}  // namespace win

bool WriteAll(FileHandle file, const char* data, size_t size) {
  while (size > 0) {
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(win::ToHandle(file), data, want, &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

EntryError LastWriteProblem() {
  return win::ProblemOf(GetLastError());
}

void CloseFile(FileHandle file) {
  CloseHandle(win::ToHandle(file));
}

bool RemoveFileName(const std::string& path) {
  return DeleteFileW(win::NativePath(path).c_str()) != 0;
}

void DiscardTempFile(FileHandle file, const std::string& temp) {
  CloseFile(file);
  RemoveFileName(temp);
}

FileHandle OpenTempFile(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = UniqueTempName(path);
    // CREATE_NEW fails on any entry of that name, a link included: never an existing file.
    const HANDLE file =
        CreateFileW(win::NativePath(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) return win::FromHandle(file);
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  temp.clear();
  return kNoFile;
}

bool CommitTempFile(FileHandle file, const std::string& temp, const std::string& path) {
  // The data reaches the disk before the name; Windows keeps no separate folder flush.
  bool ok = FlushFileBuffers(win::ToHandle(file)) != 0;
  ok = CloseHandle(win::ToHandle(file)) != 0 && ok;
  if (ok && InjectedFault(FileOp::Rename, path)) ok = false;
  if (ok) ok = win::ReplaceName(temp, path);
  if (!ok) RemoveFileName(temp);
  return ok;
}

bool CommitFile(const std::string& temp, const std::string& path) {
  const HANDLE file = CreateFileW(win::NativePath(temp).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0) {
    return CommitTempFile(win::FromHandle(file), temp, path);
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  RemoveFileName(temp);
  return false;
}

}  // namespace jornavo::platform
