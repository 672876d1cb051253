// Lines that name no item by their code, on the user's road: typed in the document window and
// saved, posted by the print window, cancelled; and documents posted or saved by an earlier
// version, which took such a line for the first item whose description began with the line's.
// Every figure below is worked by hand:
//
//   items  MON  "MONITOR 24"            stock 10, contribution 0,50
//          USB2 "CAVO USB 2M"           stock 50, contribution 1,00
//          VT   "VITI AUTOFILETTANTI"   stock 500, contribution 0,20
//          ART-NO-MAG (some cases)      stock 0, no contribution
//   CONAI on quantity, its VAT 22 %.
//
//   invoice: MON 1 x 100,00 and "Cavo" 3 x 4,00 (a cable cut to measure), both at 22 %
//     sundry   0,50 (MON's only)           taxable 100 + 12 + 0,50 = 112,50
//     VAT      112,50 x 22 % = 24,75       total 137,25
//     (taking "Cavo" for USB2: sundry 3,50, taxable 115,50, VAT 25,41, total 140,91)
//   invoice: MON 1 x 100,00 and a notes line "Viti", quantity 1, no price
//     sundry   0,50                        taxable 100,50, VAT 22,11, total 122,61
//     (taking "Viti" for VT: sundry 0,70, taxable 100,70, VAT 22,15, total 122,85)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtCanc.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "support/ArchivioProva.h"
#include "support/DettaglioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"
#include "transfers/qoTrasf.h"
#include "warehouse/qoCanPnM.h"

