// The print window driven headless: what it shows for each kind, the ticks and rows it hands to
// the print pass, and the buttons that close it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoParUlt.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobal.h"
#include "archive/qoPnotServizi.h"
#include "common/qoMessagg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "documents/qoSysFatStampa.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "documents/qoSysFat.h"
#include "support/DocumentoProva.h"
#include "support/ArchiviDistribuiti.h"
#include "support/ArchivioProva.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

namespace {

class FattStWinTest : public qortest::ArchiviTest {
 protected:
  std::vector<std::string> stampe;
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
    // Three small archives with one element each, as the window loads them.
    for (auto [nome, tipo] : {std::pair{"ARTICOLI", AArticoli78}, {"CLIENTI", AClienti7}, {"FORNITOR", AFornitori7}})
      ASSERT_TRUE(qortest::ArchivioProva(nome, tipo, {{"Codice", 10, 0, false, 0}}).CodiceRecord(2).NumeroArchivio(5).Testo("Rossi").Scrivi());
    for (auto [p, tipo] : {std::pair{&ArchArticoli, AArticoli78}, {&ArchClienti, AClienti7}, {&ArchFornitori, AFornitori7},
                           {&ArchPersonale, APersonale78}}) {
      *p = new RecArchivio;
      (*p)->TipoArc7 = tipo;
    }
    PassiStampaDoc.DialogoStampante = [] { return true; };
    PassiStampaDoc.LeggiDocumentoStampa = [](int32_t n) { DocAttivo.NumDocAttivo = n; };
    PassiStampaDoc.RegistraMagazzino = [this](int t) { stampe.push_back("mag" + std::to_string(t)); return true; };
    PassiStampaDoc.SalvaTestata = [] { return true; };
    PassiStampaDoc.StampaModello = [this](const std::string& m) { stampe.push_back(m); return true; };
  }
  void TearDown() override {
    ArchiviTest::TearDown();
    LiberaFinestraAttesa();
  }
  // Opens the window on kind tipo and runs azione on it while it is shown.
  void Apri(int tipo, int numero, const std::function<void(TFormFattSt&)>& azione) {
    bool visto = false;
    qortest::Script<TFormFattSt>([&](TFormFattSt& f) {
      visto = true;
      azione(f);
    });
    StampaDocumentoNumeroFinestra(tipo, numero, 1);
    EXPECT_TRUE(visto);
  }
};

TEST_F(FattStWinTest, TicksAndTabsByKind) {
  Apri(1, 0, [](TFormFattSt& f) {
    EXPECT_EQ(f.Caption, "Stampa " + LeggiNomeTipoDoc());
    EXPECT_TRUE(f.CheckBox1_Mag.Visible && f.CheckBox2_Eco.Visible && f.CheckBox4_Sca.Visible &&
                f.CheckBox5_Pno.Visible);
    EXPECT_EQ(f.CheckBox1_Mag.Caption, "Magazzino");
    EXPECT_TRUE(f.TabPrimaNota.TabVisible);
    EXPECT_EQ(f.Button_cl.Caption, "Cliente");
    // The initial cash-journal rows.
    EXPECT_EQ(f.EditR[0].Text, "EIF01");
    EXPECT_EQ(f.ComboBoxR[2].Text, "06");
    EXPECT_FALSE(f.CheckBoxR[0].Enabled);  // until "Consenti Modifica"
  });
  Apri(2, 0, [](TFormFattSt& f) {
    EXPECT_TRUE(f.CheckBox1_Mag.Visible);
    EXPECT_EQ(f.CheckBox1_Mag.Caption, "Quantità Attuale");
    EXPECT_FALSE(f.CheckBox2_Eco.Visible || f.CheckBox4_Sca.Visible || f.CheckBox5_Pno.Visible);
    EXPECT_FALSE(f.TabPrimaNota.TabVisible);
  });
  Apri(5, 0, [](TFormFattSt& f) {
    EXPECT_FALSE(f.CheckBox1_Mag.Visible || f.CheckBox2_Eco.Visible || f.GroupAgg.Visible);
    EXPECT_EQ(f.Button_cl.Caption, "Fornitore");
  });
}

