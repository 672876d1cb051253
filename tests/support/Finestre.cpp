/*
 * Most helpers here queue a callback through Script that runs when a window of its class is next
 * shown, so they must be called before the action that opens the window. Domande instead reads
 * back texts already shown, and DigitaTesto acts on its edit at once.
 */
#include "support/Finestre.h"

#include <gtest/gtest.h>

#include "common/qoDomandForm.h"
#include "common/qoRegistraz.h"
#include "common/qoScNfilForm.h"
#include "common/qolibPath.h"

namespace qortest {

void RispondiBottone(int bottone, int volte) {
  Script<TFormDomand>(
      [bottone](TFormDomand& d) {
        TButton* b[] = {&d.Button1_si, &d.Button2_no, &d.Button3_tutti, &d.Button4_annulla};
        if (bottone >= 1 && bottone <= 4 && b[bottone - 1]->Visible) b[bottone - 1]->Click();
        else d.Close();
      },
      volte);
}

std::vector<std::string> Domande() {
  std::vector<std::string> v;
  for (const auto& r : ModalDriver::ShownOf("TFormDomand")) v.push_back(r.Text);
  return v;
}

void ScegliFileInElenco(const std::string& nomeFile, std::string* titolo) {
  Script<TFormScNfil>([nomeFile, titolo](TFormScNfil& n) {
    if (titolo) *titolo = n.Caption;
    for (int i = 0; i < n.ListBox1.Items.Count(); ++i)
      if (n.ListBox1.Items[i] == TitoloNomeFile(nomeFile)) n.ListBox1.Select(i);
    n.BitBtn_Ok.Click();
  });
}

void RispondiOccupato(const std::string& segnale, bool riprova, bool& fuori) {
  // fuori is held by reference in a script that has no last run, so the caller's variable must
  // outlive every question box shown later.
  fuori = true;
  Script<TFormDomand>(
      [&fuori, segnale, riprova](TFormDomand& d) {
        const bool occupato = d.Label1.Caption.find("occupato, riprovare") != std::string::npos;
        if (occupato) fuori = fuori && !RegistrazioneInCorso();
        WriteFileBytes(segnale, "x");
        usleep(20000);
        (!occupato || riprova ? d.Button1_si : d.Button2_no).Click();
      },
      -1);
}

void DigitaTesto(TEdit& e, const std::string& testo) {
  e.SelectAll();
  // With nothing to type over the selection, a backspace is what clears it.
  if (testo.empty()) e.KeyPress('\b');
  for (char c : testo) e.KeyPress(c);
}

}  // namespace qortest
