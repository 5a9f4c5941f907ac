// UnitHeader -- decoding of the header record for the TR, KM-C and ZB-F families.
#include "receipt/UnitHeader.h"

#include "log/UnitSessionLog.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"

namespace jornavo {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// 24:00 is refused; the last valid minute is 23:59.
bool IsValidClock(int hour, int minute) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
}

// Packed BCD digits, those of p .. p+c-1 that the text has (none gives 0); false for a digit A-F.
template <class T>
bool DecimalDigits(std::string_view hex, int p, int c, T& value) {
  // p counts from 1. Positions outside the text are skipped rather than padded with zeros, so four
  // digits asked of "12" give 12, not 1200.
  value = 0;
  for (int i = 0; i < c; ++i) {
    const long pos = static_cast<long>(p) - 1 + i;
    if (pos < 0 || static_cast<size_t>(pos) >= hex.size()) continue;
    const char d = hex[static_cast<size_t>(pos)];
    // On failure value keeps the digits before the bad one: "1A" leaves 1. Callers must look at
    // the result before using it.
    if (d < '0' || d > '9') return false;
    value = value * 10 + (d - '0');
  }
  return true;
}

}  // namespace

// n counts record bytes from 1, while the number readers count hex digits: byte n is digits 2n-1
// and 2n. The unsigned cast keeps bytes from 0x80 up from turning negative.
int THeaderReader::ReadBinaryByte(int n) {
  if (n < 1 || static_cast<size_t>(n) > FRecord.size()) return 0;  // no digits: 0
  return static_cast<unsigned char>(FRecord[static_cast<size_t>(n - 1)]);
}

// Two decimal halves read as BCD, anything else as binary: 0x23 gives 23, but 0x1F gives 31. It
// never clears FOk, so an impossible value must be caught by the caller's range check.
int THeaderReader::ReadBcdOrBinaryByte(int n) {
  const int b = ReadBinaryByte(n);
  const int hi = b >> 4;
  const int lo = b & 0x0F;
  return (hi <= 9 && lo <= 9) ? hi * 10 + lo : b;
}

// p and c count hex digits, and eight of them fill the result. Missing or non-hex digits are
// skipped without shifting, so "1F" asked for four digits gives 31.
uint32_t THeaderReader::ReadBinaryNumber(int p, int c) const {
  uint32_t value = 0;
  for (int i = 0; i < c; ++i) {
    const long pos = static_cast<long>(p) - 1 + i;
    if (pos < 0 || static_cast<size_t>(pos) >= FHex.size()) continue;
    const int d = HexDigitValue(FHex[static_cast<size_t>(pos)]);
    if (d >= 0) value = (value << 4) | static_cast<uint32_t>(d);
  }
  return value;
}

int32_t THeaderReader::ReadDecimalDigits(int p, int c) {
  int32_t value = 0;
  // FOk is cleared but not set again here, so one bad digit marks the reader as failed for all
  // later Ok() checks.
  if (!DecimalDigits(FHex, p, c, value)) FOk = false;
  return value;
}

// The 13 digits of the TR GLUCode exceed 32 bits.
int64_t THeaderReader::ReadDecimalDigits64(int p, int c) {
  int64_t value = 0;
  if (!DecimalDigits(FHex, p, c, value)) FOk = false;
  return value;
}

