// The detail window's own commands: the keys of the lines grid, the row commands, the sort, the
// lock and the external serial-number program.
#include <set>
#include <utility>
#include <vector>

#include "common/qoMessagg.h"
#include "archive/qoTabArc.h"
#include "archive/qoParDoc.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglTot.h"
#include "archive/qoParMul.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "archive/qoArcFileOp.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoModCol.h"
#include "common/qsLegStr.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "common/qoNonDisp.h"
#include "common/qoTabell.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoFattm1Form.h"
#include "documents/qoFtDesc.h"
#include "documents/qofattm3.h"
#include "documents/qoDttSto.h"
#include "documents/qofattm3Form.h"
#include "documents/qofattm3Info.h"
#include "documents/qoPrezziRiga.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoTabPrz.h"
#include "masterdata/qoinseriOp.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Beep.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"

namespace {

// Category type of the four category columns, indexed by the column less colCatMerce. It holds as
// long as those columns stay next to each other in this order.
constexpr int kTipiCategorieColonne[4] = {6, 3, 4, 5};
constexpr const char* kProgrammaSeriali = "Seriali.EXE";
// Predefined field "IVA sui documenti" of the clients and of the suppliers.
constexpr int kCampoIvaClienti = 46;
constexpr int kCampoIvaFornitori = 36;

TFormMfat3& Fin() { return *FinestraDettaglio(); }

const std::string& CellaDett(int c, int r) { return static_cast<const TStringGrid&>(Fin().JvSg).Cells(c, r); }

// Never touches row 0, the headings. Commands that move or blank whole rows also move or blank the
// number cell, so they call this from the first row they changed.
void RinumeraRighe(TStringGrid& g, int da) {
  for (int r = std::max(da, 1); r < g.RowCount; ++r) g.Cells(colNumero, r) = std::to_string(r);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Headings, the recipient's VAT and the lock

void TFormMfat3::ScriviIntestazioni() {
  const bool vendita = DocumentoVendita();
  // Fixed names first; the blank places are for columns whose heading depends on the document, the
  // archive or the user's rights and is written below.
  const char* intestazioni[NUM_COLONNE_DETTAGLIO] = {"", "Codice", "Descrizione", "Quantità", "%Sc", "", "", "IVA", "UM",
                                                     "Colli", "", "", "", "", "", "Copia", "", ""};
  for (int c = 0; c < NUM_COLONNE_DETTAGLIO; ++c) JvSg.Cells(c, 0) = intestazioni[c];
  JvSg.Cells(colPrezzo, 0) = vendita ? "Prezzo vend" : "Costo acqu";
  JvSg.Cells(colImporto, 0) = LeggiTitoloImportoIva(PrezziConIvaDoc());
  for (int k = 0; k < 4; ++k) JvSg.Cells(colCatMerce + k, 0) = LeggiTitoloCategoria(kTipiCategorieColonne[k]);
  // Without the right to see costs the column has no heading, as its cells are drawn in white.
  JvSg.Cells(colCosto, 0) = ControllaAccessoCosti() ? "Costo" : "";
  // Comes last: the headings have just been rewritten without a mark, so repeated calls do not
  // pile up asterisks.
  if (ColonnaFine >= 1 && ColonnaFine < NUM_COLONNE_DETTAGLIO)
    JvSg.Cells(ColonnaFine, 0) = "*" + std::string(static_cast<const TStringGrid&>(JvSg).Cells(ColonnaFine, 0));
}

void ImpostaIvaDestinatario() {
  TFormMfat3& f = Fin();
  const bool vendita = DocumentoVendita();
  // The recipient's own field decides the VAT of new lines: "N" turns automatic VAT off, a number
  // is the code to use, and a blank leaves it on with the program's default.
  const int campo = vendita ? kCampoIvaClienti : kCampoIvaFornitori;
  const bool definito = EsisteCampoDef(DestinatarioDoc.Archivio, campo);
  f.CheckBoxIva.Visible = definito;
  f.IvaDestinatario = 0;
  // Without such a field in the archive there is nothing to choose: the box is hidden and counts
  // as ticked.
  if (!definito) {
    f.CheckBoxIva.Checked = true;
    return;
  }
  const std::string valore = Maiuscolo(TogliSpazi(LeggiCampoDestinatario(campo)));
  f.CheckBoxIva.Checked = valore != "N";
  if (f.CheckBoxIva.Checked && !valore.empty()) {
    bool errore = false;
    f.IvaDestinatario = LeggiNumero(valore, OpzioniComuni.FormatoPercentuali, errore);
    // An unreadable code counts as none, and IvaRigaNuova then falls back on the default.
    if (errore) f.IvaDestinatario = 0;
  }
}

void AbilitaDettaglio() {
  TFormMfat3& f = Fin();
  const bool mod = StatoTestata.DocumentoModificabile;
  if (mod)
    f.JvSg.Options = f.JvSg.Options | goEditing;
  else
    f.JvSg.Options = f.JvSg.Options & ~goEditing;
  // These pointers are used without a test, and several of them are filled by
  // CollegaComandiDettaglio, so the menus must be built before this runs.
  for (TMenuItem* m : {f.CancellaRiga1, f.InserisciRiga1, f.AzzeraTutto1, f.AssegnaTotale1, f.InvertiQuantita1,
                       f.IncollaDa1, f.DescrizioneLunga1, f.AggiornaDomande1, f.Raggruppa1, f.NuovoLotto1,
                       f.DatiColonna1, f.PopDatiColonna1, f.TabellaDescrizioni1, f.PopTabellaDescrizioni1})
    m->Enabled = mod;
  // Looked up by caption, the "&" included; an entry whose caption differs is passed over and
  // keeps its state.
  for (const char* voce : {"Importa Dati", "Scelta Listino", "&Ricerca", "Ricerca Rapida", "&Crea e inserisci",
                           "Ricerca su altro Archivio", "Aggiorna colonna \"Costo\""})
    if (TMenuItem* m = f.Articoli1->Find(voce)) m->Enabled = mod;
  f.Info.BtnListino.Enabled = mod;
  // Commands that work on the lines need some.
  const bool righe = ContaRigheUsate() > 0;
  // These depend on there being rows and not on the protection: they stay available on a protected
  // document.
  for (TMenuItem* m : {f.CopiaRighe1, f.AggiungiRighe1, f.ProduzioneManuale1, f.ProduzioneAutomatica1})
    m->Enabled = righe;
  f.GroupBoxTotali.Enabled = mod;
  f.BtnOrdina.Enabled = mod;
  // Unlocking is offered when the document is protected but the user may do more than consult it.
  f.SbloccaDoc1->Visible = !mod && !StatoTestata.SoloConsultazione;
  f.BtnSblocca.Visible = !mod && !StatoTestata.SoloConsultazione;
  // The header window's title of the document; before it was shown, the document's name.
  std::string titolo = StatoTestata.TestoTitoloDocumento;
  if (TestoVuoto(titolo)) titolo = TogliSpazi(TestataDoc.NomeDocumento);
  if (titolo.empty()) titolo = TogliSpazi(ParametriDocumento.NomeDocumento);
  f.Caption = "Dati dettaglio " + titolo + (mod ? "" : " <<<Doc. Protetto>>>");
  // The total commands follow the totals mode too.
  f.MostraStatoTotali();
}

void TFormMfat3::SbloccaDoc1Click(TObject*) {
  // With consultation only, the click just runs the access check with its message and leaves the
  // document protected.
  if (StatoTestata.SoloConsultazione) {
    ControllaAccesso(TrovaModuloDocumento(DocAttivo.TipoDocAttivo), true, true);
    return;
  }
  // The unlock goes through the header window's box: the service then works out again whether the
  // document may change, and the detail window is refreshed last because it reads that result.
  FinestraTestata().CheckBox6.Checked = true;
  if (ServiziEntrata.AggiornaModificabilita) ServiziEntrata.AggiornaModificabilita();
  AbilitaDettaglio();
  AggiornaDettaglio(false);
}

// ---------------------------------------------------------------------------------------------
// Keys

double TFormMfat3::IvaRigaNuova() const { return IvaDestinatario > 0 ? IvaDestinatario : ParametriSys.IvaDefault; }

void TFormMfat3::JvSgSelectCell(TObject*, int ACol, int ARow, bool&) {
  if (ACol != colIva) return;
  // Remembers what the VAT cell held on entry, so JvSgKeyDown can put it back if the typed code is
  // refused.
  RigaIvaEntrata = ARow;
  IvaEntrata = CellaDett(colIva, ARow);
}

void TFormMfat3::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  // Enter and Tab confirm a cell: the text is cleaned, handled according to its column, the VAT is
  // supplied if missing, the amount is refreshed, and a plain Enter moves on. Other keys leave at
  // once.
  const int c = JvSg.Col, r = JvSg.Row;
  if (Key != VK_RETURN && Key != VK_TAB) {
    // Typing a quantity clears the packages the kind derives from it.
    if (c == colQuantita && (ParametriDocumento.InizioColli == 1 || ParametriDocumento.InizioColli == 2))
      JvSg.Cells(colColli, r) = "";
    return;
  }
  if (!StatoTestata.DocumentoModificabile) return;
  StatoTestata.DocumentoVariato = true;
  const std::string testo = CellaDett(c, r);
  // A lone "+" repeats the cell above. From row 1 the cell above would be the heading, so there it
  // is kept as text.
  if (TogliSpazi(testo) == "+" && r > 1)
    JvSg.Cells(c, r) = CellaDett(c, r - 1);
  else
    JvSg.Cells(c, r) = TogliControlloESpazi(testo);
  switch (c) {
    case colCodice:
      // The item is searched only when the description is still blank, so confirming the code of a
      // filled row does not look it up again.
      if (TestoVuoto(CellaDett(colDescrizione, r))) CercaCodiceRiga(CellaDett(colCodice, r));
      break;
    case colDescrizione:
      // The same the other way round: a row that already has a code is not searched by its
      // description.
      if (TestoVuoto(CellaDett(colCodice, r))) CercaDescrizioneRiga(CellaDett(colDescrizione, r));
      break;
    case colQuantita:
      // Reformatted first, so QuantitaDigitataRiga finds the cell in its final form.
      JvSg.Cells(c, r) = RiformattaNumero(CellaDett(c, r), ParametriSys.FormatoQuantita, true);
      QuantitaDigitataRiga(r);
      break;
    case colPrezzo:
      JvSg.Cells(c, r) = RiformattaNumero(CellaDett(c, r), LeggiDecimaliPrezzo(), true);
      PrezzoDigitatoRiga(r);
      break;
    case colIva: {
      const std::string iva = RiformattaNumero(CellaDett(c, r), OpzioniComuni.FormatoPercentuali, true);
      double codice = 0;
      // Refusal needs a text that reads as a number and is not in the table. Whatever does not
      // read as a number passes on to the normal path.
      if (ConvertiTestoNumero(iva, codice, OpzioniComuni.FormatoPercentuali) && !AliquotaInTabella(codice)) {
        // Refused where it is typed: the cell gets back the code it held (a blank cell the code
        // a new line gets) and the cursor stays on it.
        MostraErrore(MessaggioIvaFuoriTabella(iva));
        // The remembered text counts only if it was taken on this same row; moving rows sets the
        // remembered row to -1.
        std::string prima = RigaIvaEntrata == r ? IvaEntrata : std::string();
        double v = 0;
        // The earlier text gets the same test, so a refused code is not replaced by another one
        // outside the table.
        if (ConvertiTestoNumero(TogliSpazi(prima), v, OpzioniComuni.FormatoPercentuali) && !AliquotaInTabella(v))
          prima.clear();
        if (TestoVuoto(prima) && CheckBoxIva.Checked) {
          const double nuova = IvaRigaNuova();
          if (nuova != 0) prima = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, nuova);
        }
        JvSg.Cells(c, r) = prima;
        // Records the rows left blank by a refusal, telling them apart from a VAT cell left blank
        // for other reasons.
        if (TestoVuoto(prima))
          RigheIvaRifiutata.insert(r);
        else
          RigheIvaRifiutata.erase(r);
        AggiornaImportoRiga(r);
        AggiornaDettaglio(true);
        // Leaves before the cursor is moved, so the user stays on the cell.
        return;
      }
      JvSg.Cells(c, r) = iva;
      RigheIvaRifiutata.erase(r);  // a code the user chose, 0 included
      break;
    }
    // The amount works backwards here, and RicalcolaDaImporto already refreshes the row, so this
    // column is missing from the condition further down.
    case colImporto: RicalcolaDaImporto(r); break;
    case colCatMerce:
    case colCatA:
    case colCatB:
    case colCatC: {
      const int n = ConvertiNumeroCategoria(CellaDett(c, r));
      // Zero, as from a text without a category number, blanks the cell.
      JvSg.Cells(c, r) = n == 0 ? std::string() : FormattaCategoria(kTipiCategorieColonne[c - colCatMerce], n);
      break;
    }
    case colCosto:
      if (ControllaAccessoCosti()) JvSg.Cells(c, r) = RiformattaNumero(CellaDett(c, r), ParametriSys.FormatoCosti, true);
      break;
    default: break;
  }
  // The VAT code is supplied as soon as a row has both quantity and description, whichever was
  // typed last. A default of 0 leaves the cell blank.
  bool ivaMessa = false;
  if (CheckBoxIva.Checked && TestoVuoto(CellaDett(colIva, r)) && !TestoVuoto(CellaDett(colQuantita, r)) &&
      !TestoVuoto(CellaDett(colDescrizione, r))) {
    const double iva = IvaRigaNuova();
    if (iva != 0) {
      JvSg.Cells(colIva, r) = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, iva);
      ivaMessa = true;
    }
  }
  // The columns an amount depends on. The description counts only with the gifts' VAT setting on,
  // and a VAT code just supplied counts whatever the column.
  if (ivaMessa || c == colQuantita || c == colSconto || c == colPrezzo || c == colIva ||
      (c == colDescrizione && ParametriSys.IvaOmaggiOk))
    AggiornaImportoRiga(r);

  // Tab and Enter with a modifier get the processing above but no move from here.
  if (Key == VK_RETURN && Shift == TShiftState{}) {
    const int fine = ColonnaFine;
    // After a code the cursor stops on the description if lots are handled or an item has just
    // been inserted, provided the last column chosen lies beyond column 2.
    if (fine > 2 && c == colCodice && !TestoVuoto(CellaDett(colCodice, r)) &&
        (ParametriDocumento.GestisciLotto || UltimoInserito)) {
      JvSg.Col = colDescrizione;
    } else if (c == fine || c > colCatC) {
      if (fine == 1) SystemBeep();
      // The grid grows by 150 rows when the cursor would leave it; numbering from the next row
      // down also covers the new ones.
      if (r + 1 >= JvSg.RowCount) JvSg.RowCount = JvSg.RowCount + 150;
      RinumeraRighe(JvSg, r + 1);
      JvSg.Row = r + 1;
      JvSg.Col = colCodice;
    } else {
      JvSg.Col = c + 1;
    }
    // Valid for one Enter: the next one moves in the ordinary way.
    UltimoInserito = false;
  }
  AggiornaDettaglio(true);
}

