#pragma once
// The counter sale window (tests reach its controls here).
#include <map>
#include <string>
#include <utility>

#include "archive/qoglPnot.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "masterdata/qoVsFt.h"

class TFormVenDet : public TForm {
 public:
  TFormVenDet();

  // ---- the menus (their items are made by the constructor)
  TMainMenu MainMenu1{this};
  TMenuItem *Articoli1 = nullptr, *Ricerca1 = nullptr, *RicercaRapida1 = nullptr, *CreaInserisci1 = nullptr,
            *CreaDatiRiga1 = nullptr, *CreaTuttiSuccessione1 = nullptr, *CreaTuttiAutomatico1 = nullptr,
            *AggiornaDati1 = nullptr;
  TMenuItem *SceltaListino1 = nullptr, *PrezziQuantita1 = nullptr, *TabellaPrezzi1 = nullptr;
  TMenuItem *Vendita1 = nullptr, *StampaScontrino1 = nullptr, *AggiornaMagazzino1 = nullptr, *AggiornaEsci1 = nullptr;
  TMenuItem *VisualizzaArticolo1 = nullptr, *VisualizzaFoto1 = nullptr, *CatalogoFoto1 = nullptr,
            *AnalisiCosti1 = nullptr, *GraficoDistinta1 = nullptr, *DistintaBase1 = nullptr;
  TMenuItem *MultiMagazzino1 = nullptr, *SceltaMagazzini1 = nullptr, *SpostaMerce1 = nullptr;
  TMenuItem *Modifica1 = nullptr, *AssegnaTotale1 = nullptr, *InvertiQuantita1 = nullptr, *ConvertiLire1 = nullptr, *ConvertiEuro1 = nullptr,
            *CancellaRiga1 = nullptr;
  // The rest of the command table (qoVenCmd builds every item, tool and touch button of a row).
  TMenuItem *ImportaDati1 = nullptr, *ParametriImporta1 = nullptr, *Stampa1 = nullptr, *Etichette1 = nullptr,
            *Sospendi1 = nullptr, *Esci1 = nullptr, *CopiaSu1 = nullptr, *AggiungiSu1 = nullptr, *IncollaDa1 = nullptr;
  TMenuItem *AzzeraTutto1 = nullptr, *ModificaColonna1 = nullptr, *TabellaDescrizioni1 = nullptr,
            *TrovaDuplicato1 = nullptr;
  TMenuItem *Anagrafica1 = nullptr, *Nuovo1 = nullptr, *ModificaArticoli1 = nullptr, *VisualizzaAnagrafica1 = nullptr,
            *QtaDisponibile1 = nullptr;
  // The category editors, captioned by their kinds' titles
  TMenuItem *TipoArtc1 = nullptr, *CodArtc1 = nullptr, *CodArtc2 = nullptr, *CodArtc3 = nullptr,
            *CodCliente1 = nullptr, *CodCliente2 = nullptr, *CodCliente3 = nullptr;
  TMenuItem *Strumenti1 = nullptr, *AnalisiPnota1 = nullptr, *Calcolatrice1 = nullptr, *Parametri1 = nullptr;
  TMenuItem *Produzione1 = nullptr, *ProduzioneManuale1 = nullptr, *ProduzioneAutomatica1 = nullptr;
  TMenuItem *MagazzinoAttivo1 = nullptr, *Guida1 = nullptr;
  // The grid's popup menu.
  TPopupMenu PopupMenu1{this};
  TMenuItem *DigitaFino1 = nullptr, *VisModAnagrafica1 = nullptr, *PopupDistinta1 = nullptr,
            *PopupCopiaSu1 = nullptr, *PopupAggiungiSu1 = nullptr, *PopupIncollaDa1 = nullptr;

