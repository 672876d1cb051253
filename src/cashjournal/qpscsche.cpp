/*
 * Asks the user for a card's month and year, an account, or both, through two modal windows that
 * share a pair of quick-account buttons. Each entry function fills its window from the active
 * month and account, shows it, and carries the choices back only when Confermato is set. The
 * results go into shared state, PrimaNota and the active account, and the return value just says
 * whether the user confirmed. Quick accounts are handled as descriptions while a window is open
 * and stored in UltConti as numbers on confirmation.
 */
#include "cashjournal/qpscsche.h"

#include "archive/qoDatPwo.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpscscheForm.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"

namespace qpscsche {
namespace {

// In calendar order, because a month's place in the radio group, plus one, is its number.
constexpr const char* kMesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                 "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
constexpr const char* kSuggRapido = "Seleziona il conto indicato sul tasto";
constexpr const char* kSuggAggiorna = "Aggiorna il tasto rapido con il conto attivo";

// Sorting means that a position in the list says nothing about the account, so accounts are chosen
// by their description.
constexpr auto ComboConti = [](TComboBox& c) {
  c.Style = csDropDownList;
  c.Sorted = true;
};

using S = TFormScScheda;
constexpr DatiFinestra kScheda{.Caption = "Visualizza scheda del", .Larghezza = 372, .Altezza = 330,
                               .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// OK has its click handler here, while Annulla and Help get theirs from Cornice.Collega in the
// constructor, which also receives OK.
constexpr RigaFinestra<S> kControlliScheda[] = {
    Ctrl<&S::RadioGroup1>(" Mese ... ", 8, 8, 230, 134).Con([](TRadioGroup& g) { g.Columns = 2; }),
    Ctrl<&S::Label1>("Anno", 252, 12, 30, 13),
    Ctrl<&S::SpinEdit1>(nullptr, 252, 28, 108, 22).Con([](TSpinEdit& s) {
      // These bounds limit the year box; OkClick still asks ControllaAnnoPrimaNota about the year
      // chosen.
      s.MinValue = 1900;
      s.MaxValue = 2999;
    }),
    Ctrl<&S::BitBtn_Prec>("Mese Precedente", 252, 60, 108, 25)
        .Suggerisce("Seleziona il mese precedente a quello attivo").Clic<&S::PrecClick>(),
    Ctrl<&S::BitBtn_Succ>("Mese Successivo", 252, 92, 108, 25)
        .Suggerisce("Seleziona il mese successivo a quello attivo").Clic<&S::SuccClick>(),
    Ctrl<&S::Label2>("Conto Attivo:", 8, 152, 80, 13),
    Ctrl<&S::ComboBox1>(nullptr, 8, 168, 352, 21).Con(ComboConti),
    Ctrl<&S::GroupBox1>(" Tasti di scelta rapidi ", 8, 198, 352, 84),
    Ctrl<&S::BitBtn_R1>("...", 10, 18, 290, 25).Suggerisce(kSuggRapido).Clic<&S::Rapido1Click>(),
    Ctrl<&S::BitBtn_A1>("<-", 306, 18, 36, 25).Suggerisce(kSuggAggiorna).Clic<&S::Aggiorna1Click>(),
    Ctrl<&S::BitBtn_R2>("...", 10, 50, 290, 25).Suggerisce(kSuggRapido).Clic<&S::Rapido2Click>(),
    Ctrl<&S::BitBtn_A2>("<-", 306, 50, 36, 25).Suggerisce(kSuggAggiorna).Clic<&S::Aggiorna2Click>(),
    Ctrl<&S::BitBtn1>("&OK", 20, 8, kLarghezzaBottone, kAltezzaBottone).Su<&S::Panel1n>().Clic<&S::OkClick>(),
    Ctrl<&S::BitBtn2>("&Annulla", 145, 8, kLarghezzaBottone, kAltezzaBottone).Su<&S::Panel1n>(),
    Ctrl<&S::BitBtn3>("&Help", 270, 8, kLarghezzaBottone, kAltezzaBottone).Su<&S::Panel1n>(),
};

using C = TFormScConto;
constexpr DatiFinestra kConto{.Caption = "Scelta Conto Attivo", .Larghezza = 372, .Altezza = 186,
                              .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<C> kControlliConto[] = {
    Ctrl<&C::Label2>("Conto Attivo:", 8, 8, 80, 13),
    Ctrl<&C::ComboBox1>(nullptr, 8, 24, 352, 21).Con(ComboConti).Suggerisce("Conto da movimentare")
        .Al<&TComboBox::OnChange, &C::ComboChange>(),
    Ctrl<&C::GroupBox1>(" Tasti di scelta rapidi ", 8, 54, 352, 84),
    Ctrl<&C::BitBtn_R1>("...", 10, 18, 290, 25).Suggerisce(kSuggRapido).Clic<&C::Rapido1Click>(),
    Ctrl<&C::BitBtn_A1>("<-", 306, 18, 36, 25).Suggerisce(kSuggAggiorna).Clic<&C::Aggiorna1Click>(),
    Ctrl<&C::BitBtn_R2>("...", 10, 50, 290, 25).Suggerisce(kSuggRapido).Clic<&C::Rapido2Click>(),
    Ctrl<&C::BitBtn_A2>("<-", 306, 50, 36, 25).Suggerisce(kSuggAggiorna).Clic<&C::Aggiorna2Click>(),
    Ctrl<&C::BitBtn1>("&OK", 20, 8, kLarghezzaBottone, kAltezzaBottone).Su<&C::Panel1n>().Clic<&C::OkClick>(),
    Ctrl<&C::BitBtn2>("&Annulla", 145, 8, kLarghezzaBottone, kAltezzaBottone).Su<&C::Panel1n>(),
    Ctrl<&C::BitBtn3>("&Help", 270, 8, kLarghezzaBottone, kAltezzaBottone).Su<&C::Panel1n>(),
};

// Selects a quick account in the combo (the combo lists descriptions).
void ScegliRapido(TComboBox& combo, const std::string& descrizione) { SelezionaVoceCombo(combo, descrizione); }

}  // namespace
}  // namespace qpscsche

// ---- quick accounts

int TContiRapidi::Numero(const std::string& descrizione) {
  // Goes from description to account code and from the code to its number. An unknown description,
  // an unreadable number and a negative one all end as 0, which the callers take as no account.
  const std::string codice = CercaCodiceConto(descrizione);
  if (codice.empty()) return 0;
  return std::max(0, LeggiInteroOZero(EstraiNumeroConto(codice)));
}

void TContiRapidi::Leggi() {
  Descrizione[0] = LeggiDescrizioneConto(FormattaInteroVuoto(UltConti.ContoRapido1));
  Descrizione[1] = LeggiDescrizioneConto(FormattaInteroVuoto(UltConti.ContoRapido2));
}

// A description that no longer matches an account is stored as 0.
void TContiRapidi::Salva() const {
  UltConti.ContoRapido1 = Numero(Descrizione[0]);
  UltConti.ContoRapido2 = Numero(Descrizione[1]);
}

void TContiRapidi::Aggiorna(TBitBtn& tasto1, TBitBtn& tasto2) const {
  TBitBtn* tasti[] = {&tasto1, &tasto2};
  for (int i = 0; i < 2; ++i) {
    // The caption is only a shortened copy. Descrizione keeps the full text, which the lookup
    // below and the choice in the combo need.
    tasti[i]->Caption = Descrizione[i].empty() ? std::string("...") : AbbreviaTesto(Descrizione[i], 15);
    // A quick button works only while its description still leads to an account.
    tasti[i]->Enabled = Numero(Descrizione[i]) > 0;
  }
}

// ---- "Visualizza scheda del"

TFormScScheda::TFormScScheda() : TForm("TFormScScheda") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Aiuto = &BitBtn3});
  Cornice.PaginaGuida = "prima_nota\\apri_scheda.html";
  DisponiFinestra(*this, qpscsche::kScheda, qpscsche::kControlliScheda);
  HelpContext = 114;
  for (const char* m : qpscsche::kMesi) RadioGroup1.Items.Add(m);
}

