// The registration lists (see qoTabP_N.h) and their window "Elenco Descrizioni".
#include "cashjournal/qoTabP_N.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "cashjournal/qoTabP_NForm.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoTabP_N {

// Keeps registration lists as plain text files and shows them in a window where a row can be
// searched, picked, edited and saved. LeggiElencoRegistrazioni turns a file into rows of 30
// strings, which CaricaElenco puts into two grids: the visible one, sorted, and a hidden copy of
// what was read. Filtra rebuilds the visible grid from that copy, and SalvaElenco uses it to tell
// records appended meanwhile from rows the user deleted, so both grids must be loaded together.
// ApriElencoDescrizioni runs the window and returns the chosen row as one line.
constexpr const char* kVersione = "VersTabP_N_09_2003";
constexpr const char* kMarcatore = "#@>";

const char* const kTitoli[kCampiRegistrazione] = {
    "Tipo Operazione", "Data",    "Riferimento", "S/N imp.", "Imponibile", "Conto",    "Codice", "S/N iva",
    "% iva",           "Imposta", "Conto",       "Codice",   "S/N tot.",   "Totale",   "Conto",  "Codice",
    "S/N acc.",        "Acconto", "Data",        "Conto",    "Codice",     "S/N sal.", "Saldo",  "Data",
    "Conto",           "Codice",  "Agg.Pag.",    "Agg.Pag.", "Rif.PN",     "Reg..."};

// A field is exactly one line of the file and the reader tells fields apart by counting lines, so
// a line break left inside one would push the rest of the record one field on.
std::string Pulito(const std::string& t) { return TogliSpazi(TogliCaratteriControllo(t)); }

// The sort key of a date cell: its packed digits; a text that is no date sorts first and keeps
// its text.
std::string ChiaveData(const std::string& testo) {
  // Keys are compared as text, so shorter codes are padded with zeros to 12 characters: without
  // them "950" would sort after "1200". The min keeps the subtraction from wrapping round when a
  // code is longer than 12.
  const std::string c = ConvertiDataInCodice(testo);
  return c.empty() ? std::string() : std::string(12 - std::min<size_t>(12, c.size()), '0') + c;
}

// Rows sorted in place by "Tipo Operazione" (a list of descriptions) or by "Data" (a summary).
void Ordina(std::vector<RigaRegistrazione>& righe, bool perData) {
  if (righe.size() >= 1500 && OrdinamentoRinunciato(static_cast<int>(righe.size()))) return;
  std::vector<std::string> chiavi(righe.size());
  for (size_t i = 0; i < righe.size(); ++i) chiavi[i] = perData ? ChiaveData(righe[i][1]) : ChiaveOrdinamento(righe[i][0]);
  std::vector<size_t> ordine(righe.size());
  for (size_t i = 0; i < ordine.size(); ++i) ordine[i] = i;
  // Indexes are sorted rather than rows of 30 strings, and stably, so registrations with the same
  // date or type keep their file order. The result is a permutation, which is why each row can be
  // moved out of righe exactly once below.
  std::stable_sort(ordine.begin(), ordine.end(), [&chiavi](size_t a, size_t b) { return chiavi[a] < chiavi[b]; });
  std::vector<RigaRegistrazione> nuove(righe.size());
  for (size_t i = 0; i < ordine.size(); ++i) nuove[i] = std::move(righe[ordine[i]]);
  righe = std::move(nuove);
}

}  // namespace qoTabP_N

// From 1 up, n is a year's summary (2024 gives "TabP_N2024.dat"); -2 to 0 is the list of
// descriptions. Elsewhere n < 1 alone decides that rows are merged by type, so "TabEmiss.dat" is
// merged as well.
std::string PercorsoElencoDescrizioni(int n) {
  std::string nome = n >= 1 ? "TabP_N" + std::to_string(n) + ".dat" : n <= -3 ? "TabEmiss.dat" : "TabP_N.dat";
  return UnisciPercorso(Cartelle.CartellaDocumenti, nome);
}

std::string ComponiRigaElenco(const RigaRegistrazione& riga) {
  std::string t;
  for (const std::string& c : riga) t += FormattaCampoTesto(c);
  return t;
}

