// The statement window's pages "Suddiviso per anno" (one year at a time, with each year's totals,
// or as open items where the credits settle the oldest debits first) and "Calcola Saldo" (the
// registrations up to a date removed, their balance carried forward on one line). Both start from
// the complete grid as it stands; nothing reaches the files until the window is saved.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoglEstC.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoColori.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Clock.h"
#include "receivables/qoEstCon.h"
#include "receivables/qoEstConForm.h"

namespace qoEstConAnno {

int FormatoEC() { return ParametriSys.FormatoImportiEstC; }

// F of the year captions: "0" for zero, else the amount with the sign setting.
std::string FA(double v) {
  if (NumeroZero(v)) return "0";
  return FormattaNumero(FormatoEC(), false, v * LeggiSegnoEC());
}
std::string FPiu(double v) { return (v * LeggiSegnoEC() > 0 && !NumeroZero(v) ? "+" : "") + FA(v); }

int Eta(const RecMovEstC& m) { return std::min(11, static_cast<int>(DataOggi.AnnoOggi) - static_cast<int>(m.Anno)); }

}  // namespace qoEstConAnno


// ---------------------------------------------------------------------------------------------
// Yearly view

void VistaAnnoEC(TFormEstCon& f) {
  LeggiGrigliaEC(f, true);
  ModoCompletoEC(f, false);
  CalcolaTotaliAnnoEC(f);
  CaricaGrigliaAnnoEC(f);
  CalcolaSaldiEC(f, f.JvSg2, f.JvSg2.Row);
  VociAnnoEC(f);
  ModoCompletoEC(f, false);
}

bool CalcolaTotaliAnnoEC(TFormEstCon& f) {
  std::fill(std::begin(f.T1), std::end(f.T1), 0.0);
  std::fill(std::begin(f.T2), std::end(f.T2), 0.0);
  std::fill(std::begin(f.T3), std::end(f.T3), 0.0);
  double s = 0;
  // What is owed stands in Dare for a client and in Avere for a supplier; the other side pays it.
  for (const RecMovEstC& m : StatoEstC.ListaEC) {
    const int i = qoEstConAnno::Eta(m);
    if (i < 0) continue;  // later years are left out
    f.T1[i] += f.Clienti ? m.Dare : m.Avere;
    f.T2[i] += m.Dare;
    f.T3[i] += m.Avere;
    s += f.Clienti ? m.Avere : m.Dare;
  }
  // The credits pay the oldest years first.
  for (int i = 11; i >= 0 && s > 0; --i) {
    if (f.T1[i] > s) {
      f.T1[i] -= s;
      s = 0;
    } else {
      s -= f.T1[i];
      f.T1[i] = 0;
    }
  }
  if (NumeroNonZero(s)) {
    f.T1[0] = -s;
    return true;
  }
  return false;
}

void VociAnnoEC(TFormEstCon& f) {
  const int vista = f.RadioGroup_VisSaldo.ItemIndex;
  const int scelta = f.RadioGroup_Anno.ItemIndex;
  std::vector<std::string> voci;
  for (int i = 0; i < 12; ++i) {
    double x = 0;
    switch (vista) {
      case 0: x = f.Clienti ? -f.T1[i] : f.T1[i]; break;
      case 1: x = -f.T2[i]; break;
      case 2: x = f.T3[i]; break;
      default: x = f.T3[i] - f.T2[i]; break;
    }
    std::string suffisso;
    if (!(NumeroZero(x) && NumeroZero(f.T2[i]) && NumeroZero(f.T3[i]))) {
      if (vista == 3)
        suffisso = " [" + qoEstConAnno::FA(-f.T2[i]) + qoEstConAnno::FPiu(f.T3[i]) + "=" + qoEstConAnno::FA(x) + "]";
      else
        suffisso = " [" + qoEstConAnno::FA(x) + "]";
    }
    voci.push_back((i < 11 ? FormattaDueCifre(DataOggi.AnnoOggi - i) : std::string("Prec.")) + suffisso);
  }
  f.RadioGroup_Anno.Items.Clear();
  for (const std::string& v : voci) f.RadioGroup_Anno.Items.Add(v);
  // The items were replaced: the choice is put back without running the view again.
  const auto clic = f.RadioGroup_Anno.OnClick;
  f.RadioGroup_Anno.OnClick = nullptr;
  f.RadioGroup_Anno.ItemIndex = std::clamp(scelta, 0, 11);
  f.RadioGroup_Anno.OnClick = clic;
  if (!f.ModoCompleto) ModoCompletoEC(f, false);
}

