// RunFixture -- scratch folders, a pinned clock and a live session log for run and CLI tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/UnitGlobals.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "run/UnitBatchRun.h"
#include "support/TempFolder.h"
#include "util/UnitDateTime.h"

namespace jornavo::test {

// A fresh folder below the system's temp folder, removed again with everything in it.
using ScratchDir = TempFolder;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Splits at CR LF; a text that does not end with CR LF keeps its last part.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// True when every text of `needles` occurs in `haystack`, each after the one before.
inline ::testing::AssertionResult InOrder(const std::string& haystack,
                                          const std::vector<std::string>& needles) {
  size_t pos = 0;
  for (const std::string& needle : needles) {
    const size_t found = haystack.find(needle, pos);
    if (found == std::string::npos) {
      return ::testing::AssertionFailure()
             << "\"" << needle << "\" missing (or out of order) after offset " << pos << " in:\n"
             << haystack;
    }
    pos = found + needle.size();
  }
  return ::testing::AssertionSuccess();
}

// 23 March 2021, 14:25:01: output names use the start date 20210323.
inline TDateTime PinnedNow() {
  return EncodeDate(2021, 3, 23) + EncodeTime(14, 25, 1, 0);
}

// The program-wide state of a fresh program start, with its data folder, program folder and
// session log inside a scratch folder. Everything is put back at the end.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFixedNow(PinnedNow());
    InitGlobals();
    SetupDataFolder(Dir.Path("data"));
    std::filesystem::create_directories(Dir.Path("program"));
    platform::SetProgramFolder(Dir.Path("program"));
  }
  void TearDown() override {
    CloseLog();
    platform::SetFileFaultHook(nullptr);
    platform::SetProgramFolder(std::string());
    SetFixedNow(std::nullopt);
    InitGlobals();
  }

  void OpenLog() {
    FLog = std::make_unique<TSessionLog>("test");
    SessionLog = FLog.get();
  }
  void CloseLog() {
    FLog.reset();
    SessionLog = nullptr;
  }
  std::string LogText() const {
    return SessionLog ? ReadFile(SessionLog->LogFileName()) : std::string();
  }

  ScratchDir Dir;

 private:
  std::unique_ptr<TSessionLog> FLog;
};

// A RunTest that runs jornavo-cli's command line in this process, its data folder the scratch
// one; the clock stays pinned.
class CliRunTest : public RunTest {
 protected:
  // The exit status; what the run printed is in Out and Err.
  int Cli(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--data-dir", Dir.Path("data")});
    std::ostringstream out;
    std::ostringstream err;
    TBatchConsole console{out, err, false};
    const int status = RunCommandLine(args, "9.9.9", console);
    Out = out.str();
    Err = err.str();
    return status;
  }

  std::string Out;
  std::string Err;
};

}  // namespace jornavo::test
