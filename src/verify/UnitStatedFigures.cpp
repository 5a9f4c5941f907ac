// UnitStatedFigures -- what an export states of its journals (the check report's journal
// sections, the summaries in gobdlog.txt) against what converting each RawData copy again
// counts, and that every RawData copy belongs to a journal of the export.
#include "verify/UnitStatedFigures.h"

#include <algorithm>
#include <optional>

#include "app/UnitTranslate.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

constexpr const char* kReportName = "pruefprotokoll.html";
constexpr const char* kLogName = "gobdlog.txt";
// A check report this program writes stays far below this; a larger one is not read.
constexpr uint64_t kReportLimit = 16 << 20;
// Longer lines of the log are compared by their start only.
constexpr size_t kLogLineLimit = 1 << 16;

// A journal as the check report states it. The cells as the page holds them: UTF-8, markup
// escaped.
struct TStatedJournal {
  std::string Source;
  std::string Copy;
  std::string TableFile;  // empty: the journal gave no table
  std::string Receipts;   // empty: no figures (a journal discarded by a cancel)
  std::string Account;
};

// Engine text (Windows-1252) as the page writes it.
std::string OnPage(const std::string& cp1252) {
  return MarkupEscaped(Cp1252ToUtf8(cp1252));
}

// A path of the export (its own bytes) as the page writes it.
std::string PathOnPage(const std::string& path) {
  return OnPage(Utf8ToCp1252(path));
}

// Whether the report's table file is this table's: the file itself, or the archive an
// extracted CSV came from.
bool NamesTable(const std::string& cell, const TVerifiedTable& table) {
  if (cell.empty()) return false;
  if (cell == OnPage(table.File)) return true;
  const size_t dot = table.File.rfind('.');
  return dot != std::string::npos && LowerCase(table.File.substr(dot)) == ".csv" &&
         cell == OnPage(ArchiveNameOf(table.File));
}

// A cell of the page back to engine text.
std::string FromPage(std::string_view html) {
  std::string text;
  for (size_t i = 0; i < html.size(); ++i) {
    bool replaced = false;
    for (const auto& [entity, c] : {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'},
                                    std::pair{"&gt;", '>'}, std::pair{"&quot;", '"'}}) {
      if (html.substr(i).starts_with(entity)) {
        text += c;
        i += std::string_view(entity).size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) text += html[i];
  }
  return Utf8ToCp1252(text);
}

// The journal sections of a check report in this program's form; false, with `problem`, for
// any other page.
bool ReadReport(std::string_view page, int& language, std::vector<TStatedJournal>& journals,
                std::string& problem) {
  constexpr std::string_view kHead = "<!DOCTYPE html>\n<html lang=\"";
  if (!page.starts_with(kHead) || page.size() < kHead.size() + 3 ||
      page.substr(kHead.size() + 2, 1) != "\"") {
    problem = Translate("Das Prüfprotokoll hat nicht die Form, die dieses Programm schreibt");
    return false;
  }
  const std::string_view lang = page.substr(kHead.size(), 2);
  language = lang == "de" ? 1 : lang == "en" ? 2 : 0;
  if (language == 0) {
    problem = Translate("Das Prüfprotokoll hat nicht die Form, die dieses Programm schreibt");
    return false;
  }
  const auto label = [&](const char* german) { return OnPage(TranslateIn(language, german)); };
  const std::string none = label("keine");
  const std::string noCopy = label("keine (die Kopie ist fehlgeschlagen)");
  constexpr std::string_view kOpen = "<section class=\"journal\">";
  for (size_t at = page.find(kOpen); at != std::string_view::npos; at = page.find(kOpen, at)) {
    const size_t end = page.find("</section>", at);
    if (end == std::string_view::npos) break;
    const std::string_view section = page.substr(at, end - at);
    at = end;
    TStatedJournal journal;
    int required = 0;
    for (size_t row = section.find("<tr><th>"); row != std::string_view::npos;
         row = section.find("<tr><th>", row + 1)) {
      const size_t th = section.find("</th><td>", row);
      const size_t td = th == std::string_view::npos ? th : section.find("</td></tr>", th);
      if (td == std::string_view::npos) break;
      const std::string_view name = section.substr(row + 8, th - row - 8);
      const std::string value(section.substr(th + 9, td - th - 9));
      if (name == label("Quelldatei")) {
        journal.Source = value;
        ++required;
      } else if (name == label("Kopie im Export")) {
        journal.Copy = value == noCopy ? std::string() : value;
        ++required;
      } else if (name == label("Tabellendatei")) {
        journal.TableFile = value == none ? std::string() : value;
        ++required;
      } else if (name == label("Bons")) {
        journal.Receipts = value;
      } else if (name == label("Datensätze")) {
        journal.Account = value;
      }
    }
    if (required != 3) {
      problem = Translate("Das Prüfprotokoll hat nicht die Form, die dieses Programm schreibt");
      return false;
    }
    journals.push_back(std::move(journal));
  }
  return true;
}

// The text of a log line, after its time stamp.
std::string_view LogText(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.starts_with('[')) {
    const size_t end = line.find("]   ");
    if (end != std::string_view::npos) return line.substr(end + 4);
  }
  return line;
}

