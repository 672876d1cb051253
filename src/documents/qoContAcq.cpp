/*
 * Posts purchase documents, kinds 5 and 6, from the detail window to the warehouse and, for kind
 * 5, also to the account statement, the due dates and the cash journal. The postings already made
 * are bits in StatoTestata.StatoAggiornamentiDoc, while the choices made in the window travel as a
 * text inside two header fields. LeggiImpostazioniContabili fills the boxes from parameters or
 * that text, AbilitaContabilizzazione derives what may be clicked, and ContabilizzaDocAcquisto
 * writes the postings. It then merges the bits, stores the text and closes the window with the
 * save step, in that order.
 */
#include "documents/qoContAcq.h"
#include "common/qoServizi.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoArcVal.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoPnotServizi.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDataReg.h"
#include "archive/qoglDoc.h"
#include "archive/qoglEstC.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnot.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "archive/qoglScad.h"
#include "common/qoDomand.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "documents/qofattm3Scad.h"

// The cash journal's frame is reached only through these callbacks. CreaFrameDatPnco decides
// whether the frame exists at all; the others are tested one by one before use.
RecServiziFramePnco ServiziFramePnco;
RecContAcq ContabAcq;

namespace qoContAcq {
namespace {

// Dereferences without a test, so the detail window must be open. AbilitaContabilizzazione tests
// the pointer itself because it may be called without a window.
TFormMfat3& F() { return *FinestraDettaglio(); }

bool Fattura() { return DocAttivo.TipoDocAttivo == 5; }
bool Acquisto() { return DocAttivo.TipoDocAttivo == 5 || DocAttivo.TipoDocAttivo == 6; }
bool FrameInUso() { return static_cast<bool>(ServiziFramePnco.CreaFrameDatPnco); }

// The detail window's frame on its page "Prima Nota", made at the first need; none without the
// cash journal.
TControl* Frame() {
  if (!FrameInUso()) return nullptr;
  TTabSheet& pagina = F().TabSheetPrimaNota;
  // The frame is found again by its name, so the control made by CreaFrameDatPnco must be called
  // "FrameDatPnco"; under another name each call would create one more.
  for (TControl* c : pagina.Controls())
    if (c->Name == "FrameDatPnco") return c;
  return ServiziFramePnco.CreaFrameDatPnco(pagina);
}

const char* SiNo(bool b) { return b ? "S" : "N"; }

// The areas of the postings, and whether the user may make one: a posting changes the document
// (its marks) and the area it writes.
constexpr int kAreaMagazzino = 12, kAreaPrimaNota = 13, kAreaScadenze = 14;
int AreaDocumento() { return TrovaModuloDocumento(DocAttivo.TipoDocAttivo); }
int AreaEstrattoConto() { return TrovaModuloEstrattoConto(AFornitori7); }
// Answers without the message that ControllaAccesso can give, as it runs at each refresh of the
// controls. Read-only state, the document's area and the posting's area must all allow the change.
bool Consentita(int area) {
  return !StatoTestata.SoloConsultazione && AccessoModificaPossibile(AreaDocumento()) && AccessoModificaPossibile(area);
}

// The five fields of the posting text that follow the frame's part, read from the end: the
// frame's own coding may hold any number of fields.
constexpr int kCampiPropri = 5;

// Empty fields between bars are kept, since positions count: "a||b|" gives "a", "" and "b". A
// closing bar adds no further field, and a last piece without its bar still counts.
std::vector<std::string> CampiBarra(const std::string& testo) {
  std::vector<std::string> campi;
  std::string corrente;
  for (char c : testo) {
    if (c == '|') {
      campi.push_back(corrente);
      corrente.clear();
    } else {
      corrente += c;
    }
  }
  if (!corrente.empty()) campi.push_back(corrente);
  return campi;
}

// An empty field leaves valore as the caller set it, so a default survives; any other text counts
// as yes only when it begins with S, in either case.
void LeggiSiNo(const std::string& campo, bool& valore) {
  const std::string t = Maiuscolo(TogliSpazi(campo));
  if (t.empty()) return;
  valore = t[0] == 'S';
}

ELEM* Fornitore() {
  if (!ArchFornitori) return nullptr;
  return TrovaElementoCodice(ArchFornitori->PE, TestataDoc.CodiceDestinatario);
}

// An amount that cannot be read is posted as 0, without a message.
double Importo(TEdit& e) {
  bool errore = false;
  const double v = LeggiNumero(e.Text, ParametriSys.FormatoImporti, errore);
  return errore ? 0 : v;
}

// The first cut keeps 56 characters, 11 of them the opening, so 45 remain for the name. The
// closing text adds 39, which just fills the limit of 95: a long name never cuts the question
// short.
std::string TagliaDomanda(const std::string& nome) {
  return CopiaTesto(CopiaTesto("Documento:\"" + nome, 1, 56) + "\" già scaricato. Confermi nuovo scarico", 1, 95);
}

}  // namespace
}  // namespace qoContAcq

