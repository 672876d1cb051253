#pragma once
// Master-data archives in memory: the descriptor of an archive (its fields, options and element
// list), the elements, and the routines that read and write the fields of a record text.
//
// An element's whole content is one text, the record text; field n is the slice that starts at
// DatiCampi[n].InizioCampo (counted from 1) and runs for DatiCampi[n].LunghCampo characters.
// Other layers reach a field by its predefined number (the role it plays) through TrovaCampoDef.
//
// The record file lives in qoArcRec.h, the structure and option files in qoArcStr.h, the
// predefined fields in qoArcDef.h.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/qoArcIndice.h"

// Kind of an archive, or of a set of main archives that a window needs. Only 0, 1, 2 and 6 are
// ever the kind of a descriptor.
enum Tarchivio : uint8_t {
  AArticoli78 = 0,   // items
  AClienti7 = 1,     // clients
  AFornitori7 = 2,   // suppliers
  AArtCli7 = 3,      // items and clients (a set only)
  AArtCliFor7 = 4,   // items, clients and suppliers (a set only)
  AArtFor7 = 5,      // items and suppliers (a set only)
  APersonale78 = 6,  // the fourth archive and every archive the user creates
};

// Largest number of physical fields of an archive; DatiCampi has one more entry (0, unused).
constexpr int MaxCampiArchivio = 240;
// Predefined fields: names 1 to 90, of which 1 to 89 are ever looked up.
constexpr int MaxNomiCampiDef = 90;
constexpr int MaxCampoDef = 89;
// Length of a new element's record text (CreaRigaVuota).
constexpr int LunghezzaRigaVuota = 2040;

// One field definition.
struct INF_CAMPI {
  std::string NomeCampo;        // a name read back blank becomes "#"
  int32_t InizioCampo = 0;      // first character in the record text, from 1
  int32_t LunghCampo = 0;       // length in characters
  int32_t NUMOK = 0;            // value kind: 0 text, 1 number, 2 date
  int32_t ARRNM = 0;            // number-format code (numbers) or letter style (texts)
  std::string LHELP;            // help text
  std::string LFORM;            // formula, empty for none
  std::string NFINF;            // information file
  std::string NFTAB;            // code table (NFTAB + ".tab" in the archives folder)
  int32_t MODIF = 0;            // change rule in the entry window (0 to 4)
  bool EsisteTabOk = false;     // the code-table file exists
  bool CampoAttivoOk_0Ana1Ric_Def[2] = {false, false};  // active per view, from the structure file
  bool CampoAttivoOk_0Ana1Ric_Att[2] = {false, false};  // active per view on this workstation
  int32_t TpInfo = 0;           // presentation flags in the information view
  int32_t Colore = 0;           // display colour (9 or less: none)
  int32_t NumPgVis = 0;         // page of the entry window, 0 to 5
  // Hidden from this session's user (no right to see it): the active flags above are off in
  // memory only; the ones stored are kept here, and every save of the structure or of this
  // workstation's flags writes these (MostraCampoNascosto gives them back).
  bool NascostoSessione = false;
  bool AttivoMemorizzato_Def[2] = {false, false};
  bool AttivoMemorizzato_Att[2] = {false, false};
  int32_t CorrDaNumAAtt12_0Ana1Ric[2] = {0, 0};  // position among the active fields of the view, 0 when inactive
  int32_t CorrDaAttANum21_0Ana1Ric[2] = {0, 0};  // by position p: the field that stands at active position p
};
using TINF_CAMPI = std::array<INF_CAMPI, MaxCampiArchivio + 1>;

