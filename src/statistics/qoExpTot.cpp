// The export of a result grid to a text file (see qoExpTot.h).
#include "statistics/qoExpTot.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "archive/qoParUltStampe.h"
#include "common/qoDomand.h"
#include "common/qoLarCol.h"
#include "common/qoScNfil.h"
#include "common/qoServStampa.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "statistics/qoExpTotForm.h"

namespace qoExpTot {
namespace {

// Upper bound on the columns EsportaGrigliaTesto copies into the window's grid.
constexpr int kMassimoColonne = 999;
// A fixed-width column is never narrower than this, even when its cells are all empty.
constexpr int kLarghezzaMinima = 3;
// Columns ticked when no earlier choice is remembered.
constexpr int kColonneScelteIniziali = 33;
// Indexed by the position chosen in RadioGroup3, whose items are added from kDelimitatori, so the
// two arrays must keep the same order. The first entry means no separator; the last is empty too
// because a line break is written by a separate branch.
const char* const kSeparatori[] = {"", ",", "\t", ";", ":", " ", "$", "#", "@", "|", "*", ""};
const char* const kDelimitatori[] = {"niente",       ", virgola",   "  tabulazione", "; punto e virgola",
                                     ": due punti",  "  spazio",    "$ dollaro",     "# cancelletto",
                                     "@ chiocciola", "|  barra",    "* asterisco",   "invio"};

// A cell that reads wholly as an amount with blanks between its thousands ("-1 020,50"): the
// text without those blanks in senza, which a program reading a decimal comma takes as a number.
// False for any other cell, written as it is.
bool MigliaiaConSpazio(const std::string& c, std::string& senza) {
  // The shortest text that can match is five characters long, as in "1 020".
  if (!OpzioniNumeri.MigliaiaConSpazio || c.size() < 5 || c.find(' ') == std::string::npos) return false;
  size_t i = 0, fine = c.size();
  while (i < fine && c[i] == ' ') ++i;
  while (fine > i && c[fine - 1] == ' ') --fine;
  const size_t inizio = i;
  if (i < fine && c[i] == '-') ++i;
  // Checks the bound before reading, so the look-ahead of three digits below can't run past the
  // trimmed end.
  auto cifra = [&](size_t k) { return k < fine && c[k] >= '0' && c[k] <= '9'; };
  size_t cifre = 0;
  while (cifra(i)) ++i, ++cifre;
  // The leading group has one to three digits: "1020 500" is therefore not an amount with grouped
  // thousands.
  if (cifre < 1 || cifre > 3) return false;
  bool gruppi = false;
  // Each pass takes one blank and exactly three digits, so "1 020 500" needs two passes.
  while (i < fine && c[i] == ' ' && cifra(i + 1) && cifra(i + 2) && cifra(i + 3)) {
    i += 4;
    gruppi = true;
  }
  // At least one group is required, and a digit straight after a group, as in "1 0205", means the
  // grouping is not one of thousands.
  if (!gruppi || cifra(i)) return false;
  if (i < fine && c[i] == ',') {
    ++i;
    // A comma must be followed by a digit: "1 020," stays as it is.
    if (!cifra(i)) return false;
    while (cifra(i)) ++i;
  }
  // Anything left over, such as a unit or a second comma, makes the cell ordinary text.
  if (i != fine) return false;
  // Copies from the sign to the last digit, so outer blanks go too: " -1 020,50" gives "-1020,50".
  senza.clear();
  for (size_t k = inizio; k < fine; ++k)
    if (c[k] != ' ') senza += c[k];
  return true;
}

}  // namespace
}  // namespace qoExpTot

// Gives an empty string for the line-break choice and for an index out of range, so callers can
// index freely.
std::string SeparatoreEsportazione(int delimitatore) {
  return delimitatore >= 0 && delimitatore < kDelimitatoreInvio ? qoExpTot::kSeparatori[delimitatore] : "";
}

