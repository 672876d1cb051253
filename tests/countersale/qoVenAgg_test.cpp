// Posting a counter sale: the warehouse movements and the next sale, a warehouse posting that
// fails keeps lines and number, cash rows that fail are named while the sale ends, the receipt
// path (a receipt not issued posts nothing, the rounding discount scales the prices, a return is
// not printed).
#include "countersale/qoVenAgg.h"

#include "countersale/BancoProva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcVal.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArtDoc.h"
#include "common/qoCartProg.h"
#include "common/qolibNumLeggi.h"
#include "shell/qoArchst.h"
#include "archive/qoMagazzForm.h"
#include "archive/qoParSys.h"
#include "archive/qoglRighe.h"
#include "masterdata/qoCateg.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglPnoM.h"
#include "cashjournal/qoFrDtPn.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "archive/qoParUltContab.h"
#include "documents/qoContAcq.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoRegistraz.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "countersale/qoRegCas.h"
#include "countersale/qoRegCasForm.h"
#include "countersale/qoVenCmd.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenIns.h"
#include "common/qolibTxt.h"
#include "documents/qoPrezziRiga.h"
#include "platform/os/QorFile.h"
#include "platform/os/SerialPort.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TerminaleProva.h"
#include "support/TestEnv.h"

namespace qoVenAgg_test {
namespace {

using qortest::Domande;
using qortest::Script;

using qortest::PortaMuta;

class VenAggTest : public qortest::BancoTest {
 protected:
  void SetUp() override {
    BancoTest::SetUp();
    Cartelle.CartellaPnotaMag = dati;
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A1"}, {3, "Articolo uno"}});
    qortest::AggiungiElementoProva(ArchArticoli, {{1, "A2"}, {3, "Articolo due"}});
    UltVenDet.VenDetNumero = 7;
    UltVenDet.VenDetContiPnotaOk = false;
  }
  void TearDown() override {
    SetSerialPortFactory(nullptr);
    BancoTest::TearDown();
  }
  static void Apri(const std::function<void(TFormVenDet&)>& fn, bool vendita = true) {
    Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      // Close without a question whatever the test left.
      for (int r = 1; r < f.JvSg.RowCount(); ++r) f.JvSg.Cells(cvCodice, r) = f.JvSg.Cells(cvDescrizione, r) = "";
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(vendita);
  }
  static void Riga(TFormVenDet& f, int r, const std::string& codice, const std::string& quantita,
                   const std::string& prezzo) {
    f.JvSg.Cells(cvCodice, r) = codice;
    f.JvSg.Cells(cvDescrizione, r) = "Riga " + codice;
    f.JvSg.Cells(cvQuantita, r) = quantita;
    f.JvSg.Cells(cvPrezzo, r) = prezzo;
    f.JvSg.Cells(cvIva, r) = "22";
    AbilitaComandiVendita(f);  // counted as typing counts them
  }
  static std::vector<RecMovMag> Movimenti() {
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(2025, false));
    std::vector<RecMovMag> r;
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      r.push_back(m);
    }
    return r;
  }
  static bool Mostrato(const std::string& parte) {
    for (const std::string& d : Domande())
      if (d.find(parte) != std::string::npos) return true;
    return false;
  }
};

TEST_F(VenAggTest, PostingWritesTheMovementsAndStartsTheNextSale) {
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A1", "2", "1,50");
    Riga(f, 2, "X1", "1", "3,00");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0) << "an empty grid for the next sale";
    EXPECT_EQ(f.SpinEdit1.Value(), 8);
  });
  EXPECT_EQ(UltVenDet.VenDetNumero, 8);
  EXPECT_TRUE(Mostrato("Articoli non in archivio:[-X1]"));
  const std::vector<RecMovMag> m = Movimenti();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0].TipoMov, 5);
  EXPECT_EQ(m[0].CodArt, "A1");
  EXPECT_EQ(m[0].NumDoc, "V-07");
  EXPECT_EQ(m[0].Nominativo, "Vendita al dettaglio");
  EXPECT_NEAR(m[0].Qta, 2, 1e-9);
  const std::string log = qortest::ReadFileBytes(UnisciPercorso(Cartelle.CartellaArchivi, CreaNomeFileLog(2)));
  EXPECT_NE(log.find("Vendita al dettaglio n.07 \"Vendita al dettaglio\""), std::string::npos);

  // The unloading posts under its own number.
  UltVenDet.VenDetNumero2 = 12;
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A2", "1", "1,00");
    f.Button_Aggiorna.Click();
  }, false);
  EXPECT_EQ(Movimenti().back().NumDoc, "S-12");
  EXPECT_EQ(UltVenDet.VenDetNumero2, 13);
}

