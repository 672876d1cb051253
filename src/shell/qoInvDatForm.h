#pragma once
// The window "Creazione Cartella Dati per invio in Assistenza" (tests reach its controls through
// this header).
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormInvDat : public TForm {
 public:
  TFormInvDat();

  TLabel Label_Info{this};  // what the window is for, and the steps
  TLabel Label_Passi{this};
  TLabel Label_Passo1{this}, Label_Passo2{this}, Label_Passo3{this}, Label_Passo4{this};
  TGroupBox GroupBox1{this};  // " Dati da Copiare "
  TLabel Label_Anagrafica{&GroupBox1};
  TCheckBox CheckBox_Clienti{&GroupBox1}, CheckBox_Fornitori{&GroupBox1}, CheckBox_Articoli{&GroupBox1},
      CheckBox_Personale{&GroupBox1};
  TLabel Label_EstrattoConto{&GroupBox1};
  TCheckBox CheckBox_ECClienti{&GroupBox1}, CheckBox_ECFornitori{&GroupBox1};
  TLabel Label_Vendita{&GroupBox1};  // "Documenti Vendita"
  TCheckBox CheckBox_Preventivi{&GroupBox1}, CheckBox_DdtVendita{&GroupBox1}, CheckBox_FattureVendita{&GroupBox1},
      CheckBox_OrdiniVendita{&GroupBox1};
  TLabel Label_Acquisto{&GroupBox1};  // "Documenti Acquisto"
  TCheckBox CheckBox_OrdiniAcquisto{&GroupBox1}, CheckBox_DdtAcquisto{&GroupBox1}, CheckBox_FattureAcquisto{&GroupBox1};
  TLabel Label_Anno{&GroupBox1};
  TSpinEdit SpinEdit1{&GroupBox1};  // "Anno"
  TCheckBox CheckBox_PnMagazzino{&GroupBox1}, CheckBox_PnContabile{&GroupBox1}, CheckBox_Etichette{&GroupBox1},
      CheckBox_Moduli{&GroupBox1}, CheckBox_Produzione{&GroupBox1}, CheckBox_Altri{&GroupBox1};
  TGroupBox GroupBox2{this};
  TCheckBox CheckBox_Tutti{&GroupBox2};  // "Copia tutti gli archivi del programma"
  TPanel Panel2{this};
  TGradient JvGradient1{&Panel2};
  TBitBtn BitBtn1{&Panel2};  // "Crea Cartella :  " + the folder's name
  TBitBtn BitBtn2{&Panel2};  // "Chiudi"

  TCorniceDialogo Cornice;

  // Enables, shows and hides after every change.
  void AggiornaControlli();
  bool SceltaDocumenti() const;

  void FormShow(TObject* Sender);
  void SceltaClick(TObject* Sender);
  void SpinEdit1Change(TObject* Sender);
  void Label_AnagraficaClick(TObject* Sender);
  void Label_EstrattoContoClick(TObject* Sender);
  void Label_VenditaClick(TObject* Sender);
  void Label_AcquistoClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};
