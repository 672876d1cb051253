// The due-date registers window: each register keeps its own number, bad numbers are refused
// before anything is written, the shared settings are reloaded before they are saved and shape
// the computed due dates; and the payment-code builder's codes and test dates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParMul.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglScad.h"
#include "common/qoGlobal.h"
#include "common/qoServStampa.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "receivables/qoCdScad.h"
#include "receivables/qoCdScadForm.h"
#include "receivables/qoCreaSc.h"
#include "receivables/qoCreaScForm.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoCdScad_test {

using Righe = std::vector<std::string>;

class CdScadTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaScadenze = dati;
    Cartelle.CartellaDocumenti = dati;
    SetClock(EncodeDate(2024, 3, 13));
    AggiornaDataOggi();
  }
  void TearDown() override {
    ResetClock();
    ArchiviTest::TearDown();
  }
  // The register list file as "number name S/- before after user".
  static Righe Lista() {
    Righe v;
    if (!CaricaCodiciScadenzari()) return {"illeggibile"};
    for (const CodS* c = ListeScadenze.PrimoScadenzario; c; c = c->Psucc)
      v.push_back(std::to_string(c->Codice) + " " + c->Descr + " " + (c->AvvisoOk ? "S" : "-") + " " +
                  std::to_string(c->ggPrima) + " " + std::to_string(c->ggDopo) + " " + std::to_string(c->Utente));
    return v;
  }
  static void ScriviLista(const std::vector<CodS>& v) {
    LiberaCodiciScadenzari();
    for (const CodS& x : v) {
      auto* c = new CodS(x);
      c->Pprec = ListeScadenze.UltimoScadenzario;
      (c->Pprec ? c->Pprec->Psucc : ListeScadenze.PrimoScadenzario) = c;
      ListeScadenze.UltimoScadenzario = c;
    }
    ASSERT_TRUE(SalvaCodiciScadenzari());
    LiberaCodiciScadenzari();
  }
  static CodS R(int n, const std::string& nome) {
    CodS c;
    c.Codice = n;
    c.Descr = nome;
    return c;
  }
  // Opens the window and runs fn on it.
  void Apri(std::function<void(TFormCdScad&)> fn) {
    qortest::Script<TFormCdScad>(fn);
    ApriScadenzari();
  }
};

TEST_F(CdScadTest, EachRegisterKeepsItsNumber) {
  ScriviLista({R(1, "Clienti"), R(2, "Fornitori"), R(5, "Ritenute"), R(150, "Storico")});
  Righe righe;
  Apri([&](TFormCdScad& f) {
    for (int r = 1; r <= 6; ++r)
      righe.push_back(std::string(f.StringGrid1.Cells(0, r)) + " " + std::string(f.StringGrid1.Cells(1, r)));
    f.StringGrid1.Cells(2, 5) = "s";
    f.StringGrid1.Cells(3, 5) = "5";
    f.StringGrid1.Cells(4, 5) = "3";
    f.StringGrid1.Cells(1, 7) = "Nuovo";  // a blank row 6 stands between
    f.BitBtn1.Click();
  });
  EXPECT_EQ(righe, (Righe{"01 Clienti", "02 Fornitori", "03 ", "04 ", "05 Ritenute", "06 "}));
  EXPECT_EQ(Lista(), (Righe{"1 Clienti - 0 0 0", "2 Fornitori - 0 0 0", "5 Ritenute S 5 3 0", "7 Nuovo - 0 0 0",
                            "150 Storico - 0 0 0"}));
}

// A number that cannot be read is named; the window stays open and no file changes.
TEST_F(CdScadTest, ABadNumberWritesNothing) {
  ScriviLista({R(1, "Clienti"), R(2, "Fornitori")});
  const std::string lista = qortest::ReadFileBytes(PercorsoCodiciScadenzari());
  bool aperta = false;
  Apri([&](TFormCdScad& f) {
    f.StringGrid1.Cells(1, 3) = "Nuovo";
    f.StringGrid1.Cells(4, 2) = "dieci";
    f.CheckBox2.Checked = true;
    f.BitBtn1.Click();
    aperta = f.ModalResult == mrNone;
    f.ModalResult = mrCancel;
  });
  EXPECT_TRUE(aperta);
  EXPECT_EQ(qortest::Domande(), Righe{"Errore: Dati numerici errati in: riga 2, gg dopo"});
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoCodiciScadenzari()), lista);
  EXPECT_FALSE(FileExists(dati + "qouMulti.dat"));
}

