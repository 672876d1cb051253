// Shows the warehouse journal windows on a real display, closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of each: "giornale" the journal window on 25 movements,
// "riscrivi" the rewrite window with its options, "cancella" the delete window, "ricerca" the
// journal search after a search, "totali" its totals page, "modifica" the edit of movement 3,
// "quantita" the current-quantity viewer on its totals, "modquantita" the edit of movement 2.
//   qorvane_mostra_pnotamag --program-dir PROGRAMMA
//       giornale|riscrivi|cancella|ricerca|totali|modifica|quantita|modquantita
#include <string>

#include "archive/qoglPnoM.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "warehouse/qoCanPnMForm.h"
#include "warehouse/qoCanPnMWin.h"
#include "warehouse/qoPnMmod.h"
#include "warehouse/qoPnMmodForm.h"
#include "warehouse/qoPnMqmd.h"
#include "warehouse/qoPnMqmdForm.h"
#include "warehouse/qoPnMqta.h"
#include "warehouse/qoPnMqtaForm.h"
#include "warehouse/qoPnMric.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

namespace {

// Writes sample movements for 2025 and opens one of the warehouse journal windows on them.
// ScriviGiornale and ScriviQuantita fill two separate journals, told apart by the flag given to
// both PercorsoPnotaMag and ScriviMovimentoMag, and each view calls the one it needs before
// creating its window. The branches then do by hand what opening the window involves: set the year
// or the dates, run the loading functions, and only then show it. The rewrite and delete views
// write no movements.
void ScriviGiornale() {
  // An existing journal is kept, so a second run in the same folder does not add the 25 movements
  // again.
  if (FileExists(PercorsoPnotaMag(2025, false))) return;
  for (int i = 1; i <= 25; ++i) {
    RecMovMag m;
    // Types go round from 0 to 7: movement 7 has type 7, movement 8 type 0, movement 9 type 1.
    m.TipoMov = static_cast<uint16_t>(i % 8);
    // The remainder keeps the day between 1 and 28; movement 25 falls on the 26th.
    m.Giorno = static_cast<uint16_t>(1 + i % 28), m.Mese = 3, m.Anno = 2025;
    m.CodArt = "ART" + std::to_string(i % 5);
    m.DescrArt = "Vite a testa piana " + std::to_string(i % 5);
    // Only types 3 to 5 carry an amount, which here means movements 3 to 5, 11 to 13 and 19 to 21.
    m.Qta = i, m.Costo = 1.5, m.Importo = i % 8 >= 3 && i % 8 <= 5 ? 2.75 : 0;
    m.Sconto = i % 3 == 0 ? 10 : 0;
    m.NumDoc = std::to_string(100 + i);
    m.Nominativo = "Rossi Ferramenta srl";
    ScriviMovimentoMag(m, false);
  }
}

void ScriviQuantita() {
  if (FileExists(PercorsoPnotaMag(2025, true))) return;
  double q = 0;
  for (int i = 1; i <= 25; ++i) {
    const int tipo = i % 12;
    // Types 3 to 5 take goods out, so their change is negative: movements 3 to 5 and 15 to 17.
    const double d = tipo >= 3 && tipo <= 5 ? -i : i;
    // The movement records the quantity before and after the change. Movement 2 goes from 1 to 3
    // and movement 3 from 3 to 0.
    RecMovMag m = MovimentoVariazioneQta(tipo, 1 + i % 28, 3, 2025, d, q, q + d, "ART" + std::to_string(i % 5),
                                         "Vite a testa piana " + std::to_string(i % 5), "PZ",
                                         std::to_string(100 + i), "Rossi Ferramenta srl", 0, 0, 0, 0);
    ScriviMovimentoMag(m, true);
    // Added after writing, so the next movement starts from the quantity this one ended with. The
    // running figure is a single one for all the item codes.
    q += d;
  }
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_pnotamag", "giornale|riscrivi|cancella|ricerca|totali|modifica|quantita|modquantita");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaServer = cartella;
  AggiornaDataOggi();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "giornale") {
    // The year goes both into the shared state and into the window's own control below, before the
    // page is loaded.
    StatoPnotaM.AnnoMostrato = 2025;
    ScriviGiornale();
    TFormPnotaM f;
    f.SpinEdit_Anno.Value = 2025;
    InizializzaPnotaMag(f);
    CaricaPaginaPnotaMag(f);
    f.ShowModal();
  } else if (vista == "ricerca" || vista == "totali") {
    ScriviGiornale();
    TFormPnMric f;
    ImpostaFinestraRicerca(f);
    // The dates are set after the window's general setup and before the filters and the search,
    // which come next in that order.
    f.DateTimePicker1.Date = EncodeDate(2025, 1, 1);
    f.DateTimePicker2.Date = EncodeDate(2025, 12, 31);
    ImpostaFiltriRicerca(f);
    f.CheckBox21Click(nullptr);
    EseguiRicercaPnotaMag(f);
    // The page is changed after the search has run, so the totals are shown with its results.
    if (vista == "totali") f.PageControl1.ActivePage = &f.TabSheet1;
    f.ShowModal();
  } else if (vista == "quantita") {
    ScriviQuantita();
    TFormPnMqta f;
    ImpostaFinestraQta(f);
    f.DateTimePicker1.Date = EncodeDate(2025, 1, 1);
    f.DateTimePicker2.Date = EncodeDate(2025, 12, 31);
    ImpostaFiltriQta(f);
    CercaMovimentiQta(f);
    f.PageControl1.ActivePage = &f.TabSheet1;
    f.ShowModal();
  } else if (vista == "modquantita") {
    ScriviQuantita();
    TFormPnMqmd f;
    // Number and year say which movement to load, so they are set before the loading call.
    f.Numero = 2;
    f.Anno = 2025;
    CaricaMovimentoQta(f);
    f.ShowModal();
  } else if (vista == "modifica") {
    ScriviGiornale();
    TFormPnMmod f;
    // The third movement written has type 3, day 4, code ART3, quantity 3, amount 2.75 and
    // discount 10, so no field among these is zero.
    f.Numero = 3;
    f.Anno = 2025;
    CaricaCategorieModifica(f);
    CaricaMovimentoModifica(f);
    f.ShowModal();
  } else {
    TFormCanPnM& f = FinestraCanPnM();
    // The same window serves both views, and this flag is set before the window is initialised.
    StatoCanPnM.Riscrittura = vista == "riscrivi";
    InizializzaCanPnM();
    if (vista == "riscrivi") {
      // The options are ticked between the initialisation and the two calls that set up and
      // describe the window.
      f.CheckBox4.Checked = true;
      f.CheckBox1.Checked = true;
      f.CheckBox2.Checked = true;
      f.CheckBox5.Checked = true;
      f.CheckBox_AggCst.Checked = true;
      f.CheckBox7.Checked = true;
    }
    ImpostaFinestraCanPnM();
    DescriviCanPnM();
    f.ShowModal();
    // From here on f refers to a released window and must not be used.
    LiberaFinestraCanPnM();
  }
  return 0;
}
