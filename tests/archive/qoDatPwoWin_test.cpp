// The administrator's window of users, passwords and access rights.
#include <gtest/gtest.h>

#include "archive/qoDatPwo.h"
#include "archive/qoDatPwoForm.h"
#include "archive/qoParMul.h"
#include "archive/qoPasswoForm.h"
#include "common/qoDomandForm.h"
#include "common/qoVisAggForm.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "support/TestEnv.h"
#include "support/Finestre.h"

using qortest::Rispondi;

namespace {

using F = TFormDatiPassword;
// The cast is to a reference, so a form of another type throws std::bad_cast instead of giving a
// null pointer.
F& Dp(TForm& f) { return dynamic_cast<F&>(f); }

// A modal window blocks its caller, so each test queues its scripts first: the password dialog,
// then the users window, then any answers to questions. ApriControlloAccessi then plays them as
// the windows open, and the test checks the global tables, the files and the recorded windows
// afterwards. The usual start is to fill Utenti and call SalvaUtenti, since the window shows what
// the file holds.
class DatiPasswordTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    Cartelle.CartellaDocumenti = dati;
  }
  // The administrator's password dialog, answered.
  static void Amministratore(const std::string& password = "SYSD CIE") {
    // The password is captured by value because the script runs later, when this function has
    // already returned.
    qortest::Script<TFormPassWord>([password](TFormPassWord& d) {
      d.Edit_Password.Text = password;
      d.BitBtn_Ok.Click();
    });
  }
  static void Utente(int n, const std::string& nome, const std::string& password, const std::string& lettere,
                     const std::string& parziali = "", bool abilitato = true) {
    // Fills the tables in memory alone; SalvaUtenti must follow for the entry to reach the users
    // file.
    Utenti.NomeUtente[n] = nome;
    Utenti.PasswordUtente[n] = password;
    Utenti.LettereAccesso[n] = lettere;
    Utenti.AccessiParziali[n] = parziali;
    Utenti.UtenteAbilitato[n] = abilitato;
  }
  // Presses Enter in a cell of the users grid after typing the text there.
  static void Scrivi(F& d, int c, int r, const std::string& testo) {
    d.StringGridUtente.Col = c;
    d.StringGridUtente.Row = r;
    d.StringGridUtente.EditCell(c, r, testo);
    d.StringGridUtente.KeyDown(VK_RETURN);
  }
  std::vector<std::string> Errori() {
    // Confirmations use the same dialog as errors, so both end up in this list, in the order
    // shown.
    std::vector<std::string> v;
    for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
    return v;
  }
};

TEST_F(DatiPasswordTest, ARefusedAdministratorPasswordOpensNothing) {
  Amministratore("SBAGLIATA");
  ApriControlloAccessi();
  EXPECT_TRUE(ModalDriver::ShownOf("TFormDatiPassword").empty());
  EXPECT_EQ(Errori(), std::vector<std::string>{"Errore: Accesso consentito al solo Amministratore"});
}

