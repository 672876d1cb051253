#include "common/qoModCol.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <cmath>

#include "common/qoArroSc.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoModColForm.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/ui/Grids.h"

SceltaModificaColonna ModificaColonnaRicordata;
void AzzeraStatoModificaColonna() { ModificaColonnaRicordata = SceltaModificaColonna{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoModificaColonna);

namespace {

const char* const VociOperazione[] = {"% applicando la percentuale del", "/  dividendo per il numero",
                                      "*  moltiplicando per il numero", "+ addizionando il numero",
                                      "-  sottraendo il numero"};

constexpr int kXCampi = 200;  // left edge of the fields beside the operations

void Campo(TLabel& l, const char* caption, TEdit& e, int x, int y, int larghezza) {
  l.Caption = caption;
  l.SetBounds(x, y, larghezza, 13);
  e.SetBounds(x, y + 16, larghezza, 21);
}

}  // namespace

TFormModCol::TFormModCol() : TForm("TFormModCol") {
  Caption = "Modifica rapida dei dati";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(560, 318);

  GroupBox1.SetBounds(8, 8, 544, 216);
  const char* voci[] = {"Modifica da .. a", "Modifica", "Sostituisci ...", "Aggiungi un prefisso ...",
                        "Aggiungi un suffisso ...", "Progressivo", "Arrotondare a ..."};
  TRadioButton* radio[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                           &RadioButton5, &RadioButton6, &RadioButton7};
  for (int i = 0; i < 7; ++i) {
    radio[i]->Caption = voci[i];
    radio[i]->SetBounds(12, 22 + i * 26, 170, 17);
    radio[i]->OnClick = Evento(this, &TFormModCol::OperazioneClick);
  }
  Bevel1.SetBounds(188, 18, 2, 188);

  Campo(Label_Vecchio, "Valore precedente", Edit_Vecchio, kXCampi, 22, 150);
  CheckBox_Qualsiasi.Caption = "qualsiasi";
  CheckBox_Qualsiasi.SetBounds(kXCampi + 160, 40, 100, 17);
  CheckBox_Qualsiasi.OnClick = Evento(this, &TFormModCol::CheckBoxClick);
  Campo(Label_Nuovo, "Inserire qui il nuovo valore", Edit_Nuovo, kXCampi, 74, 150);

  ComboBox_Operazione.SetBounds(kXCampi, 38, 220, 21);
  for (const char* s : VociOperazione) ComboBox_Operazione.Items.Add(s);
  Edit_Numero.SetBounds(kXCampi + 230, 38, 90, 21);
  Edit_Numero.Alignment = taRightJustify;

  Campo(Label_DaSostituire, "Valore da sostituire", Edit_DaSostituire, kXCampi, 22, 150);
  Campo(Label_Sostituto, "Nuovo valore", Edit_Sostituto, kXCampi, 74, 150);
  Edit_Prefisso.SetBounds(kXCampi, 38, 150, 21);
  Edit_Suffisso.SetBounds(kXCampi, 38, 150, 21);

  Campo(Label_Inizio, "N. iniziale", Edit_Inizio, kXCampi, 22, 90);
  Campo(Label_Incremento, "Incremento", Edit_Incremento, kXCampi + 100, 22, 90);
  Campo(Label_Lunghezza, "Lunghezza min.", Edit_Lunghezza, kXCampi + 200, 22, 90);
  for (TEdit* e : {&Edit_Inizio, &Edit_Incremento, &Edit_Lunghezza}) e->Alignment = taRightJustify;
  Edit_Inizio.Text = "1";
  Edit_Incremento.Text = "1";
  Edit_Lunghezza.Text = "0";
  CheckBox_Sostituisci.Caption = "Sostituisci";
  CheckBox_Sostituisci.SetBounds(kXCampi, 80, 100, 17);
  CheckBox_Sostituisci.OnClick = Evento(this, &TFormModCol::CheckBoxClick);
  Campo(Label_Separatore, "Separatore", Edit_Separatore, kXCampi + 100, 64, 90);
  Edit_Separatore.Text = "-";
  CheckBox_Prefisso.Caption = "Prefisso";
  CheckBox_Prefisso.SetBounds(kXCampi + 200, 82, 100, 17);

  Edit_Arrotonda.SetBounds(kXCampi, 38, 250, 21);
  Edit_Arrotonda.ReadOnly = true;
  Edit_Arrotonda.OnClick = Evento(this, &TFormModCol::Edit_ArrotondaClick);
  Button_Arrotonda.Caption = "...";
  Button_Arrotonda.SetBounds(kXCampi + 254, 38, 24, 21);
  Button_Arrotonda.OnClick = Evento(this, &TFormModCol::Edit_ArrotondaClick);

  CheckBox_Tutte.Caption = "Tutte le righe";
  CheckBox_Tutte.SetBounds(16, 240, 120, 17);
  CheckBox_Tutte.OnClick = Evento(this, &TFormModCol::CheckBoxClick);
  Label_DaRiga.Caption = "da riga";
  Label_DaRiga.SetBounds(160, 242, 50, 13);
  Edit_DaRiga.SetBounds(210, 238, 60, 21);
  Label_ARiga.Caption = "a riga";
  Label_ARiga.SetBounds(290, 242, 40, 13);
  Edit_ARiga.SetBounds(330, 238, 60, 21);
  Edit_DaRiga.Alignment = Edit_ARiga.Alignment = taRightJustify;

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "&OK", 186, Evento(this, &TFormModCol::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "&Annulla", 292, Evento(this, &TFormModCol::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormModCol::FormShow);
  Realign();
}

void TFormModCol::Prepara(bool numerica, const std::string& intestazione, const std::string& cella,
                          int ultimaRiga) {
  const auto& r = ModificaColonnaRicordata;
  Intestazione = intestazione;
  GroupBox1.Caption = "Modifica della colonna -> " + intestazione + " ";
  RadioButton2.Visible = numerica;
  Edit_Vecchio.Text = cella;
  Edit_DaSostituire.Text = cella;
  CheckBox_Qualsiasi.Checked = r.Qualsiasi;
  ComboBox_Operazione.ItemIndex = r.Operazione;
  Edit_Nuovo.Text = r.NuovoValore;
  Edit_Numero.Text = r.Numero;
  CodiceArrotonda = r.Arrotondamento;
  Edit_Arrotonda.Text = DescriviArrotondamento(CodiceArrotonda);
  Edit_DaRiga.Text = "1";
  Edit_ARiga.Text = std::to_string(ultimaRiga);
  if (numerica)
    RadioButton2.Checked = true;
  else
    RadioButton1.Checked = true;
  AggiornaVisibilita();
}

void TFormModCol::AggiornaVisibilita() {
  auto mostra = [](TControl& c, bool v) {
    c.Visible = v;
    c.Changed();
  };
  const bool op1 = RadioButton1.Checked, op2 = RadioButton2.Checked, op3 = RadioButton3.Checked;
  const bool op6 = RadioButton6.Checked, op7 = RadioButton7.Checked;
  const bool vecchio = op1 && !CheckBox_Qualsiasi.Checked;
  mostra(Label_Vecchio, vecchio);
  mostra(Edit_Vecchio, vecchio);
  mostra(CheckBox_Qualsiasi, op1);
  mostra(Label_Nuovo, op1);
  mostra(Edit_Nuovo, op1);
  mostra(ComboBox_Operazione, op2);
  mostra(Edit_Numero, op2);
  for (TControl* c : std::initializer_list<TControl*>{&Label_DaSostituire, &Edit_DaSostituire, &Label_Sostituto,
                                                      &Edit_Sostituto})
    mostra(*c, op3);
  mostra(Edit_Prefisso, RadioButton4.Checked);
  mostra(Edit_Suffisso, RadioButton5.Checked);
  for (TControl* c : std::initializer_list<TControl*>{&Label_Inizio, &Edit_Inizio, &Label_Incremento,
                                                      &Edit_Incremento, &Label_Lunghezza, &Edit_Lunghezza,
                                                      &CheckBox_Sostituisci})
    mostra(*c, op6);
  const bool separatore = op6 && !CheckBox_Sostituisci.Checked;
  mostra(Label_Separatore, separatore);
  mostra(Edit_Separatore, separatore);
  mostra(CheckBox_Prefisso, separatore);
  mostra(Edit_Arrotonda, op7);
  mostra(Button_Arrotonda, op7);
  const bool intervallo = !CheckBox_Tutte.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&Label_DaRiga, &Edit_DaRiga, &Label_ARiga, &Edit_ARiga})
    mostra(*c, intervallo);
}

