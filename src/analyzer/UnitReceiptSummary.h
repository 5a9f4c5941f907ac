// UnitReceiptSummary -- what the analyser needs of a closed receipt, and its running totals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "util/UnitDateTime.h"

namespace jornavo {

class TReceipt;

// The values of one closed receipt that outlive it: the receipt goes to the output step and is
// dropped, its summary feeds the totals and the completeness report, and the summary of the
// last receipt stays until the next one is closed (the copy detection compares with it). No list
// of summaries is kept, so a journal's memory does not grow with its receipts.
struct TReceiptSummary {
  size_t HeaderIndex = 0;  // the header's record in the journal, counted from 0
  TDateTime Date = 0;      // Header.Date
  TDateTime Time = 0;      // Header.Time
  int32_t CCNo = 0;        // Header.CCNo
  // Header.ClerkCode as it stands after the receipt's rows were made: writing a supervisor
  // sign-on/off receipt replaces it by the supervisor number, and the copy detection of the next
  // receipt compares with that value.
  int32_t ClerkCode = 0;
  uint32_t Rows = 0;                  // CSV rows the output step made of it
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
  // The receipt's print records, each with its length: a repeated copy holds the same.
  std::string Content;

  // The summary of a closed receipt (before it is written: ClerkCode, Rows and Written are
  // updated by the output step).
  static TReceiptSummary Of(const TReceipt& receipt);
};

// The date range and the counts of a journal, fed with every receipt in file order.
class TReceiptTotals {
 public:
  void Add(const TReceiptSummary& receipt);

  // 31 December 2300 until a receipt that is no reset comes; a zero date counts like any other.
  TDateTime MinDate() const;
  TDateTime MaxDate() const { return FMaxDate; }  // 0 without receipts
  int32_t RegRcpts() const { return FRegRcpts; }
  size_t Count() const { return FCount; }

 private:
  bool FHasMin = false;
  TDateTime FMinDate = 0;
  TDateTime FMaxDate = 0;
  int32_t FRegRcpts = 0;
  size_t FCount = 0;
};

}  // namespace jornavo
