// UnitReceiptSummary -- what the analyser needs of a closed receipt, and its running totals.
#include "analyzer/UnitReceiptSummary.h"

#include "receipt/UnitReceipt.h"

namespace jornavo {

// Of copies values and record bytes out of a closed receipt and leaves HeaderIndex, Rows and
// Written at their defaults; TReceiptTotals::Add folds such a summary into the date range and
// counts without keeping it.
TReceiptSummary TReceiptSummary::Of(const TReceipt& receipt) {
  const THeader& h = receipt.Header;
  TReceiptSummary s;
  s.Date = h.Date;
  s.Time = h.Time;
  s.CCNo = h.CCNo;
  s.ClerkCode = h.ClerkCode;
  s.RecData = h.RecData;
  s.LineDataCount = h.LineDataCount;
  s.Mode = h.Mode;
  s.IsSupervisorSignOnOff = receipt.IsSupervisorSignOnOff;
  s.IsCopy = receipt.IsCopy;
  s.IsReset = receipt.IsReset();
  s.IsRegmode = receipt.IsRegmode();
  s.FlgRecallTransaction = receipt.FlgRecallTransaction();
  s.WarningMsg = receipt.FwarningMsg;
  size_t bytes = 0;
  for (const TLineBuffer& line : receipt.Items())
    bytes += 2 + line.LineData().size();
  s.Content.reserve(bytes);
  for (const TLineBuffer& line : receipt.Items()) {
    const std::string& record = line.LineData();
    // The length goes first, low byte before high: a record of 300 bytes starts with 0x2C 0x01.
    // Without it, the records "ab", "c" and "a", "bc" would give the same content.
    s.Content += static_cast<char>(record.size() & 0xFF);
    s.Content += static_cast<char>((record.size() >> 8) & 0xFF);
    s.Content += record;
  }
  return s;
}

void TReceiptTotals::Add(const TReceiptSummary& receipt) {
  ++FCount;
  if (receipt.Date > FMaxDate) FMaxDate = receipt.Date;
  // A reset still counts and can raise the maximum date, but it never lowers the minimum.
  if (!receipt.IsReset && (!FHasMin || receipt.Date < FMinDate)) {
    FMinDate = receipt.Date;
    FHasMin = true;
  }
  if (receipt.IsRegmode) ++FRegRcpts;
}

TDateTime TReceiptTotals::MinDate() const {
  if (FHasMin && FMinDate < EncodeDate(2300, 12, 31)) return FMinDate;
  return EncodeDate(2300, 12, 31);
}

}  // namespace jornavo
