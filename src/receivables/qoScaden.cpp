/*
 * Shows the due dates of the loaded register as text in a grid, totals them and, when editing,
 * turns the text back into records. Prepara fills JvSg from ListeScadenze and, in modify mode,
 * parks the hidden due dates in JvSg2. From then on the cells are the working copy: handlers
 * change text, set Modificato and mostly rerun CalcolaTotali. SalvaScheda checks both grids first,
 * then rebuilds the list from them and writes it. ApriSchedaScadenze runs the sequence: construct,
 * Prepara, ShowModal, then read Risultato.
 */
#include "receivables/qoScaden.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglScad.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoServTab.h"
#include "common/qoServizi.h"
#include "common/qoTabell.h"
#include "common/qoTestoTemp.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"
#include "receivables/qoScadenForm.h"

namespace qoScaden {
namespace {

constexpr int kRigheNuove = 100;
// The key under which the column widths are loaded and saved; the calls that load them and the one
// that saves them must share it, or the user's widths would not come back.
const char* const kNomeGriglia = "Scaden";


// Amounts live in the grid as text, so writing a cell and reading it back must use this same
// format, or a saved amount could differ from the one shown.
int Formato() { return ParametriSys.FormatoImportiScad; }

bool Blank(const std::string& s) { return TogliSpazi(s).empty(); }

// Decides whether a row counts as paid, in the totals, in the key handler and in saving: a first
// letter P in either case is enough, so "pagata" counts and a blank does not.
bool IniziaConP(const std::string& s) {
  const std::string t = TogliSpazi(s);
  return !t.empty() && (t[0] == 'P' || t[0] == 'p');
}

// A date cell read strictly: false for a text that is not a calendar date.
bool LeggiDataCella(const std::string& testo, int& g, int& m, int& a) {
  // The date reader takes any letter as a separator ("ieri" would be today): a cell holds digits
  // and separators only, month names aside.
  const std::string t = SostituisciNomeMese(TogliSpazi(testo));
  // Without a digit the text is refused before the lenient reader sees it; this also covers the
  // empty cell, so callers that allow a blank date must test for it themselves.
  if (t.find_first_of("0123456789") == std::string::npos) return false;
  if (t.find_first_not_of("0123456789/-. ") != std::string::npos) return false;
  int16_t gg = 0, mm = 0, aa = 0;
  if (!LeggiData(t, gg, mm, aa)) return false;
  if (!IsValidDate(aa, mm, gg)) return false;
  // The outputs are written only once the date has passed each check, so after a false result the
  // caller's variables still hold their earlier values.
  g = gg, m = mm, a = aa;
  return true;
}

std::string Oggi() {
  int a = 0, m = 0, g = 0;
  DecodeDate(Date(), a, m, g);
  return FormattaData(g, m, a);
}

const char* const kIntestazioni[TFormScaden::kColonne] = {"",     "Data", "Descrizione", "Importo",
                                                          "Tipo", "P",    "Data Pag.",   "Annotazioni"};

void Intestazioni(TStringGrid& g) {
  for (int c = 0; c < TFormScaden::kColonne; ++c) g.Cells(c, 0) = kIntestazioni[c];
}

// Writes one record as cell text; SalvaScheda reads the same columns back, so a new field to be
// kept needs a column here and a read there. A zero day or month gives an empty date cell, which
// ControllaRighe refuses if the row has a description.
void RigaScadenza(TStringGrid& g, int r, const RecGSCA& s) {
  g.Cells(TFormScaden::kGiorno, r) = s.SG && s.SM ? NomeGiornoBreve(s.SG, s.SM, s.SA) : std::string();
  g.Cells(TFormScaden::kData, r) = s.SG && s.SM ? FormattaData(s.SG, s.SM, s.SA) : std::string();
  g.Cells(TFormScaden::kDescrizione, r) = s.Annotz;
  g.Cells(TFormScaden::kImporto, r) = FormattaNumero(Formato(), true, s.IMPORTO);
  g.Cells(TFormScaden::kTipo, r) = s.TIPOSC;
  g.Cells(TFormScaden::kPagato, r) = std::string(1, s.Pagato == 'P' ? 'P' : ' ');
  g.Cells(TFormScaden::kDataPag, r) = s.DataPag ? FormattaDataCompatta(s.DataPag) : std::string();
  g.Cells(TFormScaden::kNote, r) = s.NotePag;
}

// Changed is called just for a real change of visibility, so setting the same state again costs no
// repaint.
void Mostra(TControl& c, bool v) {
  if (c.Visible == v) return;
  c.Visible = v;
  c.Changed();
}

using F = TFormScaden;
constexpr DatiFinestra kFinestra{.Nome = "FormScaden", .Caption = "Scadenze", .Larghezza = 860, .Altezza = 480,
                                 .AnteprimaTasti = true};
constexpr int kB = kAltezzaBottone;
constexpr auto kDestra = TAnchors(akTop | akRight);
// Both grids take the same shape, which lets the row check and the save address either one with
// the same column constants. Row 0 holds the headings, so data loops start at 1, and the fixed
// first column keeps the weekday out of editing.
constexpr auto kGriglia = [](TStringGrid& g) {
  g.ColCount = TFormScaden::kColonne;
  g.RowCount = 2;
  g.FixedCols = 1;
  g.FixedRows = 1;
};
// Bottom-aligned panels stack by their present place: the button bar was laid along the bottom
// before the window had its size, so a panel that starts higher stays above it.
constexpr auto kSopraBarra = [](TPanel& p) { p.Top = -1000; };
// Lays out the controls and ties most of them to their handlers. BitBtn1 and BitBtn_Help have no
// click handler here because the constructor hands them to Cornice as the cancel and help buttons.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel_Cerca>().Allinea(alTop, 32).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Ric>("Cerca:", 8, 9, 40, 13),
    Ctrl<&F::ComboBox_Ric>(nullptr, 52, 5, 220, 21)
        .Suggerisce("Consente di ricercare un valore in tabella")
        .Al<&TComboBox::OnChange, &F::ComboBox_RicChange>(),
    Ctrl<&F::JvXPButton_Ric>("Continua", 276, 4, 70, 23)
        .Suggerisce("Consente di continuare la ricerca")
        .Clic<&F::JvXPButton_RicClick>(),
    Ctrl<&F::Label_Scadenzario>("Scadenzario: ", 560, 9, 292, 13).Ancora(kDestra),
    Ctrl<&F::Panel_Totali>().Con(kSopraBarra).Allinea(alBottom, 44).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label_Pagate>("Pagate", 120, 2, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_NonPagate>("Non pagate", 250, 2, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_Sommano>("Sommano", 380, 2, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_Totali>("Totali", 8, 16, 100, 13),
    Ctrl<&F::Label_TotP>("", 120, 16, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_TotN>("", 250, 16, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_TotS>("", 380, 16, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_Parziali>("Parziali", 8, 29, 100, 13),
    Ctrl<&F::Label_ParP>("", 120, 29, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_ParN>("", 250, 29, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::Label_ParS>("", 380, 29, 120, 13).Con([](TLabel& l) { l.Alignment = taRightJustify; }),
    Ctrl<&F::BitBtn_Pagata>("Pagata", 6, 8, 56, kB)
        .Suggerisce("Imposta come pagata la scadenza attiva")
        .Clic<&F::BitBtn_PagataClick>(),
    Ctrl<&F::BitBtn_Cancella>("Cancella", 64, 8, 60, kB)
        .Suggerisce("Cancella la scadenza presente sulla riga attiva")
        .Clic<&F::BitBtn_CancellaClick>(),
    Ctrl<&F::SpeedButton1>("+1 Anno", 126, 8, 56, kB)
        .Suggerisce("Trasferisce la scadenza all'anno successivo")
        .Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::SpeedButton2>("Annuale", 184, 8, 56, kB)
        .Suggerisce("Imposta annuale la scadenza attiva")
        .Clic<&F::SpeedButton2Click>(),
    Ctrl<&F::JvXPButton1>("Tipo", 242, 8, 44, kB)
        .Suggerisce("Visualizza la tabella con il tipo scadenze")
        .Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::Button_Conv>("Lire", 288, 8, 40, kB).Clic<&F::Button_ConvClick>(),
    Ctrl<&F::BitBtn_Stampa>("Stampa", 338, 8, 60, kB)
        .Suggerisce("Consente la stampa di tutte le scadenze in tabella")
        .Clic<&F::BitBtn_StampaClick>(),
    Ctrl<&F::Button_Colonne>("Colonne", 400, 8, 60, kB)
        .Suggerisce("Modifica la larghezza delle colonne in modo automatico o ripresenta l\u2019ultima impostazione")
        .Clic<&F::Button_ColonneClick>(),
    Ctrl<&F::CheckBox_col>(nullptr, 462, 12, 17, 17),
    Ctrl<&F::Button_Calc>("Calc.", 482, 8, 44, kB).Suggerisce("Calcolatrice").Clic<&F::Button_CalcClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 600, 8, 60, kB),
    Ctrl<&F::BitBtn2>("Salva", 666, 8, 90, kB).Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn1>("Chiudi", 762, 8, 90, kB),
    Ctrl<&F::JvSg>()
        .Allinea(alClient)
        .Con(kGriglia)
        .Con([](TStringGrid& g) { g.TabStop = true; })
        .Clic<&F::JvSgClick>()
        .Al<&TControl::OnDblClick, &F::JvSgDblClick>()
        .Al<&TWinControl::OnKeyDown, &F::JvSgKeyDown>(),
    Ctrl<&F::JvSg2>().Nascosta().Con(kGriglia),
};

}  // namespace
}  // namespace qoScaden

// Builds and wires the window without data; Prepara has to run before ShowModal to fill the grid
// and set the mode.
TFormScaden::TFormScaden() : TForm("TFormScaden") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn1, .Aiuto = &BitBtn_Help, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormScaden::FormShow);
  DisponiFinestra(*this, qoScaden::kFinestra, qoScaden::kControlli);
  OnResize = Evento(this, &TFormScaden::FormResize);
  OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
  JvSg.OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) { JvSgDrawCell(s, c, r, rc, st); };
  // "Colonne" is a preference: the next opening, in this run or the next, starts from it.
  CheckBox_col.OnClick = [this](TObject*) { UltScadenze.ScadenColoreOk = CheckBox_col.Checked; };
}

void TFormScaden::Prepara(bool modifica, bool avanti, bool conversione, const std::string& paginaGuida) {
  using namespace qoScaden;
  Modifica = modifica;
  // BitBtn2 serves as "Salva" or as "Avanti", so the two modes exclude each other and modify wins.
  Avanti = avanti && !modifica;
  Modificato = false;
  Risultato = false;
  Cornice.PaginaGuida = paginaGuida;
  CheckBox_col.Checked = UltScadenze.ScadenColoreOk;
  Caption = "Scadenzario " + ScadenzarioAttivo.DescrScadenzario;

  int mostrate = 0, nascoste = 0;
  // Hidden due dates are counted apart only when editing. With 10 due dates, 3 of them hidden,
  // modify gives JvSg 7 + 100 = 107 rows and JvSg2 3 + 3 = 6; a view gives JvSg 110 rows, of which
  // 7 are filled. The heading row is part of these counts.
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) (s->Nascondi3 && Modifica ? nascoste : mostrate) += 1;
  JvSg.ClearCells();
  JvSg.RowCount = mostrate + kRigheNuove;
  JvSg2.ClearCells();
  JvSg2.RowCount = Modifica ? nascoste + 3 : 2;
  Intestazioni(JvSg);
  Intestazioni(JvSg2);
  int r = 1, r2 = 1;
  for (RecGSCA* s = ListeScadenze.PrimaScadenza; s; s = s->Psucc) {
    if (!s->Nascondi3)
      RigaScadenza(JvSg, r++, *s);
    else if (Modifica)
      RigaScadenza(JvSg2, r2++, *s);
  }
  // After the loop r is the first row below the shown due dates, so editing starts on a blank line
  // ready for a new entry; a view starts at the top.
  JvSg.Row = Modifica ? std::min(r, JvSg.RowCount - 1) : 1;
  JvSg.Col = kData;

  if (Modifica)
    JvSg.Options = JvSg.Options | goEditing | goTabs;
  else
    JvSg.Options = JvSg.Options & ~(goEditing | goTabs);
  BitBtn2.Caption = Modifica ? "Salva" : "Avanti";
  BitBtn2.Hint = Modifica ? "Salva le modifiche effettuate sulle scadenze"
                          : "Visualizza eventuali altre scadenze relative ad altri scadenzari";
  Mostra(BitBtn2, Modifica || Avanti);
  BitBtn2.Default = Avanti;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn_Pagata, &BitBtn_Cancella, &SpeedButton1, &SpeedButton2,
                                                      &JvXPButton1})
    Mostra(*c, Modifica);
  Button_Conv.Hint = "Effettua la conversione di tutti gli importi presenti nella scheda in Lire";
  Mostra(Button_Conv, Modifica && conversione);
  Label_Scadenzario.Caption = "Scadenzario: " + ScadenzarioAttivo.DescrScadenzario;
  Mostra(Label_Scadenzario, Avanti);
  JvXPButton_Ric.Enabled = false;
  // Cleared before the first totals so that a wrong amount is reported once for this showing.
  segnalato_ = false;
  CalcolaTotali();
}

