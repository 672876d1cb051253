// The monthly summary sheet of the cash journal (see qpprnota.h).
#include "cashjournal/qpprnota.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qppnpers.h"
#include "cashjournal/qpprnotaForm.h"
#include "cashjournal/qpscsche.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qpprnota {
namespace {

using F = TFormPrNota;
constexpr DatiFinestra kFinestra{.Nome = "FormPrNota", .Caption = "Prima Nota", .Larghezza = 980, .Altezza = 600,
                                 .Posizione = poMainFormCenter};

constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::ToolBar1>().Allinea(alTop, 40).Con([](TToolBar& t) {
      t.ShowCaptions = true;
      t.ButtonWidth = 72;
      t.ButtonHeight = 36;
    }),
    Ctrl<&F::ToolButton_Apri>("  Apri  ").Suggerisce("Apre un prospetto relativo ad un'altro mese").Clic<&F::ApriClick>(),
    Ctrl<&F::ToolButton_Pers>("Personalizza").Suggerisce("Consente di personalizzare i dati del prospetto")
        .Clic<&F::PersClick>(),
    Ctrl<&F::ToolButton_Stampa>("Stampa").Suggerisce("Stampa i dati del presente prospetto").Clic<&F::StampaClick>(),
    Ctrl<&F::ToolButton_Salva>(" Salva ").Suggerisce("Salva i dati e continua").Clic<&F::SalvaClick>(),
    Ctrl<&F::ToolButton_Azzera>("Azzera").Suggerisce("Cancella tutti i dati contenuti nel presente prospetto")
        .Clic<&F::AzzeraClick>(),
    Ctrl<&F::ToolButton_Cancella>("Cancella").Suggerisce("Cancella la riga attiva").Clic<&F::CancellaClick>(),
    Ctrl<&F::ToolButton_Calcol>("Calcolatrice").Suggerisce("Richiama una calcolatrice").Clic<&F::CalcolClick>(),
    Ctrl<&F::ToolButton_Importa>(" Importa ").Suggerisce("Importa i dati i dati dai vari conti e li inserisce in coda")
        .Clic<&F::ImportaClick>(),
    Ctrl<&F::ToolButton_Duplica>("Duplica riga").Suggerisce("Duplica la riga attuale nella successiva")
        .Clic<&F::DuplicaClick>(),
    Ctrl<&F::ToolButton_Help>("  Help  ").Clic<&F::HelpClick>(),
    Ctrl<&F::ToolButton_Annulla>("Annulla").Suggerisce("Esce senza salvare").Clic<&F::AnnullaClick>(),
    Ctrl<&F::ToolButton_Ok>("   Ok   ").Suggerisce("Esce e salva").Clic<&F::OkClick>(),
    Ctrl<&F::StringGrid1>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonnePrNota;
      g.RowCount = kRighePrNota;
      g.FixedCols = 1;
      // The two heading rows carry the description and the sub-description of each column.
      g.FixedRows = 2;
      g.TopRow = kPrimaRigaPrNota;
      g.Row = kPrimaRigaPrNota;
      g.Options = g.Options | goEditing;
    }).Al<&TWinControl::OnKeyDown, &F::StringGrid1KeyDown>()
        .Al<&TStringGrid::OnSetEditText, &F::StringGrid1SetEditText>(),
};

// Only the day and the note decide whether a row is filled: a row holding nothing but amounts
// counts as blank for UltimaRigaPiena and is not written by SalvaPrNota.
bool RigaPiena(const TStringGrid& g, int r) { return TestoNonVuoto(g.Cells(1, r) + g.Cells(2, r)); }

// Starts from column 1, so the row number in column 0 survives.
void PulisciRiga(TStringGrid& g, int r) {
  for (int c = 1; c < kColonnePrNota; ++c) g.Cells(c, r) = "";
}

}  // namespace
}  // namespace qpprnota

// ---- file

namespace {
constexpr const char* kEtichettaPrNota = "Riepilogo Prima Nota";
}  // namespace

