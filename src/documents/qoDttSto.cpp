/*
 * Shows the saved copies of one document's lines in a window and puts the chosen ones back into
 * the caller's lines grid. Carica loads the file into the shown grid StringGrid1_Vis and
 * duplicates it into the hidden StringGrid2_Letto; searches then refill the first from the second,
 * without reading the file again. The closing buttons just record Scelta, and ApriStoricoDettaglio
 * does the writing after ShowModal returns, while the form still exists. Printing and writing back
 * take the shown rows, so a search narrows both.
 */
#include "documents/qoDttSto.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoArcCar.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoglFatt.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoDttStoForm.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoDttSto {
namespace {

constexpr int kStampaStoricoDtt = 4;
constexpr int kCodiceColliStorico = 17;
constexpr int kRecordLetturaStorico = 4096;  // records read at a time
// Category kinds of the columns "11 to 14", and the line fields they show.
constexpr int kTipiCategoriaStorico[4] = {6, 3, 4, 5};
// The lines grid's columns the history's columns 2 to 15 go to, then 16 to 17.
constexpr int kPrimaColonnaStorico = 1;
constexpr int kColonnaDistintaStorico = 17;

// Copies the bytes because the value sits at byte 187 of a record, where a direct int32_t read
// could be misaligned.
int32_t LeggiI32Storico(const char* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Turns a record into the texts of one grid row, indexed by ColonnaStorico. Here the session
// number comes from CodiceArticolo and its date from Succ, whatever those fields are called.
std::vector<std::string> RigaStorico(const RecDettaglioDoc& d, int decimaliPrezzo, bool vediCosti) {
  const RecRigaLista& l = d.Riga;
  std::vector<std::string> v(kColonneStorico);
  v[stSessione] = FormattaInteroVuoto(d.CodiceArticolo);
  v[stData] = FormattaDataCompatta(d.Succ);
  v[stCodice] = l.Codice;
  v[stDescrizione] = l.Descrizione;
  v[stQuantita] = FormattaNumero(ParametriSys.FormatoQuantita, true, l.Quantita);
  v[stSconto] = FormattaScontiTesto(l.Sconto2, l.Sconto3, l.Sconto1);
  v[stPrezzo] = FormattaNumero(decimaliPrezzo, true, l.Prezzo);
  // Lines that RigaOmaggio recognises by their description keep an empty amount, though quantity
  // and price are shown. For the others, 10 pieces at 2.50 with a discount factor of 0.9 give 22.5
  // before formatting.
  if (!RigaOmaggio(l.Descrizione)) {
    const double importo = l.Quantita * l.Prezzo * CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
    v[stImporto] = FormattaNumero(LeggiDecimaliImporti(), true, importo);
  }
  v[stIva] = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, l.CodiceIva);
  v[stUnita] = l.UnitaMisura;
  v[stColli] = FormattaNumero(kCodiceColliStorico, true, l.Colli);
  // The order must match kTipiCategoriaStorico and the columns from stCategoria6 on: index 0 pairs
  // CategoriaMerc with kind 6, index 1 CategoriaA with kind 3. A category of 0 gives a blank cell.
  const int32_t categorie[4] = {l.CategoriaMerc, l.CategoriaA, l.CategoriaB, l.CategoriaC};
  for (int k = 0; k < 4; ++k)
    v[stCategoria6 + k] = categorie[k] == 0 ? std::string() : FormattaCategoria(kTipiCategoriaStorico[k], categorie[k]);
  const std::string costo = FormattaNumero(ParametriSys.FormatoCosti, true, l.Costo);
  // ScriviStoricoInGriglia copies this cell as it stands, so without vediCosti the coded text is
  // what reaches the caller's cost column.
  v[stCosto] = vediCosti ? costo : CifraTesto(costo);
  v[stDistinta] = FormattaCodiceControllo(l.DistintaBase);
  return v;
}

bool VuotaStorico(const std::string& s) { return TogliSpazi(s).empty(); }

using F = TFormDttSto;
constexpr DatiFinestra kFinestra{.Nome = "FormDttSto",
                                 .Caption = "Storico dettaglio documento",
                                 .Larghezza = 900,
                                 .Altezza = 480,
                                 .Posizione = poScreenCenter};
// The shown list and the full one read alike.
constexpr auto kGriglia = [](TStringGrid& g) {
  g.ColCount = kColonneStorico;
  g.RowCount = 31;
  g.FixedCols = 0;
  g.FixedRows = 1;
  g.LeftCol = 0;
  g.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goRowSelect;
};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alTop, 44).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::Label1>("Cerca Sessione N.", 8, 4, 104, 13),
    Ctrl<&F::Edit_Cerca1>(nullptr, 8, 18, 104, 21),
    Ctrl<&F::Label2>("Cerca su tutto", 120, 4, 146, 13),
    Ctrl<&F::Edit_Cerca2>(nullptr, 120, 18, 146, 21),
    Ctrl<&F::Button_Cerca>("Cerca", 272, 14, 60, 25)
        .Suggerisce("Consente di effettuare la ricerca")
        .Con([](TButton& b) { b.Default = true; })
        .Clic<&F::Button_CercaClick>(),
    Ctrl<&F::Button_Tutti>("Visualizza tutti", 336, 14, 96, 25)
        .Suggerisce("Visualizza tutti i dati")
        .Clic<&F::Button_TuttiClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 444, 14, 70, 25).Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Sostituisci>("Sostituisci", 530, 14, 80, 25)
        .Suggerisce("Sostituisce le righe presenti in tabella alle righe del dettaglio documento")
        .Clic<&F::Button_SostituisciClick>(),
    Ctrl<&F::Button_Aggiungi>("Aggiungi", 614, 14, 80, 25)
        .Suggerisce("Aggiunge le righe presenti in tabella al dettaglio del documento")
        .Clic<&F::Button_AggiungiClick>(),
    Ctrl<&F::Button_Chiudi>("Chiudi", 812, 14, 80, 25)
        .Con([](TButton& b) { b.Cancel = true; })
        .Clic<&F::Button_ChiudiClick>(),
    Ctrl<&F::StringGrid1_Vis>().Allinea(alClient).Con(kGriglia).Clic<&F::StringGrid1_VisClick>(),
    Ctrl<&F::StringGrid2_Letto>().Nascosta().Con(kGriglia),
};

}  // namespace
}  // namespace qoDttSto

