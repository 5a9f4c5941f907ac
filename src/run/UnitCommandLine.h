// UnitCommandLine -- the arguments of jornavo-cli: commands, options and the original switches.
#pragma once

#include <string>
#include <vector>

namespace jornavo {

struct TCliOptions {
  enum TCommand { cmdConvert, cmdVerify, cmdExtract, cmdHelp, cmdVersion };
  TCommand Command = cmdConvert;
  std::string OutputDir;  // --output: the run's output folder itself
  std::string DestBase;   // --dest: the run writes into DestBase/YYYYMMDD_hhnnss
  std::string DataDir;    // --data-dir: instead of the per-user data folder
  int Language = 0;       // --language: 1 German, 2 English, 0 = from the settings
  int Jobs = 0;           // --jobs: journals converted at once, 0 = the setting or the cores
  // --receipt-workers: threads analysing one journal's receipts, 0 = the setting or none
  int ReceiptWorkers = 0;
  bool ExtractMode = false;
  bool DebugMode = false;
  bool UseHexItemCodes = false;
  bool ClearDestDir = false;
  std::vector<std::string> Sources;  // journal files or folders, as given
  // verify and extract
  std::string ExportDir;     // EXPORT_DIR
  std::string ExtractTo;     // --to: extract's target folder
  std::string PasswordFile;  // --password-file: the archive password, instead of the settings
  bool Force = false;        // --force: extract into a folder that is not empty
  std::string Fingerprint;   // verify --fingerprint: the SHA-256 of SHA256SUMS the export must have
};

// Parses the arguments after the program name. On a usage error returns false with a one-line
// message in `error`. Besides the long options, the original switches (/EXTRACT#MODE,
// /DEBUG_MODE, /USEHEXITEMCODES, /CLEARDESTDIR, /DONOTASKBEFORE) are taken in any letter case,
// also quoted; any other argument beginning with "/" is a path.
bool ParseCommandLine(const std::vector<std::string>& args, TCliOptions& options,
                      std::string& error);

// The text of --help.
std::string UsageText();

}  // namespace jornavo
