#pragma once
// Tables of stored formats: each record or line file is described once, as a table of its fields
// in stored order, and that one table drives both the reader and the writer, so load and save
// cannot drift apart and the table reads as the format's documentation.
//
// Fixed binary records (CampoRecord): per field the offset, the kind (i16 u16 i32 u32 u8 char f32
// f64, sN = a length byte and N bytes, reserved bytes written as zeros), an array's count and
// step, the member it holds and an optional range a number read is kept within. Numbers are
// little-endian. ControllaTabellaRecord proves, at compile time where the table is constexpr,
// that the fields follow one another without overlap and cover every byte of the record.
//
// Line files (RigaRecord): one value per line in file order: flag, inverted flag, integer (with an
// optional range or rule), real, text (written cleaned or only without control characters),
// reserved or empty line, or a line with reading and writing of its own. The reader and the writer
// take a line source and sink (the archive units' LettoreRighe and ScrittoreRighe, the settings
// files' LettoreParametri and ScrittoreParametri), so the table knows no file and no number format.
//
// Members are named by member pointers: `Campo<&RecTestataDoc::GiornoDoc>(313)`; the settings
// files, whose lines hold program-wide variables, name a variable and its member:
// `Riga<&ParametriSys, &RecParametriSys::IvaDefault>()`.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "archive/qoRecBuf.h"

// ---------------------------------------------------------------------------------------------
// Members reached through a member pointer given as a template argument

namespace qorec {

// A C array or a std::array member is a series of elements; anything else is one value.
template <class T>
struct Serie_ {
  using Valore = T;
  static constexpr size_t Elementi = 1;
};
template <class T, size_t K>
struct Serie_<T[K]> {
  using Valore = T;
  static constexpr size_t Elementi = K;
};
template <class T, size_t K>
struct Serie_<std::array<T, K>> {
  using Valore = T;
  static constexpr size_t Elementi = K;
};

template <auto... M>
struct Membro;
template <class R, class T, T R::*M>
struct Membro<M> {
  using Record = R;
  using Valore = typename Serie_<T>::Valore;
  static constexpr size_t Elementi = Serie_<T>::Elementi;
  static void* Punta(R& r, size_t i) {
    if constexpr (Elementi > 1)
      return &(r.*M)[i];
    else
      return &(r.*M);
  }
};
// A member of a member: Membro<&RecArchivio::DAT, &REC_DATILOC::GestFotoOk>.
template <class R, class S, S R::*M1, class T, T S::*M2>
struct Membro<M1, M2> {
  using Record = R;
  using Valore = typename Serie_<T>::Valore;
  static constexpr size_t Elementi = Serie_<T>::Elementi;
  static void* Punta(R& r, size_t i) {
    if constexpr (Elementi > 1)
      return &((r.*M1).*M2)[i];
    else
      return &((r.*M1).*M2);
  }
};

// A program-wide variable, or a member of one (element i of an array): the lines of the settings
// files name such variables, not the members of one record. Their tables fill Globali, which
// holds nothing: Membro<&ParametriSys, &RecParametriSys::IvaDefault>.
struct Globali {};
template <class T, T* G>
struct Membro<G> {
  using Record = Globali;
  using Valore = typename Serie_<T>::Valore;
  static constexpr size_t Elementi = Serie_<T>::Elementi;
  static void* Punta(Globali&, size_t i) {
    if constexpr (Elementi > 1)
      return &(*G)[i];
    else
      return G;
  }
};
template <class S, S* G, class T, T S::*M>
struct Membro<G, M> {
  using Record = Globali;
  using Valore = typename Serie_<T>::Valore;
  static constexpr size_t Elementi = Serie_<T>::Elementi;
  static void* Punta(Globali&, size_t i) {
    if constexpr (Elementi > 1)
      return &(G->*M)[i];
    else
      return &(G->*M);
  }
};

}  // namespace qorec

using qorec::Globali;

// ---------------------------------------------------------------------------------------------
// Fixed binary records

enum class TipoCampo : uint8_t { I16, U16, I32, U32, U8, Car, F32, F64, Testo, Riservato };

