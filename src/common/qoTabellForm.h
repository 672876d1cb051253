#pragma once
// The code-table window "Tabella" (tests reach its controls through this header). It is resident:
// made once by the program's main block and shown by ApriTabella as often as asked.
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormTabell : public TForm {
 public:
  TFormTabell();

  // The search bar: the filter box while viewing; the search box and its "continue" button while
  // editing an ordinary table. "Riporta commento" returns the comment instead of the code.
  TPanel Panel_Cerca{this};
  TLabel Label_Filtro{&Panel_Cerca};  // "Cerca ..."
  TEdit Edit_Filtro{&Panel_Cerca};
  TLabel Label_Ric{&Panel_Cerca};     // "Trova"
  TComboBox ComboBox_Ric{&Panel_Cerca};
  TButton JvXPButton_Ric{&Panel_Cerca};
  TCheckBox CheckBox_Commento{&Panel_Cerca};
  TLabel Label_Commento{&Panel_Cerca};  // "Riporta commento"

  // Row 0: the headings; data from row 1. The second grid keeps what was loaded, for the filter:
  // it is never shown, so it is no control of the window.
  TStringGrid StringGrid1_Vis{this};
  TStringGrid StringGrid2_Letto;

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn_Modifica{&Panel1n};  // "Modifica"
  TButton BitBtn_Importa{&Panel1n};   // "Importa"
  TButton BitBtn_Scadenze{&Panel1n};  // "Scadenze"
  TButton Button1_colr{&Panel1n};     // "Colore"
  TButton JvXPButton_su{&Panel1n};
  TButton JvXPButton_giu{&Panel1n};
  TButton BitBtn_Azzera{&Panel1n};    // "Azzera"
  TButton BitBtn_Ordina{&Panel1n};    // "Ordina"
  TButton BitBtn_Stampa{&Panel1n};    // "Stampa"
  TButton Button_2col{&Panel1n};      // two columns
  TButton BitBtn_Help{&Panel1n};      // "Help"
  TBitBtn BitBtn_Ok{&Panel1n};        // "OK"
  TBitBtn BitBtn_Annulla{&Panel1n};   // "Annulla"
  TCorniceDialogo Cornice;

  // The dialogs the window owns for the whole run (the named-file routines use them too).
  TOpenDialog OpenDialog1{this};
  TSaveDialog SaveDialog1{this};
  TColorDialog ColorDialog1{this};

  // State of one showing.
  bool Modifica = false;      // "Modifica" pressed: the grid is editable and "OK" saves
  bool DueColonne = false;    // both columns at full width
  bool ConCommenti = false;   // some row read had a comment
  int TipoCategoria = -1;     // -1 ordinary table, else the category kind listed
  bool ModoScadenze = false;  // "Scadenze" offered
  bool Confermato = false;    // OK or a double click closed the window
  int ColTrovata = 0;         // column of the last hit of the search box

  // Loads a table file into both grids (codes trimmed and upper-cased with normalizza).
  void CaricaTabella(const std::string& nomeFile, bool normalizza);
  // Writes the non-blank rows back to StatoTabella.NomeFileTabella.
  void SalvaTabella();
  // Refills the shown grid from the loaded one: all rows, or those containing the filter's text.
  void FiltraTabella(bool tutte);
  // The last row whose code and comment are not both blank; 0 when none.
  int UltimaRigaTabella() const;
  // Sizes the window for a table other than the one last shown.
  void DimensionaTabella(const std::string& nomeTabella);
  void AdattaColonne();
  // Shows and hides the buttons by the state.
  void AggiornaBottoni();
  // Starts editing (the "Modifica" rules).
  void IniziaModifica();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void Edit_FiltroChange(TObject* Sender);
  void Edit_FiltroKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  bool ScegliConInvio(uint16_t& Key);
  void ComboBox_RicChange(TObject* Sender);
  void ComboBox_RicKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvXPButton_RicClick(TObject* Sender);
  void StringGrid1_VisClick(TObject* Sender);
  void StringGrid1_VisDblClick(TObject* Sender);
  void StringGrid1_VisKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1_VisSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void BitBtn_ModificaClick(TObject* Sender);
  void JvXPButton_suClick(TObject* Sender);
  void JvXPButton_giuClick(TObject* Sender);
  void BitBtn_AzzeraClick(TObject* Sender);
  void Button1_colrClick(TObject* Sender);
  void BitBtn_ImportaClick(TObject* Sender);
  void BitBtn_ScadenzeClick(TObject* Sender);
  void BitBtn_OrdinaClick(TObject* Sender);
  void BitBtn_StampaClick(TObject* Sender);
  void Button_2colClick(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
  void Label_CommentoClick(TObject* Sender);

 private:
  void ScambiaRighe(int a, int b);
  void AggiornaFrecce();
};
