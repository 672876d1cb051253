// What the two movement searches share (see qoPnMFiltri.h).
#include "warehouse/qoPnMFiltri.h"

#include <algorithm>

#include "archive/qoArcFile.h"
#include "archive/qoParSys.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace qoPnMFiltri {
namespace {

TDateTime Data(int anno, int mese, int giorno) { return EncodeDate(anno, mese, giorno); }

// mese must be 1 to 12, since it indexes the table unchecked. A century year is leap only when 400
// divides it: February has 29 days in 2000 and 28 in 1900.
int GiorniMese(int anno, int mese) {
  static const int g[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
  return mese == 2 && bisestile ? 29 : g[mese - 1];
}

}  // namespace
}  // namespace qoPnMFiltri

bool ConfrontaTestoFiltro(const std::string& valore, const std::string& testo, bool inizia, bool contiene, bool non) {
  std::string v = Maiuscolo(valore);
  // A value shorter than the text stays whole and cannot match. After the cut the value is no
  // longer than the text, so with contiene too it passes only as a prefix: for "AB", "ABCD" passes
  // and "XAB" does not.
  if (inizia && v.size() > testo.size()) v.resize(testo.size());
  const bool passa = contiene ? v.find(testo) != std::string::npos : v == testo;
  return passa != non;
}

std::string VoceColonnaFiltro(int colonna, const std::string& titolo) {
  const int n = colonna - 1;
  // Column 1 gives "00" and column 12 gives "11". Two digits hold columns 1 to 100; column 101
  // would wrap to "00" and read back as 1.
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10) + " " + titolo;
}

int ColonnaFiltro(const std::string& voce) {
  // 0 cannot be mistaken for a column, since the lowest item, "00", already reads as 1.
  if (voce.size() < 2 || voce[0] < '0' || voce[0] > '9' || voce[1] < '0' || voce[1] > '9') return 0;
  return (voce[0] - '0') * 10 + (voce[1] - '0') + 1;
}

void RiempiListaColonne(TComboBox& lista, const TStringGrid& g, int prima, int ultima, int predefinita) {
  // Read before Clear, so the choice survives a refill even if emptying the list resets it.
  const int indice = lista.ItemIndex;
  lista.Items.Clear();
  for (int c = prima; c <= ultima; ++c) lista.Items.Add(VoceColonnaFiltro(c, g.Cells(c, 0)));
  const int n = ultima - prima + 1;
  // predefinita is a column number, so prima is taken off to get an index: column 3 in a list that
  // starts at column 1 is item 2.
  lista.ItemIndex = indice >= 0 && indice < n ? indice : predefinita - prima;
}

// The column comes from the item's own digits, not from its index, so the caller need not say
// which column the list starts with. With nothing chosen the result is 0.
int ColonnaLista(const TComboBox& lista) {
  const int i = lista.ItemIndex;
  return i >= 0 && i < lista.Items.Count() ? ColonnaFiltro(lista.Items[i]) : 0;
}

std::vector<int> OrdinaRigheGriglia(TStringGrid& g, int prima, int ultima, int c, bool numerico, bool crescente,
                                    bool data) {
  const int n = std::max(0, ultima - prima + 1);
  // The keys sorted themselves (not indexes into them): a long list stays in the cache.
  struct Chiave {
    bool numero = false;
    double valore = 0;
    std::string testo;
    int riga = 0;
  };
  std::vector<Chiave> chiavi(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string t = g.Cells(c, prima + i);
    if (data) t = ConvertiDataInCodice(t);
    Chiave& k = chiavi[static_cast<size_t>(i)];
    k.riga = i;
    if (numerico) {
      bool errore = false;
      const double x = LeggiNumero(t, 17, errore);
      // A blank cell takes a text key even under numerico, so it does not sort as a zero.
      if (!errore && !TestoVuoto(t)) {
        k.numero = true;
        k.valore = x;
        continue;
      }
    }
    k.testo = ChiaveOrdinamento(t);
  }
  // A strict weak order (numbers first, then texts), reversed for a descending sort; the stable
  // sort keeps equal rows in their order either way.
  auto prima_di = [crescente](const Chiave& x, const Chiave& y) {
    if (x.numero != y.numero) return crescente ? x.numero : y.numero;
    if (x.numero) return crescente ? x.valore < y.valore : x.valore > y.valore;
    return crescente ? x.testo < y.testo : x.testo > y.testo;
  };
  std::stable_sort(chiavi.begin(), chiavi.end(), prima_di);
  std::vector<int> ordine(static_cast<size_t>(n));
  // Each new place gets the old offset from prima: cells 30, 10, 20 sorted ascending give 1, 2, 0.
  for (int i = 0; i < n; ++i) ordine[static_cast<size_t>(i)] = chiavi[static_cast<size_t>(i)].riga;
  g.MoveRows(prima, ordine);
  return ordine;
}

std::string RigaSpunta(bool v) { return v ? "1" : "0"; }
bool LeggiRigaSpunta(const std::string& riga) { return TogliSpazi(riga) != "0"; }

int LeggiRigaIntero(const std::string& riga, bool& errore) {
  // A local flag, so a good line never clears an error raised by an earlier one: one errore can be
  // passed through many lines and tested at the end.
  bool e = false;
  const int n = LeggiIntero(TogliSpazi(riga), e);
  if (e) errore = true;
  return e ? 0 : n;
}

