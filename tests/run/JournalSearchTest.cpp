// JournalSearchTest -- which journal files the search finds below a folder, and in which order.
#include "run/UnitJournalSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PlatformFaults.h"
#include "run/RunFixture.h"
#include "run/UnitDataSetIndex.h"
#include "support/Symlinks.h"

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

  const std::vector<std::string> expected = Native({
      root + "/EcrXxx/EjFile.Sda",
      root + "/EJ/2021/ejfile.sda",
      root + "/EJ/EJFILE.SDA",
      root + "/EJFILE.SDA/inner/EJFILE.SDA",
  });
  EXPECT_EQ(CollectJournalFiles(root), expected);
  // A trailing separator gives the same paths, not doubled separators.
  EXPECT_EQ(CollectJournalFiles(root + TempFolder::Separator()), expected);
}

TEST(JournalSearch, SortsByPathIgnoringLetterCase) {
  ScratchDir dir;
  for (const char* folder : {"c", "A", "b", "B2"})
    Touch(dir.Path(folder) + "/EJFILE.SDA");
  // The same order on every system: "b" and what lies in it before "B2", though a plain "\\"
  // sorts after the digits.
  const std::vector<std::string> expected =
      Native({dir.Path("A") + "/EJFILE.SDA", dir.Path("b") + "/EJFILE.SDA",
              dir.Path("B2") + "/EJFILE.SDA", dir.Path("c") + "/EJFILE.SDA"});
  EXPECT_EQ(CollectJournalFiles(dir.Path()), expected);
  EXPECT_TRUE(JournalPathLess(Native("/x/b/EJFILE.SDA"), Native("/x/B2/EJFILE.SDA")));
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
  const auto search = SearchJournalFiles(dir.Path());
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(search.Files, std::vector<std::string>{dir.Path("ok/EJFILE.SDA")});
  // The folder left out is named, so the run can say so.
  ASSERT_EQ(search.Unreadable.size(), 1u);
  EXPECT_EQ(search.Unreadable[0].Path, dir.Path("locked"));
  EXPECT_TRUE(search.Unreadable[0].IsFolder);
  EXPECT_TRUE(CollectJournalFiles(dir.Path("does-not-exist")).empty());
}

// Links are never followed, neither to folders nor to journal files: either may lead anywhere,
// into the export or off the card.
TEST(JournalSearch, DoesNotFollowLinks) {
  ScratchDir dir;
  Touch(dir.Path("card/EJ/EJFILE.SDA"));
  Touch(dir.Path("elsewhere/EJFILE.SDA"));
  SKIP_WITHOUT_SYMLINKS(dir);
  std::filesystem::create_directory_symlink(dir.Path("card"), dir.Path("card/EJ/loop"));
  std::filesystem::create_directories(dir.Path("card/EJ/2021"));
  std::filesystem::create_symlink(dir.Path("elsewhere/EJFILE.SDA"),
                                  dir.Path("card/EJ/2021/EJFILE.SDA"));
  EXPECT_EQ(CollectJournalFiles(dir.Path("card")),
            std::vector<std::string>{dir.Path("card/EJ/EJFILE.SDA")});
}

// An export of this program below the searched folder (its index.xml, or the run's own output
// folder) holds RawData copies, not journals of the card; another program's index.xml does not
// stop the search.
TEST(JournalSearch, SkipsTheOutputFolderAndEarlierExports) {
  ScratchDir dir;
  Touch(dir.Path("card/EJ/EJFILE.SDA"));
  Touch(dir.Path("card/out/RawData/EJFILE.SDA"));  // the run's own output folder
  Touch(dir.Path("card/old/RawData/EJFILE.SDA"));  // an earlier export
  Touch(dir.Path("card/other/EJFILE.SDA"));        // beside a foreign index.xml
  std::vector<std::string> xml;
  BeginDataSet(xml);
  CloseDataSet(xml);
  WriteIndexXml(xml, dir.Path("card/old") + "/");
  std::ofstream(dir.Path("card/other/index.xml")) << "<?xml version=\"1.0\"?><DataSet/>";
  const auto search = SearchJournalFiles(dir.Path("card"), dir.Path("card/./out/"));
  EXPECT_EQ(search.Files, (std::vector<std::string>{dir.Path("card/EJ/EJFILE.SDA"),
                                                    dir.Path("card/other/EJFILE.SDA")}));
  EXPECT_EQ(search.Exports, (std::vector<std::string>{dir.Path("card/old"), dir.Path("card/out")}));
  // The folder chosen itself is searched, export or not: its RawData can be converted again.
  EXPECT_EQ(CollectJournalFiles(dir.Path("card/old")),
            std::vector<std::string>{dir.Path("card/old/RawData/EJFILE.SDA")});
}

}  // namespace
}  // namespace jornavo::test
