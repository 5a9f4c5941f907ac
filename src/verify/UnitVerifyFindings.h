// UnitVerifyFindings -- what a verification of an export found: findings, notes and the verdict.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace jornavo {

// Texts are Windows-1252 in the language of the run, like the session log.
struct TVerifyFinding {
  std::string Subject;  // the file it concerns, relative to the export folder
  std::string Text;
};

class TVerifyFindings {
 public:
  // A fault: the export is not what it claims to be. After kPerSubjectLimit findings of one
  // subject the rest are only counted, so a broken file of a million rows stays readable.
  void Add(const std::string& subject, const std::string& text);
  // Something worth knowing that is no fault (e.g. rows without a date).
  void Note(const std::string& subject, const std::string& text);

  // Whether a further finding of `subject` would be spelled out (a caller may then skip making
  // its text: Add with an empty text still counts it).
  bool WouldList(const std::string& subject) const;

  // Takes over the findings and notes of `other`, after its own (within the limit per subject).
  void Append(const TVerifyFindings& other);

  // Adds one finding per subject that had findings left out ("... more findings").
  void CloseSubjects();

  size_t Count() const { return FCount; }
  bool Clean() const { return FCount == 0; }
  const std::vector<TVerifyFinding>& Listed() const { return FListed; }
  const std::vector<TVerifyFinding>& Notes() const { return FNotes; }

  static constexpr size_t kPerSubjectLimit = 20;

 private:
  size_t FCount = 0;
  std::vector<TVerifyFinding> FListed;
  std::vector<TVerifyFinding> FNotes;
  std::map<std::string, size_t> FPerSubject;
};

// "Prüfung bestanden ..." or "Prüfung nicht bestanden: N Befund(e)", translated.
std::string VerdictText(const TVerifyFindings& findings);
// The verdict of a verification that was stopped before its end, translated.
std::string CancelledVerdictText();

}  // namespace jornavo
