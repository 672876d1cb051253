// What the till charges against what the books hold, at each kind of register: a weighed item
// whose quantity has three decimals, and "Assegna Totale" over lines of three VAT rates. The
// register's command text is read back as the register reads it and the charged amount summed
// from it; the cash rows and the stock as the books hold them. Every figure worked out by hand
// (prices without VAT).
#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "cashjournal/qoFrDtPn.h"
#include "common/qoCartProg.h"
#include "documents/qofattm3.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoRegCasForm.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "documents/qoPrezziRiga.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace StradaCassaRegistratori_test {
namespace {

using qortest::Script;

using qortest::Addebitato;

class StradaCassaRegistratoriTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    ASSERT_TRUE(ForceDirectories(dati + "scambio"));
    ImpostaCartellaProgramma(dati);
    Cartelle.CartellaRegCassa = dati + "scambio";
    // The shipped posting rows: 04 taxable, 05 VAT, 06 total, 09 the till.
    RegistraServiziFrameDatPnco();
    UltVenDet.VenDetContiPnotaOk = true;
    UltVenDet.VenDetVal4.clear();
    UltRegCas.RegCasScaricaMagOk = true;
    UltRegCas.RegCasCodFiscaleOk = false;
    UltRegCas.RegCasSoloTotRepartoOk = false;
    ParametriSys.ImportiCentesimiOk = false;
    SetSerialPortFactory(qortest::PortaCattura::Crea);
    for (const char* c : {"P1", "W1", "L1", "B1"})
      articoli.push_back(qortest::AggiungiElementoProva(ArchArticoli, {{1, c}, {3, c}, {22, "100"}}));
  }
  void TearDown() override {
    SetSerialPortFactory(nullptr);
    BancoTest::TearDown();
  }
  struct Linea {
    const char *codice, *descrizione, *quantita, *prezzo, *iva, *unita;
  };
  static void Righe(TFormVenDet& f, const std::vector<Linea>& linee) {
    int r = 0;
    for (const Linea& l : linee) {
      ++r;
      f.JvSg.Cells(cvCodice, r) = l.codice;
      f.JvSg.Cells(cvDescrizione, r) = l.descrizione;
      f.JvSg.Cells(cvQuantita, r) = l.quantita;
      f.JvSg.Cells(cvPrezzo, r) = l.prezzo;
      f.JvSg.Cells(cvIva, r) = l.iva;
      f.JvSg.Cells(cvUnita, r) = l.unita;
      bool errore = false;
      CalcolaImportoRigaGriglia(f, r, errore);
    }
    CalcolaTotaliVendita(f);
  }
  // The command text the register of the kind got for the last receipt.
  std::string Comandi(int tipo) const {
    if (tipo <= 1) return qortest::PortaCattura::Ricevuti;
    return qortest::ReadFileBytes(dati + "scambio/" + (tipo == 2 ? "RegCas.txt" : "Scontrino.txt"));
  }
  // The total "Assegna Totale" asks for, typed by price or by discount.
  static void TotaleDaAssegnare(double voluto, bool perPrezzo) {
    ServiziEntrata.ChiediTotaleDocumento = [=](const std::string&, const std::string&, double& totale, bool& solo,
                                               bool& prezzo, bool, bool, bool, const std::string&) {
      totale = voluto;
      solo = false;
      prezzo = perPrezzo;
      return true;
    };
  }
  void NuovoScontrino() const {
    qortest::PortaCattura::Ricevuti.clear();
    DeleteFile(dati + "scambio/RegCas.txt");
    DeleteFile(dati + "scambio/Scontrino.txt");
  }
  static std::string Ultima(const std::string& conto) {
    const std::vector<std::string> v = RighePnotaMaggio(conto);
    return v.empty() ? "" : v.back();
  }
  std::string Giacenza(int i) const { return TogliSpazi(CampoArticolo(articoli[static_cast<size_t>(i)], 22)); }

  std::vector<ELEM*> articoli;  // P1, W1, L1, B1
};

