// The registration on several accounts (see qpRegMul.h).
#include "cashjournal/qpRegMul.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qoTabP_N.h"
#include "cashjournal/qpRegMulForm.h"
#include "cashjournal/qpScCMov.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"

namespace qpRegMul {

using F = TFormRegMultipla;

// While the window fills itself from a line or a template, its check boxes recompute nothing:
// the amounts are those stored.
bool Riempimento = false;

int Formato() { return ParametriSys.FormatoImportiPnota; }

// Returns the stored text itself and not a copy, so assigning to the result, as
// ApriRegistrazioneMultipla does on closing, replaces the template kept in UltConti. Modes other
// than 0 and 1 share the third.
std::string& Modello(int modo) {
  return modo == 0 ? UltConti.RegMulVal1 : modo == 1 ? UltConti.RegMulVal2 : UltConti.RegMulVal3;
}

// An amount as typed: blank is 0; a text that is no number is 0 and sets errore.
double Importo(const std::string& testo, bool& errore) {
  // A blank field is a valid amount of 0, so a ticked group without an amount still passes the
  // check in RegistraMultipla.
  if (TestoVuoto(testo)) return 0;
  return LeggiNumero(testo, Formato(), errore);
}

// DecodeDate gives the year first while FormattaData takes the day first, hence the reversed
// arguments.
std::string TestoData(const TDateTimePicker& p) {
  int a = 0, m = 0, g = 0;
  DecodeDate(p.Date, a, m, g);
  return FormattaData(g, m, a);
}

// The description is looked up in the active account, so the group's account is made active first.
// From "08  Incassi/Pagamenti" the number is cut off and "Incassi/Pagamenti" is passed on. The
// active account stays changed afterwards; ApriRegistrazioneMultipla puts the former one back at
// the end.
void AggiornaEtichetta(const GruppoMultipla& g) {
  const std::string voce = g.Conto->Text;
  std::string d;
  if (TestoNonVuoto(voce) && TestoNonVuoto(g.Codice->Text)) {
    ImpostaContoAttivo(TogliSpazi(CopiaDa(voce, 3)));
    d = LeggiDescrizioneCodice(g.Codice->Text);
  }
  g.Descrizione->Caption = d.empty() ? "  -   " : d;
}

void AggiornaEtichette(F& f) {
  for (const GruppoMultipla& g : f.Gruppi()) AggiornaEtichetta(g);
}

// The flag goes back to its former value rather than to false, so a call made within a longer
// fill, such as AzzeraCampi inside ImpostaDefaultMultipla, does not end that fill early.
void Imposta(TCheckBox& c, bool v) {
  const bool prima = Riempimento;
  Riempimento = true;
  c.Checked = v;
  Riempimento = prima;
}

// Derives what is shown from the ticks and the mode and changes no amount. It has to be called
// after a fill, because the click handlers return at once while Riempimento is set and so do not
// call it.
void AggiornaVisibilita(F& f) {
  const int modo = f.Modo();
  bool pagamenti = false;
  for (const GruppoMultipla& g : f.Gruppi()) {
    const bool v = g.Attivo->Checked;
    for (TControl* c : std::initializer_list<TControl*>{g.Importo, g.Conto, g.Codice, g.Descrizione, g.Scelta, g.Data})
      if (c) c->Visible = v;
    // A mirror box shows when its group is ticked, the parameter allows it and the mode is not 1.
    // Hiding does not untick it, which is why RegistraMultipla also looks at the visibility of
    // group E's box.
    if (g.Specchio) g.Specchio->Visible = v && ParametriSys.AggiornaContoPnotaOk && modo != 1;
    if (g.Data && v) pagamenti = true;
  }
  f.Label_impD.Visible = f.Label_dataD.Visible = pagamenti;
  f.EditB0.Visible = f.CheckBoxB1.Checked && modo == 0;
  // Has the last word on the first caption: in mode 0 AggiornaTipoMultipla writes "Importo", and
  // this turns it into "Imponibile" while the second group is ticked.
  f.CheckBoxA1.Caption = modo == 2 ? "Importo 1" : f.CheckBoxB1.Checked ? "Imponibile" : "Importo";
}

// In mode 1 the user cannot choose groups: A and E are ticked, the others cleared and the boxes
// hidden. Going through Imposta keeps these changes from recomputing the amounts.
// AggiornaVisibilita comes last because it reads the ticks set here.
void AggiornaTipoMultipla(F& f) {
  const int modo = f.Modo();
  for (const GruppoMultipla& g : f.Gruppi()) g.Attivo->Visible = modo != 1;
  f.CheckBox2.Visible = modo != 1;
  // A hidden box that stayed ticked would still shorten the descriptions in RegistraMultipla.
  if (!f.CheckBox2.Visible) f.CheckBox2.Checked = false;
  if (modo == 1) {
    f.Label_doc.Caption = "Importo da versare";
    Imposta(f.CheckBoxA1, true);
    Imposta(f.CheckBoxB1, false);
    Imposta(f.CheckBoxC1, false);
    Imposta(f.CheckBoxD1, false);
    Imposta(f.CheckBoxE1, true);
    f.GroupBox_Pag.Caption = " Versamento ";
  } else if (modo == 2) {
    f.Label_doc.Caption = "";
    f.CheckBoxA1.Caption = "Importo 1";
    f.CheckBoxB1.Caption = "Importo 2";
    f.GroupBox_Pag.Caption = " Dati ";
    f.CheckBoxD1.Caption = "Somma 1";
    f.CheckBoxE1.Caption = "Somma 2";
  } else {
    f.Label_doc.Caption = "Documento:";
    f.GroupBox_Pag.Caption = " Pagamento ";
    f.CheckBoxA1.Caption = "Importo";
    f.CheckBoxB1.Caption = "IVA";
    f.CheckBoxD1.Caption = "acconto";
    f.CheckBoxE1.Caption = "a saldo";
  }
  AggiornaVisibilita(f);
}

// Ticks A, B, C and E whatever the mode, and leaves the dates alone. In mode 1 this is not the
// final state: AggiornaTipoMultipla or ImpostaDefaultMultipla, run afterwards, clears B and C.
void AzzeraCampi(F& f) {
  for (TEdit* e : {&f.EditT1, &f.EditT2, &f.EditB0}) e->Text = "";
  for (const GruppoMultipla& g : f.Gruppi()) {
    g.Importo->Text = "";
    g.Codice->Text = "";
    g.Conto->ItemIndex = -1;
  }
  for (TCheckBox* c : {&f.CheckBoxA1, &f.CheckBoxB1, &f.CheckBoxC1, &f.CheckBoxE1, &f.CheckBoxPagE1}) Imposta(*c, true);
  Imposta(f.CheckBoxD1, false);
  Imposta(f.CheckBoxPagD1, false);
  f.CheckBox2.Checked = false;
  AggiornaEtichette(f);
}

// Callers run AggiornaTipoMultipla afterwards, because ImpostaDefaultMultipla, used while the mode
// has no stored template, leaves captions and visibility untouched.
void CaricaModello(F& f) {
  const std::string& m = Modello(f.Modo());
  if (TestoVuoto(m))
    ImpostaDefaultMultipla(f);
  else
    ImpostaRigaMultipla(f, m);
}

// A blank field stays blank instead of turning into a formatted zero, and a text already in the
// right form is not assigned again.
void Riformatta(TEdit& e, int codice) {
  if (TestoVuoto(e.Text)) return;
  const std::string t = RiformattaNumero(e.Text, codice, true);
  if (t != e.Text()) e.Text = t;
}

// Handlers shared by the five groups find theirs from the sender. The result points into the
// caller's gruppi, so that array must live as long as the pointer is used. A sender that is a date
// picker, a description or a mirror box gives null.
const GruppoMultipla* GruppoDi(F& f, TObject* c, std::array<GruppoMultipla, 5>& gruppi) {
  gruppi = f.Gruppi();
  for (const GruppoMultipla& g : gruppi)
    if (c == g.Attivo || c == g.Importo || c == g.Conto || c == g.Codice || c == g.Scelta) return &g;
  return nullptr;
}

constexpr DatiFinestra kFinestra{.Nome = "FormRegMultipla", .Caption = "Registrazioni su più conti della Prima Nota",
                                 .Larghezza = 760, .Altezza = 446, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};

// Each row gives caption, left, top, width and height, measured inside the control's own
// container. The exit handlers differ: leaving EditA1 or EditB0 recomputes the tax from the rate,
// leaving EditB1 keeps the typed tax and renews the totals, and EditC1, EditD1 and EditE1 are
// merely reformatted.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RadioGroup1>(" Registrare ... ", 8, 2, 470, 40)
        .Con([](TRadioGroup& r) {
          r.Columns = 3;
          // The order of these captions is the mode number: 0 documents, 1 withdrawals and
          // payments in, 2 other. Stored rows carry that number, so reordering the items would
          // change what existing rows mean.
          for (const char* s : {"Documenti", "Prelevamenti/Versamenti", "Altro"}) r.Items.Add(s);
        })
        .Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::CheckBox_iniz>("Inizializza", 490, 18, 90, 17),
    Ctrl<&F::GroupBox_Dati>(" Dati ", 8, 46, 744, 176),
    Ctrl<&F::Label_Data>("Data", 10, 22, 40, 15),
    Ctrl<&F::DateTimePickerT1>(nullptr, 50, 18, 110, 21),
    Ctrl<&F::Label_Rif>("Riferimento", 172, 22, 70, 15),
    Ctrl<&F::EditT2>(nullptr, 244, 18, 150, 21),
    Ctrl<&F::Label_Tipo>("Tipo Operazione", 404, 22, 96, 15),
    Ctrl<&F::EditT1>(nullptr, 502, 18, 232, 21),
    Ctrl<&F::Label_doc>("", 10, 52, 130, 15),
    Ctrl<&F::CheckBox2>("Riportare solo riferimento e tipo in P.N.", 172, 50, 300, 17),
    Ctrl<&F::Button_Default>("Default", 570, 46, 78, kAltezzaBottone).Clic<&F::Button_DefaultClick>(),
    Ctrl<&F::Button_Azzera>("Azzera", 656, 46, 78, kAltezzaBottone).Clic<&F::Button_AzzeraClick>(),
    Ctrl<&F::Label_Importo>("importo", 112, 78, 60, 15),
    Ctrl<&F::Label_Conto>("conto", 330, 78, 60, 15),
    Ctrl<&F::Label_Codice>("codice", 536, 78, 60, 15),
    // Group rows: check box, amount, (rate), account, code, chooser, description.
    Ctrl<&F::CheckBoxA1>("Imponibile", 10, 98, 98, 17).Clic<&F::GruppoClick>(),
    Ctrl<&F::EditA1>(nullptr, 112, 96, 100, 21).Suggerisce("Imponibile").Al<&TWinControl::OnExit, &F::ImportoAExit>(),
    Ctrl<&F::ComboBoxA1>(nullptr, 330, 96, 200, 21).Suggerisce("Conto da movimentare")
        .Al<&TComboBox::OnChange, &F::ContoChange>(),
    Ctrl<&F::EditA2>(nullptr, 536, 96, 60, 21).Suggerisce("Codice movimento").Al<&TWinControl::OnExit, &F::CodiceExit>()
        .Al<&TControl::OnDblClick, &F::SceltaClick>(),
    Ctrl<&F::SpeedButtonA1>("...", 598, 96, 22, 21).Suggerisce("Elenco codici movimento").Clic<&F::SceltaClick>(),
    Ctrl<&F::LabelA2>("  -   ", 624, 99, 112, 15),
    Ctrl<&F::CheckBoxB1>("IVA", 10, 124, 98, 17).Clic<&F::GruppoClick>(),
    Ctrl<&F::EditB1>(nullptr, 112, 122, 100, 21).Suggerisce("Imposta").Al<&TWinControl::OnExit, &F::ImportoBExit>(),
    Ctrl<&F::EditB0>(nullptr, 218, 122, 50, 21).Suggerisce("Percentuale IVA").Al<&TWinControl::OnExit, &F::AliquotaExit>(),
    Ctrl<&F::ComboBoxB1>(nullptr, 330, 122, 200, 21).Suggerisce("Conto da movimentare")
        .Al<&TComboBox::OnChange, &F::ContoChange>(),
    Ctrl<&F::EditB2>(nullptr, 536, 122, 60, 21).Suggerisce("Codice movimento").Al<&TWinControl::OnExit, &F::CodiceExit>()
        .Al<&TControl::OnDblClick, &F::SceltaClick>(),
    Ctrl<&F::SpeedButtonB1>("...", 598, 122, 22, 21).Suggerisce("Elenco codici movimento").Clic<&F::SceltaClick>(),
    Ctrl<&F::LabelB2>("  -   ", 624, 125, 112, 15),
    Ctrl<&F::CheckBoxC1>("Totale", 10, 150, 98, 17).Clic<&F::GruppoClick>(),
    Ctrl<&F::EditC1>(nullptr, 112, 148, 100, 21).Suggerisce("Importo totale").Al<&TWinControl::OnExit, &F::ImportoExit>(),
    Ctrl<&F::ComboBoxC1>(nullptr, 330, 148, 200, 21).Suggerisce("Conto da movimentare")
        .Al<&TComboBox::OnChange, &F::ContoChange>(),
    Ctrl<&F::EditC2>(nullptr, 536, 148, 60, 21).Suggerisce("Codice movimento").Al<&TWinControl::OnExit, &F::CodiceExit>()
        .Al<&TControl::OnDblClick, &F::SceltaClick>(),
    Ctrl<&F::SpeedButtonC1>("...", 598, 148, 22, 21).Suggerisce("Elenco codici movimento").Clic<&F::SceltaClick>(),
    Ctrl<&F::LabelC2>("  -   ", 624, 151, 112, 15),

