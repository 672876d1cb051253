/*
 * Drives the window that merges letter models with an archive's clients: listing a binder's
 * models, editing, printing, deleting, and preparing an email text. The fixture holds three
 * clients in memory. Where a test needs models or ticked clients, it sets them up before building
 * the window, because the list of models is read at that point. Windows that open inside a click
 * are answered by scripts, so the scripts must be queued before that click.
 */
#include "exchange/qoScriviLett.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/qoGlobal.h"
#include "exchange/qoEditor.h"
#include "exchange/qoEditorForm.h"
#include "exchange/qoScriviLettForm.h"
#include "exchange/qoWriChiavi.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "support/ArchivioProva.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

using qortest::Script;

class ScriviLettereTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    qortest::ArchivioProva prova("CLIENTI", AClienti7, {{"Ragione Sociale", 20}, {"Email", 20}});
    for (const char* n : {"Alfa", "Beta", "Gamma"}) prova.Elemento({n, std::string(n) + "@x.it"});
    archivio.reset(prova.InMemoria());
    // Fields count from 1 here, so 2 is the Email column. PElemtr, the current client, starts on
    // Alfa; a test that needs another one moves it.
    archivio->DAT.iNcEmail = 2;
    archivio->PElemtr = archivio->PE;
  }
  void TearDown() override {
    archivio.reset();
    ArchiviTest::TearDown();
  }
  // Saves through a rich edit so that the model has the format the control itself writes. The
  // extension given in nome decides which binder lists the file.
  void Modello(const std::string& nome, const std::string& riga) {
    TForm f("TFormProva");
    TRichEdit r{&f};
    r.Lines.Add(riga);
    r.SaveToFile(dati + nome);
  }
  // Ticks the first n clients and unticks the rest, so a later call replaces an earlier choice.
  // With n = 2, Alfa and Beta are ticked and Gamma is not.
  void Scegli(int n) {
    int i = 0;
    for (ELEM* e = archivio->PE; e; e = e->Psucc) e->ValidoSel = i++ < n;
  }
  // The window as ApriScriviLettere prepares it, binder and flags given.
  std::unique_ptr<TFormWriteDoc> Finestra(int raccoglitore, bool stampa = true, bool email = false) {
    // The fields are filled before CaricaModelli, which lists the binder chosen in RadioGroup2.
    // The window borrows the archive by plain pointer, so it must be gone before TearDown frees
    // it; as a local of the test, it is.
    auto f = std::make_unique<TFormWriteDoc>();
    f->Archivio = archivio.get();
    f->StampaOk = stampa;
    f->EmailOk = email;
    f->RadioGroup2.ItemIndex = raccoglitore;
    f->CaricaModelli();
    return f;
  }
  // Entry 0 is the "<< Nuovo Modello >>" line, so real models start at index 1, which is why the
  // tests call Select(1) for their first model.
  static std::vector<std::string> Voci(const TFormWriteDoc& f) {
    std::vector<std::string> v;
    for (int i = 0; i < f.ListBox1.Items.Count(); ++i) v.push_back(f.ListBox1.Items[i]);
    return v;
  }
  struct Libera {
    void operator()(RecArchivio* a) const { delete a; }
  };
  std::unique_ptr<RecArchivio, Libera> archivio;
};

TEST_F(ScriviLettereTest, BinderListsItsModelsByTitle) {
  Modello("sollecito pagamento.m2c", "x");
  Modello("Auguri.m2c", "x");
  Modello("Altro.m1c", "x");
  Modello("Base.mlc", "x");
  Modello("Articolo.m2a", "x");
  auto f = Finestra(2);
  EXPECT_EQ(f->GroupBox1.Caption, " Modelli raccoglitore C ");
  EXPECT_EQ(Voci(*f), (std::vector<std::string>{"<< Nuovo Modello >>", "Auguri", "Sollecito Pagamento"}));
  EXPECT_EQ(f->BitBtn1.Caption, "Nuovo Modello");
  // With the new-model entry current there is no file to merge, so the button stays disabled until
  // a real model is selected.
  EXPECT_FALSE(f->BitBtn2.Enabled);
  // The title's capitals are not the file's: the real file is opened.
  f->ListBox1.Select(2);
  EXPECT_EQ(f->ModelloScelto(), dati + "sollecito pagamento.m2c");
  EXPECT_EQ(f->BitBtn1.Caption, "Modifica Modello");
  EXPECT_TRUE(f->BitBtn2.Enabled && f->Button_Canc.Enabled && f->Button_Email.Enabled);
  f->RadioGroup2.ItemIndex = 0;
  EXPECT_EQ(Voci(*f), (std::vector<std::string>{"<< Nuovo Modello >>", "Base"}));
}

