#pragma once
// The window "Riepilogo documenti" (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormRiepil : public TForm {
 public:
  TFormRiepil();

  TPanel Panel1{this};  // the button bar
  TGradient JvGradient1{&Panel1};
  TBitBtn BitBtn_Visualizza{&Panel1};  // "Visualizza doc."
  TBitBtn BitBtn_Stampa{&Panel1};      // "Stampa doc."
  TBitBtn BitBtn_Nuovo{&Panel1};       // "Nuovo doc."
  TBitBtn BitBtn_Cliente{&Panel1};     // "Cliente" / "Fornitore"
  TBitBtn BitBtn_EConto{&Panel1};      // "E/Conto"
  TBitBtn BitBtn_Fase{&Panel1};        // "Fase"
  TBitBtn BitBtn_Ev{&Panel1};          // the state column's heading
  TBitBtn BitBtn_Rivisualizza{&Panel1};  // "Rivisualizza"
  TBitBtn BitBtn_RegIncasso{&Panel1};  // "Reg. incasso"
  TBitBtn BitBtn_ModIncasso{&Panel1};  // "Modifica Inc."
  TBitBtn BitBtn_Esporta{&Panel1};     // "Esporta Dati"
  TSpeedButton SpeedButton_Ordina{&Panel1};    // "Ordina"
  TBitBtn BitBtn_Nascondi{&Panel1};    // "Nascondi riga"
  TBitBtn BitBtn_Raggruppa{&Panel1};   // "Raggruppa"
  TSpeedButton SpeedButton_Trova{&Panel1};     // find
  TSpeedButton SpeedButton_TrovaAncora{&Panel1};  // find next
  TSpeedButton SpeedButton_Calc{&Panel1};      // calculator
  TBitBtn BitBtn_StampaRiep{&Panel1};  // "Stampa Riepilogo"
  TBitBtn BitBtn_Aiuto{&Panel1};
  TBitBtn BitBtn_Chiudi{&Panel1};      // "Chiudi"
  TPageControl PageControl1{this};
  TTabSheet TabSheet_Doc{&PageControl1};   // "Documenti"
  TTabSheet TabSheet_Tot{&PageControl1};   // "Totali"
  TTabSheet TabSheet_Reg{&PageControl1};   // "Registro"
  TStringGrid JvSg3{&TabSheet_Reg};         // the register
  TPanel Panel_Basso{&TabSheet_Doc};       // the lower pages, height remembered
  TPageControl PageControl2{&Panel_Basso};
  TTabSheet TabSheet_Dett{&PageControl2};  // "Dettaglio"
  TStringGrid JvSg2{&TabSheet_Dett};
  TTabSheet TabSheet_IncM{&PageControl2};  // "Incasso multiplo"
  TTabSheet TabSheet_RiBa{&PageControl2};  // "Ricevute Bancarie"
  TPanel Panel_Totali{&TabSheet_Doc};      // the bar under the list
  TLabel Label_Totali{&Panel_Totali};      // "Totali: "
  TLabel Label_Fase{&Panel_Totali};
  TStringGrid JvSg{&TabSheet_Doc};
  TCheckBox CheckBox_Nascondi{&TabSheet_Tot};  // "Nascondi righe aggiuntive"
  TCheckBox CheckBox_Auto{&TabSheet_Tot};      // "Modifica larghezza colonne in modo automatico"
  TButton Button_Imposta{&TabSheet_Tot};       // "Riepiloga solo doc. con imposta <> 0"

  void ImpostaColonne();
  void RiempiRiepilogo(bool primaRiga);
  void ScriviRigaRiepilogo(int riga);
  void RivisualizzaRiepilogo(TObject* Sender = nullptr);
  void AggiornaSelezione();
  void CalcolaTotaliRiepilogo();
  // The selected row's document made current; false without a document row.
  bool RigaDocumento(int& riga);

  void JvSgClick(TObject* Sender = nullptr);
  void JvSgDblClick(TObject* Sender);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void BitBtn_VisualizzaClick(TObject* Sender = nullptr);
  void BitBtn_StampaClick(TObject* Sender = nullptr);
  void BitBtn_NuovoClick(TObject* Sender = nullptr);
  void BitBtn_ClienteClick(TObject* Sender = nullptr);
  void BitBtn_EContoClick(TObject* Sender = nullptr);
  void BitBtn_FaseClick(TObject* Sender = nullptr);
  void BitBtn_EvClick(TObject* Sender = nullptr);
  void NonDisponibile(TObject* Sender);
  void CheckBox_AutoClick(TObject* Sender);
  // A new size: the register's columns in mode 2, else both grids when their widths are automatic.
  void AdattaAlleDimensioni();
  void Button_ImpostaClick(TObject* Sender);
  void Chiusura();
  // The text colour of a list cell (red rows for documents still open).
  TColor ColoreTesto(int col, int riga) const;

  int32_t PrimoAnno = 0, UltimoAnno = 0;
  int32_t AnnoCorrente = 0, NumCorrente = 0;  // the document whose lines "Dettaglio" shows
  bool RigheDocumenti = true;
  bool SoloConImposta = false;
  bool NascondiAllaRiempitura = false;
  int ColIncasso = -1;   // first collection column (kinds 1 and 5), -1 none
  int ColRitenuta = -1, ColConai = -1;
  int NumDocumenti = 0;  // the rows that hold documents
  bool RicostruireRegistro = false;
  int RigheRegistro = 0;

  TCorniceDialogo Cornice;
};
