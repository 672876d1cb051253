/*
 * Runs the window that compares years: it builds the common controls from a table, turns them into
 * a selection for the reading and into lay-out options for the grid, and saves or restores them as
 * a text configuration. RicomponiGrigliaOk ties the parts together: while it is true, a lay-out
 * option redraws the grid from the tables in memory, and a change of years, mean or filter page
 * turns it off. CompilaGriglia records the last year's column, which the draw handler needs for
 * its colours. The amount to divide by travels through UltpStat, so MemorizzaImporti has to come
 * before Selezione.
 */
#include "statistics/qoVariazForm.h"

#include <algorithm>
#include <utility>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "common/qoAntSt.h"
#include "common/qoArroSc.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qoTestoTemp.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoVariazForm {
namespace {

bool Vuoto(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The leading number of a combo item ("05 Nome" -> 5), 0 when none.
int NumeroVoce(const std::string& voce) {
  const std::string t = TogliSpazi(voce);
  size_t n = 0;
  while (n < t.size() && n < 9 && t[n] >= '0' && t[n] <= '9') ++n;
  // Nine digits at most are taken, so the number fits an int and stoi cannot overflow; "12A" gives
  // 12.
  return n ? std::stoi(t.substr(0, n)) : 0;
}

template <class F>
void SpinLimiti(TSpinEdit& s, int min, int max, int valore) {
  s.MinValue = min;
  s.MaxValue = max;
  s.Value = valore;
}

}  // namespace
}  // namespace qoVariazForm

std::string FlagVariazione(bool b) { return b ? "1" : "0"; }

// Each category group is laid out the same way inside its own box.
#define QO_GRUPPO_VAR(T, U, E, C, L, D)                                                          \
  Ctrl<&F::T>("tutte", 8, 18, 90, 17).Clic<&F::RegolaCategorie>(),                              \
      Ctrl<&F::U>("una sola cat. ", 8, 40, 110, 17).Clic<&F::RegolaCategorie>(),                 \
      Ctrl<&F::C>(nullptr, 8, 60, 164, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),    \
      Ctrl<&F::E>("solo le categorie elencate", 8, 88, 164, 17).Clic<&F::RegolaCategorie>(),    \
      Ctrl<&F::L>(nullptr, 8, 108, 164, 21), Ctrl<&F::D>("diverso", 8, 136, 80, 17)

