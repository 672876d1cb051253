#pragma once
// A window's layout as data. Each form has one constant table, a row per control, and its
// constructor calls DisponiFinestra once; the code that follows holds behaviour only. The form's
// class keeps its controls as typed members (tests reach them by type); the table names them by
// member pointer, so a misspelt or mistyped control does not compile.
//
//   constexpr DatiFinestra kFinestra{.Caption = "Scelta Allineamento", .Larghezza = 356, .Altezza = 196,
//                                    .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
//   constexpr RigaFinestra<TFormScAllineam> kControlli[] = {
//       Ctrl<&TFormScAllineam::RadioGroup1>(" Spaziare parola ", 12, 8, 160, 110),
//       Ctrl<&TFormScAllineam::Panel1n>().Allinea(alBottom, 41),
//       Ctrl<&TFormScAllineam::BitBtn1>("&OK", 82, 8, 81, 25).Su<&TFormScAllineam::Panel1n>()
//           .Clic<&TFormScAllineam::BitBtn1Click>().Con([](TBitBtn& b) { b.Kind = bkOK; }),
//   };
//   TFormScAllineam::TFormScAllineam() : TForm("TFormScAllineam") { DisponiFinestra(*this, kFinestra, kControlli); }
//
// A row gives what differs from the control's default: caption, bounds (left, top, width, height
// of its designed place), parent (.Su), Align and anchors, hidden or disabled, hint, tab order,
// handlers (.Clic for OnClick, .Al<&TEdit::OnChange, &TFormX::Edit1Change>() for any other event)
// and, through .Con, any other property of the control's own type. .Condivide names a control
// that stands in the same place (only one of them is ever shown); the check of the windows lets
// such a pair overlap. An element of an array of controls is named Elemento<&F::Array, i>{}; a
// control of a part of the window kept in its own class, by its path: Via<&F::Parte, &P::Ctl>{}.
//
// DisponiFinestra sets the form, then every row in order (geometry is assigned, not laid out), then
// the tab orders, then one layout pass, and only then wires the handlers, so that the properties a
// row sets (an ItemIndex, a Checked) fire nothing while the window is being built. The designed
// places are final, whatever size a control was given before: anchors act only on later changes
// of size.
//
// Example to copy: src/printing/qoScAllineam.cpp (a dialog with a button bar). A frame (a panel
// class with controls of its own that windows embed) lays out its table with DisponiControlli:
// src/masterdata/qoVsFt.cpp.
#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/ui/Forms.h"

namespace qolayout {

template <class T>
struct MembroControllo;
template <class F, class C>
struct MembroControllo<C F::*> {
  using Form = F;
  using Controllo = C;
};

// What a row names: a control member, or an element of a member array of controls.
template <auto M, class F>
constexpr auto& Prendi(F& f) {
  if constexpr (std::is_member_pointer_v<decltype(M)>)
    return f.*M;
  else if constexpr (requires { std::remove_cv_t<decltype(M)>::Da(f); })
    return std::remove_cv_t<decltype(M)>::Da(f);
  else
    return (f.*std::remove_cv_t<decltype(M)>::kArray)[std::remove_cv_t<decltype(M)>::kIndice];
}

template <class T>
struct ParametroLambda;
template <class L, class C>
struct ParametroLambda<void (L::*)(C&) const> {
  using Controllo = C;
};

}  // namespace qolayout

// Element I of the form's array of controls A, as a row names it: Ctrl<Elemento<&F::Edit_pg, 0>{}>(...).
template <auto A, size_t I>
struct Elemento {
  static constexpr auto kArray = A;
  static constexpr size_t kIndice = I;
};
namespace qolayout {
template <class T>
struct MembroControllo<const T> : MembroControllo<T> {};
template <auto A, size_t I>
struct MembroControllo<Elemento<A, I>> {
  using Form = typename MembroControllo<decltype(A)>::Form;
  using Controllo =
      std::remove_reference_t<decltype(std::declval<typename MembroControllo<decltype(A)>::Controllo&>()[I])>;
};
}  // namespace qolayout

namespace qolayout {
// One step down a path: a member, an element of an array, or the control an owning pointer
// of the array holds.
template <auto P, class T>
constexpr auto& Passo(T& o) {
  if constexpr (std::is_member_pointer_v<decltype(P)>)
    return o.*P;
  else if constexpr (requires { *o[P]; })
    return *o[P];
  else
    return o[P];
}
template <auto P, auto... R, class T>
constexpr auto& Segui(T& o) {
  if constexpr (sizeof...(R) == 0)
    return Passo<P>(o);
  else
    return Segui<R...>(Passo<P>(o));
}
}  // namespace qolayout

// A control inside a part of the form kept in a class of its own, named by the path to it from
// the form: Ctrl<Via<&F::Info, &TInfo::Righe, 3, &TRiga::Titolo>{}>(...) (members, and indices of
// arrays of controls or of arrays of owning pointers to them).
template <auto... Passi>
struct Via {
  template <class F>
  static constexpr auto& Da(F& f) {
    return qolayout::Segui<Passi...>(f);
  }
};
namespace qolayout {
template <auto P, auto... R>
struct MembroControllo<Via<P, R...>> {
  using Form = typename MembroControllo<decltype(P)>::Form;
  using Controllo = std::remove_reference_t<decltype(Segui<P, R...>(std::declval<Form&>()))>;
};
}  // namespace qolayout

