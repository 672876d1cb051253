#pragma once
// Predefined fields of an archive: the roles (item code, client name, current quantity ...) that
// the rest of the program finds whatever the layout. A physical field plays predefined field n
// when its name equals the predefined name n, case ignored; DAT.CorrCampiDef caches the link.
// The names in force are kept in NAME.NCD in the archives folder, 90 lines.
#include <cstdint>
#include <string>

#include "archive/qoglArch.h"

void SaveNomeCampiDef(RecArchivio* archivio);
// Built-in names, then the ".NCD" file (a missing file keeps the built-in names, missing lines
// at its end read as empty), then the link.
void LoadNomeCampiDef(RecArchivio* archivio);

// Built-in names: items 1 to 72, clients 1 to 52, suppliers 1 to 36; empty beyond.
std::string TrovaNomeDefArticoli(int n);
std::string TrovaNomeDefArchivio(const RecArchivio* archivio, int n);
// Client names for AClienti7 and APersonale78, supplier names otherwise; "Libero" without a name.
std::string TrovaNomeDefAnagrafica(int n, Tarchivio tipo);
// "68 - Quantità Disponibile".
std::string FormattaNomeDefNumero(int n);
void CaricaNomiCampiDef(RecArchivio* archivio);

// The first physical field whose name equals predefined name n (case ignored); 0 when none.
int TrovaCampoDaNomeDef(const RecArchivio* archivio, int n);
void AggiornaCorrCampiDef(RecArchivio* archivio);
void ImpostaCampiSpeciali(RecArchivio* archivio);
// Renames physical field n; the predefined name that carried the old name follows it.
void ImpostaNomeCampo(RecArchivio* archivio, int n, const std::string& nome);
void RinominaCampoDef(RecArchivio* archivio, const std::string& vecchio, const std::string& nuovo);

// Default attributes that a predefined field receives when it is added to a layout.
int TrovaLunghCampoDefTipo(int n, int famiglia);
int TrovaLunghCampoDef(int n, const RecArchivio* archivio);
// Value kind (0 text, 1 number, 2 date) and number-format code.
void TrovaFormatoCampoDef(int n, Tarchivio tipo, int32_t& tipoValore, int32_t& formato);
int32_t TrovaColoreCampoDef(int n, const RecArchivio* archivio);
int32_t TrovaPaginaCampoDef(int n, const RecArchivio* archivio);
