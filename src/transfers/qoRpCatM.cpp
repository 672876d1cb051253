// The category summary window (see qoRpCatM.h, qoRpCatMForm.h).
#include "transfers/qoRpCatM.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "masterdata/qoCateg.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "transfers/qoRpCatMForm.h"

namespace qoRpCatM {

// Shows a document list as a modal grid, with each document's net line amounts added up by
// merchandise category. ApriRiepilogoCategorie runs the sequence: Imposta lays out the columns
// from the category names, Riempi loads one document after another and adds its lines into the
// cells, then the window opens for sorting, searching and printing. Imposta must come before
// Riempi, because NumCategorie decides which column an amount goes to. Documents pass through the
// globals DocAttivo, TestataDoc and ListaRigheDoc. After loading, the cell texts are the only
// store, so sorting parses them back into numbers and dates.
constexpr int kTipoMerceologica = 6;

using F = TFormRpCatM;
constexpr DatiFinestra kFinestra{.Nome = "FormRpCatM", .Caption = "Riepilogo per Categoria Merceologica",
                                 .Larghezza = 900, .Altezza = 560, .Bordo = bsSizeable,
                                 .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 41),
    Ctrl<&F::Button_Ordina>("Ordina", 8, 8, 130, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_OrdinaClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 146, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Trova>("Trova", 244, 8, 70, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Cerca una frase nel riepilogo")
        .Clic<&F::Button_TrovaClick>(),
    Ctrl<&F::Button_TrovaAncora>("Ancora", 322, 8, 70, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca")
        .Clic<&F::Button_TrovaAncoraClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 800, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Ancora(akTop | akRight),
    Ctrl<&F::JvSg>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          // With no fixed column, gdFixed can only mean the heading row in JvSgDrawCell. Default
          // drawing is off, so that handler has to paint every cell itself.
          g.FixedCols = 0;
          g.FixedRows = 1;
          g.DefaultDrawing = false;
        })
        .Clic<&F::JvSgClick>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImportiDoc, true, x); }

}  // namespace qoRpCatM

TFormRpCatM::TFormRpCatM() : TForm("TFormRpCatM") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi, .Simboli = false}, PostoCornice::Conservato);
  DisponiFinestra(*this, qoRpCatM::kFinestra, qoRpCatM::kControlli);
  // Attached after the layout, so size changes made by DisponiFinestra do not reach AdattaColonne
  // through this handler.
  OnResize = Evento(this, &TFormRpCatM::FormResize);
}

void TFormRpCatM::Imposta(const RecListaDoc* lista) {
  const auto& nomi = Categorie.Nomi[qoRpCatM::kTipoMerceologica];
  // The names are searched from the top down, so a gap keeps its column: with names 1 and 3 set
  // and 2 blank, NumCategorie is 3 and the second category has an empty heading. With no name at
  // all it stays 1.
  NumCategorie = 1;
  for (int i = kMaxCategorie; i >= 1; --i)
    if (!TestoVuoto(nomi[static_cast<size_t>(i)])) {
      NumCategorie = i;
      break;
    }
  int documenti = 0;
  for (const RecListaDoc* d = lista; d; d = d->Psucc) ++documenti;
  JvSg.ClearCells();
  // Four leading columns, one for each category, and one for "Altri". With 3 categories that makes
  // 8 columns: categories in 4 to 6, "Altri" in 7.
  JvSg.ColCount = NumCategorie + 5;
  // One row more than the documents, for the heading; short lists still get 100 rows, so blank
  // rows can follow the data.
  JvSg.RowCount = std::max(100, documenti + 1);
  const char* titoli[] = {"N.", "N.Doc.", "Data Doc.", "Destinatario"};
  for (int c = 0; c < 4; ++c) JvSg.Cells(c, 0) = titoli[c];
  for (int i = 1; i <= NumCategorie; ++i) JvSg.Cells(3 + i, 0) = TogliSpazi(nomi[static_cast<size_t>(i)]);
  JvSg.Cells(NumCategorie + 4, 0) = "Altri";
  JvSg.LeftCol = 0;  // no fixed column: the numbers are the first one shown
  Caption = "Riepilogo per \"" + LeggiTitoloCategoria(qoRpCatM::kTipoMerceologica) + "\"";
  Crescente = true;
  ColonnaOrdinata = 0;
  AdattaColonne();
}

