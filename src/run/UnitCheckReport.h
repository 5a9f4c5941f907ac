// UnitCheckReport -- pruefprotokoll.html: the run, the verification verdict, every journal with
// its gaps and a calendar, and what every file of the export is; one self-contained page.
#pragma once

#include <string>
#include <vector>

#include "run/UnitJournalRecord.h"
#include "verify/UnitExportVerifier.h"

namespace jornavo {

inline constexpr const char* CheckReportFileName = "pruefprotokoll.html";

struct TCheckReportRun {
  std::string AppVersion;
  TDateTime Created = 0;
  std::string OutputDir;  // with its separator
  std::string Verdict;    // the run's verdict line (Windows-1252); empty: the verification's
  bool Passed = false;    // with Verdict: whether it is a pass
  std::string Journals;   // of a stopped run: which journals are finished, which discarded
  std::vector<std::string> OtherFiles;  // files in the folder that are not part of the export
};

// The page (UTF-8) in the language of the run: no script, no external reference, laid out to
// print on A4.
std::string CheckReportHtml(const TCheckReportRun& run, const TVerifyReport& verification,
                            const std::vector<TJournalRecord>& journals,
                            const std::vector<std::string>& files);

// The receipt counts the run took of a journal, as the figures of its table are stated.
TJournalFigures FiguresOf(const TJournalRecord& journal);

// Receipt numbers as "1-5, 8, 10-12" (at most `limit` ranges, then "... and N more").
std::string RangesText(const std::vector<std::pair<int64_t, int64_t>>& ranges, size_t limit);

}  // namespace jornavo
