// Shows the master-data field analysis on a real display after counting a clients archive by city,
// one picture a page (TFormAnagrStat-0.png ... TFormAnagrStat-2.png), then the export window on
// its result grid, both pages (TFormExpTot-0.png, TFormExpTot-1.png).
//   qorvane_mostra_analisiarchivio --program-dir PROGRAMMA
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "archive/qoServAnag.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "statistics/qoAnagrStatForm.h"
#include "statistics/qoExpTot.h"
#include "statistics/qoExpTotForm.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_analisiarchivio");
  if (!avvio.Valido()) return 2;
  Cartelle.CartellaArchivi = avvio.Cartella() + "Archivi/";
  ForceDirectories(Cartelle.CartellaArchivi);
  RecArchivio a;
  a.TipoArc7 = AClienti7;
  a.NOME_ARCH7 = "CLIENTI";
  a.Arita = 3;
  const char* nomi[] = {"", "Ragione sociale", "Codice", "Citta"};
  int inizio = 1;
  for (int i = 1; i <= 3; ++i) {
    INF_CAMPI& c = a.DatiCampi[static_cast<size_t>(i)];
    c.NomeCampo = nomi[i];
    c.InizioCampo = inizio;
    c.LunghCampo = 20;
    c.CorrDaAttANum21_0Ana1Ric[0] = i;
    // Starts count from 1, giving 1, 21 and 41; the records below are padded to the same
    // 20-character columns, 60 in all.
    inizio += 20;
  }
  a.AritaAtt2_0Ana1Ric[0] = 3;
  const char* citta[] = {"Roma", "Milano", "Torino", "Roma", "Napoli", "Roma", "Milano", "Bari", "Roma", "Torino"};
  ELEM* ultimo = nullptr;
  for (int n = 0; n < 30; ++n) {
    std::string r = std::string("Cliente ") + std::to_string(n);
    r.resize(20, ' ');
    std::string codice = "C" + std::to_string(n);
    codice.resize(20, ' ');
    // The ten cities repeat three times over 30 records, so the count should give Roma 12, Milano
    // and Torino 6 each, Napoli and Bari 3 each.
    r += codice + citta[n % 10];
    r.resize(60, ' ');
    ultimo = AccodaElemento(&a, ultimo, n + 1, n, r);
    ultimo->ValidoSel = true;
  }
  // Answers at once as a search that succeeded, with the archive's first element as the one found.
  ApriRicerca = [](RecArchivio* x, const std::string&, bool, bool, bool, bool, bool, bool) {
    x->PElemtr = x->PE;
    return true;
  };
  // The export window runs inside the analysis timer's handler: a timer of its own drives it.
  TTimer esporta;
  esporta.OnTimer = [&](TObject*) {
    auto* e = guarda::Trova<TFormExpTot>();
    if (!e) return;
    guarda::SalvaImmagine(*e, "TFormExpTot-" + std::to_string(e->PageControl1.ActivePageIndex) + ".png");
    if (e->PageControl1.ActivePageIndex == 0)
      e->PageControl1.ActivePageIndex = 1;
    else
      e->ModalResult = mrCancel;
  };
  esporta.Interval = 700;
  TTimer t;
  int passo = -1;
  t.OnTimer = [&](TObject*) {
    auto* f = guarda::Trova<TFormAnagrStat>();
    if (!f) return;
    if (passo < 0) {
      f->ComboBox1.ItemIndex = 2;
      f->BitBtn3.Click();
    } else if (passo <= 2) {
      guarda::SalvaImmagine(*f, "TFormAnagrStat-" + std::to_string(passo) + ".png");
    }
    // Each page is shown on one tick and pictured on the next, which leaves it 700 ms to paint.
    // From -1, the first tick starts the count and shows page 0; the fourth saves page 2 and
    // exports; the fifth closes the window.
    ++passo;
    if (passo <= 2) {
      f->PageControl1.ActivePageIndex = passo;
    } else if (passo == 3) {
      esporta.Enabled = true;
      EsportaGrigliaTesto(f->StringGrid1, f->StringGrid1.ColCount, 6, 0, f->Edit2.Text);
      esporta.Enabled = false;
    } else {
      f->ModalResult = mrCancel;
    }
  };
  t.Interval = 700;
  t.Enabled = true;
  ApriAnalisiArchivio(&a);
  t.Enabled = false;
  LiberaElementi(&a);
  return 0;
}
