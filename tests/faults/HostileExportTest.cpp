// HostileExportTest -- exports made to steer or fool the verifier: a DTD that loads files or the
// network, entity bombs, FIFOs and links in place of files, zip bombs, archives that lie about
// their size, hidden and unreadable entries. Each is a copy of one good export, changed by a row
// of one table; verify must report it, never hang, never follow it out of the export, and stay
// under 64 MB. Further rows go into the table.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FaultFixture.h"
#include "JournalGenerator.h"
#include "analyzer/UnitArchive.h"
#include "app/UnitGlobals.h"
#include "platform/Platform.h"
#include "support/ArchiveContents.h"
#include "support/JournalBuilder.h"
#include "support/TempFolder.h"
#include "verify/UnitArchiveRead.h"
#include "verify/UnitChecksumList.h"

namespace jornavo::test {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] constexpr long kMemoryLimitKb = 64 * 1024;

// A loopback port that listens but never answers: a verifier that fetches from it is seen, and
// one that waits on it would hang.
class SilentServer {
 public:
  SilentServer() {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (FFd < 0 || ::bind(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(FFd, 4) != 0 || ::getsockname(FFd, reinterpret_cast<sockaddr*>(&addr), &size)) {
      return;
    }
    FPort = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    if (FFd >= 0) ::close(FFd);
  }
  int Port() const { return FPort; }
  // Whether anyone connected since it started.
  bool Contacted() const {
    const int client = ::accept(FFd, nullptr, nullptr);
    if (client < 0) return false;
    ::close(client);
    return true;
  }

 private:
  int FFd = -1;
  int FPort = 0;
};

// The good export and a fresh copy of it per row, with the tools a row changes it with.
class HostileExport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Tmp = new TempFolder;
    const auto records = bench::GenerateJournal({.model = mtTR4200, .receipts = 300, .seed = 21});
    WriteJournal(Tmp->Path("card/KORAX/EJ/ECR001/EJFILE.SDA"), records);
    const ChildRun run = RunCli({"convert", "--data-dir", Tmp->Path("data"), "--output",
                                 Tmp->Path("good"), Tmp->Path("card")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& entry : fs::directory_iterator(Tmp->Path("good"))) {
      if (entry.path().extension() == ".dtu") Archive = entry.path().filename().string();
    }
    ASSERT_FALSE(Archive.empty());
    // The same card in extraction mode, and another register's journal.
    const ChildRun plain = RunCli({"convert", "--data-dir", Tmp->Path("data"), "--extract-mode",
                                   "--output", Tmp->Path("goodplain"), Tmp->Path("card")});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    PlainCsv = Archive.substr(0, Archive.size() - 4) + ".csv";
    ASSERT_TRUE(fs::exists(Tmp->Path("goodplain/" + PlainCsv)));
    WriteJournal(Tmp->Path("other.SDA"),
                 bench::GenerateJournal({.model = mtTR4200, .receipts = 40, .seed = 22}));
  }
  static void TearDownTestSuite() {
    delete Tmp;
    Tmp = nullptr;
  }

  void SetUp() override {
    fs::remove_all(Copy());
    fs::remove_all(Tmp->Path("outside"));
    fs::copy(Tmp->Path("good"), Copy(), fs::copy_options::recursive);
    fs::create_directories(Tmp->Path("outside"));
  }