bool TFormModCol::LeggiScelta() {
  TRadioButton* radio[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                           &RadioButton5, &RadioButton6, &RadioButton7};
  Operazione = 0;
  for (int i = 0; i < 7; ++i)
    if (radio[i]->Checked && radio[i]->Visible) Operazione = i + 1;
  auto& r = ModificaColonnaRicordata;
  r.Qualsiasi = CheckBox_Qualsiasi.Checked;
  r.NuovoValore = Edit_Nuovo.Text;
  r.Numero = Edit_Numero.Text;
  if (ComboBox_Operazione.ItemIndex >= 0) r.Operazione = ComboBox_Operazione.ItemIndex;
  r.Arrotondamento = CodiceArrotonda;
  if (Operazione == 0) {
    MostraErrore("Operazione non valida");
    return false;
  }
  if (Operazione != 2) return true;
  bool errore = false;
  Fattore = LeggiNumero(Edit_Numero.Text, 26, errore);
  if (errore) {
    MostraErrore("Valore % errato");
    return false;
  }
  const std::string op = TogliSpazi(ComboBox_Operazione.Text);
  if (op.empty() || std::string("%/*+-").find(op[0]) == std::string::npos) {
    MostraErrore("Operazione non valida");
    return false;
  }
  Segno = op[0];
  if (Segno == '/' && std::fabs(Fattore) < 9e-7) {
    MostraErrore("Divisione per zero");
    return false;
  }
  if (Segno == '*' && Fattore == 0 &&
      !ChiediSiNo("Attenzione: moltiplicatore uguale a zero. Confermi variazione prezzi"))
    return false;
  if (Segno == '%') {
    Fattore = Fattore / 100 + 1;
    Segno = '*';
  }
  return true;
}