// The options of one archive (shared ones in NAME.DAT, the workstation's own in NAME_m.Dat, the
// rest computed).
struct REC_DATILOC {
  int32_t CAMPO_EL_CONTR = 0;     // field checked for duplicates
  int32_t NUMC_CODICE_AUT = 0;    // field of the automatic numeric code
  int32_t LUNG_CODICE_AUT = 0;    // length of the automatic code
  int32_t ggAvvisoScadenza = 0;   // days of notice before an element's due date
  int32_t NumElemRicerca = 0;     // the search shows only the first or last this many elements
  int32_t TpVisHelpIns = 0;       // how the entry window shows field help
  int32_t NumCCodBarAuto = 0;     // field of the automatic barcode
  bool GestScadenzaOk = false;
  bool GestColoreOk = false;
  bool VisCommTabAnaOk = false;
  bool GestCartInCampoOk = false;
  bool RicSoloLettNumAttOk = false;
  bool RicSoloLettNumDefOk = false;
  bool AggiornareCapOk = false;
  bool ControllarePivaOk = false;
  bool ControllareCFisOk = false;
  bool SegnErrIndEmailOk = false;
  bool ContrDuplInserOk = false;
  bool ContrDuplFinalOk = false;
  bool InserCodAutoOk = false;
  bool InsCodBarAutoOk = false;
  bool RicercaInversaOk = false;
  bool GestFotoOk = false;
  bool VisFotoInsOk = false;
  bool VisFotoRicOk = false;
  bool VisCatgRicOk = false;
  bool VisColrRicOk = false;
  int32_t TP_ORDINA_AUTO = 0;     // 0 none, 1 sorted at program start
  int32_t N1CAMPO_ORDINA = 0;
  int32_t N2CAMPO_ORDINA = 0;
  bool ORDINA_CRESCENTE_OK = false;
  std::array<int32_t, MaxNomiCampiDef + 1> CorrCampiDef{};  // [1..90]: physical field of each predefined field
  bool ArchModifOk = false;       // a record has been written
  std::string NomeFEtichette;     // label layout file
  double UltimoCodBar = 0;        // last automatic barcode
  double PrecCodBar = 0;          // UltimoCodBar when the options were last saved or read
  int32_t NumCodFornit = 0;       // 1 to 100
  int32_t PasCodFornit = 0;       // 1 to 30
  int32_t TpRicAttivo = 0;
  int32_t NumDescrDoc = 0;        // 0 to 100
  int32_t TpVisMessNote = 0;      // 0 to 3
  std::string NomeFArchivio7;     // display name of the archive
  std::string NomeElementoArchivio7;  // display name of one element
  std::array<std::string, 6> NomiPagInsAnag;  // [1..5]
  bool GestNomiPagInsAnagOk = false;
  bool CreatoEC_Ok = false;
  std::array<bool, 6> VisPagInsAnagOk{};      // [1..5]
  // Physical numbers of ten predefined fields (0 for none) ...
  int32_t iNcCondPag = 0, iNcAttivo = 0, iNcEmail = 0, iNcColSfo = 0, iNcColArt = 0;
  int32_t iNcScadenza = 0, iNcCatRic = 0, iNcRegPnot = 0, iNcRicRapd = 0, iNcTabPrz = 0;
  // ... and predefined (not physical) numbers of three more.
  int32_t NcNote = 0, NcPrcCrt = 0, NcIncPag = 0;
  bool EsisteCampoRicercaRapidaOk = false;
  bool GestRicercaRapidaOk = false;   // EsisteCampoRicercaRapidaOk and GestireRicercaRapidaOk
  bool GestireRicercaRapidaOk = false;
  bool ChiediTabRicRapidaOk = false;
  int32_t MaskNumPrecRic = 0;
  int32_t NumMagazzini = 0;       // 0 to 100
  std::string StrRicercaRapida;
  bool TipoArchArticoliOk = false;  // the archive is of the items type
  std::string CampoAggiuntivoStEstC;
  bool StCampoAggEstContOk = false;
  int32_t TpAttivaCampi = 0;
};

struct REC_254 {
  std::string s;
};

// One element in memory, a node of the archive's doubly linked list.
struct ELEM {
  bool ValidoGrdPrec = false, ValidoGrd = false, ValidoSel = false, Duplicato2Ok = false;
  int32_t NumPrecRic = 0;
  int32_t CodiceInt = 0;   // the stable key (1 to 99,999,999)
  int32_t NUM_REC = 0;     // record number in the record file, from 0
  REC_254 STR_ELEM;        // the record text; a loaded one without its trailing blanks
  ELEM* Psucc = nullptr;
  ELEM* Pprec = nullptr;
  int32_t NREC_FILE1 = 0, NREC_FILE2 = 0;
  double VALORE_CAMPO = 0;
  double QtaAtt = 0, TotQta = 0, TotCst = 0;
  double NumCodAuto = -1;  // -1: not computed yet
  double QtaCar = 0, ValCar = 0, QtaVnd = 0, ValVnd = 0;
  int32_t DtPrimVd = 0, DtUltmVd = 0;
  uint32_t Ordine = 0;     // place in the list while the archive's look-up tables exist (qoArcIndice)
};

struct TFileArchivio;  // the open record file (qoArcRec.cpp)

// The descriptor of one archive. It owns its element list and its open record file; it cannot be
// copied, since a copy would share both.
struct RecArchivio {
  RecArchivio();
  ~RecArchivio();
  RecArchivio(const RecArchivio&) = delete;
  RecArchivio& operator=(const RecArchivio&) = delete;

