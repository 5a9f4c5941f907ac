// PlatformTest -- the file layer's promises: all-or-nothing output, mapping, listing, paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "support/TempFolder.h"

namespace jornavo::platform {
namespace {

namespace fs = std::filesystem;

TEST(Platform, OutputFileAppearsOnlyWhenClosedSuccessfully) {
  test::TempFolder tmp;
  const std::string path = tmp.Path("out.csv");
  {
    auto out = OutputFile::Create(path);
    ASSERT_TRUE(out);
    std::string big(5u << 20, 'x');  // larger than the buffer
    EXPECT_TRUE(out->Write("head;"));
    EXPECT_TRUE(out->Write(big));
    EXPECT_TRUE(out->Write("tail"));
    EXPECT_FALSE(fs::exists(path)) << "not under its name while being written";
    EXPECT_TRUE(out->Close());
  }
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 5u + (5u << 20) + 4u);
  EXPECT_EQ(tmp.ReadFile("out.csv").substr(0, 6), "head;x");

  {  // never closed: gone, and the earlier file stays as it was
    auto out = OutputFile::Create(path);
    ASSERT_TRUE(out);
    out->Write("half");
  }
  EXPECT_EQ(fs::file_size(path), 5u + (5u << 20) + 4u);
  for (const auto& e : fs::directory_iterator(tmp.Path()))
    EXPECT_FALSE(IsTempFileName(e.path().filename().string())) << "left " << e.path();

  {  // a failing write: Close reports it, nothing replaces the old file
    int writes = 0;
    SetFileFaultHook(
        [&](FileOp op, const std::string&) { return op == FileOp::Write && ++writes > 1; });
    auto out = OutputFile::Create(path);
    ASSERT_TRUE(out);
    out->Write(std::string(5u << 20, 'y'));
    EXPECT_FALSE(out->Close());
    SetFileFaultHook(nullptr);
  }
  EXPECT_EQ(fs::file_size(path), 5u + (5u << 20) + 4u);
  for (const auto& e : fs::directory_iterator(tmp.Path()))
    EXPECT_FALSE(IsTempFileName(e.path().filename().string())) << "left " << e.path();
  EXPECT_FALSE(OutputFile::Create(tmp.Path("missing/out.csv")));
}

// Every writer goes through a temporary file of its own: an entry already standing under any
// name it could use, a link above all, is never opened, and the earlier file under the final
// name is replaced whole, its own bytes and mode untouched when it is a link elsewhere.
TEST(Platform, WritersNeverOpenAnExistingFileAndReplaceTheFinalNameWhole) {
  test::TempFolder tmp;
  tmp.WriteFile("outside", "outside");
  fs::permissions(tmp.Path("outside"), fs::perms(0444));
  tmp.WriteFile("source", "new bytes");
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> write;
  } cases[] = {
      {"WriteWholeFile", [](const std::string& p) { return WriteWholeFile(p, "new bytes"); }},
      {"CopyFile", [&](const std::string& p) { return CopyFile(tmp.Path("source"), p); }},
      {"OutputFile",
       [](const std::string& p) {
         auto out = OutputFile::Create(p);
         return out && out->Write("new bytes") && out->Close();
       }},
  };
  for (const auto& c : cases) {
    for (const bool hardLink : {false, true}) {
      const std::string path = tmp.Path("final");
      fs::remove(path);
      if (hardLink) {
        fs::create_hard_link(tmp.Path("outside"), path);
      } else {
        fs::create_symlink(tmp.Path("outside"), path);
      }
      fs::create_symlink(tmp.Path("outside"), path + ".part");  // the old fixed temporary name
      EXPECT_TRUE(c.write(path)) << c.name;
      EXPECT_EQ(tmp.ReadFile("outside"), "outside") << c.name;
      EXPECT_EQ(fs::status(tmp.Path("outside")).permissions(), fs::perms(0444)) << c.name;
      EXPECT_FALSE(fs::is_symlink(path)) << c.name;
      EXPECT_EQ(tmp.ReadFile("final"), "new bytes") << c.name;
      fs::remove(path + ".part");
      for (const auto& e : fs::directory_iterator(tmp.Path()))
        EXPECT_FALSE(IsTempFileName(e.path().filename().string()))
            << c.name << " left " << e.path();
    }
  }
  EXPECT_TRUE(DeleteFile(tmp.Path("final")));
  EXPECT_TRUE(IsTempFileName("EJ20210323_0000.csv.0123456789abcdef.part"));
  EXPECT_TRUE(IsTempFileName("x.dtu.0123456789abcdef.part.aB3xYz"));  // the ZIP library's own
  EXPECT_FALSE(IsTempFileName("EJ20210323_0000.csv.part"));
  EXPECT_FALSE(IsTempFileName("notes.0123456789ABCDEF.part"));
  EXPECT_FALSE(IsTempFileName("0123456789abcdef.part"));
  for (const char* shortName : {"", "a", "a.bcdefg", ".part", "x.part.abcdef"})
    EXPECT_FALSE(IsTempFileName(shortName)) << shortName;
}

