#include "documents/qoDdtCan.h"

#include "archive/qoArcCar.h"
#include "archive/qoDatPwo.h"
#include "archive/qoDocFile.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoRegistraz.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoCancDc.h"
#include "documents/qoCancFinestra.h"
#include "documents/qoContAcq.h"
#include "documents/qoDdtCanForm.h"
#include "documents/qoLegamiDoc.h"
#include "documents/qoSysFat.h"
#include "platform/os/QorFile.h"

bool AnnullaMagazzinoDocumento(int tipoMov, bool aggiornaGiacenza, bool scriviGiornale, bool immediatoComeDifferito,
                               bool conQuantita, uint8_t tolti, bool annullaCosti) {
  const std::string nome = TestataDoc.NomeDestinatario.substr(0, 48);
  const uint8_t prima = TestataDoc.Aggiornamenti;
  // Its movements carry its key: found by it, whatever its recipient is called now and whichever
  // other document shares its number's text and name. Those of a posting made before the keys
  // are found as then, under the reference and the name.
  const ChiaveDocMag chiave = ChiaveMagazzinoDoc();
  // What goes back is what the posting wrote: its own movements (the journal, or the
  // current-quantity file of a delivery note, which writes no journal), found under the reference
  // they were written with whatever the numbering says now. The lines as they stand may have been
  // changed since.
  // Read and given back in one posting, so no other station's posting falls in between.
  TRegistrazione reg("Cancellazione del magazzino del documento N. " + std::to_string(DocAttivo.NumDocAttivo));
  if (!reg.Attiva()) return false;
  const int anno = TestataDoc.AnnoDoc;
  const bool daQuantita = !scriviGiornale;
  std::string riferimento;
  RigheMovimentiDoc movimenti;
  for (const std::string& r : RiferimentiRegistrazioneDoc()) {
    const std::string rif = r.substr(0, 10);
    if (riferimento.empty()) riferimento = rif;
    RigheMovimentiDoc letti;
    try {
      letti = LeggiRigheMovimentiDoc(anno, tipoMov, rif, nome, daQuantita, ListaRigheDoc.PrimaRigaDoc, chiave);
    } catch (const EInOutError& e) {
      ScriviLogDebug("AnnullaMagazzinoDocumento " + rif, e.ErrorCode);
      letti.Letto = false;
    }
    if (!letti.Letto) {
      reg.Annulla();
      MostraErrore("Movimenti di magazzino del documento non leggibili: aggiornamenti non cancellati");
      return false;
    }
    if (letti.Discordanti > 0) {
      reg.Annulla();
      MostraErrore("Movimenti di magazzino del documento cambiati dopo la registrazione (" +
                   std::to_string(letti.Discordanti) +
                   " non più al loro posto, riscritti da un'altra versione o cancellati): aggiornamenti non cancellati");
      return false;
    }
    if (!letti.Vuoto() || letti.ConChiavi || !letti.ArticoliMancanti.empty()) {
      riferimento = rif;
      movimenti = std::move(letti);
      break;
    }
  }
  // An item the posting moved and deleted since: its goods have nowhere to go back to.
  if (!movimenti.ArticoliMancanti.empty()) {
    std::string elenco;
    for (const std::string& a : movimenti.ArticoliMancanti) elenco += (elenco.empty() ? "" : ", ") + a;
    if (!ChiediSiNo("Articoli non più in anagrafica: " + elenco +
                    ". Le loro quantità non possono essere restituite. Confermi cancellazione degli altri movimenti di magazzino")) {
      reg.Annulla();
      return false;
    }
  }
  RecRigaDoc* righe = movimenti.Collega();
  // No movement of it anywhere (its year's files rebuilt or removed since): the lines are the
  // only record left of what it posted. Not so when its keys are there, or an item it moved was
  // deleted since: what is left is exactly what it posted.
  const bool daRighe = movimenti.Vuoto() && !movimenti.ConChiavi && movimenti.ArticoliMancanti.empty();
  // Nor any line a posting writes (every line removed before it was posted): it wrote nothing,
  // so nothing goes back and no movement is missing.
  const bool nulla = daRighe && !RigheDaRegistrareMag(ListaRigheDoc.PrimaRigaDoc);
  bool registrato = nulla;
  if (!nulla) try {
    ArgRegistraMag arg = ArgomentiMagazzinoDoc(tipoMov, aggiornaGiacenza, scriviGiornale,
                                               !daRighe || TestataDoc.NotaCredito == 0, immediatoComeDifferito);
    arg.NumDoc = riferimento;
    // A posting made before the keys is taken back without one, so that the removal below finds
    // its movements and these as it finds them.
    if (!daRighe && !movimenti.ConChiavi) arg.Chiave = ChiaveDocMag{};
    arg.MagazzinoRegistrato = movimenti.ConChiavi;
    if (!daRighe) {
      // Each movement holds the posting's own sign and net value: posted back with the opposite
      // sign.
      arg.PrimaRiga = righe;
      arg.ValoriRegistrati = true;
      arg.FattoreScontoDoc = 1;
    }
    arg.AnnullaCosti = annullaCosti;
    arg.AnnullaVenduto = true;
    registrato = RegistraMagazzinoRighe(arg).Registrato();
    // What the explosions of its kits produced goes back too: the kits' production loads and
    // their components' unloads, each with its own kind, in the same posting.
    for (auto [tipo, produzione] : {std::pair{MovScaricoProduzione, &movimenti.Scarichi},
                                    std::pair{MovCaricoProduzione, &movimenti.Carichi}}) {
      if (!registrato || daRighe || produzione->empty()) continue;
      ArgRegistraMag p = arg;
      p.Tipo = tipo;
      p.PrimaRiga = RigheMovimentiDoc::Collega(*produzione);
      p.AnnullaCosti = p.AnnullaVenduto = false;
      registrato = RegistraMagazzinoRighe(p).Registrato();
    }
    // A removal that finds nothing says so and the rest still stands; a document that wrote no
    // journal (a delivery note) has none to miss.
    if (registrato && CancellaMovimentiDocMag)
      CancellaMovimentiDocMag(anno, tipoMov, riferimento, nome, conQuantita, scriviGiornale, chiave);
    // The sale dates the removed movements gave the items go with them.
    if (registrato && scriviGiornale && ControllaVendita(tipoMov))
      RipristinaDateVendita(anno, daRighe ? ListaRigheDoc.PrimaRigaDoc : righe, daRighe ? nullptr : &movimenti);
  } catch (const EInOutError& e) {
    // A write the posting could not keep: nothing of it stays.
    ScriviLogDebug("AnnullaMagazzinoDocumento " + riferimento, e.ErrorCode);
    registrato = false;
  }
  if (!registrato) {
    reg.Annulla();
    return false;
  }
  TestataDoc.Aggiornamenti = static_cast<uint8_t>(TestataDoc.Aggiornamenti & ~tolti);
  if (!SalvaTestataDocumento()) {
    reg.Annulla();
    TestataDoc.Aggiornamenti = prima;
    return false;
  }
  if (!reg.Conferma()) {
    TestataDoc.Aggiornamenti = prima;
    return false;
  }
  return true;
}

