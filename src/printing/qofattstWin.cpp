// The window "Stampa documento": opening on a kind or one document, the choices, the buttons.
#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoMessagg.h"
#include "common/qolibNum.h"
#include "common/qoScNfil.h"
#include "common/qoUtilGr.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFat.h"
#include "documents/qoSysFatStampa.h"
#include "masterdata/qoinseriOp.h"
#include "printing/qoAntpSt.h"
#include "archive/qoServLett.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"
#include "printing/qofattstUscite.h"
#include "printing/qoFilconad.h"
#include "platform/os/QorFile.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"

namespace {

TFormFattSt* Finestra = nullptr;

const char* PagineGuida[8] = {"",
                              "vendite\\stampa_fatture.html",
                              "vendite\\stampa_ddt.html",
                              "vendite\\stampa_ordine.html",
                              "vendite\\stampa_preventivi.html",
                              "acquisti\\stampa_fat_ac.html",
                              "acquisti\\stampa_ddt_ac.html",
                              "acquisti\\stampa_ordine_forn.html"};

bool Vendita() { return DocAttivo.TipoDocAttivo >= 1 && DocAttivo.TipoDocAttivo <= 4; }

void Posiziona(TControl& c, int x, int y, int w, int h, const std::string& caption = "") {
  c.SetBounds(x, y, w, h);
  if (!caption.empty()) c.Caption = caption;
}

}  // namespace