// ---------------------------------------------------------------------------------------------
// Settings text

std::string ComponiImpostazioniContabili(const ImpostazioniContabili& imp) {
  // With due dates, account statement and warehouse on, cash journal off and register 2, the own
  // part is "S|N|S|2|S|". The frame's part must end with a bar, or its last field would run into
  // the first of these. The own part takes up to 13 characters with a four-digit register, leaving
  // 67 of the 80 for the frame; the cut falls on the end, where the own fields are.
  std::string t = imp.Frame;
  using qoContAcq::SiNo;
  t += std::string(SiNo(imp.Scadenze)) + "|" + SiNo(imp.PrimaNota) + "|" + SiNo(imp.EstrattoConto) + "|" +
       std::to_string(imp.Registro) + "|" + SiNo(imp.Magazzino) + "|";
  return CopiaTesto(t, 1, 80);
}

// The 80 characters are split as 45 and 35 over the destination's name and address, replacing what
// they held. LeggiImpostazioniTestata simply joins the two, so the split must stay at 45 with
// nothing added between.
void ScriviImpostazioniTestata(const std::string& testo) {
  TestataDoc.NomeDestinazione = CopiaTesto(testo, 1, 45);
  TestataDoc.IndirizzoDestinazione = CopiaTesto(testo, 46, 35);
}

std::string LeggiImpostazioniTestata() { return TestataDoc.NomeDestinazione + TestataDoc.IndirizzoDestinazione; }

// With "x|y|S|N|S|2|S|" there are seven fields, base is 2, the frame gets "x|y|" back and the last
// five set the choices. A text with fewer than five fields goes whole to the frame and leaves the
// other members as the caller filled them.
void ScomponiImpostazioniContabili(const std::string& testo, ImpostazioniContabili& imp) {
  std::vector<std::string> campi = qoContAcq::CampiBarra(testo);
  if (campi.size() < static_cast<size_t>(qoContAcq::kCampiPropri)) {
    imp.Frame = testo;
    return;
  }
  const size_t base = campi.size() - qoContAcq::kCampiPropri;
  imp.Frame.clear();
  for (size_t i = 0; i < base; ++i) imp.Frame += campi[i] + "|";
  qoContAcq::LeggiSiNo(campi[base], imp.Scadenze);
  qoContAcq::LeggiSiNo(campi[base + 1], imp.PrimaNota);
  qoContAcq::LeggiSiNo(campi[base + 2], imp.EstrattoConto);
  const int r = LeggiInteroOZero(TogliSpazi(campi[base + 3]));
  // A register outside 1 to 9999, or one that reads as 0, keeps the value already in imp.
  if (r >= 1 && r <= 9999) imp.Registro = r;
  qoContAcq::LeggiSiNo(campi[base + 4], imp.Magazzino);
}


// The supplier's own number, cut to 24 characters, takes precedence over the generic wording. Due
// dates are added in square brackets for invoices only; a credit note ignores them.
std::string DescrizioneMovimentoFornitore(const std::string& numeroFornitore, bool notaCredito,
                                          const std::string& scadenze) {
  std::string d;
  if (TestoNonVuoto(numeroFornitore))
    d = InizioMovimentoFornitore + CopiaTesto(TogliSpazi(numeroFornitore), 1, 24);
  else
    d = notaCredito ? "V/s Nota di Credito" : "V/s Fattura";
  if (!notaCredito && TestoNonVuoto(scadenze)) d += " [" + scadenze + "]";
  return d;
}