    Ctrl<&F::GroupBox_Pag>(" Pagamento ", 8, 226, 744, 104),
    Ctrl<&F::Label_impD>("importo", 112, 20, 60, 15),
    Ctrl<&F::Label_dataD>("data", 218, 20, 60, 15),
    Ctrl<&F::CheckBoxD1>("acconto", 10, 42, 98, 17).Clic<&F::GruppoClick>(),
    Ctrl<&F::EditD1>(nullptr, 112, 40, 100, 21).Suggerisce("Importo acconto").Al<&TWinControl::OnExit, &F::ImportoExit>(),
    Ctrl<&F::DateTimePickerD1>(nullptr, 218, 40, 106, 21).Suggerisce("Data Pagamento"),
    Ctrl<&F::ComboBoxD1>(nullptr, 330, 40, 200, 21).Suggerisce("Conto da movimentare")
        .Al<&TComboBox::OnChange, &F::ContoChange>(),
    Ctrl<&F::EditD2>(nullptr, 536, 40, 60, 21).Suggerisce("Codice movimento").Al<&TWinControl::OnExit, &F::CodiceExit>()
        .Al<&TControl::OnDblClick, &F::SceltaClick>(),
    Ctrl<&F::SpeedButtonD1>("...", 598, 40, 22, 21).Suggerisce("Elenco codici movimento").Clic<&F::SceltaClick>(),
    Ctrl<&F::LabelD2>("  -   ", 624, 43, 46, 15),
    Ctrl<&F::CheckBoxPagD1>("Agg. I/P", 672, 42, 68, 17).Suggerisce("Indica se aggiornare il conto Incassi/Pagamenti"),
    Ctrl<&F::CheckBoxE1>("a saldo", 10, 72, 98, 17).Clic<&F::GruppoClick>(),
    Ctrl<&F::EditE1>(nullptr, 112, 70, 100, 21).Suggerisce("Importo a saldo").Al<&TWinControl::OnExit, &F::ImportoExit>(),
    Ctrl<&F::DateTimePickerE1>(nullptr, 218, 70, 106, 21).Suggerisce("Data Pagamento"),
    Ctrl<&F::ComboBoxE1>(nullptr, 330, 70, 200, 21).Suggerisce("Conto da movimentare")
        .Al<&TComboBox::OnChange, &F::ContoChange>(),
    Ctrl<&F::EditE2>(nullptr, 536, 70, 60, 21).Suggerisce("Codice movimento").Al<&TWinControl::OnExit, &F::CodiceExit>()
        .Al<&TControl::OnDblClick, &F::SceltaClick>(),
    Ctrl<&F::SpeedButtonE1>("...", 598, 70, 22, 21).Suggerisce("Elenco codici movimento").Clic<&F::SceltaClick>(),
    Ctrl<&F::LabelE2>("  -   ", 624, 73, 46, 15),
    Ctrl<&F::CheckBoxPagE1>("Agg. I/P", 672, 72, 68, 17).Suggerisce("Indica se aggiornare il conto Incassi/Pagamenti"),