void CaricaPrNota(TFormPrNota& f) {
  TStringGrid& g = f.StringGrid1;
  PersonalizzazionePrNota = {};
  for (int r = kPrimaRigaPrNota; r < kRighePrNota; ++r) qpprnota::PulisciRiga(g, r);
  f.Cambiato = false;
  TQorTextFile file;
  if (!file.OpenRead(PercorsoPrNota(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo))) {
    // A month without a file of its own starts from the default entries.
    CaricaNomiPn();
    return;
  }
  std::vector<std::string> righe;
  std::string riga;
  while (file.ReadLine(riga)) righe.push_back(riga);
  file.Close();
  if (righe.empty() || righe[0] != kIntestazionePrNota) {
    MostraErrore("File di Prima Nota non corretto");
    return;
  }
  size_t i = 1;
  // Past the end it gives empty text but still advances i, so a file cut short reads as blank
  // cells and the row loop below comes to its end.
  auto prossima = [&righe, &i]() -> std::string { return i < righe.size() ? righe[i++] : (++i, std::string()); };
  for (RecVocePrNota& v : PersonalizzazionePrNota) {
    v.Descrizione = prossima();
    v.SottoDescrizione = prossima();
    v.Conti = prossima();
  }
  i += 50;
  const int conteggio = LeggiInteroAvvisa(prossima());
  // The count gives the length of a row in the file. A smaller one than the grid's is accepted and
  // leaves the last columns blank; a larger one would write outside the grid.
  if (conteggio < 1 || conteggio > kColonnePrNota - 1) {
    MostraErrore("Versione errata");
    return;
  }
  for (int r = kPrimaRigaPrNota; i < righe.size() && r < kRighePrNota; ++r)
    for (int c = 1; c <= conteggio; ++c) g.Cells(c, r) = prossima();
}

// Sorts the grid, then writes the entries and the filled rows in the layout CaricaPrNota expects.
// The target is the month active in PrimaNota, so that must still be the month shown in the grid.
bool SalvaPrNota(TFormPrNota& f) {
  if (!ControllaAccesso(13, true, true)) return false;
  TStringGrid& g = f.StringGrid1;
  if (Screen) Screen->SetCursor(crHourGlass);
  const int ultima = f.UltimaRigaPiena();
  // By day; the row numbers of column 0 stay where they are.
  if (ultima > kPrimaRigaPrNota) {
    OrdinaGriglia(g, 1, kPrimaRigaPrNota, ultima, 1, 1, 0);
    for (int r = kPrimaRigaPrNota; r < kRighePrNota; ++r) g.Cells(0, r) = std::to_string(r - 1);
  }
  std::string testo = std::string(kIntestazionePrNota) + "\r\n";
  for (const RecVocePrNota& v : PersonalizzazionePrNota)
    testo += v.Descrizione + "\r\n" + v.SottoDescrizione + "\r\n" + v.Conti + "\r\n";
  // These 50 lines are the ones CaricaPrNota jumps over; change the number in both places or the
  // cell count is read from the wrong line.
  for (int i = 0; i < 50; ++i) testo += " \r\n";
  testo += std::to_string(g.ColCount - 1) + "\r\n";
  // With no filled row ultima is one less than the first data row, so the loop does not run and
  // the file holds the headings alone.
  for (int r = kPrimaRigaPrNota; r <= ultima; ++r) {
    // Blank rows are dropped, so the filled ones come back next to each other at the next load.
    if (!qpprnota::RigaPiena(g, r)) continue;
    for (int c = 1; c < kColonnePrNota; ++c) testo += TogliSpazi(g.Cells(c, r)) + "\r\n";
  }
  bool ok = false;
  try {
    ok = ScriviFileArchivio(PercorsoPrNota(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo), testo, "SalvaPrNota");
  } catch (const EInOutError&) {
    ok = false;
  }
  if (Screen) Screen->SetCursor(crDefault);
  if (!ok) {
    MostraErrore("Nel salvataggio dati");
    return false;
  }
  // Cleared only after a successful write; after a failed one ApriClick still offers to save.
  f.Cambiato = false;
  return true;
}

