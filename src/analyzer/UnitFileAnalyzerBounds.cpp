// UnitFileAnalyzerBounds -- where a receipt ends: plausible headers, the end check, damaged spans.
//
// These rules only cut the records into receipts; they look at header records and never at what
// a print line means, so the cutting can run ahead of the line analysis.
#include <algorithm>

#include "analyzer/UnitFileAnalyzer.h"
#include "analyzer/UnitJournalRecords.h"
#include "analyzer/UnitReceiptBatch.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

// The most records a receipt holds: what its 16-bit count can announce. A damaged count can send
// the search for the receipt's end far beyond it, and the receipt's lines stay in memory until it
// closes.
constexpr size_t kMaxReceiptRecords = 0xFFFF;

// How far the next receipt's number may run ahead of the one before it: the register skips a few
// numbers now and then (numbers lost with a power cut), never dozens.
constexpr int64_t kMaxNumberStep = 50;
// How many days may lie between two receipts (a shop closed for the holidays).
constexpr double kMaxDaysBetween = 92;

// The machine number (bytes 8-10) is where a header says which register wrote it. Print records
// hold text there, line-data records article numbers: neither carries the journal's machine
// number, and the test costs three byte comparisons, so every record can be looked at.
constexpr size_t kMachineAt = 7;
constexpr size_t kMachineBytes = 3;

bool SameMachine(std::string_view record, std::string_view refLine) {
  if (record.size() < kMachineAt + kMachineBytes || refLine.size() < kMachineAt + kMachineBytes) {
    return false;
  }
  return record.substr(kMachineAt, kMachineBytes) == refLine.substr(kMachineAt, kMachineBytes);
}

// A print record is 30 bytes of printed text and a code. A header holds binary values (a mode
// byte, packed dates) below the blank; so does a record a power cut or a bad sector left.
bool LooksLikePrintRecord(std::string_view record) {
  if (record.size() != 32) return false;
  for (size_t i = 0; i < 30; ++i) {
    if (static_cast<uint8_t>(record[i]) < 0x20) return false;
  }
  return true;
}

char TimeSeparator() {
  for (char c : platform::LongTimeFormat()) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return c;
  }
  return ':';
}

}  // namespace

// "dd.mm.yyyy hh:nn" in the user's short date and time separator.
std::string TFileAnalyzer::ReceiptDateTime(const THeader& h) {
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(h.Time, hour, minute, second, msec);
  return ShortDateString(h.Date) + " " + Format("%.2d%c%.2d", hour, TimeSeparator(), minute);
}

bool TFileAnalyzer::ProbeHeader(size_t index, uint8_t& mode) {
  const TReceipt probe(this, Params.ECRNumber, SrcLine(index));
  mode = probe.Header.Mode;
  return probe.IsValidHeader;
}

bool TFileAnalyzer::IsPlausibleHeader(size_t index, const THeader& ref, std::string_view refLine) {
  if (!SameMachine(SrcLine(index), refLine)) return false;
  const TReceipt probe(this, Params.ECRNumber, SrcLine(index));
  if (!probe.IsValidHeader) return false;
  // The number counts on (a copy repeats it); the counter starts again after 9999 or 999999.
  const int64_t modulus = IsTRFamily(ModelType) ? 10000 : 1000000;
  const int64_t step =
      ((static_cast<int64_t>(probe.Header.CCNo) - ref.CCNo) % modulus + modulus) % modulus;
  if (step > kMaxNumberStep) return false;
  // A reset or a dateless receipt carries no date to compare.
  if (probe.Header.Date == 0 || ref.Date == 0) return true;
  const double days = static_cast<double>(DateOf(probe.Header.Date) - DateOf(ref.Date));
  return days >= 0 && days <= kMaxDaysBetween;
}

