// DataFolderTest -- where the data folder lies, from the environment or the --data-dir override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "util/UnitDateTime.h"

namespace jornavo {
namespace {

using EnvVar = test::ScopedEnv;

// The variable that names the user's data root on each system.
#ifdef _WIN32
const char* const kDataRootVar = "APPDATA";
#else
const char* const kDataRootVar = "XDG_DATA_HOME";
#endif
const char* const kHomeVar = test::kHomeVariable;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { InitGlobals(); }
  void TearDown() override { DataFolder.clear(); }
  test::TempFolder tmp;
};

TEST_F(DataFolderTest, TheUsersDataRootWins) {
  EnvVar xdg(kDataRootVar, tmp.Path("xdg"));
  EnvVar home(kHomeVar, tmp.Path("home"));
  SetupDataFolder();
  EXPECT_EQ(DataFolder, tmp.Path("xdg/KORAX TR-GoBD") + tmp.Separator());
  EXPECT_TRUE(std::filesystem::is_directory(DataFolder)) << "created with its parents";
  EXPECT_EQ(SettingsFileName(), DataFolder + "jornavo.ini");
}

TEST_F(DataFolderTest, HomeWhenXdgIsUnsetOrRelative) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no default below the home folder: without %APPDATA% the known "
                  "roaming folder is asked, which a test cannot move";
#endif
  EnvVar home("HOME", tmp.Path("home"));
  for (std::optional<std::string> xdg :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/dir")}) {
    EnvVar var("XDG_DATA_HOME", xdg);
    SetupDataFolder();
    EXPECT_EQ(DataFolder, tmp.Path("home") + "/.local/share/KORAX TR-GoBD/")
        << "XDG_DATA_HOME=" << xdg.value_or("(unset)");
  }
}

TEST_F(DataFolderTest, CommonFolderWhenTheUserHasNone) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows user always has the known roaming folder, asked when %APPDATA% is "
                  "unset";
#endif
  EnvVar xdg("XDG_DATA_HOME", std::nullopt);
  EnvVar home("HOME", std::nullopt);
  // The test must not create a folder in the system; a folder that cannot be made is silent.
  int creates = 0;
  platform::SetFileFaultHook([&](platform::FileOp op, const std::string&) {
    creates += op == platform::FileOp::CreateDir;
    return op == platform::FileOp::CreateDir;
  });
  EXPECT_NO_THROW(SetupDataFolder());
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(DataFolder, platform::CommonProgramsFolder() + "/KORAX TR-GoBD/");
  EXPECT_EQ(creates, platform::DirectoryExists(DataFolder) ? 0 : 1);
}

// On Windows the "/" typed in the override becomes the system's separator, so that the names
// joined to the folder later (the logs) are spelled one way.
TEST_F(DataFolderTest, OverrideIsMadeAbsolute) {
  EnvVar xdg(kDataRootVar, tmp.Path("xdg"));
  SetupDataFolder(tmp.Dir() + "mine/../own");
  EXPECT_EQ(DataFolder, tmp.Path("own") + tmp.Separator());
  EXPECT_TRUE(std::filesystem::is_directory(tmp.Path("own")));
  EXPECT_FALSE(std::filesystem::exists(tmp.Path("xdg")));
}

TEST_F(DataFolderTest, InitGlobalsSetsTheStartValues) {
  SetFixedNow(EncodeDate(2021, 3, 23) + EncodeTime(23, 59, 59, 0));
  ExtractMode = true;
  UILanguage = 2;
  ArchivePassword = "other";
  InitGlobals();
  SetFixedNow(std::nullopt);
  EXPECT_EQ(StartDate, "20210323");
  EXPECT_EQ(AppTitle, "KORAX TR-GoBD");
  EXPECT_FALSE(ExtractMode);
  EXPECT_FALSE(ZBFEdition);
  EXPECT_EQ(UILanguage, 1);
  EXPECT_EQ(ArchivePassword, DefaultArchivePassword);
}

}  // namespace
}  // namespace jornavo