TEST_F(DatiPasswordTest, WindowShowsTheUsersFileInASevenByHundredAndOneGrid) {
  Utente(1, "MARIO", "PIPPO", "LLPBN", "P01-P03");
  Utente(12, "ANNA", "X", "L", "", false);
  Utenti.NoteUtente[12] = "ufficio";
  Accesso.ControlloAccessiOk = true;
  SalvaUtenti();
  // Emptied after saving, so that what the grid shows can have come from the file alone.
  AzzeraUtenti();
  Amministratore();
  qortest::Script<TFormDatiPassword>([](TFormDatiPassword& d) {
    TForm& f = d;
    EXPECT_EQ(d.Caption, "Controlli accessi al programma");
    const TStringGrid& g = d.StringGridUtente;
    EXPECT_EQ(g.ColCount, 7);
    EXPECT_EQ(g.RowCount, 101);
    EXPECT_EQ(g.Rows(0), (std::vector<std::string>{"N.", "Note", "Nome Utente", "Password", "Attivo S/N",
                                                   "Accessi parziali", "Tipo Accesso"}));
    // The letters as the load completes them.
    EXPECT_EQ(g.Rows(1), (std::vector<std::string>{"01", "", "MARIO", "PIPPO", "S", "P01-P03",
                                                   CompletaLettereAccesso("LLPBN")}));
    // A disabled user reads back as a blank in the active column, not as "N".
    EXPECT_EQ(g.Rows(12), (std::vector<std::string>{"12", "ufficio", "ANNA", "X", " ", "", CompletaLettereAccesso("L")}));
    EXPECT_EQ(g.Cells(0, 100), "100");
    // Column shares of the grid's width, rounded.
    const int w = g.ClientWidth();
    // The shares add up to 154, so the columns together are wider than the grid's view. With a
    // width of 800, the notes column gets 800 * 35 / 100 = 280.
    const int quote[] = {5, 35, 25, 25, 10, 30, 24};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g.ColWidths(c), static_cast<int>(Round(w * quote[c] / 100.0))) << c;
    EXPECT_EQ(d.StringGridStato.ColWidths(0), static_cast<int>(Round(d.StringGridStato.ClientWidth() * 0.6)));
    EXPECT_EQ(d.PageControl1.ActivePage(), &d.TabSheet1);
    EXPECT_EQ(f.ActiveControl, &d.StringGridUtente);
    // Index 1 is access control switched on, as saved above; index 0 is off.
    EXPECT_EQ(d.RadioGroup_Accesso.ItemIndex, 1);
    EXPECT_EQ(d.StringGridStato.Cells(0, 25), "Modifica Distina Base");
    EXPECT_EQ(d.StringGridStato.Cells(1, 0), "Stato");
    // Resizing sizes the columns again.
    f.SetClientSize(1000, 600);
    // The layout has to be recomputed before the handler fires, or it would size the columns from
    // the old grid width.
    f.Realign();
    Fire(f.OnResize, &f);
    EXPECT_EQ(g.ColWidths(1), static_cast<int>(Round(g.ClientWidth() * 0.35)));
    d.BitBtn_Annulla.Click();
  });
  ApriControlloAccessi();
  EXPECT_EQ(ModalDriver::ShownOf("TFormDatiPassword").size(), 1u);
}

TEST_F(DatiPasswordTest, EnterInACellCopiesPlusFromAboveAndNormalisesTheRow) {
  struct Caso {
    int col, riga;
    std::string scritto, atteso;
  };
  const Caso casi[] = {
      {F::kColNote, 2, "+", "nota uno"},         // from the row above
      {F::kColNote, 1, "+", "+"},                // the first user has none above
      {F::kColNote, 3, "  a\tb\x01 ", "ab"},     // control characters go, blanks at the ends too
      {F::kColNome, 3, " luigi ", "LUIGI"},      // names and what follows them in upper case
      {F::kColAttivo, 3, "si", "S"},
      {F::kColAttivo, 4, "no", "N"},
      {F::kColAttivo, 5, "+", "N"},              // the row above's, just made "N"
      {F::kColLettere, 5, "llpb", "LLPB"},
  };
  Utenti.NoteUtente[1] = "nota uno";
  Utenti.NomeUtente[4] = "X";
  SalvaUtenti();
  Amministratore();
  qortest::Script<TFormDatiPassword>([&](TFormDatiPassword& d) {
    // The order of the cases matters: the "+" in row 5 copies the "N" that the case before it
    // leaves in row 4. That is also why each cell is checked right after it is typed.
    for (const Caso& c : casi) {
      Scrivi(d, c.col, c.riga, c.scritto);
      EXPECT_EQ(d.StringGridUtente.Cells(c.col, c.riga), c.atteso) << c.scritto;
    }
    // A Tab does the same; other keys leave the cell as typed.
    d.StringGridUtente.Col = F::kColPassword;
    d.StringGridUtente.Row = 6;
    d.StringGridUtente.EditCell(F::kColPassword, 6, " abc ");
    d.StringGridUtente.KeyDown(VK_DOWN);
    EXPECT_EQ(d.StringGridUtente.Cells(F::kColPassword, 6), " abc ");
    // The Down key may have moved the current cell, so the same one is selected again before Tab
    // is tried on the text left there.
    d.StringGridUtente.Col = F::kColPassword;
    d.StringGridUtente.Row = 6;
    d.StringGridUtente.KeyDown(VK_TAB);
    EXPECT_EQ(d.StringGridUtente.Cells(F::kColPassword, 6), "ABC");
    d.BitBtn_Annulla.Click();
  });
  ApriControlloAccessi();
}

