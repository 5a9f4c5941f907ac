// UnitStatedFigures -- what an export states of its journals (the check report's journal
// sections, the summaries in gobdlog.txt) against what converting each RawData copy again
// counts, and that every RawData copy belongs to a journal of the export.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "verify/UnitExportVerifier.h"
#include "verify/UnitVerifyFindings.h"

namespace jornavo {

// The check report's line of a journal's receipts ("6 gesamt, 4 umsatzrelevant, 6 geschrieben,
// 0 Kopien übersprungen") in `language` (1 German, 2 English), Windows-1252.
std::string ReceiptFiguresText(const TJournalFigures& figures, int language);

// Reads pruefprotokoll.html (only the form this program writes, in either language) and
// gobdlog.txt, and compares what they state of each table's journal -- its RawData copy, its
// receipt counts and record account -- with what the re-derivation counted (`tables`). Each
// difference is a finding naming the table; a report or log that is missing or not in that form
// is one too. A file below RawData/ that no table names is a finding, unless the report names it
// as the copy of a journal that gave no table. `notOfThisExport` is passed by.
void CheckStatedFigures(const std::string& exportDir,
                        const std::vector<platform::HandedEntry>& entries,
                        const std::vector<TVerifiedTable>& tables,
                        const std::set<std::string>& notOfThisExport, TVerifyFindings& findings);

}  // namespace jornavo
