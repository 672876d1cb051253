/*
 * Drives the window that analyses invoiced amounts: the user picks a period, filters, category
 * groups and a grouping, and the result lands in the grid JvSg as label, value, percentage and
 * chart mark. Parametri turns the controls into one plain structure, EseguiCalcoloFatturato works
 * on it, and sorting, exclusion, charts and printing then start from the grid rather than from the
 * archives. StatoFatturato and UltpStat outlive the window, carrying the dates, counters and last
 * preferences from one opening to the next. The preferences have to be saved before the parameters
 * are read, because the divisor travels through UltpStat. The Regola methods keep visibility and
 * the automatic title in step with the choices, and a configuration is stored as a list of lines
 * read back purely by position.
 */
#include "statistics/qoStatFattForm.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "archive/qoServAnag.h"
#include "common/qoTestoTemp.h"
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
#include "statistics/qoAnalisi.h"
#include "statistics/qoGrafici.h"

namespace qoStatFattForm {
namespace {

// Both the save and the load dialogs receive this extension, so they have to keep using the same
// constant to find each other's files.
constexpr const char* kEstensione = "~07";
constexpr const char* kFine = "ScNfilVx9Ukj";

// Blank means nothing but spaces and tabs; an empty string counts as blank too, because the search
// then finds no character and returns npos.
bool VuotoT(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// ScomponiData writes into a 16-bit year and 8-bit month and day, so the parts pass through locals
// of those types before being widened to int.
void Parti(TDateTime d, int& g, int& m, int& a) {
  int16_t aa;
  uint8_t mm, gg;
  ScomponiData(aa, mm, gg, d);
  g = gg, m = mm, a = aa;
}

// The leading number of a combo item ("05 Nome" -> 5), 0 when none.
int NumeroVoce(const std::string& voce) {
  // The scan stops at nine digits so that std::stoi stays within an int: "1234567890 X" gives
  // 123456789 instead of throwing.
  const std::string t = TogliSpazi(voce);
  size_t n = 0;
  while (n < t.size() && n < 9 && t[n] >= '0' && t[n] <= '9') ++n;
  return n ? std::stoi(t.substr(0, n)) : 0;
}

// The item text without its leading number and the blank after it, or whole with codice.
std::string NomeVoce(const std::string& voce, bool codice) {
  if (codice) return TogliSpazi(voce);
  const std::string t = TogliSpazi(voce);
  // The digits are skipped here and not converted, so no length limit is needed. "12 Rossi" gives
  // "Rossi", while an item made of digits alone gives an empty name.
  size_t n = 0;
  while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
  if (n < t.size() && t[n] == ' ') ++n;
  return TogliSpazi(t.substr(n));
}

// Category kinds of the seven groups (client A, B, C, item A, B, C, goods).
constexpr int kTipi[7] = {0, 1, 2, 3, 4, 5, 6};

}  // namespace
}  // namespace qoStatFattForm

// Each group of categories is laid out the same way inside its own box.
#define QO_GRUPPO_CAT(T, U, E, C, L, D)                                                       \
  Ctrl<&F::T>("tutte", 8, 18, 90, 17).Clic<&F::RegolaCategorie>(),                           \
      Ctrl<&F::U>("una sola cat. ", 8, 40, 110, 17).Clic<&F::RegolaCategorie>(),              \
      Ctrl<&F::C>(nullptr, 8, 60, 164, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }), \
      Ctrl<&F::E>("solo le categorie elencate", 8, 88, 164, 17).Clic<&F::RegolaCategorie>(), \
      Ctrl<&F::L>(nullptr, 8, 108, 164, 21), Ctrl<&F::D>("diverso", 8, 136, 80, 17)

