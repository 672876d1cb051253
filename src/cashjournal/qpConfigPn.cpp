// Named configurations of the balance sheet and of the search (see qpConfigPn.h).
#include "cashjournal/qpConfigPn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qpBilancForm.h"
#include "cashjournal/qpricercForm.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoScNfil.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qolibNum.h"
#include "platform/os/QorFile.h"

namespace qpConfigPn {
namespace {

// The lines after the positions name the accounts by their numbers (a list position moves as soon
// as an account is added); the positions stay written for copies of the program that read them.
constexpr int kRigheBilancio = 22, kVuoteBilancio = 88;
// The 20 lines of the search are seven boxes, the list position, two dates, six texts, two radio
// buttons, the year and the account number. Both loads pick values by position, so a value added
// to a save needs its count and its load changed in step.
constexpr int kRigheRicerca = 20, kVuoteRicerca = 59;

std::string Spunta(bool v) { return v ? "1" : "0"; }
// Only an exact "0" clears a box: a short file's missing lines read ticked.
bool LeggiSpunta(const std::string& r) { return r != "0"; }
// A date as its serial day number: whole days since 30 December 1899.
std::string Giorno(TDateTime d) { return std::to_string(static_cast<long long>(std::floor(static_cast<double>(d)))); }

// Raises errore and never clears it, so one flag can gather the outcome of a whole load and be
// reported once at the end. A line that does not read gives 0.
int LeggiNumero(const std::string& r, bool& errore) {
  bool e = false;
  const int n = LeggiIntero(r, e);
  if (e) errore = true;
  return e ? 0 : n;
}

std::string Testo(const std::string& t) { return PulisciTesto(t); }

// Copies the items in list order; callers rely on entry i being item i when they turn a found
// index back into a selection or a tick.
std::vector<std::string> Voci(const TStrings& s) {
  std::vector<std::string> v;
  for (int i = 0; i < s.Count(); ++i) v.push_back(s[i]);
  return v;
}

// The account of a list's item, as a configuration line names it ("#" alone for none); empty when
// the item names no account of the list of accounts (its position alone is kept then).
std::string NumeroScelto(const TComboBox& c) {
  const int i = c.ItemIndex;
  // With nothing selected (-1) the line still says that no account is chosen, and ScegliNumero
  // then clears the choice on loading. The empty string below is different: it leaves the stored
  // position in force.
  if (i < 0 || i >= c.Items.Count()) return TestoNumeriConti({});
  const int n = NumeroContoDescrizione(c.Items[i]);
  return n > 0 ? TestoNumeriConti({n}) : std::string();
}

std::string NumeriSpuntati(TCheckListBox& c) {
  std::vector<bool> spunte;
  for (int i = 0; i < c.Items.Count(); ++i) spunte.push_back(c.Checked(i));
  return TestoContiSpuntati(Voci(c.Items), spunte);
}

// The list's item of the account a configuration line names: true when the line names accounts by
// number (else the position read before stands); an account no longer in the list leaves none
// chosen and goes into mancanti.
bool ScegliNumero(TComboBox& c, const std::string& riga, std::vector<int>& mancanti) {
  std::vector<int> numeri;
  if (!LeggiNumeriConti(riga, numeri, &mancanti)) return false;
  // The position is dropped as soon as the line speaks in numbers. If position 3 was stored for
  // account 7 and that account is now at index 4, the selection goes from 3 to -1 to 4. The first
  // number alone counts.
  c.ItemIndex = -1;
  if (numeri.empty()) return true;
  const int i = VoceContoNumero(Voci(c.Items), numeri[0]);
  if (i < 0) mancanti.push_back(numeri[0]);
  c.ItemIndex = i;
  if (i < 0) c.Text = "";
  return true;
}

}  // namespace
}  // namespace qpConfigPn

