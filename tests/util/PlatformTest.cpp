// PlatformTest -- the file layer's promises: all-or-nothing output, mapping, listing, paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "support/TempFolder.h"

#ifdef _WIN32
#include <windows.h>
// Names of windows.h that would replace platform:: functions of the same names.
#undef CopyFile
#undef DeleteFile
#endif

namespace jornavo::platform {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Symbolic links need a right on Windows that a test may lack, and wine only pretends to make
// them: the link cases run where a link can really be made, and say so where not.
bool CanMakeSymlinks(const test::TempFolder& tmp) {
  std::error_code ec;
  fs::create_symlink(tmp.Path("probe-target"), tmp.Path("probe-link"), ec);
  const bool made = !ec && fs::is_symlink(tmp.Path("probe-link"));
  fs::remove(tmp.Path("probe-link"), ec);
  if (!made) std::cout << "[ NOTE     ] no symbolic links here: the link cases are skipped\n";
  return made;
}

// Sets (or, with nullptr, removes) an environment variable for the rest of the test.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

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
  const bool symlinks = CanMakeSymlinks(tmp);
  tmp.WriteFile("outside", "outside");
  // Windows never replaces a read-only name, so there the file elsewhere stays writable.
  const fs::perms outsideMode =
      kWindows ? fs::status(tmp.Path("outside")).permissions() : fs::perms(0444);
  fs::permissions(tmp.Path("outside"), outsideMode);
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
      if (!hardLink && !symlinks) continue;
      const std::string path = tmp.Path("final");
      fs::remove(path);
      if (hardLink) {
        fs::create_hard_link(tmp.Path("outside"), path);
      } else {
        fs::create_symlink(tmp.Path("outside"), path);
      }
      // The old fixed temporary name, planted.
      if (symlinks) {
        fs::create_symlink(tmp.Path("outside"), path + ".part");
      } else {
        tmp.WriteFile("final.part", "planted");
      }
      EXPECT_TRUE(c.write(path)) << c.name;
      EXPECT_EQ(tmp.ReadFile("outside"), "outside") << c.name;
      EXPECT_EQ(fs::status(tmp.Path("outside")).permissions(), outsideMode) << c.name;
      if (!symlinks) {
        EXPECT_EQ(tmp.ReadFile("final.part"), "planted") << c.name;
      }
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
  if (CanMakeSymlinks(tmp)) {
    fs::create_symlink(tmp.Path("elsewhere"), tmp.Path(FolderLock::LockFileName));
    EXPECT_FALSE(FolderLock::Acquire(tmp.Path(), result)) << "never through a link";
    EXPECT_FALSE(tmp.Exists("elsewhere"));
  }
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
  // Written by the platform: without a UTF-8 manifest the test's own std::filesystem would
  // read this name in the ANSI code page.
  ASSERT_TRUE(WriteWholeFile(tmp.Dir() + "Ümlaut.sda", ""));
#ifdef _WIN32
  // Hidden on Windows is an attribute, and the system attribute counts as hidden too.
  tmp.WriteFile("hid", "");
  tmp.WriteFile("sys", "");
  SetFileAttributesW(fs::path(tmp.Path("hid")).c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(fs::path(tmp.Path("sys")).c_str(), FILE_ATTRIBUTE_SYSTEM);
  const std::vector<std::string> hidden = {"hid", "sys"};
#else
  const std::vector<std::string> hidden = {".hid"};
#endif
  const bool symlinks = CanMakeSymlinks(tmp);
  if (symlinks) fs::create_directory_symlink(tmp.Path("A"), tmp.Path("c-link"));
  const auto entries = ListDir(tmp.Dir());
  ASSERT_TRUE(entries);
  std::vector<std::string> names;
  for (const DirEntry& e : *entries) {
    names.push_back(e.name);
    // Windows knows no dot rule (wine marks such names hidden itself).
    if (!kWindows || e.name != ".hid") {
      EXPECT_EQ(e.hidden, std::find(hidden.begin(), hidden.end(), e.name) != hidden.end())
          << e.name;
    }
    EXPECT_EQ(e.isDir, e.name == "A") << e.name << ": a link is not walked into";
    EXPECT_EQ(e.isLink, e.name == "c-link") << e.name;
  }
  std::vector<std::string> expected = {".hid", "A", "b.txt"};
  if (symlinks) expected.push_back("c-link");
  if (kWindows) expected.insert(expected.end(), {"hid", "sys"});
  expected.push_back("Ümlaut.sda");  // byte order: UTF-8 after ASCII
  EXPECT_EQ(names, expected);
  EXPECT_FALSE(ListDir(tmp.Path("missing")));
}

// Identity decides "the same folder" and "inside it", however the path is spelt; copies below
// the output make their folders and stop at a file in the way; nested runs keep each other out.
TEST(Platform, IdentityCopiesBelowAndNestedLocks) {
  test::TempFolder tmp;
  const std::string d(1, PathDelim);
  tmp.WriteFile("A/x", "");
  EXPECT_TRUE(IsSameFolder(tmp.Path(), tmp.Path("A") + d + ".."));
  EXPECT_FALSE(IsSameFolder(tmp.Path(), tmp.Path("A")));
  EXPECT_TRUE(IsSameOrInside(tmp.Path("A") + d + "x", tmp.Path()));
  EXPECT_TRUE(IsSameOrInside(tmp.Path("A") + d + "new" + d + "name", tmp.Path("A")));
  EXPECT_FALSE(IsSameOrInside(tmp.Path(), tmp.Path("A")));
  // The root of the drive (or share) a folder lies on: a folder never to be cleared.
  const std::string root = RootFolder(tmp.Path("A"));
  EXPECT_EQ(root.back(), PathDelim) << root;
  EXPECT_TRUE(IsSameOrInside(tmp.Path("A"), root)) << root;
  if (kWindows) {
    EXPECT_EQ(root.size(), 3u) << root;
    EXPECT_EQ(RootFolder("\\\\nas\\kasse\\2021"), "\\\\nas\\kasse\\");
  }
  if (kWindows) {  // names differing only in letter case are one entry there
    std::string upper = tmp.Path("A");
    for (char& c : upper)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    EXPECT_TRUE(IsSameFolder(upper, tmp.Path("a")));
  }

  tmp.WriteFile("j.sda", "journal");
  tmp.WriteFile("out/Blocked", "");
  const std::string out = tmp.Path("out");
  const std::string relative = "RawData" + d + "EJ" + d + "j.sda";
  EXPECT_EQ(CopyFileBelow(tmp.Path("j.sda"), out, relative), CopyResult::Copied);
  EXPECT_EQ(ReadWholeFile(out + d + relative), "journal");
  EXPECT_EQ(CopyFileBelow(tmp.Path("j.sda"), out, "Blocked" + d + "j.sda"),
            CopyResult::LinkInTheWay);
  EXPECT_EQ(CopyFileBelow(tmp.Path("j.sda"), out, "RawData" + d + "s.sda", [] { return true; }),
            CopyResult::Stopped);
  EXPECT_EQ(CopyFileBelow(tmp.Path("j.sda"), out, "RawData" + d + ".." + d + "j.sda"),
            CopyResult::Failed);
  const auto left = ListDir(out + d + "RawData");
  ASSERT_TRUE(left);
  ASSERT_EQ(left->size(), 1u) << "a stopped copy leaves nothing";
  EXPECT_TRUE(DeleteFile(out + d + relative));
  RemoveEmptyFoldersBelow(out, relative);
  EXPECT_FALSE(EntryExists(out + d + "RawData"));
  EXPECT_TRUE(CreateNewFile(out + d + "new"));
  EXPECT_FALSE(CreateNewFile(out + d + "new")) << "never an existing file";

  FolderLock::TResult result = FolderLock::TResult::Failed;
  auto lock = FolderLock::Acquire(out, result);
  ASSERT_TRUE(lock);
  ASSERT_TRUE(CreateDir(out + d + "below"));
  std::string held;
  EXPECT_FALSE(FolderLock::Acquire(out + d + "below", result, &held));
  EXPECT_EQ(result, FolderLock::TResult::Busy);
  EXPECT_TRUE(IsSameFolder(held, out)) << held;
  EXPECT_FALSE(FolderLock::Acquire(tmp.Path(), result, &held));
  EXPECT_EQ(result, FolderLock::TResult::Busy);
  EXPECT_TRUE(IsSameFolder(held, out)) << held;
  EXPECT_FALSE(EntryExists(tmp.Path(FolderLock::LockFileName))) << "a refused lock is removed";
  lock.reset();
  EXPECT_TRUE(FolderLock::Acquire(out + d + "below", result));
  ASSERT_TRUE(CreateDir(tmp.Path("lockdir")));
  ASSERT_TRUE(CreateDir(tmp.Path("lockdir") + d + FolderLock::LockFileName));
  EXPECT_FALSE(FolderLock::Acquire(tmp.Path("lockdir"), result));
  EXPECT_EQ(result, FolderLock::TResult::NotAFile);
}

// Names with umlauts and paths longer than the 260 characters old Windows calls take work with
// every call, and a listing gives the names back as they were written.
TEST(Platform, LongPathsAndUmlautsWork) {
  test::TempFolder tmp;
  std::string folder = tmp.Path();
  while (folder.size() < 320) {
    folder += PathDelim + std::string("Kassenjournal-Müller-") + std::string(20, 'x');
    ASSERT_TRUE(CreateDir(folder)) << folder.size();
  }
  const std::string file = folder + PathDelim + "Prüfprotokoll.html";
  EXPECT_TRUE(WriteWholeFile(file, "ä"));
  EXPECT_TRUE(AppendToFile(file, "ö"));
  EXPECT_EQ(ReadWholeFile(file), "äö");
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(FileSize(file), 4u);
  EXPECT_TRUE(CopyFile(file, file + ".kopie"));
  const auto entries = ListDir(folder);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "Prüfprotokoll.html");
  auto source = SourceFile::Open(file + ".kopie");
  ASSERT_TRUE(source);
  std::string bytes(4, '?');
  EXPECT_TRUE(source->ReadAt(0, bytes.data(), 4));
  EXPECT_EQ(bytes, "äö");
  source.reset();
  EXPECT_TRUE(DeleteFile(file + ".kopie"));
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_TRUE(RemoveDir(folder));
  EXPECT_FALSE(DirectoryExists(folder));
}