void TFormMfat3::JvSgKeyUp(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_RETURN || JvSg.Col != colDescrizione) return;
  // Counts the bytes of the stored text. The count is shown against 60, while the colour and the
  // beep follow LunghezzaRigaLunga.
  const int n = static_cast<int>(CellaDett(colDescrizione, JvSg.Row).size());
  LabelLunghezza.Caption = "Lung. " + std::to_string(n) + "/60";
  const bool oltre = n > LunghezzaRigaLunga;
  LabelLunghezza.Color = oltre ? clAqua : clBtnFace;
  // Beeps only while the text grows beyond the limit, so deleting characters of a long description
  // stays silent.
  if (oltre && n > UltimaLunghezza) SystemBeep();
  UltimaLunghezza = n;
}

// ---------------------------------------------------------------------------------------------
// Row commands

void TFormMfat3::SpostaRigheIvaRifiutata(int r0, int passo) {
  // Keeps the flags on their rows. With flags on 2 and 5 and r0 = 2, an insertion (+1) gives 3 and
  // 6; a deletion (-1) drops 2 and gives 4. A second set is built because the keys of a set cannot
  // be changed in place.
  std::set<int> spostate;
  for (int r : RigheIvaRifiutata)
    if (r < r0)
      spostate.insert(r);
    else if (passo > 0 || r > r0)
      spostate.insert(r + passo);
  RigheIvaRifiutata = std::move(spostate);
  // The remembered VAT text is tied to a row number that may now belong to another row.
  RigaIvaEntrata = -1;
}

