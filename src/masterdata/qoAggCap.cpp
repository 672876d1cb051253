/*
 * Finds a town by name in a sorted file of fixed-size records and, when no single record matches,
 * lets the user pick one in a grid window. ScegliComune stores the mode in the shared
 * SceltaComune, since CercaComune picks its file from there, and the search leaves in the same
 * record where it stopped, which sets the grid's starting row. A direct match and the window's OK
 * button both deliver the town through PrendiRisultatiCap. The window fills its grid from the same
 * file, one record a row, and can rewrite a single record in place.
 */
#include "masterdata/qoAggCap.h"

#include <algorithm>

#include "archive/qoArcVal.h"
#include "archive/qoRecTab.h"
#include "common/qoCartProg.h"
#include "common/qoCornice.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoUtilGr.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "masterdata/qoAggCapForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// One instance serves every lookup, so a caller must take the results it needs before the next
// ScegliComune overwrites them.
RecSceltaComune SceltaComune;

void AzzeraSceltaComune() { SceltaComune = {}; }

namespace qoAggCap {
namespace {

// The text field starts at its length byte, offset 5, so its 50 characters fill bytes 6-55 and the
// record ends at 56. Reading and writing share this table, which keeps the two layouts equal.
constexpr CampoRecord<RecComuneCap> kCampiComune[] = {
    Serie<&RecComuneCap::Testa>(0, 1),
    Testo<&RecComuneCap::Testo>(5, 50),
};
static_assert(ControllaTabellaRecord(kCampiComune, kDimRecordComune));

// Cuts or pads with spaces to exactly n characters, so that joined parts stay at their fixed
// columns.
std::string AdattaCap(const std::string& t, size_t n) {
  std::string s = t.substr(0, std::min(t.size(), n));
  s.resize(n, ' ');
  return s;
}

// The town as listed: "+" as a space, trimmed.
std::string CittaListataCap(const std::string& testo) {
  std::string c = testo.substr(0, std::min<size_t>(testo.size(), 40));
  // Replaced before the trim, so a "+" at the end of the name disappears too.
  std::replace(c.begin(), c.end(), '+', ' ');
  return TogliSpazi(c);
}

// da counts from 0, while the record layout in the header counts from 1: the province is at 40,
// the code at 42. The test on da gives an empty part for a short text, where substr would throw
// for a start beyond the end.
std::string ParteCap(const std::string& testo, size_t da, size_t n) {
  return da < testo.size() ? TogliSpazi(testo.substr(da, n)) : std::string();
}

void PrendiRisultatiCap(const std::string& citta, const std::string& provincia, const std::string& codice) {
  SceltaComune.Citta = citta;
  SceltaComune.Provincia = provincia;
  SceltaComune.Codice = codice;
  // The records hold no region: it is derived from the province each time.
  SceltaComune.Regione = TrovaRegioneProvincia(provincia);
}

void PrendiRecordCap(const std::string& testo) {
  PrendiRisultatiCap(CittaListataCap(testo), ParteCap(testo, 40, 2), ParteCap(testo, 42, 5));
}

// n is a record number, not a byte offset. On a failed read r is left as it was and nothing is
// reported: the caller decides whether that is an error or just the end of a scan.
bool LeggiRecordCap(TQorFile& f, int64_t n, RecComuneCap& r) {
  std::string b(kDimRecordComune, '\0');
  if (!f.ReadAt(n, b.data())) return false;
  r = LeggiRecordComune(b);
  return true;
}

// The key as the file is sorted: "+" stays as it is, unlike in CittaListataCap, because the binary
// search must compare the same characters that order the records.
std::string Chiave40Cap(const std::string& testo) { return AdattaCap(testo, 40); }

}  // namespace
}  // namespace qoAggCap

RecComuneCap LeggiRecordComune(const std::string& byte56) {
  RecComuneCap r;
  LeggiRecordTabella(TRecBuf(byte56), r, qoAggCap::kCampiComune);
  return r;
}

std::string ScriviRecordComune(const RecComuneCap& r) {
  TRecBuf b(kDimRecordComune);
  ScriviRecordTabella(r, b, qoAggCap::kCampiComune);
  return b.Bytes();
}

std::string TestoRecordComune(const std::string& citta, const std::string& provincia, const std::string& codice,
                              char segno) {
  // The inner parts add up to 40 + 2 + 5 = 47 characters, so the mark falls at index 47 (character
  // 48) and the outer call adds the two closing spaces.
  return qoAggCap::AdattaCap(qoAggCap::AdattaCap(citta, 40) + qoAggCap::AdattaCap(provincia, 2) + qoAggCap::AdattaCap(codice, 5) + segno, 50);
}

