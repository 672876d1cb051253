/*
 * Turns complete JPEG, PNG, GIF and BMP files held in memory into cairo image surfaces, and writes
 * surfaces back as JPEG, PNG or BMP bytes. ReadFile and WriteFile move those bytes to and from
 * disk, apart from the codecs. Each decoder checks the header's dimensions before it allocates
 * pixels, then returns a surface that the caller must destroy, or null with an Italian message in
 * err. The encoders first call FlushForReading, then read the premultiplied 32-bit pixels. A
 * decoded JPEG also carries its original bytes, which GetJpegData hands back without another lossy
 * compression.
 */
#include "platform/gfx/ImageCodecs.h"

#include <cairo.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The IJG 6b interface; its headers need size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <gif_lib.h>

#include "platform/os/QorFile.h"

namespace gfxcodec {

namespace {

// 512 MiB. ReadFile compares the size with it before it allocates the buffer.
constexpr size_t kMaxFileBytes = 512u << 20;

// The arguments are 64-bit so that unsigned 32-bit header fields and the product w * h fit. The
// sides are tested before the product, and the later casts of width and height to int rely on this
// check having passed.
bool SizeAcceptable(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

std::string TooLarge(int64_t w, int64_t h) {
  return "dimensioni dell'immagine non valide (" + std::to_string(w) + " x " + std::to_string(h) + ")";
}

// The caller owns the result. Its pixels start at zero, and DecodeGif counts on that for the parts
// of the screen it does not write.
cairo_surface_t* NewSurface(int w, int h, std::string& err, cairo_format_t format = CAIRO_FORMAT_ARGB32) {
  cairo_surface_t* s = cairo_image_surface_create(format, w, h);
  // cairo reports failure through the status of the surface it returns, not through a null
  // pointer, so the status is what must be tested.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    err = "memoria insufficiente per l'immagine";
    return nullptr;
  }
  cairo_surface_flush(s);
  return s;
}

// A surface whose pixels the caller writes, every one: not cleared first (cairo's own are).
cairo_surface_t* UnclearedSurface(cairo_format_t format, int w, int h) {
  // cairo gives -1 for a width it cannot represent; the test below keeps that from becoming a huge
  // size_t in the multiplication.
  const int stride = cairo_format_stride_for_width(format, w);
  if (stride <= 0) return nullptr;
  void* data = std::malloc(static_cast<size_t>(stride) * static_cast<size_t>(h));
  if (!data) return nullptr;
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(data), format, w, h, stride);
  // cairo identifies user data by the address of its key, so the key has to be static. Attaching
  // the buffer with std::free ties its life to the surface: destroying the surface releases the
  // pixels too.
  static cairo_user_data_key_t kPixels;
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s, &kPixels, data, std::free) != CAIRO_STATUS_SUCCESS) {
    // When the attachment failed cairo did not take the buffer over, so it is freed by hand, after
    // the surface that points into it.
    cairo_surface_destroy(s);
    std::free(data);
    return nullptr;
  }
  return s;
}

// An RGB24 copy of an ARGB32 surface whose pixels are all opaque (their top byte stays 0xFF).
cairo_surface_t* OpaqueCopy(cairo_surface_t* from, std::string& err) {
  const int w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
  cairo_surface_t* to = NewSurface(w, h, err, CAIRO_FORMAT_RGB24);
  if (!to) return nullptr;
  cairo_surface_flush(from);
  // Each surface has its own stride, so rows are addressed separately and only the w * 4 bytes of
  // real pixels are copied.
  const int sf = cairo_image_surface_get_stride(from), st = cairo_image_surface_get_stride(to);
  const unsigned char* src = cairo_image_surface_get_data(from);
  unsigned char* dst = cairo_image_surface_get_data(to);
  for (int y = 0; y < h; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * st, src + static_cast<size_t>(y) * sf, static_cast<size_t>(w) * 4);
  cairo_surface_mark_dirty(to);
  return to;
}

