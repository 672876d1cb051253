/*
 * Checks that settings survive a trip from one window to another through a record. Both control
 * trees are flattened into lists, each control of the first window is given a new value where it
 * can take one, and the two callbacks carry the values across. Controls are then paired by list
 * position and compared as text, so both windows must build the same tree.
 */
#include "support/GiroLegami.h"

#include <set>
#include <string>

#include "platform/ui/Grids.h"

namespace qortest {
namespace {

// Puts a parent before its children, depth first, so equal trees give each control the same index.
void Raccogli(TWinControl& p, std::vector<TControl*>& v) {
  for (TControl* c : p.Controls()) {
    v.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) Raccogli(*w, v);
  }
}

}  // namespace

std::string ValoreControllo(const TControl& c) {
  if (auto* x = dynamic_cast<const TCheckBox*>(&c)) return x->Checked ? "1" : "0";
  if (auto* x = dynamic_cast<const TRadioButton*>(&c)) return x->Checked ? "1" : "0";
  if (auto* x = dynamic_cast<const TEdit*>(&c)) return x->Text;
  if (auto* x = dynamic_cast<const TSpinEdit*>(&c)) return std::to_string(x->Value());
  // The index goes with the text so that two items reading alike are still told apart.
  if (auto* x = dynamic_cast<const TComboBox*>(&c)) return std::to_string(x->ItemIndex()) + ":" + x->Text();
  if (auto* x = dynamic_cast<const TRadioGroup*>(&c)) return std::to_string(static_cast<int>(x->ItemIndex));
  if (auto* x = dynamic_cast<const TCheckListBox*>(&c)) {
    std::string t;
    for (int i = 0; i < x->Items.Count(); ++i) t += x->Checked(i) ? '1' : '0';
    return t;
  }
  if (auto* x = dynamic_cast<const TDateTimePicker*>(&c)) return std::to_string(static_cast<long long>(x->Date()));
  if (auto* x = dynamic_cast<const TStringGrid*>(&c)) {
    std::string t;
    for (int r = x->FixedRows; r < x->RowCount; ++r)
      for (int k = x->FixedCols; k < x->ColCount; ++k) t += x->Cells(k, r) + ";";
    return t;
  }
  return "";
}

bool CambiaControllo(TControl& c, int n) {
  if (auto* x = dynamic_cast<TCheckBox*>(&c)) {
    x->Checked = !x->Checked;
    return true;
  }
  if (auto* x = dynamic_cast<TRadioButton*>(&c)) {
    if (x->Checked) return false;  // its sibling that is now clear stands for the change
    x->Checked = true;
    return true;
  }
  // The value depends on the position: 703 for control 3 and 704 for control 4, so two nearby
  // fields that were swapped show up. Values repeat after 100 positions.
  if (auto* x = dynamic_cast<TEdit*>(&c)) {
    if (x->ReadOnly) return false;
    // Digits: a text field takes them, a number field reads them back as written.
    x->Text = std::to_string(700 + n % 100);
    return true;
  }
  if (auto* x = dynamic_cast<TSpinEdit*>(&c)) {
    const int v = x->Value;
    // A maximum not above the minimum counts as no limit. At 10 with a maximum of 10 the value
    // drops to 9; with room above, it rises by one.
    const int alto = x->MaxValue > x->MinValue ? x->MaxValue : v + 2;
    x->Value = v + 1 <= alto ? v + 1 : v - 1;
    return x->Value != v;
  }
  if (auto* x = dynamic_cast<TComboBox*>(&c)) {
    const int k = x->Items.Count();
    if (k < 2) return false;
    // Wraps from the last item to the first, and turns no selection (-1) into item 0. With a
    // single item this could give the same choice again, hence the test above.
    x->ItemIndex = (x->ItemIndex + 1) % k;
    return true;
  }
  if (auto* x = dynamic_cast<TRadioGroup*>(&c)) {
    const int k = x->Items.Count();
    if (k < 2) return false;
    x->ItemIndex = (x->ItemIndex + 1) % k;
    return true;
  }
  if (auto* x = dynamic_cast<TCheckListBox*>(&c)) {
    // Every item: a list bound item by item shows any item it forgets.
    for (int i = 0; i < x->Items.Count(); ++i) x->Checked(i) = !x->Checked(i);
    return x->Items.Count() > 0;
  }
  if (auto* x = dynamic_cast<TDateTimePicker*>(&c)) {
    // A day of its own, later than any the control may hold.
    x->Date = 46000 + n % 100;
    return true;
  }
  if (auto* x = dynamic_cast<TStringGrid*>(&c)) {
    if (!(x->Options & goEditing) || x->RowCount <= x->FixedRows || x->ColCount <= x->FixedCols) return false;
    for (int r = x->FixedRows; r < x->RowCount; ++r)
      for (int k = x->FixedCols; k < x->ColCount; ++k) x->Cells(k, r) = std::to_string(10 + r + n % 50);
    return true;
  }
  return false;
}

std::vector<std::string> ControlliPersi(TForm& a, TForm& b, const std::function<void()>& copia,
                                        const std::function<void()>& riempi,
                                        const std::set<const TControl*>& escluse) {
  std::vector<TControl*> ca, cb;
  Raccogli(a, ca);
  Raccogli(b, cb);
  std::vector<size_t> cambiati;
  // One radio button per group: checking a second one would undo the first change.
  std::set<const TWinControl*> gruppi;
  for (size_t i = 0; i < ca.size(); ++i) {
    if (escluse.count(ca[i])) continue;
    const bool radio = dynamic_cast<TRadioButton*>(ca[i]) != nullptr;
    if (radio && gruppi.count(ca[i]->Parent())) continue;
    if (!CambiaControllo(*ca[i], static_cast<int>(i))) continue;
    cambiati.push_back(i);
    // The group is marked only after a real change. The button already checked reports false, so
    // the next sibling still gets its turn.
    if (radio) gruppi.insert(ca[i]->Parent());
  }
  // All the changes come before the copy, and the copy before the fill, or b would be filled from
  // the old record.
  copia();
  riempi();
  std::vector<std::string> persi;
  for (size_t i : cambiati) {
    // The reference is what a holds now rather than the value assigned, so a control altered again
    // by a later change is judged on its final content.
    if (i >= cb.size() || ValoreControllo(*ca[i]) != ValoreControllo(*cb[i])) {
      const TControl& c = *ca[i];
      persi.push_back((c.Name.empty() ? "controllo " + std::to_string(i) : c.Name) + " \"" + c.Caption + "\" " +
                      ValoreControllo(c) + " -> " + (i < cb.size() ? ValoreControllo(*cb[i]) : "?"));
    }
  }
  return persi;
}

}  // namespace qortest
