// The account statement window's printing (as a table through the table print, or as a text
// preview) and the documents behind its movements (the "Dettagli Doc." page and "Visualizza
// doc."); see qoEstCon.h.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "archive/qoArcEle.h"
#include "archive/qoDocFile.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoNonDisp.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoGrigliaRighe.h"
#include "documents/qofattm3.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/QorFile.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"

namespace qoEstConStampa {

// The rows to print (headings and filled rows) in a grid of their own, so the print engine never
// touches the window's grid.
void CopiaRighe(const TStringGrid& da, TStringGrid& a, int ultima) {
  // The copy always has at least two rows: with only the headings (ultima 0) it gets the heading
  // row and one blank row, while ultima 7 gives eight rows.
  a.ColCount = da.ColCount;
  a.RowCount = std::max(2, ultima + 1);
  for (int r = 0; r <= ultima; ++r) a.SetRowCells(r, da.Rows(r));
  for (int c = 0; c < da.ColCount; ++c) a.ColWidths(c) = da.ColWidths(c);
}

// The PDF name from the caption: letters, digits, blanks, "-" and "_".
std::string NomePdf(const std::string& caption) {
  std::string s;
  for (char ch : caption) {
    // The cast comes first because isalnum accepts only values of an unsigned char; a byte above
    // 127 held in a signed char would be negative and undefined there. The characters not listed
    // are dropped, so "E/C: 12" becomes "EC 12".
    const unsigned char u = static_cast<unsigned char>(ch);
    if (std::isalnum(u) || ch == ' ' || ch == '-' || ch == '_' || u >= 0xC0) s += ch;
  }
  return TogliSpazi(s);
}

// One document of the statement's kind: its lines tagged with the document, when its key belongs
// to the element.
bool LeggiDocumentoElemento(const TFormEstCon& f, int32_t numero, int32_t anno, int32_t serie,
                            std::vector<RecRigaDoc>& righe) {
  // Refuses the request before DocAttivo is touched. Past this point the active year, series and
  // number stay changed on return, so the caller must save and restore the document context, as
  // AggiornaDettagliEC does.
  if (numero <= 0 || anno <= 0 || !f.Elemento) return false;
  DocAttivo.AnnoLavoro = anno;
  ImpostaBollettario(serie);
  DocAttivo.NumDocAttivo = numero;
  LeggiRecordChiave(false, false);
  // The key is tested before the header and the lines are read: a number and year that belong to
  // another element end here with nothing added to righe.
  if (ChiaveDoc.CodiceDestinatario != f.Elemento->CodiceInt) return false;
  LeggiRecordTestata(false, false);
  std::string errore;
  LeggiRigheDocumento(true, false, false, errore, false);
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    // Each line is copied by value with its links cleared, because the shared list it hangs on is
    // emptied below. The copies are appended to righe, never replacing what it holds, so one
    // vector can gather several documents.
    RecRigaDoc c = *r;
    c.Psucc = c.Pprec = nullptr;
    c.Importo = numero;
    c.Progressivo = numero;
    // Year and series share one field: series 0 leaves the plain year, while year 2024 of series 2
    // gives 2024 + 19999998 = 20002022.
    c.Anno = anno + 9999999 * serie;
    righe.push_back(c);
  }
  SvuotaRighe();
  return true;
}

// Uses the shared line list only as a vehicle: it rebuilds the list from the copies, lets
// CaricaGrigliaRighe fill the grid from it and empties it again. Only the four fields assigned
// here reach the grid, so another column would need its field copied too.
void MostraRighe(TFormEstCon& f, const std::vector<RecRigaDoc>& righe, bool conSerie) {
  SvuotaRighe();
  for (const RecRigaDoc& r : righe) {
    RecRigaDoc* n = NuovaRiga();
    n->Riga = r.Riga;
    n->Importo = r.Importo;
    n->Anno = r.Anno;
    n->Progressivo = r.Progressivo;
    AccodaRiga(n);
  }
  CaricaGrigliaRighe(f.JvSg3, true, f.Clienti, conSerie);
  SvuotaRighe();
}

}  // namespace qoEstConStampa


// ---------------------------------------------------------------------------------------------
// Printing