TEST_F(ScriviLettereTest, SelectedElementsEachGetALetterUntilEsci) {
  Modello("Lettera.mlc", "Spett. {{201*Ragione_Sociale}}");
  Scegli(3);
  auto f = Finestra(0);
  EXPECT_TRUE(f->RadioGroup1.Visible);
  EXPECT_EQ(f->RadioGroup1.Items[0], "un solo Cliente");
  EXPECT_EQ(f->RadioGroup1.ItemIndex, 1);
  f->ListBox1.Select(1);
  std::vector<std::string> visti;
  int volta = 0;
  Script<TEditorMainForm>(
      [&](TEditorMainForm& e) {
        // Records first line, exit caption and whether the stop item shows, for example "Spett.
        // Alfa|S&uccessivo|E".
        visti.push_back(e.Editor.Lines[0] + "|" + e.FileExitItem->Caption + "|" + (e.FileStopItem->Visible ? "E" : "-"));
        // Leaves no changed text to ask about when the editor closes.
        e.Editor.Modified = false;
        // Esci on the second letter must end the run: had it gone on, Gamma would add a third
        // entry to visti.
        if (++volta == 2)
          e.FileStopItem->Click();
        else
          e.FileExitItem->Click();
      },
      -1);
  f->BitBtn2.Click();
  EXPECT_EQ(visti, (std::vector<std::string>{"Spett. Alfa|S&uccessivo|E", "Spett. Beta|S&uccessivo|E"}));
}

