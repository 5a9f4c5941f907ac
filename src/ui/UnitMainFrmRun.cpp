// UnitMainFrmRun -- the conversion run from the wizard: progress, result and the run's log copy.
#include <QtGui/qtguiglobal.h>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QThread>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "run/UnitAnalyzerMaster.h"
#include "run/UnitExportProof.h"
#include "run/UnitLogPath.h"
#include "ui/UnitLogView.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "ui/bsMisc.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

void TMainFrm::MessageProgress(const std::string& aCaption, int aValue) {
  LabelTotal->setText(Q(aCaption));
  GaugeTotal->setValue(aValue);
  QCoreApplication::processEvents();
  emit ProgressShown(aValue);
}

void TMainFrm::RunConversion() {
  FExportParams.ECRNo = 0;
  // The run makes its own folder: a second run started in the same second gets "..._2".
  const std::string base = QToPath(SelectedPath());
  FExportParams.DestPath = CreateRunFolder(base, Now());
  const bool destIsNew = !FExportParams.DestPath.empty();
  if (!destIsNew) {
    // It cannot be made; the run reports that.
    FExportParams.DestPath = WithTrailingBackslash(base) + FormatDateTime("yyyymmdd_hhnnss", Now());
  }

  FRunning = true;
  FCancelRun = false;
  FBtnClose->setEnabled(true);
  FBtnNext->setVisible(false);
  FBtnBack->setVisible(false);
  MemoLogView->clear();
  LabelTotal->setText(Q(Translate("Starte Verarbeitung...")));
  GaugeTotal->setMaximum(static_cast<int>(FExportParams.SrcFiles.size()));
  GaugeTotal->setValue(0);
  FFatalError = false;
  FRunPages->setCurrentIndex(0);
  SetPage(pgRun);
  FBtnBack->setVisible(false);
  FExportStart = Now();
  // From here on the session log's entries are this run's: its summary counts them only, and
  // its gobdlog.txt holds them only (never an earlier run's, another client's, paths).
  if (SessionLog) SessionLog->BeginRun();
  // The search left these out; the run's log says so, as jornavo-cli's does.
  for (const std::string& message : FUnreadableFolders)
    LogWarning(message);

  // The run goes on its own thread while the window keeps handling events: it repaints, and
  // "Abbrechen" or closing the window is seen at once, so the run stops at the next receipt
  // instead of after the file. The progress is shown on the window's thread, which the run
  // waits for, so each file starts only once its progress is on screen.
  // The driver holds the run's output folder until the log copy is saved in it.
  auto master = std::make_unique<TAnalyzerMaster>();
  master->DestPathIsNew = destIsNew;
  master->Params.DestPath = FExportParams.DestPath;
  master->Params.SrcFiles = FExportParams.SrcFiles;
  master->Params.ECRNumber = 0;
  master->Params.OpenDestDir = FOpenDestCheck->isChecked();
  master->Params.CancelFlag = &FCancelRun;
  master->MessageProgress = [this](const std::string& caption, int value) {
    if (QThread::currentThread() == thread()) {
      MessageProgress(caption, value);  // the run goes on the window's thread (see below)
      return;
    }
    QMetaObject::invokeMethod(
        this, [this, &caption, value] { MessageProgress(caption, value); },
        Qt::BlockingQueuedConnection);
  };
  QEventLoop loop;
  TProofResult proof;
  FReportPath.clear();
  auto run = [this, &master, &proof] {
    try {
      FFatalError = master->Execute() != 0;
    } catch (const std::exception& e) {
      // The driver catches what one file raises; whatever still escapes ends the run here.
      LogError(e.what());
      FFatalError = true;
    }
    FOutputDirectory = master->OutPutDirectory;
    master->DeleteArchivedCsvFiles();  // the archived CSV files go before the log is shown
    try {
      // The export is verified as it now stands on disk, before the summary counts the errors.
      TProofRun run;
      run.Cancelled = master->Cancelled();
      run.BrokenOff = master->BrokenOff();
      run.WroteDataSet = master->AnythingAdded() && !ExtractMode && !run.BrokenOff;
      run.NotStarted = master->NotStarted();
      run.CancelFlag = &FCancelRun;
      run.Checked = master->CheckedTables();
      run.ReceiptWorkers = master->ProofReceiptWorkers();
      proof = ProveExport(FOutputDirectory, master->Journals, JORNAVO_PRODUCT_VERSION, run);
    } catch (const std::exception& e) {
      LogError(e.what());
    }
  };
  std::thread worker;
  try {
    worker = platform::StartThread([&run, &loop] {
      run();
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    // No thread could start (a process limit): the run goes on the window's thread. The
    // window then answers between files only, when their progress is shown.
  }
  if (worker.joinable()) {
    loop.exec();
    worker.join();
  } else {
    run();
  }

  FRunning = false;
  FBtnClose->setEnabled(true);
  try {
    if (SessionLog) SessionLog->WriteStats();
  } catch (const std::exception& e) {
    // The summary could not be appended; the run's result is still shown below.
    ShowErrorMessage(Q(e.what()));
  }
  FReportPath = proof.ReportPath;
  ShowVerdict(proof);
  ShowRunResult();
  FBtnNext->setVisible(true);
  UpdateFooterButtons();
  UpdateActions();
  // Return on the log page starts the next card instead of reaching "Beenden".
  FBtnNext->setFocus();
  SaveRunLog();
  // SHA256SUMS once more, over the saved gobdlog.txt; the fingerprint it yields is logged after
  // that save, so the page shows it below what gobdlog.txt holds.
  try {
    if (!SealExport(FOutputDirectory, proof).empty() && SessionLog) {
      MemoLogView->LoadFromFile(SessionLog->LogFileName());
    }
  } catch (const std::exception& e) {
    ShowErrorMessage(Q(e.what()));
  }
  master.reset();  // ends the run's hold on its folder
  if (FCloseRequested) close();
}

void TMainFrm::CatchEndRequests() {
  const int descriptor = platform::CatchEndRequests();
  if (descriptor >= 0) {
    auto* notifier =
        new QSocketNotifier(static_cast<qintptr>(descriptor), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, descriptor] {
      if (platform::TakeEndRequests(descriptor)) EndForTheSystem();
    });
  }
#if QT_CONFIG(sessionmanager)
  // The desktop's session ends (Windows: a logoff or shutdown). During a run the end is held
  // off while the run stops and saves its log; the window then closes and the next attempt
  // goes through.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!FRunning) return;
    EndForTheSystem();
    manager.cancel();
  });
