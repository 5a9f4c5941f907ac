// UnitReceiptSummary -- what stays of a receipt once it is written: the completeness report's
// input.
#include "analyzer/UnitReceiptSummary.h"

#include "receipt/UnitReceipt.h"

namespace jornavo {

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
  return s;
}

}  // namespace jornavo
