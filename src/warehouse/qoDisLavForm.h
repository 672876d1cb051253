#pragma once
// The window "Produzione" (tests reach its controls through this header).
#include <string>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

struct ELEM;

class TFormDisLav : public TForm {
 public:
  TFormDisLav();

  TStringGrid StringGrid1{this};  // the work list
  TPageControl PageControl1{this};
  TTabSheet TabSheet_dati{&PageControl1};  // "Dati"
  TTabSheet TabSheet_info{&PageControl1};  // "Info"
  TTabSheet TabSheet_dist{&PageControl1};  // "Distinta"
  TTabSheet TabSheet_espl{&PageControl1};  // "Esplosione"
  TTabSheet TabSheet_riep{&PageControl1};  // "Riepilogo"
  // Dati
  TGroupBox GroupBox1{&TabSheet_dati};  // " Prima Nota Magazzino "
  TLabel Label1{&GroupBox1};
  TEdit Edit1{&GroupBox1};
  TLabel Label2{&GroupBox1};
  TSpinEdit SpinEdit1{&GroupBox1};
  TGroupBox GroupBox2{&TabSheet_dati};  // " Distinta di Lavorazione "
  TLabel Label3{&GroupBox2};
  TEdit Edit2{&GroupBox2};
  TLabel Label4{&GroupBox2};
  TSpinEdit SpinEdit2{&GroupBox2};
  TLabel Label5{&TabSheet_dati};
  TDateTimePicker DateTimePicker1{&TabSheet_dati};
  // Info
  TCheckBox CheckBox1{&TabSheet_info};
  TCheckBox CheckBox_gmz{&TabSheet_info};
  TCheckBox CheckBox_inProd{&TabSheet_info};
  TLabel Label1_Mm{&TabSheet_info};  // the item's quantity in each warehouse; click: warehouses of the lines
  TLabel Label3_Mm{&TabSheet_info};  // the active warehouse; click: its choice
  TLabel LabelPrezzi{&TabSheet_info};
  TLabel LabelCosti{&TabSheet_info};
  TLabel LabelDate{&TabSheet_info};
  TLabel LabelQuantita{&TabSheet_info};
  TLabel LabelFornitori{&TabSheet_info};
  // Distinta
  TStringGrid StringGrid2{&TabSheet_dist};
  TCheckBox CheckBox2{&TabSheet_dist};  // "x confezioni"
  TCheckBox CheckBox3{&TabSheet_dist};  // "decimali"
  TBitBtn BitBtn4{&TabSheet_dist};      // "Crea Ordine"
  TGroupBox GroupBox_max{&TabSheet_dist};
  TLabel Label_max{&GroupBox_max};
  TLabel Label_sottosc{&GroupBox_max};
  TGroupBox GroupBox_ord{&TabSheet_dist};  // "Ordina x " + the current column
  TButton Button_ordCre{&GroupBox_ord};
  TButton Button_ordDec{&GroupBox_ord};
  TButton Button_stDist{&TabSheet_dist};   // "Stampa"
  TButton Button_aggDist{&TabSheet_dist};  // "Aggiorna"
  // Esplosione
  TStringGrid StringGrid_espl{&TabSheet_espl};
  TLabel Label_mpEspl{&TabSheet_espl};
  TLabel Label_pfEspl{&TabSheet_espl};
  TButton Button_stEspl{&TabSheet_espl};
  TButton Button_aggEspl{&TabSheet_espl};
  // Riepilogo
  TStringGrid StringGrid_riep{&TabSheet_riep};
  TLabel Label_mpRiep{&TabSheet_riep};
  TButton Button_stRiep{&TabSheet_riep};
  TButton Button_aggRiep{&TabSheet_riep};
  // Commands
  TPanel Panel1n{this};
  TButton Button_dist{&Panel1n};    // "Distinta"
  TButton Button_lancio{&Panel1n};  // "Lancio"
  TButton Button_etc{&Panel1n};     // "Etc"
  TButton Button_db{&Panel1n};      // "D. B."
  TButton Button_canc{&Panel1n};    // "Cancella"
  TButton Button_azz{&Panel1n};     // "Azzera"
  TButton Button_sosp{&Panel1n};    // "Sospendi"
  TButton Button_esci{&Panel1n};    // "Esci"
  TButton Button_stampa{&Panel1n};  // "Stampa"
  TButton Button_ric{&Panel1n};     // "Ricerca"
  TButton Button_rapida{&Panel1n};  // "Rapida"
  TButton Button_copia{&Panel1n};   // "Copia"
  TButton Button_incolla{&Panel1n}; // "Incolla"
  TButton Button_analisi{&Panel1n}; // "Analisi"
  TButton Button_calc{&Panel1n};    // "Calc"
  TButton Button_foto{&Panel1n};    // " Foto "
  TButton Button_grafico{&Panel1n}; // "Grafico"
  TButton Button_storico{&Panel1n}; // "Storico"
  TMainMenu MainMenu1{this};
  TOpenDialog OpenDialog1{this};  // the file to import
  TMenuItem* MenuMultiMag = nullptr;      // "Multi-Magazzino"
  TMenuItem* MenuSceltaMag = nullptr;     // "Scelta Magazzini"
  TMenuItem* MenuVisualizza = nullptr;    // "Visualizza Articolo"
  TMenuItem* MenuDistinta = nullptr;      // "Distinta Base"

