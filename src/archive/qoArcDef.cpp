/*
 * Holds the built-in predefined fields of items, clients and suppliers, and ties an archive's
 * physical fields to the roles those numbers stand for. The tables supply names and default
 * attributes. An archive's own names start from them, may be replaced by its NAME.NCD file, and
 * are then compared with the field names in DatiCampi to fill DAT.CorrCampiDef and the special
 * field numbers in DAT. The name is therefore the only link between a role and a field, so a
 * change to either side must be followed by AggiornaCorrCampiDef. The structure must already be in
 * the descriptor when the names are loaded.
 */
#include "archive/qoArcDef.h"

#include <algorithm>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoRecTab.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

namespace qoArcDef {

// Built-in predefined fields of one family, with the attributes a new field receives.
struct CampoDef {
  // Also the key of the link: unless the archive's names file replaces it, a physical field plays
  // this role only when its name matches this text.
  const char* Nome;
  int Lungh;
  int Tipo;     // 0 text, 1 number, 2 date
  int Formato;  // number-format code
  // The red byte is the lowest: 0x0000FF is pure red, 0xFF0000 pure blue, 0x800000 dark blue.
  int Colore;   // 0xBBGGRR, 0 none
  int Pagina;   // page of the entry window
};
enum { T = 0, N = 1, D = 2 };

// The position in the table is the predefined number, counted from 1: "IVA" is 5 and "Attivo S/N"
// is 54. ImpostaCampiSpeciali has such numbers written into it and the names file stores one name
// a line in the same order, so a new entry can only go at the end; one inserted in the middle
// would shift every role after it.
const CampoDef DefArticoli[] = {
    {"Codice Articolo", 15, T, 0, 0x0000FF, 0},
    {"Codice a Barre", 15, T, 0, 0, 0},
    {"Descrizione", 60, T, 0, 0x800000, 0},
    {"Unità di Misura", 9, T, 0, 0, 4},
    // Wide enough for every code of the shipped VAT table (the natures on 200 to 2200): a cut
    // code is another rate.
    {"IVA", 4, N, 10, 0x800000, 3},
    {"Prezzo 1", 9, N, 12, 0xFF0000, 1},
    {"Prezzo 2", 9, N, 12, 0xFF0000, 1},
    {"Prezzo 3", 9, N, 12, 0xFF0000, 1},
    {"Prezzo 4", 9, N, 12, 0xFF0000, 1},
    {"Prezzo 5", 9, N, 12, 0xFF0000, 1},
    {"Sconti sulle Vendite", 15, T, 0, 0x008000, 5},
    {"Scorta Minima", 9, N, 10, 0x800080, 4},
    {"Consegna Giorni", 2, N, 0, 0, 3},
    {"Cod. Art. Fornitore", 15, T, 0, 0, 0},
    {"Ricarico %", 4, N, 10, 0, 5},
    {"Cat. Merceologica", 3, N, 0, 0x4080FF, 5},
    {"Categoria A", 3, N, 0, 0x4080FF, 5},
    {"Categoria B", 3, N, 0, 0x4080FF, 5},
    {"Cat. C o Magazzino", 3, N, 0, 0x4080FF, 5},
    {"No Inventario", 1, T, 0, 0, 3},
    {"Quantità Iniziale", 9, N, 10, 0, 4},
    {"Quantità Attuale", 9, N, 10, 0x0000FF, 4},
    {"Fornitori", 60, T, 0, 0, 2},
    {"Data Ultima Fornitura", 10, D, 0, 0, 2},
    {"Data Penultimo Costo", 10, D, 0, 0, 2},
    {"Data Terzultimo Costo", 10, D, 0, 0, 2},
    {"Quantità Ultima Fornitura", 9, N, 10, 0, 2},
    {"Costo Ultimo", 9, N, 12, 0x0000FF, 2},
    {"Costo Penultimo", 9, N, 12, 0x000080, 2},
    {"Costo Terzultimo", 9, N, 12, 0x000080, 2},
    {"Costo Medio Storico", 9, N, 12, 0x000080, 2},
    {"Carico Quantità", 9, N, 10, 0, 0},
    {"Carico Valore", 15, N, 12, 0, 0},
    {"Venduto Quantità", 9, N, 10, 0, 0},
    {"Venduto Valore", 15, N, 12, 0, 0},
    {"Prezzo Medio Vendita", 9, N, 12, 0xFF0000, 1},
    {"Venduto medio giornaliero", 9, N, 10, 0x008000, 5},
    {"Data Prima Vendita", 10, D, 0, 0, 0},
    {"Data Ultima Vendita", 10, D, 0, 0, 0},
    {"Quantità Inventario", 9, N, 10, 0, 4},
    {"Costo Medio Inventario", 9, N, 12, 0x000080, 2},
    {"Pezzi x Confezione", 5, N, 0, 0x800080, 3},
    {"Provvigione Agente %", 4, N, 10, 0xFF00FF, 5},
    {"Provvig. Sub-Agente %", 4, N, 10, 0xFF00FF, 5},
    {"Info", 60, T, 0, 0, 0},
    {"Ultimi Clienti", 60, T, 0, 0, 0},
    {"Quantità Impegnata", 9, N, 10, 0xFF00FF, 4},
    {"Peso", 7, N, 10, 0, 3},
    {"Quantità in Arrivo", 9, N, 10, 0xFF00FF, 4},
    {"Taglia/Misura", 4, T, 0, 0, 3},
    {"Colore", 7, T, 0, 0, 3},
    {"Costo Medio Attuale", 9, N, 12, 0x000080, 0},
    {"Spese Varie / CONAI", 9, N, 26, 0, 0},
    {"Attivo S/N", 1, T, 0, 0, 0},
    {"Note ...", 60, T, 0, 0, 0},
    {"Scadenza", 10, T, 0, 0, 0},
    {"Colore sfondo", 8, T, 0, 0, 0},
    {"Gruppi per la ricerca", 15, T, 0, 0, 0},
    {"Articolo composto", 1, T, 0, 0, 0},
    {"Costo senza Sconto", 9, N, 12, 0x000080, 2},
    {"Sconti sugli Acquisti", 15, T, 0, 0xFF0000, 2},
    {"Q.tà di default", 7, N, 10, 0, 4},
    {"Lotto di Produzione", 10, T, 0, 0x800080, 3},
    {"Percorso cartella", 60, T, 0, 0, 0},
    {"Rotazione Quantità Mag.", 7, N, 10, 0, 4},
    {"Giacenza media in gg", 7, N, 10, 0, 4},
    {"Rotazione Valore Mag.", 7, N, 10, 0, 4},
    {"Quantità Disponibile", 9, N, 10, 0xFF00FF, 4},
    {"Fattore di Conversione", 9, N, 26, 0, 4},
    {"In promozione dal al", 21, T, 0, 0, 5},
    {"Ricerca Rapida", 3, T, 0, 0, 3},
    {"Tabella Prezzi x Quantità", 4, T, 0, 0, 0},
};

// Numbered by position like the items, but with a meaning of its own for each number: 30 is
// "Email" here and "Costo Terzultimo" there. A number therefore says nothing without its family.
const CampoDef DefClienti[] = {
    {"Ragione Sociale", 45, T, 0, 0x800000, 1},
    {"Continuazione Rag. Soc.", 45, T, 0, 0x800000, 1},
    {"Indirizzo", 35, T, 0, 0, 1},
    {"Città", 35, T, 0, 0x000080, 1},
    {"Provincia", 2, T, 0, 0, 1},
    {"CAP", 5, T, 0, 0, 1},
    // Wide enough for the region's name the town look-up writes ("FRIULI VENEZIA GIULIA").
    {"Regione", 25, T, 0, 0, 1},
    {"CODICE", 5, T, 0, 0, 0},
    // Wide enough for a foreign VAT id: its country prefix and up to 28 characters.
    {"Partita IVA", 30, T, 0, 0xFF0000, 2},
    {"Codice Fiscale", 16, T, 0, 0x000080, 2},
    {"Fatturato Precedente", 12, N, 10, 0x800000, 3},
    {"Fatturato Attuale", 12, N, 10, 0x800000, 3},
    {"Incremento Fatturato", 8, N, 10, 0xFF0000, 3},
    {"Saldo Attuale", 10, N, 10, 0x0000FF, 3},
    {"Fatturato Complessivo", 12, N, 10, 0x800000, 3},
    {"Data Ultima Fornitura", 10, D, 0, 0xFF0000, 3},
    {"Importo Ultima Fornitura", 10, N, 10, 0x000080, 3},
    {"Fido Concesso", 10, N, 10, 0, 3},
    {"Codice Scadenze", 9, N, 0, 0xFF00FF, 4},
    {"Sconto", 3, T, 0, 0x0000FF, 5},
    {"Listino", 1, N, 0, 0xFF0000, 5},
    {"Categoria A", 3, N, 0, 0x008000, 5},
    {"Categoria B", 3, N, 0, 0x008000, 5},
    {"Categoria C", 3, N, 0, 0x008000, 5},
    {"Dest. Merce 1", 45, T, 0, 0x800000, 1},
    {"Dest. Merce 2", 35, T, 0, 0x800000, 1},
    {"Dest. Merce 3", 35, T, 0, 0x800000, 1},
    {"Attivo S/N", 1, T, 0, 0, 0},
    {"Note ...", 60, T, 0, 0, 0},
    {"Email", 60, T, 0, 0xFF0000, 2},
    {"Scadenza", 10, T, 0, 0, 0},
    {"Colore sfondo", 8, T, 0, 0, 0},
    {"Banca d'Appoggio", 35, T, 0, 0x800080, 4},
    {"Codice ABI", 5, T, 0, 0x800080, 4},
    {"Codice CAB", 5, T, 0, 0x800080, 4},
    {"Gruppi per la ricerca", 10, T, 0, 0, 0},
    {"Condizioni di Pagamento", 35, T, 0, 0x4080FF, 4},
    {"Provvigione Agente %", 5, N, 10, 0xFF00FF, 5},
    {"Provvig. Sub-Agente %", 5, N, 10, 0xFF00FF, 5},
    {"Tipo Incasso", 75, T, 0, 0, 0},
    {"Fatturato Medio", 10, N, 10, 0x800000, 3},
    {"Percorso cartella", 60, T, 0, 0, 0},
    {"Ritenuta d'Acconto", 5, T, 0, 0, 0},
    {"Contributo Cassa", 5, T, 0, 0, 0},
    {"Ricerca Rapida", 3, T, 0, 0, 0},
    {"IVA sui documenti", 4, T, 0, 0, 0},  // as the items' "IVA"
    {"Esenzione CONAI in %", 5, N, 10, 0xFF00FF, 5},
    {"Prefisso fiscale paese (IT)", 2, T, 0, 0, 0},
    {"Persona Fisica (S/N)", 1, T, 0, 0, 0},
    {"Titolo Onorifico", 10, T, 0, 0, 0},
    {"Numero codice EORI", 17, T, 0, 0, 0},
    // A public office's code has 6 characters, a private recipient's 7.
    {"Codice Uff. PA", 7, T, 0, 0, 0},
};

// From 22 on the suppliers number their fields differently from the clients; kind and format
// follow the client field of the same name (31 "Fatturato Medio" is a number, the rest texts).
const CampoDef DefFornitori[] = {
    {"Ragione Sociale", 45, T, 0, 0x800000, 1},
    {"Continuazione Rag. Soc.", 45, T, 0, 0x800000, 1},
    {"Indirizzo", 35, T, 0, 0, 1},
    {"Città", 35, T, 0, 0x000080, 1},
    {"Provincia", 2, T, 0, 0, 1},
    {"CAP", 5, T, 0, 0, 1},
    // Wide enough for the region's name the town look-up writes ("FRIULI VENEZIA GIULIA").
    {"Regione", 25, T, 0, 0, 1},
    {"CODICE", 5, T, 0, 0, 0},
    {"Partita IVA", 11, T, 0, 0xFF0000, 2},
    {"Codice Fiscale", 16, T, 0, 0x000080, 2},
    {"Fatturato Precedente", 12, N, 10, 0x800000, 3},
    {"Fatturato Attuale", 12, N, 10, 0x800000, 3},
    {"Incremento Fatturato", 8, N, 10, 0xFF0000, 3},
    {"Saldo Attuale", 10, N, 10, 0x0000FF, 3},
    {"Fatturato Complessivo", 12, N, 10, 0x800000, 3},
    {"Data Ultima Fornitura", 10, D, 0, 0xFF0000, 3},
    {"Importo Ultima Fornitura", 10, N, 10, 0x000080, 3},
    {"Fido Concesso", 10, N, 10, 0, 3},
    {"Codice Scadenze", 9, N, 0, 0xFF00FF, 4},
    {"Sconto", 2, T, 0, 0x0000FF, 5},
    {"Listino", 1, N, 0, 0xFF0000, 5},
    {"Cod. Prima Nota", 60, T, 0, 0, 0},
    {"Attivo S/N", 1, T, 0, 0, 0},
    {"Note ...", 60, T, 0, 0, 0},
    {"Email", 60, T, 0, 0xFF0000, 2},
    {"Scadenza", 10, T, 0, 0, 0},
    {"Colore sfondo", 8, T, 0, 0, 0},
    {"Gruppi per la ricerca", 12, T, 0, 0, 0},
    {"Condizioni di Pagamento", 35, T, 0, 0x4080FF, 4},
    {"Tipo Pagamento", 75, T, 0, 0, 0},
    {"Fatturato Medio", 10, N, 10, 0x800000, 3},
    {"Percorso cartella", 60, T, 0, 0, 0},
    {"Ritenuta d'Acconto", 5, T, 0, 0, 0},
    {"Contributo Cassa", 5, T, 0, 0, 0},
    {"Ricerca Rapida", 3, T, 0, 0, 0},
    {"IVA sui documenti", 4, T, 0, 0, 0},  // as the items' "IVA"
};

// Stands in for a number outside a table. Its name is an empty text and not a null pointer,
// because callers turn it straight into a std::string.
constexpr CampoDef Nessuno{"", 0, T, 0, 0, 0};

// Looks up a predefined number counted from 1. The table's size is deduced from the argument, so
// an entry added at the end of a table is found without a constant to update.
template <size_t K>
const CampoDef& Voce(const CampoDef (&tabella)[K], int n) {
  // The test n >= 1 comes first, so a zero or negative n never reaches the unsigned cast or the
  // index. For the 36 supplier fields, 36 reads tabella[35] and 37 gives Nessuno.
  return n >= 1 && static_cast<size_t>(n) <= K ? tabella[n - 1] : Nessuno;
}

// Chooses the table by family code: 0 items, 1 clients, any other value suppliers.
// ImpostaCampiSpeciali switches on the same codes, so the two must change together.
const CampoDef& VoceFamiglia(int n, int famiglia) {
  switch (famiglia) {
    case 0: return Voce(DefArticoli, n);
    case 1: return Voce(DefClienti, n);
    default: return Voce(DefFornitori, n);
  }
}

std::string PercorsoNcd(const RecArchivio* a) { return PercorsoFileArchivio(a->NOME_ARCH7, ".NCD"); }

// NAME.NCD: the predefined names 1 to 90, one a line.
constexpr RigaRecord<RecArchivio> kRigheNcd[] = {RigheSerie<&RecArchivio::NomeCampiDef>(1, MaxNomiCampiDef, TipoRiga::TestoPulito)};

}  // namespace qoArcDef

