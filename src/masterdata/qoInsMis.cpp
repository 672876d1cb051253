/*
 * Builds new items in bulk from one template item, one for each combination of size and colour
 * that the user picks. The window works as a typed list (one row an item) or as a table (sizes
 * across, colours down, a non-blank cell meaning "create it"). The visible grid StringGridk2_Tgl
 * takes the input; StringGridk1_Arc holds the records, with field n in column n-1, the template in
 * row 0 and the new items from row 1. Both modes share StatoInsMis and a single window. The calls
 * go in order: ImpostaMisureColori sizes and blanks the grids, ImpostaModelloMisure fills the
 * template, ApriMisureColori runs the dialog, RigheMisureColori returns the rows.
 */
#include "masterdata/qoInsMis.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "archive/qoArcEle.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoGlobMu.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoInsMisForm.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

RecStatoInsMis StatoInsMis;

namespace qoInsMis {
namespace {

// Created on first use and kept between openings, so the grids still hold their contents after the
// dialog closes and RigheMisureColori can read them.
std::unique_ptr<TFormInsMis> finestra;

// The heading row plus 100 rows to type in; Enter on the last row can add more.
constexpr int kRigheLista = 101;
constexpr int kMaxCodice = 15;       // beyond this a table-mode code is flagged long
constexpr int kMaxDescrizione = 60;

// No check on n or on the archive: callers must have a field number above 0 and
// StatoInsMis.Archivio set.
const INF_CAMPI& Def(int n) { return StatoInsMis.Archivio->DatiCampi[static_cast<size_t>(n)]; }

// Each code must end with '|': "S|M|L|" gives S, M, L, while "S|M|L" gives only S and M because
// the unterminated tail is dropped. An empty code between two bars is kept, so positions are not
// shifted.
std::vector<std::string> Codici(const std::string& lista) {
  std::vector<std::string> v;
  size_t da = 0;
  while (da < lista.size()) {
    const size_t b = lista.find('|', da);
    if (b == std::string::npos) break;
    v.push_back(lista.substr(da, b - da));
    da = b + 1;
  }
  return v;
}

// The loader leaves its result in the shared StatoTabella, so the list is returned as a copy
// before the next load replaces it. StatoInsMis.Suffisso must already be set, being part of the
// table's name.
std::string ListaTabella(int campo) {
  if (campo <= 0) return "";
  CaricaCodiciTabella(TogliSpazi(Def(campo).NFTAB) + StatoInsMis.Suffisso);
  return StatoTabella.CodiciTabella;
}

int AttiviScheda() { return StatoInsMis.Archivio ? StatoInsMis.Archivio->AritaAtt2_0Ana1Ric[0] : 0; }

// The field at active position p of the entry view, 0 when none.
int CampoPosizione(int p) {
  const RecArchivio* a = StatoInsMis.Archivio;
  if (!a || p < 1 || p > MaxCampiArchivio) return 0;
  const int n = a->DatiCampi[static_cast<size_t>(p)].CorrDaAttANum21_0Ana1Ric[0];
  return n >= 1 && n <= a->Arita ? n : 0;
}

}  // namespace
}  // namespace qoInsMis

void AzzeraStatoInsMis() { StatoInsMis = {}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoInsMis);

// Stores the archive and the two field numbers even when it answers false. A true result
// guarantees a non-null archive and at least one of the size and colour fields; the other may be
// 0, and the rest of the code tests for that.
bool PreparaMisureColori(bool Attivo, RecArchivio* archivio) {
  auto& s = StatoInsMis;
  s.Archivio = archivio;
  s.CampoTaglia = TrovaCampoDef(archivio, 50);
  s.CampoColore = TrovaCampoDef(archivio, 51);
  s.MisureColoriOk = archivio && ParametriSys.TaglieColoriFacilitato > 0 && Attivo &&
                     (s.CampoTaglia > 0 || s.CampoColore > 0);
  return s.MisureColoriOk;
}

