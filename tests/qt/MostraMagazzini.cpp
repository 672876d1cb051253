// Shows the warehouse windows on a real display, closed by a timer, so that QOR_SCREENSHOT_DIR
// keeps a picture of each: "attivo" the active warehouse choice, "scarica" and "sposta" the
// warehouse window on three lines, "distinta" the bill of materials editor on three components.
//   qorvane_mostra_magazzini --program-dir PROGRAMMA attivo|scarica|sposta|distinta
#include <string>
#include <vector>

#include "archive/qoMagazz.h"
#include "archive/qoMagazzForm.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "guarda/Guarda.h"
#include "platform/ui/Forms.h"
#include "warehouse/qoProduz.h"
#include "warehouse/qoProduzForm.h"

namespace {

// Fills a three-item archive in memory and opens one warehouse window over it, picked by the first
// argument. Articoli must run before every branch of main, because Righe reads the descriptions
// from the global ArchArticoli and the bill of materials takes its items from there. Righe queues
// the document lines that only the "scarica" and "sposta" views use. The closing timer is set up
// before any window opens, since ShowModal returns only once the window is closed.
struct Campo {
  const char* nome;
  // def is the slot in CorrCampiDef, with 0 for a field that has none; lungh is the width in
  // characters inside the record text.
  int def, lungh;
  bool numero;
};
// The position here is the field number, counted from 1, and the value rows in Articoli follow the
// same order, so both must change together. The three warehouses are fields 5 to 7, right after
// the quantity in field 4.
const Campo kCampi[] = {{"Codice", 1, 10, false},         {"Descrizione", 3, 30, false}, {"UM", 4, 2, false},
                        {"Quantita", 22, 8, true},         {"MAGAZZINO Centrale", 0, 8, true},
                        {"Magazzino Roma", 0, 8, true},    {"Deposito Nord", 0, 8, true},
                        {"Costo Ultimo", 28, 8, true},     {"Peso", 48, 8, true}};

// An items archive in memory with three warehouses after "Quantità Attuale".
void Articoli() {
  RecArchivio* a = ArchArticoli = new RecArchivio;
  a->TipoArc7 = AArticoli78;
  int inizio = 1, n = 0;
  for (const Campo& c : kCampi) {
    ++n;
    a->DatiCampi[n].NomeCampo = c.nome;
    // Start positions count from 1 and add up the widths: 1, 11, 41, 43, 51, 59, 67, 75, 83, which
    // leaves inizio at 91.
    a->DatiCampi[n].InizioCampo = inizio;
    a->DatiCampi[n].LunghCampo = c.lungh;
    a->DatiCampi[n].NUMOK = c.numero ? 1 : 0;
    a->DatiCampi[n].ARRNM = c.numero ? 14 : 0;
    // The warehouse fields have def 0 and are skipped; otherwise each would write its number into
    // slot 0.
    if (c.def) a->DAT.CorrCampiDef[c.def] = n;
    inizio += c.lungh;
  }
  a->Arita = n;
  a->DAT.NumMagazzini = 3;
  // The fourth value is the sum of the next three, for example 60 = 40 + 20 + 0 for VITE; keep
  // that when changing a row.
  const std::vector<std::vector<std::string>> righe = {
      {"VITE", "Vite a testa piana", "PZ", "60", "40", "20", "0", "0,10", "0,01"},
      {"DADO", "Dado esagonale", "PZ", "12", "2", "10", "0", "0,05", "0,01"},
      {"STAFFA", "Staffa zincata", "PZ", "5", "0", "0", "5", "2,40", "0,30"}};
  ELEM* ultimo = nullptr;
  int32_t codice = 0;
  for (const auto& v : righe) {
    // The blank record is as wide as all the fields together, 91 - 1 = 90 characters.
    std::string t(static_cast<size_t>(inizio - 1), ' ');
    for (size_t i = 0; i < v.size(); ++i) ScriviCampo(a, t, v[i], static_cast<int>(i) + 1);
    ++codice;
    // The element returned is handed back on the next pass, so the items stay in the order VITE,
    // DADO, STAFFA that the "distinta" view counts on.
    ultimo = AccodaElemento(a, ultimo, codice, codice, t);
  }
}

void Righe() {
  // Measured against the first warehouse, the three lines differ: VITE asks 30 of 40, DADO asks 4
  // where there are 2, and STAFFA asks 2 where there are none.
  const std::pair<const char*, double> righe[] = {{"VITE", 30}, {"DADO", 4}, {"STAFFA", 2}};
  int m = 1;
  for (const auto& [codice, q] : righe) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = LeggiDescrizioneArticolo(codice);
    r->Riga.Quantita = q;
    r->Riga.CategoriaC = m++;
    AccodaRiga(r);
  }
  LeggiMagazziniRighe();
}

}  // namespace

int main(int argc, char** argv) {
  guarda::Avvio avvio(argc, argv, "qorvane_mostra_magazzini", "attivo|scarica|sposta|distinta");
  if (!avvio.Valido()) return 2;
  const std::string vista = avvio.Argomento(0);
  Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaServer = avvio.Cartella();
  AggiornaDataOggi();
  Articoli();
  TTimer chiudi;
  guarda::ChiudiUltimaFinestra(chiudi);
  if (vista == "attivo") {
    ImpostaMagazzinoAttivo(1);
    ScegliMagazzinoAttivo();
  } else if (vista == "scarica" || vista == "sposta") {
    Righe();
    TFormMagazz f;
    f.Prepara(vista == "sposta" ? 1 : 0, true);
    f.ShowModal();
  } else {
    TFormProduz f;
    // Two steps along the list from its first element reach STAFFA, so Articoli has to supply at
    // least three items.
    f.Prepara(ArchArticoli, ArchArticoli->PE->Psucc->Psucc, false, NessunaDistinta);
    f.CaricaGrigliaDistinta();
    const char* codici[] = {"VITE", "DADO"};
    for (int r = 1; r <= 2; ++r) {
      // Grid row 0 is left alone, so row r takes the code at r - 1.
      f.RiempiRigaArticolo(r, CercaArticolo(codici[r - 1], 1));
      f.JvSg.Cells(cdQuantita, r) = r == 1 ? "4" : "4";
    }
    f.JvSg.Cells(cdSfrido, 1) = "10";
    // The cells above were written from code, so the totals are worked out afterwards, once
    // quantities and scrap are in place.
    f.CalcolaTotaliDistinta(false);
    f.ShowModal();
  }
  return 0;
}