void TFormMfat3::CancellaRiga1Click(TObject*) {
  if (!StatoTestata.DocumentoModificabile) return;
  const int r0 = JvSg.Row;
  SpostaRigheIvaRifiutata(r0, -1);
  // Rows move up from the top, each taking the one below before that one is overwritten. The last
  // row has no successor and is blanked afterwards.
  for (int r = r0; r + 1 < JvSg.RowCount; ++r) JvSg.SetRowCells(r, JvSg.Rows(r + 1));
  JvSg.SetRowCells(JvSg.RowCount - 1, std::vector<std::string>(NUM_COLONNE_DETTAGLIO));
  RinumeraRighe(JvSg, r0);
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
}

void TFormMfat3::InserisciRiga1Click(TObject*) {
  if (!StatoTestata.DocumentoModificabile) return;
  const int r0 = JvSg.Row;
  SpostaRigheIvaRifiutata(r0, 1);
  // Room is made near the end so the last used row is never pushed out.
  if (ContaRigheUsate() + 15 >= JvSg.RowCount) JvSg.RowCount = JvSg.RowCount + 150;
  // From the bottom up, so a row is copied down before its own place is overwritten; from the top,
  // row r0 would be repeated to the end.
  for (int r = JvSg.RowCount - 1; r > r0; --r) JvSg.SetRowCells(r, JvSg.Rows(r - 1));
  JvSg.SetRowCells(r0, std::vector<std::string>(NUM_COLONNE_DETTAGLIO));
  RinumeraRighe(JvSg, r0);
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
}

void TFormMfat3::AzzeraTutto1Click(TObject*) {
  if (!StatoTestata.DocumentoModificabile || !ConfermaCancellaRighe()) return;
  // With the rows gone, flags and remembered text would otherwise apply to new lines typed at the
  // same numbers.
  RigheIvaRifiutata.clear();
  RigaIvaEntrata = -1;
  for (int r = 1; r < JvSg.RowCount; ++r) JvSg.SetRowCells(r, std::vector<std::string>(NUM_COLONNE_DETTAGLIO));
  RinumeraRighe(JvSg, 1);
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
}

void TFormMfat3::DigitaFino1Click(TObject*) {
  // The column where Enter goes on to the next row. The headings are rewritten so the asterisk
  // leaves the previous column.
  ColonnaFine = JvSg.Col;
  ScriviIntestazioni();
  // The heading gained its "*": the column shows it whole.
  if (ColonnaFine >= 1 && JvSg.ColWidths(ColonnaFine) < LarghezzaIntestazione(ColonnaFine))
    JvSg.ColWidths(ColonnaFine) = LarghezzaIntestazione(ColonnaFine);
  Changed();
}

bool OrdinaRigheDettaglio(int colonna, bool crescente) {
  TFormMfat3& f = Fin();
  TStringGrid& g = f.JvSg;
  const int n = ContaRigheUsate();
  if (OrdinamentoRinunciato(n)) return false;
  // Row numbers are compared as numbers, so 10 follows 9; other columns are compared as text.
  const bool numerico = colonna == colNumero;
  // Neighbours strictly out of order are exchanged, from the last row upwards; the rows above a
  // pass's last (topmost) exchange are in place, so the next pass stops there. Equal keys are
  // never exchanged and keep their order.
  const TCursor prima = Screen ? Screen->Cursor : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  // Keys 3, 1, 2 ascending: the first pass exchanges rows 2 and 1 (1, 3, 2) and sets the limit to
  // 2; the second exchanges rows 3 and 2 (1, 2, 3) and sets it to 3; the third has nothing to
  // compare and ends the loop.
  int limite = 1;
  while (true) {
    int ultimo = 0;
    for (int r = n; r > limite; --r) {
      if (ConfrontaTesti(numerico, crescente, g.Cells(colonna, r), g.Cells(colonna, r - 1))) {
        // The upper row is copied because the next line overwrites it. Whole rows travel, their
        // number cell included.
        std::vector<std::string> sopra = g.Rows(r - 1);
        g.SetRowCells(r - 1, g.Rows(r));
        g.SetRowCells(r, sopra);
        ultimo = r;
      }
    }
    if (ultimo == 0) break;
    limite = ultimo;
  }
  if (Screen) Screen->SetCursor(prima);
  f.Changed();
  return true;
}

void TFormMfat3::BtnOrdinaClick(TObject*) {
  const int scelta = RadioGroupOrdina.ItemIndex;
  // Any choice other than 1 and 2, none included, sorts by row number.
  const int colonna = scelta == 1 ? colCodice : scelta == 2 ? colDescrizione : colNumero;
  // A declined sort returns false and does not mark the document as changed.
  if (OrdinaRigheDettaglio(colonna, CheckBoxCrescente.Checked)) {
    StatoTestata.DocumentoVariato = true;
    AggiornaDettaglio(true);
  }
}

// Returns the first code in row order that occurs again further down, or an empty text. Codes are
// compared without outer spaces but with upper and lower case distinct; blank codes do not count
// as equal.
std::string CercaArticoloDuplicato() {
  const int n = ContaRigheUsate();
  for (int r = 1; r <= n; ++r) {
    const std::string codice = TogliSpazi(CellaDett(colCodice, r));
    if (codice.empty()) continue;
    for (int s = r + 1; s <= n; ++s)
      if (TogliSpazi(CellaDett(colCodice, s)) == codice) return codice;
  }
  return {};
}

void TFormMfat3::ArticoloDuplicato1Click(TObject*) {
  const std::string codice = CercaArticoloDuplicato();
  if (codice.empty())
    MostraMessaggio("Nessun Articolo Duplicato");
  else
    MostraAttenzione("Articolo (" + codice + ") duplicato");
}

// ---------------------------------------------------------------------------------------------
// The serial-number program

std::string ParametroSeriali(int codice, const std::string& articolo, const std::string& numero,
                             const std::string& data) {
  std::string t = std::to_string(codice) + "|";
  // The bar ends each field, so a bar inside a value becomes a space and the number of fields
  // stays fixed: code 1 with item "A|B" begins "1|A B|".
  for (const std::string* v : {&articolo, &numero, &data}) t += SostituisciCarattere(*v, '|', ' ') + "|";
  return t;
}

