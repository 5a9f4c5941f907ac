// UnitExportVerifier -- re-reads a finished export from disk and reports every fault it finds.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "verify/UnitExportIndex.h"
#include "verify/UnitTableRederive.h"
#include "verify/UnitVerifyFindings.h"

namespace jornavo {

// What was read of one table.
struct TVerifiedTable {
  std::string Name;  // the table's Name in index.xml
  std::string File;  // the file read: the archive, or the plain CSV
  int64_t Records = 0;
  int64_t ZeroDates = 0;
  int32_t MinDate = 0;  // yyyymmdd of the real dates found, 0 when none
  int32_t MaxDate = 0;
  std::string Source;                      // the RawData copy it names, empty when none
  std::optional<TJournalFigures> Derived;  // what converting that copy again counted
};

struct TVerifyReport {
  TVerifyFindings Findings;
  std::vector<TVerifiedTable> Tables;
  std::set<std::string> TableFiles;  // the files the tables name, relative to the export
  // Stopped on the cancel flag: the tables not yet checked, and the one being checked, are not
  // judged.
  bool Cancelled = false;
};

// One table a conversion checked as soon as it had written it, before index.xml exists: what the
// check found, the description it was checked against (the conversion's own), and the SHA-256 of
// the table's file and of the RawData copy as that check read them.
struct TCheckedTable {
  TIndexTable Table;
  TVerifyReport Part;  // the findings and counts of that one table
  std::string FileSha256;
  std::string CopySha256;  // empty when no copy was converted
};

struct TVerifyOptions {
  // Reads the folder as an extraction-mode export whatever else it holds (the conversion in
  // extraction mode checks its own CSVs, not an index.xml left by an earlier run).
  bool PlainJournals = false;
  // Relative paths the conversion knows it did not write; they are neither checked as journals
  // nor missed in SHA256SUMS (the conversion reports them itself).
  std::set<std::string> NotOfThisExport;
  // Raised: the verification stops before the next table and the next file it hashes, and
  // within a table at its next piece or receipt.
  const std::atomic<bool>* CancelFlag = nullptr;
  // What the check report and gobdlog.txt state of each journal is compared with the
  // re-derivation, and every RawData copy must belong to a journal (off for the conversion's own
  // check, which runs before it writes them).
  bool StatedFigures = true;
  // Tables the conversion checked as it wrote them. Such a check stands for a table of
  // index.xml (or a CSV journal of the export marker) only when index.xml (the marker)
  // describes it exactly as the check assumed and SHA256SUMS, read again now, still gives both
  // files the digests that check read; any other table is checked here in full.
  std::vector<TCheckedTable> Checked;
  // Threads analysing the receipts of each table converted again (1: its walk's own thread).
  unsigned ReceiptWorkers = 1;
};

// Reads `exportDir` as an auditor receives it, sharing nothing with the run that wrote it:
// index.xml well-formed and valid under the DTD beside it; every table's file present (the
// archive, opened with `password`, holding exactly one entry named as the table's URL, or the
// plain CSV); every record and value against its declared columns; the Validity range against
// the dates found; SHA256SUMS against every file. An export without index.xml (extraction mode)
// has its CSV journals checked against the program's own column table; `options` as
// TVerifyOptions describes them.
TVerifyReport VerifyExport(const std::string& exportDir, const std::string& password,
                           const TVerifyOptions& options);

// Checks one table of `exportDir` as VerifyExport will, described by `table` (the conversion's
// own description, before index.xml is written): its archive and rows, and its rows against
// `derived` (made beside the conversion; may be null: the copy is then converted again here).
// nullopt when the cancel flag stopped it. `receiptWorkers`: threads analysing the copy's receipts
// when it is converted again here.
std::optional<TCheckedTable> CheckWrittenTable(
    const std::string& exportDir, const TIndexTable& table, const std::string& password,
    const TDerivedRows* derived, const std::atomic<bool>* cancelFlag, unsigned receiptWorkers = 1);

// The same for a CSV journal `csvName` of an extraction-mode export, before the export marker
// names its source: described as the marker's line for it (`rawDataPath`, `hexItemCodes`) will
// describe it, its header row and every row checked, its rows compared with `derived` (may be
// null) or with the copy converted again (on `receiptWorkers`). nullopt when the cancel flag
// stopped it.
std::optional<TCheckedTable> CheckWrittenJournal(const std::string& exportDir,
                                                 const std::string& csvName,
                                                 const std::string& rawDataPath, bool hexItemCodes,
                                                 const TDerivedRows* derived,
                                                 const std::atomic<bool>* cancelFlag,
                                                 unsigned receiptWorkers = 1);

}  // namespace jornavo
