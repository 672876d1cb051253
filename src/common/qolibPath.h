#pragma once
// Folders, file names, extensions and the few file operations every unit shares. On disk the
// separator is "/"; folder settings stored with "\" are turned into "/" when resolved. A folder
// setting that begins with "." lies under the program folder; a name without a folder lies in
// the program folder.
#include <cstdint>
#include <string>

#include "common/qoCartProg.h"  // the program folder that names without a folder lie in

std::string RisolviCartella(const std::string& percorso);
std::string UnisciPercorso(const std::string& cartella, const std::string& nome);
std::string UnisciPercorsoRelativo(const std::string& cartella, const std::string& nome);
std::string UnisciPercorsoEstensione(const std::string& cartella, const std::string& nome, const std::string& est);
std::string UnisciSottocartella(const std::string& cartella, const std::string& sotto);
std::string CartellaPdf(const std::string& cartella);
std::string CartellaDocPdf(const std::string& cartella);
std::string RisolviCartellaImpostata(const std::string& impostazione);
std::string ScegliCartellaEsistente(const std::string& cartella, const std::string& predefinita);
std::string CartellaSuperiore(const std::string& cartella);
void CambiaCartellaProgramma();
std::string EstraiNomeFile(const std::string& percorso);
std::string EstraiCartella(const std::string& percorso);

// Extensions: the part after the last "." that has at most 7 characters after it.
int PosizioneEstensione(const std::string& nome);
std::string TogliEstensione(const std::string& nome);
std::string EstraiEstensione(const std::string& nome);
std::string EstensioneOPredefinita(const std::string& nome, const std::string& predefinita);
std::string ImpostaEstensione(const std::string& nome, const std::string& est);
std::string AggiungiEstensione(const std::string& nome, const std::string& est);
std::string CambiaEstensione(const std::string& nome, const std::string& est);

// Texts into file names.
std::string PulisciNomeFile(const std::string& testo);
std::string EstraiNomeBase(const std::string& percorso);
std::string CreaNomeFile(const std::string& testo);
std::string TitoloNomeFile(const std::string& percorso);

// Files.
void CancellaFile(const std::string& nome);
bool RinominaFile(const std::string& vecchio, const std::string& nuovo);
bool RinominaEstensione(const std::string& nome, const std::string& est);
// Copies a text file line by line. Nothing (false, no message) when the source cannot be read;
// a target that cannot be written whole keeps what it held and is named in an error. True when
// the target holds the copy.
bool CopiaFileTesto(const std::string& origine, const std::string& destinazione);
int64_t DimensioneFile(const std::string& nome);
