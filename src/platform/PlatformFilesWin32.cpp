// PlatformFilesWin32 -- Win32 file and folder operations, each reporting failure by its result.
#include <algorithm>
#include <vector>

#include "platform/PlatformFaults.h"
#include "platform/PlatformPathParts.h"
#include "platform/PlatformTempFiles.h"
#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"

namespace jornavo::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// FileDispositionInfoEx (Windows 10 1607 and later); the headers name it for newer targets only.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);

using win::Target;

bool IsFolder(const BY_HANDLE_FILE_INFORMATION& info) {
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Everything below a root, without the trailing separators.
std::string WithoutTrailingDelim(std::string path) {
  const size_t root = win::RootLength(path);
  while (path.size() > root && path.back() == PathDelim)
    path.pop_back();
  return path;
}

// Removes a file name as unlink does: also when the file is marked read-only. The mark is
// ignored, not cleared, where Windows allows it, so no other hard link of the file loses it.
bool RemoveFileEntry(const std::wstring& name) {
  if (DeleteFileW(name.c_str())) return true;
  if (GetLastError() != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
    return false;
  }
  const HANDLE file = CreateFileW(name.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    FILE_DISPOSITION_INFO_EX remove{FILE_DISPOSITION_FLAG_DELETE |
                                    FILE_DISPOSITION_FLAG_IGNORE_READONLY_ATTRIBUTE};
    const bool removed =
        SetFileInformationByHandle(file, kFileDispositionInfoEx, &remove, sizeof remove) != 0;
    CloseHandle(file);
    if (removed) return true;
  }
  // Older systems: the mark goes for the moment of removal, and comes back if that fails.
  if (!SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return false;
  if (DeleteFileW(name.c_str())) return true;
  SetFileAttributesW(name.c_str(), attributes);
  return false;
}

}  // namespace

EntryError win::ProblemOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return EntryError::AccessDenied;
    case ERROR_FILENAME_EXCED_RANGE:
      return EntryError::NameTooLong;
    case ERROR_WRITE_PROTECT:
      return EntryError::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return EntryError::NoSpace;
    case ERROR_FILE_TOO_LARGE:
      return EntryError::TooLarge;
    default:
      return EntryError::Other;
  }
}

bool FileExists(const std::string& path) {
  const auto info = Target(path);
  return info && !IsFolder(*info);
}

bool DirectoryExists(const std::string& path) {
  const auto info = Target(path);
  return info && IsFolder(*info);
}

bool CreateDir(const std::string& path) {
  if (InjectedFault(FileOp::CreateDir, path)) return false;
  return CreateDirectoryW(win::NativePath(path).c_str(), nullptr) != 0;
}

bool DeleteFile(const std::string& path) {
  if (InjectedFault(FileOp::Delete, path)) return false;
  const auto entry = win::Entry(path);
  if (!entry) return false;
  const std::wstring name = win::NativePath(WithoutTrailingDelim(ExpandFileName(path)));
  if ((entry->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    // A link to a folder or a junction is removed as a folder entry; what it leads to stays.
    return win::IsLinkEntry(entry->attributes, entry->reparseTag) &&
           RemoveDirectoryW(name.c_str()) != 0;
  }
  return RemoveFileEntry(name);
}

bool RemoveDir(const std::string& path) {
  if (InjectedFault(FileOp::Delete, path)) return false;
  const auto entry = win::Entry(path);
  // A junction or folder link is no folder of its own (RemoveDirectoryW would take it away).
  if (!entry || win::IsLinkEntry(entry->attributes, entry->reparseTag)) return false;
  return RemoveDirectoryW(win::NativePath(path).c_str()) != 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (InjectedFault(FileOp::Rename, to)) return false;
  return win::ReplaceName(from, to);
}

std::string ResolvedPath(const std::string& path) {
  if (!path.empty()) {
    const HANDLE file = CreateFileW(win::NativePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      std::vector<wchar_t> buffer(MAX_PATH);
      DWORD n = 0;
      for (;;) {
        n = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n < buffer.size()) break;
        buffer.resize(n + 1);
      }
      CloseHandle(file);
      if (n > 0) {
        // Back from the long form the system answers in to the one users read.
        return WithoutTrailingDelim(ExpandFileName(win::Utf8(buffer.data(), n)));
      }
    }
  }
  return WithoutTrailingDelim(ExpandFileName(path));
}

bool EntryExists(const std::string& path) {
  return win::Entry(path).has_value();
}

bool IsLink(const std::string& path) {
  const auto entry = win::Entry(path);
  return entry && win::IsLinkEntry(entry->attributes, entry->reparseTag);
}