TFormFattSt::TFormFattSt() : TForm("TFormFattSt") {
  Caption = "Stampa documento";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  SetClientSize(560, 420);
  PageControl1.SetBounds(4, 4, 552, 360);
  TabDocumento.Caption = "Documento";
  TabModulo.Caption = "Modulo";
  TabPrimaNota.Caption = "Prima Nota";

  // The left column ends before the series group at 366: the recipient and "Già SCARICATO" share
  // a line, the range's four controls share another.
  Posiziona(Label4, 12, 8, 346, 24);
  Label4.Font.Size = 14;
  Label4.Font.Color = 0x0000FF;
  Label4.ParentFont = false;
  Posiziona(Label17, 12, 34, 240, 18);
  Posiziona(Label_Agg, 256, 34, 102, 18, "Già SCARICATO");
  Label_Agg.Font.Color = 0x0000FF;
  Label_Agg.ParentFont = false;
  // A long name or caption is cut at its place instead of running under the next control.
  for (TLabel* l : {&Label4, &Label17, &Label_Agg}) l->AutoSize = false;
  Posiziona(RadioButton3, 12, 62, 140, 20, "un solo documento");
  Posiziona(SpinEdit4, 156, 60, 86, 22);
  Posiziona(LabelAnno, 248, 62, 36, 18, "Anno");
  Posiziona(SpinEdit5, 288, 60, 70, 22);
  Posiziona(RadioButton4, 12, 90, 106, 20, "più documenti");
  Posiziona(LabelDa, 120, 92, 54, 18, "da numero");
  Posiziona(SpinEdit1, 176, 90, 72, 22);
  Posiziona(LabelA, 252, 92, 46, 18, "a numero");
  Posiziona(SpinEdit2, 298, 90, 60, 22);
  // One column: the series names are long ("Note di Credito", "con Rit. d'Acconto").
  Posiziona(RadioGroup1, 366, 4, 176, 140, " Bollettario ");
  Posiziona(GroupAgg, 12, 120, 260, 140, "Aggiornare:");
  Posiziona(CheckBox1_Mag, 10, 18, 200, 20, "Magazzino");
  Posiziona(CheckBox2_Eco, 10, 40, 200, 20, "Estratto Conto Cliente");
  Posiziona(CheckBox4_Sca, 10, 62, 200, 20, "Scadenzario Clienti");
  Posiziona(CheckBox5_Pno, 10, 84, 200, 20, "Prima Nota Contabile");
  Posiziona(Button4, 214, 18, 36, 22, "±");
  Posiziona(CheckBox13, 10, 110, 160, 20, "Consenti Modifica");
  Posiziona(BitBtn6, 284, 152, 200, 26, "Effettua solo aggiornamento");
  Posiziona(Button_SoloMag, 284, 184, 100, 26, "Magazzino");
  Button_SoloMag.Hint = "Scarica solo il Magazzino";
  Posiziona(CheckBox10, 12, 270, 160, 20, "Non stampare peso");
  Posiziona(CheckBox14, 12, 292, 160, 20, "Crea anche il PDF");
  Posiziona(CheckBox_St6, 180, 292, 300, 20, "St. anche Modulo 6");
  Posiziona(LabelCopie, 284, 226, 80, 18, "N° di copie");
  Posiziona(SpinEdit3, 368, 224, 60, 22);
  SpinEdit3.MinValue = 1, SpinEdit3.MaxValue = 99;

  for (int i = 0; i < 6; ++i) {
    Posiziona(RadioButton_[i], 12, 12 + 30 * i, 80, 20, "Modulo " + std::to_string(i + 1));
    Posiziona(Edit_[i], 96, 10 + 30 * i, 200, 22);
    RadioButton_[i].OnClick = Evento(this, &TFormFattSt::ModuloClick);
    Edit_[i].OnClick = Evento(this, &TFormFattSt::ModuloClick);
  }
  Posiziona(Button1, 310, 10, 100, 24, "Sfoglia ...");
  Posiziona(BitBtn3, 310, 40, 100, 24, "Modifica");
  Posiziona(Button_def, 310, 70, 100, 24, "Default");
  Posiziona(CheckBox11, 12, 200, 300, 20, "Utilizza anteprima in Sfoglia...");
  Posiziona(CheckBox7, 12, 224, 520, 20,
            "Stampare dimensioni dati (utile solo nella fase di creazione del modulo)");

  const char* righe[3] = {"Imponibile", "Imposta", "Totale"};
  for (int i = 0; i < 3; ++i) {
    Posiziona(CheckBoxR[i], 12, 14 + 32 * i, 100, 20, righe[i]);
    Posiziona(EditR[i], 116, 12 + 32 * i, 70, 22);
    Posiziona(ComboBoxR[i], 192, 12 + 32 * i, 240, 22);
    CheckBoxR[i].OnClick = Evento(this, &TFormFattSt::RigheClick);
  }
  Posiziona(CheckBox12, 12, 120, 160, 20, "Consenti Modifica");
  Posiziona(ButtonLeggi, 12, 150, 120, 24, "Leggi da Default");
  Posiziona(ButtonSalva, 140, 150, 120, 24, "Salva in default");
  Posiziona(ButtonIniz, 268, 150, 100, 24, "Inizializza");
  Posiziona(ButtonAzzera, 376, 150, 80, 24, "Azzera");
  Posiziona(LabelAiuto1, 12, 186, 530, 18,
            "Le eventuali variazioni apportate sono attive e vengono utilizzate finché non si esce da");
  Posiziona(LabelAiuto2, 12, 204, 530, 18,
            "questa finestra; per renderle definitive bisogna salvarli con il tasto \"Salva in default\"");

  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(BitBtn1, "Stampa", 8, Evento(this, &TFormFattSt::BitBtn1Click));
  PreparaBottone(BitBtn8, "Anteprima", 98, Evento(this, &TFormFattSt::BitBtn8Click));
  PreparaBottone(BitBtn_Pdf, "-> PDF", 188, Evento(this, &TFormFattSt::BitBtn_PdfClick));
  PreparaBottone(Button_cl, "Cliente", 278, Evento(this, &TFormFattSt::Button_clClick));
  PreparaBottone(BitBtn5, "?", 368, Evento(this, &TFormFattSt::BitBtn5Click));
  PreparaBottone(BitBtn2, "Chiudi", 458, Evento(this, &TFormFattSt::BitBtn2Click));
  BitBtn2.Cancel = true;
  PreparaBottone(Button_Elct, "Fattura PA", 8, Evento(this, &TFormFattSt::Button_ElctClick));
  Button_Elct.SharesPlaceWith = &BitBtn1;
  Button_Elct.Visible = false;

  RadioButton3.OnClick = RadioButton4.OnClick = Evento(this, &TFormFattSt::SceltaClick);
  SpinEdit4.OnChange = SpinEdit5.OnChange = Evento(this, &TFormFattSt::NumeroChange);
  RadioGroup1.OnClick = Evento(this, &TFormFattSt::BollettarioClick);
  Button4.OnClick = Evento(this, &TFormFattSt::Button4Click);
  for (TCheckBox* c : {&CheckBox1_Mag, &CheckBox2_Eco, &CheckBox4_Sca, &CheckBox5_Pno, &CheckBox13})
    c->OnClick = Evento(this, &TFormFattSt::TickClick);
  Button1.OnClick = Evento(this, &TFormFattSt::Button1Click);
  BitBtn3.OnClick = Evento(this, &TFormFattSt::BitBtn3Click);
  Button_def.OnClick = Evento(this, &TFormFattSt::Button_defClick);
  CheckBox12.OnClick = Evento(this, &TFormFattSt::CheckBox12Click);
  ButtonLeggi.OnClick = Evento(this, &TFormFattSt::ButtonLeggiClick);
  ButtonSalva.OnClick = Evento(this, &TFormFattSt::ButtonSalvaClick);
  ButtonIniz.OnClick = Evento(this, &TFormFattSt::ButtonInizClick);
  ButtonAzzera.OnClick = Evento(this, &TFormFattSt::ButtonAzzeraClick);
  BitBtn6.OnClick = Evento(this, &TFormFattSt::BitBtn6Click);
  Button_SoloMag.OnClick = Evento(this, &TFormFattSt::Button_SoloMagClick);
  OnShow = Evento(this, &TFormFattSt::FormShow);
  CheckBox11.Checked = true;
  Realign();
  DisponiUsciteFattSt(*this);
}