// Writes the chosen columns row by row to a file made aside and committed at the end. In fixed
// width a first pass over the same rows measures the columns. The first failed write clears ok,
// which stops the loop and skips the commit; the user then gets one error message and the caller
// false.
bool ScriviEsportazione(const TStringGrid& g, const OpzioniEsportazione& o, const std::string& file) {
  const std::string sep = SeparatoreEsportazione(o.Delimitatore);
  const bool invio = o.Delimitatore == kDelimitatoreInvio;
  // Quotes are dropped in fixed width, whatever Apici holds; the window hides that choice in the
  // same case.
  const std::string apice = o.LarghezzaFissa ? "" : o.Apici == 1 ? "'" : o.Apici == 2 ? "\"" : "";
  // Every separator is one character: inside a cell it becomes a blank (not a blank separator).
  const char sostituito = sep.size() == 1 && sep[0] != ' ' ? sep[0] : '\0';
  std::vector<int> colonne;
  // A column without an entry in o.Colonne counts as not chosen.
  for (int c = 0; c < g.ColCount && c <= kUltimaColonnaEsportata; ++c)
    if (c < static_cast<int>(o.Colonne.size()) && o.Colonne[static_cast<size_t>(c)]) colonne.push_back(c);
  // Row 0 holds the field names.
  const int primaRiga = o.NomiCampi ? 0 : 1;
  std::vector<int> larghezze(colonne.size(), qoExpTot::kLarghezzaMinima);
  std::string numero;
  if (o.LarghezzaFissa)
    for (int r = primaRiga; r < g.RowCount; ++r)
      for (size_t i = 0; i < colonne.size(); ++i) {
        const std::string& c = g.Cells(colonne[i], r);
        // Measured on the text that will be written, so "1 020,50" counts 7 characters, not 8. The
        // measure is taken before outer blanks are trimmed, so it can be wider than the text but
        // not narrower.
        const size_t l = qoExpTot::MigliaiaConSpazio(c, numero) ? numero.size() : c.size();
        larghezze[i] = std::max(larghezze[i], static_cast<int>(l));
      }
  TQorTextFile t;
  bool ok = t.CreateAside(file);
  // Rows are made in place in a buffer kept larger than what is in it and written some 64 KB at a
  // time: a few byte-sized appends and a search per cell cost more than the cell's own bytes.
  constexpr size_t kPezzo = size_t{1} << 16;
  // Quote and separator are reduced to one character and a length of 0 or 1. The loop stores the
  // character unconditionally and advances by the length: with length 0 the next store overwrites
  // it, which saves a test per cell.
  const char ac = apice.empty() ? '\0' : apice[0];
  const size_t na = apice.size();
  const char sc = sep.empty() ? '\0' : sep[0];
  const size_t ns = sep.empty() ? 0 : 1;
  std::string buf(2 * kPezzo, '\0'), testo;
  size_t n = 0;
  // Makes room for k more bytes and returns where they go. Growing may move the buffer, so a
  // pointer from an earlier call must not be used after a new one.
  const auto posto = [&buf, &n](size_t k) {
    if (n + k > buf.size()) buf.resize(std::max(2 * buf.size(), n + k));
    return buf.data() + n;
  };
  // The buffer is cut to its used length because Write takes the whole string, then brought back
  // to its working size, which also undoes any growth.
  const auto scrivi = [&]() {
    buf.resize(n);
    ok = t.Write(buf);
    buf.resize(2 * kPezzo);
    n = 0;
  };
  for (int r = primaRiga; ok && r < g.RowCount; ++r) {
    for (size_t i = 0; i < colonne.size(); ++i) {
      const std::string* cella = &g.Cells(colonne[i], r);
      if (qoExpTot::MigliaiaConSpazio(*cella, numero)) cella = &numero;
      if (o.LarghezzaFissa) {
        // Separators are replaced before padding, so the blanks added by the alignment are not
        // touched. A chosen separator is still written after each column in fixed width.
        testo = TogliSpazi(*cella);
        if (sostituito) std::replace(testo.begin(), testo.end(), sostituito, ' ');
        testo = AllineaSinistra(testo, larghezze[i]);
        cella = &testo;
      }
      const size_t lung = cella->size();
      // Worst case: every character is a quote and gets doubled, plus two enclosing quotes and CR
      // LF. A cell of three quotes needs 6 + 2 + 2 = 10 bytes, which is 2 * 3 + 4.
      char* p = posto(2 * lung + 4);
      *p = ac;
      p += na;
      if (na > 0) {
        // A quoted cell keeps its separators (a decimal comma, a semicolon) and doubles its quote
        // character, as spreadsheets and the import read it back.
        const char* d = cella->data();
        for (size_t k = 0; k < lung; ++k) {
          // With double quotes, 5" tubo is written as "5"" tubo".
          if (d[k] == ac) *p++ = ac;
          *p++ = d[k];
        }
      } else if (sostituito && !o.LarghezzaFissa) {
        // Copied and mended in one pass, without a branch per byte.
        const char* d = cella->data();
        for (size_t k = 0; k < lung; ++k) p[k] = d[k] == sostituito ? ' ' : d[k];
        p += lung;
      } else {
        std::memcpy(p, cella->data(), lung);
        p += lung;
      }
      *p = ac;
      p += na;
      // With the line-break choice each cell ends its own line; otherwise the separator follows
      // every cell, the last included, so a and b under ";" give "a;b;".
      if (invio) {
        p[0] = '\r';
        p[1] = '\n';
        p += 2;
      } else {
        *p = sc;
        p += ns;
      }
      n = static_cast<size_t>(p - buf.data());
    }
    // Under the line-break choice the last cell has already ended the line, and a second break
    // would put an empty line between rows.
    if (!invio) {
      char* p = posto(2);
      p[0] = '\r';
      p[1] = '\n';
      n += 2;
    }
    // Tested after whole rows, so n can pass 64 KB; the buffer is twice that to take an ordinary
    // row without growing.
    if (n >= kPezzo) scrivi();
  }
  if (ok && n > 0) scrivi();
  // Commit runs only if every write succeeded.
  ok = ok && t.Commit();
  if (!ok) {
    if (t.IsOpen()) t.Close();
    MostraErrore("Impossibile scrivere il file: " + file);
  }
  return ok;
}

