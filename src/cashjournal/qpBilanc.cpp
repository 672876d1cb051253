// The balance sheet of the cash journal (see qpBilanc.h): the window, the calculation over the
// cards and the result tools.
#include "cashjournal/qpBilanc.h"

#include <algorithm>
#include <set>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpBilancForm.h"
#include "cashjournal/qpConfigPn.h"
#include "cashjournal/qpScCMov.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

// Adds up the movements of one or more accounts by code over a period and lists the sums in a
// grid, receipts against payments. MostraBilancio opens the window, restores the last period and
// runs CalcolaBilancio, which loads the codes, has SommaMovimentiConto read the cards of an
// account, and then writes the rows, group sums and totals. StatoBilancio carries the filter and
// the running sums between these steps, and the period from one opening to the next. Its Somme
// runs parallel to PrimaNota.ListaCodMov, so the two must grow together. Reading cards means
// switching the active account, which MostraBilancio saves first and puts back at the end.
RecStatoBilancio StatoBilancio;

// Assigning a freshly built record puts all fields back to their defaults at once, so a field
// added later is reset without touching this function.
void AzzeraStatoBilancio() { StatoBilancio = RecStatoBilancio{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoBilancio);

namespace qpBilanc {
namespace {

using F = TFormpBilanc;
constexpr DatiFinestra kFinestra{.Nome = "FormpBilanc", .Caption = "Bilancio", .Larghezza = 960, .Altezza = 560,
                                 .Posizione = poMainFormCenter};

// Builds one of the five character boxes for grouping. Here i counts from 0, while
// TFormpBilanc::Posizione counts from 1.
template <auto M>
constexpr RigaControllo<M> Posizione(int i) {
  // The boxes stand 22 pixels apart: i = 0 gives left 8, i = 4 gives 96. They start hidden and
  // VisibilitaControlli shows them while grouping is on.
  return Ctrl<M>("", 8 + 22 * i, 28, 18, 17).template Su<&F::Panel1>().Nascosta();
}

// Controls marked Nascosta start hidden; VisibilitaControlli decides later which of them appear.
// JvSg is aligned to the client area, so it gets the room that the two panels and the list on the
// right leave.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel2>().Allinea(alTop, 56),
    Ctrl<&F::Label5>("Conto principale", 8, 6, 100, 16).Su<&F::Panel2>(),
    Ctrl<&F::ComboBox1>(nullptr, 8, 24, 250, 21).Su<&F::Panel2>().Con([](TComboBox& c) {
      // A list without free typing, so ComboBox1.Text can be passed to ImpostaContoAttivo as an
      // account that was loaded into it.
      c.Style = csDropDownList;
      c.Sorted = true;
    }).Al<&TComboBox::OnChange, &F::ComboBox1Change>(),
    Ctrl<&F::RadioButton_anno>("anno", 272, 6, 60, 17).Su<&F::Panel2>()
        .Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::PeriodoClick>(),
    Ctrl<&F::SpinEdit_anno>(nullptr, 272, 24, 70, 22).Su<&F::Panel2>().Con([](TSpinEdit& s) {
      s.MinValue = 1900;
      s.MaxValue = 2400;
    }),
    Ctrl<&F::RadioButton_dal>("dal ...", 350, 6, 70, 17).Su<&F::Panel2>().Clic<&F::PeriodoClick>(),
    Ctrl<&F::DateTimePicker_dal>(nullptr, 350, 24, 100, 22).Su<&F::Panel2>().Nascosta(),
    Ctrl<&F::Label_al>("al  ", 454, 27, 20, 16).Su<&F::Panel2>().Nascosta(),
    Ctrl<&F::DateTimePicker_al>(nullptr, 476, 24, 100, 22).Su<&F::Panel2>().Nascosta(),
    Ctrl<&F::CheckBox9>("Altri conti ", 780, 6, 100, 17).Su<&F::Panel2>().Clic<&F::CheckBox9Click>(),
    Ctrl<&F::CheckBox10>("tutti ", 780, 28, 100, 17).Su<&F::Panel2>().Clic<&F::CheckBox10Click>(),

    Ctrl<&F::Panel1>().Allinea(alBottom, 96),
    Ctrl<&F::CheckBox8>("", 8, 6, 16, 17).Su<&F::Panel1>().Clic<&F::CheckBox8Click>(),
    Ctrl<&F::Label1>(" Raggruppa codici", 26, 7, 110, 16).Su<&F::Panel1>().Clic<&F::Label1Click>(),
    Posizione<&F::CheckBox1>(0),
    Posizione<&F::CheckBox2>(1),
    Posizione<&F::CheckBox3>(2),
    Posizione<&F::CheckBox4>(3),
    Posizione<&F::CheckBox5>(4).Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::CheckBox_Somma>("", 150, 6, 16, 17).Su<&F::Panel1>()
        .Suggerisce("Per sommare gli importi della riga attiva"),
    Ctrl<&F::Label4>("Somma riga", 168, 7, 80, 16).Su<&F::Panel1>()
        .Suggerisce("Per sommare gli importi della riga attiva").Clic<&F::Label4Click>(),
    Ctrl<&F::Edit_Somma>("", 150, 26, 110, 21).Su<&F::Panel1>()
        .Con([](TEdit& e) { e.Alignment = taRightJustify; }),
    Ctrl<&F::SpeedButton3>("C", 262, 26, 22, 21).Su<&F::Panel1>().Suggerisce("Ripulisce casella somma")
        .Clic<&F::SpeedButton3Click>(),
    Ctrl<&F::CheckBox7>("", 300, 6, 16, 17).Su<&F::Panel1>().Clic<&F::CheckBox7Click>(),
    Ctrl<&F::Label2>("Utilizza filtro sui codici", 318, 7, 150, 16).Su<&F::Panel1>().Clic<&F::Label2Click>(),
    Ctrl<&F::Edit1>("", 300, 26, 70, 21).Su<&F::Panel1>().Nascosta()
        .Suggerisce("* per indicare qualsiasi carattere")
        .Con([](TEdit& e) { e.CharCase = ecUpperCase; })
        .Al<&TEdit::OnExit, &F::Edit1Exit>().Al<&TControl::OnDblClick, &F::Edit1DblClick>(),
    Ctrl<&F::CheckBox6>("", 376, 28, 16, 17).Su<&F::Panel1>().Nascosta(),
    Ctrl<&F::Label3>("diverso", 394, 29, 50, 16).Su<&F::Panel1>().Nascosta().Clic<&F::Label3Click>(),
    Ctrl<&F::Button_RicGpp>("...", 448, 26, 26, 21).Su<&F::Panel1>().Nascosta()
        .Suggerisce("Consente di selezionare i codici movimento").Clic<&F::Button_RicGppClick>(),
    Ctrl<&F::BitBtn3>("Calcola", 8, 62, 76, 27).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn4>("Codici", 88, 62, 70, 27).Su<&F::Panel1>().Suggerisce("Visualizza i Codici Movimento")
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn2>("Stampa", 162, 62, 70, 27).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn1>("Chiudi", 236, 62, 70, 27).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn5>("?", 310, 62, 30, 27).Su<&F::Panel1>().Clic<&F::BitBtn5Click>(),
    Ctrl<&F::Button_riga>("Riga", 352, 62, 44, 27).Su<&F::Panel1>().Suggerisce("Inserisce una riga vuota")
        .Clic<&F::Button_rigaClick>(),
    Ctrl<&F::Button_calc>("Calc", 400, 62, 44, 27).Su<&F::Panel1>().Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_calcClick>(),
    Ctrl<&F::Button_trov>("Trova", 448, 62, 50, 27).Su<&F::Panel1>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella").Clic<&F::Button_trovClick>(),
    Ctrl<&F::Button_succ>("Succ.", 502, 62, 46, 27).Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella").Clic<&F::Button_succClick>(),
    Ctrl<&F::Button_ordCre>("Cresc.", 556, 62, 52, 27).Su<&F::Panel1>()
        .Suggerisce("Ordinamento crescente della colonna attiva").Clic<&F::Button_ordCreClick>(),
    Ctrl<&F::Button_ordDec>("Decr.", 612, 62, 52, 27).Su<&F::Panel1>()
        .Suggerisce("Ordinamento decrescente della colonna attiva").Clic<&F::Button_ordDecClick>(),
    Ctrl<&F::JvXPButton5>("Mem.", 672, 62, 48, 27).Su<&F::Panel1>()
        .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
        .Clic<&F::ConfigurazioneClick>(),
    Ctrl<&F::JvXPButton6>("Carica", 724, 62, 50, 27).Su<&F::Panel1>()
        .Suggerisce("Carica una configurazione precedentemente memorizzata").Clic<&F::ConfigurazioneClick>(),

    Ctrl<&F::CheckListBox1>().Allinea(alRight, 180).Nascosta(),
    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonneBilancio;
      g.RowCount = 100;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.LeftCol = 0;
      // With default drawing off, a cell shows nothing but what JvSgDrawCell paints.
      g.DefaultDrawing = false;
      g.Options = g.Options | goRowSelect;
    }).Al<&TControl::OnClick, &F::JvSgClick>().Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

// The order must follow the column constants (cbCodice to cbSomma) and the cell lists that
// CalcolaBilancio passes to ScriviRiga.
constexpr const char* kTitoli[kColonneBilancio] = {"Cod", "Descrizione", "%", "Entrate", "Uscite", "Somma"};

// Amounts in the grid are written with FormatoImportiPnota; JvSgClick reads them back with the
// same format, so the two must change together.
std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }

