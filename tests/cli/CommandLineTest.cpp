// CommandLineTest -- the arguments jornavo-cli accepts, and the one-line errors it gives.
#include "run/UnitCommandLine.h"

#include <gtest/gtest.h>

namespace jornavo {
namespace {

// Both parses write into the same options object, so the second one also shows that nothing set by
// the first survives.
TEST(CommandLine, LongOptionsAndOriginalSwitches) {
  TCliOptions o;
  std::string error;
  // Long options take their value from the next argument or after "=". The switch words match in
  // either case, even with quotes or blanks around them: "\"/UseHexItemCodes\"" and "
  // /CLEARDESTDIR " both count.
  ASSERT_TRUE(ParseCommandLine(
      {"convert", "--output", "out", "--extract-mode", "/debug_mode", "\"/UseHexItemCodes\"",
       " /CLEARDESTDIR ", "--data-dir=d", "--language", "EN", "--jobs", "3", "--receipt-workers=5",
       "/media/card/EJFILE.SDA", "folder"},
      o, error))
      << error;
  EXPECT_EQ(o.Command, TCliOptions::cmdConvert);
  EXPECT_EQ(o.OutputDir, "out");
  EXPECT_EQ(o.DataDir, "d");
  // Language names ignore case too: "EN" gives 2. Without --language the field is 0, as the second
  // parse shows.
  EXPECT_EQ(o.Language, 2);
  EXPECT_EQ(o.Jobs, 3);
  EXPECT_EQ(o.ReceiptWorkers, 5);
  EXPECT_TRUE(o.ExtractMode);
  EXPECT_TRUE(o.DebugMode);
  EXPECT_TRUE(o.UseHexItemCodes);
  EXPECT_TRUE(o.ClearDestDir);
  // An absolute path is a source, not a switch: only the five switch words are switches.
  EXPECT_EQ(o.Sources, (std::vector<std::string>{"/media/card/EJFILE.SDA", "folder"}));

  // "--" ends the options, so what follows is a source even if it reads like an option or a
  // switch.
  ASSERT_TRUE(ParseCommandLine({"convert", "--dest=base", "/EXTRACT#MODE", "/donotaskbefore", "--",
                                "--output", "/DEBUG_MODE"},
                               o, error))
      << error;
  EXPECT_EQ(o.DestBase, "base");
  EXPECT_TRUE(o.ExtractMode);
  // DebugMode was true after the first parse. It is false here only if the parse resets it and
  // leaves the "/DEBUG_MODE" after "--" alone.
  EXPECT_FALSE(o.DebugMode);
  EXPECT_EQ(o.Language, 0);
  EXPECT_EQ(o.Sources, (std::vector<std::string>{"--output", "/DEBUG_MODE"}));
}

TEST(CommandLine, HelpAndVersion) {
  TCliOptions o;
  std::string error;
  // The last case names no SOURCE, which is an error for convert, yet --help still makes the parse
  // succeed.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"convert", "--output", "o", "--help"}}) {
    ASSERT_TRUE(ParseCommandLine(args, o, error)) << args.back();
    EXPECT_EQ(o.Command, TCliOptions::cmdHelp) << args.back();
  }
  ASSERT_TRUE(ParseCommandLine({"--version"}, o, error));
  EXPECT_EQ(o.Command, TCliOptions::cmdVersion);
  EXPECT_NE(UsageText().find("convert [options] SOURCE..."), std::string::npos);
}

struct UsageErrorCase {
  std::vector<std::string> args;
  const char* message;  // part of the one-line error
};

TEST(CommandLine, UsageErrorsGiveOneLine) {
  // A following long option is not taken as a value, so "--output --extract-mode" lacks one, while
  // "--jobs -1" does read "-1" and fails on the range. "2x" fails as well: the whole value must be
  // a number. A switch word does not count as a SOURCE.
  const UsageErrorCase cases[] = {
      {{}, "missing command"},
      {{"export", "x"}, "unknown command 'export'"},
      {{"convert", "--output", "o", "--frobnicate", "x"}, "unknown option '--frobnicate'"},
      {{"convert", "--output", "o", "-x", "x"}, "unknown option '-x'"},
      {{"convert", "--output", "o", "-extract#mode", "x"}, "unknown option"},
      {{"convert", "--output", "o", "--password", "pw", "x"}, "(CONVERT/ArchivePassword)"},
      {{"convert", "x", "--output"}, "option '--output' needs a value"},
      {{"convert", "--output", "--extract-mode", "x"}, "option '--output' needs a value"},
      {{"convert", "--output=", "x"}, "option '--output' needs a value"},
      {{"convert", "--dest", "d", "--data-dir"}, "option '--data-dir' needs a value"},
      {{"convert", "--output", "o", "--language", "fr", "x"}, "takes de or en"},
      {{"convert", "--output", "o", "--jobs", "0", "x"}, "'--jobs' takes a number from 1 to"},
      {{"convert", "--output", "o", "--jobs=2x", "x"}, "'--jobs' takes a number from 1 to"},
      {{"convert", "--output", "o", "--jobs", "-1", "x"}, "'--jobs' takes a number from 1 to"},
      {{"convert", "--output", "o", "--receipt-workers", "0", "x"},
       "'--receipt-workers' takes a number from 1 to"},
      {{"convert", "--output", "o", "--extract-mode=1", "x"}, "takes no value"},
      {{"convert", "--output", "o", "--dest", "d", "x"}, "either --output or --dest"},
      {{"convert", "x"}, "needs --output DIR or --dest DIR"},
      {{"convert", "--output", "o"}, "at least one SOURCE"},
      {{"convert", "--output", "o", "/EXTRACT#MODE"}, "at least one SOURCE"},
  };
  for (const UsageErrorCase& c : cases) {
    // Fresh options for each case, so no earlier arguments can hide or cause an error.
    TCliOptions o;
    std::string error;
    std::string joined;
    for (const std::string& a : c.args)
      joined += a + " ";
    EXPECT_FALSE(ParseCommandLine(c.args, o, error)) << joined;
    EXPECT_NE(error.find(c.message), std::string::npos) << joined << "-> " << error;
    // The message itself holds no line break, not even at its end.
    EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
  }
}

}  // namespace
}  // namespace jornavo
