#pragma once
// Cash-journal files ("Prima Nota Contabile"), all text in CartellaPrimaNota, one value a line:
//
//   "Conti.Dat"            two lines per account, account n the n-th pair: the kind letter and the
//                          number in four digits (C0001), then the description (empty: unused).
//   "CodCassa.cmv"         movement codes of kinds C and S (and any unknown kind), "CodBanca.cmv"
//                          of B and N, "Conto_" + number + ".cmv" of P and R: two lines per code,
//                          the code (its first five characters, trimmed) and the description.
//   "M" + mm + "000" + nn + "." + yy   monthly card of account nn; "Msc000" + nn + ".Unc" the one
//                          card of a single-card account (N, R, S). Four lines per movement:
//                          1 the packed date (CompattaData), 2 the amount in the writer's real form
//                          (" 1.23450000000000E+0003", 23 characters; read back from any decimal or
//                          scientific form with "."), 3 the annotation (cleaned, at most 250),
//                          4 the code with "|" made blank, "|", the registration number (E0001|1234).
//                          Trailing blank lines are ignored; a card left empty is deleted.
//   "SLD000" + nn + "." + yy   24 reals: receipts of months 1 to 12, then payments of months 1 to 12.
//   "PrNota" + mm + "." + yy   journal sheet (written by the journal-sheet window).
//   "NumPrgPN.dat"         in CartellaDocumenti: the next registration number, one line.
//
// The registration number lives in memory in single-user use; in network use every number is
// taken from the file under an OS lock (PrendiNumeroFile), so two stations never share one.
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

// A movement code of a code table.
struct RecCodMov {
  std::string Codice;       // at most 5 characters
  std::string Descrizione;  // at most 250
  int Lavoro = 0;           // work field of the windows
};

// A movement of a card.
struct RecMovPnota {
  int32_t DataCompatta = 0;  // CompattaData
  int32_t Giorno = 0, Mese = 0, Anno = 0;  // unpacked from DataCompatta
  std::string Codice;        // at most 5 characters
  std::string Annotazione;   // at most 250
  double Importo = 0;        // positive for receipts and payments alike
  int32_t Progressivo = 0;   // registration number
};

// A copy of the active account, for a window to put back (RipristinaContoAttivo).
constexpr int32_t MarcaContoAttivo = 0x4578131;
struct TSaveContoAttivo {
  std::string NumContoAttivo2;
  std::string DesContoAttivo2;
  char TipContoAttivo2 = 'C';
  int32_t Controllo = 0;  // MarcaContoAttivo once filled
  int32_t MeseAttivo2 = 0;
  int32_t AnnoAttivo2 = 0;
  bool SchedaUnicaOk2 = false;
};

// State of the cash journal. The number, description and kind of the active account are
// preferences (UltPnot in qoParUltContab.h).
struct RecPrimaNota {
  std::list<RecCodMov> ListaCodMov;      // one code table at a time
  std::list<RecMovPnota> ListaMovPnota;  // one card at a time
  std::array<double, 13> EntrateMese{};  // [1..12]
  std::array<double, 13> UsciteMese{};   // [1..12]
  int32_t MeseAttivo = 0;
  int32_t AnnoAttivo = 0;
  bool SchedaUnicaOk = false;      // the active account's kind is N, R or S
  int32_t NumProgrPNota = 1000;    // the next registration number
};
extern RecPrimaNota PrimaNota;
void AzzeraStatoPrimaNota();

// The years a month card can be kept for: its file name carries the year's last two digits.
inline constexpr int AnnoMinimoPrimaNota = 1980;
inline constexpr int AnnoMassimoPrimaNota = 2079;
bool AnnoPrimaNotaValido(int anno);
// "Anno non corretto ..." naming the years allowed, and false, for a year outside them.
bool ControllaAnnoPrimaNota(int anno);
// Until a card has been chosen (a first start) the active month and year are today's.
void ProponiMeseAttivo();

// ---------------------------------------------------------------------------------------------
// Paths (CartellaPrimaNota unless said)

