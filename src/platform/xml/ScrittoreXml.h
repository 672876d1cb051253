#pragma once
// XML writing (libxml2): a document built element by element in memory and serialised by the
// library, so that escaping, the UTF-8 encoding and well-formedness are libxml2's, not string
// building. Names and texts come in the program's memory encoding (Windows-1252) and leave as
// UTF-8. The serialised form: the declaration, then one element a line indented two blanks a
// level, a leaf and its text on one line ("<Nome>testo</Nome>", also when the text is empty); the
// root's start tag may put each attribute and namespace declaration on a line of its own.
#include <memory>
#include <string>
#include <vector>

class ScrittoreXml {
 public:
  ScrittoreXml();
  ~ScrittoreXml();
  ScrittoreXml(const ScrittoreXml&) = delete;
  ScrittoreXml& operator=(const ScrittoreXml&) = delete;

  // Opens an element under the current one (the root when there is none yet) and makes it
  // current. A name "prefix:nome" takes the namespace declared with that prefix. False when a
  // second root is asked for (nothing is added).
  bool Apri(const std::string& nome);
  // Closes the current element; false, leaving it open, when its name is not nome.
  bool Chiudi(const std::string& nome);
  // A leaf with its text under the current element; false without a current element.
  bool Foglia(const std::string& nome, const std::string& testo);
  // An attribute or a namespace declaration ("xmlns:prefix") on the current element, in order.
  void Attributo(const std::string& nome, const std::string& valore);
  // How many elements are open.
  int Profondita() const;
  bool Vuoto() const;

  // The document as UTF-8 lines (without line ends). With radiceSuRighe the root's start tag
  // holds its name and first attribute on one line and each further attribute on its own line.
  std::vector<std::string> Righe(bool radiceSuRighe) const;

 private:
  struct Stato;
  std::unique_ptr<Stato> s_;
};