// Layout table of the window, joined at compile time from the shared chart bar and the rows below,
// and handed to DisponiFinestra by the constructor. The list order inside the radio groups and
// combos matters, because other methods use the item index, or the item's first letter, as the
// value.
struct TabelleStatFatt {
  using F = TFormvStatisFatt;
  static constexpr auto kControlli = UnisciRighe(
      RigheBarraGrafici<F, &F::StampaClick, &F::OrdinaClick>(),
      std::to_array<RigaFinestra<F>>({
      Ctrl<&F::ToolButton_Calcolatrice>("Calc.").Suggerisce("Visualizza la calcolatrice").Clic<&F::CalcolatriceClick>(),
      Ctrl<&F::ToolButton_Chiudi>("Chiudi").Suggerisce("Chiude la finestra").Clic<&F::ChiudiClick>(),
      Ctrl<&F::PageControl1>().Allinea(alTop, 236),
      Ctrl<&F::TabSheet1>("  Dati      "),
      Ctrl<&F::TabSheet2>("Filtri         "),
      Ctrl<&F::TabSheet3>("  Vari       "),
      Ctrl<&F::TabSheet4>("Clienti"),
      Ctrl<&F::TabSheet5>("Prodotti"),
      // Page "Dati".
      Ctrl<&F::Label1>("dal", 8, 12, 24, 13),
      Ctrl<&F::DateTimePicker1>(nullptr, 34, 8, 104, 21),
      Ctrl<&F::Label2>("al", 150, 12, 16, 13),
      Ctrl<&F::DateTimePicker2>(nullptr, 170, 8, 104, 21),
      Ctrl<&F::CheckBox13>("Somma ai dati precedenti", 294, 10, 180, 17).Clic<&F::RegolaVari>(),
      Ctrl<&F::Label3>("Titolo", 8, 46, 40, 13),
      Ctrl<&F::Edit2>(nullptr, 52, 42, 440, 21),
      Ctrl<&F::CheckBox9>("crea ", 500, 44, 60, 17)
          .Suggerisce("Crea il titolo in modo automatico")
          .Con([](TCheckBox& c) { c.Checked = true; })
          .Clic<&F::RegolaVari>(),
      Ctrl<&F::CheckBox14>("utilizza categorie", 566, 44, 150, 17).Clic<&F::TitoloAutomaticoFatturato>(),
      Ctrl<&F::Label8>("Raggruppati per:", 8, 80, 100, 13),
      Ctrl<&F::ComboBox8>(nullptr, 110, 76, 220, 21).Con([](TComboBox& c) { c.Style = csDropDownList; })
          .Al<&TComboBox::OnChange, &F::TitoloAutomaticoFatturato>(),
      Ctrl<&F::GroupBox_Boll>(" Bollettari da analizzare ", 400, 72, 330, 130),
      Ctrl<&F::CheckListBox_Boll>(nullptr, 8, 18, 314, 104),
      // Page "Filtri".
      Ctrl<&F::RadioGroup3>(" Grafico ", 8, 4, 120, 120).Con([](TRadioGroup& r) {
        // The position is the mode: RegolaValori and ScriviGraficoFatturato cast the index to
        // ModoGraficoAnalisi, so a text inserted in the middle would shift the modes after it.
        for (const char* s : {"normale", "valori medi", "cumulativo", "con media", "media ..."}) r.Items.Add(s);
        r.ItemIndex = 0;
      }).Clic<&F::RegolaValori>(),
      Ctrl<&F::CheckBox1>("Diff.", 8, 132, 56, 17).Suggerisce("Effettua la differenza fra il valore e la media"),
      Ctrl<&F::SpinEdit2>(nullptr, 70, 130, 56, 22)
          .Suggerisce("Indica il numero degli ultimi valori che deve considerare nel calcolo della media")
          .Con([](TSpinEdit& s) {
            // The minimum of 1 keeps the count of latest values from reaching zero when the
            // average is computed.
            s.MinValue = 1;
            s.MaxValue = 100;
            s.Value = 3;
          }),
      Ctrl<&F::RadioGroup1>(" Utilizzare il ...", 136, 4, 150, 84).Con([](TRadioGroup& r) {
        // The index is compared with ufDettaglio, ufDocumento and ufNumeroDoc, so the order is
        // fixed. The window starts on the document total, which hides the product filters.
        for (const char* s : {"Dettaglio documento", "Totale documento", "N. di doc. emessi"}) r.Items.Add(s);
        r.ItemIndex = 1;
      }).Clic<&F::RegolaValori>(),
      Ctrl<&F::RadioGroup2>(" calcolando ... ", 136, 92, 150, 84).Con([](TRadioGroup& r) {
        // Just the starting pair; RegolaValori rebuilds this list and adds the quantity when the
        // analysis works on document detail.
        for (const char* s : {"l'imponibile", "il totale"}) r.Items.Add(s);
        r.ItemIndex = 0;
      }).Clic<&F::TitoloAutomaticoFatturato>(),
      Ctrl<&F::GroupBox1>(" Selezionare solo ... ", 294, 4, 452, 196),
      Ctrl<&F::Label9_art>("Articolo", 8, 22, 50, 13),
      Ctrl<&F::CheckBox21_cod>("Cod.", 60, 20, 50, 17),
      Ctrl<&F::Edit1_cod>(nullptr, 112, 18, 90, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaCod>(),
      Ctrl<&F::SpeedButton1_cod>("...", 204, 18, 22, 21).Clic<&F::CercaCod>(),
      Ctrl<&F::CheckBox21_des>("Des. ", 232, 20, 54, 17),
      Ctrl<&F::Edit1_des>(nullptr, 286, 18, 130, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaDes>(),
      Ctrl<&F::SpeedButton1_des>("...", 418, 18, 22, 21).Clic<&F::CercaDes>(),
      Ctrl<&F::CheckBox22>("Nome Cliente", 8, 48, 100, 17),
      Ctrl<&F::Edit4>(nullptr, 110, 46, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaNome>(),
      Ctrl<&F::JvXPButton1>("...", 262, 46, 22, 21).Clic<&F::CercaNome>(),
      Ctrl<&F::CheckBox23>("Città", 8, 74, 100, 17),
      Ctrl<&F::Edit5>(nullptr, 110, 72, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>().Al<&TControl::OnDblClick, &F::CercaCitta>(),
      Ctrl<&F::JvXPButton2>("...", 262, 72, 22, 21).Clic<&F::CercaCitta>(),
      Ctrl<&F::CheckBox24>("Provincia", 8, 100, 100, 17),
      Ctrl<&F::Edit6>(nullptr, 110, 98, 40, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>(),
      Ctrl<&F::CheckBox25>("Zona", 160, 100, 56, 17),
      Ctrl<&F::Edit7>(nullptr, 218, 98, 66, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; })
          .Al<&TEdit::OnChange, &F::FiltroChange>(),
      Ctrl<&F::CheckBox26>("parziale", 300, 48, 100, 17).Suggerisce("Ricerca parziale della parola"),
      Ctrl<&F::CheckBox27>("contenuto", 300, 70, 100, 17)
          .Suggerisce("La parola deve essere contenuta ")
          .Con([](TCheckBox& c) { c.Checked = true; }),
      Ctrl<&F::CheckBox28>("ric. lista", 300, 92, 100, 17).Suggerisce("Ricercare una lista di parole"),
      Ctrl<&F::CheckBoxDiverso>("diverso", 300, 114, 100, 17),
      Ctrl<&F::CheckBox_Per>("Analizzare dal", 8, 140, 110, 17)
          .Suggerisce("Consente di analizzare, per ogni anno, solo il periodo specificato"),
      Ctrl<&F::SpinEdit_g1>(nullptr, 120, 138, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31, s.Value = 1; }),
      Ctrl<&F::SpinEdit_m1>(nullptr, 166, 138, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 12, s.Value = 1; }),
      Ctrl<&F::Label10>("al", 214, 142, 16, 13),
      Ctrl<&F::SpinEdit_g2>(nullptr, 232, 138, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 31; }),
      Ctrl<&F::SpinEdit_m2>(nullptr, 278, 138, 44, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 12; }),
      // Page "Vari".
      Ctrl<&F::RadioGroup4>(" Utilizzare nei grafici  ", 8, 4, 260, 64).Con([](TRadioGroup& r) {
        // Index 1 makes ScriviGraficoFatturato cut the labels to the length in SpinEdit1; index 0
        // leaves them whole.
        for (const char* s : {"le descrizioni intere", "le descrizioni con lunghezza max"}) r.Items.Add(s);
        r.ItemIndex = 1;
      }).Clic<&F::RegolaVari>(),
      Ctrl<&F::SpinEdit1>(nullptr, 274, 40, 50, 22).Con([](TSpinEdit& s) { s.MinValue = 1, s.MaxValue = 100; }),
      Ctrl<&F::CheckBox10>("Dividere gli importi per il valore", 8, 78, 230, 17).Clic<&F::RegolaVari>(),
      Ctrl<&F::CheckBox_Conv>("Convertire da Lire a Euro se magg. di", 8, 102, 230, 17).Clic<&F::RegolaVari>(),
      Ctrl<&F::Edit_Imp>(nullptr, 242, 76, 90, 21).Al<&TWinControl::OnExit, &F::ImpExit>(),
      Ctrl<&F::RadioGroup5>(" Ordinare per ... ", 8, 120, 160, 84).Con([](TRadioGroup& r) {
        // The index is cast to OrdineAnalisi when sorting, so the order of these texts has to
        // follow that enumeration.
        for (const char* s : {"descrizione", "valore", "percentuale", "nessuno"}) r.Items.Add(s);
        r.ItemIndex = 3;
      }),
      Ctrl<&F::CheckBox11>("ordinamento crescente", 176, 130, 190, 17),
      Ctrl<&F::CheckBox12>("ordinare le successive analisi", 176, 152, 196, 17),
      Ctrl<&F::BitBtn4>("Ordina", 176, 176, 90, 27).Clic<&F::OrdinaClick>(),
      Ctrl<&F::CheckBox8>("Etichette con codice", 346, 6, 160, 17).Clic<&F::TitoloAutomaticoFatturato>(),
      Ctrl<&F::CheckBox4aa>("Anno a 4 cifre", 346, 28, 160, 17).Con([](TCheckBox& c) { c.Checked = true; }),
      Ctrl<&F::CheckBox_null>("Elimina le righe nulle", 346, 50, 160, 17)
          .Suggerisce("Elimina le righe con descrizione e valore nullo")
          .Con([](TCheckBox& c) { c.Checked = true; }),
      Ctrl<&F::GroupBox_perc>(nullptr, 400, 76, 300, 130),
      Ctrl<&F::RadioButton_Perc>("%", 10, 22, 40, 17).Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::RegolaEsclusione>(),
      Ctrl<&F::RadioButton_Imp>("Importi", 56, 22, 70, 17).Clic<&F::RegolaEsclusione>(),
      Ctrl<&F::Edit_Perc>(nullptr, 134, 20, 70, 21),
      Ctrl<&F::BitBtn_Perc>("Escludi", 10, 50, 90, 27).Clic<&F::EscludiClick>(),
      Ctrl<&F::CheckBox_Escl>("anche nelle successive analisi", 10, 90, 220, 17),
      // Page "Clienti".
      Ctrl<&F::Label11>("Clienti:", 8, 10, 44, 13),
      Ctrl<&F::ComboBox9>(nullptr, 54, 6, 70, 21).Con([](TComboBox& c) {
        c.Style = csDropDownList;
        // Parametri sends only the capitalised first letter, N, A or T, so these texts need
        // distinct initials.
        for (const char* s : {"nuovi", "abituali", "tutti"}) c.Items.Add(s);
        c.ItemIndex = 2;
      }),
      Ctrl<&F::GroupBox7>(nullptr, 130, 4, 200, 164),
      QO_GRUPPO_CAT(RadioButton15, RadioButton16, RadioButton17, ComboBox1, Edit12, CheckBoxa15),
      Ctrl<&F::GroupBox8>(nullptr, 336, 4, 200, 164),
      QO_GRUPPO_CAT(RadioButton18, RadioButton19, RadioButton20, ComboBox2, Edit13, CheckBoxa18),
      Ctrl<&F::GroupBox9>(nullptr, 542, 4, 200, 164),
      QO_GRUPPO_CAT(RadioButton21, RadioButton22, RadioButton23, ComboBox3, Edit14, CheckBoxa21),
      // Page "Prodotti".
      Ctrl<&F::Label9>("Attivare la selezione delle categorie dei prodotti", 8, 6, 400, 13).Clic<&F::Label9Click>(),
      Ctrl<&F::GroupBox3>(nullptr, 4, 24, 182, 164),
      QO_GRUPPO_CAT(RadioButton3, RadioButton4, RadioButton5, ComboBox4, Edit8, CheckBoxa3),
      Ctrl<&F::GroupBox4>(nullptr, 190, 24, 182, 164),
      QO_GRUPPO_CAT(RadioButton6, RadioButton7, RadioButton8, ComboBox5, Edit9, CheckBoxa6),
      Ctrl<&F::GroupBox5>(nullptr, 376, 24, 182, 164),
      QO_GRUPPO_CAT(RadioButton9, RadioButton10, RadioButton11, ComboBox6, Edit10, CheckBoxa9),
      Ctrl<&F::GroupBox6>(nullptr, 562, 24, 182, 164),
      QO_GRUPPO_CAT(RadioButton12, RadioButton13, RadioButton14, ComboBox7, Edit11, CheckBoxa12),

      Ctrl<&F::Panel1>(nullptr, 0, 0, 760, 48).Allinea(alBottom, 48),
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
      Ctrl<&F::BitBtn2>("Chiudi", 660, 10, 90, 28).Ancora(akRight | akTop),
  }));
};
#undef QO_GRUPPO_CAT

