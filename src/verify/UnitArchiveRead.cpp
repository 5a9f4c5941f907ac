// UnitArchiveRead -- opens an export's archive (".dtu") with its password and streams its entry.
#include "verify/UnitArchiveRead.h"

#include <zip.h>

#include <memory>
#include <mutex>

#include "app/UnitTranslate.h"
#include "util/UnitFormat.h"

namespace jornavo {

namespace {

struct TZipClose {
  void operator()(zip_t* za) const { zip_discard(za); }
};
struct TZipFileClose {
  void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};

std::string ErrorText(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text != nullptr ? text : "unknown error";
}

}  // namespace

TArchiveReadResult ReadArchiveEntry(const std::string& zipPath, const std::string& entryName,
                                    const std::string& password,
                                    const std::function<void(std::string_view)>& sink) {
  // Opening reads the directory, whose DOS times libzip turns into time_t through the C
  // library's time zone state; archives checked at once open one after the other.
  static std::mutex openLock;
  std::unique_lock<std::mutex> opening(openLock);
  int code = 0;
  std::unique_ptr<zip_t, TZipClose> za(
      zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!za) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    TArchiveReadResult result{TArchiveProblem::CannotOpen, ErrorText(&error)};
    zip_error_fini(&error);
    return result;
  }
  const zip_int64_t entries = zip_get_num_entries(za.get(), 0);
  if (entries != 1) {
    return {TArchiveProblem::EntryCount, std::to_string(entries)};
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za.get(), 0, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
    return {TArchiveProblem::CannotOpen, ErrorText(zip_get_error(za.get()))};
  }
  opening.unlock();
  if (entryName != st.name) return {TArchiveProblem::EntryName, st.name};
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || st.encryption_method != ZIP_EM_AES_256) {
    return {TArchiveProblem::NotEncrypted, {}};
  }
  std::unique_ptr<zip_file_t, TZipFileClose> zf(
      zip_fopen_index_encrypted(za.get(), 0, 0, password.c_str()));
  if (!zf) {
    zip_error_t* error = zip_get_error(za.get());
    if (zip_error_code_zip(error) == ZIP_ER_WRONGPASSWD)
      return {TArchiveProblem::WrongPassword, {}};
    return {TArchiveProblem::Damaged, ErrorText(error)};
  }
  std::string buffer(1 << 20, '\0');
  while (true) {
    const zip_int64_t n = zip_fread(zf.get(), buffer.data(), buffer.size());
    if (n < 0) {
      // A wrong password that passed the two-byte check fails the authentication code here.
      return {TArchiveProblem::Damaged, ErrorText(zip_file_get_error(zf.get()))};
    }
    if (n == 0) break;
    sink(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  return {};
}

std::string ArchiveProblemText(const TArchiveReadResult& result) {
  switch (result.Problem) {
    case TArchiveProblem::None:
      break;
    case TArchiveProblem::CannotOpen:
      return Format(Translate("Das Archiv lässt sich nicht öffnen (%s)"), result.Detail);
    case TArchiveProblem::EntryCount:
      return Format(Translate("Das Archiv enthält %s Einträge statt einem"), result.Detail);
    case TArchiveProblem::EntryName:
      return Format(Translate("Der Eintrag im Archiv heißt \"%s\" statt wie die Tabelle"),
                    result.Detail);
    case TArchiveProblem::NotEncrypted:
      return Translate("Das Archiv ist nicht mit AES-256 verschlüsselt");
    case TArchiveProblem::WrongPassword:
      return Translate("Das Kennwort öffnet das Archiv nicht");
    case TArchiveProblem::Damaged:
      return Format(Translate("Das Archiv ist beschädigt (%s)"), result.Detail);
  }
  return {};
}

}  // namespace jornavo
