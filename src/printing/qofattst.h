#pragma once
// Printing of documents with posting: the choices of the print window, the cash-journal rows kept
// as one text, the module chosen for a document, and the print pass that, for sales invoices and
// delivery notes, posts each document once to stock, statement, due dates and cash journal before
// printing it.
//
// Header bytes used: Aggiornamenti holds the postings done (bit 1 stock, 2 statement, 3 cash
// journal, 4 due dates), SegniUscita the outputs (bit 1 printed, 2 PDF, 3 e-mail). A bit is set
// only when its posting (or the print) went through, and printing never clears one.
//
// Order of a pass: the printer first (none there: the user is told and nothing at all happens;
// the dialog cancelled: posting alone only after "Confermi solo aggiornamento"), then document by
// document. A document that may be posted is read, posted, printed and written back while this
// station holds its named lock (the one the document window holds while it is open), so a second
// station printing it at the same moment finds the flags the first one set and asks "già
// scaricato" instead of posting again.
#include "common/qoServizi.h"
#include <cstdint>
#include <functional>
#include <string>

// One cash-journal row: A "Imponibile", B "Imposta", C "Totale".
struct RigaPrimaNotaSt {
  bool Attiva = false;
  std::string Codice;  // movement code
  std::string Conto;   // account list item: its number in the first three characters
};

// What the window offers the pass.
struct RecScelteStampaDoc {
  bool Magazzino = false, EstrattoConto = false, PrimaNota = false, Scadenzario = false;
  RigaPrimaNotaSt Righe[3];
  bool Singolo = true;  // one document (Numero), else the range Da..A
  int32_t Numero = 0, Da = 0, A = 0;
  std::string Moduli[6];  // the six module names
  int ModuloAttivo = 1;   // 1..6
};

struct RecStatoFattSt {
  RecScelteStampaDoc Scelte;
  bool SoloAggiornamento = false;  // post without printing
  bool VerboAggiorno = false;      // progress texts say "Aggiorno" instead of "Stampo"
};
extern RecStatoFattSt StatoFattSt;

// The steps of the pass that reach files or the user; tests replace them, the program keeps the
// defaults set by AzzeraStatoFattSt.
struct RecPassiStampaDoc {
  Servizio<bool()> StampanteDisponibile{"StampanteDisponibile"};                   // a printer (or the headless record) takes jobs
  Servizio<bool()> DialogoStampante{"DialogoStampante"};                       // false when cancelled
  Servizio<void(int32_t numero)> LeggiDocumentoStampa{"LeggiDocumentoStampa"};     // the document into TestataDoc/ListaRigheDoc
  Servizio<bool(int tipoMovimento)> RegistraMagazzino{"RegistraMagazzino"};     // true when posted
  Servizio<bool(double dare, double avere, const std::string& descrizione)> RegistraEstrattoConto{"RegistraEstrattoConto"};
  Servizio<bool(double importo, const std::string& indirizzo, const std::string& banca, int32_t dataPagamento)>
      RegistraScadenze{"RegistraScadenze"};
  Servizio<bool(int giorno, int mese, int anno, const RigaPrimaNotaSt& riga, const std::string& annotazione,
                     double importo)>
      RegistraRigaPrimaNota{"RegistraRigaPrimaNota"};
  Servizio<bool()> SalvaTestata{"SalvaTestata"};
  Servizio<bool(const std::string& modello)> StampaModello{"StampaModello"};
};
extern RecPassiStampaDoc PassiStampaDoc;

// Cash-journal rows <-> "S|code|acc|S|code|acc|S|code|acc|" (a "|" inside a field becomes a space).
// "Salva in default" keeps them in the preferences (UltFattSt.FattStUltimo); empty: the initial rows.
std::string CreaTestoPrimaNota(const RigaPrimaNotaSt righe[3]);
void LeggiTestoPrimaNota(const std::string& testo, RigaPrimaNotaSt righe[3]);
// All ticked, code "EIF01", accounts "04", "05", "06".
void ImpostaPrimaNotaIniziale(RigaPrimaNotaSt righe[3]);
// false when the cash journal is ticked, a ticked row lacks account or code and the user says no
// to "Conti Prima Nota non definiti. Continuo".
bool ControllaContiPrimaNota(const RecScelteStampaDoc& scelte);

// The four postings in the order of the ticks (stock, statement, cash journal, due dates): the
// area each writes, and whether the current user may make it (the change right of the document's
// kind and of that area). AreaRegistrazioneNegata: the area whose right is missing (0: none).
int AreaRegistrazione(int i);
int AreaRegistrazioneNegata(int i);
// The choices with every posting the user may not make dropped.
RecScelteStampaDoc ScelteConsentite(const RecScelteStampaDoc& scelte);

// Preset of the posting ticks from the kind's defaults; with a document (flags != 255) a posting
// already done comes unticked, and so does one the user may not make. visibili: which of the four
// ticks the window shows.
void ImpostaSceltePredefinite(int flags, const bool visibili[4]);
// The layout file of module n (n < 1: the active one) with the extension "Pdp". With the setting
// that ties modules 1 and 2 to invoice types, a deferred sales invoice asked with module 1 gets
// module 2; module 6 is never replaced.
std::string NomeModelloAttivo(int n);
// Adds output bit n to the header; nothing for customer orders handled for production.
void SegnaUscitaDocumento(int n, bool& cambiato);
// First and last number of the choice; true when the range is empty.
bool LeggiIntervalloDocumenti(int32_t& primo, int32_t& ultimo);
// "Fattura PA": the e-invoice window for each document of the range (unseen after the user chose
// so); the documents written without errors are told in one message.
void CreaXmlDocumenti();
// The question for an already posted document (name cut at 56, all at 95).
std::string DomandaGiaScaricato(const std::string& nome);

// The print pass over the chosen numbers. soloMagazzino posts the stock alone, without asking;
// soloStampa (the second pass for module 6) prints and posts nothing. False when the pass ended
// before its first document (no printer, dialog cancelled, empty range): nothing was done.
bool StampaRegistraDocumenti(const std::string& modello, bool senzaDialogo, bool soloMagazzino,
                             bool soloStampa = false);

void AzzeraStatoFattSt();

// The window. ApriStampaDocumenti opens it on a kind in a mode (0 export, 1 print, 2 Filconad,
// 3 and 4 e-invoice) from the working year; StampaDocumentoNumeroFinestra on one document.
void ApriStampaDocumenti(int tipo, int modo);
void StampaDocumentoNumeroFinestra(int tipo, int numero, int modo);
// Name, caption and ticks of the single document chosen in the open window.
void AggiornaDatiDocumento();
// Each chosen document written as PDF through the layout modello. destinazione 0 asks the name (a
// single document then says "File " + name + " creato"), 1 names it from the document, 2 likewise
// for e-mail; cartella 1 is the digital-documents folder, else the exchange folder; copia marks the
// sixth module's file ("-B"). The exchange folder sets the PDF bit of the header (the e-mail run
// the e-mail bit), only for a file written.
void CreaPdfDocumenti(const std::string& modello, int destinazione, int cartella, bool copia);
// With "Crea anche il PDF" ticked, one PDF per chosen document in the digital-documents folder,
// without asking, message or header change.
void CreaCopiaPdf();
// The document windows reach the print window through ServiziStampaDoc.
void RegistraServiziFattSt();
