// A purchase invoice posted from the detail window, then corrected or deleted the way the program
// offers ("Cancella solo gli aggiornamenti" and posted again, or the cancellation with its boxes):
// the cash-journal rows, the items' costs and the warehouse journal come back as if it had been
// typed right. Every expected figure is worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoMessagg.h"
#include "common/qolibNumLeggi.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoContAcq.h"
#include "documents/qoDdtCan.h"
#include "documents/qoFattm1.h"
#include "documents/qoFtCanc.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/ui/Forms.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "documents/DettaglioAcquistoProva.h"
#include "support/TestEnv.h"
#include "warehouse/qoCanPnM.h"

using qortest::Rispondi;

namespace {

// The item's fields by predefined number (stock, last costs and dates, loads, averages).
const int kCampiArticolo[] = {22, 28, 29, 30, 24, 25, 26, 31, 32, 33, 52, 60};

class AcqCorrezioneTest : public qortest::ArchiviTest {
 protected:
  std::map<int, RigaFramePnco> righe;

  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota =
        Cartelle.CartellaPnotaMag = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    DocAttivo.TipoDocAttivo = 5;
    ImpostaBollettario(0);
    std::vector<qortest::CampoProva> campi = {{"Codice", 15, 1}, {"Descrizione", 20, 3}};
    for (int d : kCampiArticolo) {
      const bool data = d >= 24 && d <= 26;
      campi.push_back({"F" + std::to_string(d), data ? 10 : 12, d, !data});
    }
    qortest::ArchivioProva articoli("ARTICOLI", AArticoli78, campi);
    // 10 in stock at 5.00, loads 10 / 50.00, last cost 5.00 of 01/02/2024, before it 4.00.
    articoli.CodiceRecordMinimo().ElementoCampi(
        {"A1", "Viti", "10", "5", "4", "", "01/02/2024", "01/01/2024", "", "5", "10", "50", "5", "5"});
    ArchArticoli = articoli.InMemoria();
    qortest::ArchivioProva fornitori("FORNITOR", AFornitori7, {{"C1", 20, 1}, {"C2", 20, 22}, {"C3", 20, 0}});
    fornitori.CodiceRecord(5).NumeroArchivio(2).ElementoCampi({"Verdi"}).ElementoCampi({"Bianchi"});
    ArchFornitori = fornitori.InMemoria();
    // A stand-in posting frame on the page: the rows come from the fixture.
    qortest::PreparaDettaglioAcquisto(righe);
    hook_ = CancellaMovimentiDocMag;
    CancellaMovimentiDocMag = CancellaMovimentiDocumentoMag;
  }
  void TearDown() override {
    CancellaMovimentiDocMag = hook_;
    LiberaFinestraDettaglio();
    ArchiviTest::TearDown();
    LiberaFinestraAttesa();
  }
  TFormMfat3& D() { return *FinestraDettaglio(); }

