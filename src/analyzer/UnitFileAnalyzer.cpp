// UnitFileAnalyzer -- loading a journal file, its output names, the opening steps of Execute.
#include "analyzer/UnitFileAnalyzer.h"

#include <stdexcept>

#include "analyzer/UnitJournalOutput.h"
#include "analyzer/UnitJournalRecords.h"
#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr size_t kDumpBlock = 34;  // 32 data bytes + CR LF
constexpr size_t kDumpBytes = 30;  // the printed text of a record

// Patterns must be written in upper case: DetectModel searches an upper-cased copy of each record,
// so a pattern with small letters would never match.
struct TModelPattern {
  std::string_view Pattern;
  TModelType Model;
};

// Tested in this order for each record; the first match of the first matching record decides.
constexpr TModelPattern kModelPatterns[] = {
    {"TR-610", mtTR610},       {"TR-4200", mtTR4200}, {"TR-42XX", mtTR4200},
    {"TR-4215", mtTR4215},     {"KM-C190", mtKMC190}, {"ZB-F311/F321", mtZBF311321},
    {"ZB-F241", mtZBF241},     {"ZB-F411", mtZBF411}, {"KM-C520", mtKMC520_530},
    {"KM-C530", mtKMC520_530}, {"ZB-F281", mtZBF281},
};

}  // namespace

// Params and FFileIdx are set before BaseName() is called, because the name is built from both.
// FZipFileName is thereby fixed at construction, while the other output names are put together
// anew on each call.
TFileAnalyzer::TFileAnalyzer(const std::string& aFileName, int aIdx,
                             const TSelectedParams& aParams) {
  Params.Assign(aParams);
  FFileName = aFileName;
  FFileIdx = aIdx;
  FZipFileName = BaseName() + ".dtu";
  FMindate = 0;
  FMaxDate = 0;
  FRecords = std::make_unique<TJournalRecords>(FFileName);
  if (DebugFiles()) WriteRecordDump();
}

// Defaulted here and not in the header, where TJournalRecords and TJournalOutput are only
// declared: std::unique_ptr needs the complete types to delete them.
TFileAnalyzer::~TFileAnalyzer() = default;

// To be called before Execute, which looks at FRowSink when it chooses the receiver of the
// receipts. A sink wins over a consumer set earlier.
void TFileAnalyzer::SetRowSink(TRowSink sink, bool hexItemCodes, char timeSeparator) {
  FRowSink = std::move(sink);
  FSinkHexItemCodes = hexItemCodes;
  FSinkTimeSeparator = timeSeparator;
}

// The index is padded to four digits, so files 7 and 12 of a run end in "_0007" and "_0012" and
// sort in journal order.
std::string TFileAnalyzer::BaseName() const {
  return WithTrailingBackslash(Params.DestPath) + "EJ" + StartDate + "_" +
         PadLeft(std::to_string(FFileIdx), 4, '0');
}

std::string TFileAnalyzer::DestFileName() const {
  return BaseName() + ".csv";
}
std::string TFileAnalyzer::BackupFileName() const {
  return BaseName() + ".bak";
}
std::string TFileAnalyzer::DebugListFileName() const {
  return BaseName() + ".dbg";
}
std::string TFileAnalyzer::DebugTraceFileName() const {
  return BaseName() + ".debug.txt";
}

size_t TFileAnalyzer::SrcLineCount() const {
  return FRecords->Count();
}

const std::string& TFileAnalyzer::SourceSha256() const {
  return FRecords->Sha256();
}

std::string_view TFileAnalyzer::SrcLine(size_t index) const {
  return FRecords->Record(index);
}

// The sign is tested on its own: a cursor of -1 would wrap round to next = 0 and pass the bounds
// test. With 10 records and the cursor on 9, next is 10 and the result is empty.
std::string_view TFileAnalyzer::NextSrcLine() const {
  const size_t next = static_cast<size_t>(FCurrRowIdx) + 1;
  if (FCurrRowIdx < 0 || next >= SrcLineCount()) return {};
  return SrcLine(next);
}

void TFileAnalyzer::WriteRecordDump() const {
  static const std::string kShort = Utf8ToCp1252("Falsche Zeilengröße");
  static const std::string kNoBreak = "Kein Zeilenumbruch";
  static const char kHex[] = "0123456789ABCDEF";
  // A debug aid only: a failure to write it must not stop the conversion. Written in pieces, as
  // the dump is nearly three times the journal's size; it takes its name once complete.
  const auto file = platform::OutputFile::Create("srcfile.debug.txt");
  if (!file) return;
  constexpr size_t kPiece = 1 << 16;
  std::string out;
  // A line is at most 30 * 3 + 2 = 92 bytes and is added while `out` is still below kPiece, so the
  // extra 128 bytes spare a reallocation.
  out.reserve(kPiece + 128);
  bool ok = true;
  FRecords->ForEachPiece(kDumpBlock, [&](std::string_view bytes) {
    // Blocks are counted from the start of each piece, so a piece must hold whole 34-byte blocks;
    // a block split between two pieces would be listed as short. After a failed write `ok` makes
    // the remaining pieces pass without work.
    for (size_t pos = 0; ok && pos < bytes.size(); pos += kDumpBlock) {
      const std::string_view block = bytes.substr(pos, kDumpBlock);
      if (block.size() < kDumpBlock) {
        out += kShort;
      } else if (block[32] != kCR || block[33] != kLF) {
        out += kNoBreak;
      } else {
        for (size_t i = 0; i < kDumpBytes; ++i) {
          const auto b = static_cast<uint8_t>(block[i]);
          out += kHex[b >> 4];
          out += kHex[b & 0x0F];
          out += ' ';
        }
      }
      out += "\r\n";
      if (out.size() >= kPiece) {
        ok = file->Write(out);
        out.clear();
      }
    }
  });
  if (ok && file->Write(out)) file->Close();
}

