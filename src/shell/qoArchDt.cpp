// The window that edits the field attributes of an archive, and its formula helpers.
#include "shell/qoArchDt.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoTabell.h"
#include "common/qoVisMan.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "shell/qoArchDtForm.h"

namespace qoArchDt {
namespace {

// Shows one grid row per archive field and lets the user change it by typing or through groups of
// choices. A flag chosen at opening selects between the full set of attributes and a narrow window
// that only renames fields. ApriDatiCampi sets the archive and the mode, fills the grid and runs
// the window modally. The grid cells are the working copy: a click on a group writes a code into
// the current row, and moving to a row decodes its cells back into the groups, with Aggiornamento
// set so that this refresh does not write again. The archive record is changed when OK passes the
// name check. Formulas refer to fields by name in square brackets, so renames, conversion and
// checks all work on the names held in the grid.
constexpr int kLarghezzaDt = 860;
constexpr int kAltezzaDt = 560;
// Width used in rename mode. The group of predefined names ends at 4 + 276 = 280, so it fits
// within this width.
constexpr int kLarghezzaNomi = 300;
// Index of "nessuno" in the rounding group. Indexes 0 to 3 round to whole units or larger, 5 to 9
// round to decimals, and the comparisons with this constant rely on that order.
constexpr int kArrNessuno = 4;

// Indexed by grid column, so the order must follow the kCol constants. Rename mode uses just the
// first two entries.
const char* const kIntestazioni[kColonneArchDt] = {"N",           "Nome campo", "Num",     "Arr",  "Tras",
                                                   "Mod",         "Help",       "Formula", "Infomazioni",
                                                   "Tabella",     "Info",       "Colore",  "Pag"};

// Parallel to kIntestazioni: the entry for the current column becomes the caption of Label1 in
// data mode.
const char* const kAiutoColonne[kColonneArchDt] = {
    "",
    "Nome campo",
    "Indica se il campo è un numerico/alfanumerico/data",
    "Arrotondamento da dare all'eventuale campo numerico",
    "Trasformare il campo durante l'inserimento",
    "Serve per controllare le modifiche accidentali del campo",
    "Help visualizzato nella finestra dell'anagrafica",
    "Formula che mette in relazione più campi dell'archivio (car.speciali:  $=campo   à=#   è=[ )",
    "File informazioni che viene visualizzato con il tasto help",
    "File tabella contenente valori di default del campo",
    "Indica se si vuole evidenziare il campo sulle info dell'anagrafica",
    "Indica il colore con cui viene evidenziato il campo nell'anagrafica",
    "Numero pagina della finestra dell'anagrafica dove visualizzare il campo"};

// The code tables offered by a double click: column, short name, caption.
struct TabellaColonna {
  int colonna;
  // Part of the table's file name: "Num" gives "ArchDtNum.tab".
  const char* breve;
  const char* lungo;
};
// A column that has no entry here does nothing on a double click.
constexpr TabellaColonna kTabelleColonne[] = {{kColNum, "Num", "Tipo Campo"},
                                              {kColArr, "Arr", "Arrotondamento da applicare"},
                                              {kColTras, "Tras", "Trasformazione automatica del Campo"},
                                              {kColMod, "Mod", "Tipo modifiche del Campo"},
                                              {kColFormula, "Form", "Formule associate al Campo"}};

// Makes field names comparable with formula references, which FormulaCorretta has already put in
// upper case.
std::string NomeNormalizzato(const std::string& s) { return Maiuscolo(TogliSpazi(s)); }

// The flag is raised but not cleared here, so a caller can read many cells with one flag and
// report once. The caller must start it at false.
int LeggiDt(const std::string& testo, bool& errore) {
  bool e = false;
  const int v = LeggiIntero(testo, e);
  errore = errore || e;
  return v;
}

}  // namespace
}  // namespace qoArchDt

// ---------------------------------------------------------------------------------------------
// Rounding codes and formulas

int CodiceArrotondamento(int arrotondamento, int decimali, int zeri) {
  // Packs the indexes of the three groups into the single number kept for the field. An index of
  // -1, meaning no choice, counts as 0 decimals, and values above 3 are cut to 3 so that the table
  // lookup stays in range.
  if (decimali < 0) decimali = 0;
  decimali = std::min(decimali, 3);
  // Rows are rounding indexes 6 to 9, columns are the decimals index. Index 7 with decimals index
  // 3 gives 23. In the first row the last two columns share code 12, so decimals index 3 comes
  // back as 2 when decoded.
  static const int kDecimali[4][4] = {{10, 11, 12, 12}, {13, 14, 15, 23}, {16, 17, 18, 24}, {25, 26, 27, 28}};
  // Whole-unit roundings count downwards: index 0 gives 4 and index 3 gives 1. Two zeros add 4, so
  // index 1 with zeros gives 3 + 4 = 7. The decimals index has no effect here.
  if (arrotondamento >= 0 && arrotondamento < qoArchDt::kArrNessuno) return (4 - arrotondamento) + (zeri == 1 ? 4 : 0);
  switch (arrotondamento) {
    // This rounding has two codes, so decimals indexes 1, 2 and 3 all become 22 and decode as 1.
    case 5: return decimali == 0 ? 21 : 22;
    case 6: case 7: case 8: case 9: return kDecimali[arrotondamento - 6][decimali];
    // Reached for "nessuno" and for -1 when nothing is selected. Both are stored as 0.
    default: return 0;
  }
}

