// Shows the document number window, the numbering-series chooser and the postings window on a real
// display, each closed by a timer, so that QOR_SCREENSHOT_DIR keeps their pictures: "numero" a new
// sales invoice in a run of insertions, "registrato" a posted invoice opened for change,
// "bollettari" the series chooser of sales invoices, "scarico" the postings of an invoice,
// "totale" the total dialog, "aggiorna" the refresh dialog, "esporta" the copy-target window,
// "importa" the line import settings, "analisi" the analysis of three lines.
//   qorvane_mostra_documenti --program-dir PROGRAMMA numero|registrato|bollettari|scarico|totale|aggiorna|esporta|importa|analisi
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "documents/qoAnlDtt.h"
#include "documents/qoDttSto.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/ui/Grids.h"
#include "documents/qoExpDoc.h"
#include "documents/qoImpDat.h"
#include "documents/qoLegTot.h"
#include "documents/qoScaric.h"
#include "documents/qobolfat.h"
#include "documents/qonumfat.h"
#include "documents/qopAggDet.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_documenti", "numero|registrato|bollettari|scarico|totale|aggiorna|esporta|importa|analisi|storico");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = cartella;
  Cartelle.CartellaDocumenti = cartella;
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  Bollettari[LeggiIndiceTipoDoc()].BollettarioPredefinito = 1;
  ImpostaBollettario(1);
  DocAttivo.NumDocAttivo = 42;
  AzzeraChiave();
  AzzeraTestata();
  TestataDoc.NomeDestinatario = "Rossi Mario & Figli s.n.c.";
  TestataDoc.CodiceDestinatario = 7;
  TestataDoc.Aggiornamenti = 3;
  ChiaveDoc.CodiceDestinatario = 7;
  SvuotaRighe();
  SalvaDocumento(true);
  AggiornaUltimoNumero();

  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "numero") {
    ChiediNumeroDocumento(false, false, true, "", 0);
  } else if (vista == "registrato") {
    ChiediNumeroDocumento(true, false, false, "", 0);
  } else if (vista == "bollettari") {
    ScegliBollettario(1, true);
  } else if (vista == "totale") {
    double totale = 1234.56;
    bool soloRiga = false, perPrezzo = true;
    ChiediTotaleDocumento("Assegna Totale Documento", "Totale Documento", totale, soloRiga, perPrezzo, true, true, true);
  } else if (vista == "aggiorna") {
    std::string scelta = "SNS";
    ScegliDatiDaAggiornare("Descrizione|Prezzo|IVA|Unità di Misura|Categorie|Costo", scelta);
  } else if (vista == "esporta") {
    ApriEsportaDocumento("");
  } else if (vista == "importa") {
    ApriParametriImportazione();
  } else if (vista == "analisi") {
    const struct {
      const char* codice;
      const char* descrizione;
      double quantita, prezzo, costo, sconto;
    } righe[] = {{"A100", "Bulloni M6 zincati", 10, 1.5, 0.8, 10}, {"B200", "Viti autofilettanti", 4, 12, 13, 0},
                 {"C300", "Rondelle", 100, 0.1, 0, 0}};
    for (const auto& r : righe) {
      RecRigaDoc* n = NuovaRiga();
      n->Riga.Codice = r.codice;
      n->Riga.Descrizione = r.descrizione;
      n->Riga.UnitaMisura = "PZ";
      n->Riga.Quantita = r.quantita;
      n->Riga.Prezzo = r.prezzo;
      n->Riga.Costo = r.costo;
      n->Riga.Sconto1 = r.sconto;
      n->Riga.CodiceIva = 22;
      AccodaRiga(n);
    }
    ApriAnalisiDocumento("Analisi Dati dettaglio Fattura N. 42", true);
  } else if (vista == "storico") {
    DataOggi.GiornoOggi = 5, DataOggi.MeseOggi = 3, DataOggi.AnnoOggi = 2024;
    for (int salvataggio = 0; salvataggio < 2; ++salvataggio) {
      SvuotaRighe();
      for (int i = 0; i < 3 + salvataggio; ++i) {
        RecRigaDoc* n = NuovaRiga();
        n->Riga.Codice = "A" + std::to_string(100 + i);
        n->Riga.Descrizione = "Bulloni M" + std::to_string(6 + i) + " zincati";
        n->Riga.UnitaMisura = "PZ";
        n->Riga.Quantita = 10 + i;
        n->Riga.Prezzo = 1.5 + i;
        n->Riga.Costo = 0.8 + i;
        n->Riga.CodiceIva = 22;
        AccodaRiga(n);
      }
      ScriviStatisticheRighe();
    }
    TStringGrid righe;
    righe.ColCount = 18;
    ApriStoricoDettaglio(righe, 42, 1);
  } else {
    uint8_t valore = 5;
    ModificaStatoDocumento(valore, true);
  }
  return 0;
}
