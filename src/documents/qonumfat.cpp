#include "documents/qonumfat.h"
#include "common/qoServizi.h"

#include "archive/qoDocFile.h"
#include "archive/qoParUlt.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoNonDisp.h"
#include "common/qolibTxt.h"
#include "documents/qoDdtCan.h"
#include "documents/qoFtCanc.h"
#include "documents/qofattm3.h"
#include "documents/qonumfatForm.h"
#include "platform/ui/Layout.h"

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

namespace qonumfat {
namespace {

// Invoices and delivery notes of both sides: the kinds whose postings the window can cancel.
const InsiemeTipiDoc kTipiCancellaAggiornamenti = TipiDocFatture | TipiDocDdt;

using F = TFormNumFat;
constexpr DatiFinestra kFinestra{.Caption = "Numero Documento", .Larghezza = 440, .Altezza = 318,
                                 .Bordo = bsDialog, .Icone = biSystemMenu, .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Anno ", 16, 18, 90, 13),
    // Document files carry the year in two digits.
    Ctrl<&F::SpinEdit2>(nullptr, 112, 14, 80, 22)
        .Con([](TSpinEdit& s) {
          s.MinValue = kPrimoAnnoDocumenti;
          s.MaxValue = kUltimoAnnoDocumenti;
        })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit2Change>()
        .Al<&TSpinEdit::OnKeyDown, &F::SpinEditKeyDown>(),
    Ctrl<&F::Label2>("N. progressivo ", 16, 50, 90, 13),
    Ctrl<&F::SpinEdit1>(nullptr, 112, 46, 80, 22)
        .Con([](TSpinEdit& s) {
          s.MinValue = 1;
          s.MaxValue = 10000000;
        })
        .Al<&TSpinEdit::OnChange, &F::SpinEdit1Change>()
        .Al<&TSpinEdit::OnKeyDown, &F::SpinEditKeyDown>(),
    Ctrl<&F::CheckBox_Mod>("cambia N.", 204, 48, 84, 17)
        .Suggerisce("Consente la modifica del numero progressivo")
        .Clic<&F::CheckBox_ModClick>(),
    Ctrl<&F::BitBtn3>("Aggiorna numero progressivo", 16, 78, 176, 25).Clic<&F::BitBtn3Click>(),
    Ctrl<&F::RadioGroup1>(" Bollettario ", 300, 8, 128, 158).Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::Button1_def>("Default", 300, 172, 128, 25)
        .Suggerisce("Imposta di default il bollettario attivo")
        .Clic<&F::Button1_defClick>(),
    Ctrl<&F::Label4>("Intestato a:", 16, 114, 80, 13),
    Ctrl<&F::Label3>(nullptr, 16, 132, 276, 16).Con([](TLabel& l) {
      l.AutoSize = false;
      l.Font.Color = clBlue;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::Label_agg>("ATTENZIONE! Il documento è già stato contabilizzato. Per modificarlo è necessario "
                        "cancellare gli aggiornamenti effettuati.",
                        16, 154, 276, 44)
        .Con([](TLabel& l) {
          l.AutoSize = false;
          l.WordWrap = true;
          l.Font.Color = clRed;
        }),
    Ctrl<&F::JvXPButton1>("Canc. Agg.", 16, 204, 110, 25)
        .Suggerisce("Cancella gli aggiornamenti già effettuati prima di modificare il documento")
        .Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::CheckBox2>("Effettuare più inserimenti in successione", 16, 246, 276, 17)
        .Suggerisce("Consente di inserire più documenti in successione"),
    Ctrl<&F::BitBtn1>("OK", 76, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn4>("Help", 180, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 284, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1n>(),
};

}  // namespace
}  // namespace qonumfat

TFormNumFat::TFormNumFat() : TForm("TFormNumFat") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2});
  DisponiFinestra(*this, qonumfat::kFinestra, qonumfat::kControlli);
  Label1.FocusControl = &SpinEdit2;
  Label2.FocusControl = &SpinEdit1;
}

void TFormNumFat::ImpostaNumeroDaFinestra(bool conferma) {
  int32_t numero = SpinEdit1.Value;
  if (conferma && numero > NumeroProposto + 100 &&
      !ChiediSiNo("Attenzione! Nel numero progressivo esiste un salto di " + std::to_string(numero - NumeroProposto) +
                  ". Continuo"))
    numero = NumeroProposto;
  if (numero > 999999 && !ChiediSiNo("Attenzione! Numero progressivo troppo grande. Continuo")) numero = NumeroProposto;
  // The caller goes on refreshing with the number put back.
  if (numero != SpinEdit1.Value) MostraNumero(numero);
  DocAttivo.NumDocAttivo = numero;
  DocAttivo.AnnoLavoro = SpinEdit2.Value;
  ImpostaBollettario(RadioGroup1.ItemIndex);
}

void TFormNumFat::MostraNumero(int32_t numero) {
  impostaNumero_ = true;
  SpinEdit1.Value = numero;
  impostaNumero_ = false;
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
      // Another station saved under the proposal since it was made: the proposal moves on to the
      // next free number, so that the number confirmed as shown is a new document's, never the
      // other station's document opened for a change.
      while (propostaIntatta_ && ChiaveDoc.CodiceDestinatario > 0 && DocAttivo.NumDocAttivo == NumeroProposto &&
             !CercaNumeroLibero(true, false)) {
        NumeroProposto = DocAttivo.NumDocAttivo;
        MostraNumero(NumeroProposto);
        AzzeraChiave();
        AzzeraTestata();
        LeggiTestataDocumento();
      }
      nome = TestataDoc.NomeDestinatario;
      JvXPButton1.Enabled = TestataDoc.Aggiornamenti != 0;
    }
  }
  Label3.Caption = RaddoppiaAmpersand(nome);
  Label4.Visible = TestoNonVuoto(Label3.Caption);
  CheckBox2.Visible = !Label4.Visible && MultipliConsentiti;
  const bool conNome = !nome.empty();
  JvXPButton1.Visible = TipoDocInInsieme(qonumfat::kTipiCancellaAggiornamenti) && conNome;
  Label_agg.Visible = JvXPButton1.Visible && JvXPButton1.Enabled;
  if (conNome) {
    const std::string azione = Label_agg.Visible ? "Visualizza" : "Modifica";
    BitBtn1.Caption = "&" + azione;
    BitBtn1.Hint = azione + " il documento";
  } else {
    BitBtn1.Caption = "&Inserisci";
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
  // A new document is proposed a free number: another station's document saved under the next
  // one, whose last number it has not raised yet, is not offered for a new one.
  if (!Modifica) CercaNumeroLibero(true, false);
  NumeroProposto = CalcolaNumeroProposto(DocAttivo.NumDocAttivo, Modifica);
  MostraNumero(NumeroProposto);
  propostaIntatta_ = !Modifica;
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
  MostraNumero(NumeroProposto);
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
  if (impostaNumero_) return;
  // A number typed is the user's choice: a document shown under it is opened.
  propostaIntatta_ = false;
  AggiornaFinestraNumero();
}

