#pragma once
// Field-by-field access to stored records: little-endian numbers and length-prefixed byte strings
// at fixed offsets. Records are never copied to disk from a C++ struct: padding and layout must
// not decide the file format.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

// The readers of a stored record's fields, over whatever holds its bytes: D::Byte(off, n) gives
// the n bytes at off, or throws past the end of the record.
template <class D>
class LettoreCampi {
 public:
  uint8_t U8(size_t off) const { return static_cast<uint8_t>(At(off, 1)[0]); }
  int16_t I16(size_t off) const { return static_cast<int16_t>(Le<uint16_t>(off)); }
  uint16_t U16(size_t off) const { return Le<uint16_t>(off); }
  int32_t I32(size_t off) const { return static_cast<int32_t>(Le<uint32_t>(off)); }
  uint32_t U32(size_t off) const { return Le<uint32_t>(off); }
  double F64(size_t off) const {
    uint64_t v = Le<uint64_t>(off);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  // A byte string of capacity `cap` at off: a length byte, then cap bytes. A length beyond the
  // capacity (a damaged record) is cut to the capacity.
  std::string Str(size_t off, size_t cap) const { return std::string(Vista(off, cap)); }
  // The same text in place, for readers that assign it into a string they keep (no allocation
  // when its room suffices).
  std::string_view Vista(size_t off, size_t cap) const {
    const char* p = At(off, cap + 1);
    size_t n = static_cast<uint8_t>(p[0]);
    if (n > cap) n = cap;
    return std::string_view(p + 1, n);
  }
  // A character (a status byte such as 'N', 'A', 'R').
  char Chr(size_t off) const { return At(off, 1)[0]; }
  bool Bool(size_t off) const { return U8(off) != 0; }

 private:
  const char* At(size_t off, size_t n) const { return static_cast<const D*>(this)->Byte(off, n); }
  template <class T>
  T Le(size_t off) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(At(off, sizeof(T)));
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(p[i]) << (8 * i);
    return v;
  }
};

class TRecBuf : public LettoreCampi<TRecBuf> {
 public:
  explicit TRecBuf(size_t size = 0) : b_(size, '\0') {}
  explicit TRecBuf(std::string bytes) : b_(std::move(bytes)) {}

  size_t Size() const { return b_.size(); }
  const std::string& Bytes() const { return b_; }
  std::string& Bytes() { return b_; }
  char* Data() { return b_.data(); }
  void Clear() { std::fill(b_.begin(), b_.end(), '\0'); }
  const char* Byte(size_t off, size_t n) const {
    if (off + n > b_.size()) throw std::out_of_range("Campo oltre la fine del record");
    return b_.data() + off;
  }

  void SetU8(size_t off, uint8_t v) { Mut(off, 1)[0] = static_cast<char>(v); }
  void SetI16(size_t off, int16_t v) { PutLe<uint16_t>(off, static_cast<uint16_t>(v)); }
  void SetU16(size_t off, uint16_t v) { PutLe<uint16_t>(off, v); }
  void SetI32(size_t off, int32_t v) { PutLe<uint32_t>(off, static_cast<uint32_t>(v)); }
  void SetU32(size_t off, uint32_t v) { PutLe<uint32_t>(off, v); }
  void SetF64(size_t off, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    PutLe<uint64_t>(off, v);
  }
  // Writes at most cap bytes of s; the bytes past the length are zeroed.
  void SetStr(size_t off, size_t cap, const std::string& s) {
    char* p = Mut(off, cap + 1);
    size_t n = s.size() < cap ? s.size() : cap;
    if (n > 255) n = 255;
    p[0] = static_cast<char>(n);
    std::memcpy(p + 1, s.data(), n);
    std::memset(p + 1 + n, 0, cap - n);
  }
  void SetChr(size_t off, char c) { Mut(off, 1)[0] = c; }
  void SetBool(size_t off, bool v) { SetU8(off, v ? 1 : 0); }

 private:
  char* Mut(size_t off, size_t n) {
    if (off + n > b_.size()) throw std::out_of_range("Campo oltre la fine del record");
    return b_.data() + off;
  }
  template <class T>
  void PutLe(size_t off, T v) {
    unsigned char* p = reinterpret_cast<unsigned char*>(Mut(off, sizeof(T)));
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
  }
  std::string b_;
};

// A stored record read where it lies (a block of records read from a file), without a copy.
class TVistaRecord : public LettoreCampi<TVistaRecord> {
 public:
  TVistaRecord(const char* dati, size_t size) : p_(dati), n_(size) {}
  explicit TVistaRecord(const TRecBuf& b) : p_(b.Bytes().data()), n_(b.Size()) {}
  size_t Size() const { return n_; }
  const char* Byte(size_t off, size_t n) const {
    if (off + n > n_) throw std::out_of_range("Campo oltre la fine del record");
    return p_ + off;
  }

 private:
  const char* p_;
  size_t n_;
};