TEST_F(DatiPasswordTest, OkWritesTheTableAndCopiesTheSwitchIntoTheSharedSettingsWhenItDiffers) {
  Utente(1, "MARIO", "PIPPO", "LLLL");
  SalvaUtenti();
  // The shared settings file must be missing at the start, or finding it later would not show that
  // OK wrote it.
  ASSERT_FALSE(FileExists(PercorsoParametriMulti()));
  Amministratore();
  qortest::Script<TFormDatiPassword>([](TFormDatiPassword& d) {
    Scrivi(d, F::kColNome, 2, "anna");
    Scrivi(d, F::kColPassword, 2, "segreta");
    Scrivi(d, F::kColAttivo, 3, "n");
    d.RadioGroup_Accesso.ItemIndex = 1;
    d.BitBtn_Ok.Click();
  });
  ApriControlloAccessi();
  // What the program uses now, and what the next load reads.
  EXPECT_TRUE(Accesso.ControlloAccessiOk);
  // Clearing and loading again separates the two claims: the check above reads the live setting,
  // those below read what was saved.
  AzzeraUtenti();
  CaricaUtenti();
  EXPECT_TRUE(Accesso.ControlloAccessiOk);
  EXPECT_EQ(Utenti.NomeUtente[2], "ANNA");
  EXPECT_EQ(Utenti.PasswordUtente[2], "SEGRETA");
  EXPECT_TRUE(Utenti.UtenteAbilitato[1]);
  // User 3 was given an "N" but no name, and the flag is still kept.
  EXPECT_FALSE(Utenti.UtenteAbilitato[3]);
  EXPECT_EQ(Utenti.LettereAccesso[1], CompletaLettereAccesso("LLLL"));
  ASSERT_TRUE(FileExists(PercorsoParametriMulti()));
  // Set to the opposite value first, so that true can come from the loaded file alone.
  Utenti.ControlloAccessiMultiOk = false;
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_TRUE(Utenti.ControlloAccessiMultiOk);

  // The same switch again: the shared settings are not written (a rewrite would drop the line
  // beyond the ones the program knows).
  const std::string multi = qortest::ReadFileBytes(PercorsoParametriMulti()) + "riga in più\r\n";
  qortest::WriteFileBytes(PercorsoParametriMulti(), multi);
  Amministratore();
  ModalDriver::Script("TFormDatiPassword", [](TForm& f) { Dp(f).BitBtn_Ok.Click(); });
  ApriControlloAccessi();
  EXPECT_EQ(qortest::ReadFileBytes(PercorsoParametriMulti()), multi);
  // Turned off again: written, with the other values of the file as they are there.
  ParametriMulti.LungMastroContab = 5;
  // The file now holds 5 while memory is put back to 3. Finding 5 at the end shows that the window
  // takes the other values from the file before writing the switch; saving straight from memory
  // would have put 3 there.
  ASSERT_TRUE(SalvaParametriMulti());
  ParametriMulti.LungMastroContab = 3;
  Amministratore();
  ModalDriver::Script("TFormDatiPassword", [](TForm& f) {
    Dp(f).RadioGroup_Accesso.ItemIndex = 0;
    Dp(f).BitBtn_Ok.Click();
  });
  ApriControlloAccessi();
  ASSERT_TRUE(CaricaParametriMulti());
  EXPECT_FALSE(Utenti.ControlloAccessiMultiOk);
  EXPECT_EQ(ParametriMulti.LungMastroContab, 5);
}

