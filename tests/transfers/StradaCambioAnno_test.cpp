// A shop's road over the year's turn, one step after the other on the same data: in December a
// customer order, a delivery note posted to stock and an invoice posted to stock and to the client's
// statement; then "Cambio Anno Contabile" to the new year, and in January the December order
// delivered ("Trasferisci nei DdT" from last year's orders), the December note invoiced, January's
// note invoiced after it, and the December invoice collected. After each step the documents'
// numbers and marks, the stock, the numbers proposed, the statement and the cash card of the month
// are read from disk and compared with the figures worked out by hand. A second road carries
// December's instalments over the turn into January's due-date register and collects the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "archive/qoTestDoc.h"
#include "cashjournal/qoPnotCombo.h"
#include "archive/qoParSys.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "common/qsLegStrForm.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "printing/qofattst.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"
#include "receivables/qoIncDoc.h"
#include "receivables/qoIncDocForm.h"
#include "receivables/qoScScad.h"
#include "receivables/qoScScadForm.h"
#include "receivables/qoScadenForm.h"
#include "shell/Qor_PgmComandi.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "transfers/OrdProva.h"
#include "transfers/qoTrasf.h"
#include "transfers/qoTrasfD.h"
#include "transfers/qoTrasfDForm.h"

namespace StradaCambioAnno_test {

const std::string kPnot = std::string(QOR_TEST_DATA_DIR) + "/archive/pnot/";

class StradaCambioAnnoTest : public qortest::OrdTest {
 protected:
  void SetUp() override {
    OrdTest::SetUp();
    Cartelle.CartellaPnotaMag = Cartelle.CartellaEstC = Cartelle.CartellaScadenze = Cartelle.CartellaPrimaNota = dati;
    ASSERT_TRUE(CopyFile(kPnot + "Conti.Dat", dati + "Conti.Dat"));
    WriteWholeFile(dati + "CodCassa.cmv", "E0001\r\nIncasso fatture\r\n");
    PrimaNota.SchedaUnicaOk = false;
    ParametriSys.AggiornaContoPnotaOk = false;
    ParametriSys.SaldoAvereMenoDareOk = true;
    ParametriSys.FormatoImportiEstC = 12;
    OpzioniNumeri.ArrotondamentoAttivo = false;
    UltIncDoc.IncDocScontoAutoOk = false;
    RegistraServiziContiPnota();
    AzzeraStatoFattSt();
    Oggi(20, 12, 2024);
    for (TipoDocumento t : {1, 2, 3}) {
      DocAttivo.TipoDocAttivo = t;
      Bollettari[LeggiIndiceTipoDoc()].BollettarioUnicoOk = true;
    }
  }
  void TearDown() override {
    ResetClock();
    OrdTest::TearDown();
  }
  static void Oggi(int g, int m, int a) {
    SetClock(EncodeDate(a, m, g) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
  }
  // Document `numero` of kind tipo and year a for client `cliente`: lines of A at 10 and 22 %,
  // totals computed and saved.
  // codicePagamento: the header's payment code, 0 none.
  static void Documento(TipoDocumento tipo, int32_t numero, int g, int m, int a, int32_t cliente, double quantita,
                        int32_t codicePagamento = 0) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a;
    qortest::DocumentoProva p(numero);
    p.Destinatario(cliente, "Cliente " + std::to_string(cliente)).NumeroStampato().Data(g, m, a);
    if (codicePagamento) p.Testata([=](RecTestataDoc& t) { t.CodiceScadenze = codicePagamento; });
    p.Riga({"A", quantita, 10, "Vite", 22});
    ASSERT_TRUE(p.Salva());
    ASSERT_TRUE(CalcolaTotaliDocumento());
    ASSERT_TRUE(SalvaDocumento(false));
  }
  // The print pass posting document `numero` of kind tipo and year a: the stock, and the statement
  // and the due dates when asked.
  static void Registra(TipoDocumento tipo, int32_t numero, int a, bool estrattoConto, bool scadenze = false) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a;
    RecScelteStampaDoc& s = StatoFattSt.Scelte;
    s.Magazzino = true;
    s.EstrattoConto = estrattoConto;
    s.PrimaNota = false;
    s.Scadenzario = scadenze;
    s.Singolo = true;
    s.Numero = numero;
    // "Effettua solo aggiornamento": posted, nothing printed.
    StatoFattSt.VerboAggiorno = StatoFattSt.SoloAggiornamento = true;
    ModalDriver::Reset();
    if (estrattoConto) qortest::Rispondi(true, 3);  // a client's first statement
    ASSERT_TRUE(StampaRegistraDocumenti("Documento.Pdp", true, false, false));
    EXPECT_EQ(qortest::Domande().back(), "Aggiornamento eseguito: 1 documento aggiornato");
  }
  static Letto LeggiAnno(TipoDocumento tipo, int32_t n, int anno) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = anno;
    DocAttivo.NumDocAttivo = n;
    Letto l;
    if (!LeggiDocumento()) return l;
    l.esiste = ChiaveDoc.CodiceDestinatario > 0;
    l.testata = TestataDoc;
    l.chiave = ChiaveDoc;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) l.righe.push_back(r->Riga);
    return l;
  }
  // The transfer window of kind `tipo` from the accounting year: the sources of year `origine`,
  // the new documents dated g/m/a; the number it proposes; "Trasferisci" confirmed.
  static int32_t Trasferisci(int tipo, int origine, int g, int m, int a) {
    int32_t proposto = -1;
    qortest::Script<TFormTrasfD>([&](TFormTrasfD& f) {
      f.SpinEdit4.Value = origine;
      f.CheckBox1.Checked = true;
      f.SpinEdit1.Value = 1;
      f.SpinEdit2.Value = 99;
      f.DateTimePicker3.Date = CodificaData(g, m, a);
      f.DateTimePicker3Change(nullptr);
      proposto = f.SpinEdit3.Value;
      qortest::Rispondi(true);
      f.BitBtn1.Click();
    });
    ApriTrasferimento(tipo);
    return proposto;
  }
  // The number the number window proposes for the next document of kind tipo in year a.
  static int32_t Prossimo(TipoDocumento tipo, int a) {
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = a;
    LeggiProssimoNumero();
    return DocAttivo.NumDocAttivo;
  }
  // Client 1's statement on disk: debit and credit of its valid movements.
  std::pair<double, double> Estratto() const {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon1.ARC");
    double dare = 0, avere = 0;
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC)
      if (RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)); m.Stato != 'A') {
        dare += m.Dare;
        avere += m.Avere;
      }
    return {dare, avere};
  }
};

