// The administrator's window of users, passwords and access rights. The grid holds a copy of the
// user table; "OK" writes it back and keeps the access-control switch of the shared settings equal
// to the one of the users file.
#include "archive/qoDatPwo.h"
#include "archive/qoDatPwoForm.h"
#include "archive/qoParMul.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"

namespace qoDatPwoWin {
namespace {

// Column shares of the users grid, in hundredths of its width (they add up to more than the
// width: the grid scrolls).
constexpr int kQuoteColonne[TFormDatiPassword::kColonne] = {5, 35, 25, 25, 10, 30, 24};
// Indexed by grid column, like the shares above. A column added to kColonne needs an entry in both
// arrays: one left out would be a null title here and a zero width there.
const char* const kTitoliColonne[TFormDatiPassword::kColonne] = {
    "N.", "Note", "Nome Utente", "Password", "Attivo S/N", "Accessi parziali", "Tipo Accesso"};

// The states of an area, in the order of the radio group.
const char* const kStati[] = {"Libero", "Protetto", "Bloccato", "No modifica"};

// Reverse of ScriviStatoUtente, which stores the first letter of the state's name. The returned
// texts must match kStati exactly, because StringGridStatoClick finds the radio button by
// comparing them.
std::string StatoDaLettera(char c) {
  switch (c) {
    case 'L': return "Libero";
    case 'P': return "Protetto";
    case 'N': return "No modifica";
    // A blank or any other letter refuses the area: the page shows what the checks do with it.
    default: return "Bloccato";
  }
}

// Pads to two digits, so 7 gives "07" and 12 stays "12".
std::string NumeroRiga(int n) { return n < 10 ? "0" + FormattaIntero(n) : FormattaIntero(n); }

// Control characters go first, so that blanks they were hiding at either end are trimmed as well.
std::string Pulito(const std::string& s) { return TogliSpazi(TogliCaratteriControllo(s)); }

using F = TFormDatiPassword;
constexpr DatiFinestra kFinestra{.Nome = "FormDatiPassword", .Caption = "Controlli accessi al programma",
                                 .Larghezza = 760, .Altezza = 480, .Posizione = poMainFormCenter};
// Shared by the three password fields. Typing is forced to upper case because the checks compare
// the text after Maiuscolo.
constexpr auto kPassword = [](TEdit& e) {
  e.CharCase = ecUpperCase;
  e.PasswordChar = '*';
};
// One entry per control, with caption, place, set-up and handlers; the constructor hands the whole
// table to DisponiFinestra. A control's behaviour on a click or a page change is therefore wired
// here and not in the constructor.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Ok>("OK", 412, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 500, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::BitBtn_Help>("Help", 588, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet1>("Utente"),
    Ctrl<&F::TabSheet2>("Accessi")
        .Al<&TTabSheet::OnShow, &F::TabSheet2Show>()
        .Al<&TTabSheet::OnHide, &F::TabSheet2Hide>(),
    Ctrl<&F::TabSheet3>(" Vari ").Al<&TTabSheet::OnHide, &F::TabSheet3Hide>(),
    // Users.
    Ctrl<&F::StringGridUtente>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = F::kColonne;
          // Row 0 holds the titles, so grid row n is user n of the Utenti arrays, with no offset
          // to apply.
          g.RowCount = NumeroUtentiMax + 1;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.Options = g.Options | goEditing | goTabs | goColSizing;
        })
        .Al<&TWinControl::OnKeyDown, &F::StringGridUtenteKeyDown>(),
    // Areas.
    // Grows with the window from its designed height.
    Ctrl<&F::StringGridStato>(nullptr, 8, 8, 360, 400)
        .Ancora(akLeft | akTop | akBottom)
        .Con([](TStringGrid& g) {
          g.ColCount = 2;
          // Same layout as the users grid: the title takes row 0 and area a sits in row a.
          g.RowCount = NumeroAreeAccesso + 1;
          g.FixedCols = 0;
          g.FixedRows = 1;
          g.DefaultRowHeight = 18;
          g.Options = g.Options | goRowSelect;
        })
        .Clic<&F::StringGridStatoClick>(),
    Ctrl<&F::Label_Utente>(nullptr, 384, 12, 360, 16).Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::RadioGroup_Stato>(" Stato ", 384, 36, 200, 116)
        .Con([](TRadioGroup& g) {
          // Filled from kStati, so that an ItemIndex is also an index into that array; both click
          // handlers rely on it.
          for (const char* s : kStati) g.Items.Add(s);
        })
        .Clic<&F::RadioGroup_StatoClick>(),
    Ctrl<&F::Button_TuttiBloccati>("Tutti Bloccati", 384, 164, 96, 25).Clic<&F::Button_TuttiBloccatiClick>(),
    Ctrl<&F::Button_TuttiLiberi>("Tutti Liberi", 488, 164, 96, 25).Clic<&F::Button_TuttiLiberiClick>(),
    Ctrl<&F::Label_Parziali>("Accessi parziali", 384, 206, 200, 16),
    Ctrl<&F::Edit_Parziali>(nullptr, 384, 224, 360, 22).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::Label_SpiegaParziali>(
        "P seguito dal numero del conto di Prima Nota (es. P01-P03) consente l'accesso ai soli conti "
        "indicati anche senza l'accesso alla Prima Nota; BLOC consente di aggiungere registrazioni di "
        "Prima Nota ma non di modificare quelle precedenti.",
        384, 254, 360, 80)
        .Con([](TLabel& l) {
          l.WordWrap = true;
          l.AutoSize = false;
        }),
    // Various.
    Ctrl<&F::CheckBox_Password>("Modifica password amministratore", 16, 16, 260, 17),
    Ctrl<&F::Label_Vecchia>("Inserire vecchia password", 36, 48, 180, 16),
    Ctrl<&F::Edit_Vecchia>(nullptr, 226, 44, 160, 22).Con(kPassword),
    Ctrl<&F::Label_Nuova>("Inserire nuova password 2 volte", 36, 80, 190, 16),
    Ctrl<&F::Edit_Nuova1>(nullptr, 226, 76, 160, 22).Con(kPassword),
    Ctrl<&F::Edit_Nuova2>(nullptr, 394, 76, 160, 22).Con(kPassword),
    Ctrl<&F::RadioGroup_Accesso>(" Accesso iniziale al programma ", 16, 116, 370, 68).Con([](TRadioGroup& g) {
      g.Items.Add("Libero");
      g.Items.Add("Controllato con nome utente e password");
    }),
    Ctrl<&F::Button_Visualizza>("Visualizza Accessi", 16, 204, 180, 25).Clic<&F::Button_VisualizzaClick>(),
    Ctrl<&F::Button_Modifica>("Modifica Accessi", 206, 204, 180, 25).Clic<&F::Button_ModificaClick>(),
    Ctrl<&F::Button_CancellaArchivio>("Cancella Archivio Accessi", 16, 240, 180, 25)
        .Clic<&F::Button_CancellaArchivioClick>(),
    Ctrl<&F::Button_Cancella>("Cancella ", 206, 240, 100, 25).Nascosta().Clic<&F::Button_CancellaClick>(),
};

}  // namespace
}  // namespace qoDatPwoWin

