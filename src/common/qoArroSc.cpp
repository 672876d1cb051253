#include "common/qoArroSc.h"

#include "common/HelpHtml.h"
#include "common/qoArroScForm.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"

namespace {

const char* const ParoleCifre[] = {"una cifra/", "due cifre/", "tre cifre/", "quattro cifre/", "sei cifre/"};
const char* const ParoleUnita[] = {"Senza punti migliaia", "Unità", "Decine", "Centinaia", "Migliaia",
                                   "Unità,00", "Decine,00", "Centinaia,00", "Migliaia,00"};

std::string ParolaCifre(int i) { return i >= 0 && i <= 3 ? ParoleCifre[i] : ParoleCifre[4]; }

std::string ParolaVisualizza(int i) {
  switch (i) {
    case 0: return "se diverse da zero";
    case 1: return "quante ne servono";
    case 2: return "sempre";
    case 4: return "se serve";
    default: return "minimo due";
  }
}

std::string Decimale(int cifre, int visualizza) { return "Decimale/" + ParolaCifre(cifre) + ParolaVisualizza(visualizza); }

// Index of the digits choice: uno, due, tre, quattro, sei.
enum { kUno, kDue, kTre, kQuattro, kSei };
constexpr int kAltro = 5;
constexpr int kMinimoDue = 3;

}  // namespace

void DescriviArrotondamento(int codice, std::string& testo) {
  if (codice >= 10 && codice <= 20)
    testo = Decimale((codice - 10) / 3 + 1, (codice - 10) % 3);
  else if (codice == 21)
    testo = Decimale(0, 4);
  else if (codice == 22)
    testo = Decimale(0, 2);
  else if (codice == 23)
    testo = Decimale(2, 3);
  else if (codice == 24)
    testo = Decimale(3, 3);
  else if (codice >= 25 && codice <= 28)
    testo = Decimale(4, codice - 25);
  else if (codice == 29 || codice == 30)
    testo.clear();
  else if (codice < 0)
    testo = "Intero/di " + FormattaNumero(1, false, -static_cast<double>(codice));
  else
    testo = std::string("Intero/") + ParoleUnita[codice % 9];
}

std::string DescriviArrotondamento(int codice) {
  std::string t;
  DescriviArrotondamento(codice, t);
  return t;
}

// ---------------------------------------------------------------------------------------------
// The dialog

