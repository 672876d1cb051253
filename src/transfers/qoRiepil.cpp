/*
 * Fills and runs the document summary window: a list with one row per document, its totals, a
 * register for invoices and the pages for collecting them. ApriRiepilogo asks for the selection,
 * builds the linked list of documents and opens the window, where ImpostaColonne decides the
 * columns and RiempiRiepilogo then reads each listed header, filters it and lets
 * ComponiRigaRiepilogo turn it into a row. TestataDoc and DocAttivo are shared by all of these
 * steps: a header is decoded into the first, and the second names the current kind, year and
 * number. Handlers that act on a row call RigaDocumento first, which sets DocAttivo from the
 * cells, and those that open other windows put its values back afterwards. Columns must be set
 * before a fill, and the totals and register are brought up to date after one.
 */
#include "transfers/qoRiepil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoRegistraz.h"
#include "common/qoTabell.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibNumLetto.h"
#include "common/qolibTxt.h"
#include "documents/qoGrigliaRighe.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatStampa.h"
#include "documents/qofattm3.h"
#include "masterdata/qoinseriOp.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "transfers/qoRiepDt.h"
#include "transfers/qoRiepilForm.h"
#include "transfers/qoRpCatM.h"
#include "transfers/qoRpDett.h"

// Entry points that other modules may supply; ApriEstrattoContoElemento is tested before its call,
// so an empty one only shows a message.
RecServiziRiepilogo ServiziRiepilogo;
RecStatoRiepilogo StatoRiepilogo;

// A negative column count becomes zero columns. The row count is a forecast used to reserve the
// row ends and to size the texts in Cresci; writing more rows than that still works.
TColonneDiTesto::TColonneDiTesto(int colonne, size_t righe)
    : colonne_(static_cast<size_t>(std::max(colonne, 0))), righe_(righe) {
  for (Colonna& c : colonne_) c.fine.reserve(righe);
}

// Each column is one long text plus the end position of each row. Writing "N." in row 0, nothing
// in row 1 and "AB" in row 2 gives the text "N.AB" with ends 2, 2, 4, so row 1 reads as the empty
// stretch from 2 to 2.
void TColonneDiTesto::Cella(int c, int r, std::string_view testo) {
  Colonna& k = colonne_[static_cast<size_t>(c)];
  const size_t riga = static_cast<size_t>(r);
  if (riga < k.scritte) return;  // rows come in order: a row written twice keeps the first
  // Marked before the test for empty text, so an empty cell also counts as written and a second
  // write to that row is ignored.
  k.scritte = riga + 1;
  if (testo.empty()) return;  // reads empty, as any row past the ends
  // Rows skipped or left empty since the last text get the present end, which makes them zero
  // long. After this the number of ends equals riga, so the push_back below lands exactly on this
  // row's index.
  if (riga > k.fine.size()) k.fine.resize(riga, k.usati);
  const size_t dopo = k.usati + testo.size();
  if (dopo > k.testo.size()) Cresci(k, riga, dopo);
  // Copied into room already made: a cell of a few characters costs no growth of the text.
  if (!testo.empty()) std::memcpy(k.testo.data() + k.usati, testo.data(), testo.size());
  // The text's own size is the room made and usati is the part filled, so new text goes in at
  // usati and not at the end of the string.
  k.usati = dopo;
  k.fine.push_back(dopo);
}

// Called only when dopo, the length needed including the new cell, passes the room there is. It
// changes the size of the text and leaves usati and the row ends alone.
void TColonneDiTesto::Cresci(Colonna& k, size_t riga, size_t dopo) {
  // To what the rows so far foretell for all of them, so that a long list grows its texts about
  // once; never by less than half again (rows longer than the first ones come).
  size_t spazio = std::max<size_t>(2 * dopo, 256);
  // From row 64 on the average row length so far is trusted. With 1300 characters needed at row 64
  // of 1001, the average is 20, the forecast 20 * 1001 = 20020, and one eighth more plus 64 gives
  // 22582, against 2014 from growing by half. Past the expected rows the forecast means nothing,
  // so plain doubling is used.
  if (riga >= 64 && riga < righe_) spazio = std::max(dopo + dopo / 2 + 64, dopo / riga * righe_ / 8 * 9 + 64);
  k.testo.resize(spazio);
}

// The view points into the column's text, so it lasts only until that column grows or Consegna
// moves the text away. Copy it if it must outlive either.
std::string_view TColonneDiTesto::Letta(int c, int r) const {
  const Colonna& k = colonne_[static_cast<size_t>(c)];
  const size_t riga = static_cast<size_t>(r);
  if (riga >= k.fine.size()) return {};
  // A row starts where the one before it ends; row 0 has none before it and starts at 0.
  const size_t inizio = riga == 0 ? 0 : k.fine[riga - 1];
  return std::string_view(k.testo).substr(inizio, k.fine[riga] - inizio);
}

// Ends the object's use: the texts are moved into the grid and the columns cleared, so a later
// Cella would index a column that no longer exists. Columns beyond the grid's ColCount are
// dropped.
void TColonneDiTesto::Consegna(TStringGrid& g) {
  for (size_t c = 0; c < colonne_.size() && static_cast<int>(c) < g.ColCount; ++c) {
    // Cuts off the spare room made by Cresci, so that the text handed over ends at its last
    // written cell.
    colonne_[c].testo.resize(colonne_[c].usati);
    g.SetColText(static_cast<int>(c), std::move(colonne_[c].testo), std::move(colonne_[c].fine));
  }
  colonne_.clear();
}

namespace qoRiepil {

// The summary's columns as wide as their titles and texts: a list of many columns scrolls
// sideways rather than cut every text to squeeze the columns into the window.
void AdattaColonneIntere(TStringGrid& g) { AdattaColonneGriglia(g, 0, g.ColCount - 1, 0, g.RowCount - 1, -1, false); }

// The list is emptied before the state is overwritten, because the assignment resets the pointer
// to its first node and the nodes could not be reached after it.
void AzzeraStatoRiepil() {
  SvuotaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo);
  StatoRiepilogo = RecStatoRiepilogo{};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRiepil);

// One heading row and at least 100 rows below it, so a short list still shows an empty grid under
// its documents.
constexpr int kRigheMinime = 101;
// TColor keeps red in the lowest byte and blue in the highest: 0x0000FF is full red, 0x800000 a
// dark blue and 0x000080 a dark red.
constexpr TColor kRosso = 0x0000FF, kBlu = 0x800000, kMarrone = 0x000080;

using F = TFormRiepil;
constexpr DatiFinestra kFinestra{.Nome = "FormRiepil", .Caption = "Riepilogo documenti", .Larghezza = 900,
                                 .Altezza = 600, .Posizione = poMainFormCenter};
