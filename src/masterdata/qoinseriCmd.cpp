// The element entry window: showing and closing, the grid's keys and drawing, the help panel, and
// the commands of its buttons and menus.
#include <algorithm>
#include <set>

#include "archive/qoArcEle.h"
#include "archive/qoArcStr.h"
#include "archive/qoArcVal.h"
#include "archive/qoParSys.h"
#include "archive/qoServLett.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/hhLegStr.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoNonDisp.h"
#include "common/qoServStampa.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qocalcdt.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoInsMis.h"
#include "masterdata/qoCodFis.h"
#include "masterdata/qoTab_D_M.h"
#include "masterdata/qoArModR.h"
#include "masterdata/qoRicerCond.h"
#include "masterdata/qoinseri.h"
#include "masterdata/qoinseriForm.h"
#include "masterdata/qoinseriOp.h"
#include "masterdata/qoArNote.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoVsFt.h"
#include "common/qolibNumLeggi.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Beep.h"
#include "platform/os/QorFile.h"

namespace qoinseriCmd {
// Guards access to DatiCampi, whose field numbers start at 1. A null archive gives false before
// Arita is read, and ControllaNumCampo then judges the number against Arita. Row and definition
// lookups can yield 0 or a stale number, so their results go through here before being used as an
// index.
bool CampoOk(const RecArchivio* a, int campo) { return a && ControllaNumCampo(campo, a->Arita); }

// The key under which the window's position is kept: window name, dash, archive number, with 0
// when there is no archive. FormShow reads with it and FormClose writes with it, so both must
// build it the same way or the stored position is not found again.
std::string NomePosizione(const TFormInser& f) {
  return f.Name + "-" + std::to_string(f.ArchivioCorrente ? f.ArchivioCorrente->NUMARCH : 0);
}

// The code-table window on a field's table: true when a row was chosen (its value and comment).
bool ApriTabellaDelCampo(const std::string& nomeCampo, const std::string& tabella, const std::string& valore,
                         int tipoCategoria, bool modificabile, bool campoScadenza, std::string& scelto,
                         std::string& descrizione) {
  // ApriTabella returns no result of its own. Confirmation and the row's comment come back through
  // the shared StatoTabella, which must be read right after the call, before another table is
  // opened. When the choice is not confirmed, descrizione keeps what the caller had in it.
  ApriTabella(nomeCampo, tabella, valore, campoScadenza, modificabile, true, tipoCategoria, scelto);
  if (!StatoTabella.TabellaConfermata) return false;
  descrizione = StatoTabella.CommentoTabella;
  return true;
}

// The description of a value in a code table, as value + "    ---> " + description; empty when
// the value is not listed.
std::string DescrizioneDaTabella(const std::string& tabella, const std::string& valore) {
  std::string v;
  // TrovaDescrizioneTabella is not told which table to search, so it depends on the one
  // ApriTabella has just been given; the two calls must stay together and in this order. The value
  // is looked up trimmed and in upper case, while the prefix keeps it as received.
  ApriTabella("", tabella, "", false, false, false, 0, v);
  TrovaDescrizioneTabella(valore + "    ---> ", Maiuscolo(TogliSpazi(valore)), "", v);
  return v;
}

// The text of the settings' letter signature, its lines joined as an e-mail body joins them.
std::string FirmaEmail() {
  std::string s;
  // Blank lines are skipped and the separator goes in only before a second or later piece. Lines
  // "A", "" and "B" give "A%0AB", with no leading or doubled break.
  for (const std::string* r : {&ParametriSys.FirmaLettere1, &ParametriSys.FirmaLettere2, &ParametriSys.FirmaLettere3}) {
    if (TestoVuoto(*r)) continue;
    if (!s.empty()) s += "%0A";
    s += TogliSpazi(*r);
  }
  return s;
}
}  // namespace qoinseriCmd

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TFormInser::FormShow(TObject*) {
  int w = 0, h = 0, t = 0, l = 0, pannello = 0;
  // Stored bounds are taken only with a positive width and height. Otherwise the window is sized
  // from its rows and centred on the screen.
  const bool memorizzata = LeggiPosizioneStato(qoinseriCmd::NomePosizione(*this), w, h, t, l, pannello);
  if (memorizzata && w > 0 && h > 0) {
    SetBounds(l, t, w, h);
    Realign();
    // A stored panel width under 260 is replaced by a share of the window: at a width of 800 the
    // panel gets 290.
    Panel2.Width = pannello < 260 ? static_cast<int>(0.3625 * Width) : pannello;
  } else {
    const int righe = std::max(1, static_cast<int>(StringGridk2.RowCount));
    const int altezzaRiga = StringGridk2.DefaultRowHeight;
    // Height that would show the rows without scrolling, plus 73 for the rest of the window,
    // capped at 90% of the screen. With 20 rows of height 20 that is 20 * 21 + 73 = 493, which the
    // minimum below then raises to 504 when the archive has help or photos.
    int altezza = std::min(righe * (altezzaRiga + 1) + 73, Screen->Height * 90 / 100);
    // 93% of the screen width, held between 639 and 799: a screen 1024 wide gives 952, so 799 is
    // used.
    const int larghezza = std::clamp(Screen->Width * 93 / 100, 639, 799);
    const RecArchivio* a = ArchivioCorrente;
    const int minimo = a && (a->DAT.TpVisHelpIns > 0 || a->DAT.GestFotoOk) ? 504 : 392;
    // Between the minimum and the screen (a screen lower than the minimum wins).
    altezza = std::min(std::max(altezza, minimo), static_cast<int>(Screen->Height));
    SetBounds((Screen->Width - larghezza) / 2, (Screen->Height - altezza) / 2, larghezza, altezza);
    Realign();
    Panel2.Width = static_cast<int>(0.3625 * larghezza);
  }
  // Taken once the window has its final place. FormClose hands these bounds over beside the
  // closing ones, so code that moves the window during showing belongs above this line.
  OpeningBounds = BoundsRect();
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1);
  ImpostaAspettoGriglia(StringGridk2);
  for (TStringGrid* g : GrigliePagine) g->FixedColor = ColoriFinestre.ColoreFisso;
  Realign();
  // Comes last because it measures the grid's client width and font, which the bounds, the panel
  // width, the grid's appearance and Realign above have settled.
  DisponiColonne();
}

// Saves the closing bounds together with those recorded in FormShow, and the width of Panel2,
// which FormShow reads back as "pannello".
void TFormInser::FormClose(TObject*, TCloseAction&) {
  SalvaPosizioneStato(qoinseriCmd::NomePosizione(*this), Width, Height, Top, Left, OpeningBounds.Width(), OpeningBounds.Height(),
                      OpeningBounds.Top, OpeningBounds.Left, Panel2.Width);
}

void TFormInser::FormResize(TObject*) { DisponiColonne(); }

void TFormInser::Splitter1Moved(TObject*) { DisponiColonne(); }