TEST_F(StradaCambioAnnoTest, DecembersDocumentsFinishedInJanuary) {
  // A "Vite" at 10, cost 6, 20 in stock.
  Articoli({{{1, "A"}, {3, "Vite"}, {4, "PZ"}, {5, "22"}, {22, "20"}, {28, "6"}}});
  ModoRiferimenti(0, 3);
  ModoRiferimenti(0, 2);
  DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;

  // December: order 1 of client 1 for 5; note 1 of client 2 for 2 (stock 20 - 2 = 18); invoice 1
  // of client 1 for 1, 10 + 2,20 VAT = 12,20 (stock 17, statement debit 12,20).
  Documento(3, 1, 10, 12, 2024, 1, 5);
  Documento(2, 1, 15, 12, 2024, 2, 2);
  Registra(2, 1, 2024, false);
  Documento(1, 1, 20, 12, 2024, 1, 1);
  Registra(1, 1, 2024, true);
  EXPECT_EQ(ValoreSuDisco("A", 22), 17);
  EXPECT_EQ(Estratto(), (std::pair<double, double>{12.2, 0}));
  EXPECT_EQ(Prossimo(2, 2024), 2);
  EXPECT_EQ(Prossimo(1, 2024), 2);

  // The year's turn through the menu's routine.
  Oggi(10, 1, 2025);
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& l) {
    l.SpinEdit2.Value = 2025;
    l.BitBtn1.Click();
  });
  CambiaAnnoContabile();
  EXPECT_EQ(DocAttivo.AnnoContabile, 2025);
  EXPECT_EQ(DocAttivo.AnnoLavoro, 2025);
  // The new year numbers from 1; the old one goes on where it was.
  EXPECT_EQ(Prossimo(2, 2025), 1);
  EXPECT_EQ(Prossimo(1, 2025), 1);

  // January: last year's order into a note of 10 January, number 1 of 2025; the order closed.
  EXPECT_EQ(Trasferisci(3, 2024, 10, 1, 2025), 1);
  {
    const Letto ddt = LeggiAnno(2, 1, 2025);
    ASSERT_TRUE(ddt.esiste);
    EXPECT_EQ(ddt.testata.NomeDestinatario, "Cliente 1");
    EXPECT_EQ(ddt.testata.GiornoDoc * 10000 + ddt.testata.MeseDoc * 100 + ddt.testata.AnnoDoc % 100, 100125);
    double a = 0;
    for (const RecRigaLista& r : ddt.righe)
      if (TogliSpazi(r.Codice) == "A") a += r.Quantita;
    EXPECT_EQ(a, 5);
    EXPECT_EQ(LeggiAnno(3, 1, 2024).chiave.Aggiornamenti, 2) << "the December order transferred";
    EXPECT_TRUE(LeggiAnno(2, 1, 2024).esiste) << "December's own note untouched";
    EXPECT_EQ(LeggiAnno(2, 1, 2024).righe.size(), 1u);
  }
  // January's note posted: stock 17 - 5 = 12.
  Registra(2, 1, 2025, false);
  EXPECT_EQ(ValoreSuDisco("A", 22), 12);

  // December's note invoiced on 12 January: invoice 1 of 2025 for client 2, 2 x 10 + 22 % = 24,40;
  // the note marked invoiced; the stock stays.
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  EXPECT_EQ(Trasferisci(5, 2024, 12, 1, 2025), 1);
  {
    const Letto f = LeggiAnno(1, 1, 2025);
    ASSERT_TRUE(f.esiste);
    EXPECT_EQ(f.testata.NomeDestinatario, "Cliente 2");
    EXPECT_NEAR(f.testata.TotaleDocumento, 24.4, 1e-9);
    EXPECT_EQ(LeggiAnno(2, 1, 2024).chiave.Incassato, 1) << "December's note invoiced";
    EXPECT_EQ(LeggiAnno(2, 1, 2025).chiave.Incassato, 0) << "January's note still to invoice";
    EXPECT_EQ(LeggiAnno(1, 1, 2024).testata.NomeDestinatario, "Cliente 1") << "December's invoice untouched";
  }
  // January's note invoiced after it: number 2 of 2025, 5 x 10 + 22 % = 61,00.
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  EXPECT_EQ(Trasferisci(5, 2025, 12, 1, 2025), 2);
  {
    const Letto f = LeggiAnno(1, 2, 2025);
    ASSERT_TRUE(f.esiste);
    EXPECT_EQ(f.testata.NomeDestinatario, "Cliente 1");
    EXPECT_NEAR(f.testata.TotaleDocumento, 61, 1e-9);
  }
  EXPECT_EQ(ValoreSuDisco("A", 22), 12);
  EXPECT_EQ(Prossimo(1, 2025), 3);
  EXPECT_EQ(Prossimo(1, 2024), 2);
  EXPECT_EQ(Prossimo(2, 2025), 2);

  // The statement's yearly view, open items: before the collection 2024 owes 12,20 and 2025 has
  // nothing; after it January's payment settles December's debit and both years show 0.
  auto anni = [] {
    std::vector<std::string> v;
    qortest::Script<TFormEstCon>([&](TFormEstCon& f) {
      f.PageControl2.ActivePage = &f.TabSheet_Anno;
      f.RadioGroup_VisSaldo.ItemIndex = 0;  // "le Partite Aperte"
      f.RadioGroup_VisSaldoClick(nullptr);
      v = {f.RadioGroup_Anno.Items[0], f.RadioGroup_Anno.Items[1]};
      f.ModalResult = mrCancel;
    });
    ApriEstrattoContoElemento(ArchClienti, TrovaElementoCodice(ArchClienti->PE, 1), false, false);
    return v;
  };
  EXPECT_EQ(anni(), (std::vector<std::string>{"2025", "2024 [-12,20]"}));
  Oggi(15, 1, 2025);

  // December's invoice collected on 15 January in cash: the statement's credit 12,20, balance 0;
  // the row on January 2025's card of the cash account.
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
  RecArgomentiIncasso inc;
  inc.Riferimento = inc.TestoNumero = "1";
  inc.TestoData = "20/12/2024";
  inc.Importo = "12,20";
  inc.Nome = "Cliente 1";
  qortest::Script<TFormIncDoc>([](TFormIncDoc& f) {
    f.DateTimePicker1.Date = CodificaData(15, 1, 2025);
    f.CheckBox3.Checked = true;
    f.CheckBox_pn1.Checked = true;
    f.CheckBox_pn2.Checked = false;
    f.ComboBox_pn1.ItemIndex = 0;
    f.Edit_pn1.Text = "E0001";
    f.RadioButton1.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriIncassoDocumento(inc));
  {
    const Letto f = LeggiAnno(1, 1, 2024);
    EXPECT_EQ(f.testata.Incassato, 1);
    EXPECT_NEAR(f.testata.ImportoPagamento, 12.2, 1e-9);
    EXPECT_EQ(f.testata.GiornoPag * 10000 + f.testata.MesePag * 100 + f.testata.AnnoPag % 100, 150125);
  }
  EXPECT_EQ(Estratto(), (std::pair<double, double>{12.2, 12.2}));
  EXPECT_TRUE(FileExists(dati + "M0100001.25")) << "January 2025's card";
  EXPECT_FALSE(FileExists(dati + "M0100001.24"));
  EXPECT_FALSE(FileExists(dati + "M1200001.24"));
  EXPECT_EQ(anni(), (std::vector<std::string>{"2025 [0]", "2024 [0]"}));

  // The balance of last year carried forward in the statement window ("Calcola Saldo" on the
  // proposed 31 December 2024, every registration, balance carried) and saved: December's debit
  // becomes one "Saldo precedente" of 12,20 on 31 December, January's payment stays after it.
  qortest::Script<TFormEstCon>([](TFormEstCon& f) {
    f.PageControl1.ActivePage = &f.TabSheet_Saldo;
    EXPECT_EQ(f.DateTimePicker_Saldo.Date(), EncodeDate(2024, 12, 31));
    EXPECT_TRUE(f.CheckBox_Saldo.Checked);
    EXPECT_EQ(f.RadioGroup_Canc.ItemIndex, 0);
    f.BitBtn10.Click();
    f.BitBtn1.Click();
  });
  ApriEstrattoContoElemento(ArchClienti, TrovaElementoCodice(ArchClienti->PE, 1), true, false);
  std::vector<std::string> righe;
  {
    const std::string b = qortest::ReadFileBytes(dati + "EstCon1.ARC");
    for (size_t i = 0; i + DIM_MOV_ESTC <= b.size(); i += DIM_MOV_ESTC)
      if (RecMovEstC m = DecodificaMovimentoEC(b.substr(i, DIM_MOV_ESTC)); m.Stato != 'A')
        righe.push_back(FormattaData(m.Giorno, m.Mese, m.Anno) + " " + TogliSpazi(m.Descrizione) + " " +
                        FormattaNumero(12, false, m.Dare) + "/" + FormattaNumero(12, false, m.Avere));
  }
  std::sort(righe.begin(), righe.end());
  EXPECT_EQ(righe, (std::vector<std::string>{"15/01/2025 ---> Inc. doc. 1 del 20/12/2024 a saldo Incasso Fattura 0,00/12,20",
                                              "31/12/2024 Saldo precedente 12,20/0,00"}));
  EXPECT_EQ(Estratto(), (std::pair<double, double>{12.2, 12.2}));
}

