// UnitMainFrmStart -- the main window's deferred start, its settings and its shutdown.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <charconv>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "ui/UnitLanguage.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "ui/UnitWelcomePage.h"
#include "ui/bsMisc.h"
#include "util/QuarnTools.h"

#ifndef JORNAVO_PRODUCT_VERSION
#define JORNAVO_PRODUCT_VERSION "0.0.0"
#endif

namespace jornavo {

namespace {

// The plain settings pass: a value that is not a whole decimal number gives the default.
int ReadPlainInteger(const std::string& file, const char* section, const char* key,
                     int defaultValue) {
  const std::string text = Trim(ReadIniString(file, section, key, std::string()));
  if (text.empty()) return defaultValue;
  const char* first = text.data();
  if (*first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

// The program file's version and its date: "1.0.0 (23.03.2021 10:12:14)".
std::string ProgramVersionText() {
  const std::string exe = QToPath(QCoreApplication::applicationFilePath());
  const TDateTime stamp = FileDateTime(exe);
  return std::string(JORNAVO_PRODUCT_VERSION) + " (" + ShortDateString(stamp) + " " +
         LongTimeString(stamp) + ")";
}

}  // namespace

void TMainFrm::DeferredStart() {
  FTimer->stop();
  FTimer->deleteLater();
  FTimer = nullptr;
  Guarded([this] {
    ParseSwitches(FOptions.Args);
    Deutsch1->setChecked(UILanguage == 1);
    Englisch1->setChecked(UILanguage > 1);

    // The session log lives in the data folder; one that cannot be used is not made (nor a
    // missing home folder above it).
    if (FDataFolderProblem.empty()) OpenSessionLog();
    if (ExtractMode) {
      LogMsg(Translate("Extraktionsmodus"));
      LogMsg("");
      FExtractCaption = true;
      UpdateCaption();
    }
    LoadSettings();
    FStarted = true;
    if (DebugMode) LogUnhandledItemcodes = true;
    if (FWelcomePage->CheckDontShow->isChecked()) SetPage(pgSDCard);
    if (!FExportParams.SrcPath.empty() && platform::DirectoryExists(FExportParams.SrcPath)) {
      SelectSourceFolder(PathToQ(FExportParams.SrcPath));
    }
    SetSelectedPath(PathToQ(FExportParams.DestPath));
  });
  // Said at once, in the language just read (checked again, so the reason is current).
  if (!FDataFolderProblem.empty()) DataFolderUsable();
  emit DeferredStartDone();
}

bool TMainFrm::DataFolderUsable() {
  if (!FDataFolderProblem.empty()) {
    FDataFolderProblem = SetupDataFolder(FOptions.DataDir);
    if (!FDataFolderProblem.empty()) {
      ShowErrorMessage(Q(FDataFolderProblem));
      return false;
    }
  }
  if (!FSessionLog) OpenSessionLog();
  return true;
}

void TMainFrm::OpenSessionLog() {
  FSessionLog = std::make_unique<TSessionLog>(ProgramVersionText());
  SessionLog = FSessionLog.get();
}

void TMainFrm::LoadSettings() {
  const std::string file = SettingsFileName();
  FExportParams.Reset();
  FExportParams.ECRNo = ReadPlainInteger(file, "PARAMS", "EcrNo", 0);
  FExportParams.DestPath = ReadIniString(file, "PARAMS", "Destpath", std::string());
  FExportParams.SrcPath = ReadIniString(file, "PARAMS", "Srcpath", std::string());
  FFolderDialogPath = ReadIniString(file, "UI", "FolderDialogPath", std::string());
  FSaveDialogPath = ReadIniString(file, "UI", "SaveDialogPath", std::string());
  FWelcomePage->CheckDontShow->setChecked(ReadPlainInteger(file, "UI", "ShowStartPage", 0) == 1);
  LogUnhandledItemcodes = ReadPlainInteger(file, "CONVERT", "LogUnhandledItemcodes", 0) == 1;
  FWelcomePage->SetLinked(!ReadIniString(file, "UI", "WebSite", std::string()).empty());
  LoadArchivePassword();
}

void TMainFrm::SaveSettings() {
  const std::string file = SettingsFileName();
  FExportParams.ECRNo = 0;
  FExportParams.DestPath = QToPath(SelectedPath());
  WriteIniString(file, "PARAMS", "EcrNo", std::to_string(FExportParams.ECRNo));
  WriteIniString(file, "PARAMS", "Destpath", FExportParams.DestPath);
  WriteIniString(file, "PARAMS", "Srcpath", FExportParams.SrcPath);
  WriteIniString(file, "UI", "Language", std::to_string(UILanguage));
  WriteIniString(file, "UI", "FolderDialogPath", FFolderDialogPath);
  WriteIniString(file, "UI", "SaveDialogPath", FSaveDialogPath);
  WriteIniString(file, "UI", "ShowStartPage", FWelcomePage->CheckDontShow->isChecked() ? "1" : "0");
}

TMainFrm::~TMainFrm() {
  // Settings are saved only once they were loaded: a window closed before its deferred start
  // would otherwise overwrite them with empty values. A data folder that cannot be used is
  // left as it is.
  if (FStarted && FDataFolderProblem.empty()) {
    try {
      SaveSettings();
    } catch (const std::exception& e) {
      LogError(e.what());
    }
  }
  FExportParams.SrcFiles.clear();
  delete FFolderModel;  // before the icon provider it uses
  FFolderModel = nullptr;
  if (FSessionLog) {
    FSessionLog.reset();
    SessionLog = nullptr;
  }
}

void TMainFrm::ApplyLanguage() {
  ApplyToolkitLanguage(UILanguage);
  RetranslateUi();
}

void TMainFrm::SwitchLanguage(int language) {
  Deutsch1->setChecked(language == 1);
  Englisch1->setChecked(language == 2);
  UILanguage = language;
  ApplyLanguage();
  SetApplicationTitle(Q(Translate("Jornavo")));
}

}  // namespace jornavo
