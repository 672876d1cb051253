// Makes the label layouts that ship in resources/Archivi, the names the label window proposes
// when an archive has none: "Articoli" (code, description, price and EAN of an item) and
// "Clienti" (name, address and town, for every other archive). Both fill an A4 sheet of 3 x 8
// labels of 70 x 37 mm. Field numbers are those of the shipped archives.
//   genera_etichette CARTELLA
// The files are written by the layout unit itself, so they are what the label window would save.
#include <cstdio>
#include <string>

#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "printing/qoStEtic.h"

namespace genera_etichette {
namespace {

RecParEtc2 Testo(double x, double y, int larghezza, int dimensione, int stile = 0) {
  RecParEtc2 v;
  v.Cart1 = "Arial";
  v.Lung1 = larghezza;
  v.Size1 = dimensione;
  v.Styl1 = stile;
  v.x1 = x;
  v.y1 = y;
  return v;
}

void Foglio(RecParametriEtichette& p) {
  p.LarghezzaUtile = 210;
  p.AltezzaUtile = 297;
  p.SpazioInizialeFoglio = 0.5;
  p.NumColonne = 3;
  p.NumRighe = 8;
  p.PassoX = 70;
  p.PassoY = 37;
}

void Articoli(RecParametriEtichette& p) {
  p = RecParametriEtichette{};
  Foglio(p);
  p.CampiArchivioEtic[0] = Testo(4, 5, 62, 9, 1);   // code
  p.CampiArchivioEtic[2] = Testo(4, 10, 62, 8);     // description
  p.CampiArchivioEtic[5] = Testo(4, 16, 62, 11, 1); // price
  p.CampiArchivioEtic[5].Prefisso = "€";
  p.StampaEanOk = true;
  p.CampoEan = 2;
  p.EanSinistra = 10;
  p.EanAlto = 20;
  p.EanAltezzaCodice = 14;
  p.ModuloNominale = 0.33;
}

void Clienti(RecParametriEtichette& p) {
  p = RecParametriEtichette{};
  Foglio(p);
  p.CampiArchivioEtic[0] = Testo(5, 10, 60, 10, 1);  // name
  p.CampiArchivioEtic[1] = Testo(5, 15, 60, 9);      // name, continued
  p.CampiArchivioEtic[2] = Testo(5, 21, 60, 9);      // address
  p.CampiArchivioEtic[3] = Testo(5, 27, 60, 9);      // town
}

}  // namespace
}  // namespace genera_etichette

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: genera_etichette CARTELLA\n");
    return 2;
  }
  const std::string cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(argv[1]));
  if (!ForceDirectories(cartella)) {
    std::fprintf(stderr, "Impossibile creare la cartella %s\n", argv[1]);
    return 1;
  }
  Cartelle.CartellaArchivi = cartella;
  int errori = 0;
  genera_etichette::Articoli(ParametriEtichette);
  errori += SalvaParametriEtichette("Articoli") ? 0 : 1;
  genera_etichette::Clienti(ParametriEtichette);
  errori += SalvaParametriEtichette("Clienti") ? 0 : 1;
  if (errori == 0)
    for (const char* nome : {"Articoli.etc", "Clienti.etc"}) std::printf("%s\n", Cp1252ToUtf8(cartella + nome).c_str());
  return errori == 0 ? 0 : 1;
}