// Hands the parts back as day, month, year, the order CompattaData takes them in, whereas
// DecodeDate fills year, month, day.
void Scomponi(TDateTime d, int& g, int& m, int& a) { DecodeDate(d, a, m, g); }

// The code of a row, cut to five characters and padded with blanks.
std::string Cinque(const std::string& codice) {
  std::string c = codice.substr(0, std::min<size_t>(codice.size(), 5));
  c.resize(5, ' ');
  return c;
}

// Two codes belong together when they agree at each ticked position; unticked positions are
// ignored. With boxes 1 and 2 ticked, "AB100" and "AB200" share a group and "AC100" does not. With
// no box ticked, all codes fall into one group.
bool StessoGruppo(F& f, const std::string& a, const std::string& b) {
  const std::string x = Cinque(a), y = Cinque(b);
  for (int i = 0; i < 5; ++i)
    if (f.Posizione(i + 1)->Checked && x[static_cast<size_t>(i)] != y[static_cast<size_t>(i)]) return false;
  return true;
}

// The row index r within the grid: the grid grows by 100 rows when r reaches its end.
void Cresci(TStringGrid& g, int r) {
  // Valid rows run from 0 to RowCount - 1, so r equal to RowCount is already outside. Row 100 in a
  // grid of 100 makes it 200 rows.
  if (r >= g.RowCount) g.RowCount = r + 100;
}