// The due dates over the year's turn: December's invoice in three instalments at 30, 60 and 90 days
// end of month posted to the clients' register; after "Cambio Anno Contabile" the register seen
// in January with them, January's invoice's own due dates beside them, and the first instalment
// collected in January on account through the collection window, which then opens the register
// where it is marked paid.
TEST_F(StradaCambioAnnoTest, DecembersInstalmentsDueAndCollectedInJanuary) {
  Articoli({{{1, "A"}, {3, "Vite"}, {4, "PZ"}, {5, "22"}, {22, "20"}, {28, "6"}}});
  ModoRiferimenti(0, 3);
  ModoRiferimenti(0, 2);
  DocAttivo.AnnoContabile = DocAttivo.AnnoLavoro = 2024;
  OpzioniNumeri.ArrotondamentoAttivo = true;  // amounts rounded to the cent, as installed
  {
    LiberaCodiciScadenzari();
    auto* c = new CodS;
    c->Codice = 1, c->Descr = "Clienti", c->AvvisoOk = true, c->ggPrima = 5, c->ggDopo = 3;
    ListeScadenze.PrimoScadenzario = ListeScadenze.UltimoScadenzario = c;
    ASSERT_TRUE(SalvaCodiciScadenzari());
  }
  // Payment codes: end of month (1 in the hundreds), one month apart, instalments in the last two
  // digits.
  constexpr int32_t k3RateFineMese = 103, k2RateFineMese = 102;

  // December: invoice 1 of client 1 dated 20/12/2024 for 1 x 10 + 22 % = 12,20 in three
  // instalments: 12,20 / 3 = 4,0666 -> 4,07, 4,07 and the rest 12,20 - 8,14 = 4,06; 20/12 + 1, 2,
  // 3 months, moved to the month's end: 31/01/2025, 28/02/2025, 31/03/2025.
  Documento(1, 1, 20, 12, 2024, 1, 1, k3RateFineMese);
  Registra(1, 1, 2024, true, true);
  EXPECT_EQ(Estratto(), (std::pair<double, double>{12.2, 0}));

  // The register as a user sees it in the card (view only, every due date): date, description,
  // amount, paid.
  auto registro = [] {
    std::vector<std::string> v;
    qortest::Script<TFormScaden>([&](TFormScaden& f) {
      for (int r = 1; r < f.JvSg.RowCount && !std::string(f.JvSg.Cells(TFormScaden::kDescrizione, r)).empty(); ++r)
        v.push_back(std::string(f.JvSg.Cells(TFormScaden::kData, r)) + " " +
                    std::string(f.JvSg.Cells(TFormScaden::kDescrizione, r)) + " " +
                    std::string(f.JvSg.Cells(TFormScaden::kImporto, r)) + " " + std::string(f.JvSg.Cells(TFormScaden::kTipo, r)) +
                    " [" + std::string(f.JvSg.Cells(TFormScaden::kPagato, r)) + "]");
      f.ModalResult = mrCancel;
    });
    qortest::Script<TFormScScad>([](TFormScScad& f) {
      f.RadioGroup1.ItemIndex = 0;  // "tutte"
      f.BitBtn1.Click();
    });
    ApriScadenzario(true, false, 0);
    return v;
  };
  EXPECT_EQ(registro(), (std::vector<std::string>{"31/01/2025 1/3 F 01 del 20/12/2024 Cliente 1 4,07 E.01 [ ]",
                                                   "28/02/2025 2/3 F 01 del 20/12/2024 Cliente 1 4,07 E.01 [ ]",
                                                   "31/03/2025 3/3 F 01 del 20/12/2024 Cliente 1 4,06 E.01 [ ]"}));

  // The year's turn.
  Oggi(10, 1, 2025);
  qortest::Script<TFormLeggiStr>([](TFormLeggiStr& l) {
    l.SpinEdit2.Value = 2025;
    l.BitBtn1.Click();
  });
  CambiaAnnoContabile();
  EXPECT_EQ(DocAttivo.AnnoContabile, 2025);

  // January: invoice 1 of 2025, client 2, dated 12/01/2025, 2 x 10 + 22 % = 24,40 in two
  // instalments of 12,20 on 28/02/2025 and 31/03/2025; its due dates join December's, sorted by
  // date and then description; both kinds are "E.01", the descriptions tell the years apart.
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  Documento(1, 1, 12, 1, 2025, 2, 2, k2RateFineMese);
  Registra(1, 1, 2025, false, true);
  const std::vector<std::string> gennaio = {"31/01/2025 1/3 F 01 del 20/12/2024 Cliente 1 4,07 E.01 [ ]",
                                            "28/02/2025 1/2 F 01 del 12/01/2025 Cliente 2 12,20 E.01 [ ]",
                                            "28/02/2025 2/3 F 01 del 20/12/2024 Cliente 1 4,07 E.01 [ ]",
                                            "31/03/2025 2/2 F 01 del 12/01/2025 Cliente 2 12,20 E.01 [ ]",
                                            "31/03/2025 3/3 F 01 del 20/12/2024 Cliente 1 4,06 E.01 [ ]"};
  EXPECT_EQ(registro(), gennaio);

  // The month's list on 27 January (five days of notice, three after): what falls due from 27/01
  // to 26/02 is December's first instalment alone.
  Oggi(27, 1, 2025);
  {
    std::vector<std::string> mese;
    qortest::Script<TFormScaden>(
        [&](TFormScaden& f) {
          for (int r = 1; r < f.JvSg.RowCount && !std::string(f.JvSg.Cells(TFormScaden::kDescrizione, r)).empty(); ++r)
            mese.push_back(std::string(f.JvSg.Cells(TFormScaden::kData, r)) + " " +
                           std::string(f.JvSg.Cells(TFormScaden::kImporto, r)));
          f.ModalResult = mrCancel;
        },
        -1);
    ApriScadenzario(true, false, 3);
    EXPECT_EQ(mese, (std::vector<std::string>{"31/01/2025 4,07"}));
    ModalDriver::Reset();
  }

  // 31 January: the first instalment collected in cash through the collection window of
  // December's invoice: a click on the due dates takes 4,07 on account; "Apri Scadenze" opens the
  // client's unpaid due dates after the posting, the first marked paid and saved.
  Oggi(31, 1, 2025);
  DocAttivo.TipoDocAttivo = 1;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = 2024;
  RecArgomentiIncasso inc;
  inc.Riferimento = inc.TestoNumero = "1";
  inc.TestoData = "20/12/2024";
  inc.Importo = "12,20";
  inc.Nome = "Cliente 1";
  std::string scadenzeFinestra;
  std::vector<std::string> daPagare;
  qortest::Script<TFormScaden>([&](TFormScaden& f) {
    for (int r = 1; r < f.JvSg.RowCount && !std::string(f.JvSg.Cells(TFormScaden::kDescrizione, r)).empty(); ++r)
      daPagare.push_back(std::string(f.JvSg.Cells(TFormScaden::kData, r)) + " " +
                         std::string(f.JvSg.Cells(TFormScaden::kImporto, r)));
    f.JvSg.Row = 1;
    f.BitBtn_Pagata.Click();
    f.BitBtn2.Click();  // "Salva"
  });
  qortest::Script<TFormScScad>([](TFormScScad& f) { f.BitBtn1.Click(); });
  qortest::Script<TFormIncDoc>([&](TFormIncDoc& f) {
    scadenzeFinestra = f.Label_Scad.Caption;
    f.Label_ScadClick(nullptr);
    EXPECT_EQ(std::string(f.Edit2.Text), "4,07");
    EXPECT_TRUE(f.RadioButton2.Checked);
    f.DateTimePicker1.Date = CodificaData(31, 1, 2025);
    f.CheckBox3.Checked = true;
    f.CheckBox_pn1.Checked = true;
    f.CheckBox_pn2.Checked = false;
    f.ComboBox_pn1.ItemIndex = 0;
    f.Edit_pn1.Text = "E0001";
    ASSERT_TRUE(f.CheckBox6.Visible);
    f.CheckBox6.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(ApriIncassoDocumento(inc));
  EXPECT_EQ(scadenzeFinestra, "Scadenze: Euro 4,07 - 31/01/2025 28/02/2025 (4,06) 31/03/2025");
  EXPECT_EQ(daPagare, (std::vector<std::string>{"31/01/2025 4,07", "28/02/2025 4,07", "31/03/2025 4,06"}))
      << "the client's unpaid due dates";
  {
    const Letto f = LeggiAnno(1, 1, 2024);
    EXPECT_EQ(f.testata.Incassato, 0) << "on account";
    EXPECT_NEAR(f.testata.ImportoPagamento, 4.07, 1e-9);
    EXPECT_EQ(f.testata.GiornoPag * 10000 + f.testata.MesePag * 100 + f.testata.AnnoPag % 100, 310125);
  }
  // The statement: 12,20 owed, 4,07 paid; the cash card of January 2025 one receipt of 4,07 on
  // 31/01/2025.
  EXPECT_EQ(Estratto(), (std::pair<double, double>{12.2, 4.07}));
  ASSERT_EQ(CaricaScheda(dati + "M0100001.25", true), 1);
  {
    const RecMovPnota& m = PrimaNota.ListaMovPnota.front();
    EXPECT_EQ(FormattaData(m.Giorno, m.Mese, m.Anno) + " " + TogliSpazi(m.Codice) + " " + FormattaNumero(12, false, m.Importo),
              "31/01/2025 E0001 4,07");
  }
  LiberaScheda();
  EXPECT_FALSE(FileExists(dati + "M1200001.24"));
  // The register: December's first instalment paid, the rest as it was.
  std::vector<std::string> pagata = gennaio;
  pagata[0] = "31/01/2025 1/3 F 01 del 20/12/2024 Cliente 1 4,07 E.01 [P]";
  EXPECT_EQ(registro(), pagata);
}

}  // namespace StradaCambioAnno_test
