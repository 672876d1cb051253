#include "documents/qonumfat.h"
#include "common/qoServizi.h"

#include "archive/qoDocFile.h"
#include "archive/qoParUlt.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoNonDisp.h"
#include "common/qolibTxt.h"
#include "documents/qoDdtCan.h"
#include "documents/qoFtCanc.h"
#include "documents/qofattm3.h"
#include "documents/qonumfatForm.h"

RecStatoNumFat StatoNumFat;
ServizioDi<TApriCancellaDocumento> ApriCancellaFattura{
    "ApriCancellaFattura", [](uint32_t tipo, bool preimpostato, bool solo, int serie, int anno, int32_t numero) {
      ApriFinestraCancellaFattura(tipo, solo, preimpostato, serie, anno, numero);
    }};
ServizioDi<TApriCancellaDocumento> ApriCancellaDdt{
    "ApriCancellaDdt", [](uint32_t tipo, bool preimpostato, bool solo, int serie, int anno, int32_t numero) {
      ApriFinestraCancellaDdt(tipo, solo, preimpostato, serie, anno, numero);
    }};

void AzzeraStatoNumFat() { StatoNumFat = RecStatoNumFat{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoNumFat);

namespace {

// Invoices and delivery notes of both sides: the kinds whose postings the window can cancel.
const InsiemeTipiDoc kTipiCancellaAggiornamenti = TipiDocFatture | TipiDocDdt;

}  // namespace

TFormNumFat::TFormNumFat() : TForm("TFormNumFat") {
  Caption = "Numero Documento";
  BorderStyle = bsDialog;
  BorderIcons = biSystemMenu;
  Position = poScreenCenter;
  SetClientSize(440, 318);

  Label1.Caption = "Anno ";
  Label1.SetBounds(16, 18, 90, 13);
  Label1.FocusControl = &SpinEdit2;
  SpinEdit2.SetBounds(112, 14, 80, 22);
  // Document files carry the year in two digits.
  SpinEdit2.MinValue = kPrimoAnnoDocumenti;
  SpinEdit2.MaxValue = kUltimoAnnoDocumenti;
  SpinEdit2.OnChange = Evento(this, &TFormNumFat::SpinEdit2Change);

  Label2.Caption = "N. progressivo ";
  Label2.SetBounds(16, 50, 90, 13);
  Label2.FocusControl = &SpinEdit1;
  SpinEdit1.SetBounds(112, 46, 80, 22);
  SpinEdit1.MinValue = 1;
  SpinEdit1.MaxValue = 10000000;
  SpinEdit1.OnChange = Evento(this, &TFormNumFat::SpinEdit1Change);

  CheckBox_Mod.Caption = "cambia N.";
  CheckBox_Mod.Hint = "Consente la modifica del numero progressivo";
  CheckBox_Mod.ShowHint = true;
  CheckBox_Mod.SetBounds(204, 48, 84, 17);
  CheckBox_Mod.OnClick = Evento(this, &TFormNumFat::CheckBox_ModClick);

  BitBtn3.Caption = "Aggiorna numero progressivo";
  BitBtn3.SetBounds(16, 78, 176, 25);
  BitBtn3.OnClick = Evento(this, &TFormNumFat::BitBtn3Click);

  RadioGroup1.Caption = " Bollettario ";
  RadioGroup1.SetBounds(300, 8, 128, 158);
  RadioGroup1.OnClick = Evento(this, &TFormNumFat::RadioGroup1Click);
  Button1_def.Caption = "Default";
  Button1_def.Hint = "Imposta di default il bollettario attivo";
  Button1_def.ShowHint = true;
  Button1_def.SetBounds(300, 172, 128, 25);
  Button1_def.OnClick = Evento(this, &TFormNumFat::Button1_defClick);

  Label4.Caption = "Intestato a:";
  Label4.SetBounds(16, 114, 80, 13);
  Label3.SetBounds(16, 132, 276, 16);
  Label3.AutoSize = false;
  Label3.Font.Color = clBlue;
  Label3.Font.Style = fsBold;
  Label3.ParentFont = false;

  Label_agg.Caption =
      "ATTENZIONE! Il documento è già stato contabilizzato. Per modificarlo è necessario cancellare gli "
      "aggiornamenti effettuati.";
  Label_agg.SetBounds(16, 154, 276, 44);
  Label_agg.AutoSize = false;
  Label_agg.WordWrap = true;
  Label_agg.Font.Color = clRed;
  Label_agg.ParentFont = false;

  JvXPButton1.Caption = "Canc. Agg.";
  JvXPButton1.Hint = "Cancella gli aggiornamenti già effettuati prima di modificare il documento";
  JvXPButton1.ShowHint = true;
  JvXPButton1.SetBounds(16, 204, 110, 25);
  JvXPButton1.OnClick = Evento(this, &TFormNumFat::JvXPButton1Click);

  CheckBox2.Caption = "Effettuare più inserimenti in successione";
  CheckBox2.Hint = "Consente di inserire più documenti in successione";
  CheckBox2.ShowHint = true;
  CheckBox2.SetBounds(16, 246, 276, 17);

  PreparaBarraBottoni(Panel1n, JvGradient1);
  PreparaBottone(BitBtn1, "OK", 76, Evento(this, &TFormNumFat::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  BitBtn1.ShowHint = true;
  PreparaBottone(BitBtn4, "Help", 180, Evento(this, &TFormNumFat::BitBtn4Click));
  BitBtn4.Kind = bkHelp;
  PreparaBottone(BitBtn2, "Annulla", 284, Evento(this, &TFormNumFat::BitBtn2Click));
  BitBtn2.Kind = bkCancel;
  BitBtn2.Cancel = true;

  OnShow = Evento(this, &TFormNumFat::FormShow);
  Realign();
}

void TFormNumFat::FormShow(TObject*) { ApplicaColoriFinestra(*this, &JvGradient1, &Panel1n); }

void TFormNumFat::ImpostaNumeroDaFinestra(bool conferma) {
  int32_t numero = SpinEdit1.Value;
  if (conferma && numero > NumeroProposto + 100 &&
      !ChiediSiNo("Attenzione! Nel numero progressivo esiste un salto di " + std::to_string(numero - NumeroProposto) +
                  ". Continuo"))
    numero = NumeroProposto;
  if (numero > 999999 && !ChiediSiNo("Attenzione! Numero progressivo troppo grande. Continuo")) numero = NumeroProposto;
  if (numero != SpinEdit1.Value) {
    // The caller goes on refreshing with the number put back.
    impostaNumero_ = true;
    SpinEdit1.Value = numero;
    impostaNumero_ = false;
  }
  DocAttivo.NumDocAttivo = numero;
  DocAttivo.AnnoLavoro = SpinEdit2.Value;
  ImpostaBollettario(RadioGroup1.ItemIndex);
}

void TFormNumFat::AggiornaFinestraNumero() {
  std::string nome;
  if (Aggiorna) {
    ImpostaNumeroDaFinestra(false);
    if (DocAttivo.NumDocAttivo >= 1) {
      // A refused lock leaves the header cleared: the number then counts as free.
      AzzeraChiave();
      AzzeraTestata();
      LeggiTestataDocumento();
      nome = TestataDoc.NomeDestinatario;
      JvXPButton1.Enabled = TestataDoc.Aggiornamenti != 0;
    }
  }
  Label3.Caption = RaddoppiaAmpersand(nome);
  Label4.Visible = TestoNonVuoto(Label3.Caption);
  CheckBox2.Visible = !Label4.Visible && MultipliConsentiti;
  const bool conNome = !nome.empty();
  JvXPButton1.Visible = TipoDocInInsieme(kTipiCancellaAggiornamenti) && conNome;
  Label_agg.Visible = JvXPButton1.Visible && JvXPButton1.Enabled;
  if (conNome) {
    BitBtn1.Caption = Label_agg.Visible ? "Visualizza" : "Modifica";
    BitBtn1.Hint = BitBtn1.Caption + " il documento";
  } else {
    BitBtn1.Caption = "Inserisci";
    BitBtn1.Hint = "Consente l'inserimento di un nuovo documento";
  }
  if (!Modifica)
    BitBtn1.Enabled = SpinEdit1.Value >= 1 && SpinEdit2.Value >= 1;
  else if (DestinatarioAtteso > 0)
    BitBtn1.Enabled = TestataDoc.CodiceDestinatario == DestinatarioAtteso;
  else
    BitBtn1.Enabled = conNome;
}

void TFormNumFat::RicalcolaNumeroProposto() {
  Aggiorna = false;
  ImpostaNumeroDaFinestra(false);
  LeggiProssimoNumero();
  NumeroProposto = CalcolaNumeroProposto(DocAttivo.NumDocAttivo, Modifica);
  SpinEdit1.Value = NumeroProposto;
  Aggiorna = true;
  AggiornaFinestraNumero();
}

void TFormNumFat::CaricaNomiBollettari() {
  RadioGroup1.Items.Clear();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup1.Items.Add(LeggiNomeBollettario(i));
}

void TFormNumFat::IniziaFinestraNumero(bool preimpostato) {
  CaricaNomiBollettari();
  NumeroProposto = CalcolaNumeroProposto(DocAttivo.NumDocAttivo, Modifica);
  SpinEdit1.Value = NumeroProposto;
  SpinEdit2.Value = DocAttivo.AnnoLavoro;
  RadioGroup1.Visible = !BollettarioUnico();
  Button1_def.Visible = RadioGroup1.Visible;
  RadioGroup1.ItemIndex = preimpostato ? LeggiBollettario() : LeggiBollettarioPredefinito();
  Caption = "Seleziona Anno e N. progressivo: " + LeggiNomeDocumento(0);
  Pronto = true;
  Aggiorna = true;
  AbilitaCambioNumero();
  if (!preimpostato) RicalcolaNumeroProposto();
}

void TFormNumFat::AbilitaCambioNumero() {
  SpinEdit1.Enabled = CheckBox_Mod.Checked || Modifica;
  BitBtn3.Visible = CheckBox_Mod.Checked;
}

void TFormNumFat::SpinEdit1Change(TObject*) {
  if (!impostaNumero_) AggiornaFinestraNumero();
}

void TFormNumFat::SpinEdit2Change(TObject*) {
  if (Pronto) RicalcolaNumeroProposto();
}

void TFormNumFat::RadioGroup1Click(TObject*) {
  if (Pronto) RicalcolaNumeroProposto();
}

void TFormNumFat::CheckBox_ModClick(TObject*) { AbilitaCambioNumero(); }

void TFormNumFat::BitBtn1Click(TObject*) {
  OkPremuto = true;
  ModalResult = mrOk;
}

void TFormNumFat::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

void TFormNumFat::BitBtn3Click(TObject*) {
  ImpostaNumeroDaFinestra(true);
  // In insert mode the number shown is the next one: the last number is the one before it.
  if (!Modifica) --DocAttivo.NumDocAttivo;
  ScriviUltimoNumero();
}

void TFormNumFat::BitBtn4Click(TObject*) { ApriGuida(PaginaAiuto); }

void TFormNumFat::Button1_defClick(TObject*) {
  Bollettari[LeggiIndiceTipoDoc()].BollettarioPredefinito = RadioGroup1.ItemIndex;
  SalvaParametriUltima();
}

void TFormNumFat::JvXPButton1Click(TObject*) {
  const TipoDocumento tipo = DocAttivo.TipoDocAttivo;
  const TApriCancellaDocumento& cancella = TipoDocInInsieme(TipiDocFatture) ? ApriCancellaFattura : ApriCancellaDdt;
  if (cancella)
    cancella(tipo, true, true, RadioGroup1.ItemIndex, SpinEdit2.Value, SpinEdit1.Value);
  else
    FunzioneNonDisponibile();
  AggiornaFinestraNumero();
}

bool ChiediNumeroDocumento(bool modifica, bool preimpostato, bool consentiMultipli, const std::string& paginaAiuto,
                           int32_t codiceDestinatario) {
  TFormNumFat f;
  f.Pronto = false;
  f.Aggiorna = false;
  f.DestinatarioAtteso = codiceDestinatario;
  f.MultipliConsentiti = consentiMultipli;
  f.OkPremuto = false;
  if (!preimpostato) LeggiProssimoNumero();
  f.Modifica = modifica;
  f.CheckBox_Mod.Visible = !modifica;
  f.IniziaFinestraNumero(preimpostato);
  f.PaginaAiuto = paginaAiuto;
  f.Aggiorna = true;
  f.AggiornaFinestraNumero();
  f.Pronto = true;
  if (consentiMultipli && f.CheckBox2.Visible && EntrataDoc.InserimentiInSuccessione) f.CheckBox2.Checked = true;
  if (EntrataDoc.InserimentiInSuccessione) {
    // The run goes on in the series and year of its previous window.
    if (StatoNumFat.BollettarioRicordato >= 0) f.RadioGroup1.ItemIndex = StatoNumFat.BollettarioRicordato;
    if (StatoNumFat.AnnoRicordato >= 0) f.SpinEdit2.Value = StatoNumFat.AnnoRicordato;
  }
  f.ShowModal();
  if (f.OkPremuto) {
    // The checks of a confirmed number come after the window has closed: No takes the proposal.
    f.ImpostaNumeroDaFinestra(true);
    if (consentiMultipli && f.CheckBox2.Visible && f.CheckBox2.Checked) EntrataDoc.InserimentiInSuccessione = true;
  } else {
    // The series last selected stays current although nothing was confirmed.
    ImpostaBollettario(f.RadioGroup1.ItemIndex);
  }
  if (EntrataDoc.InserimentiInSuccessione) {
    StatoNumFat.BollettarioRicordato = f.RadioGroup1.ItemIndex;
    StatoNumFat.AnnoRicordato = f.SpinEdit2.Value;
  } else {
    StatoNumFat.BollettarioRicordato = -1;
    StatoNumFat.AnnoRicordato = -1;
  }
  return f.OkPremuto;
}
