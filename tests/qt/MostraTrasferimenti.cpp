// Shows the transfer window and the selection window on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "finestra" the transfer window for DdT to invoices,
// "duplica" the same for duplicating invoices, "selezione" the documents to transfer with three DdT,
// "stampa" two DdT of one client made into one invoice and that invoice in the print window.
//   qorvane_mostra_trasferimenti --program-dir PROGRAMMA finestra|duplica|selezione|stampa
#include <string>
#include <utility>

#include "archive/qoArcCar.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "support/ArchiviDistribuiti.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "transfers/qoTrasf.h"
#include "transfers/qoTrasfD.h"
#include "transfers/qoTrasfR.h"

namespace {

void Ddt(int32_t n, const std::string& nome, int32_t cliente) {
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2025;
  DocAttivo.NumDocAttivo = n;
  AzzeraChiave();
  AzzeraTestata();
  TestataDoc.NomeDestinatario = nome;
  TestataDoc.CodiceDestinatario = cliente;
  TestataDoc.NumeroDoc = n;
  TestataDoc.GiornoDoc = static_cast<uint16_t>(n), TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2025;
  TestataDoc.TotaleImponibile = 100 * n, TestataDoc.TotaleIva = 22 * n, TestataDoc.TotaleDocumento = 122 * n;
  ChiaveDoc.CodiceDestinatario = cliente;
  SvuotaRighe();
  RecRigaDoc* r = NuovaRiga();
  AccodaRiga(r);
  r->Riga.Codice = "ART" + std::to_string(n);
  r->Riga.Descrizione = "Articolo di prova";
  r->Riga.Quantita = n;
  r->Riga.Prezzo = 100;
  SalvaDocumento(true);
  AggiornaUltimoNumero();
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_trasferimenti", "finestra|duplica|selezione|stampa");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string dati = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7}}) {
    *p = new RecArchivio;
    (*p)->TipoArc7 = tipo;
  }
  // Loaded as the program has them, before any document: their numbers name the document files.
  if (!CaricaArchiviTipo(AArtCliFor7)) return 1;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2025;
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "selezione") {
    Ddt(1, "Rossi Mario", 1);
    Ddt(2, "Rossi Mario", 1);
    Ddt(3, "Bianchi & Figli", 2);
    ImpostazioniTrasf.Tipo = 5;
    ImpostazioniTrasf.AnnoOrigine = 2025;
    CercaDocumentiDaTrasferire();
    ApriDocumentiDaTrasferire("Documenti da trasferire", "Trasferisci", "", 5, true);
    SvuotaListaDocDaTrasferire();
  } else if (vista == "stampa") {
    Ddt(1, "Rossi Mario", 1);
    Ddt(2, "Rossi Mario", 1);
    ImpostazioniTrasf.Tipo = 5;
    ImpostazioniTrasf.AnnoOrigine = ImpostazioniTrasf.AnnoNuovo = 2025;
    ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3;
    ImpostazioniTrasf.PrimoNumero = 1;
    if (!EseguiTrasferimento(false)) return 1;
    DocAttivo.AnnoLavoro = 2025;
    // Once the print window shows, "-> PDF" makes the invoice's PDF.
    TTimer pdf;
    pdf.Interval = 400;
    pdf.OnTimer = [&pdf](TObject*) {
      if (auto* f = guarda::Trova<TFormFattSt>()) {
        pdf.Enabled = false;
        f->BitBtn_Pdf.Click();
      }
    };
    StampaDocumentoNumeroFinestra(1, EsitoTrasf.Generati.front(), 1);
  } else {
    ApriTrasferimento(vista == "duplica" ? 9 : 5);
  }
  return 0;
}
