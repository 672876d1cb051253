#include "exchange/SchemaFatturaPA.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/os/QorFile.h"

namespace qortest {
namespace {

void Raccogli(void* ctx, const char* formato, ...) {
  char testo[1024];
  va_list a;
  va_start(a, formato);
  std::vsnprintf(testo, sizeof testo, formato, a);
  va_end(a);
  static_cast<std::vector<std::string>*>(ctx)->push_back(testo);
}

std::string Sostituisci(std::string s, const std::string& vecchio, const std::string& nuovo) {
  const size_t p = s.find(vecchio);
  if (p != std::string::npos) s.replace(p, vecchio.size(), nuovo);
  return s;
}

// The test's own copy of the schema. Two changes, both for files that the exchange system takes:
// - the files are unsigned, so the import of the XML-Signature schema (which would be fetched
//   from the network) and the optional signature element go;
// - this revision of the schema lists only the bare natures N1..N7; the sub-codes that the
//   exchange system requires for N2, N3 and N6 are added after them.
// Read here, not with the test support: the first-day look program validates its file too.
std::string LeggiSchema(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string SchemaDelTest(const std::string& originale) {
  std::string s = originale;
  const size_t imp = s.find("<xs:import namespace=\"http://www.w3.org/2000/09/xmldsig#\"");
  if (imp != std::string::npos) s.erase(imp, s.find("/>", imp) + 2 - imp);
  const size_t firma = s.find("<xs:element ref=\"ds:Signature\"");
  if (firma != std::string::npos) s.erase(firma, s.find("/>", firma) + 2 - firma);
  std::string sotto;
  for (const char* c : {"N2.1", "N2.2", "N3.1", "N3.2", "N3.3", "N3.4", "N3.5", "N3.6", "N6.1", "N6.2", "N6.3",
                        "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9"})
    sotto += std::string("<xs:enumeration value=\"") + c + "\"/>";
  s = Sostituisci(s, "<xs:enumeration value=\"N1\">", sotto + "<xs:enumeration value=\"N1\">");
  return s;
}

}  // namespace

std::string PercorsoSchemaFatturaPA() { return "/usr/local/share/qorvane/fatturapa/Schema_1.2.1.xsd"; }

std::vector<std::string> ValidaFatturaPA(const std::string& xml) {
  std::vector<std::string> errori;
  const std::string originale = FileExists(PercorsoSchemaFatturaPA()) ? LeggiSchema(PercorsoSchemaFatturaPA()) : "";
  if (originale.empty()) return {"schema FatturaPA mancante: " + PercorsoSchemaFatturaPA() + " (scripts/setup)"};
  const std::string schema = SchemaDelTest(originale);
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(schema.data(), static_cast<int>(schema.size()));
  xmlSchemaSetParserErrors(pc, Raccogli, Raccogli, &errori);
  xmlSchemaPtr s = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  if (!s) {
    errori.insert(errori.begin(), "schema FatturaPA illeggibile");
    return errori;
  }
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
  if (!doc) {
    xmlSchemaFree(s);
    return {"XML non ben formato"};
  }
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
  xmlSchemaSetValidErrors(vc, Raccogli, Raccogli, &errori);
  const int esito = xmlSchemaValidateDoc(vc, doc);
  if (esito != 0 && errori.empty()) errori.push_back("non valido (" + std::to_string(esito) + ")");
  xmlSchemaFreeValidCtxt(vc);
  xmlFreeDoc(doc);
  xmlSchemaFree(s);
  return errori;
}

}  // namespace qortest
