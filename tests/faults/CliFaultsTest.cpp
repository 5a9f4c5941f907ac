// CliFaultsTest -- a full disk, a read-only destination and a source that vanishes during the
// run: each ends with an error entry and exit status 1, never a crash, never a half-written CSV
// or archive under its final name, never a changed source file.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "app/UnitGlobals.h"
#include "platform/PlatformFaults.h"
#include "run/UnitBatchRun.h"
#include "support/ArchiveContents.h"
#include "support/JournalBuilder.h"
#include "support/ScopedEnv.h"
#include "support/ShellCommand.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The source bytes, written below card/ as a register's SD card holds them.
std::string WriteCard(const TempFolder& tmp, const std::string& ecr, int receipts, uint32_t seed) {
  const auto records =
      bench::GenerateJournal({.model = mtTR4200, .receipts = receipts, .seed = seed});
  WriteJournal(tmp.Path("card/KORAX/EJ/" + ecr + "/EJFILE.SDA"), records);
  return JournalBytes(records);
}

// No export file (CSV, archive, or one still being written) is left in `out`; a RawData copy,
// when there is one, is the whole source.
void ExpectNoExport(const fs::path& out, const std::string& source, const std::string& what) {
  for (const std::string& file : FilesBelow(out)) {
    EXPECT_FALSE(EndsWith(file, ".csv") || EndsWith(file, ".dtu") || EndsWith(file, ".part"))
        << what << ": left " << file;
    if (EndsWith(file, ".SDA")) {
      EXPECT_EQ(ReadBytes(out / file), source) << what << ": " << file;
    }
  }
}

