#pragma once
// The dialogs "Visualizza scheda del" (month, year and account of a card) and "Scelta Conto
// Attivo" (the account alone); tests reach their controls through this header.
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The two quick-account buttons both dialogs share: each quick account is held as its
// description while the dialog is open.
struct TContiRapidi {
  std::string Descrizione[2];
  // From the preferences: each stored account number gives its description.
  void Leggi();
  // The numbers of the two descriptions into the preferences (0 for one no longer in "Conti.Dat").
  void Salva() const;
  // The caption (cut to 15 characters) and whether the account still exists.
  static int Numero(const std::string& descrizione);
  void Aggiorna(TBitBtn& tasto1, TBitBtn& tasto2) const;
};

class TFormScScheda : public TForm {
 public:
  TFormScScheda();

  TRadioGroup RadioGroup1{this};  // " Mese ... "
  TLabel Label1{this};            // "Anno"
  TSpinEdit SpinEdit1{this};
  TBitBtn BitBtn_Prec{this};      // "Mese Precedente"
  TBitBtn BitBtn_Succ{this};      // "Mese Successivo"
  TLabel Label2{this};            // "Conto Attivo:"
  TComboBox ComboBox1{this};
  TGroupBox GroupBox1{this};      // " Tasti di scelta rapidi "
  TBitBtn BitBtn_R1{&GroupBox1};
  TBitBtn BitBtn_A1{&GroupBox1};
  TBitBtn BitBtn_R2{&GroupBox1};
  TBitBtn BitBtn_A2{&GroupBox1};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "&OK"
  TBitBtn BitBtn2{&Panel1n};  // "&Annulla"
  TBitBtn BitBtn3{&Panel1n};  // "&Help"

  void OkClick(TObject*);
  void PrecClick(TObject*);
  void SuccClick(TObject*);
  void Rapido1Click(TObject*);
  void Rapido2Click(TObject*);
  void Aggiorna1Click(TObject*);
  void Aggiorna2Click(TObject*);

  bool Confermato = false;
  TContiRapidi Rapidi;
  TCorniceDialogo Cornice;

 private:
  void Sposta(int mesi);
  void Rapido(int i);
};

class TFormScConto : public TForm {
 public:
  TFormScConto();

  TLabel Label2{this};  // "Conto Attivo:"
  TComboBox ComboBox1{this};
  TGroupBox GroupBox1{this};  // " Tasti di scelta rapidi "
  TBitBtn BitBtn_R1{&GroupBox1};
  TBitBtn BitBtn_A1{&GroupBox1};
  TBitBtn BitBtn_R2{&GroupBox1};
  TBitBtn BitBtn_A2{&GroupBox1};
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn1{&Panel1n};  // "&OK"
  TBitBtn BitBtn2{&Panel1n};  // "&Annulla"
  TBitBtn BitBtn3{&Panel1n};  // "&Help"

  void OkClick(TObject*);
  void ComboChange(TObject*);
  void Rapido1Click(TObject*);
  void Rapido2Click(TObject*);
  void Aggiorna1Click(TObject*);
  void Aggiorna2Click(TObject*);

  bool Confermato = false;
  TContiRapidi Rapidi;
  TCorniceDialogo Cornice;
};