// Searches from the bottom, so gaps between filled rows do not end the range. Row 1 is returned
// untested: the result is 1 both when only that row is filled and when the column is empty.
int TFormScaden::UltimaRigaPiena(int c) const {
  for (int r = JvSg.RowCount - 1; r > 1; --r)
    if (!qoScaden::Blank(JvSg.Cells(c, r))) return r;
  return 1;
}

// Adds up the amounts down to the last filled one, splitting them by the paid mark. It depends on
// the current row as well as on the cells, so it must run again after either changes.
void TFormScaden::CalcolaTotali() {
  using namespace qoScaden;
  const int a = UltimaRigaPiena(kImporto);
  const int corrente = JvSg.Row;
  double pagate = 0, nonPagate = 0;
  bool errore = false;
  auto f = [](double x) { return FormattaNumero(Formato(), false, x); };
  Label_ParP.Caption = Label_ParN.Caption = Label_ParS.Caption = "";
  for (int r = 1; r <= a && r < JvSg.RowCount; ++r) {
    const std::string t = TogliSpazi(JvSg.Cells(kImporto, r));
    double v = 0;
    // An unreadable amount counts as zero and the sum goes on, so one bad cell does not blank the
    // totals; an empty amount is no error.
    if (!t.empty() && !ConvertiTestoNumero(t, v, Formato())) errore = true, v = 0;
    (IniziaConP(JvSg.Cells(kPagato, r)) ? pagate : nonPagate) += v;
    // The partials are the running sums up to and including the current row. With 100 paid, 50
    // unpaid, 30 paid and the second row current, they read 100, 50 and 150, while the totals read
    // 130, 50 and 180. On the last filled row or below they stay empty, as they would equal the
    // totals.
    if (r == corrente && r < a) {
      Label_ParP.Caption = f(pagate);
      Label_ParN.Caption = f(nonPagate);
      Label_ParS.Caption = f(pagate + nonPagate);
    }
  }
  Label_TotP.Caption = f(pagate);
  Label_TotN.Caption = f(nonPagate);
  Label_TotS.Caption = f(pagate + nonPagate);
  // A row that already has a mark in the P column cannot be marked again, which keeps its payment
  // date from being replaced by today's.
  BitBtn_Pagata.Enabled = Blank(JvSg.Cells(kPagato, corrente));
  // Once a showing: the totals run on every click.
  if (errore && !segnalato_) {
    segnalato_ = true;
    MostraErrore("Dati numerici errati");
  }
}