  void CalcolaDistintaLavorazione(TObject* Sender = nullptr);
  void LanciaProduzione(TObject* Sender = nullptr);
  void BitBtn4Click(TObject* Sender = nullptr);
  void Button_etcClick(TObject* Sender = nullptr);
  void Button_dbClick(TObject* Sender = nullptr);
  void Button_cancClick(TObject* Sender = nullptr);
  void Button_azzClick(TObject* Sender = nullptr);
  void Button_sospClick(TObject* Sender = nullptr);
  void Button_esciClick(TObject* Sender = nullptr);
  void CheckBox2Click(TObject* Sender = nullptr);
  // Commands of the menus and tool buttons.
  void StampaClick(TObject* Sender = nullptr);
  void RicercaClick(TObject* Sender = nullptr);
  void RapidaClick(TObject* Sender = nullptr);
  void CopiaSuClick(TObject* Sender = nullptr);
  void AggiungiSuClick(TObject* Sender = nullptr);
  void IncollaDaClick(TObject* Sender = nullptr);
  void ImportaDatiClick(TObject* Sender = nullptr);
  void DatiColonnaClick(TObject* Sender = nullptr);
  void AnalisiClick(TObject* Sender = nullptr);
  void CalcClick(TObject* Sender = nullptr);
  void FotoClick(TObject* Sender = nullptr);
  void GraficoClick(TObject* Sender = nullptr);
  void StoricoClick(TObject* Sender = nullptr);
  void NuovoLottoClick(TObject* Sender = nullptr);
  void VisualizzaArticoloClick(TObject* Sender = nullptr);
  void SceltaMagazziniClick(TObject* Sender = nullptr);
  void SpostaMerceClick(TObject* Sender = nullptr);
  void MagazzinoAttivoClick(TObject* Sender = nullptr);
  // The work order's "Ordina": ascending or descending by the current column.
  void OrdinaDistinta(bool crescente);
  void OrdinaCrescente(TObject* = nullptr) { OrdinaDistinta(true); }
  void OrdinaDecrescente(TObject* = nullptr) { OrdinaDistinta(false); }
  void StringGrid2Click(TObject* Sender = nullptr);
  // The three work-order printouts (24, 5, 26).
  void StampaDistintaClick(TObject* Sender = nullptr);
  void StampaEsplosioneClick(TObject* Sender = nullptr);
  void StampaRiepilogoClick(TObject* Sender = nullptr);
  // The Info tab from the current row's item.
  void MostraInfo();
  // Background of a body cell of the work order (grid 2) and explosion grids: the highlight for
  // rows to order and for finished products, else alternate rows.
  TColor SfondoRiga(const TStringGrid& g, int r) const;
  // Enter or Tab closes the cell: "+" takes the cell above, a code fills its row from the item,
  // a quantity is rewritten in the quantity format; Enter moves on.
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // The row from the item (code, description, quantity 1 when blank, unit, categories).
  void RiempiRigaArticolo(int r, const ELEM* articolo);

  // Rows 1 to the last whose code is not blank.
  int UltimaRiga() const;
  // The line list from the rows with a code; with massimo the maximum-production rule. True when
  // some row had a quantity other than 0.
  bool LeggiRigheProduzione(bool massimo);
  void LeggiGrigliaProduzione();
  void RiempiDaRighe();
  void AggiornaComandi();

  bool DaDocumento = false;
  bool QualcosaDaOrdinare = false;
  std::string FlagStampa, FlagStampaDistinta, FlagStampaEsplosione, FlagStampaRiepilogo;  // kept for the run
  // Rows the whole grid was filled from a line list (paste, import, resumed list): "D. B." then
  // follows the production module and "La distinta base nei documenti".
  bool RiempitaDaLista = false;

 private:
  void CreaMenu();
  void Lavorazione(TObject*) { CalcolaDistintaLavorazione(); }
  void RiempiDaListaFile(bool importa, const std::string& file);
  void ScegliMagazzini(int modo);
};
