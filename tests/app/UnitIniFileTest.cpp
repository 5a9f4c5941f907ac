// UnitIniFileTest -- the settings file: defaults, letter case, kept content, retries and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/UnitGlobals.h"
#include "app/UnitIniFile.h"
#include "platform/PlatformFaults.h"
#include "support/TempFolder.h"
#include "util/QuarnTools.h"

namespace jornavo {
namespace {

// Tests reading and writing of the settings file in a temporary folder, including what happens
// when the file cannot be opened or written. The fixture hooks into two places: the wait hook
// notes the length of each pause between tries, and the file fault hook makes chosen operations
// fail. Tests then compare the error text, the number of tries and the number of waits. Both hooks
// are global and refer to the fixture, so they are removed after each test.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWaitHook([this](double seconds, bool) { waits.push_back(seconds); });
    file = tmp.Path("jornavo.ini");
  }
  void TearDown() override {
    // The hooks hold a pointer to this fixture and would use a destroyed object if they outlived
    // it.
    SetWaitHook(nullptr);
    platform::SetFileFaultHook(nullptr);
  }
  // Fails every `op` on the settings file, counting the tries.
  void FailAll(platform::FileOp failing) {
    platform::SetFileFaultHook([this, failing](platform::FileOp op, const std::string& path) {
      // Returning false lets the operation go ahead, so other files and other kinds of access work
      // as usual.
      if (op != failing || path != file) return false;
      ++tries;
      return true;
    });
  }
  std::string ErrorOf(const std::function<void()>& action) {
    try {
      // Only runtime_error is turned into text. Another exception leaves the helper and fails the
      // test, and a missing one gives "(no error)", which matches no expected message.
      action();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(no error)";
  }

  test::TempFolder tmp;
  std::string file;
  std::vector<double> waits;
  int tries = 0;
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsTheDefault) {
  EXPECT_EQ(ReadIniInteger(file, "LOGS", "DaysToKeep", 21), 21);
  EXPECT_FALSE(tmp.Exists("jornavo.ini")) << "reading creates nothing";
  tmp.WriteFile("jornavo.ini", "[UI]\r\nLanguage=2\r\n");
  EXPECT_EQ(ReadIniInteger(file, "LOGS", "DaysToKeep", 21), 21);
  EXPECT_EQ(ReadIniInteger(file, "UI", "SkinIndex", 0), 0);
  EXPECT_EQ(ReadIniString(file, "PARAMS", "Srcpath", "none"), "none");
  EXPECT_TRUE(waits.empty());
}

TEST_F(IniFileTest, NamesMatchWithoutLetterCaseAndNonNumbersReadAsDefault) {
  tmp.WriteFile("jornavo.ini",
                "; comment\r\n[logs]\r\ndaystokeep = 7 \r\n[Ui]\r\nLANGUAGE=abc\r\n"
                "SkinIndex=0x3\r\n[convert]\r\nLogUnhandledItemcodes=1.0\r\n[PARAMS]\r\n"
                "Srcpath=E:\\KORAX\\M\xFCller\r\n");
  EXPECT_EQ(ReadIniInteger(file, "LOGS", "DaysToKeep", 21), 7);
  // A value that is not wholly a number counts as missing: "abc", "0x3" and "1.0" give the
  // default, not a part read as 0 or 1. Blanks around a number do no harm, as " 7 " above shows.
  EXPECT_EQ(ReadIniInteger(file, "UI", "Language", 1), 1);
  EXPECT_EQ(ReadIniInteger(file, "UI", "SkinIndex", 0), 0);
  EXPECT_EQ(ReadIniInteger(file, "CONVERT", "LogUnhandledItemcodes", 0), 0);
  EXPECT_EQ(ReadIniString(file, "params", "SRCPATH", ""), "E:\\KORAX\\M\xFCller")
      << "Windows-1252 bytes pass unchanged";
}

TEST_F(IniFileTest, WritingKeepsEverythingElse) {
  tmp.WriteFile("jornavo.ini",
                "[UI]\r\n; picked by hand\r\nLanguage=2\r\nTheme=dark\r\n[Custom]\r\nx=\xE4\r\n");
  // Section and key are given in other letter case than in the file or in the reads below, so each
  // write has to find the existing entry without regard to case.
  WriteIniInteger(file, "ui", "SKININDEX", 3);
  WriteIniInteger(file, "UI", "language", 1);
  WriteIniString(file, "PARAMS", "Destpath", "/tmp/out \xF6");
  EXPECT_EQ(ReadIniInteger(file, "UI", "SkinIndex", 0), 3);
  EXPECT_EQ(ReadIniInteger(file, "UI", "Language", 2), 1);
  EXPECT_EQ(ReadIniString(file, "PARAMS", "Destpath", ""), "/tmp/out \xF6");
  EXPECT_EQ(ReadIniString(file, "UI", "Theme", ""), "dark");
  EXPECT_EQ(ReadIniString(file, "Custom", "x", ""), "\xE4");
  const std::string text = tmp.ReadFile("jornavo.ini");
  EXPECT_NE(text.find("; picked by hand"), std::string::npos) << text;
  EXPECT_EQ(text.find("[ui]"), std::string::npos) << "the existing section is reused";
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      // A line feed at position 0 has no character before it, so i is tested first.
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "CR LF lines";
    }
  }
}