namespace qoInsMis {

using F = TFormInsMis;
constexpr DatiFinestra kFinestra{.Nome = "FormInsMis", .Caption = "Inserimento Misure e Colori", .Larghezza = 780,
                                 .Altezza = 460, .Posizione = poScreenCenter};
// Annulla has no click handler here because the constructor hands it to Cornice. StringGridk1_Arc
// stays hidden and has no fixed columns, since its column 0 is a real one: it holds field 1.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Par>().Allinea(alTop, 84),
    Ctrl<&F::Label_Col>("Prima di passare alla riga successiva digitare i dati  fino alla colonna", 8, 8, 520, 15),
    Ctrl<&F::Edit_Col>(nullptr, 540, 4, 50, 21),
    Ctrl<&F::Label_CarCod>("N. caratteri del campo colore da riportare nel codice dell'articolo", 8, 34, 520, 15),
    Ctrl<&F::Edit_CarCod>(nullptr, 540, 30, 50, 21),
    Ctrl<&F::Label_CarDes>("N. caratteri del campo colore da riportare nella descrizione dell'articolo", 8, 60, 520,
                           15),
    Ctrl<&F::Edit_CarDes>(nullptr, 540, 56, 50, 21),
    // A mouse click, not every change of the current cell: moving with the keys marks nothing.
    Ctrl<&F::StringGridk2_Tgl>()
        .Allinea(alClient)
        .Al<&TWinControl::OnKeyDown, &F::StringGridk2_TglKeyDown>()
        .Al<&TControl::OnMouseUp, &F::StringGridk2_TglMouseUp>()
        .Al<&TControl::OnDblClick, &F::StringGridk2_TglDblClick>()
        .Al<&TStringGrid::OnDrawCell, &F::StringGridk2_TglDrawCell>(),
    Ctrl<&F::StringGridk1_Arc>().Nascosta().Con([](TStringGrid& g) { g.FixedCols = 0; }),
    // "Taglie" in the list, "Tutti" in the table: never both.
    Ctrl<&F::BitBtn_Misure>("Taglie", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_MisureClick>(),
    Ctrl<&F::BitBtn_Colori>("Colori", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Visualizza la tabella relativa alle diverse Colori")
        .Clic<&F::BitBtn_MisureClick>(),
    Ctrl<&F::BitBtn_Tutti>("Tutti", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Condivide<&F::BitBtn_Misure>()
        .Suggerisce("Contrassegna tutte le misure e tutti i colori possibili")
        .Clic<&F::BitBtn_TuttiClick>(),
    Ctrl<&F::BitBtn_Azzera>("Azzera", 184, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_AzzeraClick>(),
    Ctrl<&F::BitBtn_Ok>("OK", 600, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 688, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace qoInsMis

// OK is no default button here: Enter belongs to the grid.
TFormInsMis::TFormInsMis() : TForm("TFormInsMis") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn_Annulla, .Simboli = false},
                  PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormInsMis::FormShow);
  DisponiFinestra(*this, qoInsMis::kFinestra, qoInsMis::kControlli);
}

// Value 2 selects the table; any other value that passes PreparaMisureColori selects the list.
bool TFormInsMis::ModoTabella() const { return ParametriSys.TaglieColoriFacilitato == 2; }

// Blank, non-numeric, zero or negative text gives 2. The result must stay positive because callers
// cast it to size_t for substr, where a negative number would become huge; a number beyond the
// text's length just takes the whole text.
int TFormInsMis::CarColoreCodice() const {
  const int n = std::atoi(Edit_CarCod.Text().c_str());
  return n < 1 ? 2 : n;
}

int TFormInsMis::CarColoreDescr() const {
  const int n = std::atoi(Edit_CarDes.Text().c_str());
  return n < 1 ? 12 : n;
}

// Starts from row 1 in both grids, so the headings and the template in row 0 survive. In the
// record grid column 0 is cleared too, being a field and not a row number.
void TFormInsMis::Azzera() {
  TStringGrid& g = StringGridk2_Tgl;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 1; c < g.ColCount; ++c) g.Cells(c, r) = "";
  TStringGrid& k = StringGridk1_Arc;
  for (int r = 1; r < k.RowCount; ++r)
    for (int c = 0; c < k.ColCount; ++c) k.Cells(c, r) = "";
}

// Columns 1 and 2 are fixed to size and colour, so the active fields start at column 3: column 5
// is active position 3. Gives 0 for a column without a field.
int TFormInsMis::CampoColonna(int c) const {
  if (c == 1) return StatoInsMis.CampoTaglia;
  if (c == 2) return StatoInsMis.CampoColore;
  return qoInsMis::CampoPosizione(c - 2);
}

// In the list, a field that has a visible column is read from there, because what the user types
// reaches the record grid only when CostruisciRigheMisure runs. Fields not on view, and all of
// them in table mode, come from the record grid.
std::string TFormInsMis::LeggiCella(int campo, int r) const {
  if (campo <= 0) return "";
  if (!ModoTabella()) {
    const int p = StatoInsMis.Archivio->DatiCampi[static_cast<size_t>(campo)].CorrDaNumAAtt12_0Ana1Ric[0];
    if (p >= 1 && p + 2 < StringGridk2_Tgl.ColCount) return StringGridk2_Tgl.Cells(p + 2, r);
  }
  return StringGridk1_Arc.Cells(campo - 1, r);
}

// Writes the visible cell, if the field has one, and the record cell, so that the two grids agree.
// Rows beyond either grid are skipped, not added.
void TFormInsMis::ScriviCella(int campo, int r, const std::string& v) {
  if (campo <= 0) return;
  if (!ModoTabella()) {
    const int p = StatoInsMis.Archivio->DatiCampi[static_cast<size_t>(campo)].CorrDaNumAAtt12_0Ana1Ric[0];
    if (p >= 1 && p + 2 < StringGridk2_Tgl.ColCount && r < StringGridk2_Tgl.RowCount)
      StringGridk2_Tgl.Cells(p + 2, r) = v;
  }
  if (r < StringGridk1_Arc.RowCount) StringGridk1_Arc.Cells(campo - 1, r) = v;
}

// Fills row r with the whole template, overwriting what it held, so callers must do it before
// writing the variant's own code and description.
void TFormInsMis::CopiaRigaModello(int r) {
  RecArchivio* a = StatoInsMis.Archivio;
  if (!a) return;
  for (int n = 1; n <= a->Arita; ++n) ScriviCella(n, r, StringGridk1_Arc.Cells(n - 1, 0));
  // Every variant is a new item: each gets its own automatic barcode.
  if (a->DAT.InsCodBarAutoOk) {
    // The counter moves on at each copy, not at confirmation, so that the next row starts from the
    // number just given. With more than one user it is saved at once, for the other stations to
    // see it. A result of 0 leaves the barcode blank.
    double ultimo = a->DAT.UltimoCodBar;
    if (CalcolaCodBarAuto(a, ultimo)) {
      a->DAT.UltimoCodBar = ultimo;
      ScriviCella(a->DAT.NumCCodBarAuto, r, ultimo == 0 ? "" : std::to_string(static_cast<int64_t>(ultimo)));
      if (Rete.MultiUtenteOk) SaveDatiArchMulti(a);
    }
  }
}

// Rewrites the code (default field 1) and the description (3) from the template each time the size
// or colour changes, replacing any text typed there. With template code "ABC", size "42", colour
// "Rosso" and 2 colour characters the code is "ABC-42 -Ro".
void TFormInsMis::RicostruisciRigaMisure(int r) {
  const auto& s = StatoInsMis;
  TStringGrid& g = StringGridk2_Tgl;
  const std::string taglia = TogliSpazi(g.Cells(1, r));
  const std::string colore = TogliSpazi(g.Cells(2, r));
  const int defs[2] = {1, 3};
  const int car[2] = {CarColoreCodice(), CarColoreDescr()};
  // The template is copied once: a second copy (for a blank description) would undo the code.
  bool copiato = false;
  for (int i = 0; i < 2; ++i) {
    const int campo = TrovaCampoDef(s.Archivio, defs[i]);
    if (campo <= 0 || (taglia.empty() && colore.empty())) continue;
    // Only a row whose code or description is still blank takes the template; on later changes the
    // other values typed in the row are kept, and no further barcode is used up.
    if (!copiato && TogliSpazi(LeggiCella(campo, r)).empty()) {
      CopiaRigaModello(r);
      copiato = true;
    }
    std::string v = TogliSpazi(StringGridk1_Arc.Cells(campo - 1, 0)) + "-";
    if (!taglia.empty()) v += taglia.substr(0, 4) + " -";
    v += TogliColoreTesto(colore).substr(0, static_cast<size_t>(car[i]));
    ScriviCella(campo, r, v);
  }
  // Done even when both are blank, so that a cleared size or colour is cleared in the record as
  // well. Such a row keeps its old code but is no longer counted as a new item.
  ScriviCella(s.CampoTaglia, r, g.Cells(1, r));
  ScriviCella(s.CampoColore, r, g.Cells(2, r));
}

// The mark of a table cell, such as "42-Ro" for size 42 and colour Rosso. Later steps test only
// that it is not blank and take size and colour from the headings, so its text is just for the
// eye; the dash keeps it non-blank even under blank headings.
std::string TFormInsMis::MarcaCella(int c, int r) const {
  const TStringGrid& g = StringGridk2_Tgl;
  return TogliSpazi(g.Cells(c, 0)).substr(0, 3) + "-" +
         TogliSpazi(g.Cells(0, r)).substr(0, static_cast<size_t>(CarColoreCodice()));
}

// Runs after the window is confirmed and completes the record grid. In the list it only gathers
// the visible values; in the table it creates one record for each marked cell.
void TFormInsMis::CostruisciRigheMisure() {
  auto& s = StatoInsMis;
  RecArchivio* a = s.Archivio;
  if (!a) return;
  TStringGrid& g = StringGridk2_Tgl;
  TStringGrid& k = StringGridk1_Arc;
  if (!ModoTabella()) {
    for (int r = 1; r < g.RowCount && r < k.RowCount; ++r)
      for (int c = 3; c < g.ColCount; ++c) {
        // Starts at column 3 because RicostruisciRigaMisure has already put size and colour in the
        // record. A position without a field is logged and skipped, as it has no record column to
        // go to.
        const int campo = qoInsMis::CampoPosizione(c - 2);
        if (campo <= 0) {
          ScriviLogDebug("InsMis --> CopiaGridDak2Ink1", c - 2);
          continue;
        }
        k.Cells(campo - 1, r) = g.Cells(c, r);
      }
    return;
  }
  const int codice = TrovaCampoDef(a, 1), descr = TrovaCampoDef(a, 3);
  int n = 0;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 1; c < g.ColCount; ++c) {
      if (TogliSpazi(g.Cells(c, r)).empty()) continue;
      // Counts the marked cells, so the records are contiguous from row 1 whatever the gaps in the
      // table. The row count must exceed n before row n is written.
      if (++n >= k.RowCount) k.RowCount = n + 1;
      const std::string t = TogliSpazi(g.Cells(c, 0)), col = TogliSpazi(g.Cells(0, r));
      const int defs[2] = {codice, descr};
      const int car[2] = {CarColoreCodice(), CarColoreDescr()};
      bool copiato = false;
      for (int i = 0; i < 2; ++i) {
        const int campo = defs[i];
        if (campo <= 0 || (t.empty() && col.empty())) continue;
        // The copy comes first and once for each record: it would overwrite a code already
        // composed, and would take another barcode.
        if (!copiato && TogliSpazi(k.Cells(campo - 1, n)).empty()) {
          CopiaRigaModello(n);
          copiato = true;
        }
        // With template "ABC", size "42" and colour "Rosso" this gives "ABC-42-Ro". ValoriNuovi
        // composes the same text for the checks made before confirming, so a change here must be
        // made there too.
        const std::string v = TogliSpazi(k.Cells(campo - 1, 0)) + "-" + t.substr(0, 3) + "-" +
                              col.substr(0, static_cast<size_t>(car[i]));
        k.Cells(campo - 1, n) = v;
        if (campo == descr && v.size() > qoInsMis::kMaxDescrizione) s.DescrizioneLungaOk = true;
        else if (campo == codice && v.size() > qoInsMis::kMaxCodice) s.CodiceLungoOk = true;
      }
      if (s.CampoTaglia > 0) k.Cells(s.CampoTaglia - 1, n) = t;
      if (s.CampoColore > 0) k.Cells(s.CampoColore - 1, n) = col;
    }
  // A single warning after the loop, however many descriptions are long; it stops nothing. The
  // check that blocks the confirmation is in ControllaCodici, against the field's own length.
  if (s.DescrizioneLungaOk) MostraAttenzione("Descrizione articolo troppo lunga");
}

namespace qoInsMis {
namespace {

// The codes (default field 1) or descriptions (3) the confirmed window would insert, in entry-grid
// order; none without that field.
std::vector<std::string> ValoriNuovi(const TFormInsMis& f, int numDef) {
  // Works from the visible grid and the template because it is called before CostruisciRigheMisure
  // has made the table's records. In the list the texts already exist, so they are read as they
  // stand, from rows with a size or a colour.
  std::vector<std::string> v;
  const RecArchivio* a = StatoInsMis.Archivio;
  const int campo = TrovaCampoDef(a, numDef);
  if (campo <= 0) return v;
  const int car = numDef == 1 ? f.CarColoreCodice() : f.CarColoreDescr();
  const TStringGrid& g = f.StringGridk2_Tgl;
  if (f.ModoTabella()) {
    for (int r = 1; r < g.RowCount; ++r)
      for (int c = 1; c < g.ColCount; ++c) {
        if (TogliSpazi(g.Cells(c, r)).empty()) continue;
        const std::string t = TogliSpazi(g.Cells(c, 0)), col = TogliSpazi(g.Cells(0, r));
        v.push_back(TogliSpazi(f.StringGridk1_Arc.Cells(campo - 1, 0)) + "-" + t.substr(0, 3) + "-" +
                    col.substr(0, static_cast<size_t>(car)));
      }
  } else {
    for (int r = 1; r < g.RowCount; ++r)
      if (!TogliSpazi(g.Cells(1, r)).empty() || !TogliSpazi(g.Cells(2, r)).empty())
        v.push_back(TogliSpazi(f.LeggiCella(campo, r)));
  }
  return v;
}

}  // namespace
}  // namespace qoInsMis

// Stops at the first problem, shows it and leaves the window open. Shortened names can clash: with
// 2 colour characters "Rosso" and "Rosa" both end in "Ro", so for the same size the second one is
// refused as a duplicate. Without a code field nothing is checked, the description included.
bool TFormInsMis::ControllaCodici() {
  const RecArchivio* a = StatoInsMis.Archivio;
  const int campo = TrovaCampoDef(a, 1);
  if (campo <= 0) return true;
  const size_t lung = static_cast<size_t>(std::max<int32_t>(0, qoInsMis::Def(campo).LunghCampo));
  std::set<std::string> visti;
  std::set<std::string> esistenti;
  std::string c;
  // The archive is read once into a set, so each new code needs one lookup instead of a walk
  // through the items. Both sides are put in upper case, so "abc-42" and "ABC-42" count as the
  // same code.
  for (const ELEM* e = a->PE; e; e = e->Psucc) {
    EstraiCampoRecordTrim(a, e->STR_ELEM.s, campo, c);
    esistenti.insert(Maiuscolo(c));
  }
  for (const std::string& codice : qoInsMis::ValoriNuovi(*this, 1)) {
    if (codice.size() > lung) {
      MostraErrore("Codice articolo troppo lungo");
      return false;
    }
    const std::string u = Maiuscolo(codice);
    // The insertion into visti finds repeats among the new codes themselves; the second test finds
    // those already in the archive.
    if (!visti.insert(u).second || esistenti.count(u)) {
      MostraErrore("Attenzione. Codice Articolo duplicato: " + codice);
      return false;
    }
  }
  // A description that does not fit would be saved without its size and colour.
  const int descr = TrovaCampoDef(a, 3);
  if (descr > 0) {
    const size_t lungDescr = static_cast<size_t>(std::max<int32_t>(0, qoInsMis::Def(descr).LunghCampo));
    for (const std::string& d : qoInsMis::ValoriNuovi(*this, 3))
      if (d.size() > lungDescr) {
        MostraErrore("Descrizione articolo troppo lunga: " + d);
        return false;
      }
  }
  return true;
}

void TFormInsMis::FormShow(TObject*) {
  ImpostaAspettoJvGriglia(StringGridk2_Tgl);
  const auto& st = StatoInsMis;
  TStringGrid& g = StringGridk2_Tgl;
  if (!ModoTabella()) {
    g.ColWidths(0) = 35;
    BitBtn_Misure.Visible = st.CampoTaglia > 0;
    // Without a size field its column shrinks to 3 pixels and becomes fixed, so that typing starts
    // at the colour. The current column may then lie in the fixed part and is moved out of it.
    g.ColWidths(1) = st.CampoTaglia > 0 ? 75 : 3;
    g.FixedCols = st.CampoTaglia > 0 ? 1 : 2;
    if (g.Col < g.FixedCols) g.Col = g.FixedCols;
    BitBtn_Misure.Hint = "Visualizza la tabella relativa alle diverse Taglie";
    BitBtn_Colori.Visible = st.CampoColore > 0;
    if (g.ColCount > 2) g.ColWidths(2) = st.CampoColore > 0 ? 75 : 3;
    for (int c = 3; c < g.ColCount; ++c) {
      const int campo = CampoColonna(c);
      const double lc = campo > 0 ? qoInsMis::Def(campo).LunghCampo : 0;
      // The width follows the field's length: 30 characters give 30 / 120 * 800 = 200 pixels.
      // Short fields, and columns without one, get at least 0.07 * 800 = 56.
      g.ColWidths(c) = static_cast<int>(std::lround(std::max(lc / 120.0, 0.07) * 800));
    }
  } else {
    // One, two or three sizes share 180 pixels in all (180, 2 * 90, 3 * 60); from there on each
    // column stays at 60 and the table grows.
    const int w = g.ColCount >= 4 ? 60 : g.ColCount == 3 ? 90 : 180;
    g.ColWidths(0) = 210;
    for (int c = 1; c < g.ColCount; ++c) g.ColWidths(c) = w;
    // Each category has tables of its own size: the window follows the table, as far as the
    // screen allows.
    if (ParametriSys.TaglieColoriCategoriaOk) {
      // Three sizes need 61 * 3 + 240 = 423 pixels, the 240 taking in the 210 of the colour
      // column. Width and height are judged apart, so one may change while the other stays as it
      // was.
      const int largo = (w + 1) * (g.ColCount - 1) + 240;
      if (Left + largo <= Screen->Width) Width = largo;
      const int alto = (g.DefaultRowHeight + 1) * g.RowCount + Panel1.Height + 81;
      if (Top + alto <= Screen->Height) Height = alto;
    }
  }
}

// Decides the look without drawing. Proprio leaves headings, column 0 and the current cell as the
// grid painted them; other rows alternate, the odd ones white.
TFormInsMis::AspettoCella TFormInsMis::AspettoCellaMisure(int c, int r) const {
  const TStringGrid& g = StringGridk2_Tgl;
  AspettoCella a;
  if (r == 0 || c == 0 || (c == g.Col && r == g.Row)) {
    a.Proprio = true;
    return a;
  }
  a.Sfondo = r % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (ModoTabella()) {
    // Marked variants stand out a little more than the size and colour columns of the list.
    if (!TogliSpazi(g.Cells(c, r)).empty()) a.Sfondo = RegolaLuminosita(a.Sfondo, -12);
    a.Centrato = true;
  } else if (c == 1 || c == 2) {
    a.Sfondo = RegolaLuminosita(a.Sfondo, -6);
    a.Testo = c == 1 ? static_cast<TColor>(0x800000) : static_cast<TColor>(255);
  }
  return a;
}

void TFormInsMis::StringGridk2_TglDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
  TStringGrid& g = StringGridk2_Tgl;
  TCanvas* cv = g.Canvas;
  if (!cv) return;
  const AspettoCella a = AspettoCellaMisure(ACol, ARow);
  if (a.Proprio) return;  // already painted by the grid
  const std::string testo = g.Cells(ACol, ARow);
  cv->Brush.Color = a.Sfondo;
  cv->Font.Color = a.Testo;
  const int x = a.Centrato ? Rect.Left + (Rect.Width() - cv->TextWidth(testo)) / 2 : Rect.Left + 2;
  cv->TextRect(Rect, x, Rect.Top + 3, testo);
}

