/*
 * Keeps the ledger cards of numbered accounts as text files made of fixed groups of lines, with
 * their monthly totals, movement codes and registration numbers. A load splits a file into lines
 * and field tables turn them into records in the shared PrimaNota; saving runs the same tables the
 * other way. File names depend on the active account in UltPnot and PrimaNota, so work on another
 * account saves that state, changes it and restores it. A posting locks card and balances, opens a
 * registration, writes the card, updates the month's total, then confirms or undoes both.
 */
#include "archive/qoglPnot.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcStr.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoRecTab.h"
#include "archive/qoSchAperte.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

// One shared workspace: the loaded movements, the loaded codes and the month totals of one account
// and year. Functions that need them load over whatever was there: AggiornaSaldiMese replaces the
// totals, TogliRegistrazione and RicalcolaSaldiConto the movements too.
RecPrimaNota PrimaNota;

namespace qoglPnot {
// The bad amounts the user was told of in this run ("file|row"): each once, however often the
// card is read again.
std::set<std::string> importiErratiDetti;
// The cards the windows of this process hold open (TSchedaAperta), by path.
std::multiset<std::string> schedeAperte;
}  // namespace qoglPnot

// Leaves nomiTenuti alone on purpose of its users: a live TBlocchiSchede looks its names up there
// when it is destroyed and expects to find them.
void AzzeraStatoPrimaNota() {
  PrimaNota = RecPrimaNota{};
  qoglPnot::importiErratiDetti.clear();
  qoglPnot::schedeAperte.clear();
}

// The set is a multiset, so two windows on one path count as two and the card stays marked until
// both are gone.
TSchedaAperta::TSchedaAperta(std::string percorso) : percorso_(std::move(percorso)) {
  qoglPnot::schedeAperte.insert(percorso_);
}

TSchedaAperta::~TSchedaAperta() {
  // Erasing by iterator removes one entry and leaves the other holders of the same path. The name
  // can be missing when AzzeraStatoPrimaNota has emptied the set in the meantime, and erase(end())
  // would be undefined.
  const auto it = qoglPnot::schedeAperte.find(percorso_);
  if (it != qoglPnot::schedeAperte.end()) qoglPnot::schedeAperte.erase(it);
}

// The comparison is exact, letter case included, so both sides must spell the path as
// PercorsoScheda builds it.
bool SchedaApertaQui(const std::string& percorso) { return qoglPnot::schedeAperte.count(percorso) > 0; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoPrimaNota);

namespace qoglPnot {

// Both limits count chars of the std::string. An annotation is cut when written, a code's
// description when read.
constexpr size_t MaxAnnotazione = 250;
constexpr size_t MaxCodice = 5;

std::string Nella(const std::string& nome) { return UnisciPercorso(Cartelle.CartellaPrimaNota, nome); }

// The lines of a text file, trailing blank lines dropped; none when it does not open.
std::vector<std::string> LeggiRigheFile(const std::string& percorso) {
  std::vector<std::string> righe;
  TQorTextFile f;
  // A file that is missing and one that is empty look the same to the callers: no lines. Blank
  // lines inside the file are kept, because the position of a line decides which field it is.
  if (!f.OpenRead(percorso)) return righe;
  std::string riga;
  while (LeggiRigaArchivio(f, riga)) righe.push_back(riga);
  f.Close();
  while (!righe.empty() && TestoVuoto(righe.back())) righe.pop_back();
  return righe;
}

// A card's or a balance file's amount that does not read (not a number, or beyond what an amount
// can hold) reads as 0, and the user is told the file and the row, once a run.
void SegnalaImportoErrato(const std::string& percorso, size_t riga, const std::string& testo) {
  const std::string nome = EstraiNomeFile(percorso);
  // The insert is both the test and the record: it fails when this path and row were already
  // reported, and then nothing is logged or shown.
  if (!importiErratiDetti.insert(percorso + "|" + std::to_string(riga)).second) return;
  const std::string testoMostrato = AbbreviaTesto(TogliCaratteriControllo(testo), 30);
  const std::string messaggio = "Nel file \"" + nome + "\" l'importo della riga " + std::to_string(riga) + " (\"" +
                                testoMostrato + "\") non è un numero o è troppo grande: è stato letto come 0.";
  ScriviErroreArchivio(messaggio);
  MostraErrore(messaggio);
}

// The line source of the tables over lines already read: a line past the end reads empty.
class LettoreVettore {
 public:
  // Keeps a reference to the lines, so the vector must outlive the reader; a temporary would
  // dangle. The path is copied, since its default argument is a temporary.
  explicit LettoreVettore(const std::vector<std::string>& r, const std::string& percorso = "")
      : r_(r), percorso_(percorso) {}
  // The position stops at the end of the lines, so reading a record that was cut short yields
  // empty texts and leaves Finito true.
  std::string Testo() { return i_ < r_.size() ? r_[i_++] : std::string(); }
  // Nothing in this class clears Errore; CaricaScheda does so before each movement.
  int Intero() { return LeggiIntero(TogliSpazi(Testo()), Errore); }
  double Reale() {
    const std::string t = Testo();
    double v = 0;
    // Testo has already moved on, so i_ is now the row of the line just read counted from 1: after
    // the first line it is 1.
    if (!LeggiImportoScheda(t, v)) SegnalaImportoErrato(percorso_, i_, t);
    return v;
  }
  bool Finito() const { return i_ >= r_.size(); }
  size_t Letti() const { return i_; }
  bool Errore = false;

 private:
  const std::vector<std::string>& r_;
  const std::string percorso_;
  size_t i_ = 0;
};

// "Conti.Dat": one account a pair of lines.
struct RecConto {
  // LeggiTipoConto takes the account's kind from the first character, EstraiNumeroConto its number
  // from the last two.
  std::string Codice;
  std::string Descrizione;
};
// The order of the entries is the order of the lines in the file; swapping them would misread
// existing files.
constexpr RigaRecord<RecConto> kRigheConto[] = {
    Riga<&RecConto::Codice>(TipoRiga::Testo),
    Riga<&RecConto::Descrizione>(TipoRiga::Testo),
};

// The file is read again at every call. Accounts with a blank description are kept, because the
// position in the result plus one is the account number that the rest of the code uses. With an
// odd number of lines the last account gets an empty description.
std::vector<RecConto> LeggiConti() {
  const std::vector<std::string> righe = LeggiRigheFile(PercorsoConti());
  std::vector<RecConto> conti;
  LettoreVettore l(righe);
  while (!l.Finito()) {
    RecConto c;
    LeggiRigheTabella(l, c, kRigheConto);
    conti.push_back(c);
  }
  return conti;
}

// Code tables: a pair of lines per code.
void LeggiCodiceRiga(RecCodMov& c, const std::string& riga, bool&) {
  // Here the cut to five comes before the trim, the other way round from LeggiCodiceMov, so
  // leading blanks use up places.
  c.Codice = TogliSpazi(CopiaTesto(riga, 1, static_cast<int>(MaxCodice)));
}
std::string ScriviCodiceRiga(const RecCodMov& c) { return c.Codice; }
void LeggiDescrCodice(RecCodMov& c, const std::string& riga, bool&) {
  // Blanks around the description stay, and TrovaCodiceDescrizione compares it exactly.
  c.Descrizione = riga.substr(0, std::min(riga.size(), MaxAnnotazione));
}
std::string ScriviDescrCodice(const RecCodMov& c) { return c.Descrizione; }
constexpr RigaRecord<RecCodMov> kRigheCodice[] = {
    RigaPropria<RecCodMov>(LeggiCodiceRiga, ScriviCodiceRiga),
    RigaPropria<RecCodMov>(LeggiDescrCodice, ScriviDescrCodice),
};

// A card movement: four lines.
void LeggiDataMov(RecMovPnota& m, const std::string& riga, bool& errore) {
  // Only DataCompatta is ever written to the card; Giorno, Mese and Anno are worked out from it.
  // Code that changes a movement's day has to change DataCompatta, or the change is lost at the
  // next save.
  m.DataCompatta = LeggiIntero(TogliSpazi(riga), errore);
  int g = 0, me = 0, a = 0;
  ScompattaData(m.DataCompatta, g, me, a);
  m.Giorno = g, m.Mese = me, m.Anno = a;
}
std::string ScriviDataMov(const RecMovPnota& m) { return std::to_string(m.DataCompatta); }
// A bad amount sets the flag: the card's reader tells the user its row.
void LeggiImportoMov(RecMovPnota& m, const std::string& riga, bool& errore) {
  // On failure Importo is already 0, set by LeggiImportoScheda before it parses.
  if (!LeggiImportoScheda(riga, m.Importo)) errore = true;
}
std::string ScriviImportoMov(const RecMovPnota& m) { return FormattaRealeEsteso(m.Importo); }
void LeggiAnnotazioneMov(RecMovPnota& m, const std::string& riga, bool&) {
  // The converted text is what stays in the record, so the next save of the card writes it back in
  // that form.
  m.Annotazione = ConvertiMaiuscoleOpzione(riga);
}
std::string ScriviAnnotazioneMov(const RecMovPnota& m) {
  // Cleaned first and cut afterwards, so the limit applies to the text that reaches the file.
  const std::string t = PulisciTesto(m.Annotazione);
  return t.substr(0, std::min(t.size(), MaxAnnotazione));
}
void LeggiCodiceMov(RecMovPnota& m, const std::string& riga, bool&) {
  // "E0001|1234" gives code E0001 and number 1234. Without a bar, substr takes the whole line as
  // the code and the number is 0, as in "E0001".
  const size_t bar = riga.find('|');
  const std::string codice = TogliSpazi(riga.substr(0, bar));
  m.Codice = codice.substr(0, std::min(codice.size(), MaxCodice));
  // A flag of its own: a bad number just reads as 0 and does not raise the one CaricaScheda looks
  // at for amounts.
  bool errore = false;
  m.Progressivo = bar == std::string::npos ? 0 : LeggiIntero(TogliSpazi(riga.substr(bar + 1)), errore);
  if (errore) m.Progressivo = 0;
}
std::string ScriviCodiceMov(const RecMovPnota& m) {
  return PulisciTesto(FormattaCampoTesto(m.Codice) + std::to_string(m.Progressivo));
}
constexpr RigaRecord<RecMovPnota> kRigheMovimento[] = {
    RigaPropria<RecMovPnota>(LeggiDataMov, ScriviDataMov),
    RigaPropria<RecMovPnota>(LeggiImportoMov, ScriviImportoMov),
    RigaPropria<RecMovPnota>(LeggiAnnotazioneMov, ScriviAnnotazioneMov),
    RigaPropria<RecMovPnota>(LeggiCodiceMov, ScriviCodiceMov),
};
// Other code counts on the four lines without using the table: CodiciSchedeConto steps by 4,
// CaricaScheda takes the amount from the second line and TagliaCodaScheda cuts at multiples of 4.
// A new field needs all three changed.
static_assert(ContaRighe(kRigheMovimento) == 4);

// The balances file: the receipts of months 1 to 12, then the payments.
void* PuntaEntrate(RecPrimaNota& p, size_t i) { return &p.EntrateMese[i]; }
void* PuntaUscite(RecPrimaNota& p, size_t i) { return &p.UsciteMese[i]; }
constexpr RigaRecord<RecPrimaNota> kRigheSaldi[] = {
    RigheAccesso<RecPrimaNota>(PuntaEntrate, 1, 12, TipoRiga::Reale),
    RigheAccesso<RecPrimaNota>(PuntaUscite, 1, 12, TipoRiga::Reale),
};
static_assert(ContaRighe(kRigheSaldi) == 24);

std::string Maiuscolo5(const std::string& t) {
  const std::string m = Maiuscolo(TogliSpazi(t));
  return m.substr(0, std::min(m.size(), MaxCodice));
}

}  // namespace qoglPnot

