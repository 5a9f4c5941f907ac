// UnitQtText -- the wizard's text edge: engine byte strings (Windows-1252, file paths) <-> QString.
#pragma once

#include <QString>
#include <string>

namespace jornavo {

// A Windows-1252 text of the engine (a Translate result, a log line) as a QString.
QString Q(const std::string& cp1252);
// A QString as Windows-1252; characters without a Windows-1252 form become '?'.
std::string ToCp1252(const QString& text);

// Paths are the file system's own bytes, not Windows-1252.
QString PathToQ(const std::string& path);
std::string QToPath(const QString& path);

}  // namespace jornavo