  // ---- the tool buttons along the top: each runs its menu item
  TPanel Panel_Comandi{this};
  TButton Button_Scontrino{&Panel_Comandi}, Button_Stampa{&Panel_Comandi}, Button_Etc{&Panel_Comandi};
  TButton Button_Aggiorna{&Panel_Comandi};   // "Aggiorna"
  TButton Button_AggEsci{&Panel_Comandi};    // "Agg.Esci"
  TButton Button_Sospendi{&Panel_Comandi};   // "Sospendi"
  TButton Button_Copia{&Panel_Comandi}, Button_Incolla{&Panel_Comandi}, Button_Cancella{&Panel_Comandi},
      Button_Azzera{&Panel_Comandi}, Button_TabDescr{&Panel_Comandi}, Button_Ricerca{&Panel_Comandi},
      Button_Rapida{&Panel_Comandi}, Button_Costi{&Panel_Comandi}, Button_Analisi{&Panel_Comandi},
      Button_Calc{&Panel_Comandi}, Button_Tot{&Panel_Comandi}, Button_DB{&Panel_Comandi};
  TButton Button_Parametri{&Panel_Comandi};  // "&Parametri"
  TButton Button_SalvaLargh{&Panel_Comandi};    // "Salva Largh. Colonne"
  TButton Button_DefaultLargh{&Panel_Comandi};  // "Default Largh. Colonne"
  TButton Button_Esci{&Panel_Comandi};       // "Esci"
  TLabel Label_Mag{&Panel_Comandi};          // "Mag.": a click chooses the active warehouse
  TLabel Label_Magazzino{&Panel_Comandi};    // the window's active warehouse

  // ---- the pages below the lines
  TPageControl PageControl1{this};
  TTabSheet TabSheet_Dati{&PageControl1};    // "Dati "
  TTabSheet TabSheet_Totali{&PageControl1};  // "Totali"
  TTabSheet TabSheet_Info{&PageControl1};    // "Info"
  TTabSheet TabSheet_Pnota{&PageControl1};   // "Prima Nota"
  TTabSheet TabSheet_Tastierino{&PageControl1};  // "Tastierino": the keypad (with the quick search)
  TTabSheet TabSheet_Touch{&PageControl1};       // "Touch-screen" (with the quick search)
  TTabSheet TabSheet_Parametri{&PageControl1};   // "Parametri": the options of line entry

  // "Dati ": the sale's data
  TLabel Label_Rif{&TabSheet_Dati};  // "Nome" / "Rif."
  TComboBox ComboBox_Rif{&TabSheet_Dati};
  TButton Button_RicCli{&TabSheet_Dati};   // "Ricerca Cliente"
  TButton Button_RicPers{&TabSheet_Dati};  // "Ricerca nell'archivio personalizzato"
  TButton Button_Tab{&TabSheet_Dati};      // "Visualizza tabella associata"
  TLabel Label_Ind{&TabSheet_Dati};
  TEdit Edit6{&TabSheet_Dati};  // address
  TLabel Label_Citta{&TabSheet_Dati};
  TEdit Edit1{&TabSheet_Dati};  // town
  TLabel Label_Cap{&TabSheet_Dati};
  TEdit Edit3{&TabSheet_Dati};  // postcode
  TLabel Label_Prov{&TabSheet_Dati};
  TEdit Edit2{&TabSheet_Dati};  // province
  TLabel Label_Zona{&TabSheet_Dati};
  TEdit Edit4{&TabSheet_Dati};  // zone
  TLabel Label_Cat1{&TabSheet_Dati}, Label_Cat2{&TabSheet_Dati}, Label_Cat3{&TabSheet_Dati};
  TComboBox ComboBox5{&TabSheet_Dati}, ComboBox6{&TabSheet_Dati}, ComboBox7{&TabSheet_Dati};  // client categories
  TCheckBox CheckBox1{&TabSheet_Dati};  // "Nuovo Cliente"
  TLabel Label_Num{&TabSheet_Dati};     // "N° "
  TSpinEdit SpinEdit1{&TabSheet_Dati};
  TLabel Label_Data{&TabSheet_Dati};    // "data"
  TDateTimePicker DateTimePicker1{&TabSheet_Dati};
  TButton Button_Mem{&TabSheet_Dati};   // "Memorizza dati default"
  TLabel Label_Dati{&TabSheet_Dati};    // "Dati del Cliente utilizzati per la prima nota magazzino"
  TPanel Panel_Reso{&TabSheet_Dati};
  TCheckBox CheckBox_Reso{&Panel_Reso};  // "Reso Merce"
  TPanel Panel_ResoMerce{&TabSheet_Dati};  // "> > >   R e s o    M e r c e", shown while a return
  TGroupBox GroupBox_Usa{&TabSheet_Dati};  // " Utilizzare ... " (unloading)
  TCheckBox CheckBox_PrezzoPari{&GroupBox_Usa};  // "il prezzo pari a"
  TEdit Edit_Prezzo{&GroupBox_Usa};
  TCheckBox CheckBox_CostoPari{&GroupBox_Usa};  // "il costo pari a"
  TEdit Edit_Costo{&GroupBox_Usa};
  TCheckBox CheckBox_PrezzoCosto{&GroupBox_Usa};  // "il prezzo uguale al costo"