// ---------------------------------------------------------------------------------------------
// Paths

bool AnnoPrimaNotaValido(int anno) { return anno >= AnnoMinimoPrimaNota && anno <= AnnoMassimoPrimaNota; }

// Does the telling as well as the check, so a caller only has to stop on false.
bool ControllaAnnoPrimaNota(int anno) {
  if (AnnoPrimaNotaValido(anno)) return true;
  MostraErrore("Anno non corretto: la prima nota si tiene dal " + std::to_string(AnnoMinimoPrimaNota) + " al " +
               std::to_string(AnnoMassimoPrimaNota));
  return false;
}

void ProponiMeseAttivo() {
  // Month and year are kept or replaced together: a valid year with month 0 still gives way to
  // today's date.
  if (AnnoPrimaNotaValido(PrimaNota.AnnoAttivo) && PrimaNota.MeseAttivo >= 1 && PrimaNota.MeseAttivo <= 12) return;
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(Date(), anno, mese, giorno);
  PrimaNota.AnnoAttivo = anno;
  PrimaNota.MeseAttivo = mese;
}

std::string PercorsoConti() { return qoglPnot::Nella("Conti.Dat"); }

// Kinds B and N share one table, P and R have one for each account, and the remaining kinds use
// the cash one. It answers for the active account, so UltPnot must be set first.
std::string PercorsoCodici() {
  switch (UltPnot.PnotTipoConto) {
    case 'B':
    case 'N': return qoglPnot::Nella("CodBanca.cmv");
    case 'P':
    case 'R': return qoglPnot::Nella("Conto_" + UltPnot.PnotNumeroConto + ".cmv");
    default: return qoglPnot::Nella("CodCassa.cmv");
  }
}

// The same choice as PercorsoCodici, but for a given number and without touching the active
// account. The two switches must be changed together, or an account would read one table and be
// matched to another.
std::string PercorsoCodiciConto(int n) {
  switch (LeggiTipoContoNumero(n)) {
    case 'B':
    case 'N': return qoglPnot::Nella("CodBanca.cmv");
    case 'P':
    case 'R': return qoglPnot::Nella("Conto_" + FormattaDueCifre(n) + ".cmv");
    default: return qoglPnot::Nella("CodCassa.cmv");
  }
}

// Works PercorsoCodiciConto backwards, by asking it for the table of each account from 1 to 99 and
// keeping those that match. Places in the list with a blank description are skipped, and paths are
// compared without regard to case.
std::vector<int> ContiDellaTabellaCodici(const std::string& percorso) {
  std::vector<int> conti;
  const std::vector<std::string> descrizioni = DescrizioniConti();
  for (size_t i = 0; i < descrizioni.size() && i < 99; ++i)
    if (!TestoVuoto(descrizioni[i]) && Maiuscolo(PercorsoCodiciConto(static_cast<int>(i) + 1)) == Maiuscolo(percorso))
      conti.push_back(static_cast<int>(i) + 1);
  return conti;
}

namespace qoglPnot {
namespace {
// The codes of account n's cards, monthly and single (the fourth line of each movement).
void CodiciSchedeConto(int n, std::set<std::string>& codici) {
  const std::string nn = FormattaDueCifre(n);
  std::vector<std::string> schede;
  // Matches the monthly names built by PercorsoScheda, two characters for the month and two for
  // the year. "Msc000" would fit the first part too, but its extension "Unc" has three letters, so
  // the single card is added apart below.
  for (const TFileInfo& f : ListFolder(Cartelle.CartellaPrimaNota, "M??000" + nn + ".??", lfFiles))
    schede.push_back(Nella(f.Name));
  schede.push_back(PercorsoSchedaUnica(n));
  for (const std::string& s : schede) {
    const std::vector<std::string> righe = LeggiRigheFile(s);
    // The code line is at index 3, 7, 11 and so on. A last movement cut before its fourth line
    // contributes nothing.
    for (size_t i = 3; i < righe.size(); i += 4) {
      std::string resto = righe[i];
      // Only the part before the bar is the code; the registration number follows it.
      const std::string codice = TogliSpazi(EstraiParte(resto, '|'));
      if (!codice.empty()) codici.insert(codice);
    }
  }
}
}  // namespace
}  // namespace qoglPnot

std::vector<std::string> CodiciNelleSchedeConto(int n) {
  std::set<std::string> codici;
  qoglPnot::CodiciSchedeConto(n, codici);
  // The set has already removed repeats, so the caller gets each code once, in sorted order.
  return {codici.begin(), codici.end()};
}

std::vector<std::string> CodiciNelleSchede(const std::string& percorso) {
  std::set<std::string> codici;
  // One set for all the accounts sharing the table: a code used on several of them is returned
  // once.
  for (int n : ContiDellaTabellaCodici(percorso)) qoglPnot::CodiciSchedeConto(n, codici);
  return {codici.begin(), codici.end()};
}

// The name depends on the active account as well as on the arguments, so PnotNumeroConto and
// SchedaUnicaOk must both belong to the wanted account. For a single card the month and year are
// ignored.
std::string PercorsoScheda(int mese, int anno) {
  if (PrimaNota.SchedaUnicaOk) return qoglPnot::Nella("Msc000" + UltPnot.PnotNumeroConto + ".Unc");
  return qoglPnot::Nella("M" + FormattaDueCifre(mese) + "000" + UltPnot.PnotNumeroConto + "." + FormattaAnnoBreve(anno));
}

// Names the single card of account n whatever the active account and its kind; the file need not
// exist.
std::string PercorsoSchedaUnica(int n) { return qoglPnot::Nella("Msc000" + FormattaDueCifre(n) + ".Unc"); }

std::string PercorsoSaldi(const std::string& conto, int anno) {
  return qoglPnot::Nella("SLD000" + conto + "." + FormattaAnnoBreve(anno));
}

std::string PercorsoPrNota(int mese, int anno) {
  return qoglPnot::Nella("PrNota" + FormattaDueCifre(mese) + "." + FormattaAnnoBreve(anno));
}

std::string PercorsoSchedaTmp() { return UnisciCartellaPdf("SchedaPn.tmp"); }

std::string PercorsoNumProgrPNota() { return UnisciPercorso(Cartelle.CartellaDocumenti, "NumPrgPN.dat"); }

// ---------------------------------------------------------------------------------------------
// Accounts

char LeggiTipoConto(const std::string& codice) {
  // Case and leading blanks do not matter: " b07" gives 'B'. A blank code or an unknown letter
  // counts as 'C'.
  const char c = MaiuscoloCarattere(PrimoCarattere(TogliSpazi(codice)));
  switch (c) {
    case 'B':
    case 'C':
    case 'N':
    case 'P':
    case 'R':
    case 'S': return c;
    default: return 'C';
  }
}

// Kinds N, R and S keep all their months in one file and, for that reason, get no month totals
// when a movement is posted or removed.
bool ControllaSchedaUnica(const std::string& tipo) {
  const char c = MaiuscoloCarattere(PrimoCarattere(TogliSpazi(tipo)));
  return c == 'N' || c == 'R' || c == 'S';
}

// The kind and the single-card flag must change together: PercorsoCodici goes by the first,
// PercorsoScheda by the second.
void ImpostaTipoContoAttivo(char tipo) {
  UltPnot.PnotTipoConto = tipo;
  PrimaNota.SchedaUnicaOk = ControllaSchedaUnica(std::string(1, tipo));
}

// "B0007" gives "07". A text of two characters or fewer comes back whole, and nothing checks that
// the result is a number.
std::string EstraiNumeroConto(const std::string& codice) {
  const std::string t = TogliSpazi(codice);
  return t.size() > 2 ? t.substr(t.size() - 2) : t;
}

