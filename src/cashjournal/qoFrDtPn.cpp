/*
 * Turns a coded "|" text into four editable posting rows and back, and offers the result to the
 * hosts through a table of callbacks. InizioFrameDatPnco must run first: it stores both defaults
 * in the shared FramePnco, fills the account lists and loads the rows. From then on the controls
 * themselves hold the row state, and the handlers find their row by the sender's address.
 * LeggiRigheFrame and Riga read that state on demand, and FineFrameDatPnco hands back the rows
 * together with the default kept in FramePnco.
 */
#include "cashjournal/qoFrDtPn.h"

#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpScCMov.h"
#include "common/qoDomand.h"
#include "common/qoServizi.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoContAcq.h"
#include "platform/ui/Layout.h"

RecFrameDatPnco FramePnco;
void AzzeraStatoFrameDatPnco() { FramePnco = RecFrameDatPnco{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoFrameDatPnco);

namespace qoFrDtPn {
namespace {

// Twelve fields, three per row: here row D is ticked on account 09 with code EV101, while the two
// texts below leave row D unticked on account 01.
constexpr const char* kVendita = "S|04|EIV01|S|05|EIV01|S|06|EIV01|S|09|EV101|";
constexpr const char* kAcquisto = "S|04|UPF01|S|05|UPF01|S|07|UPF01|N|01||";
constexpr const char* kAltri = "S|04|EIF01|S|05|EIF01|S|06|EIF01|N|01|EVC01|";
// Every row ticked with no account and no code. It must not be a blank text, because
// ImpostaRigheFrame replaces a blank one with the default.
constexpr const char* kAzzerata = "S|||S|||S|||S|||";

constexpr auto kCombo = [](TComboBox& c) {
  c.Style = csDropDownList;
  c.Sorted = true;
  c.Color = clCream;
};
constexpr auto kComboD = [](TComboBox& c) {
  c.Style = csDropDownList;
  c.Sorted = true;
  c.Color = clInfoBk;
};
constexpr auto kEdit = [](TEdit& e) { e.CharCase = ecUpperCase; };

using F = TFrameDatPnco;
// One row of controls from its letter and top. The 21-high controls start 2 above the 17-high
// check box so that their centres meet: with TOP 48, 46 + 10.5 and 48 + 8.5 are both 56.5. The
// button's click and the code box's double click share EditDblClick.
#define QO_RIGA_FRAME(X, TOP, COMBO)                                                                            \
  Ctrl<&F::CheckBox##X>(nullptr, 8, TOP, 96, 17).Su<&F::GroupBox1>().Clic<&F::CheckClick>(),                   \
      Ctrl<&F::ComboBox##X>(nullptr, 106, TOP - 2, 190, 21).Su<&F::GroupBox1>().Con(COMBO)                     \
          .Suggerisce("Conto da movimentare").Clic<&F::ComboClick>(),                                          \
      Ctrl<&F::Edit##X>(nullptr, 300, TOP - 2, 60, 21).Su<&F::GroupBox1>().Con(kEdit)                          \
          .Suggerisce("Codice movimento").Al<&TEdit::OnExit, &F::EditExit>()                                   \
          .Al<&TEdit::OnDblClick, &F::EditDblClick>(),                                                         \
      Ctrl<&F::SpeedButton##X>("...", 362, TOP - 2, 22, 21).Su<&F::GroupBox1>()                                \
          .Suggerisce("Elenco codici movimento").Clic<&F::EditDblClick>(),                                     \
      Ctrl<&F::Label##X>("  -   ", 390, TOP, 170, 13).Su<&F::GroupBox1>()

// The buttons and the note start hidden to match an unticked "Modifica"; ModificaClick shows them.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" Conti e codici di prima nota da movimentare ").Allinea(alClient),
    QO_RIGA_FRAME(A, 22, kCombo),
    QO_RIGA_FRAME(B, 48, kCombo),
    QO_RIGA_FRAME(C, 74, kCombo),
    QO_RIGA_FRAME(D, 100, kComboD),
    Ctrl<&F::CheckBox1>("Modifica", 8, 132, 76, 17).Su<&F::GroupBox1>().Clic<&F::ModificaClick>(),
    Ctrl<&F::Button1>("Leggi da Default", 106, 128, 110, 25).Su<&F::GroupBox1>().Nascosta()
        .Clic<&F::LeggiDefaultClick>(),
    Ctrl<&F::Button3>("Salva in default", 222, 128, 110, 25).Su<&F::GroupBox1>().Nascosta()
        .Clic<&F::SalvaDefaultClick>(),
    Ctrl<&F::Button_Iniz>("Inizializza", 338, 128, 90, 25).Su<&F::GroupBox1>().Nascosta()
        .Clic<&F::InizializzaClick>(),
    Ctrl<&F::Button2>("Azzera", 434, 128, 90, 25).Su<&F::GroupBox1>().Nascosta().Clic<&F::AzzeraClick>(),
    Ctrl<&F::Label_H1>("Per utilizzare successivamente le eventuali variazioni apportate bisogna salvarli con il "
                       "tasto \"Salva in default\"",
                       8, 160, 552, 26)
        .Su<&F::GroupBox1>().Nascosta().Con([](TLabel& l) {
          l.WordWrap = true;
          l.AutoSize = false;
        }),
};
#undef QO_RIGA_FRAME

}  // namespace
}  // namespace qoFrDtPn

