// The detailed summary window and its entry (see qoRpDett.h, qoRpDettForm.h).
#include "transfers/qoRpDett.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglTot.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "transfers/qoRpDRic.h"
#include "transfers/qoRpDettForm.h"

namespace qoRpDett {

// Lists the single lines of a set of documents in a grid with totals, and lets the user sort,
// hide, search, print and save them. ApriRiepilogoDettaglio asks for the criteria, calls Imposta
// to fix the columns and then RiempiRiepilogoDettaglio, which reads the headers year by year,
// loads the lines, filters them and writes the rows. From then on the cell texts are the data:
// totals, sorting and both kinds of file read them back. Loading works through the globals
// DocAttivo, TestataDoc and ListaRigheDoc, so its order of steps matters. Estesi and Raggruppa,
// set in Imposta, decide which columns exist and how the cells are marked.
constexpr int kColonne = 10, kColonneEstese = 17;

using F = TFormRiepDett;
constexpr DatiFinestra kFinestra{.Nome = "FormRiepDett", .Caption = "Riepilogo Dettaglio Documenti", .Larghezza = 1000,
                                 .Altezza = 620, .Bordo = bsSizeable, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 41),
    Ctrl<&F::Button_Ordina>("Ordina", 8, 8, 120, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_OrdinaClick>(),
    Ctrl<&F::Button_Nascondi>("Nascondi riga", 134, 8, 100, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Nasconde il contenuto della riga attiva")
        .Clic<&F::Button_NascondiClick>(),
    Ctrl<&F::Button_CopiaSu>("Copia su", 240, 8, 80, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Salva su file gli articoli visualizzati")
        .Clic<&F::Button_CopiaSuClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 326, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Esporta>("Esporta", 412, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Nascosta().Clic<&F::Button_EsportaClick>(),
    Ctrl<&F::Button_Trova>("Trova", 498, 8, 70, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Cerca una frase nel riepilogo")
        .Clic<&F::Button_TrovaClick>(),
    Ctrl<&F::Button_TrovaAncora>("Ancora", 574, 8, 70, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca")
        .Clic<&F::Button_TrovaAncoraClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 900, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Ancora(akTop | akRight),
    Ctrl<&F::Panel_Destra>().Allinea(alRight, 150),
    Ctrl<&F::Label_Stampare>("Stampare:", 6, 6, 138, 16),
    Ctrl<&F::CheckListBox_Stampa>(nullptr, 6, 24, 138, 400),
    Ctrl<&F::Panel_Totali>().Allinea(alBottom, 24),
    Ctrl<&F::Label_TotQta>("", 8, 4, 300, 16),
    Ctrl<&F::Label_TotImp>("", 320, 4, 300, 16),
    Ctrl<&F::JvSg>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          // Column 0 holds the row numbers and stays in view as a fixed column. With default
          // drawing off, JvSgDrawCell paints the fixed cells too.
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.DefaultDrawing = false;
        })
        .Clic<&F::JvSgClick>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

// The position in this table is the column index used as a plain number throughout: in filling,
// sorting, drawing, exporting and in the saved print ticks. The first 10 are always present, 10 to
// 16 only with Estesi. Moving a title means changing all those places.
const char* const kTitoli[kColonneEstese] = {"Progr", "N.", "Doc.", "Data", "Cod.Artc.", "Descrizione",
                                             "Q.tà", "Nome", "Prezzo", "Importo", "Codice cliente",
                                             "Via", "CAP", "Città", "Prov", "P.IVA", "U.M."};

// Text that cannot be read counts as 0, so a blank or odd cell does not upset a total or a sort.
double Numero(const std::string& t, int codice) {
  bool errore = false;
  const double v = LeggiNumero(TogliSpazi(t), codice, errore);
  return errore ? 0 : v;
}

// What the rows take of a document's header and recipient.
struct DatiDocumento {
  std::string numero, data, nome, via, cap, citta, provincia, codice, partitaIva;
  bool notaCredito = false;
  double fattoreTestata = 1;  // the header's discounts, as the document's totals take them
};

// Walks the archive's elements to the first one with this code and returns its field d, trimmed. A
// missing archive, element or field gives an empty string, so the row simply shows a blank.
std::string CampoDestinatario(RecArchivio* a, int32_t codice, int d) {
  if (!a) return {};
  for (ELEM* e = a->PE; e; e = e->Psucc)
    if (e->CodiceInt == codice) {
      std::string t;
      if (TrovaCampoDef(a, d) > 0) LeggiCampoDefElemento(a, e, d, t);
      return TogliSpazi(t);
    }
  return {};
}

}  // namespace qoRpDett

TFormRiepDett::TFormRiepDett() : TForm("TFormRiepDett") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Chiudi, .Simboli = false}, PostoCornice::Conservato);
  DisponiFinestra(*this, qoRpDett::kFinestra, qoRpDett::kControlli);
}

void TFormRiepDett::Imposta(bool estesi, bool raggruppa) {
  Estesi = estesi;
  Raggruppa = raggruppa;
  const int nc = estesi ? qoRpDett::kColonneEstese : qoRpDett::kColonne;
  JvSg.ColCount = nc;
  // Never fewer than 101 rows, the heading and 100 lines, and never fewer than the grid already
  // has.
  JvSg.RowCount = std::max(static_cast<int>(JvSg.RowCount), 101);
  // Cleared first, so that a second call does not list the columns twice.
  CheckListBox_Stampa.Items.Clear();
  for (int c = 0; c < nc; ++c) {
    JvSg.Cells(c, 0) = qoRpDett::kTitoli[c];
    CheckListBox_Stampa.Items.Add(qoRpDett::kTitoli[c]);
  }
  // The export reads columns 10 to 16, which exist only in the extended layout.
  Button_Esporta.Visible = estesi;
  // Must follow the filling of the list, because it sets one tick for each item present.
  LeggiSpunteStampa();
}

void TFormRiepDett::LeggiSpunteStampa() {
  // An empty string ticks every column; past the end of a non-empty one a column stays unticked.
  const std::string& s = UltColonne.ColonneRpDett;
  // For example, "SNS" ticks columns 0 and 2 and leaves column 1 and everything from 3 on
  // unticked.
  for (int i = 0; i < CheckListBox_Stampa.Items.Count(); ++i)
    CheckListBox_Stampa.Checked(i) = s.empty() || (static_cast<size_t>(i) < s.size() && s[static_cast<size_t>(i)] == 'S');
}

void TFormRiepDett::RiempiRiepilogoDettaglio(RecListaDoc* lista, const std::string& nome, bool suTutti,
                                             int32_t primoAnno, int32_t ultimoAnno, int fase) {
  const RecCriteriDettaglio& k = CriteriDettaglio;
  // Clears from column 1 only; column 0 is renumbered further down, once the row count is known.
  for (int r = 1; r < JvSg.RowCount; ++r)
    for (int c = 1; c < JvSg.ColCount; ++c) JvSg.Cells(c, r) = "";
  const bool vendita = DocumentoVendita();
  RecArchivio* destinatari = vendita ? ArchClienti : ArchFornitori;
  // 1. The headers: the kept documents and what their rows show.
  std::map<std::pair<int32_t, int32_t>, qoRpDett::DatiDocumento> dati;
  TRecBuf b(DIM_TESTATA_DOC);
  int passo = 0, totale = 0;
  for (const RecListaDoc* d = lista; d; d = d->Psucc) ++totale;
  for (int32_t anno = primoAnno; anno <= ultimoAnno; ++anno) {
    // The lock and the file name below are asked for without a year, so the working year has to be
    // set first.
    DocAttivo.AnnoLavoro = anno;
    // A year locked by another station, or without headers, contributes nothing.
    if (BloccaDocumentiLettura()) continue;
    TQorFile f;
    if (!f.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC)) {
      // The lock has already been taken at this point, so leaving this year early must release it.
      SbloccaDocumenti();
      continue;
    }
    const int64_t record = f.Size();
    const int domande = ContaDomandeDefinite();
    for (RecListaDoc* d = lista; d; d = d->Psucc) {
      // The list is walked once for each year, so each header file is opened once and only its own
      // documents are handled in that pass.
      if (d->Anno != anno) continue;
      AggiornaAttesa("Documento " + std::to_string(anno) + " N. " + std::to_string(d->Progressivo), ++passo, totale);
      // The record number must lie inside the file before it is read: with 10 records, 9 is read
      // and 10 is refused. A refused or failed read drops the document like a failed filter.
      bool tenuto = d->RecordTestata >= 0 && d->RecordTestata < record && f.ReadAt(d->RecordTestata, b.Data());
      if (tenuto) {
        LeggiTestataRecord(b, TestataDoc);
        // All three conditions must hold: the searched text, the recipient criterion if it is on,
        // and the processing phase, where 0 or less means any. They look at TestataDoc, which is
        // why the record is decoded first.
        tenuto = CercaTestoInTestata(nome, domande, suTutti) &&
                 (!k.Destinatario.Attivo || ConfrontaCriterio(k.Destinatario.Testo, TestataDoc.NomeDestinatario,
                                                               k.Destinatario.Inizia, k.Destinatario.Contiene)) &&
                 (fase <= 0 || TestataDoc.FaseLavorazione == fase);
      }
      if (!tenuto) {
        // The mark is left in the caller's list, which goes on to CaricaRigheListaDocumenti. The
        // document gets no entry in dati either, so no line of it could be shown.
        d->RecordTestata = d->RecordRiga = NESSUN_RECORD;
        continue;
      }
      const RecTestataDoc& t = TestataDoc;
      DocAttivo.NumDocAttivo = d->Progressivo;
      qoRpDett::DatiDocumento x;
      // Number, date and discount factor are taken now, while TestataDoc still holds this
      // document; the next pass of the loop overwrites it.
      x.numero = LeggiNumeroDocumento();
      x.data = FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
      x.nome = t.NomeDestinatario;
      x.via = t.Indirizzo, x.cap = t.Cap, x.citta = t.Citta, x.provincia = t.Provincia;
      x.codice = qoRpDett::CampoDestinatario(destinatari, t.CodiceDestinatario, 8);
      x.partitaIva = qoRpDett::CampoDestinatario(destinatari, t.CodiceDestinatario, 9);
      x.notaCredito = d->NotaCredito != 0;
      x.fattoreTestata = FattoreScontoDocumento();
      dati[{anno, d->Progressivo}] = std::move(x);
    }
    f.Close();
    // Released after the headers of each year, so no lock from this loop is still held when the
    // lines are loaded.
    SbloccaDocumenti();
  }
  // 2. Their lines, filtered.
  CaricaRigheListaDocumenti(lista, primoAnno, ultimoAnno);
  // The pass over the lines is skipped when no line filter is on. The recipient is missing here
  // because it was tested on the headers.
  if (k.Codice.Attivo || k.Descrizione.Attivo || k.FiltroImporto != 0) {
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r;) {
      // The successor is saved first, because r can no longer be followed once EliminaRiga has
      // taken it out.
      RecRigaDoc* s = r->Psucc;
      // Quantity times price before any discount, so this can differ from the amount shown in
      // column 9. A line of 2 at 5 gives 10: filter 1 keeps it and filter 2 drops it.
      const double importo = r->Riga.Quantita * r->Riga.Prezzo;
      // True when the line fails at least one active criterion, so a line stays only if it passes
      // them all.
      const bool via =
          (k.Codice.Attivo && !ConfrontaCriterio(k.Codice.Testo, r->Riga.Codice, k.Codice.Inizia, k.Codice.Contiene)) ||
          (k.Descrizione.Attivo &&
           !ConfrontaCriterio(k.Descrizione.Testo, r->Riga.Descrizione, k.Descrizione.Inizia, k.Descrizione.Contiene)) ||
          (k.FiltroImporto == 1 && NumeroZero(importo)) || (k.FiltroImporto == 2 && !NumeroZero(importo));
      if (via) EliminaRiga(r);
      r = s;
    }
  }
  // Grouping comes after the filters, so only lines that passed them are merged, and before the
  // count that sizes the grid.
  if (Raggruppa) UnisciRigheUguali(false);
  // 3. The rows, in the order of the years and of the list.
  const int righe = ContaRighe();
  JvSg.RowCount = std::max(righe + 1, 101);
  // Blank rows are numbered too, which is why UltimaRigaPiena does not look at column 0.
  for (int r = 1; r < JvSg.RowCount; ++r) JvSg.Cells(0, r) = std::to_string(r);
  // In a grouped list the mark flags the document data and the price, since one row can stand for
  // lines of several documents.
  const std::string segno = Raggruppa ? "* " : "";
  const int codicePrezzo = LeggiDecimaliPrezzo();
  int riga = 0;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    auto it = dati.find({r->Anno, r->Progressivo});
    // A line whose document has no entry is left out, as when its year could not be locked and the
    // header was never read. riga advances only after this test, so no gap appears.
    if (it == dati.end()) continue;
    const qoRpDett::DatiDocumento& x = it->second;
    const RecRigaLista& l = r->Riga;
    ++riga;
    // The price after the line's own three discounts; the header's discounts go only into the
    // amount of column 9.
    const double netto = l.Prezzo * CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
    // For a credit note "N." takes the place of the group mark. Ordina removes either one before
    // reading the number.
    JvSg.Cells(1, riga) = (x.notaCredito ? std::string("N.") : segno) + FormattaInteroVuoto(r->Progressivo);
    JvSg.Cells(2, riga) = segno + x.numero;
    JvSg.Cells(3, riga) = segno + x.data;
    JvSg.Cells(4, riga) = l.Codice;
    JvSg.Cells(5, riga) = l.Descrizione;
    JvSg.Cells(6, riga) = FormattaNumero(ParametriSys.FormatoQuantita, true, l.Quantita);
    JvSg.Cells(7, riga) = segno + x.nome;
    JvSg.Cells(8, riga) = segno + FormattaNumero(codicePrezzo, true, netto);
    // What the line sold: a gift counts nothing, the header's discounts come off, and a credit
    // note's lines (loaded with their quantities negative) take theirs back.
    if (!Raggruppa)
      JvSg.Cells(9, riga) = FormattaNumero(ParametriSys.FormatoImportiDoc, true, CalcolaImportoRiga(r) * x.fattoreTestata);
    // Imposta creates columns 10 to 16 only for Estesi, so they must not be written otherwise.
    if (Estesi) {
      JvSg.Cells(10, riga) = x.codice;
      JvSg.Cells(11, riga) = x.via;
      JvSg.Cells(12, riga) = x.cap;
      JvSg.Cells(13, riga) = x.citta;
      JvSg.Cells(14, riga) = x.provincia;
      JvSg.Cells(15, riga) = x.partitaIva;
      JvSg.Cells(16, riga) = l.UnitaMisura;
    }
  }
  SvuotaRighe();
  JvSg.Row = 1;
  // Comes last, because the totals are computed from the cells just written.
  CalcolaTotali();
}

