#pragma once
// The small master-data windows other windows open (towns, destinations, tax code, column figures,
// bill-of-materials tree, photo catalogue): one place that hands them to the hooks of their callers
// and resets their state.

// Registers the windows in the hooks of the search window and the document header window.
void RegistraSchedeAnagrafiche();
// Their state back to the start values.
void AzzeraSchedeAnagrafiche();
