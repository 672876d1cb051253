#include "documents/qoFtCanc.h"

#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDataReg.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglEstC.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoContAcq.h"
#include "documents/qoDdtCan.h"
#include "documents/qoFtCancForm.h"
#include "documents/qoSysFat.h"

Servizio<std::string()> LeggiTestoRegistrazioneVendite{"LeggiTestoRegistrazioneVendite"};

namespace {

const char* const kSuffissiRigheCanc[3] = {"(Imp)", "***IVA***", "(Tot)"};

std::vector<std::string> CampiDefinizioneCanc(const std::string& testo) {
  std::vector<std::string> campi;
  size_t inizio = 0;
  for (;;) {
    const size_t p = testo.find('|', inizio);
    campi.push_back(testo.substr(inizio, p == std::string::npos ? std::string::npos : p - inizio));
    if (p == std::string::npos) break;
    inizio = p + 1;
  }
  return campi;
}

bool VenditaCanc() { return DocAttivo.TipoDocAttivo == 1 || DocAttivo.TipoDocAttivo == 30; }

std::string TestoDefinizioneCanc() {
  if (VenditaCanc()) return LeggiTestoRegistrazioneVendite ? LeggiTestoRegistrazioneVendite() : std::string();
  return TestataDoc.NomeDestinazione + TestataDoc.IndirizzoDestinazione;
}

}  // namespace

DefinizioneRegistrazioniFt LeggiDefinizioneRegistrazioni(const std::string& testo, bool vendita) {
  DefinizioneRegistrazioniFt d;
  if (TestoVuoto(testo)) {
    const char* conti[3] = {"04", "05", vendita ? "06" : "07"};
    for (int i = 0; i < 3; ++i) d.Righe[i] = {true, conti[i], vendita ? "EIF01" : "UPF01"};
    return d;
  }
  const std::vector<std::string> campi = CampiDefinizioneCanc(testo);
  auto campo = [&campi](size_t i) { return i < campi.size() ? TogliSpazi(campi[i]) : std::string(); };
  for (size_t i = 0; i < 3; ++i) {
    const std::string flag = campo(3 * i);
    RigaRegistrazioneFt& r = d.Righe[i];
    r.Attiva = !flag.empty() && (flag[0] == 'S' || flag[0] == 's');
    r.Conto = campo(3 * i + (vendita ? 2 : 1));
    r.Codice = campo(3 * i + (vendita ? 1 : 2));
  }
  return d;
}

int TipoMovimentoFattura() {
  const bool differita = TestataDoc.SottoTipo == 10;
  switch (DocAttivo.TipoDocAttivo) {
    case 1: case 30: return differita ? MovVenditaDifferita : MovVenditaImmediata;
    case 5: return differita ? MovCaricoDifferito : MovCaricoImmediato;
    default: return -1;
  }
}