// A full disk: the list is not written, the old one stays whole and the window stays open.
TEST_F(CdScadTest, AFullDiskKeepsTheOldListAndTheWindow) {
  std::vector<CodS> v;
  for (int n = 1; n <= 40; ++n) v.push_back(R(n, "Registro con un nome lungo numero " + std::to_string(n)));
  ScriviLista(v);
  const std::string lista = qortest::ReadFileBytes(PercorsoCodiciScadenzari());
  const int esito = qortest::EsitoInFiglio([&] {
    ModalDriver::Reset();
    qortest::LimitaDimensioneFile(static_cast<int64_t>(lista.size() / 2));
    bool aperta = false;
    qortest::Script<TFormCdScad>([&](TFormCdScad& f) {
      f.StringGrid1.Cells(1, 41) = "Nuovo";
      f.BitBtn1.Click();
      aperta = f.ModalResult == mrNone;
      f.ModalResult = mrCancel;
    });
    ApriScadenzari();
    return aperta ? 0 : 1;
  });
  EXPECT_EQ(esito, 0);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoCodiciScadenzari()), lista);
}

// The settings are read again before they are saved: what another station changed in the shared
// file meanwhile stays. Then they shape the due dates computed from payment codes.
TEST_F(CdScadTest, SettingsAreSavedOverTheSharedFileAndShiftDueDates) {
  ScriviLista({R(1, "Clienti")});
  Apri([&](TFormCdScad& f) {
    EXPECT_FALSE(f.SpinEdit1.Visible);
    f.CheckBox2.Checked = true;
    EXPECT_TRUE(f.SpinEdit1.Visible);
    EXPECT_EQ(f.SpinEdit1.Value, 23);
    EXPECT_EQ(f.SpinEdit2.Value, 10);
    f.CheckBox3.Checked = true;
    EXPECT_TRUE(f.ComboBox1.Visible);
    EXPECT_EQ(f.ComboBox1.Text, "Settembre");
    f.CheckBox1.Checked = false;
    // Another station changes a setting of its own meanwhile.
    ParametriMulti.LargDescrLungaVendite = 40;
    ASSERT_TRUE(SalvaParametriMulti());
    ParametriMulti = {};
    f.BitBtn1.Click();
  });
  ParametriMulti = {};
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_TRUE(ParametriMulti.SpostaDicembre);
  EXPECT_TRUE(ParametriMulti.SpostaAgosto);
  EXPECT_EQ(ParametriMulti.MeseSpostaAgosto, 1);
  EXPECT_EQ(ParametriMulti.LargDescrLungaVendite, 40);
  EXPECT_FALSE(UltScadenze.ScadenzeAvvioOk);
  struct Caso {
    int g, m, a;
    int32_t codice;
    std::string data;
  };
  for (const Caso& c : {Caso{27, 12, 2024, 0, "10/01/2025"}, Caso{22, 12, 2024, 0, "22/12/2024"},
                        Caso{15, 8, 2024, 0, "10/09/2024"}, Caso{5, 8, 2024, 0, "05/08/2024"}})
    EXPECT_EQ(FormattaScadenze(c.g, c.m, c.a, c.codice, 240, 0), c.data) << c.data;
}

TEST_F(CdScadTest, RealDaysCountSixtyDaysNotTwoMonths) {
  ScriviLista({R(1, "Clienti")});
  for (bool effettivi : {true, false}) {
    Apri([&](TFormCdScad& f) {
      f.CheckBox_ggEf.Checked = effettivi;
      f.BitBtn1.Click();
    });
    ParametriMulti = {};
    ASSERT_TRUE(CaricaParametriMulti());
    // One instalment at 60 days (code 2001) from 31 January of a non-leap and of a leap year.
    EXPECT_EQ(FormattaScadenze(31, 1, 2023, 2001, 240, 0), effettivi ? "01/04/2023" : "31/03/2023");
    EXPECT_EQ(FormattaScadenze(31, 1, 2024, 2001, 240, 0), effettivi ? "31/03/2024" : "31/03/2024");
  }
}