// The push order is the file format: CaricaConfigBilancio reads v[0] to v[21] by fixed index. The
// accounts are written twice, by position at 11 and 12 and by number at 20 and 21.
bool SalvaConfigBilancio(const TFormpBilanc& f0, const std::string& file) {
  using namespace qpConfigPn;
  // The pointer list and NumeriSpuntati need a window that is not const; the controls are read
  // here and not changed.
  auto& f = const_cast<TFormpBilanc&>(f0);
  std::vector<std::string> v;
  v.push_back(Spunta(f.CheckBox_Somma.Checked));
  v.push_back(Spunta(f.CheckBox1.Checked));
  v.push_back(Spunta(f.CheckBox10.Checked));
  for (TCheckBox* c : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox5}) v.push_back(Spunta(c->Checked));
  v.push_back(Spunta(f.CheckBox6.Checked));
  v.push_back(Spunta(f.CheckBox7.Checked));
  v.push_back(Spunta(f.CheckBox8.Checked));
  v.push_back(Spunta(f.CheckBox9.Checked));
  std::string lettere;
  // One letter per item without separators, so letter i belongs to item i; the load takes them
  // apart with substr(i, 1).
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) lettere += ConvertiSiNo(f.CheckListBox1.Checked(i));
  v.push_back(lettere);
  v.push_back(std::to_string(f.ComboBox1.ItemIndex()));
  v.push_back(Giorno(f.DateTimePicker_dal.Date()));
  v.push_back(Giorno(f.DateTimePicker_al.Date()));
  v.push_back(Testo(f.Edit_Somma.Text));
  v.push_back(Testo(f.Edit1.Text));
  v.push_back(Spunta(f.RadioButton_anno.Checked));
  v.push_back(Spunta(f.RadioButton_dal.Checked));
  v.push_back(std::to_string(f.SpinEdit_anno.Value()));
  v.push_back(NumeroScelto(f.ComboBox1));
  v.push_back(NumeriSpuntati(f.CheckListBox1));
  return SalvaConfigurazioneRighe(file, v, kVuoteBilancio);
}

// When the file cannot be read, the return comes before any control is set. After that the result
// is true even if numbers were wrong or accounts are gone: these are told to the user, not treated
// as a failed load.
bool CaricaConfigBilancio(TFormpBilanc& f, const std::string& file) {
  using namespace qpConfigPn;
  std::vector<std::string> v;
  if (!CaricaConfigurazioneRighe(file, kRigheBilancio, v)) return false;
  bool errore = false;
  f.CheckBox_Somma.Checked = LeggiSpunta(v[0]);
  f.CheckBox1.Checked = LeggiSpunta(v[1]);
  f.CheckBox10.Checked = LeggiSpunta(v[2]);
  TCheckBox* pos[] = {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox5};
  for (int i = 0; i < 4; ++i) pos[i]->Checked = LeggiSpunta(v[3 + i]);
  f.CheckBox6.Checked = LeggiSpunta(v[7]);
  f.CheckBox7.Checked = LeggiSpunta(v[8]);
  f.CheckBox8.Checked = LeggiSpunta(v[9]);
  f.CheckBox9.Checked = LeggiSpunta(v[10]);
  const std::string& lettere = v[11];
  // Items past the end of the letters are cleared: three letters loaded on a list of five accounts
  // leave items 3 and 4 unticked.
  for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i)
    f.CheckListBox1.Checked(i) = i < static_cast<int>(lettere.size()) && TestoSi(lettere.substr(i, 1));
  f.ComboBox1.ItemIndex = LimitaIndice(LeggiNumero(v[12], errore), f.ComboBox1.Items.Count());
  // The serial day goes straight into the picker, 45292 being 1 January 2024. One that does not
  // read becomes day 0, 30 December 1899.
  f.DateTimePicker_dal.Date = LeggiNumero(v[13], errore);
  f.DateTimePicker_al.Date = LeggiNumero(v[14], errore);
  f.Edit_Somma.Text = v[15];
  f.Edit1.Text = v[16];
  f.RadioButton_anno.Checked = LeggiSpunta(v[17]);
  f.RadioButton_dal.Checked = LeggiSpunta(v[18]);
  f.SpinEdit_anno.Value = LeggiNumero(v[19], errore);
  std::vector<int> mancanti, spuntati;
  // Has to follow the position set from v[12]: it overrules that position when the line names
  // accounts by number and otherwise leaves it standing.
  ScegliNumero(f.ComboBox1, v[20], mancanti);
  // The numbers replace the ticks set from the letters in the same way. Both lines share mancanti,
  // so their missing accounts come in one notice.
  if (LeggiNumeriConti(v[21], spuntati, &mancanti)) {
    const std::vector<bool> spunte = SpunteContiNumeri(Voci(f.CheckListBox1.Items), spuntati, mancanti);
    for (int i = 0; i < f.CheckListBox1.Items.Count(); ++i) f.CheckListBox1.Checked(i) = spunte[static_cast<size_t>(i)];
  }
  f.VisibilitaControlli();
  SegnalaDatiErrati(errore, file);
  if (!mancanti.empty()) MostraAttenzione(AvvisoContiMancanti(mancanti));
  return true;
}

