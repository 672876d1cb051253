/*
 * Drives the window that analyses warehouse sales and purchases and shows the result in a grid
 * that can be sorted, trimmed, charted and printed. A constant table lays out the controls and
 * ties them to their handlers; the constructor builds the window from it and then fills lists and
 * defaults. A run stores the settings in the global records, packs the controls into one parameter
 * structure, passes it to the analysis and refreshes grid, title and counters. Charts take
 * grouping and dates from the last run held in StatoAnalisiMag, not from the controls, since the
 * grid still shows that run. Configurations are written and read line by line in one shared
 * control order.
 */
#include "statistics/qoStatMagForm.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltMagaz.h"
#include "archive/qoglArch.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qoTestoTemp.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "statistics/qoGrafici.h"

namespace qoStatMagForm {
namespace {

// Both MemorizzaClick and CaricaClick hand this to the configuration chooser, so storing and
// loading stay on the same kind of file.
constexpr const char* kEstensione = "~08";

// Only spaces and tabs count as blank. An empty string is blank too, because the search then finds
// nothing.
bool Vuoto(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// ScomponiData fills narrower integers by reference, so the parts go through locals of those exact
// types before being widened to int.
void Parti(TDateTime d, int& g, int& m, int& a) {
  int16_t aa;
  uint8_t mm, gg;
  ScomponiData(aa, mm, gg, d);
  g = gg, m = mm, a = aa;
}

// Takes the leading digits of a list entry as its number: "12 Bar" gives 12, while "Bar" or an
// empty text gives 0. At most nine digits are read, so the largest value is 999999999, which fits
// an int and keeps std::stoi from throwing.
int NumeroVoce(const std::string& voce) {
  const std::string t = TogliSpazi(voce);
  size_t n = 0;
  while (n < t.size() && n < 9 && t[n] >= '0' && t[n] <= '9') ++n;
  return n ? std::stoi(t.substr(0, n)) : 0;
}

// AccorciaNomeCategoria: the entry whole with codes, else what follows its number (45 characters).
std::string Accorcia(const std::string& voce, bool codice) {
  if (codice) return voce;
  const std::string t = TogliSpazi(voce);
  size_t n = 0;
  while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
  // n is at most t.size(), where substr returns an empty string instead of throwing. An entry made
  // only of digits therefore ends up as "*", so the title keeps a mark in its place.
  const std::string s = TogliSpazi(t.substr(n, 45));
  return s.empty() ? "*" : s;
}

}  // namespace
}  // namespace qoStatMagForm

// One category group, repeated seven times in the table below. T, U and E are the buttons for all,
// one and listed categories, C is the drop-down, L the typed list and D the box that inverts the
// choice. A click on a button goes to AbilitaCategorieMag, which enables the field belonging to
// it. F must name the form class where the macro is expanded.
#define QO_GRUPPO_MAG(T, U, E, C, L, D)                                                         \
  Ctrl<&F::T>("tutte", 8, 18, 90, 17).Clic<&F::AbilitaCategorieMag>(),                         \
      Ctrl<&F::U>("una sola cat. ", 8, 40, 110, 17).Clic<&F::AbilitaCategorieMag>(),            \
      Ctrl<&F::C>(nullptr, 8, 60, 164, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),   \
      Ctrl<&F::E>("solo le categorie elencate", 8, 88, 164, 17).Clic<&F::AbilitaCategorieMag>(), \
      Ctrl<&F::L>(nullptr, 8, 108, 164, 21), Ctrl<&F::D>("diverso", 8, 136, 80, 17)

struct TabelleStatMag {
  using F = TFormvStatis;
  // The purchase kinds (CheckBox18, 19, 20 and 4) have the same coordinates as the sales kinds
  // (CheckBox15, 16, 17 and 5). This works because AggiornaVenditeAcquisti shows one set and hides
  // the other; a new kind needs its pair there and a place in the array in Parametri.
  static constexpr auto kControlli = UnisciRighe(
      RigheBarraGrafici<F, &F::StampaClick, &F::OrdinaClick>(),
      std::to_array<RigaFinestra<F>>({
      Ctrl<&F::ToolButton_Calcolatrice>("Calc.").Suggerisce("Visualizza la calcolatrice").Clic<&F::CalcolatriceClick>(),
      Ctrl<&F::ToolButton_Chiudi>("Chiudi").Suggerisce("Chiude la finestra").Clic<&F::ChiudiClick>(),
      Ctrl<&F::PageControl1>().Allinea(alTop, 236),
      Ctrl<&F::TabSheet1>("  Dati      "),
      Ctrl<&F::TabSheet4>("Filtri         "),
      Ctrl<&F::TabSheet3>("  Vari       "),
      Ctrl<&F::TabSheet2>("Clienti"),
      Ctrl<&F::TabSheet5>("Prodotti"),
      Ctrl<&F::TabSheet6>("Ordinamento"),
      Ctrl<&F::TabSheet7>("Altri Dati"),
      // "  Dati      ".
      Ctrl<&F::Label1>("dal", 8, 12, 24, 13),
      Ctrl<&F::DateTimePicker1>(nullptr, 34, 8, 104, 21),
      Ctrl<&F::Label2>("al", 150, 12, 16, 13),
      Ctrl<&F::DateTimePicker2>(nullptr, 170, 8, 104, 21),
      Ctrl<&F::CheckBoxSomma>("Somma ai dati precedenti", 294, 10, 190, 17).Clic<&F::RegolaVari>(),
      Ctrl<&F::CheckBoxSottrai>("Sottrai ai dati precedenti", 294, 32, 190, 17).Clic<&F::RegolaVari>(),
      Ctrl<&F::Label3>("Titolo", 8, 66, 40, 13),
      Ctrl<&F::Edit2>(nullptr, 52, 62, 380, 21),
      Ctrl<&F::CheckBox9>("crea ", 440, 64, 56, 17)
          .Suggerisce("Crea il titolo in modo automatico")
          .Con([](TCheckBox& c) { c.Checked = true; })
          .Clic<&F::RegolaVari>(),
      Ctrl<&F::CheckBox14>("utilizza categorie", 500, 64, 122, 17).Clic<&F::AggiornaTitoloAnalisiMag>(),
      Ctrl<&F::Label8>("Raggruppati per:", 8, 100, 100, 13),
      Ctrl<&F::ComboBox8>(nullptr, 110, 96, 220, 21)
          .Con([](TComboBox& c) { c.Style = csDropDownList; })
          .Al<&TComboBox::OnChange, &F::RegolaRaggruppamento>(),
      Ctrl<&F::CheckBox2>("Divisi per anno", 340, 98, 130, 17),
      Ctrl<&F::RadioGroup1>(" Utilizzare ", 628, 4, 140, 164).Con([](TRadioGroup& r) {
        // The position of an entry is its meaning: Parametri passes the index on as the measure,
        // and AggiornaVenditeAcquisti rewrites entries 5 and 6 by position. Reordering the list
        // changes what is analysed.
        for (const char* s : {"quantità", "prezzo", "costo", "utile", "% ricarico", "n. clienti", "n. vendite"})
          r.Items.Add(s);
        r.ItemIndex = 1;
      }),
      // "Filtri         ".
      Ctrl<&F::GroupBox1>(" Selezionare solo: ", 4, 4, 170, 200),
      Ctrl<&F::RadioButton1>("Vendite", 8, 20, 78, 17)
          .Con([](TRadioButton& r) { r.Checked = true; })
          .Clic<&F::AggiornaVenditeAcquisti>(),
      Ctrl<&F::RadioButton2>("Acquisti", 88, 20, 76, 17).Clic<&F::AggiornaVenditeAcquisti>(),
      Ctrl<&F::CheckBox15>("con fattura diff.", 8, 46, 150, 17),
      Ctrl<&F::CheckBox16>("con fattura imm.", 8, 68, 150, 17),
      Ctrl<&F::CheckBox17>("al dettaglio", 8, 90, 150, 17),
      Ctrl<&F::CheckBox5>("produzione", 8, 112, 150, 17),
      Ctrl<&F::CheckBox18>("con fattura diff.", 8, 46, 150, 17).Condivide<&F::CheckBox15>(),
      Ctrl<&F::CheckBox19>("con fattura imm.", 8, 68, 150, 17).Condivide<&F::CheckBox16>(),
      Ctrl<&F::CheckBox20>("carico manuale", 8, 90, 150, 17).Condivide<&F::CheckBox17>(),
      Ctrl<&F::CheckBox4>("produzione", 8, 112, 150, 17).Condivide<&F::CheckBox5>(),
      Ctrl<&F::GroupBox2>(nullptr, 178, 4, 420, 200),
      Ctrl<&F::CheckBox21>("Cod. artc.", 8, 22, 90, 17),
      Ctrl<&F::Edit1>(nullptr, 100, 20, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaCod>(),
      Ctrl<&F::SpeedButton1>("...", 252, 20, 22, 21).Clic<&F::CercaCod>(),
      Ctrl<&F::CheckBox22>("Cliente", 8, 50, 90, 17),
      Ctrl<&F::Edit4>(nullptr, 100, 48, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaNome>(),
      Ctrl<&F::JvXPButton1>("...", 252, 48, 22, 21).Clic<&F::CercaNome>(),
      Ctrl<&F::CheckBox23>("Città", 8, 78, 90, 17),
      Ctrl<&F::Edit5>(nullptr, 100, 76, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaCitta>(),
      Ctrl<&F::JvXPButton2>("...", 252, 76, 22, 21).Clic<&F::CercaCitta>(),
      Ctrl<&F::CheckBox24>("Provincia", 8, 106, 90, 17),
      Ctrl<&F::Edit6>(nullptr, 100, 104, 40, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>(),
      Ctrl<&F::CheckBox25>("Zona", 148, 106, 54, 17),
      Ctrl<&F::Edit7>(nullptr, 202, 104, 72, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>(),
      Ctrl<&F::CheckBox26>("parziale", 290, 22, 110, 17).Suggerisce("Ricerca parziale della parola"),
      Ctrl<&F::CheckBox27>("contenuto", 290, 44, 110, 17)
          .Suggerisce("La parola deve essere contenuta ")
          .Con([](TCheckBox& c) { c.Checked = true; }),
      Ctrl<&F::CheckBox28>("ric. lista", 290, 66, 110, 17).Suggerisce("Ricercare una lista di parole"),
      Ctrl<&F::CheckBoxDiverso>("diverso", 290, 88, 110, 17),
      Ctrl<&F::RadioGroup3>(" Grafico ", 604, 4, 160, 120).Con([](TRadioGroup& r) {
        // The index is cast straight to ModoGraficoAnalisi, so the entries must follow the order
        // of that enumeration. RegolaVari also relies on the positions: 1, 3 and 4 offer the
        // difference from the mean, and 4 also asks for the number of values.
        for (const char* s : {"normale", "valori medi", "cumulativo", "con media", "media ..."}) r.Items.Add(s);
        r.ItemIndex = 0;
      }).Clic<&F::RegolaVari>(),
      Ctrl<&F::CheckBox1>("Diff.", 604, 132, 56, 17).Suggerisce("Effettua la differenza fra il valore e la media"),
      Ctrl<&F::SpinEdit2>(nullptr, 666, 130, 56, 22)
          .Suggerisce("Indica il numero degli ultimi valori che deve considerare nel calcolo della media")
          .Con([](TSpinEdit& s) {
            s.MinValue = 1;
            s.MaxValue = 100;
            s.Value = 3;
          }),
      // "  Vari       ".
      Ctrl<&F::RadioGroup4>(" Utilizzare nei grafici  ", 8, 4, 260, 64).Con([](TRadioGroup& r) {
        // Entry 1 makes RegolaVari show the length field and ScriviGraficoMag cut the labels. The
        // default set here lasts only until PreparaAnalisiMagazzino puts back the stored choice.
        for (const char* s : {"le descrizioni intere", "le descrizioni con lunghezza max"}) r.Items.Add(s);
        r.ItemIndex = 1;
      }).Clic<&F::RegolaVari>(),
      Ctrl<&F::SpinEdit1>(nullptr, 274, 40, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 100; }),
      Ctrl<&F::CheckBox3>("Consentire la modifica delle descrizioni", 8, 76, 260, 17).Clic<&F::ModificaClick>(),
      Ctrl<&F::CheckBox4aa>("Anno a 4 cifre", 8, 98, 160, 17).Con([](TCheckBox& c) { c.Checked = true; }),
      Ctrl<&F::CheckBox8>("Etichette dei grafici con codice", 8, 120, 240, 17).Clic<&F::AggiornaTitoloAnalisiMag>(),
      Ctrl<&F::CheckBox_Per>("Analizzare dal", 8, 148, 110, 17)
          .Suggerisce("Consente di analizzare, per ogni anno, solo il periodo specificato"),
      Ctrl<&F::SpinEdit_g1>(nullptr, 120, 146, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31, s.Value = 1; }),
      Ctrl<&F::SpinEdit_m1>(nullptr, 166, 146, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 12, s.Value = 1; }),
      Ctrl<&F::Label10>("al", 214, 150, 16, 13),
      Ctrl<&F::SpinEdit_g2>(nullptr, 232, 146, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
      Ctrl<&F::SpinEdit_m2>(nullptr, 278, 146, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 12; }),
      Ctrl<&F::CheckBox10>("Dividere gli importi per il valore", 8, 178, 230, 17),
      Ctrl<&F::Edit3>(nullptr, 242, 176, 90, 21).Al<&TWinControl::OnExit, &F::NumeroExit>(),
      Ctrl<&F::GroupBox_perc>(nullptr, 400, 4, 300, 130),
      Ctrl<&F::RadioButton_Perc>("%", 10, 22, 40, 17).Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::RegolaEsclusione>(),
      Ctrl<&F::RadioButton_Imp>("Importi", 56, 22, 70, 17).Clic<&F::RegolaEsclusione>(),
      Ctrl<&F::Edit_Perc>(nullptr, 134, 20, 70, 21).Al<&TWinControl::OnExit, &F::NumeroExit>(),
      Ctrl<&F::BitBtn_Perc>("Escludi", 10, 50, 90, 27).Clic<&F::EscludiClick>(),
      Ctrl<&F::CheckBox_Escl>("anche nelle successive analisi", 10, 90, 220, 17),
      // "Clienti".
      Ctrl<&F::Label11>("Clienti:", 8, 10, 44, 13),
      Ctrl<&F::ComboBox9>(nullptr, 54, 6, 70, 21).Con([](TComboBox& c) {
        c.Style = csDropDownList;
        // Parametri passes on just the upper-case initial, here N, A or T, so the entries must
        // keep different first letters.
        for (const char* s : {"nuovi", "abituali", "tutti"}) c.Items.Add(s);
        c.ItemIndex = 2;
      }),
      Ctrl<&F::GroupBox7>(nullptr, 130, 4, 200, 164),
      QO_GRUPPO_MAG(RadioButton15, RadioButton16, RadioButton17, ComboBox1, Edit12, CheckBoxa15),
      Ctrl<&F::GroupBox8>(nullptr, 336, 4, 200, 164),
      QO_GRUPPO_MAG(RadioButton18, RadioButton19, RadioButton20, ComboBox2, Edit13, CheckBoxa18),
      Ctrl<&F::GroupBox9>(nullptr, 542, 4, 200, 164),
      QO_GRUPPO_MAG(RadioButton21, RadioButton22, RadioButton23, ComboBox3, Edit14, CheckBoxa21),
      // "Prodotti".
      Ctrl<&F::GroupBox3>(nullptr, 4, 4, 182, 164),
      QO_GRUPPO_MAG(RadioButton3, RadioButton4, RadioButton5, ComboBox4, Edit8, CheckBoxa3),
      Ctrl<&F::GroupBox4>(nullptr, 190, 4, 182, 164),
      QO_GRUPPO_MAG(RadioButton6, RadioButton7, RadioButton8, ComboBox5, Edit9, CheckBoxa6),
      Ctrl<&F::GroupBox5>(nullptr, 376, 4, 182, 164),
      QO_GRUPPO_MAG(RadioButton9, RadioButton10, RadioButton11, ComboBox6, Edit10, CheckBoxa9),
      Ctrl<&F::GroupBox6>(nullptr, 562, 4, 182, 164),
      QO_GRUPPO_MAG(RadioButton12, RadioButton13, RadioButton14, ComboBox7, Edit11, CheckBoxa12),
      // "Ordinamento".
      Ctrl<&F::RadioGroup5>(" Ordinare per ... ", 8, 4, 160, 100).Con([](TRadioGroup& r) {
        // OrdinaClick casts the index to OrdineAnalisi after limiting it to 0 to 3, so these
        // entries must follow the order of that enumeration.
        for (const char* s : {"descrizione", "valore", "percentuale", "nessuno"}) r.Items.Add(s);
        r.ItemIndex = 3;
      }),
      Ctrl<&F::CheckBox11>("ordinamento crescente", 176, 14, 190, 17),
      Ctrl<&F::CheckBox12>("ordinare le successive analisi", 176, 36, 196, 17),
      Ctrl<&F::BitBtn4>("Ordina", 176, 62, 90, 27).Clic<&F::OrdinaClick>(),
      // "Altri Dati".
      Ctrl<&F::CheckBox_Dir2>("Analizza e somma anche i dati che si trovano nella seguente cartella ...", 8, 12, 460, 17),
      Ctrl<&F::Edit_Dir2>(nullptr, 8, 38, 400, 21),
      Ctrl<&F::JvXPButton3>("Seleziona", 414, 36, 90, 25).Clic<&F::SelezionaClick>(),

      Ctrl<&F::Panel1>(nullptr, 0, 0, 780, 48).Allinea(alBottom, 48),
      Ctrl<&F::JvSg>().Allinea(alClient).Al<&TControl::OnDblClick, &F::GrigliaDblClick>(),
      Ctrl<&F::BitBtn3>("Elabora", 8, 10, 90, 28).Clic<&F::ElaboraClick>(),
      Ctrl<&F::JvXPButton5>("Memorizza", 104, 10, 80, 28)
          .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
          .Clic<&F::MemorizzaClick>(),
      Ctrl<&F::JvXPButton6>("Carica", 188, 10, 70, 28)
          .Suggerisce("Carica una configurazione precedentemente memorizzata")
          .Clic<&F::CaricaClick>(),
      Ctrl<&F::Label5>("Analizzati: Clienti", 268, 8, 110, 13),
      Ctrl<&F::Label16>(nullptr, 380, 8, 60, 13),
      Ctrl<&F::Label6>("Movimenti", 444, 8, 64, 13),
      Ctrl<&F::Label4>(nullptr, 510, 8, 60, 13),
      Ctrl<&F::Label17>(nullptr, 268, 26, 300, 13),
      Ctrl<&F::BitBtn1>("?", 620, 10, 32, 28),
      Ctrl<&F::BitBtn2>("Chiudi", 680, 10, 90, 28).Ancora(akRight | akTop),
  }));
};
#undef QO_GRUPPO_MAG

// Builds the window in a fixed order: frame, grid size, controls from the table, menus, callbacks.
// PreparaAnalisiMagazzino comes last because it selects and renames entries of lists that the
// table creates, such as the measures in RadioGroup1.
TFormvStatis::TFormvStatis() : TForm("TFormvStatis") {
  Menu = &MainMenu1;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn1, .Simboli = false},
                  PostoCornice::Conservato);
  Cornice.PaginaGuida = "analisi\\analisi_magazzino.html";
  JvSg.ColCount = 5;
  // One row more than the analysis can fill, for the headings in row 0.
  JvSg.RowCount = RIGHE_GRIGLIA_ANALISI + 1;
  JvSg.FixedRows = 1;
  JvSg.FixedCols = 0;
  JvSg.LeftCol = 0;
  JvSg.Col = 0;
  DisponiFinestra(*this,
                  {.Nome = "FormvStatis", .Caption = "Analisi dati prima nota Magazzino", .Larghezza = 780,
                   .Altezza = 660, .Posizione = poScreenCenter},
                  TabelleStatMag::kControlli);
  Grafici1 = MainMenu1.Items.Add("&Grafici");
  Grafici1->Add("Elabora", [this](TObject*) { Elabora(); });
  Grafici1->AddSeparator();
  const char* voci[] = {"a &Barre", "&Circolare", "&Lineare", "&Orizzontale", "&Volumetrico", "a &Punti"};
  // The position is the chart number given to Grafico: 0 to 5 here, then 6 and 7 for the multiple
  // charts, so the order of the captions matters. i is captured by value because the loop is over
  // by the time a menu entry is chosen.
  for (int i = 0; i < 6; ++i) Grafici1->Add(voci[i], [this, i](TObject*) { Grafico(i); });
  Grafici1->AddSeparator();
  Grafici1->Add("&Multiplo a barre", [this](TObject*) { Grafico(6); });
  Grafici1->Add("M&ultiplo lineare", [this](TObject*) { Grafico(7); });
  Grafici1->AddSeparator();
  Grafici1->Add("C&hiudi", [this](TObject*) { ModalResult = mrCancel; });
  Utilita1 = MainMenu1.Items.Add("&Utilità");
  Utilita1->Add("&Stampa", [this](TObject*) { Stampa(); });
  Utilita1->Add("&Ordina", [this](TObject*) { OrdinaClick(nullptr); });
  Utilita1->Add("Calcolatrice", [](TObject*) { MostraCalcolatrice("", false); });
  OnResize = [this](TObject*) { Ridisponi(); };
  // The page and grid widths are measured again when the window appears, as Ridisponi skips a page
  // whose width is still zero.
  Cornice.OnShow = [this](TObject*) {
    ImpostaAspettoJvGriglia(JvSg);
    Ridisponi();
  };
  JvSg.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState) {
    // Row 0 is left to the grid's own drawing; only the data rows are painted here.
    if (r < 1 || !JvSg.Canvas) return;
    TCanvas& cv = *JvSg.Canvas;
    // A run divided by year adds columns from 5 onwards. They borrow the look of column 4, the
    // last one with a style of its own, and are aligned to the right below because they hold
    // figures.
    const AspettoCella a = AspettoCellaAnalisi(std::min(c, 4), r, ParametriSys.ColoreRigheGriglia);
    cv.Brush.Color = a.Sfondo;
    cv.Brush.Style = bsSolid;
    cv.FillRect(rc);
    cv.Font.Color = a.Carattere;
    const std::string t = static_cast<const TStringGrid&>(JvSg).Cells(c, r);
    const bool destra = a.Destra || c >= 5;
    // Right alignment starts from the measured width with a margin of 3: with a right edge at 100
    // and a text 40 wide, x is 57.
    const int x = destra ? rc.Right - 3 - cv.TextWidth(t) : rc.Left + 2;
    // A clear brush keeps the text from painting its own background over the colour just filled
    // in.
    cv.Brush.Style = bsClear;
    cv.TextRect(rc, x, rc.Top + 3, t);
  };
  PreparaAnalisiMagazzino();
}

