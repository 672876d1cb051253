// The order fulfilment window and its run (see qoMergDc.h, qoMergDcForm.h).
#include "transfers/qoMergDc.h"

#include <algorithm>
#include <string>
#include <unordered_map>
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
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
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

void Evadi(const Evasione& e) {
  // The order's document lock, as a transfer takes it: an order window open on it at another
  // station would save back the lines taken out here.
  Rendi(e.tipoOrdine, e.serieOrdine, e.numeroOrdine, e.annoOrdine);
  TBloccoDocumento bloccoOrdine;
  if (!bloccoOrdine.Preso()) return;
  // The delivery document's lines, taken aside and negated.
  Rendi(e.tipoConsegna, e.serieConsegna, e.numeroConsegna, e.annoConsegna);
  if (!LeggiDocumento()) return;
  const double consegnate = TotaleQuantitaRighe();
  if (!ListaRigheDoc.PrimaRigaDoc) {
    // Nothing was delivered: the order is left as it is.
    MostraErrore("La Fattura non contiene articoli");
    return;
  }
  RecListaRigheDoc consegna = ListaRigheDoc;
  ListaRigheDoc = {};
  struct Libera {
    RecListaRigheDoc& l;
    ~Libera() {
      for (RecRigaDoc* r = l.PrimaRigaDoc; r;) {
        RecRigaDoc* s = r->Psucc;
        delete r;
        r = s;
      }
    }
  } libera{consegna};
  InvertiQuantitaDa(consegna.PrimaRigaDoc);

  Rendi(e.tipoOrdine, e.serieOrdine, e.numeroOrdine, e.annoOrdine);
  if (!LeggiDocumento()) return;
  // Only an order still open moved the committed quantities; one transferred or fulfilled keeps them.
  const bool impegna = TestataDoc.Incassato == 0 && TestataDoc.Aggiornamenti == 0 && TipoDocImpegnaMerce();
  const std::vector<RigaConservata> originali = ConservaRighe();
  const double ordinate = TotaleQuantitaRighe();

  // The delivered lines go in front of the order's.
  consegna.UltimaRigaDoc->Psucc = ListaRigheDoc.PrimaRigaDoc;
  if (ListaRigheDoc.PrimaRigaDoc)
    ListaRigheDoc.PrimaRigaDoc->Pprec = consegna.UltimaRigaDoc;
  else
    ListaRigheDoc.UltimaRigaDoc = consegna.UltimaRigaDoc;
  ListaRigheDoc.PrimaRigaDoc = consegna.PrimaRigaDoc;
  consegna = {};

  if (!e.sottrai) PulisciRigheEvase();
  int64_t resto = 0;
  if (ListaRigheDoc.PrimaRigaDoc) {
    TestataDoc.Incassato = ChiaveDoc.Incassato = 0;
    TestataDoc.Aggiornamenti = ChiaveDoc.Aggiornamenti = 0;
    resto = Round(ordinate) - Round(consegnate);
  }
  CalcolaTotaliDocumento();
  // A save that fails is reported by the save, and the quantities stay as they were.
  if (!SalvaDocumento(false)) return;
  if (impegna) {
    if (e.sottrai) PulisciRigheEvase();
    const std::vector<RigaConservata> rimaste = ConservaRighe();
    RimettiRighe(originali);
    TogliImpegnato();
    RimettiRighe(rimaste);
    AggiungiImpegnato();
  }
  MostraMessaggio(resto <= 0 ? std::string("Consegna ultimata")
                             : "Sono rimasti ancora articoli da consegnare (" + FormattaIntero(static_cast<int>(resto)) +
                                   " Pz)");
}

}  // namespace qoMergDc

void PulisciRigheEvase() {
  // A coded line and the description lines after it share a group number.
  std::unordered_map<const RecRigaDoc*, int> gruppo;
  int contatore = 1;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (!TestoVuoto(r->Riga.Codice)) ++contatore;
    gruppo[r] = contatore;
  }
  UnisciRigheUguali(true);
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