// Reads up to k characters from byte n: leading blanks, one optional sign, then digits to the end.
// " 7" gives 7, but "7 " gives 0, as does an empty field; FOk is not touched, so 0 may also mean
// unreadable.
int32_t THeaderReader::ReadAsciiNumber(int n, int k) const {
  if (n < 1 || k < 1 || static_cast<size_t>(n) > FRecord.size()) return 0;
  std::string_view text = FRecord.substr(static_cast<size_t>(n - 1), static_cast<size_t>(k));
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

void ReadRecordCounts(TModelType model, std::string_view hex, THeader& header) {
  // An empty record is enough because ReadBinaryNumber works on the hex text alone.
  const THeaderReader r(std::string_view(), hex);
  header.LineDataCount = static_cast<uint16_t>(r.ReadBinaryNumber(61, 4));
  if (model == mtZBF241) {
    header.RecData = static_cast<uint16_t>(r.ReadBinaryNumber(47, 4));
  } else {
    header.RecData = static_cast<uint16_t>(r.ReadBinaryNumber(57, 4));
    // A zero or absent count at digits 57 to 60 falls back to the place that mtZBF241 uses
    // directly.
    if (header.RecData == 0) header.RecData = static_cast<uint16_t>(r.ReadBinaryNumber(47, 4));
  }
}

namespace {

// Date bytes in the TR and KM-C families: all zero means no date (a reset receipt).
bool DecodeZeroableDate(int yy, int month, int day, THeader& h) {
  // None of the three can be negative, so the sum is 0 only when all are.
  h.IsZeroDate = yy + month + day == 0;
  if (h.IsZeroDate) {
    h.Date = 0;
    return true;
  }
  // The bytes may hold up to 255, so the date is checked before it is encoded. 0x24 reads as 24
  // and gives 2024.
  if (!IsValidDate(2000 + yy, month, day)) return false;
  h.Date = EncodeDate(2000 + yy, month, day);
  return true;
}

// The raw digits for the log, so that a bad byte shows as recorded; byte 6 starts at offset 10.
std::string HexByte(std::string_view hex, int n) {
  const size_t pos = static_cast<size_t>(2 * n - 2);
  return pos < hex.size() ? std::string(hex.substr(pos, 2)) : std::string();
}

bool DecodeTR(THeaderReader& r, std::string_view hex, THeader& h) {
  h.Mode = static_cast<uint8_t>(r.ReadBinaryByte(1));
  const int yy = r.ReadBcdOrBinaryByte(2);
  const int month = r.ReadBcdOrBinaryByte(3);
  const int day = r.ReadBcdOrBinaryByte(4);
  if (!r.Ok() || !DecodeZeroableDate(yy, month, day, h)) return false;
  h.Week = static_cast<uint8_t>(r.ReadBcdOrBinaryByte(5));
  const int hour = r.ReadBcdOrBinaryByte(6);
  const int minute = r.ReadBcdOrBinaryByte(7);
  if (!r.Ok()) return false;
  if (!IsValidClock(hour, minute)) {
    // The time is checked before the receipt number is decoded, so the message reads that number
    // itself. A reader of its own keeps its digit errors apart from r.
    THeaderReader numberReader(std::string_view(), hex);
    const int32_t ccno = numberReader.ReadDecimalDigits(21, 4);
    LogWarning(Format(Utf8ToCp1252("Bon %d %.2d-%.2d-%.2d: Ungültiger Wert für Uhrzeit: %s:%s"),
                      ccno, h.IsZeroDate ? 0 : 2000 + yy, month, day, HexByte(hex, 6),
                      HexByte(hex, 7)));
    return false;
  }
  h.Time = EncodeTime(hour, minute, 0, 0);
  // Digits 15 to 20 are bytes 8 to 10, right behind the seven bytes read singly.
  h.Machineno = r.ReadDecimalDigits(15, 6);
  if (!r.Ok()) return false;
  h.CCNo = r.ReadDecimalDigits(21, 4);
  if (!r.Ok()) return false;
  h.ClerkCode = static_cast<int32_t>(r.ReadBinaryNumber(25, 4));
  // The field starts at an even digit, the low half of byte 15, and ends with byte 21.
  h.GLUCode = r.ReadDecimalDigits64(30, 13);
  if (!r.Ok()) return false;
  h.Flag1 = static_cast<int32_t>(r.ReadBinaryNumber(45, 4));
  h.Flag2 = static_cast<int32_t>(r.ReadBinaryNumber(49, 4));
  h.Flag3 = static_cast<int32_t>(r.ReadBinaryNumber(53, 4));
  return true;
}

bool DecodeKMC(TModelType model, THeaderReader& r, THeader& h) {
  h.Mode = static_cast<uint8_t>(r.ReadBinaryByte(1));
  const int yy = r.ReadBcdOrBinaryByte(2);
  const int month = r.ReadBcdOrBinaryByte(3);
  const int day = r.ReadBcdOrBinaryByte(4);
  if (!r.Ok() || !DecodeZeroableDate(yy, month, day, h)) return false;
  h.Week = static_cast<uint8_t>(r.ReadBcdOrBinaryByte(5));
  const int hour = r.ReadBcdOrBinaryByte(6);
  const int minute = r.ReadBcdOrBinaryByte(7);
  if (!r.Ok() || !IsValidClock(hour, minute)) return false;
  h.Time = EncodeTime(hour, minute, 0, 0);
  h.Machineno = r.ReadDecimalDigits(15, 6);
  if (!r.Ok()) return false;
  // Two digits longer than in DecodeTR, which is why the clerk code starts at 27 instead of 25.
  h.CCNo = r.ReadDecimalDigits(21, 6);
  if (!r.Ok()) return false;
  h.ClerkCode = static_cast<int32_t>(r.ReadBinaryNumber(27, 4));
  h.GLUCode = model == mtKMC190 ? r.ReadDecimalDigits64(32, 8) : r.ReadDecimalDigits64(33, 4);
  if (!r.Ok()) return false;
  // Eight hex digits fill all 32 bits, so a leading digit of 8 or more makes the flag negative.
  h.Flag1 = static_cast<int32_t>(r.ReadBinaryNumber(45, 8));
  h.Flag2 = 0;
  h.Flag3 = 0;
  return true;
}

// The ZB-F241 version-information receipt may carry its date and time as printed text.
bool DecodeZBF241Text(THeaderReader& r, THeader& h) {
  const int day = r.ReadAsciiNumber(2, 1);
  const int month = r.ReadAsciiNumber(4, 2);
  int year = r.ReadAsciiNumber(7, 2);
  if (year < 2000) year += 2000;
  // An unreadable date does not reject the receipt; 1 January 2000 stands in for it. A clock out
  // of range does reject it.
  h.Date = IsValidDate(year, month, day) ? EncodeDate(year, month, day) : EncodeDate(2000, 1, 1);
  h.Week = 0;
  const int hour = r.ReadAsciiNumber(10, 2);
  const int minute = r.ReadAsciiNumber(13, 2);
  if (!IsValidClock(hour, minute)) return false;
  h.Time = EncodeTime(hour, minute, 0, 0);
  h.Machineno = 0;
  h.CCNo = r.ReadAsciiNumber(27, 4);
  h.ClerkCode = r.ReadAsciiNumber(23, 1);
  h.GLUCode = 0;
  h.Flag1 = 0;
  h.Flag2 = 0;
  h.Flag3 = 0;
  return true;
}

bool DecodeZBF(TModelType model, THeaderReader& r, std::string_view hex, THeader& h) {
  h.Mode = static_cast<uint8_t>(r.ReadBinaryByte(1));
  const int b2 = r.ReadBcdOrBinaryByte(2);
  const int b3 = r.ReadBcdOrBinaryByte(3);
  const int b4 = r.ReadBcdOrBinaryByte(4);
  if (!r.Ok()) return false;
  const bool zbf241 = model == mtZBF241;
  // Mode 9 alone does not mean text: bytes 2 to 4 must also fail as a binary date. A printed "."
  // in byte 3 is 0x2E, which reads as 46 and is no month, so the text decoder takes over.
  if (zbf241 && h.Mode == 9 && !(b4 >= 1 && IsValidDate(b4, b3, b2))) return DecodeZBF241Text(r, h);

  // mtZBF241 stores day, month, year and the other models year, month, day; the month is in byte 3
  // either way. For mtZBF241, 0x31 0x12 0x24 is 31 December 2024.
  const int yy = zbf241 ? b4 : b2;
  const int day = zbf241 ? b2 : b4;
  // Unlike the TR and KM-C families, an all-zero date is refused here, since month 0 is not valid.
  if (!IsValidDate(2000 + yy, b3, day)) return false;
  h.Date = EncodeDate(2000 + yy, b3, day);
  h.Week = static_cast<uint8_t>(r.ReadBcdOrBinaryByte(5));
  const int hour = r.ReadBcdOrBinaryByte(6);
  const int minute = r.ReadBcdOrBinaryByte(7);
  if (!r.Ok() || !IsValidClock(hour, minute)) return false;
  h.Time = EncodeTime(hour, minute, 0, 0);
  h.Machineno = r.ReadDecimalDigits(15, 6);
  if (!r.Ok()) return false;
  h.CCNo = r.ReadDecimalDigits(21, 6);
  if (!r.Ok()) return false;
  if (zbf241) {
    h.ClerkCode = r.ReadBcdOrBinaryByte(14);
    h.GLUCode = 0;
    h.Flag1 = r.ReadBcdOrBinaryByte(15);
    h.Flag2 = 0;
  } else {
    // Byte 15 holds the high digits of the clerk number, byte 14 the low ones.
    std::string digits = HexByte(hex, 15) + HexByte(hex, 14);
    int32_t clerk = 0;
    // Byte 15 of 0x12 and byte 14 of 0x34 give clerk 1234. A digit A-F gives clerk 0 and does not
    // fail the header, because the reader's FOk is not involved.
    h.ClerkCode = DecimalDigits(std::string_view(digits), 1, 4, clerk) ? clerk : 0;
    h.GLUCode = r.ReadDecimalDigits64(31, 4);
    if (!r.Ok()) return false;
    h.Flag1 = static_cast<int32_t>(r.ReadBinaryNumber(45, 8));
    h.Flag2 = 0x0102;
  }
  h.Flag3 = 0;
  return r.Ok();
}

}  // namespace

// Fields are stored as they are decoded, so after false the header may be partly filled and must
// not be used. LineDataCount and RecData are not set here; ReadRecordCounts reads them.
bool DecodeHeader(TModelType model, std::string_view record, std::string_view hex,
                  THeader& header) {
  // A record cut short is read as far as it goes (missing digits read as none), but an empty
  // one holds no header at all: it would decode as a valid RESET header.
  if (record.empty()) return false;
  THeaderReader reader(record, hex);
  // Stays false for a model outside the three families.
  bool ok = false;
  if (IsTRFamily(model)) {
    ok = DecodeTR(reader, hex, header);
  } else if (IsKMCFamily(model)) {
    ok = DecodeKMC(model, reader, header);
  } else if (IsZBFFamily(model)) {
    ok = DecodeZBF(model, reader, hex, header);
  }
  return ok;
}

}  // namespace jornavo
