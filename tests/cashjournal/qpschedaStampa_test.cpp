// Printing the month card: the table print's parameters and totals notes, the text preview's rows
// and totals, the notes files gone afterwards.
#include "cashjournal/qpschedaStampa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace qpschedaStampa_test {

std::string Mov(int g, double importo, const std::string& annotazione, const std::string& codice, int numero) {
  return std::to_string(CompattaData(g, 3, 2024)) + "\r\n" + std::to_string(importo) + "\r\n" + annotazione +
         "\r\n" + codice + "|" + std::to_string(numero) + "\r\n";
}

class StampaSchedaTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = Cartelle.CartellaArchivi = dati;
    qortest::WriteFileBytes(dati + "Conti.Dat", "C0001\r\nCassa\r\nN0002\r\nUnico\r\n");
    qortest::WriteFileBytes(dati + "CodCassa.cmv", "E0001\r\nVendite\r\nU0003\r\nSpese\r\n");
    qortest::WriteFileBytes(dati + "M0300001.24",
                            Mov(2, 100, "incasso banco", "E0001", 9871) + Mov(5, 30, "bollette", "U0003", 9872));
    UltPnot.PnotNumeroConto = "01";
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = 3;
    PrimaNota.AnnoAttivo = 2024;
    OpzioniComuni.DatiIntestatario[0] = "Ditta Rossi";
  }
  static void Carica(TFormScheda& f) {
    f.Caption = "Scheda Marzo 2024";
    CaricaGrigliaScheda(f, false);
  }
  static std::vector<std::string> Righe(const std::string& percorso) {
    std::vector<std::string> v;
    std::string t = qortest::ReadFileBytes(percorso), r;
    for (char c : t) {
      if (c == '\r') continue;
      if (c == '\n') {
        v.push_back(r);
        r.clear();
      } else {
        r += c;
      }
    }
    return v;
  }
};

TEST_F(StampaSchedaTest, TablePrintOffersTheTotalsAsFooterNotesTickedOnlyWhenAsked) {
  for (bool totali : {false, true}) {
    SCOPED_TRACE(totali);
    TFormScheda f;
    Carica(f);
    f.CheckBox6.Checked = true;
    f.CheckBox2.Checked = totali;
    ParametriStampaGriglia visti;
    std::vector<std::string> note;
    StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) {
      visti = p;
      note = Righe(CreaNomeFileNote(NotePiePagina));
    };
    f.ToolButton_Stampa.Click();
    EXPECT_EQ(visti.NomeParametri, "DsScheda");
    EXPECT_EQ(visti.ModoPiede, totali ? 2 : 1);
    EXPECT_EQ(visti.ModoIntestazione, 0);
    EXPECT_EQ(visti.UltimaRiga, 2);
    EXPECT_EQ(visti.ColonneTesto, (std::set<int>{csGiorno, csCodice, csAnnotazione}));
    EXPECT_EQ(visti.Titolo, "Scheda Marzo 2024 - Ditta Rossi");
    ASSERT_EQ(note.size(), 5u);
    EXPECT_EQ(note[0], "Totali: Entrate - Uscite = Saldo");
    EXPECT_EQ(note[1], " ");
    EXPECT_EQ(note[2].rfind("del mese: ", 0), 0u) << note[2];
    EXPECT_NE(note[2].find("100"), std::string::npos) << note[2];
    EXPECT_EQ(note[3].rfind("mesi precedenti: ", 0), 0u) << note[3];
    EXPECT_EQ(note[4].rfind("totale: ", 0), 0u) << note[4];
    EXPECT_FALSE(FileExists(CreaNomeFileNote(NotePiePagina)));
    EXPECT_FALSE(FileExists(CreaNomeFileNote(NoteIntestazione)));
  }
}

TEST_F(StampaSchedaTest, TextPrintShowsTheRowsWithoutTheNumberAndTheTotals) {
  TFormScheda f;
  Carica(f);
  f.CheckBox6.Checked = false;
  f.CheckBox2.Checked = true;
  std::string testo;
  qortest::Script<TFormAnteprimaSt>([&](TFormAnteprimaSt& a) {
    testo = a.Editor.Text();
    a.Button_esci.Click();
  });
  f.ToolButton_Stampa.Click();
  LiberaFinestraAnteprimaSt();
  EXPECT_NE(testo.find("Scheda Marzo 2024 - Ditta Rossi"), std::string::npos) << testo;
  EXPECT_NE(testo.find("incasso banco"), std::string::npos) << testo;
  EXPECT_NE(testo.find("bollette"), std::string::npos) << testo;
  EXPECT_EQ(testo.find("9871"), std::string::npos) << testo;
  for (const char* t : {"Totali: ", "del mese", "mesi precedenti", "totale", "_______________"})
    EXPECT_NE(testo.find(t), std::string::npos) << t;
  EXPECT_FALSE(f.CheckBox6.Checked);
}

}  // namespace qpschedaStampa_test