// Cheese 0,735 kg at 12,90 + 10 % = 14,19 a kg: 0,735 x 14,19 = 10,42965, charged 10,43 (the
// register carries two decimals of quantity: one piece at the line's amount, its text naming the
// weight). With 4 x P1 at 7,37 + 22 % = 8,9914 -> 8,99 (35,96) the receipt's subtotal is 46,39 and
// with an "Abbuono" of 1,39 the till takes 45,00.
TEST_F(StradaCassaRegistratoriTest, AWeighedItemIsChargedAtTheWeightTheStockMoves) {
  struct Caso {
    int tipo;
    const char* formaggio;  // the cheese alone, as the register reads it
    const char* misto;      // cheese and P1, "Abbuono" 1,39
  };
  const Caso casi[] = {
      {0, "\"W1 0,735 kg\"1043H1R\r\n1T\r\n", "\"W1 0,735 kg\"1043H1R\r\n\"P1\"4*899H1R\r\n=139H4M\r\n1T\r\n"},
      // Ten characters: the weight whole, the text cut before it.
      {1, "\"W 0,735 KG\"1043H1R\r\n1T\r\n", "\"W 0,735 KG\"1043H1R\r\n\"P1\"4*899H1R\r\n=139H4M\r\n1T\r\n"},
      {2, "CLEAR\r\nCHIAVE REG\r\nVEND REP=1,PREZZO=10.43,DES='W1 0,735 kg',QTY=1\r\nCHIUS T=1\r\n",
       "CLEAR\r\nCHIAVE REG\r\nVEND REP=1,PREZZO=10.43,DES='W1 0,735 kg',QTY=1\r\n"
       "VEND REP=1,PREZZO=8.99,DES='P1',QTY=4\r\nSUBT\r\nSCONTO VAL=1.39\r\nCHIUS T=2\r\n"},
      {3, "1322 ; 2\r\n1325 ; 1043 ; W1 ; 1 ; 0,735 x 14,19 ; 0\r\n1329 ;  ; Contanti ;  ; 0\r\n1323\r\n912 ; 1\r\n",
       "1322 ; 2\r\n1325 ; 1043 ; W1 ; 1 ; 0,735 x 14,19 ; 0\r\n1325 ; 3596 ; P1 ; 1 ; 4 x 8,99 ; 0\r\n1332\r\n"
       "1327 ; 139\r\n1329 ;  ; Contanti ;  ; 0\r\n1323\r\n912 ; 1\r\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    ParametriSys.ModelloStampanteFiscale = c.tipo;
    // The cheese alone: the sale's total and the register's are the same 10,43. Books: taxable
    // 0,735 x 12,90 = 9,4815 -> 9,48, VAT 0,94815 -> 0,95.
    NuovoScontrino();
    Script<TFormRegCas>([](TFormRegCas& r) {
      EXPECT_EQ(TogliSpazi(r.StringGrid1.Cells(2, 1)), "0,735");
      EXPECT_EQ(TogliSpazi(r.Edit_Sub.Text), "10,43");
      r.BitBtn1.Click();
    });
    ApriBanco([](TFormVenDet& f) {
      Righe(f, {{"W1", "W1", "0,735", "12,90", "10", "kg"}});
      EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "10,43");
      f.StampaScontrino1->Click();
    });
    EXPECT_FALSE(Mostrato("Subtotale diverso"));
    EXPECT_EQ(Comandi(c.tipo), c.formaggio);
    EXPECT_EQ(Addebitato(c.tipo, Comandi(c.tipo)), 10.43);
    EXPECT_EQ(Ultima("04") + Ultima("05") + Ultima("06") + Ultima("09"), "+9,48+0,95+10,43+10,43");
    // Mixed: 9,4815 + 29,48 = 38,9615 taxable, 0,94815 + 6,4856 = 7,43375 VAT, 38,96 + 7,43 =
    // 46,39, what the register sums. "Abbuono" 1,39: the prices by 45 / 46,39 = 0,970037, 12,90
    // -> 12,51 and 7,37 -> 7,15: taxable 9,19485 + 28,60 = 37,79485 -> 37,79, VAT 0,919485 +
    // 6,292 = 7,211485 -> 7,21, 45,00.
    NuovoScontrino();
    Script<TFormRegCas>([](TFormRegCas& r) {
      EXPECT_EQ(TogliSpazi(r.Edit_Sub.Text), "46,39");
      r.Edit_Abb.Text = "1,39";
      r.EditTotaliExit(&r.Edit_Abb);
      EXPECT_EQ(TogliSpazi(r.Edit_Tot.Text), "45,00");
      r.BitBtn1.Click();
    });
    ApriBanco([](TFormVenDet& f) {
      Righe(f, {{"W1", "W1", "0,735", "12,90", "10", "kg"}, {"P1", "P1", "4", "7,37", "22", ""}});
      EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "46,39");
      f.StampaScontrino1->Click();
    });
    EXPECT_EQ(Comandi(c.tipo), c.misto);
    EXPECT_EQ(Addebitato(c.tipo, Comandi(c.tipo)), 45.00);
    EXPECT_EQ(Ultima("04") + Ultima("05") + Ultima("06") + Ultima("09"), "+37,79+7,21+45,00+45,00");
  }
  EXPECT_FALSE(Mostrato("Subtotale diverso"));
  // Four kinds, two sales each: W1 100 - 8 x 0,735 = 94,12; P1 100 - 4 x 4 = 84.
  EXPECT_EQ(Giacenza(1), "94,12");
  EXPECT_EQ(Giacenza(0), "84");
}

