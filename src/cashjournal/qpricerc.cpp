// The cash-journal search (see qpricerc.h): the window, the scan of the cards, the totals and
// the average balance.
#include "cashjournal/qpricerc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qpBilanc.h"
#include "cashjournal/qpConfigPn.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpricercForm.h"
#include "cashjournal/qpricercStrumenti.h"
#include "cashjournal/qpscheda.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDataOra.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Layout.h"

// The search state is shared by the whole search: CercaMovimenti copies the criteria from the
// window into it, ControllaMovimentoRicerca and AggiungiRiga read it without seeing the window,
// and the totals take the row count from Trovate. It outlives the window, so the period chosen at
// one opening is proposed again at the next.
RecStatoRicercaPn StatoRicercaPn;

// Assigning a newly built record puts the fields back to their initial values, so a field added to
// the record needs no line here.
void AzzeraStatoRicercaPn() { StatoRicercaPn = RecStatoRicercaPn{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRicercaPn);

namespace qpricerc {
namespace {

using F = TFormpRicerc;
constexpr DatiFinestra kFinestra{.Nome = "FormpRicerc", .Caption = "Ricerca", .Larghezza = 920, .Altezza = 600,
                                 .Posizione = poMainFormCenter};

template <auto M>
constexpr RigaControllo<M> Criterio(const char* caption, int top) {
  return Ctrl<M>(caption, 8, top, 130, 17).template Su<&F::GroupBox1>();
}
// The edits built here share CriterioChange, which ticks the box paired with the edit. A new
// criterion field therefore also needs its pair in the table inside CriterioChange.
template <auto M>
constexpr RigaControllo<M> Testo(int left, int top, int width) {
  return Ctrl<M>("", left, top, width, 21).template Su<&F::GroupBox1>().template Al<&TEdit::OnChange, &F::CriterioChange>();
}
// The quarter labels start hidden, since they make sense only with the "dal ..." choice;
// VisibilitaPeriodo shows them. They share one handler, which tells them apart by Sender.
template <auto M>
constexpr RigaControllo<M> Trimestre(const char* caption, int left, const char* hint) {
  return Ctrl<M>(caption, left, 36, 30, 16).template Su<&F::Panel1>().Nascosta().Suggerisce(hint)
      .template Clic<&F::TrimestreClick>();
}
// The captions are left empty here because they depend on the current date; ScriviEtichetteOggi
// fills them when the window opens.
template <auto M>
constexpr RigaControllo<M> Oggi(int left, int width, const char* hint) {
  return Ctrl<M>("", left, 36, width, 16).template Su<&F::Panel1>().Nascosta().Suggerisce(hint)
      .template Clic<&F::OggiClick>();
}
// Coordinates are relative to the parent named by Su, so moving a group box moves what it holds.
// Controls marked Nascosta come into view later: the date controls through VisibilitaPeriodo, the
// three result groups after a search with two or more rows, and "Scheda" when a row with a date is
// clicked.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alTop, 192),
    Ctrl<&F::Label1>("sul conto", 8, 9, 60, 16).Su<&F::Panel1>(),
    Ctrl<&F::ComboBox1>(nullptr, 70, 6, 240, 21).Su<&F::Panel1>().Con([](TComboBox& c) {
      c.Style = csDropDownList;
      c.Sorted = true;
    }).Al<&TComboBox::OnChange, &F::ComboBox1Change>(),
    Ctrl<&F::RadioButton_anno>("anno", 324, 8, 54, 17).Su<&F::Panel1>()
        .Con([](TRadioButton& r) { r.Checked = true; }).Clic<&F::PeriodoClick>(),
    Ctrl<&F::SpinEdit_anno>(nullptr, 380, 6, 70, 22).Su<&F::Panel1>().Con([](TSpinEdit& s) {
      // These limits match the range that RadioButton_dalClick tests before it builds dates from
      // the year; change them together.
      s.MinValue = 1900;
      s.MaxValue = 2400;
    }),
    Ctrl<&F::RadioButton_dal>("dal ...", 460, 8, 64, 17).Su<&F::Panel1>().Clic<&F::RadioButton_dalClick>(),
    Ctrl<&F::DateTimePicker_dal>(nullptr, 526, 6, 100, 22).Su<&F::Panel1>().Nascosta(),
    Ctrl<&F::Label_al>("al", 630, 9, 14, 16).Su<&F::Panel1>().Nascosta(),
    Ctrl<&F::DateTimePicker_al>(nullptr, 648, 6, 100, 22).Su<&F::Panel1>().Nascosta(),
    Trimestre<&F::Label_t1>(" 1 tr", 526, "Imposta come intervallo di ricerca il primo trimestre"),
    Trimestre<&F::Label_t2>(" 2 tr", 560, "Imposta come intervallo di ricerca il secondo trimestre"),
    Trimestre<&F::Label_t3>(" 3 tr", 594, "Imposta come intervallo di ricerca il terzo trimestre"),
    Trimestre<&F::Label_t4>(" 4 tr", 628, "Imposta come intervallo di ricerca il quarto trimestre"),
    Oggi<&F::Label7_gg>(668, 26, "Imposta come intervallo di ricerca la data odierna"),
    Oggi<&F::Label7_mm>(698, 70, "Imposta come intervallo di ricerca il mese attuale"),
    Oggi<&F::Label7_aa>(772, 36, "Imposta come intervallo di ricerca l’anno attuale"),

    Ctrl<&F::GroupBox1>(" Ricercare per ...", 8, 58, 520, 128).Su<&F::Panel1>(),
    Criterio<&F::CheckBox1>("Codice", 20),
    Testo<&F::Edit1>(140, 18, 80).Suggerisce("* per indicare qualsiasi carattere").Con([](TEdit& e) {
      e.CharCase = ecUpperCase;
      e.TextHint = "codice";
    }).Al<&TEdit::OnExit, &F::Edit1Exit>().Al<&TControl::OnDblClick, &F::Edit1DblClick>(),
    Ctrl<&F::BitBtn4>("Codici", 226, 16, 70, 25).Su<&F::GroupBox1>().Suggerisce("Visualizza i Codici Movimento")
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::Button_RicGpp>("...", 300, 16, 26, 25).Su<&F::GroupBox1>()
        .Suggerisce("Consente di selezionare i codici movimento").Clic<&F::Button_RicGppClick>(),
    Criterio<&F::CheckBox2>("Descrizione codice", 46),
    Testo<&F::Edit2>(140, 44, 370).Con([](TEdit& e) { e.TextHint = "Inserire qui la descrizione da ricercare"; }),
    Criterio<&F::CheckBox3>("Annotazione", 72),
    Testo<&F::Edit3>(140, 70, 370).Con([](TEdit& e) { e.TextHint = "Inserire qui l'annotazione da ricercare"; }),
    Criterio<&F::CheckBox_np>("N.Prog.", 98),
    Testo<&F::Edit_np>(140, 96, 80).Con([](TEdit& e) { e.TextHint = "Numero"; }),
    Ctrl<&F::CheckBox5>("Diversi", 232, 98, 70, 17).Su<&F::GroupBox1>(),
    Ctrl<&F::BitBtn2>("Stampa", 330, 94, 74, 25).Su<&F::GroupBox1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::CheckBox4>("Stampa totali", 410, 98, 104, 17).Su<&F::GroupBox1>()
        .Con([](TCheckBox& c) { c.Checked = true; }),

    Ctrl<&F::GroupBox2>(" Raggruppa per ", 536, 58, 172, 44).Su<&F::Panel1>().Nascosta(),
    Ctrl<&F::SpeedButton5>("giorno", 6, 16, 52, 22).Su<&F::GroupBox2>().Clic<&F::RaggruppaClick>(),
    Ctrl<&F::SpeedButton6>("mese", 60, 16, 52, 22).Su<&F::GroupBox2>().Clic<&F::RaggruppaClick>(),
    Ctrl<&F::SpeedButton7>("anno", 114, 16, 52, 22).Su<&F::GroupBox2>().Clic<&F::RaggruppaClick>(),
    Ctrl<&F::GroupBox3>(" Somma riga ", 536, 102, 172, 44).Su<&F::Panel1>().Nascosta(),
    Ctrl<&F::CheckBox_Somma>("", 6, 19, 16, 17).Su<&F::GroupBox3>()
        .Suggerisce("Per sommare gli importi della riga attiva"),
    Ctrl<&F::Edit_Somma>("", 24, 16, 112, 21).Su<&F::GroupBox3>()
        .Con([](TEdit& e) { e.Alignment = taRightJustify; }),
    Ctrl<&F::SpeedButton3>("C", 140, 16, 24, 22).Su<&F::GroupBox3>().Suggerisce("Ripulisce casella somma")
        .Clic<&F::SpeedButton3Click>(),
    Ctrl<&F::GroupBox4>(" Elimina cod. ", 536, 146, 172, 42).Su<&F::Panel1>().Nascosta(),
    Ctrl<&F::Edit_ElCod>("", 6, 15, 70, 21).Su<&F::GroupBox4>().Con([](TEdit& e) { e.CharCase = ecUpperCase; })
        .Al<&TEdit::OnExit, &F::Edit_ElCodExit>().Al<&TControl::OnDblClick, &F::Edit_ElCodDblClick>(),
    Ctrl<&F::SpeedButton4>("Elimina", 80, 14, 84, 22).Suggerisce("Elimina tutte le righe che hanno il codice inserito")
        .Su<&F::GroupBox4>().Clic<&F::SpeedButton4Click>(),

    Ctrl<&F::GroupBox5>(" Copia negli appunti ", 716, 58, 196, 80).Su<&F::Panel1>(),
    Ctrl<&F::Button_copyRiga>("Copia riga", 6, 18, 90, 25).Suggerisce("Copia negli appunti la sola riga attiva")
        .Su<&F::GroupBox5>().Clic<&F::CopiaAppuntiClick>(),
    Ctrl<&F::Button_copyAll>("Copia tutte", 100, 18, 90, 25)
        .Suggerisce("Copia negli appunti tutte le registrazioni ricercate").Su<&F::GroupBox5>()
        .Clic<&F::CopiaAppuntiClick>(),
    Ctrl<&F::Button_AggAll>("Agg. tutte", 100, 48, 90, 25)
        .Suggerisce("Aggiunge negli appunti tutte le registrazioni ricercate").Su<&F::GroupBox5>()
        .Clic<&F::CopiaAppuntiClick>(),
    Ctrl<&F::Button_AggRiga>("Agg. riga", 6, 48, 90, 25).Suggerisce("Aggiunge negli appunti la sola riga attiva")
        .Su<&F::GroupBox5>().Clic<&F::CopiaAppuntiClick>(),
    Ctrl<&F::Button_calc>("Calc", 716, 150, 44, 27).Su<&F::Panel1>().Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_calcClick>(),
    Ctrl<&F::Button_trov>("Trova", 764, 150, 48, 27).Su<&F::Panel1>()
        .Suggerisce("Consente la ricerca di una frase all'interno della tabella").Clic<&F::Button_trovClick>(),
    Ctrl<&F::Button_succ>("Succ.", 816, 150, 44, 27).Su<&F::Panel1>()
        .Suggerisce("Continua la ricerca della frase all'interno della tabella").Clic<&F::Button_succClick>(),
    Ctrl<&F::JvXPButton6>("Carica", 864, 150, 50, 27).Su<&F::Panel1>()
        .Suggerisce("Carica una configurazione precedentemente memorizzata").Clic<&F::ConfigurazioneClick>(),

    Ctrl<&F::Panel2>().Allinea(alBottom, 36),
    Ctrl<&F::Label4>("", 8, 11, 110, 16).Su<&F::Panel2>(),
    Ctrl<&F::Label2>("", 120, 11, 262, 16).Su<&F::Panel2>(),
    Ctrl<&F::SpeedButton1>("Ordina colonna", 386, 5, 112, 25).Su<&F::Panel2>().Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::SpeedButton2>("Nascondi riga", 502, 5, 100, 25).Suggerisce("Nasconde il contenuto della riga attiva")
        .Su<&F::Panel2>().Clic<&F::SpeedButton2Click>(),
    Ctrl<&F::BitBtn1>("Ricerca", 606, 5, 80, 25).Su<&F::Panel2>()
        .Suggerisce("Ricerca i movimenti che soddisfano le condizioni inserite").Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn3>("Chiudi", 690, 5, 70, 25).Su<&F::Panel2>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn5>("?", 764, 5, 30, 25).Su<&F::Panel2>().Clic<&F::BitBtn5Click>(),
    Ctrl<&F::Button_Sch>("Scheda", 798, 5, 62, 25).Su<&F::Panel2>().Nascosta().Clic<&F::Button_SchClick>(),
    Ctrl<&F::JvXPButton5>("Mem.", 864, 5, 50, 25).Su<&F::Panel2>()
        .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
        .Clic<&F::ConfigurazioneClick>(),

    Ctrl<&F::JvSg>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = kColonneRicerca;
      g.RowCount = 50;
      g.FixedCols = 0;
      g.FixedRows = 1;
      g.LeftCol = 0;
      // With default drawing off, JvSgDrawCell has to paint the cells itself, the heading row
      // included.
      g.DefaultDrawing = false;
    }).Al<&TControl::OnClick, &F::JvSgClick>().Al<&TControl::OnMouseDown, &F::JvSgMouseDown>()
        .Al<&TStringGrid::OnDrawCell, &F::JvSgDrawCell>(),
};