void TFormScScheda::OkClick(TObject*) {
  // A year whose cards the archive cannot keep is refused here, before any card opens.
  if (!ControllaAnnoPrimaNota(SpinEdit1.Value)) return;
  // The callers test Confermato after ShowModal and ignore its result, so leaving the window
  // another way changes no choice.
  Confermato = true;
  ModalResult = mrOk;
}

// Moves the choice by one month, carrying into the year: January 2024 with -1 gives m = -1, so
// December 2023. Crossing a year end goes straight to December or January without using the
// remainder, so mesi must be -1 or 1. With no month selected it starts from January.
void TFormScScheda::Sposta(int mesi) {
  int m = std::max(0, static_cast<int>(RadioGroup1.ItemIndex)) + mesi;
  int anno = SpinEdit1.Value;
  if (m < 0) {
    m = 11;
    --anno;
  } else if (m > 11) {
    m = 0;
    ++anno;
  }
  RadioGroup1.ItemIndex = m;
  SpinEdit1.Value = anno;
}

void TFormScScheda::PrecClick(TObject*) { Sposta(-1); }
void TFormScScheda::SuccClick(TObject*) { Sposta(1); }

void TFormScScheda::Rapido(int i) {
  qpscsche::ScegliRapido(ComboBox1, Rapidi.Descrizione[i]);
  // Goes through the same year check as the OK button, so with a refused year the window stays
  // open with the account selected.
  OkClick(this);
}
void TFormScScheda::Rapido1Click(TObject*) { Rapido(0); }
void TFormScScheda::Rapido2Click(TObject*) { Rapido(1); }
void TFormScScheda::Aggiorna1Click(TObject*) {
  // The change stays in this window's memory until ScegliSchedaMese saves it after confirmation;
  // cancelling drops it.
  Rapidi.Descrizione[0] = ComboBox1.Text;
  Rapidi.Aggiorna(BitBtn_R1, BitBtn_R2);
}
void TFormScScheda::Aggiorna2Click(TObject*) {
  Rapidi.Descrizione[1] = ComboBox1.Text;
  Rapidi.Aggiorna(BitBtn_R1, BitBtn_R2);
}