std::string ChiaveComune(const std::string& nome) {
  std::string n = nome;
  // Trailing spaces are passed over to reach the last letter; a blank name has none and gives a
  // key of 40 spaces.
  const size_t ultimo = n.find_last_not_of(' ');
  if (ultimo != std::string::npos) {
    // The code page's accented vowels, lower and upper case, and the vowel each stands for.
    static constexpr struct {
      // Unsigned, because a code such as 0xE0 is negative where char is signed and would never
      // equal the table's value.
      unsigned char accentata;
      char vocale;
    } kAccenti[] = {{0xE0, 'A'}, {0xE8, 'E'}, {0xE9, 'E'}, {0xEC, 'I'}, {0xF2, 'O'}, {0xF9, 'U'},
                    {0xC0, 'A'}, {0xC8, 'E'}, {0xC9, 'E'}, {0xCC, 'I'}, {0xD2, 'O'}, {0xD9, 'U'}};
    for (const auto& a : kAccenti)
      if (static_cast<unsigned char>(n[ultimo]) == a.accentata) {
        // Whatever followed the vowel was spaces only, so cutting there loses nothing. Accents
        // inside the name are not converted here.
        n = n.substr(0, ultimo) + a.vocale + '\'';
        break;
      }
  }
  // Padding before the cut makes the key exactly 40 characters, as the comparison with a record's
  // 40 needs: "Forlì" gives FORLI' and 34 spaces.
  return Maiuscolo(n + std::string(40, ' ')).substr(0, 40);
}

// The names are tried in order of preference and the first that exists wins. A mode other than
// kModoCap uses the second group.
std::string FileElencoComuni(int modo) {
  const char* const cap[] = {"Cap2009.cap", "Cap2001.cap", "Cap2001.arc"};
  const char* const cf[] = {"Capcf02.cap", "Capcf02.arc"};
  if (modo == kModoCap) {
    for (const char* n : cap)
      if (FileExists(PercorsoProgramma(n))) return PercorsoProgramma(n);
  } else {
    for (const char* n : cf)
      if (FileExists(PercorsoProgramma(n))) return PercorsoProgramma(n);
  }
  return {};
}

bool CercaComune(const std::string& nome, bool& aperto) {
  aperto = false;
  // Both positions are cleared first, since ScegliComune reads them after a failed search and must
  // not see those of an earlier one.
  SceltaComune.UltimoProvato = -1;
  SceltaComune.PrimoUguale = -1;
  const std::string percorso = FileElencoComuni(SceltaComune.Modo);
  if (percorso.empty()) return false;
  TQorFile f;
  if (!f.OpenRead(percorso, kDimRecordComune)) {
    ControllaIoLettura(percorso);
    return false;
  }
  aperto = true;
  // A blank name is refused only after aperto is set, so ScegliComune still shows the list, from
  // its first row.
  if (TogliSpazi(nome).empty()) return false;
  const std::string chiave = ChiaveComune(nome);
  // Both bounds are inclusive. An empty file gives alto = -1 and the loop is never entered.
  int64_t basso = 0, alto = f.Size() - 1;
  RecComuneCap r;
  while (basso <= alto) {
    const int64_t medio = basso + (alto - basso) / 2;
    if (!qoAggCap::LeggiRecordCap(f, medio, r)) {
      // aperto stays true here: after the error is reported, the list window can still open.
      ControllaIoLettura(percorso);
      return false;
    }
    // When the name is missing, the last record probed lies next to the place where it would be,
    // which is where the list opens.
    SceltaComune.UltimoProvato = medio;
    const int c = chiave.compare(qoAggCap::Chiave40Cap(r.Testo));
    if (c < 0) {
      alto = medio - 1;
    } else if (c > 0) {
      basso = medio + 1;
    } else {
      // A name held by two towns (Castro BG and LE) is not taken at random: the list opens on
      // the first of them.
      int64_t primo = medio, ultimo = medio;
      // The search can hit any record of an equal run, so the run is followed both ways: with
      // equal records 10 to 12 and a hit on 11, primo becomes 10 and ultimo 12. A failed read ends
      // the walk like a different name.
      RecComuneCap v;
      while (primo > 0 && qoAggCap::LeggiRecordCap(f, primo - 1, v) && qoAggCap::Chiave40Cap(v.Testo) == chiave) --primo;
      while (ultimo + 1 < f.Size() && qoAggCap::LeggiRecordCap(f, ultimo + 1, v) && qoAggCap::Chiave40Cap(v.Testo) == chiave) ++ultimo;
      if (primo != ultimo) {
        SceltaComune.PrimoUguale = primo;
        return false;
      }
      qoAggCap::PrendiRecordCap(r.Testo);
      return true;
    }
  }
  return false;
}

