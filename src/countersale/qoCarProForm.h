#pragma once
// The goods loading window (tests reach its controls here).
#include "common/qoCornice.h"
#include <string>

#include "countersale/qoVenPrz.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "masterdata/qoVsFt.h"

class TFormCarPro : public TForm {
 public:
  TCorniceDialogo Cornice;  // the window's place between runs
  TFormCarPro();

  // ---- the menus (their items are made by the constructor)
  TMainMenu MainMenu1{this};
  TMenuItem *Carico1 = nullptr, *AggiornaMagazzino1 = nullptr, *AggiornaEsci1 = nullptr, *Sposta1 = nullptr,
            *SceltaMagazzini1 = nullptr, *Stampa1 = nullptr, *Sospendi1 = nullptr, *Esci1 = nullptr;
  TMenuItem *Etichette1 = nullptr, *Guida1 = nullptr, *MultiMagazzino1 = nullptr;
  TMenuItem *CopiaSu1 = nullptr, *AggiungiSu1 = nullptr, *IncollaDa1 = nullptr, *ImportaDati1 = nullptr;
  TMenuItem *ProduzioneManuale1 = nullptr, *ProduzioneAutomatica1 = nullptr;
  TMenuItem *Articoli1 = nullptr, *Ricerca1 = nullptr, *RicercaRapida1 = nullptr, *RicercaAltro1 = nullptr;
  TMenuItem *InvertiQuantita1 = nullptr, *ModificaColonna1 = nullptr, *TabellaDescrizioni1 = nullptr,
            *Nuovo1 = nullptr, *ModificaArticoli1 = nullptr;
  TMenuItem *Modifica1 = nullptr, *CancellaRiga1 = nullptr, *AzzeraTutto1 = nullptr, *SceltaListino1 = nullptr,
            *TrovaDuplicato1 = nullptr, *AssegnaTotale1 = nullptr, *AggiornaDati1 = nullptr;
  // Items and their creation, photos, categories, analysis (qoCarProArt).
  TMenuItem *CreaInserisci1 = nullptr, *CreaDatiRiga1 = nullptr, *CreaTuttiSuccessione1 = nullptr,
            *CreaTuttiAutomatico1 = nullptr, *NuovoLotto1 = nullptr;
  TMenuItem *VisualizzaAnagrafica1 = nullptr, *VisualizzaArticolo1 = nullptr, *VisualizzaFoto1 = nullptr, *CatalogoFoto1 = nullptr,
            *GraficoDistinta1 = nullptr, *QtaDisponibile1 = nullptr, *ApriAltro1 = nullptr;
  TMenuItem *Categorie1 = nullptr;
  TMenuItem* CategorieArticoli1[4] = {};  // "Tipo Artc", "Cod Artc 1" to "Cod Artc 3"
  TMenuItem *AnalisiPnota1 = nullptr, *Calcolatrice1 = nullptr, *MagazzinoAttivo1 = nullptr,
            *ParametriImporta1 = nullptr;
  // The grid's popup: "Vis./Mod. Anagrafica", "Digita fino a ..."
  TPopupMenu PopupMenu1{this};
  TMenuItem *VisModAnagrafica1 = nullptr, *DigitaFino1 = nullptr;

  // ---- the commands along the top, in two rows
  TPanel Panel_Comandi{this};
  TButton Button_Etc{&Panel_Comandi};        // "Etc" (labels)
  TButton Button_Copia{&Panel_Comandi};      // "Copia"
  TButton Button_Incolla{&Panel_Comandi};    // "Incolla"
  TButton Button_Tab{&Panel_Comandi};        // "Tab" (descriptions table)
  TButton Button_Ricerca{&Panel_Comandi};    // "Ricerca"
  TButton Button_Rapida{&Panel_Comandi};     // "Rapida"
  TButton Button_Altro{&Panel_Comandi};      // "Altro" (the other archive)
  TButton Button_Tot{&Panel_Comandi};        // "Tot" (assign the total)
  TButton Button_Analisi{&Panel_Comandi};    // "Analisi" (warehouse journal)
  TButton Button_Calc{&Panel_Comandi};       // "Calc"
  TButton Button_Aggiorna{&Panel_Comandi};   // "Aggiorna"
  TButton Button_AggEsci{&Panel_Comandi};    // "Agg.Esci"
  TButton Button_Sposta{&Panel_Comandi};     // "Sposta" (moves, several warehouses)
  TButton Button_Stampa{&Panel_Comandi};     // "Stampa"
  TButton Button_Cancella{&Panel_Comandi};   // "Cancella"
  TButton Button_Azzera{&Panel_Comandi};     // "Azzera"
  TButton Button_Sospendi{&Panel_Comandi};   // "Sospendi"
  TButton Button_Parametri{&Panel_Comandi};  // "&Parametri"
  TButton Button_SalvaLargh{&Panel_Comandi};    // "Salva Largh. Colonne"
  TButton Button_DefaultLargh{&Panel_Comandi};  // "Default Largh. Colonne"
  TLabel Label_Magazzino{&Panel_Comandi};    // "Mag." + the window's active warehouse
  TButton Button_Esci{&Panel_Comandi};       // " Esci "