// For each column entry, loads the card of every account it lists for the sheet's month and
// appends the movements below the last filled row. Nothing checks for movements already present,
// so importing twice adds them twice.
void ImportaPrNota(TFormPrNota& f) {
  TStringGrid& g = f.StringGrid1;
  TSaveContoAttivo copia;
  // Loading the cards goes through the global active account, which is changed for each number and
  // has to be put back at the end.
  SalvaContoAttivo(copia);
  const int mese = PrimaNota.MeseAttivo, anno = PrimaNota.AnnoAttivo;
  const int fmt = ParametriSys.FormatoImportiPnota;
  int r = f.UltimaRigaPiena() + 1;
  bool pieno = false;
  for (int i = 1; i <= kVociPrNota && !pieno; ++i) {
    const std::string conti = TogliSpazi(PersonalizzazionePrNota[static_cast<size_t>(i - 1)].Conti);
    size_t p = 0;
    while (!pieno) {
      while (p < conti.size() && conti[p] == ' ') ++p;
      // Accounts are read two characters at a time, with blanks skipped: "01 0203" gives 01, 02
      // and 03. A single character left over cannot be an account and ends the list.
      if (p + 2 > conti.size()) break;
      const std::string numero = conti.substr(p, 2);
      p += 2;
      // Each account with its own kind, so a bank or a single card is read from its own file.
      UltPnot.PnotNumeroConto = numero;
      UltPnot.PnotDescrConto = LeggiDescrizioneConto(numero);
      ImpostaTipoContoAttivo(LeggiTipoContoNumero(LeggiInteroOZero(numero)));
      CaricaScheda(PercorsoScheda(mese, anno), true);
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
        // A single card can hold movements of other months, and only those of the sheet's month
        // belong here.
        if (PrimaNota.SchedaUnicaOk && (m.Mese != mese || m.Anno != anno)) continue;
        // Tested before writing, so no cell is set below the grid. The flag then stops the outer
        // loops as well; rows already imported stay.
        if (r >= kRighePrNota) {
          pieno = true;
          break;
        }
        g.Cells(1, r) = FormattaDueCifre(m.Giorno);
        g.Cells(2, r) = m.Annotazione;
        // Entry 1 has its heading in column 3, so its receipts go to column 3 and its other
        // movements to column 4, the heading of entry 2.
        const int colonna = ControllaCodiceEntrata(m.Codice) ? i + 2 : i + 3;
        if (colonna < kColonnePrNota) g.Cells(colonna, r) = FormattaNumero(fmt, true, m.Importo);
        ++r;
        f.Cambiato = true;
      }
    }
  }
  LiberaScheda();
  // Done before the message, so the user's own account is active again even when the table filled
  // up.
  RipristinaContoAttivo(copia);
  if (pieno) MostraErrore("Superata capacità tabella");
}

// ---- window

TFormPrNota::TFormPrNota() : TForm("TFormPrNota") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  DisponiFinestra(*this, qpprnota::kFinestra, qpprnota::kControlli);
  OnResize = Evento(this, &TFormPrNota::FormResize);
}

// Searches from the bottom, so blank rows in between do not matter. With none filled it gives the
// row before the first data row: adding 1 is then the right place to import, and loops up to it do
// nothing.
int TFormPrNota::UltimaRigaPiena() const {
  for (int r = kRighePrNota - 1; r >= kPrimaRigaPrNota; --r)
    if (qpprnota::RigaPiena(StringGrid1, r)) return r;
  return kPrimaRigaPrNota - 1;
}

// Has to follow any change of the entries or of the active month, as the headings and the caption
// are copies of them. The entry at index i goes to column i + 3, after number, day and note.
void TFormPrNota::ScriviIntestazioni() {
  TStringGrid& g = StringGrid1;
  g.Cells(0, 0) = "N.";
  g.Cells(1, 0) = "gg";
  g.Cells(2, 0) = "Annotazione";
  for (int c = 0; c < 3; ++c) g.Cells(c, 1) = "";
  for (int i = 0; i < kVociPrNota; ++i) {
    g.Cells(i + 3, 0) = PersonalizzazionePrNota[static_cast<size_t>(i)].Descrizione;
    g.Cells(i + 3, 1) = PersonalizzazionePrNota[static_cast<size_t>(i)].SottoDescrizione;
  }
  for (int r = kPrimaRigaPrNota; r < kRighePrNota; ++r) g.Cells(0, r) = std::to_string(r - 1);
  Caption = "Riepilogo Prima Nota di " + NomeMese(PrimaNota.MeseAttivo) + " " + FormattaDueCifre(PrimaNota.AnnoAttivo);
  Changed();
}