// On confirmation this changes the active month and year, and with conto the active account too. A
// caller that needs the old ones must save and restore them, as TrasferisciRigheScheda does. An
// empty caption leaves the window's own title.
bool ScegliSchedaMese(const std::string& caption, bool conto) {
  TFormScScheda f;
  CaricaComboConti(f.ComboBox1, false);
  if (!caption.empty()) f.Caption = caption;
  // Must come before the active month and year are read to fill the window.
  ProponiMeseAttivo();
  // Brings any month number into 0 to 11: 1 gives 0, 12 gives 11, and 0 also gives 11, since the
  // added 12 makes the negative remainder positive.
  f.RadioGroup1.ItemIndex = ((PrimaNota.MeseAttivo - 1) % 12 + 12) % 12;
  f.SpinEdit1.Value = PrimaNota.AnnoAttivo;
  if (conto) {
    SelezionaContoAttivoCombo(f.ComboBox1);
    f.Rapidi.Leggi();
    f.Rapidi.Aggiorna(f.BitBtn_R1, f.BitBtn_R2);
  }
  f.Label2.Visible = conto;
  f.ComboBox1.Visible = conto;
  // Without the account the quick buttons keep their placeholders and only confirm.
  f.BitBtn_A1.Enabled = conto;
  f.BitBtn_A2.Enabled = conto;
  f.ShowModal();
  if (!f.Confermato) return false;
  PrimaNota.MeseAttivo = std::max(0, static_cast<int>(f.RadioGroup1.ItemIndex)) + 1;
  PrimaNota.AnnoAttivo = f.SpinEdit1.Value;
  if (conto) {
    // With no account selected in the combo, the active one stays as it was.
    if (!f.ComboBox1.Text().empty()) ImpostaContoAttivo(f.ComboBox1.Text);
    // Done only with conto, because otherwise Rapidi was never read and saving it would overwrite
    // the stored quick accounts.
    f.Rapidi.Salva();
  }
  return true;
}

// ---- "Scelta Conto Attivo"

TFormScConto::TFormScConto() : TForm("TFormScConto") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Aiuto = &BitBtn3});
  Cornice.PaginaGuida = "prima_nota\\scegli_conto.html";
  DisponiFinestra(*this, qpscsche::kConto, qpscsche::kControlliConto);
  HelpContext = 123;
}

// Unlike the month window there is no year to check, so this always confirms.
void TFormScConto::OkClick(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}
void TFormScConto::ComboChange(TObject*) {
  // A typed text that is no account gives back the chosen one.
  if (ComboBox1.ItemIndex >= 0) ComboBox1.ItemIndex = ComboBox1.ItemIndex;
}
void TFormScConto::Rapido1Click(TObject*) {
  // Selects the account first and then confirms, because ScegliContoAttivo reads the result from
  // the combo.
  qpscsche::ScegliRapido(ComboBox1, Rapidi.Descrizione[0]);
  OkClick(this);
}
void TFormScConto::Rapido2Click(TObject*) {
  qpscsche::ScegliRapido(ComboBox1, Rapidi.Descrizione[1]);
  OkClick(this);
}
void TFormScConto::Aggiorna1Click(TObject*) {
  Rapidi.Descrizione[0] = ComboBox1.Text;
  Rapidi.Aggiorna(BitBtn_R1, BitBtn_R2);
}
void TFormScConto::Aggiorna2Click(TObject*) {
  Rapidi.Descrizione[1] = ComboBox1.Text;
  Rapidi.Aggiorna(BitBtn_R1, BitBtn_R2);
}

bool ScegliContoAttivo(bool attivo) {
  // Access is checked before the window is built; a refusal returns false, just as cancelling
  // does.
  if (!ControllaAccesso(13, false, true)) return false;
  TFormScConto f;
  CaricaComboConti(f.ComboBox1, false);
  // The attivo argument changes only the title. In both cases the confirmed account becomes the
  // active one.
  f.Caption = attivo ? "Scelta Conto Attivo" : "Conto da movimentare";
  SelezionaContoAttivoCombo(f.ComboBox1);
  f.Rapidi.Leggi();
  f.Rapidi.Aggiorna(f.BitBtn_R1, f.BitBtn_R2);
  f.ShowModal();
  if (!f.Confermato) return false;
  if (!f.ComboBox1.Text().empty()) ImpostaContoAttivo(f.ComboBox1.Text);
  f.Rapidi.Salva();
  return true;
}

void RegistraServiziSceltaConto() {
  // Lets other code open the account window through ServiziPrimaNota without calling this unit
  // directly. Any modo other than 0 gives the title for the active account.
  ServiziPrimaNota.ScegliContoAttivo = [](int modo) { return ScegliContoAttivo(modo != 0); };
}