// The position in this array is the column number, so the order must follow the cr... column
// constants. ApriRicercaPrimaNota writes these titles in row 0, and CercaMovimenti reads them back
// from there.
constexpr const char* kTitoli[kColonneRicerca] = {"Data", "Cod", "Annotazione", "Entrate",
                                                  "Uscite", "Saldo", "N.Prog", "N.Ord."};

std::string Importo(double x) { return FormattaNumero(ParametriSys.FormatoImportiPnota, true, x); }

// The date a cell of "Data" holds, when it holds one.
bool DataCella(const std::string& testo, int& g, int& m, int& a) {
  int16_t gg = 0, mm = 0, aa = 0;
  // The results are written only after the tests pass, so on false the caller's g, m and a keep
  // what they held. Blank cells, such as those of the totals rows, end here.
  if (TestoVuoto(testo) || !LeggiData(testo, gg, mm, aa) || mm < 1 || mm > 12 || aa <= 0) return false;
  g = gg, m = mm, a = aa;
  return true;
}

// The found rows, column by column, handed to the grid at once when the scan ends (a long list
// then costs no copy of its texts); the grid's row count grows as the rows come.
// Rows the grid keeps past the last found one (AggiungiRiga), and the heading row.
constexpr size_t kRigheOltre = 51;

