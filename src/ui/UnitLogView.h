// UnitLogView -- the read-only view of the session log and its lines as the user sees them.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <string>

namespace jornavo {

class TLogView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TLogView(QWidget* parent);

  void SetSideMargins(int pixels);
  // Loads a Windows-1252 text file (CR LF or LF lines) and scrolls to its end.
  bool LoadFromFile(const std::string& fileName);
  // The lines of the view: none for an empty view.
  QStringList Lines() const;
  // The lines in Windows-1252, each ended by CR LF, replacing `fileName`.
  bool SaveToFile(const std::string& fileName) const;
};

}  // namespace jornavo