  // Purchase invoice n of supplier (1 Verdi, 2 Bianchi), "FV/77" of 10/03/2024: one line of
  // quantity x price at 22 %, typed in the detail window and saved.
  void Fattura(int32_t n, int sottoTipo, double quantita, double prezzo, int fornitore = 1, int tipo = 5) {
    Fattura(n, sottoTipo, {{quantita, prezzo}}, fornitore, tipo);
  }
  void Fattura(int32_t n, int sottoTipo, const std::vector<std::pair<double, double>>& linee, int fornitore = 1,
               int tipo = 5) {
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NomeDestinatario = fornitore == 1 ? "Verdi" : "Bianchi";
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = fornitore;
    TestataDoc.NomeDocumento = "Fattura";
    TestataDoc.NumeroDoc = n;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
    TestataDoc.SottoTipo = static_cast<uint8_t>(sottoTipo);
    TestataDoc.NumeroDocTesto = "FV/77";
    StatoTestata.StatoAggiornamentiDoc = 0;
    ImpostaDettaglioDocumento();
    Righe(linee);
    righe[0] = {true, "3", "UPF01"};
    righe[1] = {true, "3", "UPF02"};
    righe[2] = {true, "3", "UPF03"};
    righe[3] = {};
    ContabAcq.Contabilizzato = false;
    CaricaDateDettaglio();
    CopiaGrigliaInRighe(false);
    CalcolaTotaliDocumento();
    ASSERT_TRUE(SalvaDocumento(true));
  }
  void Righe(double quantita, double prezzo) { Righe({{quantita, prezzo}}); }
  // Lines of A1, each quantity x price at 22 %.
  void Righe(const std::vector<std::pair<double, double>>& righe) {
    double somma = 0;
    int r = 1;
    for (auto [quantita, prezzo] : righe) {
      D().JvSg.Cells(colCodice, r) = "A1";
      D().JvSg.Cells(colDescrizione, r) = "Viti";
      D().JvSg.Cells(colQuantita, r) = FormattaNumero(14, false, quantita);
      D().JvSg.Cells(colPrezzo, r) = FormattaNumero(14, false, prezzo);
      D().JvSg.Cells(colIva, r) = "22";
      somma += quantita * prezzo;
      ++r;
    }
    const double imponibile = ArrotondaNumero(ParametriSys.FormatoImporti, somma * FattoreScontoDocumento());
    const double iva = ArrotondaNumero(ParametriSys.FormatoImporti, imponibile * 0.22);
    D().EditImponibile.Text = FormattaNumero(ParametriSys.FormatoImporti, false, imponibile);
    D().EditIva.Text = FormattaNumero(ParametriSys.FormatoImporti, false, iva);
    D().EditTotale.Text = FormattaNumero(ParametriSys.FormatoImporti, false, imponibile + iva);
  }
  // "Contabilizza" with the warehouse and cash-journal boxes; the posting bits kept in the header.
  void Contabilizza(bool magazzino, bool primaNota) {
    D().CheckBox_Mag.Checked = magazzino;
    D().CheckBox_ec.Checked = false;
    D().CheckBox_Pn.Checked = primaNota;
    D().CheckBox_Sc.Checked = false;
    D().CheckBox_conf.Checked = false;
    AbilitaContabilizzazione();
    if (magazzino && TestataDoc.SottoTipo == 2) Rispondi(true);  // the deferred invoice's warning
    ContabilizzaDocAcquisto(false);
    TestataDoc.Aggiornamenti = StatoTestata.StatoAggiornamentiDoc;
    ASSERT_TRUE(SalvaTestataDocumento());
  }
  // The cancellation of invoice n with its boxes (only the postings, or the invoice too).
  bool Cancella(int32_t n, bool magazzino, bool primaNota, bool soloAggiornamenti) {
    SceltaCancellaFt s;
    s.Magazzino = magazzino;
    s.PrimaNota = primaNota;
    s.Registrazioni = LeggiDefinizioneRegistrazioni("S|03|UPF01|S|03|UPF02|S|03|UPF03", false);
    DocAttivo.TipoDocAttivo = 5;
    DocAttivo.NumDocAttivo = n;
    return EseguiCancellaFattura(s, soloAggiornamenti);
  }
  // Reads invoice n back into the window, as opening it again does.
  void Riapri(int32_t n) {
    DocAttivo.TipoDocAttivo = 5;
    DocAttivo.NumDocAttivo = n;
    AzzeraChiave();
    AzzeraTestata();
    ASSERT_TRUE(LeggiDocumento());
    StatoTestata.StatoAggiornamentiDoc = TestataDoc.Aggiornamenti;
    ImpostaDettaglioDocumento();
  }
  // "annotation amount" of each row of the March card of account 03.
  std::vector<std::string> Giornale() {
    UltPnot.PnotNumeroConto = "03";
    std::vector<std::string> v;
    if (CaricaScheda(PercorsoScheda(3, 2024), true) > 0)
      for (auto& m : PrimaNota.ListaMovPnota)
        v.push_back(TogliSpazi(m.Annotazione) + " " + FormattaNumero(ParametriSys.FormatoImporti, false, m.Importo));
    LiberaScheda();
    return v;
  }
  // The rows a posting of an earlier version left: the document's date in the reference.
  void RigheData(double imponibile) {
    int n = 0;
    for (auto [nota, importo] : {std::pair{"(Imp)", imponibile}, {"***IVA***", imponibile * 0.22},
                                 {"(Tot)", imponibile * 1.22}}) {
      std::string suffisso;
      RegistraPrimaNota(10, 3, 2024, 3, n == 0 ? "UPF01" : n == 1 ? "UPF02" : "UPF03",
                        std::string("F.FV/77 di 10/03/2024 ") + nota, "03", importo, false, false, false, false,
                        suffisso);
      ++n;
    }
  }
  static double Campo(int d) {
    std::string s;
    LeggiCampoDefElemento(ArchArticoli, ArchArticoli->PE, d, s);
    double v = 0;
    ConvertiTestoNumero(TogliSpazi(s), v, 14);
    return v;
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> v;
    for (auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
  static bool Contiene(const std::string& s) {
    for (const auto& t : Messaggi())
      if (t.find(s) != std::string::npos) return true;
    return false;
  }
  TCancellaMovimentiDocMag hook_;
};

// Posted with all rows, corrected through "Cancella solo gli aggiornamenti" and posted again at
// the right price: the cash journal holds only the right rows, under numeric and alphanumeric
// numbering; then deleted with its postings: the journal is empty and the invoice gone.
TEST_F(AcqCorrezioneTest, CashJournalRowsOfAPostingAreUndoneAndWrittenAgain) {
  struct Caso {
    bool alfanumerico;
    const char* riferimento;  // by hand: first letter of the name, number, supplier
  } casi[] = {{false, "F.01 di Verdi "}, {true, "F.FV/77 di Verdi "}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.riferimento);
    ParametriDocumento.NumeroAlfanumerico = c.alfanumerico;
    UltPnot.PnotNumeroConto = "03";
    std::filesystem::remove(PercorsoScheda(3, 2024));
    Fattura(1, 3, 10, 10);
    Contabilizza(false, true);
    const std::string r = c.riferimento;
    EXPECT_EQ(Giornale(), (std::vector<std::string>{r + "(Imp) 100,00", r + "***IVA*** 22,00", r + "(Tot) 122,00"}));
    ModalDriver::Reset();
    EXPECT_TRUE(Cancella(1, false, true, true));
    EXPECT_FALSE(Contiene("non trovata")) << ::testing::PrintToString(Messaggi());
    EXPECT_TRUE(Giornale().empty());
    // The price corrected to 8.00 and posted again: its rows are written.
    Riapri(1);
    EXPECT_EQ(TestataDoc.Aggiornamenti, 0);
    Righe(10, 8);
    ModalDriver::Reset();
    Contabilizza(false, true);
    EXPECT_TRUE(Contiene("Contabilizzazione effettuata"));
    EXPECT_EQ(Giornale(), (std::vector<std::string>{r + "(Imp) 80,00", r + "***IVA*** 17,60", r + "(Tot) 97,60"}));
    // Deleted with its postings.
    EXPECT_TRUE(Cancella(1, false, true, false));
    EXPECT_TRUE(Giornale().empty());
    EXPECT_FALSE(Contiene("non trovata"));
  }
  ParametriDocumento.NumeroAlfanumerico = false;
}

// A posting whose cash-journal rows are already there (the bit set) writes none and says so.
TEST_F(AcqCorrezioneTest, APostingThatSkipsTheCashJournalSaysSo) {
  Fattura(1, 3, 10, 10);
  Contabilizza(false, true);
  ASSERT_EQ(Giornale().size(), 3u);
  ModalDriver::Reset();
  ContabAcq.Contabilizzato = false;
  Righe(10, 8);
  Contabilizza(false, true);
  EXPECT_EQ(Giornale().size(), 3u);
  EXPECT_TRUE(Contiene("Prima nota contabile gi\u00e0 registrata")) << ::testing::PrintToString(Messaggi());
}

// Rows written by an earlier version name the invoice by its date, not its supplier: two
// suppliers' invoices of the same number and date are told apart by their amounts, and where
// the amounts agree too none is removed and the user is told.
TEST_F(AcqCorrezioneTest, RowsOfTheDateFormAreFoundByTheirAmount) {
  struct Caso {
    const char* nome;
    double altro;  // the taxable amount of Bianchi's invoice of the same number and date
    bool tolte;
    std::vector<std::string> restano;
  } casi[] = {
      {"different amounts", 200, true,
       {"F.FV/77 di 10/03/2024 (Imp) 200,00", "F.FV/77 di 10/03/2024 ***IVA*** 44,00",
        "F.FV/77 di 10/03/2024 (Tot) 244,00"}},
      {"the same amounts", 100, false,
       {"F.FV/77 di 10/03/2024 (Imp) 100,00", "F.FV/77 di 10/03/2024 ***IVA*** 22,00",
        "F.FV/77 di 10/03/2024 (Tot) 122,00", "F.FV/77 di 10/03/2024 (Imp) 100,00",
        "F.FV/77 di 10/03/2024 ***IVA*** 22,00", "F.FV/77 di 10/03/2024 (Tot) 122,00"}},
  };
  int32_t n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    UltPnot.PnotNumeroConto = "03";
    std::filesystem::remove(PercorsoScheda(3, 2024));
    const int32_t verdi = ++n;
    Fattura(verdi, 3, 10, 10, 1);
    TestataDoc.Aggiornamenti = 1 << 2;  // the cash-journal bit, as the earlier posting left it
    ASSERT_TRUE(SalvaTestataDocumento());
    RigheData(100);
    Fattura(++n, 3, 10, c.altro / 10, 2);
    RigheData(c.altro);
    ModalDriver::Reset();
    EXPECT_EQ(Cancella(verdi, false, true, true), c.tolte);
    EXPECT_EQ(Giornale(), c.restano);
    EXPECT_EQ(Contiene("nessuna cancellata"), !c.tolte) << ::testing::PrintToString(Messaggi());
  }
}

