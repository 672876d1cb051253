// The order fulfilment window and its run (see qoMergDc.h, qoMergDcForm.h).
#include "transfers/qoMergDc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "archive/qoRecBuf.h"
#include "common/qoDomand.h"
#include "common/qoRegistraz.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "transfers/qoMergDcForm.h"

namespace qoMergDc {

using F = TFormMergDoc;
constexpr DatiFinestra kFinestra{.Nome = "FormMergDoc", .Caption = "Elimina dagli ordini gli articoli già consegnati",
                                 .Larghezza = 620, .Altezza = 392, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Spiega1>("Serve per l'evasione parziale dell'ordine. Infatti mette a confronto l'ordine con il ",
                            12, 8, 596, 16),
    Ctrl<&F::Label_Spiega2>("relativo documento ed elimina gli articoli già consegnati ed elencati nel documento.", 12,
                            24, 596, 16),
    Ctrl<&F::GroupBox_Ordine>(" Ordine ", 12, 48, 290, 152),
    Ctrl<&F::Label_BollOrd>(" Bollettario Ordine ", 10, 22, 124, 16),
    Ctrl<&F::ComboBox_BollOrd>(nullptr, 140, 19, 140, 21)
        .Con([](TComboBox& c) { c.Style = csDropDownList; })
        .Al<&TComboBox::OnChange, &F::OrdineChange>(),
    Ctrl<&F::Label_NumOrd>("Ordine N.", 10, 50, 124, 16),
    Ctrl<&F::Edit_NumOrd>(nullptr, 140, 47, 90, 21).Al<&TEdit::OnChange, &F::OrdineChange>(),
    Ctrl<&F::Label_AnnoOrd>("Anno", 10, 78, 124, 16),
    Ctrl<&F::Edit_AnnoOrd>(nullptr, 140, 75, 60, 21).Al<&TEdit::OnChange, &F::OrdineChange>(),
    Ctrl<&F::Label_NomeOrd1>("", 10, 104, 270, 16),
    Ctrl<&F::Label_NomeOrd2>("", 10, 124, 270, 16),
    Ctrl<&F::GroupBox_Cons>(" DdT di consegna ", 318, 48, 290, 152),
    Ctrl<&F::Label_BollCons>(" Bollettario DdT ", 10, 22, 124, 16),
    Ctrl<&F::ComboBox_BollCons>(nullptr, 140, 19, 140, 21)
        .Con([](TComboBox& c) { c.Style = csDropDownList; })
        .Al<&TComboBox::OnChange, &F::ConsegnaChange>(),
    Ctrl<&F::Label_NumCons>("DdT N.", 10, 50, 124, 16),
    Ctrl<&F::Edit_NumCons>(nullptr, 140, 47, 90, 21).Al<&TEdit::OnChange, &F::ConsegnaChange>(),
    Ctrl<&F::Label_AnnoCons>("Anno", 10, 78, 124, 16),
    Ctrl<&F::Edit_AnnoCons>(nullptr, 140, 75, 60, 21).Al<&TEdit::OnChange, &F::ConsegnaChange>(),
    Ctrl<&F::Label_NomeCons1>("", 10, 104, 270, 16),
    Ctrl<&F::Label_NomeCons2>("", 10, 124, 270, 16),
    Ctrl<&F::CheckBox_Nomi>("Visualizza Ragione Sociale", 12, 208, 220, 17)
        .Con([](TCheckBox& c) { c.Checked = true; })
        .Clic<&F::CheckBox_NomiClick>(),
    Ctrl<&F::RadioGroup_Modo>(" Nell'Ordine: ", 12, 234, 290, 68)
        .Con([](TRadioGroup& g) {
          g.Items.Add("Elimina gli articoli consegnati");
          g.Items.Add("Sottrai gli articoli consegnati");
          g.ItemIndex = 0;
        })
        .Clic<&F::RadioGroup_ModoClick>(),
    Ctrl<&F::RadioGroup_Doc>(" Articoli consegnati con ", 318, 234, 290, 68)
        .Con([](TRadioGroup& g) {
          g.Items.Add("DdT");
          g.Items.Add("Fattura");
          g.ItemIndex = 0;
        })
        .Clic<&F::RadioGroup_DocClick>(),
    Ctrl<&F::BitBtn_Elimina>("Elimina gli articoli consegnati", 8, 8, 230, kAltezzaBottone)
        .Su<&F::Panel1>()
        .Clic<&F::BitBtn_EliminaClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 410, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 500, 8, kLarghezzaBottone, kAltezzaBottone).Su<&F::Panel1>(),
};