TEST_F(FattStWinTest, ModuleSixCaptionAndToggle) {
  Apri(1, 0, [](TFormFattSt& f) {
    f.Edit_[5].Text = "Etichetta";
    f.AggiornaVisibilita();
    EXPECT_TRUE(f.CheckBox_St6.Visible);
    EXPECT_EQ(f.CheckBox_St6.Caption, "St. anche : Etichetta");
    f.RadioButton_[5].Checked = true;
    f.ModuloClick(&f.RadioButton_[5]);
    EXPECT_FALSE(f.CheckBox_St6.Visible);  // module 6 is the active one

    const bool prima = f.CheckBox1_Mag.Checked;
    f.Button4.Click();
    EXPECT_EQ(f.CheckBox1_Mag.Checked, !prima);
    EXPECT_EQ(f.CheckBox2_Eco.Checked, !prima);
    EXPECT_EQ(f.BitBtn6.Visible, !prima);
  });
}

TEST_F(FattStWinTest, RowsResetAskFirstAndSaveAsText) {
  Apri(1, 0, [](TFormFattSt& f) {
    f.CheckBox12.Checked = true;
    f.CheckBox12Click(nullptr);
    EXPECT_TRUE(f.ButtonAzzera.Visible && f.CheckBoxR[0].Enabled);
    qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button1_si.Click(); });
    f.ButtonAzzera.Click();
    EXPECT_EQ(f.EditR[0].Text, "");
    EXPECT_TRUE(f.CheckBoxR[1].Checked);
    f.ButtonSalva.Click();
    EXPECT_EQ(UltFattSt.FattStUltimo, "S|||S|||S|||");
    // Kept in the preferences file: the next run reads the rows back.
    UltFattSt.FattStUltimo.clear();
    ASSERT_TRUE(CaricaParametriUltima(PercorsoParametriUltima()));
    EXPECT_EQ(UltFattSt.FattStUltimo, "S|||S|||S|||");
    f.ButtonIniz.Click();
    EXPECT_EQ(f.EditR[1].Text, "EIF01");
    f.ButtonLeggi.Click();
    EXPECT_EQ(f.EditR[1].Text, "");
  });
}

TEST_F(FattStWinTest, StockOnlyButtonPostsAndCloses) {
  OpzioniComuni.ComandiRiservati = true;
  Apri(2, 0, [](TFormFattSt& f) {
    f.RadioButton3.Checked = true;
    f.SpinEdit4.Value = 3;
    ASSERT_TRUE(f.Button_SoloMag.Visible);
    f.Button_SoloMag.Click();
    EXPECT_EQ(f.ModalResult, mrOk);
  });
  EXPECT_EQ(stampe, (std::vector<std::string>{"mag3"}));
}