// Adds up the texts of the grid, not the loaded lines, so the totals follow what is shown,
// including rows taken away by Button_NascondiClick.
void TFormRiepDett::CalcolaTotali() {
  double quantita = 0, importo = 0;
  for (int r = 1; r <= UltimaRigaPiena(); ++r) {
    quantita += qoRpDett::Numero(JvSg.Cells(6, r), ParametriSys.FormatoQuantita);
    importo += qoRpDett::Numero(JvSg.Cells(9, r), ParametriSys.FormatoImportiDoc);
  }
  Label_TotQta.Caption = "Totale quantità   " + FormattaNumero(ParametriSys.FormatoQuantita, false, quantita);
  // Column 9 is left blank in a grouped list, so a sum would say nothing and a note takes its
  // place.
  Label_TotImp.Caption =
      Raggruppa ? std::string("* Dati indicativi")
                : "Totale Importo    " + FormattaNumero(ParametriSys.FormatoImportiDoc, false, importo);
}

// Returns the last row with a number, document or date, or 0 when there is none. Blank rows below
// the data are normal, as the grid has at least 100 lines.
int TFormRiepDett::UltimaRigaPiena() const {
  for (int r = JvSg.RowCount - 1; r >= 1; --r)
    if (!TestoVuoto(JvSg.Cells(1, r)) || !TestoVuoto(JvSg.Cells(2, r)) || !TestoVuoto(JvSg.Cells(3, r))) return r;
  return 0;
}

