// UnitFileDialogs -- the toolkit's file dialogs as the program shows them: drawn in its own
// appearance, in its language, with columns wide enough for their titles and values.
#pragma once

#include <QFileDialog>
#include <QString>

namespace jornavo {

// `path` when it is a folder, else its nearest parent that is; empty when none is.
QString NearestExistingFolder(const QString& path);

// Not the desktop's dialog (it would ignore the appearance); sized and with its columns set.
void PrepareFileDialog(QFileDialog& dialog);

// The folder-selection dialog of the destination page, titled in the interface language.
class TFolderDialog : public QFileDialog {
  Q_OBJECT
 public:
  TFolderDialog(QWidget* parent, const QString& startFolder);
};

}  // namespace jornavo