template <class R>
struct CampoRecord {
  size_t Offset = 0;
  TipoCampo Tipo = TipoCampo::Riservato;
  size_t Capacita = 0;     // sN: N; reserved: the bytes
  size_t Elementi = 1;     // an array member: its elements, Passo bytes apart
  size_t Passo = 0;
  void* (*Punta)(R&, size_t) = nullptr;
  bool Limitato = false;   // a number read is kept within Minimo..Massimo
  double Minimo = 0, Massimo = 0;

  // Bytes of one element as stored.
  constexpr size_t Dimensione() const {
    switch (Tipo) {
      case TipoCampo::I16:
      case TipoCampo::U16: return 2;
      case TipoCampo::I32:
      case TipoCampo::U32:
      case TipoCampo::F32: return 4;
      case TipoCampo::U8:
      case TipoCampo::Car: return 1;
      case TipoCampo::F64: return 8;
      case TipoCampo::Testo: return Capacita + 1;
      case TipoCampo::Riservato: return Capacita;
    }
    return 0;
  }
  constexpr size_t Fine() const { return Offset + (Elementi - 1) * Passo + Dimensione(); }
  constexpr CampoRecord Limiti(double minimo, double massimo) const {
    CampoRecord c = *this;
    c.Limitato = true;
    c.Minimo = minimo;
    c.Massimo = massimo;
    return c;
  }
};

namespace qorec {

template <class T>
constexpr TipoCampo TipoDi() {
  if constexpr (std::is_same_v<T, int16_t>) return TipoCampo::I16;
  else if constexpr (std::is_same_v<T, uint16_t>) return TipoCampo::U16;
  else if constexpr (std::is_same_v<T, int32_t>) return TipoCampo::I32;
  else if constexpr (std::is_same_v<T, uint32_t>) return TipoCampo::U32;
  else if constexpr (std::is_same_v<T, uint8_t>) return TipoCampo::U8;
  else if constexpr (std::is_same_v<T, char>) return TipoCampo::Car;
  else if constexpr (std::is_same_v<T, float>) return TipoCampo::F32;
  else if constexpr (std::is_same_v<T, double>) return TipoCampo::F64;
  else if constexpr (std::is_same_v<T, std::string>) return TipoCampo::Testo;
  else static_assert(!sizeof(T), "tipo di campo non memorizzabile");
}

template <class T, class R>
T Entro(T v, const CampoRecord<R>& c) {
  if (!c.Limitato) return v;
  // NaN compares false both ways and becomes the minimum.
  const double d = static_cast<double>(v);
  if (!(d >= c.Minimo)) return static_cast<T>(c.Minimo);
  if (d > c.Massimo) return static_cast<T>(c.Massimo);
  return v;
}

}  // namespace qorec

// A number or character member, its kind from its type.
template <auto M>
constexpr CampoRecord<typename qorec::Membro<M>::Record> Campo(size_t offset) {
  using Mb = qorec::Membro<M>;
  static_assert(Mb::Elementi == 1, "una serie va descritta con Serie");
  static_assert(!std::is_same_v<typename Mb::Valore, std::string>, "un testo va descritto con Testo");
  return {offset, qorec::TipoDi<typename Mb::Valore>(), 0, 1, 0, &Mb::Punta};
}
// A text member stored as sN.
template <auto M>
constexpr CampoRecord<typename qorec::Membro<M>::Record> Testo(size_t offset, size_t capacita) {
  using Mb = qorec::Membro<M>;
  static_assert(std::is_same_v<typename Mb::Valore, std::string> && Mb::Elementi == 1);
  return {offset, TipoCampo::Testo, capacita, 1, 0, &Mb::Punta};
}
// An array member: its elements from offset on, passo bytes apart; texts stored as sN.
template <auto M>
constexpr CampoRecord<typename qorec::Membro<M>::Record> Serie(size_t offset, size_t passo, size_t capacita = 0) {
  using Mb = qorec::Membro<M>;
  static_assert(Mb::Elementi > 1, "non e' una serie");
  return {offset, qorec::TipoDi<typename Mb::Valore>(), capacita, Mb::Elementi, passo, &Mb::Punta};
}
// Bytes not kept in memory: ignored when read, written as zeros.
template <class R>
constexpr CampoRecord<R> Riservato(size_t offset, size_t byte) {
  return {offset, TipoCampo::Riservato, byte, 1, 0, nullptr};
}

