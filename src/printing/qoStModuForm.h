#pragma once
// The window "Stampa Modulo" (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;
struct ELEM;

class TFormStModu : public TForm {
 public:
  TFormStModu();

  TPanel Panel_Alto{this};
  TLabel Label_Modulo{&Panel_Alto};       // " Modulo "
  TComboBox ComboBox_Modulo{&Panel_Alto};
  TButton Button_Sfoglia{&Panel_Alto};    // "Sfoglia ..."

  TPanel Panel1{this};
  TButton Button_Stampa{&Panel1};
  TButton Button_Anteprima{&Panel1};
  TButton Button_Setup{&Panel1};
  TButton Button_Aggiorna{&Panel1};
  TButton Button_Lunga{&Panel1};
  TButton Button_CancellaRiga{&Panel1};   // "Cancella riga"
  TButton Button_Carattere{&Panel1};
  TButton Button_Allineamento{&Panel1};
  TButton Button_Importa{&Panel1};        // "Importa "
  TButton Button_Salva{&Panel1};
  TButton Button_Help{&Panel1};
  TButton Button_Chiudi{&Panel1};

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Stampa{&PageControl1};
  TTabSheet TabSheet_Dati{&PageControl1};
  TTabSheet TabSheet_Dimensioni{&PageControl1};
  TTabSheet TabSheet_Visualizza{&PageControl1};

  // "Stampa"
  TPanel Panel_Importo{&TabSheet_Stampa};
  TLabel Label_Importo{&Panel_Importo};   // "Importo": its font is the printing's starting font
  TEdit Edit_Importo{&Panel_Importo};
  TLabel Label_Copie{&Panel_Importo};
  TSpinEdit SpinEdit_Copie{&Panel_Importo};
  TStringGrid StringGrid_Stampa{&TabSheet_Stampa};

  // "Dati"
  TPanel Panel_Riga{&TabSheet_Dati};
  TButton Button_Duplica{&Panel_Riga};    // "Duplica riga"
  TButton Button_Copia{&Panel_Riga};      // "Copia riga"
  TButton Button_Incolla{&Panel_Riga};    // "Incolla riga"
  TLabel Label_Campo{&Panel_Riga};        // "Campo:"
  TComboBox ComboBox_Campo{&Panel_Riga};
  TButton Button_Riporta{&Panel_Riga};    // "Riporta Campo"
  TButton Button_Sposta{&Panel_Riga};     // " Sposta dato "
  TLabel Label_Mm{&Panel_Riga};           // "+/- mm"
  TEdit Edit_Mm{&Panel_Riga};
  TCheckBox CheckBox_Tutte{&Panel_Riga};  // "Tutte le righe"
  TStringGrid StringGrid_Dati{&TabSheet_Dati};

  // "Dimensioni"
  TLabel Label_Altezza{&TabSheet_Dimensioni};
  TEdit Edit_Altezza{&TabSheet_Dimensioni};
  TLabel Label_Larghezza{&TabSheet_Dimensioni};
  TEdit Edit_Larghezza{&TabSheet_Dimensioni};
  TLabel Label_SpazioSu{&TabSheet_Dimensioni};
  TEdit Edit_SpazioSu{&TabSheet_Dimensioni};
  TLabel Label_SpazioSx{&TabSheet_Dimensioni};
  TEdit Edit_SpazioSx{&TabSheet_Dimensioni};
  TRadioGroup RadioGroup_Decimali{&TabSheet_Dimensioni};  // " Trattamento decimali "
  TCheckBox CheckBox_TogliVirgola{&TabSheet_Dimensioni};
  TCheckBox CheckBox_Dimensioni{&TabSheet_Dimensioni};
  TCheckBox CheckBox_Immagine{&TabSheet_Dimensioni};      // "Inserire immagine di sfondo"
  TLabel Label_Immagine{&TabSheet_Dimensioni};
  TEdit Edit_Immagine{&TabSheet_Dimensioni};
  TButton Button_SfogliaImmagine{&TabSheet_Dimensioni};
  TLabel Label_DaX{&TabSheet_Dimensioni};
  TEdit Edit_DaX{&TabSheet_Dimensioni};
  TLabel Label_AX{&TabSheet_Dimensioni};
  TEdit Edit_AX{&TabSheet_Dimensioni};
  TLabel Label_DaY{&TabSheet_Dimensioni};
  TEdit Edit_DaY{&TabSheet_Dimensioni};
  TLabel Label_AY{&TabSheet_Dimensioni};
  TEdit Edit_AY{&TabSheet_Dimensioni};
  TCheckBox CheckBox_NonStampare{&TabSheet_Dimensioni};   // "Non stampare immagine "

  // "Visualizza"
  TScrollBox ScrollBox_Vis{&TabSheet_Visualizza};
  TImage Image_Vis{&ScrollBox_Vis};
  TEdit Edit_Vis{&ScrollBox_Vis};

  TOpenDialog OpenDialog1{this};
  TPrinterSetupDialog PrinterSetupDialog1{this};

  // Opens the window on an archive: print mode (the "Stampa" buttons) or editing.
  void Prepara(RecArchivio* archivio, bool stampa);
  // The current module's name (the chosen slot's).
  std::string NomeModulo() const;
  bool SalvataggioOk() const { return salva_; }
  int RigaVisualizza() const { return rigaVis_; }

  void ComboBox_ModuloChange(TObject*);
  void Button_SfogliaClick(TObject*);
  void Button_StampaClick(TObject*);
  void Button_AnteprimaClick(TObject*);
  void Button_SetupClick(TObject*);
  void Button_AggiornaClick(TObject*);
  void Button_LungaClick(TObject*);
  void Button_CancellaRigaClick(TObject*);
  void Button_CarattereClick(TObject*);
  void Button_AllineamentoClick(TObject*);
  void Button_ImportaClick(TObject*);
  void Button_SalvaClick(TObject*);
  void Button_HelpClick(TObject*);
  void Button_DuplicaClick(TObject*);
  void Button_CopiaClick(TObject*);
  void Button_IncollaClick(TObject*);
  void Button_RiportaClick(TObject*);
  void Button_SpostaClick(TObject*);
  void Edit_ImportoExit(TObject*);
  void CheckBox_ImmagineClick(TObject*);
  void DecimaliClick(TObject*);
  void Button_SfogliaImmagineClick(TObject*);
  void StringGrid_DatiClick(TObject*);
  void StringGrid_DatiKeyDown(TObject*, uint16_t& key, TShiftState shift);
  void Image_VisMouseDown(TObject*, TMouseButton, TShiftState, int x, int y);
  void Edit_VisKeyDown(TObject*, uint16_t& key, TShiftState shift);
  void PageControl1Change(TObject*);  // a page shown

  // A click on the picture of "Visualizza" at (x, y) of the picture.
  void CliccaImmagine(int x, int y);

  TCorniceDialogo Cornice;

 private:
  void CaricaModuloFinestra(const std::string& nome);
  void MostraModulo();
  // Takes the controls back into the module (and saves it when the save flag is on).
  bool PrendiModuloDaGriglia();  // false, after the message, on a bad number (nothing saved)
  void AggiornaImporto(bool daElemento);
  void AggiornaBottoni();
  void AggiornaImmagine();
  void MostraVisualizza();
  void MemorizzaVis();
  int Stampa(bool anteprima);
  void RiempiPagina(const ELEM* elemento);
  void FineCella(int c, int r);
  void InserisciRiga(int r);

  RecArchivio* archivio_ = nullptr;
  bool stampa_ = false, salva_ = false;
  std::string rigaCopiata_;
  int rigaVis_ = 1;
};
