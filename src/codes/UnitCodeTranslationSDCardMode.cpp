// UnitCodeTranslationSDCardMode -- the SD-card operation names and the ZB-F241 "#" number map.
#include "codes/UnitCodeTranslationSDCardMode.h"

#include <iterator>

#include "codes/CodeTable.h"

namespace jornavo {

namespace {

// Names SD-card operations per register model and turns the "#" numbers of the ZB-F241 into line
// codes. SDCardModeName picks a column through SDCardColumn and reads kSDCardModeNames;
// SDCardCodeMap searches the separate table kSDCardCodes. The two tables overlap, because the
// ZB-F241 column holds each mapped operation under both of its keys. MapAgreesWithNames compares
// them while compiling, so a change to one that contradicts the other does not build. Nothing here
// changes at run time.
constexpr std::string_view kNone;

// Columns: KM-C190 and TR family | ZB-F241 | ZB-F311/F321, ZB-F411, ZB-F281. The ZB-F241 column
// names each operation twice: under its line code (0x0101 ... 0x0602) and under the number its
// lines print after "#" (0x0140 ... 0x0998).
constexpr codes::TColumnRow<3> kSDCardModeNames[] = {
    {0x0101, {"SAVE ONLY SALES DATA DAILY", "FORMAT SD CARD", "SAVE SALES DATA"}},
    {0x0102, {"SAVE ONLY SALES DATA TERM", kNone, kNone}},
    {0x0103, {"SAVE ONLY EJ DATA", kNone, kNone}},
    {0x0104, {"SAVE ONLY T-LOG DATA", kNone, kNone}},
    {0x0105, {"SAVE ONLY CLOSED TRANSACTION", kNone, kNone}},
    {0x0106, {"SAVE ONLY IND. PROGRAMMING DATA", kNone, "SAVE IND.PGM"}},
    {0x0107, {"SAVE ONLY ALL PROGRAMMING DATA", kNone, "SAVE ALL PGM"}},
    {0x0108, {"SAVE ONLY CUSTOMER NAME LIST", kNone, kNone}},
    {0x0109, {"SAVE ONLY ALL RAM", kNone, kNone}},
    {0x010A, {"SAVE ONLY SSP", kNone, "SAVE SSR"}},
    {0x0140, {kNone, "FORMAT SD CARD", kNone}},
    {0x0141, {kNone, "SAVE ALL PGM DATA", kNone}},
    {0x0144, {kNone, "SAVE ALL RAM DATA", kNone}},
    {0x0147, {kNone, "LOAD ALL PGM DATA", kNone}},
    {0x0148, {kNone, "LOAD ALL RAM DATA", kNone}},
    {0x0151, {kNone, "SAVE VATID DATA", kNone}},
    {0x0157, {kNone, "LOAD VATID DATA", kNone}},
    {0x0201, {"SAVE CLEAR EJ DATA", "SAVE ALL PGM DATA", "SAVE F ONL EJ"}},
    {0x0202, {"SAVE CLEAR T-LOG DATA", "SAVE ALL RAM DATA", kNone}},
    {0x0203, {"SAVE CLEAR CLOSED TRANSACTION", "SAVE VATID DATA", kNone}},
    {0x0301, {"CLEAR LOAD IND. PROGRAMMING DATA", "LOAD ALL PGM DATA", kNone}},
    {0x0302, {"CLEAR LOAD ALL PROGRAMMING DATA", "LOAD ALL RAM DATA", kNone}},
    {0x0303, {"CLEAR LOAD CUSTOMER NAME LIST", "LOAD VATID DATA", kNone}},
    {0x0304, {"CLEAR LOAD ALL RAM", kNone, "SAVE ALL RAM DATA"}},
    {0x0305, {"CLEAR LOAD SSP", kNone, "LOAD SSR"}},
    {0x0306, {"CLEAR LOAD ROM VERSION UPDATE", kNone, "ROM VERSION UPDATE"}},
    {0x0401, {"LOAD ONLY IND. PROGRAMMING DATA", "SAVE SALES DATA", "LOAD IND. PGM"}},
    {0x0402, {"LOAD ONLY ALL PROGRAMMING DATA", kNone, "LOAD ALL PGM"}},
    {0x0403, {"LOAD ONLY CUSTOMER NAME LIST", kNone, kNone}},
    {0x0501, {"FOLDER CREATE CONTROL", "SAVE AND CLEAR EJ DATA", "FOLDER CREATE"}},
    {0x0502, {kNone, kNone, "FOLDER SELECTION"}},
    {0x0601, {"FORMATTING", "SAVE SSR DATA", "FORMATTING"}},
    {0x0602, {kNone, "LOAD SSR DATA", kNone}},
    {0x0650, {kNone, "SAVE SALES DATA", kNone}},
    {0x0750, {kNone, "SAVE AND CLEAR EJ DATA", kNone}},
    {0x0996, {kNone, "SAVE SSR DATA", kNone}},
    {0x0998, {kNone, "LOAD SSR DATA", kNone}},
};

// Used by both SDCardColumn and the compile-time check, so the two read the same column. It has to
// change along with the column order of kSDCardModeNames.
constexpr std::size_t kZBF241Column = 1;

// Number is the value printed after "#", Code the line code that replaces it. Name serves the
// compile-time check alone; SDCardCodeMap does not read it.
struct TSDCardCodeRow {
  std::uint16_t Number;
  std::uint16_t Code;
  std::string_view Name;  // the name of both keys in the ZB-F241 column
};

// The rows ascend by Number, not by Code: 0x0147 gives 0x0301, but the next number, 0x0151, gives
// 0x0203.
constexpr TSDCardCodeRow kSDCardCodes[] = {
    {0x0140, 0x0101, "FORMAT SD CARD"},         {0x0141, 0x0201, "SAVE ALL PGM DATA"},
    {0x0144, 0x0202, "SAVE ALL RAM DATA"},      {0x0147, 0x0301, "LOAD ALL PGM DATA"},
    {0x0148, 0x0302, "LOAD ALL RAM DATA"},      {0x0151, 0x0203, "SAVE VATID DATA"},
    {0x0157, 0x0303, "LOAD VATID DATA"},        {0x0650, 0x0401, "SAVE SALES DATA"},
    {0x0750, 0x0501, "SAVE AND CLEAR EJ DATA"}, {0x0996, 0x0601, "SAVE SSR DATA"},
    {0x0998, 0x0602, "LOAD SSR DATA"},
};

static_assert(std::size(kSDCardModeNames) == 37 && codes::IsOrdered<3>(kSDCardModeNames));

// An unknown key and a key whose ZB-F241 cell is kNone both give an empty view, so the caller has
// to rule out empty names itself.
consteval std::string_view ZBF241Name(std::uint16_t key) {
  for (const auto& row : kSDCardModeNames) {
    if (row.Code == key) return row.Texts[kZBF241Column];
  }
  return {};
}

// A mapped number and its code must name the same operation, or the line would change its name
// when its code is rewritten.
consteval bool MapAgreesWithNames() {
  for (std::size_t i = 0; i < std::size(kSDCardCodes); ++i) {
    const TSDCardCodeRow& row = kSDCardCodes[i];
    // Strictly ascending numbers also rule out duplicates, of which SDCardCodeMap would find just
    // the first. The first row has no predecessor, so i > 0 must be tested before i - 1 is used.
    if (i > 0 && row.Number <= kSDCardCodes[i - 1].Number) return false;
    // Without the test for an empty name, a nameless row whose two keys are missing from the names
    // table would pass, as empty equals empty. A row that passes: 0x0750 and 0x0501 both read
    // "SAVE AND CLEAR EJ DATA" in column 1.
    if (row.Name.empty() || ZBF241Name(row.Number) != row.Name ||
        ZBF241Name(row.Code) != row.Name) {
      return false;
    }
  }
  return true;
}
static_assert(std::size(kSDCardCodes) == 11 && MapAgreesWithNames());

int SDCardColumn(TModelType model) {
  switch (model) {
    case mtKMC190:
    case mtTR610:
    case mtTR4200:
    case mtTR4215:
      return 0;
    case mtZBF241:
      return static_cast<int>(kZBF241Column);
    case mtZBF311321:
    case mtZBF411:
    case mtZBF281:
      return 2;
    // KM-C520/530 has no column in this table, so it shares the -1 with mtNotSet.
    case mtKMC520_530:
    case mtNotSet:
      break;
  }
  return -1;
}

}  // namespace

// The same key can mean different operations: 0x0401 is "LOAD ONLY IND. PROGRAMMING DATA" for
// mtKMC190, "SAVE SALES DATA" for mtZBF241 and "LOAD IND. PGM" for mtZBF411. The model must
// therefore be the one that printed the line.
std::string SDCardModeName(std::uint16_t key, TModelType model) {
  const int column = SDCardColumn(model);
  if (column < 0) return std::string();
  return codes::LookUpColumn<3>(kSDCardModeNames, key, static_cast<std::size_t>(column));
}

std::uint16_t SDCardCodeMap(int number) {
  for (const TSDCardCodeRow& row : kSDCardCodes) {
    // Compared as int, so a number above 0xFFFF is not cut down: 0x10998 does not match 0x0998 and
    // ends at 0. No row has the code 0, so that result cannot be mistaken for a mapping.
    if (row.Number == number) return row.Code;
  }
  return 0;
}

}  // namespace jornavo
