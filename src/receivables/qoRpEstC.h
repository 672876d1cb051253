#pragma once
// The summary of a statement batch: for each element whose statement passes the filters, one row
// with its Dare and Avere totals or, with the single operations, a heading row, one row per
// movement, a totals row and an empty row. At the end of the batch the window "Riepilogo Estratti
// Conto" shows them in a grid, in the order they were added, with balances and grand totals, and
// lets the user sort, search and print them.
#include <string>
#include <vector>

class TFormRpEstC;

// One summary row.
struct RecListaEstC {
  std::string Nome;
  double Dare = 0;
  double Aver = 0;
};

struct RecStatoRiepilogoEC {
  std::vector<RecListaEstC> Lista;  // in the order added
  int Numerazione = 0;              // the elements summarised with their operations, this batch
};
extern RecStatoRiepilogoEC StatoRiepilogoEC;

class RecArchivio;
struct ELEM;
// The rows of the current element (its narrowed movements in StatoEstC.ListaEC); singole: with
// its single operations.
void AggiungiRiepilogoEC(const RecArchivio* archivio, const ELEM* elem, bool singole, double totaleDare,
                         double totaleAvere);
void AggiungiRigaRiepilogoEC(const std::string& nome, double dare, double avere);
void LiberaRiepilogoEC();
void ApriRiepilogoEstrattiConto(const std::string& paginaGuida, bool singole);

// The window's routines.
void CaricaGrigliaRiepilogoEC(TFormRpEstC& f);
void OrdinaGrigliaRiepilogoEC(TFormRpEstC& f, int colonna);
void StampaRiepilogoEC(TFormRpEstC& f);
// Last grid row with a name or an amount (0 when none).
int UltimaRigaRiepilogoEC(const TFormRpEstC& f);
