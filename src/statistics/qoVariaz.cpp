/*
 * Adds amounts by year and month into one global pair of tables and turns them into a text grid
 * that sets the last year against an earlier year or a mean. The tables are zeroed, filled by
 * AccumulaVariazione, divided at most once, then laid out as often as needed by
 * CompilaGrigliaVariazione. The column number it returns must be kept for AspettoCellaVariazione
 * when cells are painted. The year checks and the option rules do not touch the tables.
 */
#include "statistics/qoVariaz.h"

#include <algorithm>

#include "archive/qoParSys.h"
#include "common/qoDomand.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/ui/Grids.h"

RecTabelleVariazione TabelleVariazione;

void AzzeraTabelleVariazione() { TabelleVariazione = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraTabelleVariazione);

bool AccumulaVariazione(int anno, int mese, int annoDa, int annoA, double valore, double costo) {
  if (mese < 1 || mese > 12 || anno < annoDa || anno > annoA) return false;
  const int r = anno - annoDa;
  // The caller's range may be longer than the table, so the row is checked as well: from 1950,
  // year 2009 is row 59 and still fits, 2010 is left out.
  if (r >= MAX_ANNI_VARIAZIONE) return false;
  TabelleVariazione.Valori[r][mese - 1] += valore;
  TabelleVariazione.Costi[r][mese - 1] += costo;
  return true;
}

void DividiTabelleVariazione(bool dividi, double divisore, int anni, bool costi) {
  // The division is done in place, so a second call would divide the same amounts again.
  if (!dividi || !NumeroNonZero(divisore)) return;
  anni = std::clamp(anni, 0, MAX_ANNI_VARIAZIONE);
  for (int r = 0; r < anni; ++r)
    for (int c = 0; c < 13; ++c) {
      TabelleVariazione.Valori[r][c] = Dividi(TabelleVariazione.Valori[r][c], divisore);
      if (costi) TabelleVariazione.Costi[r][c] = Dividi(TabelleVariazione.Costi[r][c], divisore);
    }
}

double ValoreVariazione(const RecTabelleVariazione& t, int r, int m1, int m2, bool ricarico) {
  double v = 0, c = 0;
  for (int m = m1; m <= m2; ++m) {
    v += t.Valori[r][m];
    c += t.Costi[r][m];
  }
  return ricarico ? Dividi(v - c, c) * 100 : v;
}

namespace qoVariaz {
namespace {

std::string Percentuale(double p, bool arrotonda) {
  const int codice = ParametriSys.FormatoPercentualiNeg;
  const std::string t = arrotonda ? ArrotondaFormatta(p, codice, true) : FormattaNumero(codice, true, p);
  return AggiungiSuffissoSpazio(t, "%");
}

}  // namespace
}  // namespace qoVariaz