// Lays out the three columns. The position and name columns take the width of their widest text in
// the main grid, within a cap, and the value column takes what is left. The page grids get the
// same widths, so the columns do not shift when the user changes page. The table button is placed
// last, since it sits inside the value column.
void TFormInser::DisponiColonne() {
  // Keeps the splitter from squeezing the panel below 260. Realign is needed before the client
  // width is read below, because the grid's width may change with the panel's.
  if (Panel2.Width < 260) {
    Panel2.Width = 260;
    Realign();
  }
  int cw = StringGridk2.ClientWidth();
  // Rows beyond the grid's height bring a vertical scroll bar, which takes its width from the
  // columns: without that allowance the grid would scroll sideways and hide the names.
  if (StringGridk2.RowCount * (StringGridk2.DefaultRowHeight + 1) > StringGridk2.ClientHeight()) cw -= 22;
  // No room to lay out: the old widths and the button's place are left as they are.
  if (cw <= 0) return;
  int largo0 = 9, largo1 = cw * 27 / 100;
  // A canvas of its own, given the grid's effective font, lets the texts be measured outside a
  // paint, when the grid's Canvas may not be available.
  TCanvas misura;
  misura.Font = StringGridk2.EffectiveFont();
  for (int r = 0; r < StringGridk2.RowCount; ++r) {
    largo0 = std::max(largo0, misura.TextWidth(StringGridk2.Cells(0, r)) + 7);
    largo1 = std::max(largo1, misura.TextWidth(StringGridk2.Cells(1, r)) + 7);
  }
  // Each at most 45% of the client width less the columns already laid out.
  largo0 = std::min(largo0, cw * 45 / 100);
  // The cap is for both columns together. With cw 400 it is 180: if column 0 needs 30, column 1
  // gets at most 150 and the value column 400 - 30 - 150 - 4 = 216.
  largo1 = std::min(largo1, std::max(0, cw * 45 / 100 - largo0));
  const int largo2 = std::max(20, cw - largo0 - largo1 - 4);
  for (TStringGrid* g : GrigliePagine) {
    g->ColWidths(0) = largo0;
    g->ColWidths(1) = largo1;
    g->ColWidths(2) = largo2;
    g->LeftCol = 1;
  }
  PosizionaBottoneTabella();
}

// Places the table button over the right end of the current row's value cell. Whether the field
// has a table is read from the " #" mark in column 0, so code that changes that mark must call
// this afterwards. It must also run after the current row, the column widths or the panel change.
void TFormInser::PosizionaBottoneTabella() {
  const int r = StringGridk2.Row;
  // A row scrolled above the visible part does not count: its cell has no place on screen for the
  // button.
  const bool tabella = r >= 0 && r < StringGridk2.RowCount &&
                       PosizioneTesto(" #", StringGridk2.Cells(0, r)) > 0 && r >= StringGridk2.TopRow;
  std::string nome;
  const int campo = CampoRiga(r);
  if (qoinseriCmd::CampoOk(ArchivioCorrente, campo)) nome = ArchivioCorrente->DatiCampi[static_cast<size_t>(campo)].NomeCampo;
  if (tabella) {
    const TRect rc = StringGridk2.CellRect(2, r);
    Button_tab.SetBounds(rc.Right - Button_tab.Width, rc.Top, Button_tab.Width, std::max(12, rc.Height()));
    // A row cut off by the lower edge of the grid hides the button, which would otherwise stick
    // out below it.
    Button_tab.Visible = rc.Bottom <= StringGridk2.ClientHeight();
  } else {
    Button_tab.Visible = false;
  }
  Button_tab.Hint = "Visualizza tabella associata al campo \"" + nome + "\"";
  ToolButton3.Hint = Button_tab.Hint;
  Button_tab.Changed();
}

// ---------------------------------------------------------------------------------------------
// The main grid

void TFormInser::StringGridk2KeyDown(TObject*, uint16_t& Key, TShiftState) {
  switch (Key) {
    case VK_RETURN:
      // The check may move to another row, so the pages, button, help and length label are
      // refreshed after it, for whichever row is then current. Key is zeroed at the end so that
      // Enter is not handled a second time.
      ControllaCampoCorrente(*this, true, true);
      CopiaPagine();
      PosizionaBottoneTabella();
      AggiornaPannelloAiuto();
      AggiornaEtichettaLunghezza();
      Key = 0;
      break;
    // Unlike Enter, Tab keeps its Key value, so the normal Tab handling still follows the check.
    // That is why the button, help and label are not refreshed here.
    case VK_TAB:
      ControllaCampoCorrente(*this, false, true);
      CopiaPagine();
      break;
    // Same path as pressing the button. BitBtn1Click tests for itself whether the button is
    // enabled and visible, which matters because a key gets here even when it is not.
    case VK_F3:
      Key = 0;
      BitBtn1Click(this);
      break;
    case VK_F4:
      Key = 0;
      BitBtn_NoteClick(this);
      break;
    default:
      break;
  }
}

void TFormInser::StringGridk2KeyUp(TObject*, uint16_t& Key, TShiftState) {
  // These keys leave without the check or the label. For Enter, KeyDown has already refreshed the
  // label on the row it ended on.
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_F2 || Key == VK_F4) return;
  ControllaCampoDaNonInserire(*this);
  AggiornaEtichettaLunghezza();
}

void TFormInser::StringGridk2SelectCell(TObject*, int, int, bool&) {}

// Also called by the quick search after a hit, so that a row found by searching gets the same
// treatment as one clicked. The row check comes first because it may change the cell that the help
// and the label then show.
void TFormInser::StringGridk2Click(TObject*) {
  if (ModoInserisci || ModoModifica) ControllaUscitaRiga(*this);
  AggiornaPannelloAiuto();
  PosizionaBottoneTabella();
  AggiornaEtichettaLunghezza();
}

void TFormInser::StringGridk2DblClick(TObject*) { ApriTabellaCampoCorrente(); }

void TFormInser::StringGridk2Exit(TObject*) {
  if (ModoInserisci || ModoModifica) ControllaUscitaRiga(*this);
}

void TFormInser::StringGridk2SetEditText(TObject*, int ACol, int, const std::string&) {
  // Column 2 holds the values; text set in the other columns is not a change by the user.
  if (ACol != 2) return;
  if (ModoInserisci || ModoModifica) Modificato = true;
  // The "Dato" view shows the value as it is typed, not only once the row is left.
  if (PaginaMostrata == 0 && RadioGroup_Help.ItemIndex == 0) AggiornaPannelloAiuto();
}

// Shows the length of the current value against the field's limit and colours the label when it is
// over. It does not shorten the text: an overlong value stays in the cell for the checks to deal
// with.
void TFormInser::AggiornaEtichettaLunghezza() {
  const int campo = CampoCorrente();
  if (!qoinseriCmd::CampoOk(ArchivioCorrente, campo)) {
    Label3.Caption = "";
    return;
  }
  const int lung = ArchivioCorrente->DatiCampi[static_cast<size_t>(campo)].LunghCampo;
  // The length is counted in bytes of the stored string, which is what is compared with
  // LunghCampo.
  const int n = static_cast<int>(std::string(StringGridk2.Cells(2, StringGridk2.Row)).size());
  Label3.Caption = "Lung. " + FormattaIntero(n) + "/" + std::to_string(lung);
  if (n > lung) {
    Label3.Color = clAqua;
    Label3.Transparent = false;
    // Beeps only while the value grows. With a limit of 30, going from 31 to 32 beeps, while
    // deleting back from 32 to 31 is silent although the value is still too long.
    if (n > LunghezzaPrecedente) SystemBeep();
  } else {
    Label3.Color = ColoriFinestre.ColoreSfondo;
    Label3.Transparent = true;
  }
  LunghezzaPrecedente = n;
  Label3.Changed();
}

