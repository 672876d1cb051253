#pragma once
// The login dialog: user name and password.
#include <string>

// The name every administrator login uses.
extern const char* const NomeAmministratore;

// Shows the login dialog proposing nome; true when the user confirmed with "OK", and then
// nome and password hold what was typed, trimmed and in upper case. On "Annulla" both are left alone.
bool ChiediUtentePassword(std::string& nome, std::string& password);
