#pragma once
// Posting of a confirmed collection of sales documents (client side) or payment of purchase
// invoices (supplier side): the collection data of each document header, the cash-journal rows on
// one or two accounts (and the VAT row of VAT on a cash basis), the account-statement movements,
// the agents' commissions and the withholding-tax due date.
//
// The collection window fills one request record (RecIngressiIncasso) with what the user entered
// and the state it was opened with; the routines below read only that record and write only
// through the posting routines of the archive layer (RegistraPrimaNota, RegistraMovimentoEC,
// AggiungiScadenza, SalvaTestataDocumento), inside one posting for the whole request.
#include <cstdint>
#include <string>
#include <vector>

struct RecArchivio;

// What the collection window hands over. An option counts only when its box was visible too; the
// window leaves the box of an option that does not apply hidden.
struct RecIngressiIncasso {
  // Controls
  std::string Edit1;          // the number(s) of the document(s) as shown
  std::string Edit2;          // entered amount (FormatoImporti)
  std::string Edit3;          // how it was collected or paid
  int Giorno = 0, Mese = 0, Anno = 0;  // DateTimePicker1: the collection date
  bool RadioButton1 = true;   // "a Saldo" (else "in Acconto"); counts while hidden too
  bool CheckBox_pn1 = false;  // "Aggiorna prima nota"
  std::string ComboBox_pn1, Edit_pn1, Edit2_pn1;  // account 1: description, movement code, amount
  bool CheckBox_pn2 = false;  // "Conto 2°"
  std::string ComboBox_pn2, Edit_pn2, Cb_Edit2_pn2;  // account 2
  bool Cb_Edit2_pn2Visibile = false;
  std::vector<std::string> Cb_Edit2_pn2Elenco;  // the drop-down list of the second amount
  bool CheckBox2 = false;     // "Aggiorna provvigione Agente" (client side only)
  bool CheckBox3 = false;     // "Aggiorna estratto conto"
  bool CheckBox4 = false;     // "Raggruppare in un'unica registrazione"
  bool CheckBox_simp = false; // "Suddividere l'importo nell'estratto conto per ogni doc."
  bool CheckBox_Segn = false; // "---> Segnare i movimenti nell'e/c"
  std::string Label1;         // "N. doc. " + the document list

  // Request state
  bool Clienti = true;        // client side (sales invoices); false: supplier side
  RecArchivio* Archivio = nullptr;  // the side's archive (clients or suppliers)
  bool Multiplo = false;      // several documents
  bool ClientiDiversi = false;  // several documents of different clients
  bool Modifica = false;      // opened on an existing collection: changed by the difference
  bool Annulla = false;       // the cancel button pressed in modify mode
  std::string ElencoDocumenti;  // the document list text (references split by LeggiRiferimentoDoc)
  int32_t Numero = 0;         // the current document's progressive number (one document)
  std::string DataDocumento;  // the document date text (one document)
  std::string NomeChiamante;  // "Cl: " or "For: " + the caller's name
  std::string UltimoTipo;     // the last kind text chosen (with its account and code brackets)
  // The collection state of document Numero's header as the window showed it: the posting rereads
  // the header under the posting lock and refuses when another station changed it meanwhile.
  struct Mostrata {
    bool Letta = false;
    double ImportoPagamento = 0;
    int Incassato = 0;
    int GiornoPag = 0, MesePag = 0, AnnoPag = 0;
  } TestataMostrata;
  // "Apri Scadenze": the due-date card opens once the collection is posted; a refusal says the due
  // dates were left as they were (and then RifiutoDetto).
  bool ApriScadenze = false;
  mutable bool RifiutoDetto = false;
};

// Posts the whole request (called once after the window closed with confirmation), all of it or
// nothing: the files every document writes (the document itself, cash cards, statements, the
// withholding register) are taken first, a busy one waited for or given up as the user answers;
// then, under the posting lock, every header is reread and checked, and only then are the
// documents posted, in one posting. A document whose collection differs from what the window
// showed (TestataMostrata), that another station marked collected in full, that cannot be read,
// or a file given up, posts nothing of the run, and one message says so (for several documents:
// which documents, the amount not posted, and why). A run over different clients whose amount
// exceeds what the documents still owe is refused too, before anything is posted.
// True when the collection was posted.
bool RegistraIncasso(RecIngressiIncasso& r);
// Posts one document, in a posting of its own or inside the run's. primo: the one document of a
// single request, every document of a per-document run, the first of a grouped run;
// perDocumento: several documents posted one by one; ultimo: the last document of a run of
// several (a grouped run's statement movement takes what is left of the amount entered).
// residuo: the part of the entered amount not yet assigned; totaleSuddiviso: the amounts already
// posted per document to the statement. False, told, when nothing of it was posted.
bool RegistraIncassoDocumento(RecIngressiIncasso& r, int32_t numero, bool primo, bool perDocumento, bool ultimo,
                              double& residuo, double& totaleSuddiviso);
// Why an amount above what the documents of a different-clients run still owe is refused.
std::string ImportoOltreDocumenti(double importo, double aperto);
// The commission of the agent (or, with subAgente, of the sub-agent) on the collected fraction
// rapporto of the current document (header and lines read), posted as a credit on the agent's
// statement; a negative fraction (a credit note's refund) takes it back as a debit. Mode (" Calcolo provvigione Agenti "): 1 each line at its item's percentage, 2 the
// agent's percentage, 3 the client's. rapportoPrima is the fraction collected before: the amount
// posted is in cents, and the parts of a document add up to its whole commission.
void RegistraProvvigioneAgente(const RecIngressiIncasso& r, bool subAgente, double rapporto, int giorno, int mese,
                               int anno, double rapportoPrima = 0);
// "Sub " + the sub-agent's name + "/" after a sub-agent pass, so the agent's annotation names it.
extern std::string PrefissoProvvigione;

// Texts shared with the receipt and the tests.
std::string SuffissoTrimestre(const std::string& data);  // "-1T" .. "-4T", empty when not a date
std::string SuffissoTipo(const std::string& tipo);        // "  (" + trimmed + ") ", empty when blank
std::string TestoImporto(double importo);                 // "Euro " + FormatoImporti (blank for 0)

// The second-account amounts typed so far, "|"-joined, for the next opening of the window while the
// program runs (not stored).
extern std::string ElencoImportiConto2;

// What a collection cancelled in modify mode left as it was, the options that were not ticked
// (cash journal, statement): the message that says so, empty when nothing stays.
std::string AvvisoAnnullaIncasso(bool clienti, bool primaNota, bool estratto);
// Said when a collection asked to open the due-date card was not posted.
extern const char* const kScadenzeComeErano;
