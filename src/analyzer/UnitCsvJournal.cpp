// UnitCsvJournal -- the rows of the CSV journal: the header row and one row per printable line.
#include "analyzer/UnitCsvJournal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "receipt/UnitReceipt.h"

namespace jornavo {

namespace {

// The register's six German letters as their Windows-1252 letters; every other byte is kept.
// A table of its own rather than RegisterToCp1252, so a field is mapped without a new string.
constexpr std::array<unsigned char, 256> MakeRegisterMap() {
  std::array<unsigned char, 256> map{};
  for (int i = 0; i < 256; ++i)
    map[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  map[0x81] = 0xFC;  // ü
  map[0x84] = 0xE4;  // ä
  map[0x8E] = 0xC4;  // Ä
  map[0x94] = 0xF6;  // ö
  map[0x99] = 0xD6;  // Ö
  map[0x9A] = 0xDC;  // Ü
  return map;
}
constexpr std::array<unsigned char, 256> RegisterMap = MakeRegisterMap();

void AppendRegisterText(std::string& out, std::string_view text) {
  const size_t start = out.size();
  out.append(text);
  for (size_t i = start; i < out.size(); ++i) {
    out[i] = static_cast<char>(RegisterMap[static_cast<unsigned char>(out[i])]);
  }
}

void AppendInt(std::string& out, int64_t value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// `value` with exactly `decimals` places, "." as decimal point, no grouping, "-" only when the
// written value is not zero. It rounds the shortest decimal form of the value half away from
// zero, so a value read as 0.125 is written 0.13, as a person rounding the printed number would.
void AppendFixed(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  // Most values are amounts and quantities that already have at most `decimals` places: then the
  // shortest form is the integer `scaled` with the decimal point set, and no rounding is left to
  // do. It is that value when it reads back as the same double; below 1e9 the doubles lie far
  // closer together than 10^-6, so no other number of `decimals` places reads back the same.
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals >= 0 && decimals <= 6 && std::fabs(value) < 1e9) {
    const double scale = kScales[decimals];
    const long long scaled = std::llround(value * scale);
    if (static_cast<double>(scaled) / scale == value) {
      const auto magnitude = static_cast<unsigned long long>(scaled < 0 ? -scaled : scaled);
      const auto unit = static_cast<unsigned long long>(scale);
      if (scaled < 0) out += '-';
      char buf[24];
      out.append(buf, std::to_chars(buf, buf + sizeof buf, magnitude / unit).ptr);
      out += '.';
      unsigned long long fraction = magnitude % unit;
      char* const places = buf + decimals;
      for (char* p = places; p != buf;) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
      }
      out.append(buf, places);
      return;
    }
  }
  char buf[400];  // the longest fixed form of a double has 309 integer digits
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  const char* digits = buf[0] == '-' ? buf + 1 : buf;
  const bool negative = digits != buf;
  const char* end = res.ptr;
  const char* dot = std::find(digits, end, '.');
  const size_t intLen = static_cast<size_t>(dot - digits);
  const char* frac = dot == end ? end : dot + 1;
  const size_t fracLen = static_cast<size_t>(end - frac);
  const size_t places = static_cast<size_t>(decimals);

  char r[420];  // r[0] takes a carry out of the integer part
  r[0] = '0';
  std::copy(digits, dot, r + 1);
  for (size_t i = 0; i < places; ++i)
    r[1 + intLen + i] = i < fracLen ? frac[i] : '0';
  const size_t len = 1 + intLen + places;
  if (fracLen > places && frac[places] >= '5') {
    for (size_t k = len; k-- > 0;) {
      if (r[k] != '9') {
        ++r[k];
        break;
      }
      r[k] = '0';
    }
  }
  const bool zero = std::all_of(r, r + len, [](char c) { return c == '0'; });
  if (negative && !zero) out += '-';
  const size_t first = r[0] == '0' ? 1 : 0;
  out.append(r + first, r + 1 + intLen);
  out += '.';
  out.append(r + 1 + intLen, r + len);
}

void AppendBool(std::string& out, bool value) {
  out += value ? '1' : '0';
}

// Columns 8 and 10: quoted as they stand, an empty value gives "". A quote inside the text is
// written doubled, so a reader honouring the declared TextEncapsulator keeps the row's 30 fields
// and gets the register's text back.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (size_t quote; (quote = text.find('"')) != std::string_view::npos;
       text.remove_prefix(quote + 1)) {
    AppendRegisterText(out, text.substr(0, quote + 1));
    out += '"';
  }
  AppendRegisterText(out, text);
  out += '"';
}