size_t TFileAnalyzer::EndCheck(TReceipt& receipt) {
  THeader& header = receipt.Header;
  // The count as the record holds it, for the warnings (decoding reads a count of 0 as 1).
  THeader counts;
  ReadRecordCounts(ModelType, receipt.HexHeader(), counts);
  const size_t claimed = counts.RecData;
  const auto c = static_cast<size_t>(FCurrRowIdx);
  const size_t n = SrcLineCount();
  // A header counts itself, so a count of 0 is read as 1.
  if (header.RecData == 0) header.RecData = 1;
  for (bool mayShift = true;; mayShift = false) {
    const size_t r = header.RecData;
    // The count is confirmed by the end of the file or by a header of this journal after it,
    // or by a record that is no print record (a damaged header, which the walk skips).
    const bool confirmed =
        c + r == n || (c + r < n && (SameMachine(SrcLine(c + r), receipt.HeaderLine()) ||
                                     !LooksLikePrintRecord(SrcLine(c + r))));
    if (confirmed) {
      // A count can still jump over whole receipts: a plausible header among the printed
      // records (the line-data block aside) is where this receipt really ends.
      const size_t body = std::min(r, n - c);
      const size_t data = static_cast<size_t>(header.LineDataCount) + 1;
      for (size_t k = 1; k + data < body; ++k) {
        if (IsPlausibleHeader(c + k, header, receipt.HeaderLine())) {
          return EndReceiptAt(receipt, claimed, k, 0);
        }
      }
      return r;
    }
    // A mode-11 receipt without a date can carry its count in the high byte.
    if (mayShift && header.Mode == 11 && header.IsZeroDate && (r & 0xFF) == 0 && (r >> 8) != 0) {
      header.RecData = static_cast<uint16_t>(r >> 8);
      continue;
    }
    break;
  }
  return FindReceiptEnd(receipt, claimed);
}

// The count does not lead to a header: the receipt ends at the next plausible header, or before
// a damaged header of this journal (skipped by the walk). Without either, the search of the
// described end check for the next mode-9 or mode-11 header decides.
size_t TFileAnalyzer::FindReceiptEnd(TReceipt& receipt, size_t claimed) {
  THeader& header = receipt.Header;
  const auto c = static_cast<size_t>(FCurrRowIdx);
  const size_t n = SrcLineCount();
  uint8_t mode = 0;
  size_t lastHeader = 0;  // the last valid header the receipt could be cut at
  for (size_t k = 1; c + k < n; ++k) {
    if (!SameMachine(SrcLine(c + k), receipt.HeaderLine())) continue;
    const bool valid = ProbeHeader(c + k, mode);
    if (valid && !IsPlausibleHeader(c + k, header, receipt.HeaderLine())) {
      if (k <= kMaxReceiptRecords) lastHeader = k;
      continue;
    }
    return EndReceiptAt(receipt, claimed, k, lastHeader);
  }
  lastHeader = 0;
  for (size_t k = 1; c + k < n; ++k) {
    if (!ProbeHeader(c + k, mode)) continue;
    if (mode != 9 && mode != 11) {
      if (k <= kMaxReceiptRecords) lastHeader = k;
      continue;
    }
    return EndReceiptAt(receipt, claimed, k, lastHeader);
  }
  // No header follows at all, and the count ends on a print record: the records up to the end
  // of the file are the receipt's (a count past the end keeps them anyway).
  const size_t rest = n - c;
  if (header.RecData >= rest) return header.RecData;
  return EndReceiptAt(receipt, claimed, rest, 0);
}

// The receipt ends `records` records after its header, unless that is more than a receipt holds.
size_t TFileAnalyzer::EndReceiptAt(TReceipt& receipt, size_t claimed, size_t records,
                                   size_t lastHeader) {
  if (records > kMaxReceiptRecords) return CutReceipt(receipt, records, lastHeader);
  SetCutWarning(receipt, claimed, records);
  receipt.Header.RecData = static_cast<uint16_t>(records);
  return records;
}

// The receipt ends `records` records after its header. Before a mode-11 receipt it is
// incomplete, before any other it was broken off (by a restart, a power cut); when its count said
// otherwise, the warning also gives the count and where the receipt really ended.
void TFileAnalyzer::SetCutWarning(TReceipt& receipt, size_t claimed, size_t records) {
  const THeader& header = receipt.Header;
  const TReceipt next(this, Params.ECRNumber, SrcLine(static_cast<size_t>(FCurrRowIdx) + records));
  const bool incomplete = next.IsValidHeader && next.Header.Mode == 11;
  receipt.FwarningMsg = Format(incomplete ? Utf8ToCp1252("Bon #%d %s unvollständig")
                                          : std::string("Bon #%d %s wurde abgebrochen"),
                               header.CCNo, ReceiptDateTime(header));
  if (claimed == records) return;
  const bool atEnd = static_cast<size_t>(FCurrRowIdx) + records >= SrcLineCount();
  const std::string end = atEnd ? std::string("bis zum Dateiende")
                          : next.IsValidHeader
                              ? Format("bis Bon #%d", next.Header.CCNo)
                              : Utf8ToCp1252("bis zu einem beschädigten Datensatz");
  receipt.FwarningMsg += Format(Utf8ToCp1252(" (%d Datensätze angekündigt, %d vorhanden %s)"),
                                static_cast<int>(claimed), static_cast<int>(records), end);
}

