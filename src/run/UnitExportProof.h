// UnitExportProof -- the end of every run that wrote an export: SHA256SUMS, the verification of
// what was written, and the check report; the verdict goes into the session log.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "run/UnitJournalRecord.h"

namespace jornavo {

struct TProofResult {
  bool Done = false;       // there was an export folder to prove
  bool Clean = false;      // the verification found nothing
  std::string Verdict;     // one line, translated (Windows-1252)
  std::string ReportPath;  // the check report, empty when it could not be written
};

// Writes `outputDir`/SHA256SUMS (the RawData copies with the digests of the bytes read for the
// conversion, every other file hashed from disk), verifies the folder as `jornavo-cli verify`
// does, writes the check report and adds it to SHA256SUMS. Every finding is logged as an error,
// the verdict as a message (clean) or an error. Does nothing when `outputDir` does not exist.
TProofResult ProveExport(const std::string& outputDir, const std::vector<TJournalRecord>& journals,
                         const std::string& appVersion);

}  // namespace jornavo