// Enter and Tab both accept the cell, but only Enter also moves the cursor here, and only in the
// list.
void TFormInsMis::StringGridk2_TglKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGridk2_Tgl;
  const int c = g.Col, r = g.Row;
  if (ModoTabella()) {
    const std::string v = Maiuscolo(TogliSpazi(g.Cells(c, r)));
    // In the table a blank or anything starting with N or n removes the mark; any other text,
    // whatever it says, is replaced by the standard mark.
    g.Cells(c, r) = v.empty() || v[0] == 'N' ? "" : MarcaCella(c, r);
    return;
  }
  std::string v = g.Cells(c, r);
  // A lone "+" repeats the cell above. In row 1 there is only the heading above, so there it is
  // treated as ordinary text.
  if (r <= 1 || TogliSpazi(v) != "+") v = TogliControlloESpazi(v);
  else v = g.Cells(c, r - 1);
  const int campo = CampoColonna(c);
  // The value takes its field's format first (1 number, 2 date, otherwise text) and is cut to the
  // field's length last, since formatting can change how long it is.
  if (campo > 0 && !v.empty()) {
    const INF_CAMPI& d = qoInsMis::Def(campo);
    if (d.NUMOK == 1) v = ControllaNumero(v, d.ARRNM);
    else if (d.NUMOK == 2) v = ControllaData(v);
    else if (d.ARRNM > 0) v = FormattaTestoCampo(StatoInsMis.Archivio, v, campo);
    if (d.LunghCampo >= 0 && v.size() > static_cast<size_t>(d.LunghCampo)) v.resize(static_cast<size_t>(d.LunghCampo));
  }
  g.Cells(c, r) = v;
  // Must follow the storing of the cell, because the row is rebuilt from the grid and not from v.
  if (c == 1 || c == 2) RicostruisciRigaMisure(r);
  if (Key != VK_RETURN) return;
  // Enter goes right up to the column in Edit_Col, then down: with 3 it visits columns 1, 2, 3 and
  // then the next row. A blank or invalid number counts as 1, so Enter goes straight down.
  const int fino = std::max(1, std::atoi(Edit_Col.Text().c_str()));
  if (c < fino && c + 1 < g.ColCount) {
    g.Col = c + 1;
    return;
  }
  // On the last row a new one is added only if this one has a size, so repeated Enter on an empty
  // row does not lengthen the list. Both grids grow together because they share row numbers.
  if (r + 1 >= g.RowCount) {
    if (TogliSpazi(g.Cells(1, r)).empty()) return;
    g.RowCount = r + 2;
    g.Cells(0, r + 1) = std::to_string(r + 1);
    StringGridk1_Arc.RowCount = r + 2;
  }
  g.Col = g.FixedCols;
  g.Row = r + 1;
}