bool TFileAnalyzer::IsFiscalMode() const {
  // An empty journal counts as not fiscal, so ExecuteSteps ends with the fiscal-mode warning
  // before it looks for a model.
  if (SrcLineCount() == 0) return false;
  const std::string_view first = SrcLine(0);
  return !first.empty() && static_cast<uint8_t>(first[0]) == 0x09;
}

// The earliest matching record wins, whatever the position of its pattern in the table. Without a
// match ModelType and ModelName stay as they were; ExecuteSteps therefore sets mtNotSet
// beforehand, which IsModelAccepted refuses.
void TFileAnalyzer::DetectModel() {
  std::string upper;  // reused: no allocation per record once it has grown
  for (size_t i = 0; i < SrcLineCount(); ++i) {
    const std::string_view record = SrcLine(i);
    upper.assign(record);
    for (char& c : upper) {
      // Changes a to z and leaves all other bytes alone, independent of the locale. The name is
      // taken from the untouched record, so it keeps its spelling.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (const auto& p : kModelPatterns) {
      if (upper.find(p.Pattern) == std::string::npos) continue;
      ModelType = p.Model;
      ModelName = Trim(FilterPrintable(std::string(record), 1, false));
      return;
    }
  }
}

bool TFileAnalyzer::IsModelAccepted(TModelType model) {
  if (model == mtNotSet) return false;
  if (ZBFEdition) return IsZBFFamily(model);
  return IsTRFamily(model) || IsKMCFamily(model);
}

int TFileAnalyzer::Execute() {
  try {
    return ExecuteSteps();
  } catch (const TSourceReadError&) {
    // Nothing of a file that could not be read to its end is written.
    FFatalError = true;
    FRcptsWritten = 0;
    // The read error can come as early as the mode or model check, before the output step exists.
    if (FOutput) FOutput->Abort();
    throw;
  }
}

int TFileAnalyzer::ExecuteSteps() {
  FCurrRowIdx = 0;
  ModelType = mtNotSet;
  // An analyser whose walk has failed or was cancelled refuses a second run.
  if (FFatalError) return -1;

  if (!IsFiscalMode()) {
    // clang-format off
    LogWarning(Translate("Diese Daten sind mit einer Kasse erstellt worden, die sich nicht im deutschen Fiskalmodus befindet."));
    LogMsg(Translate("Sie finden die Anleitung zur Einstellung der GoBD-Verordnung hinsichtlich Registrierkassen auf dem zweiseitigen Hinweisblatt,"));
    // clang-format on
    LogMsg(Translate("das der Kasse bei Auslieferung beiliegt."));
    // This exit and the one for a refused model leave FFatalError false: the file is passed over
    // before any output step is created.
    return -1;
  }
  DetectModel();
  if (!IsModelAccepted(ModelType)) {
    LogError(Translate("Ungültiges Kassenmodell. Vorgang wird ausgelassen."));
    return -1;
  }

  // FOutput stays null when a consumer without a sink takes the receipts. The later steps test it
  // to know whether there are rows to finish, drop or count copies for.
  if (!FConsumer || FRowSink) {
    FOutput = std::make_unique<TJournalOutput>(*this);
    FConsumer = nullptr;  // the output step takes the receipts
  }
  if (DebugFiles()) {
    // Both grow record by record as the walk goes (the list is not kept in memory).
    ForceFolders(Params.DestPath);
    // Emptied first, since the walk appends to both and would otherwise continue the lists of an
    // earlier run.
    platform::WriteWholeFile(DebugTraceFileName(), {});
    platform::WriteWholeFile(DebugListFileName(), {});
  }

  // The total is fixed before the walk, which counts the parts on its own; AddsUp() can then
  // reveal a record that was counted nowhere.
  FAccount.Read = SrcLineCount();
  FAccount.TrailingBytes = FRecords->TrailingBytes();
  if (FAccount.TrailingBytes > 0) {
    // clang-format off
    LogWarning(Format(Translate("Die Datei endet mit %d Bytes ohne Zeilenende (ein unvollständiger Datensatz); sie sind nur in der Kopie unter RawData enthalten."),
                      static_cast<int>(FAccount.TrailingBytes)));
    // clang-format on
  }

  try {
    FCancelled = !WalkUnlessCancelled();
    // A cancel takes the same way out as a failure, so the output is dropped below; FCancelled
    // remains to tell them apart.
    FFatalError = FCancelled;
  } catch (const TSourceReadError&) {
    // Kept from the general handler below, which would log a line error, read the source again for
    // the hex line and return -1. Execute drops the output and raises it further.
    throw;
  } catch (const std::exception& e) {
    FFatalError = true;
    LogError(Format(Translate("Hinweis für Zeile %d: %s"), FCurrRowIdx, std::string(e.what())));
    // The cursor can stand behind the last record, where there is nothing to show.
    if (FCurrRowIdx >= 0 && static_cast<size_t>(FCurrRowIdx) < SrcLineCount()) {
      LogMsg(StringToHex(std::string(SrcLine(static_cast<size_t>(FCurrRowIdx)))));
    }
  }
  if (FFatalError) {
    // The rows streamed so far are dropped with their file: nothing of this journal is written.
    FRcptsWritten = 0;
    if (FOutput) FOutput->Abort();
    return -1;
  }
  // Must come before WriteSummary, which prints the dates and the receipt count set here.
  ComputeDateRange();
  WriteSummary();
  if (!FAccount.AddsUp()) {
    // A record that went nowhere would be lost without a word: the file is not clean.
    FUnaccounted = true;
    LogError(Translate("Nicht jeder Datensatz ist einem Bon zugeordnet."));
  }
  // Comes last and outside the try block, so an error while saving is raised to the caller after
  // the summary has been logged.
  if (FOutput) FOutput->Finish();
  return 0;
}

