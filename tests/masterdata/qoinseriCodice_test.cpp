// An item recoded in its window ("Modifica", the code typed, "Salva") after a sale, an open order
// and a personal price: the new code carried through the journals, the personal list and the open
// order before the item is saved, on the user's road. Every figure is worked by hand:
//
//   MON "MONITOR 24": loaded 10 on 1 March (journal and current-quantity file)
//   invoice 1 (10 March, posted): MON 1 x 100,00          stock 10 - 1 = 9
//   order 2 (open): MON 2                                  committed 2
//   client 1 (Rossi Srl), personal list: MON 90,00
//   recoded MON -> MON24 ("Si"):  "Ricalcola Quantità" 2025 = +10 - 1 = 9 on MON24
//   a new item MON "MONITOR 27" inserted with stock 5 (its change of 5 in the current quantities)
//   invoice 1 cancelled: MON24 9 + 1 = 10, MON stays 5
//   order 2 delivered: MON24 committed 2 - 2 = 0, MON 0
//   "Ricalcola Quantità" again: MON24 +10 = 10 (the sale's movements went with the invoice), MON 5
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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
#include "archive/qoglLiPe.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRighe.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoRegistraz.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "archive/qoParUltVendite.h"
#include "common/qoCartProg.h"
#include "documents/qoCancDc.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtCanc.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm2.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoArModRForm.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoImportaDati.h"
#include "masterdata/qoImpTxt.h"
#include "masterdata/qoinseriCodice.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/Clock.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "support/ArchivioProva.h"
#include "support/DettaglioProva.h"
#include "support/Finestre.h"
#include "support/ModificaRapida.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "transfers/qoTrasf.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglProd.h"
#include "warehouse/qoCanPnM.h"
#include "warehouse/qoDisLavForm.h"
#include "warehouse/qoDisLavWin.h"
#include "warehouse/qoPnMInvWin.h"
#include "warehouse/qoPnMInvForm.h"

