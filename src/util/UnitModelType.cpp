// UnitModelType -- the printed names of the register models.
#include "util/UnitModelType.h"

namespace jornavo {

std::string ModelTypeName(TModelType model) {
  switch (model) {
    case mtNotSet:
      return std::string();
    case mtKMC190:
      return "KM-C190";
    case mtTR610:
      return "TR-610";
    case mtTR4200:
      return "TR-4200";
    case mtZBF241:
      return "ZB-F241";
    case mtZBF311321:
      return "ZB-F311/F321";
    case mtZBF411:
      return "ZB-F411";
    case mtTR4215:
      return "TR-4215";
    case mtKMC520_530:
      // One value for two registers; the file itself names which of the two wrote it.
      return "KM-C520/C530";
    case mtZBF281:
      return "ZB-F281";
  }
  return std::string();
}

}  // namespace jornavo