// The item's costs through a mistyped invoice deleted with its postings and typed again, and
// through a correction by "Cancella solo gli aggiornamenti"; by hand from 10 at 5.00:
// 68.40: (50 + 684) / 20 = 36.70; undone: 5.00; 6.84: (50 + 68.40) / 20 = 5.92.
TEST_F(AcqCorrezioneTest, ACorrectedInvoiceLeavesTheCostsOfARightTyping) {
  struct Atteso {
    double giacenza, medio, storico, caricoQ, caricoV, ultimo, penultimo;
  };
  auto controlla = [](const Atteso& a) {
    EXPECT_NEAR(Campo(22), a.giacenza, 1e-9);
    EXPECT_NEAR(Campo(52), a.medio, 0.0005);
    EXPECT_NEAR(Campo(31), a.storico, 0.0005);
    EXPECT_NEAR(Campo(32), a.caricoQ, 1e-9);
    EXPECT_NEAR(Campo(33), a.caricoV, 0.0005);
    EXPECT_NEAR(Campo(28), a.ultimo, 0.0005);
    EXPECT_NEAR(Campo(29), a.penultimo, 0.0005);
  };
  for (bool soloAggiornamenti : {false, true}) {
    SCOPED_TRACE(soloAggiornamenti ? "corrected" : "deleted");
    SetUp();
    Fattura(1, 3, 10, 68.40);
    Contabilizza(true, false);
    controlla({20, 36.70, 36.70, 20, 734, 68.40, 5});
    EXPECT_TRUE(Cancella(1, true, false, soloAggiornamenti));
    controlla({10, 5, 5, 10, 50, 5, 4});
    if (soloAggiornamenti) {
      Riapri(1);
      Righe(10, 6.84);
      ContabAcq.Contabilizzato = false;
    } else {
      Fattura(1, 3, 10, 6.84);
    }
    Contabilizza(true, false);
    controlla({20, 5.92, 5.92, 20, 118.40, 6.84, 5});
    TearDown();
  }
  SetUp();
}