namespace qoinseriCodice_test {

constexpr int kAnno = 2025;
constexpr const char* kCliente = "Rossi Srl";

class CodiceArticoloTest : public qortest::ArchiviTest {
 public:  // the free helpers of the bulk change's tests read the figures through them
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(kAnno, 3, 20) + 9.0 / 24);
    AggiornaDataOggi();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = Cartelle.CartellaArchivi = Cartelle.CartellaEstC =
        Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = kAnno;
    ImpostaBollettario(0);
    CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
    RiscriviCodiceMag = RiscriviCodiceArticoloMag;
    qortest::ArchivioProva a("ARTICOLI", AArticoli78,
                             {{"Codice", 15, 1, false, 14, true},
                              {"Descrizione", 40, 3, false, 14, true},
                              {"Quantità Attuale", 12, 22, true, 14, true},
                              {"Impegnato", 12, 47, true, 14, true}});
    a.ElementoCampi({"MON", "MONITOR 24", "10", ""});
    a.ElementoCampi({"VT", "VITI AUTOFILETTANTI", "500", ""});
    ASSERT_TRUE(a.Scrivi());
    ArchArticoli = a.Carica();
    ArchClienti = qortest::ArchivioProva("CLIENTI", AClienti7, {{"Ragione Sociale", 30, 1}})
                      .ElementoCampi({kCliente})
                      .InMemoria();
    ArchFornitori = qortest::ArchivioProva("FORNITOR", AFornitori7, {{"Ragione Sociale", 30, 1}})
                        .ElementoCampi({"Bianchi Spa"})
                        .InMemoria();
    for (TipoDocumento tipo : {1, 2, 3}) {
      DocAttivo.TipoDocAttivo = tipo;
      ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(tipo)));
    }
    ParametriSys.GestImpegnatoOk = true;
    ParametriSys.RicercaArticoliMagOk = false;
    // MON's 10 pieces, loaded by hand on 1 March.
    RegistraMovimentoMag(MovCaricoManuale, 1, 3, kAnno, 10, 0, 10, "MON", "MONITOR 24", "", "CAR", "", 0, 0, 0, 0);
    RecMovMag m;
    AzzeraMovimentoMag(m);
    m.TipoMov = MovCaricoManuale;
    m.Giorno = 1, m.Mese = 3, m.Anno = kAnno;
    m.Qta = 10;
    m.CodArt = "MON";
    m.DescrArt = "MONITOR 24";
    m.NumDoc = "CAR";
    ASSERT_TRUE(ScriviMovimentoMag(m, false));
    // Rossi's own price of MON.
    LiberaListinoPers();
    RigaListinoPers* r = AggiungiRigaListinoPers();
    r->Dati.Codice = "MON";
    r->Dati.Prezzo = 90;
    ASSERT_TRUE(SalvaListinoPers(1));
    LiberaListinoPers();

    CreaFinestraDettaglio();
    CreaFinestraElemento();
    RecServiziEntrata& s = ServiziEntrata;
    s.ChiediNumeroDocumento = [this](bool, bool, bool, const std::string&, int32_t) {
      DocAttivo.NumDocAttivo = numero_;
      return 1;
    };
    s.ScegliDestinatarioDocumento = [](RecArchivio*, bool& nuovo, bool, bool) {
      if (ChiaveDoc.CodiceDestinatario < 0) {
        nuovo = true;
        AzzeraTestata();
        RecTestataDoc& t = TestataDoc;
        t.CodiceDestinatario = 1;
        t.NomeDestinatario = kCliente;
        t.GiornoDoc = 10, t.MeseDoc = 3, t.AnnoDoc = kAnno;
        t.NumeroDoc = static_cast<int32_t>(DocAttivo.NumDocAttivo);
        if (DocAttivo.TipoDocAttivo == 1) t.SottoTipo = 11;
        ChiaveDoc.CodiceDestinatario = 1;
      }
      return true;
    };
    s.LeggiTestataDaFinestra = [](bool, bool) { return true; };
    s.AggiornaImpegnatoTestata = [] { return true; };
    PassiStampaDoc.StampanteDisponibile = [] { return true; };
    PassiStampaDoc.StampaModello = [](const std::string&) { return true; };
    ModalDriver::Reset();
  }
  void TearDown() override {
    LiberaFinestraElemento();
    LiberaFinestraDettaglio();
    LiberaFinestraTestata();
    LiberaFinestraTestata2();
    LiberaFinestraAttesa();
    LiberaListinoPers();
    ResetClock();
    ArchiviTest::TearDown();
  }

  static double Campo(const std::string& codice, int n) {
    ELEM* e = CercaArticolo(codice, 1);
    EXPECT_NE(e, nullptr) << codice;
    if (!e) return -1;
    std::string t;
    EXPECT_TRUE(ApriArchivio(ArchArticoli, true, true));
    LeggiAnagrafica(ArchArticoli, e->NUM_REC, t);
    CHIUDI_ARC_REC(ArchArticoli);
    double v = 0;
    EstraiValoreCampo(ArchArticoli, v, t, TrovaCampoDef(ArchArticoli, n));
    return v;
  }
  static double Giacenza(const std::string& codice) { return Campo(codice, 22); }
  static double Impegnato(const std::string& codice) { return Campo(codice, 47); }

  // A new document typed in the detail window and saved.
  void Digita(TipoDocumento tipo, int32_t numero, const std::vector<qortest::RigaDigitata>& righe) {
    numero_ = numero;
    ASSERT_TRUE(qortest::DigitaNuovoDocumento(tipo, righe));
  }
  // Order n delivered: transferred to delivery note n on 31 March.
  static bool Consegna(int32_t numero) {
    ImpostazioniTrasf = RecImpostazioniTrasf{};
    ImpostazioniTrasf.Tipo = 3;  // customer order -> DdT
    ImpostazioniTrasf.AnnoOrigine = kAnno;
    ImpostazioniTrasf.DaNumero = ImpostazioniTrasf.ANumero = numero;
    ImpostazioniTrasf.GiornoNuovo = 31, ImpostazioniTrasf.MeseNuovo = 3, ImpostazioniTrasf.AnnoNuovo = kAnno;
    ImpostazioniTrasf.PrimoNumero = numero;
    ModalDriver::Reset();
    return EseguiTrasferimento(false);
  }
  // "Ricalcola Quantità" of the year into "Quantità Attuale" for every item.
  static void Ricalcola() {
    qortest::Script<TFormPnMqIv>([](TFormPnMqIv& f) {
      f.SpinEdit1.Value = kAnno;
      f.BitBtn1.Click();
    });
    qortest::Rispondi(true);
    EXPECT_TRUE(CalcolaQtaAttuale(0, 0));
  }
  // The item window on the item ("Modifica"), its code typed and "Salva" pressed; when the save
  // is refused (the window stays open), the old code typed back and saved.
  static void Ricodifica(const std::string& vecchio, const std::string& nuovo) {
    qortest::Script<TFormInser>([vecchio, nuovo](TFormInser& f) {
      const int r = f.RigaCampo(TrovaCampoDef(ArchArticoli, 1));
      ASSERT_GE(r, 0);
      f.StringGridk2.Row = r;
      f.StringGridk2.Cells(2, r) = nuovo;
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) {
        f.StringGridk2.Cells(2, r) = vecchio;
        f.BitBtn1.Click();
        EXPECT_EQ(f.ModalResult, mrOk);
      }
    });
    ApriElemento(ArchArticoli, CercaArticolo(vecchio, 1), ModoElemModifica, false);
  }
  // A new item typed in the item window ("Inserisci").
  static void Inserisci(const std::string& codice, const std::string& descrizione, const std::string& quantita) {
    qortest::Script<TFormInser>([=](TFormInser& f) {
      const std::pair<int, std::string> valori[] = {{1, codice}, {3, descrizione}, {22, quantita}};
      for (const auto& [d, v] : valori) {
        const int r = f.RigaCampo(TrovaCampoDef(ArchArticoli, d));
        ASSERT_GE(r, 0);
        f.StringGridk2.Row = r;
        f.StringGridk2.Cells(2, r) = v;
      }
      f.BitBtn1.Click();
    });
    InserisciElemento(ArchArticoli, false, false, false, false);
  }
  // "a|q code description quantity" of every movement of both files of the year.
  static std::vector<std::string> Movimenti() {
    std::vector<std::string> v;
    for (bool quantita : {false, true}) {
      const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, quantita));
      for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
        RecMovMag m;
        LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
        v.push_back(std::string(quantita ? "q " : "a ") + TogliSpazi(m.CodArt) + " " + TogliSpazi(m.DescrArt) + " " +
                    FormattaNumero(14, false, m.Qta));
      }
    }
    return v;
  }
  // The codes of the lines of a stored document.
  static std::vector<std::string> CodiciRighe(TipoDocumento tipo, int32_t numero) {
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.NumDocAttivo = numero;
    AzzeraChiave();
    AzzeraTestata();
    SvuotaRighe();
    EXPECT_TRUE(LeggiDocumento());
    std::vector<std::string> v;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) v.push_back(TogliSpazi(r->Riga.Codice));
    SvuotaRighe();
    return v;
  }
  // Rossi's personal price of the item, as a new line of his would take it.
  static std::string PrezzoPersonale(const std::string& codice) {
    CaricaListinoPers(1, false);
    return LeggiPrezzoListinoPers(codice, "-");
  }
  // The sale and the order of the road, before any recoding.
  void VenditaEOrdine() {
    Digita(1, 1, {{"MON", "MONITOR 24", "1", "100"}});
    qortest::StampaFatturaMagazzino(1);
    ASSERT_EQ(Giacenza("MON"), 9);
    Digita(3, 2, {{"MON", "MONITOR 24", "2", "100"}});
    ASSERT_EQ(Impegnato("MON"), 2);
    ModalDriver::Reset();
  }
  static std::vector<std::string> Domande() { return qortest::Domande(); }
  // This station's counter sale window, fn run on it, then left.
  static void Vendita(const std::function<void(TFormVenDet&)>& fn) {
    qortest::Script<TFormVenDet>([fn](TFormVenDet& f) {
      fn(f);
      f.ModalResult = mrCancel;
    });
    ApriVenditaDettaglio(true);
  }
  // A sale of 1 MON at 100 suspended at this station.
  static void SospendiVenditaMon() {
    Vendita([](TFormVenDet& f) {
      f.JvSg.Cells(cvCodice, 1) = "MON";
      f.JvSg.Cells(cvDescrizione, 1) = "MONITOR 24";
      f.JvSg.Cells(cvQuantita, 1) = "1";
      f.JvSg.Cells(cvPrezzo, 1) = "100";
      CalcolaTotaliVendita(f);
      f.ComandoSospendi();
    });
  }
  // The item deleted in its window ("Cancella").
  static void Cancella(const std::string& codice) {
    qortest::Script<TFormInser>([](TFormInser& f) { f.BitBtn1.Click(); });
    ApriElemento(ArchArticoli, CercaArticolo(codice, 1), ModoElemCancella, false);
  }
  // A new item typed in the item window and saved; true when it was stored (a refused save leaves
  // the window open, then closed without saving).
  static bool InserisciSeAccettato(const std::string& codice, const std::string& descrizione) {
    bool salvato = false;
    qortest::Script<TFormInser>([&](TFormInser& f) {
      for (const auto& [d, v] : {std::pair<int, std::string>{1, codice}, {3, descrizione}}) {
        const int r = f.RigaCampo(TrovaCampoDef(ArchArticoli, d));
        ASSERT_GE(r, 0);
        f.StringGridk2.Row = r;
        f.StringGridk2.Cells(2, r) = v;
      }
      f.BitBtn1.Click();
      salvato = f.ModalResult == mrOk;
      if (!salvato) {
        qortest::Rispondi(false);  // "Salvare le modifiche": No
        f.BitBtn2.Click();
      }
    });
    InserisciElemento(ArchArticoli, false, false, false, false);
    return salvato;
  }

  // "Importa Articoli" of new items from a file of these lines: the code in 1-10, the
  // description in 11-30.
  RecParIda ParametriNuovi(const std::vector<std::string>& righe) {
    RecParIda p;
    InizializzaCampiIda(ArchArticoli, p, true);
    p.Chiave = 0;
    for (const auto& [d, da, lung] : {std::tuple{1, "1", "10"}, std::tuple{3, "11", "20"}}) {
      const int r = TrovaCampoDef(ArchArticoli, d);
      p.Campi[static_cast<size_t>(r)][2] = da;
      p.Campi[static_cast<size_t>(r)][3] = lung;
      p.Campi[static_cast<size_t>(r)][4] = "S";
    }
    p.NomeFileDati = dati + "nuovi.txt";
    qortest::WriteFileBytes(p.NomeFileDati, qortest::JoinLines(righe));
    return p;
  }

  int32_t numero_ = 1;
};