// Cell n of the list goes to column n; a list shorter than the grid would leave the remaining
// columns as they were.
void ScriviRiga(TStringGrid& g, int r, const std::vector<std::string>& celle) {
  Cresci(g, r);
  for (size_t c = 0; c < celle.size(); ++c) g.Cells(static_cast<int>(c), r) = celle[c];
}

// Looks a movement's code up; a code the table lacks is added to the end of the work list with
// an empty description, so its amount reaches the totals, its row and its group.
size_t PostoCodice(const std::string& codice) {
  RecStatoBilancio& s = StatoBilancio;
  // The index spares a search of the code list for each movement.
  const auto it = s.Indice.find(codice);
  if (it != s.Indice.end()) return it->second;
  // Just the first unknown code is kept for the warning; later ones are added without being named.
  if (s.CodiceMancante.empty()) s.CodiceMancante = codice;
  // The list, the sums and the index are extended together. With 40 codes loaded, the first
  // unknown one gets position 40 in all three, and its next movement finds it there.
  PrimaNota.ListaCodMov.push_back(RecCodMov{codice, "", 0});
  s.Somme.push_back(0);
  return s.Indice[codice] = s.Somme.size() - 1;
}

void Prendi(const RecMovPnota& m) {
  // Zero amounts leave before the lookup, so an unknown code without any amount is neither added
  // nor reported.
  if (NumeroZero(m.Importo)) return;
  const RecStatoBilancio& s = StatoBilancio;
  // Diverso turns the pattern round: when it is off, codes that do not match are skipped; when it
  // is on, those that match are. An empty pattern lets everything through even with the filter
  // ticked.
  if (s.Filtro && !s.Schema.empty() && CodiceNelloSchema(m.Codice, s.Schema) == s.Diverso) return;
  // PostoCodice may lengthen Somme, but it finishes before the element is fetched, so the sum is
  // added in the right place even after a reallocation.
  StatoBilancio.Somme[PostoCodice(m.Codice)] += m.Importo;
}

// The progress window's line for the card being read.
struct Avanzamento {
  int Passo = 0, Totale = 0;
  void Mostra(const std::string& testo) {
    // Counting comes before showing, so the first card appears as step 1.
    ++Passo;
    AggiornaAttesa(testo, Passo, Totale);
  }
};
// Kept outside SommaMovimentiConto because that runs once per account while the count must go on
// across accounts; CalcolaBilancio resets it before each calculation.
Avanzamento g_avanzamento;

// Counts both end months. November 2023 to February 2024 gives 12 + 2 - 11 + 1 = 4. The result is
// at least 1, so the progress total is never zero.
int MesiPeriodo(int mese1, int anno1, int mese2, int anno2) {
  return std::max(1, (anno2 - anno1) * 12 + mese2 - mese1 + 1);
}

}  // namespace
}  // namespace qpBilanc

// ---- pattern

std::string NormalizzaSchemaCodice(const std::string& testo) {
  std::string s = FormattaCodiceMovimento(testo, false);
  s = s.substr(0, std::min<size_t>(s.size(), 5));
  // A blank text gives an empty pattern, which Prendi takes as no filter, rather than five stars.
  if (TestoVuoto(s)) return {};
  // Positions not typed become stars, so "AB" turns into "AB***" and matches the codes that begin
  // with AB.
  s.resize(5, '*');
  return s;
}

