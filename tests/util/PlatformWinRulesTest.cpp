// PlatformWinRulesTest -- Windows path forms and locale pictures, checked on every system.
#include <gtest/gtest.h>

#include "platform/PlatformWinRules.h"

namespace jornavo::platform::win {
namespace {

std::string OtherDrive(char drive) {
  return drive == 'D' || drive == 'd' ? "D:\\Daten\\Kasse" : "";
}

TEST(PlatformWinRules, FullPathReadsEveryFormAUserTypes) {
  const std::string cwd = "C:\\Users\\Anna\\Export";
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\a\\b\\..\\c", "C:\\a\\c"},
      {"C:/a/./b/", "C:\\a\\b\\"},  // forward slashes, a trailing separator kept
      {"c:\\..\\..\\x", "c:\\x"},   // never above the root
      {"C:\\", "C:\\"},
      {"C:", "C:\\Users\\Anna\\Export"},                      // the current drive's folder
      {"C:karte\\EJ", "C:\\Users\\Anna\\Export\\karte\\EJ"},  // relative to that drive
      {"D:karte", "D:\\Daten\\Kasse\\karte"},                 // another drive's own folder
      {"E:karte", "E:\\karte"},                               // a drive without one: its root
      {"\\Temp\\x", "C:\\Temp\\x"},                           // the current drive's root
      {"karte/../EJ", "C:\\Users\\Anna\\Export\\EJ"},
      {"..\\..\\..\\..\\..", "C:\\"},
      {"\\\\server\\share\\a\\..\\b", "\\\\server\\share\\b"},
      {"//server/share", "\\\\server\\share\\"},
      {"\\\\server\\share\\..\\..", "\\\\server\\share\\"},  // a share is a root
      {"\\\\?\\C:\\lang\\pfad", "C:\\lang\\pfad"},
      {"\\\\?\\UNC\\server\\share\\x", "\\\\server\\share\\x"},
      {"C:\\Export.\\a. .\\b ", "C:\\Export\\a\\b"},  // Windows drops trailing dots and blanks
      {"C:\\Müller\\Kasse", "C:\\Müller\\Kasse"},
      {"\\\\.\\pipe\\kennwort", "\\\\.\\pipe\\kennwort"},  // a device, not a path
  };
  for (const auto& c : cases)
    EXPECT_EQ(FullPath(c.in, cwd, OtherDrive), c.out) << c.in;
  // The current folder on a share: "\x" is that share's root.
  EXPECT_EQ(FullPath("\\x", "\\\\nas\\kasse\\2021", OtherDrive), "\\\\nas\\kasse\\x");
  EXPECT_EQ(FullPath("x", "\\\\nas\\kasse\\2021", OtherDrive), "\\\\nas\\kasse\\2021\\x");
}

TEST(PlatformWinRules, RootsAndLongPaths) {
  EXPECT_EQ(RootLength("C:\\"), 3u);
  EXPECT_EQ(RootLength("C:\\a\\b"), 3u);
  EXPECT_EQ(RootLength("\\\\server\\share\\a"), 15u);
  EXPECT_EQ(RootLength("a\\b"), 0u);
  EXPECT_EQ(LongPathForm("C:\\a"), "\\\\?\\C:\\a");
  EXPECT_EQ(LongPathForm("\\\\server\\share\\a"), "\\\\?\\UNC\\server\\share\\a");
  EXPECT_EQ(LongPathForm("\\\\?\\C:\\a"), "\\\\?\\C:\\a");
  EXPECT_EQ(LongPathForm("\\\\.\\pipe\\p"), "\\\\.\\pipe\\p");
}

TEST(PlatformWinRules, TildeIsTheUsersProfile) {
  const std::string home = "C:\\Users\\Anna";
  const std::string cwd = "D:\\Kasse";
  EXPECT_EQ(ExpandUserPath("~", home, cwd, nullptr), "C:\\Users\\Anna");
  EXPECT_EQ(ExpandUserPath("~\\Export", home, cwd, nullptr), "C:\\Users\\Anna\\Export");
  EXPECT_EQ(ExpandUserPath("~/Export/../Archiv/", home, cwd, nullptr), "C:\\Users\\Anna\\Archiv\\");
  EXPECT_EQ(ExpandUserPath("~anna", home, cwd, nullptr), "D:\\Kasse\\~anna");  // no other user
  EXPECT_EQ(ExpandUserPath("a~", home, cwd, nullptr), "D:\\Kasse\\a~");
  EXPECT_EQ(ExpandUserPath("~", "", cwd, nullptr), "D:\\Kasse\\~");  // no profile known
}

TEST(PlatformWinRules, PicturesBecomeFormatLetters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"dd.MM.yyyy", "dd.mm.yyyy"},                                  // German
      {"d.M.yyyy", "dd.mm.yyyy"},       {"M/d/yyyy", "mm/dd/yyyy"},  // US
      {"yyyy-MM-dd", "yyyy-mm-dd"},     {"dd/MM/yy", "dd/mm/yy"},
      {"ddd dd.MM.yyyy", "dd.mm.yyyy"},  // a day name has no counterpart
      {"HH:mm:ss", "hh:nn:ss"},         {"h:mm:ss tt", "hh:nn:ss"},  // 12-hour clocks as 24-hour
      {"tt hh:mm:ss", "hh:nn:ss"},      {"HH.mm' Uhr'", "hh.nn Uhr"},
      {"HH:mm' h'", "hh:nn"},  // a quoted text that FormatDateTime would read as a pattern
      {"gg yyyy/MM/dd", "yyyy/mm/dd"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureToPattern(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace jornavo::platform::win