// Each click in the body of the table turns the mark on or off; clicks on the headings or outside
// the cells are ignored.
void TFormInsMis::StringGridk2_TglMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (!ModoTabella()) return;
  TStringGrid& g = StringGridk2_Tgl;
  int c = 0, r = 0;
  if (!g.MouseToCell(X, Y, c, r) || c < 1 || r < 1) return;
  g.Cells(c, r) = TogliSpazi(g.Cells(c, r)).empty() ? MarcaCella(c, r) : "";
}

// List only: in the table the codes are already the headings. The chosen code replaces the cell
// only if the table window was confirmed, and the row's code and description are then composed
// again.
void TFormInsMis::ApriTabellaColonna() {
  TStringGrid& g = StringGridk2_Tgl;
  const int c = g.Col, r = g.Row;
  const int campo = CampoColonna(c);
  if (campo <= 0 || ModoTabella()) return;
  const INF_CAMPI& d = qoInsMis::Def(campo);
  std::string v;
  ApriTabella(d.NomeCampo, TogliSpazi(d.NFTAB) + StatoInsMis.Suffisso + ".tab", TogliSpazi(g.Cells(c, r)),
              ControllaCampoCodScad(StatoInsMis.Archivio, campo), true, true,
              TrovaTipoCategoria(StatoInsMis.Archivio, campo), v);
  if (StatoTabella.TabellaConfermata) g.Cells(c, r) = v;
  if (c == 1 || c == 2) RicostruisciRigaMisure(r);
}