// The document of a kind, series, number and year becomes the current one.
void Rendi(int tipo, int serie, int32_t numero, int32_t anno) {
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(std::max(serie, 0));
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
}


// What the button works on, read from the window.
struct Evasione {
  int tipoOrdine, serieOrdine;
  int32_t numeroOrdine, annoOrdine;
  int tipoConsegna, serieConsegna;
  int32_t numeroConsegna, annoConsegna;
  bool sottrai;
};

// Quantities by item code.
using PerArticolo = std::map<std::string, double>;

std::string CodiceArticolo(const RecRigaLista& r) { return TogliSpazi(r.Codice); }

// What the nettings took from the delivery documents of one kind, series and year: one record per
// netting and item, beside those documents, so that orders delivered together in one document
// share its pieces instead of each netting the whole document. A record names the delivery
// document by its number, date and recipient (a number reused by another document does not match)
// and the order it was netted against.
//   0 i32 delivery progressive    4 i32 its date key    8 i32 its recipient
//  12 u8 order kind  13 u8 order series  14 u16 order year  16 i32 order progressive
//  20 s15 item code  36 f64 pieces taken  44 (4 bytes, zero)
constexpr int kDimPreso = 48;
// Read a block of records at a time: the file grows by every netting of the year, and a record
// left unread would let its pieces be netted again.
constexpr int64_t kPresiBlocco = 4096;

struct Consegna {
  int32_t progressivo = 0, dataChiave = 0, destinatario = 0;
};

// The pieces of the delivery document (current kind, series and year) earlier nettings took.
PerArticolo PresiDaConsegna(const Consegna& c) {
  PerArticolo presi;
  TQorFile f;
  if (!f.OpenRead(CreaNomeFileDoc("EVS", false), kDimPreso)) return presi;
  // Every whole record (a record cut short at the end is not one), in blocks: the memory used does
  // not grow with the file, and the records of this delivery are few.
  std::string blocco(static_cast<size_t>(kPresiBlocco) * kDimPreso, '\0');
  TRecBuf b(kDimPreso);
  for (;;) {
    const int64_t letti = f.ReadSome(blocco.data(), kPresiBlocco);
    if (letti <= 0) break;
    for (int64_t i = 0; i < letti; ++i) {
      const char* p = blocco.data() + i * kDimPreso;
      std::copy(p, p + kDimPreso, b.Data());
      if (b.I32(0) != c.progressivo || b.I32(4) != c.dataChiave || b.I32(8) != c.destinatario) continue;
      const double q = b.F64(36);
      if (!std::isfinite(q) || q <= 0 || q > 1e12) continue;
      presi[TogliSpazi(b.Str(20, 15))] += q;
    }
  }
  f.Close();
  return presi;
}

// Appends what this netting took; false when the file refused it.
bool RegistraPresi(const Consegna& c, const Evasione& e, const PerArticolo& presi) {
  TQorFile f;
  if (!f.OpenAppend(CreaNomeFileDoc("EVS", false), kDimPreso)) return false;
  // After the last whole record: a record cut short is written over.
  bool ok = f.Seek(f.Size());
  for (const auto& [codice, q] : presi) {
    if (q <= 0) continue;
    TRecBuf b(kDimPreso);
    b.SetI32(0, c.progressivo);
    b.SetI32(4, c.dataChiave);
    b.SetI32(8, c.destinatario);
    b.SetU8(12, static_cast<uint8_t>(e.tipoOrdine));
    b.SetU8(13, static_cast<uint8_t>(std::max(e.serieOrdine, 0)));
    b.SetU16(14, static_cast<uint16_t>(e.annoOrdine));
    b.SetI32(16, e.numeroOrdine);
    b.SetStr(20, 15, codice);
    b.SetF64(36, q);
    ok = ok && f.Write(b.Data());
  }
  return f.Close() && ok;
}