// The number found in the text is used as a position in the list. When it does not read, is below
// 1 or lies past the end, the text received is returned, so a caller still has something to show.
std::string LeggiDescrizioneConto(const std::string& conto) {
  bool errore = false;
  const int n = LeggiIntero(EstraiNumeroConto(conto), errore);
  if (errore || n <= 0) return conto;
  const std::vector<qoglPnot::RecConto> conti = qoglPnot::LeggiConti();
  if (static_cast<size_t>(n) > conti.size()) return conto;
  return conti[n - 1].Descrizione;
}

// Blank descriptions are kept: entry i belongs to account i + 1, and dropping one would shift all
// the numbers after it.
std::vector<std::string> DescrizioniConti() {
  std::vector<std::string> d;
  for (const qoglPnot::RecConto& c : qoglPnot::LeggiConti()) d.push_back(c.Descrizione);
  return d;
}

// ---------------------------------------------------------------------------------------------
// What became of the accounts' names

namespace qoglPnot {
std::string PercorsoStorico() { return Nella("ContiStorico.Dat"); }
// The form in which account names are compared throughout the ledger code: trimmed and in upper
// case.
std::string Chiave(const std::string& nome) { return Maiuscolo(TogliSpazi(nome)); }
// A bar inside a name would be read back as the start of the next field, so "A|B" is stored as "A
// B".
std::string Campo(const std::string& testo) { return SostituisciTesto(TogliControlloESpazi(testo), "|", " "); }
}  // namespace qoglPnot

// Each line is type, number, old name and, for a rename, new name: "R|03|Cassa|Cassa 2" or
// "C|03|Cassa 2". Events come back in file order, which is their order in time, and their
// positions are what the stamps of TimbroStoricoConti refer to.
std::vector<RecEventoConto> LeggiStoricoConti() {
  std::vector<RecEventoConto> eventi;
  for (const std::string& riga : qoglPnot::LeggiRigheFile(qoglPnot::PercorsoStorico())) {
    std::string resto = riga;
    const std::string tipo = TogliSpazi(EstraiParte(resto, '|'));
    RecEventoConto e;
    e.Cancellato = tipo == "C";
    bool errore = false;
    e.Numero = LeggiIntero(TogliSpazi(EstraiParte(resto, '|')), errore);
    e.Vecchio = TogliSpazi(EstraiParte(resto, '|'));
    e.Nuovo = TogliSpazi(EstraiParte(resto, '|'));
    // Lines that do not make sense are skipped and so are not counted in a stamp either.
    if ((tipo != "C" && tipo != "R") || errore || e.Numero < 1 || e.Vecchio.empty()) continue;
    eventi.push_back(e);
  }
  return eventi;
}

// Writes the whole file again, old lines first, since new events must follow the earlier ones.
// With no events the file is not touched and the answer is true.
bool AccodaStoricoConti(const std::vector<RecEventoConto>& eventi) {
  if (eventi.empty()) return true;
  std::string testo;
  // Old lines are copied as they stand, even those LeggiStoricoConti would skip; only blank ones
  // are left out.
  for (const std::string& riga : qoglPnot::LeggiRigheFile(qoglPnot::PercorsoStorico()))
    if (!TestoVuoto(riga)) testo += riga + "\r\n";
  for (const RecEventoConto& e : eventi) {
    testo += std::string(e.Cancellato ? "C" : "R") + "|" + FormattaDueCifre(e.Numero) + "|" + qoglPnot::Campo(e.Vecchio);
    if (!e.Cancellato) testo += "|" + qoglPnot::Campo(e.Nuovo);
    testo += "\r\n";
  }
  return WriteWholeFile(qoglPnot::PercorsoStorico(), testo);
}

// Gives 0 for a blank or unknown name. If two accounts bear the same name, the lower number wins.
int NumeroContoDescrizione(const std::string& descrizione) {
  const std::string chiave = qoglPnot::Chiave(descrizione);
  if (chiave.empty()) return 0;
  const std::vector<std::string> conti = DescrizioniConti();
  for (size_t i = 0; i < conti.size(); ++i)
    if (qoglPnot::Chiave(conti[i]) == chiave) return static_cast<int>(i) + 1;
  return 0;
}

// Accounts 3 and 7 with twelve events in the ledger give "#03,07,@12". The stamp after '@' lets
// LeggiNumeriConti tell later whether an account was deleted after this text was written.
std::string TestoNumeriConti(const std::vector<int>& numeri) {
  std::string t = "#";
  for (size_t i = 0; i < numeri.size(); ++i) t += (i ? "," : "") + FormattaDueCifre(numeri[i]);
  return t + ",@" + std::to_string(TimbroStoricoConti());
}

// False means the line does not start with '#', so it is not in the form of TestoNumeriConti.
// Numeri is emptied first, while numbers are added to chiusi without clearing it; when chiusi is
// null, closed accounts end up in numeri with the others.
bool LeggiNumeriConti(const std::string& riga, std::vector<int>& numeri, std::vector<int>* chiusi) {
  numeri.clear();
  std::string resto = TogliSpazi(riga);
  if (resto.empty() || resto[0] != '#') return false;
  resto.erase(0, 1);
  // The stamp comes at the end of the line, after the numbers it applies to, so these are
  // collected first and judged once the whole line is read.
  std::vector<int> letti;
  // Stays at -1 when the line has no readable stamp, which makes ContoChiusoDopo look through the
  // whole ledger.
  int timbro = -1;
  while (!TogliSpazi(resto).empty()) {
    const std::string parte = TogliSpazi(EstraiParte(resto, ','));
    bool errore = false;
    if (!parte.empty() && parte[0] == '@') {
      const int t = LeggiIntero(parte.substr(1), errore);
      if (!errore && t >= 0) timbro = t;
      continue;
    }
    const int n = LeggiIntero(parte, errore);
    if (!errore && n >= 1) letti.push_back(n);
  }
  for (int n : letti) {
    if (chiusi && ContoChiusoDopo(n, timbro))
      chiusi->push_back(n);
    else
      numeri.push_back(n);
  }
  return true;
}

// One number for each item, 0 where the name is not in the list, so positions in the result match
// positions in voci.
std::vector<int> NumeriContiVoci(const std::vector<std::string>& voci) {
  std::vector<int> numeri;
  for (const std::string& v : voci) numeri.push_back(NumeroContoDescrizione(v));
  return numeri;
}

int VoceContoNumero(const std::vector<std::string>& voci, int n) {
  // Without this, asking for 0 would find the first item whose name is unknown, since such items
  // have number 0.
  if (n < 1) return -1;
  const std::vector<int> numeri = NumeriContiVoci(voci);
  for (size_t i = 0; i < numeri.size(); ++i)
    if (numeri[i] == n) return static_cast<int>(i);
  return -1;
}

std::string TestoContiSpuntati(const std::vector<std::string>& voci, const std::vector<bool>& spunte) {
  std::vector<int> spuntati;
  const std::vector<int> numeri = NumeriContiVoci(voci);
  for (size_t i = 0; i < numeri.size() && i < spunte.size(); ++i) {
    if (!spunte[i]) continue;
    // One ticked item without a number empties the whole answer, rather than giving a list that
    // silently lacks it. This differs from no ticks at all, which gives "#" followed by the stamp.
    if (numeri[i] <= 0) return {};
    spuntati.push_back(numeri[i]);
  }
  return TestoNumeriConti(spuntati);
}

// Returns one tick for each item and adds to mancanti the numbers that no item stands for.
// Mancanti is not cleared and may hold repeats, which AvvisoContiMancanti removes.
std::vector<bool> SpunteContiNumeri(const std::vector<std::string>& voci, const std::vector<int>& numeri,
                                    std::vector<int>& mancanti) {
  const std::vector<int> delleVoci = NumeriContiVoci(voci);
  std::vector<bool> spunte;
  // The test n > 0 keeps an item with an unknown name from being ticked by a 0 among the numbers.
  for (int n : delleVoci) spunte.push_back(n > 0 && std::find(numeri.begin(), numeri.end(), n) != numeri.end());
  for (int n : numeri)
    if (std::find(delleVoci.begin(), delleVoci.end(), n) == delleVoci.end()) mancanti.push_back(n);
  return spunte;
}

std::string AvvisoContiMancanti(const std::vector<int>& mancanti) {
  // Works on a copy, because unique only removes neighbours and needs the numbers sorted: 7, 3, 7
  // is shown as "N. 03, N. 07".
  std::vector<int> numeri = mancanti;
  std::sort(numeri.begin(), numeri.end());
  numeri.erase(std::unique(numeri.begin(), numeri.end()), numeri.end());
  std::string elenco;
  for (int n : numeri) elenco += (elenco.empty() ? "N. " : ", N. ") + FormattaDueCifre(n);
  return "La configurazione indica conti che non sono più nella lista dei conti: " + elenco;
}

// The number of events so far is also the position the next one will have, so a stamp marks where
// "after this moment" begins.
int TimbroStoricoConti() { return static_cast<int>(LeggiStoricoConti().size()); }

// With stamp 4 and six events, only the ones at positions 4 and 5 are searched for a deletion of
// n. With -1 the whole ledger is.
bool ContoChiusoDopo(int n, int timbro) {
  const std::vector<std::string> conti = DescrizioniConti();
  // An account that has no name now counts as closed whatever the ledger says.
  if (n < 1 || static_cast<size_t>(n) > conti.size() || TestoVuoto(conti[static_cast<size_t>(n) - 1])) return true;
  const std::vector<RecEventoConto> eventi = LeggiStoricoConti();
  // A stamp beyond the ledger (a ledger written again since) tells nothing.
  const size_t da = timbro >= 0 && static_cast<size_t>(timbro) <= eventi.size() ? static_cast<size_t>(timbro) : 0;
  for (size_t i = da; i < eventi.size(); ++i)
    if (eventi[i].Cancellato && eventi[i].Numero == n) return true;
  return false;
}