TEST_F(FattStWinTest, PrintButtonPrintsTheActiveModule) {
  Apri(4, 0, [](TFormFattSt& f) {
    f.SpinEdit4.Value = 2;
    EXPECT_EQ(f.Edit_[0].Text, "Preventivo Def");  // the kind's own layout
    f.Edit_[1].Text = "Altro";
    f.RadioButton_[1].Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_EQ(stampe, (std::vector<std::string>{"Altro.Pdp"}));
}

// "Stampa" with no printer: one message, and neither the PDF copy nor the sixth module's pass
// (which would say it again for every document).
TEST_F(FattStWinTest, PrintWithoutAPrinterMakesNoCopyAndNoSixthModulePass) {
  PassiStampaDoc.StampanteDisponibile = [] { return false; };
  Cartelle.CartellaDocDigitali = dati + "Digitali";
  Apri(1, 0, [](TFormFattSt& f) {
    f.SpinEdit4.Value = 2;
    f.Edit_[5].Text = "Sesto";
    f.AggiornaVisibilita();
    ASSERT_TRUE(f.CheckBox14.Visible && f.CheckBox_St6.Visible);
    f.CheckBox14.Checked = true;
    f.CheckBox_St6.Checked = true;
    f.BitBtn1.Click();
  });
  EXPECT_TRUE(stampe.empty());
  EXPECT_FALSE(DirectoryExists(dati + "Digitali"));
  ASSERT_EQ(ModalDriver::ShownOf("TFormDomand").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormDomand")[0].Text.rfind("Errore: Nessuna stampante disponibile", 0), 0u);
}

// "-> PDF" on a range names each file from its document in the exchange folder (made when missing),
// without asking or a message, and marks each header; on one document it asks the name, and a
// cancelled dialog writes nothing.
TEST_F(FattStWinTest, PdfOfARangeNamesTheFilesAndACancelledNameWritesNothing) {
  ASSERT_TRUE(CopyFile(qortest::CartellaArchiviDistribuiti() + "Fattura Def.Pdp", dati + "Fattura Def.Pdp"));
  Cartelle.CartellaScambio = dati + "Scambio";
  std::vector<int> segnati;
  PassiStampaDoc.LeggiDocumentoStampa = [](int32_t n) {
    DocAttivo.NumDocAttivo = n;
    TestataDoc = RecTestataDoc{};
    TestataDoc.NomeDocumento = "Fattura";
    TestataDoc.NomeDestinatario = "Rossi Srl";
    TestataDoc.NumeroDoc = n;
  };
  PassiStampaDoc.SalvaTestata = [&segnati] {
    segnati.push_back(DocAttivo.NumDocAttivo * 10 + TestataDoc.SegniUscita);
    return true;
  };
  Apri(1, 0, [](TFormFattSt& f) {
    f.RadioButton4.Checked = true;
    f.SpinEdit1.Value = 3;
    f.SpinEdit2.Value = 5;
    f.BitBtn_Pdf.Click();
  });
  for (const char* n : {"03", "04", "05"})
    EXPECT_TRUE(FileExists(dati + "Scambio/Fattura 2024 A    " + n + " Rossi Srl.pdf")) << n;
  EXPECT_EQ(segnati, (std::vector<int>{32, 42, 52}));
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());
  EXPECT_TRUE(ModalDriver::ShownOf("TSaveDialog").empty());

  segnati.clear();
  ModalDriver::Reset();
  ModalDriver::ScriptDialog("TSaveDialog", [](TCommonDialog&) { return false; });
  Apri(1, 0, [](TFormFattSt& f) {
    f.SpinEdit4.Value = 7;
    f.BitBtn_Pdf.Click();
  });
  EXPECT_EQ(ModalDriver::ShownOf("TSaveDialog").size(), 1u);
  EXPECT_TRUE(segnati.empty());
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDomand").empty());
}

}  // namespace

namespace {
// The page "Documento" shows each control at a place of its own: "Già SCARICATO" stood over the
// "Fatture" series and the range's "a numero" box under the series group.
TEST(FattStAspetto, TheDocumentPagesControlsDoNotOverlap) {
  TFormFattSt f;
  const std::vector<TControl*> figli = f.TabDocumento.Controls();
  for (size_t i = 0; i < figli.size(); ++i)
    for (size_t j = i + 1; j < figli.size(); ++j) {
      const TRect a = figli[i]->BoundsRect(), b = figli[j]->BoundsRect();
      const bool sovrapposti = a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
      EXPECT_FALSE(sovrapposti) << figli[i]->Caption << " / " << figli[j]->Caption << " (" << i << ", " << j << ")";
    }
}
}  // namespace

namespace {

// "Modifica" of the tab "Modulo" opens the editor on the chosen slot's layout, as a document
// layout and at no point.
TEST_F(FattStWinTest, ModifyOpensTheEditorOnTheChosenModule) {
  std::vector<std::string> aperti;
  ServiziStampaDoc.ApriModificaModello = [&](const std::string& nome, const std::string& est, int tipo, int x, int y) {
    aperti.push_back(nome + "." + est + " " + std::to_string(tipo) + " " + std::to_string(x) + "," + std::to_string(y));
    return true;
  };
  Apri(1, 0, [](TFormFattSt& f) {
    f.Edit_[1].Text = "Fattura Due";
    f.RadioButton_[1].Checked = true;
    f.BitBtn3.Click();
    f.BitBtn2.Click();
  });
  EXPECT_EQ(aperti, (std::vector<std::string>{"Fattura Due.Pdp 0 0,0"}));
}

}  // namespace

namespace {

// A double click on a posting row's code opens the code chooser on the row's account.
TEST_F(FattStWinTest, RowCodeDoubleClickChoosesACodeOfTheRowsAccount) {
  ServiziPrimaNota.CaricaComboConti = [](TComboBox& c, bool) {
    c.Items.Clear();
    c.Items.Add("06  Banca");
  };
  std::vector<std::string> chiamate;
  ServiziPrimaNota.ScegliCodiceMovimento = [&](int ins, int grp, int schema, std::string& codice, std::string& d) {
    chiamate.push_back(std::to_string(ins) + std::to_string(grp) + std::to_string(schema));
    codice = "E0009";
    d = "Incassi";
    return true;
  };
  Apri(1, 0, [](TFormFattSt& f) {
    f.CheckBox12.Checked = true;
    f.ComboBoxR[1].ItemIndex = -1;
    f.EditR[1].DblClick();  // no account: nothing opens
    EXPECT_EQ(f.EditR[1].Text, "EIF01");
    ASSERT_EQ(f.ComboBoxR[2].Text, "06  Banca");
    f.EditR[2].DblClick();
    EXPECT_EQ(f.EditR[2].Text, "E0009");
  });
  EXPECT_EQ(chiamate, std::vector<std::string>{"110"});
}

}  // namespace

namespace {

// A layout file of the documents folder with a description.
void ScriviModello(const std::string& cartella, const std::string& nome, const std::string& descrizione) {
  AzzeraModello();
  ParametriModello.Annotazioni = descrizione;
  ASSERT_TRUE(SalvaModello(cartella + nome + ".Pdp"));
}

// The tab "Modulo": when it shows, the empty slots take the kind's layout files, each row shows
// its layout's description, the chosen row stands out, and "St. anche" names module 6 by its
// description.
TEST_F(FattStWinTest, ModuleTabLooksForLayoutsAndShowsTheirDescriptions) {
  ScriviModello(dati, "Fattura Def", "Fattura con logo");
  ScriviModello(dati, "Fattura Sei", "Copia per il vettore");
  ScriviModello(dati, "Fnuova", "");
  // Slots 2 to 5 empty: a layout of the kind's letter is looked for when the tab shows.
  DocAttivo.TipoDocAttivo = 1;
  LeggiParametriDocumento(CreaNomeFileSysDoc(1));
  RecParametriDocumento& p = ParametriDocumento;
  p.Modulo1 = "Fattura Def";
  p.Modulo2 = p.Modulo3 = p.Modulo4 = p.Modulo5 = "";
  p.Modulo6 = "Fattura Sei";
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  Apri(1, 0, [](TFormFattSt& f) {
    EXPECT_EQ(f.Edit_[1].Text, "");
    f.PageControl1.ActivePage = &f.TabModulo;
    EXPECT_EQ(f.Edit_[1].Text, "Fnuova");
    EXPECT_EQ(f.Label_[0].Caption, "Fattura con logo");
    EXPECT_EQ(f.Label_[1].Caption, "");
    EXPECT_EQ(f.Label_[5].Caption, "Copia per il vettore");
    EXPECT_EQ(f.CheckBox_St6.Caption, "St. anche : Copia per il vettore");
    // The settings file keeps the slot found.
    ParametriDocumento.Modulo2.clear();
    LeggiParametriDocumento(CreaNomeFileSysDoc(1));
    EXPECT_EQ(ParametriDocumento.Modulo2, "Fnuova");

    // A click on a row's description chooses the row.
    f.Label_[2].Click();
    EXPECT_TRUE(f.RadioButton_[2].Checked);
    EXPECT_EQ(f.Label_[2].Font.Color, clRed);
    EXPECT_EQ(f.Label_[0].Font.Color, clBlack);
    EXPECT_EQ(f.Edit_[2].Color, ColoriFinestre.ColoreEvidenzia1);
    EXPECT_EQ(f.Edit_[0].Color, clWindow);

    // "Sfoglia ..." with the chooser shows the chosen layout's description; with the plain file
    // dialog none.
    f.RadioButton_[0].Checked = true;
    f.ModuloClick(&f.RadioButton_[0]);
    ServiziStampaDoc.ScegliModelloStampa = [](bool, const std::string&, const std::string&) {
      return std::string("Fattura Sei");
    };
    f.Button1.Click();
    EXPECT_EQ(f.Edit_[0].Text, "Fattura Sei");
    EXPECT_EQ(f.Label_[0].Caption, "Copia per il vettore");
    f.CheckBox11.Checked = false;
    f.Button1.Click();
    EXPECT_EQ(f.Label_[0].Caption, "");
    f.BitBtn2.Click();
  });
}

// With modules 1 and 2 tied to the invoice types, their labels say which invoice each prints.
TEST_F(FattStWinTest, ModuleLabelsOfDeferredAndImmediateInvoices) {
  ScriviModello(dati, "Fattura Def", "Standard");
  DocAttivo.TipoDocAttivo = 1;
  LeggiParametriDocumento(CreaNomeFileSysDoc(1));
  ParametriDocumento.Moduli1Differite2Immediate = true;
  ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  Apri(1, 0, [](TFormFattSt& f) {
    f.Edit_[1].Text = "Nessuno";
    f.PageControl1.ActivePage = &f.TabModulo;
    EXPECT_EQ(f.Label_[0].Caption, "F.Differita - Standard");
    EXPECT_EQ(f.Label_[1].Caption, "Modulo Fattura Immediata");
  });
}

// "Non stampare peso" and "Stampare dimensioni dati" reach the print driver, and the first stays
// for the run once the window closes.
TEST_F(FattStWinTest, WeightAndFrameBoxesReachThePrint) {
  bool senzaPeso = false, cornici = false;
  PassiStampaDoc.StampaModello = [&](const std::string&) {
    senzaPeso = UltFattSt.FattStNoPesoOk;
    cornici = CorniciDati.Attive;
    return true;
  };
  UltFattSt.FattStNoPesoOk = false;
  Apri(4, 0, [](TFormFattSt& f) {
    f.SpinEdit4.Value = 2;
    EXPECT_FALSE(f.CheckBox10.Checked);
    f.CheckBox10.Checked = true;
    f.CheckBox7.Checked = true;
    f.BitBtn1.Click();
    f.BitBtn2.Click();
  });
  EXPECT_TRUE(senzaPeso);
  EXPECT_TRUE(cornici);
  EXPECT_TRUE(UltFattSt.FattStNoPesoOk);
  // The next opening shows both as they were left.
  Apri(4, 0, [](TFormFattSt& f) {
    EXPECT_TRUE(f.CheckBox10.Checked);
    EXPECT_TRUE(f.CheckBox7.Checked);
    f.CheckBox7.Checked = false;
    f.BitBtn2.Click();
  });
  CorniciDati.Attive = false;
}

// Help on the tab "Filconad" is the Filconad page, elsewhere the kind's page.
TEST_F(FattStWinTest, HelpOfTheFilconadTab) {
  std::vector<std::string> pagine;
  ModalDriver::Script("TFormHelpHtml", [&](TForm&) {});
  Apri(1, 0, [](TFormFattSt& f) {
    f.TabFilconad.TabVisible = true;
    f.PageControl1.ActivePage = &f.TabFilconad;
    f.BitBtn5.Click();
    f.PageControl1.ActivePage = &f.TabDocumento;
    f.BitBtn5.Click();
  });
  TStringList l;
  ASSERT_TRUE(l.LoadFromFile(PercorsoProgramma("Arg_Help.dat")));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_NE(l[0].find(" -> filconad.html"), std::string::npos) << l[0];
  EXPECT_NE(l[1].find("stampa_fatture.html"), std::string::npos) << l[1];
}

// The rows of "Prima Nota": leaving a code completes it and shows its description from the row's
// account; the button beside it chooses among that account's codes; a row without its tick shows
// none of them.
TEST_F(FattStWinTest, PostingRowCodesAreCompletedAndDescribed) {
  Cartelle.CartellaPrimaNota = dati;
  qortest::WriteFileBytes(dati + "CodCassa.cmv", "E0001\r\nIncasso fattura\r\nE0012\r\nAcconto\r\n");
  ServiziPrimaNota.CaricaComboConti = [](TComboBox& c, bool) {
    c.Items.Clear();
    c.Items.Add("04  Cassa");
    c.Items.Add("06  Banca");
  };
  ServiziPrimaNota.ScegliCodiceMovimento = [](int, int, int, std::string& codice, std::string& d) {
    codice = "E0012";
    d = "Acconto";
    return true;
  };
  Apri(1, 0, [](TFormFattSt& f) {
    f.CheckBox12.Checked = true;
    EXPECT_EQ(f.ComboBoxR[0].Text, "04  Cassa");
    struct Caso {
      const char* scritto;
      const char* codice;
      const char* descrizione;
    } casi[] = {{"e1", "E0001", "Incasso fattura"}, {"+12", "E0012", "Acconto"}, {"E9", "E0009", ""}};
    for (const Caso& c : casi) {
      f.EditR[0].Text = c.scritto;
      f.EditR[0].OnExit(&f.EditR[0]);
      EXPECT_EQ(f.EditR[0].Text, c.codice) << c.scritto;
      EXPECT_EQ(f.LabelR[0].Caption, c.descrizione) << c.scritto;
    }
    f.ComboBoxR[1].ItemIndex = 1;
    f.ButtonR[1].Click();
    EXPECT_EQ(f.EditR[1].Text, "E0012");
    EXPECT_EQ(f.LabelR[1].Caption, "Acconto");
    f.CheckBoxR[2].Checked = false;
    EXPECT_FALSE(f.EditR[2].Visible || f.ComboBoxR[2].Visible || f.ButtonR[2].Visible || f.LabelR[2].Visible);
    EXPECT_TRUE(f.LabelR[0].Visible && f.ButtonR[0].Visible);
    // The rows kept keep the account number alone.
    f.ButtonSalva.Click();
    EXPECT_EQ(UltFattSt.FattStUltimo.substr(0, 11), "S|E0009|04|");
  });
}

// "Magazzino" alone records the stock posting in the document, so a later "Stampa" that would
// post it again asks "già scaricato" first.
TEST_F(FattStWinTest, StockOnlyPassThenPrintAsksAlreadyPosted) {
  OpzioniComuni.ComandiRiservati = true;
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  ArchClienti->NUMARCH = 5;  // as the window loads it: the document files carry its number
  ASSERT_TRUE(qortest::DocumentoProva(1).Destinatario(2, "Rossi").Data(3, 4, 2024).Salva());
  AzzeraStatoFattSt();  // the real steps: the document is read and its header written back
  PassiStampaDoc.RegistraMagazzino = [this](int t) { stampe.push_back("mag" + std::to_string(t)); return true; };
  PassiStampaDoc.StampaModello = [this](const std::string& m) { stampe.push_back(m); return true; };
  PassiStampaDoc.DialogoStampante = [] { return true; };
  Apri(1, 1, [](TFormFattSt& f) {
    ASSERT_TRUE(f.Button_SoloMag.Visible);
    f.CheckBox14.Checked = false;  // no PDF copy
    f.Button_SoloMag.Click();
  });
  EXPECT_EQ(stampe, (std::vector<std::string>{"mag4"}));
  // The pass says what it did, and nothing else.
  for (const auto& d : ModalDriver::ShownOf("TFormDomand"))
    EXPECT_EQ(d.Text, "Aggiornamento eseguito: 1 documento aggiornato");

  Apri(1, 1, [](TFormFattSt& f) {
    EXPECT_TRUE(f.Label_Agg.Visible);  // "Già SCARICATO"
    EXPECT_FALSE(f.CheckBox1_Mag.Checked);
    f.CheckBox1_Mag.Checked = true;
    f.CheckBox14.Checked = false;  // no PDF copy
    qortest::Script<TFormDomand>([](TFormDomand& d) { d.Button2_no.Click(); });
    f.BitBtn1.Click();
    f.BitBtn2.Click();
  });
  int giaScaricato = 0;
  for (const auto& d : ModalDriver::ShownOf("TFormDomand"))
    giaScaricato += d.Text.find("Documento:\"Rossi") != std::string::npos &&
                    d.Text.find("\" già scaricato. Confermi nuovo scarico") != std::string::npos;
  EXPECT_EQ(giaScaricato, 1);
  // "No": printed, not posted again.
  EXPECT_EQ(stampe.size(), 2u);
  EXPECT_EQ(stampe[0], "mag4");
}

}  // namespace
