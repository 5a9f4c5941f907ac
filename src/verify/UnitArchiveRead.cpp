// UnitArchiveRead -- opens an export's archive (".dtu") with its password and streams its entry.
#include "verify/UnitArchiveRead.h"

#include <zip.h>
#include <zlib.h>

#include <memory>
#include <mutex>

#include "app/UnitTranslate.h"
#include "platform/Platform.h"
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

constexpr size_t kPiece = 256 << 10;

// Inflates (or passes on, for a stored entry) what libzip decrypted, never beyond `declared`
// bytes, with the CRC of what came out.
class TEntryInflater {
 public:
  TEntryInflater(bool deflated, uint64_t declared) : FDeflated(deflated), FDeclared(declared) {
    if (FDeflated) FReady = inflateInit2(&FStream, -MAX_WBITS) == Z_OK;
  }
  ~TEntryInflater() {
    if (FDeflated && FReady) inflateEnd(&FStream);
  }
  TEntryInflater(const TEntryInflater&) = delete;
  TEntryInflater& operator=(const TEntryInflater&) = delete;

  // Takes the next piece of the entry's stored bytes.
  TArchiveProblem Take(std::string_view bytes, const std::function<bool(std::string_view)>& sink,
                       bool& stopped) {
    if (!FDeflated) return Give(bytes, sink, stopped);
    if (!FReady) return TArchiveProblem::Damaged;
    FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    FStream.avail_in = static_cast<uInt>(bytes.size());
    while (FStream.avail_in > 0 && !stopped) {
      if (FEnded) return TArchiveProblem::Damaged;  // bytes after the end of the stream
      FStream.next_out = reinterpret_cast<Bytef*>(FOut.data());
      FStream.avail_out = static_cast<uInt>(FOut.size());
      const int rc = inflate(&FStream, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) return TArchiveProblem::Damaged;
      FEnded = rc == Z_STREAM_END;
      const size_t made = FOut.size() - FStream.avail_out;
      const TArchiveProblem problem = Give(std::string_view(FOut.data(), made), sink, stopped);
      if (problem != TArchiveProblem::None) return problem;
    }
    return TArchiveProblem::None;
  }

  // After the last piece: the stream ended where the header said.
  TArchiveProblem Finish() const {
    if (FDeflated && !FEnded) return TArchiveProblem::Damaged;
    return FSize < FDeclared ? TArchiveProblem::Undersized : TArchiveProblem::None;
  }
  uLong Crc() const { return FCrc; }

 private:
  TArchiveProblem Give(std::string_view bytes, const std::function<bool(std::string_view)>& sink,
                       bool& stopped) {
    if (bytes.size() > FDeclared - FSize) return TArchiveProblem::Oversized;
    FSize += bytes.size();
    FCrc =
        crc32(FCrc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    if (!bytes.empty() && !sink(bytes)) stopped = true;
    return TArchiveProblem::None;
  }

  bool FDeflated;
  uint64_t FDeclared;
  uint64_t FSize = 0;
  uLong FCrc = crc32(0, nullptr, 0);
  bool FReady = false;
  bool FEnded = false;
  z_stream FStream{};
  std::string FOut = std::string(1 << 20, '\0');
};

}  // namespace