bool LeggiCampoSiNo(std::string& testo, bool predefinito) {
  const std::string campo = EstraiCampo(testo);
  if (campo.empty()) return predefinito;
  return campo[0] == 'S' || campo[0] == 's';
}

int LeggiCampoIntero(std::string& testo) { return EstraiCampoIntero(testo); }

// The arrays hold the addresses of the lettered controls in row order, 0 for A to 3 for D, so that
// loops and handlers can work by index. The same index is the row's place in the coded text.
TFrameDatPnco::TFrameDatPnco(TWinControl* parent)
    : TPanel(parent),
      check_{&CheckBoxA, &CheckBoxB, &CheckBoxC, &CheckBoxD},
      combo_{&ComboBoxA, &ComboBoxB, &ComboBoxC, &ComboBoxD},
      edit_{&EditA, &EditB, &EditC, &EditD},
      bottone_{&SpeedButtonA, &SpeedButtonB, &SpeedButtonC, &SpeedButtonD},
      label_{&LabelA, &LabelB, &LabelC, &LabelD} {
  Name = "FrameDatPnco";
  Width = 572;
  Height = 196;
  BevelOuter = bvNone;
  CheckBoxA.Caption = "Imponibile";
  CheckBoxB.Caption = "Imposta";
  CheckBoxC.Caption = "Totale";
  CheckBoxD.Caption = "Pagamento";
  CheckBoxA.Checked = true;
  DisponiControlli(*this, qoFrDtPn::kControlli);
}

// Tells which row a sender belongs to by comparing addresses; -1 for a control outside the rows,
// which callers must check before indexing.
int TFrameDatPnco::RigaDi(const TObject* c) const {
  for (int i = 0; i < 4; ++i)
    if (c == check_[i] || c == combo_[i] || c == edit_[i] || c == bottone_[i] || c == label_[i]) return i;
  return -1;
}

void TFrameDatPnco::InizioFrameDatPnco(const std::string& sRegistraz, const std::string& cRegDef, bool AcquistoOk,
                                       bool VendDettOk) {
  // The retail sale flag wins when both flags are set.
  FramePnco.RegistrazioneIniziale = VendDettOk   ? qoFrDtPn::kVendita
                                    : AcquistoOk ? qoFrDtPn::kAcquisto
                                                 : qoFrDtPn::kAltri;
  FramePnco.RegistrazioneDefault = cRegDef;
  // The lists are filled before the rows are loaded, since loading selects an entry in them.
  CaricaComboConti(ComboBoxA, true);
  for (TComboBox* c : {&ComboBoxB, &ComboBoxC, &ComboBoxD}) CopiaVociCombo(*c, ComboBoxA);
  ImpostaRigheFrame(sRegistraz);
  // Run last: it applies the "Modifica" state and, through AbilitaCompPnota, shows or hides each
  // row after its newly loaded tick.
  ModificaClick(this);
}

