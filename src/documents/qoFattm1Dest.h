#pragma once
// The recipient of a document and the header defaults (routines of the header unit): a new
// document takes its client (sales kinds) or supplier (purchase kinds) from the search window and
// fills the header from the recipient's master record and the kind's parameters; a stored one
// makes the recipient in its key current again. The recipient's fields are read by their
// predefined numbers: 1 name, 2 its continuation, 3 address, 4 town, 5 province, 6 postcode,
// 7 region, 9 VAT number, 10 tax code, 14 balance, 15 turnover, 16 last supply date, 18 credit
// limit, 19 due-date code, 20 discount, 21 price list, 22-24 categories (suppliers: posting code,
// active flag, notes), 25-27 goods destination, 33-34 the supplier's and 43-44 the client's
// withholding and contribution, 47 packaging-contribution exemption.
#include <cstdint>
#include <string>

struct RecArchivio;

// What the other document windows read of the recipient.
struct RecDestinatarioDoc {
  double FidoDestinatario = 0;         // "Fido Concesso"
  double SaldoDestinatario = 0;        // "Saldo Attuale"
  std::string NotaDestinatario;        // the text of the archive's notes field
  bool MostraNotaDestinatario = false;  // the note is marked for the current kind
  // The archive and record text of the recipient read last (LeggiCampoDestinatario reads them).
  RecArchivio* Archivio = nullptr;
  std::string TestoDestinatario;
};
extern RecDestinatarioDoc DestinatarioDoc;

// Attaches the recipient to the current document (ChiaveDoc, TestataDoc); false when nobody was
// chosen, or when the document must exist (deveEsistere) and has no recipient ("Documento n." +
// number + " inesistente"). nuovoDestinatario tells that the recipient was chosen now; with
// nuovaTestata a chosen recipient also starts a new header (dates, number, the kind's charges).
bool ScegliDestinatarioDocumento(RecArchivio* archivio, bool& nuovoDestinatario, bool deveEsistere,
                                 bool nuovaTestata);
// The header part of a new document: progressive, today's dates (with impostaDate), the number
// when the kind initialises it, marks and postings cleared.
void InizializzaTestataNuova(bool impostaDate);
// TestataDoc's number for progressive n: n, also as plain digits, when the kind initialises the
// number ("Inizializzare il numero documento durante l'inserimento"), else 0 and no text.
void NumeraTestataNuova(int32_t n);
// The header's discounts from the recipient's "Sconto" when the kind takes the header's discount.
void LeggiScontiDestinatario();
// Replaces the recipient of the document (asking first unless senzaDomanda); number, dates and
// totals stay; with nobody chosen the old recipient stays.
void CambiaDestinatario(bool senzaDomanda);

// Predefined field n of the recipient read last, trimmed (empty when the archive lacks it).
std::string LeggiCampoDestinatario(int n);
int LeggiCampoDestinatarioIntero(int n);
double LeggiCampoDestinatarioNumero(int n, int formato);

// DestinatarioDoc back to its start.
void AzzeraStatoDestinatarioDoc();