// The position in this array is the category index used by LeggiTitoloCategoria,
// LeggiNomeCategoria and the Categorie array in Parametri: 0 to 2 are the customer groups, 3 to 6
// the product groups. Reordering it would attach the choices to the wrong categories. The method
// is const so that Parametri can call it, hence the cast; the pointers lead into the form and last
// as long as it does.
std::array<GruppoCategorieFatt, 7> TFormvStatis::Gruppi() const {
  auto* f = const_cast<TFormvStatis*>(this);
  return {{{&f->GroupBox7, &f->RadioButton15, &f->RadioButton16, &f->RadioButton17, &f->ComboBox1, &f->Edit12, &f->CheckBoxa15},
           {&f->GroupBox8, &f->RadioButton18, &f->RadioButton19, &f->RadioButton20, &f->ComboBox2, &f->Edit13, &f->CheckBoxa18},
           {&f->GroupBox9, &f->RadioButton21, &f->RadioButton22, &f->RadioButton23, &f->ComboBox3, &f->Edit14, &f->CheckBoxa21},
           {&f->GroupBox3, &f->RadioButton3, &f->RadioButton4, &f->RadioButton5, &f->ComboBox4, &f->Edit8, &f->CheckBoxa3},
           {&f->GroupBox4, &f->RadioButton6, &f->RadioButton7, &f->RadioButton8, &f->ComboBox5, &f->Edit9, &f->CheckBoxa6},
           {&f->GroupBox5, &f->RadioButton9, &f->RadioButton10, &f->RadioButton11, &f->ComboBox6, &f->Edit10, &f->CheckBoxa9},
           {&f->GroupBox6, &f->RadioButton12, &f->RadioButton13, &f->RadioButton14, &f->ComboBox7, &f->Edit11, &f->CheckBoxa12}}};
}

