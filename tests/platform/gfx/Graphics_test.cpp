#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "support/TestEnv.h"
#include "FileSizeLimit.h"

using qortest::NewTempDir;
using qortest::ReadFileBytes;
using qortest::WriteFileBytes;

namespace Graphics_test {

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A BMP file as another program writes it: file header, 40-byte info header, extra (masks or
// palette), then the rows as given (already padded).
std::string MakeBmp(int w, int h, unsigned bpp, unsigned compression, const std::string& extra,
                    const std::string& rows, uint32_t colours = 0) {
  std::string s = "BM";
  Put32(s, static_cast<uint32_t>(54 + extra.size() + rows.size()));
  Put32(s, 0);
  Put32(s, static_cast<uint32_t>(54 + extra.size()));
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(w));
  Put32(s, static_cast<uint32_t>(h));
  Put16(s, 1);
  Put16(s, bpp);
  Put32(s, compression);
  Put32(s, static_cast<uint32_t>(rows.size()));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, colours);
  Put32(s, 0);
  return s + extra + rows;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

TBitmap Load(const std::string& bytes, const std::string& name = "pic") {
  std::string path = NewTempDir("pic") + name;
  WriteFileBytes(path, bytes);
  TBitmap b;
  b.LoadFromFile(path);
  return b;
}

int Diff(TColor a, TColor b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

// Four coloured quarters on a 16 x 8 picture: red, green / blue, white.
TBitmap Quarters() {
  TBitmap b(16, 8);
  TCanvas& c = b.Canvas();
  c.Brush.Color = clRed;
  c.FillRect(Rect(0, 0, 8, 4));
  c.Brush.Color = clLime;
  c.FillRect(Rect(8, 0, 16, 4));
  c.Brush.Color = clBlue;
  c.FillRect(Rect(0, 4, 8, 8));
  return b;
}

TEST(Picture, ReadsBmpFilesOfOtherPrograms) {
  // 24 bits, bottom-up, rows padded to 4 bytes: bottom row blue, red; top row green, white.
  TBitmap b24 = Load(MakeBmp(2, 2, 24, 0, "",
                             Bytes({255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0})));
  ASSERT_EQ(b24.Width(), 2);
  ASSERT_EQ(b24.Height(), 2);
  EXPECT_EQ(b24.GetPixel(0, 1), clBlue);
  EXPECT_EQ(b24.GetPixel(1, 1), clRed);
  EXPECT_EQ(b24.GetPixel(0, 0), clLime);
  EXPECT_EQ(b24.GetPixel(1, 0), clWhite);

  // 8 bits with a palette of 3 colours; an index past the palette reads as black.
  std::string pal = Bytes({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0});  // red, green, blue (BGR0)
  TBitmap b8 = Load(MakeBmp(3, 1, 8, 0, pal, Bytes({2, 0, 7, 0}), 3));
  EXPECT_EQ(b8.GetPixel(0, 0), clBlue);
  EXPECT_EQ(b8.GetPixel(1, 0), clRed);
  EXPECT_EQ(b8.GetPixel(2, 0), clBlack);

  // 1 bit: black and white palette, bits from the left.
  TBitmap b1 = Load(MakeBmp(3, 1, 1, 0, Bytes({0, 0, 0, 0, 255, 255, 255, 0}), Bytes({0xA0, 0, 0, 0})));
  EXPECT_EQ(b1.GetPixel(0, 0), clWhite);
  EXPECT_EQ(b1.GetPixel(1, 0), clBlack);
  EXPECT_EQ(b1.GetPixel(2, 0), clWhite);

  // 32 bits top-down (negative height) with an alpha byte of zero everywhere: opaque.
  TBitmap b32 = Load(MakeBmp(1, -2, 32, 0, "", Bytes({0, 0, 255, 0, 255, 0, 0, 0})));
  EXPECT_EQ(b32.GetPixel(0, 0), clRed);
  EXPECT_EQ(b32.GetPixel(0, 1), clBlue);

  // 16 bits 5-6-5 with bit masks.
  std::string masks;
  Put32(masks, 0xF800);
  Put32(masks, 0x07E0);
  Put32(masks, 0x001F);
  TBitmap b16 = Load(MakeBmp(2, 1, 16, 3, masks, Bytes({0x00, 0xF8, 0x1F, 0x00})));
  EXPECT_EQ(b16.GetPixel(0, 0), clRed);
  EXPECT_EQ(b16.GetPixel(1, 0), clBlue);
}

TEST(Picture, BmpWritersKeepTheColoursTheirDepthCanHold) {
  TBitmap src = Quarters();
  std::string dir = NewTempDir("bmp");
  struct Case {
    TPixelFormat format;
    int bpp;
    int tolerance;
  } cases[] = {{pf32bit, 32, 0}, {pf24bit, 24, 0}, {pf16bit, 16, 0}, {pf8bit, 8, 0}, {pf1bit, 1, 0}};
  for (const Case& k : cases) {
    std::string path = dir + "q" + std::to_string(k.bpp) + ".bmp";
    src.SaveToBmpFile(path, k.format);
    std::string bytes = ReadFileBytes(path);
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), k.bpp);
    TBitmap back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Width(), 16);
    ASSERT_EQ(back.Height(), 8);
    if (k.format == pf1bit) {
      // Dark colours become black, light ones white.
      EXPECT_EQ(back.GetPixel(2, 2), clBlack) << k.bpp;   // red
      EXPECT_EQ(back.GetPixel(12, 2), clWhite) << k.bpp;  // lime
      EXPECT_EQ(back.GetPixel(2, 6), clBlack) << k.bpp;   // blue
      EXPECT_EQ(back.GetPixel(12, 6), clWhite) << k.bpp;
    } else {
      EXPECT_EQ(back.GetPixel(2, 2), clRed) << k.bpp;
      EXPECT_EQ(back.GetPixel(12, 2), clLime) << k.bpp;
      EXPECT_EQ(back.GetPixel(2, 6), clBlue) << k.bpp;
      EXPECT_EQ(back.GetPixel(12, 6), clWhite) << k.bpp;
    }
  }
  // An odd width pads each 24-bit row: 101 pixels take 304 bytes.
  TBitmap odd(101, 2);
  odd.SaveToBmpFile(dir + "odd.bmp");
  EXPECT_EQ(ReadFileBytes(dir + "odd.bmp").size(), 54u + 2 * 304);
}

