// The printed statement page (see qoStEstCPag.h).
#include "receivables/qoStEstCPag.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglEstC.h"
#include "common/qoGlobal.h"
#include "common/qoDomand.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Forms.h"

// StampaPaginaEC consults this for each statement: with Uscita set and open it writes into the
// batch's job and leaves it open, otherwise it opens and closes a job of its own.
RecStatoStampaEC StatoStampaEC;

namespace qoStEstCPag {

void AzzeraStato() { StatoStampaEC = RecStatoStampaEC{}; }

// In the default rounding mode halves go to the even neighbour: 36.5 gives 36, 37.5 gives 38.
int Arrotonda(double x) { return static_cast<int>(std::nearbyint(x)); }

std::string F(double x) { return FormattaNumero(ParametriSys.FormatoImportiEstC, true, x); }

const std::string kRientro = "      ";

// The hourglass for the time of one page, back to normal however the page ends.
struct Clessidra {
  TCursor prima;
  // The cursor found at the start is kept, not assumed to be the default, so a caller that already
  // shows the hourglass keeps it. Without a Screen nothing is touched.
  Clessidra() : prima(Screen ? Screen->Cursor : crDefault) {
    if (Screen) Screen->SetCursor(crHourGlass);
  }
  ~Clessidra() {
    if (Screen) Screen->SetCursor(prima);
  }
};

}  // namespace qoStEstCPag