// Collects a search outside the grid. Index 0 of a column is the heading, so movement number r
// stands at index r, provided that a row adds exactly one entry to each list. The annotation entry
// of Colonne stays empty during the scan, because its texts go to Annotazioni.
struct Risultato {
  std::vector<std::vector<std::string>> Colonne;
  // The annotations, the longest texts, as one text and the end of each row's part (row 0 the
  // heading): they become a text column of the grid.
  std::string Annotazioni;
  // Row r runs from the end of row r - 1 to its own end. With the heading "Annotazione" (11
  // characters) and a first annotation "Affitto" (7), the ends are 11 and 18.
  std::vector<size_t> FineAnnotazioni;
  int Righe = 0;  // the grid's row count
  // The date text of the card in hand after its day ("/03/2024"), when dates are written day first.
  std::string CodaData;
  // Zero matches no real month or year, so the first valid date builds the tail.
  int MeseCoda = 0, AnnoCoda = 0;
  // The texts of the amounts met lately: amounts repeat (rents, fees, prices), balances do not.
  // One place per amount, chosen by its bits, the text beside them: a lookup touches one line
  // of memory, where a hash map's bucket and node cost two misses.
  struct VoceImporto {
    uint64_t Bit = 0;
    // Needed because an amount of 0.0 has all its bits zero, the same as the initial Bit; without
    // the flag an unused place would pass for a stored zero with an empty text.
    bool Usata = false;
    std::string Testo;
  };
  // Twelve bits give 4096 places. The shift in TestoImporto uses the same constant, which keeps
  // the index between 0 and 4095.
  static constexpr int kBitImporti = 12;
  std::vector<VoceImporto> Importi = std::vector<VoceImporto>(size_t{1} << kBitImporti);
};

// Returns a reference to the text inside the cache. A later amount that falls on the same place
// overwrites it, so the caller must copy the text at once, as AggiungiRiga does.
const std::string& TestoImporto(Risultato& ris, double x) {
  uint64_t bit;
  std::memcpy(&bit, &x, sizeof bit);
  // Round amounts differ mainly in the high bits of the double and end in many zero bits. The
  // multiplication carries differences upward, so the index is taken from the top bits of the
  // product and not from the low ones.
  Risultato::VoceImporto& v = ris.Importi[(bit * 0x9E3779B97F4A7C15ull) >> (64 - Risultato::kBitImporti)];
  // The whole bit pattern is compared, so two amounts that share a place never get each other's
  // text; the newcomer just replaces the old entry and is formatted again.
  if (!v.Usata || v.Bit != bit) {
    v.Testo = Importo(x);
    v.Bit = bit;
    v.Usata = true;
  }
  return v.Testo;
}

// Room for n more rows, growing at least twofold, so the columns are not moved card by card.
void Riserva(Risultato& ris, size_t n) {
  // Example: with capacity 100, size 90 and 30 rows to come, 120 do not fit, so the column grows
  // to 200 and not to 120. Growing to the exact need would copy the column again at nearly each
  // month.
  for (auto& colonna : ris.Colonne)
    if (colonna.capacity() < colonna.size() + n) colonna.reserve(std::max(colonna.size() + n, 2 * colonna.capacity()));
  if (ris.FineAnnotazioni.capacity() < ris.FineAnnotazioni.size() + n)
    ris.FineAnnotazioni.reserve(std::max(ris.FineAnnotazioni.size() + n, 2 * ris.FineAnnotazioni.capacity()));
}

// FormattaData of a movement's date: the card's month and year are written once per card.
std::string TestoData(Risultato& ris, int giorno, int mese, int anno) {
  // The short way below relies on a two-digit day at the start and on a day that exists; the other
  // cases go through the general formatter.
  if (!OpzioniDate.DataGiornoPrima || !IsValidDate(anno, mese, giorno)) return FormattaData(giorno, mese, anno);
  if (mese != ris.MeseCoda || anno != ris.AnnoCoda) {
    const std::string data = FormattaData(1, mese, anno);
    // The first of the month is formatted just to get the tail: "01/03/2024" without its first two
    // characters leaves "/03/2024", with the separator in use.
    ris.CodaData = data.substr(2);
    ris.MeseCoda = mese;
    ris.AnnoCoda = anno;
  }
  // A valid day is at most 31, so tens and units are one digit each: day 7 gives "07".
  std::string t(2, '0');
  t[0] = static_cast<char>('0' + giorno / 10);
  t[1] = static_cast<char>('0' + giorno % 10);
  return t + ris.CodaData;
}

// Adds one accepted movement as the next row and brings the running balance up to date.
// CercaMovimenti must have set Trovate and Saldo to zero and stored the headings, otherwise row
// numbers and list positions would not agree.
void AggiungiRiga(Risultato& ris, const RecMovPnota& m, int giorno, int mese, int anno) {
  RecStatoRicercaPn& s = StatoRicercaPn;
  const int r = ++s.Trovate;
  // Keeps two rows free after the last movement for "Totale" and "Saldo". Starting from 50 rows,
  // movement 47 still fits, since row 49 exists; movement 48 would need row 50, so the count goes
  // to 98.
  if (r + 2 >= ris.Righe) ris.Righe = r + 50;
  const bool entrata = ControllaCodiceEntrata(m.Codice);
  // The balance starts from zero at each search, so it covers the found movements and not the
  // whole account: an entry of 100 followed by an expense of 30 shows 100, then 70.
  s.Saldo += entrata ? m.Importo : -m.Importo;
  auto& c = ris.Colonne;
  c[crData].push_back(TestoData(ris, giorno, mese, anno));
  c[crCodice].push_back(m.Codice);
  ris.Annotazioni += m.Annotazione;
  ris.FineAnnotazioni.push_back(ris.Annotazioni.size());
  c[crEntrate].push_back(entrata ? TestoImporto(ris, m.Importo) : std::string());
  c[crUscite].push_back(entrata ? std::string() : TestoImporto(ris, m.Importo));
  c[crSaldo].push_back(Importo(s.Saldo));
  // A progressive number of zero is shown as an empty cell.
  c[crProgressivo].push_back(m.Progressivo ? std::to_string(m.Progressivo) : std::string());
  c[crOrdinale].push_back(FormattaInteroVuoto(r));
}