bool ScegliComune(const std::string& nome, int modo) {
  SceltaComune.ConfermatoOk = false;
  SceltaComune.Modo = modo;
  // The typed name becomes the provisional result with no province or code, and this is what
  // remains if the list is cancelled or cannot be opened.
  qoAggCap::PrendiRisultatiCap(nome, "", "");
  // Drops whatever region the call above found for an empty province.
  SceltaComune.Regione.clear();
  SceltaComune.FraseRicerca = MaiuscoloPulito(nome);
  bool aperto = false;
  if (CercaComune(nome, aperto)) return true;
  // Without a readable list there is nothing to choose from, so no window appears.
  if (!aperto) return false;
  TFormAggCap f;
  f.NomeFile = FileElencoComuni(modo);
  // Must come before the row count and the cells are used below.
  f.CaricaElenco();
  const int ultima = f.StringGrid1.RowCount - 1;
  int riga;
  if (SceltaComune.PrimoUguale >= 0) {
    riga = static_cast<int>(SceltaComune.PrimoUguale) + 1;
  } else {
    // Record 7 is in row 8, so a last probe of 7 starts from row 9; with no probe (-1) it is row
    // 1. The loop below then moves to the last of consecutive rows with the same town.
    riga = static_cast<int>(SceltaComune.UltimoProvato) + 2;
    riga = std::clamp(riga, 1, std::max(1, ultima));
    while (riga < ultima && f.StringGrid1.Cells(1, riga) == f.StringGrid1.Cells(1, riga + 1)) ++riga;
  }
  f.RigaIniziale = std::clamp(riga, 1, std::max(1, ultima));
  f.ShowModal();
  // Only a choice in the window sets ConfermatoOk; after a direct match it stays false although
  // the function returns true.
  SceltaComune.ConfermatoOk = f.Scelto;
  return f.Scelto;
}

// ---------------------------------------------------------------------------------------------
// The list window