TFormDatiPassword::TFormDatiPassword() : TForm("TFormDatiPassword") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help});
  Cornice.PaginaGuida = "utilita\\controlla_accessi.html";
  Cornice.OnShow = Evento(this, &TFormDatiPassword::FormShow);
  DisponiFinestra(*this, qoDatPwoWin::kFinestra, qoDatPwoWin::kControlli);
  Label_Parziali.FocusControl = &Edit_Parziali;
  Label_Vecchia.FocusControl = &Edit_Vecchia;
  Label_Nuova.FocusControl = &Edit_Nuova1;
  OnResize = Evento(this, &TFormDatiPassword::FormResize);
}

// Runs before the window is shown, when it is shown and at every resize, so the columns follow the
// current width. With a client width of 600 the notes column gets 600 * 35 / 100 = 210 pixels, and
// all seven together 924.
void TFormDatiPassword::DimensionaColonne() {
  const int larghezza = StringGridUtente.ClientWidth();
  for (int c = 0; c < kColonne; ++c)
    StringGridUtente.ColWidths(c) = static_cast<int>(Round(larghezza * qoDatPwoWin::kQuoteColonne[c] / 100.0));
  // The two width calls below are not given the grid's width, so this call has to come first with
  // it. The area names take 0.6 and the state takes what is left.
  IniziaLarghezzaColonne(StringGridStato.ClientWidth());
  StringGridStato.ColWidths(0) = CalcolaLarghezzaColonna(0.6);
  StringGridStato.ColWidths(1) = CalcolaColonnaResidua();
}

