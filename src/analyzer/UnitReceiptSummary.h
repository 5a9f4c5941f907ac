// UnitReceiptSummary -- what stays of a receipt once it is written: the completeness report's
// input.
#pragma once

#include <cstdint>
#include <string>

#include "util/UnitDateTime.h"

namespace jornavo {

class TReceipt;

// The walk hands every closed receipt to the output step and keeps only this small record, in
// file order, one per receipt (written or skipped as a repeated copy). The copy detection of the
// next receipt, the date range, the counts and the completeness report all work from it, so a
// journal's memory does not grow with its receipts' lines.
struct TReceiptSummary {
  TDateTime Date = 0;  // Header.Date
  TDateTime Time = 0;  // Header.Time
  int32_t CCNo = 0;    // Header.CCNo
  // Header.ClerkCode as it stands after the receipt's rows were made: writing a supervisor
  // sign-on/off receipt replaces it by the supervisor number, and the copy detection of the next
  // receipt compares with that value.
  int32_t ClerkCode = 0;
  uint16_t RecData = 0;               // Header.RecData after the end check
  uint16_t LineDataCount = 0;         // Header.LineDataCount
  uint8_t Mode = 0;                   // Header.Mode
  uint8_t IsSupervisorSignOnOff = 0;  // 0, 1 = sign-on, 2 = sign-off
  bool IsCopy : 1 = false;            // copy-marker test or copy detection
  bool IsReset : 1 = false;
  bool IsRegmode : 1 = false;
  bool FlgRecallTransaction : 1 = false;
  bool Written : 1 = false;  // its rows were made (false: skipped as a repeated copy)
  // Set by the end check for a cancelled or incomplete receipt; empty for nearly all receipts.
  std::string WarningMsg;

  // The summary of a closed receipt (before it is written: ClerkCode and Written are updated by
  // the output step).
  static TReceiptSummary Of(const TReceipt& receipt);
};

static_assert(sizeof(TReceiptSummary) <= 64, "a receipt summary must stay small");

}  // namespace jornavo