void TFormInsMis::StringGridk2_TglDblClick(TObject*) { ApriTabellaColonna(); }

// Serves both buttons: Sender tells the colour column from the size one, and the current row stays
// the target.
void TFormInsMis::BitBtn_MisureClick(TObject* Sender) {
  StringGridk2_Tgl.Col = Sender == &BitBtn_Colori ? 2 : 1;
  ApriTabellaColonna();
}

void TFormInsMis::BitBtn_TuttiClick(TObject*) {
  TStringGrid& g = StringGridk2_Tgl;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 1; c < g.ColCount; ++c) g.Cells(c, r) = MarcaCella(c, r);
}

void TFormInsMis::BitBtn_AzzeraClick(TObject*) { Azzera(); }

// Confermato is what ApriMisureColori looks at after the window closes; it is set only once the
// checks pass, so a refused OK leaves both it and ModalResult untouched.
void TFormInsMis::BitBtn_OkClick(TObject*) {
  // A variant whose code does not fit or repeats another would be saved cut or twice.
  if (!ControllaCodici()) return;
  StatoInsMis.Confermato = true;
  ModalResult = mrOk;
}

TFormInsMis& FinestraMisureColori() {
  if (!qoInsMis::finestra) qoInsMis::finestra = std::make_unique<TFormInsMis>();
  return *qoInsMis::finestra;
}