void TFormFattSt::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1); }

void TFormFattSt::LeggiScelte() {
  RecScelteStampaDoc& s = StatoFattSt.Scelte;
  s.Magazzino = CheckBox1_Mag.Visible && CheckBox1_Mag.Checked;
  s.EstrattoConto = CheckBox2_Eco.Visible && CheckBox2_Eco.Checked;
  s.Scadenzario = CheckBox4_Sca.Visible && CheckBox4_Sca.Checked;
  s.PrimaNota = CheckBox5_Pno.Visible && CheckBox5_Pno.Checked;
  s.Singolo = RadioButton3.Checked;
  s.Numero = SpinEdit4.Value, s.Da = SpinEdit1.Value, s.A = SpinEdit2.Value;
  for (int i = 0; i < 6; ++i) {
    s.Moduli[i] = Edit_[i].Text;
    if (RadioButton_[i].Checked) s.ModuloAttivo = i + 1;
  }
  for (int i = 0; i < 3; ++i) {
    s.Righe[i].Attiva = CheckBoxR[i].Checked;
    s.Righe[i].Codice = TogliSpazi(EditR[i].Text);
    s.Righe[i].Conto = ComboBoxR[i].Text;
  }
  StampaModelloStato.NumeroCopie = std::max(1, static_cast<int>(SpinEdit3.Value));
}

void TFormFattSt::MostraScelte() {
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  Riempimento = true;
  CheckBox1_Mag.Checked = s.Magazzino;
  CheckBox2_Eco.Checked = s.EstrattoConto;
  CheckBox4_Sca.Checked = s.Scadenzario;
  CheckBox5_Pno.Checked = s.PrimaNota;
  SpinEdit3.Value = StampaModelloStato.NumeroCopie;
  for (int i = 0; i < 6; ++i) {
    Edit_[i].Text = s.Moduli[i];
    RadioButton_[i].Checked = s.ModuloAttivo == i + 1;
  }
  Riempimento = false;
  AggiornaVisibilita();
}

void TFormFattSt::MostraRighe() {
  Riempimento = true;
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  for (int i = 0; i < 3; ++i) {
    CheckBoxR[i].Checked = s.Righe[i].Attiva;
    EditR[i].Text = s.Righe[i].Codice;
    // The list item of the account number, or the number alone when the list lacks it.
    int indice = -1;
    for (int k = 0; k < ComboBoxR[i].Items.Count(); ++k)
      if (!s.Righe[i].Conto.empty() && TogliSpazi(ComboBoxR[i].Items[k].substr(0, 3)) == s.Righe[i].Conto) indice = k;
    if (indice >= 0)
      ComboBoxR[i].ItemIndex = indice;
    else
      ComboBoxR[i].Text = s.Righe[i].Conto;
    EditR[i].Visible = ComboBoxR[i].Visible = s.Righe[i].Attiva;
    CheckBoxR[i].Enabled = EditR[i].Enabled = ComboBoxR[i].Enabled = CheckBox12.Checked;
  }
  Riempimento = false;
}