namespace qorighesenzaarticolo_test {

constexpr int kAnno = 2025;
constexpr const char* kCliente = "Rossi Srl";

using RigaTipo = qortest::RigaDigitata;

class RigheSenzaArticoloTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = Cartelle.CartellaEstC =
        Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = kAnno;
    ImpostaBollettario(0);
    hook_ = CancellaMovimentiDocMag;
    CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
    Articoli(false, 5, 2);
    ArchClienti = qortest::ArchivioProva("CLIENTI", AClienti7, {{"Ragione Sociale", 30, 1}})
                      .ElementoCampi({kCliente})
                      .InMemoria();
    ArchFornitori = qortest::ArchivioProva("FORNITOR", AFornitori7, {{"Ragione Sociale", 30, 1}})
                        .ElementoCampi({"Bianchi Spa"})
                        .InMemoria();
    for (TipoDocumento tipo : {1, 3}) {
      DocAttivo.TipoDocAttivo = tipo;
      ParametriDocumento.CalcoloSpeseVarie = 1;  // CONAI on quantity
      ParametriDocumento.IvaSpeseVarie = 22;
      ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
    }
    ParametriSys.GestImpegnatoOk = true;
    CreaFinestraDettaglio();
    RecServiziEntrata& s = ServiziEntrata;
    s.ChiediNumeroDocumento = [this](bool, bool, bool, const std::string&, int32_t) {
      DocAttivo.NumDocAttivo = numero_;
      return 1;
    };
    s.ScegliDestinatarioDocumento = [](RecArchivio*, bool& nuovo, bool, bool) {
      if (ChiaveDoc.CodiceDestinatario < 0) {
        nuovo = true;
        AzzeraTestata();
        Testata(TestataDoc);
        ChiaveDoc.CodiceDestinatario = 1;
      }
      return true;
    };
    s.LeggiTestataDaFinestra = [](bool, bool) { return true; };
    s.AggiornaImpegnatoTestata = [] { return true; };
    PassiStampaDoc.StampanteDisponibile = [] { return true; };
    PassiStampaDoc.StampaModello = [](const std::string&) { return true; };
  }
  void TearDown() override {
    CancellaMovimentiDocMag = hook_;
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    LiberaFinestraAttesa();
    ArchiviTest::TearDown();
  }

  // The header a new document of the window starts with: an immediate invoice (its posting moves
  // the stock and writes the journal) of 10 March to Rossi Srl.
  static void Testata(RecTestataDoc& t) {
    t.CodiceDestinatario = 1;
    t.NomeDestinatario = kCliente;
    t.GiornoDoc = 10, t.MeseDoc = 3, t.AnnoDoc = kAnno;
    t.NumeroDoc = static_cast<int32_t>(DocAttivo.NumDocAttivo);
    t.IvaSpeseVarie = ParametriDocumento.IvaSpeseVarie;  // as the recipient's choice sets it
    if (DocAttivo.TipoDocAttivo == 1) t.SottoTipo = 11;
  }

  // The items, as their record file holds them, with the catch-all item when asked for; the
  // committed quantities of USB2 and MON as given.
  static void Articoli(bool catchAll, int impegnatoCavo, int impegnatoMonitor) {
    delete ArchArticoli;
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 15, 1},
                              {"Descrizione", 40, 3},
                              {"Quantità Attuale", 12, 22, true},
                              {"Impegnato", 12, 47, true},
                              {"Contributo", 12, 53, true}});
    a.ElementoCampi({"MON", "MONITOR 24", "10", std::to_string(impegnatoMonitor), "0,50"});
    a.ElementoCampi({"USB2", "CAVO USB 2M", "50", std::to_string(impegnatoCavo), "1,00"});
    a.ElementoCampi({"VT", "VITI AUTOFILETTANTI", "500", "", "0,20"});
    if (catchAll) a.ElementoCampi({"ART-NO-MAG", "Merce varia", "0", "", ""});
    ArchArticoli = a.InMemoria();
  }
  // Predefined field n of an item as its record file holds it.
  static double Campo(const std::string& codice, int n) {
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, CercaArticolo(codice, 1)->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, n));
    return v;
  }
  static double Giacenza(const std::string& codice) { return Campo(codice, 22); }
  static double Impegnato(const std::string& codice) { return Campo(codice, 47); }

  // A new document of the kind typed in the detail window and saved with "Salva".
  void Digita(TipoDocumento tipo, int32_t numero, const std::vector<RigaTipo>& righe) {
    numero_ = numero;
    ASSERT_TRUE(qortest::DigitaNuovoDocumento(tipo, righe));
    ASSERT_TRUE(Leggi(tipo, numero));
  }
  // A stored document opened in the detail window and saved in place as it is.
  void Risalva(TipoDocumento tipo, int32_t numero) {
    numero_ = numero;
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.NumDocAttivo = numero;
    StatoTestata.DocumentoInModifica = true;
    ModalDriver::Script("TFormMfat3", [](TForm& f) {
      StatoTestata.DocumentoVariato = true;
      dynamic_cast<TFormMfat3&>(f).BtnSalva.Click();
    });
    ASSERT_TRUE(ApriDettaglioDocumento(tipo, 3, 0, true, true, false, true, false));
  }
  static bool Leggi(TipoDocumento tipo, int32_t numero) {
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    return LeggiDocumento() && ChiaveDoc.Stato == 'N';
  }
  static void Stampa(int32_t numero) { qortest::StampaFatturaMagazzino(numero); }
  static bool Cancella(int32_t numero) { return qortest::CancellaFatturaMagazzino(numero); }
  // "kind code quantity" of the movements of a document in both warehouse journals.
  static std::vector<std::string> Movimenti(const std::string& riferimento) {
    std::vector<std::string> v;
    for (bool quantita : {false, true}) {
      const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, quantita));
      for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
        RecMovMag m;
        LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
        if (TogliSpazi(m.NumDoc) == riferimento)
          v.push_back(std::string(quantita ? "q " : "a ") + std::to_string(m.TipoMov) + " " + TogliSpazi(m.CodArt) +
                      " " + FormattaNumero(14, false, m.Qta));
      }
    }
    return v;
  }
  // What the earlier version wrote when it posted the current invoice: "Cavo" taken from USB2
  // (50 to 47), MON 10 to 9, neither movement marked.
  static void PostataComePrima(const std::string& codiceCavo) {
    const std::string rif = FormattaNumeroCompleto().substr(0, 10);
    struct {
      std::string codice, descrizione;
      double quantita, prezzo, prima, dopo;
    } righe[] = {{"MON", "MONITOR 24", 1, 100, 10, 9}, {codiceCavo, "Cavo", 3, 4, 50, 47}};
    for (const auto& r : righe) {
      RegistraMovimentoMag(MovVenditaImmediata, 10, 3, kAnno, -r.quantita, r.prima, r.dopo, r.codice, r.descrizione,
                           "", rif, kCliente, 0, 0, 0, 0);
      RecMovMag m;
      AzzeraMovimentoMag(m);
      m.TipoMov = MovVenditaImmediata;
      m.Giorno = 10, m.Mese = 3, m.Anno = kAnno;
      m.Qta = r.quantita;
      m.Importo = r.prezzo;
      m.CodArt = r.codice;
      m.DescrArt = r.descrizione;
      m.NumDoc = rif;
      m.Nominativo = kCliente;
      ASSERT_TRUE(ScriviMovimentoMag(m, false));
    }
    ImpostaGiacenza("USB2", "47");
    ImpostaGiacenza("MON", "9");
    TestataDoc.Aggiornamenti = 1;  // warehouse posted
    ASSERT_TRUE(SalvaTestataDocumento());
  }
  static void ImpostaGiacenza(const std::string& codice, const std::string& valore) {
    ELEM* e = CercaArticolo(codice, 1);
    ASSERT_TRUE(ApriArchivio(ArchArticoli, true, false));
    std::string t;
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    ScriviCampo(ArchArticoli, t, valore, TrovaCampoDef(ArchArticoli, 22));
    AggiornaElemento(ArchArticoli, e, t);
    CHIUDI_ARC_REC(ArchArticoli);
  }

  int32_t numero_ = 1;
  TCancellaMovimentiDocMag hook_;
};