// The packed date of a "Data" cell: the search's own "dd/mm/yyyy" at once, anything else (a
// folded month or year, a typed text) as CompattaTestoData reads it.
int32_t DataCompattaCella(const std::string& t) {
  const auto cifra = [&t](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  const char sep = OpzioniDate.SeparatoreData;
  // The length is tested first, and the && chain stops there on a shorter text, so the fixed
  // positions read afterwards exist.
  if (OpzioniDate.DataGiornoPrima && t.size() == 10 && t[2] == sep && t[5] == sep && cifra(0) && cifra(1) &&
      cifra(3) && cifra(4) && cifra(6) && cifra(7) && cifra(8) && cifra(9)) {
    // Reads k digits starting at i. From "07/03/2024" the three calls take 7, 3 and 2024.
    const auto n = [&t](size_t i, size_t k) {
      int v = 0;
      for (size_t j = i; j < i + k; ++j) v = v * 10 + (t[j] - '0');
      return v;
    };
    const int g = n(0, 2), m = n(3, 2), a = n(6, 4);
    // A text of the right shape that is no real date, such as 31/02/2024, is left to the general
    // reader below.
    if (IsValidDate(a, m, g)) return CompattaData(g, m, a);
  }
  return CompattaTestoData(t);
}

// An amount cell as the amount format writes it ("-1 234,50"), read at once; anything else as
// LeggiNumero reads it. The digits make a whole number that one division scales, which gives the
// same value as reading the decimal text.
double NumeroCella(const std::string& t, int codice, bool& errore) {
  // The quick way does not touch errore, so the caller must set it to false beforehand and may let
  // it build up over several cells.
  const char migliaia = OpzioniNumeri.MigliaiaConSpazio ? ' ' : '.';
  const size_t virgola = t.find(',');
  const size_t inizio = !t.empty() && t[0] == '-' ? 1 : 0;
  const size_t fine = virgola == std::string::npos ? t.size() : virgola;
  const size_t decimali = virgola == std::string::npos ? 0 : t.size() - virgola - 1;
  // Asks for something before the comma and, when there is a comma, for one to eight decimals,
  // because kPotenze ends at 1e8. An empty cell fails here and goes to LeggiNumero.
  bool valido = fine > inizio && (virgola == std::string::npos || (decimali >= 1 && decimali <= 8));
  int64_t n = 0;
  int cifre = 0;
  // The whole part: digits, in groups of three after the first when separated.
  int gruppo = 0, gruppi = 0;
  // Example: in "1 234,50" the 1 makes a group of one digit, the space opens the next group, and
  // 234 fills it. With the decimals n becomes 123450, which divided by 100 gives 1234.5.
  for (size_t i = inizio; valido && i < fine; ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      ++cifre;
      ++gruppo;
    } else if (c == migliaia && gruppo >= 1 && (gruppi == 0 ? gruppo <= 3 : gruppo == 3)) {
      // The first group may have one to three digits and a later one must have exactly three, so
      // "1234 567" is not read by the quick way.
      ++gruppi;
      gruppo = 0;
    } else {
      valido = false;
    }
  }
  // The last group is not followed by a separator, so it is checked here: "12 34" fails because
  // its last group has two digits, while "1234" without separators passes.
  valido = valido && gruppo >= 1 && (gruppi == 0 || gruppo == 3);
  for (size_t i = fine + 1; valido && i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') valido = false;
    n = n * 10 + (t[i] - '0');
    ++cifre;
  }
  // Up to 15 digits a whole number is held exactly by a double, and so are the powers of ten in
  // the table. The single division then rounds once, to the double nearest to the decimal text;
  // with more digits that would no longer be certain.
  if (valido && cifre <= 15) {
    static constexpr double kPotenze[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double v = static_cast<double>(n) / kPotenze[decimali];
    return inizio ? -v : v;
  }
  return LeggiNumero(t, codice, errore);
}

// Takes day, month, year, while EncodeDate wants year, month, day. It changes the two date fields
// alone, so the search still has to be started by the user.
void Periodo(F& f, int g1, int m1, int a1, int g2, int m2, int a2) {
  f.DateTimePicker_dal.Date = EncodeDate(a1, m1, g1);
  f.DateTimePicker_al.Date = EncodeDate(a2, m2, g2);
}

}  // namespace
}  // namespace qpricerc

// ---- search

bool ControllaMovimentoRicerca(const RecMovPnota& m) {
  const RecStatoRicercaPn& s = StatoRicercaPn;
  bool regge[3] = {true, true, true};
  // A criterion counts when its box is ticked and its text is not empty; a ticked box with an
  // empty text excludes nothing.
  bool attivo[3] = {s.ConCodice && !s.Schema.empty(), s.ConDescrizione && !s.Descrizione.empty(),
                    s.ConAnnotazione && !s.Annotazione.empty()};
  if (attivo[0]) regge[0] = CodiceNelloSchema(m.Codice, s.Schema);
  if (attivo[1]) {
    const auto it = s.Descrizioni.find(m.Codice);
    // A code missing from the list of codes has no description and so does not match. The text
    // sought was put in upper case once by CercaMovimenti, so here just the movement's side is
    // converted.
    regge[1] = it != s.Descrizioni.end() && Maiuscolo(it->second).find(s.Descrizione) != std::string::npos;
  }
  if (attivo[2]) regge[2] = Maiuscolo(m.Annotazione).find(s.Annotazione) != std::string::npos;
  // Without "Diversi" a movement is rejected as soon as one active criterion fails. With it, a
  // movement is rejected as soon as one holds, so it must differ on all of them: a matching code
  // with a different annotation is left out in both cases.
  for (int i = 0; i < 3; ++i)
    if (attivo[i] && regge[i] == s.Diversi) return false;
  // The progressive number is compared when its box is ticked, zero included, and "Diversi" turns
  // the answer round here too.
  if (s.ConProgressivo) return (m.Progressivo == s.Progressivo) != s.Diversi;
  return true;
}

