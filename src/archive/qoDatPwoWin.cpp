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

namespace {

// Column shares of the users grid, in hundredths of its width (they add up to more than the
// width: the grid scrolls).
constexpr int kQuoteColonne[TFormDatiPassword::kColonne] = {5, 35, 25, 25, 10, 30, 24};
const char* const kTitoliColonne[TFormDatiPassword::kColonne] = {
    "N.", "Note", "Nome Utente", "Password", "Attivo S/", "Accessi parziali", "Tipo Accesso"};

// The states of an area, in the order of the radio group.
const char* const kStati[] = {"Libero", "Protetto", "Bloccato", "No modifica"};

std::string StatoDaLettera(char c) {
  switch (c) {
    case 'L': return "Libero";
    case 'P': return "Protetto";
    case 'N': return "No modifica";
    // A blank or any other letter refuses the area: the page shows what the checks do with it.
    default: return "Bloccato";
  }
}

std::string NumeroRiga(int n) { return n < 10 ? "0" + FormattaIntero(n) : FormattaIntero(n); }

std::string Pulito(const std::string& s) { return TogliSpazi(TogliCaratteriControllo(s)); }

}  // namespace

TFormDatiPassword::TFormDatiPassword() : TForm("TFormDatiPassword") {
  Name = "FormDatiPassword";
  Caption = "Controlli accessi al programma";
  BorderStyle = bsSizeable;
  Position = poMainFormCenter;
  SetClientSize(760, 480);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Ok, "OK", 412, Evento(this, &TFormDatiPassword::BitBtn_OkClick));
  BitBtn_Ok.Kind = bkOK;
  PreparaBottone(BitBtn_Annulla, "Annulla", 500, Evento(this, &TFormDatiPassword::BitBtn_AnnullaClick));
  BitBtn_Annulla.Kind = bkCancel;
  BitBtn_Annulla.Cancel = true;
  PreparaBottone(BitBtn_Help, "Help", 588, Evento(this, &TFormDatiPassword::BitBtn_HelpClick));
  BitBtn_Help.Kind = bkHelp;

  PageControl1.Align = alClient;
  TabSheet1.Caption = "Utente";
  TabSheet2.Caption = "Accessi";
  TabSheet3.Caption = " Vari ";
  TabSheet2.OnShow = Evento(this, &TFormDatiPassword::TabSheet2Show);
  TabSheet2.OnHide = Evento(this, &TFormDatiPassword::TabSheet2Hide);
  TabSheet3.OnHide = Evento(this, &TFormDatiPassword::TabSheet3Hide);

  // Users.
  StringGridUtente.Align = alClient;
  StringGridUtente.ColCount = kColonne;
  StringGridUtente.RowCount = NumeroUtentiMax + 1;
  StringGridUtente.FixedCols = 1;
  StringGridUtente.FixedRows = 1;
  StringGridUtente.Options = StringGridUtente.Options | goEditing | goTabs | goColSizing;
  StringGridUtente.OnKeyDown = Evento(this, &TFormDatiPassword::StringGridUtenteKeyDown);

  // Areas.
  StringGridStato.SetBounds(8, 8, 360, 400);
  StringGridStato.Anchors = akLeft | akTop | akBottom;
  StringGridStato.ColCount = 2;
  StringGridStato.RowCount = NumeroAreeAccesso + 1;
  StringGridStato.FixedCols = 0;
  StringGridStato.FixedRows = 1;
  StringGridStato.DefaultRowHeight = 18;
  StringGridStato.Options = StringGridStato.Options | goRowSelect;
  StringGridStato.OnClick = Evento(this, &TFormDatiPassword::StringGridStatoClick);
  Label_Utente.SetBounds(384, 12, 360, 16);
  Label_Utente.Font.Style = fsBold;
  Label_Utente.ParentFont = false;
  RadioGroup_Stato.Caption = " Stato ";
  RadioGroup_Stato.SetBounds(384, 36, 200, 116);
  for (const char* s : kStati) RadioGroup_Stato.Items.Add(s);
  RadioGroup_Stato.OnClick = Evento(this, &TFormDatiPassword::RadioGroup_StatoClick);
  Button_TuttiBloccati.Caption = "Tutti Bloccati";
  Button_TuttiBloccati.SetBounds(384, 164, 96, 25);
  Button_TuttiBloccati.OnClick = Evento(this, &TFormDatiPassword::Button_TuttiBloccatiClick);
  Button_TuttiLiberi.Caption = "Tutti Liberi";
  Button_TuttiLiberi.SetBounds(488, 164, 96, 25);
  Button_TuttiLiberi.OnClick = Evento(this, &TFormDatiPassword::Button_TuttiLiberiClick);
  Label_Parziali.Caption = "Accessi parziali";
  Label_Parziali.SetBounds(384, 206, 200, 16);
  Label_Parziali.FocusControl = &Edit_Parziali;
  Edit_Parziali.SetBounds(384, 224, 360, 22);
  Edit_Parziali.CharCase = ecUpperCase;
  Label_SpiegaParziali.Caption =
      "P seguito dal numero del conto di Prima Nota (es. P01-P03) consente l'accesso ai soli conti "
      "indicati anche senza l'accesso alla Prima Nota; BLOC consente di aggiungere registrazioni di "
      "Prima Nota ma non di modificare quelle precedenti.";
  Label_SpiegaParziali.WordWrap = true;
  Label_SpiegaParziali.AutoSize = false;
  Label_SpiegaParziali.SetBounds(384, 254, 360, 80);

  // Various.
  CheckBox_Password.Caption = "Modifica password amministratore";
  CheckBox_Password.SetBounds(16, 16, 260, 17);
  Label_Vecchia.Caption = "Inserire vecchia password";
  Label_Vecchia.SetBounds(36, 48, 180, 16);
  Label_Vecchia.FocusControl = &Edit_Vecchia;
  Edit_Vecchia.SetBounds(226, 44, 160, 22);
  Label_Nuova.Caption = "Inserire nuova password 2 volte";
  Label_Nuova.SetBounds(36, 80, 190, 16);
  Label_Nuova.FocusControl = &Edit_Nuova1;
  Edit_Nuova1.SetBounds(226, 76, 160, 22);
  Edit_Nuova2.SetBounds(394, 76, 160, 22);
  for (TEdit* e : {&Edit_Vecchia, &Edit_Nuova1, &Edit_Nuova2}) {
    e->CharCase = ecUpperCase;
    e->PasswordChar = '*';
  }
  RadioGroup_Accesso.Caption = " Accesso iniziale al programma ";
  RadioGroup_Accesso.SetBounds(16, 116, 370, 68);
  RadioGroup_Accesso.Items.Add("Libero");
  RadioGroup_Accesso.Items.Add("Controllato con nome utente e password");
  Button_Visualizza.Caption = "Visualizza Accessi";
  Button_Visualizza.SetBounds(16, 204, 180, 25);
  Button_Visualizza.OnClick = Evento(this, &TFormDatiPassword::Button_VisualizzaClick);
  Button_Modifica.Caption = "Modifica Accessi";
  Button_Modifica.SetBounds(206, 204, 180, 25);
  Button_Modifica.OnClick = Evento(this, &TFormDatiPassword::Button_ModificaClick);
  Button_CancellaArchivio.Caption = "Cancella Archivio Accessi";
  Button_CancellaArchivio.SetBounds(16, 240, 180, 25);
  Button_CancellaArchivio.OnClick = Evento(this, &TFormDatiPassword::Button_CancellaArchivioClick);
  Button_Cancella.Caption = "Cancella ";
  Button_Cancella.SetBounds(206, 240, 100, 25);
  Button_Cancella.Visible = false;
  Button_Cancella.OnClick = Evento(this, &TFormDatiPassword::Button_CancellaClick);

  OnShow = Evento(this, &TFormDatiPassword::FormShow);
  OnResize = Evento(this, &TFormDatiPassword::FormResize);
  Realign();
}

