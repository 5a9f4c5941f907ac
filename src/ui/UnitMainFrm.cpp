// UnitMainFrm -- the wizard's main window: its start, actions, navigation and closing.
#include "ui/UnitMainFrm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "ui/UnitAppIcon.h"
#include "ui/UnitCheckList.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitFileDialogs.h"
#include "ui/UnitQtText.h"
#include "ui/bsMisc.h"
#include "util/UnitUTF8.h"

namespace jornavo {

TMainFrm::TMainFrm(TDataContainerFrm* container, TMainFrmOptions options, QWidget* parent)
    : QMainWindow(parent), FContainer(container), FOptions(std::move(options)) {
  setObjectName(QStringLiteral("MainFrm"));
  Shell.OpenFolder = [](const std::string& path) { return platform::OpenFolder(path); };
  Shell.OpenDocument = [](const std::string& path) { return platform::OpenDocument(path); };
  Shell.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

  // 1. Caption and taskbar title.
  setWindowTitle(Q(AppTitle));
  SetApplicationTitle(Q(AppTitle));
  setWindowIcon(AppIcon());
  // 2. The data folder; one that cannot be used is said once the window is up.
  FDataFolderProblem = SetupDataFolder(FOptions.DataDir);
  CreateActions();
  BuildWindow();
  // 3. The first page.
  SetPage(pgWelcome);
  // 4.-6. Language, appearance, texts.
  UILanguage = ReadIniInteger(SettingsFileName(), "UI", "Language", 1);
  if (FContainer) FContainer->ReadSkinIndexFromFile(SettingsFileName());
  ApplyLanguage();
  // 7. The caption with the product version (UpdateCaption adds it), also on the welcome page.
  UpdateCaption();
  // 8. The rest starts once the window is on screen.
  FTimer = new QTimer(this);
  FTimer->setSingleShot(true);
  FTimer->setInterval(1);
  connect(FTimer, &QTimer::timeout, this, &TMainFrm::DeferredStart);
  FTimer->start();
  FBtnNext->setFocus();
}

void TMainFrm::CreateActions() {
  ActNext = new QAction(this);
  ActBack = new QAction(this);
  ActClose = new QAction(this);
  ActAll = new QAction(this);
  ActNone = new QAction(this);
  ActSaveLog = new QAction(this);
  ActShowLogFolder = new QAction(this);
  ActSelectSkin = new QAction(this);
  Deutsch1 = new QAction(this);
  Englisch1 = new QAction(this);
  ActNext->setObjectName(QStringLiteral("ActNext"));
  ActBack->setObjectName(QStringLiteral("ActBack"));
  ActClose->setObjectName(QStringLiteral("ActClose"));
  ActAll->setObjectName(QStringLiteral("ActAll"));
  ActNone->setObjectName(QStringLiteral("ActNone"));
  ActSaveLog->setObjectName(QStringLiteral("ActSaveLog"));
  ActShowLogFolder->setObjectName(QStringLiteral("ActShowLogFolder"));
  ActSelectSkin->setObjectName(QStringLiteral("ActSelectSkin"));
  Deutsch1->setObjectName(QStringLiteral("Deutsch1"));
  Englisch1->setObjectName(QStringLiteral("Englisch1"));
  ActSaveLog->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ActShowLogFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

  Deutsch1->setCheckable(true);
  Englisch1->setCheckable(true);
  Deutsch1->setData(1);
  Englisch1->setData(2);
  FLanguageGroup = new QActionGroup(this);
  FLanguageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  FLanguageGroup->addAction(Deutsch1);
  FLanguageGroup->addAction(Englisch1);
  Deutsch1->setChecked(true);

  connect(ActNext, &QAction::triggered, this, [this] { Guarded([this] { NextPage(); }); });
  connect(ActBack, &QAction::triggered, this, &TMainFrm::PreviousPage);
  connect(ActClose, &QAction::triggered, this, &TMainFrm::OnCloseButton);
  connect(ActAll, &QAction::triggered, this, [this] {
    SetAllChecked(FFileList, true);
    UpdateActions();
  });
  connect(ActNone, &QAction::triggered, this, [this] {
    SetAllChecked(FFileList, false);
    UpdateActions();
  });
  connect(ActSaveLog, &QAction::triggered, this, &TMainFrm::SaveLogAs);
  connect(ActShowLogFolder, &QAction::triggered, this, &TMainFrm::ShowLogFolder);
  connect(ActSelectSkin, &QAction::triggered, this, &TMainFrm::SelectSkin);
  connect(FLanguageGroup, &QActionGroup::triggered, this,
          [this](QAction* entry) { SwitchLanguage(entry->data().toInt()); });
}

void TMainFrm::OnCloseButton() {
  if (FRunning) {
    AskCancelRun();
    return;
  }
  close();
}

bool TMainFrm::AskCancelRun() {
  if (!FRunning) return false;
  if (FCancelRun.load()) return true;
  if (MessageDlgLocalized(Q(Translate("Möchten Sie die Bereitstellung abbrechen?")), mtConfirmation,
                          Btn(mbYes) | Btn(mbNo), 0, 0) != mrYes) {
    return false;
  }
  // The run may have ended while the question was open; then there is nothing to stop.
  if (!FRunning) return false;
  BeginCancel();
  return true;
}

void TMainFrm::BeginCancel() {
  if (FCancelRun.exchange(true)) return;
  LabelTotal->setText(Q(Translate("Die Verarbeitung wird abgebrochen...")));
  FBtnClose->setEnabled(false);
}

// What the idle-time evaluation of the actions decides; run after every change of state.
void TMainFrm::UpdateActions() {
  const int page = CurrentPage();
  FBtnBack->setVisible(page >= pgSDCard && page <= pgCheck);
  ActBack->setEnabled(page >= pgFiles && page <= pgCheck);
  FBtnBack->setEnabled(ActBack->isEnabled());
  ActNext->setEnabled(!FRunning);
  // The run reads the language on its own thread: it stays as the run began.
  FLanguageMenu->setEnabled(!FRunning);
  FBtnNext->setEnabled(ActNext->isEnabled());
  const bool hasEntries = FFileList->count() > 0;
  ActAll->setEnabled(hasEntries);
  ActNone->setEnabled(hasEntries);
}

// ---- Navigation ----

int TMainFrm::CurrentPage() const {
  return PageControl ? PageControl->currentIndex() : -1;
}

void TMainFrm::SetPage(int page) {
  PageControl->setCurrentIndex(page);
  OnPageChanged();
}

void TMainFrm::OnPageChanged() {
  FShowingLog = false;
  UpdateHeader();
  switch (CurrentPage()) {
    case pgFiles:
      FFolderTree->setFocus();
      break;
    case pgDestination:
      if (FPathCounter == 0) {
        SetSelectedPath(PathToQ(FExportParams.DestPath));
        FPathCounter = 1;
      }
      break;
    default:
      break;
  }
  UpdateFooterButtons();
  UpdateActions();
}

void TMainFrm::NextPage() {
  if (FRunning) return;
  switch (CurrentPage()) {
    case pgWelcome:
      SetPage(pgSDCard);
      break;
    case pgSDCard:
      SetPage(pgFiles);
      RescanSourceFolder();
      break;
    case pgFiles:
      CollectSelectedFiles();
      if (FExportParams.SrcFiles.empty()) {
        ShowInfoMessage(Q(Translate("Sie müssen mindestens eine Quelldatei auswählen.")));
      } else {
        SetPage(pgDestination);
      }
      break;
    case pgDestination:
      if (SelectedPath().trimmed().isEmpty()) {
        ShowInfoMessage(Q(Translate("Tragen Sie bitte einen Zielpfad ein.")));
      } else {
        // What the user typed ("~/Export", "export") becomes the absolute folder the run
        // writes to, and is shown, summarised and logged as such.
        FDestEdit->setText(PathToQ(platform::ExpandUserPath(QToPath(SelectedPath()))));
        SetPage(pgCheck);
        FillSummary();
      }
      break;
    case pgCheck:
      if (!DataFolderUsable()) break;  // a run without its log is not started
      if (!DoNotAskBefore &&
          MessageDlgLocalized(Q(Translate("Möchten Sie die Bereitstellung jetzt starten?")),
                              mtConfirmation, Btn(mbYes) | Btn(mbNo), 0, 0) != mrYes) {
        break;
      }
      RunConversion();
      break;
    case pgRun:
      SetPage(pgSDCard);
      FFinished = false;
      break;
    default:
      break;
  }
  UpdateNextCaption();
}

void TMainFrm::PreviousPage() {
  const int page = CurrentPage();
  if (page >= pgFiles && page <= pgRun) SetPage(page - 1);
  UpdateFooterButtons();
}

void TMainFrm::FillSummary() {
  FSummaryList->clear();
  auto addRow = [this](const QString& first, const QString& second) {
    auto* item = new QTreeWidgetItem(FSummaryList);
    item->setText(0, first);
    item->setText(1, second);
  };
  addRow(QString(), QString());
  addRow(Q(Translate("Zielpfad")), SelectedPath());
  addRow(QString(), QString());
  addRow(Q(Translate("Selektierte Dateien")), QString::number(CountChecked(FFileList)));
  for (const std::string& file : FExportParams.SrcFiles)
    addRow(QString(), PathToQ(file));
  addRow(QString(), QString());
  // Where the password comes from, never the password itself.
  const bool ownPassword =
      !ReadIniString(SettingsFileName(), "CONVERT", "ArchivePassword", "").empty();
  // clang-format off
  const std::string archives =
      ExtractMode ? Translate("keine: unverschlüsselte CSV-Dateien (Extraktionsmodus)")
      : ownPassword ? Translate("AES-256-verschlüsselt, Passwort aus der Einstellung CONVERT/ArchivePassword")
                    : Translate("AES-256-verschlüsselt mit dem Standardpasswort (CONVERT/ArchivePassword ist nicht gesetzt)");
  // clang-format on
  addRow(Q(Translate("Archive")), Q(archives));
  addRow(QString(), Q(Translate("Das Passwort dem Empfänger getrennt von den Daten übergeben.")));
  FBtnSetPassword->setVisible(!ExtractMode);
}

void TMainFrm::SetArchivePassword() {
  bool ok = false;
  const QString entered = QInputDialog::getText(
      this, Q(Translate("Archivpasswort")),
      Q(Translate("Neues Passwort der Archive (es wird nicht angezeigt und nicht protokolliert):")),
      QLineEdit::Password, QString(), &ok);
  if (!ok || entered.isEmpty()) return;
  // The archives take the password's Windows-1252 bytes; a letter without one would lock them.
  const std::string utf8 = entered.toStdString();
  const std::string cp1252 = Utf8ToCp1252(utf8);
  if (Cp1252ToUtf8(cp1252) != utf8) {
    ShowErrorMessage(Q(Translate("Das Passwort enthält Zeichen, die Windows-1252 nicht kennt.")));
    return;
  }
  WriteIniString(SettingsFileName(), "CONVERT", "ArchivePassword", cp1252);
  ArchivePassword = cp1252;
  FillSummary();
}

QString TMainFrm::SelectedPath() const {
  return FDestEdit->text();
}

void TMainFrm::SetSelectedPath(const QString& path) {
  if (!path.isEmpty() && platform::DirectoryExists(QToPath(path))) FDestEdit->setText(path);
}

void TMainFrm::BrowseDestination() {
  // Where the user is: the typed destination as the run would take it ("~" expanded, made
  // absolute) or its nearest existing parent; with nothing typed, the folder chosen last.
  const QString typed = SelectedPath().trimmed();
  const QString wanted = typed.isEmpty() ? PathToQ(FFolderDialogPath)
                                         : PathToQ(platform::ExpandUserPath(QToPath(typed)));
  QString start = NearestExistingFolder(wanted);
  if (start.isEmpty()) start = QDir::homePath();
  TFolderDialog dialog(this, start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
  FFolderDialogPath = QToPath(chosen);
  SetSelectedPath(chosen);
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FFolderTree || watched == FFileList || watched == FSummaryList) {
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    if (press || release) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Only a release whose press this control saw counts: the Enter that closed a message
        // box must not act again here.
        if (press) {
          if (!key->isAutoRepeat()) FEnterPressedIn = watched;
        } else if (!key->isAutoRepeat() && FEnterPressedIn == watched) {
          FEnterPressedIn = nullptr;
          if (ActNext->isEnabled()) {
            ActNext->trigger();
          } else {
            focusNextChild();
          }
        }
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::closeEvent(QCloseEvent* event) {
  // During a run the user is asked first; a confirmed close cancels the run, which still ends
  // with its log saved, and the window closes after that.
  if (FRunning) {
    event->ignore();
    if (AskCancelRun()) FCloseRequested = true;
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMainFrm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowErrorMessage(Q(e.what()));
  }
}

}  // namespace jornavo
