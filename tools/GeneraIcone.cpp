// Makes the product pictures of the About window that ship in resources/: "Qor_v.bmp" for the own
// branding and "Tarvo_v.bmp" for the sibling one, a coloured tile with the initial.
//   genera_icone CARTELLA
// The letters are drawn from a pixel pattern of our own rather than a font, so the files come out
// the same whatever fonts the machine has.
#include <cstdio>
#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

namespace {

constexpr int kLato = 64;
constexpr int kScala = 6;  // one dot of the pattern is a square this many pixels wide

// Letters 5 dots wide and 7 high: one row a string, '#' a dot.
const char* const kQ[7] = {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"};
const char* const kT[7] = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};

void Rettangolo(TCanvas& c, int l, int t, int r, int b, TColor colore) {
  c.Brush.Color = colore;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect{l, t, r, b});
}

TBitmap Icona(const char* const (&lettera)[7], TColor sfondo, TColor bordo) {
  TBitmap b(kLato, kLato);
  TCanvas& c = b.Canvas();
  Rettangolo(c, 0, 0, kLato, kLato, clWhite);
  Rettangolo(c, 2, 2, kLato - 2, kLato - 2, bordo);
  Rettangolo(c, 5, 5, kLato - 5, kLato - 5, sfondo);
  const int x0 = (kLato - 5 * kScala) / 2, y0 = (kLato - 7 * kScala) / 2;
  for (int riga = 0; riga < 7; ++riga)
    for (int col = 0; col < 5; ++col)
      if (lettera[riga][col] == '#')
        Rettangolo(c, x0 + col * kScala, y0 + riga * kScala, x0 + (col + 1) * kScala, y0 + (riga + 1) * kScala,
                   clWhite);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: genera_icone CARTELLA\n");
    return 2;
  }
  const std::string cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(argv[1]));
  if (!ForceDirectories(cartella)) {
    std::fprintf(stderr, "Impossibile creare la cartella %s\n", argv[1]);
    return 1;
  }
  try {
    // Colours as 0x00BBGGRR: a blue tile for the own branding, a green one for the sibling.
    Icona(kQ, 0x00A05A1E, 0x00603010).SaveToBmpFile(cartella + "Qor_v.bmp");
    Icona(kT, 0x00407A20, 0x00204010).SaveToBmpFile(cartella + "Tarvo_v.bmp");
  } catch (const EInvalidGraphic& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("%s\n%s\n", Cp1252ToUtf8(cartella + "Qor_v.bmp").c_str(), Cp1252ToUtf8(cartella + "Tarvo_v.bmp").c_str());
  return 0;
}
