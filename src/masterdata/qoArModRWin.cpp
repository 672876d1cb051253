// The window of the bulk change: its controls, captions and visibility, and its opening.
#include <array>

#include "archive/qoArcEle.h"
#include "common/qoServizi.h"
#include "archive/qoDatPwo.h"
#include "archive/qoServAnag.h"
#include "common/HelpHtml.h"
#include "common/qoCalcol.h"
#include "common/qoColori.h"
#include "common/qoDomandBarra.h"
#include "common/qoTabell.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoArModRForm.h"
#include "masterdata/qoCateg.h"
#include "masterdata/qoRicerCond.h"
#include "common/qolibNum.h"

namespace qoArModRWin {
namespace {
// The target entry chosen last, per kind index (items, clients, suppliers, personnel), for the run.
struct RecStatoModRapida {
  std::array<std::string, 4> UltimaVoce;
};
RecStatoModRapida StatoModRapida;

int IndiceKind(const RecArchivio* a) {
  switch (a->TipoArc7) {
    case AArticoli78: return 0;
    case AClienti7: return 1;
    case AFornitori7: return 2;
    default: return 3;
  }
}

const char* const kTipi[] = {"Inserire un Valore Costante",
                             "Inserire un Numero, Progressivo, ...",
                             "Inserire un Numero Casuale",
                             "Copiare il contenuto di un Campo in un altro",
                             "Calcolare il contenuto di più Campi",
                             "Sostituisci ... nel Campo ",
                             "Crea Regione dalla Provincia"};
const char* const kParole[] = {"il seguente valore",
                               "un valore progressivo",
                               "un valore causale",
                               " il campo origine opportunamente modificato",
                               "il risultato della seguente formula",
                               "il risultato della sostituzione effettuata",
                               "la sigla della regione di appartenenza."};

void Etichetta(TLabel& l, const std::string& c, int x, int y) {
  l.Caption = c;
  l.SetBounds(x, y, 200, 16);
}
void Casella(TEdit& e, int x, int y, int w) { e.SetBounds(x, y, w, 21); }
}  // namespace
}  // namespace qoArModRWin

void AzzeraStatoModificaRapida() {
  qoArModRWin::StatoModRapida = qoArModRWin::RecStatoModRapida{};
  ControllaGruppiCategorie = nullptr;
  ScegliGruppoCostante = nullptr;
  ImpostaPnotaFornitore = nullptr;
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoModificaRapida);

