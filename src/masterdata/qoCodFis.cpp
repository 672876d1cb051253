/*
 * Builds the tax code from the personal data and runs the window around it. CalcolaCodiceFiscale
 * fills the fields and shows the window; "Calcola" looks up the town, passes everything to
 * CalcolaCodice and puts the code in StaticText1. "Riporta" only marks it as accepted, and the
 * caption is read back once the window has closed. The town's code travels through the shared
 * SceltaComune, which is read only after ScegliComune succeeds.
 */
#include "masterdata/qoCodFis.h"

#include "archive/qoArcVal.h"
#include "common/qoCornice.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoCodFisForm.h"
#include "platform/ui/Layout.h"

namespace qoCodFis {
namespace {

bool VocaleCf(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }
// Expects upper case. Spaces, apostrophes and other characters outside A to Z are neither
// consonant nor vowel, so they drop out of the code.
bool ConsonanteCf(char c) { return c >= 'B' && c <= 'Z' && !VocaleCf(c); }

// Padding before cutting gives three characters at any length: "FO" becomes "FOX" and an empty
// text "XXX".
std::string TreCaratteriCf(std::string s) {
  s += "XXX";
  return s.substr(0, 3);
}

}  // namespace
}  // namespace qoCodFis

// Consonants and vowels are collected apart, each in order of appearance. FRANCESCO has F R N C S
// C: as a first name it gives FNC, as a surname FRN.
std::string LettereCodiceFiscale(const std::string& testo, bool nome) {
  const std::string m = Maiuscolo(testo);
  std::string consonanti, vocali;
  for (char c : m) {
    if (qoCodFis::ConsonanteCf(c)) consonanti += c;
    else if (qoCodFis::VocaleCf(c)) vocali += c;
  }
  // A first name with four consonants or more takes the first, third and fourth.
  if (nome && consonanti.size() >= 4) return {consonanti[0], consonanti[2], consonanti[3]};
  // Otherwise consonants, vowels, then "X", at every length of the name (AN gives NAX).
  return qoCodFis::TreCaratteriCf(consonanti + vocali);
}

std::string CalcolaCodice(const std::string& cognome, const std::string& nome, bool femmina, int giorno, int mese,
                          int anno, const std::string& catastale) {
  // Indexed by mese - 1, so 1 gives A, 6 gives H and 12 gives T; the range check below must come
  // before its use.
  static const char Mesi[] = "ABCDEHLMPRST";
  std::string c = LettereCodiceFiscale(cognome, false) + LettereCodiceFiscale(nome, true);
  // The asterisks are four where a valid date takes five characters, so with a four-character town
  // the length is 14 and the check letter becomes "*" too. A woman born on 5 March 1960 gets 60, C
  // and 45.
  if (giorno < 1 || giorno > 31 || mese < 1 || mese > 12)
    c += "****";
  else
    c += FormattaAnnoBreve(anno) + Mesi[mese - 1] + FormattaDueCifre(giorno + (femmina ? 40 : 0));
  c += MaiuscoloPulito(catastale);
  // Without the town's four characters there are not fifteen to check.
  c += c.size() == 15 ? CalcolaControlloCf(c) : '*';
  return c;
}