    Ctrl<&F::CheckBox_succ>("Reg. in successione", 10, 338, 160, 17),
    Ctrl<&F::CheckBox1>("Aggiorna in elenco", 180, 338, 160, 17)
        .Suggerisce("Aggiorna l'elenco delle registrazioni tipo ad ogni registrazione"),

    Ctrl<&F::BitBtn1>("Registra P.N.", 6, 8, 98, kAltezzaBottone).Suggerisce("Effettua le registrazioni di prima nota")
        .Clic<&F::BitBtn1Click>(),
    Ctrl<&F::Button_calc>("Calcolatrice", 108, 8, 84, kAltezzaBottone).Clic<&F::Button_calcClick>(),
    Ctrl<&F::BitBtn3>("Elenco", 196, 8, 62, kAltezzaBottone).Suggerisce("Elenco delle descrizioni utilizzate")
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::Button_ae>("Agg.Elenco", 262, 8, 78, kAltezzaBottone)
        .Suggerisce("Aggiorna l'Elenco delle registrazioni con quella attuale")
        .Clic<&F::Button_aeClick>(),
    Ctrl<&F::BitBtn_Help>("?", 344, 8, 28, kAltezzaBottone).Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::Label_Anno>("Anno  Riepilogo", 378, 13, 92, 15),
    Ctrl<&F::SpinEdit1>(nullptr, 472, 9, 62, 22).Con([](TSpinEdit& s) {
      // The year serves twice: it picks the summary that BitBtn4 opens and the one in which
      // RegistraMultipla files a new registration. It does not follow the date of the
      // registration.
      s.MinValue = 1900;
      s.MaxValue = 2999;
    }),
    Ctrl<&F::BitBtn4>("Riepilogo", 538, 8, 78, kAltezzaBottone)
        .Suggerisce("Visualizza il riepilogo delle registrazioni effettuate in un determinato anno")
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 660, 8, 90, kAltezzaBottone).Suggerisce("Esce senza effettuare le registrazioni"),
};

}  // namespace qpRegMul