std::vector<std::string> NoteIntestazioneEC(TFormEstCon& f) {
  // The block starts with the number of blank lines set in the window. The negative case is cut to
  // 0 first, since converting it to size_t would ask for an enormous vector.
  std::vector<std::string> v(static_cast<size_t>(std::max(0, f.SpinEdit_Righe.Value())), "");
  if (f.CheckBox_Mitt.Checked) {
    for (const std::string& s : OpzioniComuni.DatiIntestatario)
      if (TestoNonVuoto(s)) v.push_back(s);
    v.push_back("");
  }
  if (f.CheckBox_Dest.Checked && f.Archivio && f.Elemento) {
    const std::string rientro(static_cast<size_t>(std::max(0, f.SpinEdit_Col.Value())), ' ');
    std::string nome, nome2, indirizzo, localita;
    LeggiIndirizzoElemento(f.Archivio, f.Elemento, nome, nome2, indirizzo, localita);
    v.push_back(rientro + nome);
    if (TestoNonVuoto(nome2)) v.push_back(rientro + nome2);
    v.push_back(rientro + indirizzo);
    v.push_back(rientro + localita);
    if (f.CheckBox_Campo.Checked) {
      const std::string campo = f.ComboBox_Campo.Text();
      // A blank field name is not looked up at all, and a name that gives no field number prints
      // no line; the address above it is printed either way.
      const int n = TestoNonVuoto(campo) ? TrovaCampoNome(f.Archivio, campo) : 0;
      if (n > 0) {
        std::string valore;
        LeggiCampoElementoTrim(f.Archivio, f.Elemento, n, valore);
        v.push_back(rientro + campo + " " + valore);
      }
    }
    v.push_back("");
  }
  return v;
}

// The totals are taken from the window's labels rather than summed again, so the paper shows the
// figures on screen. A label left empty drops out together with its word.
std::string PiedeEC(const TFormEstCon& f) {
  std::string s = "Totali:     ";
  if (!f.Label4.Caption.empty()) s += "Dare " + f.Label4.Caption + "      ";
  if (!f.Label6.Caption.empty()) s += "Avere " + f.Label6.Caption + "      ";
  if (!f.Label8.Caption.empty()) s += "Saldo " + f.Label8.Caption;
  return s;
}

std::string TitoloStampaEC(const TFormEstCon& f) { return f.CheckBox_Dest.Checked ? f.Titolo : f.Caption; }

// The header notes and the foot reach the print engine as two saved notes, each composed in the
// one temporary text. That text is emptied before each, otherwise the foot would repeat the
// header. BitBtn7Click deletes both files once printing is over.
void StampaTabellareEC(TFormEstCon& f, TStringGrid& griglia, bool inPdf) {
  if (!StampaGriglia) {
    // Without the table print a PDF cannot be made; a printout takes the text preview.
    if (inPdf)
      FunzioneNonDisponibile();
    else
      StampaTestoEC(f, griglia);
    return;
  }
  SvuotaTestoTemp();
  for (const std::string& s : NoteIntestazioneEC(f)) AggiungiRigaTemp(s);
  SalvaTestoTemp(NoteIntestazione);
  SvuotaTestoTemp();
  AggiungiRigaTemp("");
  AggiungiRigaTemp(PiedeEC(f));
  SalvaTestoTemp(NotePiePagina);
  const int ultima = UltimaRigaEC(griglia);
  TStringGrid copia;
  qoEstConStampa::CopiaRighe(griglia, copia, ultima);
  ParametriStampaGriglia p;
  p.UltimaRiga = ultima;
  p.InPdf = inPdf;
  p.NomePdf = qoEstConStampa::NomePdf(f.Caption);
  p.Titolo = TitoloStampaEC(f);
  p.NomeParametri = kParametriStampaEC;
  // Mode 2 is used only when the sender or the recipient block is ticked; blank lines asked for in
  // SpinEdit_Righe do not switch it on by themselves.
  p.ModoIntestazione = f.CheckBox_Dest.Checked || f.CheckBox_Mitt.Checked ? 2 : 0;
  p.ModoPiede = 2;
  p.ColonneTesto = {ecData, ecNumDoc, ecOperazione};
  StampaGriglia(copia, p, UltEstCon.EstConColonne);
}

