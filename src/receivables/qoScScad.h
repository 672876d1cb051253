#pragma once
// The due-date register choice "Scelta Scadenzario": a register and a filter, then its due dates
// in the card (to view or to change) or their deletion; and the periodic lists (today, this week,
// this month, falling due, at start-up) that run over every register without the window.
#include <string>

// What a due date must match (the window's filter controls, read once).
struct RecFiltroScadenze {
  bool DaData = false;       // "da data": DaChiave <= key <= AChiave
  int32_t DaChiave = 0;
  int32_t AChiave = 99999999;
  bool FinoAData = false;    // "fino alla data del": key <= FinoChiave
  int32_t FinoChiave = 0;
  int Pagate = 0;            // 0 "tutte", 1 "pagate", 2 "non pagate"
  bool Tipo = false;         // "Ricerca tipo:"
  std::string TestoTipo;
  bool Diverso = false;      // the kind differs from TestoTipo
  bool Frase = false;        // "Ricerca frase:"
  std::string TestoFrase;
};

// Marks the loaded due dates by the filter: in view and modify the ones that do not match are
// hidden; in delete (cancella) the ones that match are marked. With rimuovi, or in delete, the
// marked ones leave the list. Date keys are recomputed first.
void FiltraScadenze(const RecFiltroScadenze& filtro, bool cancella, bool rimuovi);

// vedi: view only (no lock); cancella: delete (under the register's lock); neither: modify (under
// the lock). periodo 0 shows the window; 1 today, 2 week, 3 month, 4 at start-up, 5 falling due
// run the lists. frase presets "Ricerca frase:", posizione (1-based, 0 the current register)
// the register, pagate the paid filter of the window.
void ApriScadenzarioFiltro(bool vedi, bool cancella, int periodo, const std::string& frase, int posizione,
                           int pagate);
void ApriScadenzario(bool vedi, bool cancella, int periodo);

void AzzeraStatoScScad();