// P1 3 x 2,40 (22 %), W1 1 x 12,90 (10 %), L1 1 x 18,00 (4 %), B1 2 x 4,10 (22 %): 46,30 taxable,
// 5,398 VAT, 51,70. "Assegna Totale" 48,00: the spread leaves the register's sum of unit prices
// with VAT in cents a cent above (by price 3 x 2,72 + 13,18 + 17,37 + 2 x 4,65 = 48,01 on taxable
// 42,99 and VAT 5,01); a line of quantity 1 takes it, and window, register and books hold 48,00.
// By price no price of two decimals can: a cent less on W1 or L1 takes the taxable to 42,98 and
// the window to 47,99; the cent goes on a line's discount instead.
TEST_F(StradaCassaRegistratoriTest, AnAssignedTotalOverThreeRatesIsWhatTheRegisterCharges) {
  int vendite = 0;
  for (int tipo = 0; tipo <= 3; ++tipo)
    for (bool perPrezzo : {true, false}) {
      SCOPED_TRACE(std::to_string(tipo) + (perPrezzo ? " price" : " discount"));
      ParametriSys.ModelloStampanteFiscale = tipo;
      ImpostaSemeVendita(7);
      TotaleDaAssegnare(48, perPrezzo);
      NuovoScontrino();
      ModalDriver::Reset();
      Script<TFormRegCas>([](TFormRegCas& r) {
        EXPECT_EQ(TogliSpazi(r.Edit_Sub.Text), "48,00");
        r.BitBtn1.Click();
      });
      ApriBanco([](TFormVenDet& f) {
        Righe(f, {{"P1", "P1", "3", "2,40", "22", ""},
                  {"W1", "W1", "1", "12,90", "10", ""},
                  {"L1", "L1", "1", "18,00", "4", ""},
                  {"B1", "B1", "2", "4,10", "22", ""}});
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "51,70");
        f.AssegnaTotale1->Click();
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "48,00");
        f.StampaScontrino1->Click();
      });
      ++vendite;
      EXPECT_FALSE(Mostrato("Subtotale diverso"));
      EXPECT_FALSE(Mostrato("registratore di cassa addebita"));
      EXPECT_EQ(Addebitato(tipo, Comandi(tipo)), 48.00) << Comandi(tipo);
      EXPECT_EQ(Ultima("06"), "+48,00");
      EXPECT_EQ(Ultima("09"), "+48,00");
      EXPECT_EQ(RighePnotaMaggio("09").size(), static_cast<size_t>(vendite));
    }
  // Eight sales: P1 100 - 24 = 76, W1 and L1 100 - 8 = 92, B1 100 - 16 = 84.
  EXPECT_EQ(Giacenza(0) + " " + Giacenza(1) + " " + Giacenza(2) + " " + Giacenza(3), "76 92 92 84");
}