// Inverse of CodiceArrotondamento, whose tables must be changed together with these ranges. Code 7
// gives rounding 8 - 7 = 1 with zeros 1; code 14 gives rounding 7 with decimals 1. Codes that are
// not recognised become "nessuno".
void ScomponiCodiceArrotondamento(int codice, int& arrotondamento, int& decimali, int& zeri) {
  zeri = 0;
  if (codice >= 1 && codice <= 4) arrotondamento = 4 - codice;
  else if (codice >= 5 && codice <= 8) {
    arrotondamento = 8 - codice;
    zeri = 1;
  } else if (codice >= 10 && codice <= 12) arrotondamento = 6;
  else if ((codice >= 13 && codice <= 15) || codice == 23) arrotondamento = 7;
  else if ((codice >= 16 && codice <= 18) || codice == 24) arrotondamento = 8;
  else if (codice == 21 || codice == 22) arrotondamento = 5;
  else if (codice >= 25 && codice <= 28) arrotondamento = 9;
  else arrotondamento = qoArchDt::kArrNessuno;
  // The decimals index is worked out apart from the rounding, since codes of the same rounding are
  // not all adjacent: 13, 14, 15 and 23 belong together.
  switch (codice) {
    case 11: case 14: case 17: case 22: case 26: decimali = 1; break;
    case 12: case 15: case 18: case 27: decimali = 2; break;
    case 23: case 24: case 28: decimali = 3; break;
    case 10: case 13: case 16: case 21: case 25: decimali = 0; break;
    // For code 0 and for codes 1 to 8 the decimals index does not apply, and -1 leaves that group
    // with no selection.
    default: decimali = -1;
  }
}

// Turns numeric references into names, so that a formula no longer depends on the field's
// position. Element 0 of nomi is a placeholder and element n is the name of field n.
std::string ConvertiFormula(const std::string& formula, const std::vector<std::string>& nomi) {
  std::string f = TogliSpazi(formula);
  if (f.empty()) return f;
  // The accented letters are tested as single-byte characters, and just in first position. They
  // stand in for '#' and '[', as the column's help text tells the user.
  if (f[0] == '\xE0') f[0] = '#';       // à
  else if (f[0] == '\xE8') f[0] = '[';  // è
  const int campi = static_cast<int>(nomi.size()) - 1;
  std::string r;
  r.reserve(f.size());
  for (size_t i = 0; i < f.size();) {
    // The first digit must be 1 to 9, so "$0" is copied as it stands.
    if (f[i] == '$' && i + 1 < f.size() && f[i + 1] >= '1' && f[i + 1] <= '9') {
      // The longest number that names a field: with twelve fields "$12" is field 12, with five it
      // is field 1 followed by "2".
      int scelto = 0;
      size_t lunghezza = 0, j = i + 1;
      long valore = 0;
      // Reading stops once the value exceeds the number of fields, which also keeps long digit
      // runs from overflowing. With twelve fields "$123" reads 1, 12, 123 and stops: field 12 is
      // kept and the "3" is copied as text.
      while (j < f.size() && f[j] >= '0' && f[j] <= '9' && valore <= campi) {
        valore = valore * 10 + (f[j] - '0');
        ++j;
        if (valore >= 1 && valore <= campi) {
          scelto = static_cast<int>(valore);
          lunghezza = j - i;
        }
      }
      // If no prefix names a field, as with "$9" and five fields, the '$' falls through and is
      // copied like any other character.
      if (scelto > 0) {
        r += "[" + nomi[scelto] + "]";
        i += lunghezza;
        continue;
      }
    }
    r += f[i++];
  }
  return TogliSpazi(r);
}

// Takes the first bracketed name, looks it up, cuts the formula after it and repeats. An empty
// formula is accepted. The comparison ignores case and outer spaces; nomi has its placeholder at
// index 0, so the search starts at 1.
bool FormulaCorretta(const std::string& formula, const std::vector<std::string>& nomi) {
  std::string f = Maiuscolo(TogliSpazi(formula));
  while (!f.empty()) {
    const size_t b = f.find('['), a = f.find(']');
    // The check is driven by closing brackets: when none is left there is no further reference to
    // verify.
    if (a == std::string::npos) return true;
    // 1-based positions, 0 for none, as the check counts them.
    const long pb = b == std::string::npos ? 0 : static_cast<long>(b) + 1;
    const long pa = static_cast<long>(a) + 1;
    // Refuses an empty name and a closing bracket that comes before the opening one. For "[]" the
    // positions are 1 and 2, a difference of 1.
    if (pa - pb <= 1) return false;
    // When there is no '[', b is npos and b + 1 wraps to 0, so the text from the start up to ']'
    // is taken as the name.
    const std::string nome = f.substr(b + 1, a - b - 1);
    f = f.substr(a + 1);
    // Two reserved names that are valid without being fields of the archive.
    if (nome == "DATA OGGI" || nome == "ORA OGGI") continue;
    const std::string cercato = TogliSpazi(nome);
    bool trovato = false;
    for (size_t n = 1; n < nomi.size() && !trovato; ++n) trovato = qoArchDt::NomeNormalizzato(nomi[n]) == cercato;
    if (!trovato) return false;
  }
  return true;
}

