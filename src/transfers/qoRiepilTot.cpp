// The page "Totali" of the summary window: the totals of the listed rows in done and not-done
// groups, the "Totali: " line, the period analysis, and the printouts of the list and the analysis.
// Everything is read from the cells, so that sorting, hiding and grouping are followed.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "archive/qoParUltStampe.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoAntSt.h"
#include "common/qoAntStForm.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"

namespace qoRiepilTot {

std::string Importo(double x) { return FormattaNumero(FormatoImporti, true, x); }

// A blank cell counts 0 and is no error.
double Valore(const std::string& testo, bool& errore) {
  if (TogliSpazi(testo).empty()) return 0;
  return LeggiNumero(testo, FormatoImporti, errore);
}

bool Vuota(const std::string& testo) { return TogliSpazi(testo).empty(); }

// Gives 0 for a blank cell, 1 to 12 for the month of a readable date, and -1 for text that does
// not read as a date. CalcolaTotaliRiepilogo depends on the difference: 0 adds to no month
// silently, while -1 raises the data error.
int MeseDellaData(const std::string& testo) {
  if (Vuota(testo)) return 0;
  int16_t g = 0, m = 0, a = 0;
  return LeggiData(testo, g, m, a) && m >= 1 && m <= 12 ? m : -1;
}

}  // namespace qoRiepilTot

// Scans from the bottom up and stops at the first row with text in one of columns 1 to 3. A
// grouped row still counts, since its columns 1 and 3 hold the joined texts although its date is
// blank. On an empty list the result is 0, so loops from 1 to it do nothing.
int TFormRiepil::UltimaRigaRiepilogo() const {
  // Read into a buffer: a column given as one text makes no string per cell read.
  std::string cella;
  for (int r = JvSg.RowCount - 1; r > 0; --r)
    for (int c = 1; c <= 3; ++c) {
      JvSg.ReadCell(c, r, cella);
      if (!qoRiepilTot::Vuota(cella)) return r;
    }
  return 0;
}

// The row's figures as its cells show them now. The buffer is overwritten by each read, so nothing
// in it outlasts the next call of the two helpers below.
TFormRiepil::ValoriRiga TFormRiepil::ValoriDaCelle(int r, std::string& cella, bool& errore) const {
  using qoRiepilTot::Valore;
  using qoRiepilTot::Vuota;
  // Each cell read into the caller's buffer: a long list makes no string per cell.
  const auto valore = [&](int c) {
    // A negative index means the list does not have that column and counts as 0, so ColRitenuta
    // and ColConai can be passed untested. The helper for blank cells has no such guard and takes
    // fixed columns only.
    if (c < 0) return 0.0;
    JvSg.ReadCell(c, r, cella);
    return Valore(cella, errore);
  };
  const auto vuota = [&](int c) {
    JvSg.ReadCell(c, r, cella);
    return Vuota(cella);
  };
  ValoriRiga v;
  // A row is left out only when total and taxable amount are both blank; one of the two is enough
  // to count it. The other fields are not filled for a skipped row, so callers test Saltata first.
  v.Saltata = vuota(10) && vuota(8);
  if (v.Saltata) return v;
  v.Imp = valore(8);
  v.Iva = valore(9);
  v.Tot = valore(10);
  v.Rit = valore(ColRitenuta);
  // With withholding shown, the contribution is the column to its right: ColRitenuta 14 reads 14
  // and 15. Otherwise the CONAI column takes its place, or 0 when that is absent too.
  v.Contr = valore(ColRitenuta >= 0 ? ColRitenuta + 1 : ColConai);
  JvSg.ReadCell(2, r, cella);
  v.Mese = qoRiepilTot::MeseDellaData(cella);
  // Text in column 5 marks the row as done; for document type 4, text in column 6 does as well.
  // Grouping puts "* " before such text but keeps it, so a grouped row has the state of the first
  // row of its name.
  v.Fatto = !vuota(5) || (DocAttivo.TipoDocAttivo == 4 && !vuota(6));
  if (!v.Fatto && ColIncasso >= 0) v.Acconto = valore(ColIncasso + 2);
  return v;
}

