#pragma once
// The due-date card "Scadenze" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormScaden : public TForm {
 public:
  TFormScaden();

  // Columns of both grids.
  enum Colonna { kGiorno = 0, kData, kDescrizione, kImporto, kTipo, kPagato, kDataPag, kNote, kColonne };

  TPanel Panel_Cerca{this};
  TLabel Label_Ric{&Panel_Cerca};  // "Cerca:"
  TComboBox ComboBox_Ric{&Panel_Cerca};
  TButton JvXPButton_Ric{&Panel_Cerca};
  TLabel Label_Scadenzario{&Panel_Cerca};  // "Scadenzario: " + name, browsing only

  // The button bar along the bottom, the totals above it.
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn_Pagata{&Panel1n};    // "Pagata"
  TButton BitBtn_Cancella{&Panel1n};  // "Cancella"
  TButton SpeedButton1{&Panel1n};     // next year
  TButton SpeedButton2{&Panel1n};     // yearly
  TButton JvXPButton1{&Panel1n};      // kinds table
  TButton Button_Conv{&Panel1n};      // amounts into lire
  TButton BitBtn_Stampa{&Panel1n};    // "Stampa"
  TButton Button_Colonne{&Panel1n};   // "Colonne"
  TCheckBox CheckBox_col{&Panel1n};
  TButton Button_Calc{&Panel1n};      // calculator
  TButton BitBtn_Help{&Panel1n};      // "Help"
  TButton BitBtn2{&Panel1n};          // "Salva" / "Avanti"
  TButton BitBtn1{&Panel1n};          // "Chiudi"
  TPanel Panel_Totali{this};
  TLabel Label_Pagate{&Panel_Totali};     // "Pagate"
  TLabel Label_NonPagate{&Panel_Totali};  // "Non pagate"
  TLabel Label_Sommano{&Panel_Totali};    // "Sommano"
  TLabel Label_Totali{&Panel_Totali};     // "Totali"
  TLabel Label_TotP{&Panel_Totali};
  TLabel Label_TotN{&Panel_Totali};
  TLabel Label_TotS{&Panel_Totali};
  TLabel Label_Parziali{&Panel_Totali};   // "Parziali"
  TLabel Label_ParP{&Panel_Totali};
  TLabel Label_ParN{&Panel_Totali};
  TLabel Label_ParS{&Panel_Totali};

  // Row 0 headings; one row per shown due date, then 100 empty rows. JvSg2 (never shown) keeps
  // the due dates the caller's filter hid, so that saving writes them back.
  TStringGrid JvSg{this};
  TStringGrid JvSg2{this};

  TCorniceDialogo Cornice;

  // State of one showing.
  bool Modifica = false;
  bool Avanti = false;
  bool Modificato = false;
  bool Risultato = false;
  int ColTrovata = 0;

  // Fills both grids from the loaded list.
  void Prepara(bool modifica, bool avanti, bool conversione, const std::string& paginaGuida);
  // The totals and the partials up to the current row.
  void CalcolaTotali();
  // The last row (row 1 at least) whose cell of column c is not blank.
  int UltimaRigaPiena(int c) const;
  // Checks every row that will be saved; false (and the row named in the error) on a bad value.
  bool ControllaRighe();
  // Replaces the loaded list with the rows and writes the register. False when nothing was
  // written (bad value or file error): the card stays open.
  bool SalvaScheda();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void JvSgKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvSgClick(TObject* Sender);
  void JvSgDblClick(TObject* Sender);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void ComboBox_RicChange(TObject* Sender);
  void JvXPButton_RicClick(TObject* Sender);
  void BitBtn_PagataClick(TObject* Sender);
  void BitBtn_CancellaClick(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void JvXPButton1Click(TObject* Sender);
  void Button_ConvClick(TObject* Sender);
  void BitBtn_StampaClick(TObject* Sender);
  void Button_ColonneClick(TObject* Sender);
  void Button_CalcClick(TObject* Sender);
  void BitBtn2Click(TObject* Sender);

 private:
  void AdattaColonne();
  void ScriviGiorno(int r);
  void ImpostaModificato();
  bool segnalato_ = false;  // a bad amount in the totals was reported once
};