void TFormNumFat::SpinEdit2Change(TObject*) {
  if (Pronto) RicalcolaNumeroProposto();
}

void TFormNumFat::RadioGroup1Click(TObject*) {
  if (Pronto) RicalcolaNumeroProposto();
}

void TFormNumFat::CheckBox_ModClick(TObject*) { AbilitaCambioNumero(); }

// Enter goes from the year to the number when it may be changed, and from there to the
// confirmation: the option boxes between them are reached by Tab, not on the way to OK.
void TFormNumFat::SpinEditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  if (Key != VK_RETURN || (Shift & (ssShift | ssCtrl | ssAlt))) return;
  Key = 0;
  if (Sender == &SpinEdit2 && SpinEdit1.Enabled)
    SpinEdit1.SetFocus();
  else if (BitBtn1.Enabled)
    BitBtn1.Click();
}

void TFormNumFat::BitBtn1Click(TObject*) {
  OkPremuto = true;
  ModalResult = mrOk;
}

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
  EntrataDoc.NumeroLibero = false;
  f.ShowModal();
  if (f.OkPremuto) {
    // The checks of a confirmed number come after the window has closed: No takes the proposal.
    const int32_t mostrato = f.SpinEdit1.Value;
    const bool liberoMostrato = TestoVuoto(f.Label3.Caption);
    f.ImpostaNumeroDaFinestra(true);
    // A new document: the number shown free, or the proposal put back in its place.
    EntrataDoc.NumeroLibero = !modifica && (liberoMostrato || DocAttivo.NumDocAttivo != mostrato);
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
