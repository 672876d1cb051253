#pragma once
// The line tables of the settings files: one entry per line, in file order, naming the line's type,
// the variable it holds and, for an integer, the range it is kept within when read. One table drives both the reader and the writer of a file, so what a
// save writes is what a later read gives back. Used by the settings units only.
#include <climits>
#include <cstddef>
#include <string>

#include "archive/qoParLin.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/os/QorFile.h"

struct RigaParametro {
  enum Tipo {
    Si,          // flag: "1"/"0", above 0 is true
    No,          // inverted flag: "1" false, "0" true; read true only for 0
    NoMulti,     // inverted flag of the shared settings: read true for 0 or less
    Intero,
    Colore,      // an integer line holding a colour
    Reale,       // six decimals; read also with an exponent
    Testo,       // written trimmed and cleaned; read whole
    Vuota,       // reserved: ignored when read, written empty
    SempreFalso  // reserved flag: read and set back to false, written "0"
  };
  Tipo tipo;
  void* campo;
  // An integer read is kept within the range the program uses it in, so that no arithmetic on it
  // can overflow; a line kept only as read has the whole range.
  int minimo = INT_MIN;
  int massimo = INT_MAX;
};

constexpr RigaParametro RigaSi(bool& v) { return {RigaParametro::Si, &v}; }
constexpr RigaParametro RigaNo(bool& v) { return {RigaParametro::No, &v}; }
constexpr RigaParametro RigaNoMulti(bool& v) { return {RigaParametro::NoMulti, &v}; }
constexpr RigaParametro RigaIntero(int& v) { return {RigaParametro::Intero, &v}; }
constexpr RigaParametro RigaIntero(int& v, int minimo, int massimo) {
  return {RigaParametro::Intero, &v, minimo, massimo};
}
constexpr RigaParametro RigaColore(TColor& v) { return {RigaParametro::Colore, &v}; }
constexpr RigaParametro RigaReale(double& v) { return {RigaParametro::Reale, &v}; }
constexpr RigaParametro RigaTesto(std::string& v) { return {RigaParametro::Testo, &v}; }
constexpr RigaParametro RigaVuota() { return {RigaParametro::Vuota, nullptr}; }
constexpr RigaParametro RigaSempreFalso(bool& v) { return {RigaParametro::SempreFalso, &v}; }

// Reads the lines in order until the table or the file ends; a line the file lacks leaves its
// variable alone. Bad numbers set DatiNumericiErrati (the caller clears and reports it).
inline void LeggiRighe(TQorTextFile& f, const RigaParametro* righe, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const RigaParametro& r = righe[i];
    bool letta = true;
    switch (r.tipo) {
      case RigaParametro::Si: letta = LeggiRigaSi(f, *static_cast<bool*>(r.campo)); break;
      case RigaParametro::No: letta = LeggiRigaInvertita(f, *static_cast<bool*>(r.campo)); break;
      case RigaParametro::NoMulti: letta = LeggiRigaNo(f, *static_cast<bool*>(r.campo)); break;
      case RigaParametro::Intero: {
        int& v = *static_cast<int*>(r.campo);
        letta = LeggiRigaIntero(f, v);
        v = v < r.minimo ? r.minimo : (v > r.massimo ? r.massimo : v);
        break;
      }
      case RigaParametro::Colore: {
        TColor& c = *static_cast<TColor*>(r.campo);
        int v = static_cast<int>(c);
        letta = LeggiRigaIntero(f, v);
        c = static_cast<TColor>(v);
        break;
      }
      case RigaParametro::Reale: letta = LeggiRigaReale(f, *static_cast<double*>(r.campo)); break;
      case RigaParametro::Testo: letta = LeggiRigaTesto(f, *static_cast<std::string*>(r.campo)); break;
      case RigaParametro::Vuota: letta = SaltaRiga(f); break;
      case RigaParametro::SempreFalso: {
        bool scartato = false;
        letta = LeggiRigaSi(f, scartato);
        *static_cast<bool*>(r.campo) = false;
        break;
      }
    }
    if (!letta) return;
  }
}

// Writes the lines in order; false when a write failed.
inline bool ScriviRighe(TQorTextFile& f, const RigaParametro* righe, size_t n) {
  bool ok = true;
  for (size_t i = 0; i < n; ++i) {
    const RigaParametro& r = righe[i];
    switch (r.tipo) {
      case RigaParametro::Si: ok = ScriviRigaSi(f, *static_cast<bool*>(r.campo)) && ok; break;
      case RigaParametro::No:
      case RigaParametro::NoMulti: ok = ScriviRigaNo(f, *static_cast<bool*>(r.campo)) && ok; break;
      case RigaParametro::Intero: ok = ScriviRigaIntero(f, *static_cast<int*>(r.campo)) && ok; break;
      case RigaParametro::Colore:
        ok = ScriviRigaIntero(f, static_cast<int>(*static_cast<TColor*>(r.campo))) && ok;
        break;
      case RigaParametro::Reale: ok = ScriviRigaReale(f, *static_cast<double*>(r.campo)) && ok; break;
      case RigaParametro::Testo: ok = ScriviRigaTesto(f, *static_cast<std::string*>(r.campo)) && ok; break;
      case RigaParametro::Vuota: ok = ScriviRigaTesto(f, "") && ok; break;
      case RigaParametro::SempreFalso: ok = ScriviRigaSi(f, false) && ok; break;
    }
  }
  return ok;
}
