/*
 * Builds an XML document as a libxml2 tree in memory and turns it into text lines on request.
 * Apri, Foglia and Attributo add to the element that Stato holds as current, Chiudi moves that
 * position back to the parent, and Righe serialises the tree as it stands. Names and values pass
 * through Cp1252ToUtf8 before they enter the tree. Attributes and declarations must be given while
 * their element is current, because Attributo has no other way to know where they belong.
 */
#include "platform/xml/ScrittoreXml.h"

#include <libxml/entities.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <utility>

#include "platform/os/Encoding.h"

namespace qoScrittoreXml {
namespace {

// The pointer borrows from s, so a temporary passed here lasts just until the end of the calling
// expression. That is enough because the libxml2 calls below copy the string.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

}  // namespace
}  // namespace qoScrittoreXml

struct ScrittoreXml::Stato {
  xmlDocPtr Doc = nullptr;
  // Null before the root is opened and again once it is closed; Apri tells the two cases apart by
  // asking the document for its root.
  xmlNodePtr Corrente = nullptr;
  int Profondita = 0;
  // The root's attributes and declarations as given (UTF-8), for its start tag on several lines.
  std::vector<std::pair<std::string, std::string>> AttributiRadice;
  // An element named with a prefix not yet declared: it takes the namespace when it is.
  xmlNodePtr InAttesa = nullptr;
  std::string PrefissoInAttesa;
  ~Stato() {
    // Frees the whole tree, so Corrente and InAttesa are borrowed pointers and must not be freed
    // themselves.
    if (Doc) xmlFreeDoc(Doc);
  }
};

ScrittoreXml::ScrittoreXml() : s_(std::make_unique<Stato>()) { s_->Doc = xmlNewDoc(BAD_CAST "1.0"); }

// Defined here because unique_ptr needs the complete Stato to destroy it, and the header only
// declares it.
ScrittoreXml::~ScrittoreXml() = default;

bool ScrittoreXml::Apri(const std::string& nome) {
  using qoScrittoreXml::X;
  const std::string n = Cp1252ToUtf8(nome);
  const size_t dp = n.find(':');
  const std::string locale = dp == std::string::npos ? n : n.substr(dp + 1);
  if (!s_->Corrente && xmlDocGetRootElement(s_->Doc)) return false;
  xmlNodePtr e = xmlNewDocNode(s_->Doc, nullptr, X(locale), nullptr);
  if (!s_->Corrente)
    xmlDocSetRootElement(s_->Doc, e);
  else
    xmlAddChild(s_->Corrente, e);
  // The element is already linked into the tree at this point: xmlSearchNs climbs through the
  // parents and would miss a prefix declared on an ancestor otherwise.
  if (dp != std::string::npos) {
    // The prefix is declared on this element or on one above it (or is declared later on this one).
    xmlNsPtr ns = xmlSearchNs(s_->Doc, e, X(n.substr(0, dp)));
    if (ns) {
      xmlSetNs(e, ns);
    } else {
      // One waiting element is remembered, so its declaration has to arrive before another element
      // with an undeclared prefix is opened.
      s_->InAttesa = e;
      s_->PrefissoInAttesa = n.substr(0, dp);
    }
  }
  s_->Corrente = e;
  ++s_->Profondita;
  return true;
}

bool ScrittoreXml::Chiudi(const std::string& nome) {
  xmlNodePtr e = s_->Corrente;
  if (!e) return false;
  // The name is rebuilt from the tree, prefix included once the namespace is attached: an element
  // opened as "p:Nome" closes as "p:Nome" after xmlns:p is known.
  std::string n = reinterpret_cast<const char*>(e->name);
  if (e->ns && e->ns->prefix) n = std::string(reinterpret_cast<const char*>(e->ns->prefix)) + ":" + n;
  if (n != Cp1252ToUtf8(nome)) return false;
  // The root's parent is the document node, not an element, so closing the root leaves no current
  // element.
  s_->Corrente = e->parent && e->parent->type == XML_ELEMENT_NODE ? e->parent : nullptr;
  --s_->Profondita;
  return true;
}

