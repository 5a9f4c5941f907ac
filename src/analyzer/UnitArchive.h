// UnitArchive -- packs one CSV journal into its password-protected ZIP archive (".dtu").
#pragma once

#include <string>

namespace jornavo {

// Writes `zipFileName` with one entry: `srcFile` under its bare file name, deflated at level 6
// and encrypted with AES-256 under `password` (Windows-1252 bytes). The archive is built under a
// temporary name beside the target and takes the target's name only once it is complete, so an
// earlier archive is replaced whole or not at all. Raises std::runtime_error (English text,
// never holding the password) when the archive cannot be written; nothing is left behind then.
void WriteEncryptedArchive(const std::string& zipFileName, const std::string& srcFile,
                           const std::string& password);

}  // namespace jornavo
