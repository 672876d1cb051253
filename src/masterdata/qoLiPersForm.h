#pragma once
// The window "Listini Personali" (tests reach its controls through this header).
#include <string>

#include "masterdata/qoLiPers.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// Columns of the grid.
enum ColonnaLiPers { lpNumero, lpCodice, lpDescrizione, lpPrezzo, lpSconto, lpData, kColonneLiPers };

class TFormLiPers : public TForm {
 public:
  TFormLiPers();

  TMainMenu MainMenu1{this};
  TMenuItem *File1 = nullptr, *Modifica1 = nullptr, *Articoli1 = nullptr, *Help1 = nullptr;
  TMenuItem *SalvaEsci1 = nullptr, *Stampa1 = nullptr, *CopiaSu1 = nullptr, *IncollaDa1 = nullptr, *Esci1 = nullptr;
  TMenuItem *Ricerca1 = nullptr, *Cancella1 = nullptr, *Azzera1 = nullptr, *InsRiga1 = nullptr, *Trova1 = nullptr,
            *TrovaSucc1 = nullptr, *OrdinaCodice1 = nullptr, *OrdinaDescrizione1 = nullptr, *Calcolatrice1 = nullptr,
            *AnalisiPNota1 = nullptr, *VisualizzaArticolo1 = nullptr, *ListinoApplicato1 = nullptr;
  TMenuItem *Inserisci1 = nullptr, *ModificaArticoli1 = nullptr, *Visualizza1 = nullptr;

  TToolBar ToolBar1{this};
  TToolButton ToolButton_Stampa{&ToolBar1}, ToolButton_Ricerca{&ToolBar1}, ToolButton_CopiaSu{&ToolBar1},
      ToolButton_IncollaDa{&ToolBar1}, ToolButton_Cancella{&ToolBar1}, ToolButton_Azzera{&ToolBar1},
      ToolButton_InsRiga{&ToolBar1}, ToolButton_Analisi{&ToolBar1}, ToolButton_Calcolatrice{&ToolBar1},
      ToolButton_Foto{&ToolBar1}, ToolButton_Listino{&ToolBar1};

  TPanel Panel_Basso{this};
  TBitBtn BitBtn_OK{&Panel_Basso};       // "   OK   "
  TBitBtn BitBtn_Annulla{&Panel_Basso};  // "Annulla"

  // The current item's prices, costs and suppliers.
  TPanel Panel_Articolo{this};
  TButton Button_VisArticolo{&Panel_Articolo};  // "Visualizza articolo"
  static constexpr int kVociPannello = 15;
  TLabel Etichette[kVociPannello] = {TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                      TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                      TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                      TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                      TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}};
  TLabel Valori[kVociPannello] = {TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                   TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                   TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                   TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo},
                                   TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}, TLabel{&Panel_Articolo}};
  // Where each value stands in the panel's arrays.
  enum VocePannello {
    vpPrezzo1, vpPrezzo2, vpPrezzo3, vpPrezzo4, vpPrezzo5, vpListino, vpMedio, vpCUltimo, vpCPenultimo,
    vpCTerzultimo, vpCMedio, vpCAttuale, vpUnita, vpFornitori, vpDateCosti
  };

  TStringGrid StringGrid1{this};

  bool Risultato = false;   // closed with OK
  int ListinoCliente = 1;   // the price list proposed for inserted items
  std::string NomeCliente;  // for the journal search
  std::string ColonneStampa;
  bool ArticoloTrovato = false;

  // The loaded list into the grid, and back (false when a price or a date was wrong).
  void RiempiGriglia();
  bool GrigliaInListino();
  // The panel for a row (-1: the current one).
  void AggiornaPannello(int riga = -1);
  // The chosen items of the items archive from the current row on.
  void InserisciArticoliScelti();
  // Rows 1 to the last with a code, by a column.
  void OrdinaRighe(int colonna);
  void ImpostaLarghezze();
  std::string PrezzoProposto(const ELEM* articolo) const;

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void BitBtn_OKClick(TObject* Sender);
  void BitBtn_AnnullaClick(TObject* Sender);
  void StampaClick(TObject* Sender);
  void RicercaClick(TObject* Sender);
  void CopiaSuClick(TObject* Sender);
  void IncollaDaClick(TObject* Sender);
  void CancellaClick(TObject* Sender);
  void AzzeraClick(TObject* Sender);
  void InsRigaClick(TObject* Sender);
  void AnalisiClick(TObject* Sender);
  void CalcolatriceClick(TObject* Sender);
  void FotoClick(TObject* Sender);
  void VisualizzaArticoloClick(TObject* Sender);
  void ListinoApplicatoClick(TObject* Sender);
  void InserisciClick(TObject* Sender);
  void ModificaArticoliClick(TObject* Sender);
  void StringGrid1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void StringGrid1DblClick(TObject* Sender);
  void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
};