TEST(Picture, PngAndJpegRoundTrip) {
  std::string dir = NewTempDir("fmt");
  TBitmap src = Quarters();
  src.SetPixel(0, 7, RGB(10, 20, 30));
  src.SaveToFile(dir + "q.png");
  TPicture png;
  png.LoadFromFile(dir + "q.png");
  EXPECT_EQ(png.Kind(), TGraphicKind::Png);
  EXPECT_EQ(png.Width(), 16);
  EXPECT_EQ(png.Bitmap().GetPixel(0, 7), RGB(10, 20, 30));
  EXPECT_EQ(png.Bitmap().GetPixel(12, 2), clLime);

  TBitmap big = Quarters().Scaled(160, 80);
  big.SaveToFile(dir + "q.jpg");
  EXPECT_EQ(ReadFileBytes(dir + "q.jpg").substr(0, 2), "\xFF\xD8");
  TPicture jpg;
  jpg.LoadFromFile(dir + "q.jpg");
  EXPECT_EQ(jpg.Kind(), TGraphicKind::Jpeg);
  ASSERT_EQ(jpg.Width(), 160);
  ASSERT_EQ(jpg.Height(), 80);
  EXPECT_LT(Diff(jpg.Bitmap().GetPixel(20, 20), clRed), 30);
  EXPECT_LT(Diff(jpg.Bitmap().GetPixel(120, 20), clLime), 30);
  EXPECT_LT(Diff(jpg.Bitmap().GetPixel(20, 60), clBlue), 30);
  EXPECT_LT(Diff(jpg.Bitmap().GetPixel(120, 60), clWhite), 30);

  // The content decides the format, not the name.
  TPicture named;
  std::string disguised = dir + "really-a-png.jpg";
  WriteFileBytes(disguised, ReadFileBytes(dir + "q.png"));
  named.LoadFromFile(disguised);
  EXPECT_EQ(named.Kind(), TGraphicKind::Png);

  // An unchanged JPEG saves its own bytes; once drawn on, it is encoded anew.
  jpg.SaveToFile(dir + "same.jpg");
  EXPECT_TRUE(ReadFileBytes(dir + "same.jpg") == ReadFileBytes(dir + "q.jpg"));
  TPicture copy = jpg;
  copy.Bitmap().Canvas().Brush.Color = clBlack;
  copy.Bitmap().Canvas().FillRect(Rect(0, 0, 10, 10));
  copy.SaveToFile(dir + "changed.jpg");
  EXPECT_FALSE(ReadFileBytes(dir + "changed.jpg") == ReadFileBytes(dir + "q.jpg"));
  TBitmap changed;
  changed.LoadFromFile(dir + "changed.jpg");
  EXPECT_LT(Diff(changed.GetPixel(3, 3), clBlack), 30);
  // A picture saved under a name of another kind takes that kind.
  jpg.SaveToFile(dir + "conv.bmp");
  EXPECT_EQ(ReadFileBytes(dir + "conv.bmp").substr(0, 2), "BM");
}

