#pragma once
// The e-invoice read back: the file as a tree of elements (page "Xml"), as text (page "Testo") and
// as HTML made by the format's style sheet (page "Visualizza", shown only when the sheet
// "fatturapa_v1.0.xsl" is in the help folder). The error page of the last creation is kept in
// "ErroriXml.dat" of the documents folder, whose first line is the caption of the window of the
// document it belongs to: another document opens with an empty error page.
#include <string>

class TFormDocXml;
struct NodoXml;
class TTreeNode;

void LeggiFileXml(TFormDocXml& f);
// False, after "Nella lettura del file Xml " + path, when the file cannot be read: the tree is
// then empty and the window usable.
bool CaricaAlberoXml(TFormDocXml& f, const std::string& percorso);
void AggiungiNodoXml(TFormDocXml& f, const NodoXml& elemento, TTreeNode* genitore);
void VisualizzaXmlHtml(TFormDocXml& f);
void CaricaErroriXml(TFormDocXml& f);
void SalvaErroriXml(const TFormDocXml& f);
void StampaErroriXml(const TFormDocXml& f);

std::string PercorsoErroriXml();     // "ErroriXml.dat" in the documents folder
std::string PercorsoFoglioXsl();     // "fatturapa_v1.0.xsl" in the help folder
// The public page of the e-invoice service with its checking tools.
inline constexpr const char* kPaginaControlloFatturaPA = "https://www.fatturapa.gov.it/it/strumenti/";
