// BreakOffTest -- a run that an error breaks off: several journals at once leave exactly what
// one after the other leaves, and the verdict says the run broke off, never that it passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "platform/PlatformFaults.h"
#include "run/UnitBatchRun.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string log;
  std::vector<std::string> files;
};

// Eight journals; the first is the longest, so with several at once the others finish while it
// is still converted. Every write of the first journal's table fails (a full disk), and so does
// every write to a file whose name holds `alsoFailing`, when given.
RunResult ConvertWithFirstTableFailing(const TempFolder& tmp, const std::string& jobs,
                                       const std::string& alsoFailing = {}) {
  for (int i = 0; i < 8; ++i) {
    const std::string path =
        tmp.Path("card/KORAX/EJ/ECR00" + std::to_string(i + 1) + "/EJFILE.SDA");
    if (fs::exists(path)) continue;
    WriteJournal(path, bench::GenerateJournal({.model = mtTR4200,
                                               .receipts = i == 0 ? 4000 : 20,
                                               .seed = static_cast<uint32_t>(i + 1)}));
  }
  const std::string out = tmp.Path("out-jobs" + jobs);
  platform::SetFileFaultHook([alsoFailing](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Write &&
           (path.find("_0000.") != std::string::npos ||
            (!alsoFailing.empty() && path.find(alsoFailing) != std::string::npos));
  });
  std::ostringstream log, err;
  TBatchConsole console{log, err, false};
  RunResult result;
  result.status = RunCommandLine({"convert", "--jobs", jobs, "--data-dir", tmp.Path("data"),
                                  "--output", out, tmp.Path("card")},
                                 "test", console);
  platform::SetFileFaultHook({});
  result.log = log.str() + err.str();
  result.files = FilesBelow(out);
  std::erase(result.files, "gobdlog.txt");
  return result;
}

class BreakOff : public ::testing::TestWithParam<const char*> {};

// Without a second fault, and with the archive of a journal after the failing one failing too:
// that journal keeps its CSV as a failed file does, so only a break-off that removes what the
// journals after it wrote leaves what a serial run leaves.
TEST_P(BreakOff, SeveralJournalsAtOnceLeaveWhatOneAfterTheOtherLeaves) {
  TempFolder tmp;
  const RunResult serial = ConvertWithFirstTableFailing(tmp, "1", GetParam());
  const RunResult parallel = ConvertWithFirstTableFailing(tmp, "4", GetParam());
  for (const RunResult* run : {&serial, &parallel}) {
    SCOPED_TRACE(run == &serial ? "--jobs 1" : "--jobs 4");
    EXPECT_EQ(run->status, 1) << run->log;
    EXPECT_NE(run->log.find("Die Verarbeitung wurde abgebrochen"), std::string::npos) << run->log;
    EXPECT_NE(run->log.find("Pr\xC3\xBC"
                            "fung: abgebrochen"),
              std::string::npos)
        << run->log;
    EXPECT_EQ(run->log.find("bestanden"), std::string::npos) << run->log;
    // The journals after the failing one were not converted: no table, no RawData copy.
    for (const std::string& file : run->files) {
      EXPECT_EQ(file.find("ECR00"), std::string::npos) << file;
      EXPECT_FALSE(file.ends_with(".dtu") || file.ends_with(".csv")) << file;
    }
    // What SHA256SUMS lists is only what the run kept.
    const auto sums =
        ReadBytes(tmp.Path(run == &serial ? "out-jobs1" : "out-jobs4") + "/SHA256SUMS");
    ASSERT_TRUE(sums.has_value());
    EXPECT_EQ(sums->find("ECR00"), std::string::npos) << *sums;
  }
  EXPECT_EQ(serial.files, parallel.files);
}

INSTANTIATE_TEST_SUITE_P(Faults, BreakOff, ::testing::Values("", "_0002.dtu"));

}  // namespace
}  // namespace jornavo::test
