// The edit of one journal registration: opened from the search's list and from its own entry,
// numbers that do not read, categories the list cannot show, the deletion, and the rewrite in
// place killed halfway or cut short by a full disk.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <unistd.h>

#include "archive/qoParSys.h"
#include "archive/qoglPnoM.h"
#include "common/qolibDate.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibPath.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "warehouse/qoPnMmod.h"
#include "warehouse/qoPnMmodForm.h"
#include "warehouse/qoPnMqmd.h"
#include "warehouse/qoPnMqmdForm.h"
#include "warehouse/qoPnMric.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnotaM.h"
#include "warehouse/qoPnotaMForm.h"

namespace qoPnMmodTest {

class PnMmodTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    DataOggi = {15, 6, 2025};
    Categorie.VersioneCategorie = 1;
    Categorie.Nomi[3][7] = "Viteria";
    Categorie.Nomi[4][8] = "Bulloneria";
    Categorie.Nomi[0][2] = "Grossisti";
    for (int i = 1; i <= 4; ++i) {
      RecMovMag m;
      m.TipoMov = i == 2 ? 4 : 2;
      m.Giorno = static_cast<uint16_t>(i), m.Mese = 3, m.Anno = 2025;
      m.CodArt = "C" + std::to_string(i);
      m.DescrArt = "Vite " + std::to_string(i);
      m.Qta = 2, m.Importo = i == 2 ? 10 : 0, m.Costo = 6;
      m.CodProd1 = 7;   // named
      m.CodProd2 = 9;   // no name: the list cannot show it
      m.CodCli1 = 2;
      m.NuovoCli = 1;
      ASSERT_TRUE(ScriviMovimentoMag(m, false));
    }
  }
  void TearDown() override {
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }
  static RecMovMag Movimento(int32_t n, int anno = 2025) {
    RecMovMag m;
    EXPECT_TRUE(ApriPnotaMag(anno, true, false));
    LeggiMovimentoMag(n, m);
    ChiudiPnot(anno);
    return m;
  }
  std::string Log() const { return qortest::ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(4))); }
  static void Apri(TFormPnMmod& f, int32_t n) {
    f.Numero = n;
    f.Anno = 2025;
    CaricaCategorieModifica(f);
    CaricaMovimentoModifica(f);
  }
};

TEST_F(PnMmodTest, SavingWritesTheFieldsInPlaceAndLogs) {
  TFormPnMmod f;
  Apri(f, 1);
  EXPECT_EQ(f.GroupBox1.Caption, " N. 1 ");
  EXPECT_EQ(f.RadioGroup1.ItemIndex, 2);
  EXPECT_EQ(f.ComboBox_p1.Text, "07 Viteria");
  EXPECT_EQ(f.ComboBox_p2.ItemIndex, -1);
  EXPECT_EQ(f.Edit12.Text, "S");
  f.Edit3.Text = "3,5";
  f.Edit5.Text = "4";  // a price on a load is stored as typed
  f.Edit12.Text = "no";
  f.DateTimePicker1.Date = EncodeDate(2024, 8, 9);  // another year: the movement stays in its journal
  f.BitBtn1.Click();
  EXPECT_EQ(f.ModalResult, mrOk);
  EXPECT_TRUE(f.Cambiato);
  const RecMovMag m = Movimento(1);
  EXPECT_DOUBLE_EQ(m.Qta, 3.5);
  EXPECT_DOUBLE_EQ(m.Importo, 4);
  EXPECT_EQ(m.NuovoCli, 0);
  EXPECT_EQ(m.Giorno, 9);
  EXPECT_EQ(m.Mese, 8);
  EXPECT_EQ(m.Anno, 2025);
  // Categories untouched: the named one and the one without a name keep their numbers.
  EXPECT_EQ(m.CodProd1, 7);
  EXPECT_EQ(m.CodProd2, 9);
  EXPECT_EQ(m.CodCli1, 2);
  EXPECT_EQ(ContaMovimentiMag(2025, false), 4);
  EXPECT_EQ(ContaMovimentiMag(2024, false), 0);
  EXPECT_NE(Log().find("Mod. Modifica Dati Prima Nota Magazzino -> 1 anno 2025 Art. C1 - Vite 1"), std::string::npos);
  // "si" sets the flag; a category picked is stored.
  TFormPnMmod g;
  Apri(g, 1);
  g.Edit12.Text = "si";
  g.ComboBox_p2.ItemIndex = 0;  // 08 Bulloneria
  ASSERT_TRUE(SalvaMovimentoModifica(g));
  EXPECT_EQ(Movimento(1).NuovoCli, 1);
  EXPECT_EQ(Movimento(1).CodProd2, 8);
}