void TFormFattSt::AggiornaVisibilita() {
  const int tipo = static_cast<int>(DocAttivo.TipoDocAttivo);
  const bool singolo = RadioButton3.Checked;
  const bool stampa = Modo == 1;
  SpinEdit4.Visible = Label17.Visible = Button_cl.Visible = BitBtn8.Visible = singolo;
  LabelDa.Visible = SpinEdit1.Visible = LabelA.Visible = SpinEdit2.Visible = !singolo;
  CheckBox1_Mag.Visible = stampa && (tipo == 1 || tipo == 2);
  CheckBox1_Mag.Caption = tipo == 2 ? "Quantità Attuale" : "Magazzino";
  CheckBox2_Eco.Visible = CheckBox4_Sca.Visible = CheckBox5_Pno.Visible = stampa && tipo == 1;
  TabPrimaNota.TabVisible = stampa && tipo == 1;
  GroupAgg.Visible = Button4.Visible = CheckBox13.Visible = CheckBox1_Mag.Visible;
  const bool enabled = CheckBox13.Checked;
  for (TCheckBox* c : {&CheckBox1_Mag, &CheckBox2_Eco, &CheckBox4_Sca, &CheckBox5_Pno}) c->Enabled = enabled;
  const bool qualche = (CheckBox1_Mag.Visible && CheckBox1_Mag.Checked) ||
                       (CheckBox2_Eco.Visible && (CheckBox2_Eco.Checked || CheckBox4_Sca.Checked || CheckBox5_Pno.Checked));
  BitBtn6.Visible = qualche;
  Button_SoloMag.Visible = (tipo == 1 || tipo == 2) && OpzioniComuni.ComandiRiservati;
  Label_Agg.Visible = Label_Agg.Visible && singolo && stampa && (tipo == 1 || tipo == 2);
  SpinEdit3.Visible = LabelCopie.Visible = CheckBox14.Visible = CheckBox10.Visible = stampa;
  // Module 6 printed as well: only when it is not the active one and has a name.
  int attivo = 1;
  for (int i = 0; i < 6; ++i)
    if (RadioButton_[i].Checked) attivo = i + 1;
  const std::string sei = TogliSpazi(Edit_[5].Text);
  CheckBox_St6.Visible = stampa && attivo != 6 && !sei.empty() && sei != ModuloVuoto;
  CheckBox_St6.Caption = "St. anche : " + sei;
  Button_cl.Caption = Vendita() ? "Cliente" : "Fornitore";
  Button_cl.Hint = Vendita() ? "Visualizza l'anagrafica del Cliente destinatario del documento"
                             : "Visualizza l'anagrafica del Fornitore";
  AggiornaVisibilitaUscite(*this);
}

