// Every list that asks before sorting 1,500 rows or more: "Si" sorts it, "No" leaves it as it
// was. Five of them once did the opposite (the question's answer was read the wrong way round).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "cashjournal/qoTabP_N.h"
#include "cashjournal/qoTabP_NForm.h"
#include "cashjournal/qoTabSchForm.h"
#include "cashjournal/qpCodMovForm.h"
#include "cashjournal/qpricercForm.h"
#include "cashjournal/qpricercStrumenti.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpschedaRighe.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "masterdata/qoLiPersForm.h"
#include "printing/qoStAnagForm.h"
#include "receivables/qoRpEstC.h"
#include "receivables/qoRpEstCForm.h"
#include "statistics/qoAnalisi.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "transfers/qoRiepilForm.h"
#include "transfers/qoRpCatMForm.h"
#include "transfers/qoRpDettForm.h"
#include "transfers/qoRpOrdnForm.h"
#include "warehouse/qoPnMRotForm.h"
#include "warehouse/qoPnMqta.h"
#include "warehouse/qoPnMqtaForm.h"
#include "warehouse/qoPnMric.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoValMagForm.h"

namespace OrdinamentoGrandi_test {

// Exactly the row count named above, so each case sits on the lowest size that must still ask; one
// row fewer would not test the question.
constexpr int kRighe = 1500;

// Row r's key: a mixed order of 0..1499, zero-padded so that text and number order agree.
std::string Chiave(int r) {
  char b[8];
  // 7919 shares no factor with 1500, so rows 0 to 1499 get every key exactly once. The first five
  // are 00000, 00419, 00838, 01257 and 00176: the fall at row 4 means the starting order is
  // neither rising nor falling. The largest product, 1499 * 7919, still fits an int.
  std::snprintf(b, sizeof b, "%05d", (r * 7919) % kRighe);
  return b;
}

// Rows prima..prima+1499 of every column hold their key (so every "row in use" test holds).
void Riempi(TStringGrid& g, int prima, int extra = 1) {
  // Only ever widens: a grid that already has more columns keeps them, and the loop below fills
  // those too.
  if (g.ColCount < 3) g.ColCount = 3;
  // With prima = 1 and extra = 1 this gives 1502 rows: row 0 above the keys, rows 1 to 1500 with
  // keys, and row 1501, which is not written here.
  g.RowCount = prima + kRighe + extra;
  for (int i = 0; i < kRighe; ++i)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, prima + i) = Chiave(i);
}

std::vector<std::string> Colonna(const TStringGrid& g, int c, int prima) {
  std::vector<std::string> v;
  // Reads exactly 1500 rows whatever RowCount says, so the rows above prima and the extra ones at
  // the bottom never enter the comparison.
  for (int i = 0; i < kRighe; ++i) v.push_back(g.Cells(c, prima + i));
  return v;
}

std::vector<std::string> Iniziale() {
  std::vector<std::string> v;
  // Built from Chiave alone, without a grid, yet equal to what Colonna returns for any column
  // straight after Riempi.
  for (int i = 0; i < kRighe; ++i) v.push_back(Chiave(i));
  return v;
}

// In either direction, whatever the list puts first.
bool Ordinata(const std::vector<std::string>& v) {
  // Both directions start as possible and each is ruled out by the first pair that contradicts it.
  // Equal neighbours rule out neither.
  bool su = true, giu = true;
  for (size_t i = 1; i < v.size(); ++i) {
    su = su && v[i - 1] <= v[i];
    giu = giu && v[i - 1] >= v[i];
  }
  return su || giu;
}

class OrdinamentoGrandiTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
  }
};

// Each case fills its list, asks for the sort, and gives back the sorted column.
struct Caso {
  const char* nome;
  // Called once per answer, so it has to build and fill its list anew each time. The column is
  // returned by value because the grid it came from is gone by then.
  std::function<std::vector<std::string>()> ordina;
};

