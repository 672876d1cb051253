#include "documents/qoAnlDtt.h"

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoAnlDttForm.h"
#include "documents/qoPrezziRiga.h"
#include "platform/gfx/Canvas.h"

namespace {

constexpr int kStampaAnalisi = 25;
constexpr int kScontoAFasce = 3;  // "Nel dett. usa sconto": "a fasce"

std::string Numero(int codice, double v) { return FormattaNumero(codice, true, v); }

// The price or cost without VAT when the side's prices include it.
double SenzaIva(bool applica, double v, double codiceIva) {
  ScorporaIva(applica, v, codiceIva);
  return v;
}

}  // namespace

TColor ColoreTestoAnalisi(int col, const std::string& testo, bool vendita) {
  switch (col) {
    case anPrezzo: return clNavy;
    case anCosto:
    case anCostoTotale: return clMaroon;
    case anUtile:
    case anRicarico: {
      const bool negativo = testo.find('-') != std::string::npos;
      return negativo == vendita ? clRed : clGreen;
    }
    default: return clBlack;
  }
}

TFormAnlDtt::TFormAnlDtt() : TForm("TFormAnlDtt") {
  Caption = "Analisi Documento";
  Position = poScreenCenter;
  SetClientSize(900, 500);

  Panel1.Align = alTop;
  Panel1.Height = 58;
  Panel1.BevelOuter = bvNone;
  struct Opzione {
    TCheckBox& casella;
    TLabel& etichetta;
    const char* testo;
    int sinistra;
  } opzioni[] = {{CheckBox1, Label1, "Raggruppa articoli", 8},
                 {CheckBox2, Label2, "CalcolaTotali", 150},
                 {CheckBox3, Label3, "Analizza anche gli importi = 0", 260}};
  // Ticked before the handlers are bound: the grid is not there yet.
  CheckBox2.Checked = true;
  for (auto& o : opzioni) {
    o.casella.SetBounds(o.sinistra, 8, 17, 17);
    o.casella.OnClick = Evento(this, &TFormAnlDtt::OpzioneClick);
    o.etichetta.Caption = o.testo;
    o.etichetta.SetBounds(o.sinistra + 20, 10, 190, 13);
    // The caption toggles its box too.
    TCheckBox* c = &o.casella;
    o.etichetta.OnClick = [c](TObject*) { c->Checked = !c->Checked; };
  }
  Label_NB.Caption = "N.B. Prezzi e costo IVA esclusa";
  Label_NB.SetBounds(8, 36, 220, 13);
  Label_NB.Font.Color = clMaroon;
  Label_NB.ParentFont = false;
  Label_Applica.Caption = "Applica il Listino:";
  Label_Applica.SetBounds(470, 10, 100, 13);
  for (int n = 1; n <= 5; ++n) {
    TLabel& l = *EtichettaListino(n);
    l.Caption = std::to_string(n);
    l.Hint = "Applica a tutti gli articoli i prezzi del listino " + std::to_string(n);
    l.ShowHint = true;
    l.SetBounds(576 + (n - 1) * 22, 10, 16, 13);
    l.Font.Color = clBlue;
    l.Font.Style = fsBold;
    l.ParentFont = false;
    l.OnClick = [this, n](TObject*) { ApplicaListino(n); };
  }
  Button_Stampa.Caption = "Stampa";
  Button_Stampa.SetBounds(716, 16, 80, 25);
  Button_Stampa.OnClick = Evento(this, &TFormAnlDtt::Button_StampaClick);
  Button_Chiudi.Caption = "Chiudi";
  Button_Chiudi.SetBounds(804, 16, 80, 25);
  Button_Chiudi.Cancel = true;
  Button_Chiudi.OnClick = Evento(this, &TFormAnlDtt::Button_ChiudiClick);

  StringGrid1.Align = alClient;
  StringGrid1.ColCount = kColonneAnalisi;
  StringGrid1.RowCount = 101;
  StringGrid1.FixedCols = 0;
  StringGrid1.FixedRows = 1;
  StringGrid1.LeftCol = 0;
  StringGrid1.Col = 0;
  StringGrid1.Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goRowSelect;
  StringGrid1.OnDrawCell = Evento(this, &TFormAnlDtt::StringGrid1DrawCell);

  OnShow = Evento(this, &TFormAnlDtt::FormShow);
  OnClose = Evento(this, &TFormAnlDtt::FormClose);
  Realign();
}

TLabel* TFormAnlDtt::EtichettaListino(int n) {
  TLabel* l[5] = {&Label_L1, &Label_L2, &Label_L3, &Label_L4, &Label_L5};
  return n >= 1 && n <= 5 ? l[n - 1] : nullptr;
}

