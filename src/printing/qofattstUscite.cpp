// The print window's other outputs: what each mode shows of the bar's "Email", "Esporta", "Apri"
// and Filconad buttons, their runs, and the tabs "Filconad" and "Anticipo Fatture".
#include "printing/qofattstUscite.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoServLett.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglDocTesto.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "printing/qoFilconad.h"
#include "printing/qofattst.h"
#include "printing/qofattstForm.h"

// Decides which output buttons and tabs the window offers in each mode, and runs the e-mail,
// export and Filconad actions behind them. PreparaUsciteFattSt must run first: it loads the
// Filconad settings, empties the PDF lists and sets visibility, which AggiornaVisibilitaUscite
// then refines by document kind and choice. Button handlers copy the window into the pass's
// choices with LeggiScelte before a run reads them. StatoUscite carries what the steps share:
// RegistraPdfCreato notes each PDF by document number, and the e-mail run looks its attachments up
// there.
RecStatoUscite StatoUscite;

namespace qofattstUscite {

using F = TFormFattSt;

// Decides where the recipient is looked up: kinds 1 to 4 use ArchClienti, the others
// ArchFornitori.
bool Vendita() { return DocAttivo.TipoDocAttivo >= 1 && DocAttivo.TipoDocAttivo <= 4; }
bool FilconadAttivo() { return ParametriSys.EsportazioneConadOk; }

std::string CartellaScambio() { return RisolviCartellaImpostata(Cartelle.CartellaScambio); }

// The file name without folder and extension, as the tab's captions and questions show it.
std::string NomeBreve(const std::string& percorso) {
  std::string nome = EstraiNomeFile(percorso);
  // Only the last dot counts: "a.b.txt" gives "a.b", and a name without a dot is returned whole.
  const size_t punto = nome.rfind('.');
  return punto == std::string::npos ? nome : nome.substr(0, punto);
}

// The window's current Filconad key: its year and single number.
std::string ChiaveFinestra(const F& f) { return CreaChiaveFilconad(f.SpinEdit5.Value, f.SpinEdit4.Value); }

void MostraParametriFilconad(F& f) {
  const RecParametriFilconad& p = ParametriFilconad;
  f.EditFilCodice.Text = p.CodiceFornitore;
  f.EditFilCartella.Text = p.Cartella;
  // Variant 0 is shown as a blank field, and a blank field is read back as 0, so the two
  // directions agree.
  f.EditFilVariante.Text = p.Variante == 0 ? std::string() : std::to_string(p.Variante);
  f.CheckBoxFilUnico.Checked = p.Unico;
  f.CheckBoxFilTxt.Checked = p.EstensioneTxt;
}

// The tab's fields into the settings; false (told) for a variant that is not a whole number,
// which is then taken as 0.
void LeggiParametriFilconadFinestra(F& f) {
  RecParametriFilconad& p = ParametriFilconad;
  p.CodiceFornitore = TogliSpazi(f.EditFilCodice.Text);
  p.Cartella = TogliSpazi(f.EditFilCartella.Text);
  const std::string v = TogliSpazi(f.EditFilVariante.Text);
  // Set before the checks, so that a blank field and a refused text both end as 0.
  p.Variante = 0;
  if (!v.empty()) {
    // At most eight characters reach std::stoi, so the largest value is 99999999, which fits an
    // int; a longer number is refused with the message instead of making stoi throw.
    if (TestoNumerico(v) && v.size() < 9)
      p.Variante = std::stoi(v);
    else
      MostraErrore("Tipo record errato: \"" + v + "\"; viene usato 0");
  }
  p.Unico = f.CheckBoxFilUnico.Checked;
  p.EstensioneTxt = f.CheckBoxFilTxt.Checked;
}

void LeggiParametriUnaVolta() {
  // Later openings of the window keep the settings in memory; AzzeraStatoUscite resets this flag
  // with the rest of the state, so the next opening reads them again.
  if (StatoUscite.ParametriFilconadLetti) return;
  CaricaParametriFilconad();
  StatoUscite.ParametriFilconadLetti = true;
}

}  // namespace qofattstUscite

void RegistraPdfCreato(int32_t numero, const std::string& percorso) {
  // Each path is closed by "|", as in "a.pdf|b.pdf|", so a "|" inside a path becomes a space or it
  // would split the entry in two.
  StatoUscite.ElencoPdfCreati += SostituisciCarattere(percorso, '|', ' ') + "|";
  // The map keeps the path unaltered. A second PDF for the same number replaces the first, which
  // matters when module 6 is produced after the main layout.
  StatoUscite.PdfPerNumero[numero] = percorso;
}

