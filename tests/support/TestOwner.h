// TestOwner -- a stand-in for the journal-file analyser, so receipts can be built on their own.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "receipt/UnitReceiptOwner.h"

namespace jornavo::test {

class TestOwner : public TReceiptOwner {
 public:
  explicit TestOwner(TModelType model = mtNotSet, std::string name = std::string())
      : Model(model), Name(std::move(name)) {}

  TModelType OwnerModelType() const override { return Model; }
  const std::string& OwnerModelName() const override { return Name; }
  void SetOwnerModelType(TModelType model) override { Model = model; }
  void SetOwnerModelName(const std::string& name) override { Name = name; }
  std::string_view OwnerNextSrcLine() const override { return NextSrcLine; }

  TModelType Model;
  std::string Name;
  std::string NextSrcLine;  // what line analysis sees as the next record of the file
};

}  // namespace jornavo::test
