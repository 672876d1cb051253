#pragma once
// The dialog "Parametri di Stampa" of text printouts (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TStringGrid;

class TFormAnStParametri : public TForm {
 public:
  TFormAnStParametri();

  TLabel Label_Larghezza{this};  // "Larghezza foglio mm"
  TEdit Edit_Larghezza{this};    // upright sheets
  TEdit Edit_Altezza{this};      // horizontal sheets, in the same place
  TButton Button_Foglio{this};   // "Foglio Verticale" / "Foglio Orizzontale"
  TButton Button_Imposta{this};  // "Imposta stampante"
  TLabel Label_Carattere{this};  // "Dimensione carattere"
  TEdit Edit_Carattere{this};
  TLabel Label_Interlinea{this};  // "Interlinea"
  TEdit Edit_Interlinea{this};
  TCheckBox CheckBox_PiuRighe{this};    // "Stampare i dati su più righe"
  TGroupBox GroupBox_Dividi{this};      // the wrapping group
  TCheckBox CheckBox_Dividi{&GroupBox_Dividi};  // "Dividere i dati lunghi su più righe"
  TLabel Label_Righe{&GroupBox_Dividi};         // "Righe aggiuntive"
  TEdit Edit_Righe{&GroupBox_Dividi};
  TCheckBox CheckBox_Tronca{&GroupBox_Dividi};  // "Troncare le parole"
  TCheckBox CheckBox_SepOriz{this};     // "Riga separatrice orizzontale"
  TCheckBox CheckBox_SepVert{this};     // "Riga separatrice verticale"
  TRadioGroup RadioGroup_Prossima{this};  // " Prossima stampa "
  TGroupBox GroupBox_Colonne{this};     // " Scegliere i dati da stampare : "
  TCheckListBox CheckListBox_Colonne{&GroupBox_Colonne};
  TButton Button_Tutti{&GroupBox_Colonne};    // "Seleziona tutti"
  TButton Button_Nessuno{&GroupBox_Colonne};  // "Deseleziona tutti"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Ok{&Panel1};
  TBitBtn BitBtn_Annulla{&Panel1};
  TPrinterSetupDialog PrinterSetupDialog1{this};

  // Shows the settings and the grid's columns (selection ticks, then the range).
  void Prepara(const TStringGrid& griglia, int primaColonna, int ultimaColonna, const std::string& selezione,
               bool mostraTipo);
  // Stores the settings; the selection, one "S"/"N" per listed column.
  std::string Memorizza();

  void AggiornaControlliParametri(TObject* = nullptr);
  void Button_FoglioClick(TObject*);
  void Button_TuttiClick(TObject*);
  void Button_NessunoClick(TObject*);
  void RadioGroup_ProssimaClick(TObject*);

  TCorniceDialogo Cornice;

 private:
  bool orizzontale_ = false;
  bool caricamento_ = false;
};