// ---------------------------------------------------------------------------------------------
// The window

struct TabelleExpTot {
  using F = TFormExpTot;
  static constexpr RigaFinestra<F> kControlli[] = {
      Ctrl<&F::Panel1>(nullptr, 0, 0, 600, 44).Allinea(alBottom, 44),
      Ctrl<&F::BitBtn2>("Esporta", 8, 8, 100, 28).Clic<&F::EsportaClick>(),
      Ctrl<&F::BitBtn1>("Chiudi", 492, 8, 100, 28).Ancora(akRight | akTop).Clic<&F::ChiudiClick>(),
      Ctrl<&F::PageControl1>().Allinea(alClient),
      Ctrl<&F::TabSheet1>("Parametri"),
      Ctrl<&F::TabSheet2>("Dati").Al<&TTabSheet::OnShow, &F::DatiShow>(),
      Ctrl<&F::Label2>("Cartella dove esportare i dati", 8, 8, 330, 13),
      Ctrl<&F::Edit2>(nullptr, 8, 24, 330, 21),
      Ctrl<&F::Button2>("Sfoglia ...", 344, 23, 80, 23).Clic<&F::SfogliaCartellaClick>(),
      Ctrl<&F::Label1>("Nome da dare al file di testo dove verranno esportati i dati", 8, 52, 380, 13),
      Ctrl<&F::Edit1>(nullptr, 8, 68, 330, 21).Al<&TEdit::OnChange, &F::AggiornaControlli>(),
      Ctrl<&F::Button1>("Sfoglia ...", 344, 67, 80, 23).Clic<&F::SfogliaFileClick>(),
      Ctrl<&F::CheckBox1>("Utilizza sempre lo stesso nome file", 8, 94, 330, 17),
      Ctrl<&F::RadioGroup1>("Riga testo dell'archivio su disco", 8, 116, 416, 64).Con([](TRadioGroup& r) {
        // The order matters: Opzioni and AggiornaControlli take index 1 as fixed width.
        r.Items.Add("Delimitata. I campi sono separati con un carattere (tabulazione ecc.)");
        r.Items.Add("A larghezza fissa. I campi sono allineati in colonne utilizzando spazi.");
        r.ItemIndex = 0;
      }).Clic<&F::AggiornaControlli>(),
      Ctrl<&F::RadioGroup3>(" Delimitatore di campo ", 8, 186, 260, 180).Con([](TRadioGroup& r) {
        r.Columns = 2;
        for (const char* s : qoExpTot::kDelimitatori) r.Items.Add(s);
        r.ItemIndex = 2;
      }).Clic<&F::AggiornaControlli>(),
      Ctrl<&F::RadioGroup2>(" Separatore di testo ", 276, 186, 148, 90).Con([](TRadioGroup& r) {
        // The positions are the values of Apici: 1 the single quote, 2 the double one.
        for (const char* s : {"   {niente}", "'  {singolo apice}", "\"  {doppio apice}"}) r.Items.Add(s);
        r.ItemIndex = 0;
      }),
      Ctrl<&F::CheckBox2>("Esportare anche i nomi dei campi", 8, 374, 260, 17),
      Ctrl<&F::Label3>("Dati da esportare", 432, 8, 150, 13),
      Ctrl<&F::CheckListBox1>(nullptr, 432, 24, 150, 300).Al<&TCheckListBox::OnClickCheck, &F::AggiornaControlli>(),
      Ctrl<&F::Button3>("Seleziona tutti", 432, 332, 150, 23).Clic<&F::TuttiClick>(),
      Ctrl<&F::Button4>("Deseleziona", 432, 360, 150, 23).Clic<&F::NessunoClick>(),
      Ctrl<&F::StringGrid1>().Allinea(alClient),
  };
};

