// The look-up of elements by field value, checked against a walk of the list as the searches
// did it before the tables: after appends, changes, deletions, sorts, insertions inside the list,
// changes of layout, compaction and reload.
#include "archive/qoArcIndice.h"

#include <gtest/gtest.h>

#include <random>

#include "archive/qoArOrdi.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qolibTxt.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"

namespace {

// Code 1-10, barcode 11-23, description 24-53, a number 54-63, supplier code 64-78.
void Prepara(RecArchivio& a) {
  a.TipoArc7 = AArticoli78;
  const struct {
    int inizio, lungh, numok;
  } campi[] = {{1, 10, 0}, {11, 13, 0}, {24, 30, 0}, {54, 10, 1}, {64, 15, 0}};
  int n = 0;
  for (const auto& c : campi) {
    ++n;
    a.DatiCampi[n].NomeCampo = "Campo " + std::to_string(n);
    a.DatiCampi[n].InizioCampo = c.inizio;
    a.DatiCampi[n].LunghCampo = c.lungh;
    a.DatiCampi[n].NUMOK = c.numok;
  }
  a.Arita = n;
  a.DAT.CorrCampiDef[1] = 1;
  a.DAT.CorrCampiDef[2] = 2;
  a.DAT.CorrCampiDef[3] = 3;
  a.DAT.CorrCampiDef[14] = 5;
}

std::string Testo(const RecArchivio& a, const std::string& codice, const std::string& barre, const std::string& num,
                  const std::string& forn) {
  std::string t(78, ' ');
  ScriviCampo(&a, t, codice, 1);
  ScriviCampo(&a, t, barre, 2);
  ScriviCampo(&a, t, "Descrizione " + codice, 3);
  ScriviCampo(&a, t, num, 4);
  ScriviCampo(&a, t, forn, 5);
  // ScriviCampo cleans the value; a leading blank or a lower-case code is stored as typed.
  t.replace(0, std::min<size_t>(codice.size(), 10), codice.substr(0, 10));
  return t;
}

// The walk the searches made: the field padded to its length, upper-cased when it is text,
// against the value padded the same way.
ELEM* Percorri(const RecArchivio& a, int n, const std::string& valore) {
  const INF_CAMPI& c = a.DatiCampi[static_cast<size_t>(n)];
  const size_t lung = static_cast<size_t>(c.LunghCampo);
  std::string cercato = valore;
  if (cercato.size() < lung) cercato.append(lung - cercato.size(), ' ');
  for (ELEM* e = a.PE; e; e = e->Psucc) {
    std::string campo = CopiaTesto(e->STR_ELEM.s, c.InizioCampo, c.LunghCampo);
    if (campo.size() < lung) campo.append(lung - campo.size(), ' ');
    if (c.NUMOK == 0) campo = Maiuscolo(campo);
    if (campo == cercato) return e;
  }
  return nullptr;
}

ELEM* PercorriCampi(const RecArchivio& a, const std::vector<int>& campi, const std::string& valore) {
  for (ELEM* e = a.PE; e; e = e->Psucc)
    for (int n : campi)
      if (Percorri(a, n, valore) == e) return e;
  return nullptr;
}

// Codes from a small pool, so that several elements often share one.
const char* const kCodici[] = {"A1", "A2", "A3", "a3", " A2", "B10", "", "C-7", "12", "12.5", "ÀRT", "àrt"};

std::vector<std::string> Valori() {
  std::vector<std::string> v = {"A1",  "A2",         "A3",   " A2",  "B10", "",     "C-7",
                                "12",  "12.5",       "ÀRT",  "a3",   "A1 ", "ZZZ",  "0000000000012",
                                "A1234567890"};  // one longer than the code field
  return v;
}

void ControllaTutto(RecArchivio& a, const std::string& passo) {
  for (const std::string& v : Valori()) {
    for (int n : {1, 2, 4, 5}) ASSERT_EQ(CercaElementoCampo(&a, n, v), Percorri(a, n, v)) << passo << " campo " << n << " '" << v << "'";
    ASSERT_EQ(CercaElementoCampi(&a, {1, 2, 5}, v), PercorriCampi(a, {1, 2, 5}, v)) << passo << " '" << v << "'";
  }
}

class IndiceTest : public qortest::QorTest {};

TEST_F(IndiceTest, AgreesWithAWalkOfTheListThroughChangesDeletionsAndSorts) {
  RecArchivio a;
  Prepara(a);
  std::mt19937 caso(20261212);
  auto scegli = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(caso)); };
  auto codice = [&] { return std::string(kCodici[scegli(std::size(kCodici))]); };
  auto testo = [&] {
    return Testo(a, codice(), scegli(3) == 0 ? codice() : std::to_string(800 + scegli(5)),
                 scegli(2) ? "12" : "12.5", scegli(2) ? codice() : "");
  };
  auto elemento = [&]() -> ELEM* {
    int n = 0;
    for (ELEM* e = a.PE; e; e = e->Psucc) ++n;
    if (n == 0) return nullptr;
    ELEM* e = a.PE;
    for (size_t i = scegli(static_cast<size_t>(n)); i > 0; --i) e = e->Psucc;
    return e;
  };
  int32_t prossimo = 1;
  for (int i = 0; i < 40; ++i) AccodaElemento(&a, nullptr, prossimo, prossimo - 1, testo()), ++prossimo;
  ControllaTutto(a, "caricato");
  ASSERT_GT(CampiIndicizzati(&a), 0);
  for (int passo = 0; passo < 400; ++passo) {
    const std::string nome = "passo " + std::to_string(passo);
    const size_t op = scegli(10);
    const int tabelle = CampiIndicizzati(&a);
    if (op <= 2) {
      AccodaElemento(&a, nullptr, prossimo, prossimo - 1, testo()), ++prossimo;
      EXPECT_EQ(CampiIndicizzati(&a), tabelle) << nome << ": an append keeps the tables";
    } else if (op <= 5) {
      if (ELEM* e = elemento()) CambiaTestoElemento(&a, e, testo());
      EXPECT_EQ(CampiIndicizzati(&a), tabelle) << nome << ": a change keeps the tables";
    } else if (op <= 7) {
      if (ELEM* e = elemento()) StaccaElemento(&a, e);
      EXPECT_EQ(CampiIndicizzati(&a), tabelle) << nome << ": a deletion keeps the tables";
    } else if (op == 8) {
      OrdinaArchivio(&a, scegli(2) ? 1 : 5, 3, scegli(2) == 0, false);
    } else if (ELEM* e = elemento()) {
      // An insertion inside the list, as the loader's linking allows.
      AccodaElemento(&a, e, prossimo, prossimo - 1, testo()), ++prossimo;
    }
    ControllaTutto(a, nome);
  }
}