bool ContoChiusoDalNome(int n, const std::string& nome, int timbro) {
  const std::vector<RecEventoConto> eventi = LeggiStoricoConti();
  // Starting past the end means that, if nothing below moves it, no event is searched and the
  // answer is false.
  size_t da = eventi.size();
  if (timbro >= 0 && static_cast<size_t>(timbro) <= eventi.size()) {
    da = static_cast<size_t>(timbro);
  } else {
    // From the latest time that account gave the name up (renamed or deleted): what followed
    // happened after the copy was taken. A name the ledger never saw given up was changed before
    // the ledger kept them: a rename.
    const std::string chiave = qoglPnot::Chiave(nome);
    // The loop does not stop at the first match, so the latest one remains. The search below
    // includes that event itself: if it was the deletion, the answer is true at once.
    for (size_t i = 0; i < eventi.size(); ++i)
      if (eventi[i].Numero == n && qoglPnot::Chiave(eventi[i].Vecchio) == chiave) da = i;
  }
  for (size_t i = da; i < eventi.size(); ++i)
    if (eventi[i].Cancellato && eventi[i].Numero == n) return true;
  return false;
}

namespace qoglPnot {
namespace {

// An account's life: from its first name to its deletion (or to now), with every name it bore.
struct VitaConto {
  int Numero = 0;
  // True when the account is in the list now with a name that is not blank.
  bool Viva = false;
  std::vector<std::string> Nomi;  // keys
};

// Replays the ledger for each number, and a deletion ends one life and opens the next under the
// same number. Events "R|03|A|B" and "C|03|B", with C now third in the list, give two lives for
// number 3: a closed one with names A and B and a living one with C.
std::vector<VitaConto> ViteConti() {
  const std::vector<std::string> conti = DescrizioniConti();
  const std::vector<RecEventoConto> eventi = LeggiStoricoConti();
  int massimo = static_cast<int>(conti.size());
  // A deleted account may have had a number beyond the end of today's list, so the ledger's
  // numbers count too.
  for (const RecEventoConto& e : eventi) massimo = std::max(massimo, e.Numero);
  std::vector<VitaConto> vite;
  // The upper bound limits the work when a ledger line holds a huge number, since the whole ledger
  // is scanned for each n.
  for (int n = 1; n <= massimo && n <= 100000; ++n) {
    VitaConto vita{n, false, {}};
    // Captures vita by reference, so after a deletion has replaced it the names go into the new
    // life.
    auto nome = [&vita](const std::string& t) {
      const std::string k = Chiave(t);
      if (!k.empty() && std::find(vita.Nomi.begin(), vita.Nomi.end(), k) == vita.Nomi.end()) vita.Nomi.push_back(k);
    };
    for (const RecEventoConto& e : eventi) {
      if (e.Numero != n) continue;
      nome(e.Vecchio);
      if (!e.Cancellato) {
        nome(e.Nuovo);
        continue;
      }
      vite.push_back(vita);
      vita = VitaConto{n, false, {}};
    }
    const std::string attuale = static_cast<size_t>(n) <= conti.size() ? conti[static_cast<size_t>(n) - 1] : "";
    nome(attuale);
    vita.Viva = !Chiave(attuale).empty();
    // A number that has no name now and no events since its last deletion adds no life.
    if (!vita.Nomi.empty()) vite.push_back(vita);
  }
  return vite;
}

// The lives that bore the name.
std::vector<VitaConto> ViteDelNome(const std::string& nome) {
  std::vector<VitaConto> trovate;
  const std::string chiave = Chiave(nome);
  if (chiave.empty()) return trovate;
  for (const VitaConto& v : ViteConti())
    if (std::find(v.Nomi.begin(), v.Nomi.end(), chiave) != v.Nomi.end()) trovate.push_back(v);
  return trovate;
}

// Several lives bore the name and the ledger speaks of it: a name given up and given again. Two
// accounts of the list holding one name the ledger never saw change are the list's own doubt, left
// to its first (as ever).
bool NomeConteso(const std::string& nome, const std::vector<VitaConto>& vite) {
  if (vite.size() < 2) return false;
  const std::string chiave = Chiave(nome);
  for (const RecEventoConto& e : LeggiStoricoConti())
    if (Chiave(e.Vecchio) == chiave || (!e.Cancellato && Chiave(e.Nuovo) == chiave)) return true;
  return false;
}

}  // namespace
}  // namespace qoglPnot

// Answers also for a name the account no longer bears, as long as one living account is meant.
// Gives 0 when the name is unknown, belongs to a deleted account or is disputed;
// NomeContoCancellato and NomeContoNonCollocabile tell the last two apart.
int NumeroContoNominato(const std::string& nome) {
  const std::vector<qoglPnot::VitaConto> vite = qoglPnot::ViteDelNome(nome);
  if (vite.empty()) return 0;
  if (qoglPnot::NomeConteso(nome, vite)) return 0;
  if (vite.size() > 1) return NumeroContoDescrizione(nome);
  return vite[0].Viva ? vite[0].Numero : 0;
}

bool NomeContoCancellato(const std::string& nome) {
  const std::vector<qoglPnot::VitaConto> vite = qoglPnot::ViteDelNome(nome);
  // More than one life means no single account can be called deleted, so the answer is then false.
  return vite.size() == 1 && !vite[0].Viva;
}

bool NomeContoNonCollocabile(const std::string& nome, std::vector<int>* numeri) {
  const std::vector<qoglPnot::VitaConto> vite = qoglPnot::ViteDelNome(nome);
  if (!qoglPnot::NomeConteso(nome, vite)) return false;
  // Only living accounts are offered, and one already in the caller's list is not added twice.
  if (numeri)
    for (const qoglPnot::VitaConto& v : vite)
      if (v.Viva && std::find(numeri->begin(), numeri->end(), v.Numero) == numeri->end()) numeri->push_back(v.Numero);
  return true;
}

// Follows the events of n in order and the latest one about this name decides: deleted under it
// gives true, a later rename of the same number to it gives false again.
bool ContoNominatoCancellato(int n, const std::string& nome) {
  const std::string chiave = qoglPnot::Chiave(nome);
  bool cancellato = false;
  for (const RecEventoConto& e : LeggiStoricoConti()) {
    if (e.Numero != n) continue;
    if (e.Cancellato && qoglPnot::Chiave(e.Vecchio) == chiave) cancellato = true;
    if (!e.Cancellato && qoglPnot::Chiave(e.Nuovo) == chiave) cancellato = false;
  }
  return cancellato;
}

std::string CercaCodiceConto(const std::string& descrizione) {
  if (TestoVuoto(descrizione)) return {};
  for (const qoglPnot::RecConto& c : qoglPnot::LeggiConti())
    if (c.Descrizione == descrizione) return c.Codice;
  return {};
}

char LeggiTipoContoNumero(int n) {
  // Numbers in file names have two digits, so anything outside 1 to 99 is treated as a plain 'C'
  // account.
  if (n <= 0 || n >= 100) return 'C';
  const std::vector<qoglPnot::RecConto> conti = qoglPnot::LeggiConti();
  if (static_cast<size_t>(n) > conti.size()) return 'C';
  return LeggiTipoConto(conti[n - 1].Codice);
}

void ImpostaContoAttivo(const std::string& descrizione) {
  const std::string codice = CercaCodiceConto(descrizione);
  // An unknown description leaves the previous account active instead of a half-changed state.
  if (codice.empty()) return;
  UltPnot.PnotNumeroConto = EstraiNumeroConto(codice);
  UltPnot.PnotDescrConto = descrizione;
  ImpostaTipoContoAttivo(LeggiTipoConto(codice));
}

// Moves the hold from one table to another, with at most one lock owned at a time once it returns.
bool TTabellaTenuta::Prendi(const std::string& percorso, const std::string& etichetta) {
  if (Maiuscolo(percorso) == Maiuscolo(percorso_)) return true;
  // Another part of this process already holds the file. The answer is true but percorso_ stays
  // empty, so Lascia will not release a lock that belongs to someone else.
  if (FileBloccatoQui(percorso)) {
    Lascia();
    return true;
  }
  // The new lock is taken before the old one is released: when it is refused, the previous table
  // is still held.
  if (!BloccaFileArchivio(percorso, etichetta)) return false;
  Lascia();
  percorso_ = percorso;
  return true;
}

void TTabellaTenuta::Lascia() {
  // An empty path means no lock is owned, so calling this twice does no harm.
  if (percorso_.empty()) return;
  SbloccaFileArchivio(percorso_);
  percorso_.clear();
}

// Copies only what identifies the account and the month. Loaded movements, codes and totals are
// not part of it, so RipristinaContoAttivo does not bring those back.
void SalvaContoAttivo(TSaveContoAttivo& copia) {
  copia.NumContoAttivo2 = UltPnot.PnotNumeroConto;
  copia.DesContoAttivo2 = UltPnot.PnotDescrConto;
  copia.TipContoAttivo2 = UltPnot.PnotTipoConto;
  copia.MeseAttivo2 = PrimaNota.MeseAttivo;
  copia.AnnoAttivo2 = PrimaNota.AnnoAttivo;
  copia.SchedaUnicaOk2 = PrimaNota.SchedaUnicaOk;
  // The mark shows that the copy was filled; without it RipristinaContoAttivo changes nothing.
  copia.Controllo = MarcaContoAttivo;
}

