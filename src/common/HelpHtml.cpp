// The help window's unit: the store of window places.
#include "common/HelpHtml.h"
#include "common/qoServizi.h"

#include <algorithm>

#include "common/qolibrer.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"

RecGeometriaFinestra GeometriaPrincipale;

namespace HelpHtml {
namespace {

// Null means the setting is off; FinestreNellaPrincipaleOk tests the pointer before calling it.
LetturaImpostazione g_letturaFinestrePrincipale = nullptr;

// Besides being the least width given to a stored place, this tells a stored place from none:
// LeggiFilePosizione yields 0 without a file, and CalcolaPosizioneFinestra disregards a width
// below 300.
constexpr int kLarghezzaMinima = 300;
constexpr int kAltezzaMinima = 150;

// The main window is placed and large enough to hold the others.
bool PrincipaleUtilizzabile() { return GeometriaPrincipale.Larghezza >= 640 && GeometriaPrincipale.Altezza >= 480; }

// A main window of 1024 x 768 at 0, 0 gives 994 x 738 at 24, 24: the right and bottom edges, 1018
// and 762, stay 6 pixels inside it.
void PosizioneNellaPrincipale(int& larghezza, int& altezza, int& alto, int& sinistra) {
  larghezza = GeometriaPrincipale.Larghezza - 30;
  altezza = GeometriaPrincipale.Altezza - 30;
  alto = GeometriaPrincipale.Alto + 24;
  sinistra = GeometriaPrincipale.Sinistra + 24;
}

// The room along one axis of the primary screen. A main window that reaches past the screen stands
// at least partly on a second monitor: then the stored place is admitted well beyond the screen.
int SpazioSchermo(int schermo, int inizioPrincipale, int misuraPrincipale) {
  // On a screen 1920 wide, a main window 1000 wide at 100 ends at 1100, so the room is 1920; at
  // 1900 it ends at 2900 and the room becomes 2 * 1920 + 2900 = 6740.
  const int finePrincipale = inizioPrincipale + misuraPrincipale;
  return schermo >= finePrincipale ? schermo : 2 * schermo + finePrincipale;
}

}  // namespace
}  // namespace HelpHtml

void AzzeraPosizioniFinestre() {
  GeometriaPrincipale = RecGeometriaFinestra{};
  HelpHtml::g_letturaFinestrePrincipale = nullptr;
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraPosizioniFinestre);

void ImpostaLetturaFinestrePrincipale(LetturaImpostazione lettura) { HelpHtml::g_letturaFinestrePrincipale = lettura; }

bool FinestreNellaPrincipaleOk() {
  return HelpHtml::g_letturaFinestrePrincipale && HelpHtml::g_letturaFinestrePrincipale();
}

std::string PercorsoFilePosizione(const std::string& nome) { return PercorsoProgramma(nome + ".pos"); }

bool CalcolaPosizioneFinestra(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra,
                              int& extra) {
  // Set here because the main-window branch returns without reading the file.
  extra = 0;
  if (FinestreNellaPrincipaleOk() && HelpHtml::PrincipaleUtilizzabile()) {
    HelpHtml::PosizioneNellaPrincipale(larghezza, altezza, alto, sinistra);
    return true;
  }
  // The result tells only whether the file opened. A file with a width below 300 still gives true,
  // though the place then comes from the main window or the defaults.
  const bool letto = LeggiFilePosizione(nome, larghezza, altezza, alto, sinistra, extra);
  const int schermoL = Screen->Width;
  const int schermoA = Screen->Height;
  if (larghezza >= HelpHtml::kLarghezzaMinima) {
    const int spazioL = HelpHtml::SpazioSchermo(schermoL, GeometriaPrincipale.Sinistra, GeometriaPrincipale.Larghezza);
    const int spazioA = HelpHtml::SpazioSchermo(schermoA, GeometriaPrincipale.Alto, GeometriaPrincipale.Altezza);
    // The size is limited before the place, whose upper limits depend on it. With 1920 x 1080 of
    // room, a stored 600 x 500 at left 1800, top 900 moves to left 1320, top 550.
    larghezza = LimitaValore(larghezza, HelpHtml::kLarghezzaMinima, spazioL);
    altezza = LimitaValore(altezza, HelpHtml::kAltezzaMinima, spazioA);
    alto = LimitaValore(alto, 1, spazioA - 30 - altezza);
    sinistra = LimitaValore(sinistra, 1, spazioL - larghezza);
  } else if (HelpHtml::PrincipaleUtilizzabile()) {
    HelpHtml::PosizioneNellaPrincipale(larghezza, altezza, alto, sinistra);
  } else {
    // On 1920 x 1080 both caps apply and give 1024 x 768, at top (1080 - 768 - 30) / 3 = 94 and
    // left 448. On 1024 x 768 the percentages give 983 x 668.
    larghezza = std::min<int>(static_cast<int>(Round(schermoL * 0.96)), 1024);
    altezza = std::min<int>(static_cast<int>(Round(schermoA * 0.87)), 768);
    alto = LimitaValore((schermoA - altezza - 30) / 3, 1, 3000);
    sinistra = LimitaValore((schermoL - larghezza) / 2, 1, 3000);
  }
  return letto;
}

