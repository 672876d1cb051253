#pragma once
// Start-up of the program: its folder and the files it ships with.
#include <string>

// The program folder when none is given: ~/.local/share/qorvane/ (XDG_DATA_HOME when set).
std::string CartellaProgrammaPredefinita();

// Makes the program folder (with its default data folder "Archivi") when missing and lays into it
// the shipped files of `risorse` that it does not have yet; files already there are never touched.
// False, with the reason in `errore`, when the folder cannot be made.
bool PreparaCartellaProgramma(const std::string& cartella, const std::string& risorse, std::string& errore);

// Reads the settings in the order the program has always read them: the preferences
// "qoultima.dat", the system settings "qoSys.dat" (with the working folders and, in network use,
// the shared "qoSysMul.dat"), then the shared settings "qouMulti.dat" of the data folder, which is
// made when missing. Each file missing keeps its defaults.
void CaricaImpostazioniAvvio();
// What the program keeps when it ends: the preferences and last-used values.
void SalvaImpostazioniChiusura();