bool EseguiCancellaFattura(const SceltaCancellaFt& scelta, bool soloAggiornamenti) {
  const int32_t numero = DocAttivo.NumDocAttivo;
  // The flags are read, the postings undone and the flags written back while no other station
  // can print (and post) or cancel the same invoice.
  TBloccoDocumento blocco;
  if (!blocco.Preso()) return false;
  const TCursor prima = Screen ? Screen->Cursor : crDefault;
  AzzeraChiave();
  AzzeraTestata();
  SvuotaRighe();
  if (Screen) Screen->SetCursor(crHourGlass);
  const bool letto = LeggiDocumento();
  RecArchivio* archivio = VenditaCanc() ? ArchClienti : ArchFornitori;
  if (letto) {
    CercaDestinatario(archivio, ChiaveDoc.CodiceDestinatario, false);
    CalcolaTotaliDocumento();
  }
  if (Screen) Screen->SetCursor(prima);
  if (!letto) return false;
  const int tipoMov = TipoMovimentoFattura();
  bool annulla = scelta.Magazzino || scelta.EstrattoConto || scelta.PrimaNota || scelta.Scadenzario;
  if (tipoMov < 0) {
    MostraErrore("Non si tratta di un documento fattura (" + std::to_string(DocAttivo.TipoDocAttivo) + ")");
    annulla = false;
  }
  if (annulla && TestataDoc.Aggiornamenti == 0 &&
      !ChiediSiNo("Documento:\"" + TestataDoc.NomeDestinatario + "\" non scaricato. Confermi eliminazione scarico"))
    annulla = false;
  const uint8_t primaAggiornamenti = TestataDoc.Aggiornamenti;
  std::vector<std::string> falliti;
  auto togliBit = [](int bit) {
    TestataDoc.Aggiornamenti = static_cast<uint8_t>(TestataDoc.Aggiornamenti & ~ValoreBit(true, bit));
  };
  if (annulla) {
    if (Screen) Screen->SetCursor(crHourGlass);
    const std::string riferimento = FormattaNumeroCompleto();
    const int st = TestataDoc.SottoTipo;
    if (scelta.Magazzino) {
      const bool giacenza = st == 1 || st == 3 || st == 11;
      const bool conQuantita = tipoMov != MovCaricoDifferito && tipoMov != MovVenditaDifferita;
      if (!AnnullaMagazzinoDocumento(tipoMov, giacenza, true, st == 10, conQuantita)) falliti.push_back("Magazzino");
    }
    if (scelta.EstrattoConto) {
      std::string annotazione;
      if (TestoNonVuoto(TestataDoc.NomeDocumento))
        annotazione = "Ns " + TestataDoc.NomeDocumento;
      else
        annotazione = TestataDoc.NotaCredito ? "Ns Nota di Credito" : "Ns Fattura";
      ELEM* elem = archivio ? archivio->PElemtr : nullptr;
      if (CancellaMovimentoEC(archivio, elem, TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc, annotazione,
                              LeggiNumeroDocumento(), numero, DocAttivo.AnnoLavoro, LeggiBollettario())) {
        togliBit(BIT_ESTRATTO_CONTO);
      } else {
        MostraErrore("E/C non trovato");
        falliti.push_back("Estratto Conto");
      }
    }
    // A due-date code of 300 means the invoice made no due dates.
    if (scelta.Scadenzario && TestataDoc.CodiceScadenze != 300) {
      const int registro = VenditaCanc() ? 1 : ParametriDocumento.ScadenzarioFornitori;
      if (CancellaScadenzeDocumento(TestataDoc.NomeDestinatario, riferimento, TestataDoc.GiornoDoc, TestataDoc.MeseDoc,
                                    TestataDoc.AnnoDoc, registro)) {
        togliBit(BIT_SCADENZE);
      } else {
        MostraErrore("Scadenze non trovate");
        falliti.push_back("Scadenzario");
      }
    } else if (scelta.Scadenzario) {
      togliBit(BIT_SCADENZE);
    }
    if (scelta.PrimaNota) {
      int g, m, a;
      LeggiDataRegistrazione(g, m, a);
      const std::string base =
          FormattaRiferimentoDoc(TestataDoc.NomeDocumento, LeggiNumeroDocumento(), TestataDoc.NomeDestinatario);
      bool tutte = true;
      for (int i = 0; i < 3; ++i) {
        const RigaRegistrazioneFt& r = scelta.Registrazioni.Righe[i];
        if (!r.Attiva) continue;
        const int conto = LeggiInteroAvvisa(r.Conto.substr(0, 3));
        if (!CancellaRegistrazione(g, m, a, conto, r.Codice, base + kSuffissiRigheCanc[i])) {
          MostraErrore("Reg. sul conto \"" + r.Conto + "\" non trovata");
          tutte = false;
        }
      }
      if (tutte)
        togliBit(BIT_PRIMA_NOTA);
      else
        falliti.push_back("Prima Nota Contabile");
    }
    if (Screen) Screen->SetCursor(prima);
  }
  // The header keeps the postings still to undo, so that a retry finds them; written before the
  // deletion too, which may yet be refused.
  if (TestataDoc.Aggiornamenti != primaAggiornamenti) SalvaTestataDocumento();
  std::string nonFatti;
  for (const std::string& f : falliti) nonFatti += (nonFatti.empty() ? "" : ", ") + f;
  if (soloAggiornamenti) {
    if (falliti.empty())
      MostraMessaggio("Cancellazione degli aggiornamenti terminata");
    else
      MostraErrore("Aggiornamenti non cancellati: " + nonFatti);
    RegistraLogCancellazione("Cancellazione solo aggiornamenti " + LeggiNomeTipoDoc() + " N.", numero);
  } else if (!falliti.empty()) {
    // What remains can still be undone; unticking that posting with "Modifica" deletes anyway.
    MostraErrore("Aggiornamenti non cancellati: " + nonFatti + ". Il documento non è stato cancellato");
  } else {
    const std::string nome = TestataDoc.NomeDestinatario;
    SvuotaRighe();
    CancellaDocumenti(numero, numero);
    TestataDoc.NomeDestinatario = nome;
    RegistraLogCancellazione("Cancellazione aggiornamenti e " + LeggiNomeTipoDoc() + " N.", numero);
  }
  SvuotaRighe();
  return falliti.empty();
}

