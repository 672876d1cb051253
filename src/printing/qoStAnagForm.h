#pragma once
// The window "Stampa Anagrafica" (tests reach its controls through this header).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

class TFormStAnag : public TForm {
 public:
  TFormStAnag();

  // Side panel: the fields to print and the print settings.
  TPanel Panel_Campi{this};
  TLabel Label_Campi{&Panel_Campi};  // "Campi da Stampare": a click ticks or unticks them all
  TCheckListBox CheckListBox_Campi{&Panel_Campi};
  TButton Button_Deseleziona{&Panel_Campi};  // "Deseleziona"
  TLabel Label_Totale{&Panel_Campi};
  TCheckBox CheckBox_Descrizione{&Panel_Campi};  // "descriz. campi intera"
  TLabel Label_Interlinea{&Panel_Campi};
  TEdit Edit_Interlinea{&Panel_Campi};  // "interlinea"
  TLabel Label_DimCar{&Panel_Campi};
  TEdit Edit_DimCar{&Panel_Campi};  // "dimesione car."
  TCheckBox CheckBox_Tabellare{&Panel_Campi};  // "Stampa Tabellare"

  // Bottom bar.
  TPanel Panel1{this};
  TButton Button_Stampa{&Panel1};     // "Stampa"
  TButton Button_Ordina{&Panel1};     // "Ordina x ..."
  TButton Button_Etichette{&Panel1};  // "Etichette"
  TButton Button_Moduli{&Panel1};     // "Moduli"
  TButton Button_Lettere{&Panel1};    // "Lettere"
  TButton Button_Help{&Panel1};       // "Help"
  TButton Button_Fine{&Panel1};       // "Fine"

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Dati{&PageControl1};  // "Dati"
  TTabSheet TabSheet_File{&PageControl1};  // "Stampa su File"
  TStringGrid StringGrid1{&TabSheet_Dati};

  // "Stampa su File"
  TCheckBox CheckBox_NomiCampo{&TabSheet_File};
  TCheckBox CheckBox_UnicaRiga{&TabSheet_File};
  TCheckBox CheckBox_Minimizza{&TabSheet_File};
  TRadioGroup RadioGroup_Formato{&TabSheet_File};
  TRadioGroup RadioGroup_Qualificatore{&TabSheet_File};  // " Qualificatore di testo "
  TRadioGroup RadioGroup_Delimitatore{&TabSheet_File};   // " Delimitatore di campo "
  TEdit Edit_Altro{&TabSheet_File};
  TLabel Label_NomeFile{&TabSheet_File};
  TEdit Edit_NomeFile{&TabSheet_File};
  TButton Button_Sfoglia{&TabSheet_File};     // "Sfoglia ..."
  TButton Button_StampaFile{&TabSheet_File};  // "Stampa su file"
  TSaveDialog SaveDialog1{this};

  // Fills the window for the archive's chosen elements and the kind of list.
  void Prepara(RecArchivio* archivio, int tipo);
  // The ticked columns as "S"/"N" (one per column, "N." first).
  std::string SceltaColonne() const;
  void ImpostaScelta(const std::string& scelta);
  // The last element row of the grid.
  int UltimaRiga() const { return StringGrid1.RowCount - 1; }

  void Label_CampiClick(TObject*);
  void Button_DeselezionaClick(TObject*);
  void CheckListBox_CampiClickCheck(TObject*);
  void CheckBox_DescrizioneClick(TObject*);
  void Button_StampaClick(TObject*);
  void Button_OrdinaClick(TObject*);
  void Button_EtichetteClick(TObject*);
  void Button_ModuliClick(TObject*);
  void Button_LettereClick(TObject*);
  void Button_HelpClick(TObject*);
  void Button_SfogliaClick(TObject*);
  void Button_StampaFileClick(TObject*);
  void FileCambiatoClick(TObject*);
  void StringGrid1Click(TObject*);
  void StringGrid1ColumnMoved(TObject*, int, int);
  void FormClose(TObject*, TCloseAction&);

  TCorniceDialogo Cornice;

 private:
  void AggiornaTotaleCampi();
  void AggiornaControlliFile();
  void RiempiElencoCampi();
  void LeggiImpostazioniFile();
  void ScriviImpostazioniFile();
  bool StampaTabellareAnagrafica();
  bool StampaTestoAnagrafica();
  void ApriStampaCollegata(int quale);
  int TipoCampoColonna(int c) const;  // NUMOK of the column's field (0 for "N." and unknown)

  RecArchivio* archivio_ = nullptr;
  int tipo_ = 0;
  std::vector<int> campi_;  // physical field by column (0 for "N.")
  std::string guida_;
};