// Paints the cells of the main grid and of the page grids alike. A page row has no fixed link to a
// field, so its field is found through the position printed in column 0; the main grid uses the
// row number itself.
void TFormInser::StringGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  auto* g = dynamic_cast<TStringGrid*>(Sender);
  if (!g || !g->Canvas) return;
  TCanvas& c = *g->Canvas;
  const RecArchivio* a = ArchivioCorrente;
  // The field of the row: on a page grid from the position in column 0.
  int campo = 0;
  if (g == &StringGridk2) {
    campo = CampoRiga(ARow);
  } else {
    // Position 12 is written "12" or "12 #"; the digits alone give 12, hence main row 11. A row
    // without digits gives 0 and leaves campo at 0, which CampoOk refuses below.
    const int pos = std::atoi(EstraiCifre(g->Cells(0, ARow)).c_str());
    if (pos > 0) campo = CampoRiga(pos - 1);
  }
  c.Brush.Style = bsSolid;
  c.Font = g->EffectiveFont();
  if (ACol == 0) {
    c.Brush.Color = g->FixedColor;
    c.FillRect(Rect);
    c.TextOut(Rect.Left + 2, Rect.Top + 3, g->Cells(ACol, ARow));
    return;
  }
  // The focus highlight is for the main grid alone, since the page grids hold read-only copies. It
  // also takes precedence over the field's own colour.
  const bool fuoco = g == &StringGridk2 && (State & gdFocused);
  if (fuoco) {
    c.Brush.Color = clHighlight;
    c.Font.Color = clHighlightText;
  } else {
    c.Brush.Color = ACol == 1 ? RegolaLuminosita(g->FixedColor, 6) : g->EffectiveColor();
    if (qoinseriCmd::CampoOk(a, campo) && a->DatiCampi[static_cast<size_t>(campo)].Colore > 0)
      c.Font.Color = static_cast<TColor>(a->DatiCampi[static_cast<size_t>(campo)].Colore);
  }
  c.FillRect(Rect);
  std::string testo = g->Cells(ACol, ARow);
  // Shows the code table's description in place of the code, in the painting only: the cell keeps
  // the code, which is what gets saved. The focused cell shows the code itself, and a value
  // without a description stays as it is.
  if (ACol == 2 && !fuoco && CheckBox_VsCm.Checked && a && a->DAT.VisCommTabAnaOk && qoinseriCmd::CampoOk(a, campo) &&
      TestoNonVuoto(a->DatiCampi[static_cast<size_t>(campo)].NFTAB)) {
    const int riga = g == &StringGridk2 ? ARow : std::atoi(EstraiCifre(g->Cells(0, ARow)).c_str()) - 1;
    const std::string d = DescrizioneTabellaCampo(riga);
    if (!d.empty()) testo = d;
  }
  // Names that fit are aligned to the right, next to their value. Longer names and the values
  // start from the left and are clipped to the cell.
  const int w = c.TextWidth(testo);
  if (ACol == 1 && w < Rect.Width())
    c.TextOut(Rect.Right - 3 - w, Rect.Top + 3, testo);
  else
    c.TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

// ---------------------------------------------------------------------------------------------
// Code tables of fields

std::string TFormInser::DescrizioneTabellaCampo(int riga) {
  // Gives the description of a row's value, with StringGrid_Tab as a cache: for main grid row r,
  // column 0 holds the value last looked up and column 1 its description. Painting calls this for
  // cell after cell, so without the cache the table would be searched at each repaint. A changed
  // value misses the cache by itself; a changed table needs column 0 cleared, as
  // ApriTabellaCampoCorrente does.
  const RecArchivio* a = ArchivioCorrente;
  const int campo = CampoRiga(riga);
  if (!qoinseriCmd::CampoOk(a, campo) || riga < 0 || riga >= StringGrid_Tab.RowCount) return "";
  const std::string valore = TogliSpazi(StringGridk2.Cells(2, riga));
  const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(campo)];
  if (TestoVuoto(valore) || TestoVuoto(c.NFTAB)) return "";
  if (StringGrid_Tab.Cells(0, riga) == valore) return StringGrid_Tab.Cells(1, riga);
  const std::string d = qoinseriCmd::DescrizioneDaTabella(TogliSpazi(c.NFTAB) + ".tab", valore);
  // Stored even when the description is empty, so a value missing from the table is not searched
  // for again at the next paint.
  StringGrid_Tab.Cells(0, riga) = valore;
  StringGrid_Tab.Cells(1, riga) = d;
  return d;
}

// The client's own destinations table; a choice fills the three destination fields, whose tables
// then list this client's destinations.
void TFormInser::ScegliDestinazioniElemento() {
  // The archive and ElementoCorrente must not be null here; ApriTabellaCampoCorrente checks both
  // before calling.
  RecArchivio* a = ArchivioCorrente;
  // The table's name carries the client's code and the archive number, which keeps clients apart:
  // code 15 in archive 2 gives "Dm_15_2" before PulisciNomeFile and the extension.
  const std::string tabella =
      PulisciNomeFile("Dm_" + FormattaIntero(ElementoCorrente->CodiceInt) + "_" + FormattaIntero(a->NUMARCH)) + ".tab";
  const std::string attuale = LeggiCampoGriglia(TrovaCampoDef(a, 25)) + "|" + LeggiCampoGriglia(TrovaCampoDef(a, 26)) +
                              "|" + LeggiCampoGriglia(TrovaCampoDef(a, 27));
  std::string scelta;
  if (!ScegliDestinazioneMerce("Tabella delle Destinazioni Merce", tabella, attuale, scelta)) return;
  std::string resto = scelta;
  // Takes the choice apart at the bars, one piece per field. "A|B" puts A in 25, B in 26 and an
  // empty text in 27; whatever follows a third bar is dropped.
  for (int d : {25, 26, 27}) {
    const size_t b = resto.find('|');
    ImpostaCampoDef(d, 0, resto.substr(0, b));
    resto = b == std::string::npos ? std::string() : resto.substr(b + 1);
  }
  const std::string origine = UnisciPercorso(Cartelle.CartellaArchivi, tabella);
  if (FileExists(origine)) {
    // The client's table is copied over the table attached to each of the three fields. Fields not
    // defined in this archive, or without a table name, are passed over.
    for (int d : {25, 26, 27}) {
      const int c = TrovaCampoDef(a, d);
      if (!qoinseriCmd::CampoOk(a, c)) continue;
      const std::string nome = TogliSpazi(a->DatiCampi[static_cast<size_t>(c)].NFTAB);
      if (!nome.empty()) CopiaFileTesto(origine, UnisciPercorso(Cartelle.CartellaArchivi, nome + ".tab"));
    }
  }
  CopiaPagine();
}

// Opens the table that belongs to the current row. Special fields are tried first and return on
// their own: the search group, a client's destinations, then the payment table. What remains goes
// to the general table window, after which the row's mark, cached description and button are
// brought up to date.
void TFormInser::ApriTabellaCampoCorrente() {
  RecArchivio* a = ArchivioCorrente;
  const int r = StringGridk2.Row;
  const int campo = CampoRiga(r);
  if (!qoinseriCmd::CampoOk(a, campo)) return;
  const bool articoli = a->DAT.TipoArchArticoliOk;
  const INF_CAMPI& def = a->DatiCampi[static_cast<size_t>(campo)];
  // The search group field has definition 58 in article archives and 36 in the others. It is
  // filled by its own selection, not by a .tab file.
  if (campo == TrovaCampoDef(a, articoli ? 58 : 36)) {
    AssegnaGruppoRicerca();
    return;
  }
  if (a->TipoArc7 == AClienti7 &&
      (campo == TrovaCampoDef(a, 25) || campo == TrovaCampoDef(a, 26) || campo == TrovaCampoDef(a, 27))) {
    // The destinations table is named after the element's code, so it needs an element that
    // already exists: during an insertion there is none to name it by.
    if (!ModoModifica || !ElementoCorrente) {
      MostraErrore("La tabella delle \"Destinazioni Merce\" è visualizzabile solo in fase di modifica del Cliente.");
      return;
    }
    ScegliDestinazioniElemento();
    return;
  }
  std::string tabella = TogliSpazi(def.NFTAB);
  if (articoli && ParametriSys.TaglieColoriCategoriaOk &&
      (campo == TrovaCampoDef(a, 50) || campo == TrovaCampoDef(a, 51))) {
    // With the setting on, fields 50 and 51 have one table per category. If the category text
    // begins with 3, a table T becomes T3.tab; no leading number, or 0, keeps the common T.tab.
    const int cat = std::atoi(EstraiCifreIniziali(LeggiCampoGriglia(TrovaCampoDef(a, 16))).c_str());
    if (cat != 0) tabella += std::to_string(cat);
  }
  tabella += ".tab";
  if ((a->TipoArc7 == AClienti7 || a->TipoArc7 == AFornitori7) && a->DAT.NcIncPag > 0 &&
      campo == TrovaCampoDef(a, a->DAT.NcIncPag)) {
    if (!ScegliTabellaIncassiCampo) {
      FunzioneNonDisponibile();
      return;
    }
    // The text goes in as the current value and comes back as the choice. Outside insertion and
    // modification the table can still be consulted, but the choice is not written.
    std::string testo = TogliSpazi(StringGridk2.Cells(2, r));
    if (ScegliTabellaIncassiCampo(def.NomeCampo, tabella, a->TipoArc7 == AClienti7, testo) &&
        (ModoInserisci || ModoModifica)) {
      StringGridk2.Cells(2, r) = testo;  // checked, and refused when too long, right below
      Modificato = true;
      ControllaCampoCorrente(*this, false, false);
    }
    return;
  }
  const bool insMod = ModoInserisci || ModoModifica;
  std::string scelto, descrizione;
  bool ok = false;
  ok = qoinseriCmd::ApriTabellaDelCampo(def.NomeCampo, tabella, TogliSpazi(StringGridk2.Cells(2, r)), TrovaTipoCategoria(a, campo),
                           insMod, ControllaCampoCodScad(a, campo), scelto, descrizione);
  if (ok && insMod) {
    StringGridk2.Cells(2, r) = scelto;  // checked, and refused when too long, right below
    Modificato = true;
    ControllaCampoCorrente(*this, false, false);
    // A due-date code also fills the payment terms field with the description of the chosen row.
    // Code 300 empties that field instead.
    if (ControllaCampoCodScad(a, campo) && qoinseriCmd::CampoOk(a, a->DAT.iNcCondPag))
      ScriviCampoGriglia(a->DAT.iNcCondPag, TogliSpazi(scelto) == "300" ? "" : descrizione);
  }
  // The table file may have been made or removed while the window was open, so its existence is
  // checked again and the position rebuilt: row 4 becomes "5 #" with a table and "5" without. This
  // has to come before PosizionaBottoneTabella, which reads the mark.
  ControllaFileTabella(a->DatiCampi, campo);
  std::string pos = FormattaInteroVuoto(r + 1);
  if (a->DatiCampi[static_cast<size_t>(campo)].EsisteTabOk) pos += " #";
  StringGridk2.Cells(0, r) = pos;
  // Drops the cached description: the table may have been edited while the value stayed the same,
  // and the cache compares values only.
  StringGrid_Tab.Cells(0, r) = "";
  CopiaPagine();
  AggiornaPannelloAiuto();
  PosizionaBottoneTabella();
  GrigliePagine[PaginaMostrata]->SetFocus();
}

