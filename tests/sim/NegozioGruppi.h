#pragma once
// What each group of the simulator's roads keeps in the plain model, beside the orders, notes and
// invoices of sim/Negozio.h.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Simulatore_test {

// Purchases, credit notes, goods loadings and moves, production (sim/NegozioMagazzino.cpp).
struct OrdineFornitoreModello {
  int32_t numero = 0;
  int anno = 0;  // its year: numbers start again each year
  std::map<std::string, double> arrivo;  // by item: what is still to come
  double imponibile = 0;                  // as the program showed it when it was saved
  bool aperto = true;
};
struct DdtFornitoreModello {
  int32_t numero = 0;
  double imponibile = 0;  // as the program showed it when it was saved
  bool fatturato = false;
  int anno = 0;  // its year: numbers start again each year
};
struct ModelloMagazzino {
  std::map<std::string, OrdineFornitoreModello> ordini;  // supplier orders by name ("OF1")
  std::map<std::string, DdtFornitoreModello> ddt;         // purchase delivery notes ("DF1")
  std::string arrivoRicalcolato;  // what the last rebuild of the incoming quantity agreed with
  int prossimoOrdine = 1, prossimoDdt = 1, prossimaFattura = 1, prossimaNota = 1, prossimoCarico = 1,
      prossimoLancio = 1;
};

// Statements, the cash journal, due dates, collections and payments (sim/NegozioConti.cpp).
// The payment codes drawn for invoices and credit notes: "rimessa diretta" and instalments.
inline constexpr int32_t kCodiciPagamento[] = {0, 1, 2, 3, 102, 1002};
// A purchase invoice (or the supplier's credit note) typed and posted to the supplier's statement
// and due dates, and its payments (a credit note's refund).
struct AcquistoModello {
  int32_t numero = 0;
  bool nota = false;         // the supplier's credit note for goods given back: its figures count negative
  int anno = 0;              // its year: numbers start again each year
  double totale = 0;         // as the detail window showed it when it was posted
  bool registrata = false;   // on the supplier's statement
  bool scadenze = false;     // its due dates written
  double pagato = 0;         // what the payments typed for it
  bool saldata = false;      // paid in full
  int pagate = 0;            // its due dates the user marked paid
  double pagateImporto = 0;  // and what they sum to, as the register showed them
  double giornoPagato = 0;   // the day its last payment was typed: the date its header keeps
};
// A customer's credit note posted to the client's statement, and whether it was refunded in full.
struct NotaModello {
  int32_t numero = 0;
  int anno = 0;  // its year: numbers start again each year
  std::string cliente;
  double totale = 0;  // as the program showed it when it was saved
  bool rimborsata = false;
  int pagate = 0;  // its due dates the user marked paid
};
struct ModelloConti {
  // Invoices by year and number (SimulatoreTest::Chiave): numbers start again each year.
  std::map<int32_t, double> incassato;  // invoice -> what the collections typed for it
  std::map<int32_t, double> quota;      // invoice -> share of its commission already earned
  std::map<int32_t, bool> registrata;   // posted to the client's statement and the due dates
  std::map<int32_t, int> pagate;        // invoice -> its due dates the user marked paid
  std::map<int32_t, double> pagateImporto;  // and what they sum to, as the register showed them
  // invoice -> the day its last collection was typed by these roads (the date its header keeps,
  // which "Modifica Inc." posts the difference on)
  std::map<int32_t, double> giornoIncasso;
  std::map<std::string, double> saldo;  // counterpart (C1.., S1) -> statement debit less credit
  std::map<std::string, NotaModello> note;  // credit notes posted to the statement, by name ("NC1")
  std::map<std::string, AcquistoModello> acquisti;  // purchase invoices by name ("FA1")
  int prossimoAcquisto = 1, prossimaNotaAcquisto = 1;
  // The rows of the cash account "Cassa": what was typed or posted, each as it was moved or changed.
  struct RigaCassa {
    std::string nome;  // "R1": the n-th row the simulator made
    int giorno = 0, mese = 0, anno = 0;
    std::string codice;  // "E....": a receipt, else a payment
    double importo = 0;
  };
  std::vector<RigaCassa> cassa;
  int righeCassa = 0;
  int riba = 0;  // RiBa files made
  // Not the model: the last rebuild on a copy, and the statement and cash files it was made from.
  std::string impronta;
  std::map<std::string, double> rifatti;
};