void TFormPrNota::FormResize(TObject*) {
  IniziaLarghezzaColonne(StringGrid1.ClientWidth() - 22);
  StringGrid1.ColWidths(0) = CalcolaLarghezzaColonna(0.035);
  StringGrid1.ColWidths(1) = CalcolaLarghezzaColonna(0.035);
  StringGrid1.ColWidths(2) = CalcolaLarghezzaColonna(0.33);
  // The first three columns take 0.40 of the width and twelve amount columns at 0.096 another
  // 1.152, so together they are wider than the window and the grid scrolls sideways.
  for (int c = 3; c < kColonnePrNota; ++c) StringGrid1.ColWidths(c) = CalcolaLarghezzaColonna(0.096);
}

// The offer to save comes before the month is chosen, because SalvaPrNota writes to the active
// month and would otherwise put the old rows in the new month's file. A failed save stops the
// change of month; answering no drops what was typed.
void TFormPrNota::ApriClick(TObject*) {
  // What was typed is not lost by opening another month.
  if (Cambiato && ChiediSiNo("Salvare le modifiche") && !SalvaPrNota(*this)) return;
  // Kept to put the old month back if the hold is refused; without that the grid would show one
  // month and the next save would write another.
  const int mese = PrimaNota.MeseAttivo, anno = PrimaNota.AnnoAttivo;
  if (!ScegliSchedaMese("Prima nota da visualizzare", false)) return;
  // The month chosen is held before it is read; busy at another station, the sheet shown stays.
  if (!Tenuta.Prendi(PercorsoPrNota(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo), kEtichettaPrNota)) {
    PrimaNota.MeseAttivo = mese;
    PrimaNota.AnnoAttivo = anno;
    return;
  }
  CaricaPrNota(*this);
  ScriviIntestazioni();
}

void TFormPrNota::PersClick(TObject*) {
  const auto prima = PersonalizzazionePrNota;
  ApriPersonalizzaPrNota();
  // The entries are stored in the month's file, so changing them counts as a change to the sheet.
  if (PersonalizzazionePrNota != prima) Cambiato = true;
  ScriviIntestazioni();
}

void TFormPrNota::StampaClick(TObject*) {
  CopiaGrigliaAnteprima(StringGrid1);
  StampaDatiGriglia(StringGrid1, 38, 0, kColonnePrNota - 1, 0, UltimaRigaPiena(), 0, {0, 1, 2},
                    UltColonne.ColonnePrNota, FormattaDataStampa() + std::string(Caption), "");
}

void TFormPrNota::SalvaClick(TObject*) {
  if (SalvaPrNota(*this)) {
    // Read back so that the grid shows the rows as the file has them, without the blank ones.
    CaricaPrNota(*this);
    ScriviIntestazioni();
  }
}

// Empties the grid only: the column entries stay, and the month's file keeps its rows until the
// next save.
void TFormPrNota::AzzeraClick(TObject*) {
  if (!ChiediSiNo("Confermi cancellazione dati")) return;
  for (int r = kPrimaRigaPrNota; r < kRighePrNota; ++r) qpprnota::PulisciRiga(StringGrid1, r);
  Cambiato = true;
}

// Blanks the row without moving up those below; the gap goes away at the next save.
void TFormPrNota::CancellaClick(TObject*) {
  if (StringGrid1.Row < kPrimaRigaPrNota) return;
  qpprnota::PulisciRiga(StringGrid1, StringGrid1.Row);
  Cambiato = true;
}

void TFormPrNota::CalcolClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  // An amount is handed to the calculator and replaced by the result. In the day and note columns
  // the result is added after the text: "Fattura" and 120 give "Fattura 120". An empty result
  // leaves the cell as it was.
  if (c >= 3) {
    const std::string risultato = MostraCalcolatrice(g.Cells(c, r), true);
    if (!risultato.empty()) g.Cells(c, r) = risultato;
  } else {
    const std::string risultato = MostraCalcolatrice("", true);
    if (!risultato.empty()) g.Cells(c, r) = std::string(g.Cells(c, r)) + " " + risultato;
  }
}

