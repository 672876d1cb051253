/*
 * Checks record size codes, photo paths, the choice of a free archive number, and searches and
 * marks over a linked list of elements. The free number comes from files written to the data
 * folder. The search test keeps one small archive throughout: each search leaves its hit, or null,
 * in PElemtr, and the later counts depend on the three elements appended first.
 */
#include "archive/qoArcEle.h"

#include <gtest/gtest.h>

#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class ArcEleTest : public qortest::ArchiviTest {};

TEST_F(ArcEleTest, RecordSizeCodes) {
  // Pairs of size and expected code on both sides of the limits: 254 gives 7 but 255 gives 101.
  // Zero and negative sizes share code 108 with 1525.
  const int casi[][2] = {{27, 0}, {28, 8}, {33, 1}, {254, 7}, {255, 101}, {1524, 107}, {1525, 108}, {0, 108}, {-4, 108}};
  for (const auto& c : casi) EXPECT_EQ(CalcolaTipoRecord(c[0]), c[1]) << c[0];
}

TEST_F(ArcEleTest, PhotoNamesAndFreeArchiveNumbers) {
  RecArchivio a;
  a.NUMARCH = 12;
  ELEM e;
  e.CodiceInt = 345;
  EXPECT_EQ(CreaNomeFoto(&a, &e), UnisciPercorso(Cartelle.CartellaArchivi, "Dati\\d5\\F012_000000345.jpg"));
  EXPECT_EQ(CreaNomeFoto(&a, nullptr), UnisciPercorso(Cartelle.CartellaArchivi, "Null.jpg"));
  // The third line of each file holds its number, so 77 is the only one left free from 1 to 998.
  for (int i = 1; i <= 998; ++i)
    if (i != 77) qortest::WriteFileBytes(dati + "A" + std::to_string(i) + ".A1K", "0\r\n1\r\n" + std::to_string(i) + "\r\n");
  qortest::WriteFileBytes(dati + "X.A1K", "0\r\n1\r\n999\r\n");
  // The folder given whole, and as a default installation stores it: ".Archivi" under the program
  // folder. Either way the one free number is found, never one in use.
  for (const std::string& cartella : {dati, std::string(".Archivi")}) {
    SCOPED_TRACE(cartella);
    Cartelle.CartellaServer = Cartelle.CartellaArchivi = cartella;
    for (int volta = 0; volta < 20; ++volta) ASSERT_EQ(TrovaNumeroArchivioLibero(), 77);
  }
  qortest::WriteFileBytes(dati + "A77.A1K", "0\r\n1\r\n77\r\n");
  EXPECT_EQ(TrovaNumeroArchivioLibero(), 999);
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: ATTENZIONE 998 archivi su disco");
}

TEST_F(ArcEleTest, SearchesAndSelections) {
  RecArchivio a;
  a.Arita = 2;
  a.DatiCampi[1] = {};
  a.DatiCampi[1].InizioCampo = 1, a.DatiCampi[1].LunghCampo = 10;
  a.DatiCampi[2].InizioCampo = 11, a.DatiCampi[2].LunghCampo = 10;
  // Searches take predefined numbers: 3 leads to physical field 2, characters 11 to 20, while 9
  // has no link and finds nothing.
  a.DAT.CorrCampiDef[1] = 1, a.DAT.CorrCampiDef[3] = 2;
  for (const char* s : {"  rossi   Via Po", "Bianchi   Corso \xC8", "Verdi"}) AccodaElemento(&a, nullptr, 1, 0, s);
  CercaElementoContiene(&a, "OSS", 1);
  ASSERT_TRUE(a.PElemtr);
  EXPECT_EQ(a.PElemtr, a.PE);
  CercaElementoContiene(&a, "corso \xE8", 3);
  EXPECT_EQ(a.PElemtr, a.PE->Psucc);
  CercaElementoUguale(&a, "ROSSI", 1);
  EXPECT_EQ(a.PElemtr, a.PE);
  CercaElementoUguale(&a, "ROSS", 1);
  EXPECT_EQ(a.PElemtr, nullptr);
  CercaElementoContiene(&a, "", 1);
  EXPECT_EQ(a.PElemtr, nullptr);
  CercaElementoContiene(&a, "rossi", 9);
  EXPECT_EQ(a.PElemtr, nullptr);

  ImpostaPrimiValidoGrd(a.PE, 0);
  EXPECT_EQ(ContaValidoGrd(a.PE), 0);
  ImpostaPrimiValidoGrd(a.PE, 9);
  EXPECT_EQ(ContaValidoGrd(a.PE), 3);
  // Marking the last element also clears the three marks set before, hence the 1/3 below.
  ImpostaUltimiValidoGrd(a.PE, 1);
  EXPECT_TRUE(TrovaUltimoElemento(a.PE)->ValidoGrd);
  EXPECT_FALSE(a.PE->ValidoGrd);
  ImpostaUltimiValidoGrd(nullptr, 3);
  a.PE->ValidoSel = true;
  EXPECT_EQ(ElencaCodiciSelezionati(&a, a.PE), "rossi|");
  EXPECT_EQ(FormattaArticoliRicercati(a.PE), "1/3 articoli ricercati");
  // Appends keep the tail: the last element is the last one added.
  ELEM* ultimo = AccodaElemento(&a, nullptr, 9, 0, "Neri");
  EXPECT_EQ(TrovaUltimoElemento(a.PE), ultimo);
  EXPECT_EQ(ultimo->Pprec->STR_ELEM.s, "Verdi");
}

}  // namespace
