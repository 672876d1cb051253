// The total balances of the cash journal (see qpsaltot.h).
#include "cashjournal/qpsaltot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpsaltotForm.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoTestoTemp.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

namespace qpsaltot {
namespace {

using F = TFormpSalTot;
constexpr DatiFinestra kFinestra{.Nome = "FormpSalTot", .Caption = "Saldi Totali", .Larghezza = 780, .Altezza = 560,
                                 .Posizione = poMainFormCenter};

template <auto M>
constexpr RigaControllo<M> Lettera(const char* l, int left, int top) {
  // Starts hidden; CalcolaGruppi shows the letter when its group has an amount to print.
  return Ctrl<M>(l, left, top, 12, 16).template Su<&F::Panel1>().Nascosta();
}
template <auto M>
constexpr RigaControllo<M> Importo(int left, int top) {
  return Ctrl<M>("", left, top, 96, 16).template Su<&F::Panel1>().Con([](TLabel& l) {
    l.Alignment = taRightJustify;
    // With automatic sizing the label would shrink to its text, and right alignment within the 96
    // pixels would be lost.
    l.AutoSize = false;
  });
}

constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 150),
    Ctrl<&F::RadioGroup1>(" Fino al mese di ", 8, 6, 230, 136).Su<&F::Panel1>()
        .Con([](TRadioGroup& g) { g.Columns = 2; }),
    Ctrl<&F::Label14>("Anno", 250, 11, 34, 16).Su<&F::Panel1>(),
    Ctrl<&F::SpinEdit1>(nullptr, 286, 8, 70, 22).Su<&F::Panel1>().Con([](TSpinEdit& s) {
      s.MinValue = 1900;
      s.MaxValue = 2400;
    }),
    Ctrl<&F::CheckBox1>("Solo anno attivo per i conti [unici]", 370, 10, 250, 17).Su<&F::Panel1>().Nascosta(),
    Ctrl<&F::BitBtn1>("Calcola", 250, 40, 76, 27).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Chiudi", 330, 40, 70, 27).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn3>("Stampa", 404, 40, 70, 27).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn4>("Help", 478, 40, 60, 27).Su<&F::Panel1>().Clic<&F::BitBtn4Click>(),
    Ctrl<&F::Button_calc>("Calcolatrice", 542, 40, 90, 27).Su<&F::Panel1>().Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_calcClick>(),
    Ctrl<&F::Button_ordCre>("Cresc.", 640, 40, 60, 27).Su<&F::Panel1>()
        .Suggerisce("Ordinamento crescente della colonna attiva").Clic<&F::Button_ordCreClick>(),
    Ctrl<&F::Button_ordDec>("Decr.", 704, 40, 60, 27).Su<&F::Panel1>()
        .Suggerisce("Ordinamento decrescente della colonna attiva").Clic<&F::Button_ordDecClick>(),
    Ctrl<&F::Label1>("totali:", 250, 84, 40, 16).Su<&F::Panel1>(),
    Lettera<&F::Label2>("A", 296, 84),
    Importo<&F::Label6>(310, 84),
    Lettera<&F::Label3>("B", 416, 84),
    Importo<&F::Label7>(430, 84),
    Lettera<&F::Label4>("C", 536, 84),
    Importo<&F::Label8>(550, 84),
    Lettera<&F::Label5>("D", 656, 84),
    Importo<&F::Label9>(670, 84),
    Lettera<&F::Label12>("E", 296, 110),
    Importo<&F::Label10>(310, 110),
    Lettera<&F::Label13>("F", 416, 110),
    Importo<&F::Label11>(430, 110),
    Lettera<&F::Label16>("G", 536, 110),
    Importo<&F::Label15>(550, 110),
    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      // One column for each value of ColonnaSaldiTotali before the closing count, so a new column
      // needs a new enum value and a title in kTitoli.
      g.ColCount = kColonneSaldiTotali;
      // Heading plus places for accounts 1 to 99.
      g.RowCount = 100;
      g.FixedCols = 1;
      g.FixedRows = 1;
      g.DefaultDrawing = false;
      g.Options = g.Options | goEditing;
    }).Al<&TWinControl::OnKeyDown, &F::JvSgKeyDown>().Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

// Indexed by ColonnaSaldiTotali: the titles must keep the order of the enum.
constexpr const char* kTitoli[kColonneSaldiTotali] = {"", "Conto", "Entrate", "Uscite", "Saldo", "tot."};

// The row's group: the first character of its cell with "A" behind, blanks trimmed.
char LetteraRiga(const std::string& cella) { return PrimoCarattere(TogliSpazi(cella + "A")); }

