// The archive integrity check window and its run.
#include "shell/qoCntArc.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltProgramma.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoVisAgg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qsLegStr.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "shell/qoCntArcForm.h"

namespace qoCntArc {
namespace {

constexpr int kLarghezzaCa = 470;
constexpr int kAltezzaCa = 290;

// The kinds in the order they are checked: quotes, orders, delivery notes and invoices of sales,
// then those of purchases.
constexpr uint32_t kOrdineTipi[] = {4, 3, 2, 1, 7, 6, 5};

// Indexed by grid column: the constructor copies entries 0 to 8 into row 0, so the number and
// order of titles must match the grid's ColCount of 9 and the kCn column constants used to fill
// the rows.
const char* const kTitoliGriglia[] = {"N.Rec", "N.Doc", "N.Succ", "Stato", "CodArt",
                                      "Descrizione", "Quantità", "Prezzo", "Costo"};

// Today as one packed integer, the same form in which CntArcVal1 keeps the date of the last check,
// so that the two can be subtracted in ControllaIntegritaArchivi.
int32_t OggiCompatto() { return CompattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi); }

// A duration (a fraction of a day) as hours, minutes and seconds.
std::string FormattaDurata(double durata) {
  // Written as a negated comparison so that a NaN becomes zero too, along with a negative duration
  // such as one measured across a clock set back.
  if (!(durata > 0)) durata = 0;
  int h, m, s, ms;
  DecodeTime(durata, h, m, s, ms);
  auto due = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  // A duration of 0.0625 of a day is one hour and a half and gives 01:30:00; the milliseconds are
  // decoded but dropped.
  return due(h) + ":" + due(m) + ":" + due(s);
}

// Repairs the repeated codes of one archive holding its exclusive lock from the first comparison
// to the last rewrite, so that no other station writes the archive meanwhile. An archive that
// cannot be loaded, locked or opened is listed as not checked and left alone. True when it was
// checked; doppi tells whether codes were repeated.
bool RiparaCodiciArchivio(RecArchivio* a, Tarchivio tipo, bool& doppi) {
  // Cleared before the early returns below, so an archive that is absent or could not be checked
  // reports no repeated codes.
  doppi = false;
  // A null archive counts as checked, so it does not raise the caller's NonControllati.
  if (!a) return true;
  // The list must be what the file holds now: another station may have added elements.
  if (CaricaArchiviTipoInterno(tipo, false)) {
    // The load call returns true on failure, the opposite of ApriArchivio below. No lock is held
    // yet, so there is nothing to release here.
    ScriviErroreArchivio("***** Archivio " + TrovaNomeTipo(tipo) + " non controllato: impossibile caricarlo");
    return false;
  }
  if (!ApriArchivio(a, false, false)) {
    ScriviErroreArchivio("***** Archivio " + LeggiNomeArchivio(a) +
                         " non controllato: archivio occupato da un'altra postazione o non apribile");
    return false;
  }
  // Its destructor closes the archive on leaving the function, thus after CorreggiCodiciDoppi has
  // finished its rewrites, and also if something in between throws. It is declared only once the
  // opening has succeeded, so a failed opening is not followed by a close.
  struct Chiusura {
    RecArchivio* a;
    ~Chiusura() { CHIUDI_ARC_REC(a); }
  } chiusura{a};
  // Another station may have appended since the list was read; its codes grow in file order, so
  // the last record tells the highest code in use and a new code is never one of them.
  if (Rete.MultiUtenteOk) {
    // Records are numbered from 0, so the last one is n - 1, and an empty archive is skipped by
    // the n > 0 test.
    const int32_t n = ContaRecordArchivio(a);
    int32_t codice = 0;
    char stato = 0;
    std::string testo;
    // The maximum can only rise: with 120 in memory and a last record of code 123 it becomes 123,
    // while a last code of 118 leaves 120. A failed read keeps the value found at loading.
    if (n > 0 && LeggiRecordAnagrafica(a, n - 1, codice, stato, testo))
      a->MAX_NUMCOD_EL = std::max(a->MAX_NUMCOD_EL, codice);
  }
  doppi = CorreggiCodiciDoppi(a);
  return true;
}

}  // namespace
}  // namespace qoCntArc