void TFormFattSt::SceltaClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}
void TFormFattSt::NumeroChange(TObject*) {
  if (!Riempimento) AggiornaDatiDocumento();
}
void TFormFattSt::BollettarioClick(TObject*) {
  if (Riempimento) return;
  ImpostaBollettario(std::max(0, static_cast<int>(RadioGroup1.ItemIndex)));
  LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
  const bool visibili[4] = {CheckBox1_Mag.Visible, CheckBox2_Eco.Visible, CheckBox5_Pno.Visible, CheckBox4_Sca.Visible};
  ImpostaSceltePredefinite(255, visibili);
  MostraScelte();
  const int32_t numero = DocAttivo.NumDocAttivo;
  if (LeggiProssimoNumero()) {
    Riempimento = true;
    SpinEdit4.Value = SpinEdit1.Value = SpinEdit2.Value = DocAttivo.NumDocAttivo - 1;
    Riempimento = false;
  }
  DocAttivo.NumDocAttivo = numero;
  AggiornaDatiDocumento();
}
void TFormFattSt::Button4Click(TObject*) {
  if (!CheckBox1_Mag.Visible) return;
  const bool v = !CheckBox1_Mag.Checked;
  Riempimento = true;
  CheckBox1_Mag.Checked = v;
  for (TCheckBox* c : {&CheckBox2_Eco, &CheckBox4_Sca, &CheckBox5_Pno})
    if (c->Visible) c->Checked = v;
  Riempimento = false;
  AggiornaVisibilita();
}
void TFormFattSt::TickClick(TObject*) {
  if (!Riempimento) AggiornaVisibilita();
}
void TFormFattSt::ModuloClick(TObject* sender) {
  for (int i = 0; i < 6; ++i)
    if (sender == &Edit_[i] && !RadioButton_[i].Checked) RadioButton_[i].Checked = true;
  AggiornaVisibilita();
}
void TFormFattSt::Button1Click(TObject*) {
  for (int i = 0; i < 6; ++i)
    if (RadioButton_[i].Checked)
      Edit_[i].Text = ScegliModelloStampa(CheckBox11.Checked, Edit_[i].Text, std::to_string(i + 1));
  AggiornaVisibilita();
}
void TFormFattSt::BitBtn3Click(TObject*) {
  LeggiScelte();
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  ApriModificaModello(s.Moduli[std::clamp(s.ModuloAttivo, 1, 6) - 1], "Pdp");
}
void TFormFattSt::Button_defClick(TObject*) {
  LeggiScelte();
  RecParametriDocumento& p = ParametriDocumento;
  std::string* nomi[6] = {&p.Modulo1, &p.Modulo2, &p.Modulo3, &p.Modulo4, &p.Modulo5, &p.Modulo6};
  for (int i = 0; i < 6; ++i) *nomi[i] = StatoFattSt.Scelte.Moduli[i];
  p.ModuloPredefinito = StatoFattSt.Scelte.ModuloAttivo;
  p.NumeroCopie = SpinEdit3.Value;
  CaricaNomiCampiModello(StatoFattSt.Scelte.Moduli[p.ModuloPredefinito - 1], "Pdp");
  SalvaParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
}
void TFormFattSt::RigheClick(TObject*) {
  if (Riempimento) return;
  LeggiScelte();
  MostraRighe();
}
void TFormFattSt::CheckBox12Click(TObject*) {
  const bool v = CheckBox12.Checked;
  ButtonLeggi.Visible = ButtonSalva.Visible = ButtonIniz.Visible = ButtonAzzera.Visible = v;
  LabelAiuto1.Visible = LabelAiuto2.Visible = v;
  MostraRighe();
}
void TFormFattSt::ButtonLeggiClick(TObject*) {
  if (UltFattSt.FattStUltimo.empty())
    ImpostaPrimaNotaIniziale(StatoFattSt.Scelte.Righe);
  else
    LeggiTestoPrimaNota(UltFattSt.FattStUltimo, StatoFattSt.Scelte.Righe);
  MostraRighe();
}
void TFormFattSt::ButtonSalvaClick(TObject*) {
  LeggiScelte();
  UltFattSt.FattStUltimo = CreaTestoPrimaNota(StatoFattSt.Scelte.Righe);
  // Kept for the next runs too: the preferences are written now, not only at the program's end.
  if (!SalvaParametriUltima()) MostraErrore("Impossibile salvare le impostazioni in " + PercorsoParametriUltima());
}
void TFormFattSt::ButtonInizClick(TObject*) {
  ImpostaPrimaNotaIniziale(StatoFattSt.Scelte.Righe);
  MostraRighe();
}
void TFormFattSt::ButtonAzzeraClick(TObject*) {
  if (!ChiediSiNo("Confermi azzeramento campi")) return;
  LeggiTestoPrimaNota("S|||S|||S|||", StatoFattSt.Scelte.Righe);
  MostraRighe();
}

namespace {
// False when the pass did nothing (no printer, dialog cancelled): then no copy is made either.
bool StampaDocumentiScelti(TFormFattSt& f, bool soloMagazzino) {
  f.LeggiScelte();
  if (!StampaRegistraDocumenti(NomeModelloAttivo(0), false, soloMagazzino)) return false;
  CreaCopiaPdf();
  return true;
}
}  // namespace

