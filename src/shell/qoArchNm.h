#pragma once
// The window where the user decides which field of a master-data archive plays each predefined
// field (item code, client VAT number ...) that the rest of the program addresses by number.
struct RecArchivio;

// Opens the window on the archive; refused when the archives of its kind cannot be loaded or
// without the right to change area 16.
void ApriCorrispondenzaCampi(RecArchivio* archivio);
