#pragma once
// The due-date card "Scadenze": the due dates of the loaded current register (CaricaScadenze) in
// an editable grid with the totals of the paid and unpaid amounts. Callers that let it edit hold
// the register's named lock "Scadenze" around the call; the card never takes it.
#include <string>

// Shows the card modally on the loaded list. modifica: the grid is editable and "Salva" writes the
// register (the due dates the caller hid are kept, after the shown ones); avanti: browsing one
// register after another, "Avanti" goes on; neither: view only. True when the register was saved
// (by "Salva" or by "Si" to "Salvare le modifiche") or "Avanti" was pressed.
bool ApriSchedaScadenze(bool modifica, bool avanti, const std::string& paginaGuida);

// The hook of the lower layers: modo 0 edits, 1 browses, 2 views.
void ApriScadenzeModo(int modo, bool convertiImporti, const std::string& paginaGuida);