TArchiveReadResult ReadArchiveEntry(const std::string& exportDir, const std::string& archiveName,
                                    const std::string& entryName, const std::string& password,
                                    const std::function<bool(std::string_view)>& sink) {
  platform::HandedKind kind;
  const auto file = platform::HandedFile::Open(exportDir, archiveName, kind);
  if (!file) {
    if (kind == platform::HandedKind::Link || kind == platform::HandedKind::Special ||
        kind == platform::HandedKind::Folder) {
      return {TArchiveProblem::NotAFile, {}};
    }
    return {TArchiveProblem::CannotOpen, "cannot open the file"};
  }
  // Opening reads the directory, whose DOS times libzip turns into time_t through the C
  // library's time zone state; archives checked at once open one after the other.
  static std::mutex openLock;
  std::unique_lock<std::mutex> opening(openLock);
  int code = 0;
  const int fd = file->DuplicateHandle();
  std::unique_ptr<zip_t, TZipClose> za(fd < 0 ? nullptr : zip_fdopen(fd, ZIP_CHECKCONS, &code));
  if (!za) {
    zip_error_t error;
    zip_error_init_with_code(&error, fd < 0 ? ZIP_ER_OPEN : code);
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
  constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
  if (zip_stat_index(za.get(), 0, 0, &st) != 0 || (st.valid & kNeeded) != kNeeded) {
    return {TArchiveProblem::CannotOpen, ErrorText(zip_get_error(za.get()))};
  }
  opening.unlock();
  if (entryName != st.name) return {TArchiveProblem::EntryName, st.name};
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0 || st.encryption_method != ZIP_EM_AES_256) {
    return {TArchiveProblem::NotEncrypted, {}};
  }
  if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
    return {TArchiveProblem::Damaged, Format("compression method %d", st.comp_method)};
  }
  // Decrypted (the authentication code checked at the end) but inflated here: that bounds the
  // entry by its declared size, and an AE-2 entry is not held against its empty CRC field.
  std::unique_ptr<zip_file_t, TZipFileClose> zf(
      zip_fopen_index_encrypted(za.get(), 0, ZIP_FL_COMPRESSED, password.c_str()));
  if (!zf) {
    zip_error_t* error = zip_get_error(za.get());
    if (zip_error_code_zip(error) == ZIP_ER_WRONGPASSWD)
      return {TArchiveProblem::WrongPassword, {}};
    return {TArchiveProblem::Damaged, ErrorText(error)};
  }
  TArchiveReadResult result;
  result.DeclaredSize = st.size;
  TEntryInflater inflater(st.comp_method == ZIP_CM_DEFLATE, st.size);
  std::string buffer(kPiece, '\0');
  while (!result.Stopped) {
    const zip_int64_t n = zip_fread(zf.get(), buffer.data(), buffer.size());
    if (n < 0) {
      // A wrong password that passed the two-byte check fails the authentication code here.
      result.Problem = TArchiveProblem::Damaged;
      result.Detail = ErrorText(zip_file_get_error(zf.get()));
      return result;
    }
    if (n == 0) break;
    result.Problem = inflater.Take(std::string_view(buffer.data(), static_cast<size_t>(n)), sink,
                                   result.Stopped);
    if (result.Problem == TArchiveProblem::Damaged) result.Detail = "inflate error";
    if (result.Problem != TArchiveProblem::None) return result;
  }
  if (result.Stopped) return result;
  result.Problem = inflater.Finish();
  if (result.Problem == TArchiveProblem::Damaged) result.Detail = "inflate error";
  // An AE-2 entry stores 0 for its CRC (libzip still calls the field valid); its authentication
  // code, checked above, covers every byte. Any other CRC must match.
  if (result.Problem == TArchiveProblem::None && (st.valid & ZIP_STAT_CRC) != 0 && st.crc != 0 &&
      inflater.Crc() != st.crc) {
    result = {TArchiveProblem::Damaged, "CRC error", false, st.size};
  }
  return result;
}

std::string ArchiveProblemText(const TArchiveReadResult& result) {
  switch (result.Problem) {
    case TArchiveProblem::None:
      break;
    case TArchiveProblem::CannotOpen:
      return Format(Translate("Das Archiv lässt sich nicht öffnen (%s)"), result.Detail);
    case TArchiveProblem::NotAFile:
      return Translate("Das Archiv ist keine gewöhnliche Datei (ein Verweis oder Gerät)");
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
    case TArchiveProblem::Oversized:
      // clang-format off
      return Format(Translate("Das Archiv ist beschädigt: der Eintrag entpackt zu mehr als den angegebenen %s Bytes; die Tabelle wurde dort abgebrochen"),
                    std::to_string(result.DeclaredSize));
      // clang-format on
    case TArchiveProblem::Undersized:
      return Format(
          Translate("Das Archiv ist beschädigt: der Eintrag endet vor den angegebenen %s Bytes"),
          std::to_string(result.DeclaredSize));
  }
  return {};
}

}  // namespace jornavo