// True when the fields lie in offset order inside a record of `dimensione` bytes, an array's
// elements do not overlap, and every byte belongs to exactly one field.
template <class R, size_t N>
constexpr bool ControllaTabellaRecord(const CampoRecord<R> (&t)[N], size_t dimensione) {
  size_t pos = 0;
  for (const CampoRecord<R>& c : t) {
    if (c.Offset != pos) return false;
    if (c.Elementi > 1 && c.Passo != c.Dimensione()) return false;
    if (c.Tipo == TipoCampo::Testo && (c.Capacita == 0 || c.Capacita > 255)) return false;
    pos = c.Fine();
  }
  return pos == dimensione;
}

// True when every field of `parte` is, offset, kind, size and member alike, a field of `intera`,
// in offset order: a narrow reader of part of a record then decodes as the whole reader does.
template <class R, size_t N, size_t M>
constexpr bool SottoinsiemeTabellaRecord(const CampoRecord<R> (&parte)[N], const CampoRecord<R> (&intera)[M]) {
  size_t j = 0;
  for (const CampoRecord<R>& c : parte) {
    while (j < M && intera[j].Offset < c.Offset) ++j;
    if (j == M) return false;
    const CampoRecord<R>& d = intera[j];
    if (d.Offset != c.Offset || d.Tipo != c.Tipo || d.Capacita != c.Capacita || d.Elementi != c.Elementi ||
        d.Passo != c.Passo || d.Punta != c.Punta || d.Limitato != c.Limitato || d.Minimo != c.Minimo ||
        d.Massimo != c.Massimo)
      return false;
    ++j;
  }
  return true;
}

namespace qorec {

// Field c (every element of it) from the record into r.
template <class R, class B>
[[gnu::always_inline]] inline void LeggiCampo(const B& b, R& r, const CampoRecord<R>& c) {
  for (size_t i = 0; i < c.Elementi; ++i) {
    const size_t o = c.Offset + i * c.Passo;
    void* p = c.Punta ? c.Punta(r, i) : nullptr;
    switch (c.Tipo) {
      case TipoCampo::I16: *static_cast<int16_t*>(p) = Entro(b.I16(o), c); break;
      case TipoCampo::U16: *static_cast<uint16_t*>(p) = Entro(b.U16(o), c); break;
      case TipoCampo::I32: *static_cast<int32_t*>(p) = Entro(b.I32(o), c); break;
      case TipoCampo::U32: *static_cast<uint32_t*>(p) = Entro(b.U32(o), c); break;
      case TipoCampo::U8: *static_cast<uint8_t*>(p) = Entro(b.U8(o), c); break;
      case TipoCampo::Car: *static_cast<char*>(p) = b.Chr(o); break;
      case TipoCampo::F32: *static_cast<float*>(p) = Entro(std::bit_cast<float>(b.U32(o)), c); break;
      case TipoCampo::F64: *static_cast<double*>(p) = Entro(b.F64(o), c); break;
      case TipoCampo::Testo: static_cast<std::string*>(p)->assign(b.Vista(o, c.Capacita)); break;
      case TipoCampo::Riservato: break;
    }
  }
}

template <const auto& T, class R, class B, size_t... I>
[[gnu::always_inline]] inline void LeggiCampiFissi(const B& b, R& r, std::index_sequence<I...>) {
  (LeggiCampo(b, r, T[I]), ...);
}

}  // namespace qorec

// Every field from the record (a TRecBuf, or a TVistaRecord on bytes read elsewhere) into r.
template <class R, size_t N, class B>
void LeggiRecordTabella(const B& b, R& r, const CampoRecord<R> (&t)[N]) {
  for (const CampoRecord<R>& c : t) qorec::LeggiCampo(b, r, c);
}

