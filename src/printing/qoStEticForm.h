#pragma once
// The window "Stampa Etichette" (tests reach its controls through this header).
#include <string>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

// One picture of the label (" Immagine 1 " .. " Immagine 4 ") or the element's photo (" Foto "):
// the photo's file comes from the element, so its group has no name.
class TGruppoImmagineEtic : public TGroupBox {
 public:
  explicit TGruppoImmagineEtic(TWinControl* parent, bool foto = false);
  const bool Foto;
  TCheckBox Inserire{this};  // "Inserire"
  TLabel LabelNome{this};    // "Nome"
  TEdit Nome{this};
  TButton Sfoglia{this};     // "Sfoglia..."
  TLabel LabelX1{this};      // "da X1"
  TEdit X1{this};
  TLabel LabelX2{this};      // "a X2"
  TEdit X2{this};
  TLabel LabelY1{this};      // "da Y1"
  TEdit Y1{this};
  TLabel LabelY2{this};      // "a Y2"
  TEdit Y2{this};
};

class TFormStEtic : public TForm {
 public:
  TFormStEtic();

  // Bottom bar: row buttons above, window buttons below.
  TPanel Panel1{this};
  TButton Button_Carattere{&Panel1};   // "Carattere"
  TButton Button_Cancella{&Panel1};    // "Cancella riga"
  TButton Button_Copia{&Panel1};       // "Copia"
  TButton Button_Incolla{&Panel1};     // "Incolla"
  TButton Button_Allinea{&Panel1};     // "Allinea"
  TButton Button_Anteprima{&Panel1};   // "Anteprima"
  TButton Button_Stampa{&Panel1};      // "Stampa"
  TButton Button_Importa{&Panel1};     // "Importa da"
  TButton Button_Salva{&Panel1};       // "Salva"
  TButton Button_Calcolatrice{&Panel1};
  TButton Button_Help{&Panel1};
  TButton Button_Chiudi{&Panel1};      // "Chiudi": without saving
  TCheckBox CheckBox_Chiudi{&Panel1};  // "Chiudi": close after printing

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Stampa{&PageControl1};
  TTabSheet TabSheet_Campi{&PageControl1};
  TTabSheet TabSheet_Costanti{&PageControl1};
  TTabSheet TabSheet_Barre{&PageControl1};
  TTabSheet TabSheet_Dimensioni{&PageControl1};
  TTabSheet TabSheet_Immagini{&PageControl1};
  TTabSheet TabSheet_Testata{&PageControl1};
  TTabSheet TabSheet_Riga{&PageControl1};
  TTabSheet TabSheet_Copie{&PageControl1};

  // "Stampa"
  TGroupBox GroupBox_Copie{&TabSheet_Stampa};  // " Numero di copie etichette "
  TRadioButton RadioButton_Esatte{&GroupBox_Copie};
  TEdit Edit_Copie{&GroupBox_Copie};
  TRadioButton RadioButton_Campo{&GroupBox_Copie};
  TComboBox ComboBox_Campo{&GroupBox_Copie};
  TRadioButton RadioButton_Quantita{&GroupBox_Copie};
  TRadioButton RadioButton_Colli{&GroupBox_Copie};
  TGroupBox GroupBox_Evidenzia{&TabSheet_Stampa};  // " Evidenziare: "
  TCheckBox CheckBox_Dati{&GroupBox_Evidenzia};
  TCheckBox CheckBox_Taglio{&GroupBox_Evidenzia};
  TCheckBox CheckBox_Pagina{&GroupBox_Evidenzia};
  TCheckBox CheckBox_AncheStampa{&GroupBox_Evidenzia};
  TCheckBox CheckBox_Parziale{&TabSheet_Stampa};
  TLabel Label_Usate{&TabSheet_Stampa};
  TEdit Edit_Usate{&TabSheet_Stampa};
  TCheckBox CheckBox_Pausa{&TabSheet_Stampa};
  TEdit Edit_Fogli{&TabSheet_Stampa};
  TLabel Label_Fogli{&TabSheet_Stampa};
  TCheckBox CheckBox_Tronca{&TabSheet_Stampa};
  TGroupBox GroupBox_File{&TabSheet_Stampa};  // " File parametri etichette <kind> "
  TLabel Label_NomeFile{&GroupBox_File};
  TButton Button_Cambia{&GroupBox_File};      // "Cambia ..."
  TButton Button_Memorizza{&TabSheet_Stampa};
  TButton Button_CaricaConf{&TabSheet_Stampa};