// The counter's other roads: weighed items, returns, discounts, "Abbuono", "Assegna Totale"
// (sim/NegozioBanco.cpp).
struct ModelloBanco {
  std::map<int32_t, double> incassi;  // day (yyyymmdd) -> what the counter's sales took, as typed
  int vendite = 0;                    // the sales drawn (their names V1, V2, ...)
};

// Documents imported from a second copy, a second user with partial rights
// (sim/NegozioCopie.cpp).
struct ModelloCopie {
  int importazioni = 0;  // documents imported so far: the next one is X<n+1>
  // The rights of the user who imports here, while the second user's step runs an import (the
  // branch types and exports with its own user); empty: the full user.
  std::vector<std::pair<int, char>> utenteQui;
};

// Items, clients and suppliers made, changed and deleted in the element window; invoices and
// delivery notes numbered in the series after the first (sim/NegozioAnagrafiche.cpp).
struct ElementoModello {
  char archivio = 'A';                // 'A' items, 'C' clients, 'F' suppliers
  bool proprio = false;               // made by these roads (the shop's own may not be deleted)
  int32_t codice = 0, record = -1;    // the internal code and record the program gave it: its identity
  std::map<int, std::string> campi;   // predefined field -> the value typed last
  bool esiste = true;
  bool usato = false;                 // a document names it
  double saldo = 0;                   // a new client: the invoices posted to its statement
};
struct DocumentoSerieModello {
  int tipo = 1, serie = 1, anno = 0;
  int32_t numero = 0;
  std::string cliente;
  bool scaricato = false, registrato = false;
  // A new client's order: by item, what it commits (no road delivers it; the shop's clients' orders
  // are among the other roads' ones).
  std::map<std::string, double> ordinato;
};
struct ModelloAnagrafiche {
  std::map<std::string, ElementoModello> elementi;  // "N1" items, "Q2" clients, "G3" suppliers; C1.. as changed
  int nuovi = 0;                                      // elements drawn so far (each name's number)
  // The next number of each kind, series and year, from the documents typed there ("1B2025").
  std::map<std::string, int32_t> prossimo;
  std::map<std::string, DocumentoSerieModello> documenti;  // "FB1", "DC2": the n-th drawn
  int documentiSerie = 0;
  // Not the model: the series' number files the last check of their proposals was made on.
  std::string impronta;
};

// Two warehouses: moves between them, loadings and sales in either; realignments and the
// inventory's computation (sim/NegozioMagazzini.cpp).
struct ModelloMagazzini {
  // item name -> warehouse (1, 2) -> what its field holds: what was loaded into, sold from and
  // moved between the warehouses by name (lines with no warehouse move "Quantità Attuale" alone).
  std::map<std::string, std::map<int, double>> magazzino;
  int prossimoSpostamento = 1, prossimoCarico = 1, prossimaVendita = 1, prossimoDocumento = 1;
  // The documents typed with their lines' warehouses: name -> (item, warehouse) -> quantity.
  std::map<std::string, std::map<std::pair<std::string, int>, double>> righe;
  // The purchase invoices among them, posted: name -> number and year.
  std::map<std::string, std::pair<int32_t, int>> acquisti;
  // What the transfers took and made so far, by (item, warehouse): the lines of the notes invoiced
  // and of the invoices made, and which notes and invoices were counted.
  std::map<std::pair<std::string, int>, double> dalleNote, nelleFatture;
  std::set<std::string> noteContate, fattureContate;
  int annoInizio = 0;  // the year the run starts in: the one the kept load and sale figures cover
  // Not the model: what the last rebuilds on a copy that agreed were made from.
  std::string quantitaRicalcolate, inventarioRicalcolato;
  // The load and sale figures kept, across the years' turns (sim/NegozioMagazzini.cpp). They were
  // last made whole from the journal of year annoBase (the run's start, or "Calcola Dati per
  // Inventario" and "Riallinea Magazzino", which rebuild them from one year): then they held
  // base ("item#field"), and each year's journal held baseAnni ("year|item#field", the carried
  // balances left out). basePendente: made whole by the step just run, the next rebuild says.
  int annoBase = 0;
  bool basePendente = false;
  std::map<std::string, double> base, baseAnni;
  // Whether the kept figures are, by the last rebuild, what this year's journal alone gives.
  bool soloAnno = true;
  // Each year's last rebuild: what it was made from (the journal, the codes) and what it gave.
  std::map<int, std::pair<std::string, std::map<std::string, double>>> anniRifatti;
};