// What a form sets on itself: caption, client size and the frame. Zero sizes leave the size.
struct DatiFinestra {
  const char* Nome = nullptr;
  const char* Caption = nullptr;
  int Larghezza = 0, Altezza = 0;  // client area
  TFormBorderStyle Bordo = bsSizeable;
  TBorderIcons Icone = biSystemMenu | biMinimize | biMaximize;
  TPosition Posizione = poDesigned;
  bool AnteprimaTasti = false;  // KeyPreview
};

template <class F>
struct RigaFinestra {
  static constexpr size_t kMaxAzioni = 6;

  TControl& (*Controllo)(F&) = nullptr;
  TWinControl& (*Genitore)(F&) = nullptr;      // null: the parent the class gives it
  const TControl& (*Condivisa)(F&) = nullptr;  // a control standing in the same place
  const char* Caption = nullptr;               // null: left as it is
  const char* Suggerimento = nullptr;          // Hint
  bool Geometria = false;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TAlign Allineamento = alNone;
  bool ConAncore = false;
  TAnchors Ancore = akLeft | akTop;
  bool Nascosto = false, Disabilitato = false;
  int Ordine = -1;  // tab order; -1: the order the control was put on its parent
  int Nota = 0;     // Tag: the number of the control's help note
  // Properties of the control's own type, then the handlers (wired after the whole layout).
  void (*Proprieta[kMaxAzioni])(F&) = {};
  void (*Gestori[kMaxAzioni])(F&) = {};
  // How many of each are set (counted: a constant expression cannot compare a lambda's function
  // pointer with null).
  size_t NumProprieta = 0, NumGestori = 0;
};

// The row of one control as it is written: typed, so that .Con and .Al are checked against the
// control's class; it becomes a RigaFinestra<F> in the table.
template <auto M>
struct RigaControllo : RigaFinestra<typename qolayout::MembroControllo<decltype(M)>::Form> {
  using F = typename qolayout::MembroControllo<decltype(M)>::Form;
  using C = typename qolayout::MembroControllo<decltype(M)>::Controllo;
  static_assert(std::is_base_of_v<TControl, C>, "la riga non nomina un controllo");

  // The parent control (a panel, a page, a group box).
  template <auto P>
  constexpr RigaControllo Su() const {
    RigaControllo r = *this;
    r.Genitore = [](F& f) -> TWinControl& { return qolayout::Prendi<P>(f); };
    return r;
  }
  // A control that stands in this one's place (the two are never shown together).
  template <auto P>
  constexpr RigaControllo Condivide() const {
    RigaControllo r = *this;
    r.Condivisa = [](F& f) -> const TControl& { return qolayout::Prendi<P>(f); };
    return r;
  }
  // Aligned to an edge of the parent (or filling it): the size across the edge, when given.
  constexpr RigaControllo Allinea(TAlign a, int dimensione = -1) const {
    RigaControllo r = *this;
    r.Allineamento = a;
    if (dimensione >= 0) {
      r.Geometria = true;
      if (a == alLeft || a == alRight)
        r.Width = dimensione;
      else
        r.Height = dimensione;
    }
    return r;
  }
  constexpr RigaControllo Ancora(TAnchors a) const {
    RigaControllo r = *this;
    r.ConAncore = true;
    r.Ancore = a;
    return r;
  }
  constexpr RigaControllo Nascosta() const {
    RigaControllo r = *this;
    r.Nascosto = true;
    return r;
  }
  constexpr RigaControllo Disabilitata() const {
    RigaControllo r = *this;
    r.Disabilitato = true;
    return r;
  }
  constexpr RigaControllo Suggerisce(const char* hint) const {
    RigaControllo r = *this;
    r.Suggerimento = hint;
    return r;
  }
  constexpr RigaControllo Ordina(int tabOrder) const {
    RigaControllo r = *this;
    r.Ordine = tabOrder;
    return r;
  }
  constexpr RigaControllo ConNota(int nota) const {
    RigaControllo r = *this;
    r.Nota = nota;
    return r;
  }
  // Any other property: Con([](TBitBtn& b) { b.Kind = bkOK; b.Default = true; }).
  template <class L>
  constexpr RigaControllo Con(L) const {
    using CL = typename qolayout::ParametroLambda<decltype(&L::operator())>::Controllo;
    static_assert(std::is_base_of_v<CL, C>, "la proprieta' non e' di questo controllo");
    RigaControllo r = *this;
    r.Aggiungi(r.Proprieta, r.NumProprieta, [](F& f) { L{}(static_cast<CL&>(qolayout::Prendi<M>(f))); });
    return r;
  }
  // The form's member function H handles the control's event E.
  template <auto E, auto H>
  constexpr RigaControllo Al() const {
    RigaControllo r = *this;
    r.Aggiungi(r.Gestori, r.NumGestori, [](F& f) { qolayout::Prendi<M>(f).*E = Evento(&f, H); });
    return r;
  }
  template <auto H>
  constexpr RigaControllo Clic() const {
    return Al<&TControl::OnClick, H>();
  }

