#pragma once
// The groups tree window (tests reach its controls through this header).
#include "archive/qoglPnot.h"
#include "common/qoCornice.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TFormRicCat : public TForm {
 public:
  TFormRicCat();

  TLabel Label1{this};  // the selected node's whole caption
  TTreeView TreeView1{this};
  TPanel PanelModifica{this};  // the editing panel on the right
  TLabel Label_Ins{&PanelModifica};  // "Inserisci"
  TEdit Edit1{&PanelModifica};
  TLabel StaticText1{&PanelModifica};  // the caption shortened
  TButton Button_Gruppo{&PanelModifica};
  TButton Button_Sotto{&PanelModifica};
  TButton Button_Rinomina{&PanelModifica};
  TButton Button_Cancella{&PanelModifica};
  TGroupBox GroupBox1{&PanelModifica};
  TButton Button_Importa{&GroupBox1};
  TButton Button_Riassegna{&GroupBox1};
  TCheckBox CheckBox_Esporta{&GroupBox1};  // "Esporta nella tabella codici"
  TPanel Panel1{this};
  TGradient JvGradient1{&Panel1};
  TCheckBox CheckBox1{&Panel1};     // "Modifica Gruppi"
  TCheckBox CheckBox_Esp{&Panel1};  // "Espandi"
  TButton Button_Stampa{&Panel1};
  TBitBtn BitBtn1{&Panel1};       // select
  TButton Button_tutti{&Panel1};  // passing button
  TBitBtn BitBtn_Salva{&Panel1};  // "Salva ed Esci"
  TBitBtn BitBtn2{&Panel1};       // "Annulla"

  bool SceltaGruppoConfermata = false;
  bool PassaSenzaScelta = false;
  bool Associa = false;
  TCorniceDialogo Cornice;

  void ApplicaModifica(TObject* = nullptr);
  void MostraSelezione();
  void TreeClick(TObject*);
  void TreeDblClick(TObject*);
  void StaticText1DblClick(TObject*);
  void GruppoClick(TObject*);
  void SottoClick(TObject*);
  void RinominaClick(TObject*);
  void CancellaClick(TObject*);
  void ImportaClick(TObject*);
  void RiassegnaClick(TObject*);
  void EspandiClick(TObject*);
  void StampaClick(TObject*);
  void SelezionaClick(TObject*);
  void TuttiClick(TObject*);
  void SalvaClick(TObject*);
  void AnnullaClick(TObject*);
  // The file this window writes whole, held while it may be written (see TTabellaTenuta).
  TTabellaTenuta Tenuta;
  TTabellaTenuta TenutaCodici;  // the code table an export rewrites
  bool Letto = false;           // the tree was read once held
  // Holds what editing writes and reads the tree again (once); false when busy elsewhere.
  bool TieniAlbero();
};
