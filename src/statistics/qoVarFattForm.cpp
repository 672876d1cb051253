/*
 * Adds to the common variation window what turnover analysis needs: the measure, the series and
 * the competence date. The controls are turned into ParametriVariazioneFatt, handed to the
 * reading, and the resulting tables are shown in the grid with a period title and a footer.
 * Options are kept in two ways: a "|" separated preference string together with the session
 * globals, and a configuration of one value per line. In both, writer and reader depend on the
 * same order of fields. The window works on the current document kind, which
 * ApriVariazioneFatturato sets before building it.
 */
#include "statistics/qoVarFattForm.h"

#include <algorithm>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglFatt.h"
#include "common/qoArroSc.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"

struct TabelleVarFatt {
  using F = TFormvRpFatt;
  // Holds only the controls this window adds. A change of measure or of series calls Annulla.
  static constexpr RigaFinestra<F> kControlli[] = {
      Ctrl<&F::CheckBox_vpv>("Visualizza (Progressivo variazioni)", 340, 116, 230, 17),
      Ctrl<&F::RadioGroup2>(" Nei documenti analizzare: ", 580, 4, 204, 98)
          .Con([](TRadioGroup& r) {
            // The order is that of MisuraVariazioneFatt, because the item index is used directly
            // as the measure.
            for (const char* s : {"l'imponibile", "il totale", "la quantità", "il margine lordo"}) r.Items.Add(s);
            r.ItemIndex = 0;
          })
          .Clic<&F::Annulla>(),
      Ctrl<&F::GroupBox_Boll>(" Bollettari da analizzare ", 580, 106, 204, 90),
      Ctrl<&F::CheckListBox_Boll>(nullptr, 8, 18, 188, 64).Al<&TCheckListBox::OnClickCheck, &F::Annulla>(),
      Ctrl<&F::CheckBox2>("Utilizzare la data di competenza", 8, 134, 240, 17),
  };
};

TFormvRpFatt::TFormvRpFatt() : TFormVariazione("TFormvRpFatt") {
  NumeroStampa = 19;
  Cornice.PaginaGuida = "analisi\\analisi_variazione_fatturato.html";
  DisponiFinestra(*this,
                  {.Nome = "FormvRpFatt", .Caption = "Analisi Variazione del Fatturato", .Larghezza = 800, .Altezza = 620,
                   .Posizione = poScreenCenter},
                  TabelleVarFatt::kControlli);
  // Comes after the layout, since it fills and hides controls that must already be in place.
  PreparaVariazioneFatturato();
}

void TFormvRpFatt::ImpostaSerie(int i, bool si) {
  // Ignores a series that has no box, so callers can loop over NUM_BOLLETTARI even when the list
  // is hidden and empty.
  if (GroupBox_Boll.Visible && i < CheckListBox_Boll.Items.Count()) CheckListBox_Boll.Checked(i) = si;
}

void TFormvRpFatt::PreparaVariazioneFatturato() {
  StatoVariazioneFatt.Usati = StatoVariazioneFatt.Esaminati = 0;
  PreparaComune();
  Caption = "Analisi Variazione del Fatturato";
  GroupBox_Boll.Visible = !BollettarioUnico();
  CheckListBox_Boll.Items.Clear();
  // With a single series the list stays empty; the loops over the series elsewhere are therefore
  // bounded by Items.Count() as well.
  if (GroupBox_Boll.Visible) {
    for (int i = 0; i < NUM_BOLLETTARI; ++i) CheckListBox_Boll.Items.Add(LeggiNomeBollettario(i));
    // Only a starting choice: stored preferences, when they are applied, overwrite the tick of
    // each series.
    CheckListBox_Boll.Checked(LeggiBollettarioPredefinito()) = true;
  }
  RecSessioneVariazioneFatt& s = SessioneVariazioneFatt;
  CodiceArrotondamento = s.Codice;
  FlagColonne = s.FlagColonne;
  const std::vector<std::string> c = CampiPreferenza(UltRiepil.RpFattVal1);
  if (c.size() >= 19) {
    bool errore = false;
    SpinEdit_aa1.Value = AnnoPreferenza(c[0], s.AnnoDa, errore);
    SpinEdit_aa2.Value = AnnoPreferenza(c[1], s.AnnoA, errore);
    RadioGroup2.ItemIndex = LimitaIndice(LeggiIntero(c[2], errore), MISURE_VARIAZIONE_FATT);
    // The series fill the fields from 3 on and the average is read at 9, so these fixed indexes
    // hold only while NUM_BOLLETTARI is 6.
    for (int i = 0; i < NUM_BOLLETTARI; ++i) ImpostaSerie(i, c[3 + i] == "S");
    CheckBox_med.Checked = c[9] == "S";
    CheckBox_trim.Checked = c[10] == "S";
    CheckBox_Per.Checked = c[11] == "S";
    RadioButton_arr1.Checked = c[12] == "S";
    RadioButton_arr2.Checked = c[12] != "S";
    CodiceArrotondamento = LeggiIntero(c[13], errore);
    CheckBox_vpa.Checked = c[14] == "S";
    CheckBox2.Checked = c[15] == "S";
    CheckBox_vpv.Checked = c[16] == "S";
  }
  // The text is derived from the code, so it is written after the preferences may have changed
  // that code.
  Edit_arr.Text = DescriviArrotondamento(CodiceArrotondamento);
  SpinEdit_var.Value = s.AnnoA - 1;
  AggiornaOpzioniAnni();
  RegolaCategorie();
  RegolaImporti();
  SvuotaTabelle();
}

