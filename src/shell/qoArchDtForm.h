#pragma once
// The window that edits the field attributes of an archive (tests reach its controls here).
#include <string>
#include <vector>

#include "common/qoCornice.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

struct RecArchivio;

// Columns of the grid (row n is field n).
enum ColonnaArchDt {
  kColNumero = 0, kColNome, kColNum, kColArr, kColTras, kColMod, kColHelp, kColFormula, kColInfo, kColTabella,
  kColTpInfo, kColColore, kColPag, kColonneArchDt
};

class TFormArchDt : public TForm {
 public:
  TFormArchDt();

  TPanel Panel1n{this};  // the button bar
  TGradient JvGradient1{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Help{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TLabel Label1{&Panel1n};  // the meaning of the current column

  TPanel Panel_Controlli{this};  // the groups below the grid
  TRadioGroup RadioGroup1{&Panel_Controlli};       // " Campo "
  TRadioGroup RadioGroup2_Arr{&Panel_Controlli};   // " Arrotondamento "
  TRadioGroup RadioGroup5_Dec{&Panel_Controlli};   // " Vis. le cifre decimali "
  TRadioGroup RadioGroup5_00{&Panel_Controlli};    // " Vis. le cifre decimali "
  TRadioGroup RadioGroup3{&Panel_Controlli};       // " Trasforma (via Pio IX) in "
  TRadioGroup RadioGroup4{&Panel_Controlli};       // " Modifica "
  TRadioGroup RadioGroup_pg{&Panel_Controlli};     // " Vis. nella scheda "
  TGroupBox GroupBox_Ev{&Panel_Controlli};         // " Evidenziare "
  TCheckBox CheckBox1{&GroupBox_Ev};               // "Ins. in info"
  TCheckBox CheckBox2{&GroupBox_Ev};               // "su 2 righe"
  TCheckBox CheckBox3{&GroupBox_Ev};               // "Interlinea 2"
  TLabel Label_Colore{&GroupBox_Ev};
  TPanel Panel_col{&GroupBox_Ev};                  // the field's colour; a click chooses it
  TButton Button1{&Panel_Controlli};               // "Mod. Informazioni"
  TButton Button2{&Panel_Controlli};               // "Mod. Tabella"
  TButton Button3{&Panel_Controlli};               // "Default" pages
  TButton Button4{&Panel_Controlli};               // "Default" colours
  TGroupBox GroupBox_Campi{&Panel_Controlli};      // " Campi gestiti dal programma "
  TComboBox ComboBox3{&GroupBox_Campi};
  TButton Button_Riporta{&GroupBox_Campi};         // writes the built-in name into the row
  TButton Button5{&GroupBox_Campi};                // "Default" names
  TCheckBox CheckBox4{&GroupBox_Campi};            // "Conferma"

  TStringGrid StringGrid1{this};
  TColorDialog ColorDialog1{this};

  RecArchivio* Archivio = nullptr;
  bool ModoDati = true;
  TCorniceDialogo Cornice;
  std::string PaginaGuida;
  bool Aggiornamento = false;  // the controls are being set from the row: their clicks write nothing
  bool Confermato = false;
  std::array<int, 4> Posizione{};

  void RiempiGrigliaCampi();
  void AggiornaVisibilita();
  void AggiornaControlliCampo();
  // The names of the grid's rows, [n] the name of row n ([0] empty).
  std::vector<std::string> NomiGriglia() const;
  void ConvertiFormule();
  void ControllaFormule();
  void RinominaRiferimentiFormule(const std::string& vecchio, const std::string& nuovo);
  void CompletaFileCampoRiga(int riga);
  void ImpostaColoriDefault();
  void ImpostaPagineDefault();
  void AssegnaNomiDefault();
  void SalvaDatiCampi();
  // Writes a value into the current row's cell (row above 0) and gives the grid the focus.
  void ScriviCella(int colonna, const std::string& valore);
  int CodiceGruppiArrotondamento() const;
  int ValoreTpInfo() const;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_OkClick(TObject* Sender);
  void BitBtn_HelpClick(TObject* Sender);
  void StringGrid1Click(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1DblClick(TObject* Sender);
  void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void RadioGroup1Click(TObject* Sender);
  void ArrotondamentoClick(TObject* Sender);
  void RadioGroup3Click(TObject* Sender);
  void RadioGroup4Click(TObject* Sender);
  void RadioGroup_pgClick(TObject* Sender);
  void EvidenziareClick(TObject* Sender);
  void Panel_colClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void Button_RiportaClick(TObject* Sender);
};
