// PlatformTextWin32 -- UTF-8 inside, UTF-16 for the system; full paths and file times.
#include <vector>

#include "platform/PlatformWin32.h"
#include "platform/PlatformWinRules.h"

namespace jornavo::platform::win {

std::wstring Wide(const std::string& utf8) {
  // The conversion call treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return std::wstring();
  // The first call has no buffer and returns the UTF-16 units needed; the second fills them. With
  // an explicit length no terminator is counted: the two UTF-8 bytes of "é" give n = 1.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const wchar_t* wide, size_t length) {
  if (length == 0) return std::string();
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string Utf8(const std::wstring& wide) {
  return Utf8(wide.data(), wide.size());
}

std::string CurrentFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) return std::string();
    // On success n leaves out the terminator and is below the buffer size; otherwise it is the
    // size needed. The loop asks again after growing, as the folder may have changed in between.
    if (n < buffer.size()) return Utf8(buffer.data(), n);
    buffer.resize(n + 1);
  }
}

std::string DriveFolder(char drive) {
  // The system keeps each drive's current folder in a hidden variable "=C:".
  const wchar_t name[] = {L'=', static_cast<wchar_t>(drive & ~0x20), L':', L'\0'};
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH + 1);
  // n leaves out the terminator. A folder too long for the buffer gives an empty string, just as a
  // missing variable does, and FullPath then takes the root of the drive.
  return n > 0 && n <= MAX_PATH ? Utf8(buffer, n) : std::string();
}

// The order matters: the "\\?\" prefix turns off the system's own path parsing, so "/", "." and
// ".." must be resolved before LongPathForm adds it.
std::wstring NativePath(const std::string& path) {
  return Wide(LongPathForm(ExpandFileName(path)));
}

std::optional<LocalTime> LocalTimeOf(const FILETIME& utc) {
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  // The conversion goes through SYSTEMTIME because that call applies the daylight saving rule of
  // the date itself, not the one in force today.
  if (!FileTimeToSystemTime(&utc, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return std::nullopt;
  }
  return LocalTime{local.wYear,   local.wMonth,  local.wDay,         local.wHour,
                   local.wMinute, local.wSecond, local.wMilliseconds};
}

std::optional<BY_HANDLE_FILE_INFORMATION> Target(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Backup semantics are needed to open a folder, and without the open-reparse-point flag links
  // are followed. Asking for attributes alone and sharing everything lets files in use be queried
  // too.
  const HANDLE file = CreateFileW(NativePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return info;
}

std::optional<EntryInfo> Entry(const std::string& path) {
  std::string name = ExpandFileName(path);
  const size_t root = RootLength(name);
  // The search fails on a trailing separator, so "C:\x\" becomes "C:\x"; "C:\" stops at its root
  // length of 3 and takes the branch for roots.
  while (name.size() > root && name.back() == '\\')
    name.pop_back();
  if (name.size() > root) {
    // Windows names hold no wildcards; the search below would read them as a pattern.
    if (name.find_first_of("*?", root) != std::string::npos) return std::nullopt;
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileExW(Wide(LongPathForm(name)).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(find);
    const bool reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // dwReserved0 holds the reparse tag only when the reparse attribute is set; otherwise its
    // content means nothing and 0 is stored.
    return EntryInfo{found.dwFileAttributes, reparse ? found.dwReserved0 : 0};
  }
  // A root has no entry of its own in a listing.
  const DWORD attributes = GetFileAttributesW(Wide(LongPathForm(name)).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  // With tag 0, IsLinkEntry is false for a root whatever its attributes are.
  return EntryInfo{attributes, 0};
}

}  // namespace jornavo::platform::win