std::string TFileAnalyzer::AccountText() const {
  return RecordAccountText(FAccount, UILanguage);
}

// The six parts should add up to the first number, for example 100 read = 10 + 60 + 20 + 5 + 4 +
// 1. The trailing bytes form no record, so they are named apart and only when there are some.
std::string RecordAccountText(const TFileAnalyzer::TRecordAccount& a, int language) {
  std::string text =
      // clang-format off
      Format(TranslateIn(language, "Datensätze: %d gelesen = %d Bonköpfe + %d in Zeilen + %d Zeilendaten + %d in ausgelassenen Kopien + %d ohne eigene Zeile + %d beschädigt übersprungen"),
             // clang-format on
             static_cast<int>(a.Read), static_cast<int>(a.Headers), static_cast<int>(a.InRows),
             static_cast<int>(a.LineData), static_cast<int>(a.InCopies), static_cast<int>(a.NoRow),
             static_cast<int>(a.Damaged));
  if (a.TrailingBytes > 0) {
    text += Format(TranslateIn(language, ", dazu ein unvollständiger Rest von %d Bytes"),
                   static_cast<int>(a.TrailingBytes));
  }
  return text;
}

std::vector<std::string> SummaryCountLines(size_t receipts, int32_t salesReceipts, size_t copies,
                                           bool withCopies,
                                           const TFileAnalyzer::TRecordAccount& account,
                                           int language) {
  std::vector<std::string> lines;
  lines.push_back(receipts == 0 ? TranslateIn(language, "Es wurden keine Bons identifiziert")
                                : Format(TranslateIn(language, "Gesamtanzahl Bons: %d"),
                                         static_cast<int>(receipts)));
  lines.push_back(salesReceipts == 0
                      ? TranslateIn(language, "Es sind keine umsatzrelevanten Bons vorhanden.")
                      : Format(TranslateIn(language, "Umsatzrelevante Bons: %d"), salesReceipts));
  // Without an output step the number of copies has no meaning, so the caller switches the line
  // off through `withCopies`.
  if (withCopies && copies > 0) {
    lines.push_back(Format(TranslateIn(language, "Als wiederholte Kopie ausgelassene Bons: %d"),
                           static_cast<int>(copies)));
  }
  lines.push_back(RecordAccountText(account, language));
  return lines;
}

void TFileAnalyzer::ComputeDateRange() {
  FMindate = FTotals.MinDate();
  FMaxDate = FTotals.MaxDate();
  FRegRcpts = FTotals.RegRcpts();
}

void TFileAnalyzer::WriteSummary() const {
  // The name keeps the register's bytes; the log shows its German letters as Windows-1252.
  LogMsg(
      Format(Translate("Kassenmodell: %s"), RegisterToCp1252(RemoveTrailingChar(ModelName, '!'))));
  if (FMindate == FMaxDate) {
    LogMsg(Format(Translate("Datum: %s"), ShortDateString(FMindate)));
  } else {
    LogMsg(Format(Translate("Datumsbereich: %s - %s"), ShortDateString(FMindate),
                  ShortDateString(FMaxDate)));
  }
  // Closed receipts less written ones: 120 closed and 117 written give 3 copies left out.
  const size_t copies = FTotals.Count() - static_cast<size_t>(FRcptsWritten);
  for (const std::string& line : SummaryCountLines(FTotals.Count(), FRegRcpts, copies,
                                                   FOutput != nullptr, FAccount, UILanguage)) {
    LogMsg(line);
  }
}

}  // namespace jornavo