// A text field: quoted, and a value of only blanks and control characters becomes one blank, so
// the field is never empty.
void AppendTextField(std::string& out, std::string_view text) {
  bool blank = true;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 0x20) {
      blank = false;
      break;
    }
  }
  AppendQuoted(out, blank ? std::string_view(" ") : text);
}

void AppendHex4(std::string& out, int32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto v = static_cast<uint32_t>(value) & 0xFFFFu;
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kHex[(v >> shift) & 0xFu];
}

char TimeSeparator() {
  for (const char c : platform::LongTimeFormat()) {
    const auto u = static_cast<unsigned char>(c);
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))) return c;
  }
  return ':';
}

}  // namespace

std::string CsvHeaderRowIn(int language) {
  const std::string names[] = {
      TranslateIn(language, "Folgenummer"),
      TranslateIn(language, "Kasse"),
      TranslateIn(language, "Maschine"),
      TranslateIn(language, "Datum"),
      TranslateIn(language, "Uhrzeit"),
      TranslateIn(language, "Bonnummer"),
      TranslateIn(language, "Modus"),
      TranslateIn(language, "Modusbezeichnung"),
      TranslateIn(language, "Bedienercode"),
      TranslateIn(language, "Bedienername"),
      TranslateIn(language, "GLU-Code"),
      TranslateIn(language, "Zeile"),
      TranslateIn(language, "Transaktion"),
      TranslateIn(language, "Transaktionsbezeichnung"),
      TranslateIn(language, "Code"),
      TranslateIn(language, "Codename"),
      TranslateIn(language, "Warengruppe"),
      TranslateIn(language, "Menge"),
      TranslateIn(language, "Einzelbetrag"),
      TranslateIn(language, "Betrag"),
      TranslateIn(language, "Steuerkennzeichen"),
      TranslateIn(language, "Postenstorno"),
      TranslateIn(language, "Retoure"),
      TranslateIn(language, "Rückgabe"),
      TranslateIn(language, "Flaschenrückgabe"),
      TranslateIn(language, "Training"),
      TranslateIn(language, "VIP-Verkauf"),
      TranslateIn(language, "Bonkopie"),
      TranslateIn(language, "Recall"),
      TranslateIn(language, "Rechnung"),
  };
  std::string row;
  for (const std::string& name : names) {
    row += '"';
    row += name;
    row += "\";";
  }
  return row;
}

std::string CsvHeaderRow() {
  return CsvHeaderRowIn(UILanguage);
}

char CsvTimeSeparator() {
  return TimeSeparator();
}

TCsvJournalWriter::TCsvJournalWriter(int32_t aECRNumber)
    : TCsvJournalWriter(aECRNumber, UseHexItemCodes, TimeSeparator()) {}

TCsvJournalWriter::TCsvJournalWriter(int32_t aECRNumber, bool aHexItemCodes, char aTimeSeparator)
    : FECRNumber(aECRNumber),
      FHexItemCodes(aHexItemCodes),
      FTimeSeparator(aTimeSeparator),
      FSignOnText(Translate("SIGNON")),
      FSignOffText(Translate("SIGNOFF")) {}

void TCsvJournalWriter::AppendHeaderRow(std::string& out) const {
  out += CsvHeaderRow();
  out += "\r\n";
}