void TFormAnlDtt::ImpostaListini(bool applicabile) {
  const bool mostra = Vendita && applicabile && ParametriDocumento.TipoScontoDettaglio != kScontoAFasce;
  Label_Applica.Visible = mostra;
  for (int n = 1; n <= 5; ++n) EtichettaListino(n)->Visible = mostra;
}

void TFormAnlDtt::ScriviIntestazioni() {
  const char* comuni[] = {"Cod. Art.", "Descrizione", "UM", "Q.tà", "Sc.%"};
  for (int c = 0; c < 5; ++c) StringGrid1.Cells(c, 0) = comuni[c];
  StringGrid1.Cells(anPrezzo, 0) = Vendita ? "Prezzo" : "Costo";
  StringGrid1.Cells(anImporto, 0) = "Importo";
  StringGrid1.Cells(anCosto, 0) = "Costo Ult.";
  StringGrid1.Cells(anCostoTotale, 0) = "Costo Tot.";
  StringGrid1.Cells(anUtile, 0) = Vendita ? "Utile" : "Aumento";
  StringGrid1.Cells(anRicarico, 0) = Vendita ? "Ricarico %" : " in %";
}

void TFormAnlDtt::AnalizzaDocumento() {
  TStringGrid& g = StringGrid1;
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < kColonneAnalisi; ++c) g.Cells(c, r) = "";
  const RecParametriSys& s = ParametriSys;
  const bool ivaPrezzi = PrezziConIva(Vendita);
  const bool ivaCosti = s.CostiIvaCompresaOk;
  const bool raggruppa = CheckBox1.Checked;
  const bool zeri = CheckBox3.Checked;
  double lordo = 0, importi = 0, costi = 0, utili = 0, quantita = 0;
  int ultima = 0;  // the last row written
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    const RecRigaLista& l = riga->Riga;
    int gruppo = 0;
    if (raggruppa)
      for (int r = 1; r <= ultima && !gruppo; ++r)
        if (g.Cells(anCodice, r) == l.Codice) gruppo = r;
    const double q = l.Quantita;
    const double p = SenzaIva(ivaPrezzi, l.Prezzo, l.CodiceIva);
    const double c = SenzaIva(ivaCosti, l.Costo, l.CodiceIva);
    riga->Importo = CalcolaImportoRiga(riga);
    const double a = SenzaIva(ivaPrezzi, riga->Importo, l.CodiceIva);
    if (!zeri && a == 0) continue;
    const double t = c * q;
    const double u = a - t;
    const double f = CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
    const double rapporto = Dividi(f * p, c);
    const double ricarico = rapporto == 0 ? 0 : rapporto * 100 - 100;
    lordo += p * q, importi += a, costi += t, utili += u, quantita += q;
    if (gruppo) {
      g.Cells(anQuantita, gruppo) = SommaValoreTesto(g.Cells(anQuantita, gruppo), s.FormatoQuantita, q);
      g.Cells(anImporto, gruppo) = SommaValoreTesto(g.Cells(anImporto, gruppo), s.FormatoImporti, a);
      g.Cells(anCostoTotale, gruppo) = SommaValoreTesto(g.Cells(anCostoTotale, gruppo), s.FormatoImporti, t);
      g.Cells(anUtile, gruppo) = SommaValoreTesto(g.Cells(anUtile, gruppo), s.FormatoImporti, u);
      const double qg = LeggiNumeroOZero(g.Cells(anQuantita, gruppo), s.FormatoQuantita);
      g.Cells(anPrezzo, gruppo) =
          Numero(s.FormatoPrezzi, Dividi(LeggiNumeroOZero(g.Cells(anImporto, gruppo), s.FormatoImporti), qg));
      g.Cells(anCosto, gruppo) =
          Numero(s.FormatoCosti, Dividi(LeggiNumeroOZero(g.Cells(anCostoTotale, gruppo), s.FormatoImporti), qg));
      g.Cells(anSconto, gruppo) = "";
      g.Cells(anRicarico, gruppo) = "";
      continue;
    }
    if (g.RowCount - 1 - ultima < 10) g.RowCount = g.RowCount + 100;
    ++ultima;
    g.SetRowCells(ultima, {l.Codice, l.Descrizione, l.UnitaMisura, Numero(s.FormatoQuantita, q),
                           FormattaScontiTesto(l.Sconto2, l.Sconto3, l.Sconto1), Numero(s.FormatoPrezzi, p),
                           Numero(s.FormatoImporti, a), Numero(s.FormatoCosti, c), Numero(s.FormatoImporti, t),
                           Numero(s.FormatoImporti, u), Numero(s.FormatoPercentualiNeg, ricarico)});
  }
  if (!CheckBox2.Checked) return;
  if (g.RowCount - 1 - ultima < 5) g.RowCount = g.RowCount + 100;
  const int totali = ultima + 2;
  g.Cells(anDescrizione, totali) = "Totali";
  g.Cells(anQuantita, totali) = Numero(s.FormatoQuantita, quantita);
  g.Cells(anImporto, totali) = Numero(s.FormatoImporti, importi);
  g.Cells(anCostoTotale, totali) = Numero(s.FormatoImporti, costi);
  g.Cells(anUtile, totali) = Numero(s.FormatoImporti, utili);
  const int medi = totali + 1;
  g.Cells(anDescrizione, medi) = "Valori Medi";
  g.Cells(anSconto, medi) = Numero(s.FormatoPercentualiNeg, Dividi((lordo - importi) * 100, lordo));
  g.Cells(anPrezzo, medi) = Numero(s.FormatoPrezzi, Dividi(lordo, quantita));
  g.Cells(anImporto, medi) = Numero(s.FormatoImporti, Dividi(importi, quantita));
  g.Cells(anCosto, medi) = Numero(s.FormatoCosti, Dividi(costi, quantita));
  const double rapporto = Dividi(importi, costi);
  g.Cells(anRicarico, medi) = Numero(s.FormatoPercentualiNeg, rapporto == 0 ? 0 : rapporto * 100 - 100);
}

