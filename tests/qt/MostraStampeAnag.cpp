// Shows the master-data list window (both tabs), the print-module window (each tab), the text
// printouts' parameter dialog and the paged preview, closed by timers, so that QOR_SCREENSHOT_DIR
// keeps their pictures.
//   qorvane_mostra_stampeanag --program-dir PROGRAMMA
#include <cstdio>
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "printing/qoAnStParForm.h"
#include "printing/qoAntSt3Form.h"
#include "printing/qoStAnagForm.h"
#include "printing/qoStModu.h"
#include "printing/qoStModuForm.h"
#include "support/ArchiviDistribuiti.h"

namespace {

// Shows f, saving one picture per page of pc (prefix-01.png ...), then clicks chiudi.
void MostraPagine(TForm& f, TPageControl& pc, const std::string& prefisso, TButton& chiudi) {
  // The page selected on one tick is photographed on the next, which leaves 900 ms for it to be
  // painted. With two visible pages, the first tick selects page 0, the second saves -01 and
  // selects page 1, and the third saves -02 and clicks chiudi. The handler holds references to
  // locals, which is sound because ShowModal does not return until the window closes.
  TTimer t;
  t.Interval = 900;
  int pagina = -1;
  t.OnTimer = [&](TObject*) {
    if (pagina >= 0) {
      char nome[64];
      std::snprintf(nome, sizeof nome, "%s-%02d.png", prefisso.c_str(), pagina + 1);
      guarda::SalvaImmagine(f, nome);
    }
    // Skips hidden tabs; the bound is tested first, so Pages is not asked for an index past the
    // end. File numbers follow the page index, so a hidden tab leaves a gap in them.
    while (++pagina < pc.PageCount() && !pc.Pages(pagina)->TabVisible) {
    }
    if (pagina >= pc.PageCount()) {
      // Stopped before the click, so no further tick can run with pagina past the last page.
      t.Enabled = false;
      chiudi.Click();
      return;
    }
    pc.ActivePageIndex = pagina;
  };
  f.ShowModal();
}

}  // namespace

// Loads the client archive, adds two clients to it and then shows four windows in turn. Each
// window lives in its own block, so it is destroyed, together with its timer, before the next one
// is built.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_stampeanag");
  if (!avvio.Valido()) return 2;
  const std::string archivi = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(archivi);
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = archivi;
  ArchClienti = new RecArchivio;
  ArchClienti->NOME_ARCH7 = "CLIENTI";
  if (!CaricaArchiviTipo(AClienti7)) return 1;
  RecArchivio* a = ArchClienti;
  ELEM* ultimo = nullptr;
  const char* dati[][3] = {{"C001", "Rossi Mario", "Via Roma 1"}, {"C002", "Bianchi Srl", "Corso Italia 22"}};
  int32_t codice = 0;
  for (const auto& d : dati) {
    std::string testo;
    // Array columns count from 0 and field definitions from 1, hence i + 1. All three fields are
    // written into the one string testo, which becomes the element's text.
    for (int i = 0; i < 3; ++i) ScriviCampo(a, testo, d[i], TrovaCampoDef(a, i + 1));
    ++codice;
    // ultimo carries the element just added into the next call, so the second client is appended
    // after the first; the numbers passed are 1 and 0, then 2 and 1.
    ultimo = AccodaElemento(a, ultimo, codice, codice - 1, testo);
  }
  ImpostaValidoSel(a->PE, true);
  a->PElemtr = a->PE;
  {
    TFormStAnag f;
    f.Prepara(a, 0);
    MostraPagine(f, f.PageControl1, "TFormStAnag", f.Button_Fine);
  }
  {
    IniziaModulo();
    // The module is filled and saved before the window is prepared, so there is already one with
    // content to show.
    ParametriModulo.Righe[3] = {"Nome", "[Ragione Sociale]", {RecParModu{"Arial", 80, 1, 0, 12, 0, 20, 30}}};
    SalvaModulo("F24");
    TFormStModu f;
    f.Prepara(a, true);
    MostraPagine(f, f.PageControl1, "TFormStModu", f.Button_Chiudi);
  }
  {
    TStringGrid g;
    g.ColCount = 4;
    g.RowCount = 2;
    g.SetRowCells(0, {"N.", "Codice", "Ragione Sociale", "Indirizzo"});
    TFormAnStParametri f;
    f.Prepara(g, 0, 3, "SSN", true);
    // The returned timer must be kept in a local: it has to stay alive while ShowModal runs.
    auto t = guarda::FotografaEChiudi(f, "TFormAnStParametri.png", f.BitBtn_Annulla);
    f.ShowModal();
  }
  {
    // A minimal RTF document: \fs20 counts half points, so the text is 10 point, and each \par
    // ends one of the 150 lines. The closing brace added after the loop completes the outer group.
    std::string testo = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 ";
    for (int i = 1; i <= 150; ++i) testo += "Riga di prova numero " + std::to_string(i) + "\\par ";
    testo += "}";
    const std::string file = avvio.Cartella() + "Anteprima.rtf";
    WriteWholeFile(file, testo);
    TFormAnteprimaSt3 f;
    f.CaricaTestoAnteprima(file);
    f.PageControl1.ActivePage = &f.TabSheet_Anteprima;
    f.ComboBox_Scala.Select(psmMultiPage);
    f.Edit_Colonne.Text = "2";
    f.ComboBox_Scala.Select(psmMultiPage);
    auto t = guarda::FotografaEChiudi(f, "TFormAnteprimaSt3.png", f.Button_Esci, 1200);
    f.ShowModal();
  }
  delete ArchClienti;
  ArchClienti = nullptr;
  return 0;
}
