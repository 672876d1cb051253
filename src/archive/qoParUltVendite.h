#pragma once
// Preferences of the sales windows: counter sale, goods loading, cash register, the document
// windows, line entry and the search windows.
//
// Each field carries its line of "qoultima.dat" in brackets and its default as initialiser; a
// field is reset by assigning a fresh struct (AzzeraParametriUltima).
#include "common/qoImpost.h"
#include <array>
#include <string>

// Counter sale (the retail-sale window).
struct RecUltimaVenDet {
  bool VenDetNuovoClienteOk = true;  // [3] counter sale: "Nuovo Cliente"
  int VenDetNumero = 1;  // [14] counter sale: "N° " of the default data
  int VenDetVal1 = 1;  // [15] value remembered by the counter-sale window
  int VenDetVal2 = 1;  // [16] value remembered by the counter-sale window
  int VenDetVal3 = 1;  // [17] value remembered by the counter-sale window
  std::string VenDetNome = "Vendita al dettaglio";  // [18] counter sale default data: the name
  std::string VenDetCitta;  // [19] counter sale default data: "Città"
  std::string VenDetProv;  // [20] counter sale default data: "Prov."
  std::string VenDetZona;  // [21] counter sale default data: "Zona"
  std::string VenDetCap;  // [22] counter sale default data: "CAP"
  bool VenDetStDatiClienteOk = true;  // [62] counter sale: "St. dati cliente"
  // [78] counter sale: "Inserisci un nuovo articolo se il codice digitato non esiste"
  bool VenDetInsNuovoOk = true;
  std::string VenDetVal4;  // [128] value remembered by the counter-sale window
  bool VenDetContiPnotaOk = true;  // [134] counter sale: "I conti di Prima Nota Contabile"
  bool VenDetSuModuloOk = true;  // [232] counter sale: "St. su modulo"
  std::string VenDetInd;  // [233] counter sale default data: "Ind."
  std::string VenDetBuono1 = "Buono1";  // [234] counter sale: first print text
  std::string VenDetBuono2;  // [235] counter sale: second print text
  std::string VenDetBuono3;  // [236] counter sale: third print text
  // [237] counter sale: the print module chosen, 0 "Modulo 1", 1 "Modulo 2", 2 "Modulo 3"
  int VenDetModulo = 0;
  bool VenDetFotoOk = false;  // [243] counter sale: "Foto"
  bool VenDetVal5 = false;  // [271] value remembered by the counter-sale window
  int VenDetNumero2 = 0;  // [403] counter sale: "N° "
  int VenDetVal6 = 0;  // [404] value remembered by the counter-sale window
  int VenDetVal7 = 0;  // [405] value remembered by the counter-sale window
  int VenDetVal8 = 0;  // [406] value remembered by the counter-sale window
  // [407] counter sale: annotation of goods unloading
  std::string VenDetDescrScarico = "Scarico merce invendibile";
  int VenDetVal9 = 0;  // [409] value remembered by the counter-sale window
  bool VenDetPrezzoPariOk = true;  // [413] counter sale: "il prezzo pari a" (inverted flag line)
  bool VenDetPrezzoCostoOk = true;  // [415] counter sale: "il prezzo uguale al costo" (inverted flag line)
  std::string VenDetValorePrezzo = "0,01";  // [416] counter sale: the value for "il prezzo pari a"
  bool VenDetAggMagOk = false;  // [463] counter sale: "Aggiorna il Magazzino durante la stampa"
  // [467] counter sale: what a typed amount recomputes, 0 nothing, 1 "lo Sconto", 2 "il Prezzo"
  int VenDetModoImporto = 0;
  // [471] counter sale: the text print's column flags, "S" or "N" per grid column ("" all of 0 to 8)
  std::string VenDetColonneStampa;
};
extern RecUltimaVenDet UltVenDet;

