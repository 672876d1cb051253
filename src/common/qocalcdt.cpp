/*
 * Adds periods to dates, measures the time between two dates and shows a month calendar for
 * picking them. The free functions at the top do the arithmetic on day, month and year and know
 * nothing of the window. In TFormCalcDate, RadioGroup1 selects the direction: 0 adds the amount in
 * Edit2 to the date in Edit1, 1 measures from Edit1 to Edit2, and Calcola sends the work to the
 * matching method. The grid is drawn either from Edit1 or from the two counters. MostraCalcolaDate
 * must fill the controls before it raises CalendarioPronto, which holds back drawing and day
 * clicks until then.
 */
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
#include "platform/ui/Layout.h"

namespace qocalcdt {
namespace {

const char* const kUnitaCalcDate[] = {"Giorni", "Settimane", "Mesi"};
const char* const kGiorniSettimana[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
// Indexed by year / 100. The 29 entries reach century 28, which is why kAnnoMassimo is 2899;
// raising that limit means extending this table.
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

// The month, and if need be the year, is stepped back before its length is read: from 1 March 2024
// the day drops to 0, the month becomes 2 and the day becomes 29.
void Arretra(int& g, int& m, int& a) {
  if (--g < 1) {
    if (--m < 1) m = 12, --a;
    g = GiorniMeseCalendario(m, a);
  }
}

// In the default rounding mode nearbyint takes halves to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4; lround alone would give 3 for 2.5. By then lround only converts a whole number.
long Arrotonda(double x) { return std::lround(std::nearbyint(x)); }

}  // namespace
}  // namespace qocalcdt

// The century exception applies from 1582 on: 1500 is a leap year here, 1900 is not, 2000 is.
bool AnnoBisestileCalendario(int anno) {
  if (anno < 1582) return anno % 4 == 0;
  return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

int GiorniMeseCalendario(int mese, int anno) {
  if (mese == 4 || mese == 6 || mese == 9 || mese == 11) return 30;
  if (mese == 2) return AnnoBisestileCalendario(anno) ? 29 : 28;
  return 31;
}

// Returns 1 for Monday to 6 for Saturday and 0 for Sunday, or -1 for October 1582, the month of
// the calendar change, which callers must test before drawing. mese has to be 1 to 12 because it
// indexes kValoreMese. For January 2024, e starts as (24 + 6) % 7 = 2, the century adds 1 and the
// leap year takes 1 off, so e becomes 3; with k = 1 the result is (1 + 3 + 4) % 7 = 1, a Monday.
int GiornoSettimanaInizioMese(int mese, int anno) {
  if (mese == 10 && anno == 1582) return -1;
  // Before 1600 the weekdays follow the Julian calendar: its century values are those of the
  // Gregorian table's early centuries.
  const int c = anno / 100, d = anno % 100;
  int e = (d + d / 4) % 7;
  if (c <= 28) e += qocalcdt::kSecolo[c];
  // This can leave e at -1. The next line then gives 0, and since k is at least 1 the final sum
  // stays positive, so the remainder cannot be mistaken for the -1 result.
  if ((mese == 1 || mese == 2) && AnnoBisestileCalendario(anno)) e -= 1;
  e = e % 7 + 1;
  int k = qocalcdt::kValoreMese[mese - 1];
  k = (k % 7 == 0) ? 7 : k % 7;
  return (k + e + 4) % 7;
}

// Changes the date in place; quanti may be negative or fractional. Unit 0 is days, 1 is weeks, and
// anything else, including the -1 of an empty selection, is months. The date passed in must be
// valid, because the stepping functions look up the length of its month.
void SommaPeriodo(int& g, int& m, int& a, double quanti, int unita) {
  if (unita == 0 || unita == 1) {
    // Weeks are turned into days before rounding, so 1.5 weeks is 10.5 days and rounds to 10.
    long n = qocalcdt::Arrotonda(unita == 1 ? quanti * 7 : quanti);
    for (; n > 0; --n) qocalcdt::Avanza(g, m, a);
    for (; n < 0; ++n) qocalcdt::Arretra(g, m, a);
    return;
  }
  const long mesi = static_cast<long>(std::trunc(quanti));
  a += static_cast<int>(mesi / 12);
  // The remainder keeps the sign of mesi and lies between -11 and 11, so m ends up between -10 and
  // 23 and a single correction of 12 is enough either way.
  m += static_cast<int>(mesi % 12);
  if (m > 12) m -= 12, ++a;
  if (m < 1) m += 12, --a;
  // A fraction of a month is taken as that part of 31 days. 31 January 2024 plus 1.5 months gives
  // month 2 and day 31 + 16 = 47; the loop below takes off the 29 days of February and ends on 18
  // March.
  g += static_cast<int>(qocalcdt::Arrotonda((quanti - static_cast<double>(mesi)) * 31));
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

// The first day is not counted: 1 to 31 January gives 30. The result is negative when the second
// date is the earlier one.
int GiorniTraDate(int g1, int m1, int a1, int g2, int m2, int a2) {
  return static_cast<int>(qocalcdt::NumeroGiorno(g2, m2, a2) - qocalcdt::NumeroGiorno(g1, m1, a1));
}

namespace qocalcdt {
namespace {

using F = TFormCalcDate;
constexpr DatiFinestra kFinestra{.Caption = "Calcola date", .Larghezza = 560, .Altezza = 392, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// UpDown2 runs from 0 to 13, one step past each end of the year, so that UpDownMouseUp can
// recognise a move into the neighbouring year.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::UpDown2>(nullptr, 8, 8, 17, 24)
        .Con([](TUpDown& u) { u.Min = 0, u.Max = 13; })
        .Al<&TControl::OnMouseUp, &F::UpDownMouseUp>(),
    Ctrl<&F::Panel1>(nullptr, 26, 8, 96, 24),
    Ctrl<&F::UpDown1>(nullptr, 128, 8, 17, 24)
        .Con([](TUpDown& u) { u.Min = 0, u.Max = kAnnoMassimo; })
        .Al<&TControl::OnMouseUp, &F::UpDownMouseUp>(),
    Ctrl<&F::Panel2>(nullptr, 146, 8, 56, 24),
    Ctrl<&F::JvXPButton1>("Oggi", 208, 8, 52, 24).Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::StringGrid1>(nullptr, 8, 38, 252, 176)
        .Suggerisce("clic aggiorna data")
        .Con([](TStringGrid& g) {
          // The grid lies on its side: rows are weekdays and columns are weeks, with the day names
          // in fixed column 0. Six week columns are enough even for 31 days starting on a Sunday.
          g.ColCount = 7;
          g.RowCount = 7;
          g.FixedCols = 1;
          g.FixedRows = 0;
          g.TopRow = 0;
          for (int c = 0; c < 7; ++c) g.ColWidths(c) = 32;
          for (int r = 0; r < 7; ++r) g.RowHeights(r) = 21;
        })
        .Al<&TStringGrid::OnSelectCell, &F::StringGrid1SelectCell>()
        .Al<&TControl::OnDblClick, &F::StringGrid1DblClick>(),
    Ctrl<&F::Panel3>(nullptr, 268, 8, 284, 30).Con([](TPanel& p) {
      p.Font.Size = 14;
      p.Font.Style = fsBold;
    }),
    Ctrl<&F::Label2>("dalla Data", 268, 46, 90, 13),
    Ctrl<&F::Edit1>(nullptr, 268, 62, 90, 21)
        .Al<&TWinControl::OnKeyDown, &F::Edit1KeyDown>()
        .Al<&TWinControl::OnExit, &F::Edit1Exit>(),
    Ctrl<&F::Label3>(nullptr, 364, 46, 90, 13),
    Ctrl<&F::Edit2>(nullptr, 364, 62, 90, 21).Clic<&F::Edit2Click>().Al<&TWinControl::OnExit, &F::Edit2Exit>(),
    Ctrl<&F::Label5>(nullptr, 460, 46, 90, 13),
    Ctrl<&F::Edit3>(nullptr, 460, 62, 70, 21).Con([](TEdit& e) { e.ReadOnly = true; }).Clic<&F::Edit3Click>(),
    Ctrl<&F::JvXPButton3>("C", 532, 62, 20, 21)
        .Suggerisce("Copia il risultato negli Appunti di windows")
        .Clic<&F::JvXPButton3Click>(),
    Ctrl<&F::RadioGroup1>(" Calcolo ", 268, 92, 140, 64)
        .Con([](TRadioGroup& g) {
          g.Items.Add("Data");
          g.Items.Add("Giorni/Sett./Mesi");
          g.ItemIndex = 0;
        })
        .Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::RadioGroup2>(nullptr, 414, 92, 138, 64)
        .Con([](TRadioGroup& g) {
          for (const char* u : kUnitaCalcDate) g.Items.Add(u);
          g.Columns = 1;
          g.ItemIndex = 2;
        })
        .Clic<&F::RadioGroup2Click>(),
    Ctrl<&F::RadioGroup3>(nullptr, 268, 162, 284, 86)
        .Con([](TRadioGroup& g) {
          g.Columns = 3;
          for (const char* q : {"1", "2", "3", "4", "5", "6", "7", "9", "10", "12", "15", "30"}) g.Items.Add(q);
          g.ItemIndex = 5;
        })
        .Clic<&F::RadioGroup3Click>(),
    Ctrl<&F::Button1n>(nullptr, 268, 256, 180, 27).Clic<&F::Button1nClick>(),
    Ctrl<&F::BitBtn2>("Calcola e riporta", 8, 8, 130, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn2n>("&Help", 380, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Con([](TBitBtn& b) { b.Kind = bkHelp; }),
    Ctrl<&F::BitBtn1n>("&Chiudi", 468, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qocalcdt

TFormCalcDate::TFormCalcDate() : TForm("TFormCalcDate") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn1n, .Aiuto = &BitBtn2n, .Simboli = false});
  Cornice.PaginaGuida = "utilita/calcola_date.html";
  DisponiFinestra(*this, qocalcdt::kFinestra, qocalcdt::kControlli);
}

// Without a valid selection the unit is "Mesi", in line with SommaPeriodo and ContaPeriodo, which
// also treat other indexes as months.
std::string TFormCalcDate::Unita() const {
  const int i = RadioGroup2.ItemIndex;
  return i >= 0 && i < 3 ? qocalcdt::kUnitaCalcDate[i] : qocalcdt::kUnitaCalcDate[2];
}

// conValore is true when the mode changes, because Edit2 then switches between an amount and a
// date and its old content no longer fits. A change of unit alone passes false, which keeps a
// second date already entered.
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
  // While the quick amounts are shown, the selected one overrides the "0" written above, even when
  // conValore is false.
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
  // LeggiData fills int16_t values, while SommaPeriodo takes references to int, hence the copies.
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
      // Uses the same 31-day month as SommaPeriodo. From 15 January to 20 March 2024 it is 5 / 31
      // + 0 + 2, about 2.16; a smaller end day makes the first term negative and lowers the total.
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

// The two headings are read from the counters, not from the parameters, so a caller must set
// UpDown2 and UpDown1 to the same month and year first.
void TFormCalcDate::Disegna(int mese, int anno) {
  int w = GiornoSettimanaInizioMese(mese, anno);
  if (w < 0) {
    MostraErrore("Periodo indefinito");
    return;
  }
  // Sunday becomes 7 so that the first of the month falls in the last row of the first week. With
  // w = 1, day 7 has remainder 0 and goes to column 1, row 6; day 8 goes to column 2, row 0.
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
  // The text drawn last is remembered, so handlers can call this freely without redrawing or
  // repeating an error for an unchanged date.
  if (!CalendarioPronto || Edit1.Text == UltimaDisegnata) return;
  int16_t g = 0, m = 0, a = 0;
  if (!LeggiData(Edit1.Text, g, m, a)) {
    MostraErrore("Data errata");
    return;
  }
  // Recorded before the October 1582 test, so that month reports its error once and not again at
  // each later call with the same text.
  UltimaDisegnata = Edit1.Text;
  if (GiornoSettimanaInizioMese(m, a) < 0) {
    MostraErrore("Periodo indefinito");
    return;
  }
  UpDown2.Position = m;
  UpDown1.Position = a % qocalcdt::kAnnoMassimo;
  Disegna(m, a);
}

void TFormCalcDate::DisegnaDaContatori() {
  if (!CalendarioPronto) return;
  Disegna(UpDown2.Position, UpDown1.Position);
}

void TFormCalcDate::RadioGroup1Click(TObject*) { ImpostaEtichette(true); }
void TFormCalcDate::RadioGroup2Click(TObject*) { ImpostaEtichette(false); }
void TFormCalcDate::RadioGroup3Click(TObject*) {
  if (RadioGroup3.Visible && RadioGroup3.ItemIndex >= 0) Edit2.Text = RadioGroup3.Items[RadioGroup3.ItemIndex];
}

// Column 0 holds the day names and cells outside the month are empty; both are skipped, so stoi
// only meets numbers written by Disegna. ClicSuSeconda tells which date field was left last and
// sends the day to Edit2, but only while Edit2 holds a date.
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

// Serves both counters. One step below January 2024 arrives as position 0 and becomes December
// 2023; position 13 becomes January of the next year. In these moves the year is held between 1
// and kAnnoMassimo.
void TFormCalcDate::UpDownMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (UpDown2.Position == 0) {
    UpDown2.Position = 12;
    UpDown1.Position = std::max(1, UpDown1.Position - 1);
  } else if (UpDown2.Position == 13) {
    UpDown2.Position = 1;
    UpDown1.Position = std::min(qocalcdt::kAnnoMassimo, UpDown1.Position + 1);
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

// Edit2 is tidied as a date or as a number according to the mode.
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
  // In choice-only mode Edit3 is hidden and there is nothing to calculate. Riportato is what later
  // tells this exit from a plain close.
  if (Edit3.Visible) Calcola();
  Riportato = true;
  ModalResult = mrOk;
}


std::string MostraCalcolaDate(const std::string& data, bool riporta, bool soloScelta) {
  TFormCalcDate f;
  AggiornaDataOggi();
  f.TestoOggi = ControllaData(FormattaData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi));
  f.DataIniziale = TestoVuoto(data) ? f.TestoOggi : data;
  for (int r = 0; r < 7; ++r) f.StringGrid1.Cells(0, r) = qocalcdt::kGiorniSettimana[r];
  // The selection rests on the last cell, so that the first click on a day is a change of cell.
  f.StringGrid1.Selection = TGridRect{6, 6, 6, 6};
  f.Edit1.Text = f.DataIniziale;
  f.Panel3.Caption = f.DataIniziale;
  f.Edit2.Text = f.TestoOggi;
  f.Edit3.Text = "";
  f.Panel1.Caption = "";
  f.Panel2.Caption = "";
  f.ImpostaEtichette(true);
  // Raised only after the fields and the grid selection are set, so that filling them cannot
  // trigger a day choice; the first drawing follows at once.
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
  // Closing without reporting hands back the caller's own text unchanged. Otherwise soloScelta
  // takes precedence over riporta and returns the picked date from Panel3, which stays visible
  // while the edit fields are hidden.
  if (!f.Riportato) return data;
  if (soloScelta) return f.Panel3.Caption;
  if (riporta) return f.Edit3.Text;
  return data;
}