// The order counts: the grid gets its size, DisponiFinestra creates the layout with its starting
// values, then the menus and handlers are attached, and PreparaFinestraFatturato comes last
// because it fills controls that must already be in place.
TFormvStatisFatt::TFormvStatisFatt() : TForm("TFormvStatisFatt") {
  Menu = &MainMenu1;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2, .Aiuto = &BitBtn1, .Simboli = false},
                  PostoCornice::Conservato);
  Cornice.PaginaGuida = "analisi\\analisi_fatturato.html";
  JvSg.ColCount = 5;
  // One row more than the analysis can hold, for the fixed header in row 0.
  JvSg.RowCount = RIGHE_GRIGLIA_ANALISI + 1;
  JvSg.FixedRows = 1;
  JvSg.FixedCols = 0;
  JvSg.LeftCol = 0;
  JvSg.Col = 0;
  DisponiFinestra(*this,
                  {.Nome = "FormvStatisFatt", .Caption = "Analisi Fatturato", .Larghezza = 760, .Altezza = 640,
                   .Posizione = poScreenCenter},
                  TabelleStatFatt::kControlli);
  Grafici1 = MainMenu1.Items.Add("&Grafici");
  Grafici1->Add("Elabora", [this](TObject*) { ElaboraFatturato(); });
  Grafici1->AddSeparator();
  const char* voci[] = {"a &Barre", "&Circolare", "&Lineare", "&Orizzontale", "&Volumetrico", "a &Punti"};
  // The index is captured by value because the handler runs long after the loop has ended. It is
  // the chart number that Grafico receives, 0 to 5 for the single-series charts.
  for (int i = 0; i < 6; ++i) Grafici1->Add(voci[i], [this, i](TObject*) { Grafico(i); });
  Grafici1->AddSeparator();
  // Numbers 6 and 7 are the multiple charts; Grafico tells them apart with the test quale >= 6, so
  // a new single chart can't simply take the next number.
  Grafici1->Add("&Multiplo a barre", [this](TObject*) { Grafico(6); });
  Grafici1->Add("M&ultiplo lineare", [this](TObject*) { Grafico(7); });
  Grafici1->AddSeparator();
  // Setting ModalResult ends the ShowModal started in ApriAnalisiFatturato, which then saves the
  // preferences.
  Grafici1->Add("C&hiudi", [this](TObject*) { ModalResult = mrCancel; });
  Utilita1 = MainMenu1.Items.Add("&Utilità");
  Utilita1->Add("&Stampa", [this](TObject*) { Stampa(); });
  Utilita1->Add("&Ordina", [this](TObject*) { OrdinaRisultatiFatturato(); });
  Utilita1->Add("Calcolatrice", [](TObject*) { MostraCalcolatrice("", false); });
  OnResize = [this](TObject*) { Ridisponi(); };
  Cornice.OnShow = [this](TObject*) { Ridisponi(); };
  // Cells in the analyses' colours: values maroon, "%" navy, "Grafico" red, rows alternating.
  JvSg.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState) {
    // Row 0 is skipped so the header keeps its standard look, and nothing can be painted without a
    // canvas.
    if (r < 1 || !JvSg.Canvas) return;
    TCanvas& cv = *JvSg.Canvas;
    const AspettoCella a = AspettoCellaAnalisi(c, r, ParametriSys.ColoreRigheGriglia);
    cv.Brush.Color = a.Sfondo;
    cv.Brush.Style = bsSolid;
    cv.FillRect(rc);
    cv.Font.Color = a.Carattere;
    // The const view selects the reading form of Cells, so painting a cell can't alter the grid.
    const std::string t = static_cast<const TStringGrid&>(JvSg).Cells(c, r);
    // Right-aligned text ends 3 pixels before the edge: with the edge at 100 and a text 40 wide it
    // starts at 57. Left-aligned text starts 2 pixels in.
    const int x = a.Destra ? rc.Right - 3 - cv.TextWidth(t) : rc.Left + 2;
    // A clear brush lets the text be drawn over the row colour just painted, without a box of its
    // own behind it.
    cv.Brush.Style = bsClear;
    cv.TextRect(rc, x, rc.Top + 3, t);
  };
  PreparaFinestraFatturato();
}

