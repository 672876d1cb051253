// Shows the summary parameters and the document summary window on a real display, closed by a
// timer, so that QOR_SCREENSHOT_DIR keeps a picture of each: "parametri" the parameters of the
// sales invoices summary, "riepilogo" that summary over five invoices (one a credit note, two
// collected), "totali" its page of totals and analysis, "incassi" the collections summary on
// "Incasso multiplo" with two invoices gathered, "registro" the sales register.
//   qorvane_mostra_riepiloghi --program-dir PROGRAMMA parametri|riepilogo|totali|incassi|registro
#include <string>
#include <utility>

#include "archive/qoArcCar.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"

namespace {

// Saves five invoices of March 2025 and opens either the parameters window or the summary over
// them, in the mode and on the page named by the argument. Fattura works through the shared
// DocAttivo, TestataDoc and ChiaveDoc, so it clears header, key and rows before filling them for
// the next document. The archives are loaded before the first invoice is saved, and the summary's
// settings and document list are ready before its window opens. Timers then choose the page, take
// the picture and close the window.
void Fattura(int32_t n, const std::string& nome, int32_t cliente, bool reso, bool incassata) {
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2025;
  DocAttivo.NumDocAttivo = n;
  AzzeraChiave();
  AzzeraTestata();
  TestataDoc.NomeDestinatario = nome;
  TestataDoc.CodiceDestinatario = cliente;
  TestataDoc.NumeroDoc = n;
  // The day is n * 3, so invoice 5 falls on 15 March; numbers above 10 would run past the end of
  // the month.
  TestataDoc.GiornoDoc = static_cast<uint16_t>(n * 3), TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2025;
  // Tax is 22% of the taxable amount: invoice 3 has 300 + 66 = 366.
  TestataDoc.TotaleImponibile = 100 * n, TestataDoc.TotaleIva = 22 * n, TestataDoc.TotaleDocumento = 122 * n;
  TestataDoc.NotaCredito = reso;
  TestataDoc.CodiceIva[0] = 22, TestataDoc.ImponibileIva[0] = 100 * n;
  TestataDoc.Aggiornamenti = n == 2 || n == 5;
  TestataDoc.PartitaIva = "01234567890";
  if (incassata) {
    TestataDoc.Incassato = 1;
    TestataDoc.TestoPagamento = "Bonifico bancario";
    TestataDoc.ImportoPagamento = 122 * n;
    TestataDoc.GiornoPag = 31, TestataDoc.MesePag = 3, TestataDoc.AnnoPag = 2025;
  }
  ChiaveDoc.CodiceDestinatario = cliente;
  // Customer and date are held in both the header and the key, so this must give the same day,
  // month and year as the header above.
  ChiaveDoc.DataChiave = ChiaveData(n * 3, 3, 2025);
  SvuotaRighe();
  RecRigaDoc* r = NuovaRiga();
  // The row is filled through r after being appended, which relies on the list holding this very
  // node.
  AccodaRiga(r);
  r->Riga.Codice = "ART" + std::to_string(n);
  r->Riga.Descrizione = "Articolo di prova";
  // Quantity n at price 100 gives the header's taxable amount, e.g. 4 * 100 = 400 for invoice 4.
  r->Riga.Quantita = n;
  r->Riga.Prezzo = 100;
  SalvaDocumento(true);
  AggiornaUltimoNumero();
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_riepiloghi", "parametri|riepilogo|totali|incassi|registro");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string dati = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  // p is the address of a global archive pointer, so each new archive lands in the global itself,
  // with its type set before the loading below.
  for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7}}) {
    *p = new RecArchivio;
    (*p)->TipoArc7 = tipo;
  }
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2025;
  CaricaArchiviTipo(AArtCliFor7);
  const std::pair<const char*, int32_t> clienti[] = {{"Rossi Mario", 1}, {"Bianchi & Figli", 2}, {"Verdi S.r.l.", 3}};
  // n % 3 picks the customer: 1 and 4 go to Bianchi, 2 and 5 to Verdi, 3 to Rossi. Number 4 is the
  // credit note, 1 and 3 are collected.
  for (int n = 1; n <= 5; ++n) Fattura(n, clienti[n % 3].first, clienti[n % 3].second, n == 4, n == 1 || n == 3);
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi, 2500);
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  if (vista == "parametri") {
    RecParametriRiepilogo p;
    ApriDatiRiepilogo(p, 1);
  } else {
    DocAttivo.AnnoLavoro = 2025;
    // "incassi" gives mode 0 and "registro" 2; "riepilogo" and "totali" share mode 1 and differ
    // only in the page shown.
    StatoRiepilogo.ModoRiepilogo = vista == "incassi" ? 0 : vista == "registro" ? 2 : 1;
    // The page to look at, pictured as TFormRiepil_<vista>.png before the window closes.
    TTimer pagina;
    // The page is set at 600 ms and pictured at 1100 ms, so the shorter interval must stay with
    // this timer. Both switch themselves off at their first tick, whether or not the window is
    // found.
    pagina.Interval = 600;
    pagina.OnTimer = [&](TObject*) {
      pagina.Enabled = false;
      TFormRiepil* f = guarda::Trova<TFormRiepil>();
      if (!f) return;
      if (vista == "totali") {
        f->PageControl1.ActivePage = &f->TabSheet_Tot;
      } else if (vista == "incassi") {
        f->PageControl2.ActivePage = &f->TabSheet_IncM;
        for (int r : {2, 5}) {
          // The row is made current before the click handler and AggiungiIncasso run, so rows 2
          // and 5 are each handled in turn.
          f->JvSg.Row = r;
          f->JvSgClick();
          f->AggiungiIncasso();
        }
      }
    };
    TTimer foto;
    foto.Interval = 1100;
    foto.OnTimer = [&](TObject*) {
      foto.Enabled = false;
      if (TFormRiepil* f = guarda::Trova<TFormRiepil>()) guarda::SalvaImmagine(*f, "TFormRiepil_" + vista + ".png");
    };
    StatoRiepilogo.RiepilogoFatture = true;
    // This assignment replaces the whole structure, so the years have to be set after it.
    ParametriRiepilogo = RecParametriRiepilogo{};
    ParametriRiepilogo.AnnoDa = ParametriRiepilogo.AnnoA = 2025;
    CreaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo, 1, 99999999, 1, 99999999, 0, 0, 0, 2025, 2025, false);
    ApriFinestraRiepilogo(2025, 2025);
  }
  return 0;
}