namespace qoCntArc {
namespace {

using F = TFormCntArc;
// Shared by the three year boxes, so the range to check and the year of the maintenance page
// accept the same years, 1994 to 2093.
constexpr auto kAnni = [](TSpinEdit& s) {
  s.MinValue = 1994;
  s.MaxValue = 2093;
};
constexpr DatiFinestra kFinestra{.Nome = "FormCntArc", .Caption = "Controllo integrità degli Archivi",
                                 .Larghezza = kLarghezzaCa, .Altezza = kAltezzaCa, .Posizione = poScreenCenter};
// Each row ties a member of the form to its text, left, top, width and height; Con runs further
// setup on the control and Clic names its handler. DisponiFinestra applies the table from the
// constructor, so a control added to the form needs a row here to be placed with the others.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Controlla>("Controlla", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Effettua il controllo sull’integrità degli archivi")
        .Con([](TBitBtn& b) { b.Default = true; })
        .Clic<&F::BitBtn_ControllaClick>(),
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", kLarghezzaCa - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),

    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet1>().Con([](TTabSheet& t) { t.TabVisible = false; }),
    Ctrl<&F::TabSheet2>().Con([](TTabSheet& t) { t.TabVisible = false; }),

    Ctrl<&F::CheckBox_Ana>("Controllare l’integrità degli archivi dell’anagrafica", 24, 20, 420, 17)
        .Con([](TCheckBox& c) { c.Checked = true; })
        .Clic<&F::CheckBoxClick>(),
    Ctrl<&F::CheckBox_Doc>("Controllare l’integrità degli archivi dei documenti", 24, 48, 420, 17)
        .Con([](TCheckBox& c) { c.Checked = true; })
        .Clic<&F::CheckBoxClick>(),
    Ctrl<&F::Label1>("dall'anno", 44, 80, 60, 13),
    Ctrl<&F::SpinEdit_da>(nullptr, 106, 76, 66, 22).Con(kAnni),
    Ctrl<&F::Label2>("all'anno", 196, 80, 56, 13),
    Ctrl<&F::SpinEdit_a>(nullptr, 254, 76, 66, 22).Con(kAnni),
    Ctrl<&F::Label3>("Controllo periodico integrità archivi", 24, 114, 420, 16).Con([](TLabel& l) {
      l.Font.Style = fsBold;
      l.Font.Color = static_cast<TColor>(0x000080);
    }),
    Ctrl<&F::Label_att>(nullptr, 24, 140, 420, 60)
        .Con([](TLabel& l) {
          // With automatic sizing off the label keeps its 420 by 60 box, and the notice built by
          // ImpostaAvviso, up to three lines, wraps inside it.
          l.AutoSize = false;
          l.WordWrap = true;
          l.Font.Color = static_cast<TColor>(0x0000C0);
        })
        .Al<&TControl::OnDblClick, &F::Label_attDblClick>(),

    // The maintenance page.
    Ctrl<&F::Panel2>().Allinea(alTop, 128),
    Ctrl<&F::Label4>("Anno", 8, 12, 40, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 8, 30, 66, 22).Con(kAnni),
    Ctrl<&F::RadioGroup_Boll>(" Bollettario ", 84, 4, 220, 46).Con([](TRadioGroup& g) {
      g.Columns = 6;
      for (const char* s : {"A", "B", "C", "D", "E", "F"}) g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    // Within the window's designed width, as the page's other controls.
    Ctrl<&F::RadioGroup_Doc>(" Docmento ", 84, 54, 370, 66).Con([](TRadioGroup& g) {
      // The order of the items is significant: LeggiFileDettaglio uses the index plus one as the
      // document kind, so " Fat-Clienti" is 1, " Preventivi" 4 and " Ord-Fonit." 7.
      g.Columns = 4;
      for (const char* s : {" Fat-Clienti", " Ddt-Clienti", " Ord-Clienti", " Preventivi", " Fat-Fonit.",
                            " Ddt-Fonit.", " Ord-Fonit."})
        g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::Button_leggi>("Leggi", 8, 80, 66, 25).Clic<&F::Button_leggiClick>(),
    Ctrl<&F::Button_trov>("Trova", 316, 14, 60, 25)
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella")
        .Clic<&F::Button_trovClick>(),
    Ctrl<&F::Button_succ>("Succ.", 380, 14, 60, 25)
        .Suggerisce("Continua la ricerca della frase all'interno della tabella")
        .Clic<&F::Button_succClick>(),
    Ctrl<&F::StringGrid1>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = 9;
      // One title row and one blank row: the fixed row needs at least one ordinary row under it, a
      // minimum LeggiFileDettaglio keeps as well.
      g.RowCount = 2;
      g.FixedCols = 0;
      g.LeftCol = 0;
      g.FixedRows = 1;
      g.DefaultRowHeight = 18;
    }),
};

}  // namespace
}  // namespace qoCntArc

TFormCntArc::TFormCntArc() : TForm("TFormCntArc") {
  HelpContext = 43;
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn_Chiudi});
  DisponiFinestra(*this, qoCntArc::kFinestra, qoCntArc::kControlli);
  // The titles and widths come after DisponiFinestra, which gives the grid its nine columns.
  for (int c = 0; c < 9; ++c) StringGrid1.Cells(c, 0) = qoCntArc::kTitoliGriglia[c];
  StringGrid1.ColWidths(kCnRec) = 64;
  for (int c : {kCnDoc, kCnSucc, kCnQuantita, kCnPrezzo, kCnCosto}) StringGrid1.ColWidths(c) = 80;
  StringGrid1.ColWidths(kCnStato) = 40;
  // These two widths are multiples of the first column's, set just above: 64 gives 128 for the
  // code and 256 for the description.
  StringGrid1.ColWidths(kCnCodice) = 2 * StringGrid1.ColWidths(kCnRec);
  StringGrid1.ColWidths(kCnDescrizione) = 4 * StringGrid1.ColWidths(kCnRec);

  // Both tabs are hidden, so the user cannot change page by a tab; the second one is reached
  // through Label_attDblClick.
  PageControl1.ActivePage = &TabSheet1;
  const int anno = DataOggi.AnnoOggi;
  // Both ends of the range start at the current year, so a check accepted without changes covers
  // the documents of that year alone.
  SpinEdit_da.Value = anno;
  SpinEdit_a.Value = anno;
  SpinEdit1.Value = anno;
}

