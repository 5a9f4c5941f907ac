// UnitSelectedParams -- the parameters of one conversion run; every receiver keeps its own copy.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jornavo {

// Header-only so the analyser library can take its copy without linking the run library.
class TSelectedParams {
 public:
  std::string DestPath;               // destination folder; need not end with the separator
  std::vector<std::string> SrcFiles;  // full paths of the journal files, in processing order
  int32_t ECRNumber = 0;              // register number written into every CSV row
  bool OpenDestDir = true;            // travels with the run; the run itself does not read it
  // Raised by the front end (cancel button, SIGINT) to stop the run at the next receipt
  // boundary; may stay null. The flag outlives the run.
  const std::atomic<bool>* CancelFlag = nullptr;
  // Journal files converted at once; 0: the setting CONVERT/Jobs, or one per core without it.
  int32_t Jobs = 0;
  // Threads that deflate one archive; 0: one per core. The run driver sets it for its files.
  uint32_t DeflateThreads = 0;
  // Threads that analyse the receipts of one journal and make their rows; 0 or 1: the walk does it
  // itself. The run driver sets it for its files.
  uint32_t ReceiptWorkers = 0;
  // False for the verifier's re-derivation of a table: the analyser hands its rows to a sink and
  // writes no file at all (no CSV, no archive, no debug trace).
  bool WritesFiles = true;
  // Archive mode: the folder (ending with the separator) that keeps a plain copy of each CSV while
  // the run lasts, outside the export; the CSV itself is never a file there. Empty: no copy.
  std::string CsvCopyFolder;
  // Asked before the records of a receipt of kLargeReceipt records or more are analysed (may
  // stay empty); false ends the walk there as a cancel does. A second conversion of a journal
  // beside the first gives up there, so the two never hold such a receipt at once.
  std::function<bool()> BeforeLargeReceipt;
  static constexpr size_t kLargeReceipt = 4096;

  bool CancelRequested() const {
    return CancelFlag != nullptr && CancelFlag->load(std::memory_order_relaxed);
  }

  void Assign(const TSelectedParams& Source) {
    if (&Source == this) return;
    DestPath = Source.DestPath;
    SrcFiles = Source.SrcFiles;
    ECRNumber = Source.ECRNumber;
    OpenDestDir = Source.OpenDestDir;
    CancelFlag = Source.CancelFlag;
    Jobs = Source.Jobs;
    DeflateThreads = Source.DeflateThreads;
    ReceiptWorkers = Source.ReceiptWorkers;
    WritesFiles = Source.WritesFiles;
    CsvCopyFolder = Source.CsvCopyFolder;
    BeforeLargeReceipt = Source.BeforeLargeReceipt;
  }
};

}  // namespace jornavo
