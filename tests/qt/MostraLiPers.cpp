// Shows the personal price-list window with a few rows on a real display, closed by a timer, so
// that QOR_SCREENSHOT_DIR keeps its picture.
//   qorvane_mostra_lipers --program-dir PROGRAMMA
#include <string>

#include "archive/qoglLiPe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "guarda/Guarda.h"
#include "masterdata/qoLiPersForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_lipers");
  if (!avvio.Valido()) return 2;
  const std::string cartella = avvio.Cartella();
  Cartelle.CartellaArchivi = cartella;
  Cartelle.CartellaDocumenti = cartella;
  AggiornaDataOggi();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  const struct {
    const char* codice;
    double prezzo;
    float s1;
    uint8_t s2;
  } righe[] = {{"BUL-M6", 0.18, 10, 5}, {"VIT-4X30", 0.07, 0, 0}, {"DAD-M8", 0.05, 15, 0}, {"RON-10", 0.03, 0, 0},
               {"TAS-FISCHER8", 0.21, 20, 10}};
  for (const auto& r : righe) {
    RigaListinoPers* p = AggiungiRigaListinoPers();
    p->Dati.Codice = r.codice;
    p->Dati.Prezzo = r.prezzo;
    p->Dati.Sconto1 = r.s1;
    p->Dati.Sconto2 = r.s2;
  }
  TFormLiPers f;
  f.ListinoCliente = 2;
  f.RiempiGriglia();
  const char* descrizioni[] = {"Bulloni testa esagonale M6", "Viti autofilettanti 4x30", "Dadi M8 zincati",
                               "Rondelle piane 10 mm", "Tasselli in nylon 8 mm"};
  for (int r = 1; r <= 5; ++r) f.StringGrid1.Cells(lpDescrizione, r) = descrizioni[r - 1];
  const char* valori[TFormLiPers::kVociPannello] = {"0,20", "0,19", "0,18", "0,17", "0,16", "2", "0,19",
                                                     "0,09", "0,08", "0,08", "0,085", "0,086", "PZ",
                                                     "Ferr. Rossi, Vit...", "03/03/25 10/01/25"};
  // No items archive here: the panel shows made-up values of the first row's item.
  f.OnShow = [&](TObject* s) {
    f.FormShow(s);
    for (int i = 0; i < TFormLiPers::kVociPannello; ++i) f.Valori[i].Caption = valori[i];
    f.Button_VisArticolo.Visible = true;
  };
  f.Caption = "Listino Personalizzato di: Rossi Mario / Pisa";
  f.ShowModal();
  LiberaListinoPers();
  return 0;
}