void CreaFinestraMisureColori() { FinestraMisureColori(); }
// Destroys the grids with the window, so the rows must be collected with RigheMisureColori first.
void LiberaFinestraMisureColori() { qoInsMis::finestra.reset(); }

// Prepares the window for an archive and discards earlier input and template. When the function is
// off it returns before creating the window. The suffix is stored first because the size and
// colour tables are loaded with it.
void ImpostaMisureColori(const std::string& suffisso, bool Attivo, RecArchivio* archivio) {
  auto& s = StatoInsMis;
  s.Suffisso = suffisso;
  if (!PreparaMisureColori(Attivo, archivio)) return;
  TFormInsMis& f = FinestraMisureColori();
  f.Caption = "Inserimento Taglie e Colori";
  TStringGrid& g = f.StringGridk2_Tgl;
  TStringGrid& k = f.StringGridk1_Arc;
  if (!f.ModoTabella()) {
    g.ColCount = 3 + qoInsMis::AttiviScheda();
    g.RowCount = qoInsMis::kRigheLista;
    k.RowCount = qoInsMis::kRigheLista;
    g.FixedRows = 1;
    g.Cells(0, 0) = "N.";
    g.Cells(1, 0) = s.CampoTaglia > 0 ? LeggiNomeCampo(archivio, s.CampoTaglia) : "";
    g.Cells(2, 0) = s.CampoColore > 0 ? LeggiNomeCampo(archivio, s.CampoColore) : "";
    for (int c = 3; c < g.ColCount; ++c) {
      const int campo = qoInsMis::CampoPosizione(c - 2);
      g.Cells(c, 0) = campo > 0 ? LeggiNomeCampo(archivio, campo) : "";
    }
    for (int r = 1; r < g.RowCount; ++r) g.Cells(0, r) = std::to_string(r);
  } else {
    s.ListaTaglie = qoInsMis::ListaTabella(s.CampoTaglia);
    s.ListaColori = qoInsMis::ListaTabella(s.CampoColore);
    const auto taglie = qoInsMis::Codici(s.ListaTaglie), colori = qoInsMis::Codici(s.ListaColori);
    // One column more than the sizes, for the headings: 4 sizes give 5 columns. At least 2 keeps
    // one column to mark when there is no size field or its table is empty; at 3000 the codes
    // beyond the 2999th are left out. The rows follow the same rule for colours.
    const int colonne = s.CampoTaglia > 0 ? std::clamp(static_cast<int>(taglie.size()) + 1, 2, 3000) : 2;
    const int righe = s.CampoColore > 0 ? std::clamp(static_cast<int>(colori.size()) + 1, 2, 3000) : 2;
    g.ColCount = colonne;
    g.RowCount = righe;
    g.FixedCols = 1;
    g.FixedRows = 1;
    // Enough for every cell marked plus the template: 3 sizes and 2 colours give 3 * 3 = 9 rows,
    // where 6 records and row 0 need 7.
    k.RowCount = righe * (colonne - 1);
    g.Cells(0, 0) = "";
    for (int c = 1; c < colonne; ++c)
      g.Cells(c, 0) = c - 1 < static_cast<int>(taglie.size()) ? TogliColoreTesto(taglie[static_cast<size_t>(c - 1)]) : "";
    for (int r = 1; r < righe; ++r)
      g.Cells(0, r) = r - 1 < static_cast<int>(colori.size()) ? TogliColoreTesto(colori[static_cast<size_t>(r - 1)]) : "";
  }
  // At least one column even for an archive without fields. Row 0 is blanked here because Azzera
  // leaves it alone.
  k.ColCount = std::max(1, archivio->Arita);
  for (int n = 1; n <= archivio->Arita; ++n) k.Cells(n - 1, 0) = "";
  f.Azzera();
}