// ---------------------------------------------------------------------------------------------
// The window

TFormFtCanc::TFormFtCanc() : TForm("TFormFtCanc") {
  Name = "FormFtCanc";
  Caption = "Cancella documento";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(560, 430);

  Label4.SetBounds(16, 10, 380, 20);
  Label4.AutoSize = false;
  Label4.Font.Size = 12;
  Label4.Font.Style = fsBold;
  Label4.Font.Color = clRed;
  Label4.ParentFont = false;
  Label2.Caption = "N° ";
  Label2.SetBounds(16, 46, 30, 13);
  SpinEdit4.SetBounds(50, 42, 90, 22);
  SpinEdit4.MinValue = -1;
  SpinEdit4.MaxValue = 99999999;
  SpinEdit4.OnChange = Evento(this, &TFormFtCanc::NumeroChange);
  Label3.Caption = "Anno";
  Label3.SetBounds(152, 46, 34, 13);
  SpinEdit5.SetBounds(190, 42, 70, 22);
  SpinEdit5.MinValue = 1;
  SpinEdit5.MaxValue = 99999999;
  SpinEdit5.OnChange = Evento(this, &TFormFtCanc::NumeroChange);
  CheckBox8.Caption = "Visualizza";
  CheckBox8.SetBounds(276, 44, 90, 17);
  CheckBox8.Checked = true;
  CheckBox8.OnClick = Evento(this, &TFormFtCanc::NumeroChange);
  Label17.SetBounds(16, 72, 380, 16);
  Label17.AutoSize = false;
  Label17.Font.Color = clBlue;
  Label17.Font.Style = fsBold;
  Label17.ParentFont = false;
  Label1.SetBounds(16, 92, 380, 16);
  Label1.AutoSize = false;
  Label1.Font.Color = clRed;
  Label1.ParentFont = false;
  RadioGroup1.Caption = " Bollettario ";
  RadioGroup1.SetBounds(416, 8, 128, 158);
  RadioGroup1.OnClick = Evento(this, &TFormFtCanc::RadioGroup1Click);

  GroupBox1.Caption = " Aggiornamenti già effettuati da cancellare ";
  GroupBox1.SetBounds(16, 114, 380, 70);
  const std::pair<TCheckBox*, const char*> boxes[] = {{&CheckBox2_mg, "Magazzino"},
                                                      {&CheckBox1_ec, "Estratto Conto"},
                                                      {&CheckBox5_pn, "Prima Nota Contabile"},
                                                      {&CheckBox4_sc, "Scadenzario"}};
  int x = 10;
  for (auto& [b, t] : boxes) {
    b->Caption = t;
    b->SetBounds(x, 20, x == 10 ? 80 : 110, 17);
    b->OnClick = Evento(this, &TFormFtCanc::CheckBoxClick);
    x += x == 10 ? 84 : 0;
  }
  CheckBox2_mg.SetBounds(10, 20, 84, 17);
  CheckBox1_ec.SetBounds(98, 20, 104, 17);
  CheckBox5_pn.SetBounds(206, 20, 150, 17);
  CheckBox4_sc.SetBounds(10, 44, 100, 17);
  CheckBox1.Caption = "Modifica";
  CheckBox1.SetBounds(206, 44, 90, 17);
  CheckBox1.OnClick = Evento(this, &TFormFtCanc::CheckBoxClick);
  CheckBox6.Caption = "Cancella solo aggiornamento";
  CheckBox6.Visible = false;

  GroupBox2.Caption = " Prima nota contabile che è stata aggiornata dal documento che si vuole cancellare ";
  GroupBox2.SetBounds(16, 192, 528, 150);
  TCheckBox* flag[3] = {&CheckBoxA, &CheckBoxB, &CheckBoxC};
  TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  TSpeedButton* bottone[3] = {&SpeedButtonA, &SpeedButtonB, &SpeedButtonC};
  TLabel* label[3] = {&LabelA, &LabelB, &LabelC};
  const char* titoli[3] = {"Imponibile", "Imposta", "Totale"};
  for (int i = 0; i < 3; ++i) {
    const int y = 22 + 32 * i;
    flag[i]->Caption = titoli[i];
    flag[i]->SetBounds(10, y + 2, 90, 17);
    flag[i]->OnClick = Evento(this, &TFormFtCanc::CheckBoxClick);
    combo[i]->SetBounds(104, y, 150, 21);
    combo[i]->OnChange = Evento(this, &TFormFtCanc::ComboChange);
    edit[i]->SetBounds(262, y, 64, 21);
    edit[i]->OnExit = Evento(this, &TFormFtCanc::EditExit);
    edit[i]->OnDblClick = Evento(this, &TFormFtCanc::EditDblClick);
    bottone[i]->SetBounds(328, y, 22, 21);
    bottone[i]->Caption = "...";
    bottone[i]->OnClick = Evento(this, &TFormFtCanc::EditDblClick);
    label[i]->SetBounds(356, y + 3, 164, 16);
    label[i]->AutoSize = false;
  }
  Button_def.Caption = "Default";
  Button_def.Hint = "Impostazioni di default";
  Button_def.ShowHint = true;
  Button_def.SetBounds(10, 118, 80, 25);
  Button_def.OnClick = Evento(this, &TFormFtCanc::Button_defClick);

  PreparaBarraBottoni(Panel1, JvGradient1);
  PreparaBottone(BitBtn1, "Cancella Documento", 8, Evento(this, &TFormFtCanc::BitBtn1Click));
  BitBtn1.Width = 232;
  PreparaBottone(BitBtn_agg, "Cancella solo gli aggiornamenti", 8, Evento(this, &TFormFtCanc::BitBtn_aggClick));
  BitBtn_agg.Width = 232;
  PreparaBottone(BitBtn3, "Help", 342, Evento(this, &TFormFtCanc::BitBtn3Click));
  BitBtn3.Kind = bkHelp;
  PreparaBottone(BitBtn2, "Annulla", 450, Evento(this, &TFormFtCanc::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;
  OnShow = Evento(this, &TFormFtCanc::FormShow);
  OnClose = [this](TObject*, TCloseAction&) { SalvaPosizioneDialogo(*this); };
  Realign();
}

void TFormFtCanc::FormShow(TObject*) {
  LeggiPosizioneDialogo(*this);
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel1);
}

void TFormFtCanc::Inizia(bool preimpostato, int bollettario, int anno, int32_t numero) {
  if (ServiziPrimaNota.CaricaComboConti) {
    ServiziPrimaNota.CaricaComboConti(ComboBoxA, true);
    ComboBoxB.Items = ComboBoxA.Items;
    ComboBoxC.Items = ComboBoxA.Items;
  }
  CaricaParametriTipo();
  RadioGroup1.Items.Clear();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup1.Items.Add(LeggiNomeBollettario(i));
  RadioGroup1.Visible = !BollettarioUnico();
  SpinEdit5.Value = DocAttivo.AnnoLavoro;
  Label4.Caption = LeggiNomeDocumento(-1);
  Caption = "Cancella " + Label4.Caption;
  PaginaAiuto = DocumentoAcquisto() ? "acquisti\\cancella_fat_ac.html" : "vendite\\cancella_fatture.html";
  RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
  const bool fattura = DocAttivo.TipoDocAttivo == 1 || DocAttivo.TipoDocAttivo == 5;
  for (TCheckBox* b : {&CheckBox2_mg, &CheckBox1_ec, &CheckBox5_pn, &CheckBox4_sc}) b->Visible = fattura;
  if (preimpostato) {
    RadioGroup1.ItemIndex = bollettario;
    SpinEdit5.Value = anno;
    SpinEdit4.Value = numero;
  }
  Pronto = true;
  RicaricaBollettario(preimpostato);
}

void TFormFtCanc::RicaricaBollettario(bool preimpostato) {
  const bool eraPronto = Pronto;
  Pronto = false;
  DocAttivo.AnnoLavoro = SpinEdit5.Value;
  ImpostaBollettario(RadioGroup1.ItemIndex);
  CaricaParametriTipo();
  if (!preimpostato) {
    LeggiProssimoNumero();
    SpinEdit4.Value = DocAttivo.NumDocAttivo - 1;
  }
  Pronto = eraPronto;
  Aggiorna();
}

void TFormFtCanc::CaricaRighe(const std::string& definizione) {
  const DefinizioneRegistrazioniFt d = LeggiDefinizioneRegistrazioni(definizione, DocAttivo.TipoDocAttivo != 5);
  TCheckBox* flag[3] = {&CheckBoxA, &CheckBoxB, &CheckBoxC};
  TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  const bool eraPronto = Pronto;
  Pronto = false;
  for (int i = 0; i < 3; ++i) {
    flag[i]->Checked = d.Righe[i].Attiva;
    // The account's entry of the list ("nn" + two blanks + description), or the number alone.
    int trovato = -1;
    for (int k = 0; k < combo[i]->Items.Count() && trovato < 0; ++k)
      if (!d.Righe[i].Conto.empty() && combo[i]->Items[k].rfind(d.Righe[i].Conto, 0) == 0) trovato = k;
    if (trovato >= 0)
      combo[i]->ItemIndex = trovato;
    else
      combo[i]->Text = d.Righe[i].Conto;
    edit[i]->Text = d.Righe[i].Codice;
  }
  Pronto = eraPronto;
  for (int i = 0; i < 3; ++i) AggiornaDescrizione(i);
}

void TFormFtCanc::Aggiorna() {
  Label17.Caption = "";
  Label1.Caption = "";
  AzzeraTestata();
  AzzeraChiave();
  if (CheckBox8.Checked && SpinEdit4.Value > 0) {
    DocAttivo.NumDocAttivo = SpinEdit4.Value;
    DocAttivo.AnnoLavoro = SpinEdit5.Value;
    ImpostaBollettario(RadioGroup1.ItemIndex);
    LeggiTestataDocumento();
    if (ChiaveDoc.CodiceDestinatario >= 0) {
      Label17.Caption = RaddoppiaAmpersand(TestataDoc.NomeDestinatario);
      if (TestataDoc.Aggiornamenti != 0) Label1.Caption = "Documento già SCARICATO";
    }
  }
  CaricaRighe(TestoDefinizioneCanc());
  const bool eraPronto = Pronto;
  Pronto = false;
  CheckBox2_mg.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_MAGAZZINO);
  CheckBox1_ec.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_ESTRATTO_CONTO);
  CheckBox5_pn.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_PRIMA_NOTA);
  CheckBox4_sc.Checked = ControllaBit(TestataDoc.Aggiornamenti, BIT_SCADENZE);
  Pronto = eraPronto;
  AbilitaControlli();
}