// ---------------------------------------------------------------------------------------------
// The help panel

void TFormInser::AggiornaPannelloAiuto() {
  static const char* const kSchede[] = {"Dato", "Help", "Info", "Note"};
  static const int kFont[] = {14, 10, 10, 8};
  // A radio group with nothing selected has index -1; clamping turns that into view 0 and keeps
  // the two arrays above within bounds.
  const int vista = std::clamp<int>(RadioGroup_Help.ItemIndex, 0, 3);
  TabSheet_Help.Caption = kSchede[vista];
  RichEdit_Help.Font.Size = kFont[vista];
  RichEdit_Help.ParentFont = false;
  const RecArchivio* a = ArchivioCorrente;
  TStringGrid& g = *GrigliePagine[PaginaMostrata];
  int riga = g.Row;
  int campo = 0;
  if (PaginaMostrata == 0) {
    campo = CampoRiga(riga);
  } else {
    // From here on "riga" is a row of the main grid, also when a page is showing: position 5 on a
    // page becomes main row 4. The description cache and the value below are both read by main
    // row.
    const int pos = std::atoi(EstraiCifre(g.Cells(0, riga)).c_str());
    riga = pos - 1;
    campo = CampoRiga(riga);
  }
  if (!qoinseriCmd::CampoOk(a, campo)) {
    Label2_help.Caption = "";
    Label2_Tab.Caption = "";
    RichEdit_Help.Clear();
    return;
  }
  const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(campo)];
  Label2_help.Caption = SostituisciCarattere(c.LHELP, '#', ' ') + " [" + std::to_string(campo) + "]";
  // A field with a table shows the description of its value; one without shows its formula text,
  // or nothing when that is blank.
  if (c.EsisteTabOk)
    Label2_Tab.Caption = DescrizioneTabellaCampo(riga);
  else
    Label2_Tab.Caption = TestoVuoto(c.LFORM) ? "" : TogliSpazi(c.LFORM);
  switch (vista) {
    case 0: {
      // Each character followed by a no-break space, so the value reads large and spaced.
      std::string s;
      for (char ch : std::string(StringGridk2.Cells(2, riga))) {
        s += ch;
        s += '\xA0';
      }
      RichEdit_Help.Text = s;
      break;
    }
    case 1: {
      const std::string file = CreaPercorsoHelp(TogliSpazi(c.NFINF) + ".rtf");
      RichEdit_Help.Clear();
      // The name is tested as well as the file, because a blank NFINF would still make a path
      // ending in ".rtf". A file that cannot be loaded leaves the panel empty instead of stopping
      // the window.
      if (TestoNonVuoto(c.NFINF) && FileExists(file)) {
        try {
          RichEdit_Help.LoadFromFile(file);
        } catch (const std::exception&) {
          RichEdit_Help.Clear();
        }
      }
      break;
    }
    case 2: {
      std::vector<TRichParagraph> ps;
      TFont base = RichEdit_Help.Font;
      TFont nero = base, rosso = base;
      nero.Color = clBlack;
      nero.Size = std::max(4, base.Size - 3);
      rosso.Color = clRed;
      rosso.Size = std::max(4, base.Size - 2);
      // Goes through the physical fields, not the visible rows, so a field outside the entry view
      // can be listed too.
      for (int n = 1; n <= a->Arita; ++n) {
        const INF_CAMPI& d = a->DatiCampi[static_cast<size_t>(n)];
        if (d.TpInfo <= 0) continue;
        const std::string v = LeggiCampoGriglia(n);
        // TpInfo combines two effects: 3 and 7 put the value in red on a line below the name, 5
        // and 7 add an empty line after it. So 7 does both, and other positive values give a plain
        // "name: value" line.
        if (d.TpInfo == 3 || d.TpInfo == 7) {
          ps.push_back({TRichRun{d.NomeCampo + ": ", nero}});
          ps.push_back({TRichRun{v, rosso}});
        } else {
          ps.push_back({TRichRun{d.NomeCampo + ": " + v, nero}});
        }
        if (d.TpInfo == 5 || d.TpInfo == 7) ps.push_back({TRichRun{"", nero}});
      }
      RichEdit_Help.SetParagraphs(ps);
      break;
    }
    default:
      // The notes of the element belong to the notes window, not part of the program yet.
      RichEdit_Help.Clear();
      break;
  }
}

void TFormInser::RadioGroup_HelpClick(TObject*) { AggiornaPannelloAiuto(); }

void TFormInser::PageControl1Change(TObject*) {
  PaginaMostrata = 0;
  // Turns the active page into an index, 0 for the main grid. Drawing aside, the help panel, the
  // calculators and printing rely on PaginaMostrata to pick the grid they work on.
  for (int p = 0; p <= 5; ++p)
    if (PageControl1.ActivePage == Pagine[p]) PaginaMostrata = p;
  // The commands switched here work on the main grid's current cell or on the whole entry, so they
  // are off while a read-only page is showing.
  if (PagineInUso) {
    CopiaPagine();
    const bool ana = PaginaMostrata == 0;
    for (TControl* c : std::initializer_list<TControl*>{&ToolButton_sav, &ToolButton3, &ToolButton5, &ToolButton9,
                                                        &ToolButton14, &ComboBox_Ric, &JvXPButton_Ric1,
                                                        &JvXPButton_Ric2})
      c->Enabled = ana;
    for (TMenuItem* m : {SalvaContinua1, VisTabella1, AzzeraDati1, CopiaAppunti1, NuovoCodice1, RicercaParola1,
                         ContinuaRicerca1})
      m->Enabled = ana;
    // Pasting has a second condition besides the page: the clipboard file must exist.
    ToolButton10.Enabled = ana && EsistonoAppuntiAnagrafica();
    IncollaAppunti1->Enabled = ToolButton10.Enabled;
    // The loop above has enabled these two along with the rest, so their own conditions are
    // applied afterwards: saving follows BitBtn1, and the search needs a text to look for.
    if (ana) {
      ToolButton_sav.Enabled = BitBtn1.Enabled;
      JvXPButton_Ric1.Enabled = TestoNonVuoto(ComboBox_Ric.Text);
    }
  }
  AggiornaPannelloAiuto();
}

