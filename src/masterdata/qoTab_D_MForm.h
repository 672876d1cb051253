#pragma once
// The window "Tabella Destinazione Merce" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormTab_D_M : public TForm {
 public:
  TFormTab_D_M();

  TPanel Panel_Cerca{this};
  TLabel Label_Filtro{&Panel_Cerca};  // "Cerca ..."
  TEdit Edit_Cerca{&Panel_Cerca};
  TLabel Label_Ric{&Panel_Cerca};  // "Trova"
  TComboBox ComboBox_Ric{&Panel_Cerca};
  TButton JvXPButton_Ric{&Panel_Cerca};  // continues the search

  // Columns: "Ragione Sociale", "Indirizzo", "Città", ["Codice PV"], "Commento"; row 0 headings.
  TStringGrid StringGrid1{this};
  TStringGrid StringGrid2_Letto{this};  // hidden: every row, for the filter

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn_Modifica{&Panel1n};  // "Modifica"
  TButton BitBtn_Importa{&Panel1n};   // "Importa"
  TButton BitBtn_Riga{&Panel1n};      // "Riga"
  TButton JvXPButton_su{&Panel1n};
  TButton JvXPButton_giu{&Panel1n};
  TButton BitBtn_Azzera{&Panel1n};  // "Azzera"
  TButton BitBtn_Ordina{&Panel1n};  // "Ordina"
  TButton BitBtn_Stampa{&Panel1n};  // "Stampa"
  TBitBtn BitBtn_Ok{&Panel1n};      // "OK"
  TBitBtn BitBtn_Annulla{&Panel1n}; // "Annulla"

  std::string NomeFile;
  bool ColonnaCodice = false;
  bool Modifica = false;
  bool Confermato = false;
  int ColTrovata = 0;

  int ColCommento() const { return ColonnaCodice ? 4 : 3; }
  int UltimaRigaUsata() const;
  void CaricaTabella(const std::string& percorso);
  // False, with an error naming the file, when it could not be written (the old file stays).
  bool ScriviTabella();
  std::string TestoRiga(int r) const;
  void Filtra();
  void AggiornaBottoni();

  void FormShow(TObject* Sender);
  void Edit_CercaChange(TObject* Sender);
  void ComboBox_RicKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvXPButton_RicClick(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1Click(TObject* Sender);
  void StringGrid1DblClick(TObject* Sender);
  void BitBtn_ModificaClick(TObject* Sender);
  void BitBtn_ImportaClick(TObject* Sender);
  void BitBtn_RigaClick(TObject* Sender);
  void JvXPButton_suClick(TObject* Sender);
  void JvXPButton_giuClick(TObject* Sender);
  void BitBtn_AzzeraClick(TObject* Sender);
  void BitBtn_OrdinaClick(TObject* Sender);
  void BitBtn_StampaClick(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
