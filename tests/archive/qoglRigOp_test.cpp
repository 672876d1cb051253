/*
 * Exercises the operations on the shared list of document lines: importing text files in several
 * layouts, merging lines of one item, totalling and reversing quantities, and giving copied lines
 * their own bills. The fixture lays out an item archive, the tests add items to it, and an import
 * looks its codes up there before its lines appear in ListaRigheDoc. The list, the settings, the
 * clock and the recorded dialogs are shared state, so a test with several cases empties the list
 * between them.
 */
#include "archive/qoglRigOp.h"

#include <gtest/gtest.h>

#include <map>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglProd.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace qoglRigOp_test {

// Predefined number -> length of the test items archive.
const std::pair<int, int> kCampi[] = {{1, 15}, {2, 13}, {3, 40}, {4, 2},  {5, 5},  {6, 10}, {7, 10}, {10, 10},
                                      {11, 12}, {16, 4}, {17, 4}, {18, 4}, {19, 4}, {28, 10}, {61, 12}, {62, 6},
                                      {70, 21}};

class RigOpTest : public qortest::ArchiviTest {
 protected:
  // Fields are packed without gaps, starting from position 1, in the order of kCampi. Predefined
  // number 10 is the eighth entry, so it becomes field 8, starting at 96 after 95 characters, with
  // length 10. The 17 fields give a record of 182 characters.
  void SetUp() override {
    ArchiviTest::SetUp();
    ArchArticoli = new RecArchivio;
    RecArchivio& a = *ArchArticoli;
    int inizio = 1, n = 0;
    for (auto [d, l] : kCampi) {
      ++n;
      a.DatiCampi[n].InizioCampo = inizio;
      a.DatiCampi[n].LunghCampo = l;
      // Items are addressed by predefined number, which has gaps; this entry turns it into the
      // field's position in DatiCampi.
      a.DAT.CorrCampiDef[d] = n;
      inizio += l;
    }
    a.Arita = n;
    lunghezza_ = inizio - 1;
  }
  // Starts from a blank record of the full length and writes the given values through the layout,
  // so fields not named stay blank. The counter gives each item of a test a different number, from
  // 1.
  ELEM* Articolo(std::map<int, std::string> campi) {
    std::string t(static_cast<size_t>(lunghezza_), ' ');
    for (const auto& [d, v] : campi) ScriviCampo(ArchArticoli, t, v, TrovaCampoDef(ArchArticoli, d));
    ++codice_;
    return AccodaElemento(ArchArticoli, nullptr, codice_, codice_, t);
  }
  // Rewrites the same import.txt on each call, so a path obtained earlier then leads to the new
  // text.
  std::string File(const std::string& testo) {
    const std::string p = dir + "import.txt";
    qortest::WriteFileBytes(p, testo);
    return p;
  }
  // Returns copies in list order: a later change to the list needs a new call, and changing a copy
  // does not touch the list.
  static std::vector<RecRigaLista> Righe() {
    std::vector<RecRigaLista> r;
    for (const RecRigaDoc* l = ListaRigheDoc.PrimaRigaDoc; l; l = l->Psucc) r.push_back(l->Riga);
    return r;
  }
  // The pointer returned is the queued line itself, so a test can still set other fields through
  // it.
  static RecRigaDoc* Riga(const std::string& codice, double q, double prezzo) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Quantita = q;
    r->Riga.Prezzo = prezzo;
    AccodaRiga(r);
    return r;
  }
  int lunghezza_ = 0;
  int32_t codice_ = 0;
};