// A progressive variation needs at least two years: shown for 2010-2011, hidden for 2011-2011.
void TFormvRpFatt::AggiornaOpzioniProprie() { CheckBox_vpv.Visible = SpinEdit_aa2.Value > SpinEdit_aa1.Value; }

ParametriVariazioneFatt TFormvRpFatt::Parametri() const {
  ParametriVariazioneFatt p;
  p.AnnoDa = SpinEdit_aa1.Value;
  p.AnnoA = SpinEdit_aa2.Value;
  p.Selezione = Selezione();
  // With an empty list Serie keeps what Selezione returned, which is harmless because a
  // single-series reading does not look at it.
  for (int i = 0; i < NUM_BOLLETTARI && i < CheckListBox_Boll.Items.Count(); ++i)
    p.Selezione.Serie[i] = CheckListBox_Boll.Checked(i);
  // A radio group with nothing selected has index -1, which becomes 0, the taxable amount.
  p.Misura = std::clamp(static_cast<int>(RadioGroup2.ItemIndex), 0, MISURE_VARIAZIONE_FATT - 1);
  p.Competenza = CheckBox2.Checked;
  return p;
}

void TFormvRpFatt::OpzioniMisura(OpzioniGrigliaVariazione& o) const {
  const int misura = std::clamp(static_cast<int>(RadioGroup2.ItemIndex), 0, MISURE_VARIAZIONE_FATT - 1);
  o.Codice = CodiceMisuraVariazioneFatt(misura);
  o.TitoloTotale = TitoloTotaleVariazioneFatt(misura);
  // The tick survives while the box is hidden, so visibility is tested too; otherwise a one-year
  // analysis would still ask for the progressive.
  o.Progressivo = CheckBox_vpv.Visible && CheckBox_vpv.Checked;
  o.ArrotondaPercentuali = true;
}

std::string TFormvRpFatt::TitoloAutomatico() const {
  // Uses PeriodoAnalisi, so it gives the right period only after Analizza has set it.
  return TogliSpazi("Variazione Fatturato " + ParteCategorieTitolo() + " " + PeriodoAnalisi);
}

void TFormvRpFatt::MemorizzaParametriFatturato() {
  MemorizzaImporti();
  RecSessioneVariazioneFatt& s = SessioneVariazioneFatt;
  s.AnnoDa = SpinEdit_aa1.Value;
  s.AnnoA = SpinEdit_aa2.Value;
  s.Codice = CodiceArrotondamento;
  s.FlagColonne = FlagColonne;
  // The field order here is the one PreparaVariazioneFatturato reads by fixed index: years,
  // measure, series, then the options. A new field belongs at the end.
  std::string t = std::to_string(static_cast<int>(SpinEdit_aa1.Value)) + "|" +
                  std::to_string(static_cast<int>(SpinEdit_aa2.Value)) + "|" +
                  std::to_string(static_cast<int>(RadioGroup2.ItemIndex)) + "|";
  // Writes a field for each series even when the list is empty, so that the options after them
  // keep their positions.
  for (int i = 0; i < NUM_BOLLETTARI; ++i)
    t += SN(i < CheckListBox_Boll.Items.Count() && CheckListBox_Boll.Checked(i)) + "|";
  t += SN(CheckBox_med.Checked) + "|" + SN(CheckBox_trim.Checked) + "|" + SN(CheckBox_Per.Checked) + "|" +
       SN(RadioButton_arr1.Checked) + "|" + std::to_string(CodiceArrotondamento) + "|" + SN(CheckBox_vpa.Checked) +
       "|" + SN(CheckBox2.Checked) + "|" + SN(CheckBox_vpv.Checked) + "|";
  UltRiepil.RpFattVal1 = t;
}