// ---------------------------------------------------------------------------------------------
// The names file

void SaveNomeCampiDef(RecArchivio* archivio) {
  // With Rete.UscitaRete set nothing is written; a rename then lives only in the descriptor.
  if (!archivio || Rete.UscitaRete) return;
  ScrittoreRighe w;
  // All the lines are collected in memory first, and the file is handed its whole text in one
  // call.
  ScriviRigheTabella(w, *archivio, qoArcDef::kRigheNcd);
  SalvaFileArchivio(qoArcDef::PercorsoNcd(archivio), w.Testo_, "SaveNomeCampiDef");
}

// Puts the archive's predefined names in place and rebuilds the links. CaricaArchivio calls it at
// its end, because the path needs NOME_ARCH7 and the links need Arita and DatiCampi already read.
void LoadNomeCampiDef(RecArchivio* archivio) {
  if (!archivio) return;
  // The built-in names go in first, so an archive whose names file is missing or cannot be opened
  // still has a full set.
  CaricaNomiCampiDef(archivio);
  // The call ends here with the built-in names in place, the file unread and the links as they
  // were.
  if (Rete.UscitaRete) return;
  TQorTextFile f;
  f.OpenRead(qoArcDef::PercorsoNcd(archivio));
  if (ControllaIoLettura("LoadNomeCampiDef->" + archivio->NOME_ARCH7) && f.IsOpen()) {
    LettoreRighe r(f);
    // A line missing at the end of a short file reads as an empty name, as every line file does.
    LeggiRigheTabella(r, *archivio, qoArcDef::kRigheNcd);
    f.Close();
  }
  // Runs whether or not the file was read, since the built-in names loaded above need linking too.
  AggiornaCorrCampiDef(archivio);
}