  // ---- the pages below the lines
  TPageControl PageControl1{this};
  TTabSheet TabSheet_Dati{&PageControl1};       // "Dati"
  TTabSheet TabSheet_Vari{&PageControl1};       // "Vari"
  TTabSheet TabSheet_Totali{&PageControl1};     // "Totali"
  TTabSheet TabSheet_Info{&PageControl1};       // "Info"
  TTabSheet TabSheet_Pnota{&PageControl1};      // "Prima Nota"
  TTabSheet TabSheet_Parametri{&PageControl1};  // "Parametri"

  // "Dati": the loading's data
  TLabel Label_Dati{&TabSheet_Dati};  // the headline by mode
  TLabel Label_Num{&TabSheet_Dati};   // "Carico N." / "Inv N." / "Sp. N."
  TEdit Edit6{&TabSheet_Dati};        // the number
  TLabel Label_Del{&TabSheet_Dati};   // "del"
  TDateTimePicker DateTimePicker1{&TabSheet_Dati};
  TLabel Label_Nome{&TabSheet_Dati};  // "Nome" / "Rif."
  TEdit Edit5{&TabSheet_Dati};
  TButton Button_Ric{&TabSheet_Dati};       // supplier search
  TCheckBox CheckBox_AggFor{&TabSheet_Dati};  // "Agg."
  TButton JvXPButton1{&TabSheet_Dati};      // the table "CarProd.tab"
  TLabel Label_Citta{&TabSheet_Dati};
  TEdit Edit1{&TabSheet_Dati};  // town
  TLabel Label_Prov{&TabSheet_Dati};
  TEdit Edit2{&TabSheet_Dati};  // province
  TLabel Label_Cap{&TabSheet_Dati};
  TEdit Edit3{&TabSheet_Dati};  // postcode
  TLabel Label_Zona{&TabSheet_Dati};
  TEdit Edit4{&TabSheet_Dati};  // zone
  TCheckBox CheckBox1{&TabSheet_Dati};  // "Nuovo"
  TCheckBox CheckBox5{&TabSheet_Dati};  // "Fornitura pagata"
  TLabel Label_InData{&TabSheet_Dati};  // "in data"
  TDateTimePicker DateTimePicker2{&TabSheet_Dati};
  TButton Button2{&TabSheet_Dati};      // "Memorizza dati default"
  TGroupBox GroupBox4{&TabSheet_Dati};  // " Totali "
  TLabel Label_Imp{&GroupBox4}, Label_Iva{&GroupBox4}, Label_Tot{&GroupBox4};
  TEdit Edit12{&GroupBox4}, Edit13{&GroupBox4}, Edit7{&GroupBox4};  // "imp.", "iva", "tot."
  TGroupBox GroupBox_PrCs{&TabSheet_Dati};  // " Utilizzare ... "
  TCheckBox CheckBox_Cs{&GroupBox_PrCs};    // "il costo pari a"
  TEdit Edit_Cs{&GroupBox_PrCs};

  // "Vari"
  TLabel Label_Converti{&TabSheet_Vari};  // "Converti: "
  TButton Button_Lire{&TabSheet_Vari}, Button_Euro{&TabSheet_Vari};
  TGroupBox GroupBox_Cat{&TabSheet_Vari};  // " Servono solo per la Prima Nota Mag."
  TLabel Label54{&GroupBox_Cat}, Label55{&GroupBox_Cat}, Label56{&GroupBox_Cat};
  TComboBox ComboBox5{&GroupBox_Cat}, ComboBox6{&GroupBox_Cat}, ComboBox7{&GroupBox_Cat};