void TFormvRpFatt::Analizza() {
  AggiornaOpzioniAnni();
  MemorizzaImporti();
  const ParametriVariazioneFatt p = Parametri();
  // On refusal the title, the footer and the stored options stay as they were; they change only
  // after a completed reading.
  if (!EseguiLetturaVariazioneFatturato(p)) return;
  const ParametriFatturato& s = p.Selezione;
  // Set before the caption and the automatic title, which both quote it.
  PeriodoAnalisi = TestoPeriodoVariazione(p.AnnoDa, p.AnnoA, s.PerAnno, s.GiornoPer1, s.MesePer1, s.GiornoPer2, s.MesePer2);
  Caption = "Analisi Variazione del Fatturato " + PeriodoAnalisi;
  MemorizzaParametriFatturato();
  // A title typed by hand is replaced only when this box is ticked.
  if (CheckBox9.Checked) Edit2.Text = TitoloAutomatico();
  RicomponiGrigliaOk = !CheckBox_med.Checked;
  CompilaGriglia();
  std::string etichetta, conteggi;
  // Reads the counters left by the reading, so it has to follow it.
  PiedeVariazioneFatt(etichetta, conteggi);
  Label5.Caption = etichetta;
  Label16.Caption = conteggi;
}

namespace qoVarFattForm {
namespace {

template <class F>
auto Caselle(F& f) {
  // The order is the configuration format: adding or moving an entry shifts the lines after it.
  // LeggiRigheConfigurazione also relies on CheckBox_med at index 1 and CheckBox_var at index 4.
  // Being a template, the function yields const pointers for saving and writable ones for loading.
  return std::array{&f.CheckBox_Conv, &f.CheckBox_med, &f.CheckBox_Per, &f.CheckBox_trim, &f.CheckBox_var,
                    &f.CheckBox10, &f.CheckBox2, &f.CheckBox21_cod, &f.CheckBox21_des, &f.CheckBox22, &f.CheckBox23,
                    &f.CheckBox24, &f.CheckBox25, &f.CheckBox26, &f.CheckBox27, &f.CheckBox28, &f.CheckBox9,
                    &f.CheckBoxa12, &f.CheckBoxa15, &f.CheckBoxa18, &f.CheckBoxa21, &f.CheckBoxa3, &f.CheckBoxa6,
                    &f.CheckBoxa9, &f.CheckBoxDiverso};
}
template <class F>
auto Combo(F& f) {
  return std::array{&f.ComboBox1, &f.ComboBox2, &f.ComboBox3, &f.ComboBox4, &f.ComboBox5, &f.ComboBox6, &f.ComboBox7,
                    &f.ComboBox9};
}
template <class F>
auto Testi(F& f) {
  return std::array{&f.Edit_arr, &f.Edit_Imp, &f.Edit1_cod, &f.Edit1_des, &f.Edit10, &f.Edit11, &f.Edit12, &f.Edit13,
                    &f.Edit14,   &f.Edit2,    &f.Edit4,     &f.Edit5,     &f.Edit6,  &f.Edit7,  &f.Edit8,  &f.Edit9};
}
template <class F>
auto Radio(F& f) {
  return std::array{&f.RadioButton_arr1, &f.RadioButton_arr2, &f.RadioButton10, &f.RadioButton11, &f.RadioButton12,
                    &f.RadioButton13,    &f.RadioButton14,    &f.RadioButton15, &f.RadioButton16, &f.RadioButton17,
                    &f.RadioButton18,    &f.RadioButton19,    &f.RadioButton20, &f.RadioButton21, &f.RadioButton22,
                    &f.RadioButton23,    &f.RadioButton3,     &f.RadioButton4,  &f.RadioButton5,  &f.RadioButton6,
                    &f.RadioButton7,     &f.RadioButton8,     &f.RadioButton9};
}
template <class F>
auto Spin(F& f) {
  return std::array{&f.SpinEdit_aa1, &f.SpinEdit_aa2, &f.SpinEdit_g1, &f.SpinEdit_g2,
                    &f.SpinEdit_m1,  &f.SpinEdit_m2,  &f.SpinEdit_var};
}

}  // namespace
}  // namespace qoVarFattForm