// Compares position by position, a star accepting any character, the padding blank included:
// "A*C**" matches both "AXC12" and "AXC". A code longer than five characters is judged by its
// first five, and an empty pattern matches every code.
bool CodiceNelloSchema(const std::string& codice, const std::string& schema) {
  const std::string c = qpBilanc::Cinque(codice);
  for (size_t i = 0; i < 5 && i < schema.size(); ++i)
    if (schema[i] != '*' && schema[i] != c[i]) return false;
  return true;
}

// ---- calculation

void SommaMovimentiConto(int giorno1, int mese1, int anno1, int giorno2, int mese2, int anno2) {
  // Both ends belong to the period. The compacted dates are compared as plain numbers, here and in
  // the month loop below.
  const int32_t dal = CompattaData(giorno1, mese1, anno1), al = CompattaData(giorno2, mese2, anno2);
  // An account with a single card has all its movements in one load, so each one is tested on its
  // full date and the progress moves by one step for the whole account.
  if (PrimaNota.SchedaUnicaOk) {
    qpBilanc::g_avanzamento.Mostra(UltPnot.PnotDescrConto);
    CaricaScheda(PercorsoScheda(mese1, anno1), true);
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
      if (m.DataCompatta >= dal && m.DataCompatta <= al) qpBilanc::Prendi(m);
  } else {
    int mese = mese1, anno = anno1;
    do {
      qpBilanc::g_avanzamento.Mostra(UltPnot.PnotDescrConto + ": " + NomeMese(mese) + " " + std::to_string(anno));
      CaricaScheda(PercorsoScheda(mese, anno), true);
      // The day limits apply just to the first and last month. From 15 November to 10 February,
      // November starts at day 15, December and January are taken from 1 to 31, and February stops
      // at 10. When the period lies in one month, both limits hold for the same card.
      const int primo = mese == mese1 && anno == anno1 ? giorno1 : 1;
      const int ultimo = mese == mese2 && anno == anno2 ? giorno2 : 31;
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
        if (m.Giorno >= primo && m.Giorno <= ultimo) qpBilanc::Prendi(m);
      // The month is advanced before the test, which looks at the first day of the new month. With
      // an end on 10 February, 1 March is past it and the loop stops.
      AvanzaMese(mese, anno);
    } while (CompattaData(1, mese, anno) <= al);
  }
  LiberaScheda();
  // The warning waits until the cards are read, so it does not interrupt the sums, which already
  // include the amounts of the unknown code.
  if (!StatoBilancio.CodiceMancante.empty())
    MostraAttenzione("Codice \"" + StatoBilancio.CodiceMancante + "\" non trovato");
}

