// Printing the month card (see qpschedaStampa.h).
#include "cashjournal/qpschedaStampa.h"

#include <algorithm>
#include <array>
#include <exception>
#include <cmath>
#include <utility>
#include <vector>
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "common/qoAntSt.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServStampa.h"
#include "common/qoTestoTemp.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"

namespace qpschedaStampa {
namespace {

const std::string kRigo = "_______________";

std::string C(const TLabel& l) { return std::string(l.Caption); }

// Upper bound of the receipt rule's length. It also ends the search in RegolaRicevuta, where a
// rule this long counts as long enough whatever it measures.
constexpr int kMassimoRegola = 240;
constexpr int kColonneRicevuta = 6;  // day to progressive number

// Builds one receipt line. Cells missing from celle count as empty, columns up to csAnnotazione
// are aligned left and the later ones right. The closing blank is the character that
// RigheRicevutaScheda holds back when it shares out the widths.
std::string Riga(const std::array<int, kColonneRicevuta>& w, const std::vector<std::string>& celle) {
  std::string r;
  for (int c = 0; c < kColonneRicevuta; ++c) {
    // The conditional gives a temporary string, which the const reference keeps alive until the
    // end of the loop body.
    const std::string& t = c < static_cast<int>(celle.size()) ? celle[c] : std::string();
    r += c <= csAnnotazione ? AllineaSinistra(t, w[c]) : AllineaDestra(t, w[c]);
  }
  return r + " ";
}

}  // namespace
}  // namespace qpschedaStampa

std::string TitoloStampaScheda(const TFormScheda& f) {
  return std::string(f.Caption) + " - " + OpzioniComuni.DatiIntestatario[0];
}

void ScriviTotaliNoteScheda(const TFormScheda& f) {
  using qpschedaStampa::C;
  // The temporary text is shared state, so it is emptied before the totals are added and saved
  // under NotePiePagina as the last step.
  SvuotaTestoTemp();
  AggiungiRigaTemp("Totali: " + C(f.Label_Entrate) + " - " + C(f.Label_Uscite) + " = " + C(f.Label_Saldo));
  AggiungiRigaTemp(" ");
  // A single card has one set of figures. A month card needs three lines: the month, what came
  // before it, and the total.
  if (PrimaNota.SchedaUnicaOk) {
    AggiungiRigaTemp(C(f.Label_EntMese) + " - " + C(f.Label_UscMese) + " = " + C(f.Label_SalMese));
  } else {
    const TLabel* colonne[3][4] = {{&f.Label_Mese, &f.Label_EntMese, &f.Label_UscMese, &f.Label_SalMese},
                                   {&f.Label_Prec, &f.Label_EntPrec, &f.Label_UscPrec, &f.Label_SalPrec},
                                   {&f.Label_Tot, &f.Label_EntTot, &f.Label_UscTot, &f.Label_SalTot}};
    for (const auto& c : colonne)
      AggiungiRigaTemp(C(*c[0]) + ": " + C(*c[1]) + " - " + C(*c[2]) + " = " + C(*c[3]));
  }
  SalvaTestoTemp(NotePiePagina);
}