// A PC with no printer: each chosen client's letter is printed to the PDF named in the print
// dialog, which opens once per letter; the letter holds its own client only.
TEST_F(ScriviLettereTest, WithNoPrinterEachChosenLetterIsWrittenToItsPdf) {
  Modello("Lettera.mlc", "Spett. {{201*Ragione_Sociale}}");
  Scegli(2);
  auto f = Finestra(0);
  f->ListBox1.Select(1);
  ResetPrinter();
  SetPrintHeadless(false);
  SetPrintersForTest({}, -1);
  // One dialog script per letter, in the order of the clients. The name is captured by value
  // because the dialogs open after this loop has ended.
  for (const char* n : {"Alfa", "Beta"})
    ModalDriver::ScriptDialog("TPrintDialog", [this, n](TCommonDialog& d) {
      auto& p = dynamic_cast<TPrintDialog&>(d);
      EXPECT_TRUE(p.SoloFile);
      p.PrintFileName = dati + "lettera " + n + ".pdf";
      return true;
    });
  Script<TEditorMainForm>(
      [&](TEditorMainForm& e) {
        e.FilePrintItem->Click();
        e.Editor.Modified = false;
        e.FileExitItem->Click();
      },
      2);
  f->BitBtn2.Click();
  // Nothing left over means that both dialogs and both editors really opened.
  EXPECT_EQ(ModalDriver::PendingScripts(), 0);
  for (const char* n : {"Alfa", "Beta"}) {
    const std::string pdf = dati + "lettera " + n + ".pdf";
    ASSERT_TRUE(FileExists(pdf)) << pdf;
    const std::string testo = qortest::UscitaComando("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(testo.find(std::string("Spett. ") + n), std::string::npos) << testo;
    // Searching again just past the first "Spett. " finds no second greeting, so the PDF holds a
    // single letter.
    EXPECT_EQ(testo.find("Spett. ", testo.find("Spett. ") + 1), std::string::npos) << testo;
    EXPECT_EQ(testo.find("Gamma"), std::string::npos) << testo;
  }
  // The printer settings belong to neither the window nor the fixture, so the test puts them back
  // itself.
  ResetPrinter();
  SetPrintHeadless(true);
}

TEST_F(ScriviLettereTest, OneElementHidesTheChoiceAndMergesTheCurrentOne) {
  Modello("Lettera.mlc", "{{201*Ragione_Sociale}}");
  Scegli(1);
  // The ticked client is Alfa but the current one is Beta. With a single tick the window merges
  // the current client, hence "Beta" below, and the exit item reads "&Chiudi" because no letter
  // follows.
  archivio->PElemtr = archivio->PE->Psucc;
  auto f = Finestra(0);
  EXPECT_FALSE(f->RadioGroup1.Visible);
  f->ListBox1.Select(1);
  std::string visto;
  Script<TEditorMainForm>([&](TEditorMainForm& e) {
    visto = e.Editor.Lines[0] + "|" + e.FileExitItem->Caption;
    e.Editor.Modified = false;
    e.FileExitItem->Click();
  });
  f->BitBtn2.Click();
  EXPECT_EQ(visto, "Beta|&Chiudi");
}

TEST_F(ScriviLettereTest, ModelsOnlyWithoutPrintControls) {
  auto f = Finestra(0, false);
  for (TControl* c : std::initializer_list<TControl*>{&f->BitBtn2, &f->Label_data, &f->DateTimePicker1, &f->RadioGroup1})
    EXPECT_FALSE(c->Visible);
}

TEST_F(ScriviLettereTest, DeletingAModelAsksUnlessUnticked) {
  // Asked and refused keeps the file, asked and confirmed deletes it, and with the box unticked it
  // goes without a question.
  struct Caso {
    bool chiedi;
    std::vector<bool> risposte;
    bool resta;
  } casi[] = {{true, {false}, true}, {true, {true}, false}, {false, {}, false}};
  for (const Caso& c : casi) {
    ModalDriver::Reset();
    Modello("Vecchio.mlc", "x");
    auto f = Finestra(0);
    f->ListBox1.Select(1);
    f->CheckBox1.Checked = c.chiedi;
    for (bool r : c.risposte) qortest::Rispondi(r);
    f->Button_Canc.Click();
    EXPECT_EQ(FileExists(dati + "Vecchio.mlc"), c.resta);
    const auto d = qortest::Domande();
    // As many questions as scripted answers: one in the first two cases, none in the third.
    EXPECT_EQ(d.size(), c.risposte.size());
    if (!d.empty()) EXPECT_NE(d[0].find("Confermi cancellazione del modello: Vecchio"), std::string::npos) << d[0];
    EXPECT_EQ(Voci(*f).size(), c.resta ? 2u : 1u);
  }
}

TEST_F(ScriviLettereTest, TextForTheEmailIsPreparedUnseen) {
  Modello("Mail.mlc", "Gentile {{201*Ragione_Sociale}}");
  Scegli(1);
  auto f = Finestra(0, true, true);
  f->ListBox1.Select(1);
  f->Button_EmailClick(nullptr);  // an editor shown would fail the test: none is scripted
  EXPECT_TRUE(ScriviLettere.TestoEmailScelto);
  // The merged text is fetched from the editor module after the click, with the CR LF that closes
  // its one line.
  EXPECT_EQ(TestoEditorLettere(), "Gentile Alfa\r\n");
  EXPECT_EQ(f->ModalResult, mrOk);
  EXPECT_TRUE(ModalDriver::ShownOf("TEditorMainForm").empty());
}

TEST_F(ScriviLettereTest, NewModelEditedWithTheElementsDataAndListedAfterwards) {
  Scegli(1);
  auto f = Finestra(1);
  // The typed name has no extension. Binder 1 supplies .m1c, so the file on disk becomes "Nuovo
  // modello.m1c".
  ModalDriver::ScriptDialog("TSaveDialog", [this](TCommonDialog& cd) {
    static_cast<TOpenDialog&>(cd).FileName = dati + "Nuovo modello";
    return true;
  });
  Script<TEditorMainForm>([&](TEditorMainForm& e) {
    EXPECT_EQ(e.KeysMenu->Caption, "&Chiavi");
    e.KeyItems[201]->Click();
    e.FileSaveItem->Click();
    e.FileExitItem->Click();
  });
  f->BitBtn1.Click();
  EXPECT_TRUE(FileExists(dati + "Nuovo modello.m1c"));
  // The list is read again once the editor closes, so the new model appears without reopening the
  // window.
  EXPECT_EQ(Voci(*f), (std::vector<std::string>{"<< Nuovo Modello >>", "Nuovo Modello"}));
}

}  // namespace
