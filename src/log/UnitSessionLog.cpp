// UnitSessionLog -- one log file per program start below DataFolder/logs/YYYYMMDD/.
#include "log/UnitSessionLog.h"

#include <algorithm>
#include <cmath>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

// Writes the program's log file, counts warnings and errors, and lets a thread divert its entries
// into a buffer. LogMsg, LogWarning and LogError go to the calling thread's capture buffer if
// there is one, else to SessionLog, else nowhere. Replay later sends buffered entries through the
// same three functions, and only on reaching the log do they touch its counters and observer. The
// constructor does not set SessionLog; whoever creates the log has to, while the destructor clears
// it.
TSessionLog* SessionLog = nullptr;

namespace {
constexpr int kAppendAttempts = 5;
constexpr int kDefaultDaysToKeep = 21;
}  // namespace

TSessionLog::TSessionLog(const std::string& appVersion) {
  // One clock reading serves both folder and file name, so a start around midnight cannot mix two
  // days.
  FStart = Now();
  FTimeStr = FormatDateTime("hhnnsszzz", FStart);
  FRoot = WithTrailingBackslash(DataFolder) + "logs" + platform::PathDelim;
  FAppVersion = appVersion;
  FLogDirName = FRoot + FormatDateTime("yyyymmdd", FStart) + platform::PathDelim;
  ForceFolders(FLogDirName);
  // Created new, never one another run has: runs started in the same millisecond (several
  // jornavo-cli at once) count on from "_2".
  FLogFileName = FTimeStr + ".log";
  // Three runs started at the same millisecond get FTimeStr.log, FTimeStr_2.log and
  // FTimeStr_3.log. The file name must be settled before the first WriteMsg below.
  for (int n = 2; !platform::CreateNewFile(FLogDirName + FLogFileName) && n < 10000; ++n) {
    if (!platform::EntryExists(FLogDirName + FLogFileName)) break;  // cannot be made at all
    FLogFileName = FTimeStr + "_" + std::to_string(n) + ".log";
  }
  FWarningCount = 0;
  FErrorCount = 0;
  FRowCount = 0;

  WriteMsg(Translate("Programmstart"));
  WriteMsg(AppTitle);
  if (!Trim(appVersion).empty()) {
    WriteMsg(Translate("Programmversion") + " " + appVersion);
    WriteMsg("");
  }
  // Comes last because DeleteLogDirs reports what it removed in the new log.
  DeleteLogDirs(ReadIniInteger(SettingsFileName(), "LOGS", "DaysToKeep", kDefaultDaysToKeep));
}

TSessionLog::~TSessionLog() {
  // A log that cannot be written any more must not take the program down on its way out.
  try {
    const double elapsed = Now() - FStart;
    // Keeps the fraction of a day: an elapsed 0.25 prints as 06:00:00, and so does 1.25.
    const std::string span = FormatDateTime("hh:nn:ss", elapsed - std::floor(elapsed));
    WriteMsg(Format(Translate("Dauer: %s"), span));
    WriteMsg(Translate("Programmende"));
  } catch (const std::exception&) {
  }
  // A different log registered in the meantime stays in place.
  if (SessionLog == this) SessionLog = nullptr;
}

void TSessionLog::WriteLine(const std::string& MsgStr) {
  ++FRowCount;
  std::string line;
  // A blank message becomes an empty line without a time stamp, which is how callers make spacing.
  if (!Trim(MsgStr).empty()) {
    const TDateTime now = Now();
    line = "[" + ShortDateString(now) + " " + LongTimeString(now) + "]   " + MsgStr;
  }
  AppendStringToFile(LogFileName(), line, true, kAppendAttempts);
}

void TSessionLog::WriteMsg(const std::string& MsgStr) {
  WriteLine(MsgStr);
}

void TSessionLog::WriteWarning(const std::string& MsgStr) {
  ++FWarningCount;
  WriteLine(MsgStr);
  // An unset observer must be skipped, as calling an empty std::function throws. It gets the bare
  // message, without the time stamp.
  if (FNoticeObserver) FNoticeObserver(false, MsgStr);
}

void TSessionLog::WriteError(const std::string& MsgStr) {
  ++FErrorCount;
  WriteLine(MsgStr);
  if (FNoticeObserver) FNoticeObserver(true, MsgStr);
}