// The order matters: period, account, code table, sums, totals, rows. When it gets past the checks
// it leaves the chosen main account active, and the caller restores the earlier one. With
// automatico set, a long period is left for the user to start by hand.
void CalcolaBilancio(TFormpBilanc& f, bool automatico) {
  RecStatoBilancio& s = StatoBilancio;
  // Year mode writes 1 January and 31 December into the date pickers, so everything after this
  // reads the period from one place.
  if (f.RadioButton_anno.Checked) {
    f.DateTimePicker_dal.Date = EncodeDate(f.SpinEdit_anno.Value, 1, 1);
    f.DateTimePicker_al.Date = EncodeDate(f.SpinEdit_anno.Value, 12, 31);
  }
  int g1, m1, a1, g2, m2, a2;
  qpBilanc::Scomponi(f.DateTimePicker_dal.Date, g1, m1, a1);
  qpBilanc::Scomponi(f.DateTimePicker_al.Date, g2, m2, a2);
  // The old result is cleared before the checks, so a refused or declined calculation leaves an
  // empty grid and not figures of another period. Row 0 holds the headings and stays.
  for (int r = 1; r < f.JvSg.RowCount; ++r)
    for (int c = 0; c < kColonneBilancio; ++c) f.JvSg.Cells(c, r) = "";
  s.RigheScritte = 0;
  // The difference of the years counts: 2020 to 2023 is 3 and still runs on opening, 2020 to 2024
  // does not. The question below can therefore appear just after "Calcola".
  if (automatico && a2 - a1 > 3) return;
  if (a2 - a1 > 10 && !ChiediSiNo("Confermi elaborazione superiore a 10 anni")) return;
  if (CompattaData(g2, m2, a2) < CompattaData(g1, m1, a1)) {
    MostraErrore("Intervallo errato");
    return;
  }
  const std::string principale = f.ComboBox1.Text;
  // The account comes first because the paths of the code table and cards below are asked for
  // without naming an account.
  ImpostaContoAttivo(principale);
  f.Caption = "Bilancio dal " + FormattaDataSistema(f.DateTimePicker_dal.Date) + " al " +
              FormattaDataSistema(f.DateTimePicker_al.Date) + " del conto " + principale;
  // The filter is copied into the state once, so Prendi does not read the controls for each
  // movement.
  s.Schema = NormalizzaSchemaCodice(f.Edit1.Text);
  s.Filtro = f.CheckBox7.Checked;
  s.Diverso = f.CheckBox6.Checked;

  CaricaListaCodici(PercorsoCodici(), true);
  // Room for a row and a "Sommano" line per code. With 200 codes, each a group of its own, that
  // makes 400 rows; the heading and the totals come on top, and ScriviRiga enlarges the grid for
  // them.
  f.JvSg.RowCount = std::max<int>(100, 2 * static_cast<int>(PrimaNota.ListaCodMov.size()));
  s.CodiceMancante.clear();
  // One sum per listed code, in list order; PostoCodice relies on the two having the same length.
  s.Somme.assign(PrimaNota.ListaCodMov.size(), 0);
  s.Indice.clear();
  size_t i = 0;
  for (RecCodMov& c : PrimaNota.ListaCodMov) {
    c.Descrizione = TogliParentesiQuadre(c.Descrizione);
    // The counter moves on for a repeated code too, which keeps positions in step with the list:
    // in A, B, A the third entry holds position 2, its sum stays 0 and it gets no row.
    s.Indice.emplace(c.Codice, i++);  // a code listed twice: its first entry counts
  }

  // The other accounts chosen, each once and never the main account again.
  std::vector<std::string> altri;
  // The ticks in the list count just while "Altri conti" is on; "tutti" takes the whole list
  // whatever is ticked.
  if (f.CheckBox9.Checked)
    for (int k = 0; k < f.CheckListBox1.Items.Count(); ++k)
      if (f.CheckBox10.Checked || f.CheckListBox1.Checked(k)) altri.push_back(f.CheckListBox1.Items[k]);
  // Months times accounts: a year with two other accounts gives 12 * 3 = 36 steps. This is an
  // upper limit, since a single-card account uses one step and the main account is skipped if it
  // is in the list.
  qpBilanc::g_avanzamento = {0, qpBilanc::MesiPeriodo(m1, a1, m2, a2) * (1 + static_cast<int>(altri.size()))};
  ApriFinestraAttesa("Calcolo del bilancio", true);
  SommaMovimentiConto(g1, m1, a1, g2, m2, a2);
  if (!altri.empty()) {
    TSaveContoAttivo copia;
    // Saved after the main account was set, so each pass below returns to the main account and not
    // to the one active before the window opened.
    SalvaContoAttivo(copia);
    // A copy, because ImpostaContoAttivo changes UltPnot while the comparison needs the main
    // account's number.
    const std::string numero = UltPnot.PnotNumeroConto;
    for (const std::string& conto : altri) {
      ImpostaContoAttivo(conto);
      // The account numbers are compared after the switch, so the main account is not summed twice
      // when it is also ticked or "tutti" is on.
      if (UltPnot.PnotNumeroConto != numero) SommaMovimentiConto(g1, m1, a1, g2, m2, a2);
      RipristinaContoAttivo(copia);
    }
  }
  ChiudiAttesa();

  // The totals must be taken before the rows are written, because each sum is set to zero once its
  // row is out. They also serve as the base of the percentages.
  double entrate = 0, uscite = 0;
  i = 0;
  // Pointers into the code list, at the same positions as Somme. They hold as long as the list is
  // not changed, so it is released after the last row.
  std::vector<const RecCodMov*> codici;
  for (const RecCodMov& c : PrimaNota.ListaCodMov) {
    codici.push_back(&c);
    (ControllaCodiceEntrata(c.Codice) ? entrate : uscite) += s.Somme[i++];
  }
  const bool gruppi = f.CheckBox8.Checked;
  const int fmtPerc = ParametriSys.FormatoPercentualiNeg;
  int r = 0;
  // The first code with a sum left heads a group; the inner loop writes it together with the later
  // codes that belong to it. Without grouping, the first pass writes all the rows and the
  // remaining passes find nothing but zeros.
  for (size_t testa = 0; testa < codici.size(); ++testa) {
    if (!NumeroNonZero(s.Somme[testa])) continue;
    double ge = 0, gu = 0;
    for (size_t k = testa; k < codici.size(); ++k) {
      if (!NumeroNonZero(s.Somme[k])) continue;
      if (gruppi && !qpBilanc::StessoGruppo(f, codici[testa]->Codice, codici[k]->Codice)) continue;
      const bool entrata = ControllaCodiceEntrata(codici[k]->Codice);
      const double importo = s.Somme[k];
      (entrata ? ge : gu) += importo;
      // The share is taken within the code's own side: a receipt of 250 out of 1000 in receipts is
      // 25000 / 1000 = 25, whatever the payments are.
      const double quota = Dividi(importo * 100, entrata ? entrate : uscite);
      qpBilanc::ScriviRiga(f.JvSg, ++r,
                           {codici[k]->Codice, codici[k]->Descrizione, FormattaNumero(fmtPerc, true, quota),
                            entrata ? qpBilanc::Importo(importo) : "", entrata ? "" : qpBilanc::Importo(importo), ""});
      // Zero marks the code as written, so it neither heads a group nor appears in another one.
      s.Somme[k] = 0;
    }
    if (gruppi)
      qpBilanc::ScriviRiga(f.JvSg, ++r,
                           {"", "Sommano", "", qpBilanc::Importo(ge), qpBilanc::Importo(gu), qpBilanc::Importo(ge - gu)});
  }
  // Written even when no code has an amount. Receipts of 1000 and payments of 700 leave 300 in the
  // last column.
  qpBilanc::ScriviRiga(f.JvSg, ++r,
                       {"~", "~ Totali ~", "", qpBilanc::Importo(entrate), qpBilanc::Importo(uscite),
                        qpBilanc::Importo(entrate - uscite)});
  // Includes the group lines and the totals row; Button_rigaClick uses it as the last row where a
  // line can be inserted.
  s.RigheScritte = r;
  LiberaListaCodici();
  s.Indice.clear();
  s.Somme.clear();
}

