// AnalyzerFixture -- a pinned clock, fresh globals, a temporary folder and the log for analyser
// tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analyzer/UnitFileAnalyzer.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "support/JournalBuilder.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "util/UnitDateTime.h"

namespace jornavo::test {

class AnalyzerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFixedNow(EncodeDate(2021, 3, 23) + 0.5);
    InitGlobals();  // StartDate = 20210323
    FRoot = std::make_unique<TempFolder>();
    Log = std::make_unique<LogCapture>();
  }

  void TearDown() override {
    Log.reset();
    platform::SetFileFaultHook({});
    SetFixedNow(std::nullopt);
    InitGlobals();
    // The folder goes with the fixture, after the members of the tests' own fixtures: an
    // analyser they keep still holds its journal open, and Windows keeps the name of an open
    // file until it is closed.
  }

  std::string Root() const { return FRoot->Dir(); }
  std::string Dest() const { return Root() + "out"; }
  // A path below the folder, "/" in `name` written as the system's separator.
  std::string Path(const std::string& name) const { return FRoot->Path(name); }

  // Writes the journal and returns its path.
  std::string Journal(const std::vector<std::string>& records,
                      const std::string& name = "EJFILE.SDA") const {
    const std::string path = Root() + "in/" + name;
    WriteJournal(path, records);
    return path;
  }
  std::string JournalOfBytes(const std::string& bytes) const {
    const std::string path = Root() + "in/EJFILE.SDA";
    std::filesystem::create_directories(Root() + "in");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  TSelectedParams Params() const {
    TSelectedParams p;
    p.DestPath = Dest();
    return p;
  }

  // The log's entries without their time stamps, in order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    const std::string text = Log->Text();
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(pos, end - pos);
      const size_t stamp = line.find("]   ");
      out.push_back(stamp == std::string::npos ? line : line.substr(stamp + 4));
      pos = end + 2;
    }
    return out;
  }
  bool HasEntry(const std::string& entry) const {
    for (const auto& e : Entries()) {
      if (e == entry) return true;
    }
    return false;
  }
  // The entries from the last one equal to `first` (or beginning with it) on; empty when there
  // is none.
  std::vector<std::string> EntriesFrom(const std::string& first, bool prefix = false) const {
    auto all = Entries();
    for (size_t i = all.size(); i-- > 0;) {
      if (prefix ? all[i].starts_with(first) : all[i] == first) {
        return {all.begin() + static_cast<long>(i), all.end()};
      }
    }
    return {};
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  std::unique_ptr<LogCapture> Log;

 private:
  std::unique_ptr<TempFolder> FRoot;
};

// A TR-4200 journal that passes the opening steps: its first receipt is the mode-9 version
// receipt that names the model.
inline JournalBuilder Tr4200Journal() {
  JournalBuilder j(mtTR4200);
  j.Receipt({.mode = 9, .ccno = 1}).Line("TR-4200 V1.0!");
  return j;
}

}  // namespace jornavo::test
