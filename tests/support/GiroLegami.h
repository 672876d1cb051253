#pragma once
// The generic round trip of a settings window bound by a table (platform/ui/Legami.h): every
// control that edits a setting is changed in one window, the window is copied into the record,
// a second window is filled from that record, and each changed control must read back the same.
// A control the table forgets (a row removed) comes back unchanged, and the test names it.
//   EXPECT_EQ(qortest::ControlliPersi(a, b, [&] { a.CopiaControlli(); }, [&] { b.RiempiControlli(); },
//                                      {&a.CheckBox27}), std::vector<std::string>{});
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace qortest {

// What a control holds, as text (empty for a control that holds no setting).
std::string ValoreControllo(const TControl& c);
// Changes what the control holds to another value it can hold; false for a control that holds
// no setting (labels, panels, read-only edits, empty lists, grids the user cannot edit).
bool CambiaControllo(TControl& c, int n);

// Changes every setting control of a (but those in escluse), runs copia (a into the record) and
// riempi (the record into b), and returns the controls of a whose value b does not show: the
// names of the controls of a, by their position in the form's tree.
std::vector<std::string> ControlliPersi(TForm& a, TForm& b, const std::function<void()>& copia,
                                        const std::function<void()>& riempi,
                                        const std::set<const TControl*>& escluse = {});

}  // namespace qortest