// The order's pieces by item (its lines summed: a subtracted delivery offsets its item).
PerArticolo QuantitaPerArticolo() {
  PerArticolo q;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
    if (!TestoVuoto(r->Riga.Codice)) q[CodiceArticolo(r->Riga)] += r->Riga.Quantita;
  return q;
}

// Pieces still owed: each item's sum, none below 0.
double DaConsegnare(const PerArticolo& q) {
  double s = 0;
  for (const auto& [codice, v] : q) s += std::max(0.0, v);
  return s;
}

// "Sottrai": the pieces taken, as negative copies of the delivered lines (their prices), in front
// of the order's lines.
void AnteponiConsegnati(const std::vector<RecRigaLista>& consegnate, const PerArticolo& presi) {
  std::map<std::string, double> daTogliere = presi;
  RecRigaDoc* dopo = ListaRigheDoc.PrimaRigaDoc;
  for (const RecRigaLista& l : consegnate) {
    double& resto = daTogliere[CodiceArticolo(l)];
    const double d = std::min(resto, l.Quantita);
    if (d <= 0 || NumeroZero(d)) continue;
    resto -= d;
    RecRigaDoc* r = NuovaRiga();
    r->Riga = l;
    r->Riga.Quantita = -d;
    // Linked in front of the order's first line, after the ones put before.
    r->Psucc = dopo;
    r->Pprec = dopo ? dopo->Pprec : ListaRigheDoc.UltimaRigaDoc;
    if (r->Pprec)
      r->Pprec->Psucc = r;
    else
      ListaRigheDoc.PrimaRigaDoc = r;
    if (dopo)
      dopo->Pprec = r;
    else
      ListaRigheDoc.UltimaRigaDoc = r;
  }
}

void Evadi(const Evasione& e) {
  // The order's document lock, as a transfer takes it: an order window open on it at another
  // station would save back the lines taken out here.
  Rendi(e.tipoOrdine, e.serieOrdine, e.numeroOrdine, e.annoOrdine);
  TBloccoDocumento bloccoOrdine;
  if (!bloccoOrdine.Preso()) return;
  // The delivery document's item lines and what it delivered by item.
  Rendi(e.tipoConsegna, e.serieConsegna, e.numeroConsegna, e.annoConsegna);
  if (!LeggiDocumento()) return;
  if (!ListaRigheDoc.PrimaRigaDoc) {
    // Nothing was delivered: the order is left as it is.
    MostraErrore("La Fattura non contiene articoli");
    return;
  }
  const Consegna consegna{DocAttivo.NumDocAttivo, ChiaveDoc.DataChiave, TestataDoc.CodiceDestinatario};
  std::vector<RecRigaLista> consegnate;
  PerArticolo disponibili;
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (TestoVuoto(r->Riga.Codice)) continue;
    consegnate.push_back(r->Riga);
    disponibili[CodiceArticolo(r->Riga)] += r->Riga.Quantita;
  }
  // The pieces other nettings took from this document are not there to take again.
  for (const auto& [codice, q] : PresiDaConsegna(consegna)) disponibili[codice] -= q;
  SvuotaRighe();

  Rendi(e.tipoOrdine, e.serieOrdine, e.numeroOrdine, e.annoOrdine);
  if (!LeggiDocumento()) return;
  // Only an order still open moved the committed quantities; one transferred or fulfilled keeps them.
  const bool impegna = TestataDoc.Incassato == 0 && TestataDoc.Aggiornamenti == 0 && TipoDocImpegnaMerce();
  const std::vector<RigaConservata> originali = ConservaRighe();

  // Of each item, what was delivered and is still free, at most what the order still holds,
  // whatever price and discounts the delivered lines carry.
  PerArticolo presi;
  for (const auto& [codice, ordinato] : QuantitaPerArticolo()) {
    const auto d = disponibili.find(codice);
    const double q = d == disponibili.end() ? 0 : std::min(d->second, ordinato);
    if (q > 0 && !NumeroZero(q)) presi[codice] = q;
  }
  if (e.sottrai)
    AnteponiConsegnati(consegnate, presi);
  else {
    NettaRigheOrdine(ListaRigheDoc.PrimaRigaDoc, presi);
    PulisciRigheEvase();
  }
  int64_t resto = 0;
  if (ListaRigheDoc.PrimaRigaDoc) {
    TestataDoc.Incassato = ChiaveDoc.Incassato = 0;
    TestataDoc.Aggiornamenti = ChiaveDoc.Aggiornamenti = 0;
    resto = Round(DaConsegnare(QuantitaPerArticolo()));
  }
  CalcolaTotaliDocumento();
  {
    // The order, the record of what it took and the quantities stay together or not at all.
    TRegistrazione reg("Evasione parziale dell'ordine N. " + std::to_string(e.numeroOrdine));
    if (!reg.Attiva()) return;
    // A save that fails is reported by the save, and the quantities stay as they were.
    if (!SalvaDocumento(false)) return;
    if (impegna) {
      const std::vector<RigaConservata> rimaste = ConservaRighe();
      RimettiRighe(originali);
      TogliImpegnato();
      RimettiRighe(rimaste);
      AggiungiImpegnato();
    }
    Rendi(e.tipoConsegna, e.serieConsegna, e.numeroConsegna, e.annoConsegna);
    const bool registrato = RegistraPresi(consegna, e, presi);
    Rendi(e.tipoOrdine, e.serieOrdine, e.numeroOrdine, e.annoOrdine);
    if (!registrato) {
      ControllaIoScrittura("");
      return;
    }
    if (!reg.Conferma()) return;
  }
  MostraMessaggio(resto <= 0 ? std::string("Consegna ultimata")
                             : "Sono rimasti ancora articoli da consegnare (" + FormattaIntero(static_cast<int>(resto)) +
                                   " Pz)");
}

}  // namespace qoMergDc