// The account of a grid row: the number in its first column, which a sort carries with the row;
// the row's place when that cell does not read as an account number.
int ContoRiga(const TStringGrid& g, int r) {
  // After a sort, row 3 may read "07" and belong to account 7. The result indexes Unica and, less
  // one, the stored letters, both 100 long, hence the check for 1 to 99.
  bool errore = false;
  const int n = LeggiIntero(TogliSpazi(g.Cells(cstNumero, r)), errore);
  return !errore && n >= 1 && n <= 99 ? n : r;
}

}  // namespace
}  // namespace qpsaltot

TFormpSalTot::TFormpSalTot() : TForm("TFormpSalTot") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormpSalTot::FormShow);
  DisponiFinestra(*this, qpsaltot::kFinestra, qpsaltot::kControlli);
  OnResize = Evento(this, &TFormpSalTot::FormResize);
  // Item m - 1 is month m, which is why Calcola and the printout add 1 to ItemIndex.
  for (int m = 1; m <= 12; ++m) RadioGroup1.Items.Add(NomeMese(m));
}

// Turns a group index from 0 to 6 into its label, whose names do not run in sequence: group 4 (E)
// is Label12. The index is not checked.
TLabel& TFormpSalTot::Lettera(int g) {
  TLabel* l[] = {&Label2, &Label3, &Label4, &Label5, &Label12, &Label13, &Label16};
  return *l[g];
}
// Same order as Lettera, so one index gives both the letter and the amount of a group.
TLabel& TFormpSalTot::Totale(int g) {
  TLabel* l[] = {&Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label15};
  return *l[g];
}

void TFormpSalTot::FormShow(TObject*) {
  ImpostaAspettoJvGriglia(JvSg);
  FormResize(this);
}

// The fixed shares come to 0.04 + 3 x 0.16 + 0.03 = 0.55 of the width, so the account name gets
// about 45%. The name column must be computed last, as it takes what the others leave, and 22
// pixels are held back at the right for the scroll bar.
void TFormpSalTot::FormResize(TObject*) {
  IniziaLarghezzaColonne(JvSg.ClientWidth() - 22);
  JvSg.ColWidths(cstNumero) = CalcolaLarghezzaColonna(0.04);
  JvSg.ColWidths(cstEntrate) = CalcolaLarghezzaColonna(0.16);
  JvSg.ColWidths(cstUscite) = CalcolaLarghezzaColonna(0.16);
  JvSg.ColWidths(cstSaldo) = CalcolaLarghezzaColonna(0.16);
  JvSg.ColWidths(cstGruppo) = CalcolaLarghezzaColonna(0.03);
  JvSg.ColWidths(cstConto) = CalcolaColonnaResidua();
}

// Puts the grid back in account order, row r for account r, whatever sort was applied, and reloads
// the group letters from the settings. It has to run before Calcola, which relies on Righe, Unica
// and the names.
void TFormpSalTot::Riempi() {
  JvSg.RowCount = 100;
  for (int c = 0; c < kColonneSaldiTotali; ++c) JvSg.Cells(c, 0) = qpsaltot::kTitoli[c];
  for (int r = 1; r < 100; ++r) JvSg.SetRowCells(r, {FormattaDueCifre(r)});
  // A reference to the stored setting, one character per account with account r at r - 1; the
  // resize makes every place exist, with blanks in the new ones.
  std::string& lettere = UltConti.pSalTotConti;
  lettere.resize(100, ' ');
  Righe = 0;
  // Indexed by account number, with place 0 unused.
  Unica.assign(100, false);
  bool unico = false;
  const std::vector<std::string> descrizioni = DescrizioniConti();
  // The limit on Righe keeps a longer account list inside the 100 grid rows and the 100 places of
  // Unica.
  for (size_t i = 0; i < descrizioni.size() && Righe < 99; ++i) {
    const int r = ++Righe;
    const bool unica = ControllaSchedaUnica(std::string(1, LeggiTipoContoNumero(r)));
    Unica[static_cast<size_t>(r)] = unica;
    // Only a single-card account that has a name makes the year check box worth showing.
    unico = unico || (unica && TestoNonVuoto(descrizioni[i]));
    JvSg.Cells(cstConto, r) = descrizioni[i] + (unica ? "   [unico]" : "");
    JvSg.Cells(cstGruppo, r) = std::string(1, lettere[static_cast<size_t>(r - 1)]);
  }
  CheckBox1.Visible = unico;
  Changed();
}

