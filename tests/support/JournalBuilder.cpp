// JournalBuilder -- builds journal records and whole journal files field by field for tests.
#include "support/JournalBuilder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/TempFolder.h"

namespace jornavo::test {

namespace {

// Builds register journals in memory from the smallest unit up: digit texts become nibbles,
// nibbles fill fixed 32-byte records, and records are strung into receipts and files. Record is
// the editor the header functions write through, while print and line-data records are put
// together as plain strings. JournalBuilder only collects receipts as calls arrive; headers are
// encoded late, in Records(), because their counts depend on the lines added after them. Line,
// LineData and Raw therefore act on the receipt begun last, and on the loose records when none has
// begun.
constexpr size_t kRecordSize = 32;

char HexChar(unsigned d) {
  return static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
}

unsigned HexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  throw std::invalid_argument("not a hex digit");
}

// Fills from the right and keeps the lowest `digits` digits: 57 in 4 digits gives "0057", 12345
// gives "2345". Larger values lose their leading digits without an error.
std::string DecimalDigitsText(uint64_t value, int digits) {
  std::string out(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value /= 10)
    out[static_cast<size_t>(i)] = HexChar(value % 10);
  return out;
}

std::string HexDigitsText(uint64_t value, int digits) {
  std::string out(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    out[static_cast<size_t>(i)] = HexChar(value & 15);
  return out;
}

// Takes digits in pairs, so an odd last digit is dropped; a character that is no hex digit raises
// std::invalid_argument when its pair is read.
std::string HexToBytes(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>((HexValue(hex[i]) << 4) | HexValue(hex[i + 1]));
  }
  return out;
}

}  // namespace

Record::Record(char fill) : FBytes(kRecordSize, fill) {}

// Only blanks are skipped, so groups may be spaced freely. The record is as long as the digits
// make it, not padded to 32 bytes.
Record Record::FromHex(std::string_view hexDigits) {
  std::string digits;
  for (char c : hexDigits) {
    if (c != ' ') digits += c;
  }
  return Record(HexToBytes(digits));
}

// at() guards the range: position 0 or one past the end raises std::out_of_range instead of
// growing the record.
Record& Record::Byte(int pos, uint8_t value) {
  FBytes.at(static_cast<size_t>(pos - 1)) = static_cast<char>(value);
  return *this;
}

Record& Record::Word(int pos, uint16_t value) {
  return Byte(pos, static_cast<uint8_t>(value >> 8)).Byte(pos + 1, static_cast<uint8_t>(value));
}

Record& Record::Text(int pos, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    FBytes.at(static_cast<size_t>(pos - 1) + i) = text[i];
  return *this;
}

// Changes only the addressed half of each byte, so neighbouring fields may share one. Hex position
// 30 is 0-based nibble 29: byte index 14, odd, hence the low half of byte 15, whose high half
// stays.
Record& Record::Nibbles(int hexPos, std::string_view hexDigits) {
  for (size_t i = 0; i < hexDigits.size(); ++i) {
    const size_t digit = static_cast<size_t>(hexPos - 1) + i;  // 0-based nibble
    auto& byte = reinterpret_cast<unsigned char&>(FBytes.at(digit / 2));
    const unsigned d = HexValue(hexDigits[i]);
    byte = digit % 2 == 0 ? static_cast<unsigned char>((byte & 0x0F) | (d << 4))
                          : static_cast<unsigned char>((byte & 0xF0) | d);
  }
  return *this;
}

Record& Record::Decimal(int hexPos, uint64_t value, int digits) {
  return Nibbles(hexPos, DecimalDigitsText(value, digits));
}

Record& Record::Hex(int hexPos, uint64_t value, int digits) {
  return Nibbles(hexPos, HexDigitsText(value, digits));
}

