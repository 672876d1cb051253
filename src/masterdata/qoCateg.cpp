/*
 * Keeps the category names and titles of clients and items in the shared store Categorie, turns
 * numbers into texts for display and runs the window that edits one kind at a time.
 * CaricaCategorie fills the store from the file; the lookups read the store, so it must be loaded
 * before names can show. ApriFinestraCategorie reloads it and copies the open kind into the grid.
 * OK copies the grid back and calls SalvaCategorie, which writes all the kinds and then the code
 * table of the edited kind's field. TipoAperto tells the OK handler which kind it works on.
 */
#include "masterdata/qoCateg.h"
#include "common/qoServizi.h"

#include <cctype>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcFile.h"
#include "archive/qoDatPwo.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCategForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

RecCategorie Categorie;

// VersioneCategorie goes back to 0 too, a value at which windows keeping category lists load them
// again.
void AzzeraStatoCategorie() { Categorie = RecCategorie{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoCategorie);

namespace qoCateg {
namespace {
// Indexed by kind, in step with kTitoliDef. The position also decides the archive: 0 to 2 are
// looked up among the clients, 3 to 6 among the items.
constexpr int kCampiDef[kTipiCategoria] = {22, 23, 24, 17, 18, 19, 16};
const char* const kTitoliDef[kTipiCategoria] = {"Categoria A", "Categoria B", "Categoria C", "Categoria A",
                                                "Categoria B", "Cat. C o Magazzino", "Cat. Merceologica"};

bool TipoValido(int tipo) { return tipo >= 0 && tipo < kTipiCategoria; }

// The highest number with a name (0 when none).
int UltimoNome(int tipo) {
  // Searched from the top because gaps are allowed: with names at 1 and 4 only the result is 4,
  // and 2 and 3 are saved as blank lines so that 4 keeps its number.
  for (int i = kMaxCategorie; i >= 1; --i)
    if (!Categorie.Nomi[tipo][i].empty()) return i;
  return 0;
}

// The code table of a kind's field: for each number a line with the number and a line with the
// name, at least one row.
bool SalvaTabellaCategoria(int tipo) {
  // True also covers the cases with nothing to write: archive not loaded, field absent, or no
  // usable table name.
  RecArchivio* arc = tipo <= 2 ? ArchClienti : ArchArticoli;
  if (!arc) return true;
  const int campo = TrovaCampoDef(arc, kCampiDef[tipo]);
  if (campo < 1 || campo > arc->Arita) return true;
  const std::string titolo = LeggiTitoloCategoria(tipo);
  // The structure is saved only when the title really differs, so changing names alone does not
  // rewrite it.
  if (arc->DatiCampi[campo].NomeCampo != titolo) {
    ImpostaNomeCampo(arc, campo, titolo);
    SalvaStrutturaArchivio(arc, false, false);
  }
  const std::string tab = TogliSpazi(arc->DatiCampi[campo].NFTAB);
  if (tab.empty() || !NomeFileInCartella(tab, "tabella categorie")) return true;
  std::string testo;
  // With no names at all the table still gets its row 1, with a blank name.
  const int n = std::max(1, UltimoNome(tipo));
  for (int i = 1; i <= n; ++i) testo += std::to_string(i) + "\r\n" + Categorie.Nomi[tipo][i] + "\r\n";
  return WriteWholeFile(UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), tab + ".tab"), testo);
}
}  // namespace
}  // namespace qoCateg

std::string PercorsoCategorie() {
  return UnisciPercorso(RisolviCartella(Cartelle.CartellaDocumenti), "CatAnalV.dat");
}

int CampoDefCategoria(int tipo) { return qoCateg::TipoValido(tipo) ? qoCateg::kCampiDef[tipo] : 0; }