// "Assegna Totale" on one line, P1 at 22 %, at every register kind, by price and by discount.
// - 1 x 12,00 less 5 %: 11,40 + 2,508 = 13,908, shown 13,91. 12,00 typed: no price of two decimals
//   gives it (10,35: 9,8325 -> 9,83 + 2,16315 -> 2,16 = 11,99; 10,36: 9,84 + 2,17 = 12,01), the
//   line's discount does (at 10,35, 4,97 %: 9,8356 -> 9,84 + 2,1638 -> 2,16 = 12,00, with VAT
//   11,9994 -> 12,00 at the register); by discount it is reached at once. Window, register and
//   books: the 12,00 typed, nothing to say.
// - 1 x 20,00: 24,40. 15,00 typed: by price the taxable and its VAT, each rounded, never make it
//   (12,29 + 2,7038 -> 2,70 = 14,99; 12,30 + 2,706 -> 2,71 = 15,01) and a discount on top of 12,29
//   can only lower it: the window keeps 14,99 and says so before the receipt; register and books
//   take the 14,99 it shows. By discount 20,00 less 38,525 % = 12,295 -> 12,30, VAT 2,7049 -> 2,70,
//   15,00; at the register 12,295 x 1,22 = 14,9999 -> 15,00: the total typed, nothing to say.
TEST_F(StradaCassaRegistratoriTest, AnAssignedTotalOnOneLineIsReachedOrTheNearestIsSaid) {
  struct Caso {
    const char *prezzo, *sconto, *mostrato;
    double voluto;
    bool perPrezzo;
    const char* finestra;
    const char* avviso;  // the message before the receipt; empty: none
  };
  const Caso casi[] = {
      {"12,00", "5", "13,91", 12, true, "12,00", ""},
      {"12,00", "5", "13,91", 12, false, "12,00", ""},
      {"20,00", "", "24,40", 15, true, "14,99",
       "Il totale 15,00 non si può ottenere con queste righe: il totale della vendita è 14,99"},
      {"20,00", "", "24,40", 15, false, "15,00", ""},
  };
  int vendite = 0;
  for (int tipo = 0; tipo <= 3; ++tipo)
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::to_string(tipo) + " " + c.prezzo + (c.perPrezzo ? " price" : " discount"));
      ParametriSys.ModelloStampanteFiscale = tipo;
      TotaleDaAssegnare(c.voluto, c.perPrezzo);
      NuovoScontrino();
      ModalDriver::Reset();
      Script<TFormRegCas>([&](TFormRegCas& r) {
        EXPECT_EQ(TogliSpazi(r.Edit_Sub.Text), c.finestra);
        r.BitBtn1.Click();
      });
      ApriBanco([&](TFormVenDet& f) {
        Righe(f, {{"P1", "P1", "1", c.prezzo, "22", ""}});
        f.JvSg.Cells(cvSconto, 1) = c.sconto;
        CalcolaTotaliVendita(f);
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), c.mostrato);
        f.AssegnaTotale1->Click();
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), c.finestra);
        f.StampaScontrino1->Click();
      });
      ++vendite;
      if (*c.avviso)
        EXPECT_TRUE(Mostrato(c.avviso));
      else
        EXPECT_FALSE(Mostrato("non si può ottenere"));
      EXPECT_FALSE(Mostrato("registratore di cassa addebita"));
      EXPECT_FALSE(Mostrato("Subtotale diverso"));
      EXPECT_EQ(FormattaNumero(12, false, Addebitato(tipo, Comandi(tipo))), c.finestra) << Comandi(tipo);
      EXPECT_EQ(Ultima("06"), std::string("+") + c.finestra);
      EXPECT_EQ(Ultima("09"), std::string("+") + c.finestra);
      EXPECT_EQ(RighePnotaMaggio("09").size(), static_cast<size_t>(vendite));
    }
  // Sixteen sales of one: 100 - 16 = 84.
  EXPECT_EQ(Giacenza(0), "84");
}

