#pragma once
// The list window "Elenco Comuni d'Italia" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormAggCap : public TForm {
 public:
  TFormAggCap();

  // Columns: 0 row number, 1 "Città", 2 "Prov", 3 "Cod", 4 "Regione"; row 0 the headings,
  // record r in row r + 1.
  TStringGrid StringGrid1{this};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TCheckBox CheckBox1{&Panel1n};
  TLabel Label1{&Panel1n};            // "Consentire la modifica"
  TButton Button_Salva{&Panel1n};     // "Salva riga"
  TButton JvXPButton_Cerca{&Panel1n};
  TButton JvXPButton_Continua{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};        // "OK"
  TBitBtn BitBtn_Annulla{&Panel1n};   // "Annulla"

  std::string NomeFile;
  int RigaIniziale = 1;
  bool Scelto = false;

  TCorniceDialogo Cornice;

  // Fills the grid with every record of the file.
  void CaricaElenco();
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void StringGrid1DblClick(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void Label1Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void Button_SalvaClick(TObject* Sender);
  void JvXPButton_CercaClick(TObject* Sender);
  void JvXPButton_ContinuaClick(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
};
