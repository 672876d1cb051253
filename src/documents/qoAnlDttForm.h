#pragma once
// The document analysis window (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Columns of the analysis grid.
enum ColonnaAnalisi {
  anCodice, anDescrizione, anUnita, anQuantita, anSconto, anPrezzo, anImporto, anCosto, anCostoTotale, anUtile,
  anRicarico, kColonneAnalisi
};

class TFormAnlDtt : public TForm {
 public:
  TFormAnlDtt();

  TPanel Panel1{this};  // options and commands, on top
  TCheckBox CheckBox1{&Panel1};  // "Raggruppa articoli"
  TLabel Label1{&Panel1};
  TCheckBox CheckBox2{&Panel1};  // "CalcolaTotali"
  TLabel Label2{&Panel1};
  TCheckBox CheckBox3{&Panel1};  // "Analizza anche gli importi = 0"
  TLabel Label3{&Panel1};
  TLabel Label_NB{&Panel1};       // "N.B. Prezzi e costo IVA esclusa"
  TLabel Label_Applica{&Panel1};  // "Applica il Listino:"
  TLabel Label_L1{&Panel1}, Label_L2{&Panel1}, Label_L3{&Panel1}, Label_L4{&Panel1}, Label_L5{&Panel1};
  TButton Button_Stampa{&Panel1};  // "Stampa"
  TButton Button_Chiudi{&Panel1};  // "Chiudi"
  TStringGrid StringGrid1{this};

  bool Vendita = true;
  bool ListinoApplicato = false;
  std::string ColonneStampa;  // the print's column marks, kept between prints
  TCorniceDialogo Cornice;  // colours and the kept place

  TLabel* EtichettaListino(int n);  // the label of list 1 to 5
  void ScriviIntestazioni();
  // Refills the grid from the lines with the options ticked.
  void AnalizzaDocumento();
  // Prices of item list n (1 to 5) into the lines with an item, then the analysis again.
  void ApplicaListino(int n);
  // The options' and price lists' visibility for the side and kind.
  void ImpostaListini(bool applicabile);

  void OpzioneClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_ChiudiClick(TObject* Sender);
  void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
// Text colour of a cell: navy price, maroon costs, profit and mark-up green when not negative for
// sales (red for purchases), the opposite when negative.
TColor ColoreTestoAnalisi(int col, const std::string& testo, bool vendita);
