#pragma once
// The document parameters of the current kind and numbering series: one global record that the
// document parameters unit loads from the kind's file ("SysFat" + series letter + ".dat" and the
// like) whenever the current kind changes. The archive layer only reads it; each field keeps the
// name of its line in that file, and its member initialiser is the default of a kind with no file.
// Defaults that differ by kind are set by the loader; the ones here are those of a sales invoice.
#include <cstdint>
#include <string>

struct RecDatoTestataDoc {
  std::string DidascaliaDato;       // title of the header question (20 characters)
  std::string RispostaPredefinita;  // default answer (45 characters)
  int32_t CampoDato = 0;            // recipient archive field that fills the answer, 0 none
};

struct RecParametriDocumento {
  RecDatoTestataDoc DatiTestataDoc[33];
  bool NumeroAlfanumerico = false;  // "N. documento di tipo alfanumerico"
  bool DoppiaLunghezza = false;     // "Doppia lunghezza per i tre dati della testata doc."
  // "Inizializzare il numero documento durante l'inserimento": a new document moved to a free
  // number at its save takes that number as its typed number too.
  bool InizializzaNumero = true;
  double QuantitaIniziale = 1;      // "Quantità" proposed on a new line
  int32_t TipoScontoDettaglio = 1;  // "Nel dett. usa sconto": 0 none ... 5 fixed quantities
  int32_t InizioColli = 0;          // "Inizializzare il campo N. colli con": 0 .. 3
  bool NotaDiCredito = false;       // documents of the series are credit notes / returns
  bool GestisciRitenuta = false;    // "Gestire la Ritenuta d'acconto in fattura"
  // "Calcolo automatico dei bolli": per mille of the total, an additional charge, and the phrase
  // that the first header line must hold.
  bool BolliAutomatici = false;
  double BolliPermille = 0;
  double BolliSpesaAggiuntiva = 0;
  std::string BolliFraseChiave;
  // "Segnalare se la giacenza di un articolo è minore di zero" (sales kinds), "Segnalare se un
  // articolo non è in anagrafica" (purchase kinds): warnings while lines are entered.
  bool SegnalaGiacenza = false;
  int32_t AggiornaListiniPers = 0;  // "Aggiornare i listini personalizzati": 0 .. 2
  int32_t CalcoloSpeseVarie = 0;    // "Calcolare Spese Varie o contributo CONAI": 0 no, 1 quantity, 2 weight
  // Customer orders of the kind are handed to production.
  bool OrdiniProduzione = false;
  // Read by the document entry and its detail window.
  bool MostraPrimaFinestra = false;  // "Nella modifica visualizzare la prima finestra del doc."
  bool MostraTestata2 = false;       // the detail window shows the second-header data
  bool AggListiniInStampa = false;   // personalised price lists updated at print, not at save
  bool PiuRigheDettaglio = false;    // "Aumentare numero di righe iniziali del dettaglio"
  double IvaContributi = 0;          // VAT rate of the contributions
};
extern RecParametriDocumento ParametriDocumento;

// ParametriDocumento back to its defaults.
void AzzeraParametriDocumento();
