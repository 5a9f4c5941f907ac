// UnitIniFile -- the settings file through SimpleIni, and the retrying integer access.
#include "app/UnitIniFile.h"

// Byte strings throughout: no UTF conversion layer is wanted (or linked).
#define SI_NO_CONVERSION
// This unit is the only user, so it also holds the template bodies.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <functional>
#include <stdexcept>

#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

namespace jornavo {

struct TIniFile::TImpl {
  // Byte strings, not UTF-8: the file is Windows-1252.
  TImpl() {
    ini.SetUnicode(false);
    // "key=value", the form the platform's own INI writer uses.
    ini.SetSpaces(false);
  }
  // CSimpleIniA is the case-insensitive one (CSimpleIniCaseA matches names exactly).
  CSimpleIniA ini;
};

TIniFile::TIniFile() : FImpl(std::make_unique<TImpl>()) {}
TIniFile::~TIniFile() = default;

bool TIniFile::Load(const std::string& fileName) {
  FFileName = fileName;
  FImpl->ini.Reset();
  if (!platform::FileExists(fileName) && !platform::DirectoryExists(fileName)) return true;
  const auto data = platform::ReadWholeFile(fileName);
  if (!data) return false;
  return FImpl->ini.LoadData(*data) >= 0;
}

bool TIniFile::Save() const {
  std::string text;
  if (FImpl->ini.Save(text) < 0) return false;
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  return platform::WriteWholeFile(FFileName, crlf);
}

std::optional<std::string> TIniFile::Value(const std::string& section,
                                           const std::string& key) const {
  const char* value = FImpl->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  if (!value) return std::nullopt;
  return std::string(value);
}

void TIniFile::SetValue(const std::string& section, const std::string& key,
                        const std::string& value) {
  FImpl->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
}

namespace {

// Tries `step` up to `tries` times with a random wait between tries, then raises `error`.
void Retry(int tries, const std::function<bool()>& step, const std::string& error) {
  for (int attempt = 1;; ++attempt) {
    bool ok = false;
    try {
      ok = step();
    } catch (const std::exception&) {
      ok = false;
    }
    if (ok) return;
    if (attempt >= tries) break;
    WaitWithMessages(RandomRetryWait(), true);
  }
  throw std::runtime_error(error);
}

}  // namespace

std::unique_ptr<TIniFile> OpenIniFile(const std::string& fileName) {
  auto ini = std::make_unique<TIniFile>();
  Retry(
      10, [&] { return ini->Load(fileName); }, Format("Can't open ini-file \"%s\"", fileName));
  return ini;
}

int ReadIniInteger(const std::string& fileName, const std::string& section, const std::string& key,
                   int defaultValue) {
  const auto ini = OpenIniFile(fileName);
  int result = defaultValue;
  Retry(
      5,
      [&] {
        int32_t value = 0;
        const auto text = ini->Value(section, key);
        result = text && TryStrToInt(*text, value) ? value : defaultValue;
        return true;
      },
      Format("Can't read from ini-file \"%s\"", fileName));
  return result;
}

void WriteIniInteger(const std::string& fileName, const std::string& section,
                     const std::string& key, int value) {
  const auto ini = OpenIniFile(fileName);
  Retry(
      5,
      [&] {
        ini->SetValue(section, key, std::to_string(value));
        return ini->Save();
      },
      Format("Can't write to ini-file \"%s\"", fileName));
}

std::string ReadIniString(const std::string& fileName, const std::string& section,
                          const std::string& key, const std::string& defaultValue) {
  TIniFile ini;
  if (!ini.Load(fileName)) return defaultValue;
  return ini.Value(section, key).value_or(defaultValue);
}

void WriteIniString(const std::string& fileName, const std::string& section, const std::string& key,
                    const std::string& value) {
  TIniFile ini;
  // Saving over a file that could not be read would lose its other settings.
  if (!ini.Load(fileName)) return;
  ini.SetValue(section, key, value);
  ini.Save();
}

}  // namespace jornavo
