// UnitMainFrmCommands -- the window's own commands: quick guide, log view, language and appearance.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitFileDialogs.h"
#include "ui/UnitLogView.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "ui/bsMisc.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

// "Textdateien|*.txt" (description|pattern pairs) as the file dialog's filter list.
QString DialogFilter(const QString& pairs) {
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << parts[i] + QLatin1String(" (") + parts[i + 1] + QLatin1Char(')');
  }
  return filters.join(QLatin1String(";;"));
}

}  // namespace

void TMainFrm::ShowQuickGuide() {
  const std::string file = WithTrailingBackslash(platform::ProgramFolder()) +
                           (UILanguage < 2 ? "hilfe.pdf" : "help.pdf");
  if (!platform::FileExists(file)) {
    ShowErrorMessage(Q(Translate("Die Hilfedatei ist nicht vorhanden!")));
    return;
  }
  try {
    Shell.OpenDocument(file);  // a file without a program to open it gives no message
  } catch (const std::exception&) {
    ShowErrorMessage(Q(Translate("Fehler beim Aufruf der Hilfedatei")));
  }
}

void TMainFrm::SaveLogAs() {
  QFileDialog dialog(this, Q(Translate("Speichern unter")));
  dialog.setObjectName(QStringLiteral("SaveLogDialog"));
  // An existing file is replaced only once the user confirmed it, as desktop programs ask.
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setNameFilter(DialogFilter(Q(Translate("Textdateien|*.txt"))));
  // In the export just made, where the log belongs; without one, where the last log was saved.
  QString start =
      NearestExistingFolder(PathToQ(FOutputDirectory.empty() ? FSaveDialogPath : FOutputDirectory));
  if (start.isEmpty()) start = QDir::homePath();
  dialog.setDirectory(start);
  dialog.selectFile(ZBFEdition ? QStringLiteral("gdpdulogzbf.txt")
                               : QStringLiteral("gdpduplogtr.txt"));
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString chosen = dialog.selectedFiles().constFirst();
  FSaveDialogPath = QToPath(QDir::toNativeSeparators(QFileInfo(chosen).absolutePath()));
  const std::string fileName = QToPath(chosen);
  if (!MemoLogView->SaveToFile(fileName)) {
    QString text = Q(Translate("Die Datei \"%s\" konnte nicht gespeichert werden."));
    ShowErrorMessage(text.replace(QLatin1String("%s"), PathToQ(fileName)));
  }
}

void TMainFrm::ShowLogFolder() {
  if (!SessionLog) return;
  const std::string root = SessionLog->RootDir();
  if (platform::DirectoryExists(root)) Shell.OpenFolder(root);
}

void TMainFrm::SelectSkin() {
  if (!FContainer) return;
  Guarded([this] { FContainer->SelectSkin(SettingsFileName()); });
}

}  // namespace jornavo
