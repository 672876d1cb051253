#pragma once
// The current-quantity movements viewer (TFormPnMqta, qoPnMqtaForm.h): the movements of the
// years' ".q" files over a period, filtered by kind, number and three text conditions, listed or
// grouped on one column, with the quantity per kind and the average quantity unloaded by sales,
// sorted, printed, its settings kept in named files ("~20"), and the edit of one movement
// (qoPnMqmd).
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "warehouse/qoPnMFiltri.h"

class TFormPnMqta;
struct RecMovMag;

// Columns of the grid.
enum : int {
  ColQtNumero = 0, ColQtData = 1, ColQtCodice = 2, ColQtDescr = 3, ColQtTipo = 4, ColQtQta = 5, ColQtUm = 6,
  ColQtDoc = 7, ColQtNome = 8, ColQtDa = 9, ColQtA = 10, ColQtProgr = 11, ColQtCat0 = 12, ColonneQt = 16
};

// Kept for the whole run.
struct RecStatoPnMqta {
  TDateTime Da = 0, A = 0;
  bool Crescente = false;  // a first sort on "N." comes out ascending
  int UltimaColonna = 0;
  std::string FlagColonne;
  double TotaliTipoQta[13] = {};  // per kind 0..11; 12: sold (kinds 3 to 5, sign reversed)
  DataPeriodo Prima, Ultima;
};
extern RecStatoPnMqta StatoPnMqta;

// Opens the viewer preset on an item code and a name (the view right of area 12 and the items
// archive needed); modal.
void ApriMovimentiQta(const std::string& codice, const std::string& nome, bool recenti);
void ImpostaFinestraQta(TFormPnMqta& f);
void ImpostaFiltriQta(TFormPnMqta& f);
void CercaMovimentiQta(TFormPnMqta& f);
bool ControllaMovimentoQta(TFormPnMqta& f, const RecMovMag& m);
std::string LeggiColonnaMovimentoQta(const RecMovMag& m, int colonna);
void AggiornaTotaliQta(TFormPnMqta& f);
void CalcolaProgressivoQta(TFormPnMqta& f);
void OrdinaMovimentiQta(TFormPnMqta& f);
std::vector<std::string> RigheTotaliQta(const TFormPnMqta& f, int w, int w2);
void StampaMovimentiQta(TFormPnMqta& f);
std::vector<std::string> ValoriFiltriQta(const TFormPnMqta& f);
void SalvaFiltriQta(TFormPnMqta& f, const std::string& file);
bool CaricaFiltriQta(TFormPnMqta& f, const std::string& file);
void ModificaMovimentoQtaRiga(TFormPnMqta& f);