void AzzeraStatoStampaEC() { qoStEstCPag::AzzeraStato(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoStampaEC);

void ImpostaCarattereStampaEC(TPrinterText& t) {
  t.Font.Name = "Courier New";
  t.Font.Size = ParametriSys.DimCarattereStampa > 0 ? ParametriSys.DimCarattereStampa : 9;
  t.Font.Style = 0;
}

// Shares the line among the columns. n is the separator's length less the six-character indent and
// the closing space of each row. A separator of 80 gives n = 2 + 80 - 9 = 73; with the smallest
// weights the sum is 11 + 3 + 15 + 39 = 68, so the columns become 12, 3, 16 and three times 14,
// again 73. As each column is rounded by itself, the sum can miss n by a little.
RecColonneStampaEC CalcolaColonneStampaEC(const TPrinterText& t) {
  RecColonneStampaEC c;
  const int obiettivo = qoStEstCPag::Arrotonda(t.PageWidth() * 0.95);
  const std::string base = "      ___";
  constexpr int kMassimo = 240;
  int lunghezza = static_cast<int>(base.size());
  if (t.TextWidth(base) > 0) {
    // Underscores are added while the line stays narrower than the target and shorter than 240
    // characters. The width grows with the length, so the first length that stops the loop is
    // found by halving instead of measuring every character.
    auto ferma = [&](int l) { return l >= kMassimo || t.TextWidth(base + std::string(l - base.size(), '_')) >= obiettivo; };
    int lo = lunghezza, hi = kMassimo;
    if (!ferma(lo)) {
      // Throughout the loop lo is a length that does not stop and hi one that does; 240 stops by
      // definition, so hi is a valid answer even on a very wide page.
      while (hi - lo > 1) {
        const int m = (lo + hi) / 2;
        if (ferma(m))
          hi = m;
        else
          lo = m;
      }
      lunghezza = hi;
    }
  }
  c.Separatore = base + std::string(static_cast<size_t>(lunghezza) - base.size(), '_');
  c.n = 2 + lunghezza - static_cast<int>(base.size());
  // The two text columns weigh as much as their longest entry, but at least 3 and 15, so an empty
  // list still gets usable proportions.
  int wDoc = 3, wOp = 15;
  for (const RecMovEstC& m : StatoEstC.ListaEC) {
    wDoc = std::max(wDoc, static_cast<int>(m.Operazione.size()));
    wOp = std::max(wOp, static_cast<int>(m.Descrizione.size()));
  }
  const double somma = 11 + wDoc + wOp + 13 * 3;
  auto w = [&](int peso) { return qoStEstCPag::Arrotonda(c.n * peso / somma); };
  c.Data = w(11);
  c.Doc = w(wDoc);
  c.Op = w(wOp);
  c.Dare = c.Avere = c.Saldo = w(13);
  return c;
}

void StampaIntestazioneEC(TPrinterText& t, const RecColonneStampaEC& c, const RecArchivio* archivio, const ELEM* elem,
                          int giorno, int mese, int anno) {
  using qoStEstCPag::kRientro;
  for (int i = 0; i < UltEstCon.EstConRigheVuote; ++i) t.WriteLine(" ");
  if (UltEstCon.EstConMittenteOk)
    for (const std::string& s : OpzioniComuni.DatiIntestatario) t.WriteLine(kRientro + s);
  if (UltEstCon.EstConDestinatarioOk && archivio && elem) {
    // "Spett. " is right-aligned in half the row, and the lines below it get the same number of
    // blanks, so they start under the name. They are written even when empty, which keeps the
    // heading's height constant.
    const int h = qoStEstCPag::Arrotonda(c.n * 0.5);
    std::string nome, nome2, indirizzo, localita;
    LeggiIndirizzoElemento(archivio, elem, nome, nome2, indirizzo, localita);
    t.WriteLine(kRientro + AllineaDestra("Spett. ", h) + nome);
    const std::string spazi = CreaSpazi(h);
    for (const std::string* s : {&nome2, &indirizzo, &localita}) t.WriteLine(kRientro + spazi + *s);
  }
  t.WriteLine(" ");
  if (anno != 0) t.WriteLine("      Estratto conto al " + FormattaData(giorno, mese, anno));
}

// Prints the rows while adding them up, so each balance covers the rows down to its own. After 100
// in Dare and 30 in Avere, a - d is -70: a segno of -1 shows it as 70, and the closing line reads
// Dare with 70. Equal totals get no closing line.
void StampaMovimentiEC(TPrinterText& t, const RecColonneStampaEC& c) {
  using qoStEstCPag::F;
  using qoStEstCPag::kRientro;
  const int segno = LeggiSegnoEC();
  t.WriteLine(c.Separatore);
  t.WriteLine(kRientro + AllineaSinistra("Data", c.Data) + AllineaSinistra("N.Doc.", c.Doc) +
              AllineaSinistra("Operazione", c.Op) + AllineaDestra("Dare", c.Dare) + AllineaDestra("Avere", c.Avere) +
              AllineaDestra("Saldo", c.Saldo) + " ");
  t.WriteLine(c.Separatore);
  double d = 0, a = 0;
  for (const RecMovEstC& m : StatoEstC.ListaEC) {
    // A row without description is left out of the totals too, so they match the rows on paper.
    if (TestoVuoto(m.Descrizione)) continue;
    d += m.Dare;
    a += m.Avere;
    t.WriteLine(kRientro + AllineaSinistra(FormattaData(m.Giorno, m.Mese, m.Anno), c.Data) +
                AllineaSinistra(m.Operazione, c.Doc) + AllineaSinistra(m.Descrizione, c.Op) +
                AllineaDestra(F(m.Dare), c.Dare) + AllineaDestra(F(m.Avere), c.Avere) +
                AllineaDestra(F(segno * (a - d)), c.Saldo) + " ");
  }
  t.WriteLine(c.Separatore);
  t.WriteLine(kRientro + AllineaSinistra(" ", c.Data + c.Doc + c.Op) + AllineaDestra(F(d), c.Dare) +
              AllineaDestra(F(a), c.Avere) + AllineaDestra(F(segno * (a - d)), c.Saldo) + " ");
  // The side of the balance, whichever sign the balance column uses.
  if (a > d)
    t.WriteLine("      Avere  " + F(a - d));
  else if (a < d)
    t.WriteLine("      Dare  " + F(d - a));
}

// Works in two guarded steps, writing and then finishing, so a failure while writing does not keep
// the job from being closed. Standard exceptions become a message and a false result instead of
// reaching the caller.
bool StampaPaginaEC(const RecArchivio* archivio, const ELEM* elem, int giorno, int mese, int anno) {
  qoStEstCPag::Clessidra clessidra;
  const bool condivisa = StatoStampaEC.Uscita && StatoStampaEC.Uscita->IsOpen();
  std::unique_ptr<TPrinterText> propria;
  TPrinterText* t = StatoStampaEC.Uscita;
  bool ok = true;
  try {
    if (!condivisa) {
      propria = std::make_unique<TPrinterText>();
      t = propria.get();
      ImpostaCarattereStampaEC(*t);
      // The file name has to reach the printer before Open starts the job.
      if (!StatoStampaEC.FileStampa.empty()) Printer().OutputFile = StatoStampaEC.FileStampa;
      t->Open(StatoStampaEC.Titolo);
    }
    if (condivisa && !StatoStampaEC.PiuPerPagina) t->NewPage();
    const RecColonneStampaEC c = CalcolaColonneStampaEC(*t);
    StampaIntestazioneEC(*t, c, archivio, elem, giorno, mese, anno);
    StampaMovimentiEC(*t, c);
  } catch (const std::exception& e) {
    MostraErrore(std::string("Stampa dell'estratto conto non riuscita: ") + e.what());
    ok = false;
  }
  try {
    // A shared job stays open for the next statement and belongs to whoever opened it; only the
    // job created above is closed here, and only if Open got that far.
    if (condivisa) {
      if (StatoStampaEC.PiuPerPagina)
        for (int i = 0; i < 3; ++i) t->WriteLine(" ");
    } else if (t && t->IsOpen()) {
      // Failed half-way or not, the job ends with what was written.
      t->Close();
    }
  } catch (const std::exception& e) {
    MostraErrore(std::string("Stampa dell'estratto conto non riuscita: ") + e.what());
    ok = false;
  }
  return ok;
}