void AggiungiRigaAnnoEC(TFormEstCon& f, const RecMovEstC& m) {
  const int vista = f.RadioGroup_VisSaldo.ItemIndex;
  if (vista == 1 && NumeroZero(m.Dare)) return;
  if (vista == 2 && NumeroZero(m.Avere)) return;
  TStringGrid& g = f.JvSg2;
  int r = g.Modifiche() == f.AnnoModifiche ? f.AnnoRigaLibera : 1;
  while (r < g.RowCount && TestoNonVuoto(g.Cells(ecOperazione, r))) ++r;
  if (r + 1 >= g.RowCount) g.RowCount = r + 100;
  std::vector<std::string> v(kColonneEC);
  v[ecData] = FormattaData(m.Giorno, m.Mese, m.Anno);
  v[ecNumDoc] = m.Operazione;
  v[ecOperazione] = TestoVuoto(m.Descrizione) ? std::string("-") : m.Descrizione;
  v[ecDare] = FormattaNumero(qoEstConAnno::FormatoEC(), true, m.Dare);
  v[ecAvere] = FormattaNumero(qoEstConAnno::FormatoEC(), true, m.Avere);
  v[ecRif] = FormattaIntero(m.NumDoc);
  v[ecAnno] = FormattaDueCifre(m.AnnoDoc);
  v[ecBoll] = std::string(1, static_cast<char>('A' + std::min<int>(m.SerieDoc, 5)));
  v[ecProgressivo] = m.Progressivo != 0 ? std::to_string(m.Progressivo) : std::string();
  g.SetRowCells(r, v);
  // The row just written is filled ("-" stands for no description): the next one goes below it.
  f.AnnoRigaLibera = r + 1;
  f.AnnoModifiche = g.Modifiche();
}

void AnnotaImportoEffettivoEC(RecMovEstC& m, double importo) {
  const std::string testo = " (Importo effettivo = ";
  if (m.Descrizione.find(testo) != std::string::npos) return;
  m.Descrizione = (m.Descrizione + testo + FormattaNumero(qoEstConAnno::FormatoEC(), false, importo) + ")").substr(0, 72);
}

void CaricaGrigliaAnnoEC(TFormEstCon& f) {
  TStringGrid& g = f.JvSg2;
  g.RowCount = std::max(101, static_cast<int>(StatoEstC.ListaEC.size()) + 101);
  for (int r = 1; r < g.RowCount; ++r) g.SetRowCells(r, std::vector<std::string>(kColonneEC));
  for (int c = 0; c < kColonneEC; ++c) g.Cells(c, 0) = f.JvSg.Cells(c, 0);
  const int y = DataOggi.AnnoOggi - f.RadioGroup_Anno.ItemIndex;
  const int vista = f.RadioGroup_VisSaldo.ItemIndex;
  auto anno = [&](const RecMovEstC& m) { return f.RadioGroup_Anno.ItemIndex == 11 ? m.Anno <= y : m.Anno == y; };
  auto prima = [&](const RecMovEstC& m) { return f.RadioGroup_Anno.ItemIndex == 11 ? false : m.Anno < y; };
  if (vista != 0) {
    for (const RecMovEstC& m : StatoEstC.ListaEC)
      if (anno(m)) AggiungiRigaAnnoEC(f, m);
  } else {
    double a = 0, b = 0;
    // The side that owes (Dare for a client, Avere for a supplier) and the side that pays.
    const auto dovuto = [&](RecMovEstC& m) -> double& { return f.Clienti ? m.Dare : m.Avere; };
    const auto pagato = [&](RecMovEstC& m) -> double& { return f.Clienti ? m.Avere : m.Dare; };
    // Netting: each movement keeps only the difference of its two sides.
    for (RecMovEstC& m : StatoEstC.ListaEC) {
      if (dovuto(m) >= pagato(m)) {
        dovuto(m) -= pagato(m);
        pagato(m) = 0;
      } else {
        pagato(m) -= dovuto(m);
        dovuto(m) = 0;
      }
      if (NumeroZero(dovuto(m))) continue;
      if (anno(m)) {
        AggiungiRigaAnnoEC(f, m);
        a += dovuto(m);
      } else if (prima(m)) {
        b += dovuto(m);
      }
    }
    // Matching: the payments settle the older debit first, then this year's.
    for (RecMovEstC& m : StatoEstC.ListaEC) {
      if (NumeroZero(pagato(m))) continue;
      if (NumeroNonZero(b)) {
        if (b > pagato(m)) {
          b -= pagato(m);
          pagato(m) = 0;
        } else {
          if (std::fabs(b - pagato(m)) > 0.005) AnnotaImportoEffettivoEC(m, pagato(m));
          pagato(m) -= b;
          b = 0;
        }
      }
      if (NumeroNonZero(pagato(m)) && NumeroZero(b) && NumeroNonZero(a)) {
        if (a > pagato(m)) {
          a -= pagato(m);
          AggiungiRigaAnnoEC(f, m);
          pagato(m) = 0;
        } else {
          if (std::fabs(a - pagato(m)) > 0.005) AnnotaImportoEffettivoEC(m, pagato(m));
          RecMovEstC parte = m;
          pagato(parte) = a;
          AggiungiRigaAnnoEC(f, parte);
          pagato(m) -= a;
          a = 0;
        }
      }
      if (NumeroNonZero(pagato(m)) && NumeroZero(a) && NumeroZero(b) && y == DataOggi.AnnoOggi &&
          f.RadioGroup_Anno.ItemIndex == 0) {
        AggiungiRigaAnnoEC(f, m);
      }
    }
  }
  g.Row = 1;
  g.Col = 0;
}

