// UnitAnalyzerMaster -- the run driver: converts every selected journal file of one run.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "log/UnitSessionLog.h"
#include "run/UnitCsvCopies.h"
#include "run/UnitJournalRecord.h"
#include "run/UnitSelectedParams.h"
#include "util/UnitDateTime.h"
#include "verify/UnitExportVerifier.h"

namespace jornavo {

namespace platform {
class FolderLock;
}

// Threads analysing the receipts of one journal when `cores` are its share and no number is
// set: the share itself, or none (the walk's own thread) on two cores or fewer.
unsigned ReceiptWorkersFor(unsigned cores);

// One driver per run: fill Params, Execute once, read OutPutDirectory, destroy. Destroying it
// removes the copies of the CSV files that went into archives (the front end may call
// DeleteArchivedCsvFiles first) and ends the run's hold on its output folder: from Execute to
// destruction no other run can write there, so the front end writes gobdlog.txt before it destroys
// the driver.
class TAnalyzerMaster {
 public:
  // Called before each file with the text "Lese Datei ..." and the 1-based file number; the
  // front end shows it (the gauge's maximum is the number of source files) and may pump events.
  using TProgressHandler = std::function<void(const std::string& aCaption, int aValue)>;

  TAnalyzerMaster() = default;
  ~TAnalyzerMaster();
  TAnalyzerMaster(const TAnalyzerMaster&) = delete;
  TAnalyzerMaster& operator=(const TAnalyzerMaster&) = delete;

  // -1 when Params.SrcFiles is empty, 0 otherwise (also when files failed: see FatalError and
  // the session log).
  int Execute();

  // Unless ExtractMode is on: removes the plain copies of the archived CSVs (see TCsvCopies),
  // or, when a file of the run failed, keeps them in the data folder and logs where. The
  // destructor calls it; calling it again does no harm.
  void DeleteArchivedCsvFiles();

  TSelectedParams Params;
  TProgressHandler MessageProgress;  // may stay empty
  std::vector<std::string> XMLData;  // lines of index.xml while they are assembled
  // The run's output folder, with separator, once the run began to convert a file there (even
  // when that file then failed); empty when no file was analysed.
  std::string OutPutDirectory;
  // The front end made Params.DestPath for this run; the driver removes it again when the run
  // leaves it empty.
  bool DestPathIsNew = false;
  // One per source file the run began to convert, in file order: what the check report tells.
  std::vector<TJournalRecord> Journals;

  bool AnythingAdded() const { return FAnythingAdded; }
  bool FatalError() const { return FFatalError; }
  // The run stopped early on Params.CancelFlag: the files finished before it stay, the one being
  // converted was discarded as a failed one is, the rest were not started.
  bool Cancelled() const { return FCancelled; }
  // An error ended the run before it was through (the files after it were not converted).
  bool BrokenOff() const { return FBrokenOff; }
  // The source files the run never began because it was cancelled or broke off, in file order.
  const std::vector<std::string>& NotStarted() const { return FNotStarted; }
  // DestFileName, then ZipFileName, of every file that wrote receipts.
  const std::vector<std::string>& FileList() const { return FFileList; }
  // The tables of the run that were read back and checked as soon as they were written, in
  // file order (archive mode): the proof at the end takes them over where they still hold.
  const std::vector<TCheckedTable>& CheckedTables() const { return FChecked; }
  // Threads analysing the receipts of a table converted again once the run is through: those of
  // one journal converted alone.
  unsigned ProofReceiptWorkers() const { return ReceiptWorkerCount(1); }

 private:
  // Makes the output folder when missing and takes the run's lock on it; false (with an error
  // logged) when another run holds it or it cannot be made or locked.
  bool LockOutputFolder();
  // What converting one file left for the driver, taken over in file order.
  struct TFileOutcome {
    bool Started = false;  // false: the run was cancelled before the file's turn
    TLogBuffer Log;        // its entries, when it was converted beside others
    bool Began = false;    // the file was there and not refused: its output folder is used
    bool Ran = false;      // the analyser ran
    bool Cancelled = false;
    bool Failed = false;
    bool Added = false;  // receipts were written
    std::string DestFileName;
    std::string ZipFileName;
    // Whether a file stood under those names before this file's analyser ran: what a failed
    // analyser left there is this run's only when nothing stood there before.
    bool CsvWasThere = false;
    bool ZipWasThere = false;
    std::vector<std::string> XMLList;
    // Below DestPath: the RawData copy that could not be made, and the one made; else empty.
    std::string FailedCopy;
    std::string RawDataCopy;
    TJournalRecord Record;                 // for the check report, when Began
    std::optional<TCheckedTable> Checked;  // its table read back once written
    std::exception_ptr Error;
  };