TEST_F(IndiceTest, FirstInListOrderAmongEqualCodes) {
  RecArchivio a;
  Prepara(a);
  ELEM* x = AccodaElemento(&a, nullptr, 1, 0, Testo(a, "DUP", "1", "", ""));
  ELEM* y = AccodaElemento(&a, nullptr, 2, 1, Testo(a, "dup", "2", "", ""));
  ELEM* z = AccodaElemento(&a, nullptr, 3, 2, Testo(a, "DUP", "3", "", ""));
  EXPECT_EQ(CercaElementoCampo(&a, 1, "DUP"), x);
  StaccaElemento(&a, x);
  EXPECT_EQ(CercaElementoCampo(&a, 1, "DUP"), y);
  CambiaTestoElemento(&a, y, Testo(a, "ALTRO", "2", "", ""));
  EXPECT_EQ(CercaElementoCampo(&a, 1, "DUP"), z);
  // Back to the code: it is again the first of the list that holds it.
  CambiaTestoElemento(&a, y, Testo(a, "Dup", "2", "", ""));
  EXPECT_EQ(CercaElementoCampo(&a, 1, "DUP"), y);
  // Lower case in the value is not folded: the callers fold it, as before.
  EXPECT_EQ(CercaElementoCampo(&a, 1, "dup"), nullptr);
  // The barcode of one against the code of a later one: the earlier element wins.
  CambiaTestoElemento(&a, z, Testo(a, "DUP", "ALTRO", "", ""));
  EXPECT_EQ(CercaElementoCampi(&a, {1, 2}, "ALTRO"), z);
  EXPECT_EQ(CercaElementoCampi(&a, {2, 1}, "DUP"), y);
}

