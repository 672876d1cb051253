// Printing a counter sale: text print, layout print, preview, PDF, labels.
#include "countersale/qoVenStampa.h"

#include <algorithm>
#include <string>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoScNfil.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "countersale/qoRigheBanco.h"
#include "countersale/qoSysDet.h"
#include "countersale/qoVenAgg.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "countersale/qoVenPrz.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/Clock.h"
#include "printing/qoAntpSt.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"

namespace qoVenStampa {
namespace {

std::string NumeroTesto(const TFormVenDet& f) { return NumeroVenditaTesto(f.SpinEdit1.Value); }

// The chosen layout's file; none for a blank name (the print driver tells it is not defined).
std::string Modello(const TFormVenDet& f) {
  const std::string nome = f.NomeModulo();
  return TestoVuoto(nome) ? std::string() : ImpostaEstensione(nome, "Pdp");
}

}  // namespace
}  // namespace qoVenStampa

// The printed total comes from the window's label and not from TotaliVendita, so the totals are
// recalculated before anything is read. The description of the print is gathered in one local
// structure and handed over in a single call at the end.
void StampaVenditaTesto(TFormVenDet& f) {
  CalcolaTotaliVendita(f);
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  const std::string nome = f.ComboBox_Rif.Text;
  TestoStampaBanco t;
  t.Titolo = f.Caption;
  t.Numero = std::string(f.Label_Num.Caption) + " " + qoVenStampa::NumeroTesto(f) + " del " +
             FormattaData(giorno, mese, anno) + " - " + nome + " - " + std::string(f.Edit1.Text);
  // The date line is left out when FormattaDataStampa gives no text. The nine spaces before the
  // address are the length of "Cliente: ", so postcode, town and province start under the name.
  // Two blank lines part this block from what follows.
  if (f.CheckBox_StCliente.Checked) {
    const std::string data = FormattaDataStampa();
    if (!data.empty()) t.Controparte.push_back(data);
    t.Controparte.push_back("Cliente: " + nome);
    t.Controparte.push_back(std::string(9, ' ') + std::string(f.Edit3.Text) + " " + std::string(f.Edit1.Text) + " " +
                            std::string(f.Edit2.Text));
    t.Controparte.insert(t.Controparte.end(), {" ", " "});
  }
  // The grid and, below, the column flags are passed as pointers into the form, not as copies, so
  // the form must outlive the call to StampaTestoBanco.
  t.Griglia = &f.JvSg;
  t.PrimaColonna = 0;
  t.UltimaColonna = cvDistinta;
  t.ColonneTesto = {cvCodice, cvDescrizione, cvUnita};
  t.Righe = ContaRigheVendita(f);
  t.Totale = f.Label_ValTotale.Caption;
  t.FlagColonne = &f.ColonneStampa;
  StampaTestoBanco(t);
}

// Fills the shared TestataDoc and the current line list from the window, then lets StampaModello
// print from them. The print dialog comes first: a refusal returns before the header, the totals
// or the list have been touched. Preview and PDF skip the dialog.
bool StampaVenditaModello(TFormVenDet& f, bool anteprima, bool pdf) {
  if (!anteprima && !pdf && !f.PrintDialog1.Execute()) return false;
  CalcolaTotaliVendita(f);
  AzzeraTestata();
  // The customer and the supplier archive are left without a current element, because the
  // counterpart of this print is what the window's fields say, not a record picked earlier. Either
  // archive may be absent, hence the tests.
  if (ArchClienti) ArchClienti->PElemtr = nullptr;
  if (ArchFornitori) ArchFornitori->PElemtr = nullptr;
  RecTestataDoc& t = TestataDoc;
  t.NomeDestinatario = f.ComboBox_Rif.Text;
  t.Indirizzo = f.Edit6.Text;
  t.Citta = std::string(f.Edit3.Text) + " " + std::string(f.Edit1.Text) + " " + std::string(f.Edit2.Text);
  t.NomeDestinazione = f.Edit4.Text;
  t.NumeroDoc = f.SpinEdit1.Value;
  t.NumeroDocTesto = qoVenStampa::NumeroTesto(f);
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  t.GiornoDoc = static_cast<uint16_t>(giorno);
  t.MeseDoc = static_cast<uint16_t>(mese);
  t.AnnoDoc = static_cast<uint16_t>(anno);
  // The totals as the tab "Totali" shows them (rounded, the total their sum), and the taxable
  // amount by VAT code: without it the form's VAT summary would print the sale's VAT as a gift's.
  const RecTotaliVendita& tot = TotaliVendita;
  const int fmt = ParametriSys.FormatoImporti;
  t.TotaleEsente = ArrotondaNumero(fmt, tot.TotEsente);
  t.TotaleImponibile = ArrotondaNumero(fmt, tot.TotImponibile);
  t.TotaleIva = ArrotondaNumero(fmt, tot.TotImposta);
  t.TotaleSconti = ArrotondaNumero(fmt, tot.TotSconto);
  // The total is the sum of the rounded parts, so the printed figures add up. With two decimals,
  // 10.004 and 2.004 print as 10.00 and 2.00 and give 12.00, where rounding their raw sum 12.008
  // would give 12.01. The discount is carried for printing only and is not subtracted here.
  t.TotaleDocumento = t.TotaleImponibile + t.TotaleIva + t.TotaleEsente;
  // Code, taxable amount and tax are copied at the same index, since a slot's three values belong
  // together.
  for (int k = 0; k < NUM_SLOT_IVA; ++k) {
    t.CodiceIva[k] = tot.CodiceIva[k];
    t.ImponibileIva[k] = tot.ImponibileIva[k];
    t.IvaSlot[k] = tot.IvaSlot[k];
  }
  t.IvaSlotScorporata = tot.IvaScorporata ? 1 : 0;
  // The list filled here is the shared one, so it is emptied again after the print whether or not
  // the print succeeded; the outcome is kept in ok until then.
  RigheDaGriglia(f, false);
  // A stored number of copies of 0 or less still prints one copy.
  StampaModelloStato.NumeroCopie = std::max(1, ParametriDettaglio.NumCopie);
  // A layout that could not be printed is told by the driver, and is no print: nothing follows it.
  const bool ok = StampaModello(qoVenStampa::Modello(f), anteprima, pdf, true, MODELLO_DOCUMENTO);
  SvuotaRighe();
  return ok;
}

