// Collections and payments from the summary of invoices: one row at a time, several rows gathered
// into one collection ("Incasso multiplo"), sales invoices gathered for bank receipts ("Ricevute
// Bancarie"), and the accounting export of a row. The registration, the receipts and the export are
// windows of other subsystems reached through hooks; this unit builds their input and updates the
// rows afterwards.
#include <cmath>
#include <string>

#include "archive/qoDatPwo.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoImpost.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "transfers/qoRiepil.h"
#include "transfers/qoRiepilForm.h"

namespace qoRiepilInc {

constexpr int kIncassiPagamenti = 8;  // access area "Incassi e Pagamenti"

// Both tests read DocAttivo at the moment of the call, so captions, verbs and permissions follow
// the kind of document active then. Kind 5 selects the purchase wording.
bool Acquisti() { return DocAttivo.TipoDocAttivo == 5; }
// The kinds whose rows can be collected, paid or exported. Handlers test it before they touch the
// collection columns, which the list has for kinds 1 and 5.
bool Fattura() { return DocAttivo.TipoDocAttivo == 1 || Acquisti(); }
bool Vuota(const std::string& s) { return TogliSpazi(s).empty(); }
std::string Importo(double x) { return FormattaNumero(FormatoImporti, true, x); }

// "-" + progressive + "/" + the year of the document date, e.g. -12/2024.
std::string Riferimento(const TFormRiepil& f, int riga) {
  // The leading minus doubles as separator, so references can be joined with nothing between them:
  // -12/2024 and -13/2024 give -12/2024-13/2024. The year comes from the date cell of the row, not
  // from the working year, so documents of different years with the same number stay distinct.
  return "-" + TogliSpazi(f.JvSg.Cells(1, riga)) + "/" + FormattaAnnoData(f.JvSg.Cells(2, riga));
}

// What is still to collect of a row: total less collected.
double Residuo(const TFormRiepil& f, int riga) {
  // Worked out from the cells as they stand, so a row must be up to date before its amount is
  // gathered. A total of 1000 with 400 collected gives 600; without collection columns the whole
  // total counts as owed.
  const double totale = LeggiNumeroOZero(f.JvSg.Cells(10, riga), FormatoImporti);
  const double incassato = f.ColIncasso >= 0 ? LeggiNumeroOZero(f.JvSg.Cells(f.ColIncasso + 2, riga), FormatoImporti) : 0;
  return totale - incassato;
}

// Whether a references text holds this reference whole (-1/2024 is not in -11/2024).
size_t Posizione(const std::string& riferimenti, const std::string& rif) {
  // The minus at the start of the reference fixes its left edge; the character after the match
  // must be another minus or the end of the text. A bare -12/ is thus not taken for the start of
  // -12/2024. After a partial match the search resumes one character on, since a whole one may
  // follow. The position returned is where callers erase.
  for (size_t p = riferimenti.find(rif); p != std::string::npos; p = riferimenti.find(rif, p + 1)) {
    const size_t fine = p + rif.size();
    if (fine == riferimenti.size() || riferimenti[fine] == '-') return p;
  }
  return std::string::npos;
}

void TogliPrimo(std::string& testo, const std::string& parte) {
  const size_t p = testo.find(parte);
  if (p != std::string::npos) testo.erase(p, parte.size());
}

}  // namespace qoRiepilInc