// Adds up the rows, writes the labels, then hands the sums by month to MostraAnalisi. Tot restarts
// from zero, so it can be called again after each change to the list, as hiding and grouping do.
void TFormRiepil::CalcolaTotaliRiepilogo() {
  using qoRiepilTot::Importo;
  Tot = Totali{};
  // First index: 0 taxable, 1 VAT, 2 document total. Second index: the month less one, so March is
  // 2.
  double mesi[3][12] = {};
  bool errore = false;
  const int tipo = DocAttivo.TipoDocAttivo;
  // Right after a fill the rows' figures are those it formatted; once a cell changed (a sort, a
  // hidden row, a grouping, a row written again) they are read from the cells.
  const bool dallaRiempitura = ValoriModifiche == JvSg.Modifiche();
  int ultima = 0;
  if (dallaRiempitura) {
    // ValoriRighe counts from 0 and the grid's rows from 1, the header being row 0: element 0 is
    // row 1. Gaps may lie between occupied rows, so the last occupied one sets the end.
    for (size_t i = 0; i < ValoriRighe.size(); ++i)
      if (ValoriRighe[i].Occupata) ultima = static_cast<int>(i) + 1;
  } else {
    ultima = UltimaRigaRiepilogo();
  }
  std::string cella;
  for (int r = 1; r <= ultima; ++r) {
    const ValoriRiga v = dallaRiempitura ? ValoriRighe[static_cast<size_t>(r) - 1] : ValoriDaCelle(r, cella, errore);
    if (v.Saltata) continue;
    // A grouped row has no date: it adds to no month, and is no error.
    if (v.Mese > 0) {
      mesi[0][v.Mese - 1] += v.Imp;
      mesi[1][v.Mese - 1] += v.Iva;
      mesi[2][v.Mese - 1] += v.Tot;
    } else if (v.Mese < 0) {
      // Only the month is lost: the row's amounts still enter the totals below, and the error is
      // reported once, after the loop.
      errore = true;
    }
    if (v.Fatto) {
      Tot.ImpFatti += v.Imp, Tot.IvaFatti += v.Iva, Tot.TotFatti += v.Tot, Tot.RitFatti += v.Rit;
      Tot.ContrFatti += v.Contr;
    } else {
      Tot.ImpNonFatti += v.Imp, Tot.IvaNonFatti += v.Iva, Tot.TotNonFatti += v.Tot, Tot.RitNonFatti += v.Rit;
      Tot.ContrNonFatti += v.Contr;
      if (ColIncasso >= 0) Tot.Acconti += v.Acconto;
    }
  }
  SegnalaDatiErrati(errore, "");

  const bool documenti = RigheDocumenti;
  const char* fatti = tipo == 1 ? "Incassati" : tipo == 5 ? "Pagati" : "Trasferiti";
  const char* nonFatti = tipo == 1 ? "NON Incassati" : tipo == 5 ? "NON Pagati" : "NON Trasferiti";
  // The done and not-done figures are blanked once rows are grouped, because one row may then hold
  // documents of both kinds. The overall totals further down do not depend on the split and are
  // written directly.
  auto mostra = [documenti](TLabel& l, const std::string& testo) { l.Caption = documenti ? testo : std::string(); };
  mostra(Label_Fatti, fatti);
  mostra(Label_NonFatti, nonFatti);
  mostra(Label_FattiImp, Importo(Tot.ImpFatti));
  mostra(Label_FattiIva, Importo(Tot.IvaFatti));
  mostra(Label_FattiTot, Importo(Tot.TotFatti));
  mostra(Label_NonFattiImp, Importo(Tot.ImpNonFatti));
  mostra(Label_NonFattiIva, Importo(Tot.IvaNonFatti));
  // Net of the advances, which have their own label: 1000 not done with 300 advanced shows 700
  // here and 300 there. Done, advances and this figure together make the overall total.
  mostra(Label_NonFattiTot, Importo(Tot.TotNonFatti - Tot.Acconti));
  mostra(Label_AccontiVal, Importo(Tot.Acconti));
  mostra(Label_RitFatti, Importo(Tot.RitFatti));
  mostra(Label_RitNonFatti, Importo(Tot.RitNonFatti));
  mostra(Label_ContrFatti, Importo(Tot.ContrFatti));
  mostra(Label_ContrNonFatti, Importo(Tot.ContrNonFatti));
  const double imp = Tot.ImpFatti + Tot.ImpNonFatti, iva = Tot.IvaFatti + Tot.IvaNonFatti;
  const double tot = Tot.TotFatti + Tot.TotNonFatti, rit = Tot.RitFatti + Tot.RitNonFatti;
  const double contr = Tot.ContrFatti + Tot.ContrNonFatti;
  Label_TotImp.Caption = Importo(imp);
  Label_TotIva.Caption = Importo(iva);
  Label_TotTot.Caption = Importo(tot);
  Label_RitTot.Caption = Importo(rit);
  Label_ContrTot.Caption = Importo(contr);
  // What the total holds beyond taxable amount and VAT, with the withholding added back because
  // the total is net of it. Taxable 1000, VAT 220, withholding 200 and total 1070 give 1270 - 1220
  // = 50.
  const std::string esente = Importo((tot + rit) - (imp + iva));
  Label_Esente.Caption = qoRiepilTot::Vuota(esente) ? std::string() : "Esente " + esente;

  const bool conRitenuta = ColRitenuta >= 0;
  Label_Acconti.Visible = Label_AccontiVal.Visible = tipo == 1 || tipo == 5;
  for (TLabel* l : {&Label_Rit, &Label_RitFatti, &Label_RitNonFatti, &Label_RitTot}) l->Visible = conRitenuta;
  for (TLabel* l : {&Label_Contr, &Label_ContrFatti, &Label_ContrNonFatti, &Label_ContrTot})
    l->Visible = conRitenuta || ColConai >= 0;
  const std::string didascalia = ColConai >= 0 ? "Quote CONAI" : "Contributi";
  Label_Contr.Caption = didascalia;

  Label_Totali.Caption = "Totali:         Imp  " + Importo(imp) + "         IVA  " + Importo(iva) + "         Tot  " +
                         Importo(tot) + AggiungiPrefissoSpazio("        Rit.d'Acc. ", Importo(rit)) +
                         AggiungiPrefissoSpazio("        " + didascalia + " ", Importo(contr));
  MostraAnalisi(mesi);
}