// ---- window

TFormpBilanc::TFormpBilanc() : TForm("TFormpBilanc") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormpBilanc::FormShow);
  DisponiFinestra(*this, qpBilanc::kFinestra, qpBilanc::kControlli);
  OnResize = Evento(this, &TFormpBilanc::FormResize);
}

// Counts from 1, like the character positions of a code. Outside 1 to 5 the result is null, and
// the callers here use it unchecked, so they must stay in that range.
TCheckBox* TFormpBilanc::Posizione(int i) {
  TCheckBox* c[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
  return i >= 1 && i <= 5 ? c[i - 1] : nullptr;
}

// The scan runs to the end of the grid, so inserted blank rows do not cut the result short. It is
// 0 when no row has a description.
int TFormpBilanc::UltimaRiga() const {
  int r = 0;
  for (int i = 1; i < JvSg.RowCount; ++i)
    if (TestoNonVuoto(JvSg.Cells(cbDescrizione, i))) r = i;
  return r;
}

// Derives what is shown from the state of the check boxes and radio buttons alone, so it can be
// called after any change and in any order of clicks.
void TFormpBilanc::VisibilitaControlli() {
  const bool anno = RadioButton_anno.Checked;
  SpinEdit_anno.Visible = anno;
  DateTimePicker_dal.Visible = DateTimePicker_al.Visible = Label_al.Visible = !anno;
  for (int i = 1; i <= 5; ++i) Posizione(i)->Visible = CheckBox8.Checked;
  const bool filtro = CheckBox7.Checked;
  Edit1.Visible = CheckBox6.Visible = Label3.Visible = filtro;
  Button_RicGpp.Visible = filtro && ControllaRicercaGruppi();
  CheckListBox1.Visible = CheckBox9.Checked;
  CheckBox10.Visible = CheckBox9.Checked;
  CheckListBox1.Enabled = !CheckBox10.Checked;
  // The controls must be placed again before the columns are measured, because FormResize starts
  // from the grid's new client width.
  Realign();
  // The list of the other accounts takes its room from the grid.
  FormResize(this);
  Changed();
}

void TFormpBilanc::FormShow(TObject*) {
  ImpostaAspettoJvGriglia(JvSg);
  FormResize(this);
}

void TFormpBilanc::FormResize(TObject*) {
  // Sets the width that the shares below refer to, so it comes first. The fixed shares add up to
  // 0.51, and the description, asked for last, gets about the other half.
  IniziaLarghezzaColonne(JvSg.ClientWidth() - 22);
  JvSg.ColWidths(cbCodice) = CalcolaLarghezzaColonna(0.06);
  JvSg.ColWidths(cbPercentuale) = CalcolaLarghezzaColonna(0.06);
  JvSg.ColWidths(cbEntrate) = CalcolaLarghezzaColonna(0.13);
  JvSg.ColWidths(cbUscite) = CalcolaLarghezzaColonna(0.13);
  JvSg.ColWidths(cbSomma) = CalcolaLarghezzaColonna(0.13);
  JvSg.ColWidths(cbDescrizione) = CalcolaColonnaResidua();
}

void TFormpBilanc::PeriodoClick(TObject*) { VisibilitaControlli(); }
void TFormpBilanc::CheckBox9Click(TObject*) { VisibilitaControlli(); }
void TFormpBilanc::CheckBox10Click(TObject*) { VisibilitaControlli(); }
void TFormpBilanc::CheckBox8Click(TObject*) { VisibilitaControlli(); }
void TFormpBilanc::CheckBox7Click(TObject*) { VisibilitaControlli(); }
// The check boxes in the lower panel have no caption of their own; the label beside each one
// passes the click on by flipping the box.
void TFormpBilanc::Label1Click(TObject*) { CheckBox8.Checked = !CheckBox8.Checked; }
void TFormpBilanc::Label2Click(TObject*) { CheckBox7.Checked = !CheckBox7.Checked; }
void TFormpBilanc::Label3Click(TObject*) { CheckBox6.Checked = !CheckBox6.Checked; }
void TFormpBilanc::Label4Click(TObject*) { CheckBox_Somma.Checked = !CheckBox_Somma.Checked; }
void TFormpBilanc::SpeedButton3Click(TObject*) { Edit_Somma.Text = ""; }
void TFormpBilanc::Edit1Exit(TObject*) { Edit1.Text = FormattaCodiceMovimento(Edit1.Text, false); }

void TFormpBilanc::Edit1DblClick(TObject*) { Button_RicGppClick(this); }

void TFormpBilanc::Button_RicGppClick(TObject*) {
  // The account chosen in the window may differ from the active one, so it is made active before
  // the choice is offered. A blank answer leaves the pattern as it was.
  ImpostaContoAttivo(ComboBox1.Text);
  const std::string scelto = ScegliGruppoCodici(false, true, true);
  if (TestoNonVuoto(scelto)) Edit1.Text = scelto;
}

void TFormpBilanc::BitBtn4Click(TObject*) {
  ImpostaContoAttivo(ComboBox1.Text);
  const std::string scelto = ScegliCodiceMovimento(false, true, true);
  // With the filter off the list serves just for looking codes up, and the choice is dropped.
  if (TestoNonVuoto(scelto) && CheckBox7.Checked) Edit1.Text = scelto;
}

void TFormpBilanc::BitBtn3Click(TObject*) { CalcolaBilancio(*this, false); }

// Prints down to the last row with a description. The heading comes from the window caption, which
// CalcolaBilancio sets, so it names the period and account of the calculation even if the controls
// were changed since.
void TFormpBilanc::BitBtn2Click(TObject*) {
  const int ultima = UltimaRiga();
  CopiaGrigliaAnteprima(JvSg);
  StampaDatiGriglia(JvSg, 11, 0, kColonneBilancio - 1, 0, ultima, ultima - 1, {cbCodice, cbDescrizione},
                    UltColonne.ColonnepBilanc, FormattaDataStampa() + std::string(Caption), "");
}

void TFormpBilanc::BitBtn1Click(TObject*) { ModalResult = mrCancel; }
void TFormpBilanc::BitBtn5Click(TObject*) { ApriGuida("prima_nota\\bilancio.html"); }

void TFormpBilanc::Button_rigaClick(TObject*) {
  const int r = JvSg.Row;
  // Leaves out the heading and the unused rows below the result. The totals row is allowed: the
  // new line then goes in above it.
  if (r < 1 || r > StatoBilancio.RigheScritte) return;
  // Works from the bottom up, so each row is copied down before it is overwritten; from the top,
  // row r would be repeated to the end.
  for (int i = JvSg.RowCount - 1; i > r; --i) JvSg.SetRowCells(i, JvSg.Rows(i - 1));
  for (int c = cbDescrizione; c <= cbSomma; ++c) JvSg.Cells(c, r) = "";
  ++StatoBilancio.RigheScritte;
}

void TFormpBilanc::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }
void TFormpBilanc::Button_trovClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, std::max(1, UltimaRiga())); }
void TFormpBilanc::Button_succClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, std::max(1, UltimaRiga())); }