// Run before the window is shown and again at each click on a check box. The year controls follow
// the documents box, and the start button disappears when neither box is ticked, since there would
// be nothing to check.
void TFormCntArc::AggiornaVisibilita() {
  const bool doc = CheckBox_Doc.Checked;
  Label1.Visible = doc;
  SpinEdit_da.Visible = doc;
  Label2.Visible = doc;
  SpinEdit_a.Visible = doc;
  Label3.Visible = Avvio;
  BitBtn_Controlla.Visible = CheckBox_Ana.Checked() || doc;
}

void TFormCntArc::ImpostaAvviso() {
  std::string testo = "Attenzione!\nL'operazione può richiede alcuni minuti \n";
  // A stored date under 100, such as the 0 of an empty value, is not shown as a date: the notice
  // then ends without the line on the last check.
  if (UltArchivi.CntArcVal1 >= 100)
    testo += "(ultimo controllo " + FormattaDataCompatta(UltArchivi.CntArcVal1) + " tempo impiegato " +
             qoCntArc::FormattaDurata(UltArchivi.CntArcVal2) + ")";
  Label_att.Caption = testo;
}

void TFormCntArc::CheckBoxClick(TObject*) { AggiornaVisibilita(); }

// Only closes the window with mrOk. The check itself starts in ControllaIntegritaArchivi after
// ShowModal returns, while the form still exists and its boxes and years can be read.
void TFormCntArc::BitBtn_ControllaClick(TObject*) { ModalResult = mrOk; }

void TFormCntArc::Label_attDblClick(TObject*) {
  PageControl1.ActivePage = &TabSheet2;
  SetBounds(0, 0, Screen->Width * 75 / 100, Screen->Height * 80 / 100);
  // Placed from the client width, so it must follow SetBounds to land at the new right edge.
  BitBtn_Chiudi.Left = ClientWidth() - BitBtn_Chiudi.Width - 8;
}

void TFormCntArc::Button_leggiClick(TObject*) { LeggiFileDettaglio(); }

void TFormCntArc::Button_trovClick(TObject*) {
  // The search starts at row 1 to leave out the titles; true begins a new search, false in
  // Button_succClick goes on from the last one.
  CercaFraseGriglia(true, StringGrid1, 1, StringGrid1.RowCount() - 1);
  StringGrid1.SetFocus();
}

void TFormCntArc::Button_succClick(TObject*) {
  CercaFraseGriglia(false, StringGrid1, 1, StringGrid1.RowCount() - 1);
  StringGrid1.SetFocus();
}