// Puts the window in its starting state. The Regola methods close it because they read the lists,
// buttons and stored values set above them.
void TFormvStatis::PreparaAnalisiMagazzino() {
  const char* teste[] = {"", "Valore", "%", "Grafico", "N."};
  for (int c = 0; c < 5; ++c) JvSg.Cells(c, 0) = teste[c];
  RecStatoAnalisiMag& st = StatoAnalisiMag;
  st.Movimenti = st.Clienti = 0;
  int g, m, a;
  qoStatMagForm::Parti(Date(), g, m, a);
  // StatoAnalisiMag outlives the window, so the whole current year, 1 January to 31 December, is
  // proposed only the first time. Later openings find the dates that SalvaImpostazioniAnalisiMag
  // left there.
  if (!st.DateImpostate) {
    st.DateImpostate = true;
    st.DataDa = static_cast<int32_t>(CodificaData(1, 1, a));
    st.DataA = static_cast<int32_t>(CodificaData(31, 12, a));
  }
  DateTimePicker1.Date = st.DataDa;
  DateTimePicker2.Date = st.DataA;
  const auto gruppi = Gruppi();
  for (int i = 0; i < 7; ++i) {
    gruppi[i].Gruppo->Caption = LeggiTitoloCategoria(i);
    gruppi[i].Combo->Items.Clear();
    // Category numbers start at 1. A category whose name is blank or merely repeats its number,
    // such as number 7 named "7", counts as undefined and is not offered.
    for (int n = 1; n <= kMaxCategorie; ++n)
      if (!qoStatMagForm::Vuoto(LeggiNomeCategoria(i, n, 1)) && LeggiNomeCategoria(i, n, 1) != std::to_string(n))
        gruppi[i].Combo->Items.Add(FormattaCategoriaNumeroNome(i, n, 0));
    // With no defined category nothing can be selected; the combo's empty text then reads as
    // number 0 in NumeroVoce.
    if (gruppi[i].Combo->Items.Count() > 0) gruppi[i].Combo->ItemIndex = 0;
    gruppi[i].Tutte->Checked = true;
  }
  ComboBox8.Items.Clear();
  for (int k = 1; k <= RAGGRUPPAMENTI_MAG; ++k) ComboBox8.Items.Add(VoceRaggruppamentoMag(k, false));
  // Index 6 is grouping 7, as the loop above counts from 1. It is the same grouping
  // RegolaRaggruppamento falls back on.
  ComboBox8.ItemIndex = 6;
  ComboBox9.ItemIndex = 2;
  AggiornaVenditeAcquisti();
  AbilitaCategorieMag();
  SpinEdit1.Value = UltpStat.pStatVal4;
  // Brings any stored number to 0 or 1, negatives included: -1 % 2 is -1, adding 2 gives 1, and 1
  // stays; 4 gives 0.
  RadioGroup4.ItemIndex = ((UltPnMag.vStatVal1 % 2) + 2) % 2;
  CheckBox10.Checked = UltpStat.pStatVal2;
  Edit3.Text = NumeroNonZero(UltpStat.pStatVal1) ? FormattaNumero(10, false, UltpStat.pStatVal1) : "";
  // The lists are taken one after another from a local copy, so the stored text stays whole. The
  // order, Edit8 to Edit11 for products and then Edit12 to Edit14 for customers, must match the
  // one in SalvaImpostazioniAnalisiMag and is not the order of Gruppi.
  std::string liste = UltPnMag.vStatVal2;
  for (TEdit* e : {&Edit8, &Edit9, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14}) e->Text = EstraiCampo(liste);
  SpinEdit_g1.Value = 1;
  SpinEdit_m1.Value = 1;
  // The yearly period starts out as 1 January up to today's day and month, which compares past
  // years over the same stretch as the current one once CheckBox_Per is ticked.
  SpinEdit_g2.Value = g;
  SpinEdit_m2.Value = m;
  Caption = "Analisi";
  RegolaContatori();
  RegolaVari();
  RegolaRaggruppamento();
  RegolaEsclusione();
}