void TFormRiepDett::Ordina(int colonna) {
  const int ultima = UltimaRigaPiena();
  if (ultima < 1 || colonna < 0 || colonna >= JvSg.ColCount) return;
  if (OrdinamentoRinunciato(JvSg.RowCount)) return;
  // Sorting the same column again reverses the direction; another column starts ascending.
  Crescente = colonna == ColonnaOrdinata ? !Crescente : true;
  ColonnaOrdinata = colonna;
  MostraAttesa("Ordino Tabella");
  // These columns are compared by value, so 9 comes before 10; the rest go through a text key.
  const bool numerica = colonna <= 2 || colonna == 6 || colonna == 8 || colonna == 9;
  // One stable sort (numbers read past the group and credit-note marks; blank 0); column 0 stays.
  std::vector<double> valori;
  std::vector<std::string> testi;
  std::vector<int> ordine;
  for (int r = 1; r <= ultima; ++r) {
    std::string t = JvSg.Cells(colonna, r);
    if (numerica) {
      // The marks become blanks and are trimmed away. "* 12" ends as "12"; "N.12" becomes " .12",
      // is trimmed to ".12" and loses the leading dot in the next step, giving 12.
      for (char& ch : t)
        if (ch == '*' || ch == 'N') ch = ' ';
      std::string pulito = TogliSpazi(t);
      if (!pulito.empty() && pulito[0] == '.') pulito.erase(0, 1);
      valori.push_back(qoRpDett::Numero(pulito, 17));
    } else {
      testi.push_back(ChiaveOrdinamento(t));
    }
    ordine.push_back(r - 1);
  }
  const bool crescente = Crescente;
  // The comparisons are strict in both directions, so rows with equal keys keep their order even
  // when descending, and successive sorts can be combined.
  std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
    const size_t i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    if (numerica) return crescente ? valori[i] < valori[j] : valori[i] > valori[j];
    return crescente ? testi[i] < testi[j] : testi[i] > testi[j];
  });
  // The row numbers are saved before the move and written back after it, so they still run 1, 2, 3
  // down the grid whatever the order of the lines.
  std::vector<std::string> numeri;
  for (int r = 1; r <= ultima; ++r) numeri.push_back(JvSg.Cells(0, r));
  JvSg.MoveRows(1, ordine);
  for (int r = 1; r <= ultima; ++r) JvSg.Cells(0, r) = numeri[static_cast<size_t>(r - 1)];
  ChiudiAttesa();
}

