#pragma once
// The archive structure editor: lengthens, deletes, adds and moves the fields of a master-data
// archive one step at a time, every record following the new layout; a fifth mode only lets the
// user pick a field (other windows use it).
#include <cstdint>
#include <string>

struct RecArchivio;

// The editor's modes.
enum ModoStruttura { kStrLunghezza = 1, kStrElimina, kStrAggiungi, kStrSposta, kStrScegli };

// Limits of a layout.
inline constexpr int kMaxCampiStruttura = 240;
inline constexpr int kMaxLunghCampo = 99;
inline constexpr int kMaxLunghRecord = 2032;

struct StatoArchst {
  int Modo = 0;
  bool StrutturaModificata = false;  // cleared at each opening
  std::string CampoScelto, NomeScelto;  // the mode-5 result (number as text, name), blank for none
  // Value kind and format code brought over by the predefined-field button, kept for the run.
  int32_t TipoValoreDef = 0, FormatoDef = 0;
  bool SecondoClicSposta = false;  // mode 4: the next click sets the final position
};
extern StatoArchst StatoStruttura;
void AzzeraStatoArchst();

// Opens the editor on the archive in a mode (1 to 5). Modes 1 to 4 refuse on a client station of
// a network installation; every mode needs the archives of the kind and the right to change area 16.
void ApriStrutturaArchivio(RecArchivio* archivio, int modo);
// Picks a field (mode 5): its number, 0 when none was picked.
int ScegliNumeroCampo(RecArchivio* archivio);
// Picks a field (mode 5) and opens its code table for editing.
void ScegliTabellaCampo(RecArchivio* archivio);

// One step of modes 1 to 4 on the archive, with the values already brought into range:
// campo the field or position, valore the new length (modes 1 and 3) or the final position
// (mode 4), nome the name of an added field. The records are rewritten to the new layout; on
// any failure the archive stays as it was. True when the archive changed.
struct PassoStruttura {
  int Modo = 0;
  int Campo = 0;
  int Valore = 0;
  std::string Nome;
};
bool ApplicaPassoStruttura(RecArchivio* archivio, const PassoStruttura& passo);
// The record length: the end of the last field.
int LunghezzaRecordStruttura(const RecArchivio* archivio);
// The work file of a step, in the program folder.
std::string PercorsoFileStruttura();