// The letters keep the order M, E, P, S: warehouse and cash journal give "Contabilizza doc.
// (M/P)", and no choice gives empty brackets.
std::string DidascaliaContabilizza(bool mag, bool ec, bool pn, bool sc) {
  std::string lettere;
  for (auto [b, l] : {std::pair{mag, "M"}, {ec, "E"}, {pn, "P"}, {sc, "S"}}) {
    if (!b) continue;
    if (!lettere.empty()) lettere += "/";
    lettere += l;
  }
  return "Contabilizza doc. (" + lettere + ")";
}

std::string RiferimentoPrimaNotaData() {
  return FormattaRiferimentoDoc(LeggiNomeTipoDoc(), TogliSpazi(TestataDoc.NumeroDocTesto),
                                FormattaData(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc));
}

// Kind, year, series and number together identify the document's warehouse movements.
// CancellaMovimentiDocMag takes the same key type, so the values must be formed alike when posting
// and when removing, or the movements are not found.
ChiaveDocMag ChiaveMagazzinoDoc() {
  ChiaveDocMag c;
  c.Tipo = DocAttivo.TipoDocAttivo;
  c.Anno = DocAttivo.AnnoLavoro;
  c.Bollettario = LeggiBollettario();
  c.Numero = DocAttivo.NumDocAttivo;
  return c;
}

ArgRegistraMag ArgomentiMagazzinoDoc(int tipo, bool giacenza, bool giornale, bool negativo, bool differito) {
  ArgRegistraMag a;
  // The arguments refer to the current line list, so it must stay filled until the warehouse
  // posting has run.
  a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
  a.Nominativo = TestataDoc.NomeDestinatario;
  a.NumDoc = FormattaNumeroCompleto();
  a.Tipo = tipo;
  a.Giorno = TestataDoc.GiornoDoc, a.Mese = TestataDoc.MeseDoc, a.Anno = TestataDoc.AnnoDoc;
  a.CategoriaA = TestataDoc.CategoriaA, a.CategoriaB = TestataDoc.CategoriaB, a.CategoriaC = TestataDoc.CategoriaC;
  a.Prov = TestataDoc.Provincia, a.Cap = TestataDoc.Cap, a.Zona = TestataDoc.Regione, a.Citta = TestataDoc.Citta;
  a.NuovoCliente = TestataDoc.NuovoCliente;
  a.AggiornaGiacenza = giacenza;
  a.ScriviGiornale = giornale;
  a.Negativo = negativo;
  a.ImmediatoComeDifferito = differito;
  a.Chiave = ChiaveMagazzinoDoc();
  // The costs are net of the header's discounts as the totals apply them.
  if (giornale) {
    CalcolaTotaliDocumento();
    a.FattoreScontoDoc = FattoreScontoDocumento();
  }
  return a;
}

// ---------------------------------------------------------------------------------------------
// Window

void PreparaContabilizzazione(TFormMfat3& f) {
  // A click on any posting box recomputes the whole state, because the caption, the button, the
  // menu entry and the pages depend on all four boxes together.
  for (TCheckBox* b : {&f.CheckBox_Mag, &f.CheckBox_ec, &f.CheckBox_Pn, &f.CheckBox_Sc})
    b->OnClick = [](TObject*) { AbilitaContabilizzazione(); };
  f.CheckBox_conf.OnClick = [&f](TObject*) { EntrataDoc.ChiediConferma = f.CheckBox_conf.Checked; };
  f.BtnContabilizza.OnClick = [](TObject*) { ComandoContabilizza(); };
  f.BtnMagazzino.OnClick = [](TObject*) { ComandoMagazzino(); };
  f.Contabilizza1 = f.Modifica1->Add("Contabilizza Documento", [](TObject*) { ComandoContabilizza(); });
  f.Contabilizza1->Visible = false;
}