void AggiungiTotaliAnteprimaScheda(const TFormScheda& f, int w) {
  using qpschedaStampa::C;
  using qpschedaStampa::kRigo;
  AggiungiRigaAnteprima(" ");
  AggiungiRigaAnteprima("Totali: ");
  auto d = [w](const std::string& t) { return AllineaDestra(t, w); };
  // The caption column is as wide as a figure, so a month card's line takes four times w. With 100
  // characters to the line StampaSchedaTesto passes 24, and the four columns fill 96.
  auto s = [w](const std::string& t) { return AllineaSinistra(t, w); };
  if (PrimaNota.SchedaUnicaOk) {
    AggiungiRigaAnteprima("");
    AggiungiRigaAnteprima(s(C(f.Label_Entrate)) + d(C(f.Label_EntMese)));
    AggiungiRigaAnteprima(s(C(f.Label_Uscite)) + d(C(f.Label_UscMese)));
    AggiungiRigaAnteprima(s(" ") + d(kRigo));
    AggiungiRigaAnteprima(s(C(f.Label_Saldo)) + d(C(f.Label_SalMese)));
    return;
  }
  AggiungiRigaAnteprima(s(" ") + d(C(f.Label_Mese)) + d(C(f.Label_Prec)) + d(C(f.Label_Tot)));
  AggiungiRigaAnteprima(s(C(f.Label_Entrate)) + d(C(f.Label_EntMese)) + d(C(f.Label_EntPrec)) + d(C(f.Label_EntTot)));
  AggiungiRigaAnteprima(s(C(f.Label_Uscite)) + d(C(f.Label_UscMese)) + d(C(f.Label_UscPrec)) + d(C(f.Label_UscTot)));
  AggiungiRigaAnteprima(s(" ") + d(kRigo) + d(kRigo) + d(kRigo));
  AggiungiRigaAnteprima(s(C(f.Label_Saldo)) + d(C(f.Label_SalMese)) + d(C(f.Label_SalPrec)) + d(C(f.Label_SalTot)));
}

// Needs StampaGriglia to be set, as it is called here without a test; StampaScheda makes that test
// first. The totals must already be in the form's labels, because the footer notes are copied from
// them.
void StampaSchedaTabellare(TFormScheda& f) {
  ScriviTotaliNoteScheda(f);
  CopiaGrigliaAnteprima(f.JvSg);
  ParametriStampaGriglia p;
  p.UltimaRiga = UltimaRigaUsata(f.JvSg);
  p.UltimaRigaCornice = 0;
  // Heading notes offered when there are some, never ticked; the totals offered always, ticked
  // only with "Stampa i totali nella stampa della P. Nota".
  p.ModoIntestazione = FileExists(CreaNomeFileNote(NoteIntestazione)) ? 1 : 0;
  p.ModoPiede = f.CheckBox2.Checked ? 2 : 1;
  p.Orientamento = -1;
  p.ColonneTesto = {csGiorno, csCodice, csAnnotazione};
  p.NomeParametri = "DsScheda";
  p.Titolo = TitoloStampaScheda(f);
  StampaGriglia(f.JvSg, p, UltColonne.ColonnepScheda);
}

void StampaSchedaTesto(TFormScheda& f) {
  // Row 0 holds the headings, so the copy needs n + 1 rows to keep them together with the card's
  // rows 1 to n.
  const int n = UltimaRigaUsata(f.JvSg);
  // Columns 0 to 4: the progressive number is never printed.
  TStringGrid copia;
  copia.ColCount = csProgressivo;
  copia.RowCount = n + 1;
  for (int r = 0; r <= n; ++r) {
    std::vector<std::string> riga = f.JvSg.Rows(r);
    // Cuts or pads the row to exactly csProgressivo cells, the column count of the copy.
    riga.resize(csProgressivo);
    copia.SetRowCells(r, std::move(riga));
  }
  for (int c = 0; c < csProgressivo; ++c) copia.ColWidths(c) = f.JvSg.ColWidths(c);
  // Each pass rebuilds the text from nothing, so the column choice and the characters per line are
  // read again. The loop ends when MostraAnteprima returns true.
  for (bool ancora = true; ancora;) {
    CopiaGrigliaAnteprima(copia);
    f.Cursor = crHourGlass;
    PulisciAnteprima();
    AggiungiRigaAnteprima(TitoloStampaScheda(f));
    AggiungiRigaAnteprima("");
    AggiungiRigaAnteprima("");
    ScriviGrigliaAnteprima(copia, csGiorno, csUscite, 0, n, 0, {csGiorno, csCodice, csAnnotazione},
                           UltColonne.ColonnepScheda);
    // A quarter of the line for each figure, never narrower than the longest caption and a blank.
    if (f.CheckBox2.Checked)
      AggiungiTotaliAnteprimaScheda(f, std::max(16, static_cast<int>(std::lround(Anteprima.CaratteriRiga * 0.24))));
    f.Cursor = crDefault;
    ancora = !MostraAnteprima(copia, csGiorno, csUscite, UltColonne.ColonnepScheda, true);
  }
}

