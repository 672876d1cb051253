// The current-quantity movements viewer (see qoPnMqta.h): the print and the saved settings.
#include <iterator>

#include "archive/qoParSys.h"
#include "archive/qoParUltMagaz.h"
#include "common/qoAntSt.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoTestoTemp.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "warehouse/qoPnMqta.h"
#include "warehouse/qoPnMqtaForm.h"

namespace qoPnMqtaStampa {
namespace {

using F = TFormPnMqta;
// The order of these pointers is the order of the lines in the settings file, by name as text (1,
// 10, 11, ... 2, 20). Saving and loading both walk this table, so moving an entry would make
// existing files load into the wrong boxes.
TCheckBox F::*const kCaselle[] = {
    &F::CheckBox1,  &F::CheckBox10, &F::CheckBox11, &F::CheckBox12, &F::CheckBox13, &F::CheckBox14,
    &F::CheckBox16, &F::CheckBox17, &F::CheckBox18, &F::CheckBox19, &F::CheckBox2,  &F::CheckBox20,
    &F::CheckBox21, &F::CheckBox22, &F::CheckBox23, &F::CheckBox24, &F::CheckBox25, &F::CheckBox26,
    &F::CheckBox27, &F::CheckBox28, &F::CheckBox29, &F::CheckBox3,  &F::CheckBox30, &F::CheckBox4,
    &F::CheckBox5,  &F::CheckBox6,  &F::CheckBox7,  &F::CheckBox8,  &F::CheckBox9};
// Stops the build if a box is added or removed without revisiting kValori, which counts these 29.
static_assert(std::size(kCaselle) == 29);
TComboBox F::*const kListe[] = {&F::ComboBox1, &F::ComboBox2, &F::ComboBox3, &F::ComboBox4};
TEdit F::*const kTesti[] = {&F::Edit1, &F::Edit2, &F::Edit3};
TSpinEdit F::*const kSpin[] = {&F::SpinEdit1, &F::SpinEdit2, &F::SpinEdit3, &F::SpinEdit4};
// "inserimento (8)" comes a second time here.
TCheckBox F::*const kTutti[] = {&F::CheckBox_ttAcqu, &F::CheckBox_ttVend, &F::CheckBox24, &F::CheckBox32,
                                &F::CheckBox33,      &F::CheckBox34,      &F::CheckBox35};
// Lines in a settings file: 29 boxes + 4 lists + 2 dates + 3 texts + 4 spin values + 7 final boxes
// = 49. It must change together with the tables above.
constexpr size_t kValori = 49;

// A title line and its value line match up when both are built with the same w and the same number
// of pieces.
std::string Riga(const std::vector<std::string>& pezzi, int w) {
  std::string s;
  for (const std::string& p : pezzi) s += AllineaDestra(p, w);
  return s;
}

}  // namespace
}  // namespace qoPnMqtaStampa


// Writes the values in the fixed order that CaricaFiltriQta reads back; a change to one of the two
// needs the same change in the other.
std::vector<std::string> ValoriFiltriQta(const TFormPnMqta& f) {
  using namespace qoPnMqtaStampa;
  std::vector<std::string> v;
  for (auto c : kCaselle) v.push_back(RigaSpunta((f.*c).Checked));
  for (auto c : kListe) v.push_back(std::to_string((f.*c).ItemIndex()));
  v.push_back(RigaData(f.DateTimePicker1.Date()));
  v.push_back(RigaData(f.DateTimePicker2.Date()));
  for (auto c : kTesti) v.push_back(RigaTestoFiltro((f.*c).Text));
  for (auto c : kSpin) v.push_back(std::to_string((f.*c).Value()));
  for (auto c : kTutti) v.push_back(RigaSpunta((f.*c).Checked));
  return v;
}

void SalvaFiltriQta(TFormPnMqta& f, const std::string& file) { SalvaConfigurazioneRighe(file, ValoriFiltriQta(f)); }

// Returns false with the controls untouched if the file can't be loaded. A bad number or date
// doesn't stop the load: it sets errore, the remaining values are still applied, and the result is
// true.
bool CaricaFiltriQta(TFormPnMqta& f, const std::string& file) {
  using namespace qoPnMqtaStampa;
  std::vector<std::string> v;
  if (!CaricaConfigurazioneRighe(file, kValori, v)) return false;
  bool errore = false;
  size_t i = 0;
  for (auto c : kCaselle) (f.*c).Checked = LeggiRigaSpunta(v[i++]);
  // The saved index is limited by the present number of items, so the lists must be filled before
  // this runs.
  for (auto c : kListe) (f.*c).ItemIndex = LimitaIndice(LeggiRigaIntero(v[i++], errore), (f.*c).Items.Count());
  // The two initialisers run left to right, so the first date line goes to da and the second to a.
  const TDateTime da = LeggiRigaData(v[i++], errore), a = LeggiRigaData(v[i++], errore);
  f.DateTimePicker1.Date = da;
  f.DateTimePicker2.Date = a;
  for (auto c : kTesti) (f.*c).Text = v[i++];
  for (auto c : kSpin) (f.*c).Value = LeggiRigaIntero(v[i++], errore);
  // CheckBox24 already received a value from kCaselle; the one read here comes later and prevails.
  for (auto c : kTutti) (f.*c).Checked = LeggiRigaSpunta(v[i++]);
  // Runs after the last assignment, so that it works on the complete set of loaded values.
  ImpostaFiltriQta(f);
  SegnalaDatiErrati(errore, file);
  return true;
}