void TFormFtCanc::AbilitaControlli() {
  for (TCheckBox* b : {&CheckBox2_mg, &CheckBox1_ec, &CheckBox5_pn, &CheckBox4_sc}) b->Enabled = CheckBox1.Checked;
  const bool qualcuno =
      CheckBox2_mg.Checked || CheckBox1_ec.Checked || CheckBox5_pn.Checked || CheckBox4_sc.Checked;
  BitBtn_agg.Visible = SoloAggiornamenti && qualcuno;
  BitBtn1.Visible = !SoloAggiornamenti;
  GroupBox2.Visible = CheckBox5_pn.Visible && CheckBox5_pn.Checked;
  const std::pair<TCheckBox*, std::vector<TControl*>> righe[] = {
      {&CheckBoxA, {&ComboBoxA, &EditA, &SpeedButtonA, &LabelA}},
      {&CheckBoxB, {&ComboBoxB, &EditB, &SpeedButtonB, &LabelB}},
      {&CheckBoxC, {&ComboBoxC, &EditC, &SpeedButtonC, &LabelC}}};
  for (auto& [f, controlli] : righe)
    for (TControl* c : controlli) c->Visible = f->Checked;
}

void TFormFtCanc::AggiornaDescrizione(int riga) {
  TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  TLabel* label[3] = {&LabelA, &LabelB, &LabelC};
  const std::string conto = combo[riga]->Text;
  std::string descrizione;
  if (conto.size() > 4 && TestoNonVuoto(edit[riga]->Text)) {
    ImpostaContoAttivo(TogliSpazi(conto.substr(4)));
    descrizione = LeggiDescrizioneCodice(edit[riga]->Text);
  }
  label[riga]->Caption = descrizione;
}

