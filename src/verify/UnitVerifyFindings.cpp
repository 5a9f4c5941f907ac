// UnitVerifyFindings -- what a verification of an export found: findings, notes and the verdict.
#include "verify/UnitVerifyFindings.h"

#include "app/UnitTranslate.h"
#include "util/UnitFormat.h"

namespace jornavo {

// The count is raised before the comparison, so the 20th finding of a subject is still listed and
// the 21st only counted.
void TVerifyFindings::Add(const std::string& subject, const std::string& text) {
  ++FCount;
  if (++FPerSubject[subject] <= kPerSubjectLimit) FListed.push_back({subject, text});
}

void TVerifyFindings::Note(const std::string& subject, const std::string& text) {
  FNotes.push_back({subject, text});
}

// Strictly below the limit, because this asks about the next finding: at 19 it is true, at 20
// false, matching what Add would do.
bool TVerifyFindings::WouldList(const std::string& subject) const {
  const auto found = FPerSubject.find(subject);
  return found == FPerSubject.end() || found->second < kPerSubjectLimit;
}

void TVerifyFindings::Append(const TVerifyFindings& other) {
  FCount += other.FCount;
  // What this one already listed of a subject counts against the limit of the other's.
  std::map<std::string, size_t> listed;
  for (const TVerifyFinding& finding : other.FListed) {
    // try_emplace seeds the tally only at a subject's first finding; later ones continue it. With
    // 15 here and 10 listed in `other`, 5 are taken over and 5 left out.
    size_t& taken = listed.try_emplace(finding.Subject, FPerSubject[finding.Subject]).first->second;
    if (++taken <= kPerSubjectLimit) FListed.push_back(finding);
  }
  FNotes.insert(FNotes.end(), other.FNotes.begin(), other.FNotes.end());
  // Must follow the listing loop, which reads these totals as its starting point. The sum, 25 in
  // that example, lets CloseSubjects report the 5 left out.
  for (const auto& [subject, count] : other.FPerSubject)
    FPerSubject[subject] += count;
}

void TVerifyFindings::CloseSubjects() {
  for (auto& [subject, count] : FPerSubject) {
    if (count > kPerSubjectLimit) {
      FListed.push_back({subject, Format(Translate("%d weitere Befunde nicht einzeln aufgeführt"),
                                         static_cast<int>(count - kPerSubjectLimit))});
      // Keeps a second call from adding the line again; FCount stays, so the verdict still counts
      // every finding.
      count = kPerSubjectLimit;
    }
  }
}

std::string VerdictText(const TVerifyFindings& findings) {
  if (findings.Clean()) return Translate("Prüfung bestanden: keine Befunde");
  return Format(Translate("Prüfung nicht bestanden: %d Befund(e)"),
                static_cast<int>(findings.Count()));
}

std::string CancelledVerdictText() {
  // clang-format off
  return Translate("Prüfung: abgebrochen. Die Prüfung wurde abgebrochen, der Export ist nicht vollständig geprüft.");
  // clang-format on
}

}  // namespace jornavo