// Runs a search in fixed steps: period, criteria, rights, scan of the cards into a Risultato,
// handing over to the grid, totals. The early returns stand before the wait cursor and the loading
// of codes and cards, so they have nothing to undo.
void CercaMovimenti(TFormpRicerc& f) {
  RecStatoRicercaPn& s = StatoRicercaPn;
  // The year choice is turned into 1 January to 31 December in the date fields, so from here on
  // the two choices follow the same path. The dates that stood there are replaced.
  if (f.RadioButton_anno.Checked) qpricerc::Periodo(f, 1, 1, f.SpinEdit_anno.Value, 31, 12, f.SpinEdit_anno.Value);
  int g1, m1, a1, g2, m2, a2;
  DecodeDate(f.DateTimePicker_dal.Date, a1, m1, g1);
  DecodeDate(f.DateTimePicker_al.Date, a2, m2, g2);
  // Only the years are subtracted: from 2010 to 2020 the difference is 10 and nothing is asked,
  // from 2010 to 2021 it is 11 and a confirmation is needed.
  if (a2 - a1 > 10 && !ChiediSiNo("Confermi elaborazione superiore a 10 anni")) return;
  // The packed form orders dates as plain integers, which the interval check, the single-card scan
  // and the end of the month loop depend on.
  const int32_t dal = CompattaData(g1, m1, a1), al = CompattaData(g2, m2, a2);
  if (al < dal) {
    MostraErrore("Intervallo errato");
    return;
  }
  const std::string conto = f.ComboBox1.Text;
  ImpostaContoAttivo(conto);
  f.Caption = "Ricerca dal " + FormattaDataSistema(f.DateTimePicker_dal.Date) + " al " +
              FormattaDataSistema(f.DateTimePicker_al.Date) + " sul conto " + conto;
  s.Trovate = 0;
  // The texts are normalised once here, so that the test made on each movement can compare them as
  // they are.
  s.Schema = NormalizzaSchemaCodice(f.Edit1.Text);
  s.Descrizione = MaiuscoloPulito(f.Edit2.Text);
  s.Annotazione = MaiuscoloPulito(f.Edit3.Text);
  s.Progressivo = f.CheckBox_np.Checked ? LeggiInteroAvvisa(f.Edit_np.Text) : 0;
  s.ConCodice = f.CheckBox1.Checked;
  s.ConDescrizione = f.CheckBox2.Checked;
  s.ConAnnotazione = f.CheckBox3.Checked;
  s.ConProgressivo = f.CheckBox_np.Checked;
  s.Diversi = f.CheckBox5.Checked;
  f.Label2.Visible = true;
  // The rights key is "P" and the two-digit account number, for instance "P03". It is checked
  // again here because the account picked in the window may not be the one the window was opened
  // with.
  if (!ControllaAccessoParziale(13, false, true, "P" + FormattaDueCifre(LeggiInteroOZero(UltPnot.PnotNumeroConto))))
    return;
  if (Screen) Screen->SetCursor(crHourGlass);
  CaricaListaCodici(PercorsoCodici(), true);
  s.Descrizioni.clear();
  // A map by code spares a walk through the code list for each movement. emplace keeps the first
  // description if a code occurs twice.
  for (const RecCodMov& c : PrimaNota.ListaCodMov) s.Descrizioni.emplace(c.Codice, c.Descrizione);
  qpricerc::Risultato ris;
  ris.Righe = 50;
  ris.Colonne.resize(kColonneRicerca);
  // The headings go in first because SetAllCells later replaces the whole grid, row 0 included.
  // The annotation heading follows separately, into the joined text.
  for (int c = 0; c < kColonneRicerca; ++c)
    if (c != crAnnotazione) ris.Colonne[static_cast<size_t>(c)].push_back(f.JvSg.Cells(c, 0));
  ris.Annotazioni = f.JvSg.Cells(crAnnotazione, 0);
  ris.FineAnnotazioni.push_back(ris.Annotazioni.size());
  s.Saldo = 0;
  // Counts the months touched, both ends included: from March 2023 to February 2024 it gives 12 +
  // 2 - 3 + 1 = 12. It serves the progress display and the first estimate of rows.
  const int mesi = std::max(1, (a2 - a1) * 12 + m2 - m1 + 1);
  ApriFinestraAttesa("Ricerca movimenti", !PrimaNota.SchedaUnicaOk);
  // With a single card the movements carry their own full date, which is compared with the
  // interval. With month cards the file read fixes month and year, so comparing the day is enough.
  if (PrimaNota.SchedaUnicaOk) {
    CaricaScheda(PercorsoScheda(m1, a1), true);
    qpricerc::Riserva(ris, PrimaNota.ListaMovPnota.size());
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
      if (m.DataCompatta >= dal && m.DataCompatta <= al && ControllaMovimentoRicerca(m))
        qpricerc::AggiungiRiga(ris, m, m.Giorno, m.Mese, m.Anno);
  } else {
    int mese = m1, anno = a1, passo = 0;
    do {
      AggiornaAttesa(conto + ": " + NomeMese(mese) + " " + std::to_string(anno), ++passo, mesi);
      CaricaScheda(PercorsoScheda(mese, anno), true);
      OrdinaScheda();
      // The first card tells roughly how many rows the period will give; the heading row and the
      // room the grid keeps after the last row come on top (without them a period of even cards
      // would move every column once more on its last month).
      qpricerc::Riserva(ris, passo == 1 ? PrimaNota.ListaMovPnota.size() * static_cast<size_t>(mesi) + qpricerc::kRigheOltre
                                        : PrimaNota.ListaMovPnota.size());
      // The day limits apply just to the end months. From 10 January to 5 March, January is read
      // from day 10, February whole and March up to day 5.
      const int primo = mese == m1 && anno == a1 ? g1 : 1;
      const int ultimo = mese == m2 && anno == a2 ? g2 : 31;
      for (const RecMovPnota& m : PrimaNota.ListaMovPnota)
        if (m.Giorno >= primo && m.Giorno <= ultimo && ControllaMovimentoRicerca(m))
          qpricerc::AggiungiRiga(ris, m, m.Giorno, mese, anno);
      // The month moves on before the test below, which compares its first day with the end of the
      // period: with an end on 5 March, 1 March lets March be read and 1 April stops the loop.
      AvanzaMese(mese, anno);
    } while (CompattaData(1, mese, anno) <= al);
  }
  ChiudiAttesa();
  // Brings the columns to the same length, with empty cells after the last movement for the totals
  // and the spare rows.
  for (auto& colonna : ris.Colonne) colonna.resize(static_cast<size_t>(ris.Righe));
  f.JvSg.SetAllCells(std::move(ris.Colonne));
  // Must come after SetAllCells, which fills this column with empty texts.
  f.JvSg.SetColText(crAnnotazione, std::move(ris.Annotazioni), std::move(ris.FineAnnotazioni));
  LiberaScheda();
  // The totals are read back from the grid, so they can be computed only once the grid has the new
  // rows.
  CalcolaTotaliRicerca(f);
  LiberaListaCodici();
  s.Descrizioni.clear();
  if (Screen) Screen->SetCursor(crDefault);
  // Grouping, summing and deleting by code are offered from two found rows upward.
  f.MostraGruppiRisultato(s.Trovate >= 2);
}