void RipristinaContoAttivo(const TSaveContoAttivo& copia) {
  if (copia.Controllo != MarcaContoAttivo) return;
  UltPnot.PnotNumeroConto = copia.NumContoAttivo2;
  UltPnot.PnotDescrConto = copia.DesContoAttivo2;
  ImpostaTipoContoAttivo(copia.TipContoAttivo2);
  PrimaNota.MeseAttivo = copia.MeseAttivo2;
  PrimaNota.AnnoAttivo = copia.AnnoAttivo2;
  // Must come after ImpostaTipoContoAttivo, which works the flag out from the kind; the saved
  // value has the last word.
  PrimaNota.SchedaUnicaOk = copia.SchedaUnicaOk2;
}

// ---------------------------------------------------------------------------------------------
// Code tables

int CaricaListaCodici(const std::string& percorso, bool azzera) {
  // With azzera false the codes are added to those already loaded. The number returned counts only
  // the ones read now, while the sort covers the whole list.
  if (azzera) PrimaNota.ListaCodMov.clear();
  const std::vector<std::string> righe = qoglPnot::LeggiRigheFile(percorso);
  qoglPnot::LettoreVettore l(righe);
  int n = 0;
  while (!l.Finito()) {
    RecCodMov c;
    LeggiRigheTabella(l, c, qoglPnot::kRigheCodice);
    PrimaNota.ListaCodMov.push_back(c);
    ++n;
  }
  // Line 45 of the preferences: receipts and payments apart, each by description.
  OrdinaCodici(!RiservatiUltima.Flag45);
  return n;
}

void OrdinaCodici(bool perCodice) {
  // The exchange sort of the contents is stable: a stable sort gives the same order.
  auto chiave = [perCodice](const RecCodMov& c) {
    // Putting the code's first letter before the description keeps the E codes together and ahead
    // of the U codes.
    return perCodice ? ChiaveOrdinamento(c.Codice) : ChiaveOrdinamento(c.Codice.substr(0, 1) + c.Descrizione);
  };
  std::vector<std::pair<std::string, RecCodMov>> v;
  // The key is safe from the move: std::move is only a cast, and the record is emptied inside
  // emplace_back, when chiave has already read it.
  for (RecCodMov& c : PrimaNota.ListaCodMov) v.emplace_back(chiave(c), std::move(c));
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  auto it = PrimaNota.ListaCodMov.begin();
  // The records are put back into the existing elements, so a pointer kept to an element would now
  // see a different code.
  for (auto& p : v) *it++ = std::move(p.second);
}

void LiberaListaCodici() { PrimaNota.ListaCodMov.clear(); }

// ---------------------------------------------------------------------------------------------
// Cards

bool LeggiImportoScheda(const std::string& testo, double& valore) {
  // Set before any return, so a caller that ignores the result gets 0 for a bad text.
  valore = 0;
  const std::string t = TogliSpazi(testo);
  // A blank amount is a valid 0 and is not reported.
  if (t.empty()) return true;
  const char* p = t.data();
  const char* const fine = p + t.size();
  // from_chars does not accept a leading plus sign.
  if (*p == '+') ++p;
  double v = 0;
  // Parses without regard to the locale, with a point for decimals. "12.50" gives 12.5, while
  // "12,50" stops at the comma, so dove is not the end and the text is refused.
  const auto [dove, ec] = std::from_chars(p, fine, v, std::chars_format::general);
  // The bound of the amounts typed in the card's window: beyond it no field could show the value.
  if (ec != std::errc() || dove != fine || !ValoreLeggibile(ParametriSys.FormatoImportiPnota, v)) return false;
  valore = v;
  return true;
}

double LeggiImportoScheda(const std::string& testo) {
  double v = 0;
  LeggiImportoScheda(testo, v);
  return v;
}

// Adds the movements in file order, without sorting. A last movement with missing lines is
// completed with empty ones, and the number returned counts only what was read now.
int CaricaScheda(const std::string& percorso, bool azzera) {
  if (azzera) PrimaNota.ListaMovPnota.clear();
  const std::vector<std::string> righe = qoglPnot::LeggiRigheFile(percorso);
  qoglPnot::LettoreVettore l(righe, percorso);
  int n = 0;
  while (!l.Finito()) {
    RecMovPnota m;
    const size_t rigaImporto = l.Letti() + 2;  // the second of the movement's four lines
    l.Errore = false;
    LeggiRigheTabella(l, m, qoglPnot::kRigheMovimento);
    double v = 0;
    // The flag can also come from the date line, so the amount is parsed once more to see whether
    // it is the one to report. For the second movement Letti() was 4, so the amount is on row 6,
    // index 5.
    if (l.Errore && rigaImporto <= righe.size() && !LeggiImportoScheda(righe[rigaImporto - 1], v))
      qoglPnot::SegnalaImportoErrato(percorso, rigaImporto, righe[rigaImporto - 1]);
    PrimaNota.ListaMovPnota.push_back(m);
    ++n;
  }
  return n;
}

// Movements with neither code nor annotation are left out of the file but stay in the list. When
// nothing remains to write the card is deleted, and having no file to delete counts as success.
bool SalvaScheda(const std::string& percorso) {
  ScrittoreRighe w;
  for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
    if (TestoVuoto(m.Codice) && TestoVuoto(m.Annotazione)) continue;
    ScriviRigheTabella(w, m, qoglPnot::kRigheMovimento);
  }
  if (w.Testo_.empty()) return !FileExists(percorso) || DeleteFile(percorso);
  // The exception becomes a plain false, so TogliRegistrazione can undo its registration in one
  // way for either kind of failure.
  try {
    return ScriviFileArchivio(percorso, w.Testo_, "SalvaScheda");
  } catch (const EInOutError&) {
    return false;
  }
}

