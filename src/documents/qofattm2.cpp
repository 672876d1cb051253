/*
 * Shows and edits the header questions from the fourth on, as title and answer, in one resident
 * window. CaricaTestata2 copies TestataDoc into the grid, ApriTestata2 shows it modally, and
 * LeggiTestata2 copies the grid back, so the typed text lives in the grid until that last call.
 * Grid row r stands for question r + 4, stored at index r + 3. The buttons leave a step code in
 * CodicePasso, which ApriTestata2 adds to the caller's step.
 */
#include "documents/qofattm2.h"

#include <memory>

#include "archive/qoArcEle.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm2Form.h"
#include "platform/ui/Layout.h"

namespace qofattm2 {
namespace {

// Created on first use and kept until LiberaFinestraTestata2, so the grid's contents outlive each
// showing and can still be read after it closes.
std::unique_ptr<TFormMfat2> FormMfat2;

using F = TFormMfat2;
constexpr DatiFinestra kFinestra{.Nome = "FormMfat2", .Caption = "Altri dati testata documento", .Larghezza = 720,
                                 .Altezza = 440, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.ColCount = 2;
          g.RowCount = F::kRighe;
          g.FixedRows = 0;
          g.FixedCols = 1;
          g.DefaultRowHeight = F::kAltezzaRiga;
          // AggiornaAbilitazione rebuilds this whole set at each showing, so an option added only
          // here would be lost.
          g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goTabs |
                      goThumbTracking | goEditing;
          g.TopRow = 0;
          g.Row = 0;
        })
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid1KeyDown>()
        .Al<&TStringGrid::OnDblClick, &F::StringGrid1DblClick>(),
    Ctrl<&F::BitBtn_Testata>("&Testata", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Passa alla maschera iniziale della testata documento")
        .Clic<&F::BitBtn_TestataClick>(),
    Ctrl<&F::BitBtn_Dettaglio>("&Dettaglio", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Passa alla maschera con il dettaglio del documento")
        .Clic<&F::BitBtn_DettaglioClick>(),
    Ctrl<&F::BitBtn_Salva>("Salva", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Salva i dati del documento")
        .Clic<&F::BitBtn_SalvaClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 272, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Chiude il documento senza salvare i dati")
        .Con([](TBitBtn& b) { b.Cancel = true; })
        .Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::BitBtn_Tabella>("Tabella", 360, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Visualizza tabella associata al campo attivo")
        .Clic<&F::BitBtn_TabellaClick>(),
    Ctrl<&F::BitBtn_Modifica>("modifica domande", 448, 8, 104, kAltezzaBottone)
        .Suggerisce("Consente di modificare anche le domande")
        .Clic<&F::BitBtn_ModificaClick>(),
    Ctrl<&F::BitBtn_Default>("domande di default", 556, 8, 106, kAltezzaBottone)
        .Suggerisce("Riporta le domande attualmente di default")
        .Clic<&F::BitBtn_DefaultClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 666, 8, 52, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
};

}  // namespace
}  // namespace qofattm2

TFormMfat2::TFormMfat2() : TForm("TFormMfat2") {
  Cornice.Collega(*this, Panel1n, JvGradient1);
  Cornice.OnShow = Evento(this, &TFormMfat2::FormShow);
  DisponiFinestra(*this, qofattm2::kFinestra, qofattm2::kControlli);
  OnResize = Evento(this, &TFormMfat2::FormResize);
  OnClose = Evento(this, &TFormMfat2::FormClose);
  ImpostaLarghezzeColonne();
}

void TFormMfat2::ImpostaLarghezzeColonne() {
  const int w = StringGrid1.ClientWidth();
  // Titles take 40% and answers the rest less 4: a client width of 700 gives 280 and 416.
  const int w0 = static_cast<int>(w * 0.4);
  StringGrid1.ColWidths(0) = w0;
  StringGrid1.ColWidths(1) = w - w0 - 4;
}

void TFormMfat2::ImpostaAltezza() {
  const int n = ContaDomandeTestata();
  int r = 0;
  // Looks upwards for the last row with a title. Row 0 needs no test, since r is already 0 when
  // nothing is found.
  for (int i = n - 4; i > 0; --i)
    if (TestoNonVuoto(StringGrid1.Cells(0, i))) {
      r = i;
      break;
    }
  // With the last title on row 10 the height is 10 * 21 + 117 = 327. Rows up to 4 share the
  // minimum of 207, and from row 16 the height stays at 480.
  if (r >= 16)
    Height = 480;
  else if (r > 4)
    Height = r * kAltezzaRiga + 117;
  else
    Height = 207;
  Realign();
  ImpostaLarghezzeColonne();
}

// Moves a pending destination note into the answer of question 6 (row 2). Clearing it makes the
// move happen once, so the later calls from showing or reading the page do not overwrite what the
// user typed there.
void TFormMfat2::MettiNotaDestinazione() {
  if (ParametriSys.EsportazioneConadOk && TestoNonVuoto(StatoTestata.DestinazioneNota)) {
    StringGrid1.Cells(1, 2) = StatoTestata.DestinazioneNota;
    StatoTestata.DestinazioneNota.clear();
  }
}

void TFormMfat2::AggiornaAbilitazione() {
  const bool mod = StatoTestata.DocumentoModificabile;
  TGridOptions o = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goTabs | goThumbTracking;
  if (mod) o |= goEditing;
  StringGrid1.Options = o;
  BitBtn_Tabella.Enabled = mod;
  // Once the titles are unlocked there is nothing left for this button to do, until CaricaTestata2
  // fixes them again.
  BitBtn_Modifica.Enabled = mod && StringGrid1.FixedCols == 1;
  BitBtn_Default.Enabled = mod;
  Changed();
}

void TFormMfat2::FormShow(TObject*) {
  ImpostaAspettoGriglia(StringGrid1);
  StringGrid1.DefaultRowHeight = kAltezzaRiga;
  // ImpostaAltezza sizes the window by multiplying rows by this same constant, so the rows must
  // really have that height.
  for (int r = 0; r < kRighe; ++r) StringGrid1.RowHeights(r) = kAltezzaRiga;
  MettiNotaDestinazione();
  ImpostaLarghezzeColonne();
}

void TFormMfat2::FormResize(TObject*) { ImpostaLarghezzeColonne(); }

void TFormMfat2::FormClose(TObject*, TCloseAction&) {
  // Zero means that no button chose a step, as with the close box: it counts as "Annulla". The
  // buttons set their code before ModalResult, so theirs is kept.
  if (CodicePasso == 0) CodicePasso = -10;
}

void TFormMfat2::StringGrid1KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key != VK_RETURN) return;
  StatoTestata.DocumentoVariato = true;
  if (StringGrid1.Row < StringGrid1.RowCount - 1) StringGrid1.Row = StringGrid1.Row + 1;
  // The key is consumed here, so the grid does not act on Enter as well; on the last row the
  // cursor stays where it is.
  key = 0;
}

