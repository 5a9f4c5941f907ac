// UnitExportIndex -- reads an export's index.xml with libxml2: well-formed, valid under its DTD,
// and the tables with their declared columns.
#include "verify/UnitExportIndex.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#include "app/UnitExportFiles.h"
#include "app/UnitTranslate.h"
#include "platform/Platform.h"
#include "util/UnitFormat.h"
#include "util/UnitUTF8.h"
#include "verify/UnitPublishedDtd.h"

namespace jornavo {

namespace {

struct TDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocFree>;

bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* Child(const xmlNode* parent, const char* name) {
  for (const xmlNode* n = parent->children; n != nullptr; n = n->next) {
    if (Named(n, name)) return n;
  }
  return nullptr;
}

// The element's own text. An entity reference is never expanded: a document of a few KB could
// otherwise make gigabytes of it (the entity's declaration is a finding of its own).
std::string Text(const xmlNode* node) {
  std::string text;
  if (node == nullptr) return text;
  for (const xmlNode* n = node->children; n != nullptr; n = n->next) {
    if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content != nullptr) {
      text += reinterpret_cast<const char*>(n->content);
    }
  }
  return text;
}

std::string ChildText(const xmlNode* parent, const char* name) {
  return Text(Child(parent, name));
}

char FirstChar(const std::string& text, char fallback) {
  return text.empty() ? fallback : text[0];
}

TIndexColumn ReadColumn(const xmlNode* node) {
  TIndexColumn column;
  column.Name = ChildText(node, "Name");
  if (const xmlNode* numeric = Child(node, "Numeric")) {
    column.Kind = TColumnKind::Numeric;
    const std::string accuracy = ChildText(numeric, "Accuracy");
    column.Accuracy = accuracy.empty() ? 0 : std::atoi(accuracy.c_str());
  } else if (const xmlNode* date = Child(node, "Date")) {
    column.Kind = TColumnKind::Date;
    column.DateFormat = ChildText(date, "Format");
  }
  return column;
}

TIndexTable ReadTable(const xmlNode* node) {
  TIndexTable table;
  table.Url = ChildText(node, "URL");
  table.Name = ChildText(node, "Name");
  table.Description = ChildText(node, "Description");
  if (const xmlNode* validity = Child(node, "Validity")) {
    if (const xmlNode* range = Child(validity, "Range")) {
      table.ValidFrom = ChildText(range, "From");
      table.ValidTo = ChildText(range, "To");
    }
    // Without a Format the published DTD's default applies, not the one this program writes.
    table.ValidityFormat =
        Child(validity, "Format") != nullptr ? ChildText(validity, "Format") : "DD.MM.YYYY";
  }
  table.DecimalSymbol = FirstChar(ChildText(node, "DecimalSymbol"), ',');
  table.DigitGroupingSymbol = FirstChar(ChildText(node, "DigitGroupingSymbol"), '\0');
  if (const xmlNode* layout = Child(node, "VariableLength")) {
    table.TextEncapsulator = FirstChar(ChildText(layout, "TextEncapsulator"), '\0');
    table.ColumnDelimiter = FirstChar(ChildText(layout, "ColumnDelimiter"), ';');
    const std::string records = ChildText(layout, "RecordDelimiter");
    if (!records.empty()) table.RecordDelimiter = records;
    for (const xmlNode* n = layout->children; n != nullptr; n = n->next) {
      if (Named(n, "VariablePrimaryKey") || Named(n, "VariableColumn")) {
        table.Columns.push_back(ReadColumn(n));
      }
    }
  }
  return table;
}

void ReadTables(const xmlDoc* doc, TExportIndex& index) {
  index.Tables.clear();
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr) return;
  for (const xmlNode* media = root->children; media != nullptr; media = media->next) {
    if (!Named(media, "Media")) continue;
    for (const xmlNode* n = media->children; n != nullptr; n = n->next) {
      if (Named(n, "Table")) index.Tables.push_back(ReadTable(n));
    }
  }
}

// Collects libxml2's messages of one parse instead of letting them go to stderr. They are in
// English whatever the language of the run; a translated lead-in says whose words they are.
struct TErrorSink {
  std::vector<std::string>* Problems;
  static void Collect(void* context, const xmlError* error) {
    auto* sink = static_cast<TErrorSink*>(context);
    if (error == nullptr || error->level == XML_ERR_NONE) return;
    // The published DTD's Media model is not deterministic; libxml2 says so about the DTD
    // itself, which is no fault of the document and leaves it valid.
    if (error->level == XML_ERR_WARNING || error->code == XML_DTD_CONTENT_NOT_DETERMINIST) return;
    std::string message = error->message != nullptr ? error->message : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
      message.pop_back();
    }
    sink->Problems->push_back(
        error->line > 0
            ? Format(Translated("Zeile %d, Meldung der XML-Bibliothek: %s"), error->line, message)
            : Format(Translated("Meldung der XML-Bibliothek: %s"), message));
  }
  // A translated text in UTF-8, as the problems are.
  static std::string Translated(const char* german) { return Cp1252ToUtf8(Translate(german)); }
};

// Nothing an export names is ever loaded: no external entity, no external DTD, no network.
xmlParserInputPtr RefuseEverything(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

// Also sets libxml2 up, once, before any parse: tables are described and checked on several
// threads at once, and its global state is made by the first parse otherwise.
void RefuseExternalEntities() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseEverything);
  });
}

