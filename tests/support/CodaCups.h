#pragma once
// A CUPS scheduler of the test's own (its files in a temporary folder, a local socket given to lp
// and lpstat through CUPS_SERVER) with one pass-through queue "Prova" on a file device: what is
// printed to it lands, as the PDF it was, in FileStampa(). The print layer is switched to real
// printing while the queue lives.
#include <string>
#include <sys/types.h>

namespace qortest {

class CodaCups {
 public:
  CodaCups() = default;
  CodaCups(const CodaCups&) = delete;
  CodaCups& operator=(const CodaCups&) = delete;
  ~CodaCups();
  // Starts the scheduler and adds the queue; false with the reason in errore.
  bool Avvia(std::string& errore);
  // The jobs the scheduler has completed; Attendi waits (up to 20 s) until n are.
  int LavoriCompletati() const;
  bool Attendi(int n) const;
  std::string FileStampa() const { return cartella_ + "uscita/stampa.prn"; }
  std::string Diagnosi() const;
  // What a command writes, its errors included.
  static std::string Uscita(const std::string& comando);

 private:
  std::string cartella_, socket_;
  pid_t pid_ = -1;
};

}  // namespace qortest
