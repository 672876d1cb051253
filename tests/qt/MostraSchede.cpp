// Shows the small master-data windows on a real display, each closed by a timer, so that
// QOR_SCREENSHOT_DIR keeps a picture of them: the tax-code calculator, the towns list, the goods
// destinations, the column figures, the bill-of-materials tree and the photo catalogue.
//   qorvane_mostra_schede --program-dir PROGRAMMA
#include <cstring>
#include <string>

#include "archive/qoArcEle.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "common/qoGlobal.h"
#include "guarda/Guarda.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoAlbero.h"
#include "masterdata/qoArSomm.h"
#include "masterdata/qoCatMulti.h"
#include "masterdata/qoCodFis.h"
#include "masterdata/qoTab_D_M.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

// Shows six master-data windows in turn, each closed by the shared timer. The first four work from
// values passed in and from files placed in the data folder beforehand; the last two use an items
// archive built in memory. Articolo makes each item as one fixed-width text, which can be read
// back only through the field layout that main sets first. Items come next, then photos and bills,
// which look the items up.
ELEM* Articolo(RecArchivio* a, int n, const std::string& codice, const std::string& descrizione) {
  auto campo = [](std::string s, size_t l) {
    // Resizing pads with blanks but also cuts: "ART1" gains six blanks to fill 10, while a longer
    // code would lose its end.
    s.resize(l, ' ');
    return s;
  };
  // The widths 10, 13, 30, 8 and 8 must agree, in this order, with lung in main.
  ELEM* e = AccodaElemento(a, nullptr, n, n,
                           campo(codice, 10) + campo("80012345" + std::to_string(n), 13) + campo(descrizione, 30) +
                               campo(std::to_string(n) + ",50", 8) + campo("", 8));
  e->ValidoSel = true;
  // Only the first item added is kept here; later calls leave it as it is.
  if (!a->PElemtr) a->PElemtr = e;
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_schede");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = cartella;
  Cartelle.CartellaDocumenti = cartella;
  Cartelle.CartellaServer = cartella;  // a bill is saved as a posting, under the data folder
  CopyFile(std::string(QOR_RESOURCES_DIR) + "/Capcf02.cap", cartella + "Capcf02.cap");
  CopyFile(std::string(QOR_RESOURCES_DIR) + "/Cap2009.cap", cartella + "Cap2009.cap");
  // The file name matches the "Dm_1_1" passed to ScegliDestinazioneMerce. Each destination takes
  // two lines, and the second one may be empty.
  WriteWholeFile(cartella + "Dm_1_1.tab",
                 "ROSSI SRL|Via Roma 12|Milano|\r\nmagazzino nord\r\nROSSI SRL|Corso Italia 3|Torino|\r\n\r\n");

  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);

  std::string r;
  CalcolaCodiceFiscale("ROSSI MARIO", "Milano", "", r, true);
  ScegliComune("CASTRO", kModoCap);
  ScegliDestinazioneMerce("Tabella delle Destinazioni Merce", "Dm_1_1", "", r);
  MostraCalcoloColonna("Analisi dati campo: Prezzo 1", 2, true, 1234, 0.5, 99.9, 4321.25);

  // A small items archive with a bill and two photos.
  ArchArticoli = new RecArchivio;
  RecArchivio* a = ArchArticoli;
  a->TipoArc7 = AArticoli78;
  a->NOME_ARCH7 = "ARTICOLI";
  a->DAT.TipoArchArticoliOk = true;
  a->DAT.GestFotoOk = true;
  a->Arita = 5;
  // Entry 0 is a filler, because fields are numbered from 1. The running start gives 1, 11, 24, 54
  // and 62, so each record is 69 characters long.
  const int lung[] = {0, 10, 13, 30, 8, 8};
  int inizio = 1;
  for (int i = 1; i <= 5; ++i) {
    a->DatiCampi[static_cast<size_t>(i)].InizioCampo = inizio;
    a->DatiCampi[static_cast<size_t>(i)].LunghCampo = lung[i];
    inizio += lung[i];
  }
  a->DAT.CorrCampiDef[1] = 1, a->DAT.CorrCampiDef[2] = 2, a->DAT.CorrCampiDef[3] = 3;
  a->DAT.CorrCampiDef[6] = 4, a->DAT.CorrCampiDef[7] = 5;
  const char* nomi[] = {"Tavolo da pranzo", "Gamba in faggio", "Vite 4x30", "Piano in rovere", "Sedia impagliata",
                        "Lampada da tavolo", "Mensola a muro"};
  for (int i = 0; i < 7; ++i) Articolo(a, i + 1, "ART" + std::to_string(i + 1), nomi[i]);
  for (int i : {1, 5}) {
    TBitmap foto(i == 1 ? 320 : 160, 200);
    TCanvas& c = foto.Canvas();
    c.Brush.Color = i == 1 ? 0x3060C0 : 0x208040;
    c.FillRect(TRect{0, 0, foto.Width(), foto.Height()});
    const std::string nome = CreaNomeFoto(a, TrovaElementoCodice(a->PE, i));
    // The photo's folder may not exist yet, so it is created before the file is saved.
    ForceDirectories(ExtractFilePath(nome));
    foto.SaveToJpegFile(nome);
  }
  auto distinta = [](int32_t codice, std::initializer_list<std::pair<const char*, float>> c) {
    // The component list is shared, so without this the second bill would also carry the
    // components of the first.
    LiberaDistinta();
    for (auto [cod, q] : c) {
      RecDistinta d;
      d.Codice = cod;
      d.Quantita = q;
      d.Sfrido = 10;
      d.UnMis = "NR";
      d.Pezzi = 1;
      Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(cod, 1));
    }
    SalvaDistinta(codice);
  };
  distinta(2, {{"ART3", 4}});
  // ART2 has its own bill, saved just before, so the tree gets a second level: 4 ART2 with 4 ART3
  // each make 16. ART9 is not among the seven items, so its lookup is for a code the archive
  // lacks.
  distinta(1, {{"ART2", 4}, {"ART4", 1}, {"ART9", 2}});
  MostraAlberoDistinta(a, a->PE);
  catalogo::MostraCatalogoFoto(a, true);
  return 0;
}