// Parses from memory, never with XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE: entities
// stay references, no DTD is fetched, and libxml2's own expansion limits hold.
TDoc ParseMemory(std::string_view text) {
  RefuseExternalEntities();
  return TDoc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "index.xml", nullptr,
                            XML_PARSE_NONET));
}

// What the DOCTYPE of `doc` brings along beyond naming the published DTD: the name it gives, and
// whether it declares anything itself (an entity, or an element that would override the DTD).
void CheckDoctype(const xmlDoc* doc, std::vector<std::string>& messages) {
  const xmlDtd* declared = doc->intSubset;
  const std::string systemId = declared != nullptr && declared->SystemID != nullptr
                                   ? reinterpret_cast<const char*>(declared->SystemID)
                                   : "";
  if (systemId.empty()) {
    messages.push_back(TErrorSink::Translated("index.xml nennt keine DTD"));
  } else if (systemId != DtdFileName) {
    messages.push_back(Format(TErrorSink::Translated("index.xml nennt die DTD \"%s\" statt %s"),
                              systemId, std::string(DtdFileName)));
  }
  if (declared != nullptr && (declared->children != nullptr || declared->entities != nullptr ||
                              declared->pentities != nullptr)) {
    // clang-format off
    messages.push_back(TErrorSink::Translated("index.xml bringt eigene Deklarationen (Entitäten oder Elemente) mit; ein Export braucht keine"));
    // clang-format on
  }
}

// The copy of the DTD beside index.xml must be the published one, byte for byte.
void CheckDtdCopy(const std::string& exportDir, std::vector<std::string>& messages) {
  platform::HandedKind kind;
  const auto file = platform::HandedFile::Open(exportDir, DtdFileName, kind);
  const std::string_view published = PublishedDtdBytes();
  const auto bytes = file ? file->ReadAll(published.size()) : std::nullopt;
  if (!file && kind == platform::HandedKind::Missing) {
    messages.push_back(Format(TErrorSink::Translated("Die DTD %s fehlt neben index.xml"),
                              std::string(DtdFileName)));
  } else if (!file) {
    messages.push_back(
        Format(TErrorSink::Translated("Die DTD %s ist keine gewöhnliche Datei oder nicht lesbar"),
               std::string(DtdFileName)));
  } else if (!bytes || *bytes != published) {
    messages.push_back(
        Format(TErrorSink::Translated("Die DTD %s weicht von der veröffentlichten DTD ab"),
               std::string(DtdFileName)));
  }
}

// Validates `doc` under the published DTD the program carries.
bool ValidUnderPublishedDtd(xmlDoc* doc) {
  const std::string_view published = PublishedDtdBytes();
  xmlParserInputBuffer* input = xmlParserInputBufferCreateMem(
      published.data(), static_cast<int>(published.size()), XML_CHAR_ENCODING_NONE);
  xmlDtd* dtd = input != nullptr ? xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE) : nullptr;
  if (dtd == nullptr) return false;
  xmlValidCtxt* vctxt = xmlNewValidCtxt();
  const bool valid = vctxt != nullptr && xmlValidateDtd(vctxt, doc, dtd) == 1;
  xmlFreeValidCtxt(vctxt);
  xmlFreeDtd(dtd);
  return valid;
}

}  // namespace

bool ReadExportIndex(const std::string& exportDir, TExportIndex& index,
                     std::vector<std::string>& problems) {
  // Read here and handed to libxml2 from memory: it then never resolves a name as a URI, never
  // follows a link and never waits on a FIFO.
  platform::HandedKind kind;
  const auto file = platform::HandedFile::Open(exportDir, "index.xml", kind);
  const auto xml = file ? file->ReadAll(kMaxIndexBytes) : std::nullopt;
  if (!xml) {
    problems.push_back(
        file ? Format(TErrorSink::Translated("index.xml ist größer als %d MiB oder nicht lesbar"),
                      static_cast<int>(kMaxIndexBytes >> 20))
             : TErrorSink::Translated("index.xml ist keine gewöhnliche Datei oder nicht lesbar"));
    return false;
  }
  std::vector<std::string> messages;
  TErrorSink sink{&messages};
  RefuseExternalEntities();  // before any other call of libxml2
  xmlSetStructuredErrorFunc(&sink, [](void* c, xmlError* e) { TErrorSink::Collect(c, e); });
  TDoc doc = ParseMemory(*xml);
  if (doc != nullptr) {
    ReadTables(doc.get(), index);
    CheckDoctype(doc.get(), messages);
    CheckDtdCopy(exportDir, messages);
    if (!ValidUnderPublishedDtd(doc.get()) && messages.empty()) {
      messages.push_back(TErrorSink::Translated("index.xml ist nach der DTD nicht gültig"));
    }
  } else if (messages.empty()) {
    messages.push_back(TErrorSink::Translated("index.xml ist kein wohlgeformtes XML"));
  }
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  problems.insert(problems.end(), messages.begin(), messages.end());
  return doc != nullptr;
}

bool ParseIndexText(const std::string& xmlText, TExportIndex& index) {
  std::vector<std::string> ignored;
  TErrorSink sink{&ignored};
  RefuseExternalEntities();  // before any other call of libxml2
  xmlSetStructuredErrorFunc(&sink, [](void* c, xmlError* e) { TErrorSink::Collect(c, e); });
  TDoc doc = ParseMemory(xmlText);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (!doc) return false;
  ReadTables(doc.get(), index);
  return true;
}

std::string ArchiveNameOf(const std::string& url) {
  const size_t dot = url.rfind('.');
  return (dot == std::string::npos ? url : url.substr(0, dot)) + ".dtu";
}

}  // namespace jornavo
