// Shows the counter sale and its parameters on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "parametri" the sale's parameters, "carico" the
// loading's, "vendita" the sale window with a few lines on the page "Dati " (also kept as
// TFormVenDet-righe.png, then its pages "Tastierino", "Totali", "Info", "Stampa", "Touch-screen" and
// "Parametri" as TFormVenDet-<page>.png),
// "scarico" the unloading window, "scontrino" the fiscal receipt of three lines, one weighed (then, with its
// commands shown after a print to the exchange folder, TFormRegCas-istruzioni.png).
// "aggiorna" posts the three lines with "Aggiorna" and then opens the month card of account 04,
// where the sale's taxable row is (TFormScheda.png).
//   qorvane_mostra_banco --program-dir PROGRAMMA parametri|carico|vendita|scarico|scontrino|aggiorna
#include <string>
#include <utility>

#include "archive/qoArcRec.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglArch.h"
#include "cashjournal/qoFrDtPn.h"
#include "cashjournal/qpscheda.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglPnot.h"
#include "platform/os/QorFile.h"
#include "common/qoGlobal.h"
#include "archive/qoParSys.h"
#include "archive/qoglRighe.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoRegCasForm.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoSysDetForm.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "countersale/qoVenRiga.h"
#include "common/qolibTxt.h"
#include "common/qolibDate.h"
#include "documents/qoPrezziRiga.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"

