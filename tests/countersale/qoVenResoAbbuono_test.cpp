// Two roads of the counter sale as a shop runs them, every figure worked out by hand: a customer
// return suspended to serve the next customer and resumed (the stock and the cash rows of the
// return, not of a sale), and a receipt with a rounding discount (the posted total is the
// register's).
#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "cashjournal/qoFrDtPn.h"
#include "common/qoCartProg.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoRegCasForm.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenSosp.h"
#include "platform/os/QorFile.h"
#include "platform/os/SerialPort.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoVenResoAbbuono_test {
namespace {

using qortest::Script;

using qortest::PortaMuta;

class VenResoTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    ImpostaCartellaProgramma(dati);
    Cartelle.CartellaPnotaMag = dati;
    // The shipped posting rows: 04 taxable, 05 VAT, 06 total, 09 the till.
    RegistraServiziFrameDatPnco();
    UltVenDet.VenDetContiPnotaOk = true;
    UltVenDet.VenDetVal4.clear();
    UltVenDet.VenDetNumero = 7;
    articolo = qortest::AggiungiElementoProva(ArchArticoli, {{1, "RES"}, {3, "Articolo reso"}, {22, "4"}});
  }
  void TearDown() override {
    SetSerialPortFactory(nullptr);
    BancoTest::TearDown();
  }
  static void Apri(const std::function<void(TFormVenDet&)>& fn) { ApriBanco(fn); }
  static void Riga(TFormVenDet& f, int r, const std::string& codice, const std::string& quantita,
                   const std::string& prezzo) {
    f.JvSg.Cells(cvCodice, r) = codice;
    f.JvSg.Cells(cvDescrizione, r) = "Riga " + codice;
    f.JvSg.Cells(cvQuantita, r) = quantita;
    f.JvSg.Cells(cvPrezzo, r) = prezzo;
    f.JvSg.Cells(cvIva, r) = "22";
    CalcolaTotaliVendita(f);
  }
  static std::vector<std::string> RighePnota(const std::string& conto) { return RighePnotaMaggio(conto); }
  std::string Giacenza() const { return TogliSpazi(CampoArticolo(articolo, 22)); }
  // Two of "RES" at 5,00 brought back by a customer, suspended: -12,20 (22 % VAT).
  static void SospendiReso() {
    Apri([](TFormVenDet& f) {
      Riga(f, 1, "RES", "2", "5,00");
      f.CheckBox_Reso.Checked = true;
      f.ComandoSospendi();
    });
  }
  // What the next opening brings back.
  struct Riaperta {
    int righe = -1;
    bool reso = false;
    std::string totale;
  };
  static Riaperta Riapri() {
    Riaperta r;
    Apri([&](TFormVenDet& f) {
      r.reso = f.CheckBox_Reso.Checked;
      r.righe = ContaRigheVendita(f);
      r.totale = TogliSpazi(f.Label_ValTotale.Caption);
    });
    return r;
  }
  // The suspended return, whole and as a return.
  static void ComeIlReso(const Riaperta& r) {
    EXPECT_EQ(r.righe, 1);
    EXPECT_TRUE(r.reso) << "a return came back as a sale";
    EXPECT_EQ(r.totale, "-12,20");
  }
  ELEM* articolo = nullptr;
};

// Suspended, resumed, posted: what the return leaves in the stock and the cash journal.
TEST_F(VenResoTest, ASuspendedReturnComesBackAsAReturnAndPostsAsOne) {
  const std::string sospesa = PercorsoProgramma("AppUscVd.tmp");
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "RES", "2", "5,00");
    f.CheckBox_Reso.Checked = true;
    CalcolaTotaliVendita(f);
    EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "-12,20");
    f.ComandoSospendi();
    EXPECT_NE(f.ModalResult, mrNone);
  });
  EXPECT_EQ(FileSize(sospesa), DIM_RIGA_LISTA) << "the lines file is a sale's";
  ASSERT_TRUE(FileExists(PercorsoProgramma("AppUscVd.rso")));

  Apri([](TFormVenDet& f) {
    EXPECT_TRUE(f.CheckBox_Reso.Checked);
    EXPECT_TRUE(f.Panel_ResoMerce.Visible);
    EXPECT_EQ(std::string(f.ComboBox_Rif.Text), "Reso Merce Cliente - ");
    EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "-12,20");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  EXPECT_FALSE(FileExists(sospesa));
  EXPECT_FALSE(FileExists(PercorsoProgramma("AppUscVd.rso")));
  // Stock 4, two brought back: 6. Taxable 2 x 5,00 = 10,00, VAT 22 % 2,20, total 12,20, all out.
  EXPECT_EQ(Giacenza(), "6");
  struct Caso {
    const char* conto;
    std::vector<std::string> righe;
  };
  for (const Caso& c : {Caso{"04", {"-10,00"}}, Caso{"05", {"-2,20"}}, Caso{"06", {"-12,20"}}, Caso{"09", {"-12,20"}}}) {
    SCOPED_TRACE(c.conto);
    EXPECT_EQ(RighePnota(c.conto), c.righe);
  }
}