void StampaTestoEC(TFormEstCon& f, TStringGrid& griglia) {
  const int ultima = UltimaRigaEC(griglia);
  TStringGrid copia;
  qoEstConStampa::CopiaRighe(griglia, copia, ultima);
  // The preview is composed again on each turn until MostraAnteprima returns true. Notes, title,
  // foot and the column settings are read afresh every time, while the rows come from the copy
  // taken once before the loop.
  for (;;) {
    TFormAnteprimaSt& a = FinestraAnteprimaSt();
    a.Cursor = crHourGlass;
    PulisciAnteprima();
    for (const std::string& s : NoteIntestazioneEC(f)) AggiungiRigaAnteprima(s);
    AggiungiRigaAnteprima(TitoloStampaEC(f));
    ScriviGrigliaAnteprima(copia, 0, kColonneEC - 1, 0, ultima, 0, {}, UltEstCon.EstConColonne);
    AggiungiRigaAnteprima("");
    AggiungiRigaAnteprima(PiedeEC(f));
    a.Cursor = crDefault;
    if (MostraAnteprima(copia, 0, kColonneEC - 1, UltEstCon.EstConColonne, true)) break;
  }
}

// StampaTesto.StampaTabellareOk carries the kind of printout in both directions: it is set to the
// kind about to run, and a different value found afterwards means the user switched. The loop then
// prints the other kind, at most ten times in all.
void TFormEstCon::BitBtn7Click(TObject*) {
  bool tabellare = CheckBox_Tab.Checked;
  for (int giri = 0; giri < 10; ++giri) {
    StampaTesto.StampaTabellareOk = tabellare;
    TStringGrid& griglia = ModoCompleto ? JvSg : JvSg2;
    if (tabellare && StampaGriglia)
      StampaTabellareEC(*this, griglia, false);
    else
      StampaTestoEC(*this, griglia);
    // The kind switched from the parameters: the other printout follows.
    if (StampaTesto.StampaTabellareOk == tabellare || !StampaGriglia) break;
    tabellare = StampaTesto.StampaTabellareOk;
  }
  // The notes are removed after the loop, not inside it, so a switch between the two kinds cannot
  // lose them halfway.
  DeleteFile(CreaNomeFileNote(NoteIntestazione));
  DeleteFile(CreaNomeFileNote(NotePiePagina));
  if (StampaGriglia) CheckBox_Tab.Checked = StampaTesto.StampaTabellareOk;
}

// ---------------------------------------------------------------------------------------------
// Document details

void DatiDocumentoRigaEC(TFormEstCon& f, int32_t& numero, int32_t& anno, int32_t& serie) {
  // Finds the document behind the current row in one of two ways. With a "Rif." of 15 it takes
  // number 15, the year column and the series column; without one it takes the number in "N.Doc.",
  // the year of the row's date and series 0.
  const TStringGrid& g = f.JvSg;
  const int r = g.Row;
  numero = LeggiInteroOZero(g.Cells(ecRif, r));
  serie = 0;
  if (numero <= 0) {
    numero = LeggiInteroOZero(TogliSpazi(g.Cells(ecNumDoc, r)));
    anno = LeggiAnnoData(g.Cells(ecData, r));
  } else {
    anno = LeggiInteroOZero(g.Cells(ecAnno, r));
    serie = CalcolaIndiceBollettario(g.Cells(ecBoll, r));
  }
  // The last valid year is kept for the "solo il" box, which limits the loading of all documents
  // to that year; a row without a year leaves the earlier one in force.
  if (anno > 0) {
    f.AnnoDettagli = anno;
    f.CheckBox4.Caption = "solo il " + FormattaDueCifre(anno);
  }
}

void MarcaDocumentiEC() {
  // The key of each movement's document; a later movement of the same document shows it no more.
  auto& lista = StatoEstC.ListaEC;
  // Series and number are packed into one value: number 15 of series 2 gives 20000015. This keeps
  // series apart as long as numbers stay below 10000000. A movement without a document gets 0,
  // which CaricaDettagliDocEC skips.
  for (RecMovEstC& m : lista) m.ChiaveData = m.NumDoc > 0 ? m.SerieDoc * 10000000.0 + m.NumDoc : 0;
  // The year is part of the pair because the key lacks it: number 15 of 2023 and number 15 of 2024
  // are both kept.
  std::set<std::pair<double, uint16_t>> visti;
  for (RecMovEstC& m : lista)
    if (m.ChiaveData != 0 && !visti.emplace(m.ChiaveData, m.AnnoDoc).second) m.ChiaveData = 0;
}