// ---------------------------------------------------------------------------------------------
// Balance carry-forward

void TestiRiportoSaldoEC(TFormEstCon& f) {
  const int i = f.RadioGroup_Canc.ItemIndex;
  const std::string t =
      i <= 0 || i >= f.RadioGroup_Canc.Items.Count() ? std::string() : "\"" + f.RadioGroup_Canc.Items[i] + "\" ";
  if (f.CheckBox_Saldo.Checked) {
    f.Label_s1.Caption = "ATTENZIONE. Questo comando cancella tutte le registrazioni " + t + "precedenti";
    f.Label_s2.Caption = "alla \"Data Saldo\" impostata e RIPORTA il saldo corrispondente.";
    f.BitBtn10.Caption = "Calcola e Riporta Saldo";
    f.BitBtn10.Hint = "Calcola il saldo delle registrazioni precedenti alla data impostata";
  } else {
    f.Label_s1.Caption = "ATTENZIONE. Questo comando cancella tutte le registrazioni " + t + " precedenti";
    f.Label_s2.Caption = "alla \"Data Saldo\" impostata.";
    f.BitBtn10.Caption = "Cancella Registrazioni";
    f.BitBtn10.Hint = "Cancella le registrazioni precedenti alla data impostata";
  }
}

void RiportaSaldoEC(int giorno, int mese, int anno, int modo, bool riporta, bool clienti) {
  CalcolaChiaviEC();
  const double k = ChiaveData(giorno, mese, anno);
  double d = 0, a = 0;
  RecFatturatoRiportatoEC fatturato;
  for (RecMovEstC& m : StatoEstC.ListaEC) {
    if (m.ChiaveData > k) continue;
    const double dare = modo == 0 || modo == 1 ? m.Dare : 0, avere = modo == 0 || modo == 2 ? m.Avere : 0;
    fatturato.Togli(clienti, m, dare, avere);
    d += dare, a += avere;
    m.Dare -= dare, m.Avere -= avere;
    if (NumeroZero(m.Dare) && NumeroZero(m.Avere)) {
      fatturato.TogliRiga(m);
      m.Descrizione = kMarcaCancellaEC;
    }
  }
  // A balance that nets to zero still gets its line while it carries turnover: the element's
  // turnover would otherwise lose what the carry took away.
  if (riporta && (NumeroNonZero(a - d) || !fatturato.Vuoto())) {
    auto it = std::find_if(StatoEstC.ListaEC.begin(), StatoEstC.ListaEC.end(),
                           [](const RecMovEstC& m) { return m.Descrizione == kMarcaCancellaEC; });
    // No movement was emptied (only one side cleared): the balance gets a line of its own, first.
    if (it == StatoEstC.ListaEC.end()) it = StatoEstC.ListaEC.insert(StatoEstC.ListaEC.begin(), RecMovEstC{});
    RecMovEstC& r = *it;
    r.Giorno = static_cast<uint16_t>(giorno), r.Mese = static_cast<uint16_t>(mese), r.Anno = static_cast<uint16_t>(anno);
    r.ChiaveData = k;
    r.Descrizione = kTestiRiportoEC[modo == 1 ? 1 : modo == 2 ? 2 : 0];
    r.Operazione.clear();
    // The balance belongs to no document: a document's removal must never find it.
    r.NumDoc = 0, r.AnnoDoc = 0, r.SerieDoc = 0;
    r.Dare = r.Avere = 0;
    if (a - d > 0)
      r.Avere = a - d;
    else if (NumeroNonZero(a - d))
      r.Dare = d - a;
    fatturato.ScriviSu(r);
  }
  std::erase_if(StatoEstC.ListaEC, [](const RecMovEstC& m) { return m.Descrizione == kMarcaCancellaEC; });
}

