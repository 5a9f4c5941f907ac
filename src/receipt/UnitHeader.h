// UnitHeader -- the decoded header record of a receipt and the readers of its fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/UnitDateTime.h"
#include "util/UnitModelType.h"

namespace jornavo {

struct THeader {
  uint8_t Mode = 0;
  TDateTime Date = 0;       // 0 when the date bytes are all zero
  bool IsZeroDate = false;  // TR and KM-C families only
  uint8_t Week = 0;
  TDateTime Time = 0;  // hours and minutes as the fraction of a day
  int32_t Machineno = 0;
  int32_t CCNo = 0;  // the consecutive receipt number
  int32_t ClerkCode = 0;
  std::string ClerkName;  // filled by line analysis
  int64_t GLUCode = 0;    // guest-check code
  int32_t Flag1 = 0;
  int32_t Flag2 = 0;
  int32_t Flag3 = 0;
  uint16_t RecData = 0;        // records of the receipt, the header included
  uint16_t LineDataCount = 0;  // trailing line-data records among them
  bool TrainingItem = false;   // set by line analysis
};

// Reads the fields of one record through its hex form. Positions are 1-based: bytes for the
// byte readers, hex digits for the digit readers. A field reaching past the end of a short
// record is read from the digits that are there (none gives 0). A reading that cannot succeed
// (a digit A-F where decimal digits belong) clears Ok() for good, so a decoder checks once at
// the end instead of after every field.
class THeaderReader {
 public:
  // `record` one char per byte; `hex` its StringToHex form. Both must outlive the reader.
  THeaderReader(std::string_view record, std::string_view hex) : FRecord(record), FHex(hex) {}

  bool Ok() const { return FOk; }
  void Fail() { FOk = false; }

  int ReadBinaryByte(int n);
  // Packed BCD when both digits are 0-9 (0x21 -> 21), else the binary value (0x1A -> 26).
  int ReadBcdOrBinaryByte(int n);
  // Hex digits p .. p+c-1 as one big-endian number; the digits that exist, none gives 0.
  uint32_t ReadBinaryNumber(int p, int c) const;
  int32_t ReadDecimalDigits(int p, int c);
  int64_t ReadDecimalDigits64(int p, int c);
  // Bytes n .. n+k-1 as a decimal integer (leading blanks allowed), 0 when not a number.
  int32_t ReadAsciiNumber(int n, int k) const;

 private:
  std::string_view FRecord;
  std::string_view FHex;
  bool FOk = true;
};

// Decodes `record` for `model` into `header` (record counts excluded). False when the record
// is empty or does not decode for that model; the fields read before the failure keep their
// values. A record shorter than 32 bytes is decoded from the bytes it has.
// The TR family writes a warning to the session log for an impossible time.
bool DecodeHeader(TModelType model, std::string_view record, std::string_view hex, THeader& header);

// RecData and LineDataCount, read for every model (also mtNotSet).
void ReadRecordCounts(TModelType model, std::string_view hex, THeader& header);

}  // namespace jornavo
