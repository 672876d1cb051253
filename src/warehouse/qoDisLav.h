#pragma once
// Production: the work order (explosion of the finished products of a line list through their
// bills of materials into requirements against stock), the maximum production the stock allows,
// the list of goods to order, and the launch that loads the products and unloads their components.
//
// Requirements are keyed by item code (byte order, one entry per code, quantities summed); the
// explosion entries keep the order in which they were generated. The running stock of an
// explosion that uses stock is a map of its own, read once per item from "Quantità Attuale".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/qoDocFile.h"

struct ELEM;
struct RecRigaDoc;

constexpr int ProfonditaMassimaDistinta = 12;

struct RecFabbisogno {
  ELEM* Articolo = nullptr;  // the item of the first entry with the code
  std::string Codice;
  double Quantita = 0;
};

struct RecEsplosione {
  ELEM* Articolo = nullptr;
  RecRigaLista Riga;           // code, description, quantity, unit, cost, VAT rate
  int NumeroProdotto = 0;      // 1 for the first product of the work order
  bool ProdottoFinito = false;
  bool Riepilogo = false;
  std::string RifProdotti;     // "1-2-3", at most 100 characters
};

struct RecDistintaLavorazione {
  std::map<std::string, RecFabbisogno> Fabbisogni;
  std::vector<RecEsplosione> Esplosione;
  std::vector<std::string> Circolari;  // products left out: their bill contains themselves
};

// The lines of the list, from `prima` through their next links, exploded; with usaGiacenza
// intermediate items are taken from stock as far as it goes. A product whose bill leads back to
// itself is reported ("La distinta base dell'articolo ... contiene l'articolo stesso") and left out.
void EsplodiRighe(RecRigaDoc* prima, bool usaGiacenza, bool esplosione, RecDistintaLavorazione& d);
// The component entries merged by code: the entries left in the summary, in generation order.
std::vector<const RecEsplosione*> RiepilogaEsplosione(RecDistintaLavorazione& d);

struct RecMaxProduzione {
  bool Vuoto = true;      // no requirement: shown as "-"
  double Massimo = 0;
  std::string Limitante;  // the code that limits it
  std::string Testo() const;         // "-" or the whole number (m - 0.4999)
  std::string TestoLimitante() const;  // "Art. sottosc. " + code, or ""
};
RecMaxProduzione CalcolaMaxProduzione(const RecDistintaLavorazione& d);
// The same with the stock used as the work order uses it: the largest whole number of times the
// lines (from prima, their quantities restored afterwards) can be made with every requirement of
// their explosion with stock (semi-finished goods taken from the shelf first) within the stock;
// the limiting code is the one short at one time more.
RecMaxProduzione CalcolaMaxProduzioneGiacenza(RecRigaDoc* prima);

// Quantities shown in packages: p pieces each (p <= 0: in units); decimals or rounded up.
std::string FormattaConfezioni(double valore, double pezzi, bool decimali);

// The item field as a number (0 when empty or not a number).
double NumeroCampoArticolo(const ELEM* articolo, int campoDef);
std::string TestoCampoArticolo(const ELEM* articolo, int campoDef);

// ---------------------------------------------------------------------------------------------
// Launch

enum class EsitoLancio {
  Nulla,             // nothing to launch, or not confirmed
  Completato,        // loaded and unloaded: "Produzione articoli ultimata"
  CaricoFallito,     // nothing posted (a failed unload undoes the load): number, log and flag unchanged
};

struct ArgLancio {
  RecRigaDoc* PrimaRiga = nullptr;
  std::string Descrizione = "Produzione";
  int32_t Numero = 1;               // journal number, raised when its "Pd" is used
  int Giorno = 0, Mese = 0, Anno = 0;
  std::vector<std::string> Codici;  // the used rows' codes, for the log line
  bool SegnalaGiacenza = false;     // the postings warn of stock below zero
};

// Before a launch: the components that would go below zero in their line's warehouse while
// another warehouse holds them are named, with where they are; true to go on (none, or Si).
bool ConfermaComponentiAltriMagazzini(RecRigaDoc* primaRiga);
// Posts the lines as "C-pro" (kind 6) then "S-pro" (kind 7) with reference "Pd" + number.
EsitoLancio LanciaProduzione(ArgLancio& arg);
// The log line of a launch.
std::string RigaLogLancio(const ArgLancio& arg);

struct RecStatoProduzione {
  bool ProduzioneEseguita = false;  // set by a completed launch, read by the document detail
};
extern RecStatoProduzione StatoProduzione;
void AzzeraStatoProduzione();