// Gives the seven category groups one common shape, so the loops elsewhere needn't know the
// control names. The order is a contract: entry i goes with kTipi[i] and with Categorie[i] in
// Parametri, the three client groups first and then the four product groups.
std::array<GruppoCategorieFatt, 7> TFormvStatisFatt::Gruppi() const {
  // The cast lets the const methods share this table with those that change the controls; a const
  // caller should therefore only read through these pointers.
  auto* f = const_cast<TFormvStatisFatt*>(this);
  return {{{&f->GroupBox7, &f->RadioButton15, &f->RadioButton16, &f->RadioButton17, &f->ComboBox1, &f->Edit12, &f->CheckBoxa15},
           {&f->GroupBox8, &f->RadioButton18, &f->RadioButton19, &f->RadioButton20, &f->ComboBox2, &f->Edit13, &f->CheckBoxa18},
           {&f->GroupBox9, &f->RadioButton21, &f->RadioButton22, &f->RadioButton23, &f->ComboBox3, &f->Edit14, &f->CheckBoxa21},
           {&f->GroupBox3, &f->RadioButton3, &f->RadioButton4, &f->RadioButton5, &f->ComboBox4, &f->Edit8, &f->CheckBoxa3},
           {&f->GroupBox4, &f->RadioButton6, &f->RadioButton7, &f->RadioButton8, &f->ComboBox5, &f->Edit9, &f->CheckBoxa6},
           {&f->GroupBox5, &f->RadioButton9, &f->RadioButton10, &f->RadioButton11, &f->ComboBox6, &f->Edit10, &f->CheckBoxa9},
           {&f->GroupBox6, &f->RadioButton12, &f->RadioButton13, &f->RadioButton14, &f->ComboBox7, &f->Edit11, &f->CheckBoxa12}}};
}

// Puts the window in its starting state: headers, dates, category lists, groupings and remembered
// preferences. It ends with the Regola methods, since they work out visibility and title from the
// values set here.
void TFormvStatisFatt::PreparaFinestraFatturato() {
  const char* teste[] = {"", "Valore", "%", "Grafico", "N."};
  for (int c = 0; c < 5; ++c) JvSg.Cells(c, 0) = teste[c];
  // The counters belong to the shared state and would otherwise still show the figures of an
  // earlier window.
  StatoFatturato.Clienti = StatoFatturato.Movimenti = 0;
  // The whole current year is proposed the first time only; later openings find the dates that
  // SalvaPreferenze stored.
  if (!StatoFatturato.DateImpostate) {
    const int anno = AnnoData(Date());
    StatoFatturato.DateImpostate = true;
    StatoFatturato.DataDa = static_cast<int32_t>(CodificaData(1, 1, anno));
    StatoFatturato.DataA = static_cast<int32_t>(CodificaData(31, 12, anno));
    // Start month and year of the analysis, read when a chart has to pad its first series, so they
    // are given a value together with the dates.
    StatoFatturato.MeseDa = 1, StatoFatturato.AnnoDa = anno;
  }
  DateTimePicker1.Date = StatoFatturato.DataDa;
  DateTimePicker2.Date = StatoFatturato.DataA;
  const auto gruppi = Gruppi();
  for (int i = 0; i < 7; ++i) {
    const int tipo = qoStatFattForm::kTipi[i];
    gruppi[i].Gruppo->Caption = LeggiTitoloCategoria(tipo);
    gruppi[i].Combo->Items.Clear();
    // Categories with a blank name, or with a name that is just their own number, are left out:
    // number 7 called "7" isn't offered. The list position is therefore not the category number,
    // which NumeroVoce reads back from the item text.
    for (int n = 1; n <= 250; ++n)
      if (!qoStatFattForm::VuotoT(LeggiNomeCategoria(tipo, n, 1)) && LeggiNomeCategoria(tipo, n, 1) != std::to_string(n))
        gruppi[i].Combo->Items.Add(FormattaCategoriaNumeroNome(tipo, n, 0));
    // Selecting the first item avoids an index of -1; an empty list is left alone.
    if (gruppi[i].Combo->Items.Count() > 0) gruppi[i].Combo->ItemIndex = 0;
    gruppi[i].Tutte->Checked = true;
  }
  ComboBox8.Items.Clear();
  for (int g = 1; g <= RAGGRUPPAMENTI_FATTURATO; ++g) ComboBox8.Items.Add(VoceRaggruppamentoFatturato(g));
  // Items were added from grouping 1 onwards, so the list index is the grouping number less one.
  ComboBox8.ItemIndex = rfMese - 1;
  ComboBox9.ItemIndex = 2;
  RegolaCategorie();
  SpinEdit1.Value = UltpStat.pStatVal4;
  // Brings whatever number was stored back to 0 or 1, negatives included: -1 % 2 is -1, plus 2 is
  // 1, and 1 % 2 stays 1.
  RadioGroup4.ItemIndex = ((UltpStat.pStatVal3 % 2) + 2) % 2;
  CheckBox10.Checked = UltpStat.pStatVal2;
  // A zero amount is shown as an empty box, and SalvaPreferenze turns an empty box back into zero.
  Edit_Imp.Text = NumeroNonZero(UltpStat.pStatVal1) ? FormattaNumero(10, false, UltpStat.pStatVal1) : "";
  Caption = "Analisi";
  SpinEdit_g1.Value = 1;
  SpinEdit_m1.Value = 1;
  int g, m, a;
  // The yearly period runs by default from 1 January to today's day and month.
  qoStatFattForm::Parti(Date(), g, m, a);
  SpinEdit_g2.Value = g;
  SpinEdit_m2.Value = m;
  // Series: only for a kind with several, the current one ticked.
  GroupBox_Boll.Visible = !BollettarioUnico();
  CheckListBox_Boll.Items.Clear();
  if (GroupBox_Boll.Visible) {
    // Series are added in number order, so the list index is the series number, as the tick below
    // and Parametri both assume.
    for (int i = 0; i < NUM_BOLLETTARI; ++i) CheckListBox_Boll.Items.Add(LeggiNomeBollettario(i));
    CheckListBox_Boll.Checked(LeggiBollettario()) = true;
  }
  RegolaValori();
  RegolaVari();
  RegolaEsclusione();
  Ridisponi();
}

// Recomputes column widths and group boxes from the current page size; it runs on show, on resize
// and at the end of the preparation.
void TFormvStatisFatt::Ridisponi(TObject*) {
  LarghezzeColonneAnalisi(JvSg);
  // The selection groups share their pages' width: on "Prodotti" four groups of a quarter each (the
  // last takes the rest), on "Clienti" three groups of a third of what the captions' 130 pixels leave.
  if (TWinControl* pagina = GroupBox3.Parent()) {
    const int w = pagina->ClientWidth();
    // For a page 752 wide a quarter is 752 / 4 - 4 = 184, so the boxes start at 4, 192 and 380,
    // and the last one starts at 568 with the remaining 180. Below 120 pixels a box stops
    // shrinking, so on a very narrow page the last ones run past the edge.
    const int quarto = std::max(120, w / 4 - 4);
    int x = 4;
    for (TGroupBox* g : {&GroupBox3, &GroupBox4, &GroupBox5}) {
      g->Left = x;
      g->Width = quarto;
      x += quarto + 4;
    }
    GroupBox6.Left = x;
    GroupBox6.Width = std::max(120, w - x - 4);
  }
  if (TWinControl* pagina = GroupBox7.Parent()) {
    // For a page 752 wide this gives 622 / 3 - 6 = 201, with the boxes at 130, 337 and 544.
    const int terzo = std::max(120, (pagina->ClientWidth() - 130) / 3 - 6);
    int x = 130;
    for (TGroupBox* g : {&GroupBox7, &GroupBox8, &GroupBox9}) {
      g->Left = x;
      g->Width = terzo;
      x += terzo + 6;
    }
  }
}