// Rebuilds the analysis grid from the sums by month: one column per period, one row for each of
// the three amounts.
void TFormRiepil::MostraAnalisi(const double mesi[3][12]) {
  TStringGrid& g = JvSg_Analisi;
  // The clamp turns an index of -1, no choice made, into the first option, so the name tables and
  // the period count stay in range.
  const int divisi = std::clamp(static_cast<int>(RadioGroup_Divisi.ItemIndex), 0, 2);
  const int valori = std::clamp(static_cast<int>(RadioGroup_Valori.ItemIndex), 0, 2);
  static const char* const kTrimestri[] = {"I° Trim.", "II° Trim.", "III° Trim.", "IV° Trim."};
  static const char* const kSemestri[] = {"I° Sem.", "II° Sem."};
  const int periodi = divisi == 0 ? 12 : divisi == 1 ? 4 : 2;
  // Months in each period: 1, 3 or 6.
  const int mesiPeriodo = 12 / periodi;
  g.RowCount = 4;
  g.ColCount = periodi + 1;
  // The clearing comes before the titles are written, as it would take them away too.
  g.ClearCells();
  g.Cells(0, 1) = "Imponibile";
  g.Cells(0, 2) = "Imposta";
  g.Cells(0, 3) = "Tot. Doc.";
  for (int k = 1; k <= periodi; ++k)
    g.Cells(k, 0) = divisi == 0 ? NomeMeseBreve(k) : divisi == 1 ? kTrimestri[k - 1] : kSemestri[k - 1];
  for (int riga = 0; riga < 3; ++riga) {
    double progressivo = 0;
    for (int k = 1; k <= periodi; ++k) {
      double periodo = 0;
      // Months count from 0 here: with quarters, k = 2 covers 3 to 5, April to June.
      for (int m = (k - 1) * mesiPeriodo; m < k * mesiPeriodo; ++m) periodo += mesi[riga][m];
      progressivo += periodo;
      // Option 0 shows the period alone, 2 the running sum, 1 the running sum divided by the
      // periods so far, empty ones included. Quarters of 300 and 500 show 300 and 500, 300 and
      // 800, or 300 and 400.
      const double x = valori == 0 ? periodo : valori == 2 ? progressivo : Dividi(progressivo, k);
      // Grouped rows have no date: months that miss them would not add up to the totals.
      g.Cells(k, riga + 1) = RigheDocumenti ? qoRiepilTot::Importo(x) : std::string();
    }
  }
  g.ColWidths(0) = 70;
  GroupBox_Analisi.Caption = RigheDocumenti ? " Analisi " : " Analisi: le righe raggruppate non hanno data ";
}