// The undo of an invoice takes back what each line added, last line first: the load value of a
// three-decimal quantity to its last decimal (1,235 x 2,50 = 3,0875, added as 3,088: 50 + 3,088 =
// 53,088, undone 50), and two lines of A1 at new costs (10 at 6,00 then 5 at 7,00: the last cost
// 5,00 steps to 6,00, then to 7,00) step back to 5,00. From 10 at 5,00, loads 10 / 50,00.
TEST_F(AcqCorrezioneTest, AnUndoTakesBackEachLineExactly) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<double, double>> righe;
    double caricoQ, caricoV, ultimo;  // once posted
  };
  const Caso casi[] = {
      {"three decimals", {{1.235, 2.5}}, 11.235, 53.088, 2.5},
      {"two lines of the item", {{10, 6}, {5, 7}}, 25, 145, 7},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    Fattura(1, 3, c.righe);
    Contabilizza(true, false);
    EXPECT_NEAR(Campo(32), c.caricoQ, 1e-9);
    EXPECT_NEAR(Campo(33), c.caricoV, 1e-9);
    EXPECT_NEAR(Campo(28), c.ultimo, 1e-9);
    EXPECT_TRUE(Cancella(1, true, false, true));
    EXPECT_NEAR(Campo(22), 10, 1e-9);
    EXPECT_NEAR(Campo(32), 10, 1e-9);
    EXPECT_NEAR(Campo(33), 50, 1e-9);
    EXPECT_NEAR(Campo(28), 5, 1e-9);
    TearDown();
  }
  SetUp();
}