// Value c goes to field c + 1. Must come after ImpostaMisureColori, which sets the number of
// columns and blanks this row. Surplus values are ignored, and fields without a value keep what
// they have.
void ImpostaModelloMisure(const std::vector<std::string>& valori) {
  TStringGrid& k = FinestraMisureColori().StringGridk1_Arc;
  for (int c = 0; c < k.ColCount && c < static_cast<int>(valori.size()); ++c) k.Cells(c, 0) = valori[static_cast<size_t>(c)];
}

// Relies on the fields and grids that ImpostaMisureColori has set up; here only the archive, the
// suffix and the flags are renewed. Returns true when the user confirmed.
bool ApriMisureColori(const std::string& suffisso, RecArchivio* archivio) {
  auto& s = StatoInsMis;
  s.Suffisso = suffisso;
  s.Archivio = archivio;
  s.Confermato = s.CodiceLungoOk = s.DescrizioneLungaOk = false;
  TFormInsMis& f = FinestraMisureColori();
  f.Edit_Col.Text = std::to_string(UltInsMis.InsMisColonna);
  f.Edit_CarCod.Text = std::to_string(UltInsMis.InsMisCarColoreCodice < 1 ? 2 : UltInsMis.InsMisCarColoreCodice);
  f.Edit_CarDes.Text = std::to_string(UltInsMis.InsMisCarColoreDescr < 1 ? 12 : UltInsMis.InsMisCarColoreDescr);
  const bool lista = !f.ModoTabella();
  f.BitBtn_Misure.Visible = lista && s.CampoTaglia > 0;
  f.BitBtn_Colori.Visible = lista && s.CampoColore > 0;
  f.BitBtn_Tutti.Visible = !lista;
  f.ShowModal();
  // The three settings are kept for the next opening even after Annulla, with invalid character
  // counts already turned into their defaults.
  UltInsMis.InsMisColonna = std::atoi(f.Edit_Col.Text().c_str());
  UltInsMis.InsMisCarColoreCodice = f.CarColoreCodice();
  UltInsMis.InsMisCarColoreDescr = f.CarColoreDescr();
  if (s.Confermato) f.CostruisciRigheMisure();
  return s.Confermato;
}