// The controls are laid out and their handlers connected first, so the starting ticks go through
// Imposta to keep those handlers quiet.
TFormRegMultipla::TFormRegMultipla() : TForm("TFormRegMultipla") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormRegMultipla::FormShow);
  DisponiFinestra(*this, qpRegMul::kFinestra, qpRegMul::kControlli);
  qpRegMul::Imposta(CheckBoxA1, true);
  qpRegMul::Imposta(CheckBoxB1, true);
  qpRegMul::Imposta(CheckBoxC1, true);
  qpRegMul::Imposta(CheckBoxE1, true);
  CheckBox_iniz.Checked = true;
  CheckBox1.Checked = true;
  const bool prima = qpRegMul::Riempimento;
  // Without the flag, choosing the starting mode could make RadioGroup1Click load a template
  // before IniziaRegistrazioneMultipla has filled the account lists.
  qpRegMul::Riempimento = true;
  RadioGroup1.ItemIndex = 2;
  qpRegMul::Riempimento = prima;
  for (const GruppoMultipla& g : Gruppi()) {
    g.Conto->Style = csDropDownList;
    g.Conto->Sorted = true;
    g.Codice->CharCase = ecUpperCase;
  }
}

// Built anew at each call, with pointers valid as long as the window. The order A to E matters,
// since ImpostaDefaultMultipla addresses the groups by index. A, B and C have neither date nor
// mirror box, so test those two pointers before use.
std::array<GruppoMultipla, 5> TFormRegMultipla::Gruppi() {
  return {{{'A', &CheckBoxA1, &EditA1, &ComboBoxA1, &EditA2, &LabelA2, &SpeedButtonA1, nullptr, nullptr},
           {'B', &CheckBoxB1, &EditB1, &ComboBoxB1, &EditB2, &LabelB2, &SpeedButtonB1, nullptr, nullptr},
           {'C', &CheckBoxC1, &EditC1, &ComboBoxC1, &EditC2, &LabelC2, &SpeedButtonC1, nullptr, nullptr},
           {'D', &CheckBoxD1, &EditD1, &ComboBoxD1, &EditD2, &LabelD2, &SpeedButtonD1, &DateTimePickerD1, &CheckBoxPagD1},
           {'E', &CheckBoxE1, &EditE1, &ComboBoxE1, &EditE2, &LabelE2, &SpeedButtonE1, &DateTimePickerE1,
            &CheckBoxPagE1}}};
}

void TFormRegMultipla::FormShow(TObject*) {
  for (const GruppoMultipla& g : Gruppi()) {
    g.Conto->Color = ColoriFinestre.ColoreEvidenzia2;
    g.Codice->Color = ColoriFinestre.ColoreEvidenzia2;
  }
}

// With Inizializza ticked, the stored template of the new mode replaces the fields; unticked, the
// typed data is kept and the window just adapts to the mode. The return during a fill stops a row
// that sets the mode from having a template loaded over it.
void TFormRegMultipla::RadioGroup1Click(TObject*) {
  if (qpRegMul::Riempimento) return;
  if (CheckBox_iniz.Checked) qpRegMul::CaricaModello(*this);
  qpRegMul::AggiornaTipoMultipla(*this);
}

void TFormRegMultipla::GruppoClick(TObject*) {
  if (qpRegMul::Riempimento) return;
  // The tax is kept as typed and the sums are redone: with 100 and 22, ticking the second group
  // gives 122 and unticking it gives 100. Amounts entered by hand in C, D and E are overwritten.
  RicalcolaImportiMultipla(*this, false);
  qpRegMul::AggiornaVisibilita(*this);
}

void TFormRegMultipla::ImportoAExit(TObject*) {
  qpRegMul::Riformatta(EditA1, qpRegMul::Formato());
  RicalcolaImportiMultipla(*this, true);
}

void TFormRegMultipla::AliquotaExit(TObject*) {
  qpRegMul::Riformatta(EditB0, OpzioniComuni.FormatoPercentuali);
  RicalcolaImportiMultipla(*this, true);
}

void TFormRegMultipla::ImportoBExit(TObject*) {
  qpRegMul::Riformatta(EditB1, qpRegMul::Formato());
  // Passing false keeps the tax just typed; true would replace it with the one computed from the
  // rate.
  RicalcolaImportiMultipla(*this, false);
}

// Nothing is recomputed here, so total, deposit and balance may differ from the sum: typing 50 as
// the deposit on a total of 122 leaves the balance field at 122.
void TFormRegMultipla::ImportoExit(TObject* Sender) {
  if (auto* e = dynamic_cast<TEdit*>(Sender)) qpRegMul::Riformatta(*e, qpRegMul::Formato());
}

void TFormRegMultipla::CodiceExit(TObject* Sender) {
  std::array<GruppoMultipla, 5> gruppi;
  const GruppoMultipla* g = qpRegMul::GruppoDi(*this, Sender, gruppi);
  if (!g) return;
  // The code is normalised before the label is refreshed, so the description is looked up for the
  // same text that will be posted.
  const std::string c = FormattaCodiceMovimento(g->Codice->Text, true);
  if (c != g->Codice->Text()) g->Codice->Text = c;
  qpRegMul::AggiornaEtichetta(*g);
}