void TFormRiepil::DidascalieIncasso() {
  const bool acq = qoRiepilInc::Acquisti();
  TabSheet_IncM.Caption = acq ? "Pagamento multiplo" : "Incasso multiplo";
  CheckBox_Diversi.Caption = acq ? "Pagamento relativo a fornitori diversi" : "Incasso relativo a clienti diversi";
  Label_DocInc.Caption = acq ? "Documenti da pagare" : "Documenti da incassare";
  Label_Incassato.Caption = acq ? "Importo pagato" : "Importo incassato";
  // Built from the caption set just above, so the two assignments must keep this order for the
  // hint to name the right amount.
  BitBtn_CercaDoc.Hint = "Cerca i documenti che possono essere coperti dall'" + std::string(Label_Incassato.Caption);
  BitBtn_IncassaDoc.Caption = acq ? "Paga i documenti" : "Incassa documenti";
  BitBtn_IncassaDoc.Hint = acq ? "Effettua il pagamento di tutta la lista dei documenti selezionati"
                               : "Incassa la lista dei documenti selezionati";
  BitBtn_RegIncasso.Caption = acq ? "Reg. Pagam." : "Reg. Incasso";
  BitBtn_RegIncasso.Hint = acq ? "Consente di registrare il pagamento relativo alla riga attiva"
                               : "Consente di registrare l'incasso relativo alla riga attiva";
  BitBtn_ModIncasso.Caption = acq ? "Modifica Pag." : "Modifica Inc.";
  BitBtn_ModIncasso.Hint = acq ? "Consente di modificare i dati relativi al pagamento"
                               : "Consente di modificare i dati relativi all'incasso";
  BitBtn_CreaRiBa.Hint = "Crea le Ricevute Bancarie dei documenti della lista";
  // The caption of CheckBox_Multiplo depends on sales or purchases too, and is composed there.
  AggiornaEtichetteIncasso();
}

void TFormRiepil::AggiornaBottoniIncasso(bool documento, int riga) {
  using qoRiepilInc::Vuota;
  const int modo = StatoRiepilogo.ModoRiepilogo;
  // Includes documento, so the cell reads below are skipped when no document row is selected and
  // riga need not be valid then.
  const bool fattura = qoRiepilInc::Fattura() && documento;
  const bool dettaglio = PageControl2.ActivePage == &TabSheet_Dett;
  BitBtn_RegIncasso.Visible = fattura && modo == 0 && dettaglio;
  // The collection columns start with the payment text, its date and the amount. Something in one
  // of the three is enough to offer a change; with all of them blank there is nothing to modify.
  const bool datiIncasso = fattura && ColIncasso >= 0 &&
                           (!Vuota(JvSg.Cells(ColIncasso, riga)) || !Vuota(JvSg.Cells(ColIncasso + 1, riga)) ||
                            !Vuota(JvSg.Cells(ColIncasso + 2, riga)));
  BitBtn_ModIncasso.Visible = datiIncasso && dettaglio;
  BitBtn_Esporta.Visible = fattura && modo == 3 && dettaglio;
  // Whether these buttons can be used depends on the row; whether they are shown depends on what
  // has been gathered, and AggiornaPagineBasse decides that.
  for (TControl* c : {static_cast<TControl*>(&BitBtn_AggiungiInc), static_cast<TControl*>(&BitBtn_TogliInc),
                      static_cast<TControl*>(&BitBtn_AggiungiRiBa), static_cast<TControl*>(&BitBtn_TogliRiBa)})
    c->Enabled = documento;
  AggiornaPagineBasse();
}

void TFormRiepil::AggiornaPagineBasse(TObject*) {
  const bool dettaglio = PageControl2.ActivePage == &TabSheet_Dett;
  // While documents are being gathered for one collection, registering or modifying that of a
  // single row is disabled. Visibility is left to AggiornaBottoniIncasso, which knows the row.
  BitBtn_RegIncasso.Enabled = BitBtn_ModIncasso.Enabled = dettaglio && !CheckBox_Multiplo.Checked;
  const bool multiplo = CheckBox_Multiplo.Checked;
  for (TControl* c : std::initializer_list<TControl*>{&CheckBox_Diversi, &Label_DocInc, &Edit_RifInc, &Label_TotDocInc,
                                                     &Label_ImportoInc, &Label_Incassato, &Edit_Incassato,
                                                     &BitBtn_AggiungiInc})
    c->Visible = multiplo;
  // The reference text is the test for a non-empty list, not the amount: an invoice and a credit
  // note can cancel out to zero and still be two gathered documents.
  const bool raccolti = !RifIncasso.empty();
  // The search needs an amount to cover, so its button stays hidden until one has been typed.
  BitBtn_CercaDoc.Visible = multiplo && !qoRiepilInc::Vuota(Edit_Incassato.Text);
  BitBtn_IncassaDoc.Visible = BitBtn_AzzeraInc.Visible = BitBtn_TogliInc.Visible = multiplo && raccolti;
  const bool ricevute = !RifRiBa.empty();
  BitBtn_CreaRiBa.Visible = BitBtn_AzzeraRiBa.Visible = BitBtn_TogliRiBa.Visible = ricevute;
}