// The weekday is derived from the date cell, so code that changes the date calls this afterwards;
// an unreadable date clears it.
void TFormScaden::ScriviGiorno(int r) {
  int g = 0, m = 0, a = 0;
  JvSg.Cells(kGiorno, r) = qoScaden::LeggiDataCella(JvSg.Cells(kData, r), g, m, a) ? NomeGiornoBreve(g, m, a) : "";
}

void TFormScaden::ImpostaModificato() { Modificato = true; }

// Enter and Tab confirm a cell: its text is tidied and put in the form its column expects. Other
// keys are left to the grid.
void TFormScaden::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  using namespace qoScaden;
  if (Key != VK_RETURN && Key != VK_TAB) return;
  if (!Modifica) return;
  TStringGrid& g = JvSg;
  const int c = g.Col, r = g.Row;
  Modificato = true;
  // "+" repeats the cell above, as a ditto mark on paper.
  if (r >= 2 && std::string(g.Cells(c, r)) == "+")
    g.Cells(c, r) = std::string(g.Cells(c, r - 1));
  else
    g.Cells(c, r) = TogliSpazi(PulisciTesto(g.Cells(c, r)));
  const std::string t = g.Cells(c, r);
  switch (c) {
    case kData:
      // Confirming an empty date fills in today, whereas an empty payment date further down stays
      // empty, since it means that no payment date is known.
      g.Cells(c, r) = t.empty() ? Oggi() : ControllaData(t);
      ScriviGiorno(r);
      break;
    case kImporto:
      if (!t.empty()) g.Cells(c, r) = ControllaNumero(t, Formato());
      break;
    case kTipo:
      g.Cells(c, r) = Maiuscolo(t);
      break;
    case kPagato:
      g.Cells(c, r) = IniziaConP(t) ? "P" : " ";
      break;
    case kDataPag:
      if (!t.empty()) g.Cells(c, r) = ControllaData(t);
      break;
    default:
      break;
  }
  // The totals are refreshed here as well as after the row move below, because Tab, or Enter in
  // the P column, does not reach that second call.
  if (c == kImporto || c == kPagato) CalcolaTotali();
  if (Key == VK_RETURN) {
    // Enter follows the usual entry path: date, description, amount, then the date of the next
    // row. Kind, paid mark and payment date are passed over unless the user goes there, and from
    // those Enter runs on to the notes before it changes row.
    if (c == kImporto || c == kNote) {
      if (r < g.RowCount - 1) {
        g.Row = r + 1;
        g.Col = kData;
      }
      CalcolaTotali();
    } else if (c < kColonne - 1) {
      g.Col = c + 1;
    }
    // The key is consumed so that the grid does not act on Enter a second time; Tab is passed on
    // and the grid does its own move.
    Key = 0;
  }
  g.Changed();
}

