// UnitJournalOutput -- the output step of one journal: CSV rows as receipts arrive, then the files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
// counts), a repeated copy is skipped, and the rows of every other receipt go on at once. In
// extraction mode they go to a temporary file in the destination folder, which becomes the CSV.
// Otherwise they go straight into the archive being packed there: the CSV is never a file of the
// export, so an archive fits where its CSV would not (FAT32's 4 GiB). A plain copy is written
// beside it in Params.CsvCopyFolder, outside the export, when that is set; the run driver keeps
// it after a failed run and removes it otherwise. The copy is given up, without an error, when
// its disk refuses it. Finish, after the walk and its summary, writes the table description and
// the completeness report and gives the CSV or the archive its final name. With the analyser's
// row sink set (a re-derivation), the rows of each receipt go to the sink as soon as they are
// made, and no file is opened.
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
  // The same for a receipt whose `rowCount` rows were made already, with the clerk code its
  // header had once they were made.
  void ConsumeRows(std::string_view rows, uint32_t rowCount, int32_t clerkAfterRows,
                   TReceiptSummary& summary);
  // A writer that makes the rows as this step makes them, for a thread of its own.
  TCsvJournalWriter RowWriter() const { return FWriter; }

  // Raises std::runtime_error when the CSV or the archive cannot be written. Each takes its
  // final name only when it is complete; when the archive fails, the finished copy stays.
  void Finish();
  // Removes the unfinished CSV and gives up its archive (the walk failed).
  void Abort();

 private:
  // The copy detection; false for a repeated copy, which is skipped. Otherwise the rows follow.
  bool BeginReceipt(TReceiptSummary& summary);
  void EndReceipt(int32_t clerkAfterRows, TReceiptSummary& summary);
  void OpenFiles();
  void Flush();
  void SetError(const std::string& text);

  TFileAnalyzer& FOwner;
  TCsvJournalWriter FWriter;
  // The CSV in extraction mode; else the plain copy beside the archive, or none.
  std::unique_ptr<platform::OutputFile> FFile;
  std::unique_ptr<TArchiveStream> FArchive;  // packs the CSV's bytes as they are made
  std::string FBuffer;                       // rows not yet handed to the file, reused
  TSha256 FCsvDigest;                        // of the bytes handed to the file
  int32_t FReceiptNumber = 0;                // of the receipt whose rows are being made
  std::string FError;        // the first failure to create or write the CSV; raised at the save
  std::string FFolderError;  // the destination folder could not be made; raised first
  bool FOpened = false;
};

}  // namespace jornavo