void OrdinaScheda() {
  // By day, then number, equal ones in file order. The keys are sorted in one array and the nodes
  // relinked in that order: no movement's texts are moved or copied, and a card already in order
  // (as its window saves it) is only read through.
  auto& lista = PrimaNota.ListaMovPnota;
  // The date fills the upper half of the key and the number the lower. Flipping the top bit makes
  // signed values sort properly as unsigned: -1 becomes 0x7FFFFFFF, below 0, which becomes
  // 0x80000000.
  const auto chiave = [](const RecMovPnota& m) {
    return static_cast<uint64_t>(static_cast<uint32_t>(m.DataCompatta) ^ 0x80000000u) << 32 |
           (static_cast<uint32_t>(m.Progressivo) ^ 0x80000000u);
  };
  std::vector<std::pair<uint64_t, std::list<RecMovPnota>::iterator>> ordine;
  ordine.reserve(lista.size());
  bool inOrdine = true;
  for (auto it = lista.begin(); it != lista.end(); ++it) {
    const uint64_t k = chiave(*it);
    // Strictly less, so movements with equal keys do not force a sort.
    if (!ordine.empty() && k < ordine.back().first) inOrdine = false;
    ordine.emplace_back(k, it);
  }
  if (!inOrdine) {
    std::stable_sort(ordine.begin(), ordine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Moving each node to the end in sorted order leaves the whole list sorted. splice keeps the
    // iterators valid, which is why they can be stored in ordine beforehand.
    for (const auto& voce : ordine) lista.splice(lista.end(), lista, voce.second);
  }
  for (RecMovPnota& m : lista) {
    int g = 0, me = 0, a = 0;
    ScompattaData(m.DataCompatta, g, me, a);
    m.Giorno = g, m.Mese = me, m.Anno = a;
  }
}

void LiberaScheda() { PrimaNota.ListaMovPnota.clear(); }

// ---------------------------------------------------------------------------------------------
// Balances

void CaricaSaldi(const std::string& conto, int anno) {
  // Cleared first, so a missing file gives zeros and not the totals of the account loaded before.
  PrimaNota.EntrateMese.fill(0);
  PrimaNota.UsciteMese.fill(0);
  const std::vector<std::string> righe = qoglPnot::LeggiRigheFile(PercorsoSaldi(conto, anno));
  if (righe.empty()) return;
  qoglPnot::LettoreVettore l(righe, PercorsoSaldi(conto, anno));
  LeggiRigheTabella(l, PrimaNota, qoglPnot::kRigheSaldi);
}

// Writes all twelve months from PrimaNota, so the totals in memory must be those of this same
// account and year; AggiornaSaldiMese loads them just before.
bool SalvaSaldi(const std::string& conto, int anno) {
  ScrittoreRighe w;
  ScriviRigheTabella(w, PrimaNota, qoglPnot::kRigheSaldi);
  bool ok = false;
  try {
    ok = ScriviFileArchivio(PercorsoSaldi(conto, anno), w.Testo_, "SalvaSaldi");
  } catch (const EInOutError&) {
    ok = false;
  }
  if (!ok) MostraErrore("Nel salvataggio saldi");
  return ok;
}

// With somma the amounts are added to the month, without it they replace it: a month at 100 given
// 50 becomes 150 or 50. The totals loaded in PrimaNota are replaced by those of this account and
// year.
bool AggiornaSaldiMese(const std::string& conto, int anno, int mese, double entrate, double uscite, bool somma) {
  if (mese < 1 || mese > 12) return false;
  const std::string saldi = PercorsoSaldi(conto, anno);
  // A caller that already holds the lock (a rebuild of the year) goes on under it.
  const bool prendi = !FileBloccatoQui(saldi);
  if (prendi && !BloccaFileArchivio(saldi, kEtichettaSaldi)) return false;
  // Read only after the lock is held, so a change made by another station just before is not
  // written over.
  CaricaSaldi(conto, anno);
  PrimaNota.EntrateMese[mese] = (somma ? PrimaNota.EntrateMese[mese] : 0) + entrate;
  PrimaNota.UsciteMese[mese] = (somma ? PrimaNota.UsciteMese[mese] : 0) + uscite;
  const bool ok = SalvaSaldi(conto, anno);
  // Released only when taken here; a caller that came in with the lock still needs it.
  if (prendi) SbloccaFileArchivio(saldi);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Registration numbers

void LoadNumProgrPNota(bool forza) {
  // Unless forced, a single-user station keeps counting from the number in memory.
  if (!forza && !Rete.MultiUtenteOk) return;
  const std::string percorso = PercorsoNumProgrPNota();
  // Without a file the numbering starts at 1000.
  if (!FileExists(percorso)) {
    PrimaNota.NumProgrPNota = 1000;
    return;
  }
  TQorTextFile f;
  std::string riga;
  bool errore = false;
  int n = 0;
  if (f.OpenRead(percorso)) {
    f.ReadLine(riga);
    f.Close();
    // A file that could not be opened leaves n at 0 and so ends in the same report as an
    // unreadable number.
    n = LeggiIntero(TogliSpazi(riga), errore);
  } else {
    ControllaIoLettura("LoadNumProgrPNota");
  }
  // An unreadable number is reported; the count goes on from what this station knows.
  if (errore || n < 1) {
    SegnalaDatiErrati(true, percorso);
    return;
  }
  PrimaNota.NumProgrPNota = n;
}

void SaveNumProgrPNota(bool forza) {
  if (!forza && !Rete.MultiUtenteOk) return;
  ScriviNumeroFile(PercorsoNumProgrPNota(), PrimaNota.NumProgrPNota, "SaveNumProgrPNota");
}

int32_t LeggiProssimoProgressivo() {
  // Taken from the file under its lock and written there at once, alone as in network use: a
  // program killed, or another program on the same folder, never hands the same number out again.
  int32_t ultimo = PrimaNota.NumProgrPNota > 1 ? PrimaNota.NumProgrPNota - 1 : 0;
  int32_t n = 0;
  // NumProgrPNota is the next number to give and ultimo the last one given: 1005 in memory is
  // passed as 1004, and when 1005 is taken the field becomes 1006.
  PrendiNumeroFile(PercorsoNumProgrPNota(), 1000, ultimo, n, "LoadNumProgrPNota", "SaveNumProgrPNota");
  // Nothing taken (the numbering has run out): the next call tries the file again.
  if (n > 0) PrimaNota.NumProgrPNota = n + 1;
  return n;
}

// A text that is already filled in is kept and uses up no number. When no number can be had, the
// blank text comes back.
std::string AssegnaNumeroProgressivo(const std::string& testo) {
  if (TestoNonVuoto(testo)) return testo;
  const int32_t n = LeggiProssimoProgressivo();
  return n > 0 ? FormattaNumero(0, false, n) : testo;
}

// ---------------------------------------------------------------------------------------------
// Posting

namespace qoglPnot {

// Makes account a the active one for the file names (its own kind); the caller restores.
void ImpostaContoNumero(int conto) {
  UltPnot.PnotNumeroConto = FormattaInteroZero(conto % 100);
  ImpostaTipoContoAttivo(LeggiTipoContoNumero(conto));
}

// Cuts the card back to its last whole movement before a new one is added: after a write cut
// short (a full disk) or a card ending in blank lines, the lines added next would be read one or
// more places out and every later movement misread. True when a part movement was taken off.
bool TagliaCodaScheda(const std::string& scheda) {
  // Opened as raw bytes, because the cut needs exact offsets in the file. A card that is missing
  // or cannot be opened gives false and is left as it is.
  TQorFile f;
  if (!FileExists(scheda) || !f.OpenReadWrite(scheda)) return false;
  const int64_t dimensione = f.SizeBytes();
  std::string testo(static_cast<size_t>(std::max<int64_t>(dimensione, 0)), '\0');
  if (dimensione <= 0 || !f.ReadBytes(testo.data(), dimensione)) {
    f.Close();
    return false;
  }
  // The ends of the whole lines, and whether each holds anything.
  std::vector<size_t> fini;
  std::vector<bool> piene;
  size_t inizio = 0;
  for (size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] != '\n') continue;
    piene.push_back(TestoNonVuoto(testo.substr(inizio, i - inizio)));
    // The offset just after the newline, so a cut there leaves the last kept line properly ended.
    fini.push_back(i + 1);
    inizio = i + 1;
  }
  size_t righe = fini.size();
  while (righe > 0 && !piene[righe - 1]) --righe;
  // With ten filled lines, two full movements and two lines of a third, intere is 8 and the file
  // is cut at fini[7].
  const size_t intere = righe / 4 * 4;
  const size_t taglio = intere == 0 ? 0 : fini[intere - 1];
  // Blank lines at the end are removed without a word. Lines beyond a multiple of four, or text
  // after the last newline, count as a part movement, of which the caller tells the user.
  const bool parziale = intere < righe || TestoNonVuoto(testo.substr(fini.empty() ? 0 : fini.back()));
  if (taglio < testo.size()) {
    if (!f.Seek(static_cast<int64_t>(taglio)) || !f.Truncate()) ControllaIoScrittura("AggiungiRegistrazione");
  }
  f.Close();
  return parziale;
}

}  // namespace qoglPnot

namespace qoglPnot {
// The names the live TBlocchiSchede of this process hold: a posting inside another that took them
// goes on under them. A name this station holds otherwise (its own card window) is as busy as
// another station's: a posting written under an open card would be undone by the card's save.
std::multiset<std::string> nomiTenuti;
// Counts locks refused while a registration is in progress. Nothing here sets it back to 0, so a
// user of BlocchiRifiutati has to compare two readings.
int rifiutati = 0;
}  // namespace qoglPnot

int BlocchiRifiutati() { return qoglPnot::rifiutati; }

TBlocchiSchede::~TBlocchiSchede() {
  // presi_ holds only the names this object took itself, so an inner posting ending here does not
  // release those of the outer one. They are given back in reverse order.
  for (auto it = presi_.rbegin(); it != presi_.rend(); ++it) {
    qoglPnot::nomiTenuti.erase(qoglPnot::nomiTenuti.find(*it));
    if (Rete.MultiUtenteOk) SbloccaFileArchivio(*it);
  }
}

// Makes the account active just long enough to build the file names and restores the previous one
// before asking for any lock. The balances are locked only where the posting will update them. If
// they are refused, the card's lock stays until the object is destroyed.
bool TBlocchiSchede::PrendiConto(int conto, int mese, int anno) {
  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  qoglPnot::ImpostaContoNumero(conto);
  const std::string scheda = PercorsoScheda(mese, anno);
  const std::string saldi = PercorsoSaldi(UltPnot.PnotNumeroConto, anno);
  const bool conSaldi = !PrimaNota.SchedaUnicaOk && mese >= 1 && mese <= 12;
  RipristinaContoAttivo(copia);
  return Prendi(scheda, "Prima Nota Contabile") && (!conSaldi || Prendi(saldi, kEtichettaSaldi));
}

bool TBlocchiSchede::Prendi(const std::string& nome, const std::string& etichetta) {
  // Already held by a posting around this one: it succeeds but is not added to presi_, so the
  // outer object remains the one to release it.
  if (qoglPnot::nomiTenuti.count(nome) > 0) return true;
  if (SchedaApertaQui(nome)) {
    // Open in a window of this station, in single-user use as much as in network use: no wait
    // frees it, and its save would take back what was written.
    if (RegistrazioneInCorso()) ++qoglPnot::rifiutati;
    MostraErrore("Archivio \"" + etichetta + "\" (" + ExtractFileName(nome) +
                 ") aperto in una finestra di questa postazione: la registrazione non è stata eseguita. Riprovare "
                 "dopo aver chiuso la scheda.");
    return false;
  }
  bool ok;
  if (RegistrazioneInCorso()) {
    // Set by PrendiFileBloccato; it chooses between the two messages, the file being in use
    // elsewhere or the list of files in use being out of reach.
    bool aperto = false;
    ok = PrendiFileBloccato(aperto, nome);
    if (!ok) {
      ++qoglPnot::rifiutati;
      const std::string cosa = "Archivio \"" + etichetta + "\" (" + ExtractFileName(nome) + ")";
      MostraErrore(aperto ? cosa + " in uso su un'altra postazione: la registrazione non è stata eseguita. Riprovare "
                                   "quando l'altra postazione l'ha lasciato."
                          : cosa + ": l'elenco degli archivi in uso non è raggiungibile, la registrazione non è stata "
                                   "eseguita.");
    }
  } else {
    ok = BloccaFileArchivio(nome, etichetta);
  }
  if (ok) {
    // Both lists must change together: the destructor looks up in nomiTenuti every name it finds
    // in presi_.
    presi_.push_back(nome);
    qoglPnot::nomiTenuti.insert(nome);
  }
  return ok;
}

// A number above 0 wins over the text; otherwise the number is read from the first three
// characters, so "02  Banca" gives 2.
int ContoPrimaNota(int conto, const std::string& testoConto) {
  return conto > 0 ? conto : LeggiInteroOZero(TogliSpazi(CopiaTesto(testoConto, 1, 3)));
}

// Takes the locks RegistraPrimaNota will need, in the same order, so a caller can learn of a busy
// card before writing anything. While blocchi lives, the later posting finds the names already
// held and goes on.
bool PrendiContiPrimaNota(TBlocchiSchede& blocchi, int conto, const std::string& testoConto, int mese, int anno,
                          bool contropartita) {
  conto = ContoPrimaNota(conto, testoConto);
  // With no account there is nothing to post, so nothing to lock, and this is not a refusal.
  if (conto <= 0) return true;
  if (!blocchi.PrendiConto(conto, mese, anno)) return false;
  if (ParametriSys.AggiornaContoPnotaOk && contropartita && ParametriSys.ContoIncassiPagamenti > 0)
    return blocchi.PrendiConto(ParametriSys.ContoIncassiPagamenti, mese, anno);
  return true;
}