// What the log should say of one journal, and what it says.
struct TLoggedJournal {
  std::string TableFile;
  std::string Opening;                // "Lese Datei ..." of its source
  std::vector<std::string> Expected;  // its count lines from the re-derivation
  std::vector<std::string> Stated;    // the log's line in the place of each, if any
  std::vector<bool> Found;
  bool Seen = false;
};

// A text as far as the log keeps it on one line (a file name may hold a line end).
std::string_view FirstLine(std::string_view text) {
  return LogText(text.substr(0, text.find('\n')));
}

// The start of a count line that tells which one it is: the text before its first figure.
std::string_view CountLineKey(std::string_view line) {
  const size_t digit = line.find_first_of("0123456789");
  return line.substr(0, digit == std::string_view::npos ? line.size() : digit);
}

void CheckLog(const std::string& dir, int language, std::vector<TLoggedJournal>& logged,
              TVerifyFindings& findings) {
  platform::HandedKind kind;
  const auto file = platform::HandedFile::Open(dir, kLogName, kind);
  if (!file) {
    // clang-format off
    findings.Add(kLogName, Translate("Das Sitzungsprotokoll fehlt oder ist keine gewöhnliche Datei; die Zahlen der Journale lassen sich nicht abgleichen"));
    // clang-format on
    return;
  }
  const std::string reading = TranslateIn(language, "Lese Datei \"%s\".");
  const std::string nextFile = reading.substr(0, reading.find('%'));
  const std::string proof = TranslateIn(language, "Prüfung des Exports");
  TLoggedJournal* current = nullptr;
  std::string line;
  const auto take = [&](std::string_view text) {
    const auto opens = std::find_if(logged.begin(), logged.end(), [&](const TLoggedJournal& j) {
      return !j.Seen && FirstLine(j.Opening) == text;
    });
    if (opens != logged.end()) {
      current = &*opens;
      current->Seen = true;
      return;
    }
    if (text.starts_with(nextFile) || text == proof) current = nullptr;
    if (current == nullptr) return;
    for (size_t i = 0; i < current->Expected.size(); ++i) {
      if (text == current->Expected[i]) {
        current->Found[i] = true;
      } else if (current->Stated[i].empty() &&
                 text.starts_with(CountLineKey(current->Expected[i])) &&
                 !CountLineKey(current->Expected[i]).empty()) {
        current->Stated[i] = std::string(text);
      }
    }
  };
  const bool read = file->ReadChunks([&](std::string_view bytes) {
    for (const char c : bytes) {
      if (c == '\n') {
        take(LogText(line));
        line.clear();
      } else if (line.size() < kLogLineLimit) {
        line += c;
      }
    }
    return true;
  });
  if (!line.empty()) take(LogText(line));
  if (!read) {
    findings.Add(kLogName,
                 Translate("Die Datei lässt sich nicht lesen oder ist keine gewöhnliche Datei"));
    return;
  }
  for (const TLoggedJournal& j : logged) {
    if (!j.Seen) {
      // clang-format off
      findings.Add(j.TableFile, Format(Translate("gobdlog.txt nennt das Journal der Tabelle nicht (\"%s\")"), j.Opening));
      // clang-format on
      continue;
    }
    for (size_t i = 0; i < j.Expected.size(); ++i) {
      if (j.Found[i]) continue;
      // clang-format off
      findings.Add(j.TableFile, Format(Translate("gobdlog.txt gibt an \"%s\", nachgerechnet aus den Quelldaten \"%s\""),
                                       j.Stated[i].empty() ? Translate("nichts") : j.Stated[i], j.Expected[i]));
      // clang-format on
    }
  }
}

}  // namespace

std::string ReceiptFiguresText(const TJournalFigures& figures, int language) {
  // clang-format off
  return Format(TranslateIn(language, "%d gesamt, %d umsatzrelevant, %d geschrieben, %d Kopien übersprungen"),
      // clang-format on
      static_cast<int>(figures.Receipts), static_cast<int>(figures.SalesReceipts),
      static_cast<int>(figures.Written), static_cast<int>(figures.SkippedCopies));
}