void TFormDatiPassword::DimensionaColonne() {
  const int larghezza = StringGridUtente.ClientWidth();
  for (int c = 0; c < kColonne; ++c)
    StringGridUtente.ColWidths(c) = static_cast<int>(Round(larghezza * kQuoteColonne[c] / 100.0));
  IniziaLarghezzaColonne(StringGridStato.ClientWidth());
  StringGridStato.ColWidths(0) = CalcolaLarghezzaColonna(0.6);
  StringGridStato.ColWidths(1) = CalcolaColonnaResidua();
}

void TFormDatiPassword::PreparaControlloAccessi() {
  CaricaParametriMulti();
  DimensionaColonne();
  for (int c = 0; c < kColonne; ++c) StringGridUtente.Cells(c, 0) = kTitoliColonne[c];
  for (int n = 1; n <= NumeroUtentiMax; ++n) {
    StringGridUtente.Cells(kColN, n) = NumeroRiga(n);
    StringGridUtente.Cells(kColNote, n) = Utenti.NoteUtente[n];
    StringGridUtente.Cells(kColNome, n) = Utenti.NomeUtente[n];
    StringGridUtente.Cells(kColPassword, n) = Utenti.PasswordUtente[n];
    StringGridUtente.Cells(kColAttivo, n) = Utenti.UtenteAbilitato[n] ? "S" : " ";
    StringGridUtente.Cells(kColParziali, n) = Utenti.AccessiParziali[n];
    StringGridUtente.Cells(kColLettere, n) = Utenti.LettereAccesso[n];
  }
  StringGridStato.Cells(0, 0) = "Accesso al modulo";
  StringGridStato.Cells(1, 0) = "Stato";
  for (int a = 1; a <= NumeroAreeAccesso; ++a) StringGridStato.Cells(0, a) = LeggiNomeAreaAccesso(a);
  RadioGroup_Accesso.ItemIndex = Accesso.ControlloAccessiOk ? 1 : 0;
  PageControl1.ActivePage = &TabSheet1;
}