// Adapts the window to the kind of value analysed and to the chart mode. ElaboraFatturato calls it
// again after a calculation because it also refreshes the counters of clients and movements.
void TFormvStatisFatt::RegolaValori(TObject*) {
  Label16.Caption = FormattaInteroVuoto(StatoFatturato.Clienti);
  Label4.Caption = FormattaInteroVuoto(StatoFatturato.Movimenti);
  // No selection is -1, which the clamp turns into the normal mode.
  const int modo = std::clamp(static_cast<int>(RadioGroup3.ItemIndex), 0, 4);
  Label17.Caption = DidascaliaModoGrafico(static_cast<ModoGraficoAnalisi>(modo));
  // The difference from the average makes sense only in the modes that have one; the number of
  // latest values belongs to mode 4 alone.
  CheckBox1.Visible = modo == 1 || modo == 3 || modo == 4;
  SpinEdit2.Visible = modo == 4;
  const int u = RadioGroup1.ItemIndex;
  if (u == ufDettaglio || u == ufDocumento) {
    // Clearing the list loses the selection, so it is taken first and then wrapped to the new
    // length. Going from detail to document total, "la quantità" at index 2 becomes 2 % 2 = 0, the
    // taxable amount, while index 1 stays where it was.
    const int prima = std::max(0, static_cast<int>(RadioGroup2.ItemIndex));
    RadioGroup2.Items.Clear();
    RadioGroup2.Items.Add("l'imponibile");
    RadioGroup2.Items.Add("il totale");
    if (u == ufDettaglio) RadioGroup2.Items.Add("la quantità");
    RadioGroup2.ItemIndex = prima % RadioGroup2.Items.Count();
    RadioGroup2.Enabled = true;
  } else {
    // Counting documents involves no amount, so the choice is locked; ElaboraFatturato passes 0
    // for it when showing the results.
    RadioGroup2.Enabled = false;
  }
  // Articles and product categories exist only on document lines, so their filters appear just for
  // the detail. Hiding them doesn't clear them: they come back with the same contents.
  const bool dettaglio = u == ufDettaglio;
  for (TGroupBox* g : {&GroupBox3, &GroupBox4, &GroupBox5, &GroupBox6}) {
    g->Enabled = dettaglio;
    g->Visible = dettaglio;
  }
  // The label takes the place of the hidden product groups, and clicking it switches to the
  // detail.
  Label9.Visible = !dettaglio;
  for (TControl* c : std::initializer_list<TControl*>{&CheckBox21_cod, &CheckBox21_des, &Edit1_cod, &Edit1_des,
                                                      &SpeedButton1_cod, &SpeedButton1_des, &Label9_art})
    c->Visible = dettaglio;
  // The title begins with the name of the value, which may have just changed.
  TitoloAutomaticoFatturato();
}

// Lets the user edit only the box that goes with the chosen option: the combo for a single
// category, the text for a list, neither for all categories.
void TFormvStatisFatt::RegolaCategorie(TObject*) {
  for (const GruppoCategorieFatt& g : Gruppi()) {
    g.Combo->Enabled = g.Una->Checked;
    g.Lista->Enabled = g.Elencate->Checked;
  }
  TitoloAutomaticoFatturato();
}

// Settles the controls that depend on one another on the "Vari" page and the dates, then rebuilds
// the title.
void TFormvStatisFatt::RegolaVari(TObject*) {
  SpinEdit1.Visible = RadioGroup4.ItemIndex == 1;
  // Division and conversion share the single value box Edit_Imp, so ticking one hides the other.
  // Should both be ticked, for instance after loading a configuration, the division stays visible
  // and the conversion is hidden.
  CheckBox_Conv.Visible = !CheckBox10.Checked;
  CheckBox10.Visible = !CheckBox_Conv.Checked || CheckBox10.Checked;
  Edit_Imp.Visible = CheckBox10.Checked || CheckBox_Conv.Checked;
  // The value box stands beside the ticked one.
  Edit_Imp.Top = (CheckBox10.Checked ? CheckBox10.Top : CheckBox_Conv.Top) - 2;
  CheckBox14.Visible = CheckBox9.Checked;
  // While new results are added to the previous ones the period can't be edited.
  DateTimePicker1.Enabled = !CheckBox13.Checked;
  DateTimePicker2.Enabled = !CheckBox13.Checked;
  TitoloAutomaticoFatturato();
}

// The texts around the exclusion depend on whether the limit is a percentage or an amount, and on
// the name of the analysed value. The group caption is used again by EscludiRisultatiFatturato.
void TFormvStatisFatt::RegolaEsclusione(TObject*) {
  const DidascalieEsclusione d = DidascalieEsclusioneAnalisi(
      RadioButton_Perc.Checked, IntestazioneValoreFatturato(RadioGroup1.ItemIndex, RadioGroup2.ItemIndex));
  GroupBox_perc.Caption = d.Gruppo;
  CheckBox_Escl.Hint = d.Successive;
  BitBtn_Perc.Hint = d.Escludi;
}

void TFormvStatisFatt::TitoloAutomaticoFatturato(TObject*) {
  // With the box unticked the title belongs to the user and must not be overwritten.
  if (!CheckBox9.Checked) return;
  const bool codice = CheckBox8.Checked;
  const std::string valore = IntestazioneValoreFatturato(RadioGroup1.ItemIndex, RadioGroup2.ItemIndex);
  std::string mezzo;
  // With the grouping "05 Nome" and one single category "12 Rossi", without codes, the middle part
  // is "Analisi x Nome/Rossi [value]". Groups set to all or to a list add nothing.
  if (CheckBox14.Checked) {
    mezzo = "Analisi x " + qoStatFattForm::NomeVoce(ComboBox8.Text, codice);
    for (const GruppoCategorieFatt& g : Gruppi())
      if (g.Una->Checked) mezzo += "/" + qoStatFattForm::NomeVoce(g.Combo->Text, codice);
    mezzo += " [" + valore + "]";
  } else {
    mezzo = qoStatFattForm::NomeVoce(ComboBox8.Text, codice);
  }
  // Before the first analysis the period may be empty; the trim then removes the blank left at the
  // end.
  Edit2.Text = TogliSpazi(valore + " " + mezzo + " " + StatoFatturato.PeriodoAnalisi);
}

// Typing in a filter ticks its box and emptying it removes the tick, so a filter with text is
// active without a further click. The sender decides which pair is touched.
void TFormvStatisFatt::FiltroChange(TObject* o) {
  const std::pair<TEdit*, TCheckBox*> coppie[] = {{&Edit1_cod, &CheckBox21_cod}, {&Edit1_des, &CheckBox21_des},
                                                  {&Edit4, &CheckBox22},         {&Edit5, &CheckBox23},
                                                  {&Edit6, &CheckBox24},         {&Edit7, &CheckBox25}};
  for (const auto& [e, c] : coppie)
    if (o == e) c->Checked = !qoStatFattForm::VuotoT(e->Text);
}