// The shares of columns 0, 1, 2, 4 and 5 add up to 0.58 of the client width, and the recipient
// column is computed after them. Columns from 6 on copy column 5 afterwards and take no part in
// the calculation.
void TFormRpCatM::AdattaColonne() {
  IniziaLarghezzaColonne(JvSg.ClientWidth());
  JvSg.ColWidths(0) = CalcolaLarghezzaColonna(0.06);
  JvSg.ColWidths(1) = CalcolaLarghezzaColonna(0.13);
  JvSg.ColWidths(2) = CalcolaLarghezzaColonna(0.13);
  JvSg.ColWidths(4) = CalcolaLarghezzaColonna(0.13);
  if (JvSg.ColCount > 5) JvSg.ColWidths(5) = CalcolaLarghezzaColonna(0.13);
  JvSg.ColWidths(3) = CalcolaColonnaResidua();
  for (int c = 6; c < JvSg.ColCount; ++c) JvSg.ColWidths(c) = JvSg.ColWidths(5);
}

// LeggiDocumento takes no argument: it works on the year and number put in DocAttivo just before,
// and the header and lines are then read from TestataDoc and ListaRigheDoc. DocAttivo is left on
// the last document of the list.
void TFormRpCatM::Riempi(const RecListaDoc* lista) {
  const bool vendita = DocumentoVendita();
  const bool conIva = PrezziConIva(vendita);
  int riga = 0;
  int passo = 0, totale = 0;
  for (const RecListaDoc* d = lista; d; d = d->Psucc) ++totale;
  TPassataDocumenti passata;
  for (const RecListaDoc* d = lista; d; d = d->Psucc) {
    DocAttivo.AnnoLavoro = d->Anno;
    DocAttivo.NumDocAttivo = d->Progressivo;
    AggiornaAttesa("Documento " + std::to_string(d->Anno) + " N. " + std::to_string(d->Progressivo), ++passo, totale);
    // A document that cannot be read is passed over before riga advances, so it leaves no blank
    // row; the progress count has already included it.
    if (!LeggiDocumento()) continue;
    ++riga;
    if (riga >= JvSg.RowCount) JvSg.RowCount = riga + 1;
    JvSg.Cells(0, riga) = std::to_string(d->Progressivo);
    // A credit note is marked as the detailed summary marks it, and its lines count negative.
    const bool nota = TestataDoc.NotaCredito != 0;
    const double segno = nota ? -1 : 1;
    const double fattore = FattoreScontoDocumento();
    // Ordina strips exactly this "N." before reading the number, so the two must change together.
    JvSg.Cells(1, riga) = (nota ? std::string("N.") : std::string()) + LeggiNumeroDocumento();
    JvSg.Cells(2, riga) = FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc);
    JvSg.Cells(3, riga) = TestataDoc.NomeDestinatario;
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
      // Net of the header's discounts as the document's totals take them; a gift counts 0.
      double importo = segno * CalcolaImportoRiga(r) * fattore;
      ScorporaIva(conIva, importo, r->Riga.CodiceIva);
      const int categoria = r->Riga.CategoriaMerc;
      // With NumCategorie 3, category 2 goes to column 5, while 0 or 7 falls outside the range and
      // goes to column 7, "Altri".
      const int colonna = categoria >= 1 && categoria <= NumCategorie ? 3 + categoria : NumCategorie + 4;
      // The cell itself is the running total: its text is read, increased by this line's amount
      // and written back.
      JvSg.Cells(colonna, riga) = SommaValoreTesto(JvSg.Cells(colonna, riga), ParametriSys.FormatoImportiDoc, importo);
    }
  }
  SvuotaRighe();
}

// Scans upwards from the bottom, since the grid usually has blank rows below the data. Returns 0
// when no row is filled, which callers treat as heading only.
int TFormRpCatM::UltimaRigaPiena() const {
  for (int r = JvSg.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(JvSg.Cells(0, r)) || !TestoVuoto(JvSg.Cells(2, r)) || !TestoVuoto(JvSg.Cells(3, r))) return r;
  return 0;
}