void TFormvStatis::Ridisponi(TObject*) {
  LarghezzeColonneAnalisi(JvSg);
  const int wp = TabSheet5.ClientWidth(), wc = TabSheet2.ClientWidth();
  if (wp > 0) {
    // Four groups with gaps of 4: a page 776 wide gives (776 - 4) / 4 - 4 = 189 each, at 4, 197,
    // 390 and 583. Below the minimum of 120 the groups stop shrinking and run past the right edge.
    const int quarto = std::max(120, (wp - 4) / 4 - 4);
    int x = 4;
    for (TGroupBox* g : {&GroupBox3, &GroupBox4, &GroupBox5}) {
      g->Left = x;
      g->Width = quarto;
      x += quarto + 4;
    }
    // The last group takes what is left, so the remainder of the division widens it: at a page
    // width of 779 the first three are 189 wide and this one 192.
    GroupBox6.Left = x;
    GroupBox6.Width = std::max(120, wp - x - 4);
  }
  if (wc > 0) {
    // The first 130 pixels belong to the customer type list. A page 776 wide leaves (776 - 130) /
    // 3 - 6 = 209 for each group, placed at 130, 345 and 560.
    const int terzo = std::max(120, (wc - 130) / 3 - 6);
    int x = 130;
    for (TGroupBox* g : {&GroupBox7, &GroupBox8, &GroupBox9}) {
      g->Left = x;
      g->Width = terzo;
      x += terzo + 6;
    }
  }
}

