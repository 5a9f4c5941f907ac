// UnitMainFrm -- the wizard's main window: six pages, navigation, the run and its log.
#pragma once

#include <QMainWindow>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/UnitExportParams.h"
#include "util/UnitDateTime.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QFileIconProvider;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeView;
class QTreeWidget;

namespace jornavo {

struct TProofResult;

class TDataContainerFrm;
class TLogView;
class TSessionLog;
class TWelcomePage;

// How the program was started: the command line without the program's path, and a data folder
// that replaces the per-user one when not empty (--data-dir).
struct TMainFrmOptions {
  std::vector<std::string> Args;
  std::string DataDir;
};

// What the window hands to the desktop; tests replace these.
struct TShellHooks {
  std::function<bool(const std::string&)> OpenFolder;
  std::function<bool(const std::string&)> OpenDocument;
  std::function<bool(const QUrl&)> OpenUrl;
};

class TMainFrm : public QMainWindow {
  Q_OBJECT
 public:
  enum TPage { pgWelcome, pgSDCard, pgFiles, pgDestination, pgCheck, pgRun };

  TMainFrm(TDataContainerFrm* container, TMainFrmOptions options, QWidget* parent = nullptr);
  ~TMainFrm() override;

  // The run driver's progress: the text above the gauge and its value; pending events run.
  void MessageProgress(const std::string& aCaption, int aValue);

  int CurrentPage() const;
  bool Started() const { return FStarted; }
  bool Running() const { return FRunning; }
  const TExportParams& ExportParams() const { return FExportParams; }
  bool FatalError() const { return FFatalError; }
  const std::string& OutputDirectory() const { return FOutputDirectory; }

  // The destination field; setting it changes the field only for an existing folder.
  QString SelectedPath() const;
  void SetSelectedPath(const QString& path);

  // Selects `path` in the folder tree, which starts the search there.
  void SelectSourceFolder(const QString& path);
  void ScanSourceFolder(const std::string& path);
  // Searches the folder chosen in the tree again, as it is now.
  void RescanSourceFolder();
  // Shows only the folders below `path` in the tree (the page renderer's own demo media).
  void SetFolderTreeRoot(const QString& path);
  void CollectSelectedFiles();

  void SwitchLanguage(int language);

  // During a run: asks whether to cancel it and, when confirmed, stops it at the next receipt.
  // True when the run is (now) being cancelled.
  bool AskCancelRun();
  bool CancelRequested() const { return FCancelRun.load(); }
  // From now on a request of the system to end the program (a logout, kill's SIGTERM, a hang-up;
  // on Windows the session's end) ends it as the Cancel button and "Beenden" would, unasked.
  void CatchEndRequests();

  TShellHooks Shell;

 signals:
  void DeferredStartDone();
  // After MessageProgress has shown a new value (the page renderer captures the run with it).
  void ProgressShown(int value);

 public slots:
  void NextPage();
  void PreviousPage();
  void ShowQuickGuide();
  void SaveLogAs();
  void ShowLogFolder();
  void SelectSkin();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  QWidget* BuildHeader();
  QWidget* BuildFooter();
  QWidget* BuildFilePage();
  QWidget* BuildDestinationPage();
  QWidget* BuildCheckPage();
  QWidget* BuildRunPage();
  void CreateActions();

  void DeferredStart();
  // The data folder checked again; when it still cannot be used, the reason is shown and false
  // returned. Once usable, the session log is opened in it.
  bool DataFolderUsable();
  // The session log of this start, in the data folder (which is usable).
  void OpenSessionLog();
  void LoadSettings();
  void SaveSettings();
  void ApplyLanguage();
  void RetranslateUi();
  void UpdateCaption();
  void UpdateHeader();
  void UpdateNextCaption();
  void UpdateActions();
  void UpdateFooterButtons();
  void OnCloseButton();
  // Stops the run at the next receipt and says so (once, however often asked).
  void BeginCancel();
  // The system ends the program: a run is cancelled without the question and the window closes
  // once the run has saved its log; open dialogs are closed as with their cancel button.
  void EndForTheSystem();

