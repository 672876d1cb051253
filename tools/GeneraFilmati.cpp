// Makes the pictures of the video lessons that ship in resources/Film: a small film frame with the
// lesson's number, one per lesson.
//   genera_filmati CARTELLA
// The digits are drawn from a pixel pattern of our own rather than a font, so the files come out
// the same whatever fonts the machine has.
#include <cstdio>
#include <string>

#include "common/qoVdMulti.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

namespace {

constexpr int kLarghezza = 48, kAltezza = 32;
constexpr int kScala = 2;  // one dot of the pattern is a square this many pixels wide

// Digits 3 dots wide and 5 high: one row a string, '#' a dot.
const char* const kCifre[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};

void Rettangolo(TCanvas& c, int l, int t, int r, int b, TColor colore) {
  c.Brush.Color = colore;
  c.Brush.Style = bsSolid;
  c.FillRect(TRect{l, t, r, b});
}

void Cifra(TCanvas& c, int x, int y, int cifra, TColor colore) {
  for (int riga = 0; riga < 5; ++riga)
    for (int col = 0; col < 3; ++col)
      if (kCifre[cifra][riga][col] == '#')
        Rettangolo(c, x + col * kScala, y + riga * kScala, x + (col + 1) * kScala, y + (riga + 1) * kScala, colore);
}

TBitmap Fotogramma(int numero) {
  TBitmap b(kLarghezza, kAltezza);
  TCanvas& c = b.Canvas();
  const TColor pellicola = 0x00302820, fori = 0x00E8E8E8, quadro = 0x00B07030, cifre = clWhite;
  Rettangolo(c, 0, 0, kLarghezza, kAltezza, pellicola);
  // The sprocket holes along both edges.
  for (int x = 3; x + 4 <= kLarghezza; x += 6) {
    Rettangolo(c, x, 2, x + 3, 5, fori);
    Rettangolo(c, x, kAltezza - 5, x + 3, kAltezza - 2, fori);
  }
  // The picture area, with the number in the middle.
  Rettangolo(c, 4, 7, kLarghezza - 4, kAltezza - 7, quadro);
  const int largCifra = 3 * kScala, spazio = kScala;
  const int x = (kLarghezza - (2 * largCifra + spazio)) / 2, y = (kAltezza - 5 * kScala) / 2;
  Cifra(c, x, y, numero / 10 % 10, cifre);
  Cifra(c, x + largCifra + spazio, y, numero % 10, cifre);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: genera_filmati CARTELLA\n");
    return 2;
  }
  const std::string cartella = IncludeTrailingPathDelimiter(Utf8ToCp1252(argv[1]));
  if (!ForceDirectories(cartella)) {
    std::fprintf(stderr, "Impossibile creare la cartella %s\n", argv[1]);
    return 1;
  }
  try {
    for (int i = 0; i < kNumeroFilmati; ++i) {
      const std::string nome = cartella + ImmagineFilmato(i);
      Fotogramma(i + 1).SaveToPngFile(nome);
      std::printf("%s\n", Cp1252ToUtf8(nome).c_str());
    }
  } catch (const EInvalidGraphic& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