// Copies the gathered lists and amounts from the fields to the controls. Whoever changes those
// fields calls this afterwards; the edits with the references are output, and the lists are not
// read back from them.
void TFormRiepil::AggiornaEtichetteIncasso() {
  const bool acq = qoRiepilInc::Acquisti();
  Edit_RifInc.Text = RifIncasso;
  Label_ImportoInc.Caption = FormattaNumero(FormatoImporti, false, ImportoIncasso);
  const std::string verbo = acq ? "Pagamento" : "Incasso";
  CheckBox_Multiplo.Caption = NomiIncasso.empty()
                                  ? verbo + " di più documenti per lo stesso " + (acq ? "fornitore" : "cliente")
                                  : verbo + " di più documenti di  " + NomiIncasso;
  Edit_RifRiBa.Text = RifRiBa;
  Label_ImportoRiBa.Caption = FormattaNumero(FormatoImporti, false, ImportoRiBa);
  // Last, because the buttons shown depend on whether the reference lists are empty.
  AggiornaPagineBasse();
}

// Before a collection: an invoice not yet posted may be posted now, by printing a sales invoice
// or through the detail window of a purchase invoice. False when the row is gone meanwhile.
bool TFormRiepil::ChiediScarico(int riga) {
  // Something in column 6 marks the row as posted, so there is nothing to ask.
  if (!qoRiepilInc::Vuota(JvSg.Cells(6, riga))) return true;
  const bool acq = qoRiepilInc::Acquisti();
  // Declining does not stop the collection: the caller goes on with the document unposted.
  if (!ChiediSiNo(acq ? "Documento non ancora contabilizzato.  Vuoi contabilizzato ora"
                      : "Documento non ancora scaricato.  Vuoi scaricarlo ora"))
    return true;
  if (acq)
    BitBtn_VisualizzaClick();
  else
    BitBtn_StampaClick();
  int r = 0;
  // Printing or the detail window may have changed the list, so the selection is checked again.
  // The row found is not handed back, which is why callers read JvSg.Row afresh after a true
  // result.
  return RigaDocumento(r);
}

