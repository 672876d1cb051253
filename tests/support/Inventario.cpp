/*
 * Each function queues a script and only then opens the inventory window, because the script can
 * act only once its form exists. The script sets the controls, calls OpzioneClick by hand after
 * choosing an option, and clicks BitBtn1 for each run.
 */
#include "support/Inventario.h"

#include "support/Finestre.h"
#include "warehouse/qoPnMInvForm.h"
#include "warehouse/qoPnMInvWin.h"

namespace qortest {

void CalcolaInventario(int anno, bool altriCampi, int magazzini) {
  const bool perMagazzino = magazzini > 1;
  Script<TFormPnMInv>([anno, altriCampi, perMagazzino, magazzini](TFormPnMInv& f) {
    // With the defaults the window's options stay as it opened them. With magazzini at 3, option 4
    // is run for indexes 0, 1 and 2, then option 0 once more: four clicks.
    if (altriCampi || perMagazzino) {
      f.CheckBox_mod.Checked = true;
      f.RadioGroup1.ItemIndex = perMagazzino ? 4 : 0;
      f.OpzioneClick(&f.RadioGroup1);
      f.RadioGroup2.ItemIndex = 0;
      f.CheckBox1.Checked = false;
      f.CheckBox_AggAna.Checked = altriCampi;
    }
    f.SpinEdit1.Value = anno;
    if (!perMagazzino) {
      f.BitBtn1.Click();
    } else {
      f.CheckBox3.Checked = true;
      for (int w = 0; w < magazzini; ++w) {
        f.ComboBox_mmInv.ItemIndex = w;
        // Queued before the click, since the questions come up while the click runs.
        Rispondi(true, -1);
        f.BitBtn1.Click();
      }
      // Then the item's whole "Quantità Inventario", what lines naming no warehouse moved
      // included.
      f.RadioGroup1.ItemIndex = 0;
      f.OpzioneClick(&f.RadioGroup1);
      Rispondi(true, -1);
      f.BitBtn1.Click();
    }
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  ApriInventarioMagazzino(0, 0, 0, 0);
}

void RiportaSaldi(int anno, int voce) {
  Script<TFormPnMInv>([anno, voce](TFormPnMInv& f) {
    f.SpinEdit1.Value = anno;
    f.CheckBox_mod.Checked = true;
    f.RadioGroup1.ItemIndex = voce;
    f.OpzioneClick(&f.RadioGroup1);
    f.BitBtn1.Click();
  });
  ApriInventarioMagazzino(1, 0, 0, 0);
}

}  // namespace qortest
