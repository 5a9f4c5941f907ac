// UnitLineBuffer -- construction of a print line, model detection, printability, supervisor no.
#include "receipt/UnitLineBuffer.h"

#include <stdexcept>

#include "receipt/UnitLineText.h"
#include "receipt/UnitReceipt.h"
#include "util/QuarnTools.h"

namespace jornavo {

namespace {

struct TModelText {
  std::string_view text;
  TModelType model;
};

// Searched in this order: the first name found wins.
constexpr TModelText kModelTexts[] = {
    {"TR-610", mtTR610},   {"TR-4200", mtTR4200},         {"TR-4215", mtTR4215},
    {"KM-C190", mtKMC190}, {"ZB-F311/F321", mtZBF311321}, {"ZB-F241", mtZBF241},
    {"ZB-F411", mtZBF411}, {"KM-C520", mtKMC520_530},     {"KM-C530", mtKMC520_530},
    {"ZB-F281", mtZBF281},
};

}  // namespace

TLineBuffer::TLineBuffer(TReceipt* aParent, std::string_view aLineData)
    : FLineData(aLineData), FParent(aParent) {
  // Everything below relies on at least one byte: a one-byte record uses that byte as its data
  // code, a longer one its last two, so an ending of 0x12 0x34 gives 0x1234.
  if (FLineData.empty()) throw std::runtime_error("Leerer Datensatz in einem Bon");
  const size_t n = FLineData.size();
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(FLineData[i]); };
  FDataCode = n >= 2 ? (byte(n - 2) << 8) | byte(n - 1) : byte(0);
  LineNumber = (FParent != nullptr ? FParent->LineCount() : 0) + 1;
  // Taken before the line is appended, so the first line gets 1 and its list index will be ID - 1,
  // which TLineAnalysis uses to find its neighbours.
  ID = LineNumber;
  // Stays last, because it can start Analyse, which already needs LineNumber and ID.
  DetectModelFromText();
}

const std::string& TLineBuffer::HexLine() const {
  // After ForgetHexLine the next call simply builds the text again.
  if (FHexLine.empty()) FHexLine = StringToHex(FLineData);
  return FHexLine;
}

void TLineBuffer::DetectModelFromText() {
  if (FParent == nullptr || FParent->ModelType() != mtNotSet) return;
  const std::string upper = UpperCase(FLineData);
  for (const TModelText& entry : kModelTexts) {
    if (upper.find(entry.text) != std::string::npos) {
      // The model must be set before Analyse, which reads it from the receipt.
      FParent->SetModelType(entry.model);
      Analyse();
      return;
    }
  }
}

bool TLineBuffer::IsPrintable() const {
  if (SuppressItem) return false;
  if (FParent == nullptr) return Itemcode != 0 && Itemcode != 0xFFFF;
  const TReceipt& r = *FParent;
  if (r.IsSupervisorSignOnOff != 0 || r.IsReset()) return true;
  // ID is the construction number: LineNumber is rewritten by ReNumberLines, and the answer
  // must not change once the lines are numbered.
  if (Itemcode != 0 && Itemcode != 0xFFFF) return true;
  // ID > 2 keeps an uncoded title or clerk line from being printed by this rule.
  if (r.Header.Mode == 0 && Itemcode == 0xFFFF && ID > 2) return true;
  return r.Header.Mode != 9 && !IsBlank(ItemName);
}

int32_t TLineBuffer::GetSupervisorNo() const {
  if (FParent == nullptr || FParent->IsSupervisorSignOnOff == 0) return 0;
  const size_t dash = CodeName.find('-');
  // Without a dash there is no number; "7-ON" gives 7.
  if (dash == std::string::npos) return 0;
  return StrToIntOrZero(CodeName.substr(0, dash));
}

}  // namespace jornavo