// The invoice of a cable cut to measure: its line takes no item's contribution or stock, and the
// cancellation gives back what the posting took, whoever posted it.
TEST_F(RigheSenzaArticoloTest, ALineWithoutItsItemTakesNoOtherItemsStockOrContribution) {
  struct Caso {
    const char* nome;
    const char* codice;  // of the "Cavo" line
    bool catchAll;       // the item ART-NO-MAG exists
    bool comePrima;      // posted by the earlier version (movements and stock as it left them)
    double cavoPosto, vari, monitorPosto;  // after the posting: USB2, ART-NO-MAG, MON
    std::vector<std::string> movimenti;    // of the posting, "a"/"q" kind code quantity
  } casi[] = {
      {"no code", "", false, false, 50, 0, 9, {"a 4 MON 1", "q 4 MON -1"}},
      {"no code, catch-all", "", true, false, 50, -3, 9,
       {"a 4 MON 1", "a 4 ART-NO-MAG 3", "q 4 MON -1", "q 4 ART-NO-MAG -3"}},
      {"a code not in the archive, catch-all", "XYZ", true, false, 50, -3, 9,
       {"a 4 MON 1", "a 4 XYZ 3", "q 4 MON -1", "q 4 XYZ -3"}},
      {"earlier version, no code", "", false, true, 47, 0, 9,
       {"a 4 MON 1", "a 4  3", "q 4 MON -1", "q 4  -3"}},
      {"earlier version, a code not in the archive, catch-all", "XYZ", true, true, 47, 0, 9,
       {"a 4 MON 1", "a 4 XYZ 3", "q 4 MON -1", "q 4 XYZ -3"}},
  };
  int32_t n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Articoli(c.catchAll, 0, 0);
    ++n;
    if (c.comePrima) {
      // Saved and posted by the earlier version; the header holds the totals it computed.
      DocAttivo.TipoDocAttivo = 1;
      ASSERT_TRUE(qortest::DocumentoProva(n)
                      .Destinatario(1, kCliente)
                      .NumeroStampato()
                      .Data(10, 3, kAnno)
                      .Testata([](RecTestataDoc& t) {
                        t.SottoTipo = 11;
                        t.SpeseVarie = 3.5;
                        t.TotaleDocumento = 140.91;
                      })
                      .Riga({"MON", 1, 100, "MONITOR 24"})
                      .Riga({c.codice, 3, 4, "Cavo"})
                      .Salva());
      ASSERT_TRUE(Leggi(1, n));
      PostataComePrima(c.codice);
    } else {
      Digita(1, n, {{"MON", "MONITOR 24", "1", "100"}, {c.codice, "Cavo", "3", "4"}});
      EXPECT_NEAR(TestataDoc.SpeseVarie, 0.50, 1e-9);
      EXPECT_NEAR(TestataDoc.TotaleImponibile, 112.50, 1e-9);
      EXPECT_NEAR(TestataDoc.TotaleIva, 24.75, 1e-9);
      EXPECT_NEAR(TestataDoc.TotaleDocumento, 137.25, 1e-9);
      EXPECT_EQ(Giacenza("USB2"), 50) << "saving moves no stock";
      Stampa(n);
      ASSERT_TRUE(Leggi(1, n));
      EXPECT_EQ(TestataDoc.Aggiornamenti & 1, 1) << "posted";
    }
    const std::string rif = FormattaNumeroCompleto().substr(0, 10);
    EXPECT_EQ(Giacenza("USB2"), c.cavoPosto);
    EXPECT_EQ(Giacenza("MON"), c.monitorPosto);
    if (c.catchAll) EXPECT_EQ(Giacenza("ART-NO-MAG"), c.vari);
    EXPECT_EQ(Movimenti(rif), c.movimenti);

    // Cancelled here, its lines read back from the files with no item found for them.
    EXPECT_TRUE(Cancella(n));
    EXPECT_FALSE(Leggi(1, n)) << "the invoice is deleted";
    EXPECT_EQ(Giacenza("USB2"), 50) << "the goods went back where they were taken from";
    EXPECT_EQ(Giacenza("MON"), 10);
    if (c.catchAll) EXPECT_EQ(Giacenza("ART-NO-MAG"), 0);
    EXPECT_TRUE(Movimenti(rif).empty());
  }
}