void PreparaUsciteFattSt(TFormFattSt& f) {
  using namespace qofattstUscite;
  LeggiParametriUnaVolta();
  StatoUscite.ElencoPdfCreati.clear();
  StatoUscite.PdfPerNumero.clear();
  const int modo = f.Modo;
  const int tipo = static_cast<int>(DocAttivo.TipoDocAttivo);
  // Several buttons share the first place on the bar, so these conditions must stay exclusive:
  // "Stampa" has it in mode 1, "Esporta" in mode 0, Filconad in mode 2, "Fattura PA" in modes 3
  // and 4.
  f.BitBtn1.Visible = modo == 1;
  f.Button_Exp.Visible = modo == 0;
  f.Button_Apri.Visible = modo == 0;
  f.BitBtn_Pdf.Visible = modo == 1 || modo == 2;
  f.Button_Email.Visible = modo == 1;
  f.JvXPButton_Fil2.Visible = modo == 2 && FilconadAttivo();
  f.Button_Elct.Visible = tipo == 1 && (modo == 1 || modo == 3 || modo == 4);
  // Beside "Stampa" when printing, in its place when the window makes e-invoices.
  f.Button_Elct.Left = modo == 1 ? F::kPostiBarra[5] : F::kPostiBarra[0];
  f.JvXPButton_Fil2.Hint = f.JvXPButton_Fil1.Hint = "";
  // Modes 2 to 4 work on one document.
  if (modo >= 2) {
    f.RadioButton3.Checked = true;
    f.RadioButton4.Visible = false;
  }
  MostraParametriFilconad(f);
  f.CheckBoxFilModifica.Checked = false;
  // Called directly so that the fields are locked even when the tick was already off and its value
  // did not change.
  f.CheckBoxFilModificaClick(nullptr);
  // Must come last: it reads the single-document choice and the visibility of JvXPButton_Fil2 set
  // above.
  AggiornaVisibilitaUscite(f);
}

void AggiornaVisibilitaUscite(TFormFattSt& f) {
  using namespace qofattstUscite;
  const int tipo = static_cast<int>(DocAttivo.TipoDocAttivo);
  const bool singolo = f.RadioButton3.Checked;
  // This button belongs to mode 1 and JvXPButton_Fil2 to mode 2, so the two are not shown
  // together; the tab below follows whichever is visible.
  f.JvXPButton_Fil1.Visible = f.Modo == 1 && singolo && tipo == 1 && FilconadAttivo();
  f.TabFilconad.TabVisible = f.JvXPButton_Fil1.Visible || f.JvXPButton_Fil2.Visible;
  f.Button_Elct.Enabled = singolo;
  const std::string hint = ParametriFilconad.Unico ? "Crea il file Filconad del documento selezionato"
                                                   : "Aggiunge il documento selezionato al file Filconad";
  f.JvXPButton_Fil1.Hint = f.JvXPButton_Fil2.Hint = hint;
  // A filled recipient label stands for a document that was found, so the label must be up to date
  // before this runs.
  f.TabAnticipo.TabVisible =
      f.Modo == 1 && singolo && tipo == 1 && f.SpinEdit4.Value > 0 && !TestoVuoto(f.Label17.Caption);
}

void ChiudiUsciteFattSt(TFormFattSt& f) {
  StatoUscite.ElencoPdfCreati.clear();
  StatoUscite.PdfPerNumero.clear();
  // Keeps the position in the list, not the register's code; no selection (-1) is stored as 0.
  // Without the test, a window whose list was never filled would overwrite the remembered choice.
  if (f.AnticipoCaricato) UltFattSt.FattStScadenzario = std::max(0, static_cast<int>(f.ComboBox1.ItemIndex));
}

// ---------------------------------------------------------------------------------------------
// E-mail and export

