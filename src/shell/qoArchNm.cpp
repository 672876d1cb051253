// The predefined-fields window: which archive field plays each predefined field.
#include "shell/qoArchNm.h"

#include <algorithm>

#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "shell/qoArchNmForm.h"
#include "archive/qoArcCar.h"

namespace {

constexpr int kLarghezzaNm = 760;
constexpr int kAltezzaNm = 540;
const char* const kNessuno = "   < Nessuno >";
const char* const kSegno = " * ";
constexpr TColor kSfondoMancante = static_cast<TColor>(13620990);
constexpr TColor kSfondoDiverso = static_cast<TColor>(13557727);

bool Segnato(const std::string& s) { return s.rfind(kSegno, 0) == 0; }
std::string SenzaSegno(const std::string& s) { return Segnato(s) ? s.substr(3) : s; }

}  // namespace

TFormArchNm::TFormArchNm() : TForm("TFormArchNm") {
  Name = "FormArchNm";
  Caption = "Corrispondenza fra i campi ";
  Position = poScreenCenter;
  SetClientSize(kLarghezzaNm, kAltezzaNm);
  OnShow = Evento(this, &TFormArchNm::FormShow);
  OnClose = Evento(this, &TFormArchNm::FormClose);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Ok, "OK", 8, Evento(this, &TFormArchNm::BitBtn_OkClick));
  BitBtn_Ok.Kind = bkOK;
  PreparaBottone(BitBtn_Help, "Help", 96, Evento(this, &TFormArchNm::BitBtn_HelpClick));
  BitBtn_Help.Kind = bkHelp;
  PreparaBottone(BitBtn_Annulla, "Annulla", 184, Evento(this, &TFormArchNm::BitBtn_AnnullaClick));
  BitBtn_Annulla.Kind = bkCancel;
  BitBtn_Annulla.Cancel = true;
  PreparaBottone(Button_agg, "Aggiorna", 272, Evento(this, &TFormArchNm::Button_aggClick));
  Button_agg.Hint = "Aggiorna e ricarica i dati dell'archivio";
  Button_agg.ShowHint = true;
  PreparaBottone(Button_ric, "Ricerca", 370, Evento(this, &TFormArchNm::Button_ricClick));
  CheckBox1.Caption = "Ricerca su tutti i campi";
  CheckBox1.SetBounds(456, 12, 150, 17);
  PreparaBottone(Button_trov, "Trova", 652, Evento(this, &TFormArchNm::Button_trovClick));
  Button_trov.Width = 48;
  PreparaBottone(Button_succ, "Succ.", 702, Evento(this, &TFormArchNm::Button_succClick));
  Button_succ.Width = 48;

  PageControl1.Align = alClient;
  PageControl1.OnChange = Evento(this, &TFormArchNm::PageControl1Change);
  TabElenco.Caption = "Elenco";
  TabCampi.Caption = "Campi";

  GroupBox2.Caption = " Corrispondenza con i campi dell'anagrafica ";
  GroupBox2.SetBounds(4, 4, 556, 462);
  StringGrid2.SetBounds(8, 18, 364, 436);
  StringGrid2.ColCount = 3;
  StringGrid2.FixedCols = 0;
  StringGrid2.LeftCol = 0;
  StringGrid2.DefaultRowHeight = 20;
  StringGrid2.Options = StringGrid2.Options | goRowSelect;
  StringGrid2.OnClick = Evento(this, &TFormArchNm::StringGrid2Click);
  StringGrid2.DefaultDrawing = false;
  StringGrid2.OnDrawCell = Evento(this, &TFormArchNm::StringGrid2DrawCell);
  GroupBox_sc.Caption = " Scelta campo dell'archivio ";
  GroupBox_sc.SetBounds(378, 40, 172, 48);
  ComboBox3.SetBounds(8, 18, 126, 21);
  ComboBox3.Style = csDropDownList;
  ComboBox3.Sorted = true;
  ComboBox3.DropDownCount = 20;
  ComboBox3.OnSelect = Evento(this, &TFormArchNm::Button_scClick);
  Button_sc.Caption = "<";
  Button_sc.SetBounds(138, 17, 26, 23);
  Button_sc.OnClick = Evento(this, &TFormArchNm::Button_scClick);
  GroupBox3.Caption = " Campi senza corrispondenza ";
  GroupBox3.SetBounds(566, 4, 184, 462);
  Memo2.SetBounds(8, 18, 168, 436);
  Memo2.ReadOnly = true;
  Memo2.ScrollBars = ssVertical;

  Label1.Caption = "A - Il campo dell'archivio";
  Label1.SetBounds(16, 20, 300, 13);
  ComboBox1.SetBounds(16, 38, 300, 21);
  ComboBox1.Style = csDropDownList;
  ComboBox1.Sorted = true;
  ComboBox1.DropDownCount = 20;
  Label2.Caption = "B - Corrisponde al campo";
  Label2.SetBounds(16, 76, 300, 13);
  ComboBox2.SetBounds(16, 94, 300, 21);
  ComboBox2.Style = csDropDownList;
  ComboBox2.DropDownCount = 20;
  Button_ass.Caption = "Assegna corrispondenza A-B";
  Button_ass.SetBounds(16, 132, 300, 25);
  Button_ass.OnClick = Evento(this, &TFormArchNm::Button_assClick);
}