// Builds the whole record in memory first, with the heading in front when the list is new, so that
// a single write carries it. The do loop writes at least one line even for an empty riga.
void AggiungiRegistrazioneElenco(const std::string& riga, int n) {
  const std::string percorso = PercorsoElencoDescrizioni(n);
  std::string testo;
  const bool nuovo = !FileExists(percorso);
  if (nuovo) testo = std::string(qoTabP_N::kVersione) + "\r\n10\r\n100\r\n" + qoTabP_N::kMarcatore + "\r\n";
  std::string resto = riga;
  do testo += EstraiCampo(resto) + "\r\n";
  while (!resto.empty());
  for (int i = 0; i < 9; ++i) testo += " \r\n";
  testo += std::string(qoTabP_N::kMarcatore) + "\r\n";
  if (nuovo) {
    // A new list appears whole or not at all.
    WriteWholeFile(percorso, testo);
    return;
  }
  // The record goes to the end in one write; a write cut short is taken back, so the list never
  // ends with half a record.
  std::error_code ec;
  // The size before the append is the point to cut back to; when it cannot be read nothing is
  // appended, because a partial write could then not be undone.
  const auto prima = std::filesystem::file_size(percorso, ec);
  TQorTextFile f;
  if (ec || !f.OpenAppend(percorso)) return;
  const bool ok = f.Write(testo) && f.Close();
  if (!ok) std::filesystem::resize_file(percorso, prima, ec);
}

bool LeggiElencoRegistrazioni(const std::string& percorso, bool perTipo, ElencoRegistrazioni& elenco) {
  elenco = {};
  TQorTextFile f;
  if (!FileExists(percorso) || !f.OpenRead(percorso)) {
    ControllaIoLettura("VisualizzaDati");
    return false;
  }
  std::string_view riga;
  f.ReadLineView(riga);  // the version, not checked
  auto intero = [&](int& n) {
    if (!f.ReadLineView(riga)) return;
    bool e = false;
    n = LeggiIntero(std::string(riga), e);
    if (e) n = 0, elenco.Errore = true;
  };
  int campi = 0;
  intero(elenco.RigheIntestazione);
  intero(campi);
  // r has room for 30 fields, so the 100 of an appended file comes down to 30. A count of 0, from
  // a bad heading, leaves every field blank.
  campi = std::clamp(campi, 0, kCampiRegistrazione);
  while (f.ReadLineView(riga) && riga != qoTabP_N::kMarcatore) {
  }
  // A list of descriptions keeps one row per type: the index finds it without a walk per record.
  std::unordered_map<std::string, size_t> perNome;
  RigaRegistrazione r;
  int letti = 0;
  bool inRecord = false;
  // Closes the current record. When merging by type, the later record replaces the earlier one but
  // in the earlier one's row: types A, B, A give two rows, A with the third record's fields and B,
  // and Uniti is 1. At most one row without a type remains, at the end, and the next new type
  // overwrites it: A, blank, B gives A and B.
  auto chiudi = [&] {
    if (!perTipo) {
      elenco.Righe.push_back(std::move(r));
    } else if (r[0].empty() || TestoVuoto(r[0])) {
      // A record without a type takes the first free row, which the next record takes in turn.
      if (elenco.Righe.empty() || TestoNonVuoto(elenco.Righe.back()[0])) elenco.Righe.emplace_back();
      elenco.Righe.back() = std::move(r);
    } else {
      auto it = perNome.find(r[0]);
      if (it != perNome.end()) {
        ++elenco.Uniti;
        elenco.Righe[it->second] = std::move(r);
      } else {
        if (elenco.Righe.empty() || TestoNonVuoto(elenco.Righe.back()[0])) elenco.Righe.emplace_back();
        perNome.emplace(r[0], elenco.Righe.size() - 1);
        elenco.Righe.back() = std::move(r);
      }
    }
    r = RigaRegistrazione{};
    letti = 0;
    inRecord = false;
  };
  while (f.ReadLineView(riga)) {
    if (riga == qoTabP_N::kMarcatore) {
      chiudi();
      continue;
    }
    inRecord = true;
    if (letti < campi) r[static_cast<size_t>(letti)] = std::string(riga);
    ++letti;
  }
  // A record cut short at the end of the file (its marker missing) is kept all the same.
  if (inRecord && letti > 0) chiudi();
  if (perTipo && !elenco.Righe.empty() && TestoVuoto(elenco.Righe.back()[0])) elenco.Righe.pop_back();
  ControllaIoLettura("VisualizzaDati");
  return true;
}