// The sums by month are local to the totals and not kept, so another division or kind of value
// goes through the whole calculation again.
void TFormRiepil::CambioAnalisi(TObject*) { CalcolaTotaliRiepilogo(); }

void TFormRiepil::MostraTotali(TObject*) {
  if (TabSheet_Tot.TabVisible) PageControl1.ActivePage = &TabSheet_Tot;
}

// One letter per column, S or N, at the column's own position; ImpostaColonneStampa reads it back
// by the same positions.
std::string TFormRiepil::FlagColonneStampa() const {
  std::string flag;
  for (int c = 0; c < CheckListBox_Colonne.Items.Count(); ++c) flag += CheckListBox_Colonne.Checked(c) ? "S" : "N";
  return flag;
}

// Builds one item per grid column from the header row, so the list must be rebuilt when the
// columns change. Without a remembered choice, columns 2, 3 and 7 to 10 are ticked.
void TFormRiepil::ImpostaColonneStampa(bool daRicordo) {
  TCheckListBox& l = CheckListBox_Colonne;
  l.Items.Clear();
  for (int c = 0; c < JvSg.ColCount; ++c) l.Items.Add(JvSg.Cells(c, 0));
  const std::string& ricordo = UltColonne.ColonneRiepil;
  for (int c = 0; c < JvSg.ColCount; ++c)
    l.Checked(c) = daRicordo ? ControllaFlagSi(ricordo, c) : (c == 2 || c == 3 || (c >= 7 && c <= 10));
  // The choice for the totals sits just after the last column's flag: with 11 columns, at position
  // 11.
  CheckBox_StampaTot.Checked = daRicordo ? ControllaFlagSi(ricordo, JvSg.ColCount) : true;
}

