// UnitBatchRun -- one conversion run from the command line, as the wizard does it, without a
// window.
#include "run/UnitBatchRun.h"

#include <exception>
#include <memory>
#include <ostream>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "run/UnitAnalyzerMaster.h"
#include "run/UnitExportProof.h"
#include "run/UnitJournalSearch.h"
#include "run/UnitLogPath.h"
#include "util/QuarnTools.h"
#include "util/UnitDateTime.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// Texts of the dictionary are Windows-1252; the terminal expects UTF-8. Only the fixed part is
// converted, paths keep the bytes the system gave.
std::string ForTerminal(std::string_view translated) {
  return Cp1252ToUtf8(translated);
}

// Shown on stderr before each file: a redrawn bar on a terminal, a plain line otherwise.
class TProgressPrinter {
 public:
  explicit TProgressPrinter(TBatchConsole& console) : FConsole(console) {}

  void Show(const std::string& fileName, int value, int total) {
    FTotal = total;
    if (!FConsole.ProgressBar) {
      FConsole.Err << "[" << value << "/" << FTotal << "] " << fileName << "\n";
      return;
    }
    constexpr int kWidth = 30;
    const int filled = FTotal > 0 ? value * kWidth / FTotal : kWidth;
    std::string shown = fileName;
    constexpr size_t kNameWidth = 40;
    if (shown.size() > kNameWidth) shown = "..." + shown.substr(shown.size() - (kNameWidth - 3));
    FConsole.Err << "\r[" << std::string(static_cast<size_t>(filled), '#')
                 << std::string(static_cast<size_t>(kWidth - filled), '-') << "] " << value << "/"
                 << FTotal << " " << shown << "\x1b[K" << std::flush;
    FDrawn = true;
  }

  void Finish() {
    if (FDrawn) FConsole.Err << "\n";
    FDrawn = false;
  }

 private:
  TBatchConsole& FConsole;
  int FTotal = 0;
  bool FDrawn = false;
};

// Owns the one session log for the run and clears the global reference when it goes.
struct TLogScope {
  std::unique_ptr<TSessionLog> Log;
  explicit TLogScope(const std::string& version) : Log(std::make_unique<TSessionLog>(version)) {
    SessionLog = Log.get();
  }
  ~TLogScope() {
    try {
      Log.reset();  // writes the closing entries
    } catch (...) {
    }
    SessionLog = nullptr;
  }
};

// The settings the command line shares with the wizard (plain passes, as at its start).
void ReadConvertSettings() {
  const std::string ini = SettingsFileName();
  if (platform::EntryExists(ini) && !platform::FileExists(ini)) {
    // clang-format off
    LogWarning(Format(Translate("Die Einstellungsdatei \"%s\" ist keine gewöhnliche Datei und wird nicht gelesen; es gelten die Voreinstellungen."),
                      LogPath(ini)));
    // clang-format on
  }
  LogUnhandledItemcodes =
      StrToIntOrZero(Trim(ReadIniString(ini, "CONVERT", "LogUnhandledItemcodes", "0"))) == 1;
  LoadArchivePassword();
}