bool AvviaProgrammaSeriali(int codice) {
  const std::string programma = CartelleProgramma.CartellaProgramma + kProgrammaSeriali;
  std::vector<std::string> argomenti;
  // Code 0 starts the program without arguments; other codes pass the current row's item with the
  // document's number and date.
  if (codice != 0) {
    TFormMfat3& f = Fin();
    argomenti.push_back(ParametroSeriali(codice, TogliSpazi(CellaDett(colCodice, f.JvSg.Row)),
                                         TogliSpazi(TestataDoc.NumeroDocTesto),
                                         FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc)));
  }
  // Started directly, the text as one argument: typed codes never reach a shell.
  if (StartProcess(programma, argomenti, false)) return true;
  MostraErrore("Impossibile avviare il programma " + programma + ": " + LastProcessErrorText());
  return false;
}

// ---------------------------------------------------------------------------------------------
// Line lists

namespace {

std::string NomeListaProposto() {
  std::string nome = TogliSpazi(TestataDoc.NomeDocumento);
  if (nome.empty()) nome = TogliSpazi(ParametriDocumento.NomeDocumento);
  const std::string numero = TogliSpazi(TestataDoc.NumeroDocTesto);
  if (!numero.empty()) nome += " " + numero;
  // A document number may contain slashes, which would read as folders in a file name: "Fattura
  // 12/A" is proposed as "Fattura 12-A.Laa".
  return SostituisciCarattere(SostituisciCarattere(nome, '/', '-'), '\\', '-') + ".Laa";
}

}  // namespace

bool CopiaRigheSuLista(bool accoda) {
  TFormMfat3& f = Fin();
  f.SaveDialog1.Title = "Salvare su...";
  f.SaveDialog1.Filter = "Lista Articoli|*.Laa";
  f.SaveDialog1.DefaultExt = "Laa";
  f.SaveDialog1.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
  f.SaveDialog1.FileName = NomeListaProposto();
  if (!f.SaveDialog1.Execute()) return false;
  // The list is saved from the lines and not from the grid, so the cells are copied only once the
  // user has confirmed a file, and the references are marked before saving.
  CopiaGrigliaInRighe(true);
  MarcaRiferimentiRighe(ParametriSys.DuplicaDistintaOk);
  SalvaListaRighe(f.SaveDialog1.FileName, accoda);
  return true;
}

bool IncollaRigheDaLista() {
  TFormMfat3& f = Fin();
  if (!StatoTestata.DocumentoModificabile) return false;
  f.OpenDialog1.Title = "Incollare da...";
  f.OpenDialog1.Filter = "Lista Articoli|*.Laa";
  f.OpenDialog1.InitialDir = RisolviCartellaImpostata(Cartelle.CartellaDocumenti);
  f.OpenDialog1.FileName = "";
  if (!f.OpenDialog1.Execute()) return false;
  // What is in the grid goes into the lines first: the grid is reloaded from them afterwards, and
  // cells not copied would be lost.
  CopiaGrigliaInRighe(false);
  CaricaListaRighe(f.OpenDialog1.FileName);
  CaricaGrigliaDettaglio();
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
  return true;
}