std::string NomeRegistratoDoc(int tipoMov) {
  const std::string testata = TestataDoc.NomeDestinatario;
  const ChiaveDocMag chiave = ChiaveMagazzinoDoc();
  std::string nome;
  try {
    for (bool quantita : {false, true}) {
      const RigheMovimentiDoc l = LeggiRigheMovimentiDoc(TestataDoc.AnnoDoc, tipoMov, "", "", quantita, nullptr, chiave);
      if (l.ConChiavi && !l.Nominativo.empty()) {
        nome = l.Nominativo;
        break;
      }
    }
  } catch (const EInOutError& e) {
    ScriviLogDebug("NomeRegistratoDoc", e.ErrorCode);
  }
  if (nome.empty() || Maiuscolo(nome) == Maiuscolo(TogliSpazi(testata.substr(0, 48)))) return testata;
  return nome;
}

void RegistraLogCancellazione(const std::string& testo, int32_t numero) {
  ScriviLogArchivio(2, testo + std::to_string(numero) + "/" + std::string(1, LeggiLetteraBollettario()) + "-" +
                           std::to_string(DocAttivo.AnnoLavoro) + " di " + TestataDoc.NomeDestinatario);
}

namespace qoDdtCan {
namespace {

RecArchivio* ArchivioDestinatarioCanc() { return DocumentoAcquisto() ? ArchFornitori : ArchClienti; }

// Reads the current document whole and makes its recipient current.
bool LeggiDocumentoDaCancellareCanc() {
  AzzeraChiave();
  AzzeraTestata();
  SvuotaRighe();
  if (!LeggiDocumento()) return false;
  CercaDestinatario(ArchivioDestinatarioCanc(), ChiaveDoc.CodiceDestinatario, false);
  CalcolaTotaliDocumento();
  return true;
}

}  // namespace
}  // namespace qoDdtCan

