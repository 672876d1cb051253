#pragma once
// Picture file formats behind TBitmap and TPicture (internal to platform/gfx).
// Decoders return a new cairo image surface, or nullptr with a message in err; they never trust a
// size or an offset read from the file. A picture without transparency (JPEG, BMP without an alpha
// channel) comes as RGB24 with every pixel's unused byte 0xFF, so its bytes read the same as opaque
// ARGB32; cairo knows such a surface is opaque and draws it without scanning it each time.
#include <string>

#include "platform/gfx/Graphics.h"

struct _cairo_surface;

namespace gfxcodec {

// Whole files; paths are Windows-1252. False with a message when the file cannot be read / written.
bool ReadFile(const std::string& path, std::string& bytes, std::string& err);
bool WriteFile(const std::string& path, const std::string& bytes, std::string& err);

_cairo_surface* DecodeJpeg(const std::string& bytes, std::string& err);
_cairo_surface* DecodePng(const std::string& bytes, std::string& err);
_cairo_surface* DecodeBmp(const std::string& bytes, std::string& err);
_cairo_surface* DecodeGif(const std::string& bytes, std::string& err);

// The surface must be an ARGB32 image surface or an opaque RGB24 one as above. Encoders return
// false with a message on failure.
bool EncodeJpeg(_cairo_surface* s, int quality, std::string& out, std::string& err);
bool EncodePng(_cairo_surface* s, std::string& out, std::string& err);
bool EncodeBmp(_cairo_surface* s, TPixelFormat format, std::string& out, std::string& err);

// Keeps the original bytes of a JPEG with its decoded surface (PDF output embeds them as they are,
// and an unchanged picture saves them back); drawing on the surface drops them.
void AttachJpegData(_cairo_surface* s, const std::string& bytes);
bool GetJpegData(_cairo_surface* s, std::string& bytes);
// Makes the pixels safe to read. cairo's flush forgets the JPEG bytes, so a surface that still has
// them (nothing drawn on it since it was read) is left alone: it has nothing pending.
void FlushForReading(_cairo_surface* s);

}  // namespace gfxcodec