#endif
}

void TMainFrm::EndForTheSystem() {
  FCloseRequested = true;
  // A question or dialog left open would keep its own event loop, and with it the run's end,
  // waiting for an answer nobody gives.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible()) dialog->close();  // as its title bar's button
  }
  if (FRunning) {
    BeginCancel();
    return;  // RunConversion closes the window once the run has ended
  }
  close();
}

void TMainFrm::ShowVerdict(const TProofResult& proof) {
  FVerdictBar->setVisible(proof.Done);
  if (!proof.Done) return;
  // Green for a clean export, red with the count of findings otherwise; a stopped run says which
  // journals are finished and which were discarded.
  std::string text =
      proof.Clean ? Translate("Der Export wurde geprüft: bestanden.") : proof.Verdict;
  if (!proof.Journals.empty()) text += "\n" + proof.Journals;
  FVerdictLabel->setText(Q(text));
  FVerdictBar->setProperty("verdict", proof.Clean ? "passed" : "failed");
  FVerdictBar->setStyleSheet(proof.Clean ? QStringLiteral("#VerdictBar { background: #e3f4e6; } "
                                                          "#VerdictLabel { color: #1d5a2a; "
                                                          "font-weight: bold; }")
                                         : QStringLiteral("#VerdictBar { background: #fbe5e3; } "
                                                          "#VerdictLabel { color: #7c1d15; "
                                                          "font-weight: bold; }"));
  FBtnOpenReport->setEnabled(!proof.ReportPath.empty());
}

void TMainFrm::ShowRunResult() {
  FRunPages->setCurrentIndex(1);
  FShowingLog = true;
  FFinished = true;
  LabelSubTitle->setText(Q(Translate("Datenbereitstellung beendet.")));
  MemoLogView->SetSideMargins(8);
  if (SessionLog && platform::FileExists(SessionLog->LogFileName())) {
    MemoLogView->LoadFromFile(SessionLog->LogFileName());
  }
  LabelTitle->setText(Q(Translate("Protokollansicht")));
  UpdateFooterButtons();
  QCoreApplication::processEvents();
  // A cancelled run's folder is incomplete: the log page says so, the folder is not opened.
  if (!FFatalError && !FCancelRun.load() && FOpenDestCheck->isChecked() &&
      platform::DirectoryExists(FExportParams.DestPath)) {
    Shell.OpenFolder(FExportParams.DestPath);
  }
}

void TMainFrm::SaveRunLog() {
  // With no file analysed the run has no folder; nothing else of it exists, so no log copy.
  if (FOutputDirectory.empty()) return;
  const std::string fileName = WithTrailingBackslash(FOutputDirectory) + "gobdlog.txt";
  // This run's entries only; the log page goes on showing the whole session.
  const auto text = SessionLog ? SessionLog->RunText() : std::nullopt;
  if (!text || !platform::WriteWholeFile(fileName, *text)) {
    QString message = Q(Translate("Die Datei \"%s\" konnte nicht gespeichert werden."));
    ShowErrorMessage(message.replace(QLatin1String("%s"), PathToQ(fileName)));
  }
}

}  // namespace jornavo