TFormArModR::TFormArModR() : TForm("TFormArModR") {
  Name = "FormArModR";
  Caption = "Modifica rapida dell'anagrafica";
  Position = poScreenCenter;
  SetClientSize(640, 480);
  qoArModRWin::Etichetta(Label_Campo, "Campo da modificare", 12, 12);
  ComboBox_Campo.SetBounds(12, 30, 260, 21);
  ComboBox_Campo.Style = csDropDownList;
  ComboBox_Campo.DropDownCount = 20;
  ComboBox_Campo.OnChange = Evento(this, &TFormArModR::ComboBox_CampoChange);
  qoArModRWin::Etichetta(Label_Anagrafica, "", 12, 56);
  RadioGroup_Tipo.Caption = " Tipo di modifica del campo ";
  RadioGroup_Tipo.SetBounds(290, 8, 338, 150);
  for (int i = 0; i < 6; ++i) RadioGroup_Tipo.Items.Add(qoArModRWin::kTipi[i]);
  RadioGroup_Tipo.OnClick = Evento(this, &TFormArModR::RadioGroup_TipoClick);

  PageControl1.SetBounds(12, 166, 616, 230);
  PageControl1.OnChange = Evento(this, &TFormArModR::PageControl1Change);
  const char* pagine[] = {"Costante", "Progressivo", "Casuale", "Copia", "Calcola", "Sostituisci", "Regione"};
  TTabSheet* tab[] = {&TabCostante, &TabProgressivo, &TabCasuale, &TabCopia, &TabCalcola, &TabSostituisci, &TabRegione};
  for (int i = 0; i < 7; ++i) {
    tab[i]->Caption = pagine[i];
    Descr[i].SetBounds(8, 8, 596, 16);
  }
  TabRegione.TabVisible = false;

  qoArModRWin::Etichetta(Label_Costante, "Valore Costante da inserire nel campo:", 8, 40);
  qoArModRWin::Casella(Edit_Costante, 8, 60, 400);
  Button_Tabella.Caption = "...";
  Button_Tabella.SetBounds(412, 59, 26, 23);
  Button_Tabella.Hint = "Visualizza tabella associata al campo";
  Button_Tabella.OnClick = Evento(this, &TFormArModR::Button_TabellaClick);

  qoArModRWin::Etichetta(Label_NumIniziale, "Numero iniziale", 8, 40);
  qoArModRWin::Casella(Edit_NumIniziale, 130, 38, 120);
  Edit_NumIniziale.Text = "1";
  qoArModRWin::Etichetta(Label_Incremento, "Incremento", 8, 70);
  qoArModRWin::Casella(Edit_Incremento, 130, 68, 120);
  Edit_Incremento.Text = "1";
  qoArModRWin::Etichetta(Label_LunghMin, "Lunghezza minima", 8, 100);
  qoArModRWin::Casella(Edit_LunghMin, 130, 98, 60);
  CheckBox_CodInterno.Caption = "Codice Interno";
  CheckBox_CodInterno.SetBounds(300, 40, 200, 17);
  CheckBox_CodInterno.OnClick = Evento(this, &TFormArModR::CheckBox_ProgressivoClick);
  CheckBox_CodBarre.Caption = "Codice a Barre";
  CheckBox_CodBarre.SetBounds(300, 70, 200, 17);
  CheckBox_CodBarre.OnClick = Evento(this, &TFormArModR::CheckBox_ProgressivoClick);

  qoArModRWin::Etichetta(Label_Compreso, "compreso fra i due numeri espressi di seguito", 8, 26);
  Label_Compreso.Width = 400;
  qoArModRWin::Etichetta(Label_DaNumero, "Da numero", 8, 56);
  qoArModRWin::Casella(Edit_DaNumero, 130, 54, 120);
  Edit_DaNumero.OnExit = Evento(this, &TFormArModR::Edit_DaNumeroExit);
  qoArModRWin::Etichetta(Label_ANumero, "A numero", 8, 86);
  qoArModRWin::Casella(Edit_ANumero, 130, 84, 120);
  qoArModRWin::Etichetta(Label_LunghMinCas, "Lunghezza minima", 8, 116);
  qoArModRWin::Casella(Edit_LunghMinCas, 130, 114, 60);

  qoArModRWin::Etichetta(Label_Origine, "Campo origine:", 8, 34);
  ComboBox_Origine.SetBounds(8, 52, 250, 21);
  ComboBox_Origine.Style = csDropDownList;
  RadioGroup_Copia.Caption = " Tipo di copia ";
  RadioGroup_Copia.SetBounds(270, 28, 336, 170);
  RadioGroup_Copia.Columns = 1;
  for (const char* c : {"Copiare Tutto", "Copiare la Prima Parola", "Copiare l'Ultima Parola", "Trasferire la Prima Parola",
                        "Trasferire l'Ultima Parola", "Aggiungere Prefisso e/o Suffisso", "Trasformare in Maiuscolo",
                        "Trasformare in Minuscolo", "Trasformare in Minuscolo (tranne l'iniziale)",
                        "Trasferire solo i numeri", "Decodifica Tabella"})
    RadioGroup_Copia.Items.Add(c);
  RadioGroup_Copia.OnClick = Evento(this, &TFormArModR::RadioGroup_CopiaClick);
  qoArModRWin::Etichetta(Label_Separatore, "Carattere separatore parole", 8, 84);
  qoArModRWin::Casella(Edit_Separatore, 190, 82, 30);
  qoArModRWin::Etichetta(Label_Prefisso, "Prefisso", 8, 84);
  qoArModRWin::Casella(Edit_Prefisso, 70, 82, 188);
  qoArModRWin::Etichetta(Label_Suffisso, "Suffisso", 8, 112);
  qoArModRWin::Casella(Edit_Suffisso, 70, 110, 188);
  CheckBox_Spazio.Caption = "Inserire spazio";
  CheckBox_Spazio.SetBounds(8, 140, 200, 17);
  CheckBox_TogliSpazi.Caption = "Togliere gli spazi dal campo modificato";
  CheckBox_TogliSpazi.SetBounds(8, 170, 258, 17);

  RadioButton_Formula.Caption = "Formula:";
  RadioButton_Formula.SetBounds(8, 36, 90, 17);
  RadioButton_Formula.OnClick = Evento(this, &TFormArModR::RadioButton_CalcolaClick);
  qoArModRWin::Casella(Edit_Formula, 100, 34, 470);
  Button_Calcolatrice.Caption = "=";
  Button_Calcolatrice.SetBounds(576, 33, 26, 23);
  Button_Calcolatrice.Hint = "Visualizza la calcolatrice";
  Button_Calcolatrice.OnClick = Evento(this, &TFormArModR::Button_CalcolatriceClick);
  qoArModRWin::Etichetta(Label_UsoFormula, "Usare: @nn  ( ) / * - + ^  SQRT SQR SIN COS ARCTAN LN LOG EXP FATT ABS PI POS", 100, 60);
  Label_UsoFormula.Width = 500;
  CheckBox_SoloSostituire.Caption = "Sostituire solo i campi dell'anagrafica senza calcolare il risultato";
  CheckBox_SoloSostituire.SetBounds(100, 84, 500, 17);
  RadioButton_Lire.Caption = "Convertire in Lire";
  RadioButton_Lire.SetBounds(8, 130, 200, 17);
  RadioButton_Lire.OnClick = Evento(this, &TFormArModR::RadioButton_CalcolaClick);

  qoArModRWin::Etichetta(Label_Ricercare, "Ricercare", 8, 40);
  qoArModRWin::Casella(Edit_Ricercare, 130, 38, 300);
  qoArModRWin::Etichetta(Label_SostituireCon, "e sostituire con", 8, 70);
  qoArModRWin::Casella(Edit_SostituireCon, 130, 68, 300);

  qoArModRWin::Etichetta(Label_Regione2, "Questa viene creata in base al contenuto del campo Provincia.", 8, 26);
  Label_Regione2.Width = 500;
  qoArModRWin::Etichetta(Label_Provincia, "Campo contenente la provincia", 8, 56);
  ComboBox_Provincia.SetBounds(8, 74, 260, 21);
  ComboBox_Provincia.Style = csDropDownList;

  ProgressBar1.SetBounds(12, 404, 616, 16);
  ProgressBar1.Visible = false;
  CheckBox_Successione.Caption = "Effettuare più modifiche in successione";
  CheckBox_Successione.SetBounds(12, 424, 300, 17);
  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(Button_Modifica, "Modifica", 8, Evento(this, &TFormArModR::Button_ModificaClick));
  PreparaBottone(Button_Chiudi, "Chiudi", 94, Evento(this, &TFormArModR::Button_ChiudiClick));
  Button_Chiudi.Cancel = true;
  PreparaBottone(Button_Help, "Help", 180, Evento(this, &TFormArModR::Button_HelpClick));
  HelpFile = "anagrafica\\modifica_rapida.html";
  OnShow = Evento(this, &TFormArModR::FormShow);
  Realign();
}

