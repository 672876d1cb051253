// Makes the default print layouts that ship in resources/Archivi, so that a new installation can
// print its documents before anyone has drawn a layout: "Fattura Def", "DdT Def", "Ordine Def" and
// "Preventivo Def", the names the document kinds start with, and "Buono1", the counter sale's first
// print layout. One A4 layout in millimetres serves all: the document's own name (header item 8)
// says which kind it is; a counter sale, which has no kind, names itself.
//   genera_modelli CARTELLA
// The files are written by the layout unit itself, so they are what the editor would save.
#include <cstdio>
#include <iterator>
#include <string>

#include "common/qolibPath.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "printing/qomodpdp.h"

namespace genera_modelli {
namespace {

constexpr const char* kCarattere = "Arial";
constexpr int kBianco = 0xFFFFFF;
constexpr int kGrigio = 0xEBEBEB;   // the bands of the captions
constexpr int kScuro = 0x505050;    // the captions' text

enum Allinea { SX = 1, CENTRO = 2, DX = 3 };

RecParDoc2 Testo(double x, double y, double larghezza, int dimensione, int allinea, int stile = 0, int colore = 0) {
  RecParDoc2 v;
  v.Cart1 = v.Cart2 = kCarattere;
  v.Size1 = v.Size2 = dimensione;
  v.Alln1 = v.Alln2 = allinea;
  v.Styl1t = stile;
  v.Colr1 = colore;
  v.x1 = x;
  v.y1 = y;
  v.Lung1 = larghezza;
  return v;
}

struct Costruttore {
  RecParametriModello& m;
  size_t costanti = 0, figure = 0;