// Rebuilds visibility, rights and captions from the boxes, the document kind and
// ContabAcq.Contabilizzato. It keeps no state of its own, so it must be called again whenever one
// of these changes.
void AbilitaContabilizzazione() {
  TFormMfat3* pf = FinestraDettaglio();
  if (!pf) return;
  TFormMfat3& f = *pf;
  const bool acquisto = qoContAcq::Acquisto();
  const bool fattura = qoContAcq::Fattura();
  const bool contabilizzato = ContabAcq.Contabilizzato;
  f.GroupBoxAggiorna.Visible = f.LabelContabilizza.Visible = acquisto;
  f.CheckBox_Mag.Visible = acquisto;
  f.CheckBox_ec.Visible = fattura;
  // The journal rows need the cash journal's posting frame.
  f.CheckBox_Pn.Visible = fattura && qoContAcq::FrameInUso();
  f.CheckBox_Sc.Visible = fattura;
  // A posting the user may not make is unticked and disabled, its hint says why.
  const std::pair<TCheckBox*, int> aree[] = {{&f.CheckBox_Mag, qoContAcq::kAreaMagazzino},
                                             {&f.CheckBox_ec, qoContAcq::AreaEstrattoConto()},
                                             {&f.CheckBox_Pn, qoContAcq::kAreaPrimaNota},
                                             {&f.CheckBox_Sc, qoContAcq::kAreaScadenze}};
  for (auto [b, area] : aree) {
    const bool consentita = qoContAcq::Consentita(area);
    if (!consentita) b->Checked = false;
    b->Enabled = !contabilizzato && consentita;
    // The hint names the area that really blocks: the document's own when it is read-only or may
    // not be changed, otherwise the posting's.
    const int negata = StatoTestata.SoloConsultazione || !AccessoModificaPossibile(qoContAcq::AreaDocumento())
                           ? qoContAcq::AreaDocumento()
                           : area;
    b->Hint = consentita ? std::string() : TestoAccessoNegato(negata);
  }
  // A tick in a hidden cash journal box does not count. For kind 6 the three invoice boxes are
  // ignored too, so only the warehouse box can enable the button.
  const bool pn = f.CheckBox_Pn.Visible && f.CheckBox_Pn.Checked;
  const bool altri = fattura && (f.CheckBox_ec.Checked || pn || f.CheckBox_Sc.Checked);
  f.BtnContabilizza.Enabled = acquisto && !contabilizzato && (f.CheckBox_Mag.Checked || altri);
  f.BtnMagazzino.Visible = fattura;
  // Stays enabled on a posted document: the warehouse button may load again, after the question in
  // ContabilizzaDocAcquisto.
  f.BtnMagazzino.Enabled = qoContAcq::Consentita(qoContAcq::kAreaMagazzino);
  if (fattura) {
    f.BtnContabilizza.Caption =
        DidascaliaContabilizza(f.CheckBox_Mag.Checked, f.CheckBox_ec.Checked, pn, f.CheckBox_Sc.Checked);
    f.CheckBox_Mag.Caption = "Magazzino";
  } else {
    f.BtnContabilizza.Caption = "Contabilizza Documento";
    f.CheckBox_Mag.Caption = "Quantità Attuale";
  }
  f.Contabilizza1->Visible = acquisto;
  f.Contabilizza1->Enabled = f.BtnContabilizza.Enabled;
  f.LabelContabilizza.Caption = contabilizzato ? "Documento già Contabilizzato" : "";
  if (acquisto && TestataDoc.ModoTotali != 1)
    f.GroupBoxTotali.Caption = contabilizzato ? " Importi " : " Importi da contabilizzare: ";
  f.TabSheetPrimaNota.TabVisible = fattura && pn;
  AggiornaPaginaScadenze(fattura && f.CheckBox_Sc.Checked);
  if (TControl* frame = qoContAcq::Frame(); frame && ServiziFramePnco.AbilitaFrameDatPnco)
    ServiziFramePnco.AbilitaFrameDatPnco(*frame, !contabilizzato);
  f.Changed();
}