void StampaScheda(TFormScheda& f) {
  // A blank choice is every column.
  if (TestoVuoto(UltColonne.ColonnepScheda)) UltColonne.ColonnepScheda = std::string(kColonneScheda, 'S');
  // Both print routes take the totals from the form's labels, so these are worked out from the
  // grid before either route runs.
  CalcolaTotaliScheda(f, UltimaRigaUsata(f.JvSg));
  StampaTesto.StampaTabellareOk = f.CheckBox6.Checked;
  for (;;) {
    // The mode is noted before printing because the print window can change the shared flag. If a
    // table pass leaves the flag false, the next pass prints as text; a pass that leaves the flag
    // as it found it is the last. Without StampaGriglia there is one pass.
    const bool tabellare = StampaTesto.StampaTabellareOk;
    // Without the table print the card is previewed as text.
    if (tabellare && StampaGriglia)
      StampaSchedaTabellare(f);
    else
      StampaSchedaTesto(f);
    if (StampaTesto.StampaTabellareOk == tabellare || !StampaGriglia) break;
  }
  // The notes go after the loop, not inside it, since a later table pass looks again for the
  // heading notes file.
  DeleteFile(CreaNomeFileNote(NoteIntestazione));
  DeleteFile(CreaNomeFileNote(NotePiePagina));
  f.CheckBox6.Checked = StampaTesto.StampaTabellareOk;
  AggiornaRigaScheda(f);
}

void TFormScheda::StampaClick(TObject*) { StampaScheda(*this); }

// ---------------------------------------------------------------------------------------------
// Receipt

std::string RegolaRicevuta(const TPrinterText& t) {
  const double limite = t.PageWidth() * 0.95;
  std::string regola = "___";
  // If the font measures nothing, lengthening the rule could never reach the limit, so the short
  // rule is returned.
  if (t.TextWidth(regola) <= 0) return regola;
  // The width grows with the length: the first length that stops is found by halving.
  auto ferma = [&](int n) { return n >= qpschedaStampa::kMassimoRegola || t.TextWidth(std::string(static_cast<size_t>(n), '_')) >= limite; };
  // From here on lo is a length that does not stop and hi one that does. The test above proves it
  // for lo, and kMassimoRegola stops by definition.
  int lo = static_cast<int>(regola.size());
  if (ferma(lo)) return regola;
  int hi = qpschedaStampa::kMassimoRegola;
  // With a page of 1000 and underscores 12 wide the limit is 950: 79 of them measure 948 and 80
  // measure 960. The bounds 3 and 240 close in through 121, 62, 91, 76, 83, 79 and 81 to 80, the
  // length returned.
  while (hi - lo > 1) {
    const int m = (lo + hi) / 2;
    (ferma(m) ? hi : lo) = m;
  }
  return std::string(static_cast<size_t>(hi), '_');
}

