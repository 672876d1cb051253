// Shows the archive parameters window, page by page, for the clients and the items archive, and
// the field activation window for both, on the shipped archives, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps their pictures (TFormSysArc-<archive>-<page>.png,
// TFormArcAtt-<archive>.png).
//   qorvane_mostra_pararchivi --program-dir PROGRAMMA
#include <cstdio>
#include <memory>
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "support/ArchiviDistribuiti.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "shell/qoArcAttForm.h"
#include "shell/qoSysArcForm.h"

// Loads the shipped client and item archives from a private copy and, for each, opens the
// parameters window and then the field activation window. Both windows are driven by the local
// function passi, whose timer walks through a list of picture names and actions while ShowModal
// blocks. The last action in each list clicks the cancel button, which ends ShowModal and lets the
// loop go on. A window gets its archive before its lists and controls are filled.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_pararchivi");
  if (!avvio.Valido()) return 2;
  const std::string dati = PercorsoProgramma(".Archivi");
  ForceDirectories(dati);
  qortest::CopiaArchiviDistribuiti(IncludeTrailingPathDelimiter(dati));
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaServer = dati;

  auto clienti = std::make_unique<RecArchivio>();
  clienti->TipoArc7 = AClienti7;
  auto articoli = std::make_unique<RecArchivio>();
  articoli->TipoArc7 = AArticoli78;
  // The second archive is not tried when the first fails, and either failure ends the run with
  // status 1 before any window opens.
  if (!CaricaArchivio(clienti.get(), "CLIENTI", false, true) || !CaricaArchivio(articoli.get(), "ARTICOLI", false, true)) {
    std::fprintf(stderr, "Archivi non caricati\n");
    return 1;
  }
  // Options are switched on in memory after loading, because loading comes first and the windows
  // read their state from DAT.
  clienti->DAT.ContrDuplInserOk = clienti->DAT.InserCodAutoOk = clienti->DAT.GestNomiPagInsAnagOk = true;
  clienti->DAT.TP_ORDINA_AUTO = 1;
  articoli->DAT.InsCodBarAutoOk = true;
  articoli->DAT.NumCodFornit = 3;

  // Each tick saves the picture of one step, then runs the next step's action; the last one closes.
  auto passi = [&](TForm& f, std::vector<std::pair<std::string, std::function<void()>>> azioni) {
    auto t = std::make_shared<TTimer>();
    // The step counter is shared so that it keeps its value from one tick to the next and after
    // passi has returned.
    auto i = std::make_shared<size_t>(0);
    t->Interval = 600;
    // The steps are copied into the handler, but the form is held by reference and must still
    // exist at every tick.
    t->OnTimer = [&f, azioni, t, i](TObject*) {
      // The picture is taken before the action, so each name describes the page that the previous
      // step left open.
      guarda::SalvaImmagine(f, azioni[*i].first);
      azioni[*i].second();
      // Stops after the last step; another tick would read past the end of the list.
      if (++*i >= azioni.size()) t->Enabled = false;
    };
    return t;
  };
  for (RecArchivio* a : {clienti.get(), articoli.get()}) {
    const std::string nome = TrovaNomeTipo(a->TipoArc7);
    {
      TFormSysArc f;
      f.Archivio = a;
      f.RiempiListeCampi();
      f.Caption = "Parametri Archivio " + nome;
      f.RiempiControlli();
      f.NoteAiuto.Collega(f, f.Name, f.RichEdit1, f.Panel_Aiuto, f.CheckBox27, UltStampe.MostraPannelloAiuto);
      // The first picture, "Vari", is of this page, so it is selected before the timer starts.
      f.PageControl1.ActivePage = &f.TabSheet3;
      // At about 600 ms "Vari" is saved and page 0 selected, at 1200 ms "Inserimento" is saved and
      // page 1 selected, at 1800 ms "Parametri" is saved and the window cancelled.
      auto t = passi(f, {{"TFormSysArc-" + nome + "-Vari.png", [&f] { f.PageControl1.SelectPage(0); }},
                         {"TFormSysArc-" + nome + "-Inserimento.png", [&f] { f.PageControl1.SelectPage(1); }},
                         {"TFormSysArc-" + nome + "-Parametri.png", [&f] { f.BitBtn_Annulla.Click(); }}});
      f.ShowModal();
    }
    {
      TFormArcAtt f;
      f.Archivio = a;
      // True for the items archive by its type alone, whatever its parameter says.
      f.Articoli = a->DAT.TipoArchArticoliOk || a->TipoArc7 == AArticoli78;
      f.Estensione = "pac";
      f.Label1.Caption = nome;
      f.Caption = "Personalizzazione Anagrafica " + nome;
      f.Prepara();
      auto t = passi(f, {{"TFormArcAtt-" + nome + ".png", [&f] { f.PageControl1.ActivePage = &f.TabSheet_Pers; }},
                         {"TFormArcAtt-" + nome + "-Personalizzate.png", [&f] { f.BitBtn_Annulla.Click(); }}});
      f.ShowModal();
    }
  }
  // The elements are released while the archive objects still exist; the unique pointers delete
  // those objects at the end of main.
  LiberaElementi(clienti.get());
  LiberaElementi(articoli.get());
  return 0;
}
