#pragma once
// The integrity check window (tests reach its controls here). Page 1 chooses what to check; the
// maintenance page, opened by a double click on the warning, lists the raw records of a document
// line file.
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Columns of the maintenance grid.
enum ColonnaCntArc { kCnRec = 0, kCnDoc, kCnSucc, kCnStato, kCnCodice, kCnDescrizione, kCnQuantita, kCnPrezzo, kCnCosto };

// What a run found, for the closing messages and the tests.
struct RecEsitoControllo {
  bool Clienti = false, Fornitori = false, Articoli = false, Personale = false;  // repeated codes
  bool NonControllati = false;  // an archive could not be locked, loaded or opened
  bool Documenti = false;       // a document finding, or a set that could not be checked
  bool DocumentiControllati = false;
  int32_t NumDocumenti = 0;
  bool Trovato() const { return Clienti || Fornitori || Articoli || Personale || NonControllati || Documenti; }
};

class TFormCntArc : public TForm {
 public:
  TFormCntArc();

  TPanel Panel1{this};  // the button bar
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Controlla{&Panel1};  // "Controlla"
  TBitBtn BitBtn_Chiudi{&Panel1};     // "Chiudi"

  TPageControl PageControl1{this};
  TTabSheet TabSheet1{&PageControl1};  // the check
  TCheckBox CheckBox_Ana{&TabSheet1};
  TCheckBox CheckBox_Doc{&TabSheet1};
  TLabel Label1{&TabSheet1};  // "dall'anno"
  TSpinEdit SpinEdit_da{&TabSheet1};
  TLabel Label2{&TabSheet1};  // "all'anno"
  TSpinEdit SpinEdit_a{&TabSheet1};
  TLabel Label3{&TabSheet1};  // "Controllo periodico integrità archivi", start-up only
  TLabel Label_att{&TabSheet1};  // the warning; a double click opens the maintenance page

  TTabSheet TabSheet2{&PageControl1};  // maintenance
  TPanel Panel2{&TabSheet2};
  TLabel Label4{&Panel2};  // "Anno"
  TSpinEdit SpinEdit1{&Panel2};
  TRadioGroup RadioGroup_Boll{&Panel2};  // " Bollettario "
  TRadioGroup RadioGroup_Doc{&Panel2};   // " Docmento "
  TButton Button_leggi{&Panel2};         // "Leggi"
  TButton Button_trov{&Panel2};
  TButton Button_succ{&Panel2};
  TStringGrid StringGrid1{&TabSheet2};

  TCorniceDialogo Cornice;
  bool Avvio = false;  // opened by the start-up check
  RecEsitoControllo Esito;

  void AggiornaVisibilita();
  void ImpostaAvviso();
  // The run itself, on the choices of page 1.
  void EseguiControlloArchivi();
  // The maintenance page: every record of the chosen line file.
  void LeggiFileDettaglio();

  void CheckBoxClick(TObject* Sender);
  void BitBtn_ControllaClick(TObject* Sender);
  void Label_attDblClick(TObject* Sender);
  void Button_leggiClick(TObject* Sender);
  void Button_trovClick(TObject* Sender);
  void Button_succClick(TObject* Sender);
};
