#pragma once
// A window that edits a settings record binds its controls and the record's fields through one
// constant table, a row per pair {control, field, conversion}; the same table fills the controls
// (RiempiDaLegami) and copies them back (CopiaDaLegami), so the two directions cannot drift, and
// a generic test walks every control of the window through the record and back.
//
//   constexpr LegameControllo<TFormSysArc, REC_DATILOC> kLegami[] = {
//       Lega<&TFormSysArc::CheckBox1, &REC_DATILOC::ContrDuplInserOk>(),     // Checked <-> bool
//       Lega<&TFormSysArc::SpinEdit1, &REC_DATILOC::LUNG_CODICE_AUT>(),      // Value <-> int
//       LegaCon<&TFormSysArc::ComboBox1>(RiempiCampo1, CopiaCampo1),         // a conversion of its own
//   };
//
// The conversion follows the types: a check box or radio button and a bool (Checked), an edit and
// a text (Text), a spin edit and an integer (Value), a radio group and an integer (ItemIndex, kept
// within the items when filled, 0 for none when copied). Anything else (a list of the archive's
// fields, a number written in a text) gives its own pair of functions.
#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"

template <class F, class R>
struct LegameControllo {
  const TControl& (*Controllo)(const F&) = nullptr;
  void (*Riempi)(F&, const R&) = nullptr;
  void (*Copia)(const F&, R&) = nullptr;
};

namespace qolegami {

template <class T>
struct Membro;
template <class O, class T>
struct Membro<T O::*> {
  using Classe = O;
  using Valore = T;
};

template <class C, class V>
void Riempi(C& c, const V& v) {
  if constexpr (std::is_base_of_v<TCheckBox, C> || std::is_base_of_v<TRadioButton, C>) {
    static_assert(std::is_same_v<V, bool>);
    c.Checked = v;
  } else if constexpr (std::is_base_of_v<TEdit, C>) {
    static_assert(std::is_same_v<V, std::string>);
    c.Text = v;
  } else if constexpr (std::is_base_of_v<TSpinEdit, C>) {
    static_assert(std::is_integral_v<V>);
    c.Value = static_cast<int>(v);
  } else if constexpr (std::is_base_of_v<TRadioGroup, C>) {
    static_assert(std::is_integral_v<V>);
    c.ItemIndex = std::clamp(static_cast<int>(v), 0, std::max(0, c.Items.Count() - 1));
  } else {
    static_assert(!sizeof(C), "nessuna conversione per questo controllo: usare LegaCon");
  }
}

template <class C, class V>
void Copia(const C& c, V& v) {
  if constexpr (std::is_base_of_v<TCheckBox, C> || std::is_base_of_v<TRadioButton, C>)
    v = c.Checked;
  else if constexpr (std::is_base_of_v<TEdit, C>)
    v = c.Text;
  else if constexpr (std::is_base_of_v<TSpinEdit, C>)
    v = static_cast<V>(c.Value);
  else if constexpr (std::is_base_of_v<TRadioGroup, C>)
    v = static_cast<V>(std::max(0, static_cast<int>(c.ItemIndex)));
}

}  // namespace qolegami

// Control C of the form and field D of the record, converted by their types.
template <auto C, auto D>
constexpr auto Lega() {
  using F = typename qolegami::Membro<decltype(C)>::Classe;
  using R = typename qolegami::Membro<decltype(D)>::Classe;
  LegameControllo<F, R> l;
  l.Controllo = [](const F& f) -> const TControl& { return f.*C; };
  l.Riempi = [](F& f, const R& r) { qolegami::Riempi(f.*C, r.*D); };
  l.Copia = [](const F& f, R& r) { qolegami::Copia(f.*C, r.*D); };
  return l;
}

// Control C with a conversion of its own (a captureless lambda or function each way).
template <auto C, class R, class F = typename qolegami::Membro<decltype(C)>::Classe>
constexpr LegameControllo<F, R> LegaCon(void (*riempi)(std::type_identity_t<F>&, const std::type_identity_t<R>&),
                                        void (*copia)(const std::type_identity_t<F>&, std::type_identity_t<R>&)) {
  LegameControllo<F, R> l;
  l.Controllo = [](const F& f) -> const TControl& { return f.*C; };
  l.Riempi = riempi;
  l.Copia = copia;
  return l;
}

// Every control of the table from the record, in table order.
template <class F, class R, size_t N>
void RiempiDaLegami(F& f, const R& r, const LegameControllo<F, R> (&t)[N]) {
  for (const auto& l : t) l.Riempi(f, r);
}
// Every control of the table back into the record.
template <class F, class R, size_t N>
void CopiaDaLegami(const F& f, R& r, const LegameControllo<F, R> (&t)[N]) {
  for (const auto& l : t) l.Copia(f, r);
}