TEST_F(VenAggTest, TheNumberTextCarriesTheStationInNetworkUse) {
  struct Caso {
    bool rete;
    int numero;
    const char* testo;
  };
  for (const Caso& c : {Caso{false, 7, "07"}, Caso{false, 12, "12"}, Caso{true, 12, "2/12"}, Caso{true, 3, "2/03"}}) {
    Rete.MultiUtenteOk = c.rete;
    Rete.NumPostazione = 2;
    EXPECT_EQ(NumeroVenditaTesto(c.numero), c.testo);
  }
}

TEST_F(VenAggTest, AFailedWarehousePostingKeepsLinesAndNumber) {
  Cartelle.CartellaPnotaMag = dati + "manca/";
  Apri([this](TFormVenDet& f) {
    Riga(f, 1, "A1", "2", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 1) << "the line is still there";
    EXPECT_EQ(f.SpinEdit1.Value(), 7);
    EXPECT_TRUE(Mostrato("Vendita n.07 non registrata"));
    // Once the journal can be written, a second "Aggiorna" posts it, once.
    Cartelle.CartellaPnotaMag = dati;
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  EXPECT_EQ(UltVenDet.VenDetNumero, 8);
  ASSERT_EQ(Movimenti().size(), 1u);
}

// The posting rows as a frame lends them: A "04"/"EIV01" and D "09"/"EV101" ticked. The frame
// lives as long as the test.
void FrameFinto(TPanel& frame) {
  ServiziFramePnco.CreaFrameDatPnco = [&frame](TWinControl&) -> TControl* { return &frame; };
  ServiziFramePnco.InizioFrameDatPnco = [](TControl&, const std::string&, const std::string&, bool, bool) {};
  ServiziFramePnco.FineFrameDatPnco = [](TControl&, std::string&) { return std::string(); };
  ServiziFramePnco.RigaFrameDatPnco = [](TControl&, int riga) {
    const RigaFramePnco righe[] = {{.Attiva = true, .Conto = "04", .Codice = "EIV01"},
                                   {.Attiva = false, .Conto = "05", .Codice = "EIV01"},
                                   {.Attiva = false, .Conto = "06", .Codice = "EIV01"},
                                   {.Attiva = true, .Conto = "09", .Codice = "EV101"}};
    return riga >= 0 && riga < 4 ? righe[riga] : RigaFramePnco{};
  };
}

TEST_F(VenAggTest, CashRowsThatFailAreNamedAndTheSaleStillEnds) {
  TPanel frame;
  FrameFinto(frame);
  UltVenDet.VenDetContiPnotaOk = true;
  Cartelle.CartellaPrimaNota = dati + "manca/";  // no card can be written
  Apri([](TFormVenDet& f) {
    ASSERT_NE(f.FramePnota, nullptr);
    Riga(f, 1, "A1", "2", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0) << "the stock is posted: the sale ends";
    // Nothing left to post twice.
    f.Button_Aggiorna.Click();
  });
  EXPECT_EQ(UltVenDet.VenDetNumero, 8);
  EXPECT_EQ(Movimenti().size(), 1u);
  EXPECT_TRUE(Mostrato("queste righe di Prima Nota non sono state registrate"));
  EXPECT_TRUE(Mostrato("conto 04, codice EIV01"));
  EXPECT_TRUE(Mostrato("conto 09, codice EV101"));

  // With the cards there, the next sale posts its rows and tells nothing.
  Cartelle.CartellaPrimaNota = dati;
  const size_t prima = Domande().size();
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A1", "1", "1,50");
    f.Button_Aggiorna.Click();
  });
  EXPECT_EQ(Domande().size(), prima);
  EXPECT_EQ(UltVenDet.VenDetNumero, 9);
}

TEST_F(VenAggTest, IncompleteRowsAskAndNoPostsNothing) {
  TPanel frame;
  FrameFinto(frame);
  ServiziFramePnco.RigaFrameDatPnco = [](TControl&, int riga) {
    return riga == 0 ? RigaFramePnco{.Attiva = true, .Conto = "04", .Codice = ""} : RigaFramePnco{};  // row A ticked without a code
  };
  UltVenDet.VenDetContiPnotaOk = true;
  qortest::Rispondi(false);
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A1", "1", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 1);
  });
  EXPECT_TRUE(Mostrato("Conti Prima Nota non definiti. Continuo"));
  EXPECT_TRUE(Movimenti().empty());
  EXPECT_EQ(UltVenDet.VenDetNumero, 7);
}