bool ScrittoreXml::Foglia(const std::string& nome, const std::string& testo) {
  using qoScrittoreXml::X;
  if (!s_->Corrente) return false;
  xmlNodePtr e = xmlNewDocNode(s_->Doc, nullptr, X(Cp1252ToUtf8(nome)), nullptr);
  // A text node even when empty: the element is written "<Nome></Nome>", as its readers expect.
  xmlAddChild(e, xmlNewDocText(s_->Doc, X(Cp1252ToUtf8(testo))));
  xmlAddChild(s_->Corrente, e);
  return true;
}

void ScrittoreXml::Attributo(const std::string& nome, const std::string& valore) {
  using qoScrittoreXml::X;
  xmlNodePtr e = s_->Corrente;
  if (!e) return;
  const std::string n = Cp1252ToUtf8(nome), v = Cp1252ToUtf8(valore);
  if (n.rfind("xmlns:", 0) == 0) {
    const std::string prefisso = n.substr(6);
    xmlNsPtr ns = xmlNewNs(e, X(v), X(prefisso));
    if (ns && s_->InAttesa == e && s_->PrefissoInAttesa == prefisso) {
      xmlSetNs(e, ns);
      s_->InAttesa = nullptr;
    }
  } else {
    xmlNewProp(e, X(n), X(v));
  }
  // True for the root alone. The list keeps the order of the calls, which the tree loses by
  // storing declarations apart from attributes.
  if (!e->parent || e->parent->type != XML_ELEMENT_NODE) s_->AttributiRadice.emplace_back(n, v);
}

int ScrittoreXml::Profondita() const { return s_->Profondita; }

bool ScrittoreXml::Vuoto() const { return xmlDocGetRootElement(s_->Doc) == nullptr; }

std::vector<std::string> ScrittoreXml::Righe(bool radiceSuRighe) const {
  std::vector<std::string> righe;
  xmlBufferPtr buf = xmlBufferCreate();
  if (!buf) return righe;
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_FORMAT);
  if (ctx) {
    xmlSaveDoc(ctx, s_->Doc);
    // Closing flushes the pending output into buf, so the buffer is read after this.
    xmlSaveClose(ctx);
  }
  const std::string testo(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  size_t i = 0;
  while (i < testo.size()) {
    size_t j = testo.find('\n', i);
    if (j == std::string::npos) j = testo.size();
    righe.push_back(testo.substr(i, j - i));
    i = j + 1;
  }
  const xmlNode* radice = xmlDocGetRootElement(s_->Doc);
  // Line 0 is the declaration, line 1 the root's start tag when the root has children.
  if (radiceSuRighe && radice && radice->children && righe.size() > 2 && !s_->AttributiRadice.empty()) {
    std::string nome = reinterpret_cast<const char*>(radice->name);
    if (radice->ns && radice->ns->prefix) nome = std::string(reinterpret_cast<const char*>(radice->ns->prefix)) + ":" + nome;
    std::vector<std::string> inizio;
    const auto& a = s_->AttributiRadice;
    for (size_t k = 0; k < a.size(); ++k) {
      // These lines bypass the serialiser, so the value has to be escaped here.
      xmlChar* v = xmlEncodeSpecialChars(s_->Doc, qoScrittoreXml::X(a[k].second));
      std::string riga = a[k].first + "=\"" + (v ? reinterpret_cast<const char*>(v) : "") + "\"";
      xmlFree(v);
      // With attributes a="1" and b="2" on root R, the lines are <R a="1" and b="2">; with a
      // alone, both conditions hold and one line <R a="1"> results.
      if (k == 0) riga = "<" + nome + " " + riga;
      if (k + 1 == a.size()) riga += ">";
      inizio.push_back(riga);
    }
    righe.erase(righe.begin() + 1);
    righe.insert(righe.begin() + 1, inizio.begin(), inizio.end());
  }
  return righe;
}