TEST_F(CodiceArticoloTest, ARecodedItemKeepsItsStockHistoryCommitmentAndPersonalPrice) {
  VenditaEOrdine();
  const std::vector<std::string> prima = {"a MON MONITOR 24 10", "a MON MONITOR 24 1", "q MON MONITOR 24 10",
                                          "q MON MONITOR 24 -1"};
  ASSERT_EQ(Movimenti(), prima);

  qortest::Rispondi(true);
  Ricodifica("MON", "MON24");
  ASSERT_EQ(Domande().size(), 1u);
  EXPECT_EQ(Domande()[0],
            "Il codice articolo \"MON\" è usato in:\n"
            "- Magazzino (movimenti e quantità attuale) degli anni 2025\n"
            "- Listini personalizzati di 1 clienti\n"
            "- Documenti non ancora evasi o registrati: Ordini Clienti N. 2 del 2025\n"
            "Sostituire il codice con \"MON24\" in tutti prima di salvare l'articolo?");
  ASSERT_EQ(CercaArticolo("MON", 1), nullptr);
  EXPECT_EQ(Giacenza("MON24"), 9);
  EXPECT_EQ(Impegnato("MON24"), 2);
  // The movements keep their descriptions; the posted invoice stays as issued, the open order
  // names the new code.
  EXPECT_EQ(Movimenti(), (std::vector<std::string>{"a MON24 MONITOR 24 10", "a MON24 MONITOR 24 1",
                                                   "q MON24 MONITOR 24 10", "q MON24 MONITOR 24 -1"}));
  EXPECT_EQ(CodiciRighe(1, 1), std::vector<std::string>{"MON"});
  EXPECT_EQ(CodiciRighe(3, 2), std::vector<std::string>{"MON24"});
  EXPECT_EQ(PrezzoPersonale("MON24"), "90,00");
  EXPECT_EQ(PrezzoPersonale("MON"), "-");

  Ricalcola();
  EXPECT_EQ(Giacenza("MON24"), 9);

  ModalDriver::Reset();
  Inserisci("MON", "MONITOR 27", "5");
  ASSERT_NE(CercaArticolo("MON", 1), nullptr);
  EXPECT_EQ(Giacenza("MON"), 5);

  EXPECT_TRUE(qortest::CancellaFatturaMagazzino(1));
  EXPECT_EQ(Giacenza("MON24"), 10);
  EXPECT_EQ(Giacenza("MON"), 5);

  ASSERT_TRUE(Consegna(2));
  EXPECT_EQ(Impegnato("MON24"), 0);
  EXPECT_EQ(Impegnato("MON"), 0);

  ModalDriver::Reset();
  Ricalcola();
  EXPECT_EQ(Giacenza("MON24"), 10);
  EXPECT_EQ(Giacenza("MON"), 5);
}

