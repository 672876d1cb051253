#pragma once
// The transfer run: quotes, orders and delivery notes become orders, delivery notes and invoices
// of the same recipients, or documents are duplicated or copied within their kind. One run takes
// the candidates the transfer window's settings match, groups them by recipient, builds a document
// per group with the sources' lines and reference lines, saves it, and only then marks its sources
// and moves the committed or incoming quantities: a refused existence question, a failed save, a
// kill or a full disk never leave a source marked without the document that took it.
// Several groups share one posting (qoRegistraz.h), each group a part of it kept or dropped
// alone: a group's document, quantities and marks are whole or absent (a kill or a power cut keeps
// or loses whole batches of groups, undone at the next start or posting), and the closing message
// names the sources left untransferred. Under the posting lock each source's header is reread:
// one another station has meanwhile transferred is skipped, so no source is transferred twice.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/qoglFatt.h"

struct RecRigaDoc;

// One of the sixteen transfer kinds.
struct RecTipoTrasferimento {
  TipoDocumento Origine;
  TipoDocumento Destinazione;
  bool Duplicazione;           // a duplicate kind: no references, no mark, no grouping
  const char* Prefisso;        // reference prefix when the source kind's name is blank
  bool MarcaFaseA;             // the mark is phase flag A = 1 (DdT to invoice)
  uint8_t FaseB;               // else phase bits B = this value (0: no mark)
  int Quantita;                // 0 none, 1 committed, 2 incoming
  int Segno;                   // +1 adds, -1 subtracts the line quantities
  int SottoTipo;               // -1 kept, 11 immediate, 0 by the DdT rule (10 or 11)
};
constexpr int NUM_TIPI_TRASFERIMENTO = 16;
extern const RecTipoTrasferimento TipiTrasferimento[NUM_TIPI_TRASFERIMENTO];

// A candidate source document.
struct RecDocDaTrasferire {
  int32_t NumDoc = 0;
  int32_t ChiaveGruppo = 0;
  int32_t RigaGriglia = 0;
  int32_t Bollettario = 0;
  int32_t Anno = 0;
  bool Selezionato = false;
  RecDocDaTrasferire* Psucc = nullptr;
  RecDocDaTrasferire* PsuccGruppo = nullptr;  // the next one with the same group key (set by the run)
};
extern RecDocDaTrasferire* ListaDocDaTrasferire;
void SvuotaListaDocDaTrasferire();

// What the transfer window sets for a run.
struct RecImpostazioniTrasf {
  int Tipo = 5;
  bool DalNumero = true;
  int32_t DaNumero = 1, ANumero = 99999999;
  bool DaData = false;
  int Giorno1 = 1, Mese1 = 1, Anno1 = 2000, Giorno2 = 31, Mese2 = 12, Anno2 = 2000;
  int32_t AnnoOrigine = 0;
  bool Bollettari[NUM_BOLLETTARI] = {true, false, false, false, false, false};
  int Trasferire = 2;            // 0 "tutti", 1 "i trasferiti", 2 "i non trasferiti"
  bool TuttiDestinatari = true;  // else the selected elements of the counterpart archive
  int GiornoNuovo = 1, MeseNuovo = 1, AnnoNuovo = 2000;
  int BollettarioDestinazione = 0;
  int32_t PrimoNumero = 1;
  bool Aggiungi = false;         // "Aggiungi al doc."
  bool ControllaPrezzi = false;  // "Controlla se vi sono Prezzi = 0"
  bool Parziale = false;         // "Trasferimento parziale"
  bool Raggruppa = true;         // "Raggruppa i documenti per lo stesso ..."
  bool StessoCodiceScadenze = false;
  bool CopiaIntegrale = false;   // "Copia integrale del documento"
  std::string TitoloRiga;        // the window's title line, for the log
};
extern RecImpostazioniTrasf ImpostazioniTrasf;

// "trasferimento" / "duplicazione" / "copia" words of the run, by the settings.
enum class AzioneTrasf { Trasferimento, Copia, Duplicazione };
AzioneTrasf LeggiAzioneTrasf();
bool ModoDuplicazioneTipo(int tipo);
// Several source series ticked.
bool PiuBollettariOrigine();

int32_t ChiaveGruppoDestinatario(int32_t codice);
void AggiornaImpegnatoTrasferimento();
// Cuts description-only lines off the front of testo onto the given list (all of it, or one).
void AggiungiRigheRiferimento(bool tutte, std::string& testo, std::vector<RecRigaDoc*>* lista);
// The reference text of mode 0 and 2 after one more source: the number goes in front of its date
// when the date is already there, else " number date;" is appended.
void AggiungiRiferimento(std::string& testo, const std::string& numero, const std::string& data);
void DecodificaDomandeTestata();

// Fills the candidate list; the number of candidates.
int CercaDocumentiDaTrasferire();
// Runs one transfer with ImpostazioniTrasf; see the window for the meaning of the result.
bool EseguiTrasferimento(bool selezione);

// How many groups share one commit, and how many bytes of changes it may keep in memory: a batch
// is committed when it reaches either (its forced writes are paid once for all its groups, while
// the posting lock is held and the change set grows only so far).
struct RecLimitiLottoTrasf {
  int Gruppi = 250;
  int64_t Byte = int64_t{48} << 20;
};
extern RecLimitiLottoTrasf LimitiLottoTrasf;

// What the last run did (tests and the window's summary).
struct RecEsitoTrasf {
  int32_t Primo = 0, Ultimo = -1;
  std::vector<int32_t> Generati;  // numbers saved, in order
  std::vector<int32_t> NonTrasferiti;  // sources whose document was undone (full disk, failed save or mark)
  std::vector<int32_t> GiaTrasferiti;  // sources another station transferred after the search
  std::string PrezziZero;
};
extern RecEsitoTrasf EsitoTrasf;

// The selection window (qoTrasfR).
bool ApriDocumentiDaTrasferire(const std::string& titolo, const std::string& pulsante, const std::string& guida,
                               int tipo, bool trasferimento);
