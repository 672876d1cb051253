#pragma once
// The warehouse dialogs: "Scelta Magazzino Attivo" and the warehouse window "Movimentazione dei
// Magazzini" (tests reach their controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormMagDef : public TForm {
 public:
  TFormMagDef();

  TLabel Label1{this};        // "Magazzino da movimentare"
  TComboBox ComboBox1{this};  // the warehouses
  TCheckBox CheckBox1{this};  // "Assegnare questo magazzino ai nuovi articoli ..."
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "OK"
  TBitBtn BitBtn2{&Panel1n};  // "&Annulla"
  TCorniceDialogo Cornice;
};

class TFormMagazz : public TForm {
 public:
  TFormMagazz();

  TLabel Label_Titolo{this};   // "Scarica  Merce", "Sposta  Merce", "Carica  Merce"
  TLabel Label_Nota{this};     // the upper note of the mode
  TStringGrid StringGrid1{this};
  TLabel Label_Avviso{this};   // the lower warning, while a row is marked
  TRadioGroup RadioGroup1{this};  // " Selezionare il magazzino da ... " (move only)
  TCheckBox CheckBox1{this};   // "Scarica/Carica tutti gli articoli ..."
  TComboBox ComboBox1{this};   // the warehouses
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};   // "Ok" / "Sposta"
  TBitBtn BitBtn2{&Panel1n};   // "Chiudi"
  TCorniceDialogo Cornice;

  // Sets the window up for a mode over the lines of ListaRigheDoc and the hand-over text.
  void Prepara(int modo, bool comandi);
  // Validates row r: writes the warehouse quantities, rewrites the chosen warehouses as labels and
  // marks the row "*" when it cannot be posted; true when valid. `errore` collects bad numbers.
  bool ControllaRigaMagazzini(int r, bool& errore);
  void ControllaTutte();
  // The choice column the commands fill: "Scarica da" or "Carica su".
  int ColonnaScelta() const;
  int ColonnaScarico() const { return 5 + numMag_; }
  int ColonnaCarico() const { return modo_ == 1 ? 6 + numMag_ : 5 + numMag_; }
  // The warehouse number a choice cell names (the number before "-"); 0 when none.
  static int NumeroScelta(const std::string& cella);
  int Modo() const { return modo_; }

  void CheckBox1Click(TObject* Sender);
  void ComboBox1Change(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void StringGrid1DblClick(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BitBtn1Click(TObject* Sender);
  void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

 private:
  void AggiornaAvviso();
  void RiempiTutte();
  int modo_ = 0;
  int numMag_ = 0;
  bool comandi_ = true;
};