std::string TFrameDatPnco::FineFrameDatPnco(std::string& sRegisDef) {
  const std::string righe = LeggiRigheFrame();
  if (TestoNonVuoto(FramePnco.RegistrazioneDefault)) sRegisDef = FramePnco.RegistrazioneDefault;
  // Until the next start or "Salva in default", a blank text now falls back to the built-in
  // default.
  FramePnco.RegistrazioneDefault.clear();
  return righe;
}

void TFrameDatPnco::AbilitaCompPnota() {
  for (int i = 0; i < 4; ++i) {
    // Hiding CheckBoxD is enough to take the whole of row D off the window, even when it is
    // ticked.
    const bool vedi = check_[i]->Checked && (i < 3 || check_[i]->Visible);
    combo_[i]->Visible = vedi;
    edit_[i]->Visible = vedi;
    bottone_[i]->Visible = vedi;
    label_[i]->Visible = vedi;
  }
}

// Works on its own copy of the text, because each field read is taken off the front. Callers
// refresh the visibility afterwards, as the ticks may have changed.
void TFrameDatPnco::ImpostaRigheFrame(std::string testo) {
  if (TestoVuoto(testo))
    testo = TestoNonVuoto(FramePnco.RegistrazioneDefault) ? FramePnco.RegistrazioneDefault
                                                          : FramePnco.RegistrazioneIniziale;
  for (int i = 0; i < 4; ++i) {
    check_[i]->Checked = LeggiCampoSiNo(testo, true);
    SelezionaContoCombo(EstraiCampo(testo), *combo_[i]);
    edit_[i]->Text = EstraiCampo(testo);
  }
  for (int i = 0; i < 4; ++i) AggiornaRiga(i);
}

void TFrameDatPnco::AggiornaRiga(int i) {
  const std::string voce = combo_[i]->Text;
  // The entry's first two characters are the account number: "04 BANCA" leaves " BANCA" for
  // TogliSpazi, and no selection gives an empty name. The account is set before the description is
  // read, so that the lookup runs with this row's account.
  ImpostaContoAttivo(TogliSpazi(voce.size() > 2 ? voce.substr(2) : std::string()));
  label_[i]->Caption = LeggiDescrizioneCodice(edit_[i]->Text);
}

std::string TFrameDatPnco::LeggiRigheFrame() const {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    std::string codice = edit_[i]->Text;
    // A "|" left in a code would shift every later field: "A|B" in row A would make row B read "B"
    // as its flag and come back unticked.
    for (char& c : codice)
      if (c == '|') c = ' ';
    s += std::string(check_[i]->Checked ? "S" : "N") + "|" + LeggiNumeroVoceConto(combo_[i]->Text) + "|" + codice + "|";
  }
  return s;
}

// Reads the controls as they stand, so a hidden row D still reports its tick. An index outside 0
// to 3 gives a default row.
RigaFramePnco TFrameDatPnco::Riga(int i) const {
  RigaFramePnco r;
  if (i < 0 || i > 3) return r;
  r.Attiva = check_[i]->Checked;
  r.Conto = LeggiNumeroVoceConto(combo_[i]->Text);
  r.Codice = edit_[i]->Text;
  return r;
}

void TFrameDatPnco::CheckClick(TObject*) { AbilitaCompPnota(); }

void TFrameDatPnco::ComboClick(TObject* Sender) {
  const int i = RigaDi(Sender);
  if (i >= 0) AggiornaRiga(i);
}

void TFrameDatPnco::EditExit(TObject* Sender) {
  const int i = RigaDi(Sender);
  if (i < 0) return;
  // The formatted code is put back first, so the description is looked up on the text that stays
  // in the box.
  edit_[i]->Text = FormattaCodiceMovimento(edit_[i]->Text, true);
  AggiornaRiga(i);
}