// Editing is switched on and no column is fixed, so the user can correct cells, the first column's
// included, before exporting. ScriviEsportazione reads this grid, so the corrections reach the
// file.
TFormExpTot::TFormExpTot() : TForm("TFormExpTot") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn1, .Simboli = false}, PostoCornice::Conservato);
  StringGrid1.FixedCols = 0;
  StringGrid1.Options = StringGrid1.Options | goEditing;
  DisponiFinestra(*this, {.Nome = "FormExpTot", .Caption = "Esporta", .Larghezza = 600, .Altezza = 470,
                          .Posizione = poScreenCenter},
                  TabelleExpTot::kControlli);
}

// "Esporta" needs a name that is not blank and at least one ticked column. The methods that change
// the name or the ticks from code call this themselves.
void TFormExpTot::AggiornaControlli(TObject*) {
  bool colonna = false;
  for (int i = 0; i < CheckListBox1.Items.Count() && !colonna; ++i) colonna = CheckListBox1.Checked(i);
  BitBtn2.Enabled = TestoNonVuoto(Edit1.Text) && colonna;
  RadioGroup2.Visible = RadioGroup1.ItemIndex != 1;
}

OpzioniEsportazione TFormExpTot::Opzioni() const {
  OpzioniEsportazione o;
  o.LarghezzaFissa = RadioGroup1.ItemIndex == 1;
  o.Delimitatore = RadioGroup3.ItemIndex;
  o.Apici = RadioGroup2.ItemIndex;
  o.NomiCampi = CheckBox2.Checked;
  // The position in the list is the grid's column number, as ScriviEsportazione expects.
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) o.Colonne.push_back(CheckListBox1.Checked(i));
  return o;
}