// Holds two sets of choices: imp from the kind's parameters and letto from the saved text. The
// boxes take letto only for a posted invoice; one still to be posted starts from the parameters
// even when a text was saved.
void LeggiImpostazioniContabili() {
  TFormMfat3& f = qoContAcq::F();
  const uint8_t bit = StatoTestata.StatoAggiornamentiDoc;
  ImpostazioniContabili imp;
  imp.Frame.clear();
  const std::string testo = qoContAcq::Fattura() ? LeggiImpostazioniTestata() : "";
  // The kind's parameters first; a posted invoice then takes what its text recorded.
  imp.Magazzino = ParametriDocumento.AggiornaMagazzino;
  imp.Scadenze = ParametriDocumento.AggiornaScadenzario;
  imp.PrimaNota = ParametriDocumento.AggiornaPrimaNota;
  imp.EstrattoConto = ParametriDocumento.AggiornaEstrattoConto;
  imp.Registro = ParametriDocumento.ScadenzarioFornitori >= 1 && ParametriDocumento.ScadenzarioFornitori <= 9999
                     ? ParametriDocumento.ScadenzarioFornitori
                     : 2;
  // Starting from a copy of the parameters lets empty or missing fields of the text fall back on
  // them.
  ImpostazioniContabili letto = imp;
  ScomponiImpostazioniContabili(testo, letto);
  ContabAcq.TestoFrame = letto.Frame;
  // Posted: every posting the saved boxes asked for is done (the button "Magazzino" alone, or a
  // posting that failed, leaves a ticked box without its bit).
  bool posted = bit != 0;
  if (qoContAcq::Fattura() && TestoNonVuoto(testo)) {
    // If the text asks for warehouse and account statement but only the warehouse bit is set, the
    // masked bits differ from chiesti and the invoice stays open for posting. For kind 6, or an
    // invoice without text, any one bit is enough.
    const int chiesti = ValoreBit(letto.Magazzino, BIT_MAGAZZINO) | ValoreBit(letto.EstrattoConto, BIT_ESTRATTO_CONTO) |
                        ValoreBit(letto.PrimaNota, BIT_PRIMA_NOTA) | ValoreBit(letto.Scadenze, BIT_SCADENZE);
    posted = bit != 0 && (bit & chiesti) == chiesti;
  }
  ContabAcq.Contabilizzato = posted;
  if (posted && qoContAcq::Fattura()) imp = letto;
  // The frame receives its saved part even when the invoice is not posted, unlike the boxes, so
  // the accounts chosen earlier are not lost.
  if (TControl* frame = qoContAcq::Frame(); frame && qoContAcq::Fattura() && ServiziFramePnco.InizioFrameDatPnco)
    ServiziFramePnco.InizioFrameDatPnco(*frame, letto.Frame, UltConti.RegPnotaDefault, true, false);
  f.CheckBox_Mag.Checked = imp.Magazzino;
  f.CheckBox_Sc.Checked = imp.Scadenze;
  f.CheckBox_Pn.Checked = imp.PrimaNota;
  f.CheckBox_ec.Checked = imp.EstrattoConto;
  f.SpinEdit5.Value = imp.Registro;
  f.CheckBox_conf.Checked = EntrataDoc.ChiediConferma;
  // Must come after the boxes are set: it unticks those the user may not post and brings captions
  // and pages into line.
  AbilitaContabilizzazione();
}

// Acts on kind 5 only, since the text overwrites destination fields that kind 6 does not use this
// way. Without a frame, ContabAcq.TestoFrame still holds the part loaded earlier, which is written
// back unchanged.
void SalvaImpostazioniContabili(bool aFornitore) {
  if (!qoContAcq::Fattura()) return;
  TFormMfat3& f = qoContAcq::F();
  if (TControl* frame = qoContAcq::Frame(); frame && ServiziFramePnco.FineFrameDatPnco) {
    ContabAcq.TestoFrame = ServiziFramePnco.FineFrameDatPnco(*frame, UltConti.RegPnotaDefault);
    if (aFornitore && TestoNonVuoto(ContabAcq.TestoFrame)) {
      ELEM* e = qoContAcq::Fornitore();
      std::string campo;
      if (e) LeggiCampoDefElemento(ArchFornitori, e, 22, campo);
      // The frame's text becomes the supplier's default only while field 22 is empty, so a default
      // already there is never replaced.
      if (e && TestoVuoto(campo)) ScriviCampoElemento(ArchFornitori, e, 22, ContabAcq.TestoFrame);
    }
  }
  ImpostazioniContabili imp;
  imp.Frame = ContabAcq.TestoFrame;
  imp.Scadenze = f.CheckBox_Sc.Checked;
  imp.PrimaNota = f.CheckBox_Pn.Checked;
  imp.EstrattoConto = f.CheckBox_ec.Checked;
  imp.Registro = f.SpinEdit5.Value;
  imp.Magazzino = f.CheckBox_Mag.Checked;
  ScriviImpostazioniTestata(ComponiImpostazioniContabili(imp));
}

