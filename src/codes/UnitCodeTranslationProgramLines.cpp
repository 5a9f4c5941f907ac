// UnitCodeTranslationProgramLines -- programming-mode line names of TR-610 and ZB-F241.
#include <algorithm>
#include <iterator>

#include "codes/CodeTable.h"
#include "codes/UnitCodeTranslationPGM.h"

namespace jornavo {

namespace {

using codes::Code;
using codes::Counted;
using codes::Range;
using codes::TCodeRow;

// TR-610: the code alone decides.
constexpr TCodeRow kTR610Lines[] = {
    Code(0x0000, "ARTICLE"),
    Code(0x0001, "DEPARTMENT"),
    Code(0x0002, "PLU/EAN"),
    Code(0x0003, "DYNAMIC EAN"),
    Code(0x0004, "PLU RANGE"),
    Code(0x0005, "PLU STOCK"),
    Code(0x0006, "STOCK OVER"),
    Code(0x0007, "STOCK ADD"),
    Code(0x0008, "STOCK SUB"),
    Code(0x0009, "SET PLU TABLE"),
    Code(0x000A, "LINK PLU TABLE"),
    Code(0x000B, "CONDIMENT TABLE"),
    Code(0x000C, "MIX MATCH"),
    Code(0x000D, "SCALE TABLE"),
    Code(0x000E, "DIRECT KEY"),
    Code(0x000F, "FUNCTION"),
    Code(0x0010, "MINUS"),
    Code(0x0011, "PERCENT"),
    Code(0x0012, "COMMISSION"),
    Code(0x0013, "SERVICE CHARGE"),
    Code(0x0014, "TIP"),
    Code(0x0015, "DEPOSIT"),
    Code(0x0016, "RA"),
    Code(0x0017, "PO"),
    Code(0x0018, "MEDIA"),
    Code(0x0019, "CASH"),
    Code(0x001A, "CHECK"),
    Code(0x001B, "CREDIT"),
    Code(0x001C, "EXCHANGE"),
    Code(0x001D, "CID"),
    Code(0x001E, "CH/CG"),
    Code(0x001F, "CA/CK"),
    Code(0x0020, "TEXT"),
    Code(0x0021, "FUNCTION TEXT"),
    Code(0x0022, "DEPT.GROUP"),
    Code(0x0023, "PLU GROUP"),
    Code(0x0024, "PERSONNEL"),
    Code(0x0025, "CLERK"),
    Code(0x0026, "REGISTER"),
    Code(0x0027, "MACHINE#"),
    Code(0x0028, "CC#"),
    Code(0x0029, "INTERVAL TIMER"),
    Code(0x002A, "DATE/TIME"),
    Code(0x002B, "OPTIONAL FEATURE"),
    Code(0x002C, "FUNC.PROHIBITION"),
    Code(0x002D, "FUNC.SELECTION1"),
    Code(0x002E, "FUNC.SELECTION2"),
    Code(0x002F, "PRINTING SELECTION1"),
    Code(0x0030, "PRINTING SELECTION2"),
    Code(0x0031, "DISPLAY SELECT"),
    Code(0x0032, "REPORT"),
    Code(0x0033, "0 SKIP"),
    Code(0x0034, "GENERAL REPORT FORMAT"),
    Code(0x0035, "HOURLY REPORT"),
    Code(0x0036, "STACKED REPORT"),
    Code(0x0037, "MESSAGE"),
    Code(0x0038, "RECEIPT LOGO"),
    Code(0x0039, "FREE TEXT"),
    Code(0x003A, "VP TEXT"),
    Code(0x003B, "BILL TEXT"),
    Code(0x003C, "PAYEE NAME"),
    Code(0x003D, "DEVICE CONFIG"),
    Code(0x003E, "GLU CODE RANGE"),
    Code(0x003F, "GLU CODE"),
    Code(0x0040, "TAX"),
    Counted(0x0041, 0x0046, "TAX1", "TAX6"),
    Code(0x0047, "ORGANIZER RCV"),
    Code(0x0048, "AUTO KEY"),
    Code(0x0049, "PRINTER"),
    Code(0x004A, "DIRECT KEY"),
    Code(0x004B, "SCALE TABLE"),
    Code(0x004C, "VERSION PRINT"),
    Code(0x004D, "DD PRESET"),
    Code(0x004E, "DD OPERATOR"),
    Code(0x004F, "DD DOWN LOADING"),
    Code(0x0050, "LOCAL DD"),
    Code(0x0051, "PGM PLU MENU KEY"),
    Code(0x0052, "EURO FUNCTION"),
    Code(0x0053, "CURRENCY"),
    Code(0x0054, "COMBO MEAL"),
    Code(0x0055, "BILL FOOTER"),
    Code(0x0056, "E.BILL MESSAGE"),
    Counted(0x0057, 0x005F, "FOREIGN 1", "FOREIGN 9"),
    Code(0x0060, "FOREIGN DRAWER#"),
    Code(0x0061, "TERMINAL"),
    Code(0x0062, "DRINK DISPENSER"),
    Code(0x0063, "ONLINE CONFIG"),
    Code(0x0064, "INLINE CONFIG"),
    Code(0x0065, "T-LOG"),
    Code(0x0066, "TRANSACTION"),
    Code(0x0067, "CLERK"),
    Code(0x0068, "HOURLY"),
    Code(0x0069, "DAILY"),
    Code(0x006A, "SIGN ON FLAG"),
    Code(0x006B, "GLU USED FLAG"),
    Code(0x006C, "ROM VERSION"),
    Code(0x006D, "MWS CONFIG"),
    Code(0x006E, "DELETE"),
    Code(0x006F, "DEL.CODE"),
    Code(0x0070, "EAN NON-PLU"),
    Code(0x0071, "EAN OTHERS"),
    Code(0x0072, "EAN DELETE"),
    Code(0x0073, "PRESS CODE"),
    Code(0x0074, "CASHIER"),
    Code(0x0075, "CUSTOMER DATA"),
    Code(0x0076, "CUSTOMER PROG."),
    Code(0x0077, "EXCHANGE"),
    Code(0x0078, "EURO"),
    Code(0x0079, "VMP CONFIG"),
    Code(0x007A, "FUNCTION KEY"),
    Code(0x007B, "FUNCTION MENU KEY"),
    Code(0x007C, "FUNCTION KEY SETTING"),
    Code(0x007D, "MANAGER"),
    Code(0x007E, "EMPLOYEE"),
    Code(0x007F, "JOB LOCATE TBL"),
    Code(0x0080, "SCROLL MESSAGE FOR POLE"),
    Code(0x0081, "GROUP DISCOUNT %"),
    Code(0x0082, "BONUS POINT"),
    Code(0x0083, "EAN PLU CONVERT TABLE"),
    Code(0x0084, "ITF PLU CONVERT TABLE"),
    Code(0x0085, "CRATE TABLE"),
    Code(0x0086, "HAPPY HOUR"),
    Code(0x0087, "WORKING TIME SHIFT"),
    Code(0x0088, "HOTEL TRANSFER"),
    Code(0x0089, "FOREIGN CURRENCY"),
    Code(0x008A, "CURRENCY MONEY"),
    Counted(0x008B, 0x009E, "MONEY1", "MONEY20"),
    Code(0x009F, "TRANS. RPT FORMAT"),
    Code(0x00A0, "CLERK RPT FORMAT"),
    Code(0x00A1, "BONUS POINT TABLE"),
    Code(0x00A2, "BONUS POINT REDEMPTION"),
    Code(0x00A3, "PLU HOURLY GROUP"),
    Code(0x00A4, "PLU INFORMATION TEXT"),
    Code(0x00A5, "KEY COLOR"),
    Code(0x00A6, "E.JOURNAL"),
    Code(0x00A7, "TRAINING CLERK"),
    Code(0x00A8, "MISC. FUNCTIONS"),
    Code(0x00A9, "CONTACTLESS KEY"),
    Code(0x00AA, "CLERK KEY DEL."),
    Code(0x00AB, "ORDERMASK"),
    Code(0x00AC, "BRANCHES"),
    Code(0x00AD, "STOCK TRANSFER (MASK)"),
    Code(0x00AE, "SCROLL MESSAGE FOR MAIN DISPLAY"),
    Code(0x00AF, "DEPT. REPORT FORMAT"),
    Code(0x00B0, "LICENSE"),
    Code(0x00B1, "NON CASH TIP TITLE TEXT"),
    Range(0x00B2, 0x00B4, "Orderman string resource"),
    Code(0x00B5, "ORDERMAN MEDIA 01"),
    Code(0x00B6, "ORDERMAN MEDIA 02"),
    Code(0x00B7, "ORDERMAN MEDIA 03"),
    Code(0x00B8, "ORDERMAN MEDIA 04"),
    Code(0x00B9, "ORDERMAN MEDIA 05"),
    Code(0x00BA, "ORDERMAN MEDIA 06"),
    Code(0x00BB, "ORDERMAN MEDIA 07"),
    Code(0x00BC, "ORDERMAN MEDIA 08"),
    Code(0x00BD, "ORDERMAN MEDIA 09"),
    Counted(0x00BE, 0x00C8, "ORDERMAN MEDIA 10", "ORDERMAN MEDIA 20"),
    Code(0x00C9, "ORDERMAN DISCOUNT"),
    Code(0x00CA, "ORDERMAN DOWNLOAD"),
    Code(0x00CB, "ORDERMAN DOWNLOAD ALL"),
    Code(0x00CC, "ORDERMAN DOWNLOAD OTHER"),
    Code(0x00CD, "ORDERMAN DOWNLOAD PLU"),
    Code(0x00CE, "DD CREDIT CLEAR"),
    Code(0x00CF, "AUTO GENERATE GLU"),
    Code(0x00D0, "MESSAGE OPTIONS"),
    Code(0x00D1, "LCD SCREEN SROLL SPEED"),
    Code(0x00D2, "POLE DISPLAY SROLL INTERVALL"),
    Code(0x00D3, "POLE DISPLAY SROLL SPEED"),
    Code(0x00D4, "HALF CUT SEQUENCE"),
    Code(0x00D5, "FULL CUT SEQUENCE"),
    Code(0x00D6, "MASK ATTRIBUTE"),
    Code(0x00D7, "SD CARD REPORTS"),
    Code(0x00D8, "VALUE"),
    Code(0x00D9, "AUTO MENU"),
    Code(0x00DA, "AUTO KEY SEQUENCE"),
    Code(0x00DB, "BACKUP SEND"),
    Code(0x00DC, "BACKUP RECEIVE"),
    Code(0x00DD, "VAT ID"),
    Code(0x0102, "DEVICE CONFIG"),
    Code(0x0103, "CUSTOMER CHARGE (MEDIA)"),
    Code(0x0200, "GLU LAYOUT KEY"),
    Code(0x0201, "NAME & ADDRESS"),
    Code(0x0202, "ALL PGM"),
    Code(0x0203, "DEPARTMENT PRICE"),
    Code(0x0204, "PLU/EAN PRICE"),
    Code(0x0300, "D-EAN LOAD"),
    Code(0x0400, "DATA CLEAR"),
    Code(0x0401, "DATA CLEAR - EJ"),
    Code(0x0402, "DATA CLEAR - TLOG"),
    Code(0x0403, "DATA CLEAR - TRANSACTION"),
    Code(0x0404, "DATA CLEAR - CLERK"),
    Code(0x0405, "DATA CLEAR - CASHIER"),
    Code(0x0406, "DATA CLEAR - HOURLY"),
    Code(0x0407, "DATA CLEAR - DAILY NET"),
    Code(0x0408, "DATA CLEAR - SIGN ON"),
    Code(0x0409, "DATA CLEAR - GLU FLAG"),
    Code(0x0500, "DD READING"),
    Code(0x0600, "DD SETTING"),
    Code(0x0700, "INITIAL DOWNLOAD"),
    Code(0x0800, "MAINTENANCE DOWNLOAD"),
    Code(0x0900, "DECLARE & RECOVERY MA/BMA"),
};

// The lookup is a binary search, so a row out of order or overlapping its neighbour must stop the
// build. The 201 counts rows, not codes: a Counted or Range row is one, however many codes it
// spans, and the number has to be changed with every row added or removed. Code 0x0043 falls in
// the row 0x0041 to 0x0046, which starts at 1, so it reads 1 + 2 = 3, "TAX3". ORDERMAN MEDIA 01 to
// 09 are single rows because Counted rejects numbers with a leading zero.
static_assert(std::size(kTR610Lines) == 201 && codes::IsOrdered(kTR610Lines));

// ZB-F241: some codes name their line only on a report receipt (flag) or by the "#" number the
// line begins with. The rows of one code are tried in order; kAny closes them.
constexpr int kAny = -1;
// Both markers are negative to stay apart from real "#" numbers, which are 0 or more.
constexpr int kWhenFlag = -2;

// Unlike TCodeRow, a row covers one code only, and the same code may stand in several rows that
// differ in When.
struct TZBF241LineRow {
  std::uint16_t Code;
  int When;  // kAny, kWhenFlag, or the "#" number that selects the row
  std::string_view Text;
};

// Rows with a "#" number come before the kAny row of their code, as the first match wins. Code
// 0x0018 with number 0x13 gives the exchange date line, while with number 0 it passes the three
// numbered rows and ends at "LOGO PRINTING". Codes 0x0001 to 0x0006 have a flag row alone, so
// without the flag they have no name.
constexpr TZBF241LineRow kZBF241Lines[] = {
    {0x0001, kWhenFlag, "PGM DATA REPORT1: FUNCTIONS"},
    {0x0002, kWhenFlag, "PGM DATA REPORT2: SYSTEM PRESET"},
    {0x0003, kWhenFlag, "PRINTER DENSITY REPORT"},
    {0x0004, kWhenFlag, "DEPT DATA REPORT"},
    {0x0005, kWhenFlag, "PLU DATA REPORT"},
    {0x0006, kWhenFlag, "ROM VERSION REPORT"},
    {0x0012, kAny, "DATE AND TIME"},
    {0x0013, 0x02, "CONSECUTIVE NO."},
    {0x0013, kAny, "MACHINE NO."},
    {0x0014, kAny, "PRINT FORMAT"},
    {0x0015, kAny, "RCPT PRINT FORMAT"},
    {0x0016, kAny, "EURO FUNCTIONS"},
    {0x0017, kAny, "POWER SAVING"},
    {0x0018, 0x12, "EURO PROGRAMMING"},
    {0x0018, 0x13, "CURRENCY EXCHANGE DATE(LOCAL/EURO)"},
    {0x0018, 0x14, "CURRENCY EXCHANGE TIME(LOCAL/EURO)"},
    {0x0018, kAny, "LOGO PRINTING"},
    {0x0019, kAny, "SAVE SD FUNCTIONS"},
    {0x001A, kAny, "THERMAL PRINTER DENSITY CONTROL"},
    {0x001B, kAny, "OTHERS1 PGM"},
    {0x001C, kAny, "OTHERS2 PGM"},
    {0x001D, kAny, "OTHERS3 PGM"},
    {0x001E, kAny, "OTHERS4 PGM"},
    {0x001F, kAny, "OTHERS5 PGM"},
    {0x0020, kAny, "OTHERS6 PGM"},
    {0x0021, kAny, "OTHERS7 PGM"},
    {0x0022, kAny, "OTHERS8 PGM"},
    {0x0023, kAny, "OTHERS9 PGM"},
    {0x0024, kAny, "GT2 PGM"},
    {0x0025, 0x76, "GENERAL Z1 RESET REPORT COUNTER"},
    {0x0025, kAny, "GT3 PGM"},
    {0x0026, kAny, "GENERAL Z2 RESET REPORT COUNTER"},
    {0x0027, kAny, "DOMESTIC CURRENCY SYMBOL"},
    {0x0028, kAny, "TEXT CHG (TO DEFAULTS)"},
    {0x0029, kAny, "ALL COUNTER AND TOTALIZER RESET"},
    {0x002A, kAny, "EUROPEAN FISCAL SPEC"},
    {0x002B, kAny, "VATID"},
    {0x002C, kAny, "VATID TEXT"},
};

// Checks neighbouring rows at compile time. Equal codes are allowed here, unlike in
// codes::IsOrdered, since a code may have several rows. Two rows with the same code and the same
// "#" number would pass, and the lookup would take the first.
consteval bool ZBF241LinesOrdered() {
  for (std::size_t i = 1; i < std::size(kZBF241Lines); ++i) {
    const TZBF241LineRow& prev = kZBF241Lines[i - 1];
    const TZBF241LineRow& row = kZBF241Lines[i];
    // A falling code would break the binary search in ZBF241LineName and split the rows of one
    // code into separate groups.
    if (row.Code < prev.Code) return false;
    // Nothing may follow the row that closes a code.
    if (row.Code == prev.Code && (prev.When == kAny || prev.When == kWhenFlag)) return false;
  }
  return true;
}
// A misplaced row fails the build, so the lookup needs no check of its own at run time.
static_assert(ZBF241LinesOrdered());

// Jumps to the first row of the code, then walks that code's rows until one fits. With code 0x0025
// and number 0x76 the first row matches and gives the Z1 counter line; with any other number that
// row is passed and the kAny row gives "GT3 PGM".
std::string ZBF241LineName(std::uint16_t code, bool flag, int number) {
  // lower_bound is needed because it lands on the first of several rows with equal code; starting
  // at a later one would skip the numbered rows and lose their priority.
  auto it =
      std::lower_bound(std::begin(kZBF241Lines), std::end(kZBF241Lines), code,
                       [](const TZBF241LineRow& row, std::uint16_t c) { return row.Code < c; });
  // The end test stands first, since the last code's rows run up to the end of the table and the
  // end itself must not be read.
  for (; it != std::end(kZBF241Lines) && it->Code == code; ++it) {
    // The test When >= 0 keeps a negative number from the caller from matching a marker: a number
    // of -2 would otherwise select a flag row although the flag is off.
    if (it->When == kAny || (it->When == kWhenFlag && flag) ||
        (it->When >= 0 && it->When == number)) {
      return std::string(it->Text);
    }
  }
  // Reached when the table lacks the code, or when none of its rows fits, such as code 0x0005
  // without the flag.
  return std::string();
}

}  // namespace

// Chooses the table by model; the tables give the same code different meanings. Code 0x0012 is
// "COMMISSION" on mtTR610 but "DATE AND TIME" on mtZBF241, so a name is only right together with
// the model of the journal.
std::string ProgramLineName(std::uint16_t code, TModelType model, bool flag, int number) {
  switch (model) {
    case mtTR610:
      // The flag and number play no part here. A code in a gap between rows, such as 0x00DE, gives
      // the empty text.
      return codes::LookUp(code, kTR610Lines);
    case mtZBF241:
      return ZBF241LineName(code, flag, number);
    default:
      // An empty result does not tell a model without a table from a code without a name.
      return std::string();
  }
}

}  // namespace jornavo