void TCsvJournalWriter::BuildReceiptColumns(const TReceipt& rcpt) {
  const THeader& h = rcpt.Header;
  const bool reset = rcpt.IsReset();
  const bool signOnOff = !reset && rcpt.IsSupervisorSignOnOff != 0;
  std::string& out = FReceiptColumns;
  out.clear();
  out += rcpt.SeqNo();
  out += ';';
  AppendInt(out, FECRNumber);
  out += ';';
  AppendInt(out, h.Machineno);
  out += ';';
  if (h.Date == 0) {
    out += "00000000";
  } else {
    int year = 0, month = 0, day = 0;
    DecodeDate(h.Date, year, month, day);
    AppendTwoDigits(out, year / 100);
    AppendTwoDigits(out, year % 100);
    AppendTwoDigits(out, month);
    AppendTwoDigits(out, day);
  }
  out += ';';
  int hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(h.Time, hour, minute, second, msec);
  AppendTwoDigits(out, hour);
  out += FTimeSeparator;
  AppendTwoDigits(out, minute);
  out += ';';
  AppendInt(out, reset ? 0 : h.CCNo);
  out += ';';
  AppendInt(out, h.Mode);
  out += ';';
  AppendQuoted(out, rcpt.ModeName());
  out += ';';
  AppendInt(out, reset ? 0 : h.ClerkCode);
  out += ';';
  AppendQuoted(out, reset || signOnOff ? std::string_view() : std::string_view(h.ClerkName));
  out += ';';
  AppendInt(out, reset || signOnOff ? 0 : h.GLUCode);
  out += ';';
}

void TCsvJournalWriter::AppendReceiptRows(TReceipt& rcpt, std::string& out,
                                          const std::function<void()>& rowDone) {
  const bool modeNine = rcpt.Header.Mode == 9;
  const bool signOnOff = !modeNine && rcpt.IsSupervisorSignOnOff != 0;
  const std::string_view signText = rcpt.IsSupervisorSignOnOff == 1 ? FSignOnText : FSignOffText;
  const bool training = rcpt.FlgTraining();
  const bool vip = rcpt.FlgVIPSales();
  const bool copy = rcpt.FlgCopyRcpt();
  const bool recall = rcpt.FlgRecallTransaction();
  const bool guestCheck = rcpt.FlgGCRcpt();
  bool columnsBuilt = false;

  for (const TLineBuffer& line : rcpt.Items()) {
    std::string_view text = line.ItemName;
    if (modeNine) {
      if (!text.empty()) text.remove_suffix(1);  // the register's closing mark
    } else if (signOnOff) {
      text = signText;
      // The clerk column of a sign-on/off row shows the supervisor of its own line.
      rcpt.Header.ClerkCode = line.GetSupervisorNo();
      columnsBuilt = false;
    }
    if (!line.IsPrintable()) continue;
    if (!columnsBuilt) {
      BuildReceiptColumns(rcpt);
      columnsBuilt = true;
    }

    out += FReceiptColumns;
    AppendInt(out, line.LineNumber);
    out += ';';
    if (FHexItemCodes) {
      AppendHex4(out, line.Itemcode);
    } else {
      AppendInt(out, line.Itemcode);
    }
    out += ';';
    AppendTextField(out, text);
    out += ';';
    AppendInt(out, line.Code);
    out += ';';
    AppendTextField(out, line.CodeName);
    out += ';';
    AppendInt(out, line.DeptNo);
    out += ';';
    AppendFixed(out, line.Quantity, 3);
    out += ';';
    AppendFixed(out, line.PriceOrRate, 2);
    out += ';';
    AppendFixed(out, line.Amount, 2);
    out += ';';
    AppendTextField(out, line.TaxChar);
    for (const bool flag : {line.Void, line.Return, line.Refund, line.BottleReturn, training, vip,
                            copy, recall, guestCheck}) {
      out += ';';
      AppendBool(out, flag);
    }
    out += "\r\n";
    if (rowDone) rowDone();
  }
}

}  // namespace jornavo