void InviaEmailDocumenti() {
  int32_t primo = 0, ultimo = 0;
  if (LeggiIntervalloDocumenti(primo, ultimo)) return;
  // Checked before any PDF is made, so a missing e-mail service leaves no files behind.
  if (!ApriEmail) {
    MostraMessaggio("Funzione non ancora disponibile");
    return;
  }
  CreaPdfDocumenti(NomeModelloAttivo(0), 2, 2, false);
  // A copy, not a reference: the module 6 run below records its files under the same numbers and
  // would replace these paths.
  const std::map<int32_t, std::string> principali = StatoUscite.PdfPerNumero;
  std::map<int32_t, std::string> copie;
  const bool conSei = StatoUscite.ConModuloSei;
  if (conSei) {
    CreaPdfDocumenti(NomeModelloAttivo(6), 2, 2, true);
    copie = StatoUscite.PdfPerNumero;
  }
  const bool vendita = qofattstUscite::Vendita();
  for (int32_t n = primo; n <= ultimo; ++n) {
    // A document without its PDF is not sent: the run ends there, as for an e-mail not sent.
    const auto pdf = principali.find(n);
    if (pdf == principali.end()) return;
    std::string allegati = pdf->second;
    if (conSei) {
      const auto copia = copie.find(n);
      if (copia == copie.end()) return;
      // With module 6 the attachments are one text, main file first: "main.pdf|copy.pdf".
      allegati += "|" + copia->second;
    }
    // Brings document n into TestataDoc, which gives the recipient's code here and is the header
    // marked and saved after sending.
    PassiStampaDoc.LeggiDocumentoStampa(n);
    RecArchivio* archivio = vendita ? ArchClienti : ArchFornitori;
    ELEM* elemento = archivio ? TrovaElementoCodice(archivio->PE, TestataDoc.CodiceDestinatario) : nullptr;
    std::string indirizzo;
    // The address stays empty when the recipient is not in the archive or the archive has no
    // e-mail field; the e-mail step is still called.
    if (elemento && archivio->DAT.iNcEmail > 0) LeggiCampoElementoTrim(archivio, elemento, archivio->DAT.iNcEmail, indirizzo);
    // The argument n < ultimo is true while more documents follow. A false result ends the whole
    // run; documents already sent keep their mark.
    if (!ApriEmail(indirizzo, "", "", "", allegati, true, n < ultimo, elemento, elemento ? archivio : nullptr)) return;
    // Only a document whose e-mail went is marked as sent.
    bool cambiato = false;
    SegnaUscitaDocumento(3, cambiato);
    // The header is written only if the mark changed it, since SegnaUscitaDocumento leaves some
    // documents untouched.
    if (cambiato) PassiStampaDoc.SalvaTestata();
  }
}

void EsportaDocumenti() {
  int32_t primo = 0, ultimo = 0;
  if (LeggiIntervalloDocumenti(primo, ultimo)) return;
  RecArchivio* archivio = qofattstUscite::Vendita() ? ArchClienti : ArchFornitori;
  const std::string cartella = qofattstUscite::CartellaScambio();
  if (!ForceDirectories(cartella)) {
    MostraErrore("Impossibile creare la cartella " + cartella);
    return;
  }
  // The wait window opens only for more than one document, and each way out of the loop has to
  // close it under this same condition.
  const bool avanzamento = ultimo > primo;
  if (avanzamento) ApriFinestraAttesa("Esporto i documenti", true);
  bool fatto = true;
  for (int32_t n = primo; n <= ultimo && fatto; ++n) {
    // For documents 10 to 12 the progress goes 0, 1, 2 out of 3.
    if (avanzamento) AggiornaAttesa("Esporto il documento " + FormattaIntero(n), n - primo, ultimo - primo + 1);
    PassiStampaDoc.LeggiDocumentoStampa(n);
    const std::string percorso = UnisciPercorso(cartella, CreaNomeFileStampa(false) + "." + CreaSiglaEsportazione());
    // An older export of the same name would otherwise satisfy the FileExists test below and pass
    // for a file written now.
    DeleteFile(percorso);
    SalvaDocumentoTesto(archivio, percorso);
    // The writer skips a file it cannot create: the user hears of it instead of a false "esportati".
    if (!FileExists(percorso)) {
      // Closed before the error is shown; the return after the loop then skips the normal closing,
      // so it is not closed twice.
      if (avanzamento) ChiudiAttesa();
      MostraErrore("Impossibile scrivere il file " + percorso);
      fatto = false;
    }
  }
  if (!fatto) return;
  if (avanzamento) ChiudiAttesa();
  if (primo == ultimo)
    MostraMessaggio("Il documento " + FormattaIntero(primo) + " è stato esportato");
  else
    MostraMessaggio("I documenti dal " + FormattaIntero(primo) + " al " + FormattaIntero(ultimo) + " sono stati esportati");
}

// ---------------------------------------------------------------------------------------------
// Bottom bar

void TFormFattSt::Button_EmailClick(TObject*) {
  LeggiScelte();
  // The tick counts only while its box is visible, so one left on a hidden box does not add the
  // module 6 attachment.
  StatoUscite.ConModuloSei = CheckBox_St6.Visible && CheckBox_St6.Checked;
  InviaEmailDocumenti();
  CreaCopiaPdf();
  // Sending may have changed the header, so the document's data in the window are read again.
  AggiornaDatiDocumento();
}

void TFormFattSt::Button_ExpClick(TObject*) {
  LeggiScelte();
  EsportaDocumenti();
}

void TFormFattSt::Button_ApriClick(TObject*) { EsploraCartella(qofattstUscite::CartellaScambio()); }

