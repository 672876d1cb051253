#pragma once
// The standard registrations window (tests reach its controls through this header).
#include <string>

#include "archive/qoglPnot.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Grid columns: "gg" (or "data"), "Codice", "Annotazione", "Entrate", "Uscite", "Commento".
enum ColonnaTabSch { tsGiorno, tsCodice, tsAnnotazione, tsEntrate, tsUscite, tsCommento, kColonneTabSch };
// Rows of a new grid (heading included).
constexpr int kRigheTabSch = 301;

class TFormTabSch : public TForm {
 public:
  TFormTabSch();

  TStringGrid StringGrid1{this};
  TStringGrid StringGrid2_Letto{this};  // hidden: the rows as loaded, for the filter

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton Button1{&Panel1n};      // "Modifica"
  TButton BitBtn6{&Panel1n};      // "Importa"
  TButton Button_Canc{&Panel1n};  // "Riga"
  TButton BitBtn4{&Panel1n};      // "Codici"
  TLabel Label_Cerca{&Panel1n};   // "Cerca ...", beside the filter
  TEdit Edit_Cerca{&Panel1n};     // the filter
  TComboBox ComboBox_Ric{&Panel1n};  // the quick search, while editing
  TButton JvXPButton_Ric{&Panel1n};  // continues it
  TButton Button_Azzera{&Panel1n};
  TButton JvXPButton_su{&Panel1n}, JvXPButton_giu{&Panel1n};
  TButton BitBtn7{&Panel1n};  // "Ordina"
  TButton BitBtn3{&Panel1n};  // "Stampa"
  TBitBtn BitBtn1{&Panel1n};  // "OK"
  TBitBtn BitBtn2{&Panel1n};  // "Annulla"

  bool ModificaTabella = false;
  bool RigaConfermata = false;
  std::string Percorso;  // the open table
  int ColTrovata = 0;    // column of the last quick-search hit

  int UltimaRigaUsata() const;
  void CaricaTabella(const std::string& percorso);
  // False, after "Nel salvataggio tabella " + the file, when it could not be written whole (the
  // old file stays).
  bool SalvaTabella();
  void ApplicaVista();
  void Filtra();
  void DimensionaFinestra();

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void Edit_CercaChange(TObject* Sender);
  void ComboBox_RicChange(TObject* Sender);
  void ComboBox_RicKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void JvXPButton_RicClick(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1Click(TObject* Sender);
  void Conferma(TObject* Sender);  // "OK", a double click, Enter in the quick search
  void Button1Click(TObject* Sender);
  void BitBtn6Click(TObject* Sender);
  void Button_CancClick(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void Button_AzzeraClick(TObject* Sender);
  void JvXPButton_suClick(TObject* Sender);
  void JvXPButton_giuClick(TObject* Sender);
  void BitBtn7Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);

  TCorniceDialogo Cornice;
  // The file this window writes whole, held while it may be written (see TTabellaTenuta).
  TTabellaTenuta Tenuta;
};
