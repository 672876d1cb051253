#pragma once
// XML reading (libxml2) and XSL transformation (libxslt), for looking at the files the program
// writes. Texts come back in the program's memory encoding (Windows-1252), whatever the file's
// own encoding, which libxml2 detects from the declaration or the byte-order mark. Neither routine
// reaches the network nor expands external entities: a file handed in by a user is data only.
#include <string>
#include <utility>
#include <vector>

struct NodoXml {
  std::string Nome;    // qualified name as written ("p:FatturaElettronica")
  std::string Valore;  // the element's own text (its text and CDATA children joined)
  // Attributes in document order; namespace declarations, which libxml2 keeps apart, come first
  // as "xmlns" or "xmlns:prefix".
  std::vector<std::pair<std::string, std::string>> Attributi;
  std::vector<NodoXml> Figli;  // child elements in document order
};

// Reads the file's root element into radice. False, with libxml2's reason in errore, for a file
// that is missing or not well-formed.
bool LeggiFileXmlAlbero(const std::string& percorso, NodoXml& radice, std::string& errore);

// Applies the style sheet foglio to the XML file xml; risultato gets the output bytes as the
// sheet's output method writes them (usually UTF-8 HTML). False, with the reason, when either
// file cannot be read or the transformation fails.
bool TrasformaXmlXsl(const std::string& xml, const std::string& foglio, std::string& risultato, std::string& errore);