// The invoices sent out: e-invoices and the accountant's export (sim/NegozioEsporta.cpp).
struct ModelloEsporta {
  // Invoice name -> its number and the day (yyyymmdd) of the step that made it.
  std::map<std::string, std::pair<int32_t, int>> data;
  std::set<std::string> contabilizzate;  // the invoices handed to the accountant
  bool datiDitta = false;                // the company's data typed in the export window
};

// Documents corrected after posting, copied into other series, settings changed in a run
// (sim/NegozioCorrezioni.cpp).
struct CopiaNotaModello {  // a copy saved into the series of the credit notes, posted at once
  int32_t numero = 0;
  int anno = 0;
  std::string cliente;
  double totale = 0;  // as its header holds it
  bool registrata = false;
};
struct ModelloCorrezioni {
  std::map<std::string, CopiaNotaModello> note;  // by name ("FD2k")
  int ivaCompresa = 0;                           // invoices typed at prices with VAT
  // Invoices these roads typed that no other road takes: number and year.
  std::vector<std::pair<int32_t, int>> fuoriModello;
  // Not the model: the invoices' files the last VAT check that agreed read.
  std::string improntaIva;
};

// The program's own tools on the books: the warehouse journal's edits and rewrite, the statement
// batch, the bulk change and the imports, "Anticipo Fatture", the cash accounts and the cash
// journal's saved choices (sim/NegozioStrumenti.cpp).
struct ModelloStrumenti {
  // The journal registrations whose date was corrected, as they read before and after
  // ("code|kind|qty|doc|yyyymmdd"): no longer the same registration as their current-quantity
  // movement by date.
  std::set<std::string> dateCorrette;
  int prossimoArticolo = 1;  // the items these roads made ("Z1", ...)
  std::set<std::string> propri;  // and those still in the archive
  std::map<int, std::string> lettere;  // cash account's number -> the group letter "Saldi Totali" gave it
  // Cash accounts: those these roads added (by number) and closed, and the names drawn so far.
  std::set<int> contiPropri, contiChiusi;
  int contiDati = 0;
  // Saved configurations by name: kind (1 "Bilancio", 0 "Ricerca") and the accounts they name,
  // by number (the main one first).
  std::map<std::string, std::pair<int, std::vector<int>>> salvate;
  int configurazioni = 0;
};

// Price lists 2 to 5 named by the clients' records, price tables by quantity, the kit sold
// (sim/NegozioListini.cpp).
struct KitVendutoModello {
  int32_t numero = 0;
  int anno = 0;
  double quantita = 0;  // the kits the invoice sold
  double prodotti = 0;  // of them, those the posting produced on the fly (the stock did not cover)
};
struct ModelloListini {
  // item name -> price list (2..5) -> the price last typed in its window; none typed: blank, 0.
  std::map<std::string, std::map<int, double>> prezzi;
  std::map<std::string, int> listino;  // client name (L1, L2) -> the price list its record names
  std::map<std::string, int32_t> clienti;  // and its internal code
  // The item's price table by quantity: its number, and its steps (from quantity -> price).
  int tabella = 0;
  std::vector<std::pair<double, double>> scaglioni;
  std::map<std::string, KitVendutoModello> kit;  // kit invoices posted and not undone, by name
  std::vector<std::pair<int32_t, int>> fatture;  // the invoices at the lists (series B): number, year
  int prossimaFattura = 1, prossimoKit = 1;
};