void TFormpBilanc::Ordina(bool crescente) {
  const int ultima = UltimaRiga();
  // One row or none needs no sorting.
  if (ultima < 2) return;
  const int c = JvSg.Col;
  // The columns from cbPercentuale on hold formatted numbers and the first two hold text, so they
  // ask for different kinds of comparison.
  OrdinaGriglia(JvSg, c, 1, ultima, crescente ? 1 : 3, c >= cbPercentuale ? 1 : 0, 0);
  JvSg.Repaint();
}
void TFormpBilanc::Button_ordCreClick(TObject*) { Ordina(true); }
void TFormpBilanc::Button_ordDecClick(TObject*) { Ordina(false); }

void TFormpBilanc::ConfigurazioneClick(TObject* Sender) {
  // Both configuration buttons share this handler: JvXPButton5 stores, any other sender loads.
  if (Sender == &JvXPButton5)
    MemorizzaConfigBilancio(*this);
  else
    LeggiConfigBilancio(*this);
}

void TFormpBilanc::ComboBox1Change(TObject*) {
  // Only a listed account can be chosen: the result follows with the next "Calcola".
  if (ComboBox1.ItemIndex >= 0) ComboBox1.ItemIndex = ComboBox1.ItemIndex;
}

void TFormpBilanc::JvSgClick(TObject*) {
  if (!CheckBox_Somma.Checked) return;
  const int fmt = ParametriSys.FormatoImportiPnota;
  const int r = JvSg.Row;
  // Adds the row's receipts less its payments to the figure already in the box: 100 in the box and
  // a payment of 30 give 70. Clicking a "Sommano" line adds the net of its group, and a second
  // click on the same row counts it again.
  const double somma = LeggiNumeroAvvisa(Edit_Somma.Text, fmt) + LeggiNumeroAvvisa(JvSg.Cells(cbEntrate, r), fmt) -
                       LeggiNumeroAvvisa(JvSg.Cells(cbUscite, r), fmt);
  Edit_Somma.Text = FormattaNumero(fmt, true, somma);
}