// The brackets are part of the searched text, so renaming "Via" leaves "[Via 2]" alone.
std::string RinominaRiferimento(const std::string& formula, const std::string& vecchio, const std::string& nuovo) {
  return SostituisciTesto(formula, "[" + vecchio + "]", "[" + nuovo + "]");
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoArchDt {
namespace {

using F = TFormArchDt;
// A group of choices; the groups of the field's data stand where the field names' group of the
// other mode stands, and each of the two pairs of groups of one place shows one by the field's kind.
template <auto M>
constexpr RigaControllo<M> Gruppo(const char* caption, int left, int top, int width, int height) {
  return Ctrl<M>(caption, left, top, width, height).template Condivide<&F::GroupBox_Campi>();
}
// The position of each caption is the index that the click handlers turn into a stored code, so
// captions must not be reordered or inserted in the middle.
constexpr auto kScelteDi = [](TRadioGroup& g, std::initializer_list<const char*> voci) {
  for (const char* v : voci) g.Items.Add(v);
};

constexpr DatiFinestra kFinestra{.Nome = "FormArchDt", .Caption = "Modifica Dati Campi Archivio",
                                 .Larghezza = kLarghezzaDt, .Altezza = kAltezzaDt, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 184, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::Label1>(nullptr, 280, 14, 570, 13).Con([](TLabel& l) { l.Transparent = true; }),

    // Bottom to top: the button bar, then the groups.
    Ctrl<&F::Panel1n>().Con([](TPanel& p) { p.Top = kAltezzaDt; }),
    Ctrl<&F::Panel_Controlli>().Allinea(alBottom, 170).Con([](TPanel& p) {
      // 560 - 200 = 360 is less than the Top of 560 given to Panel1n, which keeps this panel above
      // the button bar.
      p.Top = kAltezzaDt - 200;
      p.BevelOuter = bvNone;
    }),
    Gruppo<&F::RadioGroup1>(" Campo ", 4, 4, 104, 80)
        .Con([](TRadioGroup& g) { kScelteDi(g, {"alfanumerico", "numerico", "data"}); })
        .Clic<&F::RadioGroup1Click>(),
    Gruppo<&F::RadioGroup2_Arr>(" Arrotondamento ", 112, 4, 170, 124)
        .Con([](TRadioGroup& g) {
          // Ten captions, indexes 0 to 9, which CodiceArrotondamento and
          // ScomponiCodiceArrotondamento read by position.
          kScelteDi(g, {"migliaia", "centinaia", "decine", "unità", "nessuno", "1 decim.", "2 decim.", "3 decim.",
                        "4 decim.", "6 decim."});
          g.Columns = 2;
        })
        .Clic<&F::ArrotondamentoClick>(),
    Gruppo<&F::RadioGroup5_Dec>(" Vis. le cifre decimali ", 286, 4, 140, 96)
        .Con([](TRadioGroup& g) { kScelteDi(g, {"se diverse da zero", "quante ne servono", "sempre", "minimo due"}); })
        .Clic<&F::ArrotondamentoClick>(),
    Gruppo<&F::RadioGroup5_00>(" Vis. le cifre decimali ", 286, 4, 140, 60)
        .Con([](TRadioGroup& g) { kScelteDi(g, {"no", "si due zeri (...,00)"}); })
        .Clic<&F::ArrotondamentoClick>(),
    Gruppo<&F::RadioGroup3>(" Trasforma (via Pio IX) in ", 112, 4, 170, 124)
        .Con([](TRadioGroup& g) {
          kScelteDi(g, {"nessuna", "VIA PIO IX", "via pio ix", "Via pio ix", "Via Pio Ix", "Via Pio IX"});
        })
        .Clic<&F::RadioGroup3Click>(),
    Ctrl<&F::RadioGroup4>(" Modifica ", 430, 4, 130, 112)
        .Con([](TRadioGroup& g) {
          kScelteDi(g, {"libera", "con conferma", "non ammessa", "dato obbligatorio", "\"  da non inserire"});
        })
        .Clic<&F::RadioGroup4Click>(),
    Ctrl<&F::RadioGroup_pg>(" Vis. nella scheda ", 564, 4, 130, 130).Clic<&F::RadioGroup_pgClick>(),
    Ctrl<&F::GroupBox_Ev>(" Evidenziare ", 698, 4, 154, 130),
    Ctrl<&F::CheckBox1>("Ins. in info", 8, 18, 130, 17).Clic<&F::EvidenziareClick>(),
    Ctrl<&F::CheckBox2>("su 2 righe", 24, 38, 110, 17).Clic<&F::EvidenziareClick>(),
    Ctrl<&F::CheckBox3>("Interlinea 2", 24, 58, 110, 17).Clic<&F::EvidenziareClick>(),
    Ctrl<&F::Label_Colore>("Colore:", 8, 86, 40, 13),
    Ctrl<&F::Panel_col>("Colore", 52, 80, 90, 25).Clic<&F::Panel_colClick>(),
    Ctrl<&F::Button1>("Mod. Informazioni", 4, 138, 130, 23).Clic<&F::Button1Click>(),
    Ctrl<&F::Button2>("Mod. Tabella", 138, 138, 110, 23).Clic<&F::Button2Click>(),
    Ctrl<&F::Button3>("Default", 564, 138, 130, 23)
        .Suggerisce("Imposta i raggruppamenti di default dei campi")
        .Clic<&F::Button3Click>(),
    Ctrl<&F::Button4>("Default", 698, 138, 154, 23)
        .Suggerisce("Imposta i colori di default dei campi")
        .Clic<&F::Button4Click>(),

    // Inside the renaming window's width, with a margin.
    Ctrl<&F::GroupBox_Campi>(" Campi gestiti dal programma ", 4, 4, 276, 100),
    Ctrl<&F::ComboBox3>(nullptr, 8, 20, 228, 21).Con([](TComboBox& c) {
      c.Style = csDropDownList;
      // Sorting separates an item's index from its number among the predefined fields, which is
      // why Button_RiportaClick takes the text and not the index.
      c.Sorted = true;
    }),
    Ctrl<&F::Button_Riporta>("<", 240, 19, 28, 23)
        .Suggerisce("Riporta il nome del campo predefinito ")
        .Clic<&F::Button_RiportaClick>(),
    Ctrl<&F::Button5>("Default", 8, 52, 80, 23)
        .Suggerisce("Assegna i nomi di default ai campi gestiti dal programma")
        .Clic<&F::Button5Click>(),
    Ctrl<&F::CheckBox4>("Conferma", 100, 55, 100, 17).Con([](TCheckBox& c) { c.Checked = true; }),

    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.DefaultRowHeight = 18;
          g.Options = g.Options | goEditing | goColSizing | goTabs;
          // Cells are painted by StringGrid1DrawCell, which must therefore draw the fixed and
          // focused ones too.
          g.DefaultDrawing = false;
        })
        .Clic<&F::StringGrid1Click>()
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid1KeyDown>()
        .Al<&TControl::OnDblClick, &F::StringGrid1DblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid1DrawCell>(),
};

}  // namespace
}  // namespace qoArchDt

// Builds the controls and connects the events but leaves the grid empty. Archivio and ModoDati
// must be set before RiempiGrigliaCampi is called, and before the window is shown.
TFormArchDt::TFormArchDt() : TForm("TFormArchDt") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla});
  Cornice.OnShow = Evento(this, &TFormArchDt::FormShow);
  DisponiFinestra(*this, qoArchDt::kFinestra, qoArchDt::kControlli);
  OnClose = Evento(this, &TFormArchDt::FormClose);
}

