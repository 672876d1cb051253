/*
 * Runs the window that analyses the variation of sales or purchases, on top of the common part in
 * TFormVariazione. Analizza gathers the controls into parameters, has the journals read, remembers
 * which measure and side the tables now hold, and only then refreshes title, grid and footer.
 * Settings are kept in two forms: a preference string with "|" between fields, written by
 * MemorizzaParametriVendite and read by PreparaVariazioneVendite, and a list of configuration
 * lines, written and read by the two configuration methods. Both forms go by position, so writer
 * and reader must change together.
 */
#include "statistics/qoVarVendForm.h"

#include <algorithm>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltStampe.h"
#include "common/qoArroSc.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Layout.h"

// Layout of the window's own controls. The purchase kind boxes have the same coordinates as the
// sales ones and are paired with them by Condivide; ImpostaVenditeAcquisti decides which of each
// pair is seen.
struct TabelleVarVend {
  using F = TFormvRpVend;
  static constexpr RigaFinestra<F> kControlli[] = {
      Ctrl<&F::RadioButton1>("Vendite", 340, 68, 90, 17).Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::LatoClick>(),
      Ctrl<&F::RadioButton2>("Acquisti", 340, 92, 90, 17).Clic<&F::LatoClick>(),
      Ctrl<&F::RadioGroup1>(" Utilizzare ", 450, 4, 150, 160).Con([](TRadioGroup& r) {
        // The order must be that of MisuraVariazioneVend, because Parametri uses the chosen index
        // as the measure.
        for (const char* s : {"quantità", "prezzo", "costo", "utile", "% ricarico", "n. clienti", "n. vendite"})
          r.Items.Add(s);
        // Index 1 is mvPrezzo, the same default as in ParametriVariazioneVend.
        r.ItemIndex = 1;
      }),
      Ctrl<&F::GroupBox2>(" Selezionare solo: ", 608, 4, 176, 120),
      Ctrl<&F::CheckBox15>("con fattura diff.", 8, 20, 160, 17),
      Ctrl<&F::CheckBox16>("con fattura imm.", 8, 42, 160, 17),
      Ctrl<&F::CheckBox17>("al dettaglio", 8, 64, 160, 17),
      Ctrl<&F::CheckBox5>("produzione", 8, 86, 160, 17),
      Ctrl<&F::CheckBox18>("con fattura diff.", 8, 20, 160, 17).Condivide<&F::CheckBox15>(),
      Ctrl<&F::CheckBox19>("con fattura imm.", 8, 42, 160, 17).Condivide<&F::CheckBox16>(),
      Ctrl<&F::CheckBox20>("carico manuale", 8, 64, 160, 17).Condivide<&F::CheckBox17>(),
      Ctrl<&F::CheckBox4>("produzione", 8, 86, 160, 17).Condivide<&F::CheckBox5>(),
  };
};

TFormvRpVend::TFormvRpVend() : TFormVariazione("TFormvRpVend") {
  NumeroStampa = 35;
  Cornice.PaginaGuida = "analisi\\analisi_variazione_magazzino.html";
  DisponiFinestra(*this,
                  {.Nome = "FormvRpVend", .Caption = "Analisi Variazione delle Vendite", .Larghezza = 800, .Altezza = 620,
                   .Posizione = poScreenCenter},
                  TabelleVarVend::kControlli);
  // Comes after the layout, since it needs the seven entries of RadioGroup1 and replaces starting
  // values set by the table.
  PreparaVariazioneVendite();
}

// The order is by side, not by kind number: position 3 holds CheckBox5, which is kind 7. Fields 3
// to 10 of the preference string follow it, so another order would give saved ticks to the wrong
// kinds. Parametri has its own table by kind.
std::array<TCheckBox*, 8> TFormvRpVend::CaselleTipi() {
  return {&CheckBox15, &CheckBox16, &CheckBox17, &CheckBox5, &CheckBox18, &CheckBox19, &CheckBox20, &CheckBox4};
}