TEST_F(VenAggTest, TheReceiptPathPostsOnlyAnIssuedReceipt) {
  SetSerialPortFactory(PortaMuta::Crea);
  ParametriSys.InizializzaCom1 = 2;
  UltRegCas.RegCasScaricaMagOk = true;
  // Closed without printing: nothing posted, the lines stay.
  Script<TFormRegCas>([](TFormRegCas& f) { f.BitBtn2.Click(); });
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A1", "2", "1,50");
    f.StampaScontrino1->Click();
    EXPECT_EQ(ContaRigheVendita(f), 1);
    // Printed with a rounding discount of 0,66 on 3,66: the prices scaled by the factor.
    Script<TFormRegCas>([](TFormRegCas& r) {
      r.Edit_Abb.Text = "0,66";
      r.EditTotaliExit(&r.Edit_Abb);
      r.BitBtn1.Click();
    });
    f.StampaScontrino1->Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  ASSERT_EQ(Movimenti().size(), 1u);
  EXPECT_NEAR(Movimenti()[0].Importo, 1.5 * (1 - 0.66 / 3.66), 0.006);
  EXPECT_EQ(UltVenDet.VenDetNumero, 8);

  // A customer return is never printed as a sale.
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A1", "1", "1,50");
    f.CheckBox_Reso.Checked = true;
    f.StampaScontrino1->Click();
    EXPECT_EQ(ContaRigheVendita(f), 1);
  });
  EXPECT_TRUE(Mostrato("Un reso merce non si stampa sullo scontrino fiscale"));
  EXPECT_EQ(ModalDriver::ShownOf("TFormRegCas").size(), 2u);
}


TEST_F(VenAggTest, PostAndCloseAsksNothing) {
  bool chiusa = false;
  Script<TFormVenDet>([&](TFormVenDet& f) {
    Riga(f, 1, "A1", "1", "1,50");
    f.AggiornaEsci1->Click();
    EXPECT_EQ(f.AggiornaMagazzino1->ShortCut, VK_F8);
    EXPECT_EQ(f.StampaScontrino1->ShortCut, VK_F11);
    chiusa = f.ModalResult != mrNone;
  });
  ApriVenditaDettaglio(true);
  EXPECT_TRUE(chiusa);
  EXPECT_FALSE(Mostrato("Confermi uscita senza aggiornare"));
  EXPECT_EQ(Movimenti().size(), 1u);
}

// As a shop uses it: three items typed, the receipt to the register on the serial port, the sale
// posted; the stock goes down and the register got the lines.
TEST_F(VenAggTest, ASaleFromTheKeyboardToTheRegisterAndTheStock) {
  qortest::TerminaleProva t;
  ASSERT_TRUE(t.Pronto());
  qortest::WriteFileBytes(dir + "qoCom1.dat", t.Dispositivo() + "\r\n");
  ParametriSys.InizializzaCom1 = 2;
  ParametriSys.PrezziIvaCompresaOk = true;
  UltRegCas.RegCasScaricaMagOk = true;
  ELEM* penna = qortest::AggiungiElementoProva(ArchArticoli, {{1, "PEN"}, {3, "Penna"}, {22, "10"}, {6, "1,50"}});
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "QUA"}, {3, "Quaderno"}, {22, "4"}, {6, "2,00"}});
  Script<TFormRegCas>([](TFormRegCas& r) { r.BitBtn1.Click(); });
  Apri([](TFormVenDet& f) {
    for (const char* codice : {"PEN", "QUA", "PEN"}) {
      const int r = ContaRigheVendita(f) + 1;
      f.JvSg.Row = r;
      f.JvSg.Col = cvCodice;
      f.JvSg.Cells(cvCodice, r) = codice;
      ConfermaCella(f, false);
    }
    ASSERT_EQ(ContaRigheVendita(f), 3);
    f.StampaScontrino1->Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  // The default register (kind 1) prints upper case.
  const std::string atteso = "\"PENNA\"2*150H1R\r\n\"QUADERNO\"200H1R\r\n1T\r\n";
  EXPECT_EQ(t.Leggi(atteso.size()), atteso);
  EXPECT_EQ(TogliSpazi(CampoArticolo(penna, 22)), "8");
  EXPECT_EQ(Movimenti().size(), 3u);
}


TEST_F(VenAggTest, TheLinesWarehousesAreChosenInTheWarehouseWindow) {
  Apri([](TFormVenDet& f) { EXPECT_FALSE(f.MultiMagazzino1->Visible) << "one warehouse"; });
  ArchArticoli->DAT.NumMagazzini = 2;
  Script<TFormMagazz>([](TFormMagazz& w) {
    ASSERT_GE(w.StringGrid1.RowCount(), 2);
    w.StringGrid1.Cells(w.ColonnaScarico(), 1) = "2-Secondo";
    w.ModalResult = mrOk;
  });
  Apri([](TFormVenDet& f) {
    EXPECT_TRUE(f.MultiMagazzino1->Visible);
    Riga(f, 1, "A1", "1", "1,50");
    f.SceltaMagazzini1->Click();
    EXPECT_EQ(std::string(f.JvSg.Cells(cvCatC, 1)), FormattaCategoria(5, 2));
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);
  });
  ArchArticoli->DAT.NumMagazzini = 0;
}


