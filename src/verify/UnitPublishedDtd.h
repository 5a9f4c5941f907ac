// UnitPublishedDtd -- the published GDPdU DTD as the program carries it, built in at compile time.
#pragma once

#include <string_view>

namespace jornavo {

// The DTD's bytes (data/gdpdu-01-09-2004.dtd): what validation uses, and what the copy in an
// export must equal byte for byte.
std::string_view PublishedDtdBytes();

}  // namespace jornavo