// The description depends on the account as well as on the code, so a change of account needs a
// new lookup even though the code stays.
void TFormRegMultipla::ContoChange(TObject* Sender) {
  std::array<GruppoMultipla, 5> gruppi;
  if (const GruppoMultipla* g = qpRegMul::GruppoDi(*this, Sender, gruppi)) qpRegMul::AggiornaEtichetta(*g);
}

void TFormRegMultipla::SceltaClick(TObject* Sender) {
  std::array<GruppoMultipla, 5> gruppi;
  const GruppoMultipla* g = qpRegMul::GruppoDi(*this, Sender, gruppi);
  // An account must be chosen first, because the code chooser is opened with that account as the
  // active one.
  if (!g || TestoVuoto(g->Conto->Text)) return;
  ImpostaContoAttivo(TogliSpazi(CopiaDa(g->Conto->Text, 3)));
  const std::string codice = ScegliCodiceMovimento(true, true, false);
  // An empty result leaves the group's code and description as they were.
  if (codice.empty()) return;
  g->Codice->Text = codice;
  g->Descrizione->Caption = DescrizioneCodiceScelto;
}

// A failed check or posting leaves the window open with its data. After a success it also stays
// open when registrations in succession are ticked; otherwise it closes with mrOk.
void TFormRegMultipla::BitBtn1Click(TObject*) {
  if (!ControllaContiCodici(*this)) return;
  if (!RegistraMultipla(*this)) return;
  if (!CheckBox_succ.Checked) ModalResult = mrOk;
}

void TFormRegMultipla::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }

void TFormRegMultipla::BitBtn3Click(TObject*) {
  // With Inizializza cleared, a later change of mode keeps the fields taken from the list instead
  // of loading a template over them.
  CheckBox_iniz.Checked = false;
  std::string riga;
  ApriElencoDescrizioni("Elenco Descrizioni", -1, riga);
  ImpostaRigaMultipla(*this, riga);
}

void TFormRegMultipla::Button_aeClick(TObject*) {
  // Stores the row as it stands, with no check of accounts or codes and nothing posted. The -1
  // takes the place of a year and addresses the general list.
  AggiungiRegistrazioneElenco(ComponiRigaMultipla(*this), -1);
  MostraMessaggio("Elenco aggiornato");
}

void TFormRegMultipla::BitBtn_HelpClick(TObject*) { ApriGuida("prima_nota\\registrazione_pnotam.html"); }

void TFormRegMultipla::BitBtn4Click(TObject*) {
  std::string riga;
  ApriElencoDescrizioni("Riepilogo Registrazioni", SpinEdit1.Value, riga);
  // If riga comes back empty the window keeps its contents, since ImpostaRigaMultipla ignores an
  // empty row.
  ImpostaRigaMultipla(*this, riga);
}

void TFormRegMultipla::Button_DefaultClick(TObject*) {
  if (!ChiediSiNo("Confermi impostazionidi default")) return;
  ImpostaDefaultMultipla(*this);
  // The defaults are set with the click handlers silenced, so captions and visibility have to be
  // brought up to date here.
  qpRegMul::AggiornaTipoMultipla(*this);
}

void TFormRegMultipla::Button_AzzeraClick(TObject*) {
  if (!ChiediSiNo("Confermi azzeramento campi")) return;
  qpRegMul::AzzeraCampi(*this);
  qpRegMul::AggiornaTipoMultipla(*this);
}

// ---------------------------------------------------------------------------------------------

void RicalcolaImportiMultipla(TFormRegMultipla& f, bool daAliquota) {
  // Works from the first amount and the tax to one total, which goes into C, D and E alike. With
  // 100 in EditA1 and a rate of 22 the tax is 22 * 100 / 100 = 22, and the three fields get 122.
  const int codice = qpRegMul::Formato();
  bool errore = false;
  const double imponibile = qpRegMul::Importo(f.EditA1.Text, errore);
  double iva = 0;
  if (f.CheckBoxB1.Checked) {
    // The rate is used in mode 0 alone, when it is not blank and the caller asks for it. Otherwise
    // the tax in EditB1 counts, so a tax corrected by hand stands until the user leaves the amount
    // or the rate field again.
    if (daAliquota && TestoNonVuoto(f.EditB0.Text) && f.Modo() == 0) {
      bool e = false;
      const double aliquota = LeggiNumero(f.EditB0.Text, OpzioniComuni.FormatoPercentuali, e);
      errore = errore || e;
      iva = aliquota * imponibile / 100;
      f.EditB1.Text = ArrotondaFormatta(iva, codice, true);
    } else {
      iva = qpRegMul::Importo(f.EditB1.Text, errore);
    }
  }
  // A tax computed from the rate is still unrounded here: 10.05 at 22 gives 2.211, and the sum
  // 12.261 is rounded once for the total.
  double totale = imponibile + iva;
  const std::string t = ArrotondaFormatta(totale, codice, true);
  f.EditC1.Text = t;
  f.EditD1.Text = t;
  f.EditE1.Text = t;
  // By now the fields have been rewritten with the unreadable figure counted as 0; the message
  // comes once, however many figures were wrong.
  if (errore) MostraErrore("Dati numerici errati");
}

// Looks at ticked groups alone and stops at the first that lacks an account or a code. Amounts are
// left to RegistraMultipla.
bool ControllaContiCodici(TFormRegMultipla& f) {
  for (const GruppoMultipla& g : f.Gruppi())
    if (g.Attivo->Checked && (TestoVuoto(g.Codice->Text) || TestoVuoto(g.Conto->Text))) {
      MostraErrore("Conti e/o codici movimento non definiti");
      return false;
    }
  return true;
}