void TFormRpCatM::Ordina(int colonna) {
  const int ultima = UltimaRigaPiena();
  if (ultima < 1 || colonna < 0 || colonna >= JvSg.ColCount) return;
  if (OrdinamentoRinunciato(JvSg.RowCount)) return;
  // The column sorted last turns the other way.
  Crescente = colonna == ColonnaOrdinata ? !Crescente : true;
  ColonnaOrdinata = colonna;
  MostraAttesa("Ordino Tabella");
  // One stable sort; dates as packed digits, the recipient as text, the rest as numbers (blank 0).
  std::vector<double> valori;
  std::vector<std::string> testi;
  std::vector<int> ordine;
  for (int r = 1; r <= ultima; ++r) {
    const std::string& t = JvSg.Cells(colonna, r);
    if (colonna == 2) {
      valori.push_back(CompattaTestoData(t));
    } else if (colonna != 3) {
      bool errore = false;
      // A credit note's number is read past its mark.
      const double v = LeggiNumero(colonna == 1 && t.starts_with("N.") ? t.substr(2) : t, 17, errore);
      // Text that does not read as a number sorts as 0 and does not stop the sort.
      valori.push_back(errore ? 0 : v);
    } else {
      testi.push_back(ChiaveOrdinamento(t));
    }
    // Offsets are counted from row 1. After the sort, the k-th entry, from 0, is the offset of the
    // row that belongs in row k + 1.
    ordine.push_back(r - 1);
  }
  const bool crescente = Crescente;
  // Both directions use a strict comparison, so rows with equal keys keep their present order in
  // either one. Sorting by recipient after sorting by date thus leaves each recipient's rows in
  // date order.
  std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
    const size_t i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    if (colonna != 3) return crescente ? valori[i] < valori[j] : valori[i] > valori[j];
    return crescente ? testi[i] < testi[j] : testi[i] > testi[j];
  });
  std::vector<std::string> numeri;
  for (int r = 1; r <= ultima; ++r) numeri.push_back(JvSg.Cells(0, r));
  JvSg.MoveRows(1, ordine);
  for (int r = 1; r <= ultima; ++r) JvSg.Cells(0, r) = numeri[static_cast<size_t>(r - 1)];
  ChiudiAttesa();
}

void TFormRpCatM::Button_OrdinaClick(TObject*) { Ordina(JvSg.Col); }

void TFormRpCatM::Button_StampaClick(TObject*) {
  CopiaGrigliaAnteprima(JvSg);
  const int ultima = UltimaRigaPiena();
  // Rows 0 to ultima take in the heading and leave out the blank rows below the data.
  StampaDatiGriglia(JvSg, 42, 0, JvSg.ColCount - 1, 0, ultima, ultima, {2, 3}, UltColonne.ColonneRpCatM,
                    FormattaDataStampa() + Caption, "");
}

void TFormRpCatM::Button_TrovaClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, UltimaRigaPiena()); }
void TFormRpCatM::Button_TrovaAncoraClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, UltimaRigaPiena()); }

// Button_Ordina sorts the current column, so its caption and hint are renewed to name that column
// at each click.
void TFormRpCatM::JvSgClick(TObject*) {
  const std::string titolo = JvSg.Cells(JvSg.Col, 0);
  Button_Ordina.Caption = "Ordina x " + FormattaVoceOrdina(titolo, 9);
  Button_Ordina.Hint = FormattaVoceOrdinaColonna(titolo);
}

void TFormRpCatM::FormResize(TObject*) { AdattaColonne(); }

void TFormRpCatM::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if (State & gdFixed) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == 4 ? clNavy : ACol == 5 ? clRed : clBlack;
  // The current row is highlighted; the others alternate, odd rows white and even rows in the
  // configured colour.
  TColor sfondo = ARow == JvSg.Row ? ColoriFinestre.ColoreEvidenzia1
                                   : (ARow % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia);
  if (ACol == 3) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // Date and recipient are aligned left; numbers and amounts end 3 pixels before the right edge,
  // so the text width has to be measured first.
  if (ACol != 2 && ACol != 3)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void ApriRiepilogoCategorie(const RecListaDoc* lista) {
  TFormRpCatM f;
  f.Imposta(lista);
  ApriFinestraAttesa("Elaborazione documenti", true);
  // The wait window must also close when loading fails; the exception then goes on to the caller.
  // On the normal path it closes before the modal window opens.
  try {
    f.Riempi(lista);
  } catch (...) {
    ChiudiAttesa();
    throw;
  }
  ChiudiAttesa();
  f.ActiveControl = &f.JvSg;
  f.ShowModal();
}