void TFormFattSt::BitBtn1Click(TObject*) {
  StatoFattSt.VerboAggiorno = false;
  LeggiScelte();
  if (!ControllaContiPrimaNota(StatoFattSt.Scelte)) return;
  const bool fatto = StampaDocumentiScelti(*this, false);
  AggiornaDatiDocumento();
  if (fatto && CheckBox_St6.Visible && CheckBox_St6.Checked)
    StampaRegistraDocumenti(NomeModelloAttivo(6), true, false, true);
}
void TFormFattSt::BitBtn6Click(TObject*) {
  StatoFattSt.VerboAggiorno = true;
  LeggiScelte();
  if (!ControllaContiPrimaNota(StatoFattSt.Scelte)) return;
  StatoFattSt.SoloAggiornamento = true;
  StampaDocumentiScelti(*this, false);
  ModalResult = mrOk;
}
void TFormFattSt::Button_SoloMagClick(TObject*) {
  StatoFattSt.VerboAggiorno = true;
  StatoFattSt.SoloAggiornamento = true;
  StampaDocumentiScelti(*this, true);
  ModalResult = mrOk;
}
void TFormFattSt::BitBtn8Click(TObject*) {
  LeggiScelte();
  const RecScelteStampaDoc& s = StatoFattSt.Scelte;
  const int32_t numero = s.Singolo ? s.Numero : s.Da;
  if (numero <= 0) return;
  PassiStampaDoc.LeggiDocumentoStampa(numero);
  if (StampaModello(NomeModelloAttivo(0), true, false, true, 0)) {
    const RecParametriModello& m = ParametriModello;
    MostraAnteprimaImmagine(true, TitoloAnteprimaPagine(), StatoStampa.ScalaX, StatoStampa.ScalaY, m.SpazioSx,
                            m.SpazioIniziale, StatoStampa.OffsetDispositivo);
    if (AnteprimaImmagine.ModificaRichiesta)
      ApriModificaModello(s.Moduli[std::clamp(s.ModuloAttivo, 1, 6) - 1], "Pdp", MODELLO_DOCUMENTO,
                          AnteprimaImmagine.PuntoX, AnteprimaImmagine.PuntoY);
  }
  // The Filconad run adds the invoice once its preview closed (the driver told of any layout error).
  if (StatoUscite.AggiungiFilconad) EsportaFilconad(CreaChiaveFilconad(SpinEdit5.Value, numero));
}
void TFormFattSt::BitBtn_PdfClick(TObject*) {
  LeggiScelte();
  const int destinazione = StatoFattSt.Scelte.Singolo ? 0 : 1;
  CreaPdfDocumenti(NomeModelloAttivo(0), destinazione, 0, false);
  CreaCopiaPdf();
  if (CheckBox_St6.Visible && CheckBox_St6.Checked) CreaPdfDocumenti(NomeModelloAttivo(6), destinazione, 0, true);
  AggiornaDatiDocumento();
}
void TFormFattSt::Button_clClick(TObject*) {
  if (SpinEdit4.Value <= 0) return;
  DocAttivo.NumDocAttivo = SpinEdit4.Value;
  LeggiTestataDocumento();
  RecArchivio* a = Vendita() ? ArchClienti : ArchFornitori;
  ELEM* e = a ? TrovaElementoCodice(a->PE, TestataDoc.CodiceDestinatario) : nullptr;
  if (e)
    ApriElemento(a, e, 0, false);
  else
    MostraErrore("\"" + TogliSpazi(TestataDoc.NomeDestinatario) + "\" non trovato");
}
void TFormFattSt::BitBtn5Click(TObject*) {
  const int t = static_cast<int>(DocAttivo.TipoDocAttivo);
  ApriGuida(t >= 1 && t <= 7 ? PagineGuida[t] : "");
}
void TFormFattSt::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

// ---------------------------------------------------------------------------------------------