// Kinds of collection naming a cash account ("Bonifico 1 [Banca Nuova 1] [E0002]"), in the kinds'
// table and in a client's record, and the collections made on them and on the tools' cash
// accounts (sim/NegozioPagamenti.cpp).
struct TipoIncassoModello {
  int conto = 0;             // the account's number when the kind was set: the card its money goes to
  bool proprio = false;      // one of the accounts the tools' roads add (they may be closed)
  bool chiusoPrima = false;  // that number had been closed before, and then given to a new account
  bool chiuso = false;       // closed since the kind was set: the kind names no account any more
};
struct ModelloPagamenti {
  std::map<std::string, TipoIncassoModello> tipi;  // by description ("Bonifico 1")
  std::map<std::string, std::string> delCliente;   // client -> the kind these roads wrote in its record
  // The rows on each account but "Cassa" (ModelloConti keeps those), by the account's number.
  std::map<int, std::vector<ModelloConti::RigaCassa>> righe;
  std::set<int> aperti;  // the tools' accounts open at the last look: one gone from them was closed
  int prossimoTipo = 1, righeFatte = 0;
  // The bulk change of the items' codes and barcodes: the runs of codes made ("100", "200", ...)
  // and the last barcode given (the archive's counter, set at the start).
  int progressivi = 0;
  double ultimoCodBar = 0;
  int importati = 0;  // the new items imported with their VAT codes ("YI1", ...)
};

// Item costs: the journal's loads replayed under the posting's rules, beside what was typed by hand
// or written by the production cost update (sim/NegozioCosti.cpp).
struct MovimentoCosto {
  std::string articolo;  // the simulator's item name
  std::string chiave;    // what tells the journal's movement apart (year, kind, date, figures, document)
  int tipo = 0;
  double qta = 0, costo = 0;
  int data = 0;        // yyyymmdd
  bool iniziale = false;  // the opening load of an item typed with its stock
  bool spostamento = false;  // a move between warehouses: its load and unload move no cost
  int passo = 0;          // the step that posted it: its lines are weighed against the stock before it
  double giacenzaPrima = 0;  // the item's stock before that step, less what undone postings of earlier steps moved
  // Not a movement: what the user typed, or what the cost update or a journal's tool left.
  bool mano = false;
  bool haUltimo = false, haMedio = false, tutto = false;
  double ultimo = 0, penultimo = 0, medio = 0;
  bool haPenultimo = false;
  int dataUltimo = 0;
};
struct ModelloCosti {
  std::vector<MovimentoCosto> storia;  // in the order the steps posted them
  std::map<std::string, double> giacenze;  // each item's stock when the last step ended
  int passo = 0;
  std::string op;  // the step's operation
  int prossimoAcquisto = 1;
  // Each invoice's VAT rows as the register, the accountant's export and the e-invoice's summaries
  // gave them (sim/NegozioRegistro.cpp): invoice key (SimulatoreTest::Chiave) -> source -> rate in
  // hundredths -> taxable and VAT in cents, and what the invoice's header held when they were read.
  struct RigheIva {
    std::map<long, std::pair<long long, long long>> righe;
    std::string testata;
    long long totale = 0;
  };
  std::map<int32_t, std::map<std::string, RigheIva>> iva;
  // The names the tools' cash accounts gave up when renamed ("Lista conti"), which a new account
  // may take again.
  std::vector<std::string> nomiLasciati;
  // The step each tools' account was last closed at, and each saved configuration was saved at: a
  // configuration names the accounts as they were when it was saved.
  std::map<int, int> chiusoAl;
  std::map<std::string, int> salvataAl;
  std::vector<std::string> detto;  // what the last configuration's window said
  // "Prezzi di vendita IVA compresa" ticked for a stretch of steps, up to the step fino
  // (sim/NegozioCorrezioni.cpp ticks it, sim/NegozioCosti.cpp takes it off).
  bool ivaCompresa = false;
  int ivaCompresaFino = 0;
};

}  // namespace Simulatore_test
