// UnitJournalOutput -- the output step of one journal: CSV rows as receipts arrive, then the files.
#pragma once

#include <memory>
#include <string>

#include "analyzer/UnitCsvJournal.h"
#include "analyzer/UnitReceiptSummary.h"
#include "util/UnitSha256.h"

namespace jornavo {

namespace platform {
class OutputFile;
}
class TArchiveStream;
class TFileAnalyzer;
class TReceipt;

// Receives the closed receipts of the walk in file order. Each receipt is checked against the
// summary of the one before it (copy detection: same number, date, time, clerk and record
// counts), a repeated copy is skipped, and the rows of every other receipt go straight to a
// temporary file in the destination folder and, unless in extraction mode, to the archive being
// packed beside it at the same time. Finish, after the walk and its summary, writes the table
// description and the completeness report, and gives the CSV its final name and the archive its
// own. The plain CSV stays; the run driver removes it at the end of a run in which no file
// failed. With the analyser's row sink set (a re-derivation), the rows of each receipt go to
// the sink as soon as they are made, and no file is opened.
class TJournalOutput {
 public:
  explicit TJournalOutput(TFileAnalyzer& owner);
  ~TJournalOutput();  // an unfinished CSV is removed
  TJournalOutput(const TJournalOutput&) = delete;
  TJournalOutput& operator=(const TJournalOutput&) = delete;

  // Copies an earlier CSV of the same name to the backup name, just before the complete new CSV
  // replaces it (a file that fails leaves the earlier one as it was); failures are ignored.
  static void BackupEarlierCsv(const std::string& destFileName, const std::string& backupName);

  // `summary` is the receipt's own, completed here once it is written; the receipt before it is
  // the analyser's LastReceipt().
  void Consume(std::unique_ptr<TReceipt> receipt, TReceiptSummary& summary);

  // Raises std::runtime_error when the CSV or the archive cannot be written. The CSV takes
  // its final name only when it is complete; when the archive fails, the CSV stays.
  void Finish();
  // Removes the unfinished CSV and gives up its archive (the walk failed).
  void Abort();

 private:
  void OpenPartFile();
  void Flush();
  void SetError(const std::string& text);

  TFileAnalyzer& FOwner;
  TCsvJournalWriter FWriter;
  std::unique_ptr<platform::OutputFile> FFile;
  std::unique_ptr<TArchiveStream> FArchive;  // packs the CSV's bytes as they are written
  std::string FBuffer;                       // rows not yet handed to the file, reused
  TSha256 FCsvDigest;                        // of the bytes handed to the file
  int32_t FReceiptNumber = 0;                // of the receipt whose rows are being made
  std::string FError;        // the first failure to create or write the CSV; raised at the save
  std::string FFolderError;  // the destination folder could not be made; raised first
  bool FOpened = false;
};

}  // namespace jornavo