// Posted with "Aggiorna", without a receipt, the books hold the total the window shows: the
// taxable and the VAT each rounded, and their sum. B1 3 x 1,99 less 10+5 % at 22 %: 5,10435 ->
// 5,10, VAT 1,1229571 -> 1,12, window 6,22 (the parts' unrounded sum, 6,2273, would round to
// 6,23). Returned, the same less.
TEST_F(StradaCassaRegistratoriTest, WithoutAReceiptTheBooksHoldTheTotalTheWindowShows) {
  struct Caso {
    const char* nome;
    std::vector<Linea> righe;
    std::vector<const char*> sconti;
    bool reso;
    const char *finestra, *imp, *iva, *tot;
  };
  const Caso casi[] = {
      {"sale", {{"B1", "B1", "3", "1,99", "22", ""}}, {"10+5"}, false, "6,22", "+5,10", "+1,12", "+6,22"},
      {"return", {{"B1", "B1", "3", "1,99", "22", ""}}, {"10+5"}, true, "-6,22", "-5,10", "-1,12", "-6,22"},
  };
  size_t vendite = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ApriBanco([&](TFormVenDet& f) {
      Righe(f, c.righe);
      for (size_t r = 0; r < c.sconti.size(); ++r) {
        f.JvSg.Cells(cvSconto, static_cast<int>(r) + 1) = c.sconti[r];
        bool errore = false;
        CalcolaImportoRigaGriglia(f, static_cast<int>(r) + 1, errore);
      }
      f.CheckBox_Reso.Checked = c.reso;
      CalcolaTotaliVendita(f);
      EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), c.finestra);
      f.Button_Aggiorna.Click();
      EXPECT_EQ(ContaRigheVendita(f), 0);
    });
    ++vendite;
    EXPECT_EQ(Ultima("04"), c.imp);
    EXPECT_EQ(Ultima("05"), c.iva);
    EXPECT_EQ(Ultima("06"), c.tot);
    EXPECT_EQ(Ultima("09"), c.tot);
    EXPECT_EQ(RighePnotaMaggio("09").size(), vendite);
  }
  // B1: 100 - 3 + 3.
  EXPECT_EQ(Giacenza(3), "100");
}

