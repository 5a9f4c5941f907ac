// UnitExportVerifier -- re-reads a finished export from disk and reports every fault it finds.
#include "verify/UnitExportVerifier.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "analyzer/UnitCsvJournal.h"
#include "analyzer/UnitTableDescription.h"
#include "app/UnitExportFiles.h"
#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitSha256.h"
#include "util/UnitUTF8.h"
#include "verify/UnitArchiveRead.h"
#include "verify/UnitChecksumList.h"
#include "verify/UnitCsvCheck.h"
#include "verify/UnitExportEntries.h"
#include "verify/UnitExportIndex.h"
#include "verify/UnitPiecePipe.h"
#include "verify/UnitStatedFigures.h"
#include "verify/UnitTableRederive.h"

namespace jornavo {

namespace {

constexpr const char* kIndexName = "index.xml";
// The export marker holds a line per journal; more than this is no marker of this program.
constexpr uint64_t kMarkerLimit = 4 << 20;

// A table's URL names a file beside index.xml; anything else could point out of the folder.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

std::vector<std::string> SplitHeader(const std::string& row) {
  std::vector<std::string> names;
  size_t pos = 0;
  while (pos < row.size()) {
    const size_t end = row.find("\";", pos);
    if (row[pos] != '"' || end == std::string::npos) break;
    names.push_back(row.substr(pos + 1, end - pos - 1));
    pos = end + 2;
  }
  return names;
}

// The header row of an extraction-mode journal, in either language it may have been made in.
std::vector<std::vector<std::string>> JournalHeaderNames() {
  std::vector<std::vector<std::string>> names;
  for (const int language : {1, 2})
    names.push_back(SplitHeader(CsvHeaderRowIn(language)));
  return names;
}

// The column table the program declares for its journals, as a table of index.xml would, with
// the source the export marker names for it (its Description then names it, as in index.xml).
bool JournalTableFor(const std::string& csvName, const std::vector<TMarkedSource>& sources,
                     TIndexTable& table) {
  const auto source = std::find_if(sources.begin(), sources.end(),
                                   [&](const TMarkedSource& s) { return s.Csv == csvName; });
  const bool hex = source != sources.end() && source->HexItemCodes;
  // The file index is the number after the date: "EJ20210323_0012.csv" is journal 12.
  const size_t cut = csvName.rfind('_');
  const size_t dot = csvName.rfind('.');
  const std::string digits = cut == std::string::npos || dot < cut
                                 ? std::string()
                                 : csvName.substr(cut + 1, dot - cut - 1);
  const int fileIndex = IsDigitsOnly(digits) && digits.size() < 9 ? StrToIntOrZero(digits) : 0;
  std::vector<std::string> lines = MakeTableDescription(csvName, fileIndex, 0, 0, hex);
  if (source != sources.end()) NameTableSource(lines, source->RawDataPath);
  std::string xml = "<DataSet><Media>";
  for (const std::string& line : lines)
    xml += line;
  xml += "</Media></DataSet>";
  TExportIndex index;
  if (!ParseIndexText(Cp1252ToUtf8(xml), index) || index.Tables.size() != 1) return false;
  table = index.Tables[0];
  table.ValidityFormat.clear();  // the journal itself carries no range to compare with
  return true;
}

// What the check counted in a table's rows, for the report.
void TakeCounts(const TCsvTableCheck& check, TVerifiedTable& seen) {
  seen.Records = check.Records();
  seen.ZeroDates = check.ZeroDates();
  seen.MinDate = check.MinDate();
  seen.MaxDate = check.MaxDate();
}

bool Raised(const std::atomic<bool>* flag) {
  return flag != nullptr && flag->load(std::memory_order_relaxed);
}

// What one table's check takes besides the table, and what it leaves.
struct TTableCheck {
  const std::atomic<bool>* CancelFlag = nullptr;
  const TDerivedRows* Derived = nullptr;  // rows made beside the conversion, when there are
  bool Interrupted = false;               // the cancel flag stopped the reading
  std::string CopySha256;                 // of the RawData copy the rows were compared with
  unsigned ReceiptWorkers = 1;            // for the copy converted again
  bool HashFile = false;                  // a plain CSV: its bytes hashed as they are read
  std::string FileSha256;                 // of those bytes, when the whole file was read
};

// What the re-derivation that decided a table found and counted, once its rows' findings are in.
void TakeRederived(const TTableRederive& rederive, const TCsvTableCheck& check,
                   TVerifyFindings& findings, TVerifiedTable& seen, TTableCheck& how) {
  rederive.Report(findings);
  TakeCounts(check, seen);
  seen.Source = rederive.Source();
  seen.Derived = rederive.Figures();
  how.CopySha256 = rederive.CopySha256();
}

// False when the cancel flag stopped the check: nothing of the table is then reported.
bool CheckTable(const std::string& dir, const TIndexTable& table, const std::string& password,
                const std::vector<std::vector<std::string>>& headerNames, bool archives,
                TVerifyReport& report, TTableCheck& how) {
  TVerifyFindings& findings = report.Findings;
  const std::string url = Utf8ToCp1252(table.Url);
  if (!IsPlainFileName(table.Url)) {
    // clang-format off
    const std::string text = Translate("Die Tabelle %s nennt keinen einfachen Dateinamen: \"%s\"");
    // clang-format on
    findings.Add(kIndexName, Format(text, Utf8ToCp1252(table.Name), url));
    return true;
  }
  const std::string archive = ArchiveNameOf(table.Url);
  const std::string folder = WithTrailingBackslash(dir);
  TVerifiedTable seen{Utf8ToCp1252(table.Name), archive};
  const auto stopping = [&how] {
    if (Raised(how.CancelFlag)) how.Interrupted = true;
    return how.Interrupted;
  };
  if (archives && platform::EntryExists(folder + archive)) {
    // Against rows made beside the conversion first; when they decide nothing, the copy is
    // converted again here, beside a second reading of the table.
    for (const bool early : {true, false}) {
      if (early && how.Derived == nullptr) continue;
      // The rows' findings wait until the archive was read: a damaged archive's own error comes
      // first, it is the cause of whatever the rows show.
      TVerifyFindings rowFindings;
      TCsvTableCheck check(table, archive, rowFindings, headerNames);
      // The table converted again from its RawData copy, beside the reading.
      TTableRederive rederive(dir, table, archive, false, how.ReceiptWorkers);
      TArchiveReadResult read;
      const auto readTable = [&](const std::function<void(std::string_view)>& feed) {
        TPiecePipe rows([&check](std::string_view bytes) { check.Feed(bytes); });
        read = ReadArchiveEntry(dir, archive, table.Url, password, [&](std::string_view bytes) {
          if (check.GaveUp() || stopping()) return false;
          rows.Push(bytes);
          feed(bytes);
          return true;
        });
        rows.Close();
        return read.Problem == TArchiveProblem::None && !how.Interrupted;
      };
      if (early) {
        rederive.RunAgainst(*how.Derived, readTable);
      } else {
        rederive.Run(readTable);
      }
      if (how.Interrupted) return false;
      if (early && !rederive.Settled()) continue;
      if (read.Problem != TArchiveProblem::None) {
        findings.Add(archive, ArchiveProblemText(read));
      } else if (!read.Stopped) {
        check.Finish();
      }
      findings.Append(rowFindings);
      TakeRederived(rederive, check, findings, seen, how);
      break;
    }
  } else if (platform::EntryExists(folder + table.Url)) {
    seen.File = url;
    // As an archive's rows: against rows made beside the conversion first, else converted again.
    for (const bool early : {true, false}) {
      if (early && how.Derived == nullptr) continue;
      TVerifyFindings rowFindings;
      TCsvTableCheck check(table, url, rowFindings, headerNames);
      TSha256 whole;
      const auto readCsv = [&](const std::function<void(std::string_view)>& feed) {
        platform::HandedKind kind;
        const auto file = platform::HandedFile::Open(dir, table.Url, kind);
        if (!file) return false;
        // The rows are checked, and the file hashed, on threads of their own beside the reading.
        TPiecePipe rows([&check](std::string_view bytes) { check.Feed(bytes); });
        std::optional<TPiecePipe> hashing;
        if (how.HashFile)
          hashing.emplace([&whole](std::string_view bytes) { whole.Update(bytes); });
        const bool wholeRead = file->ReadChunks([&](std::string_view bytes) {
          if (check.GaveUp() || stopping()) return false;
          rows.Push(bytes);
          if (hashing) hashing->Push(bytes);
          feed(bytes);
          return true;
        });
        rows.Close();
        if (hashing) hashing->Close();
        if (wholeRead && hashing) how.FileSha256 = whole.HexDigest();
        return wholeRead && !check.GaveUp();
      };
      // A plain journal of extraction mode has its source named by the export marker.
      TTableRederive rederive(dir, table, url, !archives, how.ReceiptWorkers);
      const bool read = early ? rederive.RunAgainst(*how.Derived, readCsv) : rederive.Run(readCsv);
      if (how.Interrupted) return false;
      if (early && !rederive.Settled()) continue;
      if (read) check.Finish();
      findings.Append(rowFindings);
      if (!read) {
        findings.Add(
            url, Translate("Die Datei lässt sich nicht lesen oder ist keine gewöhnliche Datei"));
      }
      TakeRederived(rederive, check, findings, seen, how);
      break;
    }
  } else {
    findings.Add(archive, Format(Translate("Die Datei der Tabelle %s fehlt (weder %s noch %s)"),
                                 seen.Name, archive, url));
  }
  report.Tables.push_back(std::move(seen));
  return true;
}

// The check a conversion made of `table` while writing it, when it still holds: index.xml (or
// for a plain journal the export marker) describes the table as that check assumed, and the
// table's file (the archive, or the CSV itself) and its RawData copy hash now (`digests`, read
// again from disk) as they did then.
const TCheckedTable* StandingCheck(const TIndexTable& table, const TVerifyOptions& options,
                                   const std::map<std::string, std::string>& digests,
                                   bool archives) {
  const auto digestOf = [&digests](const std::string& path) {
    const auto found = digests.find(path);
    return found == digests.end() ? std::string() : found->second;
  };
  for (const TCheckedTable& checked : options.Checked) {
    if (!(checked.Table == table)) continue;
    const std::string copy = TableRawDataPath(table);
    const std::string file = archives ? ArchiveNameOf(table.Url) : table.Url;
    if (!checked.FileSha256.empty() && digestOf(file) == checked.FileSha256 &&
        (copy.empty() ? checked.CopySha256.empty() : digestOf(copy) == checked.CopySha256)) {
      return &checked;
    }
  }
  return nullptr;
}

// The tables of an export, several at once (a run converts its journals at once too); the
// findings come out in table order whatever finishes first.
void CheckTables(const std::string& dir, const std::vector<TIndexTable>& tables,
                 const std::string& password,
                 const std::vector<std::vector<std::string>>& headerNames, bool archives,
                 const TVerifyOptions& options, const std::map<std::string, std::string>& digests,
                 TVerifyReport& report) {
  std::vector<TVerifyReport> parts(tables.size());
  std::vector<char> judged(tables.size(), 0);
  std::vector<std::exception_ptr> errors(tables.size());
  std::atomic<size_t> next{0};
  const size_t helpers = std::min<size_t>(std::max(1u, platform::CoreCount() / 2), tables.size()) -
                         (tables.empty() ? 0 : 1);
  // The tables checked at once share the receipt workers out.
  const unsigned workers = std::max(
      1u, options.ReceiptWorkers / static_cast<unsigned>(std::max<size_t>(1, helpers + 1)));
  auto work = [&] {
    for (size_t i = next++; i < tables.size(); i = next++) {
      if (Raised(options.CancelFlag)) return;  // at a table boundary
      try {
        if (const TCheckedTable* standing = StandingCheck(tables[i], options, digests, archives)) {
          parts[i] = standing->Part;
          judged[i] = 1;
          continue;
        }
        TTableCheck how{options.CancelFlag};
        how.ReceiptWorkers = workers;
        judged[i] = CheckTable(dir, tables[i], password, headerNames, archives, parts[i], how);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  platform::RunWithHelpers(helpers, work);
  for (size_t i = 0; i < tables.size(); ++i) {
    if (errors[i]) std::rethrow_exception(errors[i]);
    if (IsPlainFileName(tables[i].Url)) {
      report.TableFiles.insert(tables[i].Url);
      if (archives) report.TableFiles.insert(ArchiveNameOf(tables[i].Url));
    }
    if (!judged[i]) {
      report.Cancelled = true;
      continue;
    }
    report.Findings.Append(parts[i].Findings);
    report.Tables.insert(report.Tables.end(), parts[i].Tables.begin(), parts[i].Tables.end());
  }
}

void CheckIndexedTables(const std::string& dir, const std::string& password,
                        const TVerifyOptions& options,
                        const std::map<std::string, std::string>& digests, TVerifyReport& report) {
  TExportIndex index;
  std::vector<std::string> problems;
  ReadExportIndex(dir, index, problems);
  for (const std::string& problem : problems) {
    report.Findings.Add(kIndexName, Utf8ToCp1252(problem));
  }
  if (index.Tables.empty() && problems.empty()) {
    report.Findings.Add(kIndexName, Translate("index.xml beschreibt keine Tabelle"));
  }
  CheckTables(dir, index.Tables, password, {}, true, options, digests, report);
}

// The files directly in the folder whose names end with `extension` (lower case) and, when
// `prefix` is given, begin with it.
std::vector<std::string> FilesNamed(const std::string& dir, const std::string& prefix,
                                    const std::string& extension) {
  std::vector<std::string> names;
  if (const auto entries = platform::ListDir(dir)) {
    for (const platform::DirEntry& e : *entries) {
      if (!e.isDir && !e.isLink && !e.hidden && e.name.rfind(prefix, 0) == 0 &&
          LowerCase(e.name).ends_with(extension)) {
        names.push_back(e.name);
      }
    }
  }
  return names;
}

// The export marker's text, read as every file of the export is; empty when it cannot be.
std::string MarkerText(const std::string& dir) {
  platform::HandedKind kind;
  const auto file = platform::HandedFile::Open(dir, ExportMarkerFileName, kind);
  return file ? file->ReadAll(kMarkerLimit).value_or(std::string()) : std::string();
}

// Extraction mode: no index.xml, the CSV journals stand in the folder as they were written.
// `plainJournals`: the folder is known to be one (the conversion in extraction mode), so it
// never needs an index.xml.
void CheckPlainJournals(const std::string& dir, const TVerifyOptions& options,
                        const std::map<std::string, std::string>& digests, TVerifyReport& report) {
  std::vector<std::string> journals = FilesNamed(dir, "EJ", ".csv");
  std::erase_if(journals,
                [&](const std::string& name) { return options.NotOfThisExport.count(name); });
  if (!options.PlainJournals) {
    // Archives are read through index.xml only: without it nothing says what they hold, which
    // is what a run that broke off before its index leaves.
    const std::vector<std::string> archives = FilesNamed(dir, "", ".dtu");
    if (!archives.empty()) {
      // clang-format off
      report.Findings.Add(kIndexName, Format(Translate("index.xml fehlt; %d Archiv(e) im Ordner sind durch nichts beschrieben"),
                                             static_cast<int>(archives.size())));
      // clang-format on
    } else if (journals.empty()) {
      report.Findings.Add(kIndexName, Translate("index.xml fehlt"));
    }
  } else if (journals.empty()) {
    report.Findings.Add(dir, Translate("Kein CSV-Journal im Ordner"));
  }
  if (journals.empty()) return;
  const auto headerNames = JournalHeaderNames();
  const std::vector<TMarkedSource> sources = MarkedSources(MarkerText(dir));
  std::vector<TIndexTable> tables;
  for (const std::string& name : journals) {
    TIndexTable table;
    if (JournalTableFor(name, sources, table)) tables.push_back(std::move(table));
  }
  CheckTables(dir, tables, "", headerNames, false, options, digests, report);
}

}  // namespace

TVerifyReport VerifyExport(const std::string& exportDir, const std::string& password,
                           const TVerifyOptions& options) {
  TVerifyReport report;
  if (!platform::DirectoryExists(exportDir)) {
    report.Findings.Add(exportDir, Translate("Der Exportordner existiert nicht"));
    return report;
  }
  const auto entries = ExportEntries(exportDir);
  if (!entries) {
    report.Findings.Add(exportDir, Translate("Der Exportordner lässt sich nicht lesen"));
    return report;
  }
  // The checksums read every file once more; they go beside the tables, on a thread of their
  // own, so the verification costs about the time of the longest table. Tables the conversion
  // checked already wait for them: the digests read now tell whether those checks still hold.
  TVerifyFindings checksumFindings;
  std::map<std::string, std::string> digests;
  std::exception_ptr checksumError;
  const auto checkChecksums = [&] {
    try {
      CheckChecksums(exportDir, *entries, options.NotOfThisExport, checksumFindings, &digests,
                     options.CancelFlag);
    } catch (...) {
      checksumError = std::current_exception();
    }
  };
  std::thread checksums;
  try {
    checksums = platform::StartThread(checkChecksums);
  } catch (const std::system_error&) {
    // No thread to start (a process limit): the checksums run here, before or after the tables.
  }
  bool checksumsDone = false;
  const auto finishChecksums = [&] {
    if (checksums.joinable()) {
      checksums.join();
    } else if (!checksumsDone) {
      checkChecksums();
    }
    checksumsDone = true;
  };
  const bool indexed = !options.PlainJournals &&
                       platform::EntryExists(WithTrailingBackslash(exportDir) + kIndexName);
  try {
    if (!options.Checked.empty()) finishChecksums();
    if (indexed) {
      CheckIndexedTables(exportDir, password, options, digests, report);
    } else {
      CheckPlainJournals(exportDir, options, digests, report);
    }
  } catch (...) {
    if (checksums.joinable()) checksums.join();
    throw;
  }
  finishChecksums();
  if (checksumError) std::rethrow_exception(checksumError);
  // Figures of tables a cancel left unchecked would be missed for nothing.
  if (options.StatedFigures && !report.Cancelled) {
    CheckStatedFigures(exportDir, *entries, report.Tables, options.NotOfThisExport,
                       report.Findings);
  }
  report.Findings.Append(checksumFindings);
  CheckEntries(*entries, report.TableFiles, options.NotOfThisExport, report.Findings);
  report.Findings.CloseSubjects();
  if (Raised(options.CancelFlag)) report.Cancelled = true;
  return report;
}

std::optional<TCheckedTable> CheckWrittenTable(
    const std::string& exportDir, const TIndexTable& table, const std::string& password,
    const TDerivedRows* derived, const std::atomic<bool>* cancelFlag, unsigned receiptWorkers) {
  TCheckedTable checked{table};
  // Hashed before it is read: a file changed after this hashes otherwise at the end, and the
  // table is then checked there once more.
  if (IsPlainFileName(table.Url)) {
    checked.FileSha256 = ExportFileSha256(exportDir, ArchiveNameOf(table.Url)).value_or("");
  }
  TTableCheck how{cancelFlag, derived};
  how.ReceiptWorkers = receiptWorkers;
  if (!CheckTable(exportDir, table, password, {}, true, checked.Part, how)) return std::nullopt;
  checked.CopySha256 = how.CopySha256;
  return checked;
}

std::optional<TCheckedTable> CheckWrittenJournal(const std::string& exportDir,
                                                 const std::string& csvName,
                                                 const std::string& rawDataPath, bool hexItemCodes,
                                                 const TDerivedRows* derived,
                                                 const std::atomic<bool>* cancelFlag,
                                                 unsigned receiptWorkers) {
  // The table the end of the run builds from the marker's line for this journal, read back the
  // same way, so that a check made for another line than the marker holds then does not stand.
  TIndexTable table;
  const std::vector<TMarkedSource> sources =
      MarkedSources(MarkerSourceLine(csvName, hexItemCodes, rawDataPath) + "\r\n");
  if (!JournalTableFor(csvName, sources, table)) return std::nullopt;
  TCheckedTable checked{table};
  // Hashed as it is read and checked: the digest is of the very bytes checked.
  TTableCheck how{cancelFlag, derived};
  how.HashFile = true;
  how.ReceiptWorkers = receiptWorkers;
  if (!CheckTable(exportDir, table, "", JournalHeaderNames(), false, checked.Part, how)) {
    return std::nullopt;
  }
  checked.FileSha256 = how.FileSha256;
  checked.CopySha256 = how.CopySha256;
  return checked;
}

}  // namespace jornavo
