#pragma once
// A clean sales invoice ready for the FatturaPA writer: the VAT table (22 % and code 0 as "N4"),
// a document of 2015 number 12 with a company customer, the e-invoice window filled as a user
// would (transmitter, supplier, FPR12), and the exchange folder. Tests change what they need and
// call Crea(), which runs the writer and reads every file as the exchange system does (schema and
// content controls): a file that would be refused must come with error lines; one without error
// lines is also kept for the test over all.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "exchange/qoDocXmlForm.h"
#include "support/TestEnv.h"

namespace qortest {

// The schema's and the content controls' refusals of xml; with no error lines reported (errori
// 0) a refusal fails the test.
std::vector<std::string> ControllaComeSdI(const std::string& xml, int errori);

// "ParDocXml.dat" with what a user keeps for every invoice: the transmitter and the supplier.
void SalvaMittenteParametriXml();

// The e-invoice window filled as a user would for every invoice: the transmitter, the supplier
// (12345670017, "Città di Forlì & C."), FPR12 and the next file number.
void CompilaFinestraXml(TFormDocXml& f);
// The VAT table "AliqIva.tab" of folder cartella: code and description, in this order.
void ScriviTabellaIva(const std::string& cartella, const std::vector<std::pair<double, std::string>>& voci);
// An items archive in memory whose VAT field (code, then VAT code) names the table "AliqIva".
void ArticoliConTabellaIva(RecArchivio& articoli);

class FatturaXmlTest : public ArchiviTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The VAT table: code and description, in this order.
  void TabellaIva(const std::vector<std::pair<double, std::string>>& voci);
  // A line appended to the current document.
  RecRigaDoc* Riga(const std::string& descrizione, double quantita, double prezzo, double codiceIva,
                   double sconto1 = 0, int sconto2 = 0, int sconto3 = 0);
  // The header's totals from the lines (slots, exempt total, withholding, document total).
  void Totali();
  // Runs the writer on f and checks the file as said above; gives the file's text.
  std::string Crea();

  // The error lines of the last run (the page without its caption line and the closing lines).
  std::vector<std::string> Errori() const;
  // The XML lines holding text, trimmed.
  std::vector<std::string> Righe() const;
  // True when some line of the XML, trimmed, is exactly riga.
  bool Contiene(const std::string& riga) const;
  // How many XML lines, trimmed, are exactly riga.
  int Conta(const std::string& riga) const;

  RecArchivio articoli;
  TFormDocXml f;
  std::string xml;        // the last file written
  std::string percorso;   // its path
};

}  // namespace qortest
