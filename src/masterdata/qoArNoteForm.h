#pragma once
// The window "Note" (tests reach its controls through this header).
#include "platform/ui/ExtCtrls2.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

class TFormArNote : public TForm {
 public:
  TFormArNote();

  TRichEdit RichEdit1{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TLabel Label1{&Panel1};  // "A V V I S O"
  TLabel Label2{&Panel1};
  TButton BitBtn1{&Panel1};  // OK
  TButton BitBtn2{&Panel1};  // "Annulla" / "Chiudi"
  TButton Button_Copia{&Panel1};
  TButton Button_Incolla{&Panel1};
  TButton Button_Stampa{&Panel1};
  TButton Button_Frasi{&Panel1};

  const RecArchivio* Archivio = nullptr;
  int32_t Codice = 0;
  std::string Sommario;
  bool Salvato = false;

  void ImpostaAvviso();
  void BitBtn1Click(TObject* Sender);
  void Button_CopiaClick(TObject* Sender);
  void Button_IncollaClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_FrasiClick(TObject* Sender);

  TCorniceDialogo Cornice;
};
