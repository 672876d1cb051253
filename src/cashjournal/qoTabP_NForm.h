#pragma once
// The registration lists window (tests reach its controls through this header).
#include <string>
#include <vector>

#include "cashjournal/qoTabP_N.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormTabPnota : public TForm {
 public:
  TFormTabPnota();

  // Column 0 the row number, columns 1 to 30 the fields of a registration.
  TStringGrid StringGrid1{this};
  TStringGrid StringGrid2_Letto{this};  // hidden: the rows as loaded, for the filter

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TCheckBox CheckBox1{&Panel1n};  // "Modifica"
  TButton BitBtn3{&Panel1n};      // "Duplica riga"
  TButton BitBtn4{&Panel1n};      // "Canc.riga"
  TButton BitBtn5{&Panel1n};      // "Salva"
  TLabel Label_Cerca{&Panel1n};
  TEdit Edit_Cerca{&Panel1n};
  TComboBox ComboBox_Ric{&Panel1n};
  TButton JvXPButton_Ric{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "OK"
  TBitBtn BitBtn2{&Panel1n};  // "Chiudi"

  bool DescrizioneConfermata = false;
  int NumeroElenco = -1;
  int ColTrovata = 1;

  std::string Percorso() const { return PercorsoElencoDescrizioni(NumeroElenco); }
  int UltimaRigaUsata() const;  // the last row with an operation type
  void CaricaElenco();
  bool SalvaElenco();
  void ApplicaModifica();
  void Filtra();
  void ImpostaLarghezze();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void Edit_CercaChange(TObject* Sender);
  void ComboBox_RicChange(TObject* Sender);
  void JvXPButton_RicClick(TObject* Sender);
  void Conferma(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);

  TCorniceDialogo Cornice;
};
