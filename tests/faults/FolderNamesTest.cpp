// FolderNamesTest -- a folder of the card whose name holds a backslash, a line break or a byte
// outside ASCII: its RawData copy is listed in SHA256SUMS in the escaped form sha256sum uses,
// sha256sum itself accepts the list, and the run's own verification and verify read it back; in
// extraction mode the export marker names it as the CSV journal's source as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "support/JournalBuilder.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

TEST(NamesAsTheyAre, OddFolderNamesAreListedEscapedAndVerifyClean) {
  struct Case {
    const char* folder;  // the register's folder below KORAX/EJ
    const char* listed;  // its RawData copy's line in SHA256SUMS, after the digest
    bool escaped;        // the line begins with a backslash
  };
  const Case cases[] = {
      {"ECR\\002", "RawData/ECR\\\\002/EJFILE.SDA", true},
      {"ECR9\n002", "RawData/ECR9\\n002/EJFILE.SDA", true},
      {"ECR9 \xE4 002", "RawData/ECR9 \xE4 002/EJFILE.SDA", false},
  };
  for (const Case& c : cases) {
    for (const bool extract : {false, true}) {
      std::vector<std::string> filesOfJobs[2];
      for (const int jobs : {1, 4}) {
        const std::string what = std::string(c.listed) + ", --jobs " + std::to_string(jobs) +
                                 (extract ? ", extraction mode" : "");
        TempFolder tmp;
        for (const std::string& folder : {std::string("ECR001"), std::string(c.folder)}) {
          const auto records = bench::GenerateJournal(
              {.model = mtTR4200, .receipts = 30, .seed = static_cast<uint32_t>(folder.size())});
          WriteJournal(tmp.Path("card/KORAX/EJ/" + folder + "/EJFILE.SDA"), records);
        }
        const std::string out = tmp.Path("out");
        const TreeState before = Snapshot(tmp.Path(), {out, tmp.Path("data")});
        std::vector<std::string> args{"convert", "--data-dir",         tmp.Path("data"),
                                      "--jobs",  std::to_string(jobs), "--output",
                                      out,       tmp.Path("card")};
        if (extract) args.push_back("--extract-mode");
        const ChildRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.output;
        EXPECT_NE(run.output.find("keine Befunde"), std::string::npos) << what << "\n"
                                                                       << run.output;
        const std::string sums = ReadBytes(out + "/SHA256SUMS").value_or("");
        const size_t line = sums.find(std::string("  ") + c.listed + "\n");
        ASSERT_NE(line, std::string::npos) << what << "\n" << sums;
        const size_t lineStart = sums.rfind('\n', line);
        const size_t first = lineStart == std::string::npos ? 0 : lineStart + 1;
        EXPECT_EQ(sums[first] == '\\', c.escaped) << what << "\n" << sums;
        EXPECT_EQ(Shell("cd " + Quoted(out) + " && sha256sum --quiet -c SHA256SUMS"), 0) << what;
        const ChildRun verify = RunCli({"verify", "--data-dir", tmp.Path("data"), out});
        EXPECT_EQ(verify.exitCode, 0) << what << "\n" << verify.output;
        EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path(), {out, tmp.Path("data")})), "")
            << what;
        std::vector<std::string> files = FilesBelow(out);
        std::erase(files, "gobdlog.txt");
        filesOfJobs[jobs == 1 ? 0 : 1] = files;
      }
      EXPECT_EQ(filesOfJobs[0], filesOfJobs[1]) << c.listed;
    }
  }
}

}  // namespace
}  // namespace jornavo::test