void TFormRiepil::RegistraIncassoRiga(bool modifica) {
  int riga = 0;
  if (!qoRiepilInc::Fattura() || !RigaDocumento(riga)) return;
  // A collection writes the document too: the change right of its kind as well.
  if (!ControllaAccesso(qoRiepilInc::kIncassiPagamenti, true, true) ||
      !ControllaAccesso(TrovaModuloDocumento(DocAttivo.TipoDocAttivo), true, true))
    return;
  if (!ChiediScarico(riga)) return;
  // The row number obtained before the question may be out of date by now.
  riga = JvSg.Row;
  if (!ServiziRiepilogo.ApriIncassoDocumento) {
    FunzioneNonDisponibile();
    return;
  }
  const auto cella = [&](int c) { return std::string(JvSg.Cells(c, riga)); };
  // When the window reports failure or cancellation with false, the row is left as it was. The
  // fourth flag from the end is modifica; the next two are the ones IncassaDocumenti uses for a
  // multiple collection and for different names.
  const bool fatto = ServiziRiepilogo.ApriIncassoDocumento(cella(1), cella(3), cella(2), cella(7), cella(10),
                                                           cella(ColIncasso), cella(ColIncasso + 2), modifica, false,
                                                           false, true);
  if (!fatto) return;
  // The collection window leaves the header it wrote current.
  const RecTestataDoc& t = TestataDoc;
  // Without a text or an amount there is no payment to date, so the date cell is blanked instead
  // of showing the header's date fields.
  const bool dati = !TogliSpazi(t.TestoPagamento).empty() || t.ImportoPagamento != 0;
  JvSg.Cells(5, riga) = t.Incassato ? (qoRiepilInc::Acquisti() ? "Pag" : "Inc") : "";
  JvSg.Cells(ColIncasso, riga) = t.TestoPagamento;
  JvSg.Cells(ColIncasso + 1, riga) = dati ? FormattaData(t.GiornoPag, t.MesePag, t.AnnoPag) : "";
  JvSg.Cells(ColIncasso + 2, riga) = qoRiepilInc::Importo(t.ImportoPagamento);
  // Absolute values make the result independent of the sign the header stores; the sign is then
  // put back for credit notes. An invoice of 1000 with 400 collected leaves 600, a credit note of
  // 200 with 50 used leaves -150.
  const double segno = t.NotaCredito ? -1 : 1;
  JvSg.Cells(ColIncasso + 3, riga) =
      qoRiepilInc::Importo(segno * (std::fabs(t.TotaleDocumento) - std::fabs(t.ImportoPagamento)));
  // The register is built from the list and would still show the old state; the flag asks for it
  // to be rebuilt.
  RicostruireRegistro = true;
  CalcolaTotaliRiepilogo();
  AggiornaSelezione();
}

void TFormRiepil::RegistraIncasso(TObject*) { RegistraIncassoRiga(false); }
void TFormRiepil::ModificaIncasso(TObject*) { RegistraIncassoRiga(true); }

void TFormRiepil::AggiungiIncasso(TObject*) {
  using namespace qoRiepilInc;
  int riga = 0;
  if (!RigaDocumento(riga) || !ChiediScarico(riga)) return;
  riga = JvSg.Row;
  const std::string rif = Riferimento(*this, riga);
  // A document already gathered adds neither reference, number nor amount, so pressing the button
  // twice does not count it twice.
  if (Posizione(RifIncasso, rif) == std::string::npos) {
    // Credit notes first, so that the collection starts by what they take off.
    if (TogliSpazi(JvSg.Cells(10, riga)).rfind('-', 0) == 0)
      RifIncasso = rif + RifIncasso;
    else
      RifIncasso += rif;
    NumeriIncasso += "-" + std::string(JvSg.Cells(3, riga));
    ImportoIncasso += Residuo(*this, riga);
  }
  const std::string nome = JvSg.Cells(7, riga);
  // The first document sets the name. Later ones extend it with a slash if different names are
  // allowed; otherwise a differing name brings a warning, but the document stays gathered and the
  // first name is kept.
  if (NomiIncasso.empty()) {
    NomiIncasso = nome;
  } else if (CheckBox_Diversi.Checked) {
    if (NomiIncasso.find(nome) == std::string::npos) NomiIncasso += "/" + nome;
  } else if (Maiuscolo(nome) != Maiuscolo(NomiIncasso)) {
    MostraMessaggio(std::string("Attenzione! ") + (Acquisti() ? "fornitore" : "cliente") + " diverso");
  }
  AggiornaEtichetteIncasso();
}