void TFormFtCanc::LeggiScelta(SceltaCancellaFt& s) const {
  s.Magazzino = CheckBox2_mg.Visible && CheckBox2_mg.Checked;
  s.EstrattoConto = CheckBox1_ec.Visible && CheckBox1_ec.Checked;
  s.PrimaNota = CheckBox5_pn.Visible && CheckBox5_pn.Checked;
  s.Scadenzario = CheckBox4_sc.Visible && CheckBox4_sc.Checked;
  const TCheckBox* flag[3] = {&CheckBoxA, &CheckBoxB, &CheckBoxC};
  const TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  const TEdit* edit[3] = {&EditA, &EditB, &EditC};
  for (int i = 0; i < 3; ++i)
    s.Registrazioni.Righe[i] = {flag[i]->Checked, TogliSpazi(combo[i]->Text), TogliSpazi(edit[i]->Text)};
}

bool TFormFtCanc::ControllaConferma() {
  if (!CheckBox5_pn.Checked) return true;
  SceltaCancellaFt s;
  LeggiScelta(s);
  for (const RigaRegistrazioneFt& r : s.Registrazioni.Righe)
    if (r.Attiva && (r.Conto.empty() || r.Codice.empty())) return ChiediSiNo("Conti Prima Nota non definiti. Continuo");
  return true;
}