void TFormDatiPassword::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n);
  ImpostaAspettoGriglia(StringGridUtente);
  ImpostaAspettoGriglia(StringGridStato);
  DimensionaColonne();
  if (PageControl1.ActivePage() == &TabSheet1) StringGridUtente.SetFocus();
}

void TFormDatiPassword::FormResize(TObject*) { DimensionaColonne(); }

void TFormDatiPassword::StringGridUtenteKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGridUtente;
  const int c = g.Col, r = g.Row;
  // "+" repeats the cell above, from the second user on.
  if (r > 1 && TogliSpazi(g.Cells(c, r)) == "+")
    g.Cells(c, r) = g.Cells(c, r - 1)();
  else
    g.Cells(c, r) = Pulito(g.Cells(c, r));
  g.Cells(kColAttivo, r) = NormalizzaSiNo(g.Cells(kColAttivo, r));
  for (int k = kColNome; k < kColonne; ++k) g.Cells(k, r) = Maiuscolo(TogliSpazi(g.Cells(k, r)));
}

// ---------------------------------------------------------------------------------------------
// Page "Accessi"

void TFormDatiPassword::CaricaStatoUtente() {
  RigaAccessi = StringGridUtente.Row;
  const std::string nome = StringGridUtente.Cells(kColNome, RigaAccessi);
  Label_Utente.Caption = "Utente: " + NumeroRiga(RigaAccessi) + (TestoVuoto(nome) ? std::string() : " " + nome);
  Label_Utente.Changed();
  const std::string lettere = StringGridUtente.Cells(kColLettere, RigaAccessi);
  for (int a = 1; a <= NumeroAreeAccesso; ++a)
    StringGridStato.Cells(1, a) = StatoDaLettera(a <= static_cast<int>(lettere.size()) ? lettere[a - 1] : ' ');
  Edit_Parziali.Text = StringGridUtente.Cells(kColParziali, RigaAccessi)();
  StringGridStato.Row = 1;
}

void TFormDatiPassword::ScriviStatoUtente() {
  if (RigaAccessi < 1) return;
  std::string lettere;
  for (int a = 1; a <= NumeroAreeAccesso; ++a) {
    const std::string stato = TogliSpazi(StringGridStato.Cells(1, a));
    lettere += stato.empty() ? 'L' : stato[0];
  }
  StringGridUtente.Cells(kColLettere, RigaAccessi) = lettere;
  StringGridUtente.Cells(kColParziali, RigaAccessi) = Maiuscolo(TogliSpazi(Edit_Parziali.Text));
  RigaAccessi = 0;
}

void TFormDatiPassword::TabSheet2Show(TObject*) { CaricaStatoUtente(); }

void TFormDatiPassword::TabSheet2Hide(TObject*) { ScriviStatoUtente(); }