std::string TFormExpTot::FileEsportazione() const {
  return UnisciPercorso(Edit2.Text, AggiungiEstensione(TogliSpazi(Edit1.Text), "txt"));
}

// Checks the name and that there are rows to write, then exports. Only success sets ModalResult;
// after a failure the window stays open with its settings, so the user can correct them and try
// again.
bool TFormExpTot::Esporta() {
  const std::string nome = TogliSpazi(Edit1.Text);
  if (nome.empty()) return false;
  // A name is a file's name only: the folder has its own box.
  if (nome.find_first_of("/\\") != std::string::npos) {
    MostraErrore("Il nome del file non può contenere \"/\" o \"\\\": " + nome);
    return false;
  }
  // A grid with nothing but its heading row can be exported only when the field names are wanted.
  const int primaRiga = CheckBox2.Checked ? 0 : 1;
  if (StringGrid1.RowCount <= primaRiga) {
    MostraErrore("Nessun dato da esportare");
    return false;
  }
  Cursor = crHourGlass;
  const bool ok = ScriviEsportazione(StringGrid1, Opzioni(), FileEsportazione());
  Cursor = crDefault;
  if (!ok) return false;
  MostraMessaggio("Esportazione dati terminata");
  ModalResult = mrOk;
  return true;
}

void TFormExpTot::SfogliaFileClick(TObject*) {
  TOpenDialog d(this);
  d.Title = Label1.Caption;
  d.FileName = Edit1.Text;
  d.InitialDir = RisolviCartellaImpostata(Edit2.Text);
  d.Filter = "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*";
  if (!d.Execute()) return;
  const std::string scelto = AggiungiEstensione(d.FileName, "txt");
  const std::string cartella = EstraiCartella(scelto);
  // A chosen path is split between the two boxes, since Esporta refuses a name with a slash or
  // backslash in it.
  if (!cartella.empty()) {
    Edit1.Text = AggiungiEstensione(EstraiNomeFile(scelto), "txt");
    Edit2.Text = cartella;
  } else {
    Edit1.Text = scelto;
  }
  AggiornaControlli();
}

void TFormExpTot::SfogliaCartellaClick(TObject*) {
  // Starts from the present folder, so the box keeps its text if ScegliCartella leaves the
  // variable alone.
  std::string cartella = Edit2.Text;
  ScegliCartella(Edit2.Text, Label2.Caption, cartella);
  Edit2.Text = cartella;
}

void TFormExpTot::TuttiClick(TObject*) {
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = true;
  AggiornaControlli();
}

void TFormExpTot::NessunoClick(TObject*) {
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i) CheckListBox1.Checked(i) = false;
  AggiornaControlli();
}

void TFormExpTot::DatiShow(TObject*) {
  // Fitted once, while the first column still has the width it was made with.
  if (StringGrid1.ColWidths(0) == StringGrid1.DefaultColWidth)
    AdattaColonneGriglia(StringGrid1, 0, std::min(7, static_cast<int>(StringGrid1.ColCount) - 1), 0,
                         StringGrid1.RowCount - 1, -1, false);
}

