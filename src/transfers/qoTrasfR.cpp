/*
 * Lists the candidate documents of a transfer in a grid where the user can tick, sort, print and
 * open them, and hands the choice back through ListaDocDaTrasferire. ApriDocumentiDaTrasferire
 * opens the form, Riempi writes one row for each chosen candidate, and after closing the flags are
 * cleared and set again for the ticked rows. While the window is open the grid text is the state:
 * the tick is the content of column 0, and totals, sorting, lookups and the final matching read
 * the cells back. Filling, clicking and opening a document all point DocAttivo at the row
 * concerned, so its kind, series, year and number change as the user moves around.
 */
#include "transfers/qoTrasfR.h"

#include <algorithm>
#include <cmath>

#include "archive/qoglArtDoc.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Canvas.h"
#include "common/qoColori.h"
#include "archive/qoParSys.h"
#include "archive/qoArcCar.h"
#include "archive/qoParDoc.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoImpost.h"
#include "common/qoTestoTemp.h"
#include "common/qoLarCol.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoGrigliaRighe.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm3.h"
#include "platform/ui/Layout.h"
#include "transfers/qoTrasf.h"
#include "transfers/qoTrasfRForm.h"

namespace qoTrasfR {

// The tick is this exact text in column 0. Counting, totals, toggling and the final matching
// compare against it, so a cell holding anything else counts as not ticked.
constexpr const char* kSel = "###";

// Outlives the window. Tipo and Trasferimento are set at each opening, while column and direction
// of the last sort carry over to the next one.
struct RecStatoR {
  int Tipo = 5;
  bool Trasferimento = true;
  int UltimaColonna = -1;  // the last sorted column, kept for the whole program run
  int Ordine = 1;          // 1 ascending, else descending
};
RecStatoR Stato;
// Assigning a fresh record brings back the defaults above, including "no column sorted yet".
void AzzeraStatoR() { Stato = RecStatoR{}; }

using F = TFormTrasfR;
constexpr DatiFinestra kFinestra{.Caption = "Documenti da trasferire", .Larghezza = 780, .Altezza = 540,
                                 .Posizione = poMainFormCenter};
// The anchors share out the height on resizing: the upper group is tied to top and bottom and
// grows, the detail group is tied to the bottom alone and keeps its height. BitBtn1 has no handler
// here because the constructor assigns it.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 104),
    Ctrl<&F::GroupBox1>(" Documenti da trasferire ", 8, 4, 764, 272).Ancora(akLeft | akTop | akRight | akBottom),
    Ctrl<&F::JvSg>(nullptr, 8, 18, 748, 246).Ancora(akLeft | akTop | akRight | akBottom).Clic<&F::JvSgClick>(),
    Ctrl<&F::GroupBox2>(" Dettaglio ", 8, 280, 764, 152).Ancora(akLeft | akRight | akBottom),
    Ctrl<&F::JvSg2>(nullptr, 8, 18, 748, 126).Ancora(akLeft | akTop | akRight | akBottom),
    Ctrl<&F::BitBtn3>("Trasferisci", 8, 8, 120, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn5>("Selez. tutti", 134, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn5Click>(),
    Ctrl<&F::SpeedButton1>("Ordina", 230, 8, 120, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::BitBtn2>("Stampa", 356, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Suggerisce("Stampa il riepilogo")
        .Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn4>("Seleziona", 443, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn6>("Visualizza doc.", 530, 8, 110, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Visualizza il documento relativo alla riga attiva")
        .Clic<&F::BitBtn6Click>(),
    Ctrl<&F::BitBtn1>("Chiudi", 691, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn7>("Help", 691, 42, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>().Nascosta().Clic<&F::BitBtn7Click>(),
    Ctrl<&F::LabelImp>("Imponibile", 200, 42, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelIva>("Imposta", 320, 42, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelTot>("Totale", 440, 42, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelTr>("Trasferiti", 90, 60, 100, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelImpS>("", 200, 60, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelIvaS>("", 320, 60, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelTotS>("", 440, 60, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelNtr>("Non trasferiti", 90, 78, 100, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelImpN>("", 200, 78, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelIvaN>("", 320, 78, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelTotN>("", 440, 78, 110, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelSel>("Selezionati", 580, 60, 80, 16).Su<&F::Panel1>(),
    Ctrl<&F::LabelNSel>("0", 664, 60, 50, 16).Su<&F::Panel1>(),
    Ctrl<&F::CheckBox1>("St. totali", 580, 78, 100, 17).Su<&F::Panel1>().Con([](TCheckBox& c) { c.Checked = true; }),
};

// Gives both the title of columns 5, 7 and 8 and, in ScriviRiga, the mark written into columns 7
// and 8, so title and mark agree. For kind 2 these are "Ddt", "Tr" and "Sc". Other columns give an
// empty text.
const char* Intestazione(int col, TipoDocumento tipo) {
  switch (col) {
    case 5: return tipo == 1 ? "Fatt" : (tipo == 2 || tipo == 6) ? "Ddt" : (tipo == 3 || tipo == 7) ? "Ord" : tipo == 4 ? "Prev" : "D.F.";
    case 7: return tipo == 1 ? "Inc" : (tipo == 2 || tipo == 6) ? "Tr" : (tipo == 3 || tipo == 7) ? "Ev" : tipo == 4 ? "Cf" : "Reg";
    case 8: return (tipo == 1 || tipo == 2 || tipo == 6) ? "Sc" : tipo == 5 ? "Cnt" : "Tr";
    default: return "";
  }
}

// Credit notes are shown with the sign turned, 120 as -120. Aggiorna adds up the cell texts, so
// they lower the totals without further handling.
std::string Importo(double x, bool reso) { return FormattaNumero(FormatoImporti, true, reso ? -x : x); }

// One row from the current document.
void ScriviRiga(TStringGrid& g, int r, TipoDocumento tipo) {
  // Expects the header of the active document to be loaded already. Column 0 is not written, so a
  // tick survives when BitBtn6Click rewrites the row.
  const RecTestataDoc& t = TestataDoc;
  g.Cells(1, r) = FormattaInteroVuoto(DocAttivo.NumDocAttivo);
  g.Cells(2, r) = std::string(1, LeggiLetteraBollettario());
  g.Cells(3, r) = std::to_string(DocAttivo.AnnoLavoro);
  // Without a document number the date stays blank, which leaves no stray date in an unused row.
  g.Cells(4, r) = DocAttivo.NumDocAttivo > 0 ? FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc) : "";
  g.Cells(5, r) = LeggiNumeroDocumento();
  g.Cells(6, r) = (t.SegniUscita & 1) ? "S" : "";
  // A filled cell means that the flag is set; ColoreTesto and Aggiorna later test these two
  // columns for being empty.
  g.Cells(7, r) = t.Incassato ? Intestazione(7, tipo) : "";
  g.Cells(8, r) = t.Aggiornamenti ? Intestazione(8, tipo) : "";
  g.Cells(9, r) = t.NomeDestinatario;
  const bool reso = t.NotaCredito != 0;
  g.Cells(10, r) = Importo(t.TotaleImponibile, reso);
  g.Cells(11, r) = Importo(t.TotaleIva, reso);
  g.Cells(12, r) = Importo(t.TotaleDocumento, reso);
  // These fill columns 13 to 15, the last of the 16 the constructor sets; Riempi takes their
  // titles from the document parameters.
  for (int i = 0; i < 3; ++i) g.Cells(13 + i, r) = t.Risposte[i];
}

QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoR);

}  // namespace qoTrasfR

TFormTrasfR::TFormTrasfR() : TForm("TFormTrasfR") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Simboli = false});
  DisponiFinestra(*this, qoTrasfR::kFinestra, qoTrasfR::kControlli);
  JvSg.ColCount = 16;
  JvSg.FixedCols = 0;
  JvSg.LeftCol = 0;
  JvSg.DefaultColWidth = 51;
  JvSg.DefaultRowHeight = 18;
  // A double click toggles the row exactly as the button does.
  JvSg.OnDblClick = [this](TObject*) { BitBtn4Click(); };
  // With default drawing off, the handler below paints background and text of every cell itself.
  JvSg.DefaultDrawing = false;
  JvSg.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState st) {
    TCanvas* cv = JvSg.Canvas;
    if (!cv) return;
    const std::string& testo = JvSg.Cells(c, r);
    // The fixed test is repeated inside, so a title cell keeps its title colours even if it also
    // has the focus.
    if ((st & gdFixed) || (st & gdFocused)) {
      cv->Brush.Color = (st & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
      cv->Font.Color = (st & gdFixed) ? clBlack : clHighlightText;
    } else {
      cv->Brush.Color = ColoreSfondo(c, r);
      cv->Font.Color = ColoreTesto(c, r);
    }
    // Number and amounts are aligned right with a 3 pixel margin, so their digits line up; other
    // cells start 2 pixels from the left.
    if (c == 1 || c == 10 || c == 11 || c == 12)
      cv->TextRect(rc, rc.Right - 3 - cv->TextWidth(testo), rc.Top + 3, testo);
    else
      cv->TextRect(rc, rc.Left + 2, rc.Top + 3, testo);
  };
  // The lines with the detail window's look.
  JvSg2.DefaultDrawing = false;
  JvSg2.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState st) {
    DisegnaCellaRighe(JvSg2, c, r, rc, st);
  };
  BitBtn1.OnClick = [this](TObject*) { ModalResult = mrCancel; };
  CheckBox1.Checked = true;
  // The window keeps the place the user gave it.
  Cornice.OnShow = [this](TObject*) {
    int larghezza = 0, altezza = 0, alto = 0, sinistra = 0;
    // Without a saved position the window keeps the size from the layout table.
    if (LeggiPosizioneFinestra(Name, larghezza, altezza, alto, sinistra)) SetBounds(sinistra, alto, larghezza, altezza);
    // Taken after the saved position has been applied; on closing it is handed over together with
    // the current bounds, so both the opening and the final place are known when saving.
    Apertura = BoundsRect();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Apertura.Width(), Apertura.Height(), Apertura.Top,
                           Apertura.Left);
  };
}

TColor TFormTrasfR::ColoreTesto(int col, int riga) const {
  const TipoDocumento origine = TipiTrasferimento[qoTrasfR::Stato.Tipo].Origine;
  // For source kinds 1 and 5 an empty column 7 turns the whole row red. This comes before the
  // column colours, so navy and maroon appear just in rows that are not red.
  if ((origine == 1 || origine == 5) && TestoVuoto(JvSg.Cells(7, riga))) return clRed;
  return col == 2 ? clNavy : col == 12 ? clMaroon : clBlack;
}

// The highlight of the active row wins when it is enabled. Otherwise odd rows are white and even
// ones take the configured colour, with the total column set off by a slight change of brightness.
TColor TFormTrasfR::ColoreSfondo(int col, int riga) const {
  if (riga == JvSg.Row && ParametriSys.EvidenziaRigaAttivaOk) return ColoriFinestre.ColoreEvidenzia1;
  const TColor sfondo = riga % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  return col == 12 ? RegolaLuminosita(sfondo, -6) : sfondo;
}

void TFormTrasfR::Riempi() {
  using namespace qoTrasfR;
  const TipoDocumento tipo = TipiTrasferimento[Stato.Tipo].Origine;
  // The kind must be active before the parameters are loaded, since the titles below are taken
  // from them.
  DocAttivo.TipoDocAttivo = tipo;
  CaricaParametriTipo();
  int righe = 0;
  for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) {
    // Reset for each candidate, so 0 marks those that get no row in this grid.
    d->RigaGriglia = 0;
    if (d->Selezionato && d->NumDoc > 0 && d->Anno > 0) ++righe;
  }
  // The title row and at least one more are kept: 5 documents give 6 rows, none gives 2. The spare
  // row is blank, and the other methods recognise it by its empty number.
  JvSg.RowCount = std::max(2, righe + 1);
  JvSg.ClearCells();
  const char* titoli[] = {"Selez.", "Doc.", "Boll", "Anno", "data", "", "", "", "", "Nome", "Imponibile", "Imposta", "Totale"};
  for (int c = 0; c < 13; ++c) JvSg.Cells(c, 0) = titoli[c];
  for (int c : {5, 7, 8}) JvSg.Cells(c, 0) = Intestazione(c, tipo);
  JvSg.Cells(6, 0) = OrdiniPerProduzione() ? "In" : "St";
  for (int i = 0; i < 3; ++i) JvSg.Cells(13 + i, 0) = ParametriDocumento.DatiTestataDoc[i].DidascaliaDato;
  int r = 0;
  for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) {
    // Has to be the same condition as in the counting loop, or the rows would not match the
    // RowCount set above.
    if (!(d->Selezionato && d->NumDoc > 0 && d->Anno > 0)) continue;
    // Kind, series, year and number together identify the document, so all four are set before its
    // header is read.
    DocAttivo.TipoDocAttivo = tipo;
    ImpostaBollettario(d->Bollettario);
    DocAttivo.AnnoLavoro = d->Anno;
    DocAttivo.NumDocAttivo = d->NumDoc;
    LeggiTestataDocumento();
    // Raised before use, since row 0 holds the titles and documents start at 1.
    d->RigaGriglia = ++r;
    ScriviRiga(JvSg, r, tipo);
  }
  DocAttivo.NumDocAttivo = 0;
  // Widths are fitted after filling, because they follow from the titles and texts in the cells.
  AdattaColonneGrigliaJv(JvSg, 0, JvSg.ColCount - 1, 0, JvSg.RowCount - 1, -1, false);
  ImpostaAspettoJvGriglia(JvSg);
  ImpostaAspettoJvGriglia(JvSg2);
  // The first row current, its lines in the detail.
  JvSg.Col = 0;
  JvSg.Row = 1;
  // Called directly so that the detail and the row buttons match the first row without waiting for
  // a click.
  JvSgClick();
  Aggiorna();
}

// The comparison counts as 1 or 0. The loop starts at 1 to leave out the titles.
int TFormTrasfR::ContaSelezionati() const {
  int n = 0;
  for (int r = 1; r < JvSg.RowCount; ++r) n += JvSg.Cells(0, r) == qoTrasfR::kSel;
  return n;
}

// "Help" (hidden unless shown by the caller) opens the caller's help page.
void TFormTrasfR::BitBtn7Click(TObject*) { ApriGuida(Guida); }

// Recomputes counters, button and totals from the grid, so it must follow each change of ticks or
// amounts. With 100 ticked and 40 and -10 not ticked, the two taxable totals read 100 and 30.
void TFormTrasfR::Aggiorna() {
  const int n = ContaSelezionati();
  LabelNSel.Caption = FormattaIntero(n);
  BitBtn3.Caption = TestoPulsante + " N. " + std::to_string(n);
  // Confirming with nothing ticked is not possible.
  BitBtn3.Enabled = n > 0;
  double s[3] = {}, ns[3] = {};
  bool errore = false, scaricati = false, nonScaricati = false;
  for (int r = 1; r < JvSg.RowCount; ++r) {
    // Passes over rows with neither total nor taxable amount, such as the spare blank row.
    if (TogliSpazi(JvSg.Cells(12, r)).empty() && TogliSpazi(JvSg.Cells(10, r)).empty()) continue;
    const bool sel = JvSg.Cells(0, r) == qoTrasfR::kSel;
    for (int i = 0; i < 3; ++i) {
      bool e = false;
      const std::string c = TogliSpazi(JvSg.Cells(10 + i, r));
      // An empty cell counts as 0 and is no error. Each conversion has its own flag, gathered in
      // errore, so bad cells lead to one report after the loop.
      const double x = c.empty() ? 0 : LeggiNumero(c, FormatoImporti, e);
      errore = errore || e;
      (sel ? s : ns)[i] += x;
    }
    // Records for ticked rows whether column 8 carries a mark; both flags end up true when the
    // choice mixes the two sorts.
    if (sel) (std::string(JvSg.Cells(8, r)).empty() ? nonScaricati : scaricati) = true;
  }
  SegnalaDatiErrati(errore, "Totali");
  TLabel* ls[] = {&LabelImpS, &LabelIvaS, &LabelTotS};
  TLabel* ln[] = {&LabelImpN, &LabelIvaN, &LabelTotN};
  for (int i = 0; i < 3; ++i) {
    ls[i]->Caption = FormattaNumero(FormatoImporti, true, s[i]);
    ln[i]->Caption = FormattaNumero(FormatoImporti, true, ns[i]);
  }
  // The warning concerns kinds 5 and 12 alone and depends on ticked rows. It belongs to this
  // method, so it comes back at each update for as long as the mix lasts.
  if ((qoTrasfR::Stato.Tipo == 5 || qoTrasfR::Stato.Tipo == 12) && scaricati && nonScaricati) {
    const std::string w = qoTrasfR::Stato.Tipo == 5 ? "scaricati" : "contabilizzati";
    MostraMessaggio("Attenzione, vi sono Ddt " + w + " e Ddt non " + w + ".");
  }
}

void TFormTrasfR::BitBtn3Click(TObject*) {
  // The caller decides by this flag and does not look at the result of ShowModal.
  Confermato = true;
  ModalResult = mrOk;
}

void TFormTrasfR::BitBtn4Click(TObject*) {
  const int r = JvSg.Row;
  // Leaves out the title row and the blank spare row, which must not be ticked.
  if (r < 1 || r >= JvSg.RowCount || TogliSpazi(JvSg.Cells(1, r)).empty()) return;
  JvSg.Cells(0, r) = JvSg.Cells(0, r) == qoTrasfR::kSel ? "" : qoTrasfR::kSel;
  Aggiorna();
}

void TFormTrasfR::BitBtn5Click(TObject*) {
  // Row 1 alone sets the direction: if it is ticked, the rows are all cleared, even when others
  // were still unticked. The caption then announces the opposite action.
  const bool seleziona = JvSg.Cells(0, 1) != qoTrasfR::kSel;
  for (int r = 1; r < JvSg.RowCount; ++r)
    if (!TogliSpazi(JvSg.Cells(1, r)).empty()) JvSg.Cells(0, r) = seleziona ? qoTrasfR::kSel : "";
  BitBtn5.Caption = seleziona ? "Desel. tutti" : "Selez. tutti";
  Aggiorna();
}

// Returns the last row with text in the number, date or document-number column, or 0 if there is
// none. Sorting and printing use it to stop before blank rows.
int TFormTrasfR::UltimaRigaPiena() const {
  int ultima = 0;
  for (int r = 1; r < JvSg.RowCount; ++r)
    if (!TogliSpazi(JvSg.Cells(1, r) + JvSg.Cells(4, r) + JvSg.Cells(5, r)).empty()) ultima = r;
  return ultima;
}

void TFormTrasfR::BitBtn2Click(TObject*) {
  // Brings the total labels up to date first, because the printed totals are copied from them.
  Aggiorna();
  CopiaGrigliaAnteprima(JvSg);
  if (CheckBox1.Checked) {
    CalcolaCaratteriRiga();
    // Each of the four columns takes a fifth of the line: with 100 characters to a line that is 20
    // each, 80 in all. CaratteriRiga is computed by the call just above.
    const int n = static_cast<int>(Round(Anteprima.CaratteriRiga * 0.2));
    const auto riga = [n](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
      return AllineaSinistra(a, n) + AllineaDestra(b, n) + AllineaDestra(c, n) + AllineaDestra(d, n);
    };
    SvuotaTestoTemp();
    AggiungiRigaTemp("");
    AggiungiRigaTemp("Totali: ");
    AggiungiRigaTemp(riga("", "Imponibile", "Imposta", "Totale"));
    // A line of totals is added when at least one of its three labels holds text.
    if (!TogliSpazi(std::string(LabelImpS.Caption) + std::string(LabelIvaS.Caption) + std::string(LabelTotS.Caption)).empty())
      AggiungiRigaTemp(riga("Trasferiti", LabelImpS.Caption, LabelIvaS.Caption, LabelTotS.Caption));
    if (!TogliSpazi(std::string(LabelImpN.Caption) + std::string(LabelIvaN.Caption) + std::string(LabelTotN.Caption)).empty())
      AggiungiRigaTemp(riga("Non trasferiti", LabelImpN.Caption, LabelIvaN.Caption, LabelTotN.Caption));
    SalvaTestoTemp(50);
  }
  // Prints from the titles to the last filled row. The final argument repeats the state of
  // CheckBox1, so it agrees with whether the totals text was prepared above.
  StampaDatiGrigliaNote(JvSg, 21, 0, JvSg.ColCount - 1, 0, UltimaRigaPiena(), 0, {9}, UltColonne.ColonneTrasfR,
                        FormattaDataStampa() + std::string(Caption), false, CheckBox1.Checked);
}

void TFormTrasfR::BitBtn6Click(TObject*) {
  const int r = JvSg.Row;
  // A row without a positive number has no document to open.
  if (r < 1 || r >= JvSg.RowCount || LeggiInteroOZero(JvSg.Cells(1, r)) <= 0) return;
  const TipoDocumento tipo = TipiTrasferimento[qoTrasfR::Stato.Tipo].Origine;
  DocAttivo.TipoDocAttivo = tipo;
  // The grid shows the series as a letter, while DocAttivo is set through its index.
  const int bollettario = CalcolaIndiceBollettario(JvSg.Cells(2, r));
  ImpostaBollettario(bollettario);
  DocAttivo.AnnoLavoro = LeggiInteroOZero(JvSg.Cells(3, r));
  DocAttivo.NumDocAttivo = LeggiInteroOZero(JvSg.Cells(1, r));
  // Copies of year and number, because the detail window may leave DocAttivo on another document.
  const int32_t anno = DocAttivo.AnnoLavoro, numero = DocAttivo.NumDocAttivo;
  ApriDettaglioRipeti(tipo, 3, 0, true, false, false, false, false);
  // The row again from the document as it now stands; series and year stay as they were.
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(bollettario);
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
  // If the header can no longer be read, the row keeps its old content.
  if (LeggiTestataDocumento()) {
    const std::string serie = JvSg.Cells(2, r), annoCella = JvSg.Cells(3, r);
    qoTrasfR::ScriviRiga(JvSg, r, tipo);
    JvSg.Cells(2, r) = serie;
    JvSg.Cells(3, r) = annoCella;
  }
  DocAttivo.NumDocAttivo = 0;
  // The lines are loaded again and then the totals, since the user may have changed both in the
  // detail window.
  JvSgClick();
  Aggiorna();
}

void TFormTrasfR::SpeedButton1Click(TObject*) {
  using qoTrasfR::Stato;
  const int col = JvSg.Col;
  const int ultima = UltimaRigaPiena();
  if (ultima == 0 || col < 0 || col >= JvSg.ColCount) return;
  // These columns start in descending order, so the highest number, latest date or largest amount
  // comes first. The date column counts as numeric just for this: the sort call passes it through
  // a separate argument.
  const bool numerica = col == 1 || col == 4 || col == 10 || col == 11 || col == 12;
  // Direction is chosen afresh for the first sort, flipped when the same column is sorted again,
  // and kept on moving to another column. Starting on column 12 gives descending, a second click
  // ascending, and a click on column 9 then stays ascending.
  if (Stato.UltimaColonna < 0)
    Stato.Ordine = numerica ? 2 : 1;
  else if (Stato.UltimaColonna == col)
    Stato.Ordine = Stato.Ordine == 1 ? 2 : 1;
  Stato.UltimaColonna = col;
  // The grid utility asks about long lists, shows "Ordino Tabella" and keeps equal rows in order.
  OrdinaGriglia(JvSg, col, 1, ultima, Stato.Ordine == 1 ? 1 : 3, col == 4 ? 0 : (numerica ? 1 : 0), col == 4 ? 1 : 0);
}

void TFormTrasfR::JvSgClick(TObject*) {
  const int r = JvSg.Row;
  // True when the active row holds a document; it rules out the title row and the blank one.
  const bool riga = r >= 1 && r < JvSg.RowCount && !TogliSpazi(JvSg.Cells(1, r)).empty();
  BitBtn4.Visible = riga;
  BitBtn6.Visible = riga;
  // The title is cut to four characters to fit the button: "Imponibile" gives "Ordina x Impo".
  SpeedButton1.Caption = "Ordina x " + std::string(JvSg.Cells(JvSg.Col, 0)).substr(0, 4);
  if (!riga) {
    // Title row and one blank row remain, so lines of an earlier document do not stay on view.
    JvSg2.RowCount = 2;
    JvSg2.ClearCells();
    DocAttivo.NumDocAttivo = 0;
    return;
  }
  // Column 2 gives the series, 3 the year and 1 the number; with the source kind they make up the
  // key that LeggiDocumento reads.
  DocAttivo.TipoDocAttivo = TipiTrasferimento[qoTrasfR::Stato.Tipo].Origine;
  ImpostaBollettario(CalcolaIndiceBollettario(JvSg.Cells(2, r)));
  DocAttivo.AnnoLavoro = LeggiInteroOZero(JvSg.Cells(3, r));
  DocAttivo.NumDocAttivo = LeggiInteroOZero(JvSg.Cells(1, r));
  if (LeggiDocumento()) {
    CaricaGrigliaRighe(JvSg2, false, DocumentoVendita(), false);
    AdattaColonneGrigliaJv(JvSg2, 0, JvSg2.ColCount - 1, 0, JvSg2.RowCount - 1, -1, false);
  }
}

bool ApriDocumentiDaTrasferire(const std::string& titolo, const std::string& pulsante, const std::string& guida,
                               int tipo, bool trasferimento) {
  // Clamped because the kind indexes TipiTrasferimento throughout the form.
  qoTrasfR::Stato.Tipo = std::clamp(tipo, 0, NUM_TIPI_TRASFERIMENTO - 1);
  qoTrasfR::Stato.Trasferimento = trasferimento;
  // The lines and names need the items and clients: without them no window, and no candidate
  // stays chosen, so the run writes nothing.
  if (!CaricaArchiviTipo(AArtCli7)) {
    for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) d->Selezionato = false;
    return false;
  }
  // Taken after the archives are loaded and put back at the end, since filling and clicking change
  // the working year.
  const int32_t anno = DocAttivo.AnnoLavoro;
  bool confermato = false;
  std::vector<std::vector<std::string>> righe;
  {
    TFormTrasfR f;
    f.Caption = titolo;
    f.GroupBox1.Caption = " " + titolo + " ";
    f.TestoPulsante = pulsante;
    f.Guida = guida;
    f.Riempi();
    f.ShowModal();
    confermato = f.Confermato;
    // The rows are copied as text, because the grid goes away with the form at the end of this
    // block.
    for (int r = 1; r < f.JvSg.RowCount; ++r) righe.push_back(f.JvSg.Rows(r));
  }
  // Candidates came in already chosen. Clearing them first means that a closed window leaves none
  // chosen, and a confirmed one just those ticked.
  for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d; d = d->Psucc) d->Selezionato = false;
  if (confermato) {
    std::string mancanti;
    bool numeroErrato = false;
    for (const auto& riga : righe) {
      // The key needs columns 1 to 3, so shorter rows are skipped along with the unticked ones.
      if (riga.size() < 4 || riga[0] != qoTrasfR::kSel) continue;
      double letto = 0;
      // A number that cannot be converted is noted here, because LeggiInteroOZero below would
      // quietly turn it into 0.
      if (TestoNonVuoto(riga[1]) && !ConvertiTestoNumero(TogliSpazi(riga[1]), letto, 0)) numeroErrato = true;
      const int32_t n = LeggiInteroOZero(riga[1]), a = LeggiInteroOZero(riga[3]);
      const int b = CalcolaIndiceBollettario(riga[2]);
      bool trovato = false;
      // Matches by number, year and series and not by row position, so sorting the grid does no
      // harm. The search ends at the first match; of two equal candidates just the first is
      // chosen.
      for (RecDocDaTrasferire* d = ListaDocDaTrasferire; d && !trovato; d = d->Psucc)
        if (d->NumDoc == n && d->Anno == a && d->Bollettario == b) trovato = d->Selezionato = true;
      // Documents without a match are gathered as number/year/series, such as "12/2020/A", and
      // shown in one message after the loop.
      if (!trovato && n > 0) mancanti += std::to_string(n) + "/" + std::to_string(a) + "/" + CalcolaLetteraBollettario(b) + "  ";
    }
    if (!mancanti.empty()) MostraErrore("Documenti non trovati [" + mancanti + "]");
    SegnalaDatiErrati(numeroErrato, "");
  }
  DocAttivo.AnnoLavoro = anno;
  return confermato;
}