// Does not empty the grid: the caller does that first, as Carica does, or old rows would remain
// below the new ones. Row 0 is left for the headings.
int CaricaStoricoDettaglio(TStringGrid& griglia, const std::string& percorso, int32_t progressivo, bool vediCosti) {
  int righe = 0;
  TQorFile f;
  if (!f.OpenRead(percorso, DIM_DETTAGLIO_DOC)) {
    ControllaIoLettura("");
    return 0;
  }
  const int decimaliPrezzo = LeggiDecimaliPrezzo();
  std::vector<char> blocco(static_cast<size_t>(qoDttSto::kRecordLetturaStorico) * DIM_DETTAGLIO_DOC);
  TRecBuf b(DIM_DETTAGLIO_DOC);
  for (;;) {
    // n counts records, not bytes, so the inner loop copes with a short last block. Zero or a
    // negative result ends the reading and keeps the rows found so far.
    const int64_t n = f.ReadSome(blocco.data(), qoDttSto::kRecordLetturaStorico);
    if (n <= 0) break;
    for (int64_t i = 0; i < n; ++i) {
      const char* rec = blocco.data() + i * DIM_DETTAGLIO_DOC;
      // Only the asked document's records are decoded.
      if (qoDttSto::LeggiI32Storico(rec + 187) != progressivo) continue;
      std::memcpy(b.Data(), rec, DIM_DETTAGLIO_DOC);
      RecDettaglioDoc d;
      LeggiDettaglioRecord(b, d);
      ++righe;
      // Row 0 is the heading, so row righe exists only while righe is below RowCount: with 31
      // rows, the 31st match grows the grid to 61.
      if (righe >= griglia.RowCount) griglia.RowCount = griglia.RowCount + 30;
      griglia.SetRowCells(righe, qoDttSto::RigaStorico(d, decimaliPrezzo, vediCosti));
    }
  }
  f.Close();
  ControllaIoLettura("");
  return righe;
}

