// PlatformWin32 -- what the Win32 files of the platform layer share: windows.h tamed, UTF-8 and
// UTF-16 text, full paths in their long form, handles and file times.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h names these after its own A/W functions; platform:: has functions of these names.
#undef CopyFile
#undef CreateDirectory
#undef DeleteFile
#undef MoveFile

#include <optional>
#include <string>

#include "platform/Platform.h"

namespace jornavo::platform::win {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide, size_t length);
std::string Utf8(const std::wstring& wide);

// The current folder, and the current folder the system keeps for another drive ("" if none).
std::string CurrentFolder();
std::string DriveFolder(char drive);
// `path` made full (see ExpandFileName) in the long form every ...W call accepts.
std::wstring NativePath(const std::string& path);

inline HANDLE ToHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}
inline FileHandle FromHandle(HANDLE handle) {
  return reinterpret_cast<FileHandle>(handle);
}

// Why a call failed, from the system's error code (as ErrnoProblem does for the C library's).
EntryError ProblemOf(DWORD error);

// A file time (UTC) in the local time of that moment.
std::optional<LocalTime> LocalTimeOf(const FILETIME& utc);

// A symbolic link or a junction: a reparse point of those two tags. Other reparse points
// (cloud placeholders, deduplicated files) are the files they stand for.
inline bool IsLinkEntry(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// The entry of that name itself, never followed; nullopt when there is none.
struct EntryInfo {
  DWORD attributes = 0;
  DWORD reparseTag = 0;
};
std::optional<EntryInfo> Entry(const std::string& path);

// What a path leads to, links followed (as stat does); nullopt when it cannot be reached.
std::optional<BY_HANDLE_FILE_INFORMATION> Target(const std::string& path);

// Renames `from` over `to` (the entry `to`, never what a link of that name leads to), written
// through; tries again for a moment while another program (a reader, a virus scanner) holds
// `to`.
bool ReplaceName(const std::string& from, const std::string& to);

}  // namespace jornavo::platform::win
