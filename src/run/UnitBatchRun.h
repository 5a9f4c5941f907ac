// UnitBatchRun -- one conversion run from the command line, as the wizard does it, without a
// window.
#pragma once

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

#include "run/UnitCommandLine.h"

namespace jornavo {

struct TBatchConsole {
  std::ostream& Out;         // help, version, the session log at the end, the output folder
  std::ostream& Err;         // progress and errors
  bool ProgressBar = false;  // Err is a terminal: one redrawn bar instead of a line per file
  // Raised on SIGINT/SIGTERM: the run stops at the next receipt and still writes its log.
  const std::atomic<bool>* CancelFlag = nullptr;
};

// The whole program behind jornavo-cli: parses `args` (without the program name) and runs the
// command. Returns the exit status: 0 when every file was converted and no error was logged,
// 1 when a file failed, was missing or none was found (or the run could not start), 2 for a
// usage error.
int RunCommandLine(const std::vector<std::string>& args, const std::string& appVersion,
                   TBatchConsole& console);

// The convert command with parsed options: settings and session log as at the wizard's start,
// the search, the run, the summary and gobdlog.txt in the output folder.
int RunBatchConversion(const TCliOptions& options, const std::string& appVersion,
                       TBatchConsole& console);

// verify EXPORT_DIR: one line per finding, then the verdict; 0 clean, 1 findings, 2 when the
// password file cannot be read.
int RunVerifyCommand(const TCliOptions& options, TBatchConsole& console);
// extract EXPORT_DIR --to DIR: 0 when every table was written, 1 otherwise, 2 as verify.
int RunExtractCommand(const TCliOptions& options, TBatchConsole& console);

// The archive password from --password-file: the first line of a UTF-8 file (a byte-order
// mark aside), as its Windows-1252 bytes. False with a one-line message when the file cannot be
// read, is empty, or holds a letter Windows-1252 lacks.
bool ReadPasswordFile(const std::string& path, std::string& password, std::string& error);

// The run's output folder for `--dest base`: base + separator + "YYYYMMDD_hhnnss" of `now`.
std::string TimestampedFolder(const std::string& base, double now);

}  // namespace jornavo
