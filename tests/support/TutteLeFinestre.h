#pragma once
// Every form class of the program, made as it opens, and the check of its layout: no two visible
// sibling controls overlapping (unless its layout table says they stand in one place), every
// visible control inside its parent's client area, and no caption or column title cut by its
// own control. Captions are measured by a Misura: the headless canvas's, or the font the window
// shows on screen (the Qt tests give theirs).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace qortest {

struct Finestra {
  const char* Classe;
  std::function<std::unique_ptr<TForm>()> Crea;
};
const std::vector<Finestra>& TutteLeFinestre();
// A window brought to a state a user meets beyond its default opening, with typical data in its
// fields and grids (a list of series filled, a protected document, dates, amounts and codes):
// the check judges what that state shows. Prepara makes the window; dropping it frees it.
struct StatoFinestra {
  const char* Nome;
  std::function<std::shared_ptr<TForm>()> Prepara;
  // A state the check finds broken and not yet mended, with what it shows wrong: the checks
  // expect it broken until it is mended and this is taken away.
  const char* NotoRotto = nullptr;
};
const std::vector<StatoFinestra>& StatiFinestre();

// Brings a form made headless to the state it opens in on screen: laid out, shown (OnShow) and given
// its size (OnResize, where windows size their grid columns), with no layout pass after OnShow, as
// on screen.
void ComeAperta(TForm& f);

// How wide a text shows in a control's font; and the width a check box or radio button needs to
// show its caption whole (box, gap, text) and a button (margins, picture, text).
struct Misura {
  virtual ~Misura() = default;
  virtual int Testo(const TFont& font, const std::string& testo) const = 0;
  virtual int Casella(const TFont& font, const std::string& testo, bool radio) const = 0;
  virtual int Bottone(const TControl& c) const = 0;
};
// With the canvas every drawn control uses (grids, charts): cairo at 96 dots an inch.
const Misura& MisuraTela();

// The problems of one form, in words ("Edit1 esce da Panel1", "CheckBox1 taglia ...").
// Grid titles and cells are drawn by the canvas and are always measured with it; a column still at
// the grid's default width is sized by its window when the data come, and is not judged here. A
// hidden control is judged too: it shows cut, or past a side of its parent, the moment the window
// shows it.
std::vector<std::string> ProblemiFinestra(const TForm& f, const Misura& m = MisuraTela());
// The same for a window in a state of use (StatiFinestre, or as the program opened it): its
// grids' columns are sized by then, and a column still at the grid's default width is judged
// like any other; a hidden control shows in another state and is placed there.
std::vector<std::string> ProblemiStato(const TForm& f, const Misura& m = MisuraTela());
// The visible grids of a window in a state of use that cut off the rows they hold: each shows its
// filled rows whole, up to the rows of a short table (a long list scrolls), below the titles and
// above the scroll bar of columns that pass its side.
std::vector<std::string> RigheTagliate(const TForm& f);

}  // namespace qortest
