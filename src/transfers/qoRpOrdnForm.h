#pragma once
// The window "Riepilogo Articoli" (tests reach its controls through this header).
#include <string>

#include "archive/qoglRighe.h"
#include "common/qoCornice.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormRpOrdn : public TForm {
 public:
  TFormRpOrdn();

  TGroupBox GroupBox_Par{this};  // " Parametri : "
  TCheckBox CheckBox_Tutte{&GroupBox_Par};
  TCheckBox CheckBox_MenoArrivo{&GroupBox_Par};
  TCheckBox CheckBox_Scorta{&GroupBox_Par};
  TEdit Edit_Moltiplicatore{&GroupBox_Par};
  TLabel Label_Moltiplicatore{&GroupBox_Par};
  TCheckBox CheckBox_SoloTotali{&GroupBox_Par};
  TCheckBox CheckBox_SoloDaOrdinare{&GroupBox_Par};
  TGroupBox GroupBox_Copia{this};  // " Copia su file ... "
  TCheckBox CheckBox_PerFornitore{&GroupBox_Copia};
  TCheckBox CheckBox_SenzaConferma{&GroupBox_Copia};
  TButton Button_Copia{&GroupBox_Copia};
  TGroupBox GroupBox_Ordina{this};  // " Ordina "
  TButton Button_Cresc{&GroupBox_Ordina};
  TButton Button_Decr{&GroupBox_Ordina};
  TStringGrid JvSg{this};
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TButton Button_Ricalcola{&Panel1};
  TButton Button_Stampa{&Panel1};
  TButton Button_Trova{&Panel1};
  TButton Button_TrovaAncora{&Panel1};
  TButton Button_Chiudi{&Panel1};
  TCorniceDialogo Cornice;

  // The documents summed (owned by the caller) and the kind.
  const RecListaDoc* Lista = nullptr;
  int Tipo = 3;
  // The optional columns (0: absent) and the column count.
  int ColDaOrdinare = 0, ColImpegnata = 0, ColInArrivo = 0, ColDisponibile = 0, ColFornitore = 0;
  int NumColonne = 11;
  bool SoloTotaliCostruito = false;  // the last build was made with "Visualizza solo i totali"
  int ColonnaOrdinata = -1;
  bool Preparato = false;  // the boxes hold the preferences

  // Title, the boxes each kind and archive allow, the preferences; then columns and build.
  void Prepara(int tipo, const RecListaDoc* lista);
  void ImpostaColonneRiepilogoArticoli();
  void CostruisciRiepilogoArticoli();
  void OrdinaRiepilogoArticoli(int colonna, bool crescente);
  void CopiaMerceDaOrdinare();
  // The last row whose code, description and progressive are not all blank (0: none).
  int UltimaRigaPiena() const;
  void ApplicaVisibilita();
  void SalvaPreferenze() const;

  void ParametroClick(TObject* Sender);
  void CheckBox_TutteClick(TObject* Sender);
  void CheckBox_PerFornitoreClick(TObject* Sender);
  void Edit_MoltiplicatoreExit(TObject* Sender);
  void Button_RicalcolaClick(TObject* Sender);
  void Button_CopiaClick(TObject* Sender);
  void Button_CrescClick(TObject* Sender);
  void Button_DecrClick(TObject* Sender);
  void Button_StampaClick(TObject* Sender);
  void Button_TrovaClick(TObject* Sender);
  void Button_TrovaAncoraClick(TObject* Sender);
  void JvSgClick(TObject* Sender);
  void JvSgDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State);

 private:
  double Moltiplicatore() const;
};
