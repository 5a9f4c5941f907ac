// JournalGenerator -- sales days of a shop: REG receipts with clerk, DEPT and PLU lines, totals,
// tax and payments and their line data; now and then reports, supervisor sign-ons, resets,
// printed copies, cancelled receipts, skipped numbers and closed days.
#include "JournalGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "support/JournalBuilder.h"
#include "util/UnitDateTime.h"

namespace jornavo::bench {
namespace {

using test::HeaderFields;
using test::JournalBuilder;
using test::LineDataEntry;

// Register character set: 0x84 = ä, 0x81 = ü, 0x94 = ö.
const char* const kArticles[] = {"BR\x94TCHEN", "KAFFEE", "MILCH 1L", "BUTTER",   "K\x84SE",
                                 "APFELSAFT",   "BREZEL", "KUCHEN",   "M\x81SLI", "WASSER 0,5"};
const char* const kClerks[] = {"ANNA", "BERND", "CLARA", "DENIZ"};

// Item codes of a TR / KM-C190 registration receipt.
constexpr uint16_t kNoCode = 0xFFFF;
constexpr uint16_t kDept = 0x0100;
constexpr uint16_t kPluFirst = 0x0200, kPluLast = 0x0264;
constexpr uint16_t kTotal = 0x1201;
constexpr uint16_t kCash = 0x1301;
constexpr uint16_t kChange = 0x1501;
constexpr uint16_t kTaxable = 0x2001;  // TAXABLE1..
// VAT lines: the rate A line and the rate B line, both with codes the analysis takes values of.
constexpr uint16_t kVat[2] = {0x2101, 0x2100};
// Report codes: the report's title and the department totals.
constexpr uint16_t kReportGeneral = 0x0001;
constexpr uint16_t kReportDept = 0x0003;
// Copy flag of a TR / KM-C190 header (Flag1 bit 5).
constexpr uint32_t kFlagCopy = 1u << 5;

std::string Money(int cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d,%02d", cents < 0 ? "-" : "", std::abs(cents) / 100,
                std::abs(cents) % 100);
  return buf;
}

// A 30-column print line: `left` at the start, `right` ending at column 30.
std::string Columns(const std::string& left, const std::string& right) {
  std::string line = left;
  const size_t width = 30;
  if (line.size() + right.size() + 1 > width) line.resize(width - right.size() - 1);
  line.append(width - line.size() - right.size(), ' ');
  return line + right;
}

class Generator {
 public:
  explicit Generator(const GeneratorOptions& o) : FOpt(o), FRandom(o.seed), FJournal(o.model) {}

  std::vector<std::string> Run(std::vector<size_t>* headers) {
    VersionReceipt();
    int written = 1;
    while (written < FOpt.receipts)
      written += NextReceipt();
    if (headers != nullptr) *headers = FJournal.HeaderIndices();
    return FJournal.Records();
  }