void TFormArModR::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormArModR::ScriviDescrizioni() {
  const int n = Archivio ? CampoDaVoce(Archivio, ComboBox_Campo.Text) : 0;
  const std::string nome = n > 0 ? Archivio->DatiCampi[n].NomeCampo : "";
  for (int i = 0; i < 7; ++i) Descr[i].Caption = DescrizionePaginaModifica(nome, Selezionati, qoArModRWin::kParole[i]);
}

void TFormArModR::AggiornaVisibilita() {
  const int copia = RadioGroup_Copia.ItemIndex + 1;
  Label_Separatore.Visible = Edit_Separatore.Visible = copia >= 2 && copia <= 5;
  Label_Prefisso.Visible = Edit_Prefisso.Visible = Label_Suffisso.Visible = Edit_Suffisso.Visible =
      CheckBox_Spazio.Visible = copia == 6;
  const bool barre = CheckBox_CodBarre.Checked, interno = CheckBox_CodInterno.Checked;
  Label_NumIniziale.Visible = Edit_NumIniziale.Visible = Label_Incremento.Visible = Edit_Incremento.Visible =
      !barre && !interno;
  Label_LunghMin.Visible = Edit_LunghMin.Visible = !barre;
  const bool formula = RadioButton_Formula.Checked;
  Edit_Formula.Visible = Label_UsoFormula.Visible = CheckBox_SoloSostituire.Visible = formula;
  Button_Modifica.Visible = !TestoVuoto(ComboBox_Campo.Text);
  Changed();
}