// Writes one line per value, in the exact order LeggiRigheConfigurazione consumes them: 25 check
// boxes first, so the series begin at index 25.
std::vector<std::string> TFormvRpFatt::RigheConfigurazione() const {
  using namespace qoVarFattForm;
  std::vector<std::string> r;
  for (const TCheckBox* c : Caselle(*this)) r.push_back(FlagVariazione(c->Checked));
  for (int i = 0; i < NUM_BOLLETTARI; ++i)
    r.push_back(FlagVariazione(i < CheckListBox_Boll.Items.Count() && CheckListBox_Boll.Checked(i)));
  for (const TComboBox* c : Combo(*this)) r.push_back(std::to_string(static_cast<int>(c->ItemIndex)));
  r.push_back(std::to_string(CodiceArrotondamento));
  for (const TEdit* e : Testi(*this)) r.push_back(TogliSpazi(PulisciTesto(e->Text)));
  for (const TRadioButton* b : Radio(*this)) r.push_back(FlagVariazione(b->Checked));
  r.push_back(std::to_string(static_cast<int>(RadioGroup2.ItemIndex)));
  for (const TSpinEdit* s : Spin(*this)) r.push_back(std::to_string(static_cast<int>(s->Value)));
  r.push_back(FlagColonne);
  r.push_back(FlagVariazione(CheckBox_vpa.Checked));
  // CheckBox2 is already among the check boxes above; the reader takes both lines, and this later
  // one stands.
  r.push_back(FlagVariazione(CheckBox2.Checked));
  r.push_back(FlagVariazione(CheckBox_vpv.Checked));
  return r;
}

bool TFormvRpFatt::LeggiRigheConfigurazione(const std::vector<std::string>& l) {
  using namespace qoVarFattForm;
  size_t n = 0;
  bool errore = false;
  // Hands out the next line and moves on. Past the end it returns an empty string instead of
  // reading outside the vector, so a short list does not stop the loading.
  auto riga = [&]() { return n < l.size() ? l[n++] : (++n, std::string()); };
  auto numero = [&]() { return LeggiIntero(riga(), errore); };
  for (TCheckBox* c : Caselle(*this)) c->Checked = riga() != "0";
  for (int i = 0; i < NUM_BOLLETTARI; ++i) ImpostaSerie(i, riga() != "0");
  // The index is limited to the items now in the combo box, which may be fewer than when the
  // configuration was saved.
  for (TComboBox* c : Combo(*this)) c->ItemIndex = LimitaIndice(numero(), c->Items.Count());
  CodiceArrotondamento = numero();
  for (TEdit* e : Testi(*this)) e->Text = riga();
  // Only ticked buttons are assigned: setting one clears the others in its group, so the unticked
  // ones need no action.
  for (TRadioButton* b : Radio(*this))
    if (riga() != "0") b->Checked = true;
  RadioGroup2.ItemIndex = LimitaIndice(numero(), MISURE_VARIAZIONE_FATT);
  for (TSpinEdit* s : Spin(*this)) s->Value = numero();
  // The years' reactions may have unticked the average or the comparison: the stored ticks stand.
  CheckBox_med.Checked = l.size() > 1 && l[1] != "0";
  // Read by position because riga() has long passed this line; 4 is the place of CheckBox_var in
  // Caselle.
  CheckBox_var.Checked = l.size() > 4 && l[4] != "0";
  FlagColonne = riga();
  // Without stored flags the string gets twenty 'S', the same default as the session.
  if (FlagColonne.empty()) FlagColonne = std::string(20, 'S');
  CheckBox_vpa.Checked = riga() != "0";
  CheckBox2.Checked = riga() != "0";
  CheckBox_vpv.Checked = riga() != "0";
  // Replaces the text just loaded into Edit_arr, so that it agrees with the code.
  Edit_arr.Text = DescriviArrotondamento(CodiceArrotondamento);
  // A number that could not be read makes the result false, but the controls have already been
  // changed by then.
  return !errore;
}

void ApriVariazioneFatturato(int tipo) {
  // Both access areas must be granted; a refusal leaves before the document context is touched.
  if (!ControllaAccesso(6, false, true) || !ControllaAccesso(15, false, true)) return;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  // Must come before the window is built, because its constructor already reads the series names
  // and options for the current document kind.
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  {
    TFormvRpFatt f;
    f.PageControl1.ActivePage = &f.TabSheet1;
    f.ShowModal();
    // Runs however the window was closed, so the options are kept even if no analysis was made.
    // The inner block then destroys the window before the document context is restored.
    f.MemorizzaParametriFatturato();
  }
  RipristinaContestoDoc(contesto);
}
