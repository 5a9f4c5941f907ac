// ReusedFolderTest -- a run into a folder that holds an earlier export: what that export left is
// never covered by SHA256SUMS or described as this run's; its tables and RawData copies are
// findings, other files are listed as not part of the export, and --clear-dest-dir clears it
// or says what it left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "run/RunFixture.h"
#include "run/RunJournals.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

class ReusedFolderTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    fs::copy_file(JORNAVO_DTD_FILE, Dir.Path("program/gdpdu-01-09-2004.dtd"));
    for (int i = 1; i <= 8; ++i) {
      const std::string ecr = "ECR00" + std::to_string(i);
      const auto journal = CashJournal(mtTR4200, "TR-4200", {2, static_cast<uint32_t>(2 + i)});
      WriteJournal(Dir.Path("eight/KORAX/EJ/" + ecr + "/EJFILE.SDA"), journal);
      if (i <= 2) WriteJournal(Dir.Path("two/KORAX/EJ/" + ecr + "/EJFILE.SDA"), journal);
    }
    ASSERT_EQ(Cli({"convert", "--output", Export, Dir.Path("eight")}), 0) << Out << Err;
    WriteFile(Export + "/notizen.txt", "not the program's");
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
  }

  std::vector<std::string> Files(const std::string& under) const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Export + "/" + under)) {
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), Export).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  const std::string Export = Dir.Path("export");
};

TEST_F(ReusedFolderTest, AnEarlierExportIsNeitherCoveredNorDescribedAsThisRuns) {
  EXPECT_EQ(Cli({"convert", "--output", Export, Dir.Path("two")}), 1);
  // Nothing is deleted on a guess: the earlier tables and copies are still there...
  EXPECT_TRUE(fs::exists(Export + "/EJ20210323_0007.dtu"));
  EXPECT_TRUE(fs::exists(Export + "/RawData/ECR008/EJFILE.SDA"));
  // ...but neither SHA256SUMS nor the report claims them, and each is a finding.
  const std::string sums = ReadFile(Export + "/SHA256SUMS");
  EXPECT_NE(sums.find("  EJ20210323_0001.dtu\n"), std::string::npos) << sums;
  for (const char* earlier : {"EJ20210323_0002.dtu", "ECR003", "ECR008", "notizen.txt"}) {
    EXPECT_EQ(sums.find(earlier), std::string::npos) << earlier;
  }
  const std::string log = ReadFile(Export + "/gobdlog.txt");
  EXPECT_TRUE(InOrder(log, {"EJ20210323_0002.dtu: stammt nicht aus diesem Lauf",
                            "RawData/ECR003/EJFILE.SDA: stammt nicht aus diesem Lauf",
                            "Pr\xFC"
                            "fung nicht bestanden: 12 Befund(e)",
                            "Es gibt 12 Hinweise."}))
      << log;
  EXPECT_NE(log.find("Nicht Teil dieses Exports: \"notizen.txt\""), std::string::npos) << log;
  const std::string html = ReadFile(Export + "/pruefprotokoll.html");
  const std::string ownFiles = html.substr(html.find("Dateien des Exports"));
  EXPECT_EQ(ownFiles.find("<td>EJ20210323_0002.dtu</td>"), std::string::npos);
  EXPECT_TRUE(InOrder(ownFiles, {"Nicht Teil dieses Exports", "<li>notizen.txt</li>"}));
  // A later check of the folder finds the same: the earlier files are not part of the export.
  EXPECT_EQ(Cli({"verify", Export}), 1);
  EXPECT_NE(Out.find("EJ20210323_0002.dtu: Nicht in SHA256SUMS erfasst"), std::string::npos) << Out;
  // An earlier run's copy is no journal of this export: the report's journals do not name it,
  // and verify says it belongs to no table.
  const size_t firstJournal = html.find("<section class=\"journal\">");
  const std::string journals =
      html.substr(firstJournal, html.find("Dateien des Exports") - firstJournal);
  EXPECT_EQ(journals.find("ECR003"), std::string::npos) << journals;
  EXPECT_NE(Out.find("RawData/ECR003/EJFILE.SDA: RawData-Kopie, die zu keiner Tabelle dieses "
                     "Exports geh\xC3\xB6rt"),
            std::string::npos)
      << Out;
}

TEST_F(ReusedFolderTest, ClearDestDirClearsAnEarlierExportOrSaysWhatItLeft) {
  WriteFile(Export + "/Belege/scan.pdf", "a folder of the user's");
  EXPECT_EQ(Cli({"convert", "--clear-dest-dir", "--output", Export, Dir.Path("two")}), 0)
      << Out << Err;
  EXPECT_EQ(Files("RawData"),
            Native(std::vector<std::string>{"RawData/ECR002/EJFILE.SDA", "RawData/EJFILE.SDA"}));
  EXPECT_FALSE(fs::exists(Export + "/EJ20210323_0002.dtu"));
  EXPECT_FALSE(fs::exists(Export + "/notizen.txt"));
  // The user's folder is not the program's to delete: it stays, is named, and is no part of the
  // export.
  EXPECT_TRUE(fs::exists(Export + "/Belege/scan.pdf"));
  const std::string log = ReadFile(Export + "/gobdlog.txt");
  EXPECT_NE(log.find("wurde nicht ganz geleert; es bleibt: Belege/"), std::string::npos) << log;
  EXPECT_NE(log.find("Nicht Teil dieses Exports: \"Belege/scan.pdf\""), std::string::npos) << log;
  EXPECT_NE(log.find("Pr\xFC"
                     "fung bestanden: keine Befunde"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace jornavo::test
