#pragma once
// An invoice ready for the FatturaPA writer, for the benchmarks of the writer: a data folder with
// the VAT table, the current document with its lines and totals, and the window filled as for a
// clean invoice.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive/qoArcRec.h"
#include "archive/qoParMul.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"

namespace fatturapaprova {

inline RecArchivio& Articoli() {
  static RecArchivio a;
  return a;
}

// The folder d (ending with "/") made and used as the data folder, with the shared settings file
// every installation has after its first start; a document of righe lines.
inline void Prepara(const std::string& d, int righe, TFormDocXml& f) {
  std::filesystem::create_directories(d + "Pdf");
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d;
  Cartelle.CartellaScambio = d + "Pdf";
  AzzeraParametriMulti();
  if (!SalvaParametriMulti()) std::abort();
  RecArchivio& articoli = Articoli();
  articoli.Arita = 2;
  articoli.DatiCampi[2].NomeCampo = "Aliquota";
  articoli.DatiCampi[2].NFTAB = "AliqIva";
  articoli.DAT.CorrCampiDef[CampoDefAliquotaIva] = 2;
  ArchArticoli = &articoli;
  if (FILE* t = std::fopen((d + "AliqIva.tab").c_str(), "wb")) {
    const std::string testo = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 22) + "\r\nAliquota ordinaria\r\n" +
                              FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 10) + "\r\nAliquota ridotta\r\n";
    std::fwrite(testo.data(), 1, testo.size(), t);
    std::fclose(t);
  }
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  DocAttivo.NumDocAttivo = 1;
  AzzeraTestata();
  RecTestataDoc& h = TestataDoc;
  h.NomeDestinatario = "Rossi & C. S.r.l.";
  h.Indirizzo = "Via Po 1";
  h.Citta = "Roma";
  h.Cap = "00100";
  h.PartitaIva = "12345670017";
  h.NumeroDoc = 1;
  SvuotaRighe();
  for (int i = 0; i < righe; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(i);
    r->Riga.Descrizione = "Articolo di prova numero " + std::to_string(i);
    r->Riga.UnitaMisura = "PZ";
    r->Riga.Quantita = i % 7 + 1;
    r->Riga.Prezzo = 1.5 + i;
    r->Riga.CodiceIva = i % 2 ? 22 : 10;
    r->Riga.Sconto1 = i % 3 ? 0 : 10;
    AccodaRiga(r);
  }
  CalcolaTotaliDocumento();
  f.Ed_Piva1.Text = "12345670017";
  f.Ed_NumInvio1.Text = "00001";
  f.Ed_CodUf1.Text = "ABC1234";
  f.Cb_FormTr1.ItemIndex = 1;
  f.Ed_Piva2.Text = "12345670017";
  f.Ed_RagSoc2.Text = "Fornitore S.r.l.";
  f.Ed_Ind2.Text = "Via Roma 2";
  f.Ed_Cap2.Text = "47121";
  f.Ed_Cit2.Text = "Forli";
  f.Ed_ProgrFile1.Text = CalcolaProgressivoFile();
  FinestraFatturaXml.FormDocXml = &f;
}

// The lines, the items archive and the window's hold let go.
inline void Pulisci() {
  SvuotaRighe();
  ArchArticoli = nullptr;
  FinestraFatturaXml = RecFinestraFatturaXml{};
}

}  // namespace fatturapaprova
