/*
 * Shows and edits a table of collection or payment descriptions, and keeps its account names in
 * step with "Conti.Dat". Prepara loads the file into StringGrid1, follows renamed and deleted
 * accounts, saves if a cell changed, then copies the rows to StringGrid2_Letto for the search
 * filter. Editing starts when ModificaClick has taken the file and read it again, and OkClick
 * writes the grid back. ScegliTabellaIncassi runs the window and hands back the chosen row's text.
 * TipiIncassiConConto opens no window: it reads the tables from disk to find the descriptions tied
 * to an account.
 */
#include "cashjournal/qoTabInP.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoTabInPForm.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpscsche.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoScNfil.h"
#include "common/qoUtilGr.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoArModR.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoTabInP {
namespace {

constexpr int kRigheIniziali = 301;  // the heading and 300 rows
// CaricaTabella keeps this many blank rows after the last one read, so there is room to type new
// ones.
constexpr int kRigheLibere = 30;
// Each code column stands just right of its account column. SeguiStoricoConti and
// ControllaContiPrecedenti reach the code as c + 1, and ScegliCodice reaches the account as
// colonna - 1, so the order cannot change without them.
constexpr int kDescr = 0, kConto1 = 1, kCodice1 = 2, kConto2 = 3, kCodice2 = 4, kCommento = 5;
constexpr int kLarghezzeIniziali[] = {243, 261, 64, 64, 64, 150};  // the comment shows whole ("da versare in banca")
constexpr int kAltezzaMinima = 223;

// Used for the grid shown and for its hidden copy, which must have the same columns for CopiaLetto
// to copy whole rows.
void PreparaGriglia(TStringGrid& g) {
  g.ColCount = 6;
  g.RowCount = kRigheIniziali;
  g.FixedCols = 0;
  g.FixedRows = 1;
  g.LeftCol = 0;
  for (int c = 0; c < 6; ++c) g.ColWidths(c) = kLarghezzeIniziali[c];
}

void Intestazioni(TStringGrid& g, bool incassi) {
  g.Cells(kDescr, 0) = incassi ? "Descrizione Incasso" : "Descrizione Pagamento";
  g.Cells(kConto1, 0) = "Conto 1";
  g.Cells(kCodice1, 0) = "Cod.Mov.1";
  g.Cells(kConto2, 0) = "Conto 2";
  g.Cells(kCodice2, 0) = "Cod.Mov.2";
  g.Cells(kCommento, 0) = "Commento";
}

// Row 0 is left alone because it holds the titles.
void SvuotaRighe(TStringGrid& g) {
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
}

// The comment column is left out: in the file it has a line of its own after this text.
std::string TestoRiga(const TStringGrid& g, int r) {
  return ComponiRigaIncassi(g.Cells(kDescr, r), g.Cells(kConto1, r), g.Cells(kCodice1, r), g.Cells(kConto2, r),
                            g.Cells(kCodice2, r));
}

// Changed is called when the visibility really differs, so AggiornaStato can run at every click in
// the grid without disturbing controls that stay as they are.
void Mostra(TControl& c, bool v) {
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

// The next bracketed value of resto: the text between its first "[" and its first "]" when the
// "[" comes first; resto keeps what stands around them.
std::string PrendiParentesi(std::string& resto) {
  const size_t a = resto.find('['), b = resto.find(']');
  // Without a proper pair resto stays as it was, so the calls that follow in ScomponiRigaIncassi
  // come back empty too.
  if (a == std::string::npos || b == std::string::npos || a > b) return {};
  std::string valore = TogliSpazi(resto.substr(a + 1, b - a - 1));
  resto = TogliSpazi(resto.substr(0, a) + resto.substr(b + 1));
  return valore;
}

// The descriptions of a list file of accounts, two lines per account; false when it cannot be read.
bool LeggiDescrizioni(const std::string& percorso, std::vector<std::string>& descrizioni) {
  TQorTextFile f;
  if (!f.OpenRead(percorso)) return false;
  std::string tipo, descrizione;
  while (f.ReadLine(tipo)) {
    // A missing second line still adds a blank entry. The place in the vector is the account
    // number less one, so no account may be skipped.
    if (!f.ReadLine(descrizione)) descrizione.clear();
    descrizioni.push_back(TogliSpazi(descrizione));
  }
  // A read error gives false although descrizioni may already hold the lines read before it; a
  // caller that goes on must clear it.
  return f.LastError() == 0;
}

// The first occurrence of each renamed account in a description, replaced in one pass over the
// text as it was: two accounts that exchanged their names must not be renamed back.
std::string RinominaNelTesto(const std::string& testo, const std::vector<std::pair<std::string, std::string>>& nomi) {
  // A stretch of the original text to be replaced. The pointer refers to a string inside nomi,
  // which outlives the pieces.
  struct Pezzo {
    size_t pos, len;
    const std::string* nuovo;
  };
  std::vector<Pezzo> pezzi;
  for (const auto& [vecchio, nuovo] : nomi) {
    const size_t p = testo.find(vecchio);
    if (p == std::string::npos) continue;
    // Two stretches overlap when each starts before the other ends. On an overlap the account met
    // first in nomi keeps its place and the later one is dropped.
    const bool sovrapposto = std::any_of(pezzi.begin(), pezzi.end(), [&](const Pezzo& x) {
      return p < x.pos + x.len && x.pos < p + vecchio.size();
    });
    if (!sovrapposto) pezzi.push_back({p, vecchio.size(), &nuovo});
  }
  if (pezzi.empty()) return testo;
  // Pieces were found in account order, but the text is rebuilt from left to right. With "Cassa"
  // and "Banca" exchanged, "Da Cassa a Banca" has pieces at 3 and 11 and becomes "Da Banca a
  // Cassa".
  std::sort(pezzi.begin(), pezzi.end(), [](const Pezzo& a, const Pezzo& b) { return a.pos < b.pos; });
  std::string fuori;
  size_t da = 0;
  for (const Pezzo& x : pezzi) {
    fuori += testo.substr(da, x.pos - da) + *x.nuovo;
    da = x.pos + x.len;
  }
  return fuori + testo.substr(da);
}

std::string PercorsoPrecedenti(const std::string& nomeTabella) {
  return UnisciPercorso(Cartelle.CartellaPrimaNota, EstraiNomeBase(nomeTabella) + "_Conti_Prec.Dat");
}

// Beside the copy, the ledger's stamp when it was taken, then the copy's descriptions: a copy
// another station (one of the previous version) took since no longer matches, and tells no time.
std::string PercorsoTimbro(const std::string& nomeTabella) {
  return ChangeFileExt(PercorsoPrecedenti(nomeTabella), ".Stm");
}

void PrendiCopia(const std::string& nomeTabella) {
  const std::string precedenti = PercorsoPrecedenti(nomeTabella);
  // The copy comes before the stamp file. If "Conti.Dat" is missing or cannot be copied, the stamp
  // file is not touched.
  if (!FileExists(PercorsoConti()) || !CopiaFileTesto(PercorsoConti(), precedenti)) return;
  std::vector<std::string> descrizioni;
  // The descriptions are read back from the copy, not from "Conti.Dat", so the stamp file lists
  // what the copy really holds and TimbroCopia can compare the two.
  if (!LeggiDescrizioni(precedenti, descrizioni)) return;
  std::string testo = std::to_string(TimbroStoricoConti()) + "\r\n";
  for (const std::string& d : descrizioni) testo += d + "\r\n";
  WriteWholeFile(PercorsoTimbro(nomeTabella), testo);
}

// The stamp of the table's copy; -1 when it tells none.
int TimbroCopia(const std::string& nomeTabella, const std::vector<std::string>& vecchi) {
  TQorTextFile f;
  if (!f.OpenRead(PercorsoTimbro(nomeTabella))) return -1;
  std::string riga;
  if (!f.ReadLine(riga)) return -1;
  bool errore = false;
  const int timbro = LeggiIntero(TogliSpazi(riga), errore);
  // A negative number is refused because -1 is the answer for "no stamp".
  if (errore || timbro < 0) return -1;
  std::vector<std::string> scritti;
  // Reads at most one line more than vecchi has. With 3 descriptions a fourth line is still taken,
  // which makes the lists differ; a longer stamp file is thus refused without being read to its
  // end.
  for (size_t n = 0; f.ReadLine(riga) && n <= vecchi.size(); ++n) scritti.push_back(TogliSpazi(riga));
  return scritti == vecchi ? timbro : -1;
}

using F = TFormTabInP;
constexpr DatiFinestra kFinestra{.Nome = "FormTabInP", .Caption = "Tabella Incassi e Pagamenti", .Larghezza = 780,
                                 .Altezza = 420, .Icone = biSystemMenu | biMaximize, .AnteprimaTasti = true};
constexpr auto kDestra = TAnchors(akTop | akRight);
constexpr auto kPreparaGriglia = [](TStringGrid& g) { PreparaGriglia(g); };
// The bar's two lines: editing tools above, the window's buttons below.
constexpr int kR1 = 6, kR2 = 36;

// Edit_Cerca and ComboBox_Ric have the same coordinates, and so do BitBtn_Modifica and
// BitBtn_Importa: AggiornaStato shows the first of each pair while viewing and the second while
// editing. It also moves the buttons placed at kR2 up to kR1 while viewing, so their height here
// holds for editing.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Cerca>().Allinea(alTop, 32).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Cerca>("Cerca ...", 8, 9, 52, 13),
    Ctrl<&F::Edit_Cerca>(nullptr, 64, 5, 250, 21)
        .Suggerisce("Consente di ricercare un testo all'interno dell'elenco")
        .Al<&TEdit::OnChange, &F::Edit_CercaChange>()
        .Al<&TWinControl::OnKeyDown, &F::Edit_CercaKeyDown>(),
    Ctrl<&F::ComboBox_Ric>(nullptr, 64, 5, 250, 21)
        .Al<&TComboBox::OnChange, &F::ComboBox_RicChange>()
        .Al<&TWinControl::OnKeyDown, &F::ComboBox_RicKeyDown>()
        .Condivide<&F::Edit_Cerca>(),
    Ctrl<&F::JvXPButton_Ric>(">>", 318, 4, 32, 23)
        .Suggerisce("Consente di continuare la ricerca")
        .Disabilitata()
        .Clic<&F::JvXPButton_RicClick>(),
    Ctrl<&F::CheckBox_Commento>(nullptr, 648, 7, 17, 17).Ancora(kDestra),
    Ctrl<&F::Label_Commento>("Riporta commento", 668, 9, 100, 13).Ancora(kDestra).Clic<&F::Label_CommentoClick>(),
    Ctrl<&F::Panel1n>().Allinea(alBottom, 68),
    Ctrl<&F::BitBtn_Modifica>("Modifica", 6, kR2, 64, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Consente la modifica dei dati in tabella")
        .Clic<&F::ModificaClick>(),
    Ctrl<&F::JvXPButton_su>("Su", 6, kR1, 32, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::SuClick>(),
    Ctrl<&F::JvXPButton_giu>("Giù", 40, kR1, 32, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::GiuClick>(),
    Ctrl<&F::BitBtn_Riga>("Riga", 76, kR1, 44, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Cancella i dati sulla riga attiva")
        .Clic<&F::RigaClick>(),
    Ctrl<&F::BitBtn_Azzera>("Azzera", 122, kR1, 52, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Cancella tutti i dati in tabella")
        .Clic<&F::AzzeraClick>(),
    Ctrl<&F::BitBtn_Conto1>("Conto 1", 182, kR1, 64, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::Conto1Click>(),
    Ctrl<&F::BitBtn_Codice1>("Codice Movimento 1", 248, kR1, 124, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::Codice1Click>(),
    Ctrl<&F::BitBtn_Conto2>("Eventuale Conto 2", 380, kR1, 116, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::Conto2Click>(),
    Ctrl<&F::BitBtn_Codice2>("Codice Movimento 2", 498, kR1, 124, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Clic<&F::Codice2Click>(),
    Ctrl<&F::BitBtn_Importa>("Importa", 6, kR2, 64, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Condivide<&F::BitBtn_Modifica>()
        .Suggerisce("Consente di importare i dati da un’altra tabella")
        .Clic<&F::ImportaClick>(),
    Ctrl<&F::BitBtn_Ordina>("Ordina", 76, kR2, 60, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Ordina i dati rispetto alla colonna attiva")
        .Clic<&F::OrdinaClick>(),
    Ctrl<&F::BitBtn_Stampa>("Stampa", 140, kR2, 60, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::StampaClick>(),
    Ctrl<&F::BitBtn_Ok>("&OK", 560, kR2, 96, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("&Annulla", 664, kR2, 96, kAltezzaBottone).Su<&F::Panel1n>(),
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con(kPreparaGriglia)
        .Clic<&F::GrigliaClick>()
        .Al<&TControl::OnDblClick, &F::GrigliaDblClick>()
        .Al<&TWinControl::OnKeyDown, &F::GrigliaKeyDown>(),
    Ctrl<&F::StringGrid2_Letto>().Nascosta().Con(kPreparaGriglia),
};

}  // namespace
}  // namespace qoTabInP

// ---------------------------------------------------------------------------------------------
// Row texts

std::string ComponiRigaIncassi(const std::string& descrizione, const std::string& conto1, const std::string& codice1,
                               const std::string& conto2, const std::string& codice2) {
  std::string testo = descrizione;
  // A blank account takes its code with it. An account without a code still writes "[]", which
  // keeps the later values in their places: "Vendita [Cassa] [] [Banca] [7]" reads back with an
  // empty first code and 7 as the second.
  if (!TestoVuoto(conto1)) testo += " [" + conto1 + "] [" + codice1 + "]";
  if (!TestoVuoto(conto2)) testo += " [" + conto2 + "] [" + codice2 + "]";
  return TogliControlloESpazi(testo);
}

void ScomponiRigaIncassi(const std::string& riga, std::string& descrizione, std::string& conto1, std::string& codice1,
                         std::string& conto2, std::string& codice2) {
  // The calls must stay in this order, as each removes the brackets it read. "Vendita [Cassa]
  // [12]" gives "Cassa", then "12", then two empty values, and "Vendita" is left as the
  // description.
  std::string resto = riga;
  conto1 = qoTabInP::PrendiParentesi(resto);
  codice1 = qoTabInP::PrendiParentesi(resto);
  conto2 = qoTabInP::PrendiParentesi(resto);
  codice2 = qoTabInP::PrendiParentesi(resto);
  descrizione = TogliSpazi(resto);
}

// ---------------------------------------------------------------------------------------------
// Renamed accounts

// Cells naming an account the list renamed or deleted, whatever copy of "Conti.Dat" the table had
// (or none yet): a renamed account is named as it is called now; a deleted one is emptied with its
// code. True when a cell changed.
bool SeguiStoricoConti(TStringGrid& g) {
  using namespace qoTabInP;
  // With an empty ledger there is nothing to follow, and the list of accounts need not be read.
  if (LeggiStoricoConti().empty()) return false;
  const std::vector<std::string> conti = DescrizioniConti();
  bool cambiato = false;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c : {kConto1, kConto2}) {
      const std::string cella = TogliSpazi(g.Cells(c, r));
      // A name that still gives an account number is kept as it is; the ledger is asked about the
      // others.
      if (cella.empty() || NumeroContoDescrizione(cella) > 0) continue;
      const int n = NumeroContoNominato(cella);
      // Account numbers start at 1 and the vector at 0. A number past the end of the list is not
      // used as an index, and the cell goes on to the test for deleted names.
      if (n > 0 && static_cast<size_t>(n) <= conti.size()) {
        g.Cells(c, r) = TogliSpazi(conti[static_cast<size_t>(n) - 1]);
        cambiato = true;
      } else if (NomeContoCancellato(cella)) {
        g.Cells(c, r) = g.Cells(c + 1, r) = "";
        cambiato = true;
      }
    }
  return cambiato;
}

// Compares the table's copy with the present list place by place, sorts the differences into
// deleted and renamed accounts, applies them to the grid, then renews the copy. SeguiStoricoConti
// runs last for names the copy could not explain.
bool ControllaContiPrecedenti(TStringGrid& g, const std::string& nomeTabella) {
  using namespace qoTabInP;
  const std::string precedenti = PercorsoPrecedenti(nomeTabella);
  // Without a copy there are no old names to compare, so one is taken for the next opening and the
  // ledger alone decides.
  if (!FileExists(precedenti)) {
    PrendiCopia(nomeTabella);
    return SeguiStoricoConti(g);
  }
  std::vector<std::string> vecchi, nuovi;
  // The copy is not renewed here: it still holds the old names, and a later opening can compare
  // them.
  if (!LeggiDescrizioni(precedenti, vecchi) || !LeggiDescrizioni(PercorsoConti(), nuovi)) return false;
  const int timbro = TimbroCopia(nomeTabella, vecchi);
  std::vector<std::pair<std::string, std::string>> rinominati;
  std::vector<std::string> cancellati;
  for (size_t i = 0; i < vecchi.size(); ++i) {
    // The present list may be shorter than the copy; past its end a place counts as blank.
    const std::string nuovo = i < nuovi.size() ? nuovi[i] : std::string();
    // A place that was blank had no name for cells to use. An empty old name would also be found
    // at position 0 of every description in RinominaNelTesto.
    if (vecchi[i].empty()) continue;
    // A place now holding another account after a deletion is not a rename, even when the account
    // was renamed before it was deleted, or the one typed in since took the same name.
    const bool chiuso = !nuovo.empty() && ContoChiusoDalNome(static_cast<int>(i) + 1, vecchi[i], timbro);
    if (chiuso)
      cancellati.push_back(vecchi[i]);
    else if (vecchi[i] != nuovo)
      rinominati.emplace_back(vecchi[i], nuovo);
  }
  if (rinominati.empty() && cancellati.empty()) {
    // No name changed, but the copy is taken again when it has no valid stamp or the ledger has
    // moved on, so the next opening starts from the present stamp.
    if (timbro < 0 || timbro != TimbroStoricoConti()) PrendiCopia(nomeTabella);
    return SeguiStoricoConti(g);
  }
  bool cambiato = false;
  for (int r = 1; r < g.RowCount; ++r) {
    // Deleted names are emptied before renaming, because a renamed account may have taken a
    // deleted one's name. If "Cassa" was deleted and "Banca" is now "Cassa", a row with both ends
    // with a blank account 1 and "Cassa" as account 2; the other order would empty both.
    for (int c : {kConto1, kConto2}) {
      const std::string cella = TogliSpazi(g.Cells(c, r));
      if (cella.empty() || std::find(cancellati.begin(), cancellati.end(), cella) == cancellati.end()) continue;
      g.Cells(c, r) = g.Cells(c + 1, r) = "";
      cambiato = true;
    }
    if (rinominati.empty()) continue;
    // In the description the name is looked for inside the text, while the account cells below
    // must match it whole.
    const std::string descr = RinominaNelTesto(g.Cells(kDescr, r), rinominati);
    if (descr != g.Cells(kDescr, r)) {
      g.Cells(kDescr, r) = descr;
      cambiato = true;
    }
    for (int c : {kConto1, kConto2}) {
      const std::string cella = TogliSpazi(g.Cells(c, r));
      if (cella.empty()) continue;
      // The old names are compared with cella, read before any change, and the first match ends
      // the search. Exchanged names are therefore not turned back, and if two places had the same
      // old name the first one decides.
      for (const auto& [vecchio, nuovo] : rinominati)
        if (cella == vecchio) {
          g.Cells(c, r) = nuovo;
          cambiato = true;
          break;
        }
    }
  }
  // Renewed after the comparison, since this overwrites the old names it was based on.
  PrendiCopia(nomeTabella);
  // The call stands first on purpose: with cambiato in front, a true value would skip the ledger.
  return SeguiStoricoConti(g) || cambiato;
}

std::vector<std::string> TipiIncassiConConto(int numero) {
  using namespace qoTabInP;
  if (numero < 1) return {};
  // These two are looked at first, and even when they have no copy of "Conti.Dat" yet. Other
  // tables are found by the name of their copy.
  std::vector<std::string> tabelle = {"TpIncass", "TpPagame"};
  const std::string coda = "_Conti_Prec.Dat";
  for (const TFileInfo& f : ListFolder(Cartelle.CartellaPrimaNota, "*" + coda, lfFiles)) {
    // A file named just like the tail would give an empty table name.
    if (f.Name.size() <= coda.size()) continue;
    const std::string base = f.Name.substr(0, f.Name.size() - coda.size());
    // Case is ignored, so a copy called "TPINCASS_Conti_Prec.Dat" does not bring the first table
    // in twice.
    if (std::none_of(tabelle.begin(), tabelle.end(), [&](const std::string& t) { return Maiuscolo(t) == Maiuscolo(base); }))
      tabelle.push_back(base);
  }
  std::vector<std::string> tipi;
  for (const std::string& t : tabelle) {
    TQorTextFile f;
    if (!f.OpenRead(UnisciPercorso(Cartelle.CartellaArchivi, t + ".tab"))) continue;
    // A cell names the account of its place in the table's copy of the list (the list as the
    // table last saw it), unless that account was deleted since; a name the copy does not hold is
    // placed through the ledger.
    std::vector<std::string> vecchi;
    // A failed read may leave part of the list behind. It is cleared so that all names go through
    // the ledger.
    if (!LeggiDescrizioni(PercorsoPrecedenti(t), vecchi)) vecchi.clear();
    const int timbro = TimbroCopia(t, vecchi);
    // Gives the account number a cell stands for, or 0 for a blank cell or a deleted account. As
    // numero is at least 1, a 0 never matches. With "Cassa" and "Banca" in the copy, "banca" is
    // found at index 1 and gives 2, unless that account was closed.
    auto conto = [&](const std::string& cella) {
      const std::string chiave = Maiuscolo(TogliSpazi(cella));
      if (chiave.empty()) return 0;
      for (size_t i = 0; i < vecchi.size(); ++i)
        if (Maiuscolo(vecchi[i]) == chiave) {
          const int n = static_cast<int>(i) + 1;
          return ContoChiusoDalNome(n, vecchi[i], timbro) ? 0 : n;
        }
      return NumeroContoNominato(cella);
    };
    std::string riga, commento;
    while (f.ReadLine(riga)) {
      // The comment is not used, but reading it keeps the loop in step with the two lines per row.
      f.ReadLine(commento);
      std::string d, c1, m1, c2, m2;
      ScomponiRigaIncassi(riga, d, c1, m1, c2, m2);
      if (conto(c1) != numero && conto(c2) != numero) continue;
      if (std::find(tipi.begin(), tipi.end(), d) == tipi.end()) tipi.push_back(d);
    }
  }
  return tipi;
}

// ---------------------------------------------------------------------------------------------
// The window

TFormTabInP::TFormTabInP() : TForm("TFormTabInP") {
  // The window sizes itself to the table shown.
  RememberPlacement = false;
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Annulla});
  DisponiFinestra(*this, qoTabInP::kFinestra, qoTabInP::kControlli);
  OnResize = Evento(this, &TFormTabInP::FormResize);
  // Titles for collections stand until Prepara sets those of the table really opened.
  qoTabInP::Intestazioni(StringGrid1, true);
}

// Replaces all rows in the grid with those of nomeFile; a file that cannot be opened leaves the
// grid blank. NomeFile is not changed, so ImportaClick can load another table and "OK" still
// writes to this one.
void TFormTabInP::CaricaTabella(const std::string& nomeFile) {
  using namespace qoTabInP;
  TStringGrid& g = StringGrid1;
  // Brings the grid back to its starting size, as an earlier table may have made it longer.
  g.RowCount = kRigheIniziali;
  SvuotaRighe(g);
  TQorTextFile f;
  if (f.OpenRead(nomeFile)) {
    std::string riga, commento;
    for (int n = 1; f.ReadLine(riga); ++n) {
      if (!f.ReadLine(commento)) commento.clear();
      // Grows the grid before the row is written. Row 270 still fits, with rows 271 to 300 free;
      // row 271 makes RowCount 302, which again leaves 30 free.
      if (n + kRigheLibere >= g.RowCount) g.RowCount = n + kRigheLibere + 1;
      std::string d, c1, m1, c2, m2;
      ScomponiRigaIncassi(riga, d, c1, m1, c2, m2);
      g.SetRowCells(n, {d, c1, m1, c2, m2, commento});
    }
  }
  AdattaColonne();
}

bool TFormTabInP::SalvaTabella() {
  using namespace qoTabInP;
  const TStringGrid& g = StringGrid1;
  std::string testo;
  for (int r = 1; r < g.RowCount; ++r) {
    // A row counts as empty when description and account 1 are both blank, whatever the other
    // cells hold; UltimaRiga applies the same test. Empty rows are not written, so gaps close at
    // the next reading.
    if (TestoVuoto(g.Cells(kDescr, r)) && TestoVuoto(g.Cells(kConto1, r))) continue;
    // The comment line is written even when blank, because the readers take lines in pairs.
    testo += TestoRiga(g, r) + "\r\n" + TogliControlloESpazi(g.Cells(kCommento, r)) + "\r\n";
  }
  return WriteWholeFile(NomeFile, testo);
}

int TFormTabInP::UltimaRiga() const {
  using namespace qoTabInP;
  for (int r = StringGrid1.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(StringGrid1.Cells(kDescr, r)) || !TestoVuoto(StringGrid1.Cells(kConto1, r))) return r;
  // No filled row: OrdinaClick then does nothing and StampaClick passes the title row alone.
  return 0;
}

// Must follow each load or correction of the rows, since the search works with this copy. Prepara
// calls it after the renamed accounts are in place.
void TFormTabInP::CopiaLetto() {
  TStringGrid& l = StringGrid2_Letto;
  l.RowCount = StringGrid1.RowCount;
  for (int r = 0; r < StringGrid1.RowCount; ++r) l.SetRowCells(r, StringGrid1.Rows(r));
}

// Brings the controls in line with Modifica, Scegli and the current row, so it must be called
// after any of them changes.
void TFormTabInP::AggiornaStato() {
  using qoTabInP::Mostra;
  Mostra(Label_Cerca, !Modifica);
  Mostra(Edit_Cerca, !Modifica);
  Mostra(BitBtn_Modifica, !Modifica);
  for (TControl* c : {static_cast<TControl*>(&ComboBox_Ric), static_cast<TControl*>(&JvXPButton_Ric),
                      static_cast<TControl*>(&JvXPButton_su), static_cast<TControl*>(&JvXPButton_giu),
                      static_cast<TControl*>(&BitBtn_Riga), static_cast<TControl*>(&BitBtn_Azzera),
                      static_cast<TControl*>(&BitBtn_Conto1), static_cast<TControl*>(&BitBtn_Conto2),
                      static_cast<TControl*>(&BitBtn_Codice1), static_cast<TControl*>(&BitBtn_Codice2),
                      static_cast<TControl*>(&BitBtn_Importa)})
    Mostra(*c, Modifica);
  // When the table is opened just to look at, there is nothing to confirm and "OK" stays hidden.
  Mostra(BitBtn_Ok, Modifica || Scegli);
  // While viewing, the bar holds one line: the editing tools above are hidden.
  const int riga = Modifica ? qoTabInP::kR2 : qoTabInP::kR1;
  for (TControl* c : {static_cast<TControl*>(&BitBtn_Modifica), static_cast<TControl*>(&BitBtn_Importa),
                      static_cast<TControl*>(&BitBtn_Ordina), static_cast<TControl*>(&BitBtn_Stampa),
                      static_cast<TControl*>(&BitBtn_Ok), static_cast<TControl*>(&BitBtn_Annulla)})
    c->Top = riga;
  // The bar is 6 + 32 = 38 high while viewing and 36 + 32 = 68 while editing. The window is laid
  // out again when the height changes, not at every click.
  if (Panel1n.Height != riga + 32) {
    Panel1n.Height = riga + 32;
    Realign();
  }
  Mostra(CheckBox_Commento, Scegli);
  Mostra(Label_Commento, Scegli);
  const int r = StringGrid1.Row;
  // Row 1 cannot go up, as it would change places with the titles.
  JvXPButton_su.Enabled = r > 1;
  JvXPButton_giu.Enabled = r >= 1 && r < StringGrid1.RowCount - 1;
  JvXPButton_su.Changed();
  JvXPButton_giu.Changed();
  // While editing the cells take text and Tab; otherwise the whole row is selected, since a row is
  // what gets chosen.
  StringGrid1.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                        (Modifica ? goEditing | goTabs : goRowSelect);
  StringGrid1.Changed();
}

void TFormTabInP::AdattaColonne() {
  AdattaColonneGriglia(StringGrid1, 0, StringGrid1.ColCount - 1, 0, StringGrid1.RowCount - 1, 0, false);
}

void TFormTabInP::Dimensiona() {
  ImpostaAspettoGriglia(StringGrid1);
  StringGrid1.FixedColor = ColoriFinestre.ColoreFisso;
  const int schermo = Screen->Height;
  Realign();
  AdattaColonne();
  // Every row of the table and one free row below the titles, whole: the window's frame, the
  // search bar and the button bar around the grid, the grid's own frame, and the scroll bar
  // where the columns pass its side.
  int larghe = 0;
  for (int c = 0; c < StringGrid1.ColCount; ++c) larghe += StringGrid1.ColWidths(c) + 1;
  const int barra = larghe > StringGrid1.ClientWidth() - 4 ? 17 : 0;
  // The 2 added to the last row stands for the title row and the free row, and the 1 added to the
  // height for the grid line. With 20 rows of height 18 this part is 22 * 19 = 418.
  int voluta = (UltimaRiga() + 2) * (StringGrid1.DefaultRowHeight + 1) + FrameHeight() + Panel_Cerca.Height +
               Panel1n.Height + 4 + barra;
  voluta = std::min(voluta, static_cast<int>(schermo * 9 / 10));
  // The minimum is applied last and wins over both screen limits. On a screen 1080 high, voluta is
  // at most 972, below the other limit of 1050, and Top becomes (1080 - 972 - 30) / 2 = 39.
  Height = std::max(qoTabInP::kAltezzaMinima, std::min(voluta, schermo - 30));
  Top = std::clamp((schermo - voluta - 30) / 2, 1, 3000);
  Left = std::max(0, (Screen->Width - Width) / 2);
  // The new size changes the room for the grid, so layout and column widths are worked out again.
  Realign();
  AdattaColonne();
}

void TFormTabInP::FormResize(TObject*) { AdattaColonne(); }

void TFormTabInP::Edit_CercaChange(TObject*) {
  FiltraRigheGriglia(StringGrid1, StringGrid2_Letto, Edit_Cerca.Text);
  StringGrid1.Changed();
}

// Opened to choose, Enter in "Cerca ..." or in the list chooses the row shown, as "OK" does; while
// editing, Enter belongs to the cells.
bool TFormTabInP::ScegliConInvio(uint16_t& Key) {
  return InvioSceglieRiga(Key, Scegli && !Modifica, StringGrid1, [this] { OkClick(this); });
}

void TFormTabInP::Edit_CercaKeyDown(TObject*, uint16_t& Key, TShiftState) { ScegliConInvio(Key); }

void TFormTabInP::ComboBox_RicChange(TObject*) {
  // A changed text starts a new search from the first row; JvXPButton_RicClick goes on from the
  // row after the current one and from this column.
  ColTrovata = 0;
  if (CercaRapidaGriglia(1, 0, 1, 0, ColTrovata, StringGrid1, ComboBox_Ric)) JvXPButton_Ric.Enabled = true;
  JvXPButton_Ric.Changed();
}

void TFormTabInP::ComboBox_RicKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  // The key is used up here, so that it has no further effect after the window has been confirmed.
  Key = 0;
  AggiungiVoceCombo(ComboBox_Ric);
  OkClick(this);
}

void TFormTabInP::JvXPButton_RicClick(TObject*) {
  AggiungiVoceCombo(ComboBox_Ric);
  CercaRapidaGriglia(1, 0, StringGrid1.Row + 1, ColTrovata, ColTrovata, StringGrid1, ComboBox_Ric);
}

void TFormTabInP::Label_CommentoClick(TObject*) { CheckBox_Commento.Checked = !CheckBox_Commento.Checked; }

// A click may change the current row, on which the "Su" and "Giù" buttons depend.
void TFormTabInP::GrigliaClick(TObject*) { AggiornaStato(); }

void TFormTabInP::GrigliaDblClick(TObject*) {
  using namespace qoTabInP;
  if (!Modifica) {
    OkClick(this);
    return;
  }
  switch (StringGrid1.Col) {
    case kConto1:
    case kConto2: ScegliConto(StringGrid1.Col); break;
    case kCodice1:
    case kCodice2: ScegliCodice(StringGrid1.Col); break;
    default: break;
  }
}

void TFormTabInP::GrigliaKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  // Enter chooses the row when the window is open for choosing. The work on the cell below is for
  // editing alone.
  if (ScegliConInvio(Key) || !Modifica) return;
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  // "+" repeats the cell above, as a ditto mark on paper.
  if (r >= 2 && std::string(g.Cells(c, r)) == "+")
    g.Cells(c, r) = std::string(g.Cells(c, r - 1));
  else
    g.Cells(c, r) = TogliControlloESpazi(g.Cells(c, r));
  // Enter goes to the next cell, then to the first cell of the next row, and stays put in the last
  // cell of the grid. Tab is not cleared, so the grid still gets it.
  if (Key == VK_RETURN) {
    if (c < g.ColCount - 1) {
      g.Col = c + 1;
    } else if (r < g.RowCount - 1) {
      g.Row = r + 1;
      g.Col = 0;
    }
    Key = 0;
  }
  g.Changed();
}

void TFormTabInP::ModificaClick(TObject*) {
  // Held from now to the window's close, and read again: the rows edited are the table's own.
  if (!Tenuta.Prendi(NomeFile, Caption)) return;
  CaricaTabella(NomeFile);
  CopiaLetto();
  Modifica = true;
  // The search is lifted before editing, because SalvaTabella writes the rows of StringGrid1 and
  // must find the whole table there.
  Edit_Cerca.Text = "";
  FiltraRigheGriglia(StringGrid1, StringGrid2_Letto, "");
  AggiornaStato();
  StringGrid1.SetFocus();
}

void TFormTabInP::SuClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r >= 2) ScambiaRigheGriglia(StringGrid1, r, r - 1);
  AggiornaStato();
}

void TFormTabInP::GiuClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r >= 1 && r < StringGrid1.RowCount - 1) ScambiaRigheGriglia(StringGrid1, r, r + 1);
  AggiornaStato();
}

void TFormTabInP::RigaClick(TObject*) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  // The row is blanked, not removed; the gap disappears when the table is saved.
  for (int c = 0; c < StringGrid1.ColCount; ++c) StringGrid1.Cells(c, r) = "";
  StringGrid1.Changed();
}

void TFormTabInP::AzzeraClick(TObject*) {
  // Clears the grid alone. The file keeps its rows until "OK".
  qoTabInP::SvuotaRighe(StringGrid1);
  StringGrid1.Changed();
}

void TFormTabInP::ScegliConto(int colonna) {
  const int r = StringGrid1.Row;
  if (r < 1 || !ScegliContoAttivo(true)) return;
  // The cell takes the account's description, not its number, from the active account that the
  // choice has just set. ScegliTabellaIncassi puts the former active account back at the end.
  StringGrid1.Cells(colonna, r) = UltPnot.PnotDescrConto;
  StringGrid1.Changed();
}

void TFormTabInP::ScegliCodice(int colonna) {
  const int r = StringGrid1.Row;
  if (r < 1) return;
  // The account to the left is made active before the codes are offered. An empty answer leaves
  // the cell as it was.
  ImpostaContoAttivo(StringGrid1.Cells(colonna - 1, r));
  const std::string codice = ScegliCodiceMovimento(true, true, false);
  if (codice.empty()) return;
  StringGrid1.Cells(colonna, r) = codice;
  StringGrid1.Changed();
}

void TFormTabInP::Conto1Click(TObject*) { ScegliConto(qoTabInP::kConto1); }
void TFormTabInP::Conto2Click(TObject*) { ScegliConto(qoTabInP::kConto2); }
void TFormTabInP::Codice1Click(TObject*) { ScegliCodice(qoTabInP::kCodice1); }
void TFormTabInP::Codice2Click(TObject*) { ScegliCodice(qoTabInP::kCodice2); }

void TFormTabInP::ImportaClick(TObject*) {
  if (!ChiediNomeFile("Tabella da copiare", "Copia", NomeFile, Cartelle.CartellaArchivi, "tab", "", "", false)) return;
  // Loaded in place of the rows shown; written to this table only by "OK".
  CaricaTabella(SceltaFile.NomeFileScelto);
  CopiaLetto();
  StringGrid1.Changed();
}

void TFormTabInP::OrdinaClick(TObject*) {
  const int ultima = UltimaRiga();
  if (ultima < 2) return;
  // Sorts from row 1 to the last filled row, so the free rows stay at the bottom.
  OrdinaGriglia(StringGrid1, StringGrid1.Col, 1, ultima, 1, 0, 0);
  StringGrid1.Changed();
}

void TFormTabInP::StampaClick(TObject*) {
  StampaDatiGriglia(StringGrid1, 27, 0, StringGrid1.ColCount - 1, 0, UltimaRiga(), 0, {0, 1, 2, 3, 4, 5}, FlagStampa,
                    FormattaDataStampa() + std::string(Caption), "");
}

void TFormTabInP::OkClick(TObject*) {
  // Nothing is lost to a table that cannot be written: the window stays open with its rows.
  if (Modifica && !SalvaTabella()) {
    MostraErrore("Nel salvataggio tabella " + NomeFile);
    return;
  }
  // Set after a successful save, or when there was nothing to save; ScegliTabellaIncassi reads it
  // once the window has closed.
  Confermato = true;
  ModalResult = mrOk;
}

// Must run before the window is shown. The order counts: rows are loaded, then corrected, then
// copied for the search. Dimensiona comes last because it needs the last filled row and the bar
// height set by AggiornaStato.
void TFormTabInP::Prepara(const std::string& titolo, const std::string& nome, bool incassi, bool scegli) {
  Caption = "Tabella " + titolo;
  Scegli = scegli;
  // The name is reduced to its file part and given the extension "tab", so the table is looked for
  // in the data folder whatever folder or extension nome carries.
  NomeFile = UnisciPercorso(Cartelle.CartellaArchivi, CambiaEstensione(EstraiNomeFile(nome), "tab"));
  qoTabInP::Intestazioni(StringGrid1, incassi);
  CaricaTabella(NomeFile);
  // A table that follows a renamed account is saved at once, as the cards already use the new name.
  if (ControllaContiPrecedenti(StringGrid1, nome)) SalvaTabella();
  CopiaLetto();
  AggiornaStato();
  Dimensiona();
}

// ---------------------------------------------------------------------------------------------
// Routines

bool ScegliTabellaIncassi(const std::string& titolo, const std::string& tabella, std::string& testo, bool incassi,
                          bool scegli) {
  const std::string nome = TogliSpazi(tabella);
  if (nome.empty() || nome[0] == '.') return false;
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  auto f = std::make_unique<TFormTabInP>();
  f->Prepara(titolo, nome, incassi, scegli);
  f->StringGrid1.Row = 1;
  f->Edit_Cerca.SetFocus();
  f->ShowModal();
  const bool confermato = f->Confermato;
  if (confermato) {
    const TStringGrid& g = f->StringGrid1;
    // The title row can never be the one chosen.
    const int r = std::max(1, static_cast<int>(g.Row));
    std::string scelto = qoTabInP::TestoRiga(g, r);
    if (TestoVuoto(scelto) || f->CheckBox_Commento.Checked) scelto = g.Cells(qoTabInP::kCommento, r);
    testo = scelto;
  }
  // Done after a cancelled window too, since picking accounts or codes changes the active account.
  RipristinaContoAttivo(conto);
  return confermato;
}

void RegistraServiziTabellaIncassi() {
  // The field's call has testo last, while ScegliTabellaIncassi takes it before incassi. A field
  // always opens the table to choose a row, hence the fixed true.
  ScegliTabellaIncassiCampo = [](const std::string& titolo, const std::string& tabella, bool incassi,
                                 std::string& testo) { return ScegliTabellaIncassi(titolo, tabella, testo, incassi, true); };
}