void TFormMfat2::StringGrid1DblClick(TObject*) { BitBtn_TabellaClick(this); }

void TFormMfat2::BitBtn_TestataClick(TObject*) {
  CodicePasso = -1;
  ModalResult = mrOk;
}
void TFormMfat2::BitBtn_DettaglioClick(TObject*) {
  CodicePasso = 1;
  ModalResult = mrOk;
}
void TFormMfat2::BitBtn_SalvaClick(TObject*) {
  CodicePasso = 10;
  ModalResult = mrOk;
}
void TFormMfat2::BitBtn_AnnullaClick(TObject*) {
  CodicePasso = -10;
  ModalResult = mrCancel;
}

void TFormMfat2::BitBtn_TabellaClick(TObject*) {
  // A double click also arrives here, without passing through the button that AggiornaAbilitazione
  // disables.
  if (!StatoTestata.DocumentoModificabile) return;
  const int r = StringGrid1.Row;
  const int q = r + 4;
  if (q > ContaDomandeTestata()) return;
  const RecDatoTestataDoc& dato = ParametriDocumento.DatiTestataDoc[q - 1];
  RecArchivio* archivio = DocumentoAcquisto() ? ArchFornitori : ArchClienti;
  std::string tabella = CreaNomeTabellaDoc(q);
  std::string nome = StringGrid1.Cells(0, r);
  bool scadenze = false;
  const int campo = dato.CampoDato;
  // A question linked to a valid field of the customer or supplier archive uses that field's
  // table, if it has one. Otherwise, as with field 0 or no archive, the table named after the
  // question stays.
  if (archivio && campo >= 1 && campo <= archivio->Arita && campo <= MaxCampiArchivio &&
      TestoNonVuoto(archivio->DatiCampi[static_cast<size_t>(campo)].NFTAB)) {
    const INF_CAMPI& inf = archivio->DatiCampi[static_cast<size_t>(campo)];
    tabella = inf.NFTAB + ".tab";
    if (TestoVuoto(dato.DidascaliaDato)) nome = inf.NomeCampo;
    scadenze = ControllaCampoCodScad(archivio, campo);
  }
  if (TestoVuoto(nome)) nome = "Domanda " + FormattaNumeroZero(q);
  const std::string attuale = StringGrid1.Cells(1, r);
  // Starts as the present answer, so the cell keeps its text if the table window leaves the value
  // alone.
  std::string valore = attuale;
  ApriTabella(nome, tabella, attuale, scadenze, true, true, -1, valore);
  StringGrid1.Cells(1, r) = valore;
}

