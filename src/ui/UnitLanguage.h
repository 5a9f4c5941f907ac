// UnitLanguage -- the toolkit's own texts (standard dialogs) in the language of the program.
#pragma once

namespace jornavo {

// 1 German, 2 English (other values: German), as UILanguage.
void ApplyToolkitLanguage(int language);

}  // namespace jornavo
