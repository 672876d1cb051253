#pragma once
// The postings of this station whose commit began and has not ended, kept in its program folder
// (never shared) beside the posting counter: each journal's number and the name the system gives
// it. An entry is written and forced before the journal's records are, and goes only once the
// journal's removal is forced; so after a kill or a power cut a station knows every journal it
// began and did not end, and finds it by name, whatever else the shared folder holds, and a journal
// of its own that is not listed here (once the list began) belongs to a posting that ended.
//
// The file: a header ("QRA1", the first number the list covers, a CRC), then records (length, CRC,
// body) one after another: 'A' number path (begun), 'E' number (ended); zeros after them up to
// the file's size (4 KB), so that each record is written and forced in place, changing no size.
// A record cut short by a power cut was never acted on, and ends what is read. Once a record has no
// room left the list is written again aside with the pending entries alone and put in place; it is
// read within a bound. Earlier versions of the list (appended past its records, cut back to its
// header when nothing was pending) read this one and are read by it.
#include <cstdint>
#include <string>
#include <vector>

namespace giornaliaperti {

struct TAperta {
  uint64_t Numero = 0;
  std::string Percorso;  // the journal, as the system names it
};

struct TAperte {
  bool Letto = false;  // the list exists and its header is whole
  uint64_t Dal = 0;    // the first number it covers: numbers below it are not known to it
  std::vector<TAperta> Voci;
  bool Contiene(uint64_t numero) const;
};

// The list's file in the station's program folder (folder as the system names it).
std::string FileAperte(const std::string& cartellaProgramma);
// Posting numero, whose journal is percorso, begins its commit: written and forced. False when it
// cannot be (the commit is then refused: its journal would not be found by name).
bool Apri(const std::string& file, uint64_t numero, const std::string& percorso);
// Its journal's removal was forced: the entry goes (forced too, so that a copy of the journal put
// back later is known for one of a posting that ended).
void Chiudi(const std::string& file, uint64_t numero);
TAperte Leggi(const std::string& file);
// A file of the station's own (regular, no link in its place) opened and locked, shared to read or
// alone to write, so that the station's processes take their turns at it; -1 with errno when it
// cannot be.
int ApriBloccato(const std::string& file, bool crea, bool scrivere);

}  // namespace giornaliaperti