// True means go on. The first active row lacking an account or code raises the question and its
// answer decides, so the user is asked once at most. Rows 0, 1 and 2 are the same ones posted as
// taxable amount, VAT and total.
bool ControllaContiPrimaNota() {
  TFormMfat3& f = qoContAcq::F();
  TControl* frame = qoContAcq::Frame();
  if (!f.CheckBox_Pn.Checked || !f.CheckBox_Pn.Visible || !frame || !ServiziFramePnco.RigaFrameDatPnco) return true;
  for (int r = 0; r < 3; ++r) {
    const RigaFramePnco riga = ServiziFramePnco.RigaFrameDatPnco(*frame, r);
    if (riga.Attiva && (TestoVuoto(riga.Conto) || TestoVuoto(riga.Codice)))
      return ChiediSiNo("Conti Prima Nota non definiti. Continuo");
  }
  return true;
}

void ComandoContabilizza() {
  TFormMfat3& f = qoContAcq::F();
  // The command is also reached from the menu, so the button's state is tested here for both ways
  // in.
  if (!f.BtnContabilizza.Enabled) return;
  if (f.CheckBox_conf.Checked && !ChiediSiNo("Confermi Contabilizzazione")) return;
  if (!ControllaContiPrimaNota()) return;
  ContabilizzaDocAcquisto(false);
}

// Skips the general confirmation and the account check; the only question comes when the warehouse
// was already loaded.
void ComandoMagazzino() { ContabilizzaDocAcquisto(true); }