// Works backwards: each kind's predefined field is looked up in the archive and compared with
// campo. Only the kinds belonging to that sort of archive are tried, so an item field never gives
// a client kind.
int TrovaTipoCategoria(const RecArchivio* archivio, int campo) {
  if (!archivio || campo < 1) return -1;
  if (archivio->DAT.TipoArchArticoliOk) {
    for (int t = 3; t <= 6; ++t)
      if (TrovaCampoDef(archivio, qoCateg::kCampiDef[t]) == campo) return t;
  } else if (archivio->TipoArc7 == AClienti7) {
    for (int t = 0; t <= 2; ++t)
      if (TrovaCampoDef(archivio, qoCateg::kCampiDef[t]) == campo) return t;
  }
  return -1;
}

// Stops at the first character that is not a digit, so it undoes FormattaCategoria: "12-Nord"
// gives "12". "1234" gives "123"; a leading space or letter gives an empty text.
std::string EstraiNumeroCategoria(const std::string& testo) {
  std::string r;
  for (char c : testo) {
    if (c < '0' || c > '9' || r.size() == 3) break;
    r += c;
  }
  return r;
}

// On false numero is left untouched. Three digits at most reach stoi, so it cannot overflow.
bool LeggiNumeroCategoria(const std::string& testo, int& numero) {
  const std::string cifre = EstraiNumeroCategoria(testo);
  if (cifre.empty()) return false;
  numero = std::stoi(cifre);
  return true;
}

// A text without leading digits gives 0, the same as a written "0"; use LeggiNumeroCategoria where
// the two must differ.
int ConvertiNumeroCategoria(const std::string& testo) {
  int n = 0;
  return LeggiNumeroCategoria(testo, n) ? n : 0;
}

// A kind, number or mode out of range never touches the table and falls through to the plain
// number. With 7 named "Nord", mode 1 gives "Nord" and mode 2 "7-Nord"; 300 gives "300" and 0
// gives an empty text in mode 1.
std::string LeggiNomeCategoria(int tipo, int numero, int modo) {
  std::string r;
  if (modo > 0 && numero >= 1 && numero <= kMaxCategorie && tipo >= 0 && tipo < kTipiCategoria) {
    r = Categorie.Nomi[tipo][numero];
    if (modo == 2) r = r.empty() ? std::to_string(numero) : std::to_string(numero) + "-" + r;
  }
  if (numero != 0 && TestoVuoto(r)) r = std::to_string(numero);
  return r;
}

std::string FormattaCategoria(int tipo, int numero) { return LeggiNomeCategoria(tipo, numero, 2); }

std::string FormattaCategoriaTesto(int tipo, const std::string& testo) {
  return FormattaCategoria(tipo, ConvertiNumeroCategoria(testo));
}

std::string FormattaCategoriaNumeroNome(int tipo, int numero, int modo) {
  if (numero < 1 || numero > kMaxCategorie || (modo != 0 && modo != 1)) return "";
  const std::string n = modo == 0 ? FormattaDueCifre(numero) : FormattaInteroSpazio(numero);
  return TogliSpazi(n + " " + LeggiNomeCategoria(tipo, numero, 1));
}

std::string TitoloPredefinitoCategoria(int tipo) { return qoCateg::TipoValido(tipo) ? qoCateg::kTitoliDef[tipo] : ""; }

std::string LeggiTitoloCategoria(int tipo) {
  if (!qoCateg::TipoValido(tipo)) return "";
  // The default is only supplied on reading; the stored title stays blank and is saved blank.
  return TestoVuoto(Categorie.Titoli[tipo]) ? qoCateg::kTitoliDef[tipo] : Categorie.Titoli[tipo];
}

std::string TitoloCategoriaBreve(int tipo) { return AbbreviaTesto(LeggiTitoloCategoria(tipo), 24); }

void CaricaCategorie(bool conta) {
  for (auto& t : Categorie.Titoli) t.clear();
  for (auto& k : Categorie.Nomi)
    for (auto& n : k) n.clear();
  // Counted before the file is opened, so a missing file, which leaves the store empty, also makes
  // the lists reload.
  if (conta) ++Categorie.VersioneCategorie;
  TQorTextFile f;
  if (!f.OpenRead(PercorsoCategorie())) return;
  std::string riga;
  for (int t = 0; t < kTipiCategoria; ++t) {
    // A file that ends early leaves the remaining titles and all the names empty.
    if (!f.ReadLine(riga)) return;
    Categorie.Titoli[t] = riga;
  }
  for (int t = 0; t < kTipiCategoria; ++t) {
    // The counter runs on past kMaxCategorie: surplus lines are read and dropped up to the end
    // mark, so the next kind starts at its own first name.
    int i = 0;
    while (f.ReadLine(riga) && riga != kFineCategorie)
      if (++i <= kMaxCategorie) Categorie.Nomi[t][i] = riga;
  }
}