// One vector for each new item, with field n at index n - 1. To be used only after
// ApriMisureColori has returned true: in the list, records are partly filled while typing, so rows
// would come back after Annulla too. Empty if the window was never created.
std::vector<std::vector<std::string>> RigheMisureColori() {
  std::vector<std::vector<std::string>> v;
  if (!qoInsMis::finestra || !StatoInsMis.Archivio) return v;
  const TFormInsMis& f = *qoInsMis::finestra;
  const TStringGrid& g = f.StringGridk2_Tgl;
  const TStringGrid& k = f.StringGridk1_Arc;
  for (int r = 1; r < k.RowCount; ++r) {
    bool nuova = false;
    if (f.ModoTabella()) {
      // In the table a record counts as new when one of its first five fields is filled, which
      // passes over the unused rows at the end. In the list the size or colour typed decides, so a
      // row whose size and colour were cleared is left out.
      for (int c = 0; c < 5 && c < k.ColCount; ++c) nuova = nuova || !TogliSpazi(k.Cells(c, r)).empty();
    } else if (r < g.RowCount) {
      nuova = !TogliSpazi(g.Cells(1, r)).empty() || !TogliSpazi(g.Cells(2, r)).empty();
    }
    if (!nuova) continue;
    std::vector<std::string> riga;
    for (int c = 0; c < k.ColCount; ++c) riga.push_back(k.Cells(c, r));
    v.push_back(riga);
  }
  return v;
}