// Fills the grid with the raw detail records of one year, kind and book, one row per record. It
// changes the shared DocAttivo, and must do so before CreaNomeFileDoc, which is given neither the
// year nor the kind.
void TFormCntArc::LeggiFileDettaglio() {
  DocAttivo.AnnoLavoro = SpinEdit1.Value;
  // No selection is index -1 and is raised to 0, so it reads as the first kind, 1.
  DocAttivo.TipoDocAttivo = static_cast<uint32_t>(std::max(0, RadioGroup_Doc.ItemIndex()) + 1);
  ImpostaBollettario(std::max(0, RadioGroup_Boll.ItemIndex()));
  // Emptied before the lock and the opening are tried, so a failure leaves a blank grid and not
  // the rows of the previous reading.
  StringGrid1.RowCount = 2;
  for (int c = 0; c < 9; ++c) StringGrid1.Cells(c, 1) = "";
  // Read under the set's shared lock: a station saving meanwhile would show half a document.
  if (BloccaDocumentiLettura()) return;
  TQorFile f;
  if (!f.OpenRead(CreaNomeFileDoc("DTT", false), DIM_DETTAGLIO_DOC)) {
    ControllaIoLettura("");
    // This exit is past the lock, so it has to release it just as the normal end does.
    SbloccaDocumenti();
    return;
  }
  const int64_t n = f.Size();
  const int prezzo = LeggiDecimaliPrezzo();
  // One row more than the records, for the titles: 250 records need 251 rows, and an empty file
  // still gets 2.
  StringGrid1.RowCount = static_cast<int>(std::max<int64_t>(2, n + 1));
  TRecBuf b(DIM_DETTAGLIO_DOC);
  for (int64_t i = 0; i < n; ++i) {
    // A failed read stops the loop, but the rows already filled stay on view and the closing steps
    // below still run.
    if (!f.ReadAt(i, b.Data())) break;
    RecDettaglioDoc d;
    LeggiDettaglioRecord(b, d);
    const int r = static_cast<int>(i + 1);
    // The number shown is the position in the file, counted from 0, so record 0 stands in grid row
    // 1.
    StringGrid1.Cells(kCnRec, r) = std::to_string(i);
    StringGrid1.Cells(kCnDoc, r) = std::to_string(d.Progressivo);
    StringGrid1.Cells(kCnSucc, r) = std::to_string(d.Succ);
    StringGrid1.Cells(kCnStato, r) = std::string(1, d.Stato);
    StringGrid1.Cells(kCnCodice, r) = d.Riga.Codice;
    StringGrid1.Cells(kCnDescrizione, r) = d.Riga.Descrizione;
    StringGrid1.Cells(kCnQuantita, r) = FormattaNumero(ParametriSys.FormatoQuantita, false, d.Riga.Quantita);
    StringGrid1.Cells(kCnPrezzo, r) = FormattaNumero(prezzo, false, d.Riga.Prezzo);
    StringGrid1.Cells(kCnCosto, r) = FormattaNumero(prezzo, false, d.Riga.Costo);
  }
  // The file is closed before the lock is released, so it is not read outside the lock.
  f.Close();
  ControllaIoLettura("");
  SbloccaDocumenti();
}