// ---------------------------------------------------------------------------------------------
// Built-in names

std::string TrovaNomeDefArticoli(int n) { return qoArcDef::Voce(qoArcDef::DefArticoli, n).Nome; }

// The item flag is tested before the archive type. A null archive, and any archive that is neither
// items nor suppliers, takes the client names.
std::string TrovaNomeDefArchivio(const RecArchivio* archivio, int n) {
  if (archivio && archivio->DAT.TipoArchArticoliOk) return qoArcDef::Voce(qoArcDef::DefArticoli, n).Nome;
  if (archivio && archivio->TipoArc7 == AFornitori7) return qoArcDef::Voce(qoArcDef::DefFornitori, n).Nome;
  return qoArcDef::Voce(qoArcDef::DefClienti, n).Nome;
}

// Personnel share the client table and every other type falls to the suppliers. A number past the
// end of the table gives "Libero": 40 is "Tipo Incasso" for clients but "Libero" for suppliers,
// whose table stops at 36.
std::string TrovaNomeDefAnagrafica(int n, Tarchivio tipo) {
  const bool clienti = tipo == AClienti7 || tipo == APersonale78;
  std::string nome = clienti ? qoArcDef::Voce(qoArcDef::DefClienti, n).Nome : qoArcDef::Voce(qoArcDef::DefFornitori, n).Nome;
  return nome.empty() ? "Libero" : nome;
}