bool StoricoRigheDettaglio() {
  TFormMfat3& f = Fin();
  CopiaGrigliaInRighe(false);
  // The history window works directly on the grid. If it reports no change the method ends here,
  // with the lines as copied just above.
  if (!ApriStoricoDettaglio(f.JvSg, DocAttivo.NumDocAttivo, ControllaAccessoCosti() ? 1 : 0)) return false;
  if (!StatoTestata.DocumentoModificabile) {
    // A document that may not change keeps its lines: the grid goes back to them.
    CaricaGrigliaDettaglio();
    return false;
  }
  // Copied to the lines and loaded back, so the grid shows the rows as the lines hold them.
  CopiaGrigliaInRighe(false);
  CaricaGrigliaDettaglio();
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Production hand-over

std::string PercorsoDisLavTmp() { return CartelleProgramma.CartellaProgramma + "NfDisLav.tmp"; }

bool ScriviFileProduzione(const std::vector<std::string>& righe) {
  const std::string percorso = PercorsoDisLavTmp();
  // The text is written aside and takes the real name at the commit, which is reached only if all
  // lines were written; a failure halfway does not hand over a partial file.
  TQorTextFile file;
  bool ok = file.CreateAside(percorso);
  for (size_t i = 0; ok && i < righe.size(); ++i) ok = file.WriteLine(righe[i]);
  ok = ok && file.Commit();
  // The check stands first so that it runs, and can report the error, even when ok is already
  // false.
  return ControllaIoScrittura(percorso) && ok;
}

bool ScriviConsegnaProduzione() {
  const int n = ContaRigheUsate();
  const bool acquisto = !DocumentoVendita();
  std::vector<std::string> righe;
  for (int r = 1; r <= n; ++r) {
    // Nine text lines for each row, in this order and with blanks kept, so the reader can count
    // them: two rows give 18 lines.
    for (int c : {colCodice, colDescrizione, colQuantita, colUnita, colCatMerce, colCatA, colCatB, colCatC, colDistinta}) {
      std::string v = TogliControlloESpazi(CellaDett(c, r));
      // Purchases hand over the opposite quantity, 5 becoming -5. A blank one stays blank rather
      // than becoming zero.
      if (c == colQuantita && acquisto && !v.empty()) {
        bool errore = false;
        const double q = LeggiNumero(v, ParametriSys.FormatoQuantita, errore);
        v = FormattaNumero(ParametriSys.FormatoQuantita, true, -q);
      }
      righe.push_back(std::move(v));
    }
  }
  return ScriviFileProduzione(righe);
}

void AvviaProduzioneDettaglio(bool automatica) {
  // The file is written before production is opened, and a failed write stops the hand-over.
  if (!ScriviConsegnaProduzione()) return;
  if (!ServiziEntrata.ApriProduzione) {
    FunzioneNonDisponibile();
    return;
  }
  // The header's first status box reads "In Prod." for kinds that hand orders to production.
  if (ServiziEntrata.ApriProduzione(!automatica) && OrdiniPerProduzione()) {
    FinestraTestata().CheckBox1.Checked = true;
    StatoTestata.DocumentoVariato = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Long description

int LunghezzaDescrizioneLunga() {
  const int n = DocumentoVendita() ? ParametriMulti.LargDescrLungaVendite : ParametriMulti.LargDescrLungaAcquisti;
  // Outside 15 to 60, an unset 0 included, the width is 60.
  return n < 15 || n > 60 ? 60 : n;
}

void DescrizioneLungaRiga(const std::string* daTabella) {
  TFormMfat3& f = Fin();
  TStringGrid& g = f.JvSg;
  if (!StatoTestata.DocumentoModificabile) return;
  const int r0 = g.Row;
  // Two sources share the cutting below: a text chosen from the table, or the current row's
  // description with those under it, edited in the long-description window.
  int n = LunghezzaDescrizioneLunga();
  std::string testo;
  int righeUsate = 1;
  if (daTabella) {
    testo = *daTabella;
  } else {
    int32_t lunghezza = n;
    righeUsate = 0;
    // Gathers the rows down to the first blank description, joined with bars; righeUsate counts
    // them and is 0 when the current row is blank.
    for (int r = r0; r < g.RowCount && !TestoVuoto(CellaDett(colDescrizione, r)); ++r, ++righeUsate)
      testo += (righeUsate ? "|" : "") + CellaDett(colDescrizione, r);
    if (!ApriDescrizioneLunga(testo, lunghezza)) return;
    const int nuova = lunghezza >= 15 && lunghezza <= 60 ? lunghezza : 60;
    // The width chosen in the window is remembered for this side, sales or purchases, and the
    // parameters are saved only if it changed.
    if (nuova != n) {
      (DocumentoVendita() ? ParametriMulti.LargDescrLungaVendite : ParametriMulti.LargDescrLungaAcquisti) = nuova;
      SalvaParametriMulti();
      n = nuova;
    }
    testo.clear();
    // The edited rows become one text again, joined by spaces, because the loop below cuts it at
    // the chosen width.
    for (const std::string& riga : RigheDescrizioneLunga()) testo += (testo.empty() ? "" : " ") + riga;
  }
  // A text that came from one row or from the table opens new rows for its further pieces. One
  // gathered from several rows is written back over the rows that follow.
  const bool inserisci = daTabella || righeUsate <= 1;
  int r = r0;
  bool prima = true;
  // The test on prima grants one pass even to an empty text, which clears the description of the
  // starting row. TagliaRiga takes each piece off the text, and that ends the loop.
  while (!TogliSpazi(testo).empty() || prima) {
    const std::string pezzo = TogliSpazi(TagliaRiga(testo, n));
    if (!prima) {
      ++r;
      if (r >= g.RowCount - 1) g.RowCount = g.RowCount + 300;
      if (inserisci) {
        // Moves the rows below down by one, from the bottom, then blanks the freed row so the new
        // piece does not inherit codes or quantities.
        for (int s = g.RowCount - 1; s > r; --s) g.SetRowCells(s, g.Rows(s - 1));
        g.SetRowCells(r, std::vector<std::string>(NUM_COLONNE_DETTAGLIO));
      }
    }
    g.Cells(colDescrizione, r) = pezzo;
    prima = false;
  }
  RinumeraRighe(g, r0);
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
}

// ---------------------------------------------------------------------------------------------
// Dates

namespace {

TDateTime DataDocumento() { return CodificaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc); }

// A header date, or the document date when it has no day or no month.
TDateTime DataOppureDocumento(int giorno, int mese, int anno) {
  if (giorno == 0 || mese == 0) return DataDocumento();
  return CodificaData(giorno, mese, anno);
}

}  // namespace

void CaricaDateDettaglio() {
  TFormMfat3& f = Fin();
  f.DateTimePickerReg.Date =
      DataOppureDocumento(TestataDoc.GiornoRegistrazione, TestataDoc.MeseRegistrazione, TestataDoc.AnnoRegistrazione);
  f.DateTimePickerComp.Date =
      DataOppureDocumento(TestataDoc.GiornoCompetenza, TestataDoc.MeseCompetenza, TestataDoc.AnnoCompetenza);
  // The header's own dates have just been loaded, so the registration date is checked again on the
  // next write.
  f.DataDocAppenaVariata = false;
  MostraPagamentoDettaglio();
}

void MostraPagamentoDettaglio() {
  TFormMfat3& f = Fin();
  const int tipo = DocAttivo.TipoDocAttivo;
  const bool fattura = tipo == 1 || tipo == 5;
  f.CheckBoxPagato.Checked = TestataDoc.Incassato != 0;
  // The payment date is shown for types 1 and 5 when marked as paid. It is filled in even while
  // hidden, so it is ready when the box is ticked.
  const bool data = fattura && f.CheckBoxPagato.Checked;
  f.LabelPagamento.Visible = f.DateTimePickerPag.Visible = data;
  if (TestataDoc.GiornoPag > 0 && TestataDoc.MesePag > 0)
    f.DateTimePickerPag.Date = CodificaData(TestataDoc.GiornoPag, TestataDoc.MesePag, TestataDoc.AnnoPag);
  else
    f.DateTimePickerPag.Date = DataDocumento();
  // Only an unposted purchase invoice of sub-type 2 or more may show it active.
  f.DateTimePickerPag.Enabled =
      data && tipo == 5 && TestataDoc.SottoTipo >= 2 && TestataDoc.Aggiornamenti == 0 && StatoTestata.DocumentoModificabile;
}

void AggiornaDateDettaglio() {
  TFormMfat3& f = Fin();
  const bool variata = StatoTestata.DataDocumentoVariata;
  // A changed document date replaces both dates; otherwise only a hidden date follows the
  // document, and a visible one keeps the user's choice.
  if (variata || !f.DateTimePickerReg.Visible) f.DateTimePickerReg.Date = DataDocumento();
  if (variata || !f.DateTimePickerComp.Visible) f.DateTimePickerComp.Date = DataDocumento();
  if (variata) f.DataDocAppenaVariata = true;
  // The change is consumed here; DataDocAppenaVariata carries it on to ScriviDateDettaglio.
  StatoTestata.DataDocumentoVariata = false;
}

void ScriviDateDettaglio() {
  TFormMfat3& f = Fin();
  // With the group hidden the header keeps its dates.
  if (!f.GroupBoxDate.Visible) return;
  int a = 0, m = 0, g = 0;
  DecodeDate(f.DateTimePickerReg.Date, a, m, g);
  TestataDoc.GiornoRegistrazione = static_cast<uint8_t>(g);
  TestataDoc.MeseRegistrazione = static_cast<uint8_t>(m);
  TestataDoc.AnnoRegistrazione = static_cast<uint16_t>(a);
  DecodeDate(f.DateTimePickerComp.Date, a, m, g);
  TestataDoc.GiornoCompetenza = static_cast<uint8_t>(g);
  TestataDoc.MeseCompetenza = static_cast<uint8_t>(m);
  TestataDoc.AnnoCompetenza = static_cast<uint16_t>(a);
  // Cut to whole days, so the time of day does not matter. Right after a change of the document
  // date the warning is withheld.
  if (!f.DataDocAppenaVariata && static_cast<int>(f.DateTimePickerReg.Date) < static_cast<int>(DataDocumento()))
    MostraAttenzione("La data di registrazione è precedente alla data del documento");
}

void TFormMfat3::BtnDataRegClick(TObject*) {
  DateTimePickerReg.Date = DataDocumento();
  // A competence date the user cannot see follows along, as in AggiornaDateDettaglio.
  if (!DateTimePickerComp.Visible) DateTimePickerComp.Date = DataDocumento();
  StatoTestata.DocumentoVariato = true;
}

void TFormMfat3::BtnDataCompClick(TObject*) {
  DateTimePickerComp.Date = DataDocumento();
  StatoTestata.DocumentoVariato = true;
}

// ---------------------------------------------------------------------------------------------
// Page "Testata 2"

namespace {

// The pending goods-destination note goes into the answer of question 6 once.
void NotaDestinazioneDettaglio() {
  TFormMfat3& f = Fin();
  // Row 2 is question 6, since rows start at question 4.
  if (ParametriSys.EsportazioneConadOk && TestoNonVuoto(StatoTestata.DestinazioneNotaDettaglio))
    f.StringGrid1dd.Cells(1, 2) = StatoTestata.DestinazioneNotaDettaglio;
  // Emptied even when the setting is off, so an old note does not turn up in a later document.
  StatoTestata.DestinazioneNotaDettaglio.clear();
}

}  // namespace

void CaricaTestata2Dettaglio() {
  TFormMfat3& f = Fin();
  TStringGrid& g = f.StringGrid1dd;
  // Locks the titles again if BtnModificaDomande had opened them in the previous document.
  g.FixedCols = 1;
  f.BtnModificaDomande.Enabled = true;
  const int n = ContaDomandeTestata();
  for (int r = 0; r < g.RowCount; ++r) {
    // Row r holds question r + 4, stored at index r + 3: the first three questions are not on this
    // page. Rows beyond the number of questions are blanked, removing what a previous document
    // left.
    const int q = r + 4;
    const bool uso = q <= n;
    g.Cells(0, r) = uso ? TestataDoc.Domande[q - 1] : std::string();
    g.Cells(1, r) = uso ? TestataDoc.Risposte[q - 1] : std::string();
  }
  g.Row = 0;
  g.Col = 1;
  g.TopRow = 0;
  // Must follow the filling loop, which would overwrite the note with the stored answer.
  NotaDestinazioneDettaglio();
  const bool mod = StatoTestata.DocumentoModificabile;
  if (mod)
    g.Options = g.Options | goEditing;
  else
    g.Options = g.Options & ~goEditing;
  for (TButton* b : {&f.BtnTabellaDomanda, &f.BtnModificaDomande, &f.BtnDomandeDefault}) b->Enabled = mod;
  f.Changed();
}

void LeggiTestata2Dettaglio() {
  TFormMfat3& f = Fin();
  // A note that arrived after the page was loaded is put in the grid first, so the loop carries it
  // into the header.
  NotaDestinazioneDettaglio();
  const int n = ContaDomandeTestata();
  const TStringGrid& g = f.StringGrid1dd;
  // With 10 questions the rows are 0 to 6; with fewer than 4 the loop does not run. Titles are cut
  // to 20 characters and answers to 45.
  for (int r = 0; r <= n - 4; ++r) {
    TestataDoc.Domande[r + 3] = CopiaTesto(g.Cells(0, r), 1, 20);
    TestataDoc.Risposte[r + 3] = CopiaTesto(g.Cells(1, r), 1, 45);
  }
}

void TFormMfat3::BtnModificaDomandeClick(TObject*) {
  // With no fixed column the titles can be edited too. The button stays off until the page is
  // loaded again.
  StringGrid1dd.FixedCols = 0;
  BtnModificaDomande.Enabled = false;
  Changed();
}

void TFormMfat3::BtnDomandeDefaultClick(TObject*) {
  const int n = ContaDomandeTestata();
  // Only the titles return to the parameters of the document kind; the answers typed beside them
  // stay.
  for (int r = 0; r <= n - 4; ++r) StringGrid1dd.Cells(0, r) = ParametriDocumento.DatiTestataDoc[r + 3].DidascaliaDato;
}

void TFormMfat3::BtnTabellaDomandaClick(TObject*) {
  if (!StatoTestata.DocumentoModificabile) return;
  const int r = StringGrid1dd.Row;
  const int q = r + 4;
  const int n = ContaDomandeTestata();
  // The document's own table for the question is the starting choice; an archive field linked to
  // it replaces it when that field has a table.
  std::string tabella = CreaNomeTabellaDoc(q);
  std::string nome;
  bool scadenze = false;
  if (q <= n && q <= NUM_DATI_TESTATA_DOC) {
    const RecDatoTestataDoc& dato = ParametriDocumento.DatiTestataDoc[q - 1];
    nome = dato.DidascaliaDato;
    RecArchivio* archivio = DocumentoVendita() ? ArchClienti : ArchFornitori;
    const int campo = dato.CampoDato;
    // The field number is checked against the archive's fields and the array's limit before it is
    // used as an index; 0 means no linked field.
    if (archivio && campo >= 1 && campo <= archivio->Arita && campo <= MaxCampiArchivio &&
        TestoNonVuoto(archivio->DatiCampi[static_cast<size_t>(campo)].NFTAB)) {
      const INF_CAMPI& inf = archivio->DatiCampi[static_cast<size_t>(campo)];
      tabella = inf.NFTAB + ".tab";
      if (TestoVuoto(nome)) nome = inf.NomeCampo;
      scadenze = ControllaCampoCodScad(archivio, campo);
    }
  }
  if (TestoVuoto(nome)) nome = "Domanda " + FormattaNumeroZero(q);
  const std::string attuale = StringGrid1dd.Cells(1, r);
  // Starts from the present answer, so the cell keeps its text unless the table window gives
  // another.
  std::string valore = attuale;
  ApriTabella(nome, tabella, attuale, scadenze, true, true, -1, valore);
  StringGrid1dd.Cells(1, r) = valore;
}

void TFormMfat3::StringGrid1ddKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN) return;
  StatoTestata.DocumentoVariato = true;
  // On the last row Enter leaves the cursor where it is.
  if (StringGrid1dd.Row + 1 < StringGrid1dd.RowCount) StringGrid1dd.Row = StringGrid1dd.Row + 1;
}

