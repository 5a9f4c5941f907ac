// UnitSessionLogTest -- the log's file and line form, counters, summary and old-folder removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/UnitGlobals.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "support/TempFolder.h"
#include "util/QuarnTools.h"

namespace jornavo {
namespace {

namespace fs = std::filesystem;

// Runs the session log on a temporary folder with a fixed clock, then reads the written file back
// and compares it line by line. SetUp points the program's data folder, clock and date formats at
// known values before a test constructs a log. The constructor writes the opening entries and the
// destructor the closing ones, so tests that check the end of the file put the log in a block of
// its own. The clock, hooks, data folder and language are shared by the whole process, which is
// why TearDown puts them back.
const TDateTime kStart = EncodeDate(2021, 3, 23) + EncodeTime(14, 25, 1, 123);
// The milliseconds of kStart do not show in the stamp, only in the file name (142501123.log). The
// three blanks belong to the stamp, so a text with leading blanks follows them.
const char* const kStamp = "[23.03.2021 14:25:01]   ";

class SessionLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGlobals();
    DataFolder = tmp.Dir();
    SetFixedNow(kStart);
    platform::SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
    SetWaitHook([](double, bool) {});
  }
  void TearDown() override {
    SetFixedNow(std::nullopt);
    platform::SetFileFaultHook(nullptr);
    SetWaitHook(nullptr);
    DataFolder.clear();
    // Undoes EnglishFixedTexts, which sets 2; the German wordings expected elsewhere belong to 1.
    UILanguage = 1;
  }

  // Relative to the temporary folder and derived from kStart: day folder 20210323, then
  // 14:25:01.123 without separators. It holds only for a log constructed while the clock stands at
  // kStart.
  std::string LogFile() const { return "logs/20210323/142501123.log"; }
  std::vector<std::string> Lines() const {
    const std::string text = tmp.ReadFile(LogFile());
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) {
        // A last line without its CR LF gets a marker, so comparisons fail on it instead of
        // passing unnoticed. "a\r\n\r\nb" gives "a", "" and "b<no CR LF>", while a closing CR LF
        // adds no extra empty line.
        lines.push_back(text.substr(pos) + "<no CR LF>");
        break;
      }
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }
  // The lines after the opening entries ("Programmstart", title, version, empty line).
  std::vector<std::string> LinesAfterOpening() const {
    auto lines = Lines();
    // ADD_FAILURE records the failure but does not stop the test, so the return is needed: erasing
    // four of fewer lines would run past the end.
    if (lines.size() < 4) {
      ADD_FAILURE() << "the opening entries are missing";
      return lines;
    }
    // Four holds only for a log with a version. A blank version leaves just two opening lines, and
    // this would then drop two real entries.
    lines.erase(lines.begin(), lines.begin() + 4);
    return lines;
  }
  void MakeDirs(std::initializer_list<const char*> names) const {
    for (const char* name : names)
      fs::create_directories(tmp.Path(std::string("logs/") + name));
  }

  // GoogleTest builds a new fixture object for each test, so each one starts with an empty folder.
  test::TempFolder tmp;
};

TEST_F(SessionLogTest, OpeningAndClosingEntries) {
  {
    TSessionLog log("1.0.0 (23.03.2021 09:00:00)");
    EXPECT_EQ(log.RootDir(), tmp.Path("logs") + test::TempFolder::Separator());
    EXPECT_EQ(log.LogFileName(), tmp.Path(LogFile()));
    // The closing entries take the time at destruction. The duration shows only the part below a
    // whole day: 25 hours become 01:00:00. The file stays in the folder of the day the log was
    // started.
    SetFixedNow(kStart + 1 + EncodeTime(1, 0, 0, 0));  // 25 hours later
  }
  const std::vector<std::string> expected = {
      std::string(kStamp) + "Programmstart",
      std::string(kStamp) + "KORAX TR-GoBD",
      std::string(kStamp) + "Programmversion 1.0.0 (23.03.2021 09:00:00)",
      "",
      "[24.03.2021 15:25:01]   Dauer: 01:00:00",
      "[24.03.2021 15:25:01]   Programmende",
  };
  EXPECT_EQ(Lines(), expected);
}