  // The four item grids.
  TStringGrid StringGrid_Campi{&TabSheet_Campi};
  TStringGrid StringGrid_Costanti{&TabSheet_Costanti};
  TPanel Panel_Testata{&TabSheet_Testata};
  TCheckBox CheckBox_NomiTestata{&Panel_Testata};
  TStringGrid StringGrid_Testata{&TabSheet_Testata};
  TPanel Panel_Riga{&TabSheet_Riga};
  TCheckBox CheckBox_NomiRiga{&Panel_Riga};
  TStringGrid StringGrid_Riga{&TabSheet_Riga};

  // "Cod. a barre"
  TCheckBox CheckBox_Ean{&TabSheet_Barre};
  TGroupBox GroupBox_CodiceEan{&TabSheet_Barre};  // " come codice utilizzare: "
  TRadioButton RadioButton_EanCampo{&GroupBox_CodiceEan};
  TEdit Edit_CampoEan{&GroupBox_CodiceEan};
  TRadioButton RadioButton_EanTesto{&GroupBox_CodiceEan};
  TEdit Edit_TestoEan{&GroupBox_CodiceEan};
  TLabel Label_EanSx{&TabSheet_Barre};
  TEdit Edit_EanSx{&TabSheet_Barre};
  TLabel Label_EanSu{&TabSheet_Barre};
  TEdit Edit_EanSu{&TabSheet_Barre};
  TLabel Label_EanH{&TabSheet_Barre};
  TEdit Edit_EanH{&TabSheet_Barre};
  TCheckBox CheckBox_CifreEan{&TabSheet_Barre};
  TGroupBox GroupBox_Barre{&TabSheet_Barre};
  TLabel Label_Modulo{&GroupBox_Barre};
  TEdit Edit_Modulo{&GroupBox_Barre};
  TLabel Label_Riduzione{&GroupBox_Barre};
  TEdit Edit_Riduzione{&GroupBox_Barre};
  TLabel Label_MaxCar{&GroupBox_Barre};
  TEdit Edit_MaxCar{&GroupBox_Barre};

  // "Dimensioni"
  TGroupBox GroupBox_Misure{&TabSheet_Dimensioni};  // " Esprimere tutte le misure in mm "
  TLabel Label_Larghezza{&GroupBox_Misure};
  TEdit Edit_Larghezza{&GroupBox_Misure};
  TLabel Label_Altezza{&GroupBox_Misure};
  TEdit Edit_Altezza{&GroupBox_Misure};
  TLabel Label_Colonne{&GroupBox_Misure};
  TEdit Edit_Colonne{&GroupBox_Misure};
  TLabel Label_Righe{&GroupBox_Misure};
  TEdit Edit_Righe{&GroupBox_Misure};
  TLabel Label_SpazioSu{&GroupBox_Misure};
  TEdit Edit_SpazioSu{&GroupBox_Misure};
  TLabel Label_SpazioSx{&GroupBox_Misure};
  TEdit Edit_SpazioSx{&GroupBox_Misure};
  TLabel Label_PassoX{&GroupBox_Misure};
  TEdit Edit_PassoX{&GroupBox_Misure};
  TButton Button_CalcolaX{&GroupBox_Misure};  // "Calcola la larghezza delle etichette"
  TLabel Label_PassoY{&GroupBox_Misure};
  TEdit Edit_PassoY{&GroupBox_Misure};
  TButton Button_CalcolaY{&GroupBox_Misure};  // "Calcola l'altezza delle etichette"
  TLabel Label_Fattore{&GroupBox_Misure};
  TEdit Edit_Fattore{&GroupBox_Misure};
  TRadioGroup RadioGroup_Allinea{&TabSheet_Dimensioni};  // " Allineamento testo "
  TGroupBox GroupBox_MarginiCol{&TabSheet_Dimensioni};   // " Margine sinistro etichette "
  TStringGrid StringGrid_MarginiCol{&GroupBox_MarginiCol};
  TGroupBox GroupBox_MarginiRiga{&TabSheet_Dimensioni};  // " Margine superiore etichette "
  TStringGrid StringGrid_MarginiRiga{&GroupBox_MarginiRiga};

