#pragma once
// Base objects, string lists and event types of the form layer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a member handler of a form to an event of any signature:
//   Button1.OnClick = Evento(this, &TFormX::Button1Click);
//   OnClose = Evento(this, &TFormX::FormClose);  Grid1.OnSelectCell = Evento(this, &TFormX::Grid1SelectCell);
template <class Obj, class C, class R, class... A>
auto Evento(Obj* obj, R (C::*m)(A...)) {
  C* o = obj;
  return [o, m](A... a) -> R { return (o->*m)(static_cast<A>(a)...); };
}

// A property as on the old platform: reading gives the value, assigning runs the owner's setter,
// which fires the event the old platform fired there (and nothing when the value stays). Only the
// owner writes the stored value without its setter (friend).
//   TProp<std::string, TEdit, &TEdit::SetText> Text{this};
template <class T, class Owner, auto Setter>
class TProp {
 public:
  explicit TProp(Owner* owner, T value = T()) : owner_(owner), v_(std::move(value)) {}
  TProp(const TProp&) = delete;
  TProp& operator=(const TProp& o) { return *this = o.v_; }
  TProp& operator=(const T& v) {
    (owner_->*Setter)(v);
    return *this;
  }
  operator const T&() const { return v_; }
  // The value itself, where a conversion does not happen by itself (members, templates).
  const T& operator()() const { return v_; }
  auto operator->() const {
    if constexpr (std::is_pointer_v<T>)
      return v_;
    else
      return &v_;
  }
  friend bool operator==(const TProp& a, const TProp& b) { return a.v_ == b.v_; }
  friend bool operator==(const TProp& a, const T& b) { return a.v_ == b; }
  template <class Os>
  friend Os& operator<<(Os& os, const TProp& p) {
    os << p.v_;
    return os;
  }

 private:
  friend Owner;
  Owner* owner_;
  T v_;
};

// A property whose value the owner computes (a position in a list, a cell of a grid): reading
// runs Getter, assigning runs Setter, both with the indices the property was made with.
//   TPropRW<int, TPageControl, &TPageControl::GetIndex, &TPageControl::SetIndex> ActivePageIndex{this};
//   auto Cells(int c, int r) { return TPropRW<std::string, TStringGrid, &Get, &Set, int, int>(this, c, r); }
template <class T, class Owner, auto Getter, auto Setter, class... Idx>
class TPropRW {
 public:
  explicit TPropRW(Owner* owner, Idx... idx) : owner_(owner), idx_{idx...} {}
  TPropRW(const TPropRW&) = default;
  TPropRW& operator=(const TPropRW& o) { return *this = o(); }
  TPropRW& operator=(const T& v) {
    std::apply([&](Idx... i) { (owner_->*Setter)(i..., v); }, idx_);
    return *this;
  }
  operator T() const { return (*this)(); }
  T operator()() const {
    return std::apply([&](Idx... i) -> T { return (owner_->*Getter)(i...); }, idx_);
  }
  T operator->() const
    requires std::is_pointer_v<T>
  {
    return (*this)();
  }
  friend bool operator==(const TPropRW& a, const TPropRW& b) { return a() == b(); }
  friend bool operator==(const TPropRW& a, const T& b) { return a() == b; }
  template <class Os>
  friend Os& operator<<(Os& os, const TPropRW& p) {
    os << p();
    return os;
  }

 private:
  Owner* owner_;
  std::tuple<Idx...> idx_;
};

enum TShiftStateBits : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = uint8_t;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Virtual key codes of the old platform, so handlers compare with the same numbers.
enum : uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_ESCAPE = 27,
  VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
  VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
  VK_F1 = 112, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12
};

// Modal results of the old platform.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
             mrClose = 8, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14 };
using TModalResult = int;

using TCursor = int;
enum : int { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeAll = -22, crHourGlass = -11,
             crHandPoint = -21, crNo = -18, crSizeWE = -9, crSizeNS = -7 };

// Owner of components created at run time (owned ones are freed with it).
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  intptr_t Tag = 0;
  TComponent* Owner() const { return owner_; }

  // Creates a component owned by this one: Create<TLabel>(&Panel1).
  template <class T, class... A>
  T* Create(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = p.get();
    owned_.push_back(std::move(p));
    return raw;
  }
  // Frees an owned component early (a no-op for one not owned).
  void Free(TComponent* c);

 private:
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};

// A list of byte strings with an optional integer per item (the old platform's TStringList).
// Every change runs OnChange (a memo's lines fire the memo's OnChange through it); copying a list
// copies its lines, not its OnChange.
class TStringList {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> init);
  TStringList(const TStringList& o) : Sorted(o.Sorted), CaseSensitive(o.CaseSensitive), items_(o.items_) {}
  TStringList& operator=(const TStringList& o) {
    Assign(o);
    return *this;
  }

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const { return items_.at(i).s; }
  const std::string& Strings(int i) const { return items_.at(i).s; }
  // Replaces line i (the old platform's Strings[i] := s).
  void Put(int i, const std::string& s);
  intptr_t Objects(int i) const { return items_.at(i).obj; }
  void SetObject(int i, intptr_t o);

  int Add(const std::string& s);  // sorted lists insert in order
  int AddObject(const std::string& s, intptr_t obj);
  void Insert(int i, const std::string& s);
  void Delete(int i);
  void Clear();
  void Exchange(int a, int b);
  void Move(int from, int to);
  // Takes the other list's lines; OnChange runs when they differ.
  void Assign(const TStringList& o);
  // Case-insensitive unless CaseSensitive, as the old platform.
  int IndexOf(const std::string& s) const;
  int IndexOfName(const std::string& name) const;  // "name=value" lines
  std::string Values(const std::string& name) const;
  void Sort();

  // Lines joined with CR LF (a trailing line end after the last one).
  std::string Text() const;
  // Splits on CR LF, LF or CR.
  void SetText(const std::string& text);
  std::string CommaText() const;
  // Reads a text file (CR LF or LF); false when it cannot be read (the list is then empty).
  bool LoadFromFile(const std::string& path);
  // Writes CR LF lines; false on failure.
  bool SaveToFile(const std::string& path) const;

  bool Sorted = false;
  bool CaseSensitive = false;
  TNotifyEvent OnChange;
  bool operator==(const TStringList& o) const;
  std::vector<std::string> ToVector() const;

 private:
  void Changed();
  struct Item {
    std::string s;
    intptr_t obj = 0;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items_;
};
using TStrings = TStringList;

// A caption as plain text: "&x" loses its accelerator mark, "&&" stands for "&".
std::string StripAccelerator(const std::string& caption);