// Always uses the item table: 5 gives "5 - IVA", while 73, past its end, gives "73 - " with no
// name.
std::string FormattaNomeDefNumero(int n) { return std::to_string(n) + " - " + TrovaNomeDefArticoli(n); }

void CaricaNomiCampiDef(RecArchivio* archivio) {
  if (!archivio) return;
  const int famiglia = TrovaFamigliaArchivio(archivio);
  // Runs over all the slots and not just the table's length, so names left from an earlier load
  // are overwritten. For items, 73 and above become empty.
  for (int n = 1; n <= MaxNomiCampiDef; ++n) archivio->NomeCampiDef[static_cast<size_t>(n)] = qoArcDef::VoceFamiglia(n, famiglia).Nome;
  archivio->NomeCampiDef[0].clear();
}

// ---------------------------------------------------------------------------------------------
// The link between predefined and physical fields

int TrovaCampoDaNomeDef(const RecArchivio* archivio, int n) {
  // 0 means that no physical field plays the role; real fields count from 1.
  if (!archivio || n < 1 || n > MaxCampoDef) return 0;
  // An empty predefined name names no role: it must not link a field whose name is empty.
  const std::string nome = Maiuscolo(archivio->NomeCampiDef[static_cast<size_t>(n)]);
  if (nome.empty()) return 0;
  // Arita comes from the structure file, so it is capped to the size DatiCampi can hold.
  const int arita = std::min(archivio->Arita, MaxCampiArchivio);
  // Both names pass through Maiuscolo, so "Iva" and "IVA" link. When two fields bear the same
  // name, the one with the lower number takes the role.
  for (int i = 1; i <= arita; ++i)
    if (Maiuscolo(archivio->DatiCampi[static_cast<size_t>(i)].NomeCampo) == nome) return i;
  return 0;
}