  // The copy made from the extraction-mode export instead.
  static void UsePlainExport() {
    fs::remove_all(Copy());
    fs::copy(Tmp->Path("goodplain"), Copy(), fs::copy_options::recursive);
  }
  // Raises the first number after `after` in the file by one.
  static void RaiseNumberAfter(const std::string& rel, const std::string& after) {
    std::string text = Read(Copy(rel));
    const size_t at = text.find(after);
    ASSERT_NE(at, std::string::npos) << after;
    size_t end = at + after.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
      ++end;
    const std::string number = text.substr(at + after.size(), end - at - after.size());
    ASSERT_FALSE(number.empty()) << after;
    Write(Copy(rel),
          text.replace(at + after.size(), number.size(), std::to_string(std::stoll(number) + 1)));
  }
  // The first row of the plain CSV with an amount (its 20th field) other than 0, that amount
  // changed in one digit: another valid amount.
  static void ChangeAPlainAmount() {
    std::string text = Read(Copy(PlainCsv));
    size_t line = text.find("\r\n") + 2;  // past the header
    for (; line < text.size(); line = text.find("\r\n", line) + 2) {
      size_t field = line;
      for (int i = 0; i < 19 && field != std::string::npos; ++i)
        field = text.find(';', field) + 1;
      const size_t end = text.find(';', field);
      const size_t digit = text.find_first_of("123456789", field);
      if (digit < end) {
        text[digit] = text[digit] == '9' ? '8' : static_cast<char>(text[digit] + 1);
        Write(Copy(PlainCsv), text);
        return;
      }
    }
    FAIL() << "no amount in " << PlainCsv;
  }
  static std::string Copy(const std::string& rel = {}) {
    return rel.empty() ? Tmp->Path("copy") : Tmp->Path("copy/" + rel);
  }
  static std::string Outside(const std::string& name) { return Tmp->Path("outside/" + name); }
  static std::string Read(const std::string& path) { return ReadBytes(path).value_or(""); }
  static void Write(const std::string& path, const std::string& bytes) {
    fs::remove(path);
    platform::WriteWholeFile(path, bytes);
  }
  static void Replace(const std::string& rel, const std::string& from, const std::string& to) {
    std::string text = Read(Copy(rel));
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    Write(Copy(rel), text.replace(at, from.size(), to));
  }
  static void Fifo(const std::string& rel) {
    fs::remove(Copy(rel));
    ASSERT_EQ(::mkfifo(Copy(rel).c_str(), 0644), 0);
  }
  // Moves the file out of the export and leaves a link to it in its place.
  static void LinkOut(const std::string& rel) {
    fs::copy_file(Copy(rel), Outside(rel));
    fs::remove(Copy(rel));
    fs::create_symlink(Outside(rel), Copy(rel));
  }
  // A tampering sender writes SHA256SUMS anew over what the folder now holds.
  static void Resum() {
    std::map<std::string, std::string> digests;
    fs::remove(Copy(ChecksumFileName));
    ASSERT_TRUE(WriteExportChecksums(Copy(), digests));
  }
  // Packs the table's archive anew, with `pieces` times `piece` as its entry.
  static void Repack(const std::string& piece, size_t pieces) {
    const std::string name = Archive.substr(0, Archive.size() - 4);
    TArchiveStream archive(Copy(Archive), name + ".csv", DefaultArchivePassword);
    for (size_t i = 0; i < pieces; ++i)
      archive.Write(piece);
    archive.Finish();
  }
  // The table's rows as its archive holds them, and the archive packed anew with `rows`.
  static std::string Rows() {
    const std::string name = Archive.substr(0, Archive.size() - 4);
    const auto rows = ArchiveEntryBytes(Copy(Archive), name + ".csv", DefaultArchivePassword);
    EXPECT_TRUE(rows.has_value()) << Archive;
    return rows.value_or("");
  }
  static void RepackRows(const std::string& rows) {
    const std::string name = Archive.substr(0, Archive.size() - 4);
    TArchiveStream archive(Copy(Archive), name + ".csv", DefaultArchivePassword);
    archive.Write(rows);
    archive.Finish();
  }
  // Sets a field of every local and central header of the archive: `local`/`central` are the
  // field's offsets in each.
  static void PatchHeaders(size_t local, size_t central, uint32_t value) {
    std::string bytes = Read(Copy(Archive));
    const auto put = [&](size_t at) {
      for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
         at = bytes.find("PK\x03\x04", at + 4)) {
      put(at + local);
    }
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4)) {
      put(at + central);
    }
    Write(Copy(Archive), bytes);
  }
  // The entry in WinZip's and 7-Zip's AE-2 form: its AES extra field says AE-2 and its CRC
  // fields are 0 (the authentication code stands in for the CRC).
  static void MakeAe2() {
    std::string bytes = Read(Copy(Archive));
    int found = 0;
    for (size_t at = bytes.find("\x01\x99\x07"); at != std::string::npos;
         at = bytes.find("\x01\x99\x07", at + 1)) {
      ASSERT_EQ(bytes.substr(at + 6, 2), "AE");
      bytes[at + 4] = 2;
      ++found;
    }
    ASSERT_EQ(found, 2);
    Write(Copy(Archive), bytes);
    PatchHeaders(14, 16, 0);
  }

  static TempFolder* Tmp;
  static std::string Archive;
  static std::string PlainCsv;  // the extraction-mode export's CSV journal
};

TempFolder* HostileExport::Tmp = nullptr;
std::string HostileExport::Archive;
std::string HostileExport::PlainCsv;