void ScriviStoricoInGriglia(const TStringGrid& storico, int ultima, TStringGrid& griglia, bool sostituisci) {
  int riga = 0;
  if (sostituisci) {
    for (int r = 1; r < griglia.RowCount; ++r)
      for (int c = 1; c < griglia.ColCount; ++c) griglia.Cells(c, r) = "";
  } else {
    // Searches upward for the last used row, so gaps between lines are not filled. If that is row
    // 7, the first copy goes to row 8; with none, riga stays 0 and writing starts at row 1.
    for (int r = griglia.RowCount - 1; r >= 1; --r)
      if (!qoDttSto::VuotaStorico(griglia.Cells(1, r)) || !qoDttSto::VuotaStorico(griglia.Cells(2, r))) {
        riga = r;
        break;
      }
  }
  for (int r = 1; r <= ultima; ++r) {
    ++riga;
    if (riga >= griglia.RowCount) {
      const int prima = griglia.RowCount;
      griglia.RowCount = griglia.RowCount + 100;
      // New rows carry their number like the rest of the grid.
      for (int n = prima; n < griglia.RowCount; ++n) griglia.Cells(0, n) = std::to_string(n);
    }
    // stCodice is 2 and stCosto 15, so history columns 2 to 15 land in columns 1 to 14. Session
    // and date are not copied.
    for (int c = stCodice; c <= stCosto; ++c)
      griglia.Cells(qoDttSto::kPrimaColonnaStorico + c - stCodice, riga) = storico.Cells(c, r);
    if (qoDttSto::kColonnaDistintaStorico < griglia.ColCount)
      griglia.Cells(qoDttSto::kColonnaDistintaStorico, riga) = storico.Cells(stDistinta, r);
  }
}

TFormDttSto::TFormDttSto() : TForm("TFormDttSto") {
  DisponiFinestra(*this, qoDttSto::kFinestra, qoDttSto::kControlli);
  Cornice.Collega(*this, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormDttSto::FormShow);
  OnResize = Evento(this, &TFormDttSto::FormResize);
}

void TFormDttSto::ScriviIntestazioni() {
  const char* titoli[kColonneStorico] = {"Sess.N", "del", "Codice", "Descrizione", "Q.tà", "Sc %", "Prezzo",
                                          "Importo", "IVA", "U.M.", "N.colli", "", "", "", "", "Costo", "D.Base"};
  // The titles follow the order of ColonnaStorico; the four empty ones before the cost are filled
  // by the next loop from the category kinds.
  for (int c = 0; c < kColonneStorico; ++c) StringGrid1_Vis.Cells(c, 0) = titoli[c];
  for (int k = 0; k < 4; ++k)
    StringGrid1_Vis.Cells(stCategoria6 + k, 0) = LeggiTitoloCategoria(qoDttSto::kTipiCategoriaStorico[k]);
}

// RigheLette has to be set before ImpostaColonne, which picks its layout by it. The copy into the
// hidden grid comes last, heading included, because searches and MostraTutti take their rows from
// there.
void TFormDttSto::Carica(const std::string& percorso, int32_t progressivo, bool vediCosti) {
  ScriviIntestazioni();
  StringGrid1_Vis.RowCount = 31;
  for (int r = 1; r < StringGrid1_Vis.RowCount; ++r) StringGrid1_Vis.SetRowCells(r, {});
  RigheLette = CaricaStoricoDettaglio(StringGrid1_Vis, percorso, progressivo, vediCosti);
  ImpostaColonne();
  StringGrid2_Letto.RowCount = StringGrid1_Vis.RowCount;
  for (int r = 0; r < StringGrid1_Vis.RowCount; ++r)
    for (int c = 0; c < kColonneStorico; ++c) StringGrid2_Letto.Cells(c, r) = StringGrid1_Vis.Cells(c, r);
}

void TFormDttSto::ImpostaColonne() {
  TStringGrid& g = StringGrid1_Vis;
  if (RigheLette >= 2) {
    AdattaColonneGriglia(g, 0, stImporto, 0, RigheLette, stDescrizione, false);
    return;
  }
  const int larghezza = g.ClientWidth();
  // The fractions add up to 0.57 and the description takes the rest, less 16. A client width of
  // 800 gives 456 to these seven columns and 328 to the description; columns after the amount are
  // not resized.
  const struct { int col; double quota; } quote[] = {{stSessione, 0.06}, {stData, 0.09}, {stCodice, 0.14},
                                                     {stQuantita, 0.06}, {stSconto, 0.05}, {stPrezzo, 0.08},
                                                     {stImporto, 0.09}};
  int usata = 0;
  for (const auto& q : quote) {
    const int w = static_cast<int>(Round(larghezza * q.quota));
    g.ColWidths(q.col) = w;
    usata += w;
  }
  g.ColWidths(stDescrizione) = std::max(10, larghezza - usata - 2 * 8);
}

