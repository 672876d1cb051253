// Shows the stock valuation window after a calculation and the stock rotation window with its
// grid and a column's help note, closed by timers, so that QOR_SCREENSHOT_DIR keeps their pictures.
//   qorvane_mostra_valrot --program-dir PROGRAMMA
#include <string>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/ArchiviDistribuiti.h"
#include "warehouse/qoPnMRotForm.h"
#include "warehouse/qoValMagForm.h"

// Fills a fresh article archive with three rows and then shows two windows one after the other,
// each modal and each photographed and closed by a helper started just before ShowModal. Both
// windows depend on the global ArchArticoli and on the folders set in Cartelle, so the archive is
// loaded, filled and given a selected row before the first form is built. An invalid start returns
// 2 and an archive that won't load returns 1.
int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_valrot");
  if (!avvio.Valido()) return 2;
  const std::string archivi = avvio.Cartella() + "Archivi/";
  qortest::CopiaArchiviDistribuiti(archivi);
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = archivi;
  ArchArticoli = new RecArchivio;
  ArchArticoli->NOME_ARCH7 = "ARTICOLI";
  if (!CaricaArchiviTipo(AArticoli78)) return 1;
  RecArchivio* a = ArchArticoli;
  // Each new element is appended after the one returned by the previous call; the first call has
  // no predecessor and passes null.
  ELEM* ultimo = nullptr;
  const char* dati[][4] = {{"VITE6", "Vite M6 zincata", "120", "0,12"},
                           {"DADO6", "Dado M6 autobloccante", "80", "0,08"},
                           {"RONDELLA", "Rondella piana 6 mm", "-5", "0,03"}};
  int32_t codice = 0;
  for (const auto& d : dati) {
    std::string testo;
    ScriviCampo(a, testo, d[0], TrovaCampoDef(a, 1));
    ScriviCampo(a, testo, d[1], TrovaCampoDef(a, 3));
    ScriviCampo(a, testo, d[2], TrovaCampoDef(a, 22));
    ScriviCampo(a, testo, d[3], TrovaCampoDef(a, 28));
    ++codice;
    ultimo = AccodaElemento(a, ultimo, codice, codice - 1, testo);
  }
  ImpostaValidoGrdSel(a->PE, true);
  a->PElemtr = a->PE;
  {
    TFormValMag f;
    f.RiempiScelte();
    f.CheckBox11.Checked = false;
    f.OpzioneClick(nullptr);
    f.Calcola(false);
    auto t = guarda::FotografaEChiudi(f, "TFormValMag.png", f.Button_Esci, 1000);
    f.ShowModal();
  }
  {
    ForceDirectories(CartelleProgramma.CartellaProgramma + "Help");
    TFormPnMRot f;
    f.PreparaGriglia(3);
    // The note's path is derived from the column title, so the grid must be prepared before the
    // title is read, and the file is written before column 4 becomes current.
    const std::string titolo = f.JvSg.Cells(4, 0);
    WriteWholeFile(PercorsoNotaColonnaRotazione(titolo),
                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 Nota della colonna " + titolo + "\\par}");
    f.JvSg.Col = 4;
    auto t = guarda::FotografaEChiudi(f, "TFormPnMRot.png", f.Button_Chiudi, 1000);
    f.ShowModal();
  }
  // Both forms have left their scopes by now, so neither outlives the archive.
  delete ArchArticoli;
  ArchArticoli = nullptr;
  return 0;
}