std::string PercorsoConti();
std::string PercorsoCodici();  // the code table of the active account's kind
std::string PercorsoCodiciConto(int n);  // the code table of account n's kind
// The accounts of the list whose code table is percorso (every account sharing it).
std::vector<int> ContiDellaTabellaCodici(const std::string& percorso);
// The codes the cards (monthly and single) of those accounts hold, each once, sorted.
std::vector<std::string> CodiciNelleSchede(const std::string& percorso);
std::vector<std::string> CodiciNelleSchedeConto(int n);  // the same for account n alone
std::string PercorsoScheda(int mese, int anno);  // the active account's card
std::string PercorsoSchedaUnica(int n);
std::string PercorsoSaldi(const std::string& conto, int anno);
std::string PercorsoPrNota(int mese, int anno);
std::string PercorsoSchedaTmp();
std::string PercorsoNumProgrPNota();  // CartellaDocumenti

// ---------------------------------------------------------------------------------------------
// Accounts and the active account

char LeggiTipoConto(const std::string& codice);  // B C N P R S; anything else C
bool ControllaSchedaUnica(const std::string& tipo);
void ImpostaTipoContoAttivo(char tipo);
std::string EstraiNumeroConto(const std::string& codice);  // trimmed; its last two characters
std::string LeggiDescrizioneConto(const std::string& conto);
std::string CercaCodiceConto(const std::string& descrizione);
// The descriptions of "Conti.Dat" in file order (account n at n - 1), blank ones included; none
// when the file cannot be read.
std::vector<std::string> DescrizioniConti();
char LeggiTipoContoNumero(int n);  // C for n of 100 or more without reading
void ImpostaContoAttivo(const std::string& descrizione);

// The number of the account holding that description now (trimmed, case ignored); 0 when none.
int NumeroContoDescrizione(const std::string& descrizione);
// Saved configurations name accounts by their numbers: "#" followed by two-digit numbers
// separated by ",", then ",@" and the ledger's stamp when they were saved ("#02,05,@7"; "#,@7"
// for none). Older readers skip the stamp as a part that is no number. Reading gives false for a
// line not of that form (a configuration saved before, which named list positions). With chiusi,
// an account deleted since the line was saved (its number may hold another account now) is left
// out of numeri and put there instead: a line without a stamp cannot tell, so any deletion of that
// number the ledger holds counts.
std::string TestoNumeriConti(const std::vector<int>& numeri);
bool LeggiNumeriConti(const std::string& riga, std::vector<int>& numeri, std::vector<int>* chiusi = nullptr);
// For each item of an account list (descriptions), its account number (0 when none).
std::vector<int> NumeriContiVoci(const std::vector<std::string>& voci);
// The item of the list holding account n; -1 when none.
int VoceContoNumero(const std::vector<std::string>& voci, int n);
// The ticked items of an account list as a configuration line names them; empty when a ticked
// item names no account (its position alone is kept then).
std::string TestoContiSpuntati(const std::vector<std::string>& voci, const std::vector<bool>& spunte);
// The ticks of a list's items for the accounts named; those no item holds are added to mancanti.
std::vector<bool> SpunteContiNumeri(const std::vector<std::string>& voci, const std::vector<int>& numeri,
                                    std::vector<int>& mancanti);
// What a configuration loading says of accounts it names that are no longer in the list.
std::string AvvisoContiMancanti(const std::vector<int>& mancanti);

// What became of the accounts' names: "ContiStorico.Dat" beside "Conti.Dat", one line per event
// written by the account list when it saves, oldest first: "R|nn|old name|new name" for a renamed
// account, "C|nn|name" for one deleted (its number may later hold another account). Texts that
// name an account by its description (the kinds of payment in tables, in master records, in the
// remembered defaults) find their account through it, so a rename moves nothing and a deletion
// leaves them without an account.
struct RecEventoConto {
  bool Cancellato = false;
  int Numero = 0;
  std::string Vecchio, Nuovo;
};
std::vector<RecEventoConto> LeggiStoricoConti();
bool AccodaStoricoConti(const std::vector<RecEventoConto>& eventi);
// The ledger's stamp: how many events it holds. A number stored with it names the account as it
// was then, whatever was later typed into its row.
int TimbroStoricoConti();
// True when account n, as it was at stamp timbro, is no longer in the list: deleted since (its
// number may hold another account now), or its row is empty. timbro < 0 (not known): any deletion
// of n in the ledger counts, since the ledger cannot tell whether it came before or after.
bool ContoChiusoDopo(int n, int timbro);
// The same for account n known then as nome (a copy of the list taken without a stamp): deleted
// since it bore that name. An account renamed and then deleted is deleted.
bool ContoChiusoDalNome(int n, const std::string& nome, int timbro);
// The account a text names by its description, placed through the ledger: each account's life
// (from its first name to its deletion) and the names it bore. The one life that bore the name: its
// account, unless deleted since (0). 0 too when no account ever bore it, or when several did (a
// name given up and given again, two names swapped, an account deleted and its name typed again):
// a text that carries no time cannot tell which it was written for, and is never guessed.
int NumeroContoNominato(const std::string& nome);
// True when a text naming that account names one the list deleted (no other account bore the
// name): it is left without an account.
bool NomeContoCancellato(const std::string& nome);
// True when several accounts bore that name (see NumeroContoNominato): the text cannot be placed.
// numeri (when given) gets those still in the list.
bool NomeContoNonCollocabile(const std::string& nome, std::vector<int>* numeri = nullptr);
// True when the ledger says the account nome of number n was deleted (its number may hold another
// account now), and not renamed to since.
bool ContoNominatoCancellato(int n, const std::string& nome);