bool EseguiCancellaDdt(bool soloAggiornamenti) {
  const int32_t numero = DocAttivo.NumDocAttivo;
  // As the print pass posts: flag read, stock given back and flag cleared under the document's
  // lock, so two stations never give it back twice.
  TBloccoDocumento blocco;
  if (!blocco.Preso()) return false;
  const TCursor prima = Screen ? Screen->Cursor : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  if (!qoDdtCan::LeggiDocumentoDaCancellareCanc()) {
    if (Screen) Screen->SetCursor(prima);
    return false;
  }
  // A note an invoice bills: its goods are the invoice's. Undoing its posting asks (the goods come
  // back while the invoice still bills them); deleting it asks too, and then keeps the stock and
  // the movements that hold it as the invoice holds them.
  bool tieniMagazzino = false;
  DocLegato fattura;
  if (TestataDoc.Incassato != 0 && SuccessoreDocumento(fattura)) {
    if (Screen) Screen->SetCursor(prima);
    const std::string intesta = "Il DdT è fatturato con " + NomeDocLegato(fattura) + ". ";
    std::string domanda;
    if (soloAggiornamenti)
      domanda = intesta + "Cancellando gli aggiornamenti la merce torna in magazzino mentre la fattura la " +
                (DocumentoAcquisto() ? "carica" : "vende") + " ancora. Confermi cancellazione degli aggiornamenti";
    else if (TestataDoc.Aggiornamenti != 0)
      domanda = intesta + "Il documento viene cancellato lasciando il magazzino come la fattura lo tiene. Confermi "
                          "cancellazione";
    else
      domanda = intesta + "Confermi cancellazione";
    if (!ChiediSiNo(domanda)) {
      SvuotaRighe();
      return false;
    }
    tieniMagazzino = !soloAggiornamenti;
    // As read for the undo: the look for the invoice went through other documents.
    if (!qoDdtCan::LeggiDocumentoDaCancellareCanc()) return false;
  }
  bool ok = true;
  if (TestataDoc.Aggiornamenti != 0 && !tieniMagazzino) {
    const int tipoMov = DocumentoAcquisto() ? MovCaricoDifferito : MovVenditaDifferita;
    // A delivery note has only its warehouse posting: every flag goes with the stock, in one
    // posting, before the deletion (which may yet be refused) is tried.
    ok = AnnullaMagazzinoDocumento(tipoMov, true, false, false, true, 0xFF);
  }
  if (Screen) Screen->SetCursor(prima);
  if (!ok) {
    MostraErrore("Aggiornamenti non cancellati: Magazzino. Il documento non è stato cancellato");
    SvuotaRighe();
    return false;
  }
  if (soloAggiornamenti) {
    MostraMessaggio("Cancellazione degli aggiornamenti terminata");
    RegistraLogCancellazione("Cancellazione solo aggiornamenti " + LeggiNomeTipoDoc() + " N.", numero);
  } else {
    const std::string nome = TestataDoc.NomeDestinatario;
    // A note made from orders or quotes gives them back: read before its lines go.
    const OriginiDoc origini = OriginiDocumento();
    SvuotaRighe();
    if (CancellaDocumenti(numero, numero)) RestituisciOrigini(origini, DocAttivo.TipoDocAttivo, "Il DdT era stato creato");
    TestataDoc.NomeDestinatario = nome;
    RegistraLogCancellazione("Cancellazione aggiornamenti e " + LeggiNomeTipoDoc() + " N.", numero);
  }
  SvuotaRighe();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoDdtCan {
namespace {

using F = TFormDdtCan;
constexpr DatiFinestra kFinestra{.Nome = "FormDdtCan", .Caption = "Cancella Documento di Trasporto",
                                 .Larghezza = 468, .Altezza = 262, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poScreenCenter};
constexpr auto kControlli = UnisciRighe(
    qoCancFinestra::RigheComuni<F>(kFinestra.Larghezza, 290),
    std::to_array<RigaFinestra<F>>({
        Ctrl<&F::CheckBox8>("Visualizza", 16, 74, 90, 17)
            .Con([](TCheckBox& c) { c.Checked = true; })
            .Clic<&F::NumeroChange>(),
        Ctrl<&F::Label17>(nullptr, 16, 100, 290, 16).Con([](TLabel& l) {
          l.AutoSize = false;
          l.Font.Color = clBlue;
          l.Font.Style = fsBold;
        }),
        Ctrl<&F::Label1>(nullptr, 16, 122, 290, 16).Con([](TLabel& l) {
          l.AutoSize = false;
          l.Font.Color = clRed;
        }),
        Ctrl<&F::Label1_att>(nullptr, 16, 174, 436, 16).Con([](TLabel& l) {
          l.AutoSize = false;
          l.Font.Color = clRed;
        }),
        Ctrl<&F::Label2_att>(nullptr, 16, 192, 436, 16).Con([](TLabel& l) {
          l.AutoSize = false;
          l.Font.Color = clRed;
        }),
    }));

}  // namespace
}  // namespace qoDdtCan

TFormDdtCan::TFormDdtCan() : TForm("TFormDdtCan") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2}, PostoCornice::SoloPosto);
  DisponiFinestra(*this, qoDdtCan::kFinestra, qoDdtCan::kControlli);
}