std::vector<std::string> RigheRicevutaScheda(const TFormScheda& f, int riga, const std::string& regola) {
  using qpschedaStampa::kColonneRicevuta;
  const TStringGrid& g = f.JvSg;
  // A negative number of extra rows counts as none, and the range stops at the last grid row. From
  // row 5 with 3 more, rows 5 to 8 are printed if the grid has them.
  const int ultima = std::min(riga + std::max(0, static_cast<int>(f.SpinEdit4.Value)), g.RowCount - 1);
  // Widths: the longest text of the printed rows, at least 3, then shared out over the rule.
  std::array<int, kColonneRicevuta> w;
  // The minimum of 3 gives empty columns some room and keeps somma at 18 or more, so the division
  // below never meets zero.
  w.fill(3);
  for (int r = riga; r <= ultima; ++r)
    for (int c = 0; c < kColonneRicevuta; ++c) w[c] = std::max(w[c], static_cast<int>(std::string(g.Cells(c, r)).size()));
  const int n = static_cast<int>(regola.size()) - 1;
  int somma = 0;
  for (int x : w) somma += x;
  // Longest texts of 10, 3, 20, 9, 9 and 3 add up to 54. Over 79 characters they become 15, 4, 29,
  // 13, 13 and 4, which is 78: each width is rounded by itself, so the sum can differ slightly
  // from n.
  for (int& x : w) x = static_cast<int>(std::lround(static_cast<double>(x) * n / somma));
  auto celle = [&](int r) {
    std::vector<std::string> v;
    for (int c = 0; c < kColonneRicevuta; ++c) v.push_back(g.Cells(c, r));
    return v;
  };
  std::vector<std::string> righe;
  const int copie = std::max(1, static_cast<int>(f.SpinEdit2.Value));
  for (int copia = 1; copia <= copie; ++copia) {
    // Marks where this copy begins, so that the padding below counts its own lines and not those
    // of earlier copies.
    const size_t inizio = righe.size();
    for (int i = 0; i < f.SpinEdit1.Value; ++i) righe.push_back("");
    if (f.CheckBox5.Checked)
      for (const std::string& s : OpzioniComuni.DatiIntestatario)
        if (TestoNonVuoto(s)) righe.push_back(s);
    righe.push_back(" ");
    righe.push_back(FormattaDataStampa() + " - " + std::string(f.Caption));
    righe.push_back(" ");
    // Grid row 0 supplies the column headings. It is not measured for the widths, which depend on
    // the movements alone.
    righe.push_back(qpschedaStampa::Riga(w, celle(0)));
    righe.push_back(regola);
    for (int r = riga; r <= ultima; ++r) righe.push_back(qpschedaStampa::Riga(w, celle(r)));
    righe.push_back(regola);
    righe.push_back(" ");
    for (int i = 0; i < f.Memo1.Lines.Count(); ++i) righe.push_back(f.Memo1.Lines[i]);
    if (copia < copie)
      while (static_cast<int>(righe.size() - inizio) < f.SpinEdit3.Value) righe.push_back(" ");
  }
  return righe;
}

bool StampaRicevuta(TFormScheda& f) {
  // Row 0 is the heading, so without a current movement row there is nothing to print, and the
  // print dialog does not open.
  if (f.JvSg.Row < 1) return false;
  if (!f.PrintDialog1.Execute()) return false;
  TPrinter& p = Printer();
  if (!f.PrintDialog1.PrinterName.empty()) {
    const auto& nomi = p.Printers();
    const auto i = std::find(nomi.begin(), nomi.end(), f.PrintDialog1.PrinterName);
    // A name that is not in the list leaves the current printer selected.
    if (i != nomi.end()) p.SetPrinterIndex(static_cast<int>(i - nomi.begin()));
  }
  if (!f.PrintDialog1.PrintFileName.empty()) p.OutputFile = f.PrintDialog1.PrintFileName;
  // Saved once the dialog is confirmed and before printing, so the preferences are kept even if
  // the printer then fails.
  SalvaPreferenzeScheda(f);
  f.Cursor = crHourGlass;
  TPrinterText t;
  // Riga lines up its columns by counting characters, which works on paper only with a fixed-pitch
  // font.
  t.Font.Name = "Courier New";
  t.Font.Size = ParametriSys.DimCarattereStampa > 0 ? ParametriSys.DimCarattereStampa : 9;
  t.Font.Style = 0;
  std::string errore;
  try {
    t.Open(std::string(f.Caption));
    // The rule is measured with the font set above, and all the lines are built before the first
    // one is written.
    for (const std::string& r : RigheRicevutaScheda(f, f.JvSg.Row, RegolaRicevuta(t))) t.WriteLine(r);
  } catch (const std::exception& e) {
    errore = e.what();
  }
  try {
    // Failed half-way or not, the job ends with what was written.
    if (t.IsOpen()) t.Close();
  } catch (const std::exception& e) {
    // An error from opening or writing is kept in preference to one from closing, since it came
    // first.
    if (errore.empty()) errore = e.what();
  }
  f.Cursor = crDefault;
  if (!errore.empty()) {
    MostraErrore("Stampa della ricevuta non riuscita: " + errore);
    return false;
  }
  return true;
}

void TFormScheda::RicevutaClick(TObject*) { StampaRicevuta(*this); }
