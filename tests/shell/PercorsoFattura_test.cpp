// A user's road through a sales invoice, driven through the main window's own menus on a fresh
// program folder: "Nuova" invoice, the client chosen, two lines typed by hand in the detail window
// (description, quantity, price, discount "10+5", VAT), "Salva ed &Esci"; then "Modifica" opens it
// again with the same lines, header and totals. The same road with item codes typed: each fills its
// line from the items archive, and "Salva e &Stampa" leaves the invoice set and calls the print step.
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoMessagg.h"
#include "common/qoTabell.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Form.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "documents/qonumfatForm.h"
#include "masterdata/qoRicerForm.h"
#include "platform/os/Clock.h"
#include "shell/Qor_Pgm.h"
#include "shell/Qor_PgmForm.h"
#include "shell/qoPgmServizi.h"
#include "shell/qoResidenti.h"
#include "shell/qoinizia.h"
#include "support/TestEnv.h"

namespace {

const std::string kRisorseFattura = std::string(QOR_TEST_DATA_DIR) + "/../../resources/";

class PercorsoFatturaTest : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Avvio.CartellaRisorse = kRisorseFattura;
    SetClock(EncodeDate(2026, 5, 4) + EncodeTime(9, 0, 0, 0));
  }
  void TearDown() override {
    LiberaFinestreResidenti();
    LiberaDescrittoriArchivi();
    LiberaFinestraAttesa();
    LiberaFinestraTabella();
    RilasciaCopiaUnica();
    ServiziAvvio = {};
    Application->MainForm = nullptr;
    QorTest::TearDown();
  }
  // The user types text in a cell of the detail grid and presses Enter.
  static void Digita(TFormMfat3& d, int c, int r, const std::string& testo) {
    d.JvSg.Row = r;
    d.JvSg.Col = c;
    d.JvSg.Cells(c, r) = testo;
    uint16_t invio = VK_RETURN;
    d.JvSgKeyDown(&d.JvSg, invio, TShiftState{});
  }
  static std::string Cella(const TFormMfat3& d, int c, int r) { return d.JvSg.Cells(c, r); }
  // An element written to an archive as an earlier session left it, then the archive reloaded.
  static void AccodaElementi(RecArchivio* a, const std::vector<std::vector<std::pair<int, std::string>>>& elementi) {
    const std::string nome = a->NOME_ARCH7;
    ASSERT_TRUE(ApriArchivio(a, true, false));
    int32_t codice = 1;
    for (const auto& campi : elementi) {
      std::string testo;
      CreaRigaVuota(testo, false);
      for (const auto& [def, valore] : campi) ScriviCampo(a, testo, valore, TrovaCampoDef(a, def));
      AccodaAnagrafica(a, testo, codice, false);
      ++codice;
    }
    CHIUDI_ARC_REC(a);
    LiberaElementi(a);
    ASSERT_TRUE(CaricaArchivio(a, nome, false, true));
  }
  void ApriPrincipale(TForm1& principale) {
    RegistraServiziAvvio();
    CreaFinestraTabella();
    principale.FormCreate(&principale);
    CreaFinestreResidenti();
    Application->MainForm = &principale;
    principale.Show();
    ASSERT_TRUE(principale.Visible);
    ASSERT_TRUE(ArchClienti && ArchArticoli);
  }
};

struct RigaDigitata {
  const char* descrizione;
  const char* quantita;
  const char* prezzo;
  const char* sconto;
  const char* iva;
};