struct HostileCase {
  const char* name;
  std::function<void()> make;
  int exitCode;                       // 1: findings, 0: a sound export in an unusual form
  std::vector<std::string> expected;  // in the output, in this order
  bool asOtherUser = false;           // root reads any folder; an unreadable one needs a user
  bool extractionMode = false;        // a copy of the extraction-mode export instead
};

TEST_F(HostileExport, VerifyReportsEveryOneInBoundedMemoryAndFollowsNothing) {
  SilentServer server;
  ASSERT_GT(server.Port(), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/x";
  const std::string dtd = "gdpdu-01-09-2004.dtd";
  const std::string doctype = "<!DOCTYPE DataSet SYSTEM \"gdpdu-01-09-2004.dtd\">";
  std::string bigEntity(100000, 'e');
  std::string references;
  for (int i = 0; i < 10000; ++i)
    references += "&big;";
  const HostileCase cases[] = {
      {"the DTD fetches over the network and reads a local file",
       [&] {
         Write(Outside("secret"), "outside the export");
         Write(Copy(dtd), Read(Copy(dtd)) + "<!ENTITY % net SYSTEM \"" + url + "\"> %net;\n" +
                              "<!ENTITY % file SYSTEM \"file://" + Outside("secret") +
                              "\"> %file;\n");
         Resum();
       },
       1,
       {"gdpdu-01-09-2004.dtd weicht von der ver\xC3\xB6"
        "ffentlichten DTD ab"}},
      {"every element of the DTD ANY",
       [&] {
         std::string text = Read(Copy(dtd));
         for (size_t at = text.find("<!ELEMENT "); at != std::string::npos;
              at = text.find("<!ELEMENT ", at + 1)) {
           const size_t name = text.find(' ', at + 10);
           text.replace(name, text.find('>', name) - name, " ANY");
         }
         Write(Copy(dtd), text);
         Resum();
       },
       1,
       {"ver\xC3\xB6"
        "ffentlichten DTD ab"}},
      {"the DOCTYPE names another file",
       [&] {
         fs::copy_file(Copy(dtd), Copy("other.dtd"));
         Replace("index.xml", doctype, "<!DOCTYPE DataSet SYSTEM \"other.dtd\">");
         Resum();
       },
       1,
       {"index.xml nennt die DTD \"other.dtd\" statt gdpdu-01-09-2004.dtd"}},
      {"a FIFO in place of the DTD",
       [&] { Fifo(dtd); },
       1,
       {"gdpdu-01-09-2004.dtd ist keine gew\xC3\xB6hnliche Datei"}},
      {"a FIFO in place of SHA256SUMS",
       [&] { Fifo("SHA256SUMS"); },
       1,
       {"SHA256SUMS l\xC3\xA4sst sich nicht lesen"}},
      {"one 100 KB entity referenced 10,000 times in a table name",
       [&] {
         Replace("index.xml", doctype,
                 "<!DOCTYPE DataSet SYSTEM \"gdpdu-01-09-2004.dtd\" [<!ENTITY big \"" + bigEntity +
                     "\">]>");
         Replace("index.xml", "<Name>EJ0</Name>", "<Name>EJ0" + references + "</Name>");
         Resum();
       },
       1,
       {"index.xml bringt eigene Deklarationen"}},
      {"nested entities (a billion laughs)",
       [&] {
         std::string decls = "<!ENTITY l0 \"lol\">";
         for (int i = 1; i < 10; ++i) {
           decls += "<!ENTITY l" + std::to_string(i) + " \"";
           for (int k = 0; k < 10; ++k)
             decls += "&l" + std::to_string(i - 1) + ";";
           decls += "\">";
         }
         Replace("index.xml", doctype,
                 "<!DOCTYPE DataSet SYSTEM \"gdpdu-01-09-2004.dtd\" [" + decls + "]>");
         Replace("index.xml", "<Name>EJ0</Name>", "<Name>EJ0&l9;</Name>");
         Resum();
       },
       1,
       {"Meldung der XML-Bibliothek: Detected an entity reference loop"}},
      {"an archive inflating to 100 MB without a line end",
       [&] {
         Repack(std::string(1 << 20, 'x'), 100);
         Resum();
       },
       1,
       {"Zeile 1 ist l\xC3\xA4nger als 1048576 Bytes"}},
      {"an archive inflating past the size its header declares",
       [&] {
         Repack(std::string(1 << 20, 'x'), 20);
         PatchHeaders(22, 24, 1000);
         Resum();
       },
       1,
       {"entpackt zu mehr als den angegebenen 1000 Bytes"}},
      {"a damaged archive whose rows give more than 20 findings",
       [&] {
         Repack("1;2;3\r\n", 200);
         std::string bytes = Read(Copy(Archive));
         const size_t central = bytes.find("PK\x01\x02");
         bytes[central - 3] = static_cast<char>(bytes[central - 3] ^ 1);  // the MAC's last bytes
         Write(Copy(Archive), bytes);
         Resum();
       },
       1,
       {": Das Archiv ist besch\xC3\xA4"
        "digt",
        "Zeile 1 hat 3 Felder"}},
      {"an AE-2 archive (CRC field 0) is valid",
       [&] {
         MakeAe2();
         Resum();
       },
       0,
       {"Pr\xC3\xBC"
        "fung bestanden"}},
      {"the RawData copy as a link to an identical file outside",
       [&] {
         fs::copy_file(Copy("RawData/EJFILE.SDA"), Outside("EJFILE.SDA"));
         fs::remove(Copy("RawData/EJFILE.SDA"));
         fs::create_symlink(Outside("EJFILE.SDA"), Copy("RawData/EJFILE.SDA"));
       },
       1,
       {"RawData/EJFILE.SDA: Ein Verweis (Link)"}},
      {"index.xml as a link to a copy outside",
       [&] { LinkOut("index.xml"); },
       1,
       {"index.xml ist keine gew\xC3\xB6hnliche Datei", "index.xml: Ein Verweis (Link)"}},
      {"the archive as a link to a copy outside",
       [&] { LinkOut(Archive); },
       1,
       {"Das Archiv ist keine gew\xC3\xB6hnliche Datei", ": Ein Verweis (Link)"}},
      {"a link to a file outside, listed in SHA256SUMS",
       [&] {
         Write(Outside("secret"), "outside the export");
         fs::create_symlink(Outside("secret"), Copy("notes.txt"));
         Resum();
       },
       1,
       {"notes.txt: Ein Verweis (Link)"}},
      {"hidden entries and an empty folder",
       [&] {
         Write(Copy(".hidden"), "x");
         fs::create_directories(Copy(".store/deep"));
         Write(Copy(".store/deep/file"), "x");
         fs::create_directories(Copy("empty"));
       },
       1,
       {".hidden: Geh\xC3\xB6rt nicht zum Export", ".store/deep/file: Geh\xC3\xB6rt nicht",
        "empty: Ein leerer Ordner"}},
      {"an unreadable folder does not hide an unlisted file",
       [&] {
         fs::create_directories(Copy("RawData/closed"));
         Write(Copy("RawData/closed/EJFILE.SDA"), "x");
         Write(Copy("stray.txt"), "x");
         fs::permissions(Copy("RawData/closed"), fs::perms::none);
       },
       1,
       {"stray.txt: Nicht in SHA256SUMS erfasst",
        "RawData/closed: Der Ordner l\xC3\xA4sst sich nicht lesen"},
       true},
      {"./index.xml in SHA256SUMS, as sha256sum -c reads it",
       [&] { Replace("SHA256SUMS", "  index.xml\n", "  ./index.xml\n"); },
       0,
       {"Pr\xC3\xBC"
        "fung bestanden"}},
      // Tampering behind a list made anew: the table converted again from its RawData copy
      // tells it.
      {"a row deleted, the list made anew",
       [&] {
         std::string rows = Rows();
         const size_t second = rows.find("\r\n") + 2;
         rows.erase(second, rows.find("\r\n", second) + 2 - second);
         RepackRows(rows);
         Resum();
       },
       1,
       {": Zeile 2 (Bon ",
        " stimmt nicht mit den Quelldaten RawData/EJFILE.SDA \xC3\xBC"
        "berein"}},
      {"the later half of the receipts cut off, the list made anew",
       [&] {
         const std::string rows = Rows();
         RepackRows(rows.substr(0, rows.find("\r\n", rows.size() / 2) + 2));
         Resum();
       },
       1,
       {": Die Tabelle endet vor Zeile "}},
      {"the CSV emptied, the list made anew",
       [&] {
         RepackRows("");
         Resum();
       },
       1,
       {": Die Tabelle endet vor Zeile 1 (Bon "}},
      {"the RawData copy cut to its first half, the list made anew",
       [&] {
         const std::string raw = Read(Copy("RawData/EJFILE.SDA"));
         Write(Copy("RawData/EJFILE.SDA"), raw.substr(0, raw.size() / 2 / 34 * 34));
         Resum();
       },
       1,
       {": Die Tabelle geht nach dem letzten Bon ("}},
      {"the RawData copy removed, the list made anew",
       [&] {
         fs::remove(Copy("RawData/EJFILE.SDA"));
         Resum();
       },
       1,
       {": Die Quelldaten RawData/EJFILE.SDA der Tabelle fehlen oder sind keine Datei"}},
      {"a removed Format in Validity",
       [&] {
         std::string text = Read(Copy("index.xml"));
         const size_t validity = text.find("<Validity>");
         const size_t format = text.find("<Format>", validity);
         ASSERT_NE(format, std::string::npos);
         text.erase(format, text.find("</Format>", format) + 9 - format);
         Write(Copy("index.xml"), text);
         Resum();
       },
       1,
       {"G\xC3\xBCltigkeitszeitraum in index.xml"}},
      // What the check report and gobdlog.txt state of the journal is what converting its copy
      // again counts.
      {"the receipt count in the check report raised, the list made anew",
       [&] {
         RaiseNumberAfter("pruefprotokoll.html", "<tr><th>Bons</th><td>");
         Resum();
       },
       1,
       {": Das Pr\xC3\xBC"
        "fprotokoll gibt an \"301 gesamt, ",
        "nachgerechnet aus den Quelldaten RawData/EJFILE.SDA \"300 gesamt, "}},
      {"the records read in gobdlog.txt raised, the list made anew",
       [&] {
         RaiseNumberAfter("gobdlog.txt", "Datens\xE4tze: ");
         Resum();
       },
       1,
       {": gobdlog.txt gibt an \"Datens\xC3\xA4tze: ", "nachgerechnet aus den Quelldaten"}},
      {"an earlier run's RawData copy of another register, listed in SHA256SUMS",
       [&] {
         fs::create_directories(Copy("RawData/ECR002"));
         fs::copy_file(Tmp->Path("other.SDA"), Copy("RawData/ECR002/EJFILE.SDA"));
         Resum();
       },
       1,
       {"RawData/ECR002/EJFILE.SDA: RawData-Kopie, die zu keiner Tabelle dieses Exports "
        "geh\xC3\xB6rt"}},
      // Extraction mode: each CSV journal converted again from the copy the export marker
      // names.
      {"extraction mode: a row deleted, the list made anew",
       [&] {
         std::string text = Read(Copy(PlainCsv));
         const size_t third = text.find("\r\n", text.find("\r\n") + 2) + 2;
         text.erase(third, text.find("\r\n", third) + 2 - third);
         Write(Copy(PlainCsv), text);
         Resum();
       },
       1,
       {": Zeile 3 (Bon ",
        " stimmt nicht mit den Quelldaten RawData/EJFILE.SDA \xC3\xBC"
        "berein"},
       false,
       true},
      {"extraction mode: an amount changed to another valid amount, the list made anew",
       [&] {
         ChangeAPlainAmount();
         Resum();
       },
       1,
       {": Zeile ",
        " stimmt nicht mit den Quelldaten RawData/EJFILE.SDA \xC3\xBC"
        "berein"},
       false,
       true},
      {"extraction mode: the RawData copy replaced by another register's, the list made anew",
       [&] {
         fs::copy_file(Tmp->Path("other.SDA"), Copy("RawData/EJFILE.SDA"),
                       fs::copy_options::overwrite_existing);
         Resum();
       },
       1,
       {": Zeile 2 (Bon ", " stimmt nicht mit den Quelldaten RawData/EJFILE.SDA"},
       false,
       true},
      {"extraction mode: the marker names no source, the list made anew",
       [&] {
         Replace("jornavo-export.txt", "source " + PlainCsv, "quelle " + PlainCsv);
         Resum();
       },
       1,
       {PlainCsv + ": jornavo-export.txt nennt keine Kopie der Quelldaten (RawData)"},
       false,
       true},
      {"extraction mode: the good export passes",
       [] {},
       0,
       {"Pr\xC3\xBC"
        "fung bestanden"},
       false,
       true},
  };
  std::optional<std::string> sharedCli;
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.extractionMode) UsePlainExport();
    c.make();
    if (HasFatalFailure()) return;
    ChildLimits limits;
    limits.timeoutSeconds = 60;
    if (c.asOtherUser && ::geteuid() == 0) {
      if (!sharedCli) sharedCli = ShareWithEveryUser(Tmp->Path());
      fs::permissions(Copy("RawData/closed"), fs::perms::none);
      limits.uid = 65534;
      limits.program = sharedCli;
    }
    fs::create_directories(Tmp->Path("verifydata"));
    fs::permissions(Tmp->Path("verifydata"), fs::perms::all);
    const ChildRun run = RunCli({"verify", "--data-dir", Tmp->Path("verifydata"), Copy()}, limits);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_EQ(run.signal, 0) << run.output;
    size_t at = 0;
    for (const std::string& text : c.expected) {
      const size_t found = run.output.find(text, at);
      EXPECT_NE(found, std::string::npos) << "\"" << text << "\" not found in order in:\n"
                                          << run.output;
      if (found != std::string::npos) at = found + text.size();
    }
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory and quarantine make the figure meaningless here; the bound
    // is held in the normal build.
#else
    EXPECT_LT(run.peakRssKb, kMemoryLimitKb) << run.output;
#endif
    EXPECT_FALSE(server.Contacted());
    if (fs::exists(Copy("RawData/closed"))) {
      fs::permissions(Copy("RawData/closed"), fs::perms::owner_all);
    }
  }
}