TEST_F(RigOpTest, ImportLayouts) {
  Articolo({{1, "VITE"}, {2, "8001234567890"}, {3, "Vite a legno"}, {4, "PZ"}, {5, "22"}, {6, "1,50"}, {7, "1,20"},
            {11, "10+5"}, {28, "0,80"}, {16, "3"}, {17, "4"}, {18, "5"}, {19, "2"}, {62, "0"}});
  Articolo({{1, "DADO"}, {3, "Dado"}, {4, "KG"}, {6, "2"}, {62, "25"}, {11, "10 20 30"}});
  struct Caso {
    int layout;
    std::string file;
    int listino, modo;
    std::vector<std::string> attese;  // code|description|unit|quantity|price|discount 1|2
  };
  // std::to_string writes floating values with six decimals, hence 4.000000; the second discount
  // is integral and prints as 5.
  auto riga = [](const RecRigaLista& l) {
    return l.Codice + "|" + l.Descrizione + "|" + l.UnitaMisura + "|" + std::to_string(l.Quantita) + "|" +
           std::to_string(l.Prezzo) + "|" + std::to_string(l.Sconto1) + "|" + std::to_string(l.Sconto2);
  };
  // VITE has 0 in field 62 and so takes this 3 in layout 4, while DADO keeps its own 25.
  ParametriDocumento.QuantitaIniziale = 3;
  // With list 2, "10+5" gives discounts 10 and 5 together, while "10 20 30" is a choice by list
  // and gives 20. DADO has no price in field 7, so its price is 0. An unknown code such as X1 is
  // still imported, with a blank unit.
  const Caso casi[] = {
      {0, "VITE\r\nMia vite\r\n4\r\n2.5\r\n", 1, 0, {"VITE|Mia vite|PZ|4.000000|2.500000|0.000000|0"}},
      {1, "\"X1\";\"Descr \"\"lunga\"\"\";2;7\r\n", 1, 0, {"X1|Descr lunga||2.000000|7.000000|0.000000|0"}},
      {2, "'VITE';5;3\r\n", 1, 0, {"VITE|Vite a legno|PZ|5.000000|3.000000|0.000000|0"}},
      // A barcode becomes the item's code; the price of the chosen list, the item's discounts.
      {3, "8001234567890;2\r\n", 2, 2, {"VITE|Vite a legno|PZ|2.000000|1.200000|10.000000|5"}},
      {3, "VITE;2\r\n", 6, 1, {"VITE|Vite a legno|PZ|2.000000|0.000000|7.000000|8"}},
      // Layout 4: the item's default quantity, or the kind's when that is 0; banded discounts.
      {4, "VITE\r\nDADO\r\n", 2, 3, {"VITE|Vite a legno|PZ|3.000000|1.200000|10.000000|5",
                                    "DADO|Dado|KG|25.000000|0.000000|20.000000|0"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    // The comparison covers the whole list, so lines left by the previous case would make it fail.
    SvuotaRighe();
    EXPECT_EQ(ImportaRigheDaTesto(File(c.file), c.layout, c.listino, 7, 8, 9, c.modo, 0, true, false),
              static_cast<int>(c.attese.size()));
    std::vector<std::string> r;
    for (const RecRigaLista& l : Righe()) r.push_back(riga(l));
    EXPECT_EQ(r, c.attese);
  }
  // The rest of the item's data.
  SvuotaRighe();
  ImportaRigheDaTesto(File("VITE;1\r\n"), 3, 1, 0, 0, 0, 0, 0, true, false);
  const RecRigaLista l = Righe().at(0);
  EXPECT_DOUBLE_EQ(l.Costo, 0.8);
  EXPECT_DOUBLE_EQ(l.CodiceIva, 22);
  EXPECT_EQ(l.CategoriaMerc, 3);
  EXPECT_EQ(l.CategoriaA, 4);
  EXPECT_EQ(l.CategoriaB, 5);
  EXPECT_EQ(l.CategoriaC, 2);
  // The kind's discount setting 3 forces "Prezzo 1"; header discounts added leave the fixed mode at 0.
  SvuotaRighe();
  // List 2 alone would give 1,20 and mode 1 a discount of 7; the expected values are 1,50 and 0.
  ImportaRigheDaTesto(File("VITE;1\r\n"), 3, 2, 7, 8, 9, 1, 3, true, true);
  EXPECT_DOUBLE_EQ(Righe().at(0).Prezzo, 1.5);
  EXPECT_DOUBLE_EQ(Righe().at(0).Sconto1, 0);
}

TEST_F(RigOpTest, ImportPromotionAndBadNumbers) {
  SetClock(CodificaData(15, 3, 2025));
  // Today's date is stored, not read from the clock at each use, so this must follow every
  // SetClock.
  AggiornaDataOggi();  // the program takes today at start
  Articolo({{1, "VITE"}, {3, "Vite"}, {6, "2,00"}, {10, "1,50"}, {11, "10"}, {70, "01/03/2025 31/03/2025"}});
  ParametriSys.PromozioniOk = true;
  ImportaRigheDaTesto(File("VITE;1\r\n"), 3, 1, 0, 0, 0, 2, 0, true, false);
  EXPECT_DOUBLE_EQ(Righe().at(0).Prezzo, 1.5);
  EXPECT_DOUBLE_EQ(Righe().at(0).Sconto1, 0) << "a promotional price takes no discount";
  // The first day after the period in field 70: the list price 2,00 and the discount of 10 come
  // back.
  SetClock(CodificaData(1, 4, 2025));
  AggiornaDataOggi();
  SvuotaRighe();
  ImportaRigheDaTesto(File("VITE;1\r\n"), 3, 1, 0, 0, 0, 2, 0, true, false);
  EXPECT_DOUBLE_EQ(Righe().at(0).Prezzo, 2);
  EXPECT_DOUBLE_EQ(Righe().at(0).Sconto1, 10);
  ResetClock();
  // Bad numbers count 0 and are reported once for the file.
  SvuotaRighe();
  // Dialogs accumulate during a test, so the check is on the increase from this count.
  const size_t prima = ModalDriver::Shown().size();
  // Two wrong numbers, a quantity in the first line and a price in the second, must still give
  // three lines and one message.
  const std::string p = File("A;x;1\r\nB;2;y\r\nC;3;4\r\n");
  EXPECT_EQ(ImportaRigheDaTesto(p, 2, 1, 0, 0, 0, 0, 0, true, false), 3);
  ASSERT_EQ(ModalDriver::Shown().size(), prima + 1);
  EXPECT_NE(ModalDriver::Shown().back().Text.find("Dati numerici errati in: " + p), std::string::npos);
  EXPECT_DOUBLE_EQ(Righe().at(0).Quantita, 0);
  EXPECT_DOUBLE_EQ(Righe().at(2).Prezzo, 4);
  // A missing file imports nothing, silently.
  EXPECT_EQ(ImportaRigheDaTesto(dir + "manca.txt", 2, 1, 0, 0, 0, 0, 0, true, false), 0);
  EXPECT_EQ(ModalDriver::Shown().size(), prima + 1);
}

// A lines' file saved in UTF-8, with a byte-order mark or without, gives the lines the same file
// in the code page gives: the first line finds its item (the mark is no part of its code) at its
// price, a description is stored as typed text; a character the code page cannot keep imports
// nothing, with the reason.
TEST_F(RigOpTest, ImportReadsAUtf8FileAsTheCodePageOne) {
  Articolo({{1, "A1"}, {3, "Vite"}, {4, "PZ"}, {6, "2,50"}});
  Articolo({{1, "B2"}, {3, "Dado"}, {4, "PZ"}, {6, "1,10"}});
  auto riga = [](const RecRigaLista& l) {
    return l.Codice + "|" + l.Descrizione + "|" + l.UnitaMisura + "|" + std::to_string(l.Quantita) + "|" +
           std::to_string(l.Prezzo);
  };
  // The mark is a separate literal because a hexadecimal escape takes every hex digit after it:
  // "\xBF" joined to "A1" would be read as one escape.
  const struct {
    const char* caso;
    std::string file;
    int layout;
    std::vector<std::string> attese;
  } casi[] = {
      {"UTF-8 with the mark", "\xEF\xBB\xBF" "A1;2\r\nB2;3\r\n", 3,
       {"A1|Vite|PZ|2.000000|2.500000", "B2|Dado|PZ|3.000000|1.100000"}},
      {"UTF-8 without the mark", "A1;2\nB2;3\n", 3, {"A1|Vite|PZ|2.000000|2.500000", "B2|Dado|PZ|3.000000|1.100000"}},
      {"UTF-8 description, mark", "\xEF\xBB\xBF" "ZZ;Caff\xC3\xA8 d'orzo \xE2\x82\xAC;1;4.5\r\n", 1,
       {"ZZ|Caff\xE8 d'orzo \x80||1.000000|4.500000"}},
      {"code page description", "ZZ;Caff\xE8 d'orzo \x80;1;4.5\r\n", 1, {"ZZ|Caff\xE8 d'orzo \x80||1.000000|4.500000"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    SvuotaRighe();
    EXPECT_EQ(ImportaRigheDaTesto(File(c.file), c.layout, 1, 0, 0, 0, 0, 0, true, false),
              static_cast<int>(c.attese.size()));
    std::vector<std::string> r;
    for (const RecRigaLista& l : Righe()) r.push_back(riga(l));
    EXPECT_EQ(r, c.attese);
  }
  SvuotaRighe();
  ModalDriver::Reset();
  EXPECT_EQ(ImportaRigheDaTesto(File("A1;2\r\n\xC5\x81\xC3\xB3" "d\xC5\xBA;3\r\n"), 3, 1, 0, 0, 0, 0, 0, true, false), 0);
  EXPECT_TRUE(Righe().empty());
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_NE(ModalDriver::Shown()[0].Text.find("La riga 2 del file contiene il carattere U+0141"), std::string::npos)
      << ModalDriver::Shown()[0].Text;
}

TEST_F(RigOpTest, MergeLinesOfTheSameItem) {
  ParametriSys.RaggruppaPrimiCaratteri = 3;
  Riga("ABC1", 1, 10);
  Riga("XYZ", 5, 1);
  Riga("ABC2", 2, 12);
  // With false a different price does not stop the merge: ABC1 and ABC2 share "ABC", so 1 + 2
  // gives 3, in the place of the first.
  UnisciRigheUguali(false);
  ASSERT_EQ(Righe().size(), 2u);
  EXPECT_EQ(Righe()[0].Codice, "ABC1");
  EXPECT_DOUBLE_EQ(Righe()[0].Quantita, 3);
  EXPECT_DOUBLE_EQ(Righe()[0].Prezzo, 12) << "the earliest takes the later one's price";
  SvuotaRighe();
  Riga("ABC1", 1, 10);
  Riga("ABC2", 2, 12);
  Riga("ABC3", 4, 10);
  // With true only equal prices merge: ABC1 and ABC3, both at 10, give 1 + 4 = 5 although ABC2 at
  // 12 stands between them.
  UnisciRigheUguali(true);
  ASSERT_EQ(Righe().size(), 2u);
  EXPECT_DOUBLE_EQ(Righe()[0].Quantita, 5);
  EXPECT_EQ(Righe()[1].Codice, "ABC2");
  // Without the setting whole codes are compared; blank codes never merge.
  ParametriSys.RaggruppaPrimiCaratteri = 0;
  SvuotaRighe();
  Riga("ABC1", 1, 10);
  Riga("ABC2", 2, 10);
  Riga("", 1, 1);
  Riga("", 1, 1);
  Riga("ABC1", 2, 10);
  UnisciRigheUguali(false);
  ASSERT_EQ(Righe().size(), 4u);
  EXPECT_DOUBLE_EQ(Righe()[0].Quantita, 3);
}

TEST_F(RigOpTest, QuantitiesOfTheList) {
  EXPECT_DOUBLE_EQ(TotaleQuantitaRighe(), 0);
  // Starting values other than 0 show that the call with a null line really writes zeros.
  double a = 9, q = 9, c = 9;
  LeggiQuantitaColliRiga(nullptr, a, q, c);
  EXPECT_EQ(a + q + c, 0);
  Riga("A", 1, 0);
  RecRigaDoc* b = Riga("B", 2, 0);
  b->Riga.Colli = 4;
  Riga("C", 3, 0);
  EXPECT_DOUBLE_EQ(TotaleQuantitaRighe(), 6);
  // Changes sign from the given line to the end: 1 - 2 - 3 = -4. Reversing the whole list next
  // gives -1 + 2 + 3 = 4, and B is back to 2 with its Colli still 4.
  InvertiQuantitaDa(b);
  EXPECT_DOUBLE_EQ(TotaleQuantitaRighe(), -4);
  InvertiQuantitaRighe();
  EXPECT_DOUBLE_EQ(TotaleQuantitaRighe(), 4);
  LeggiQuantitaColliRiga(b, a, q, c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(q, 2);
  EXPECT_EQ(c, 4);
  EXPECT_TRUE(CodiceValido(-5));
  EXPECT_FALSE(CodiceValido(0));
  EXPECT_FALSE(CodiceValido(99999999));
  EXPECT_EQ(SvuotaTestoCodice(5), "");
  EXPECT_EQ(FormattaUnitaMisura("PZ"), "PZ");
}

TEST_F(RigOpTest, CopiedLinesGetTheirOwnBills) {
  Cartelle.CartellaDocumenti = dati;
  ELEM* a = Articolo({{1, "A"}});
  LiberaDistinta();
  RecDistinta d;
  d.Codice = "A";
  d.Quantita = 1;
  Distinte.ListaComponenti.Aggiungi(d, a);
  // Starts as no bill; after the save it serves as the number of the stored one.
  int32_t origine = NessunaDistinta;
  ASSERT_TRUE(SalvaDistintaDbd(origine, 7));
  RecRigaDoc* r1 = Riga("K", 1, 1);
  RecRigaDoc* r2 = Riga("K", 1, 1);
  RecRigaDoc* r3 = Riga("K", 1, 1);
  // A negative number marks a line whose bill must be duplicated; r3 has the positive number and
  // keeps the original bill.
  r1->Riga.DistintaBase = -origine;
  r2->Riga.DistintaBase = -origine;
  r3->Riga.DistintaBase = origine;
  DuplicaDistinteRighe();
  EXPECT_GT(r1->Riga.DistintaBase, origine);
  // Two lines copied from the same bill must not share the duplicate, so the second number is
  // higher again.
  EXPECT_GT(r2->Riga.DistintaBase, r1->Riga.DistintaBase);
  EXPECT_EQ(r3->Riga.DistintaBase, origine);
  // Loading the bill through the line shows that the component and the composed item's code 7 were
  // copied, not just a new number assigned.
  CaricaDistintaRiga(r2);
  ASSERT_EQ(Distinte.ListaComponenti.Conta(), 1);
  EXPECT_EQ(Distinte.ListaComponenti.PrimoComponente->Dati.Codice, "A");
  EXPECT_EQ(Distinte.CodiceCompostoLetto, 7);
}

}  // namespace qoglRigOp_test
