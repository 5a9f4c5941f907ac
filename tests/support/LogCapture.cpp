// LogCapture -- a session log in a fresh temporary data folder, read back by tests.
#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/UnitGlobals.h"
#include "log/UnitSessionLog.h"

namespace jornavo::test {

LogCapture::LogCapture() : FSavedDataFolder(DataFolder), FSavedLog(SessionLog) {
  std::random_device rd;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("jornavo-log-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(folder);
  FFolder = folder.string() + "/";
  DataFolder = FFolder;
  FLog = std::make_unique<TSessionLog>("");
  SessionLog = FLog.get();
}

LogCapture::~LogCapture() {
  FLog.reset();
  SessionLog = FSavedLog;
  DataFolder = FSavedDataFolder;
  std::error_code ec;
  std::filesystem::remove_all(FFolder, ec);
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