bool AggiungiRegistrazione(int giorno, int mese, int anno, int conto, int32_t progressivo, const std::string& codice,
                           const std::string& annotazione, double importo) {
  if (conto <= 0) return false;
  if (TestoVuoto(codice) && TestoVuoto(annotazione) && NumeroZero(importo)) return false;
  // Declared before reg on purpose of order: locals are destroyed in reverse, so the registration
  // ends while the files are still locked.
  TBlocchiSchede blocchi;
  if (!blocchi.PrendiConto(conto, mese, anno)) return false;
  // The movement and its month's total are one posting.
  TRegistrazione reg("Movimento N. " + std::to_string(progressivo) + " di prima nota sul conto " +
                     std::to_string(conto));
  if (!reg.Attiva()) return false;
  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  qoglPnot::ImpostaContoNumero(conto);
  const std::string scheda = PercorsoScheda(mese, anno);
  RecMovPnota m;
  m.DataCompatta = CompattaData(giorno, mese, anno);
  m.Codice = codice;
  m.Annotazione = annotazione;
  m.Importo = importo;
  m.Progressivo = progressivo;
  // The four lines are composed in memory and written at once at the end of the card, so the
  // movements loaded in PrimaNota are not disturbed.
  ScrittoreRighe w;
  ScriviRigheTabella(w, m, qoglPnot::kRigheMovimento);
  // Must run before the append, or the new lines would not start on a multiple of four.
  if (qoglPnot::TagliaCodaScheda(scheda))
    MostraMessaggio("Nella scheda " + scheda + " è stato tolto un movimento incompleto (scrittura interrotta)");
  TQorTextFile f;
  bool aperto = f.OpenAppend(scheda);
  if (!aperto) aperto = f.Create(scheda);
  bool scritto = false;
  if (aperto) {
    scritto = f.Write(w.Testo_);
    // Close stands first so that it runs even when the write failed; its own failure also counts.
    scritto = f.Close() && scritto;
    if (!scritto) ControllaIoScrittura("AggiungiRegistrazione");
  } else {
    ControllaIoScrittura("AggiungiRegistrazione");
  }
  if (scritto && !PrimaNota.SchedaUnicaOk && mese >= 1 && mese <= 12) {
    // Any code not starting with a capital E is added to the payments, those with X included.
    const bool entrata = ControllaCodiceEntrata(codice);
    scritto = AggiornaSaldiMese(UltPnot.PnotNumeroConto, anno, mese, entrata ? importo : 0, entrata ? 0 : importo, true);
  }
  // A card whose month total could not follow is undone with it.
  if (scritto) scritto = reg.Conferma();
  else reg.Annulla();
  // Only now, because the balances update above still uses PnotNumeroConto of the posted account.
  RipristinaContoAttivo(copia);
  return scritto;
}

int32_t RegistraPrimaNota(int giorno, int mese, int anno, int conto, const std::string& codice,
                          const std::string& annotazione, std::string testoConto, double importo, bool contropartita,
                          bool incasso, bool annotazioneSemplice, bool avvisa, std::string& suffisso,
                          bool* scritto) {
  suffisso.clear();
  if (contropartita && avvisa && NumeroZero(importo))
    MostraMessaggio("Attenzione. Reg. con importo = 0 su \"" + testoConto + "\"");
  if (conto <= 0) {
    // The text carries both number and name: the first three characters give the account, and the
    // rest becomes the name used in the suffix.
    conto = LeggiInteroAvvisa(CopiaTesto(testoConto, 1, 3));
    // A numbered item ("02  Banca"): the mirror's annotation names the account without the blanks.
    testoConto = TogliSpazi(CopiaDa(testoConto, 3));
  }
  const bool conContro = ParametriSys.AggiornaContoPnotaOk && contropartita;
  // Both accounts are locked before a number is taken, so a busy card does not leave a gap in the
  // numbering.
  TBlocchiSchede blocchi;
  if (!blocchi.PrendiConto(conto, mese, anno) ||
      (conContro && ParametriSys.ContoIncassiPagamenti > 0 &&
       !blocchi.PrendiConto(ParametriSys.ContoIncassiPagamenti, mese, anno))) {
    if (scritto) *scritto = false;
    return 0;
  }
  // The movement and its counter entry are one posting; the number is taken under its lock and
  // stays taken (a posting undone leaves a gap, never a number used twice).
  TRegistrazione reg("Movimento di prima nota \"" + CopiaTesto(annotazione, 1, 60) + "\"");
  if (!reg.Attiva()) {
    if (scritto) *scritto = false;
    return 0;
  }
  // The movement and its counter entry share this number.
  const int32_t p = LeggiProssimoProgressivo();
  bool ok = AggiungiRegistrazione(giorno, mese, anno, conto, p, codice, annotazione, importo);
  // Kept apart from ok, which the counter entry changes. At the end a lone movement must be
  // undone, while with neither written there is nothing to undo: the registration is closed and ok
  // stays false.
  const bool primo = ok;
  bool contro = false;
  if (conContro) {
    std::string c2 = qoglPnot::Maiuscolo5(incasso ? ParametriSys.CodMovIncassi : ParametriSys.CodMovPagamenti);
    // Without a code of its own in the settings, the counter entry takes the movement's.
    if (c2.empty()) c2 = codice;
    // The word CONTO asks for a code made from the account: a receipt on account 7 becomes
    // "E0007", a payment "U0007".
    if (c2 == "CONTO") c2 = std::string(incasso ? "E" : "U") + FormattaInteroZeri(conto, 4);
    // Also returned to the caller, who gets it empty when the plain annotation was asked for.
    suffisso = (incasso ? " su " : " da ") + testoConto;
    if (annotazioneSemplice) suffisso.clear();
    contro = AggiungiRegistrazione(giorno, mese, anno, ParametriSys.ContoIncassiPagamenti, p, c2,
                                   annotazione + suffisso, importo);
    ok = contro && ok;
  }
  // Never a movement without its counter entry: one of the two missing undoes the other.
  if (ok || (!primo && !contro))
    ok = reg.Conferma() && ok;
  else
    reg.Annulla();
  if (scritto) *scritto = ok;
  // The number is returned even when the posting was undone, so success must be read from scritto.
  // A 0 can also mean that the locks were refused.
  return p;
}

namespace qoglPnot {
// A null importo means the amount is not compared; then the first movement that fits is removed
// and the result is not Ambigua.
EsitoCancellaReg TogliRegistrazione(int giorno, int mese, int anno, int conto, const std::string& codice,
                                    const std::string& annotazione, const double* importo);
}

// Merges busy, not found and failed into false; CancellaRegistrazioneEsito keeps them apart.
bool CancellaRegistrazione(int giorno, int mese, int anno, int conto, const std::string& codice,
                           const std::string& annotazione) {
  return qoglPnot::TogliRegistrazione(giorno, mese, anno, conto, codice, annotazione, nullptr) == EsitoCancellaReg::Tolta;
}

EsitoCancellaReg CancellaRegistrazioneEsito(int giorno, int mese, int anno, int conto, const std::string& codice,
                                            const std::string& annotazione) {
  return qoglPnot::TogliRegistrazione(giorno, mese, anno, conto, codice, annotazione, nullptr);
}

EsitoCancellaReg CancellaRegistrazioneImporto(int giorno, int mese, int anno, int conto, const std::string& codice,
                                              const std::string& annotazione, double importo) {
  return qoglPnot::TogliRegistrazione(giorno, mese, anno, conto, codice, annotazione, &importo);
}

// Locks the card and balances, loads the card, removes one movement, saves, then takes its amount
// off the month. Each step runs only if the one before succeeded, and any failure undoes the
// registration and gives NonTrovata.
EsitoCancellaReg qoglPnot::TogliRegistrazione(int giorno, int mese, int anno, int conto, const std::string& codice,
                                              const std::string& annotazione, const double* importo) {
  if (conto <= 0 || TestoVuoto(codice)) return EsitoCancellaReg::NonTrovata;
  const std::string t = Maiuscolo(TogliSpazi(annotazione));
  if (t.empty()) return EsitoCancellaReg::NonTrovata;  // an empty annotation matches no movement
  TSaveContoAttivo copia;
  SalvaContoAttivo(copia);
  // The card of the account's own kind: single-card accounts keep theirs in one file.
  qoglPnot::ImpostaContoNumero(conto);
  UltPnot.PnotDescrConto.clear();
  // Built while the account is active, since PercorsoScheda reads the active number and kind.
  const std::string scheda = PercorsoScheda(mese, anno);
  TBlocchiSchede blocchi;
  if (!blocchi.PrendiConto(conto, mese, anno)) {
    RipristinaContoAttivo(copia);
    return EsitoCancellaReg::Occupata;
  }
  TRegistrazione reg("Cancellazione di un movimento di prima nota del " + std::to_string(giorno) + "/" +
                     std::to_string(mese) + "/" + std::to_string(anno));
  if (!reg.Attiva()) {
    RipristinaContoAttivo(copia);
    return EsitoCancellaReg::NonTrovata;
  }
  // Loaded only under the lock, so the save cannot drop a movement another station has just added.
  // It replaces the movements held in PrimaNota, and LiberaScheda leaves the list empty at the
  // end.
  CaricaScheda(scheda, true);
  bool tolto = false;
  bool ambigua = false;
  RecMovPnota rimosso;
  // The given annotation only has to be contained in the movement's, in any case, while the code
  // must be equal. Amounts match within half a cent: 100.004 fits 100, 100.01 does not.
  auto adatta = [&](const RecMovPnota& m) {
    return m.Giorno == giorno && PosizioneTesto(t, Maiuscolo(m.Annotazione)) > 0 && m.Codice == codice &&
           (!importo || std::fabs(m.Importo - *importo) < 0.005);
  };
  auto primo = std::find_if(PrimaNota.ListaMovPnota.begin(), PrimaNota.ListaMovPnota.end(), adatta);
  // By amount the movement must be the only one that fits: of two, either may be another's.
  if (primo != PrimaNota.ListaMovPnota.end() && importo &&
      std::find_if(std::next(primo), PrimaNota.ListaMovPnota.end(), adatta) != PrimaNota.ListaMovPnota.end()) {
    ambigua = true;
  } else if (primo != PrimaNota.ListaMovPnota.end()) {
    // Copied before the erase, because the code and amount are needed again for the month's total.
    rimosso = *primo;
    PrimaNota.ListaMovPnota.erase(primo);
    tolto = true;
  }
  if (tolto) tolto = SalvaScheda(scheda);
  // The month's total loses the amount while the card is still locked, so no other station
  // sees the card and the total disagree.
  if (tolto && !PrimaNota.SchedaUnicaOk && mese >= 1 && mese <= 12) {
    const bool entrata = ControllaCodiceEntrata(rimosso.Codice);
    // Adding the negative amount takes it off the same side, receipts or payments, that the
    // posting had increased.
    tolto = AggiornaSaldiMese(UltPnot.PnotNumeroConto, anno, mese, entrata ? -rimosso.Importo : 0,
                              entrata ? 0 : -rimosso.Importo, true);
  }
  if (tolto) tolto = reg.Conferma();
  else reg.Annulla();
  LiberaScheda();
  RipristinaContoAttivo(copia);
  if (ambigua) return EsitoCancellaReg::Ambigua;
  return tolto ? EsitoCancellaReg::Tolta : EsitoCancellaReg::NonTrovata;
}