// Brings the window in line with the chosen side. Callers that restore saved ticks pass false, so
// that only visibility and captions change.
void TFormvRpVend::ImpostaVenditeAcquisti(bool spunta) {
  const bool vendite = RadioButton1.Checked;
  const bool produzione = ModuloProduzioneAttivo();
  for (TCheckBox* c : {&CheckBox15, &CheckBox16, &CheckBox17}) {
    c->Visible = vendite;
    if (spunta) c->Checked = vendite;
  }
  for (TCheckBox* c : {&CheckBox18, &CheckBox19, &CheckBox20}) {
    c->Visible = !vendite;
    if (spunta) c->Checked = !vendite;
  }
  // The production pair is kept out of the loops because its visibility also depends on
  // ModuloProduzioneAttivo.
  CheckBox5.Visible = vendite && produzione;
  CheckBox4.Visible = !vendite && produzione;
  Caption = std::string("Analisi Variazione") + (vendite ? " delle Vendite" : " degli Acquisti");
  CheckBox22.Caption = vendite ? "Nome Cliente" : "Fornitore";
  // Put replaces entries that already exist, here 5 and 6, so it waits until the list has all
  // seven. These two names are the ones that change with the side: "n. clienti" becomes "n.
  // fornitori", "n. vendite" becomes "n. acquisti".
  if (RadioGroup1.Items.Count() == MISURE_VARIAZIONE_VEND) {
    RadioGroup1.Items.Put(mvClienti, NomeMisuraVariazioneVend(mvClienti, !vendite));
    RadioGroup1.Items.Put(mvVendite, NomeMisuraVariazioneVend(mvVendite, !vendite));
  }
  TabSheet2.TabVisible = vendite;
}

// Sets the defaults first, with sales ticked, then lays the stored preferences over them. With
// fewer than 17 fields the whole string is ignored and the defaults stay.
void TFormvRpVend::PreparaVariazioneVendite() {
  StatoVariazioneVend.Usati = StatoVariazioneVend.Esaminati = 0;
  PreparaComune();
  ImpostaVenditeAcquisti(true);
  RecSessioneVariazioneVend& s = SessioneVariazioneVend;
  // The rounding code from the session is a fallback that field 16 replaces. The column flags have
  // no field in the preference string, so the session is their source.
  CodiceArrotondamento = s.Codice;
  FlagColonne = s.FlagColonne;
  const std::vector<std::string> c = CampiPreferenza(UltRiepil.RpVendVal1);
  if (c.size() >= 17) {
    bool errore = false;
    SpinEdit_aa1.Value = AnnoPreferenza(c[0], s.AnnoDa, errore);
    SpinEdit_aa2.Value = AnnoPreferenza(c[1], s.AnnoA, errore);
    RadioGroup1.ItemIndex = LimitaIndice(LeggiIntero(c[2], errore), MISURE_VARIAZIONE_VEND);
    // The side, field 15, is restored before the kind boxes in fields 3 to 10: a change of side
    // can tick and clear those boxes, so their stored values must go in last.
    const bool vendite = c[15] == "S";
    RadioButton1.Checked = vendite;
    RadioButton2.Checked = !vendite;
    ImpostaVenditeAcquisti(false);
    const std::array<TCheckBox*, 8> tipi = CaselleTipi();
    for (int i = 0; i < 8; ++i) tipi[i]->Checked = c[3 + i] == "S";
    CheckBox_med.Checked = c[11] == "S";
    CheckBox_trim.Checked = c[12] == "S";
    CheckBox_Per.Checked = c[13] == "S";
    RadioButton_arr1.Checked = c[14] == "S";
    RadioButton_arr2.Checked = c[14] != "S";
    CodiceArrotondamento = LeggiIntero(c[16], errore);
    // The eighteenth field is optional: a string of 17 is still accepted and leaves CheckBox_vpa
    // as it was.
    if (c.size() >= 18) CheckBox_vpa.Checked = c[17] == "S";
  }
  Edit_arr.Text = DescriviArrotondamento(CodiceArrotondamento);
  // Starts one year before the last year of the session, 2010 when that is 2011.
  SpinEdit_var.Value = s.AnnoA - 1;
  AggiornaOpzioniAnni();
  RegolaCategorie();
  RegolaImporti();
  SvuotaTabelle();
}