// The lock keeps a second holder out until it is released, also within one process; a lock
// file without a holder (a killed run's) does not count.
TEST(Platform, FolderLockIsExclusiveAndALeftoverFileDoesNotBlock) {
  test::TempFolder tmp;
  tmp.WriteFile(FolderLock::LockFileName, "");  // left by a killed run
  FolderLock::TResult result = FolderLock::TResult::Failed;
  auto lock = FolderLock::Acquire(tmp.Path(), result);
  ASSERT_TRUE(lock);
  EXPECT_EQ(result, FolderLock::TResult::Locked);
  EXPECT_FALSE(FolderLock::Acquire(tmp.Dir(), result));
  EXPECT_EQ(result, FolderLock::TResult::Busy);
  lock.reset();
  EXPECT_FALSE(tmp.Exists(FolderLock::LockFileName));
  lock = FolderLock::Acquire(tmp.Dir(), result);
  EXPECT_TRUE(lock);
  lock.reset();
  EXPECT_FALSE(FolderLock::Acquire(tmp.Path("missing"), result));
  EXPECT_EQ(result, FolderLock::TResult::Failed);
  fs::create_symlink(tmp.Path("elsewhere"), tmp.Path(FolderLock::LockFileName));
  EXPECT_FALSE(FolderLock::Acquire(tmp.Path(), result)) << "never through a link";
  EXPECT_FALSE(tmp.Exists("elsewhere"));
}