// The count in the heading is the position of the last row with a type, blanks between included:
// with types in rows 1, 2 and 4 it is 4, though three records follow.
bool ScriviElencoRegistrazioni(const std::string& percorso, const std::vector<RigaRegistrazione>& righe) {
  std::string t;
  size_t l = righe.size();
  while (l > 0 && TestoVuoto(righe[l - 1][0])) --l;
  t += std::string(qoTabP_N::kVersione) + "\r\n" + std::to_string(l) + "\r\n" + std::to_string(kCampiRegistrazione) +
       "\r\n";
  for (int i = 0; i < 30; ++i) t += " \r\n";
  t += std::string(qoTabP_N::kMarcatore) + "\r\n";
  for (size_t i = 0; i < l; ++i) {
    if (TestoVuoto(righe[i][0])) continue;
    for (const std::string& c : righe[i]) t += qoTabP_N::Pulito(c) + "\r\n";
    for (int k = 0; k < 9; ++k) t += " \r\n";
    t += std::string(qoTabP_N::kMarcatore) + "\r\n";
  }
  if (WriteWholeFile(percorso, t)) return true;
  ControllaIoScrittura("SalvaDati");
  return false;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoTabP_N {

using F = TFormTabPnota;
constexpr DatiFinestra kFinestra{.Nome = "FormTabPnota", .Caption = "Elenco Descrizioni", .Larghezza = 860,
                                 .Altezza = 460, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.ColCount = kCampiRegistrazione + 1;
          g.RowCount = 31;
          g.Options = g.Options | goColSizing;
        })
        .Al<&TControl::OnDblClick, &F::Conferma>(),
    Ctrl<&F::StringGrid2_Letto>().Nascosta(),
    Ctrl<&F::CheckBox1>("Modifica", 8, 10, 76, 17).Suggerisce("Consente la modifica delle descrizioni")
        .Clic<&F::CheckBox1Click>(),
    Ctrl<&F::BitBtn3>("Duplica riga", 90, 8, 84, kAltezzaBottone).Suggerisce("Duplica i dati della riga attiva")
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn4>("Canc.riga", 178, 8, 74, kAltezzaBottone).Suggerisce("Cancella la riga attiva")
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn5>("Salva", 256, 8, 60, kAltezzaBottone).Suggerisce("Salva le modifiche effettuate alla tabella")
        .Clic<&F::BitBtn5Click>(),
    Ctrl<&F::Label_Cerca>("Creca", 276, 13, 40, 15).Condivide<&F::BitBtn5>(),
    Ctrl<&F::Edit_Cerca>(nullptr, 322, 10, 160, 21)
        .Suggerisce("Cerca ...")
        .Al<&TEdit::OnChange, &F::Edit_CercaChange>(),
    Ctrl<&F::ComboBox_Ric>(nullptr, 322, 10, 160, 21)
        .Condivide<&F::Edit_Cerca>()
        .Con([](TComboBox& c) {
          c.Sorted = true;
          c.CharCase = ecUpperCase;
        })
        .Al<&TComboBox::OnChange, &F::ComboBox_RicChange>()
        .Al<&TControl::OnDblClick, &F::ComboBox_RicChange>(),
    Ctrl<&F::JvXPButton_Ric>(">>", 486, 8, 30, kAltezzaBottone)
        .Suggerisce("Consente di continuare la ricerca")
        .Clic<&F::JvXPButton_RicClick>(),
    Ctrl<&F::BitBtn1>("OK", 680, 8, 80, kAltezzaBottone).Suggerisce("Riporta la descrizione selezionata")
        .Clic<&F::Conferma>(),
    Ctrl<&F::BitBtn2>("Chiudi", 768, 8, 80, kAltezzaBottone),
};

// The grid rows 1.. as registration rows.
std::vector<RigaRegistrazione> RigheGriglia(const TStringGrid& g) {
  std::vector<RigaRegistrazione> v(static_cast<size_t>(std::max(0, g.RowCount - 1)));
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < kCampiRegistrazione; ++c) v[static_cast<size_t>(r - 1)][c] = g.Cells(c + 1, r);
  return v;
}

void Svuota(TStringGrid& g, int r) {
  for (int c = 1; c <= kCampiRegistrazione; ++c)
    if (!std::as_const(g).Cells(c, r).empty()) g.Cells(c, r) = "";
}

}  // namespace qoTabP_N

TFormTabPnota::TFormTabPnota() : TForm("TFormTabPnota") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormTabPnota::FormShow);
  DisponiFinestra(*this, qoTabP_N::kFinestra, qoTabP_N::kControlli);
  OnResize = Evento(this, &TFormTabPnota::FormResize);
}

int TFormTabPnota::UltimaRigaUsata() const {
  for (int r = StringGrid1.RowCount - 1; r >= 1; --r)
    if (TestoNonVuoto(StringGrid1.Cells(1, r))) return r;
  return 0;
}

