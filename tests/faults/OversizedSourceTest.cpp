// OversizedSourceTest -- a source beyond the journal size limit is refused by its size, before a
// byte of it is read or copied, with an error naming the source; the run goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "analyzer/UnitJournalRecords.h"
#include "platform/PlatformFaults.h"
#include "run/UnitBatchRun.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

TEST(OversizedSource, ASparseFileIsRefusedBeforeAnyCopyAndTheNextFileConverts) {
  TempFolder tmp;
  const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 20, .seed = 4});
  WriteJournal(tmp.Path("card/KORAX/EJ/ECR002/EJFILE.SDA"), records);
  // One byte beyond the limit, a few KB on disk.
  const std::string big = tmp.Path("big/EJFILE.SDA");
  fs::create_directories(tmp.Path("big"));
  const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "\x09", 1, 0), 1);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(TJournalRecords::kMaxFileSize + 1)), 0);
  ::close(fd);
  struct stat before {};
  ASSERT_EQ(::stat(big.c_str(), &before), 0);
  if (before.st_blocks * 512 > (1 << 20)) GTEST_SKIP() << "no sparse files on this file system";
  const auto others = FilesWithBytes(tmp.Path(), {"out", "data", "big"});

  // Any read of the big file is refused here too, so that a run reaching for it copies nothing.
  std::vector<std::string> touched;
  platform::SetFileFaultHook([&](platform::FileOp op, const std::string& path) {
    if (path == big) touched.push_back(std::to_string(static_cast<int>(op)));
    return path == big;
  });
  const fs::path out = tmp.Path("out");
  std::ostringstream log, err;
  TBatchConsole console{log, err, false};
  const int status = RunCommandLine(
      {"convert", "--data-dir", tmp.Path("data"), "--output", out.string(), big, tmp.Path("card")},
      "test", console);
  platform::SetFileFaultHook({});

  EXPECT_EQ(status, 1) << log.str() << err.str();
  EXPECT_TRUE(touched.empty()) << "the big file was opened for reading or copying";
  EXPECT_NE(log.str().find("Datei \"" + big + "\" ist zu gro\xC3\x9F f\xC3\xBCr ein Journal"),
            std::string::npos)
      << log.str();
  const std::vector<std::string> files = FilesBelow(out);
  ExpectOneJournalExported(files, log.str());
  // The one RawData copy is the small journal's.
  std::vector<std::string> copies;
  std::copy_if(files.begin(), files.end(), std::back_inserter(copies),
               [](const std::string& f) { return f.starts_with("RawData/"); });
  ASSERT_EQ(copies.size(), 1u) << ::testing::PrintToString(files);
  EXPECT_TRUE(ReadBytes(out / copies[0]) == JournalBytes(records)) << copies[0];

  struct stat after {};
  ASSERT_EQ(::stat(big.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_blocks, before.st_blocks);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(FilesWithBytes(tmp.Path(), {"out", "data", "big"}), others);
}

}  // namespace
}  // namespace jornavo::test