// Adds up the amounts as they stand in rows 1 to Trovate of the grid, not the movements on the
// cards, so whoever changes the rows must keep Trovate in step before calling it. It writes the
// two closing rows and then the average balance.
void CalcolaTotaliRicerca(TFormpRicerc& f) {
  const int n = StatoRicercaPn.Trovate;
  const int fmt = ParametriSys.FormatoImportiPnota;
  // Cells read through the const grid: in place, not a copy of each text.
  const TStringGrid& g = f.JvSg;
  double entrate = 0, uscite = 0;
  bool errato = false;
  for (int r = 1; r <= n; ++r) {
    bool e = false;
    entrate += qpricerc::NumeroCella(g.Cells(crEntrate, r), fmt, e);
    errato = errato || e;
    // The flag is cleared for each cell and gathered in errato, so several unreadable amounts give
    // one message.
    e = false;
    uscite += qpricerc::NumeroCella(g.Cells(crUscite, r), fmt, e);
    errato = errato || e;
  }
  if (errato) MostraErrore("Importo errato");
  f.Label4.Caption = "Trovate " + FormattaInteroVuoto(n) + " reg.";
  // Clears what lies below the last movement first, otherwise totals from an earlier call could
  // remain there.
  for (int r = n + 1; r < f.JvSg.RowCount; ++r) f.JvSg.SetRowCells(r, {});
  if (n + 1 < f.JvSg.RowCount) {
    f.JvSg.Cells(crEntrate, n + 1) = qpricerc::Importo(entrate);
    f.JvSg.Cells(crUscite, n + 1) = qpricerc::Importo(uscite);
    if (!NumeroZero(entrate) || !NumeroZero(uscite)) f.JvSg.Cells(crAnnotazione, n + 1) = "Totale";
  }
  if (n + 2 < f.JvSg.RowCount) {
    // The difference is shown without sign, in the column it belongs to: entries of 1500 and
    // expenses of 1800 put 300 under "Uscite". A zero difference gets no "Saldo" label.
    const double saldo = entrate - uscite;
    if (saldo > 0)
      f.JvSg.Cells(crEntrate, n + 2) = qpricerc::Importo(saldo);
    else
      f.JvSg.Cells(crUscite, n + 2) = qpricerc::Importo(-saldo);
    if (!NumeroZero(saldo)) f.JvSg.Cells(crAnnotazione, n + 2) = "Saldo";
  }
  CalcolaSaldoMedio(f);
}

// Averages the balance weighted by days: a row's balance counts from its date to the date of the
// next row. The rows are taken in grid order, and the dates and balances are read from their
// cells.
void CalcolaSaldoMedio(TFormpRicerc& f) {
  const int n = StatoRicercaPn.Trovate;
  // A single movement spans no interval, so there is nothing to weigh, and texts left by an
  // earlier search are removed.
  if (n <= 1) {
    f.Label2.Caption = "";
    f.Label2.Hint = "";
    return;
  }
  const int fmt = ParametriSys.FormatoImportiPnota;
  const TStringGrid& griglia = f.JvSg;  // cells read in place
  int32_t prima = qpricerc::DataCompattaCella(griglia.Cells(crData, 1));
  bool errore = false;
  double saldoPrima = qpricerc::NumeroCella(griglia.Cells(crSaldo, 1), fmt, errore);
  double giorni = 0, peso = 0;
  for (int r = 2; r <= n; ++r) {
    const int32_t d = qpricerc::DataCompattaCella(griglia.Cells(crData, r));
    const int g = ContaGiorniCompatte(prima, d);
    giorni += g;
    // Uses the balance before this row, since that is what stood during the interval. With 100 for
    // 10 days and then 200 for 10 days, peso is 3000 over 20 days and the average 150.
    peso += g * saldoPrima;
    prima = d;
    saldoPrima = qpricerc::NumeroCella(griglia.Cells(crSaldo, r), fmt, errore);
  }
  // When the rows all have the same date giorni is zero, so the quotient goes through Dividi and
  // not a bare division.
  std::string testo = "Saldo medio " + FormattaNumero(fmt, false, Dividi(peso, giorni));
  std::string hint = "Saldo medio calcolato su " + FormattaNumero(0, false, giorni) + " giorni";
  const int32_t oggi = CompattaDaData(Date());
  // When the last movement is of this year and before today, a second average in brackets carries
  // the last balance up to today. Continuing with 3000 over 20 days, a last balance of 300 held
  // for 5 more days gives 4500 / 25 = 180.
  if (prima != 0 && AnnoDataCompatta(prima) == AnnoDataCompatta(oggi) && prima < oggi) {
    const int l = ContaGiorniCompatte(prima, oggi);
    testo += " (" + FormattaNumero(fmt, false, Dividi(peso + l * saldoPrima, giorni + l)) + ")";
    hint += " (" + FormattaNumero(0, false, giorni + l) + " giorni al " + FormattaDataCompatta(oggi) + ")";
  }
  f.Label2.Caption = testo;
  f.Label2.Hint = hint;
}

// ---- window

TFormpRicerc::TFormpRicerc() : TForm("TFormpRicerc") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormpRicerc::FormShow);
  DisponiFinestra(*this, qpricerc::kFinestra, qpricerc::kControlli);
  OnResize = Evento(this, &TFormpRicerc::FormResize);
}

void TFormpRicerc::FormShow(TObject*) {
  ImpostaAspettoJvGriglia(JvSg);
  FormResize(this);
}

void TFormpRicerc::FormResize(TObject*) {
  // Widths are shares of the grid's inner width less 22 pixels. This call must come first, because
  // the later ones calculate on the width it sets.
  IniziaLarghezzaColonne(JvSg.ClientWidth() - 22);
  JvSg.ColWidths(crData) = CalcolaLarghezzaColonna(0.10);
  JvSg.ColWidths(crCodice) = CalcolaLarghezzaColonna(0.06);
  JvSg.ColWidths(crEntrate) = CalcolaLarghezzaColonna(0.10);
  JvSg.ColWidths(crUscite) = CalcolaLarghezzaColonna(0.10);
  JvSg.ColWidths(crSaldo) = CalcolaLarghezzaColonna(0.11);
  // Without the progressive number its column and the ordinal stand beyond the right edge.
  if (UltpScheda.pSchedaVal5)
    JvSg.ColWidths(crProgressivo) = CalcolaLarghezzaColonna(0.09);
  else
    JvSg.ColWidths(crProgressivo) = JvSg.ColWidths(crCodice);
  // The annotation takes what the shares above leave: 0.10 + 0.06 + 0.10 + 0.10 + 0.11 are 0.47,
  // or 0.56 with the progressive number. It must therefore follow them, and the ordinal column,
  // sized afterwards by copying, is not counted.
  JvSg.ColWidths(crAnnotazione) = CalcolaColonnaResidua();
  JvSg.ColWidths(crOrdinale) = JvSg.ColWidths(crCodice);
}

// Shows either the year field or the date fields with their shortcuts, according to the radio
// button. ApriRicercaPrimaNota calls it too, after restoring the choice kept from the last
// opening.
void TFormpRicerc::VisibilitaPeriodo() {
  const bool anno = RadioButton_anno.Checked;
  SpinEdit_anno.Visible = anno;
  for (TControl* c : std::initializer_list<TControl*>{&DateTimePicker_dal, &Label_al, &DateTimePicker_al, &Label_t1,
                                                      &Label_t2, &Label_t3, &Label_t4, &Label7_gg, &Label7_mm,
                                                      &Label7_aa})
    c->Visible = !anno;
  Changed();
}

void TFormpRicerc::MostraGruppiRisultato(bool mostra) {
  GroupBox2.Visible = GroupBox3.Visible = GroupBox4.Visible = mostra;
  Changed();
}

void TFormpRicerc::ScriviEtichetteOggi() {
  const int32_t oggi = CompattaDaData(Date());
  int g, m, a;
  ScompattaData(oggi, g, m, a);
  Label7_gg.Caption = " " + FormattaDueCifre(g) + " ";
  Label7_mm.Caption = NomeMese(m);
  Label7_aa.Caption = std::to_string(a);
}