void NettaRigheOrdine(RecRigaDoc* da, const std::map<std::string, double>& presi) {
  using qoMergDc::CodiceArticolo;
  std::map<std::string, double> daTogliere = presi;
  std::unordered_set<const RecRigaDoc*> azzerate;
  for (RecRigaDoc* r = da; r; r = r->Psucc)
    if (!TestoVuoto(r->Riga.Codice) && r->Riga.Quantita < 0) {
      daTogliere[CodiceArticolo(r->Riga)] -= r->Riga.Quantita;
      r->Riga.Quantita = 0;
      azzerate.insert(r);
    }
  for (RecRigaDoc* r = da; r; r = r->Psucc) {
    if (TestoVuoto(r->Riga.Codice) || r->Riga.Quantita <= 0) continue;
    double& resto = daTogliere[CodiceArticolo(r->Riga)];
    const double d = std::min(resto, r->Riga.Quantita);
    if (d <= 0) continue;
    r->Riga.Quantita = NumeroZero(r->Riga.Quantita - d) ? 0 : r->Riga.Quantita - d;
    resto -= d;
    if (r->Riga.Quantita == 0) azzerate.insert(r);
  }
  // More returns than pieces ordered: what is left stays, negative, on the item's first line.
  for (RecRigaDoc* r = da; r; r = r->Psucc) {
    if (TestoVuoto(r->Riga.Codice)) continue;
    double& resto = daTogliere[CodiceArticolo(r->Riga)];
    if (resto > 0 && !NumeroZero(resto)) {
      r->Riga.Quantita -= resto;
      resto = 0;
      azzerate.erase(r);
    }
  }
  // A line netted to nothing goes with the description lines that follow it.
  bool togli = false;
  for (RecRigaDoc* r = da; r;) {
    RecRigaDoc* s = r->Psucc;
    if (!TestoVuoto(r->Riga.Codice)) togli = azzerate.count(r) > 0;
    if (togli) EliminaRiga(r);
    r = s;
  }
}