// A version of blanks only counts as blank: both its line and the empty line after it are left
// out. The whole file is therefore compared, not the part after four opening lines.
TEST_F(SessionLogTest, NoVersionLinesForABlankVersion) {
  { TSessionLog log("  "); }
  const std::vector<std::string> expected = {
      std::string(kStamp) + "Programmstart", std::string(kStamp) + "KORAX TR-GoBD",
      std::string(kStamp) + "Dauer: 00:00:00", std::string(kStamp) + "Programmende"};
  EXPECT_EQ(Lines(), expected);
}

TEST_F(SessionLogTest, EntriesKeepTheirTextAndBlankOnesAreEmptyLines) {
  TSessionLog log("1.0");
  // Blanks around a text are kept, and a text of blanks alone becomes a line without a stamp. The
  // bytes of this literal and the single byte E4 below both arrive unchanged, so the log does not
  // convert encodings.
  log.WriteMsg("  eingerückt  ");
  log.WriteMsg("   ");
  log.WriteWarning("");
  log.WriteError("Datei \xE4");
  const std::vector<std::string> expected = {std::string(kStamp) + "  eingerückt  ", "", "",
                                             std::string(kStamp) + "Datei \xE4"};
  EXPECT_EQ(LinesAfterOpening(), expected);
  EXPECT_EQ(log.WarningCount(), 1) << "an empty warning still counts";
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(SessionLogTest, SummaryWording) {
  const struct {
    int warnings, errors;
    std::vector<std::string> lines;
  } cases[] = {
      {0, 0, {"Es sind keine Hinweise vorhanden."}},
      {1, 0, {"Es ist ein Hinweis vorhanden."}},
      {3, 0, {"Es sind 3 Hinweise vorhanden."}},
      {0, 1, {"Es gibt Hinweise."}},
      {0, 2, {"Es gibt 2 Hinweise."}},
      {1, 3, {"Es ist ein Hinweis vorhanden.", "Es gibt 3 Hinweise."}},
      {2, 1, {"Es sind 2 Hinweise vorhanden.", "Es gibt Hinweise."}},
  };
  for (const auto& c : cases) {
    // The fixed clock gives each case the same start time, so the previous case's file must go
    // before its entries can be mistaken for this one's.
    fs::remove_all(tmp.Path("logs"));
    TSessionLog log("1.0");
    for (int i = 0; i < c.warnings; ++i)
      log.WriteWarning("w");
    for (int i = 0; i < c.errors; ++i)
      log.WriteError("e");
    log.WriteStats();
    // The summary is an empty line, the heading, the sentence on warnings, the one on errors and
    // two empty lines. A count of 0 has no sentence unless both are 0, and one error is told
    // without a number.
    std::vector<std::string> expected = {"", std::string(kStamp) + "ZUSAMMENFASSUNG"};
    for (const auto& line : c.lines)
      expected.push_back(kStamp + line);
    expected.insert(expected.end(), {"", ""});
    auto lines = LinesAfterOpening();
    ASSERT_GE(lines.size(), static_cast<size_t>(c.warnings + c.errors));
    // The entries written by the loops come first. For 1 warning and 3 errors four lines go, and
    // the summary remains.
    lines.erase(lines.begin(), lines.begin() + c.warnings + c.errors);
    EXPECT_EQ(lines, expected) << c.warnings << " warnings, " << c.errors << " errors";
  }
}

TEST_F(SessionLogTest, CountersCoverEveryRunSinceStart) {
  TSessionLog log("1.0");
  log.WriteWarning("w1");
  log.WriteStats();
  log.WriteWarning("w2");
  log.WriteError("e1");
  // WriteStats does not reset the counters: w1 was already reported by the first summary and still
  // counts in the second, which therefore says 2.
  log.WriteStats();
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 4u);
  // The summary ends with two empty lines, and the log is still open, so no closing entries
  // follow. The sentences thus stand fourth and third from the end.
  EXPECT_EQ(lines[lines.size() - 4], std::string(kStamp) + "Es sind 2 Hinweise vorhanden.");
  EXPECT_EQ(lines[lines.size() - 3], std::string(kStamp) + "Es gibt Hinweise.");
}