TEST_F(VenAggTest, TheTickedRowsWriteTheirMovementsAndTheUnloadingNone) {
  TPanel frame;
  FrameFinto(frame);  // rows A and D
  UltVenDet.VenDetContiPnotaOk = true;
  // The cards of May 2025, as text: what every movement's lines say.
  auto Schede = [this] {
    std::string tutto;
    for (const TFileInfo& i : ListFolder(dati, "M05*.25", lfFiles)) tutto += qortest::ReadFileBytes(dati + i.Name);
    return tutto;
  };
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A1", "2", "1,50");  // 3,00 + VAT 22 %
    Riga(f, 2, "A2", "1", "2,00");
    f.JvSg.Cells(cvIva, 2) = "0";   // exempt
    f.Button_Aggiorna.Click();
  });
  const std::string schede = Schede();
  EXPECT_NE(schede.find("Vendita n.07 Vendita al dettaglio (Imp)"), std::string::npos);
  EXPECT_NE(schede.find("Vendita n.07 Vendita al dettaglio (Inc)"), std::string::npos);
  EXPECT_EQ(schede.find("***IVA***"), std::string::npos) << "row B not ticked";
  EXPECT_EQ(schede.find("(Tot)"), std::string::npos) << "row C not ticked";
  EXPECT_NE(schede.find(FormattaRealeEsteso(5)), std::string::npos) << "taxable plus exempt";
  EXPECT_NE(schede.find(FormattaRealeEsteso(5.66)), std::string::npos) << "the total";
  // The unloading posts no cash journal.
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "A1", "1", "1,50");
    f.Button_Aggiorna.Click();
  }, false);
  EXPECT_EQ(Schede(), schede);
}

