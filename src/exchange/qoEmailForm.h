#pragma once
// The e-mail window "Gestore di Posta Elettronica" (tests reach its controls through this header).
#include "common/qoCornice.h"
#include "common/qoUtilGr.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;
struct ELEM;

class TFormEmail : public TForm {
 public:
  TFormEmail();
  TGroupBox GroupBox_Dest{this};  // "  Destinatari "
  TLabel Label_A{&GroupBox_Dest}, Label_Cc{&GroupBox_Dest}, Label_Ccn{&GroupBox_Dest};
  TEdit Edit_A{&GroupBox_Dest}, Edit_Cc{&GroupBox_Dest}, Edit_Ccn{&GroupBox_Dest};
  TButton Button_RubA{&GroupBox_Dest}, Button_RubCc{&GroupBox_Dest}, Button_RubCcn{&GroupBox_Dest};
  TGroupBox GroupBox_Ogg{this};  // " Oggetto "
  TEdit Edit_Ogg{&GroupBox_Ogg};
  TButton Button_Ogg{&GroupBox_Ogg};
  TButton Button_Leggi{&GroupBox_Ogg};
  TGroupBox GroupBox_Testo{this};  // " Testo email "
  TRichEdit Editor_TestoEmail{&GroupBox_Testo};
  TPopupMenu PopupMenu1{this};
  TGroupBox GroupBox_All{this};  // " Allegati "
  TMemo AttachmentMemo{&GroupBox_All};
  TButton Button_Aggiungi{&GroupBox_All}, Button_Anteprima{&GroupBox_All};
  TRadioGroup RadioGroup1{&GroupBox_All};  // " Tipo invio "
  TCheckBox CheckBox1{&GroupBox_All};      // "Cambia tipo invio"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Invia{&Panel1}, Button_Annulla{&Panel1}, Button_Salta{&Panel1}, Button_Modelli{&Panel1},
      Button_Help{&Panel1}, Button_Salva{&Panel1}, Button_Default{&Panel1};
  TOpenDialog OpenDialog1{this};
  TCorniceDialogo Cornice;

  bool Risultato = false;
  bool ModoElenco = false;
  ELEM* Elemento = nullptr;
  RecArchivio* Archivio = nullptr;

  // The attachments, one a line (blank lines left out).
  std::vector<std::string> Allegati() const;
  void AggiornaAllegati();
  void ImpostaModoElenco();
  // Hands the message over by the chosen way; false after a failure (said to the user).
  bool InviaEmail();
  // The texts of a mail no program took, naming its recipients.
  TestiDesktop TestiMancatoInvio() const;

  void Button_InviaClick(TObject* Sender);
  void Button_AnnullaClick(TObject* Sender);
  void Button_SaltaClick(TObject* Sender);
  void Button_ModelliClick(TObject* Sender);
  void Button_HelpClick(TObject* Sender);
  void Button_SalvaClick(TObject* Sender);
  void Button_LeggiClick(TObject* Sender);
  void Button_DefaultClick(TObject* Sender);
  void Button_AggiungiClick(TObject* Sender);
  void Button_AnteprimaClick(TObject* Sender);
  void Button_RubClick(TObject* Sender);
  void Button_OggClick(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void AttachmentMemoExit(TObject* Sender);
};