// A header discount of 10 % (the totals take it): the item's last cost and load are what was
// paid, 6.84 x 0.9 = 6.156 and 61.56; "Costo senza Sconto" stays 6.84; average (50 + 61.56) / 20.
TEST_F(AcqCorrezioneTest, AHeaderDiscountIsInTheCosts) {
  ParametriSys.SommaScontiTestataOk = true;
  DocAttivo.TipoDocAttivo = 5;
  AzzeraTestata();
  TestataDoc.Sconto1 = 10;
  Fattura(1, 3, 10, 6.84);
  TestataDoc.Sconto1 = 10;
  Righe(10, 6.84);
  EXPECT_EQ(D().EditImponibile.Text, "61,56");
  Contabilizza(true, false);
  EXPECT_NEAR(Campo(28), 6.156, 0.0005);
  EXPECT_NEAR(Campo(60), 6.84, 0.0005);
  EXPECT_NEAR(Campo(33), 50 + 61.56, 0.0005);
  EXPECT_NEAR(Campo(52), 5.578, 0.0005);
  ParametriSys.SommaScontiTestataOk = false;
}

// The goods come with a delivery note, then the deferred invoice (sub-types 2 and 10): the
// average is the immediate invoice's, (10 x 5 + 10 x 6.84) / 20 = 5.92, never the last cost.
TEST_F(AcqCorrezioneTest, ADeferredInvoiceAveragesLikeTheImmediateOne) {
  for (int sottoTipo : {2, 10}) {
    SCOPED_TRACE(sottoTipo);
    SetUp();
    Fattura(1, 1, 10, 6.84, 1, 6);  // the delivery note: stock only
    Contabilizza(true, false);
    EXPECT_NEAR(Campo(22), 20, 1e-9);
    EXPECT_NEAR(Campo(52), 5, 0.0005);
    Fattura(2, sottoTipo, 10, 6.84);
    Contabilizza(true, false);
    EXPECT_NEAR(Campo(22), 20, 1e-9);
    EXPECT_NEAR(Campo(52), 5.92, 0.0005);
    EXPECT_NEAR(Campo(28), 6.84, 0.0005);
    TearDown();
  }
  SetUp();
}

// A delivery note writes no warehouse-journal records: its cancellation reports none missing.
// An invoice's records that are missing are still reported.
TEST_F(AcqCorrezioneTest, OnlyAnInvoiceMissesItsWarehouseJournal) {
  Fattura(1, 1, 10, 6.84, 1, 6);
  Contabilizza(true, false);
  ASSERT_NEAR(Campo(22), 20, 1e-9);
  EXPECT_EQ(ContaMovimentiMag(2024, false), 0);
  ModalDriver::Reset();
  DocAttivo.TipoDocAttivo = 6;
  DocAttivo.NumDocAttivo = 1;
  EXPECT_TRUE(EseguiCancellaDdt(true));
  EXPECT_NEAR(Campo(22), 10, 1e-9);
  EXPECT_FALSE(Contiene("Errore")) << ::testing::PrintToString(Messaggi());
  EXPECT_TRUE(Contiene("Cancellazione degli aggiornamenti terminata"));

  // An invoice's undo writes its reversal beside the records it removes, so a miss shows only
  // where the records are gone: asked as the invoice's undo asks, it is reported; as a delivery
  // note's, not.
  Fattura(2, 3, 10, 6.84);
  Contabilizza(true, false);
  ASSERT_EQ(ContaMovimentiMag(2024, false), 1);
  std::filesystem::remove(PercorsoPnotaMag(2024, false));
  const std::string numero = FormattaNumeroCompleto().substr(0, 10);
  for (bool fattura : {false, true}) {
    ModalDriver::Reset();
    EXPECT_FALSE(CancellaMovimentiDocMag(2024, MovCaricoImmediato, numero, "Verdi", true, fattura, ChiaveMagazzinoDoc()));
    EXPECT_EQ(Contiene("Registrazioni di prima nota magazzino non trovate"), fattura)
        << ::testing::PrintToString(Messaggi());
  }
}