TEST_F(IniFileTest, WritingCreatesTheFile) {
  WriteIniInteger(file, "UI", "Language", 2);
  EXPECT_EQ(ReadIniInteger(file, "UI", "Language", 1), 2);
  // No file with the ending .part may stay behind after a successful write.
  EXPECT_FALSE(tmp.Exists("jornavo.ini.part"));
  // A setting is the key, an equals sign and the value, as other INI readers expect.
  EXPECT_EQ(tmp.ReadFile("jornavo.ini"), "[UI]\r\nLanguage=2\r\n");
}

TEST_F(IniFileTest, OpenGivesUpAfterTenTries) {
  tmp.WriteFile("jornavo.ini", "[UI]\r\nLanguage=2\r\n");
  FailAll(platform::FileOp::Read);
  EXPECT_EQ(ErrorOf([&] { ReadIniInteger(file, "UI", "Language", 1); }),
            "Can't open ini-file \"" + file + "\"");
  EXPECT_EQ(tries, 10);
  // Waits lie between tries, so ten tries make nine waits; after the last failure the error comes
  // at once.
  ASSERT_EQ(waits.size(), 9u);
  for (double w : waits) {
    EXPECT_GE(w, 0.1);
    EXPECT_LT(w, 0.6);
  }
  // Starts the count again for the write. It reads the file first, so it fails with the open error
  // after ten tries and never gets as far as writing.
  tries = 0;
  EXPECT_EQ(ErrorOf([&] { WriteIniInteger(file, "UI", "Language", 1); }),
            "Can't open ini-file \"" + file + "\"");
  EXPECT_EQ(tries, 10);
  EXPECT_EQ(tmp.ReadFile("jornavo.ini"), "[UI]\r\nLanguage=2\r\n") << "nothing written";
}

TEST_F(IniFileTest, OpenSucceedsOnTheLastTry) {
  tmp.WriteFile("jornavo.ini", "[UI]\r\nLanguage=2\r\n");
  platform::SetFileFaultHook([this](platform::FileOp op, const std::string&) {
    // The count rises only on reads, as && skips it for other operations. Tries 1 to 9 fail and
    // the tenth gives 10 < 10, which is false, so it passes.
    return op == platform::FileOp::Read && ++tries < 10;
  });
  EXPECT_EQ(ReadIniInteger(file, "UI", "Language", 1), 2);
  EXPECT_EQ(tries, 10);
}

// Reading is not disturbed here and a missing file is no error, so the five tries and four waits
// all come from writing.
TEST_F(IniFileTest, WriteGivesUpAfterFiveTries) {
  FailAll(platform::FileOp::Write);
  EXPECT_EQ(ErrorOf([&] { WriteIniInteger(file, "UI", "SkinIndex", 4); }),
            "Can't write to ini-file \"" + file + "\"");
  EXPECT_EQ(tries, 5);
  EXPECT_EQ(waits.size(), 4u);
  EXPECT_FALSE(tmp.Exists("jornavo.ini"));
}

// Unlike the integer functions, the string functions neither throw nor retry: a failed read gives
// the default and a failed write is dropped.
TEST_F(IniFileTest, PlainStringAccessReportsNothing) {
  // A folder where the file should be: cannot be read or written, and no error escapes.
  std::filesystem::create_directory(file);
  EXPECT_EQ(ReadIniString(file, "PARAMS", "Srcpath", "dflt"), "dflt");
  EXPECT_NO_THROW(WriteIniString(file, "PARAMS", "Srcpath", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(waits.empty()) << "no retries for plain strings";
}

TEST_F(IniFileTest, ArchivePasswordSettingWithItsDefault) {
  // SettingsFileName is built from DataFolder, so this leads the password setting to the temporary
  // folder.
  DataFolder = tmp.Dir();
  LoadArchivePassword();
  EXPECT_EQ(ArchivePassword, "Rk7$wQm2#Lz9pVx4Nh!");
  EXPECT_EQ(ArchivePassword.size(), 19u);
  WriteIniString(SettingsFileName(), "CONVERT", "ArchivePassword", "");
  LoadArchivePassword();
  EXPECT_EQ(ArchivePassword, DefaultArchivePassword) << "an empty setting never means no password";
  // The value contains a semicolon and an equals sign, and neither may cut it short when it is
  // read back.
  WriteIniString(SettingsFileName(), "convert", "archivepassword", "S3cret;=x");
  LoadArchivePassword();
  EXPECT_EQ(ArchivePassword, "S3cret;=x");
  // Both globals outlive the test and are put back for the ones that follow.
  ArchivePassword = DefaultArchivePassword;
  DataFolder.clear();
}

}  // namespace
}  // namespace jornavo
