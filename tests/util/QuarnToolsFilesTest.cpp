// QuarnToolsFilesTest -- folder creation and removal, appending with retries, waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "support/TempFolder.h"
#include "util/QuarnTools.h"

namespace jornavo {
namespace {

namespace fs = std::filesystem;

// Records the retry waits instead of sleeping; removes the hooks afterwards.
class RetryHooks {
 public:
  // The hook returns at once, so a test with failing writes runs through its retries without real
  // delay. It captures this, so the object must outlive every wait made while the hook is set. The
  // check on handleEvents demands that retry waits keep the event loop served.
  RetryHooks() {
    SetWaitHook([this](double seconds, bool handleEvents) {
      waits.push_back(seconds);
      EXPECT_TRUE(handleEvents);
    });
  }
  // Clears the file fault hook as well, which the tests set themselves, so a fault cannot leak
  // into the next block or test even when an assertion or exception leaves early.
  ~RetryHooks() {
    SetWaitHook(nullptr);
    platform::SetFileFaultHook(nullptr);
  }
  std::vector<double> waits;
};

TEST(QuarnToolsFiles, WithTrailingBackslash) {
  // An empty path stays empty: a separator added to it would turn "no folder" into the root.
  EXPECT_EQ(WithTrailingBackslash(""), "");
  EXPECT_EQ(WithTrailingBackslash("/data"), std::string("/data") + platform::PathDelim);
  EXPECT_EQ(WithTrailingBackslash("/data/"), "/data/");
}

// In each case folder + name gives the path back unchanged, so the folder part keeps its trailing
// separator and is empty when the path has none.
TEST(QuarnToolsFiles, ExtractFilePathAndName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
#ifdef _WIN32
      {"C:\\card\\KORAX\\EJ\\EJFILE.SDA", "C:\\card\\KORAX\\EJ\\", "EJFILE.SDA"},
      {"C:/card/EJ/EJFILE.SDA", "C:/card/EJ/", "EJFILE.SDA"},  // users type both
      {"EJFILE.SDA", "", "EJFILE.SDA"},
      {"\\\\nas\\out\\", "\\\\nas\\out\\", ""},
      {"a:b.csv", "a:", "b.csv"},  // a drive-relative name
#else
      {"/card/KORAX/EJ/EJFILE.SDA", "/card/KORAX/EJ/", "EJFILE.SDA"},
      {"EJFILE.SDA", "", "EJFILE.SDA"},
      {"/out/", "/out/", ""},
      {"a:b.csv", "", "a:b.csv"},  // ":" separates only on Windows
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
  }
}

TEST(QuarnToolsFiles, ForceFoldersCreatesEveryMissingParent) {
  test::TempFolder tmp;
  ForceFolders(tmp.Path("a/b/c/"));
  EXPECT_TRUE(fs::is_directory(tmp.Path("a/b/c")));
  ForceFolders(tmp.Path("a/b/c"));  // existing: nothing happens
  ForceFolders("");
  // A file in the way: silent, nothing created below it.
  tmp.WriteFile("f", "x");
  // ForceFolders reports nothing here and must not throw, so only the disk shows the outcome.
  ForceFolders(tmp.Path("f/sub"));
  EXPECT_FALSE(fs::exists(tmp.Path("f/sub")));
}

TEST(QuarnToolsFiles, DeleteFolderTreeRemovesReadOnlyFilesAndNestedFolders) {
  test::TempFolder tmp;
  tmp.WriteFile("tree/ro.txt", "x");
  tmp.WriteFile("tree/sub/deeper/f.txt", "y");
  tmp.WriteFile("tree/.hidden", "z");
  // Without any write permission the file becomes read-only on Windows, where that blocks a plain
  // delete; on POSIX systems the folder's permissions decide instead.
  fs::permissions(tmp.Path("tree/ro.txt"), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_TRUE(DeleteFolderTree(tmp.Path("tree"), false));
  EXPECT_TRUE(fs::is_directory(tmp.Path("tree"))) << "without the flag the folder stays";
  // Subfolders are handled with the same flag: emptied of files, but kept.
  ASSERT_TRUE(fs::is_directory(tmp.Path("tree/sub/deeper")));
  EXPECT_TRUE(fs::is_empty(tmp.Path("tree/sub/deeper")));
  EXPECT_FALSE(tmp.Exists("tree/ro.txt"));
  EXPECT_FALSE(tmp.Exists("tree/.hidden"));
  EXPECT_TRUE(DeleteFolderTree(tmp.Path("tree"), true));
  EXPECT_FALSE(fs::exists(tmp.Path("tree")));
  EXPECT_FALSE(DeleteFolderTree(tmp.Path("tree"), true)) << "a missing folder gives false";
}

TEST(QuarnToolsFiles, DeleteFolderTreeNeverFollowsALinkToAFolder) {
  test::TempFolder tmp;
  tmp.WriteFile("outside/keep.txt", "keep");
  fs::create_directories(tmp.Path("tree"));
  std::error_code ec;
  fs::create_directory_symlink(tmp.Path("outside"), tmp.Path("tree/link"), ec);
  // Both checks are needed: the call can report success without having made a link.
  if (ec || !fs::is_symlink(tmp.Path("tree/link"))) {
    GTEST_SKIP() << "no symbolic links here (wine only pretends to make them)";
  }
  EXPECT_TRUE(DeleteFolderTree(tmp.Path("tree"), true));
  EXPECT_FALSE(fs::exists(tmp.Path("tree")));
  EXPECT_EQ(tmp.ReadFile("outside/keep.txt"), "keep");
}

// The failing file sits between two others, so a walk that gave up at b.txt would leave one of
// them behind. The folder has to stay because b.txt is still in it.
TEST(QuarnToolsFiles, DeleteFolderTreeTriesEveryEntryAndKeepsTheFolderOnFailure) {
  test::TempFolder tmp;
  tmp.WriteFile("tree/a.txt", "1");
  tmp.WriteFile("tree/b.txt", "2");
  tmp.WriteFile("tree/c.txt", "3");
  RetryHooks hooks;
  platform::SetFileFaultHook([](platform::FileOp op, const std::string& path) {
    return op == platform::FileOp::Delete &&
           path.ends_with(platform::PathDelim + std::string("b.txt"));
  });
  EXPECT_FALSE(DeleteFolderTree(tmp.Path("tree"), true));
  EXPECT_FALSE(tmp.Exists("tree/a.txt"));
  EXPECT_TRUE(tmp.Exists("tree/b.txt"));
  EXPECT_FALSE(tmp.Exists("tree/c.txt")) << "a failure does not stop the walk";
}

// In byte order "m" falls between "a.csv" and "z.dtu": the first file goes, the subfolder fails,
// the last file is not reached. DeleteFolderTree, by contrast, carries on after a failure.
TEST(QuarnToolsFiles, DeleteFilesInFolderStopsAtTheFirstFailingEntry) {
  test::TempFolder tmp;
  tmp.WriteFile("dest/a.csv", "1");
  tmp.WriteFile("dest/m/inner.txt", "2");  // a subfolder counts as a failure
  tmp.WriteFile("dest/z.dtu", "3");
  tmp.WriteFile("dest/.keep", "4");
  EXPECT_FALSE(DeleteFilesInFolder(tmp.Path("dest")));
  EXPECT_FALSE(tmp.Exists("dest/a.csv"));
  EXPECT_TRUE(tmp.Exists("dest/m/inner.txt"));
  EXPECT_TRUE(tmp.Exists("dest/z.dtu")) << "nothing after the failure is deleted";
  EXPECT_TRUE(tmp.Exists("dest/.keep"));

  // With the obstacle gone, a second call gets through to z.dtu.
  fs::remove_all(tmp.Path("dest/m"));
  EXPECT_TRUE(DeleteFilesInFolder(tmp.Path("dest")));
  EXPECT_FALSE(tmp.Exists("dest/z.dtu"));
  EXPECT_TRUE(tmp.Exists("dest/.keep")) << "dot entries are skipped";
  EXPECT_FALSE(DeleteFilesInFolder(tmp.Path("missing")));
}

// The flag adds CR LF after the text, so an empty text with the flag just ends the line begun by
// the call before it. The byte E4 alone is not valid UTF-8 and must arrive unconverted.
TEST(QuarnToolsFiles, AppendStringToFileCreatesFolderAndAppends) {
  test::TempFolder tmp;
  const std::string file = tmp.Path("new/dir/log.txt");
  AppendStringToFile(file, "eins", true, 5);
  AppendStringToFile(file, "zwei\xE4", false, 5);
  AppendStringToFile(file, "", true, 5);
  EXPECT_EQ(tmp.ReadFile("new/dir/log.txt"), "eins\r\nzwei\xE4\r\n");
}

TEST(QuarnToolsFiles, AppendStringToFileRetriesThenRaisesTheExactText) {
  test::TempFolder tmp;
  const std::string file = tmp.Path("log.txt");
  {
    RetryHooks hooks;
    int calls = 0;
    // Only writes are counted, since && skips ++calls for other operations. Calls 1 to 4 fail, the
    // fifth gives 5 < 5 and goes through: five tries with four waits between them.
    platform::SetFileFaultHook([&](platform::FileOp op, const std::string&) {
      return op == platform::FileOp::Write && ++calls < 5;  // the fifth try succeeds
    });
    AppendStringToFile(file, "late", true, 5);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(hooks.waits.size(), 4u);
    for (double w : hooks.waits) {
      EXPECT_GE(w, 0.1);
      EXPECT_LT(w, 0.6);
      // Rounding must not change the value: 0.237 s gives 237, while 0.2375 s would give 237.5
      // against 238 and fail.
      EXPECT_DOUBLE_EQ(w * 1000, static_cast<int>(w * 1000 + 0.5)) << "whole milliseconds";
    }
  }
  EXPECT_EQ(tmp.ReadFile("log.txt"), "late\r\n");
  {
    RetryHooks hooks;
    int calls = 0;
    platform::SetFileFaultHook([&](platform::FileOp op, const std::string&) {
      // True for every write, so the counter runs but no try succeeds.
      return op == platform::FileOp::Write && ++calls > 0;
    });
    try {
      AppendStringToFile(file, "never", true, 3);
      ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Can't AppendStringToFile \"" + file + "\"");
    }
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(hooks.waits.size(), 2u) << "no wait after the last try";
  }
  // The failed tries left no part of their text behind.
  EXPECT_EQ(tmp.ReadFile("log.txt"), "late\r\n");
}

TEST(QuarnToolsWait, WaitsAtLeastTheTimeAndPumpsEvents) {
  int pumped = 0;
  SetEventPump([&] { ++pumped; });
  const uint64_t start = platform::TickCountMs();
  // 50.9 ms loses its fraction, so the lower bound below is 50 and not 51. The upper bound is wide
  // to allow for a busy machine.
  WaitWithMessages(0.0509, true);  // cut to 50 ms
  const uint64_t elapsed = platform::TickCountMs() - start;
  EXPECT_GE(elapsed, 50u);
  EXPECT_LT(elapsed, 1000u);
  EXPECT_GE(pumped, 2) << "events are handled while waiting";
  EXPECT_LT(pumped, 50) << "sleeps between checks instead of spinning";

  pumped = 0;
  WaitWithMessages(0, true);
  EXPECT_EQ(pumped, 1) << "one look at the events even without waiting";
  WaitWithMessages(0.02, false);
  EXPECT_EQ(pumped, 1) << "no events without the flag";
  // The pump refers to the local counter, so it must be removed before the test returns.
  SetEventPump(nullptr);
}

// The values are random, so many draws are checked against the same half-open range the retry test
// expects.
TEST(QuarnToolsWait, RandomRetryWaitStaysInRange) {
  for (int i = 0; i < 500; ++i) {
    const double w = RandomRetryWait();
    ASSERT_GE(w, 0.1);
    ASSERT_LT(w, 0.6);
  }
}

}  // namespace
}  // namespace jornavo
