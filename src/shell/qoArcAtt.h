#pragma once
// Which fields of a master-data archive are active: shown in the element entry window (the entry
// view) and in the search window (the search view). Deactivated fields stay in the archive, only
// hidden there; mandatory fields (change rule 3) are always active in the entry view. The window
// ticks fields one by one, applies ready-made levels and groups of related predefined fields,
// and keeps personal profiles in the data folder.
//
// Profile file: any name, extension "paa" (items), "pac" (clients), "paf" (suppliers), "pa_" +
// the archive number (the fourth archive); for every entry of the field list in order two lines:
// the entry's text exactly as listed (the field name, followed by " (obbligatorio)" for a
// mandatory field), then "S" (ticked) or "N". A flag line beginning with "S" or "s" reads as
// ticked.
#include <string>

struct RecArchivio;

// Opens the window on the archive (refused without the view right of the archive's module or
// when the archives of its kind cannot be loaded). On a single workstation "OK" rewrites the
// archive's structure file, which every user shares, so it needs the modify right of the
// module; in network use it writes this station's own flags ("_c.Dat") only.
void ApriPersonalizzaAnagrafica(RecArchivio* archivio);

// The profile extension of an archive.
std::string EstensioneProfiloAttivazione(const RecArchivio* archivio);