void TFormAnlDtt::ApplicaListino(int n) {
  if (!Vendita || n < 1 || n > 5) return;
  for (RecRigaDoc* riga = ListaRigheDoc.PrimaRigaDoc; riga; riga = riga->Psucc) {
    if (TestoVuoto(riga->Riga.Codice)) continue;
    const ELEM* articolo = LeggiArticoloRiga(riga);
    if (!articolo) continue;
    riga->Riga.Prezzo = LeggiNumeroOZero(CampoArticolo(articolo, 5 + n), ParametriSys.FormatoPrezzi);
  }
  ListinoApplicato = true;
  AnalizzaDocumento();
}

void TFormAnlDtt::FormShow(TObject*) {
  int larghezza = 0, altezza = 0, alto = 0, sinistra = 0;
  if (LeggiPosizioneFinestra(Name, larghezza, altezza, alto, sinistra)) SetBounds(sinistra, alto, larghezza, altezza);
  Apertura = BoundsRect();
  ApplicaColoriFinestra(*this, nullptr, nullptr);
}

void TFormAnlDtt::FormClose(TObject*, TCloseAction&) {
  SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Apertura.Width(), Apertura.Height(), Apertura.Top,
                         Apertura.Left);
}

void TFormAnlDtt::OpzioneClick(TObject*) { AnalizzaDocumento(); }

void TFormAnlDtt::Button_StampaClick(TObject*) {
  int ultima = 0;
  for (int r = 1; r < StringGrid1.RowCount; ++r)
    if (TestoNonVuoto(StringGrid1.Cells(anDescrizione, r))) ultima = r;
  StampaDatiGriglia(StringGrid1, kStampaAnalisi, 0, kColonneAnalisi - 1, 0, ultima, 0, {}, ColonneStampa,
                    FormattaDataStampa() + std::string(Caption), "");
}

void TFormAnlDtt::Button_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void TFormAnlDtt::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TStringGrid& g = StringGrid1;
  // The current row keeps the grid's normal drawing.
  if (ARow < 1 || (State & gdSelected) || !g.Canvas) return;
  TCanvas& cv = *g.Canvas;
  TColor fondo = ARow % 2 == 1 ? clWhite : (Vendita ? ParametriSys.ColoreRigheGriglia : ParametriSys.ColoreRigheGriglia2);
  if (ACol == anImporto || ACol == anCostoTotale) fondo = RegolaLuminosita(fondo, -6);
  const std::string& t = static_cast<const TStringGrid&>(g).Cells(ACol, ARow);
  cv.Brush.Color = fondo;
  cv.Font.Color = ColoreTestoAnalisi(ACol, t, Vendita);
  cv.FillRect(Rect);
  if (t.empty()) return;
  if (ACol >= anQuantita)
    cv.TextRect(Rect, Rect.Right - 3 - cv.TextWidth(t), Rect.Top + 2, t);
  else
    cv.TextRect(Rect, Rect.Left + 2, Rect.Top + 2, t);
}

bool ApriAnalisiDocumento(const std::string& titolo, bool vendita, bool applicabile) {
  TFormAnlDtt f;
  f.Vendita = vendita;
  f.ImpostaListini(applicabile);
  f.Caption = titolo;
  f.ScriviIntestazioni();
  f.AnalizzaDocumento();
  AdattaColonneGriglia(f.StringGrid1, 0, kColonneAnalisi - 1, 0, f.StringGrid1.RowCount - 1, anDescrizione, true);
  f.ShowModal();
  return f.ListinoApplicato;
}
