#pragma once
// Amounts in Italian words (cheques, receipts, documents) and title case of names typed in
// capitals. Texts are Windows-1252 bytes.
#include <string>

void NumeroInLettere(std::string& testo, double x);
std::string ImportoInLettere(int codice, int tipo, double x);
std::string MaiuscoleIniziali(const std::string& testo);
std::string MaiuscoleInizialiParole(const std::string& testo);
std::string MaiuscoleInizialiRomani(const std::string& testo);
std::string ArticoliMinuscoli(const std::string& testo);
bool TestoRomano(const std::string& testo);
