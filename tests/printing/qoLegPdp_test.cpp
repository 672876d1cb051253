/*
 * Works the print layout chooser through the routine used by document windows: layout files are
 * put in a temporary documents folder, a script is registered, and ScegliModelloStampa opens the
 * form, runs the script and returns the chosen name. The active document, the print state and the
 * large preview flag are globals, so the tests set what they rely on and check what the window
 * leaves behind. The same routine, given false, opens a file dialog instead of the form.
 */
#include "printing/qoLegPdp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "documents/qoSysFatStampa.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "printing/qoLegPdpForm.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "support/Finestre.h"
#include "support/TestEnv.h"

namespace legpdp_test {

// Copies the list into a vector, so that a whole list is compared at once and a mismatch prints
// its contents.
std::vector<std::string> Voci(const TStringList& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
  return v;
}

class Scelta : public qortest::QorTest {
 protected:
  void SetUp() override {
    QorTest::SetUp();
    Cartelle.CartellaDocumenti = dir;
    // A fixed screen size makes the window's computed height predictable.
    Screen->Width = 1024;
    Screen->Height = 768;
    RegistraServiziLegPdp();
  }

  // Layout files as named (their content is not read by the list).
  void Modelli(const std::vector<std::string>& nomi) {
    for (const std::string& n : nomi) qortest::WriteFileBytes(dir + n + ".Pdp", "");
  }

  // A layout with a sheet, so that its preview draws a picture.
  void ModelloConFoglio(const std::string& nome) {
    // The shared layout parameters are reset first, so nothing from an earlier layout gets into
    // the saved file. An A4 sheet with a detail area from 50 to 150 in steps of 10 is enough to
    // draw.
    ParametriModello = RecParametriModello{};
    ParametriModello.LarghezzaFoglio = 210;
    ParametriModello.AltezzaFoglio = 297;
    ParametriModello.YInizioDettaglio = 50;
    ParametriModello.YFineDettaglio = 150;
    ParametriModello.PassoDettaglio = 10;
    ASSERT_TRUE(SalvaModello(dir + nome + ".Pdp"));
  }

  // Opens the chooser through the document windows' routine and works it with fai.
  template <typename F>
  std::string Apri(const std::string& attuale, F fai) {
    // Registered before the modal call below, which runs it and then returns the name the chooser
    // settled on.
    qortest::Script<TFormLeggiPdp>([&](TFormLeggiPdp& f) { fai(f); });
    return ScegliModelloStampa(true, attuale, "1");
  }

