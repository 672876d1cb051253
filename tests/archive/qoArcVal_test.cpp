/*
 * Exercises the archive's value helpers: field formulas, checks of tax numbers and barcodes,
 * automatic codes, and the repair and editing of records on disk. The tests share a fixture that
 * holds one archive description in memory. Campi has to run first, because Riga and Campo place
 * and read values by the field positions it sets. The formula tests then work on plain text rows,
 * while the disk tests also create a CLIENTI archive, keep list and records in step by record
 * number, and close the file before calling the function under test.
 */
#include "archive/qoArcVal.h"

#include <gtest/gtest.h>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/TestEnv.h"

namespace {

class ArcValTest : public qortest::ArchiviTest {
 protected:
  RecArchivio a;
  // Fields of 10 characters one after the other; numeric ones marked.
  void Campi(std::initializer_list<std::pair<const char*, int>> campi) {
    // Field numbers count from 1 and slot 0 is left alone. Starts count from 1 too: field 3 begins
    // at 1 + 10 * 2 = 21 and covers columns 21 to 30.
    int i = 0;
    for (const auto& [nome, numok] : campi) {
      ++i;
      INF_CAMPI& c = a.DatiCampi[static_cast<size_t>(i)];
      c.NomeCampo = nome, c.InizioCampo = 1 + 10 * (i - 1), c.LunghCampo = 10, c.NUMOK = numok;
      a.DAT.CorrCampiDef[static_cast<size_t>(i)] = i;  // field i plays predefined field i
    }
    a.Arita = i;
  }
  std::string Campo(const std::string& t, int n) {
    std::string c;
    EstraiCampoRecordTrim(&a, t, n, c);
    return c;
  }
  std::string Riga(std::initializer_list<const char*> valori) {
    // Starting from a full blank row, fields without a value stay blank, so Riga({}) is an empty
    // record.
    std::string t(LunghezzaRigaVuota, ' ');
    int i = 0;
    for (const char* v : valori) ScriviCampo(&a, t, v, ++i);
    return t;
  }
};

TEST_F(ArcValTest, Formulas) {
  Campi({{"A", 1}, {"B", 1}, {"Citta", 0}, {"Copia", 0}, {"Data", 0}, {"Saldo", 1}, {"Cod", 0}});
  a.DatiCampi[1].LFORM = "[B]+1";
  a.DatiCampi[2].LFORM = "[A]+1";
  std::string t = Riga({"", ""});
  // Blank fields count as 0, so pass 1 gives A = 1 and B = 2, and pass n gives A = 2n - 1 and B =
  // 2n. With n = 61 that is 121 and 122. The two formulas feed each other and would never settle,
  // so the pass limit is what ends the loop.
  RicalcolaFormule(&a, t);
  // 61 passes of A = B + 1, B = A + 1.
  EXPECT_EQ(Campo(t, 1), "121");
  EXPECT_EQ(Campo(t, 2), "122");

  a.DatiCampi[1].LFORM = a.DatiCampi[2].LFORM = "";
  a.DatiCampi[4].LFORM = "#[CITTA]";
  t = Riga({"", "", "Roma", ""});
  RicalcolaFormule(&a, t);
  EXPECT_EQ(Campo(t, 4), "Roma");
  ScriviCampo(&a, t, "Milano", 3);
  RicalcolaFormule(&a, t);
  EXPECT_EQ(Campo(t, 4), "Roma");  // filled once, then left alone

  // The result is stored just when it is above zero: 2 - 5 and 5 - 5 leave the 9 already in the
  // field, 7 - 5 replaces it with 2.
  a.DatiCampi[6].LFORM = "RISPOS[A]-[B]";
  for (const auto& [x, y, atteso] : {std::tuple{"2", "5", "9"}, {"5", "5", "9"}, {"7", "5", "2"}}) {
    t = Riga({x, y, "", "", "", "9"});
    RicalcolaFormule(&a, t);
    EXPECT_EQ(Campo(t, 6), atteso) << x << "-" << y;
  }
  a.DatiCampi[6].LFORM = "";
  a.DatiCampi[5].LFORM = "[DATA OGGI]";
  t = Riga({});
  RicalcolaFormule(&a, t);
  EXPECT_EQ(Campo(t, 5), FormattaDataOggi());
  // A value holding its own bracketed name is inserted once.
  a.DatiCampi[5].LFORM = "";
  a.DatiCampi[4].LFORM = "[[CITTA]";
  t = Riga({"", "", "[CITTA]", ""});
  RicalcolaFormule(&a, t);
  EXPECT_EQ(Campo(t, 4), "[CITTA]");
  // Each digit picks the letter at its own index in the key, and the eleventh letter stands for
  // the comma: 1 is B, 2 is C, the comma is K, 5 is F, 0 is A. A key of three letters, as below,
  // leaves the text as it was.
  EXPECT_EQ(CodificaCifre("COD(ABCDEFGHIJK)12,50"), "BCKFA");
  EXPECT_EQ(CodificaCifre("COD(ABC)12"), "COD(ABC)12");
}

TEST_F(ArcValTest, ChecksOfCodes) {
  // A VAT number with its check digit for a given office code.
  const auto piva = [](const std::string& dieci) {
    // For 0123456120 the plain digits add up to 14 and the doubled ones to 2 + 6 + 1 + 2 + 0 = 11,
    // so s = 25 and the check digit is 5. The outer % 10 turns a 10 into 0 when s is a multiple of
    // ten.
    int s = 0;
    for (int i = 0; i < 10; ++i) {
      int d = dieci[static_cast<size_t>(i)] - '0';
      s += i % 2 == 0 ? d : (2 * d > 9 ? 2 * d - 9 : 2 * d);
    }
    return dieci + std::to_string((10 - s % 10) % 10);
  };
  // The check digit is right in all five numbers, so the outcome depends on digits 8 to 10: 120,
  // 999 and 001 pass, 150 and 000 do not.
  EXPECT_TRUE(ControllaPartitaIva(piva("0123456120")));
  EXPECT_TRUE(ControllaPartitaIva(piva("0123456999")));
  EXPECT_TRUE(ControllaPartitaIva(piva("0123456001")));
  EXPECT_FALSE(ControllaPartitaIva(piva("0123456150")));
  EXPECT_FALSE(ControllaPartitaIva(piva("0123456000")));
  std::string sbagliata = piva("0123456120");
  sbagliata[10] = sbagliata[10] == '9' ? '0' : static_cast<char>(sbagliata[10] + 1);
  EXPECT_FALSE(ControllaPartitaIva(sbagliata));
  EXPECT_FALSE(ControllaPartitaIva(""));

  EXPECT_TRUE(ControllaCodiceFiscale("RSSMRA80A01H501U"));
  EXPECT_FALSE(ControllaCodiceFiscale("rssmra80a01h501u"));
  EXPECT_FALSE(ControllaCodiceFiscale("RSSMRA80A01H501"));
  EXPECT_EQ(CalcolaControlloCf("RSSMRA80A01H50?"), '*');

  EXPECT_TRUE(ControllaEan("4006381333931"));
  EXPECT_FALSE(ControllaEan("4006381333932"));
  EXPECT_FALSE(ControllaEan("400638133393"));
  EXPECT_TRUE(ControllaEan("96385074"));
  // Characters that are not digits are refused even where their value would check.
  EXPECT_FALSE(ControllaEan("9638507:"));
  EXPECT_FALSE(ControllaEan("4006381333931400638133393140063813339314"));

  EXPECT_EQ(TrovaRegioneProvincia("rm"), "LAZIO");
  EXPECT_EQ(TrovaRegioneProvincia("EE"), "STATO ESTERO");
  for (const char* c : {"XX", " RM", "R", "FN", "IO", "LR", "US", "EC"}) EXPECT_EQ(TrovaRegioneProvincia(c), "") << c;
}

TEST_F(ArcValTest, AutomaticCodesAndBarcodes) {
  Campi({{"Codice", 0}, {"Barre", 0}});
  a.DAT.NUMC_CODICE_AUT = 1;
  EXPECT_EQ(CalcolaCodiceAutomatico(&a, 4), 1);
  for (const char* c : {"A12", "0007", "15"}) AccodaElemento(&a, nullptr, 1, 0, Riga({c}));
  // 15 is the highest numeric code, so 16 comes next; A12 does not count as a number here.
  EXPECT_EQ(CalcolaCodiceAutomatico(&a, 4), 16);
  a.DAT.NumCCodBarAuto = 2;
  // The last eight-digit code with a right check digit is 99999995, so nothing follows 99999999 at
  // that length. A refusal must leave the caller's number untouched.
  for (double x : {99999999.0, 123456789012.0}) {
    double ultimo = x;
    EXPECT_FALSE(CalcolaCodBarAuto(&a, ultimo));
    EXPECT_EQ(ultimo, x);
  }
  // The first seven digits, 9638507, call for check digit 4, so the next valid code is 96385074.
  double ultimo = 96385070;
  EXPECT_TRUE(CalcolaCodBarAuto(&a, ultimo));
  EXPECT_EQ(ultimo, 96385074);
}

TEST_F(ArcValTest, RepeatedCodesRepairedOnDisk) {
  Campi({{"Nome", 0}});
  a.TipoArc7 = AClienti7;
  a.NOME_ARCH7 = "CLIENTI";
  a.TP_ARC = 2;
  ASSERT_TRUE(CreaFileArchivio(&a, "CLIENTI", 2, false));
  for (const char* nome : {"Rossi", "Bianchi", "Verdi"}) {
    // Declared inside the loop so that each record starts from code 5, whatever the call does to
    // the variable.
    int32_t codice = 5;
    const int32_t r = AccodaAnagrafica(&a, Riga({nome}), codice, false);
    AccodaElemento(&a, nullptr, 5, r, Riga({nome}));
  }
  CHIUDI_ARC_REC(&a);
  // New codes continue from this maximum: the first element keeps 5, the next two get 6 and 7.
  a.MAX_NUMCOD_EL = 5;
  EXPECT_TRUE(CorreggiCodiciDoppi(&a));
  EXPECT_EQ(a.PE->CodiceInt, 5);
  EXPECT_EQ(a.PE->Psucc->CodiceInt, 6);
  EXPECT_EQ(a.PE->Psucc->Psucc->CodiceInt, 7);
  const auto righe = qortest::ReadLines(CreaNomeErroriArchivio());
  // One heading and one line for each of the two changed elements.
  ASSERT_EQ(righe.size(), 3u);
  EXPECT_EQ(righe[0].find("***** Errori su archivio "), 0u);
  EXPECT_NE(righe[1].find("Rossi  =  Bianchi (modificato)"), std::string::npos);
  ASSERT_TRUE(ApriArchivio(&a, true, true));
  int32_t codice = 0;
  char stato = 0;
  std::string testo;
  // Record numbers count from 0, so record 2 is the third one, Verdi. Reading it back shows that
  // the new code reached the file and not just the list.
  ASSERT_TRUE(LeggiRecordAnagrafica(&a, 2, codice, stato, testo));
  EXPECT_EQ(codice, 7);
  CHIUDI_ARC_REC(&a);
  EXPECT_FALSE(CorreggiCodiciDoppi(&a));
}

TEST_F(ArcValTest, FieldWritesNeedTheRecordFile) {
  Campi({{"Nome", 0}, {"Citta", 0}});
  a.TipoArc7 = AClienti7;
  a.NOME_ARCH7 = "CLIENTI";
  a.TP_ARC = 2;
  ASSERT_TRUE(CreaFileArchivio(&a, "CLIENTI", 2, false));
  int32_t codice = 1;
  const int32_t r = AccodaAnagrafica(&a, Riga({"Rossi", "Roma"}), codice, false);
  ELEM* e = AccodaElemento(&a, nullptr, 1, r, Riga({"Rossi", "Roma"}));
  CHIUDI_ARC_REC(&a);
  std::string modifica;
  EXPECT_TRUE(ModificaCampoElemento(&a, e, 1, 2, "Milano", modifica));
  EXPECT_EQ(modifica, "Rossi : Roma -> Milano");
  EXPECT_EQ(Campo(e->STR_ELEM.s, 2), "Milano");
  // No record file: nothing written, nothing changed in memory.
  DeleteFile(dati + "CLIENTI.A1R");
  EXPECT_FALSE(ScriviCampoElemento(&a, e, 2, "Napoli"));
  EXPECT_EQ(Campo(e->STR_ELEM.s, 2), "Milano");
  EXPECT_FALSE(FileExists(dati + "CLIENTI.A1R"));
  ModalDriver::Reset();
  // Two fields are defined, so field 9 is refused with a message.
  EXPECT_FALSE(ScriviCampoSelezionati(&a, 9, "x", true));
  EXPECT_EQ(ModalDriver::Shown().back().Text, "Errore: Campo anagrafica non definito");
}

}  // namespace