// A run begun in a session counts its own warnings and errors, and its text starts with it.
TEST_F(SessionLogTest, ARunCountsAndHoldsItsOwnEntries) {
  TSessionLog log("1.0");
  log.WriteMsg("first run");
  log.WriteError("e1");
  log.WriteStats();
  log.BeginRun();
  log.WriteMsg("second run");
  log.WriteWarning("w1");
  log.WriteStats();
  const auto text = log.RunText();
  ASSERT_TRUE(text.has_value());
  // rfind with start position 0 can match only at the very beginning, so this checks what the text
  // starts with.
  EXPECT_EQ(text->rfind(std::string(kStamp) + "second run\r\n", 0), 0u) << *text;
  EXPECT_EQ(text->find("first run"), std::string::npos);
  EXPECT_EQ(text->find("e1"), std::string::npos);
  EXPECT_NE(text->find("Es ist ein Hinweis vorhanden."), std::string::npos) << *text;
  EXPECT_EQ(text->find("Es gibt Hinweise."), std::string::npos) << *text;
}

// Logs started in the same millisecond (runs side by side) each get a file of their own.
TEST_F(SessionLogTest, LogsStartedInTheSameMillisecondKeepApart) {
  TSessionLog first("1.0");
  TSessionLog second("1.0");
  TSessionLog third("1.0");
  first.WriteMsg("one");
  second.WriteMsg("two");
  third.WriteMsg("three");
  EXPECT_EQ(first.LogFileName(), tmp.Path(LogFile()));
  EXPECT_EQ(second.LogFileName(), tmp.Path("logs/20210323/142501123_2.log"));
  EXPECT_EQ(third.LogFileName(), tmp.Path("logs/20210323/142501123_3.log"));
  for (const TSessionLog* log : {&first, &second, &third}) {
    // ReadFile takes a path inside the temporary folder, so the folder's part of the full name is
    // cut off.
    const std::string text = tmp.ReadFile(log->LogFileName().substr(tmp.Dir().size()));
    size_t starts = 0;
    for (size_t at = text.find("Programmstart"); at != std::string::npos;
         at = text.find("Programmstart", at + 1)) {
      ++starts;
    }
    EXPECT_EQ(starts, 1u) << text;
  }
}

TEST_F(SessionLogTest, EnglishFixedTexts) {
  UILanguage = 2;
  { TSessionLog log("1.0"); }
  const auto lines = Lines();
  // Four opening lines, the duration and the end entry.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], std::string(kStamp) + "Program start");
  EXPECT_EQ(lines[1], std::string(kStamp) + "KORAX TR-GoBD") << "the title is not translated";
  EXPECT_EQ(lines[2], std::string(kStamp) + "Program version 1.0");
  EXPECT_EQ(lines[5], std::string(kStamp) + "Program end");
}

TEST_F(SessionLogTest, DeletesOnlyEightDigitDayFoldersBeforeTheCutoff) {
  // With 21 days kept, the cutoff for 23 March is 2 March. That day itself stays, 1 March and 28
  // February go, and a later day such as 20210324 stays. The other names have the wrong length or
  // hold something other than digits.
  MakeDirs({"20210301/sub", "20210228", "20210302", "20210323", "20210324", "2021030", "2021-03-01",
            "backup", "202103011", "2021030a"});
  tmp.WriteFile("logs/20210301/sub/old.log", "x");
  // A write-protected file inside a day folder must not keep the folder from being deleted.
  fs::permissions(tmp.Path("logs/20210301/sub/old.log"), fs::perms::owner_read);
  tmp.WriteFile("logs/20200101", "a file named like a day");
  MakeDirs({".hidden/20200101"});
  {
    TSessionLog log("1.0");  // default: 21 days
    EXPECT_EQ(
        LinesAfterOpening(),
        std::vector<std::string>{std::string(kStamp) + "2 Protokollverzeichnisse gel\xF6scht"});
  }
  EXPECT_FALSE(tmp.Exists("logs/20210301"));
  EXPECT_FALSE(tmp.Exists("logs/20210228"));
  for (const char* kept : {"20210302", "20210323", "20210324", "2021030", "2021-03-01", "backup",
                           "202103011", "2021030a", "20200101", ".hidden/20200101"}) {
    EXPECT_TRUE(tmp.Exists(std::string("logs/") + kept)) << kept;
  }
}

