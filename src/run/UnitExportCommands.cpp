// UnitExportCommands -- jornavo-cli verify and extract: the auditor's side of an export.
#include <exception>
#include <ostream>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "run/UnitAnalyzerMaster.h"
#include "run/UnitBatchRun.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"
#include "verify/UnitChecksumList.h"
#include "verify/UnitExportExtract.h"
#include "verify/UnitExportVerifier.h"

namespace jornavo {

namespace {

// The settings as the conversion reads them, and the password from --password-file when given
// (its first line, without the line end). False with a message when that file cannot be read.
bool PrepareSettings(const TCliOptions& options, TBatchConsole& console) {
  InitGlobals();
  // Verify and extract only read the settings: a data folder that cannot be written is no
  // reason to refuse (and a missing home folder is not made).
  SetupDataFolder(options.DataDir.empty() ? std::string()
                                          : platform::ExpandFileName(options.DataDir));
  UILanguage = options.Language != 0 ? options.Language
                                     : ReadIniInteger(SettingsFileName(), "UI", "Language", 1);
  LoadArchivePassword();
  if (options.PasswordFile.empty()) return true;
  std::string error;
  if (!ReadPasswordFile(options.PasswordFile, ArchivePassword, error)) {
    console.Err << "jornavo-cli: " << error << "\n";
    return false;
  }
  return true;
}

// The notes, the findings and the verdict of a verification, one line each.
void PrintReport(const TVerifyReport& report, std::ostream& out) {
  for (const TVerifyFinding& note : report.Findings.Notes()) {
    out << Cp1252ToUtf8(Translate("Hinweis")) << ": " << Cp1252ToUtf8(note.Subject) << ": "
        << Cp1252ToUtf8(note.Text) << "\n";
  }
  for (const TVerifyFinding& finding : report.Findings.Listed()) {
    out << Cp1252ToUtf8(Translate("Befund")) << ": " << Cp1252ToUtf8(finding.Subject) << ": "
        << Cp1252ToUtf8(finding.Text) << "\n";
  }
  out << Cp1252ToUtf8(report.Cancelled ? CancelledVerdictText() : VerdictText(report.Findings))
      << "\n";
}

}  // namespace

bool ReadPasswordFile(const std::string& path, std::string& password, std::string& error) {
  // A file, or a pipe such as /dev/stdin; a password is short, so a larger input is no password
  // file (and /dev/zero cannot keep the program reading).
  constexpr size_t kMaxPasswordFile = 64 * 1024;
  const auto text = platform::ReadSmallInput(path, kMaxPasswordFile);
  if (!text) {
    error = "cannot read the password file '" + path +
            "' (a regular file, a pipe or a terminal of at most 64 KiB)";
    return false;
  }
  std::string_view line(*text);
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // a byte-order mark
  line = line.substr(0, line.find_first_of("\r\n"));
  if (line.empty()) {
    error = "the password file '" + path + "' is empty";
    return false;
  }
  // The file is UTF-8, as any editor of this system writes it; the archives take the password's
  // Windows-1252 bytes. A letter without such a byte would open no archive at all.
  std::string cp1252 = Utf8ToCp1252(line);
  if (Cp1252ToUtf8(cp1252) != line) {
    error = "the password file '" + path +
            "' is not UTF-8 text of letters Windows-1252 has (the archives take those bytes)";
    return false;
  }
  password = std::move(cp1252);
  return true;
}

int RunVerifyCommand(const TCliOptions& options, TBatchConsole& console) {
  try {
    if (!PrepareSettings(options, console)) return 2;
    const std::string dir = platform::ExpandFileName(options.ExportDir);
    TVerifyOptions verifyOptions;
    verifyOptions.CancelFlag = console.CancelFlag;
    verifyOptions.ReceiptWorkers = ReceiptWorkersFor(platform::CoreCount());
    TVerifyReport report = VerifyExport(dir, ArchivePassword, verifyOptions);
    if (!options.Fingerprint.empty()) {
      // The fingerprint came from the sender, apart from the data: an export that does not
      // have it is not the one that was sent, however sound it is in itself.
      const auto fingerprint = ExportFingerprint(dir);
      if (!fingerprint) {
        report.Findings.Add(ChecksumFileName, Translate("Ohne SHA256SUMS kein Fingerabdruck"));
      } else if (*fingerprint != options.Fingerprint) {
        // clang-format off
        report.Findings.Add(ChecksumFileName, Format(Translate("Der Fingerabdruck des Exports ist %s, nicht der übergebene %s"), *fingerprint, options.Fingerprint));
        // clang-format on
      }
    }
    PrintReport(report, console.Out);
    return report.Findings.Clean() && !report.Cancelled ? 0 : 1;
  } catch (const std::exception& e) {
    console.Err << "jornavo-cli: " << e.what() << "\n";
    return 1;
  }
}

int RunExtractCommand(const TCliOptions& options, TBatchConsole& console) {
  try {
    if (!PrepareSettings(options, console)) return 2;
    const TExtractResult result = ExtractExport(
        platform::ExpandFileName(options.ExportDir), platform::ExpandFileName(options.ExtractTo),
        ArchivePassword, options.Force, ReceiptWorkersFor(platform::CoreCount()));
    // The verification that came first, when it found something: why the export is refused.
    if (!result.Verification.Findings.Clean()) PrintReport(result.Verification, console.Out);
    for (const std::string& message : result.Messages)
      console.Err << Cp1252ToUtf8(message) << "\n";
    // A refused or failed start wrote nothing: its messages say why, without a count of none.
    if (result.Ok || result.TablesWritten > 0) {
      console.Out << Cp1252ToUtf8(Format(Translate("%d Tabelle(n) nach \"%s\" entpackt"),
                                         result.TablesWritten,
                                         platform::ExpandFileName(options.ExtractTo)))
                  << "\n";
    }
    return result.Ok ? 0 : 1;
  } catch (const std::exception& e) {
    console.Err << "jornavo-cli: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace jornavo