void TFormScaden::JvSgClick(TObject*) { CalcolaTotali(); }

void TFormScaden::JvSgDblClick(TObject*) {
  if (Modifica && JvSg.Col == kTipo) JvXPButton1Click(nullptr);
}

void TFormScaden::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Heading and focused cells are painted and left at once, so the row colours below cannot cover
  // the selection.
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == kData                        ? TColor(0x800000)
                   : ACol == kImporto                   ? TColor(0x000080)
                   : ACol == kPagato || ACol == kDataPag ? TColor(0x0000FF)
                                                        : clBlack;
  TColor sfondo;
  if (ARow == JvSg.Row && ParametriSys.EvidenziaRigaAttivaOk)
    sfondo = Modifica ? ColoriFinestre.ColoreEvidenzia1 : ColoriFinestre.ColoreEvidenzia2;
  else
    sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  // The shade is taken from the background just chosen, so the amount column stands out on striped
  // rows and on the highlighted row alike; it must follow that choice.
  if (ACol == kImporto) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  if (ACol == kImporto)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormScaden::ComboBox_RicChange(TObject*) {
  JvXPButton_Ric.Enabled = CercaRapidaJvGriglia(1, 1, 1, 1, ColTrovata, JvSg, ComboBox_Ric);
}

void TFormScaden::JvXPButton_RicClick(TObject*) {
  // The search resumes one row below the current one; on the last row there is nothing left to
  // search, and only the text is added to the box's list.
  if (JvSg.Row + 1 < JvSg.RowCount)
    JvXPButton_Ric.Enabled = CercaRapidaJvGriglia(1, 1, JvSg.Row + 1, 1, ColTrovata, JvSg, ComboBox_Ric);
  AggiungiVoceCombo(ComboBox_Ric);
}