TEST_F(DatiPasswordTest, AnnullaWritesNothing) {
  Utente(1, "MARIO", "PIPPO", "LLLL");
  SalvaUtenti();
  // The bytes are kept for comparison, so a rewrite that changed anything at all would show up,
  // not just a changed name.
  const std::string file = qortest::ReadFileBytes(CreaNomeFileUtenti());
  Amministratore();
  qortest::Script<TFormDatiPassword>([](TFormDatiPassword& d) {
    Scrivi(d, F::kColNome, 1, "altro");
    d.RadioGroup_Accesso.ItemIndex = 1;
    // The old password is right and the new ones agree, so this change would be accepted with OK;
    // the Annulla button alone must discard it.
    d.CheckBox_Password.Checked = true;
    d.Edit_Vecchia.Text = "SYSD CIE";
    d.Edit_Nuova1.Text = d.Edit_Nuova2.Text = "NUOVA";
    d.BitBtn_Annulla.Click();
  });
  ApriControlloAccessi();
  EXPECT_EQ(qortest::ReadFileBytes(CreaNomeFileUtenti()), file);
  EXPECT_FALSE(FileExists(PercorsoParametriMulti()));
  EXPECT_EQ(Utenti.NomeUtente[1], "MARIO");
  EXPECT_EQ(Utenti.PasswordAmministratore, "SYSD CIE");
  EXPECT_FALSE(Accesso.ControlloAccessiOk);
}

TEST_F(DatiPasswordTest, AreasGridFitsItsPageAndGrowsWithTheWindow) {
  // Built directly and never shown, so no password dialog or script is needed to look at the
  // layout.
  F f;
  const TWinControl& pagina = f.TabSheet2;
  EXPECT_EQ(f.StringGridStato.Top, 8);
  EXPECT_EQ(f.StringGridStato.Height, 400);
  EXPECT_LE(f.StringGridStato.Top + f.StringGridStato.Height, pagina.ClientHeight());
  // A taller window gives the grid the room it gains; the other controls of the page stay put.
  const int prima = f.StringGridStato.Height, altezzaPagina = pagina.ClientHeight();
  // The page gains the same 100 pixels as the window, and the grid takes all of them, so its
  // margin at the bottom does not change. Realign applies the new size before it is measured.
  f.Height = f.Height + 100;
  f.Realign();
  EXPECT_EQ(pagina.ClientHeight(), altezzaPagina + 100);
  EXPECT_EQ(f.StringGridStato.Height, prima + 100);
  EXPECT_EQ(f.RadioGroup_Stato.Top, 36);
}

TEST_F(DatiPasswordTest, AccessPageEditsTheLettersOfTheUserChosenOnTheFirstPage) {
  Utente(1, "MARIO", "A", "LLLL");
  Utente(2, "ANNA", "B", "LPNB", "P01");  // areas 5 to 25 blank: refused
  SalvaUtenti();
  // Area 2 becomes "No modifica"; the blanks (refused) come back as "B"; area 23 took area 1's letter.
  std::string attese = CompletaLettereAccesso("LPNB");
  // One letter per area, with area n at index n - 1. The string is brought to 25 letters so that
  // blanks at the end also become "B", and area 2 is set last, as the window does when the
  // administrator picks "No modifica".
  attese.resize(25, ' ');
  for (char& c : attese)
    if (c == ' ') c = 'B';
  attese[1] = 'N';
  EXPECT_EQ(attese[22], 'L');
  Amministratore();
  qortest::Script<TFormDatiPassword>([&](TFormDatiPassword& d) {
    // The row has to be chosen before the page is changed, because opening the access page is what
    // loads the selected user's name, letters and partial accesses.
    d.StringGridUtente.Row = 2;
    d.PageControl1.SelectPage(1);
    EXPECT_EQ(d.Label_Utente.Caption, "Utente: 02 ANNA");
    EXPECT_EQ(d.StringGridStato.Cells(1, 1), "Libero");
    EXPECT_EQ(d.StringGridStato.Cells(1, 2), "Protetto");
    EXPECT_EQ(d.StringGridStato.Cells(1, 3), "No modifica");
    EXPECT_EQ(d.StringGridStato.Cells(1, 4), "Bloccato");
    EXPECT_EQ(d.StringGridStato.Cells(1, 5), "Bloccato");  // shown as the checks read it
    EXPECT_EQ(d.Edit_Parziali.Text, "P01");
    // A click on an area moves the radio group, a choice there sets the area.
    d.StringGridStato.SelectCell(0, 2);
    // Index 1 is "Protetto", 2 "Bloccato" and 3 "No modifica". Moving the selection updates the
    // radio group, which must not in turn write a letter into the area, hence the check that
    // follows.
    EXPECT_EQ(d.RadioGroup_Stato.ItemIndex, 1);
    EXPECT_EQ(d.StringGridStato.Cells(1, 2), "Protetto");
    d.RadioGroup_Stato.ItemIndex = 3;
    EXPECT_EQ(d.StringGridStato.Cells(1, 2), "No modifica");
    d.Edit_Parziali.Text = "p01-p02 bloc";
    // Going back to the first page stores the edited letters and the partial accesses, now in
    // upper case, in the row of the user they were loaded for.
    d.PageControl1.SelectPage(0);
    EXPECT_EQ(d.StringGridUtente.Cells(F::kColLettere, 2), attese);
    EXPECT_EQ(d.StringGridUtente.Cells(F::kColParziali, 2), "P01-P02 BLOC");
    // "Tutti Liberi" on the first user, confirmed while the page is in view.
    d.StringGridUtente.Row = 1;
    d.PageControl1.SelectPage(1);
    EXPECT_EQ(d.Label_Utente.Caption, "Utente: 01 MARIO");
    d.Button_TuttiBloccati.Click();
    EXPECT_EQ(d.RadioGroup_Stato.ItemIndex, 2);
    d.Button_TuttiLiberi.Click();
    // OK is pressed with the access page still open, so it has to store that page as well. The
    // last button decides: all 25 letters end as "L", although everything had been blocked just
    // before.
    d.BitBtn_Ok.Click();
  });
  ApriControlloAccessi();
  EXPECT_EQ(Utenti.LettereAccesso[1], std::string(25, 'L'));
  EXPECT_EQ(Utenti.LettereAccesso[2], attese);
  EXPECT_EQ(Utenti.AccessiParziali[2], "P01-P02 BLOC");
}

