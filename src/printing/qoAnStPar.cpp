/*
 * Asks for the settings of a text printout in a modal dialog and keeps them in the shared
 * StampaTesto record. ChiediParametriTestoFinestra builds the form, fills it through Prepara and
 * calls Memorizza only after OK, so a cancelled dialog stores nothing from its boxes. The kind of
 * the next printout is the exception: its radio group writes to the record at once and closes the
 * dialog. AggiornaControlliParametri is the one place that matches visible controls to the ticks
 * and the sheet direction. RegistraServiziTesto has to run before the hooks it fills are used.
 */
#include "printing/qoAnStPar.h"

#include <algorithm>

#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qoDomandBarra.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Layout.h"
#include "printing/qoAnStParForm.h"
#include "printing/qoAntSt3.h"

namespace qoAnStPar {

using F = TFormAnStParametri;
constexpr DatiFinestra kFinestra{.Caption = "Parametri di Stampa", .Larghezza = 560, .Altezza = 420,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// Positions inside a group box count from that box: CheckBox_Dividi at 8, 12 in a group at 12, 156
// lies at about 20, 168 in the window. Edit_Altezza takes the very place of Edit_Larghezza, which
// works because AggiornaControlliParametri shows only one of the two at a time.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Larghezza>("Larghezza foglio mm", 12, 16, 150, 13),
    Ctrl<&F::Edit_Larghezza>(nullptr, 170, 12, 60, 21),
    Ctrl<&F::Edit_Altezza>(nullptr, 170, 12, 60, 21).Condivide<&F::Edit_Larghezza>(),
    Ctrl<&F::Button_Foglio>("Foglio Verticale", 12, 40, 140, 25).Clic<&F::Button_FoglioClick>(),
    Ctrl<&F::Button_Imposta>("Imposta stampante", 158, 40, 140, 25).Clic<&F::Button_FoglioClick>(),
    Ctrl<&F::Label_Carattere>("Dimensione carattere", 12, 80, 150, 13),
    Ctrl<&F::Edit_Carattere>(nullptr, 170, 76, 60, 21),
    Ctrl<&F::Label_Interlinea>("Interlinea", 12, 106, 150, 13),
    Ctrl<&F::Edit_Interlinea>(nullptr, 170, 102, 60, 21),
    Ctrl<&F::CheckBox_PiuRighe>("Stampare i dati su più righe", 12, 134, 286, 17)
        .Clic<&F::AggiornaControlliParametri>(),
    Ctrl<&F::GroupBox_Dividi>(nullptr, 12, 156, 286, 86),
    Ctrl<&F::CheckBox_Dividi>("Dividere i dati lunghi su più righe", 8, 12, 270, 17)
        .Clic<&F::AggiornaControlliParametri>(),
    Ctrl<&F::Label_Righe>("Righe aggiuntive", 24, 38, 120, 13),
    Ctrl<&F::Edit_Righe>(nullptr, 150, 34, 50, 21),
    Ctrl<&F::CheckBox_Tronca>("Troncare le parole", 24, 62, 250, 17),
    Ctrl<&F::CheckBox_SepOriz>("Riga separatrice orizzontale", 12, 250, 286, 17),
    Ctrl<&F::CheckBox_SepVert>("Riga separatrice verticale", 12, 272, 286, 17),
    Ctrl<&F::RadioGroup_Prossima>(" Prossima stampa ", 12, 296, 286, 66)
        .Con([](TRadioGroup& g) {
          // The order of these two items fixes the meaning of ItemIndex, 0 for text and 1 for
          // tabular; Prepara and RadioGroup_ProssimaClick both depend on it.
          g.Items.Add("Testo -> Word");
          g.Items.Add("Tabellare");
        })
        .Clic<&F::RadioGroup_ProssimaClick>(),
    Ctrl<&F::GroupBox_Colonne>(" Scegliere i dati da stampare : ", 308, 8, 244, 354),
    Ctrl<&F::CheckListBox_Colonne>(nullptr, 8, 18, 228, 290),
    Ctrl<&F::Button_Tutti>("Seleziona tutti", 8, 316, 110, 25).Clic<&F::Button_TuttiClick>(),
    Ctrl<&F::Button_Nessuno>("Deseleziona tutti", 124, 316, 112, 25).Clic<&F::Button_NessunoClick>(),
    Ctrl<&F::BitBtn_Ok>("&OK", 170, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn_Annulla>("&Annulla", 290, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

}  // namespace qoAnStPar

TFormAnStParametri::TFormAnStParametri() : TForm("TFormAnStParametri") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &BitBtn_Ok, .Annulla = &BitBtn_Annulla});
  DisponiFinestra(*this, qoAnStPar::kFinestra, qoAnStPar::kControlli);
  // The count is checked on each change too, so a 0 entered while wrapping is ticked turns back
  // into 1.
  Edit_Righe.OnChange = Evento(this, &TFormAnStParametri::AggiornaControlliParametri);
}