bool LeggiPosizioneFinestra(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra) {
  int extra = 0;
  return CalcolaPosizioneFinestra(nome, larghezza, altezza, alto, sinistra, extra);
}

bool LeggiPosizioneFinestraBis(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra) {
  return LeggiPosizioneFinestra(nome, larghezza, altezza, alto, sinistra);
}

bool LeggiPosizioneStato(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra,
                         int& extra) {
  return CalcolaPosizioneFinestra(nome, larghezza, altezza, alto, sinistra, extra);
}

void SalvaPosizioneStato(const std::string& nome, int larghezza, int altezza, int alto, int sinistra,
                         int larghezza0, int altezza0, int alto0, int sinistra0, int extra) {
  // A window opened smaller than the least size the store gives never had a place of its own.
  if (larghezza0 < HelpHtml::kLarghezzaMinima || altezza0 < HelpHtml::kAltezzaMinima) return;
  // The extra value is not compared, so a new one reaches the file only together with a changed
  // place or size.
  if (larghezza == larghezza0 && altezza == altezza0 && alto == alto0 && sinistra == sinistra0) return;
  ScriviFilePosizione(nome, larghezza, altezza, alto, sinistra, extra);
}

void SalvaPosizioneFinestra(const std::string& nome, int larghezza, int altezza, int alto, int sinistra,
                            int larghezza0, int altezza0, int alto0, int sinistra0) {
  SalvaPosizioneStato(nome, larghezza, altezza, alto, sinistra, larghezza0, altezza0, alto0, sinistra0, 0);
}

bool ScriviFilePosizione(const std::string& nome, int larghezza, int altezza, int alto, int sinistra, int extra) {
  TQorTextFile f;
  bool ok = f.Create(PercorsoFilePosizione(nome));
  // After a failed line the rest are skipped, but an open file is still closed, and a failing
  // Close also makes the result false.
  for (int v : {larghezza, altezza, alto, sinistra, extra}) ok = ok && f.WriteLine(std::to_string(v));
  if (f.IsOpen()) ok = f.Close() && ok;
  return ok;
}

bool LeggiFilePosizione(const std::string& nome, int& larghezza, int& altezza, int& alto, int& sinistra,
                        int& extra) {
  // The order must match the list in ScriviFilePosizione. All five start at 0, so a file of two
  // lines gives a width and a height and leaves the rest 0.
  int* valori[] = {&larghezza, &altezza, &alto, &sinistra, &extra};
  for (int* v : valori) *v = 0;
  TQorTextFile f;
  const bool aperto = f.OpenRead(PercorsoFilePosizione(nome));
  if (aperto) {
    std::string riga;
    for (int* v : valori) {
      if (!f.ReadLine(riga)) break;
      *v = LeggiInteroOZero(riga);
    }
    f.Close();
  }
  return aperto;
}

void LeggiPosizioneDialogo(TForm& f) {
  // The call overwrites these starting values; without a file the function returns before moving
  // the form, which keeps its designed place.
  int larghezza = f.Width, altezza = f.Height, alto = f.Top, sinistra = f.Left;
  if (!LeggiPosizioneFinestra(f.Name, larghezza, altezza, alto, sinistra)) return;
  // The outputs are kept on the screen for the stored size: place the designed size likewise.
  sinistra = std::max(0, std::min(sinistra, Screen->Width - f.Width));
  // A form 400 high stored at top 900 goes to 680 on a screen 1080 high; one taller than the
  // screen goes to 0, because the outer max wins.
  alto = std::max(0, std::min(alto, Screen->Height - f.Height));
  f.SetBounds(sinistra, alto, f.Width, f.Height);
  f.OpeningBounds = f.BoundsRect();
}

void InstallaPosizioniFinestre() {
  TFormPlacementHooks& hooks = FormPlacementHooks();
  // The result can be ignored, since the outputs are set even without a file.
  hooks.OnShowing = [](TForm& f) {
    int larghezza = 0, altezza = 0, alto = 0, sinistra = 0;
    LeggiPosizioneFinestra(f.Name, larghezza, altezza, alto, sinistra);
    f.SetBounds(sinistra, alto, larghezza, altezza);
  };
  // The form layer keeps the place the form was given when shown in OpeningBounds.
  hooks.OnClosed = [](TForm& f) {
    const TRect& o = f.OpeningBounds;
    SalvaPosizioneFinestra(f.Name, f.Width, f.Height, f.Top, f.Left, o.Width(), o.Height(), o.Top, o.Left);
  };
}