std::string HeaderRecord(TModelType model, const HeaderFields& f) {
  Record r;
  // Byte `pos` begins at hex digit 2*pos-1, so day 23 in byte 4 goes to digits 7-8 as 0x23, or as
  // 0x17 when binaryDate is set.
  const auto dateByte = [&](int pos, int value) {
    if (f.binaryDate) {
      r.Byte(pos, static_cast<uint8_t>(value));
    } else {
      r.Decimal(2 * pos - 1, static_cast<uint64_t>(value), 2);
    }
  };
  r.Byte(1, f.mode);
  const bool zbf241 = model == mtZBF241;
  // The ZB-F241 stores day, month, year; the other models store year, month, day, so only bytes 2
  // and 4 trade places.
  dateByte(2, zbf241 ? f.day : f.year);
  dateByte(3, f.month);
  dateByte(4, zbf241 ? f.year : f.day);
  dateByte(5, f.week);
  dateByte(6, f.hour);
  dateByte(7, f.minute);
  r.Decimal(15, f.machine, 6);
  const uint16_t recData = f.recData.value_or(1);
  const uint16_t lineData = f.lineDataCount.value_or(0);

  if (IsTRFamily(model)) {
    // The 13 GLU digits start at digit 30, in the low half of byte 15; digit 29 stays 0 from the
    // zero-filled record.
    r.Decimal(21, f.ccno, 4).Hex(25, f.clerk, 4).Decimal(30, f.glu, 13);
    r.Hex(45, f.flag1, 4).Hex(49, f.flag2, 4).Hex(53, f.flag3, 4);
  } else if (IsKMCFamily(model)) {
    r.Decimal(21, f.ccno, 6).Hex(27, f.clerk, 4);
    if (model == mtKMC190) {
      r.Decimal(32, f.glu, 8);
    } else {
      r.Decimal(33, f.glu, 4);
    }
    r.Hex(45, f.flag1, 8);
  } else if (zbf241) {
    r.Decimal(21, f.ccno, 6).Decimal(27, f.clerk, 2).Byte(15, static_cast<uint8_t>(f.flag1));
    // Here RecData sits at digits 47-50 rather than 57-60. The early return keeps the common write
    // below from adding a second copy.
    r.Hex(47, recData, 4).Hex(61, lineData, 4);
    return r;
  } else {
    // The clerk's two decimal pairs are stored low pair first: clerk 1234 gives the bytes 0x34
    // 0x12.
    r.Decimal(21, f.ccno, 6).Decimal(29, f.clerk / 100, 2).Decimal(27, f.clerk % 100, 2);
    r.Decimal(31, f.glu, 4).Hex(45, f.flag1, 8);
  }
  r.Hex(57, recData, 4).Hex(61, lineData, 4);
  return r;
}

std::string ZBF241TextHeader(std::string_view dateTime, int clerk, int ccno, uint16_t recData) {
  Record r(' ');
  r.Byte(1, 9).Text(2, dateTime).Text(23, std::to_string(clerk % 10));
  std::string number = std::to_string(ccno);
  // Right-aligned in four places: 57 becomes "  57", and of 12345 the last four digits remain.
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  r.Text(27, number.substr(number.size() - 4)).Hex(47, recData, 4).Hex(61, 0, 4);
  return r;
}

std::string PrintRecord(std::string_view text, uint16_t code) {
  std::string out(text.substr(0, 30));
  out.resize(30, ' ');
  out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
  return out;
}

