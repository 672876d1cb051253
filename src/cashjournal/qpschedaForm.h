#pragma once
// The month card window (tests reach its controls through this header). The card lives only in
// the grid JvSg while the window is open; the routines of qpscheda.h work on it.
#include <cstdint>
#include <string>

#include "archive/qoglPnot.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// Columns of the card grid.
enum ColonnaScheda { csGiorno, csCodice, csAnnotazione, csEntrate, csUscite, csProgressivo, kColonneScheda };
// Rows of a new grid (150 movement rows and the heading).
constexpr int kRigheScheda = 151;

class TFormScheda : public TForm {
 public:
  TFormScheda();

  TToolBar ToolBar1{this};
  // Left to right as they stand on the bar.
  TToolButton ToolButton_Apri{&ToolBar1}, ToolButton_Gruppi{&ToolBar1}, ToolButton_Tab{&ToolBar1},
      ToolButton_Stampa{&ToolBar1}, ToolButton_Salva{&ToolBar1}, ToolButton_Cancella{&ToolBar1},
      ToolButton_Calcol{&ToolBar1}, ToolButton_Riporta{&ToolBar1}, ToolButton_Duplica{&ToolBar1},
      ToolButton_Ordina{&ToolBar1}, ToolButton_Scelta{&ToolBar1}, ToolButton_Codici{&ToolBar1},
      ToolButton_Copia{&ToolBar1}, ToolButton_Riga{&ToolBar1}, ToolButton_Incolla{&ToolBar1},
      ToolButton_Ok{&ToolBar1};

  TPageControl PageControl1{this};
  TTabSheet TabSheet_Totali{&PageControl1};  // "  Totali    "
  TTabSheet TabSheet_Pref{&PageControl1};    // "Preferenze"

  // "Totali": the figures, a row each for receipts, payments and balance, a column each for the
  // month, the previous months and the total.
  TLabel Label_Mese{&TabSheet_Totali}, Label_Prec{&TabSheet_Totali}, Label_Tot{&TabSheet_Totali};
  TLabel Label_Entrate{&TabSheet_Totali}, Label_Uscite{&TabSheet_Totali}, Label_Saldo{&TabSheet_Totali};
  TBevel Bevel_Saldo{&TabSheet_Totali};  // the line above "Saldo"
  TLabel Label_EntMese{&TabSheet_Totali}, Label_UscMese{&TabSheet_Totali}, Label_SalMese{&TabSheet_Totali};
  TLabel Label_EntPrec{&TabSheet_Totali}, Label_UscPrec{&TabSheet_Totali}, Label_SalPrec{&TabSheet_Totali};
  TLabel Label_EntTot{&TabSheet_Totali}, Label_UscTot{&TabSheet_Totali}, Label_SalTot{&TabSheet_Totali};
  TLabel Label_CodEnt{&TabSheet_Totali}, Label_CodUsc{&TabSheet_Totali};
  TSpeedButton SpeedButton_Gruppi{&TabSheet_Totali};  // the groups tree, beside "Codici entrate"
  TComboBox ComboBox2{&TabSheet_Totali};  // "Codici entrate"
  TComboBox ComboBox1{&TabSheet_Totali};  // "Codici uscite"
  TCheckBox CheckBox_Somma{&TabSheet_Totali};
  TEdit Edit_Somma{&TabSheet_Totali};
  TButton Button_PulisciSomma{&TabSheet_Totali};
  TButton Button_Pref{&TabSheet_Totali}, Button_TogliPref{&TabSheet_Totali};
  TSpeedButton SpeedButton_Su{&TabSheet_Totali}, SpeedButton_Giu{&TabSheet_Totali};
  TSpinEdit SpinEdit_NumR{&TabSheet_Totali};
  TLabel Label_Posizione{&TabSheet_Totali}, Label_pos{&TabSheet_Totali};
  TSpeedButton SpeedButton_Cerca{&TabSheet_Totali}, SpeedButton_CercaSucc{&TabSheet_Totali};
  TButton Button_Converti{&TabSheet_Totali}, Button_Euro{&TabSheet_Totali}, Button_Lire{&TabSheet_Totali};
  TBitBtn BitBtn_OK{&TabSheet_Totali}, BitBtn_Help{&TabSheet_Totali}, BitBtn_Annulla{&TabSheet_Totali};