void TFormDdtCan::Inizia(bool preimpostato, int bollettario, int anno, int32_t numero) {
  CaricaParametriTipo();
  RadioGroup1.Items.Clear();
  for (int i = 0; i < NUM_BOLLETTARI; ++i) RadioGroup1.Items.Add(LeggiNomeBollettario(i));
  RadioGroup1.Visible = !BollettarioUnico();
  SpinEdit5.Value = DocAttivo.AnnoLavoro;
  Label4.Caption = LeggiNomeDocumento(-1);
  Caption = "Cancella " + Label4.Caption;
  PaginaAiuto = DocumentoAcquisto() ? "acquisti\\cancella_ddt_ac.html" : "vendite\\cancella_ddt.html";
  RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
  if (preimpostato) {
    RadioGroup1.ItemIndex = bollettario;
    SpinEdit5.Value = anno;
    SpinEdit4.Value = numero;
  }
  if (SoloAggiornamenti) {
    Label1_att.Caption = "Attenzione! Il documento non è stato ancora scaricato quindi";
    Label2_att.Caption = "non è possibile cancellare gli aggiornamenti";
  } else {
    Label1_att.Caption = "Attenzione! Viene cancellato solo il documento e non gli aggiornamenti ";
    Label2_att.Caption = "perché il documento non è stato ancora scaricato";
  }
  Pronto = true;
  RicaricaBollettario(preimpostato);
}

void TFormDdtCan::RicaricaBollettario(bool preimpostato) {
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

void TFormDdtCan::Aggiorna() {
  Label17.Caption = "";
  Label1.Caption = "";
  Label1_att.Visible = true;
  Label2_att.Visible = true;
  BitBtn1.Caption = "Cancella Documento";
  AzzeraTestata();
  if (Pronto && CheckBox8.Checked) {
    DocAttivo.NumDocAttivo = SpinEdit4.Value;
    if (SpinEdit4.Value < 1) {
      BitBtn_agg.Enabled = false;
    } else {
      DocAttivo.AnnoLavoro = SpinEdit5.Value;
      ImpostaBollettario(RadioGroup1.ItemIndex);
      AzzeraChiave();
      LeggiTestataDocumento();
      if (ChiaveDoc.CodiceDestinatario >= 0) Label17.Caption = RaddoppiaAmpersand(TestataDoc.NomeDestinatario);
      const bool scaricato = ChiaveDoc.CodiceDestinatario >= 0 && TestataDoc.Aggiornamenti != 0;
      if (scaricato) {
        Label1.Caption = "Documento già SCARICATO";
        BitBtn1.Caption = "Cancella Documento e Aggiornamenti";
        Label1_att.Visible = false;
        Label2_att.Visible = false;
      }
      BitBtn_agg.Enabled = scaricato;
    }
  } else if (!CheckBox8.Checked) {
    BitBtn_agg.Enabled = true;
  }
  BitBtn_agg.Visible = SoloAggiornamenti;
  BitBtn1.Visible = !SoloAggiornamenti;
}

void TFormDdtCan::NumeroChange(TObject*) {
  if (Pronto) Aggiorna();
}
void TFormDdtCan::RadioGroup1Click(TObject*) {
  if (Pronto) RicaricaBollettario(false);
}
void TFormDdtCan::BitBtn1Click(TObject*) {
  Confermato = true;
  ModalResult = mrOk;
}
void TFormDdtCan::BitBtn_aggClick(TObject*) {
  SoloAggiornamenti = true;
  Confermato = true;
  ModalResult = mrOk;
}
void TFormDdtCan::BitBtn3Click(TObject*) { ApriGuida(PaginaAiuto); }

void ApriFinestraCancellaDdt(TipoDocumento tipo, bool soloAggiornamenti, bool preimpostato, int bollettario, int anno,
                             int32_t numero) {
  if (!ControllaAccesso(TrovaModuloDocumento(static_cast<int>(tipo)), true, true)) return;
  if (!CaricaArchiviTipo(AArtCliFor7)) return;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  {
    TFormDdtCan f;
    DocAttivo.TipoDocAttivo = tipo;
    f.SoloAggiornamenti = soloAggiornamenti;
    f.Inizia(preimpostato, bollettario, anno, numero);
    f.ShowModal();
    if (f.Confermato) {
      DocAttivo.AnnoLavoro = f.SpinEdit5.Value;
      ImpostaBollettario(f.RadioGroup1.ItemIndex);
      DocAttivo.NumDocAttivo = f.SpinEdit4.Value;
      if (DocAttivo.NumDocAttivo >= 1) EseguiCancellaDdt(f.SoloAggiornamenti);
    }
  }
  RipristinaContestoDoc(contesto);
}