void TFormMfat2::BitBtn_ModificaClick(TObject*) {
  // With no fixed column the titles can be typed over too; this lasts until the next
  // CaricaTestata2.
  StringGrid1.FixedCols = 0;
  StringGrid1.Changed();
  BitBtn_Modifica.Enabled = false;
  BitBtn_Modifica.Changed();
}

void TFormMfat2::BitBtn_DefaultClick(TObject*) {
  const int n = ContaDomandeTestata();
  // Only the titles are replaced; the answers already typed stay beside them.
  for (int r = 0; r <= n - 4; ++r) StringGrid1.Cells(0, r) = ParametriDocumento.DatiTestataDoc[r + 3].DidascaliaDato;
}

void TFormMfat2::BitBtn_HelpClick(TObject*) {
  static const char* const pagine[7] = {"vendite\\test2_fatture.html", "vendite\\test2_ddt.html",
                                        "vendite\\test2_ordini.html",  "vendite\\test2_preventivi.html",
                                        "acquisti\\test2_fat_ac.html", "acquisti\\test2_ddt_ac.html",
                                        "acquisti\\test2_ord_forn.html"};
  const unsigned t = DocAttivo.TipoDocAttivo;
  // Kinds 1 to 7 map to entries 0 to 6, so kind 6 opens the purchase delivery note page; another
  // value opens the first page.
  ApriGuida(t >= 1 && t <= 7 ? pagine[t - 1] : pagine[0]);
}

// ---------------------------------------------------------------------------------------------

TFormMfat2& FinestraTestata2() {
  if (!qofattm2::FormMfat2) qofattm2::FormMfat2 = std::make_unique<TFormMfat2>();
  return *qofattm2::FormMfat2;
}
void CreaFinestraTestata2() { FinestraTestata2(); }
void LiberaFinestraTestata2() { qofattm2::FormMfat2.reset(); }

void CaricaTestata2() {
  TFormMfat2& f = FinestraTestata2();
  // Each document starts with the titles fixed.
  f.StringGrid1.FixedCols = 1;
  f.ImpostaLarghezzeColonne();
  const int n = ContaDomandeTestata();
  // Goes through all 30 rows, not just those in use, to blank what a previous document left: with
  // 20 questions, rows 0 to 16 are filled and 17 to 29 emptied.
  for (int r = 0; r < TFormMfat2::kRighe; ++r) {
    const int q = r + 4;
    const bool uso = q <= n;
    f.StringGrid1.Cells(0, r) = uso ? TestataDoc.Domande[q - 1] : std::string();
    f.StringGrid1.Cells(1, r) = uso ? TestataDoc.Risposte[q - 1] : std::string();
  }
  f.StringGrid1.Row = 0;
  f.StringGrid1.Col = 1;
  f.StringGrid1.TopRow = 0;
  // Needs the titles already in the grid, as the height depends on the last one filled.
  f.ImpostaAltezza();
  f.Caption = "Altri dati (Testata 2) " + StatoTestata.TestoTitoloDocumento;
  // Must follow the filling loop, which would otherwise overwrite the note.
  f.MettiNotaDestinazione();
}

// CaricaTestata2 must have run for this document first: the grid replaces the stored questions
// whatever it holds, and a newly created window would blank them.
void LeggiTestata2() {
  TFormMfat2& f = FinestraTestata2();
  f.MettiNotaDestinazione();
  const int n = ContaDomandeTestata();
  for (int r = 0; r <= n - 4; ++r) {
    // Titles are cut to 20 characters and answers, below, to 45.
    TestataDoc.Domande[r + 3] = CopiaTesto(PulisciTesto(f.StringGrid1.Cells(0, r)), 1, 20);
    TestataDoc.Risposte[r + 3] = CopiaTesto(PulisciTesto(f.StringGrid1.Cells(1, r)), 1, 45);
  }
}

// Looks at the stored header, not at the grid, so a title just typed counts only after
// LeggiTestata2.
bool Testata2InUso() {
  const int n = ContaDomandeTestata();
  for (int q = 4; q <= n; ++q)
    if (TestoNonVuoto(TestataDoc.Domande[q - 1])) return true;
  return false;
}

void ApriTestata2(int32_t& passo) {
  TFormMfat2& f = FinestraTestata2();
  // Clears the code of the previous showing, which would otherwise pass for a choice if the window
  // were closed without a button.
  f.CodicePasso = 0;
  f.Caption = "Altri dati (Testata 2) " + StatoTestata.TestoTitoloDocumento;
  f.AggiornaAbilitazione();
  f.ActiveControl = &f.StringGrid1;
  f.ShowModal();
  if (f.CodicePasso == 0) f.CodicePasso = -10;
  // The entry loop calls this at step 2: "&Testata" gives 1, the header, and "&Dettaglio" 3, the
  // lines. "Salva" gives 12 and "Annulla" -8, both outside 1 to 3, which ends the loop over the
  // windows.
  passo += f.CodicePasso;
}