// ---------------------------------------------------------------------------------------------
// Page "Parametri"

namespace {
// The options kept apart for the two sides: sales in one pair of remembered values, purchases in
// the other.
bool& InserisciNuovoDelLato(bool vendita) { return vendita ? UltFattm3.Fattm3Val4 : UltFattm3.Fattm3Val6; }
// Returns a reference, so the same choice of side serves both loading and saving.
bool& MaiuscoloDelLato(bool vendita) { return vendita ? UltFattm3.Fattm3Val9 : UltFattm3.Fattm3Val10; }

std::vector<TCheckBox*> BoxOpzioni(TFormMfat3& f) {
  return {&f.CheckBoxParteCodice, &f.CheckBoxAggiornaQta, &f.CheckBoxParteDescrizione, &f.CheckBoxQtaPositiva,
          &f.CheckBoxRiportaCodice, &f.CheckBoxInserisciNuovo, &f.CheckBoxMaiuscolo};
}
}  // namespace

void CaricaOpzioniDettaglio() {
  TFormMfat3& f = Fin();
  // Loading must not write back what it just read.
  const TNotifyEvent scrivi = f.CheckBoxParteCodice.OnClick;
  for (TCheckBox* b : BoxOpzioni(f)) b->OnClick = nullptr;
  const bool vendita = DocumentoVendita();
  f.CheckBoxParteCodice.Checked = UltInsRighe.RicercaParteCodiceOk;
  f.CheckBoxAggiornaQta.Checked = UltInsRighe.AggiornaQtaScontoOk;
  f.CheckBoxParteDescrizione.Checked = UltInsRighe.RicercaParteDescrOk;
  f.CheckBoxQtaPositiva.Checked = UltInsRighe.RicercaQtaPositivaOk;
  f.CheckBoxRiportaCodice.Checked = UltInsRighe.RiportaCodiceOk;
  f.CheckBoxInserisciNuovo.Checked = InserisciNuovoDelLato(vendita);
  f.CheckBoxMaiuscolo.Checked = MaiuscoloDelLato(vendita);
  for (TCheckBox* b : BoxOpzioni(f)) b->OnClick = scrivi;
}

void TFormMfat3::OpzioniParametriClick(TObject*) {
  // Whichever box was clicked, all the options are written. This is why loading detaches the
  // handler: the first box set would save the others before they were loaded.
  UltInsRighe.RicercaParteCodiceOk = CheckBoxParteCodice.Checked;
  UltInsRighe.AggiornaQtaScontoOk = CheckBoxAggiornaQta.Checked;
  UltInsRighe.RicercaParteDescrOk = CheckBoxParteDescrizione.Checked;
  UltInsRighe.RicercaQtaPositivaOk = CheckBoxQtaPositiva.Checked;
  UltInsRighe.RiportaCodiceOk = CheckBoxRiportaCodice.Checked;
  const bool vendita = DocumentoVendita();
  InserisciNuovoDelLato(vendita) = CheckBoxInserisciNuovo.Checked;
  MaiuscoloDelLato(vendita) = CheckBoxMaiuscolo.Checked;
}

// ---------------------------------------------------------------------------------------------
// Drawing of the lines

TColor ColoreTestoDettaglio(int col, bool costiNascosti) {
  switch (col) {
    case colCodice:
    case colDescrizione:
      return clNavy;
    case colSconto:
      return clRed;
    case colPrezzo:
      return clMaroon;
    // White text makes these internal values, and costs the user may not see, vanish on a white
    // background while they stay in the cells.
    case colColore:
    case colDistinta:
      return clWhite;
    case colCosto:
      return costiNascosti ? clWhite : clBlack;
    default:
      return clBlack;
  }
}

