// LogCapture -- a session log in a fresh temporary data folder, read back by tests.
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/UnitGlobals.h"
#include "log/UnitSessionLog.h"

namespace jornavo::test {

LogCapture::LogCapture() : FSavedDataFolder(DataFolder), FSavedLog(SessionLog) {
  FFolder = FTemp.Dir();
  DataFolder = FFolder;
  FLog = std::make_unique<TSessionLog>("");
  SessionLog = FLog.get();
}

namespace {

// Every journal converted while a log was captured has its account line: the records read, then
// where they went. The parts must add up, whatever the test itself looks at.
void CheckRecordAccounts(const std::string& text) {
  for (const std::string_view prefix :
       {std::string_view("Datens\xE4tze: "), std::string_view("Records: ")}) {
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
      std::string line = text.substr(at, text.find("\r\n", at) - at);
      const size_t tail = line.find(", ");  // the partial last record, given in bytes
      if (tail != std::string::npos) line.resize(tail);
      std::vector<long long> numbers;
      for (size_t i = 0; i < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) continue;
        size_t end = i;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
          ++end;
        numbers.push_back(std::stoll(line.substr(i, end - i)));
        i = end;
      }
      if (numbers.size() < 2) continue;
      long long parts = 0;
      for (size_t i = 1; i < numbers.size(); ++i)
        parts += numbers[i];
      EXPECT_EQ(parts, numbers[0]) << "the record account does not add up: " << line;
    }
  }
}

}  // namespace

LogCapture::~LogCapture() {
  CheckRecordAccounts(Text());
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
