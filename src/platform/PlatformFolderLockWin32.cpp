// PlatformFolderLockWin32 -- the lock that keeps a second run out of an output folder in use.
#include "platform/PlatformFaults.h"
#include "platform/PlatformWin32.h"

namespace jornavo::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock file itself, never what a link of its name leads to; INVALID_HANDLE_VALUE when the
// name is a link or a folder.
HANDLE OpenLockFile(const std::wstring& name, DWORD access, DWORD disposition) {
  const HANDLE file = CreateFileW(name.c_str(), access, kShareAll, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// One file, told by its volume's serial number and its index there.
bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x{};
  BY_HANDLE_FILE_INFORMATION y{};
  return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder, TResult& result) {
  result = TResult::Failed;
  const std::string path =
      (folder.empty() || folder.back() == PathDelim ? folder : folder + PathDelim) + LockFileName;
  if (InjectedFault(FileOp::Write, path)) return nullptr;
  const std::wstring name = win::NativePath(path);
  // A holder removes the file as it lets go; a lock won on a file that was removed meanwhile is
  // no lock, so the file is opened again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // DELETE access: the holder removes the file through this handle while it still holds it.
    const HANDLE file = OpenLockFile(name, GENERIC_READ | DELETE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_ACCESS_DENIED) {  // removed by its holder, not yet gone
        Sleep(10);
        continue;
      }
      return nullptr;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &whole)) {
      const DWORD error = GetLastError();
      CloseHandle(file);
      // A file system without locks cannot keep a second run out; the run goes on there
      // rather than never running at all.
      if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
        const HANDLE unlocked = OpenLockFile(name, GENERIC_READ | DELETE, OPEN_ALWAYS);
        if (unlocked == INVALID_HANDLE_VALUE) return nullptr;
        result = TResult::Locked;
        return std::unique_ptr<FolderLock>(new FolderLock(win::FromHandle(unlocked), path));
      }
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) result = TResult::Busy;
      return nullptr;
    }
    const HANDLE named = OpenLockFile(name, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
    const bool same = named != INVALID_HANDLE_VALUE && SameFile(file, named);
    if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
    if (same) {
      result = TResult::Locked;
      return std::unique_ptr<FolderLock>(new FolderLock(win::FromHandle(file), path));
    }
    CloseHandle(file);
  }
  return nullptr;
}

FolderLock::~FolderLock() {
  // Marked for removal while still held, so no other run can lock the old file once this one
  // is done; the name goes when the handle closes.
  const HANDLE file = win::ToHandle(FFile);
  FILE_DISPOSITION_INFO remove{TRUE};  // its one member, DeleteFile
  SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
  CloseHandle(file);
}

}  // namespace jornavo::platform