TColor SfondoCellaDettaglio(TColor base, int col, int riga, bool rigaCorrente, bool evidenzia) {
  // The current row skips striping and column shading: it has the highlight colour, or the plain
  // base when highlighting is off.
  if (rigaCorrente) return evidenzia ? ColoriFinestre.ColoreEvidenzia2 : base;
  TColor c = base;
  if (riga % 2 == 0) c = RegolaLuminosita(c, 15);
  // Adds to the stripe: on an even row these two columns get +15 and then -6.
  if (col == colQuantita || col == colImporto) c = RegolaLuminosita(c, -6);
  return c;
}

// The range relies on the columns from quantity to VAT being next to each other. The packages
// column lies outside it and is aligned left.
bool ColonnaDettaglioADestra(int col) { return (col >= colQuantita && col <= colIva) || col == colCosto; }

void TFormMfat3::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  // Headings, row numbers and the cell being typed keep the grid's own look.
  if (ACol < 1 || ARow < 1 || (State & gdFocused) || !JvSg.Canvas) return;
  TCanvas& cv = *JvSg.Canvas;
  const TStringGrid& g = JvSg;
  // The row's colour mark: stock state, unknown code or the item's own colour.
  const TColor base = ColoreMarcaRiga(g.Cells(colColore, ARow), ARow, g.Color);
  cv.Brush.Color = SfondoCellaDettaglio(base, ACol, ARow, ARow == g.Row, ParametriSys.EvidenziaRigaAttivaOk);
  cv.Font.Color = ColoreTestoDettaglio(ACol, !ControllaAccessoCosti());
  // The background is painted before the test on empty text, so blank cells are coloured too.
  cv.FillRect(Rect);
  const std::string& t = g.Cells(ACol, ARow);
  if (t.empty()) return;
  if (ColonnaDettaglioADestra(ACol))
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 2, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, t);
}

// ---------------------------------------------------------------------------------------------
// Proof print

namespace {
// Indent of the recipient block in the heading notes, to the right of the page.
constexpr int kRientroDestinatarioBozza = 45;
constexpr int kStampaBozzaDettaglio = 41;
}  // namespace

std::string TestoTotaleBozza() {
  TFormMfat3& f = Fin();
  // Built from the captions on the window, so the print repeats the figures shown there in either
  // totals mode, for instance "Totale: 100,00 + 22,00 = 122,00".
  std::string t = "Totale: " + TogliSpazi(f.LabelValImponibile.Caption);
  // Only the figures the totals page shows.
  if (f.LabelValImposta.Visible && !TestoVuoto(f.LabelValImposta.Caption)) t += " + " + TogliSpazi(f.LabelValImposta.Caption);
  if (f.LabelValEsente.Visible && !TestoVuoto(f.LabelValEsente.Caption)) t += " + " + TogliSpazi(f.LabelValEsente.Caption);
  return t + " = " + TogliSpazi(f.LabelValTotale.Caption);
}

void StampaBozzaDettaglio() {
  TFormMfat3& f = Fin();
  CopiaGrigliaAnteprima(f.JvSg);
  const RecTestataDoc& h = TestataDoc;
  // Both prefixes come from the same indent, which keeps the address lines under the name if the
  // indent changes.
  const std::string rientro = "(" + std::string(kRientroDestinatarioBozza, ' ');
  const std::string sotto = rientro + std::string(10, ' ');  // under the name, past "Spett.le: "
  SvuotaTestoTemp();
  AggiungiRigaTemp(rientro + "Spett.le: " + TogliSpazi(h.NomeDestinatario));
  if (!TestoVuoto(h.NomeDestinatario2)) AggiungiRigaTemp(sotto + TogliSpazi(h.NomeDestinatario2));
  AggiungiRigaTemp(sotto + TogliSpazi(h.Indirizzo));
  std::string localita = TogliSpazi(h.Cap);
  // Each part brings its separator only if it is present, so a missing post code or town leaves no
  // double space.
  if (!TestoVuoto(h.Citta)) localita += (localita.empty() ? "" : " ") + TogliSpazi(h.Citta);
  if (!TestoVuoto(h.Provincia)) localita += " (" + TogliSpazi(h.Provincia) + ")";
  AggiungiRigaTemp(sotto + localita);
  AggiungiRigaTemp("");
  AggiungiRigaTemp("");
  // The temporary text is one shared buffer: the heading is saved as 49 and emptied before the
  // total is written and saved as 50. Both must exist before the print starts.
  SalvaTestoTemp(49);
  SvuotaTestoTemp();
  AggiungiRigaTemp(TestoTotaleBozza());
  SalvaTestoTemp(50);
  TStringGrid& g = FinestraAnteprimaSt().StringGrid_st;
  std::string flag;
  const std::string titolo = TogliSpazi(h.NomeDocumento) + " " + TogliSpazi(h.NumeroDocTesto);
  StampaDatiGrigliaNote(g, kStampaBozzaDettaglio, 0, 9, 0, ContaRigheUsate(), 0, {colCodice, colDescrizione, colUnita}, flag,
                        titolo, true, true);
}

// ---------------------------------------------------------------------------------------------
// Phrase search, quick change of a column, regrouping

void TrovaFraseDettaglio(bool nuova) {
  TFormMfat3& f = Fin();
  // On an empty document the search still gets a valid range, from row 1 to row 1.
  CercaFraseJvGriglia(nuova, f.JvSg, 1, std::max(1, ContaRigheUsate()));
  AggiornaInfoDettaglio();
}

int FormatoColonnaDettaglio(int col) {
  switch (col) {
    case colQuantita: return ParametriSys.FormatoQuantita;
    case colPrezzo: return LeggiDecimaliPrezzo();
    case colIva: return OpzioniComuni.FormatoPercentuali;
    case colColli: return 17;
    case colCosto: return ParametriSys.FormatoCosti;
    // The remaining columns get code 1; in DatiColonnaDettaglio the set of text columns covers
    // them, except the amount.
    default: return 1;
  }
}

bool DatiColonnaDettaglio() {
  TFormMfat3& f = Fin();
  TStringGrid& g = f.JvSg;
  const int c = g.Col, n = ContaRigheUsate();
  // Hidden costs are shown coded: changing them as numbers would spoil them.
  if (!StatoTestata.DocumentoModificabile || n == 0 || c < colCodice || (c == colCosto && !ControllaAccessoCosti()))
    return false;
  // Every column outside the six with numbers is passed as text, so new columns are text unless
  // they are named here.
  std::set<int> testo;
  for (int k = 0; k < NUM_COLONNE_DETTAGLIO; ++k)
    if (k != colQuantita && k != colPrezzo && k != colImporto && k != colIva && k != colColli && k != colCosto)
      testo.insert(k);
  if (!ModificaColonnaJvGriglia(g, FormatoColonnaDettaglio(c), n, testo)) return false;
  // The grid helper changes only the cells; the amounts, and on purchases the costs, must follow
  // the new quantities, prices or discounts.
  for (int r = 1; r <= n; ++r) AggiornaImportoRiga(r);
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
  return true;
}

