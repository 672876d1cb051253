// The stock rotation window and its menu routine (see qoPnMRotForm.h).
#include <initializer_list>
#include <set>

#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServAnag.h"
#include "archive/qoServMag.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoColori.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qoVisMan.h"
#include "common/qolibDate.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoCanPnMWin.h"
#include "warehouse/qoPnMRotForm.h"

namespace qoPnMRotWin {
namespace {

constexpr int kLarghezza = 1000, kAltezza = 660;

using F = TFormPnMRot;
constexpr DatiFinestra kFinestra{.Nome = "FormPnMRot", .Caption = "Calcolo della Rotazione del Magazzino",
                                 .Larghezza = kLarghezza, .Altezza = kAltezza, .Bordo = bsSizeable,
                                 .Posizione = poScreenCenter};
// DisponiFinestra receives this table in the constructor. Controls inside a group box or Panel1
// give their position from that parent: RadioButton1 at 8, 18 sits within GroupBox1, itself at
// 388, 4. Button_Help and Button_Chiudi have no click handler here because the constructor hands
// them to Cornice.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::CheckBox2>("Analizzare l'intero anno", 8, 8, 220, 17).Clic<&F::CheckBox2Click>().Con([](TCheckBox& c) {
      c.Checked = true;
    }),
    Ctrl<&F::Label_Anno>("Anno magazzino da analizzare", 8, 34, 190, 16),
    Ctrl<&F::SpinEdit1>(nullptr, 232, 31, 70, 22).Con([](TSpinEdit& s) { s.MinValue = 1994, s.MaxValue = 2099; }),
    Ctrl<&F::Label_Data>("Analizzare il magazzino dal 1 Gennaio al", 8, 60, 250, 16),
    Ctrl<&F::DateTimePicker1>(nullptr, 262, 57, 110, 21),
    Ctrl<&F::CheckBox1>("Visualizzare le registrazioni di prima nota errate", 8, 86, 370, 17),
    Ctrl<&F::CheckBox3>("Aggiornare i campi Rotazione e Giacenza dell'anagrafica", 8, 106, 370, 17),
    Ctrl<&F::CheckBox4>("Eliminare righe nulle", 8, 126, 370, 17).Clic<&F::OpzioneClick>().Con([](TCheckBox& c) {
      c.Checked = true;
    }),
    Ctrl<&F::CheckBox_Prod>("Non considerare i movimenti relativi alla Produzione", 8, 146, 370, 17)
        .Suggerisce("Se spuntato, i movimenti relativi alla produzione non vengono presi in considerazione")
        .Clic<&F::OpzioneClick>()
        .Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::GroupBox1>(" Visualizzare ... ", 388, 4, 190, 164),
    Ctrl<&F::RadioButton1>("Rotazione Quantità", 8, 18, 174, 17).Clic<&F::VistaClick>(),
    Ctrl<&F::RadioButton2>("Margine", 8, 38, 174, 17).Clic<&F::VistaClick>(),
    Ctrl<&F::RadioButton3>("Inventario", 8, 58, 174, 17).Clic<&F::VistaClick>(),
    Ctrl<&F::RadioButton4>("Rotazione Valore", 8, 78, 174, 17).Clic<&F::VistaClick>(),
    Ctrl<&F::RadioButton5>("Previsioni di vendita", 8, 98, 174, 17).Clic<&F::VistaClick>(),
    Ctrl<&F::RadioButton6>("Redditività", 8, 118, 174, 17).Clic<&F::VistaClick>(),
    Ctrl<&F::RadioButton7>("tutti", 8, 138, 174, 17).Clic<&F::VistaClick>(),
    Ctrl<&F::CheckListBox1>(nullptr, 586, 8, 200, 160).Al<&TCheckListBox::OnClickCheck, &F::CheckListBox1ClickCheck>(),
    Ctrl<&F::GroupBox2>(" Ordina ", 794, 4, 110, 76).Suggerisce("Ordina"),
    Ctrl<&F::Button_Cresc>("Crescente", 8, 18, 94, 24)
        .Suggerisce("Ordinamento Crescente")
        .Clic<&F::Button_CrescClick>(),
    Ctrl<&F::Button_Decr>("Decrescente", 8, 46, 94, 24)
        .Suggerisce("Ordinamento Decrescente")
        .Clic<&F::Button_DecrClick>(),
    Ctrl<&F::ProgressBar1>(nullptr, 794, 150, 190, 14).Nascosta(),
    Ctrl<&F::JvSg>(nullptr, 8, 176, 780, 420)
        .Al<&TControl::OnClick, &F::JvSgClick>()
        .Con([](TStringGrid& g) { g.DefaultDrawing = false; }),
    Ctrl<&F::RichEdit1>(nullptr, 794, 176, 198, 420)
        .Suggerisce("Doppio clic: Ingrandisci")
        .Con([](TRichEdit& r) { r.ReadOnly = true; })
        .Al<&TControl::OnDblClick, &F::RichEdit1DblClick>(),
    Ctrl<&F::Button_Calcola>("Calcola", 8, 8, 80, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Consente l'analisi della prima nota magazzino con il calcolo dei vai valori")
        .Clic<&F::Button_CalcolaClick>(),
    Ctrl<&F::Button_Visualizza>("Visualizza", 96, 8, 80, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Visualizza la tabella con le nuove impostazioni")
        .Clic<&F::Button_VisualizzaClick>(),
    Ctrl<&F::Button_RicPN>("Ricerca P.N.", 184, 8, 90, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Consente la ricerca nella prima nota magazzino")
        .Clic<&F::Button_RicPNClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 282, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_log>("Storico", 370, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_logClick>(),
    Ctrl<&F::Button_Help>("Help", 458, 8, 80, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::Button_Calc>("Calcolatrice", 546, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_CalcClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 644, 8, 80, kAltezzaBottone).Su<&F::Panel1>(),
};

// The columns each view ticks.
const std::vector<int> kViste[7] = {{4, 5},  {10, 11, 12, 13, 14, 15}, {6, 7, 8, 9, 10}, {3, 16},
                                   {8, 17, 18, 19, 20, 21}, {3, 14, 16}, {}};

// The year is narrowed to 16 bits, so it must be a plain calendar year. CheckBox2Click passes only
// years from 1900 up to last year.
TDateTime FineAnno(int anno) { return EncodeDate(static_cast<uint16_t>(anno), 12, 31); }

}  // namespace

// The column print flags of the printout, kept for the run of the program (empty: every column).
std::string FlagStampaRotazione;
// Emptying the string brings the printout back to every column.
void AzzeraStampaRotazione() { FlagStampaRotazione.clear(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStampaRotazione);

}  // namespace qoPnMRotWin

// The order counts: the controls are laid out first, then given their values, and the column list
// is filled before a view is chosen, because VistaClick ticks the list's items by position.
TFormPnMRot::TFormPnMRot() : TForm("TFormPnMRot") {
  HelpFile = "magazzino\\rotazione_magazzino.html";
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi, .Aiuto = &Button_Help, .Simboli = false},
                  PostoCornice::Conservato);
  Cornice.PaginaGuida = HelpFile;
  DisponiFinestra(*this, qoPnMRotWin::kFinestra, qoPnMRotWin::kControlli);
  JvSg.OnDrawCell = Evento(this, &TFormPnMRot::JvSgDrawCell);
  SpinEdit1.Value = DataOggi.AnnoOggi;
  DateTimePicker1.Date = Date();
  // Columns 0 to 2 are always shown and have no tick, so item i stands for column i + 3: 22 items
  // for the 25 columns.
  for (int c = 3; c < kColonneRotazione; ++c) CheckListBox1.Items.Add(kTitoliRotazione[c]);
  RadioButton1.Checked = true;
  // Called by hand so that the year and date controls match the box, which the control table
  // ticks: the year shows, the date is hidden.
  CheckBox2Click(nullptr);
}

// Loads the items into the window. It must run before the window is shown and after the view and
// ticks are restored, since it ends by drawing the chosen columns.
void TFormPnMRot::PreparaGriglia(int selezionati) {
  // This button's visibility is also the switch that VistaClick and OpzioneClick read: above 3000
  // items they leave the grid alone until the button is pressed. With exactly 3000 they still
  // redraw at once.
  Button_Visualizza.Visible = selezionati > 3000;
  Button_Visualizza.Enabled = false;
  // The caller counted the selection before this call, which can deselect items, so the count may
  // be higher than the number of item rows.
  Nascosta = PreparaRigheRotazione(ArchArticoli);
  Risultati = false;
  // Fields 65 to 67 are written only where the archive has one of them.
  bool campi = false;
  if (ArchArticoli)
    for (int d : {65, 66, 67}) campi = campi || TrovaCampoDef(ArchArticoli, d) > 0;
  // Opzioni counts a hidden box as not ticked, so without any of the three fields no update is
  // asked for.
  CheckBox3.Visible = campi;
  MostraColonne();
  Changed();
}

// Returns table columns, not list positions, in rising order: ticks on items 1 and 2 give 4 and 5.
std::vector<int> TFormPnMRot::ColonneScelte() const {
  std::vector<int> c;
  for (int i = 0; i < CheckListBox1.Items.Count(); ++i)
    if (CheckListBox1.Checked(i)) c.push_back(i + 3);
  return c;
}

// Rebuilds the grid from Nascosta, which keeps all the columns and is not changed here. Beyond
// column 2 a grid column is therefore not the table column of the same number: with 4 and 5
// chosen, grid column 3 shows table column 4.
void TFormPnMRot::MostraColonne() {
  // Risultati keeps the null rows in until there are figures; before a calculation no item has
  // loads or sales, and the box would empty the list.
  const RigheRotazione v = VistaRotazione(Nascosta, ColonneScelte(), CheckBox4.Checked, Risultati);
  JvSg.ColCount = static_cast<int>(v.empty() ? 3 : v[0].size());
  JvSg.RowCount = static_cast<int>(v.size());
  for (size_t r = 0; r < v.size(); ++r) JvSg.SetRowCells(static_cast<int>(r), v[r]);
  AdattaColonneGriglia(JvSg, 0, JvSg.ColCount - 1, 0, JvSg.RowCount - 1, 2, false);
  JvSg.Changed();
}

// Anno and DataFine are both filled whichever is visible; AnnoIntero tells the calculation which
// one counts.
OpzioniRotazione TFormPnMRot::Opzioni() const {
  OpzioniRotazione o;
  o.AnnoIntero = CheckBox2.Checked;
  o.Anno = SpinEdit1.Value;
  o.DataFine = DateTimePicker1.Date;
  o.MostraErrori = CheckBox1.Checked;
  o.AggiornaCampi = CheckBox3.Visible && CheckBox3.Checked;
  o.SenzaProduzione = CheckBox_Prod.Checked;
  return o;
}

// Runs the calculation on Nascosta and repeats it at most once, after a rewrite of the journal. If
// the rewrite fails or the second run stops too, the window is left without results.
void TFormPnMRot::Calcola() {
  const OpzioniRotazione o = Opzioni();
  bool riscrivere = false;
  EsitoRotazione e = ElaboraRotazione(o, Nascosta, riscrivere, &ProgressBar1);
  if (e == EsitoRotazione::FuoriOrdine && riscrivere) {
    int anno = o.Anno, m, g;
    // With a closing date the year field is hidden and may hold another year, so the journal to
    // rewrite comes from the date: 15/03/2023 rewrites 2023 whatever the field says.
    if (!o.AnnoIntero) DecodeDate(o.DataFine, anno, m, g);
    if (RiscriviPnotaMagAnno(anno)) e = ElaboraRotazione(o, Nascosta, riscrivere, &ProgressBar1);
  }
  // Any outcome but Fatto clears the flag, so figures of an earlier run no longer count as present
  // and null rows are not removed.
  Risultati = e == EsitoRotazione::Fatto;
  Button_Visualizza.Enabled = Risultati;
  MostraColonne();
}

void TFormPnMRot::Ordina(bool crescente) {
  // The view is sorted; a later rebuild of the view starts again from the calculation's order.
  const int c = JvSg.Col;
  // Four rows are not items: the headers, the empty row, "Totali" and "Media". A grid of 14 rows
  // has 10 items.
  const int righe = JvSg.RowCount - 4;
  if (OrdinamentoRinunciato(righe)) return;
  AggiornaTestoAttesa("Ordino Tabella");
  RigheRotazione v;
  // Every row is copied, headers and totals included, so that the sorted rows go back to the grid
  // under the same indexes.
  for (int r = 0; r < JvSg.RowCount; ++r) v.push_back(JvSg.Rows(r));
  OrdinaRigheRotazione(v, c, crescente);
  for (size_t r = 0; r < v.size(); ++r) JvSg.SetRowCells(static_cast<int>(r), v[r]);
  AdattaColonneGriglia(JvSg, 0, JvSg.ColCount - 1, 0, JvSg.RowCount - 1, 2, false);
  JvSg.Changed();
}

// The title follows the view button, not the ticks, which may have been changed by hand since. The
// last three views use the window's caption.
std::string TFormPnMRot::TitoloStampa() const {
  std::string t = RadioButton1.Checked                           ? "Calcolo della Rotazione della Quantità del Magazzino"
                  : RadioButton2.Checked || RadioButton3.Checked ? "Calcolo del Margine lordo di guadagno"
                  : RadioButton4.Checked                         ? "Calcolo della Rotazione del Valore del Magazzino"
                                                                 : Caption;
  if (CheckBox2.Checked) return FormattaDataStampa() + t + " anno " + std::to_string(SpinEdit1.Value);
  int y, m, g;
  // DecodeDate gives the year first, while FormattaData is passed the day first.
  DecodeDate(DateTimePicker1.Date, y, m, g);
  return FormattaDataStampa() + t + " dal 01/01 al " + FormattaData(g, m, y);
}

void TFormPnMRot::CheckBox2Click(TObject*) {
  const bool anno = CheckBox2.Checked;
  Label_Anno.Visible = anno;
  SpinEdit1.Visible = anno;
  Label_Data.Visible = !anno;
  DateTimePicker1.Visible = !anno;
  if (!anno) {
    const int y = SpinEdit1.Value;
    // Each time the box is cleared the date is proposed afresh: 31 December for a past year, today
    // for the current or a later one. If this year were 2025, 2023 would give 31/12/2023 and 2025
    // today's date.
    DateTimePicker1.Date = y >= DataOggi.AnnoOggi || y < 1900 ? Date() : qoPnMRotWin::FineAnno(y);
  }
  Changed();
}

// Finds the view from the buttons rather than from the sender, and rewrites every tick, so ticks
// set by hand are lost.
void TFormPnMRot::VistaClick(TObject*) {
  const TRadioButton* b[7] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                              &RadioButton5, &RadioButton6, &RadioButton7};
  for (int i = 0; i < 7; ++i) {
    if (!b[i]->Checked) continue;
    for (int k = 0; k < CheckListBox1.Items.Count(); ++k) {
      const std::vector<int>& v = qoPnMRotWin::kViste[i];
      // The last view has an empty column list and is recognised by its index, 6, which ticks
      // everything. For the first view, columns 4 and 5 tick items 1 and 2.
      CheckListBox1.Checked(k) = i == 6 || std::find(v.begin(), v.end(), k + 3) != v.end();
    }
  }
  CheckListBox1.Changed();
  if (!Button_Visualizza.Visible) MostraColonne();
}