void TFormPrNota::ImportaClick(TObject*) {
  if (!ChiediSiNo("Confermi importazione dati")) return;
  if (Screen) Screen->SetCursor(crHourGlass);
  ImportaPrNota(*this);
  if (Screen) Screen->SetCursor(crDefault);
}

void TFormPrNota::DuplicaClick(TObject*) {
  TStringGrid& g = StringGrid1;
  const int r = g.Row, ultima = UltimaRigaPiena();
  if (r < kPrimaRigaPrNota || r > ultima) return;
  // A filled last row would be pushed out of the grid.
  if (ultima >= kRighePrNota - 1) {
    MostraErrore("Superata capacità tabella");
    return;
  }
  // Goes from the bottom up so that each row is copied before it is overwritten. With row 3
  // duplicated and row 5 the last, 5 goes to 6, 4 to 5 and 3 to 4, leaving row 3 in place.
  for (int i = ultima + 1; i > r; --i)
    for (int c = 1; c < kColonnePrNota; ++c) g.Cells(c, i) = g.Cells(c, i - 1);
  Cambiato = true;
}

void TFormPrNota::HelpClick(TObject*) { ApriGuida("prima_nota\\riepilogo.html"); }
void TFormPrNota::AnnullaClick(TObject*) { ModalResult = mrCancel; }
void TFormPrNota::OkClick(TObject*) {
  // When the save fails the window stays open with the data still in the grid.
  if (SalvaPrNota(*this)) ModalResult = mrOk;
}

void TFormPrNota::StringGrid1SetEditText(TObject*, int, int, const std::string&) { Cambiato = true; }

// Checks and tidies the cell when Enter or Tab leaves it: column 1 as a day, columns from 3 as
// amounts, the note only trimmed. Other keys pass untouched.
void TFormPrNota::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  TStringGrid& g = StringGrid1;
  const int c = g.Col, r = g.Row;
  if (r < kPrimaRigaPrNota || c < 1) return;
  std::string t = g.Cells(c, r);
  // A lone "+" repeats the cell above, and the copied text goes through the same checks as typed
  // text.
  if (t == "+")
    t = g.Cells(c, r - 1);
  else
    t = TogliControlloESpazi(t);
  if (c == 1 && !t.empty()) {
    bool errore = false;
    const int giorno = LeggiIntero(t, errore);
    // The limit is 31 whatever the month. A refused day clears the key, so the cursor stays on the
    // cell to be corrected.
    if (errore || giorno > 31) {
      g.Cells(c, r) = t;
      MostraErrore("Giorno errato");
      Key = 0;
      return;
    }
    // "5" becomes "05", while 0 or a negative number stands for today's day.
    t = FormattaDueCifre(giorno < 1 ? DataOggi.GiornoOggi : giorno);
  } else if (c >= 3 && !t.empty()) {
    t = ControllaNumero(t, ParametriSys.FormatoImportiPnota);
  }
  // Compared before the cell is written, so merely passing over it with Enter does not mark the
  // sheet as changed.
  if (g.Cells(c, r) != t) Cambiato = true;
  g.Cells(c, r) = t;
  // Enter goes one column right, and from the last column to column 1 of the next row; on the last
  // row it returns to column 1 of the same row. The key is then cleared so that the grid does not
  // act on it too, whereas Tab is left to the grid.
  if (Key == VK_RETURN) {
    if (c < kColonnePrNota - 1)
      g.Col = c + 1;
    else {
      if (r + 1 < kRighePrNota) g.Row = r + 1;
      g.Col = 1;
    }
    Key = 0;
  }
}

void ApriRiepilogoPrimaNota() {
  if (!ControllaAccesso(13, false, true)) return;
  TFormPrNota f;
  // The month is held before its file is read, so two stations do not edit the same sheet. The
  // hold belongs to the form and is moved to another month by ApriClick.
  if (!f.Tenuta.Prendi(PercorsoPrNota(PrimaNota.MeseAttivo, PrimaNota.AnnoAttivo), kEtichettaPrNota)) return;
  f.FormResize(&f);
  CaricaPrNota(f);
  f.ScriviIntestazioni();
  f.ShowModal();
}