TEST_F(DatiPasswordTest, AdministratorPasswordChangesOnlyWhenTheOldOneAndTheTwoNewOnesAgree) {
  struct Caso {
    std::string vecchia, nuova1, nuova2, errore, password;
  };
  // In the last case the new passwords differ in case and in a blank at the end, yet they count as
  // equal and are saved as "NUOVA". The blank pair changes nothing and gives no message either.
  const Caso casi[] = {
      {"SBAGLIATA", "NUOVA", "NUOVA", "Errore: Password non riconosciuta", "SYSD CIE"},
      {"SYSD CIE", "NUOVA", "NOVA", "Errore: Le nuove password non coincidono", "SYSD CIE"},
      {"SYSD CIE", "", "", "", "SYSD CIE"},  // a blank password is never taken
      {"SYSD CIE", "nuova", "NUOVA ", "", "NUOVA"},
  };
  for (const Caso& c : casi) {
    // Each case starts from a users file written from the cleared tables, so a password changed by
    // one case cannot affect another.
    AzzeraUtenti();
    SalvaUtenti();
    ModalDriver::Reset();
    Amministratore();
    qortest::Script<TFormDatiPassword>([&](TFormDatiPassword& d) {
      d.PageControl1.SelectPage(2);
      d.CheckBox_Password.Checked = true;
      d.Edit_Vecchia.Text = c.vecchia;
      d.Edit_Nuova1.Text = c.nuova1;
      d.Edit_Nuova2.Text = c.nuova2;
      d.PageControl1.SelectPage(0);  // leaving the page checks them
      d.BitBtn_Ok.Click();
    });
    ApriControlloAccessi();
    // The whole list is compared, so a message that is missing, repeated or unexpected fails the
    // case.
    EXPECT_EQ(Errori(), c.errore.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.errore}) << c.vecchia;
    CaricaUtenti();
    EXPECT_EQ(Utenti.PasswordAmministratore, c.password) << c.vecchia << c.nuova1;
  }
}