// ---------------------------------------------------------------------------------------------
// Filling

void TFormArchDt::RiempiGrigliaCampi() {
  // Copies the archive record into the grid, one row per field, so that row n is field n. Saving
  // relies on the same correspondence.
  RecArchivio* a = Archivio;
  LoadNomeCampiDef(a);
  const bool pagine = ModoDati && a->DAT.GestNomiPagInsAnagOk;
  RadioGroup_pg.Visible = pagine;
  RadioGroup_pg.Items.Clear();
  // The extra first item makes index 0 mean no page, so page p sits at index p and the index can
  // be stored directly.
  RadioGroup_pg.Items.Add("nessuna");
  for (int p = 1; p <= 5; ++p) RadioGroup_pg.Items.Add(a->DAT.NomiPagInsAnag[p]);
  Button3.Visible = pagine && a->TipoArc7 != APersonale78;
  Button4.Visible = ModoDati && a->TipoArc7 != APersonale78;

  StringGrid1.ColCount = ModoDati ? kColonneArchDt : 2;
  // Keeps one row below the header even when the archive has no fields. That row is blank, and
  // saving skips it because it stops at Arita.
  StringGrid1.RowCount = std::max(2, a->Arita + 1);
  for (int c = 0; c < StringGrid1.ColCount(); ++c) StringGrid1.Cells(c, 0) = qoArchDt::kIntestazioni[c];
  if (!ModoDati) {
    ComboBox3.Items.Clear();
    for (int n = 1; n <= ContaCampiDef(a); ++n) {
      // n numbers the predefined fields, not the grid rows; TrovaCampoDef is what links the two
      // elsewhere.
      const std::string nome = TrovaNomeDefArchivio(a, n);
      if (!TogliSpazi(nome).empty()) ComboBox3.Items.Add(nome);
    }
    ComboBox3.ItemIndex = ComboBox3.Items.Count() > 0 ? 0 : -1;
  }
  for (int n = 1; n <= a->Arita; ++n) {
    const INF_CAMPI& c = a->DatiCampi[n];
    // Number, length and a mark for an existing table: field 3 of length 20 with a table shows "3
    // (20) #".
    StringGrid1.Cells(kColNumero, n) =
        std::to_string(n) + " (" + std::to_string(c.LunghCampo) + ")" + (c.EsisteTabOk ? " #" : "");
    StringGrid1.Cells(kColNome, n) = c.NomeCampo;
    // Rename mode has two columns, so the cells below have no place there.
    if (!ModoDati) continue;
    StringGrid1.Cells(kColNum, n) = FormattaInteroVuoto(c.NUMOK);
    // ARRNM has two meanings. For a numeric field (NUMOK 1) it is the rounding code, otherwise the
    // text transformation, so one of the two columns stays blank.
    StringGrid1.Cells(kColArr, n) = c.NUMOK == 1 ? FormattaInteroVuoto(c.ARRNM) : "";
    StringGrid1.Cells(kColTras, n) = c.NUMOK != 1 ? FormattaInteroVuoto(c.ARRNM) : "";
    StringGrid1.Cells(kColMod, n) = FormattaInteroVuoto(c.MODIF);
    StringGrid1.Cells(kColHelp, n) = c.LHELP;
    StringGrid1.Cells(kColFormula, n) = c.LFORM;
    StringGrid1.Cells(kColInfo, n) = c.NFINF;
    StringGrid1.Cells(kColTabella, n) = c.NFTAB;
    StringGrid1.Cells(kColTpInfo, n) = FormattaIntero(c.TpInfo);
    StringGrid1.Cells(kColColore, n) = FormattaInteroVuoto(c.Colore);
    StringGrid1.Cells(kColPag, n) = FormattaInteroVuoto(c.NumPgVis);
  }
  // Run after the loop because a formula may name a field in a later row.
  if (ModoDati) ControllaFormule();
}

// Shows the groups that suit the mode and the kind of field: rounding for numeric, transformation
// for alphanumeric, neither for a date.
void TFormArchDt::AggiornaVisibilita() {
  const int tipo = RadioGroup1.ItemIndex;
  RadioGroup2_Arr.Visible = ModoDati && tipo == 1;
  RadioGroup3.Visible = ModoDati && tipo == 0;
  const int arr = RadioGroup2_Arr.ItemIndex;
  // Reads the visibility set just above, so that line must come first. The two decimals groups
  // occupy the same place: index 6 shows this one, index 2 shows the other, and "nessuno" hides
  // both.
  RadioGroup5_Dec.Visible = RadioGroup2_Arr.Visible && arr > qoArchDt::kArrNessuno;
  RadioGroup5_00.Visible = RadioGroup2_Arr.Visible && arr >= 0 && arr < qoArchDt::kArrNessuno;
  Label1.Visible = Button1.Visible = Button2.Visible = RadioGroup1.Visible = ModoDati;
  RadioGroup4.Visible = GroupBox_Ev.Visible = ModoDati;
  GroupBox_Campi.Visible = !ModoDati;
  CheckBox2.Visible = CheckBox3.Visible = CheckBox1.Checked;
}