// The same for a constexpr table, each field read by code of its own (its offset, kind and member
// known where it is compiled): for the walks that decode many thousand records.
template <const auto& T, class R, class B>
void LeggiRecordTabellaFissa(const B& b, R& r) {
  qorec::LeggiCampiFissi<T>(b, r, std::make_index_sequence<std::size(T)>());
}

namespace qorec {

// Field c (every element of it) of r into the record b (a TRecBuf, or a TScritturaRecord on a
// buffer of the caller's).
template <class R, class B>
[[gnu::always_inline]] inline void ScriviCampo(const R& r, B& b, const CampoRecord<R>& c) {
  // The members are only read; the accessor is shared with the reader.
  R& m = const_cast<R&>(r);
  for (size_t i = 0; i < c.Elementi; ++i) {
    const size_t o = c.Offset + i * c.Passo;
    const void* p = c.Punta ? c.Punta(m, i) : nullptr;
    switch (c.Tipo) {
      case TipoCampo::I16: b.SetI16(o, *static_cast<const int16_t*>(p)); break;
      case TipoCampo::U16: b.SetU16(o, *static_cast<const uint16_t*>(p)); break;
      case TipoCampo::I32: b.SetI32(o, *static_cast<const int32_t*>(p)); break;
      case TipoCampo::U32: b.SetU32(o, *static_cast<const uint32_t*>(p)); break;
      case TipoCampo::U8: b.SetU8(o, *static_cast<const uint8_t*>(p)); break;
      case TipoCampo::Car: b.SetChr(o, *static_cast<const char*>(p)); break;
      case TipoCampo::F32: b.SetU32(o, std::bit_cast<uint32_t>(*static_cast<const float*>(p))); break;
      case TipoCampo::F64: b.SetF64(o, *static_cast<const double*>(p)); break;
      case TipoCampo::Testo: b.SetStr(o, c.Capacita, *static_cast<const std::string*>(p)); break;
      case TipoCampo::Riservato:
        for (size_t k = 0; k < c.Capacita; ++k) b.SetU8(o + k, 0);
        break;
    }
  }
}

template <const auto& T, class R, class B, size_t... I>
[[gnu::always_inline]] inline void ScriviCampiFissi(const R& r, B& b, std::index_sequence<I...>) {
  (ScriviCampo(r, b, T[I]), ...);
}

// Bytes of a record that a table describes: the end of its last field.
template <class R, size_t N>
constexpr size_t DimensioneTabella(const CampoRecord<R> (&t)[N]) {
  return t[N - 1].Fine();
}

}  // namespace qorec

// A whole record's bytes in memory of the caller's, read (TVistaIntera) or written
// (TScritturaRecord) with no check per field: the size is the table's, checked where the table is
// built (ControllaTabellaRecord) and given by the caller once for the whole record, so the walks
// over many thousand records pay nothing per field.
class TVistaIntera : public LettoreCampi<TVistaIntera> {
 public:
  explicit TVistaIntera(const char* dati) : p_(dati) {}
  const char* Byte(size_t off, size_t) const { return p_ + off; }

 private:
  const char* p_;
};

class TScritturaRecord {
 public:
  explicit TScritturaRecord(char* dati) : p_(dati) {}
  void SetU8(size_t off, uint8_t v) { p_[off] = static_cast<char>(v); }
  void SetI16(size_t off, int16_t v) { Le<uint16_t>(off, static_cast<uint16_t>(v)); }
  void SetU16(size_t off, uint16_t v) { Le<uint16_t>(off, v); }
  void SetI32(size_t off, int32_t v) { Le<uint32_t>(off, static_cast<uint32_t>(v)); }
  void SetU32(size_t off, uint32_t v) { Le<uint32_t>(off, v); }
  void SetF64(size_t off, double d) { Le<uint64_t>(off, std::bit_cast<uint64_t>(d)); }
  void SetChr(size_t off, char c) { p_[off] = c; }
  // As TRecBuf::SetStr: at most cap bytes of s after its length byte, the rest zeros.
  void SetStr(size_t off, size_t cap, const std::string& s) {
    char* p = p_ + off;
    size_t n = s.size() < cap ? s.size() : cap;
    if (n > 255) n = 255;
    p[0] = static_cast<char>(n);
    std::memcpy(p + 1, s.data(), n);
    std::memset(p + 1 + n, 0, cap - n);
  }