// Goods loading.
struct RecUltimaCarPro {
  int CarProVal1 = 1;  // [26] value remembered by the goods-loading window
  int CarProVal2 = 1;  // [27] value remembered by the goods-loading window
  int CarProVal3 = 1;  // [28] value remembered by the goods-loading window
  int CarProVal4 = 1;  // [29] value remembered by the goods-loading window
  std::string CarProNome = "Carico Manuale";  // [30] goods loading default data: "Nome"
  std::string CarProCitta;  // [31] goods loading default data: "Città"
  std::string CarProProv;  // [32] goods loading default data: "Prov."
  std::string CarProZona;  // [33] goods loading default data: "Zona"
  std::string CarProCap;  // [34] goods loading default data: "CAP"
  bool CarProNuovoOk = true;  // [39] goods loading: "Nuovo"
  bool CarProVal5 = true;  // [65] value remembered by the goods-loading window
  // [77] goods loading: "Inserisci un nuovo articolo se il codice digitato non esiste"
  bool CarProInsNuovoOk = true;
  std::string CarProVal6;  // [117] value remembered by the goods-loading window
  bool CarProContiPnotaOk = true;  // [124] goods loading: "I conti di Prima Nota Contabile"
  int CarProVal7 = 1;  // [188] value remembered by the goods-loading window
  bool CarProFotoOk = false;  // [242] goods loading: "Foto"
  int CarProVal8 = 1;  // [254] value remembered by the goods-loading window
  int CarProVal9 = 1;  // [255] value remembered by the goods-loading window
  int CarProVal10 = 1;  // [256] value remembered by the goods-loading window
  bool CarProVal11 = false;  // [270] value remembered by the goods-loading window
  int CarProVal12 = 1;  // [412] value remembered by the goods-loading window
  // [479] goods loading: what a typed amount recomputes, 0 nothing, 1 "lo Sconto", 2 "il Costo"
  int CarProModoImporto = 0;
  int CarProMagazzino = 0;  // [480] goods loading: the window's active warehouse (LeggiCodiceMagazzinoAttivo)
};
extern RecUltimaCarPro UltCarPro;

// Counter sale and goods loading: the cost set for a new item.
struct RecUltimaCostoPari {
  bool CostoPariOk = true;  // [414] counter sale and goods loading: "il costo pari a" (inverted flag line)
  // [417] counter sale and goods loading: the value for "il costo pari a"
  std::string CostoPariValore = "0,01";
};
extern RecUltimaCostoPari UltCostoPari;

// Cash-register receipts.
struct RecUltimaRegCas {
  bool RegCasCodFiscaleOk = true;  // [76] cash-register receipt: "Stampa Codice Fiscale"
  bool RegCasScaricaMagOk = false;  // [277] cash-register receipt: "Scarica magazzino"
  bool RegCasSoloTotRepartoOk = false;  // [278] cash-register receipt: "Stampa solo totale reparto"
};
extern RecUltimaRegCas UltRegCas;

// The document detail window. AzzeraParametriUltima sets Fattm3Val7 by the production module.
struct RecUltimaFattm3 {
  // [113] value remembered by the document detail window and the supplier registrations list
  std::string Fattm3Val1;
  bool Fattm3Val2 = true;  // [152] value remembered by the document detail window
  bool Fattm3Val3 = false;  // [153] value remembered by the document detail window
  bool Fattm3Val4 = true;  // [241] value remembered by the document detail window
  bool Fattm3Val5 = false;  // [272] value remembered by the document detail window
  bool Fattm3Val6 = true;  // [362] value remembered by the document detail window
  // [363] value remembered by the document detail window; on by default while the production module is in use
  bool Fattm3Val7 = true;
  bool Fattm3Val8 = false;  // [392] value remembered by the document detail window
  bool Fattm3Val9 = false;  // [436] value remembered by the document detail window
  bool Fattm3Val10 = false;  // [437] value remembered by the document detail window
  // [441] value remembered by the document detail window and the counter-sale window, the goods-loading window
  std::string Fattm3Val11;
};
extern RecUltimaFattm3 UltFattm3;

// The document print window.
struct RecUltimaFattSt {
  std::string FattStUltimo;  // [109] document print window: the cash-journal rows of "Salva in default"
  bool FattStNoPesoOk = false;  // [151] document print window: "Non stampare peso"
  int FattStScadenzario = 0;  // [399] document print window: "Scadenzario da aggiornare"
};
extern RecUltimaFattSt UltFattSt;

// The element entry window.
struct RecUltimaInser {
  bool InserVal1 = true;  // [70] value remembered by the element entry window
  bool InserVal2 = true;  // [71] value remembered by the element entry window
  bool InserVal3 = false;  // [239] value remembered by the element entry window
};
extern RecUltimaInser UltInser;

