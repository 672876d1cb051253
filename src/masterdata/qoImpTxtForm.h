/*
 * Keeps the window's controls as data members built in order of declaration, each given the
 * address of its container, so the page control, its pages, the group box and the bottom panel
 * stand before what they carry. The settings live in the controls themselves: LeggiParametri
 * gathers them into a RecParImp, MostraParametri puts one back, and AggiornaVisibilita works out
 * from a fresh reading what may be seen. Archivio and Importa must be set before
 * InizializzaTabella, which sizes the field table by them; ApriImportaDati keeps that order, loads
 * any remembered parameters and shows the window.
 */
#pragma once
// The window "Importa Dati" of the archive import (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "masterdata/qoImpTxt.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// The constructor places the controls without knowing the archive; the window is ready once the
// two fields below are set and InizializzaTabella has run.
class TFormImpTxt : public TForm {
 public:
  TFormImpTxt();

  // Not owned. FormClose still needs it to find the remembered parameter name, so it must outlive
  // the window.
  RecArchivio* Archivio = nullptr;
  // Settles the columns of the field table and the kind of run handed to TImportazione, so it must
  // not change once the table is built.
  bool Importa = true;
  // It is also 0 when a file is named but its preview is off or it cannot be read; the page "Dati"
  // opens with a count above 0.
  int NumRighe = -1;  // lines of the preview; -1 before any file is read
  // The rows of the parameters read that moved or found no field: marked in the table, and asked
  // about before a run.
  std::vector<RigaCampoCambiata> Cambiate;

  TLabel Label_Descr{this};
  TPageControl PageControl1{this};
  TTabSheet TabParametri{&PageControl1}, TabCampi{&PageControl1}, TabDati{&PageControl1};
  // Page "Parametri"
  TLabel Label_File{&TabParametri};
  TEdit Edit_File{&TabParametri};
  TButton Button_Scegli{&TabParametri};
  TLabel Label_Conta{&TabParametri};
  TLabel Label_RighePerRecord{&TabParametri};
  TEdit Edit_RighePerRecord{&TabParametri};
  TRadioGroup RadioGroup_Importare{&TabParametri};
  TRadioGroup RadioGroup_Chiave{&TabParametri};
  TRadioGroup RadioGroup_TipoRiga{&TabParametri};
  TRadioGroup RadioGroup_Delimitatore{&TabParametri};
  TRadioGroup RadioGroup_Separatore{&TabParametri};
  TCheckBox CheckBox_Conferma{&TabParametri}, CheckBox_Monitora{&TabParametri}, CheckBox_Salta{&TabParametri};
  TEdit Edit_Salta{&TabParametri};
  TCheckBox CheckBox_Anteprima{&TabParametri}, CheckBox_NomiPrimaRiga{&TabParametri}, CheckBox_Metel{&TabParametri};
  TCheckBox CheckBox_Moltiplica{&TabParametri};
  TEdit Edit_Moltiplicatore{&TabParametri};
  TCheckBox CheckBox_Divisore{&TabParametri};
  TEdit Edit_DivPosizione{&TabParametri}, Edit_DivLunghezza{&TabParametri};
  TCheckBox CheckBox_Successione{&TabParametri}, CheckBox_Primi1000{&TabParametri};
  TCheckBox CheckBox_Intervallo{&TabParametri};
  TEdit Edit_Dalla{&TabParametri}, Edit_Alla{&TabParametri};
  TLabel Label_Alla{&TabParametri};
  TButton Button_Metel{&TabParametri};
  TGroupBox GroupBox_Parametri{&TabParametri};
  TEdit Edit_Parametri{&GroupBox_Parametri};
  TButton Button_Leggi{&GroupBox_Parametri}, Button_Salva{&GroupBox_Parametri}, Button_Modifica{&GroupBox_Parametri},
      Button_Inizializza{&GroupBox_Parametri};
  TCheckBox CheckBox_Automatico{&GroupBox_Parametri}, CheckBox_Percorso{&GroupBox_Parametri};
  TEdit Edit_Riga{&TabParametri};
  // Page "Campi"
  TStringGrid StringGrid1{&TabCampi};
  TRichEdit RichEdit1{&TabCampi};
  TStringGrid StringGrid2{&TabCampi};
  TButton Button_LeggiNomi{&TabCampi}, Button_RicavaPos{&TabCampi}, Button_InitTabella{&TabCampi},
      Button_InitLunghezze{&TabCampi};
  // Page "Dati"
  TStringGrid StringGrid3{&TabDati};
  TButton Button_Visualizza{&TabDati}, Button_Inizio{&TabDati}, Button_Continua{&TabDati};

  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Importa{&Panel1}, Button_Help{&Panel1}, Button_Chiudi{&Panel1};
  TOpenDialog OpenDialog1{this};

  void FormClose(TObject* Sender, TCloseAction& Action);
  void Button_ScegliClick(TObject* Sender);
  void Button_ImportaClick(TObject* Sender);
  void Button_SalvaClick(TObject* Sender);
  void Button_LeggiClick(TObject* Sender);
  void Button_InizializzaClick(TObject* Sender);
  void Button_ModificaClick(TObject* Sender);
  void Button_MetelClick(TObject* Sender);
  void Button_LeggiNomiClick(TObject* Sender);
  void Button_RicavaPosClick(TObject* Sender);
  void Button_VisualizzaClick(TObject* Sender);
  void Button_InizioClick(TObject* Sender);
  void Button_ContinuaClick(TObject* Sender);
  void Button_InitTabellaClick(TObject* Sender);
  void Button_InitLunghezzeClick(TObject* Sender);
  void Button_HelpClick(TObject* Sender);
  void CambioImpostazioni(TObject* Sender);
  void Edit_DivisoreChange(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  void InizializzaTabella();
  void CaricaAnteprima();
  void AggiornaVisibilita();
  RecParImp LeggiParametri() const;
  void MostraParametri(const RecParImp& p);
  void SegnaRighe(const std::vector<RigaCampoCambiata>& cambiate);
  // These two share their names with the free functions that do the file work, hence the :: in
  // their bodies; they add the path taken from Edit_Parametri.
  bool LoadParImp();
  bool SaveParImp();
  void VisualizzaDatiImportati();
  std::string PaginaAiuto;
  TCorniceDialogo Cornice;
};