void TFormArchNm::RiempiCorrispondenze() {
  RecArchivio* a = Archivio;
  ComboBox1.Items.Clear();
  ComboBox3.Items.Clear();
  for (TComboBox* c : {&ComboBox1, &ComboBox3}) {
    c->Items.Add(kNessuno);
    for (int n = 1; n <= a->Arita; ++n) c->Items.Add(a->DatiCampi[n].NomeCampo);
    c->Items.Sort();
    c->ItemIndex = 0;
  }
  const int conta = ContaCampiDef(a);
  StringGrid2.RowCount = std::max(2, conta + 1);
  StringGrid2.Cells(kNmNumero, 0) = "N.";
  StringGrid2.Cells(kNmPredefinito, 0) = "Campo predefinito da assegnare";
  StringGrid2.Cells(kNmCampo, 0) = "Campo archivio";
  ComboBox2.Items.Clear();
  Memo2.Lines.Clear();
  int mancanti = 0;
  for (int n = 1; n <= conta; ++n) {
    const bool manca = a->DAT.CorrCampiDef[n] <= 0;
    const std::string nome = (manca ? std::string(kSegno) : std::string()) + TrovaNomeDefArchivio(a, n);
    StringGrid2.Cells(kNmNumero, n) = std::to_string(n);
    StringGrid2.Cells(kNmPredefinito, n) = nome;
    StringGrid2.Cells(kNmCampo, n) = a->NomeCampiDef[n];
    ComboBox2.Items.Add(nome);
    if (manca) {
      Memo2.Lines.Add(nome);
      ++mancanti;
    }
  }
  ComboBox2.ItemIndex = ComboBox2.Items.Count() > 0 ? 0 : -1;
  Button_ric.Visible = mancanti > 0;
  CheckBox1.Visible = mancanti > 0;
  std::string titolo = " Corrispondenza con i campi dell'anagrafica ";
  if (mancanti == 1) titolo += "(manca una corrispondenza) ";
  else if (mancanti > 1) titolo += "(mancano " + std::to_string(mancanti) + " corrispondenze) ";
  else Memo2.Lines.Add("Nessuno");
  GroupBox2.Caption = titolo;
  PosizionaScelta();
}

int TFormArchNm::CercaCorrispondenze() {
  RecArchivio* a = Archivio;
  int cambiate = 0;
  for (int r = 1; r < StringGrid2.RowCount(); ++r) {
    const std::string cella = StringGrid2.Cells(kNmPredefinito, r);
    if (!CheckBox1.Checked() && !Segnato(cella)) continue;
    const std::string nome = SenzaSegno(cella);
    if (TogliSpazi(nome).empty()) continue;
    int trovato = 0;
    for (int n = 1; n <= a->Arita && !trovato; ++n)
      if (a->DatiCampi[n].NomeCampo == nome) trovato = n;
    // Then by letters and digits alone: "Codice-Articolo" is "Codice Articolo", "Cod. Articolo" is not.
    const std::string ridotto = AlfanumericiMaiuscoli(nome);
    for (int n = 1; n <= a->Arita && !trovato; ++n)
      if (AlfanumericiMaiuscoli(a->DatiCampi[n].NomeCampo) == ridotto) trovato = n;
    if (!trovato) continue;
    StringGrid2.Cells(kNmCampo, r) = a->DatiCampi[trovato].NomeCampo;
    StringGrid2.Cells(kNmPredefinito, r) = nome;
    ++cambiate;
  }
  if (cambiate == 1) MostraMessaggio("Una corrispondenza modificata");
  else if (cambiate > 1) MostraMessaggio(std::to_string(cambiate) + " corrispondenze modificate");
  else MostraMessaggio("Nessuna corrispondenza modificata");
  if (cambiate > 0) StringGrid2.Invalidate();
  return cambiate;
}

void TFormArchNm::SalvaCorrispondenze() {
  RecArchivio* a = Archivio;
  for (int r = 1; r < StringGrid2.RowCount(); ++r) {
    bool errore = false;
    const int n = LeggiIntero(StringGrid2.Cells(kNmNumero, r), errore);
    if (errore || n < 1 || n > MaxNomiCampiDef) continue;
    a->NomeCampiDef[n] = StringGrid2.Cells(kNmCampo, r);
  }
  SaveNomeCampiDef(a);
  LoadNomeCampiDef(a);
  ScriviLogArchivio(1, "Mod. " + Caption);
}

// Number 6 %, built-in name 45 %, the rest (less the scroll bar) to the archive field.
void TFormArchNm::DimensionaColonne() {
  const int w = StringGrid2.Width - 22;
  StringGrid2.ColWidths(kNmNumero) = w * 6 / 100;
  StringGrid2.ColWidths(kNmPredefinito) = w * 45 / 100;
  StringGrid2.ColWidths(kNmCampo) = w - StringGrid2.ColWidths(kNmNumero) - StringGrid2.ColWidths(kNmPredefinito);
}