bool SalvaCategorie(int tipo) {
  TQorTextFile f;
  bool ok = f.CreateAside(PercorsoCategorie());
  // Titles come first, one line per kind even when blank, because CaricaCategorie tells them apart
  // by position alone.
  for (int t = 0; ok && t < kTipiCategoria; ++t) ok = f.WriteLine(Categorie.Titoli[t]);
  for (int t = 0; ok && t < kTipiCategoria; ++t) {
    const int n = qoCateg::UltimoNome(t);
    for (int i = 1; ok && i <= n; ++i) ok = f.WriteLine(Categorie.Nomi[t][i]);
    if (ok) ok = f.WriteLine(kFineCategorie);
  }
  if (!ok || !f.Commit()) return false;
  // Done only after the commit. A kind outside the range writes the file alone, and the table's
  // outcome does not change the result.
  if (qoCateg::TipoValido(tipo)) qoCateg::SalvaTabellaCategoria(tipo);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoCateg {

using F = TFormCateg;
constexpr DatiFinestra kFinestra{.Nome = "FormCateg", .Caption = "Personalizza Categorie", .Larghezza = 360,
                                 .Altezza = 460, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Nome", 12, 14, 40, 13),
    Ctrl<&F::Edit1>(nullptr, 56, 10, 290, 21),
    Ctrl<&F::StringGrid1>(nullptr, 12, 40, 336, 370)
        .Ancora(akLeft | akTop | akRight | akBottom)
        .Con([](TStringGrid& g) {
          // Column 0 is fixed and shows the numbers; only the names in column 1 can be typed over.
          g.ColCount = 2;
          g.FixedCols = 1;
          g.Options = g.Options | goEditing | goAlwaysShowEditor;
        })
        .Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>(),
    Ctrl<&F::Button_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_OkClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 94, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Annulla>("Annulla", 180, 8, kLarghezzaBottone, kAltezzaBottone),
    Ctrl<&F::Button_Help>("Help", 266, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::Button_HelpClick>(),
};

}  // namespace qoCateg

TFormCateg::TFormCateg() : TForm("TFormCateg") {
  HelpContext = 68;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Ok = &Button_Ok, .Annulla = &Button_Annulla});
  Cornice.OnShow = Evento(this, &TFormCateg::FormShow);
  DisponiFinestra(*this, qoCateg::kFinestra, qoCateg::kControlli);
  Label1.FocusControl = &Edit1;
}

void TFormCateg::FormShow(TObject*) {
  // Typing starts in the names, not in the title, which comes first in the window.
  StringGrid1.SetFocus();
}

void TFormCateg::FormClose(TObject*, TCloseAction&) {}

void TFormCateg::Button_OkClick(TObject*) {
  const int tipo = Categorie.TipoAperto;
  if (!qoCateg::TipoValido(tipo)) return;
  // The store is changed only once the file is written: a refused save keeps the window and the
  // user's rows, and the names of the run as they were.
  // The title names the kind's field: a name another field has would give it the category role.
  if (RecArchivio* arc = tipo <= 2 ? ArchClienti : ArchArticoli; arc && TogliSpazi(Edit1.Text) != TogliSpazi(LeggiTitoloCategoria(tipo))) {
    if (const std::string rifiuto = RifiutoNomeCampo(arc, TrovaCampoDef(arc, qoCateg::kCampiDef[tipo]), Edit1.Text);
        !rifiuto.empty()) {
      MostraErrore(rifiuto);
      return;
    }
  }
  // SalvaCategorie writes from the store itself, so the new rows must go in before the save; this
  // copy of the whole record puts everything back if it fails.
  RecCategorie prima = Categorie;
  Categorie.Titoli[tipo] = Edit1.Text;
  // m is the last row with a real text. Blank rows before it are kept as they are, so later names
  // hold their numbers; those after it are emptied.
  int m = 0;
  for (int r = 1; r <= kMaxCategorie && r < StringGrid1.RowCount; ++r)
    if (!TestoVuoto(StringGrid1.Cells(1, r))) m = r;
  for (int i = 1; i <= kMaxCategorie; ++i) Categorie.Nomi[tipo][i] = i <= m ? std::string(StringGrid1.Cells(1, i)) : "";
  if (!SalvaCategorie(tipo)) {
    Categorie = prima;
    MostraErrore("Impossibile salvare le categorie nel file \"" + PercorsoCategorie() +
                 "\": controllare che la cartella esista e sia scrivibile.");
    return;
  }
  // Set only after a successful save: the caller sees the confirmation and the raised version
  // makes lists kept by other windows reload.
  Categorie.Confermato = true;
  ++Categorie.VersioneCategorie;
  ModalResult = mrOk;
}