// Runs the check chosen in the window: the master-data archives first, then the documents kind by
// kind, and last the report. Esito collects what was found and decides which report is shown; the
// counts come from the shared ControlliDoc, which ControllaDocumentiTipo updates.
void TFormCntArc::EseguiControlloArchivi() {
  Esito = RecEsitoControllo{};
  const TDateTime inizio = Now();
  // The messages are gathered in this file and shown at the end, so what an earlier run left must
  // go first.
  DeleteFile(CreaNomeErroriArchivio());
  ControlliDoc = RecControlliDoc{};
  ControlliDoc.Etichetta = "Controllo documenti";
  ScriviLogDebugArchivi("> > > > > > > >  " + Cartelle.CartellaServer);
  MostraAttesa("Controllo i Clienti");
  if (CheckBox_Ana.Checked) {
    bool controllati = true;
    // The call is made whatever controllati already holds, so one archive that could not be
    // checked does not keep the following ones from being checked.
    controllati &= qoCntArc::RiparaCodiciArchivio(ArchClienti, AClienti7, Esito.Clienti);
    AggiornaTestoAttesa("Controllo i Fornitori");
    controllati &= qoCntArc::RiparaCodiciArchivio(ArchFornitori, AFornitori7, Esito.Fornitori);
    AggiornaTestoAttesa("Controllo gli Articoli");
    controllati &= qoCntArc::RiparaCodiciArchivio(ArchArticoli, AArticoli78, Esito.Articoli);
    // The fourth archive only when the installation has one.
    if (ArchPersonale && !StatoArchivi.NomeArchPersonale.empty() &&
        FileExists(PercorsoFileArchivio(StatoArchivi.NomeArchPersonale, ".A1R")))
      controllati &= qoCntArc::RiparaCodiciArchivio(ArchPersonale, APersonale78, Esito.Personale);
    Esito.NonControllati = !controllati;
  }
  const int da = SpinEdit_da.Value, a = SpinEdit_a.Value;
  // With the years reversed, such as 2024 to 2023, the documents are skipped and
  // DocumentiControllati stays false, so the final message gives no document count.
  if (CheckBox_Doc.Checked && a >= da) {
    Esito.DocumentiControllati = true;
    for (uint32_t tipo : qoCntArc::kOrdineTipi) ControllaDocumentiTipo(tipo, da, a, Esito.Documenti);
  }
  Esito.NumDocumenti = ControlliDoc.DocumentiLetti;
  ChiudiAttesa();
  // Measured before any report is opened, so the time the user spends reading is not counted. With
  // the date below it feeds the notice of the next opening and the interval of the periodic check.
  UltArchivi.CntArcVal2 = Now() - inizio;
  UltArchivi.CntArcVal1 = qoCntArc::OggiCompatto();

  const std::string numero = std::to_string(Esito.NumDocumenti);
  if (Esito.Trovato()) {
    if (Esito.DocumentiControllati) {
      // The totals are added to the error file before MostraFileTesto opens it, so they appear
      // after the single messages.
      ScriviErroreArchivio(">>> Controllati [" + ControlliDoc.Riepilogo + "]");
      const std::string testata =
          ControlliDoc.ErroriTestata > 0 ? std::to_string(ControlliDoc.ErroriTestata) + "  con errore nella Testata," : "";
      const std::string dettaglio = ControlliDoc.ErroriDettaglio > 0
                                        ? std::to_string(ControlliDoc.ErroriDettaglio) + "  con errore nel Dettaglio."
                                        : "";
      // With 120 documents and 2 header errors the line reads ">>> 120 doc. controllati, 2  con
      // errore nella Testata,"; a part whose count is zero is left out.
      ScriviErroreArchivio(">>> " + numero + " doc. controllati, " + testata + dettaglio);
    }
    MostraFileTesto("Controllo archivi", CreaNomeErroriArchivio(), true, true, true, true);
    if (Esito.Clienti || Esito.Fornitori || Esito.Articoli || Esito.Personale)
      MostraMessaggio("Uscire dal programma e rientrare per consentire la riattivazione degli archivi");
    // Repeated codes among articles or in the fourth archive bring only the advice to restart;
    // customers and suppliers also bring this one about their statements.
    if (Esito.Clienti || Esito.Fornitori)
      MostraMessaggio("Si consiglia di controllare successivamente gli Estratti Conti dei clienti e/o fornitori duplicati");
  } else {
    // With nothing found the totals go to the debug log and not to the error file, which is not
    // shown in this case.
    ScriviLogDebugArchivi(">>> Controllati [" + ControlliDoc.Riepilogo + "]");
    ScriviLogDebugArchivi(">>> " + numero + " documenti controllati.");
    MostraMessaggio("Controllo Terminato" +
                    (Esito.DocumentiControllati ? " (controllati " + numero + " documenti)" : std::string()) +
                    ", non è stata trovata nessuna anomalia sugli archivi");
  }
  ScriviLogDebugArchivi("-");
  ScriviLogDebugArchivi("-");
}

// Opens the window and runs the check if the user confirms. A call from the menu needs only the
// right station; any other call also needs a network installation, the option switched on and the
// interval elapsed, and otherwise returns without showing anything.
void ControllaIntegritaArchivi(bool daMenu) {
  const TContestoDocSalvato contesto;
  // The check rewrites shared files: only the server runs it.
  if (Rete.MultiUtenteOk && Rete.NumPostazione != 1) return;
  if (!daMenu) {
    if (!Rete.MultiUtenteOk || !ParametriSys.ControllaIntegritaOk) return;
    // Packed dates: the difference is not quite one of calendar days, but it is what is stored.
    if (qoCntArc::OggiCompatto() - UltArchivi.CntArcVal1 < ParametriSys.IntegritaOgniGiorni) return;
  }
  TFormCntArc f;
  // Set before AggiornaVisibilita, which reads it to show the heading of the periodic check.
  f.Avvio = !daMenu;
  f.ImpostaAvviso();
  f.AggiornaVisibilita();
  // Closing without confirming leaves the stored date as it was, so the periodic check is still
  // due at the next call.
  if (f.ShowModal() == mrOk) f.EseguiControlloArchivi();
}