void TFrameDatPnco::EditDblClick(TObject* Sender) {
  const int i = RigaDi(Sender);
  if (i < 0 || combo_[i]->ItemIndex < 0) return;
  const std::string voce = combo_[i]->Text;
  // Another row may have set the active account last, so this row's is set again before the
  // choice.
  ImpostaContoAttivo(TogliSpazi(voce.size() > 2 ? voce.substr(2) : std::string()));
  const std::string codice = ScegliCodiceMovimento(true, true, false);
  // An empty result leaves the row's code and description untouched.
  if (codice.empty()) return;
  edit_[i]->Text = codice;
  label_[i]->Caption = DescrizioneCodiceScelto;
}

// Unticked, the rows stay readable but locked. Enabling covers all four rows, while
// AbilitaCompPnota still decides which are shown.
void TFrameDatPnco::ModificaClick(TObject*) {
  const bool modifica = CheckBox1.Checked;
  for (int i = 0; i < 4; ++i)
    for (TControl* c : std::initializer_list<TControl*>{check_[i], combo_[i], edit_[i], bottone_[i], label_[i]})
      c->Enabled = modifica;
  for (TControl* c : std::initializer_list<TControl*>{&Button1, &Button3, &Button_Iniz, &Button2, &Label_H1})
    c->Visible = modifica;
  AbilitaCompPnota();
}

void TFrameDatPnco::LeggiDefaultClick(TObject*) {
  ImpostaRigheFrame(TestoNonVuoto(FramePnco.RegistrazioneDefault) ? FramePnco.RegistrazioneDefault
                                                                  : FramePnco.RegistrazioneIniziale);
  AbilitaCompPnota();
}

// Kept only in FramePnco here; the host receives it from FineFrameDatPnco.
void TFrameDatPnco::SalvaDefaultClick(TObject*) { FramePnco.RegistrazioneDefault = LeggiRigheFrame(); }

// Goes back to the built-in default even when a saved one exists, and leaves the saved one in
// place.
void TFrameDatPnco::InizializzaClick(TObject*) {
  ImpostaRigheFrame(FramePnco.RegistrazioneIniziale);
  AbilitaCompPnota();
}

void TFrameDatPnco::AzzeraClick(TObject*) {
  if (!ChiediSiNo("Confermi azzeramento campi")) return;
  ImpostaRigheFrame(qoFrDtPn::kAzzerata);
  AbilitaCompPnota();
}

namespace qoFrDtPn {
namespace {
// Null when the control is not this frame; the callbacks below then do nothing or return an empty
// result.
TFrameDatPnco* Di(TControl& c) { return dynamic_cast<TFrameDatPnco*>(&c); }
}  // namespace
}  // namespace qoFrDtPn

void RegistraServiziFrameDatPnco() {
  using qoFrDtPn::Di;
  RecServiziFramePnco& s = ServiziFramePnco;
  s.CreaFrameDatPnco = [](TWinControl& pagina) -> TControl* {
    TFrameDatPnco* f = pagina.Create<TFrameDatPnco>(&pagina);
    f->Left = 4;
    f->Top = 4;
    return f;
  };
  s.InizioFrameDatPnco = [](TControl& c, const std::string& righe, const std::string& predefinito, bool acquisto,
                            bool venditaDettaglio) {
    if (TFrameDatPnco* f = Di(c)) f->InizioFrameDatPnco(righe, predefinito, acquisto, venditaDettaglio);
  };
  s.FineFrameDatPnco = [](TControl& c, std::string& predefinito) {
    TFrameDatPnco* f = Di(c);
    return f ? f->FineFrameDatPnco(predefinito) : std::string();
  };
  s.RigaFrameDatPnco = [](TControl& c, int riga) {
    TFrameDatPnco* f = Di(c);
    return f ? f->Riga(riga) : RigaFramePnco{};
  };
  s.AbilitaFrameDatPnco = [](TControl& c, bool abilita) {
    TFrameDatPnco* f = Di(c);
    if (!f) return;
    // A posted document's rows are kept as they were posted.
    f->GroupBox1.Enabled = abilita;
    // Row D's box is hidden whatever abilita says, and before AbilitaCompPnota, which reads its
    // visibility to hide the rest of the row.
    f->CheckBoxD.Visible = false;
    f->AbilitaCompPnota();
  };
}