// The choice starts from the text already in the box, so if the picker writes nothing the filter
// keeps its old value.
void TFormvStatisFatt::Cerca(TEdit& e, int campo, bool articoli) {
  std::string v = e.Text;
  ScegliValoreCampo(campo, articoli ? ArchArticoli : ArchClienti, e.Text, v);
  e.Text = v;
}

void TFormvStatisFatt::Label9Click(TObject*) {
  RadioGroup1.ItemIndex = ufDettaglio;
  // Called directly so that the product groups appear whether or not setting the index raises a
  // click.
  RegolaValori();
}

void TFormvStatisFatt::ImpExit(TObject*) { Edit_Imp.Text = RiformattaNumero(Edit_Imp.Text, 17, true); }

void TFormvStatisFatt::CalcolatriceClick(TObject*) { MostraCalcolatrice("", false); }

// The mark in column 3 decides which rows enter the chart: ScriviGraficoFatturato takes those
// holding "Si".
void TFormvStatisFatt::GrigliaDblClick(TObject*) { InvertiGraficoAnalisi(JvSg, JvSg.Row); }

// Takes a snapshot of the controls, so that the calculation never has to touch the window. Call
// SalvaPreferenze first: the divisor is read from UltpStat and not from its box.
ParametriFatturato TFormvStatisFatt::Parametri() const {
  ParametriFatturato p;
  qoStatFattForm::Parti(DateTimePicker1.Date, p.GiornoDa, p.MeseDa, p.AnnoDa);
  qoStatFattForm::Parti(DateTimePicker2.Date, p.GiornoA, p.MeseA, p.AnnoA);
  p.Raggruppamento = LeggiRaggruppamentoFatturato(ComboBox8.Text);
  p.Utilizzo = std::clamp(static_cast<int>(RadioGroup1.ItemIndex), 0, 2);
  p.Calcolo = std::clamp(static_cast<int>(RadioGroup2.ItemIndex), 0, 2);
  const auto gruppi = Gruppi();
  for (int i = 0; i < 7; ++i) {
    const GruppoCategorieFatt& g = gruppi[i];
    SelezioneCategoria& s = p.Categorie[i];
    // 0 stands for all categories, 1 for the single one in the combo, 2 for those in the text
    // list. Number and list are copied in any case, so Modo says which of them counts.
    s.Modo = g.Una->Checked ? 1 : g.Elencate->Checked ? 2 : 0;
    // An empty combo gives the number 0, which no listed category has, since they start at 1.
    s.Numero = qoStatFattForm::NumeroVoce(g.Combo->Text);
    s.Lista = g.Lista->Text;
    s.Diverso = g.Diverso->Checked;
  }
  const std::string tipo = ComboBox9.Text;
  // "nuovi" becomes 'N' and "abituali" becomes 'A'; without a text the result is 'T', for no
  // restriction.
  p.TipoClienti = tipo.empty() ? 'T' : static_cast<char>(MaiuscoloCarattere(tipo[0]));
  // The order fixes the meaning of Filtri: article code, article description, client name, city,
  // province, zone.
  const std::pair<const TCheckBox*, const TEdit*> filtri[] = {{&CheckBox21_cod, &Edit1_cod}, {&CheckBox21_des, &Edit1_des},
                                                              {&CheckBox22, &Edit4},         {&CheckBox23, &Edit5},
                                                              {&CheckBox24, &Edit6},         {&CheckBox25, &Edit7}};
  for (int i = 0; i < 6; ++i) p.Filtri[i] = {filtri[i].first->Checked, filtri[i].second->Text};
  p.Parziale = CheckBox26.Checked, p.Contenuto = CheckBox27.Checked, p.RicLista = CheckBox28.Checked;
  p.Diverso = CheckBoxDiverso.Checked;
  p.PerAnno = CheckBox_Per.Checked;
  p.GiornoPer1 = SpinEdit_g1.Value, p.MesePer1 = SpinEdit_m1.Value;
  p.GiornoPer2 = SpinEdit_g2.Value, p.MesePer2 = SpinEdit_m2.Value;
  // Both limits are needed: the list is empty when the document kind has a single series, and
  // Serie then keeps its initial values.
  for (int i = 0; i < NUM_BOLLETTARI && i < CheckListBox_Boll.Items.Count(); ++i) p.Serie[i] = CheckListBox_Boll.Checked(i);
  p.Anno4 = CheckBox4aa.Checked;
  p.Somma = CheckBox13.Checked;
  p.Lire = CheckBox_Conv.Checked;
  p.Dividi = CheckBox10.Checked;
  p.Divisore = UltpStat.pStatVal1;
  return p;
}

// Copies the choices worth remembering into the shared state. It runs before each calculation and
// once more when the window closes, so they are kept even if nothing was calculated.
void TFormvStatisFatt::SalvaPreferenze() const {
  UltpStat.pStatVal4 = SpinEdit1.Value;
  UltpStat.pStatVal3 = RadioGroup4.ItemIndex;
  UltpStat.pStatVal2 = CheckBox10.Checked;
  // A blank box is taken as zero directly, without going through the reading function that can
  // warn the user.
  UltpStat.pStatVal1 = qoStatFattForm::VuotoT(Edit_Imp.Text) ? 0 : LeggiNumeroAvvisa(Edit_Imp.Text, 10);
  StatoFatturato.DataDa = static_cast<int32_t>(DateTimePicker1.Date);
  StatoFatturato.DataA = static_cast<int32_t>(DateTimePicker2.Date);
}

// Runs a whole analysis: it saves the preferences, takes the parameters, calculates, fills the
// grid and then applies sorting and exclusion if they are wanted on later analyses too.
void TFormvStatisFatt::ElaboraFatturato() {
  // These groupings are built from document lines, so the detail is forced; RegolaValori has to
  // follow to show the matching controls before the parameters are read.
  if (RaggruppamentoSuRighe(LeggiRaggruppamentoFatturato(ComboBox8.Text)) && RadioGroup1.ItemIndex != ufDettaglio) {
    RadioGroup1.ItemIndex = ufDettaglio;
    RegolaValori();
  }
  SalvaPreferenze();
  const ParametriFatturato p = Parametri();
  // When the calculation reports failure the grid, the period and the title stay as they were.
  if (!EseguiCalcoloFatturato(p)) return;
  // The period has to be stored before the title is rebuilt, because the title ends with it.
  StatoFatturato.PeriodoAnalisi =
      "dal " + FormattaData(p.GiornoDa, p.MeseDa, p.AnnoDa) + " al " + FormattaData(p.GiornoA, p.MeseA, p.AnnoA);
  Caption = "Analisi " + StatoFatturato.PeriodoAnalisi;
  TitoloAutomaticoFatturato();
  // From here on the parameters recorded with the results are used, so the grid heading and the
  // charts describe the data really held.
  const ParametriFatturato& u = StatoFatturato.Ultima;
  raggruppamento_ = u.Raggruppamento;
  // Grouping and label mode are fixed at this moment: changing the controls afterwards doesn't
  // affect charts of the present results until the next run.
  modoDescrizioni_ = RadioGroup4.ItemIndex;
  std::string nome = NomeRaggruppamentoFatturato(u.Raggruppamento);
  MostraRisultatiFatturato(JvSg, nome, u.Utilizzo, u.Utilizzo == ufNumeroDoc ? 0 : p.Calcolo, CheckBox_null.Checked);
  RegolaValori();
  // Sorting is skipped when the order is "nessuno", and it comes before the exclusion, which
  // therefore works on the rows in their final order.
  if (CheckBox12.Checked && RadioGroup5.ItemIndex != oaNessuno) OrdinaRisultatiFatturato();
  if (CheckBox_Escl.Checked) EscludiRisultatiFatturato();
}