void TFormModCol::OperazioneClick(TObject*) { AggiornaVisibilita(); }
void TFormModCol::CheckBoxClick(TObject*) { AggiornaVisibilita(); }

void TFormModCol::Edit_ArrotondaClick(TObject*) {
  CodiceArrotonda = ChiediArrotondamento("Arrotondamento dati colonna -> " + Intestazione, CodiceArrotonda);
  Edit_Arrotonda.Text = DescriviArrotondamento(CodiceArrotonda);
}

void TFormModCol::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormModCol::BitBtn1Click(TObject*) { ModalResult = LeggiScelta() ? mrOk : mrCancel; }
void TFormModCol::BitBtn2Click(TObject*) {
  // The texts typed are kept for the next opening even when nothing is applied.
  ModificaColonnaRicordata.NuovoValore = Edit_Nuovo.Text;
  ModificaColonnaRicordata.Numero = Edit_Numero.Text;
  ModalResult = mrCancel;
}

// ---------------------------------------------------------------------------------------------

bool ModificaColonnaGriglia(TStringGrid& g, int codice, int ultimaRiga, const std::set<int>& colonneTesto) {
  const int col = g.Col;
  const bool numerica = col > 255 || !colonneTesto.count(col);
  TFormModCol f;
  f.Prepara(numerica, g.Cells(col, 0), g.Cells(col, g.Row), ultimaRiga);
  if (f.ShowModal() != mrOk) return false;

  int prima = 1, ultima = ultimaRiga;
  if (!f.CheckBox_Tutte.Checked) {
    prima = std::max(1, LeggiInteroOZero(f.Edit_DaRiga.Text));
    ultima = std::min(ultimaRiga, LeggiInteroOZero(f.Edit_ARiga.Text));
  }
  bool errore = false;
  auto cella = [&](int r) { return std::string(g.Cells(col, r)); };
  switch (f.Operazione) {
    case 1:
      if (numerica) {
        bool errati = false;
        const double vecchio = f.CheckBox_Qualsiasi.Checked ? 0 : LeggiNumero(f.Edit_Vecchio.Text, codice, errati);
        double nuovo = LeggiNumero(f.Edit_Nuovo.Text, codice, errati);
        if (errati) {
          MostraErrore("Valori da..a errati");
          return true;
        }
        const std::string testo = ArrotondaFormatta(nuovo, codice, true);
        for (int r = prima; r <= ultima; ++r)
          if (f.CheckBox_Qualsiasi.Checked || LeggiNumero(cella(r), codice, errore) == vecchio) g.Cells(col, r) = testo;
      } else {
        const std::string vecchio = TogliSpazi(f.Edit_Vecchio.Text);
        for (int r = prima; r <= ultima; ++r)
          if (f.CheckBox_Qualsiasi.Checked || TogliSpazi(cella(r)) == vecchio) g.Cells(col, r) = f.Edit_Nuovo.Text();
      }
      break;
    case 2:
      for (int r = prima; r <= ultima; ++r) {
        const std::string t = TogliSpazi(cella(r));
        if (t.empty()) continue;
        double x = LeggiNumero(t, codice, errore);
        switch (f.Segno) {
          case '*': x *= f.Fattore; break;
          case '/': x /= f.Fattore; break;
          case '+': x += f.Fattore; break;
          default: x -= f.Fattore; break;
        }
        g.Cells(col, r) = ArrotondaFormatta(x, codice, true);
      }
      break;
    case 3:
      for (int r = prima; r <= ultima; ++r)
        g.Cells(col, r) = SostituisciTesto(cella(r), f.Edit_DaSostituire.Text, f.Edit_Sostituto.Text);
      break;
    case 4:
      for (int r = prima; r <= ultima; ++r) g.Cells(col, r) = f.Edit_Prefisso.Text() + cella(r);
      break;
    case 5:
      for (int r = prima; r <= ultima; ++r) g.Cells(col, r) = cella(r) + f.Edit_Suffisso.Text();
      break;
    case 6: {
      const int inizio = LeggiInteroOZero(f.Edit_Inizio.Text), passo = LeggiInteroOZero(f.Edit_Incremento.Text);
      const size_t lunghezza = static_cast<size_t>(std::max(0, LeggiInteroOZero(f.Edit_Lunghezza.Text)));
      for (int r = prima; r <= ultima; ++r) {
        std::string n = std::to_string((r - prima) * passo + inizio);
        if (n.size() < lunghezza) n.insert(0, lunghezza - n.size(), '0');
        if (f.CheckBox_Sostituisci.Checked)
          g.Cells(col, r) = n;
        else if (f.CheckBox_Prefisso.Checked)
          g.Cells(col, r) = n + f.Edit_Separatore.Text() + cella(r);
        else
          g.Cells(col, r) = cella(r) + f.Edit_Separatore.Text() + n;
      }
      break;
    }
    case 7:
      for (int r = prima; r <= ultima; ++r)
        g.Cells(col, r) = FormattaNumero(f.CodiceArrotonda, true, LeggiNumero(cella(r), f.CodiceArrotonda, errore));
      break;
  }
  SegnalaDatiErrati(errore, "Modifica rapida dei Dati");
  return true;
}

bool ModificaColonnaJvGriglia(TStringGrid& griglia, int codice, int ultimaRiga, const std::set<int>& colonneTesto) {
  return ModificaColonnaGriglia(griglia, codice, ultimaRiga, colonneTesto);
}
