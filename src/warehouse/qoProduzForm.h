#pragma once
// The window "Distinta Base" (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

struct ELEM;
struct RecArchivio;

class TFormProduz : public TForm {
 public:
  TFormProduz();

  TMainMenu MainMenu1{this};
  TMenuItem* MenuMateriaPrima = nullptr;  // "Anagrafica Materia Prima": only for a row with an item
  TPanel PanelComandi{this};
  TButton BtnStampa{&PanelComandi};     // "Stampa"
  TButton BtnCancella{&PanelComandi};   // "Cancella"
  TButton BtnInserisci{&PanelComandi};  // "Ins.riga"
  TButton BtnAzzera{&PanelComandi};     // "Azzera"
  TButton BtnCosti{&PanelComandi};      // "Costi"
  TButton BtnCopia{&PanelComandi};      // "Copia"
  TButton BtnIncolla{&PanelComandi};    // "Incolla"
  TButton BtnGrafico{&PanelComandi};    // "Grafico"
  TButton BtnCambia{&PanelComandi};     // "Cambia"
  TButton BtnRicerca{&PanelComandi};   // "Ricerca": an item for the current row
  TButton BtnAnalisi{&PanelComandi};    // "Analisi": the journal search on the row's item
  TButton BtnFoto{&PanelComandi};       // "Foto": the row's item's photo
  TButton BtnCalcola{&PanelComandi};    // "Calcol.": the calculator on the cell
  TButton BtnRif{&PanelComandi};        // "Rif.": a document reference from "TipoPdp.tab"
  TLabel LabelRiga{this};               // line mode: the bill belongs to this line only
  TStringGrid JvSg{this};
  TGroupBox GroupBoxProdotto{this};     // " Prodotto Finito "
  TLabel LabelCosto{&GroupBoxProdotto}, LabelValCosto{&GroupBoxProdotto};
  TLabel LabelPeso{&GroupBoxProdotto}, LabelValPeso{&GroupBoxProdotto};
  TPageControl PageControl1{this};
  TTabSheet TabSheetInfo{&PageControl1};     // "Info": the current row's item and column
  TTabSheet TabSheetOpzioni{&PageControl1};  // "Opzioni"
  TRadioGroup RadioGroupCosto{&TabSheetOpzioni};  // " Utilizzare Costo "
  TRadioGroup RadioGroupFino{&TabSheetOpzioni};   // " Digitare dati fino a "
  TGroupBox GroupBoxAggiorna{this};     // " Aggiornare "
  TCheckBox CheckBox1{&GroupBoxAggiorna}, CheckBox2{&GroupBoxAggiorna}, CheckBox4{&GroupBoxAggiorna};
  TCheckBox CheckBox5{&GroupBoxAggiorna}, CheckBox_Ric{&GroupBoxAggiorna};
  TCheckBox CheckBox3{&GroupBoxAggiorna};      // the help note of the current column shown
  TCheckBox CheckBox_Foto{&GroupBoxAggiorna};  // the photo of the current row's item shown
  TLabel LabelPrezzi{&TabSheetInfo}, LabelTotale{&TabSheetInfo}, LabelCosti{&TabSheetInfo};
  TLabel LabelMedi{&TabSheetInfo}, LabelDate{&TabSheetInfo}, LabelQuantita{&TabSheetInfo};
  TLabel LabelDescrizione{&TabSheetInfo}, LabelFornitori{&TabSheetInfo};
  TLabel Label_rif{&TabSheetInfo};   // "Rif. [DB" + reference + "] --> " + its description
  TImage Image1{&TabSheetInfo};      // the item's photo
  TRichEdit RichEdit1{&TabSheetInfo};  // the column's help note
  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TBitBtn BtnSalva{&Panel1n};  // "Salva"
  TBitBtn BitBtn1{&Panel1n};   // " OK "
  TBitBtn BitBtn2{&Panel1n};   // "Esci"
  TCorniceDialogo Cornice;

  // One run: the product, the mode (line mode with its chain index).
  void Prepara(RecArchivio* archivio, ELEM* prodotto, bool modoRiga, int32_t indice);
  void CaricaGrigliaDistinta();
  // The mode's choices from the preferences, and back when the window closes.
  void LeggiPreferenze();
  void SalvaPreferenze() const;
  // Rows 1 to the last row whose code is not blank.
  int UltimaRigaUsata() const;
  void CalcolaTotaliDistinta(bool aggiorna);
  // Rebuilds the component list from the grid.
  void LeggiGrigliaDistinta();
  // False, with nothing written, when the bill holds its own product.
  bool SalvaDistintaGriglia(bool log);
  // The current element of the archive into row r.
  void RiempiRigaArticolo(int r, ELEM* e);

  // Item list files ".Ldb": ten lines per used row.
  bool ScriviFileLdb(const std::string& percorso, bool aggiungi);
  bool LeggiFileLdb(const std::string& percorso);

  void JvSgKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvSgKeyPress(TObject* Sender, char& Key);
  void CancellaRigaClick(TObject* Sender);
  void InserisciRigaClick(TObject* Sender);
  void AzzeraClick(TObject* Sender);
  void CostiClick(TObject* Sender);
  void CopiaSuClick(TObject* Sender);
  void AggiungiSuClick(TObject* Sender);
  void IncollaDaClick(TObject* Sender);
  void GraficoClick(TObject* Sender);
  void CambiaClick(TObject* Sender);
  void AnalisiClick(TObject* Sender);
  void RicercaClick(TObject* Sender);
  void JvSgDblClick(TObject* Sender);
  void StampaClick(TObject* Sender);
  void CalcolaClick(TObject* Sender);
  void RiferimentoClick(TObject* Sender);
  void FormulaClick(TObject* Sender);
  void DatiColonnaClick(TObject* Sender);
  // The Info group for the current row's item (empty without one).
  void MostraInfoComponente();
  void JvSgDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void FotoClick(TObject* Sender);
  void SalvaContinuaClick(TObject* Sender);
  void OkClick(TObject* Sender);

  RecArchivio* Archivio = nullptr;
  ELEM* Prodotto = nullptr;
  bool ModoRiga = false;
  int32_t Indice = 99999999;  // line mode: the chain in ".dbd"
  bool Condivisa = false;     // line mode: the chain was shared with another line
  bool Variato = false;
  std::string CostoProdotto, PesoProdotto;
  std::string FlagColonne;  // the printout's column choice

 private:
  void AbilitaComandi();
  int ColonnaFinale() const { return RadioGroupFino.ItemIndex + 1; }
  bool digitato_ = false;
};