// Which suspensions come back as returns: the mark goes with its own lines only.
TEST_F(VenResoTest, OnlyTheLinesOfASuspendedReturnComeBackAsOne) {
  const std::string sospesa = PercorsoProgramma("AppUscVd.tmp");
  const std::string marca = PercorsoProgramma("AppUscVd.rso");
  auto Sospendi = [](bool reso) {
    Apri([reso](TFormVenDet& f) {
      if (ContaRigheVendita(f) == 0) Riga(f, 1, "RES", "1", "5,00");
      f.CheckBox_Reso.Checked = reso;
      f.ComandoSospendi();
    });
  };
  auto Ripresa = [] {
    bool reso = false;
    std::string totale;
    Apri([&](TFormVenDet& f) {
      reso = f.CheckBox_Reso.Checked;
      totale = TogliSpazi(f.Label_ValTotale.Caption);
    });
    return std::make_pair(reso, totale);
  };
  // A return resumed, unticked and suspended again is a sale.
  Sospendi(true);
  Apri([](TFormVenDet& f) {
    ASSERT_TRUE(f.CheckBox_Reso.Checked);
    f.CheckBox_Reso.Checked = false;
    EXPECT_EQ(std::string(f.ComboBox_Rif.Text), UltVenDet.VenDetNome);
    f.ComandoSospendi();
  });
  EXPECT_FALSE(FileExists(marca));
  EXPECT_EQ(Ripresa(), std::make_pair(false, std::string("6,10")));

  // A file written before (lines only) resumes as a sale.
  Sospendi(false);
  EXPECT_FALSE(FileExists(marca));
  EXPECT_EQ(Ripresa(), std::make_pair(false, std::string("6,10")));

  // A mark left behind while another copy of the program resumed the return and suspended a sale
  // of other lines marks nothing.
  Sospendi(true);
  const std::string segno = qortest::ReadFileBytes(marca);
  Apri([](TFormVenDet& f) {
    Riga(f, 2, "RES", "3", "5,00");
    f.CheckBox_Reso.Checked = false;
    f.ComandoSospendi();
  });
  qortest::WriteFileBytes(marca, segno);
  EXPECT_EQ(Ripresa(), std::make_pair(false, std::string("24,40")));
  EXPECT_FALSE(FileExists(marca)) << "a mark does not outlive the lines it came with";

  // The same mark beside its own lines: a return.
  Sospendi(true);
  EXPECT_EQ(Ripresa(), std::make_pair(true, std::string("-6,10")));
}

// A return being suspended is killed at each call that changes a file; then the window opens again.
// It brings the return back whole, as a return (2 x 5,00 + 22 %: -12,20), or brings nothing back;
// never as a sale. A suspension killed after its lines were written whole comes back.
TEST_F(VenResoTest, ASuspensionKilledAnywhereNeverBringsAReturnBackAsASale) {
  const std::string sospesa = PercorsoProgramma("AppUscVd.tmp");
  int uccisi = 0, ripresi = 0;
  for (int n = 1; n < 100; ++n) {
    SCOPED_TRACE(n);
    for (const char* e : {"tmp", "rso", "rsr"}) DeleteFile(CambiaEstensione(sospesa, e));
    std::fflush(nullptr);
    const bool ucciso = qortest::UccidiAllaChiamata(
        [] {
          SospendiReso();
          return 0;
        },
        n);
    const bool scritte = FileSize(sospesa) == DIM_RIGA_LISTA ||
                         FileSize(CambiaEstensione(sospesa, "rsr")) == DIM_RIGA_LISTA;
    const Riaperta r = Riapri();
    if (r.righe == 0) {
      EXPECT_FALSE(scritte) << "whole lines left behind";
    } else {
      ComeIlReso(r);
      ++ripresi;
    }
    if (!ucciso || HasFailure()) break;
    ++uccisi;
  }
  EXPECT_GT(uccisi, 3);
  EXPECT_GT(ripresi, 1) << "kills after the lines were whole";
  RecordProperty("uccisi", uccisi);
  RecordProperty("ripresi", ripresi);
}

