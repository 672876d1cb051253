#pragma once
// The code table editor (tests reach its controls through this header).
#include <string>

#include "archive/qoglPnot.h"
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormpCodMov : public TForm {
 public:
  TFormpCodMov();

  TPanel PanelBarra{this};
  TButton ToolButton3{&PanelBarra};   // import
  TButton ToolButton4{&PanelBarra};   // change on every card
  TButton ToolButton5{&PanelBarra};   // print
  TButton ToolButton11{&PanelBarra};  // groups
  TButton ToolButton9{&PanelBarra};   // sort by code
  TButton ToolButton10{&PanelBarra};  // sort by description
  TButton ToolButton7{&PanelBarra};   // delete row
  TLabel LabelConto{&PanelBarra};     // "  Conto : "
  TComboBox ComboBox1{&PanelBarra};
  TStringGrid StringGrid1e{this};  // receipts
  TStringGrid StringGrid2u{this};  // payments
  TPanel Panel1{this};             // under the grids and the bottom buttons
  TGradient JvGradient1{&Panel1};
  TLabel Label_Lett{&Panel1};  // "Lettera iniziale codici:"
  TLabel Label_E{&Panel1};
  TLabel Label_U{&Panel1};
  TLabel Label_X{&Panel1};
  TLabel Label_Stampa{&Panel1};
  TCheckBox CheckBox_E{&Panel1};
  TCheckBox CheckBox_U{&Panel1};
  TLabel Label_Ric{&Panel1};
  TLabel Label_e{&Panel1};
  TButton Button_Ce{&Panel1};
  TButton Button_Ne{&Panel1};
  TLabel Label_u{&Panel1};
  TButton Button_Cu{&Panel1};
  TButton Button_Nu{&Panel1};
  TBitBtn BitBtn1{&Panel1};  // "OK"
  TBitBtn BitBtn2{&Panel1};  // "Annulla"
  TBitBtn BitBtn3{&Panel1};  // "Help"

  bool CodiciModificati = false;
  bool CodiciSalvati = false;
  bool GrigliaEntrateAttiva = true;
  TCorniceDialogo Cornice;

  void CaricaGriglieCodici(const std::string& percorso);
  // Normalises the code cell of row r of the grid; the code as put back.
  std::string NormalizzaCodiceCella(TStringGrid& g, int r);
  // "codice|" after reporting a duplicate code, else empty.
  std::string ControllaCodiceDuplicato(const std::string& codice);
  bool SalvaTabellaCodici();
  // False when the user chose to stay (Annulla).
  bool ConfermaSalvataggioCodici();
  void OrdinaGrigliaCodici(TStringGrid& g, int colonna);
  void ImpostaCaption();
  // The active account's table loaded, the account list filled (changeable with cambioConto):
  // as it shows.
  void Prepara(bool cambioConto);
  void DisponiGriglie();

  void FormShow(TObject*);
  void FormResize(TObject*);
  void FormCloseQuery(TObject*, bool& CanClose);
  void GrigliaEClick(TObject*);
  void GrigliaUClick(TObject*);
  void GrigliaKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void GrigliaDblClick(TObject*);
  void DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void ImportaCodici(TObject*);
  void CambiaCodiceSchede(TObject*);
  void StampaElencoCodici(TObject*);
  void InserisciCodiceGruppo(TObject*);
  void OrdinaPerCodice(TObject*);
  void OrdinaPerDescrizione(TObject*);
  void CancellaRiga(TObject*);
  void CambiaContoCodici(TObject*);
  void CercaClick(TObject* Sender);
  void OkClick(TObject*);
  void AnnullaClick(TObject*);
  void HelpClick(TObject*);
  // The file this window writes whole, held while it may be written (see TTabellaTenuta).
  TTabellaTenuta Tenuta;
};
