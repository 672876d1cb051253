// A user's road through a sales invoice, driven through the main window's own menus on a fresh
// program folder: "Nuova" invoice, the client chosen, two lines typed by hand in the detail window
// (description, quantity, price, discount "10+5", VAT), "Salva ed &Esci"; then "Modifica" opens it
// again with the same lines, header and totals. The same road with item codes typed: each fills its
// line from the items archive, and "Salva e &Stampa" leaves the invoice set and calls the print step.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglScad.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoAntpStForm.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "printing/qomodpdp.h"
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
#include "support/ArchivioProva.h"
#include "support/CodaCups.h"
#include "support/Percorso.h"
#include "support/Processi.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"
#include "warehouse/qoPnMric.h"
#include "warehouse/qoPnMricForm.h"
#include "warehouse/qoPnotaM.h"

namespace {

class PercorsoFatturaTest : public qortest::PercorsoTest {
 protected:
  static std::string Cella(const TFormMfat3& d, int c, int r) { return d.JvSg.Cells(c, r); }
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
  // The client as an earlier session left it in the archive.
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
  ASSERT_EQ(ArchClienti->NUM_EL_ARCH, 1);

  const RigaDigitata righe[] = {{"Vite M6 zincata", "100", "0,12", "", "22"},
                                {"Trapano a percussione", "2", "89,90", "10+5", "22"}};
  // "Nuova": the number proposed, the client chosen, the header straight on to the lines.
  qortest::Script<TFormNumFat>([](TFormNumFat& f) { f.BitBtn1.Click(); });
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Testo1.Text = "Bianchi";
    r.Button_CercaArchivio.Click();
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  qortest::Script<TFormMfat1>([](TFormMfat1& f) { f.BitBtn_Dettaglio.Click(); });
  std::string totale;
  qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
    int r = 1;
    for (const RigaDigitata& x : righe) {
      Digita(d, colDescrizione, r, x.descrizione);
      Digita(d, colQuantita, r, x.quantita);
      Digita(d, colSconto, r, x.sconto);
      Digita(d, colPrezzo, r, x.prezzo);
      Digita(d, colIva, r, x.iva);
      ++r;
    }
    // Esc in the lines is theirs: the window stays open, its lines as they are.
    d.JvSg.KeyDown(VK_ESCAPE);
    EXPECT_TRUE(d.Visible);
    EXPECT_EQ(Cella(d, colDescrizione, 2), "Trapano a percussione");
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
  qortest::Script<TFormNumFat>([numero](TFormNumFat& n) {
    n.SpinEdit1.Value = numero;
    n.BitBtn1.Click();
  });
  qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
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

