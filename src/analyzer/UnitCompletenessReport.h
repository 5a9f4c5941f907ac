// UnitCompletenessReport -- gaps in the receipt numbers and days without receipts, for the log.
#pragma once

#include <string>
#include <vector>

#include "analyzer/UnitReceiptSummary.h"

namespace jornavo {

enum class TReportEntryKind { Msg, Warning };

struct TReportEntry {
  TReportEntryKind Kind;
  std::string Text;  // Windows-1252, translated and formatted
};

// The entries of the report in log order: the walk's receipt warnings, the number report, the
// day report. `rcpts` are all receipts of the journal in file order (skipped copies included).
// Empty for fewer than two receipts.
std::vector<TReportEntry> CompletenessReportEntries(const std::vector<TReceiptSummary>& rcpts);

// Writes those entries to the session log (LogMsg / LogWarning).
void WriteCompletenessReport(const std::vector<TReceiptSummary>& rcpts);

}  // namespace jornavo