  void Costante(const std::string& testo, double x, double y, double larghezza, int dimensione, int allinea,
                int stile = 0, int colore = kScuro) {
    m.TestiCostanti[costanti] = testo;
    m.VociCostanti[costanti++] = Testo(x, y, larghezza, dimensione, allinea, stile, colore);
  }
  void Figura(int tipo, double x1, double y1, double x2, double y2, int riempimento = kBianco, int spessore = 1) {
    RecFiguraModello& f = m.FigureModello[figure++];
    f.Tipo = tipo;
    f.ColoreLinea = 0;
    f.ColoreRiempimento = riempimento;
    f.Spessore = spessore;
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
  }
  void Riquadro(double x1, double y1, double x2, double y2) { Figura(1, x1, y1, x2, y2); }
  void Banda(double x1, double y1, double x2, double y2) { Figura(5, x1, y1, x2, y2, kGrigio); }
  void Linea(double x1, double y1, double x2, double y2) { Figura(2, x1, y1, x2, y2); }
  void Testata(int n, const RecParDoc2& v) { m.VociTestata[static_cast<size_t>(n - 1)] = v; }
  void Riga(int n, const RecParDoc2& v) { m.VociDettaglio[static_cast<size_t>(n - 1)] = v; }
  void Totale(int n, const RecParDoc2& v) { m.VociTotali[static_cast<size_t>(n - 1)] = v; }
};

// The columns of the lines: caption, left edge, width, line item, alignment.
struct Colonna {
  const char* Titolo;
  double x, Larghezza;
  int Voce, Allinea;
};
constexpr Colonna kColonne[] = {
    {"Codice", 10, 26, 1, SX},      {"Descrizione", 36, 66, 2, SX}, {"Quantità", 102, 17, 3, DX},
    {"U.M.", 119, 9, 4, CENTRO},    {"Prezzo", 128, 20, 5, DX},     {"Sconti %", 148, 14, 19, CENTRO},
    {"Importo", 162, 26, 9, DX},    {"IVA", 188, 12, 6, CENTRO},
};

// Page areas (millimetres from the top).
constexpr double kDettaglioSu = 86, kTitoliGiu = 92, kDettaglioGiu = 228;

void Componi(RecParametriModello& m, bool banco) {
  m = RecParametriModello{};
  m.LarghezzaFoglio = 210;
  m.AltezzaFoglio = 297;
  m.YInizioDettaglio = static_cast<int32_t>(kTitoliGiu);
  m.YFineDettaglio = static_cast<int32_t>(kDettaglioGiu) - 2;
  m.PassoDettaglio = 5;
  m.Annotazioni = banco ? "Modello predefinito A4: buono della vendita al banco"
                        : "Modello predefinito A4: fatture, DdT, ordini e preventivi";
  m.StampaBollettario = false;
  m.RigaSeparatrice = false;
  // The VAT summary describes every rate from the VAT table, not only the exempt ones.
  m.DecodificaSoloEsente = false;
  Costruttore c{m};

  // The company's heading, top left: the first line in evidence.
  c.Costante("[RigaInd1]", 10, 14, 95, 13, SX, 1, 0);
  for (int n = 2; n <= 8; ++n)
    c.Costante("[RigaInd" + std::to_string(n) + "]", 10, 15.5 + 4.2 * (n - 1), 95, 9, SX, 0, 0);

  // The addressee, top right.
  c.Figura(3, 110, 10, 200, 52);
  c.Costante("Spett.le", 114, 15, 40, 8, SX, 2);
  c.Testata(1, Testo(114, 21, 84, 11, SX, 1));
  c.Testata(2, Testo(114, 26, 84, 10, SX));
  c.Testata(3, Testo(114, 31, 84, 10, SX));
  c.Testata(4, Testo(114, 36, 84, 10, SX));
  c.Costante("Partita IVA", 114, 42.5, 24, 8, SX);
  c.Testata(27, Testo(138, 42.5, 60, 9, SX));
  c.Costante("Codice Fiscale", 114, 47.5, 24, 8, SX);
  c.Testata(28, Testo(138, 47.5, 60, 9, SX));

  // The document's data: kind, number, date, page.
  c.Banda(10, 58, 200, 63);
  c.Riquadro(10, 58, 200, 71);
  c.Linea(70, 58, 70, 71);
  c.Linea(110, 58, 110, 71);
  c.Linea(150, 58, 150, 71);
  c.Costante("Documento", 11, 60.5, 58, 7, SX);
  c.Costante("Numero", 71, 60.5, 38, 7, SX);
  c.Costante("Data", 111, 60.5, 38, 7, SX);
  c.Costante("Pagina", 151, 60.5, 48, 7, SX);
  if (banco)
    c.Costante("Vendita al banco", 11, 67, 58, 11, SX, 1, 0);
  else
    c.Testata(8, Testo(11, 67, 58, 11, SX, 1));
  c.Testata(9, Testo(71, 67, 38, 11, SX, 1));
  c.Testata(10, Testo(111, 67, 38, 11, SX, 1));
  c.Testata(13, Testo(151, 67, 48, 11, SX));

  // Payment: the due dates, on every page.
  c.Riquadro(10, 74, 200, 82);
  c.Costante("Scadenze", 11, 78, 20, 7, SX);
  c.Testata(15, Testo(31, 78, 168, 9, SX));

  // The lines: a captioned band and a column frame.
  c.Banda(10, kDettaglioSu, 200, kTitoliGiu);
  c.Riquadro(10, kDettaglioSu, 200, kDettaglioGiu);
  for (const Colonna& k : kColonne) {
    if (k.x > 10) c.Linea(k.x, kDettaglioSu, k.x, kDettaglioGiu);
    c.Costante(k.Titolo, k.x + 0.5, kDettaglioSu + 3, k.Larghezza - 1, 8, k.Allinea, 1);
    c.Riga(k.Voce, Testo(k.x + 0.5, 0, k.Larghezza - 1, 9, k.Allinea));
  }
  // A line with a description alone (an annotation) may use the description's width.
  c.Riga(VOCE_ANNOTAZIONI_DETTAGLIO, Testo(36.5, 0, 125, 9, SX, 2));

  // Pages that go on: the continuation where the totals would be.
  c.Testata(14, Testo(60, 236, 90, 11, CENTRO, 1));

  // What lies between the lines and the VAT summary, bottom left (last page only): the goods, the
  // document's discounts and charges, each a caption and its figure; those a document lacks stay
  // blank.
  c.Riquadro(10, 231, 122, 254);
  c.Linea(66, 231, 66, 254);
  const double riga[] = {235, 240, 245, 250};
  c.Costante("Totale merce", 11, riga[0], 30, 8, SX);
  c.Totale(23, Testo(41, riga[0], 24, 9, DX));
  c.Costante("Sconto %", 11, riga[1], 20, 8, SX);
  c.Testata(17, Testo(31, riga[1], 12, 9, DX));
  c.Testata(18, Testo(43, riga[1], 10, 9, DX));
  c.Testata(19, Testo(53, riga[1], 10, 9, DX));
  c.Costante("Sconto forfettario", 11, riga[2], 30, 8, SX);
  c.Testata(16, Testo(41, riga[2], 24, 9, DX));
  c.Costante("Spese bolli", 11, riga[3], 30, 8, SX);
  c.Testata(24, Testo(41, riga[3], 24, 9, DX));
  // Charges with a percentage beside them (VAT rate, contribution rate) and their amount: the
  // amount of the contributions is a totals field, the others header fields.
  struct Spesa {
    const char* Titolo;
    int Percentuale, Importo;
    bool ImportoTotali;
  };
  const Spesa spese[] = {{"Trasporto", 21, 20, false}, {"Spese varie", 23, 22, false}, {"Contributi", 25, 26, true}};
  for (size_t i = 0; i < std::size(spese); ++i) {
    const Spesa& s = spese[i];
    c.Costante(s.Titolo, 67, riga[i], 19, 8, SX);
    c.Testata(s.Percentuale, Testo(86, riga[i], 10, 7, DX));
    if (s.ImportoTotali)
      c.Totale(s.Importo, Testo(97, riga[i], 24, 9, DX));
    else
      c.Testata(s.Importo, Testo(97, riga[i], 24, 9, DX));
  }
  c.Costante("Totale esente", 67, riga[3], 29, 8, SX);
  c.Totale(18, Testo(97, riga[3], 24, 9, DX));

  // The VAT slots, below them.
  constexpr double kIva = 257;
  c.Banda(10, kIva, 122, kIva + 5);
  c.Riquadro(10, kIva, 122, kIva + 27);
  c.Linea(28, kIva, 28, kIva + 27);
  c.Linea(56, kIva, 56, kIva + 27);
  c.Linea(82, kIva, 82, kIva + 27);
  c.Costante("Aliquota", 10.5, kIva + 2.5, 17, 7, CENTRO, 1);
  c.Costante("Imponibile", 28.5, kIva + 2.5, 27, 7, DX, 1);
  c.Costante("Imposta", 56.5, kIva + 2.5, 25, 7, DX, 1);
  c.Costante("Descrizione", 82.5, kIva + 2.5, 39, 7, SX, 1);
  for (int slot = 0; slot < 4; ++slot) {
    const double y = kIva + 9 + 5 * slot;
    c.Totale(3 * slot + 1, Testo(10.5, y, 17, 9, CENTRO));
    c.Totale(3 * slot + 2, Testo(28.5, y, 27, 9, DX));
    c.Totale(3 * slot + 3, Testo(56.5, y, 25, 9, DX));
    c.Totale(30 + slot, Testo(82.5, y, 39, 7, SX));
  }

  // The totals, bottom right: taxable and VAT, the invoice's total, the withholding taken off it
  // (with its percentage), and what is to be paid.
  c.Riquadro(126, 231, 200, 284);
  c.Banda(126, 275, 200, 284);
  c.Costante("Totale imponibile", 128, 236, 38, 9, SX);
  c.Totale(13, Testo(160, 236, 39, 10, DX));
  c.Costante("Totale IVA", 128, 242, 38, 9, SX);
  c.Totale(14, Testo(160, 242, 39, 10, DX));
  c.Costante("Totale fattura", 128, 254, 38, 9, SX);
  c.Totale(28, Testo(160, 254, 39, 10, DX));
  c.Costante("Ritenuta d'acconto", 128, 260, 30, 9, SX);
  c.Testata(26, Testo(158, 260, 10, 7, DX));
  c.Totale(27, Testo(170, 260, 29, 10, DX));
  c.Linea(126, 275, 200, 275);
  c.Costante("TOTALE DOCUMENTO", 128, 279.5, 40, 10, SX, 1, 0);
  c.Totale(15, Testo(160, 279.5, 39, 12, DX, 1));

  // The deferred VAT's wording where it applies.
  c.Testata(29, Testo(10, 288, 190, 8, SX, 2));
}

}  // namespace
}  // namespace genera_modelli

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: genera_modelli CARTELLA\n");
    return 2;
  }
  const std::string cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(argv[1]));
  if (!ForceDirectories(cartella)) {
    std::fprintf(stderr, "Impossibile creare la cartella %s\n", argv[1]);
    return 1;
  }
  int errori = 0;
  auto salva = [&](const char* nome) {
    const std::string percorso = cartella + nome + ".Pdp";
    if (SalvaModello(percorso))
      std::printf("%s\n", Cp1252ToUtf8(percorso).c_str());
    else
      ++errori;
  };
  genera_modelli::Componi(ParametriModello, false);
  for (const char* nome : {"Fattura Def", "DdT Def", "Ordine Def", "Preventivo Def"}) salva(nome);
  genera_modelli::Componi(ParametriModello, true);
  salva("Buono1");
  return errori == 0 ? 0 : 1;
}
