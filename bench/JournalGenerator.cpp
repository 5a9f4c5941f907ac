// JournalGenerator -- sales days of a shop: REG receipts with clerk, DEPT and PLU lines, totals,
// payments and line data; now and then reports, sign-ons, resets, copies, cancelled receipts,
// skipped numbers and closed days.
#include "JournalGenerator.h"

#include <cstdio>
#include <random>

#include "support/JournalBuilder.h"
#include "util/UnitDateTime.h"

namespace jornavo::bench {
namespace {

using test::HeaderFields;
using test::JournalBuilder;
using test::LineDataEntry;

const char* const kArticles[] = {"BROETCHEN", "KAFFEE", "MILCH 1L", "BUTTER",   "K\x84SE",
                                 "APFELSAFT", "BREZEL", "KUCHEN",   "M\x81SLI", "WASSER 0,5"};

std::string Money(int cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d,%02d", cents / 100, cents % 100);
  return buf;
}

// A line with `left` at the start and `right` ending at column 30 (tax mark after it when set).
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

  std::vector<std::string> Run() {
    VersionReceipt();
    int written = 1;
    while (written < FOpt.receipts) {
      NextDayIfDue();
      written += OneReceipt();
    }
    return FJournal.Records();
  }

 private:
  int Chance(int percentOutOf1000) { return Uniform(0, 999) < percentOutOf1000; }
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
    f.ccno = FNumber;
    f.clerk = static_cast<uint32_t>(Uniform(1, 4));
    return f;
  }

  void VersionReceipt() {
    FJournal.Receipt(Fields(9))
        .Line(FOpt.model == mtKMC190 ? "KM-C190 V1.02" : "TR-4200 V2.10")
        .Line("FISKAL DE");
    NextNumber();
  }

  // The register's receipt counter runs from 1 to 9999 and starts again.
  void NextNumber(uint32_t step = 1) { FNumber = (FNumber - 1 + step) % 9999 + 1; }

  void NextDayIfDue() {
    FMinuteOfDay += Uniform(1, 4);
    if (FMinuteOfDay < 19 * 60) return;
    FMinuteOfDay = 8 * 60;
    const int step = Chance(20) ? Uniform(2, 4) : 1;  // now and then a closed day
    TDateTime next = EncodeDate(FYear, FMonth, FDay) + step;
    if (DayOfWeek(next) == 1) next += 1;  // the shop is closed on Sundays
    DecodeDate(next, FYear, FMonth, FDay);
  }

  // One receipt of some kind; gives the number of receipts written (a copy writes two).
  int OneReceipt() {
    if (Chance(3)) NextNumber(static_cast<uint32_t>(Uniform(1, 3)));  // numbers the card lost
    const int kind = Uniform(0, 999);
    if (kind < 8) return Report();
    if (kind < 14) return SignOn();
    if (kind < 16) return Reset();
    if (kind < 20) return Cancelled();
    const bool copy = kind < 30;
    Sale(copy);
    return copy ? 2 : 1;
  }

  void Sale(bool withCopy) {
    const HeaderFields f = Fields(0);
    std::vector<std::pair<std::string, uint16_t>> lines;
    std::vector<LineDataEntry> data;
    lines.push_back({"    KORAX DEMO SHOP", 0xFFFF});
    lines.push_back({Columns("  01 CLERK " + std::to_string(f.clerk), ""), 0xFFFF});
    int total = 0;
    const int items = Uniform(3, 12);
    for (int i = 0; i < items; ++i) {
      const int cents = Uniform(49, 2999);
      const int qty = Chance(200) ? Uniform(2, 5) : 1;
      const char tax = Chance(700) ? 'A' : 'B';
      std::string amount = Money(cents * qty) + " " + tax;
      if (Chance(300)) {
        const uint16_t dept = static_cast<uint16_t>(Uniform(1, 20));
        std::string left = qty > 1 ? std::to_string(qty) + " x " + Money(cents) : "";
        lines.push_back({Columns(left, amount), 0x0100});
        data.push_back({static_cast<uint16_t>(lines.size() - 1), false, dept, dept});
      } else {
        const uint16_t plu = static_cast<uint16_t>(0x0200 + Uniform(0, 0x64));
        lines.push_back({Columns(qty > 1 ? std::to_string(qty) + " x " + Money(cents) : "",
                                 amount),
                         plu});
        data.push_back({static_cast<uint16_t>(lines.size() - 1), true,
                        static_cast<uint64_t>(4000000000000 + Uniform(0, 999999)),
                        Uniform(1, 20)});
        lines.push_back({kArticles[Uniform(0, 9)], 0xFFFF});  // the article name
      }
      total += cents * qty;
    }
    lines.push_back({Columns("TOTAL", Money(total)), 0x1201});
    lines.push_back({Columns("BAR", Money(total + Uniform(0, 500))), 0x1301});
    lines.push_back({"  VIELEN DANK", 0xFFFF});
    for (int copies = withCopy ? 2 : 1; copies > 0; --copies) {
      FJournal.Receipt(f);
      for (const auto& [text, code] : lines) FJournal.Line(text, code);
      FJournal.LineData(data);
    }
    NextNumber();
  }

  int Report() {
    FJournal.Receipt(Fields(3)).Line("   X1 REPORT").Line("   01 CLERK 1");
    for (int i = 1; i <= 6; ++i) {
      FJournal.Line(Columns("DEPT " + std::to_string(i), Money(Uniform(100, 99999))), 0xFFFF);
    }
    FJournal.Line(Columns("GT1", Money(Uniform(100000, 999999))), 0xFFFF);
    NextNumber();
    return 1;
  }

  int SignOn() {
    FJournal.Receipt(Fields(1)).Line("   MGR ON 0001").Line("   01 CLERK 1");
    NextNumber();
    return 1;
  }

  int Reset() {
    HeaderFields f = Fields(0);
    f.year = 0;
    f.month = 0;
    f.day = 0;
    f.hour = 0;
    f.minute = 0;
    FJournal.Receipt(f).Line("   RAM CLEAR");
    NextNumber();
    return 1;
  }

  // A sale whose header announces more records than it has: the next mode-9 header cuts it.
  int Cancelled() {
    HeaderFields f = Fields(0);
    f.recData = 40;
    f.lineDataCount = 0;
    FJournal.Receipt(f).Line("    KORAX DEMO SHOP").Line("  01 CLERK 1");
    FJournal.Line(Columns("", Money(Uniform(49, 999)) + " A"), 0x0100);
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
};

}  // namespace

std::vector<std::string> GenerateJournal(const GeneratorOptions& options) {
  return Generator(options).Run();
}

}  // namespace jornavo::bench
