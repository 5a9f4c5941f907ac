// UnitLogPath -- a file-system path as a Windows-1252 text for the session log and progress.
#include "run/UnitLogPath.h"

#include "util/UnitUTF8.h"

namespace jornavo {

std::string LogPath(const std::string& path) {
  return Utf8ToCp1252(path);
}

}  // namespace jornavo