void TFormScaden::BitBtn_PagataClick(TObject*) {
  const int r = JvSg.Row;
  JvSg.Cells(kPagato, r) = "P";
  JvSg.Cells(kDataPag, r) = qoScaden::Oggi();
  ImpostaModificato();
  CalcolaTotali();
}

// Blanks the cells and leaves the row in place. The due date disappears at the save, which skips
// rows without a description.
void TFormScaden::BitBtn_CancellaClick(TObject*) {
  const int r = JvSg.Row;
  for (int c = 0; c < kColonne; ++c) JvSg.Cells(c, r) = "";
  ImpostaModificato();
  CalcolaTotali();
}

void TFormScaden::SpeedButton1Click(TObject*) {
  const int r = JvSg.Row;
  int g = 0, m = 0, a = 0;
  // Without a readable date there is nothing to move, so the row and Modificato stay untouched.
  if (!qoScaden::LeggiDataCella(JvSg.Cells(kData, r), g, m, a)) return;
  // 29 February has no twin in the next year: the last day of February.
  a += 1;
  // From 29/02/2024 the year becomes 2025, GiorniMese gives 28 and the result is 28/02/2025. The
  // year must be raised before this line, since the limit is that of the new year.
  g = std::min(g, GiorniMese(m, a));
  JvSg.Cells(kData, r) = FormattaData(g, m, a);
  JvSg.Cells(kPagato, r) = "";
  ScriviGiorno(r);
  ImpostaModificato();
  CalcolaTotali();
}