#ifndef _WIN32
TEST(Platform, ExpandUserPathResolvesTheHomeFolder) {
  const char* saved = std::getenv("HOME");
  const std::string before = saved ? saved : "";
  SetEnv("HOME", "/home/anna");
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
  SetEnv("HOME", saved ? before.c_str() : nullptr);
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
#else
// "~" is the user's profile; drive letters, shares and both slashes as users type them.
TEST(Platform, ExpandUserPathResolvesTheHomeFolder) {
  const char* saved = std::getenv("USERPROFILE");
  const std::string before = saved ? saved : "";
  SetEnv("USERPROFILE", "C:\\Users\\Anna");
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(ExpandUserPath("~"), "C:\\Users\\Anna");
  EXPECT_EQ(ExpandUserPath("~/Export/../Archiv/"), "C:\\Users\\Anna\\Archiv\\");
  EXPECT_EQ(ExpandUserPath("Export"), cwd + "\\Export");
  SetEnv("USERPROFILE", saved ? before.c_str() : nullptr);
}

TEST(Platform, ExpandFileName) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\a\\b\\..\\c", "C:\\a\\c"},
      {"C:/a/./b/", "C:\\a\\b\\"},
      {"\\\\server\\share\\x\\..", "\\\\server\\share\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandFileName(c.in), c.out) << c.in;
  EXPECT_EQ(ExpandFileName("rel/x"), fs::current_path().string() + "\\rel\\x");
}
#endif

TEST(Platform, PlainCLocalesGiveGermanFormats) {
  if (kWindows) {
    GTEST_SKIP() << "Windows takes the formats from the regional settings, not from LC_ALL; "
                    "its pictures are converted as PlatformWinRules tests";
  }
  const char* saved = std::getenv("LC_ALL");
  const std::string savedValue = saved ? saved : "";
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    SetEnv("LC_ALL", name);
    SetLocaleFormats("", "", 0);
    EXPECT_EQ(ShortDateFormat(), "dd.mm.yyyy") << name;
    EXPECT_EQ(LongTimeFormat(), "hh:nn:ss") << name;
    EXPECT_EQ(DecimalSeparator(), ',') << name;
  }
  // A locale the system does not have falls back to the same German formats.
  SetEnv("LC_ALL", "xx_NOWHERE.UTF-8");
  SetLocaleFormats("", "", 0);
  EXPECT_EQ(ShortDateFormat(), "dd.mm.yyyy");
  SetEnv("LC_ALL", saved ? savedValue.c_str() : nullptr);
  SetLocaleFormats("dd.mm.yyyy", "hh:nn:ss", ',');
}

TEST(Platform, ProgramFolderEndsWithTheSeparator) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), PathDelim);
  SetProgramFolder("/opt/pinned");
  EXPECT_EQ(ProgramFolder(), std::string("/opt/pinned") + PathDelim);
  SetProgramFolder("");
  EXPECT_EQ(ProgramFolder(), folder);
}

}  // namespace
}  // namespace jornavo::platform
