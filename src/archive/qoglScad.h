#pragma once
// Due dates (amounts to collect or to pay on a date) and the registers that hold them.
//
// Register "GSCA" + four-digit number + ".DAT" in CartellaScadenze, a text file of one value per
// line. The current format opens with the line 311, then nine lines per due date: day, month,
// four-digit year, amount (a real; written in the writer's long form " 1.00000000000000E+0002",
// read in any notation with "." as the decimal mark), annotation, kind, paid ("P" or a blank),
// payment date (packed, 0 none), payment note. Older files still read:
//   333 first: seven lines per due date (no payment date or note);
//   no version line (the first line is already a day): day, month, year, amount, annotation, then
//   a line whose first five characters are the kind, then the paid flag; once a due date has the
//   marker "#<+>#" in that line, it and every later one go on with kind, paid and two more
//   annotation lines, each appended to the annotation after a blank.
// Every whole save writes the current format. Postings never load a register: they append under
// the named lock "Scadenze" of its file; a file still in an older format is rewritten in the
// current one first, so that appended records never follow records of another layout.
//
// Register list "GSCACODS.DAT" in CartellaScadenze: the line 312, then six lines per register:
// number, description, warning flag (1/0), days before, days after, user number. Older: 333 and
// five lines (no user), or no version line and two lines (number and description).
//
// The line tables in qoglScad.cpp give each format's lines in order, for reader and writer alike.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoTestDoc.h"

// One due date, a node of the loaded register's list.
struct RecGSCA {
  uint16_t SG = 0, SM = 0, SA = 0;  // day, month, year
  int32_t Rd = 0;                   // ChiaveData of the date (0 without day or month)
  std::string Annotz;               // who, which document, which instalment
  double IMPORTO = 0;
  std::string TIPOSC;               // "E."/"R." + number, "ACC.", "SALDO", "ANNUALE" ...
  char Pagato = ' ';                // 'P' paid, ' ' open
  int32_t DataPag = 0;              // packed payment date, 0 none
  std::string NotePag;
  bool Nascondi3 = false;           // hidden by the current view's filter; never stored
  RecGSCA* Psucc = nullptr;
  RecGSCA* Pprec = nullptr;
};

// One register of the register list.
struct CodS {
  int32_t Codice = 0;   // 1 to 9999
  int32_t ggPrima = 0;  // days of notice before a due date
  int32_t ggDopo = 0;   // days after it during which it is still shown
  int32_t Utente = 0;   // the user it belongs to, 0 none
  bool AvvisoOk = false;
  std::string Descr;
  CodS* Psucc = nullptr;
  CodS* Pprec = nullptr;
};

// The loaded lists: the current register's due dates and the register list. Both own their nodes.
struct RecListeScadenze {
  RecGSCA* PrimaScadenza = nullptr;
  RecGSCA* UltimaScadenza = nullptr;
  CodS* PrimoScadenzario = nullptr;
  CodS* UltimoScadenzario = nullptr;
};
extern RecListeScadenze ListeScadenze;

// The current register. Reading the preferences sets the code and the archive from the last
// chosen ones.
struct RecScadenzarioAttivo {
  std::string CodiceScadenzario = "0001";  // four digits
  std::string DescrScadenzario;
  std::string ArchivioScadenzario = "Clienti";
};
extern RecScadenzarioAttivo ScadenzarioAttivo;

// Results of the last FormattaScadenze / CalcolaScadenze.
struct RecRateScadenze {
  double ImportoRata = 0;
  std::string TestoDateScadenze;
  int32_t NumeroRate = 0;
  std::vector<std::string> DateRate;  // each instalment's date (FormattaData), in order
};
extern RecRateScadenze RateScadenze;

// ---------------------------------------------------------------------------------------------
// Registers and their files

// "GSCA" + the number kept within 1 to 9999 as four digits + ".DAT".
std::string NomeFileScadenzario(int registro);
// The register file of a code text ("0001") in CartellaScadenze; empty, so that nothing opens,
// when the code does not make a file name inside the folder.
std::string PercorsoScadenzario(const std::string& codice);
std::string PercorsoCodiciScadenzari();  // "GSCACODS.DAT"
class TBlocchiSchede;
// Takes the lock of register registro's file into blocchi (see TBlocchiSchede): a caller that
// opens a posting around the postings below takes it first, so that a register open on another
// station is waited for outside the posting; inside a posting the postings below do not wait for
// it and are refused (BlocchiRifiutati). False when it was not taken (told).
bool BloccaRegistroScadenze(TBlocchiSchede& blocchi, int registro);