// A shared table of the cash journal (the list of accounts, a code table, the standard
// registrations, the summary sheet, its customisation, the groups tree, a table of kinds of
// payment) held for the life of a window that writes it whole, as the month card is held: another
// station's window on it is told the table is busy and by whom, and does not open on it, so that
// neither save writes over rows the other added. Taken before the table is read. In single-user
// use it holds nothing; a table this run already holds (a window of its own open on it) is left
// to that window.
class TTabellaTenuta {
 public:
  TTabellaTenuta() = default;
  TTabellaTenuta(const TTabellaTenuta&) = delete;
  TTabellaTenuta& operator=(const TTabellaTenuta&) = delete;
  ~TTabellaTenuta() { Lascia(); }
  // Holds percorso (and lets go of the one held before); false, after the busy question, when
  // another station holds it: the one held before stays held.
  bool Prendi(const std::string& percorso, const std::string& etichetta);
  void Lascia();

 private:
  std::string percorso_;  // held by this object ("" none)
};

void SalvaContoAttivo(TSaveContoAttivo& copia);
void RipristinaContoAttivo(const TSaveContoAttivo& copia);

// ---------------------------------------------------------------------------------------------
// Code tables

int CaricaListaCodici(const std::string& percorso, bool azzera);
void OrdinaCodici(bool perCodice);
void LiberaListaCodici();

// ---------------------------------------------------------------------------------------------
// Cards and balances

int CaricaScheda(const std::string& percorso, bool azzera);
// Rewrites the card from the list (movements with blank code and annotation skipped); deletes it
// when nothing is left. False when it could not be written or deleted.
bool SalvaScheda(const std::string& percorso);
void OrdinaScheda();
void LiberaScheda();
// A card amount: any decimal or scientific form with "." as decimal mark, within the bound of the
// amounts typed in the card's window (ValoreLeggibile); 0 when not a number or beyond it.
double LeggiImportoScheda(const std::string& testo);
// The same; false (valore 0) for a text that is not blank and does not read so.
bool LeggiImportoScheda(const std::string& testo, double& valore);

void CaricaSaldi(const std::string& conto, int anno);
// False, after "Nel salvataggio saldi", when the file could not be written.
bool SalvaSaldi(const std::string& conto, int anno);
// The one writer of a month's totals: under the named lock of the balances file (label
// kEtichettaSaldi, taken after the card's lock the caller holds) it reloads the file, puts (or,
// with somma, adds) the receipts and payments of month mese, and writes it back; the other eleven
// months stay as another station may just have written them. EntrateMese and UsciteMese are left
// as written. False when the lock was refused or the file not written.
inline constexpr const char* kEtichettaSaldi = "Saldi Prima Nota";
bool AggiornaSaldiMese(const std::string& conto, int anno, int mese, double entrate, double uscite, bool somma);

// ---------------------------------------------------------------------------------------------
// Registration numbers

