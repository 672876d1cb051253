#pragma once
// The company data window (tests reach its controls here).
#include <array>
#include <memory>
#include <string>

#include "common/qoCornice.h"
#include "common/qoNoteAiuto.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Legami.h"
#include "platform/ui/StdCtrls.h"

struct RecOpzioniComuni;
struct RecParametriSys;

class TFormSysAzi : public TForm {
 public:
  TFormSysAzi();

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TCheckBox CheckBox_Aiuto{&Panel1n};
  TPanel Panel_Aiuto{this};
  TRichEdit RichEdit_Aiuto{&Panel_Aiuto};

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Dati{&PageControl1};   // "Dati Utente"
  TTabSheet TabSheet_Att{&PageControl1};    // "Attività"
  TTabSheet TabSheet_Par{&PageControl1};    // "Parametri Programma"
  TTabSheet TabSheet_Logo{&PageControl1};   // "Logo Utente"
  TTabSheet TabSheet_Menu{&PageControl1};   // "Menu"
  std::array<TButton, 5> Avanti;            // "&Avanti" of each page (none on the last)
  std::array<TButton, 5> Indietro;          // "&Indietro" of each page (none on the first)

  // "Dati Utente"
  TGroupBox GroupBox_Dati{&TabSheet_Dati};
  std::array<TLabel, 8> LabelRiga;
  std::array<TEdit, 8> EditRiga;

  // "Attività"
  TLabel Label_Att{&TabSheet_Att};
  TGroupBox GroupBox_Tipo{&TabSheet_Att};
  std::array<TRadioButton, 8> RadioAttivita;  // in the order of TipoAttivita
  TGroupBox GroupBox_Altro{&TabSheet_Att};    // " Attività che si vuole gestire "
  TEdit Edit_Cerca{&GroupBox_Altro};
  TListBox ListBox_Attivita{&GroupBox_Altro};
  TButton Button_Nessuna{&GroupBox_Altro};
  TCheckBox CheckBox_Scegli{&GroupBox_Altro};

  // "Parametri Programma"
  TGroupBox GroupBox_Gestisci{&TabSheet_Par};  // "Si vuole che il programma gestisca:"
  TCheckBox CheckBox_Impegnata{&GroupBox_Gestisci}, CheckBox_Archivi{&GroupBox_Gestisci},
      CheckBox_Distinta{&GroupBox_Gestisci};
  TGroupBox GroupBox_Attenzione{&TabSheet_Par};  // "Attenzione!"
  TLabel Label_Attenzione{&GroupBox_Attenzione};
  TRadioGroup RadioGroup_Prezzi{&GroupBox_Attenzione};  // "Prezzi di Vendita:"
  TRadioGroup RadioGroup_Costi{&GroupBox_Attenzione};   // "Costi d'acquisto:"

  // "Logo Utente": 0 the header logo, 1 the watermark
  std::array<TGroupBox, 2> GroupBoxLogo;
  std::array<TImage, 2> ImageLogo;
  std::array<TButton, 2> ButtonLeggi, ButtonIncolla, ButtonNessuno;
  TOpenDialog OpenPictureDialog1{this};

  // "Menu"
  TLabel Label_Menu{&TabSheet_Menu};  // "Attivare il menu:"
  TCheckBox CheckBox_Oriz{&TabSheet_Menu}, CheckBox_Vert{&TabSheet_Menu};
  TImage Image_Menu{&TabSheet_Menu};

  TNoteAiuto NoteAiuto;
  TCorniceDialogo Cornice;

  bool PrimoAvvio = false;
  bool AttivitaConsentita = true;
  bool DopoNessuna = false;
  bool Confermato = false;
  std::array<std::string, 2> NomeLogo;  // set when a logo changed: "Logo1", "Logo1-f"

  static const char* const kNomiLogo[2];

  void RiempiControlli();
  void CopiaControlli();
  // The tables that bind the controls to the system parameters and to the common options.
  static const LegameControllo<TFormSysAzi, RecParametriSys>* LegamiSys(size_t& n);
  static const LegameControllo<TFormSysAzi, RecOpzioniComuni>* LegamiOpzioni(size_t& n);
  void AggiornaElencoAttivita();
  void AggiornaAltro();
  void AggiornaImmagineMenu();
  void AggiornaGrassetto();
  // The page after / before the current one, as the buttons go.
  TTabSheet* PaginaSeguente(TTabSheet* p) const;
  TTabSheet* PaginaPrecedente(TTabSheet* p) const;
  // The kind ticked and the trade chosen (empty unless "Altro ..." with "Scegli" and a trade).
  int TipoScelto() const;
  std::string MestiereScelto() const;
  bool CambioRichiesto() const;
  // Saves each changed logo: the new picture written aside, then the old moved to "sav".
  void SalvaLoghi();

  void BitBtn_OkClick(TObject* Sender);
  void AvantiClick(TObject* Sender);
  void IndietroClick(TObject* Sender);
  void Edit_CercaChange(TObject* Sender);
  void Button_NessunaClick(TObject* Sender);
  void AttivitaClick(TObject* Sender);
  void ButtonLeggiClick(TObject* Sender);
  void ButtonIncollaClick(TObject* Sender);
  void ButtonNessunoClick(TObject* Sender);
  void MenuClick(TObject* Sender);
  void PrezziClick(TObject* Sender);
};