void TFormRiepil::TogliIncasso(TObject*) {
  using namespace qoRiepilInc;
  int riga = 0;
  if (!RigaDocumento(riga)) return;
  const std::string rif = Riferimento(*this, riga);
  const size_t p = Posizione(RifIncasso, rif);
  // Erasing the reference with its own leading minus leaves the rest well formed:
  // -1/2024-12/2024-3/2024 without -12/2024 becomes -1/2024-3/2024.
  if (p != std::string::npos) RifIncasso.erase(p, rif.size());
  TogliPrimo(NumeriIncasso, "-" + std::string(JvSg.Cells(3, riga)));
  ImportoIncasso -= Residuo(*this, riga);
  AggiornaEtichetteIncasso();
}

// The four fields describe one list and are emptied together. The amount typed in Edit_Incassato
// is kept, ready for another search.
void TFormRiepil::AzzeraIncasso(TObject*) {
  RifIncasso.clear();
  NumeriIncasso.clear();
  NomiIncasso.clear();
  ImportoIncasso = 0;
  AggiornaEtichetteIncasso();
}

void TFormRiepil::UscitaImporto(TObject*) {
  Edit_Incassato.Text = RiformattaNumero(Edit_Incassato.Text, FormatoImporti, true);
}

void TFormRiepil::CercaDocumentiIncasso(TObject*) {
  using namespace qoRiepilInc;
  const double cercato = LeggiNumeroAvvisa(Edit_Incassato.Text, FormatoImporti);
  // A search replaces what was gathered by hand instead of adding to it.
  RifIncasso.clear();
  NumeriIncasso.clear();
  ImportoIncasso = 0;
  int da = JvSg.Row;
  // With the heading selected, or a row outside the grid, the search starts from the first row of
  // the list.
  if (da <= 0 || da >= JvSg.RowCount) da = 1;
  NomiIncasso = JvSg.Cells(7, da);
  const std::string nome = Maiuscolo(NomiIncasso);
  // Rows are taken in list order until the amount is reached, and the last one may go past it.
  // With 1000 to cover and 400, 500 and 300 owed, the sum is 900 before the third row, so that is
  // taken as well and the total becomes 1200. An amount of zero gathers nothing.
  for (int r = da; r < JvSg.RowCount - 1 && cercato > ImportoIncasso; ++r) {
    // Rows without a positive number in column 1 hold no document; the name is compared without
    // regard to case.
    if (LeggiInteroOZero(JvSg.Cells(1, r)) <= 0 || Maiuscolo(JvSg.Cells(7, r)) != nome) continue;
    RifIncasso += Riferimento(*this, r);
    NumeriIncasso += "-" + std::string(JvSg.Cells(3, r));
    ImportoIncasso += Residuo(*this, r);
  }
  AggiornaEtichetteIncasso();
}

void TFormRiepil::IncassaDocumenti(TObject*) {
  using namespace qoRiepilInc;
  // Registering several collections changes the documents as registering one does: the same right.
  if (!Fattura() || !ControllaAccesso(kIncassiPagamenti, true, true) ||
      !ControllaAccesso(TrovaModuloDocumento(DocAttivo.TipoDocAttivo), true, true))
    return;
  // A typed amount takes the place of the gathered sum, since what was received may differ from
  // what is owed.
  if (!Vuota(Edit_Incassato.Text)) ImportoIncasso = LeggiNumeroAvvisa(Edit_Incassato.Text, FormatoImporti);
  // Posted: every gathered document that the list shows has something in column 6.
  bool contabilizzato = true;
  // Stops at the first gathered row with column 6 blank, as one unposted document settles the
  // answer for the whole collection.
  for (int r = 1; r < JvSg.RowCount && contabilizzato; ++r) {
    if (LeggiInteroOZero(JvSg.Cells(1, r)) <= 0) continue;
    if (Posizione(RifIncasso, Riferimento(*this, r)) != std::string::npos && Vuota(JvSg.Cells(6, r)))
      contabilizzato = false;
  }
  AggiornaEtichetteIncasso();
  if (!ServiziRiepilogo.ApriIncassoDocumento) {
    FunzioneNonDisponibile();
    return;
  }
  // The first minus is a separator with nothing before it, so it is dropped: the window gets
  // 12/2024-13/2024.
  if (!ServiziRiepilogo.ApriIncassoDocumento(TogliMenoIniziale(RifIncasso), NumeriIncasso, "", NomiIncasso,
                                             Importo(ImportoIncasso), "", "", false, true, CheckBox_Diversi.Checked,
                                             contabilizzato))
    return;
  // Several rows may have changed at once, so the list is filled again, where RegistraIncassoRiga
  // rewrites the cells of its one row.
  RiempiRiepilogo(false);
  CalcolaTotaliRiepilogo();
}