// Fills the window from memory and must run before ShowModal; ApriControlloAccessi has loaded the
// users by then. From here on the handlers work on the grid cells alone, and Utenti is not touched
// again until MemorizzaUtenti.
void TFormDatiPassword::PreparaControlloAccessi() {
  CaricaParametriMulti();
  DimensionaColonne();
  for (int c = 0; c < kColonne; ++c) StringGridUtente.Cells(c, 0) = qoDatPwoWin::kTitoliColonne[c];
  for (int n = 1; n <= NumeroUtentiMax; ++n) {
    StringGridUtente.Cells(kColN, n) = qoDatPwoWin::NumeroRiga(n);
    StringGridUtente.Cells(kColNote, n) = Utenti.NoteUtente[n];
    StringGridUtente.Cells(kColNome, n) = Utenti.NomeUtente[n];
    StringGridUtente.Cells(kColPassword, n) = Utenti.PasswordUtente[n];
    // A disabled user shows a blank and not an "N"; on the way back TestoSi decides what counts as
    // enabled.
    StringGridUtente.Cells(kColAttivo, n) = Utenti.UtenteAbilitato[n] ? "S" : " ";
    StringGridUtente.Cells(kColParziali, n) = Utenti.AccessiParziali[n];
    // One letter per area, the first letter for area 1. The "Accessi" page is an editor for this
    // cell and the partial-access one.
    StringGridUtente.Cells(kColLettere, n) = Utenti.LettereAccesso[n];
  }
  StringGridStato.Cells(0, 0) = "Accesso al modulo";
  StringGridStato.Cells(1, 0) = "Stato";
  for (int a = 1; a <= NumeroAreeAccesso; ++a) StringGridStato.Cells(0, a) = LeggiNomeAreaAccesso(a);
  RadioGroup_Accesso.ItemIndex = Accesso.ControlloAccessiOk ? 1 : 0;
  PageControl1.ActivePage = &TabSheet1;
}

void TFormDatiPassword::FormShow(TObject*) {
  ImpostaAspettoGriglia(StringGridUtente);
  ImpostaAspettoGriglia(StringGridStato);
  DimensionaColonne();
  // The focus goes to the grid only if its page is the one in view.
  if (PageControl1.ActivePage() == &TabSheet1) StringGridUtente.SetFocus();
}

void TFormDatiPassword::FormResize(TObject*) { DimensionaColonne(); }

// Tidies the current row when Enter or Tab ends the typing. Key is left unchanged, so the grid
// still receives the keystroke. A cell left in another way is not tidied here, which is why
// MemorizzaUtenti trims the cells again.
void TFormDatiPassword::StringGridUtenteKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGridUtente;
  const int c = g.Col, r = g.Row;
  // "+" repeats the cell above, from the second user on.
  if (r > 1 && TogliSpazi(g.Cells(c, r)) == "+")
    g.Cells(c, r) = g.Cells(c, r - 1)();
  else
    g.Cells(c, r) = qoDatPwoWin::Pulito(g.Cells(c, r));
  // Done for the whole row and not just the edited cell, so a value copied with "+" is brought to
  // the same form.
  g.Cells(kColAttivo, r) = NormalizzaSiNo(g.Cells(kColAttivo, r));
  // From the user name to the last column the text is upper-cased; the notes are left out and keep
  // their case.
  for (int k = kColNome; k < kColonne; ++k) g.Cells(k, r) = Maiuscolo(TogliSpazi(g.Cells(k, r)));
}

// ---------------------------------------------------------------------------------------------
// Page "Accessi"

void TFormDatiPassword::CaricaStatoUtente() {
  // Remembers which user the page is showing. ScriviStatoUtente writes back to this row, not to
  // the row the grid has selected at that moment.
  RigaAccessi = StringGridUtente.Row;
  const std::string nome = StringGridUtente.Cells(kColNome, RigaAccessi);
  Label_Utente.Caption =
      "Utente: " + qoDatPwoWin::NumeroRiga(RigaAccessi) + (TestoVuoto(nome) ? std::string() : " " + nome);
  Label_Utente.Changed();
  // Letter a - 1 belongs to area a, and areas past the end of the string are read as blank. With
  // "LP" area 1 shows "Libero", area 2 "Protetto" and the others "Bloccato"; leaving the page then
  // stores a full-length string, "LPBB" if there were four areas.
  const std::string lettere = StringGridUtente.Cells(kColLettere, RigaAccessi);
  for (int a = 1; a <= NumeroAreeAccesso; ++a)
    StringGridStato.Cells(1, a) =
        qoDatPwoWin::StatoDaLettera(a <= static_cast<int>(lettere.size()) ? lettere[a - 1] : ' ');
  Edit_Parziali.Text = StringGridUtente.Cells(kColParziali, RigaAccessi)();
  StringGridStato.Row = 1;
}