// "No" to the question: nothing is changed and the item keeps its old code. An item whose code
// is used nowhere is saved with no question.
TEST_F(CodiceArticoloTest, DeclinedNothingChangesAndAnUnusedCodeAsksNothing) {
  VenditaEOrdine();
  const std::string giornale = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false));
  const std::string quantita = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, true));
  qortest::Rispondi(false);
  Ricodifica("MON", "MON24");
  ASSERT_FALSE(Domande().empty());
  EXPECT_EQ(Domande()[0].rfind("Il codice articolo \"MON\" è usato in:", 0), 0u);
  EXPECT_NE(CercaArticolo("MON", 1), nullptr);
  EXPECT_EQ(CercaArticolo("MON24", 1), nullptr);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false)), giornale);
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, true)), quantita);
  EXPECT_EQ(CodiciRighe(3, 2), std::vector<std::string>{"MON"});
  EXPECT_EQ(PrezzoPersonale("MON"), "90,00");
  EXPECT_EQ(Giacenza("MON"), 9);

  ModalDriver::Reset();
  Ricodifica("VT", "VT2");
  EXPECT_TRUE(Domande().empty());
  EXPECT_EQ(CercaArticolo("VT", 1), nullptr);
  EXPECT_EQ(Giacenza("VT2"), 500);
}

// A year, or the open order, held at another station: nothing is changed, the item keeps its
// old code and the user is told what was busy.
TEST_F(CodiceArticoloTest, SomethingBusyAtAnotherStationChangesNothing) {
  VenditaEOrdine();
  const std::string giornale = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false));
  ASSERT_TRUE(qortest::ApriRete(3, 3));
  struct Caso {
    const char* nome;
    bool anno;  // else the order
    const char* occupato;
  } casi[] = {
      {"the year's journal", true, "Magazzino 2025"},
      {"the open order", false, "Ordini Clienti N. 2 del 2025"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = 3;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = kAnno;
    DocAttivo.NumDocAttivo = 2;
    std::unique_ptr<qortest::TTenuto> tenuto;
    if (c.anno)
      tenuto = std::make_unique<qortest::TSlotTenuto>(SlotPnotaMag(kAnno), 1);
    else
      tenuto = std::make_unique<qortest::TNomeTenuto>(CreaChiaveDocumento(), 1);
    ASSERT_TRUE(tenuto->Preso());
    bool fuori = true;
    qortest::RispondiOccupato(dati + "visto", false, fuori);
    Ricodifica("MON", "MON24");
    tenuto.reset();
    bool detto = false;
    for (const std::string& d : Domande())
      if (d.find("Codice articolo non modificato (resta \"MON\"): in uso su un'altra postazione") != std::string::npos &&
          d.find(c.occupato) != std::string::npos)
        detto = true;
    EXPECT_TRUE(detto);
    EXPECT_NE(CercaArticolo("MON", 1), nullptr);
    EXPECT_EQ(CercaArticolo("MON24", 1), nullptr);
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false)), giornale);
    EXPECT_EQ(CodiciRighe(3, 2), std::vector<std::string>{"MON"});
    EXPECT_EQ(PrezzoPersonale("MON"), "90,00");
  }
  qortest::ChiudiRete();
}

// Counter sales of MON suspended at two tills (each its own program folder), then MON recoded to
// MON24 and a new MON "MONITOR 27" with 5 inserted. This till's suspension is named and carried;
// the other till's keeps "MON" and finds its item by the description. Both sales posted: MON24
// 10 - 1 - 1 = 8, MON 5, every movement under the item it moved; "Ricalcola Quantità" the same.
TEST_F(CodiceArticoloTest, ASuspendedCounterSaleFollowsTheRecodedItem) {
  const std::string cassa1 = dati + "cassa1/", cassa2 = dati + "cassa2/";
  ASSERT_TRUE(ForceDirectories(cassa1) && ForceDirectories(cassa2));
  UltVenDet.VenDetContiPnotaOk = false;
  UltVenDet.VenDetNumero = 1;
  for (const std::string& cassa : {cassa1, cassa2}) {
    ImpostaCartellaProgramma(cassa);
    SospendiVenditaMon();
    ASSERT_TRUE(FileExists(cassa + "AppUscVd.tmp"));
  }
  ImpostaCartellaProgramma(cassa1);
  ModalDriver::Reset();
  qortest::Rispondi(true);
  Ricodifica("MON", "MON24");
  ASSERT_EQ(Domande().size(), 1u);
  EXPECT_EQ(Domande()[0],
            "Il codice articolo \"MON\" è usato in:\n"
            "- Magazzino (movimenti e quantità attuale) degli anni 2025\n"
            "- Listini personalizzati di 1 clienti\n"
            "- Vendite, scarichi o carichi sospesi su questa postazione: AppUscVd.tmp\n"
            "Sostituire il codice con \"MON24\" in tutti prima di salvare l'articolo?");
  ModalDriver::Reset();
  Inserisci("MON", "MONITOR 27", "5");
  ASSERT_EQ(Giacenza("MON"), 5);
  for (const std::string& cassa : {cassa1, cassa2}) {
    SCOPED_TRACE(cassa);
    ImpostaCartellaProgramma(cassa);
    ModalDriver::Reset();
    Vendita([](TFormVenDet& f) {
      ASSERT_EQ(ContaRigheVendita(f), 1);
      EXPECT_EQ(f.JvSg.Cells(cvCodice, 1), "MON24");
      f.Button_Aggiorna.Click();
    });
  }
  EXPECT_EQ(Giacenza("MON24"), 8);
  EXPECT_EQ(Giacenza("MON"), 5);
  // The load of 10 and the two sales, in both files, under MON24; MON's own 5 (its opening load)
  // under MON.
  EXPECT_EQ(Movimenti(), (std::vector<std::string>{"a MON24 MONITOR 24 10", "a MON MONITOR 27 5", "a MON24 MONITOR 24 1",
                                                   "a MON24 MONITOR 24 1", "q MON24 MONITOR 24 10",
                                                   "q MON MONITOR 27 5", "q MON24 MONITOR 24 -1",
                                                   "q MON24 MONITOR 24 -1"}));
  ModalDriver::Reset();
  Ricalcola();
  EXPECT_EQ(Giacenza("MON24"), 8);
  EXPECT_EQ(Giacenza("MON"), 5);
}

}  // namespace qoinseriCodice_test