  // "Totali"
  TGroupBox GroupBox_Totali{&TabSheet_Totali};
  TLabel Label_Imponibile{&GroupBox_Totali}, Label_Iva{&GroupBox_Totali}, Label_Esente{&GroupBox_Totali},
      Label_ScontoTot{&GroupBox_Totali}, Label_Totale{&GroupBox_Totali};
  TLabel Label_ValImponibile{&GroupBox_Totali}, Label_ValIva{&GroupBox_Totali}, Label_ValEsente{&GroupBox_Totali},
      Label_ValSconto{&GroupBox_Totali}, Label_ValTotale{&GroupBox_Totali};
  TLabel Label_Lire{&GroupBox_Totali};  // the total in Lire, in brackets
  TButton Button_Inverti{&TabSheet_Totali};  // "Inverti Quantità"
  TLabel Label_Converti{&TabSheet_Totali};   // "Converti"
  TButton Button_Lire{&TabSheet_Totali};
  TButton Button_Euro{&TabSheet_Totali};
  // "Foto": the current line's item photo in the frame beside it (the frame's own box mirrors it)
  TCheckBox CheckBox_Foto{&TabSheet_Totali};
  TPanel Panel_Foto{&TabSheet_Totali};
  TFrameVsFt FrameVsFt{&Panel_Foto};
  TButton Button_Listino{&TabSheet_Totali};  // "Listino applicato" / "Fascia sconto appl."
  TLabel Label_Listino{&TabSheet_Totali};    // the applied list's name
  TLabel Label_Magazzini2{&TabSheet_Totali};  // each warehouse's quantity, as on "Info"
  TGroupBox GroupBox_Analisi{&TabSheet_Totali};  // " Analisi Vendite ": the current row's item categories
  TLabel Label_CatArt1{&GroupBox_Analisi}, Label_CatArt2{&GroupBox_Analisi}, Label_CatArt3{&GroupBox_Analisi},
      Label_CatArt4{&GroupBox_Analisi};
  TComboBox ComboBox_CatArt1{&GroupBox_Analisi}, ComboBox_CatArt2{&GroupBox_Analisi},
      ComboBox_CatArt3{&GroupBox_Analisi}, ComboBox_CatArt4{&GroupBox_Analisi};

  // "Info": the current line's item
  TLabel Label_InfoArticolo{&TabSheet_Info};  // the item's "Info" field, by name
  TLabel Label_Prezzi{&TabSheet_Info};  // "Prezzi:"
  // Prices 1 to 5 of the current line's item; a double click puts one into the line.
  TLabel Label_Prezzo1{&TabSheet_Info}, Label_Prezzo2{&TabSheet_Info}, Label_Prezzo3{&TabSheet_Info},
      Label_Prezzo4{&TabSheet_Info}, Label_Prezzo5{&TabSheet_Info};