namespace qoMostraBanco {

// An item with prices, costs, dates and stock, so that "Info" shows every label filled.
void ArticoloCompleto(const std::string& codice) {
  if (!ArchArticoli || CercaArticolo(codice, 1)) return;
  const std::pair<int, const char*> campi[] = {
      {1, ""},           {3, "Penne a sfera blu"}, {6, "1,50"},  {7, "1,40"},  {8, "1,30"},  {11, "5"},
      {12, "10"},        {15, "60"},               {22, "12"},   {23, "Cartoleria Rossi srl, Forniture Bianchi spa"},
      {24, "03/03/2025"}, {25, "10/01/2025"},      {28, "0,80"}, {29, "0,75"}, {30, "0,70"}, {31, "0,74"},
      {36, "1,45"},      {42, "12"},               {45, "scatola da 12"}, {52, "0,78"}};
  std::string t;
  CreaRigaVuota(t, false);
  for (const auto& [d, v] : campi)
    if (TrovaCampoDef(ArchArticoli, d) > 0) ScriviCampo(ArchArticoli, t, d == 1 ? codice : v, TrovaCampoDef(ArchArticoli, d));
  int32_t interno = CalcolaCodiceInterno(ArchArticoli);
  const int32_t n = AggiungiAnagrafica(ArchArticoli, t, interno);
  if (n >= 0) AccodaElemento(ArchArticoli, nullptr, interno, n, t);
}

}  // namespace qoMostraBanco

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_banco", "parametri|carico|vendita|scarico|scontrino|aggiorna");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string dati = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = dati;
  for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7},
                         {&ArchPersonale, APersonale78}}) {
    *p = new RecArchivio;
    (*p)->TipoArc7 = tipo;
  }
  // The posting rows of "Prima Nota", as the program registers them at start.
  RegistraServiziFrameDatPnco();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi, 8000);
  // The sale's lines are typed once the window shows, kept in a picture and cleared again, so
  // that closing asks nothing.
  TTimer righe;
  int passo = 0;
  righe.Interval = 700;
  righe.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormVenDet>();
    if (!f) return;
    TStringGrid& g = f->JvSg;
    std::string codici[] = {"A001", "A002", "B010"};
    // The first line takes the archive's first item, so that "Info" shows an item in full.
    if (ArchArticoli && ArchArticoli->PE) codici[0] = TogliSpazi(CampoArticolo(ArchArticoli->PE, 1));
    const char* descrizioni[] = {"Penne a sfera blu", "Quaderno a righe A4", "Risma carta 80 g"};
    if (passo == 0) {
      qoMostraBanco::ArticoloCompleto(codici[0]);
      f->PageControl1.ActivePage = &f->TabSheet_Dati;
      for (int r = 0; r < 3; ++r) {
        g.Cells(cvCodice, r + 1) = codici[r];
        g.Cells(cvDescrizione, r + 1) = descrizioni[r];
        g.Cells(cvQuantita, r + 1) = std::to_string(r + 2);
        g.Cells(cvPrezzo, r + 1) = "1,50";
        g.Cells(cvImporto, r + 1) = "3,00";
        g.Cells(cvIva, r + 1) = "22";
        AggiornaRigaVendita(*f, r + 1);  // the row marks: these codes are not in the archive
      }
    } else if (passo == 1 && vista == "aggiorna") {
      f->Button_Aggiorna.Click();
      f->ModalResult = mrCancel;
    } else if (passo == 1) {
      guarda::SalvaImmagine(*f, "TFormVenDet-righe.png");
      // The keypad shows only with the quick search.
      f->TabSheet_Tastierino.TabVisible = true;
      f->PageControl1.ActivePage = &f->TabSheet_Tastierino;
    } else if (passo == 2) {
      guarda::SalvaImmagine(*f, "TFormVenDet-tastierino.png");
      f->PageControl1.ActivePage = &f->TabSheet_Totali;
      g.Row = 1;
    } else if (passo == 3) {
      guarda::SalvaImmagine(*f, "TFormVenDet-totali.png");
      f->PageControl1.ActivePage = &f->TabSheet_Info;
      g.Row = 1;
      CalcolaTotaliVendita(*f);
      AggiornaRigaCorrente(*f);
    } else if (passo == 4) {
      guarda::SalvaImmagine(*f, "TFormVenDet-info.png");
      f->PageControl1.ActivePage = &f->TabSheet_Stampa;
    } else if (passo == 5) {
      guarda::SalvaImmagine(*f, "TFormVenDet-stampa.png");
      f->TabSheet_Touch.TabVisible = true;
      f->PageControl1.ActivePage = &f->TabSheet_Touch;
    } else if (passo == 6) {
      guarda::SalvaImmagine(*f, "TFormVenDet-touch.png");
      f->PageControl1.ActivePage = &f->TabSheet_Parametri;
    } else if (passo == 7) {
      guarda::SalvaImmagine(*f, "TFormVenDet-parametri.png");
    } else if (passo == 8)
      for (int r = 1; r <= 3; ++r) g.Cells(cvCodice, r) = g.Cells(cvDescrizione, r) = "";
    ++passo;
  };
  // The parameters window is kept in a picture of its own once it shows.
  TTimer foto;
  foto.Interval = 1500;
  foto.OnTimer = [&](TObject*) {
    if (auto* f = guarda::Trova<TFormSysDet>()) {
      foto.Enabled = false;
      guarda::SalvaImmagine(*f, "TFormSysDet-" + vista + ".png");
    }
  };
  TTimer stampa;
  stampa.Interval = 1500;
  stampa.OnTimer = [&](TObject*) {
    if (auto* f = guarda::Trova<TFormRegCas>()) {
      stampa.Enabled = false;
      f->Debug1->Click();
      f->BitBtn1.Click();
      guarda::SalvaImmagine(*f, "TFormRegCas-istruzioni.png");
    }
  };
  if (vista == "scontrino") {
    ParametriSys.ModelloStampanteFiscale = 2;
    ParametriSys.PrezziIvaCompresaOk = true;
    Cartelle.CartellaRegCassa = avvio.Cartella();
    const char* descrizioni[] = {"Pane casereccio", "Formaggio di fossa stagionato", "Latte intero"};
    for (int i = 0; i < 3; ++i) {
      RecRigaDoc* r = NuovaRiga();
      r->Riga.Codice = "A00" + std::to_string(i + 1);
      r->Riga.Descrizione = descrizioni[i];
      // The cheese is weighed: 0,735 kg at 14,19, charged 10,43 and shown as weighed.
      r->Riga.Quantita = i == 1 ? 0.735 : i + 1;
      r->Riga.Prezzo = i == 1 ? 14.19 : 1.5 * (i + 1);
      r->Riga.CodiceIva = 22;
      AccodaRiga(r);
    }
    StampaScontrino("25,43", false);
    return 0;
  }
  if (vista == "parametri" || vista == "carico") {
    ApriParametriDettaglio(vista == "parametri");
  } else if (vista == "aggiorna") {
    Cartelle.CartellaPrimaNota = Cartelle.CartellaPnotaMag = dati;
    std::string conti;
    for (int i = 1; i <= 9; ++i) conti += "C000" + std::to_string(i) + "\r\nConto " + std::to_string(i) + "\r\n";
    WriteWholeFile(dati + "Conti.Dat", conti);
    UltVenDet.VenDetContiPnotaOk = true;
    ApriVenditaDettaglio(true);
    UltPnot.PnotNumeroConto = "04";
    UltPnot.PnotDescrConto = "Conto 4";
    ImpostaTipoContoAttivo('C');
    AggiornaDataOggi();
    PrimaNota.MeseAttivo = DataOggi.MeseOggi;
    PrimaNota.AnnoAttivo = DataOggi.AnnoOggi;
    ApriSchedaMensile();
  } else {
    ApriVenditaDettaglio(vista == "vendita");
  }
  return 0;
}