// The same suspension cut by a power cut at any point, writes not forced lost in any order: the
// return comes back whole as a return, or nothing comes back; once the suspension returned, it
// comes back.
TEST_F(VenResoTest, APowerCutNeverBringsASuspendedReturnBackAsASale) {
  qortest::AssestaDisco(dati);
  int ripresi = 0;
  qortest::ProvaInterruzioni(
      dati,
      [] { SospendiReso(); },
      [&](bool ritornata, size_t) {
        const Riaperta r = Riapri();
        if (r.righe == 0 && !ritornata) return;
        ComeIlReso(r);
        ++ripresi;
      },
      60);
  EXPECT_GT(ripresi, 10);
}

// "Abbuono" 0,04 on a receipt of 39,04: the register takes 39,00, and so do the books.
TEST_F(VenResoTest, AReceiptWithARoundingDiscountPostsTheRegistersTotal) {
  SetSerialPortFactory(&PortaMuta::Crea);
  UltRegCas.RegCasScaricaMagOk = true;
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "B2"}, {3, "Secondo"}, {22, "10"}});
  Script<TFormRegCas>([](TFormRegCas& r) {
    r.Edit_Abb.Text = "0,04";
    r.EditTotaliExit(&r.Edit_Abb);
    EXPECT_EQ(TogliSpazi(r.Edit_Tot.Text), "39,00");
    r.BitBtn1.Click();
  });
  Apri([](TFormVenDet& f) {
    // 3 x 4,00 + 1 x 20,00 = 32,00 taxable, VAT 22 % 7,04: 39,04.
    Riga(f, 1, "RES", "3", "4,00");
    Riga(f, 2, "B2", "1", "20,00");
    EXPECT_EQ(TogliSpazi(f.Label_ValTotale.Caption), "39,04");
    f.StampaScontrino1->Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  EXPECT_EQ(ModalDriver::ShownOf("TFormRegCas").size(), 1u);
  // 39,00 is 31,97 taxable + 7,03 VAT (31,97 x 22 % = 7,0334).
  struct Caso {
    const char* conto;
    const char* riga;
  };
  for (const Caso& c : {Caso{"04", "+31,97"}, Caso{"05", "+7,03"}, Caso{"06", "+39,00"}, Caso{"09", "+39,00"}}) {
    SCOPED_TRACE(c.conto);
    EXPECT_EQ(RighePnota(c.conto), std::vector<std::string>{c.riga});
  }
  EXPECT_EQ(Giacenza(), "1") << "three sold of four";
  // The warehouse movements add up to the taxable the cash journal took.
  const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
  double somma = 0;
  for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
    RecMovMag m;
    LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
    somma += m.Qta * m.Importo;  // the unit price
  }
  EXPECT_NEAR(somma, 31.97, 0.005);
}