// Serves the null rows and the production boxes. The second is read only by Opzioni, so it changes
// the figures at the next "Calcola", not at this redraw.
void TFormPnMRot::OpzioneClick(TObject*) {
  if (!Button_Visualizza.Visible) MostraColonne();
}

// A single tick redraws at once, even when "Visualizza" is shown.
void TFormPnMRot::CheckListBox1ClickCheck(TObject*) { MostraColonne(); }
void TFormPnMRot::Button_CalcolaClick(TObject*) { Calcola(); }
void TFormPnMRot::Button_VisualizzaClick(TObject*) { MostraColonne(); }
void TFormPnMRot::Button_CrescClick(TObject*) { Ordina(true); }
void TFormPnMRot::Button_DecrClick(TObject*) { Ordina(false); }

void TFormPnMRot::Button_RicPNClick(TObject*) {
  // On the header row the search opens with no item code. If the search routine is not set, the
  // button does nothing.
  if (ApriRicercaPnotaMag) ApriRicercaPnotaMag(JvSg.Row > 0 ? std::string(JvSg.Cells(1, JvSg.Row)) : "", "", true);
}

void TFormPnMRot::Button_StampaClick(TObject*) {
  // The last three rows are passed apart from the items: with 10 items, RowCount - 3 is 11, the
  // empty row, and RowCount - 1 is 13, "Media". The column flags outlive the window, so the next
  // printout starts from them.
  StampaDatiGriglia(JvSg, 33, 0, JvSg.ColCount - 1, 0, JvSg.RowCount - 3, JvSg.RowCount - 1, {1, 2, 22}, qoPnMRotWin::FlagStampaRotazione,
                    TitoloStampa(), "");
}

