#pragma once
// Preferences of the warehouse windows: warehouse journal, stock valuation, bill of materials and
// production runs.
//
// Each field carries its line of "qoultima.dat" in brackets and its default as initialiser; a
// field is reset by assigning a fresh struct (AzzeraParametriUltima).
#include <array>
#include <string>

// The warehouse journal: its windows, the stock rotation and the journal analysis.
struct RecUltimaPnMag {
  int vStatVal1 = 1;  // [55] value remembered by the warehouse-journal analysis window
  bool PnMagErratiOk = false;  // [61] warehouse windows: "Visualizzare i movimenti errati"
  int PnMagCarattereStampa = 8;  // [67] warehouse-journal search and item movements: "Carattere di stampa"
  std::string PnMRotVal1;  // [69] value remembered by the stock rotation window
  std::string vStatVal2;  // [119] value remembered by the warehouse-journal analysis window
  int PnMRotVal2 = 0;  // [386] value remembered by the stock rotation window
};
extern RecUltimaPnMag UltPnMag;

// Stock valuation.
struct RecUltimaValMag {
  int ValMagVal1 = 10;  // [60] value remembered by the stock valuation window
  bool ValMagTabellareOk = true;  // [122] stock valuation: "Stampa Tabellare"
  std::string ValMagVal2;  // [132] value remembered by the stock valuation window
  bool ValMagSenzaImportiOk = false;  // [192] stock valuation: "senza gli importi"
  int ValMagVal3 = 1;  // [193] value remembered by the stock valuation window
  std::string ValMagVal4;  // [279] value remembered by the stock valuation window
  bool ValMagCodiceCampoOk = false;  // [280] stock valuation: "Visualizzare come \"Codice\" il campo"
  bool ValMagStampaDataOk = false;  // [282] stock valuation: "Stampa data"
};
extern RecUltimaValMag UltValMag;

// The bill-of-materials window: two sets of its choices, item mode ("Art.") and line mode ("Riga"):
// " Utilizzare Costo " (0 "Ultimo", 1 "Medio attuale", 2 "Medio storico"), " Digitare dati fino a "
// (choice i: column i + 1) and the switches CheckBox1, 2, 4, 5 and CheckBox_Ric of the window.
struct RecUltimaProduz {
  bool ProduzVal1 = true;  // [64] item mode: CheckBox1 "Il Costo Ultimo e Peso del Prodotto Finito"
  bool ProduzVal2 = false;  // [66] item mode: CheckBox_Ric "Ricercare quando si preme invio sulla descrizione"
  int ProduzVal3 = 0;  // [183] item mode: " Utilizzare Costo " (also the production-cost update's choice)
  int ProduzVal4 = 2;  // [184] item mode: " Digitare dati fino a "
  bool ProduzVal5 = true;  // [185] item mode: CheckBox2 "Il Costo della Materia Prima nella distinta base"
  bool ProduzVal6 = true;  // [186] item mode: CheckBox4 (shown in line mode only)
  bool ProduzVal7 = false;  // [364] line mode: CheckBox_Ric
  bool ProduzVal8 = true;  // [365] line mode: CheckBox2
  // [366] line mode: CheckBox1 "Il Peso del Prodotto Finito e Costo attuale"; the document detail
  // window puts the returned cost into the line when it is on
  bool ProduzVal9 = true;
  // [367] line mode: CheckBox4 "Il Prezzo di vendita del Prodotto Finito (in base al ricarico)"; the
  // document detail window reprices the line from the returned cost when it is on
  bool ProduzVal10 = true;
  int ProduzVal11 = 0;  // [368] line mode: " Utilizzare Costo "
  int ProduzVal12 = 2;  // [369] line mode: " Digitare dati fino a "
  bool ProduzVal13 = true;  // [378] item mode: CheckBox5 "Nel cambio colore, tutti gli articoli successivi uguali"
  bool ProduzVal14 = true;  // [379] line mode: CheckBox5
  bool ProduzFotoOk = true;  // [435] bill of materials: "Foto" (inverted flag line)
};
extern RecUltimaProduz UltProduz;

// The production run.
struct RecUltimaDisLav {
  std::string DisLavVal1;  // [121] value remembered by the production-run window
  std::string DisLavVal2;  // [130] value remembered by the production-run window
  int DisLavNumero = 1;  // [179] production run: "Numero" of the "Distinta di Lavorazione"
  int DisLavNumeroPnMag = 1;  // [180] production run: "Numero" of the warehouse-journal registration
  bool DisLavQtaEsistenteOk = false;  // [194] production run: "Produrre considerando la Quantità esistente"
  // [395] production run: "Segnalare se la giacenza di un articolo è minore di zero"
  bool DisLavGiacenzaNegOk = false;
  bool DisLavStampatoOk = false;  // [396] production run: "Stampato" marks "In Produzione"
  int DisLavVal3 = 0;  // [410] value remembered by the production-run window and the goods-loading window
};
extern RecUltimaDisLav UltDisLav;