ParametriVariazioneVend TFormvRpVend::Parametri() const {
  ParametriVariazioneVend p;
  p.AnnoDa = SpinEdit_aa1.Value;
  p.AnnoA = SpinEdit_aa2.Value;
  p.Selezione = Selezione();
  // Kinds 0 to 7 from their boxes.
  const TCheckBox* perTipo[8] = {&CheckBox18, &CheckBox19, &CheckBox20, &CheckBox15,
                                 &CheckBox16, &CheckBox17, &CheckBox4,  &CheckBox5};
  // The position in perTipo is the movement kind that FiltraMovimentoVariazione looks up, so kind
  // 3 reads CheckBox15 and kind 7 reads CheckBox5.
  for (int i = 0; i < 8; ++i) p.Tipi[i] = perTipo[i]->Checked;
  // With no entry chosen the index is -1, which the clamp turns into 0, mvQuantita.
  p.Misura = std::clamp(static_cast<int>(RadioGroup1.ItemIndex), 0, MISURE_VARIAZIONE_VEND - 1);
  p.Acquisti = RadioButton2.Checked;
  return p;
}

void TFormvRpVend::OpzioniMisura(OpzioniGrigliaVariazione& o) const {
  // The tables hold the measure of the last analysis: a re-lay shows that one.
  const int misura = misuraLetta_ >= 0 ? misuraLetta_ : std::clamp(static_cast<int>(RadioGroup1.ItemIndex), 0, 6);
  // The side is remembered along with the measure. After an analysis of purchases by mvClienti, a
  // click on "Vendite" leaves the heading at "Totale n. fornitori" until the next analysis.
  const bool acquisti = misuraLetta_ >= 0 ? acquistiLetti_ : RadioButton2.Checked;
  o.Codice = CodiceMisuraVariazioneVend(misura);
  o.TitoloTotale = TitoloTotaleVariazioneVend(misura, acquisti);
  o.Ricarico = misura == mvRicarico;
}

// PeriodoAnalisi is the text set by the last analysis, which is why Analizza fills it before
// asking for the title. The side comes from the button as it stands now.
std::string TFormvRpVend::TitoloAutomatico() const {
  return TogliSpazi(std::string("Variazione ") + (RadioButton1.Checked ? " delle Vendite" : " degli Acquisti") + " " +
                    ParteCategorieTitolo() + " " + PeriodoAnalisi);
}

// Saves to two places: the session struct, and the preference string that PreparaVariazioneVendite
// reads back by position.
void TFormvRpVend::MemorizzaParametriVendite() {
  MemorizzaImporti();
  RecSessioneVariazioneVend& s = SessioneVariazioneVend;
  s.AnnoDa = SpinEdit_aa1.Value;
  s.AnnoA = SpinEdit_aa2.Value;
  s.Codice = CodiceArrotondamento;
  s.FlagColonne = FlagColonne;
  // For 2008 to 2011 by price the string opens with "2008|2011|1|". Then come the eight kind boxes
  // in fields 3 to 10, the options in 11 to 14, the side in 15, the rounding code in 16 and
  // CheckBox_vpa in 17. A new field belongs at the end, or the later ones move.
  std::string t = std::to_string(static_cast<int>(SpinEdit_aa1.Value)) + "|" +
                  std::to_string(static_cast<int>(SpinEdit_aa2.Value)) + "|" +
                  std::to_string(static_cast<int>(RadioGroup1.ItemIndex)) + "|";
  for (const TCheckBox* c : CaselleTipi()) t += SN(c->Checked) + "|";
  t += SN(CheckBox_med.Checked) + "|" + SN(CheckBox_trim.Checked) + "|" + SN(CheckBox_Per.Checked) + "|" +
       SN(RadioButton_arr1.Checked) + "|" + SN(RadioButton1.Checked) + "|" + std::to_string(CodiceArrotondamento) + "|" +
       SN(CheckBox_vpa.Checked) + "|";
  UltRiepil.RpVendVal1 = t;
}