// Leaves conto as the active number and goes by the current SchedaUnicaOk, so the caller must set
// the account's kind beforehand and restore the state afterwards.
void RicalcolaSaldiConto(const std::string& conto, int anno) {
  UltPnot.PnotNumeroConto = conto;
  const std::string saldi = PercorsoSaldi(conto, anno);
  // The year is rebuilt under the lock of the balances file: a card saved meanwhile on another
  // station waits for it, then puts its month's total over the rebuilt one.
  const bool prendi = !FileBloccatoQui(saldi);
  if (prendi && !BloccaFileArchivio(saldi, kEtichettaSaldi)) return;
  // Thirteen places so that the month is the index, as in PrimaNota; place 0 is not used.
  std::array<double, 13> entrate{}, uscite{};
  // A single card holds every month: read once, each movement of the year to its month.
  if (PrimaNota.SchedaUnicaOk) CaricaScheda(PercorsoScheda(1, anno), true);
  for (int mese = 1; mese <= 12; ++mese) {
    if (!PrimaNota.SchedaUnicaOk) CaricaScheda(PercorsoScheda(mese, anno), true);
    for (const RecMovPnota& m : PrimaNota.ListaMovPnota) {
      // A single card is filtered by each movement's own date. In a monthly card every movement
      // counts for the month in the file's name.
      if (PrimaNota.SchedaUnicaOk && (m.Mese != mese || m.Anno != anno)) continue;
      (ControllaCodiceEntrata(m.Codice) ? entrate : uscite)[static_cast<size_t>(mese)] += m.Importo;
    }
  }
  LiberaScheda();
  // A file that already holds these totals (as they are written) is left as it is: a rebuild of
  // many accounts then writes only those whose cards changed.
  const bool esiste = FileExists(saldi);
  // Loads the old totals only to compare them; the new ones are kept apart in entrate and uscite
  // until then.
  CaricaSaldi(conto, anno);
  // A missing file counts as different and is written even when all the totals are 0.
  bool uguale = esiste;
  for (size_t mese = 1; mese <= 12 && uguale; ++mese)
    uguale = FormattaRealeEsteso(entrate[mese]) == FormattaRealeEsteso(PrimaNota.EntrateMese[mese]) &&
             FormattaRealeEsteso(uscite[mese]) == FormattaRealeEsteso(PrimaNota.UsciteMese[mese]);
  if (!uguale) {
    PrimaNota.EntrateMese = entrate;
    PrimaNota.UsciteMese = uscite;
    SalvaSaldi(conto, anno);
  }
  if (prendi) SbloccaFileArchivio(saldi);
}

// Sums the first n months of the totals loaded last. An n above 12 stops at December, and 0 or
// less gives 0.
double SommaEntrateMesi(int n) {
  double s = 0;
  for (int i = 1; i <= std::min(n, 12); ++i) s += PrimaNota.EntrateMese[i];
  return s;
}

double SommaUsciteMesi(int n) {
  double s = 0;
  for (int i = 1; i <= std::min(n, 12); ++i) s += PrimaNota.UsciteMese[i];
  return s;
}

// ---------------------------------------------------------------------------------------------
// Movement codes

bool ControllaCodiceEntrata(const std::string& codice) { return PrimoCarattere(TogliSpazi(codice)) == 'E'; }

uint32_t CalcolaColoreCodice(const std::string& codice) {
  // With highlighting off the result is the same 0 given to codes that are neither E nor U.
  if (!UltEstCon.EstConEvidenziaRigheOk) return 0;
  const char c = PrimoCarattere(TogliSpazi(codice));
  if (c == 'E') return 0x008000;
  if (c == 'U') return 0x0000FF;
  return 0;
}

// A leading sign becomes a letter and, when completa is set, short codes are filled with zeros up
// to five characters: "+12" gives "E12" and then "E0012", "-5" gives "U0005". Codes of any other
// length are left as they are.
std::string FormattaCodiceMovimento(const std::string& codice, bool completa) {
  std::string c = Maiuscolo(TogliSpazi(codice));
  if (!c.empty() && c[0] == '+') c[0] = 'E';
  if (!c.empty() && c[0] == '-') c[0] = 'U';
  if (completa) {
    if (c.size() == 3) c.insert(1, "00");
    else if (c.size() == 2) c.insert(1, "000");
  }
  return c;
}

// Removes the first bracketed part only, brackets included. Without a closing bracket the text is
// just trimmed.
std::string TogliParentesiQuadre(const std::string& testo) {
  std::string t = TogliSpazi(testo);
  const size_t a = t.find('[');
  if (a == std::string::npos) return t;
  const size_t b = t.find(']', a);
  if (b == std::string::npos) return t;
  t.erase(a, b - a + 1);
  return TogliSpazi(t);
}

double LeggiValoreParentesi(const std::string& testo) {
  const size_t a = testo.find('[');
  if (a == std::string::npos) return 0;
  // Searched from the opening bracket on, so a closing one before it does not make the length
  // negative.
  const size_t b = testo.find(']', a);
  if (b == std::string::npos) return 0;
  return LeggiNumeroOZero(TogliSpazi(testo.substr(a + 1, b - a - 1)), ParametriSys.FormatoImportiPnota);
}

// Reads the table file of the active account each time, whatever codes are loaded, and completes
// the code first, so "+1" finds E0001. TrovaDescrizioneCodice searches the loaded list instead and
// wants the exact code.
std::string LeggiDescrizioneCodice(const std::string& codice) {
  const std::string c = FormattaCodiceMovimento(codice, true);
  const std::vector<std::string> righe = qoglPnot::LeggiRigheFile(PercorsoCodici());
  qoglPnot::LettoreVettore l(righe);
  while (!l.Finito()) {
    RecCodMov m;
    LeggiRigheTabella(l, m, qoglPnot::kRigheCodice);
    if (m.Codice == c) return m.Descrizione;
  }
  return {};
}

std::string TrovaDescrizioneCodice(const std::string& codice) {
  for (const RecCodMov& c : PrimaNota.ListaCodMov)
    if (c.Codice == codice) return c.Descrizione;
  return {};
}

std::string TrovaCodiceDescrizione(const std::string& descrizione, bool incasso) {
  for (const RecCodMov& c : PrimaNota.ListaCodMov)
    if (c.Descrizione == descrizione && ControllaCodiceEntrata(c.Codice) == incasso) return c.Codice;
  return {};
}

// Turns what was typed into a code. Text too short to search, or that already looks like a code,
// comes back unchanged; an empty result means that the search found nothing.
std::string CercaCodiceTesto(const std::string& testo) {
  const std::string t = Maiuscolo(TogliSpazi(testo));
  if (t == "X") {
    for (const RecCodMov& c : PrimaNota.ListaCodMov)
      if (PrimoCarattere(c.Codice) == 'X') return c.Codice;
    return testo;
  }
  if (t.size() < 2) return testo;
  // Up to five characters starting with a sign, E, U or X are taken as a code: "E12" and even
  // "EXTRA" are returned as typed, while "UFFICIO" has seven and is searched.
  if (t.size() <= 5 && std::string("+-EUX").find(t[0]) != std::string::npos) return testo;
  // Descriptions are tried before codes, and the first match in the list wins, so the order left
  // by OrdinaCodici matters.
  for (const RecCodMov& c : PrimaNota.ListaCodMov)
    if (PosizioneTesto(t, Maiuscolo(c.Descrizione)) > 0) return c.Codice;
  for (const RecCodMov& c : PrimaNota.ListaCodMov)
    if (PosizioneTesto(t, Maiuscolo(c.Codice)) > 0) return c.Codice;
  return {};
}

std::string CompletaCodiceGruppo(const std::string& gruppo) {
  // The zeros guarantee five characters, so c[0] and c[4] exist even for an empty group. If
  // InvertiTesto gives "E2*", the steps are "E2*00", "E2000" and finally "E2001".
  std::string c = (InvertiTesto(gruppo) + "00000").substr(0, 5);
  std::replace(c.begin(), c.end(), '*', '0');
  if (c[4] == '0') c[4] = '1';
  // A code that would start with anything other than E, U or X gets an X in place of that
  // character.
  if (c[0] != 'E' && c[0] != 'U' && c[0] != 'X') c[0] = 'X';
  return c;
}
