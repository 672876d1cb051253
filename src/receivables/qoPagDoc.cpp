/*
 * Registers a free movement of a customer or supplier in the cash journal (one or two accounts),
 * in the counterpart's statement, or in both. ApriRegistraMovimento has the user pick the
 * counterpart, runs Prepara, shows the window and posts once it has closed with OK. While it is
 * open, the handlers work on the account rows through Righe, a set of pointers to the form's own
 * controls. BitBtn1Click validates the fields and sets Confermato; RegistraMovimentoLibero then
 * reads the same controls again, takes the locks and writes inside one TRegistrazione.
 */
#include "receivables/qoPagDoc.h"

#include <cmath>
#include <memory>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoServAnag.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"
#include "receivables/qoPagDocForm.h"
#include "receivables/qoRicevuta.h"
#include "receivables/qoScScad.h"

namespace qoPagDoc {
namespace {

int Formato() { return ParametriSys.FormatoImporti; }

// Changed is called on a real change of visibility only, so AggiornaLayout can run after each
// click without notifying for controls that stay as they are.
void Mostra(TControl& c, bool v) {
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

// The side's default kind of free movements; the collection window's default text until one is kept.
std::string& DefaultTipo(bool clienti) { return clienti ? UltPagDoc.PagDocVal3 : UltPagDoc.PagDocVal4; }
std::string TestoDefaultTipo(bool clienti) {
  const std::string& t = DefaultTipo(clienti);
  if (!TogliSpazi(t).empty()) return t;
  return clienti ? "Incasso Fattura" : "Pagamento Fattura";
}
// Returned by reference because both directions use it: Prepara reads the kept tick,
// RegistraMovimentoLibero writes the new one.
bool& ComePrimaNotaLato(bool clienti) { return clienti ? UltPagDoc.PagDocVal1 : UltPagDoc.PagDocVal2; }

// An amount of a field: blank is 0; false for a text that is not a number.
bool LeggiImporto(const std::string& testo, double& v) {
  // Reset before parsing, so a blank field gives 0 and not the value of the field read before it
  // into the same variable.
  v = 0;
  const std::string t = TogliSpazi(testo);
  return t.empty() || ConvertiTestoNumero(t, v, Formato());
}

using F = TFormPagDoc;
constexpr DatiFinestra kFinestra{.Nome = "FormPagDoc", .Caption = "Registra Movimento", .Larghezza = 560,
                                 .Altezza = 420, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr int kB = kAltezzaBottone;
// Each entry gives caption, left, top, width and height, then the handlers. Positions are relative
// to the containing control, which is why the cash-journal rows and the bottom buttons start again
// from small values. BitBtn2 and BitBtn3 have no handler here: the constructor hands them to
// Cornice as cancel and help.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label4>("", 12, 10, 536, 16),
    Ctrl<&F::Label1>("Riferimento", 12, 38, 80, 13),
    Ctrl<&F::Edit1>(nullptr, 96, 34, 100, 21),
    Ctrl<&F::Label2>("bollettario", 210, 38, 70, 13),
    Ctrl<&F::ComboBox_boll>(nullptr, 284, 34, 150, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label5>("Importo", 12, 68, 80, 13),
    Ctrl<&F::Edit2>(nullptr, 96, 64, 100, 21).Al<&TWinControl::OnExit, &F::Edit2Exit>(),
    Ctrl<&F::Label6>("data mov.", 210, 68, 70, 13),
    Ctrl<&F::DateTimePicker1>(nullptr, 284, 64, 110, 21),
    Ctrl<&F::Label12>("Converti:", 408, 68, 56, 13),
    Ctrl<&F::SpeedButton2>("\u20ac", 468, 63, 32, 23)
        .Suggerisce("Converte gli importi in Euro")
        .Clic<&F::SpeedButton2Click>(),
    Ctrl<&F::SpeedButton1>("L.", 504, 63, 32, 23)
        .Suggerisce("Converte gli importi in Lire")
        .Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::Label8>("Descrizione Movimento:", 12, 98, 140, 13),
    Ctrl<&F::Edit3>(nullptr, 156, 94, 300, 21),
    Ctrl<&F::Button1>("Scegli", 462, 93, 74, 23).Clic<&F::Button1Click>(),
    Ctrl<&F::GroupBox_pn>(" Prima Nota ", 12, 124, 536, 92),
    Ctrl<&F::CheckBox_pn1>("Aggiorna prima nota", 8, 20, 140, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::ComboBox_pn1>(nullptr, 150, 18, 150, 21).Al<&TComboBox::OnChange, &F::ComboBox_pn1Change>(),
    Ctrl<&F::Edit_pn1>(nullptr, 304, 18, 64, 21).Al<&TWinControl::OnExit, &F::Edit_pn1Exit>(),
    Ctrl<&F::SpeedButton_pn1>("...", 370, 17, 24, 23)
        .Suggerisce("Scelta del Codice Movimento")
        .Clic<&F::SpeedButton_pn1Click>(),
    Ctrl<&F::Edit2_pn1>(nullptr, 398, 18, 84, 21).Al<&TWinControl::OnExit, &F::Edit2_pnExit>(),
    Ctrl<&F::Label3_pn1>("", 150, 42, 330, 13),
    Ctrl<&F::CheckBox_pn2>("Conto 2\u00b0", 8, 62, 140, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::ComboBox_pn2>(nullptr, 150, 60, 150, 21).Al<&TComboBox::OnChange, &F::ComboBox_pn2Change>(),
    Ctrl<&F::Edit_pn2>(nullptr, 304, 60, 64, 21).Al<&TWinControl::OnExit, &F::Edit_pn2Exit>(),
    Ctrl<&F::SpeedButton_pn2>("...", 370, 59, 24, 23)
        .Suggerisce("Scelta del Codice Movimento")
        .Clic<&F::SpeedButton_pn2Click>(),
    Ctrl<&F::Edit2_pn2>(nullptr, 398, 60, 84, 21).Al<&TWinControl::OnExit, &F::Edit2_pnExit>(),
    Ctrl<&F::Label3_pn2>("", 486, 64, 46, 13),
    Ctrl<&F::CheckBox2>("Aggiorna Estratto Conto", 12, 228, 180, 17).Clic<&F::CheckBoxClick>(),
    Ctrl<&F::RadioGroup1>(" Riporta ", 200, 222, 200, 40).Con([](TRadioGroup& g) {
      g.Columns = 2;
      // The order matters: the rest of the code works with the index, 0 for "in dare" and 1 for
      // "in avere".
      g.Items.Add("in dare");
      g.Items.Add("in avere");
      g.ItemIndex = 1;
    }),
    Ctrl<&F::CheckBox3>("come prima nota", 412, 234, 130, 17).Clic<&F::CheckBox3Click>(),
    Ctrl<&F::CheckBox1>("Consenti Modifica", 12, 276, 160, 17).Clic<&F::CheckBox1Click>(),
    Ctrl<&F::CheckBox_Vs>("Visualizza tasto nel menu principale", 12, 300, 260, 17),
    Ctrl<&F::BitBtn3>("Help", 8, 8, 60, kB),
    Ctrl<&F::BitBtn_Scad>("Scadenze", 72, 8, 76, kB).Clic<&F::BitBtn_ScadClick>(),
    Ctrl<&F::BitBtn4>("Ricevuta", 152, 8, 76, kB).Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn1>("OK", 372, 8, 86, kB).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 464, 8, 86, kB),
};

}  // namespace
}  // namespace qoPagDoc

TFormPagDoc::TFormPagDoc() : TForm("TFormPagDoc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn3, .Simboli = false});
  DisponiFinestra(*this, qoPagDoc::kFinestra, qoPagDoc::kControlli);
  // Righe holds addresses of this form's controls, so it must not be used after the form is
  // destroyed.
  Righe.Importo = &Edit2;
  Righe.Tipo = &Edit3;
  Righe.PrimaNota = &CheckBox_pn1;
  Righe.Conto1 = &ComboBox_pn1;
  Righe.Codice1 = &Edit_pn1;
  Righe.Importo1 = &Edit2_pn1;
  Righe.Etichetta1 = &Label3_pn1;
  Righe.Secondo = &CheckBox_pn2;
  Righe.Conto2 = &ComboBox_pn2;
  Righe.Codice2 = &Edit_pn2;
  // The second amount goes through functions because its control differs between windows: a TEdit
  // here, the combo box Cb_Edit2_pn2 in the collection window, which uses the same RigheConti.
  Righe.LeggiImporto2 = [this] { return std::string(Edit2_pn2.Text); };
  Righe.ScriviImporto2 = [this](const std::string& t) { Edit2_pn2.Text = t; };
  Righe.Etichetta2 = &Label3_pn2;
}

// Resets the state of one showing and fills the controls. The order counts: ticks first, then the
// layout that loads the accounts, then the kind of movement, and last the direction, which depends
// on the code in the first row.
void TFormPagDoc::Prepara(bool clienti, RecArchivio* archivio, ELEM* elemento) {
  using namespace qoPagDoc;
  Clienti = clienti;
  Archivio = archivio;
  Elemento = elemento;
  // The code is kept beside the pointer so that the receipt and the posting can look the element
  // up again instead of relying on a pointer taken before the window opened.
  CodiceInterno = elemento ? elemento->CodiceInt : 0;
  Conversioni = 0;
  Confermato = false;
  Edit1.Text = "";
  const bool conversione = ParametriSys.ComandiConversioneOk;
  for (TControl* c : std::initializer_list<TControl*>{&Label12, &SpeedButton1, &SpeedButton2}) Mostra(*c, conversione);
  const std::string nome = archivio && elemento ? LeggiPrimoCampoDef(archivio, elemento) : std::string();
  DocAttivo.TipoDocAttivo = clienti ? 1 : 5;
  Caption = clienti ? "Registra Movimenti cliente" : "Registra Movimenti Fornitore";
  Nome = (clienti ? "Cliente: " : "Fornitore: ") + nome;
  // In a caption a single "&" marks the shortcut letter, so it is doubled for display. Nome keeps
  // the plain text because it becomes part of the movement's description.
  Label4.Caption = SostituisciTesto(Nome, "&", "&&");
  // The starting ticks are those of the collection window (UltIncDoc); the default kind and "come
  // prima nota" come from UltPagDoc.
  const RecUltimaIncDoc& u = UltIncDoc;
  CheckBox_pn1.Checked = clienti ? u.IncDocPnotaOk : u.IncDocVal2;
  CheckBox_pn2.Checked = clienti ? u.IncDocConto2Ok : u.IncDocVal6;
  CheckBox2.Checked = true;
  AggiornaLayout();
  ApplicaTipoPagamento(Righe, TestoDefaultTipo(clienti));
  // Starting direction by side: customers in avere (1), suppliers in dare (0). ComePrimaNota may
  // replace it further down.
  RadioGroup1.ItemIndex = clienti ? 1 : 0;
  CheckBox3.Checked = ComePrimaNotaLato(clienti);
  // The element's own kind wins.
  if (archivio && elemento && archivio->DAT.NcIncPag > 0) {
    // If the field is not found or is blank, the default kind applied above stays in place.
    const int n = TrovaCampoDef(archivio, archivio->DAT.NcIncPag);
    std::string tipo;
    if (n > 0) LeggiCampoElemento(archivio, elemento, n, tipo);
    if (!TogliSpazi(tipo).empty()) ApplicaTipoPagamento(Righe, TogliSpazi(tipo));
  }
  ComboBox_boll.Items.Clear();
  // The position in this list is the number passed to the statement at posting, so the names must
  // stay in index order 0 to 5.
  for (int i = 0; i < 6; ++i) ComboBox_boll.Items.Add(LeggiNomeBollettario(i));
  ComboBox_boll.ItemIndex = 0;
  Label8.Caption = "Descrizione Movimento:";
  Edit2.Text = "";
  CheckBox1.Checked = false;
  // Called directly so that the three boxes are disabled even if the tick was already off and
  // setting it raised no click.
  CheckBox1Click(nullptr);
  // Must follow the kinds applied above, since it reads the movement code of the first row.
  ComePrimaNota();
  DateTimePicker1.Date = Date();
  CheckBox_Vs.Checked = UltPagDoc.PagDocTastoMenuOk;
  Cornice.PaginaGuida =
      clienti ? "estratti_conto\\registra_m_clienti.html" : "estratti_conto\\registra_m_fornitori.html";
}

// Derives what is visible from the ticks: the second row needs both its own tick and the first
// one, the direction needs the statement, and "come prima nota" needs the statement and the first
// row.
void TFormPagDoc::AggiornaLayout() {
  using namespace qoPagDoc;
  const bool pn1 = CheckBox_pn1.Visible && CheckBox_pn1.Checked;
  // The posting reads the ticks and not the visibility, so a hidden cash-journal box must also be
  // unticked or its rows would still be written.
  if (!CheckBox_pn1.Visible) CheckBox_pn1.Checked = CheckBox_pn2.Checked = false;
  for (TControl* c : std::initializer_list<TControl*>{&ComboBox_pn1, &Edit_pn1, &SpeedButton_pn1, &Edit2_pn1, &Label3_pn1,
                                                      &CheckBox_pn2})
    Mostra(*c, pn1);
  // Unticking the first box hides the second row but leaves its tick set, so the row comes back
  // when the first is ticked again. The posting repeats this same "and" for that reason.
  const bool pn2 = pn1 && CheckBox_pn2.Checked;
  for (TControl* c :
       std::initializer_list<TControl*>{&ComboBox_pn2, &Edit_pn2, &SpeedButton_pn2, &Edit2_pn2, &Label3_pn2})
    Mostra(*c, pn2);
  Mostra(RadioGroup1, CheckBox2.Checked);
  Mostra(CheckBox3, pn1 && CheckBox2.Checked);
  if (pn1) CaricaContiRighe(Righe, Clienti);
}

// Takes the statement's direction from the first row's movement code: avere if
// ControllaCodiceEntrata accepts it, dare otherwise. With one of the three boxes off, or with no
// code, the user's choice is left alone.
void TFormPagDoc::ComePrimaNota() {
  if (!CheckBox_pn1.Checked || !CheckBox2.Checked || !CheckBox3.Checked) return;
  const std::string codice = TogliSpazi(Edit_pn1.Text);
  if (codice.empty()) return;
  RadioGroup1.ItemIndex = ControllaCodiceEntrata(codice) ? 1 : 0;
}

void TFormPagDoc::CheckBoxClick(TObject*) { AggiornaLayout(); }
void TFormPagDoc::CheckBox3Click(TObject*) {
  AggiornaLayout();
  ComePrimaNota();
}

// "Consenti Modifica" unlocks only the choice of what gets updated; amounts, accounts and codes
// can be edited without it.
void TFormPagDoc::CheckBox1Click(TObject*) {
  const bool m = CheckBox1.Checked;
  CheckBox2.Enabled = m;
  CheckBox_pn1.Enabled = m;
  CheckBox_pn2.Enabled = m;
}

void TFormPagDoc::Button1Click(TObject*) {
  const std::string scelto = ApriTipiPagamento(Archivio, Clienti, true, Edit3.Text);
  // The last argument tells whether the choice differs from the kind shown. It is worked out
  // before the call, which may rewrite Edit3 through Righe.Tipo.
  ApplicaTipoPagamento(Righe, scelto, scelto != Edit3.Text);
}

void TFormPagDoc::Edit2Exit(TObject*) {
  const std::string t = RiformattaNumero(Edit2.Text, qoPagDoc::Formato(), true);
  // The total is written through Righe, not straight into Edit2, so that the account rows are
  // handled together with it.
  ImpostaImportoRighe(Righe, t);
}

void TFormPagDoc::Edit2_pnExit(TObject* Sender) {
  // One handler serves both amounts; a sender other than Edit2_pn2, null included, counts as the
  // first row.
  TEdit* e = Sender == &Edit2_pn2 ? &Edit2_pn2 : &Edit2_pn1;
  e->Text = RiformattaNumero(e->Text, qoPagDoc::Formato(), true);
}

void TFormPagDoc::Edit_pn1Exit(TObject*) {
  Edit_pn1.Text = FormattaCodiceMovimento(Edit_pn1.Text, true);
  AggiornaEtichettaRiga(Righe, 1);
  // Runs after the code has been reformatted, because the direction is decided on the text in the
  // field.
  ComePrimaNota();
}

void TFormPagDoc::Edit_pn2Exit(TObject*) {
  Edit_pn2.Text = FormattaCodiceMovimento(Edit_pn2.Text, true);
  AggiornaEtichettaRiga(Righe, 2);
}

void TFormPagDoc::ComboBox_pn1Change(TObject*) { AggiornaEtichettaRiga(Righe, 1); }
void TFormPagDoc::ComboBox_pn2Change(TObject*) { AggiornaEtichettaRiga(Righe, 2); }

void TFormPagDoc::SpeedButton_pn1Click(TObject*) {
  // The row's account is set before the search, which does not receive it as an argument.
  ImpostaContoRiga(Righe, 1);
  std::string codice, descrizione;
  // The service may not be installed; then, as when the user cancels, the code stays as it was and
  // the label is still refreshed.
  if (ServiziPrimaNota.ScegliCodiceMovimento && ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione))
    Edit_pn1.Text = codice;
  AggiornaEtichettaRiga(Righe, 1);
  ComePrimaNota();
}

void TFormPagDoc::SpeedButton_pn2Click(TObject*) {
  ImpostaContoRiga(Righe, 2);
  std::string codice, descrizione;
  if (ServiziPrimaNota.ScegliCodiceMovimento && ServiziPrimaNota.ScegliCodiceMovimento(1, 1, 0, codice, descrizione))
    Edit_pn2.Text = codice;
  AggiornaEtichettaRiga(Righe, 2);
}

void TFormPagDoc::SpeedButton2Click(TObject*) {
  double v = 0;
  if (!qoPagDoc::LeggiImporto(Edit2.Text, v)) return;
  // Conversioni is the balance of conversions: +1 to euro, -1 to lire. Euro and then lire gives 0
  // and OK asks nothing; euro alone gives 1 and OK asks for confirmation. An unreadable amount
  // returns earlier and is not counted.
  ++Conversioni;
  ImpostaImportoRighe(Righe, FormattaNumero(qoPagDoc::Formato(), true, ConvertiInEuro(v)));
}

void TFormPagDoc::SpeedButton1Click(TObject*) {
  double v = 0;
  if (!qoPagDoc::LeggiImporto(Edit2.Text, v)) return;
  --Conversioni;
  ImpostaImportoRighe(Righe, FormattaNumero(qoPagDoc::Formato(), true, ConvertiInLire(v)));
}

void TFormPagDoc::BitBtn_ScadClick(TObject*) { ApriScadenzario(false, false, 0); }

void TFormPagDoc::BitBtn4Click(TObject*) {
  // The receipt can be opened before the movement is posted, but not for an element that is no
  // longer in the archive.
  if (!Archivio || !TrovaElementoCodice(Archivio->PE, CodiceInterno)) return;
  double v = 0;
  if (!qoPagDoc::LeggiImporto(Edit2.Text, v)) {
    SegnalaDatiErrati(true, "Importo");
    return;
  }
  int a = 0, m = 0, g = 0;
  DecodeDate(DateTimePicker1.Date, a, m, g);
  ApriRicevuta(Archivio, g, m, a, Edit3.Text, v);
}

// Checks the fields the posting will use and names the first wrong one. Account amounts are
// checked only for ticked rows, so text left in a hidden row does not block OK.
bool TFormPagDoc::ControllaImporti() {
  using namespace qoPagDoc;
  double v = 0;
  // A blank total is refused here although LeggiImporto accepts it as 0; a blank account amount
  // passes and counts as 0.
  if (TogliSpazi(Edit2.Text).empty() || !LeggiImporto(Edit2.Text, v)) {
    SegnalaDatiErrati(true, "Importo");
    return false;
  }
  if (CheckBox_pn1.Checked && !LeggiImporto(Edit2_pn1.Text, v)) {
    SegnalaDatiErrati(true, "Importo del 1\u00b0 conto");
    return false;
  }
  if (CheckBox_pn1.Checked && CheckBox_pn2.Checked && !LeggiImporto(Edit2_pn2.Text, v)) {
    SegnalaDatiErrati(true, "Importo del 2\u00b0 conto");
    return false;
  }
  int a = 0, m = 0, g = 0;
  DecodeDate(DateTimePicker1.Date, a, m, g);
  if (!IsValidDate(a, m, g)) {
    MostraErrore("Data del movimento errata");
    return false;
  }
  return true;
}

void TFormPagDoc::BitBtn1Click(TObject*) {
  // Every amount is read first: a typo never posts a movement of 0.
  if (!ControllaImporti()) return;
  if (Conversioni != 0 && !ChiediSiNo("C'\u00e8 stata una conversione Euro-Lire, confermi Movimento")) return;
  if (CheckBox_pn1.Checked && TogliSpazi(ComboBox_pn1.Text).empty() &&
      !ChiediSiNo("Conto di prima nota non definito, continuo "))
    return;
  if (CheckBox_pn1.Checked && TogliSpazi(Edit_pn1.Text).empty() &&
      !ChiediSiNo("Codice movimento non definito, continuo "))
    return;
  // Confermato is what the caller tests before posting. It is set after the last question, so an
  // answer of no leaves the window open with nothing confirmed.
  Confermato = true;
  ModalResult = mrOk;
}

// Posts the confirmed movement and returns true only once the registration is committed. It
// expects fields already accepted by ControllaImporti, which is why the results of LeggiImporto
// are ignored here.
bool RegistraMovimentoLibero(TFormPagDoc& f) {
  using namespace qoPagDoc;
  int a = 0, m = 0, g = 0;
  DecodeDate(f.DateTimePicker1.Date, a, m, g);
  double totale = 0;
  LeggiImporto(f.Edit2.Text, totale);
  const std::string riferimento = TogliSpazi(f.Edit1.Text);
  std::string A;
  // A one-digit reference gets a leading zero: "7" with kind "Incasso Fattura" gives "F.
  // 07(Incasso Fattura)", followed by the counterpart's name. Without a reference the text starts
  // with the kind.
  if (!riferimento.empty()) A = "F. " + (riferimento.size() == 1 ? "0" + riferimento : riferimento);
  if (!TogliSpazi(A).empty())
    A += "(" + std::string(f.Edit3.Text) + ")";
  else
    A = f.Edit3.Text;
  A += " " + f.Nome;
  const bool primaNota = f.CheckBox_pn1.Checked, conto2 = primaNota && f.CheckBox_pn2.Checked;
  const bool estratto = f.CheckBox2.Checked;
  const int N1 = NumeroContoDescrizione(f.ComboBox_pn1.Text);
  const int N2 = NumeroContoDescrizione(f.ComboBox_pn2.Text);
  double M1 = 0, M2 = 0;
  LeggiImporto(f.Edit2_pn1.Text, M1);
  LeggiImporto(f.Edit2_pn2.Text, M2);
  // True when the two rows together make up the total: 100 split into 60 and 40 gives true, 100
  // with rows of 100 and 100 gives false. The small tolerance absorbs floating-point rounding. The
  // value goes both to the locking and to the writing of the second row, and the two must agree.
  const bool contropartita2 = std::fabs(totale - (M1 + M2)) < 9e-7;
  // Searched again by code, since the element may have gone while the window was open. A null
  // result stops the posting only if the statement is to be updated.
  ELEM* elem = f.Archivio ? TrovaElementoCodice(f.Archivio->PE, f.CodiceInterno) : nullptr;
  if (primaNota) {
    // The choices are kept before locks and posting, so they remain as the next defaults even if
    // the movement is then refused.
    MemorizzaContiRighe(f.Righe, f.Clienti);
    DefaultTipo(f.Clienti) = f.Righe.UltimoTipo;
    ComePrimaNotaLato(f.Clienti) = f.CheckBox3.Checked;
  }
  const std::string nonRegistrato = "Il movimento non è stato registrato";
  if (estratto && !elem) {
    MostraErrore(nonRegistrato + ": " + (f.Clienti ? "il cliente" : "il fornitore") +
                 " non è più in archivio. Nessun archivio è stato modificato.");
    return false;
  }
  // The cash rows and the statement movement are one posting, both or neither. Their files are
  // taken first: one held on another station is asked about before anything is written.
  TBlocchiSchede blocchi;
  if ((primaNota && !PrendiContiPrimaNota(blocchi, N1, f.ComboBox_pn1.Text, m, a, true)) ||
      (conto2 && !PrendiContiPrimaNota(blocchi, N2, f.ComboBox_pn2.Text, m, a, contropartita2)) ||
      (estratto && !BloccaEstrattoConto(blocchi, f.Archivio, elem))) {
    MostraErrore(nonRegistrato + ": un archivio che vi partecipa è in uso su un'altra postazione. Nessun archivio è "
                 "stato modificato.");
    return false;
  }
  // The count is noted once the locks are held. A different count after the writes means that a
  // file was refused along the way, and the whole posting is undone even if each step reported
  // success.
  const int rifiutati = BlocchiRifiutati();
  TRegistrazione reg("Movimento di " + f.Nome);
  if (!reg.Attiva()) return false;  // told why; nothing written
  bool ok = true;
  std::string C;
  // A row whose account is not defined is not written (the user chose to go on without it at OK).
  auto riga = [&](int conto, const std::string& codice, const std::string& testo, double importo, bool contro,
                  std::string& suffisso) {
    bool scritto = false;
    RegistraPrimaNota(g, m, a, conto, TogliSpazi(codice), A, testo, importo, contro, f.Clienti, false, true, suffisso,
                      &scritto);
    // Only a defined account can fail the posting: for an undefined one a row left unwritten is
    // expected. Once false, ok stays false.
    if (ContoPrimaNota(conto, testo) > 0) ok = ok && scritto;
  };
  if (primaNota) {
    // C receives the suffix returned by the first row and is appended to the statement's
    // description, so this row must be written before the statement. The second row's suffix is
    // discarded.
    riga(N1, f.Edit_pn1.Text, f.ComboBox_pn1.Text, M1, true, C);
    std::string nessuno;
    if (conto2) riga(N2, f.Edit_pn2.Text, f.ComboBox_pn2.Text, M2, contropartita2, nessuno);
  }
  if (ok && estratto) {
    const bool avere = f.RadioGroup1.ItemIndex == 1;
    bool errore = false;
    int numero = riferimento.empty() ? 0 : LeggiIntero(riferimento, errore);
    // A reference that is not a number, such as "12/A" if LeggiIntero rejects it, is passed as
    // number 0; its text still reaches the statement through Edit1.
    if (errore) numero = 0;
    ok = RegistraMovimentoEC(f.Archivio, elem, g, m, a, std::string(f.Edit3.Text) + " " + C, f.Edit1.Text,
                             avere ? 0 : totale, avere ? totale : 0, numero, DocAttivo.AnnoLavoro,
                             std::max(0, static_cast<int>(f.ComboBox_boll.ItemIndex)));
  }
  if (!ok || BlocchiRifiutati() != rifiutati) {
    reg.Annulla();
    MostraErrore(nonRegistrato + ": né la prima nota né l'estratto conto sono stati modificati.");
    return false;
  }
  if (!reg.Conferma()) return false;  // told, and undone whole
  // Without a statement update the element may be null here, so remembering its kind is skipped.
  if (f.Archivio && elem) {
    f.Archivio->PElemtr = elem;
    RicordaTipoElemento(f.Archivio, elem, f.Righe.UltimoTipo);
  }
  return true;
}

// Kind 1 means customers; other values mean suppliers. Returns true only if the movement was
// actually posted, not merely confirmed.
bool ApriRegistraMovimento(int tipo) {
  const bool clienti = tipo == 1;
  RecArchivio* archivio = clienti ? ArchClienti : ArchFornitori;
  if (!archivio) return false;
  if (!ControllaAccesso(TrovaModuloEstrattoConto(archivio->TipoArc7), true, true)) return false;
  // The search must leave the chosen element in PElemtr, which is read right after it.
  if (!ApriRicerca || !ApriRicerca(archivio, LeggiNomeElemento(archivio), true, false, false, false, false, false))
    return false;
  ELEM* elem = archivio->PElemtr;
  if (!elem) return false;
  TSaveContoAttivo conto;
  // Saved before Prepara, which changes the active document kind, and restored after the posting,
  // which still reads DocAttivo. There is no return in between, so the restore is reached on
  // cancel too.
  SalvaContoAttivo(conto);
  auto f = std::make_unique<TFormPagDoc>();
  f->Prepara(clienti, archivio, elem);
  f->ShowModal();
  // The menu-button choice is kept even when the user cancels the movement.
  UltPagDoc.PagDocTastoMenuOk = f->CheckBox_Vs.Checked;
  // The posting reads the controls of the closed window, so the form must stay alive until it
  // returns.
  const bool registrato = f->Confermato && RegistraMovimentoLibero(*f);
  SalvaParametriUltima();
  RipristinaContoAttivo(conto);
  return registrato;
}