void TFormpRicerc::PeriodoClick(TObject*) { VisibilitaPeriodo(); }

void TFormpRicerc::RadioButton_dalClick(TObject*) {
  const int anno = SpinEdit_anno.Value;
  // Outside the accepted years the date fields keep their values; just the visibility changes.
  if (anno >= 1900 && anno <= 2400) {
    int g, m, a;
    ScompattaData(CompattaDaData(Date()), g, m, a);
    DateTimePicker_dal.Date = EncodeDate(anno, 1, 1);
    // For the current year the interval ends today, for another year on 31 December.
    DateTimePicker_al.Date = anno == a ? Date() : EncodeDate(anno, 12, 31);
  }
  VisibilitaPeriodo();
}

void TFormpRicerc::TrimestreClick(TObject* Sender) {
  // The first quarter is the answer for a sender other than the other three labels.
  const int q = Sender == &Label_t2 ? 2 : Sender == &Label_t3 ? 3 : Sender == &Label_t4 ? 4 : 1;
  int g, m, a;
  // The year comes from the "dal" date, so clicking quarters one after another stays in the same
  // year.
  DecodeDate(DateTimePicker_dal.Date, a, m, g);
  // The quarter's last month is 3 * q and its first is two months earlier: q = 2 gives 1 April to
  // 30 June, and GiorniMese supplies the last day.
  const int fine = 3 * q;
  qpricerc::Periodo(*this, 1, fine - 2, a, GiorniMese(fine, a), fine, a);
}

void TFormpRicerc::OggiClick(TObject* Sender) {
  int g, m, a;
  ScompattaData(CompattaDaData(Date()), g, m, a);
  if (Sender == &Label7_mm)
    qpricerc::Periodo(*this, 1, m, a, GiorniMese(m, a), m, a);
  else if (Sender == &Label7_aa)
    qpricerc::Periodo(*this, 1, 1, a, 31, 12, a);
  else
    qpricerc::Periodo(*this, g, m, a, g, m, a);
}

void TFormpRicerc::CriterioChange(TObject* Sender) {
  // Typing a criterion ticks its box; emptying it clears the box.
  const std::pair<TEdit*, TCheckBox*> coppie[] = {
      {&Edit1, &CheckBox1}, {&Edit2, &CheckBox2}, {&Edit3, &CheckBox3}, {&Edit_np, &CheckBox_np}};
  for (const auto& [edit, casella] : coppie)
    if (Sender == edit) casella->Checked = TestoNonVuoto(edit->Text);
}

void TFormpRicerc::Edit1Exit(TObject*) { Edit1.Text = FormattaCodiceMovimento(Edit1.Text, false); }
void TFormpRicerc::Edit1DblClick(TObject*) { Button_RicGppClick(this); }

void TFormpRicerc::BitBtn4Click(TObject*) {
  ImpostaContoAttivo(ComboBox1.Text);
  const std::string scelto = ScegliCodiceMovimento(false, true, true);
  if (TestoVuoto(scelto)) return;
  // Writing the description into Edit2 fires CriterioChange, which would tick CheckBox2 and narrow
  // the search by description as well. The tick is saved here and put back after the texts are
  // set; the code's own box stays ticked.
  const bool descrizione = CheckBox2.Checked;
  Edit1.Text = scelto;
  Edit2.Text = DescrizioneCodiceScelto;
  CheckBox2.Checked = descrizione;
}

void TFormpRicerc::Button_RicGppClick(TObject*) {
  ImpostaContoAttivo(ComboBox1.Text);
  const std::string scelto = ScegliGruppoCodici(false, true, true);
  if (TestoNonVuoto(scelto)) Edit1.Text = scelto;
}

void TFormpRicerc::BitBtn1Click(TObject*) { CercaMovimenti(*this); }
void TFormpRicerc::BitBtn3Click(TObject*) { ModalResult = mrCancel; }
void TFormpRicerc::BitBtn5Click(TObject*) { ApriGuida("prima_nota\\ricerca.html"); }

// Opens the month card of the current row, then repeats the search, because the card may have been
// changed while it was open.
void TFormpRicerc::Button_SchClick(TObject*) {
  // The row is remembered now, since the repeated search rebuilds the grid.
  const int riga = JvSg.Row;
  int g, m, a;
  if (!qpricerc::DataCella(JvSg.Cells(crData, riga), g, m, a)) return;
  // ApriSchedaMensile takes no arguments; it is told which card to open through the active month
  // and year.
  PrimaNota.MeseAttivo = m;
  PrimaNota.AnnoAttivo = a;
  ApriSchedaMensile();
  CercaMovimenti(*this);
  // The new result may have fewer rows, so the position is restored only if that row still exists.
  if (riga < JvSg.RowCount) {
    JvSg.Row = riga;
  }
}

void TFormpRicerc::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }

void TFormpRicerc::Button_trovClick(TObject*) {
  // The range stops at the last found movement, which leaves out the totals rows. The minimum of 1
  // keeps it from being empty when nothing was found.
  CercaFraseJvGriglia(true, JvSg, 1, std::max(1, StatoRicercaPn.Trovate));
}
void TFormpRicerc::Button_succClick(TObject*) {
  CercaFraseJvGriglia(false, JvSg, 1, std::max(1, StatoRicercaPn.Trovate));
}

void TFormpRicerc::SpeedButton3Click(TObject*) { Edit_Somma.Text = ""; }
void TFormpRicerc::RaggruppaClick(TObject* Sender) {
  RaggruppaRicerca(*this, Sender == &SpeedButton6 ? 3 : Sender == &SpeedButton7 ? 6 : 0);
}
void TFormpRicerc::SpeedButton1Click(TObject*) { OrdinaRicerca(*this, JvSg.Col); }
void TFormpRicerc::SpeedButton2Click(TObject*) { NascondiRigaRicerca(*this); }
void TFormpRicerc::SpeedButton4Click(TObject*) { EliminaCodiceRicerca(*this); }
void TFormpRicerc::Edit_ElCodExit(TObject*) { Edit_ElCod.Text = FormattaCodiceMovimento(Edit_ElCod.Text, false); }
void TFormpRicerc::Edit_ElCodDblClick(TObject*) {
  ImpostaContoAttivo(ComboBox1.Text);
  const std::string scelto = ScegliCodiceMovimento(false, true, true);
  if (TestoNonVuoto(scelto)) Edit_ElCod.Text = scelto;
}
void TFormpRicerc::CopiaAppuntiClick(TObject* Sender) {
  // The first flag means add to the clipboard instead of replacing, the second means the current
  // row alone: "Agg. riga" passes true and true, "Copia tutte" false and false.
  CopiaRicercaAppunti(*this, Sender == &Button_AggAll || Sender == &Button_AggRiga,
                      Sender == &Button_copyRiga || Sender == &Button_AggRiga);
}
void TFormpRicerc::BitBtn2Click(TObject*) { StampaRicerca(*this); }
void TFormpRicerc::ConfigurazioneClick(TObject* Sender) {
  if (Sender == &JvXPButton5)
    MemorizzaConfigRicerca(*this);
  else
    LeggiConfigRicerca(*this);
}

