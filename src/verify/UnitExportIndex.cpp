// UnitExportIndex -- reads an export's index.xml with libxml2: well-formed, valid under its DTD,
// and the tables with their declared columns.
#include "verify/UnitExportIndex.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <memory>
#include <optional>

#include "platform/Platform.h"
#include "util/QuarnTools.h"
#include "util/UnitFormat.h"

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

std::string Text(const xmlNode* node) {
  if (node == nullptr) return {};
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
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
    table.ValidityFormat = ChildText(validity, "Format");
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

// Collects libxml2's messages of one parse instead of letting them go to stderr.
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
    sink->Problems->push_back(error->line > 0 ? Format("line %d: %s", error->line, message)
                                              : message);
  }
};

}  // namespace

bool ReadExportIndex(const std::string& xmlPath, TExportIndex& index,
                     std::vector<std::string>& problems) {
  // Both files are read here and handed to libxml2 from memory: it then never resolves a name
  // as a URI (a folder with blanks or umlauts would break that) and never reaches the network.
  const auto xml = platform::ReadWholeFile(xmlPath);
  if (!xml) {
    problems.push_back("the file cannot be read");
    return false;
  }
  std::vector<std::string> messages;
  TErrorSink sink{&messages};
  xmlSetStructuredErrorFunc(&sink, [](void* c, xmlError* e) { TErrorSink::Collect(c, e); });
  TDoc doc(xmlReadMemory(xml->data(), static_cast<int>(xml->size()), "index.xml", nullptr,
                         XML_PARSE_NONET));
  bool valid = doc != nullptr;
  if (doc != nullptr) {
    ReadTables(doc.get(), index);
    const xmlDtd* declared = doc->intSubset;
    const std::string systemId = declared != nullptr && declared->SystemID != nullptr
                                     ? reinterpret_cast<const char*>(declared->SystemID)
                                     : "";
    const std::string dtdPath = ExtractFilePath(xmlPath) + systemId;
    std::optional<std::string> dtdText;
    if (systemId.empty()) {
      messages.push_back("the document names no DTD");
    } else if (systemId.find_first_of("/\\:") != std::string::npos) {
      messages.push_back("the DTD is not named as a file beside index.xml: " + systemId);
    } else if (!(dtdText = platform::ReadWholeFile(dtdPath))) {
      messages.push_back("the DTD " + systemId + " is missing beside index.xml");
    }
    xmlDtd* dtd = nullptr;
    if (dtdText) {
      xmlParserInputBuffer* input = xmlParserInputBufferCreateMem(
          dtdText->data(), static_cast<int>(dtdText->size()), XML_CHAR_ENCODING_NONE);
      if (input != nullptr) dtd = xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE);
      if (dtd == nullptr) messages.push_back("the DTD " + systemId + " cannot be read");
    }
    valid = dtd != nullptr;
    if (dtd != nullptr) {
      xmlValidCtxt* vctxt = xmlNewValidCtxt();
      valid = vctxt != nullptr && xmlValidateDtd(vctxt, doc.get(), dtd) == 1;
      xmlFreeValidCtxt(vctxt);
      xmlFreeDtd(dtd);
    }
  }
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (!valid) {
    if (messages.empty()) {
      messages.push_back(doc != nullptr ? "the document is not valid under its DTD"
                                        : "the document is not well-formed XML");
    }
    problems.insert(problems.end(), messages.begin(), messages.end());
  }
  return doc != nullptr;
}

bool ParseIndexText(const std::string& xmlText, TExportIndex& index) {
  std::vector<std::string> ignored;
  TErrorSink sink{&ignored};
  xmlSetStructuredErrorFunc(&sink, [](void* c, xmlError* e) { TErrorSink::Collect(c, e); });
  TDoc doc(xmlReadMemory(xmlText.data(), static_cast<int>(xmlText.size()), "index.xml", nullptr,
                         XML_PARSE_NONET));
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (!doc) return false;
  ReadTables(doc.get(), index);
  return true;
}

}  // namespace jornavo