// Through the receipt the books hold what the register charged, also when the window shows a
// cent more. W1 1,081 and 0,248 kg at 12,90 less 10+5 % (10 %), one line of 1,329 kg on the
// receipt: 12,90 x 0,855 x 1,10 = 12,13245 -> 12,13 a kilo, 1,329 x 12,13 = 16,12077 -> 16,12; P1
// 1 x 100,00 less 10+5 % (22 %): 85,50 x 1,22 = 104,31; the register 120,43. The window: taxable
// 1,329 x 11,0295 = 14,6582 + 85,50 = 100,1582 -> 100,16, VAT 1,4658 + 18,81 = 20,2758 -> 20,28,
// 120,44.
TEST_F(StradaCassaRegistratoriTest, ThroughTheReceiptTheBooksHoldWhatTheRegisterChargedNotTheWindow) {
  for (int tipo = 0; tipo <= 3; ++tipo) {
    SCOPED_TRACE(tipo);
    ParametriSys.ModelloStampanteFiscale = tipo;
    NuovoScontrino();
    ModalDriver::Reset();
    Script<TFormRegCas>([](TFormRegCas& r) {
      EXPECT_EQ(TogliSpazi(r.Edit_Sub.Text), "120,43");
      r.BitBtn1.Click();
    });
    ApriBanco([](TFormVenDet& f) {
      Righe(f, {{"W1", "W1", "1,081", "12,90", "10", "kg"},
                {"W1", "W1", "0,248", "12,90", "10", "kg"},
                {"P1", "P1", "1", "100,00", "22", ""}});
      for (int r = 1; r <= 3; ++r) {
        f.JvSg.Cells(cvSconto, r) = "10+5";
        bool errore = false;
        CalcolaImportoRigaGriglia(f, r, errore);
      }
      CalcolaTotaliVendita(f);
      EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "120,44");
      f.StampaScontrino1->Click();
    });
    EXPECT_EQ(Addebitato(tipo, Comandi(tipo)), 120.43) << Comandi(tipo);
    EXPECT_EQ(Ultima("06"), "+120,43");
    EXPECT_EQ(Ultima("09"), "+120,43");
  }
  // Four sales: W1 100 - 4 x 1,329 = 94,684; P1 100 - 4 = 96.
  EXPECT_EQ(Giacenza(1) + " " + Giacenza(0), "94,684 96");
}

// The program left open past midnight: each sale takes the clock's day unless the operator chose a
// date, which alone is proposed again. Sales of 1 x P1 at 10,00 + 22 % = 12,20, posted with
// "Aggiorna"; the till's cash rows (09) with their day.
TEST_F(StradaCassaRegistratoriTest, EachSaleIsDatedByTheClockUnlessTheOperatorChoseADate) {
  const auto vendi = [](TFormVenDet& f, bool reso) {
    Righe(f, {{"P1", "P1", "1", "10,00", "22", ""}});
    f.CheckBox_Reso.Checked = reso;
    CalcolaTotaliVendita(f);
    f.Button_Aggiorna.Click();
    f.CheckBox_Reso.Checked = false;
  };
  const auto giorno = [](const TFormVenDet& f) {
    int a = 0, m = 0, g = 0;
    DecodeDate(f.DateTimePicker1.Date(), a, m, g);
    return g;
  };
  // 14 May: a sale; past midnight, the window still open: a return and a sale.
  ApriBanco([&](TFormVenDet& f) {
    EXPECT_EQ(giorno(f), 14);
    vendi(f, false);
    SetClock(EncodeDate(2025, 5, 15) + 0.01);
    vendi(f, true);
    EXPECT_EQ(giorno(f), 15);
    vendi(f, false);
  });
  // Opened again on the 15th: the 15th. A date typed, the 13th, is proposed again at the next
  // opening; put back to the day, the day it is.
  struct Passo {
    int proposto, scelto;  // 0: left as proposed
  };
  for (const Passo& p : {Passo{15, 13}, Passo{13, 0}, Passo{13, 15}, Passo{15, 0}}) {
    SCOPED_TRACE(p.proposto);
    ApriBanco([&](TFormVenDet& f) {
      EXPECT_EQ(giorno(f), p.proposto);
      if (p.scelto) f.DateTimePicker1.Date = EncodeDate(2025, 5, p.scelto);
      vendi(f, false);
    });
  }
  EXPECT_EQ(RighePnotaMaggio("09", true),
            (std::vector<std::string>{"14 +12,20", "15 -12,20", "15 +12,20", "13 +12,20", "13 +12,20", "15 +12,20",
                                      "15 +12,20"}));
}

}  // namespace
}  // namespace StradaCassaRegistratori_test
