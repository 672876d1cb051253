#pragma once
// The account list window "Lista conti" (tests reach its controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormpConti : public TForm {
 public:
  TFormpConti();

  // Row 0 the headings "N.", "Descrizione", "Cod."; rows 1 to 99 the accounts 1 to 99.
  TStringGrid StringGrid1{this};
  TGroupBox GroupBox1{this};  // "Utilizzare per questo conto i codici:"
  TRadioButton RadioButton_Cassa{&GroupBox1};
  TRadioButton RadioButton_Banca{&GroupBox1};
  TRadioButton RadioButton_Personali{&GroupBox1};
  TCheckBox CheckBox_Unica{&GroupBox1};  // "Scheda unica"

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Cancella{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TBitBtn BitBtn_Stampa{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TCorniceDialogo Cornice;

  bool Modificato = false;
  bool Salvato = false;
  // The lines of "Conti.Dat" after its 99th account, written back unchanged after them.
  std::vector<std::string> Oltre;
  // Per row: empty when the list was read, or emptied since by "Cancella" (a description typed
  // there is a new account on the old number's files).
  std::vector<bool> Svuotate;
  // Per row: the description as last read or saved, and whether "Cancella" deleted that account
  // since; the save tells the ledger of names which accounts were renamed and which deleted.
  std::vector<std::string> Caricati;
  std::vector<bool> Cancellati;
  std::string FlagStampa;

  // Reads "Conti.Dat" into the grid.
  void CaricaConti();
  // Shows the current row's kind in the radio buttons and the check box.
  void MostraTipoRiga();
  int UltimaRigaConti() const;

  void FormShow(TObject*);
  void FormResize(TObject*);
  void FormCloseQuery(TObject*, bool& CanClose);
  void GrigliaClick(TObject*);
  void GrigliaKeyDown(TObject*, uint16_t& Key, TShiftState);
  void TipoClick(TObject*);
  void CancellaClick(TObject*);
  void OkClick(TObject*);
  void StampaClick(TObject*);
};