void TFormTabPnota::CaricaElenco() {
  const bool descrizioni = NumeroElenco < 1;
  ElencoRegistrazioni e;
  LeggiElencoRegistrazioni(Percorso(), descrizioni, e);
  SegnalaDatiErrati(e.Errore, Percorso());
  StringGrid1.Color = descrizioni ? clInfoBk : clWindow;
  // No fixed capacity: every record read has its row, and 150 free ones follow.
  const int righe = std::max(e.RigheIntestazione, static_cast<int>(e.Righe.size())) + 151;
  // Both grids get the same size. With a heading count of 10 and 200 records righe is 351: the
  // titles, 200 rows and 150 free ones. The cells are built column by column and handed over at
  // once.
  auto riempi = [&](TStringGrid& g, const std::vector<RigaRegistrazione>& v) {
    std::vector<std::vector<std::string>> col(kCampiRegistrazione + 1, std::vector<std::string>(righe));
    for (int c = 0; c < kCampiRegistrazione; ++c) col[c + 1][0] = qoTabP_N::kTitoli[c];
    for (int r = 1; r < righe; ++r) col[0][r] = FormattaInteroVuoto(r);
    for (size_t i = 0; i < v.size(); ++i)
      for (int c = 0; c < kCampiRegistrazione; ++c) col[c + 1][i + 1] = v[i][c];
    g.SetAllCells(std::move(col));
  };
  riempi(StringGrid2_Letto, e.Righe);
  qoTabP_N::Ordina(e.Righe, !descrizioni);
  riempi(StringGrid1, e.Righe);
  // Many rows merged: the list is written again in its compact form.
  const int l = UltimaRigaUsata();
  // Both tests must pass: 11 merged over 50 rows is 0.22 and rewrites the file, 11 over 60 is 0.18
  // and does not. SalvaElenco calls CaricaElenco again, but the rewritten file no longer has those
  // merges to count, so it ends there.
  if (descrizioni && e.Uniti > 10 && l > 0 && static_cast<double>(e.Uniti) / l > 0.2) SalvaElenco();
}

bool TFormTabPnota::SalvaElenco() {
  // The list is written whole: the records appended since it was read (a registration's "Aggiorna
  // in elenco", another station's save) are read again and kept after the rows shown; those read
  // then are the window's to keep, change or delete.
  std::vector<RigaRegistrazione> righe = qoTabP_N::RigheGriglia(StringGrid1);
  std::vector<RigaRegistrazione> letti = qoTabP_N::RigheGriglia(StringGrid2_Letto);
  ElencoRegistrazioni ora;
  if (LeggiElencoRegistrazioni(Percorso(), NumeroElenco < 1, ora))
    for (const RigaRegistrazione& r : ora.Righe) {
      if (TestoVuoto(r[0])) continue;
      // All 30 fields must match, and each match is struck off letti, so of two equal records in
      // the file where one was read, the second counts as new. In a list of descriptions a new
      // record of a type already shown goes in after it, and the reload lets the later one win.
      const auto l = std::find(letti.begin(), letti.end(), r);
      if (l != letti.end())
        letti.erase(l);
      else
        righe.push_back(r);
    }
  if (!ScriviElencoRegistrazioni(Percorso(), righe)) return false;
  // Shown as written: a later save starts from it.
  CaricaElenco();
  return true;
}

void TFormTabPnota::ApplicaModifica() {
  const bool m = CheckBox1.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn3, &BitBtn4, &BitBtn5, &ComboBox_Ric, &JvXPButton_Ric})
    c->Visible = m;
  Edit_Cerca.Visible = Label_Cerca.Visible = !m;
  StringGrid1.Options = m ? (StringGrid1.Options | goEditing) : (StringGrid1.Options & ~goEditing);
}

// Matches are packed from row 1: rows 4 and 9 of the hidden copy appear as 1 and 2, and what is
// left below is blanked. Upper case on both sides makes the search ignore case. Whatever was typed
// into the visible grid is overwritten.
void TFormTabPnota::Filtra() {
  const std::string cerca = Maiuscolo(Edit_Cerca.Text);
  const TStringGrid& l = StringGrid2_Letto;
  TStringGrid& g = StringGrid1;
  if (g.RowCount < l.RowCount) g.RowCount = l.RowCount;
  int riga = 1;
  for (int r = 1; r < l.RowCount; ++r) {
    bool ok = cerca.empty();
    for (int c = 1; c <= kCampiRegistrazione && !ok; ++c) ok = Maiuscolo(l.Cells(c, r)).find(cerca) != std::string::npos;
    if (!ok) continue;
    for (int c = 1; c <= kCampiRegistrazione; ++c) g.Cells(c, riga) = l.Cells(c, r);
    ++riga;
  }
  for (int r = riga; r < g.RowCount; ++r) qoTabP_N::Svuota(g, r);
}