void TFormScaden::SpeedButton2Click(TObject*) {
  JvSg.Cells(kTipo, JvSg.Row) = "ANNUALE";
  ImpostaModificato();
}

void TFormScaden::JvXPButton1Click(TObject*) {
  JvSg.Col = kTipo;
  std::string valore = JvSg.Cells(kTipo, JvSg.Row);
  ApriTabella("Tipo Scadenza", "TipoScad", valore, false, true, true, -1, valore);
  // The choice is compared in capitals, the form in which kinds are stored, so closing the table
  // on the same kind does not mark the card as changed.
  if (Maiuscolo(valore) != std::string(JvSg.Cells(kTipo, JvSg.Row))) {
    JvSg.Cells(kTipo, JvSg.Row) = Maiuscolo(valore);
    ImpostaModificato();
  }
}

void TFormScaden::Button_ConvClick(TObject*) {
  using namespace qoScaden;
  for (int r = 1; r < JvSg.RowCount; ++r) {
    const std::string t = TogliSpazi(JvSg.Cells(kImporto, r));
    double v = 0;
    // Empty and unreadable amounts are left as they are, so a wrong text stays visible for the
    // user to correct.
    if (t.empty() || !ConvertiTestoNumero(t, v, Formato())) continue;
    JvSg.Cells(kImporto, r) = FormattaNumero(Formato(), true, ConvertiInLire(v));
  }
  ImpostaModificato();
  CalcolaTotali();
}

void TFormScaden::BitBtn_StampaClick(TObject*) {
  using namespace qoScaden;
  // The footer takes its values from the total labels, so they are brought up to date first.
  CalcolaTotali();
  // The totals go below the table as footer notes: a blank first field, then each value
  // right-aligned in a fifth of a text line.
  CalcolaCaratteriRiga();
  // With 130 characters to a line each field is 26 wide; the blank one and the three values fill
  // 104, leaving the last fifth free. The minimum of 1 keeps the width usable when the line count
  // is very small.
  const int w = std::max<int>(1, static_cast<int>(Round(Anteprima.CaratteriRiga / 5.0)));
  auto riga = [w](const std::vector<std::string>& pezzi) {
    std::string s(w, ' ');
    for (const std::string& p : pezzi) s += AllineaDestra(p, w);
    return s;
  };
  SvuotaTestoTemp();
  AggiungiRigaTemp("");
  AggiungiRigaTemp("Totali: ");
  AggiungiRigaTemp(riga({"Pagate", "Non pagate", "Sommano"}));
  AggiungiRigaTemp(riga({Label_TotP.Caption, Label_TotN.Caption, Label_TotS.Caption}));
  SalvaTestoTemp(NotePiePagina);
  // The preview works on its own copy of the grid.
  TStringGrid copia;
  copia.ColCount = kColonne;
  copia.RowCount = JvSg.RowCount;
  for (int r = 0; r < JvSg.RowCount; ++r) copia.SetRowCells(r, JvSg.Rows(r));
  for (int c = 0; c < kColonne; ++c) copia.ColWidths(c) = JvSg.ColWidths(c);
  StampaDatiGrigliaNote(copia, 9, 0, kColonne - 1, 0, UltimaRigaPiena(kDescrizione), 0, {0, 1, 2, 4, 5, 6, 7},
                        UltColonne.ColonneScaden, FormattaDataStampa() + std::string(Caption), false, true);
}

