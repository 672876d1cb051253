// The item information panel of the detail window and the colour marks of its rows.
#include "documents/qofattm3Info.h"
#include "common/qoServizi.h"

#include <cmath>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglLiPe.h"
#include "archive/qoglTot.h"
#include "archive/qoServAnag.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoServTab.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoPrezziRiga.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "masterdata/qoArNote.h"
#include "masterdata/qoCatImg.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoinseriOp.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/StdCtrls.h"
#include "documents/qoFattm1.h"

// Fills the item panel of the detail window for the grid row under the cursor, and works out the
// mark that each row keeps in its colColore cell. AggiornaInfoDettaglio is the centre: it picks
// the row, looks up the item, decides what is visible, fills the labels and writes that row's
// mark, while MarcaRighe does the marks of all used rows and ColoreMarcaRiga turns a stored mark
// into a background colour. StatoInfoDettaglio carries the shown row, whether an item was found,
// the loaded category version and the last note's code between calls. The click handlers also rely
// on ArchArticoli->PElemtr as the last refresh left it, so a refresh must come before them.
// CollegaComandiInfo fills the menu pointers, which the refresh tests for null.
RecStatoInfoDettaglio StatoInfoDettaglio;
RecServiziInfoDettaglio ServiziInfoDettaglio;

// Assigning a freshly built record puts every field back to its declared default, so a field added
// to the struct is reset without a change here.
void AzzeraStatoInfoDettaglio() { StatoInfoDettaglio = RecStatoInfoDettaglio{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoInfoDettaglio);

namespace qofattm3Info {
namespace {

// The index k links the four lists, their titles, their menu entries and the grid columns
// colCatMerce + k. Reordering these types alone would show one category under another's title; k =
// 0 stands for type 6.
constexpr int kTipiCategorieInfo[4] = {6, 3, 4, 5};
// Below this a remaining quantity counts as negative (the rounding of typed quantities).
constexpr double kSogliaNegativaInfo = -0.000005;
// Narrower than this the photo takes the place of the analysis group.
constexpr int kLarghezzaFotoAnalisi = 891;
// A colour field below this holds no colour; from it the mark is drawn as the colour itself.
constexpr int kPrimoColoreMarcaInfo = 200;

// Dereferences the window pointer without a test, so callers must know that the window exists. The
// commands that can run without it test FinestraDettaglio() themselves first.
TFormMfat3& FinInfo() { return *FinestraDettaglio(); }
const std::string& CellaInfo(int c, int r) { return static_cast<const TStringGrid&>(FinInfo().JvSg).Cells(c, r); }
double NumeroInfo(const std::string& t, int formato) { return LeggiNumeroOZero(t, formato); }

bool KindVenditaInfo() { return DocumentoVendita(); }
bool TipoFatturaInfo() { return DocAttivo.TipoDocAttivo == 1 || DocAttivo.TipoDocAttivo == 5; }
bool CompostoInfo(const ELEM* e) { return Maiuscolo(CampoArticolo(e, 59)) == "S"; }
// When this bit is set the callers take the stored stock as already including the document, and do
// not subtract the row again: with 10 in stock and 3 on the row, 10 remain instead of 7.
bool PostatoMagazzinoInfo() { return ControllaBit(TestataDoc.Aggiornamenti, 1); }

// The row's quantity with the sign of the goods' movement: purchases and sales credit notes bring
// goods in.
double QuantitaMovimentoInfo(int r) {
  double q = NumeroInfo(CellaInfo(colQuantita, r), ParametriSys.FormatoQuantita);
  const bool entrata = !KindVenditaInfo();
  // Exactly one of the two conditions flips the sign. For a typed 5, a sale gives 5, a sales
  // credit note -5, a purchase -5 and a purchase credit note 5, because the two reversals cancel
  // out.
  if (entrata != (TestataDoc.NotaCredito != 0)) q = -q;
  return q;
}

// The mark a row's item colour gives: the digits of its colour field when the archive manages
// colours and the field holds one.
std::string MarcaColoreInfo(const ELEM* e) {
  if (!e || !ControllaTaglieColori() || !ArchArticoli || ArchArticoli->DAT.iNcColArt <= 0) return "";
  std::string campo;
  LeggiCampoElemento(ArchArticoli, e, ArchArticoli->DAT.iNcColArt, campo);
  const std::string colore = TogliSpazi(LeggiColoreTesto(campo));
  bool errore = false;
  const double v = LeggiNumero(colore, 0, errore);
  // Values up to 100 are refused, so a colour can't be mistaken for the marks "1", "2" and "3",
  // which share the same cell.
  if (errore || colore.empty() || v <= 100) return "";
  return colore;
}

void ScriviMarcaInfo(int r, const std::string& marca) {
  TFormMfat3& f = FinInfo();
  // An unchanged mark returns before Invalidate, so a refresh on every cursor move does not
  // repaint the grid for nothing.
  if (CellaInfo(colColore, r) == marca) return;
  f.JvSg.Cells(colColore, r) = marca;
  f.JvSg.Invalidate();
}

std::string ImportoInfo(double v) { return FormattaNumero(ParametriSys.FormatoImporti, false, v); }
// Only the plus is added here; a negative amount keeps the minus that the number formatter writes.
// This lets TestoFidoSaldo join terms into a readable sum.
std::string ConSegnoInfo(double v) { return (v > 0 ? "+" : "") + ImportoInfo(v); }

void ColoraInfo(TLabel& l, TColor sfondo) {
  // A transparent label does not paint its own background, so the colour would not show without
  // this.
  l.Transparent = false;
  l.Color = sfondo;
}

// The price caption by the document's price list.
std::string TitoloPrezzoInfo() {
  // The mode and the list number are copied to local variables because CalcolaModoSconto works on
  // what it is handed; the document's own settings stay as they are.
  int modo = ParametriDocumento.TipoScontoDettaglio;
  int listino = static_cast<int>(TestataDoc.Listino);
  CalcolaModoSconto(modo, listino);
  if (modo == 3) return "Prezzo di Vendita";
  // Lists 2 to 5 carry their number, so list 3 gives "Prezzo di Vend.3". A number without a case,
  // such as 6, leaves the caption empty.
  switch (TestataDoc.Listino) {
    case 1: return "Prezzo di Vendita";
    case 2: case 3: case 4: case 5: return "Prezzo di Vend." + std::to_string(TestataDoc.Listino);
    case 7: return "Costo Ultimo";
    default: return "";
  }
}

// Turns a VAT code into a multiplier: an effective rate of 22 gives 1.22. Multiplying adds the tax
// and dividing takes it out.
double FattoreIvaInfo(double codice) { return 1 + CalcolaAliquotaEffettiva(codice) / 100; }

std::string CampoConNomeInfo(const ELEM* e, int def) {
  // The existence test must come first, since the position found is used as an index into
  // DatiCampi. An item with an empty value still returns the field's name followed by a space.
  if (!ArchArticoli || !EsisteCampoDef(ArchArticoli, def)) return "";
  return TogliSpazi(ArchArticoli->DatiCampi[static_cast<size_t>(TrovaCampoDef(ArchArticoli, def))].NomeCampo) + " " +
         CampoArticolo(e, def);
}

// The quantities of the warehouses: the fields after "Quantità Attuale".
std::string TestoMagazziniInfo(const ELEM* e) {
  // With fewer than two warehouses there is nothing to split, so the text is empty.
  if (!e || !ArchArticoli || ArchArticoli->DAT.NumMagazzini < 2 || !EsisteCampoDef(ArchArticoli, 22)) return "";
  const int primo = TrovaCampoDef(ArchArticoli, 22);
  std::string t = "(";
  // The warehouse fields must directly follow field 22 in the record; the second condition stops
  // at the last field if the record holds fewer than NumMagazzini. Stocks of 5, none and 12 give
  // "(5/0/12)".
  for (int k = 1; k <= ArchArticoli->DAT.NumMagazzini && primo + k <= ArchArticoli->Arita; ++k) {
    std::string q;
    LeggiCampoElemento(ArchArticoli, e, primo + k, q);
    q = TogliTuttiSpazi(q);
    if (k > 1) t += "/";
    t += q.empty() ? "0" : q;
  }
  return t + ")";
}

// The row the panel shows: the one above when the cursor waits in the code of an empty row.
int RigaMostrataInfo(const TStringGrid& g) {
  // The lower limit of 1 keeps the heading row out, and the r > 1 test on the step back keeps it
  // out too. With the cursor in the code cell of an empty row 4, the panel shows row 3.
  int r = std::max(1, static_cast<int>(g.Row));
  if (g.Col == colCodice && r > 1 && TestoVuoto(CellaInfo(colCodice, r)) && TestoVuoto(CellaInfo(colDescrizione, r))) --r;
  return r;
}

// The commands that act on the row's item follow whether there is one.
void MostraComandiArticoloInfo(TFormMfat3& f, bool articolo) {
  TInfoDettaglio& p = f.Info;
  p.BtnVisualizzaArticolo.Visible = articolo && EntrataDoc.MostraPulsanteArticolo;
  for (const char* voce : {"Visualizza Foto", "Grafico Esplosione D.B."})
    if (TMenuItem* m = f.Articoli1 ? f.Articoli1->Find(voce) : nullptr) m->Enabled = articolo;
  // These pointers stay null until CollegaComandiInfo has run, hence the tests. The same holds for
  // QtaDisponibile1.
  for (TMenuItem* m : {p.VisualizzaAnagrafica1, p.PopVisModAnagrafica1})
    if (m) m->Enabled = articolo;
  if (p.QtaDisponibile1) {
    p.QtaDisponibile1->Visible = ParametriSys.GestImpegnatoOk;
    p.QtaDisponibile1->Enabled = articolo && ParametriSys.GestImpegnatoOk;
  }
}

void MostraCreditoInfo(TFormMfat3& f) {
  TLabel& l = f.Info.LabelFido;
  l.Visible = TipoFatturaInfo();
  if (!l.Visible) return;
  double importo = 0;
  // The document's total enters the forecast only while the posted bit is clear; afterwards
  // importo stays 0 and the text rests on the stored balance. A credit note counts with the
  // opposite sign.
  if (!PostatoMagazzinoInfo()) {
    importo = NumeroInfo(f.LabelValTotale.Caption, ParametriSys.FormatoImporti);
    if (TestataDoc.NotaCredito != 0) importo = -importo;
  }
  // Purchases reverse the sign used for sales, so the same formula in TestoFidoSaldo serves
  // customers and suppliers.
  const int segno = KindVenditaInfo() ? LeggiSegnoEC() : -LeggiSegnoEC();
  double risultato = 0;
  l.Caption = TestoFidoSaldo(DestinatarioDoc.FidoDestinatario, DestinatarioDoc.SaldoDestinatario, importo, segno, risultato);
  l.Font.Color = risultato >= 0 ? clGreen : clRed;
  l.ParentFont = false;
}

}  // namespace
}  // namespace qofattm3Info

// These two forwards give other units access to helpers that are otherwise local to this one.
std::string CampoConNomeArticolo(const ELEM* e, int def) { return qofattm3Info::CampoConNomeInfo(e, def); }
std::string TestoMagazziniArticolo(const ELEM* e) { return qofattm3Info::TestoMagazziniInfo(e); }

// ---------------------------------------------------------------------------------------------
// Pure parts

TColor ColoreMarcaRiga(const std::string& marca, int riga, TColor alternato) {
  // The three warning marks are tested before the number is read as a colour. So "2" gives the
  // negative stock colour, "255" is drawn as colour 255, and an empty or unreadable mark falls
  // back to the row's normal striping.
  const std::string m = TogliSpazi(marca);
  if (m == "1") return kColoreSottoscorta;
  if (m == "2") return kColoreGiacenzaNegativa;
  if (m == "3") return kColoreCodiceSconosciuto;
  bool errore = false;
  const double v = m.empty() ? 0 : LeggiNumero(m, 0, errore);
  // The upper limit keeps the value within 24 bits of colour, so the cast can't yield a system
  // colour or a truncated number.
  if (!errore && v >= qofattm3Info::kPrimoColoreMarcaInfo && v <= 0xFFFFFF)
    return static_cast<TColor>(static_cast<uint32_t>(v));
  return riga % 2 == 0 ? alternato : clWhite;
}

// Builds the sum as text and returns its value in risultato, which the caller uses to pick the
// label's colour. A credit limit of 1000, a balance of 200, an amount of 50 and a sign of 1 read
// as 1000+200-50=1150. Without a limit the same figures give 200-50=150.
std::string TestoFidoSaldo(double fido, double saldo, double importo, int segno, double& risultato) {
  std::string t;
  int nonZero = (NumeroNonZero(fido) ? 1 : 0) + (NumeroNonZero(saldo) ? 1 : 0) + (NumeroNonZero(importo) ? 1 : 0);
  auto aggiungi = [&t](double v) {
    if (NumeroNonZero(v)) t += qofattm3Info::ConSegnoInfo(v);
  };
  if (NumeroNonZero(fido)) {
    risultato = fido + saldo * segno - importo;
    t = "Fido: " + qofattm3Info::ImportoInfo(fido);
    aggiungi(saldo * segno);
    aggiungi(-importo);
  } else {
    // Here the sign goes on the amount and not on the balance, unlike the branch with a limit.
    // With a sign of -1, a balance of 200 and an amount of 50 give 250.
    risultato = saldo - importo * segno;
    t = "Saldo: " + qofattm3Info::ImportoInfo(saldo);
    aggiungi(-importo * segno);
  }
  // The total is written only when at least two of the figures are non-zero; a single one is left
  // without a result. risultato is set in either case.
  if (nonZero > 1) t += "=" + qofattm3Info::ImportoInfo(risultato);
  return t;
}

std::string AccorciaFornitoriEtichetta(const std::string& testo, const TLabel& etichetta) {
  const std::string fornitori = TogliSpazi(testo);
  if (fornitori.empty()) return fornitori;
  // The canvas takes the label's font so that the measured width is the one the label will need
  // when drawn.
  TCanvas misura;
  misura.Font = etichetta.Font;
  return AccorciaFornitori(fornitori, etichetta.Width, [&misura](const std::string& t) { return misura.TextWidth(t); });
}

std::string AccorciaFornitori(const std::string& testo, int larghezza, const std::function<int(const std::string&)>& misura) {
  std::string resto = testo, t = testo;
  // Each turn drops ten more characters from resto, which is kept without the dots so that they
  // are not counted in the next cut. A text of 40 that never fits goes to 33, 23 and then 13 with
  // its dots, where the loop ends because 15 or fewer are accepted whatever their width.
  while (t.size() > 15 && misura(t) > larghezza) {
    resto.resize(resto.size() > 10 ? resto.size() - 10 : 0);
    t = resto + "...";
  }
  return t;
}

// ---------------------------------------------------------------------------------------------
// Marks

void MarcaRiga(int r) {
  // Only one mark fits in the cell, so the cases are ranked: unknown code, then negative stock,
  // then stock under the minimum, and last the item's own colour. An empty code clears the mark,
  // which matters when a row's item has been deleted.
  TFormMfat3& f = qofattm3Info::FinInfo();
  const std::string codice = TogliSpazi(qofattm3Info::CellaInfo(colCodice, r));
  if (codice.empty()) {
    qofattm3Info::ScriviMarcaInfo(r, "");
    return;
  }
  const ELEM* e = CercaArticolo(codice, 1);
  std::string marca;
  if (!e) {
    marca = "3";
  } else {
    // Stock warnings are for sales only and skip composite items, those with "S" in field 59.
    if (f.Info.CheckBoxSottoscorta.Checked && qofattm3Info::KindVenditaInfo() && !qofattm3Info::CompostoInfo(e)) {
      const double q = qofattm3Info::NumeroInfo(qofattm3Info::CellaInfo(colQuantita, r), ParametriSys.FormatoQuantita);
      const double s = qofattm3Info::NumeroInfo(CampoArticolo(e, 22), ParametriSys.FormatoQuantita);
      const double resta = qofattm3Info::PostatoMagazzinoInfo() ? s : s - q;
      const double minima = qofattm3Info::NumeroInfo(CampoArticolo(e, 12), ParametriSys.FormatoQuantita);
      // The negative case is tested first because it would often satisfy the minimum test too. For
      // a document not yet posted, 5 in stock and 8 on the row leave -3 and give "2"; 10 in stock,
      // 8 on the row and a minimum of 4 leave 2 and give "1". A minimum of zero means no check.
      if (resta < qofattm3Info::kSogliaNegativaInfo)
        marca = "2";
      else if (NumeroNonZero(minima) && s - q < minima)
        marca = "1";
    }
    // The colour is used only if no warning was set, so a warning hides it. The box must also be
    // visible, since it can stay checked while the archive has no colour management.
    if (marca.empty() && f.Info.CheckBoxColori.Checked && f.Info.CheckBoxColori.Visible)
      marca = qofattm3Info::MarcaColoreInfo(e);
  }
  qofattm3Info::ScriviMarcaInfo(r, marca);
}

void MarcaRighe() {
  const int n = ContaRigheUsate();
  for (int r = 1; r <= n; ++r) MarcaRiga(r);
}

// ---------------------------------------------------------------------------------------------
// Categories

bool CaricaCategorieDettaglio() {
  // The lists are rebuilt only when the shared category version has moved on. A negative stored
  // version forces a load even if both numbers are equal. The result tells whether a reload took
  // place.
  if (StatoInfoDettaglio.VersioneCategorie == Categorie.VersioneCategorie && StatoInfoDettaglio.VersioneCategorie >= 0)
    return false;
  StatoInfoDettaglio.VersioneCategorie = Categorie.VersioneCategorie;
  TFormMfat3& f = qofattm3Info::FinInfo();
  for (int k = 0; k < 4; ++k) {
    const std::string titolo = LeggiTitoloCategoria(qofattm3Info::kTipiCategorieInfo[k]);
    f.Info.TitoliCategorie[static_cast<size_t>(k)]->Caption = titolo;
    if (TMenuItem* m = f.Info.MenuCategorie[static_cast<size_t>(k)]) m->Caption = titolo;
    TComboBox& lista = *f.Info.ListeCategorie[static_cast<size_t>(k)];
    lista.Items.Clear();
    for (int n = 1; n <= 250; ++n) {
      const size_t tipo = static_cast<size_t>(qofattm3Info::kTipiCategorieInfo[k]);
      // Unnamed slots are left out, so an entry's position in the list is not its category number.
      // That is why the selection code reads the number back from the entry's text.
      if (TestoVuoto(Categorie.Nomi[tipo][static_cast<size_t>(n)])) continue;
      std::string testo;
      // The formatting hook is optional; if it is not set or returns an empty text, the standard
      // number and name form is used. Either text must be one from which ConvertiNumeroCategoria
      // can read the number.
      if (FormattaCategoriaCodice) FormattaCategoriaCodice(qofattm3Info::kTipiCategorieInfo[k], n, 1, testo);
      if (testo.empty()) testo = FormattaCategoriaNumeroNome(qofattm3Info::kTipiCategorieInfo[k], n, 1);
      lista.Items.Add(testo);
    }
  }
  f.ScriviIntestazioni();
  return true;
}

namespace qofattm3Info {
namespace {

// Each list shows the category of the row.
void SelezionaCategorieRigaInfo(TFormMfat3& f, int r) {
  // Matches by category number instead of by text, so a cell and a list entry may be formatted
  // differently. A number that is zero or not in the list clears the selection, so the previous
  // row's category does not stay on view.
  for (int k = 0; k < 4; ++k) {
    TComboBox& lista = *f.Info.ListeCategorie[static_cast<size_t>(k)];
    // This sum needs the four category columns to stand side by side, in the order of
    // kTipiCategorieInfo.
    const int n = ConvertiNumeroCategoria(qofattm3Info::CellaInfo(colCatMerce + k, r));
    int indice = -1;
    for (int i = 0; i < lista.Items.Count(); ++i)
      if (ConvertiNumeroCategoria(lista.Items[i]) == n) indice = i;
    lista.ItemIndex = n > 0 ? indice : -1;
  }
}

}  // namespace
}  // namespace qofattm3Info

// Choosing in a list writes the category into the row.
void SceltaCategoriaDettaglio(int k) {
  TFormMfat3& f = qofattm3Info::FinInfo();
  TComboBox& lista = *f.Info.ListeCategorie[static_cast<size_t>(k)];
  const int n = ConvertiNumeroCategoria(lista.Text);
  const std::string testo = n > 0 ? FormattaCategoria(qofattm3Info::kTipiCategorieInfo[k], n) : std::string();
  // A number without a named category leaves the row as it was.
  if (n <= 0 || TestoVuoto(LeggiNomeCategoria(qofattm3Info::kTipiCategorieInfo[k], n, 1))) return;
  // The list is brought back to the full entry that carries this number, even when the document is
  // locked and the row itself is not written.
  for (int i = 0; i < lista.Items.Count(); ++i)
    if (ConvertiNumeroCategoria(lista.Items[i]) == n) lista.ItemIndex = i;
  const int r = f.JvSg.Row;
  if (r < 1 || !StatoTestata.DocumentoModificabile) return;
  f.JvSg.Cells(colCatMerce + k, r) = testo;
  StatoTestata.DocumentoVariato = true;
}

// ---------------------------------------------------------------------------------------------
// Label colours

void ColoriEtichette() {
  TInfoDettaglio& p = qofattm3Info::FinInfo().Info;
  struct Colore {
    TRigaInfoDettaglio& riga;
    int campo;
    TColor valore;
  };
  // Pairs each panel row with the item field whose configured colour it takes, and with the colour
  // used for the value if none is set. The price row follows the document's list: list 3 gives
  // field 8, while 0 and 7 are held to 1 and 5 and give fields 6 and 10.
  const Colore colori[] = {{p.T(itQuantita), 22, clBlue},       {p.T(itScorta), 12, clNavy},
                           {p.T(itPrezzo), 5 + static_cast<int>(std::clamp<uint32_t>(TestataDoc.Listino, 1, 5)), clMaroon},
                           {p.I(ipQuantita), 22, clBlue},       {p.I(ipPrezzo1), 6, clMaroon},
                           {p.I(ipPrezzo2), 7, clMaroon},       {p.I(ipPrezzo3), 8, clMaroon},
                           {p.I(ipPrezzo4), 9, clMaroon},       {p.I(ipPrezzo5), 10, clMaroon},
                           {p.I(ipPrezzoMedio), 36, clNavy},    {p.I(ipCostoUltimo), 28, clFuchsia},
                           {p.I(ipCostoPenultimo), 29, clFuchsia}, {p.I(ipCostoTerzultimo), 30, clFuchsia},
                           {p.I(ipCostoMedio), 31, clFuchsia},  {p.I(ipRicaricoArticolo), 15, clNavy},
                           {p.I(ipFornitori), 23, clNavy},      {p.I(ipInfo), 45, clNavy}};
  for (const Colore& c : colori) {
    c.riga.Titolo.Font.Color = TrovaColoreCampoArticoli(c.campo, clBlack, true);
    // Detaches the label from its parent's font, so that a later change there does not overwrite
    // the colour just set.
    c.riga.Titolo.ParentFont = false;
    c.riga.Valore.Font.Color = TrovaColoreCampoArticoli(c.campo, c.valore, false);
    c.riga.Valore.ParentFont = false;
  }
  // The list's name takes the colour of the price.
  p.I(ipListino).Valore.Font.Color = p.T(itPrezzo).Valore.Font.Color;
  p.I(ipListino).Valore.ParentFont = false;
}

// ---------------------------------------------------------------------------------------------
// The refresh

void AggiornaInfoDettaglio() {
  // Works in a fixed order: row and item first, then visibility and plain backgrounds, then the
  // values and warnings if there is an item, and the row's mark at the end. The later steps
  // overwrite what the earlier ones reset, so they can't be swapped freely.
  TFormMfat3& f = qofattm3Info::FinInfo();
  TInfoDettaglio& p = f.Info;
  TStringGrid& g = f.JvSg;
  const bool vendita = qofattm3Info::KindVenditaInfo();
  const bool vediCosti = ControllaAccessoCosti();
  // Must run before the row's categories are selected, because rebuilding a list empties it.
  CaricaCategorieDettaglio();

  const int r = qofattm3Info::RigaMostrataInfo(g);
  StatoInfoDettaglio.RigaMostrata = r;
  const std::string codice = TogliSpazi(qofattm3Info::CellaInfo(colCodice, r));
  const std::string descrizione = TogliSpazi(qofattm3Info::CellaInfo(colDescrizione, r));

  // "Crea con Dati riga" names the row's code.
  for (int i = 0; f.Articoli1 && i < f.Articoli1->Count(); ++i) {
    TMenuItem* m = f.Articoli1->Items(i);
    // The second form is the one written just below; without it the entry would be found on the
    // first refresh only and would then keep an old code.
    if (m->Caption.rfind("Crea con Dati riga", 0) == 0 || m->Caption.rfind("Crea \"", 0) == 0) {
      m->Caption = "Crea \"" + codice + "\"";
      m->Enabled = !codice.empty() || !descrizione.empty();
    }
  }

  const bool nascondi = p.CheckBoxNascondi.Checked;
  // The hide box and an empty code both give a null item, which blanks the panel through the same
  // path as an unknown code. The mark tells these cases apart further down.
  ELEM* e = nascondi || codice.empty() ? nullptr : CercaArticolo(codice, 1);
  StatoInfoDettaglio.ArticoloTrovato = e != nullptr;
  // The handlers for the available quantity read this pointer later, after checking
  // ArticoloTrovato, so the two must be set together.
  if (e && ArchArticoli) ArchArticoli->PElemtr = e;
  std::string marca;
  // While the panel is hidden no lookup was made, so a null item does not mean an unknown code.
  if (!nascondi && !codice.empty() && !e) {
    marca = "3";
    if (p.CheckBoxSottoscorta.Checked) AvvisaArticoloMancante(codice, descrizione);
  }

  // What is shown at all.
  for (int i : {itQuantita, itScorta, itPrezzo, itIva}) p.T(i).Mostra(e != nullptr);
  for (int i : {ipQuantita, ipPrezzo1, ipPrezzo2, ipPrezzo3, ipPrezzo4, ipPrezzo5, ipScontoConsigliato,
                ipScontoEffettivo, ipListino, ipPrezzoMedio, ipFornitori, ipPersonale, ipInfo})
    p.I(i).Mostra(e != nullptr);
  // Cost rows need the right to see costs as well as an item. Any new row that reveals a cost
  // belongs under the same condition.
  for (int i : {ipCostoUltimo, ipCostoPenultimo, ipCostoTerzultimo, ipCostoMedio, ipRicaricoArticolo,
                ipRicaricoEffettivo})
    p.I(i).Mostra(e && vediCosti);
  // The list's button stands where the row's title would, for the whole document.
  p.I(ipListino).Titolo.Visible = false;
  int modoSconto = ParametriDocumento.TipoScontoDettaglio;
  int listino = static_cast<int>(TestataDoc.Listino);
  CalcolaModoSconto(modoSconto, listino);
  const bool fasce = modoSconto == 3;
  p.BtnListino.Caption = fasce ? "Fascia sconto appl." : "Listino applicato";
  p.BtnListino.Hint = fasce ? "Scelta della fascia di sconto da applicare" : "Scelta del listino da applicare";
  // Shown only when prices include VAT and costs do not, the one case where the two can't be
  // compared as they stand.
  p.I(ipCostoIva).Mostra(e && vediCosti && ParametriSys.PrezziIvaCompresaOk && !ParametriSys.CostiIvaCompresaOk);
  p.T(itPrezzoIva).Mostra(e && vediCosti);
  p.T(itImportoIva).Mostra(e && vediCosti);
  p.LabelCostiIva.Visible = e && vediCosti;
  // These two rows start hidden at every refresh and come back only in the branches below that
  // have something to show.
  p.T(itPrezzoScontato).Mostra(false);
  p.T(itRestano).Mostra(false);
  p.LabelColli.Visible = e != nullptr;
  p.LabelMagazzini.Visible = e != nullptr && ArchArticoli && ArchArticoli->DAT.NumMagazzini > 1;
  p.PanelFoto.Visible = e != nullptr && p.CheckBoxFoto.Checked && p.CheckBoxFoto.Visible;
  // In a narrow window the photo takes the analysis group's place; in a wide one it goes below,
  // unless the page is too short to hold both.
  const int sottoGruppo = p.GroupBoxAnalisi.Top + p.GroupBoxAnalisi.Height + 4;
  // The photo's visibility has to be settled before this line. A window 890 wide puts the photo in
  // the group's place; at 891 it goes below, provided the page is tall enough for both.
  const bool fotoAlPosto = p.PanelFoto.Visible && (f.Width < qofattm3Info::kLarghezzaFotoAnalisi ||
                                                   p.TabSheetInfo.ClientHeight() < sottoGruppo + p.PanelFoto.Height);
  // The group also disappears in purchases with a single warehouse. The photo's position is set
  // afterwards, since it depends on this result: a group at 100 with a height of 150 puts the
  // photo at 254, or at 100 if the group is hidden.
  p.GroupBoxAnalisi.Visible = e != nullptr && !fotoAlPosto && !(!vendita && ArchArticoli && ArchArticoli->DAT.NumMagazzini <= 1);
  p.PanelFoto.Top = p.GroupBoxAnalisi.Visible ? sottoGruppo : p.GroupBoxAnalisi.Top;
  qofattm3Info::MostraComandiArticoloInfo(f, e != nullptr);
  // Clears the warning backgrounds of the row shown before. It has to come before the checks
  // below, which colour the labels again.
  for (TRigaInfoDettaglio* l : {&p.T(itPrezzo), &p.T(itScorta), &p.T(itRestano)}) {
    qofattm3Info::ColoraInfo(l->Titolo, ColoriFinestre.ColoreSfondo);
    qofattm3Info::ColoraInfo(l->Valore, ColoriFinestre.ColoreSfondo);
  }
  qofattm3Info::SelezionaCategorieRigaInfo(f, r);
  qofattm3Info::MostraCreditoInfo(f);

  if (e) {
    const int fq = ParametriSys.FormatoQuantita;
    // Price of the list and its check against the last cost.
    p.T(itPrezzo).Titolo.Caption = qofattm3Info::TitoloPrezzoInfo();
    const double qRiga = qofattm3Info::NumeroInfo(qofattm3Info::CellaInfo(colQuantita, r), fq);
    std::string prezzo = PrezzoRiga("", qRiga, false, false);
    // The flag is copied straight after PrezzoRiga, as it is needed again for the "Info" page
    // after several other calls.
    const bool daTabella = StatoPrezziRiga.PrezzoDaTabella;
    p.T(itPrezzo).Valore.Caption = prezzo + (daTabella ? " (Tab)" : "");
    const double fattore =
        CalcolaFattoreScontoTesto(qofattm3Info::CellaInfo(colDescrizione, r), qofattm3Info::CellaInfo(colSconto, r));
    const double netto =
        qofattm3Info::NumeroInfo(qofattm3Info::CellaInfo(colPrezzo, r), LeggiDecimaliPrezzo()) * fattore;
    const double costo = qofattm3Info::NumeroInfo(CampoArticolo(e, 28), ParametriSys.FormatoCosti);
    // Applies to purchases: the net price may exceed the last cost by the set percentage. With a
    // cost of 100 and a limit of 5, a net price of 106 gives 1.06 against 1.05 and is coloured.
    // Testing the cost first also avoids a division by zero.
    if (!vendita && costo > 0 && netto / costo > 1 + ParametriSys.PercAumentoCosti / 100) {
      qofattm3Info::ColoraInfo(p.T(itPrezzo).Titolo, clFuchsia);
      qofattm3Info::ColoraInfo(p.T(itPrezzo).Valore, clFuchsia);
    }
    if (!TestoVuoto(qofattm3Info::CellaInfo(colSconto, r)) && fattore != 1) {
      p.T(itPrezzoScontato).Mostra(true);
      p.T(itPrezzoScontato).Valore.Caption = FormattaNumero(LeggiDecimaliImporti(), false, netto);
    }

    // A note marked for the kind, once while the cursor stays on the item.
    const int campoNote = ArchArticoli->DAT.NcNote;
    const std::string nota = campoNote > 0 ? CampoArticolo(e, campoNote) : std::string();
    if (!nota.empty() && ControllaNotaDocumento(LeggiLetteraTipoDoc(), nota) && codice != StatoInfoDettaglio.UltimoCodiceNota) {
      // The code is stored before the note opens, so a refresh that runs while it is on screen
      // does not open it a second time.
      StatoInfoDettaglio.UltimoCodiceNota = codice;
      std::string risultato = nota;
      MostraNoteElemento(CampoArticolo(e, 3), nota, ArchArticoli, risultato, true, e->CodiceInt);
    }

    // Stock.
    const std::string attuale = CampoArticolo(e, 22);
    std::string testoQta = attuale.empty() ? "0" : attuale;
    const bool impegnato = ParametriSys.GestImpegnatoOk;
    if (impegnato && ServiziInfoDettaglio.FormattaQtaDisponibile) testoQta += ServiziInfoDettaglio.FormattaQtaDisponibile(e);
    p.T(itQuantita).Valore.Caption = testoQta;
    p.T(itQuantita).Valore.Hint =
        impegnato ? "Quantità in magazzino (+ in arrivo - impegnata = disponibile)" : "Quantità in magazzino";
    // The hand shows that the quantity can be clicked; the click handler makes the same check on
    // GestImpegnatoOk.
    p.T(itQuantita).Valore.Cursor = impegnato ? crHandPoint : crDefault;
    p.I(ipQuantita).Valore.Caption = testoQta;
    const std::string minimaTesto = CampoArticolo(e, 12);
    p.T(itScorta).Valore.Caption = minimaTesto.empty() ? "0" : minimaTesto;

    // What remains after the line.
    const double q = qofattm3Info::QuantitaMovimentoInfo(r);
    if (vendita && NumeroNonZero(q) && TestataDoc.SottoTipo == 11) {
      const std::string disponibile = CampoArticolo(e, 68);
      // The available quantity in field 68 is preferred when commitments are managed, but an empty
      // field falls back to the current stock instead of counting as zero.
      const double s = qofattm3Info::NumeroInfo(impegnato && !disponibile.empty() ? disponibile : attuale, fq);
      // q carries the direction of the movement: with 5 in stock, a sale of 2 leaves 3 and a sales
      // credit note of 2 leaves 7.
      const double resta = qofattm3Info::PostatoMagazzinoInfo() ? s : s - q;
      TRigaInfoDettaglio& l = p.T(itRestano);
      l.Mostra(true);
      l.Valore.Caption = FormattaNumero(fq, false, resta);
      const bool composto = qofattm3Info::CompostoInfo(e);
      if (resta < qofattm3Info::kSogliaNegativaInfo) {
        qofattm3Info::ColoraInfo(l.Titolo, kColoreRestanoNegativo);
        qofattm3Info::ColoraInfo(l.Valore, kColoreRestanoNegativo);
        l.Valore.Caption += " <<< ";
        if (!qofattm3Info::PostatoMagazzinoInfo()) AvvisaQuantitaMancante(codice);
        // A composite item still gets the coloured label and the arrows, but no mark in the grid.
        if (p.CheckBoxSottoscorta.Checked && !composto) marca = "2";
      }
      const double minima = qofattm3Info::NumeroInfo(minimaTesto, fq);
      if (NumeroNonZero(minima) && s - q < minima) {
        qofattm3Info::ColoraInfo(p.T(itScorta).Titolo, kColoreSottoScortaMinima);
        qofattm3Info::ColoraInfo(p.T(itScorta).Valore, kColoreSottoScortaMinima);
        p.T(itScorta).Valore.Caption += " <<< ";
        // The test for an empty mark keeps the minimum warning from replacing the negative stock
        // mark set just above.
        if (p.CheckBoxSottoscorta.Checked && marca.empty() && !composto) marca = "1";
      }
    }

    // The "Info" page.
    for (int k = 0; k < 5; ++k) p.I(ipPrezzo1 + k).Valore.Caption = CampoArticolo(e, 6 + k);
    // An item without a first list price whose price came from the table would otherwise show an
    // empty row.
    if (CampoArticolo(e, 6).empty() && daTabella) p.I(ipPrezzo1).Valore.Caption = "Tab x Q.tà";
    p.I(ipScontoConsigliato).Valore.Caption = CampoArticolo(e, vendita ? 11 : 61);
    p.I(ipScontoEffettivo).Valore.Caption = TogliSpazi(qofattm3Info::CellaInfo(colSconto, r));
    p.I(ipListino).Valore.Caption = LeggiNomeListino(static_cast<int>(TestataDoc.Listino), false);
    p.I(ipPrezzoMedio).Valore.Caption = CampoArticolo(e, 36);
    const int dateCosti[3] = {24, 25, 26};
    // Pairs cost fields 28, 29 and 30 with date fields 24, 25 and 26. It needs the three cost rows
    // to follow one another in the enumeration, just as the five price rows must.
    for (int k = 0; k < 3; ++k) {
      std::string t = CampoArticolo(e, 28 + k);
      const std::string data = CampoArticolo(e, dateCosti[k]);
      if (!data.empty()) t += "  " + data;
      p.I(ipCostoUltimo + k).Valore.Caption = t;
    }
    p.I(ipCostoMedio).Valore.Caption = CampoArticolo(e, 31) + std::string(6, ' ') + CampoArticolo(e, 52);
    p.I(ipRicaricoArticolo).Valore.Caption = CampoArticolo(e, 15);
    std::string ricarico;
    // The text for the effective markup comes back through the last argument. The net price is
    // passed already formatted, with the same decimals as the price column.
    ControllaPrezzoCosto(descrizione, FormattaNumero(LeggiDecimaliPrezzo(), false, netto), CampoArticolo(e, 28),
                         qofattm3Info::CellaInfo(colIva, r), vendita, ricarico);
    p.I(ipRicaricoEffettivo).Valore.Caption = ricarico;
    const double iva = qofattm3Info::NumeroInfo(qofattm3Info::CellaInfo(colIva, r), OpzioniComuni.FormatoPercentuali);
    p.I(ipCostoIva).Valore.Caption =
        FormattaNumero(ParametriSys.FormatoPrezzi, false, costo * qofattm3Info::FattoreIvaInfo(iva));
    {
      TCanvas misura;
      misura.Font = p.I(ipFornitori).Valore.Font;
      // The room runs from the label's left edge to the page's right edge, less a margin of 4: a
      // page 300 wide with the label at 90 leaves 206. The label's own width is not used, unlike
      // in AccorciaFornitoriEtichetta.
      const int larghezza = p.TabSheetInfo.ClientWidth() - p.I(ipFornitori).Valore.Left - 4;
      p.I(ipFornitori).Valore.Caption =
          AccorciaFornitori(CampoArticolo(e, 23), larghezza, [&misura](const std::string& t) { return misura.TextWidth(t); });
    }
    const std::string personale =
        ArchPersonale && ListinoPersDi(TestataDoc.CodiceDestinatario) ? FormattaPrezzoListinoPers(codice) : std::string();
    // Overrides the visibility set earlier for all item rows, because this one is pointless
    // without a personal price.
    p.I(ipPersonale).Mostra(!personale.empty());
    p.I(ipPersonale).Valore.Caption = personale;
    p.I(ipInfo).Valore.Caption = qofattm3Info::CampoConNomeInfo(e, 45);

    // VAT views.
    p.T(itIva).Valore.Caption = ParametriSys.PrezziIvaCompresaOk ? "compresa" : "esclusa";
    p.LabelCostiIva.Caption = ParametriSys.CostiIvaCompresaOk ? "Costi IVA compresa" : "Costi IVA esclusa";
    // Sales follow the VAT setting of prices and purchases that of costs; the two views then show
    // the opposite form of what the row holds.
    const bool ivaNeiPrezzi = vendita ? ParametriSys.PrezziIvaCompresaOk : ParametriSys.CostiIvaCompresaOk;
    const double fIva = qofattm3Info::FattoreIvaInfo(iva);
    const double importo = qofattm3Info::NumeroInfo(qofattm3Info::CellaInfo(colImporto, r), LeggiDecimaliImporti());
    const double qAss = qofattm3Info::NumeroInfo(qofattm3Info::CellaInfo(colQuantita, r), fq);
    const std::string parola = vendita ? "Prezzo" : "Costo";
    const int fp = LeggiDecimaliPrezzo(), fi = LeggiDecimaliImporti();
    if (ivaNeiPrezzi) {
      p.T(itPrezzoIva).Titolo.Caption = parola + " IVA esclusa";
      // The unit figure is worked back from the row's amount: 244 for 2 pieces at a factor of 1.22
      // gives 100. In the other branch 200 for 2 pieces gives 122. A zero quantity shows 0 instead
      // of dividing.
      p.T(itPrezzoIva).Valore.Caption = FormattaNumero(fp, false, qAss * fIva != 0 ? importo / (qAss * fIva) : 0);
      p.T(itImportoIva).Titolo.Caption = "Importo IVA esclusa";
      p.T(itImportoIva).Valore.Caption = FormattaNumero(fi, false, importo / fIva);
    } else {
      p.T(itPrezzoIva).Titolo.Caption = parola + " IVA compresa";
      p.T(itPrezzoIva).Valore.Caption = FormattaNumero(fp, false, qAss != 0 ? importo * fIva / qAss : 0);
      p.T(itImportoIva).Titolo.Caption = "Importo IVA compresa";
      p.T(itImportoIva).Valore.Caption = FormattaNumero(fi, false, importo * fIva);
    }

    // Packages and warehouses.
    const std::string pezzi = CampoArticolo(e, 42);
    // Only an empty cell in an editable document is filled, so a typed number of packages is kept.
    // It comes before SommaColli so that the total already counts this row.
    if (ParametriDocumento.InizioColli != 0 && TestoVuoto(qofattm3Info::CellaInfo(colColli, r)) &&
        StatoTestata.DocumentoModificabile)
      g.Cells(colColli, r) = CalcolaColliRiga(qofattm3Info::CellaInfo(colQuantita, r), pezzi);
    const std::string colli = SommaColli();
    p.LabelColli.Caption = "Colli " + (TestoVuoto(colli) ? std::string() : TogliSpazi(colli)) + "   " +
                           qofattm3Info::CampoConNomeInfo(e, 42);
    p.LabelMagazzini.Caption = qofattm3Info::TestoMagazziniInfo(e);
    // The picture is read only when its panel is visible, which spares the loading on each cursor
    // move.
    if (p.PanelFoto.Visible) p.FrameFoto.LeggiFoto(ArchArticoli, e, true);
  }

  // The item's colour.
  if (!nascondi) {
    if (!codice.empty() && marca.empty() && e && p.CheckBoxColori.Checked && p.CheckBoxColori.Visible)
      marca = qofattm3Info::MarcaColoreInfo(e);
    // The mark is written once, after all cases are settled; writing it at each step would repaint
    // the grid for values that are then replaced. An empty mark clears an old one.
    qofattm3Info::ScriviMarcaInfo(r, marca);
  }
  f.Changed();
}

// ---------------------------------------------------------------------------------------------
// Commands

void MostraCaselleInfo() {
  // Visibility is more than looks: the colour and photo features also test Visible, so hiding
  // their box switches them off even if it stays checked.
  TInfoDettaglio& p = qofattm3Info::FinInfo().Info;
  p.CheckBoxColori.Visible = ArchArticoli && ArchArticoli->DAT.GestColoreOk;
  p.CheckBoxFoto.Visible = ArchArticoli && ArchArticoli->DAT.GestFotoOk;
  p.CheckBoxSottoscorta.Visible = qofattm3Info::KindVenditaInfo();
}

void VisualizzaArticoloDettaglio() {
  TFormMfat3* f = FinestraDettaglio();
  if (!f || !ArchArticoli) return;
  TStringGrid& g = f->JvSg;
  const int r = qofattm3Info::RigaMostrataInfo(g);
  const std::string codice = TogliSpazi(qofattm3Info::CellaInfo(colCodice, r));
  ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  if (!e) return;
  const bool salvato = ApriElemento(ArchArticoli, e, ModoElemModifica, false);
  // The saved item may have changed its prices or description: the row follows it (the insertion
  // keeps an existing line's quantity and marks the document changed).
  ELEM* dopo = salvato && StatoTestata.DocumentoModificabile ? CercaArticolo(codice, 1) : nullptr;
  // The item is looked up again by code after the edit instead of reusing the earlier pointer. It
  // is null if nothing was saved, the document is locked or the code can no longer be found, and
  // then the row stays as it is.
  if (dopo) {
    const int riga = g.Row, colonna = g.Col;
    // Every other selection is cleared first, since InserisciArticoliScelti takes the selected
    // items and must find only this one. The second clearing leaves no selection behind for a
    // later insertion.
    ImpostaValidoSel(ArchArticoli->PE, false);
    dopo->ValidoSel = true;
    // The cursor moves to the row shown, which may be the one above it, so that the insertion
    // lands there; it is put back afterwards.
    g.Row = r;
    InserisciArticoliScelti(false);
    ImpostaValidoSel(ArchArticoli->PE, false);
    g.Row = riga;
    g.Col = colonna;
  }
  AggiornaDettaglio(true);
}

void ApriCategorieDettaglio(int k) {
  if (k < 0 || k > 3) return;
  if (!ApriCategorie) {
    FunzioneNonDisponibile();
    return;
  }
  ApriCategorie(qofattm3Info::kTipiCategorieInfo[k]);
  // Refreshing here picks up categories changed in the dialog, because the refresh compares the
  // version. The window is tested since this command can run without it.
  if (FinestraDettaglio()) AggiornaInfoDettaglio();
}

// Must run once per window, as each call adds the entries again. Everything that depends on
// Articoli1 is skipped when that menu is absent.
void CollegaComandiInfo(TFormMfat3& f) {
  TInfoDettaglio& p = f.Info;
  if (f.Articoli1) {
    p.VisualizzaAnagrafica1 = f.Articoli1->Find("Visualizza Anagrafica");
    if (p.VisualizzaAnagrafica1) p.VisualizzaAnagrafica1->OnClick = [](TObject*) { VisualizzaArticoloDettaglio(); };
    p.QtaDisponibile1 = f.Articoli1->Add("Visualizza Quantità Disponibile", [](TObject*) {
      // Checks again at the time of the click, because the item and the settings may have changed
      // since the entry was last enabled. The item used is the one left by the last refresh.
      if (!ParametriSys.GestImpegnatoOk || !StatoInfoDettaglio.ArticoloTrovato || !ArchArticoli) return;
      if (ServiziInfoDettaglio.MostraQtaDisponibile)
        ServiziInfoDettaglio.MostraQtaDisponibile(ArchArticoli->PElemtr);
      else
        FunzioneNonDisponibile();
    });
    // Stays hidden until MostraComandiArticoloInfo decides, at the first refresh.
    p.QtaDisponibile1->Visible = false;
    f.Articoli1->AddSeparator();
    // Provisional captions: CaricaCategorieDettaglio replaces them with the configured titles.
    const char* voci[4] = {"Tipo Artc", "Cod Artc 1", "Cod Artc 2", "Cod Artc 3"};
    for (int k = 0; k < 4; ++k)
      p.MenuCategorie[static_cast<size_t>(k)] = f.Articoli1->Add(voci[k], [k](TObject*) { ApriCategorieDettaglio(k); });
  }
  p.PopVisModAnagrafica1 = f.PopupMenu1.Items.Add("Vis./Mod. Anagrafica", [](TObject*) { VisualizzaArticoloDettaglio(); });
  p.BtnVisualizzaArticolo.OnClick = [](TObject*) { VisualizzaArticoloDettaglio(); };
}

// ---------------------------------------------------------------------------------------------
// The controls

// The controls and their events; their places and captions are the detail window's table.
TInfoDettaglio::TInfoDettaglio(TPageControl* pagine, TTabSheet* totali) : Pagine(pagine), Totali(totali) {
  for (TCheckBox* c : {&CheckBoxNascondi, &CheckBoxFoto, &CheckBoxColori, &CheckBoxSottoscorta})
    c->OnClick = [](TObject*) {
      // Setting a box while the window is being built or is hidden must not start a refresh, as
      // FinInfo needs an existing window.
      if (!FinestraDettaglio() || !FinestraDettaglio()->Showing()) return;
      // A box can change the mark of any row, so all used rows are redone before the panel is
      // refreshed for the current one.
      MarcaRighe();
      AggiornaInfoDettaglio();
    };
  // Rows from itIva onwards are created on the "Info" page and the earlier ones on the totals
  // page, so the place of a new entry in the enumeration decides its parent.
  for (int i = 0; i < NUM_RIGHE_TOTALI_INFO; ++i)
    RigheTotali[static_cast<size_t>(i)] =
        std::make_unique<TRigaInfoDettaglio>(i >= itIva ? static_cast<TWinControl*>(&TabSheetInfo) : Totali);
  for (auto& riga : RigheInfo) riga = std::make_unique<TRigaInfoDettaglio>(&TabSheetInfo);
  T(itQuantita).Valore.OnClick = [](TObject*) {
    if (!ParametriSys.GestImpegnatoOk || !StatoInfoDettaglio.ArticoloTrovato || !ArchArticoli) return;
    if (ServiziInfoDettaglio.MostraQtaDisponibile)
      ServiziInfoDettaglio.MostraQtaDisponibile(ArchArticoli->PElemtr);
    else
      FunzioneNonDisponibile();
  };
  for (int k = 0; k < 4; ++k) {
    auto& t = TitoliCategorie[static_cast<size_t>(k)];
    auto& l = ListeCategorie[static_cast<size_t>(k)];
    t = std::make_unique<TLabel>(&GroupBoxAnalisi);
    l = std::make_unique<TComboBox>(&GroupBoxAnalisi);
    // k is captured by value because the loop variable is gone by the time the handler runs.
    t->OnClick = [k](TObject*) { ApriCategorieDettaglio(k); };
    l->OnChange = [k](TObject*) { SceltaCategoriaDettaglio(k); };
  }
  BtnListino.OnClick = [](TObject*) { ScegliListinoDettaglio(); };
}

void MostraNotaDestinatarioDoc() {
  if (!DestinatarioDoc.MostraNotaDestinatario) return;
  // MostraNoteElemento gets a local copy to work on, and nothing reads it afterwards; the note
  // held in DestinatarioDoc is not updated from it.
  std::string risultato = DestinatarioDoc.NotaDestinatario;
  MostraNoteElemento(TestataDoc.NomeDestinatario, DestinatarioDoc.NotaDestinatario, DestinatarioDoc.Archivio,
                     risultato, true, TestataDoc.CodiceDestinatario);
}

void VisualizzaFotoDettaglio() {
  TFormMfat3* f = FinestraDettaglio();
  if (!f || !ArchArticoli) return;
  // Uses the same row rule as the panel, so the photo belongs to the item on view even when the
  // cursor waits in the empty row below it.
  const std::string codice = TogliSpazi(qofattm3Info::CellaInfo(colCodice, qofattm3Info::RigaMostrataInfo(f->JvSg)));
  if (!codice.empty()) MostraFotoArticolo(codice);
}