 private:
  template <class T>
  void Le(size_t off, T v) {
    unsigned char* p = reinterpret_cast<unsigned char*>(p_ + off);
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
  }
  char* p_;
};

// Every field of r into the record, which must already have its size; every byte is written
// (texts past their length and reserved bytes as zeros).
template <class R, size_t N>
void ScriviRecordTabella(const R& r, TRecBuf& b, const CampoRecord<R> (&t)[N]) {
  for (const CampoRecord<R>& c : t) qorec::ScriviCampo(r, b, c);
}

// The same for a constexpr table, each field written by code of its own, into the
// DimensioneTabella(T) bytes at dati: for the saves that encode many thousand records.
template <const auto& T, class R>
void ScriviRecordTabellaFissa(const R& r, char* dati) {
  TScritturaRecord b(dati);
  qorec::ScriviCampiFissi<T>(r, b, std::make_index_sequence<std::size(T)>());
}

// ---------------------------------------------------------------------------------------------
// Line files

enum class TipoRiga : uint8_t {
  Flag,           // "1"/"0"; above 0 is true
  FlagInvertito,  // "0" for true, "1" for false; only 0 reads true
  FlagInvertitoNonPositivo,  // written as FlagInvertito; 0 or less reads true
  Intero,
  InteroSenzaSegno,  // an unsigned 32-bit member (a colour) kept as the signed integer the file holds
  Reale,          // written in the file's real form
  Testo,          // written without control characters, blanks kept; read whole
  TestoPulito,    // written trimmed and cleaned; read whole
  Riservato,      // read and ignored; written "0"
  Vuota,          // read and ignored; written empty
  Proprio,        // the entry's own reading and writing
  ProprioElemento,  // element i of a series read and written by the entry's own pair
};

// C is what the lines fill (a record, a descriptor); the accessor reaches the member (element i
// of an array) from it.
template <class C>
struct RigaRecord {
  TipoRiga Tipo = TipoRiga::Riservato;
  void* (*Punta)(C&, size_t) = nullptr;
  size_t Primo = 0, Righe = 1;  // an array member: elements Primo .. Primo + Righe - 1, one a line
  bool Limitato = false;         // an integer read is kept within Minimo..Massimo
  int Minimo = 0, Massimo = 0;
  int (*Regola)(int valore, bool& errore) = nullptr;     // an integer read goes through it
  size_t Capacita = 0;           // a text read is cut to this many characters (0: whole)
  void (*LeggiProprio)(C&, const std::string&, bool& errore) = nullptr;
  std::string (*ScriviProprio)(const C&) = nullptr;
  void (*LeggiElemento)(C&, size_t i, const std::string&, bool& errore) = nullptr;
  std::string (*ScriviElemento)(const C&, size_t i) = nullptr;

  constexpr RigaRecord Limiti(int minimo, int massimo) const {
    RigaRecord r = *this;
    r.Limitato = true;
    r.Minimo = minimo;
    r.Massimo = massimo;
    return r;
  }
  constexpr RigaRecord ConRegola(int (*regola)(int, bool&)) const {
    RigaRecord r = *this;
    r.Regola = regola;
    return r;
  }
  constexpr RigaRecord Taglia(size_t capacita) const {
    RigaRecord r = *this;
    r.Capacita = capacita;
    return r;
  }
};

namespace qorec {
template <class T>
constexpr TipoRiga TipoRigaDi() {
  if constexpr (std::is_same_v<T, bool>) return TipoRiga::Flag;
  else if constexpr (std::is_same_v<T, int32_t>) return TipoRiga::Intero;
  else if constexpr (std::is_same_v<T, uint32_t>) return TipoRiga::InteroSenzaSegno;
  else if constexpr (std::is_same_v<T, double>) return TipoRiga::Reale;
  else if constexpr (std::is_same_v<T, std::string>) return TipoRiga::TestoPulito;
  else static_assert(!sizeof(T), "tipo di riga non memorizzabile");
}
}  // namespace qorec

