#pragma once
// The information window "Informazioni": the assistance information file of the Help folder, with
// zoom, print and links to the maker's pages; and the paths of the product documents kept there.
#include <string>

// "Help/Info" + "Q_" (the sibling branding: "T_") + "Asst.rtf" in the program folder.
std::string PercorsoFileInformazioni();
// Shows the information file. A missing file shows the error box with messaggio (or, when it is
// blank, the path and " non trovato") and no window.
void MostraFileInformazioni(const std::string& messaggio);
// The feature sheet and the PDF manual of the Help folder (the main window offers them when they
// exist).
std::string CreaPercorsoCaratteristiche();
std::string CreaPercorsoManualePdf();
// The maker's page of program updates (the sibling branding has its own).
std::string IndirizzoAggiornamenti();
// Opens it in the browser; false, told with the address, when it could not be opened.
bool ApriAggiornamenti();