namespace qoinseriCodice_test {

// A kit whose component was recoded, then launched from the production window: the kit's bill
// still names the component by its old code (it finds its item by the internal code), and the
// launch's movements go into both files of the year under the code the component has now, so
// "Ricalcola Quantità" gives back what the launch posted and a new item on the old code is left
// alone. Worked by hand:
//
//   KIT "KIT MONITOR" = 2 MON; MON loaded 10 on 1 March
//   MON recoded MON24 ("Si"); a new MON "MONITOR 27" inserted with 5
//   launch of 3:   KIT 0 + 3 = 3,   MON24 10 - 3 x 2 = 4,  MON 5
//   launch of -2:  KIT 0 - 2 = -2,  MON24 10 + 2 x 2 = 14, MON 5 (kits taken apart)
TEST_F(CodiceArticoloTest, AKitLaunchedAfterItsComponentWasRecodedPostsUnderTheNewCode) {
  struct Caso {
    const char* nome;
    double lancio;
    double kit, mon24, mon;
    std::vector<std::string> movimenti;  // both files: the load, the new MON's opening 5, the launch
  };
  const Caso casi[] = {
      {"launch of 3", 3, 3, 4, 5,
       {"a MON24 MONITOR 24 10", "a MON MONITOR 27 5", "a KIT KIT MONITOR 3", "a MON24 MONITOR 24 6", "q MON24 MONITOR 24 10",
        "q MON MONITOR 27 5", "q KIT KIT MONITOR 3", "q MON24 MONITOR 24 -6"}},
      {"launch of -2, kits taken apart", -2, -2, 14, 5,
       {"a MON24 MONITOR 24 10", "a MON MONITOR 27 5", "a KIT KIT MONITOR -2", "a MON24 MONITOR 24 -4", "q MON24 MONITOR 24 10",
        "q MON MONITOR 27 5", "q KIT KIT MONITOR -2", "q MON24 MONITOR 24 4"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    UltDisLav = RecUltimaDisLav{};
    Inserisci("KIT", "KIT MONITOR", "");
    LiberaDistinta();
    RecDistinta d;
    d.Codice = "MON";
    d.Quantita = 2;
    d.UnMis = "PZ";
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo("MON", 1));
    ASSERT_TRUE(SalvaDistinta(CercaArticolo("KIT", 1)->CodiceInt));
    LiberaDistinta();
    ModalDriver::Reset();
    qortest::Rispondi(true);
    Ricodifica("MON", "MON24");
    ModalDriver::Reset();
    Inserisci("MON", "MONITOR 27", "5");
    ModalDriver::Reset();
    qortest::Script<TFormDisLav>([&c](TFormDisLav& f) {
      f.StringGrid1.Cells(1, 1) = "KIT";
      f.StringGrid1.Cells(2, 1) = "KIT MONITOR";
      f.StringGrid1.Cells(3, 1) = FormattaNumero(14, false, c.lancio);
      f.AggiornaComandi();
      f.Button_lancio.Click();
      f.Button_esci.Click();
    });
    qortest::Rispondi(true, -1);
    ApriProduzione(ArchArticoli, false, false);
    EXPECT_EQ(Giacenza("KIT"), c.kit);
    EXPECT_EQ(Giacenza("MON24"), c.mon24);
    EXPECT_EQ(Giacenza("MON"), c.mon);
    EXPECT_EQ(Movimenti(), c.movimenti);
    ModalDriver::Reset();
    Ricalcola();
    EXPECT_EQ(Giacenza("KIT"), c.kit);
    EXPECT_EQ(Giacenza("MON24"), c.mon24);
    EXPECT_EQ(Giacenza("MON"), c.mon);
  }
}

// MON deleted after its sale and with its order open: the deletion says what stays under the
// code, and while it stays a new item cannot take MON (in the item window, nor by recoding VT): it
// would inherit 9 in stock, 2 committed and Rossi's 90,00. Another code goes in, and "Ricalcola
// Quantità" agrees with what the new item keeps:
//   code typed   stored   after "Ricalcola Quantità" (kept: blank)
//   MON          no       -
//   MON2         yes      0
TEST_F(CodiceArticoloTest, ADeletedItemsCodeIsNotGivenToANewItemWhileItsHistoryStays) {
  VenditaEOrdine();
  Cancella("MON");
  ASSERT_EQ(CercaArticolo("MON", 1), nullptr);
  const std::string usi =
      "\n- Magazzino (movimenti e quantità attuale) degli anni 2025\n- Listini personalizzati di 1 clienti\n"
      "- Documenti non ancora evasi o registrati: Ordini Clienti N. 2 del 2025";
  ASSERT_EQ(Domande().size(), 1u);
  EXPECT_EQ(Domande()[0], "Attenzione: Del codice articolo \"MON\" restano:" + usi +
                              "\nFinché restano, il codice non può essere dato a un nuovo articolo.");
  const std::string rifiuto = "Il codice articolo \"MON\" è ancora usato da un articolo cancellato in:" + usi +
                              "\nUn nuovo articolo con questo codice ne prenderebbe i movimenti, le quantità e i "
                              "prezzi: usare un altro codice.";
  const struct {
    const char* codice;
    bool salvato;
  } casi[] = {{"MON", false}, {"MON2", true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.codice);
    ModalDriver::Reset();
    EXPECT_EQ(InserisciSeAccettato(c.codice, "MONITOR 27"), c.salvato);
    EXPECT_EQ(CercaArticolo(c.codice, 1) != nullptr, c.salvato);
    const std::vector<std::string> attese =
        c.salvato ? std::vector<std::string>{} : std::vector<std::string>{"Errore: " + rifiuto, "Salvare le modifiche"};
    EXPECT_EQ(Domande(), attese);
  }
  // VT recoded to MON: refused the same way, VT keeps its code.
  ModalDriver::Reset();
  Ricodifica("VT", "MON");
  EXPECT_NE(CercaArticolo("VT", 1), nullptr);
  EXPECT_EQ(CercaArticolo("MON", 1), nullptr);
  ASSERT_FALSE(Domande().empty());
  EXPECT_EQ(Domande()[0], "Errore: Codice articolo non modificato (resta \"VT\"): " + rifiuto);

  EXPECT_EQ(Giacenza("MON2"), 0);
  ModalDriver::Reset();
  Ricalcola();
  EXPECT_EQ(Giacenza("MON2"), 0);
  EXPECT_EQ(Impegnato("MON2"), 0);
}

// An invoice typed with a code no item ever had (its line not an item), saved and not posted: an
// item of that code goes in through the window and through the import; a deleted item's code is
// still refused (the case above).
TEST_F(CodiceArticoloTest, ACodeThatNeverNamedAnItemIsNotRefused) {
  Digita(1, 1, {{"NUOVO1", "CAVO HDMI", "1", "10"}});
  Digita(1, 2, {{"NUOVO2", "CAVO USB", "1", "5"}});
  ASSERT_EQ(CercaArticolo("NUOVO1", 1), nullptr);
  ModalDriver::Reset();
  EXPECT_TRUE(InserisciSeAccettato("NUOVO1", "CAVO HDMI"));
  EXPECT_EQ(Domande(), std::vector<std::string>{});
  EXPECT_NE(CercaArticolo("NUOVO1", 1), nullptr);
  RecParIda p = ParametriNuovi({"NUOVO2    CAVO USB"});
  TImportaArticoli imp(ArchArticoli, p, true);
  ASSERT_TRUE(imp.Esegui());
  EXPECT_EQ(imp.Inseriti, 1);
  EXPECT_EQ(imp.CodiciOccupati, std::vector<std::string>{});
  EXPECT_NE(CercaArticolo("NUOVO2", 1), nullptr);
}

// The import of new items ("Importa Articoli") after MON was deleted: the line of MON makes no
// item and is named at the end of the run, the line of NEW1 makes its item.
TEST_F(CodiceArticoloTest, AnImportMakesNoItemUnderADeletedItemsCodeStillAtWork) {
  VenditaEOrdine();
  Cancella("MON");
  ASSERT_EQ(CercaArticolo("MON", 1), nullptr);
  RecParIda p = ParametriNuovi({"MON       MONITOR 27", "NEW1      TASTIERA"});
  TImportaArticoli imp(ArchArticoli, p, true);
  ASSERT_TRUE(imp.Esegui());
  EXPECT_EQ(imp.Inseriti, 1);
  EXPECT_EQ(CercaArticolo("MON", 1), nullptr);
  EXPECT_NE(CercaArticolo("NEW1", 1), nullptr);
  EXPECT_EQ(imp.CodiciOccupati,
            std::vector<std::string>{"Riga 1 (MON): il codice articolo \"MON\" è ancora usato da un articolo cancellato "
                                     "(movimenti di magazzino, listini personalizzati o documenti aperti): l'articolo "
                                     "non è stato creato, il nuovo ne prenderebbe la storia."});
}

// MON and VT chosen, their codes made "Progressivo" from 100 in the window, the key field's
// question answered "Si".
void ProgressivoDa100() {
  for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc) e->ValidoSel = true;
  qortest::ModificaDaFinestra(ArchArticoli, 1, MrProgressivo, [](TFormArModR& w) {
    w.CheckBox_CodInterno.Checked = false;
    w.CheckBox_CodBarre.Checked = false;
    w.Edit_NumIniziale.Text = "100";
    w.Edit_Incremento.Text = "1";
    w.Edit_LunghMin.Text = "0";
  });
}

// The figures worked by hand below after MON -> 100 and VT -> 101.
void CodiciRiportatiA100() {
  EXPECT_EQ(CercaArticolo("MON", 1), nullptr);
  EXPECT_EQ(CercaArticolo("VT", 1), nullptr);
  EXPECT_EQ(CodiceArticoloTest::Giacenza("100"), 9);
  EXPECT_EQ(CodiceArticoloTest::Impegnato("100"), 2);
  EXPECT_EQ(CodiceArticoloTest::Giacenza("101"), 500);
  EXPECT_EQ(CodiceArticoloTest::Movimenti(), (std::vector<std::string>{"a 100 MONITOR 24 10", "a 100 MONITOR 24 1",
                                                                       "q 100 MONITOR 24 10", "q 100 MONITOR 24 -1"}));
  EXPECT_EQ(CodiceArticoloTest::CodiciRighe(3, 2), std::vector<std::string>{"100"});
  EXPECT_EQ(CodiceArticoloTest::PrezzoPersonale("100"), "90,00");
  ModalDriver::Reset();
  CodiceArticoloTest::Ricalcola();
  EXPECT_EQ(CodiceArticoloTest::Giacenza("100"), 9);
}

// The bulk change ("Modifica rapida dell'anagrafica") of the items' code, by "Progressivo" from
// 100 over MON and VT, after MON's sale and with its order open: each new code is carried as the
// item window carries it, with no question per item. Worked by hand:
//
//   MON -> 100, VT -> 101 (list order)
//   journal and current quantities: MON's load 10 and sale 1 now under 100, descriptions kept
//   stock: 100 = 9 (10 - 1), 101 = 500; committed: 100 = 2; Rossi's own price of 100: 90,00
//   the posted invoice 1 keeps MON (as issued), the open order 2 names 100
//   "Ricalcola Quantità": 100 = +10 - 1 = 9
//   invoice 1 cancelled: 100 = 9 + 1 = 10; order 2 delivered: 100 committed 2 - 2 = 0
//   "Ricalcola Quantità" again: 100 = +10 = 10 (the sale's movements went with the invoice)
TEST_F(CodiceArticoloTest, TheBulkChangeOfTheCodeCarriesEachNewCodeLikeTheItemWindow) {
  VenditaEOrdine();
  ProgressivoDa100();
  // The key field's question, then the closing message: no question per item.
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Sei sicuro di voler modificare il Codice Articolo",
                                                 "Trasformazione archivio terminata"}));
  CodiciRiportatiA100();
  EXPECT_EQ(CodiciRighe(1, 1), std::vector<std::string>{"MON"});
  EXPECT_EQ(PrezzoPersonale("MON"), "-");

  EXPECT_TRUE(qortest::CancellaFatturaMagazzino(1));
  EXPECT_EQ(Giacenza("100"), 10);
  ASSERT_TRUE(Consegna(2));
  EXPECT_EQ(Impegnato("100"), 0);
  ModalDriver::Reset();
  Ricalcola();
  EXPECT_EQ(Giacenza("100"), 10);
}