TEST_F(PnMmodTest, ANumberThatDoesNotReadWritesAndLogsNothing) {
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  const std::string logPrima = Log();
  for (TEdit TFormPnMmod::*campo : {&TFormPnMmod::Edit3, &TFormPnMmod::Edit5, &TFormPnMmod::Edit6, &TFormPnMmod::Edit7}) {
    TFormPnMmod f;
    Apri(f, 2);
    f.Edit2.Text = "Cambiata";
    (f.*campo).Text = "due";
    f.BitBtn1.Click();
    EXPECT_FALSE(f.Cambiato);
    EXPECT_NE(f.ModalResult, mrOk);
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), prima);
    EXPECT_EQ(Log(), logPrima);
    const std::string avviso = ModalDriver::ShownOf("TFormDomand").back().Text;
    EXPECT_NE(avviso.find("Dati numerici errati"), std::string::npos);
    EXPECT_NE(avviso.find("nei dati P.N."), std::string::npos);
  }
}

TEST_F(PnMmodTest, DeletionBlanksTheRegistrationInPlace) {
  TFormPnMmod f;
  Apri(f, 3);
  qortest::Rispondi(false);
  f.JvXPButton1.Click();
  EXPECT_FALSE(f.Cambiato);
  EXPECT_EQ(Movimento(3).CodArt, "C3");
  qortest::Rispondi(true);
  f.JvXPButton1.Click();
  EXPECT_TRUE(f.Cambiato);
  EXPECT_EQ(qortest::Domande().back(), "Confermi la cancellazione della presente registrazione di prima nota");
  const RecMovMag m = Movimento(3);
  EXPECT_EQ(m.NumRec, 3);
  EXPECT_EQ(m.CodArt, "");
  EXPECT_DOUBLE_EQ(m.Qta, 0);
  EXPECT_EQ(ContaMovimentiMag(2025, false), 4);
  EXPECT_NE(Log().find("Canc. P.N. Mag. -> 3 anno 2025 Art. C3 - Vite 3"), std::string::npos);
  // Opened again: an empty movement of kind 0 on 1 January 2001.
  TFormPnMmod g;
  Apri(g, 3);
  EXPECT_EQ(g.RadioGroup1.ItemIndex, 0);
  EXPECT_EQ(g.DateTimePicker1.Date(), EncodeDate(2001, 1, 1));
  EXPECT_EQ(g.Edit1.Text, "");
  // A number past the journal: an empty movement, and saving writes nothing.
  TFormPnMmod h;
  Apri(h, 9);
  EXPECT_FALSE(SalvaMovimentoModifica(h));
  EXPECT_EQ(ContaMovimentiMag(2025, false), 4);
}

TEST_F(PnMmodTest, TheSearchEditsItsRowAndCorrectsItsTotals) {
  TFormPnMric f;
  ImpostaFinestraRicerca(f);
  f.DateTimePicker1.Date = EncodeDate(2025, 3, 1);
  f.DateTimePicker2.Date = EncodeDate(2025, 3, 31);
  f.BitBtn2.Click();
  ASSERT_EQ(f.Trovate, 4);
  EXPECT_EQ(f.StringGrid_Ven.Cells(1, 2), "2");
  ASSERT_TRUE(f.JvSg.SelectCell(ColPmQta, 2));
  EXPECT_TRUE(f.Button_Mod.Visible);
  qortest::Script<TFormPnMmod>([](TFormPnMmod& m) {
    EXPECT_EQ(m.Edit1.Text, "C2");
    m.Edit3.Text = "5";
    m.BitBtn1.Click();
  });
  f.Button_Mod.Click();
  EXPECT_EQ(f.JvSg.Cells(ColPmQta, 2), "5");
  EXPECT_EQ(f.JvSg.Cells(ColRicImporto, 2), "50,00");
  EXPECT_EQ(f.StringGrid_Ven.Cells(1, 2), "5");
  EXPECT_EQ(f.StringGrid_Ven.Cells(2, 2), "50,00");
  EXPECT_EQ(f.Label_Utile.Caption.substr(0, 12), "Utile 20,00 ");
  // Deleted from the list: the row shows the blank movement, the totals lose it.
  qortest::Script<TFormPnMmod>([](TFormPnMmod& m) {
    qortest::Rispondi(true);
    m.JvXPButton1.Click();
  });
  f.Button_Mod.Click();
  EXPECT_EQ(f.StringGrid_Ven.Cells(1, 2), "");
  EXPECT_EQ(f.JvSg.Cells(ColPmCodice, 2), "");
  // Cancelled: nothing changes.
  qortest::Script<TFormPnMmod>([](TFormPnMmod& m) { m.BitBtn2.Click(); });
  ASSERT_TRUE(f.JvSg.SelectCell(ColPmQta, 1));
  f.Button_Mod.Click();
  EXPECT_EQ(f.StringGrid_Car.Cells(1, 3), "6");
}

