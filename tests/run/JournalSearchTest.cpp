// JournalSearchTest -- which journal files the search finds below a folder, and in which order.
#include "run/UnitJournalSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformFaults.h"
#include "run/RunFixture.h"

namespace jornavo::test {
namespace {

void Touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << "x";
}

TEST(JournalSearch, FindsJournalsInAnyCaseAndSkipsOnlineHiddenAndOtherNames) {
  ScratchDir dir;
  const std::string root = dir.Path("KORAX");
  for (const char* found : {"EJ/EJFILE.SDA", "EJ/2021/ejfile.sda", "EcrXxx/EjFile.Sda"}) {
    Touch(root + "/" + found);
  }
  for (const char* skipped :
       {"EJ/ONLINE/EJFILE.SDA", "EJ/online/deep/EJFILE.SDA", "EJ/.hidden/EJFILE.SDA",
        "EJ/.EJFILE.SDA", "EJ/EJFILE.BAK", "EJ/EJFILE.SDA.old", "EJ/XEJFILE.SDA"}) {
    Touch(root + "/" + skipped);
  }
  // A folder that happens to carry the journal's name is searched, not listed.
  std::filesystem::create_directories(root + "/EJFILE.SDA/inner");
  Touch(root + "/EJFILE.SDA/inner/EJFILE.SDA");

  const std::vector<std::string> expected = {
      root + "/EcrXxx/EjFile.Sda",
      root + "/EJ/2021/ejfile.sda",
      root + "/EJ/EJFILE.SDA",
      root + "/EJFILE.SDA/inner/EJFILE.SDA",
  };
  EXPECT_EQ(CollectJournalFiles(root), expected);
  // A trailing separator gives the same paths, not doubled separators.
  EXPECT_EQ(CollectJournalFiles(root + "/"), expected);
}

TEST(JournalSearch, SortsByPathIgnoringLetterCase) {
  ScratchDir dir;
  for (const char* folder : {"c", "A", "b", "B2"})
    Touch(dir.Path(folder) + "/EJFILE.SDA");
  const std::vector<std::string> expected = {
      dir.Path("A") + "/EJFILE.SDA", dir.Path("b") + "/EJFILE.SDA", dir.Path("B2") + "/EJFILE.SDA",
      dir.Path("c") + "/EJFILE.SDA"};
  EXPECT_EQ(CollectJournalFiles(dir.Path()), expected);
  EXPECT_TRUE(JournalPathLess("/x/a", "/x/B"));
  EXPECT_FALSE(JournalPathLess("/x/B", "/x/a"));
  // Paths equal but for case still have a fixed order, so a sort is repeatable.
  EXPECT_NE(JournalPathLess("/x/A", "/x/a"), JournalPathLess("/x/a", "/x/A"));
}

TEST(JournalSearch, UnreadableOrMissingFoldersYieldNothing) {
  ScratchDir dir;
  Touch(dir.Path("ok/EJFILE.SDA"));
  Touch(dir.Path("locked/EJFILE.SDA"));
  platform::SetFileFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::List && path.find("locked") != std::string::npos;
  });
  const auto found = CollectJournalFiles(dir.Path());
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(found, std::vector<std::string>{dir.Path("ok/EJFILE.SDA")});
  EXPECT_TRUE(CollectJournalFiles(dir.Path("does-not-exist")).empty());
}

TEST(JournalSearch, DoesNotFollowLinkedFolders) {
  ScratchDir dir;
  Touch(dir.Path("card/EJ/EJFILE.SDA"));
  std::filesystem::create_directory_symlink(dir.Path("card"), dir.Path("card/EJ/loop"));
  EXPECT_EQ(CollectJournalFiles(dir.Path("card")),
            std::vector<std::string>{dir.Path("card/EJ/EJFILE.SDA")});
}

}  // namespace
}  // namespace jornavo::test
