// LogCapture -- a session log in a fresh temporary data folder, read back by tests.
#pragma once

#include <memory>
#include <string>

#include "support/TempFolder.h"

namespace jornavo {
class TSessionLog;
}

namespace jornavo::test {

// While it lives, SessionLog points at a log of its own in a new temporary folder (DataFolder
// points there too); both are restored afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The log file as written so far (Windows-1252, CR LF).
  std::string Text() const;
  int WarningCount() const;
  int ErrorCount() const;
  const std::string& Folder() const { return FFolder; }

 private:
  TempFolder FTemp;
  std::string FFolder;
  std::string FSavedDataFolder;
  TSessionLog* FSavedLog = nullptr;
  std::unique_ptr<TSessionLog> FLog;
};

}  // namespace jornavo::test