void TFormPnMRot::Button_logClick(TObject*) { MostraStorico(Caption, kLogRotazione); }
void TFormPnMRot::Button_CalcClick(TObject*) { MostraCalcolatrice("", false); }

void TFormPnMRot::JvSgClick(TObject*) {
  // The title is read from row 0, so a click on any row of a column serves.
  const std::string titolo = JvSg.Cells(JvSg.Col, 0);
  Button_Cresc.Hint = "Ordinamento Crescente rispetto alla colonna \"" + titolo + "\"";
  Button_Decr.Hint = "Ordinamento Decrescente rispetto alla colonna \"" + titolo + "\"";
  GroupBox2.Hint = FormattaVoceOrdinaColonna(titolo);
  // The help note of the column.
  const std::string nota = PercorsoNotaColonnaRotazione(titolo);
  // The note is loaded only when the column changes. A missing note is remembered too and is not
  // looked for again until another column is clicked.
  if (nota == NotaColonna) return;
  NotaColonna = nota;
  if (FileExists(nota)) {
    RichEdit1.LoadFromFile(nota);
    NotaAiuto.FileNotaAiuto = nota;
  } else {
    RichEdit1.Clear();
    // Cleared along with the text, so that the shared name does not stay on the previous column's
    // note.
    NotaAiuto.FileNotaAiuto.clear();
  }
}