void TFormDatiPassword::ScriviStatoUtente() {
  // Zero means that no user is loaded, either because the page was not opened or because its data
  // has already been written.
  if (RigaAccessi < 1) return;
  std::string lettere;
  for (int a = 1; a <= NumeroAreeAccesso; ++a) {
    // The first letter is enough, since the four state names begin with different letters: L, P, B
    // and N.
    const std::string stato = TogliSpazi(StringGridStato.Cells(1, a));
    lettere += stato.empty() ? 'L' : stato[0];
  }
  StringGridUtente.Cells(kColLettere, RigaAccessi) = lettere;
  StringGridUtente.Cells(kColParziali, RigaAccessi) = Maiuscolo(TogliSpazi(Edit_Parziali.Text));
  // Marks the page as written, so a second call, such as the hide event after OK has already
  // saved, changes nothing until CaricaStatoUtente runs again.
  RigaAccessi = 0;
}

void TFormDatiPassword::TabSheet2Show(TObject*) { CaricaStatoUtente(); }

void TFormDatiPassword::TabSheet2Hide(TObject*) { ScriviStatoUtente(); }

// Brings the radio group in line with the selected area. A text that matches no state leaves the
// index at -1, that is no button chosen.
void TFormDatiPassword::StringGridStatoClick(TObject*) {
  const int r = StringGridStato.Row;
  if (r < 1) return;
  const std::string stato = StringGridStato.Cells(1, r);
  int i = -1;
  for (int k = 0; k < static_cast<int>(std::size(qoDatPwoWin::kStati)); ++k)
    if (stato == qoDatPwoWin::kStati[k]) i = k;
  // Setting ItemIndex from code may raise the radio group's click event; the flag makes
  // RadioGroup_StatoClick ignore it, so only the user's choice is written to the grid.
  AggiornaRadio = true;
  RadioGroup_Stato.ItemIndex = i;
  AggiornaRadio = false;
}

// The opposite direction: the chosen button is written into the selected area's row. Title row and
// empty choice are skipped, as neither index would be valid for the assignment.
void TFormDatiPassword::RadioGroup_StatoClick(TObject*) {
  if (AggiornaRadio) return;
  const int r = StringGridStato.Row, i = RadioGroup_Stato.ItemIndex;
  if (r >= 1 && i >= 0) StringGridStato.Cells(1, r) = qoDatPwoWin::kStati[i];
}

void TFormDatiPassword::Button_TuttiBloccatiClick(TObject*) {
  for (int a = 1; a <= NumeroAreeAccesso; ++a) StringGridStato.Cells(1, a) = "Bloccato";
  // The selected row has a new state, so its click handler is run by hand to move the radio button
  // too.
  StringGridStatoClick(&StringGridStato);
}

void TFormDatiPassword::Button_TuttiLiberiClick(TObject*) {
  for (int a = 1; a <= NumeroAreeAccesso; ++a) StringGridStato.Cells(1, a) = "Libero";
  StringGridStatoClick(&StringGridStato);
}

// ---------------------------------------------------------------------------------------------
// Page " Vari "

bool TFormDatiPassword::ControllaNuovaPassword(bool mostra) {
  // The old password is checked first, then the two copies of the new one, so at most one message
  // appears. The argument controls the messages only, not the result. An empty new password
  // returns false without any message.
  if (!PasswordAmministratoreOk(Maiuscolo(TogliSpazi(Edit_Vecchia.Text)))) {
    if (mostra) MostraErrore("Password non riconosciuta");
    return false;
  }
  const std::string nuova = Maiuscolo(TogliSpazi(Edit_Nuova1.Text));
  if (nuova != Maiuscolo(TogliSpazi(Edit_Nuova2.Text))) {
    if (mostra) MostraErrore("Le nuove password non coincidono");
    return false;
  }
  // Left blank, the new password is not given: a blank one would let anyone in as administrator.
  return TestoNonVuoto(nuova);
}

void TFormDatiPassword::TabSheet3Hide(TObject*) {
  // Only warns: the result is dropped and the page is left anyway. MemorizzaUtenti repeats the
  // check before it changes the password.
  if (CheckBox_Password.Checked) ControllaNuovaPassword(true);
}