TEST(Picture, DamagedFilesGiveAnErrorNotACrash) {
  std::string dir = NewTempDir("bad");
  TBitmap good = Quarters().Scaled(64, 32);
  good.SaveToFile(dir + "ok.jpg");
  good.SaveToFile(dir + "ok.png");
  good.SaveToFile(dir + "ok.bmp");
  std::string jpg = ReadFileBytes(dir + "ok.jpg"), png = ReadFileBytes(dir + "ok.png"), bmp = ReadFileBytes(dir + "ok.bmp");

  std::string hugeBmp = MakeBmp(1000000, 1000000, 24, 0, "", "");
  std::string hugePng = png;
  hugePng[16] = 0x7F;  // width in the header: 2 billion pixels
  std::string badOffset = bmp;
  badOffset[10] = '\xFF', badOffset[11] = '\xFF', badOffset[12] = '\xFF';
  std::string rle = MakeBmp(2, 2, 8, 1, std::string(1024, '\0'), std::string(8, '\0'));
  // The compressed picture after the scan header zeroed: the markers stay, the data is nonsense.
  std::string badJpegBody = jpg;
  size_t sos = jpg.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  size_t body = sos + 2 + (static_cast<unsigned char>(jpg[sos + 2]) << 8 | static_cast<unsigned char>(jpg[sos + 3]));
  ASSERT_LT(body, jpg.size() - 2);
  for (size_t i = body; i < jpg.size() - 2; ++i) badJpegBody[i] = '\x00';
  std::string badPngCrc = png;
  badPngCrc[30] ^= 0x55;

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a picture", "Questo non è un'immagine"},
      {"jpeg header only", jpg.substr(0, 20)},
      {"jpeg cut in half", jpg.substr(0, jpg.size() / 2)},
      {"jpeg without end", jpg.substr(0, jpg.size() - 2)},
      {"jpeg body zeroed", badJpegBody},
      {"png cut in half", png.substr(0, png.size() / 2)},
      {"png signature only", png.substr(0, 8)},
      {"png header damaged", badPngCrc},
      {"png too large", hugePng},
      {"bmp cut in half", bmp.substr(0, bmp.size() / 2)},
      {"bmp header only", bmp.substr(0, 30)},
      {"bmp too large", hugeBmp},
      {"bmp offset past end", badOffset},
      {"bmp compressed", rle},
  };
  for (const Case& k : cases) {
    std::string path = dir + "bad.img";
    WriteFileBytes(path, k.bytes);
    TPicture pic;
    pic.LoadFromFile(dir + "ok.bmp");
    std::string err;
    bool ok = pic.TryLoadFromFile(path, &err);
    if (std::string(k.name) == "jpeg body zeroed") {
      // libjpeg makes what it can of damaged data, as other programs show it: a picture of the
      // file's size, in place of an empty one.
      TPicture fresh;
      EXPECT_TRUE(ok) << err;
      EXPECT_TRUE(fresh.TryLoadFromFile(path, &err)) << err;
      EXPECT_EQ(fresh.Kind(), TGraphicKind::Jpeg);
      EXPECT_EQ(fresh.Width(), 64);
      EXPECT_EQ(fresh.Height(), 32);
      continue;
    }
    EXPECT_FALSE(ok) << k.name;
    EXPECT_FALSE(err.empty()) << k.name;
    // The picture keeps what it had.
    EXPECT_EQ(pic.Width(), 64) << k.name;
    EXPECT_THROW(pic.LoadFromFile(path), EInvalidGraphic) << k.name;
  }
  TPicture missing;
  std::string err;
  EXPECT_FALSE(missing.TryLoadFromFile(dir + "nessuno.jpg", &err));
  EXPECT_NE(err.find("nessuno.jpg"), std::string::npos);
  EXPECT_THROW(good.SaveToFile(dir + "cartella-assente/x.png"), EInvalidGraphic);

  // A picture that cannot be written whole leaves the old file as it was.
  {
    FileSizeLimit limit(100);
    EXPECT_THROW(good.SaveToFile(dir + "ok.bmp"), EInvalidGraphic);
  }
  EXPECT_EQ(ReadFileBytes(dir + "ok.bmp"), bmp);
}

