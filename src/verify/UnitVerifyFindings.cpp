// UnitVerifyFindings -- what a verification of an export found: findings, notes and the verdict.
#include "verify/UnitVerifyFindings.h"

#include "app/UnitTranslate.h"
#include "util/UnitFormat.h"

namespace jornavo {

void TVerifyFindings::Add(const std::string& subject, const std::string& text) {
  ++FCount;
  if (++FPerSubject[subject] <= kPerSubjectLimit) FListed.push_back({subject, text});
}

void TVerifyFindings::Note(const std::string& subject, const std::string& text) {
  FNotes.push_back({subject, text});
}

void TVerifyFindings::Append(const TVerifyFindings& other) {
  FCount += other.FCount;
  FListed.insert(FListed.end(), other.FListed.begin(), other.FListed.end());
  FNotes.insert(FNotes.end(), other.FNotes.begin(), other.FNotes.end());
  for (const auto& [subject, count] : other.FPerSubject)
    FPerSubject[subject] += count;
}

void TVerifyFindings::CloseSubjects() {
  for (auto& [subject, count] : FPerSubject) {
    if (count > kPerSubjectLimit) {
      FListed.push_back({subject, Format(Translate("%d weitere Befunde nicht einzeln aufgeführt"),
                                         static_cast<int>(count - kPerSubjectLimit))});
      count = kPerSubjectLimit;
    }
  }
}

std::string VerdictText(const TVerifyFindings& findings) {
  if (findings.Clean()) return Translate("Prüfung bestanden: keine Befunde");
  return Format(Translate("Prüfung nicht bestanden: %d Befund(e)"),
                static_cast<int>(findings.Count()));
}

}  // namespace jornavo
