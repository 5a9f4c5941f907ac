// UnitExportProof -- the end of every run that wrote an export: SHA256SUMS, the verification of
// what was written, and the check report; the verdict goes into the session log.
#include "run/UnitExportProof.h"

#include <algorithm>
#include <optional>
#include <set>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "run/UnitCheckReport.h"
#include "run/UnitDataSetIndex.h"
#include "run/UnitLogPath.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "verify/UnitChecksumList.h"
#include "verify/UnitExportVerifier.h"
#include "verify/UnitStatedFigures.h"

namespace jornavo {

namespace {

std::string StemOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The relative paths this run wrote or may have written into the folder.
std::set<std::string> FilesOfThisRun(const std::vector<TJournalRecord>& journals,
                                     const TProofRun& run) {
  std::set<std::string> own = {CheckReportFileName, ChecksumFileName, "gobdlog.txt",
                               ExportMarkerFileName};
  for (const TJournalRecord& j : journals) {
    if (!j.RawDataPath.empty()) own.insert(j.RawDataPath);
    if (j.TableFile.empty()) continue;
    // The table, the CSV it was packed from (kept when the run failed) and the earlier
    // version of that CSV the run moved aside.
    own.insert(j.TableFile);
    own.insert(StemOf(j.TableFile) + ".csv");
    own.insert(StemOf(j.TableFile) + ".bak");
  }
  if (run.WroteDataSet) {
    for (const char* name : {"index.xml", DtdFileName, "readme.txt", ExtractorFileName})
      own.insert(name);
  }
  return own;
}

// A file of an earlier run that an auditor would take for part of this export (a temporary
// file is none: no final name, nothing anyone reads).
bool LooksLikeExportData(const std::string& rel) {
  const std::string lower = LowerCase(rel);
  if (lower.ends_with(".part") || lower.ends_with(".tmp")) return false;
  return rel.rfind("RawData/", 0) == 0 || lower.ends_with(".dtu") || lower.ends_with(".csv");
}

// "A, B" of the journals' RawData names (or file names).
std::string JournalNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text.empty() ? Translate("keine") : text;
}

std::string StoppedJournalsText(const std::vector<TJournalRecord>& journals, const TProofRun& run) {
  std::vector<std::string> finished, discarded, notStarted;
  for (const TJournalRecord& j : journals) {
    const std::string name = LogPath(j.SourcePath);
    if (j.Discarded) {
      discarded.push_back(name);
    } else if (!j.Failed) {
      finished.push_back(name);
    }
  }
  for (const std::string& path : run.NotStarted)
    notStarted.push_back(LogPath(path));
  std::string text = Format(Translate("Fertig: %s."), JournalNames(finished)) + " " +
                     Format(Translate("Verworfen: %s."), JournalNames(discarded));
  if (!notStarted.empty()) {
    text += " " + Format(Translate("Nicht begonnen: %s."), JournalNames(notStarted));
  }
  return text;
}

// What the check report and the log are about to state of each journal, against what
// converting its copy again counted.
void CheckOwnFigures(const std::vector<TVerifiedTable>& tables,
                     const std::vector<TJournalRecord>& journals, TVerifyFindings& findings) {
  for (const TVerifiedTable& table : tables) {
    const auto journal =
        std::find_if(journals.begin(), journals.end(),
                     [&](const TJournalRecord& j) { return j.TableFile == table.File; });
    if (!table.Derived || journal == journals.end()) continue;
    for (const auto& [own, derived] :
         {std::pair{ReceiptFiguresText(FiguresOf(*journal), UILanguage),
                    ReceiptFiguresText(*table.Derived, UILanguage)},
          std::pair{journal->RecordAccount,
                    RecordAccountText(table.Derived->Account, UILanguage)}}) {
      if (own == derived) continue;
      // clang-format off
      findings.Add(table.File, Format(Translate("Die Umwandlung zählte \"%s\", nachgerechnet aus den Quelldaten %s \"%s\""),
                                      own, table.Source, derived));
      // clang-format on
    }
  }
}

}  // namespace