TEST_F(SessionLogTest, DaysToKeepComesFromTheSettings) {
  // With 0 the cutoff is 23 March, so the folder of the 22nd goes; with 1 the cutoff is the 22nd
  // itself, which stays.
  const struct {
    const char* value;
    bool keeps0322;
    const char* note;
  } cases[] = {
      {"0", false, "1 Protokollverzeichnis gel\xF6scht"},
      {"1", true, nullptr},
      {"-5", false, "1 Protokollverzeichnis gel\xF6scht"},  // below 0 counts as 0
      {"x", true, nullptr},                                 // not a number: 21
  };
  for (const auto& c : cases) {
    fs::remove_all(tmp.Path("logs"));
    MakeDirs({"20210322"});
    WriteIniString(SettingsFileName(), "LOGS", "DaysToKeep", c.value);
    { TSessionLog log("1.0"); }
    EXPECT_EQ(tmp.Exists("logs/20210322"), c.keeps0322) << "DaysToKeep=" << c.value;
    ASSERT_TRUE(tmp.Exists(LogFile())) << "today's log survives, DaysToKeep=" << c.value;
    const auto lines = LinesAfterOpening();
    // The closing entries make two lines; a deletion adds its message in front of them.
    ASSERT_EQ(lines.size(), c.note ? 3u : 2u) << "DaysToKeep=" << c.value;
    if (c.note) {
      EXPECT_EQ(lines[0], std::string(kStamp) + c.note) << "after the version lines";
    }
  }
}

TEST_F(SessionLogTest, UnreadableSettingsRaiseFromTheConstructor) {
  WriteIniString(SettingsFileName(), "LOGS", "DaysToKeep", "3");
  // Set only after the settings are written, so the file exists and just its reading fails.
  platform::SetFileFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Read && path.ends_with("jornavo.ini");
  });
  try {
    TSessionLog log("1.0");
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Can't open ini-file \"" + SettingsFileName() + "\"");
  }
}

TEST_F(SessionLogTest, AFailedAppendRaisesAndTheLogStaysUsable) {
  TSessionLog log("1.0");
  int tries = 0;
  platform::SetFileFaultHook([&](platform::FileOp op, const std::string&) {
    // The comparison is true each time; it is there to count the write attempts while failing them
    // all. Other operations pass uncounted.
    return op == platform::FileOp::Write && ++tries > 0;
  });
  try {
    log.WriteError("lost");
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Can't AppendStringToFile \"" + log.LogFileName() + "\"");
  }
  EXPECT_EQ(tries, 5);
  platform::SetFileFaultHook(nullptr);
  log.WriteMsg("later");
  // The text of the failed append does not turn up later, and the log is still open, so no closing
  // entries follow.
  EXPECT_EQ(LinesAfterOpening(), std::vector<std::string>{std::string(kStamp) + "later"});
}

TEST_F(SessionLogTest, GlobalShortFormsWriteOnlyWhileTheLogExists) {
  SessionLog = nullptr;
  LogMsg("nowhere");
  LogWarning("nowhere");
  LogError("nowhere");
  EXPECT_FALSE(tmp.Exists("logs"));
  {
    TSessionLog log("");
    SessionLog = &log;
    LogWarning("w");
    LogError("e");
    EXPECT_EQ(log.WarningCount(), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
  }
  EXPECT_EQ(SessionLog, nullptr) << "the global reference ends with the log";
  LogMsg("after");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  // With a blank version only two lines come before the first entry. The total of six also shows
  // that "after" was written nowhere.
  EXPECT_EQ(lines[2], std::string(kStamp) + "w");
  EXPECT_EQ(lines[5], std::string(kStamp) + "Programmende");
}

}  // namespace
}  // namespace jornavo