// BitBtn_RegIncasso and BitBtn_Esporta have the same rectangle (8, 38, 110 wide) and both start
// hidden, so only one of them can be on show at a time. BitBtn_Chiudi and SpeedButton_Calc have no
// click here because the constructor gives them theirs.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 72),
    Ctrl<&F::BitBtn_Visualizza>("Visualizza doc.", 8, 6, 110, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Visualizza il documento relativo alla riga attiva").Clic<&F::BitBtn_VisualizzaClick>(),
    Ctrl<&F::BitBtn_Stampa>("Stampa doc.", 122, 6, 96, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Stampa il documento relativo alla riga attiva").Clic<&F::BitBtn_StampaClick>(),
    Ctrl<&F::BitBtn_Nuovo>("Nuovo doc.", 222, 6, 96, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Inserisce un nuovo documento").Clic<&F::BitBtn_NuovoClick>(),
    Ctrl<&F::BitBtn_Cliente>("Cliente", 322, 6, 84, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn_ClienteClick>(),
    Ctrl<&F::BitBtn_EConto>("E/Conto", 410, 6, 76, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn_EContoClick>(),
    Ctrl<&F::BitBtn_Fase>("Fase", 490, 6, 56, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Imposta la fase di lavorazione del documento").Clic<&F::BitBtn_FaseClick>(),
    Ctrl<&F::BitBtn_Ev>("Ev", 550, 6, 44, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn_EvClick>(),
    Ctrl<&F::BitBtn_Rivisualizza>("Rivisualizza", 598, 6, 96, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Rilegge i documenti e aggiorna il riepilogo").Clic<&F::RivisualizzaRiepilogo>(),
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", 804, 6, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn_RegIncasso>("Reg. incasso", 8, 38, 110, kAltezzaBottone).Su<&F::Panel1>().Nascosta()
        .Clic<&F::RegistraIncasso>(),
    Ctrl<&F::BitBtn_Esporta>("Esporta Dati", 8, 38, 110, kAltezzaBottone).Su<&F::Panel1>().Nascosta()
        .Condivide<&F::BitBtn_RegIncasso>().Clic<&F::EsportaRiga>(),
    Ctrl<&F::BitBtn_ModIncasso>("Modifica Inc.", 122, 38, 96, kAltezzaBottone).Su<&F::Panel1>().Nascosta()
        .Clic<&F::ModificaIncasso>(),
    Ctrl<&F::SpeedButton_Ordina>("Ordina", 222, 38, 130, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::Ordina>(),
    Ctrl<&F::BitBtn_Nascondi>("Nascondi riga", 356, 38, 96, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Nasconde la riga attiva").Clic<&F::NascondiRiga>(),
    Ctrl<&F::BitBtn_Raggruppa>("Raggruppa", 456, 38, 84, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Raggruppa documenti per Nome").Clic<&F::Raggruppa>(),
    Ctrl<&F::SpeedButton_Trova>("Trova", 544, 38, 50, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Cerca una frase nel riepilogo").Clic<&F::Trova>(),
    Ctrl<&F::SpeedButton_TrovaAncora>("Ancora", 598, 38, 56, kAltezzaBottone).Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca").Clic<&F::TrovaAncora>(),
    Ctrl<&F::SpeedButton_Calc>("Calc.", 658, 38, 40, kAltezzaBottone).Su<&F::Panel1>().Suggerisce("Calcolatrice"),
    Ctrl<&F::BitBtn_StampaRiep>("Stampa Riepilogo", 702, 38, 112, kAltezzaBottone).Su<&F::Panel1>()
        .Clic<&F::StampaRiepilogo>(),
    Ctrl<&F::BitBtn_Aiuto>("?", 818, 38, 74, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Doc>("Documenti"),
    Ctrl<&F::TabSheet_Tot>("Totali"),
    Ctrl<&F::TabSheet_Reg>("Registro"),
    Ctrl<&F::GroupBox_Registro>(" Parametri Registro ").Allinea(alTop, 66),
    Ctrl<&F::Label_TitoloReg>("Titolo", 8, 20, 40, 16),
    Ctrl<&F::Edit_TitoloReg>("", 52, 16, 300, 21),
    Ctrl<&F::BitBtn_Aggiorna>("Aggiorna", 360, 14, 84, kAltezzaBottone).Suggerisce("Aggiorna il registro")
        .Clic<&F::AggiornaRegistro>(),
    Ctrl<&F::Label_DataReg>("Per la data di registrazione utilizzare:", 8, 43, 230, 16),
    Ctrl<&F::ComboBox_DataReg>("", 240, 39, 150, 21).Al<&TComboBox::OnChange, &F::CambioRegistro>(),
    Ctrl<&F::BitBtn_StampaReg>("Stampa", 452, 14, 84, kAltezzaBottone).Suggerisce("Stampa il registro")
        .Clic<&F::StampaRegistro>(),
    Ctrl<&F::CheckBox_TotaliReg>("Totali", 548, 16, 70, 17).Suggerisce("Indica se stampare i totali")
        .Clic<&F::CambioRegistro>(),
    Ctrl<&F::CheckBox_AutoReg>("Auto", 628, 16, 60, 17)
        .Suggerisce("Indica se l’aggiornamento del Registro deve avvenire in modo automatico ad ogni variazione delle condizioni")
        .Clic<&F::CambioAuto>(),
    Ctrl<&F::CheckBox_TuttiDati>("Vis. tutti i dati", 548, 40, 140, 17)
        .Suggerisce("Visualizza tutti gli altri dati relativi al documento").Clic<&F::CambioRegistro>(),
    Ctrl<&F::JvSg3>().Allinea(alClient),
    Ctrl<&F::Panel_Basso>().Allinea(alBottom, 150),
    Ctrl<&F::PageControl2>().Allinea(alClient),
    Ctrl<&F::TabSheet_Dett>("Dettaglio"),
    Ctrl<&F::JvSg2>().Allinea(alClient),
    Ctrl<&F::TabSheet_IncM>("Incasso multiplo"),
    Ctrl<&F::CheckBox_Multiplo>("Incasso di più documenti per lo stesso cliente", 8, 6, 440, 17)
        .Clic<&F::AggiornaPagineBasse>(),
    Ctrl<&F::CheckBox_Diversi>("Incasso relativo a clienti diversi", 456, 6, 300, 17),
    Ctrl<&F::Label_DocInc>("Documenti da incassare", 8, 32, 150, 16),
    Ctrl<&F::Edit_RifInc>("", 160, 28, 480, 21),
    Ctrl<&F::Label_TotDocInc>("Totale documenti", 8, 56, 150, 16),
    Ctrl<&F::Label_ImportoInc>("", 160, 56, 110, 16),
    Ctrl<&F::Label_Incassato>("Importo incassato", 280, 56, 120, 16),
    Ctrl<&F::Edit_Incassato>("", 404, 52, 110, 21).Al<&TWinControl::OnExit, &F::UscitaImporto>()
        .Al<&TEdit::OnChange, &F::AggiornaPagineBasse>(),
    Ctrl<&F::BitBtn_CercaDoc>("Cerca doc.", 8, 80, 90, kAltezzaBottone).Clic<&F::CercaDocumentiIncasso>(),
    Ctrl<&F::BitBtn_AzzeraInc>("Azzera", 102, 80, 70, kAltezzaBottone).Clic<&F::AzzeraIncasso>(),
    Ctrl<&F::BitBtn_AggiungiInc>("Aggiungi", 176, 80, 80, kAltezzaBottone).Clic<&F::AggiungiIncasso>(),
    Ctrl<&F::BitBtn_TogliInc>("Togli", 260, 80, 70, kAltezzaBottone).Clic<&F::TogliIncasso>(),
    Ctrl<&F::BitBtn_IncassaDoc>("Incassa documenti", 334, 80, 140, kAltezzaBottone).Clic<&F::IncassaDocumenti>(),
    Ctrl<&F::TabSheet_RiBa>("Ricevute Bancarie"),
    Ctrl<&F::Label_DocRiBa>("Documenti:", 8, 10, 80, 16),
    Ctrl<&F::Edit_RifRiBa>("", 90, 6, 550, 21),
    Ctrl<&F::Label_TotRiBa>("Totale documenti", 8, 34, 120, 16),
    Ctrl<&F::Label_ImportoRiBa>("", 130, 34, 110, 16),
    Ctrl<&F::BitBtn_AzzeraRiBa>("Azzera", 8, 58, 70, kAltezzaBottone).Clic<&F::AzzeraRiBa>(),
    Ctrl<&F::BitBtn_AggiungiRiBa>("Aggiungi", 82, 58, 80, kAltezzaBottone).Clic<&F::AggiungiRiBa>(),
    Ctrl<&F::BitBtn_TogliRiBa>("Togli", 166, 58, 70, kAltezzaBottone).Clic<&F::TogliRiBa>(),
    Ctrl<&F::BitBtn_CreaRiBa>("Crea Ricevute Bancarie", 240, 58, 170, kAltezzaBottone)
        .Clic<&F::CreaRicevuteBancarie>(),
    Ctrl<&F::Panel_Totali>().Allinea(alBottom, 22),
    Ctrl<&F::Label_Totali>("Totali: ", 4, 3, 420, 16).Clic<&F::MostraTotali>(),
    Ctrl<&F::Label_Fase>("", 436, 3, 300, 16).Clic<&F::BitBtn_FaseClick>(),
    Ctrl<&F::JvSg>().Allinea(alClient).Clic<&F::JvSgClick>(),
    Ctrl<&F::Label_TitImp>("Imponibile", 160, 8, 110, 16),
    Ctrl<&F::Label_TitIva>("Imposta", 280, 8, 110, 16),
    Ctrl<&F::Label_TitTot>("Totale", 400, 8, 110, 16),
    Ctrl<&F::Label_Fatti>("", 8, 28, 146, 16),
    Ctrl<&F::Label_FattiImp>("", 160, 28, 110, 16),
    Ctrl<&F::Label_FattiIva>("", 280, 28, 110, 16),
    Ctrl<&F::Label_FattiTot>("", 400, 28, 110, 16),
    Ctrl<&F::Label_NonFatti>("", 8, 48, 146, 16),
    Ctrl<&F::Label_NonFattiImp>("", 160, 48, 110, 16),
    Ctrl<&F::Label_NonFattiIva>("", 280, 48, 110, 16),
    Ctrl<&F::Label_NonFattiTot>("", 400, 48, 110, 16),
    Ctrl<&F::Bevel_Totali>("", 160, 68, 350, 2),
    Ctrl<&F::Label_TotImp>("", 160, 74, 110, 16),
    Ctrl<&F::Label_TotIva>("", 280, 74, 110, 16),
    Ctrl<&F::Label_TotTot>("", 400, 74, 110, 16),
    Ctrl<&F::Label_Acconti>("Acconti", 8, 96, 146, 16),
    Ctrl<&F::Label_AccontiVal>("", 400, 96, 110, 16),
    Ctrl<&F::Label_Esente>("", 160, 116, 350, 16),
    Ctrl<&F::Label_Rit>("Rit.d'Acc.", 540, 8, 110, 16),
    Ctrl<&F::Label_RitFatti>("", 540, 28, 110, 16),
    Ctrl<&F::Label_RitNonFatti>("", 540, 48, 110, 16),
    Ctrl<&F::Label_RitTot>("", 540, 74, 110, 16),
    Ctrl<&F::Label_Contr>("Contributi", 660, 8, 110, 16),
    Ctrl<&F::Label_ContrFatti>("", 660, 28, 110, 16),
    Ctrl<&F::Label_ContrNonFatti>("", 660, 48, 110, 16),
    Ctrl<&F::Label_ContrTot>("", 660, 74, 110, 16),
    Ctrl<&F::CheckBox_StampaTot>("Stampa Totali", 8, 142, 200, 17),
    Ctrl<&F::CheckBox_Nascondi>("Nascondi righe aggiuntive", 8, 164, 240, 17),
    Ctrl<&F::CheckBox_Auto>("Modifica larghezza colonne in modo automatico", 8, 186, 320, 17)
        .Clic<&F::CheckBox_AutoClick>(),
    Ctrl<&F::Button_Imposta>("Riepiloga solo doc. con imposta <> 0", 8, 210, 260, kAltezzaBottone)
        .Clic<&F::Button_ImpostaClick>(),
    Ctrl<&F::GroupBox_Stampare>(" Stampare: ", 540, 100, 230, 212),
    Ctrl<&F::CheckListBox_Colonne>().Allinea(alClient),
    Ctrl<&F::GroupBox_Analisi>(" Analisi ").Allinea(alBottom, 150),
    Ctrl<&F::RadioGroup_Divisi>(" divisi per ... ", 8, 16, 120, 84).Clic<&F::CambioAnalisi>(),
    Ctrl<&F::RadioGroup_Valori>(" valori ", 136, 16, 120, 84).Clic<&F::CambioAnalisi>(),
    Ctrl<&F::BitBtn_StampaAnalisi>("Stampa Analisi", 8, 108, 120, kAltezzaBottone).Clic<&F::StampaAnalisi>(),
    Ctrl<&F::JvSg_Analisi>("", 264, 16, 612, 126),
};

// Heading of column 3. Kind 4 and any value outside 1 to 7 fall through to "Prev".
const char* TitoloNumero(int tipo) {
  return (tipo == 1 || tipo == 5) ? "Fatt" : (tipo == 2 || tipo == 6) ? "Ddt" : (tipo == 3 || tipo == 7) ? "Ord" : "Prev";
}
// Serves three uses that must agree: the heading of column 5, the mark written in that column when
// Incassato is set, and the caption of BitBtn_Ev. The empty first entry lets the kind index the
// table directly; other kinds give an empty text.
const char* TitoloStato(int tipo) {
  static const char* const k[] = {"", "Inc", "Tr", "Ev", "Cf", "Pag", "Tr", "Ev"};
  return tipo >= 1 && tipo <= 7 ? k[tipo] : "";
}
// Heading of column 6, also handed to FormattaFasiDoc when the cells of that column are made.
// Kinds 3, 4 and 7 get "Tr".
const char* TitoloAggiornamenti(int tipo) {
  return (tipo == 1 || tipo == 2 || tipo == 6) ? "Sc" : tipo == 5 ? "Cnt" : "Tr";
}

std::string Importo(double x) { return FormattaNumero(FormatoImporti, true, x); }

int Tipo() { return DocAttivo.TipoDocAttivo; }
// The two kinds with payment columns, collection filter and register: 1 for sales invoices, 5 for
// purchase invoices.
bool Fattura() { return Tipo() == 1 || Tipo() == 5; }

// Counts every node, whether or not the filters let it in, so it is an upper limit for the rows.
// It walks the whole list, hence callers keep the result instead of asking in a loop.
int ContaLista() {
  int n = 0;
  for (RecListaDoc* d = StatoRiepilogo.ListaDocumentiRiepilogo; d; d = d->Psucc) ++n;
  return n;
}

// The register rows of the header: one per VAT slot in use, one more for the exempt part or when
// no slot is used.
int RigheRegistroTestata(const RecTestataDoc& t) {
  int n = 0;
  for (int i = 0; i < NUM_SLOT_IVA; ++i) n += t.CodiceIva[i] != 0 || t.ImponibileIva[i] != 0;
  // Two slots in use with an exempt part give 3 rows, two slots without it give 2, and a header
  // with neither still gives 1, so each document has at least one row in the register.
  if (t.TotaleEsente != 0 || n == 0) ++n;
  return n;
}

// Key under which the column widths are kept. The document prefix in it separates the widths of
// different sets of documents, and the grid of lines adds "_Dett" to the same key.
std::string NomeGriglia(const TFormRiepil& f) { return f.Name + LeggiPrefissoFileDoc(); }

// A date kept as one figure (exact in a double), and the text of a figure kept for a list cell.
double DataCifra(int g, int m, int a) {
  // The day takes the lowest 16 bits, the month the next 16 and the year those above, 48 bits in
  // all and so within the 53 a double holds exactly. 5 March 2024 becomes 2024 * 4294967296 + 3 *
  // 65536 + 5 = 8693014003717.
  return static_cast<double>((static_cast<uint64_t>(static_cast<uint16_t>(a)) << 32) |
                             (static_cast<uint64_t>(static_cast<uint16_t>(m)) << 16) | static_cast<uint16_t>(g));
}

// Runs when a cell is shown, long after the row was read, so it depends only on the kept figure,
// its kind and the format passed in.
std::string TestoFigura(TFormRiepil::Figura f, int formato, double x) {
  switch (f) {
    case TFormRiepil::Figura::Importo: return FormattaNumero(formato, true, x);
    case TFormRiepil::Figura::Progressivo: return FormattaInteroVuoto(static_cast<int>(x));
    case TFormRiepil::Figura::Numero: return FormattaNumeroZero(static_cast<int>(x));
    case TFormRiepil::Figura::Data: {
      const uint64_t d = static_cast<uint64_t>(x);
      // Undoes DataCifra: the low 16 bits are the day, the next 16 the month, the rest the year.
      return FormattaData(static_cast<int>(d & 0xFFFF), static_cast<int>((d >> 16) & 0xFFFF), static_cast<int>(d >> 32));
    }
  }
  return {};
}

// Whether a date cell shows something and its month (as qoRiepilTot::MeseDellaData reads it),
// asked of its text once per date: a year's list holds a few hundred dates.
class TDateLette {
 public:
  // Returns whether the date's text shows anything and the month read from that text. Dates are
  // looked up by their packed figure, first against the last one asked, since neighbouring rows
  // often share a date, then in the map.
  std::pair<bool, int> Letta(int g, int m, int a) {
    const uint64_t k = static_cast<uint64_t>(DataCifra(g, m, a));
    if (k == ultima_) return ultimo_;
    auto [it, nuova] = viste_.try_emplace(k);
    if (nuova) {
      const std::string testo = FormattaData(g, m, a);
      // Both answers come from the formatted text and not from the numbers, so they match what a
      // reader of the cell itself would find.
      it->second = {!TogliSpaziVista(testo).empty(), qoRiepilTot::MeseDellaData(testo)};
    }
    ultima_ = k;
    return ultimo_ = it->second;
  }

 private:
  std::unordered_map<uint64_t, std::pair<bool, int>> viste_;
  // No date can equal this start value, because DataCifra fills only 48 bits; the first call
  // therefore goes to the map.
  uint64_t ultima_ = UINT64_MAX;
  std::pair<bool, int> ultimo_;
};

}  // namespace qoRiepil

namespace qoRiepil {

// The answers as the whole header's table stores them, for reading only the ones shown.
inline constexpr CampoRecord<RecTestataDoc> kCampoRisposte[] = {Serie<&RecTestataDoc::Risposte>(1281, 46, 45)};
// Stops the build if this short table disagrees with the full header table, so a change of the
// record's layout must be made in both. The same check follows each of the partial tables below.
static_assert(SottoinsiemeTabellaRecord(kCampoRisposte, kCampiTestataDoc));
// Answer i lies at Offset + i * Passo: with the values above, answer 2 starts at 1281 + 2 * 46 =
// 1373 and takes at most 45 characters.
inline constexpr const CampoRecord<RecTestataDoc>& kRisposte = kCampoRisposte[0];

// The texts the list shows (in the record's order, by TestoElenco), taken where the record holds
// them as its rows are made, never decoded into strings of the header.
enum TestoElenco : uint8_t { teNome, teDestinazione, teIndirizzo, teCitta, teTipo, teNumero, tePartitaIva, teFiscale };
// Indexed by the values of TestoElenco, so an entry added or moved here needs the same change in
// the enum. The check below compares offsets with the header's table and would not notice the two
// orders drifting apart.
inline constexpr CampoRecord<RecTestataDoc> kTestiElenco[] = {
    Testo<&RecTestataDoc::NomeDestinatario>(0, 45),       Testo<&RecTestataDoc::NomeDestinazione>(92, 45),
    Testo<&RecTestataDoc::IndirizzoDestinazione>(210, 35), Testo<&RecTestataDoc::CittaDestinazione>(246, 35),
    Testo<&RecTestataDoc::NomeDocumento>(379, 20),        Testo<&RecTestataDoc::NumeroDocTesto>(2807, 10),
    Testo<&RecTestataDoc::PartitaIva>(2857, 11),          Testo<&RecTestataDoc::CodiceFiscale>(2869, 16),
};
static_assert(SottoinsiemeTabellaRecord(kTestiElenco, kCampiTestataDoc));

// What the list of documents decodes of each header besides those texts: the fields of its fixed
// columns, its filters and the rates (for sizing the register). The kind's subtype only when the
// additional columns are shown; the payment and withholding only for invoices.
inline constexpr CampoRecord<RecTestataDoc> kCampiElenco[] = {
    Campo<&RecTestataDoc::NumeroDoc>(282),
    Campo<&RecTestataDoc::GiornoDoc>(313),
    Campo<&RecTestataDoc::MeseDoc>(315),
    Campo<&RecTestataDoc::AnnoDoc>(317),
    Campo<&RecTestataDoc::TotaleEsente>(444),
    Serie<&RecTestataDoc::ImponibileIva>(484, 8),
    Serie<&RecTestataDoc::CodiceIva>(516, 8),
    Campo<&RecTestataDoc::TotaleImponibile>(548),
    Campo<&RecTestataDoc::TotaleIva>(556),
    Campo<&RecTestataDoc::TotaleDocumento>(572),
    Campo<&RecTestataDoc::SegniUscita>(2819),
    Campo<&RecTestataDoc::Incassato>(2820),
    Campo<&RecTestataDoc::Aggiornamenti>(2821),
    Campo<&RecTestataDoc::NotaCredito>(2826),
    Campo<&RecTestataDoc::EsportatoContabilita>(2888),
    Campo<&RecTestataDoc::FaseLavorazione>(2905),
};
inline constexpr CampoRecord<RecTestataDoc> kCampiElencoAggiuntivi[] = {
    Campo<&RecTestataDoc::SottoTipo>(2843),
};
// The payment fields serve both the columns from ColIncasso on and the filter in
// ControllaStatoIncasso; SpeseVarie fills the CONAI column. TestoPagamento is decoded here as a
// string, unlike the texts in kTestiElenco.
inline constexpr CampoRecord<RecTestataDoc> kCampiElencoFatture[] = {
    Campo<&RecTestataDoc::GiornoPag>(319),
    Campo<&RecTestataDoc::MesePag>(321),
    Campo<&RecTestataDoc::AnnoPag>(323),
    Testo<&RecTestataDoc::TestoPagamento>(325, 45),
    Campo<&RecTestataDoc::ImportoPagamento>(371),
    Campo<&RecTestataDoc::SpeseVarie>(412),
    Campo<&RecTestataDoc::ImportoRitenuta>(452),
    Campo<&RecTestataDoc::ImportoContributo>(2827),
};
// What the register reads of each header: its columns, the VAT of each rate (which the rounding
// mode and the total VAT adjust) and the withholding and contribution it totals.
inline constexpr CampoRecord<RecTestataDoc> kCampiRegistro[] = {
    Testo<&RecTestataDoc::NomeDestinatario>(0, 45),
    Campo<&RecTestataDoc::NumeroDoc>(282),
    Campo<&RecTestataDoc::GiornoDoc>(313),
    Campo<&RecTestataDoc::MeseDoc>(315),
    Campo<&RecTestataDoc::AnnoDoc>(317),
    Campo<&RecTestataDoc::TotaleEsente>(444),
    Campo<&RecTestataDoc::ImportoRitenuta>(452),
    Serie<&RecTestataDoc::ImponibileIva>(484, 8),
    Serie<&RecTestataDoc::CodiceIva>(516, 8),
    Campo<&RecTestataDoc::TotaleIva>(556),
    Testo<&RecTestataDoc::NumeroDocTesto>(2807, 10),
    Campo<&RecTestataDoc::NotaCredito>(2826),
    Campo<&RecTestataDoc::ImportoContributo>(2827),
    Campo<&RecTestataDoc::GiornoRegistrazione>(2849),
    Campo<&RecTestataDoc::MeseRegistrazione>(2850),
    Campo<&RecTestataDoc::GiornoCompetenza>(2851),
    Campo<&RecTestataDoc::MeseCompetenza>(2852),
    Campo<&RecTestataDoc::AnnoRegistrazione>(2853),
    Campo<&RecTestataDoc::AnnoCompetenza>(2855),
    Campo<&RecTestataDoc::ModoTotali>(2887),
    Campo<&RecTestataDoc::FaseLavorazione>(2905),
    Serie<&RecTestataDoc::IvaSlot>(2930, 8),
    Campo<&RecTestataDoc::IvaSlotScorporata>(2962),
};
static_assert(SottoinsiemeTabellaRecord(kCampiRegistro, kCampiTestataDoc));
static_assert(SottoinsiemeTabellaRecord(kCampiElenco, kCampiTestataDoc));
static_assert(SottoinsiemeTabellaRecord(kCampiElencoAggiuntivi, kCampiTestataDoc));
static_assert(SottoinsiemeTabellaRecord(kCampiElencoFatture, kCampiTestataDoc));

// The answers shown (the first `risposte`), and those the first three continue in when answers
// are long.
void LeggiRisposteRiepilogo(const TVistaRecord& v, int risposte) {
  // The count is limited to the answers the header has, since it indexes both the record and
  // TestataDoc.Risposte.
  risposte = std::clamp(risposte, 0, NUM_DOMANDE_TESTATA);
  const auto risposta = [&](int i) {
    // The characters are assigned into the string already there, which can reuse its memory from
    // one header to the next.
    TestataDoc.Risposte[i].assign(v.Vista(kRisposte.Offset + static_cast<size_t>(i) * kRisposte.Passo, kRisposte.Capacita));
  };
  for (int i = 0; i < risposte; ++i) risposta(i);
  // A long answer i goes on in element 32 - i, so elements 0, 1 and 2 continue in 32, 31 and 30.
  // With two answers wanted, elements 0, 1, 32 and 31 are read.
  if (ParametriDocumento.DoppiaLunghezza)
    for (int i = 0; i < std::min(risposte, 3); ++i) risposta(32 - i);
}

}  // namespace qoRiepil

// Decodes a header record of DIM_TESTATA_DOC bytes at p into the shared TestataDoc. The caller
// asks for the whole of it when a text must be searched in the header, since the search can look
// at fields the list itself does not show.
void LeggiTestataElenco(const char* p, bool intera, bool aggiuntive, bool fattura) {
  const TVistaRecord v(p, DIM_TESTATA_DOC);
  if (intera) {
    LeggiRecordTabella(v, TestataDoc, kCampiTestataDoc);
    return;
  }
  // Only the fields in these tables are written; the others keep what an earlier header left in
  // TestataDoc. A new column or filter that reads another field must add it to one of the tables,
  // or it will show the value of a different document. For the same reason TestataDoc must not be
  // saved after this reading.
  LeggiRecordTabellaFissa<qoRiepil::kCampiElenco>(v, TestataDoc);
  if (aggiuntive) LeggiRecordTabellaFissa<qoRiepil::kCampiElencoAggiuntivi>(v, TestataDoc);
  if (fattura) LeggiRecordTabellaFissa<qoRiepil::kCampiElencoFatture>(v, TestataDoc);
}

// The register's counterpart of LeggiTestataElenco, with the register's own fields and the first
// risposte answers. After a partial read the remaining fields of TestataDoc do not belong to this
// header.
void LeggiTestataRiepilogo(const char* p, bool intera, int risposte) {
  const TVistaRecord v(p, DIM_TESTATA_DOC);
  if (intera) {
    LeggiRecordTabella(v, TestataDoc, kCampiTestataDoc);
    return;
  }
  LeggiRecordTabellaFissa<qoRiepil::kCampiRegistro>(v, TestataDoc);
  qoRiepil::LeggiRisposteRiepilogo(v, risposte);
}

namespace qoRiepil {
// What following a key reads of it: where its records are, and whether it is free.
inline constexpr CampoRecord<RecChiaveDoc> kCampiChiaveSegue[] = {
    Campo<&RecChiaveDoc::RecordTestata>(0),      Campo<&RecChiaveDoc::RecordRiga>(4),
    Campo<&RecChiaveDoc::CodiceDestinatario>(8), Campo<&RecChiaveDoc::Progressivo>(12),
    Campo<&RecChiaveDoc::Stato>(32),
};
static_assert(SottoinsiemeTabellaRecord(kCampiChiaveSegue, kCampiChiaveDoc));
}  // namespace qoRiepil

// Brings the record positions in a list node up to date from the key file, where a document's
// number is also the number of its key record. The node is left as it was when the key cannot be
// read or no longer stands for this document.
void SegueChiaveDocumento(TRecordInBlocchi& chiavi, RecListaDoc& d) {
  const char* p = chiavi.Record(d.Progressivo);
  if (!p) return;
  // Only the five fields of kCampiChiaveSegue are filled, so nothing else of k may be relied on
  // here.
  RecChiaveDoc k;
  LeggiRecordTabellaFissa<qoRiepil::kCampiChiaveSegue>(TVistaRecord(p, DIM_CHIAVE_DOC), k);
  // A key that is free or carries another number would point at some other document's records, so
  // its positions are not taken.
  if (ChiaveLibera(k) || k.Progressivo != d.Progressivo) return;
  d.RecordTestata = k.RecordTestata;
  d.RecordRiga = k.RecordRiga;
}

// Tells whether the header in TestataDoc passes the filter on collection. Documents other than
// invoices, and a StatoIncasso of 0, pass without a look at the payment.
bool ControllaStatoIncasso() {
  const RecStatoIncassoRiepilogo& s = StatoIncassoRiepilogo;
  if (!qoRiepil::Fattura() || s.StatoIncasso == 0) return true;
  const RecTestataDoc& t = TestataDoc;
  // A payment counts as present with either a text or an amount; the date alone is not enough.
  const bool dati = !TestoVuoto(t.TestoPagamento) || t.ImportoPagamento != 0;
  const int32_t k = ChiaveData(t.GiornoPag, t.MesePag, t.AnnoPag);
  // Both ends of the period are included. The date is turned into one integer so that day, month
  // and year compare in a single step.
  const bool nelPeriodo = k >= s.DataIncassoDa && k <= s.DataIncassoA;
  // State 1 keeps invoices with a payment dated in the period. The other states drop only those
  // whose payment in the period also has Incassato set, so an invoice with a payment in the period
  // but Incassato at 0 passes under either choice.
  if (s.StatoIncasso == 1) return dati && nelPeriodo;
  return !(dati && nelPeriodo && t.Incassato != 0);
}

TFormRiepil::TFormRiepil() : TForm("TFormRiepil") {
  using namespace qoRiepil;
  // The frame is told which buttons cancel and give help; the page of the guide is chosen later,
  // in ApriFinestraRiepilogo, when kind and mode are known.
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn_Chiudi, .Aiuto = &BitBtn_Aiuto, .Simboli = false},
                  PostoCornice::Conservato);
  DisponiFinestra(*this, kFinestra, kControlli);
  JvSg.FixedCols = 1;
  JvSg.FixedRows = 1;
  JvSg.DefaultRowHeight = 18;
  JvSg.OnDblClick = [this](TObject* s) { JvSgDblClick(s); };
  JvSg.OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) { JvSgDrawCell(s, c, r, rc, st); };
  SpeedButton_Calc.OnClick = [](TObject*) { MostraCalcolatrice("", false); };
  BitBtn_Chiudi.OnClick = [this](TObject*) { ModalResult = mrCancel; };
  JvSg3.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState st) { JvSg3DrawCell(c, r, rc, st); };
  // The lines of the selected document with the document entry window's look.
  JvSg2.DefaultDrawing = false;
  JvSg2.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState st) {
    DisegnaCellaRighe(JvSg2, c, r, rc, st);
  };
  JvSg3.FixedCols = 0;
  JvSg3.FixedRows = 1;
  JvSg3.DefaultRowHeight = 18;
  // The analysis: amounts right-aligned under their periods.
  JvSg_Analisi.OnDrawCell = [this](TObject*, int c, int r, TRect rc, TGridDrawState st) {
    TCanvas* cv = JvSg_Analisi.Canvas;
    if (!cv) return;
    const std::string& testo = JvSg_Analisi.Cells(c, r);
    const bool fissa = (st & gdFixed) != 0;
    cv->Brush.Color = fissa ? ColoriFinestre.ColoreFisso : clWhite;
    cv->Font.Color = clBlack;
    // Period headings and row titles start 2 pixels from the left edge; amounts are measured and
    // end 3 pixels before the right edge, so their last digits line up.
    const int x = fissa ? rc.Left + 2 : rc.Right - 3 - cv->TextWidth(testo);
    cv->TextRect(rc, x, rc.Top + 3, testo);
  };
  JvSg_Analisi.FixedRows = 1;
  JvSg_Analisi.FixedCols = 1;
  for (const char* v : {"mese", "trimestre", "semestre"}) RadioGroup_Divisi.Items.Add(v);
  for (const char* v : {"parziali", "medi ", "cumulativi"}) RadioGroup_Valori.Items.Add(v);
  RadioGroup_Divisi.ItemIndex = 0;
  RadioGroup_Valori.ItemIndex = 0;
  // The amounts of the totals page stand right under their headings.
  for (TLabel* l : {&Label_TitImp, &Label_TitIva, &Label_TitTot, &Label_FattiImp, &Label_FattiIva, &Label_FattiTot,
                    &Label_NonFattiImp, &Label_NonFattiIva, &Label_NonFattiTot, &Label_TotImp, &Label_TotIva,
                    &Label_TotTot, &Label_AccontiVal, &Label_Esente, &Label_Rit, &Label_RitFatti, &Label_RitNonFatti,
                    &Label_RitTot, &Label_Contr, &Label_ContrFatti, &Label_ContrNonFatti, &Label_ContrTot,
                    &Label_ImportoInc, &Label_ImportoRiBa})
    l->Alignment = taRightJustify;
  JvSg_Analisi.DefaultColWidth = 42;
  Edit_RifInc.ReadOnly = true;
  Edit_RifRiBa.ReadOnly = true;
  // The three upper pages share one handler, which looks at the active page itself to decide what
  // to refill or rebuild.
  for (TTabSheet* t : {&TabSheet_Doc, &TabSheet_Tot, &TabSheet_Reg}) t->OnShow = [this](TObject* s) { MostraPagina(s); };
  for (TTabSheet* t : {&TabSheet_Dett, &TabSheet_IncM, &TabSheet_RiBa})
    t->OnShow = [this](TObject*) {
      // Only "Incasso multiplo" gathers documents on a double click.
      CheckBox_Multiplo.Checked = PageControl2.ActivePage == &TabSheet_IncM;
      // Called after the box above has been set, since it has to work with the new state of
      // CheckBox_Multiplo.
      AggiornaPagineBasse();
    };
  OnResize = [this](TObject*) { AdattaAlleDimensioni(); };
  Cornice.OnShow = [this](TObject*) {
    ImpostaAspettoJvGriglia(JvSg);
    ImpostaAspettoJvGriglia(JvSg2);
    const std::string nome = NomeGriglia(*this);
    // The tests stop at the first that holds: with automatic widths nothing is loaded, and if the
    // widths of either grid cannot be loaded both grids are fitted to their texts. So the two
    // grids are never left one stored and one unfitted.
    if (CheckBox_Auto.Checked || !CaricaLarghezzeColonne(JvSg, nome) || !CaricaLarghezzeColonne(JvSg2, nome + "_Dett")) {
      qoRiepil::AdattaColonneIntere(JvSg);
      qoRiepil::AdattaColonneIntere(JvSg2);
    }
  };
}

// Decides the columns for the present kind, mode and options, and empties all but the first of
// them down to their headings. ComponiRigaRiepilogo walks the same conditions in the same order,
// so a column added here must be added there at the same place, or every later text lands under
// the wrong heading.
void TFormRiepil::ImpostaColonne() {
  using namespace qoRiepil;
  const int tipo = Tipo();
  const auto& pd = ParametriDocumento;
  // Columns 0 to 10 are fixed and other methods refer to them by number: 1 is the document's
  // number, 2 its date, 4 the phase, 5 and 6 its state, 10 the total. The four empty titles are
  // filled in or left to the kind just below.
  const char* fissi[] = {"N.", "Doc.", "data", TitoloNumero(tipo), "", "", "", "Nome", "Imponibile", "Imposta", "Totale"};
  std::vector<std::string> titoli(std::begin(fissi), std::end(fissi));
  titoli[4] = (tipo == 3 && OrdiniPerProduzione()) ? "In" : pd.GestisciFasi ? "Fase" : "St";
  titoli[5] = StatoRiepilogo.ModoRiepilogo == 3 ? "Esp" : TitoloStato(tipo);
  titoli[6] = TitoloAggiornamenti(tipo);
  // -1 means the column is not there. The three are set again at each call because the additional
  // columns before them shift their place.
  ColIncasso = ColRitenuta = ColConai = -1;
  if (!CheckBox_Nascondi.Checked) {
    // Kinds 5 and 6 have no destination columns, so their VAT number stands at 11 instead of 14.
    if (tipo != 5 && tipo != 6)
      for (const char* s : {"Nome Dest. Merce", "Ind. Dest. Merce", "Città Dest. Merce"}) titoli.push_back(s);
    titoli.push_back("Partita IVA");
    titoli.push_back("Codice Fiscale");
    for (int i = 0; i < 3; ++i) titoli.push_back(pd.DatiTestataDoc[i].DidascaliaDato);
    titoli.push_back("Tipo Doc.");
  }
  if (Fattura()) {
    // Taken before its title is added, so it is the index of that column. For kind 1 with the
    // additional columns shown it is 11 + 3 + 2 + 3 + 1 = 20, with date, amount and remainder at
    // 21, 22 and 23; with those columns hidden it is 11.
    ColIncasso = static_cast<int>(titoli.size());
    titoli.push_back(tipo == 5 ? "Pagamento" : "Incasso");
    titoli.push_back("data");
    titoli.push_back("Importo");
    titoli.push_back(tipo == 5 ? "da Pagare" : "da Incassare");
    // Withholding and CONAI exclude each other here, which lets both of them use the same total,
    // Contr, in ComponiRigaRiepilogo.
    if (pd.GestisciRitenuta) {
      ColRitenuta = static_cast<int>(titoli.size());
      titoli.push_back("Rit.Acc.");
      titoli.push_back("Contrib.");
    } else if (ConaiSuPeso()) {
      ColConai = static_cast<int>(titoli.size());
      titoli.push_back("CONAI");
    }
  }
  JvSg.ColCount = static_cast<int>(titoli.size());
  // The columns after the first hold only their titles until the list is filled: as texts they
  // take the rows of a long list without a string per cell.
  JvSg.Cells(0, 0) = titoli[0];
  // The single end given is the length of the title, so the column's text holds row 0 and every
  // row below it reads empty.
  for (size_t c = 1; c < titoli.size(); ++c) JvSg.SetColText(static_cast<int>(c), titoli[c], {titoli[c].size()});
  // Sized on all the listed documents plus the heading, since the filters run only during the
  // fill.
  JvSg.RowCount = std::max(kRigheMinime, ContaLista() + 1);
  BitBtn_Ev.Caption = TitoloStato(tipo);
  BitBtn_Ev.Hint = (tipo == 3 || tipo == 7) ? "Imposta l’ordine come \"Evaso\"" : "Imposta il preventivo come \"Confermato\"";
  const bool vendita = DocumentoVendita();
  BitBtn_Cliente.Caption = vendita ? "Cliente" : "Fornitore";
  BitBtn_Cliente.Hint = vendita ? "Visualizza l'anagrafica del Cliente destinatario del documento"
                                : "Visualizza l'anagrafica del Fornitore";
  BitBtn_EConto.Hint = vendita ? "Visualizza l'estratto conto del Cliente" : "Visualizza l'estratto conto del Fornitore";
  Caption = TitoloRiepilogo(StatoRiepilogo.ModoRiepilogo, true);
  ImpostaColonneStampa(false);
}

// Writes one row anew after its document changed. The header must have been read whole into
// TestataDoc and DocAttivo.NumDocAttivo must be its number, because the row is made from those two
// alone.
void TFormRiepil::ScriviRigaRiepilogo(int r) {
  // The row whole, then into the grid in one step.
  std::vector<std::string> riga(static_cast<size_t>(JvSg.ColCount));
  // This writer takes only texts, so ComponiRigaRiepilogo uses the strings of TestataDoc and not
  // the record's bytes. No ValoriRiga is passed, so the figures in ValoriRighe stay those of the
  // last fill.
  ComponiRigaRiepilogo(r, [&](int c, std::string_view testo) { riga[static_cast<size_t>(c)] = testo; });
  JvSg.SetRowCells(r, std::move(riga));
}

// Makes row r from TestataDoc and hands each cell to scrivi as soon as it is made. A writer that
// also accepts figures gets amounts, numbers and dates as numbers, and must offer Testo and
// DataLetta as well; any other gets all cells as text. The result is true when every amount meant
// for the totals reads back as a number, and valori, if given, receives what the totals need of
// the row.
template <class Cella>
bool TFormRiepil::ComponiRigaRiepilogo(int r, Cella&& scrivi, ValoriRiga* valori) {
  using namespace qoRiepil;
  const RecTestataDoc& t = TestataDoc;
  const int tipo = Tipo();
  const bool reso = t.NotaCredito != 0;
  // A credit note shows its amounts with the sign turned, so that summing a column subtracts it.
  const double segno = reso ? -1 : 1;
  const int colonne = JvSg.ColCount;
  // Handed over as made; a column past the grid's is dropped.
  const auto cella = [&](int c, std::string_view testo) {
    if (c < colonne) scrivi(c, testo);
  };
  // What the totals judge of the row, as they would from its cells.
  const auto piena = [](std::string_view testo) { return !TogliSpaziVista(testo).empty(); };
  // Each amount into column c with the value its text reads back as, for the totals (NaN where it
  // reads no number); true when its text shows something. A writer that takes figures gets the
  // value itself (and the numbers and dates of the row as theirs), to be made text when shown.
  constexpr bool cifre = std::is_invocable_v<Cella&, int, double, Figura>;
  bool numeri = true;
  // dove is where the value for the totals goes; null marks an amount they do not take, which then
  // cannot affect the function's result either.
  const auto importo = [&](int c, double x, double* dove) {
    double letto = 0;
    bool mostra = false;
    if constexpr (cifre) {
      // An amount the totals do not take (what is left to collect) needs no reading back.
      if (!dove) {
        if (c < colonne) scrivi(c, x, Figura::Importo);
        return false;
      }
      // The totals work with the amount as its text would give it back, rounded to the format, and
      // not with the full value in the header.
      letto = LettoDiNumero(FormatoImporti, true, x);
      // A value that reads back as zero may still show ("0,00"): only then is its text made.
      mostra = letto != 0 || (!NumeroZero(x) && piena(FormattaNumero(FormatoImporti, true, x)));
      if (c < colonne) scrivi(c, x, Figura::Importo);
    } else {
      const std::string testo = FormattaNumeroLetto(FormatoImporti, true, x, letto);
      mostra = piena(testo);
      cella(c, testo);
    }
    if (dove) {
      *dove = letto;
      // One amount that cannot be read back is enough to make the whole row report false, and
      // through RiempiRiepilogo the whole list.
      numeri = numeri && !std::isnan(letto);
    }
    return mostra;
  };
  // A text the list shows: where the record holds it for a writer of figures (the list's fill,
  // which decodes none of them), else the header's.
  const auto testo = [&](const std::string& campo, TestoElenco k) -> std::string_view {
    if constexpr (cifre)
      return scrivi.Testo(kTestiElenco[k].Offset, kTestiElenco[k].Capacita);
    else
      return campo;
  };
  const auto risposta = [&](int i) -> std::string_view {
    if constexpr (cifre)
      return scrivi.Testo(kRisposte.Offset + static_cast<size_t>(i) * kRisposte.Passo, kRisposte.Capacita);
    else
      return t.Risposte[i];
  };
  // Stands in when the caller wants no values, so the lines below can store into v without asking
  // each time.
  ValoriRiga scarto;
  ValoriRiga& v = valori ? *valori : scarto;
  v = ValoriRiga{};
  // Whether the number, date and document number show something, and the month of the date.
  bool numero = false, data = false, numeroDoc = false;
  int mese = 0;
  if constexpr (cifre) {
    // The row numbers are the grid's own; the others kept as figures. A date's month and whether
    // it shows are the ones its text gives, asked once per date.
    const int32_t n = DocAttivo.NumDocAttivo;
    if (colonne > 1) scrivi(1, n, Figura::Progressivo);
    numero = n > 0 || piena(FormattaInteroVuoto(n));
    if (colonne > 2) scrivi(2, DataCifra(t.GiornoDoc, t.MeseDoc, t.AnnoDoc), Figura::Data);
    // scrivi keeps the answers per date, so the text of a date is made once however many documents
    // carry it.
    std::tie(data, mese) = scrivi.DataLetta(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
    if (ParametriDocumento.NumeroAlfanumerico) {
      const std::string_view n = testo(t.NumeroDocTesto, teNumero);
      numeroDoc = piena(n);
      cella(3, n);
    } else {
      numeroDoc = t.NumeroDoc != 0;
      if (colonne > 3) scrivi(3, t.NumeroDoc, Figura::Numero);
    }
  } else {
    const std::string testoNumero = FormattaInteroVuoto(DocAttivo.NumDocAttivo);
    const std::string testoData = FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
    const std::string testoNumeroDoc = LeggiNumeroDocumento();
    cella(0, FormattaInteroVuoto(r));
    cella(1, testoNumero);
    cella(2, testoData);
    cella(3, testoNumeroDoc);
    numero = piena(testoNumero), data = piena(testoData), numeroDoc = piena(testoNumeroDoc);
    // The month serves only the totals, so it is not worked out when a single row is rewritten.
    if (valori) mese = qoRiepilTot::MeseDellaData(testoData);
  }
  std::string segni = FormattaStatoInvio(t.SegniUscita);
  // Phase 3 puts "3 " before the marks of the document. AggiornaSelezione reads the number back
  // from the start of this cell to show the phase's description, so it must stay first.
  if (ParametriDocumento.GestisciFasi && t.FaseLavorazione > 0) segni = std::to_string(t.FaseLavorazione) + " " + segni;
  cella(4, segni);
  std::string_view stato;
  // In mode 3 column 5 tells whether the document was exported and not whether it was settled.
  // ColoreTesto and the double click test this same cell, so they follow the mode without asking
  // it.
  if (StatoRiepilogo.ModoRiepilogo == 3)
    stato = t.EsportatoContabilita ? "Esp" : "";
  else
    stato = t.Incassato ? TitoloStato(tipo) : "";
  cella(5, stato);
  const std::string fasi = FormattaFasiDoc(t.Aggiornamenti, TitoloAggiornamenti(tipo));
  cella(6, fasi);
  cella(7, testo(t.NomeDestinatario, teNome));
  // The exempt part is added to the taxable amount only when the system parameter says so, and the
  // totals then receive the same sum.
  const double imponibile = t.TotaleImponibile + (ParametriSys.IvaEsenteImponibileOk ? t.TotaleEsente : 0);
  const bool imp = importo(8, segno * imponibile, &v.Imp);
  importo(9, segno * t.TotaleIva, &v.Iva);
  const bool tot = importo(10, segno * t.TotaleDocumento, &v.Tot);
  // From here the index is counted and not fixed, and each branch must advance it exactly as
  // ImpostaColonne added its titles.
  int c = 11;
  if (!CheckBox_Nascondi.Checked) {
    if (tipo != 5 && tipo != 6) {
      cella(c++, testo(t.NomeDestinazione, teDestinazione));
      cella(c++, testo(t.IndirizzoDestinazione, teIndirizzo));
      cella(c++, testo(t.CittaDestinazione, teCitta));
    }
    cella(c++, testo(t.PartitaIva, tePartitaIva));
    cella(c++, testo(t.CodiceFiscale, teFiscale));
    std::string pezzi;  // one buffer for the cells made of pieces
    for (int i = 0; i < 3; ++i) {
      // Long answers continue in the answers 33, 32 and 31.
      if (ParametriDocumento.DoppiaLunghezza) {
        // Two stretches of at most 45 characters each are joined here, hence the limit of 90 on
        // the line below.
        pezzi.assign(risposta(i)).append(risposta(32 - i));
        cella(c++, std::string_view(pezzi).substr(0, 90));
      } else {
        cella(c++, risposta(i));
      }
    }
    if (Fattura()) {
      // Subtypes 10 and 11 put "D-" or "I-" before the name of the document, for invoices only.
      // SottoTipo is decoded for the list just when these columns are shown.
      pezzi.assign(t.SottoTipo == 10 ? "D-" : t.SottoTipo == 11 ? "I-" : "").append(testo(t.NomeDocumento, teTipo));
      cella(c++, pezzi);
    } else {
      cella(c++, testo(t.NomeDocumento, teTipo));
    }
  }
  if (ColIncasso >= 0) {
    const bool dati = !TestoVuoto(t.TestoPagamento) || t.ImportoPagamento != 0;
    cella(ColIncasso, t.TestoPagamento);
    if constexpr (cifre) {
      // No date (all zero) reads empty, as a row without payment shows it.
      if (ColIncasso + 1 < colonne)
        scrivi(ColIncasso + 1, dati ? DataCifra(t.GiornoPag, t.MesePag, t.AnnoPag) : 0, Figura::Data);
    } else {
      cella(ColIncasso + 1, dati ? FormattaData(t.GiornoPag, t.MesePag, t.AnnoPag) : "");
    }
    // The payment is shown and totalled with the sign it has in the header, without segno.
    importo(ColIncasso + 2, t.ImportoPagamento, &v.Acconto);
    // What is left is worked out on sizes and signed afterwards: 122 with 50 paid gives 72, and
    // -72 on a credit note, whichever sign the stored amounts have. With null it stays out of the
    // totals.
    importo(ColIncasso + 3, segno * (std::fabs(t.TotaleDocumento) - std::fabs(t.ImportoPagamento)), nullptr);
  }
  if (ColRitenuta >= 0) {
    importo(ColRitenuta, segno * t.ImportoRitenuta, &v.Rit);
    importo(ColRitenuta + 1, segno * t.ImportoContributo, &v.Contr);
  }
  // Shares Contr with the contribution above; the two columns are never both there, so neither
  // overwrites the other.
  if (ColConai >= 0) importo(ColConai, segno * t.SpeseVarie, &v.Contr);
  if (!valori) return numeri;
  // A row is passed over when neither its taxable amount nor its total shows anything, judged on
  // the text: an amount that shows as "0,00" still counts.
  v.Saltata = !tot && !imp;
  v.Occupata = numero || data || numeroDoc;
  // Settled means that the state column shows something; for kind 4 a mark in column 6 is enough
  // as well.
  v.Fatto = piena(stato) || (tipo == 4 && piena(fasi));
  v.Mese = mese;
  return numeri;
}

// Reads all listed documents, year by year, and fills the grid with those that pass the filters.
// ImpostaColonne must have run before, as the number of columns and their headings are taken from
// the grid. With primaRiga the selection goes back to the first row.
void TFormRiepil::RiempiRiepilogo(bool primaRiga) {
  using namespace qoRiepil;
  // The rows are gathered as one text per column and given to the grid at the end: the columns
  // after the first keep only their titles, the first its row numbers past the documents.
  const int colonne = JvSg.ColCount;
  const int totale = ContaLista();
  // One row more than the documents, for the heading that the loop below writes first; Cella
  // accepts rows only in rising order.
  TColonneDiTesto testi(colonne, static_cast<size_t>(totale) + 1);
  std::string cella;
  for (int c = 0; c < colonne; ++c) {
    JvSg.ReadCell(c, 0, cella);
    testi.Cella(c, 0, cella);
  }
  // The amounts, numbers and dates kept as figures by column ([col][row - 1]), made text when a
  // row is shown.
  std::vector<std::vector<double>> cifre(static_cast<size_t>(colonne));
  // A column has one kind of figure for all its rows, the one written last, so a given column must
  // not mix kinds.
  std::vector<Figura> figure(static_cast<size_t>(colonne), Figura::Importo);
  struct Scrivi {
    TColonneDiTesto& testi;
    std::vector<std::vector<double>>& cifre;
    std::vector<Figura>& figure;
    size_t righe;
    TDateLette date;
    int n = 0;
    void operator()(int c, std::string_view testo) const { testi.Cella(c, n, testo); }
    void operator()(int c, double x, Figura f) const {
      std::vector<double>& k = cifre[static_cast<size_t>(c)];
      if (k.empty()) k.reserve(righe);  // grown once
      // Rows that gave this column no figure are filled with 0, so that the figure of row n is
      // found at n - 1.
      if (k.size() + 1 < static_cast<size_t>(n)) k.resize(static_cast<size_t>(n) - 1);
      if (k.size() < static_cast<size_t>(n)) k.push_back(x);
      figure[static_cast<size_t>(c)] = f;
    }
    std::pair<bool, int> DataLetta(int g, int m, int a) { return date.Letta(g, m, a); }
    // The text at `da` of the row's header record.
    const char* record = nullptr;
    // The view looks straight into the block of headers just read, so it is good only until
    // another record is asked for. Cella copies the characters at once.
    std::string_view Testo(size_t da, size_t capacita) const {
      return TVistaRecord(record, DIM_TESTATA_DOC).Vista(da, capacita);
    }
  } scrivi{testi, cifre, figure, static_cast<size_t>(totale), {}};
  // Collects the row numbers already in the first column, by row, so that the ones below the
  // documents can be put back once the column has been replaced.
  std::vector<std::string> numeriRighe;
  for (int r = 1; r < JvSg.RowCount; ++r) {
    JvSg.ReadCell(0, r, cella);
    if (cella.empty()) continue;
    numeriRighe.resize(static_cast<size_t>(r) + 1);
    numeriRighe[static_cast<size_t>(r)] = cella;
  }
  // Leaves each column its heading alone, so the old rows are gone before the grid is resized. The
  // heading is copied to a string because Consegna will still need the one in testi.
  for (int c = 1; c < colonne; ++c) JvSg.SetColText(c, std::string(testi.Letta(c, 0)), {testi.Letta(c, 0).size()});
  NumDocumenti = 0;
  RigheRegistro = 0;
  RicostruireRegistro = true;
  RigheDocumenti = true;
  Tot = Totali{};
  OrdineRegistro.clear();
  ValoriRighe.clear();
  ValoriRighe.reserve(static_cast<size_t>(totale));
  // This value stands for no valid figures in ValoriRighe; it is replaced at the end only if every
  // amount could be read back.
  ValoriModifiche = UINT64_MAX;
  bool valori = true;
  JvSg.RowCount = std::max(kRigheMinime, totale + 1);
  const bool attesa = totale > 200;
  if (attesa) ApriFinestraAttesa("Riepilogo documenti", true);
  const int modo = StatoRiepilogo.ModoRiepilogo;
  const RecParametriRiepilogo& p = ParametriRiepilogo;
  int letti = 0;
  // The lock and the file names below take no year as argument, so AnnoLavoro has to be set before
  // them in each turn.
  for (int32_t anno = PrimoAnno; anno <= UltimoAnno; ++anno) {
    DocAttivo.AnnoLavoro = anno;
    // A year locked by another station shows nothing.
    if (BloccaDocumentiLettura()) continue;
    TQorFile f;
    // A year whose header file cannot be opened is passed over, and its lock is given back first.
    if (!f.OpenRead(CreaNomeFileDoc("TST", false), DIM_TESTATA_DOC)) {
      SbloccaDocumenti();
      continue;
    }
    TQorFile chiavi;
    chiavi.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC);
    // In blocks of consecutive records: a read and a copy cost less than the pages of a mapping
    // each header would touch.
    TRecordInBlocchi testate(f), blocchiChiavi(chiavi);
    const int domande = ContaDomandeDefinite();
    const bool intera = !TestoVuoto(p.NomeCercato), aggiuntive = !CheckBox_Nascondi.Checked;
    // Only the nodes of this year are gathered, because the record positions in a node refer to
    // the files of its own year.
    std::vector<RecListaDoc*> nodi;
    for (RecListaDoc* d = StatoRiepilogo.ListaDocumentiRiepilogo; d; d = d->Psucc)
      if (d->Anno == anno) nodi.push_back(d);
    PercorriTestate(blocchiChiavi, nodi, [&](RecListaDoc& nodo) {
      RecListaDoc* d = &nodo;
      if (attesa && ++letti % 50 == 0) AvanzaAttesa(letti, totale);
      // Put to false first, so that a node left early because of its position or an unreadable
      // header does not keep the answer of an earlier fill.
      d->Incluso = false;
      // A position outside the file passes over this one document; a header that cannot be read,
      // just below, returns false instead.
      if (d->RecordTestata < 0 || d->RecordTestata >= testate.Conta()) return true;
      const char* testata = testate.Record(d->RecordTestata);
      if (!testata) return false;
      LeggiTestataElenco(testata, intera, aggiuntive, Fattura());
      const RecTestataDoc& t = TestataDoc;
      bool incluso = CercaTestoInTestata(p.NomeCercato, domande, p.SuTuttiDati);
      // Mode 0 takes sales documents and purchase invoices only.
      if (incluso && modo == 0) incluso = DocumentoVendita() || Tipo() == 5;
      if (incluso) incluso = ControllaStatoIncasso();
      // In mode 3 the parameter chooses by export: 0 takes all, 1 the exported ones, any other
      // value those not exported. In the other modes the same parameter is a phase number, used
      // only if phases are managed and it is above 0.
      if (incluso && modo == 3)
        incluso = p.FaseOEsportati == 0 || (p.FaseOEsportati == 1) == (t.EsportatoContabilita != 0);
      else if (incluso && ParametriDocumento.GestisciFasi && p.FaseOEsportati > 0)
        incluso = t.FaseLavorazione == p.FaseOEsportati;
      if (incluso && SoloConImposta && t.TotaleIva == 0) incluso = false;
      d->Incluso = incluso;
      if (!incluso) return true;
      // The button to leave out documents without tax appears once one of them is in the list.
      // When SoloConImposta is set they are dropped two lines above, so the button does not come
      // back.
      if (t.TotaleIva == 0 && !Button_Imposta.Visible) Button_Imposta.Visible = true;
      ++NumDocumenti;
      RigheRegistro += RigheRegistroTestata(t);
      // ComponiRigaRiepilogo takes the number in column 1 from here and not from the header.
      DocAttivo.NumDocAttivo = d->Progressivo;
      scrivi.n = NumDocumenti;
      scrivi.record = testata;
      // The call stands before "&& valori" on purpose: the other way round, one amount that could
      // not be read would stop all later rows from being written.
      valori = ComponiRigaRiepilogo(NumDocumenti, scrivi, &ValoriRighe.emplace_back()) && valori;
      return true;
    });
    f.Close();
    SbloccaDocumenti();
  }
  // Column 0 received no cells during the fill, so only its heading and these older numbers stand
  // in its text until the function below takes over.
  for (int r = NumDocumenti + 1; r < JvSg.RowCount && static_cast<size_t>(r) < numeriRighe.size(); ++r)
    testi.Cella(0, r, numeriRighe[static_cast<size_t>(r)]);
  testi.Consegna(JvSg);
  // The row numbers made as they are shown, then the ones the rows past the documents had.
  JvSg.ReadCell(0, 0, cella);
  // The function owns its copies of the title, the count and the old numbers, since the grid calls
  // it after this method has ended.
  JvSg.SetColFunction(0, std::max(NumDocumenti + 1, static_cast<int>(numeriRighe.size())),
                      [titolo = cella, documenti = NumDocumenti, altri = std::move(numeriRighe)](int r, std::string& testo) {
                        if (r == 0)
                          testo = titolo;
                        else if (r <= documenti)
                          testo = FormattaInteroVuoto(r);
                        else if (static_cast<size_t>(r) < altri.size())
                          testo = altri[static_cast<size_t>(r)];
                      });
  for (int c = 1; c < colonne; ++c) {
    std::vector<double>& k = cifre[static_cast<size_t>(c)];
    if (k.empty()) continue;
    JvSg.ReadCell(c, 0, cella);
    // Replaces the column's text with figures turned into text on demand. The amount format is
    // captured now, so a later change of FormatoImporti shows only after another fill. A row
    // beyond the figures leaves the text as it came.
    JvSg.SetColFunction(c, NumDocumenti + 1,
                        [titolo = cella, k = std::move(k), figura = figure[static_cast<size_t>(c)],
                         formato = FormatoImporti](int r, std::string& testo) {
                          if (r == 0)
                            testo = titolo;
                          else if (static_cast<size_t>(r) <= k.size())
                            testo = TestoFigura(figura, formato, k[static_cast<size_t>(r) - 1]);
                        });
  }
  // Stamps the figures with the grid's count of changes, so they can be told apart from a grid
  // altered since. It comes after the last column is set, because setting columns may move that
  // count.
  if (valori) ValoriModifiche = JvSg.Modifiche();
  if (attesa) LiberaFinestraAttesa();
  if (primaRiga) {
    JvSg.Row = 1;
    JvSg.Col = 1;
  }
  // With no current number, AggiornaSelezione takes the selected row for a new one and loads its
  // lines again, even if it is the same document as before.
  NumCorrente = 0;
  DocAttivo.NumDocAttivo = 0;
  AggiornaSelezione();
  // Remembered so that MostraPagina can tell whether the box was changed after the columns were
  // made.
  NascondiAllaRiempitura = CheckBox_Nascondi.Checked;
}

// Makes the document of the selected row the active one, taking number and year from the cells. It
// gives false, without touching DocAttivo, for the heading, for an empty row, when RigheDocumenti
// is off or when another page is in front.
bool TFormRiepil::RigaDocumento(int& riga) {
  riga = JvSg.Row;
  if (riga <= 0 || riga >= JvSg.RowCount || !RigheDocumenti || PageControl1.ActivePage != &TabSheet_Doc) return false;
  const int32_t numero = LeggiInteroOZero(JvSg.Cells(1, riga));
  if (numero <= 0) return false;
  int16_t g = 0, m = 0, a = 0;
  // The number alone does not name a document, as the list can span several years. A row showing
  // 12 and a date in 2024 sets number 12 and year 2024; without a readable year the working year
  // stays as it is.
  LeggiData(JvSg.Cells(2, riga), g, m, a);
  if (a > 0) DocAttivo.AnnoLavoro = a;
  DocAttivo.NumDocAttivo = numero;
  return true;
}

// Brings the lower grid, the buttons and the phase line into step with the selected row. It runs
// after each click, page change and fill, so it must cost little when nothing changed.
void TFormRiepil::AggiornaSelezione() {
  const int32_t anno = DocAttivo.AnnoLavoro;
  int riga = 0;
  const bool documento = RigaDocumento(riga);
  if (documento) {
    // The lines are read again only for a different number or year. Handlers that changed the
    // document put NumCorrente to 0 to get past this test.
    if (DocAttivo.NumDocAttivo != NumCorrente || DocAttivo.AnnoLavoro != AnnoCorrente) {
      NumCorrente = DocAttivo.NumDocAttivo;
      AnnoCorrente = DocAttivo.AnnoLavoro;
      if (LeggiDocumento()) CaricaGrigliaRighe(JvSg2, false, DocumentoVendita(), false);
    }
  } else {
    SvuotaGrigliaRighe(JvSg2, 2);
    NumCorrente = 0;
  }
  if (!documento) DocAttivo.AnnoLavoro = anno;
  const bool fasi = ParametriDocumento.GestisciFasi;
  const int tipo = DocAttivo.TipoDocAttivo;
  for (TControl* c : std::initializer_list<TControl*>{&BitBtn_Visualizza, &BitBtn_Stampa, &BitBtn_Nascondi,
                                                     &BitBtn_Cliente, &BitBtn_EConto})
    c->Visible = documento;
  BitBtn_Fase.Visible = Label_Fase.Visible = documento && fasi;
  // Only kinds 3, 4 and 7 can be marked from here, the same three that BitBtn_EvClick accepts.
  BitBtn_Ev.Visible = documento && (tipo == 3 || tipo == 4 || tipo == 7);
  const bool registro = PageControl1.ActivePage == &TabSheet_Reg;
  AggiornaBottoniIncasso(documento, riga);
  BitBtn_StampaRiep.Visible = BitBtn_Nuovo.Visible = !registro;
  SpeedButton_Ordina.Visible = PageControl1.ActivePage == &TabSheet_Doc;
  BitBtn_Raggruppa.Visible = SpeedButton_Ordina.Visible && StatoRiepilogo.ModoRiepilogo == 1;
  // The selected column may lie beyond the present ones after the columns were reduced, so it is
  // brought back inside before its heading is read.
  const int col = std::clamp(static_cast<int>(JvSg.Col), 0, JvSg.ColCount - 1);
  const std::string titolo = JvSg.Cells(col, 0);
  SpeedButton_Ordina.Caption = "Ordina x " + titolo.substr(0, 6) + ".";
  SpeedButton_Ordina.Hint = "Ordina rispetto alla colonna \"" + titolo + "\"";
  if (Label_Fase.Visible) {
    std::string testo;
    // The phase is taken from the start of column 4, where ComponiRigaRiepilogo put it, and not
    // from the header; 0 or no number leaves the line empty.
    const int fase = LeggiInteroOZero(JvSg.Cells(4, riga));
    if (fase > 0) {
      std::string descrizione, nulla;
      ApriTabella("", CreaNomeTabellaFasi(), "", false, false, false, -1, nulla);
      TrovaDescrizioneTabella("", std::to_string(fase), "", descrizione);
      testo = "Fase: " + std::to_string(fase) + " - " + descrizione;
    }
    Label_Fase.Caption = testo;
    // The phase stands 12 pixels right of the totals line, between the middle of the bar and its end.
    TBitmap misura(4, 4);
    misura.Canvas().Font = Label_Totali.EffectiveFont();
    const int dopoTotali = Label_Totali.Left + misura.Canvas().TextWidth(Label_Totali.Caption) + 12;
    misura.Canvas().Font = Label_Fase.EffectiveFont();
    const int barra = Panel_Totali.Width;
    // The upper limit is never below the middle, as clamp requires. In a bar of 900 with a phase
    // text of 200 the limits are 450 and 700: totals ending at 310 ask for 322 and the phase
    // stands at 450.
    const int ultimo = std::max(barra / 2, barra - misura.Canvas().TextWidth(testo));
    Label_Fase.Left = std::clamp(dopoTotali, barra / 2, ultimo);
  }
}

void TFormRiepil::JvSgClick(TObject*) { AggiornaSelezione(); }

// Work put off while another page was in front is done here: the list is built again if the
// additional columns were switched, and the register if something since marked it as old.
void TFormRiepil::MostraPagina(TObject*) {
  TTabSheet* pagina = PageControl1.ActivePage;
  if (pagina == &TabSheet_Doc && NascondiAllaRiempitura != CheckBox_Nascondi.Checked) RivisualizzaRiepilogo();
  if (pagina == &TabSheet_Reg && RicostruireRegistro) CostruisciRegistro();
  AggiornaSelezione();
}

void TFormRiepil::JvSg3DrawCell(int ACol, int ARow, TRect Rect, TGridDrawState State) {
  using namespace qoRiepil;
  TCanvas* cv = JvSg3.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg3.Cells(ACol, ARow);
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  TColor sfondo = ARow % 2 == 0 ? ParametriSys.ColoreRigheGriglia : clWhite;
  // Columns 6 and 8 get a slightly darker ground over the alternating row colour, so the shade
  // follows both kinds of row.
  if (ACol == 6 || ACol == 8) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  cv->Font.Color = ACol == 4 ? kRosso : (ACol == 6 || ACol == 8) ? kBlu : ACol == 7 ? kMarrone : clBlack;
  const bool destra = ACol == 3 || ACol == 4 || ACol == 6 || ACol == 7 || ACol == 8;
  const int x = destra ? Rect.Right - 3 - cv->TextWidth(testo) : Rect.Left + 2;
  cv->TextRect(Rect, x, Rect.Top + 3, testo);
}

// A row still open is red in all its columns. Orders and quotes (3, 4 and 7) are open when columns
// 5 and 6 are both empty; for the other kinds column 5 alone decides.
TColor TFormRiepil::ColoreTesto(int col, int riga) const {
  using namespace qoRiepil;
  const int tipo = Tipo();
  const bool aperto = (tipo == 3 || tipo == 4 || tipo == 7)
                          ? TogliSpazi(JvSg.Cells(5, riga)).empty() && TogliSpazi(JvSg.Cells(6, riga)).empty()
                          : TogliSpazi(JvSg.Cells(5, riga)).empty();
  if (aperto) return kRosso;
  return col == 2 ? kBlu : col == 10 ? kMarrone : clBlack;
}

// The heading, the fixed column and the focused cell are drawn first with plain colours and
// left-aligned; the state colours and right alignment are for the rest.
void TFormRiepil::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  using namespace qoRiepil;
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  TColor sfondo = ARow == JvSg.Row ? ColoriFinestre.ColoreEvidenzia1 : (ARow % 2 == 0 ? ParametriSys.ColoreRigheGriglia : clWhite);
  if (ACol == 10) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  cv->Font.Color = ColoreTesto(ACol, ARow);
  // Numbers and amounts are aligned right. ColConai needs no test for its presence: when absent it
  // is -1, which no drawn column equals.
  const bool destra = ACol == 0 || ACol == 1 || ACol == 3 || ACol == 8 || ACol == 9 || ACol == 10 ||
                      (ColIncasso >= 0 && ACol >= ColIncasso + 2 && ACol <= ColIncasso + 3) ||
                      (ColRitenuta >= 0 && ACol >= ColRitenuta && ACol <= ColRitenuta + 1) || ACol == ColConai;
  const int x = destra ? Rect.Right - 3 - cv->TextWidth(testo) : Rect.Left + 2;
  cv->TextRect(Rect, x, Rect.Top + 3, testo);
}

// In mode 1 a double click opens the document. In the other modes it acts only on a row whose
// column 5 is empty, so a document already exported or settled is not handled twice.
void TFormRiepil::JvSgDblClick(TObject*) {
  const int modo = StatoRiepilogo.ModoRiepilogo;
  if (modo == 1) {
    BitBtn_VisualizzaClick();
    return;
  }
  int riga = 0;
  if (!RigaDocumento(riga) || !TogliSpazi(JvSg.Cells(5, riga)).empty()) return;
  if (modo == 3) {
    // Invoices follow the lower page in front: added to the bank receipts, added to a multiple
    // collection, or otherwise collected by themselves.
    EsportaRiga();
  } else if (qoRiepil::Fattura()) {
    if (PageControl2.ActivePage == &TabSheet_RiBa)
      AggiungiRiBa();
    else if (PageControl2.ActivePage == &TabSheet_IncM && CheckBox_Multiplo.Checked)
      AggiungiIncasso();
    else
      RegistraIncassoRiga(false);
  }
}

void TFormRiepil::BitBtn_VisualizzaClick(TObject*) {
  int riga = 0;
  if (!RigaDocumento(riga)) return;
  // The entry window works on the same DocAttivo and document series, so kind, series, year and
  // number are kept here and put back before the row is written again.
  const int32_t anno = DocAttivo.AnnoLavoro, numero = DocAttivo.NumDocAttivo;
  const int tipo = DocAttivo.TipoDocAttivo, serie = LeggiBollettario();
  // Cleared first, so that a result left by an earlier entry cannot be taken for the one of this
  // visit.
  EntrataDoc.EsitoSalvataggioDoc = 0;
  // The row names the document: the entry goes straight to its lines, without asking the number.
  ApriDettaglioRipeti(tipo, 3, 0, true, true, false, false, false);
  const int esito = EntrataDoc.EsitoSalvataggioDoc;
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(serie);
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
  // Result 1 rewrites only this row and has its lines read again; result 2 fills the whole list
  // anew; any other leaves the rows as they are.
  if (esito == 1) {
    if (LeggiTestataDocumento()) ScriviRigaRiepilogo(riga);
    NumCorrente = 0;
  } else if (esito == 2) {
    RiempiRiepilogo(false);
  }
  CalcolaTotaliRiepilogo();
  RicostruireRegistro = true;
  AggiornaSelezione();
}

void TFormRiepil::BitBtn_StampaClick(TObject*) {
  int riga = 0;
  if (!RigaDocumento(riga)) return;
  const int32_t numero = DocAttivo.NumDocAttivo, anno = DocAttivo.AnnoLavoro;
  const int tipo = DocAttivo.TipoDocAttivo, serie = LeggiBollettario();
  StampaDocumentoNumero(tipo, numero, 1);
  // If the active number is another after printing, the row may no longer stand for the same
  // document, so the whole list is filled again and not just this row.
  const bool stesso = DocAttivo.NumDocAttivo == numero;
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(serie);
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
  // The header is read again in full, as ScriviRigaRiepilogo needs it, after kind, series, year
  // and number have been put back.
  if (stesso && LeggiTestataDocumento())
    ScriviRigaRiepilogo(riga);
  else
    RiempiRiepilogo(false);
  CalcolaTotaliRiepilogo();
  NumCorrente = 0;
  RicostruireRegistro = true;
  AggiornaSelezione();
}

void TFormRiepil::BitBtn_NuovoClick(TObject*) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  // A new document goes in the accounting year, as from the menu, whatever row (and year) was
  // clicked; the number window still lets the user choose another.
  if (DocAttivo.AnnoContabile <= 0) DocAttivo.AnnoContabile = DataOggi.AnnoOggi;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  ApriDettaglioRipeti(contesto.Tipo, 1, 0, false, false, false, false, false);
  // The context saved above comes back, so the selected row is again the active document. The list
  // is not filled here; RivisualizzaRiepilogo takes in later numbers when asked.
  RipristinaContestoDoc(contesto);
  RicostruireRegistro = true;
}

// Lets the user pick a phase from the table and stores it in the document. Every way out before
// the save leaves the document as it was.
void TFormRiepil::BitBtn_FaseClick(TObject*) {
  int riga = 0;
  if (!ParametriDocumento.GestisciFasi || !RigaDocumento(riga)) return;
  // Setting the phase writes the document: the change right of its kind.
  if (!ControllaAccesso(TrovaModuloDocumento(DocAttivo.TipoDocAttivo), true, true)) return;
  std::string valore;
  ApriTabella("Fasi di lavorazione del documento", CreaNomeTabellaFasi(), "", false, true, true, -1, valore);
  // An empty choice means that nothing was picked and ends without a message; a text that is not a
  // number gets one.
  if (TogliSpazi(valore).empty()) return;
  bool errore = false;
  const int fase = LeggiIntero(TogliSpazi(valore), errore);
  if (errore) {
    MostraErrore("Valore numerico errato (" + valore + ")");
    return;
  }
  // The phase is stored in one unsigned byte, and 255 is not accepted either, so the cast below
  // cannot change the value.
  if (fase < 0 || fase > 254) return;
  // The whole header must be read before it is changed and saved: after a fill TestataDoc holds
  // only some fields of the last document read, and saving that would write a mixture into this
  // one.
  if (!LeggiTestataDocumento()) return;
  TestataDoc.FaseLavorazione = static_cast<uint8_t>(fase);
  if (!SalvaTestataDocumento()) return;
  ScriviRigaRiepilogo(riga);
  CalcolaTotaliRiepilogo();
  RicostruireRegistro = true;
  NumCorrente = 0;
  AggiornaSelezione();
}

// Marks an order as fulfilled or a quote as confirmed. For an order that still commits stock the
// quantities are given back in the same registration as the mark, so that the two go together.
void TFormRiepil::BitBtn_EvClick(TObject*) {
  int riga = 0;
  const int tipo = DocAttivo.TipoDocAttivo;
  if (!(tipo == 3 || tipo == 4 || tipo == 7) || !RigaDocumento(riga)) return;
  if (!ControllaAccesso(TrovaModuloDocumento(tipo), true, true)) return;
  // The articles are needed to change committed quantities, so they are loaded before anything is
  // written. Quotes (kind 4) do without them.
  if (tipo != 4 && ParametriSys.GestImpegnatoOk && !CaricaArchiviTipo(AArticoli78)) return;
  if (!LeggiTestataDocumento()) return;
  const bool gia = TestataDoc.Incassato == 1;
  // An order still open holds its pieces as committed (incoming for supplier orders): fulfilled,
  // it holds them no more. One transferred or already fulfilled gave them up before.
  const bool impegnava = TestataDoc.Incassato == 0 && TestataDoc.Aggiornamenti == 0 && TipoDocImpegnaMerce();
  {
    TRegistrazione reg("Ordine N. " + std::to_string(DocAttivo.NumDocAttivo) + " evaso");
    if (!reg.Attiva()) return;
    if (impegnava) {
      // Giving the stock back works on the document's lines, so these are loaded first and emptied
      // once used.
      if (!LeggiDocumento()) return;
      TogliImpegnato();
      SvuotaRighe();
    }
    // Set in the header and in the key together, since both carry the mark and would otherwise
    // disagree.
    TestataDoc.Incassato = ChiaveDoc.Incassato = 1;
    // The registration is confirmed only after the header has been saved; a failure leaves before
    // the row on screen is touched.
    if (!SalvaTestataDocumento() || !reg.Conferma()) return;
  }
  // A document that was already marked shows its state, so its row needs no rewriting.
  if (!gia) ScriviRigaRiepilogo(riga);
  CalcolaTotaliRiepilogo();
  RicostruireRegistro = true;
}

namespace qoRiepil {

// The recipient of the selected document made current in its archive; null, after the error,
// when it is not there.
ELEM* DestinatarioRiga(TFormRiepil& f, RecArchivio*& archivio) {
  // Selects the row's document, reads its header and key, and searches the recipient by the key's
  // code among clients for sales or suppliers for purchases. archivio is set for the caller too,
  // and a null result means there is nothing to open.
  int riga = 0;
  archivio = nullptr;
  if (!f.RigaDocumento(riga) || !LeggiTestataDocumento()) return nullptr;
  archivio = DocumentoVendita() ? ArchClienti : ArchFornitori;
  CercaDestinatario(archivio, ChiaveDoc.CodiceDestinatario, false);
  ELEM* e = archivio && archivio->PE ? archivio->PElemtr : nullptr;
  if (!e) MostraErrore("\"" + TestataDoc.NomeDestinatario + "\" non trovato");
  return e;
}

}  // namespace qoRiepil

void TFormRiepil::BitBtn_ClienteClick(TObject*) {
  RecArchivio* archivio = nullptr;
  if (ELEM* e = qoRiepil::DestinatarioRiga(*this, archivio)) ApriElemento(archivio, e, 0, false);
  RicostruireRegistro = true;
}

void TFormRiepil::BitBtn_EContoClick(TObject*) {
  RecArchivio* archivio = nullptr;
  ELEM* e = qoRiepil::DestinatarioRiga(*this, archivio);
  if (!e) return;
  // The account statement comes from another module through this pointer; if none was supplied the
  // user is told the function is not available.
  if (!ServiziRiepilogo.ApriEstrattoContoElemento) {
    FunzioneNonDisponibile();
    return;
  }
  ServiziRiepilogo.ApriEstrattoContoElemento(archivio, e, true, true);
  RicostruireRegistro = true;
}


// Does nothing when the box is cleared, so the present widths stay and can then be adjusted by
// hand and stored by Chiusura.
void TFormRiepil::CheckBox_AutoClick(TObject*) {
  if (!CheckBox_Auto.Checked) return;
  qoRiepil::AdattaColonneIntere(JvSg);
  qoRiepil::AdattaColonneIntere(JvSg2);
}

// In mode 2 only the register is on show, so it alone is fitted to the new size; otherwise the two
// document grids are, and only with automatic widths.
void TFormRiepil::AdattaAlleDimensioni() {
  if (StatoRiepilogo.ModoRiepilogo == 2)
    qoRiepil::AdattaColonneIntere(JvSg3);
  else
    CheckBox_AutoClick(nullptr);
}

void TFormRiepil::Button_ImpostaClick(TObject*) {
  Button_Imposta.Visible = false;
  // Stays set for later fills as well, so showing the summary again keeps documents without tax
  // out. The list of documents itself is not built again; the fill drops them.
  SoloConImposta = true;
  RiempiRiepilogo(true);
  CalcolaTotaliRiepilogo();
  PageControl1.ActivePage = &TabSheet_Doc;
}

// Searches the documents again with the parameters already chosen, then rebuilds columns, rows and
// totals in that order, since the fill relies on the columns.
void TFormRiepil::RivisualizzaRiepilogo(TObject*) {
  RecParametriRiepilogo& p = ParametriRiepilogo;
  const int32_t anno = DocAttivo.AnnoLavoro, corrente = DocAttivo.NumDocAttivo;
  // The next free number is asked for the last year of the range, and LeggiProssimoNumero answers
  // in DocAttivo, hence the saving and restoring of year and number around it.
  DocAttivo.AnnoLavoro = p.AnnoA;
  LeggiProssimoNumero();
  const int32_t ultimo = DocAttivo.NumDocAttivo - 1;
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = corrente;
  // Widens the range to documents entered since, but does not narrow it: with NumA at 120 and next
  // number 124 it becomes 123, while a higher NumA stays.
  if (ultimo > p.NumA) p.NumA = ultimo;
  CreaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo, p.NumDa, p.NumA, p.DataDa, p.DataA, p.FiltroStampati,
                     p.FiltroStato, p.FiltroScaricati, p.AnnoDa, p.AnnoA, p.ConDettaglio);
  ImpostaColonne();
  RiempiRiepilogo(false);
  CalcolaTotaliRiepilogo();
}

void TFormRiepil::Chiusura() {
  // In mode 2 the lower pages were not given their stored height, so the present one is not kept
  // for next time.
  if (StatoRiepilogo.ModoRiepilogo != 2) UltRiepil.RiepilVal1 = Panel_Basso.Height;
  UltRiepil.RiepilNascondiRigheOk = CheckBox_Nascondi.Checked;
  // Widths fitted automatically are not stored, so the ones last set by hand are still there when
  // the box is cleared.
  if (!CheckBox_Auto.Checked) {
    const std::string nome = qoRiepil::NomeGriglia(*this);
    SaveColJvSg(JvSg, nome);
    SaveColJvSg(JvSg2, nome + "_Dett");
  }
  UltRiepil.RiepilLarghezzaAutoOk = CheckBox_Auto.Checked;
  if (qoRiepil::Fattura()) ImpostaRegistroRiepilogo(*this, false);
}

// Prepares the window, shows it and stores its settings when it closes. The steps before the fill
// matter: the box for additional columns decides the columns, and the button for documents with
// tax must be hidden first because the fill may show it.
void ApriFinestraRiepilogo(int32_t primoAnno, int32_t ultimoAnno) {
  TFormRiepil f;
  f.PrimoAnno = primoAnno;
  f.UltimoAnno = ultimoAnno;
  f.CheckBox_Nascondi.Checked = UltRiepil.RiepilNascondiRigheOk;
  f.Button_Imposta.Visible = false;
  CaricaParametriTipo();
  if (qoRiepil::Fattura()) {
    CaricaParametriMulti();
    ImpostaRegistroRiepilogo(f, true);
  }
  f.ImpostaColonne();
  f.ImpostaColonneStampa(true);
  f.RiempiRiepilogo(true);
  {
    // Set without its click: the window fits its columns once, when it shows.
    const auto clic = std::exchange(f.CheckBox_Auto.OnClick, nullptr);
    f.CheckBox_Auto.Checked = UltRiepil.RiepilLarghezzaAutoOk;
    f.CheckBox_Auto.OnClick = clic;
  }
  f.AzzeraIncasso();
  f.AzzeraRiBa();
  const int tipo = DocAttivo.TipoDocAttivo, modo = StatoRiepilogo.ModoRiepilogo;
  static const char* const kGuide[] = {"", "", "vendite\\riepilogo_ddt.html", "vendite\\riepilogo_ordine.html",
                                       "vendite\\riepilogo_preventivi.html", "",
                                       "acquisti\\riepilogo_ddt_ac.html", "acquisti\\riepilogo_ordine_forn.html"};
  if (tipo == 1)
    f.Cornice.PaginaGuida = modo == 0 ? "vendite\\registra_incassi.html" : modo == 2 ? "vendite\\registro_vendite.html"
                                                                                     : "vendite\\riepilogo_fatture.html";
  else if (tipo == 5)
    f.Cornice.PaginaGuida = modo == 0   ? "acquisti\\registra_pagamenti.html"
                            : modo == 2 ? "acquisti\\registro_acquisti.html"
                                        : "acquisti\\riepilogo_fat_ac.html";
  else if (tipo >= 2 && tipo <= 7)
    f.Cornice.PaginaGuida = kGuide[tipo];
  const bool fattura = qoRiepil::Fattura();
  // Mode 2 shows only the register, mode 3 drops the totals, and the collection pages belong to
  // mode 0. Bank receipts need a sales invoice besides.
  f.TabSheet_Doc.TabVisible = modo != 2;
  f.TabSheet_Tot.TabVisible = modo != 2 && modo != 3;
  f.TabSheet_IncM.TabVisible = fattura && modo == 0;
  f.TabSheet_RiBa.TabVisible = tipo == 1 && modo == 0;
  f.TabSheet_Reg.TabVisible = fattura && modo == 2;
  f.DidascalieIncasso();
  if (modo == 2) {
    f.PageControl1.ActivePage = &f.TabSheet_Reg;
  } else {
    // The lower pages keep their height, within 150 of either edge.
    const int altezza = f.PageControl1.ClientHeight();
    // With 400 pixels of room the height lies between 150 and 250, so a stored 300 becomes 250.
    // With 200 the upper limit would be 50, so it is raised to 150 to keep the limits in order.
    f.Panel_Basso.Height = std::clamp(UltRiepil.RiepilVal1, 150, std::max(150, altezza - 150));
    f.PageControl1.ActivePage = &f.TabSheet_Doc;
    f.PageControl2.ActivePage = &f.TabSheet_Dett;
  }
  // Called once more after the fill because the pages are now chosen: RigaDocumento accepts a row
  // only with the documents page in front.
  f.AggiornaSelezione();
  f.CalcolaTotaliRiepilogo();
  f.ShowModal();
  f.Chiusura();
  // The window's rows came from these nodes, so the list is emptied only after it has closed and
  // Chiusura has stored its settings.
  SvuotaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo);
}

// Starts a summary of one kind of document in one mode: checks the access right, loads the
// archives, asks for the selection and opens the view it calls for.
void ApriRiepilogo(int tipo, int modo) {
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  // Mode and kind are set before the access check, because the steps that follow, down to the
  // window's columns and filters, read them from the shared state.
  StatoRiepilogo.ModoRiepilogo = modo;
  DocAttivo.TipoDocAttivo = tipo;
  StatoRiepilogo.RiepilogoFatture = tipo == 1 || tipo == 5;
  // Mode 0 has a right of its own, module 8, whatever the kind; the other modes use the right of
  // the documents they list.
  const int modulo = modo == 0 ? 8 : TrovaModuloDocumento(tipo);
  if (!ControllaAccesso(modulo, false, true)) return;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  SvuotaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo);
  if (!CaricaArchiviTipo(AArtCliFor7)) return;
  RecParametriRiepilogo& p = ParametriRiepilogo;
  if (ApriDatiRiepilogo(p, modo)) {
    CreaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo, p.NumDa, p.NumA, p.DataDa, p.DataA, p.FiltroStampati,
                       p.FiltroStato, p.FiltroScaricati, p.AnnoDa, p.AnnoA, p.ConDettaglio);
    // The same list feeds three views: by category, with detail, or in this window. The first two
    // leave it to be emptied here; ApriFinestraRiepilogo empties it by itself.
    if (p.PerCategoria) {
      ApriRiepilogoCategorie(StatoRiepilogo.ListaDocumentiRiepilogo);
      SvuotaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo);
    } else if (p.ConDettaglio) {
      ApriRiepilogoDettaglio(p.NomeCercato, StatoRiepilogo.ListaDocumentiRiepilogo, p.SuTuttiDati, p.AnnoDa, p.AnnoA,
                             p.FaseOEsportati);
      SvuotaListaDocumenti(StatoRiepilogo.ListaDocumentiRiepilogo);
    } else {
      ApriFinestraRiepilogo(p.AnnoDa, p.AnnoA);
    }
  }
  // Reached also when the selection is cancelled, so the caller finds the active document it had
  // before the selection and the views used DocAttivo.
  RipristinaContestoDoc(contesto);
}
