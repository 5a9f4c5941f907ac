// UnitLogPath -- a file-system path as a Windows-1252 text for the session log and progress.
#pragma once

#include <string>

namespace jornavo {

// File names reach the engine as the file system's own bytes: UTF-8 on POSIX systems, the ANSI
// code page (Windows-1252) on Windows. Texts for people are Windows-1252, so a path that goes
// into a message is converted here; the path itself keeps its bytes for every file operation.
std::string LogPath(const std::string& path);

}  // namespace jornavo