TEST_F(IndiceTest, LayoutChangesAndTextsChangedBehindTheListAreNoticed) {
  RecArchivio a;
  Prepara(a);
  ELEM* x = AccodaElemento(&a, nullptr, 1, 0, Testo(a, "ABCDEF", "1", "", ""));
  EXPECT_EQ(CercaElementoCampo(&a, 1, "ABCDEF"), x);
  // The code field shortened to 4: the value no longer fits it, its first four characters do.
  a.DatiCampi[1].LunghCampo = 4;
  EXPECT_EQ(CercaElementoCampo(&a, 1, "ABCDEF"), nullptr);
  EXPECT_EQ(CercaElementoCampo(&a, 1, "ABCD"), x);
  a.DatiCampi[1].LunghCampo = 10;
  // A text written straight into the node: the table's answer is checked before it is given.
  ImpostaTestoElementoDiretto(x, Testo(a, "NUOVO", "1", "", ""));
  EXPECT_EQ(CercaElementoCampo(&a, 1, "ABCDEF"), nullptr);
  EXPECT_EQ(CercaElementoCampo(&a, 1, "NUOVO"), x);
  // Fields that are not fields of the archive find nothing.
  for (int n : {0, -1, 6, MaxCampiArchivio + 1}) EXPECT_EQ(CercaElementoCampo(&a, n, "NUOVO"), nullptr) << n;
}

class IndiceArchivioTest : public qortest::ArchiviTest {};

TEST_F(IndiceArchivioTest, KeptThroughCompactionAndReload) {
  // The fields of Prepara.
  qortest::ArchivioProva articoli("ARTICOLI", AArticoli78,
                                  {{"Campo 1", 10, 0, false, 0},
                                   {"Campo 2", 13, 0, false, 0},
                                   {"Campo 3", 30, 0, false, 0},
                                   {"Campo 4", 10, 0, true, 0},
                                   {"Campo 5", 15, 0, false, 0}});
  RecArchivio a;
  Prepara(a);
  for (int i = 1; i <= 120; ++i) articoli.Testo(Testo(a, "C" + std::to_string(i % 50), std::to_string(i), "", ""), i);
  ASSERT_TRUE(articoli.Scrivi());
  ASSERT_TRUE(CaricaArchivio(&a, "ARTICOLI", false, false));
  Prepara(a);
  ControllaTutto(a, "caricato");
  ASSERT_NE(CercaElementoCampo(&a, 1, "C7"), nullptr);
  EXPECT_EQ(CercaElementoCampo(&a, 1, "C7")->CodiceInt, 7);
  // Deleted records, then a compaction of the file: the record numbers change, the tables hold.
  int k = 0;
  for (ELEM* e = a.PE; e;) {
    ELEM* succ = e->Psucc;
    if (k++ % 2 == 0) {
      ASSERT_TRUE(CancellaElemento(&a, e));
      StaccaElemento(&a, e);
    }
    e = succ;
  }
  // Elements 7, 57 and 107 were deleted; 8 stays the first "C8".
  EXPECT_EQ(CercaElementoCampo(&a, 1, "C7"), nullptr);
  ASSERT_NE(CercaElementoCampo(&a, 1, "C8"), nullptr);
  EXPECT_EQ(CercaElementoCampo(&a, 1, "C8")->CodiceInt, 8);
  ASSERT_TRUE(RiscriviArchivio(&a));
  ControllaTutto(a, "compattato");
  ASSERT_NE(CercaElementoCampo(&a, 1, "C8"), nullptr);
  std::string testo;
  ASSERT_TRUE(ApriArchivio(&a, true, true));
  LeggiAnagrafica(&a, CercaElementoCampo(&a, 1, "C8")->NUM_REC, testo);
  CHIUDI_ARC_REC(&a);
  EXPECT_EQ(testo.substr(0, 10), "C8        ");
  // A reload refills the same nodes: the tables are made again from what was read.
  ASSERT_TRUE(CaricaArchivio(&a, "ARTICOLI", false, false));
  Prepara(a);
  ControllaTutto(a, "ricaricato");
  ASSERT_NE(CercaElementoCampo(&a, 1, "C8"), nullptr);
  EXPECT_EQ(CercaElementoCampo(&a, 1, "C8")->CodiceInt, 8);
  EXPECT_EQ(CercaElementoCampo(&a, 1, "C7"), nullptr);
}

}  // namespace
