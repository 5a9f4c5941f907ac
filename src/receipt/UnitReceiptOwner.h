// UnitReceiptOwner -- what a receipt needs of the journal-file analyser that created it.
#pragma once

#include <string>
#include <string_view>

#include "util/UnitModelType.h"

namespace jornavo {

// The analyser implements this; the receipt library cannot depend on the analyser library.
// A receipt reads the model at construction and writes it back when a print line reveals it.
class TReceiptOwner {
 public:
  virtual ~TReceiptOwner() = default;

  virtual TModelType OwnerModelType() const = 0;
  virtual const std::string& OwnerModelName() const = 0;
  virtual void SetOwnerModelType(TModelType model) = 0;
  virtual void SetOwnerModelName(const std::string& name) = 0;
  // The journal record after the one being processed; empty at the end of the file.
  virtual std::string_view OwnerNextSrcLine() const = 0;
};

}  // namespace jornavo