// Slots 0 to 2 are the loads, 3 to 5 the unloads and 8 to 11 the article changes. With neither box
// ticked the list is empty, without even the "Totali" heading.
std::vector<std::string> RigheTotaliQta(const TFormPnMqta& f, int w, int w2) {
  using namespace qoPnMqtaStampa;
  std::vector<std::string> l;
  if (!f.CheckBox14.Checked && !f.CheckBox16.Checked) return l;
  const double* t = StatoPnMqta.TotaliTipoQta;
  auto q = [](double x) { return FormattaNumero(ParametriSys.FormatoQuantita, false, x); };
  l.push_back("");
  l.push_back("Totali: ");
  if (f.CheckBox14.Checked) {
    l.push_back(Riga({"DdT", "Fatture Immediate", "Manuale", "DdT", "Fatture Immediate", "Vend. al Dettaglio"}, w));
    l.push_back(Riga({q(t[0]), q(t[1]), q(t[2]), q(t[3]), q(t[4]), q(t[5])}, w));
    l.push_back("");
    l.push_back(Riga({"Inserimento", "Modifica", "Modifica Rapida", "Ricalcolo in P.N.Mag."}, w2));
    l.push_back(Riga({q(t[8]), q(t[9]), q(t[10]), q(t[11])}, w2));
    l.push_back("");
    const double carico = t[0] + t[1] + t[2], vendita = t[3] + t[4] + t[5], modifiche = t[8] + t[9] + t[10] + t[11];
    l.push_back(Riga({"Carico", "Vendita", "Modifiche", "Sommano"}, w2));
    // Slots 6 and 7 have no column of their own and enter just the last figure. With t[0] = 10,
    // t[3] = 4, t[6] = 2 and the rest zero, the line shows 10, 4, 0 and 16.
    l.push_back(Riga({q(carico), q(vendita), q(modifiche), q(carico + vendita + t[7] + t[6] + modifiche)}, w2));
  }
  if (f.CheckBox16.Checked) {
    l.push_back("");
    l.push_back(f.Label_Media.Caption);
    l.push_back(f.Label_Periodo.Caption);
  }
  return l;
}

void StampaMovimentiQta(TFormPnMqta& f) {
  using namespace qoPnMqtaStampa;
  std::string flag;
  // Ticks on the first and third of three columns give "SNS".
  for (int c = 0; c < f.CheckListBox1.Items.Count(); ++c) flag += f.CheckListBox1.Checked(c) ? "S" : "N";
  StatoPnMqta.FlagColonne = flag;
  const int ultima = f.CheckBox20.Checked ? f.SpinEdit4.Value : f.Trovati;
  SalvaIntestazioneTemp(0);
  // Emptied first, so that the totals aren't appended to lines left from earlier use.
  SvuotaTestoTemp();
  for (const std::string& r : RigheTotaliQta(f, 13, 20)) AggiungiRigaTemp(r);
  SalvaTestoTemp(NotePiePagina);
  // The text size is shared by the program, so the old value is put back both on the normal path
  // and when the print throws; the exception then goes on to the caller.
  const int carattere = DimensioneCarattereTesto;
  DimensioneCarattereTesto = f.SpinEdit1.Value;
  try {
    StampaDatiGrigliaNote(f.JvSg, 5, 0, ColonneQt - 1, 0, ultima, 0, {1, 2, 3, 4, 6, 8}, StatoPnMqta.FlagColonne,
                          FormattaDataStampa() + f.Caption, true, f.CheckBox14.Checked || f.CheckBox16.Checked);
  } catch (...) {
    DimensioneCarattereTesto = carattere;
    throw;
  }
  DimensioneCarattereTesto = carattere;
  // The ticks are set again from the stored string, so they follow whatever it holds after the
  // print call.
  for (int c = 0; c < f.CheckListBox1.Items.Count(); ++c)
    f.CheckListBox1.Checked(c) = ControllaFlagSi(StatoPnMqta.FlagColonne, c);
}