  constexpr void Aggiungi(void (*(&azioni)[RigaFinestra<F>::kMaxAzioni])(F&), size_t& n, void (*a)(F&)) {
    // More actions than a row holds: a constant table then fails to compile.
    if (n == RigaFinestra<F>::kMaxAzioni) throw "troppe azioni in una riga della finestra";
    azioni[n++] = a;
  }
};

// A row: the control alone (its place from alignment or the class), with its caption, or with
// caption and designed bounds.
template <auto M>
constexpr RigaControllo<M> Ctrl(const char* caption = nullptr) {
  RigaControllo<M> r;
  r.Controllo = [](typename RigaControllo<M>::F& f) -> TControl& { return qolayout::Prendi<M>(f); };
  r.Caption = caption;
  return r;
}
template <auto M>
constexpr RigaControllo<M> Ctrl(const char* caption, int left, int top, int width, int height) {
  RigaControllo<M> r = Ctrl<M>(caption);
  r.Geometria = true;
  r.Left = left;
  r.Top = top;
  r.Width = width;
  r.Height = height;
  return r;
}

// Lays out the controls of a form, or of a frame or group of controls a window embeds or repeats,
// from its table: every row in order, the tab orders, one layout pass, then the handlers.
template <class F>
void DisponiControlli(F& f, const RigaFinestra<F>* righe, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const RigaFinestra<F>& r = righe[i];
    TControl& c = r.Controllo(f);
    if (r.Genitore && c.Parent() != &r.Genitore(f)) c.SetParent(&r.Genitore(f));
    if (r.Caption) c.Caption = r.Caption;
    if (r.Suggerimento) c.Hint = r.Suggerimento;
    if (r.Geometria) {
      if (r.Allineamento == alNone || r.Allineamento == alLeft || r.Allineamento == alRight) c.Width = r.Width;
      if (r.Allineamento == alNone || r.Allineamento == alTop || r.Allineamento == alBottom) c.Height = r.Height;
      if (r.Allineamento == alNone) {
        c.Left = r.Left;
        c.Top = r.Top;
      }
    }
    if (r.Allineamento != alNone) c.Align = r.Allineamento;
    if (r.ConAncore) c.Anchors = r.Ancore;
    if (r.Nascosto) c.Visible = false;
    if (r.Disabilitato) c.Enabled = false;
    if (r.Nota) c.Tag = r.Nota;
    if (r.Condivisa) c.SharesPlaceWith = &r.Condivisa(f);
    for (auto* p : r.Proprieta)
      if (p) p(f);
  }
  for (size_t i = 0; i < n; ++i)
    if (righe[i].Ordine >= 0)
      if (auto* w = dynamic_cast<TWinControl*>(&righe[i].Controllo(f))) w->TabOrder = righe[i].Ordine;
  // The places just assigned are the designed ones: sizes taken before (a sheet sized when added
  // to its page control) move no anchored control.
  f.ForgetLayoutSize();
  f.Realign();
  for (size_t i = 0; i < n; ++i)
    for (auto* g : righe[i].Gestori)
      if (g) g(f);
}
template <class F, size_t N>
void DisponiControlli(F& f, const RigaFinestra<F> (&righe)[N]) {
  DisponiControlli(f, righe, N);
}

// Lays the form out from its table (see above).
template <class F>
void DisponiFinestra(F& f, const DatiFinestra& d, const RigaFinestra<F>* righe, size_t n) {
  if (d.Nome) f.Name = d.Nome;
  if (d.Caption) f.Caption = d.Caption;
  f.BorderStyle = d.Bordo;
  f.BorderIcons = d.Icone;
  f.Position = d.Posizione;
  f.KeyPreview = d.AnteprimaTasti;
  if (d.Larghezza > 0 && d.Altezza > 0) {
    f.Width = d.Larghezza + f.FrameWidth();
    f.Height = d.Altezza + f.FrameHeight();
  }
  DisponiControlli(f, righe, n);
}
template <class F, size_t N>
void DisponiFinestra(F& f, const DatiFinestra& d, const RigaFinestra<F> (&righe)[N]) {
  DisponiFinestra(f, d, righe, N);
}

// Tables put together from parts, in order: a part shared by windows that place the same controls
// the same way (a function template of the form's class returning std::array), then the window's
// own rows. Example: the two cancellation windows (src/documents/qoCancFinestra.h, qoDdtCan.cpp).
template <class F, size_t... N>
constexpr std::array<RigaFinestra<F>, (N + ...)> UnisciRighe(const std::array<RigaFinestra<F>, N>&... parti) {
  std::array<RigaFinestra<F>, (N + ...)> t{};
  size_t i = 0;
  ((std::copy(parti.begin(), parti.end(), t.begin() + i), i += N), ...);
  return t;
}
template <class F, size_t N>
void DisponiFinestra(F& f, const DatiFinestra& d, const std::array<RigaFinestra<F>, N>& righe) {
  DisponiFinestra(f, d, righe.data(), N);
}
