// ExportConsistencyTest -- every way a run can fail, each as a re-run into a folder that holds a
// complete earlier export: afterwards every table index.xml lists is there as its archive and
// opens with the password (7-Zip and bsdtar), no file carries a final name unless complete, an
// earlier file is replaced only by a complete successor, gobdlog.txt explains the folder, and
// nothing outside the output and data folders changed. A later run into the folder then
// succeeds and leaves no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "run/UnitBatchRun.h"
#include "support/JournalBuilder.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

bool Opens(const fs::path& archive) {
  const std::string pw = DefaultArchivePassword;
  const std::string file = "'" + archive.string() + "'";
  return Shell("7zz t '-p" + pw + "' " + file + " >/dev/null 2>&1") == 0 &&
         Shell("bsdtar -xOf " + file + " --passphrase '" + pw + "' >/dev/null 2>&1") == 0;
}

// What is wrong with the export in `out`; empty when it is consistent. `sources` are the bytes
// a RawData copy may have.
std::string ExportProblems(const fs::path& out, const std::vector<std::string>& sources) {
  std::string problems;
  if (const auto index = ReadBytes(out / "index.xml")) {
    int tables = 0;
    const std::string open = "<URL>";
    for (size_t pos = index->find(open); pos != std::string::npos;
         pos = index->find(open, pos + 1), ++tables) {
      const size_t start = pos + open.size();
      const std::string csv = index->substr(start, index->find("</URL>", start) - start);
      const fs::path archive = out / (fs::path(csv).stem().string() + ".dtu");
      if (!Opens(archive)) problems += "listed table missing or not opening: " + archive.string();
    }
    if (tables == 0) problems += "index.xml lists no table\n";
  }
  for (const std::string& file : FilesBelow(out)) {
    const fs::path path = out / file;
    if (platform::IsTempFileName(path.filename().string())) continue;  // a killed run's
    if (path.extension() == ".dtu" && !Opens(path)) problems += "broken archive " + file + "\n";
    if (path.extension() == ".csv") {
      const std::string csv = ReadBytes(path).value_or("");
      if (csv.size() < 2 || csv.compare(csv.size() - 2, 2, "\r\n") != 0)
        problems += "cut CSV " + file + "\n";
    }
    if (file.rfind("RawData/", 0) == 0 &&
        std::find(sources.begin(), sources.end(), ReadBytes(path).value_or("")) == sources.end())
      problems += "RawData copy is no source: " + file + "\n";
  }
  return problems;
}

std::vector<std::string> Records(int receipts, uint32_t seed) {
  return bench::GenerateJournal({.model = mtTR4200, .receipts = receipts, .seed = seed});
}

struct Scenario {
  const char* name;
  std::vector<std::string> journal;  // the failing run's source, ECR002
  // Runs the failing conversion into out; returns its output.
  std::function<std::string(const TempFolder&, const std::vector<std::string>&)> run;
  bool earlierKept;         // the earlier archive and index.xml are still byte for byte the same
  bool logWritten;          // the failing run wrote gobdlog.txt
  bool sourceGoes = false;  // the failing run's source disappears
  const char* shows = "";   // in the run's output: the failure took the path meant
};

std::vector<std::string> Args(const TempFolder& tmp, const std::string& card) {
  return {"convert", "--data-dir", tmp.Path("data"), "--output", tmp.Path("out"), tmp.Path(card)};
}

std::string InProcess(const std::vector<std::string>& args, platform::FileFaultHook hook) {
  platform::SetFileFaultHook(std::move(hook));
  std::ostringstream out, err;
  TBatchConsole console{out, err, false};
  const int status = RunCommandLine(args, "test", console);
  platform::SetFileFaultHook({});
  return "status " + std::to_string(status) + "\n" + out.str() + err.str();
}

// A last receipt with an empty record among its lines: the whole file fails.
std::vector<std::string> WithEmptyRecordAtTheEnd(std::vector<std::string> records) {
  JournalBuilder bad(mtTR4200);
  bad.Receipt({.mode = 0, .ccno = 6000}).Line("L1").Raw("").Line("L2");
  const auto extra = bad.Records();
  records.insert(records.end(), extra.begin(), extra.end());
  return records;
}