// Frees the list and loads the register of CodiceScadenzario (a missing file is an empty
// register): annotations through the name-case setting, yearly due dates ("ANNUALE") of an
// earlier year moved into this year and unpaid, keys computed, the list sorted. False when the
// file is there but could not be read; a damaged number is reported ("Dati numerici errati").
bool CaricaScadenze();
// Writes the list to the register of CodiceScadenzario in the current format (aside, then put in
// place), leaving out due dates whose annotation is blank; an empty list deletes the file. False
// when it could not be written (logged; the old file stays).
bool SalvaScadenze();
void LiberaScadenze();
void CalcolaChiaviScadenze();
// By date key, then by annotation (ChiaveOrdinamento); equal ones keep their order. The nodes
// stay in place with their Nascondi3 flags; the due dates move between them.
void OrdinaScadenze();
// Unlinks and frees one node of the list.
void EliminaScadenza(RecGSCA* s);
// Appends a node at the end of the list.
void AccodaScadenza(RecGSCA* s);

bool CaricaCodiciScadenzari();
// Writes the list (registers with a blank description left out); false when it failed.
bool SalvaCodiciScadenzari();
void LiberaCodiciScadenzari();
// The description of a register, from the loaded list or else from the file; empty when unknown.
std::string LeggiDescrScadenzario(int registro);
// Adds to the loaded list a register named nome with the first free number from 1 (notice on) and
// saves the list; null, the list as it was, when it could not be saved.
CodS* CreaScadenzario(const std::string& nome);
// The register of the loaded list named nome (compared trimmed, without case). None found: with
// registers in the list, the error "Scadenzario non definito" (a blank name: "Scegliere uno
// scadenzario dall'elenco") and nothing is made; with an empty list, asks whether to create it and
// does on yes, an empty name standing for the default register's name. Null when none was found or
// made.
CodS* TrovaOCreaScadenzario(const std::string& nome);

// At start-up every register of the list is loaded and saved again, so older files take the
// current format and yearly due dates move into the current year. A register another station
// holds is left for the next start. The current register stays what it was.
void AggiornaFileScadenzari();

// ---------------------------------------------------------------------------------------------
// Payment codes and the due dates of a document

// Digits of a payment code: sign, extra days (hundred-thousands), delay in periods
// (ten-thousands), period (thousands: K + 2 half months), day rule (hundreds: 1 end of month,
// 2 day 15), instalments (last two digits, 0 counting as 1).
struct RecCodicePagamento {
  bool Negativo = false;
  int GiorniAggiunti = 0;
  int Ritardo = 0;
  int Periodo = 0;
  int RegolaGiorno = 0;
  int Rate = 1;
  bool RateIndicate = false;  // the last two digits are not 0
};
// True for a valid code: |c| up to 1599200 whose rest, after the reductions by 100000, 10000 and
// 1000, lies within 0 to 299.
bool ControllaCodicePagamento(int32_t codice);
// False, leaving cp alone, for an invalid code.
bool ScomponiCodicePagamento(int32_t codice, RecCodicePagamento& cp);
// Moves the date by u half months (four-digit years throughout).
void AvanzaPeriodi(int& giorno, int& mese, int& anno, int u);
// December and August shifts of the shared settings.
void SpostaMesiEsclusi(int& giorno, int& mese, int& anno);
// The due date of instalment i (1 to cp.Rate) from the start date.
void CalcolaDataRata(const RecCodicePagamento& cp, int i, int& giorno, int& mese, int& anno);
// True when the trimmed text begins with P or p.
bool ControllaPagato(const std::string& testo);

// The instalments of a payment code from a start date: count, the instalment amount text
// (FormatoImporti; empty for a zero total), and the dates text, with " (" + last amount + ")"
// before the last date when mostraUltima is on and the last amount differs. mostraUltima stays on
// only in that case. An invalid code leaves the count as it was and the texts empty.
void CalcolaScadenze(int giorno, int mese, int anno, int32_t codice, double totale, int& numeroRate,
                     std::string& importoRata, bool& mostraUltima, std::string& date);