  Tarchivio TipoArc7 = AArticoli78;
  int32_t NUMARCH = 0;           // 1 to 998
  ELEM* PE = nullptr;            // first element, nil when empty or not loaded
  int32_t Arita = 0;             // physical fields, 1 to 240
  int32_t AritaAtt2_0Ana1Ric[2] = {0, 0};  // active fields of the entry (0) and search (1) view
  int32_t TP_ARC = 0;            // record-size code
  std::string NOME_ARCH7;        // file name without folder and extension
  TINF_CAMPI DatiCampi;          // [1..Arita]; entry 0 is kept cleared
  int32_t MAX_NUMCOD_EL = 0;     // highest internal code; 0 or less: not known
  int32_t MAX_CODICE_DATI = -1;  // highest code still holding an element's data; below 0: not known
  int32_t NUM_EL_ARCH = 0;       // number of elements
  int32_t NUM_APRI = 0;          // nesting count of the open record file
  REC_DATILOC DAT;
  std::array<std::string, MaxNomiCampiDef + 1> NomeCampiDef;  // [1..90]
  ELEM* PElemtr = nullptr;       // cursor element, nil when none
  // Last element as the list routines left it, so appends do not walk the list; nil means not
  // known (the next append walks once). Code that links or unlinks elements by hand sets it nil.
  ELEM* PCoda = nullptr;

  // Storage of the elements, used by the element-list routines only. Nodes are never freed one
  // at a time, so they live in blocks the archive owns; a reload fills again the nodes (and the
  // text buffers) of the list it replaces instead of allocating new ones. LiberaElementi frees
  // the blocks.
  struct BloccoElementi {
    std::unique_ptr<ELEM[]> Nodi;
    size_t Dim = 0;
  };
  std::vector<BloccoElementi> BlocchiElem;
  size_t BloccoLibero = 0, PostoLibero = 0;  // the next node handed out

  std::unique_ptr<TFileArchivio> FileRec;  // the record file while open (qoArcRec)
  // Look-up tables by field value (qoArcIndice), kept in step by the element-list routines below.
  PtrIndiceArchivio Indice;
};

// ---------------------------------------------------------------------------------------------
// Global descriptors and state of the archive layer

// The four main archives, created at start-up by the program shell and freed at shutdown.
extern RecArchivio* ArchArticoli;
extern RecArchivio* ArchClienti;
extern RecArchivio* ArchFornitori;
extern RecArchivio* ArchPersonale;
// Recent search texts of the search window, by kind index (TrovaIndiceArchivio) then 1 to 37.
constexpr int NumStoriaRicerche = 37;
struct RecStatoArchivi {
  std::string NomeArchPersonale = "CONTATTI";  // name of the fourth archive
  std::array<std::array<std::string, NumStoriaRicerche + 1>, 4> StoriaRicerche;
  bool ArchivioArticoliGrandeOk = false;  // the last load of an items-type archive read 1500 records or more
  int32_t StatoNascondiCosti = 0;         // 0 no hiding, 1 to be applied, 2 cost fields hidden
};
extern RecStatoArchivi StatoArchivi;

// Back to the start: the four descriptors freed and nil, the other globals at their initial values.
void AzzeraStatoArchivi();

// ---------------------------------------------------------------------------------------------
// Element list

// A new element as a load makes it: code, record number and text set, NumCodAuto -1, the rest 0.
// It is linked after `ultimo` (or at the end of the list when ultimo is nil; passing the last
// element keeps a load linear) and returned.
ELEM* AccodaElemento(RecArchivio* archivio, ELEM* ultimo, int32_t codice, int32_t numRec, const std::string& testo);
// The same, taking the text over without a copy: testo is left holding the buffer the node had
// before (its content unspecified), so a load decodes the next record into storage it already has.
ELEM* AccodaElemento(RecArchivio* archivio, ELEM* ultimo, int32_t codice, int32_t numRec, std::string&& testo);
// Sets the element's record text, keeping the archive's look-up tables in step. Every change of
// the text of an element in the list goes through here (or through AggiornaElemento, which calls
// it).
void CambiaTestoElemento(RecArchivio* archivio, ELEM* elem, const std::string& testo);
// Unlinks the element from the list (its node stays with the archive, text emptied); PElemtr
// becomes nil when it was the element.
void StaccaElemento(RecArchivio* archivio, ELEM* elem);
// For a load: the new element as AccodaElemento makes it, but with the text left for the caller
// to decode the record straight into (the node's buffer, content unspecified). The look-up
// tables are dropped, since the key is not known yet.
ELEM* AccodaElementoDaLeggere(RecArchivio* archivio, ELEM* ultimo, int32_t codice, int32_t numRec);
// Frees every element of the list; PE and PElemtr become nil.
void LiberaElementi(RecArchivio* archivio);
// Empties the list as LiberaElementi does, but keeps the nodes and their text buffers for the
// next appends (a reload); RilasciaElementiLiberi then frees what the reload did not take.
void SvuotaElementi(RecArchivio* archivio);
void RilasciaElementiLiberi(RecArchivio* archivio);

// ---------------------------------------------------------------------------------------------
// Kinds and families