// Writes 14 fields for each line, every one followed by a tab, the last included, and ends lines
// with CR LF. Row 0 supplies the headings. It needs the extended layout, since it reads columns 10
// to 16.
bool TFormRiepDett::EsportaRiepilogoDettaglio(const std::string& file) {
  const int ultima = UltimaRigaPiena();
  std::string testo;
  auto campo = [&testo](const std::string& v) { testo += v + "\t"; };
  for (int r = 0; r <= ultima; ++r) {
    for (int c : {10, 7, 11, 12, 13, 14, 15}) campo(JvSg.Cells(c, r));
    // The date goes out as digits only; its heading is left empty.
    campo(r == 0 ? std::string() : EstraiCifre(JvSg.Cells(3, r)));
    for (int c : {2, 4, 5, 16, 6}) campo(JvSg.Cells(c, r));
    std::string omaggio = r == 0 ? "Omaggio" : "0";
    // A following row of the same client, item and document with a quantity and no price is the
    // free-of-charge part of this one.
    if (r > 0 && r < ultima) {
      const int s = r + 1;
      if (JvSg.Cells(10, s) == JvSg.Cells(10, r) && JvSg.Cells(4, s) == JvSg.Cells(4, r) &&
          JvSg.Cells(2, s) == JvSg.Cells(2, r) && !TestoVuoto(JvSg.Cells(6, s)) && TestoVuoto(JvSg.Cells(8, s))) {
        // The free quantity goes into the last field of this line, and advancing r keeps the next
        // row from being written on its own. A row of 10 priced pieces followed by one of 2 free
        // pieces gives one line with 10 and 2. Only one following row is taken in this way.
        omaggio = JvSg.Cells(6, s);
        ++r;
      }
    }
    campo(omaggio);
    testo += "\r\n";
  }
  // The whole text is built in memory and written at once; on failure the user is told and the
  // result is false.
  if (!WriteWholeFile(file, testo)) {
    MostraErrore("Nella creazione del file " + file);
    return false;
  }
  return true;
}

