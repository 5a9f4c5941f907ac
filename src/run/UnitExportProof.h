// UnitExportProof -- the end of every run that wrote an export: SHA256SUMS, the verification of
// what was written, and the check report; the verdict goes into the session log.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "run/UnitJournalRecord.h"
#include "verify/UnitExportVerifier.h"

namespace jornavo {

// How the run ended, as far as the proof has to know it.
struct TProofRun {
  bool Cancelled = false;               // stopped by the user or a signal
  bool BrokenOff = false;               // an error ended the run before it was through
  bool WroteDataSet = false;            // index.xml and its companions are this run's
  std::vector<std::string> NotStarted;  // journals the run never began, in file order
  // The run's cancel flag (may be null): raised during the proof of a run that was not
  // cancelled before, it stops the verification at the next table, and the verdict is
  // "abgebrochen".
  const std::atomic<bool>* CancelFlag = nullptr;
  // The tables the run checked as it wrote them (TAnalyzerMaster::CheckedTables).
  std::vector<TCheckedTable> Checked;
  // Threads analysing the receipts of each table converted again (TAnalyzerMaster::
  // ProofReceiptWorkers).
  unsigned ReceiptWorkers = 1;
};

struct TProofResult {
  bool Done = false;       // there was an export folder to prove
  bool Clean = false;      // the run went through and the verification found nothing
  bool Stopped = false;    // cancelled or broken off: the export is incomplete
  std::string Verdict;     // one line, translated (Windows-1252)
  std::string Journals;    // of a stopped run: which journals are finished, which discarded
  std::string ReportPath;  // the check report, empty when it could not be written
  // What the last SHA256SUMS covers and the digests known, for SealExport.
  std::vector<std::string> Covered;
  std::map<std::string, std::string> Digests;
};

// Writes `outputDir`/SHA256SUMS over the files this run wrote (the RawData copies with the
// digests of the bytes read for the conversion, the tables with those of the bytes written when
// known, every other file hashed from disk), verifies the
// folder as `jornavo-cli verify` does, writes the check report and adds it to SHA256SUMS. Files
// of earlier runs are neither covered nor described as this run's: an earlier table or RawData
// copy is a finding, anything else is listed as not part of the export. Every finding is logged
// as an error, the verdict as a message. A run that wrote no table is not verified; a stopped
// run's verdict is "abgebrochen". Does nothing when `outputDir` does not exist.
TProofResult ProveExport(const std::string& outputDir, const std::vector<TJournalRecord>& journals,
                         const std::string& appVersion, const TProofRun& run = {});

// The last step of a run, once gobdlog.txt is saved: SHA256SUMS is written once more, now over
// gobdlog.txt too, and its SHA-256 -- the export's fingerprint -- is logged (into the session
// log only: gobdlog.txt cannot hold the digest of a list that covers it) and returned. The
// fingerprint is handed to the recipient with the password, apart from the data, and
// `jornavo-cli verify --fingerprint` checks an export against it. Empty (with an error logged)
// when the list cannot be written; nothing happens for a run that proved no export.
std::string SealExport(const std::string& outputDir, TProofResult& proof);

}  // namespace jornavo
