/*
 * Builds a complete in-memory sales invoice and runs the XML writer on it for the tests. SetUp
 * writes the VAT table to disk, then fills the global folders, active document and header, and
 * hands the writer its window through a global pointer. A test adds lines with Riga, calls Totali
 * and then Crea, which stores the file's path and text in the fixture and passes the text to the
 * schema and content checks. Errori, Righe, Contiene and Conta then read the window's pages, so
 * they describe the latest run.
 */
#include "exchange/FatturaXmlProva.h"

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "exchange/ControlliSdI.h"
#include "exchange/SchemaFatturaPA.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoParDocXml.h"
#include "exchange/qoXmlElem.h"
#include "platform/os/QorFile.h"

namespace qortest {

void CompilaFinestraXml(TFormDocXml& f) {
  f.Caption = "Creazione Documento Elettronico in formato Xml -> N.12 del 05/03/2015 - Rossi & C. S.r.l.";
  f.Ed_Piva1.Text = "12345670017";
  f.Ed_NumInvio1.Text = "00001";
  f.Ed_CodUf1.Text = "ABC1234";
  f.Cb_FormTr1.ItemIndex = 1;  // FPR12
  f.Ed_Piva2.Text = "12345670017";
  f.Ed_RagSoc2.Text = "Città di Forlì & C.";
  f.Ed_Ind2.Text = "Via Roma 2";
  f.Ed_Cap2.Text = "47121";
  f.Ed_Cit2.Text = "Forlì";
  f.Ed_Prov2.Text = "FC";
  f.Ed_ProgrFile1.Text = CalcolaProgressivoFile();
}

// Each entry takes two consecutive lines of the file, the code and then its description. The
// folder is joined to the file name as it stands, so cartella must already end with a separator.
void ScriviTabellaIva(const std::string& cartella, const std::vector<std::pair<double, std::string>>& voci) {
  std::vector<std::string> righe;
  for (const auto& [codice, descrizione] : voci) {
    righe.push_back(FormattaNumero(OpzioniComuni.FormatoPercentuali, false, codice));
    righe.push_back(descrizione);
  }
  WriteFileBytes(cartella + "AliqIva.tab", JoinLines(righe));
}

void ArticoliConTabellaIva(RecArchivio& articoli) {
  // Physical field 2 of the items archive plays the VAT field, with its table.
  articoli.Arita = 2;
  articoli.DatiCampi[1].NomeCampo = "Codice";
  articoli.DatiCampi[2].NomeCampo = "Aliquota";
  articoli.DatiCampi[2].NFTAB = "AliqIva";
  // CorrCampiDef goes from a predefined field number to the physical position in DatiCampi, so
  // these two entries must follow the positions filled above.
  articoli.DAT.CorrCampiDef[1] = 1;
  articoli.DAT.CorrCampiDef[CampoDefAliquotaIva] = 2;
}

void FatturaXmlTest::SetUp() {
  ArchiviTest::SetUp();
  ArticoliConTabellaIva(articoli);
  ArchArticoli = &articoli;
  TabellaIva({{22, "Aliquota ordinaria"}, {10, "Aliquota ridotta"}, {0, "N4 esente art. 10 DPR 633/72"}});

  Cartelle.CartellaDocumenti = dati;
  Cartelle.CartellaScambio = dir + "Pdf";
  ASSERT_TRUE(ForceDirectories(dir + "Pdf"));
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2015;
  // Number 12 and year 2015 are repeated in TestataDoc below and in the window's caption; change
  // them together.
  DocAttivo.NumDocAttivo = 12;

  RecTestataDoc& t = TestataDoc;
  t.NomeDestinatario = "Rossi & C. S.r.l.";
  t.NomeDestinatario2 = "";
  t.Indirizzo = "Via Po 1";
  t.Citta = "Roma";
  t.Provincia = "RM";
  t.Cap = "00100";
  t.PartitaIva = "07654321004";
  t.GiornoDoc = 5;
  t.MeseDoc = 3;
  t.AnnoDoc = 2015;
  t.NumeroDoc = 12;

  CompilaFinestraXml(f);
  FinestraFatturaXml.FormDocXml = &f;
}

void FatturaXmlTest::TearDown() {
  // The global points at a member of this fixture, so it is dropped before the base class tears
  // down the archives.
  ArchArticoli = nullptr;
  SvuotaRighe();
  ArchiviTest::TearDown();
}

void FatturaXmlTest::TabellaIva(const std::vector<std::pair<double, std::string>>& voci) {
  ScriviTabellaIva(dati, voci);
}

// The line is appended once filled, and the returned pointer lets a test set further fields. Do
// that before Totali, and do not use the pointer after SvuotaRighe.
RecRigaDoc* FatturaXmlTest::Riga(const std::string& descrizione, double quantita, double prezzo, double codiceIva,
                                 double sconto1, int sconto2, int sconto3) {
  RecRigaDoc* r = NuovaRiga();
  r->Riga.Descrizione = descrizione;
  r->Riga.Quantita = quantita;
  r->Riga.Prezzo = prezzo;
  r->Riga.CodiceIva = codiceIva;
  r->Riga.Sconto1 = sconto1;
  r->Riga.Sconto2 = sconto2;
  r->Riga.Sconto3 = sconto3;
  AccodaRiga(r);
  return r;
}

void FatturaXmlTest::Totali() { CalcolaTotaliDocumento(); }

std::string FatturaXmlTest::Crea() {
  CreaDocumentoXml();
  percorso = NomeFileXml(f);
  // A missing file gives empty text, so the text of an earlier run never stays in xml.
  xml = FileExists(percorso) ? ReadFileBytes(percorso) : "";
  // Every file is read as the exchange system reads it, whatever the run reported: a file it
  // would refuse must come with error lines.
  ControllaComeSdI(xml, NumErroriXml());
  if (NumErroriXml() == 0) FattureSenzaErrori().push_back(xml);
  return xml;
}

void SalvaMittenteParametriXml() {
  TFormDocXml p;
  p.Ed_Piva1.Text = "12345670017";
  p.Ed_Piva2.Text = "12345670017";
  p.Ed_RagSoc2.Text = "Città di Forlì & C. S.n.c.";
  p.Ed_Ind2.Text = "Via Roma 2";
  p.Ed_Cap2.Text = "47121";
  p.Ed_Cit2.Text = "Forlì";
  p.Ed_Prov2.Text = "FC";
  ASSERT_TRUE(SalvaParametriXml(p, PercorsoParametriXml()));
}

std::vector<std::string> ControllaComeSdI(const std::string& xml, int errori) {
  std::vector<std::string> rifiuti = ValidaFatturaPA(xml);
  for (const std::string& c : ControlliSdI(xml)) rifiuti.push_back(c);
  if (errori == 0) {
    EXPECT_TRUE(rifiuti.empty()) << "rifiutato senza errori: " << (rifiuti.empty() ? "" : rifiuti.front()) << "\n"
                                 << xml;
  }
  return rifiuti;
}

std::vector<std::string> FatturaXmlTest::Errori() const {
  std::vector<std::string> r;
  for (const std::string& l : f.Memo_Err.Lines.ToVector()) {
    // Keeps lines whose arrow follows digits alone. In "12 -> text" the arrow and the first
    // non-digit are both at 2; in "Xml -> N.12" they are at 3 and 0. An arrow at 0 has no number
    // before it.
    const size_t freccia = l.find(" -> ");
    if (freccia != std::string::npos && freccia > 0 && l.find_first_not_of("0123456789") == freccia) r.push_back(l);
  }
  return r;
}

std::vector<std::string> FatturaXmlTest::Righe() const {
  std::vector<std::string> r;
  for (const std::string& l : f.Memo1.Lines.ToVector()) r.push_back(TogliSpazi(l));
  return r;
}

bool FatturaXmlTest::Contiene(const std::string& riga) const { return Conta(riga) > 0; }

int FatturaXmlTest::Conta(const std::string& riga) const {
  int n = 0;
  // The comparison adds 1 or 0 and covers the whole trimmed line, so a fragment of an element
  // counts nothing.
  for (const std::string& l : Righe()) n += l == riga;
  return n;
}

}  // namespace qortest