void TFormRiepDett::Button_OrdinaClick(TObject*) { Ordina(JvSg.Col); }

void TFormRiepDett::Button_NascondiClick(TObject*) {
  const int ultima = UltimaRigaPiena();
  const int riga = JvSg.Row;
  // Nothing happens on the heading or on the blank rows below the data.
  if (riga < 1 || riga > ultima) return;
  // The rows below move up one place from column 1 on, so the numbers in column 0 stay where they
  // are. Only the grid changes, not the documents.
  for (int r = riga; r < ultima; ++r)
    for (int c = 1; c < JvSg.ColCount; ++c) JvSg.Cells(c, r) = JvSg.Cells(c, r + 1);
  for (int c = 1; c < JvSg.ColCount; ++c) JvSg.Cells(c, ultima) = "";
  JvSg.Row = riga;
  // The totals come from the cells, so they must be computed again after the shift.
  CalcolaTotali();
}

void TFormRiepDett::Button_CopiaSuClick(TObject*) {
  if (!ChiediNomeFile("Salvare su:", "", "", Cartelle.CartellaDocumenti, "Laa", "Lista Articoli|*.Laa", "", true))
    return;
  bool errore = false;
  // The global line list serves as a work area for the file: emptied here of anything left in it
  // and emptied again after saving.
  SvuotaRighe();
  for (int r = 1; r <= UltimaRigaPiena(); ++r) {
    // Rows without an item code, such as purely descriptive ones, are not saved.
    if (TestoVuoto(JvSg.Cells(4, r))) continue;
    RecRigaDoc* l = NuovaRiga();
    l->Riga.Codice = JvSg.Cells(4, r);
    l->Riga.Descrizione = JvSg.Cells(5, r);
    l->Riga.Quantita = qoRpDett::Numero(JvSg.Cells(6, r), ParametriSys.FormatoQuantita);
    std::string prezzo = JvSg.Cells(8, r);
    // In a grouped list the price carries a "* " mark that would make it unreadable; blanks in its
    // place are trimmed by Numero.
    std::replace(prezzo.begin(), prezzo.end(), '*', ' ');
    l->Riga.Prezzo = qoRpDett::Numero(prezzo, ParametriSys.FormatoPrezzi);
    // The price shown already has the line's discounts in it, so the amount is simply price times
    // quantity.
    l->Importo = l->Riga.Prezzo * l->Riga.Quantita;
    if (CercaArticoloCodici(l->Riga.Codice)) {
      // The item's fields are read from the archive's current element right after the search,
      // before another search can change it.
      const ELEM* e = ArchArticoli->PElemtr;
      auto valore = [&](int d) {
        double v = 0;
        const int n = TrovaCampoDef(ArchArticoli, d);
        // A field not defined in the archive gives 0 silently. A failed read only sets errore, so
        // the user gets one message at the end and not one for each row.
        if (n > 0 && !LeggiValoreElemento(ArchArticoli, v, e, n)) errore = true;
        return v;
      };
      l->Riga.CodiceIva = valore(5);
      l->Riga.Costo = valore(28);
      l->Riga.CategoriaA = static_cast<int32_t>(Round(valore(17)));
      l->Riga.CategoriaB = static_cast<int32_t>(Round(valore(18)));
      l->Riga.CategoriaC = static_cast<int32_t>(Round(valore(19)));
      l->Riga.CategoriaMerc = static_cast<int32_t>(Round(valore(16)));
      std::string um;
      if (TrovaCampoDef(ArchArticoli, 4) > 0) LeggiCampoDefElemento(ArchArticoli, e, 4, um);
      l->Riga.UnitaMisura = TogliSpazi(um);
    } else {
      // An item not in the archive has no VAT code to copy, so the default one is used.
      l->Riga.CodiceIva = ParametriSys.IvaDefault;
    }
    AccodaRiga(l);
  }
  const std::string file = SceltaFile.NomeFileScelto;
  // The size is worked out while the lines are still in the list and compared with the file
  // afterwards: 3 lines must give 3 times DIM_RIGA_LISTA. An empty list is not checked.
  const int64_t attesi = static_cast<int64_t>(ContaRighe()) * DIM_RIGA_LISTA;
  SalvaListaRighe(file, false);
  if (attesi > 0 && FileSize(file) != attesi) MostraErrore("Nella creazione del file " + file);
  SvuotaRighe();
  SegnalaDatiErrati(errore, "In anagrafica Articoli");
}