// A notes line adds no contribution of an item whose description merely begins like it; an item's
// whole description still names it.
TEST_F(RigheSenzaArticoloTest, ANotesLineAddsNoContribution) {
  const struct {
    const char* nome;
    const char* descrizione;
    double spese, imponibile, iva, totale;
  } casi[] = {
      {"notes line", "Viti", 0.50, 100.50, 22.11, 122.61},
      // VT's own description: its contribution 1 x 0,20 is added, 0,70; taxable 100,70; VAT 22,15.
      {"the item's whole description", "viti autofilettanti", 0.70, 100.70, 22.15, 122.85},
  };
  int32_t n = 0;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Digita(1, ++n, {{"MON", "MONITOR 24", "1", "100"}, {"", c.descrizione, "1", ""}});
    EXPECT_NEAR(TestataDoc.SpeseVarie, c.spese, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleImponibile, c.imponibile, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleIva, c.iva, 1e-9);
    EXPECT_NEAR(TestataDoc.TotaleDocumento, c.totale, 1e-9);
  }
}

// Orders: a line without an item code commits nothing; an order saved by the earlier version
// (its "Cavo" line stored with USB2, which it committed) gives that commitment back to USB2 when
// it is changed, delivered or cancelled here. USB2 starts with 2 committed by another order.
TEST_F(RigheSenzaArticoloTest, CommitmentsGoBackToTheItemTheyWereTakenOn) {
  enum Azione { Nessuna, SalvaDiNuovo, Consegna };
  struct Caso {
    const char* nome;
    bool comePrima;  // saved by the earlier version: USB2 5 (2 + 3), MON 2
    Azione azione;   // before the cancellation: saved again in the window, or delivered (order -> DdT)
    double cavo, monitor;  // committed after it
  } casi[] = {
      {"typed here", false, Nessuna, 2, 2},
      {"typed here, saved again", false, SalvaDiNuovo, 2, 2},
      {"typed here, delivered", false, Consegna, 2, 0},
      {"earlier version", true, Nessuna, 5, 2},
      {"earlier version, saved again here", true, SalvaDiNuovo, 2, 2},
      {"earlier version, delivered here", true, Consegna, 2, 0},
  };
  int32_t n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ++n;
    if (c.comePrima) {
      Articoli(false, 5, 2);
      DocAttivo.TipoDocAttivo = 3;
      ASSERT_TRUE(qortest::DocumentoProva(n)
                      .Destinatario(1, kCliente)
                      .NumeroStampato()
                      .Data(10, 3, kAnno)
                      .Riga({"MON", 2, 100, "MONITOR 24"})
                      .Riga({"", 3, 4, "Cavo"})
                      .Salva());
      // Its save stored with each line the item it committed.
      ASSERT_TRUE(Leggi(3, n));
      ListaRigheDoc.PrimaRigaDoc->Articolo = CercaArticolo("MON", 1);
      ListaRigheDoc.PrimaRigaDoc->Psucc->Articolo = CercaArticolo("USB2", 1);
      ASSERT_TRUE(SalvaDocumento(false));
    } else {
      Articoli(false, 2, 0);
      Digita(3, n, {{"MON", "MONITOR 24", "2", "100"}, {"", "Cavo", "3", "4"}});
      EXPECT_EQ(Impegnato("USB2"), 2);
      EXPECT_EQ(Impegnato("MON"), 2);
    }
    if (c.azione == SalvaDiNuovo) Risalva(3, n);
    if (c.azione == Consegna) {
      ImpostazioniTrasf = RecImpostazioniTrasf{};
      ImpostazioniTrasf.Tipo = 3;  // customer order -> DdT
      ImpostazioniTrasf.AnnoOrigine = kAnno;
      ImpostazioniTrasf.DaNumero = ImpostazioniTrasf.ANumero = n;
      ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = kAnno;
      ImpostazioniTrasf.PrimoNumero = n;
      ModalDriver::Reset();
      ASSERT_TRUE(EseguiTrasferimento(false));
      ASSERT_TRUE(Leggi(2, n)) << "the delivery note";
    }
    EXPECT_EQ(Impegnato("USB2"), c.cavo);
    EXPECT_EQ(Impegnato("MON"), c.monitor);
    DocAttivo.TipoDocAttivo = 3;
    ModalDriver::Reset();
    EXPECT_TRUE(CancellaDocumenti(n, n));
    EXPECT_EQ(Impegnato("USB2"), 2) << "the other order's 2 stay";
    EXPECT_EQ(Impegnato("MON"), 0);
  }
}