  // "Totali"
  TGroupBox GroupBox_Totali{&TabSheet_Totali};
  TLabel Label_Imponibile{&GroupBox_Totali}, Label_Imposta{&GroupBox_Totali}, Label_Esente{&GroupBox_Totali},
      Label_ScontoTot{&GroupBox_Totali}, Label_Totale{&GroupBox_Totali};
  TLabel Label_ValImponibile{&GroupBox_Totali}, Label_ValImposta{&GroupBox_Totali}, Label_ValEsente{&GroupBox_Totali},
      Label_ValSconto{&GroupBox_Totali}, Label_ValTotale{&GroupBox_Totali};
  TLabel Label_Lire{&GroupBox_Totali};
  TButton Button_Listino{&TabSheet_Totali};  // "Listino applicato" / "Fascia sconto appl."
  TLabel Label_Listino{&TabSheet_Totali};    // the applied list's name
  // The current item's photo, with "Foto" (only when the items archive keeps photos)
  TCheckBox CheckBox_Foto{&TabSheet_Totali};
  TPanel Panel_Foto{&TabSheet_Totali};
  TFrameVsFt FrameVsFt{&Panel_Foto};
  // The current item's quantities by warehouse (several warehouses); a click chooses the lines'
  TLabel Label_Magazzini{&TabSheet_Totali};
  // " Analisi Vendite ": the current line's item categories (kinds 6, 3, 4, 5), shown with an item
  TGroupBox GroupBox_Analisi{&TabSheet_Totali};
  TLabel Label_CatArt1{&GroupBox_Analisi}, Label_CatArt2{&GroupBox_Analisi}, Label_CatArt3{&GroupBox_Analisi},
      Label_CatArt4{&GroupBox_Analisi};
  TComboBox ComboBox_CatArt1{&GroupBox_Analisi}, ComboBox_CatArt2{&GroupBox_Analisi},
      ComboBox_CatArt3{&GroupBox_Analisi}, ComboBox_CatArt4{&GroupBox_Analisi};

  // "Info": the current line's item
  TLabel Label_InfoArticolo{&TabSheet_Info};
  TLabel Label_Prezzi{&TabSheet_Info};  // "Prezzi:"
  TLabel Label_Prezzo1{&TabSheet_Info}, Label_Prezzo2{&TabSheet_Info}, Label_Prezzo3{&TabSheet_Info},
      Label_Prezzo4{&TabSheet_Info}, Label_Prezzo5{&TabSheet_Info};
  TLabel Label_TitoloCosto{&TabSheet_Info};  // "Costo Ultimo" / "Prezzo Listino"
  TLabel Label_Costo{&TabSheet_Info};        // the item's cost by the list, without conversion
  TLabel Label10{&TabSheet_Info};            // "Costo scontato"
  TLabel Label12{&TabSheet_Info};            // the discounted cost
  TLabel Label_CUltimo{&TabSheet_Info}, Label_ValCUltimo{&TabSheet_Info};  // "C. ultimo"
  TLabel Label_CPenult{&TabSheet_Info}, Label_ValCPenult{&TabSheet_Info};    // "C. penult."
  TLabel Label_CTerzult{&TabSheet_Info}, Label_ValCTerzult{&TabSheet_Info};  // "C. terzult."
  TLabel Label_CMedio{&TabSheet_Info}, Label_ValCMedio{&TabSheet_Info};      // "C. medio"
  TLabel Label_PMedio{&TabSheet_Info}, Label_ValPMedio{&TabSheet_Info};      // "Prezzo medio"
  TLabel Label_Ricarico{&TabSheet_Info}, Label_ValRicarico{&TabSheet_Info};  // "Ricarico articolo"
  TLabel Label_ScCons{&TabSheet_Info}, Label_ValScCons{&TabSheet_Info};      // "Sconto consigliato"
  TLabel Label_ScEff{&TabSheet_Info}, Label_ValScEff{&TabSheet_Info};        // "Sconto effettivo"
  TLabel Label_Info1{&TabSheet_Info}, Label_ValInfo1{&TabSheet_Info};        // field 42 by its name
  TLabel Label_Info2{&TabSheet_Info}, Label_ValInfo2{&TabSheet_Info};        // field 45 by its name
  TLabel Label_Fornitori{&TabSheet_Info}, Label_ValFornitori{&TabSheet_Info};  // "Fornitori:"
  TLabel Label_Quantita{&TabSheet_Info}, Label_ValQuantita{&TabSheet_Info};
  // The loading's totals as a sum, and the line's cost and amount the other way round for VAT
  TLabel Label_TotaleInfo{&TabSheet_Info}, Label_ValTotaleInfo{&TabSheet_Info};  // "Totale:"
  TLabel Label_CostiIva{&TabSheet_Info};  // "Costi IVA compresa" / "Costi IVA esclusa"
  TLabel Label_PrezziIva{&TabSheet_Info};  // "compresa" / "esclusa": the sale prices
  TLabel Label_CostoIva{&TabSheet_Info}, Label_ValCostoIva{&TabSheet_Info};
  TLabel Label_ImportoIva{&TabSheet_Info}, Label_ValImportoIva{&TabSheet_Info};
  TLabel Label_CuIva{&TabSheet_Info}, Label_ValCuIva{&TabSheet_Info};  // "C.u. + IVA"
  TLabel Label_Scorta{&TabSheet_Info}, Label_ValScorta{&TabSheet_Info};

