#include "platform/gfx/GfxTypes.h"

TColor ResolveColor(TColor c) {
  if ((c & 0xFF000000u) != 0xFF000000u) return c & 0x00FFFFFFu;
  // The classic Windows scheme, so drawn controls look as their layouts were designed.
  static const TColor sys[] = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
      0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
      0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
      0xE1FFFF};
  unsigned i = c & 0xFF;
  return i < sizeof(sys) / sizeof(sys[0]) ? sys[i] : 0;
}