// Switches the window between sales and purchases. The three kinds of the side shown are all
// ticked and those of the hidden side cleared, because Parametri reads the boxes whether visible
// or not. Any selection among those six is lost at each call, while the production boxes change
// only their visibility.
void TFormvStatis::AggiornaVenditeAcquisti(TObject*) {
  const bool vendite = RadioButton1.Checked;
  for (TCheckBox* c : {&CheckBox15, &CheckBox16, &CheckBox17}) {
    c->Visible = vendite;
    c->Checked = vendite;
  }
  for (TCheckBox* c : {&CheckBox18, &CheckBox19, &CheckBox20}) {
    c->Visible = !vendite;
    c->Checked = !vendite;
  }
  CheckBox5.Visible = vendite;
  CheckBox4.Visible = !vendite;
  CheckBox22.Caption = vendite ? "Cliente" : "Fornitore";
  if (RadioGroup1.Items.Count() >= 7) {
    RadioGroup1.Items.Put(5, vendite ? "n. clienti" : "n. fornitori");
    RadioGroup1.Items.Put(6, vendite ? "n. vendite" : "n. acquisti");
  }
  // Index 18 holds grouping 19, whose wording differs between customers and suppliers. The count
  // is tested first because the entry is replaced by position.
  if (ComboBox8.Items.Count() >= 19) ComboBox8.Items.Put(18, VoceRaggruppamentoMag(19, !vendite));
  TabSheet2.TabVisible = vendite;
}

void TFormvStatis::AbilitaCategorieMag(TObject*) {
  for (const GruppoCategorieFatt& g : Gruppi()) {
    // With "tutte" selected both fields are disabled, but their contents stay and come back into
    // use with the matching button.
    g.Combo->Enabled = g.Una->Checked;
    g.Lista->Enabled = g.Elencate->Checked;
  }
}

// Keeps raggruppamento_ in step with the combo by reading the number at the start of the entry. A
// number outside 1 to RAGGRUPPAMENTI_MAG, or none, becomes 7. Groupings by period cannot also be
// divided by year, so the box is cleared as well as hidden.
void TFormvStatis::RegolaRaggruppamento(TObject*) {
  const int g = std::clamp(qoStatMagForm::NumeroVoce(ComboBox8.Text), 0, 99);
  raggruppamento_ = g < 1 || g > RAGGRUPPAMENTI_MAG ? 7 : g;
  CheckBox2.Visible = !RaggruppamentoPeriodoMag(raggruppamento_);
  if (!CheckBox2.Visible) CheckBox2.Checked = false;
}

void TFormvStatis::RegolaVari(TObject*) {
  SpinEdit1.Visible = RadioGroup4.ItemIndex == 1;
  CheckBox14.Visible = CheckBox9.Checked;
  // While results are added to or subtracted from the previous ones the dates are locked, so the
  // new run covers the period already shown in the pickers.
  const bool date = !CheckBoxSomma.Checked && !CheckBoxSottrai.Checked;
  DateTimePicker1.Enabled = date;
  DateTimePicker2.Enabled = date;
  // A radio group with nothing selected has index -1, which is treated as mode 0 so that the cast
  // below gets a listed value.
  const int modo = std::clamp(static_cast<int>(RadioGroup3.ItemIndex), 0, 4);
  Label17.Caption = DidascaliaModoGrafico(static_cast<ModoGraficoAnalisi>(modo));
  CheckBox1.Visible = modo == 1 || modo == 3 || modo == 4;
  SpinEdit2.Visible = modo == 4;
  AggiornaTitoloAnalisiMag();
}

// Adapts the wording to a threshold given as a percentage or as an amount. The caption is more
// than decoration: EscludiClick passes it on to EscludiRigheAnalisi.
void TFormvStatis::RegolaEsclusione(TObject*) {
  const DidascalieEsclusione d =
      DidascalieEsclusioneAnalisi(RadioButton_Perc.Checked, IntestazioneMisuraMag(RadioGroup1.ItemIndex));
  GroupBox_perc.Caption = d.Gruppo;
  CheckBox_Escl.Hint = d.Successive;
  BitBtn_Perc.Hint = d.Escludi;
}

void TFormvStatis::RegolaContatori() {
  Label16.Caption = FormattaInteroVuoto(StatoAnalisiMag.Clienti);
  Label4.Caption = FormattaInteroVuoto(StatoAnalisiMag.Movimenti);
}

void TFormvStatis::AggiornaTitoloAnalisiMag(TObject*) {
  // With the automatic title switched off, whatever the user typed is left alone.
  if (!CheckBox9.Checked) return;
  const bool codice = CheckBox8.Checked;
  const std::string misura = IntestazioneMisuraMag(RadioGroup1.ItemIndex);
  std::string t;
  if (CheckBox14.Checked) {
    // With grouping "3 Zona" and one chosen category "12 Bar", this builds "Analisi x Zona/Bar"
    // followed by the measure in brackets; with codes it is "Analisi x 3 Zona/12 Bar". Groups set
    // to all or to a typed list add nothing.
    t = "Analisi x " + qoStatMagForm::Accorcia(ComboBox8.Text, codice);
    for (const GruppoCategorieFatt& g : Gruppi())
      if (g.Una->Checked) t += "/" + qoStatMagForm::Accorcia(g.Combo->Text, codice);
    t += " [" + misura + "]";
  } else {
    t = ComboBox8.Text;
  }
  Edit2.Text = TogliSpazi(misura + " " + t + " " + StatoAnalisiMag.PeriodoAnalisi);
}

// One handler serves the five filter fields and finds the matching box through the sender. Typing
// a word turns its filter on and emptying the field turns it off, so a filter is not left active
// with no text.
void TFormvStatis::FiltroChange(TObject* o) {
  const std::pair<TEdit*, TCheckBox*> coppie[] = {
      {&Edit1, &CheckBox21}, {&Edit4, &CheckBox22}, {&Edit5, &CheckBox23}, {&Edit6, &CheckBox24}, {&Edit7, &CheckBox25}};
  for (const auto& [e, c] : coppie)
    if (o == e) c->Checked = !qoStatMagForm::Vuoto(e->Text);
}

void TFormvStatis::Cerca(TEdit& e, int campo, int archivio) {
  RecArchivio* a = archivio == 0 ? ArchArticoli : CheckBox19.Checked ? ArchFornitori : ArchClienti;
  // With "ric. lista" the choice joins the list of words.
  const bool lista = CheckBox28.Checked;
  const std::string preset = lista ? std::string() : std::string(e.Text);
  // The result starts as the preset, so the field keeps its text unless the chooser changes it.
  std::string v = preset;
  ScegliValoreCampo(campo, a, preset, v);
  // In list mode the choice goes after the existing words: "ROSSI" and then "VERDI" give "ROSSI
  // VERDI". Otherwise it replaces the field.
  e.Text = lista ? std::string(e.Text) + " " + v : v;
}

// Shared by the two numeric fields. The text is rewritten on leaving the field and not while
// typing, so half-entered numbers are not disturbed.
void TFormvStatis::NumeroExit(TObject* o) {
  if (o == &Edit3) Edit3.Text = RiformattaNumero(Edit3.Text, 17, true);
  if (o == &Edit_Perc) Edit_Perc.Text = RiformattaNumero(Edit_Perc.Text, 17, true);
}