 private:
  bool Chance(int perMille) { return Uniform(0, 999) < perMille; }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRandom); }

  HeaderFields Fields(uint8_t mode) {
    HeaderFields f;
    f.mode = mode;
    f.year = FYear % 100;
    f.month = FMonth;
    f.day = FDay;
    f.week = DayOfWeek(EncodeDate(FYear, FMonth, FDay));
    f.hour = FMinuteOfDay / 60;
    f.minute = FMinuteOfDay % 60;
    f.machine = 1;
    f.ccno = FNumber;
    f.clerk = FClerk;
    return f;
  }

  // The register's receipt counter runs from 1 to 9999 and starts again.
  void NextNumber(uint32_t step = 1) { FNumber = (FNumber - 1 + step) % 9999 + 1; }

  // Mode 9, the register's version information: the fiscal journal begins with it, and it
  // names the model.
  void VersionReceipt() {
    FJournal.Receipt(Fields(9))
        .Line("VERSION INFO")
        .Line("FISKAL DE")
        .Line(FOpt.model == mtKMC190 ? "KM-C190 V1.02" : "TR-4200 V2.10");
    NextNumber();
  }

  // One receipt or one event; gives the number of receipts written.
  int NextReceipt() {
    FMinuteOfDay += Uniform(1, 3);
    if (FMinuteOfDay >= 19 * 60) return CloseDay();
    if (Chance(3)) NextNumber(static_cast<uint32_t>(Uniform(2, 4)));  // numbers the card lost
    const int kind = Uniform(0, 999);
    if (kind < 5) return Report(0x13, "X1");  // X report during the day
    if (kind < 11) return SignOnOff();
    if (kind < 13) return Reset();
    if (kind < 17) return Cancelled();
    const bool copy = kind < 27;
    Sale(copy);
    return copy ? 2 : 1;
  }

  // The day ends with a Z report; now and then the shop stays closed for a few days, always on
  // Sundays.
  int CloseDay() {
    const int written = Report(0x93, "Z1");
    FMinuteOfDay = 8 * 60;
    TDateTime next = EncodeDate(FYear, FMonth, FDay) + (Chance(20) ? Uniform(2, 4) : 1);
    if (DayOfWeek(next) == 1) next += 1;
    DecodeDate(next, FYear, FMonth, FDay);
    FClerk = static_cast<uint32_t>(Uniform(1, 4));
    return written;
  }

  struct Body {
    std::vector<std::pair<std::string, uint16_t>> lines;
    std::vector<LineDataEntry> data;
  };

  Body SaleBody() {
    Body b;
    b.lines.push_back({"    KORAX DEMO SHOP", kNoCode});
    // Clerk line: the name from column 6, a register number after " #".
    b.lines.push_back(
        {Columns(Format2("BED. ", kClerks[FClerk - 1]) + " #0" + std::to_string(FClerk), ""),
         kNoCode});
    int total = 0;
    int taxed[2] = {0, 0};
    const int items = Uniform(3, 12);
    for (int i = 0; i < items; ++i) {
      const int cents = Uniform(49, 2999);
      const int qty = Chance(200) ? Uniform(2, 5) : 1;
      const int tax = Chance(700) ? 0 : 1;
      const std::string amount = Money(cents * qty) + " " + static_cast<char>('A' + tax);
      const std::string left = qty > 1 ? std::to_string(qty) + " x " + Money(cents) : "";
      const uint16_t index = static_cast<uint16_t>(b.lines.size());
      if (Chance(300)) {
        // A department sale; the line data names the department. The index 0x0D followed by
        // the department 0x0A would read as a record end, which the register avoids too.
        int dept = Uniform(1, 20);
        if (index == 0x0D && dept == 0x0A) dept = 11;
        b.lines.push_back({Columns(left, amount), kDept});
        b.data.push_back({index, false, static_cast<uint64_t>(dept), dept});
      } else {
        // An article sale: the PLU line, its name on the continuation line, the EAN in the data.
        const uint16_t plu = static_cast<uint16_t>(Uniform(kPluFirst, kPluLast));
        b.lines.push_back({Columns(left, amount), plu});
        b.lines.push_back({kArticles[Uniform(0, 9)], kNoCode});
        b.data.push_back({index, true, 4000000000000ULL + static_cast<uint64_t>(Uniform(0, 999999)),
                          Uniform(1, 20)});
      }
      if (Chance(30)) {  // a voided entry
        b.lines.push_back(
            {Columns("", "V-" + Money(cents * qty) + " " + static_cast<char>('A' + tax)), kDept});
        b.data.push_back({static_cast<uint16_t>(b.lines.size() - 1), false, 1, 1});
      } else {
        total += cents * qty;
        taxed[tax] += cents * qty;
      }
    }
    b.lines.push_back({Columns("TOTAL", Money(total)), kTotal});
    const int paid = total + (Chance(500) ? Uniform(0, 2000) : 0);
    b.lines.push_back({Columns("BAR", Money(paid)), kCash});
    if (paid > total)
      b.lines.push_back({Columns("R\x9A"
                                 "CKGELD",
                                 Money(paid - total)),
                         kChange});
    const int rates[2] = {19, 7};
    for (int t = 0; t < 2; ++t) {
      if (taxed[t] == 0) continue;
      const uint16_t offset = static_cast<uint16_t>(t);
      b.lines.push_back({Columns(std::string("NETTO ") + static_cast<char>('A' + t),
                                 Money(taxed[t] * 100 / (100 + rates[t]))),
                         static_cast<uint16_t>(kTaxable + offset)});
      b.lines.push_back({Columns("MWST " + std::to_string(rates[t]) + "%",
                                 Money(taxed[t] - taxed[t] * 100 / (100 + rates[t]))),
                         kVat[t]});
    }
    b.lines.push_back({"  VIELEN DANK", kNoCode});
    return b;
  }

  static std::string Format2(const char* a, const char* b) { return std::string(a) + b; }

  void Emit(const HeaderFields& f, const Body& b) {
    FJournal.Receipt(f);
    for (const auto& [text, code] : b.lines)
      FJournal.Line(text, code);
    if (!b.data.empty()) FJournal.LineData(b.data);
  }

  // A sale; with `withCopy` the register prints it a second time, marked as a copy in the header
  // and otherwise identical.
  void Sale(bool withCopy) {
    HeaderFields f = Fields(0);
    const Body b = SaleBody();
    Emit(f, b);
    if (withCopy) {
      f.flag1 |= kFlagCopy;
      Emit(f, b);
    }
    NextNumber();
  }

  int Report(uint8_t mode, const char* title) {
    FJournal.Receipt(Fields(mode))
        .Line(Columns(std::string("   ") + title + " BERICHT", ""))
        .Line(Columns(Format2("BED. ", kClerks[FClerk - 1]), ""))
        .Line(Columns("GENERAL", ""), kReportGeneral)
        .Line(Columns("DEPT ALL", ""), kReportDept);
    for (int i = 1; i <= 6; ++i) {
      FJournal.Line(Columns("DEPT " + std::to_string(i), Money(Uniform(100, 99999))), kNoCode);
    }
    FJournal.Line(Columns("GT1", Money(Uniform(100000, 999999))), kNoCode);
    NextNumber();
    return 1;
  }

  // A supervisor signs on or off: a receipt with exactly one print line, "+++" or "---" after
  // the supervisor's number and name.
  int SignOnOff() {
    FSupervisorOn = !FSupervisorOn;
    FJournal.Receipt(Fields(0)).Line(
        Columns(std::string("   0012-CHEF  ") + (FSupervisorOn ? "+++" : "---"), ""));
    NextNumber();
    return 1;
  }

  // A register reset: REG mode with an all-zero date and time.
  int Reset() {
    HeaderFields f = Fields(0);
    f.year = f.month = f.day = f.week = f.hour = f.minute = 0;
    FJournal.Receipt(f).Line("   RAM CLEAR");
    NextNumber();
    return 1;
  }

  // A sale cut off by a power failure: the register's restart (a new version receipt, mode 9)
  // follows its third line. Its header still counts one record more than it got, so that count
  // points into the version receipt's lines and the cut is found by the search for the next
  // mode-9 header. (A count pointing at a header or a line-data record could make that record
  // pass for the next receipt's header.)
  int Cancelled() {
    HeaderFields f = Fields(0);
    f.recData = 5;
    f.lineDataCount = 0;
    FJournal.Receipt(f)
        .Line("    KORAX DEMO SHOP")
        .Line(Columns(Format2("BED. ", kClerks[FClerk - 1]), ""));
    FJournal.Line(Columns("", Money(Uniform(49, 999)) + " A"), kDept);
    NextNumber();
    VersionReceipt();
    return 2;
  }

  GeneratorOptions FOpt;
  std::mt19937 FRandom;
  JournalBuilder FJournal;
  int FYear = 2021, FMonth = 1, FDay = 4;
  int FMinuteOfDay = 8 * 60;
  uint32_t FNumber = 1;
  uint32_t FClerk = 1;
  bool FSupervisorOn = false;
};

}  // namespace

std::vector<std::string> GenerateJournal(const GeneratorOptions& options,
                                         std::vector<size_t>* headers) {
  return Generator(options).Run(headers);
}

}  // namespace jornavo::bench