// Recomputes every link from the current names, then the special fields that depend on the
// archive's roles. Call it after any change to NomeCampiDef or to a field name.
void AggiornaCorrCampiDef(RecArchivio* archivio) {
  if (!archivio) return;
  for (int n = 1; n <= MaxNomiCampiDef; ++n) archivio->DAT.CorrCampiDef[static_cast<size_t>(n)] = TrovaCampoDaNomeDef(archivio, n);
  ImpostaCampiSpeciali(archivio);
}

// Works in two steps: the switch sets the family's predefined numbers, then the loop below turns
// the iNc ones into physical field numbers. Since the switch starts again from constants each
// time, the method can be repeated safely after every relink.
void ImpostaCampiSpeciali(RecArchivio* archivio) {
  if (!archivio) return;
  REC_DATILOC& d = archivio->DAT;
  // Only the supplier branch sets this field, so it is cleared first; otherwise a descriptor
  // reused for another family would keep the old number.
  d.iNcRegPnot = 0;
  switch (TrovaFamigliaArchivio(archivio)) {
    case 0:
      d.iNcAttivo = 54, d.iNcEmail = 0, d.iNcColSfo = 57, d.iNcColArt = 51, d.iNcScadenza = 56;
      d.iNcCatRic = 58, d.iNcCondPag = 0, d.iNcRicRapd = 71, d.iNcTabPrz = 72;
      d.NcNote = 55, d.NcPrcCrt = 64, d.NcIncPag = 0;
      break;
    case 1:
      d.iNcAttivo = 28, d.iNcEmail = 30, d.iNcColSfo = 32, d.iNcColArt = 0, d.iNcScadenza = 31;
      d.iNcCatRic = 36, d.iNcCondPag = 37, d.iNcRicRapd = 45, d.iNcTabPrz = 0;
      d.NcNote = 29, d.NcPrcCrt = 42, d.NcIncPag = 40;
      break;
    default:
      d.iNcAttivo = 23, d.iNcEmail = 25, d.iNcColSfo = 27, d.iNcColArt = 0, d.iNcScadenza = 26;
      d.iNcCatRic = 28, d.iNcCondPag = 29, d.iNcRicRapd = 35, d.iNcTabPrz = 0;
      d.NcNote = 24, d.NcPrcCrt = 32, d.NcIncPag = 30;
      // Already resolved to a physical field here, which is why it is missing from the loop below:
      // passing it through again would treat a physical number as a predefined one.
      d.iNcRegPnot = TrovaCampoDef(archivio, 22);
      break;
  }
  // Each number is replaced in place. For clients iNcEmail enters as 30 and leaves as the field
  // TrovaCampoDef gives for 30. NcNote, NcPrcCrt and NcIncPag are left out and stay predefined
  // numbers, so code reading DAT must not mix the two kinds.
  for (int32_t* p : {&d.iNcAttivo, &d.iNcEmail, &d.iNcColSfo, &d.iNcColArt, &d.iNcScadenza, &d.iNcCatRic, &d.iNcCondPag,
                     &d.iNcRicRapd, &d.iNcTabPrz})
    *p = TrovaCampoDef(archivio, *p);
  // Must follow the loop, because the check against Arita makes sense only for a physical number.
  d.EsisteCampoRicercaRapidaOk = ControllaNumCampo(d.iNcRicRapd, archivio->Arita);
  AggiornaRicercaRapida(archivio);
}

