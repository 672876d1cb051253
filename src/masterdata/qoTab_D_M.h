#pragma once
// The goods destinations of a client: a small text table per client in the archives folder
// ("Dm_" + internal code + "_" + archive number + ".tab"), edited and chosen in the window
// "Tabella Destinazione Merce". Two lines per destination:
//   1. name|address|town| (and, with the point-of-sale code column, code|), "|" inside a value
//      turned into a space, trimmed and without control characters;
//   2. the comment, trimmed and without control characters.
// The table is written aside and renamed over the old one, so a failed write leaves it whole.
#include <string>
#include <vector>

// A destination's text from its cells (name, address, town, [code]).
std::string TestoDestinazione(const std::vector<std::string>& celle);

struct RecDestinazioni {
  bool ConfermatoOk = false;  // a destination was chosen
};
extern RecDestinazioni Destinazioni;
void AzzeraDestinazioni();

// Shows the table and returns in risultato the chosen destination's text; it stays attuale when
// nothing is chosen. Nothing happens when the name is empty or begins with ".". True when chosen.
bool ScegliDestinazioneMerce(const std::string& titolo, const std::string& tabella, const std::string& attuale,
                             std::string& risultato);
