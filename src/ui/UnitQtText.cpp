// UnitQtText -- the wizard's text edge: engine byte strings (Windows-1252, file paths) <-> QString.
#include "ui/UnitQtText.h"

#include <QFile>

#include "util/UnitUTF8.h"

namespace jornavo {

QString Q(const std::string& cp1252) {
  return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string ToCp1252(const QString& text) {
  return Utf8ToCp1252(text.toStdString());
}

QString PathToQ(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string QToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace jornavo
