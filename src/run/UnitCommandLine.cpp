// UnitCommandLine -- the arguments of jornavo-cli: commands, options and the original switches.
#include "run/UnitCommandLine.h"

#include "util/QuarnTools.h"

namespace jornavo {

namespace {

// Turns the arguments of the command line into TCliOptions, or into a one-line error text.
// ParseCommandLine resets the options and looks at the first word: help and version end there,
// verify and extract go to ParseExportCommand, and convert is parsed in place. Both parsers walk
// the arguments with one index, which TakeOptionValue moves on when a value stands in the next
// argument. Checks that concern several options together run after the loop, when all arguments
// are known. Nothing here touches the file system, so paths are passed on untested.
constexpr int kMaxJobs = 256;

// The original switches as the wizard reads them: blanks, control characters and one pair of
// quotes around the word are ignored, and so is letter case.
std::string SwitchWord(const std::string& arg) {
  size_t first = 0;
  size_t last = arg.size();
  // The cast matters where char is signed: the byte of an umlaut would be negative there, count as
  // smaller than a blank and be trimmed away.
  while (first < last && static_cast<unsigned char>(arg[first]) <= ' ')
    ++first;
  while (last > first && static_cast<unsigned char>(arg[last - 1]) <= ' ')
    --last;
  std::string word = arg.substr(first, last - first);
  // Each end loses at most one quote, and blanks inside the quotes stay. An argument of blank,
  // quote, /debug_mode, quote becomes /DEBUG_MODE.
  if (!word.empty() && word.front() == '"') word.erase(0, 1);
  if (!word.empty() && word.back() == '"') word.pop_back();
  return UpperCase(word);
}

// Sets the flag of an original switch; false when `arg` is not one.
bool TakeSwitch(const std::string& arg, TCliOptions& options) {
  const std::string word = SwitchWord(arg);
  // An empty word is ruled out first, since front() on an empty string is undefined.
  if (word.empty() || word.front() != '/') return false;
  if (word == "/EXTRACT#MODE") {
    options.ExtractMode = true;
  } else if (word == "/DEBUG_MODE") {
    options.DebugMode = true;
  } else if (word == "/USEHEXITEMCODES") {
    options.UseHexItemCodes = true;
  } else if (word == "/CLEARDESTDIR") {
    options.ClearDestDir = true;
  } else if (word != "/DONOTASKBEFORE") {  // nothing asks on the command line: accepted, no effect
    // An unknown word with a slash is no error: it may be an absolute path such as /data/journals,
    // and the caller goes on to treat it as a source.
    return false;
  }
  return true;
}

bool IsHelp(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

// One option as given: `--name=value` carries its value, `--name value` takes the next argument.
struct TOptionArg {
  std::string Name;
  std::string Value;
  // Tells `--output=` (a value was given, but an empty one) from `--output` (the value is still to
  // come).
  bool HasValue = false;
};

TOptionArg SplitOption(const std::string& arg) {
  TOptionArg option{arg, "", false};
  const size_t eq = arg.find('=');
  // Splits at the first equals sign, so `--output=a=b` keeps "a=b" as its value. Arguments with a
  // single dash are left whole.
  if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
    option.Name = arg.substr(0, eq);
    option.Value = arg.substr(eq + 1);
    option.HasValue = true;
  }
  return option;
}

// Fills in the value of `option` from the next argument when it has none of its own.
bool TakeOptionValue(const std::vector<std::string>& args, size_t& i, TOptionArg& option,
                     std::string& error) {
  if (!option.HasValue) {
    // A following option is not taken as the value: `--output --extract-mode` is a mistake.
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      error = "option '" + option.Name + "' needs a value";
      return false;
    }
    // Moves the caller's loop index, so the value is not read again as an argument of its own.
    // That is also why `--output /debug_mode` names a folder and sets no switch.
    option.Value = args[++i];
  }
  // Covers both `--output=` and an empty next argument. Because of this, an empty string in the
  // options means that the option was not given.
  if (option.Value.empty()) {
    error = "option '" + option.Name + "' needs a value";
    return false;
  }
  return true;
}

// Accepts the two codes in any letter case and stores them as the numbers 1 and 2; on any other
// value the language in `options` stays as it was.
bool TakeLanguage(const std::string& value, TCliOptions& options, std::string& error) {
  if (SameText(value, "de")) {
    options.Language = 1;
  } else if (SameText(value, "en")) {
    options.Language = 2;
  } else {
    error = "option '--language' takes de or en, not '" + value + "'";
    return false;
  }
  return true;
}

// verify [--password-file FILE] [--fingerprint HEX] [--data-dir DIR] [--language de|en] EXPORT_DIR
// extract [--password-file FILE] [--data-dir DIR] [--language de|en] [--force] EXPORT_DIR --to DIR
bool ParseExportCommand(const std::vector<std::string>& args, TCliOptions& options,
                        std::string& error) {
  // The caller has made sure that args[0] is one of the two commands, so everything but "extract"
  // is verify.
  const bool extract = args[0] == "extract";
  options.Command = extract ? TCliOptions::cmdExtract : TCliOptions::cmdVerify;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as positional too, as does everything after "--",
    // which allows a folder whose name begins with a dash.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help ends the parsing with success at once; arguments after it are not examined, and the
    // missing folder is no error.
    if (IsHelp(arg)) {
      options.Command = TCliOptions::cmdHelp;
      return true;
    }
    TOptionArg option = SplitOption(arg);
    const std::string& name = option.Name;
    // Under verify this does not match, so --force runs on to the unknown-option error below.
    if (name == "--force" && extract) {
      if (option.HasValue) {
        error = "option '--force' takes no value";
        return false;
      }
      options.Force = true;
      continue;
    }
    // The password itself is never taken from the command line: it would show in the process
    // list and the shell's history.
    if (name == "--password") {
      error = "the password is never given on the command line: use --password-file FILE";
      return false;
    }
    // Stays null for a name the command does not know, including one that belongs to the other
    // command: --to under verify and --fingerprint under extract end as unknown options.
    std::string* target = nullptr;
    if (name == "--password-file") target = &options.PasswordFile;
    if (name == "--data-dir") target = &options.DataDir;
    if (name == "--to" && extract) target = &options.ExtractTo;
    if (name == "--fingerprint" && !extract) target = &options.Fingerprint;
    // The language is the one value that needs translating into a number, so it is caught in a
    // local string first. The comparison of addresses below recognises it.
    std::string language;
    if (name == "--language") target = &language;
    if (target == nullptr) {
      error = "unknown option '" + arg + "' (try --help)";
      return false;
    }
    if (!TakeOptionValue(args, i, option, error)) return false;
    *target = option.Value;
    // An option given twice simply overwrites its earlier value, so the last one counts.
    if (target == &language && !TakeLanguage(option.Value, options, error)) return false;
  }
  // Checked after the loop because the folder may stand before, between or after the options.
  if (positional.size() != 1) {
    error = args[0] + (positional.empty() ? " needs the export folder (EXPORT_DIR)"
                                          : " takes one export folder, not several");
    return false;
  }
  options.ExportDir = positional[0];
  if (!options.Fingerprint.empty()) {
    // A reference, so the digits are lowered in the options themselves and later comparisons see
    // one spelling. The conversion must precede the check, which knows lower-case letters alone.
    std::string& hex = options.Fingerprint;
    for (char& c : hex)
      if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (hex.size() != 64 || hex.find_first_not_of("0123456789abcdef") != std::string::npos) {
      error = "--fingerprint takes the 64 hexadecimal digits of the export's fingerprint";
      return false;
    }
  }
  if (extract && options.ExtractTo.empty()) {
    error = "extract needs --to DIR";
    return false;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, TCliOptions& options,
                      std::string& error) {
  // Clears what an earlier call may have left, so the result depends on the arguments alone.
  options = TCliOptions();
  error.clear();
  if (args.empty()) {
    error = "missing command (try --help)";
    return false;
  }
  if (IsHelp(args[0])) {
    options.Command = TCliOptions::cmdHelp;
    return true;
  }
  if (args[0] == "--version") {
    options.Command = TCliOptions::cmdVersion;
    return true;
  }
  if (args[0] == "verify" || args[0] == "extract") return ParseExportCommand(args, options, error);
  if (args[0] != "convert") {
    error = "unknown command '" + args[0] + "' (try --help)";
    return false;
  }

  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" not even the slash switches are recognised: "/debug_mode" is then a source like
    // any other word.
    if (optionsEnded) {
      options.Sources.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Must come before the next test, which takes every word without a leading dash as a source
    // and would swallow the slash switches.
    if (TakeSwitch(arg, options)) continue;
    if (arg.size() < 2 || arg[0] != '-') {
      options.Sources.push_back(arg);
      continue;
    }
    if (IsHelp(arg)) {
      options.Command = TCliOptions::cmdHelp;
      return true;
    }

    TOptionArg option = SplitOption(arg);
    const std::string& name = option.Name;
    // Points to where the value belongs. Null means a flag or an unknown name, and the address of
    // option.Value itself marks a value that has to be checked before it is stored.
    std::string* target = nullptr;
    if (name == "--output") {
      target = &options.OutputDir;
    } else if (name == "--dest") {
      target = &options.DestBase;
    } else if (name == "--data-dir") {
      target = &options.DataDir;
    } else if (name == "--password-file") {
      target = &options.PasswordFile;
    } else if (name == "--password") {
      // Never on the command line: it would show in the process list and the shell's history.
      error =
          "the password is never given on the command line: use --password-file FILE or the "
          "setting (CONVERT/ArchivePassword)";
      return false;
    } else if (name == "--language" || name == "--jobs" || name == "--receipt-workers") {
      target = &option.Value;
    }
    if (target == nullptr) {
      bool* flag = nullptr;
      if (name == "--extract-mode") flag = &options.ExtractMode;
      if (name == "--debug-mode") flag = &options.DebugMode;
      if (name == "--hex-item-codes") flag = &options.UseHexItemCodes;
      if (name == "--clear-dest-dir") flag = &options.ClearDestDir;
      // Two errors share this branch: the name is unknown, or a flag was written with a value, as
      // in `--debug-mode=1`.
      if (flag == nullptr || option.HasValue) {
        error = flag == nullptr ? "unknown option '" + arg + "' (try --help)"
                                : "option '" + name + "' takes no value";
        return false;
      }
      *flag = true;
      continue;
    }

    if (!TakeOptionValue(args, i, option, error)) return false;
    const std::string& value = option.Value;
    // A different address means a plain text option, which is stored as given; the others go on to
    // the number or language check.
    if (target != &option.Value) {
      *target = value;
    } else if (name == "--jobs" || name == "--receipt-workers") {
      const int count = StrToIntOrZero(value);
      // Converting the number back and comparing it with the text refuses odd spellings that still
      // yield a number: "08" becomes 8, and "8" differs from "08".
      if (count < 1 || count > kMaxJobs || std::to_string(count) != value) {
        error = "option '" + name + "' takes a number from 1 to " + std::to_string(kMaxJobs) +
                ", not '" + value + "'";
        return false;
      }
      (name == "--jobs" ? options.Jobs : options.ReceiptWorkers) = count;
    } else if (!TakeLanguage(value, options, error)) {
      return false;
    }
  }

  // Together with the next check this demands exactly one of the two, so the run has one clear
  // output folder.
  if (!options.OutputDir.empty() && !options.DestBase.empty()) {
    error = "give either --output or --dest, not both";
    return false;
  }
  if (options.OutputDir.empty() && options.DestBase.empty()) {
    error = "convert needs --output DIR or --dest DIR";
    return false;
  }
  // A slash switch is not counted as a source, so `convert --output out /debug_mode` ends here.
  if (options.Sources.empty()) {
    error = "convert needs at least one SOURCE (a journal file or a folder)";
    return false;
  }
  return true;
}

// Fixed text that is not derived from the parsers above: an option added or renamed there has to
// be entered here by hand, in the usage lines as well as in the list.
std::string UsageText() {
  return "Usage:\n"
         "  jornavo-cli convert [options] SOURCE...\n"
         "  jornavo-cli verify [--password-file FILE] [--fingerprint HEX] [--data-dir DIR] "
         "EXPORT_DIR\n"
         "  jornavo-cli extract [--password-file FILE] [--data-dir DIR] [--force] EXPORT_DIR "
         "--to DIR\n"
         "  jornavo-cli --help | --version\n"
         "\n"
         "convert turns cash-register journals (EJFILE.SDA) into a GoBD data export and verifies\n"
         "what it wrote. verify re-reads an export (index.xml against its DTD, every archive and\n"
         "value, SHA256SUMS) and prints one line per finding. extract decrypts every archive of "
         "an\n"
         "export into plain CSVs beside index.xml and the DTD, for an audit tool.\n"
         "\n"
         "  SOURCE            a journal file, or a folder searched for EJFILE.SDA (any letter\n"
         "                    case) below it, skipping folders named ONLINE and hidden entries\n"
         "  --output DIR      the run's output folder itself (created when needed)\n"
         "  --dest DIR        base folder: the run writes into DIR/YYYYMMDD_hhnnss\n"
         "  --extract-mode    plain CSV files, no archives and no index.xml (/EXTRACT#MODE)\n"
         "  --debug-mode      debug dumps beside each journal's output (/DEBUG_MODE)\n"
         "  --hex-item-codes  item codes as four hexadecimal digits (/USEHEXITEMCODES)\n"
         "  --clear-dest-dir  delete the files in the output folder first (/CLEARDESTDIR)\n"
         "  --data-dir DIR    data folder (jornavo.ini, logs/) instead of the per-user one\n"
         "  --language de|en  language of the log (default: the setting UI/Language)\n"
         "  --jobs N          journals converted at once (default: the setting CONVERT/Jobs,\n"
         "                    else one per core); --jobs 1 converts one after the other\n"
         "  --receipt-workers N  threads analysing the receipts of each journal (default: the\n"
         "                    setting CONVERT/ReceiptWorkers, else the cores shared out among the\n"
         "                    journals converted at once, none below three each); 1 keeps the\n"
         "                    walk on one thread; the export is the same either way\n"
         "\n"
         "  --password-file FILE  the archive password (first line of FILE, UTF-8) instead of\n"
         "                    the setting CONVERT/ArchivePassword (convert, verify, extract);\n"
         "                    never give it on the command line\n"
         "  --to DIR          extract: the folder for the plain CSVs (must be empty)\n"
         "  --force           extract: write into a folder that is not empty\n"
         "  --fingerprint HEX verify: the export's fingerprint (SHA-256 of SHA256SUMS) as\n"
         "                    the sender gave it; any other export fails\n"
         "\n"
         "Exit status: 0 when every file was converted, no error was logged and the export passed\n"
         "its verification (verify, extract: nothing was found), 1 when a file failed, was "
         "missing\n"
         "or none was found, part of a source folder could not be searched, or the export has\n"
         "findings, 2 for a usage error.\n";
}

}  // namespace jornavo