// The field order is the row format shared with ImpostaRigaMultipla, which reads by position: the
// mode is the 30th field and the stamp the 31st. Stored templates and list rows stay readable as
// long as new fields are added at the end.
std::string ComponiRigaMultipla(TFormRegMultipla& f) {
  auto sn = [](const TCheckBox& c) { return std::string(c.Checked ? "S" : "N"); };
  // The account is stored by its number and not by the whole text of the item, and it is chosen
  // again by that number on loading.
  auto conto = [](const TComboBox& c) { return LeggiNumeroVoceConto(c.Text); };
  const std::vector<std::string> campi = {
      f.EditT1.Text, qpRegMul::TestoData(f.DateTimePickerT1), f.EditT2.Text,
      sn(f.CheckBoxA1), f.EditA1.Text, conto(f.ComboBoxA1), f.EditA2.Text,
      sn(f.CheckBoxB1), f.EditB0.Text, f.EditB1.Text, conto(f.ComboBoxB1), f.EditB2.Text,
      sn(f.CheckBoxC1), f.EditC1.Text, conto(f.ComboBoxC1), f.EditC2.Text,
      sn(f.CheckBoxD1), f.EditD1.Text, qpRegMul::TestoData(f.DateTimePickerD1), conto(f.ComboBoxD1), f.EditD2.Text,
      sn(f.CheckBoxE1), f.EditE1.Text, qpRegMul::TestoData(f.DateTimePickerE1), conto(f.ComboBoxE1), f.EditE2.Text,
      sn(f.CheckBoxPagD1), sn(f.CheckBoxPagE1), sn(f.CheckBox2), std::to_string(f.Modo()),
      // The ledger's stamp: the numbers above name the accounts as they were then (older readers
      // stop before it).
      "@" + std::to_string(TimbroStoricoConti())};
  std::string t;
  for (const std::string& c : campi) t += FormattaCampoTesto(c);
  return t;
}

// Reverses ComponiRigaMultipla. Each read takes the next field off r, so the statements below must
// follow the field order exactly. An empty row changes nothing in the window.
void ImpostaRigaMultipla(TFormRegMultipla& f, const std::string& riga) {
  if (riga.empty()) return;
  const bool prima = qpRegMul::Riempimento;
  qpRegMul::Riempimento = true;
  std::string r = riga;
  auto testo = [&r] { return EstraiCampo(r); };
  // An empty field, or one that starts with anything but S or s, reads as unticked.
  auto si = [&r] {
    const std::string t = EstraiCampo(r);
    return !t.empty() && (t[0] == 'S' || t[0] == 's');
  };
  // The accounts are chosen once the stamp at the end is read.
  std::vector<std::pair<std::string, TComboBox*>> conti;
  // The field is taken off r at once to keep the reading in step; just the selection in the combo
  // box waits.
  auto conto = [&r, &conti](TComboBox& c) { conti.emplace_back(EstraiCampo(r), &c); };
  f.EditT1.Text = testo();
  testo();  // the date: the pickers keep theirs
  f.EditT2.Text = testo();
  f.CheckBoxA1.Checked = si();
  f.EditA1.Text = testo();
  conto(f.ComboBoxA1);
  f.EditA2.Text = testo();
  f.CheckBoxB1.Checked = si();
  f.EditB0.Text = testo();
  f.EditB1.Text = testo();
  conto(f.ComboBoxB1);
  f.EditB2.Text = testo();
  f.CheckBoxC1.Checked = si();
  f.EditC1.Text = testo();
  conto(f.ComboBoxC1);
  f.EditC2.Text = testo();
  f.CheckBoxD1.Checked = si();
  f.EditD1.Text = testo();
  // The payment date is not restored, but it must still be read, or its text would be taken for
  // the account number that follows.
  testo();
  conto(f.ComboBoxD1);
  f.EditD2.Text = testo();
  f.CheckBoxE1.Checked = si();
  f.EditE1.Text = testo();
  testo();
  conto(f.ComboBoxE1);
  f.EditE2.Text = testo();
  f.CheckBoxPagD1.Checked = si();
  f.CheckBoxPagE1.Checked = si();
  f.CheckBox2.Checked = si();
  const int modo = EstraiCampoIntero(r);
  // Riempimento is set, so this does not load the template of the mode. A number outside 0 to 2
  // leaves the mode as it was.
  if (modo >= 0 && modo <= 2) f.RadioGroup1.ItemIndex = modo;
  int timbro = -1;
  // "@12" gives the stamp 12; an empty field, a bare "@" or a text after it that is no number
  // leaves -1.
  if (const std::string t = TogliSpazi(EstraiCampo(r)); t.size() > 1 && t[0] == '@') {
    bool errore = false;
    timbro = LeggiIntero(t.substr(1), errore);
    if (errore) timbro = -1;
  }
  // An account deleted since the row was written is chosen in no group, even when another account
  // now holds its number, and is said.
  std::vector<int> mancanti;
  for (const auto& [numero, combo] : conti) {
    bool errore = false;
    const int n = LeggiIntero(TogliSpazi(numero), errore);
    if (!errore && n > 0 && ContoChiusoDopo(n, timbro)) {
      combo->ItemIndex = -1;
      combo->Text = "";
      mancanti.push_back(n);
      continue;
    }
    // A number that does not read, or is not above 0, skips the check for deleted accounts and is
    // passed on as stored.
    SelezionaContoCombo(numero, *combo);
  }
  // The flag is restored and the accounts are chosen before labels and visibility are refreshed
  // from them. In mode 1 AggiornaTipoMultipla overrules the group ticks read from the row.
  qpRegMul::Riempimento = prima;
  qpRegMul::AggiornaEtichette(f);
  qpRegMul::AggiornaTipoMultipla(f);
  if (!mancanti.empty()) MostraAttenzione(AvvisoContiMancanti(mancanti));
}