  void SetPage(int page);
  void OnPageChanged();
  void FillSummary();
  // Asks for a new archive password and stores it as the setting CONVERT/ArchivePassword.
  void SetArchivePassword();
  void BrowseDestination();
  void RunConversion();
  void ShowRunResult();
  void ShowVerdict(const TProofResult& proof);
  void SaveRunLog();
  void UpdateSourceHint();
  QString CurrentTreeFolder() const;
  // Runs a command; an error it raises is shown instead of ending the program.
  void Guarded(const std::function<void()>& command);

  // Fields of the wizard.
  QTimer* FTimer = nullptr;
  TExportParams FExportParams;
  std::vector<std::string> FUnreadableFolders;  // warnings of what the last search skipped
  bool FFinished = false;
  TDateTime FExportStart = 0;
  bool FFatalError = false;
  int FPathCounter = 0;
  std::string FOutputDirectory;
  std::string FReportPath;        // the run's check report, empty when there is none
  std::string FFolderDialogPath;  // the folder last chosen with "Verzeichnis wählen"
  std::string FSaveDialogPath;    // the folder "Speichern unter" last saved into

  // Window state beyond those.
  TDataContainerFrm* FContainer;
  TMainFrmOptions FOptions;
  std::unique_ptr<TSessionLog> FSessionLog;
  // Why the data folder cannot be used (translated, naming it); empty when it can. Without it
  // there is no session log, no saved settings and no run.
  std::string FDataFolderProblem;
  bool FStarted = false;
  bool FRunning = false;
  bool FCloseRequested = false;
  std::atomic<bool> FCancelRun{false};  // read by the run on its own thread
  bool FShowingLog = false;
  bool FExtractCaption = false;
  QObject* FEnterPressedIn = nullptr;

  // Controls.
  QLabel* FHeaderIcon = nullptr;
  QLabel* LabelTitle = nullptr;
  QLabel* LabelSubTitle = nullptr;
  QToolButton* FHelpButton = nullptr;
  QToolButton* FMenuButton = nullptr;
  QMenu* FWindowMenu = nullptr;
  QMenu* FLanguageMenu = nullptr;
  QStackedWidget* PageControl = nullptr;
  TWelcomePage* FWelcomePage = nullptr;
  QLabel* FSDCardText = nullptr;
  QTreeView* FFolderTree = nullptr;
  QFileSystemModel* FFolderModel = nullptr;
  std::unique_ptr<QFileIconProvider> FFolderIcons;  // outlives the model (destructor)
  QLabel* FFileListTitle = nullptr;
  QListWidget* FFileList = nullptr;
  QLabel* FSourceHint = nullptr;        // which folder the search looks into
  QPushButton* FSourceOffer = nullptr;  // selects the card's KORAX or EJ folder
  bool FSourceHintShown = false;
  QString FSourceHintFolder;     // the folder FSourceOffer selects, empty for none
  QLabel* FDestLabel = nullptr;  // its access key moves to the destination field
  QLineEdit* FDestEdit = nullptr;
  QPushButton* FDestButton = nullptr;
  QCheckBox* FOpenDestCheck = nullptr;
  QTreeWidget* FSummaryList = nullptr;
  QPushButton* FBtnSetPassword = nullptr;  // on the summary page
  QStackedWidget* FRunPages = nullptr;
  QLabel* LabelTotal = nullptr;
  QProgressBar* GaugeTotal = nullptr;
  TLogView* MemoLogView = nullptr;
  QWidget* FVerdictBar = nullptr;  // the verification verdict above the log
  QLabel* FVerdictLabel = nullptr;
  QPushButton* FBtnOpenReport = nullptr;  // opens the check report
  QPushButton* FBtnBack = nullptr;
  QPushButton* FBtnNext = nullptr;
  QPushButton* FBtnClose = nullptr;

  // Actions.
  QAction* ActNext = nullptr;
  QAction* ActBack = nullptr;
  QAction* ActClose = nullptr;
  QAction* ActAll = nullptr;
  QAction* ActNone = nullptr;
  QAction* ActSaveLog = nullptr;
  QAction* ActShowLogFolder = nullptr;
  QAction* ActSelectSkin = nullptr;
  QAction* Deutsch1 = nullptr;
  QAction* Englisch1 = nullptr;
  QActionGroup* FLanguageGroup = nullptr;
  QAction* FBrowseAction = nullptr;
};

}  // namespace jornavo
