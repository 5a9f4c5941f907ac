// IdentityTest -- "the same folder" and "inside it" by identity, not by spelling: a bind mount of
// the output folder, of the card or of an export, and runs into nested folders.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "platform/Platform.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

// `from` also appears at `at` for as long as the object lives; unmounted however the test ends.
class BindMount {
 public:
  // Creates `at` with its missing parents, but `from` must already exist. A refused mount doesn't
  // throw: it only leaves FMounted false, so each case asserts Mounted() before relying on the
  // second path.
  BindMount(const std::string& from, const std::string& at) : FAt(at) {
    fs::create_directories(at);
    FMounted = ::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~BindMount() {
    // MNT_DETACH takes the mount out of the tree even while something below it is still in use.
    // Without the FMounted check, a failed mount would lead to unmounting a path this object never
    // mounted.
    if (FMounted) ::umount2(FAt.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same path a second time.
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool Mounted() const { return FMounted; }

 private:
  std::string FAt;
  bool FMounted = false;
};

// Returns the journal's expected bytes, so that a case can later tell whether its source survived.
std::string WriteJournalAt(const TempFolder& tmp, const std::string& name, uint32_t seed) {
  const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 30, .seed = seed});
  WriteJournal(tmp.Path(name), records);
  return JournalBytes(records);
}

// What a case's runs may write: their output, data and extraction folders, also as seen through
// the bind mounts.
std::vector<fs::path> OwnFolders(const TempFolder& tmp) {
  // One list serves all cases, so some names don't exist in a given case. Both names of a mounted
  // folder are needed: a file written to card/export also turns up below cardbind/export. The card
  // itself is left out, so a changed journal on it still counts as a difference.
  std::vector<fs::path> own;
  for (const char* name :
       {"out", "data", "y", "ybind", "exp", "expbind", "card/export", "cardbind/export"})
    own.push_back(tmp.Path(name));
  return own;
}

struct IdentityCase {
  const char* what;
  bool bindMount;  // needs root
  // Sets the case up below `tmp`, calls `run` for the runs under test and checks them.
  std::function<void(const TempFolder& tmp, const std::string& what,
                     const std::function<ChildRun(const std::vector<std::string>&)>& run)>
      test;
};

// Each case runs in its own lambda, so a failed ASSERT ends that case only and the loop goes on
// with the next.
TEST(IdentityNotSpelling, BindMountsAndNestedRunsCountAsTheSameFolder) {
  const IdentityCase cases[] = {
      {"clearing an output folder that holds the journal, named through a bind mount", true,
       [](const TempFolder& tmp, const std::string& what, const auto& run) {
         const std::string source = WriteJournalAt(tmp, "y/EJFILE.SDA", 1);
         const BindMount bind(tmp.Path("y"), tmp.Path("ybind"));
         ASSERT_TRUE(bind.Mounted()) << what;
         // Output and source share no path prefix here, yet emptying y would delete the very file
         // that is read as ybind/EJFILE.SDA.
         const ChildRun cleared =
             run({"convert", "--data-dir", tmp.Path("data"), "--clear-dest-dir", "--output",
                  tmp.Path("y"), tmp.Path("ybind/EJFILE.SDA")});
         // y is among the OwnFolders, which the check around `run` leaves out, so the source is
         // compared here directly.
         EXPECT_EQ(ReadBytes(tmp.Path("y/EJFILE.SDA")), source) << what << "\n" << cleared.output;
         EXPECT_NE(cleared.output.find("enthält Quelldateien und wird nicht geleert"),
                   std::string::npos)
             << what << "\n"
             << cleared.output;
       }},
      {"the output folder below the card, the card named through a bind mount", true,
       [](const TempFolder& tmp, const std::string& what, const auto& run) {
         WriteJournalAt(tmp, "card/KORAX/EJ/ECR001/EJFILE.SDA", 2);
         const BindMount bind(tmp.Path("card"), tmp.Path("cardbind"));
         ASSERT_TRUE(bind.Mounted()) << what;
         const std::vector<std::string> args{"convert",           "--data-dir",
                                             tmp.Path("data"),    "--extract-mode",
                                             "--output",          tmp.Path("card/export"),
                                             tmp.Path("cardbind")};
         // This first run goes through RunCli without the snapshot check. It is setup: it fills
         // card/export, which the second run then meets below its input as cardbind/export.
         ASSERT_EQ(RunCli(args).exitCode, 0) << what;
         const ChildRun second = run(args);
         EXPECT_EQ(second.exitCode, 0) << what << "\n" << second.output;
         EXPECT_EQ(second.output.find("RawData/EJFILE.SDA\"."), std::string::npos)
             << what << ": read its own copy\n"
             << second.output;
         EXPECT_FALSE(fs::exists(tmp.Path("card/export/RawData/EJFILE_1.SDA"))) << what;
       }},
      {"extracting into a bind mount of the export", true,
       [](const TempFolder& tmp, const std::string& what, const auto& run) {
         WriteJournalAt(tmp, "card/KORAX/EJ/ECR001/EJFILE.SDA", 3);
         ASSERT_EQ(RunCli({"convert", "--data-dir", tmp.Path("data"), "--output", tmp.Path("exp"),
                           tmp.Path("card")})
                       .exitCode,
                   0)
             << what;
         // Mounted only after the convert run, because that run creates exp and the constructor
         // makes just the mount point.
         const BindMount bind(tmp.Path("exp"), tmp.Path("expbind"));
         ASSERT_TRUE(bind.Mounted()) << what;
         // exp and expbind are both OwnFolders, so the check around `run` wouldn't notice a change
         // there. This snapshot excludes nothing: a file extracted to expbind/plain would show up
         // as exp/plain.
         const TreeState before = Snapshot(tmp.Path("exp"), {});
         const ChildRun extract = run({"extract", "--data-dir", tmp.Path("data"), tmp.Path("exp"),
                                       "--to", tmp.Path("expbind/plain")});
         EXPECT_EQ(extract.exitCode, 1) << what << "\n" << extract.output;
         EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path("exp"), {})), "") << what;
       }},
      {"a run into a folder below one another run holds", false,
       [](const TempFolder& tmp, const std::string& what, const auto& run) {
         WriteJournalAt(tmp, "card/KORAX/EJ/ECR001/EJFILE.SDA", 4);
         fs::create_directories(tmp.Path("out/RawData"));
         platform::FolderLock::TResult result;
         // `held` stays in scope to the end of the lambda, so the lock spans the run below.
         const auto held = platform::FolderLock::Acquire(tmp.Path("out"), result);
         ASSERT_EQ(result, platform::FolderLock::TResult::Locked) << what;
         const ChildRun refused = run({"convert", "--data-dir", tmp.Path("data"), "--output",
                                       tmp.Path("out/RawData"), tmp.Path("card")});
         EXPECT_EQ(refused.exitCode, 1) << what << "\n" << refused.output;
         EXPECT_NE(
             refused.output.find("in den gerade ein anderer Lauf schreibt: \"" + tmp.Path("out")),
             std::string::npos)
             << what << "\n"
             << refused.output;
         // The refused run must not leave even a lock file of its own in the folder it asked for.
         EXPECT_EQ(FilesBelow(tmp.Path("out/RawData")), std::vector<std::string>{}) << what;
       }},
      {"a run into a folder above one another run holds", false,
       [](const TempFolder& tmp, const std::string& what, const auto& run) {
         WriteJournalAt(tmp, "card/KORAX/EJ/ECR001/EJFILE.SDA", 5);
         // The held folder lies two levels below the requested one, so looking at direct children
         // of out would not find it.
         fs::create_directories(tmp.Path("out/RawData/ECR002"));
         platform::FolderLock::TResult result;
         const auto held = platform::FolderLock::Acquire(tmp.Path("out/RawData/ECR002"), result);
         ASSERT_EQ(result, platform::FolderLock::TResult::Locked) << what;
         const ChildRun refused = run({"convert", "--data-dir", tmp.Path("data"), "--output",
                                       tmp.Path("out"), tmp.Path("card")});
         EXPECT_EQ(refused.exitCode, 1) << what << "\n" << refused.output;
         // The message has to name the held folder, which the refused run's arguments never
         // mention.
         EXPECT_NE(refused.output.find("in den gerade ein anderer Lauf schreibt: \"" +
                                       tmp.Path("out/RawData/ECR002")),
                   std::string::npos)
             << what << "\n"
             << refused.output;
         // The one file allowed is the held lock's own; a .jornavo.lock directly in out would fail
         // this.
         EXPECT_EQ(FilesBelow(tmp.Path("out")),
                   std::vector<std::string>{"RawData/ECR002/.jornavo.lock"})
             << what;
       }},
  };
  for (const IdentityCase& c : cases) {
    // Skipped by hand, since GTEST_SKIP would return from the whole test and drop the lock cases,
    // which need no root.
    if (c.bindMount && ::geteuid() != 0) {
      std::cout << "[ SKIPPED  ] " << c.what << ": bind mounts need root\n";
      continue;
    }
    // Fresh for each case, so the fixed folder names can't carry anything over. It also outlives
    // the case's BindMount, which is unmounted first.
    TempFolder tmp;
    // Around each run under test: nothing outside the case's own folders changes.
    c.test(tmp, c.what, [&tmp, &c](const std::vector<std::string>& args) {
      const TreeState before = Snapshot(tmp.Path(), OwnFolders(tmp));
      ChildRun result = RunCli(args);
      // An ASSERT can't be used in a lambda that returns a value; with EXPECT the case still gets
      // its result to check.
      EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path(), OwnFolders(tmp))), "") << c.what;
      return result;
    });
  }
}

}  // namespace
}  // namespace jornavo::test