void TFormvStatisFatt::OrdinaRisultatiFatturato() {
  OrdinaGrigliaAnalisi(JvSg, static_cast<OrdineAnalisi>(std::clamp(static_cast<int>(RadioGroup5.ItemIndex), 0, 3)),
                       CheckBox11.Checked);
}

void TFormvStatisFatt::EscludiRisultatiFatturato() {
  EscludiRigheAnalisi(JvSg, Edit_Perc.Text, RadioButton_Perc.Checked, GroupBox_perc.Caption);
}

// Collects the marked grid rows as chart points and passes them on with the chosen mode. The
// number of points written ends up in puntiScritti_, which PuntiPerSerieFatturato needs
// afterwards.
bool TFormvStatisFatt::ScriviGraficoFatturato(bool multi) {
  const int r = ContaRigheAnalisi(JvSg);
  DatiGraficoAnalisi d;
  d.Titolo = Edit2.Text;
  // Labels of periods are never shortened, since a cut date would no longer tell one period from
  // another.
  const bool taglia = modoDescrizioni_ == 1 && !RaggruppamentoPeriodo(raggruppamento_);
  // Turns false at the first row left out; with a gap the rows no longer follow the calendar and
  // can't be padded.
  bool tutte = true;
  for (int i = 1; i < r; ++i) {
    if (JvSg.Cells(3, i) != std::string("Si")) {
      tutte = false;
      continue;
    }
    std::string e = JvSg.Cells(0, i);
    // The lower limit of 0 stops a negative length from becoming a huge unsigned one. With a
    // length of 5, "Lombardia" becomes "Lomba".
    if (taglia) e = TogliSpazi(e.substr(0, static_cast<size_t>(std::max(0, static_cast<int>(SpinEdit1.Value)))));
    // A label left blank is replaced by "*", so each point has something to show.
    d.Punti.push_back({qoStatFattForm::VuotoT(e) ? "*" : e, JvSg.Cells(1, i)});
  }
  d.PuntiPerSerie = PuntiPerSerieRaggruppamento(NomeRaggruppamentoFatturato(raggruppamento_));
  // Each series one calendar year: the first year's periods before the first row pad the first
  // series, when the rows are the analysis's own (none left out, not sorted).
  if (tutte && RadioGroup5.ItemIndex == oaNessuno && raggruppamento_ == StatoFatturato.Ultima.Raggruppamento) {
    // Local copies let the callback below hold plain values instead of a pointer to the window.
    const int g = raggruppamento_;
    const bool anno4 = StatoFatturato.Ultima.Anno4;
    // The callback writes labels for periods that have no row, with the grouping and year format
    // of the last analysis so that they match the others.
    d.PeriodiIniziali = PeriodiInizialiAnalisi(d.PuntiPerSerie, StatoFatturato.MeseDa, StatoFatturato.AnnoDa,
                                               StatoFatturato.RigheTolte, [g, anno4](int gg, int m, int a) { return EtichettaDataAnalisi(g, gg, m, a, anno4); });
  }
  const OpzioniGraficoAnalisi o{.Modo = static_cast<ModoGraficoAnalisi>(std::clamp(static_cast<int>(RadioGroup3.ItemIndex), 0, 4)),
                                .Diff = CheckBox1.Checked,
                                .Ultimi = SpinEdit2.Value,
                                .Multi = multi};
  return ::ScriviGraficoTabella(d, o, puntiScritti_);
}

// In the two averaging modes the series length is the number of points just written, so this is
// valid only after ScriviGraficoFatturato. In the other modes it comes from the grouping.
int TFormvStatisFatt::PuntiPerSerieFatturato() const {
  const int m = RadioGroup3.ItemIndex;
  if (m == mgValoriMedi || m == mgMediaRelativa) return puntiScritti_;
  return PuntiPerSerieRaggruppamento(NomeRaggruppamentoFatturato(raggruppamento_));
}

void TFormvStatisFatt::Grafico(int quale) {
  // Writing comes first and stops everything if it fails: the display step relies on the data, and
  // the series length on the count it leaves.
  if (!ScriviGraficoFatturato(quale >= 6)) return;
  MostraGraficoAnalisi(quale, quale >= 6 ? PuntiPerSerieFatturato() : 0);
}

// Prints the grid with the counts of clients and movements as a note. The temporary text is
// emptied before the line is added, so nothing from an earlier use gets into the print, and it is
// saved before printing starts.
void TFormvStatisFatt::Stampa() {
  const int r = ContaRigheAnalisi(JvSg);
  if (r < 1) return;
  CopiaGrigliaAnteprima(JvSg);
  SvuotaTestoTemp();
  AggiungiRigaTemp("Clienti: " + std::string(Label16.Caption) + "  Movimenti: " + std::string(Label4.Caption));
  SalvaTestoTemp('1');
  StampaDatiGrigliaNote(JvSg, 39, 0, 2, 0, r, r - 1, {0, 1, 2}, FlagColonne,
                        FormattaDataStampa() + "Analisi " + std::string(Edit2.Text), true, false);
}

// ---------------------------------------------------------------------------------------------
// "~07" configurations