void TFormpRicerc::ComboBox1Change(TObject*) {
  if (ComboBox1.ItemIndex >= 0) ComboBox1.ItemIndex = ComboBox1.ItemIndex;
}

void TFormpRicerc::JvSgClick(TObject*) {
  const int r = JvSg.Row;
  // A click has two uses. With the sum box ticked, the row's entry is added and its expense
  // subtracted: 100 in the box and an expense of 30 give 70. Otherwise the row's code is offered
  // for deletion in Edit_ElCod.
  if (CheckBox_Somma.Checked) {
    const int fmt = ParametriSys.FormatoImportiPnota;
    const double somma = LeggiNumeroAvvisa(Edit_Somma.Text, fmt) + LeggiNumeroAvvisa(JvSg.Cells(crEntrate, r), fmt) -
                         LeggiNumeroAvvisa(JvSg.Cells(crUscite, r), fmt);
    Edit_Somma.Text = FormattaNumero(fmt, true, somma);
  } else {
    Edit_ElCod.Text = JvSg.Cells(crCodice, r);
  }
  // The sort button names the current column by at most five characters of its heading, so
  // "Annotazione" becomes "Annot"; the hint carries the full title.
  const std::string& titolo = JvSg.Cells(JvSg.Col, 0);
  SpeedButton1.Caption = FormattaVoceOrdina(titolo.substr(0, std::min<size_t>(titolo.size(), 5)), 5);
  SpeedButton1.Hint = FormattaVoceOrdinaColonna(titolo);
  int g, m, a;
  const bool data = qpricerc::DataCella(JvSg.Cells(crData, r), g, m, a);
  // The button that opens the card shows only on rows with a readable date, which leaves out the
  // totals rows.
  Button_Sch.Visible = data;
  if (data) {
    PrimaNota.MeseAttivo = m;
    PrimaNota.AnnoAttivo = a;
    Button_Sch.Hint = "Visualizza la scheda di Prima Nota del mese di " + NomeMese(m);
  }
  Changed();
  // The current row has its own background across all columns, so the whole grid is redrawn when
  // the row changes.
  JvSg.Repaint();
}

void TFormpRicerc::JvSgMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  // The right button copies the current cell into the matching criterion, code or annotation; the
  // edit's change handler then ticks its box.
  if (Button != mbRight) return;
  const std::string& testo = JvSg.Cells(JvSg.Col, JvSg.Row);
  if (JvSg.Col == crCodice)
    Edit1.Text = testo;
  else if (JvSg.Col == crAnnotazione)
    Edit3.Text = testo;
}

void TFormpRicerc::JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = JvSg.Canvas;
  if (!cv) return;
  const std::string& testo = JvSg.Cells(ACol, ARow);
  // Headings and the focused cell are painted first and leave at once, so the colours by column
  // and row below do not apply to them. When both states are set, the heading colours win.
  if ((State & gdFixed) || (State & gdFocused)) {
    cv->Brush.Color = (State & gdFixed) ? ColoriFinestre.ColoreFisso : clHighlight;
    cv->Font.Color = (State & gdFixed) ? clBlack : clHighlightText;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // A TColor keeps red in its lowest byte, so 0x008000 is green for entries and 0x0000FF is red
  // for expenses. The balance is coloured by its text and the remaining columns by the row's
  // movement code.
  if (ACol == crEntrate)
    cv->Font.Color = 0x008000;
  else if (ACol == crUscite)
    cv->Font.Color = 0x0000FF;
  else if (ACol == crSaldo)
    cv->Font.Color = ScegliColoreImporto(testo);
  else
    cv->Font.Color = static_cast<TColor>(CalcolaColoreCodice(JvSg.Cells(crCodice, ARow)));
  // The settings have no colour of their own for the current row yet: the second row colour.
  TColor sfondo = ARow == JvSg.Row ? ParametriSys.ColoreRigheGriglia2
                                   : (ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia);
  // Date and amount columns get a shade derived from the row's own background, so the striping and
  // the current row stay recognisable in them.
  if (ACol == crData) sfondo = RegolaLuminosita(sfondo, -12);
  if (ACol == crEntrate || ACol == crUscite) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // Numbers are aligned to the right, three pixels from the edge. The test relies on the columns
  // from "Entrate" to "N.Prog" being next to each other.
  if (ACol >= crEntrate && ACol <= crProgressivo)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

void ApriRicercaPrimaNota() {
  if (!ControllaAccessoParziale(13, false, true, "P" + FormattaDueCifre(LeggiInteroOZero(UltPnot.PnotNumeroConto))))
    return;
  RecStatoRicercaPn& s = StatoRicercaPn;
  TFormpRicerc f;
  TSaveContoAttivo copia;
  // The window makes other accounts active when searching or choosing codes. The caller's account
  // is saved before the combo is filled and put back after the window closes.
  SalvaContoAttivo(copia);
  CaricaComboConti(f.ComboBox1, false);
  SelezionaContoAttivoCombo(f.ComboBox1);
  f.Label4.Caption = "";
  f.Label2.Caption = "";
  f.FormResize(&f);
  // The headings must be in the grid before the first search, because CercaMovimenti copies them
  // from row 0.
  for (int c = 0; c < kColonneRicerca; ++c) f.JvSg.Cells(c, 0) = qpricerc::kTitoli[c];
  // The first opening proposes the active year, with the interval from its first day to today.
  // Later openings find the values saved at the end of this function.
  if (s.PrimaApertura) {
    s.Dal = EncodeDate(PrimaNota.AnnoAttivo, 1, 1);
    s.Al = Date();
    s.Anno = PrimaNota.AnnoAttivo;
    s.SceltaAnno = true;
    s.PrimaApertura = false;
  }
  f.SpinEdit_anno.Value = s.Anno;
  (s.SceltaAnno ? f.RadioButton_anno : f.RadioButton_dal).Checked = true;
  // The kept dates stand over those the choice of "dal ..." proposes.
  f.DateTimePicker_dal.Date = s.Dal;
  f.DateTimePicker_al.Date = s.Al;
  // The grid starts empty at each opening, so a sort order remembered from the previous window
  // would not describe it; -1 stands for no sorted column.
  s.OrdineCrescente = true;
  s.ColonnaOrdinata = -1;
  f.VisibilitaPeriodo();
  const bool gruppi = ControllaRicercaGruppi();
  f.Button_RicGpp.Visible = gruppi;
  f.BitBtn4.Visible = ParametriSys.GestioneCodiciMovimenti == 0 || ParametriSys.GestioneCodiciMovimenti == 2;
  f.MostraGruppiRisultato(false);
  f.ScriviEtichetteOggi();
  f.ShowModal();
  // The period is kept however the window was closed, and it must be read here, while the form and
  // its controls still exist.
  s.Dal = f.DateTimePicker_dal.Date;
  s.Al = f.DateTimePicker_al.Date;
  s.Anno = f.SpinEdit_anno.Value;
  s.SceltaAnno = f.RadioButton_anno.Checked;
  RipristinaContoAttivo(copia);
}
