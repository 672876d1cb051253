// A shop's day at the counter, one sale after the other on the same data: receipts with discounts
// and an "Abbuono", a return, a sale suspended and resumed, a sale's
// lines carried to the second till through an item list ("Copia tutte le righe su" there,
// "Incolla da" here). After each sale the register's file is read as the register reads it and
// the cash rows as the books hold them; at the end the day's takings against the receipts, and
// the stock. Every figure worked out by hand (prices without VAT, 22 %).
#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglPnot.h"
#include "archive/qoRecBuf.h"
#include "cashjournal/qoFrDtPn.h"
#include "common/qoCartProg.h"
#include "common/qoImpost.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoRegCasForm.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "documents/qoPrezziRiga.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace StradaGiornataBanco_test {
namespace {

using qortest::Script;

class StradaGiornataBancoTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    cassa1 = dati + "cassa1/";
    cassa2 = dati + "cassa2/";
    ASSERT_TRUE(ForceDirectories(cassa1 + "scambio"));
    ASSERT_TRUE(ForceDirectories(cassa2 + "scambio"));
    Cartelle.CartellaPnotaMag = dati;
    // The shipped posting rows: 04 taxable, 05 VAT, 06 total, 09 the till.
    RegistraServiziFrameDatPnco();
    UltVenDet.VenDetContiPnotaOk = true;
    UltVenDet.VenDetVal4.clear();
    UltRegCas.RegCasScaricaMagOk = true;
    UltRegCas.RegCasCodFiscaleOk = false;
    // The register reads its commands from the till's exchange folder ("RegCas.txt").
    ParametriSys.ModelloStampanteFiscale = 2;
    ParametriSys.ImportiCentesimiOk = false;
    OpzioniDialoghi.DialoghiFileWindowsOk = true;
    p1 = qortest::AggiungiElementoProva(ArchArticoli, {{1, "P1"}, {3, "Penna"}, {22, "100"}});
    b1 = qortest::AggiungiElementoProva(ArchArticoli, {{1, "B1"}, {3, "Scatola"}, {22, "100"}});
  }
  // Working at one till: its own program folder (suspended sales) and register folder.
  void Cassa(const std::string& cartella) {
    ImpostaCartellaProgramma(cartella);
    Cartelle.CartellaRegCassa = cartella + "scambio";
  }
  static void Apri(const std::function<void(TFormVenDet&)>& fn) { ApriBanco(fn); }
  struct Linea {
    const char *codice, *quantita, *prezzo, *sconto;
  };
  static void Righe(TFormVenDet& f, const std::vector<Linea>& linee) {
    int r = ContaRigheVendita(f);
    for (const Linea& l : linee) {
      ++r;
      f.JvSg.Cells(cvCodice, r) = l.codice;
      f.JvSg.Cells(cvDescrizione, r) = std::string("Riga ") + l.codice;
      f.JvSg.Cells(cvQuantita, r) = l.quantita;
      f.JvSg.Cells(cvPrezzo, r) = l.prezzo;
      f.JvSg.Cells(cvSconto, r) = l.sconto;
      f.JvSg.Cells(cvIva, r) = "22";
      bool errore = false;
      CalcolaImportoRigaGriglia(f, r, errore);
    }
    CalcolaTotaliVendita(f);
  }
  // The receipt window as the cashier fills it: "Abbuono" and "Contanti", then "Stampa Scontrino".
  static void Scontrino(const char* abbuono, const char* contanti) {
    Script<TFormRegCas>([=](TFormRegCas& r) {
      r.Edit_Abb.Text = abbuono;
      r.EditTotaliExit(&r.Edit_Abb);
      r.Edit_Cnt.Text = contanti;
      r.EditTotaliExit(&r.Edit_Cnt);
      r.BitBtn1.Click();
    });
  }
  static std::vector<std::string> RighePnota(const std::string& conto) { return RighePnotaMaggio(conto); }
  static std::string Ultima(const std::vector<std::string>& v) { return v.empty() ? "" : v.back(); }
  std::string Giacenza(ELEM* e) const { return TogliSpazi(CampoArticolo(e, 22)); }

  std::string cassa1, cassa2;
  ELEM *p1 = nullptr, *b1 = nullptr;
};

