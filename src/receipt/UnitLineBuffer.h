// UnitLineBuffer -- one print line of a receipt and the fields that line analysis fills.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jornavo {

class TReceipt;

struct TLineData {
  std::string PLUEAN;
  int32_t DeptNo = 0;
  int32_t CommissionNo = 0;
};

// A line refers to its receipt without owning it. Lines live in their receipt's list; they are
// movable (the receipt builds a line, then appends it), not copyable.
class TLineBuffer {
 public:
  // A line of `aParent` for the record `aLineData`. Raises std::runtime_error for an empty record.
  // May set the receipt's model from the printed text (DetectModelFromText), which analyses this
  // line at once.
  TLineBuffer(TReceipt* aParent, std::string_view aLineData);
  TLineBuffer(TLineBuffer&&) noexcept = default;
  TLineBuffer& operator=(TLineBuffer&&) noexcept = default;
  TLineBuffer(const TLineBuffer&) = delete;
  TLineBuffer& operator=(const TLineBuffer&) = delete;
  ~TLineBuffer() = default;

  // Line analysis (the line-analysis units).
  void Analyse();

  // Sets the parent's model from the first model name found in the upper-cased record text,
  // only while the parent's model is not known yet.
  void DetectModelFromText();

  // Whether the export writes this line.
  bool IsPrintable() const;
  // The supervisor number of a sign-on/off line: CodeName before its first "-", else 0.
  int32_t GetSupervisorNo() const;

  const std::string& LineData() const { return FLineData; }
  std::string_view PrintLineData() const { return std::string_view(FLineData).substr(0, 30); }
  int32_t datacode() const { return FDataCode; }
  // StringToHex of the record, made on first use (most lines never need it).
  const std::string& HexLine() const;
  // The hex form is only wanted while the line is analysed; a long receipt holds all its lines.
  void ForgetHexLine() { std::string().swap(FHexLine); }
  TReceipt* Parent() const { return FParent; }

  bool Analyzed() const { return FAnalyzed; }
  void SetAnalyzed(bool value) { FAnalyzed = value; }
  bool PGMEANDetected() const { return FPGMEANDetected; }
  void SetPGMEANDetected(bool value) { FPGMEANDetected = value; }

  int32_t ID = 0;          // position number at construction
  int32_t LineNumber = 0;  // position number; after ReNumberLines the printable line number
  int32_t Itemcode = 0;    // 0 until analysed; 0xFFFF = no code
  std::string ItemName;
  int64_t Code = 0;  // article (PLU/EAN), department or programming code
  std::string CodeName;
  double Quantity = 0;
  double Amount = 0;
  double PriceOrRate = 0;
  std::string TaxChar;  // one letter A-F, or empty
  int32_t DeptNo = 0;
  bool Void = false;
  bool Refund = false;
  bool Return = false;
  bool BottleReturn = false;
  int32_t JobNo = 0;
  std::string JobName;
  int32_t RefersToCode = 0;
  int32_t LastPGMCode = 0;
  int32_t LastSRVCode = 0;
  bool SuppressItem = false;      // not written to the export
  bool IsLineDataRecord = false;  // a record of the receipt's line-data block (not analysed)
  TLineData LineDataRec;

 private:
  friend struct TLineAnalysis;  // the line-analysis units' helpers

  std::string FLineData;
  mutable std::string FHexLine;  // empty until HexLine() is first called
  TReceipt* FParent = nullptr;
  bool FAnalyzed = false;
  bool FPGMEANDetected = false;
  int32_t FDataCode = 0;
};

}  // namespace jornavo