void TFormTabPnota::ImpostaLarghezze() {
  TStringGrid& g = StringGrid1;
  IniziaLarghezzaColonne(g.ClientWidth() - 22);
  g.ColWidths(0) = CalcolaLarghezzaColonna(0.06);
  g.ColWidths(2) = CalcolaLarghezzaColonna(0.12);
  g.ColWidths(3) = CalcolaLarghezzaColonna(0.30);
  g.ColWidths(1) = CalcolaColonnaResidua();
  for (int c = 4; c <= kCampiRegistrazione; ++c) g.ColWidths(c) = g.ColWidths(2);
}

void TFormTabPnota::FormShow(TObject*) {
  ImpostaAspettoGriglia(StringGrid1);
  ImpostaLarghezze();
}

void TFormTabPnota::FormResize(TObject*) { ImpostaLarghezze(); }

// SalvaElenco takes a row missing from the visible grid as deleted, so editing must start from the
// whole list: the search is cleared and the grid refilled. Turning editing off refills it too,
// which drops edits not saved.
void TFormTabPnota::CheckBox1Click(TObject*) {
  if (CheckBox1.Checked) {
    if (!Edit_Cerca.Text().empty()) Edit_Cerca.Text = "";
    Filtra();
  } else {
    Filtra();
  }
  ApplicaModifica();
}

void TFormTabPnota::Edit_CercaChange(TObject*) { Filtra(); }

void TFormTabPnota::ComboBox_RicChange(TObject*) {
  CercaRapidaGriglia(1, 1, 1, 1, ColTrovata, StringGrid1, ComboBox_Ric);
}

void TFormTabPnota::JvXPButton_RicClick(TObject*) {
  CercaRapidaGriglia(1, 1, StringGrid1.Row + 1, ColTrovata, ColTrovata, StringGrid1, ComboBox_Ric);
  AggiungiVoceCombo(ComboBox_Ric);
}

void TFormTabPnota::Conferma(TObject*) {
  DescrizioneConfermata = true;
  ModalResult = mrOk;
}

// Copies from the bottom up so that no row is overwritten before it has moved: with r 2 and the
// last used row 4, 4 goes to 5, 3 to 4 and 2 to 3, leaving rows 2 and 3 alike. A row below the
// last used one is not duplicated.
void TFormTabPnota::BitBtn3Click(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row, l = UltimaRigaUsata();
  if (r < 1 || r > l) return;
  if (l + 1 >= g.RowCount) g.RowCount = l + 151;
  for (int i = l; i >= r; --i)
    for (int c = 1; c <= kCampiRegistrazione; ++c) g.Cells(c, i + 1) = std::string(std::as_const(g).Cells(c, i));
}

// Moves the rows below up by one, top down, then blanks the last: in a grid whose last row is 5,
// deleting 3 copies 4 to 3 and 5 to 4. Only the grid changes until SalvaElenco.
void TFormTabPnota::BitBtn4Click(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row, ultima = g.RowCount - 1;
  if (r < 1 || r >= ultima) return;
  for (int i = r; i < ultima; ++i)
    for (int c = 1; c <= kCampiRegistrazione; ++c) g.Cells(c, i) = std::string(std::as_const(g).Cells(c, i + 1));
  qoTabP_N::Svuota(g, ultima);
}

void TFormTabPnota::BitBtn5Click(TObject*) {
  if (!SalvaElenco()) return;
  CheckBox1.Checked = false;
}

void ApriElencoDescrizioni(const std::string& caption, int n, std::string& esito) {
  esito.clear();
  TFormTabPnota f;
  f.NumeroElenco = n;
  f.CaricaElenco();
  f.CheckBox1.Checked = false;
  f.Caption = caption;
  f.ApplicaModifica();
  f.StringGrid1.Row = 1;
  if (f.Edit_Cerca.Visible) f.Edit_Cerca.SetFocus();
  f.ShowModal();
  const int r = f.StringGrid1.Row;
  if (!f.DescrizioneConfermata || r < 1 || TestoVuoto(f.StringGrid1.Cells(1, r))) return;
  RigaRegistrazione v;
  for (int c = 0; c < kCampiRegistrazione; ++c) v[c] = f.StringGrid1.Cells(c + 1, r);
  // The line is composed before SalvaElenco, which reloads and sorts the grid: row r may hold
  // another registration afterwards. Closing without a confirmed row returns above, so edits still
  // pending are then not saved.
  esito = ComponiRigaElenco(v);
  if (f.CheckBox1.Checked) f.SalvaElenco();
}