// A deferred purchase invoice (sub-types 2 and 10) found its goods loaded by the delivery note: its
// deletion looks for no current-quantity movements and reports none missing.
TEST_F(AcqCorrezioneTest, ADeferredInvoicesDeletionLooksForNoStockMovements) {
  for (int sottoTipo : {2, 10}) {
    SCOPED_TRACE(sottoTipo);
    SetUp();
    Fattura(1, 1, 10, 6.84, 1, 6);  // the delivery note: 10 + 10 = 20 in stock
    Contabilizza(true, false);
    Fattura(2, sottoTipo, 10, 6.84);
    Contabilizza(true, false);
    ModalDriver::Reset();
    EXPECT_TRUE(Cancella(2, true, false, false));
    EXPECT_FALSE(Contiene("Movimenti non trovati")) << ::testing::PrintToString(Messaggi());
    EXPECT_FALSE(Contiene("Errore")) << ::testing::PrintToString(Messaggi());
    EXPECT_NEAR(Campo(22), 20, 1e-9);
    TearDown();
  }
  // The immediate invoice still finds and removes its current-quantity movements.
  SetUp();
  Fattura(3, 3, 10, 6.84);
  Contabilizza(true, false);
  ASSERT_NEAR(Campo(22), 20, 1e-9);
  ASSERT_EQ(ContaMovimentiMag(2024, true), 1);
  ModalDriver::Reset();
  EXPECT_TRUE(Cancella(3, true, false, false));
  EXPECT_FALSE(Contiene("Errore")) << ::testing::PrintToString(Messaggi());
  EXPECT_EQ(ContaMovimentiMag(2024, true), 0);
  EXPECT_NEAR(Campo(22), 10, 1e-9);
}