TEST_F(PercorsoFatturaTest, NewInvoiceTypedByHandIsSavedAndReopenedWithTheSameLines) {
  RegistraServiziAvvio();
  CreaFinestraTabella();
  TForm1 principale;
  principale.FormCreate(&principale);
  CreaFinestreResidenti();
  Application->MainForm = &principale;
  principale.Show();
  ASSERT_TRUE(principale.Visible);
  ASSERT_TRUE(ArchClienti);
  int32_t codice = 1;
  std::string testo;
  CreaRigaVuota(testo, false);
  ScriviCampo(ArchClienti, testo, "Bianchi Forniture Srl", TrovaCampoDef(ArchClienti, 1));
  // The client as an earlier session left it in the archive.
  const std::string nomeClienti = ArchClienti->NOME_ARCH7;
  ASSERT_TRUE(ApriArchivio(ArchClienti, true, false));
  AccodaAnagrafica(ArchClienti, testo, codice, false);
  CHIUDI_ARC_REC(ArchClienti);
  LiberaElementi(ArchClienti);
  ASSERT_TRUE(CaricaArchivio(ArchClienti, nomeClienti, false, true));
  ASSERT_EQ(ArchClienti->NUM_EL_ARCH, 1);

  const RigaDigitata righe[] = {{"Vite M6 zincata", "100", "0,12", "", "22"},
                                {"Trapano a percussione", "2", "89,90", "10+5", "22"}};
  // "Nuova": the number proposed, the client chosen, the header straight on to the lines.
  ModalDriver::Script("TFormNumFat", [](TForm& f) { dynamic_cast<TFormNumFat&>(f).BitBtn1.Click(); });
  ModalDriver::Script("TFormRicer", [](TForm& form) {
    auto& r = dynamic_cast<TFormRicer&>(form);
    r.ComboBox_Testo1.Text = "Bianchi";
    r.Button_CercaArchivio.Click();
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  ModalDriver::Script("TFormMfat1", [](TForm& f) { dynamic_cast<TFormMfat1&>(f).BitBtn_Dettaglio.Click(); });
  std::string totale;
  ModalDriver::Script("TFormMfat3", [&](TForm& f) {
    auto& d = dynamic_cast<TFormMfat3&>(f);
    int r = 1;
    for (const RigaDigitata& x : righe) {
      Digita(d, colDescrizione, r, x.descrizione);
      Digita(d, colQuantita, r, x.quantita);
      Digita(d, colSconto, r, x.sconto);
      Digita(d, colPrezzo, r, x.prezzo);
      Digita(d, colIva, r, x.iva);
      ++r;
    }
    totale = d.LabelValTotale.Caption;
    d.SalvaEsci1->Click();
  });
  principale.Voce("Vendite/Fatture/Nuova")->Click();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  ASSERT_FALSE(totale.empty());
  const int32_t numero = DocAttivo.NumDocAttivo;

  // "Modifica": the number of the invoice, then the same lines, header and totals.
  std::vector<std::vector<std::string>> viste;
  std::string totaleRiletto, destinatario;
  ModalDriver::Script("TFormNumFat", [numero](TForm& f) {
    auto& n = dynamic_cast<TFormNumFat&>(f);
    n.SpinEdit1.Value = numero;
    n.BitBtn1.Click();
  });
  ModalDriver::Script("TFormMfat3", [&](TForm& f) {
    auto& d = dynamic_cast<TFormMfat3&>(f);
    for (int r = 1; r <= 3; ++r)
      viste.push_back({Cella(d, colDescrizione, r), Cella(d, colQuantita, r), Cella(d, colSconto, r),
                       Cella(d, colPrezzo, r), Cella(d, colIva, r)});
    totaleRiletto = d.LabelValTotale.Caption;
    destinatario = TestataDoc.NomeDestinatario;
    d.BtnAnnulla.Click();
  });
  principale.Voce("Vendite/Fatture/Modifica")->Click();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  ASSERT_EQ(viste.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(viste[i][0], righe[i].descrizione);
    EXPECT_EQ(LeggiNumeroOZero(viste[i][1], 26), LeggiNumeroOZero(righe[i].quantita, 26));
    EXPECT_EQ(viste[i][2], righe[i].sconto);
    EXPECT_EQ(LeggiNumeroOZero(viste[i][3], 26), LeggiNumeroOZero(righe[i].prezzo, 26));
    EXPECT_EQ(LeggiNumeroOZero(viste[i][4], 26), 22);
  }
  EXPECT_EQ(viste[2][0], "");
  EXPECT_EQ(TogliSpazi(destinatario), "Bianchi Forniture Srl");
  EXPECT_EQ(totaleRiletto, totale);
  // 100 x 0.12 + 2 x 89.90 x 0.9 x 0.95 = 12 + 153.73 = 165.73 taxable, 202.19 with 22 % VAT.
  EXPECT_NEAR(TestataDoc.TotaleDocumento, 202.19, 0.011);

  principale.BitBtn1.Click();
  EXPECT_TRUE(principale.ChiusuraFatta);
}

TEST_F(PercorsoFatturaTest, TypedItemCodesFillTheLinesAndTheSavedInvoiceReopensIdentical) {
  TForm1 principale;
  ApriPrincipale(principale);
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
  AccodaElementi(ArchArticoli, {{{1, "VITE6"}, {3, "Vite M6 zincata"}, {4, "PZ"}, {5, "22"}, {6, "0,12"}},
                                {{1, "TRAP"}, {3, "Trapano a percussione"}, {4, "NR"}, {5, "22"}, {6, "89,90"}}});
  ASSERT_EQ(ArchArticoli->NUM_EL_ARCH, 2);
  std::vector<std::string> stampe;
  std::vector<std::pair<std::string, bool>> fileDoc;  // the set's names, twins marked
  std::string base;
  ServiziStampaDoc.StampaDocumentoNumero = [&](int tipo, int numero, int modo) {
    stampe.push_back(std::to_string(tipo) + "/" + std::to_string(numero) + "/" + std::to_string(modo));
    base = "FT" + std::to_string(DocAttivo.AnnoLavoro % 100) + "A" + LeggiNumeroArchivioDoc();
    for (const char* est : {"KEY", "TST", "DTT", "DSV", "NID"}) fileDoc.emplace_back(CreaNomeFileDoc(est, false), false);
    for (const char* est : {"KEY", "TST", "DTT"}) fileDoc.emplace_back(CreaNomeFileDoc(est, true), true);
  };

  ModalDriver::Script("TFormNumFat", [](TForm& f) { dynamic_cast<TFormNumFat&>(f).BitBtn1.Click(); });
  ModalDriver::Script("TFormRicer", [](TForm& form) {
    auto& r = dynamic_cast<TFormRicer&>(form);
    r.ComboBox_Testo1.Text = "Bianchi";
    r.Button_CercaArchivio.Click();
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  std::string destinatarioTestata;
  ModalDriver::Script("TFormMfat1", [&](TForm& f) {
    destinatarioTestata = TogliSpazi(TestataDoc.NomeDestinatario);
    dynamic_cast<TFormMfat1&>(f).BitBtn_Dettaglio.Click();
  });
  std::vector<std::vector<std::string>> compilate;
  std::string imponibile, iva, totale;
  ModalDriver::Script("TFormMfat3", [&](TForm& f) {
    auto& d = dynamic_cast<TFormMfat3&>(f);
    Digita(d, colCodice, 1, "vite6");
    Digita(d, colCodice, 2, "TRAP");
    for (int r = 1; r <= 2; ++r)
      compilate.push_back({Cella(d, colCodice, r), Cella(d, colDescrizione, r), Cella(d, colQuantita, r),
                           Cella(d, colPrezzo, r), Cella(d, colSconto, r), Cella(d, colIva, r)});
    Digita(d, colQuantita, 1, "100");
    Digita(d, colQuantita, 2, "2");
    Digita(d, colSconto, 2, "10+5");
    imponibile = d.LabelValImponibile.Caption;
    iva = d.LabelValImposta.Caption;
    totale = d.LabelValTotale.Caption;
    d.SalvaStampa1->Click();
  });
  principale.Voce("Vendite/Fatture/Nuova")->Click();
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  EXPECT_EQ(destinatarioTestata, "Bianchi Forniture Srl");
  ASSERT_EQ(compilate.size(), 2u);
  const char* attese[2][6] = {{"VITE6", "Vite M6 zincata", "1", "0,12", "", "22"},
                              {"TRAP", "Trapano a percussione", "1", "89,90", "", "22"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(compilate[i][0], attese[i][0]);
    EXPECT_EQ(compilate[i][1], attese[i][1]);
    EXPECT_EQ(LeggiNumeroOZero(compilate[i][2], 26), 1);
    EXPECT_EQ(compilate[i][3], attese[i][3]);
    EXPECT_EQ(TogliSpazi(compilate[i][4]), attese[i][4]);
    EXPECT_EQ(LeggiNumeroOZero(compilate[i][5], 26), 22);
  }
  // 100 x 0.12 + 2 x 89.90 x 0.9 x 0.95 = 165.73 taxable, 36.46 VAT, 202.19 in all.
  EXPECT_EQ(LeggiNumeroOZero(imponibile, 12), 165.73);
  EXPECT_EQ(LeggiNumeroOZero(iva, 12), 36.46);
  EXPECT_EQ(LeggiNumeroOZero(totale, 12), 202.19);
  ASSERT_EQ(stampe.size(), 1u) << "the print step after the save";
  const int32_t numero = 1;
  EXPECT_EQ(stampe[0], "1/1/1");
  // The documents folder holds the invoice set and its twins.
  ASSERT_EQ(fileDoc.size(), 8u);
  EXPECT_EQ(base.substr(0, 5), "FT26A") << "prefix, year, series, then the clients archive number";
  for (const auto& [nome, gemello] : fileDoc) {
    EXPECT_TRUE(FileExists(nome)) << nome;
    EXPECT_NE(nome.find(base + "."), std::string::npos) << nome;
  }
  // "Modifica" reopens it with the same lines.
  std::vector<std::vector<std::string>> riviste;
  ModalDriver::Script("TFormNumFat", [numero](TForm& f) {
    auto& n = dynamic_cast<TFormNumFat&>(f);
    n.SpinEdit1.Value = numero;
    n.BitBtn1.Click();
  });
  std::string totaleRiletto;
  ModalDriver::Script("TFormMfat3", [&](TForm& f) {
    auto& d = dynamic_cast<TFormMfat3&>(f);
    for (int r = 1; r <= 2; ++r)
      riviste.push_back({Cella(d, colCodice, r), Cella(d, colDescrizione, r), Cella(d, colQuantita, r),
                         Cella(d, colPrezzo, r), Cella(d, colSconto, r)});
    totaleRiletto = d.LabelValTotale.Caption;
    d.BtnAnnulla.Click();
  });
  principale.Voce("Vendite/Fatture/Modifica")->Click();
  ASSERT_EQ(riviste.size(), 2u);
  EXPECT_EQ(riviste[0][0], "VITE6");
  EXPECT_EQ(riviste[1][1], "Trapano a percussione");
  EXPECT_EQ(LeggiNumeroOZero(riviste[0][2], 26), 100);
  EXPECT_EQ(riviste[1][4], "10+5");
  EXPECT_EQ(totaleRiletto, totale);
  ServiziStampaDoc = {};
  principale.BitBtn1.Click();
  EXPECT_TRUE(principale.ChiusuraFatta);
}

}  // namespace