// 0 items, 1 clients, 2 suppliers: the kind, except that an APersonale78 archive belongs to the
// items family when it is of the items type and to the clients family otherwise.
int TrovaFamigliaArchivio(const RecArchivio* archivio);
// Index in per-kind tables: items 0, clients 1, fourth archive 3, anything else 2.
int TrovaIndiceArchivio(Tarchivio tipo);
// Slot of the archive in the lock file: items 53, clients 51, fourth archive 58, anything else 52.
int TrovaNumeroBlocco(const RecArchivio* archivio);
// True for the items archive, or when the stored setting is 1.
bool ControllaTipoArticoli(int valore, Tarchivio tipo);
void AggiornaRicercaRapida(RecArchivio* archivio);

// ---------------------------------------------------------------------------------------------
// Element texts

// 2040 blanks, or the empty text.
void CreaRigaVuota(std::string& testo, bool vuota);
// An element's record text as long as the archive's records hold it. A loaded element keeps its
// text without the trailing blanks; this puts them back (past a text's end, fields are blank).
void LeggiTestoElemento(const RecArchivio* archivio, const ELEM* elem, std::string& testo);  // empty for nil
void ImpostaTestoElemento(ELEM*& elem, const std::string& testo);
void ImpostaTestoElementoDiretto(ELEM* elem, const std::string& testo);

// ---------------------------------------------------------------------------------------------
// Predefined and physical fields. n is a physical field number (valid: 1 to Arita), d a
// predefined number (1 to 89).

bool ControllaNumCampo(int n, int conteggio);
// The physical field of predefined field d; 0 when d is outside 1..89, the archive is nil or the
// layout has no such field.
int TrovaCampoDef(const RecArchivio* archivio, int d);
bool EsisteCampoDef(const RecArchivio* archivio, int d);

void EstraiCampoRecord(const RecArchivio* archivio, const std::string& testo, int n, std::string& campo);
void EstraiCampoRecordTrim(const RecArchivio* archivio, const std::string& testo, int n, std::string& campo);
void LeggiCampoElemento(const RecArchivio* archivio, const ELEM* elem, int n, std::string& campo);
void LeggiCampoElementoTrim(const RecArchivio* archivio, const ELEM* elem, int n, std::string& campo);
void EstraiCampoDef(const RecArchivio* archivio, const std::string& testo, int d, std::string& campo);
void LeggiCampoDefElemento(const RecArchivio* archivio, const ELEM* elem, int d, std::string& campo);
std::string LeggiNomeCampo(const RecArchivio* archivio, int n);
std::string LeggiNomeCampoDef(const RecArchivio* archivio, int d);
// The trimmed slice read as a number with the field's format code; false, with 0, when n is not
// valid, else the converter's result.
bool EstraiValoreCampo(const RecArchivio* archivio, double& valore, const std::string& testo, int n);
bool LeggiValoreElemento(const RecArchivio* archivio, double& valore, const ELEM* elem, int n);
// Puts the cleaned value, padded or cut to the field's length, into field n; nothing when n is
// not valid or the field's slice ends beyond LunghezzaRigaVuota (a damaged structure).
void ScriviCampo(const RecArchivio* archivio, std::string& testo, const std::string& valore, int n);
// The refusal of a name typed for field campo (0: a field to be added) that another field already
// has (compared trimmed, without regard to case): two fields of one name would share its roles
// (the predefined field, the category, formulas). Empty when the name may be given; a name the
// field already has is never refused, so archives holding two fields of one name keep working.
// nomi, when given, are the names of fields 1 to Arita as the window holds them.
std::string RifiutoNomeCampo(const RecArchivio* archivio, int campo, const std::string& nome,
                             const std::vector<std::string>* nomi = nullptr);

// ---------------------------------------------------------------------------------------------
// Names of archives

std::string TrovaNomeTipo(Tarchivio tipo);         // "Articoli", "Clienti", "Fornitori", "Personale"
std::string TrovaNomeTipoSing(Tarchivio tipo);     // "Articolo" ...
std::string TrovaNomeTipoSingDet(Tarchivio tipo);  // "l'Articolo" ...
std::string TrovaNomeTipoPlurDet(Tarchivio tipo);  // "gli Articoli" ...
std::string LeggiNomeArchivio(const RecArchivio* archivio);
std::string LeggiNomeElemento(const RecArchivio* archivio);
// True for the three fixed archives (name with or without folder and extension); with avvisa,
// says that it cannot be chosen.
bool ControllaArchivioFisso(const std::string& nome, bool avvisa);

// Default name of a field's information or table file: corrente when not blank, else a prefix by
// kind ("A_", "C_", "F_", "P_", "X_" for any other) and the field name made a file-name word.
std::string CreaNomeFileCampo(int tipo, const std::string& nomeCampo, const std::string& corrente);