// A member line, its kind from its type (bool flag, integer, real, cleaned text); an array member
// gives the lines of its elements primo..ultimo.
template <auto... M>
constexpr RigaRecord<typename qorec::Membro<M...>::Record> Riga() {
  using Mb = qorec::Membro<M...>;
  static_assert(Mb::Elementi == 1);
  return {qorec::TipoRigaDi<typename Mb::Valore>(), &Mb::Punta};
}
template <auto... M>
constexpr RigaRecord<typename qorec::Membro<M...>::Record> Riga(TipoRiga tipo) {
  using Mb = qorec::Membro<M...>;
  return {tipo, &Mb::Punta};
}
template <auto... M>
constexpr RigaRecord<typename qorec::Membro<M...>::Record> RigaElemento(size_t i, TipoRiga tipo) {
  using Mb = qorec::Membro<M...>;
  return {tipo, &Mb::Punta, i, 1};
}
template <auto... M>
constexpr RigaRecord<typename qorec::Membro<M...>::Record> RigheSerie(size_t primo, size_t ultimo, TipoRiga tipo) {
  using Mb = qorec::Membro<M...>;
  return {tipo, &Mb::Punta, primo, ultimo - primo + 1};
}
// Lines reached through an accessor of their own (a global table indexed by the record, say).
template <class C>
constexpr RigaRecord<C> RigheAccesso(void* (*punta)(C&, size_t), size_t primo, size_t ultimo, TipoRiga tipo) {
  return {tipo, punta, primo, ultimo - primo + 1};
}
template <class C>
constexpr RigaRecord<C> RigaRiservata() {
  return {TipoRiga::Riservato};
}
template <class C>
constexpr RigaRecord<C> RigaVuota() {
  return {TipoRiga::Vuota};
}
template <class C>
constexpr RigaRecord<C> RigaPropria(void (*leggi)(C&, const std::string&, bool&), std::string (*scrivi)(const C&)) {
  RigaRecord<C> r{TipoRiga::Proprio};
  r.LeggiProprio = leggi;
  r.ScriviProprio = scrivi;
  return r;
}

// Lines primo..ultimo, one element each, read and written by a pair of the entry's own that is
// given the element (a value stored in a form of its own, or read with a rule of its own).
template <class C>
constexpr RigaRecord<C> RigheProprie(void (*leggi)(C&, size_t, const std::string&, bool&),
                                     std::string (*scrivi)(const C&, size_t), size_t primo, size_t ultimo) {
  RigaRecord<C> r{TipoRiga::ProprioElemento, nullptr, primo, ultimo - primo + 1};
  r.LeggiElemento = leggi;
  r.ScriviElemento = scrivi;
  return r;
}

namespace qorec {
// Kinds that are one line whatever their entry says.
constexpr bool Riga1(TipoRiga t) {
  return t == TipoRiga::Riservato || t == TipoRiga::Vuota || t == TipoRiga::Proprio;
}
}  // namespace qorec

// Number of lines a table describes.
template <class C, size_t N>
constexpr size_t ContaRighe(const RigaRecord<C> (&t)[N]) {
  size_t n = 0;
  for (const RigaRecord<C>& r : t) n += qorec::Riga1(r.Tipo) ? 1 : r.Righe;
  return n;
}