// Packs a pixel as cairo's native 32-bit word, alpha on top: Opaque(255, 128, 0) is 0xFFFF8000.
// Each argument must be within 0..255, or it spills into the neighbouring channel.
inline uint32_t Opaque(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// Scales each colour by a / 255, rounded to nearest: 200 at alpha 128 gives (25600 + 127) / 255 =
// 100. No channel can come out above the alpha, as cairo's format demands.
inline uint32_t Premultiply(unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a == 255) return Opaque(r, g, b);
  auto m = [a](unsigned c) { return (c * a + 127) / 255; };
  return (a << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
}

// A premultiplied pixel laid on white paper: formats without transparency get what the screen showed.
inline void OnWhite(uint32_t px, uint8_t& r, uint8_t& g, uint8_t& b) {
  // The colours already contain their share of alpha, so white only adds what is left over: black
  // at alpha 128 becomes 0 + 127 = 127 in each channel. The limit of 255 matters for pixels whose
  // colour exceeds their alpha.
  unsigned a = px >> 24, back = 255 - a;
  r = static_cast<uint8_t>(std::min(255u, ((px >> 16) & 0xFF) + back));
  g = static_cast<uint8_t>(std::min(255u, ((px >> 8) & 0xFF) + back));
  b = static_cast<uint8_t>(std::min(255u, (px & 0xFF) + back));
}

// Undoes Premultiply as far as rounding allows: 100 at alpha 128 gives (25500 + 64) / 128 = 199,
// where 200 went in.
inline void Unpremultiply(uint32_t px, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a) {
  a = px >> 24;
  unsigned R = (px >> 16) & 0xFF, G = (px >> 8) & 0xFF, B = px & 0xFF;
  // Alpha 255 needs no scaling, and alpha 0 would divide by zero, so both pass the colours through
  // as they are.
  if (a == 255 || a == 0) {
    r = R, g = G, b = B;
    return;
  }
  r = static_cast<uint8_t>(std::min(255u, (R * 255 + a / 2) / a));
  g = static_cast<uint8_t>(std::min(255u, (G * 255 + a / 2) / a));
  b = static_cast<uint8_t>(std::min(255u, (B * 255 + a / 2) / a));
}

// ---------------- JPEG ----------------

struct JpegError {
  // Must stay the first member: the library knows only this part, and JpegErrorExit casts its
  // pointer back to the whole JpegError.
  jpeg_error_mgr pub;
  jmp_buf jump;
  char msg[JMSG_LENGTH_MAX];
};

// The library's own handler would end the process: return to the caller instead.
void JpegErrorExit(j_common_ptr c) {
  // Serves decoding and encoding alike. The message is formatted before the jump, while the
  // library's state still describes the error.
  JpegError* e = reinterpret_cast<JpegError*>(c->err);
  (*c->err->format_message)(c, e->msg);
  // Lands in the setjmp branch of DecodeJpegInner or EncodeJpegInner. A jump runs no C++
  // destructors, so no object that needs one may be alive in the frames it leaves.
  longjmp(e->jump, 1);
}

// Negative levels are warnings about damaged data; the others are trace messages and are dropped.
// A counted warning lets decoding go on.
void JpegEmitMessage(j_common_ptr c, int level) {
  if (level >= 0) return;
  // A file that ends early is damaged: the library would pad it with grey and carry on.
  if (c->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(c);
  c->err->num_warnings++;
}

// Keeps the library from printing to stderr; errors reach the caller through the msg buffers
// instead.
void JpegOutputMessage(j_common_ptr) {}

// DecodeJpegInner sets the input pointer and length itself, so there is nothing to prepare here.
void SrcInit(j_decompress_ptr) {}
// The library asks for more input when the buffer runs dry. The whole file was there from the
// start, so this means it is cut short. ERREXIT jumps away, and the return only satisfies the
// signature.
boolean SrcFill(j_decompress_ptr c) {
  ERREXIT(c, JERR_INPUT_EOF);
  return FALSE;
}
// Used to pass over segments the library does not need. A length beyond the end of the file is an
// error, tested before the subtraction because bytes_in_buffer is unsigned and would wrap.
void SrcSkip(j_decompress_ptr c, long n) {
  if (n <= 0) return;
  if (static_cast<size_t>(n) > c->src->bytes_in_buffer) ERREXIT(c, JERR_INPUT_EOF);
  c->src->next_input_byte += n;
  c->src->bytes_in_buffer -= static_cast<size_t>(n);
}
void SrcTerm(j_decompress_ptr) {}

// Lives in DecodeJpeg's frame, so the surface and the message are still valid after a longjmp into
// DecodeJpegInner, where local variables changed since setjmp could not be trusted.
struct JpegDecoded {
  cairo_surface_t* surf = nullptr;
  char msg[JMSG_LENGTH_MAX] = {};
};

// Only plain data lives in this frame across setjmp.
bool DecodeJpegInner(const unsigned char* data, size_t size, JpegDecoded* out) {
  jpeg_decompress_struct cinfo;
  JpegError jerr;
  // With every field zero, jpeg_destroy_decompress can run in the error branch even if the failure
  // came while the decompressor was being created.
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&jerr.pub);
  jerr.pub.error_exit = JpegErrorExit;
  jerr.pub.emit_message = JpegEmitMessage;
  jerr.pub.output_message = JpegOutputMessage;
  jerr.msg[0] = 0;
  // Returns 0 when first called and 1 when JpegErrorExit jumps back. It must come before the first
  // library call that can fail. A surface already stored in out is left for DecodeJpeg to destroy.
  if (setjmp(jerr.jump)) {
    std::snprintf(out->msg, sizeof out->msg, "%s", jerr.msg);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Allocated in the decompressor's permanent pool, so jpeg_destroy_decompress frees it on each
  // way out.
  cinfo.src = static_cast<jpeg_source_mgr*>(
      (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
  cinfo.src->init_source = SrcInit;
  cinfo.src->fill_input_buffer = SrcFill;
  cinfo.src->skip_input_data = SrcSkip;
  cinfo.src->resync_to_restart = jpeg_resync_to_restart;
  cinfo.src->term_source = SrcTerm;
  // The input is read in place, not copied, so data must stay alive and unchanged until this
  // function returns.
  cinfo.src->next_input_byte = data;
  cinfo.src->bytes_in_buffer = size;

  // TRUE makes a file that holds only tables and no picture an error.
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAcceptable(cinfo.image_width, cinfo.image_height)) {
    // The temporary string is destroyed at the end of this statement, before any library call that
    // could jump over its destructor.
    std::snprintf(out->msg, sizeof out->msg, "%s", TooLarge(cinfo.image_width, cinfo.image_height).c_str());
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // The library can turn YCCK into CMYK but not CMYK into RGB, so both are requested as CMYK and
  // converted in the row loop below.
  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  cinfo.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
  // libjpeg-turbo writes grey and colour pictures straight into the surface's rows, in cairo's
  // pixel layout with the unused byte 0xFF; the plain IJG library goes through a row of samples.
  bool direct = false;
#if defined(JCS_ALPHA_EXTENSIONS) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Bytes in the order B, G, R, A make cairo's 0xAARRGGBB word only on a little-endian machine,
  // hence the byte order test above. CMYK still needs the conversion by hand.
  if (!cmyk) cinfo.out_color_space = JCS_EXT_BGRA, direct = true;
#endif
  jpeg_start_decompress(&cinfo);
  int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  int comps = cinfo.output_components;
  // Memory that was not cleared is enough here, since rows are either decoded or filled with white
  // below. RGB24 fits because a JPEG has no alpha.
  out->surf = UnclearedSurface(CAIRO_FORMAT_RGB24, w, h);
  if (!out->surf) {
    std::snprintf(out->msg, sizeof out->msg, "memoria insufficiente per l'immagine");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  unsigned char* pix = cairo_image_surface_get_data(out->surf);
  int stride = cairo_image_surface_get_stride(out->surf);
  if (direct) {
    // Offers up to 16 row pointers at a time. The library may fill fewer, so each round starts
    // again from output_scanline: a picture of 20 rows offers 16 first, and 4 at the end if all
    // were filled.
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
      int y = static_cast<int>(cinfo.output_scanline);
      int n = std::min(16, h - y);
      for (int i = 0; i < n; ++i) rows[i] = pix + static_cast<size_t>(y + i) * stride;
      // Without this exit a call that delivers no rows would repeat forever.
      if (jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n)) == 0) break;
    }
  } else {
    // One row of samples from the image pool, released together with the decompressor.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(w * comps), 1);
    bool inverted = cinfo.saw_Adobe_marker;  // Adobe writes CMYK inverted
    while (cinfo.output_scanline < cinfo.output_height) {
      int y = static_cast<int>(cinfo.output_scanline);
      if (jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
      uint32_t* dst = reinterpret_cast<uint32_t*>(pix + static_cast<size_t>(y) * stride);
      const JSAMPLE* s = row[0];
      for (int x = 0; x < w; ++x) {
        if (comps == 1) {
          dst[x] = Opaque(s[x], s[x], s[x]);
        } else if (comps == 3) {
          dst[x] = Opaque(s[3 * x], s[3 * x + 1], s[3 * x + 2]);
        } else {
          // Brings both variants to the inverted form, where 255 means no ink, so that ink and
          // black simply multiply. With c = 255 and k = 128 red is 255 * 128 / 255 = 128; with k =
          // 0 the pixel is black.
          unsigned c = s[4 * x], m = s[4 * x + 1], ye = s[4 * x + 2], k = s[4 * x + 3];
          if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
          dst[x] = Opaque(c * k / 255, m * k / 255, ye * k / 255);
        }
      }
    }
  }
  // Rows the decoder did not give stay white, still opaque.
  for (int y = static_cast<int>(cinfo.output_scanline); y < h; ++y)
    std::memset(pix + static_cast<size_t>(y) * stride, 0xFF, static_cast<size_t>(w) * 4);
  // Reads on to the end marker and can still jump to the error branch, so a file cut off just
  // before that marker is rejected although its rows were decoded.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  cairo_surface_mark_dirty(out->surf);
  return true;
}

// The compressor's output in a growing malloc buffer. pub must come first because the callbacks
// cast c->dest back to MemDest. EncodeJpeg frees buf on success and on failure; used is set only
// once DestTerm has run.
struct MemDest {
  jpeg_destination_mgr pub;
  unsigned char* buf;
  size_t cap;
  size_t used;
};

void DestInit(j_compress_ptr c) {
  MemDest* d = reinterpret_cast<MemDest*>(c->dest);
  d->cap = 64 * 1024;
  d->buf = static_cast<unsigned char*>(std::malloc(d->cap));
  if (!d->buf) ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
  d->pub.next_output_byte = d->buf;
  d->pub.free_in_buffer = d->cap;
}
boolean DestEmpty(j_compress_ptr c) {
  MemDest* d = reinterpret_cast<MemDest*>(c->dest);
  // Called when the buffer is full, so all of the old capacity counts as written. The first call
  // grows 65536 bytes to 131072 and continues at offset 65536 with 65536 free.
  size_t old = d->cap;
  // The result goes to a separate pointer: if realloc fails, d->buf still holds the old block for
  // EncodeJpeg to free.
  unsigned char* nb = static_cast<unsigned char*>(std::realloc(d->buf, old * 2));
  if (!nb) ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
  d->buf = nb;
  d->cap = old * 2;
  d->pub.next_output_byte = nb + old;
  d->pub.free_in_buffer = d->cap - old;
  return TRUE;
}
void DestTerm(j_compress_ptr c) {
  MemDest* d = reinterpret_cast<MemDest*>(c->dest);
  // The unused tail is not output: a capacity of 131072 with 31072 free means 100000 bytes of
  // JPEG.
  d->used = d->cap - d->pub.free_in_buffer;
}

// Kept in EncodeJpeg's frame so that the buffer pointer survives a jump. It starts zeroed, so
// freeing it is harmless even when the error came before DestInit.
struct JpegEncoded {
  MemDest dest{};
  char msg[JMSG_LENGTH_MAX] = {};
};

// Compresses 32-bit premultiplied pixels row by row, with the same setjmp scheme as
// DecodeJpegInner: nothing in this frame may need a destructor, and the output buffer belongs to
// the caller whatever the result.
bool EncodeJpegInner(const unsigned char* pix, int w, int h, int stride, int quality, JpegEncoded* out) {
  jpeg_compress_struct cinfo;
  JpegError jerr;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&jerr.pub);
  jerr.pub.error_exit = JpegErrorExit;
  jerr.pub.output_message = JpegOutputMessage;
  if (setjmp(jerr.jump)) {
    std::snprintf(out->msg, sizeof out->msg, "%s", jerr.msg);
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  out->dest.pub.init_destination = DestInit;
  out->dest.pub.empty_output_buffer = DestEmpty;
  out->dest.pub.term_destination = DestTerm;
  cinfo.dest = &out->dest.pub;
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Chooses its defaults from in_color_space, so the input fields must be set first; quality and
  // density come after, or they would be overwritten.
  jpeg_set_defaults(&cinfo);
  // Out-of-range qualities are brought to the nearest limit, 0 to 1 and 150 to 100. TRUE keeps the
  // quantization tables within baseline JPEG.
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = cinfo.Y_density = 96;
  jpeg_start_compress(&cinfo, TRUE);
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(w * 3), 1);
  // jpeg_write_scanlines advances next_scanline, which also selects the source row, so the loop
  // needs no counter of its own.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(pix + static_cast<size_t>(cinfo.next_scanline) * stride);
    JSAMPLE* d = row[0];
    for (int x = 0; x < w; ++x) OnWhite(src[x], d[3 * x], d[3 * x + 1], d[3 * x + 2]);
    jpeg_write_scanlines(&cinfo, row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// ---------------- PNG (through cairo) ----------------

struct PngReader {
  const unsigned char* data;
  size_t size;
  // Never exceeds size, so size - pos in PngRead cannot wrap.
  size_t pos;
};

cairo_status_t PngRead(void* closure, unsigned char* buf, unsigned int len) {
  PngReader* r = static_cast<PngReader*>(closure);
  // A request is served in full or refused; cairo has no way to accept a partial read.
  if (len > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(buf, r->data + r->pos, len);
  r->pos += len;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t PngWrite(void* closure, const unsigned char* buf, unsigned int len) {
  // cairo and libpng call this from C code, which an exception must not cross, so a failed append
  // becomes a status.
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(buf), len);
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// PNG stores its integers with the high byte first: 00 00 01 00 is 256.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// ---------------- BMP ----------------

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Assembled byte by byte, so neither the alignment of p nor the machine's byte order matters. The
// casts keep the top byte from being shifted into the sign bit of an int.
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, which together with Put16 gives the little-endian order of BMP.
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  // shift is the position of the mask's lowest set bit and max the largest value the channel can
  // hold: 0x03E0 gives shift 5 and max 31. A zero mask returns early, since the search for a set
  // bit would not end.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    max = m >> shift;
  }
  // With mask 0x03E0 the value 0x0200 holds 16, scaled to 16 * 255 / 31 = 131. The product is
  // 64-bit because a wide mask would overflow 32 bits. A channel without a mask reads as 0.
  unsigned Get(uint32_t v) const {
    return max ? static_cast<unsigned>(uint64_t((v & mask) >> shift) * 255 / max) : 0;
  }
};

// The 256 colours of an 8-bit picture: a 6 x 6 x 6 colour cube and 40 greys.
struct Palette8 {
  // Entries 0 to 215 are the cube, at index r * 36 + g * 6 + b with levels 51 apart; 216 to 255
  // are the greys. Nearest computes its indices from this order, so the two must change together.
  uint8_t rgb[256][3];
  Palette8() {
    int n = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b, ++n) rgb[n][0] = uint8_t(r * 51), rgb[n][1] = uint8_t(g * 51), rgb[n][2] = uint8_t(b * 51);
    for (int i = 0; i < 40; ++i, ++n) {
      // Runs from 6 to 248, leaving out pure black and white, which the cube already has.
      uint8_t v = static_cast<uint8_t>((i + 1) * 255 / 41);
      rgb[n][0] = rgb[n][1] = rgb[n][2] = v;
    }
  }
  // Compares the closest cube colour with up to three greys instead of searching all 256 entries.
  // Adding 25 before dividing by 51 rounds to the nearest level: 100 becomes level 2, which is
  // 102.
  uint8_t Nearest(uint8_t r, uint8_t g, uint8_t b) const {
    int ri = (r + 25) / 51, gi = (g + 25) / 51, bi = (b + 25) / 51;
    int cube = ri * 36 + gi * 6 + bi;
    auto dist = [&](int i) {
      int dr = r - rgb[i][0], dg = g - rgb[i][1], db = b - rgb[i][2];
      return dr * dr + dg * dg + db * db;
    };
    int best = cube, bestD = dist(cube);
    int avg = (r + g + b) / 3;
    // Inverts the grey formula of the constructor. An average of 128 gives (5248 + 127) / 255 - 1
    // = 20, whose grey is 130; its neighbours are tried too because of rounding. Grey 128 thus
    // ends at entry 236, far closer than the cube's 153.
    int gi2 = std::clamp((avg * 41 + 127) / 255 - 1, 0, 39);
    for (int k = std::max(0, gi2 - 1); k <= std::min(39, gi2 + 1); ++k) {
      int d = dist(216 + k);
      // The strict comparison leaves a tie with the cube colour.
      if (d < bestD) best = 216 + k, bestD = d;
    }
    return static_cast<uint8_t>(best);
  }
};

}  // namespace

// ---------------- files ----------------

bool ReadFile(const std::string& path, std::string& bytes, std::string& err) {
  TQorFile f;
  if (!f.OpenRead(path)) {
    err = "impossibile aprire il file " + path + " (errore " + std::to_string(IOResult()) + ")";
    return false;
  }
  int64_t size = f.SizeBytes();
  // The sign is tested first, since a negative size would turn into a huge number in the cast.
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
    err = "file troppo grande: " + path;
    return false;
  }
  // Sized in advance so the file is read straight into the string; after a failed read the old
  // contents are already gone. An empty file succeeds with empty bytes.
  bytes.assign(static_cast<size_t>(size), '\0');
  if (size > 0 && !f.ReadBytes(bytes.data(), size)) {
    err = "errore di lettura del file " + path + " (errore " + std::to_string(IOResult()) + ")";
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string& err) {
  // Written aside and put in place: a picture is never left half-written over the old one.
  if (WriteWholeFile(path, bytes)) return true;
  err = "impossibile scrivere il file " + path + " (errore " + std::to_string(IOResult()) + ")";
  return false;
}

// ---------------- decoders ----------------

_cairo_surface* DecodeJpeg(const std::string& bytes, std::string& err) {
  JpegDecoded d;
  if (!DecodeJpegInner(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &d)) {
    // An error late in the decoding leaves a surface behind, and this is where it is released.
    if (d.surf) cairo_surface_destroy(d.surf);
    err = std::string("JPEG non valido: ") + d.msg;
    return nullptr;
  }
  // Done only after DecodeJpegInner has marked the surface dirty: cairo expects no mime data on a
  // surface at that moment.
  AttachJpegData(d.surf, bytes);
  return d.surf;
}

_cairo_surface* DecodePng(const std::string& bytes, std::string& err) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // 33 bytes are the 8-byte signature and the complete IHDR chunk of 25, so the width at offset 16
  // and the height at offset 20 can be read.
  if (bytes.size() < 33 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) {
    err = "PNG non valido: intestazione mancante";
    return nullptr;
  }
  int64_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  // Checked here because cairo would otherwise allocate whatever size the header claims.
  if (!SizeAcceptable(w, h)) {
    err = "PNG non valido: " + TooLarge(w, h);
    return nullptr;
  }
  PngReader r{p, bytes.size(), 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(PngRead, &r);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    err = std::string("PNG non valido: ") + cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    return nullptr;
  }
  // cairo picks the format from the file, for example RGB24 when there is no alpha. Other formats
  // are repainted, so callers get ARGB32 from here.
  if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return s;
  cairo_surface_t* out = NewSurface(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), err);
  if (out) {
    cairo_t* cr = cairo_create(out);
    // SOURCE replaces the target's pixels instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(s);
  return out;
}

namespace {
struct GifReader {
  const unsigned char* p;
  size_t size, pos;
};
// Unlike PngRead it hands over what is left and returns the count; giflib takes a short count as a
// read error. A negative n counts as zero.
int GifRead(GifFileType* g, GifByteType* buf, int n) {
  auto* r = static_cast<GifReader*>(g->UserData);
  const size_t k = std::min(static_cast<size_t>(std::max(n, 0)), r->size - r->pos);
  std::memcpy(buf, r->p + r->pos, k);
  r->pos += k;
  return static_cast<int>(k);
}
}  // namespace

// The first picture of a GIF (an animation shows its first frame) on its logical screen; the
// transparent colour and the screen outside the frame are transparent.
_cairo_surface* DecodeGif(const std::string& bytes, std::string& err) {
  GifReader r{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
  int code = 0;
  GifFileType* g = DGifOpen(&r, GifRead, &code);
  if (!g) {
    err = std::string("GIF non valido: ") + (GifErrorString(code) ? GifErrorString(code) : "intestazione mancante");
    return nullptr;
  }
  // Closes the GIF on each return below, failures included.
  struct Chiudi {
    GifFileType* g;
    ~Chiudi() {
      int e = 0;
      DGifCloseFile(g, &e);
    }
  } chiudi{g};
  // Prefers giflib's own message and uses the given text when there is none.
  auto fallito = [&](const char* cosa) -> _cairo_surface* {
    const char* m = GifErrorString(g->Error);
    err = std::string("GIF non valido: ") + (m ? m : cosa);
    return nullptr;
  };
  const int64_t sw = g->SWidth, sh = g->SHeight;
  if (!SizeAcceptable(sw, sh)) {
    err = "GIF non valido: " + TooLarge(sw, sh);
    return nullptr;
  }
  // -1 matches no pixel, since colour indices are never negative.
  int trasparente = -1;
  for (;;) {
    GifRecordType tipo = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(g, &tipo) == GIF_ERROR) return fallito("dati troncati");
    if (tipo == TERMINATE_RECORD_TYPE) {
      err = "GIF non valido: nessuna immagine";
      return nullptr;
    }
    if (tipo == EXTENSION_RECORD_TYPE) {
      int codice = 0;
      GifByteType* ext = nullptr;
      // giflib puts the block's length in ext[0] and its data from ext[1] on: flags, two bytes of
      // delay, then the transparent index in ext[4]. That is why a length of at least 4 is
      // required before it is read.
      if (DGifGetExtension(g, &codice, &ext) == GIF_ERROR) return fallito("estensione non valida");
      // The graphic control block before the picture names its transparent colour.
      if (codice == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) trasparente = ext[4];
      // The remaining sub-blocks must be read to their end, or the next record would start in the
      // middle of this one.
      while (ext) {
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return fallito("estensione non valida");
      }
      continue;
    }
    if (tipo != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(g) == GIF_ERROR) return fallito("immagine non valida");
    const GifImageDesc& d = g->Image;
    const int64_t w = d.Width, h = d.Height;
    // The frame's size is independent of the screen's and decides the size of the index buffer, so
    // it needs its own check.
    if (!SizeAcceptable(w, h)) {
      err = "GIF non valido: " + TooLarge(w, h);
      return nullptr;
    }
    // A frame's own colour table takes precedence over the one shared by the file.
    const ColorMapObject* mappa = d.ColorMap ? d.ColorMap : g->SColorMap;
    if (!mappa || !mappa->Colors || mappa->ColorCount <= 0) {
      err = "GIF non valido: tavolozza mancante";
      return nullptr;
    }
    std::vector<GifPixelType> pixel(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Interlaced pictures come in four passes of rows.
    std::vector<int> righe;
    if (d.Interlace) {
      // For 10 rows the file's order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. righe maps
      // this order to positions, so each line lands in its final place.
      const int inizio[4] = {0, 4, 2, 1}, passo[4] = {8, 8, 4, 2};
      for (int k = 0; k < 4; ++k)
        for (int y = inizio[k]; y < h; y += passo[k]) righe.push_back(y);
    } else {
      for (int y = 0; y < h; ++y) righe.push_back(y);
    }
    for (int y : righe)
      if (DGifGetLine(g, pixel.data() + static_cast<size_t>(y) * static_cast<size_t>(w), static_cast<int>(w)) == GIF_ERROR)
        return fallito("dati troncati");
    cairo_surface_t* s = NewSurface(static_cast<int>(sw), static_cast<int>(sh), err);
    if (!s) return nullptr;
    unsigned char* dati = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int64_t y = 0; y < h; ++y) {
      const int64_t ys = y + d.Top;
      // The frame may stick out of the logical screen, and whatever falls outside is cut off, here
      // by rows and below by columns.
      if (ys < 0 || ys >= sh) continue;
      auto* riga = reinterpret_cast<uint32_t*>(dati + static_cast<size_t>(ys) * static_cast<size_t>(stride));
      for (int64_t x = 0; x < w; ++x) {
        const int64_t xs = x + d.Left;
        if (xs < 0 || xs >= sw) continue;
        // A transparent index, or one beyond the colour table, leaves the surface's zero pixel in
        // place, which is fully transparent.
        const int indice = pixel[static_cast<size_t>(y * w + x)];
        if (indice == trasparente || indice >= mappa->ColorCount) continue;
        const GifColorType& c = mappa->Colors[indice];
        riga[xs] = Opaque(c.Red, c.Green, c.Blue);
      }
    }
    cairo_surface_mark_dirty(s);
    return s;
  }
}

_cairo_surface* DecodeBmp(const std::string& bytes, std::string& err) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  auto fail = [&](const std::string& why) -> _cairo_surface* {
    err = "BMP non valido: " + why;
    return nullptr;
  };
  // 26 bytes are the 14-byte file header and the smallest information header, 12 bytes.
  if (size < 26 || p[0] != 'B' || p[1] != 'M') return fail("intestazione mancante");
  uint32_t offBits = U32(p + 10), hdr = U32(p + 14);
  int64_t w, h;
  unsigned bpp, compression = 0, palEntrySize = 4;
  uint64_t clrUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  // The old 12-byte header has 16-bit sides and palette entries of three bytes, without the fourth
  // filler byte.
  if (hdr == 12) {
    w = U16(p + 18);
    h = static_cast<int16_t>(U16(p + 20));
    bpp = U16(p + 24);
    palEntrySize = 3;
  } else if (hdr >= 40 && hdr <= 256) {
    // With at least 40 header bytes present, the fixed fields up to offset 50 can be read.
    if (size < 14 + static_cast<size_t>(hdr)) return fail("intestazione troncata");
    w = static_cast<int32_t>(U32(p + 18));
    h = static_cast<int32_t>(U32(p + 22));
    bpp = U16(p + 28);
    compression = U32(p + 30);
    clrUsed = U32(p + 46);
    if (compression == 3 || compression == 6) {
      // The masks follow a 40-byte header and sit inside the longer ones, at the same place.
      unsigned n = compression == 6 || hdr >= 56 ? 4 : 3;
      // 54 is the 14-byte file header plus 40: three masks need 66 bytes, four need 70.
      if (size < 54 + 4 * n) return fail("maschere di colore mancanti");
      for (unsigned i = 0; i < n; ++i) masks[i] = U32(p + 54 + 4 * i);
    } else if (hdr >= 56) {
      // Longer headers have an alpha mask even without bit fields, at the same offset 66 as the
      // fourth mask above.
      masks[3] = U32(p + 14 + 52);
    }
  } else {
    return fail("intestazione di tipo sconosciuto");
  }
  // A negative height means the rows run from top to bottom. In 64 bits even the smallest 32-bit
  // value can be negated.
  bool topDown = h < 0;
  if (topDown) h = -h;
  if (!SizeAcceptable(w, h)) return fail(TooLarge(w, h));
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return fail("profondità di colore non supportata (" + std::to_string(bpp) + " bit)");
  bool bitfields = compression == 3 || compression == 6;
  if (compression != 0 && !(bitfields && (bpp == 16 || bpp == 32)))
    return fail("compressione non supportata");

  // Palette.
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    // Zero stands for a full palette, and larger counts are cut to what the depth can index, 16
    // entries for 4 bits.
    uint64_t n = clrUsed ? std::min<uint64_t>(clrUsed, 1u << bpp) : (1u << bpp);
    size_t po = 14 + static_cast<size_t>(hdr);
    if (po + n * palEntrySize > size) return fail("tavolozza troncata");
    for (uint64_t i = 0; i < n; ++i) {
      const unsigned char* e = p + po + i * palEntrySize;
      palette.push_back(Opaque(e[2], e[1], e[0]));
    }
  }

  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
  uint64_t rowBytes = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  // Testing offBits first keeps size - offBits from wrapping. This one check covers the source
  // reads of the pixel loop below.
  if (offBits > size || rowBytes * static_cast<uint64_t>(h) > size - offBits) return fail("dati dell'immagine troncati");

  Channel cr, cg, cb, ca;
  if (bpp == 16 || bpp == 32) {
    if (bitfields) {
      cr = Channel(masks[0]), cg = Channel(masks[1]), cb = Channel(masks[2]), ca = Channel(masks[3]);
    } else if (bpp == 16) {
      // Without masks 16-bit pixels are 5-5-5 and the top bit is ignored.
      cr = Channel(0x7C00), cg = Channel(0x03E0), cb = Channel(0x001F);
    } else {
      cr = Channel(0xFF0000), cg = Channel(0xFF00), cb = Channel(0xFF);
      // The top byte is tried as alpha even if the header names no mask; anyAlpha decides later
      // whether it counts.
      ca = Channel(masks[3] ? masks[3] : 0xFF000000u);
    }
  }

  // Only a 32-bit file can carry transparency.
  cairo_surface_t* s =
      NewSurface(static_cast<int>(w), static_cast<int>(h), err, bpp == 32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24);
  if (!s) return nullptr;
  unsigned char* pix = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // 32-bit files often carry an alpha byte of zero that means nothing: transparency counts only
  // when some pixel has it.
  bool anyAlpha = false;
  for (int64_t y = 0; y < h; ++y) {
    // Bottom-up files store the last row first, so y = 0 reads the stored row h - 1.
    const unsigned char* src = p + offBits + rowBytes * static_cast<uint64_t>(topDown ? y : h - 1 - y);
    uint32_t* dst = reinterpret_cast<uint32_t*>(pix + static_cast<size_t>(y) * stride);
    for (int64_t x = 0; x < w; ++x) {
      uint32_t px;
      switch (bpp) {
        case 1:
        case 4:
        case 8: {
          unsigned idx;
          // Smaller depths put the leftmost pixel in the highest bits: at 4 bits, x = 3 is the low
          // half of byte 1.
          if (bpp == 8) idx = src[x];
          else if (bpp == 4) idx = (src[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
          else idx = (src[x / 8] >> (7 - (x & 7))) & 1;
          // A palette shorter than the depth allows can be overrun by an index, which then shows
          // as black.
          px = idx < palette.size() ? palette[idx] : Opaque(0, 0, 0);
          break;
        }
        case 16: {
          uint32_t v = U16(src + 2 * x);
          px = Opaque(cr.Get(v), cg.Get(v), cb.Get(v));
          break;
        }
        case 24:
          px = Opaque(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
          break;
        default: {
          uint32_t v = U32(src + 4 * x);
          unsigned a = ca.Get(v);
          if (a != 0) anyAlpha = true;
          // Unpremultiplied for now: whether the alpha is real is known only at the end.
          px = (a << 24) | (cr.Get(v) << 16) | (cg.Get(v) << 8) | cb.Get(v);
        }
      }
      dst[x] = px;
    }
  }
  if (bpp == 32) {
    // Now premultiply, or make every pixel opaque when the alpha channel was all zero.
    for (int64_t y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(pix + static_cast<size_t>(y) * stride);
      for (int64_t x = 0; x < w; ++x) {
        uint32_t v = row[x];
        // Without real alpha 255 is used, so Premultiply leaves the colours unchanged and fills
        // the top byte.
        unsigned a = anyAlpha ? v >> 24 : 255;
        row[x] = Premultiply((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, a);
      }
    }
    // The surface was created as ARGB32 before the alpha was known, so an opaque picture moves to
    // RGB24. The first surface is destroyed even when the copy fails and null is returned.
    if (!anyAlpha) {
      cairo_surface_mark_dirty(s);
      cairo_surface_t* opaque = OpaqueCopy(s, err);
      cairo_surface_destroy(s);
      return opaque;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// ---------------- encoders ----------------

bool EncodeJpeg(_cairo_surface* s, int quality, std::string& out, std::string& err) {
  FlushForReading(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  if (w <= 0 || h <= 0) {
    err = "immagine vuota";
    return false;
  }
  JpegEncoded e;
  bool ok = EncodeJpegInner(cairo_image_surface_get_data(s), w, h, cairo_image_surface_get_stride(s), quality, &e);
  // out is replaced only on success; after an error it keeps its previous contents.
  if (ok) out.assign(reinterpret_cast<const char*>(e.dest.buf), e.dest.used);
  else err = std::string("JPEG: ") + e.msg;
  std::free(e.dest.buf);
  return ok;
}

bool EncodePng(_cairo_surface* s, std::string& out, std::string& err) {
  // PngWrite appends, so old contents must go first. After an error out may hold part of a file.
  out.clear();
  FlushForReading(s);
  if (cairo_image_surface_get_width(s) <= 0 || cairo_image_surface_get_height(s) <= 0) {
    err = "immagine vuota";
    return false;
  }
  cairo_status_t st = cairo_surface_write_to_png_stream(s, PngWrite, &out);
  if (st != CAIRO_STATUS_SUCCESS) {
    err = std::string("PNG: ") + cairo_status_to_string(st);
    return false;
  }
  return true;
}

bool EncodeBmp(_cairo_surface* s, TPixelFormat format, std::string& out, std::string& err) {
  FlushForReading(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  if (w <= 0 || h <= 0) {
    err = "immagine vuota";
    return false;
  }
  const unsigned char* pix = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // Formats not named here are written with 32 bits.
  unsigned bpp = format == pf1bit ? 1 : format == pf8bit ? 8 : format == pf16bit ? 16 : format == pf24bit ? 24 : 32;
  uint32_t colours = bpp == 1 ? 2 : bpp == 8 ? 256 : 0;
  uint32_t extra = bpp == 16 ? 12 : colours * 4;  // 5-6-5 masks or the palette
  uint64_t rowBytes = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  uint64_t imageBytes = rowBytes * static_cast<uint64_t>(h);
  // Where the pixels begin: 54 for 24 and 32 bits, 62 for 1 bit, 66 for 16 bits and 1078 for 8
  // bits.
  uint32_t offBits = 14 + 40 + extra;
  out.clear();
  out.reserve(offBits + imageBytes);
  out += "BM";
  Put32(out, static_cast<uint32_t>(offBits + imageBytes));
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));  // bottom-up rows
  Put16(out, 1);
  Put16(out, bpp);
  // 3 announces the bit masks written below. Without them 16-bit pixels would be read as 5-5-5, as
  // DecodeBmp does.
  Put32(out, bpp == 16 ? 3 : 0);
  Put32(out, static_cast<uint32_t>(imageBytes));
  Put32(out, 3780);  // 96 dots per inch
  Put32(out, 3780);
  Put32(out, colours);
  Put32(out, 0);
  // Built once, at the first call, and shared by later ones.
  static const Palette8 pal8;
  if (bpp == 16) {
    Put32(out, 0xF800);
    Put32(out, 0x07E0);
    Put32(out, 0x001F);
  } else if (bpp == 1) {
    Put32(out, 0x000000);
    Put32(out, 0xFFFFFF);
  } else if (bpp == 8) {
    for (int i = 0; i < 256; ++i) {
      // BMP palette entries are blue, green, red and a zero byte.
      out += static_cast<char>(pal8.rgb[i][2]);
      out += static_cast<char>(pal8.rgb[i][1]);
      out += static_cast<char>(pal8.rgb[i][0]);
      out += '\0';
    }
  }
  std::string row(rowBytes, '\0');
  for (int y = h - 1; y >= 0; --y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(pix + static_cast<size_t>(y) * stride);
    // The 1-bit case only sets bits, so those of the previous row must be cleared; it also keeps
    // the padding at zero.
    std::fill(row.begin(), row.end(), '\0');
    unsigned char* d = reinterpret_cast<unsigned char*>(row.data());
    for (int x = 0; x < w; ++x) {
      uint8_t r, g, b, a;
      if (bpp == 32) {
        // The file gets plain colours next to their alpha, which DecodeBmp premultiplies again on
        // reading. The other depths have no alpha and are laid on white instead.
        Unpremultiply(src[x], r, g, b, a);
        d[4 * x] = b, d[4 * x + 1] = g, d[4 * x + 2] = r, d[4 * x + 3] = a;
        continue;
      }
      OnWhite(src[x], r, g, b);
      switch (bpp) {
        case 24:
          d[3 * x] = b, d[3 * x + 1] = g, d[3 * x + 2] = r;
          break;
        case 16: {
          // Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 0xF800 | 0x0400 = 0xFC00.
          unsigned v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
          d[2 * x] = static_cast<unsigned char>(v & 0xFF), d[2 * x + 1] = static_cast<unsigned char>(v >> 8);
          break;
        }
        case 8:
          d[x] = pal8.Nearest(r, g, b);
          break;
        // The weights add up to 1000, so grey 128 just reaches 128000 and 127 does not. The
        // leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1.
        default:
          // Light pixels become white, dark ones black (luminance at half way).
          if (r * 299 + g * 587 + b * 114 >= 128000) d[x / 8] |= static_cast<unsigned char>(0x80 >> (x & 7));
      }
    }
    out += row;
  }
  return true;
}

// ---------------- JPEG data kept with a surface ----------------

void AttachJpegData(_cairo_surface* s, const std::string& bytes) {
  // cairo keeps the pointer, not the bytes, so the surface needs its own copy, deleted by the
  // callback when cairo drops the data. If attaching fails the copy is still ours to delete, and
  // the surface merely goes without its JPEG data.
  auto* copy = new std::string(bytes);
  cairo_status_t st = cairo_surface_set_mime_data(
      s, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(copy->data()), copy->size(),
      [](void* d) { delete static_cast<std::string*>(d); }, copy);
  if (st != CAIRO_STATUS_SUCCESS) {
    delete copy;
    return;
  }
  // The same picture read again (a layout's logo on every page) has the same bytes: with one id
  // the PDF embeds it once instead of once per reading.
  uint64_t h = 1469598103934665603ULL;
  // Each byte is mixed in by xor and multiplication, wrapping modulo 2^64. The id joins the length
  // to this hash, so it depends on the contents alone.
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
  auto* id = new std::string("qorjpeg-" + std::to_string(bytes.size()) + "-" + std::to_string(h));
  st = cairo_surface_set_mime_data(
      s, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const unsigned char*>(id->data()), id->size(),
      [](void* d) { delete static_cast<std::string*>(d); }, id);
  // A missing id is no error: the JPEG data stays attached.
  if (st != CAIRO_STATUS_SUCCESS) delete id;
}

// A flush makes cairo discard attached mime data, so a surface that still carries its JPEG bytes
// is not flushed; otherwise merely encoding it would lose them. Image surfaces keep their pixels
// in memory, where they can be read directly.
void FlushForReading(_cairo_surface* s) {
  const unsigned char* data = nullptr;
  unsigned long len = 0;
  cairo_surface_get_mime_data(s, CAIRO_MIME_TYPE_JPEG, &data, &len);
  if (!data) cairo_surface_flush(s);
}

// Copies the bytes, since the pointer belongs to the surface. Without attached data it returns
// false and leaves bytes untouched.
bool GetJpegData(_cairo_surface* s, std::string& bytes) {
  const unsigned char* data = nullptr;
  unsigned long len = 0;
  cairo_surface_get_mime_data(s, CAIRO_MIME_TYPE_JPEG, &data, &len);
  if (!data) return false;
  bytes.assign(reinterpret_cast<const char*>(data), len);
  return true;
}

}  // namespace gfxcodec