// The document name is set before the print starts. Its year has two digits: 2005 % 100 is 5,
// written by FormattaDueCifre. The picture is shown only after a successful print, with the scale
// and offset then held in StatoStampa, and the layout editor opens once the preview is over, at
// the point recorded there.
void AnteprimaVendita(TFormVenDet& f) {
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date(), anno, mese, giorno);
  StampaModelloStato.NomeDocAnteprima = "Buono " + qoVenStampa::NumeroTesto(f) + "-" + FormattaDueCifre(anno % 100);
  if (!StampaVenditaModello(f, true, false)) return;
  const RecParametriModello& m = ParametriModello;
  MostraAnteprimaImmagine(true, TitoloAnteprimaPagine(), StatoStampa.ScalaX, StatoStampa.ScalaY, m.SpazioSx,
                          m.SpazioIniziale, StatoStampa.OffsetDispositivo);
  if (AnteprimaImmagine.ModificaRichiesta)
    ApriModificaModello(f.NomeModulo(), "Pdp", MODELLO_DOCUMENTO, AnteprimaImmagine.PuntoX, AnteprimaImmagine.PuntoY);
}

std::string NomePdfVendita(const TFormVenDet& f) {
  return "N. " + qoVenStampa::NumeroTesto(f) + " " + std::string(f.ComboBox_Rif.Text);
}

// An empty path means that no name was given, and nothing is printed. The path must be in
// StampaModelloStato before the layout print runs, while the name of the created file is recorded
// and announced only after success.
bool PdfVendita(TFormVenDet& f) {
  std::string percorso;
  ChiediNomePdf(NomePdfVendita(f), percorso);
  if (percorso.empty()) return false;
  StampaModelloStato.NomeFilePdf = percorso;
  if (!StampaVenditaModello(f, false, true)) return false;
  OpzioniGriglie.NomeFileCreato = percorso;
  MostraFileCreato("File " + EstraiNomeFile(percorso) + " creato");
  return true;
}

void StampaVendita(TFormVenDet& f) {
  // The test for an empty sale is made here; neither print routine repeats it.
  if (ContaRigheVendita(f) == 0) return;
  if (f.CheckBox_StModulo.Checked)
    StampaVenditaModello(f, false, false);
  else
    StampaVenditaTesto(f);
}

void StampaEtichetteVendita(TFormVenDet& f) {
  // The label routine receives a function that fills the line list, not the lines themselves. It
  // holds the form by reference, so it must not be kept beyond the form's life.
  StampaEtichetteBanco([&f] { RigheDaGriglia(f, false); });
}

void CaricaOpzioniStampaVendita(TFormVenDet& f) {
  const RecUltimaVenDet& u = UltVenDet;
  f.Edit_Modulo1.Text = u.VenDetBuono1;
  f.Edit_Modulo2.Text = u.VenDetBuono2;
  f.Edit_Modulo3.Text = u.VenDetBuono3;
  TRadioButton* const scelte[3] = {&f.RadioButton_Modulo1, &f.RadioButton_Modulo2, &f.RadioButton_Modulo3};
  // The stored choice is used as an index, so a value outside 0 to 2 falls back to the first
  // layout: a stored 5 ticks module 1. The button is set before MostraModulo is called.
  scelte[u.VenDetModulo >= 0 && u.VenDetModulo <= 2 ? u.VenDetModulo : 0]->Checked = true;
  f.MostraModulo();
  f.CheckBox_AggMag.Checked = u.VenDetAggMagOk;
  f.CheckBox_StCliente.Checked = u.VenDetStDatiClienteOk;
  f.CheckBox_StModulo.Checked = u.VenDetSuModuloOk;
  f.ColonneStampa = u.VenDetColonneStampa;
}

// Mirror of CaricaOpzioniStampaVendita: a preference added to one must be added to the other, or
// it is lost between two openings.
void SalvaOpzioniStampaVendita(const TFormVenDet& f) {
  RecUltimaVenDet& u = UltVenDet;
  u.VenDetBuono1 = f.Edit_Modulo1.Text;
  u.VenDetBuono2 = f.Edit_Modulo2.Text;
  u.VenDetBuono3 = f.Edit_Modulo3.Text;
  u.VenDetModulo = f.ModuloScelto();
  u.VenDetAggMagOk = f.CheckBox_AggMag.Checked;
  u.VenDetStDatiClienteOk = f.CheckBox_StCliente.Checked;
  u.VenDetSuModuloOk = f.CheckBox_StModulo.Checked;
  u.VenDetColonneStampa = f.ColonneStampa;
}
