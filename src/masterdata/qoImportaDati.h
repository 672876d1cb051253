#pragma once
// Import of item data from a fixed-width text file: new items whose key is not in the archive, or
// the chosen items updated from the lines whose key matches them. The key is the item code, a
// supplier code (any of the archive's repeated supplier-code fields) or the barcode.
//
// Parameter file (".ida" in the program folder, text, one value a line, flags 1/0):
//   1 data file; 2 code prefix; 3 key choice 0..2; 4-33 thirty "0"; 34 "#Fine#";
//   35 prefix box; 36 confirm each; 37 skip first; 38 lines to skip; 39-68 thirty "0"; 69 "#Fine#";
//   per field row: the cells of columns 2 to the last (5 importing, 3 updating), nine "0", the
//   field's name, "#Fine#"; last: thirty "0" and "#Fine#". The reader skips to the marker after
//   each group, so a row's cells beyond this table's columns are dropped; the name is the line
//   before the row's marker whichever mode wrote it (an earlier version wrote "0" there and skips
//   it). Rows whose names no longer stand at their positions are matched by name (qoImpCampi).
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/qoglArch.h"
#include "masterdata/qoImpCampi.h"
#include "masterdata/qoinseriCodice.h"

inline constexpr const char* FineDatiIda = "#Fine#";
constexpr int ColonneImportaArt = 7, ColonneAggiornaArt = 5;

using RigaCampoIda = std::array<std::string, ColonneImportaArt>;

struct RecParIda {
  std::string NomeFileDati;
  std::string Prefisso;
  int32_t Chiave = 0;  // 0 item code, 1 supplier code, 2 barcode
  bool PrefissoOk = false, ConfermaOk = false, SaltaOk = false;
  int32_t Salta = 0;
  // Rows 0 (headings) to n; columns 0 "N", 1 name, 2 from, 3 length, 4 read S/N, 5 init S/N, 6 constant.
  std::vector<RigaCampoIda> Campi;
  int32_t Colonne = ColonneImportaArt;
  // Not stored: the rows of the file read that moved or found no field (those that read or
  // initialise a field), to be shown before a run.
  std::vector<RigaCampoCambiata> Cambiate;
};

void InizializzaCampiIda(const RecArchivio* archivio, RecParIda& p, bool importa);
// The parameter name with ".ida" in the program folder.
std::string PercorsoParIda(const std::string& nome);
// Nothing is read, silently, from a missing file; a bad number gives "Dati numerici errati in: path".
// The rows go to p's fields as AbbinaCampiSalvati matches them to the names of p's table (column
// 1); a field that takes no row is left blank.
bool LeggiParIda(const std::string& percorso, RecParIda& p);
// "Nel salvataggio dei parametri d'importazione (path)" when it cannot be written.
bool SalvaParIda(const std::string& percorso, const RecParIda& p);

class TImportaArticoli {
 public:
  TImportaArticoli(RecArchivio* archivio, const RecParIda& p, bool importa);
  // The whole run; false when the data file could not be opened.
  bool Esegui();
  void ImpostaRiga(const std::string& riga) { riga_ = riga; }
  std::string ValoreCampo(int r);
  ELEM* CercaArticoloChiave(const std::string& chiave, bool& trovato);

  std::function<void(const std::string& riga, int n)> Monitor;
  int Contatore = 0, Inseriti = 0, Aggiornati = 0;
  // The values left out because they are wider than their field: the line and the message.
  std::vector<std::string> NonEntrati;
  // The lines left out whole because a numeric field's value is not a number: the line and why.
  std::vector<std::string> NonNumerici;
  // The lines left out whole because they give a VAT code the VAT table does not hold: the line
  // and the element.
  std::vector<std::string> IvaRifiutate;
  // The numeric values (prices) an empty cell of the list blanked: the line, the key, the field
  // and the value it held.
  std::vector<std::string> Svuotati;
  // New items left out because their code is a deleted item's still at work: the line and why.
  std::vector<std::string> CodiciOccupati;
  // Items found by another key whose new code could not be carried (RiportaCodiceElemento): the
  // line and why; left out whole.
  std::vector<std::string> CodiciNonRiportati;
  bool ErroreNumerico = false, Stop = false;
  int CampoChiave = 0, CampoAltroCodice = 0, CampoDescrizione = 0;

 private:
  void Indicizza();
  void Inserisci(const std::string& chiave);
  // False when the value does not fit its field: left out, listed in NonEntrati.
  bool ScriviValore(int r, const std::string& valore);
  // False, with the line listed in NonNumerici, when a value of valori (by field) meant for a
  // numeric field does not read as a number.
  bool NumeriLeggibili(const std::vector<std::string>& valori, const std::string& chiave);
  // False, with the line listed in IvaRifiutate, when the VAT code among valori is not in the
  // VAT table; elemento names the item the line is for.
  bool IvaAmmessa(const std::vector<std::string>& valori, const std::string& elemento);
  void Aggiorna(ELEM* e, const std::string& chiave);
  bool Conferma();

  RecArchivio* a_;
  RecParIda p_;
  bool importa_;
  std::string riga_, testo_;
  bool letto_[MaxCampiArchivio + 1] = {}, iniz_[MaxCampiArchivio + 1] = {};
  std::vector<int> campiChiave_;  // the fields searched, in order
  std::vector<std::unordered_map<std::string, ELEM*>> indici_;
  bool indicizzato_ = false;
  TCodiciOccupati occupati_;
};

// Opens the window "Importa Dati Articoli" on the items archive.
void ApriImportaDatiArticoli(RecArchivio* archivio, bool importa);