// OK pressed on the page itself says what leaving it says, and the window stays: the passwords
// typed again there and OK pressed change it.
TEST_F(DatiPasswordTest, OkOnTheVariPageSaysWhatLeavingItSays) {
  struct Caso {
    std::string vecchia, nuova1, nuova2, errore;
  };
  const Caso casi[] = {
      {"SBAGLIATA", "NUOVA", "NUOVA", "Errore: Password non riconosciuta"},
      {"SYSD CIE", "NUOVA", "NOVA", "Errore: Le nuove password non coincidono"},
  };
  for (const Caso& c : casi) {
    AzzeraUtenti();
    SalvaUtenti();
    ModalDriver::Reset();
    Amministratore();
    // Captured by reference and read after ApriControlloAccessi returns, when the script has
    // already run.
    bool rimasta = false;
    qortest::Script<TFormDatiPassword>([&](TFormDatiPassword& d) {
      d.PageControl1.SelectPage(2);
      d.CheckBox_Password.Checked = true;
      d.Edit_Vecchia.Text = c.vecchia;
      d.Edit_Nuova1.Text = c.nuova1;
      d.Edit_Nuova2.Text = c.nuova2;
      d.BitBtn_Ok.Click();
      // mrNone means the refused OK did not close the window, so the same script can go on typing
      // there.
      rimasta = d.ModalResult == mrNone;
      d.Edit_Vecchia.Text = "SYSD CIE";
      d.Edit_Nuova1.Text = d.Edit_Nuova2.Text = "NUOVA";
      d.BitBtn_Ok.Click();
    });
    ApriControlloAccessi();
    EXPECT_TRUE(rimasta) << c.vecchia;
    // A single message is expected: the first OK gives it and the second, with passwords that
    // agree, says nothing.
    EXPECT_EQ(Errori(), std::vector<std::string>{c.errore}) << c.vecchia;
    CaricaUtenti();
    EXPECT_EQ(Utenti.PasswordAmministratore, "NUOVA") << c.vecchia;
  }
}

TEST_F(DatiPasswordTest, AccessLogButtons) {
  ScriviLogAccessi("Inizio: MARIO");
  std::vector<std::string> aperti;
  // Stands in for the read-only viewer and records the call under the name "log", which is counted
  // at the end.
  MostraFileLogHook = [](const std::string& titolo, const std::string& percorso, bool conCancella) {
    EXPECT_EQ(titolo, "File Accessi");
    EXPECT_EQ(percorso, CreaNomeLogAccessi());
    EXPECT_FALSE(conCancella);
    ModalDriver::AddRecord({"log", titolo, percorso});
  };
  // "Modifica Accessi": the log in the text viewer, edited and saved.
  qortest::Script<TFormAgg>([](TFormAgg& f) {
    auto& v = f;
    EXPECT_EQ(f.Caption, "File Accessi");
    EXPECT_FALSE(v.Memo1.ReadOnly);
    // The one line is the entry written at the start of the test; the added one makes two in the
    // saved file.
    EXPECT_EQ(v.Memo1.Lines.Count(), 1);
    v.Memo1.Lines.Add("aggiunta");
    v.BitBtn2.Click();
  });
  Amministratore();
  // Answers are used in the order queued: the first confirmation gets No and keeps the log, the
  // second gets Si and deletes it.
  Rispondi(false);
  Rispondi(true);
  qortest::Script<TFormDatiPassword>([](TFormDatiPassword& d) {
    d.PageControl1.SelectPage(2);
    d.Button_Visualizza.Click();
    d.Button_Modifica.Click();
    auto righe = qortest::ReadLines(CreaNomeLogAccessi());
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1], "aggiunta");
    // The delete button stays hidden until Button_CancellaArchivio reveals it, so deleting takes
    // two clicks and a confirmation.
    EXPECT_FALSE(d.Button_Cancella.Visible);
    d.Button_CancellaArchivio.Click();
    EXPECT_TRUE(d.Button_Cancella.Visible);
    EXPECT_EQ(d.Button_Cancella.Caption, "Cancella ");
    d.Button_Cancella.Click();  // "No"
    EXPECT_TRUE(FileExists(CreaNomeLogAccessi()));
    d.Button_Cancella.Click();  // "Si"
    EXPECT_FALSE(FileExists(CreaNomeLogAccessi()));
    d.BitBtn_Annulla.Click();
  });
  ApriControlloAccessi();
  EXPECT_EQ(ModalDriver::ShownOf("log").size(), 1u);
  EXPECT_EQ(ModalDriver::ShownOf("TFormAgg").size(), 1u);
  // The question is recorded whatever the answer, so the refused deletion counts as well as the
  // confirmed one.
  EXPECT_EQ(Errori(), (std::vector<std::string>{"Confermi cancellazione archivio Accessi",
                                                "Confermi cancellazione archivio Accessi"}));
}

}  // namespace
