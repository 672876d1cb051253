#pragma once
// The window "Importa Dati Articoli" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "masterdata/qoImportaDati.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormImportaDati : public TForm {
 public:
  TFormImportaDati();

  RecArchivio* Archivio = nullptr;
  bool Importa = true;
  // The rows of the layout read that moved or found no field: marked in the table, and asked
  // about before a run.
  std::vector<RigaCampoCambiata> Cambiate;

  TLabel Label_Descr1{this}, Label_Descr2{this};
  TPageControl PageControl1{this};
  TTabSheet TabArchivio{&PageControl1}, TabCampi{&PageControl1};
  // Page "Archivio"
  TLabel Label_File{&TabArchivio};
  TEdit Edit_File{&TabArchivio};
  TButton Button_Scegli{&TabArchivio};
  TLabel Label_Conta{&TabArchivio};
  TCheckBox CheckBox_Prefisso{&TabArchivio};
  TLabel Label_Prefisso{&TabArchivio};
  TEdit Edit_Prefisso{&TabArchivio};
  TRadioGroup RadioGroup_Chiave{&TabArchivio};
  TCheckBox CheckBox_Conferma{&TabArchivio};
  TCheckBox CheckBox_Salta{&TabArchivio};
  TEdit Edit_Salta{&TabArchivio};
  TLabel Label_Righe{&TabArchivio};
  TEdit Edit_Riga{&TabArchivio};
  TLabel Label_Letta{&TabArchivio};
  TLabel Label_Parametri{&TabArchivio};  // "Nome file parametri"
  TEdit Edit_Parametri{&TabArchivio};
  TButton Button_Cambia{&TabArchivio}, Button_Salva{&TabArchivio};
  // Page "Campi"
  TStringGrid StringGrid1{&TabCampi};

  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Importa{&Panel1}, Button_Help{&Panel1}, Button_Annulla{&Panel1};
  TOpenDialog OpenDialog1{this};
  TCorniceDialogo Cornice;

  void Button_ScegliClick(TObject* Sender);
  void Button_ImportaClick(TObject* Sender);
  void Button_CambiaClick(TObject* Sender);
  void Button_SalvaClick(TObject* Sender);
  void Button_HelpClick(TObject* Sender);
  void CheckBox_PrefissoClick(TObject* Sender);
  void Edit_FileChange(TObject* Sender);

  void InizializzaTabella();
  void AggiornaVisibilita();
  RecParIda LeggiParametri() const;
  void MostraParametri(const RecParIda& p);
  void SegnaRighe(const std::vector<RigaCampoCambiata>& cambiate);
  std::string Percorso() const;
};