int CompilaGrigliaVariazione(TStringGrid& g, const OpzioniGrigliaVariazione& o) {
  const int anni = std::clamp(o.AnnoA - o.AnnoDa + 1, 1, MAX_ANNI_VARIAZIONE);
  int n = anni;
  // The lay-out works on a copy: the tables stay as read, ready for the next lay-out.
  RecTabelleVariazione t = TabelleVariazione;
  // The mean needs one spare row after the last year, hence fewer than 60 years, and at least one
  // previous year to average.
  const bool media = o.Media && n >= 2 && n < MAX_ANNI_VARIAZIONE;
  if (media) {
    // The last year moves one row down; its row takes the mean of the previous years.
    for (int m = 0; m < 12; ++m) {
      // The last year must be copied before its row is overwritten. With 2009 to 2011 n is 3: row
      // 2 goes to row 3, then row 2 becomes (row 0 + row 1) / 2.
      t.Valori[n][m] = t.Valori[n - 1][m];
      t.Costi[n][m] = t.Costi[n - 1][m];
      double v = 0, c = 0;
      for (int r = 0; r <= n - 2; ++r) {
        v += t.Valori[r][m];
        c += t.Costi[r][m];
      }
      t.Valori[n - 1][m] = Dividi(v, n - 1);
      t.Costi[n - 1][m] = Dividi(c, n - 1);
    }
    ++n;
  }
  const bool trim = o.Trimestri;
  // Heading, 4 quarters or 12 months, variation row and total make 7 or 15; the variation row is
  // there even when it stays blank.
  const int righe = trim ? 7 : 15;
  const int ultima = righe - 1;
  const int periodi = trim ? 4 : 12;
  g.RowCount = righe;
  // A single year has nothing to be compared with and gets no difference and percentage columns.
  g.ColCount = n == 1 ? n + 1 : n + 3;
  for (int c = 0; c < g.ColCount; ++c)
    for (int r = 0; r < g.RowCount; ++r) g.Cells(c, r) = "";

  auto mesi = [&](int p, int& m1, int& m2) {  // months of period p (1-based)
    if (trim) m1 = 3 * p - 3, m2 = 3 * p - 1;
    else m1 = m2 = p - 1;
  };
  auto valore = [&](int colonna, int m1, int m2) { return ValoreVariazione(t, colonna - 1, m1, m2, o.Ricarico); };
  auto testo = [&](double v) {
    const std::string s = NumeroNonZero(v) ? FormattaNumero(o.Codice, true, v) : std::string();
    return o.Ricarico ? AggiungiSuffissoSpazio(s, "%") : s;
  };

  g.Cells(0, 0) = trim ? "Trimestre" : "Mese";
  for (int p = 1; p <= periodi; ++p) g.Cells(0, p) = trim ? std::to_string(p) + "° Trim" : NomeMese(p);
  g.Cells(0, ultima) = o.TitoloTotale;
  for (int c = 1; c <= n; ++c) {
    g.Cells(c, 0) = FormattaDueCifre(o.AnnoDa + c - 1);
    for (int p = 1; p <= periodi; ++p) {
      int m1, m2;
      mesi(p, m1, m2);
      g.Cells(c, p) = testo(valore(c, m1, m2));
    }
    g.Cells(c, ultima) = testo(valore(c, 0, 11));
  }
  if (media) {
    // The loop above numbered the columns as if no mean were there: for 2009 to 2011 columns 3 and
    // 4 read 2011 and 2012. The heading of column 3 moves to 4 before the mean takes its place.
    g.Cells(n, 0) = static_cast<const TStringGrid&>(g).Cells(n - 1, 0);
    g.Cells(n - 1, 0) = "Media (" + FormattaDueCifre(o.AnnoDa) + "-" + FormattaDueCifre(o.AnnoA - 1) + ")";
  }
  if (n > 1) {
    const bool confronto = o.Confronto && o.AnnoConfronto >= o.AnnoDa && o.AnnoConfronto < o.AnnoA;
    // Columns count from 1, so comparison year 2009 in 2009 to 2011 is column 1. Otherwise the
    // base is the column just before the last year: the previous year, or the mean.
    const int base = confronto ? o.AnnoConfronto - o.AnnoDa + 1 : n - 1;
    g.Cells(n + 1, 0) = FormattaDueCifre(o.AnnoA) + "-" +
                        (confronto ? FormattaDueCifre(o.AnnoConfronto) : media ? std::string("Media") : FormattaDueCifre(o.AnnoA - 1));
    g.Cells(n + 2, 0) = o.Progressivo ? "Variazione %  (Prog)" : "Variazione %";
    auto variazioni = [&](int riga, int m1, int m2, bool totale) {
      const double cur = valore(n, m1, m2), bas = valore(base, m1, m2);
      // A period with no amount in the last year keeps both cells blank, whatever the base holds.
      if (!NumeroNonZero(cur)) return;
      g.Cells(n + 1, riga) = testo(cur - bas);
      std::string pct = qoVariaz::Percentuale(Dividi(cur - bas, bas) * 100, o.ArrotondaPercentuali);
      if (o.Progressivo && !totale && !TestoVuoto(pct)) {
        // The progressive figure compares the sums from January to the end of this period; the
        // total row already covers the whole year and is skipped.
        const double sc = valore(n, 0, m2), sb = valore(base, 0, m2);
        if (NumeroNonZero(sc))
          pct += "   (" + FormattaNumero(ParametriSys.FormatoPercentualiNeg, false, Dividi(sc - sb, sb) * 100) + ")";
      }
      g.Cells(n + 2, riga) = pct;
    };
    for (int p = 1; p <= periodi; ++p) {
      int m1, m2;
      mesi(p, m1, m2);
      variazioni(p, m1, m2, false);
    }
    variazioni(ultima, 0, 11, true);
    if (o.RigaVariazioni) {
      g.Cells(0, ultima - 1) = "Variazione %";
      const double corrente = valore(n, 0, 11);
      // Each earlier column, the mean included, is the base for the last year's total: 120 against
      // 80 gives 50%. The last year's own cell stays blank.
      for (int c = 1; c <= n - 1; ++c) {
        const double tot = valore(c, 0, 11);
        g.Cells(c, ultima - 1) = qoVariaz::Percentuale(Dividi(corrente - tot, tot) * 100, false);
      }
    }
  }
  AdattaColonneGrigliaJv(g, 0, g.ColCount - 1, 0, g.RowCount - 1, g.ColCount - 1, false);
  if (g.RowCount > 1) g.Row = 1;
  return n;
}