// Sizes-and-colours entry.
struct RecUltimaInsMis {
  // [118] sizes-and-colours entry: "Prima di passare alla riga successiva digitare i dati  fino alla colonna"
  int InsMisColonna = 3;
  // [393] sizes-and-colours entry: "N. caratteri del campo colore da riportare nel codice dell'articolo"
  int InsMisCarColoreCodice = 2;
  // [394] sizes-and-colours entry: "N. caratteri del campo colore da riportare nella descrizione dell'articolo"
  int InsMisCarColoreDescr = 12;
};
extern RecUltimaInsMis UltInsMis;

// Line entry of the documents.
struct RecUltimaInsRighe {
  bool RicercaParteCodiceOk = true;  // [72] line entry: "Consenti la ricerca con parte del codice articolo"
  bool RicercaParteDescrOk = true;  // [73] line entry: "Consenti la ricerca con parte della descrizione "
  bool RicercaQtaPositivaOk = false;  // [263] "Ricerca solo gli articoli con quantità > 0"
  // [430] line entry: "Riporta il codice articolo digitato in inserimento" (inverted flag line)
  bool RiportaCodiceOk = true;
  // [442] line entry: "Nella sostituzione di un art. aggiorna Q.tà e Sc.%" (inverted flag line)
  bool AggiornaQtaScontoOk = false;
};
extern RecUltimaInsRighe UltInsRighe;

// The search windows.
struct RecUltimaRicer {
  // [40] search window: "Seleziona un solo Fornitore"; the value read is replaced by on
  bool RicerUnFornitoreOk = true;
  // [74] value remembered by the search window and the document detail window, the element entry window
  bool RicerVal1 = false;
  bool RicerVaiInizioOk = true;  // [258] search window: "Vai all'inizio dopo ogni ricerca" (inverted flag line)
  bool RicCatVal1 = true;  // [259] value remembered by the search-groups tree
  bool RicCatVal2 = true;  // [260] value remembered by the search-groups tree
  // [408] search window: "Ottimizza la larghezza delle colonne ad ogni ricerca"
  bool RicerOttimizzaColonneOk = true;
};
extern RecUltimaRicer UltRicer;

// The smaller document windows: price-list choice, long descriptions, imports, transfers, order
// fulfilment, e-invoices, letters, e-mail, totals, lot codes, photos.
struct RecUltimaDocumenti {
  // [4-13] names of the ten price lists offered by the price-list choice window, in list order
  std::array<std::string, 10> ListScNomi;
  bool CatImgVal1 = false;  // [240] value remembered by the photo viewer
  int LegTotVal1 = 0;  // [261] value remembered by the total entry dialog and the document detail window
  // [349] the lot-code coding: OpzioniLotto.CodificaLotto (common/qoImpost.h)
  int WriDocVal1 = 0;  // [377] value remembered by the letters window
  bool LegTotVal2 = false;  // [383] value remembered by the total entry dialog
  bool FtDescAutoOk = true;  // [391] long-description editor: "Auto" (inverted flag line)
  std::string ImpDatVal1;  // [400] value remembered by the detail-line import parameters
  bool ImpDatVal2 = true;  // [401] value remembered by the detail-line import parameters
  // [402] value remembered by the detail-line import parameters and the production-run window, the
  // document detail window
  int ImpDatVal3 = 0;
  bool TrasfDPrezziZeroOk = false;  // [411] document transfer: "Controlla se vi sono Prezzi = 0"
  bool TrasfDSoloSelezionaOk = false;  // [421] document transfer: "Usare solo il tasto Seleziona ..."
  int EmailTipoInvio = 0;  // [423] e-mail manager: " Tipo invio " (0 "Mail", 1 "Shell", 2 "Mapi")
  // [424] document import: "Archivi origine e destinazione uguali" (inverted flag line)
  bool ImpDocArchiviUgualiOk = false;
  // [425] document import: "Visualizza il documento dopo l'importazione" (inverted flag line)
  bool ImpDocVisualizzaOk = true;
  bool ImpDocSuccessioneOk = false;  // [426] document import: "Importa più documenti in successione"
  int MergDcVal1 = 0;  // [427] value remembered by the order fulfilment window
  int MergDcVal2 = 0;  // [428] value remembered by the order fulfilment window
  std::string QtaSscVal1;  // [462] value remembered by the under-stock quantity dialog
  bool DocXmlEspandiOk = false;  // [464] e-invoice window: "Espandi"
  bool DocXmlChiudiOk = true;  // [465] e-invoice window: "Chiudi dopo la creazione"
};
extern RecUltimaDocumenti UltDocumenti;
