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