  qortest::Script<TFormNumFat>([](TFormNumFat& f) { f.BitBtn1.Click(); });
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Testo1.Text = "Bianchi";
    r.Button_CercaArchivio.Click();
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  std::string destinatarioTestata;
  qortest::Script<TFormMfat1>([&](TFormMfat1& f) {
    destinatarioTestata = TogliSpazi(TestataDoc.NomeDestinatario);
    f.BitBtn_Dettaglio.Click();
  });
  std::vector<std::vector<std::string>> compilate;
  std::string imponibile, iva, totale;
  qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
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
  qortest::Script<TFormNumFat>([numero](TFormNumFat& n) {
    n.SpinEdit1.Value = numero;
    n.BitBtn1.Click();
  });
  std::string totaleRiletto;
  qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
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


// The road goes on to the print: the window opens on the saved invoice with its four ticks; "Stampa"
// prints it through the shipped default layout and posts it once to stock, journal, statement, due
// dates and cash journal; "-> PDF" writes it as PDF. Printed again, nothing is posted. An edited
// layout file changes the next PDF.
TEST_F(PercorsoFatturaTest, SaveAndPrintPostsOnceAndThePrintsHoldTheInvoice) {
  const std::string stampe = qortest::NewTempDir("stampe");
  // The printer is a CUPS queue of the test's own.
  qortest::CodaCups coda;
  std::string errore;
  ASSERT_TRUE(coda.Avvia(errore)) << errore;
  TForm1 principale;
  ApriPrincipale(principale);
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}, {3, "Corso Italia 8"}, {4, "Milano"}, {5, "MI"},
                                {6, "20121"}, {9, "01234567897"}, {19, "3"}, {34, "03069"}, {35, "01600"}}});
  AccodaElementi(ArchArticoli, {{{1, "VITE6"}, {3, "Vite M6 zincata"}, {4, "PZ"}, {5, "22"}, {6, "0,12"}, {22, "500"}},
                                {{1, "TRAP"}, {3, "Trapano a percussione"}, {4, "NR"}, {5, "22"}, {6, "89,90"}, {22, "10"}}});
  // The layouts came with the new data folder.
  const std::string modello = UnisciPercorso(RisolviCartella(Cartelle.CartellaDocumenti), "Fattura Def.Pdp");
  ASSERT_TRUE(FileExists(modello)) << modello;
  // The cash journal's accounts 4, 5 and 6.
  const std::string cartellaPn = IncludeTrailingPathDelimiter(RisolviCartella(Cartelle.CartellaPrimaNota));
  WriteWholeFile(cartellaPn + "Conti.Dat",
                 "C0001\r\nCassa\r\nB0002\r\nBanca\r\nC0003\r\nVarie\r\nC0004\r\nRicavi\r\nC0005\r\nIVA vendite\r\n"
                 "C0006\r\nClienti\r\n");
  // The due dates carry the client's bank codes.
  ParametriSys.RiBaNelleScadenze = true;
  // The new data folder came with the statement files: the first posting asks nothing.
  for (const char* f : {"EstCon1.KEY", "EstCon1.ARC", "EstCon2.KEY", "EstCon2.ARC"})
    EXPECT_TRUE(FileExists(UnisciPercorso(RisolviCartella(Cartelle.CartellaEstC), f))) << f;

  qortest::Script<TFormNumFat>([](TFormNumFat& f) { f.BitBtn1.Click(); });
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Testo1.Text = "Bianchi";
    r.Button_CercaArchivio.Click();
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  qortest::Script<TFormMfat1>([](TFormMfat1& f) { f.BitBtn_Dettaglio.Click(); });
  qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
    Digita(d, colCodice, 1, "VITE6");
    Digita(d, colCodice, 2, "TRAP");
    Digita(d, colQuantita, 1, "100");
    Digita(d, colQuantita, 2, "2");
    Digita(d, colSconto, 2, "10+5");
    d.SalvaStampa1->Click();
  });
  bool tickTutti = false, pdfTick = false;
  int anteprima = 0, copieDialogo = 0;
  std::vector<std::string> domandeStampa;
  std::string pdfNome;
  qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
    tickTutti = w.CheckBox1_Mag.Checked && w.CheckBox2_Eco.Checked && w.CheckBox4_Sca.Checked && w.CheckBox5_Pno.Checked;
    pdfTick = w.CheckBox14.Visible && w.CheckBox14.Checked;
    // "Anteprima" shows the page.
    qortest::Script<TFormAntpSt>([&](TFormAntpSt& a) {
      anteprima = a.Image1.Width;
    });
    w.BitBtn8.Click();
    // The printer is the test's CUPS queue, chosen in the print dialog.
    ModalDriver::ScriptDialog("TPrintDialog", [&](TCommonDialog& cd) {
      auto& pd = static_cast<TPrintDialog&>(cd);
      copieDialogo = pd.Copies;
      return true;
    });
    w.BitBtn1.Click();
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) domandeStampa.push_back(r.Text);
    ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
      auto& sd = static_cast<TSaveDialog&>(cd);
      pdfNome = sd.FileName;
      sd.FileName = stampe + "/scelto.pdf";
      return true;
    });
    w.BitBtn_Pdf.Click();
    w.BitBtn2.Click();
  });
  principale.Voce("Vendite/Fatture/Nuova")->Click();
  ASSERT_EQ(ModalDriver::ShownOf("TFormFattSt").size(), 1u);
  for (const auto& r : ModalDriver::ShownOf("TFormDomand"))
    EXPECT_EQ(r.Text.find("Errore"), std::string::npos) << r.Text;
  EXPECT_TRUE(domandeStampa.empty()) << domandeStampa[0];
  EXPECT_EQ(ModalDriver::ShownOf("TPrintDialog").size(), 1u);
  EXPECT_EQ(copieDialogo, 1);
  EXPECT_TRUE(tickTutti);
  EXPECT_TRUE(pdfTick);
  EXPECT_GT(anteprima, 500) << "the page picture";
  EXPECT_EQ(pdfNome.rfind("Fattura 2026 A    01 Bianchi Forniture Srl", 0), 0u) << pdfNome;

  // What CUPS printed and the "-> PDF" file hold the invoice.
  ASSERT_TRUE(coda.Attendi(1)) << coda.Diagnosi();
  for (const std::string& pdf : {coda.FileStampa(), stampe + "/scelto.pdf"}) {
    const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
    for (const char* atteso : {"Bianchi Forniture Srl", "VITE6", "Vite M6 zincata", "100", "12,00", "TRAP",
                               "Trapano a percussione", "153,73", "165,73", "36,46", "202,19", "01234567897"})
      EXPECT_NE(testo.find(atteso), std::string::npos) << pdf << ": " << atteso << "\n" << testo;
  }
  // The digital copy of "Crea anche il PDF".
  const std::string digitali = RisolviCartellaImpostata(Cartelle.CartellaDocDigitali);
  EXPECT_TRUE(FileExists(UnisciPercorso(digitali, "Fattura 2026 A    01 Bianchi Forniture Srl.pdf"))) << digitali;

  // Postings: stock fell, one kind-4 journal movement per line, one statement movement, the
  // instalments, the three cash rows, and the header's bits.
  const int32_t numero = 1;
  auto quantita = [](int32_t codice) {
    ELEM* e = TrovaElementoCodice(ArchArticoli->PE, codice);
    std::string v;
    if (e) LeggiCampoDefElemento(ArchArticoli, e, 22, v);
    return LeggiNumeroOZero(v, 26);
  };
  EXPECT_EQ(quantita(1), 400);
  EXPECT_EQ(quantita(2), 8);
  auto movimenti = [] {
    const std::string b = qortest::ReadFileBytes(PercorsoPnotaMag(2026, false));
    std::vector<std::string> r;
    for (size_t i = DIM_MOV_MAG; i + DIM_MOV_MAG <= b.size(); i += DIM_MOV_MAG) {
      RecMovMag m;
      LeggiMovimentoRecord(TRecBuf(b.substr(i, DIM_MOV_MAG)), m);
      r.push_back(std::to_string(m.TipoMov) + " " + TogliSpazi(m.CodArt));
    }
    return r;
  };
  EXPECT_EQ(movimenti(), (std::vector<std::string>{"4 VITE6", "4 TRAP"}));
  ELEM* cliente = TrovaElementoCodice(ArchClienti->PE, 1);
  ASSERT_TRUE(cliente && CaricaEC(ArchClienti, cliente));
  EXPECT_EQ(StatoEstC.ListaEC.size(), 1u);
  const std::string scadenze = UnisciPercorso(RisolviCartella(Cartelle.CartellaScadenze), NomeFileScadenzario(1));
  const std::string rate = qortest::ReadFileBytes(scadenze);
  for (const char* rata : {"1/3 F", "2/3 F", "3/3 F", "P.IVA  01234567897 - ABI  03069 CAB  01600"}) EXPECT_NE(rate.find(rata), std::string::npos) << rata << "\n" << rate;
  auto righeCassa = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(cartellaPn))
      if (e.path().filename().string().rfind("M05", 0) == 0) n += qortest::ReadFileBytes(e.path().string()).find("EIF01") != std::string::npos;
    return n;
  };
  EXPECT_EQ(righeCassa(), 3);
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.NumDocAttivo = numero;
  ASSERT_TRUE(LeggiTestataDocumento());
  EXPECT_EQ(TestataDoc.Aggiornamenti, 15);
  EXPECT_EQ(TestataDoc.SegniUscita, 3);

  // Printed again: the ticks come unticked, "Già SCARICATO", nothing posted.
  ModalDriver::Reset();
  bool nessunTick = false, gia = false;
  qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
    nessunTick = !w.CheckBox1_Mag.Checked && !w.CheckBox2_Eco.Checked && !w.CheckBox4_Sca.Checked && !w.CheckBox5_Pno.Checked;
    gia = w.Label_Agg.Visible;
    ModalDriver::ScriptDialog("TPrintDialog", [](TCommonDialog&) { return true; }, 2);
    w.BitBtn1.Click();
    // "Magazzino" ticked again asks first; "No" posts nothing.
    w.CheckBox13.Checked = true;
    w.CheckBox1_Mag.Checked = true;
    qortest::Script<TFormDomand>([&](TFormDomand& d) {
      d.Button2_no.Click();
    });
    w.BitBtn1.Click();
    w.BitBtn2.Click();
  });
  ServiziStampaDoc.StampaDocumentoNumero(1, numero, 1);
  EXPECT_TRUE(nessunTick);
  EXPECT_TRUE(gia);
  const auto domande = ModalDriver::ShownOf("TFormDomand");
  ASSERT_EQ(domande.size(), 1u);
  EXPECT_NE(domande[0].Text.find("Documento:\"Bianchi Forniture Srl\" già scaricato. Confermi nuovo scarico"),
            std::string::npos)
      << domande[0].Text;
  EXPECT_EQ(ModalDriver::ShownOf("TFormFattSt").size(), 1u);
  EXPECT_EQ(quantita(1), 400);
  EXPECT_EQ(movimenti().size(), 2u);
  EXPECT_EQ(righeCassa(), 3);

  // The shipped layout edited: the next PDF follows it.
  CaricaModello(modello);
  ParametriModello.TestiCostanti[0] = "Ferramenta Neri";
  ASSERT_TRUE(SalvaModello(modello));
  qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
    ModalDriver::ScriptDialog("TSaveDialog", [&](TCommonDialog& cd) {
      static_cast<TSaveDialog&>(cd).FileName = stampe + "/modificato.pdf";
      return true;
    });
    w.BitBtn_Pdf.Click();
    w.BitBtn2.Click();
  });
  ServiziStampaDoc.StampaDocumentoNumero(1, numero, 1);
  EXPECT_NE(qortest::UscitaComando("pdftotext '" + stampe + "/modificato.pdf' -").find("Ferramenta Neri"), std::string::npos);

  principale.BitBtn1.Click();
}