// A string grid does not let fixed columns be edited, so freeing column 0 opens the descriptions
// to changes and fixing it closes them.
void TFormvStatis::ModificaClick(TObject*) { JvSg.FixedCols = CheckBox3.Checked ? 0 : 1; }

void TFormvStatis::CalcolatriceClick(TObject*) { MostraCalcolatrice("", false); }

void TFormvStatis::GrigliaDblClick(TObject*) { InvertiGraficoAnalisi(JvSg, JvSg.Row); }

// Elabora calls this too, with a null sender, so the sender must stay unused.
void TFormvStatis::OrdinaClick(TObject*) {
  OrdinaGrigliaAnalisi(JvSg, static_cast<OrdineAnalisi>(std::clamp(static_cast<int>(RadioGroup5.ItemIndex), 0, 3)),
                       CheckBox11.Checked);
}

void TFormvStatis::EscludiClick(TObject*) {
  EscludiRigheAnalisi(JvSg, Edit_Perc.Text, RadioButton_Perc.Checked, GroupBox_perc.Caption);
}

void TFormvStatis::SelezionaClick(TObject*) {
  OpenDialog1.Title = "Cartella contenente gli altri Dati da analizzare";
  // The dialog picks files, not folders. A ready-made name lets the user confirm inside the wanted
  // folder, and only the path part of the answer is kept.
  OpenDialog1.FileName = "Nome";
  OpenDialog1.Filter = "Cartelle |*.|Tutti i file *.*|*.*";
  if (OpenDialog1.Execute()) Edit_Dir2.Text = ExtractFilePath(OpenDialog1.FileName);
}

// Copies the controls into a plain structure that the analysis can use without the window. Two
// things do not come from the controls: the grouping, kept by RegolaRaggruppamento, and the
// divisor, stored by SalvaImpostazioniAnalisiMag. Both must have run first, as Elabora makes sure.
ParametriAnalisiMag TFormvStatis::Parametri() const {
  ParametriAnalisiMag p;
  qoStatMagForm::Parti(DateTimePicker1.Date, p.GiornoDa, p.MeseDa, p.AnnoDa);
  qoStatMagForm::Parti(DateTimePicker2.Date, p.GiornoA, p.MeseA, p.AnnoA);
  p.Raggruppamento = raggruppamento_;
  p.Misura = std::clamp(static_cast<int>(RadioGroup1.ItemIndex), 0, static_cast<int>(maVendite));
  p.Acquisti = RadioButton2.Checked;
  // The position here is the movement kind in Tipi: 0 to 2 and 6 are purchases, 3 to 5 and 7 are
  // sales. The order must agree with the analysis, not with the window.
  const TCheckBox* perTipo[8] = {&CheckBox18, &CheckBox19, &CheckBox20, &CheckBox15,
                                 &CheckBox16, &CheckBox17, &CheckBox4,  &CheckBox5};
  for (int i = 0; i < 8; ++i) p.Tipi[i] = perTipo[i]->Checked;
  ParametriFatturato& s = p.Selezione;
  const auto gruppi = Gruppi();
  for (int i = 0; i < 7; ++i) {
    const GruppoCategorieFatt& g = gruppi[i];
    SelezioneCategoria& c = s.Categorie[i];
    // 0 means all categories, 1 the single one and 2 the typed list. Number and list are filled in
    // whatever the mode is, so they matter only together with Modo.
    c.Modo = g.Una->Checked ? 1 : g.Elencate->Checked ? 2 : 0;
    c.Numero = qoStatMagForm::NumeroVoce(g.Combo->Text);
    c.Lista = g.Lista->Text;
    c.Diverso = g.Diverso->Checked;
  }
  const std::string tipo = ComboBox9.Text;
  // An empty selection counts as "tutti", which also keeps tipo[0] from being read on an empty
  // string.
  s.TipoClienti = tipo.empty() ? 'T' : static_cast<char>(MaiuscoloCarattere(tipo[0]));
  s.Filtri[ffCodice] = {CheckBox21.Checked, Edit1.Text};
  s.Filtri[ffNome] = {CheckBox22.Checked, Edit4.Text};
  s.Filtri[ffCitta] = {CheckBox23.Checked, Edit5.Text};
  s.Filtri[ffProvincia] = {CheckBox24.Checked, Edit6.Text};
  s.Filtri[ffZona] = {CheckBox25.Checked, Edit7.Text};
  s.Parziale = CheckBox26.Checked, s.Contenuto = CheckBox27.Checked, s.RicLista = CheckBox28.Checked;
  s.Diverso = CheckBoxDiverso.Checked;
  s.PerAnno = CheckBox_Per.Checked;
  s.GiornoPer1 = SpinEdit_g1.Value, s.MesePer1 = SpinEdit_m1.Value;
  s.GiornoPer2 = SpinEdit_g2.Value, s.MesePer2 = SpinEdit_m2.Value;
  // A hidden box counts as off, so a grouping by period is not divided by year as well.
  p.DivisiPerAnno = CheckBox2.Visible && CheckBox2.Checked;
  p.Somma = CheckBoxSomma.Checked;
  p.Sottrai = CheckBoxSottrai.Checked;
  p.Anno4 = CheckBox4aa.Checked;
  p.EtichetteCodice = CheckBox8.Checked;
  p.Dividi = UltpStat.pStatVal2;
  p.Divisore = UltpStat.pStatVal1;
  // The second folder needs both the tick and a path. The closing delimiter is added if absent, so
  // "D:\Dati" becomes "D:\Dati\" and file names can be appended directly.
  if (CheckBox_Dir2.Checked && !qoStatMagForm::Vuoto(Edit_Dir2.Text)) p.SecondaCartella = IncludeTrailingPathDelimiter(Edit_Dir2.Text);
  return p;
}

// Moves the lasting choices from the controls to the global records. It runs before each analysis,
// because Parametri takes the divisor from there, and again when the window closes, so changes
// made without a run are kept too.
void TFormvStatis::SalvaImpostazioniAnalisiMag() {
  UltpStat.pStatVal4 = SpinEdit1.Value;
  UltPnMag.vStatVal1 = RadioGroup4.ItemIndex;
  UltpStat.pStatVal2 = CheckBox10.Checked;
  // A blank field means 0 and skips the parser, which would otherwise be given an empty text to
  // judge.
  UltpStat.pStatVal1 = qoStatMagForm::Vuoto(Edit3.Text) ? 0 : LeggiNumeroAvvisa(Edit3.Text, 10);
  StatoAnalisiMag.DataDa = static_cast<int32_t>(DateTimePicker1.Date);
  StatoAnalisiMag.DataA = static_cast<int32_t>(DateTimePicker2.Date);
  std::string liste;
  const TEdit* edit[] = {&Edit8, &Edit9, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14};
  // Seven fields joined by six separators, in the order PreparaAnalisiMagazzino reads them back.
  // An empty list still takes up its field, so the lists after it keep their places.
  for (int i = 0; i < 7; ++i) liste += FormattaCampoTesto(edit[i]->Text) + (i < 6 ? "|" : "");
  UltPnMag.vStatVal2 = liste;
}