  // "Parametri": the options
  TGroupBox GroupBox_Ricerca{&TabSheet_Parametri};  // " Nella Ricerca ... "
  TCheckBox CheckBox_AggQta{&GroupBox_Ricerca}, CheckBox_RicDescr{&GroupBox_Ricerca},
      CheckBox_RicCod{&GroupBox_Ricerca};
  TGroupBox GroupBox_Digita{&TabSheet_Parametri};  // " Nella Digitazione ... "
  TCheckBox CheckBox_StFor{&GroupBox_Digita}, CheckBox_InsNuovo{&GroupBox_Digita}, CheckBox_Riporta{&GroupBox_Digita};
  TGroupBox GroupBox_Aggiorna{&TabSheet_Parametri};  // " Aggiornare ... "
  TCheckBox CheckBox_Pn{&GroupBox_Aggiorna};      // "I conti di Prima Nota Contabile"
  TCheckBox CheckBox_QtaAtt{&GroupBox_Aggiorna};  // "Il campo Quantità Attuale dell’anagrafica"
  TCheckBox CheckBox_Importo{&GroupBox_Aggiorna};  // "Quando si modifica l'importo ricalcolare ... "
  TRadioButton RadioButton_Sconto{&GroupBox_Aggiorna}, RadioButton_Costo{&GroupBox_Aggiorna};
  TRichEdit RichEdit1p{&TabSheet_Parametri};  // the note of the option under the mouse

  // ---- the lines
  TStringGrid JvSg{this};
  TOpenDialog OpenDialog1{this};  // the file to import

  // ---- the window's state
  int ColonnaFine = 5;                // the end-of-typing column
  int ListinoCarico = 7;              // the current cost list (7 the last cost)
  bool SospensioneRichiesta = false;  // "Sospendi" asked: closing keeps the lines aside
  TControl* FramePnota = nullptr;     // the posting frame on "Prima Nota"
  bool Riempimento = false;           // the controls are being filled: their handlers do nothing
  RecTotaliVendita Totali;            // the loading's totals (ConversioniLire the Euro-Lire count)
  std::string UltimoCodiceNota;       // the item whose notes were last shown
  // The VAT cell's text when the cursor came to it (its row; -1 none): what a refused code gives
  // way to.
  int RigaIvaEntrata = -1;
  std::string IvaEntrata;
  std::string CodiciInseriti;         // codes put into rows, each followed by a bar
  int VersioneCategorieViste = -1;    // the categories' version the lists were built from

  void ScriviTitoli();
  void ImpostaLarghezzeColonne();
  void CaricaDatiDefault();
  void AggiornaVisibilita();
  void MostraMagazzino();

  void FormCloseQuery(TObject*, bool& CanClose);
  void JvSgKeyDown(TObject*, uint16_t& Key, TShiftState Shift);
  void JvSgSelectCell(TObject*, int ACol, int ARow, bool& CanSelect);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void JvSgClick(TObject*);
  void CheckBoxVisibilitaClick(TObject*);
  void EditTotaleExit(TObject* Sender);
  void Edit_CsExit(TObject*);
  void Button_RicClick(TObject*);
  void JvXPButton1Click(TObject*);
  void Button2Click(TObject*);
  void Button_AggiornaClick(TObject*);
  void Button_AggEsciClick(TObject*);
  void Button_SpostaClick(TObject*);
  void Button_StampaClick(TObject*);
  void Button_CancellaClick(TObject*);
  void Button_AzzeraClick(TObject*);
  void Button_SospendiClick(TObject*);
  void Button_ParametriClick(TObject*);
  void Button_SalvaLarghClick(TObject*);
  void Button_DefaultLarghClick(TObject*);
  void Button_EsciClick(TObject*);
  void Button_LireClick(TObject*);
  void Button_EuroClick(TObject*);
  void Button_ListinoClick(TObject*);
  void Label_PrezzoDblClick(TObject* Sender);
  // qoCarProArt
  void Label_CatArtClick(TObject* Sender);
  void ComboBox_CatArtSelect(TObject* Sender);
  void Label_CatCliClick(TObject* Sender);
  void OpzioneMouseMove(TObject* Sender, TShiftState, int, int);
  void JvSgDblClick(TObject*);
  void Label_QuantitaClick(TObject*);
  void CheckBox_FotoClick(TObject*);
  void Label_MagazziniClick(TObject*);
  void Label_MagazzinoClick(TObject*);
};