TEST(ExportConsistency, HoldsAfterEveryFailureOfARerunIntoAUsedFolder) {
  const Scenario scenarios[] = {
      {"empty record", WithEmptyRecordAtTheEnd(Records(300, 2)),
       [](const TempFolder& tmp, const std::vector<std::string>&) {
         const ChildRun run = RunCli(Args(tmp, "card2"));
         return "status " + std::to_string(run.exitCode) + "\n" + run.output;
       },
       true, true, false, "Leerer Datensatz"},
      {"full disk", Records(2000, 3),
       [](const TempFolder& tmp, const std::vector<std::string>&) {
         const ChildRun run = RunCli(Args(tmp, "card2"), {.fileSize = 128 * 1024});
         return "status " + std::to_string(run.exitCode) + "\n" + run.output;
       },
       true, true, false, "kann nicht geschrieben werden: die Datei wird gr"},
      {"failed pack", Records(300, 4),
       [](const TempFolder& tmp, const std::vector<std::string>&) {
         return InProcess(Args(tmp, "card2"), [](platform::FileOp op, const std::string& path) {
           return op == platform::FileOp::Rename && path.ends_with(".dtu");
         });
       },
       true, true, false, "Can't write archive"},
      {"vanishing source", Records(300, 5),
       [](const TempFolder& tmp, const std::vector<std::string>&) {
         const std::string source = tmp.Path("card2/KORAX/EJ/ECR002/EJFILE.SDA");
         // The card is pulled as the run begins to read it.
         return InProcess(Args(tmp, "card2"), [source](platform::FileOp op, const std::string&) {
           if (op == platform::FileOp::Read) fs::remove(source);
           return false;
         });
       },
       true, true, true, "konnte nicht nach"},
      {"killed run", Records(20000, 6),
       [](const TempFolder& tmp, const std::vector<std::string>&) {
         StartedChild child = StartCli(Args(tmp, "card2"));
         // Killed once it is writing: its lock is taken and some temporary file exists.
         const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         bool writing = false;
         while (!writing && std::chrono::steady_clock::now() < deadline) {
           for (const std::string& file : FilesBelow(tmp.Path("out")))
             writing = writing || platform::IsTempFileName(fs::path(file).filename().string());
           std::this_thread::sleep_for(std::chrono::microseconds(200));
         }
         ::kill(child.pid, SIGKILL);
         const ChildRun run = Wait(child);
         return std::string(writing ? "killed while writing" : "never seen writing") + "\n" +
                run.output;
       },
       false, false, false, "killed while writing"},
  };
  for (const Scenario& s : scenarios) {
    TempFolder tmp;
    const auto earlierJournal = Records(300, 1);
    WriteJournal(tmp.Path("card1/KORAX/EJ/ECR001/EJFILE.SDA"), earlierJournal);
    WriteJournal(tmp.Path("card2/KORAX/EJ/ECR002/EJFILE.SDA"), s.journal);
    const std::vector<std::string> sources{JournalBytes(earlierJournal), JournalBytes(s.journal)};
    const fs::path out = tmp.Path("out");
    const ChildRun earlier = RunCli(Args(tmp, "card1"));
    ASSERT_EQ(earlier.exitCode, 0) << s.name << "\n" << earlier.output;
    const std::vector<std::string> tables = [&] {
      std::vector<std::string> found;
      for (const std::string& f : FilesBelow(out))
        if (fs::path(f).extension() == ".dtu") found.push_back(f);
      return found;
    }();
    ASSERT_EQ(tables.size(), 1u) << s.name;
    const auto earlierArchive = ReadBytes(out / tables[0]);
    const auto earlierIndex = ReadBytes(out / "index.xml");
    fs::remove(out / "gobdlog.txt");
    std::vector<fs::path> own{out, tmp.Path("data")};
    if (s.sourceGoes) own.push_back(tmp.Path("card2"));
    const TreeState outside = Snapshot(tmp.Path(), own);

    const std::string output = s.run(tmp, s.journal);
    EXPECT_NE(output.find(s.shows), std::string::npos) << s.name << "\n" << output;
    EXPECT_EQ(ExportProblems(out, sources), "") << s.name << "\n" << output;
    if (s.earlierKept) {
      EXPECT_NE(output.find("status 1"), std::string::npos) << s.name << "\n" << output;
      EXPECT_TRUE(ReadBytes(out / tables[0]) == earlierArchive) << s.name;
      EXPECT_TRUE(ReadBytes(out / "index.xml") == earlierIndex) << s.name;
    }
    EXPECT_EQ(fs::exists(out / "gobdlog.txt"), s.logWritten) << s.name << "\n" << output;
    EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "") << s.name;

    // The next run into the folder succeeds and clears what a broken-off run left.
    const ChildRun next = RunCli(Args(tmp, "card1"));
    EXPECT_EQ(next.exitCode, 0) << s.name << "\n" << next.output;
    EXPECT_EQ(ExportProblems(out, sources), "") << s.name;
    for (const std::string& file : FilesBelow(out))
      EXPECT_FALSE(platform::IsTempFileName(fs::path(file).filename().string()))
          << s.name << ": left " << file;
    EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "") << s.name;
  }
}

}  // namespace
}  // namespace jornavo::test