// Decodes the cells of the current row into the groups. It has to be called after code changes
// cells of that row, or the groups would show the old values.
void TFormArchDt::AggiornaControlliCampo() {
  const int r = StringGrid1.Row;
  const int c = StringGrid1.Col;
  if (ModoDati && c >= 0 && c < kColonneArchDt) Label1.Caption = qoArchDt::kAiutoColonne[c];
  if (!ModoDati || r < 1) return;
  bool errore = false;
  // Assigning an index or a check can fire the click handlers. While this flag is set they write
  // nothing, so the refresh cannot overwrite the cells it is reading.
  Aggiornamento = true;
  RadioGroup1.ItemIndex =
      LimitaIndice(qoArchDt::LeggiDt(StringGrid1.Cells(kColNum, r), errore), RadioGroup1.Items.Count());
  // Called here for the kind of field and again below, once the rounding index is known, since the
  // decimals groups depend on it.
  AggiornaVisibilita();
  if (RadioGroup1.ItemIndex == 1) {
    int arr = qoArchDt::kArrNessuno, dec = -1, zeri = 0;
    // Code 14 selects "3 decim." (index 7) and "quante ne servono" (index 1). An empty choice is
    // passed on as -1.
    ScomponiCodiceArrotondamento(qoArchDt::LeggiDt(StringGrid1.Cells(kColArr, r), errore), arr, dec, zeri);
    RadioGroup2_Arr.ItemIndex = arr;
    RadioGroup5_Dec.ItemIndex = dec;
    RadioGroup5_00.ItemIndex = zeri;
  } else {
    RadioGroup3.ItemIndex =
        LimitaIndice(qoArchDt::LeggiDt(StringGrid1.Cells(kColTras, r), errore), RadioGroup3.Items.Count());
  }
  AggiornaVisibilita();
  RadioGroup4.ItemIndex =
      LimitaIndice(qoArchDt::LeggiDt(StringGrid1.Cells(kColMod, r), errore), RadioGroup4.Items.Count());
  RadioGroup_pg.ItemIndex =
      LimitaIndice(qoArchDt::LeggiDt(StringGrid1.Cells(kColPag, r), errore), RadioGroup_pg.Items.Count());
  const int info = qoArchDt::LeggiDt(StringGrid1.Cells(kColTpInfo, r), errore);
  CheckBox1.Checked = info > 0;
  // TpInfo adds 1 for the first box, 2 for two lines and 4 for spacing: 3 is the first two, 5 the
  // first and third, 7 all of them.
  CheckBox2.Checked = info == 3 || info == 7;
  CheckBox3.Checked = info == 5 || info == 7;
  CheckBox2.Visible = CheckBox3.Visible = CheckBox1.Checked;
  const int colore = qoArchDt::LeggiDt(StringGrid1.Cells(kColColore, r), errore);
  Panel_col.Color = static_cast<TColor>(colore);
  // Picks a caption colour that contrasts with the panel: 8388736 is above 0x7FFFFF (8388607) and
  // gets black text, 4227327 is below and gets white.
  Panel_col.Font.Color = colore > 0x7FFFFF ? clBlack : clWhite;
  Aggiornamento = false;
  // One report covers every cell read above, instead of a message per cell.
  SegnalaDatiErrati(errore, "");
}

std::vector<std::string> TFormArchDt::NomiGriglia() const {
  // The empty first element makes the index equal to the grid row, as the formula functions
  // expect. The names are those on screen, including edits not yet saved.
  std::vector<std::string> nomi(1);
  for (int r = 1; r < StringGrid1.RowCount(); ++r) nomi.push_back(StringGrid1.Cells(kColNome, r));
  return nomi;
}

// The names are read once, since the loop changes formulas and not names. The result is checked
// straight away.
void TFormArchDt::ConvertiFormule() {
  const std::vector<std::string> nomi = NomiGriglia();
  for (int r = 1; r < StringGrid1.RowCount(); ++r)
    if (!TogliSpazi(StringGrid1.Cells(kColFormula, r)).empty())
      StringGrid1.Cells(kColFormula, r) = ConvertiFormula(StringGrid1.Cells(kColFormula, r), nomi);
  ControllaFormule();
}

// Reports each wrong formula with its own message. It changes nothing and returns nothing, so it
// does not stop a save.
void TFormArchDt::ControllaFormule() {
  const std::vector<std::string> nomi = NomiGriglia();
  for (int r = 1; r < StringGrid1.RowCount(); ++r) {
    const std::string f = StringGrid1.Cells(kColFormula, r);
    if (!FormulaCorretta(f, nomi)) MostraErrore("Formula errata: " + f);
  }
}

void TFormArchDt::RinominaRiferimentiFormule(const std::string& vecchio, const std::string& nuovo) {
  for (int r = 1; r < StringGrid1.RowCount(); ++r)
    StringGrid1.Cells(kColFormula, r) = RinominaRiferimento(StringGrid1.Cells(kColFormula, r), vecchio, nuovo);
}

// Fills the information and table names when they are blank and leaves existing ones as they are,
// so renaming a field keeps its files. Both cells get the same base name; the buttons add ".rtf"
// or ".tab" when opening.
void TFormArchDt::CompletaFileCampoRiga(int riga) {
  if (!ModoDati || riga < 1) return;
  const std::string nome = TogliSpazi(StringGrid1.Cells(kColNome, riga));
  if (nome.empty()) return;
  for (int c : {kColInfo, kColTabella})
    if (TogliSpazi(StringGrid1.Cells(c, riga)).empty())
      StringGrid1.Cells(c, riga) = CreaNomeFileCampo(Archivio->TipoArc7, nome, "");
}

// ---------------------------------------------------------------------------------------------
// Defaults

void TFormArchDt::ImpostaColoriDefault() {
  // Works on the grid alone; the archive changes when OK is pressed.
  RecArchivio* a = Archivio;
  // The whole column is cleared first, so colours chosen by hand are lost, and a blank cell then
  // means that no predefined colour was found.
  for (int r = 1; r < StringGrid1.RowCount(); ++r) StringGrid1.Cells(kColColore, r) = "";
  for (int n = 1; n <= ContaCampiDef(a); ++n) {
    const int riga = TrovaCampoDef(a, n);
    // A predefined field may have no matching row; an index outside the grid is skipped.
    if (riga >= 1 && riga < StringGrid1.RowCount())
      StringGrid1.Cells(kColColore, riga) = FormattaInteroVuoto(TrovaColoreCampoDef(n, a));
  }
  if (!a->DAT.TipoArchArticoliOk)
    for (int r = 1; r < StringGrid1.RowCount(); ++r) {
      // Guessing by name is a fallback and does not replace a colour assigned by the loop above.
      if (!TogliSpazi(StringGrid1.Cells(kColColore, r)).empty()) continue;
      const std::string nome = Maiuscolo(StringGrid1.Cells(kColNome, r));
      // Searches inside the upper-cased name, so "Telefono casa" matches.
      if (nome.find("TELEFONO") != std::string::npos || nome.find("CELLULARE") != std::string::npos)
        StringGrid1.Cells(kColColore, r) = FormattaInteroVuoto(4227327);
      else if (nome.find(" IBAN") != std::string::npos)
        StringGrid1.Cells(kColColore, r) = FormattaInteroVuoto(8388736);
    }
  StringGrid1.Invalidate();
  AggiornaControlliCampo();
  MostraMessaggio("I colori di default per i campi sono stati impostati");
}

