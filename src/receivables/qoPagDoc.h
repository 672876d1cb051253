#pragma once
// The free collection or payment "Registra Movimento": a collection from a client or a payment to a
// supplier not tied to a document, written to the counterpart's account statement and, when asked,
// to the cash journal on one or two accounts.
class TFormPagDoc;

// tipo 1 clients, any other suppliers. True when a movement was registered.
bool ApriRegistraMovimento(int tipo);
// Writes the movement from the window's values (after its checks at OK): the cash rows and the
// statement movement in one posting, both or neither, their files taken first (a busy one asked
// about before anything is written). False, the user told, when nothing was written.
bool RegistraMovimentoLibero(TFormPagDoc& f);
