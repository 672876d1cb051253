#include "common/qocalcdt.h"

#include <cmath>

#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qocalcdtForm.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/ExtCtrls2.h"

namespace {

const char* const kUnitaCalcDate[] = {"Giorni", "Settimane", "Mesi"};
const char* const kGiorniSettimana[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
const int kSecolo[] = {6, 5, 4, 3, 2, 1, 0, 6, 5, 4, 3, 2, 1, 0, 6, 5, 1, 6, 4, 2, 1, 6, 4, 2, 1, 6, 4, 2, 1};
const int kValoreMese[] = {1, 4, 4, 7, 2, 5, 7, 3, 6, 1, 4, 6};
constexpr int kAnnoMassimo = 2899;

int GiorniAnno(int anno) { return AnnoBisestileCalendario(anno) ? 366 : 365; }

// Day number on the calendar of this window, counted from 1 January of year 1.
long NumeroGiorno(int g, int m, int a) {
  long n = 0;
  for (int y = 1; y < a; ++y) n += GiorniAnno(y);
  for (int mm = 1; mm < m; ++mm) n += GiorniMeseCalendario(mm, a);
  return n + g;
}

void Avanza(int& g, int& m, int& a) {
  if (++g > GiorniMeseCalendario(m, a)) {
    g = 1;
    if (++m > 12) m = 1, ++a;
  }
}

void Arretra(int& g, int& m, int& a) {
  if (--g < 1) {
    if (--m < 1) m = 12, --a;
    g = GiorniMeseCalendario(m, a);
  }
}

long Arrotonda(double x) { return std::lround(std::nearbyint(x)); }

}  // namespace

bool AnnoBisestileCalendario(int anno) {
  if (anno < 1582) return anno % 4 == 0;
  return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

int GiorniMeseCalendario(int mese, int anno) {
  if (mese == 4 || mese == 6 || mese == 9 || mese == 11) return 30;
  if (mese == 2) return AnnoBisestileCalendario(anno) ? 29 : 28;
  return 31;
}

int GiornoSettimanaInizioMese(int mese, int anno) {
  if (mese == 10 && anno == 1582) return -1;
  // Before 1600 the weekdays follow the Julian calendar: its century values are those of the
  // Gregorian table's early centuries.
  const int c = anno / 100, d = anno % 100;
  int e = (d + d / 4) % 7;
  if (c <= 28) e += kSecolo[c];
  if ((mese == 1 || mese == 2) && AnnoBisestileCalendario(anno)) e -= 1;
  e = e % 7 + 1;
  int k = kValoreMese[mese - 1];
  k = (k % 7 == 0) ? 7 : k % 7;
  return (k + e + 4) % 7;
}

void SommaPeriodo(int& g, int& m, int& a, double quanti, int unita) {
  if (unita == 0 || unita == 1) {
    long n = Arrotonda(unita == 1 ? quanti * 7 : quanti);
    for (; n > 0; --n) Avanza(g, m, a);
    for (; n < 0; ++n) Arretra(g, m, a);
    return;
  }
  const long mesi = static_cast<long>(std::trunc(quanti));
  a += static_cast<int>(mesi / 12);
  m += static_cast<int>(mesi % 12);
  if (m > 12) m -= 12, ++a;
  if (m < 1) m += 12, --a;
  g += static_cast<int>(Arrotonda((quanti - static_cast<double>(mesi)) * 31));
  // The date stays valid whatever the carry: whole months move on, or back, until the day fits.
  while (g > GiorniMeseCalendario(m, a)) {
    g -= GiorniMeseCalendario(m, a);
    if (++m > 12) m = 1, ++a;
  }
  while (g < 1) {
    if (--m < 1) m = 12, --a;
    g += GiorniMeseCalendario(m, a);
  }
}

int GiorniTraDate(int g1, int m1, int a1, int g2, int m2, int a2) {
  return static_cast<int>(NumeroGiorno(g2, m2, a2) - NumeroGiorno(g1, m1, a1));
}

TFormCalcDate::TFormCalcDate() : TForm("TFormCalcDate") {
  Caption = "Calcola date";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(560, 392);

  UpDown2.SetBounds(8, 8, 17, 24);
  UpDown2.Min = 0;
  UpDown2.Max = 13;
  UpDown2.OnMouseUp = Evento(this, &TFormCalcDate::UpDownMouseUp);
  Panel1.SetBounds(26, 8, 96, 24);
  UpDown1.SetBounds(128, 8, 17, 24);
  UpDown1.Min = 0;
  UpDown1.Max = kAnnoMassimo;
  UpDown1.OnMouseUp = Evento(this, &TFormCalcDate::UpDownMouseUp);
  Panel2.SetBounds(146, 8, 56, 24);
  JvXPButton1.Caption = "Oggi";
  JvXPButton1.SetBounds(208, 8, 52, 24);
  JvXPButton1.OnClick = Evento(this, &TFormCalcDate::JvXPButton1Click);

  StringGrid1.SetBounds(8, 38, 252, 176);
  StringGrid1.Hint = "clic aggiorna data";
  StringGrid1.ColCount = 7;
  StringGrid1.RowCount = 7;
  StringGrid1.FixedCols = 1;
  StringGrid1.FixedRows = 0;
  StringGrid1.TopRow = 0;
  for (int c = 0; c < 7; ++c) StringGrid1.ColWidths(c) = 32;
  for (int r = 0; r < 7; ++r) StringGrid1.RowHeights(r) = 21;
  StringGrid1.OnSelectCell = Evento(this, &TFormCalcDate::StringGrid1SelectCell);
  StringGrid1.OnDblClick = Evento(this, &TFormCalcDate::StringGrid1DblClick);

  Panel3.SetBounds(268, 8, 284, 30);
  Panel3.Font.Size = 14;
  Panel3.Font.Style = fsBold;

  Label2.Caption = "dalla Data";
  Label2.SetBounds(268, 46, 90, 13);
  Edit1.SetBounds(268, 62, 90, 21);
  Edit1.OnKeyDown = Evento(this, &TFormCalcDate::Edit1KeyDown);
  Edit1.OnExit = Evento(this, &TFormCalcDate::Edit1Exit);
  Label3.SetBounds(364, 46, 90, 13);
  Edit2.SetBounds(364, 62, 90, 21);
  Edit2.OnClick = Evento(this, &TFormCalcDate::Edit2Click);
  Edit2.OnExit = Evento(this, &TFormCalcDate::Edit2Exit);
  Label5.SetBounds(460, 46, 90, 13);
  Edit3.SetBounds(460, 62, 70, 21);
  Edit3.ReadOnly = true;
  Edit3.OnClick = Evento(this, &TFormCalcDate::Edit3Click);
  JvXPButton3.Caption = "C";
  JvXPButton3.Hint = "Copia il risultato negli Appunti di windows";
  JvXPButton3.SetBounds(532, 62, 20, 21);
  JvXPButton3.OnClick = Evento(this, &TFormCalcDate::JvXPButton3Click);

  RadioGroup1.Caption = " Calcolo ";
  RadioGroup1.SetBounds(268, 92, 140, 64);
  RadioGroup1.Items.Add("Data");
  RadioGroup1.Items.Add("Giorni/Sett./Mesi");
  RadioGroup1.ItemIndex = 0;
  RadioGroup1.OnClick = Evento(this, &TFormCalcDate::RadioGroup1Click);
  RadioGroup2.SetBounds(414, 92, 138, 64);
  for (const char* u : kUnitaCalcDate) RadioGroup2.Items.Add(u);
  RadioGroup2.Columns = 1;
  RadioGroup2.ItemIndex = 2;
  RadioGroup2.OnClick = Evento(this, &TFormCalcDate::RadioGroup2Click);
  RadioGroup3.SetBounds(268, 162, 284, 86);
  RadioGroup3.Columns = 3;
  for (const char* q : {"1", "2", "3", "4", "5", "6", "7", "9", "10", "12", "15", "30"}) RadioGroup3.Items.Add(q);
  RadioGroup3.ItemIndex = 5;
  RadioGroup3.OnClick = Evento(this, &TFormCalcDate::RadioGroup3Click);
  Button1n.SetBounds(268, 256, 180, 27);
  Button1n.OnClick = Evento(this, &TFormCalcDate::Button1nClick);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn2, "Calcola e riporta", 8, Evento(this, &TFormCalcDate::BitBtn2Click));
  BitBtn2.Width = 130;
  PreparaBottone(BitBtn2n, "&Help", 380, Evento(this, &TFormCalcDate::BitBtn2nClick));
  BitBtn2n.Kind = bkHelp;
  PreparaBottone(BitBtn1n, "&Chiudi", 468, Evento(this, &TFormCalcDate::BitBtn1nClick));
  BitBtn1n.Cancel = true;

  OnShow = Evento(this, &TFormCalcDate::FormShow);
  Realign();
}

std::string TFormCalcDate::Unita() const {
  const int i = RadioGroup2.ItemIndex;
  return i >= 0 && i < 3 ? kUnitaCalcDate[i] : kUnitaCalcDate[2];
}

void TFormCalcDate::ImpostaEtichette(bool conValore) {
  const std::string u = Unita();
  if (RadioGroup1.ItemIndex == 0) {
    Label3.Caption = "+ " + u;
    Label5.Caption = "Data finale";
    Button1n.Caption = "Calcola data finale";
    if (conValore) Edit2.Text = "0";
    RadioGroup3.Visible = true;
  } else {
    Label5.Caption = u;
    Label3.Caption = "alla Data";
    Button1n.Caption = "Calcola N° " + u;
    if (conValore) Edit2.Text = TestoOggi;
    RadioGroup3.Visible = false;
  }
  Edit3.Text = "";
  RadioGroup3.Caption = " Somma " + u + " ";
  if (RadioGroup3.Visible && RadioGroup3.ItemIndex >= 0) Edit2.Text = RadioGroup3.Items[RadioGroup3.ItemIndex];
}

void TFormCalcDate::CalcolaDataFinale() {
  Edit1.Text = ControllaData(Edit1.Text);
  int16_t g = 0, m = 0, a = 0;
  if (!LeggiData(Edit1.Text, g, m, a)) {
    MostraErrore("Data errata");
    Edit3.Text = "";
    return;
  }
  double quanti = 0;
  if (!ConvertiTestoNumero(Edit2.Text, quanti, 10)) {
    MostraErrore("N° di giorni/mesi errato");
    Edit3.Text = "";
    return;
  }
  int gg = g, mm = m, aa = a;
  SommaPeriodo(gg, mm, aa, quanti, RadioGroup2.ItemIndex);
  Edit3.Text = FormattaData(gg, mm, aa);
  Panel3.Caption = Edit1.Text;
}

void TFormCalcDate::ContaPeriodo() {
  int16_t g1 = 0, m1 = 0, a1 = 0, g2 = 0, m2 = 0, a2 = 0;
  if (!LeggiData(Edit1.Text, g1, m1, a1) || !LeggiData(Edit2.Text, g2, m2, a2)) {
    MostraErrore("Data errata");
    Edit3.Text = "";
    return;
  }
  Edit1.Text = FormattaData(g1, m1, a1);
  Edit2.Text = FormattaData(g2, m2, a2);
  const int giorni = GiorniTraDate(g1, m1, a1, g2, m2, a2);
  switch (RadioGroup2.ItemIndex) {
    case 0: Edit3.Text = FormattaNumero(1, false, giorni); break;
    case 1: Edit3.Text = FormattaNumero(12, false, giorni / 7.0); break;
    default:
      Edit3.Text = FormattaNumero(12, false, (g2 - g1) / 31.0 + 12.0 * (a2 - a1) + (m2 - m1));
      break;
  }
  Panel3.Caption = Edit1.Text;
}

void TFormCalcDate::Calcola() {
  if (RadioGroup1.ItemIndex == 0)
    CalcolaDataFinale();
  else
    ContaPeriodo();
  DisegnaDaData();
}

void TFormCalcDate::Disegna(int mese, int anno) {
  int w = GiornoSettimanaInizioMese(mese, anno);
  if (w < 0) {
    MostraErrore("Periodo indefinito");
    return;
  }
  if (w == 0) w = 7;
  for (int c = 1; c < 7; ++c)
    for (int r = 0; r < 7; ++r) StringGrid1.Cells(c, r) = "";
  for (int n = 1; n <= GiorniMeseCalendario(mese, anno); ++n) {
    const int resto = (n + w - 1) % 7;
    StringGrid1.Cells((n + w - 2) / 7 + 1, resto == 0 ? 6 : resto - 1) = std::to_string(n);
  }
  Panel1.Caption = NomeMese(UpDown2.Position);
  Panel2.Caption = std::to_string(UpDown1.Position);
}

void TFormCalcDate::DisegnaDaData() {
  if (!CalendarioPronto || Edit1.Text == UltimaDisegnata) return;
  int16_t g = 0, m = 0, a = 0;
  if (!LeggiData(Edit1.Text, g, m, a)) {
    MostraErrore("Data errata");
    return;
  }
  UltimaDisegnata = Edit1.Text;
  if (GiornoSettimanaInizioMese(m, a) < 0) {
    MostraErrore("Periodo indefinito");
    return;
  }
  UpDown2.Position = m;
  UpDown1.Position = a % kAnnoMassimo;
  Disegna(m, a);
}

void TFormCalcDate::DisegnaDaContatori() {
  if (!CalendarioPronto) return;
  Disegna(UpDown2.Position, UpDown1.Position);
}

void TFormCalcDate::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormCalcDate::RadioGroup1Click(TObject*) { ImpostaEtichette(true); }
void TFormCalcDate::RadioGroup2Click(TObject*) { ImpostaEtichette(false); }
void TFormCalcDate::RadioGroup3Click(TObject*) {
  if (RadioGroup3.Visible && RadioGroup3.ItemIndex >= 0) Edit2.Text = RadioGroup3.Items[RadioGroup3.ItemIndex];
}

void TFormCalcDate::StringGrid1SelectCell(TObject*, int ACol, int ARow, bool&) {
  if (!CalendarioPronto || ACol < 1) return;
  const std::string giorno = StringGrid1.Cells(ACol, ARow);
  if (TestoVuoto(giorno)) return;
  const std::string data = FormattaData(std::stoi(giorno), UpDown2.Position, UpDown1.Position);
  if (ClicSuSeconda && RadioGroup1.ItemIndex == 1) {
    Edit2.Text = data;
  } else {
    Edit1.Text = data;
    Panel3.Caption = data;
  }
}

void TFormCalcDate::StringGrid1DblClick(TObject*) {
  if (BitBtn2.Visible) BitBtn2Click(&BitBtn2);
}

void TFormCalcDate::UpDownMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (UpDown2.Position == 0) {
    UpDown2.Position = 12;
    UpDown1.Position = std::max(1, UpDown1.Position - 1);
  } else if (UpDown2.Position == 13) {
    UpDown2.Position = 1;
    UpDown1.Position = std::min(kAnnoMassimo, UpDown1.Position + 1);
  }
  DisegnaDaContatori();
}