void TFormRiepDett::Button_StampaClick(TObject*) {
  CopiaGrigliaAnteprima(JvSg);
  std::string s;
  // One letter for each column, 'S' to print and 'N' not to, in the form LeggiSpunteStampa reads.
  // It is stored before printing because the print takes it from UltColonne.
  for (int i = 0; i < CheckListBox_Stampa.Items.Count(); ++i) s += CheckListBox_Stampa.Checked(i) ? 'S' : 'N';
  UltColonne.ColonneRpDett = s;
  const int ultima = UltimaRigaPiena();
  StampaDatiGriglia(JvSg, 17, 0, JvSg.ColCount - 1, 0, ultima, ultima, {0, 1, 2, 3, 4, 5, 7}, UltColonne.ColonneRpDett,
                    FormattaDataStampa() + Caption, "");
  // Reads the ticks again after printing, so the list on the right agrees with what UltColonne now
  // holds.
  LeggiSpunteStampa();
}

void TFormRiepDett::Button_EsportaClick(TObject*) {
  // Cancelling the choice of the file ends here, before anything is written; the proposed name
  // carries today's date.
  if (!ChiediNomeFile("Salvare su:", "", NomeEsportazioneDettaglio(), RisolviCartellaImpostata(Cartelle.CartellaDocumenti),
                      "txt", "File |*.txt", "", true))
    return;
  EsportaRiepilogoDettaglio(SceltaFile.NomeFileScelto);
}