// The common controls in order, each with its place and handlers. Options that only rearrange
// figures call RilayoutSeConsentito, while the yearly period calls Annulla, because the period is
// part of the selection used for reading. The alias F must stay: QO_GRUPPO_VAR names the members
// through it.
struct TabelleVariazioneComuni {
  using F = TFormVariazione;
  static constexpr RigaFinestra<F> kControlli[] = {
      Ctrl<&F::PageControl1>().Allinea(alTop, 226),
      Ctrl<&F::TabSheet1>("  Dati      "),
      Ctrl<&F::TabSheet4>("Filtri         "),
      Ctrl<&F::TabSheet2>("Clienti"),
      Ctrl<&F::TabSheet5>("Prodotti"),
      // "  Dati      ".
      Ctrl<&F::Label3>("Titolo", 8, 10, 40, 13),
      Ctrl<&F::Edit2>(nullptr, 52, 6, 330, 21),
      Ctrl<&F::CheckBox9>("crea ", 388, 8, 56, 17)
          .Suggerisce("Crea il titolo in modo automatico")
          .Con([](TCheckBox& c) { c.Checked = true; })
          .Clic<&F::CreaClick>(),
      Ctrl<&F::Label1>("Analizza dall'anno", 8, 40, 110, 13),
      Ctrl<&F::SpinEdit_aa1>(nullptr, 120, 36, 64, 22)
          .Con([](TSpinEdit& s) { qoVariazForm::SpinLimiti<F>(s, 1900, 2999, 2011); })
          .Al<&TSpinEdit::OnChange, &F::AnniChange>(),
      Ctrl<&F::Label2>("all'anno", 194, 40, 50, 13),
      Ctrl<&F::SpinEdit_aa2>(nullptr, 246, 36, 64, 22)
          .Con([](TSpinEdit& s) { qoVariazForm::SpinLimiti<F>(s, 1900, 2999, 2011); })
          .Al<&TSpinEdit::OnChange, &F::AnniChange>(),
      Ctrl<&F::CheckBox_med>("Calcola media anni precedenti", 8, 68, 250, 17).Clic<&F::MediaClick>(),
      Ctrl<&F::CheckBox_var>("Calcola la variazione rispetto all'anno", 8, 92, 250, 17).Clic<&F::AggiornaOpzioniAnni>(),
      Ctrl<&F::SpinEdit_var>(nullptr, 262, 90, 64, 22)
          .Con([](TSpinEdit& s) { qoVariazForm::SpinLimiti<F>(s, 1900, 2999, 2010); })
          .Al<&TSpinEdit::OnChange, &F::RilayoutSeConsentito>(),
      Ctrl<&F::CheckBox_vpa>("Visualizza riga delle variazione %", 8, 116, 250, 17).Clic<&F::RilayoutSeConsentito>(),
      Ctrl<&F::CheckBox_trim>("Suddividere i risultati per trimestre", 8, 140, 250, 17).Clic<&F::RilayoutSeConsentito>(),
      Ctrl<&F::CheckBox_Per>("Per ogni anno analizzare solo il periodo    dal", 8, 166, 290, 17).Clic<&F::Annulla>(),
      Ctrl<&F::SpinEdit_g1>(nullptr, 300, 164, 44, 22)
          .Con([](TSpinEdit& s) { qoVariazForm::SpinLimiti<F>(s, 1, 31, 1); })
          .Al<&TSpinEdit::OnChange, &F::Annulla>(),
      Ctrl<&F::SpinEdit_m1>(nullptr, 346, 164, 44, 22)
          .Con([](TSpinEdit& s) { qoVariazForm::SpinLimiti<F>(s, 1, 12, 1); })
          .Al<&TSpinEdit::OnChange, &F::Annulla>(),
      Ctrl<&F::Label10>("al", 394, 168, 16, 13),
      Ctrl<&F::SpinEdit_g2>(nullptr, 412, 164, 44, 22)
          .Con([](TSpinEdit& s) { qoVariazForm::SpinLimiti<F>(s, 1, 31, 31); })
          .Al<&TSpinEdit::OnChange, &F::Annulla>(),
      Ctrl<&F::SpinEdit_m2>(nullptr, 458, 164, 44, 22)
          .Con([](TSpinEdit& s) { qoVariazForm::SpinLimiti<F>(s, 1, 12, 12); })
          .Al<&TSpinEdit::OnChange, &F::Annulla>(),
      // "Filtri         ".
      Ctrl<&F::GroupBox1>(" Filtri sui risultati ", 4, 4, 452, 190),
      Ctrl<&F::CheckBox21_cod>("Cod.", 8, 22, 50, 17),
      Ctrl<&F::Edit1_cod>(nullptr, 60, 20, 110, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaCod>(),
      Ctrl<&F::SpeedButton1_cod>("...", 172, 20, 22, 21).Clic<&F::CercaCod>(),
      Ctrl<&F::CheckBox21_des>("Des.", 204, 22, 50, 17),
      Ctrl<&F::Edit1_des>(nullptr, 256, 20, 160, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaDes>(),
      Ctrl<&F::SpeedButton1_des>("...", 418, 20, 22, 21).Clic<&F::CercaDes>(),
      Ctrl<&F::CheckBox22>("Nome Cliente", 8, 52, 100, 17),
      Ctrl<&F::Edit4>(nullptr, 110, 50, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaNome>(),
      Ctrl<&F::JvXPButton1>("...", 262, 50, 22, 21).Clic<&F::CercaNome>(),
      Ctrl<&F::CheckBox23>("Città", 8, 80, 100, 17),
      Ctrl<&F::Edit5>(nullptr, 110, 78, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaCitta>(),
      Ctrl<&F::JvXPButton2>("...", 262, 78, 22, 21).Clic<&F::CercaCitta>(),
      Ctrl<&F::CheckBox24>("Provincia", 8, 108, 100, 17),
      Ctrl<&F::Edit6>(nullptr, 110, 106, 40, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>(),
      Ctrl<&F::CheckBox25>("Zona", 160, 108, 56, 17),
      Ctrl<&F::Edit7>(nullptr, 218, 106, 66, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>(),
      Ctrl<&F::CheckBox26>("parziale", 310, 52, 100, 17).Suggerisce("Ricerca parziale della parola"),
      Ctrl<&F::CheckBox27>("contenuto", 310, 74, 100, 17)
          .Suggerisce("La parola deve essere contenuta ")
          .Con([](TCheckBox& c) { c.Checked = true; }),
      Ctrl<&F::CheckBox28>("ric. lista", 310, 96, 100, 17).Suggerisce("Ricercare una lista di parole"),
      Ctrl<&F::CheckBoxDiverso>("diverso", 310, 118, 100, 17),
      Ctrl<&F::GroupBox10>(" Parametri ", 462, 4, 326, 190),
      Ctrl<&F::RadioButton_arr1>("Arrotondamento di default", 8, 22, 200, 17).Con([](TRadioButton& r) { r.Checked = true; }),
      Ctrl<&F::RadioButton_arr2>(nullptr, 8, 48, 18, 17),
      Ctrl<&F::Edit_arr>(nullptr, 30, 46, 220, 21)
          .Suggerisce("Cliccare per scegliere l'arrotondamento")
          .Con([](TEdit& e) { e.ReadOnly = true; })
          .Clic<&F::ArrClick>(),
      Ctrl<&F::CheckBox10>("Dividere gli importi per il valore", 8, 80, 220, 17).Clic<&F::RegolaImporti>(),
      Ctrl<&F::CheckBox_Conv>("Convertire da Lire a Euro se magg. di", 8, 104, 220, 17).Clic<&F::RegolaImporti>(),
      Ctrl<&F::Edit_Imp>(nullptr, 234, 78, 84, 21).Al<&TWinControl::OnExit, &F::ImpExit>(),
      // "Clienti".
      Ctrl<&F::Label11>("Clienti:", 8, 10, 44, 13),
      Ctrl<&F::ComboBox9>(nullptr, 54, 6, 70, 21).Con([](TComboBox& c) {
        c.Style = csDropDownList;
        // Selezione keeps only the first letter, in capitals, so the words must have different
        // initials; item 2, "tutti", is also the one PreparaComune picks.
        for (const char* s : {"nuovi", "abituali", "tutti"}) c.Items.Add(s);
        c.ItemIndex = 2;
      }),
      Ctrl<&F::GroupBox7>(nullptr, 130, 4, 200, 164),
      QO_GRUPPO_VAR(RadioButton15, RadioButton16, RadioButton17, ComboBox1, Edit12, CheckBoxa15),
      Ctrl<&F::GroupBox8>(nullptr, 336, 4, 200, 164),
      QO_GRUPPO_VAR(RadioButton18, RadioButton19, RadioButton20, ComboBox2, Edit13, CheckBoxa18),
      Ctrl<&F::GroupBox9>(nullptr, 542, 4, 200, 164),
      QO_GRUPPO_VAR(RadioButton21, RadioButton22, RadioButton23, ComboBox3, Edit14, CheckBoxa21),
      // "Prodotti".
      Ctrl<&F::GroupBox3>(nullptr, 4, 4, 190, 164),
      QO_GRUPPO_VAR(RadioButton3, RadioButton4, RadioButton5, ComboBox4, Edit8, CheckBoxa3),
      Ctrl<&F::GroupBox4>(nullptr, 198, 4, 190, 164),
      QO_GRUPPO_VAR(RadioButton6, RadioButton7, RadioButton8, ComboBox5, Edit9, CheckBoxa6),
      Ctrl<&F::GroupBox5>(nullptr, 392, 4, 190, 164),
      QO_GRUPPO_VAR(RadioButton9, RadioButton10, RadioButton11, ComboBox6, Edit10, CheckBoxa9),
      Ctrl<&F::GroupBox6>(nullptr, 586, 4, 190, 164),
      QO_GRUPPO_VAR(RadioButton12, RadioButton13, RadioButton14, ComboBox7, Edit11, CheckBoxa12),
      // The bar and the grid.
      Ctrl<&F::Panel1>(nullptr, 0, 0, 800, 48).Allinea(alBottom, 48),
      Ctrl<&F::JvSg>().Allinea(alClient),
      Ctrl<&F::BitBtn3>("Analizza", 8, 10, 90, 28).Clic<&F::AnalizzaClick>(),
      Ctrl<&F::BitBtn_st>("Stampa", 104, 10, 80, 28).Clic<&F::StampaClick>(),
      Ctrl<&F::JvXPButton3>("Calc.", 190, 10, 50, 28).Suggerisce("Visualizza la calcolatrice").Clic<&F::CalcolatriceClick>(),
      Ctrl<&F::JvXPButton5>("Memorizza", 246, 10, 80, 28)
          .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
          .Clic<&F::MemorizzaClick>(),
      Ctrl<&F::JvXPButton6>("Carica", 330, 10, 70, 28)
          .Suggerisce("Carica una configurazione precedentemente memorizzata")
          .Clic<&F::CaricaClick>(),
      Ctrl<&F::Label5>(nullptr, 410, 8, 180, 13),
      Ctrl<&F::Label16>(nullptr, 410, 26, 180, 13),
      Ctrl<&F::BitBtn1>("?", 620, 10, 32, 28),
      Ctrl<&F::BitBtn2>("Chiudi", 700, 10, 90, 28).Ancora(akRight | akTop).Clic<&F::ChiudiClick>(),
  };
};
#undef QO_GRUPPO_VAR

TFormVariazione::TFormVariazione(const char* classe) : TForm(classe) {
  Width = 800 + FrameWidth();
  Height = 620 + FrameHeight();
  DisponiControlli(static_cast<TFormVariazione&>(*this), TabelleVariazioneComuni::kControlli);
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn1, .Simboli = false},
                  PostoCornice::Conservato);
  // The first row and column hold the headings; the draw handler skips them on the same count, so
  // the two must change together.
  JvSg.FixedRows = 1;
  JvSg.FixedCols = 1;
  JvSg.DefaultColWidth = 120;
  JvSg.DefaultRowHeight = 18;
  OnResize = [this](TObject*) { Ridisponi(); };
  // Showing the filters or the categories: what is chosen there may change, so the next click of
  // the lay-out options waits for "Analizza".
  for (TTabSheet* t : {&TabSheet4, &TabSheet2, &TabSheet5}) t->OnShow = [this](TObject*) { RicomponiGrigliaOk = false; };
  Cornice.OnShow = [this](TObject*) {
    ImpostaAspettoJvGriglia(JvSg);
    Ridisponi();
  };
  JvSg.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState) {
    if (r < 1 || c < 1 || !JvSg.Canvas) return;
    TCanvas& cv = *JvSg.Canvas;
    // ColonnaAnno comes from the last CompilaGriglia; a lay-out that did not store it would colour
    // the wrong columns.
    const AspettoCella a = AspettoCellaVariazione(JvSg, c, r, ColonnaAnno, ParametriSys.ColoreRigheGriglia);
    cv.Brush.Color = a.Sfondo;
    cv.Brush.Style = bsSolid;
    cv.FillRect(rc);
    cv.Font.Color = a.Carattere;
    const std::string t = static_cast<const TStringGrid&>(JvSg).Cells(c, r);
    // The brush was solid to fill the cell and is cleared so that the text does not paint its own
    // background; the text ends 3 pixels from the right edge.
    cv.Brush.Style = bsClear;
    cv.TextRect(rc, rc.Right - 3 - cv.TextWidth(t), rc.Top + 3, t);
  };
}

// The position in this array is the category index: 0 to 2 the client groups, 3 to 6 the product
// groups. PreparaComune reads titles and names by it and Selezione fills Categorie by it, so the
// order must not change. The const_cast is there because the groups hold plain pointers while
// const methods such as Selezione call this one.
std::array<GruppoCategorieFatt, 7> TFormVariazione::Gruppi() const {
  auto* f = const_cast<TFormVariazione*>(this);
  return {{{&f->GroupBox7, &f->RadioButton15, &f->RadioButton16, &f->RadioButton17, &f->ComboBox1, &f->Edit12, &f->CheckBoxa15},
           {&f->GroupBox8, &f->RadioButton18, &f->RadioButton19, &f->RadioButton20, &f->ComboBox2, &f->Edit13, &f->CheckBoxa18},
           {&f->GroupBox9, &f->RadioButton21, &f->RadioButton22, &f->RadioButton23, &f->ComboBox3, &f->Edit14, &f->CheckBoxa21},
           {&f->GroupBox3, &f->RadioButton3, &f->RadioButton4, &f->RadioButton5, &f->ComboBox4, &f->Edit8, &f->CheckBoxa3},
           {&f->GroupBox4, &f->RadioButton6, &f->RadioButton7, &f->RadioButton8, &f->ComboBox5, &f->Edit9, &f->CheckBoxa6},
           {&f->GroupBox5, &f->RadioButton9, &f->RadioButton10, &f->RadioButton11, &f->ComboBox6, &f->Edit10, &f->CheckBoxa9},
           {&f->GroupBox6, &f->RadioButton12, &f->RadioButton13, &f->RadioButton14, &f->ComboBox7, &f->Edit11, &f->CheckBoxa12}}};
}

// Brings the window to its starting state: category lists, amounts from UltpStat, period up to
// today. The flag goes down first, so that a handler fired by these settings cannot lay out old
// tables.
void TFormVariazione::PreparaComune() {
  RicomponiGrigliaOk = false;
  const auto gruppi = Gruppi();
  for (int i = 0; i < 7; ++i) {
    gruppi[i].Gruppo->Caption = LeggiTitoloCategoria(i);
    gruppi[i].Combo->Items.Clear();
    // A category with no name, or whose name is just its own number ("7" for category 7), counts
    // as unused and is not offered.
    for (int n = 1; n <= kMaxCategorie; ++n)
      if (!qoVariazForm::Vuoto(LeggiNomeCategoria(i, n, 1)) && LeggiNomeCategoria(i, n, 1) != std::to_string(n))
        gruppi[i].Combo->Items.Add(FormattaCategoriaNumeroNome(i, n, 0));
    if (gruppi[i].Combo->Items.Count() > 0) gruppi[i].Combo->ItemIndex = 0;
    gruppi[i].Tutte->Checked = true;
  }
  ComboBox9.ItemIndex = 2;
  CheckBox10.Checked = UltpStat.pStatVal2;
  // Zero is shown as an empty box, and MemorizzaImporti reads an empty box back as zero.
  Edit_Imp.Text = NumeroNonZero(UltpStat.pStatVal1) ? FormattaNumero(10, false, UltpStat.pStatVal1) : "";
  int16_t aa;
  uint8_t mm, gg;
  // The proposed period runs from 1 January to today's day and month, without a year of its own.
  ScomponiData(aa, mm, gg, Date());
  SpinEdit_g1.Value = 1;
  SpinEdit_m1.Value = 1;
  SpinEdit_g2.Value = gg;
  SpinEdit_m2.Value = mm;
}

// Order matters: the tables are zeroed before the lay-out, which is called directly and so does
// not depend on the flag. The grid is left with the headings of the current options and no
// amounts.
void TFormVariazione::SvuotaTabelle() {
  AzzeraTabelleVariazione();
  RicomponiGrigliaOk = false;
  CompilaGriglia();
}

// Gathers the choices into plain data without changing the window. The divisor and its tick come
// from UltpStat and not from the controls, so MemorizzaImporti must run first for a new amount to
// count.
ParametriFatturato TFormVariazione::Selezione() const {
  ParametriFatturato p;
  const auto gruppi = Gruppi();
  for (int i = 0; i < 7; ++i) {
    const GruppoCategorieFatt& g = gruppi[i];
    SelezioneCategoria& s = p.Categorie[i];
    // 0 stands for all categories, 1 for the one in the combo, 2 for the typed list.
    s.Modo = g.Una->Checked ? 1 : g.Elencate->Checked ? 2 : 0;
    s.Numero = qoVariazForm::NumeroVoce(g.Combo->Text);
    s.Lista = g.Lista->Text;
    s.Diverso = g.Diverso->Checked;
  }
  const std::string tipo = ComboBox9.Text;
  p.TipoClienti = tipo.empty() ? 'T' : static_cast<char>(MaiuscoloCarattere(tipo[0]));
  // The order fixes the index in Filtri: code, description, client name, town, province, zone.
  const std::pair<const TCheckBox*, const TEdit*> filtri[] = {{&CheckBox21_cod, &Edit1_cod}, {&CheckBox21_des, &Edit1_des},
                                                              {&CheckBox22, &Edit4},         {&CheckBox23, &Edit5},
                                                              {&CheckBox24, &Edit6},         {&CheckBox25, &Edit7}};
  for (int i = 0; i < 6; ++i) p.Filtri[i] = {filtri[i].first->Checked, filtri[i].second->Text};
  p.Parziale = CheckBox26.Checked, p.Contenuto = CheckBox27.Checked, p.RicLista = CheckBox28.Checked;
  p.Diverso = CheckBoxDiverso.Checked;
  p.PerAnno = CheckBox_Per.Checked;
  p.GiornoPer1 = SpinEdit_g1.Value, p.MesePer1 = SpinEdit_m1.Value;
  p.GiornoPer2 = SpinEdit_g2.Value, p.MesePer2 = SpinEdit_m2.Value;
  p.Lire = CheckBox_Conv.Checked;
  p.Dividi = UltpStat.pStatVal2;
  p.Divisore = UltpStat.pStatVal1;
  return p;
}

// Copies the tick and the amount from the controls to UltpStat, where Selezione and PreparaComune
// read them.
void TFormVariazione::MemorizzaImporti() {
  UltpStat.pStatVal2 = CheckBox10.Checked;
  UltpStat.pStatVal1 = qoVariazForm::Vuoto(Edit_Imp.Text) ? 0 : LeggiNumeroAvvisa(Edit_Imp.Text, 10);
}

// Passes the year options through the shared rules and puts the outcome back into the controls.
// AnniChange, MediaClick and CaricaConfigurazione all call it.
void TFormVariazione::AggiornaOpzioniAnni(TObject*) {
  OpzioniAnniVariazione o{.AnnoDa = SpinEdit_aa1.Value,
                          .AnnoA = SpinEdit_aa2.Value,
                          .Media = CheckBox_med.Checked,
                          .Confronto = CheckBox_var.Checked,
                          .AnnoConfronto = SpinEdit_var.Value};
  ::AggiornaOpzioniAnni(o);
  // The rules are applied once: the controls set below fire nothing back into this routine.
  const bool ricomponi = RicomponiGrigliaOk;
  // The flag is down while the controls change, so a handler that still fires cannot lay out the
  // grid half way; its old value waits in ricomponi for the end.
  RicomponiGrigliaOk = false;
  // The three handlers are kept here and put back unchanged below; an early return added in
  // between would leave these controls without a reaction.
  auto onClick = CheckBox_var.OnClick;
  auto onMed = CheckBox_med.OnClick;
  auto onVar = SpinEdit_var.OnChange;
  CheckBox_var.OnClick = nullptr;
  CheckBox_med.OnClick = nullptr;
  SpinEdit_var.OnChange = nullptr;
  // With a first year not before the last, the rules leave both limits at 0, and the spin keeps
  // its old ones.
  if (o.ConfrontoMax >= o.ConfrontoMin && o.ConfrontoMin > 0) {
    SpinEdit_var.MinValue = o.ConfrontoMin;
    SpinEdit_var.MaxValue = o.ConfrontoMax;
  }
  SpinEdit_var.Value = o.AnnoConfronto;
  CheckBox_var.Checked = o.Confronto;
  CheckBox_med.Checked = o.Media;
  CheckBox_var.Visible = o.ConfrontoVisibile;
  SpinEdit_var.Visible = o.ConfrontoVisibile;
  SpinEdit_var.Enabled = o.AnnoConfrontoAbilitato;
  CheckBox_vpa.Visible = o.RigaVisibile;
  CheckBox_med.Visible = o.MediaVisibile;
  CheckBox_var.OnClick = onClick;
  CheckBox_med.OnClick = onMed;
  SpinEdit_var.OnChange = onVar;
  AggiornaOpzioniProprie();
  // The flag comes back only if it was up on entry and the mean is off; this routine never raises
  // it on its own.
  RicomponiGrigliaOk = ricomponi && !o.Media;
}

OpzioniGrigliaVariazione TFormVariazione::OpzioniGriglia() const {
  OpzioniGrigliaVariazione o;
  o.AnnoDa = SpinEdit_aa1.Value;
  o.AnnoA = SpinEdit_aa2.Value;
  o.Media = CheckBox_med.Checked;
  o.Confronto = CheckBox_var.Checked;
  o.AnnoConfronto = SpinEdit_var.Value;
  o.Trimestri = CheckBox_trim.Checked;
  // A hidden box keeps its tick, so visibility counts too.
  o.RigaVariazioni = CheckBox_vpa.Visible && CheckBox_vpa.Checked;
  OpzioniMisura(o);
  // This comes after OpzioniMisura so that the rounding chosen by hand replaces any code set
  // there.
  if (RadioButton_arr2.Checked) o.Codice = CodiceArrotondamento;
  return o;
}

void TFormVariazione::CompilaGriglia() { ColonnaAnno = CompilaGrigliaVariazione(JvSg, OpzioniGriglia()); }

// Lay-out options come through here: with the flag down the click changes only the control, and
// the grid stays as it was.
void TFormVariazione::RilayoutSeConsentito(TObject*) {
  if (RicomponiGrigliaOk) CompilaGriglia();
}

// Table rows count from the first year, so tables read for 2009 to 2011 would show 2009 under 2010
// if the first year moved. The flag therefore goes down before the rules run, and they leave it
// down.
void TFormVariazione::AnniChange(TObject*) {
  RicomponiGrigliaOk = false;
  AggiornaOpzioniAnni();
}

// With the flag lowered before the call, it stays down whether the mean is being ticked or
// cleared.
void TFormVariazione::MediaClick(TObject*) {
  RicomponiGrigliaOk = false;
  AggiornaOpzioniAnni();
}

void TFormVariazione::RegolaCategorie(TObject*) {
  for (const GruppoCategorieFatt& g : Gruppi()) {
    g.Combo->Enabled = g.Una->Checked;
    g.Lista->Enabled = g.Elencate->Checked;
  }
}

// Dividing and converting from lire exclude each other: ticking one hides the other, and both
// share the box Edit_Imp. Conversion is offered only where ParametriSys allows it.
void TFormVariazione::RegolaImporti(TObject*) {
  CheckBox_Conv.Visible = ParametriSys.ComandiConversioneOk && !CheckBox10.Checked;
  CheckBox10.Visible = !CheckBox_Conv.Checked;
  Edit_Imp.Visible = CheckBox10.Checked || CheckBox_Conv.Checked;
  // The value stands 6 pixels to the right of the ticked box, at its height.
  const TCheckBox& b = CheckBox_Conv.Checked ? CheckBox_Conv : CheckBox10;
  // For CheckBox10 at 8, 80 and 220 wide this gives 234 and 78, the place in the control table.
  Edit_Imp.Left = b.Left + b.Width + 6;
  Edit_Imp.Top = b.Top - 2;
}

void TFormVariazione::Ridisponi(TObject*) {
  // Product groups a quarter of their page each, client groups a third of what the captions'
  // 130 pixels leave.
  const int wp = TabSheet5.ClientWidth(), wc = TabSheet2.ClientWidth();
  if (wp > 0) {
    // A page 788 wide gives groups of 192 at 4, 200, 396 and 592; at 120 they stop shrinking and
    // may run past the edge.
    const int quarto = std::max(120, (wp - 4) / 4 - 4);
    int x = 4;
    for (TGroupBox* g : {&GroupBox3, &GroupBox4, &GroupBox5, &GroupBox6}) {
      g->Left = x;
      g->Width = quarto;
      x += quarto + 4;
    }
  }
  if (wc > 0) {
    const int terzo = std::max(120, (wc - 130) / 3 - 6);
    int x = 130;
    for (TGroupBox* g : {&GroupBox7, &GroupBox8, &GroupBox9}) {
      g->Left = x;
      g->Width = terzo;
      x += terzo + 6;
    }
  }
  AdattaColonneGrigliaJv(JvSg, 0, JvSg.ColCount - 1, 0, JvSg.RowCount - 1, JvSg.ColCount - 1, false);
}

// Serves all six filter boxes: the sender picks the tick, which follows whether the text is blank.
// The tick can still be taken off by hand, keeping the text for later.
void TFormVariazione::FiltroChange(TObject* o) {
  const std::pair<TEdit*, TCheckBox*> coppie[] = {{&Edit1_cod, &CheckBox21_cod}, {&Edit1_des, &CheckBox21_des},
                                                  {&Edit4, &CheckBox22},         {&Edit5, &CheckBox23},
                                                  {&Edit6, &CheckBox24},         {&Edit7, &CheckBox25}};
  for (const auto& [e, c] : coppie)
    if (o == e) c->Checked = !qoVariazForm::Vuoto(e->Text);
}

void TFormVariazione::Cerca(TEdit& e, int campo, bool articoli) {
  std::string v = e.Text;
  ScegliValoreCampo(campo, articoli ? ArchArticoli : ArchClienti, e.Text, v);
  e.Text = v;
}

// Asking for a rounding also selects it, since OpzioniGriglia uses the code only when the second
// button is on.
void TFormVariazione::ArrClick(TObject*) {
  CodiceArrotondamento = ChiediArrotondamento("", CodiceArrotondamento);
  Edit_arr.Text = DescriviArrotondamento(CodiceArrotondamento);
  RadioButton_arr2.Checked = true;
}

void TFormVariazione::ImpExit(TObject*) { Edit_Imp.Text = RiformattaNumero(Edit_Imp.Text, 17, true); }

void TFormVariazione::CreaClick(TObject*) {
  if (CheckBox9.Checked) Edit2.Text = TitoloAutomatico();
}

void TFormVariazione::CalcolatriceClick(TObject*) { MostraCalcolatrice("", false); }

std::string TFormVariazione::ParteCategorieTitolo() const {
  std::string s;
  for (const GruppoCategorieFatt& g : Gruppi())
    if (g.Una->Checked) s += "/" + (qoVariazForm::Vuoto(g.Combo->Text) ? std::string("*") : std::string(g.Combo->Text));
  return s;
}

// Each field must end with a bar: "a||b|" gives "a", an empty field and "b", while text after the
// last bar is dropped.
std::vector<std::string> TFormVariazione::CampiPreferenza(const std::string& testo) {
  std::vector<std::string> v;
  size_t i = 0;
  while (i < testo.size()) {
    const size_t j = testo.find('|', i);
    if (j == std::string::npos) break;
    v.push_back(testo.substr(i, j - i));
    i = j + 1;
  }
  return v;
}

// A zero year stands for one not given and becomes ultimo; errore is handed to LeggiIntero and
// left for the caller to look at.
int TFormVariazione::AnnoPreferenza(const std::string& t, int ultimo, bool& errore) {
  const int a = LeggiIntero(t, errore);
  return a == 0 ? ultimo : a;
}

std::string TFormVariazione::PiedeStampa() const { return std::string(Label5.Caption) + " " + std::string(Label16.Caption); }

void TFormVariazione::Stampa() {
  // The last used row: the lowest whose first two columns are not both blank.
  int ultima = 0;
  for (int r = 0; r < JvSg.RowCount; ++r)
    if (!qoVariazForm::Vuoto(std::string(JvSg.Cells(0, r)) + std::string(JvSg.Cells(1, r)))) ultima = r;
  CopiaGrigliaAnteprima(JvSg);
  // The temporary text is emptied before the foot is added, so the note holds only the captions
  // joined by PiedeStampa.
  SvuotaTestoTemp();
  AggiungiRigaTemp(PiedeStampa());
  SalvaTestoTemp('1');
  StampaDatiGrigliaNote(JvSg, NumeroStampa, 0, JvSg.ColCount - 1, 0, ultima, ultima - 1, {0, 1, 2}, FlagColonne,
                        FormattaDataStampa() + "Analisi " + std::string(Edit2.Text), true, false);
}

bool TFormVariazione::SalvaConfigurazione(const std::string& nome) const {
  std::vector<std::string> r = RigheConfigurazione();
  // The 120 must agree with the count of empty lines that CaricaConfigurazione expects before the
  // marker, or saved files would be refused.
  return SalvaRigheConfigurazione(nome, std::move(r), 120, MarcatoreConfigurazione);
}

// Checks the whole shape of the file before touching a control, so a refused file leaves the
// window unchanged.
bool TFormVariazione::CaricaConfigurazione(const std::string& nome) {
  TStringList l;
  if (!l.LoadFromFile(nome)) {
    MostraErrore("Impossibile leggere il file: " + nome);
    return false;
  }
  // The present settings serve only for their number of lines: with 40 lines the file needs at
  // least 161, empty from index 40 to 159 and the marker at 160. The count is tested first, so the
  // marker's index exists.
  const size_t n = RigheConfigurazione().size();
  // A configuration of this window: its lines, 120 empty ones, then the marker.
  bool valida = static_cast<size_t>(l.Count()) >= n + 121 && l[static_cast<int>(n + 120)] == MarcatoreConfigurazione;
  for (size_t i = n; valida && i < n + 120; ++i) valida = TogliSpazi(l[static_cast<int>(i)]).empty();
  if (!valida) {
    MostraErrore("File di configurazione non valido: " + nome);
    return false;
  }
  std::vector<std::string> righe;
  for (size_t i = 0; i < n; ++i) righe.push_back(l[static_cast<int>(i)]);
  // Wrong values do not stop the load: ok is kept and the report comes at the end, after the rules
  // have been applied.
  const bool ok = LeggiRigheConfigurazione(righe);
  // The rules run again on the loaded controls. The tables are emptied last because they belong to
  // the earlier choices and the new headings need the final options.
  RegolaCategorie();
  RegolaImporti();
  AggiornaOpzioniAnni();
  SvuotaTabelle();
  SegnalaDatiErrati(!ok, nome);
  return true;
}

void TFormVariazione::MemorizzaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", EstensioneConfigurazione(), "", "", true, false, nome);
  // A blank name means that nothing was chosen, and no file is written.
  if (!qoVariazForm::Vuoto(nome)) SalvaConfigurazione(nome);
}

void TFormVariazione::CaricaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", EstensioneConfigurazione(), "", "", false, false, nome);
  if (!qoVariazForm::Vuoto(nome)) CaricaConfigurazione(nome);
}
