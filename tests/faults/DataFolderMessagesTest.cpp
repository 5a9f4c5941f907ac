// DataFolderMessagesTest -- a data folder the run cannot use is said at once, in the run's
// language, naming the folder and the reason, before anything is converted; a home folder that
// is not there is never made.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "support/JournalBuilder.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderMessages, AFolderTheRunCannotUseIsSaidAtOnceAndNothingIsConverted) {
  struct Case {
    const char* what;
    bool missingHome;  // else a data folder without the right to write
  };
  for (const Case c : {Case{"a home folder that is not there", true},
                       Case{"a data folder that cannot be written", false}}) {
    TempFolder tmp;
    const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 20, .seed = 3});
    WriteJournal(tmp.Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
    std::vector<std::string> args{"convert", "--output", tmp.Path("out"), tmp.Path("card")};
    ChildLimits limits;
    std::string expected;
    const ScopedEnv home("HOME", tmp.Path("nohome"));
    const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    if (c.missingHome) {
      expected = "Der pers\xC3\xB6nliche Ordner \"" + tmp.Path("nohome") + "\" existiert nicht";
    } else {
      fs::create_directories(tmp.Path("data"));
      args.insert(args.begin() + 1, {"--data-dir", tmp.Path("data")});
      expected = "Der Datenordner \"" + tmp.Path("data") +
                 "/\" kann nicht beschrieben werden: keine Berechtigung.";
      fs::permissions(tmp.Path("data"), fs::perms(0555));
      // Root writes anywhere: the run goes as an unprivileged user.
      if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
          std::cout << "[ SKIPPED  ] " << c.what << ": no user to drop root privileges to\n";
          continue;
        }
        limits.uid = nobody->pw_uid;
        limits.gid = nobody->pw_gid;
        limits.program = ShareWithEveryUser(tmp.Path());
        fs::permissions(tmp.Path("data"), fs::perms(0555));
        fs::permissions(tmp.Path(), fs::perms::all);
      }
    }
    const TreeState before = Snapshot(tmp.Path(), {});
    const ChildRun run = RunCli(args, limits);
    if (run.exitCode == 126) {
      std::cout << "[ SKIPPED  ] " << c.what << ": cannot drop root privileges here\n";
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(expected), std::string::npos) << c.what << "\n" << run.output;
    // Nothing converted, nothing made: no home, no data folder, no output folder.
    EXPECT_EQ(run.output.find("Lese Datei"), std::string::npos) << c.what << "\n" << run.output;
    EXPECT_EQ(TreeDifference(before, Snapshot(tmp.Path(), {})), "") << c.what;
  }
}

}  // namespace
}  // namespace jornavo::test