// The search covers rows 1 to the last filled one, without the heading; the first button starts
// it, the other continues it.
void TFormRiepDett::Button_TrovaClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, UltimaRigaPiena()); }
void TFormRiepDett::Button_TrovaAncoraClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, UltimaRigaPiena()); }

void TFormRiepDett::JvSgClick(TObject*) {
  const std::string titolo = JvSg.Cells(JvSg.Col, 0);
  // Ordina works on the current column, so the button is renamed at each click to show which one
  // that is.
  Button_Ordina.Caption = "Ordina x " + FormattaVoceOrdina(titolo, 12);
  Button_Ordina.Hint = FormattaVoceOrdinaColonna(titolo);
}

void TFormRiepDett::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if (State & gdFixed) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
  } else {
    // Item code and description are navy and the price maroon, to stand out from the other
    // columns.
    cv->Font.Color = (ACol == 4 || ACol == 5) ? clNavy : ACol == 8 ? clMaroon : clBlack;
    TColor sfondo = ARow == JvSg.Row ? ColoriFinestre.ColoreEvidenzia1
                                     : (ARow % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia);
    if (ACol == 2 || ACol == 7) sfondo = RegolaLuminosita(sfondo, -6);
    cv->Brush.Color = sfondo;
  }
  // The same columns that Ordina treats as numbers are aligned right; their headings stay on the
  // left with the others.
  const bool destra = ACol <= 2 || ACol == 6 || ACol == 8 || ACol == 9;
  if (destra && ARow > 0)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

std::string NomeEsportazioneDettaglio() {
  // The date must be refreshed before it is read, as the program may have been open since the day
  // before. Day 5 of month 3 gives a name starting with "File_05-03-".
  AggiornaDataOggi();
  return "File_" + FormattaDueCifre(DataOggi.GiornoOggi) + "-" + FormattaDueCifre(DataOggi.MeseOggi) + "-" +
         std::to_string(DataOggi.AnnoOggi) + ".txt";
}

void ApriRiepilogoDettaglio(const std::string& nome, RecListaDoc*& lista, bool suTutti, int32_t primoAnno,
                            int32_t ultimoAnno, int fase) {
  // Cancelling the criteria leaves the caller's list untouched; after the window has been shown
  // and closed, the list is emptied.
  if (!ChiediCriteriDettaglio()) return;
  const bool raggruppa = CriteriDettaglio.Raggruppa;
  {
    TFormRiepDett f;
    // The recipient columns and the export are offered only for sales documents, and only when
    // lines are not grouped, since a grouped row need not belong to a single recipient.
    f.Imposta(DocumentoVendita() && !raggruppa, raggruppa);
    ApriFinestraAttesa("Elaborazione documenti", true);
    // Closes the wait window on failure as well, then lets the exception go on.
    try {
      f.RiempiRiepilogoDettaglio(lista, nome, suTutti, primoAnno, ultimoAnno, fase);
    } catch (...) {
      ChiudiAttesa();
      throw;
    }
    ChiudiAttesa();
    // The widths are fitted after filling, because they depend on the texts; at least row 1 is
    // included even when the list came out empty.
    AdattaColonneJvRiempi(f.JvSg, 0, f.JvSg.ColCount - 1, 0, std::max(f.UltimaRigaPiena(), 1), 5, false, 0);
    f.ActiveControl = &f.JvSg;
    f.ShowModal();
  }
  // Runs after the inner block, so the form is already destroyed when the list is emptied.
  SvuotaListaDocumenti(lista);
}