void TFormpBilanc::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Headings, focused and selected cells are painted here and leave early, so the amount colours
  // do not show on the highlight. The fixed state is tested first and wins over the selection.
  if ((State & gdFixed) || (State & gdFocused) || (State & gdSelected)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // TColor keeps blue in the high byte and red in the low one, so 0x008000 is green for receipts
  // and 0x0000FF is red for payments.
  if (ACol == cbEntrate)
    cv->Font.Color = 0x008000;
  else if (ACol == cbUscite)
    cv->Font.Color = 0x0000FF;
  else if (ACol == cbSomma)
    cv->Font.Color = ScegliColoreImporto(testo);
  else
    cv->Font.Color = static_cast<TColor>(CalcolaColoreCodice(JvSg.Cells(cbCodice, ARow)));
  // Odd rows are white, so the first row under the heading is; even rows take the configured
  // colour.
  TColor sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (ACol == cbEntrate || ACol == cbUscite) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // Numbers are set against the right edge: with the edge at 200 and a text 40 wide, drawing
  // starts at 157.
  if (ACol >= cbPercentuale)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void MostraBilancio() {
  if (!ControllaAccesso(13, false, true)) return;
  RecStatoBilancio& s = StatoBilancio;
  TFormpBilanc f;
  // The calculation and the two code choices change the active account, so it is saved before the
  // window can do anything and restored after it closes.
  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  f.BitBtn4.Visible = ParametriSys.GestioneCodiciMovimenti != 1;
  CaricaComboConti(f.ComboBox1, false);
  // Takes over the accounts in the order of the combo box; CalcolaBilancio later uses these texts
  // as account names.
  for (int i = 0; i < f.ComboBox1.Items.Count(); ++i) f.CheckListBox1.Items.Add(f.ComboBox1.Items[i]);
  SelezionaContoAttivoCombo(f.ComboBox1);
  f.FormResize(&f);
  for (int c = 0; c < kColonneBilancio; ++c) f.JvSg.Cells(c, 0) = qpBilanc::kTitoli[c];
  // The first opening proposes the whole active year; later ones find the period left by the
  // previous window.
  if (s.PrimaApertura) {
    s.Dal = EncodeDate(PrimaNota.AnnoAttivo, 1, 1);
    s.Al = EncodeDate(PrimaNota.AnnoAttivo, 12, 31);
    s.Anno = PrimaNota.AnnoAttivo;
    s.SceltaAnno = true;
    s.PrimaApertura = false;
  }
  f.SpinEdit_anno.Value = s.Anno;
  (s.SceltaAnno ? f.RadioButton_anno : f.RadioButton_dal).Checked = true;
  f.DateTimePicker_dal.Date = s.Dal;
  f.DateTimePicker_al.Date = s.Al;
  // Radio buttons and dates must be set by now, since both this call and the calculation read them
  // from the controls.
  f.VisibilitaControlli();
  CalcolaBilancio(f, true);
  f.ShowModal();
  // The period is kept however the window was closed. In year mode the dates are those the last
  // calculation wrote into the pickers, if one ran.
  s.Dal = f.DateTimePicker_dal.Date;
  s.Al = f.DateTimePicker_al.Date;
  s.Anno = f.SpinEdit_anno.Value;
  s.SceltaAnno = f.RadioButton_anno.Checked;
  RipristinaContoAttivo(copia);
}