void TFormCalcDate::Edit1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  ClicSuSeconda = false;
  DisegnaDaData();
}

void TFormCalcDate::Edit1Exit(TObject*) {
  ClicSuSeconda = false;
  Edit1.Text = ControllaData(Edit1.Text);
  Panel3.Caption = Edit1.Text;
}

void TFormCalcDate::Edit2Click(TObject*) { DisegnaDaData(); }

void TFormCalcDate::Edit2Exit(TObject*) {
  ClicSuSeconda = true;
  if (RadioGroup1.ItemIndex == 1)
    Edit2.Text = ControllaData(Edit2.Text);
  else
    Edit2.Text = RiformattaNumero(Edit2.Text, 17, true);
}

void TFormCalcDate::Edit3Click(TObject*) { Calcola(); }

void TFormCalcDate::JvXPButton1Click(TObject*) {
  Edit1.Text = TestoOggi;
  Panel3.Caption = TestoOggi;
  DisegnaDaData();
}

void TFormCalcDate::JvXPButton3Click(TObject*) { Clipboard().SetAsText(Edit3.Text); }
void TFormCalcDate::Button1nClick(TObject*) { Calcola(); }

void TFormCalcDate::BitBtn2Click(TObject*) {
  if (Edit3.Visible) Calcola();
  Riportato = true;
  ModalResult = mrOk;
}