// Works out receipts, payments and balance of each named account up to the chosen month, writes
// them into the grid and then adds up the groups. A single-card account is summed movement by
// movement; the others have their month sums recalculated and loaded.
void TFormpSalTot::Calcola() {
  // No selection (-1) counts as January.
  const int mese = std::max(0, static_cast<int>(RadioGroup1.ItemIndex)) + 1;
  const int anno = SpinEdit1.Value;
  const int fmt = ParametriSys.FormatoImportiPnota;
  // Kept because the loop switches the flag off for month-card accounts; it is put back once the
  // loop is over.
  const bool schedaUnica = PrimaNota.SchedaUnicaOk;
  // Day 31 serves for short months too, as the packed date is only compared: no real day of
  // February comes after a 31 February.
  const int32_t limite = CompattaData(31, mese, anno), inizio = CompattaData(1, 1, anno);
  ApriFinestraAttesa("Calcolo dei saldi", true);
  for (int r = 1; r <= Righe; ++r) {
    const std::string conto = JvSg.Cells(cstConto, r);
    if (TestoVuoto(conto)) continue;
    AggiornaAttesa(conto, r, Righe);
    double entrate = 0, uscite = 0;
    // The row may have been moved by a sort, so the account comes from the number in the row and
    // not from r.
    const int n = qpsaltot::ContoRiga(JvSg, r);
    if (Unica[static_cast<size_t>(n)]) {
      // The single card can hold movements of several years. For March 2024, one of April 2024 is
      // left out, while one of 2023 counts unless the check box limits the sum to the chosen year.
      // An amount whose code is not a receipt goes to the payments.
      CaricaScheda(PercorsoSchedaUnica(n), true);
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
        if (m.DataCompatta > limite) continue;
        if (CheckBox1.Checked && m.DataCompatta < inizio) continue;
        (ControllaCodiceEntrata(m.Codice) ? entrate : uscite) += m.Importo;
      }
      LiberaScheda();
    } else {
      // Switched off before the recalculation, so that this account is handled by its month cards
      // even when the active account has a single one.
      PrimaNota.SchedaUnicaOk = false;
      const std::string numero = FormattaDueCifre(n);
      RicalcolaSaldiConto(numero, anno);
      CaricaSaldi(numero, anno);
      entrate = SommaEntrateMesi(mese);
      uscite = SommaUsciteMesi(mese);
    }
    // ArrotondaFormatta rounds both sums in place, so the balance below is the difference of the
    // amounts shown. With two decimals, 10.004 and 5.006 become 10.00 and 5.01 and the balance
    // 4.99, where the unrounded difference would show 5.00.
    JvSg.Cells(cstEntrate, r) = ArrotondaFormatta(entrate, fmt, true);
    JvSg.Cells(cstUscite, r) = ArrotondaFormatta(uscite, fmt, true);
    JvSg.Cells(cstSaldo, r) = FormattaNumero(fmt, true, entrate - uscite);
  }
  ChiudiAttesa();
  PrimaNota.SchedaUnicaOk = schedaUnica;
  // Last, as the group totals are read back from the balance cells just written.
  CalcolaGruppi();
}

// Adds up the balance cells by group letter without recalculating any account, so it can run after
// a letter is changed.
void TFormpSalTot::CalcolaGruppi() {
  const int fmt = ParametriSys.FormatoImportiPnota;
  double totali[7] = {};
  bool errato = false;
  for (int r = 1; r <= Righe; ++r) {
    const char l = qpsaltot::LetteraRiga(JvSg.Cells(cstGruppo, r));
    // Written back so the user sees the group in force: an empty cell becomes A.
    JvSg.Cells(cstGruppo, r) = std::string(1, l);
    const char g = MaiuscoloCarattere(l);
    // Anything outside A to G, such as the "." stored for an emptied cell, puts the account in no
    // group.
    if (g < 'A' || g > 'G') continue;
    bool e = false;
    const double saldo = LeggiNumero(JvSg.Cells(cstSaldo, r), fmt, e);
    if (e) {
      // An unreadable balance is left out, and one message follows after the loop instead of one
      // per row.
      errato = true;
      continue;
    }
    totali[g - 'A'] += saldo;
  }
  for (int g = 0; g < 7; ++g) {
    Totale(g).Caption = FormattaNumero(fmt, true, totali[g]);
    // A total formatted as empty text hides its letter too, and the printout leaves that group
    // out.
    Lettera(g).Visible = !Totale(g).Caption.empty();
  }
  Changed();
  if (errato) MostraErrore("Importo errato");
}

// Stores the letters, then rebuilds the rows and figures from them. An empty cell is stored as
// ".", which LetteraRiga keeps, whereas a blank would come back as A.
void TFormpSalTot::BitBtn1Click(TObject*) {
  std::string& lettere = UltConti.pSalTotConti;
  lettere.resize(100, ' ');
  // Each letter stored at its account's place, whatever order the grid was sorted in. Only the
  // places the account list fills: an empty cell there is the user's "in no group", while a place
  // with no account yet keeps its letter, so an account added there later counts in group A (or
  // in the group its place had) instead of being left out of every total.
  for (int r = 1; r <= Righe; ++r)
    lettere[static_cast<size_t>(qpsaltot::ContoRiga(JvSg, r) - 1)] = (Maiuscolo(TogliSpazi(JvSg.Cells(cstGruppo, r))) + ".")[0];
  // Only after the letters are stored: it overwrites the group column from the setting and undoes
  // any sort.
  Riempi();
  Calcola();
}