namespace qoStatFattForm {
namespace {

// This order is the file format: saving and loading both walk the same array, so inserting,
// removing or moving an entry shifts the lines after it in files already stored. The template
// serves both a const window when saving and a modifiable one when loading.
template <class F>
auto Caselle(F& f) {
  return std::array{&f.CheckBox_Conv, &f.CheckBox_null, &f.CheckBox_Per, &f.CheckBox1, &f.CheckBox10, &f.CheckBox11,
                    &f.CheckBox12, &f.CheckBox13, &f.CheckBox14, &f.CheckBox21_cod, &f.CheckBox21_des, &f.CheckBox22,
                    &f.CheckBox23, &f.CheckBox24, &f.CheckBox25, &f.CheckBox26, &f.CheckBox27, &f.CheckBox28,
                    &f.CheckBox4aa, &f.CheckBox8, &f.CheckBox9, &f.CheckBoxa12, &f.CheckBoxa15, &f.CheckBoxa18,
                    &f.CheckBoxa21, &f.CheckBoxa3, &f.CheckBoxa6, &f.CheckBoxa9, &f.CheckBoxDiverso};
}
// What gets stored is the list index, not the category number in the text.
template <class F>
auto Combo(F& f) {
  return std::array{&f.ComboBox1, &f.ComboBox2, &f.ComboBox3, &f.ComboBox4, &f.ComboBox5,
                    &f.ComboBox6, &f.ComboBox7, &f.ComboBox8, &f.ComboBox9};
}
template <class F>
auto Testi(F& f) {
  return std::array{&f.Edit_Imp, &f.Edit1_cod, &f.Edit1_des, &f.Edit10, &f.Edit11, &f.Edit12, &f.Edit13, &f.Edit14,
                    &f.Edit2, &f.Edit4, &f.Edit5, &f.Edit6, &f.Edit7, &f.Edit8, &f.Edit9};
}
// The buttons follow the order of their names and not the groups they belong to; the loader
// therefore treats each one by itself.
template <class F>
auto Radio(F& f) {
  return std::array{&f.RadioButton10, &f.RadioButton11, &f.RadioButton12, &f.RadioButton13, &f.RadioButton14,
                    &f.RadioButton15, &f.RadioButton16, &f.RadioButton17, &f.RadioButton18, &f.RadioButton19,
                    &f.RadioButton20, &f.RadioButton21, &f.RadioButton22, &f.RadioButton23, &f.RadioButton3,
                    &f.RadioButton4, &f.RadioButton5, &f.RadioButton6, &f.RadioButton7, &f.RadioButton8,
                    &f.RadioButton9};
}
template <class F>
auto GruppiRadio(F& f) {
  return std::array{&f.RadioGroup1, &f.RadioGroup2, &f.RadioGroup3, &f.RadioGroup4, &f.RadioGroup5};
}
// The four period boxes come first, then the label length and the number of latest values.
template <class F>
auto Spin(F& f) {
  return std::array{&f.SpinEdit_g1, &f.SpinEdit_g2, &f.SpinEdit_m1, &f.SpinEdit_m2, &f.SpinEdit1, &f.SpinEdit2};
}

}  // namespace
}  // namespace qoStatFattForm

// Writes one line per value: 29 check boxes, 1 for the series, 9 combos, 2 dates, 15 texts, 21
// radio buttons, 5 radio groups and 6 number boxes, 88 in total. CaricaConfigurazioneFatturato
// must read them in the same sequence.
bool TFormvStatisFatt::SalvaConfigurazioneFatturato(const std::string& nome) const {
  using namespace qoStatFattForm;
  std::vector<std::string> r;
  for (const TCheckBox* c : Caselle(*this)) r.push_back(c->Checked ? "1" : "0");
  std::string serie;
  // One letter per series, such as "SNS" for the first and third of three. The line is added even
  // when the list is empty, so the following ones keep their position.
  for (int i = 0; i < CheckListBox_Boll.Items.Count(); ++i) serie += CheckListBox_Boll.Checked(i) ? 'S' : 'N';
  r.push_back(serie);
  for (const TComboBox* c : Combo(*this)) r.push_back(std::to_string(static_cast<int>(c->ItemIndex)));
  // Dates are stored as whole day numbers, without any time of day.
  r.push_back(std::to_string(static_cast<long long>(DateTimePicker1.Date)));
  r.push_back(std::to_string(static_cast<long long>(DateTimePicker2.Date)));
  for (const TEdit* e : Testi(*this)) r.push_back(TogliSpazi(PulisciTesto(e->Text)));
  for (const TRadioButton* b : Radio(*this)) r.push_back(b->Checked ? "1" : "0");
  for (const TRadioGroup* g : GruppiRadio(*this)) r.push_back(std::to_string(static_cast<int>(g->ItemIndex)));
  for (const TSpinEdit* s : Spin(*this)) r.push_back(std::to_string(static_cast<int>(s->Value)));
  return SalvaRigheConfigurazione(nome, std::move(r), 60, kFine);
}

// Restores the controls line by line in the order used for saving. If the file can't be loaded,
// the window isn't touched.
void TFormvStatisFatt::CaricaConfigurazioneFatturato(const std::string& nome) {
  using namespace qoStatFattForm;
  TStringList l;
  if (!l.LoadFromFile(nome)) return;
  int n = 0;
  // Past the end of the file it hands back an empty string, so a short file doesn't lead to
  // reading outside the list.
  auto riga = [&]() { return n < l.Count() ? l[n++] : (++n, std::string()); };
  bool errore = false;
  // A line that isn't a number counts as 0 and raises the flag, but the reading goes on so the
  // next values stay aligned; the user is told once at the end.
  auto numero = [&]() {
    double v = 0;
    if (!ConvertiTestoNumero(riga(), v, 0)) {
      errore = true;
      return 0;
    }
    return static_cast<int>(ArrotondaIntero(v));
  };
  for (TCheckBox* c : Caselle(*this)) c->Checked = riga() != "0";
  const std::string serie = riga();
  // A saved text shorter than the present list leaves the remaining series unticked, and extra
  // letters are ignored.
  for (int i = 0; i < CheckListBox_Boll.Items.Count(); ++i)
    CheckListBox_Boll.Checked(i) = i < static_cast<int>(serie.size()) && (serie[i] == 'S' || serie[i] == 's');
  for (TComboBox* c : Combo(*this)) c->ItemIndex = numero();
  DateTimePicker1.Date = numero();
  DateTimePicker2.Date = numero();
  for (TEdit* e : Testi(*this)) e->Text = riga();
  // Only the ticked buttons are set, since ticking one clears the others in its box. The line is
  // consumed in either case, which keeps the position right.
  for (TRadioButton* b : Radio(*this))
    if (riga() != "0") b->Checked = true;
  for (TRadioGroup* g : GruppiRadio(*this)) g->ItemIndex = numero();
  for (TSpinEdit* s : Spin(*this)) s->Value = numero();
  // Visibility and lists are brought in line with the loaded values. With the automatic title on,
  // these calls also rebuild it, so a saved title survives only when that box is unticked.
  RegolaValori();
  RegolaCategorie();
  RegolaVari();
  RegolaEsclusione();
  SegnalaDatiErrati(errore, nome);
}

void TFormvStatisFatt::MemorizzaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", qoStatFattForm::kEstensione, "", "", true, false, nome);
  // A blank name means nothing was chosen, so no file is written.
  if (!qoStatFattForm::VuotoT(nome)) SalvaConfigurazioneFatturato(nome);
}

void TFormvStatisFatt::CaricaClick(TObject*) {
  std::string nome;
  ScegliConfigurazione("", "", "", qoStatFattForm::kEstensione, "", "", false, false, nome);
  if (!qoStatFattForm::VuotoT(nome)) CaricaConfigurazioneFatturato(nome);
}

// Opens the analysis for one document kind. Both access checks must pass, and a refusal returns
// before any shared state has changed.
void ApriAnalisiFatturato(int tipo) {
  if (!ControllaAccesso(6, false, true) || !ControllaAccesso(15, false, true)) return;
  RecContestoDoc contesto;
  // The window works on the active document kind, which belongs to the whole program, so the
  // caller's context is put aside here and given back at the end.
  SalvaContestoDoc(contesto);
  // This has to precede the creation of the window, whose constructor already asks for the series
  // of the active kind. The cast isn't checked, so tipo must be a value of TipoDocumento.
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  {
    // The inner block destroys the window before the client list is released and the old context
    // comes back.
    TFormvStatisFatt f;
    f.PageControl1.ActivePage = &f.TabSheet1;
    f.ShowModal();
    // Done while the controls still exist, however the window was closed.
    f.SalvaPreferenze();
  }
  LiberaListaCli();
  RipristinaContestoDoc(contesto);
}