void TFormInser::PageControl2Change(TObject*) {
  // Remembers whether the photo page was the last one shown.
  PaginaFotoUltima = PageControl2.ActivePage == &TabSheet_Foto;
  // The panel has its size only now that the page shows.
  if (PaginaFotoUltima) FrameVsFt.CentraFoto();
}

// ---------------------------------------------------------------------------------------------
// Saving commands

void TFormInser::BitBtn1Click(TObject*) {
  // F3 calls this directly, without the button's own enabling, so a disabled or hidden button must
  // stop it here.
  if (!BitBtn1.Enabled || !BitBtn1.Visible) return;
  Confermato = true;
  // In lot mode, confirming a modification does not overwrite the element: it is saved as a new
  // one with a lot added to its code.
  if (ModoModifica && ModoLottoProduzione) {
    DuplicaNuovoLotto();
    return;
  }
  if (ModoInserisci || ModoModifica) {
    if (!SalvaDati(true, false)) {
      // Declined (or not written): the values typed stay, and closing asks again.
      Modificato = true;
      Confermato = false;
      return;
    }
  } else if (ModoCancella) {
    CancellaElementoCorrente(false);
  }
  // With the box ticked the window stays open for a series of insertions: new codes are assigned,
  // and the values just saved remain as the starting point for the next element.
  if (ModoInserisci && CheckBox4.Visible && CheckBox4.Checked) {
    AssegnaCodiciAutomatici(*this);
    // The element just saved is let go before the photo is refreshed, so that MostraFotoElemento
    // works for a new element and not for the previous one.
    ElementoCorrente = nullptr;
    MostraFotoElemento();
    CopiaPagine();
    // The next element starts from what the window proposes: no change of the user's yet.
    ValoriProposti = ValoriCampi();
    return;
  }
  ModalResult = mrOk;
}

void TFormInser::BitBtn2Click(TObject*) {
  // Goes false once ToolButton_savClick has saved; from then on this command does nothing.
  if (!ChiudiAbilitato) return;
  Close();
}

void TFormInser::ToolButton_savClick(TObject*) {
  if (!ModoModifica || !ToolButton_sav.Enabled) return;
  if (!SalvaDati(true, false)) return;
  // The save leaves the window open, so the element in memory is given the new text from
  // RecordBuffer at once.
  if (ElementoCorrente) CambiaTestoElemento(ArchivioCorrente, ElementoCorrente, RecordBuffer);
  Confermato = true;
  // The changes are already stored, so leaving as if nothing had been done is shut off in its
  // three places: this flag, the button and the menu item.
  ChiudiAbilitato = false;
  BitBtn2.Enabled = false;
  Esci1->Enabled = false;
}

void TFormInser::ToolButton_InsNuClick(TObject*) { SalvaComeNuovo(); }

// Saves the values shown as a new element, leaving the one being modified as it was. It works by
// switching the window to insertion mode just for SalvaDati; if that fails, the mode and flags are
// put back so the user can carry on with the original.
void TFormInser::SalvaComeNuovo() {
  if (!ToolButton_InsNu.Enabled || !ToolButton_InsNu.Visible) return;
  const bool eraModifica = ModoModifica;
  Confermato = true;
  // Must come before the mode changes. AssegnaNuovoCodice asks first, so on a refusal the new
  // element goes to the save with the code shown.
  if (eraModifica && !ToolButton14.Hint.empty()) AssegnaNuovoCodice();
  Interrompi = true;
  ModoInserisci = true;
  ModoModifica = ModoVisualizza = ModoCancella = false;
  // Marks the photo as changed even if the user did not touch it, since the save is for an element
  // that has no photo file yet.
  if (ArchivioCorrente && ArchivioCorrente->DAT.GestFotoOk) FotoCambiata = true;
  if (!SalvaDati(true, true)) {
    // Declined: back to the element being changed, with its values, and the walk goes on.
    ModoInserisci = false;
    ModoModifica = eraModifica;
    Interrompi = false;
    Confermato = false;
    Modificato = true;
    return;
  }
  ModalResult = mrOk;
}

void TFormInser::ToolButton_InsLotClick(TObject*) { DuplicaNuovoLotto(); }

// Makes a lot of the current article: asks for the lot, writes it into field 63 and appends it to
// the code in field 1. In modification mode it goes on to empty the movement fields and save the
// result as a new element, using the same mode switch as SalvaComeNuovo. Other archives, and a
// refused lot prompt, leave the window untouched.
void TFormInser::DuplicaNuovoLotto() {
  RecArchivio* a = ArchivioCorrente;
  if (!a || !a->DAT.TipoArchArticoliOk) return;
  if (!ChiediNomeLink(CreaCodiceLottoData(), "Lotto", 2)) return;
  const std::string lotto = TogliSpazi(NomiLink.NomeLink);
  // TroncaAlPiu is applied before the lot is added, so that lots do not pile up in the code: if it
  // gives ABC and the lot is L7, the field becomes ABC+L7.
  ImpostaCampoDef(1, 0, TroncaAlPiu(LeggiCampoGriglia(TrovaCampoDef(a, 1))) + "+" + lotto);
  ImpostaCampoDef(63, 0, lotto);
  CopiaPagine();
  // Outside modification the two fields are just filled in, and saving is left to the usual
  // command.
  if (!ModoModifica) return;
  Confermato = true;
  // Quantities, supply dates, costs, loads, sales, inventory values and last clients start anew.
  std::vector<int> vuoti = {21, 22};
  // The range runs from 24 to 41 inclusive, so definition 23 is kept, being neither here nor in
  // the first pair.
  for (int d = 24; d <= 41; ++d) vuoti.push_back(d);
  for (int d : {46, 47, 49, 52}) vuoti.push_back(d);
  for (int d : vuoti) {
    const int campo = TrovaCampoDef(a, d);
    if (campo > 0) ScriviCampoGriglia(campo, "");
  }
  Interrompi = true;
  ModoInserisci = true;
  ModoModifica = false;
  if (!SalvaDati(true, true)) {
    ModoInserisci = false;
    ModoModifica = true;
    Interrompi = false;
    Confermato = false;
    Modificato = true;
    return;
  }
  ModalResult = mrOk;
}

// Empties the entry and drops the marks of change, so an emptied window does not count as
// modified.
void TFormInser::ToolButton5Click(TObject*) {
  AzzeraGriglie();
  Modificato = false;
  FotoCambiata = false;
  CopiaPagine();
}

// ---------------------------------------------------------------------------------------------
// Tables, help, calculators, printing

void TFormInser::ToolButton3Click(TObject*) { ApriTabellaCampoCorrente(); }

void TFormInser::ToolButton4Click(TObject*) {
  const int campo = CampoCorrente();
  if (!qoinseriCmd::CampoOk(ArchivioCorrente, campo)) return;
  const INF_CAMPI& c = ArchivioCorrente->DatiCampi[static_cast<size_t>(campo)];
  ApriFileAnteprima("Help campo: " + c.NomeCampo, CreaPercorsoHelp(TogliSpazi(c.NFINF) + ".rtf"), true, false, false);
}

void TFormInser::ToolButton17Click(TObject*) { ApriGuida(PaginaGuida); }