void AggiornaDatiDocumento() {
  if (!Finestra) return;
  TFormFattSt& f = *Finestra;
  f.Label17.Caption.clear();
  f.Label_Agg.Visible = false;
  f.Label4.Caption = LeggiNomeDocumento(TestataDoc.SottoTipo);
  if (!f.RadioButton3.Checked || f.SpinEdit4.Value <= 0) return AggiornaVisibilitaUscite(f);
  DocAttivo.AnnoLavoro = f.SpinEdit5.Value;
  DocAttivo.NumDocAttivo = f.SpinEdit4.Value;
  if (!LeggiTestataDocumento()) return AggiornaVisibilitaUscite(f);
  f.Label17.Caption = TogliSpazi(TestataDoc.NomeDestinatario);
  std::string nome = TogliSpazi(TestataDoc.NomeDocumento);
  const size_t amp = nome.find('&');
  if (amp != std::string::npos) nome.insert(amp, "&");
  if (!nome.empty()) f.Label4.Caption = nome;
  const bool visibili[4] = {f.CheckBox1_Mag.Visible, f.CheckBox2_Eco.Visible, f.CheckBox5_Pno.Visible,
                            f.CheckBox4_Sca.Visible};
  f.LeggiScelte();
  ImpostaSceltePredefinite(TestataDoc.Aggiornamenti, visibili);
  f.MostraScelte();
  f.Label_Agg.Visible = TestataDoc.Aggiornamenti != 0;
  f.AggiornaVisibilita();
  if (f.CheckBox14.Visible)
    f.CheckBox14.Checked = TestataDoc.SegniUscita != 0 ? ParametriDocumento.CreaPdf == 2 : ParametriDocumento.CreaPdf >= 1;
}

void StampaDocumentoNumeroFinestra(int tipo, int numero, int modo) {
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  if (!ControllaAccesso(TrovaModuloDocumento(tipo), false, true)) return;
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  if (!CaricaArchiviTipo(AArtCliFor7)) {
    RipristinaContestoDoc(contesto);
    return;
  }
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  {
    TFormFattSt f;
    Finestra = &f;
    f.Modo = modo;
    StatoFattSt.SoloAggiornamento = false;
    f.Riempimento = true;
    for (int i = 0; i < 3; ++i)
      if (ServiziPrimaNota.CaricaComboConti) ServiziPrimaNota.CaricaComboConti(f.ComboBoxR[i], true);
    LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo));
    StatoFattSt.Scelte.ModuloAttivo = std::clamp(static_cast<int>(ParametriDocumento.ModuloPredefinito), 1, 6);
    if (UltFattSt.FattStUltimo.empty())
      ImpostaPrimaNotaIniziale(StatoFattSt.Scelte.Righe);
    else
      LeggiTestoPrimaNota(UltFattSt.FattStUltimo, StatoFattSt.Scelte.Righe);
    f.Caption = std::string(modo == 0 ? "Esporta" : modo == 2 ? "Creazione Filconad" : modo >= 3 ? "Documento in formato Elettronico" : "Stampa") +
                " " + LeggiNomeTipoDoc();
    f.RadioGroup1.Visible = !BollettarioUnico();
    for (int i = 0; i < NUM_BOLLETTARI; ++i) f.RadioGroup1.Items.Add(LeggiNomeBollettario(i));
    f.RadioGroup1.ItemIndex = LeggiBollettario();
    f.SpinEdit5.Value = DocAttivo.AnnoLavoro;
    f.RadioButton3.Checked = true;
    f.Riempimento = false;
    f.AggiornaVisibilita();
    const bool visibili[4] = {f.CheckBox1_Mag.Visible, f.CheckBox2_Eco.Visible, f.CheckBox5_Pno.Visible,
                              f.CheckBox4_Sca.Visible};
    ImpostaSceltePredefinite(255, visibili);
    f.MostraScelte();
    f.MostraRighe();
    f.CheckBox12Click(nullptr);
    f.PageControl1.ActivePage = &f.TabDocumento;
    if (numero > 0) {
      f.Riempimento = true;
      f.SpinEdit4.Value = f.SpinEdit1.Value = f.SpinEdit2.Value = numero;
      f.Riempimento = false;
      AggiornaDatiDocumento();
    } else {
      f.RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
      f.BollettarioClick(nullptr);
    }
    PreparaUsciteFattSt(f);
    if (modo == 4) {
      CreaXmlDocumenti();
    } else {
      f.ShowModal();
    }
    ChiudiUsciteFattSt(f);
    Finestra = nullptr;
  }
  RipristinaContoAttivo(conto);
  RipristinaContestoDoc(contesto);
}

