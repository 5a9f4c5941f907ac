// UnitCodeTranslationReportNames -- the X and Z report names of each register family.
#include <iterator>

#include "codes/CodeTable.h"
#include "codes/UnitCodeTranslationReports.h"

namespace jornavo {

namespace {

// Turns the code of an X or Z report into its English name for one register model. ReportName asks
// ReportColumn which of the four text columns belongs to the model, then looks the code up in
// kReportNames and takes the text of that column. A model without a column is turned away before
// the table is read. The table is constant and checked while compiling, so a lookup keeps no state
// and needs no setup call. kNone, a default-constructed and so empty view, fills the cells of
// families that have no name for a code.
constexpr std::string_view kNone;

// Columns: KM-C190 and TR family | KM-C520/530 | ZB-F241 | ZB-F311/F321, ZB-F411, ZB-F281.
constexpr codes::TColumnRow<4> kReportNames[] = {
    {0x0001, {"GENERAL", "GENERAL", "GENERAL", "GENERAL"}},
    {0x0002, {"BALANCE", "BALANCE", kNone, "BALANCE"}},
    {0x0003, {"DEPT ALL", "DEPT/GROUP", kNone, "DEPT"}},
    {0x0004, {"DEPT IND. GROUP", "DEPT IND. GROUP", kNone, "DEPT BY GROUP"}},
    {0x0005, {"GROUP TOTAL", "GROUP TOTAL", kNone, "DEPT GROUP TOTAL"}},
    {0x0006, {"PLU RANGE", "PLU/EAN", "PLU RANGE", "PLU BY RANGE"}},
    {0x0007, {"PLU BY DPT", "PLU/EAN BY DPT", kNone, "PLU BY DEPT"}},
    {0x0008, {"PLU IND. GROUP", "PLU/EAN IND. GROUP", kNone, kNone}},
    {0x0009, {"PLU GROUP TOTAL", "PLU/EAN GROUP TOTAL", kNone, kNone}},
    {0x000A, {"STOCK", "STOCK", kNone, kNone}},
    {0x000C, {"PLU TOP20", "PLU TOP20", kNone, kNone}},
    {0x000D, {"PLU_ZERO_SALES", "PLU ZERO SALES", kNone, "0 SALES"}},
    {0x000E, {"PLU MIN.STOCK", kNone, kNone, kNone}},
    {0x000F, {"PLU GROUP BY HOURLY", kNone, kNone, kNone}},
    {0x0010, {"TRANSACTION", "TRANSACTION", kNone, "TRANSACTION"}},
    {0x0011, {"TL_ID ( CID )", "TL-ID", kNone, "TL-ID"}},
    {0x0012, {"COMMISSION SALE", "COMMISSION", kNone, kNone}},
    {0x0013, {"TAX", kNone, kNone, kNone}},
    {0x0014, {"CHIEF", kNone, kNone, kNone}},
    {0x0015, {"ALL CLERK", "ALL CLERK", kNone, "ALL CLERK"}},
    {0x0016, {"IND. CLERK", "IND. CLERK", kNone, "IND. CLERK"}},
    {0x0017, {"DD", kNone, kNone, kNone}},
    {0x0018, {"EMPLOYEE", kNone, kNone, kNone}},
    {0x0019, {"EMPLOYEE ADJUSTMENT", kNone, kNone, kNone}},
    {0x001A, {"EMPLOYEE ACTIVE STATUS", kNone, kNone, kNone}},
    {0x001B, {"HOURLY", "HOURLY", "HOURLY", "HOURLY"}},
    {0x001C, {"LABOR COST%", kNone, kNone, kNone}},
    {0x001D, {"DAILY NET", "DAILY NET", kNone, "DAILY NET"}},
    {0x001E, {"DD RESET", kNone, kNone, kNone}},
    {0x001F, {"INGREDIENT STOCK", kNone, kNone, kNone}},
    {0x0020, {"GLU", "GLU", kNone, "GLU BY RANGE"}},
    {0x0021, {"GLU BY CLERK", "GLU BY CLERK", kNone, "GLU BY CLERK"}},
    {0x0022, {"DRIVE THRO", kNone, kNone, kNone}},
    {0x0023, {"DRIVE THRO BY CLERK", kNone, kNone, kNone}},
    {0x0024, {"STACKED REPORT 1", "STACKED REPORT 1", kNone, kNone}},
    {0x0025, {"STACKDE REPORT 2", "STACKDE REPORT 2", kNone, kNone}},
    {0x0026, {"BILL REPORT", kNone, kNone, kNone}},
    {0x0027, {"EURO FUNCTION", kNone, "EURO FUNCTION", kNone}},
    {0x0028, {"SERVICE TIME REPORT", kNone, kNone, kNone}},
    {0x0029, {"PLU COMBO SALES", kNone, kNone, kNone}},
    {0x002A, {"EMPLOYEE OVER TIME", kNone, kNone, kNone}},
    {0x002B, {"PLU PICK UP", "PLU PICK UP", kNone, "PLU/EAN PICKUP"}},
    {0x002C, {"COMBO PICK UP", kNone, kNone, kNone}},
    {0x002D, {"PLU STOCK PICK UP", "PLU STOCK PICK UP", kNone, kNone}},
    {0x002E, {"PLU CATEGORY", "PLU CATEGORY", kNone, kNone}},
    {0x002F, {"ALL CASHIER", "ALL CASHIER", kNone, kNone}},
    {0x0030, {"IND. CASHIER", "IND. CASHIER", kNone, kNone}},
    {0x0031, {"CUSTOMER SALES1", kNone, kNone, kNone}},
    {0x0032, {"CUSTOMER SALES2", kNone, kNone, kNone}},
    {0x0033, {"CUSTOMER BY AMT", kNone, kNone, kNone}},
    {0x0034, {"CHARGE ACCOUNT", kNone, kNone, kNone}},
    {0x0035, {"NON-ACCESS CUSTOMER", kNone, kNone, kNone}},
    {0x0036, {"CUSTOMER DELETE", kNone, kNone, kNone}},
    {0x0037, {"EAN DELETE", "EAN DELETE", kNone, "NON-ACCESSED EAN"}},
    {0x0038, {"CUSTOMER ORDERING", kNone, kNone, kNone}},
    {0x0039, {"CCD SHIFT ENTRY", kNone, kNone, kNone}},
    {0x0040, {"ORDERMASK DATA ENTRY", kNone, kNone, kNone}},
    {0x0041, {"STOCK TRANSFER", kNone, kNone, kNone}},
    {0x0042, {"PROMOTION PLU REPORT", kNone, kNone, kNone}},
    {0x0043, {"CSTM_ORDER_DATE", kNone, kNone, kNone}},
    {0x0044, {"ROOM GLU RANGE", kNone, kNone, kNone}},
    {0x0045, {"ROOM GLU BY CLERK RANGE", kNone, kNone, kNone}},
    {0x0046, {"EMPLOYEE TRANSACTION", kNone, kNone, kNone}},
    {0x0047, {"CLOSED TRANSACTION", kNone, kNone, "SCM(+)"}},
    {0x0048, {"FIRST LAST PLU SALE", kNone, kNone, "SCM(-)"}},
    {0x00A0,
     {"ELECTRONIC JOURNAL", "ELECTRONIC JOURNAL", "ELECTRONIC JOURNAL", "ELECTRONIC JOURNAL"}},
    {0x00A1, {"DSR LOG", kNone, kNone, kNone}},
    {0x00A8, {"SCM(+) JOB", "SCM(+) JOB", kNone, kNone}},
    {0x00A9, {"SCM(-) JOB", "SCM(-) JOB", kNone, kNone}},
    {0x00B0, {kNone, kNone, "ELECTRONIC JOURNAL (LATEST 10 RECS)", kNone}},
    {0x00C1, {"XZ_RESET_CLEAR", kNone, kNone, kNone}},
};

// The build stops when the row count differs from 71, so adding or removing a row means changing
// the number here too. The codes have gaps, such as 0x000A to 0x000C and 0x0039 to 0x0040, so the
// position of a row cannot be worked out from its code.
static_assert(std::size(kReportNames) == 71 && codes::IsOrdered<4>(kReportNames));

// The result is an index into the texts of a row, 0 to 3, or -1 for a model without report names.
// The numbers must follow the column order of kReportNames: swapping two columns there alone would
// still compile and give a model the names of another family.
int ReportColumn(TModelType model) {
  switch (model) {
    case mtKMC190:
    case mtTR610:
    case mtTR4200:
    case mtTR4215:
      return 0;
    case mtKMC520_530:
      return 1;
    case mtZBF241:
      // ZB-F241 must not share column 3 with the other ZB-F models: it would then get BALANCE for
      // 0x0002, where its own column has no name.
      return 2;
    case mtZBF311321:
    case mtZBF411:
    case mtZBF281:
      return 3;
    // mtNotSet leaves the switch for the -1 below, as does a value that matches no case.
    case mtNotSet:
      break;
  }
  return -1;
}

}  // namespace

// Example: 0x0037 is "EAN DELETE" for mtKMC190 (column 0) and "NON-ACCESSED EAN" for mtZBF411
// (column 3), while the cell for mtZBF241 (column 2) is kNone.
std::string ReportName(std::uint16_t code, TModelType model) {
  const int column = ReportColumn(model);
  // This test has to come before the cast below, since -1 as std::size_t would become a huge
  // column index.
  if (column < 0) return std::string();
  return codes::LookUpColumn<4>(kReportNames, code, static_cast<std::size_t>(column));
}

}  // namespace jornavo