void TFormArchDt::ImpostaPagineDefault() {
  // Same three steps as the colours: clear the column, assign the predefined fields, then guess
  // the remaining rows by name.
  RecArchivio* a = Archivio;
  for (int r = 1; r < StringGrid1.RowCount(); ++r) StringGrid1.Cells(kColPag, r) = "";
  for (int n = 1; n <= ContaCampiDef(a); ++n) {
    const int riga = TrovaCampoDef(a, n);
    if (riga >= 1 && riga < StringGrid1.RowCount())
      StringGrid1.Cells(kColPag, riga) = FormattaInteroVuoto(TrovaPaginaCampoDef(n, a));
  }
  if (!a->DAT.TipoArchArticoliOk)
    for (int r = 1; r < StringGrid1.RowCount(); ++r) {
      if (!TogliSpazi(StringGrid1.Cells(kColPag, r)).empty()) continue;
      const std::string nome = Maiuscolo(StringGrid1.Cells(kColNome, r));
      auto ha = [&nome](const char* t) { return nome.find(t) != std::string::npos; };
      // The digits are indexes in the page group, where 0 is "nessuna", so "2" is the second page.
      if (ha("TELEFONO") || ha("FAX") || ha("CELLULARE")) StringGrid1.Cells(kColPag, r) = "2";
      else if (ha(" IBAN")) StringGrid1.Cells(kColPag, r) = "4";
    }
  StringGrid1.Invalidate();
  AggiornaControlliCampo();
  MostraMessaggio("I raggruppamenti di default per i campi sono stati impostati");
}

void TFormArchDt::AssegnaNomiDefault() {
  // Puts the predefined names into the grid and leaves saving to OK, so cancelling the window
  // discards them.
  RecArchivio* a = Archivio;
  std::string elenco;
  int assegnati = 0;
  for (int n = 1; n <= ContaCampiDef(a); ++n) {
    const int riga = TrovaCampoDef(a, n);
    if (riga < 1 || riga >= StringGrid1.RowCount()) continue;
    const std::string vecchio = StringGrid1.Cells(kColNome, riga);
    const std::string nuovo = TrovaNomeDefArchivio(a, n);
    if (vecchio == nuovo) continue;
    // Answering no skips this field and goes on with the next one. With the box cleared, the names
    // change without questions.
    if (CheckBox4.Checked && !ChiediSiNo("Confermi trasformazione: \r\n" + vecchio + " -> \r\n" + nuovo)) continue;
    StringGrid1.Cells(kColNome, riga) = nuovo;
    elenco += "[" + vecchio + " -> " + nuovo + "]  ";
    ++assegnati;
  }
  if (assegnati >= 2)
    MostraMessaggio("Assegnati " + std::to_string(assegnati) + " nomi di campi di default: " + elenco);
  else if (assegnati == 1)
    MostraMessaggio("Assegnato un solo nome di campi di default: " + elenco);
  else
    MostraMessaggio("Nessun nome di campo assegnato");
}

// ---------------------------------------------------------------------------------------------
// Saving

void TFormArchDt::SalvaDatiCampi() {
  // The steps depend on their order: renames first, then formulas, then the other attributes.
  // Formulas are read from the grid after they have been updated to the new names.
  RecArchivio* a = Archivio;
  // Limits the loops to rows that exist both in the archive and in the grid.
  const int righe = std::min(a->Arita, StringGrid1.RowCount() - 1);
  if (ModoDati) {
    for (int n = 1; n <= righe; ++n) {
      const std::string nuovo = TogliSpazi(StringGrid1.Cells(kColNome, n));
      const std::string vecchio = a->DatiCampi[n].NomeCampo;
      if (nuovo == vecchio) continue;
      a->DatiCampi[n].NomeCampo = nuovo;
      RinominaCampoDef(a, vecchio, nuovo);
      // With an empty new name the references keep the old one, which leaves them to the formula
      // check that follows.
      if (!nuovo.empty()) RinominaRiferimentiFormule(vecchio, nuovo);
    }
    // Must follow the renames, so that "$n" becomes the new name of field n, and precede the
    // reading of kColFormula below.
    ConvertiFormule();
    bool errore = false;
    for (int n = 1; n <= righe; ++n) {
      // Fills blank file names before NFINF and NFTAB are read from the same row.
      CompletaFileCampoRiga(n);
      INF_CAMPI& c = a->DatiCampi[n];
      c.NUMOK = qoArchDt::LeggiDt(StringGrid1.Cells(kColNum, n), errore);
      // Needs NUMOK from the line above to choose the column. Text left in the other column after
      // a change of kind is not saved.
      c.ARRNM = qoArchDt::LeggiDt(StringGrid1.Cells(c.NUMOK == 1 ? kColArr : kColTras, n), errore);
      c.MODIF = qoArchDt::LeggiDt(StringGrid1.Cells(kColMod, n), errore);
      c.LHELP = TogliSpazi(StringGrid1.Cells(kColHelp, n));
      c.LFORM = TogliSpazi(StringGrid1.Cells(kColFormula, n));
      c.NFINF = TogliSpazi(StringGrid1.Cells(kColInfo, n));
      c.NFTAB = TogliSpazi(StringGrid1.Cells(kColTabella, n));
      c.TpInfo = qoArchDt::LeggiDt(StringGrid1.Cells(kColTpInfo, n), errore);
      c.Colore = qoArchDt::LeggiDt(StringGrid1.Cells(kColColore, n), errore);
      c.NumPgVis = qoArchDt::LeggiDt(StringGrid1.Cells(kColPag, n), errore);
    }
    // The report comes after the values have been stored and does not interrupt the save.
    SegnalaDatiErrati(errore, "");
  } else {
    for (int n = 1; n <= righe; ++n) ImpostaNomeCampo(a, n, TogliSpazi(StringGrid1.Cells(kColNome, n)));
  }
  SalvaStrutturaArchivio(a, false, true);
  ScriviLogArchivio(1, Caption);
}