void TFormArModR::RadioGroup_TipoClick(TObject*) {
  const int i = RadioGroup_Tipo.ItemIndex;
  if (i >= 0 && i < PageControl1.PageCount() && PageControl1.ActivePageIndex != i) PageControl1.ActivePageIndex = i;
  AggiornaVisibilita();
}

void TFormArModR::PageControl1Change(TObject*) {
  const int i = PageControl1.ActivePageIndex;
  if (RadioGroup_Tipo.ItemIndex != i && i < RadioGroup_Tipo.Items.Count()) RadioGroup_Tipo.ItemIndex = i;
}

void TFormArModR::ComboBox_CampoChange(TObject*) {
  ScriviDescrizioni();
  AggiornaVisibilita();
}
void TFormArModR::RadioGroup_CopiaClick(TObject*) { AggiornaVisibilita(); }
void TFormArModR::CheckBox_ProgressivoClick(TObject*) { AggiornaVisibilita(); }
void TFormArModR::RadioButton_CalcolaClick(TObject*) { AggiornaVisibilita(); }

void TFormArModR::Edit_DaNumeroExit(TObject*) {
  if (NumeroZero(LeggiNumeroOZero(Edit_ANumero.Text, 0)))
    Edit_ANumero.Text = FormattaNumero(0, false, LeggiNumeroOZero(Edit_DaNumero.Text, 0) + 1);
}

void TFormArModR::Button_TabellaClick(TObject*) {
  if (!Archivio) return;
  const int n = CampoDaVoce(Archivio, ComboBox_Campo.Text);
  if (n < 1) return;
  std::string v = Edit_Costante.Text;
  if (n == Archivio->DAT.iNcCatRic && ControllaGruppiCategorie && ControllaGruppiCategorie(Archivio)) {
    if (ScegliGruppoCostante && ScegliGruppoCostante(Archivio, v)) Edit_Costante.Text = v;
    return;
  }
  if (n == Archivio->DAT.iNcRegPnot && ImpostaPnotaFornitore) {
    if (ImpostaPnotaFornitore(Archivio, v)) Edit_Costante.Text = v;
    return;
  }
  const INF_CAMPI& c = Archivio->DatiCampi[n];
  if (TestoVuoto(c.NFTAB)) return;
  ApriTabella(c.NomeCampo, c.NFTAB + ".tab", Edit_Costante.Text, ControllaCampoCodScad(Archivio, n), true, true,
              TrovaTipoCategoria(Archivio, n), v);
  Edit_Costante.Text = v;
}

void TFormArModR::Button_CalcolatriceClick(TObject*) { MostraCalcolatrice("", false); }