void TFormFattSt::FilconadClick(TObject*) {
  LeggiScelte();
  ParametriFilconad.CodiceFornitore = TogliSpazi(ParametriFilconad.CodiceFornitore);
  if (ParametriFilconad.CodiceFornitore.empty()) {
    MostraAttenzione("Inserire il Codice Fornitore");
    // The tab may be hidden, so it is made visible before it becomes the active page; editing is
    // then switched on to let the user type the code.
    TabFilconad.TabVisible = true;
    PageControl1.ActivePage = &TabFilconad;
    CheckBoxFilModifica.Checked = true;
    return;
  }
  // Raised only around the preview call and lowered straight after, so that a later plain preview
  // does not run with it.
  StatoUscite.AggiungiFilconad = true;
  BitBtn8Click(nullptr);
  StatoUscite.AggiungiFilconad = false;
  CreaCopiaPdf();
}

// ---------------------------------------------------------------------------------------------
// Tab "Filconad"

void TFormFattSt::AggiornaPulsantiFilconad() {
  const bool modifica = CheckBoxFilModifica.Checked;
  // Looked up again at each call, because saving the parameters or deleting the file can change
  // the answer.
  const bool esiste = FileExists(NomeFileFilconad(qofattstUscite::ChiaveFinestra(*this)));
  ButtonFilVisualizza.Visible = !modifica && esiste;
  ButtonFilCancella.Visible = !modifica && esiste;
  ButtonFilCancella.Caption = ParametriFilconad.Unico ? "Azzera Filconad" : "Cancella Filconad";
}

void TFormFattSt::TabFilconadShow(TObject*) {
  // Showing the tab reloads the fields from the settings in memory, so edits not saved are
  // dropped, while the edit tick keeps its state.
  qofattstUscite::MostraParametriFilconad(*this);
  CheckBoxFilModificaClick(nullptr);
}

void TFormFattSt::CheckBoxFilModificaClick(TObject*) {
  const bool v = CheckBoxFilModifica.Checked;
  GroupFilconad.Enabled = v;
  for (TControl* c : std::initializer_list<TControl*>{&ButtonFilSalva, &ButtonFilSeleziona, &ButtonFilScambio,
                                                      &LabelFilVariante, &EditFilVariante, &CheckBoxFilUnico,
                                                      &CheckBoxFilTxt})
    c->Visible = v;
  ButtonFilApri.Visible = !v;
  AggiornaPulsantiFilconad();
}

void TFormFattSt::ButtonFilSelezionaClick(TObject*) {
  std::string cartella;
  ScegliCartella(EditFilCartella.Text, "Cartella dove memorizzare il file Filconad", cartella);
  EditFilCartella.Text = cartella;
}

void TFormFattSt::ButtonFilScambioClick(TObject*) { EditFilCartella.Text = qofattstUscite::CartellaScambio(); }

void TFormFattSt::ButtonFilSalvaClick(TObject*) {
  qofattstUscite::LeggiParametriFilconadFinestra(*this);
  // Shows what was really taken: texts without outer spaces, and a refused variant as blank.
  qofattstUscite::MostraParametriFilconad(*this);
  if (!SalvaParametriFilconad()) return;
  AggiornaPulsantiFilconad();
  // The button hints depend on the "Filconad unico" setting, which may just have changed.
  AggiornaVisibilitaUscite(*this);
  MostraMessaggio("I parametri Filconad sono stati salvati");
}

void TFormFattSt::ButtonFilVisualizzaClick(TObject*) {
  const std::string percorso = NomeFileFilconad(qofattstUscite::ChiaveFinestra(*this));
  MostraFileTesto(qofattstUscite::NomeBreve(percorso), percorso, false, false, true, false);
}

void TFormFattSt::ButtonFilCancellaClick(TObject*) {
  const std::string percorso = NomeFileFilconad(qofattstUscite::ChiaveFinestra(*this));
  const std::string cosa = ParametriFilconad.Unico ? "azzeramento" : "cancellazione";
  if (!ChiediSiNo("Confermi " + cosa + " file\"" + qofattstUscite::NomeBreve(percorso) + "\"")) return;
  if (!DeleteFile(percorso)) MostraErrore("Impossibile cancellare il file " + percorso);
  // Runs after a failed deletion too, so the buttons follow what is actually on disk.
  AggiornaPulsantiFilconad();
}

void TFormFattSt::ButtonFilApriClick(TObject*) {
  // Opens the folder written in the field, even if not yet saved; a blank one falls back to the
  // exchange folder.
  const std::string cartella = TogliSpazi(EditFilCartella.Text);
  EsploraCartella(cartella.empty() ? qofattstUscite::CartellaScambio() : cartella);
}

void AzzeraStatoUscite() { StatoUscite = {}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoUscite);
