// UnitModelType -- the register models and the three families that decide how records are read.
#pragma once

#include <string>

namespace jornavo {

// Stored by ordinal: keep the order.
enum TModelType {
  mtNotSet,
  mtKMC190,
  mtTR610,
  mtTR4200,
  mtZBF241,
  mtZBF311321,
  mtZBF411,
  mtTR4215,
  mtKMC520_530,
  mtZBF281,
};

// The name the model prints itself as ("KM-C190", "TR-610", ...); empty for mtNotSet.
std::string ModelTypeName(TModelType model);

inline bool IsKMCFamily(TModelType m) {
  return m == mtKMC190 || m == mtKMC520_530;
}
inline bool IsTRFamily(TModelType m) {
  return m == mtTR610 || m == mtTR4200 || m == mtTR4215;
}
inline bool IsZBFFamily(TModelType m) {
  return m == mtZBF241 || m == mtZBF311321 || m == mtZBF411 || m == mtZBF281;
}

}  // namespace jornavo
