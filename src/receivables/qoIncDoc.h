#pragma once
// The collection window "Incasso Documento" (client side, sales invoices) or "Pagamento Fatture
// Acquisto" (supplier side): amount, date, kind, in full or on account, cash-journal accounts and
// codes, statement and commission; on confirmation the posting of the collection runs.
#include <string>

struct RecArgomentiIncasso {
  std::string Riferimento;   // the document number, or the list of references of several documents
  std::string TestoNumero;   // the number as shown
  std::string TestoData;     // the document date (one document)
  bool TuttiContabilizzati = false;
  bool ClientiDiversi = false;
  bool Multiplo = false;
  bool Modifica = false;
  std::string Pagato;        // the amount already paid (may be blank)
  std::string Importo;       // the document amount, or the open amounts of the list
  std::string Nome;          // the counterpart's name (or names)
};

// Opens the window on the current document kind (1: sales invoices, the client side). True when the
// user confirmed (the collection was registered, changed or cancelled).
bool ApriIncassoDocumento(const RecArgomentiIncasso& a);