void EseguiRiportoSaldoEC(TFormEstCon& f) {
  // A value that does not read would count as zero and its movement would go without its balance.
  if (!ControllaGrigliaEC(f)) return;
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker_Saldo.Date, anno, mese, giorno);
  if (ChiaveData(giorno, mese, anno) > ChiaveData(DataOggi.GiornoOggi, DataOggi.MeseOggi, DataOggi.AnnoOggi) &&
      !ChiediSiNo("La \"Data Saldo\" è successiva alla data odierna: verranno cancellate anche le registrazioni "
                  "future. Continuo"))
    return;
  LeggiGrigliaEC(f, true);
  RiportaSaldoEC(giorno, mese, anno, std::max(0, f.RadioGroup_Canc.ItemIndex()), f.CheckBox_Saldo.Checked, f.Clienti);
  f.Riportato = FatturatoRiportatoEC(StatoEstC.ListaEC);
  CaricaGrigliaEC(f);
  if (f.Modificabile) f.Modificato = true;
  ScriviLogArchivio(3, f.BitBtn10.Caption + " al " + FormattaData(giorno, mese, anno) + " del'" + f.Caption + " -> " +
                           f.Label_s1.Caption + " " + f.Label_s2.Caption);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TFormEstCon::TabSheet_AnnoShow(TObject*) {
  ImpostaLarghezzeEC(*this);
  VistaAnnoEC(*this);
}
void TFormEstCon::RadioGroup_AnnoClick(TObject*) {
  if (!ModoCompleto) VistaAnnoEC(*this);
}
void TFormEstCon::RadioGroup_VisSaldoClick(TObject*) {
  if (!ModoCompleto) VistaAnnoEC(*this);
}
void TFormEstCon::JvSg2Click(TObject*) { CalcolaSaldiEC(*this, JvSg2, JvSg2.Row); }
void TFormEstCon::BitBtn10Click(TObject*) { EseguiRiportoSaldoEC(*this); }
void TFormEstCon::CheckBox_SaldoClick(TObject*) { TestiRiportoSaldoEC(*this); }

void TFormEstCon::JvSg2DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg2.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg2.Cells(ACol, ARow);
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  if (ACol == ecDare) {
    cv->Font.Color = 255;
  } else if (ACol == ecAvere) {
    cv->Font.Color = 0x8000;
  } else if (ACol == ecSaldo) {
    cv->Font.Color = TestoVuoto(testo) ? clBlack : ScegliColoreImporto(testo);
  } else {
    const bool d = TestoNonVuoto(JvSg2.Cells(ecDare, ARow)), a = TestoNonVuoto(JvSg2.Cells(ecAvere, ARow));
    cv->Font.Color = CheckBox_rcol.Checked && d && !a ? 255 : CheckBox_rcol.Checked && a && !d ? 0x8000 : clBlack;
  }
  TColor sfondo = ARow == JvSg2.Row && ParametriSys.EvidenziaRigaAttivaOk ? ColoriFinestre.ColoreEvidenzia1
                  : ARow % 2                                              ? clWhite
                                                                          : ColoreRighe;
  sfondo = RegolaLuminosita(sfondo, -12);
  if (ACol == ecData || ACol == ecDare || ACol == ecAvere) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  if (ACol == ecDare || ACol == ecAvere || ACol == ecSaldo)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}