// extract verifies first and never writes into the export, whatever path leads there.
TEST_F(HostileExport, ExtractRefusesAnUnsoundExportAndNeverWritesIntoIt) {
  const std::string data = Tmp->Path("extractdata");
  const auto extract = [&](const std::string& from, const std::string& to, bool force) {
    std::vector<std::string> args{"extract", "--data-dir", data, from, "--to", to};
    if (force) args.push_back("--force");
    ChildLimits limits;
    limits.timeoutSeconds = 60;
    return RunCli(args, limits);
  };
  const std::string csv = Archive.substr(0, Archive.size() - 4) + ".csv";
  fs::create_symlink(Copy(), Tmp->Path("link"));
  const TreeState before = Snapshot(Copy(), {});
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "without --force");
    // Into the export through a link to it, and from the export through a link into itself.
    for (const auto& [from, to] : {std::pair{Copy(), Tmp->Path("link/plain")},
                                   std::pair{Tmp->Path("link"), Copy("plain")}}) {
      const ChildRun run = extract(from, to, force);
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_NE(run.output.find("Der Zielordner ist der Exportordner"), std::string::npos)
          << run.output;
    }
    EXPECT_EQ(TreeDifference(before, Snapshot(Copy(), {})), "");
  }
  fs::remove(Tmp->Path("link"));

  // A tampered export: refused with its findings; with --force extracted without SHA256SUMS,
  // and never through a link planted in the target.
  Replace("readme.txt", "\r\n", "\n");
  const ChildRun refused = extract(Copy(), Tmp->Path("to1"), false);
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find("readme.txt: Die Pr\xC3\xBC"
                                "fsumme stimmt nicht"),
            std::string::npos)
      << refused.output;
  EXPECT_FALSE(fs::exists(Tmp->Path("to1/" + csv)));
  fs::create_directories(Tmp->Path("to2"));
  Write(Outside("victim"), "outside");
  fs::create_symlink(Outside("victim"), Tmp->Path("to2/" + csv));
  Write(Tmp->Path("to2/SHA256SUMS"), "an earlier extraction's list\n");
  const ChildRun forced = extract(Copy(), Tmp->Path("to2"), true);
  EXPECT_EQ(forced.exitCode, 1) << forced.output;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Tmp->Path("to2/" + csv)))) << forced.output;
  EXPECT_GT(fs::file_size(Tmp->Path("to2/" + csv)), 1000u);
  EXPECT_EQ(Read(Outside("victim")), "outside");
  EXPECT_FALSE(fs::exists(Tmp->Path("to2/SHA256SUMS"))) << forced.output;

  // A sound export whose archive is in the AE-2 form extracts, with a list that holds.
  SetUp();
  MakeAe2();
  Resum();
  const ChildRun ae2 = extract(Copy(), Tmp->Path("to3"), false);
  EXPECT_EQ(ae2.exitCode, 0) << ae2.output;
  EXPECT_EQ(Read(Tmp->Path("to3/" + csv)), Read(Tmp->Path("to2/" + csv)));
  EXPECT_TRUE(fs::exists(Tmp->Path("to3/SHA256SUMS")));
}

}  // namespace
}  // namespace jornavo::test
