// LogCapture -- a session log in a fresh temporary data folder, read back by tests.
#include "support/LogCapture.h"

#include <fstream>
#include <sstream>

#include "app/UnitGlobals.h"
#include "log/UnitSessionLog.h"

namespace jornavo::test {

LogCapture::LogCapture() : FSavedDataFolder(DataFolder), FSavedLog(SessionLog) {
  FFolder = FTemp.Dir();
  DataFolder = FFolder;
  FLog = std::make_unique<TSessionLog>("");
  SessionLog = FLog.get();
}

LogCapture::~LogCapture() {
  FLog.reset();
  SessionLog = FSavedLog;
  DataFolder = FSavedDataFolder;
}

std::string LogCapture::Text() const {
  std::ifstream in(FLog->LogFileName(), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int LogCapture::WarningCount() const {
  return FLog->WarningCount();
}
int LogCapture::ErrorCount() const {
  return FLog->ErrorCount();
}

}  // namespace jornavo::test