void TFormDatiPassword::StringGridStatoClick(TObject*) {
  const int r = StringGridStato.Row;
  if (r < 1) return;
  const std::string stato = StringGridStato.Cells(1, r);
  int i = -1;
  for (int k = 0; k < static_cast<int>(std::size(kStati)); ++k)
    if (stato == kStati[k]) i = k;
  AggiornaRadio = true;
  RadioGroup_Stato.ItemIndex = i;
  AggiornaRadio = false;
}

void TFormDatiPassword::RadioGroup_StatoClick(TObject*) {
  if (AggiornaRadio) return;
  const int r = StringGridStato.Row, i = RadioGroup_Stato.ItemIndex;
  if (r >= 1 && i >= 0) StringGridStato.Cells(1, r) = kStati[i];
}

void TFormDatiPassword::Button_TuttiBloccatiClick(TObject*) {
  for (int a = 1; a <= NumeroAreeAccesso; ++a) StringGridStato.Cells(1, a) = "Bloccato";
  StringGridStatoClick(&StringGridStato);
}

void TFormDatiPassword::Button_TuttiLiberiClick(TObject*) {
  for (int a = 1; a <= NumeroAreeAccesso; ++a) StringGridStato.Cells(1, a) = "Libero";
  StringGridStatoClick(&StringGridStato);
}

// ---------------------------------------------------------------------------------------------
// Page " Vari "

bool TFormDatiPassword::ControllaNuovaPassword(bool mostra) {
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
  if (CheckBox_Password.Checked) ControllaNuovaPassword(true);
}

void TFormDatiPassword::Button_VisualizzaClick(TObject*) { VisualizzaLogAccessi(); }

void TFormDatiPassword::Button_ModificaClick(TObject*) {
  MostraFileTesto("File Accessi", CreaNomeLogAccessi(), true, true, true, true);
}

void TFormDatiPassword::Button_CancellaArchivioClick(TObject*) {
  Button_Cancella.Visible = true;
  Button_Cancella.Changed();
}

void TFormDatiPassword::Button_CancellaClick(TObject*) {
  if (!ChiediSiNo("Confermi cancellazione archivio Accessi")) return;
  CancellaFile(CreaNomeLogAccessi());
}

// ---------------------------------------------------------------------------------------------
// Closing

void TFormDatiPassword::MemorizzaUtenti() {
  // What the page in view holds has not been written back by leaving it.
  if (PageControl1.ActivePage() == &TabSheet2) ScriviStatoUtente();
  const TStringGrid& g = StringGridUtente;
  for (int n = 1; n <= NumeroUtentiMax; ++n) {
    Utenti.NoteUtente[n] = TogliSpazi(g.Cells(kColNote, n));
    Utenti.NomeUtente[n] = Maiuscolo(TogliSpazi(g.Cells(kColNome, n)));
    Utenti.PasswordUtente[n] = Maiuscolo(TogliSpazi(g.Cells(kColPassword, n)));
    Utenti.UtenteAbilitato[n] = TestoSi(TogliSpazi(g.Cells(kColAttivo, n)));
    Utenti.AccessiParziali[n] = TogliSpazi(g.Cells(kColParziali, n));
    Utenti.LettereAccesso[n] = TogliSpazi(g.Cells(kColLettere, n));
  }
  Accesso.ControlloAccessiOk = RadioGroup_Accesso.ItemIndex == 1;
  if (CheckBox_Password.Checked && ControllaNuovaPassword(false))
    Utenti.PasswordAmministratore = Maiuscolo(TogliSpazi(Edit_Nuova1.Text));
  SalvaUtenti();
  if (Utenti.ControlloAccessiMultiOk != Accesso.ControlloAccessiOk) {
    // Read again, so that what another station changed meanwhile is kept.
    const bool controllo = Accesso.ControlloAccessiOk;
    CaricaParametriMulti();
    Utenti.ControlloAccessiMultiOk = controllo;
    SalvaParametriMulti();
  }
}

void TFormDatiPassword::BitBtn_OkClick(TObject*) {
  MemorizzaUtenti();
  ModalResult = mrOk;
}

void TFormDatiPassword::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }

void TFormDatiPassword::BitBtn_HelpClick(TObject*) { ApriGuida("utilita\\controlla_accessi.html"); }

void ApriControlloAccessi() {
  CaricaUtenti();
  if (!ChiediPasswordAmministratore()) return;
  TFormDatiPassword f;
  f.PreparaControlloAccessi();
  f.ShowModal();
}