void TFormInser::ToolButton7Click(TObject*) {
  const int r = StringGridk2.Row;
  // The calculator works on the cell only when its value can be written back: main page, value
  // column, insertion or modification. Otherwise it opens empty and its result is ignored.
  if (PaginaMostrata == 0 && StringGridk2.Col == 2 && (ModoInserisci || ModoModifica) && r >= 0 &&
      r < StringGridk2.RowCount) {
    const std::string prima = StringGridk2.Cells(2, r);
    const std::string dopo = MostraCalcolatrice(prima, true);
    // An unchanged result is not a modification, so closing the calculator without using it leaves
    // Modificato as it was.
    if (dopo != prima) {
      StringGridk2.Cells(2, r) = dopo;
      Modificato = true;
      CopiaPagine();
    }
  } else {
    MostraCalcolatrice("", false);
  }
}

void TFormInser::ToolButton21Click(TObject*) {
  const int r = StringGridk2.Row;
  // Same conditions as for the calculator: without a writable value cell the date window opens
  // empty and gives nothing back to the grid.
  if (PaginaMostrata == 0 && StringGridk2.Col == 2 && (ModoInserisci || ModoModifica) && r >= 0 &&
      r < StringGridk2.RowCount) {
    const std::string prima = StringGridk2.Cells(2, r);
    const std::string dopo = MostraCalcolaDate(prima, true, false);
    if (dopo != prima) {
      StringGridk2.Cells(2, r) = dopo;
      Modificato = true;
      CopiaPagine();
    }
  } else {
    MostraCalcolaDate("", false, false);
  }
}

void TFormInser::ToolButton19Click(TObject*) { StampaDatiElemento(); }

void TFormInser::StampaDatiElemento() {
  // The grid showing is copied into the preview form first, because the print below reads the
  // preview's grid and not this window's.
  CopiaCampiAnteprima(*GrigliePagine[PaginaMostrata]);
  std::string flag;
  // The panel's text is printed as notes only while the fourth view is selected; in the other
  // views it is something else, such as the value or the help.
  const std::string note = RadioGroup_Help.ItemIndex == 3 ? std::string(RichEdit_Help.Text) : std::string();
  StampaDatiGriglia(FinestraAnteprimaSt().StringGrid_st, 1, 0, 2, 0, -1, 0, std::set<int>{0, 1, 2}, flag,
                    FormattaDataStampa() + "Dati Anagrafica", note);
}

// ---------------------------------------------------------------------------------------------
// The element clipboard

void TFormInser::ToolButton9Click(TObject*) { CopiaInAppunti(); }
void TFormInser::ToolButton10Click(TObject*) { IncollaDaAppunti(); }

void TFormInser::CopiaInAppunti() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  // Brings the visible values back to physical order: a row showing field 7 goes to hidden row 6.
  // Fields outside the entry view keep the value already in StringGridk1, so the file still gets
  // one line per field.
  for (int r = 0; r < StringGridk2.RowCount; ++r) {
    const int campo = CampoRiga(r);
    if (campo > 0 && campo - 1 < StringGridk1.RowCount) StringGridk1.Cells(0, campo - 1) = StringGridk2.Cells(2, r);
  }
  TQorTextFile f;
  ForceDirectories(EstraiCartella(PercorsoAppuntiAnagrafica()));
  bool ok = f.CreateAside(PercorsoAppuntiAnagrafica());
  // Stops at the first line that fails. The file counts as written only after Commit succeeds; on
  // a failure it is closed without it.
  for (int n = 1; ok && n <= a->Arita; ++n) ok = f.WriteLine(TogliControlloESpazi(StringGridk1.Cells(0, n - 1)));
  ok = ok && f.Commit();
  if (!ok) f.Close();
  // The check stands on the left of && so that it runs even when ok is already false; swapped
  // round, a failed write would skip it.
  ok = ControllaIoScrittura("SalvaInAppunti") && ok;
  ToolButton10.Enabled = ok;
  IncollaAppunti1->Enabled = ok;
  if (a->DAT.GestFotoOk && Image_Foto.Picture && !Image_Foto.Picture->Empty()) {
    Screen->SetCursor(crHourGlass);
    Clipboard().SetAsBitmap(Image_Foto.Picture->Bitmap());
    Screen->SetCursor(crDefault);
  }
}

// Fills the fields from the clipboard file, line n into field n, so the file must come from an
// archive with a matching field order for the values to land properly.
void TFormInser::IncollaDaAppunti() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  TQorTextFile f;
  std::vector<std::string> righe;
  if (f.OpenRead(PercorsoAppuntiAnagrafica())) {
    std::string riga;
    while (f.ReadLine(riga)) righe.push_back(riga);
    f.Close();
  }
  // The read check comes first, so it runs for an empty result too. With no lines the entry is
  // left as it was.
  if (!ControllaIoLettura("CaricaDaAppunti") || righe.empty()) return;
  // A file with fewer lines than fields leaves the remaining fields alone, and surplus lines are
  // ignored.
  for (int n = 1; n <= a->Arita && n <= static_cast<int>(righe.size()); ++n) {
    // Values are cut to the receiving field's length: "ABCDEF" into a field of 4 becomes "ABCD".
    const int l = a->DatiCampi[static_cast<size_t>(n)].LunghCampo;
    ScriviCampoGriglia(n, CopiaTesto(TogliSpazi(righe[static_cast<size_t>(n - 1)]), 1, l));
  }
  Modificato = true;
  CopiaPagine();
  // The null sender tells the photo command that it was not started by its button.
  if (a->DAT.GestFotoOk && Clipboard().HasPicture()) Button_FotoIncClick(nullptr);
  // The lines just pasted include the copied element's code, so a new one is offered where the
  // code button has a hint set.
  if (!ToolButton14.Hint.empty()) AssegnaNuovoCodice();
}

// ---------------------------------------------------------------------------------------------
// Codes

void TFormInser::ToolButton12Click(TObject*) {
  // The same button has two jobs: a bar code in article archives, the fiscal code in the others.
  // Field 10 is both an input of that calculation and the place for its result, which is written
  // only during insertion or modification.
  if (ArchivioCorrente && ArchivioCorrente->DAT.TipoArchArticoliOk) {
    AssegnaCodiceBarre(*this, true);
    CopiaPagine();
  } else if (ArchivioCorrente) {
    RecArchivio* a = ArchivioCorrente;
    const bool insMod = ModoInserisci || ModoModifica;
    std::string codice;
    CalcolaCodiceFiscale(LeggiCampoGriglia(TrovaCampoDef(a, 1)), LeggiCampoGriglia(TrovaCampoDef(a, 4)),
                         LeggiCampoGriglia(TrovaCampoDef(a, 10)), codice, insMod);
    if (insMod) {
      ImpostaCampoDef(10, 0, codice);
      CopiaPagine();
    }
  }
}

void TFormInser::ToolButton14Click(TObject*) { AssegnaNuovoCodice(); }

// Shared by the code button, by pasting and by saving as new. A refusal leaves the code and
// Modificato unchanged.
void TFormInser::AssegnaNuovoCodice() {
  if (!ChiediSiNo("Confermi variazione codice")) return;
  AssegnaCodiceAutomatico(*this);
  Modificato = true;
  CopiaPagine();
}

// ---------------------------------------------------------------------------------------------
// Commands into other parts of the program

void TFormInser::BitBtn_NoteClick(TObject*) {
  // In sizes-and-colours mode this button, and F4 with it, opens that entry instead of the notes.
  if (ModoTaglieColori) {
    TaglieColori();
    return;
  }
  RecArchivio* a = ArchivioCorrente;
  if (!ElementoCorrente || !a) return;
  // Zero when the archive has no notes field. The notes window then gets an empty text and its
  // result is not copied into the entry.
  const int campo = a->DAT.NcNote > 0 ? TrovaCampoDef(a, a->DAT.NcNote) : 0;
  std::string risultato;
  MostraNoteElemento(LeggiCampoGriglia(TrovaCampoDef(a, 3)), campo > 0 ? LeggiCampoGriglia(campo) : "", a, risultato,
                     false, ElementoCorrente->CodiceInt);
  // Writing back only a different text keeps a mere look at the notes from marking the element as
  // modified.
  if (campo > 0 && risultato != LeggiCampoGriglia(campo)) {
    ScriviCampoGriglia(campo, risultato);
    Modificato = true;
    CopiaPagine();
  }
}

