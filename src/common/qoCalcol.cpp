/*
 * Runs a modal calculator around an expression kept as text. Keys, recalled values and functions
 * change the text of ComboBox1; Calcola evaluates it into UltimoRisultato, and MostraRisultato
 * formats that number into Edit2 with the decimals chosen. Calculations are listed on a roll that
 * is loaded from a file at opening and written back at closing if it changed. MostraCalcolatrice
 * prepares the form, shows it, saves the settings in UltCalc and returns the text of Edit2 if the
 * user reported a result, else the expression it was given.
 */
#include "common/qoCalcol.h"

#include "common/HelpHtml.h"
#include "common/qoCalcIn.h"
#include "common/qoCalcolForm.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoImpost.h"
#include "common/qocalcdt.h"
#include "common/qolibEspr.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Layout.h"

namespace qoCalcol {
namespace {

const char* const kFileRotolo = "RotoloCalcolatrice.txt";

// The position is the choice passed to CodiceDecimaliCalcolatrice, so the fifth entry after
// "nessuna" stands for six digits, not five.
const char* const kVociDecimali[] = {" nessuna", " 1 cifra", " 2 cifre", " 3 cifre", " 4 cifre", " 6 cifre"};

// MostraCalcolatrice lists these in ComboBox_fa in the same order, and Button_RipClick uses the
// selected index to find the name here, so the two orders have to match. Names have at most six
// letters because the list pads or cuts them to seven characters.
const struct {
  const char* nome;
  const char* descrizione;
} kFunzioni[] = {{"ARR", "valore arrotondato all'intero più vicino"},
                 {"ARS", "valore arrotondato all'intero successivo"},
                 {"DCM", "restituisce solo i decimali"},
                 {"POS", "restituisce il valore positivo o zero"},
                 {"TRN", "restituisce solo il valore intero eliminando i decimali"},
                 {"UZ", "restituisce 1 se il valore è positivo, 0 altrimenti"},
                 {"SIN", "seno in radianti"},
                 {"COS", "coseno in radianti"},
                 {"SSIN", "seno in gradi sessagesimali"},
                 {"SCOS", "coseno in gradi sessagesimali"},
                 {"ARCTAN", "arcotangente in radianti"},
                 {"ABS", "valore assoluto"},
                 {"SQR", "elevazione al quadrato"},
                 {"SQRT", "radice quadrata"},
                 {"LOG", "logaritmo in base dieci"},
                 {"LN", "logaritmo neperiano"},
                 {"EXP", "esponenziale"},
                 {"FATT", "fattoriale"}};

// Basic keys row by row, four to a row.
const char* const kTastiBase[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ",", "%", "+"};
// Scientific keys that append their caption, then those that open a bracket after it.
const char* const kTastiSimboli[] = {"(", ")", "[", "]", "{", "}", "^", "PI"};
// With the eight symbols above, these twelve make twenty keys, five rows of four. DisponiTasti
// puts TastoCalcola on the sixth row, so one more key would land on it.
const char* const kTastiFunzioni[] = {"SIN", "COS", "SSIN", "SCOS", "ARCTAN", "ABS", "SQR", "SQRT", "LOG", "LN", "EXP", "FATT"};

std::string PercorsoRotolo() { return PercorsoProgramma(kFileRotolo); }

// Stops at the first line that cannot be written, so Commit is reached only with the whole roll
// written.
bool ScriviRotolo(const TStringList& righe) {
  TQorTextFile f;
  if (!f.CreateAside(PercorsoRotolo())) return false;
  for (int i = 0; i < righe.Count(); ++i)
    if (!f.WriteLine(righe[i])) return false;
  return f.Commit();
}

}  // namespace
}  // namespace qoCalcol

// Maps the position in the decimals list to a number-format code: 2 gives 10, two digits shown if
// not zero, and 5 gives 25, the same with six digits. 0 and values out of range give 1, whole
// units.
int CodiceDecimaliCalcolatrice(int scelta) {
  switch (scelta) {
    case 1: return 21;
    case 2: return 10;
    case 3: return 13;
    case 4: return 16;
    case 5: return 25;
    default: return 1;
  }
}