// Runs one analysis from start to finish. Grouping and settings are brought up to date first
// because Parametri depends on them.
void TFormvStatis::Elabora() {
  RegolaRaggruppamento();
  SalvaImpostazioniAnalisiMag();
  const ParametriAnalisiMag p = Parametri();
  // When the analysis reports failure the grid, the title and the period stay as they were, though
  // the settings are already stored.
  if (!EseguiAnalisiMagazzino(p)) return;
  // Must be set before the title is rebuilt, since AggiornaTitoloAnalisiMag ends it with this
  // text.
  StatoAnalisiMag.PeriodoAnalisi =
      "dal " + FormattaData(p.GiornoDa, p.MeseDa, p.AnnoDa) + " al " + FormattaData(p.GiornoA, p.MeseA, p.AnnoA);
  Caption = "Analisi " + StatoAnalisiMag.PeriodoAnalisi;
  AggiornaTitoloAnalisiMag();
  MostraRisultatiMag(JvSg, NomeRaggruppamentoMag(p.Raggruppamento, p.Acquisti));
  AdattaColonneAnalisiMag(JvSg, Width);
  RegolaContatori();
  RegolaVari();
  // Sorting is skipped for "nessuno", which leaves the rows in the analysis's own order;
  // ScriviGraficoMag counts on that order when it lines up periods by year. Exclusion follows on
  // the rows already sorted.
  if (CheckBox12.Checked && RadioGroup5.ItemIndex != oaNessuno) OrdinaClick(nullptr);
  if (CheckBox_Escl.Checked) EscludiClick(nullptr);
}

// Turns the grid into chart points and hands them to ScriviGraficoTabella, returning its outcome.
// The loops cover rows 1 to r - 1, which leaves out the headings and row r. multi asks for several
// series: one per row when the run was divided by year, otherwise one per block of consecutive
// points.
bool TFormvStatis::ScriviGraficoMag(bool multi) {
  const int r = ContaRigheAnalisi(JvSg);
  const ParametriAnalisiMag& u = StatoAnalisiMag.Ultima;
  DatiGraficoAnalisi d;
  d.Titolo = Edit2.Text;
  // Labels of periods stay whole whatever the option says, because shortening them could make
  // different periods read alike.
  const bool taglia = RadioGroup4.ItemIndex == 1 && !RaggruppamentoPeriodoMag(u.Raggruppamento);
  auto etichetta = [&](std::string e) {
    // The length is kept from going below 0 before the conversion, as a negative one would become
    // a huge unsigned number and leave the label uncut. A label with nothing left becomes "*".
    if (taglia) e = TogliSpazi(e.substr(0, static_cast<size_t>(std::max(0, static_cast<int>(SpinEdit1.Value)))));
    return qoStatMagForm::Vuoto(e) ? std::string("*") : e;
  };
  // Columns from 5 onwards hold one year each, so 8 columns mean 3 years.
  const int anni = JvSg.ColCount - 5;
  if (multi && u.DivisiPerAnno && anni > 0) {
    // One series per charted row, its points the years: "year.label" gives the chart the year as
    // the point's label and the row's label as the series title.
    for (int i = 1; i < r; ++i) {
      if (JvSg.Cells(3, i) != std::string("Si")) continue;
      const std::string titolo = etichetta(JvSg.Cells(0, i));
      for (int a = 0; a < anni; ++a)
        d.Punti.push_back({std::string(JvSg.Cells(5 + a, 0)) + "." + titolo, JvSg.Cells(5 + a, i)});
    }
    // Each charted row supplied one point per year: 4 rows over 3 years give 12 points, cut into 4
    // series of 3.
    d.PuntiPerSerie = anni;
  } else {
    // Divided by year, the running figures start again with each year's first period.
    int g = u.DivisiPerAnno ? PuntiPerSerieMag() : 0;
    // Without a yearly cycle the interval is made larger than the grid is expected to be, so the
    // running figures start only at the first row.
    if (g < 1) g = 100000;
    bool azzera = false;
    for (int i = 1; i < r; ++i) {
      // The restart is remembered until a point is really added. With 12 periods a year it falls
      // due at rows 1, 13 and 25; if row 13 is not charted, row 14 carries it.
      azzera = azzera || (i - 1) % g == 0;
      // Multiple charts ignore the "Si" mark because series are cut by counting points: one row
      // left out would shift all those after it into the wrong place.
      if (!multi && JvSg.Cells(3, i) != std::string("Si")) continue;
      d.Punti.push_back({etichetta(JvSg.Cells(0, i)), JvSg.Cells(1, i), azzera});
      azzera = false;
    }
    d.PuntiPerSerie = PuntiPerSerieRaggruppamento(NomeRaggruppamentoMag(u.Raggruppamento, u.Acquisti));
    // Each series one calendar year: the first year's periods before the first row pad the first
    // series, when the rows are the analysis's own (not sorted).
    if (multi && RaggruppamentoPeriodoMag(u.Raggruppamento) && RadioGroup5.ItemIndex == oaNessuno) {
      // Copied into locals so that the function passed below can capture them by value. It builds
      // labels with the grouping and year format of the last run, the ones the rows were made
      // with.
      const int g = u.Raggruppamento;
      const bool anno4 = u.Anno4;
      d.PeriodiIniziali = PeriodiInizialiAnalisi(d.PuntiPerSerie, u.MeseDa, u.AnnoDa, StatoAnalisiMag.RigheTolte,
                                                 [g, anno4](int gg, int m, int a) { return EtichettaDataAnalisi(g, gg, m, a, anno4); });
    }
  }
  const OpzioniGraficoAnalisi o{.Modo = static_cast<ModoGraficoAnalisi>(std::clamp(static_cast<int>(RadioGroup3.ItemIndex), 0, 4)),
                                .Diff = CheckBox1.Checked,
                                .Ultimi = SpinEdit2.Value,
                                .Multi = multi,
                                .SerieGrezze = false};
  return ::ScriviGraficoTabella(d, o, puntiScritti_);
}

// Gives the length of one series. A grouping with a fixed number of periods decides it; failing
// that, a run divided by year uses its number of years; 0 means there is no fixed length.
int TFormvStatis::PuntiPerSerieMag() const {
  const ParametriAnalisiMag& u = StatoAnalisiMag.Ultima;
  const int perGruppo = PuntiPerSerieRaggruppamento(NomeRaggruppamentoMag(u.Raggruppamento, u.Acquisti));
  if (perGruppo > 0) return perGruppo;
  // Both end years count: 2021 to 2023 gives 3. The limits keep the result from being negative or
  // above the most years an analysis holds.
  if (u.DivisiPerAnno) return std::clamp(StatoAnalisiMag.AnnoMassimo - StatoAnalisiMag.AnnoMinimo + 1, 0, MAX_ANNI_ANALISI_MAG);
  return 0;
}

// Numbers from 6 up are the multiple charts and need a series length; the single ones pass 0.
// Nothing is shown if the chart data could not be written.
void TFormvStatis::Grafico(int quale) {
  if (!ScriviGraficoMag(quale >= 6)) return;
  MostraGraficoAnalisi(quale, quale >= 6 ? PuntiPerSerieMag() : 0);
}

void TFormvStatis::Stampa() {
  const int r = ContaRigheAnalisi(JvSg);
  if (r < 1) return;
  CopiaGrigliaAnteprima(JvSg);
  // The temporary text is emptied before the counts are added, so that nothing from an earlier use
  // gets in, and it is saved before printing starts.
  SvuotaTestoTemp();
  AggiungiRigaTemp("Clienti: " + std::string(Label16.Caption) + "  Movimenti: " + std::string(Label4.Caption));
  SalvaTestoTemp('1');
  StampaDatiGrigliaNote(JvSg, 40, 0, JvSg.ColCount - 1, 0, r, r - 1, {0, 1, 2}, FlagColonne,
                        FormattaDataStampa() + "Analisi " + std::string(Edit2.Text), true, false);
}

// ---------------------------------------------------------------------------------------------
// "~08" configurations