void TSessionLog::WriteStats() {
  WriteMsg("");
  WriteMsg(Translate("ZUSAMMENFASSUNG"));
  // The summary goes through WriteMsg, so it does not change the counters it reports. With 3
  // warnings and 0 errors it prints just the plural warning line.
  if (FWarningCount == 0 && FErrorCount == 0) {
    WriteMsg(Translate("Es sind keine Hinweise vorhanden."));
  } else {
    if (FWarningCount == 1) {
      WriteMsg(Translate("Es ist ein Hinweis vorhanden."));
    } else if (FWarningCount > 1) {
      WriteMsg(Format(Translate("Es sind %d Hinweise vorhanden."), FWarningCount));
    }
    if (FErrorCount == 1) {
      WriteMsg(Translate("Es gibt Hinweise."));
    } else if (FErrorCount > 1) {
      WriteMsg(Format(Translate("Es gibt %d Hinweise."), FErrorCount));
    }
  }
  WriteMsg("");
  WriteMsg("");
}

void TSessionLog::BeginRun() {
  FWarningCount = 0;
  FErrorCount = 0;
  // If the size cannot be read, the offset is 0 and RunText returns the whole file.
  FRunStart = platform::FileSize(LogFileName()).value_or(0);
}

std::optional<std::string> TSessionLog::RunText() const {
  auto text = platform::ReadWholeFile(LogFileName());
  // With an offset of 1200 in a file of 1500 bytes, the last 300 remain. A file now shorter than
  // the offset gives an empty text, not nullopt.
  if (text) text->erase(0, std::min<size_t>(FRunStart, text->size()));
  return text;
}

void TSessionLog::DeleteLogDirs(int DaysToKeep) {
  const auto entries = platform::ListDir(FRoot);
  if (!entries) return;
  std::vector<std::string> dayDirs;
  for (const auto& entry : *entries) {
    // Only visible folders with eight-digit names are candidates, so anything else kept below the
    // log root survives.
    if (entry.hidden || !entry.isDir || entry.name.size() != 8 || !IsDigitsOnly(entry.name)) {
      continue;
    }
    dayDirs.push_back(FRoot + entry.name);
  }
  if (dayDirs.empty()) return;
  // Below 0 the cutoff would lie after today and take the folder of the file just begun.
  const int keep = DaysToKeep < 0 ? 0 : DaysToKeep;
  int year = 0, month = 0, day = 0;
  DecodeDate(std::floor(Now()) - keep, year, month, day);
  // Padding month and day to two digits makes text order equal date order, and both sides begin
  // with FRoot. With 21 days to keep, the folder from 21 days ago stays and the one from 22 days
  // ago goes.
  const std::string cutoff = FRoot + Format("%d%.2d%.2d", year, month, day);
  int deleted = 0;
  for (const auto& dir : dayDirs) {
    if (dir < cutoff) {
      DeleteFolderTree(dir, true);
      ++deleted;
    }
  }
  if (deleted == 1) {
    WriteMsg(Translate("1 Protokollverzeichnis gelöscht"));
  } else if (deleted > 1) {
    WriteMsg(Format(Translate("%d Protokollverzeichnisse gelöscht"), deleted));
  }
}

namespace {
// Each thread has its own pointer, null at first, so a capture on one thread leaves the entries of
// others alone.
thread_local TLogBuffer* Capture = nullptr;
}  // namespace

void LogMsg(const std::string& text) {
  // A capture takes precedence even if its buffer drops what it gets; the entry then does not
  // reach SessionLog.
  if (Capture) {
    Capture->Add(TLogBuffer::TKind::Msg, text);
  } else if (SessionLog) {
    SessionLog->WriteMsg(text);
  }
}

void LogWarning(const std::string& text) {
  if (Capture) {
    Capture->Add(TLogBuffer::TKind::Warning, text);
  } else if (SessionLog) {
    SessionLog->WriteWarning(text);
  }
}

void LogError(const std::string& text) {
  if (Capture) {
    Capture->Add(TLogBuffer::TKind::Error, text);
  } else if (SessionLog) {
    SessionLog->WriteError(text);
  }
}

void TLogBuffer::Replay() {
  std::vector<TEntry> entries;
  // Emptying the buffer first keeps the loop valid if this same buffer is being captured into: the
  // entries then land in the fresh FEntries, not in the list being walked.
  entries.swap(FEntries);
  for (const TEntry& e : entries) {
    switch (e.Kind) {
      case TKind::Msg:
        LogMsg(e.Text);
        break;
      case TKind::Warning:
        LogWarning(e.Text);
        break;
      case TKind::Error:
        LogError(e.Text);
        break;
    }
  }
}

TLogBuffer* CurrentLogCapture() {
  return Capture;
}

// Keeps a pointer to the buffer, which must outlive this object. Captures may nest, provided they
// end in reverse order on the thread that made them, since each one restores its predecessor.
TLogCapture::TLogCapture(TLogBuffer& buffer) : FPrevious(Capture) {
  Capture = &buffer;
}

TLogCapture::~TLogCapture() {
  Capture = FPrevious;
}

}  // namespace jornavo