// An undo leaves the item's costs as they would be had the undone invoice never been posted,
// whatever was posted since. From A1: 10 at "Costo Medio Attuale" 5,000, last cost 5,00 of
// 01/02/2024, before it 4,00 of 01/01/2024, no third; every invoice of 10/03/2024. By hand:
//   two invoices of 10 at 6,00: last 6,00 (10/03/2024), before it 5,00 (01/02/2024), third 4,00;
//     average (50 + 60 + 60) / 30 = 5,667. Either undone: the costs as after one invoice, average
//     (50 + 60) / 20 = 5,500 (never 5,501), stock 20.
//   10 at 6,00 then 10 at 7,00, the older undone: last 7,00, before it 5,00, third 4,00; average
//     (50 + 70) / 20 = 6,000.
//   a credit note of 2 at 6,00 after an invoice of 10 at 6,00, undone: the cost history stays
//     6,00 / 5,00 / 4,00 (a credit note writes none); average (20 x 5,5 - 12) / 18 = 5,444, back
//     to 5,500.
//   one invoice of 10 at 6,84 undone: everything as before, average 5,000 exactly; with 7,50
//     typed as last cost between the posting and the undo, the 7,50 stays.
TEST_F(AcqCorrezioneTest, AnUndoLeavesTheCostsAsIfTheInvoiceHadNeverBeenPosted) {
  struct Passo {
    char cosa;  // 'F' post invoice n, 'N' post credit note n, 'A' undo n, 'T' type the last cost
    int32_t n;
    double quantita, prezzo;
  };
  struct Atteso {
    double giacenza, medio, ultimo, penultimo, terzo;
    const char* data;
    const char* dataPenultimo;
  };
  struct Caso {
    const char* nome;
    std::vector<Passo> passi;
    Atteso atteso;
  };
  const Caso casi[] = {
      {"two at 6,00, the first undone",
       {{'F', 1, 10, 6}, {'F', 2, 10, 6}, {'A', 1, 0, 0}},
       {20, 5.5, 6, 5, 4, "10/03/2024", "01/02/2024"}},
      {"two at 6,00, the second undone",
       {{'F', 1, 10, 6}, {'F', 2, 10, 6}, {'A', 2, 0, 0}},
       {20, 5.5, 6, 5, 4, "10/03/2024", "01/02/2024"}},
      {"6,00 then 7,00, the older undone",
       {{'F', 1, 10, 6}, {'F', 2, 10, 7}, {'A', 1, 0, 0}},
       {20, 6, 7, 5, 4, "10/03/2024", "01/02/2024"}},
      {"a credit note undone",
       {{'F', 1, 10, 6}, {'N', 2, 2, 6}, {'A', 2, 0, 0}},
       {20, 5.5, 6, 5, 4, "10/03/2024", "01/02/2024"}},
      {"posted and undone", {{'F', 1, 10, 6.84}, {'A', 1, 0, 0}}, {10, 5, 5, 4, 0, "01/02/2024", "01/01/2024"}},
      {"a last cost typed since",
       {{'F', 1, 10, 6.84}, {'T', 0, 0, 7.5}, {'A', 1, 0, 0}},
       {10, 5, 7.5, 5, 4, "10/03/2024", "01/02/2024"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    SetUp();
    for (const Passo& p : c.passi) {
      if (p.cosa == 'F' || p.cosa == 'N') {
        Fattura(p.n, 3, p.quantita, p.prezzo);
        TestataDoc.NotaCredito = p.cosa == 'N' ? 1 : 0;
        Contabilizza(true, false);
      } else if (p.cosa == 'A') {
        EXPECT_TRUE(Cancella(p.n, true, false, true));
      } else {
        std::string t = ArchArticoli->PE->STR_ELEM.s;
        ScriviCampo(ArchArticoli, t, FormattaNumero(14, false, p.prezzo), TrovaCampoDef(ArchArticoli, 28));
        ASSERT_TRUE(ApriArchivio(ArchArticoli, true, false));
        AggiornaElemento(ArchArticoli, ArchArticoli->PE, t);
        CHIUDI_ARC_REC(ArchArticoli);
      }
    }
    const Atteso& a = c.atteso;
    EXPECT_NEAR(Campo(22), a.giacenza, 1e-9);
    EXPECT_NEAR(Campo(52), a.medio, 1e-9) << "the stored text, to its last decimal";
    EXPECT_NEAR(Campo(28), a.ultimo, 1e-9);
    EXPECT_NEAR(Campo(29), a.penultimo, 1e-9);
    EXPECT_NEAR(Campo(30), a.terzo, 1e-9);
    std::string data, dataPenultimo;
    LeggiCampoDefElemento(ArchArticoli, ArchArticoli->PE, 24, data);
    LeggiCampoDefElemento(ArchArticoli, ArchArticoli->PE, 25, dataPenultimo);
    EXPECT_EQ(TogliSpazi(data), a.data);
    EXPECT_EQ(TogliSpazi(dataPenultimo), a.dataPenultimo);
    TearDown();
  }
  SetUp();
}

// A deferred invoice undone after its delivery note's posting was cancelled: the average it
// found, 5,000 (never (10 x 5,92 - 68,40) / 0 nor 5,92).
TEST_F(AcqCorrezioneTest, ADeferredInvoiceUndoneAfterItsNoteGivesBackTheAverageItFound) {
  Fattura(1, 1, 10, 6.84, 1, 6);
  Contabilizza(true, false);
  Fattura(2, 10, 10, 6.84);
  Contabilizza(true, false);
  ASSERT_NEAR(Campo(52), 5.92, 1e-9);
  DocAttivo.TipoDocAttivo = 6;
  DocAttivo.NumDocAttivo = 1;
  ASSERT_TRUE(EseguiCancellaDdt(true));
  EXPECT_NEAR(Campo(22), 10, 1e-9);
  EXPECT_TRUE(Cancella(2, true, false, true));
  EXPECT_NEAR(Campo(52), 5, 1e-9);
  EXPECT_NEAR(Campo(28), 5, 1e-9);
  EXPECT_NEAR(Campo(29), 4, 1e-9);
}

}  // namespace