void TFormCalcDate::BitBtn2nClick(TObject*) { ApriGuida("utilita/calcola_date.html"); }
void TFormCalcDate::BitBtn1nClick(TObject*) { ModalResult = mrCancel; }

std::string MostraCalcolaDate(const std::string& data, bool riporta, bool soloScelta) {
  TFormCalcDate f;
  AggiornaDataOggi();
  f.TestoOggi = ControllaData(FormattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi));
  f.DataIniziale = TestoVuoto(data) ? f.TestoOggi : data;
  for (int r = 0; r < 7; ++r) f.StringGrid1.Cells(0, r) = kGiorniSettimana[r];
  // The selection rests on the last cell, so that the first click on a day is a change of cell.
  f.StringGrid1.Selection = TGridRect{6, 6, 6, 6};
  f.Edit1.Text = f.DataIniziale;
  f.Panel3.Caption = f.DataIniziale;
  f.Edit2.Text = f.TestoOggi;
  f.Edit3.Text = "";
  f.Panel1.Caption = "";
  f.Panel2.Caption = "";
  f.ImpostaEtichette(true);
  f.CalendarioPronto = true;
  f.DisegnaDaData();
  f.BitBtn2.Visible = riporta || soloScelta;
  if (soloScelta) {
    f.BitBtn2.Caption = "Riporta data";
    for (TControl* c : std::initializer_list<TControl*>{&f.Edit1, &f.Edit2, &f.Edit3, &f.Label2, &f.Label3, &f.Label5,
                                                        &f.JvXPButton3, &f.RadioGroup1, &f.RadioGroup2,
                                                        &f.RadioGroup3, &f.Button1n})
      c->Visible = false;
    f.Height = 270;
  } else {
    f.Height = 420;
  }
  f.ShowModal();
  if (!f.Riportato) return data;
  if (soloScelta) return f.Panel3.Caption;
  if (riporta) return f.Edit3.Text;
  return data;
}