// Reads the lines in order from the source L (Testo(), Intero(), Reale(), Finito(), Errore; a
// line past the end of the file reads as an empty text). With intatteOltreLaFine the lines a
// short file lacks leave their members as they are.
template <class C, size_t N, class L>
void LeggiRigheTabella(L& l, C& c, const RigaRecord<C> (&t)[N], bool intatteOltreLaFine = false) {
  for (const RigaRecord<C>& r : t) {
    if (intatteOltreLaFine && l.Finito()) return;
    if (r.Tipo == TipoRiga::Riservato) {
      l.Intero();
      continue;
    }
    if (r.Tipo == TipoRiga::Vuota) {
      l.Testo();
      continue;
    }
    if (r.Tipo == TipoRiga::Proprio) {
      r.LeggiProprio(c, l.Testo(), l.Errore);
      continue;
    }
    for (size_t k = 0; k < r.Righe; ++k) {
      if (intatteOltreLaFine && l.Finito()) return;
      if (r.Tipo == TipoRiga::ProprioElemento) {
        r.LeggiElemento(c, r.Primo + k, l.Testo(), l.Errore);
        continue;
      }
      void* p = r.Punta(c, r.Primo + k);
      switch (r.Tipo) {
        case TipoRiga::Flag: *static_cast<bool*>(p) = l.Intero() > 0; break;
        case TipoRiga::FlagInvertito: *static_cast<bool*>(p) = l.Intero() == 0; break;
        case TipoRiga::FlagInvertitoNonPositivo: *static_cast<bool*>(p) = l.Intero() <= 0; break;
        case TipoRiga::InteroSenzaSegno: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(l.Intero()); break;
        case TipoRiga::Intero: {
          int v = l.Intero();
          if (r.Limitato) v = v < r.Minimo ? r.Minimo : (v > r.Massimo ? r.Massimo : v);
          if (r.Regola) v = r.Regola(v, l.Errore);
          *static_cast<int32_t*>(p) = v;
          break;
        }
        case TipoRiga::Reale: *static_cast<double*>(p) = l.Reale(); break;
        case TipoRiga::Testo:
        case TipoRiga::TestoPulito: {
          std::string& t = *static_cast<std::string*>(p);
          t = l.Testo();
          if (r.Capacita > 0 && t.size() > r.Capacita) t.resize(r.Capacita);
          break;
        }
        case TipoRiga::Riservato:
        case TipoRiga::Vuota:
        case TipoRiga::Proprio:
        case TipoRiga::ProprioElemento: break;
      }
    }
  }
}

// Writes the lines in order to the sink W (Riga, Testo, Pulito, Intero, Flag, Reale).
template <class C, size_t N, class W>
void ScriviRigheTabella(W& w, const C& c, const RigaRecord<C> (&t)[N]) {
  C& m = const_cast<C&>(c);  // only read; the accessor is shared with the reader
  for (const RigaRecord<C>& r : t) {
    if (r.Tipo == TipoRiga::Riservato) {
      w.Intero(0);
      continue;
    }
    if (r.Tipo == TipoRiga::Vuota) {
      w.Riga("");
      continue;
    }
    if (r.Tipo == TipoRiga::Proprio) {
      w.Riga(r.ScriviProprio(c));
      continue;
    }
    for (size_t k = 0; k < r.Righe; ++k) {
      if (r.Tipo == TipoRiga::ProprioElemento) {
        w.Riga(r.ScriviElemento(c, r.Primo + k));
        continue;
      }
      const void* p = r.Punta(m, r.Primo + k);
      switch (r.Tipo) {
        case TipoRiga::Flag: w.Flag(*static_cast<const bool*>(p)); break;
        case TipoRiga::FlagInvertito:
        case TipoRiga::FlagInvertitoNonPositivo: w.Flag(!*static_cast<const bool*>(p)); break;
        case TipoRiga::Intero: w.Intero(*static_cast<const int32_t*>(p)); break;
        case TipoRiga::InteroSenzaSegno: w.Intero(static_cast<int32_t>(*static_cast<const uint32_t*>(p))); break;
        case TipoRiga::Reale: w.Reale(*static_cast<const double*>(p)); break;
        case TipoRiga::Testo: w.Testo(*static_cast<const std::string*>(p)); break;
        case TipoRiga::TestoPulito: w.Pulito(*static_cast<const std::string*>(p)); break;
        case TipoRiga::Riservato:
        case TipoRiga::Vuota:
        case TipoRiga::Proprio:
        case TipoRiga::ProprioElemento: break;
      }
    }
  }
}
