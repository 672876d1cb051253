#pragma once
// The data folder of the tests that post sales documents and read back what the postings wrote:
// every working folder in it with the shipped cash accounts, and the statement and cash cards
// read from the files.
#include <cstdint>
#include <string>

#include "documents/qoCancDc.h"
#include "support/TestEnv.h"

struct RecArchivio;

namespace qortest {

// Documents, journals, archives, statements, due dates and cash journal all in dati, the cash
// accounts "Conti.Dat" of the test data; separate cards per account, no statement update of the
// archives, no due dates in the statements or bank receipts among them. False, with a test
// failure, when the accounts could not be copied.
bool CartelleRegistrazioni(const std::string& dati);
// Dare - Avere of the living statement movements of client `cliente` in dati's "EstCon1.ARC".
std::string SaldoCliente(const std::string& dati, int32_t cliente);
// The sum of the amounts on the card of account `conto` for month `mese` of year `anno` (two
// digits of the card's name).
std::string SommaScheda(const std::string& dati, int conto, int mese, int anno);

// A data folder set up as above for sales documents of year `anno`, series A of the immediate
// invoices active, the warehouse undo finding the postings' own movements; clients Rossi (1) and
// Bianchi (2), supplier Verdi, a printer that prints. The items archive is the test's own.
class RegistrazioniTest : public ArchiviTest {
 protected:
  explicit RegistrazioniTest(int anno) : anno_(anno) {}
  virtual RecArchivio* Articoli() = 0;
  void SetUp() override;
  void TearDown() override;
  // The detail window as the entry road opens it on a stored document.
  static void PreparaDettaglio();
  // The posting bits of document n of the current kind as its header holds them (-1: unread).
  static int Aggiornamenti(int32_t n);
  static inline std::string dati_;

 private:
  int anno_;
  TCancellaMovimentiDocMag hook_;
};

}  // namespace qortest
