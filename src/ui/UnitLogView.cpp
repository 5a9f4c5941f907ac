// UnitLogView -- the read-only view of the session log and its lines as the user sees them.
#include "ui/UnitLogView.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

#include "platform/Platform.h"
#include "ui/UnitQtText.h"

namespace jornavo {

TLogView::TLogView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TLogView::SetSideMargins(int pixels) {
  setViewportMargins(pixels, 0, pixels, 0);
}

bool TLogView::LoadFromFile(const std::string& fileName) {
  const auto bytes = platform::ReadWholeFile(fileName);
  if (!bytes) return false;
  QString text = Q(*bytes);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // A last line end closes the last line; it does not open an empty one.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  setPlainText(text);
  // The end of the log, from the start of its last line: a long last line (a digest, a path)
  // must not scroll every line's time out of view.
  moveCursor(QTextCursor::End);
  moveCursor(QTextCursor::StartOfLine);
  ensureCursorVisible();
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  horizontalScrollBar()->setValue(0);
  return true;
}

QStringList TLogView::Lines() const {
  const QString text = toPlainText();
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('\n'));
}

bool TLogView::SaveToFile(const std::string& fileName) const {
  std::string bytes;
  for (const QString& line : Lines()) {
    bytes += ToCp1252(line);
    bytes += "\r\n";
  }
  return platform::WriteWholeFile(fileName, bytes);
}

}  // namespace jornavo