  static void Tipo(TFormLeggiPdp& f, const std::string& voce) {
    // The entry is looked up by its text, so the tests do not depend on the order of the kinds.
    f.ComboBox_Tipo.Select(f.ComboBox_Tipo.Items.IndexOf(voce));
  }
  static void Spunta(TFormLeggiPdp& f, const std::string& etichetta) {
    const int i = f.CheckListBox_Etichette.Items.IndexOf(etichetta);
    // A failed assertion leaves just this helper, in time to keep -1 from reaching ToggleCheck;
    // the calling script goes on.
    ASSERT_GE(i, 0) << etichetta;
    f.CheckListBox_Etichette.ToggleCheck(i);
  }
};

TEST_F(Scelta, TheKindChoiceAndTheTagsFilterTheNames) {
  // Created out of order on purpose: the lists below are expected sorted. "ddt base" is shown as
  // "Ddt base", its first letter raised, and "1modello" belongs to no known kind, so it ends up
  // under Altri.
  Modelli({"F-lg-ca   Fattura con logo", "Fattura semplice", "D-ms-   Solo misure", "ddt base", "1modello",
           "O-lg", "Preventivo"});
  // Kind 1 makes the chooser open on Fatture.
  DocAttivo.TipoDocAttivo = 1;
  Apri("", [&](TFormLeggiPdp& f) {
    // Invoices first: the display drops the description, the hidden list keeps the file's name.
    EXPECT_EQ(f.ComboBox_Tipo.Text, "Fatture");
    EXPECT_EQ(Voci(f.ListBox_Modelli.Items), (std::vector<std::string>{"F-lg-ca", "Fattura semplice"}));
    EXPECT_EQ(Voci(f.ListBox_Nomi.Items),
              (std::vector<std::string>{"F-lg-ca   Fattura con logo", "Fattura semplice"}));
    EXPECT_EQ(Voci(f.CheckListBox_Etichette.Items),
              (std::vector<std::string>{"Codice Articolo", "Logo Azienda"}));
    EXPECT_TRUE(f.GroupBox_Etichette.Visible);
    EXPECT_EQ(f.GroupBox_Etichette.Caption, " Visualizza solo i modelli con ... ");

    Spunta(f, "Logo Azienda");
    EXPECT_EQ(Voci(f.ListBox_Modelli.Items), (std::vector<std::string>{"F-lg-ca"}));
    // With the logo tag still ticked, this turns the filter round: F-lg-ca is hidden and the
    // untagged layout comes back.
    f.CheckBox_Non.Click();
    EXPECT_EQ(Voci(f.ListBox_Modelli.Items), (std::vector<std::string>{"Fattura semplice"}));
    EXPECT_EQ(f.GroupBox_Etichette.Caption, " NON visualizzare i modelli con ... ");
    // The tags stay offered while they filter.
    EXPECT_EQ(f.CheckListBox_Etichette.Items.Count(), 2);

    struct Caso {
      const char* tipo;
      std::vector<std::string> nomi;
      bool etichette;
    };
    for (const Caso& c : {Caso{"DdT", {"D-ms-", "Ddt base"}, false},  // "-ms-" is never offered
                          Caso{"Ordini", {"O-lg"}, true},             // "-lg" matches "-lg-"
                          Caso{"Preventivi", {"Preventivo"}, false},
                          Caso{"Altri", {"1modello"}, false},
                          Caso{"Tutti",
                               {"1modello", "D-ms-", "Ddt base", "F-lg-ca", "Fattura semplice", "O-lg",
                                "Preventivo"},
                               true}}) {
      // Changing the kind drops the logo filter set above: O-lg and F-lg-ca are listed again
      // although both carry that tag.
      Tipo(f, c.tipo);
      EXPECT_EQ(Voci(f.ListBox_Modelli.Items), c.nomi) << c.tipo;
      EXPECT_EQ(f.GroupBox_Etichette.Visible, c.etichette) << c.tipo;
      EXPECT_EQ(f.CheckBox_Non.Visible, c.etichette) << c.tipo;
    }
    f.BitBtn_Annulla.Click();
  });
}

TEST_F(Scelta, TheTagTestAppendsAHyphenAndNonInvertsIt) {
  bool nessuna[kEtichetteOfferte] = {};
  bool logo[kEtichetteOfferte] = {};
  // Index 17 is the logo tag "-lg-", and index 1, used below, is the article code tag "-ca-".
  logo[17] = true;
  bool logoCodice[kEtichetteOfferte] = {};
  logoCodice[17] = logoCodice[1] = true;
  struct Caso {
    const char* nome;
    // A reference to the whole array keeps its size in the type and points at the locals above, so
    // they must outlive the table.
    const bool (&spunte)[kEtichetteOfferte];
    bool non, atteso;
  };
  // "F-lg" becomes "F-lg-" and matches, while "F-lgx-" does not. Several ticks must all be present
  // normally, but with Non a single match hides the layout. So "F-lg" with logo and article code
  // ticked is refused both ways, and Non is not a plain negation. With nothing ticked, both modes
  // accept.
  for (const Caso& c : {Caso{"Fattura", nessuna, false, true}, Caso{"Fattura", nessuna, true, true},
                        Caso{"F-lg", logo, false, true}, Caso{"F-lg", logo, true, false},
                        Caso{"F-lgx", logo, false, false}, Caso{"F-lg-ca", logoCodice, false, true},
                        Caso{"F-lg", logoCodice, false, false}, Caso{"F-lg", logoCodice, true, false},
                        Caso{"F-um-", logoCodice, true, true}})
    EXPECT_EQ(ModelloHaEtichette(c.nome, c.spunte, c.non), c.atteso) << c.nome << " " << c.non;
  // The description is cut from the name that starts with tags; three spaces in a plain name do
  // not cut it.
  EXPECT_EQ(NomeVisibileModello("F-lg-ca   Fattura con logo"), "F-lg-ca");
  EXPECT_EQ(NomeVisibileModello("Fattura   semplice"), "Fattura   semplice");
}

TEST_F(Scelta, TheDocumentIsMadeReadableAndItsLinesEmptiedAfterwards) {
  struct Caso {
    int numero, anno, numeroLetto, annoLetto;
  };
  DocAttivo.AnnoContabile = 2025;
  // Numbers of zero or less become 1, and the years 0 and 5000 are replaced by the accounting year
  // 2025. A usable pair such as 7 of 2024 is left alone. The correction stays in DocAttivo even
  // when the chooser is cancelled.
  for (const Caso& c : {Caso{0, 5000, 1, 2025}, Caso{-4, 0, 1, 2025}, Caso{7, 2024, 7, 2024}}) {
    DocAttivo.NumDocAttivo = c.numero;
    DocAttivo.AnnoLavoro = c.anno;
    Apri("", [](TFormLeggiPdp& f) { f.BitBtn_Annulla.Click(); });
    EXPECT_EQ(DocAttivo.NumDocAttivo, c.numeroLetto);
    EXPECT_EQ(DocAttivo.AnnoLavoro, c.annoLetto);
    EXPECT_EQ(ListaRigheDoc.PrimaRigaDoc, nullptr);
    EXPECT_FALSE(StatoStampa.LineeSpesse);
  }
}

TEST_F(Scelta, ConfirmingGivesTheChosenLayoutAndCancellingTheCurrentOne) {
  ModelloConFoglio("Fattura uno");
  ModelloConFoglio("Fattura due");
  DocAttivo.TipoDocAttivo = 1;
  // A click previews the layout, with thicker lines on the small preview.
  EXPECT_EQ(Apri("Fattura uno", [](TFormLeggiPdp& f) {
              // The list is sorted, so "Fattura due" is 0 and "Fattura uno" is 1: the current
              // layout is already selected on opening.
              EXPECT_EQ(f.ListBox_Modelli.ItemIndex, 1);
              EXPECT_EQ(f.GroupBox_Anteprima.Caption, " Anteprima: Fattura uno ");
              f.ListBox_Modelli.Select(0);
              EXPECT_EQ(f.GroupBox_Anteprima.Caption, " Anteprima: Fattura due ");
              EXPECT_TRUE(StatoStampa.LineeSpesse);
              ASSERT_TRUE(f.Image1.Picture);
              EXPECT_FALSE(f.Image1.Picture->Empty());
              f.BitBtn_Ok.Click();
            }),
            "Fattura due");
  EXPECT_EQ(Apri("Fattura uno", [](TFormLeggiPdp& f) {
              f.ListBox_Modelli.Select(0);
              // The selection has moved to another layout, yet cancelling returns the name passed
              // in.
              f.BitBtn_Annulla.Click();
            }),
            "Fattura uno");
  // A double click confirms too.
  EXPECT_EQ(Apri("Fattura due", [](TFormLeggiPdp& f) {
              f.ListBox_Modelli.Select(1);
              f.ListBox_Modelli.DblClick();
            }),
            "Fattura uno");
}

TEST_F(Scelta, TheLargePreviewNavigatesByOne) {
  ModelloConFoglio("Fattura a");
  ModelloConFoglio("Fattura b");
  ModelloConFoglio("Fattura c");
  DocAttivo.TipoDocAttivo = 1;
  EXPECT_EQ(Apri("Fattura a", [](TFormLeggiPdp& f) {
              EXPECT_FALSE(f.PanelNavigazione.Visible);
              f.BitBtn_Ingrandisci.Click();
              EXPECT_TRUE(SceltaModello.AnteprimaGrande);
              EXPECT_FALSE(f.PanelLista.Visible);
              EXPECT_TRUE(f.PanelNavigazione.Visible);
              EXPECT_EQ(f.WindowState, wsMaximized);
              // Thick lines serve the reduced picture, so they are switched off at full size.
              EXPECT_FALSE(StatoStampa.LineeSpesse);
              EXPECT_FALSE(f.BitBtn_Precedente.Enabled);
              // From the first of three, two steps reach the last, where going forward is
              // disabled; one step back leaves "Fattura b" to be selected.
              f.BitBtn_Successivo.Click();
              f.BitBtn_Successivo.Click();
              EXPECT_EQ(f.GroupBox_Anteprima.Caption, " Anteprima: Fattura c ");
              EXPECT_FALSE(f.BitBtn_Successivo.Enabled);
              EXPECT_TRUE(f.BitBtn_Precedente.Enabled);
              f.BitBtn_Precedente.Click();
              f.BitBtn_Seleziona.Click();
            }),
            "Fattura b");
  // The large preview is kept for the next opening, and reduced there.
  Apri("", [](TFormLeggiPdp& f) {
    EXPECT_TRUE(f.PanelNavigazione.Visible);
    // The flag is global and outlives the form, so it is turned off here rather than left on for
    // the next test.
    f.BitBtn_Riduci.Click();
    EXPECT_TRUE(f.PanelLista.Visible);
    EXPECT_EQ(f.WindowState, wsNormal);
    f.BitBtn_Annulla.Click();
  });
  EXPECT_FALSE(SceltaModello.AnteprimaGrande);
}

TEST_F(Scelta, EditAndDeleteWorkOnTheCurrentLayout) {
  ModelloConFoglio("Fattura semplice");
  ModelloConFoglio("Fattura bis");
  DocAttivo.TipoDocAttivo = 1;
  std::vector<std::string> aperti;
  // The editor is replaced by a recorder of its arguments. The "000" expected below is the kind, x
  // and y written one after the other, all zero.
  ServiziStampaDoc.ApriModificaModello = [&](const std::string& nome, const std::string& est, int tipo, int x,
                                             int y) {
    aperti.push_back(nome + "|" + est + "|" + std::to_string(tipo) + std::to_string(x) + std::to_string(y));
    return true;
  };
  Apri("Fattura semplice", [&](TFormLeggiPdp& f) {
    // Emptied beforehand, so that a picture found after the edit proves the preview was drawn
    // again.
    BitmapAnteprima() = TBitmap();
    f.BitBtn_Modifica.Click();
    EXPECT_EQ(aperti, (std::vector<std::string>{"Fattura semplice|Pdp|000"}));
    EXPECT_FALSE(BitmapAnteprima().Empty());  // previewed again
    qortest::Rispondi(false);
    // A refused confirmation must leave the file; the next answer accepts it, and the list is then
    // reread without the deleted name.
    f.BitBtn_Cancella.Click();
    EXPECT_TRUE(FileExists(dir + "Fattura semplice.Pdp"));
    qortest::Rispondi(true);
    f.BitBtn_Cancella.Click();
    EXPECT_FALSE(FileExists(dir + "Fattura semplice.Pdp"));
    EXPECT_EQ(Voci(f.ListBox_Modelli.Items), (std::vector<std::string>{"Fattura bis"}));
    // Its file gone, a second delete asks nothing.
    f.BitBtn_Cancella.Click();
    f.BitBtn_Annulla.Click();
  });
  // Three clicks on delete but two questions: the refused one and the accepted one.
  const std::vector<std::string> attese(2, "Confermi cancellazione modello \"Fattura semplice\"");
  EXPECT_EQ(qortest::Domande(), attese);
}

TEST_F(Scelta, WithoutAStoredPlaceTheWindowTakesNineTenthsOfTheScreenHeight) {
  int altezza = 0, larghezza = 0, larghezzaDisegnata = 0, alto = -1;
  Apri("", [&](TFormLeggiPdp& f) {
    altezza = f.Height;
    larghezza = f.Width;
    alto = f.Top;
    f.BitBtn_Annulla.Click();
  });
  {
    TFormLeggiPdp f;
    // A form that was not opened through the chooser still has its designed size, the base for the
    // expected width.
    larghezzaDisegnata = f.Width;
    // Nine tenths of 768 is 691.2, cut to 691. The width then grows by 0.707 of the added height,
    // the ratio of an A4 sheet (210 / 297), so the preview keeps its proportions.
    EXPECT_EQ(altezza, 691);
    EXPECT_EQ(larghezza, larghezzaDisegnata + static_cast<int>((691 - f.Height) * 0.707));
  }
  EXPECT_EQ(alto, 1);
}

TEST_F(Scelta, TheFileDialogOffersParameterFilesAndCancelKeepsTheName) {
  std::string titolo, filtro, cartella;
  std::string risposta;
  // Called again before each dialog. The answer is captured by reference and read when the dialog
  // opens, so risposta has to be set by then; an empty one stands for cancelling.
  auto script = [&] {
    ModalDriver::ScriptDialog("TOpenDialog", [&](TCommonDialog& d) {
      auto& o = static_cast<TOpenDialog&>(d);
      titolo = o.Title;
      filtro = o.Filter;
      cartella = o.InitialDir;
      // The current name is not proposed: the dialog starts empty even when "Vecchio" is passed.
      EXPECT_EQ(o.FileName, "");
      o.FileName = risposta;
      return !risposta.empty();
    });
  };
  risposta = dir + "Bolla.Pdp";
  script();
  // The folder and the extension are both dropped from the chosen path.
  EXPECT_EQ(ScegliModelloStampa(false, "Vecchio", "3"), "Bolla");
  EXPECT_EQ(titolo, "Parametri per la stampa su modulo prestampato 3");
  EXPECT_EQ(filtro, "File Parametri |*.Pdp");
  EXPECT_EQ(cartella, RisolviCartellaImpostata(Cartelle.CartellaDocumenti));
  risposta = "";
  script();
  EXPECT_EQ(ScegliModelloStampa(false, "Vecchio", "3"), "Vecchio");
  risposta = dir + "Etichette.Etq";
  script();
  // Unlike ScegliModelloStampa, this routine drops the folder but keeps the extension.
  EXPECT_EQ(ScegliFileParametri("x", "Etichette", "Etq"), "Etichette.Etq");
}

}  // namespace legpdp_test