// A counter sale of MON suspended at this station, then the bulk change by "Progressivo": the
// suspended sale lives in the program folder, outside what a posting may write, and takes the new
// code once the item's posting is committed (the change is made, not refused). Resumed and posted,
// it sells 100: 9 - 1 = 8.
TEST_F(CodiceArticoloTest, TheBulkChangeOfTheCodeCarriesItToThisStationsSuspendedSale) {
  VenditaEOrdine();
  UltVenDet.VenDetContiPnotaOk = false;
  UltVenDet.VenDetNumero = 1;
  SospendiVenditaMon();
  ModalDriver::Reset();
  ProgressivoDa100();
  EXPECT_EQ(Domande(), (std::vector<std::string>{"Sei sicuro di voler modificare il Codice Articolo",
                                                 "Trasformazione archivio terminata"}));
  EXPECT_EQ(Giacenza("100"), 9);
  ModalDriver::Reset();
  Vendita([](TFormVenDet& f) {
    ASSERT_EQ(ContaRigheVendita(f), 1);
    EXPECT_EQ(f.JvSg.Cells(cvCodice, 1), "100");
    f.Button_Aggiorna.Click();
  });
  EXPECT_EQ(Giacenza("100"), 8);
}

// The same bulk change killed at each of its writes in turn, then made again from the items as the
// disk holds them: whatever the kill left, the second run carries the rest, and the figures are the
// hand-worked ones above (100: stock 9, committed 2, 90,00; "Ricalcola Quantità" 9).
TEST_F(CodiceArticoloTest, TheBulkChangeOfTheCodeKilledAtAnyWriteIsFinishedByTheSameChangeMadeAgain) {
  namespace fs = std::filesystem;
  VenditaEOrdine();
  const std::string copia = dati.substr(0, dati.size() - 1) + "_prima/";
  fs::remove_all(copia);
  fs::copy(dati, copia, fs::copy_options::recursive);
  const auto corrispondenze = ArchArticoli->DAT.CorrCampiDef;
  int uccisi = 0;
  for (int n = 1; n <= 400; ++n) {
    SCOPED_TRACE(n);
    fs::remove_all(dati);
    fs::copy(copia, dati, fs::copy_options::recursive);
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
    ArchArticoli->DAT.CorrCampiDef = corrispondenze;
    ModalDriver::Reset();
    const bool ucciso = qortest::UccidiAllaChiamata(
        [] {
          ProgressivoDa100();
          return 0;
        },
        n);
    // The next start: a posting cut short undone, the items as the disk holds them, and the same
    // change made again.
    RecuperaRegistrazioniInterrotte();
    ASSERT_TRUE(CaricaArchivio(ArchArticoli, "ARTICOLI", false, true));
    ArchArticoli->DAT.CorrCampiDef = corrispondenze;
    LiberaListinoPers();
    ModalDriver::Reset();
    ProgressivoDa100();
    ASSERT_FALSE(Domande().empty());
    EXPECT_EQ(Domande().back(), "Trasformazione archivio terminata");
    CodiciRiportatiA100();
    if (!ucciso) break;
    ++uccisi;
  }
  EXPECT_GE(uccisi, 4) << "the change was killed at its writes";
  fs::remove_all(copia);
}