// The choice group sits beside the current row.
void TFormArchNm::PosizionaScelta() {
  const int riga = StringGrid2.Row() - StringGrid2.TopRow + 1;
  int top = StringGrid2.Top + riga * (StringGrid2.DefaultRowHeight + 1);
  top = std::min(top, StringGrid2.Top + StringGrid2.Height - GroupBox_sc.Height);
  GroupBox_sc.Top = std::max(2, top);
}

void TFormArchNm::StringGrid2Click(TObject*) { PosizionaScelta(); }

void TFormArchNm::Button_scClick(TObject*) {
  const int r = StringGrid2.Row();
  if (r < 1 || r >= StringGrid2.RowCount() || ComboBox3.ItemIndex() < 0) return;
  StringGrid2.Cells(kNmCampo, r) = ComboBox3.Items[ComboBox3.ItemIndex()];
}

void TFormArchNm::Button_assClick(TObject*) {
  if (ComboBox1.ItemIndex() < 0) return;
  const std::string b = ComboBox2.Text();
  for (int r = 1; r < StringGrid2.RowCount(); ++r)
    if (StringGrid2.Cells(kNmPredefinito, r) == b) {
      StringGrid2.Cells(kNmCampo, r) = ComboBox1.Items[ComboBox1.ItemIndex()];
      break;
    }
}

void TFormArchNm::Button_ricClick(TObject*) { CercaCorrispondenze(); }

void TFormArchNm::Button_trovClick(TObject*) {
  CercaFraseGriglia(true, StringGrid2, 1, StringGrid2.RowCount() - 1);
  StringGrid2.SetFocus();
}

void TFormArchNm::Button_succClick(TObject*) {
  CercaFraseGriglia(false, StringGrid2, 1, StringGrid2.RowCount() - 1);
  StringGrid2.SetFocus();
}

void TFormArchNm::PageControl1Change(TObject*) {
  const bool elenco = PageControl1.ActivePage() == &TabElenco;
  Button_trov.Visible = elenco;
  Button_succ.Visible = elenco;
}

void TFormArchNm::StringGrid2DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = StringGrid2.Canvas;
  if (!cv) return;
  const std::string& testo = StringGrid2.Cells(ACol, ARow);
  if ((State & gdFixed) || ARow == 0) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  const std::string predefinito = StringGrid2.Cells(kNmPredefinito, ARow);
  const bool manca = Segnato(predefinito);
  if (manca) cv->Font.Color = static_cast<TColor>(255);
  else cv->Font.Color = ACol == kNmCampo ? static_cast<TColor>(0x800000) : clBlack;
  TColor sfondo = ARow % 2 == 1 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (manca) sfondo = kSfondoMancante;
  else if (ACol == kNmCampo &&
           AlfanumericiMaiuscoli(StringGrid2.Cells(kNmCampo, ARow)) != AlfanumericiMaiuscoli(predefinito))
    sfondo = kSfondoDiverso;
  cv->Brush.Color = sfondo;
  cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormArchNm::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n);
  int w = Width, h = Height, t = Top, l = Left;
  if (LeggiPosizioneFinestra(Name, w, h, t, l)) SetBounds(l, t, w, h);
  Posizione = {Width, Height, Top, Left};
}

void TFormArchNm::FormClose(TObject*, TCloseAction&) {
  SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Posizione[0], Posizione[1], Posizione[2], Posizione[3]);
}

void TFormArchNm::BitBtn_OkClick(TObject*) {
  SalvaCorrispondenze();
  ModalResult = mrOk;
}

void TFormArchNm::Button_aggClick(TObject*) {
  SalvaCorrispondenze();
  RiempiCorrispondenze();
  BitBtn_Annulla.Caption = "Fine";
}

void TFormArchNm::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }
void TFormArchNm::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaGuida); }

void ApriCorrispondenzaCampi(RecArchivio* archivio) {
  if (!archivio) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (!ControllaAccesso(16, true, true)) return;
  AvvisaUtentiCollegati();
  TFormArchNm f;
  f.Archivio = archivio;
  LoadNomeCampiDef(archivio);
  f.DimensionaColonne();
  f.RiempiCorrispondenze();
  switch (archivio->TipoArc7) {
    case AArticoli78: f.PaginaGuida = "archivi2\\assegna_campi_articoli.html"; break;
    case AClienti7: f.PaginaGuida = "archivi2\\assegna_campi.html"; break;
    case AFornitori7: f.PaginaGuida = "archivi2\\assegna_campi_forn.html"; break;
    default: f.PaginaGuida = "archivi2\\assegna_campi_personale.html";
  }
  f.Caption = "Corrispondenza fra i campi dell'archivio " + TrovaNomeTipo(archivio->TipoArc7) + " e quelli predefiniti";
  f.PageControl1.ActivePage = &f.TabElenco;
  f.PageControl1Change(nullptr);
  f.ShowModal();
}