// Loads either the row's document or those of the whole statement. False tells AggiornaDettagliEC
// to empty the grid; true means the grid already holds, or now holds, the right lines.
bool CaricaDettagliDocEC(TFormEstCon& f) {
  int32_t numero = 0, anno = 0, serie = 0;
  DatiDocumentoRigaEC(f, numero, anno, serie);
  std::vector<RecRigaDoc> righe;
  if (!f.CheckBox_Tutti.Checked) {
    if (numero <= 0 || anno <= 0) return false;
    // The same document as last time is not read again, unless the grid was since filled with all
    // the documents.
    if (!f.TuttiCaricati && numero == f.DocNumero && anno == f.DocAnno && serie == f.DocSerie) return true;
    // The key is stored before the read; if the read fails, AggiornaDettagliEC sets it back to
    // zero, so the next visit tries again.
    f.DocNumero = numero, f.DocAnno = anno, f.DocSerie = serie;
    f.TuttiCaricati = false;
    if (!qoEstConStampa::LeggiDocumentoElemento(f, numero, anno, serie, righe)) return false;
    qoEstConStampa::MostraRighe(f, righe, serie > 0);
    return true;
  }
  if (f.TuttiCaricati) return true;
  // The marks are put on ListaEC, so the list must be read before MarcaDocumentiEC runs, and the
  // loop below depends on both.
  LeggiGrigliaEC(f, false, false);
  MarcaDocumentiEC();
  bool conSerie = false;
  TPassataDocumenti passata;
  for (const RecMovEstC& m : StatoEstC.ListaEC) {
    if (m.ChiaveData == 0) continue;
    const int32_t a = m.AnnoDoc;
    if (f.CheckBox4.Checked && a != f.AnnoDettagli) continue;
    // The read stands on the left of the test so that it runs for each document that gets here;
    // the series column is then asked for only if a document actually read has a series.
    if (qoEstConStampa::LeggiDocumentoElemento(f, m.NumDoc, a, m.SerieDoc, righe) && m.SerieDoc > 0) conSerie = true;
  }
  f.TuttiCaricati = true;
  f.DocNumero = f.DocAnno = f.DocSerie = 0;
  if (righe.empty()) return false;
  qoEstConStampa::MostraRighe(f, righe, conSerie);
  return true;
}

void AggiornaDettagliEC(TFormEstCon& f) {
  f.CheckBox4.Visible = f.SpeedButton_Riv.Visible = f.CheckBox_Tutti.Checked;
  // Documents are read under the statement's kind; the caller's context comes back after.
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  // A row with a document reference (its "Rif.", or its "N.Doc." and date) shows that document.
  const int r = f.JvSg.Row;
  // The tests run left to right, so nothing is read in the reduced view, on the heading row or on
  // a row without a date.
  const bool mostrato = f.ModoCompleto && r >= 1 && TestoNonVuoto(f.JvSg.Cells(ecData, r)) && CaricaDettagliDocEC(f);
  RipristinaContestoDoc(contesto);
  if (!mostrato) {
    SvuotaGrigliaRighe(f.JvSg3, 2);
    f.DocNumero = f.DocAnno = f.DocSerie = 0;
  }
}

void TFormEstCon::TabSheet_DettShow(TObject*) { AggiornaDettagliEC(*this); }

// Both memories of what the grid holds are cleared, because the tick changes the kind of content
// and either one could otherwise skip the reload.
void TFormEstCon::CheckBox_TuttiClick(TObject*) {
  TuttiCaricati = false;
  DocNumero = DocAnno = DocSerie = 0;
  AggiornaDettagliEC(*this);
}

// Clearing TuttiCaricati is enough to force a reload here, since the button is visible only while
// "all documents" is ticked.
void TFormEstCon::SpeedButton_RivClick(TObject*) {
  TuttiCaricati = false;
  AggiornaDettagliEC(*this);
}

void TFormEstCon::BitBtn5Click(TObject*) {
  const int r = JvSg.Row;
  if (r < 1) return;
  int32_t numero = 0, anno = 0, serie = 0;
  DatiDocumentoRigaEC(*this, numero, anno, serie);
  ImpostaBollettario(serie);
  // Without a valid number and year the active year and number are left as they were, and the
  // detail window is told not to skip its number step.
  const bool valido = numero > 0 && anno > 0;
  if (valido) {
    DocAttivo.AnnoLavoro = anno;
    DocAttivo.NumDocAttivo = numero + 1;
  }
  // View mode; with a valid reference the number step is skipped.
  ApriDettaglioRipeti(Clienti ? 1 : 5, 3, Elemento ? Elemento->CodiceInt : 0, false, valido, false, BitBtn6.Visible,
                      false);
}

void TFormEstCon::JvSg3DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  DisegnaCellaRighe(JvSg3, ACol, ARow, Rect, State);
}
