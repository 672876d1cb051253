#pragma once
// The table of collections and payments "Tabella Incassi e Pagamenti" (tests reach its controls
// through this header).
#include <string>

#include "archive/qoglPnot.h"
#include "common/qoCornice.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class TFormTabInP : public TForm {
 public:
  TFormTabInP();

  // The search bar: "Cerca ..." while viewing; the quick search and its "continue" button while
  // editing; "Riporta commento" when a row is being chosen.
  TPanel Panel_Cerca{this};
  TLabel Label_Cerca{&Panel_Cerca};
  TEdit Edit_Cerca{&Panel_Cerca};
  TComboBox ComboBox_Ric{&Panel_Cerca};
  TButton JvXPButton_Ric{&Panel_Cerca};
  TCheckBox CheckBox_Commento{&Panel_Cerca};
  TLabel Label_Commento{&Panel_Cerca};

  // Row 0 the headings; columns: description, "Conto 1", "Cod.Mov.1", "Conto 2", "Cod.Mov.2",
  // "Commento". The hidden grid holds every row as loaded, for the search field.
  TStringGrid StringGrid1{this};
  TStringGrid StringGrid2_Letto{this};

  TPanel Panel1n{this};
  TGradient JvGradient1{&Panel1n};
  TButton BitBtn_Modifica{&Panel1n};
  TButton JvXPButton_su{&Panel1n};
  TButton JvXPButton_giu{&Panel1n};
  TButton BitBtn_Riga{&Panel1n};
  TButton BitBtn_Azzera{&Panel1n};
  TButton BitBtn_Conto1{&Panel1n};
  TButton BitBtn_Conto2{&Panel1n};
  TButton BitBtn_Codice1{&Panel1n};
  TButton BitBtn_Codice2{&Panel1n};
  TButton BitBtn_Importa{&Panel1n};
  TButton BitBtn_Ordina{&Panel1n};
  TButton BitBtn_Stampa{&Panel1n};
  TBitBtn BitBtn_Ok{&Panel1n};
  TBitBtn BitBtn_Annulla{&Panel1n};
  TCorniceDialogo Cornice;

  std::string NomeFile;     // the table file
  bool Modifica = false;    // editing state: the grid editable, "OK" saves
  bool Scegli = false;      // a row is being chosen
  bool Confermato = false;  // closed with "OK" (or its equivalents)
  int ColTrovata = 0;
  std::string FlagStampa;

  // The table file into the grid (at least 30 free rows below the last).
  void CaricaTabella(const std::string& nomeFile);
  // The rows with a description or a "Conto 1" into NomeFile, written aside; false when it could
  // not be written.
  bool SalvaTabella();
  int UltimaRiga() const;
  // Takes the rows shown as the hidden copy.
  void CopiaLetto();
  void AggiornaStato();
  void Dimensiona();
  // Titled, loaded from the table file (nome, in the archives folder), its state and its size set:
  // as it shows.
  void Prepara(const std::string& titolo, const std::string& nome, bool incassi, bool scegli);
  void AdattaColonne();

  void FormResize(TObject*);
  void Edit_CercaChange(TObject*);
  void Edit_CercaKeyDown(TObject*, uint16_t& Key, TShiftState);
  bool ScegliConInvio(uint16_t& Key);
  void ComboBox_RicChange(TObject*);
  void ComboBox_RicKeyDown(TObject*, uint16_t& Key, TShiftState);
  void JvXPButton_RicClick(TObject*);
  void Label_CommentoClick(TObject*);
  void GrigliaClick(TObject*);
  void GrigliaDblClick(TObject*);
  void GrigliaKeyDown(TObject*, uint16_t& Key, TShiftState);
  void ModificaClick(TObject*);
  void SuClick(TObject*);
  void GiuClick(TObject*);
  void RigaClick(TObject*);
  void AzzeraClick(TObject*);
  void Conto1Click(TObject*);
  void Conto2Click(TObject*);
  void Codice1Click(TObject*);
  void Codice2Click(TObject*);
  void ImportaClick(TObject*);
  void OrdinaClick(TObject*);
  void StampaClick(TObject*);
  void OkClick(TObject*);

  void ScegliConto(int colonna);
  void ScegliCodice(int colonna);
  // The file this window writes whole, held while it may be written (see TTabellaTenuta).
  TTabellaTenuta Tenuta;
};