// Saves one element per size and colour combination. The values on screen serve as the model, the
// misure window makes the rows from it, and each row is written into the grid and saved in turn.
void TFormInser::TaglieColori() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  // The cell being edited is checked first, because its value is about to become part of the
  // model.
  ControllaCampoCorrente(*this, true, true);
  ControllaCampoDaNonInserire(*this);
  std::string suffisso;
  if (ParametriSys.TaglieColoriCategoriaOk) {
    const int cat = std::atoi(EstraiCifreIniziali(LeggiCampoGriglia(TrovaCampoDef(a, 16))).c_str());
    if (cat != 0) suffisso = std::to_string(cat);
  }
  ImpostaMisureColori(suffisso, true, a);
  std::vector<std::string> modello;
  // One text per physical field, so field n is at index n - 1. The rows that come back are read
  // with the same offset.
  for (int n = 1; n <= a->Arita; ++n) modello.push_back(TogliSpazi(LeggiCampoGriglia(n)));
  ImpostaModelloMisure(modello);
  if (!ApriMisureColori(suffisso, a)) return;
  for (const auto& riga : RigheMisureColori()) {
    for (int n = 1; n <= a->Arita && n <= static_cast<int>(riga.size()); ++n)
      ScriviCampoGriglia(n, riga[static_cast<size_t>(n - 1)]);
    // A failed save stops the series with the window still open; the rows before it have already
    // been saved.
    if (!SalvaDati(false, false)) return;
  }
  // Everything typed has been saved row by row, so nothing is left pending when the window closes.
  Modificato = false;
  ModalResult = mrOk;
}

void TFormInser::ToolButton_EmailClick(TObject*) {
  const RecArchivio* a = ArchivioCorrente;
  const std::string destinatario = a ? LeggiCampoGriglia(a->DAT.iNcEmail) : "";
  if (!ApriEmailTesto) {
    FunzioneNonDisponibile();
    return;
  }
  ApriEmailTesto(destinatario, "%0A%0A__________________________%0A" + qoinseriCmd::FirmaEmail());
}

void TFormInser::ToolButton15Click(TObject*) {
  const RecArchivio* a = ArchivioCorrente;
  if (!ApriEditorLettere) {
    FunzioneNonDisponibile();
    return;
  }
  ApriEditorLettere(a ? LeggiCampoGriglia(a->DAT.iNcEmail) : "");
}

void TFormInser::ToolButton18Click(TObject*) {
  if (!ArchivioCorrente) return;
  // ApriScriviLettere receives the archive alone, so the element has to be set in it beforehand.
  ArchivioCorrente->PElemtr = ElementoCorrente;
  if (!ApriScriviLettere) {
    FunzioneNonDisponibile();
    return;
  }
  ApriScriviLettere(ArchivioCorrente, true, false, false, true);
}

void TFormInser::ToolButton20Click(TObject*) { ApriCartellaElemento(); }

// Opens the element's folder in one of two ways: the path kept in a field of the element, asked
// for when still blank, or a path built from the archive type and the element's code, created when
// missing.
void TFormInser::ApriCartellaElemento() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  if (a->DAT.GestCartInCampoOk) {
    const int campo = a->DAT.NcPrcCrt > 0 ? TrovaCampoDef(a, a->DAT.NcPrcCrt) : 0;
    if (campo <= 0) {
      MostraErrore("Campo \"Percorso cartella\" non definito");
      return;
    }
    std::string cartella = LeggiCampoGriglia(campo);
    if (TestoVuoto(cartella)) {
      TFolderDialog d;
      d.Title = "Cartella da associare";
      d.Directory = RisolviCartella(Cartelle.CartellaArchivi);
      if (d.Execute()) cartella = d.Directory;
      // A folder cut is another folder, or none: refused, the field keeps its value.
      if (TestoNonVuoto(cartella) && !ValoreEntraNelCampo(a, campo, cartella)) {
        MostraErrore(MessaggioValoreNonEntra(a, campo, cartella));
        return;
      }
      if (TestoNonVuoto(cartella)) {
        ScriviCampoGriglia(campo, cartella);
        Modificato = true;
        CopiaPagine();
      }
    }
    // Still blank if the folder dialog was cancelled, in which case nothing is opened.
    if (TestoNonVuoto(cartella)) EsploraCartella(cartella);
    return;
  }
  std::string base;
  if (a->TipoArc7 == AArticoli78)
    base = "File_Archiviati\\Articoli";
  else if (a->TipoArc7 == AClienti7)
    base = "File_Archiviati\\Clienti";
  else if (a->TipoArc7 == APersonale78)
    base = "File_Archiviati\\" + a->NOME_ARCH7;
  else
    base = "File_Archiviati\\Fornitori";
  // The subfolder is named after field 1 for articles and field 8 for the other archives, cleaned
  // for use as a file name. For an article with code A10 the path ends in
  // "File_Archiviati\Articoli\A10".
  const int d = a->DAT.TipoArchArticoliOk ? 1 : 8;
  std::string sotto = PulisciNomeFile(TogliSpazi(LeggiCampoGriglia(TrovaCampoDef(a, d))));
  // Elements whose naming field is blank share the folder "Def" instead of opening the one above
  // it.
  if (TestoVuoto(sotto)) sotto = "Def";
  const std::string cartella =
      UnisciPercorso(UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), base), sotto);
  // Made before it is opened, since an element's folder need not exist the first time.
  ForceDirectories(cartella);
  EsploraCartella(cartella);
}

void TFormInser::ToolButton22Click(TObject*) {
  RecArchivio* a = ArchivioCorrente;
  if (!ImpostaPnotaFornitoreCampo) {
    FunzioneNonDisponibile();
    return;
  }
  if (!a || !qoinseriCmd::CampoOk(a, a->DAT.iNcRegPnot)) return;
  std::string righe = LeggiCampoGriglia(a->DAT.iNcRegPnot);
  // The routine receives "righe" to change in place. False ends here with the field untouched, and
  // a changed text is kept only during insertion or modification.
  if (!ImpostaPnotaFornitoreCampo(a, righe, TogliSpazi(LeggiCampoGriglia(TrovaCampoDef(a, 1))))) return;
  if (ModoInserisci || ModoModifica) {
    ScriviCampoGriglia(a->DAT.iNcRegPnot, righe);
    Modificato = true;
  }
}
void TFormInser::ToolButton6Click(TObject*) {
  // Called through the hook directly, because this one has no default behaviour: unset, the user
  // is told the function is not available.
  if (ControlliInser.MostraQtaDisponibileScheda) ControlliInser.MostraQtaDisponibileScheda(*this);
  else FunzioneNonDisponibile();
}
void TFormInser::ToolButton_TabPrzClick(TObject*) {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  const int campo = a->DAT.iNcTabPrz;
  // With the setting on, an existing element's price table is numbered by its own code. Otherwise
  // the number is the one written in its field, or 0 when the archive has no such field.
  const bool propria = ParametriSys.TabellaPrezziUnicaOk && ElementoCorrente;
  const int numero = propria ? ElementoCorrente->CodiceInt : campo > 0 ? LeggiInteroOZero(LeggiCampoGriglia(campo)) : 0;
  const int scelta = static_cast<int>(ApriTabellaPrezzi(numero, LeggiCampoGriglia(TrovaCampoDef(a, 3)), 1, 0, 0));
  // Written only when a different, positive table number comes back, so reopening the same table
  // does not mark a change.
  if (scelta > 0 && scelta != numero && campo > 0) {
    ScriviCampoGriglia(campo, std::to_string(scelta));
    Modificato = true;
    CopiaPagine();
  }
}
void TFormInser::BitBtn_ECClick(TObject*) {
  if (MostraEstrattoContoElemento && ArchivioCorrente && ElementoCorrente)
    MostraEstrattoContoElemento(ArchivioCorrente, ElementoCorrente);
  else
    FunzioneNonDisponibile();
}
void TFormInser::BitBtnCatRicClick(TObject*) { AssegnaGruppoRicerca(); }