void ApriStampaDocumenti(int tipo, int modo) {
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  StampaDocumentoNumeroFinestra(tipo, 0, modo);
}

void CreaPdfDocumenti(const std::string& modello, int destinazione, int cartella, bool copia) {
  StatoUscite.ElencoPdfCreati.clear();
  StatoUscite.PdfPerNumero.clear();
  int32_t primo = 0, ultimo = 0;
  if (LeggiIntervalloDocumenti(primo, ultimo)) return;
  const std::string scelta = RisolviCartellaImpostata(cartella == 1 ? Cartelle.CartellaDocDigitali : Cartelle.CartellaScambio);
  // A range named automatically runs under the progress window.
  const bool avanzamento = destinazione != 0 && primo < ultimo;
  struct Chiusura {
    bool attiva;
    ~Chiusura() {
      if (attiva) ChiudiAttesa();
    }
  } chiusura{avanzamento};
  for (int32_t n = primo; n <= ultimo; ++n) {
    if (avanzamento) AggiornaAttesa("Creo il PDF del documento " + FormattaIntero(n), n - primo, ultimo - primo + 1);
    PassiStampaDoc.LeggiDocumentoStampa(n);
    const std::string nome = CreaNomeFileStampa(copia);
    std::string percorso;
    if (destinazione == 0) {
      ChiediNomePdf(nome, percorso);
      if (percorso.empty()) return;  // cancelled: the documents before keep their files
    } else {
      // A folder set but never made is made now rather than losing the file.
      if (!ForceDirectories(scelta)) {
        MostraErrore("Impossibile creare la cartella " + scelta);
        return;
      }
      percorso = UnisciPercorso(scelta, nome + ".pdf");
    }
    StampaModelloStato.NomeFilePdf = percorso;
    // The output bit only for a file that was written.
    if (!StampaModello(modello, false, true, true, 0)) continue;
    if (destinazione == 0 && primo == ultimo) {
      OpzioniGriglie.NomeFileCreato = percorso;
      MostraFileCreato("File " + EstraiNomeFile(percorso) + " creato");
    }
    // The e-mail bit waits for the e-mail itself (InviaEmailDocumenti): a PDF is not a sent mail.
    if (cartella == 2) RegistraPdfCreato(n, percorso);
    if (cartella == 0) {
      bool cambiato = false;
      SegnaUscitaDocumento(2, cambiato);
      if (cambiato) PassiStampaDoc.SalvaTestata();
    }
  }
}

void TFormFattSt::Button_ElctClick(TObject*) { CreaXmlDocumenti(); }

void CreaXmlDocumenti() {
  int32_t primo = 0, ultimo = 0;
  if (LeggiIntervalloDocumenti(primo, ultimo)) return;
  if (!ApriDocumentoXml) {
    MostraMessaggio("Funzione non ancora disponibile");
    return;
  }
  // A new batch asks again whether to go on unseen.
  if (AzzeraCreaTuttiXml) AzzeraCreaTuttiXml();
  const bool intervallo = Finestra && Finestra->RadioButton4.Checked && primo < ultimo;
  std::string elenco;
  for (int32_t n = primo; n <= ultimo; ++n) {
    if (intervallo) AggiornaAttesa("Documento " + FormattaIntero(n) + " in formato Xml", n - primo, ultimo - primo + 1);
    PassiStampaDoc.LeggiDocumentoStampa(n);
    if (ApriDocumentoXml(intervallo)) elenco += (elenco.empty() ? "" : " ") + std::to_string(n);
  }
  if (intervallo) ChiudiAttesa();
  if (elenco.empty()) return;
  if (!intervallo)
    MostraMessaggio("Il documento " + std::to_string(primo) + " è stato esportato in formato Xml");
  else
    MostraMessaggio("I documenti [" + elenco + "] sono stati esportati in formato Xml");
}

void CreaCopiaPdf() {
  if (!Finestra || !Finestra->CheckBox14.Visible || !Finestra->CheckBox14.Checked) return;
  CreaPdfDocumenti(NomeModelloAttivo(0), 1, 1, false);
}

void RegistraServiziFattSt() { ServiziStampaDoc.StampaDocumentoNumero = StampaDocumentoNumeroFinestra; }
