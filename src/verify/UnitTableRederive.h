// UnitTableRederive -- converts a table's RawData copy again, in memory, and compares what that
// yields with the table on disk, row for row.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/UnitFileAnalyzer.h"
#include "verify/UnitExportIndex.h"
#include "verify/UnitVerifyFindings.h"

namespace jornavo {

// What a conversion of a journal counts, as the check report and the log state it.
struct TJournalFigures {
  int64_t Receipts = 0;       // every receipt the walk closed, skipped copies included
  int64_t SalesReceipts = 0;  // receipts relevant to the turnover
  int64_t Written = 0;        // receipts whose rows were written
  int64_t SkippedCopies = 0;  // repeated copies of a receipt, not written again
  TFileAnalyzer::TRecordAccount Account;
};

// A table's rows converted again from its RawData copy before the table can be read back: their
// SHA-256 and count, and what the conversion of the copy said. A run makes it beside its own
// conversion of the copy, so that the check of the written table (TTableRederive::RunAgainst)
// need not convert the copy a second time once the table is there.
struct TDerivedRows {
  // What the rows were made for; the check uses them only for a table that asks for the same.
  std::string Source;  // the RawData copy, relative to the export
  int Index = 0;       // the table's file index
  bool HexItemCodes = false;
  char TimeSeparator = ':';
  bool Done = false;  // false: stopped before the end
  int Result = -1;    // the analyser's
  std::string Error;  // why the copy could not be converted, else empty
  std::vector<std::string> XmlList;
  std::string RowsSha256;
  int64_t Rows = 0;
  std::string CopySha256;                  // of the copy's bytes as they were read
  std::optional<TJournalFigures> Figures;  // when converted to its end
};

// Converts the copy `source` (relative to `exportDir`) as TTableRederive does, keeping only the
// digest and count of its rows; stops at a receipt once `stop` is raised (may be null).
// `beforeLargeReceipt` (may be empty) is asked before a receipt of many records is analysed; false
// stops the conversion there.
// `receiptWorkers`: threads analysing its receipts, as in a conversion.
TDerivedRows DeriveRows(const std::string& exportDir, const std::string& source, int index,
                        bool hexItemCodes, char timeSeparator, const std::atomic<bool>* stop,
                        std::function<bool()> beforeLargeReceipt = {}, unsigned receiptWorkers = 1);

// One table's re-derivation. The table's Description names the RawData copy it was converted
// from; that copy goes through the same analyser as in a conversion, with its rows handed back
// instead of written, and they are compared with the table's own bytes as the verifier reads
// them (from the archive or the plain CSV). The reading runs on a thread of its own, the
// conversion on the calling one; each side waits for the other, so only about a megabyte of
// either is held at a time.
//
// The findings name `subject` (the table's file): no or an unusable RawData copy, the first row
// that differs with its receipt number, a table that ends early or goes on, both row counts,
// a Validity range or a column list other than the conversion's, a file name that does not
// belong to the table.
class TTableRederive {
 public:
  // Hands the table's bytes, in order, to `feed`; false when the reading broke off (a damaged
  // archive, which the reader reports itself): the rows are then not judged.
  using TTableReader = std::function<bool(const std::function<void(std::string_view)>& feed)>;

  // `plainJournal`: a CSV journal of an extraction-mode export, whose source the export marker
  // names: its first line is the header row, which a conversion hands over no rows for, rows
  // are told by their line in the file, and it carries no Validity to compare.
  // `receiptWorkers`: threads analysing the copy's receipts, as in a conversion.
  TTableRederive(const std::string& exportDir, const TIndexTable& table, std::string subject,
                 bool plainJournal = false, unsigned receiptWorkers = 1);
  ~TTableRederive();
  TTableRederive(const TTableRederive&) = delete;
  TTableRederive& operator=(const TTableRederive&) = delete;

  // Reads the table through `readTable` while the copy is converted; returns what it returned.
  // What `readTable` raises is raised here, once both sides ended.
  bool Run(const TTableReader& readTable);
  // Reads the table through `readTable` and compares it with `derived` by digest and row count,
  // without converting the copy. Settled() then tells whether that decided the table: it does
  // not when `derived` was made for another source, item-code form, time separator or index,
  // or when the rows differ; the rows are then compared by a Run of a new instance, which names
  // the first row that differs. A plain journal's header row is not among the rows compared.
  bool RunAgainst(const TDerivedRows& derived, const TTableReader& readTable);
  bool Settled() const;
  // The findings, once Run returned.
  void Report(TVerifyFindings& findings) const;

  // The RawData path the table names, relative to the export; empty when it names none.
  const std::string& Source() const;
  // Once Run returned: what converting the copy counted, when it was converted to its end.
  const std::optional<TJournalFigures>& Figures() const;
  // SHA-256 of the copy's bytes as the conversion read them; empty when none was read.
  const std::string& CopySha256() const;

  class TState;

 private:
  std::unique_ptr<TState> FState;
};

// The one table that the description lines a conversion makes (its XMLList, Windows-1252)
// declare; false when they do not declare exactly one.
bool DescribedTable(const std::vector<std::string>& xmlList, TIndexTable& table);

// The RawData copy `table` names, relative to the export, when that is a path below RawData/
// that cannot leave it; else empty.
std::string TableRawDataPath(const TIndexTable& table);

// The file index a table's Name carries ("EJ12" gives 12), or -1.
int TableIndexOf(const std::string& name);

}  // namespace jornavo