void TFormvRpVend::Analizza() {
  AggiornaOpzioniAnni();
  MemorizzaImporti();
  const ParametriVariazioneVend p = Parametri();
  // Checks first: on a refusal nothing is read and the grid stays.
  if (!EseguiLetturaVariazioneVendite(p)) return;
  // Taken from the parameters just used, and only after a successful reading, so they describe
  // what the tables hold. CompilaGriglia comes later because OpzioniMisura depends on them.
  misuraLetta_ = p.Misura;
  acquistiLetti_ = p.Acquisti;
  const ParametriFatturato& s = p.Selezione;
  PeriodoAnalisi = TestoPeriodoVariazione(p.AnnoDa, p.AnnoA, s.PerAnno, s.GiornoPer1, s.MesePer1, s.GiornoPer2, s.MesePer2);
  Caption = "Analisi Variazione " + PeriodoAnalisi;
  MemorizzaParametriVendite();
  // The title is rewritten only while CheckBox9 is ticked; otherwise the text in Edit2 stays.
  if (CheckBox9.Checked) Edit2.Text = TitoloAutomatico();
  RicomponiGrigliaOk = !CheckBox_med.Checked;
  CompilaGriglia();
  std::string etichetta, conteggi;
  PiedeVariazioneVend(etichetta, conteggi);
  Label5.Caption = etichetta;
  Label16.Caption = conteggi;
}

namespace qoVarVendForm {
namespace {

// These templates let the const writer and the non-const reader walk one and the same list of
// controls. The order within each list is the order of the configuration lines, so moving an entry
// changes the meaning of configurations already stored.
template <class F>
auto Caselle(F& f) {
  return std::array{&f.CheckBox_Conv, &f.CheckBox_med, &f.CheckBox_Per, &f.CheckBox_trim, &f.CheckBox_var,
                    &f.CheckBox10, &f.CheckBox21_cod, &f.CheckBox21_des, &f.CheckBox22, &f.CheckBox23,
                    &f.CheckBox24, &f.CheckBox25, &f.CheckBox26, &f.CheckBox27, &f.CheckBox28, &f.CheckBox9,
                    &f.CheckBoxa12, &f.CheckBoxa15, &f.CheckBoxa18, &f.CheckBoxa21, &f.CheckBoxa3, &f.CheckBoxa6,
                    &f.CheckBoxa9, &f.CheckBoxDiverso};
}
// Same order as CaselleTipi, which the reader relies on when it puts the ticks back by index.
template <class F>
auto Tipi(F& f) {
  return std::array{&f.CheckBox15, &f.CheckBox16, &f.CheckBox17, &f.CheckBox5,
                    &f.CheckBox18, &f.CheckBox19, &f.CheckBox20, &f.CheckBox4};
}
template <class F>
auto Combo(F& f) {
  return std::array{&f.ComboBox1, &f.ComboBox2, &f.ComboBox3, &f.ComboBox4, &f.ComboBox5, &f.ComboBox6, &f.ComboBox7,
                    &f.ComboBox9};
}
// Edit_arr holds a line like the others, but after loading its text is replaced by the description
// of the rounding code.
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
                    &f.RadioButton7,     &f.RadioButton8,     &f.RadioButton9,  &f.RadioButton1,  &f.RadioButton2};
}
template <class F>
auto Spin(F& f) {
  return std::array{&f.SpinEdit_aa1, &f.SpinEdit_aa2, &f.SpinEdit_g1, &f.SpinEdit_g2,
                    &f.SpinEdit_m1,  &f.SpinEdit_m2,  &f.SpinEdit_var};
}

}  // namespace
}  // namespace qoVarVendForm

