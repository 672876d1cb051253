#pragma once
// The window "Esporta" of the grid export (tests reach its controls here).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "statistics/qoExpTot.h"

class TFormExpTot : public TForm {
 public:
  TFormExpTot();

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // "Parametri"
  TTabSheet TabSheet2{&PageControl1};  // "Dati"
  TLabel Label2{&TabSheet1};           // "Cartella dove esportare i dati"
  TEdit Edit2{&TabSheet1};
  TButton Button2{&TabSheet1};         // "Sfoglia ..."
  TLabel Label1{&TabSheet1};           // "Nome da dare al file di testo dove verranno esportati i dati"
  TEdit Edit1{&TabSheet1};
  TButton Button1{&TabSheet1};         // "Sfoglia ..."
  TCheckBox CheckBox1{&TabSheet1};     // "Utilizza sempre lo stesso nome file"
  TRadioGroup RadioGroup1{&TabSheet1}; // "Riga testo dell'archivio su disco"
  TRadioGroup RadioGroup3{&TabSheet1}; // " Delimitatore di campo "
  TRadioGroup RadioGroup2{&TabSheet1}; // " Separatore di testo "
  TCheckBox CheckBox2{&TabSheet1};     // "Esportare anche i nomi dei campi"
  TLabel Label3{&TabSheet1};           // "Dati da esportare"
  TCheckListBox CheckListBox1{&TabSheet1};
  TButton Button3{&TabSheet1}, Button4{&TabSheet1};  // "Seleziona tutti", "Deseleziona"
  TStringGrid StringGrid1{&TabSheet2};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn2{&Panel1};  // "Esporta"
  TBitBtn BitBtn1{&Panel1};  // "Chiudi"

  // "Esporta" enabled with a name and a ticked column; the quotes only for the delimited layout.
  void AggiornaControlli(TObject* = nullptr);
  OpzioniEsportazione Opzioni() const;
  // The file the export goes to: the name (".txt" added when it has none) in the folder.
  std::string FileEsportazione() const;
  // "Esporta": true when the file was written (the window then closes).
  bool Esporta();

  TCorniceDialogo Cornice;

 private:
  friend struct TabelleExpTot;
  void EsportaClick(TObject*) { Esporta(); }
  void ChiudiClick(TObject*) { ModalResult = mrCancel; }
  void SfogliaFileClick(TObject*);
  void SfogliaCartellaClick(TObject*);
  void TuttiClick(TObject*);
  void NessunoClick(TObject*);
  void DatiShow(TObject*);
};
