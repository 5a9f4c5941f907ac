// UnitReceiptHeader -- the header-derived members of a receipt: decoding, mode names, flags.
#include <array>

#include "receipt/UnitReceipt.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

// Turns the header words of a journal record into the receipt's fields, sequence string, mode name
// and yes/no answers. Decode rebuilds Header from the stored record lines, so the name and flag
// methods, which only read Header and the model type, hold good once UpdateHeader has run with a
// known model. Mode names come from one shared table of 256 entries, filled on first use from the
// plain switch below.
const char* PlainModeName(int m) {
  switch (m) {
    case 0x00:
      return "REG";
    case 0x01:
      return "SRV";
    case 0x02:
      return "PGM1";
    case 0x03:
      return "OPXZ";
    case 0x04:
      return "AUTOKEY";
    case 0x05:
      return "SELECTMENU";
    case 0x06:
      return "SDCARD/MENU";
    case 0x07:
      return "ORDERMASK";
    case 0x08:
      return "LOGOHEADERPRINT";
    case 0x09:
      return "ECRVERSIONINFO";
    case 0x0A:
      return "SDCARD/SAVEDREPORTS";
    case 0x0B:
      return "MWS";
    case 0x0D:
      return "HELPMESSAGE";
    case 0x10:
      return "SDCARD/SAVEDREPORTS";
    case 0x12:
      return "PGM2";
    case 0x13:
      return "X1";
    case 0x14:
      return "AUTOKEY/MENU";
    case 0x20:
      return "REFUND";
    case 0x22:
      return "PRICE";
    case 0x23:
      return "X2";
    case 0x40:
      return "MGR";
    case 0x80:
      return "VOID";
    case 0x81:
      return "SRV/SETTING";
    case 0x82:
      return "PGM1/SETTING";
    case 0x83:
      return "OPXZ/RESETTING";
    case 0x84:
      return "AUTO KEY";
    case 0x86:
      return "SDCARD/SRV";
    case 0x92:
      return "PGM2/SETTING";
    case 0x93:
      return "X1/RESETTING";
    case 0xA2:
      return "PRICE/SETTING";
    case 0xA3:
      return "X2/RESETTING";
    case 0xD0:
      return "HELPMESSAGE";
    case 0xFF:
      return "OFF/EJFULL";
    default:
      return "";
  }
}

// Every mode name made once, so a CSV row costs no allocation for it.
const std::array<std::string, 256>& ModeNameTable() {
  // Built on the first call; the language makes that initialisation happen once even when several
  // threads arrive together.
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int m = 0; m < 256; ++m) {
      t[m] = PlainModeName(m);
      // Only codes without a name of their own are derived: 0x53 has bit 0x40 set and 0x13 is
      // "X1", so it becomes "MGR X1". 0x40 keeps its plain "MGR", and 0x4C stays empty because
      // 0x0C has no name either.
      if (t[m].empty() && (m & 0x40) != 0) {
        const std::string base = PlainModeName(m & ~0x40);
        if (!base.empty()) t[m] = "MGR " + base;
      }
    }
    return t;
  }();
  return table;
}

// The cast makes the shift unsigned, so a negative word brings in no sign bits. k must lie in 0 to
// 31.
bool Bit(int32_t word, int k) {
  return ((static_cast<uint32_t>(word) >> k) & 1U) != 0;
}

}  // namespace

// The reference stays valid for the rest of the program; a code outside 0 to 255 gives an empty
// string.
const std::string& TReceipt::HeaderModeString(int m) {
  static const std::string none;
  return m >= 0 && m < 256 ? ModeNameTable()[static_cast<size_t>(m)] : none;
}

const std::string& TReceipt::ModeName() const {
  static const std::string reset = "RESET";
  static const std::string onlinePrinting = "ONLINE PRINTING";
  // Both special cases must come before the table, which would answer "REG" for 0 and "MWS" for
  // 11.
  if (Header.Mode == 0 && Header.IsZeroDate) return reset;
  if (Header.Mode == 11 && FModelType == mtKMC520_530) return onlinePrinting;
  return HeaderModeString(Header.Mode);
}