// Reached from its button and from the table command on the search group field. The selection
// opens in view mode as well; the tests after it decide whether the choice may be written.
void TFormInser::AssegnaGruppoRicerca() {
  RecArchivio* a = ArchivioCorrente;
  if (!a) return;
  if (!AssociaGruppoRicerca) {
    FunzioneNonDisponibile();
    return;
  }
  std::string gruppo;
  if (!AssociaGruppoRicerca(a->NUMARCH, gruppo) || !(ModoInserisci || ModoModifica) ||
      !qoinseriCmd::CampoOk(a, a->DAT.iNcCatRic))
    return;
  ScriviCampoGriglia(a->DAT.iNcCatRic, gruppo);
  Modificato = true;
  CopiaPagine();
}

// ---------------------------------------------------------------------------------------------
// Colours

void TFormInser::BitBtn_ColrClick(TObject*) {
  if (ArchivioCorrente) ScegliColoreCampo(ArchivioCorrente->DAT.iNcColSfo, static_cast<TColor>(ColoreSfondo));
}

void TFormInser::Panel4_ColrClick(TObject*) {
  if (!ArchivioCorrente || !Panel4_Colr.Visible) return;
  const int campo = ArchivioCorrente->DAT.iNcColArt;
  // A text that gives no number reads as 0, so the dialog then starts from black.
  const int c = std::atoi(LeggiColoreTesto(LeggiCampoGriglia(campo)).c_str());
  ScegliColoreCampo(campo, static_cast<TColor>(c));
}

void TFormInser::ScegliColoreCampo(int campo, TColor corrente) {
  if (!qoinseriCmd::CampoOk(ArchivioCorrente, campo)) return;
  // System colours are negative as signed numbers and are not plain RGB values, so the dialog
  // starts from 0 for them. The same test below refuses such a colour as a choice.
  ColorDialog1.Color = static_cast<int32_t>(corrente) < 0 ? 0 : corrente;
  if (!ColorDialog1.Execute()) return;
  const TColor scelto = ColorDialog1.Color;
  if (static_cast<int32_t>(scelto) < 0) {
    MostraErrore("Colore selezionato errato");
    return;
  }
  // The field's present text is passed along with the colour, so the new text is built from both.
  ScriviCampoGriglia(campo, ImpostaColoreTesto(LeggiCampoGriglia(campo), scelto));
  Modificato = true;
  // Has to follow the write, so that the window's colours are set from the new value.
  ImpostaColoriElemento();
  CopiaPagine();
}

// ---------------------------------------------------------------------------------------------
// Quick search

void TFormInser::ComboBox_RicChange(TObject*) {
  JvXPButton_Ric1.Enabled = TestoNonVuoto(ComboBox_Ric.Text);
  RicercaParola1->Enabled = JvXPButton_Ric1.Enabled;
}

// Starts a search from the first row. A hit enables the command that continues it.
void TFormInser::JvXPButton_Ric1Click(TObject*) {
  if (TestoVuoto(ComboBox_Ric.Text)) return;
  int col = 0;
  const bool trovato = CercaRapidaGriglia(0, 1, 0, 1, col, StringGridk2, ComboBox_Ric);
  JvXPButton_Ric2.Enabled = trovato;
  ContinuaRicerca1->Enabled = trovato;
  // The search moves the row without a click, so the click handler is called to bring the check,
  // help, button and label to the row found.
  if (trovato) StringGridk2Click(this);
}

void TFormInser::JvXPButton_Ric2Click(TObject*) {
  if (!JvXPButton_Ric2.Enabled) return;
  const std::string testo = ComboBox_Ric.Text;
  // Keeps the text in the list for later use, once only.
  if (TestoNonVuoto(testo) && ComboBox_Ric.Items.IndexOf(testo) < 0) ComboBox_Ric.Items.Add(testo);
  int col = 0;
  // Starts one row below the current one; starting on it would find the same row again. When
  // nothing more is found, continuing is disabled until a new search succeeds.
  const bool trovato =
      CercaRapidaGriglia(0, 1, StringGridk2.Row + 1, 1, col, StringGridk2, ComboBox_Ric);
  JvXPButton_Ric2.Enabled = trovato;
  ContinuaRicerca1->Enabled = trovato;
  if (trovato) StringGridk2Click(this);
}

// ---------------------------------------------------------------------------------------------
// Check boxes

void TFormInser::CheckBox4Click(TObject*) { CheckBox2.Visible = ModoInserisci && CheckBox4.Checked; }
void TFormInser::CheckBox_savClick(TObject*) { ImpostaBottoniSalva(); }
void TFormInser::CheckBox_VsCmClick(TObject*) {
  // Repainting is enough, since StringGridDrawCell chooses between code and description as it
  // paints and the cells do not change.
  for (TStringGrid* g : GrigliePagine) g->Repaint();
}
void TFormInser::CheckBox_VisFotoClick(TObject*) {
  FrameVsFt.CheckBox_VisFoto.Checked = CheckBox_VisFoto.Checked;
}

void TFormInser::MostraFotoElemento() {
  // The photo frame has a check box of its own, so it is brought in line before the frame reads
  // the photo.
  FrameVsFt.CheckBox_VisFoto.Checked = CheckBox_VisFoto.Checked;
  RecArchivio* a = ArchivioCorrente;
  if (a && a->DAT.GestFotoOk)
    FrameVsFt.LeggiFoto(a, ElementoCorrente, true);
  else
    Image_Foto.Visible = false;
}

// ---------------------------------------------------------------------------------------------
// Photo commands: the frame loads, centres and zooms the picture; it is written to the element's
// photo file when the element is saved.

void TFormInser::Button_FotoInsClick(TObject*) {
  const std::string nome = ScegliFileFoto(OpenPictureDialog1, CartellaFoto);
  // An empty name means no file was chosen, and the present photo and flags stay.
  if (nome.empty()) return;
  FrameVsFt.LeggiFotoDaFile(nome);
  FrameVsFt.CentraFoto();
  FotoCambiata = true;
  // A new picture cancels a deletion asked for earlier, so the two flags are not both set after a
  // picture is loaded.
  FotoCancellata = false;
}

void TFormInser::Button_FotoCancClick(TObject*) {
  // The picture is hidden and the request noted; loading or pasting another picture before the
  // save withdraws it.
  FotoCancellata = true;
  Image_Foto.Visible = false;
}

// Without a picture in the clipboard only the button warns: "Incolla da appunti" pastes quietly.
void TFormInser::Button_FotoIncClick(TObject* Sender) {
  if (!Clipboard().HasPicture()) {
    if (Sender) MostraAttenzione("L\u2019immagine contenuta negli appunti non \u00e8 compatibile");
    return;
  }
  // The clipboard picture is first turned into a file, so that it follows the same loading path as
  // a picture chosen from disk.
  const std::string nome = FotoDaAppunti();
  if (nome.empty()) return;
  FrameVsFt.LeggiFotoDaFile(nome);
  FrameVsFt.CentraFoto();
  FotoCambiata = true;
  FotoCancellata = false;
}

void TFormInser::Button_FotoCopClick(TObject*) {
  if (Image_Foto.Picture && !Image_Foto.Picture->Empty()) Clipboard().SetAsBitmap(Image_Foto.Picture->Bitmap());
}

void TFormInser::Button_FotoZoomClick(TObject* Sender) { FrameVsFt.Image_FotoClick(Sender); }

// The help text's pop-up menu.
void TFormInser::TagliaHelpClick(TObject*) { RichEdit_Help.CutToClipboard(); }
void TFormInser::CopiaHelpClick(TObject*) { RichEdit_Help.CopyToClipboard(); }
void TFormInser::IncollaHelpClick(TObject*) { RichEdit_Help.PasteFromClipboard(); }