  // The current item's stock: "Quantità", "Scorta minima " and "Restano " (the stock after the line)
  TLabel Label_Quantita{&TabSheet_Info}, Label_ValQuantita{&TabSheet_Info};
  TLabel Label_Scorta{&TabSheet_Info}, Label_ValScorta{&TabSheet_Info};
  TLabel Label_Restano{&TabSheet_Info}, Label_ValRestano{&TabSheet_Info};
  // The applied list's price for the line's quantity, and the last cost (with cost rights)
  TLabel Label_PrezzoVendita{&TabSheet_Info}, Label_ValPrezzoVendita{&TabSheet_Info};
  TLabel Label_CostoUltimo{&TabSheet_Info}, Label_ValCostoUltimo{&TabSheet_Info};
  TLabel Label_PrezzoScontato{&TabSheet_Info}, Label_ValPrezzoScontato{&TabSheet_Info};  // with a discount
  TLabel Label_Fornitori{&TabSheet_Info}, Label_ValFornitori{&TabSheet_Info};
  // The line's price and amount the other way round as to VAT (with cost rights)
  TLabel Label_PrezzoIva{&TabSheet_Info}, Label_ValPrezzoIva{&TabSheet_Info};
  TLabel Label_ImportoIva{&TabSheet_Info}, Label_ValImportoIva{&TabSheet_Info};
  TLabel Label_TotaleInfo{&TabSheet_Info}, Label_ValTotaleInfo{&TabSheet_Info};  // "Totale:" as a sum
  // The earlier costs with their dates, the average cost and price, the markups (with cost rights)
  TLabel Label_CostoPenultimo{&TabSheet_Info}, Label_ValCostoPenultimo{&TabSheet_Info};
  TLabel Label_CostoTerzultimo{&TabSheet_Info}, Label_ValCostoTerzultimo{&TabSheet_Info};
  TLabel Label_CostoMedio{&TabSheet_Info}, Label_ValCostoMedio{&TabSheet_Info};
  TLabel Label_RicaricoArticolo{&TabSheet_Info}, Label_ValRicaricoArticolo{&TabSheet_Info};
  TLabel Label_RicaricoEffettivo{&TabSheet_Info}, Label_ValRicaricoEffettivo{&TabSheet_Info};
  // The last cost with VAT, and the caption, when prices include VAT and costs do not
  TLabel Label_CostoIva{&TabSheet_Info}, Label_ValCostoIva{&TabSheet_Info};
  TLabel Label_CostiIva{&TabSheet_Info};  // "Costi IVA esclusa"
  TLabel Label_PrezzoMedio{&TabSheet_Info}, Label_ValPrezzoMedio{&TabSheet_Info};
  TLabel Label_ScontoConsigliato{&TabSheet_Info}, Label_ValScontoConsigliato{&TabSheet_Info};
  TLabel Label_ScontoEffettivo{&TabSheet_Info}, Label_ValScontoEffettivo{&TabSheet_Info};
  TLabel Label_Pezzi{&TabSheet_Info};      // the item's pieces per pack, by name
  TLabel Label_Magazzini{&TabSheet_Info};  // each warehouse's quantity; a click chooses the warehouses

  // "Tastierino": keys that type into the current cell
  TButton Tasto7{&TabSheet_Tastierino}, Tasto8{&TabSheet_Tastierino}, Tasto9{&TabSheet_Tastierino},
      Tasto4{&TabSheet_Tastierino}, Tasto5{&TabSheet_Tastierino}, Tasto6{&TabSheet_Tastierino},
      Tasto1{&TabSheet_Tastierino}, Tasto2{&TabSheet_Tastierino}, Tasto3{&TabSheet_Tastierino},
      Tasto0{&TabSheet_Tastierino}, Tasto000{&TabSheet_Tastierino}, TastoVirgola{&TabSheet_Tastierino},
      TastoPiu{&TabSheet_Tastierino}, TastoMeno{&TabSheet_Tastierino}, TastoPer{&TabSheet_Tastierino},
      TastoDiviso{&TabSheet_Tastierino};
  TButton TastoIndietro{&TabSheet_Tastierino};  // "Cancella l’ultimo carattere"
  TButton TastoCancella{&TabSheet_Tastierino};  // "Cancella il dato nella cella attiva"
  TButton TastoInvio{&TabSheet_Tastierino};     // "Invio": confirms the cell as Enter does
  // "Stampa": the three print layouts (only the chosen one's name, "Sfoglia ..." and "Modifica"
  // show), the layout print's targets and the print options
  TTabSheet TabSheet_Stampa{&PageControl1};
  TGroupBox GroupBox_Stampa{&TabSheet_Stampa};  // " Stampa "
  TRadioButton RadioButton_Modulo1{&GroupBox_Stampa}, RadioButton_Modulo2{&GroupBox_Stampa},
      RadioButton_Modulo3{&GroupBox_Stampa};
  TEdit Edit_Modulo1{&GroupBox_Stampa}, Edit_Modulo2{&GroupBox_Stampa}, Edit_Modulo3{&GroupBox_Stampa};
  TButton Button_Sfoglia1{&GroupBox_Stampa}, Button_Sfoglia2{&GroupBox_Stampa}, Button_Sfoglia3{&GroupBox_Stampa};
  TButton Button_Modifica1{&GroupBox_Stampa}, Button_Modifica2{&GroupBox_Stampa}, Button_Modifica3{&GroupBox_Stampa};
  TButton Button_Anteprima{&GroupBox_Stampa};  // "Anteprima"
  TButton Button_StampaModulo{&GroupBox_Stampa};  // "Stampa": the layout print, then the posting when ticked
  TButton Button_Pdf{&GroupBox_Stampa};  // "-> PDF"
  TCheckBox CheckBox_AggMag{&GroupBox_Stampa};  // "Aggiorna il Magazzino durante la stampa"
  TCheckBox CheckBox_StCliente{&GroupBox_Stampa};  // "St. dati cliente"
  TCheckBox CheckBox_StModulo{&GroupBox_Stampa};  // "St. su modulo"
  TPrintDialog PrintDialog1{this};
  TOpenDialog OpenDialog1{this};  // the file to import
  std::string ColonneStampa;  // the text print's column flags ("S"/"N" per column)

