#pragma once
// The window "Elimina dagli ordini gli articoli già consegnati" (tests reach its controls through
// this header).
#include <cstdint>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormMergDoc : public TForm {
 public:
  TFormMergDoc();

  TLabel Label_Spiega1{this};
  TLabel Label_Spiega2{this};
  TGroupBox GroupBox_Ordine{this};  // " Ordine "
  TLabel Label_BollOrd{&GroupBox_Ordine};
  TComboBox ComboBox_BollOrd{&GroupBox_Ordine};
  TLabel Label_NumOrd{&GroupBox_Ordine};
  TEdit Edit_NumOrd{&GroupBox_Ordine};
  TLabel Label_AnnoOrd{&GroupBox_Ordine};
  TEdit Edit_AnnoOrd{&GroupBox_Ordine};
  TLabel Label_NomeOrd1{&GroupBox_Ordine};
  TLabel Label_NomeOrd2{&GroupBox_Ordine};
  TGroupBox GroupBox_Cons{this};  // " DdT di consegna " / " Fattura di consegna "
  TLabel Label_BollCons{&GroupBox_Cons};
  TComboBox ComboBox_BollCons{&GroupBox_Cons};
  TLabel Label_NumCons{&GroupBox_Cons};
  TEdit Edit_NumCons{&GroupBox_Cons};
  TLabel Label_AnnoCons{&GroupBox_Cons};
  TEdit Edit_AnnoCons{&GroupBox_Cons};
  TLabel Label_NomeCons1{&GroupBox_Cons};
  TLabel Label_NomeCons2{&GroupBox_Cons};
  TCheckBox CheckBox_Nomi{this};     // "Visualizza Ragione Sociale"
  TRadioGroup RadioGroup_Modo{this};  // " Nell'Ordine: "
  TRadioGroup RadioGroup_Doc{this};   // " Articoli consegnati con "
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Elimina{&Panel1};
  TBitBtn BitBtn_Help{&Panel1};
  TBitBtn BitBtn_Annulla{&Panel1};
  TCorniceDialogo Cornice;

  int TipoOrdine = 3;
  int32_t DestinatarioOrdine = -1;      // the recipients of the two documents as last read
  int32_t DestinatarioConsegna = -1;
  bool Inizializzato = false;

  // The delivery kind of the " Articoli consegnati con " choice.
  int TipoConsegna() const;
  // Series lists, numbers, years, names and captions for the two kinds.
  void Inizializza();
  // Reads the header of the order (or of the delivery document) in the window's series, number
  // and year: its recipient code kept, its names shown when asked. False when it does not exist.
  bool LeggiOrdine();
  bool LeggiConsegna();

  void RadioGroup_DocClick(TObject* Sender);
  void RadioGroup_ModoClick(TObject* Sender);
  void CheckBox_NomiClick(TObject* Sender);
  void OrdineChange(TObject* Sender);
  void ConsegnaChange(TObject* Sender);
  void BitBtn_EliminaClick(TObject* Sender);

 private:
  bool LeggiTestata(int tipo, const TComboBox& serie, const TEdit& numero, const TEdit& anno, TLabel& nome1,
                    TLabel& nome2, int32_t& destinatario);
};
