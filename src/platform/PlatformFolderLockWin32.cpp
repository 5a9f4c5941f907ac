// PlatformFolderLockWin32 -- the lock that keeps a second run out of an output folder in use,
// and out of the folders above and below it.
#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"
#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"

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

// A walk below the output folder looks at no more folders than this: an export has a handful,
// and a run into a folder with a whole tree below it must not stall on the walk.
constexpr int kMaxFoldersBelow = 4096;

// Another process holds the lock of the lock file in `folder`. The file is never created here
// and only a regular file counts; the shared lock taken to ask goes with the handle.
bool LockHeldIn(const std::string& folder, HANDLE own) {
  const HANDLE file = OpenLockFile(win::NativePath(JoinedPath(folder, FolderLock::LockFileName)),
                                   GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool held = false;
  if (!SameFile(file, own)) {
    OVERLAPPED whole{};
    held = !LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole) &&
           GetLastError() == ERROR_LOCK_VIOLATION;
  }
  CloseHandle(file);
  return held;
}

// The nearest folder above `folder` whose lock another run holds; empty when none. The
// resolved name has every link and junction replaced, so its parents are the real ones.
std::string HeldAbove(const std::string& folder, HANDLE own) {
  std::string here = ResolvedPath(folder);
  for (int depth = 0; depth < 4096; ++depth) {
    const size_t root = win::RootLength(here);
    const size_t delim = here.find_last_of(PathDelim);
    if (root == 0 || here.size() <= root) return std::string();
    here =
        delim == std::string::npos || delim < root ? here.substr(0, root) : here.substr(0, delim);
    if (LockHeldIn(here, own)) return here;
  }
  return std::string();
}

// The first folder below `folder` whose lock another run holds; empty when none. Links and
// junctions are never followed (a listing names them as no folders).
std::string HeldBelow(const std::string& folder, HANDLE own, int& budget) {
  const auto entries = ListDir(folder);
  if (!entries) return std::string();
  for (const DirEntry& entry : *entries) {
    if (!entry.isDir) continue;
    if (--budget < 0) break;
    const std::string path = JoinedPath(folder, entry.name);
    if (LockHeldIn(path, own)) return path;
    const std::string held = HeldBelow(path, own, budget);
    if (!held.empty()) return held;
  }
  return std::string();
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder, TResult& result,
                                                std::string* heldFolder) {
  result = TResult::Failed;
  const std::string path = JoinedPath(folder, LockFileName);
  if (InjectedFault(FileOp::Write, path)) return nullptr;
  const std::wstring name = win::NativePath(path);
  // A holder removes the file as it lets go; a lock won on a file that was removed meanwhile is
  // no lock, so the file is opened again.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // DELETE access: the holder removes the file through this handle while it still holds it.
    const HANDLE file = OpenLockFile(name, GENERIC_READ | DELETE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
      const auto entry = win::Entry(path);
      // Only a regular file is a lock file: a folder or link of its name is refused at once.
      if (entry &&
          (entry->attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        result = TResult::NotAFile;
        return nullptr;
      }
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
    if (!same) {
      CloseHandle(file);
      continue;
    }
    auto lock = std::unique_ptr<FolderLock>(new FolderLock(win::FromHandle(file), path));
    // Two runs into nested folders would write into each other's export. Each run first takes
    // its own lock and then looks for a held one above and below, so of two runs that start
    // together at least the later one sees the other.
    std::string other = HeldAbove(folder, file);
    if (other.empty()) {
      int budget = kMaxFoldersBelow;
      other = HeldBelow(ResolvedPath(folder), file, budget);
    }
    if (!other.empty()) {
      if (heldFolder != nullptr) *heldFolder = other;
      result = TResult::Busy;
      return nullptr;
    }
    result = TResult::Locked;
    return lock;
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
