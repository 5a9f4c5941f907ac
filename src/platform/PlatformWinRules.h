// PlatformWinRules -- how Windows reads paths and locale pictures, as plain string functions
// (built on every system, so they are tested everywhere).
#pragma once

#include <functional>
#include <string>

namespace jornavo::platform::win {

// A path as Windows reads it, made absolute and normal: "/" and "\" both separate, "." and ".."
// parts go (never above the root), a part's trailing dots and blanks go. Understood forms:
// "C:\x", "C:x" (relative to that drive's current folder), "\x" (the current drive's root),
// "\\server\share\x", the long-path forms "\\?\C:\x" and "\\?\UNC\server\share\x", and relative
// paths; a device name ("\\.\pipe\name") is left as it is. `cwd` is the absolute current folder;
// `driveCwd` gives the current folder of another drive (empty: its root). Folders keep a trailing
// "\" when the path had one; roots end with it.
std::string FullPath(const std::string& path, const std::string& cwd,
                     const std::function<std::string(char drive)>& driveCwd);

// The length of the root of an absolute path from FullPath: 3 for "C:\", the length of
// "\\server\share\" for a share; 0 for anything else.
size_t RootLength(const std::string& full);

// The form the ...W calls need for a full path of any length: "\\?\C:\x", "\\?\UNC\server\share\x".
std::string LongPathForm(const std::string& full);

// A leading "~" (alone or before a separator) becomes `home`; then FullPath.
std::string ExpandUserPath(const std::string& path, const std::string& home, const std::string& cwd,
                           const std::function<std::string(char drive)>& driveCwd);

// A Windows date or time picture ("dd.MM.yyyy", "M/d/yyyy", "HH:mm:ss", "h:mm:ss tt") in the
// letters of FormatDateTime ("dd.mm.yyyy", "mm/dd/yyyy", "hh:nn:ss"). Day and month names become
// numbers, 12-hour clocks 24-hour ones; AM/PM marks, eras and quoted texts that FormatDateTime
// could read as a pattern are left out.
std::string PictureToPattern(const std::string& picture);

}  // namespace jornavo::platform::win
