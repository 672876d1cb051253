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

namespace {

constexpr int kStampaStoricoDtt = 4;
constexpr int kCodiceColliStorico = 17;
constexpr int kRecordLetturaStorico = 4096;  // records read at a time
// Category kinds of the columns "11 to 14", and the line fields they show.
constexpr int kTipiCategoriaStorico[4] = {6, 3, 4, 5};
// The lines grid's columns the history's columns 2 to 15 go to, then 16 to 17.
constexpr int kPrimaColonnaStorico = 1;
constexpr int kColonnaDistintaStorico = 17;

int32_t LeggiI32Storico(const char* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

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
  if (!RigaOmaggio(l.Descrizione)) {
    const double importo = l.Quantita * l.Prezzo * CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
    v[stImporto] = FormattaNumero(LeggiDecimaliImporti(), true, importo);
  }
  v[stIva] = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, l.CodiceIva);
  v[stUnita] = l.UnitaMisura;
  v[stColli] = FormattaNumero(kCodiceColliStorico, true, l.Colli);
  const int32_t categorie[4] = {l.CategoriaMerc, l.CategoriaA, l.CategoriaB, l.CategoriaC};
  for (int k = 0; k < 4; ++k)
    v[stCategoria6 + k] = categorie[k] == 0 ? std::string() : FormattaCategoria(kTipiCategoriaStorico[k], categorie[k]);
  const std::string costo = FormattaNumero(ParametriSys.FormatoCosti, true, l.Costo);
  v[stCosto] = vediCosti ? costo : CifraTesto(costo);
  v[stDistinta] = FormattaCodiceControllo(l.DistintaBase);
  return v;
}

bool VuotaStorico(const std::string& s) { return TogliSpazi(s).empty(); }

}  // namespace

