// UnitLogPath -- a file-system path as a Windows-1252 text for the session log and progress.
#pragma once

#include <string>

namespace jornavo {

// File names reach the engine in UTF-8 on every system (the Windows platform layer converts to
// and from UTF-16 at the system calls). Texts for people are Windows-1252, so a path that goes
// into a message is converted here; the path itself keeps its bytes for every file operation.
std::string LogPath(const std::string& path);

}  // namespace jornavo