std::string RigaData(TDateTime d) { return FormattaNumero(26, false, d); }

TDateTime LeggiRigaData(const std::string& riga, bool& errore) {
  bool e = false;
  const double x = LeggiNumeroEsponente(TogliSpazi(riga), e);
  if (e) errore = true;
  return e ? 0 : x;
}

std::string RigaTestoFiltro(const std::string& testo) { return TogliControlloESpazi(testo); }

void ImpostaTrimestre(TDateTimePicker& da, TDateTimePicker& a, int q) {
  int anno, mese, giorno;
  // The year comes from da alone, read before da is overwritten; the date in a is ignored.
  DecodeDate(da.Date, anno, mese, giorno);
  q = std::clamp(q, 1, 4);
  // Quarter 2 gives months 4 and 6, so 1 April to 30 June.
  const int m1 = (q - 1) * 3 + 1, m2 = m1 + 2;
  da.Date = qoPnMFiltri::Data(anno, m1, 1);
  a.Date = qoPnMFiltri::Data(anno, m2, qoPnMFiltri::GiorniMese(anno, m2));
}

void ImpostaOggi(TDateTimePicker& da, TDateTimePicker& a) {
  da.Date = a.Date = qoPnMFiltri::Data(DataOggi.AnnoOggi, DataOggi.MeseOggi, DataOggi.GiornoOggi);
}

void ImpostaMeseCorrente(TDateTimePicker& da, TDateTimePicker& a) {
  const int anno = DataOggi.AnnoOggi, mese = DataOggi.MeseOggi;
  da.Date = qoPnMFiltri::Data(anno, mese, 1);
  a.Date = qoPnMFiltri::Data(anno, mese, qoPnMFiltri::GiorniMese(anno, mese));
}

void ImpostaAnnoCorrente(TDateTimePicker& da, TDateTimePicker& a) {
  da.Date = qoPnMFiltri::Data(DataOggi.AnnoOggi, 1, 1);
  a.Date = qoPnMFiltri::Data(DataOggi.AnnoOggi, 12, 31);
}

void PeriodoIniziale(bool recenti, TDateTime tenutaDa, TDateTime tenutaA, TDateTime& da, TDateTime& a) {
  const int anno = DataOggi.AnnoOggi, mese = DataOggi.MeseOggi;
  a = qoPnMFiltri::Data(anno, 12, 31);
  if (recenti) {
    // Months counted back from this month; the year steps back past January.
    int m = mese - std::max(0, ParametriSys.MesiPnotaMag), y = anno;
    while (m < 1) m += 12, --y;
    // In February with MesiPnotaMag at 5, m starts at -3 and becomes 9 with y one year back: 1
    // September. A negative setting counts as 0.
    da = qoPnMFiltri::Data(y, m, 1);
  } else if (tenutaDa != 0 && tenutaA != 0) {
    da = tenutaDa;
    a = tenutaA;
  } else {
    da = qoPnMFiltri::Data(anno, mese, 1);
  }
}

DataPeriodo LeggiDataPeriodo(TDateTime d) {
  DataPeriodo p;
  DecodeDate(d, p.Anno, p.Mese, p.Giorno);
  p.Chiave = ChiaveData(p.Giorno, p.Mese, p.Anno);
  return p;
}

void PreparaDatePeriodo(const DataPeriodo& da, const DataPeriodo& a, DataPeriodo& prima, DataPeriodo& ultima) {
  prima = da;
  // The keys start at the opposite ends, a's for prima and 0 for ultima, so that
  // AggiornaDatePeriodo can lower the one and raise the other with movements in whatever order
  // they come. The day, month and year start as the searched period, which is what they still show
  // when no movement is met.
  prima.Chiave = a.Chiave;
  ultima = a;
  ultima.Chiave = 0;
}

void AggiornaDatePeriodo(int giorno, int mese, int anno, DataPeriodo& prima, DataPeriodo& ultima) {
  const int32_t k = ChiaveData(giorno, mese, anno);
  if (k < prima.Chiave) prima = {giorno, mese, anno, k};
  if (k > ultima.Chiave) ultima = {giorno, mese, anno, k};
}

void RiempiListaCategorie(TComboBox& lista, int tipo) {
  lista.Items.Clear();
  // Numbers without a name are skipped, so an item's index is not its category number;
  // SelezionaCategoria and CategoriaScelta go through the item's text instead.
  for (int n = 1; n <= kMaxCategorie; ++n)
    if (!TestoVuoto(Categorie.Nomi[static_cast<size_t>(tipo)][static_cast<size_t>(n)]))
      lista.Items.Add(FormattaCategoriaNumeroNome(tipo, n, 0));
  lista.ItemIndex = -1;
}

void SelezionaCategoria(TComboBox& lista, int tipo, int32_t numero) {
  lista.ItemIndex = -1;
  const std::string voce = Maiuscolo(FormattaCategoriaNumeroNome(tipo, numero, 0));
  if (voce.empty()) return;
  for (int i = 0; i < lista.Items.Count(); ++i)
    if (Maiuscolo(lista.Items[i]) == voce) {
      lista.ItemIndex = i;
      return;
    }
}

int32_t CategoriaScelta(const TComboBox& lista, int32_t memorizzata) {
  const int i = lista.ItemIndex;
  if (i < 0 || i >= lista.Items.Count()) return memorizzata;
  return ConvertiNumeroCategoria(lista.Items[i]);
}
