// ConcurrentRunsTest -- a second run into an output folder that a run is writing stops at once
// with an error and writes nothing; the first run's export is what it would be alone.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

TEST(ConcurrentRuns, TheSecondRunIntoALockedFolderIsRefusedAndWritesNothing) {
  TempFolder tmp;
  // Large enough that the first run is still at work when the second one starts.
  const auto first = bench::GenerateJournal({.model = mtTR4200, .receipts = 15000, .seed = 1});
  const auto second = bench::GenerateJournal({.model = mtTR4200, .receipts = 50, .seed = 2});
  WriteJournal(tmp.Path("card1/KORAX/EJ/ECR001/EJFILE.SDA"), first);
  WriteJournal(tmp.Path("card2/KORAX/EJ/ECR002/EJFILE.SDA"), second);
  const TreeState sources = Snapshot(
      tmp.Path(), {tmp.Path("out"), tmp.Path("alone"), tmp.Path("data"), tmp.Path("data2")});
  const auto args = [&](const std::string& data, const std::string& out, const char* card) {
    return std::vector<std::string>{"convert",     "--data-dir",     tmp.Path(data), "--output",
                                    tmp.Path(out), "--extract-mode", tmp.Path(card)};
  };
  const ChildRun alone = RunCli(args("data", "alone", "card1"));
  ASSERT_EQ(alone.exitCode, 0) << alone.output;

  StartedChild running = StartCli(args("data", "out", "card1"));
  const fs::path lock = tmp.Path("out/.jornavo.lock");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(lock) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_TRUE(fs::exists(lock)) << "the first run never took its lock";
  const ChildRun refused = RunCli(args("data2", "out", "card2"));
  const bool firstStillRunning = fs::exists(lock);
  const ChildRun done = Wait(running);

  ASSERT_TRUE(firstStillRunning) << "the first run ended before the second one was refused";
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find("wird von einem anderen Lauf beschrieben. Vorgang wird "
                                "abgebrochen."),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(refused.output.find("ECR002"), std::string::npos) << "no file of it was read";
  EXPECT_EQ(done.exitCode, 0) << done.output;

  // The first run's export holds exactly what it holds alone, and nothing of the second run.
  EXPECT_FALSE(fs::exists(lock)) << "the lock file is removed at the end";
  EXPECT_EQ(FilesBelow(tmp.Path("out")), FilesBelow(tmp.Path("alone")));
  for (const std::string& file : FilesBelow(tmp.Path("alone"))) {
    // Times and paths differ in the log and the check report, and so the report's checksum.
    if (file == "gobdlog.txt" || file == "pruefprotokoll.html" || file == "SHA256SUMS") continue;
    EXPECT_EQ(ReadBytes(tmp.Path("out/" + file)), ReadBytes(tmp.Path("alone/" + file))) << file;
  }
  EXPECT_EQ(ReadBytes(tmp.Path("out/gobdlog.txt")).value_or("").find("ECR002"), std::string::npos);
  EXPECT_EQ(TreeDifference(sources, Snapshot(tmp.Path(), {tmp.Path("out"), tmp.Path("alone"),
                                                          tmp.Path("data"), tmp.Path("data2")})),
            "");
}

// A lock file left by a run that was killed does not block the next run.
TEST(ConcurrentRuns, AStaleLockFileDoesNotBlock) {
  TempFolder tmp;
  const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 20, .seed = 3});
  WriteJournal(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
  tmp.WriteFile("out/.jornavo.lock", "");
  const ChildRun run = RunCli(
      {"convert", "--data-dir", tmp.Path("data"), "--output", tmp.Path("out"), tmp.Path("card")});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(fs::exists(tmp.Path("out/.jornavo.lock")));
  EXPECT_EQ(ReadBytes(tmp.Path("out/RawData/EJFILE.SDA")), JournalBytes(records));
}

}  // namespace
}  // namespace jornavo::test