  // Deletes the files directly in the destination and its RawData folder, unless it is the root,
  // the home, program or data folder, a link, or holds a journal of the run: then it returns why
  // it was kept (the translated warning, "%s" for the folder). What it could not delete is named
  // the same way; empty when cleared.
  std::string ClearDestinationFolder();
  // Converts one file; safe to run for several files at once (it changes nothing of the driver).
  TFileOutcome ConvertFile(const TSelectedParams& params, const std::string& fileName,
                           int index) const;
  void TakeOutcome(TFileOutcome& outcome);
  void ConvertSerially();
  void ConvertInParallel(unsigned jobs);
  unsigned JobCount() const;
  // Threads analysing the receipts of each journal, the same for every journal converted at once.
  unsigned ReceiptWorkerCount(unsigned jobs) const;
  // Removes what converting a file wrote (its table, CSV and RawData copy) and logs it.
  void RemoveOutputsOf(const TFileOutcome& outcome);
  // Removes the empty folders a failed RawData copy left below the output folder.
  void RemoveFoldersOfFailedCopies();
  // Extraction mode: the export marker names each CSV journal's RawData copy, as index.xml does
  // in an archive export, so that a verifier can convert the copy again. Raises
  // std::runtime_error when the marker cannot be written.
  void NameJournalSources() const;

  bool FAnythingAdded = false;
  bool FFatalError = false;
  bool FCancelled = false;
  bool FCancelLogged = false;  // a discarded journal logged the cancel in its own entries
  bool FBrokenOff = false;
  std::vector<std::string> FNotStarted;
  bool FCreatedFolder = false;  // Execute made Params.DestPath
  bool FMarkerIsNew = false;    // Execute wrote the export marker
  std::vector<std::string> FFileList;
  std::vector<TCheckedTable> FChecked;
  std::vector<std::string> FRawDataNames;  // per source file, unique within the run
  std::unique_ptr<platform::FolderLock> FLock;
  std::unique_ptr<TCsvCopies> FCsvCopies;  // archive mode: the CSVs' copies while the run lasts
  std::vector<std::string> FFailedCopies;  // RawData copies that could not be made, below DestPath
};

// Why `destPath` must not be cleared (the translated warning, "%s" for the folder), or empty
// when it may: never the file-system root, the home, program or data folder, a folder given as
// a link, or one that holds one of `srcFiles`, directly or below. Folders are compared by
// identity (device and inode), so a bind mount or a link of a folder is that folder.
std::string ClearRefusal(const std::string& destPath, const std::vector<std::string>& srcFiles);

// Leaves each file of `srcFiles` once, at its first mention: a later path to the same file
// (same device and inode, or the same resolved path) is dropped with a warning naming both.
void DropRepeatedSources(std::vector<std::string>& srcFiles);

// Makes the run's output folder base + separator + "YYYYMMDD_hhnnss" of `now` (and any missing
// parents). When that folder exists already (a run started in the same second), the next free
// name with "_2", "_3", ... is taken: each run gets a folder of its own, made by itself. Empty
// when no folder can be made.
std::string CreateRunFolder(const std::string& base, TDateTime now);

// The path below "RawData" for a source file: the tail from the first "ECRXXX" folder (found in
// any letter case, kept in the path's own case), else the file name. The path is made absolute
// and normal first, and a result that could still leave RawData becomes the bare file name.
std::string RawDataName(const std::string& srcPath);

// What the machine allows of the journals converted at once. Each job needs a core to be worth
// running, keeps a few files open, and holds its windows, buffers and archive blocks in memory.
struct TJobBudget {
  unsigned Cores = 1;
  unsigned OpenFiles = 0;        // the process's descriptor limit
  uint64_t AvailableMemory = 0;  // physical memory free to use, bytes; 0 when unknown
};
// The most jobs the budget allows, at least 1: no more than the cores, the files each job
// keeps open within the descriptor limit, and each job's memory within what is available.
unsigned JobCap(const TJobBudget& budget);

}  // namespace jornavo