void TFormScaden::Button_ColonneClick(TObject*) {
  CheckBox_col.Checked = !CheckBox_col.Checked;
  if (CheckBox_col.Checked)
    AdattaColonne();
  else
    CaricaLarghezzeColonne(JvSg, qoScaden::kNomeGriglia);
}

void TFormScaden::Button_CalcClick(TObject*) { MostraCalcolatrice("", false); }

void TFormScaden::FormShow(TObject*) {
  ImpostaAspettoJvGriglia(JvSg);
  // Saved widths are tried only when automatic fitting is off; if none can be loaded, the columns
  // are fitted to the window anyway.
  if (CheckBox_col.Checked || !CaricaLarghezzeColonne(JvSg, qoScaden::kNomeGriglia)) AdattaColonne();
  if (Avanti && BitBtn2.CanFocus()) BitBtn2.SetFocus();
}

void TFormScaden::FormResize(TObject*) {
  if (CheckBox_col.Checked) AdattaColonne();
}

void TFormScaden::AdattaColonne() {
  // Weekday, date, description (the rest), amount, kind, P, payment date, notes.
  static constexpr int kPercento[kColonne] = {5, 10, 0, 12, 9, 4, 10, 18};
  const int w = std::max(200, JvSg.ClientWidth() - 24);  // the vertical scroll bar takes its part
  int usata = 0;
  // Sets the width and adds it to the sum in one step; the zero entry marks the description, which
  // is left for the end.
  for (int c = 0; c < kColonne; ++c)
    if (kPercento[c]) usata += JvSg.ColWidths(c) = w * kPercento[c] / 100;
  // For a client width of 824, w is 800, the other columns take 544 and the description gets 800 -
  // 544 - 8 = 248, the 8 being one pixel per column. At the smallest w of 200 the rest would be
  // 56, so the floor of 60 applies.
  JvSg.ColWidths(kDescrizione) = std::max(60, w - usata - kColonne);
}

// Checks the rows that would be saved, those with a description, and stops at the first wrong one.
// The date is required, while amount and payment date may be empty but not unreadable.
bool TFormScaden::ControllaRighe() {
  using namespace qoScaden;
  auto controlla = [](const TStringGrid& g, int r, int& errata, std::string& colonna) {
    int gg = 0, mm = 0, aa = 0;
    if (!LeggiDataCella(g.Cells(kData, r), gg, mm, aa)) return colonna = "Data", false;
    const std::string imp = TogliSpazi(g.Cells(kImporto, r));
    double v = 0;
    if (!imp.empty() && !ConvertiTestoNumero(imp, v, Formato())) return colonna = "Importo", false;
    const std::string pag = TogliSpazi(g.Cells(kDataPag, r));
    if (!pag.empty() && !LeggiDataCella(pag, gg, mm, aa)) return colonna = "Data Pag.", false;
    (void)errata;
    return true;
  };
  int errata = 0;
  std::string colonna;
  for (int r = 1; r < JvSg.RowCount; ++r) {
    if (Blank(JvSg.Cells(kDescrizione, r))) continue;
    if (!controlla(JvSg, r, errata, colonna)) {
      segnalato_ = true;  // the totals that moving the row runs would tell it without the row
      JvSg.Row = r;
      SegnalaDatiErrati(true, "riga " + std::to_string(r) + ", " + colonna);
      return false;
    }
  }
  for (int r = 1; r < JvSg2.RowCount; ++r) {
    if (Blank(JvSg2.Cells(kDescrizione, r))) continue;
    if (!controlla(JvSg2, r, errata, colonna)) {
      // JvSg2 is not on view, so there is no row to move to and the message has to name the hidden
      // due date by its number.
      SegnalaDatiErrati(true, "scadenza nascosta " + std::to_string(r) + ", " + colonna);
      return false;
    }
  }
  return true;
}