void TFormPnMRot::RichEdit1DblClick(TObject*) { MostraNotaAiuto(); }

// The grid's default drawing is off, so each cell's text and background are painted here.
void TFormPnMRot::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Fixed is tested first in both colours, so a cell both fixed and focused is drawn as fixed.
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // The title in row 0 and the label in column 2 let the colours follow the column shown and mark
  // the "Totali" and "Media" rows.
  const AspettoCellaRotazione a =
      AspettoCellaRotazioneGriglia(ACol, ARow, JvSg.Cells(ACol, 0), testo, JvSg.Cells(2, ARow), ARow == JvSg.Row,
                                   ColoriFinestre.ColoreEvidenzia1, ParametriSys.ColoreRigheGriglia);
  cv->Font.Color = a.Testo;
  cv->Brush.Color = a.Sfondo;
  // Figures end 3 pixels before the right edge: with the edge at 100 and a text 40 wide, drawing
  // starts at 57.
  if (a.Destra)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void CalcolaRotazioneMagazzino() {
  RecArchivio* a = ArchArticoli;
  if (!a) return;
  if (!ControllaAccesso(TrovaModuloAnagrafica(a->TipoArc7), true, true) || !ControllaAccesso(12, true, true)) return;
  // A search that is not set or returns false ends the routine before any window is created.
  if (!ApriRicerca || !ApriRicerca(a, "Articoli su cui effettuare il calcolo", false, true, false, false, false, false))
    return;
  TFormPnMRot f;
  // The view and the column ticks remembered from the last opening ("Redditività" comes back as
  // "tutti"); the ticks only when one is set.
  TRadioButton* viste[7] = {&f.RadioButton1, &f.RadioButton2, &f.RadioButton3, &f.RadioButton4,
                            &f.RadioButton5, &f.RadioButton6, &f.RadioButton7};
  const int vista = UltPnMag.PnMRotVal2;
  // A remembered value outside 0 to 6 falls back to the first view.
  viste[vista >= 0 && vista < 7 ? vista : 0]->Checked = true;
  const std::string& spunte = UltPnMag.PnMRotVal1;
  // Letter i belongs to column i + 3, so "NSS" ticks columns 4 and 5. This follows the choice of
  // the view, whose handler would overwrite the ticks; a shorter string leaves the remaining items
  // as they are.
  if (spunte.find('S') != std::string::npos)
    for (int i = 0; i < f.CheckListBox1.Items.Count() && i < static_cast<int>(spunte.size()); ++i)
      f.CheckListBox1.Checked(i) = spunte[static_cast<size_t>(i)] == 'S';
  f.CheckBox1.Checked = UltPnMag.PnMagErratiOk;
  f.PreparaGriglia(ContaValidoSel(a->PElemtr));
  // Set after PreparaGriglia has sized the grid; column 3 is the first of the chosen ones.
  f.JvSg.Col = 3;
  f.ShowModal();
  int scelta = 0;
  for (int i = 0; i < 7; ++i)
    if (viste[i]->Checked) scelta = i;
  // Only the view changes from 5 to 6; the ticks are saved as they stand, so "tutti" can come back
  // with just the columns of "Redditività" ticked.
  UltPnMag.PnMRotVal2 = scelta == 5 ? 6 : scelta;
  std::string t;
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) t += f.CheckListBox1.Checked(i) ? 'S' : 'N';
  UltPnMag.PnMRotVal1 = t;
  UltPnMag.PnMagErratiOk = f.CheckBox1.Checked;
}
