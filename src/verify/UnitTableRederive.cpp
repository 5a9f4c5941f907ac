// UnitTableRederive -- converts a table's RawData copy again, in memory, and compares what that
// yields with the table on disk, row for row.
#include "verify/UnitTableRederive.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitJournalRecords.h"
#include "analyzer/UnitTableDescription.h"
#include "app/UnitExportFiles.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "platform/PlatformFaults.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"
#include "util/UnitSha256.h"
#include "util/UnitUTF8.h"
#include "verify/UnitChecksumList.h"
#include "verify/UnitPendingBytes.h"
#include "verify/UnitPiecePipe.h"

namespace jornavo {

namespace {

// Each side may run this far ahead of the other before it waits.
constexpr size_t kAheadLimit = 1 << 20;
// What a finding shows of a row.
constexpr size_t kShownRow = 160;
// The converted rows are handed over in pieces of about this size, not a receipt at a time.
constexpr size_t kBatch = 1 << 16;

int64_t CountLineEnds(std::string_view bytes) {
  if (bytes.empty()) return 0;  // an empty view may hold no pointer memchr can take
  int64_t n = 0;
  for (const char* p = bytes.data();
       const void* hit =
           std::memchr(p, '\n', bytes.size() - static_cast<size_t>(p - bytes.data()));) {
    ++n;
    p = static_cast<const char*>(hit) + 1;
  }
  return n;
}

// A path below RawData/ that cannot leave it: no empty, "." or ".." part, and no backslash
// where the system takes it for a separator (elsewhere it is a byte of a folder's name).
bool IsRawDataPath(const std::string& path) {
  if (path.rfind("RawData/", 0) != 0) return false;
  if (platform::PathDelim == '\\' && path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('/', start);
    const std::string part = path.substr(start, end == std::string::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// The copy must be a regular file reached through no link, at any level below the export.
bool IsPlainCopy(const std::string& exportDir, const std::string& relative) {
  std::string path = WithTrailingBackslash(exportDir);
  size_t start = 0;
  while (true) {
    const size_t end = relative.find('/', start);
    path += relative.substr(start, end == std::string::npos ? end : end - start);
    if (platform::IsLink(path)) return false;
    if (end == std::string::npos) return platform::FileExists(path);
    path += platform::PathDelim;
    start = end + 1;
  }
}

// The time separator of a table's first row ("hh:mm" is its fifth field); ':' when there is
// none to be seen.
char TimeSeparatorOf(std::string_view bytes) {
  size_t field = 0;
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\n'; ++i) {
    if (bytes[i] == ';' && ++field == 4) {
      if (i + 3 >= bytes.size()) break;
      const char c = bytes[i + 3];
      const auto u = static_cast<unsigned char>(c);
      const bool letterOrDigit =
          (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
      if (letterOrDigit || c == ';' || c == '"' || c == '\r' || c == '\n') break;
      return c;
    }
  }
  return ':';
}

std::string ShownRow(std::string row) {
  while (!row.empty() && (row.back() == '\r' || row.back() == '\n'))
    row.pop_back();
  if (row.size() > kShownRow) row = row.substr(0, kShownRow) + "...";
  return row;
}

bool SameColumns(const std::vector<TIndexColumn>& a, const std::vector<TIndexColumn>& b,
                 size_t& differing) {
  for (differing = 0; differing < std::max(a.size(), b.size()); ++differing) {
    if (differing >= a.size() || differing >= b.size()) return false;
    const TIndexColumn& x = a[differing];
    const TIndexColumn& y = b[differing];
    if (x.Name != y.Name || x.Kind != y.Kind || x.Accuracy != y.Accuracy ||
        x.DateFormat != y.DateFormat) {
      return false;
    }
  }
  return true;
}

// What converting a copy said, beside the rows it handed over.
struct TCopyConversion {
  int Result = -1;
  std::string Error;  // why it could not be converted
  std::vector<std::string> XmlList;
  std::string CopySha256;
  bool Stopped = false;
  std::optional<TJournalFigures> Figures;  // when it was converted to its end
};

// The copy at `path` through the same analyser and output step as a conversion, writing no file
// and logging nowhere; its rows go to `sink`, and `finish` runs once it ended.
TCopyConversion ConvertCopy(const std::string& path, int index, bool hexItemCodes,
                            char timeSeparator, const std::atomic<bool>* stop,
                            TFileAnalyzer::TRowSink sink, const std::function<void()>& finish,
                            std::function<bool()> beforeLargeReceipt, unsigned receiptWorkers) {
  TCopyConversion end;
  TLogBuffer nobody(false);
  TLogCapture quiet(nobody);
  try {
    TSelectedParams params;
    params.WritesFiles = false;
    params.CancelFlag = stop;
    params.BeforeLargeReceipt = std::move(beforeLargeReceipt);
    params.ReceiptWorkers = receiptWorkers;
    TFileAnalyzer analyzer(path, index, params);
    analyzer.SetRowSink(std::move(sink), hexItemCodes, timeSeparator);
    TJournalFigures figures;
    analyzer.SetReceiptObserver([&figures](const TReceiptSummary& receipt) {
      if (!receipt.Written) ++figures.SkippedCopies;
    });
    end.Result = analyzer.Execute();
    end.Stopped = analyzer.Cancelled();
    end.XmlList = analyzer.XMLList;
    end.CopySha256 = analyzer.SourceSha256();
    finish();
    // Stopped from outside (the table broke off), the count is not the journal's.
    if (end.Result == 0 && !(stop != nullptr && stop->load())) {
      figures.Receipts = static_cast<int64_t>(analyzer.ReceiptCount());
      figures.SalesReceipts = analyzer.RegRcpts();
      figures.Written = analyzer.RcptsWritten();
      figures.Account = analyzer.Account();
      end.Figures = figures;
    }
  } catch (const TSourceReadError&) {
    end.Error = Translate("sie lässt sich nicht vollständig lesen");
  } catch (const std::exception& e) {
    end.Error = e.what();
  }
  return end;
}

}  // namespace

TDerivedRows DeriveRows(const std::string& exportDir, const std::string& source, int index,
                        bool hexItemCodes, char timeSeparator, const std::atomic<bool>* stop,
                        std::function<bool()> beforeLargeReceipt, unsigned receiptWorkers) {
  TDerivedRows derived{source, index, hexItemCodes, timeSeparator};
  TSha256 rows;
  const TCopyConversion end = ConvertCopy(
      ExportFilePath(exportDir, source), index, hexItemCodes, timeSeparator, stop,
      [&](std::string_view bytes, int32_t) {
        rows.Update(bytes);
        derived.Rows += CountLineEnds(bytes);
      },
      [] {}, std::move(beforeLargeReceipt), receiptWorkers);
  derived.Done = !end.Stopped;
  derived.Result = end.Result;
  derived.Error = end.Error;
  derived.XmlList = end.XmlList;
  derived.CopySha256 = end.CopySha256;
  derived.Figures = end.Figures;
  derived.RowsSha256 = rows.HexDigest();
  return derived;
}

bool DescribedTable(const std::vector<std::string>& xmlList, TIndexTable& table) {
  std::string xml = "<DataSet><Media>";
  for (const std::string& line : xmlList)
    xml += line;
  xml += "</Media></DataSet>";
  TExportIndex index;
  if (!ParseIndexText(Cp1252ToUtf8(xml), index) || index.Tables.size() != 1) return false;
  table = index.Tables[0];
  return true;
}

std::string TableRawDataPath(const TIndexTable& table) {
  const std::string path = TableSourceOf(Utf8ToCp1252(table.Description));
  return IsRawDataPath(path) ? path : std::string();
}

int TableIndexOf(const std::string& name) {
  if (name.size() < 3 || name.size() > 11 || name.rfind("EJ", 0) != 0) return -1;
  const std::string digits = name.substr(2);
  return IsDigitsOnly(digits) ? StrToIntOrZero(digits) : -1;
}

class TTableRederive::TState {
 public:
  TState(const std::string& exportDir, const TIndexTable& table, std::string subject,
         bool plainJournal, unsigned receiptWorkers)
      : FReceiptWorkers(receiptWorkers),
        FDir(exportDir),
        FTable(table),
        FSubject(std::move(subject)),
        FPlain(plainJournal),
        FInHeader(plainJournal) {
    Prepare();
  }

  ~TState() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FSettled = true;
      FChanged.notify_all();
    }
    if (FReader.joinable()) FReader.join();
  }

  bool Run(const TTableRederive::TTableReader& readTable) {
    const auto feed = [this](std::string_view bytes) { Feed(bytes); };
    if (!FProblem.empty()) return FComplete = readTable(feed);
    std::exception_ptr error;
    const auto readWhole = [&] {
      try {
        FComplete = readTable(feed);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(FLock);
      FTableDone = true;
      if (!FComplete) {  // a broken-off table is not judged
        FSettled = true;
        FStop = true;
      }
      Compare();
      FChanged.notify_all();
    };
    try {
      FReader = platform::StartThread(readWhole);
    } catch (const std::system_error&) {
      // No thread to start (a process limit): the table is read whole first, then converted
      // again and compared here. Its bytes are then held in memory until compared.
      FAlone = true;
      readWhole();
    }
    // The conversion runs here, on the thread whose memory the run used before; it starts
    // once the table's first row tells its time separator.
    char timeSeparator = ':';
    {
      std::unique_lock<std::mutex> lock(FLock);
      FChanged.wait(lock, [this] {
        return FTableDone || FTableBuf.View().find('\n') != std::string_view::npos ||
               FTableBuf.Size() >= kAheadLimit;
      });
      timeSeparator = TimeSeparatorOf(FTableBuf.View());
    }
    Derive(timeSeparator);
    if (FReader.joinable()) FReader.join();
    if (error) std::rethrow_exception(error);
    return FComplete;
  }

  bool RunAgainst(const TDerivedRows& derived, const TTableRederive::TTableReader& readTable) {
    TSha256 digest;
    int64_t rows = 0;
    std::string firstRow;    // up to its line end: what tells the time separator
    bool inHeader = FPlain;  // a plain journal's header row is no converted row
    {
      // Hashed on a thread of its own, beside the reading and the reader's own row check.
      TPiecePipe hashing([&](std::string_view bytes) {
        if (inHeader) {
          const size_t end = bytes.find('\n');
          if (end == std::string_view::npos) return;
          inHeader = false;
          bytes.remove_prefix(end + 1);
        }
        digest.Update(bytes);
        rows += CountLineEnds(bytes);
        if (firstRow.find('\n') == std::string::npos && firstRow.size() < kAheadLimit) {
          firstRow.append(bytes.substr(0, kAheadLimit - firstRow.size()));
        }
      });
      FComplete = readTable([&hashing](std::string_view bytes) { hashing.Push(bytes); });
      hashing.Close();
    }
    FTableRows = rows;
    // A table that cannot be re-derived at all, or whose reading broke off, is reported as Run
    // would report it; else the rows must have been made as this table asks and come out equal.
    if (!FProblem.empty() || !FComplete) {
      FDigestSettled = true;
      return FComplete;
    }
    const bool sameForm = derived.Done && derived.Source == FSource && derived.Index == FIndex &&
                          derived.HexItemCodes == FHexItemCodes &&
                          firstRow.find('\n') != std::string::npos &&
                          derived.TimeSeparator == TimeSeparatorOf(firstRow);
    if (!sameForm) return FComplete;
    const bool unconvertible =
        !derived.Error.empty() || derived.Result != 0 || derived.XmlList.empty();
    if (!unconvertible && (derived.Rows != rows || derived.RowsSha256 != digest.HexDigest())) {
      return FComplete;
    }
    FDigestSettled = true;
    FResult = derived.Result;
    FError = derived.Error;
    FXmlList = derived.XmlList;
    FDerivedRows = derived.Rows;
    FCopySha256 = derived.CopySha256;
    FFigures = derived.Figures;
    FKind = TKind::Same;
    return FComplete;
  }

  bool Settled() const { return FDigestSettled; }
  const std::string& Source() const { return FSource; }
  const std::optional<TJournalFigures>& Figures() const { return FFigures; }
  const std::string& CopySha256() const { return FCopySha256; }

 private:
  void Feed(std::string_view bytes) {
    if (FInHeader) {
      const size_t end = bytes.find('\n');
      if (end == std::string_view::npos) return;
      FInHeader = false;
      bytes.remove_prefix(end + 1);
    }
    std::unique_lock<std::mutex> lock(FLock);
    FTableRows += CountLineEnds(bytes);
    if (!FProblem.empty() || FSettled) return;
    FTableBuf.Append(bytes);
    Compare();
    FChanged.notify_all();
    FChanged.wait(lock, [this] { return FTableBuf.Size() < kAheadLimit || FSettled || FAlone; });
  }

  void Prepare() {
    const int index = TableIndexOf(Utf8ToCp1252(FTable.Name));
    FIndex = index < 0 ? 0 : index;
    FSource = TableSourceOf(Utf8ToCp1252(FTable.Description));
    if (FSource.empty()) {
      // clang-format off
      FProblem = FPlain ? Format(Translate("%s nennt keine Kopie der Quelldaten (RawData) dieses CSV-Journals; es lässt sich nicht nachrechnen"), ExportMarkerFileName)
                        : Format(Translate("Die Tabelle %s nennt keine Kopie ihrer Quelldaten (RawData); sie lässt sich nicht nachrechnen"), Utf8ToCp1252(FTable.Name));
      // clang-format on
      return;
    }
    if (!IsRawDataPath(FSource) || !IsPlainCopy(FDir, FSource)) {
      FProblem =
          Format(Translate("Die Quelldaten %s der Tabelle fehlen oder sind keine Datei"), FSource);
      return;
    }
    // The item-code form is the one whose column list is the table's.
    for (const bool hex : {false, true}) {
      TIndexTable described;
      if (DescribedTable(MakeTableDescription("EJ.csv", 0, 0, 0, hex), described) &&
          SameColumns(described.Columns, FTable.Columns, FDifferingColumn)) {
        FHexItemCodes = hex;
        FColumnsKnown = true;
        break;
      }
    }
  }

  void Derive(char timeSeparator) {
    TCopyConversion end = ConvertCopy(
        ExportFilePath(FDir, FSource), FIndex, FHexItemCodes, timeSeparator, &FStop,
        [this](std::string_view rows, int32_t receipt) { Push(rows, receipt); }, [this] { Hand(); },
        {}, FReceiptWorkers);
    FResult = end.Result;
    FError = std::move(end.Error);
    FXmlList = std::move(end.XmlList);
    FCopySha256 = std::move(end.CopySha256);
    FFigures = std::move(end.Figures);
    std::lock_guard<std::mutex> lock(FLock);
    FDerivedDone = true;
    Compare();
    FChanged.notify_all();
  }

  // On the converting thread: gathers rows, hands them over a batch at a time.
  void Push(std::string_view rows, int32_t receipt) {
    FBatch.append(rows);
    FBatchSpans.push_back({rows.size(), receipt});
    FBatchRows += CountLineEnds(rows);
    if (FBatch.size() >= kBatch) Hand();
  }

  void Hand() {
    std::unique_lock<std::mutex> lock(FLock);
    FDerivedRows += FBatchRows;
    if (!FBatchSpans.empty()) FLastReceipt = FBatchSpans.back().second;
    if (!FSettled) {
      FDerivedBuf.Append(FBatch);
      for (const auto& [size, receipt] : FBatchSpans) {
        FDerivedPushed += size;
        FSpans.push_back({FDerivedPushed, receipt});
      }
      Compare();
      FChanged.notify_all();
      FChanged.wait(lock, [this] { return FDerivedBuf.Size() < kAheadLimit || FSettled; });
    }
    FBatch.clear();
    FBatchSpans.clear();
    FBatchRows = 0;
  }

  int32_t ReceiptAt(uint64_t offset) const {
    for (const auto& [end, receipt] : FSpans)
      if (end > offset) return receipt;
    return FLastReceipt;
  }

  static std::string RowFrom(const std::string& head, std::string_view buf) {
    const size_t end = buf.find('\n');
    return ShownRow(head +
                    std::string(buf.substr(0, end == std::string_view::npos ? kShownRow : end)));
  }

  // Under the lock: compares what both sides have, keeps only what one side is ahead by.
  void Compare() {
    if (FSettled) return;
    const std::string_view table = FTableBuf.View();
    const std::string_view derived = FDerivedBuf.View();
    const size_t n = std::min(table.size(), derived.size());
    const auto diff = std::mismatch(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n),
                                    derived.begin());
    const auto same = static_cast<size_t>(diff.first - table.begin());
    Consume(same);
    if (same < n) {
      Settle(TKind::Differs);
      return;
    }
    if (FTableDone && FTableBuf.Empty() && !FDerivedBuf.Empty()) {
      Settle(TKind::TableShort);
    } else if (FDerivedDone && FDerivedBuf.Empty() && !FTableBuf.Empty()) {
      Settle(TKind::TableLong);
    } else if (FDerivedDone && FTableDone && FDerivedBuf.Empty() && FTableBuf.Empty()) {
      FSettled = true;
    }
  }

  // Drops `n` equal bytes from both sides, keeping the start of the row they end in.
  void Consume(size_t n) {
    if (n == 0) return;
    const std::string_view done = FTableBuf.View().substr(0, n);
    const size_t lastEnd = done.rfind('\n');
    if (lastEnd == std::string_view::npos) {
      if (FRowHead.size() < kShownRow) FRowHead.append(done.substr(0, kShownRow));
    } else {
      FRowHead.assign(done.substr(lastEnd + 1, kShownRow));
    }
    FCompared += n;
    FTableBuf.Drop(n);
    FDerivedBuf.Drop(n);
    while (!FSpans.empty() && FSpans.front().first <= FCompared)
      FSpans.pop_front();
  }

  enum class TKind { Same, Differs, TableShort, TableLong };

  // Under the lock, with the equal part consumed: both sides part at their buffers' start.
  void Settle(TKind kind) {
    FKind = kind;
    // The rows compared: all the table's rows read so far but those still waiting.
    const std::string_view waiting = FTableBuf.View();
    FRow = FTableRows - CountLineEnds(waiting) + 1;
    FReceipt = ReceiptAt(FCompared);
    if (kind != TKind::TableShort) FTableRow = RowFrom(FRowHead, FTableBuf.View());
    if (kind != TKind::TableLong) FDerivedRow = RowFrom(FRowHead, FDerivedBuf.View());
    FSettled = true;
    FTableBuf.Clear();
    FDerivedBuf.Clear();
  }

 public:
  void Report(TVerifyFindings& findings) const {
    if (!FProblem.empty()) {
      findings.Add(FSubject, FProblem);
      return;
    }
    if (!FComplete) return;  // the reading's own fault is the finding
    const std::string rows = Format(Translate("%d Zeilen in der Tabelle, %d aus den Quelldaten"),
                                    static_cast<int>(FTableRows), static_cast<int>(FDerivedRows));
    if (!FError.empty() || FResult != 0 || FXmlList.empty()) {
      const std::string why = !FError.empty() ? FError : Translate("sie ergeben keine Tabelle");
      findings.Add(
          FSubject,
          Format(Translate("Die Quelldaten %s lassen sich nicht nachrechnen: %s"), FSource, why));
      return;
    }
    const int row = static_cast<int>(FRow) + (FPlain ? 1 : 0);
    switch (FKind) {
      case TKind::Same:
        break;
      case TKind::Differs:
        // clang-format off
        findings.Add(FSubject, Format(Translate("Zeile %d (Bon %d) stimmt nicht mit den Quelldaten %s überein: in der Tabelle \"%s\", nachgerechnet \"%s\" (%s)"),
                                      row, FReceipt, FSource, FTableRow, FDerivedRow, rows));
        // clang-format on
        break;
      case TKind::TableShort:
        // clang-format off
        findings.Add(FSubject, Format(Translate("Die Tabelle endet vor Zeile %d (Bon %d), die die Quelldaten %s noch ergeben: \"%s\" (%s)"),
                                      row, FReceipt, FSource, FDerivedRow, rows));
        // clang-format on
        break;
      case TKind::TableLong:
        // clang-format off
        findings.Add(FSubject, Format(Translate("Die Tabelle geht nach dem letzten Bon (%d) der Quelldaten %s weiter, ab Zeile %d: \"%s\" (%s)"),
                                      FReceipt, FSource, row, FTableRow, rows));
        // clang-format on
        break;
    }
    TIndexTable derived;
    if (DescribedTable(FXmlList, derived)) {
      if (!FPlain && (derived.ValidFrom != FTable.ValidFrom || derived.ValidTo != FTable.ValidTo ||
                      derived.ValidityFormat != FTable.ValidityFormat)) {
        // clang-format off
        findings.Add(FSubject, Format(Translate("Gültigkeitszeitraum in index.xml %s bis %s, aus den Quelldaten %s bis %s"),
                                      Utf8ToCp1252(FTable.ValidFrom), Utf8ToCp1252(FTable.ValidTo), derived.ValidFrom, derived.ValidTo));
        // clang-format on
      }
      // The date in the name is the day of the run; the number is the table's.
      const std::string url = Utf8ToCp1252(FTable.Url);
      const std::string tail = derived.Url.size() > 10 ? derived.Url.substr(10) : derived.Url;
      if (TableIndexOf(Utf8ToCp1252(FTable.Name)) < 0 || url.size() != derived.Url.size() ||
          url.rfind("EJ", 0) != 0 || !IsDigitsOnly(url.substr(2, 8)) || !url.ends_with(tail)) {
        findings.Add(FSubject, Format(Translate("Der Dateiname %s gehört nicht zur Tabelle %s"),
                                      url, Utf8ToCp1252(FTable.Name)));
      }
    }
    if (!FColumnsKnown) {
      const std::string name = FDifferingColumn < FTable.Columns.size()
                                   ? Utf8ToCp1252(FTable.Columns[FDifferingColumn].Name)
                                   : std::string();
      // clang-format off
      findings.Add(FSubject, Format(Translate("Die Spalten der Tabelle weichen ab Spalte %d (%s) von denen einer Umwandlung ab"),
                                    static_cast<int>(FDifferingColumn) + 1, name));
      // clang-format on
    }
  }

 private:
  const unsigned FReceiptWorkers;
  const std::string FDir;
  const TIndexTable FTable;
  const std::string FSubject;
  const bool FPlain;
  bool FInHeader;  // the header row of a plain journal is still being read
  std::string FSource;
  std::string FProblem;  // why the table cannot be re-derived at all
  int FIndex = 0;
  bool FHexItemCodes = false;
  bool FColumnsKnown = false;
  size_t FDifferingColumn = 0;

  std::atomic<bool> FStop{false};
  std::thread FReader;
  bool FAlone = false;  // no reader thread: the table is read before the conversion
  bool FComplete = false;
  bool FDigestSettled = false;  // RunAgainst decided the table
  int FResult = -1;
  std::string FError;
  std::vector<std::string> FXmlList;
  std::optional<TJournalFigures> FFigures;
  std::string FCopySha256;

  std::mutex FLock;
  std::condition_variable FChanged;
  bool FTableDone = false;
  bool FDerivedDone = false;
  bool FSettled = false;
  TPendingBytes FTableBuf;
  TPendingBytes FDerivedBuf;
  std::string FBatch;  // converted rows not yet handed over, with their receipts
  std::vector<std::pair<size_t, int32_t>> FBatchSpans;
  int64_t FBatchRows = 0;
  std::deque<std::pair<uint64_t, int32_t>> FSpans;  // end offset of each piece, its receipt
  uint64_t FDerivedPushed = 0;
  uint64_t FCompared = 0;
  std::string FRowHead;  // the compared start of the row being compared
  int64_t FTableRows = 0;
  int64_t FDerivedRows = 0;
  int32_t FLastReceipt = 0;

  TKind FKind = TKind::Same;
  int64_t FRow = 0;
  int32_t FReceipt = 0;
  std::string FTableRow;
  std::string FDerivedRow;
};

TTableRederive::TTableRederive(const std::string& exportDir, const TIndexTable& table,
                               std::string subject, bool plainJournal, unsigned receiptWorkers)
    : FState(std::make_unique<TState>(exportDir, table, std::move(subject), plainJournal,
                                      receiptWorkers)) {}

TTableRederive::~TTableRederive() = default;

bool TTableRederive::Run(const TTableReader& readTable) {
  return FState->Run(readTable);
}

void TTableRederive::Report(TVerifyFindings& findings) const {
  FState->Report(findings);
}

bool TTableRederive::RunAgainst(const TDerivedRows& derived, const TTableReader& readTable) {
  return FState->RunAgainst(derived, readTable);
}

bool TTableRederive::Settled() const {
  return FState->Settled();
}

const std::string& TTableRederive::Source() const {
  return FState->Source();
}

const std::optional<TJournalFigures>& TTableRederive::Figures() const {
  return FState->Figures();
}

const std::string& TTableRederive::CopySha256() const {
  return FState->CopySha256();
}

}  // namespace jornavo