void TFormDatiPassword::Button_VisualizzaClick(TObject*) { VisualizzaLogAccessi(); }

void TFormDatiPassword::Button_ModificaClick(TObject*) {
  MostraFileTesto("File Accessi", CreaNomeLogAccessi(), true, true, true, true);
}

// Deleting takes two steps: this button merely reveals the second one, which asks for confirmation
// and then deletes.
void TFormDatiPassword::Button_CancellaArchivioClick(TObject*) {
  Button_Cancella.Visible = true;
  Button_Cancella.Changed();
}

void TFormDatiPassword::Button_CancellaClick(TObject*) {
  if (!ChiediSiNo("Confermi cancellazione archivio Accessi")) return;
  // Takes effect at once, independently of OK; closing the window with "Annulla" does not bring
  // the log back.
  CancellaFile(CreaNomeLogAccessi());
}

// ---------------------------------------------------------------------------------------------
// Closing

void TFormDatiPassword::MemorizzaUtenti() {
  // What the page in view holds has not been written back by leaving it.
  if (PageControl1.ActivePage() == &TabSheet2) ScriviStatoUtente();
  const TStringGrid& g = StringGridUtente;
  // Trims and upper-cases again, because a cell may have been edited without the Enter or Tab that
  // StringGridUtenteKeyDown waits for.
  for (int n = 1; n <= NumeroUtentiMax; ++n) {
    Utenti.NoteUtente[n] = TogliSpazi(g.Cells(kColNote, n));
    Utenti.NomeUtente[n] = Maiuscolo(TogliSpazi(g.Cells(kColNome, n)));
    Utenti.PasswordUtente[n] = Maiuscolo(TogliSpazi(g.Cells(kColPassword, n)));
    Utenti.UtenteAbilitato[n] = TestoSi(TogliSpazi(g.Cells(kColAttivo, n)));
    Utenti.AccessiParziali[n] = TogliSpazi(g.Cells(kColParziali, n));
    Utenti.LettereAccesso[n] = TogliSpazi(g.Cells(kColLettere, n));
  }
  // Index 1 is the controlled access; 0, or no choice at all, turns the control off.
  Accesso.ControlloAccessiOk = RadioGroup_Accesso.ItemIndex == 1;
  // Checked silently here. If the check fails the old password stays, while the users and the
  // access switch are still saved.
  if (CheckBox_Password.Checked && ControllaNuovaPassword(false))
    Utenti.PasswordAmministratore = Maiuscolo(TogliSpazi(Edit_Nuova1.Text));
  // Up to this point only memory has changed, so whatever has to be stored must be assigned before
  // this call.
  SalvaUtenti();
  // The shared settings are rewritten only when their switch differs from the one just chosen.
  if (Utenti.ControlloAccessiMultiOk != Accesso.ControlloAccessiOk) {
    // Read again, so that what another station changed meanwhile is kept.
    const bool controllo = Accesso.ControlloAccessiOk;
    CaricaParametriMulti();
    Utenti.ControlloAccessiMultiOk = controllo;
    SalvaParametriMulti();
  }
}

// The condition repeats the two failures that ControllaNuovaPassword reports, so the call below
// always has a message to show. With the right old password and both new fields empty nothing is
// refused: the window closes and the password stays as it was. On the other pages the warning was
// given when " Vari " was left.
void TFormDatiPassword::BitBtn_OkClick(TObject*) {
  // OK on the page says what leaving it says; the window stays, for the passwords to be typed
  // again, instead of closing with the old one silently kept.
  if (PageControl1.ActivePage() == &TabSheet3 && CheckBox_Password.Checked &&
      (!PasswordAmministratoreOk(Maiuscolo(TogliSpazi(Edit_Vecchia.Text))) ||
       Maiuscolo(TogliSpazi(Edit_Nuova1.Text)) != Maiuscolo(TogliSpazi(Edit_Nuova2.Text)))) {
    ControllaNuovaPassword(true);
    return;
  }
  MemorizzaUtenti();
  ModalResult = mrOk;
}

void ApriControlloAccessi() {
  // Loaded before the password is asked and before the grid is filled, so both work on the stored
  // users. A refused password returns without creating the window.
  CaricaUtenti();
  if (!ChiediPasswordAmministratore()) return;
  TFormDatiPassword f;
  f.PreparaControlloAccessi();
  // The result is not needed: BitBtn_OkClick has already saved by the time the window closes.
  f.ShowModal();
}