TEST_F(StradaGiornataBancoTest, ADayAtTheCounterTheReceiptsTheCashAndTheStock) {
  const std::string inizio = "CLEAR\r\nCHIAVE REG\r\n";
  struct Vendita {
    const char* nome;
    const char* registratore;  // "RegCas.txt" as the register reads it; nullptr: no receipt
    // The cash rows the sale leaves: taxable (04), VAT (05), total (06), the till (09).
    const char *imp, *iva, *tot, *inc;
  };
  const Vendita vendite[] = {
      // 1,250 x 7,99 less 10+5 %: 8,5393 + VAT 1,8786 = 10,418, shown 10,42. The register takes
      // each unit price with VAT in cents, 7,99 x 0,855 x 1,22 = 8,3344 -> 8,33, and 1,25 x 8,33
      // = 10,4125: 10,41. The books take what the register took: 10,41, VAT 10,41 / 1,22 x 22 %
      // = 1,877 -> 1,88, taxable 8,53.
      {"receipt, discounts in cascade", "VEND REP=1,PREZZO=8.33,DES='Riga P1',QTY=1.25\r\nCHIUS T=1\r\n", "+8,53",
       "+1,88", "+10,41", "+10,41"},
      // 2 x 12,50 less 20 % + 3 x 1,99: 20,00 + 5,97 = 25,97, VAT 5,7134. Register: 12,50 x 0,8 x
      // 1,22 = 12,20 (x 2 = 24,40) and 1,99 x 1,22 = 2,4278 -> 2,43 (x 3 = 7,29): 31,69; "Abbuono"
      // 0,69: 31,00, paid with 50,00. Books 31,00: VAT 31 / 1,22 x 22 % = 5,590 -> 5,59, taxable 25,41.
      {"receipt with Abbuono and cash",
       "VEND REP=1,PREZZO=12.2,DES='Riga P1',QTY=2\r\nVEND REP=1,PREZZO=2.43,DES='Riga B1',QTY=3\r\nSUBT\r\n"
       "SCONTO VAL=0.69\r\nCHIUS T=1,IMP=50\r\nCHIUS T=2\r\n",
       "+25,41", "+5,59", "+31,00", "+31,00"},
      // 1 x 7,99 brought back: -7,99, VAT -1,7578 -> -1,76, total -9,7478 -> -9,75; the till pays
      // out 9,75. No receipt: a return is posted with "Aggiorna".
      {"return", nullptr, "-7,99", "-1,76", "-9,75", "-9,75"},
      // 2 x 5,00 suspended; resumed at the next opening with, added now, 1 x 7,99 less 10 %: 10,00 + 7,191 = 17,191, VAT 3,782,
      // 20,973 -> 20,97. Register: 6,10 x 2 = 12,20 and 7,99 x 0,9 x 1,22 = 8,773 -> 8,77: 20,97.
      {"suspended sale resumed",
       "VEND REP=1,PREZZO=6.1,DES='Riga B1',QTY=2\r\nVEND REP=1,PREZZO=8.77,DES='Riga P1',QTY=1\r\nCHIUS T=1\r\n",
       "+17,19", "+3,78", "+20,97", "+20,97"},
      // Lines written at the second till, pasted here: 4 x 5,00 less 3 % + 1 x 7,99: 19,40 + 7,99 =
      // 27,39, VAT 6,0258, shown 33,42. Register: 5 x 0,97 x 1,22 = 5,917 -> 5,92 (x 4 = 23,68) and
      // 7,99 x 1,22 = 9,7478 -> 9,75: 33,43. Books 33,43: VAT 33,43 / 1,22 x 22 % = 6,028 -> 6,03,
      // taxable 27,40.
      {"lines pasted from the other till",
       "VEND REP=1,PREZZO=5.92,DES='Riga B1',QTY=4\r\nVEND REP=1,PREZZO=9.75,DES='Riga P1',QTY=1\r\nCHIUS T=1\r\n",
       "+27,40", "+6,03", "+33,43", "+33,43"},
  };
  const std::string lista = dati + "Da cassa 2.Laa";
  const auto scegli = [&](TCommonDialog& d) {
    dynamic_cast<TOpenDialog&>(d).FileName = lista;
    return true;
  };
  Cassa(cassa1);
  UltVenDet.VenDetNumero = 7;
  size_t n = 0;
  for (const Vendita& v : vendite) {
    SCOPED_TRACE(v.nome);
    ++n;
    ModalDriver::Reset();
    const std::string nome = v.nome;
    DeleteFile(cassa1 + "scambio/RegCas.txt");
    if (nome == "receipt, discounts in cascade") {
      Scontrino("", "");
      Apri([](TFormVenDet& f) {
        Righe(f, {{"P1", "1,250", "7,99", "10+5"}});
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "10,42");
        f.StampaScontrino1->Click();
      });
      EXPECT_TRUE(Mostrato("Subtotale diverso"));
    } else if (nome == "receipt with Abbuono and cash") {
      Script<TFormRegCas>([](TFormRegCas& r) {
        EXPECT_EQ(TogliSpazi(r.Edit_Sub.Text), "31,69");
        r.Edit_Abb.Text = "0,69";
        r.EditTotaliExit(&r.Edit_Abb);
        EXPECT_EQ(TogliSpazi(r.Edit_Tot.Text), "31,00");
        r.Edit_Cnt.Text = "50";
        r.EditTotaliExit(&r.Edit_Cnt);
        EXPECT_EQ(TogliSpazi(r.Edit_Rst.Text), "19,00");
        r.BitBtn1.Click();
      });
      Apri([](TFormVenDet& f) {
        Righe(f, {{"P1", "2", "12,50", "20"}, {"B1", "3", "1,99", ""}});
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "31,68");
        f.StampaScontrino1->Click();
      });
    } else if (nome == "return") {
      Apri([](TFormVenDet& f) {
        Righe(f, {{"P1", "1", "7,99", ""}});
        f.CheckBox_Reso.Checked = true;
        CalcolaTotaliVendita(f);
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "-9,75");
        f.Button_Aggiorna.Click();
      });
    } else if (nome == "suspended sale resumed") {
      Apri([](TFormVenDet& f) {
        Righe(f, {{"B1", "2", "5,00", ""}});
        f.ComandoSospendi();
      });
      ASSERT_TRUE(FileExists(cassa1 + "AppUscVd.tmp"));
      Scontrino("", "");
      Apri([](TFormVenDet& f) {
        ASSERT_EQ(ContaRigheVendita(f), 1);
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "12,20");
        Righe(f, {{"P1", "1", "7,99", "10"}});
        f.StampaScontrino1->Click();
      });
      EXPECT_FALSE(FileExists(cassa1 + "AppUscVd.tmp"));
    } else if (nome == "lines pasted from the other till") {
      // The second till writes the customer's lines and drops its own sale.
      Cassa(cassa2);
      Apri([&](TFormVenDet& f) {
        Righe(f, {{"B1", "4", "5,00", "3"}, {"P1", "1", "7,99", ""}});
        ModalDriver::ScriptDialog("TSaveDialog", scegli);
        f.ComandoCopiaRighe(false);
      });
      ASSERT_TRUE(FileExists(lista));
      EXPECT_EQ(RighePnota("09").size(), n - 1) << "the second till posted nothing";
      Cassa(cassa1);
      Scontrino("", "");
      Apri([&](TFormVenDet& f) {
        ModalDriver::ScriptDialog("TOpenDialog", scegli);
        f.ComandoIncollaRighe();
        ASSERT_EQ(ContaRigheVendita(f), 2);
        EXPECT_EQ(f.JvSg.Cells(cvSconto, 1), "3");
        EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "33,42");
        f.StampaScontrino1->Click();
      });
    }
    if (v.registratore)
      EXPECT_EQ(qortest::ReadFileBytes(cassa1 + "scambio/RegCas.txt"), inizio + v.registratore);
    EXPECT_FALSE(FileExists(cassa2 + "scambio/RegCas.txt")) << "the second till printed nothing";
    struct Conto {
      const char *conto, *importo;
    };
    for (const Conto& c : {Conto{"04", v.imp}, Conto{"05", v.iva}, Conto{"06", v.tot}, Conto{"09", v.inc}}) {
      SCOPED_TRACE(c.conto);
      const std::vector<std::string> righe = RighePnota(c.conto);
      EXPECT_EQ(righe.size(), n);
      EXPECT_EQ(Ultima(righe), c.importo);
    }
  }
  // The day's takings in the till: 10,41 + 31,00 - 9,75 + 20,97 + 33,43 = 86,06, the receipts'
  // 95,81 less the 9,75 paid back.
  EXPECT_EQ(RighePnota("09"), (std::vector<std::string>{"+10,41", "+31,00", "-9,75", "+20,97", "+33,43"}));
  // Five sales, numbered 7 to 11 at this till.
  EXPECT_EQ(UltVenDet.VenDetNumero, 12);
  // P1: 100 - 1,25 - 2 + 1 - 1 - 1 = 95,75; B1: 100 - 3 - 2 - 4 = 91.
  EXPECT_EQ(Giacenza(p1), "95,75");
  EXPECT_EQ(Giacenza(b1), "91");
}

}  // namespace
}  // namespace StradaGiornataBanco_test
