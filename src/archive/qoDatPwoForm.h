#pragma once
// The administrator's window of users, passwords and access rights (tests reach its controls
// through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormDatiPassword : public TForm {
 public:
  TFormDatiPassword();

  // Columns of the users grid.
  enum { kColN, kColNote, kColNome, kColPassword, kColAttivo, kColParziali, kColLettere, kColonne };

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};       // "OK"
  TBitBtn BitBtn_Annulla{&Panel1n};  // "Annulla"
  TBitBtn BitBtn_Help{&Panel1n};     // "Help"
  TCorniceDialogo Cornice;
  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Utente"
  TTabSheet TabSheet2{&PageControl1};  // "Accessi"
  TTabSheet TabSheet3{&PageControl1};  // " Vari "

  // Page "Utente": one row per user, 1 to 100.
  TStringGrid StringGridUtente{&TabSheet1};

  // Page "Accessi": the areas of the user chosen on the first page.
  TStringGrid StringGridStato{&TabSheet2};
  TLabel Label_Utente{&TabSheet2};
  TRadioGroup RadioGroup_Stato{&TabSheet2};  // " Stato "
  TButton Button_TuttiBloccati{&TabSheet2};
  TButton Button_TuttiLiberi{&TabSheet2};
  TLabel Label_Parziali{&TabSheet2};
  TEdit Edit_Parziali{&TabSheet2};
  TLabel Label_SpiegaParziali{&TabSheet2};

  // Page " Vari ".
  TCheckBox CheckBox_Password{&TabSheet3};  // "Modifica password amministratore"
  TLabel Label_Vecchia{&TabSheet3};
  TEdit Edit_Vecchia{&TabSheet3};
  TLabel Label_Nuova{&TabSheet3};
  TEdit Edit_Nuova1{&TabSheet3};
  TEdit Edit_Nuova2{&TabSheet3};
  TRadioGroup RadioGroup_Accesso{&TabSheet3};  // " Accesso iniziale al programma "
  TButton Button_Visualizza{&TabSheet3};       // "Visualizza Accessi"
  TButton Button_Modifica{&TabSheet3};         // "Modifica Accessi"
  TButton Button_CancellaArchivio{&TabSheet3};  // "Cancella Archivio Accessi"
  TButton Button_Cancella{&TabSheet3};          // "Cancella "

  // The users-grid row whose areas the page "Accessi" shows (0: none).
  int RigaAccessi = 0;
  // The radio group is being moved to the area's state: its click must not write it back.
  bool AggiornaRadio = false;

  // Reads the shared switch, sizes the columns, writes the headings and fills the users grid.
  void PreparaControlloAccessi();
  void DimensionaColonne();
  // Takes the grid back into the user table and saves it (and the shared switch when it differs).
  void MemorizzaUtenti();
  // Page "Accessi": loads the states of the user's letters, and writes them back.
  void CaricaStatoUtente();
  void ScriviStatoUtente();
  // Page " Vari ": the check of the passwords typed there; true when they may be taken.
  bool ControllaNuovaPassword(bool mostra);

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void StringGridUtenteKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void TabSheet2Show(TObject* Sender);
  void TabSheet2Hide(TObject* Sender);
  void TabSheet3Hide(TObject* Sender);
  void StringGridStatoClick(TObject* Sender);
  void RadioGroup_StatoClick(TObject* Sender);
  void Button_TuttiBloccatiClick(TObject* Sender);
  void Button_TuttiLiberiClick(TObject* Sender);
  void Button_VisualizzaClick(TObject* Sender);
  void Button_ModificaClick(TObject* Sender);
  void Button_CancellaArchivioClick(TObject* Sender);
  void Button_CancellaClick(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
};