// Mode 0 starts with A, B, C and E ticked, mode 1 with A and E, mode 2 with A, B and E. In modes 0
// and 2 the movement codes stay as they were apart from group D's; in mode 1 AzzeraCampi blanks
// them all.
void ImpostaDefaultMultipla(TFormRegMultipla& f) {
  const bool prima = qpRegMul::Riempimento;
  qpRegMul::Riempimento = true;
  const int modo = f.Modo();
  if (modo == 1) qpRegMul::AzzeraCampi(f);
  f.EditT1.Text = "";
  f.EditT2.Text = "";
  for (const GruppoMultipla& g : f.Gruppi()) g.Importo->Text = "";
  f.EditD2.Text = "";
  f.CheckBoxA1.Checked = true;
  f.CheckBoxB1.Checked = modo != 1;
  f.CheckBoxC1.Checked = modo == 0;
  f.CheckBoxD1.Checked = false;
  f.CheckBoxE1.Checked = true;
  f.CheckBoxPagD1.Checked = false;
  f.CheckBoxPagE1.Checked = modo == 0;
  f.CheckBox2.Checked = false;
  // Entry i goes to group i, counted from A; a null entry leaves that group's account alone.
  auto conti = [&f](std::initializer_list<const char*> numeri) {
    auto g = f.Gruppi();
    size_t i = 0;
    for (const char* n : numeri) {
      if (n) SelezionaContoCombo(n, *g[i].Conto);
      ++i;
    }
  };
  if (modo == 1) {
    conti({"01", nullptr, nullptr, nullptr, "02"});
  } else if (modo == 2) {
    conti({"02", "02", "01", "01", "01"});
  } else {
    // Group B is passed over in this list and gets account 05 below, next to its rate.
    conti({"04", nullptr, "06", "01", "01"});
    // The standard VAT rate in force.
    f.EditB0.Text = "22";
    SelezionaContoCombo("05", f.ComboBoxB1);
  }
  qpRegMul::Riempimento = prima;
  qpRegMul::AggiornaEtichette(f);
}

// The lists must be filled before the template is loaded, because a row chooses its accounts among
// their items. On opening, the mode is the one set by the constructor, so the third template comes
// first.
void IniziaRegistrazioneMultipla(TFormRegMultipla& f) {
  CaricaComboConti(f.ComboBoxA1, true);
  for (TComboBox* c : {&f.ComboBoxB1, &f.ComboBoxC1, &f.ComboBoxD1, &f.ComboBoxE1}) CopiaVociCombo(*c, f.ComboBoxA1);
  qpRegMul::CaricaModello(f);
  qpRegMul::AggiornaTipoMultipla(f);
  // A row carries dates but loading skips them, so the pickers start from today whatever the
  // template held.
  const TDateTime oggi = Date();
  for (TDateTimePicker* p : {&f.DateTimePickerT1, &f.DateTimePickerD1, &f.DateTimePickerE1}) p->Date = oggi;
  int a = 0, m = 0, g = 0;
  DecodeDate(oggi, a, m, g);
  f.SpinEdit1.Value = a;
}

namespace qpRegMul {

// One checked group as it is posted.
struct VoceMultipla {
  // Points into the array of groups held by RegistraMultipla, which must outlive these entries.
  const GruppoMultipla* Gruppo;
  int Giorno, Mese, Anno;
  double Importo;
  bool Specchio;
  std::string Annotazione;
};

// The item of the account list for account number n ("08  Incassi/Pagamenti"), as the user sees it.
std::string VoceConto(const TComboBox& c, int n) {
  // An account absent from the list can still be named in a message by its number alone: 8 gives
  // "08".
  for (int i = 0; i < c.Items.Count(); ++i)
    if (ContoPrimaNota(0, c.Items[i]) == n) return c.Items[i];
  return FormattaDueCifre(n);
}

// Takes into schede the card (and balances file) of every account the registration writes, the
// collections and payments account of a mirrored group included, before anything is written: a
// withdrawal paid into another account is no transfer with one side only. Taken in the order of
// account, year and month, the same at every station, so that two registrations never hold one
// card each while waiting for the other's. False, told with the account as its list shows it and
// the amount not posted, when one was given up.
bool PrendiSchedeMultipla(const std::vector<VoceMultipla>& voci, TBlocchiSchede& schede) {
  struct Scheda {
    int Conto, Anno, Mese;
    std::string Nome;
    double Importo;
  };
  std::vector<Scheda> v;
  for (const VoceMultipla& x : voci) {
    // The number is read from the item's text; a group whose text gives no number above 0 asks for
    // no card of its own.
    const int conto = ContoPrimaNota(0, x.Gruppo->Conto->Text);
    if (conto > 0) v.push_back({conto, x.Anno, x.Mese, std::string(x.Gruppo->Conto->Text), x.Importo});
    if (x.Specchio && ParametriSys.AggiornaContoPnotaOk && ParametriSys.ContoIncassiPagamenti > 0)
      v.push_back({ParametriSys.ContoIncassiPagamenti, x.Anno, x.Mese,
                   VoceConto(*x.Gruppo->Conto, ParametriSys.ContoIncassiPagamenti), x.Importo});
  }
  // Within one year, account 6 in January, account 4 in April and account 4 in March are taken as
  // 4 March, 4 April, 6 January. Equal keys keep the order of the groups, so a refusal names the
  // amount of the first of them.
  std::stable_sort(v.begin(), v.end(), [](const Scheda& a, const Scheda& b) {
    return std::tie(a.Conto, a.Anno, a.Mese) < std::tie(b.Conto, b.Anno, b.Mese);
  });
  for (const Scheda& s : v) {
    if (schede.PrendiConto(s.Conto, s.Mese, s.Anno)) continue;
    MostraErrore("Registrazione non eseguita: la scheda di " + NomeMese(s.Mese) + " " + std::to_string(s.Anno) +
                 " del conto \"" + s.Nome + "\" è in uso, l'importo di " + FormattaNumero(Formato(), false, s.Importo) +
                 " non è stato registrato. Nessun movimento è stato scritto; i dati restano nella finestra.");
    return false;
  }
  return true;
}

}  // namespace qpRegMul