TEST_F(CdScadTest, PrintoutAndAccess) {
  ScriviLista({R(1, "Clienti"), R(3, "Varie")});
  int stampa = 0, ultima = -1;
  StampaGriglia = [&](TStringGrid&, const ParametriStampaGriglia& p, std::string&) {
    ++stampa;
    ultima = p.UltimaRiga;
  };
  Apri([](TFormCdScad& f) {
    f.BitBtn_Stampa.Click();
    f.ModalResult = mrCancel;
  });
  EXPECT_EQ(stampa, 1);
  EXPECT_EQ(ultima, 3);
  // A user who may only look at area 14 does not open it.
  Utenti.NomeUtente[1] = "MARIO";
  Utenti.PasswordUtente[1] = "X";
  Utenti.LettereAccesso[1] = std::string(NumeroAreeAccesso, 'L');
  Utenti.LettereAccesso[1][13] = 'N';
  Utenti.UtenteAbilitato[1] = true;
  Accesso.ControlloAccessiOk = true;
  Accesso.UtenteAttivo = "MARIO";
  Utenti.NumeroUtenteAttivo = 1;
  ApriScadenzari();
  ASSERT_EQ(qortest::Domande().size(), 1u);
  EXPECT_NE(qortest::Domande()[0].find("non autorizzato"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The payment-code builder

class CreaScTest : public CdScadTest {
 protected:
  // Sets the controls, "Calcola", picks the test date and gives the code and its dates; then
  // "Riporta" when it is offered.
  std::string Calcola(std::function<void(TFormCreaSc&)> imposta, int g, int m, int a, bool modificabile = false,
                      std::string* codice = nullptr) {
    std::string r;
    qortest::Script<TFormCreaSc>([&](TFormCreaSc& f) {
      imposta(f);
      f.BitBtn3.Click();
      f.DateTimePicker1.Pick(EncodeDate(a, m, g));
      r = std::string(f.Edit1.Text) + ": " + std::string(f.Label_Scad.Caption);
      if (f.BitBtn_Riporta.Visible)
        f.BitBtn_Riporta.Click();
      else
        f.ModalResult = mrCancel;
    });
    std::string out;
    CreaCodiceScadenzaFinestra("7", modificabile, out);
    if (codice) *codice = out;
    return r;
  }
};

TEST_F(CreaScTest, CodesAndTheirDueDates) {
  struct Caso {
    const char* nome;
    std::function<void(TFormCreaSc&)> imposta;
    int g, m, a;
    std::string atteso;
  };
  const std::vector<Caso> casi = {
      {"3 rate", [](TFormCreaSc& f) { f.SpinEdit1.Value = 3; }, 15, 1, 2024, "3: 15/02/2024 15/03/2024 15/04/2024"},
      {"fine mese",
       [](TFormCreaSc& f) {
         f.SpinEdit1.Value = 3;
         f.RadioGroup_Mese.ItemIndex = 1;
       },
       15, 1, 2024, "103: 29/02/2024 31/03/2024 30/04/2024"},
      {"60 gg salta 1 fine mese",
       [](TFormCreaSc& f) {
         f.SpinEdit1.Value = 2;
         f.RadioGroup_Mese.ItemIndex = 1;
         f.RadioGroup3.ItemIndex = 2;
         f.RadioGroup4.ItemIndex = 1;
       },
       10, 1, 2024, "12102: 31/05/2024 31/07/2024"},
      {"anticipate",
       [](TFormCreaSc& f) {
         f.SpinEdit1.Value = 3;
         f.CheckBox1.Checked = true;
       },
       15, 1, 2024, "-3: 15/01/2024 15/02/2024 15/03/2024"},
      {"nessuna", [](TFormCreaSc& f) { f.RadioGroup1.ItemIndex = 1; }, 15, 1, 2024, "300: "},
      {"zero", [](TFormCreaSc&) {}, 15, 1, 2024, "0: 15/01/2024"},
      {"giorni aggiuntivi",
       [](TFormCreaSc& f) {
         f.SpinEdit1.Value = 2;
         f.SpinEdit2.Value = 10;
       },
       1, 3, 2024, "1000002: 11/04/2024 21/05/2024"},
      {"giorni aggiuntivi fine mese",
       [](TFormCreaSc& f) {
         f.SpinEdit1.Value = 2;
         f.SpinEdit2.Value = 10;
         f.RadioGroup_Mese.ItemIndex = 1;
       },
       1, 3, 2024, "1000102: 10/05/2024 10/06/2024"},
  };
  for (const Caso& c : casi) EXPECT_EQ(Calcola(c.imposta, c.g, c.m, c.a), c.atteso) << c.nome;
}

TEST_F(CreaScTest, RiportaOnlyForACallerThatTakesTheCodeBack) {
  bool prima = true, dopo = false;
  qortest::Script<TFormCreaSc>([&](TFormCreaSc& f) {
    prima = f.BitBtn_Riporta.Visible || f.GroupBox_Prova.Visible;
    f.SpinEdit1.Value = 2;
    f.BitBtn3.Click();
    dopo = f.BitBtn_Riporta.Visible && f.GroupBox_Prova.Visible;
    f.BitBtn_Riporta.Click();
  });
  std::string codice;
  CreaCodiceScadenzaFinestra("5", true, codice);
  EXPECT_FALSE(prima);
  EXPECT_TRUE(dopo);
  EXPECT_EQ(codice, "2");
  // From the utility menu the code is only computed: no "Riporta", the text given back unchanged.
  std::string c2;
  EXPECT_EQ(Calcola([](TFormCreaSc& f) { f.SpinEdit1.Value = 4; }, 1, 1, 2024, false, &c2).substr(0, 2), "4:");
  EXPECT_EQ(c2, "7");
  // "Fine" gives back the old code.
  qortest::Script<TFormCreaSc>([](TFormCreaSc& f) {
    f.BitBtn3.Click();
    f.BitBtn_Fine.Click();
  });
  CreaCodiceScadenzaFinestra("5", true, codice);
  EXPECT_EQ(codice, "5");
}

}  // namespace qoCdScad_test