// A new code that cannot be carried leaves its item whole, on its old code, and the closing
// message names it with the reason; the other items are changed. Each case starts from MON's sale
// and open order:
//   constant "VT" over MON and VT: MON refused (VT is another item's), VT unchanged (same code)
//   constant "OLD" over MON, after an item OLD made with a stock of 3 was deleted: refused (OLD's
//   change of quantity would become MON's)
TEST_F(CodiceArticoloTest, TheBulkChangeOfTheCodeRefusesACodeTakenOrStillAtWork) {
  const std::string giaAltro = "il codice \"VT\" è già di un altro articolo";
  const std::string cancellato =
      "Il codice articolo \"OLD\" è ancora usato da un articolo cancellato in:\n"
      "- Magazzino (movimenti e quantità attuale) degli anni 2025\n"
      "Un nuovo articolo con questo codice ne prenderebbe i movimenti, le quantità e i prezzi: usare un altro codice.";
  const struct Caso {
    const char* nome;
    const char* costante;
    bool vecchioCancellato;  // an item OLD made with a stock, then deleted, first
    bool ancheVT;            // VT chosen too
    std::string messaggio;
  } casi[] = {
      {"another item's code", "VT", false, true,
       "Trasformazione archivio terminata\n1 articoli lasciati con il codice di prima:\n\"MON\" -> \"VT\": " + giaAltro},
      {"a deleted item's code still at work", "OLD", true, false,
       "Trasformazione archivio terminata\n1 articoli lasciati con il codice di prima:\n\"MON\" -> \"OLD\": " +
           cancellato},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    VenditaEOrdine();
    if (c.vecchioCancellato) {
      Inserisci("OLD", "VECCHIO", "3");
      ModalDriver::Reset();
      qortest::Rispondi(true, -1);
      Cancella("OLD");
      ASSERT_EQ(CercaArticolo("OLD", 1), nullptr);
    }
    const std::string giornale = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false));
    const std::string quantita = qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, true));
    for (ELEM* e = ArchArticoli->PE; e; e = e->Psucc)
      e->ValidoSel = e == CercaArticolo("MON", 1) || (c.ancheVT && e == CercaArticolo("VT", 1));
    ModalDriver::Reset();
    const std::string costante = c.costante;
    qortest::ModificaDaFinestra(ArchArticoli, 1, MrCostante, [&](TFormArModR& w) { w.Edit_Costante.Text = costante; });
    ASSERT_FALSE(Domande().empty());
    EXPECT_EQ(Domande().back(), c.messaggio);
    EXPECT_NE(CercaArticolo("MON", 1), nullptr);
    EXPECT_NE(CercaArticolo("VT", 1), nullptr);
    EXPECT_EQ(Giacenza("MON"), 9);
    EXPECT_EQ(Impegnato("MON"), 2);
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, false)), giornale);
    EXPECT_EQ(qortest::ReadFileBytes(PercorsoPnotaMag(kAnno, true)), quantita);
    EXPECT_EQ(CodiciRighe(3, 2), std::vector<std::string>{"MON"});
    EXPECT_EQ(PrezzoPersonale("MON"), "90,00");
  }
}