TEST(FullDisk, EndsTheRunWithAnErrorAndLeavesNoExportBehind) {
  TempFolder tmp;
  // About 3.5 MB of CSV and 0.4 MB of archive against a limit of 128 KB, which the logs stay
  // well below.
  const std::string source = WriteCard(tmp, "ECR001", 2000, 7);
  const std::vector<fs::path> own{tmp.Path("out-csv"), tmp.Path("out-dtu"), tmp.Path("data")};
  const TreeState outside = Snapshot(tmp.Path(), own);
  for (const bool extract : {false, true}) {
    const std::string what = extract ? "extraction mode" : "archive mode";
    const std::string out = tmp.Path(extract ? "out-csv" : "out-dtu");
    std::vector<std::string> args{"convert", "--data-dir", tmp.Path("data"), "--output", out};
    if (extract) args.push_back("--extract-mode");
    args.push_back(tmp.Path("card"));
    const ChildRun run = RunCli(args, {.fileSize = 128 * 1024});
    EXPECT_EQ(run.signal, 0) << what << "\n" << run.output;
    EXPECT_EQ(run.exitCode, 1) << what << "\n" << run.output;
    // The table that does not fit is named, with the reason.
    const std::string table = extract ? ".csv" : ".dtu";
    EXPECT_NE(run.output.find(table + "\" kann nicht geschrieben werden: die Datei wird gr\xC3\xB6"
                                      "\xC3\x9F"
                                      "er, als das Dateisystem zul\xC3\xA4sst."),
              std::string::npos)
        << what << "\n"
        << run.output;
    EXPECT_NE(run.output.find("Die Verarbeitung wurde abgebrochen: Die Datei \"" + out + "/EJ"),
              std::string::npos)
        << what << "\n"
        << run.output;
    ExpectNoExport(out, source, what);
    EXPECT_EQ(ReadBytes(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA")), source) << what;
    EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "") << what;
  }
}

TEST(ReadOnlyDestination, EndsTheRunWithAnErrorAndWritesNothing) {
  TempFolder tmp;
  const std::string source = WriteCard(tmp, "ECR001", 30, 3);
  const fs::path out = tmp.Path("out");
  fs::create_directories(out);
  fs::permissions(out, fs::perms(0555));
  fs::create_directories(tmp.Path("data"));
  fs::permissions(tmp.Path("data"), fs::perms::all);

  // Root may write anywhere, so the run drops to an unprivileged user, with its own copy of the
  // program in a folder that user can reach wherever the checkout is.
  ChildLimits limits;
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user \"nobody\" to drop root privileges to";
    limits.uid = nobody->pw_uid;
    limits.gid = nobody->pw_gid;
    limits.program = ShareWithEveryUser(tmp.Path());
    fs::permissions(out, fs::perms(0555));
  }
  // The program copy is the fixture's own; everything else but the data folder stays as it is.
  const std::vector<fs::path> own{tmp.Path("data")};
  const TreeState outside = Snapshot(tmp.Path(), own);
  const ChildRun run = RunCli(
      {"convert", "--data-dir", tmp.Path("data"), "--output", out.string(), tmp.Path("card")},
      limits);
  if (run.exitCode == 126) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(run.signal, 0) << run.output;
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Die Verarbeitung wurde abgebrochen: Can't create file"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(FilesBelow(out), std::vector<std::string>{}) << run.output;
  EXPECT_EQ(ReadBytes(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA")), source);
  EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "");
}

TEST(VanishingSource, IsReportedMissingWhileTheOtherFileIsConverted) {
  TempFolder tmp;
  const std::string first = WriteCard(tmp, "ECR001", 20, 1);
  WriteCard(tmp, "ECR002", 20, 2);
  const std::string second = tmp.Path("card/KORAX/EJ/ECR002/EJFILE.SDA");
  const std::string out = tmp.Path("out");
  // Everything but the second journal, which goes, stays as it is.
  const std::vector<fs::path> own{out, tmp.Path("data"), tmp.Path("card/KORAX/EJ/ECR002")};
  const TreeState outside = Snapshot(tmp.Path(), own);

  // As the first journal is opened, the second one disappears (a card pulled out, a second
  // program deleting it).
  bool deleted = false;
  platform::SetFileFaultHook([&](platform::FileOp op, const std::string& path) {
    // The first journal is first copied to RawData (the hook sees the copy's target), then read.
    const bool readsFirst = op == platform::FileOp::Copy ||
                            (op == platform::FileOp::Read && EndsWith(path, "ECR001/EJFILE.SDA"));
    if (readsFirst && !deleted) {
      deleted = fs::remove(second);
    }
    return false;
  });
  std::ostringstream log, err;
  TBatchConsole console{log, err, false};
  // One file after the other, so the second is gone before its turn.
  const int status = RunCommandLine(
      {"convert", "--jobs", "1", "--data-dir", tmp.Path("data"), "--output", out, tmp.Path("card")},
      "test", console);
  platform::SetFileFaultHook({});

  ASSERT_TRUE(deleted);
  EXPECT_EQ(status, 1) << log.str() << err.str();
  EXPECT_NE(log.str().find("nicht gefunden"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("ECR002"), std::string::npos) << log.str();
  // The first file's export is complete; nothing of the second one exists.
  const std::vector<std::string> files = FilesBelow(out);
  EXPECT_NE(std::find(files.begin(), files.end(), "RawData/EJFILE.SDA"), files.end());
  for (const std::string& file : files) {
    EXPECT_FALSE(EndsWith(file, ".part") || file.find("_0001") != std::string::npos) << file;
  }
  EXPECT_EQ(std::count_if(files.begin(), files.end(),
                          [](const std::string& f) { return EndsWith(f, "_0000.dtu"); }),
            1)
      << log.str();
  EXPECT_EQ(ReadBytes(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA")), first);
  EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "");
}

// The reader of the output goes away at once (`jornavo-cli convert ... | head -1`): the run
// still converts, saves gobdlog.txt, lets go of its lock and leaves no temporary file; the lost
// output makes the exit status 1.
TEST(BrokenPipe, TheRunEndsAsUsualWithItsLogAndExitStatusOne) {
  TempFolder tmp;
  const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 200, .seed = 4});
  WriteJournal(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
  const std::vector<fs::path> own{tmp.Path("out"), tmp.Path("data")};
  const TreeState outside = Snapshot(tmp.Path(), own);
  StartedChild child = StartCli(
      {"convert", "--data-dir", tmp.Path("data"), "--output", tmp.Path("out"), tmp.Path("card")},
      {.timeoutSeconds = 60});
  ::close(child.output);  // stdout and stderr alike: `2>&1 | head` going away
  child.output = -1;
  const ChildRun run = Wait(child);
  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(fs::exists(tmp.Path("out/gobdlog.txt")));
  EXPECT_FALSE(fs::exists(tmp.Path("out/.jornavo.lock")));
  for (const std::string& file : FilesBelow(tmp.Path("out")))
    EXPECT_EQ(file.find(".part"), std::string::npos) << file;
  EXPECT_EQ(Shell("cd " + Quoted(tmp.Path("out")) + " && sha256sum --quiet -c SHA256SUMS"), 0);
  EXPECT_EQ(ReadBytes(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA")), JournalBytes(records));
  EXPECT_EQ(TreeDifference(outside, Snapshot(tmp.Path(), own)), "");
}

// The decrypted contents of every archive below `folder`, by name.
std::map<std::string, std::string> ArchivedTables(const std::string& folder) {
  std::map<std::string, std::string> tables;
  for (const std::string& file : FilesBelow(folder)) {
    if (!file.ends_with(".dtu")) continue;
    const auto bytes = ArchiveEntryBytes(
        folder + "/" + file, file.substr(0, file.size() - 4) + ".csv", DefaultArchivePassword);
    EXPECT_TRUE(bytes.has_value()) << folder << "/" << file;
    tables[file] = bytes.value_or("unreadable");
  }
  return tables;
}

// Many more journals at once than the file budget allows, asked for by --jobs and by the
// setting CONVERT/Jobs: fewer workers convert every journal, none fails for want of a file.
TEST(JobLimits, MoreJobsThanOpenFilesAllowMeanFewerWorkersNotFailedFiles) {
  TempFolder tmp;
  for (int i = 0; i < 12; ++i) {
    const auto records = bench::GenerateJournal(
        {.model = mtTR4200, .receipts = 40, .seed = static_cast<uint32_t>(i + 1)});
    WriteJournal(tmp.Path("card/KORAX/EJ/ECR" + std::to_string(100 + i) + "/EJFILE.SDA"), records);
  }
  const TreeState card = Snapshot(tmp.Path("card"), {});
  tmp.WriteFile("data/jornavo.ini", "[CONVERT]\r\nJobs=5000\r\n");
  // Fewer jobs under the same limit, one and a few at a time, give the same export.
  const char* const jobsAsked[] = {"12", nullptr, "1", "4"};  // nullptr: by the setting
  std::vector<std::string> filesOf[std::size(jobsAsked)];
  std::map<std::string, std::string> tablesOf[std::size(jobsAsked)];
  int n = 0;
  for (const char* jobs : jobsAsked) {
    const bool bySetting = jobs == nullptr;
    const std::string what = bySetting ? "CONVERT/Jobs=5000" : "--jobs " + std::string(jobs);
    const std::string out = tmp.Path(bySetting ? "out-setting" : "out-option" + std::string(jobs));
    std::vector<std::string> args{"convert", "--data-dir", tmp.Path("data"), "--output", out};
    if (!bySetting) args.insert(args.end(), {"--jobs", jobs});
    args.push_back(tmp.Path("card"));
    const ChildRun run = RunCli(args, {.timeoutSeconds = 120, .openFiles = 48});
    EXPECT_EQ(run.signal, 0) << what;
    EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.output;
    std::vector<std::string> files = FilesBelow(out);
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.ends_with(".dtu"); }),
              12)
        << what;
    std::erase(files, "gobdlog.txt");
    tablesOf[n] = ArchivedTables(out);
    filesOf[n++] = files;
  }
  EXPECT_EQ(tablesOf[0].size(), size_t(12));
  for (size_t r = 1; r < std::size(jobsAsked); ++r) {
    EXPECT_EQ(filesOf[r], filesOf[0]) << r;
    EXPECT_TRUE(tablesOf[r] == tablesOf[0]) << r;
  }
  EXPECT_EQ(TreeDifference(card, Snapshot(tmp.Path("card"), {})), "");
}

// A real thread limit (`ulimit -u`) on a run of 12 journals with --jobs 8 (and 1 and 4), down to no
// thread beside the main one: every journal is converted and verified all the same, and the
// archives hold what a run without the limit packs. The child runs as a user id of its own, as the
// limit counts every process of its user on the machine.
TEST(JobLimits, AThreadLimitMeansFewerThreadsNotAFailedRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the child as a user of its own";
  TempFolder tmp;
  for (int i = 0; i < 12; ++i) {
    const auto records = bench::GenerateJournal(
        {.model = mtTR4200, .receipts = 300, .seed = static_cast<uint32_t>(i + 1)});
    WriteJournal(tmp.Path("card/KORAX/EJ/ECR" + std::to_string(100 + i) + "/EJFILE.SDA"), records);
  }
  const std::string program = ShareWithEveryUser(tmp.Path());
  // The export's DTD ships beside the program.
  fs::copy_file(std::string(JORNAVO_BIN_DIR) + "/gdpdu-01-09-2004.dtd",
                fs::path(program).parent_path() / "gdpdu-01-09-2004.dtd");
  fs::permissions(tmp.Path(), fs::perms::all);
  const TreeState card = Snapshot(tmp.Path("card"), {});
  const uid_t uid = 61000 + static_cast<uid_t>(::getpid() % 1000);
#if defined(__SANITIZE_ADDRESS__)
  // The leak check at exit needs a thread of its own, which the tightest limit refuses.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const ScopedEnv noLeakCheck("ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
#endif
  std::map<std::string, std::string> unlimited;
  // Under each limit also one and a few journals at a time: the same archives again.
  const struct {
    int threads;  // 0: no limit
    const char* jobs;
  } runs[] = {{0, "8"}, {3, "8"}, {3, "1"}, {3, "4"}, {1, "8"}, {1, "1"}, {1, "4"}};
  for (const auto& [threads, jobs] : runs) {
    const std::string what =
        (threads == 0 ? "no limit" : "ulimit -u " + std::to_string(threads)) + ", --jobs " + jobs;
    const std::string out = "out" + std::to_string(threads) + "-" + jobs;
    ChildLimits limits{.uid = uid, .gid = uid, .program = program, .timeoutSeconds = 120};
    if (threads > 0) limits.threads = threads;
    const ChildRun run = RunCli({"convert", "--jobs", jobs, "--data-dir", tmp.Path("data" + out),
                                 "--output", tmp.Path(out), tmp.Path("card")},
                                limits);
    ASSERT_NE(run.exitCode, 126) << what << ": the child's user or limit could not be set";
    EXPECT_EQ(run.signal, 0) << what;
    EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.output;
    const auto log = ReadBytes(tmp.Path(out + "/gobdlog.txt"));
    ASSERT_TRUE(log.has_value()) << what << "\n" << run.output;
    EXPECT_NE(log->find("Pr\xFC"
                        "fung bestanden"),
              std::string::npos)
        << what << "\n"
        << *log;
    const std::vector<std::string> files = FilesBelow(tmp.Path(out));
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.ends_with(".dtu"); }),
              12)
        << what;
    const std::map<std::string, std::string> packed = ArchivedTables(tmp.Path(out));
    if (threads == 0) {
      unlimited = packed;
      EXPECT_EQ(unlimited.size(), size_t(12));
    } else {
      EXPECT_TRUE(packed == unlimited) << what;
    }
  }
  EXPECT_EQ(TreeDifference(card, Snapshot(tmp.Path("card"), {})), "");
}

}  // namespace
}  // namespace jornavo::test
