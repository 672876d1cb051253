// The edit of one current-quantity movement (see qoPnMqmd.h).
#include "warehouse/qoPnMqmd.h"

#include <algorithm>

#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"
#include "warehouse/qoPnMFiltri.h"
#include "warehouse/qoPnMqmdForm.h"

namespace qoPnMqmd {
namespace {

using F = TFormPnMqmd;
constexpr DatiFinestra kFinestra{.Nome = "FormPnMqmd",
                                 .Caption = "Modifica dati relativi ai movimenti della Quantità Attuale",
                                 .Larghezza = 700, .Altezza = 394, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox1>(" N. ", 8, 6, 684, 340),
    Ctrl<&F::RadioGroup1>(" Tipo movimento ", 8, 18, 250, 312),
    Ctrl<&F::Label_Data>("Data", 270, 18, 100, 16),
    Ctrl<&F::DateTimePicker1>(nullptr, 270, 34, 110, 21),
    Ctrl<&F::Label1>("Codice", 390, 18, 150, 16),
    Ctrl<&F::Edit1>("", 390, 34, 150, 21),
    Ctrl<&F::Label4>("U.M.", 550, 18, 40, 16),
    Ctrl<&F::Edit4>("", 550, 34, 40, 21),
    Ctrl<&F::Label2>("Descrizione", 270, 62, 400, 16),
    Ctrl<&F::Edit2>("", 270, 78, 400, 21),
    Ctrl<&F::Label3>("Quantità", 270, 106, 100, 16),
    Ctrl<&F::Edit3>("", 270, 122, 100, 21).Al<&TWinControl::OnExit, &F::Edit3Exit>().Al<&TEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::Label_Var>("Variazione della Quantità", 380, 106, 290, 16),
    Ctrl<&F::Label5>("da ", 380, 124, 20, 16),
    Ctrl<&F::Edit5>("", 402, 122, 100, 21).Al<&TWinControl::OnExit, &F::Edit3Exit>().Al<&TEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::Label6>(" a  ", 508, 124, 24, 16),
    Ctrl<&F::Edit6>("", 534, 122, 100, 21).Al<&TWinControl::OnExit, &F::Edit3Exit>().Al<&TEdit::OnChange, &F::NumeroChange>(),
    Ctrl<&F::Label8>("N. documento", 270, 150, 100, 16),
    Ctrl<&F::Edit8>("", 270, 166, 100, 21),
    Ctrl<&F::Label9>("Ragione Sociale Cliente/Fornitore o descrizione del movimento", 270, 194, 400, 16),
    Ctrl<&F::Edit9>("", 270, 210, 400, 21),
    Ctrl<&F::GroupBox2>(" Analisi dei dati", 270, 236, 404, 96),
    Ctrl<&F::Label_p0>("", 6, 14, 190, 16),
    Ctrl<&F::ComboBox_p0>(nullptr, 6, 30, 190, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_p1>("", 204, 14, 190, 16),
    Ctrl<&F::ComboBox_p1>(nullptr, 204, 30, 190, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_p2>("", 6, 54, 190, 16),
    Ctrl<&F::ComboBox_p2>(nullptr, 6, 70, 190, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::Label_p3>("", 204, 54, 190, 16),
    Ctrl<&F::ComboBox_p3>(nullptr, 204, 70, 190, 21).Con([](TComboBox& c) { c.Style = csDropDownList; }),
    Ctrl<&F::JvXPButton1>("Cancella Movimento", 8, 8, 160, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Suggerisce("Cancella il movimento visualizzato")
        .Clic<&F::JvXPButton1Click>(),
    Ctrl<&F::BitBtn3>("Help", 420, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 508, 8, 80, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn1>("Aggiorna", 596, 8, 90, kAltezzaBottone).Su<&F::Panel1>().Clic<&F::BitBtn1Click>(),
};

// The index is the value stored in TipoMov, read and written back as such. The movements viewer
// sums, filters and colours by the same numbers, so the entries must not change place.
constexpr const char* kTipi[] = {"Carico con DdT. (0)",
                                 "Carico con Fattura Immediata (1)",
                                 "Carico manuale (2)",
                                 "Vendita con DdT (3)",
                                 "Vendita con Fattura Immediata (4)",
                                 "Vendita al dettaglio (5)",
                                 "Carico da produzione (6)",
                                 "Scarico per produzione (7)",
                                 "Inserimento articolo (8)",
                                 "Modifica articolo (9)",
                                 "Modifica rapida (10)",
                                 "Ricalcolo quantità (11)"};

// One row ties a list, its title, the category kind and the movement's field, so load and save go
// through the same table. Only the four article categories are here: this window has no lists for
// the recipient's.
struct ListaCategoria {
  TComboBox F::*Lista;
  TLabel F::*Titolo;
  int Tipo;
  int32_t RecMovMag::*Campo;
};
constexpr ListaCategoria kCategorie[] = {
    {&F::ComboBox_p0, &F::Label_p0, 6, &RecMovMag::CodProd0}, {&F::ComboBox_p1, &F::Label_p1, 3, &RecMovMag::CodProd1},
    {&F::ComboBox_p2, &F::Label_p2, 4, &RecMovMag::CodProd2}, {&F::ComboBox_p3, &F::Label_p3, 5, &RecMovMag::CodProd3},
};

// Quantity, before and after (".q" records keep the last two in Importo and Costo).
struct CampoNumero {
  TEdit F::*Testo;
  double RecMovMag::*Valore;
};
// All three are quantities and share ParametriSys.FormatoQuantita, so no format is kept per row.
// The load, the save and Edit3Exit must go on using the same one, or a text written by one could
// be misread by another.
constexpr CampoNumero kNumeri[] = {
    {&F::Edit3, &RecMovMag::Qta}, {&F::Edit5, &RecMovMag::Importo}, {&F::Edit6, &RecMovMag::Costo}};

}  // namespace
}  // namespace qoPnMqmd

TFormPnMqmd::TFormPnMqmd() : TForm("TFormPnMqmd") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Simboli = false});
  DisponiFinestra(*this, qoPnMqmd::kFinestra, qoPnMqmd::kControlli);
  for (const char* t : qoPnMqmd::kTipi) RadioGroup1.Items.Add(t);
}

// A save that returns false leaves ModalResult alone, so the window stays open with what was
// typed. No flag of change is kept, since ApriModificaMovimentoQta returns nothing.
void TFormPnMqmd::BitBtn1Click(TObject*) {
  if (SalvaMovimentoQta(*this)) ModalResult = mrOk;
}
void TFormPnMqmd::BitBtn2Click(TObject*) { ModalResult = mrCancel; }
void TFormPnMqmd::BitBtn3Click(TObject*) { ApriGuida("magazzino/modifica_dati_pnota_mag.html"); }
void TFormPnMqmd::JvXPButton1Click(TObject*) {
  if (CancellaMovimentoQta(*this)) ModalResult = mrOk;
}

void TFormPnMqmd::NumeroChange(TObject* Sender) { Digitati.insert(Sender); }

// A text that does not read is left as typed and without a message: the save reports it. An empty
// text skips the reading and goes straight to the reformatting. The cast yields null for a Sender
// that is not an edit, and then nothing happens.
void TFormPnMqmd::Edit3Exit(TObject* Sender) {
  TEdit* e = dynamic_cast<TEdit*>(Sender);
  if (!e) return;
  bool errore = false;
  const std::string t = TogliSpazi(e->Text);
  if (!t.empty()) LeggiNumero(t, ParametriSys.FormatoQuantita, errore);
  if (!errore) e->Text = RiformattaNumero(e->Text, ParametriSys.FormatoQuantita, true);
}

// The access check comes before the form is built, so a refusal reads no movement. The form lives
// only for this call, and the caller is not told whether anything was written.
void ApriModificaMovimentoQta(int32_t numero, int anno) {
  if (!ControllaAccesso(12, true, true)) return;
  TFormPnMqmd f;
  f.Numero = numero;
  f.Anno = anno;
  CaricaMovimentoQta(f);
  f.ShowModal();
}

// Reads the record and then fills the edits from f.Mov, blank or not. The third argument of
// ApriPnotaMag is true here and false in the journal's edit: it picks the year's ".q" file.
void CaricaMovimentoQta(TFormPnMqmd& f) {
  RecMovMag& m = f.Mov;
  AzzeraMovimentoMag(m);
  if (ApriPnotaMag(f.Anno, true, true)) {
    try {
      if (f.Numero < ContaRecordPnotaMag()) LeggiMovimentoMag(f.Numero, m);
    } catch (const EInOutError& e) {
      // What a broken read left in m is dropped, so the edits show a blank movement rather than
      // one filled in part.
      AzzeraMovimentoMag(m);
      ScriviLogDebug("CaricaMovimentoQta", e.ErrorCode);
    }
    ChiudiPnot(f.Anno);
  }
  if (Categorie.VersioneCategorie == 0) CaricaCategorie(true);
  f.GroupBox1.Caption = " N. " + std::to_string(f.Numero) + " ";
  f.RadioGroup1.ItemIndex = LimitaIndice(m.TipoMov, f.RadioGroup1.Items.Count());
  TDateTime d = EncodeDate(m.Anno, m.Mese, m.Giorno);
  // EncodeDate gives 0 for a date that does not exist, as in a blank record with day 0, and the
  // picker then shows 1 January 2001.
  if (d == 0) d = EncodeDate(2001, 1, 1);
  f.DateTimePicker1.Date = d;
  f.Edit1.Text = m.CodArt;
  // The leading "*" is the mark added by the save. It is kept out of the edit, so saving again
  // gives "*Vite" and not "**Vite"; just one is removed.
  f.Edit2.Text = !m.DescrArt.empty() && m.DescrArt[0] == '*' ? m.DescrArt.substr(1) : m.DescrArt;
  for (const qoPnMqmd::CampoNumero& c : qoPnMqmd::kNumeri)
    (f.*c.Testo).Text = FormattaNumero(ParametriSys.FormatoQuantita, true, m.*c.Valore);
  f.Edit4.Text = m.UnMis;
  f.Edit8.Text = m.NumDoc;
  f.Edit9.Text = m.Nominativo;
  for (const qoPnMqmd::ListaCategoria& c : qoPnMqmd::kCategorie) {
    RiempiListaCategorie(f.*c.Lista, c.Tipo);
    SelezionaCategoria(f.*c.Lista, c.Tipo, m.*c.Campo);
    (f.*c.Titolo).Caption = LeggiTitoloCategoria(c.Tipo);
  }
  f.Digitati.clear();
}

bool SalvaMovimentoQta(TFormPnMqmd& f) {
  RecMovMag m = f.Mov;
  bool errore = false;
  // Only the figures typed are read back, as typed: the others keep their stored decimals.
  for (const qoPnMqmd::CampoNumero& c : qoPnMqmd::kNumeri)
    m.*c.Valore = LeggiNumeroSeDigitato((f.*c.Testo).Text, f.Mov.*c.Valore, ParametriSys.FormatoQuantita, true,
                                        f.Digitati.count(&(f.*c.Testo)) > 0, errore);
  // A number that does not read stops the save before anything is written or logged.
  if (errore) {
    SegnalaDatiErrati(true, "nei movimenti");
    return false;
  }
  m.NumRec = f.Numero;
  m.TipoMov = static_cast<uint16_t>(std::max(0, static_cast<int>(f.RadioGroup1.ItemIndex)));
  int anno = 0, mese = 0, giorno = 0;
  DecodeDate(f.DateTimePicker1.Date, anno, mese, giorno);
  m.Giorno = static_cast<uint16_t>(giorno), m.Mese = static_cast<uint16_t>(mese);
  // The date's year is stored; the movement stays in the file it was read from.
  m.Anno = static_cast<uint16_t>(anno);
  m.CodArt = std::string(f.Edit1.Text()).substr(0, 15);
  // The mark counts in the 72 characters, so at most 71 of the typed text are kept. A saved
  // movement gets it even when its description was not changed.
  m.DescrArt = ("*" + std::string(f.Edit2.Text())).substr(0, 72);
  m.UnMis = std::string(f.Edit4.Text()).substr(0, 2);
  m.NumDoc = std::string(f.Edit8.Text()).substr(0, 10);
  m.Nominativo = std::string(f.Edit9.Text()).substr(0, 48);
  for (const qoPnMqmd::ListaCategoria& c : qoPnMqmd::kCategorie)
    m.*c.Campo = CategoriaScelta(f.*c.Lista, f.Mov.*c.Campo);
  // Two versions are needed: scritto goes to the file with the year it was read from, while m,
  // with the picker's year, becomes f.Mov. A movement of the 2023 file redated 5 March 2024 is
  // handed over as day 5, month 3, year 2023.
  RecMovMag scritto = m;
  scritto.Anno = static_cast<uint16_t>(f.Anno);  // the file of the year it came from
  // A false return comes before the log and before f.Mov is changed, so neither tells of a write
  // that did not happen.
  if (!RiscriviMovimentoMag(scritto, true)) return false;
  ScriviLogArchivio(8, f.Caption + " -> " + std::to_string(f.Numero) + " anno " + std::to_string(f.Anno) + " Art. " +
                           m.CodArt + " - " + m.DescrArt);
  f.Mov = m;
  return true;
}

// The record is blanked and not removed, so the movements after it keep their numbers. The flag
// true, as in the save, sends the blank to the ".q" file; with false it would go to the journal.
bool CancellaMovimentoQta(TFormPnMqmd& f) {
  if (!ChiediSiNo("Confermi la cancellazione della presente registrazione")) return false;
  RecMovMag m;
  AzzeraMovimentoMag(m);
  m.NumRec = f.Numero;
  m.Anno = static_cast<uint16_t>(f.Anno);
  if (!RiscriviMovimentoMag(m, true)) return false;
  // Must stay ahead of the assignment to f.Mov, which would leave the log without the article's
  // code and description.
  ScriviLogArchivio(8, "Canc. Mov. Q.tà Att. -> " + std::to_string(f.Numero) + " anno " + std::to_string(f.Anno) +
                           " Art. " + f.Mov.CodArt + " - " + f.Mov.DescrArt);
  f.Mov = m;
  return true;
}