TEST(Picture, PixelsForTheWidgetToolkitAndScaling) {
  TBitmap b(3, 2);
  EXPECT_GE(b.Stride(), 12);
  b.SetPixel(1, 1, RGB(0x11, 0x22, 0x33));
  const uint32_t* row = reinterpret_cast<const uint32_t*>(b.Bits() + b.Stride());
  EXPECT_EQ(row[1], 0xFF112233u);  // premultiplied ARGB, native order
  EXPECT_EQ(row[0], 0xFFFFFFFFu);  // new bitmaps are white
  EXPECT_EQ(b.GetPixel(5, 5), clNone);

  uint8_t* bits = b.MutableBits();
  reinterpret_cast<uint32_t*>(bits)[0] = 0xFF0000FFu;
  b.BitsChanged();
  EXPECT_EQ(b.GetPixel(0, 0), clBlue);

  TBitmap q = Quarters();
  TBitmap small = q.Scaled(4, 2);
  ASSERT_EQ(small.Width(), 4);
  ASSERT_EQ(small.Height(), 2);
  EXPECT_LT(Diff(small.GetPixel(0, 0), clRed), 40);
  EXPECT_LT(Diff(small.GetPixel(3, 1), clWhite), 40);
  TBitmap copy = q;
  copy.SetPixel(0, 0, clBlack);
  EXPECT_EQ(q.GetPixel(0, 0), clRed);  // copies do not share pixels

  TPicture pic;
  pic.Assign(q);
  EXPECT_EQ(pic.Kind(), TGraphicKind::Bitmap);
  pic.Clear();
  EXPECT_TRUE(pic.Empty());
}