// `outputFolder`: the run's own, when already known, is not searched.
// `skippedPart` is set when part of a source folder could not be searched.
std::vector<std::string> CollectSources(const std::vector<std::string>& sources,
                                        const std::string& outputFolder, bool& skippedPart) {
  std::vector<std::string> files;
  for (const std::string& source : sources) {
    const std::string path = platform::ExpandFileName(source);
    if (!platform::DirectoryExists(path)) {
      files.push_back(path);  // a missing file is reported by the run itself
      continue;
    }
    const TJournalSearch search = SearchJournalFiles(path, outputFolder);
    for (const std::string& message : SkippedEntryMessages(search))
      LogWarning(message);
    if (!search.Unreadable.empty()) skippedPart = true;
    for (const std::string& folder : search.Exports) {
      // clang-format off
      LogMsg(Format(Translate("Der Ordner \"%s\" enthält eine Ausgabe dieses Programms und wird nicht durchsucht."),
                    LogPath(folder)));
      // clang-format on
    }
    const std::vector<std::string>& found = search.Files;
    if (found.empty()) {
      LogWarning(
          Format(Translate("Keine Journaldatei unterhalb von \"%s\" gefunden."), LogPath(path)));
    }
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

}  // namespace

std::string TimestampedFolder(const std::string& base, double now) {
  return WithTrailingBackslash(base) + FormatDateTime("yyyymmdd_hhnnss", now);
}

int RunBatchConversion(const TCliOptions& options, const std::string& appVersion,
                       TBatchConsole& console) {
  try {
    // A password file that cannot serve is a usage error, before anything of the run exists.
    std::string filePassword;
    if (!options.PasswordFile.empty()) {
      std::string error;
      if (!ReadPasswordFile(platform::ExpandFileName(options.PasswordFile), filePassword, error)) {
        console.Err << "jornavo-cli: " << error << "\n";
        return 2;
      }
    }
    InitGlobals();
    ExtractMode = options.ExtractMode;
    DebugMode = options.DebugMode;
    UseHexItemCodes = options.UseHexItemCodes;
    ClearDestDir = options.ClearDestDir;
    // Said at once, before the run starts: without its data folder there is no session log.
    const std::string dataProblem = SetupDataFolder(
        options.DataDir.empty() ? std::string() : platform::ExpandFileName(options.DataDir));
    if (!dataProblem.empty()) {
      console.Err << "jornavo-cli: " << ForTerminal(dataProblem) << "\n";
      return 1;
    }
    UILanguage = options.Language != 0 ? options.Language
                                       : ReadIniInteger(SettingsFileName(), "UI", "Language", 1);

    TLogScope scope(appVersion);
    if (ExtractMode) {
      LogMsg(Translate("Extraktionsmodus"));
      LogMsg("");
    }
    ReadConvertSettings();
    if (!filePassword.empty()) {
      ArchivePassword = filePassword;
      LogMsg(Format(Translate("Archivpasswort aus der Datei \"%s\""),
                    LogPath(platform::ExpandFileName(options.PasswordFile))));
    }
    if (DebugMode) LogUnhandledItemcodes = true;

    bool skippedPart = false;
    const std::vector<std::string> files = CollectSources(
        options.Sources,
        options.OutputDir.empty() ? std::string() : platform::ExpandFileName(options.OutputDir),
        skippedPart);
    // With --dest the run makes its own timestamped folder, never one another run is using.
    bool destIsNew = false;
    std::string destPath;
    if (!options.OutputDir.empty()) {
      destPath = platform::ExpandFileName(options.OutputDir);
    } else if (!files.empty()) {
      const std::string base = platform::ExpandFileName(options.DestBase);
      destPath = CreateRunFolder(base, Now());
      destIsNew = !destPath.empty();
      if (!destIsNew) destPath = TimestampedFolder(base, Now());  // fails, and says so
    }

    int result;
    bool fatal;
    bool cancelled;
    bool logSaved = true;
    TProofResult proof;
    {
      TProgressPrinter progress(console);
      TAnalyzerMaster master;
      master.Params.DestPath = destPath;
      master.Params.SrcFiles = files;
      master.Params.ECRNumber = 0;
      master.Params.OpenDestDir = false;
      master.Params.CancelFlag = console.CancelFlag;
      master.DestPathIsNew = destIsNew;
      master.Params.Jobs = options.Jobs;
      master.Params.ReceiptWorkers = static_cast<uint32_t>(options.ReceiptWorkers);
      master.MessageProgress = [&](const std::string&, int value) {
        // The run's own list: a file named twice is converted once.
        progress.Show(master.Params.SrcFiles[static_cast<size_t>(value - 1)], value,
                      static_cast<int>(master.Params.SrcFiles.size()));
      };
      result = master.Execute();
      progress.Finish();
      fatal = master.FatalError();
      cancelled = master.Cancelled();
      const std::string outputDirectory = master.OutPutDirectory;
      // The CSV files that went into archives go before the log is shown, as in the wizard; the
      // driver keeps its hold on the output folder until gobdlog.txt is written.
      master.DeleteArchivedCsvFiles();
      // The export is proven as it now stands on disk, before the summary counts the errors.
      TProofRun run;
      run.Cancelled = master.Cancelled();
      run.BrokenOff = master.BrokenOff();
      run.WroteDataSet = master.AnythingAdded() && !ExtractMode && !run.BrokenOff;
      run.NotStarted = master.NotStarted();
      run.CancelFlag = console.CancelFlag;
      run.Checked = master.CheckedTables();
      run.ReceiptWorkers = master.ProofReceiptWorkers();
      proof = ProveExport(outputDirectory, master.Journals, appVersion, run);

      SessionLog->WriteStats();
      const auto log = platform::ReadWholeFile(SessionLog->LogFileName());
      if (log) console.Out << Cp1252ToUtf8(*log);

      if (!outputDirectory.empty()) {
        const std::string gobdlog = outputDirectory + "gobdlog.txt";
        logSaved = log && platform::WriteWholeFile(gobdlog, *log);
        if (logSaved) {
          console.Out << Format(ForTerminal(Translate("Ausgabeordner: %s")), outputDirectory)
                      << "\n";
        } else {
          console.Err << Format(ForTerminal(Translate("Protokoll nicht gespeichert: \"%s\"")),
                                gobdlog)
                      << "\n";
        }
        // The list is written once more over the saved log; its digest is the fingerprint.
        const std::string fingerprint = SealExport(outputDirectory, proof);
        if (!fingerprint.empty()) {
          console.Out << Format(ForTerminal(Translate(
                                    "Fingerabdruck des Exports (SHA-256 von SHA256SUMS): %s")),
                                fingerprint)
                      << "\n";
        }
      }
    }
    const int errors = SessionLog->ErrorCount();
    // A terminal or pipe that took no more output (a reader that went away) is a write error of
    // the run, seen only now: gobdlog.txt is saved by then.
    console.Out.flush();
    console.Err.flush();
    const bool consoleFailed = !console.Out.good() || !console.Err.good();
    // A part of the card that could not be searched may hold journals the run never saw.
    return (result != 0 || fatal || cancelled || errors > 0 || !logSaved || skippedPart ||
            consoleFailed || (proof.Done && !proof.Clean))
               ? 1
               : 0;
  } catch (const std::exception& e) {
    console.Err << "jornavo-cli: " << e.what() << "\n";
    return 1;
  }
}

int RunCommandLine(const std::vector<std::string>& args, const std::string& appVersion,
                   TBatchConsole& console) {
  TCliOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) {
    console.Err << "jornavo-cli: " << error << "\n";
    return 2;
  }
  switch (options.Command) {
    case TCliOptions::cmdHelp:
      console.Out << UsageText();
      return 0;
    case TCliOptions::cmdVersion:
      console.Out << "jornavo-cli " << appVersion << "\n";
      return 0;
    case TCliOptions::cmdVerify:
      return RunVerifyCommand(options, console);
    case TCliOptions::cmdExtract:
      return RunExtractCommand(options, console);
    case TCliOptions::cmdConvert:
      break;
  }
  return RunBatchConversion(options, appVersion, console);
}

}  // namespace jornavo
