// JournalBuilder -- builds journal records and whole journal files field by field for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/UnitModelType.h"

namespace jornavo::test {

// One record of 32 data bytes (one char per byte), edited in place. Byte positions and hex-digit
// positions count from 1, as the record format is described; a hex-digit position addresses one
// nibble (byte n = digits 2n-1, 2n), so fields that begin inside a byte are easy to place.
class Record {
 public:
  explicit Record(char fill = '\0');
  // An existing record to edit (any length).
  explicit Record(std::string bytes) : FBytes(std::move(bytes)) {}
  static Record FromHex(std::string_view hexDigits);  // "0921..." -> bytes
  Record& Byte(int pos, uint8_t value);
  Record& Word(int pos, uint16_t value);  // big-endian, bytes pos, pos+1
  Record& Text(int pos, std::string_view text);
  // `digits` nibbles from hex digit `hexPos`: the value in decimal (packed BCD) or in hex.
  Record& Decimal(int hexPos, uint64_t value, int digits);
  Record& Hex(int hexPos, uint64_t value, int digits);
  // Nibbles from a hex text ("0A1B"), from hex digit `hexPos`.
  Record& Nibbles(int hexPos, std::string_view hexDigits);
  const std::string& str() const { return FBytes; }
  operator std::string() const { return FBytes; }

 private:
  std::string FBytes;
};

// The fields of a header record; every family places them its own way (see HeaderRecord).
// Year is two digits (21 = 2021). Written as designated initializers: {.mode = 0, .ccno = 57}.
struct HeaderFields {
  uint8_t mode = 0;
  int year = 21;
  int month = 3;
  int day = 23;
  int week = 3;
  int hour = 10;
  int minute = 30;
  uint32_t machine = 1;
  uint32_t ccno = 1;
  uint32_t clerk = 1;
  uint64_t glu = 0;
  uint32_t flag1 = 0;
  uint32_t flag2 = 0;
  uint32_t flag3 = 0;
  // Unset: 1 for a bare header; a JournalBuilder counts the receipt's records.
  std::optional<uint16_t> recData;
  std::optional<uint16_t> lineDataCount;
  bool binaryDate = false;  // date and time bytes as binary values instead of packed BCD
};

// A header record of `model`'s family (TR, KM-C, ZB-F binary form).
std::string HeaderRecord(TModelType model, const HeaderFields& f);
// The text form of a ZB-F241 version-information header (mode 9): the printed date and time.
// `dateTime` is placed from byte 2 ("1.03.21 10:30" -> day byte 2, month 4-5, year 7-8,
// hour 10-11, minute 13-14); clerk at byte 23, receipt number at bytes 27-30.
std::string ZBF241TextHeader(std::string_view dateTime, int clerk, int ccno, uint16_t recData);

// A print record: `text` padded with blanks (or cut) to 30 bytes, then the 16-bit code.
std::string PrintRecord(std::string_view text, uint16_t code = 0xFFFF);

// One entry of a receipt's line-data block: line `index` (0-based in the receipt's lines) gets
// `code` and, for article lines, `dept`. Article or department decides the record length.
struct LineDataEntry {
  uint16_t index = 0;
  bool article = false;
  uint64_t code = 0;
  int dept = 0;
};
// The entries encoded for `model`'s layout, cut into 32-byte records (the last padded with 0).
std::vector<std::string> LineDataRecords(TModelType model,
                                         const std::vector<LineDataEntry>& entries);

// The bytes of a journal file: every record followed by CR LF.
std::string JournalBytes(const std::vector<std::string>& records);
// Writes them (creating the folders); raises std::runtime_error when that fails.
void WriteJournal(const std::string& path, const std::vector<std::string>& records);

// Whole journals, receipt by receipt; each header gets its RecData and LineDataCount counted:
//   JournalBuilder j(mtTR4200);
//   j.Receipt({.mode = 9}).Line("TR-4200").Receipt({.ccno = 2}).Line("Clerk").Line("DEPT", 0x100);
//   WriteJournal(path, j.Records());
class JournalBuilder {
 public:
  explicit JournalBuilder(TModelType model) : FModel(model) {}
  JournalBuilder& Receipt(const HeaderFields& fields);
  JournalBuilder& Line(std::string_view text, uint16_t code = 0xFFFF);
  // Appends the records of a line-data block; they count in the header's LineDataCount.
  JournalBuilder& LineData(const std::vector<LineDataEntry>& entries);
  // A record as given, counted in RecData like a print line.
  JournalBuilder& Raw(const std::string& record);
  // Starts a receipt whose header record is given whole (nothing in it is filled in).
  JournalBuilder& RawReceipt(const std::string& header);
  std::vector<std::string> Records() const;
  std::string Bytes() const { return JournalBytes(Records()); }
  // Where each receipt's header stands in Records(), in order.
  std::vector<size_t> HeaderIndices() const;

 private:
  struct Pending {
    HeaderFields fields;
    std::optional<std::string> header;  // given whole
    std::vector<std::string> lines;
    uint16_t lineData = 0;
  };
  TModelType FModel;
  std::vector<std::string> FLoose;  // records before the first receipt
  std::vector<Pending> FReceipts;
};

}  // namespace jornavo::test