namespace qoCodFis {

using F = TFormCodFis;
constexpr DatiFinestra kFinestra{.Caption = "Calcolo Codice Fiscale", .Larghezza = 430, .Altezza = 262,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Cognome", 12, 16, 110, 15),
    Ctrl<&F::Edit1>(nullptr, 126, 12, 290, 21),
    Ctrl<&F::Label2>("Nome", 12, 44, 110, 15),
    Ctrl<&F::Edit2>(nullptr, 126, 40, 290, 21),
    Ctrl<&F::Label3>("Luogo di nascita", 12, 72, 110, 15),
    Ctrl<&F::Edit3>(nullptr, 126, 68, 210, 21),
    Ctrl<&F::Button_Sfoglia>("Sfoglia ...", 340, 67, 76, 23).Clic<&F::Button_SfogliaClick>(),
    Ctrl<&F::Label4>("Data di nascita:  giorno", 12, 104, 130, 15),
    Ctrl<&F::SpinEdit1>(nullptr, 146, 100, 48, 22).Con([](TSpinEdit& s) {
      // The day and month limits match the ranges CalcolaCodice accepts.
      s.MinValue = 1;
      s.MaxValue = 31;
      s.Value = 1;
    }),
    Ctrl<&F::Label5>("mese", 204, 104, 30, 15),
    Ctrl<&F::SpinEdit2>(nullptr, 236, 100, 48, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1;
      s.MaxValue = 12;
      s.Value = 1;
    }),
    Ctrl<&F::Label6>("anno", 294, 104, 30, 15),
    Ctrl<&F::SpinEdit3>(nullptr, 326, 100, 64, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1800;
      s.MaxValue = 2999;
      s.Value = 1960;
    }),
    Ctrl<&F::RadioGroup1>("Sesso", 12, 130, 200, 42).Con([](TRadioGroup& g) {
      g.Columns = 2;
      g.Items.Add("Maschile");
      g.Items.Add("Femminile");
      g.ItemIndex = 0;
    }),
    Ctrl<&F::Button_Calcola>("Calcola", 226, 140, 90, 27).Clic<&F::Button_CalcolaClick>(),
    Ctrl<&F::StaticText1>(nullptr, 12, 182, 404, 30).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Alignment = taCenter;
      l.Layout = tlCenter;
      l.Font.Size = 14;
      l.Font.Style = fsBold;
      l.Color = clInfoBk;
      l.Transparent = false;
    }),
    Ctrl<&F::BitBtn_Riporta>("Riporta", 240, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Riporta il risultato nella finestra da dove è stata richiamata")
        .Nascosta()
        .Clic<&F::BitBtn_RiportaClick>(),
    Ctrl<&F::BitBtn_Chiudi>("Chiudi", 330, 8, kLarghezzaBottone, kAltezzaBottone),
};

}  // namespace qoCodFis

TFormCodFis::TFormCodFis() : TForm("TFormCodFis") {
  // BitBtn_Riporta is not handed over as the OK button: its own handler sets Riportato and closes
  // the window.
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn_Chiudi, .Simboli = false});
  DisponiFinestra(*this, qoCodFis::kFinestra, qoCodFis::kControlli);
}

void TFormCodFis::Button_CalcolaClick(TObject*) {
  // Must run first, as it sets the SceltaComune used below. Without a town the code is still
  // shown, ending in "*", but "Riporta" is hidden again, so only a result with a town can be taken
  // over.
  const bool trovato = ScegliComune(Edit3.Text, kModoCodiceFiscale);
  BitBtn_Riporta.Visible = trovato && Modificabile;
  StaticText1.Caption = CalcolaCodice(Edit1.Text, Edit2.Text, RadioGroup1.ItemIndex == 1, SpinEdit1.Value,
                                      SpinEdit2.Value, SpinEdit3.Value, trovato ? SceltaComune.Codice : "");
}

void TFormCodFis::Button_SfogliaClick(TObject*) {
  // A blank town opens the list near its start.
  const std::string t = TogliSpazi(Edit3.Text).empty() ? std::string("MA") : std::string(Edit3.Text);
  // When no town is chosen the text typed stays as it was.
  if (ScegliComune(t, kModoCodiceFiscale)) Edit3.Text = SceltaComune.Citta;
}

void TFormCodFis::BitBtn_RiportaClick(TObject*) {
  Riportato = true;
  ModalResult = mrOk;
}

void CalcolaCodiceFiscale(const std::string& nome, const std::string& citta, const std::string& attuale,
                          std::string& risultato, bool modificabile) {
  // Set at once, so closing the window in any other way gives back the current code.
  risultato = attuale;
  TFormCodFis f;
  f.Modificabile = modificabile;
  f.Edit1.Text = nome;
  f.Edit2.Text = "";
  // The last space divides the name, so a surname of several words stays whole: "Cognome Doppio
  // Nome" gives "Cognome Doppio" and "Nome". Without a space it all goes into the surname.
  const size_t spazio = nome.rfind(' ');
  if (!TogliSpazi(nome).empty() && spazio != std::string::npos) {
    f.Edit1.Text = TogliSpazi(nome.substr(0, spazio));
    f.Edit2.Text = TogliSpazi(nome.substr(spazio + 1));
  }
  f.Edit3.Text = citta;
  f.ShowModal();
  if (f.Riportato && f.Modificabile) risultato = f.StaticText1.Caption;
}