void TFormDttSto::MostraTutti() {
  TStringGrid& g = StringGrid1_Vis;
  g.RowCount = StringGrid2_Letto.RowCount;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < kColonneStorico; ++c) g.Cells(c, r) = StringGrid2_Letto.Cells(c, r);
}

// A search packs its matches from row 1, so scanning up from the bottom finds where they end. The
// result bounds both the printing and the writing back.
int TFormDttSto::UltimaRigaVisibile() const {
  for (int r = StringGrid1_Vis.RowCount - 1; r >= 1; --r)
    if (!qoDttSto::VuotaStorico(StringGrid1_Vis.Cells(stSessione, r)) ||
        !qoDttSto::VuotaStorico(StringGrid1_Vis.Cells(stData, r)))
      return r;
  return 0;
}

// Carica sized the columns before the window was shown, so the widths are worked out again on the
// client width it has now.
void TFormDttSto::FormShow(TObject*) { ImpostaColonne(); }

void TFormDttSto::FormResize(TObject*) {
  // Only the layout by fractions follows the window's width; with two or more rows the widths,
  // including those the user dragged, are left alone.
  if (RigheLette < 2) ImpostaColonne();
}

// When both boxes are filled both conditions must hold: the session number must be equal, the text
// may occur in any column, ignoring case. The text is compared with the formatted cells, so dates
// and amounts are found as displayed.
void TFormDttSto::Button_CercaClick(TObject*) {
  const std::string sessione = Maiuscolo(TogliSpazi(Edit_Cerca1.Text));
  const std::string testo = Maiuscolo(TogliSpazi(Edit_Cerca2.Text));
  if (sessione.empty() && testo.empty()) {
    MostraTutti();
    return;
  }
  TStringGrid& g = StringGrid1_Vis;
  // The row count can stay as it is: matches cannot exceed RigheLette, which the loading keeps
  // below RowCount.
  for (int r = 1; r < g.RowCount; ++r) g.SetRowCells(r, {});
  int riga = 0;
  for (int r = 1; r <= RigheLette; ++r) {
    if (!sessione.empty() && TogliSpazi(StringGrid2_Letto.Cells(stSessione, r)) != sessione) continue;
    bool trovato = testo.empty();
    for (int c = 0; c < kColonneStorico && !trovato; ++c)
      trovato = Maiuscolo(StringGrid2_Letto.Cells(c, r)).find(testo) != std::string::npos;
    if (!trovato) continue;
    ++riga;
    for (int c = 0; c < kColonneStorico; ++c) g.Cells(c, riga) = StringGrid2_Letto.Cells(c, r);
  }
}

void TFormDttSto::Button_TuttiClick(TObject*) { MostraTutti(); }

void TFormDttSto::Button_StampaClick(TObject*) {
  StampaDatiGriglia(StringGrid1_Vis, qoDttSto::kStampaStoricoDtt, 0, kColonneStorico - 1, 0, UltimaRigaVisibile(), 0,
                    {}, ColonneStampa, FormattaDataStampa() + std::string(Caption), "");
}

void TFormDttSto::Button_SostituisciClick(TObject*) {
  Scelta = sceltaSostituisci;
  ModalResult = mrOk;
}

void TFormDttSto::Button_AggiungiClick(TObject*) {
  Scelta = sceltaAggiungi;
  ModalResult = mrOk;
}

void TFormDttSto::Button_ChiudiClick(TObject*) {
  Scelta = sceltaNessuna;
  ModalResult = mrCancel;
}

// Copies the clicked row's session number to the search box, so that the next search narrows the
// list to that save. A blank row empties the box; the heading is ignored.
void TFormDttSto::StringGrid1_VisClick(TObject*) {
  const int r = StringGrid1_Vis.Row;
  if (r >= 1) Edit_Cerca1.Text = TogliSpazi(StringGrid1_Vis.Cells(stSessione, r));
}

uint8_t ApriStoricoDettaglio(TStringGrid& griglia, int32_t progressivo, uint8_t vediCosti) {
  TFormDttSto f;
  f.Carica(CreaNomeFileDoc("DSV", false), progressivo, vediCosti != 0);
  f.ShowModal();
  if (f.Scelta == sceltaNessuna) return 0;
  // If a search left no rows, the last row is 0: replacing then empties the lines grid, adding
  // changes nothing, and the result is still 1.
  ScriviStoricoInGriglia(f.StringGrid1_Vis, f.UltimaRigaVisibile(), griglia, f.Scelta == sceltaSostituisci);
  return 1;
}