// "Importa Dati" updating the items found by their description, the file giving a new code: the
// code is carried as the item window carries it, or the line is left out and named. Each case
// starts from MON's sale and open order (stock 9, committed 2, Rossi's 90,00):
//   line "MONITOR 24;MON24": MON -> MON24, its movements, order and personal price follow; after
//     "Ricalcola Quantità" MON24 = +10 - 1 = 9
//   line "MONITOR 24;VT": refused (VT is another item's), MON stays whole
TEST_F(CodiceArticoloTest, AnImportsUpdateGivingANewCodeCarriesItOrLeavesTheLineOut) {
  const struct Caso {
    const char* riga;
    const char* codice;  // MON's code after the run
    std::vector<std::string> nonRiportati;
  } casi[] = {
      {"MONITOR 24;MON24", "MON24", {}},
      {"MONITOR 24;VT", "MON", {"Riga 1: \"MON\" -> \"VT\": il codice \"VT\" è già di un altro articolo"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riga);
    TearDown();
    SetUp();
    VenditaEOrdine();
    RecParImp p;
    InizializzaCampiImp(ArchArticoli, p, false);
    for (size_t r = 1; r < p.Campi.size(); ++r) p.Campi[r][5] = "N";
    p.Delimitatore = 3;
    p.Chiave = 1;  // "Descrizione"
    for (const auto& [d, pos] : {std::pair{3, "1"}, std::pair{1, "2"}}) {
      const int n = TrovaCampoDef(ArchArticoli, d);
      p.Campi[static_cast<size_t>(n)][3] = pos;
      p.Campi[static_cast<size_t>(n)][4] = "99";
      p.Campi[static_cast<size_t>(n)][5] = "S";
    }
    p.NomeFileDati = dati + "aggiorna.txt";
    qortest::WriteFileBytes(p.NomeFileDati, qortest::JoinLines({c.riga}));
    ImpostaValidoSel(ArchArticoli->PE, true);
    ModalDriver::Reset();
    TImportazione imp(ArchArticoli, p, false, 1);
    imp.ImportaAggiorna();
    EXPECT_EQ(imp.CodiciNonRiportati, c.nonRiportati);
    ASSERT_NE(CercaArticolo(c.codice, 1), nullptr);
    EXPECT_NE(CercaArticolo("VT", 1), nullptr);
    EXPECT_EQ(Giacenza(c.codice), 9);
    EXPECT_EQ(Impegnato(c.codice), 2);
    EXPECT_EQ(CodiciRighe(3, 2), std::vector<std::string>{c.codice});
    EXPECT_EQ(PrezzoPersonale(c.codice), "90,00");
    ModalDriver::Reset();
    Ricalcola();
    EXPECT_EQ(Giacenza(c.codice), 9);
  }
}

}  // namespace qoinseriCodice_test