// ---------------------------------------------------------------------------------------------
// Editing

void TFormArchDt::ScriviCella(int colonna, const std::string& valore) {
  // Common gate for the click handlers: nothing is written during a refresh, in rename mode or on
  // the header row.
  if (Aggiornamento || !ModoDati) return;
  const int r = StringGrid1.Row;
  if (r < 1 || r >= StringGrid1.RowCount()) return;
  StringGrid1.Cells(colonna, r) = valore;
  StringGrid1.SetFocus();
}

int TFormArchDt::CodiceGruppiArrotondamento() const {
  // Both decimals groups are passed even if hidden, because CodiceArrotondamento uses just the one
  // that suits the rounding index.
  return CodiceArrotondamento(RadioGroup2_Arr.ItemIndex, RadioGroup5_Dec.ItemIndex, RadioGroup5_00.ItemIndex);
}

// Possible results are 0, 1, 3, 5 and 7. With the first box cleared the result is 0, whatever
// state the two hidden boxes keep.
int TFormArchDt::ValoreTpInfo() const {
  if (!CheckBox1.Checked) return 0;
  return 1 + (CheckBox2.Checked ? 2 : 0) + (CheckBox3.Checked ? 4 : 0);
}

void TFormArchDt::RadioGroup1Click(TObject*) {
  if (Aggiornamento) return;
  ScriviCella(kColNum, FormattaInteroVuoto(RadioGroup1.ItemIndex));
  // The kind decides whether the rounding or the transformation cell is decoded, so all the groups
  // are read again.
  AggiornaControlliCampo();
}

void TFormArchDt::ArrotondamentoClick(TObject*) {
  if (Aggiornamento) return;
  ScriviCella(kColArr, FormattaInteroVuoto(CodiceGruppiArrotondamento()));
  AggiornaVisibilita();
}

// This handler and the next two have no test of Aggiornamento because ScriviCella makes it.
void TFormArchDt::RadioGroup3Click(TObject*) { ScriviCella(kColTras, FormattaInteroVuoto(RadioGroup3.ItemIndex)); }
void TFormArchDt::RadioGroup4Click(TObject*) { ScriviCella(kColMod, FormattaInteroVuoto(RadioGroup4.ItemIndex)); }
void TFormArchDt::RadioGroup_pgClick(TObject*) {
  ScriviCella(kColPag, FormattaInteroVuoto(RadioGroup_pg.ItemIndex));
}

void TFormArchDt::EvidenziareClick(TObject*) {
  if (Aggiornamento) return;
  CheckBox2.Visible = CheckBox3.Visible = CheckBox1.Checked;
  ScriviCella(kColTpInfo, FormattaIntero(ValoreTpInfo()));
}

void TFormArchDt::Panel_colClick(TObject*) {
  const int r = StringGrid1.Row;
  if (!ModoDati || r < 1) return;
  bool errore = false;
  // The cell can be typed by hand, so a negative number is raised to 0 before it reaches the
  // dialog.
  const int attuale = std::max(0, qoArchDt::LeggiDt(StringGrid1.Cells(kColColore, r), errore));
  ColorDialog1.Color = static_cast<TColor>(attuale);
  if (!ColorDialog1.Execute()) return;
  const auto scelto = static_cast<int32_t>(ColorDialog1.Color);
  // System colours are negative as signed numbers; they are refused and the cell keeps its value.
  if (scelto < 0) {
    MostraErrore("Colore selezionato errato");
    return;
  }
  ScriviCella(kColColore, FormattaInteroVuoto(scelto));
  AggiornaControlliCampo();
}

void TFormArchDt::StringGrid1Click(TObject*) { AggiornaControlliCampo(); }

void TFormArchDt::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  const int c = StringGrid1.Col, r = StringGrid1.Row;
  if (r < 1) return;
  // Changing a name can leave formulas pointing to the old one, and the user is told at once. The
  // references themselves are updated on saving.
  if (ModoDati && c == kColNome) ControllaFormule();
  CompletaFileCampoRiga(r);
  if (ModoDati && c == kColFormula) ConvertiFormule();
  // Read after the conversion, which may have rewritten this very cell. An earlier copy would put
  // the old text back.
  const std::string cella = StringGrid1.Cells(c, r);
  // A lone "+" repeats the cell above: in row 3 it takes the text of row 2. Row 1 is excluded
  // because the header is above it.
  if (r > 1 && cella == "+") StringGrid1.Cells(c, r) = StringGrid1.Cells(c, r - 1);
  else StringGrid1.Cells(c, r) = TogliControlloESpazi(cella);
  AggiornaControlliCampo();
}

void TFormArchDt::StringGrid1DblClick(TObject*) {
  if (!ModoDati) return;
  const int c = StringGrid1.Col, r = StringGrid1.Row;
  if (r < 1) return;
  // Uses the visibility of the groups as the test of the field's kind: no rounding table for text,
  // no transformation table for numbers or dates.
  if ((c == kColArr && !RadioGroup2_Arr.Visible) || (c == kColTras && !RadioGroup3.Visible)) return;
  for (const qoArchDt::TabellaColonna& t : qoArchDt::kTabelleColonne) {
    if (t.colonna != c) continue;
    std::string valore;
    ApriTabella(t.lungo, std::string("ArchDt") + t.breve + ".tab", StringGrid1.Cells(c, r), false, true, true, -1,
                valore);
    StringGrid1.Cells(c, r) = valore;
    AggiornaControlliCampo();
    return;
  }
}

void TFormArchDt::Button1Click(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  const std::string nome = TogliSpazi(StringGrid1.Cells(kColInfo, r));
  // The name may still be blank in a row that has not been completed; then there is no text to
  // open.
  if (nome.empty()) return;
  MostraTestoRtf("Help campo: " + std::string(StringGrid1.Cells(kColNome, r)), CreaPercorsoHelp(nome + ".rtf"), true,
                 false, true);
}