// A first invoice on a fresh installation with no printer, its client without a payment code:
// "Stampa" says there is no printer and changes nothing (no question about statement files, no
// posting, no printer dialog); "Effettua solo aggiornamento" then posts stock, statement, cash
// journal and due dates (none: the client has no payment code) without a question or an error.
TEST_F(PercorsoFatturaTest, PrintWithoutAPrinterPostsNothingAndUpdateOnlyPostsAllWithoutQuestions) {
  struct SenzaStampanti {
    SenzaStampanti() {
      SetPrintHeadless(false);
      SetPrintersForTest({}, -1);
    }
    ~SenzaStampanti() {
      ResetPrinter();
      SetPrintHeadless(true);
    }
  } senzaStampanti;
  TForm1 principale;
  ApriPrincipale(principale);
  AccodaElementi(ArchClienti, {{{1, "Bianchi Forniture Srl"}}});
  AccodaElementi(ArchArticoli, {{{1, "VITE6"}, {3, "Vite M6 zincata"}, {4, "PZ"}, {5, "22"}, {6, "0,12"}, {22, "500"}}});
  auto quantita = [] {
    std::string v;
    LeggiCampoDefElemento(ArchArticoli, TrovaElementoCodice(ArchArticoli->PE, 1), 22, v);
    return LeggiNumeroOZero(v, 26);
  };
  auto testata = [] {
    DocAttivo.TipoDocAttivo = 1;
    DocAttivo.NumDocAttivo = 1;
    EXPECT_TRUE(LeggiTestataDocumento());
    return TestataDoc;
  };
  qortest::Script<TFormNumFat>([](TFormNumFat& f) { f.BitBtn1.Click(); });
  qortest::Script<TFormRicer>([](TFormRicer& r) {
    r.ComboBox_Testo1.Text = "Bianchi";
    r.Button_CercaArchivio.Click();
    r.StringGrid1.SelectCell(2, 1);
    r.Button_Ok.Click();
  });
  qortest::Script<TFormMfat1>([](TFormMfat1& f) { f.BitBtn_Dettaglio.Click(); });
  qortest::Script<TFormMfat3>([&](TFormMfat3& d) {
    Digita(d, colCodice, 1, "VITE6");
    Digita(d, colQuantita, 1, "100");
    d.SalvaStampa1->Click();
  });
  std::vector<std::string> dopoStampa;
  uint8_t flagDopoStampa = 99;
  double giacenzaDopoStampa = 0;
  bool tickTutti = false;
  qortest::Script<TFormFattSt>([&](TFormFattSt& w) {
    tickTutti = w.CheckBox1_Mag.Checked && w.CheckBox2_Eco.Checked && w.CheckBox4_Sca.Checked && w.CheckBox5_Pno.Checked;
    qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button1_si.Click(); }, -1);
    w.BitBtn1.Click();
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) dopoStampa.push_back(r.Text);
    giacenzaDopoStampa = quantita();
    flagDopoStampa = testata().Aggiornamenti;
    ModalDriver::Reset();
    qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button1_si.Click(); }, -1);
    w.BitBtn6.Click();
  });
  principale.Voce("Vendite/Fatture/Nuova")->Click();
  ASSERT_TRUE(tickTutti);
  EXPECT_EQ(dopoStampa, (std::vector<std::string>{
                            "Errore: Nessuna stampante disponibile: installare una stampante oppure creare il PDF."
                            "\r\nNessun documento è stato aggiornato: per aggiornarlo senza stamparlo usare "
                            "\"Effettua solo aggiornamento\""}));
  EXPECT_EQ(flagDopoStampa, 0);
  EXPECT_EQ(giacenzaDopoStampa, 500);
  // "Effettua solo aggiornamento": every posting, no question, no error, no print; it says what it did.
  std::vector<std::string> detti;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) detti.push_back(r.Text);
  EXPECT_EQ(detti, (std::vector<std::string>{"Aggiornamento eseguito: 1 documento aggiornato"}));
  EXPECT_TRUE(ModalDriver::ShownOf("TPrintDialog").empty());
  EXPECT_EQ(quantita(), 400);
  const RecTestataDoc t = testata();
  EXPECT_EQ(t.Aggiornamenti, 15);
  EXPECT_EQ(t.SegniUscita & 1, 0);
  EXPECT_EQ(t.CodiceScadenze, 300);
  ELEM* cliente = TrovaElementoCodice(ArchClienti->PE, 1);
  ASSERT_TRUE(cliente && CaricaEC(ArchClienti, cliente));
  EXPECT_EQ(StatoEstC.ListaEC.size(), 1u);
  LiberaEC();
  // No payment code, no due dates.
  EXPECT_FALSE(FileExists(UnisciPercorso(RisolviCartella(Cartelle.CartellaScadenze), NomeFileScadenzario(1))));

  // "Magazzino" > "Ricerca" on the item: the invoice's sale, one kind-4 row with its quantity and
  // amount.
  std::vector<std::string> riga;
  std::string risultato;
  qortest::Script<TFormPnMric>([&](TFormPnMric& r) {
    r.CheckBox10.Checked = true;
    r.Edit1.Text = "vite6";
    r.BitBtn2.Click();
    risultato = r.Label_Ris.Caption;
    riga = {r.JvSg.Cells(ColPmTipo, 1), r.JvSg.Cells(ColPmQta, 1), r.JvSg.Cells(ColRicImporto, 1)};
    r.BitBtn1.Click();
  });
  principale.Voce("Magazzino/Ricerca")->Click();
  EXPECT_EQ(risultato, "Trovata una sola registrazione.");
  EXPECT_EQ(riga, (std::vector<std::string>{"4 V-imm", "100", "12,00"}));
  principale.BitBtn1.Click();
}

}  // namespace