void PulisciRigheEvase() {
  // A coded line and the description lines after it share a group number.
  std::unordered_map<const RecRigaDoc*, int> gruppo;
  int contatore = 1;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (!TestoVuoto(r->Riga.Codice)) ++contatore;
    gruppo[r] = contatore;
  }
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r;) {
    RecRigaDoc* s = r->Psucc;
    if (!TestoVuoto(r->Riga.Codice) && NumeroZero(r->Riga.Quantita)) EliminaRiga(r);
    r = s;
  }
  int ultimo = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r;) {
    RecRigaDoc* s = r->Psucc;
    if (!TestoVuoto(r->Riga.Codice))
      ultimo = gruppo[r];
    else if (gruppo[r] > ultimo)
      EliminaRiga(r);
    r = s;
  }
}

TFormMergDoc::TFormMergDoc() : TForm("TFormMergDoc") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn_Annulla, .Aiuto = &BitBtn_Help, .Simboli = false});
  DisponiFinestra(*this, qoMergDc::kFinestra, qoMergDc::kControlli);
}

int TFormMergDoc::TipoConsegna() const {
  const bool fattura = RadioGroup_Doc.ItemIndex == 1;
  if (TipoOrdine == 3) return fattura ? 1 : 2;
  return fattura ? 5 : 6;
}

void TFormMergDoc::Inizializza() {
  Inizializzato = false;
  const int32_t anno = DocAttivo.AnnoLavoro;
  struct Parte {
    int tipo;
    TComboBox& serie;
    TLabel& etichetta;
    TEdit& numero;
    TEdit& anno;
  } parti[] = {{TipoOrdine, ComboBox_BollOrd, Label_BollOrd, Edit_NumOrd, Edit_AnnoOrd},
               {TipoConsegna(), ComboBox_BollCons, Label_BollCons, Edit_NumCons, Edit_AnnoCons}};
  for (Parte& p : parti) {
    DocAttivo.TipoDocAttivo = p.tipo;
    DocAttivo.AnnoLavoro = anno;
    p.serie.Items.Clear();
    for (int n = 0; n < NUM_BOLLETTARI; ++n) p.serie.Items.Add(LeggiNomeBollettario(n));
    const int predefinito = LeggiBollettarioPredefinito();
    p.serie.ItemIndex = predefinito;
    p.serie.Visible = p.etichetta.Visible = !BollettarioUnico();
    ImpostaBollettario(predefinito);
    LeggiProssimoNumero();
    p.numero.Text = std::to_string(DocAttivo.NumDocAttivo - 1);
    p.anno.Text = std::to_string(anno);
  }
  DocAttivo.AnnoLavoro = anno;
  const bool ddt = RadioGroup_Doc.ItemIndex != 1;
  GroupBox_Cons.Caption = ddt ? " DdT di consegna " : " Fattura di consegna ";
  Label_BollCons.Caption = ddt ? " Bollettario DdT " : " Bollettario Fattura ";
  Label_NumCons.Caption = ddt ? "DdT N." : "Fattura N.";
  Inizializzato = true;
  LeggiOrdine();
  LeggiConsegna();
}

bool TFormMergDoc::LeggiTestata(int tipo, const TComboBox& serie, const TEdit& numero, const TEdit& anno,
                                TLabel& nome1, TLabel& nome2, int32_t& destinatario) {
  qoMergDc::Rendi(tipo, serie.ItemIndex, LeggiInteroOZero(numero.Text), LeggiInteroOZero(anno.Text));
  AzzeraChiave();
  AzzeraTestata();
  const bool letto = DocAttivo.NumDocAttivo > 0 && LeggiTestataDocumento();
  const bool esiste = letto && ChiaveDoc.RecordTestata != NESSUN_RECORD &&
                      (TestataDoc.CodiceDestinatario > 0 || !TestoVuoto(TestataDoc.NomeDestinatario));
  destinatario = esiste ? TestataDoc.CodiceDestinatario : -1;
  if (CheckBox_Nomi.Checked) {
    nome1.Caption = esiste ? TestataDoc.NomeDestinatario : std::string();
    nome2.Caption = esiste ? TestataDoc.NomeDestinatario2 : std::string();
  }
  return esiste;
}