AspettoCella AspettoCellaVariazione(const TStringGrid& g, int colonna, int riga, int colonnaAnno, TColor coloreRighe) {
  AspettoCella a;
  a.Destra = true;
  auto meno = [&](int c) { return g.Cells(c, riga).find('-') != std::string::npos; };
  // Earlier years are coloured by their own sign; the last year and the two columns after it share
  // the sign of the difference, and turn red when no difference column exists.
  if (colonna < colonnaAnno) a.Carattere = meno(colonna) ? clRed : clBlack;
  else if (g.ColCount > colonnaAnno + 1) a.Carattere = meno(colonnaAnno + 1) ? clRed : clNavy;
  else a.Carattere = clRed;
  a.Sfondo = riga % 2 == 1 ? clWhite : coloreRighe;
  if (riga >= g.RowCount - 1) a.Sfondo = RegolaLuminosita(a.Sfondo, -6);
  return a;
}

bool ControllaAnniVariazione(int annoDa, int annoA) {
  const int n = annoA - annoDa + 1;
  if (n > MAX_ANNI_VARIAZIONE) {
    MostraErrore("E' possibile analizzare max " + std::to_string(MAX_ANNI_VARIAZIONE) + " anni");
    return false;
  }
  if (n > 30 && !ChiediSiNo("Confermi elaborazione superiore a 30 anni")) return false;
  // A reversed interval gives n of 0 or less and passes both tests above, so it is caught here.
  if (CompattaData(31, 12, annoA) < CompattaData(1, 1, annoDa)) {
    MostraErrore("Intervallo errato");
    return false;
  }
  return true;
}

void AggiornaOpzioniAnni(OpzioniAnniVariazione& o) {
  if (o.AnnoDa < o.AnnoA) {
    o.ConfrontoMin = o.AnnoDa;
    o.ConfrontoMax = o.AnnoA - 1;
  }
  if (o.AnnoConfronto < o.AnnoDa) o.AnnoConfronto = o.AnnoDa;
  // When first and last year are both 2011, the two corrections end at 2010, which the next test
  // finds outside the interval, and the comparison goes off.
  if (o.AnnoConfronto >= o.AnnoA) o.AnnoConfronto = o.AnnoA - 1;
  if (o.AnnoConfronto < o.AnnoDa || o.AnnoConfronto > o.AnnoA - 1) o.Confronto = false;
  const int salto = o.AnnoA - o.AnnoDa;
  // The comparison wins over the mean when both are ticked; 60 years leave no spare row for the
  // mean.
  if (salto + 1 >= MAX_ANNI_VARIAZIONE || o.Confronto) o.Media = false;
  if (o.Media) o.Confronto = false;
  o.ConfrontoVisibile = salto >= 2 && !o.Media;
  o.AnnoConfrontoAbilitato = o.Confronto;
  o.RigaVisibile = salto > 1;
  o.MediaVisibile = salto >= 2 && !o.Confronto;
  if (!o.MediaVisibile) o.Media = false;
}

std::string TestoPeriodoVariazione(int annoDa, int annoA, bool perAnno, int g1, int m1, int g2, int m2) {
  if (!perAnno) return "dal 01/01/" + FormattaDueCifre(annoDa) + " al 31/12/" + FormattaDueCifre(annoA);
  return "dal " + FormattaDueCifre(g1) + "/" + FormattaDueCifre(m1) + "/" + FormattaDueCifre(annoDa) + " al " +
         FormattaDueCifre(g2) + "/" + FormattaDueCifre(m2) + "/" + FormattaDueCifre(annoA);
}
