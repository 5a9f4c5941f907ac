// SwitchesTest -- command-line switches: letter case, quotes, and what does not count.
#include <gtest/gtest.h>

#include "app/UnitGlobals.h"

namespace jornavo {
namespace {

// Runs ParseSwitches over a table of argument lists and compares six global flags with the
// expected ones. Current copies the globals into a Flags value, which is compared as a whole and
// printed by name when a case fails.
struct Flags {
  bool debug, extract, hex, clear, noAsk, unhandled;
  bool operator==(const Flags&) const = default;
};

Flags Current() {
  // Filled by position, so the order has to follow the members of Flags; as all are bool, a swap
  // would still compile.
  return {DebugMode,    ExtractMode,    UseHexItemCodes,
          ClearDestDir, DoNotAskBefore, LogUnhandledItemcodes};
}

std::ostream& operator<<(std::ostream& os, const Flags& f) {
  return os << "debug=" << f.debug << " extract=" << f.extract << " hex=" << f.hex
            << " clear=" << f.clear << " noAsk=" << f.noAsk << " unhandled=" << f.unhandled;
}

TEST(ParseSwitches, Table) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    // An empty {} means all six false. Five switches can set six flags because /DEBUG_MODE also
    // turns on LogUnhandledItemcodes.
    Flags expected;
  } cases[] = {
      {"none", {}, {false, false, false, false, false, false}},
      {"lower case", {"/extract#mode"}, {false, true, false, false, false, false}},
      {"quoted", {"\"/EXTRACT#MODE\""}, {false, true, false, false, false, false}},
      {"blanks and quote", {"  \"/Extract#Mode\"\t"}, {false, true, false, false, false, false}},
      {"hyphen instead of slash", {"-extract#mode", "--EXTRACT#MODE"}, {}},
      {"debug sets unhandled codes", {"/debug_mode"}, {true, false, false, false, false, true}},
      {"all five, repeated",
       {"/USEHEXITEMCODES", "/cleardestdir", "/DoNotAskBefore", "/DEBUG_MODE", "/EXTRACT#MODE",
        "/usehexitemcodes"},
       {true, true, true, true, true, true}},
      {"unknown and program path ignored", {"C:\\jornavo.exe", "/VERBOSE", "extract#mode"}, {}},
      {"inner text must match whole", {"/EXTRACT#MODEX", "x/DEBUG_MODE"}, {}},
  };
  for (const auto& c : cases) {
    // Clears what the previous case switched on; the call after the loop does so for later tests.
    InitGlobals();
    ParseSwitches(c.args);
    EXPECT_EQ(Current(), c.expected) << c.name;
  }
  InitGlobals();
}

}  // namespace
}  // namespace jornavo