// The lists of boxes and texts must keep the order they have in CaricaConfigRicerca. Swapping two
// names in one place alone would load a value into another control with no error shown.
bool SalvaConfigRicerca(const TFormpRicerc& f0, const std::string& file) {
  using namespace qpConfigPn;
  auto& f = const_cast<TFormpRicerc&>(f0);
  std::vector<std::string> v;
  for (TCheckBox* c : {&f.CheckBox_np, &f.CheckBox_Somma, &f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4,
                       &f.CheckBox5})
    v.push_back(Spunta(c->Checked));
  v.push_back(std::to_string(f.ComboBox1.ItemIndex()));
  v.push_back(Giorno(f.DateTimePicker_dal.Date()));
  v.push_back(Giorno(f.DateTimePicker_al.Date()));
  for (TEdit* e : {&f.Edit_ElCod, &f.Edit_np, &f.Edit_Somma, &f.Edit1, &f.Edit2, &f.Edit3})
    v.push_back(Testo(e->Text));
  v.push_back(Spunta(f.RadioButton_anno.Checked));
  v.push_back(Spunta(f.RadioButton_dal.Checked));
  v.push_back(std::to_string(f.SpinEdit_anno.Value()));
  v.push_back(NumeroScelto(f.ComboBox1));
  return SalvaConfigurazioneRighe(file, v, kVuoteRicerca);
}

bool CaricaConfigRicerca(TFormpRicerc& f, const std::string& file) {
  using namespace qpConfigPn;
  std::vector<std::string> v;
  if (!CaricaConfigurazioneRighe(file, kRigheRicerca, v)) return false;
  bool errore = false;
  // Walks the lines in the order they were saved: 7 once the boxes are done, 10 where the texts
  // start, 19 at the account number. A value read out of turn shifts those after it.
  int i = 0;
  for (TCheckBox* c : {&f.CheckBox_np, &f.CheckBox_Somma, &f.CheckBox1, &f.CheckBox2, &f.CheckBox3, &f.CheckBox4,
                       &f.CheckBox5})
    c->Checked = LeggiSpunta(v[i++]);
  // Applied as read: an index beyond the list selects no account.
  const int conto = LeggiNumero(v[i++], errore);
  // With five accounts, 4 is kept while 5 and -1 select nothing. A line that does not read counts
  // as 0, the first account, unless the numbered line below chooses otherwise.
  f.ComboBox1.ItemIndex = conto >= 0 && conto < f.ComboBox1.Items.Count() ? conto : -1;
  f.DateTimePicker_dal.Date = LeggiNumero(v[i++], errore);
  f.DateTimePicker_al.Date = LeggiNumero(v[i++], errore);
  for (TEdit* e : {&f.Edit_ElCod, &f.Edit_np, &f.Edit_Somma, &f.Edit1, &f.Edit2, &f.Edit3}) e->Text = v[i++];
  f.RadioButton_anno.Checked = LeggiSpunta(v[i++]);
  f.RadioButton_dal.Checked = LeggiSpunta(v[i++]);
  f.SpinEdit_anno.Value = LeggiNumero(v[i++], errore);
  std::vector<int> mancanti;
  ScegliNumero(f.ComboBox1, v[i++], mancanti);
  f.VisibilitaPeriodo();
  SegnalaDatiErrati(errore, file);
  if (!mancanti.empty()) MostraAttenzione(AvvisoContiMancanti(mancanti));
  return true;
}

// The dialog hands back the path in file, and an empty one means nothing is written. The other
// three button functions follow the same pattern; the first flag is true to store and false to
// read.
void MemorizzaConfigBilancio(TFormpBilanc& f) {
  std::string file;
  ScegliConfigurazione("Memorizza Configurazione", "", CartelleProgramma.CartellaProgramma, EstensioneConfigBilancio,
                       "", "", true, false, file);
  if (!TestoVuoto(file)) SalvaConfigBilancio(f, file);
}
void LeggiConfigBilancio(TFormpBilanc& f) {
  std::string file;
  ScegliConfigurazione("Leggi Configurazione", "", CartelleProgramma.CartellaProgramma, EstensioneConfigBilancio, "",
                       "", false, false, file);
  if (!TestoVuoto(file)) CaricaConfigBilancio(f, file);
}
void MemorizzaConfigRicerca(TFormpRicerc& f) {
  std::string file;
  ScegliConfigurazione("Memorizza Configurazione", "", CartelleProgramma.CartellaProgramma, EstensioneConfigRicerca,
                       "", "", true, false, file);
  if (!TestoVuoto(file)) SalvaConfigRicerca(f, file);
}
void LeggiConfigRicerca(TFormpRicerc& f) {
  std::string file;
  ScegliConfigurazione("Leggi Configurazione", "", CartelleProgramma.CartellaProgramma, EstensioneConfigRicerca, "",
                       "", false, false, file);
  if (!TestoVuoto(file)) CaricaConfigRicerca(f, file);
}