namespace qoCalcol {
namespace {

using F = TFormCalc;
constexpr DatiFinestra kFinestra{.Caption = "Calcolatrice", .Larghezza = 520, .Altezza = 560, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr auto kSenzaBordo = [](TPanel& p) { p.BevelOuter = bvNone; };
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>(nullptr, 0, 0, 520, 262).Con(kSenzaBordo),
    Ctrl<&F::Memo1>(nullptr, 8, 8, 504, 110).Con([](TMemo& m) {
      m.Color = 0xE6FAFF;  // cream paper
      m.ScrollBars = ssVertical;
      m.WordWrap = false;
    }),
    Ctrl<&F::Label3>("Cancella", 462, 120, 50, 13)
        .Suggerisce("Cancella lo storico delle operazioni effettuate")
        .Clic<&F::Label3Click>(),
    Ctrl<&F::Label2>("Calcolo da effettuare (inserire espressione)", 8, 132, 300, 13),
    Ctrl<&F::ComboBox1>(nullptr, 8, 148, 472, 24).Al<&TWinControl::OnKeyDown, &F::ComboBox1KeyDown>(),
    Ctrl<&F::SpeedButton6>("C", 486, 148, 26, 24).Suggerisce("Cancella l'espressione").Clic<&F::SpeedButton6Click>(),
    Ctrl<&F::Label1>("Risultato", 8, 178, 100, 13),
    Ctrl<&F::Edit2>(nullptr, 8, 194, 240, 24).Con([](TEdit& e) { e.Alignment = taRightJustify; }),
    Ctrl<&F::SpeedButton1>("^", 252, 194, 26, 24)
        .Suggerisce("Riporta il risultato nell'espressione")
        .Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::JvXPButton3>("Copia", 282, 194, 44, 24)
        .Suggerisce("Copia il risultato negli appunti")
        .Clic<&F::JvXPButton3Click>(),
    Ctrl<&F::SpeedButton2>("M+", 336, 194, 42, 24).Suggerisce("Somma in memoria").Clic<&F::SpeedButton2Click>(),
    Ctrl<&F::SpeedButton3>("M-", 380, 194, 42, 24).Suggerisce("Sottrae dalla memoria").Clic<&F::SpeedButton3Click>(),
    Ctrl<&F::SpeedButton4>("Mc", 424, 194, 42, 24).Suggerisce("Cancella la memoria").Clic<&F::SpeedButton4Click>(),
    Ctrl<&F::SpeedButton5>("Rm", 468, 194, 42, 24)
        .Suggerisce("Richiama il valore in memoria")
        .Clic<&F::SpeedButton5Click>(),
    Ctrl<&F::CheckBox2>("decimali ", 8, 230, 80, 17).Clic<&F::CheckBox2Click>(),
    Ctrl<&F::ComboBox_dec>(nullptr, 92, 227, 100, 24)
        .Con([](TComboBox& c) {
          c.Style = csDropDownList;
          for (const char* v : kVociDecimali) c.Items.Add(v);
        })
        .Al<&TComboBox::OnChange, &F::ComboBox_decChange>(),
    Ctrl<&F::CheckBox1>("scientifica", 420, 230, 92, 17).Clic<&F::CheckBox1Click>(),
    // The keys are placed by DisponiTasti, as the scientific choice asks.
    Ctrl<&F::Panel2>(nullptr, 0, 262, 520, 250).Con(kSenzaBordo),
    Ctrl<&F::TastoUguale>("=").Clic<&F::TastoUgualeClick>(),
    Ctrl<&F::TastoCalcola>("C a l c o l a").Clic<&F::TastoUgualeClick>(),
    Ctrl<&F::Label_fa>("Funzioni"),
    Ctrl<&F::ComboBox_fa>().Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Button_Rip>("<<").Suggerisce("Riporta nell'espressione la funzione").Clic<&F::Button_RipClick>(),
    Ctrl<&F::BitBtn2>("Riporta", 4, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Riporta il risultato nella finestra da dove è stata chiamata la calcolatrice")
        .Clic<&F::BitBtn2Click>(),
    Ctrl<&F::JvXPButton2>("Copy", 90, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::JvXPButton2Click>(),
    Ctrl<&F::JvXPButton4>("Interessi", 176, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::JvXPButton4Click>(),
    Ctrl<&F::JvXPButton1>("Date", 262, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::BitBtn1>("&Help", 348, 8, kLarghezzaBottone, kAltezzaBottone).Con([](TBitBtn& b) { b.Kind = bkHelp; }),
    Ctrl<&F::BitBtn3>("Chiudi", 434, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace
}  // namespace qoCalcol

// Builds the keys from the caption tables; the vectors own them, while Panel2 is passed as their
// parent. Symbols and functions share TastiScientifici, symbols first, and differ in the handler:
// the functions also add an opening bracket. The fixed controls are laid out first, and
// DisponiTasti places the keys once both vectors are full.
TFormCalc::TFormCalc() : TForm("TFormCalc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn3, .Aiuto = &BitBtn1, .Simboli = false});
  Cornice.PaginaGuida = "vendite\\calcolatrice.html";
  DisponiFinestra(*this, qoCalcol::kFinestra, qoCalcol::kControlli);
  for (const char* c : qoCalcol::kTastiBase) {
    auto t = std::make_unique<TSpeedButton>(&Panel2);
    t->Caption = c;
    t->OnClick = Evento(this, &TFormCalc::TastoClick);
    TastiBase.push_back(std::move(t));
  }
  for (const char* c : qoCalcol::kTastiSimboli) {
    auto t = std::make_unique<TSpeedButton>(&Panel2);
    t->Caption = c;
    t->OnClick = Evento(this, &TFormCalc::TastoClick);
    TastiScientifici.push_back(std::move(t));
  }
  for (const char* c : qoCalcol::kTastiFunzioni) {
    auto t = std::make_unique<TSpeedButton>(&Panel2);
    t->Caption = c;
    t->OnClick = Evento(this, &TFormCalc::TastoFunzioneClick);
    TastiScientifici.push_back(std::move(t));
  }
  // The keys stand in their places from the start, not only once the window is opened.
  DisponiTasti();
}

// Places the keys for the current state of CheckBox1. Key i goes to column i % 4 and row i / 4:
// with the scientific keys shown the step is 56 by 42, so "5", at index 5, stands at 8 + 56 = 64
// across and 8 + 42 = 50 down. The method can be called again at will, since it sets positions
// from scratch.
void TFormCalc::DisponiTasti() {
  const bool sci = CheckBox1.Checked;
  for (auto& t : TastiScientifici) t->Visible = sci;
  TastoCalcola.Visible = sci;
  Label_fa.Visible = sci;
  ComboBox_fa.Visible = sci;
  Button_Rip.Visible = sci;
  // Without the scientific keys the basic ones spread over the whole group.
  const int larghezza = sci ? 52 : 124, altezza = sci ? 38 : 44, passoX = larghezza + 4, passoY = altezza + 4;
  for (size_t i = 0; i < TastiBase.size(); ++i)
    TastiBase[i]->SetBounds(8 + static_cast<int>(i % 4) * passoX, 8 + static_cast<int>(i / 4) * passoY, larghezza, altezza);
  TastoUguale.SetBounds(8, 8 + 4 * passoY, 4 * passoX - 4, altezza);
  // The remaining controls were hidden above, so their old places do no harm.
  if (!sci) return;
  // The scientific block starts after the four basic columns: 8 + 4 * 56 + 8 = 240. Its rows are
  // 252 wide, four keys of 60 and three gaps of 4.
  const int x0 = 8 + 4 * passoX + 8;
  for (size_t i = 0; i < TastiScientifici.size(); ++i)
    TastiScientifici[i]->SetBounds(x0 + static_cast<int>(i % 4) * 64, 8 + static_cast<int>(i / 4) * 30, 60, 26);
  TastoCalcola.SetBounds(x0, 8 + 5 * 30, 252, 26);
  Label_fa.SetBounds(x0, 8 + 6 * 30, 60, 13);
  ComboBox_fa.SetBounds(x0, 8 + 6 * 30 + 16, 218, 24);
  Button_Rip.SetBounds(x0 + 222, 8 + 6 * 30 + 16, 30, 24);
}

// Hides the roll and its "Cancella" label while there are no lines; to be called after the lines
// change.
void TFormCalc::MostraRotolo() {
  const bool righe = Memo1.Lines.Count() > 0;
  Memo1.Visible = righe;
  Label3.Visible = righe;
}

// Finds a key by its exact caption, or gives null. The "=" key is a member outside the two vectors
// and is not found here. The pointer stays owned by the form.
TSpeedButton* TFormCalc::Tasto(const std::string& caption) {
  for (auto* v : {&TastiBase, &TastiScientifici})
    for (auto& t : *v)
      if (t->Caption == caption) return t.get();
  return nullptr;
}

int TFormCalc::CodiceDecimali() const {
  return CheckBox2.Checked ? CodiceDecimaliCalcolatrice(ComboBox_dec.ItemIndex) : 1;
}

// Formats the stored number again without evaluating, so a change of decimals starts from the full
// value and not from rounded text.
void TFormCalc::MostraRisultato() { Edit2.Text = FormattaNumero(CodiceDecimali(), false, UltimoRisultato); }

// Evaluates the expression and shows the value. With conRotolo false it stops there, silently, and
// the caller looks at ErroreEspressione; with true it also reports an error, adds to the roll and
// returns the focus to the expression.
void TFormCalc::Calcola(bool conRotolo) {
  int posizione = 0;
  ErroreEspressione = 0;
  UltimoRisultato = CalcolaEspressione(ComboBox1.Text, posizione, ErroreEspressione);
  MostraRisultato();
  if (!conRotolo) return;
  const std::string messaggio = MessaggioErroreEspressione(ErroreEspressione);
  if (ErroreEspressione > 0) MostraErrore("Formula.\r\n" + messaggio);
  const std::string espressione = ComboBox1.Text;
  // An empty expression leaves no trace on the roll. A wrong one is listed with the value shown
  // and a second line for the error.
  if (!TestoVuoto(espressione)) {
    Memo1.Lines.Add(espressione + "=" + std::string(Edit2.Text));
    if (ErroreEspressione > 0) Memo1.Lines.Add(">>> Errore >>> " + messaggio);
    MostraRotolo();
    // The list of past expressions takes a text once, however often it is calculated.
    if (ComboBox1.Items.IndexOf(espressione) < 0) ComboBox1.Items.Add(espressione);
    // Keeps the expression in the field after the list has grown, ready to be continued.
    ComboBox1.Text = espressione;
    RotoloCambiato = true;
  }
  ComboBox1.SetFocus();
}

// Puts a value where an operand is expected: after an operator or an opening bracket it is
// appended, otherwise it replaces the expression. With 5, "12+" becomes "12+5", but "12" becomes
// "5", since appending would make the number 125. The test for empty text comes first because
// back() needs a character.
void TFormCalc::InserisciValore(const std::string& valore) {
  const std::string v = TogliPunti(valore);
  const std::string e = ComboBox1.Text;
  if (!e.empty() && std::string("(*+-/[^{").find(e.back()) != std::string::npos)
    ComboBox1.Text = e + v;
  else
    ComboBox1.Text = v;
  ComboBox1.SetFocus();
}

// "Mc" and "Rm" are enabled only while the memory holds a non-zero value. To be called after each
// change of Memoria.
void TFormCalc::AggiornaMemoria() {
  const bool piena = NumeroNonZero(Memoria);
  SpeedButton4.Enabled = piena;
  SpeedButton5.Enabled = piena;
  ComboBox1.SetFocus();
}

// Appends at the end of the text, wherever the cursor is.
void TFormCalc::TastoClick(TObject* Sender) {
  if (auto* t = dynamic_cast<TSpeedButton*>(Sender)) ComboBox1.Text = std::string(ComboBox1.Text) + t->Caption;
  ComboBox1.SetFocus();
}

void TFormCalc::TastoFunzioneClick(TObject* Sender) {
  if (auto* t = dynamic_cast<TSpeedButton*>(Sender)) ComboBox1.Text = std::string(ComboBox1.Text) + t->Caption + "(";
  ComboBox1.SetFocus();
}

void TFormCalc::TastoUgualeClick(TObject*) { Calcola(true); }

void TFormCalc::ComboBox1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  // Clears the key so that Enter is not handled further once it has started the calculation.
  Key = 0;
  Calcola(true);
}

// Does not set RotoloCambiato: the comparison with the starting lines in MostraCalcolatrice
// notices that the roll was emptied.
void TFormCalc::Label3Click(TObject*) {
  Memo1.Lines.Clear();
  MostraRotolo();
}

// Adds the number as evaluated, not the rounded text in Edit2.
void TFormCalc::SpeedButton2Click(TObject*) {
  Memoria += UltimoRisultato;
  AggiornaMemoria();
}
void TFormCalc::SpeedButton3Click(TObject*) {
  Memoria -= UltimoRisultato;
  AggiornaMemoria();
}
void TFormCalc::SpeedButton4Click(TObject*) {
  Memoria = 0;
  AggiornaMemoria();
}
// The memory is recalled with the decimals chosen now, so digits beyond them do not reach the
// expression.
void TFormCalc::SpeedButton5Click(TObject*) {
  InserisciValore(FormattaNumero(CodiceDecimali(), false, Memoria));
}
void TFormCalc::SpeedButton6Click(TObject*) {
  ComboBox1.Text = "";
  ComboBox1.SetFocus();
}
void TFormCalc::SpeedButton1Click(TObject*) { InserisciValore(Edit2.Text); }
void TFormCalc::JvXPButton3Click(TObject*) { Clipboard().SetAsText(Edit2.Text); }

void TFormCalc::CheckBox2Click(TObject*) {
  ComboBox_dec.Visible = CheckBox2.Checked;
  MostraRisultato();
}
void TFormCalc::ComboBox_decChange(TObject*) { MostraRisultato(); }
void TFormCalc::CheckBox1Click(TObject*) { DisponiTasti(); }

// The name comes from the table, not from the list text, which also holds padding and the
// description. The check covers an empty selection, -1.
void TFormCalc::Button_RipClick(TObject*) {
  const int i = ComboBox_fa.ItemIndex;
  if (i < 0 || i >= static_cast<int>(std::size(qoCalcol::kFunzioni))) return;
  ComboBox1.Text = std::string(ComboBox1.Text) + qoCalcol::kFunzioni[i].nome + "(";
  ComboBox1.SetFocus();
}

// Evaluates again first, because the expression may have changed since the last calculation. On an
// error the user can stay, and then neither Riportato nor ModalResult is set.
void TFormCalc::BitBtn2Click(TObject*) {
  Calcola(false);
  if (ErroreEspressione >= 1 &&
      !ChiediSiNo("Errore formula: " + MessaggioErroreEspressione(ErroreEspressione) + " Confermi uscita"))
    return;
  Riportato = true;
  ModalResult = mrOk;
}

// Closes without setting Riportato, so the caller gets its own expression back and the result goes
// to the clipboard.
void TFormCalc::JvXPButton2Click(TObject*) {
  Clipboard().SetAsText(Edit2.Text);
  ModalResult = mrCancel;
}

// Edit2 is the starting capital and receives the total, or the same text if nothing was reported.
// Where the calculator can report, it closes at once with that total. It does not pass through
// BitBtn2Click, which would evaluate the expression and overwrite the total.
void TFormCalc::JvXPButton4Click(TObject*) {
  bool riportato = false;
  Edit2.Text = MostraCalcoloInteressi(riportato, Edit2.Text);
  if (riportato && BitBtn2.Visible) {
    Riportato = true;
    ModalResult = mrOk;
  }
}

void TFormCalc::JvXPButton1Click(TObject*) { MostraCalcolaDate("", false, false); }

// With riporta the expression is loaded and evaluated at once, and "Riporta" is visible; without
// it espressione is just the value returned. The decimals are set before that evaluation because
// the result is formatted with them.
std::string MostraCalcolatrice(const std::string& espressione, bool riporta) {
  TFormCalc f;
  f.SpeedButton4.Enabled = false;
  f.SpeedButton5.Enabled = false;
  f.Edit2.Text = "";
  f.BitBtn2.Visible = riporta;
  f.CheckBox1.Checked = UltCalc.CalcScientificaOk;
  f.CheckBox2.Checked = UltCalc.CalcDecimali > 0;
  f.ComboBox_dec.ItemIndex = LimitaValore(UltCalc.CalcDecimali, 0, f.ComboBox_dec.Items.Count() - 1);
  f.ComboBox_dec.Visible = f.CheckBox2.Checked;
  // Called here so that the layout follows the restored choice without relying on a click event.
  f.DisponiTasti();
  if (riporta) {
    f.ComboBox1.Text = espressione;
    f.Calcola(false);
  }
  f.ComboBox1.SetFocus();
  // A roll that cannot be read is left out.
  if (FileExists(qoCalcol::PercorsoRotolo())) f.Memo1.Lines.LoadFromFile(qoCalcol::PercorsoRotolo());
  // A copy of the roll as loaded, compared at closing to catch changes that do not set
  // RotoloCambiato.
  const TStringList iniziali = f.Memo1.Lines;
  f.MostraRotolo();
  for (const auto& fn : qoCalcol::kFunzioni) {
    std::string nome = fn.nome;
    // Pads the name to seven characters so that a space separates it from the description: "LN"
    // gets five.
    nome.resize(7, ' ');
    f.ComboBox_fa.Items.Add(nome + fn.descrizione);
  }
  f.ComboBox_fa.ItemIndex = 0;
  f.ShowModal();
  if (f.RotoloCambiato || !(f.Memo1.Lines == iniziali)) qoCalcol::ScriviRotolo(f.Memo1.Lines);
  UltCalc.CalcScientificaOk = f.CheckBox1.Checked;
  // 0 stands for decimals off. The box checked with "nessuna" is stored as 0 too and comes back
  // unchecked, with the same format code 1.
  UltCalc.CalcDecimali = f.CheckBox2.Checked ? f.ComboBox_dec.ItemIndex : 0;
  return f.Riportato ? f.Edit2.Text : espressione;
}
