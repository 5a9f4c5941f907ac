// PlantedLinksTest -- links and hard links planted in the output folder under the names of the
// run's files, and temporary files an interrupted run left there: the run writes only its own
// files, replaces what stands under a final name without following it, changes nothing outside
// the export, and removes the stale temporary files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "platform/Platform.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"
#include "util/UnitDateTime.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

struct Plant {
  const char* name;  // below the output folder; "<D>" stands for the run's start date
  bool hardLink;     // else a symbolic link
};

std::string WithDate(std::string name, const std::string& date) {
  const size_t pos = name.find("<D>");
  if (pos != std::string::npos) name.replace(pos, 3, date);
  return name;
}

TEST(PlantedLinks, NothingOutsideTheExportChanges) {
  // Names the run writes, and the fixed temporary names earlier versions used beside them.
  const Plant plants[] = {
      {"EJ<D>_0000.csv.part", false},
      {"EJ<D>_0000.csv", true},
      {"EJ<D>_0000.dtu.part", false},
      {"EJ<D>_0000.dtu", true},
      {"RawData/EJFILE.SDA.part", false},
      {"RawData/EJFILE.SDA", false},
      {"gobdlog.txt.part", false},
      {"gobdlog.txt", false},
      {"index.xml.tmp", false},
      {"index.xml.tmp.part", false},
      {"index.xml", true},
      {"readme.txt", false},
  };
  for (const bool extract : {false, true}) {
    const std::string what = extract ? "extraction mode" : "archive mode";
    TempFolder tmp;
    const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 200, .seed = 5});
    WriteJournal(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
    const std::string out = tmp.Path("out");
    const std::string date = FormatDateTime("yyyymmdd", Now());
    fs::create_directories(out + "/RawData");
    fs::create_directories(tmp.Path("outside"));
    int n = 0;
    for (const Plant& p : plants) {
      const std::string victim = tmp.Path("outside/victim" + std::to_string(n++));
      tmp.WriteFile("outside/" + fs::path(victim).filename().string(), "outside " + victim);
      fs::permissions(victim, fs::perms(0444));  // a mode the run must not change either
      const std::string name = out + "/" + WithDate(p.name, date);
      if (p.hardLink) {
        fs::create_hard_link(victim, name);
      } else {
        fs::create_symlink(victim, name);
      }
    }
    // Temporary files of an interrupted earlier run, the ZIP library's own among them.
    const std::vector<std::string> stale = {
        WithDate("EJ<D>_0000.csv.0123456789abcdef.part", date),
        WithDate("EJ<D>_0007.dtu.fedcba9876543210.part.Ab12Cd", date),
        "RawData/EJFILE.SDA.00000000ffffffff.part"};
    for (const std::string& name : stale)
      tmp.WriteFile("out/" + name, "stale");
    const TreeState before = Snapshot(tmp.Path(), {out, tmp.Path("data")});

    std::vector<std::string> args{"convert", "--data-dir", tmp.Path("data"), "--output", out};
    if (extract) args.push_back("--extract-mode");
    args.push_back(tmp.Path("card"));
    const ChildRun run = RunCli(args);
    // In extraction mode the planted archive is a table this run did not write: a finding, so
    // the run fails (and says which file it is); the temporary names are merely listed.
    EXPECT_EQ(run.exitCode, extract ? 1 : 0) << what << "\n" << run.output;
    if (extract) {
      EXPECT_NE(run.output.find(WithDate("EJ<D>_0000.dtu: stammt nicht aus diesem Lauf", date)),
                std::string::npos)
          << run.output;
    }

    EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path(), {out, tmp.Path("data")})), "") << what;
    EXPECT_EQ(ReadBytes(out + "/RawData/EJFILE.SDA"), JournalBytes(records)) << what;
    // Every final name the run wrote is a file of its own.
    const std::string table = out + "/EJ" + date + (extract ? "_0000.csv" : "_0000.dtu");
    for (const std::string& file : {table, out + "/gobdlog.txt", out + "/RawData/EJFILE.SDA"}) {
      EXPECT_FALSE(fs::is_symlink(file)) << what << ": " << file;
      EXPECT_TRUE(fs::is_regular_file(file)) << what << ": " << file;
      EXPECT_EQ(fs::hard_link_count(file), 1u) << what << ": " << file;
    }
    for (const std::string& name : stale)
      EXPECT_FALSE(fs::exists(out + "/" + name)) << what << ": stale " << name << " stays";
  }
}

// A link planted for RawData or for a folder below it: the copy that would go through it is an
// error naming the source, nothing lands where the link leads, and the other journal's copy is
// made as usual. Two journals, run with one and with four jobs: the same files either way.
TEST(PlantedLinks, AFolderLinkBelowTheOutputIsNeverWrittenThrough) {
  struct Case {
    const char* link;    // below the output folder
    const char* target;  // relative to the link's folder
  };
  for (const Case& c :
       {Case{"RawData", "../elsewhere"}, Case{"RawData/ECR002", "../../elsewhere"}}) {
    std::vector<std::string> filesOfJobs[2];
    for (const int jobs : {1, 4}) {
      const std::string what = std::string(c.link) + ", --jobs " + std::to_string(jobs);
      TempFolder tmp;
      for (const char* ecr : {"ECR001", "ECR002"}) {
        const auto records = bench::GenerateJournal(
            {.model = mtTR4200, .receipts = 60, .seed = static_cast<uint32_t>(ecr[5])});
        WriteJournal(tmp.Path(std::string("card/KORAX/EJ/") + ecr + "/EJFILE.SDA"), records);
      }
      const std::string out = tmp.Path("out");
      fs::create_directories(tmp.Path("elsewhere"));
      fs::create_directories(fs::path(out + "/" + c.link).parent_path());
      fs::create_directory_symlink(c.target, out + "/" + c.link);
      const TreeState before = Snapshot(tmp.Path(), {out, tmp.Path("data")});
      const ChildRun run = RunCli({"convert", "--data-dir", tmp.Path("data"), "--jobs",
                                   std::to_string(jobs), "--output", out, tmp.Path("card")});
      EXPECT_EQ(run.exitCode, 1) << what << "\n" << run.output;
      EXPECT_NE(run.output.find("ein Ordner auf dem Weg ist eine Verkn"), std::string::npos)
          << what << "\n"
          << run.output;
      EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path(), {out, tmp.Path("data")})), "") << what;
      EXPECT_TRUE(fs::is_empty(tmp.Path("elsewhere"))) << what;
      EXPECT_TRUE(fs::is_symlink(out + "/" + c.link)) << what;
      std::vector<std::string> files = FilesBelow(out);
      // Both journals are still converted, from their sources.
      EXPECT_EQ(
          std::count_if(files.begin(), files.end(),
                        [](const std::string& f) { return fs::path(f).extension() == ".dtu"; }),
          2)
          << what << "\n"
          << run.output;
      files.erase(std::remove(files.begin(), files.end(), "gobdlog.txt"), files.end());
      filesOfJobs[jobs == 1 ? 0 : 1] = files;
    }
    EXPECT_EQ(filesOfJobs[0], filesOfJobs[1]) << c.link;
  }
}

}  // namespace
}  // namespace jornavo::test