TEST_F(PnMmodTest, ARewriteKilledHalfwayLeavesEveryMovementWhole) {
  const std::string pronto = dir + "pronto";
  std::mt19937 caso(57);
  for (int giro = 0; giro < 20; ++giro) {
    SCOPED_TRACE("round " + std::to_string(giro));
    unlink(pronto.c_str());
    const pid_t figlio = qortest::AvviaFiglio([&] {
      for (int i = 0; i < 100000; ++i) {
        TFormPnMmod f;
        f.Numero = 2;
        f.Anno = 2025;
        CaricaCategorieModifica(f);
        CaricaMovimentoModifica(f);
        f.Edit2.Text = i % 2 ? std::string(72, 'A') : std::string(72, 'B');
        f.Edit3.Text = i % 2 ? "1" : "2";
        if (!SalvaMovimentoModifica(f)) return 1;
        if (i == 0) qortest::WriteFileBytes(pronto, "1");
      }
      return 0;
    });
    for (int attesa = 0; attesa < 20000 && !FileExists(pronto); ++attesa) usleep(200);
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(caso));
    kill(figlio, SIGKILL);
    qortest::EsitoFiglio(figlio);
    ASSERT_EQ(ContaMovimentiMag(2025, false), 4);
    const RecMovMag m = Movimento(2);
    const bool a = m.DescrArt == std::string(72, 'A') && m.Qta == 1;
    const bool b = m.DescrArt == std::string(72, 'B') && m.Qta == 2;
    EXPECT_TRUE(a || b) << m.DescrArt << " " << m.Qta;
    EXPECT_EQ(Movimento(1).CodArt, "C1");
    EXPECT_EQ(Movimento(3).CodArt, "C3");
  }
}

TEST_F(PnMmodTest, AFullDiskLeavesTheMovementAsItWasAndLogsNothing) {
  const std::string prima = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  const std::string logPrima = Log();
  const int esito = qortest::EsitoInFiglio([&] {
    TFormPnMmod f;
    f.Numero = 3;
    f.Anno = 2025;
    CaricaCategorieModifica(f);
    CaricaMovimentoModifica(f);
    f.Edit3.Text = "9";
    // The disk takes only part of record 3.
    qortest::LimitaDimensioneFile(3 * DIM_MOV_MAG + 100);
    try {
      SalvaMovimentoModifica(f);
    } catch (const EInOutError&) {
      return 0;  // the window's handler shows it
    }
    return 1;
  });
  EXPECT_EQ(esito, 0) << "the failure is reported, not taken as a save";
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(2025, false)), prima);
  EXPECT_EQ(Log(), logPrima);
}