  // "Preferenze".
  TCheckBox CheckBox1{&TabSheet_Pref}, CheckBox4{&TabSheet_Pref}, CheckBox2{&TabSheet_Pref},
      CheckBox_rcol{&TabSheet_Pref}, CheckBox7{&TabSheet_Pref}, CheckBox8{&TabSheet_Pref}, CheckBox6{&TabSheet_Pref};
  TLabel Label_Sp1{&TabSheet_Pref}, Label_Sp2{&TabSheet_Pref}, Label_Sp3{&TabSheet_Pref};
  TSpinEdit SpinEdit1{&TabSheet_Pref}, SpinEdit2{&TabSheet_Pref}, SpinEdit3{&TabSheet_Pref};
  TCheckBox CheckBox5{&TabSheet_Pref};
  TLabel Label_Pref{&TabSheet_Pref};
  TComboBox ComboBox_Pref{&TabSheet_Pref};
  TCheckBox CheckBox_Agg{&TabSheet_Pref};
  TLabel Label_Sp4{&TabSheet_Pref};
  TSpinEdit SpinEdit4{&TabSheet_Pref};
  TLabel Label_Note{&TabSheet_Pref};
  TMemo Memo1{&TabSheet_Pref};
  TBitBtn BitBtn_Ricevuta{&TabSheet_Pref};  // "Stampa una ricevuta relativa alla riga corrente"
  TPrintDialog PrintDialog1{this};

  TStringGrid JvSg{this};
  TPopupMenu PopupMenu1{this};

  // State of the window.
  bool Cambiato = false;          // the grid differs from the stored card
  bool SalvataggioUscita = false;  // saved by OK or by the closing question
  int RigheCaricate = 0;          // movements read by the last load
  bool UtenteBloccato = false;    // the user's rights carry "BLOC"
  bool RigaBloccata = false;      // blocked user on one of the loaded rows
  bool Riapri = false;            // " Apri " chose another card
  double EntratePrec = 0, UscitePrec = 0;  // the months before the card's
  int Conversioni = 0;            // net count of currency conversions
  int ColonnaOrdinata = -1;
  bool OrdineInverso = false;
  int RigaCorrente = 0;

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormResize(TObject* Sender);
  void ApriClick(TObject* Sender);
  void SalvaClick(TObject* Sender);
  void OkClick(TObject* Sender);         // " Ok ": leaves saving
  void BitBtn_OKClick(TObject* Sender);  // "OK" of the totals page
  void BitBtn_AnnullaClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void CheckBox4Click(TObject* Sender);
  void CheckBox7Click(TObject* Sender);
  void NonDisponibileClick(TObject* Sender);
  void CodiciClick(TObject* Sender);  // the code table editor, then the codes again
  void JvSgClick(TObject* Sender);
  void JvSgSetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

  // Typing and row tools (qpschedaRighe.cpp).
  void CollegaRighe();
  void SommaRiga();  // the clicked row into the sum box, when it is on
  void JvSgKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void GruppiClick(TObject* Sender);
  void SceltaClick(TObject* Sender);
  void ComboBox1Select(TObject* Sender);
  void ComboBox2Select(TObject* Sender);
  void TabClick(TObject* Sender);
  void CancellaClick(TObject* Sender);
  void CancellaTutteClick(TObject* Sender);
  void DuplicaClick(TObject* Sender);
  void OrdinaClick(TObject* Sender);
  void SuClick(TObject* Sender);
  void GiuClick(TObject* Sender);
  void CercaClick(TObject* Sender);
  void CercaSuccClick(TObject* Sender);
  void EuroClick(TObject* Sender);
  void LireClick(TObject* Sender);
  void RiportaClick(TObject* Sender);
  void ComboBox_PrefChange(TObject* Sender);
  void PrefClick(TObject* Sender);
  void TogliPrefClick(TObject* Sender);
  void PulisciSommaClick(TObject* Sender);
  void CalcolClick(TObject* Sender);

  // Clipboard tool buttons (qpschedaTrasf.cpp).
  void CopiaClick(TObject* Sender);
  void RigaClick(TObject* Sender);
  void IncollaClick(TObject* Sender);
  // "Stampa" (qpschedaStampa.cpp).
  void StampaClick(TObject* Sender);
  void RicevutaClick(TObject* Sender);
};