// Pictures without transparency are kept in cairo's opaque format; their bytes must still read as
// opaque ARGB for the widget toolkit, and drawing on them or writing their pixels must work.
TEST(Picture, OpaquePicturesReadOpaqueAndStayWritable) {
  const std::string dir = NewTempDir("opaque");
  Quarters().Scaled(64, 32).SaveToJpegFile(dir + "q.jpg");
  Quarters().SaveToBmpFile(dir + "q24.bmp", pf24bit);
  Quarters().SaveToBmpFile(dir + "q8.bmp", pf8bit);
  // 32 bits with an alpha byte of zero everywhere: taken as opaque.
  std::string rows;
  for (int i = 0; i < 4; ++i) rows += Bytes({0x30, 0x20, 0x10, 0});
  WriteFileBytes(dir + "q32.bmp", MakeBmp(2, 2, 32, 0, "", rows));
  for (const char* name : {"q.jpg", "q24.bmp", "q8.bmp", "q32.bmp"}) {
    SCOPED_TRACE(name);
    TBitmap b;
    b.LoadFromFile(dir + name);
    auto allOpaque = [&b] {
      for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
          if ((reinterpret_cast<const uint32_t*>(b.Bits() + static_cast<size_t>(y) * b.Stride())[x] >> 24) != 0xFF)
            return false;
      return true;
    };
    EXPECT_TRUE(allOpaque());
    const TColor before = b.GetPixel(b.Width() - 1, b.Height() - 1);

    // A copy is its own picture.
    TBitmap copy = b;
    copy.SetPixel(0, 0, RGB(1, 2, 3));
    EXPECT_EQ(copy.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_NE(b.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(copy.GetPixel(copy.Width() - 1, copy.Height() - 1), before);

    // Drawn on, the rest stays as read and every pixel stays opaque.
    b.Canvas().Brush.Color = clBlack;
    b.Canvas().FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(b.GetPixel(0, 0), clBlack);
    EXPECT_EQ(b.GetPixel(b.Width() - 1, b.Height() - 1), before);
    EXPECT_TRUE(allOpaque());

    TBitmap raw;
    raw.LoadFromFile(dir + name);
    reinterpret_cast<uint32_t*>(raw.MutableBits())[0] = 0xFF0000FFu;
    raw.BitsChanged();
    EXPECT_EQ(raw.GetPixel(0, 0), clBlue);
    EXPECT_EQ(raw.GetPixel(raw.Width() - 1, raw.Height() - 1), before);
  }
  // Drawn on a canvas like any picture.
  TBitmap jpg;
  jpg.LoadFromFile(dir + "q.jpg");
  TBitmap target(64, 32);
  target.Canvas().StretchDraw(Rect(0, 0, 64, 32), jpg);
  EXPECT_LT(Diff(target.GetPixel(8, 8), clRed), 30);
  EXPECT_LT(Diff(target.GetPixel(56, 24), clWhite), 30);
  // An unchanged copy still saves the JPEG as it was read.
  TBitmap same = jpg;
  same.SaveToJpegFile(dir + "same.jpg");
  EXPECT_TRUE(ReadFileBytes(dir + "same.jpg") == ReadFileBytes(dir + "q.jpg"));
}

}  // namespace Graphics_test

#include <gif_lib.h>

namespace Graphics_test {

// A GIF as another program writes it (through giflib): a 4 x 3 frame at (1, 1) on a 6 x 5 screen,
// colours red, green, blue and a transparent index 3; interlaced or not.
std::string MakeGif(bool interlaced, bool transparent) {
  struct Out {
    std::string bytes;
  } out;
  auto write = [](GifFileType* g, const GifByteType* b, int n) {
    static_cast<Out*>(g->UserData)->bytes.append(reinterpret_cast<const char*>(b), static_cast<size_t>(n));
    return n;
  };
  int err = 0;
  GifFileType* g = EGifOpen(&out, write, &err);
  if (!g) return {};
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, 6, 5, 2, 0, map);
  if (transparent) {
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 3;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  }
  EGifPutImageDesc(g, 1, 1, 4, 3, interlaced, nullptr);
  // Rows: 0 red, 1 green, 2 blue with its last pixel index 3. Interlaced files hold rows 0, 2, 1.
  GifPixelType rows[3][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 3}};
  const int order[3] = {0, interlaced ? 2 : 1, interlaced ? 1 : 2};
  for (int r : order) EGifPutLine(g, rows[r], 4);
  EGifCloseFile(g, &err);
  GifFreeMapObject(map);
  return out.bytes;
}

TEST(Picture, ReadsGifFiles) {
  for (bool interlaced : {false, true}) {
    for (bool transparent : {false, true}) {
      const std::string gif = MakeGif(interlaced, transparent);
      ASSERT_EQ(DetectGraphicKind(gif), TGraphicKind::Gif);
      TPicture p;
      p.LoadFromBytes(gif, "prova.gif");
      EXPECT_EQ(p.Kind(), TGraphicKind::Gif);
      ASSERT_EQ(p.Width(), 6);
      ASSERT_EQ(p.Height(), 5);
      const TBitmap& b = p.Bitmap();
      EXPECT_EQ(b.GetPixel(1, 1), 0x0000FFu) << interlaced;  // red, as 0x00BBGGRR
      EXPECT_EQ(b.GetPixel(4, 2), 0x00FF00u) << interlaced;  // green
      EXPECT_EQ(b.GetPixel(1, 3), 0xFF0000u) << interlaced;  // blue
      // Index 3 is white unless it is the transparent one; outside the frame nothing is painted.
      EXPECT_EQ(b.GetPixel(4, 3) == 0xFFFFFFu, !transparent) << interlaced;
    }
  }
  // Damaged ones say so.
  const std::string gif = MakeGif(false, false);
  std::string huge = gif;
  huge[6] = '\xFF', huge[7] = '\xFF', huge[8] = '\xFF', huge[9] = '\xFF';  // a 65535 x 65535 screen
  for (const std::string& bad : {gif.substr(0, 13), gif.substr(0, gif.size() / 2), huge, std::string("GIF89a")}) {
    TPicture p;
    EXPECT_THROW(p.LoadFromBytes(bad, "rotta.gif"), EInvalidGraphic) << bad.size();
  }
}

}  // namespace Graphics_test