void TFormRiepil::AggiungiRiBa(TObject*) {
  using namespace qoRiepilInc;
  int riga = 0;
  if (!RigaDocumento(riga)) return;
  const std::string rif = Riferimento(*this, riga);
  // Same guard against duplicates as in AggiungiIncasso, but references keep the order of picking,
  // and neither posting nor the name is checked.
  if (Posizione(RifRiBa, rif) == std::string::npos) {
    RifRiBa += rif;
    NumeriRiBa += "-" + std::string(JvSg.Cells(3, riga));
    ImportoRiBa += Residuo(*this, riga);
  }
  AggiornaEtichetteIncasso();
}

void TFormRiepil::TogliRiBa(TObject*) {
  using namespace qoRiepilInc;
  int riga = 0;
  if (!RigaDocumento(riga)) return;
  const std::string rif = Riferimento(*this, riga);
  const size_t p = Posizione(RifRiBa, rif);
  if (p != std::string::npos) RifRiBa.erase(p, rif.size());
  TogliPrimo(NumeriRiBa, "-" + std::string(JvSg.Cells(3, riga)));
  ImportoRiBa -= Residuo(*this, riga);
  AggiornaEtichetteIncasso();
}

void TFormRiepil::AzzeraRiBa(TObject*) {
  RifRiBa.clear();
  NumeriRiBa.clear();
  ImportoRiBa = 0;
  AggiornaEtichetteIncasso();
}

void TFormRiepil::CreaRicevuteBancarie(TObject*) {
  // With nothing gathered, the selected row is taken as a list of one. The second test catches a
  // selection that holds no document.
  if (RifRiBa.empty()) AggiungiRiBa();
  if (RifRiBa.empty()) return;
  if (!ServiziRiepilogo.ApriRicevuteBancarie) {
    FunzioneNonDisponibile();
    return;
  }
  ServiziRiepilogo.ApriRicevuteBancarie(TogliMenoIniziale(RifRiBa));
  // The same invoices are ready to be collected at once, for what they still owe.
  RifIncasso = RifRiBa;
  NumeriIncasso = NumeriRiBa;
  ImportoIncasso = ImportoRiBa;
  // Receipts are gathered without comparing names, so the list handed over may concern several
  // customers.
  CheckBox_Diversi.Checked = true;
  AggiornaEtichetteIncasso();
}

void TFormRiepil::EsportaRiga(TObject*) {
  int riga = 0;
  if (!qoRiepilInc::Fattura() || !RigaDocumento(riga)) return;
  if (!ServiziRiepilogo.EsportaContabilita) {
    FunzioneNonDisponibile();
    return;
  }
  // The export may leave another document active. Year and number are kept to make this one
  // current again, because the header read below goes by them.
  const int32_t anno = DocAttivo.AnnoLavoro, numero = DocAttivo.NumDocAttivo;
  if (!ServiziRiepilogo.EsportaContabilita(TogliSpazi(JvSg.Cells(1, riga)))) return;
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
  // The state cell changes when the header, read again, confirms the export; the true result of
  // the call is not enough by itself.
  if (LeggiTestataDocumento() && TestataDoc.EsportatoContabilita) JvSg.Cells(5, riga) = "Esp";
  RicostruireRegistro = true;
  CalcolaTotaliRiepilogo();
}
