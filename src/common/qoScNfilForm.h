#pragma once
// The named-file dialog "Gestione configurazioni" (tests reach its controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormScNfil : public TForm {
 public:
  TFormScNfil();

  TPanel Panel1n{this};  // the bar of the confirm and cancel buttons
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};       // "Memorizza" / "Seleziona" or the caller's caption
  TBitBtn BitBtn_Annulla{&Panel1n};  // "Annulla"
  TPanel Panel2{this};  // the tools above the bar
  TBitBtn BitBtn_Cancella{&Panel2};  // "Cancella"
  TCheckBox CheckBox_Conferma{&Panel2};  // a question before each deletion
  TButton Button_Standard{&Panel2};      // passes to the standard dialog
  TButton Button_Piu{&Panel2};           // "+"
  TButton Button_Meno{&Panel2};          // "-"
  TPanel Panel3{this};  // the name: an edit in store mode, a label in choose mode
  TGroupBox GroupBox2{&Panel3};  // " Nome "
  TEdit Edit1{&GroupBox2};
  TLabel Label_Nome{&Panel3};
  TGroupBox GroupBox1{this};  // " Elenco "
  TPanel Panel4{&GroupBox1};  // the search box
  TLabel Label_Cerca{&Panel4};  // "Cerca ..."
  TEdit Edit_Cerca{&Panel4};
  TListBox ListBox1{&GroupBox1};
  TCorniceDialogo Cornice;

  // What the call asked for.
  bool Memorizza = false;
  bool ConsentiStandard = false;
  std::string Cartella;  // resolved, ending with "/"
  std::string Estensione;
  std::string Prefisso;
  // How the window closed: 0 nothing, 1 confirmed, 2 passed to the standard dialog.
  int Uscita = 0;
  // The real file name (without folder) of each listed entry, by the entry's object number: the
  // list shows titles, which can differ from the name or be the same for two files.
  std::vector<std::string> NomiReali;

  // Fills the list from the folder, filtered by the search box when it shows text.
  void RiempiElenco();
  // Shows the confirm and delete buttons as the selection and the name allow.
  void AggiornaBottoni();
  // Sizes the window to the entries.
  void CalcolaAltezza();
  void ApplicaDimensioneScritte();
  // The real name of the selected entry; empty when none is selected.
  std::string NomeRealeSelezionato() const;
  // The file the dialog confirms: the selected entry's own file while the name still shows its
  // title, else the typed name made a file name; empty when the name is blank.
  std::string FileConfermato() const;

  void FormShow(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void ListBox1DblClick(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void Edit_CercaChange(TObject* Sender);
  void BitBtn_OkClick(TObject* Sender);
  void BitBtn_AnnullaClick(TObject* Sender);
  void BitBtn_CancellaClick(TObject* Sender);
  void Button_StandardClick(TObject* Sender);
  void Button_PiuClick(TObject* Sender);
  void Button_MenoClick(TObject* Sender);
};
