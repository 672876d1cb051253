#pragma once
// The window "Riepilogo Dettaglio Documenti" (tests reach its controls through this header).
#include <cstdint>
#include <string>

#include "archive/qoglRighe.h"
#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormRiepDett : public TForm {
 public:
  TFormRiepDett();

  TPanel Panel_Destra{this};
  TLabel Label_Stampare{&Panel_Destra};  // "Stampare:"
  TCheckListBox CheckListBox_Stampa{&Panel_Destra};
  TPanel Panel_Totali{this};
  TLabel Label_TotQta{&Panel_Totali};
  TLabel Label_TotImp{&Panel_Totali};
  TStringGrid JvSg{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Ordina{&Panel1};
  TButton Button_Nascondi{&Panel1};
  TButton Button_CopiaSu{&Panel1};
  TButton Button_Stampa{&Panel1};
  TButton Button_Esporta{&Panel1};
  TButton Button_Trova{&Panel1};
  TButton Button_TrovaAncora{&Panel1};
  TButton Button_Chiudi{&Panel1};
  TCorniceDialogo Cornice;

  bool Estesi = false;  // sales kinds without grouping: columns 10 to 16 and "Esporta"
  bool Raggruppa = false;
  bool Crescente = true;
  int ColonnaOrdinata = 0;

  void Imposta(bool estesi, bool raggruppa);
  // The rows of the documents of the list that pass the name, recipient and phase filters.
  void RiempiRiepilogoDettaglio(RecListaDoc* lista, const std::string& nome, bool suTutti, int32_t primoAnno,
                                int32_t ultimoAnno, int fase);
  void CalcolaTotali();
  int UltimaRigaPiena() const;
  void Ordina(int colonna);
  // Writes the export file whole; false, with "Nella creazione del file " + name, when it cannot.
  bool EsportaRiepilogoDettaglio(const std::string& file);
  void LeggiSpunteStampa();

  void Button_OrdinaClick(TObject* Sender);
  void Button_NascondiClick(TObject* Sender);
  void Button_CopiaSuClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_EsportaClick(TObject* Sender);
  void Button_TrovaClick(TObject* Sender);
  void Button_TrovaAncoraClick(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