void TFormCateg::Button_StampaClick(TObject*) {
  // The last filled row bounds the printout, so the empty tail of the 250 rows is left out. Title
  // and names come from the controls, so edits not yet saved are printed.
  int m = 0;
  for (int r = 1; r < StringGrid1.RowCount; ++r)
    if (!TestoVuoto(StringGrid1.Cells(1, r))) m = r;
  StampaDatiGriglia(StringGrid1, 36, 0, StringGrid1.ColCount - 1, 0, m, 0, {1}, Categorie.FlagStampa,
                    FormattaDataStampa() + "Tabella: " + std::string(Edit1.Text), "");
}

void TFormCateg::Button_HelpClick(TObject*) { ApriGuida(HelpFile); }

void TFormCateg::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  const int r = StringGrid1.Row, c = StringGrid1.Col;
  // Enter on a cell holding just "+" repeats the name above it. Row 1 is excluded because the row
  // above is the heading.
  if (StringGrid1.Cells(c, r) == "+" && r >= 2)
    StringGrid1.Cells(c, r) = std::string(StringGrid1.Cells(c, r - 1));
  else
    StringGrid1.Cells(c, r) = TogliControlloESpazi(StringGrid1.Cells(c, r));
  if (r + 1 < StringGrid1.RowCount) StringGrid1.Row = r + 1;
  // Clearing the key keeps the grid from handling Enter a second time.
  Key = 0;
}

void ApriFinestraCategorie(int tipo) {
  // Cleared before the checks, so a refused opening also reads as not confirmed.
  Categorie.Confermato = false;
  Categorie.TipoAperto = tipo;
  if (!qoCateg::TipoValido(tipo)) return;
  if (!ControllaAccesso(15, true, true)) return;
  if (!CaricaArchiviTipo(AArtCli7)) return;
  TFormCateg f;
  // The number column takes 16 per cent and the names the rest less 4 pixels: a client width of
  // 332 gives 53 and 275.
  f.StringGrid1.ColWidths(0) = f.StringGrid1.ClientWidth() * 16 / 100;
  f.StringGrid1.ColWidths(1) = f.StringGrid1.ClientWidth() - f.StringGrid1.ColWidths(0) - 4;
  // Reads the file again so that editing starts from what is saved. The version is not raised, as
  // opening the window changes nothing.
  CaricaCategorie(false);
  f.Edit1.Text = LeggiTitoloCategoria(tipo);
  f.StringGrid1.RowCount = kMaxCategorie + 1;
  f.StringGrid1.Cells(0, 0) = "N.";
  f.StringGrid1.Cells(1, 0) = LeggiTitoloCategoria(tipo);
  for (int i = 1; i <= kMaxCategorie; ++i) {
    f.StringGrid1.Cells(0, i) = FormattaInteroSpazio(i);
    f.StringGrid1.Cells(1, i) = Categorie.Nomi[tipo][i];
  }
  f.StringGrid1.Row = 1;
  f.HelpFile = tipo > 2 ? "analisi\\categorie_articoli.html" : "analisi\\categorie_clienti.html";
  f.ShowModal();
}
