// UnitSessionLog -- the one session log of the program: entries, counters, summary, old folders.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/UnitDateTime.h"

namespace jornavo {

class TSessionLog {
 public:
  // Sets up the log below DataFolder + "logs/" and writes the opening entries.
  explicit TSessionLog(const std::string& appVersion);
  // Writes "Dauer: %s" and "Programmende".
  ~TSessionLog();
  TSessionLog(const TSessionLog&) = delete;
  TSessionLog& operator=(const TSessionLog&) = delete;

  // Texts are Windows-1252, already translated and formatted by the caller.
  void WriteMsg(const std::string& MsgStr);
  void WriteWarning(const std::string& MsgStr);
  void WriteError(const std::string& MsgStr);
  // The summary of the warnings and errors since the start, or since BeginRun.
  void WriteStats();
  // A run begins: the counters start again and RunText holds what is written from now on, so a
  // run's export carries its own entries only, not those of earlier runs of the session.
  void BeginRun();
  // The bytes of the log file written since BeginRun (the whole file without it); nullopt when
  // the file cannot be read.
  std::optional<std::string> RunText() const;
  // Sees every warning and error as it is written (the check report keeps each journal's).
  using TNoticeObserver = std::function<void(bool isError, const std::string& text)>;
  void SetNoticeObserver(TNoticeObserver observer) { FNoticeObserver = std::move(observer); }
  void DeleteLogDirs(int DaysToKeep);

  std::string LogFileName() const { return FLogDirName + FLogFileName; }
  const std::string& RootDir() const { return FRoot; }
  int WarningCount() const { return FWarningCount; }
  int ErrorCount() const { return FErrorCount; }

 private:
  void WriteLine(const std::string& MsgStr);

  std::string FRoot;
  std::string FLogFileName;
  std::string FLogDirName;
  int FWarningCount = 0;
  int FErrorCount = 0;
  int FRowCount = 0;
  uint64_t FRunStart = 0;  // byte offset in the file where the current run's entries begin
  std::string FTimeStr;
  TDateTime FStart = 0;
  std::string FAppVersion;
  TNoticeObserver FNoticeObserver;
};

// The one global reference; null before the log exists and after it is gone.
extern TSessionLog* SessionLog;

// Write through SessionLog when it exists; no-ops otherwise. While a TLogCapture is alive on the
// calling thread, the entries go into its buffer instead.
void LogMsg(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);

// The entries one journal file logs while it is converted beside others, kept so that the run
// writes them in file order, as a serial run would (each entry gets the time it is written).
class TLogBuffer {
 public:
  enum class TKind { Msg, Warning, Error };
  TLogBuffer() = default;
  // `keep` false: a buffer that drops what it is given (work whose log nobody reads).
  explicit TLogBuffer(bool keep) : FKeep(keep) {}
  void Add(TKind kind, const std::string& text) {
    if (FKeep) FEntries.push_back({kind, text});
  }
  // Writes the entries through LogMsg, LogWarning and LogError, in order, and forgets them.
  void Replay();
  bool Empty() const { return FEntries.empty(); }

 private:
  struct TEntry {
    TKind Kind;
    std::string Text;
  };
  std::vector<TEntry> FEntries;
  bool FKeep = true;
};

// The buffer the calling thread's entries go into; null when they go to the log itself. A thread
// that works for another one captures into the same buffer, so their entries stay together.
TLogBuffer* CurrentLogCapture();

// Sends the calling thread's log entries into `buffer` for its lifetime.
class TLogCapture {
 public:
  explicit TLogCapture(TLogBuffer& buffer);
  ~TLogCapture();
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;

 private:
  TLogBuffer* FPrevious;
};

}  // namespace jornavo