  // "Touch-screen": the five counter buttons in a panel 60 % of the page wide, and the total
  TPanel Panel_Touch{&TabSheet_Touch};
  TButton Touch_Scarica{&Panel_Touch}, Touch_Scontrino{&Panel_Touch}, Touch_CancellaRiga{&Panel_Touch},
      Touch_Azzera{&Panel_Touch}, Touch_Ricerca{&Panel_Touch};
  TLabel Label_TotaleTouch{&TabSheet_Touch};  // "Totale"
  TLabel Label_ValTotaleTouch{&TabSheet_Touch};

  // "Parametri": option boxes kept in the preferences; the note of the box under the mouse
  TGroupBox GroupBox_Digita{&TabSheet_Parametri};  // " Nella Digitazione ... "
  TCheckBox CheckBox_InsNuovo{&GroupBox_Digita}, CheckBox_Riporta{&GroupBox_Digita};
  TGroupBox GroupBox_Ricerca{&TabSheet_Parametri};  // " Nella Ricerca ... "
  TCheckBox CheckBox_AggQta{&GroupBox_Ricerca}, CheckBox_QtaPositiva{&GroupBox_Ricerca},
      CheckBox_RicDescr{&GroupBox_Ricerca}, CheckBox_RicCod{&GroupBox_Ricerca};
  TGroupBox GroupBox_Aggiorna{&TabSheet_Parametri};  // " Aggiornare ... "
  TCheckBox CheckBox_Importo{&GroupBox_Aggiorna};   // "Quando si modifica l'importo ricalcolare ... "
  TRadioButton RadioButton_Prezzo{&GroupBox_Aggiorna}, RadioButton_Sconto{&GroupBox_Aggiorna};
  TCheckBox CheckBox_QtaAtt{&GroupBox_Aggiorna};    // "Il campo Quantità Attuale dell’anagrafica"
  TCheckBox CheckBox_Pn{&GroupBox_Aggiorna};        // "I conti di Prima Nota Contabile" (sale only)
  TRichEdit RichEdit_Nota{&TabSheet_Parametri};
  // ---- the lines
  TStringGrid JvSg{this};

  // ---- the window's state
  bool CostiVisibili = true;        // the user may see purchase costs
  int ColonnaFine = 5;              // the end-of-typing column (ParametriDettaglio.ColonnaFinale)
  int NumListino = 1;               // the window's current price list
  bool SospensioneRichiesta = false;  // "Sospendi" asked: closing keeps the lines aside
  TControl* FramePnota = nullptr;   // the posting frame on "Prima Nota" (when the cash journal lends it)
  bool Riempimento = false;         // the controls are being filled: their handlers do nothing
  int PassoSaltaDescrizione = 0;    // 1 after a code, 2 after items filled rows (description skipped)
  // The prices the user typed, by row: the row's code and the price as typed. While the row still
  // holds both, typing its quantity keeps that price ("Aggiorna Prezzi x Quantità" replaces it).
  std::map<int, std::pair<std::string, std::string>> PrezziDigitati;
  // The VAT cell's text when the cursor came to it (its row; -1 none): what a refused code gives
  // way to.
  int RigaIvaEntrata = -1;
  std::string IvaEntrata;
  bool PrimoTasto = true;           // the next key replaces the cell (a cell was just chosen)
  int VersioneCategorieViste = -1;  // the categories' version the lists were built from
  int ModoCambioImporto = 0;        // a typed amount changes: 0 nothing, 1 the discount, 2 the price
  int RigaPannello = 0;             // the row the item panel last showed
  std::string UltimoCodiceNota;     // the item whose notes were last shown (once per item)
  std::string UltimoAvvisoQuantita;  // the item last warned of as missing stock
  bool ModoTouch = false;           // the page "Touch-screen" gave the grid its touch look
  int AltezzaRigaGriglia = 0;       // the grid's own row height and font size, given back
  int FontGriglia = 0;              //   when another page shows