void TFormpSalTot::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void TFormpSalTot::BitBtn3Click(TObject*) {
  CopiaGrigliaAnteprima(JvSg);
  // The group totals go under the table as note text, built up in the temporary text, so what was
  // there before is cleared.
  SvuotaTestoTemp();
  AggiungiRigaTemp("");
  AggiungiRigaTemp("Totali: ");
  // Must run before Anteprima.CaratteriRiga is read on the next line.
  CalcolaCaratteriRiga();
  // Each amount gets 15% of the line: 80 characters give 12.
  const int larghezza = static_cast<int>(std::nearbyint(Anteprima.CaratteriRiga * 0.15));
  for (int g = 0; g < 7; ++g)
    if (Lettera(g).Visible) AggiungiRigaTemp(Lettera(g).Caption + AllineaDestra(Totale(g).Caption, larghezza));
  SalvaTestoTemp(50);
  const int mese = std::max(0, static_cast<int>(RadioGroup1.ItemIndex)) + 1;
  StampaDatiGrigliaNote(JvSg, 14, 0, kColonneSaldiTotali - 1, 0, Righe, 0, {cstNumero, cstConto},
                        UltColonne.ColonnepSalTot,
                        FormattaDataStampa() + "Saldi relativi al mese di " + NomeMese(mese) + " del " +
                            FormattaDueCifre(SpinEdit1.Value),
                        false, true);
}

void TFormpSalTot::BitBtn4Click(TObject*) { ApriGuida("prima_nota\\saldi_tot.html"); }
void TFormpSalTot::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }

void TFormpSalTot::Button_ordCreClick(TObject*) {
  const int c = JvSg.Col;
  // Rows after Righe hold no account and stay out of the sort. The name and group columns hold
  // text and pass 0, the others hold figures and pass 1.
  if (Righe >= 2) OrdinaGriglia(JvSg, c, 1, Righe, 1, c == cstConto || c == cstGruppo ? 0 : 1, 0);
}
void TFormpSalTot::Button_ordDecClick(TObject*) {
  const int c = JvSg.Col;
  // Same call as the ascending sort, with 3 in place of 1 for the direction.
  if (Righe >= 2) OrdinaGriglia(JvSg, c, 1, Righe, 3, c == cstConto || c == cstGruppo ? 0 : 1, 0);
}

// Enter or Tab in the group column confirms the letter and refreshes the totals. Key is left as it
// is, so the key can still do its normal work in the grid.
void TFormpSalTot::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if ((Key != VK_RETURN && Key != VK_TAB) || JvSg.Col != cstGruppo) return;
  JvSg.Cells(cstGruppo, JvSg.Row) = Maiuscolo(JvSg.Cells(cstGruppo, JvSg.Row));
  CalcolaGruppi();
}

void TFormpSalTot::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  if (ACol == 0 || ARow == 0 || (State & gdFocused)) {
    // The heading row and the number column never take the focus colours.
    const bool fuoco = (State & gdFocused) && ACol && ARow;
    cv->Brush.Color = fuoco ? clHighlight : ColoriFinestre.ColoreFisso;
    cv->Font.Color = fuoco ? clHighlightText : clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  cv->Font.Color = ACol == cstEntrate ? 0x008000 : ACol == cstUscite ? 0x0000FF
                                       : ACol == cstSaldo           ? ScegliColoreImporto(testo)
                                                                    : clBlack;
  TColor sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (ACol == cstEntrate || ACol == cstUscite || ACol == cstGruppo) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // Relies on receipts, payments and balance being next to each other in the enum. These cells are
  // not padded, so they are measured as they are.
  if (ACol >= cstEntrate && ACol <= cstSaldo)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void MostraSaldiTotali() {
  if (!ControllaAccesso(13, false, true)) return;
  TSaveContoAttivo copia;
  // Kept because the calculation works through the other accounts; restored once the window has
  // closed.
  SalvaContoAttivo(copia);
  TFormpSalTot f;
  ProponiMeseAttivo();
  f.SpinEdit1.Value = PrimaNota.AnnoAttivo;
  // Brings any month into 0 to 11: month 1 gives 0, 12 gives 11, and a 0 would give 11, so the
  // index is a valid one.
  f.RadioGroup1.ItemIndex = ((PrimaNota.MeseAttivo - 1) % 12 + 12) % 12;
  f.Riempi();
  // Needs the month, the year and the rows, all set just above.
  f.Calcola();
  f.FormResize(&f);
  f.ShowModal();
  RipristinaContoAttivo(copia);
}