// Replaces the list in memory with what the grids hold and writes the register. False means that
// it was not saved, and the callers then keep the card open.
bool TFormScaden::SalvaScheda() {
  using namespace qoScaden;
  // The check must come before the list is emptied: a refused row then leaves the loaded due dates
  // intact.
  if (!ControllaRighe()) return false;
  LiberaScadenze();
  // Shown rows go first and hidden ones after them; leaving out JvSg2 would drop from the register
  // the due dates that the filter hid.
  for (const TStringGrid* g : {&JvSg, &JvSg2}) {
    for (int r = 1; r < g->RowCount; ++r) {
      if (Blank(g->Cells(kDescrizione, r))) continue;
      auto* s = new RecGSCA;
      int gg = 0, mm = 0, aa = 0;
      LeggiDataCella(g->Cells(kData, r), gg, mm, aa);
      // The date is stored before the payment date is read further down, because that read reuses
      // the same three variables.
      s->SG = gg, s->SM = mm, s->SA = aa;
      s->Annotz = TogliSpazi(g->Cells(kDescrizione, r));
      double v = 0;
      ConvertiTestoNumero(TogliSpazi(g->Cells(kImporto, r)), v, Formato());
      s->IMPORTO = v;
      s->TIPOSC = Maiuscolo(TogliSpazi(g->Cells(kTipo, r)));
      s->Pagato = IniziaConP(g->Cells(kPagato, r)) ? 'P' : ' ';
      // An empty payment date becomes 0, which RigaScadenza shows again as an empty cell.
      s->DataPag = LeggiDataCella(g->Cells(kDataPag, r), gg, mm, aa) ? CompattaData(gg, mm, aa) : 0;
      s->NotePag = g->Cells(kNote, r);
      AccodaScadenza(s);
    }
  }
  // The records are new and have no keys from the earlier list, so the keys are computed once all
  // are attached and before the write.
  CalcolaChiaviScadenze();
  // On a failed write Modificato stays set, so closing the card still asks whether to save.
  if (!SalvaScadenze()) return false;
  ScriviLogArchivio(6, "Mod. " + std::string(Caption));
  Modificato = false;
  return true;
}

void TFormScaden::BitBtn2Click(TObject*) {
  if (Modifica && !SalvaScheda()) return;
  // Set before the window closes, because FormCloseQuery takes it as the sign that no question is
  // needed.
  Risultato = true;
  ModalResult = mrOk;
}

// Asks about unsaved changes when the card is closed other than by BitBtn2: 1 saves, 2 closes
// without saving and another answer keeps the card open. A save that fails also keeps it open, so
// the typed rows are not lost.
void TFormScaden::FormCloseQuery(TObject*, bool& CanClose) {
  if (!Modifica || !Modificato || Risultato) return;
  switch (ChiediSalvaModifiche()) {
    case 1:
      if (!SalvaScheda()) {
        CanClose = false;
        return;
      }
      Risultato = true;
      break;
    case 2:
      break;
    default:
      CanClose = false;
      break;
  }
}

bool ApriSchedaScadenze(bool modifica, bool avanti, const std::string& paginaGuida) {
  auto f = std::make_unique<TFormScaden>();
  f->Prepara(modifica, avanti, OpzioniComuni.ComandiRiservati, paginaGuida);
  f->ShowModal();
  // Widths are stored after an editing session with automatic fitting off; fitted widths depend on
  // the window size and would overwrite the user's own.
  if (f->Modifica && !f->CheckBox_col.Checked) SaveColJvSg(f->JvSg, qoScaden::kNomeGriglia);
  UltScadenze.ScadenColoreOk = f->CheckBox_col.Checked;
  return f->Risultato;
}

// A modo other than 0 or 1 gives neither flag and so opens the card for viewing.
void ApriScadenzeModo(int modo, bool convertiImporti, const std::string& paginaGuida) {
  (void)convertiImporti;
  ApriSchedaScadenze(modo == 0, modo == 1, paginaGuida);
}