bool TReceipt::Decode() {
  // Line analysis owns these; a new decoding recomputes everything else from the record.
  THeader fresh;
  // Moved out before Header is overwritten below; any field not carried over here falls back to
  // its default.
  fresh.ClerkName = std::move(Header.ClerkName);
  fresh.TrainingItem = Header.TrainingItem;
  fresh.RecData = Header.RecData;
  fresh.LineDataCount = Header.LineDataCount;
  fresh.IsZeroDate = Header.IsZeroDate;  // the ZB-F family has no zero date and keeps it
  Header = std::move(fresh);
  const bool ok = DecodeHeader(FModelType, FHeaderLine, FHexHeader, Header);
  // Set even when decoding fails. Number 42 on 5 March 2024 at 14:07 gives "2403051407000042".
  FseqNo = FormatDateTime("yymmdd", Header.Date) + FormatDateTime("hhnn", Header.Time) +
           Format("%.6d", Header.CCNo);
  // A header that counts no records still is a receipt of one record, or the walk would stall.
  if (ok && Header.RecData == 0) Header.RecData = 1;
  return ok;
}

void TReceipt::UpdateHeader() {
  // Without a model the layout is unknown, so Header keeps its earlier contents and is only marked
  // invalid.
  if (FModelType == mtNotSet) {
    IsValidHeader = false;
    return;
  }
  IsValidHeader = Decode();
}

bool TReceipt::IsRegmode() const {
  const uint8_t m = Header.Mode;
  // Mode 0 with any mix of the bits 0x40 and 0x80.
  return m == 0x00 || m == 0x40 || m == 0x80 || m == 0xC0;
}

bool TReceipt::IsReportMode() const {
  // These codes are decimal, the name table's are hexadecimal: 131 is 0x83, "OPXZ/RESETTING",
  // while 83 is 0x53, "MGR X1".
  switch (Header.Mode) {
    case 3:
    case 13:
    case 19:
    case 23:
    case 35:
    case 83:
    case 93:
    case 131:
    case 147:
    case 163:
      return true;
    default:
      return false;
  }
}

// The flag words are laid out differently by the ZB-F family and the KM-C520/530.
bool TReceipt::FlgRecallTransaction() const {
  return !IsZBFModel() && FModelType != mtKMC520_530 && Bit(Header.Flag1, 14);
}

bool TReceipt::FlgTraining() const {
  const int bit = (IsZBFModel() || FModelType == mtKMC520_530) ? 30 : 6;
  // TrainingItem survives Decode, so a receipt marked by its lines counts as training even with
  // the header bit clear.
  return Bit(Header.Flag1, bit) || Header.TrainingItem;
}

bool TReceipt::FlgCopyRcpt() const {
  return Bit(Header.Flag1, (IsZBFModel() || FModelType == mtKMC520_530) ? 29 : 5);
}

bool TReceipt::FlgGCRcpt() const {
  return Bit(Header.Flag1, (IsZBFModel() || FModelType == mtKMC520_530) ? 28 : 4);
}

bool TReceipt::FlgVIPSales() const {
  // A two-bit field at bits 11 and 12; any nonzero value counts, so 0x1000 gives 2 and true.
  return !IsZBFModel() && FModelType != mtKMC520_530 &&
         ((static_cast<uint32_t>(Header.Flag2) >> 11) & 3U) != 0;
}

bool TReceipt::FlgWasteMode() const {
  return !IsZBFModel() && FModelType != mtKMC520_530 && Bit(Header.Flag2, 2);
}

bool TReceipt::FlgBillSeperation() const {
  if (IsZBFModel()) return false;
  return Bit(Header.Flag1, FModelType == mtKMC520_530 ? 20 : 12);
}

bool TReceipt::FlgBillTransfer() const {
  if (IsZBFModel()) return false;
  return Bit(Header.Flag1, FModelType == mtKMC520_530 ? 27 : 3);
}

bool TReceipt::FlgVATShift() const {
  // Here the layouts differ in the word as well as the bit: these models use Flag1, the others
  // Flag2.
  if (IsZBFModel() || FModelType == mtKMC520_530) return Bit(Header.Flag1, 1);
  return Bit(Header.Flag2, 9);
}

bool TReceipt::FlgReOrder() const {
  if (IsZBFModel() || FModelType == mtKMC520_530) return Bit(Header.Flag1, 15);
  return Bit(Header.Flag2, 7);
}

}  // namespace jornavo