// With forza or in network use: the number from "NumPrgPN.dat", 1000 when it is missing; an
// unreadable file is reported and the number in memory stays.
void LoadNumProgrPNota(bool forza);
void SaveNumProgrPNota(bool forza);
// The next registration number; 0, after "Numerazione progressiva esaurita in: ...", when the
// count has reached NumeroProgressivoMassimo (the caller then has no number to give).
int32_t LeggiProssimoProgressivo();
std::string AssegnaNumeroProgressivo(const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Posting

// The named locks of the files a posting writes (cash cards and balances files, statements,
// due-date registers), held until it goes. Every station takes such locks before the posting
// lock: one waiting for a file while holding the posting lock would hold up every station's
// postings, and a window that holds its file while open (a card, a statement, a due-date register)
// and takes the posting lock to save would wait on it while it waited on the window. The postings
// take their own; a caller that opens a posting around them takes them first, so that a busy file
// is waited for outside the posting.
class TBlocchiSchede {
 public:
  TBlocchiSchede() = default;
  TBlocchiSchede(const TBlocchiSchede&) = delete;
  TBlocchiSchede& operator=(const TBlocchiSchede&) = delete;
  ~TBlocchiSchede();
  // The card of account conto for the month (and its balances file, for a month card).
  bool PrendiConto(int conto, int mese, int anno);
  // The named lock nome; etichetta names its archive in the messages. One an enclosing
  // TBlocchiSchede holds is left to it, one held otherwise by this station (its own window) is busy.
  // Outside a posting a busy one is waited for as the user wishes; inside one it is not waited
  // for: false, the user told that the posting was not made, and BlocchiRifiutati counts it.
  bool Prendi(const std::string& nome, const std::string& etichetta);

 private:
  std::vector<std::string> presi_;
};

// The account a registration of RegistraPrimaNota reaches: conto, or when it is 0 the number that
// begins testoConto ("02  Banca"); 0 when neither names one (nothing is written then).
int ContoPrimaNota(int conto, const std::string& testoConto);
// Takes into blocchi the cards RegistraPrimaNota(conto, testoConto, ..., contropartita) will write
// in that month: the account's and, with the counter entry, the collections/payments account's.
// Taken before a posting that writes such rows among others, so that a busy card is asked about
// before anything is written. True when there is nothing to take.
bool PrendiContiPrimaNota(TBlocchiSchede& blocchi, int conto, const std::string& testoConto, int mese, int anno,
                          bool contropartita);

// How many named locks were refused inside a posting in this run: a posting that runs others
// inside it compares the count before and after and undoes itself when one was refused, as the
// message told the user.
int BlocchiRifiutati();

// Appends one movement to account a's card (and, for a monthly-card account, adds the amount to
// the month's total); the active account is left as it was. False when nothing was written.
bool AggiungiRegistrazione(int giorno, int mese, int anno, int conto, int32_t progressivo, const std::string& codice,
                           const std::string& annotazione, double importo);
// The registration of documents, collections and payments: gives the registration number used.
// scritto, when given, tells whether the movement (and its counter entry) reached the cards.
int32_t RegistraPrimaNota(int giorno, int mese, int anno, int conto, const std::string& codice,
                          const std::string& annotazione, std::string testoConto, double importo, bool contropartita,
                          bool incasso, bool annotazioneSemplice, bool avvisa, std::string& suffisso,
                          bool* scritto = nullptr);
// Removes the first movement of day giorno whose code is codice and whose annotation contains
// annotazione (case ignored), from the card of the account's own kind; a monthly-card account's
// month total loses its amount under the same card lock, so callers must not subtract it again.
bool CancellaRegistrazione(int giorno, int mese, int anno, int conto, const std::string& codice,
                           const std::string& annotazione);
// The same for the one movement that also has the amount importo (to the cent): where more than
// one fits, none is removed (Ambigua).
// Occupata: the account's card is held at another station, nothing was looked for.
enum class EsitoCancellaReg { Tolta, NonTrovata, Ambigua, Occupata };
EsitoCancellaReg CancellaRegistrazioneEsito(int giorno, int mese, int anno, int conto, const std::string& codice,
                                            const std::string& annotazione);
EsitoCancellaReg CancellaRegistrazioneImporto(int giorno, int mese, int anno, int conto, const std::string& codice,
                                              const std::string& annotazione, double importo);
// Rebuilds the balances of an account and year from its cards. Changes the active account number.
void RicalcolaSaldiConto(const std::string& conto, int anno);
double SommaEntrateMesi(int n);
double SommaUsciteMesi(int n);

// ---------------------------------------------------------------------------------------------
// Movement codes

bool ControllaCodiceEntrata(const std::string& codice);
uint32_t CalcolaColoreCodice(const std::string& codice);
std::string FormattaCodiceMovimento(const std::string& codice, bool completa);
std::string TogliParentesiQuadre(const std::string& testo);
double LeggiValoreParentesi(const std::string& testo);
std::string LeggiDescrizioneCodice(const std::string& codice);
std::string TrovaDescrizioneCodice(const std::string& codice);
std::string TrovaCodiceDescrizione(const std::string& descrizione, bool incasso);
std::string CercaCodiceTesto(const std::string& testo);
std::string CompletaCodiceGruppo(const std::string& gruppo);
