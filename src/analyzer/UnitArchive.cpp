// UnitArchive -- packs one CSV journal into its password-protected ZIP archive (".dtu").
#include "analyzer/UnitArchive.h"

#include <zip.h>

#include <stdexcept>

#include "platform/Platform.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

std::string BareFileName(const std::string& path) {
  const size_t pos = path.find_last_of(std::string(1, platform::PathDelim) + ":");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

[[noreturn]] void Fail(const std::string& zipFileName, const std::string& why) {
  throw std::runtime_error(Format("Can't write archive \"%s\": %s", zipFileName, why));
}

}  // namespace

void WriteEncryptedArchive(const std::string& zipFileName, const std::string& srcFile,
                           const std::string& password) {
  const std::string tempName = zipFileName + ".part";
  platform::DeleteFile(tempName);

  int openError = 0;
  zip_t* zip = zip_open(tempName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
  if (zip == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail(zipFileName, why);
  }
  // Any failure below discards the archive in memory; zip_discard writes nothing.
  auto discard = [&](const std::string& why) {
    const std::string text = why.empty() ? std::string(zip_strerror(zip)) : why;
    zip_discard(zip);
    platform::DeleteFile(tempName);
    Fail(zipFileName, text);
  };

  if (!platform::FileExists(srcFile)) discard("missing source file");
  zip_source_t* source = zip_source_file(zip, srcFile.c_str(), 0, -1);
  if (source == nullptr) discard("");
  const zip_int64_t index =
      zip_file_add(zip, BareFileName(srcFile).c_str(), source, ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    discard("");
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(zip, entry, ZIP_CM_DEFLATE, 6) != 0) discard("");
  if (zip_file_set_encryption(zip, entry, ZIP_EM_AES_256, password.c_str()) != 0) discard("");

  if (zip_close(zip) != 0) discard("");
  if (!platform::RenameFile(tempName, zipFileName)) {
    platform::DeleteFile(tempName);
    Fail(zipFileName, "can't rename the finished archive");
  }
}

}  // namespace jornavo