// The books of a till sale add up to what the register took: with an "Abbuono" the total and the
// takings are the register's "Subtotale" less it, on one rate or two, percentage and cascade
// discounts, 3-decimal quantities; on every sale the taxable is the total less the VAT, each
// rounded once. By hand:
//   a) 3 x 10,00 less 10 % + 1 x 5,00, 22 %: 32,00 + 7,04 = 39,04; "Abbuono" 0,04: 39,00 =
//      31,97 + 7,03 (31,97 x 22 % = 7,0334).
//   b) 3 x 9,99 less 10 % + 1 x 5,00, 22 %, posted with "Aggiorna": 26,973 + 5,00 = 31,973 -> 31,97,
//      VAT 7,03406 -> 7,03: the window shows 39,00 and the books hold what the customer paid, 39,00
//      (the parts' unrounded sum, 39,00706, would round to 39,01).
//   c) 1,250 x 7,99 less 10+5 %, 22 %: 1,25 x 7,99 x 0,9 x 0,95 = 8,5393 + VAT 1,8787 = 10,418; the
//      register takes the unit price with VAT in cents, 7,99 x 0,855 x 1,22 = 8,33, so its subtotal
//      is 1,250 x 8,33 = 10,41; "Abbuono" 0,41: 10,00 = 8,20 + 1,80 (8,20 x 22 % = 1,804).
//   d) 3 x 4,00 at 22 % + 1 x 20,00 at 10 %: 14,64 + 22,00 = 36,64, "Abbuono" 0,64: 36,00; each part
//      scaled by 36/36,64: VAT 2,5939 + 1,9651 = 4,56, taxable 36,00 - 4,56 = 31,44.
TEST_F(VenResoTest, ATillSalesBooksAddUpToWhatTheRegisterTook) {
  struct Linea {
    const char *codice, *quantita, *prezzo, *sconto, *iva;
  };
  struct Caso {
    const char* nome;
    std::vector<Linea> linee;
    const char* abbuono;  // nullptr: "Aggiorna" without a receipt
    const char *subtotale, *imp, *iva, *tot;
  } casi[] = {
      {"a", {{"P1", "3", "10,00", "10", "22"}, {"B1", "1", "5,00", "", "22"}}, "0,04", "39,04", "+31,97", "+7,03",
       "+39,00"},
      {"b", {{"P1", "3", "9,99", "10", "22"}, {"B1", "1", "5,00", "", "22"}}, nullptr, "", "+31,97", "+7,03", "+39,00"},
      {"c", {{"P1", "1,250", "7,99", "10+5", "22"}}, "0,41", "10,41", "+8,20", "+1,80", "+10,00"},
      {"d", {{"P1", "3", "4,00", "", "22"}, {"B1", "1", "20,00", "", "10"}}, "0,64", "36,64", "+31,44", "+4,56",
       "+36,00"},
  };
  SetSerialPortFactory(&PortaMuta::Crea);
  UltRegCas.RegCasScaricaMagOk = true;
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "P1"}, {3, "Penna"}, {22, "100"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "B1"}, {3, "Scatola"}, {22, "100"}});
  size_t vendite = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ++vendite;
    if (c.abbuono)
      Script<TFormRegCas>([&c](TFormRegCas& r) {
        EXPECT_EQ(TogliSpazi(r.Edit_Sub.Text), c.subtotale);
        r.Edit_Abb.Text = c.abbuono;
        r.EditTotaliExit(&r.Edit_Abb);
        EXPECT_EQ(TogliSpazi(r.Edit_Tot.Text), std::string(c.tot + 1));
        r.BitBtn1.Click();
      });
    Apri([&c](TFormVenDet& f) {
      int r = 0;
      for (const Linea& l : c.linee) {
        ++r;
        f.JvSg.Cells(cvCodice, r) = l.codice;
        f.JvSg.Cells(cvDescrizione, r) = std::string("Riga ") + l.codice;
        f.JvSg.Cells(cvQuantita, r) = l.quantita;
        f.JvSg.Cells(cvPrezzo, r) = l.prezzo;
        f.JvSg.Cells(cvSconto, r) = l.sconto;
        f.JvSg.Cells(cvIva, r) = l.iva;
        bool errore = false;
        CalcolaImportoRigaGriglia(f, r, errore);
      }
      CalcolaTotaliVendita(f);
      if (c.abbuono)
        f.StampaScontrino1->Click();
      else
        f.Button_Aggiorna.Click();
      EXPECT_EQ(ContaRigheVendita(f), 0);
    });
    struct Riga {
      const char *conto, *importo;
    };
    for (const Riga& g : {Riga{"04", c.imp}, Riga{"05", c.iva}, Riga{"06", c.tot}, Riga{"09", c.tot}}) {
      SCOPED_TRACE(g.conto);
      const std::vector<std::string> righe = RighePnota(g.conto);
      ASSERT_EQ(righe.size(), vendite);
      EXPECT_EQ(righe.back(), g.importo);
    }
  }
}

}  // namespace
}  // namespace qoVenResoAbbuono_test