void TFormFtCanc::NumeroChange(TObject*) {
  if (Pronto) Aggiorna();
}
void TFormFtCanc::RadioGroup1Click(TObject*) {
  if (Pronto) RicaricaBollettario(false);
}
void TFormFtCanc::CheckBoxClick(TObject*) {
  if (Pronto) AbilitaControlli();
}
void TFormFtCanc::ComboChange(TObject* Sender) {
  if (!Pronto) return;
  if (Sender == &ComboBoxA) AggiornaDescrizione(0);
  if (Sender == &ComboBoxB) AggiornaDescrizione(1);
  if (Sender == &ComboBoxC) AggiornaDescrizione(2);
}
void TFormFtCanc::EditExit(TObject* Sender) {
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  for (int i = 0; i < 3; ++i)
    if (Sender == edit[i]) {
      edit[i]->Text = FormattaCodiceMovimento(edit[i]->Text, true);
      AggiornaDescrizione(i);
    }
}
void TFormFtCanc::EditDblClick(TObject* Sender) {
  TComboBox* combo[3] = {&ComboBoxA, &ComboBoxB, &ComboBoxC};
  TEdit* edit[3] = {&EditA, &EditB, &EditC};
  TSpeedButton* bottone[3] = {&SpeedButtonA, &SpeedButtonB, &SpeedButtonC};
  TLabel* label[3] = {&LabelA, &LabelB, &LabelC};
  for (int i = 0; i < 3; ++i) {
    if (Sender != edit[i] && Sender != bottone[i]) continue;
    const std::string conto = combo[i]->Text;
    if (conto.size() <= 4 || !ServiziPrimaNota.ScegliCodiceMovimento) return;
    ImpostaContoAttivo(TogliSpazi(conto.substr(4)));
    std::string codice = edit[i]->Text, descrizione;
    if (ServiziPrimaNota.ScegliCodiceMovimento(codice, descrizione)) {
      edit[i]->Text = codice;
      label[i]->Caption = descrizione;
    }
  }
}
void TFormFtCanc::Button_defClick(TObject*) {
  if (ChiediSiNo("Confermi impostazionidi default")) CaricaRighe("");
  AbilitaControlli();
}
void TFormFtCanc::BitBtn1Click(TObject*) {
  if (!ControllaConferma()) return;
  Confermato = true;
  ModalResult = mrOk;
}
void TFormFtCanc::BitBtn_aggClick(TObject*) {
  if (!ControllaConferma()) return;
  SoloAggiornamenti = true;
  Confermato = true;
  ModalResult = mrOk;
}
void TFormFtCanc::BitBtn2Click(TObject*) { ModalResult = mrCancel; }
void TFormFtCanc::BitBtn3Click(TObject*) { ApriGuida(PaginaAiuto); }

void ApriFinestraCancellaFattura(TipoDocumento tipo, bool soloAggiornamenti, bool preimpostato, int bollettario,
                                 int anno, int32_t numero) {
  if (!ControllaAccesso(TrovaModuloDocumento(static_cast<int>(tipo)), true, true)) return;
  if (!CaricaArchiviTipo(AArtCliFor7)) return;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  TSaveContoAttivo conto;
  SalvaContoAttivo(conto);
  {
    TFormFtCanc f;
    DocAttivo.TipoDocAttivo = tipo;
    f.SoloAggiornamenti = soloAggiornamenti;
    f.Inizia(preimpostato, bollettario, anno, numero);
    f.ShowModal();
    if (f.Confermato) {
      SceltaCancellaFt scelta;
      f.LeggiScelta(scelta);
      DocAttivo.AnnoLavoro = f.SpinEdit5.Value;
      ImpostaBollettario(f.RadioGroup1.ItemIndex);
      DocAttivo.NumDocAttivo = f.SpinEdit4.Value;
      if (DocAttivo.NumDocAttivo >= 1) EseguiCancellaFattura(scelta, f.SoloAggiornamenti);
    }
  }
  RipristinaContoAttivo(conto);
  RipristinaContestoDoc(contesto);
}
