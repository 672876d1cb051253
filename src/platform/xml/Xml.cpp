/*
 * Reads XML files into NodoXml trees and applies XSL sheets to them, on top of libxml2 and
 * libxslt. Both public functions clear their outputs, install an Errori object that gathers
 * library messages into the caller's errore, and fall back to a fixed text when a failure left no
 * message. Library objects are held by unique_ptr, so an early return releases them. The message
 * target is a single global pointer, so two calls must not overlap.
 */
#include "platform/xml/Xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "platform/os/Encoding.h"

namespace qoXml {
namespace {

// libxml2 reports through a global callback: the messages of one call are gathered here.
std::string* raccolta = nullptr;

// Appends, because the libraries may deliver one message in several pieces. A piece longer than
// 511 characters is cut by vsnprintf.
void Raccogli(void*, const char* formato, ...) {
  if (!raccolta) return;
  char buf[512];
  va_list ap;
  va_start(ap, formato);
  vsnprintf(buf, sizeof buf, formato, ap);
  va_end(ap);
  *raccolta += buf;
}

struct Errori {
  explicit Errori(std::string& e) {
    raccolta = &e;
    xmlSetGenericErrorFunc(nullptr, Raccogli);
    xsltSetGenericErrorFunc(nullptr, Raccogli);
  }
  // A null function gives the libraries their default handler back. Clearing raccolta matters
  // because it points at a string owned by the caller, which may not outlive the call.
  ~Errori() {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xsltSetGenericErrorFunc(nullptr, nullptr);
    raccolta = nullptr;
  }
};

std::string Testo(const xmlChar* s) { return s ? Utf8ToCp1252(reinterpret_cast<const char*>(s)) : std::string(); }

std::string NomeQualificato(const xmlNode* n) {
  std::string nome = Testo(n->name);
  if (n->ns && n->ns->prefix) nome = Testo(n->ns->prefix) + ":" + nome;
  return nome;
}

// Appends to d, so d must start out empty. Text directly inside the element is joined around its
// children: for <a>x<b>y</b>z</a>, a gets "xz" and b gets "y". Blanks and line ends used for
// indentation are kept as well.
void Copia(const xmlNode* n, NodoXml& d) {
  d.Nome = NomeQualificato(n);
  for (const xmlNs* ns = n->nsDef; ns; ns = ns->next)
    d.Attributi.emplace_back(ns->prefix ? "xmlns:" + Testo(ns->prefix) : std::string("xmlns"), Testo(ns->href));
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    std::string nome = Testo(a->name);
    if (a->ns && a->ns->prefix) nome = Testo(a->ns->prefix) + ":" + nome;
    // Returns an allocated string that must be freed, or null for an empty value, which Testo
    // turns into an empty string.
    xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
    d.Attributi.emplace_back(nome, Testo(v));
    xmlFree(v);
  }
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) {
      d.Figli.emplace_back();
      // The child is filled in place. The reference from back() stays valid during the recursion,
      // since that call grows the child's own Figli and not this vector.
      Copia(c, d.Figli.back());
    } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      d.Valore += Testo(c->content);
    }
  }
}

// NONET forbids network access while parsing; NOWARNING and NOERROR silence the parser's reports,
// which is why LeggiFileXmlAlbero asks xmlGetLastError for the reason.
constexpr int kOpzioni = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

}  // namespace
}  // namespace qoXml

bool LeggiFileXmlAlbero(const std::string& percorso, NodoXml& radice, std::string& errore) {
  using namespace qoXml;
  errore.clear();
  radice = NodoXml{};
  // Declared before the document so that it is destroyed after it, keeping the handlers in place
  // while the document is freed.
  Errori e(errore);
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlReadFile(percorso.c_str(), nullptr, kOpzioni), xmlFreeDoc);
  if (!doc) {
    if (const xmlError* x = xmlGetLastError(); x && x->message && errore.empty()) errore = x->message;
    if (errore.empty()) errore = "file illeggibile";
    return false;
  }
  const xmlNode* r = xmlDocGetRootElement(doc.get());
  if (!r) {
    errore = "documento senza elemento radice";
    return false;
  }
  Copia(r, radice);
  return true;
}

bool TrasformaXmlXsl(const std::string& xml, const std::string& foglio, std::string& risultato, std::string& errore) {
  using namespace qoXml;
  errore.clear();
  // The result is assigned just before the successful return, so a failure leaves it empty. Judge
  // the outcome by the return value: errore can hold messages from a transformation that
  // succeeded.
  risultato.clear();
  Errori e(errore);
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> docFoglio(xmlReadFile(foglio.c_str(), nullptr, kOpzioni), xmlFreeDoc);
  if (!docFoglio) {
    if (errore.empty()) errore = "foglio di stile illeggibile";
    return false;
  }
  // The sheet takes over the document on success only; on failure docFoglio still owns it and
  // frees it.
  xsltStylesheetPtr s = xsltParseStylesheetDoc(docFoglio.get());
  if (!s) {
    if (errore.empty()) errore = "foglio di stile non valido";
    return false;
  }
  docFoglio.release();  // owned by the sheet now
  std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> sheet(s, xsltFreeStylesheet);
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlReadFile(xml.c_str(), nullptr, kOpzioni), xmlFreeDoc);
  if (!doc) {
    if (errore.empty()) errore = "file Xml illeggibile";
    return false;
  }
  // A sheet may neither write files nor fetch anything from the network.
  std::unique_ptr<xsltSecurityPrefs, void (*)(xsltSecurityPrefsPtr)> prefs(xsltNewSecurityPrefs(),
                                                                           xsltFreeSecurityPrefs);
  for (xsltSecurityOption o : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
                               XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(prefs.get(), o, xsltSecurityForbid);
  // The context refers to the sheet, the source document and the preferences, so it is declared
  // after them and destroyed before them.
  std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> ctx(
      xsltNewTransformContext(sheet.get(), doc.get()), xsltFreeTransformContext);
  if (!ctx || xsltSetCtxtSecurityPrefs(prefs.get(), ctx.get()) != 0) {
    if (errore.empty()) errore = "trasformazione non avviata";
    return false;
  }
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> out(
      xsltApplyStylesheetUser(sheet.get(), doc.get(), nullptr, nullptr, nullptr, ctx.get()), xmlFreeDoc);
  // A result document can exist even though the run stopped or hit an error, so the context's
  // state is checked too.
  if (!out || ctx->state != XSLT_STATE_OK) {
    if (errore.empty()) errore = "trasformazione fallita";
    return false;
  }
  xmlChar* buf = nullptr;
  int n = 0;
  // Serialises by the sheet's own output settings. The bytes are passed on as they are, without
  // the Windows-1252 conversion that Testo applies.
  if (xsltSaveResultToString(&buf, &n, out.get(), sheet.get()) != 0) {
    if (errore.empty()) errore = "risultato non scritto";
    return false;
  }
  // An empty result may leave buf null; the function then succeeds with an empty risultato.
  if (buf) risultato.assign(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
  xmlFree(buf);
  return true;
}
