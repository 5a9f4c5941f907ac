// UnitCodeTranslationSRV -- the service-mode job names of each register family.
#include "codes/UnitCodeTranslationSRV.h"

#include <iterator>

#include "codes/CodeTable.h"

namespace jornavo {

namespace {

// Gives the English name of a service-mode job for a register model. SRVCodeName gets the model's
// column from SRVColumn and looks the code up in kSRVNames, a constant table whose size and order
// are checked while compiling. Cells with kNone mark jobs that have no name for that family.
constexpr std::string_view kNone;

// Columns: KM-C190 and TR family | KM-C520/530 | ZB-F family.
constexpr codes::TColumnRow<3> kSRVNames[] = {
    {0x0031, {"MASTER RESET NETHERLAND", kNone, kNone}},
    {0x0047, {"MASTER RESET NORWAY", kNone, kNone}},
    {0x0049, {"MASTER RESET GERMANY", kNone, kNone}},
    {0x0101, {"SYSTEM PRESET", "SYSTEM PRESET", kNone}},
    {0x0102, {"DEVICE CONFIG", kNone, kNone}},
    {0x0103, {"FREE KEY LAYOUT", "FREE KEY LAYOUT", kNone}},
    {0x0104, {"FUNCTION BAR", kNone, kNone}},
    {0x0105, {"FILE", "FILE", kNone}},
    {0x0106, {"SSP", "SSR", "SSR"}},
    {0x0107, {"GT/Z COUNTER", "GT/Z COUNTER", kNone}},
    {0x0108, {"CURRENCY TEXT", "CURRENCY TEXT", kNone}},
    {0x0109, {"SRV SECRET CODE", kNone, kNone}},
    {0x010A, {"DISPLAY LAYOUT", kNone, kNone}},
    {0x010B, {"KEY INITIAL", kNone, kNone}},
    {0x010C, {"SUPERVISOR", kNone, kNone}},
    {0x010D, {"MEMORY INITIAL", kNone, "MEMORY INITIAL"}},
    {0x010E, {"BACKUP SEND", kNone, kNone}},
    {0x010F, {"BACKUP RECEIVE", kNone, kNone}},
    {0x0110, {"CONTACTLESS KEY", kNone, kNone}},
    {0x0111, {"CLERK KEY DEL", kNone, kNone}},
    {0x0112, {"ORDERMAN SYSTEM", kNone, kNone}},
    {0x0201, {"IRC SETUP SATELLITE", kNone, kNone}},
    {0x0202, {"IRC SETUP MASTER", kNone, kNone}},
    {0x0203, {"IRC SETUP BACKUP MASTER", kNone, kNone}},
    {0x0204, {"IRC SETUP STD WITH IRC", kNone, kNone}},
    {0x0205, {"IRC SETUP STAND ALONE", kNone, kNone}},
    {0x0210, {"IRC RESET", kNone, kNone}},
    {0x0301, {"DOWNLOAD SRV PARAMETER", kNone, kNone}},
    {0x0302, {"DOWNLOAD FREE KEY", kNone, kNone}},
    {0x0303, {"DOWNLOAD ROM VERSION UPDATE", kNone, kNone}},
    {0x0401, {"PRINTER EURO SYMBOL", kNone, kNone}},
    {0x0428, {"BACKUP SEND TX OK", kNone, kNone}},
    {0x0429, {"BACKUP SEND RX OK", kNone, kNone}},
    {0x042A, {"BACKUP SEND COM ERR", kNone, kNone}},
    {0x042B, {"BACKUP SEND DATA ERR", kNone, kNone}},
    {0x042C, {"BACKUP SEND TIME OUT", kNone, kNone}},
};

// A new row needs its place in the ascending codes and a new count here, or the build stops.
static_assert(std::size(kSRVNames) == 36 && codes::IsOrdered<3>(kSRVNames));

// The returned index must match the column order of kSRVNames; -1 means the model has no names at
// all.
int SRVColumn(TModelType model) {
  switch (model) {
    case mtKMC190:
    case mtTR610:
    case mtTR4200:
    case mtTR4215:
      return 0;
    case mtKMC520_530:
      return 1;
    case mtZBF241:
    case mtZBF311321:
    case mtZBF411:
    case mtZBF281:
      // The four ZB-F models share one column here, so a name entered for one of them applies to
      // the other three as well.
      return 2;
    case mtNotSet:
      break;
  }
  return -1;
}

}  // namespace

// Example: 0x0106 is "SSP" for mtTR610 (column 0) but "SSR" for mtKMC520_530 (column 1) and
// mtZBF281 (column 2). 0x010D has a name in columns 0 and 2, and kNone in column 1.
std::string SRVCodeName(std::uint16_t code, TModelType model) {
  const int column = SRVColumn(model);
  // Leaving here keeps the -1 out of the cast to an unsigned index.
  if (column < 0) return std::string();
  return codes::LookUpColumn<3>(kSRVNames, code, static_cast<std::size_t>(column));
}

}  // namespace jornavo