// Renames a physical field in memory and lets the predefined name follow it, so that the field
// keeps its role. The structure file is not written here; only the names file may be, through
// RinominaCampoDef.
void ImpostaNomeCampo(RecArchivio* archivio, int n, const std::string& nome) {
  if (!archivio || n < 1 || n > MaxCampiArchivio) return;
  std::string& campo = archivio->DatiCampi[static_cast<size_t>(n)].NomeCampo;
  // A copy is needed: campo is a reference to the name about to be overwritten, and the old text
  // is what finds the predefined name.
  const std::string vecchio = campo;
  campo = TogliSpazi(nome);
  if (campo == vecchio) return;
  RinominaCampoDef(archivio, vecchio, campo);
  // When no predefined name followed, the link is rebuilt all the same: the field may have
  // stopped (or started) playing a role under its new name.
  AggiornaCorrCampiDef(archivio);
}

// Carries a field's new name over to the predefined name equal to the old one. If "Peso" becomes
// "Peso netto", predefined name 48 of an item archive changes too, and the field goes on being
// linked as 48.
void RinominaCampoDef(RecArchivio* archivio, const std::string& vecchio, const std::string& nuovo) {
  // An empty new name is refused: it would wipe the predefined name, and with it the only text by
  // which the role can find a field again.
  if (!archivio || vecchio == nuovo || TestoVuoto(nuovo)) return;
  for (int n = 1; n <= MaxNomiCampiDef; ++n) {
    std::string& nome = archivio->NomeCampiDef[static_cast<size_t>(n)];
    // The comparison is exact, and only the first match is renamed, saved and relinked.
    if (nome == vecchio) {
      nome = nuovo;
      SaveNomeCampiDef(archivio);
      AggiornaCorrCampiDef(archivio);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Default attributes

int TrovaLunghCampoDefTipo(int n, int famiglia) { return qoArcDef::VoceFamiglia(n, famiglia).Lungh; }

int TrovaLunghCampoDef(int n, const RecArchivio* archivio) {
  return TrovaLunghCampoDefTipo(n, TrovaFamigliaArchivio(archivio));
}

// Here the clients are the fallback for every type but items and suppliers, unlike
// TrovaNomeDefAnagrafica. The type matters: 31 is a number with format 10 for suppliers
// ("Fatturato Medio") but plain text for clients ("Scadenza"). An unknown number gives 0 and 0,
// the same as a text field.
void TrovaFormatoCampoDef(int n, Tarchivio tipo, int32_t& tipoValore, int32_t& formato) {
  const qoArcDef::CampoDef& v = tipo == AArticoli78 ? qoArcDef::Voce(qoArcDef::DefArticoli, n)
                      : tipo == AFornitori7 ? qoArcDef::Voce(qoArcDef::DefFornitori, n)
                                            : qoArcDef::Voce(qoArcDef::DefClienti, n);
  tipoValore = v.Tipo;
  formato = v.Formato;
}

// 0 is returned both for a field without a colour and for a number outside the table.
int32_t TrovaColoreCampoDef(int n, const RecArchivio* archivio) {
  return qoArcDef::VoceFamiglia(n, TrovaFamigliaArchivio(archivio)).Colore;
}

// Page 0 does not prove that the number is unknown, since many real fields have it as well.
int32_t TrovaPaginaCampoDef(int n, const RecArchivio* archivio) {
  return qoArcDef::VoceFamiglia(n, TrovaFamigliaArchivio(archivio)).Pagina;
}