std::optional<LocalTime> FileWriteTime(const std::string& path) {
  const auto info = Target(path);
  if (!info) return std::nullopt;
  return win::LocalTimeOf(info->ftLastWriteTime);
}

std::optional<uint64_t> FileSize(const std::string& path) {
  const auto info = Target(path);
  if (!info || IsFolder(*info)) return std::nullopt;
  return (static_cast<uint64_t>(info->nFileSizeHigh) << 32) | info->nFileSizeLow;
}

std::string ExpandUserPath(const std::string& path) {
  return win::ExpandUserPath(path, HomeFolder(), win::CurrentFolder(), win::DriveFolder);
}

std::string ExpandFileName(const std::string& path) {
  return win::FullPath(path, win::CurrentFolder(), win::DriveFolder);
}

EntryError FolderWriteProblem(const std::string& folder) {
  const std::string probe = UniqueTempName(JoinedPath(folder, ".probe"));
  // Made new and gone again with its handle: nothing stays behind, also when the program ends.
  const HANDLE file =
      CreateFileW(win::NativePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD why = GetLastError();
    if (why == ERROR_PATH_NOT_FOUND || why == ERROR_FILE_NOT_FOUND) return EntryError::Missing;
    return win::ProblemOf(why);
  }
  CloseHandle(file);
  return EntryError::None;
}

std::optional<std::vector<DirEntry>> ListDir(const std::string& folder, EntryError* error) {
  if (error != nullptr) *error = EntryError::None;
  const auto fail = [error](EntryError why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (InjectedFault(FileOp::List, folder)) return fail(EntryError::Other);
  if (!DirectoryExists(folder)) return fail(win::ProblemOf(GetLastError()));
  std::string pattern = ExpandFileName(folder);
  if (pattern.back() != PathDelim) pattern += PathDelim;
  pattern += '*';
  WIN32_FIND_DATAW found{};
  const HANDLE find =
      FindFirstFileExW(win::Wide(win::LongPathForm(pattern)).c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return fail(win::ProblemOf(GetLastError()));
  std::vector<DirEntry> entries;
  do {
    const std::string name = win::Utf8(std::wstring(found.cFileName));
    if (name == "." || name == ".." || name.empty()) continue;
    const DWORD attributes = found.dwFileAttributes;
    const bool reparse = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    DirEntry entry;
    entry.name = name;
    // A link or junction is an entry of its own, never a folder to walk into.
    entry.isLink = win::IsLinkEntry(attributes, reparse ? found.dwReserved0 : 0);
    entry.isDir = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !entry.isLink;
    entry.hidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(find, &found));
  const DWORD ended = GetLastError();
  FindClose(find);
  if (ended != ERROR_NO_MORE_FILES) return fail(win::ProblemOf(ended));
  // The folder's own order differs between file systems; a sorted listing repeats.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  if (InjectedFault(FileOp::Read, path)) return std::nullopt;
  const HANDLE file = CreateFileW(win::NativePath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return std::nullopt;
  }
  std::string data;
  data.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      CloseHandle(file);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, n);
  }
  CloseHandle(file);
  return data;
}

std::optional<std::string> ReadSmallInput(const std::string& path, size_t maxBytes) {
  if (InjectedFault(FileOp::Read, path)) return std::nullopt;
  const HANDLE file =
      CreateFileW(win::NativePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // A file, a pipe, or the console; no other device.
  const DWORD type = GetFileType(file);
  DWORD mode = 0;
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE &&
      !(type == FILE_TYPE_CHAR && GetConsoleMode(file, &mode))) {
    CloseHandle(file);
    return std::nullopt;
  }
  std::string data;
  char buffer[256];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      if (GetLastError() == ERROR_BROKEN_PIPE) break;  // the writer is done
      CloseHandle(file);
      return std::nullopt;
    }
    if (n == 0) break;
    if (data.size() + n > maxBytes) {
      CloseHandle(file);
      return std::nullopt;
    }
    data.append(buffer, n);
  }
  CloseHandle(file);
  return data;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  if (InjectedFault(FileOp::Write, path)) return false;
  // FILE_APPEND_DATA alone: every write lands at the end, also beside another appending program.
  const HANDLE file = CreateFileW(win::NativePath(path).c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Only a file on a disk: a device or pipe would swallow the entries.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return false;
  }
  const bool ok = WriteAll(win::FromHandle(file), bytes.data(), bytes.size());
  return CloseHandle(file) != 0 && ok;
}

bool CreateNewFile(const std::string& path) {
  if (InjectedFault(FileOp::Write, path)) return false;
  const HANDLE file =
      CreateFileW(win::NativePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  return file != INVALID_HANDLE_VALUE && CloseHandle(file) != 0;
}

}  // namespace jornavo::platform