// Copies rows primaRiga to ultimaRiga into the window's own grid, so edits made there don't touch
// the caller's. The settings are loaded from UltExpTot before the window is shown and stored back
// after it closes, whether or not anything was exported.
void EsportaGrigliaTesto(const TStringGrid& griglia, int colonne, int ultimaRiga, int primaRiga, const std::string& titolo) {
  TFormExpTot f;
  f.Caption = "Esporta dati: " + titolo;
  const int nc = std::clamp(colonne, 1, qoExpTot::kMassimoColonne);
  // Both ends count: rows 2 to 10 make 9. An empty range still gives one row.
  const int nr = std::max(1, ultimaRiga - primaRiga + 1);
  f.StringGrid1.ColCount = nc;
  f.StringGrid1.RowCount = nr;
  // A grid must have more rows than fixed rows, so a single row can't be a fixed heading.
  f.StringGrid1.FixedRows = nr > 1 ? 1 : 0;
  f.StringGrid1.FixedCols = 0;
  f.StringGrid1.LeftCol = 0;
  for (int r = 0; r < nr; ++r) {
    const int s = primaRiga + r;
    // A source row that doesn't exist leaves its place blank instead of shifting the rows after
    // it.
    if (s < 0 || s >= griglia.RowCount) continue;
    for (int c = 0; c < nc && c < griglia.ColCount; ++c) f.StringGrid1.Cells(c, r) = griglia.Cells(c, s);
  }
  RecUltimaExpTot& u = UltExpTot;
  if (u.ExpTotVal1.empty()) u.ExpTotVal1 = std::string(qoExpTot::kColonneScelteIniziali, 'S');
  // ExpTotVal1 holds one 'S' or 'N' per column. Columns beyond its length start unticked: "SN" on
  // a grid of three ticks the first alone.
  for (int c = 0; c < nc; ++c) {
    f.CheckListBox1.Items.Add(f.StringGrid1.Cells(c, 0));
    f.CheckListBox1.Checked(c) = c < static_cast<int>(u.ExpTotVal1.size()) && u.ExpTotVal1[static_cast<size_t>(c)] == 'S';
  }
  f.RadioGroup1.ItemIndex = u.ExpTotVal2 ? 1 : 0;
  // Remembered positions are brought into range before they select an item.
  f.RadioGroup3.ItemIndex = std::clamp(u.ExpTotDelimitatore, 0, kDelimitatoreInvio);
  f.RadioGroup2.ItemIndex = std::clamp(u.ExpTotSeparatoreTesto, 0, 2);
  f.CheckBox1.Checked = u.ExpTotStessoNomeOk;
  f.CheckBox2.Checked = u.ExpTotNomiCampoOk;
  // The remembered name is used only under "Utilizza sempre lo stesso nome file"; otherwise the
  // title suggests one.
  f.Edit1.Text = u.ExpTotStessoNomeOk ? u.ExpTotNomeFile : PulisciNomeFile(titolo) + ".txt";
  f.Edit2.Text = u.ExpTotCartella;
  f.PageControl1.ActivePage = &f.TabSheet1;
  f.AggiornaControlli();
  f.ShowModal();
  // Rebuilt to the present number of columns, so a wider grid exported next finds its extra
  // columns unticked.
  u.ExpTotVal1.clear();
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) u.ExpTotVal1 += f.CheckListBox1.Checked(i) ? 'S' : 'N';
  u.ExpTotVal2 = f.RadioGroup1.ItemIndex == 1;
  // An item index of -1, nothing selected, is stored as 0.
  u.ExpTotDelimitatore = std::max(0, static_cast<int>(f.RadioGroup3.ItemIndex));
  u.ExpTotSeparatoreTesto = std::max(0, static_cast<int>(f.RadioGroup2.ItemIndex));
  u.ExpTotNomiCampoOk = f.CheckBox2.Checked;
  u.ExpTotStessoNomeOk = f.CheckBox1.Checked;
  u.ExpTotCartella = f.Edit2.Text;
  u.ExpTotNomeFile = f.CheckBox1.Checked ? std::string(f.Edit1.Text) : std::string();
}

// Installs the handler that passes a grid on to EsportaGrigliaTesto. The two take the row limits
// and the title in a different order.
void RegistraEsportazioneGriglia() {
  // Every column of the print window's grid; its own column choice is the print's, not the export's.
  ::EsportaGriglia = [](TStringGrid& g, const std::string&, int ultimaRiga, const std::string& titolo, int primaRiga) {
    EsportaGrigliaTesto(g, g.ColCount, ultimaRiga, primaRiga, titolo);
  };
}