// Writes 92 lines, counted here from 0: 24 boxes at 0 to 23, 8 kinds at 24 to 31, 8 combos at 32
// to 39, the rounding code at 40, 16 texts at 41 to 56, 25 radio buttons at 57 to 81, the measure
// at 82, 7 spin edits at 83 to 89, the column flags at 90 and CheckBox_vpa at 91.
std::vector<std::string> TFormvRpVend::RigheConfigurazione() const {
  using namespace qoVarVendForm;
  std::vector<std::string> r;
  for (const TCheckBox* c : Caselle(*this)) r.push_back(FlagVariazione(c->Checked));
  for (const TCheckBox* c : Tipi(*this)) r.push_back(FlagVariazione(c->Checked));
  for (const TComboBox* c : Combo(*this)) r.push_back(std::to_string(static_cast<int>(c->ItemIndex)));
  r.push_back(std::to_string(CodiceArrotondamento));
  for (const TEdit* e : Testi(*this)) r.push_back(TogliSpazi(PulisciTesto(e->Text)));
  for (const TRadioButton* b : Radio(*this)) r.push_back(FlagVariazione(b->Checked));
  r.push_back(std::to_string(static_cast<int>(RadioGroup1.ItemIndex)));
  for (const TSpinEdit* s : Spin(*this)) r.push_back(std::to_string(static_cast<int>(s->Value)));
  r.push_back(FlagColonne);
  r.push_back(FlagVariazione(CheckBox_vpa.Checked));
  return r;
}

// Takes the lines in the order in which RigheConfigurazione pushes them; each call of riga or
// numero uses up one line, so none may be skipped or swapped.
bool TFormvRpVend::LeggiRigheConfigurazione(const std::vector<std::string>& l) {
  using namespace qoVarVendForm;
  size_t n = 0;
  bool errore = false;
  // Past the end it gives empty text instead of reading outside the list. A flag counts as ticked
  // when it differs from "0", so with 91 lines CheckBox_vpa, the last one, comes out ticked.
  auto riga = [&]() { return n < l.size() ? l[n++] : (++n, std::string()); };
  auto numero = [&]() { return LeggiIntero(riga(), errore); };
  for (TCheckBox* c : Caselle(*this)) c->Checked = riga() != "0";
  // Held in an array for now: the side buttons are set further down, and their reaction can change
  // the kind boxes.
  std::array<bool, 8> tipi{};
  for (bool& t : tipi) t = riga() != "0";
  for (TComboBox* c : Combo(*this)) c->ItemIndex = LimitaIndice(numero(), c->Items.Count());
  CodiceArrotondamento = numero();
  for (TEdit* e : Testi(*this)) e->Text = riga();
  // Only ticked buttons are written, since ticking one clears the others of its group.
  for (TRadioButton* b : Radio(*this))
    if (riga() != "0") b->Checked = true;
  RadioGroup1.ItemIndex = LimitaIndice(numero(), MISURE_VARIAZIONE_VEND);
  for (TSpinEdit* s : Spin(*this)) s->Value = numero();
  // The years' reactions may have unticked the average or the comparison: the stored ticks stand.
  CheckBox_med.Checked = l.size() > 1 && l[1] != "0";
  // Indexes 1 and 4 are the places of CheckBox_med and CheckBox_var in Caselle; a box inserted
  // before them there means changing these numbers too.
  CheckBox_var.Checked = l.size() > 4 && l[4] != "0";
  FlagColonne = riga();
  // An empty line would leave the columns without flags, so it falls back to twenty 'S', the
  // session's default.
  if (FlagColonne.empty()) FlagColonne = std::string(20, 'S');
  CheckBox_vpa.Checked = riga() != "0";
  // The side's reaction has run with the radio buttons; the kind boxes are then put back as stored.
  ImpostaVenditeAcquisti(false);
  const std::array<TCheckBox*, 8> caselle = CaselleTipi();
  for (int i = 0; i < 8; ++i) caselle[i]->Checked = tipi[i];
  Edit_arr.Text = DescriviArrotondamento(CodiceArrotondamento);
  // The loaded controls may no longer match the tables, so OpzioniMisura goes back to the controls
  // until the next analysis.
  misuraLetta_ = -1;
  // False reports a number that could not be read, but by then the controls have been written and
  // do not return to their earlier values.
  return !errore;
}

void ApriVariazioneVendite() {
  // Both areas must be granted; a refusal of 12 ends the test without asking for 15.
  if (!ControllaAccesso(12, false, true) || !ControllaAccesso(15, false, true)) return;
  TFormvRpVend f;
  f.PageControl1.ActivePage = &f.TabSheet1;
  f.ShowModal();
  // Saves when the window closes, while the form still exists, so settings changed without running
  // an analysis are kept as well.
  f.MemorizzaParametriVendite();
}
