// LineAnalysisFixture -- a receipt fed print records one by one, as the walk feeds it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "receipt/UnitReceipt.h"
#include "support/JournalBuilder.h"
#include "support/TestOwner.h"

namespace jornavo::test {

// `left` from position 1 and `right` ending at position 30, as the register prints a line with
// a right-hand column.
inline std::string Row(std::string_view left, std::string_view right) {
  std::string text(left);
  if (text.size() + right.size() < 30) text.append(30 - text.size() - right.size(), ' ');
  text += right;
  return text;
}

struct PrintLine {
  std::string text;
  uint16_t code = 0xFFFF;
};

// A receipt of `model` whose header counts exactly the given lines, unless `fields` says
// otherwise. Lines are analysed as they are added; line n of the receipt is Line(n), 1-based.
// Without `modelKnown` the analyser has not detected the model yet (the header is made for it).
class ReceiptFixture {
 public:
  ReceiptFixture(TModelType model, HeaderFields fields, const std::vector<PrintLine>& lines = {},
                 bool modelKnown = true)
      : Owner(modelKnown ? model : mtNotSet) {
    if (!fields.recData) fields.recData = static_cast<uint16_t>(lines.size() + 1);
    R = std::make_unique<TReceipt>(&Owner, 1, HeaderRecord(model, fields));
    for (const PrintLine& l : lines)
      Add(l.text, l.code);
  }

  // The record after this one, as the analyser's cursor shows it, can be set first.
  ReceiptFixture& Add(std::string_view text, uint16_t code = 0xFFFF, bool lineData = false) {
    R->AddPrintImageLine(PrintRecord(text, code), lineData);
    return *this;
  }

  TLineBuffer& Line(int n) { return *R->LineAt(n - 1); }

  TestOwner Owner;
  std::unique_ptr<TReceipt> R;
};

// Receipt text before the items: a title line and the clerk line.
inline std::vector<PrintLine> Opening(std::string clerk = "     MUELLER") {
  return {{"   KORAX"}, {std::move(clerk)}};
}

inline std::vector<PrintLine> WithOpening(std::vector<PrintLine> lines) {
  std::vector<PrintLine> all = Opening();
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

}  // namespace jornavo::test