bool RaggruppaArticoliDettaglio() {
  if (!StatoTestata.DocumentoModificabile || ContaRigheUsate() == 0) return false;
  // The merge works on the lines: the cells must reach them first, and the grid is reloaded from
  // the result.
  CopiaGrigliaInRighe(false);
  UnisciRigheUguali(true);
  CaricaGrigliaDettaglio();
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Descriptions table, header questions, price table of the row's item

bool TabellaDescrizioniRiga() {
  TFormMfat3& f = Fin();
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (!StatoTestata.DocumentoModificabile || r < 1) return false;
  const std::string attuale = CellaDett(colDescrizione, r);
  std::string scelta = attuale;
  ApriTabella("delle descrizioni", "DescDoc", attuale, false, true, true, -1, scelta);
  // Closing the table without a different choice leaves the document unmarked; the comparison
  // comes before the change to capitals.
  if (scelta == attuale) return false;
  if (f.CheckBoxMaiuscolo.Checked) scelta = Maiuscolo(scelta);
  // Longer than a line: cut into rows as a long description.
  const int lunghezza = LunghezzaDescrizioneLunga();
  // With a width of 40, a text of 55 goes to DescrizioneLungaRiga, which cuts it, adds the rows
  // and marks the document itself.
  if (scelta.size() > 60 || static_cast<int>(scelta.size()) > lunghezza) {
    DescrizioneLungaRiga(&scelta);
    return true;
  }
  g.Cells(colDescrizione, r) = scelta;
  StatoTestata.DocumentoVariato = true;
  AggiornaDettaglio(true);
  return true;
}

bool AggiornaDomandeTestata() {
  TFormMfat3& f = Fin();
  if (!StatoTestata.DocumentoModificabile || !ChiediSiNo("Confermi aggiornamento domande testata")) return false;
  // The answers typed on the page stay; only the titles come again from the parameters.
  const bool pagina = f.TabSheetTestata2.TabVisible;
  // The page is read into the header before the titles change. It is reloaded from the header
  // below, and unread answers would be lost.
  if (pagina) LeggiTestata2Dettaglio();
  // Covers the questions of both header pages, within the limits of both arrays.
  for (int q = 0; q < NUM_DOMANDE_TESTATA && q < NUM_DATI_TESTATA_DOC; ++q)
    TestataDoc.Domande[q] = ParametriDocumento.DatiTestataDoc[q].DidascaliaDato;
  if (pagina) CaricaTestata2Dettaglio();
  // The header window shows the same questions, so it is reloaded too if it has registered its
  // service.
  if (ServiziEntrata.CaricaTestata2) ServiziEntrata.CaricaTestata2();
  MostraTitoliDomande();
  StatoTestata.DocumentoVariato = true;
  return true;
}

void TabellaPrezziRiga() {
  TFormMfat3& f = Fin();
  const std::string codice = TogliSpazi(CellaDett(colCodice, f.JvSg.Row));
  ELEM* e = codice.empty() ? nullptr : CercaArticolo(codice, 1);
  // The row's item opens its own table; without one, the table used last.
  int32_t numero = 0;
  if (e)
    numero = ParametriSys.TabellaPrezziUnicaOk ? e->CodiceInt
                                               : static_cast<int32_t>(LeggiNumeroOZero(CampoArticolo(e, 72), 0));
  if (numero > 0)
    ApriTabellaPrezzi(numero, TogliSpazi(CampoArticolo(e, 3)), 0, 0, 0);
  else
    ApriTabellaPrezzi(TabPrz.UltimaTabellaPrezzi, "", 0, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Items and recipient

void VisualizzaDestinatarioDettaglio() {
  if (!ServiziTestata.ApriAnagraficaDestinatario) {
    FunzioneNonDisponibile();
    return;
  }
  ServiziTestata.ApriAnagraficaDestinatario(TestataDoc.CodiceDestinatario);
  // The recipient's record may have been edited in the meantime, its VAT field included, so the
  // setting for new lines is read again.
  ImpostaIvaDestinatario();
}

bool ApriAltroArchivioDettaglio() {
  const bool aperto = ApriArchivioContatti();
  if (aperto) AggiornaInfoDettaglio();
  return aperto;
}

void CollegaComandiDettaglio(TFormMfat3& f) {
  TMenuItem* a = f.Articoli1;
  // Gives an action to an entry already in the menu and returns it, or null if the caption is not
  // found. The pointers kept on the form are those AbilitaDettaglio switches on and off.
  auto voce = [a](const char* testo, TNotifyEvent azione) {
    TMenuItem* m = a->Find(testo);
    if (m) m->OnClick = std::move(azione);
    return m;
  };
  f.TabellaDescrizioni1 = voce("Tabella delle Descrizioni", [](TObject*) { TabellaDescrizioniRiga(); });
  f.Raggruppa1 = voce("Raggruppa Articoli", [](TObject*) { RaggruppaArticoliDettaglio(); });
  f.TabellaPrezzi1 = voce("Tabella Prezzi x Quantità", [](TObject*) { TabellaPrezziRiga(); });
  // Only looked up here: the entry keeps the action it has, if any.
  f.AnalisiCosti1 = a->Find("Analisi dei Costi");
  a->AddSeparator();
  f.NuovoArticolo1 = a->Add("&Nuovo", [](TObject*) {
    // Without an open items archive the command only refreshes the information panel.
    if (ArchArticoli) InserisciElemento(ArchArticoli, false, true, false, false);
    AggiornaInfoDettaglio();
  });
  f.ModificaArticoli1 = a->Add("&Modifica", [](TObject*) {
    if (ArchArticoli) ModificaElementi(ArchArticoli, ModoElemModifica);
    AggiornaInfoDettaglio();
  });
  f.NuovoLotto1 = a->Add("Nuovo + Lotto di Produzione", [](TObject*) {
    // The chosen items go into the document only if the production lot was really created.
    if (CreaLottoProduzione()) InserisciArticoliScelti(false);
  });
  f.NuovoLotto1->ShortCut = ShortCut('L', scCtrl);
  f.ApriAltroArchivio1 = a->Add("Apri altro Archivio", [](TObject*) { ApriAltroArchivioDettaglio(); });
  f.ApriAltroArchivio1->ShortCut = ShortCut('A', scCtrl);
  f.VisDestinatario1 = a->Add("Visualizza Cliente", [](TObject*) { VisualizzaDestinatarioDettaglio(); });
  f.VisDestinatario1->Hint = "Visualizza l'anagrafica del Cliente";

  TMenuItem* m = f.Modifica1;
  m->AddSeparator();
  f.Trova1 = m->Add("Trova", [](TObject*) { TrovaFraseDettaglio(true); });
  f.Trova1->ShortCut = ShortCut('F', scCtrl);
  f.TrovaSucc1 = m->Add("Trova succ.", [](TObject*) { TrovaFraseDettaglio(false); });
  f.TrovaSucc1->ShortCut = VK_F3;
  f.DatiColonna1 = m->Add("Dati colonna", [](TObject*) { DatiColonnaDettaglio(); });
  f.AggiornaDomande1 = m->Add("Aggiorna &Domande Testata", [](TObject*) { AggiornaDomandeTestata(); });

  // The popup repeats some commands with entries of their own, so their state must be set
  // separately from those of the main menu.
  TMenuItem& p = f.PopupMenu1.Items;
  f.PopTrova1 = p.Add("Trova", [](TObject*) { TrovaFraseDettaglio(true); });
  f.PopTrovaSucc1 = p.Add("Trova successivo", [](TObject*) { TrovaFraseDettaglio(false); });
  f.PopDatiColonna1 = p.Add("Modifica dati colonna", [](TObject*) { DatiColonnaDettaglio(); });
  f.PopTabellaDescrizioni1 = p.Add("Tabella delle Descrizioni", [](TObject*) { TabellaDescrizioniRiga(); });
  f.PopCreaRiga1 = p.Add("Crea con i dati riga", [](TObject*) {
    // The window and its current row are looked up at the click and not when the menu is built.
    if (FinestraDettaglio()) CreaDaRiga(FinestraDettaglio()->JvSg.Row, false);
  });
}