void TFormAnStParametri::Prepara(const TStringGrid& g, int prima, int ultima, const std::string& selezione,
                                 bool mostraTipo) {
  // Runs before anything is read, so that the boxes show the corrected settings.
  ControllaParametriTesto();
  // Setting ItemIndex below may raise the radio group's click handler, which would close the
  // dialog; while this flag is set that handler returns at once.
  caricamento_ = true;
  const RecStampaTesto& s = StampaTesto;
  orizzontale_ = s.FoglioOrizzontaleOk;
  Edit_Larghezza.Text = std::to_string(s.LarghezzaFoglioVert);
  Edit_Altezza.Text = std::to_string(s.LarghezzaFoglioOriz);
  Edit_Carattere.Text = std::to_string(DimensioneCarattereTesto);
  Edit_Interlinea.Text = std::to_string(s.InterlineaTesto);
  Edit_Righe.Text = std::to_string(s.RigheAggiuntiveTesto);
  // Wrapping has no stored flag of its own: a stored count of 3 ticks the box, a stored 0 clears
  // it.
  CheckBox_Dividi.Checked = s.RigheAggiuntiveTesto > 0;
  CheckBox_Tronca.Checked = s.TroncaParoleOk;
  CheckBox_SepOriz.Checked = s.SeparatoreOrizzontaleOk;
  CheckBox_SepVert.Checked = s.SeparatoreVerticaleOk;
  CheckBox_PiuRighe.Checked = s.DatiSuPiuRigheOk;
  RadioGroup_Prossima.Visible = mostraTipo;
  RadioGroup_Prossima.ItemIndex = s.StampaTabellareOk ? 1 : 0;
  CheckListBox_Colonne.Items.Clear();
  for (int c = 0; c < g.ColCount; ++c) {
    // A column is listed even when its heading is blank, because the list index must stay equal to
    // the grid's column number.
    CheckListBox_Colonne.Items.Add(TogliSpazi(g.Cells(c, 0)));
    const bool daTesto = c < static_cast<int>(selezione.size());
    // The selection wins where it has a letter, the range decides for the rest. With "SN", four
    // columns and a range of 2 to 2, column 0 is ticked by its "S", column 1 is not, column 2 is
    // ticked by the range and column 3 is not.
    CheckListBox_Colonne.Checked(c) = daTesto ? selezione[static_cast<size_t>(c)] == 'S' : c >= prima && c <= ultima;
  }
  caricamento_ = false;
  AggiornaControlliParametri();
}