void ContabilizzaDocAcquisto(bool soloMagazzino) {
  TFormMfat3& f = qoContAcq::F();
  // The header and the lines are first taken from the window, so what is posted is what the user
  // sees, including changes not yet saved.
  if (ServiziEntrata.LeggiTestataDaFinestra) ServiziEntrata.LeggiTestataDaFinestra(true, true);
  CopiaGrigliaInRighe(false);
  if (!ListaRigheDoc.PrimaRigaDoc) return;
  // Only a user who may change the document and each area written posts.
  if (!ControllaAccesso(qoContAcq::AreaDocumento(), true, true)) return;
  if (StatoTestata.SoloConsultazione) {
    ControllaAccesso(qoContAcq::AreaDocumento(), true, true);
    return;
  }
  // A document that could not be saved is not posted either.
  if (StatoTestata.DocumentoModificabile && !RifiutaQuintaAliquota()) return;
  const int s = TestataDoc.SottoTipo;
  // These flags choose what is written. Kind 6 updates the current quantity only. For kind 5,
  // subtype 1 does the same, 2 writes only the journal, 3 writes both, and 10 writes the journal
  // with type 0 and the deferred flag. Since fattura needs a subtype above 1, the other three
  // areas are skipped for kind 6 and for subtype 1.
  const bool carico = DocAttivo.TipoDocAttivo == 6 || s == 1 || s == 3 || s == 11;
  const bool fattura = DocAttivo.TipoDocAttivo == 5 && s > 1;
  const bool movimento = s > 1 && DocAttivo.TipoDocAttivo != 6 && s != 10;
  const bool nc = TestataDoc.NotaCredito != 0;
  // The bits as they were before this run: each posting is tested against them, so those already
  // made are not repeated.
  const int prima = StatoTestata.StatoAggiornamentiDoc;
  int fatti = 0;       // bits of the postings that wrote now
  int richiesti = 0;   // bits of the postings asked for now
  std::vector<std::string> falliti;

  // Warehouse. The button loads it again only on a yes; "Contabilizza" never twice.
  bool magazzino = (soloMagazzino || f.CheckBox_Mag.Checked) && ControllaAccesso(qoContAcq::kAreaMagazzino, true, true);
  if (magazzino && ControllaBit(prima, BIT_MAGAZZINO)) {
    magazzino = soloMagazzino && ChiediSiNo(qoContAcq::TagliaDomanda(TestataDoc.NomeDestinatario));
  }
  if (magazzino) {
    richiesti |= ValoreBit(true, BIT_MAGAZZINO);
    AvvisaScaricoDifferita();
    ArgRegistraMag arg = ArgomentiMagazzinoDoc(movimento ? 1 : 0, carico, fattura, nc, s == 10);
    arg.PrimaRegistrazione = true;
    const RisultatoMagazzino r = RegistraMagazzinoRighe(arg);
    if (r.Registrato())
      fatti |= ValoreBit(true, BIT_MAGAZZINO);
    else
      falliti.push_back("Magazzino");
  }

  const double imponibile = qoContAcq::Importo(f.EditImponibile);
  const double iva = qoContAcq::Importo(f.EditIva);
  const double totale = qoContAcq::Importo(f.EditTotale);
  // A credit note of 100 goes to the due dates and the cash journal as -100. The account statement
  // does not use the sign: it gets the total in the other of its two amount arguments.
  const double segno = nc ? -1 : 1;

  if (fattura && !soloMagazzino) {
    // Account statement.
    if (f.CheckBox_ec.Checked && !ControllaBit(prima, BIT_ESTRATTO_CONTO) &&
        ControllaAccesso(qoContAcq::AreaEstrattoConto(), true, true)) {
      richiesti |= ValoreBit(true, BIT_ESTRATTO_CONTO);
      std::string scadenze;
      if (ParametriSys.ScadenzeInEstrattiOk && !nc)
        scadenze = TogliSpazi(FormattaScadenze(TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc,
                                               TestataDoc.CodiceScadenze, 100, totale));
      const std::string descrizione = DescrizioneMovimentoFornitore(TestataDoc.NumeroDocTesto, nc, scadenze);
      const bool ok = RegistraMovimentoEC(ArchFornitori, qoContAcq::Fornitore(), TestataDoc.GiornoDoc,
                                          TestataDoc.MeseDoc, TestataDoc.AnnoDoc, descrizione, LeggiNumeroDocumento(),
                                          nc ? totale : 0, nc ? 0 : totale, TestataDoc.Progressivo,
                                          DocAttivo.AnnoLavoro, LeggiBollettario());
      if (ok)
        fatti |= ValoreBit(true, BIT_ESTRATTO_CONTO);
      else
        falliti.push_back("Estratto Conto");
    }
    // Due dates: one per instalment row whose date reads.
    if (f.CheckBox_Sc.Checked && !ControllaBit(prima, BIT_SCADENZE) &&
        ControllaAccesso(qoContAcq::kAreaScadenze, true, true)) {
      richiesti |= ValoreBit(true, BIT_SCADENZE);
      const int32_t dataPagamento = TestataDoc.Incassato != 0
                                        ? CompattaDataValida(TestataDoc.GiornoPag, TestataDoc.MesePag, TestataDoc.AnnoPag)
                                        : 0;
      struct Rata {
        int16_t g, m, a;
        double importo;
        bool pagato;
      };
      // The instalments are gathered before any is written, because each one is registered with
      // its position and the total count. Of four rows, one without a date, three are written as
      // 1, 2 and 3 of 3.
      std::vector<Rata> rate;
      // The instalment grid: rows from 1, column 2 the date, 3 the amount, 4 "P" when paid.
      const TStringGrid& g = f.StringGrid2;
      for (int r = 1; r < g.RowCount; ++r) {
        Rata rata{};
        // An empty cell would read as today's date.
        if (TestoVuoto(g.Cells(2, r)) || !LeggiData(g.Cells(2, r), rata.g, rata.m, rata.a)) continue;
        bool errore = false;
        rata.importo = LeggiNumero(g.Cells(3, r), ParametriSys.FormatoImportiScad, errore);
        if (errore) rata.importo = 0;
        rata.pagato = ControllaPagato(g.Cells(4, r));
        rate.push_back(rata);
      }
      bool ok = true;
      int n = 0;
      for (const Rata& r : rate) {
        ++n;
        // The call stands before "&& ok" so that the remaining instalments are still written after
        // one fails; the reverse order would skip them.
        ok = RegistraRataDocumento(TestataDoc.NomeDestinatario, FormattaNumeroCompleto(), r.importo * segno,
                                   TestataDoc.GiornoDoc, TestataDoc.MeseDoc, TestataDoc.AnnoDoc, r.g, r.m, r.a,
                                   false, r.pagato, f.SpinEdit5.Value, n, static_cast<int>(rate.size()),
                                   dataPagamento) &&
             ok;
      }
      if (ok)
        fatti |= ValoreBit(true, BIT_SCADENZE);
      else
        falliti.push_back("Scadenze");
    }
    // Cash journal.
    TControl* frame = qoContAcq::Frame();
    const bool primaNota = f.CheckBox_Pn.Checked && f.CheckBox_Pn.Visible && frame && ServiziFramePnco.RigaFrameDatPnco;
    if (primaNota && ControllaBit(prima, BIT_PRIMA_NOTA))
      MostraAttenzione("Prima nota contabile già registrata per questo documento: registrazioni non scritte di "
                       "nuovo (cancellarle prima con \"Cancella solo gli aggiornamenti\")");
    if (primaNota && !ControllaBit(prima, BIT_PRIMA_NOTA) && ControllaAccesso(qoContAcq::kAreaPrimaNota, true, true)) {
      richiesti |= ValoreBit(true, BIT_PRIMA_NOTA);
      int g = 0, m = 0, a = 0;
      LeggiDataRegistrazione(g, m, a);
      const std::string rif = RiferimentoPrimaNota();
      const bool ivaPerCassa = ParametriSys.IvaPerCassaOk && TestataDoc.IvaPerCassa != 0;
      struct Voce {
        int riga;
        const char* nota;
        double importo;
      } voci[] = {{0, "(Imp)", imponibile}, {1, "***IVA***", iva}, {2, "(Tot)", totale}};
      bool ok = true;
      for (const Voce& v : voci) {
        const RigaFramePnco riga = ServiziFramePnco.RigaFrameDatPnco(*frame, v.riga);
        if (!riga.Attiva) continue;
        // With cash VAT the VAT row is left out. For 100 plus 22 only "(Imp)" 100 and "(Tot)" 122
        // are written.
        if (v.riga == 1 && ivaPerCassa) continue;
        std::string suffisso;
        // Starts false for each row, so a row counts as written only if RegistraPrimaNota says so.
        // One failure leaves the whole posting without its bit, though the later rows are still
        // tried.
        bool scritto = false;
        RegistraPrimaNota(g, m, a, LeggiInteroOZero(TogliSpazi(riga.Conto)), riga.Codice, rif + v.nota, riga.Conto,
                          v.importo * segno, false, false, false, false, suffisso, &scritto);
        ok = ok && scritto;
      }
      if (ok)
        fatti |= ValoreBit(true, BIT_PRIMA_NOTA);
      else
        falliti.push_back("Prima nota contabile");
    }
  }
  // Only here may the lines be emptied, as the warehouse arguments point to them.
  SvuotaRighe();

  // Bits are only added. If the warehouse succeeds and the due dates fail, the warehouse bit is
  // stored and the next run tries only the due dates again.
  StatoTestata.StatoAggiornamentiDoc = static_cast<uint8_t>(prima | fatti);
  if (!falliti.empty()) {
    std::string nomi;
    for (const std::string& n : falliti) nomi += (nomi.empty() ? "" : ", ") + n;
    MostraErrore("Contabilizzazione non riuscita: " + nomi);
  }
  if (soloMagazzino) {
    RegistraLogDocumento("Carico del solo Magazzino");
  } else {
    // Posted only when every posting asked for went through (or had been done before).
    ContabAcq.Contabilizzato = falliti.empty() && (richiesti != 0 || prima != 0);
    RegistraLogDocumento("Contabilizzazione");
    if (falliti.empty()) MostraMessaggio("Contabilizzazione effettuata");
  }
  // Comes before the closing step so that the saved header carries the choices. It runs after a
  // failure too, since the bits of the postings that succeeded must be kept; false leaves the
  // supplier's default alone.
  SalvaImpostazioniContabili(false);
  ImpostaPassoEChiudi(PASSO_SALVA);
}

// Clears only this document's posting state; the frame callbacks registered in ServiziFramePnco
// stay in place.
void AzzeraStatoContAcq() { ContabAcq = RecContAcq{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoContAcq);