bool TFormMergDoc::LeggiOrdine() {
  return LeggiTestata(TipoOrdine, ComboBox_BollOrd, Edit_NumOrd, Edit_AnnoOrd, Label_NomeOrd1, Label_NomeOrd2,
                      DestinatarioOrdine);
}
bool TFormMergDoc::LeggiConsegna() {
  return LeggiTestata(TipoConsegna(), ComboBox_BollCons, Edit_NumCons, Edit_AnnoCons, Label_NomeCons1,
                      Label_NomeCons2, DestinatarioConsegna);
}

void TFormMergDoc::RadioGroup_DocClick(TObject*) { Inizializza(); }

void TFormMergDoc::RadioGroup_ModoClick(TObject*) {
  BitBtn_Elimina.Caption = RadioGroup_Modo.ItemIndex == 1 ? "Sottrai gli articoli consegnati"
                                                          : "Elimina gli articoli consegnati";
}

void TFormMergDoc::CheckBox_NomiClick(TObject*) {
  const bool v = CheckBox_Nomi.Checked;
  for (TLabel* l : {&Label_NomeOrd1, &Label_NomeOrd2, &Label_NomeCons1, &Label_NomeCons2}) l->Visible = v;
  if (v && Inizializzato) {
    LeggiOrdine();
    LeggiConsegna();
  }
}

void TFormMergDoc::OrdineChange(TObject*) {
  if (Inizializzato && CheckBox_Nomi.Checked) LeggiOrdine();
}
void TFormMergDoc::ConsegnaChange(TObject*) {
  if (Inizializzato && CheckBox_Nomi.Checked) LeggiConsegna();
}

void TFormMergDoc::BitBtn_EliminaClick(TObject*) {
  ModalResult = mrOk;
  if (!LeggiOrdine()) {
    MostraErrore("Ordine inesistente");
    return;
  }
  if (!LeggiConsegna()) {
    // The system's own wording, also for a DdT.
    MostraErrore("Fattira inesistente");
    return;
  }
  if (DestinatarioOrdine != DestinatarioConsegna && !ChiediSiNo("Clienti sono differenti, Confermi")) return;
  qoMergDc::Evadi({.tipoOrdine = TipoOrdine,
                   .serieOrdine = ComboBox_BollOrd.ItemIndex,
                   .numeroOrdine = LeggiInteroOZero(Edit_NumOrd.Text),
                   .annoOrdine = LeggiInteroOZero(Edit_AnnoOrd.Text),
                   .tipoConsegna = TipoConsegna(),
                   .serieConsegna = ComboBox_BollCons.ItemIndex,
                   .numeroConsegna = LeggiInteroOZero(Edit_NumCons.Text),
                   .annoConsegna = LeggiInteroOZero(Edit_AnnoCons.Text),
                   .sottrai = RadioGroup_Modo.ItemIndex == 1});
}

void ApriEvasioneParziale(int tipo) {
  // Rewriting orders and their quantities needs change rights on the orders.
  if (!ControllaAccesso(TrovaModuloDocumento(tipo), true, true)) return;
  if (ParametriSys.GestImpegnatoOk && !CaricaArchiviTipo(AArticoli78)) return;
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  {
    TFormMergDoc f;
    f.TipoOrdine = tipo;
    f.Cornice.PaginaGuida = tipo == 3 ? "vendite\\evasione_parziale.html" : "acquisti\\evasione_parziale_ac.html";
    f.RadioGroup_Modo.ItemIndex = std::clamp(UltDocumenti.MergDcVal1, 0, 1);
    f.RadioGroup_Doc.ItemIndex = std::clamp(UltDocumenti.MergDcVal2, 0, 1);
    f.Inizializza();
    f.ShowModal();
    UltDocumenti.MergDcVal1 = std::max(0, static_cast<int>(f.RadioGroup_Modo.ItemIndex));
    UltDocumenti.MergDcVal2 = std::max(0, static_cast<int>(f.RadioGroup_Doc.ItemIndex));
  }
  RipristinaContestoDoc(contesto);
}