namespace qoAggCap {
namespace {

using F = TFormAggCap;
constexpr DatiFinestra kFinestra{.Caption = "Elenco Comuni d'Italia", .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = 5;
          g.RowCount = 2;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.DefaultRowHeight = 18;
          // Whole-row selection without editing, matching the unchecked CheckBox1; CheckBox1Click
          // rebuilds this set.
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect;
        })
        .Al<&TControl::OnDblClick, &F::StringGrid1DblClick>()
        .Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>(),
    Ctrl<&F::CheckBox1>(nullptr, 8, 14, 16, 17).Clic<&F::CheckBox1Click>(),
    Ctrl<&F::Label1>("Consentire la modifica", 26, 15, 120, 15).Clic<&F::Label1Click>(),
    Ctrl<&F::Button_Salva>("Salva riga", 150, 8, kLarghezzaBottone, kAltezzaBottone)
        .Nascosta()
        .Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::JvXPButton_Cerca>("Cerca", 240, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella")
        .Clic<&F::JvXPButton_CercaClick>(),
    Ctrl<&F::JvXPButton_Continua>("Continua", 330, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Continua la ricerca della frase all'interno della tabella")
        .Clic<&F::JvXPButton_ContinuaClick>(),
    Ctrl<&F::BitBtn_Ok>("OK", 440, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 530, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace
}  // namespace qoAggCap

TFormAggCap::TFormAggCap() : TForm("TFormAggCap") {
  // The list takes most of the screen's height.
  SetClientSize(620, std::max(300, static_cast<int>(Screen->Height * 0.9) - 40));
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn_Ok, .Annulla = &BitBtn_Annulla, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormAggCap::FormShow);
  DisponiFinestra(*this, qoAggCap::kFinestra, qoAggCap::kControlli);
  OnActivate = Evento(this, &TFormAggCap::FormActivate);
  OnResize = Evento(this, &TFormAggCap::FormResize);
  // Called once by hand after the controls are laid out, because the column widths are computed
  // from the grid's width.
  FormResize(nullptr);
}

void TFormAggCap::CaricaElenco() {
  TStringGrid& g = StringGrid1;
  const char* const titoli[] = {"", "Città", "Prov", "Cod", "Regione"};
  Screen->SetCursor(crHourGlass);
  TQorFile f;
  int64_t n = 0;
  // A file that does not open counts as empty: the window then shows the headings and one blank
  // row.
  if (!NomeFile.empty() && f.OpenRead(NomeFile, kDimRecordComune)) n = std::max<int64_t>(0, f.Size());
  // Every record has its row, the last one too.
  g.RowCount = static_cast<int>(std::max<int64_t>(2, n + 1));
  for (int c = 0; c < 5; ++c) g.Cells(c, 0) = titoli[c];
  RecComuneCap r;
  for (int64_t i = 0; i < n; ++i) {
    if (!qoAggCap::LeggiRecordCap(f, i, r)) {
      ControllaIoLettura(NomeFile);
      // Leaves the loop rather than the method, so the rows already read stay and the cursor is
      // restored below.
      break;
    }
    const int riga = static_cast<int>(i) + 1;
    const std::string prov = qoAggCap::ParteCap(r.Testo, 40, 2);
    g.SetRowCells(riga, {std::to_string(riga), qoAggCap::CittaListataCap(r.Testo), prov, qoAggCap::ParteCap(r.Testo, 42, 5),
                         TrovaRegioneProvincia(prov)});
  }
  Screen->SetCursor(crDefault);
}

void TFormAggCap::FormShow(TObject*) {
  ImpostaAspettoGriglia(StringGrid1);
}

void TFormAggCap::FormActivate(TObject*) {
  if (RigaIniziale >= 1 && RigaIniziale < StringGrid1.RowCount) StringGrid1.Row = RigaIniziale;
}

void TFormAggCap::FormResize(TObject*) {
  // The town column takes what the percentages leave, rounding included: a client width of 620
  // gives w = 596, then 41, 29, 47 and 149, and 330 for the town.
  const int w = std::max(100, StringGrid1.ClientWidth() - 24);
  const int c0 = w * 7 / 100, c2 = w * 5 / 100, c3 = w * 8 / 100, c4 = w * 25 / 100;
  StringGrid1.ColWidths(0) = c0;
  StringGrid1.ColWidths(2) = c2;
  StringGrid1.ColWidths(3) = c3;
  StringGrid1.ColWidths(4) = c4;
  StringGrid1.ColWidths(1) = w - c0 - c2 - c3 - c4;
}

void TFormAggCap::FormClose(TObject*, TCloseAction&) {}

void TFormAggCap::BitBtn_OkClick(TObject*) {
  const int r = StringGrid1.Row;
  // On a blank row nothing is chosen and the window stays open.
  if (r < 1 || r >= StringGrid1.RowCount || TogliSpazi(StringGrid1.Cells(1, r)).empty()) return;
  // Taken from the cells, not the file, so a row edited but not saved is returned as shown. The
  // region column is ignored and derived again from the province.
  qoAggCap::PrendiRisultatiCap(qoAggCap::CittaListataCap(StringGrid1.Cells(1, r)), TogliSpazi(StringGrid1.Cells(2, r)),
                  TogliSpazi(StringGrid1.Cells(3, r)));
  Scelto = true;
  ModalResult = mrOk;
}

void TFormAggCap::StringGrid1DblClick(TObject* s) { BitBtn_OkClick(s); }

void TFormAggCap::StringGrid1KeyDown(TObject* s, uint16_t& Key, TShiftState) {
  // While editing is allowed, Enter is left to the grid.
  if (Key == VK_RETURN && !CheckBox1.Checked) {
    Key = 0;
    BitBtn_OkClick(s);
  }
}

void TFormAggCap::Label1Click(TObject*) { CheckBox1.Checked = !CheckBox1.Checked; }

void TFormAggCap::CheckBox1Click(TObject*) {
  const bool modifica = CheckBox1.Checked;
  // Editing and row selection replace each other.
  StringGrid1.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                        (modifica ? static_cast<TGridOptions>(goEditing) : static_cast<TGridOptions>(goRowSelect));
  Button_Salva.Visible = modifica;
}

void TFormAggCap::Button_SalvaClick(TObject*) {
  const int r = StringGrid1.Row;
  if (NomeFile.empty() || r < 1) return;
  TQorFile f;
  if (!f.OpenReadWrite(NomeFile, kDimRecordComune)) {
    ControllaIoScrittura(NomeFile);
    return;
  }
  const int64_t n = r - 1;
  // The blank row of an empty list has no record behind it.
  if (n >= f.Size()) return;
  RecComuneCap rec;
  // The old record is read first so that its five leading bytes are written back unchanged.
  if (!qoAggCap::LeggiRecordCap(f, n, rec)) {
    ControllaIoLettura(NomeFile);
    return;
  }
  rec.Testo = TestoRecordComune(TogliSpazi(StringGrid1.Cells(1, r)), TogliSpazi(StringGrid1.Cells(2, r)),
                                TogliSpazi(StringGrid1.Cells(3, r)), 'N');
  const std::string b = ScriviRecordComune(rec);
  if (!f.WriteAt(n, b.data())) ControllaIoScrittura(NomeFile);
}

void TFormAggCap::JvXPButton_CercaClick(TObject*) {
  // Rows 1 to the last are searched, leaving out the headings; true starts a new search, false
  // continues it.
  CercaFraseGriglia(true, StringGrid1, 1, StringGrid1.RowCount - 1);
}

void TFormAggCap::JvXPButton_ContinuaClick(TObject*) {
  CercaFraseGriglia(false, StringGrid1, 1, StringGrid1.RowCount - 1);
}