void TFormArchDt::Button2Click(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  const std::string nome = TogliSpazi(StringGrid1.Cells(kColTabella, r));
  if (nome.empty()) return;
  std::string valore;
  ApriTabella(StringGrid1.Cells(kColNome, r), nome + ".tab", "", false, true, true,
              TrovaTipoCategoria(Archivio, r), valore);
}

void TFormArchDt::Button3Click(TObject*) { ImpostaPagineDefault(); }
void TFormArchDt::Button4Click(TObject*) { ImpostaColoriDefault(); }
void TFormArchDt::Button5Click(TObject*) { AssegnaNomiDefault(); }

void TFormArchDt::Button_RiportaClick(TObject*) {
  const int r = StringGrid1.Row;
  const std::string nome = ComboBox3.Text;
  if (r < 1 || r >= StringGrid1.RowCount() || nome.empty()) return;
  // Changes the grid cell alone; the name is checked and stored with OK.
  StringGrid1.Cells(kColNome, r) = nome;
}

void TFormArchDt::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = StringGrid1.Canvas;
  if (!cv) return;
  const std::string& testo = StringGrid1.Cells(ACol, ARow);
  // Fixed and focused cells have their own colours and return early, so field colours and row
  // shading do not apply to them.
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  bool errore = false;
  // The mode is tested first because rename mode has no colour column to read.
  const int colore = ModoDati ? LeggiIntero(StringGrid1.Cells(kColColore, ARow), errore) : 0;
  // The field's colour is used in the name and help columns alone. Blank, zero or unreadable
  // values give black.
  cv->Font.Color = (ACol == kColNome || ACol == kColHelp) && colore > 0 && !errore ? static_cast<TColor>(colore)
                                                                                    : clBlack;
  TColor sfondo = ARow % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia;
  // The order sets the priority: the active row replaces the alternate shading, and the formula
  // column then adjusts whichever background was chosen.
  if (ParametriSys.EvidenziaRigaAttivaOk && ARow == StringGrid1.Row) sfondo = ColoriFinestre.ColoreEvidenzia1;
  if (ACol == kColFormula) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // Numeric codes are aligned right, with a margin of 3 pixels; everything else is aligned left.
  if (ACol >= kColNum && ACol <= kColMod)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

// ---------------------------------------------------------------------------------------------
// Opening

void TFormArchDt::FormShow(TObject*) {
  int w = Width, h = Height, t = Top, l = Left;
  if (LeggiPosizioneFinestra(Name, w, h, t, l)) SetBounds(l, t, w, h);
  // Both modes read the position stored under the same name, so the width is forced again after it
  // has been applied.
  if (!ModoDati) Width = qoArchDt::kLarghezzaNomi;
  // Taken after all adjustments, so that FormClose passes the true starting position along with
  // the final one.
  Posizione = {Width, Height, Top, Left};
}

void TFormArchDt::FormClose(TObject*, TCloseAction&) {
  // Rename mode does not save, otherwise its narrow width would replace the one of the data
  // window.
  if (ModoDati)
    SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Posizione[0], Posizione[1], Posizione[2], Posizione[3]);
}

void TFormArchDt::BitBtn_OkClick(TObject*) {
  // A field renamed to a name another field has is refused; the window stays.
  const int righe = std::min(Archivio->Arita, StringGrid1.RowCount() - 1);
  // Zero-based, unlike the fields: field n is at n - 1. The names are trimmed as in
  // SalvaDatiCampi, so what is checked is what gets stored.
  std::vector<std::string> nomi;
  for (int n = 1; n <= righe; ++n) nomi.push_back(TogliSpazi(StringGrid1.Cells(kColNome, n)));
  // All names are checked before anything is written, so a refusal leaves the archive as it was.
  for (int n = 1; n <= righe; ++n)
    if (const std::string rifiuto = RifiutoNomeCampo(Archivio, n, nomi[static_cast<size_t>(n - 1)], &nomi); !rifiuto.empty()) {
      MostraErrore(rifiuto);
      return;
    }
  SalvaDatiCampi();
  Confermato = true;
  ModalResult = mrOk;
}

void TFormArchDt::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaGuida); }

void ApriDatiCampi(RecArchivio* archivio, bool dataMode) {
  // The checks come before the warning to connected users, so nobody is disturbed by a window that
  // will not open.
  if (!archivio) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (!ControllaAccesso(16, true, true)) return;
  AvvisaUtentiCollegati();
  TFormArchDt f;
  // The window keeps this pointer and writes through it on OK, so the record must stay valid until
  // ShowModal returns.
  f.Archivio = archivio;
  f.ModoDati = dataMode;
  // Needs the two assignments above: it reads the archive and chooses the columns by mode.
  f.RiempiGrigliaCampi();
  AdattaColonneGriglia(f.StringGrid1, 0, f.StringGrid1.ColCount() - 1, 0, f.StringGrid1.RowCount() - 1, -1, false);
  // Needed here because in rename mode AggiornaControlliCampo returns before it reaches this call,
  // and the data groups would stay visible.
  f.AggiornaVisibilita();
  const std::string plurale = TrovaNomeTipo(archivio->TipoArc7);
  if (dataMode) {
    switch (archivio->TipoArc7) {
      case AArticoli78: f.PaginaGuida = "archivi2\\dati_campi_articoli.html"; break;
      case AClienti7: f.PaginaGuida = "archivi2\\dati_campi.html"; break;
      case AFornitori7: f.PaginaGuida = "archivi2\\dati_campi_forn.html"; break;
      default: f.PaginaGuida = "archivi2\\dati_campi_personale.html";
    }
    f.Caption = "Modifica dati campi dell'archivio " + plurale;
  } else {
    f.PaginaGuida = "archivi2\\rinomina_campi.html";
    f.Caption = "Rinomina campi " + plurale;
    f.Width = qoArchDt::kLarghezzaNomi;
  }
  // Loads the groups from the starting row, before any click has done so.
  f.AggiornaControlliCampo();
  f.ShowModal();
}
