#pragma once
// The table print window "Parametri di Stampa" (tests reach its controls through this header).
#include <set>
#include <string>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ComCtrlsEx.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "printing/qoAStGrf.h"

class TFormAntStGrf : public TForm {
 public:
  TFormAntStGrf();

  // The button bar.
  TPanel Panel1{this};
  TButton Button_Anteprima{&Panel1};  // "Anteprima"
  TButton Button_Stampa{&Panel1};     // "Stampa"
  TButton Button_Pdf{&Panel1};        // "PDF ->"
  TButton Button_Esporta{&Panel1};    // "Esporta"
  TButton Button_Intestazione{&Panel1};  // "Ins. intestaz."
  TButton Button_Memorizza{&Panel1};  // store a configuration
  TButton Button_Carica{&Panel1};     // load a configuration
  TButton Button_Chiudi{&Panel1};     // "Chiudi"

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Parametri{&PageControl1};
  TTabSheet TabSheet_Dati{&PageControl1};
  TTabSheet TabSheet_Note{&PageControl1};

  // "Parametri"
  TLabel Label_Titolo{&TabSheet_Parametri};
  TEdit Edit1{&TabSheet_Parametri};  // the title
  TGroupBox GroupBox_Pagina{&TabSheet_Parametri};
  TLabel Label_Copie{&GroupBox_Pagina};
  TSpinEdit SpinEdit_Copie{&GroupBox_Pagina};
  TLabel Label_MargineSx{&GroupBox_Pagina};
  TSpinEdit SpinEdit_MargineSx{&GroupBox_Pagina};
  TLabel Label_MargineDx{&GroupBox_Pagina};
  TSpinEdit SpinEdit_MargineDx{&GroupBox_Pagina};
  TLabel Label_MargineSup{&GroupBox_Pagina};
  TSpinEdit SpinEdit_MargineSup{&GroupBox_Pagina};
  TLabel Label_MargineInf{&GroupBox_Pagina};
  TSpinEdit SpinEdit_MargineInf{&GroupBox_Pagina};
  TLabel Label_Interlinea{&GroupBox_Pagina};
  TComboBox ComboBox_Interlinea{&GroupBox_Pagina};
  TLabel Label_SpazioBlocchi{&GroupBox_Pagina};
  TSpinEdit SpinEdit_SpazioBlocchi{&GroupBox_Pagina};
  TLabel Label_Correzione{&GroupBox_Pagina};
  TSpinEdit SpinEdit_Correzione{&GroupBox_Pagina};
  TLabel Label_Colore{&GroupBox_Pagina};
  TPanel Panel_Colore{&GroupBox_Pagina};  // the line colour: a click opens the colour dialog
  TRadioGroup RadioGroup_Orientamento{&TabSheet_Parametri};
  TLabel Label_Zoom{&TabSheet_Parametri};
  TTrackBar TrackBar_Zoom{&TabSheet_Parametri};
  TGroupBox GroupBox_Caratteri{&TabSheet_Parametri};
  TButton Button_CarGriglia{&GroupBox_Caratteri};
  TLabel Label_CarGriglia{&GroupBox_Caratteri};
  TButton Button_CarTitolo{&GroupBox_Caratteri};
  TLabel Label_CarTitolo{&GroupBox_Caratteri};
  TButton Button_CarPiede{&GroupBox_Caratteri};
  TLabel Label_CarPiede{&GroupBox_Caratteri};
  TCheckBox CheckBox_Griglia{&TabSheet_Parametri};  // "Stampare griglia"
  TCheckBox CheckBox_Media{&TabSheet_Parametri};    // "Media colonne"
  TCheckBox CheckBox_Tronca{&TabSheet_Parametri};   // "Tronca dati"
  TLabel Label_MaxCar{&TabSheet_Parametri};
  TSpinEdit SpinEdit_MaxCar{&TabSheet_Parametri};
  TRadioGroup RadioGroup_Prossima{&TabSheet_Parametri};  // " Prossima stampa "
  TGroupBox GroupBox_Colonne{&TabSheet_Parametri};       // " Dati da stampare "
  TCheckListBox CheckListBox_Colonne{&GroupBox_Colonne};
  TButton Button_Tutti{&GroupBox_Colonne};    // "Seleziona tutti"
  TButton Button_Nessuno{&GroupBox_Colonne};  // "Deseleziona tutti"

  // "Dati"
  TPanel Panel_Dati{&TabSheet_Dati};
  TCheckBox CheckBox_ModDati{&Panel_Dati};  // "Mod. dati 1° riga/colonna"
  TGroupBox GroupBox_Ordina{&Panel_Dati};   // "Ordina x" and the column title
  TButton Button_OrdinaCresc{&GroupBox_Ordina};
  TButton Button_OrdinaDecr{&GroupBox_Ordina};
  TStringGrid StringGridVis{&TabSheet_Dati};

  // "Note"
  TGroupBox GroupBox_NoteTitolo{&TabSheet_Note};
  TCheckBox CheckBox_Titolo{&GroupBox_NoteTitolo};        // "Stampare "
  TCheckBox CheckBox_OgniPagina{&GroupBox_NoteTitolo};    // "su ogni inizio pagina"
  TCheckBox CheckBox_BordoTitolo{&GroupBox_NoteTitolo};   // "con bordo"
  TMemo Memo_Titolo{&GroupBox_NoteTitolo};
  TGroupBox GroupBox_NotePiede{&TabSheet_Note};
  TCheckBox CheckBox_Piede{&GroupBox_NotePiede};          // "Stampare "
  TCheckBox CheckBox_BordoPiede{&GroupBox_NotePiede};     // "con bordo"
  TMemo Memo_Piede{&GroupBox_NotePiede};

  // How the window was left: 1 preview, 2 printer, 3 PDF, 0 closed.
  int Uscita = 0;

  // The parameters into the controls and back. Leggi reports a wrong line spacing ("interlinea
  // errata") and keeps the old one.
  void MostraParametri();
  void LeggiParametri();
  // The caller's grid into the window grid (row 0 the source column numbers, row 1 the titles,
  // rows 2.. the data) and the column list; columns is the "S"/"N" choice.
  void CaricaGriglia(const TStringGrid& g, int righe, const std::string& colonne);
  // The choice as the list stands, one letter per source column.
  std::string SceltaColonne() const;
  // The chosen columns in the order they stand now, rows 1.. of the table.
  TabellaStGrf PreparaColonneStampa() const;
  int UltimaRigaDati() const;  // the last data row of the window grid
  void AggiornaOrdina();
  void CaratteriInEtichette();

  void Button_AnteprimaClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_PdfClick(TObject* Sender);
  void Button_EsportaClick(TObject* Sender);
  void Button_IntestazioneClick(TObject* Sender);
  void Button_MemorizzaClick(TObject* Sender);
  void Button_CaricaClick(TObject* Sender);
  void Button_CaratteriClick(TObject* Sender);
  void Panel_ColoreClick(TObject* Sender);
  void Button_TuttiClick(TObject* Sender);
  void GroupBox_ColonneClick(TObject* Sender);
  void Button_OrdinaClick(TObject* Sender);
  void StringGridVisClick(TObject* Sender);
  void CheckBox_ModDatiClick(TObject* Sender);
  void RadioGroup_ProssimaClick(TObject* Sender);

  RecParametriStGrf Parametri;  // what the controls show
  int Righe = 0;                // data rows
  int RigaLinea = -3;
  std::set<int> ColonneTesto;
  bool ProssimaIniziale = false;  // the next-print choice at opening
  bool Caricamento = false;       // the program sets the next-print choice: it closes nothing
};