TEST_F(OrdinamentoGrandiTest, SiSortsNoLeavesTheListAsItWas) {
  const Caso casi[] = {
      {"OrdinaGriglia (qoUtilGr)",
       [] {
         TStringGrid g;
         g.ColCount = 3;
         Riempi(g, 1);
         OrdinaGriglia(g, 1, 1, kRighe, 0, 0, 0);
         return Colonna(g, 1, 1);
       }},
      {"Analisi",
       [] {
         TStringGrid g;
         g.ColCount = 8;
         // Two extra rows make RowCount 1503: row 1501 takes the total written next, and row 1502
         // is left as it is.
         Riempi(g, 1, 2);
         g.Cells(0, kRighe + 1) = "Totale";  // the total row below the 1,500 is not sorted
         g.Cells(1, kRighe + 1) = "1";
         OrdinaGrigliaAnalisi(g, oaDescrizione, true);
         return Colonna(g, 0, 1);
       }},
      {"Codici movimento (Prima Nota)",
       [] {
         TFormpCodMov f;
         Riempi(f.StringGrid1e, 1);
         f.OrdinaGrigliaCodici(f.StringGrid1e, 1);
         return Colonna(f.StringGrid1e, 1, 1);
       }},
      {"Registrazioni standard (Prima Nota)",
       [] {
         TFormTabSch f;
         Riempi(f.StringGrid1, 1);
         // The click handler takes no column argument, so the column is chosen beforehand through
         // the grid's current cell.
         f.StringGrid1.Col = tsAnnotazione;
         f.BitBtn7Click(nullptr);
         return Colonna(f.StringGrid1, tsAnnotazione, 1);
       }},
      {"Scheda del mese",
       [] {
         TFormScheda f;
         Riempi(f.JvSg, 1);
         f.JvSg.Col = csAnnotazione;
         OrdinaGrigliaScheda(f);
         return Colonna(f.JvSg, csAnnotazione, 1);
       }},
      {"Ricerca movimenti (Prima Nota)",
       [] {
         TFormpRicerc f;
         Riempi(f.JvSg, 1);
         OrdinaRicerca(f, crAnnotazione);
         return Colonna(f.JvSg, crAnnotazione, 1);
       }},
      {"Elenco descrizioni (Prima Nota)",
       [] {
         std::vector<RigaRegistrazione> righe(kRighe);
         // The same letter before every key leaves their relative order unchanged.
         for (int i = 0; i < kRighe; ++i) righe[static_cast<size_t>(i)][0] = "T" + Chiave(i);
         // Written on every call, before the window loads it, so the "No" run also starts from the
         // mixed order.
         ScriviElencoRegistrazioni(PercorsoElencoDescrizioni(0), righe);
         TFormTabPnota f;
         f.NumeroElenco = 0;
         // No separate sort call follows: here the question has to come up during the loading
         // itself.
         f.CaricaElenco();
         std::vector<std::string> v = Colonna(f.StringGrid1, 1, 1);
         // Takes the "T" off again so that the result can be compared with Iniziale.
         for (std::string& s : v) s.erase(0, 1);
         return v;
       }},
      {"Dettaglio documento",
       [] {
         CreaFinestraDettaglio();
         TStringGrid& g = FinestraDettaglio()->JvSg;
         Riempi(g, 1);
         OrdinaRigheDettaglio(colCodice, true);
         // Copied out before the window is freed, since g refers to a grid inside it.
         std::vector<std::string> v = Colonna(g, colCodice, 1);
         LiberaFinestraDettaglio();
         return v;
       }},
      {"Listino personalizzato",
       [] {
         TFormLiPers f;
         Riempi(f.StringGrid1, 1);
         f.OrdinaRighe(lpDescrizione);
         return Colonna(f.StringGrid1, lpDescrizione, 1);
       }},
      {"Stampa anagrafica",
       [] {
         TFormStAnag f;
         Riempi(f.StringGrid1, 1);
         f.StringGrid1.Col = 1;
         f.Button_OrdinaClick(nullptr);
         return Colonna(f.StringGrid1, 1, 1);
       }},
      {"Riepilogo estratti conto",
       [] {
         TFormRpEstC f;
         Riempi(f.JvSg, 1);
         OrdinaGrigliaRiepilogoEC(f, rpNome);
         return Colonna(f.JvSg, rpNome, 1);
       }},
      {"Riepilogo dettaglio (trasferimenti)",
       [] {
         TFormRiepDett f;
         Riempi(f.JvSg, 1);
         // Riempi by itself guarantees columns 0 to 2 only. Column 3 gets keys if the window's own
         // grid is wide enough; otherwise the "No" comparison fails.
         f.Ordina(3);
         return Colonna(f.JvSg, 3, 1);
       }},
      {"Riepilogo documenti",
       [] {
         TFormRiepil f;
         Riempi(f.JvSg, 1);
         f.OrdinaRiepilogo(1);
         return Colonna(f.JvSg, 1, 1);
       }},
      {"Riepilogo categorie merceologiche",
       [] {
         TFormRpCatM f;
         Riempi(f.JvSg, 1);
         f.Ordina(3);
         return Colonna(f.JvSg, 3, 1);
       }},
      {"Riepilogo articoli ordinati",
       [] {
         TFormRpOrdn f;
         Riempi(f.JvSg, 1);
         f.OrdinaRiepilogoArticoli(3, true);
         return Colonna(f.JvSg, 3, 1);
       }},
      {"Rotazione magazzino",
       [] {
         TFormPnMRot f;
         Riempi(f.JvSg, 1, 3);
         f.JvSg.Col = 1;
         f.Ordina(true);
         return Colonna(f.JvSg, 1, 1);
       }},
      {"Movimenti di quantità",
       [] {
         TFormPnMqta f;
         Riempi(f.JvSg, 1);
         // Riempi touches only the grid, so this count is set by hand to match the rows filled.
         f.Trovati = kRighe;
         f.JvSg.Col = ColQtDescr;
         OrdinaMovimentiQta(f);
         return Colonna(f.JvSg, ColQtDescr, 1);
       }},
      {"Ricerca movimenti di magazzino",
       [] {
         TFormPnMric f;
         Riempi(f.JvSg, 1);
         f.Trovate = kRighe;
         f.JvSg.Col = ColPmDescr;
         OrdinaGrigliaRicerca(f);
         return Colonna(f.JvSg, ColPmDescr, 1);
       }},
      {"Valorizzazione magazzino",
       [] {
         TFormValMag f;
         Riempi(f.JvSg, 1);
         f.JvSg.Col = 1;
         f.Button_OrdinaClick(nullptr);
         return Colonna(f.JvSg, 1, 1);
       }},
  };
  const std::vector<std::string> iniziale = Iniziale();
  for (const Caso& c : casi) {
    // Both answers are needed: a list that ignored the answer and always sorted would pass "Si",
    // and one that never sorted would pass "No".
    for (bool si : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (si ? ": Si" : ": No"));
      // Done before each run so that questions and answers from the previous one do not count in
      // this one.
      ModalDriver::Reset();
      qortest::Rispondi(si);
      const std::vector<std::string> v = c.ordina();
      bool chiesto = false;
      // Looked at after the sort, because the question is put while it runs. The text may be part
      // of a longer message.
      for (const std::string& d : qortest::Domande())
        chiesto = chiesto || d.find("L'ordinamento può richiedere alcuni minuti. Continuo ?") != std::string::npos;
      // Without this, a list that sorted without asking would still pass the "Si" run.
      EXPECT_TRUE(chiesto);
      if (si) {
        EXPECT_TRUE(Ordinata(v) && v != iniziale);
      } else {
        // Compares every row in place, so even a partial sort or a single swap after "No" fails.
        EXPECT_EQ(v, iniziale);
      }
    }
  }
}

}  // namespace OrdinamentoGrandi_test