// The search found the receipt's end `records` records on, more than a receipt holds. It is cut at
// the last header within reach, so the walk goes on there and no record is lost; without one it
// is cut at the limit, and the walk skips to the next header.
size_t TFileAnalyzer::CutReceipt(TReceipt& receipt, size_t records, size_t lastHeader) {
  THeader& header = receipt.Header;
  const size_t cut = lastHeader > 0 ? lastHeader : kMaxReceiptRecords;
  receipt.FwarningMsg = Format(
      Utf8ToCp1252("Bon #%d %s hat mehr als %d Datensätze (%d) und wurde nach %d abgeschnitten"),
      header.CCNo, ReceiptDateTime(header), static_cast<int>(kMaxReceiptRecords),
      static_cast<int>(records), static_cast<int>(cut));
  header.RecData = static_cast<uint16_t>(cut);
  FSkipToHeader = lastHeader == 0;
  return cut;
}

bool TFileAnalyzer::SkipToNextHeader(TReceipt& receipt, TDamagedSpan& skipped) {
  FSkipToHeader = false;
  const auto count = static_cast<int32_t>(SrcLineCount());
  const int32_t from = FCurrRowIdx;
  uint8_t mode = 0;
  while (FCurrRowIdx < count && !ProbeHeader(static_cast<size_t>(FCurrRowIdx), mode))
    ++FCurrRowIdx;
  receipt.FwarningMsg += Format(Utf8ToCp1252("; %d Datensätze bis zum nächsten Bon ausgelassen"),
                                static_cast<int>(FCurrRowIdx - from));
  // Skipped records leave the file unclean, as damaged ones do.
  if (FCurrRowIdx == from) return false;
  skipped = SpanOf(static_cast<size_t>(from), static_cast<size_t>(FCurrRowIdx));
  return true;
}

bool TFileAnalyzer::IsJournalHeader(std::string_view record) const {
  return FRefLine.empty() || SameMachine(record, FRefLine);
}

void TFileAnalyzer::SkipDamagedRecords(TCutCollector& cut) {
  const auto first = static_cast<size_t>(FCurrRowIdx);
  const size_t n = SrcLineCount();
  uint8_t mode = 0;
  // The next header that continues the journal; failing that, the next header of its register
  // whatever its number; before the first receipt, any valid header.
  size_t next = first + 1;
  while (next < n && !(FRefLine.empty() ? ProbeHeader(next, mode)
                                        : IsPlausibleHeader(next, FRefHeader, FRefLine))) {
    ++next;
  }
  if (next == n && !FRefLine.empty()) {
    next = first + 1;
    while (next < n && !(SameMachine(SrcLine(next), FRefLine) && ProbeHeader(next, mode)))
      ++next;
  }
  const TDamagedSpan span = SpanOf(first, next);
  std::string after = "Dateiende";
  if (next < n) {
    const TReceipt following(this, Params.ECRNumber, SrcLine(next));
    after = Format("Bon #%d", following.Header.CCNo);
  }
  // Logged once the receipts before it are written: the entry names the last of them.
  cut.Skip(span, std::move(after));
  FCurrRowIdx = static_cast<int32_t>(next);
}

TFileAnalyzer::TDamagedSpan TFileAnalyzer::SpanOf(size_t first, size_t end) {
  TDamagedSpan span;
  span.First = first;
  span.Last = end - 1;
  span.FirstByte = FRecords->Offset(first);
  // The span ends with its last record's CR LF.
  span.EndByte = end < SrcLineCount() ? FRecords->Offset(end)
                                      : FRecords->FileSize() - FRecords->TrailingBytes();
  return span;
}

void TFileAnalyzer::TakeDamagedSpan(const TDamagedSpan& span) {
  FDamagedSpans.push_back(span);
  FAccount.Damaged += span.Last + 1 - span.First;
}

void TFileAnalyzer::ApplyNotes(TCutNotes& notes) {
  notes.Log.Replay();
  if (!notes.Skipped) return;
  TakeDamagedSpan(notes.Span);
  if (!notes.Logged) return;
  const TDamagedSpan& span = notes.Span;
  const std::string before =
      LastReceipt() != nullptr ? Format("Bon #%d", LastReceipt()->CCNo) : "Dateianfang";
  LogError(Format(Utf8ToCp1252("Beschädigte Datensätze %d bis %d (Byte %llu bis %llu) "
                               "übersprungen, zwischen %s und %s"),
                  static_cast<int>(span.First), static_cast<int>(span.Last),
                  static_cast<unsigned long long>(span.FirstByte),
                  static_cast<unsigned long long>(span.EndByte - 1), before, notes.After));
}

}  // namespace jornavo