void CheckStatedFigures(const std::string& exportDir,
                        const std::vector<platform::HandedEntry>& entries,
                        const std::vector<TVerifiedTable>& tables,
                        const std::set<std::string>& notOfThisExport, TVerifyFindings& findings) {
  if (tables.empty()) return;
  platform::HandedKind kind;
  const auto file = platform::HandedFile::Open(exportDir, kReportName, kind);
  const std::optional<std::string> page =
      file ? file->ReadAll(kReportLimit) : std::optional<std::string>();
  int language = 0;
  std::vector<TStatedJournal> stated;
  std::string problem;
  if (!page) {
    // clang-format off
    findings.Add(kReportName, Translate("Das Prüfprotokoll fehlt, ist keine gewöhnliche Datei oder zu groß; die Zahlen der Journale lassen sich nicht abgleichen"));
    // clang-format on
    return;
  }
  if (!ReadReport(*page, language, stated, problem)) {
    findings.Add(kReportName, problem);
    return;
  }
  std::set<std::string> sources;
  std::vector<TLoggedJournal> logged;
  for (const TVerifiedTable& table : tables) {
    if (!table.Source.empty()) sources.insert(table.Source);
    const auto journal = std::find_if(stated.begin(), stated.end(), [&](const TStatedJournal& j) {
      return NamesTable(j.TableFile, table);
    });
    if (journal == stated.end()) {
      findings.Add(table.File,
                   Translate("Das Prüfprotokoll führt kein Journal mit dieser Tabelle"));
      continue;
    }
    if (!table.Derived) continue;  // not re-derived: that is a finding of its own
    if (journal->Copy != PathOnPage(table.Source)) {
      // clang-format off
      findings.Add(table.File, Format(Translate("Das Prüfprotokoll nennt als Kopie der Quelldaten \"%s\", die Tabelle aber %s"),
                                      FromPage(journal->Copy), table.Source));
      // clang-format on
    }
    const std::string receipts = ReceiptFiguresText(*table.Derived, language);
    const std::string account = RecordAccountText(table.Derived->Account, language);
    for (const auto& [statedCell, derived] :
         {std::pair{journal->Receipts, receipts}, std::pair{journal->Account, account}}) {
      if (statedCell == OnPage(derived)) continue;
      // clang-format off
      findings.Add(table.File, Format(Translate("Das Prüfprotokoll gibt an \"%s\", nachgerechnet aus den Quelldaten %s \"%s\""),
                                      FromPage(statedCell), table.Source, derived));
      // clang-format on
    }
    TLoggedJournal log;
    log.TableFile = table.File;
    log.Opening = Format(TranslateIn(language, "Lese Datei \"%s\"."), FromPage(journal->Source));
    const TJournalFigures& f = *table.Derived;
    log.Expected =
        SummaryCountLines(static_cast<size_t>(f.Receipts), static_cast<int32_t>(f.SalesReceipts),
                          static_cast<size_t>(f.Receipts - f.Written), true, f.Account, language);
    log.Stated.resize(log.Expected.size());
    log.Found.resize(log.Expected.size());
    logged.push_back(std::move(log));
  }
  // A journal the report lists with a table the export does not have: an earlier run's, or a
  // table taken away.
  for (const TStatedJournal& journal : stated) {
    if (journal.TableFile.empty()) continue;
    const bool present = std::any_of(tables.begin(), tables.end(), [&](const TVerifiedTable& t) {
      return NamesTable(journal.TableFile, t);
    });
    if (!present) {
      // clang-format off
      findings.Add(kReportName, Format(Translate("Das Prüfprotokoll führt ein Journal mit der Tabelle %s, die der Export nicht hat"),
                                       FromPage(journal.TableFile)));
      // clang-format on
    }
  }
  for (const platform::HandedEntry& entry : entries) {
    if (entry.kind != platform::HandedKind::File || entry.path.rfind("RawData/", 0) != 0 ||
        sources.count(entry.path) != 0 || notOfThisExport.count(entry.path) != 0) {
      continue;
    }
    // A journal that gave no table keeps its copy; the report says which it is.
    const bool journalWithoutTable =
        std::any_of(stated.begin(), stated.end(), [&](const TStatedJournal& j) {
          return j.TableFile.empty() && !j.Copy.empty() && j.Copy == PathOnPage(entry.path);
        });
    if (!journalWithoutTable) {
      findings.Add(entry.path,
                   Translate("RawData-Kopie, die zu keiner Tabelle dieses Exports gehört"));
    }
  }
  if (!logged.empty()) CheckLog(exportDir, language, logged, findings);
}

}  // namespace jornavo