// After "Aggiorna" the shop opens the month card of the cash account: the sale's rows are there,
// with the amounts the sale took, and the stock went down.
TEST_F(VenAggTest, APostedSaleShowsInTheMonthCardOfItsAccount) {
  std::string conti;
  for (int i = 1; i <= 9; ++i) conti += "C000" + std::to_string(i) + "\r\nConto " + std::to_string(i) + "\r\n";
  qortest::WriteFileBytes(dati + "Conti.Dat", conti);
  TPanel frame;
  FrameFinto(frame);  // rows A (account 04) and D (account 09)
  UltVenDet.VenDetContiPnotaOk = true;
  ELEM* penna = qortest::AggiungiElementoProva(ArchArticoli, {{1, "PEN"}, {3, "Penna"}, {22, "10"}});
  Apri([](TFormVenDet& f) {
    Riga(f, 1, "PEN", "2", "1,50");
    Riga(f, 2, "A1", "1", "2,00");
    Riga(f, 3, "PEN", "1", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  EXPECT_EQ(TogliSpazi(CampoArticolo(penna, 22)), "7") << "three pens sold";

  struct Caso {
    const char* conto;
    const char* annotazione;
    const char* importo;  // taxable 6,50; with VAT 22 % 7,93
  };
  const Caso casi[] = {{"04", "Vendita n.07 Vendita al dettaglio (Imp)", "6,50"},
                       {"09", "Vendita n.07 Vendita al dettaglio (Inc)", "7,93"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.conto);
    UltPnot.PnotNumeroConto = c.conto;
    UltPnot.PnotDescrConto = std::string("Conto ") + c.conto[1];
    ImpostaTipoContoAttivo('C');
    PrimaNota.MeseAttivo = 5;
    PrimaNota.AnnoAttivo = 2025;
    std::vector<std::string> annotazioni;
    std::string giorno, importo;
    Script<TFormScheda>([&](TFormScheda& s) {
      for (int r = 1; r <= UltimaRigaUsata(s.JvSg); ++r) annotazioni.push_back(s.JvSg.Cells(csAnnotazione, r));
      if (!annotazioni.empty()) {
        giorno = s.JvSg.Cells(csGiorno, 1);
        importo = TogliSpazi(s.JvSg.Cells(csEntrate, 1)) + "|" + TogliSpazi(s.JvSg.Cells(csUscite, 1));
      }
      s.Close();
    });
    ApriSchedaMensile();
    ASSERT_EQ(annotazioni.size(), 1u);
    EXPECT_EQ(TogliSpazi(annotazioni[0]), c.annotazione);
    EXPECT_EQ(TogliSpazi(giorno), "14") << "the sale's day";
    EXPECT_EQ(importo, std::string(c.importo) + "|") << "a sale brings money in";
  }
}

// Another station holds a cash card the sale writes, as its month-card window does. The busy
// question comes before anything is posted: "No" leaves the sale out of the stock and the cash
// journal alike, with the lines and the number kept and the archive told as busy; "Sì" (the other
// station then lets go) posts both. Three pens of stock 10 at 1,50 + 22 % VAT: 7 left, 3,69 on
// row A (account 04) takes the taxable 4,50, row D (account 09) the total 5,49.
TEST_F(VenAggTest, ACashCardHeldOnAnotherStationIsAskedAboutBeforeTheStockMoves) {
  std::string conti;
  for (int i = 1; i <= 9; ++i) conti += "C000" + std::to_string(i) + "\r\nConto " + std::to_string(i) + "\r\n";
  for (const char* conto : {"04", "09"})
    for (const bool si : {false, true}) {
      SCOPED_TRACE(std::string(conto) + (si ? " Si" : " No"));
      TearDown();
      SetUp();
      qortest::WriteFileBytes(dati + "Conti.Dat", conti);
      TPanel frame;
      FrameFinto(frame);  // rows A (account 04) and D (account 09)
      UltVenDet.VenDetContiPnotaOk = true;
      ELEM* penna = qortest::AggiungiElementoProva(ArchArticoli, {{1, "PEN"}, {3, "Penna"}, {22, "10"}});
      ASSERT_TRUE(qortest::ApriRete(3));
      UltPnot.PnotNumeroConto = conto;
      ImpostaTipoContoAttivo('C');
      const std::string scheda = PercorsoScheda(5, 2025);
      const std::string aperta = dati + "aperta", attende = dati + "attende";
      const pid_t altra = qortest::TieniFile(scheda, aperta, attende);
      ASSERT_GT(altra, 0);
      bool fuori = true;
      qortest::RispondiOccupato(attende, si, fuori);
      Apri([&](TFormVenDet& f) {
        Riga(f, 1, "PEN", "3", "1,50");
        f.Button_Aggiorna.Click();
        EXPECT_EQ(ContaRigheVendita(f), si ? 0 : 1) << "the lines kept for another try";
        EXPECT_EQ(f.SpinEdit1.Value(), si ? 8 : 7);
      });
      EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
      EXPECT_TRUE(fuori) << "asked with the posting lock held";
      qortest::ChiudiRete();
      EXPECT_EQ(TogliSpazi(CampoArticolo(penna, 22)), si ? "7" : "10");
      EXPECT_EQ(Movimenti().size(), si ? 1u : 0u);
      const double attesi[2] = {4.50, 5.49};
      int n = 0;
      for (const char* c : {"04", "09"}) {
        UltPnot.PnotNumeroConto = c;
        ImpostaTipoContoAttivo('C');
        const int righe = CaricaScheda(PercorsoScheda(5, 2025), true);
        EXPECT_EQ(righe, si ? 1 : 0) << c;
        if (righe == 1) EXPECT_NEAR(PrimaNota.ListaMovPnota.front().Importo, attesi[n], 0.001) << c;
        LiberaScheda();
        ++n;
      }
      if (!si)
        EXPECT_TRUE(Mostrato("Vendita n.3/07 non registrata: l'archivio \"Prima Nota Contabile\" è in uso su "
                             "un'altra postazione. Le righe e il numero restano invariati."));
    }
}

// An earlier version's item window writes back the whole record it read. Stood in for by a second
// station that lists the item's name by itself, either as the previous version does (its holder
// recorded in the holders' file, no run's file) or with no holder recorded (the list changed by
// another program), reads the record (stock 10), and, once the sale's busy question came, saves it
// whole with a new description and the stock it read. The sale of three pens waits for that save and
// posts after it: stock 10 - 3 = 7 (the one movement), the window's description kept. "No" leaves
// the sale unwritten: stock 10 as the window saved it, no movement, lines and number kept. Beside
// this version's own window on the pen the sale posts at once, asking nothing.
TEST_F(VenAggTest, AnEarlierVersionsItemWindowHoldsTheSaleUntilItsSave) {
  enum Finestra { Precedente, PrecedenteConTitolare, Questa };
  struct Caso {
    const char* nome;
    Finestra finestra;
    bool si;  // the answer to the busy question
    const char* giacenza;
    const char* descrizione;
    size_t movimenti;
  } casi[] = {
      {"finestra di una versione precedente, Si", Precedente, true, "7", "Penna blu", 1},
      {"finestra di una versione precedente, No", Precedente, false, "10", "Penna blu", 0},
      {"finestra della versione precedente con il suo titolare, Si", PrecedenteConTitolare, true, "7", "Penna blu", 1},
      {"finestra della versione precedente con il suo titolare, No", PrecedenteConTitolare, false, "10", "Penna blu", 0},
      {"finestra di questa versione", Questa, true, "7", "Penna", 1},
  };
  const std::string consiglio =
      "\nÈ aperto su una postazione che non ha questa versione del programma (o non si può sapere): aggiornare il "
      "programma su tutte le postazioni, oppure chiuderlo su quella postazione.";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    ELEM* penna = qortest::AggiungiElementoProva(ArchArticoli, {{1, "PEN"}, {3, "Penna"}, {22, "10"}});
    ASSERT_TRUE(qortest::ApriRete(3));
    const std::string nome = Maiuscolo(CreaNomeFileElemento("RecArc", AArticoli78, penna->CodiceInt));
    pid_t altra = -1;
    std::unique_ptr<qortest::TNomeTenuto> nostra;
    if (c.finestra == Precedente) {
      // No holder recorded: the list changed by another program.
      const std::string lista = dati + "MultiNf.Dat";
      altra = qortest::FinestraVersionePrecedente(
          ArchArticoli, penna, nome, 3, "Penna blu", dati, 2,
          [&](const std::string& n) {
            qortest::WriteFileBytes(lista, qortest::ReadFileBytes(lista) + n + "\r\n");
            return true;
          },
          [&](const std::string& n) {
            std::string resto;
            for (const std::string& r : qortest::ReadLines(lista))
              if (r != n) resto += r + "\r\n";
            qortest::WriteFileBytes(lista, resto);
          });
      ASSERT_GT(altra, 0);
    } else if (c.finestra == PrecedenteConTitolare) {
      altra = qortest::FinestraVersionePrecedente(ArchArticoli, penna, nome, 3, "Penna blu", dati);
      ASSERT_GT(altra, 0);
    } else {
      nostra = std::make_unique<qortest::TNomeTenuto>(nome, 2, "Anagrafica");
      ASSERT_TRUE(nostra->Preso());
    }
    qortest::RispondiFinestraPrecedente(dati, c.si);
    Apri([&](TFormVenDet& f) {
      Riga(f, 1, "PEN", "3", "1,50");
      f.Button_Aggiorna.Click();
      EXPECT_EQ(ContaRigheVendita(f), c.movimenti == 1 ? 0 : 1) << "the lines kept for another try";
      EXPECT_EQ(f.SpinEdit1.Value(), c.movimenti == 1 ? 8 : 7);
    });
    if (altra > 0) {
      EXPECT_EQ(qortest::EsitoFiglio(altra), 0);
    }
    const std::string domanda = "Archivio \"Articolo PEN\" occupato, riprovare" + consiglio;
    EXPECT_EQ(Mostrato(domanda), c.finestra != Questa);
    EXPECT_FALSE(Mostrato("occupato, riprovare") && c.finestra == Questa) << "this version's window holds up nothing";
    std::string testo;
    RileggiTestoElemento(ArchArticoli, penna, testo);  // from the file, as network use reads it
    std::string giacenza, descrizione;
    EstraiCampoRecordTrim(ArchArticoli, testo, TrovaCampoDef(ArchArticoli, 22), giacenza);
    EstraiCampoRecordTrim(ArchArticoli, testo, TrovaCampoDef(ArchArticoli, 3), descrizione);
    EXPECT_EQ(giacenza, c.giacenza);
    EXPECT_EQ(descrizione, c.descrizione);
    EXPECT_EQ(Movimenti().size(), c.movimenti);
    EXPECT_EQ(qortest::ReadFileBytes(dati + "InfoMu.dat").substr(4 * 53, 4), std::string(4, '\0'))
        << "the items' slot free";
    if (c.finestra != Questa && c.si) {
      // From now on this run's postings list the record's name while they write it.
      {
        TRegistrazione reg("Prova");
        ASSERT_TRUE(reg.Attiva());
        bool atteso = true;
        EXPECT_TRUE(AttendiNomeAltraVersione(nome, "Articolo PEN", 0, {}, atteso));
        EXPECT_FALSE(atteso);
        const std::vector<std::string> righe = qortest::ReadLines(dati + "MultiNf.Dat");
        EXPECT_NE(std::find(righe.begin(), righe.end(), nome), righe.end());
      }
      const std::vector<std::string> righe = qortest::ReadLines(dati + "MultiNf.Dat");
      EXPECT_EQ(std::find(righe.begin(), righe.end(), nome), righe.end()) << "released as the posting ends";
    }
    nostra.reset();
    qortest::ChiudiRete();
  }
}

TEST_F(VenAggTest, ANewInstallationsFirstSalePostsEveryCashRow) {
  // The shipped data: the accounts and the codes the built-in posting rows name.
  RegistraServiziFrameDatPnco();
  UltVenDet.VenDetContiPnotaOk = true;
  UltVenDet.VenDetVal4.clear();
  Apri([](TFormVenDet& f) {
    ASSERT_NE(f.FramePnota, nullptr);
    Riga(f, 1, "A1", "2", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  EXPECT_TRUE(Domande().empty()) << (Domande().empty() ? "" : Domande()[0]);
  // The money of the sale is in the till's account, a receipt.
  UltPnot.PnotNumeroConto = "09";
  UltPnot.PnotDescrConto = "Incassi al banco";
  ImpostaTipoContoAttivo('C');
  ASSERT_EQ(CaricaScheda(PercorsoScheda(5, 2025), true), 1);
  EXPECT_EQ(PrimaNota.ListaMovPnota.front().Codice, "EV101");
  EXPECT_NEAR(PrimaNota.ListaMovPnota.front().Importo, 3.66, 0.001);
  LiberaScheda();
}

// A station whose data folder is on a share while its cash journal stays at ".Archivi", the
// program folder's own, started from another current folder: the sale posts its stock and every
// cash row, and no folder ".Archivi" appears where the process was started.
TEST_F(VenAggTest, ARelativeCashJournalFolderIsTheProgramFoldersWhateverTheCurrentFolder) {
  const std::string condivisa = qortest::NewTempDir("condivisa");
  std::filesystem::copy(dati, condivisa, std::filesystem::copy_options::recursive);
  LiberaArchivi();
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag =
      Cartelle.CartellaScadenze = Cartelle.CartellaEstC = condivisa;
  ASSERT_TRUE(CaricaArchiviTipo(AArtCli7));
  ELEM* penna = qortest::AggiungiElementoProva(ArchArticoli, {{1, "PEN"}, {3, "Penna"}, {22, "10"}});
  Cartelle.CartellaPrimaNota = ".Archivi";
  const std::string altrove = qortest::NewTempDir("altrove");
  const std::string prima = std::filesystem::current_path();
  ASSERT_EQ(chdir(altrove.c_str()), 0);
  RegistraServiziFrameDatPnco();
  UltVenDet.VenDetContiPnotaOk = true;
  UltVenDet.VenDetVal4.clear();
  Apri([](TFormVenDet& f) {
    ASSERT_NE(f.FramePnota, nullptr);
    Riga(f, 1, "PEN", "2", "1,50");
    f.Button_Aggiorna.Click();
    EXPECT_EQ(ContaRigheVendita(f), 0);
  });
  ASSERT_EQ(chdir(prima.c_str()), 0);
  for (auto& d : Domande()) fprintf(stderr, "DOMANDA %s\n", d.c_str());
  EXPECT_TRUE(Domande().empty()) << (Domande().empty() ? "" : Domande()[0]);
  EXPECT_EQ(TogliSpazi(CampoArticolo(penna, 22)), "8") << "two pens sold";
  EXPECT_FALSE(std::filesystem::exists(altrove + ".Archivi"));
  // 2 x 1,50 with VAT at 22 %: 3,66 in the till's account, in the program folder's cash journal.
  UltPnot.PnotNumeroConto = "09";
  UltPnot.PnotDescrConto = "Incassi al banco";
  ImpostaTipoContoAttivo('C');
  EXPECT_EQ(PercorsoScheda(5, 2025).rfind(dati, 0), 0u) << PercorsoScheda(5, 2025);
  ASSERT_EQ(CaricaScheda(PercorsoScheda(5, 2025), true), 1);
  EXPECT_EQ(PrimaNota.ListaMovPnota.front().Codice, "EV101");
  EXPECT_NEAR(PrimaNota.ListaMovPnota.front().Importo, 3.66, 0.001);
  LiberaScheda();
}

TEST_F(VenAggTest, TheRowsNotPostedAreToldAFewAtATime) {
  struct Caso {
    int righe;
    const char* coda;  // what follows the rows shown
  } casi[] = {{1, nullptr}, {3, nullptr}, {4, "... e un'altra riga"}, {6, "... e altre 3 righe"}};
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    std::vector<std::string> righe;
    for (int i = 1; i <= c.righe; ++i) righe.push_back("riga " + std::to_string(i));
    SegnalaRighePnota("Vendita n.01 registrata in magazzino, ma:", righe);
    ASSERT_EQ(Domande().size(), 1u);
    const std::string t = Domande()[0];
    EXPECT_NE(t.find("riga " + std::to_string(std::min(c.righe, 3))), std::string::npos) << t;
    EXPECT_EQ(t.find("riga 4"), std::string::npos) << t;
    if (c.coda) {
      EXPECT_NE(t.find(c.coda), std::string::npos) << t;
    }
    EXPECT_NE(t.find("\"P. nota\" > \"Conti\""), std::string::npos) << "where the accounts are set";
  }
}

// The sale window open while another station changes the items' structure (a process of its own
// on the folder): the sale of 5 A1 posted after the step moves "Quantità Attuale" from 100 to 95
// and writes into every field what the same sale writes without a step, each by its name; A2 is
// untouched. The window posts, reloading nothing itself.
TEST_F(VenAggTest, ASaleAfterAnotherStationsStepWritesEachFigureInItsField) {
  struct Caso {
    const char* nome;
    PassoStruttura passo;
  };
  const Caso casi[] = {
      {"no step", {}},
      {"Reparto added at 2", {kStrAggiungi, 2, 10, "Reparto"}},
      {"Codice a Barre moved to 10", {kStrSposta, 2, 10, ""}},
      {"the last field one longer", {kStrLunghezza, 999, 99, ""}},
  };
  using Valori = std::map<std::string, std::string>;
  const auto valori = [](const std::string& codice) {
    RecArchivio a;
    a.TipoArc7 = AArticoli78;
    EXPECT_TRUE(CaricaArchivio(&a, "ARTICOLI", false, true));
    Valori r;
    for (ELEM* e = a.PE; e; e = e->Psucc) {
      std::string c;
      EstraiCampoDef(&a, e->STR_ELEM.s, 1, c);
      if (TogliSpazi(c) != codice) continue;
      for (int i = 1; i <= a.Arita; ++i) {
        std::string v;
        EstraiCampoRecordTrim(&a, e->STR_ELEM.s, i, v);
        if (a.DatiCampi[i].NomeCampo != "Reparto") r[a.DatiCampi[i].NomeCampo] = v;
      }
    }
    LiberaElementi(&a);
    return r;
  };
  Valori controllo, a2;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    CartelleProgramma.CartellaProgramma = dir;
    {
      ELEM* e = CercaArticolo("A1", 1);
      ASSERT_NE(e, nullptr);
      ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, e, 22, "100"));
    }
    if (c.nome == std::string("no step")) a2 = valori("A2");
    Apri([&](TFormVenDet& f) {
      if (c.passo.Modo != 0) {
        const pid_t altra = qortest::AvviaPostazione(1, [&] {
          RecArchivio a;
          a.TipoArc7 = AArticoli78;
          if (!CaricaArchivio(&a, "ARTICOLI", false, true)) return 2;
          PassoStruttura p = c.passo;
          if (p.Modo == kStrLunghezza) p.Campo = a.Arita, p.Valore = a.DatiCampi[a.Arita].LunghCampo + 1;
          const bool ok = ApplicaPassoStruttura(&a, p);
          LiberaElementi(&a);
          return ok ? 0 : 3;
        });
        ASSERT_EQ(qortest::EsitoFiglio(altra), 0);
      }
      f.CheckBox_QtaAtt.Checked = true;
      Riga(f, 1, "A1", "5", "2,00");
      f.Button_Aggiorna.Click();
    });
    const Valori v = valori("A1");
    ASSERT_FALSE(v.empty());
    std::string giacenza;
    {
      RecArchivio a;
      a.TipoArc7 = AArticoli78;
      ASSERT_TRUE(CaricaArchivio(&a, "ARTICOLI", false, true));
      giacenza = v.at(a.DatiCampi[TrovaCampoDef(&a, 22)].NomeCampo);
      LiberaElementi(&a);
    }
    double quantita = 0;
    ASSERT_TRUE(ConvertiTestoNumero(giacenza, quantita, 26)) << giacenza;
    EXPECT_NEAR(quantita, 95, 1e-9);
    if (controllo.empty())
      controllo = v;
    else
      EXPECT_EQ(v, controllo);
    EXPECT_EQ(valori("A2"), a2);
  }
}

}  // namespace
}  // namespace qoVenAgg_test