  // ---- commands whose work lives in the sale's own units (suspension, line files, import,
  // production, printing); menus, tool and touch buttons all call these
  void ComandoSospendi();                   // "Sospendi": ask for suspension and close
  void ComandoEsci();                       // "&Esci": close without suspension
  void ComandoCopiaRighe(bool aggiungi);    // "Copia tutte le righe su" / "Aggiungi tutte le righe su"
  void ComandoIncollaRighe();               // "Incolla da"
  void ComandoImportaDati();                // "Importa Dati"
  void ComandoParametriImporta();           // "Parametri Importa Dati"
  void ComandoProduzione(bool automatica);  // "Produzione Manuale" / "Produzione Automatica"
  void ComandoStampa();                     // "&Stampa": layout or text print, never posts
  void ComandoStampaEtichette();            // "Stampa Etichette"

  // The "Stampa" tab: the chosen layout (0 to 2), its name, and the tab's handlers.
  int ModuloScelto() const;
  std::string NomeModulo() const;
  void MostraModulo();
  void RadioButton_ModuloClick(TObject*);
  void Button_SfogliaClick(TObject* Sender);
  void Button_ModificaClick(TObject* Sender);
  void Button_AnteprimaClick(TObject*);
  void Button_StampaModuloClick(TObject*);
  void Button_PdfClick(TObject*);

  void ScriviTitoli();
  void ImpostaLarghezzeColonne();
  void ImpostaModo();
  void CaricaDatiDefault();
  void ImpostaNome(const std::string& nome);
  void AggiornaVisibilitaUsa();
  void MostraMagazzino();

  void FormCloseQuery(TObject*, bool& CanClose);
  void FormClose(TObject*, TCloseAction& Action);
  void JvSgDblClick(TObject*);
  void JvSgClick(TObject*);
  void Label_CatArtClick(TObject* Sender);
  void ComboBox_CatArtSelect(TObject* Sender);
  void Label_PrezzoDblClick(TObject* Sender);
  void Label_MagazziniClick(TObject*);
  void CheckBox_FotoClick(TObject*);
  // "Riepilogo Quantità" of the current line's item, when committed and incoming quantities are kept.
  void Label_QuantitaClick(TObject*);
  void TastoClick(TObject* Sender);
  void TastoIndietroClick(TObject*);
  void TastoCancellaClick(TObject*);
  void TastoInvioClick(TObject*);
  void PageControl1Change(TObject*);
  void PopupMenu1Popup(TObject*);
  void Label_MagClick(TObject*);
  void OpzioneClick(TObject* Sender);
  void OpzioneMouseMove(TObject* Sender, TShiftState, int, int);
  void JvSgKeyDown(TObject*, uint16_t& Key, TShiftState Shift);
  void JvSgSelectCell(TObject*, int ACol, int ARow, bool& CanSelect);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void ComboBox_RifChange(TObject*);
  void Edit1Exit(TObject*);
  void CheckBox_ResoClick(TObject*);
  void CheckBox_PnClick(TObject*);
  void CheckBox_UsaClick(TObject*);
  void Edit_PrezzoExit(TObject*);
  void Edit_CostoExit(TObject*);
  void Button_MemClick(TObject*);
  void Button_RicCliClick(TObject*);
  void Button_RicPersClick(TObject*);
  void Button_TabClick(TObject*);
  void Button_ParametriClick(TObject*);
  void Button_SalvaLarghClick(TObject*);
  void Button_DefaultLarghClick(TObject*);
  void Button_InvertiClick(TObject*);
  void Button_ListinoClick(TObject*);
  void Button_LireClick(TObject*);
  void Button_EuroClick(TObject*);
};