std::vector<std::string> LineDataRecords(TModelType model,
                                         const std::vector<LineDataEntry>& entries) {
  // Decides both how a department code is written (decimal or hex) and how long an article entry
  // is. A department entry takes 5 bytes in either layout.
  const bool zbfLayout = IsZBFFamily(model) || model == mtKMC520_530;
  std::string hex;
  for (const LineDataEntry& e : entries) {
    hex += HexDigitsText(e.index, 4);
    if (!e.article) {
      hex += zbfLayout ? DecimalDigitsText(e.code, 2) : HexDigitsText(e.code, 2);
      hex += "0000";
    } else if (!zbfLayout) {
      // 22 digits with the index, so 11 bytes. Every branch adds an even number of digits, which
      // keeps the next entry on a byte boundary.
      hex += "0" + DecimalDigitsText(e.code, 13) +
             DecimalDigitsText(static_cast<uint64_t>(e.dept), 2) + "00";
    } else if (model == mtZBF241) {
      hex += "000" + DecimalDigitsText(e.code, 11) +
             DecimalDigitsText(static_cast<uint64_t>(e.dept), 2) + "00";
    } else {
      // The longest entry, 12 bytes: the same three leading zeros as the ZB-F241, but 13 code
      // digits instead of 11.
      hex += "000" + DecimalDigitsText(e.code, 13) +
             DecimalDigitsText(static_cast<uint64_t>(e.dept), 2) + "00";
    }
  }
  std::string bytes = HexToBytes(hex);
  // An exact multiple of 32 gets no padding, but an empty list still yields one record of zeros,
  // which LineData then counts.
  if (bytes.empty() || bytes.size() % kRecordSize != 0) {
    bytes.resize((bytes.size() / kRecordSize + 1) * kRecordSize, '\0');
  }
  std::vector<std::string> records;
  for (size_t i = 0; i < bytes.size(); i += kRecordSize)
    records.push_back(bytes.substr(i, kRecordSize));
  return records;
}

std::string JournalBytes(const std::vector<std::string>& records) {
  std::string out;
  out.reserve(records.size() * (kRecordSize + 2));
  for (const std::string& record : records) {
    out += record;
    out += "\r\n";
  }
  return out;
}

void WriteJournal(const std::string& path, const std::vector<std::string>& records) {
  const std::filesystem::path file = Utf8Path(path);
  std::error_code ec;
  // An error in creating the folders is not reported here; it shows when the file cannot be opened
  // and the flush below fails.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Binary mode keeps the CR LF of JournalBytes as it is; text mode on Windows would write CR CR
  // LF.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string bytes = JournalBytes(records);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write journal " + path);
}

JournalBuilder& JournalBuilder::Receipt(const HeaderFields& fields) {
  FReceipts.push_back(Pending{fields, std::nullopt, {}, 0});
  return *this;
}

JournalBuilder& JournalBuilder::RawReceipt(const std::string& header) {
  FReceipts.push_back(Pending{HeaderFields{}, header, {}, 0});
  return *this;
}

JournalBuilder& JournalBuilder::Line(std::string_view text, uint16_t code) {
  return Raw(PrintRecord(text, code));
}

JournalBuilder& JournalBuilder::LineData(const std::vector<LineDataEntry>& entries) {
  for (const std::string& record : LineDataRecords(FModel, entries)) {
    // Goes through Raw, so the record counts in RecData as well as in LineDataCount. Before the
    // first receipt there is no header to count for.
    Raw(record);
    if (!FReceipts.empty()) ++FReceipts.back().lineData;
  }
  return *this;
}

JournalBuilder& JournalBuilder::Raw(const std::string& record) {
  (FReceipts.empty() ? FLoose : FReceipts.back().lines).push_back(record);
  return *this;
}

std::vector<std::string> JournalBuilder::Records() const {
  std::vector<std::string> out = FLoose;
  for (const Pending& p : FReceipts) {
    if (p.header) {
      out.push_back(*p.header);
    } else {
      // Works on a copy, so Records() can be called again after more lines are added. Counts set
      // by the caller win over the computed ones, which lets a test give a header that disagrees
      // with its lines.
      HeaderFields f = p.fields;
      // The header counts itself: eight print lines and one line-data record give RecData 10 and
      // LineDataCount 1.
      if (!f.recData) f.recData = static_cast<uint16_t>(1 + p.lines.size());
      if (!f.lineDataCount) f.lineDataCount = p.lineData;
      out.push_back(HeaderRecord(FModel, f));
    }
    out.insert(out.end(), p.lines.begin(), p.lines.end());
  }
  return out;
}

std::vector<size_t> JournalBuilder::HeaderIndices() const {
  std::vector<size_t> out;
  // Must step exactly as Records() lays records out. Without loose records, receipts of two lines
  // and one line have their headers at 0 and 3.
  size_t index = FLoose.size();
  for (const Pending& p : FReceipts) {
    out.push_back(index);
    index += 1 + p.lines.size();
  }
  return out;
}

}  // namespace jornavo::test
