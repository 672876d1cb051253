#include "masterdata/qoCodFis.h"

#include "archive/qoArcVal.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "masterdata/qoAggCap.h"
#include "masterdata/qoCodFisForm.h"

namespace qoCodFis {
namespace {

bool VocaleCf(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }
bool ConsonanteCf(char c) { return c >= 'B' && c <= 'Z' && !VocaleCf(c); }

std::string TreCaratteriCf(std::string s) {
  s += "XXX";
  return s.substr(0, 3);
}

}  // namespace
}  // namespace qoCodFis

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
  static const char Mesi[] = "ABCDEHLMPRST";
  std::string c = LettereCodiceFiscale(cognome, false) + LettereCodiceFiscale(nome, true);
  if (giorno < 1 || giorno > 31 || mese < 1 || mese > 12)
    c += "****";
  else
    c += FormattaAnnoBreve(anno) + Mesi[mese - 1] + FormattaDueCifre(giorno + (femmina ? 40 : 0));
  c += MaiuscoloPulito(catastale);
  // Without the town's four characters there are not fifteen to check.
  c += c.size() == 15 ? CalcolaControlloCf(c) : '*';
  return c;
}

TFormCodFis::TFormCodFis() : TForm("TFormCodFis") {
  Caption = "Calcolo Codice Fiscale";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(430, 262);

  Label1.Caption = "Cognome";
  Label1.SetBounds(12, 16, 110, 15);
  Edit1.SetBounds(126, 12, 290, 21);
  Label2.Caption = "Nome";
  Label2.SetBounds(12, 44, 110, 15);
  Edit2.SetBounds(126, 40, 290, 21);
  Label3.Caption = "Luogo di nascita";
  Label3.SetBounds(12, 72, 110, 15);
  Edit3.SetBounds(126, 68, 210, 21);
  Button_Sfoglia.Caption = "Sfoglia ...";
  Button_Sfoglia.SetBounds(340, 67, 76, 23);
  Button_Sfoglia.OnClick = Evento(this, &TFormCodFis::Button_SfogliaClick);
  Label4.Caption = "Data di nascita:  giorno";
  Label4.SetBounds(12, 104, 130, 15);
  SpinEdit1.SetBounds(146, 100, 48, 22);
  SpinEdit1.MinValue = 1;
  SpinEdit1.MaxValue = 31;
  SpinEdit1.Value = 1;
  Label5.Caption = "mese";
  Label5.SetBounds(204, 104, 30, 15);
  SpinEdit2.SetBounds(236, 100, 48, 22);
  SpinEdit2.MinValue = 1;
  SpinEdit2.MaxValue = 12;
  SpinEdit2.Value = 1;
  Label6.Caption = "anno";
  Label6.SetBounds(294, 104, 30, 15);
  SpinEdit3.SetBounds(326, 100, 64, 22);
  SpinEdit3.MinValue = 1800;
  SpinEdit3.MaxValue = 2999;
  SpinEdit3.Value = 1960;
  RadioGroup1.Caption = "Sesso";
  RadioGroup1.SetBounds(12, 130, 200, 42);
  RadioGroup1.Columns = 2;
  RadioGroup1.Items.Add("Maschile");
  RadioGroup1.Items.Add("Femminile");
  RadioGroup1.ItemIndex = 0;
  Button_Calcola.Caption = "Calcola";
  Button_Calcola.SetBounds(226, 140, 90, 27);
  Button_Calcola.OnClick = Evento(this, &TFormCodFis::Button_CalcolaClick);
  StaticText1.AutoSize = false;
  StaticText1.Alignment = taCenter;
  StaticText1.Layout = tlCenter;
  StaticText1.Font.Size = 14;
  StaticText1.Font.Style = fsBold;
  StaticText1.Color = clInfoBk;
  StaticText1.Transparent = false;
  StaticText1.SetBounds(12, 182, 404, 30);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn_Riporta, "Riporta", 240, Evento(this, &TFormCodFis::BitBtn_RiportaClick));
  BitBtn_Riporta.Hint = "Riporta il risultato nella finestra da dove è stata richiamata";
  BitBtn_Riporta.Visible = false;
  PreparaBottone(BitBtn_Chiudi, "Chiudi", 330, Evento(this, &TFormCodFis::BitBtn_ChiudiClick));
  BitBtn_Chiudi.Cancel = true;

  OnShow = Evento(this, &TFormCodFis::FormShow);
  Realign();
}

void TFormCodFis::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormCodFis::Button_CalcolaClick(TObject*) {
  const bool trovato = ScegliComune(Edit3.Text, kModoCodiceFiscale);
  BitBtn_Riporta.Visible = trovato && Modificabile;
  StaticText1.Caption = CalcolaCodice(Edit1.Text, Edit2.Text, RadioGroup1.ItemIndex == 1, SpinEdit1.Value,
                                      SpinEdit2.Value, SpinEdit3.Value, trovato ? SceltaComune.Codice : "");
}

void TFormCodFis::Button_SfogliaClick(TObject*) {
  // A blank town opens the list near its start.
  const std::string t = TogliSpazi(Edit3.Text).empty() ? std::string("MA") : std::string(Edit3.Text);
  if (ScegliComune(t, kModoCodiceFiscale)) Edit3.Text = SceltaComune.Citta;
}

void TFormCodFis::BitBtn_RiportaClick(TObject*) {
  Riportato = true;
  ModalResult = mrOk;
}

void TFormCodFis::BitBtn_ChiudiClick(TObject*) { ModalResult = mrCancel; }

void CalcolaCodiceFiscale(const std::string& nome, const std::string& citta, const std::string& attuale,
                          std::string& risultato, bool modificabile) {
  risultato = attuale;
  TFormCodFis f;
  f.Modificabile = modificabile;
  f.Edit1.Text = nome;
  f.Edit2.Text = "";
  const size_t spazio = nome.rfind(' ');
  if (!TogliSpazi(nome).empty() && spazio != std::string::npos) {
    f.Edit1.Text = TogliSpazi(nome.substr(0, spazio));
    f.Edit2.Text = TogliSpazi(nome.substr(spazio + 1));
  }
  f.Edit3.Text = citta;
  f.ShowModal();
  if (f.Riportato && f.Modificabile) risultato = f.StaticText1.Caption;
}
