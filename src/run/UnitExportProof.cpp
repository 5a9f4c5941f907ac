// UnitExportProof -- the end of every run that wrote an export: SHA256SUMS, the verification of
// what was written, and the check report; the verdict goes into the session log.
#include "run/UnitExportProof.h"

#include <algorithm>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "run/UnitCheckReport.h"
#include "run/UnitLogPath.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "verify/UnitChecksumList.h"
#include "verify/UnitExportVerifier.h"

namespace jornavo {

TProofResult ProveExport(const std::string& outputDir, const std::vector<TJournalRecord>& journals,
                         const std::string& appVersion) {
  TProofResult result;
  if (outputDir.empty() || !platform::DirectoryExists(outputDir)) return result;
  result.Done = true;
  const std::string dir = WithTrailingBackslash(outputDir);

  // Starts with the RawData digests taken while the sources were read; the first SHA256SUMS adds
  // every other file's, so the second one, written after the report, hashes only the report.
  std::map<std::string, std::string> digests;
  for (const TJournalRecord& journal : journals) {
    if (!journal.RawDataPath.empty() && !journal.Sha256.empty()) {
      digests[journal.RawDataPath] = journal.Sha256;
    }
  }
  LogMsg("");
  LogMsg(Translate("Prüfung des Exports"));
  if (!WriteExportChecksums(dir, digests)) {
    LogError(Format(Translate("Die Datei \"%s\" konnte nicht geschrieben werden."),
                    dir + ChecksumFileName));
  }

  const TVerifyReport report = VerifyExport(dir, ArchivePassword, ExtractMode);
  for (const TVerifyFinding& note : report.Findings.Notes()) {
    LogMsg(note.Subject + ": " + note.Text);
  }
  for (const TVerifyFinding& finding : report.Findings.Listed()) {
    LogError(finding.Subject + ": " + finding.Text);
  }
  result.Clean = report.Findings.Clean();
  result.Verdict = VerdictText(report.Findings);
  if (result.Clean) {
    LogMsg(result.Verdict);
  } else {
    LogError(result.Verdict);
  }

  // The check report, then SHA256SUMS once more so that it covers the report too.
  auto files = CoveredFiles(dir);
  std::vector<std::string> listed = files ? *files : std::vector<std::string>();
  for (const char* name : {CheckReportFileName, ChecksumFileName, "gobdlog.txt"}) {
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) listed.push_back(name);
  }
  std::sort(listed.begin(), listed.end());
  const TCheckReportRun run{appVersion, Now(), dir};
  const std::string reportPath = dir + CheckReportFileName;
  digests.erase(CheckReportFileName);  // an earlier run's report is replaced now
  if (platform::WriteWholeFile(reportPath, CheckReportHtml(run, report, journals, listed)) &&
      WriteExportChecksums(dir, digests)) {
    result.ReportPath = reportPath;
    LogMsg(Format(Translate("Prüfprotokoll: \"%s\""), LogPath(reportPath)));
  } else {
    LogError(Format(Translate("Die Datei \"%s\" konnte nicht geschrieben werden."), reportPath));
  }
  return result;
}

}  // namespace jornavo