TFormArroSc::TFormArroSc() : TForm("TFormArroSc") {
  Caption = "Arrotondamento";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(372, 300);

  PageControl1.SetBounds(8, 8, 356, 186);
  TabSheet1.Caption = "Interi";
  TabSheet2.Caption = "Decimali";
  PageControl1.OnChanging = Evento(this, &TFormArroSc::PageControl1Changing);
  PageControl1.OnChange = Evento(this, &TFormArroSc::PageControl1Change);

  RadioGroup1.SetBounds(8, 6, 160, 146);
  for (const char* s : {"Senza punti migliaia", "Unità", "Decine", "Centinaia", "Migliaia", "Altro"}) RadioGroup1.Items.Add(s);
  RadioGroup1.OnClick = Evento(this, &TFormArroSc::RadioGroup1Click);
  RadioGroup2.SetBounds(178, 6, 162, 64);
  for (const char* s : {"Senza cifre decimali", "Con due zeri (...,00)"}) RadioGroup2.Items.Add(s);
  RadioGroup2.ItemIndex = 0;
  RadioGroup2.OnClick = Evento(this, &TFormArroSc::RadioGroup2Click);
  Label1.Caption = "Arrotondare esattamente di";
  Label1.SetBounds(178, 88, 162, 13);
  Edit1.SetBounds(178, 104, 120, 21);
  Edit1.Alignment = taRightJustify;
  Edit1.OnKeyDown = Evento(this, &TFormArroSc::Edit1KeyDown);
  Edit1.OnExit = Evento(this, &TFormArroSc::Edit1Exit);

  RadioGroup3.Caption = " Cifre ";
  RadioGroup3.SetBounds(8, 6, 120, 146);
  for (const char* s : {"uno", "due", "tre", "quattro", "sei"}) RadioGroup3.Items.Add(s);
  RadioGroup3.OnClick = Evento(this, &TFormArroSc::RadioGroup3Click);
  RadioGroup4.Caption = " Visualizzare le cifre decimali ";
  RadioGroup4.SetBounds(138, 6, 202, 146);
  RadioGroup4.OnClick = Evento(this, &TFormArroSc::RadioGroup4Click);
  // The form's defaults: "uno" and its first display.
  RadioGroup3.ItemIndex = kUno;
  RiempiVisualizza(kUno);
  RadioGroup4.ItemIndex = 0;

  Label2.Caption = "Esempio: il numero";
  Label2.SetBounds(12, 206, 110, 13);
  Edit_Esempio.SetBounds(124, 202, 90, 21);
  Edit_Esempio.Alignment = taRightJustify;
  Edit_Esempio.OnChange = Evento(this, &TFormArroSc::Edit_EsempioChange);
  Edit_Esempio.OnKeyDown = Evento(this, &TFormArroSc::Edit_EsempioKeyDown);
  Label3.Caption = "risulterà";
  Label3.SetBounds(222, 206, 50, 13);
  Edit_Risultato.SetBounds(274, 202, 90, 21);
  Edit_Risultato.ReadOnly = true;
  Edit_Risultato.Alignment = taRightJustify;
  Edit_Risultato.Hint = "Ricalcola";
  Edit_Risultato.OnClick = Evento(this, &TFormArroSc::Edit_RisultatoClick);
  CheckBox1.Caption = "Utilizza i decimali";
  CheckBox1.SetBounds(12, 232, 150, 17);
  CheckBox1.Visible = false;

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "&OK", 56, Evento(this, &TFormArroSc::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "&Annulla", 146, Evento(this, &TFormArroSc::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;
  PreparaBottone(BitBtn3, "Help", 236, Evento(this, &TFormArroSc::BitBtn3Click));
  BitBtn3.Kind = bkHelp;
  HelpFile = "utilita\\arrotondamenti.html";

  OnShow = Evento(this, &TFormArroSc::FormShow);
  Realign();
}

void TFormArroSc::RiempiVisualizza(int cifre) {
  RadioGroup4.Items.Clear();
  if (cifre == kUno) {
    RadioGroup4.Items.Add("se serve");
    RadioGroup4.Items.Add("sempre");
  } else {
    for (const char* s : {"se diverse da zero", "quante ne servono", "sempre"}) RadioGroup4.Items.Add(s);
    if (cifre != kDue) RadioGroup4.Items.Add("minimo due");
  }
  RadioGroup4.ItemIndex = -1;
  RadioGroup4.Changed();
}

void TFormArroSc::Prepara(int codice) {
  CodiceIniziale = Risultato = codice;
  const bool decimali = codice >= 10 && codice <= 30;
  CheckBox1.Checked = decimali;
  PageControl1.ActivePage = decimali ? &TabSheet2 : &TabSheet1;
  Edit_Esempio.Text = "1263,4264";
  if (codice < 0) {
    Edit1.Text = FormattaNumero(1, false, -static_cast<double>(codice));
    RadioGroup1.ItemIndex = kAltro;
  } else {
    Edit1.Text = "1";
    if (decimali) {
      int cifre = -1, vis = -1;
      if (codice <= 20) {
        cifre = (codice - 10) / 3 + 1;
        vis = (codice - 10) % 3;
      } else if (codice == 21 || codice == 22) {
        cifre = kUno;
        vis = codice - 21;
      } else if (codice == 23 || codice == 24) {
        cifre = codice == 23 ? kTre : kQuattro;
        vis = kMinimoDue;
      } else if (codice <= 28) {
        cifre = kSei;
        vis = codice - 25;
      }
      if (cifre >= 0) {
        RadioGroup3.ItemIndex = cifre;
        RiempiVisualizza(cifre);
        RadioGroup4.ItemIndex = vis;
      }
    } else {
      int c = codice % 9;
      if (c == 0) {
        RadioGroup1.ItemIndex = 0;
      } else {
        RadioGroup1.ItemIndex = (c - 1) % 4 + 1;
        RadioGroup2.ItemIndex = c > 4 ? 1 : 0;
      }
    }
  }
  AggiornaVisibilita();
  CalcolaEsempio();
}

void TFormArroSc::AggiornaVisibilita() {
  const bool altro = RadioGroup1.ItemIndex == kAltro;
  Edit1.Visible = altro;
  Label1.Visible = altro;
  RadioGroup2.Visible = RadioGroup1.ItemIndex >= 1 && RadioGroup1.ItemIndex <= 4;
  Edit1.Changed();
  Label1.Changed();
  RadioGroup2.Changed();
}

int TFormArroSc::CodiceDaControlli() {
  if (CheckBox1.Checked) {
    const int cifre = RadioGroup3.ItemIndex, vis = RadioGroup4.ItemIndex;
    if (cifre == kUno) return vis == 0 ? 21 : 22;
    if (cifre == kSei) return 25 + vis;
    if (vis == kMinimoDue) return cifre == kTre ? 23 : 24;
    return vis + 3 * cifre + 7;
  }
  const int u = RadioGroup1.ItemIndex;
  if (u == kAltro) return -LeggiInteroAvvisa(Edit1.Text);
  if (u >= 1 && u <= 4) return u + 4 * (RadioGroup2.ItemIndex == 1 ? 1 : 0);
  return 0;
}

void TFormArroSc::CalcolaEsempio() {
  bool errore = false;
  double x = LeggiNumero(Edit_Esempio.Text, 16, errore);
  if (errore) {
    MostraErrore("Il numero dell'esempio è errato");
    Edit_Risultato.Text = "";
    return;
  }
  Edit_Risultato.Text = FormattaNumero(CodiceDaControlli(), false, x);
}

void TFormArroSc::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormArroSc::RadioGroup1Click(TObject*) {
  AggiornaVisibilita();
  CalcolaEsempio();
}
void TFormArroSc::RadioGroup2Click(TObject*) { CalcolaEsempio(); }
void TFormArroSc::RadioGroup3Click(TObject*) {
  // No display entry is chosen until the user picks one.
  RiempiVisualizza(RadioGroup3.ItemIndex);
  CalcolaEsempio();
}
void TFormArroSc::RadioGroup4Click(TObject*) { CalcolaEsempio(); }

void TFormArroSc::PageControl1Changing(TObject*, bool&) {
  CheckBox1.Checked = PageControl1.ActivePage() == &TabSheet1;
}
void TFormArroSc::PageControl1Change(TObject*) { CalcolaEsempio(); }

void TFormArroSc::Edit_EsempioChange(TObject*) {
  // While typing a number is often incomplete: no error box for every keystroke.
  bool errore = false;
  double x = LeggiNumero(Edit_Esempio.Text, 16, errore);
  Edit_Risultato.Text = errore ? std::string() : FormattaNumero(CodiceDaControlli(), false, x);
}

void TFormArroSc::Edit_EsempioKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN || key == VK_SPACE || key == VK_TAB) CalcolaEsempio();
}
void TFormArroSc::Edit_RisultatoClick(TObject*) { CalcolaEsempio(); }

void TFormArroSc::Edit1KeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_RETURN) {
    Edit1.Text = RiformattaNumero(Edit1.Text, 1, false);
    CalcolaEsempio();
  }
}
void TFormArroSc::Edit1Exit(TObject*) {
  Edit1.Text = RiformattaNumero(Edit1.Text, 17, false);
  CalcolaEsempio();
}

void TFormArroSc::BitBtn1Click(TObject*) {
  Risultato = CodiceDaControlli();
  ModalResult = mrOk;
}
void TFormArroSc::BitBtn2Click(TObject*) {
  Risultato = CodiceIniziale;
  ModalResult = mrCancel;
}
void TFormArroSc::BitBtn3Click(TObject*) {
  ApriGuida(HelpFile);
}

int ChiediArrotondamento(const std::string& cosa, int codice) {
  TFormArroSc f;
  f.Caption = "Arrotondamento: " + cosa;
  f.Prepara(codice);
  return f.ShowModal() == mrOk ? f.Risultato : codice;
}