// Goes through stages, each of which can end it with false: amounts checked, entries built, cards
// taken, movements written, posting confirmed. Accounts and codes are expected to have passed
// ControllaContiCodici. The lists of registrations are touched after the confirmation.
bool RegistraMultipla(TFormRegMultipla& f) {
  // Every checked amount must be a number: a registration is posted whole or not at all.
  auto gruppi = f.Gruppi();
  for (const GruppoMultipla& g : gruppi) {
    if (!g.Attivo->Checked) continue;
    bool e = false;
    // The value is dropped here; this pass looks for errors before anything is built or taken, and
    // the amount is read again below.
    qpRegMul::Importo(g.Importo->Text, e);
    if (e) {
      SegnalaDatiErrati(true, g.Attivo->Caption);
      return false;
    }
  }
  int aT = 0, mT = 0, gT = 0;
  DecodeDate(f.DateTimePickerT1.Date, aT, mT, gT);
  // "Fattura" with reference 12 becomes "Fattura Rif. 12", and group A posts it as "Fattura Rif.
  // 12 (Imp)" unless CheckBox2 asks for the short form.
  std::string base = f.EditT1.Text;
  if (TestoNonVuoto(f.EditT2.Text)) base += " Rif. " + f.EditT2.Text();
  const bool breve = f.CheckBox2.Checked;
  const int modo = f.Modo();
  std::vector<qpRegMul::VoceMultipla> voci;
  for (const GruppoMultipla& g : gruppi) {
    if (!g.Attivo->Checked) continue;
    // The document's date holds unless the group has its own picker. A payment in D or E may thus
    // fall in another month and need another card.
    int a = aT, m = mT, gg = gT;
    if (g.Data) DecodeDate(g.Data->Date, a, m, gg);
    bool e = false;
    const double importo = qpRegMul::Importo(g.Importo->Text, e);
    std::string suffisso;
    switch (g.Lettera) {
      case 'A': suffisso = " (Imp)"; break;
      // The tax wording belongs to mode 0; in mode 2 the second group is a plain amount and gets
      // the same suffix as the first.
      case 'B': suffisso = modo == 0 ? " ***IVA***" : " (Imp)"; break;
      case 'C': suffisso = " (Tot)"; break;
      case 'D': suffisso = " (Acc)"; break;
      default: suffisso = " (Saldo)"; break;
    }
    // Group E is always ticked in mode 1, where its mirror box is hidden but may still be ticked,
    // so visibility counts as well. Groups A, B and C have no mirror.
    const bool specchio = g.Lettera == 'D' ? f.CheckBoxPagD1.Checked
                          : g.Lettera == 'E' ? f.CheckBoxPagE1.Checked && f.CheckBoxPagE1.Visible
                                             : false;
    voci.push_back({&g, gg, m, a, importo, specchio, breve ? base : base + suffisso});
  }
  // Declared before reg and therefore destroyed after it, so this object outlives the posting,
  // whether confirmed or undone.
  TBlocchiSchede schede;
  if (!qpRegMul::PrendiSchedeMultipla(voci, schede)) return false;
  // Counted after the cards have been taken, so the comparison below sees the refusals that happen
  // during the posting alone.
  const int rifiutati = BlocchiRifiutati();
  // The movements of the registration are one posting: all of them or none.
  TRegistrazione reg("Registrazione su più conti \"" + CopiaTesto(base, 1, 60) + "\"");
  if (!reg.Attiva()) return false;  // told why; nothing written
  std::vector<std::string> mancanti;
  // Goes on after a movement that was not written, so that the message can list each one with its
  // account and amount. The posting is undone as a whole afterwards.
  for (const qpRegMul::VoceMultipla& v : voci) {
    const GruppoMultipla& g = *v.Gruppo;
    const bool pagamento = g.Lettera == 'D' || g.Lettera == 'E';
    std::string aggiunta;
    bool scritto = false;
    RegistraPrimaNota(v.Giorno, v.Mese, v.Anno, 0, g.Codice->Text, v.Annotazione, g.Conto->Text, v.Importo, v.Specchio,
                      false, pagamento && breve, pagamento, aggiunta, &scritto);
    if (!scritto)
      mancanti.push_back("\"" + std::string(g.Conto->Text) + "\" " +
                         FormattaNumero(qpRegMul::Formato(), false, v.Importo));
  }
  // A new refusal undoes the posting even if each movement reported itself written. The list is
  // then empty and the message ends with a full stop instead of naming movements.
  if (!mancanti.empty() || BlocchiRifiutati() != rifiutati) {
    reg.Annulla();
    std::string elenco;
    for (const std::string& s : mancanti) elenco += (elenco.empty() ? "" : ", ") + s;
    MostraErrore("Registrazione non eseguita, nessun movimento è stato scritto" +
                 (elenco.empty() ? std::string(".") : ": non registrati " + elenco + "."));
    return false;
  }
  if (!reg.Conferma()) return false;  // told, and undone whole
  // A registration without an operation type is posted but leaves no row behind. Otherwise the row
  // goes into the general list when CheckBox1 is ticked, and into the summary of the chosen year
  // in either case.
  if (TestoNonVuoto(f.EditT1.Text)) {
    const std::string riga = ComponiRigaMultipla(f);
    if (f.CheckBox1.Checked) AggiungiRegistrazioneElenco(riga, -1);
    AggiungiRegistrazioneElenco(riga, f.SpinEdit1.Value);
  }
  MostraMessaggio("Registrazione effettuata");
  return true;
}

// Description labels and the code chooser change the active account, so it is saved before the
// window is filled and restored after it closes. Refused access returns before anything is saved
// or opened.
void ApriRegistrazioneMultipla() {
  if (!ControllaAccesso(9, true, true)) return;
  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  TFormRegMultipla f;
  IniziaRegistrazioneMultipla(f);
  f.ShowModal();
  // The template of the mode in force keeps what the window held, whatever way it closed.
  qpRegMul::Modello(f.Modo()) = ComponiRigaMultipla(f);
  RipristinaContoAttivo(copia);
}
