// Shows the account statement window of a client with a few movements on a real display: each
// lower page in turn ("Totali", "Stampa", "Dettagli Doc.", "Calcola Saldo") and the yearly view, a picture of each kept when
// QOR_SCREENSHOT_DIR is set (TFormEstCon_<page>.png), then closes it.
//   qorvane_mostra_estrattoconto --program-dir PROGRAMMA
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "support/ArchiviDistribuiti.h"

// Builds one client with five movements in memory and lets a timer walk the statement window
// through its pages. The client is appended to a CLIENTI archive loaded from a copy of the
// distributed files, and the movements go into the shared list StatoEstC.ListaEC before the window
// opens. The timer handler looks the window up by type, so it can be set up before the window
// exists. The result is 2 for an invalid start and 1 when CLIENTI cannot be loaded.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_estrattoconto", "");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  const std::string dati = cartella + "Archivi/";
  qortest::CopiaArchiviDistribuiti(dati);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = dati;
  CartelleProgramma.CartellaProgramma = cartella;
  AggiornaDataOggi();
  ArchClienti = new RecArchivio;
  ArchClienti->TipoArc7 = AClienti7;
  if (!CaricaArchivio(ArchClienti, "CLIENTI", false, true)) return 1;
  std::string t;
  CreaRigaVuota(t, false);
  // Positions are looked up by definition number (1 and 4 here), so the code does not depend on
  // where the loaded archive keeps these fields.
  ScriviCampo(ArchClienti, t, "Rossi Mario", TrovaCampoDef(ArchClienti, 1));
  ScriviCampo(ArchClienti, t, "Milano", TrovaCampoDef(ArchClienti, 4));
  ELEM* e = AccodaElemento(ArchClienti, nullptr, 1, 0, t);
  struct M {
    int g, m, a;
    const char* descr;
    const char* doc;
    double dare, avere;
  };
  int32_t p = 0;
  // The amounts are debit and then credit, and they close at zero: the running balance goes 1220,
  // 220, 220, 830, 0. The "Nota" row has neither amount.
  for (const M& x : {M{10, 1, 2025, "Fattura", "12", 1220, 0}, M{15, 2, 2025, "Incasso fattura 12", "", 0, 1000},
                     M{3, 3, 2025, "Nota", "", 0, 0}, M{20, 3, 2025, "Fattura", "31", 610, 0},
                     M{30, 4, 2025, "Bonifico", "", 0, 830}}) {
    RecMovEstC m;
    m.Giorno = static_cast<uint16_t>(x.g), m.Mese = static_cast<uint16_t>(x.m), m.Anno = static_cast<uint16_t>(x.a);
    m.Descrizione = x.descr;
    m.Operazione = x.doc;
    m.Dare = x.dare, m.Avere = x.avere;
    m.NumDoc = EstraiNumeroOperazione(x.doc);
    m.AnnoDoc = static_cast<uint16_t>(x.a);
    // Incremented before use, so the movements are numbered 1 to 5 in list order.
    m.Progressivo = ++p;
    StatoEstC.ListaEC.push_back(m);
  }
  int passo = 0;
  TTimer chiudi;
  chiudi.Interval = 1200;
  chiudi.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormEstCon>();
    if (!f) return;
    // A tick saves the page chosen by the previous tick and then selects the next, which leaves
    // each new page a full interval to be drawn. The counter moves only when the window was found,
    // so early ticks skip no page.
    switch (passo++) {
      case 0:
        f->JvSg.Row = 2;
        guarda::SalvaImmagine(*f, "TFormEstCon_Totali.png");
        f->PageControl1.ActivePage = &f->TabSheet_Stampa;
        break;
      case 1:
        guarda::SalvaImmagine(*f, "TFormEstCon_Stampa.png");
        f->PageControl1.ActivePage = &f->TabSheet_Dett;
        break;
      case 2:
        guarda::SalvaImmagine(*f, "TFormEstCon_Dettagli.png");
        f->PageControl1.ActivePage = &f->TabSheet_Saldo;
        break;
      case 3:
        guarda::SalvaImmagine(*f, "TFormEstCon_Saldo.png");
        // The yearly view is a page of the second page control, so the totals page is brought back
        // along with it.
        f->PageControl1.ActivePage = &f->TabSheet_Tot;
        f->PageControl2.ActivePage = &f->TabSheet_Anno;
        f->RadioGroup_Anno.ItemIndex = 1;
        break;
      case 4:
        guarda::SalvaImmagine(*f, "TFormEstCon_Anno.png");
        f->ModalResult = mrCancel;
        break;
      default:
        // Further ticks ask for the close again if the window is still open after step 4.
        f->ModalResult = mrCancel;
    }
  };
  {
    // The inner block destroys the window before the movements, the client and the archive it was
    // given are released below.
    TFormEstCon f;
    f.MostraElemento = true;
    ImpostaLarghezzeEC(f);
    EseguiEstrattoConto(f, ArchClienti, e, true, false);
  }
  chiudi.Enabled = false;
  LiberaEC();
  // The elements are released while the record that leads to them still exists, and then the
  // record itself is deleted.
  LiberaElementi(ArchClienti);
  delete ArchClienti;
  ArchClienti = nullptr;
  return 0;
}