  // "Immagini"
  TGruppoImmagineEtic Immagine1{&TabSheet_Immagini};
  TGruppoImmagineEtic Immagine2{&TabSheet_Immagini};
  TGruppoImmagineEtic Immagine3{&TabSheet_Immagini};
  TGruppoImmagineEtic Immagine4{&TabSheet_Immagini};
  TGruppoImmagineEtic GruppoFoto{&TabSheet_Immagini, true};  // " Foto "
  TCheckBox CheckBox_Stira{&TabSheet_Immagini};
  TCheckBox CheckBox_Percorso{&TabSheet_Immagini};  // "Riporta percorso file"

  // "N. Copie"
  TLabel Label_ModoCopie{&TabSheet_Copie};
  TLabel Label_Spiega{&TabSheet_Copie};
  TStringGrid StringGrid_Copie{&TabSheet_Copie};
  TButton Button_Ricalcola{&TabSheet_Copie};  // "Ricalcola N. copie"
  TCheckBox CheckBox_Modifica{&TabSheet_Copie};

  // Handlers.
  void Button_AnteprimaClick(TObject*);
  void Button_StampaClick(TObject*);
  void Button_SalvaClick(TObject*);
  void Button_ImportaClick(TObject*);
  void Button_CambiaClick(TObject*);
  void Button_CalcolatriceClick(TObject*);
  void Button_HelpClick(TObject*);
  void Button_CarattereClick(TObject*);
  void Button_CancellaClick(TObject*);
  void Button_CopiaClick(TObject*);
  void Button_IncollaClick(TObject*);
  void Button_AllineaClick(TObject*);
  void Button_CalcolaClick(TObject* sender);
  void Button_MemorizzaClick(TObject*);
  void Button_CaricaConfClick(TObject*);
  void Button_SfogliaClick(TObject* sender);  // "Sfoglia..." of one of the pictures
  void Button_RicalcolaClick(TObject*);
  void CheckBox_ModificaClick(TObject*);
  void PageControl1Change(TObject*);
  void CambiatoClick(TObject*);
  void VisibilitaClick(TObject*);
  void Edit_MisuraExit(TObject* sender);
  void Edit_NumeroExit(TObject* sender);
  void Edit_ContiExit(TObject*);
  void GrigliaSelectCell(TObject* sender, int col, int row, bool& puo);
  void GrigliaKeyDown(TObject* sender, uint16_t& key, TShiftState shift);

  // The window's routines.
  void Prepara(RecArchivio* archivio, bool stampa, bool documento, bool testata);
  void MostraParametriEtichette(const std::string& nome);
  void PrendiParametriEtichette();
  void CalcolaPassoEtichette(bool larghezza);
  void SalvaConfigurazioneEtichette(const std::string& file);
  void CaricaConfigurazioneEtichette(const std::string& file);
  void RiempiCopie();
  void AggiornaVisibilita();
  void MostraMargini();
  // Picture k from 1 to 4, and 5 for the photo.
  TGruppoImmagineEtic& Immagine(int k);

  RecArchivio* Archivio = nullptr;
  bool ModoStampa = false, ModoDocumento = false;
  bool Cambiato = false;
  std::string NomeLayout;
  std::string Guida;
  TStringGrid* GrigliaAttiva = nullptr;
  int RigaAttiva = 0;
};

// What the row buttons' "Copia" keeps for "Incolla" for the whole run.
extern std::string AppuntiEtichette;
