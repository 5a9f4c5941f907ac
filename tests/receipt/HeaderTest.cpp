// HeaderTest -- decoding of header records for every model family, mode names and flags.
#include <gtest/gtest.h>

#include "receipt/UnitHeader.h"
#include "receipt/UnitReceipt.h"
#include "support/JournalBuilder.h"
#include "support/LogCapture.h"
#include "support/TestOwner.h"
#include "util/QuarnTools.h"
#include "util/UnitUTF8.h"

namespace jornavo {
namespace {

using test::HeaderFields;
using test::HeaderRecord;
using test::Record;
using test::TestOwner;

// Decodes header records made by hand or by the journal builder and checks each field, mode name
// and flag. A TReceipt takes its model from its owner, and the model decides where in the record a
// field stands and how it is read, so several tests give the same bytes to two models.
// THeaderReader does the low-level reading on the record and its hex text. A field that cannot be
// decoded usually shows up as IsValidHeader being false, while some faults only leave a default
// value.
TEST(HeaderReader, ReadsBytesDigitsAndAsciiNumbers) {
  const std::string record = Record::FromHex("1A 21 99 A0 12 34 5B").str() + "  12" + "12a";
  // The reader works with both forms: byte positions count from 1 in the record, digit positions
  // count from 1 in the hex text. Byte n holds digits 2n-1 and 2n, so byte 5 (0x12) starts at
  // digit 9.
  const std::string hex = StringToHex(record);
  THeaderReader r(record, hex);
  EXPECT_EQ(r.ReadBcdOrBinaryByte(1), 26) << "0x1A is not BCD: binary";
  EXPECT_EQ(r.ReadBcdOrBinaryByte(2), 21) << "0x21 is BCD";
  EXPECT_EQ(r.ReadBcdOrBinaryByte(3), 99);
  EXPECT_EQ(r.ReadBcdOrBinaryByte(4), 160);
  EXPECT_EQ(r.ReadBinaryByte(4), 0xA0);
  // Digits 2 to 4 of "1A21..." are A, 2 and 1.
  EXPECT_EQ(r.ReadBinaryNumber(2, 3), 0xA21u) << "a field beginning inside a byte";
  EXPECT_EQ(r.ReadDecimalDigits(10, 4), 2345) << "packed BCD across bytes, from a low nibble";
  EXPECT_EQ(r.ReadDecimalDigits64(9, 4), 1234);
  EXPECT_EQ(r.ReadAsciiNumber(8, 4), 12) << "leading blanks";
  EXPECT_EQ(r.ReadAsciiNumber(12, 3), 0) << "not a number";
  EXPECT_EQ(r.ReadBinaryNumber(200, 4), 0u) << "no digits";
  // Neither the text "12a" nor a field without digits fails the reader; both just give 0.
  EXPECT_TRUE(r.Ok());

  // Digits 11 to 14 are 3, 4, 5 and B. The failure shows in Ok(), not in the returned value, so
  // the reads that follow use a reader of their own.
  r.ReadDecimalDigits(11, 4);  // "345B"
  EXPECT_FALSE(r.Ok()) << "a digit A-F where decimal digits belong";
  // A field reaching past the end of the record is read from the digits that are there.
  THeaderReader shortRecord(record, hex);
  EXPECT_EQ(shortRecord.ReadBinaryByte(40), 0) << "a byte the record does not have";
  EXPECT_EQ(shortRecord.ReadDecimalDigits(27, 4), 61) << "byte 14 (0x61) and nothing after it";
  EXPECT_EQ(shortRecord.ReadDecimalDigits64(29, 4), 0) << "no digits";
  EXPECT_TRUE(shortRecord.Ok());
}

// One header of each layout, written byte by byte (not by the builder), with every field set.
TEST(HeaderDecoding, TRRecordByteByByte) {
  // Machine and receipt number are packed decimal digits, but the clerk is binary: 002A is 42. The
  // FF before the flags lies outside the checked fields and would show up if a neighbouring field
  // were read too far.
  const std::string record = Record::FromHex(
      "00 21 03 23 02 10 30 000007 0123 002A F0 000000 012345 FF 4050 0A84 0003 0005 0002");
  ASSERT_EQ(record.size(), 32u);
  TestOwner owner(mtTR4200);
  TReceipt r(&owner, 1, record);
  ASSERT_TRUE(r.IsValidHeader);
  const THeader& h = r.Header;
  EXPECT_EQ(h.Mode, 0);
  EXPECT_EQ(h.Date, EncodeDate(2021, 3, 23));
  EXPECT_FALSE(h.IsZeroDate);
  EXPECT_EQ(h.Week, 2);
  EXPECT_EQ(h.Time, EncodeTime(10, 30, 0, 0));
  EXPECT_EQ(h.Machineno, 7);
  EXPECT_EQ(h.CCNo, 123);
  EXPECT_EQ(h.ClerkCode, 42);
  EXPECT_EQ(h.GLUCode, 12345) << "the high nibble of byte 15 (F) is not read";
  EXPECT_EQ(h.Flag1, 0x4050);
  EXPECT_EQ(h.Flag2, 0x0A84);
  EXPECT_EQ(h.Flag3, 3);
  EXPECT_EQ(h.RecData, 5);
  EXPECT_EQ(h.LineDataCount, 2);
  EXPECT_EQ(r.ModeName(), "REG");
  // Year, month, day, hour and minute with two digits each, then the receipt number padded to six:
  // 210323, 1030, 000123.
  EXPECT_EQ(r.SeqNo(), "2103231030000123");
  // Flag1 bits 14, 6, 4; Flag2 bits 11, 9, 7, 2.
  EXPECT_TRUE(r.FlgRecallTransaction());
  EXPECT_TRUE(r.FlgTraining());
  EXPECT_TRUE(r.FlgGCRcpt());
  EXPECT_FALSE(r.FlgCopyRcpt());
  EXPECT_TRUE(r.FlgVIPSales());
  EXPECT_TRUE(r.FlgVATShift());
  EXPECT_TRUE(r.FlgReOrder());
  EXPECT_TRUE(r.FlgWasteMode());
  EXPECT_FALSE(r.FlgBillSeperation());
  EXPECT_FALSE(r.FlgBillTransfer());
}

TEST(HeaderDecoding, KMCRecordByteByByteForBothModels) {
  // Minute 0x2D is not BCD and reads as binary 45.
  const std::string record = Record::FromHex(
      "40 21 03 23 02 17 2D 000042 123456 0007 F1 23 45 67 8F FFFF 00000030 0000 0003 0000");
  ASSERT_EQ(record.size(), 32u);
  TestOwner owner(mtKMC190);
  TReceipt r(&owner, 1, record);
  ASSERT_TRUE(r.IsValidHeader);
  EXPECT_EQ(r.ModeName(), "MGR");
  // Mode 0x40 is the manager form of registration and counts as a registration mode too.
  EXPECT_TRUE(r.IsRegmode());
  EXPECT_EQ(r.Header.Time, EncodeTime(17, 45, 0, 0));
  EXPECT_EQ(r.Header.Machineno, 42);
  EXPECT_EQ(r.Header.CCNo, 123456);
  EXPECT_EQ(r.Header.ClerkCode, 7);
  // Byte 16 is F1 and byte 20 is 8F. The digits between the two F nibbles are 1, 23, 45, 67 and 8.
  EXPECT_EQ(r.Header.GLUCode, 12345678) << "8 digits from the low nibble of byte 16";
  EXPECT_EQ(r.Header.Flag1, 0x30);
  EXPECT_EQ(r.Header.Flag2, 0);
  EXPECT_EQ(r.Header.RecData, 3);
  EXPECT_TRUE(r.FlgCopyRcpt());
  EXPECT_TRUE(r.FlgGCRcpt());

  // The same bytes under another model: the guest check is now bytes 17-18 (23 45), and bit 5 of
  // the flag word no longer means a copy.
  TestOwner owner530(mtKMC520_530);
  TReceipt r530(&owner530, 1, record);
  ASSERT_TRUE(r530.IsValidHeader);
  EXPECT_EQ(r530.Header.GLUCode, 2345) << "4 digits from byte 17";
  EXPECT_FALSE(r530.FlgCopyRcpt()) << "the KM-C520/530 copy flag is bit 29";
}

TEST(HeaderDecoding, ZBFDateOrderAndFieldsDependOnTheModel) {
  // The bytes 23 03 21 are a valid date in either order, so a wrong order shows as a wrong date
  // and not as a failure.
  const std::string record = Record::FromHex(
      "00 23 03 21 05 09 15 000003 000321 34 12 0077 FFFFFF FFFF 60000400 FFFF 0006 0000");
  ASSERT_EQ(record.size(), 32u);

  TestOwner owner241(mtZBF241);
  TReceipt r241(&owner241, 1, record);
  ASSERT_TRUE(r241.IsValidHeader);
  EXPECT_EQ(r241.Header.Date, EncodeDate(2021, 3, 23)) << "day, month, year";
  EXPECT_EQ(r241.Header.Time, EncodeTime(9, 15, 0, 0));
  EXPECT_EQ(r241.Header.Machineno, 3);
  EXPECT_EQ(r241.Header.CCNo, 321);
  EXPECT_EQ(r241.Header.ClerkCode, 34);
  // Byte 15 (12) is the flag field for this model, while the ZB-F311/321 below takes it as the
  // upper half of the clerk number.
  EXPECT_EQ(r241.Header.Flag1, 12);
  EXPECT_EQ(r241.Header.Flag2, 0);
  EXPECT_EQ(r241.Header.GLUCode, 0);
  // Bytes 24-25 are 00 04. For the ZB-F311/321 they are the middle of the flag word 60000400, and
  // its count is the 6 in bytes 29-30.
  EXPECT_EQ(r241.Header.RecData, 4) << "bytes 24-25";

  TestOwner owner311(mtZBF311321);
  TReceipt r311(&owner311, 1, record);
  ASSERT_TRUE(r311.IsValidHeader);
  EXPECT_EQ(r311.Header.Date, EncodeDate(2023, 3, 21)) << "year, month, day";
  EXPECT_EQ(r311.Header.ClerkCode, 1234) << "byte 15's digits before byte 14's";
  EXPECT_EQ(r311.Header.GLUCode, 77);
  EXPECT_EQ(r311.Header.Flag1, 0x60000400);
  // This value is not read straight from the record: bytes 27-28 hold FFFF, and the digits 0102
  // stand nowhere in it.
  EXPECT_EQ(r311.Header.Flag2, 0x0102);
  EXPECT_EQ(r311.Header.RecData, 6);
  // 0x60000400 has bits 30 and 29 set, training and copy for this family.
  EXPECT_TRUE(r311.FlgTraining());
  EXPECT_TRUE(r311.FlgCopyRcpt());
  EXPECT_TRUE(r311.IsZBFModel());

  // A clerk number that is not decimal is 0, and does not fail the header.
  const std::string hexClerk = Record(record).Byte(14, 0x3A).str();
  TReceipt clerk(&owner311, 1, hexClerk);
  EXPECT_TRUE(clerk.IsValidHeader);
  EXPECT_EQ(clerk.Header.ClerkCode, 0);
}

TEST(HeaderDecoding, ZeroDateIsAResetForTRAndKMCButInvalidForZBF) {
  for (TModelType model : {mtTR4200, mtTR610, mtKMC190, mtKMC520_530}) {
    TestOwner owner(model);
    TReceipt r(
        &owner, 1,
        HeaderRecord(
            model,
            {.mode = 0, .year = 0, .month = 0, .day = 0, .hour = 8, .minute = 5, .ccno = 12}));
    SCOPED_TRACE(ModelTypeName(model));
    EXPECT_TRUE(r.IsValidHeader);
    EXPECT_TRUE(r.Header.IsZeroDate);
    EXPECT_EQ(r.Header.Date, 0);
    EXPECT_TRUE(r.IsReset());
    EXPECT_EQ(r.ModeName(), "RESET");
    // Date 0 is 30 December 1899, hence 991230, followed by 0805 and the receipt number 000012. A
    // sequence number starting with 991230 therefore marks a zero date.
    EXPECT_EQ(r.SeqNo(), "9912300805000012");
  }
  TestOwner owner(mtZBF311321);
  // The mode is left at the builder's default here. For this family a day and month of zero are
  // simply no date, and IsZeroDate stays false.
  TReceipt zbf(&owner, 1, HeaderRecord(mtZBF311321, {.year = 0, .month = 0, .day = 0}));
  EXPECT_FALSE(zbf.IsValidHeader);
  EXPECT_FALSE(zbf.Header.IsZeroDate);

  // Mode 9 with a zero date is a zero date, not a reset.
  TestOwner trOwner(mtTR4200);
  TReceipt version(&trOwner, 1,
                   HeaderRecord(mtTR4200, {.mode = 9, .year = 0, .month = 0, .day = 0}));
  // The zero date is noted for mode 9 as well, but the name still comes from the mode.
  EXPECT_TRUE(version.Header.IsZeroDate);
  EXPECT_EQ(version.ModeName(), "ECRVERSIONINFO");
}

TEST(HeaderDecoding, BinaryDateBytesAreReadWhenNotBCD) {
  TestOwner owner(mtTR4200);
  // 0x1A = 26, 0x0C = 12, 0x1F = 31, 0x0B = 11, 0x3B = 59: binary, as they are not packed BCD.
  TReceipt r(
      &owner, 1,
      HeaderRecord(
          mtTR4200,
          {.year = 26, .month = 12, .day = 31, .hour = 11, .minute = 59, .binaryDate = true}));
  ASSERT_TRUE(r.IsValidHeader);
  EXPECT_EQ(r.Header.Date, EncodeDate(2026, 12, 31));
  EXPECT_EQ(r.Header.Time, EncodeTime(11, 59, 0, 0));
  // A binary byte that looks like BCD reads as BCD: binary 23 is 0x17.
  TReceipt ambiguous(&owner, 1, HeaderRecord(mtTR4200, {.hour = 23, .binaryDate = true}));
  // Nothing in the byte tells the two readings apart, so packed BCD wins whenever both nibbles are
  // decimal. The default minute 30 is written as 0x1E, which is not BCD, and still reads as 30.
  EXPECT_EQ(ambiguous.Header.Time, EncodeTime(17, 30, 0, 0));
}

TEST(HeaderDecoding, TRInvalidTimeWarnsOnceAndInvalidates) {
  test::LogCapture log;
  TestOwner owner(mtTR4200);
  const std::string record =
      Record(HeaderRecord(mtTR4200, {.ccno = 123})).Byte(6, 0x25).Byte(7, 0x61).str();
  TReceipt r(&owner, 1, record);
  EXPECT_FALSE(r.IsValidHeader);
  EXPECT_EQ(log.WarningCount(), 1);
  // The log holds Windows-1252 text while this literal is UTF-8, so it is converted before the
  // search. The message names receipt number and date, which are decoded in spite of the bad time.
  EXPECT_NE(log.Text().find(Utf8ToCp1252("Bon 123 2021-03-23: Ungültiger Wert für Uhrzeit: 25:61")),
            std::string::npos)
      << log.Text();
  EXPECT_FALSE(r.SeqNo().empty()) << "a failed decoding still has a sequence number";

  // The other families fail silently.
  TestOwner kmc(mtKMC190);
  // Hour 24 is out of range too. The warning count checked below still stands at the one from the
  // TR receipt.
  TReceipt silent(&kmc, 1, Record(HeaderRecord(mtKMC190, {})).Byte(6, 0x24).str());
  EXPECT_FALSE(silent.IsValidHeader);
  EXPECT_EQ(log.WarningCount(), 1);
}

TEST(HeaderDecoding, FailuresMakeTheHeaderInvalid) {
  struct Case {
    const char* name;
    TModelType model;
    std::string record;
  };
  // Each record is a good header with one fault, apart from the empty one, so a failure can only
  // come from that fault. The decimal fields are strict here, unlike the ZB-F clerk number, where
  // a digit A-F gives 0 and the header stays valid. In the last case the cut at 20 bytes keeps
  // byte 12, so being short does not excuse the bad digit.
  const Case cases[] = {
      {"digit A-F in the receipt number", mtTR4200,
       Record(HeaderRecord(mtTR4200, {})).Byte(12, 0x1A)},
      {"digit A-F in the machine number", mtKMC190,
       Record(HeaderRecord(mtKMC190, {})).Byte(9, 0xB0)},
      {"digit A-F in the guest check", mtZBF311321,
       Record(HeaderRecord(mtZBF311321, {})).Byte(16, 0xC0)},
      {"31 February", mtTR4200, HeaderRecord(mtTR4200, {.month = 2, .day = 31})},
      {"month 13", mtZBF241, HeaderRecord(mtZBF241, {.month = 13})},
      {"minute 60", mtZBF311321, HeaderRecord(mtZBF311321, {.minute = 60})},
      {"mode without a name", mtTR4200, HeaderRecord(mtTR4200, {.mode = 0x51})},
      // An empty record holds no header: read as one, it would be a valid RESET header.
      {"an empty record", mtTR4200, ""},
      {"a short record with a digit A-F", mtTR4200,
       Record(HeaderRecord(mtTR4200, {})).Byte(12, 0x1A).str().substr(0, 20)},
  };
  for (const Case& c : cases) {
    TestOwner owner(c.model);
    TReceipt r(&owner, 1, c.record);
    EXPECT_FALSE(r.IsValidHeader) << c.name;
  }
}

// A header record cut short is decoded from the bytes it has; missing digits read as none.
TEST(HeaderDecoding, ShortRecordsDecodeTheBytesTheyHave) {
  // The line-data count is 0x0102 so that its two bytes differ. With only byte 31 present it reads
  // as 0x01, not 0x0100: missing digits are not filled up with zeros.
  const HeaderFields fields = {
      .mode = 0, .ccno = 57, .clerk = 3, .flag1 = 0x20, .recData = 4, .lineDataCount = 0x0102};
  struct Case {
    const char* name;
    TModelType model;
    size_t bytes;
    int32_t clerk;
    uint16_t lineDataCount;  // bytes 31-32, as far as they are there
    bool copyFlag;
  };
  // The cuts fall right behind a field. At 12 bytes the TR receipt number is just complete and
  // everything after it is 0. The ZB-F row has no copy flag although its flag word is complete,
  // because 0x20 is bit 5 and that family uses bit 29.
  const Case cases[] = {
      {"TR, one byte short", mtTR4200, 31, 3, 0x01, true},
      {"TR, without the line-data count", mtTR4200, 30, 3, 0, true},
      {"TR, cut after the receipt number", mtTR4200, 12, 0, 0, false},
      {"KM-C, cut after the flag word", mtKMC190, 26, 3, 0, true},
      {"ZB-F, cut after the flag word", mtZBF311321, 26, 3, 0, false},
  };
  for (const Case& c : cases) {
    TestOwner owner(c.model);
    TReceipt r(&owner, 1, HeaderRecord(c.model, fields).substr(0, c.bytes));
    ASSERT_TRUE(r.IsValidHeader) << c.name;
    EXPECT_EQ(r.ModeName(), "REG") << c.name;
    EXPECT_EQ(r.Header.Date, EncodeDate(2021, 3, 23)) << c.name;
    EXPECT_EQ(r.Header.Time, EncodeTime(10, 30, 0, 0)) << c.name;
    EXPECT_EQ(r.Header.CCNo, 57) << c.name;
    EXPECT_EQ(r.Header.ClerkCode, c.clerk) << c.name;
    EXPECT_EQ(r.Header.LineDataCount, c.lineDataCount) << c.name;
    EXPECT_EQ(r.FlgCopyRcpt(), c.copyFlag) << c.name;
  }
  TestOwner owner(mtTR4200);
  // Bytes 29-30 are complete in a record of 31 bytes, so the record count is not affected by the
  // cut.
  EXPECT_EQ(TReceipt(&owner, 1, HeaderRecord(mtTR4200, fields).substr(0, 31)).Header.RecData, 4);
}

TEST(HeaderDecoding, RecordCounts) {
  TestOwner owner(mtTR4200);
  // Bytes 29-30 zero: the count is taken from bytes 24-25.
  const std::string fallback = Record(HeaderRecord(mtTR4200, {.recData = 0})).Hex(47, 7, 4).str();
  EXPECT_EQ(TReceipt(&owner, 1, fallback).Header.RecData, 7);
  // A valid header that counts no records counts as the header alone.
  EXPECT_EQ(TReceipt(&owner, 1, HeaderRecord(mtTR4200, {.recData = 0})).Header.RecData, 1);

  // The ZB-F241 count is in bytes 24-25 only.
  TestOwner zbf(mtZBF241);
  // Digit 57 is the first digit of byte 29: the 9 written there must be ignored in favour of the 4
  // the builder put into bytes 24-25.
  const std::string zbf241 = Record(HeaderRecord(mtZBF241, {.recData = 4})).Hex(57, 9, 4).str();
  EXPECT_EQ(TReceipt(&zbf, 1, zbf241).Header.RecData, 4);

  // Without a model nothing is decoded, but the counts are read.
  TestOwner none;
  TReceipt unknown(&none, 1, HeaderRecord(mtTR4200, {.recData = 3, .lineDataCount = 1}));
  EXPECT_FALSE(unknown.IsValidHeader);
  // This differs from a header that fails under a known model, which still gets a sequence number.
  EXPECT_TRUE(unknown.SeqNo().empty());
  EXPECT_EQ(unknown.Header.RecData, 3);
  EXPECT_EQ(unknown.Header.LineDataCount, 1);
  EXPECT_EQ(unknown.Header.CCNo, 0);
}

TEST(HeaderDecoding, ZBF241VersionHeaderInTextForm) {
  TestOwner owner(mtZBF241);
  // The arguments after the text are clerk, receipt number and record count. The day may be a
  // single digit, and the text carries no week, so Week stays 0.
  TReceipt r(&owner, 1, test::ZBF241TextHeader("1.03.21 10:30", 4, 57, 3));
  ASSERT_TRUE(r.IsValidHeader);
  EXPECT_EQ(r.Header.Mode, 9);
  EXPECT_EQ(r.Header.Date, EncodeDate(2021, 3, 1));
  EXPECT_EQ(r.Header.Time, EncodeTime(10, 30, 0, 0));
  EXPECT_EQ(r.Header.CCNo, 57);
  EXPECT_EQ(r.Header.ClerkCode, 4);
  EXPECT_EQ(r.Header.Week, 0);
  EXPECT_EQ(r.Header.RecData, 3);

  TReceipt unparsable(&owner, 1, test::ZBF241TextHeader("x.ab.cd 10:30", 4, 57, 3));
  EXPECT_TRUE(unparsable.IsValidHeader);
  // A date that cannot be parsed falls back to 1 January 2000 and leaves the header valid, while a
  // time out of range, as below, fails it.
  EXPECT_EQ(unparsable.Header.Date, EncodeDate(2000, 1, 1));

  TReceipt badTime(&owner, 1, test::ZBF241TextHeader("1.03.21 25:30", 4, 57, 3));
  EXPECT_FALSE(badTime.IsValidHeader);

  // A mode-9 header whose bytes form a packed date is binary; the text form is ZB-F241 only.
  TReceipt binary(&owner, 1, HeaderRecord(mtZBF241, {.mode = 9, .ccno = 8}));
  EXPECT_EQ(binary.Header.Date, EncodeDate(2021, 3, 23));
  EXPECT_EQ(binary.Header.CCNo, 8);
  TestOwner other(mtZBF311321);
  EXPECT_FALSE(
      TReceipt(&other, 1, test::ZBF241TextHeader("1.03.21 10:30", 4, 57, 3)).IsValidHeader);
}

TEST(ModeNames, TableAndManagerPrefix) {
  struct Case {
    int mode;
    const char* name;
  };
  // Names with the prefix have 0x40 set: 0x41 is MGR SRV and 0xC0 is MGR VOID. 0xD0 and 0xFF have
  // that bit as well but carry names of their own without a prefix. An empty string means the mode
  // has no name, and a header with such a mode is invalid, as 0x51 shows in
  // FailuresMakeTheHeaderInvalid.
  const Case cases[] = {
      {0x00, "REG"},
      {0x09, "ECRVERSIONINFO"},
      {0x0B, "MWS"},
      {0x10, "SDCARD/SAVEDREPORTS"},
      {0x40, "MGR"},
      {0x41, "MGR SRV"},
      {0x52, "MGR PGM2"},
      {0xC0, "MGR VOID"},
      {0xD0, "HELPMESSAGE"},
      {0xFF, "OFF/EJFULL"},
      {0x84, "AUTO KEY"},
      {0x0C, ""},
      {0x16, ""},
      {0x51, ""},
      {0x56, ""},
      {0x5C, ""},
      {0x7F, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TReceipt::HeaderModeString(c.mode), c.name) << "mode " << c.mode;
  }
}

TEST(ModeNames, OnlinePrintingOnlyForKMC520) {
  for (TModelType model : {mtTR4200, mtKMC190, mtKMC520_530}) {
    TestOwner owner(model);
    TReceipt r(&owner, 1, HeaderRecord(model, {.mode = 11}));
    // Mode 11 is 0x0B, which HeaderModeString calls MWS. That function is static and knows no
    // model, so the other name can only come from ModeName, which has the owner's model.
    EXPECT_EQ(r.ModeName(), model == mtKMC520_530 ? "ONLINE PRINTING" : "MWS")
        << ModelTypeName(model);
  }
}

TEST(ModeClasses, RegistrationAndReportModes) {
  TestOwner owner(mtTR4200);
  for (int mode = 0; mode < 256; ++mode) {
    TReceipt r(&owner, 1, HeaderRecord(mtTR4200, {.mode = static_cast<uint8_t>(mode)}));
    // In hex 00, 40, 80 and C0: the low six bits are zero.
    const bool reg = mode == 0 || mode == 64 || mode == 128 || mode == 192;
    // The list is exact and follows no simple mask: 3 is a report mode, but 67 (0x43), the same
    // value with the manager bit, is not. The loop also covers modes without a name, whose headers
    // are invalid, so both classes depend on the mode byte alone.
    const bool report = mode == 3 || mode == 13 || mode == 19 || mode == 23 || mode == 35 ||
                        mode == 83 || mode == 93 || mode == 131 || mode == 147 || mode == 163;
    EXPECT_EQ(r.IsRegmode(), reg) << mode;
    EXPECT_EQ(r.IsReportMode(), report) << mode;
  }
}

TEST(FlagProperties, EachFamilyReadsItsOwnBits) {
  using Prop = bool (TReceipt::*)() const;
  struct Case {
    const char* name;
    TModelType model;
    uint32_t flag1;
    uint32_t flag2;
    Prop property;
    bool expected;
  };
  // Rows expecting true set just one bit, so a property reading any other bit fails. Rows saying a
  // family lacks a property set all 32 bits of Flag1, so no position in it can switch the property
  // on. The "not bit" rows set the position another family uses.
  const Case cases[] = {
      {"TR copy bit 5", mtTR4200, 1u << 5, 0, &TReceipt::FlgCopyRcpt, true},
      {"TR bill separation bit 12", mtTR610, 1u << 12, 0, &TReceipt::FlgBillSeperation, true},
      {"TR bill transfer bit 3", mtTR4215, 1u << 3, 0, &TReceipt::FlgBillTransfer, true},
      {"TR VIP sales bit 12 of Flag2", mtTR4200, 0, 1u << 12, &TReceipt::FlgVIPSales, true},
      {"KM-C190 recall bit 14", mtKMC190, 1u << 14, 0, &TReceipt::FlgRecallTransaction, true},
      {"ZB-F copy bit 29", mtZBF311321, 1u << 29, 0, &TReceipt::FlgCopyRcpt, true},
      {"ZB-F copy not bit 5", mtZBF411, 1u << 5, 0, &TReceipt::FlgCopyRcpt, false},
      {"ZB-F GC bit 28", mtZBF281, 1u << 28, 0, &TReceipt::FlgGCRcpt, true},
      {"ZB-F VAT shift bit 1", mtZBF411, 1u << 1, 0, &TReceipt::FlgVATShift, true},
      {"ZB-F reorder bit 15", mtZBF311321, 1u << 15, 0, &TReceipt::FlgReOrder, true},
      {"ZB-F training bit 30", mtZBF311321, 1u << 30, 0, &TReceipt::FlgTraining, true},
      {"ZB-F has no recall", mtZBF311321, 0xFFFFFFFFu, 0, &TReceipt::FlgRecallTransaction, false},
      {"ZB-F has no bill separation", mtZBF411, 0xFFFFFFFFu, 0, &TReceipt::FlgBillSeperation,
       false},
      {"KM-C520 bill separation bit 20", mtKMC520_530, 1u << 20, 0, &TReceipt::FlgBillSeperation,
       true},
      {"KM-C520 bill separation not bit 12", mtKMC520_530, 1u << 12, 0,
       &TReceipt::FlgBillSeperation, false},
      {"KM-C520 bill transfer bit 27", mtKMC520_530, 1u << 27, 0, &TReceipt::FlgBillTransfer, true},
      {"KM-C520 training bit 30", mtKMC520_530, 1u << 30, 0, &TReceipt::FlgTraining, true},
      {"KM-C520 has no waste mode", mtKMC520_530, 0xFFFFFFFFu, 0, &TReceipt::FlgWasteMode, false},
  };
  for (const Case& c : cases) {
    TestOwner owner(c.model);
    TReceipt r(&owner, 1, HeaderRecord(c.model, {.flag1 = c.flag1, .flag2 = c.flag2}));
    ASSERT_TRUE(r.IsValidHeader) << c.name;
    // The parentheses are needed: a call binds tighter than the member-pointer operator.
    EXPECT_EQ((r.*c.property)(), c.expected) << c.name;
    // Without this second receipt a property that returned true for every header would pass the
    // rows that expect true.
    TReceipt clear(&owner, 1, HeaderRecord(c.model, {}));
    EXPECT_FALSE((clear.*c.property)()) << c.name << " with no flag set";
  }
}

TEST(FlagProperties, TrainingItemMarksTheWholeReceipt) {
  TestOwner owner(mtTR4200);
  TReceipt r(&owner, 1, HeaderRecord(mtTR4200, {}));
  EXPECT_FALSE(r.FlgTraining());
  // TrainingItem is no bit of the record and is set here by hand. FlgTraining is true with it
  // although the training bit in Flag1 is clear, so either source is enough.
  r.Header.TrainingItem = true;
  EXPECT_TRUE(r.FlgTraining());
}

}  // namespace
}  // namespace jornavo
