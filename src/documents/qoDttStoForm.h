#pragma once
// The line history window (tests reach its controls through this header).
#include <string>

#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// Columns of the history grid.
enum ColonnaStorico {
  stSessione, stData, stCodice, stDescrizione, stQuantita, stSconto, stPrezzo, stImporto, stIva, stUnita, stColli,
  stCategoria6, stCategoria3, stCategoria4, stCategoria5, stCosto, stDistinta, kColonneStorico
};

// The user's choice when the window closed.
enum SceltaStorico { sceltaNessuna, sceltaSostituisci, sceltaAggiungi };

class TFormDttSto : public TForm {
 public:
  TFormDttSto();

  TPanel Panel1{this};  // search and commands, on top
  TLabel Label1{&Panel1};  // "Cerca Sessione N."
  TEdit Edit_Cerca1{&Panel1};
  TLabel Label2{&Panel1};  // "Cerca su tutto"
  TEdit Edit_Cerca2{&Panel1};
  TButton Button_Cerca{&Panel1};     // "Cerca"
  TButton Button_Tutti{&Panel1};     // "Visualizza tutti"
  TButton Button_Stampa{&Panel1};    // "Stampa"
  TButton Button_Sostituisci{&Panel1};
  TButton Button_Aggiungi{&Panel1};
  TButton Button_Chiudi{&Panel1};
  TStringGrid StringGrid1_Vis{this};
  TStringGrid StringGrid2_Letto{this};  // the full list, hidden

  SceltaStorico Scelta = sceltaNessuna;
  int RigheLette = 0;       // rows of the full list
  std::string ColonneStampa;
  TCorniceDialogo Cornice;  // colours and the kept place

  void ScriviIntestazioni();
  void Carica(const std::string& percorso, int32_t progressivo, bool vediCosti);
  // Column widths: fixed fractions with fewer than 2 rows, else fitted to the texts.
  void ImpostaColonne();
  void MostraTutti();
  // Last visible row whose session and date are not both blank (0 when none).
  int UltimaRigaVisibile() const;

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void Button_CercaClick(TObject* Sender);
  void Button_TuttiClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_SostituisciClick(TObject* Sender);
  void Button_AggiungiClick(TObject* Sender);
  void Button_ChiudiClick(TObject* Sender);
  void StringGrid1_VisClick(TObject* Sender);
};