TEST(Platform, SourceFileReadsExactlyTheBytesOfItsSize) {
  test::TempFolder tmp;
  const std::string bytes("\x00\x01\xFFrec\r\n", 8);
  tmp.WriteFile("j.sda", bytes);
  auto file = SourceFile::Open(tmp.Path("j.sda"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Size(), 8u);
  std::string got(8, '?');
  ASSERT_TRUE(file->ReadAt(0, got.data(), 8));
  EXPECT_EQ(got, bytes);
  ASSERT_TRUE(file->ReadAt(5, got.data(), 3));
  EXPECT_EQ(got.substr(0, 3), "c\r\n");
  EXPECT_FALSE(file->ReadAt(5, got.data(), 4)) << "past the size taken at opening";
  // Shortened by someone else after opening: the read fails instead of delivering less.
  fs::resize_file(tmp.Path("j.sda"), 4);
  EXPECT_FALSE(file->ReadAt(0, got.data(), 8));
  EXPECT_TRUE(file->ReadAt(0, got.data(), 4));

  tmp.WriteFile("empty.sda", "");
  auto empty = SourceFile::Open(tmp.Path("empty.sda"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Size(), 0u);
  EXPECT_FALSE(SourceFile::Open(tmp.Path("none.sda")));
  EXPECT_FALSE(SourceFile::Open(tmp.Dir())) << "a folder is no file";
}

TEST(Platform, WholeFilesAndCopies) {
  test::TempFolder tmp;
  EXPECT_TRUE(WriteWholeFile(tmp.Path("a"), std::string("1\0"
                                                        "2",
                                                        3)));
  EXPECT_EQ(ReadWholeFile(tmp.Path("a")), std::string("1\0"
                                                      "2",
                                                      3));
  EXPECT_TRUE(WriteWholeFile(tmp.Path("a"), "new"));
  EXPECT_EQ(ReadWholeFile(tmp.Path("a")), "new");
  EXPECT_TRUE(CopyFile(tmp.Path("a"), tmp.Path("b")));
  EXPECT_EQ(tmp.ReadFile("b"), "new");
  EXPECT_FALSE(CopyFile(tmp.Path("none"), tmp.Path("b")));
  EXPECT_EQ(tmp.ReadFile("b"), "new") << "a failed copy leaves the target alone";
  EXPECT_TRUE(AppendToFile(tmp.Path("b"), "+"));
  EXPECT_EQ(FileSize(tmp.Path("b")), 4u);
  EXPECT_TRUE(RenameFile(tmp.Path("b"), tmp.Path("a")));
  EXPECT_EQ(tmp.ReadFile("a"), "new+");
  EXPECT_FALSE(ReadWholeFile(tmp.Path("b")));
  EXPECT_FALSE(FileSize(tmp.Dir()));
  EXPECT_TRUE(FileWriteTime(tmp.Path("a")).has_value());
}

TEST(Platform, ListDirIsSortedAndMarksFoldersAndHiddenEntries) {
  test::TempFolder tmp;
  tmp.WriteFile("b.txt", "");
  tmp.WriteFile("A/x", "");
  tmp.WriteFile(".hid", "");
  fs::create_directory_symlink(tmp.Path("A"), tmp.Path("c-link"));
  const auto entries = ListDir(tmp.Dir());
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 4u);
  EXPECT_EQ((*entries)[0].name, ".hid");
  EXPECT_TRUE((*entries)[0].hidden);
  EXPECT_EQ((*entries)[1].name, "A");
  EXPECT_TRUE((*entries)[1].isDir);
  EXPECT_EQ((*entries)[2].name, "b.txt");
  EXPECT_FALSE((*entries)[2].isDir);
  EXPECT_EQ((*entries)[3].name, "c-link");
  EXPECT_FALSE((*entries)[3].isDir) << "a link is not walked into";
  EXPECT_FALSE(ListDir(tmp.Path("missing")));
}

TEST(Platform, ExpandUserPathResolvesTheHomeFolder) {
  const char* saved = std::getenv("HOME");
  const std::string before = saved ? saved : "";
  ::setenv("HOME", "/home/anna", 1);
  const std::string cwd = fs::current_path().string();
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"~", "/home/anna"},
      {"~/Export", "/home/anna/Export"},
      {"~/Export/../Archiv/", "/home/anna/Archiv/"},
      {"/srv/~/x", "/srv/~/x"},     // only a leading "~"
      {"Export", cwd + "/Export"},  // relative paths are made absolute
      {"a~/b", cwd + "/a~/b"},
      {"~root/x", "/root/x"},  // another user's home
      {"~no-such-user-here/x", cwd + "/~no-such-user-here/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandUserPath(c.in), c.out) << c.in;
  }
  if (saved) {
    ::setenv("HOME", before.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(Platform, ExpandFileName) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/a/b/../c", "/a/c"}, {"/a/./b/", "/a/b/"}, {"/../x", "/x"},
      {"/a//b", "/a/b"},     {"/", "/"},           {"/a/b/c/../../d/e.txt", "/a/d/e.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandFileName(c.in), c.out) << c.in;
  EXPECT_EQ(ExpandFileName("rel/x"), ExpandFileName(fs::current_path().string() + "/rel/x"));
}

TEST(Platform, PlainCLocalesGiveGermanFormats) {
  const char* saved = std::getenv("LC_ALL");
  const std::string savedValue = saved ? saved : "";
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    setenv("LC_ALL", name, 1);
    SetLocaleFormats("", "", 0);
    EXPECT_EQ(ShortDateFormat(), "dd.mm.yyyy") << name;
    EXPECT_EQ(LongTimeFormat(), "hh:nn:ss") << name;
    EXPECT_EQ(DecimalSeparator(), ',') << name;
  }
  // A locale the system does not have falls back to the same German formats.
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  SetLocaleFormats("", "", 0);
  EXPECT_EQ(ShortDateFormat(), "dd.mm.yyyy");
  if (saved) {
    setenv("LC_ALL", savedValue.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
}

TEST(Platform, ProgramFolderEndsWithTheSeparator) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), PathDelim);
  SetProgramFolder("/opt/pinned");
  EXPECT_EQ(ProgramFolder(), "/opt/pinned/");
  SetProgramFolder("");
  EXPECT_EQ(ProgramFolder(), folder);
}

}  // namespace
}  // namespace jornavo::platform