// An item recoded after a sale and an order (MON, stock 10, becomes MON24 "MONITOR 24 POLLICI")
// and a new item taking the old code (MON "MONITOR 27", stock 5): the invoice cancelled gives its
// piece back to MON24 (9 -> 10, MON stays 5), the order delivered takes its 2 off MON24's
// commitment (2 -> 0, MON's stays 0); the stored lines go to the item they were saved with.
TEST_F(RigheSenzaArticoloTest, AnItemRecodedGetsBackWhatItsStoredLinesTook) {
  Articoli(false, 0, 0);
  Digita(1, 1, {{"MON", "MONITOR 24", "1", "100"}});
  Stampa(1);
  EXPECT_EQ(Giacenza("MON"), 9);
  Digita(3, 2, {{"MON", "MONITOR 24", "2", "100"}});
  EXPECT_EQ(Impegnato("MON"), 2);
  // Recoded as the item window saves it.
  ELEM* vecchio = CercaArticolo("MON", 1);
  ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, vecchio, 1, "MON24"));
  ASSERT_TRUE(ScriviCampoElemento(ArchArticoli, vecchio, 3, "MONITOR 24 POLLICI"));
  qortest::AggiungiElementoProva(ArchArticoli, {{1, "MON"}, {3, "MONITOR 27"}, {22, "5"}});
  ASSERT_NE(CercaArticolo("MON", 1), vecchio);
  EXPECT_EQ(Giacenza("MON24"), 9);
  EXPECT_EQ(Impegnato("MON24"), 2);

  EXPECT_TRUE(Cancella(1));
  EXPECT_EQ(Giacenza("MON24"), 10);
  EXPECT_EQ(Giacenza("MON"), 5);

  ImpostazioniTrasf = RecImpostazioniTrasf{};
  ImpostazioniTrasf.Tipo = 3;  // customer order -> DdT
  ImpostazioniTrasf.AnnoOrigine = kAnno;
  ImpostazioniTrasf.DaNumero = ImpostazioniTrasf.ANumero = 2;
  ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = kAnno;
  ImpostazioniTrasf.PrimoNumero = 2;
  ModalDriver::Reset();
  ASSERT_TRUE(EseguiTrasferimento(false));
  EXPECT_EQ(Impegnato("MON24"), 0);
  EXPECT_EQ(Impegnato("MON"), 0);
}

}  // namespace qorighesenzaarticolo_test