// Prints the preview's copy of the grid, with the totals as footnotes. These are taken from the
// label captions, so the totals must have been calculated for the list as it stands.
void TFormRiepil::StampaRiepilogo(TObject*) {
  using qoRiepilTot::Vuota;
  CopiaGrigliaAnteprima(JvSg);
  std::string flag = FlagColonneStampa();
  UltColonne.ColonneRiepil = flag + ConvertiSiNo(CheckBox_StampaTot.Checked).substr(0, 1);
  if (CheckBox_StampaTot.Checked) {
    CalcolaCaratteriRiga();
    // Each of the four columns takes a fifth of the line: 100 characters give 20 each, 80 in all.
    const int w = static_cast<int>(std::lround(Anteprima.CaratteriRiga * 0.2));
    auto riga = [w](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
      return AllineaSinistra(a, w) + AllineaDestra(b, w) + AllineaDestra(c, w) + AllineaDestra(d, w);
    };
    // The temporary text is shared, so it is emptied first, filled line by line, and then saved as
    // the footnotes.
    SvuotaTestoTemp();
    AggiungiRigaTemp("");
    AggiungiRigaTemp("Totali: ");
    if (RigheDocumenti) {
      AggiungiRigaTemp(riga(" ", "Imponibile", "Imposta", "Totale"));
      auto gruppo = [&](const TLabel& nome, const TLabel& a, const TLabel& b, const TLabel& c) {
        if (!Vuota(a.Caption) || !Vuota(b.Caption) || !Vuota(c.Caption))
          AggiungiRigaTemp(riga(nome.Caption, a.Caption, b.Caption, c.Caption));
      };
      gruppo(Label_Fatti, Label_FattiImp, Label_FattiIva, Label_FattiTot);
      if (!Vuota(Label_AccontiVal.Caption)) AggiungiRigaTemp(riga("Acconti", "", "", Label_AccontiVal.Caption));
      gruppo(Label_NonFatti, Label_NonFattiImp, Label_NonFattiIva, Label_NonFattiTot);
      AggiungiRigaTemp(riga("", "_______________", "_______________", "_______________"));
    }
    AggiungiRigaTemp(riga("", Label_TotImp.Caption, Label_TotIva.Caption, Label_TotTot.Caption));
    // Two blank columns and one of double width make the amount end at the right edge of the
    // totals above.
    if (!Vuota(Label_Esente.Caption))
      AggiungiRigaTemp(AllineaSinistra("", w) + AllineaSinistra("", w) + AllineaDestra(Label_Esente.Caption, 2 * w));
    SalvaTestoTemp(NotePiePagina);
  }
  // Left-aligned: the date, the name and the extra text columns.
  std::set<int> testo = {2, 7};
  // The first amount column after column 10, where left alignment must stop. ColIncasso and the
  // date beside it are still text, so with ColIncasso 13 columns 11 to 14 are aligned left.
  const int fineTesto = ColIncasso >= 0 ? ColIncasso + 2 : (ColRitenuta >= 0 ? ColRitenuta : ColConai >= 0 ? ColConai : JvSg.ColCount);
  for (int c = 11; c < fineTesto; ++c) testo.insert(c);
  StampaDatiGrigliaNote(FinestraAnteprimaSt().StringGrid_st, 8, 0, JvSg.ColCount - 1, 0, UltimaRigaRiepilogo(), 0, testo,
                        flag, FormattaDataStampa() + std::string(Caption), false, CheckBox_StampaTot.Checked);
  // The flags are read back after the printing, so a column choice changed there reaches the check
  // boxes and the remembered string.
  for (int c = 0; c < CheckListBox_Colonne.Items.Count(); ++c) CheckListBox_Colonne.Checked(c) = ControllaFlagSi(flag, c);
  UltColonne.ColonneRiepil = FlagColonneStampa() + ConvertiSiNo(CheckBox_StampaTot.Checked).substr(0, 1);
}

// Prints the analysis grid as it stands, without recalculating; the note tells which values and
// which division it shows.
void TFormRiepil::StampaAnalisi(TObject*) {
  CopiaGrigliaAnteprima(JvSg_Analisi);
  const std::string nota = "Valori " + RadioGroup_Valori.Items.Strings(RadioGroup_Valori.ItemIndex) + " divisi per " +
                           RadioGroup_Divisi.Items.Strings(RadioGroup_Divisi.ItemIndex);
  StampaDatiGriglia(FinestraAnteprimaSt().StringGrid_st, 29, 0, JvSg_Analisi.ColCount - 1, 0, JvSg_Analisi.RowCount - 1, -1,
                    {0}, UltColonne.ColonneRiepil2, FormattaDataStampa() + "Analisi " + std::string(Caption), nota);
}