namespace qoStatMagForm {
namespace {

// The order in these lists is the file format: the lines carry no names, so inserting or moving a
// control shifts the values after it in files already stored. Being templates, they give read-only
// pointers for the const form that is saved and writable ones for the form being loaded. The
// exclusion controls and the second folder are not listed, so a configuration leaves them
// untouched.
template <class F>
auto Caselle(F& f) {
  return std::array{&f.CheckBox_Per, &f.CheckBox1,  &f.CheckBox10, &f.CheckBox11, &f.CheckBox12, &f.CheckBox14,
                    &f.CheckBox15,   &f.CheckBox16, &f.CheckBox17, &f.CheckBox18, &f.CheckBox19, &f.CheckBox2,
                    &f.CheckBox20,   &f.CheckBox21, &f.CheckBox22, &f.CheckBox23, &f.CheckBox24, &f.CheckBox25,
                    &f.CheckBox26,   &f.CheckBox27, &f.CheckBox28, &f.CheckBox3,  &f.CheckBox4,  &f.CheckBox4aa,
                    &f.CheckBox5,    &f.CheckBox8,  &f.CheckBox9,  &f.CheckBoxa12, &f.CheckBoxa15, &f.CheckBoxa18,
                    &f.CheckBoxa21,  &f.CheckBoxa3, &f.CheckBoxa6, &f.CheckBoxa9, &f.CheckBoxDiverso,
                    &f.CheckBoxSomma, &f.CheckBoxSottrai};
}
template <class F>
auto Combo(F& f) {
  return std::array{&f.ComboBox1, &f.ComboBox2, &f.ComboBox3, &f.ComboBox4, &f.ComboBox5,
                    &f.ComboBox6, &f.ComboBox7, &f.ComboBox8, &f.ComboBox9};
}
template <class F>
auto Testi(F& f) {
  return std::array{&f.Edit1, &f.Edit10, &f.Edit11, &f.Edit12, &f.Edit13, &f.Edit14, &f.Edit2,
                    &f.Edit3, &f.Edit4,  &f.Edit5,  &f.Edit6,  &f.Edit7,  &f.Edit8,  &f.Edit9};
}
template <class F>
auto Radio(F& f) {
  return std::array{&f.RadioButton1,  &f.RadioButton10, &f.RadioButton11, &f.RadioButton12, &f.RadioButton13,
                    &f.RadioButton14, &f.RadioButton15, &f.RadioButton16, &f.RadioButton17, &f.RadioButton18,
                    &f.RadioButton19, &f.RadioButton2,  &f.RadioButton20, &f.RadioButton21, &f.RadioButton22,
                    &f.RadioButton23, &f.RadioButton3,  &f.RadioButton4,  &f.RadioButton5,  &f.RadioButton6,
                    &f.RadioButton7,  &f.RadioButton8,  &f.RadioButton9};
}
template <class F>
auto GruppiRadio(F& f) {
  return std::array{&f.RadioGroup1, &f.RadioGroup3, &f.RadioGroup4, &f.RadioGroup5};
}
template <class F>
auto Spin(F& f) {
  return std::array{&f.SpinEdit_g1, &f.SpinEdit_g2, &f.SpinEdit_m1, &f.SpinEdit_m2, &f.SpinEdit1, &f.SpinEdit2};
}

}  // namespace
}  // namespace qoStatMagForm

// Writes one value per line: boxes, combos, the two dates, texts, buttons, radio groups, numbers.
// CaricaConfigurazioneMag must read the same sequence.
bool TFormvStatis::SalvaConfigurazioneMag(const std::string& nome) const {
  using namespace qoStatMagForm;
  std::vector<std::string> r;
  for (const TCheckBox* c : Caselle(*this)) r.push_back(c->Checked ? "1" : "0");
  for (const TComboBox* c : Combo(*this)) r.push_back(std::to_string(static_cast<int>(c->ItemIndex)));
  // Dates are stored as whole day numbers, which drops the time of day and lets them be read back
  // as integers.
  r.push_back(std::to_string(static_cast<long long>(DateTimePicker1.Date)));
  r.push_back(std::to_string(static_cast<long long>(DateTimePicker2.Date)));
  for (const TEdit* e : Testi(*this)) r.push_back(PulisciTesto(e->Text));
  for (const TRadioButton* b : Radio(*this)) r.push_back(b->Checked ? "1" : "0");
  for (const TRadioGroup* g : GruppiRadio(*this)) r.push_back(std::to_string(static_cast<int>(g->ItemIndex)));
  for (const TSpinEdit* s : Spin(*this)) r.push_back(std::to_string(static_cast<int>(s->Value)));
  return SalvaRigheConfigurazione(nome, std::move(r), 90, MarcatoreConfigurazione);
}

void TFormvStatis::CaricaConfigurazioneMag(const std::string& nome) {
  using namespace qoStatMagForm;
  TStringList l;
  if (!l.LoadFromFile(nome)) {
    MostraErrore("Impossibile leggere il file: " + nome);
    return;
  }
  int n = 0;
  // Past the last line it returns an empty text and does not touch the list, so a file with too
  // few lines is still read to the end without an index out of range.
  auto riga = [&]() { return n < l.Count() ? l[n++] : (++n, std::string()); };
  bool errore = false;
  // The error flag is shared by all the numeric reads and examined once at the end, so one bad
  // number does not stop the remaining values from being loaded.
  auto numero = [&]() { return LeggiIntero(riga(), errore); };
  // Each value as the user would set it: the controls react ("Vendite" sets the kind boxes again).
  for (TCheckBox* c : Caselle(*this)) c->Checked = riga() != "0";
  // The list may be shorter than when the file was stored, for instance with fewer categories
  // defined, so the index is fitted to the current count.
  for (TComboBox* c : Combo(*this)) c->ItemIndex = LimitaIndice(numero(), c->Items.Count());
  DateTimePicker1.Date = numero();
  DateTimePicker2.Date = numero();
  for (TEdit* e : Testi(*this)) e->Text = riga();
  // Only the selected buttons are set. Selecting one clears the others in its container, so lines
  // holding "0" need no action.
  for (TRadioButton* b : Radio(*this))
    if (riga() != "0") b->Checked = true;
  for (TRadioGroup* g : GruppiRadio(*this)) g->ItemIndex = LimitaIndice(numero(), g->Items.Count());
  for (TSpinEdit* s : Spin(*this)) s->Value = numero();
  SegnalaDatiErrati(errore, nome);
}

void TFormvStatis::MemorizzaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", qoStatMagForm::kEstensione, "", "", true, false, nome);
  // The name starts empty, so if the chooser leaves it that way nothing is written.
  if (!qoStatMagForm::Vuoto(nome)) SalvaConfigurazioneMag(nome);
}

void TFormvStatis::CaricaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", qoStatMagForm::kEstensione, "", "", false, false, nome);
  if (!qoStatMagForm::Vuoto(nome)) CaricaConfigurazioneMag(nome);
}

void ApriAnalisiMagazzino() {
  // Both permissions are required; when the first is refused the second is not asked for.
  if (!ControllaAccesso(12, false, true) || !ControllaAccesso(15, false, true)) return;
  {
    TFormvStatis f;
    f.OpenDialog1.InitialDir = CartelleProgramma.CartellaProgramma;
    f.PageControl1.ActivePage = &f.TabSheet1;
    f.ShowModal();
    // Done while the form still exists, because the values are read from its controls. It happens
    // however the window was closed.
    f.SalvaImpostazioniAnalisiMag();
  }
  // Releases the analysed rows once the form is gone. The rest of StatoAnalisiMag stays, including
  // the dates offered at the next opening.
  StatoAnalisiMag.Lista.clear();
}