int CaricaStoricoDettaglio(TStringGrid& griglia, const std::string& percorso, int32_t progressivo, bool vediCosti) {
  int righe = 0;
  TQorFile f;
  if (!f.OpenRead(percorso, DIM_DETTAGLIO_DOC)) {
    ControllaIoLettura("");
    return 0;
  }
  const int decimaliPrezzo = LeggiDecimaliPrezzo();
  std::vector<char> blocco(static_cast<size_t>(kRecordLetturaStorico) * DIM_DETTAGLIO_DOC);
  TRecBuf b(DIM_DETTAGLIO_DOC);
  for (;;) {
    const int64_t n = f.ReadSome(blocco.data(), kRecordLetturaStorico);
    if (n <= 0) break;
    for (int64_t i = 0; i < n; ++i) {
      const char* rec = blocco.data() + i * DIM_DETTAGLIO_DOC;
      // Only the asked document's records are decoded.
      if (LeggiI32Storico(rec + 187) != progressivo) continue;
      std::memcpy(b.Data(), rec, DIM_DETTAGLIO_DOC);
      RecDettaglioDoc d;
      LeggiDettaglioRecord(b, d);
      ++righe;
      if (righe >= griglia.RowCount) griglia.RowCount = griglia.RowCount + 30;
      griglia.SetRowCells(righe, RigaStorico(d, decimaliPrezzo, vediCosti));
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
    for (int r = griglia.RowCount - 1; r >= 1; --r)
      if (!VuotaStorico(griglia.Cells(1, r)) || !VuotaStorico(griglia.Cells(2, r))) {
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
    for (int c = stCodice; c <= stCosto; ++c)
      griglia.Cells(kPrimaColonnaStorico + c - stCodice, riga) = storico.Cells(c, r);
    if (kColonnaDistintaStorico < griglia.ColCount)
      griglia.Cells(kColonnaDistintaStorico, riga) = storico.Cells(stDistinta, r);
  }
}

TFormDttSto::TFormDttSto() : TForm("TFormDttSto") {
  Name = "FormDttSto";
  Caption = "Storico dettaglio documento";
  Position = poScreenCenter;
  SetClientSize(900, 480);

  Panel1.Align = alTop;
  Panel1.Height = 44;
  Panel1.BevelOuter = bvNone;
  Label1.Caption = "Cerca Sessione N.";
  Label1.SetBounds(8, 4, 104, 13);
  Edit_Cerca1.SetBounds(8, 18, 104, 21);
  Label2.Caption = "Cerca su tutto";
  Label2.SetBounds(120, 4, 146, 13);
  Edit_Cerca2.SetBounds(120, 18, 146, 21);
  struct Pulsante {
    TButton& b;
    const char* testo;
    const char* suggerimento;
    int sinistra, larghezza;
    void (TFormDttSto::*gestore)(TObject*);
  } pulsanti[] = {
      {Button_Cerca, "Cerca", "Consente di effettuare la ricerca", 272, 60, &TFormDttSto::Button_CercaClick},
      {Button_Tutti, "Visualizza tutti", "Visualizza tutti i dati", 336, 96, &TFormDttSto::Button_TuttiClick},
      {Button_Stampa, "Stampa", "", 444, 70, &TFormDttSto::Button_StampaClick},
      {Button_Sostituisci, "Sostituisci", "Sostituisce le righe presenti in tabella alle righe del dettaglio documento",
       530, 80, &TFormDttSto::Button_SostituisciClick},
      {Button_Aggiungi, "Aggiungi", "Aggiunge le righe presenti in tabella al dettaglio del documento", 614, 80,
       &TFormDttSto::Button_AggiungiClick},
      {Button_Chiudi, "Chiudi", "", 812, 80, &TFormDttSto::Button_ChiudiClick},
  };
  for (auto& p : pulsanti) {
    p.b.Caption = p.testo;
    p.b.Hint = p.suggerimento;
    p.b.SetBounds(p.sinistra, 14, p.larghezza, 25);
    p.b.OnClick = Evento(this, p.gestore);
  }
  Button_Cerca.Default = true;
  Button_Chiudi.Cancel = true;

  for (TStringGrid* g : {&StringGrid1_Vis, &StringGrid2_Letto}) {
    g->ColCount = kColonneStorico;
    g->RowCount = 31;
    g->FixedCols = 0;
    g->FixedRows = 1;
    g->LeftCol = 0;
    g->Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goRowSelect;
  }
  StringGrid1_Vis.Align = alClient;
  StringGrid1_Vis.OnClick = Evento(this, &TFormDttSto::StringGrid1_VisClick);
  StringGrid2_Letto.Visible = false;

  OnShow = Evento(this, &TFormDttSto::FormShow);
  OnClose = Evento(this, &TFormDttSto::FormClose);
  OnResize = Evento(this, &TFormDttSto::FormResize);
  Realign();
}

void TFormDttSto::ScriviIntestazioni() {
  const char* titoli[kColonneStorico] = {"Sess.N", "del", "Codice", "Descrizione", "Q.tà", "Sc %", "Prezzo",
                                          "Importo", "IVA", "U.M.", "N.colli", "", "", "", "", "Costo", "D.Base"};
  for (int c = 0; c < kColonneStorico; ++c) StringGrid1_Vis.Cells(c, 0) = titoli[c];
  for (int k = 0; k < 4; ++k) StringGrid1_Vis.Cells(stCategoria6 + k, 0) = LeggiTitoloCategoria(kTipiCategoriaStorico[k]);
}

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

int TFormDttSto::UltimaRigaVisibile() const {
  for (int r = StringGrid1_Vis.RowCount - 1; r >= 1; --r)
    if (!VuotaStorico(StringGrid1_Vis.Cells(stSessione, r)) || !VuotaStorico(StringGrid1_Vis.Cells(stData, r))) return r;
  return 0;
}

void TFormDttSto::FormShow(TObject*) {
  int larghezza = 0, altezza = 0, alto = 0, sinistra = 0;
  if (LeggiPosizioneFinestra(Name, larghezza, altezza, alto, sinistra)) SetBounds(sinistra, alto, larghezza, altezza);
  Apertura = BoundsRect();
  ApplicaColoriFinestra(*this, nullptr, nullptr);
  ImpostaColonne();
}

void TFormDttSto::FormClose(TObject*, TCloseAction&) {
  SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Apertura.Width(), Apertura.Height(), Apertura.Top,
                         Apertura.Left);
}

void TFormDttSto::FormResize(TObject*) {
  if (RigheLette < 2) ImpostaColonne();
}

void TFormDttSto::Button_CercaClick(TObject*) {
  const std::string sessione = Maiuscolo(TogliSpazi(Edit_Cerca1.Text));
  const std::string testo = Maiuscolo(TogliSpazi(Edit_Cerca2.Text));
  if (sessione.empty() && testo.empty()) {
    MostraTutti();
    return;
  }
  TStringGrid& g = StringGrid1_Vis;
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
  StampaDatiGriglia(StringGrid1_Vis, kStampaStoricoDtt, 0, kColonneStorico - 1, 0, UltimaRigaVisibile(), 0, {},
                    ColonneStampa, FormattaDataStampa() + std::string(Caption), "");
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

void TFormDttSto::StringGrid1_VisClick(TObject*) {
  const int r = StringGrid1_Vis.Row;
  if (r >= 1) Edit_Cerca1.Text = TogliSpazi(StringGrid1_Vis.Cells(stSessione, r));
}

uint8_t ApriStoricoDettaglio(TStringGrid& griglia, int32_t progressivo, uint8_t vediCosti) {
  TFormDttSto f;
  f.Carica(CreaNomeFileDoc("DSV", false), progressivo, vediCosti != 0);
  f.ShowModal();
  if (f.Scelta == sceltaNessuna) return 0;
  ScriviStoricoInGriglia(f.StringGrid1_Vis, f.UltimaRigaVisibile(), griglia, f.Scelta == sceltaSostituisci);
  return 1;
}
