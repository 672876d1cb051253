// The warehouse journal window (see qoPnotaM.h).
#include "warehouse/qoPnotaM.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglPnoM.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoLarCol.h"
#include "common/qoUtilGr.h"
#include "common/qoVisMan.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicer.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnotaMForm.h"

const TipoMovimentoMag kTipiMovimentoMag[8] = {
    {"Carico con fattura diff.(0)", "fattura differita (0)", "C-dif"},
    {"Carico con fattura imm.(1)", "fattura immed. (1)", "C-imm"},
    {"Carico manuale/da inv. (2)", "manuale (2)", "C-man"},
    {"Vendita con fattura diff.(3)", "fattura differita (3)", "V-dif"},
    {"Vendita con fattura imm.(4)", "fattura immed. (4)", "V-imm"},
    {"Vend. al dettaglio/scarico (5)", "al dettaglio (5)", "V-man"},
    {"Carico da produzione (6)", "produzione (6)", "C-pro"},
    {"Scarico per produzuzione (7)", "produzione (7)", "S-pro"},
};

RecStatoPnotaM StatoPnotaM;

namespace qoPnotaM {
namespace {


constexpr const char* kTitoli[] = {"N.",       "data",         "Codice",         "Descrizione", "Mov",
                                   "Quantità", "UM",           "Prezzo Vendita", "Costo Acquisto",
                                   "Sc%",      "N.doc.",       "Cliente o Fornitore"};
constexpr const char* kTitoliFine[] = {"Città", "Prov", "CAP", "Zona", "Nuovo"};
// Category kinds of columns 12 to 18.
constexpr int kCategorieColonne[7] = {6, 3, 4, 5, 0, 1, 2};
constexpr int kRighe = 11;

using F = TFormPnotaM;
constexpr DatiFinestra kFinestra{.Nome = "FormPnotaM", .Caption = "Prima Nota Magazzino", .Larghezza = 1000,
                                 .Altezza = 600, .Posizione = poMainFormCenter};
template <auto M>
constexpr RigaControllo<M> Casella(const char* c, int l, int t, int w) {
  return Ctrl<M>(c, l, t, w, 17).Con([](TCheckBox& b) { b.Checked = true; });
}
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::PageControl1>().Allinea(alTop, 150),
    Ctrl<&F::TabSheet1>("Seleziona"),
    Ctrl<&F::TabSheet2>("Visualizza"),
    Ctrl<&F::Label3>("Carico", 8, 6, 50, 16).Clic<&F::Label3Click>(),
    Casella<&F::CheckBoxT0>("fattura differita (0)", 60, 4, 150),
    Casella<&F::CheckBoxT1>("fattura immed. (1)", 215, 4, 140),
    Casella<&F::CheckBoxT2>("manuale (2)", 360, 4, 100),
    Casella<&F::CheckBoxT6>("produzione (6)", 465, 4, 120),
    Ctrl<&F::Label4>("Vendita", 8, 28, 50, 16).Clic<&F::Label4Click>(),
    Casella<&F::CheckBoxT3>("fattura differita (3)", 60, 26, 150),
    Casella<&F::CheckBoxT4>("fattura immed. (4)", 215, 26, 140),
    Casella<&F::CheckBoxT5>("al dettaglio (5)", 360, 26, 100),
    Casella<&F::CheckBoxT7>("produzione (7)", 465, 26, 120),
    Ctrl<&F::Button1>("Tutti", 600, 4, 75, 25).Clic<&F::Button1Click>(),
    Ctrl<&F::BitBtn_Vis>("Visualizza", 690, 4, 90, 25).Clic<&F::BitBtn3Click>(),
    Ctrl<&F::CheckBox8>("numero da", 8, 56, 86, 17).Clic<&F::CheckBox8Click>(),
    Ctrl<&F::Edit_NumDa>("", 96, 54, 80, 21),
    Ctrl<&F::Edit_NumA>("", 180, 54, 80, 21),
    Ctrl<&F::CheckBox9>("data da", 280, 56, 70, 17).Clic<&F::CheckBox8Click>(),
    Ctrl<&F::DateTimePicker1>(nullptr, 352, 54, 100, 21),
    Ctrl<&F::DateTimePicker2>(nullptr, 456, 54, 100, 21),
    Ctrl<&F::Button_ug>("=", 560, 54, 22, 21).Suggerisce("Rende uguale la seconda data").Clic<&F::Button_ugClick>(),
    Ctrl<&F::CheckBox10>("Codice", 8, 84, 70, 17).Clic<&F::CheckBox8Click>(),
    Ctrl<&F::Edit_Codice>("", 80, 82, 130, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::SpeedButton1>("...", 212, 82, 22, 21).Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::CheckBox11>("Descriz.", 244, 84, 74, 17).Clic<&F::CheckBox8Click>(),
    Ctrl<&F::Edit_Descr>("", 320, 82, 160, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::JvXPButton2>("...", 482, 82, 22, 21).Clic<&F::JvXPButton2Click>(),
    Ctrl<&F::CheckBox12>("N. doc.", 514, 84, 66, 17).Clic<&F::CheckBox8Click>(),
    Ctrl<&F::Edit_Doc>("", 582, 82, 80, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::CheckBox13>("Cl/Forn", 672, 84, 70, 17).Clic<&F::CheckBox8Click>(),
    Ctrl<&F::Edit_Nome>("", 744, 82, 160, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
    Ctrl<&F::JvXPButton3>("...", 906, 82, 22, 21).Clic<&F::JvXPButton3Click>(),
    Ctrl<&F::RadioGroup1>(" Tipo movimento ", 8, 2, 600, 80)
        .Con([](TRadioGroup& g) { g.Columns = 3; })
        .Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::Label_Tipo>("", 8, 8, 300, 16).Condivide<&F::RadioGroup1>(),
    Ctrl<&F::CheckBox1>("Consentire la modifica", 620, 4, 180, 17).Clic<&F::CheckBox1Click>(),
    Ctrl<&F::BitBtn4>("Salva riga", 620, 26, 90, 25).Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn2>("Cancella riga", 714, 26, 90, 25).Clic<&F::BitBtn2Click>(),
    Ctrl<&F::JvXPButton1>("Larghezza colonne ottimale", 620, 56, 184, 25).Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::BitBtn5>("Help", 810, 26, 60, 25).Clic<&F::BitBtn5Click>(),
    Ctrl<&F::CheckBox16>("Nota", 810, 60, 60, 17).Clic<&F::CheckBox16Click>(),
    Ctrl<&F::RichEdit_Nota>(nullptr, 876, 2, 108, 96)
        .Al<&TControl::OnDblClick, &F::Label6DblClick>(),
    Ctrl<&F::Label_Art>("Articolo: ", 8, 88, 600, 16).Condivide<&F::RadioGroup1>(),
    Ctrl<&F::Panel1>().Allinea(alBottom, 41),
    Ctrl<&F::Label_Pos>("", 8, 12, 300, 16).Su<&F::Panel1>(),
    Ctrl<&F::Label_Anno>("Anno", 600, 12, 30, 16).Su<&F::Panel1>(),
    Ctrl<&F::SpinEdit_Anno>(nullptr, 634, 8, 70, 22).Su<&F::Panel1>().Con([](TSpinEdit& s) {
      s.MinValue = 1994, s.MaxValue = 2099;
    }),
    Ctrl<&F::BitBtn3>("Aggiorna", 720, 8, 81, 25).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn1>("Chiudi", 810, 8, 81, 25).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::ScrollBar1>().Allinea(alRight, 17).Con([](TScrollBar& s) {
      s.Kind = sbVertical;
      s.LargeChange = 10;
    }).Al<&TScrollBar::OnChange, &F::ScrollBar1Change>(),
    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = ColonnePm;
      g.RowCount = kRighe;
      g.FixedCols = 1;
      g.FixedRows = 1;
      g.DefaultDrawing = false;
      g.Options = g.Options | goColSizing;
    }),
};

bool TuttiTipi(const TFormPnotaM& f) {
  for (int t = 0; t < 8; ++t)
    if (!const_cast<TFormPnotaM&>(f).CasellaTipo(t)->Checked) return false;
  return true;
}
bool NessunaSelezione(const TFormPnotaM& f) {
  return !f.CheckBox8.Checked && !f.CheckBox9.Checked && !f.CheckBox10.Checked && !f.CheckBox11.Checked &&
         !f.CheckBox12.Checked && !f.CheckBox13.Checked;
}

int32_t NumeroOppure(const std::string& testo, int32_t predefinito) {
  bool errore = false;
  const int n = LeggiIntero(TogliSpazi(testo), errore);
  return errore ? predefinito : n;
}

int32_t ChiaveDi(TDateTime d) {
  int a, m, g;
  DecodeDate(d, a, m, g);
  return ChiaveData(g, m, a);
}

// A category cell: the number of its leading digits (at most three), 0 when none.
int NumeroCategoria(const std::string& testo) {
  const std::string cifre = EstraiNumeroCategoria(TogliSpazi(testo));
  return cifre.empty() ? 0 : std::stoi(cifre);
}

bool MovimentoCorrente(const TFormPnotaM& f) {
  return f.JvSg.Row >= 1 && !TogliSpazi(f.JvSg.Cells(ColPmNumero, f.JvSg.Row)).empty();
}

}  // namespace
}  // namespace qoPnotaM

void AzzeraStatoPnotaM() { StatoPnotaM = RecStatoPnotaM{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoPnotaM);

TFormPnotaM::TFormPnotaM() : TForm("TFormPnotaM") {
  DisponiFinestra(*this, qoPnotaM::kFinestra, qoPnotaM::kControlli);
  for (const TipoMovimentoMag& t : kTipiMovimentoMag) RadioGroup1.Items.Add(t.Caption);
  OnResize = Evento(this, &TFormPnotaM::FormResize);
  JvSg.OnClick = Evento(this, &TFormPnotaM::JvSgClick);
  JvSg.OnDblClick = Evento(this, &TFormPnotaM::JvSgDblClick);
  JvSg.OnKeyDown = Evento(this, &TFormPnotaM::JvSgKeyDown);
  JvSg.OnSetEditText = Evento(this, &TFormPnotaM::JvSgSetEditText);
  JvSg.OnDrawCell = Evento(this, &TFormPnotaM::JvSgDrawCell);
}

TCheckBox* TFormPnotaM::CasellaTipo(int tipo) {
  TCheckBox* c[8] = {&CheckBoxT0, &CheckBoxT1, &CheckBoxT2, &CheckBoxT3,
                     &CheckBoxT4, &CheckBoxT5, &CheckBoxT6, &CheckBoxT7};
  return tipo >= 0 && tipo < 8 ? c[tipo] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TFormPnotaM::BitBtn3Click(TObject*) {
  StatoPnotaM.AnnoMostrato = SpinEdit_Anno.Value;
  ImpostaScorrimentoPnotaMag(*this);
  CaricaPaginaPnotaMag(*this);
  AdattaColonneGrigliaJv(JvSg, 0, ColonnePm - 1, 0, JvSg.RowCount - 1, ColPmDescr, false);
}

void TFormPnotaM::ScrollBar1Change(TObject*) {
  if (!NoRicarica) CaricaPaginaPnotaMag(*this);
}

void TFormPnotaM::CheckBox1Click(TObject*) { ImpostaModificaPnotaMag(*this); }

void TFormPnotaM::BitBtn4Click(TObject*) {
  if (CheckBox1.Checked) SalvaRigaPnotaMag(*this);
}

void TFormPnotaM::BitBtn2Click(TObject*) {
  if (!CheckBox1.Checked || !qoPnotaM::MovimentoCorrente(*this)) return;
  for (int c = ColPmCodice; c <= ColPmNuovo; ++c) JvSg.Cells(c, JvSg.Row) = "";
  SalvaRigaPnotaMag(*this);
}

void TFormPnotaM::RadioGroup1Click(TObject*) {
  if (!CheckBox1.Checked || !qoPnotaM::MovimentoCorrente(*this) || RadioGroup1.ItemIndex < 0) return;
  JvSg.Cells(ColPmTipo, JvSg.Row) = FormattaSiglaMovimento(RadioGroup1.ItemIndex);
}

void TFormPnotaM::JvSgClick(TObject*) {
  AggiornaDettaglioRiga(*this);
  JvSg.Changed();
}

void TFormPnotaM::JvSgSetEditText(TObject*, int ACol, int ARow, const std::string&) {
  CelleDigitate.insert({ACol, ARow});
}

void TFormPnotaM::JvSgDblClick(TObject*) {
  if (!CheckBox1.Checked || !qoPnotaM::MovimentoCorrente(*this)) return;
  std::string valore;
  ScegliValoreCampo(1, ArchArticoli, JvSg.Cells(ColPmCodice, JvSg.Row), valore);
  JvSg.Cells(ColPmCodice, JvSg.Row) = valore;
  CercaArticoloPnotaMag(*this);
}

void TFormPnotaM::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN || !CheckBox1.Checked || !qoPnotaM::MovimentoCorrente(*this)) return;
  const int c = JvSg.Col, r = JvSg.Row;
  const std::string testo = JvSg.Cells(c, r);
  if (c == ColPmCodice) {
    CercaArticoloPnotaMag(*this);
  } else if (c == ColPmQta || c == ColPmPrezzo || c == ColPmCosto || c == ColPmSconto) {
    const int codice = c == ColPmQta      ? ParametriSys.FormatoQuantita
                       : c == ColPmPrezzo ? ParametriSys.FormatoPrezzi
                       : c == ColPmCosto  ? ParametriSys.FormatoCosti
                                          : OpzioniComuni.FormatoPercentuali;
    JvSg.Cells(c, r) = ControllaNumero(testo, codice);
  } else if (c >= ColPmCat0 && c < ColPmCitta) {
    const int n = qoPnotaM::NumeroCategoria(testo);
    JvSg.Cells(c, r) = n == 0 ? std::string() : std::to_string(n);
  } else if (c == ColPmNuovo) {
    const std::string s = Maiuscolo(testo);
    JvSg.Cells(c, r) = s == "S" || s == "N" ? s : std::string();
  }
  SalvaRigaPnotaMag(*this);
}

void TFormPnotaM::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == ColPmPrezzo ? clNavy : ACol == ColPmCosto ? clMaroon : ACol == ColPmSconto ? clRed : clBlack;
  TColor sfondo;
  if (ARow == JvSg.Row) {
    sfondo = ColoriFinestre.ColoreEvidenzia1;
  } else {
    const std::string tipo = std::string(JvSg.Cells(ColPmTipo, ARow)).substr(0, 1);
    const bool carico = tipo.empty() || tipo == "0" || tipo == "1" || tipo == "2" || tipo == "6";
    sfondo = carico ? ParametriSys.ColoreRigheGriglia : clWhite;
  }
  if (ACol == ColPmNumero || ACol == ColPmTipo) sfondo = RegolaLuminosita(sfondo, -12);
  if (ACol == ColPmDoc || ACol == ColPmNome) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  const bool destra = ACol == ColPmNumero || ACol == ColPmQta || ACol == ColPmPrezzo || ACol == ColPmCosto ||
                      ACol == ColPmSconto;
  if (destra)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void TFormPnotaM::Label3Click(TObject*) {
  const bool v = !CheckBoxT0.Checked;
  for (TCheckBox* c : {&CheckBoxT0, &CheckBoxT1, &CheckBoxT2, &CheckBoxT6}) c->Checked = v;
}

void TFormPnotaM::Label4Click(TObject*) {
  const bool v = !CheckBoxT3.Checked;
  for (TCheckBox* c : {&CheckBoxT3, &CheckBoxT4, &CheckBoxT5, &CheckBoxT7}) c->Checked = v;
}

void TFormPnotaM::Button1Click(TObject*) { SelezionaTuttiPnotaMag(*this); }
void TFormPnotaM::CheckBox8Click(TObject*) { MostraFiltriPnotaMag(*this); }
void TFormPnotaM::Button_ugClick(TObject*) { DateTimePicker2.Date = DateTimePicker1.Date(); }

void TFormPnotaM::SpeedButton1Click(TObject*) {
  std::string v;
  ScegliValoreCampo(1, ArchArticoli, Edit_Codice.Text, v);
  Edit_Codice.Text = v;
}
void TFormPnotaM::JvXPButton2Click(TObject*) {
  std::string v;
  ScegliValoreCampo(3, ArchArticoli, Edit_Descr.Text, v);
  Edit_Descr.Text = v;
}
void TFormPnotaM::JvXPButton3Click(TObject*) {
  std::string v;
  ScegliValoreCampo(1, CheckBoxT1.Checked ? ArchFornitori : ArchClienti, Edit_Nome.Text, v);
  Edit_Nome.Text = v;
}
void TFormPnotaM::JvXPButton1Click(TObject*) {
  AdattaColonneGrigliaJv(JvSg, 0, ColonnePm - 1, 0, JvSg.RowCount - 1, ColPmDescr, false);
}
void TFormPnotaM::CheckBox16Click(TObject*) {
  OpzioniGriglie.NoteAiutoOk = CheckBox16.Checked;
  RichEdit_Nota.Visible = CheckBox16.Checked;
  AggiornaDettaglioRiga(*this);
}
void TFormPnotaM::Label6DblClick(TObject*) {
  MostraNotaAiuto();
  NotaAiuto.PaginaNotaAiuto = -1;
  AggiornaDettaglioRiga(*this);
}
void TFormPnotaM::BitBtn5Click(TObject*) { ApriGuida("magazzino\\visualizza_pnota.html"); }
void TFormPnotaM::BitBtn1Click(TObject*) { ModalResult = mrCancel; }
void TFormPnotaM::FormResize(TObject*) { AltezzaRighePnotaMag(*this); }

// ---------------------------------------------------------------------------------------------
// Routines

void ApriPrimaNotaMagazzino() {
  if (!ControllaAccesso(12, true, true)) return;
  if (!CaricaArchiviTipo(AArticoli78)) return;
  if (StatoPnotaM.AnnoMostrato == 0) StatoPnotaM.AnnoMostrato = DataOggi.AnnoOggi;
  TFormPnotaM f;
  f.SpinEdit_Anno.Value = StatoPnotaM.AnnoMostrato;
  f.CheckBox1.Checked = false;
  InizializzaPnotaMag(f);
  CaricaPaginaPnotaMag(f);
  AdattaColonneGrigliaJv(f.JvSg, 0, ColonnePm - 1, 0, f.JvSg.RowCount - 1, ColPmDescr, false);
  AltezzaRighePnotaMag(f);
  ImpostaModificaPnotaMag(f);
  f.CheckBox16.Checked = OpzioniGriglie.NoteAiutoOk;
  f.PageControl1.ActivePage = &f.TabSheet2;
  NotaAiuto.PaginaNotaAiuto = -1;
  AggiornaDettaglioRiga(f);
  f.ShowModal();
}

void InizializzaPnotaMag(TFormPnotaM& f) {
  if (Categorie.VersioneCategorie == 0) CaricaCategorie(true);
  for (int c = 0; c < 12; ++c) f.JvSg.Cells(c, 0) = qoPnotaM::kTitoli[c];
  for (int i = 0; i < 7; ++i) f.JvSg.Cells(ColPmCat0 + i, 0) = LeggiTitoloCategoria(qoPnotaM::kCategorieColonne[i]);
  for (int i = 0; i < 5; ++i) f.JvSg.Cells(ColPmCitta + i, 0) = qoPnotaM::kTitoliFine[i];
  f.Edit_NumDa.Text = "1";
  f.Edit_NumA.Text = "99999999";
  const int anno = StatoPnotaM.AnnoMostrato;
  f.DateTimePicker1.Date = EncodeDate(anno, 1, 1);
  f.DateTimePicker2.Date = EncodeDate(anno, 12, 31);
  for (TEdit* e : {&f.Edit_Codice, &f.Edit_Descr, &f.Edit_Doc, &f.Edit_Nome}) e->Text = "";
  SelezionaTuttiPnotaMag(f);
}

void SelezionaTuttiPnotaMag(TFormPnotaM& f) {
  for (int t = 0; t < 8; ++t) f.CasellaTipo(t)->Checked = true;
  for (TCheckBox* c : {&f.CheckBox8, &f.CheckBox9, &f.CheckBox10, &f.CheckBox11, &f.CheckBox12, &f.CheckBox13})
    c->Checked = false;
  MostraFiltriPnotaMag(f);
  ImpostaScorrimentoPnotaMag(f);
}

void MostraFiltriPnotaMag(TFormPnotaM& f) {
  f.Edit_NumDa.Visible = f.Edit_NumA.Visible = f.CheckBox8.Checked;
  f.DateTimePicker1.Visible = f.DateTimePicker2.Visible = f.Button_ug.Visible = f.CheckBox9.Checked;
  f.Edit_Codice.Visible = f.SpeedButton1.Visible = f.CheckBox10.Checked;
  f.Edit_Descr.Visible = f.JvXPButton2.Visible = f.CheckBox11.Checked;
  f.Edit_Doc.Visible = f.CheckBox12.Checked;
  f.Edit_Nome.Visible = f.JvXPButton3.Visible = f.CheckBox13.Checked;
}

void ImpostaScorrimentoPnotaMag(TFormPnotaM& f) {
  f.NoRicarica = true;
  f.NumMovimenti = std::max(0, ContaMovimentiMag(StatoPnotaM.AnnoMostrato, false));
  int32_t basso = 1, alto = f.NumMovimenti;
  if (f.CheckBox8.Checked) {
    const int32_t da = qoPnotaM::NumeroOppure(f.Edit_NumDa.Text, 1);
    const int32_t a = qoPnotaM::NumeroOppure(f.Edit_NumA.Text, 99999999);
    if (da >= 2) basso = da;
    if (a < alto) alto = a;
  }
  basso = std::clamp(basso, 1, 99999999);
  alto = std::clamp(alto, 1, 99999999);
  if (alto < basso) alto = basso;
  const int posizione =
      qoPnotaM::TuttiTipi(f) && qoPnotaM::NessunaSelezione(f) ? std::max(basso, alto - 9) : basso;
  f.ScrollBar1.SetParams(posizione, basso, alto);
  f.NoRicarica = false;
}

bool FiltraMovimentoPnotaMag(const TFormPnotaM& f, const RecMovMag& m) {
  TFormPnotaM& g = const_cast<TFormPnotaM&>(f);
  if (m.TipoMov <= 7 && !g.CasellaTipo(m.TipoMov)->Checked) return false;
  if (f.CheckBox8.Checked) {
    if (m.NumRec < qoPnotaM::NumeroOppure(f.Edit_NumDa.Text, 1) ||
        m.NumRec > qoPnotaM::NumeroOppure(f.Edit_NumA.Text, 99999999))
      return false;
  }
  if (f.CheckBox9.Checked) {
    const int32_t k = ChiaveData(m.Giorno, m.Mese, m.Anno);
    if (k < f.Chiave1 || k > f.Chiave2) return false;
  }
  if (f.CheckBox10.Checked && Maiuscolo(m.CodArt) != f.Edit_Codice.Text()) return false;
  if (f.CheckBox11.Checked && Maiuscolo(m.DescrArt).find(f.Edit_Descr.Text()) == std::string::npos) return false;
  if (f.CheckBox12.Checked && Maiuscolo(m.NumDoc) != f.Edit_Doc.Text()) return false;
  if (f.CheckBox13.Checked && Maiuscolo(m.Nominativo).find(f.Edit_Nome.Text()) == std::string::npos) return false;
  return true;
}

void ScriviRigaPnotaMag(TFormPnotaM& f, int riga, const RecMovMag& m) {
  TStringGrid& g = f.JvSg;
  g.Cells(ColPmNumero, riga) = m.NumRec == 0 ? std::string() : FormattaIntero(m.NumRec);
  g.Cells(ColPmData, riga) = FormattaData(m.Giorno, m.Mese, m.Anno);
  g.Cells(ColPmCodice, riga) = m.CodArt;
  g.Cells(ColPmDescr, riga) = m.DescrArt;
  g.Cells(ColPmTipo, riga) = FormattaSiglaMovimento(m.TipoMov);
  g.Cells(ColPmQta, riga) = FormattaNumero(ParametriSys.FormatoQuantita, true, m.Qta);
  g.Cells(ColPmUm, riga) = m.UnMis;
  g.Cells(ColPmPrezzo, riga) = FormattaNumero(ParametriSys.FormatoPrezzi, true, m.Importo);
  g.Cells(ColPmCosto, riga) = FormattaNumero(ParametriSys.FormatoCosti, true, m.Costo);
  g.Cells(ColPmSconto, riga) = FormattaNumero(OpzioniComuni.FormatoPercentuali, true, m.Sconto);
  g.Cells(ColPmDoc, riga) = m.NumDoc;
  g.Cells(ColPmNome, riga) = m.Nominativo;
  const int32_t cat[7] = {m.CodProd0, m.CodProd1, m.CodProd2, m.CodProd3, m.CodCli1, m.CodCli2, m.CodCli3};
  for (int i = 0; i < 7; ++i)
    g.Cells(ColPmCat0 + i, riga) = cat[i] == 0 ? std::string() : FormattaCategoria(qoPnotaM::kCategorieColonne[i], cat[i]);
  g.Cells(ColPmCitta, riga) = m.Citta;
  g.Cells(ColPmProv, riga) = m.Prov;
  g.Cells(ColPmCap, riga) = m.Cap;
  g.Cells(ColPmZona, riga) = m.Zona;
  g.Cells(ColPmNuovo, riga) = m.NuovoCli ? "S" : "";
}

void CaricaPaginaPnotaMag(TFormPnotaM& f) {
  TStringGrid& g = f.JvSg;
  f.CelleDigitate.clear();
  for (int r = 1; r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, r) = "";
  f.Chiave1 = 0;
  f.Chiave2 = 99999999;
  if (f.CheckBox9.Checked) {
    f.Chiave1 = qoPnotaM::ChiaveDi(f.DateTimePicker1.Date);
    f.Chiave2 = qoPnotaM::ChiaveDi(f.DateTimePicker2.Date);
    // The page is still read: no movement passes.
    if (f.Chiave2 < f.Chiave1) MostraErrore("Intervallo errato");
  }
  const int anno = StatoPnotaM.AnnoMostrato;
  int32_t primo = 0;
  if (ApriPnotaMag(anno, true, false)) {
    try {
      const int32_t n = ContaRecordPnotaMag();
      int riga = 1;
      RecMovMag m;
      for (int32_t i = std::max<int32_t>(1, f.ScrollBar1.Position); i < n && riga < g.RowCount; ++i) {
        if (!LeggiMovimentoMag(i, m) || !FiltraMovimentoPnotaMag(f, m)) continue;
        if (primo == 0) primo = i;
        ScriviRigaPnotaMag(f, riga++, m);
      }
    } catch (const EInOutError& e) {
      ScriviLogDebug("CaricaPaginaPnotaMag", e.ErrorCode);
    }
    ChiudiPnot(anno);
  }
  if (primo > f.ScrollBar1.Position) {
    f.NoRicarica = true;
    f.ScrollBar1.Position = primo;
    f.NoRicarica = false;
  }
  f.Label_Pos.Caption = "Posizione " + FormattaIntero(f.ScrollBar1.Position) + "/" + FormattaIntero(f.ScrollBar1.Max);
  AggiornaDettaglioRiga(f);
}

void AggiornaDettaglioRiga(TFormPnotaM& f) {
  TStringGrid& g = f.JvSg;
  const bool movimento = qoPnotaM::MovimentoCorrente(f);
  const std::string descr = movimento ? g.Cells(ColPmDescr, g.Row) : std::string();
  const bool articolo = movimento && !TogliSpazi(descr).empty();
  f.Label_Art.Caption = "Articolo: " + descr;
  f.Label_Art.Visible = articolo;
  const bool modifica = f.CheckBox1.Checked;
  f.Label_Tipo.Visible = articolo && !modifica;
  f.RadioGroup1.Visible = modifica;
  if (articolo) {
    const std::string tipo = std::string(g.Cells(ColPmTipo, g.Row)).substr(0, 2);
    const int k = LeggiInteroOZero(TogliSpazi(tipo));
    if (k >= 0 && k < 8) {
      f.RadioGroup1.ItemIndex = k;
      f.Label_Tipo.Caption = kTipiMovimentoMag[k].Caption;
    }
  }
  CaricaNotaAiuto(f.RichEdit_Nota, f.CheckBox16.Checked, "FormPnMric", g.Col);
}

void ImpostaModificaPnotaMag(TFormPnotaM& f) {
  const bool m = f.CheckBox1.Checked;
  f.BitBtn4.Enabled = f.BitBtn2.Enabled = m;
  f.RadioGroup1.Visible = m;
  if (m) f.Label_Tipo.Visible = false;
  if (m)
    f.JvSg.Options = f.JvSg.Options | goEditing;
  else
    f.JvSg.Options = f.JvSg.Options & ~static_cast<TGridOptions>(goEditing);
  AggiornaDettaglioRiga(f);
}

void CercaArticoloPnotaMag(TFormPnotaM& f) {
  TStringGrid& g = f.JvSg;
  if (!ArchArticoli || !CercaArticoloCodici(g.Cells(ColPmCodice, g.Row))) return;
  const ELEM* e = ArchArticoli->PElemtr;
  std::string codice, descr;
  LeggiCampoElemento(ArchArticoli, e, TrovaCampoDef(ArchArticoli, 1), codice);
  LeggiCampoElemento(ArchArticoli, e, TrovaCampoDef(ArchArticoli, 3), descr);
  g.Cells(ColPmCodice, g.Row) = codice;
  g.Cells(ColPmDescr, g.Row) = descr;
}

bool SalvaRigaPnotaMag(TFormPnotaM& f) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1) return false;
  // Everything read first: a number or date that does not read stops the save before anything
  // is written or logged, and the grid keeps what was typed.
  bool errore = false;
  const int32_t numRec = LeggiIntero(TogliCarattere(' ', TogliCarattere('.', g.Cells(ColPmNumero, r))), errore);
  const int anno = StatoPnotaM.AnnoMostrato;
  // The row's registration as stored: what the grid does not show (the posting's item rule) is
  // kept, and the figures not typed keep their decimals.
  RecMovMag m;
  if (!errore && numRec > 0 && ApriPnotaMag(anno, true, false)) {
    try {
      if (numRec < ContaRecordPnotaMag() && !LeggiMovimentoMag(numRec, m)) m = RecMovMag{};
    } catch (const EInOutError& e) {
      ScriviLogDebug("SalvaRigaPnotaMag", e.ErrorCode);
      ChiudiPnot(anno);
      return false;
    }
    ChiudiPnot(anno);
  }
  const RecMovMag salvato = m;
  m.NumRec = numRec;
  int16_t giorno = 0, mese = 0, annoData = 0;
  if (!LeggiData(g.Cells(ColPmData, r), giorno, mese, annoData)) errore = true;
  // A typed day the calendar lacks (31/02) would be stored as such and sorted and shown wrongly.
  if (!TestoVuoto(g.Cells(ColPmData, r)) && (mese < 1 || mese > 12 || giorno < 1 || giorno > GiorniMese(mese, anno)))
    errore = true;
  m.Giorno = static_cast<uint16_t>(giorno);
  m.Mese = static_cast<uint16_t>(mese);
  m.Anno = static_cast<uint16_t>(anno);
  m.CodArt = std::string(g.Cells(ColPmCodice, r)).substr(0, 15);
  m.DescrArt = std::string(g.Cells(ColPmDescr, r)).substr(0, 72);
  m.UnMis = std::string(g.Cells(ColPmUm, r)).substr(0, 2);
  const std::string tipo = TogliSpazi(std::string(g.Cells(ColPmTipo, r)).substr(0, 2));
  m.TipoMov = static_cast<uint16_t>(tipo.empty() ? 0 : LeggiIntero(tipo, errore));
  auto numero = [&](int c, double memorizzato, int codice) {
    return LeggiNumeroSeDigitato(g.Cells(c, r), memorizzato, codice, true, f.CelleDigitate.count({c, r}) > 0, errore);
  };
  m.Qta = numero(ColPmQta, salvato.Qta, ParametriSys.FormatoQuantita);
  m.Importo = ControllaVendita(m.TipoMov) ? numero(ColPmPrezzo, salvato.Importo, ParametriSys.FormatoPrezzi) : 0;
  m.Costo = numero(ColPmCosto, salvato.Costo, ParametriSys.FormatoCosti);
  m.Sconto = numero(ColPmSconto, salvato.Sconto, OpzioniComuni.FormatoPercentuali);
  m.NumDoc = std::string(g.Cells(ColPmDoc, r)).substr(0, 10);
  m.Nominativo = std::string(g.Cells(ColPmNome, r)).substr(0, 48);
  int32_t* cat[7] = {&m.CodProd0, &m.CodProd1, &m.CodProd2, &m.CodProd3, &m.CodCli1, &m.CodCli2, &m.CodCli3};
  for (int i = 0; i < 7; ++i) *cat[i] = qoPnotaM::NumeroCategoria(g.Cells(ColPmCat0 + i, r));
  m.Citta = std::string(g.Cells(ColPmCitta, r)).substr(0, 22);
  m.Prov = std::string(g.Cells(ColPmProv, r)).substr(0, 2);
  m.Cap = std::string(g.Cells(ColPmCap, r)).substr(0, 5);
  m.Zona = std::string(g.Cells(ColPmZona, r)).substr(0, 5);
  m.NuovoCli = Maiuscolo(TogliSpazi(g.Cells(ColPmNuovo, r))) == "S" ? 1 : 0;
  if (errore) {
    SegnalaDatiErrati(true, "nei dati P.N.");
    return false;
  }
  // A registration blanked from the grid names no item, so no rule for finding one.
  if (TogliSpazi(m.CodArt).empty()) m.RegolaArticolo = 0;
  const std::string codice = m.CodArt, descr = m.DescrArt;
  if (!RiscriviMovimentoMag(m, false)) return false;
  ScriviLogArchivio(4, "Mod. " + f.Caption + " -> " + std::to_string(anno) + " Art. " + codice + " - " + descr);
  return true;
}

void AltezzaRighePnotaMag(TFormPnotaM& f) {
  TStringGrid& g = f.JvSg;
  const int h = g.ClientHeight() - 13;
  const int righe = g.RowCount;
  if (h <= 0 || righe <= 0) return;
  const int riga = h / righe;
  for (int r = 1; r < righe; ++r) g.RowHeights(r) = riga;
  g.RowHeights(0) = h - (righe - 1) * riga;
}
