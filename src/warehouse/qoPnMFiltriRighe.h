/*
 * Builds, as a constant table, the descriptions of 30 controls for a window class F: caption,
 * place, size, starting state and handlers. Controls and handlers are bound as member pointers, so
 * F must declare each of them under the name used here or the template does not compile. The three
 * filter rows share their handlers: their tick boxes and column lists run CheckBox8Click, and
 * their "..." buttons run SpeedButton1Click. The boxes that start ticked, "contiene" and "Separa i
 * movimenti", agree with the defaults of FiltroTesto and CondizioniPnM.
 */
#pragma once
// The filter strip the warehouse journal search and the current-quantity viewer share: three text
// filters (box, column list, text, "...", inizia / contiene / non), the grouping, "Ricerca",
// "Mem.", "Car.", "Help" and "Chiudi", on the three rows whose tops each window gives.
#include <array>

#include "platform/ui/Layout.h"

// The array size must follow the list: an extra entry does not compile, while a missing one can
// leave an empty row at the end. R0, R1 and R2 are the tops of the lists and buttons. A 17-high
// box sits 2 lower to be centred on a 21-high list: with R0 at 40, the list spans 40 to 61 and the
// box 42 to 59.
template <class F, int R0, int R1, int R2>
constexpr std::array<RigaFinestra<F>, 30> RigheStrisciaFiltriPnM() {
  // The csDropDownList style lets the user pick an item but not type one, so the two leading
  // digits that ColonnaFiltro reads stay intact. The edits force upper case because
  // ConfrontaTestoFiltro upper-cases only the value it tests.
  return {
      Ctrl<&F::CheckBox10>("", 8, R0 + 2, 18, 17).template Clic<&F::CheckBox8Click>(),
      Ctrl<&F::ComboBox1>(nullptr, 28, R0, 190, 21)
          .Con([](TComboBox& c) { c.Style = csDropDownList; })
          .template Al<&TComboBox::OnChange, &F::CheckBox8Click>(),
      Ctrl<&F::Edit1>("", 222, R0, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
      Ctrl<&F::SpeedButton1>("...", 374, R0, 22, 21).template Clic<&F::SpeedButton1Click>(),
      Ctrl<&F::CheckBox1>("inizia", 400, R0 + 2, 56, 17),
      Ctrl<&F::CheckBox17>("contiene", 458, R0 + 2, 72, 17).Con([](TCheckBox& b) { b.Checked = true; }),
      Ctrl<&F::CheckBox26>("non", 532, R0 + 2, 44, 17),
      Ctrl<&F::CheckBox11>("", 8, R1 + 2, 18, 17).template Clic<&F::CheckBox8Click>(),
      Ctrl<&F::ComboBox2>(nullptr, 28, R1, 190, 21)
          .Con([](TComboBox& c) { c.Style = csDropDownList; })
          .template Al<&TComboBox::OnChange, &F::CheckBox8Click>(),
      Ctrl<&F::Edit2>("", 222, R1, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
      Ctrl<&F::SpeedButton2>("...", 374, R1, 22, 21).template Clic<&F::SpeedButton1Click>(),
      Ctrl<&F::CheckBox9>("inizia", 400, R1 + 2, 56, 17),
      Ctrl<&F::CheckBox18>("contiene", 458, R1 + 2, 72, 17).Con([](TCheckBox& b) { b.Checked = true; }),
      Ctrl<&F::CheckBox27>("non", 532, R1 + 2, 44, 17),
      Ctrl<&F::CheckBox12>("", 8, R2 + 2, 18, 17).template Clic<&F::CheckBox8Click>(),
      Ctrl<&F::ComboBox3>(nullptr, 28, R2, 190, 21)
          .Con([](TComboBox& c) { c.Style = csDropDownList; })
          .template Al<&TComboBox::OnChange, &F::CheckBox8Click>(),
      Ctrl<&F::Edit3>("", 222, R2, 150, 21).Con([](TEdit& e) { e.CharCase = ecUpperCase; }),
      Ctrl<&F::SpeedButton3>("...", 374, R2, 22, 21).template Clic<&F::SpeedButton1Click>(),
      Ctrl<&F::CheckBox13>("inizia", 400, R2 + 2, 56, 17),
      Ctrl<&F::CheckBox19>("contiene", 458, R2 + 2, 72, 17).Con([](TCheckBox& b) { b.Checked = true; }),
      Ctrl<&F::CheckBox28>("non", 532, R2 + 2, 44, 17),
      // Grouping and the buttons
      Ctrl<&F::CheckBox21>("raggruppa per ...", 590, R0 + 2, 124, 17).template Clic<&F::CheckBox21Click>(),
      Ctrl<&F::ComboBox4>(nullptr, 716, R0, 190, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
      Ctrl<&F::CheckBox25>("Separa i movimenti", 590, R1 + 2, 140, 17)
          .Con([](TCheckBox& b) { b.Checked = true; }),
      Ctrl<&F::CheckBox30>("Elenca dati raggruppati", 734, R1 + 2, 172, 17),
      Ctrl<&F::BitBtn2>("Ricerca", 590, R2, 80, 25).template Clic<&F::BitBtn2Click>(),
      Ctrl<&F::JvXPButton5>("Mem.", 674, R2, 44, 25)
          .Suggerisce("Memorizza la configurazione dei parametri utilizzati nella finestra")
          .template Clic<&F::JvXPButton5Click>(),
      Ctrl<&F::JvXPButton6>("Car.", 722, R2, 44, 25)
          .Suggerisce("Carica una configurazione precedentemente memorizzata")
          .template Clic<&F::JvXPButton6Click>(),
      Ctrl<&F::BitBtn6>("Help", 770, R2, 56, 25).template Clic<&F::BitBtn6Click>(),
      Ctrl<&F::BitBtn1>("Chiudi", 830, R2, 70, 25).template Clic<&F::BitBtn1Click>(),
  };
}