// A figure typed is stored as typed even when it is the text the field showed, in the three
// windows that correct one registration; the figures not typed keep their stored decimals. The
// journal's registration 2 is a sale of 4 at 45,03 (price 45,03 / 4 = 11,2575, shown "11,26"),
// cost 7,12345 (shown "7,123"); the current-quantity movement 1 is a change of 2,4996 (shown
// "2,5") from 10,0004 ("10") to 12,0004 ("12").
//
//   window                       typed          Qta      Importo   Costo
//   journal's grid, price        11,26          4        11,26     7,12345
//   journal's grid, cost         7,123          4        11,2575   7,123
//   journal's grid, quantity     4              4        11,2575   7,12345
//   "Modifica Dati ...", price   11,26          4        11,26     7,12345
//   "Modifica Dati ...", qty     5              5        11,2575   7,12345
//   current quantities, "da"     10             2,4996   10        12,0004
//   current quantities, qty      2,5            2,5      10,0004   12,0004
TEST_F(PnMmodTest, AFigureTypedIsStoredAsTypedEvenWhenItIsTheTextShown) {
  enum Finestra { Griglia, Modifica, Quantita };
  const struct Caso {
    const char* nome;
    Finestra finestra;
    int campo;  // the grid's column, or the edit (3 quantity, 5 price or "da", 6 cost or "a")
    const char* testo;
    double qta, importo, costo;
  } casi[] = {
      {"grid, price", Griglia, ColPmPrezzo, "11,26", 4, 11.26, 7.12345},
      {"grid, cost", Griglia, ColPmCosto, "7,123", 4, 11.2575, 7.123},
      {"grid, quantity", Griglia, ColPmQta, "4", 4, 11.2575, 7.12345},
      {"edit window, price", Modifica, 5, "11,26", 4, 11.26, 7.12345},
      {"edit window, quantity", Modifica, 3, "5", 5, 11.2575, 7.12345},
      {"current quantities, from", Quantita, 5, "10", 2.4996, 10, 12.0004},
      {"current quantities, quantity", Quantita, 3, "2,5", 2.5, 10.0004, 12.0004},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    const bool quantita = c.finestra == Quantita;
    RecMovMag m = Movimento(2);
    m.NumRec = quantita ? 1 : 2;
    m.TipoMov = quantita ? 10 : 5;
    m.Qta = quantita ? 2.4996 : 4;
    m.Importo = quantita ? 10.0004 : 11.2575;
    m.Costo = quantita ? 12.0004 : 7.12345;
    if (quantita && ContaMovimentiMag(2025, true) == 0) {
      ASSERT_TRUE(ScriviMovimentoMag(m, true));
    } else {
      ASSERT_TRUE(RiscriviMovimentoMag(m, quantita));
    }
    auto digita = [&c](TEdit& e3, TEdit& e5, TEdit& e6) {
      TEdit& e = c.campo == 3 ? e3 : c.campo == 5 ? e5 : e6;
      qortest::DigitaTesto(e, c.testo);
      if (e.OnExit) e.OnExit(&e);
    };
    switch (c.finestra) {
      case Griglia: {
        // The window as "Prima Nota Magazzino" opens it on the year, registration 2 alone shown.
        TFormPnotaM f;
        StatoPnotaM.AnnoMostrato = 2025;
        f.SpinEdit_Anno.Value = 2025;
        InizializzaPnotaMag(f);
        f.CheckBox8.Checked = true;
        f.Edit_NumDa.Text = "2";
        f.Edit_NumA.Text = "2";
        f.BitBtn3.Click();
        f.CheckBox1.Checked = true;
        ASSERT_EQ(f.JvSg.Cells(ColPmNumero, 1), "2");
        ASSERT_TRUE(f.JvSg.SelectCell(c.campo, 1));
        f.JvSg.EditCell(c.campo, 1, c.testo);
        f.BitBtn4.Click();
        EXPECT_TRUE(qortest::Domande().empty());
        break;
      }
      case Modifica:
        qortest::Script<TFormPnMmod>([&](TFormPnMmod& f) {
          digita(f.Edit3, f.Edit5, f.Edit6);
          f.BitBtn1.Click();
        });
        ApriModificaMovimentoMag(2, 2025);
        break;
      case Quantita:
        qortest::Script<TFormPnMqmd>([&](TFormPnMqmd& f) {
          digita(f.Edit3, f.Edit5, f.Edit6);
          f.BitBtn1.Click();
        });
        ApriModificaMovimentoQta(1, 2025);
        break;
    }
    RecMovMag dopo;
    ASSERT_TRUE(ApriPnotaMag(2025, true, quantita));
    LeggiMovimentoMag(quantita ? 1 : 2, dopo);
    ChiudiPnot(2025);
    EXPECT_DOUBLE_EQ(dopo.Qta, c.qta);
    EXPECT_DOUBLE_EQ(dopo.Importo, c.importo);
    EXPECT_DOUBLE_EQ(dopo.Costo, c.costo);
  }
}

}  // namespace qoPnMmodTest