// Works everything out again from the current state and ignores the sender, so it can be called at
// any time and from several controls.
void TFormAnStParametri::AggiornaControlliParametri(TObject*) {
  Edit_Larghezza.Visible = !orizzontale_;
  Edit_Altezza.Visible = orizzontale_;
  Button_Foglio.Caption = orizzontale_ ? "Foglio Orizzontale" : "Foglio Verticale";
  // Wrapping needs at least one extra row, so a box that reads as 0 gets "1". Should this
  // assignment raise OnChange again, the second pass finds 1 and changes nothing.
  if (CheckBox_Dividi.Checked && LeggiInteroOZero(Edit_Righe.Text) <= 0) Edit_Righe.Text = "1";
  const bool dividi = CheckBox_Dividi.Checked;
  Label_Righe.Visible = Edit_Righe.Visible = CheckBox_Tronca.Visible = dividi;
  // Hiding the group leaves its ticks and count as they are, and Memorizza still stores them.
  GroupBox_Dividi.Visible = !CheckBox_PiuRighe.Checked;
}

void TFormAnStParametri::Button_FoglioClick(TObject*) {
  if (!PrinterSetupDialog1.Execute()) return;
  // The direction comes from the printer once its setup dialog is accepted, and stays in the form
  // until Memorizza stores it.
  orizzontale_ = Printer().Orientation == poLandscape;
  AggiornaControlliParametri();
}

void TFormAnStParametri::Button_TuttiClick(TObject*) {
  for (int i = 0; i < CheckListBox_Colonne.Items.Count(); ++i) CheckListBox_Colonne.Checked(i) = true;
}
void TFormAnStParametri::Button_NessunoClick(TObject*) {
  for (int i = 0; i < CheckListBox_Colonne.Items.Count(); ++i) CheckListBox_Colonne.Checked(i) = false;
}

void TFormAnStParametri::RadioGroup_ProssimaClick(TObject*) {
  if (caricamento_) return;
  // Choosing the kind closes the dialog as "Annulla" does; the kind is kept either way.
  StampaTesto.StampaTabellareOk = RadioGroup_Prossima.ItemIndex == 1;
  ModalResult = mrCancel;
}

std::string TFormAnStParametri::Memorizza() {
  RecStampaTesto& s = StampaTesto;
  s.FoglioOrizzontaleOk = orizzontale_;
  s.LarghezzaFoglioVert = LeggiInteroOZero(Edit_Larghezza.Text);
  s.LarghezzaFoglioOriz = LeggiInteroOZero(Edit_Altezza.Text);
  DimensioneCarattereTesto = LeggiInteroOZero(Edit_Carattere.Text);
  s.InterlineaTesto = LeggiInteroOZero(Edit_Interlinea.Text);
  // An entry of 150 is stored as 99 and -4 as 0. With wrapping unticked 0 is stored whatever the
  // hidden box holds, which is how Prepara later knows that wrapping is off.
  s.RigheAggiuntiveTesto = CheckBox_Dividi.Checked ? std::clamp(LeggiInteroOZero(Edit_Righe.Text), 0, 99) : 0;
  s.TroncaParoleOk = CheckBox_Tronca.Checked;
  s.SeparatoreOrizzontaleOk = CheckBox_SepOriz.Checked;
  s.SeparatoreVerticaleOk = CheckBox_SepVert.Checked;
  s.DatiSuPiuRigheOk = CheckBox_PiuRighe.Checked;
  // Has to follow the assignments: the numbers are stored just as read, 0 included, and are
  // corrected here.
  ControllaParametriTesto();
  std::string selezione;
  for (int i = 0; i < CheckListBox_Colonne.Items.Count(); ++i) selezione += CheckListBox_Colonne.Checked(i) ? 'S' : 'N';
  return selezione;
}

bool ChiediParametriTestoFinestra(TStringGrid& g, int prima, int ultima, std::string& selezione, bool mostraTipo) {
  TFormAnStParametri f;
  f.Prepara(g, prima, ultima, selezione, mostraTipo);
  // Choosing the kind of printout ends here as well, and the caller's selection stays untouched.
  if (f.ShowModal() != mrOk) return false;
  selezione = f.Memorizza();
  return true;
}

void RegistraServiziTesto() {
  ChiediParametriTesto = ChiediParametriTestoFinestra;
  MostraAnteprimaTesto = MostraAnteprimaTestoFinestra;
}