RecModRapida TFormArModR::LeggiScelte() const {
  RecModRapida m;
  m.Tipo = RadioGroup_Tipo.ItemIndex;
  m.Campo = CampoDaVoce(Archivio, ComboBox_Campo.Text);
  if (m.Tipo == MrCopia) m.Origine = CampoDaVoce(Archivio, ComboBox_Origine.Text);
  if (m.Tipo == MrRegione) m.Provincia = CampoDaVoce(Archivio, ComboBox_Provincia.Text);
  m.Costante = Edit_Costante.Text;
  m.NumIniziale = Edit_NumIniziale.Text;
  m.Incremento = Edit_Incremento.Text;
  m.LunghMinima = Edit_LunghMin.Text;
  m.CodiceInterno = CheckBox_CodInterno.Checked;
  m.CodiceBarre = CheckBox_CodBarre.Checked;
  m.DaNumero = Edit_DaNumero.Text;
  m.ANumero = Edit_ANumero.Text;
  m.LunghMinimaCasuale = Edit_LunghMinCas.Text;
  m.TipoCopia = RadioGroup_Copia.ItemIndex + 1;
  m.Separatore = Edit_Separatore.Text;
  m.Prefisso = Edit_Prefisso.Text;
  m.Suffisso = Edit_Suffisso.Text;
  m.InserireSpazio = CheckBox_Spazio.Checked;
  m.TogliereSpazi = CheckBox_TogliSpazi.Checked;
  m.FormulaOk = RadioButton_Formula.Checked;
  m.ConvertiLireOk = RadioButton_Lire.Checked;
  m.Formula = Edit_Formula.Text;
  m.SoloSostituire = CheckBox_SoloSostituire.Checked;
  m.Ricercare = Edit_Ricercare.Text;
  m.SostituireCon = Edit_SostituireCon.Text;
  m.Caption = Caption;
  m.CaptionTipo = m.Tipo >= 0 && m.Tipo < RadioGroup_Tipo.Items.Count() ? RadioGroup_Tipo.Items[m.Tipo] : "";
  return m;
}

void TFormArModR::Button_ModificaClick(TObject*) {
  const RecModRapida m = LeggiScelte();
  if (!ConfermaCampoChiave(Archivio, m.Campo)) return;
  ProgressBar1.Visible = true;
  EseguiModificaRapida(Archivio, m, UltimoEsito);
  ProgressBar1.Visible = false;
  if (!CheckBox_Successione.Checked) ModalResult = mrOk;
}

void TFormArModR::Button_ChiudiClick(TObject*) { ModalResult = mrCancel; }
void TFormArModR::Button_HelpClick(TObject*) { ApriGuida(HelpFile); }

void ApriModificaRapida(RecArchivio* archivio) {
  if (!archivio) return;
  if (!ControllaAccesso(TrovaModuloAnagrafica(archivio->TipoArc7), true, true)) return;
  if (!ApriRicerca || !ApriRicerca(archivio, LeggiNomeElemento(archivio) + " da modificare rapid.", false, true, false,
                                   false, false, false))
    return;
  TFormArModR f;
  f.Archivio = archivio;
  f.Selezionati = ContaValidoSel(archivio->PElemtr);
  const std::vector<std::string> voci = ElencoCampiModifica(archivio);
  for (TComboBox* c : {&f.ComboBox_Campo, &f.ComboBox_Origine, &f.ComboBox_Provincia})
    for (const std::string& v : voci) c->Items.Add(v);
  if (!archivio->DAT.TipoArchArticoliOk) {
    f.RadioGroup_Tipo.Items.Add(qoArModRWin::kTipi[MrRegione]);
    f.TabRegione.TabVisible = true;
  }
  std::string& ultima = qoArModRWin::StatoModRapida.UltimaVoce[qoArModRWin::IndiceKind(archivio)];
  int scelta = 0;
  for (size_t i = 0; i < voci.size(); ++i)
    if (voci[i] == ultima) scelta = static_cast<int>(i);
  if (!voci.empty()) {
    f.ComboBox_Campo.ItemIndex = scelta;
    f.ComboBox_Origine.ItemIndex = 0;
    int prov = 0;
    const int p = TrovaCampoDef(archivio, 5);
    for (size_t i = 0; i < voci.size(); ++i)
      if (p > 0 && CampoDaVoce(archivio, voci[i]) == p) prov = static_cast<int>(i);
    f.ComboBox_Provincia.ItemIndex = prov;
  }
  f.RadioGroup_Copia.ItemIndex = 0;
  f.RadioButton_Formula.Checked = true;
  const std::string tipo = TrovaNomeTipo(archivio->TipoArc7);
  f.Caption = "Modifica rapida dell'anagrafica " + tipo;
  f.Label_Anagrafica.Caption = "dell'anagrafica " + tipo;
  f.RadioGroup_Tipo.ItemIndex = 0;
  f.PageControl1.ActivePageIndex = 0;
  f.ScriviDescrizioni();
  f.AggiornaVisibilita();
  f.ShowModal();
  ultima = f.ComboBox_Campo.Text;
}