TProofResult ProveExport(const std::string& outputDir, const std::vector<TJournalRecord>& journals,
                         const std::string& appVersion, const TProofRun& run) {
  TProofResult result;
  if (outputDir.empty() || !platform::DirectoryExists(outputDir)) return result;
  result.Done = true;
  result.Stopped = run.Cancelled || run.BrokenOff;
  const std::string dir = WithTrailingBackslash(outputDir);

  // Starts with the RawData digests taken while the sources were read and those of the CSV
  // journals taken while they were written; the first SHA256SUMS adds every other file's, so the
  // second one, written after the report, hashes only the report.
  std::map<std::string, std::string> digests;
  for (const TJournalRecord& journal : journals) {
    if (!journal.RawDataPath.empty() && !journal.Sha256.empty()) {
      digests[journal.RawDataPath] = journal.Sha256;
    }
    if (!journal.TableFile.empty() && !journal.TableSha256.empty()) {
      digests[journal.TableFile] = journal.TableSha256;
    }
  }
  LogMsg("");
  LogMsg(Translate("Prüfung des Exports"));

  // What the folder holds besides this run's files stays as it is (nothing is deleted on a
  // guess), but it is neither covered nor described as part of this export.
  const std::set<std::string> own = FilesOfThisRun(journals, run);
  const auto present = CoveredFiles(dir);
  std::vector<std::string> ours;
  std::set<std::string> foreign;
  std::vector<std::string> otherFiles;
  TVerifyReport report;
  for (const std::string& rel : present ? *present : std::vector<std::string>()) {
    if (own.count(rel)) {
      ours.push_back(rel);
      continue;
    }
    foreign.insert(rel);
    if (LooksLikeExportData(rel)) {
      // clang-format off
      report.Findings.Add(rel, Translate("stammt nicht aus diesem Lauf; für einen Export einen leeren Ordner wählen oder den Ordner leeren lassen (--clear-dest-dir)"));
      // clang-format on
    } else {
      otherFiles.push_back(rel);
      LogMsg(Format(Translate("Nicht Teil dieses Exports: \"%s\""), rel));
    }
  }
  auto writeChecksums = [&](const std::vector<std::string>& files) {
    if (WriteChecksums(dir, files, digests)) return true;
    LogError(Format(Translate("Die Datei \"%s\" konnte nicht geschrieben werden."),
                    dir + ChecksumFileName));
    return false;
  };
  writeChecksums(ours);

  bool verificationCancelled = false;
  const bool anyTable = std::any_of(journals.begin(), journals.end(),
                                    [](const TJournalRecord& j) { return !j.TableFile.empty(); });
  if (anyTable) {
    // The session log is saved after this check, over whatever stands under its name now.
    std::set<std::string> notChecked = foreign;
    notChecked.insert("gobdlog.txt");
    TVerifyOptions options;
    options.PlainJournals = ExtractMode;
    options.NotOfThisExport = std::move(notChecked);
    // A run cancelled while converting still has its finished tables checked, and their
    // findings listed beside its verdict; a cancel that comes only now stops the check.
    options.CancelFlag = run.Cancelled ? nullptr : run.CancelFlag;
    options.StatedFigures = false;
    options.Checked = run.Checked;
    options.ReceiptWorkers = run.ReceiptWorkers;
    const TVerifyReport verified = VerifyExport(dir, ArchivePassword, options);
    report.Findings.Append(verified.Findings);
    CheckOwnFigures(verified.Tables, journals, report.Findings);
    report.Tables = verified.Tables;
    verificationCancelled = verified.Cancelled;
  }
  for (const TVerifyFinding& note : report.Findings.Notes()) {
    LogMsg(note.Subject + ": " + note.Text);
  }
  // Each finding counts once in the summary; the verdict is the sum of them, not one more.
  for (const TVerifyFinding& finding : report.Findings.Listed()) {
    LogError(finding.Subject + ": " + finding.Text);
  }
  result.Clean = report.Findings.Clean() && !result.Stopped && !verificationCancelled;
  if (verificationCancelled && !result.Stopped) {
    // The export itself is whole; only its proof was not carried to the end.
    result.Verdict = CancelledVerdictText();
    if (!report.Findings.Clean()) {
      result.Verdict +=
          " " + Format(Translate("%d Befund(e)."), static_cast<int>(report.Findings.Count()));
    }
  } else if (result.Stopped) {
    result.Verdict =
        run.Cancelled
            ? Translate(
                  "Prüfung: abgebrochen. Der Lauf wurde abgebrochen, der Export ist unvollständig.")
            : Translate(
                  "Prüfung: abgebrochen. Die Verarbeitung brach ab, der Export ist unvollständig.");
    if (!report.Findings.Clean()) {
      result.Verdict +=
          " " + Format(Translate("%d Befund(e)."), static_cast<int>(report.Findings.Count()));
    }
    result.Journals = StoppedJournalsText(journals, run);
  } else if (!anyTable && report.Findings.Clean()) {
    result.Verdict = Translate("Keine Tabelle geschrieben – nichts zu prüfen.");
  } else {
    result.Verdict = VerdictText(report.Findings);
  }
  LogMsg(result.Verdict);
  if (!result.Journals.empty()) LogMsg(result.Journals);

  // The check report, then SHA256SUMS once more so that it covers the report too.
  std::vector<std::string> listed = ours;
  for (const char* name : {CheckReportFileName, ChecksumFileName, "gobdlog.txt"}) {
    if (std::find(listed.begin(), listed.end(), name) == listed.end()) listed.push_back(name);
  }
  std::sort(listed.begin(), listed.end());
  TCheckReportRun reportRun{appVersion, Now(), dir};
  reportRun.Verdict = result.Verdict;
  reportRun.Passed = result.Clean;
  reportRun.Journals = result.Journals;
  reportRun.OtherFiles = otherFiles;
  const std::string reportPath = dir + CheckReportFileName;
  digests.erase(CheckReportFileName);  // an earlier run's report is replaced now
  std::vector<std::string> covered = ours;
  if (std::find(covered.begin(), covered.end(), CheckReportFileName) == covered.end()) {
    covered.push_back(CheckReportFileName);
    std::sort(covered.begin(), covered.end());
  }
  if (platform::WriteWholeFile(reportPath, CheckReportHtml(reportRun, report, journals, listed))) {
    if (writeChecksums(covered)) result.ReportPath = reportPath;
    result.Covered = covered;
    LogMsg(Format(Translate("Prüfprotokoll: \"%s\""), LogPath(reportPath)));
  } else {
    LogError(Format(Translate("Die Datei \"%s\" konnte nicht geschrieben werden."), reportPath));
    result.Covered = ours;
  }
  result.Digests = std::move(digests);
  return result;
}

std::string SealExport(const std::string& outputDir, TProofResult& proof) {
  if (!proof.Done || proof.Covered.empty()) return {};
  const std::string dir = WithTrailingBackslash(outputDir);
  std::vector<std::string> files = proof.Covered;
  proof.Digests.erase("gobdlog.txt");  // an earlier run's log was replaced now
  if (platform::FileExists(dir + "gobdlog.txt") &&
      std::find(files.begin(), files.end(), "gobdlog.txt") == files.end()) {
    files.push_back("gobdlog.txt");
    std::sort(files.begin(), files.end());
  }
  const auto fingerprint =
      WriteChecksums(dir, files, proof.Digests) ? ExportFingerprint(dir) : std::nullopt;
  if (!fingerprint) {
    LogError(Format(Translate("Die Datei \"%s\" konnte nicht geschrieben werden."),
                    dir + ChecksumFileName));
    return {};
  }
  LogMsg(Format(Translate("Fingerabdruck des Exports (SHA-256 von SHA256SUMS): %s"), *fingerprint));
  return *fingerprint;
}

}  // namespace jornavo