// "Euro " + instalment + " - " + dates (the dates alone for a zero total), cut to massimo
// characters with " ..."; empty for an invalid code. Sets RateScadenze.
std::string FormattaScadenze(int giorno, int mese, int anno, int32_t codice, int massimo, double totale);

// Appends one due date to register registro (kept within 1 to 9999) under its named lock. False
// when nothing was written.
bool AggiungiScadenza(int registro, int giorno, int mese, int anno, const std::string& annotazione,
                      const std::string& tipo, double importo, bool pagato, int32_t dataPagamento);

// Appends the due dates of a document: register 1 for a sales document (kind "E." + number),
// else register registro (kind "R." + number). Annotation "i/n F number del date name" + the
// appended text; with RiBaNelleScadenze a sales document's kinds are "ACC." and, on the last,
// "SALDO". rateMostrate above 0 replaces n in the annotations. False when nothing was posted
// (invalid code, named lock refused, file neither appendable nor creatable).
// The instalments of a document marked paid in its register: how many, their sum and, for the
// user, "date amount" of each.
struct RatePagateDocumento {
  bool Occupato = false;  // the register is held at another station: nothing was read
  int Numero = 0;
  double Importo = 0;
  std::vector<std::string> Testi;
};
RatePagateDocumento LeggiRatePagateDocumento(const std::string& nome, const std::string& numero, int giornoDoc,
                                             int meseDoc, int annoDoc, int registro);
// tenute: instalments kept paid from an earlier posting of the document; they stand for its first
// dates and their amount, and only the rest of the total is written on the later dates.
bool RegistraScadenzeDocumento(const std::string& nome, const std::string& numero, const std::string& testoAggiunto,
                               const std::string& notaPagamento, double totale, int giornoDoc, int meseDoc,
                               int annoDoc, int giornoInizio, int meseInizio, int annoInizio, bool vendita,
                               bool pagato, int32_t codicePagamento, int registro, int rateMostrate,
                               int32_t dataPagamento, const RatePagateDocumento& tenute = {});
// One instalment of a document on its own date and amount, as RegistraScadenzeDocumento writes
// each of its rows (annotation "rata/rate F number del date name", kind "E."/"R." + number).
// False when nothing was written.
bool RegistraRataDocumento(const std::string& nome, const std::string& numero, double importo, int giornoDoc,
                           int meseDoc, int annoDoc, int giorno, int mese, int anno, bool vendita, bool pagato,
                           int registro, int rata, int rate, int32_t dataPagamento);
// The posting of a sales document from its header: the recipient, the total (negative for a
// credit note), the document date as both date and start, the header's payment code, paid flag
// and (when paid) payment date, into register 1. numero is the full document number; the address
// and bank texts become the appended text and the payment note.
bool RegistraScadenzeTestata(const RecTestataDoc& testata, const std::string& numero,
                             const std::string& testoIndirizzo = "", const std::string& testoBanca = "");

// Removes from register registro every due date whose annotation holds " F number del date" and
// the name (case ignored), under the register's named lock; CodiceScadenzario becomes that
// register and the list is freed afterwards. Occupato: the register is held at another station;
// NonScritte: it could not be read whole or written back. Either way nothing was removed.
// Of the numbers a document's due dates may have been written under (the references of
// RiferimentiRegistrazioneDoc), the first under which the register holds due dates of the
// document; the first number when none does or the register cannot be read.
std::string NumeroScadenzeDocumento(const std::string& nome, const std::vector<std::string>& numeri, int giornoDoc,
                                    int meseDoc, int annoDoc, int registro);
enum class EsitoCancellaScadenze { Tolte, NonTrovate, Occupato, NonScritte };
// tieniPagate: the instalments marked paid stay (a correction posts the rest again).
EsitoCancellaScadenze CancellaScadenzeDocumento(const std::string& nome, const std::string& numero, int giornoDoc,
                                                int meseDoc, int annoDoc, int registro, bool tieniPagate = false);

// This unit's state back to its start: both lists freed, current register and results cleared.
void AzzeraStatoScadenze();
