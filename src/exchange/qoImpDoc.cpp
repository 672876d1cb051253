// The import of documents from another copy (see qoImpDoc.h).
#include "exchange/qoImpDoc.h"

#include <string>

#include "archive/qoDatPwo.h"
#include "archive/qoParDoc.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglDocTesto.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/HelpHtml.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qoScNfil.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoFattm1Dest.h"
#include "documents/qoSysFat.h"
#include "documents/qofattm3.h"
#include "exchange/qoImpDocForm.h"
#include "masterdata/qoinseriOp.h"
#include "platform/os/Clock.h"
#include "platform/ui/Layout.h"

namespace qoImpDoc {

using F = TFormImpDoc;
constexpr DatiFinestra kFinestra{.Nome = "FormImpDoc", .Caption = "Importa documento", .Larghezza = 420,
                                 .Altezza = 330, .Bordo = bsDialog, .Icone = biSystemMenu,
                                 .Posizione = poMainFormCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("Anno documento", 16, 20, 110, 16),
    Ctrl<&F::SpinEdit2>(nullptr, 130, 16, 80, 22).Con([](TSpinEdit& s) {
      s.MinValue = 1990;
      s.MaxValue = 2999;
    }),
    Ctrl<&F::RadioGroup1>(" Bollettario ", 16, 48, 180, 150),
    Ctrl<&F::RadioGroup2>(" Data del documento ", 208, 48, 196, 76),
    Ctrl<&F::DateTimePicker1>(nullptr, 216, 130, 120, 22),
    Ctrl<&F::CheckBox2>("Visualizza il documento dopo l'importazione", 16, 208, 390, 17)
        .Suggerisce("Apre e visualizza il documento dopo l'importazione"),
    Ctrl<&F::CheckBox3>("Importa più documenti in successione", 16, 232, 390, 17)
        .Suggerisce("Consente di importare più documenti in successione senza uscire da questa finestra"),
    Ctrl<&F::CheckBox4>("Archivi origine e destinazione uguali", 16, 256, 390, 17)
        .Suggerisce("Indica che gli archivi di chi spedisce il documento e di chi lo riceve hanno la struttura "
                    "uguale"),
    Ctrl<&F::BitBtn1>("Leggi e Importa", 8, 8, 130, 25).Su<&F::Panel1n>().Suggerisce("Legge e Importa il documento"),
    Ctrl<&F::BitBtn3>("Help", 224, 8, 90, 25).Su<&F::Panel1n>(),
    Ctrl<&F::BitBtn2>("Chiudi", 322, 8, 90, 25).Su<&F::Panel1n>(),
};

bool Vendita(int tipo) { return tipo >= 1 && tipo <= 4; }

}  // namespace qoImpDoc

TFormImpDoc::TFormImpDoc() : TForm("TFormImpDoc") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {});
  DisponiFinestra(*this, qoImpDoc::kFinestra, qoImpDoc::kControlli);
  BitBtn1.OnClick = Evento(this, &TFormImpDoc::BitBtn1Click);
  BitBtn2.OnClick = Evento(this, &TFormImpDoc::BitBtn2Click);
  BitBtn3.OnClick = Evento(this, &TFormImpDoc::BitBtn3Click);
  RadioGroup2.Items.Add("lasciare la data letta");
  RadioGroup2.Items.Add("aggiornare con la data");
  RadioGroup2.ItemIndex = 0;
}

void TFormImpDoc::BitBtn1Click(TObject*) {
  DocAttivo.AnnoLavoro = SpinEdit2.Value;
  if (RadioGroup1.Visible && RadioGroup1.ItemIndex >= 0) ImpostaBollettario(RadioGroup1.ItemIndex);
  ImportaDocumento(*this);
  if (!CheckBox3.Checked) ModalResult = mrOk;
}

void TFormImpDoc::BitBtn2Click(TObject*) { ModalResult = mrCancel; }
void TFormImpDoc::BitBtn3Click(TObject*) { ApriGuida(PaginaGuida); }

bool ImportaDocumento(TFormImpDoc& f) {
  const int tipo = f.Tipo;
  const bool vendita = qoImpDoc::Vendita(tipo);
  const std::string sigla = CreaSiglaEsportazione();
  if (!ChiediNomeFile("Incollare da...", "Importa", "", Cartelle.CartellaScambio, sigla,
                      LeggiNomeBreveTipo() + "|*." + sigla + "|Tutti i documenti|*.ED?", "", false))
    return false;
  const std::string percorso = SceltaFile.NomeFileScelto;
  // A document of another kind would be saved among these with its fields in other places.
  if (Maiuscolo(EstraiEstensione(percorso)) != Maiuscolo("." + sigla) &&
      Maiuscolo(EstraiEstensione(percorso)) != Maiuscolo(sigla)) {
    MostraErrore("Il file " + percorso + " non è un documento di questo tipo (" + LeggiNomeBreveTipo() +
                 "): nessun documento importato");
    return false;
  }
  RecArchivio* archivio = vendita ? ArchClienti : ArchFornitori;
  bool mancante = false, numeriErrati = false;
  if (!CaricaDocumentoTesto(archivio, mancante, percorso, &numeriErrati)) return false;
  // Values read as 0 where the file had no number would be saved as if they were the document's.
  if (numeriErrati) {
    AzzeraTestata();
    SvuotaRighe();
    MostraErrore("Il file " + percorso + " contiene dati numerici errati: nessun documento importato");
    return false;
  }
  // New to this copy: what the other copy printed, posted, collected or exported has not been
  // done here, and the print window must offer every posting.
  AzzeraSegniTestata(TestataDoc);
  if (mancante) {
    TestataDoc.CodiceDestinatario = kDestinatarioLibero;
    if (ChiediSiNo("Trovato un nuovo " + std::string(vendita ? "Cliente" : "Fornitore") + ": \"" +
                   TestataDoc.NomeDestinatario + "\" Vuoi inserirlo") &&
        archivio) {
      // The other copy's record text lands by position: only where this archive's layout reads
      // back every value the file gives for its predefined fields; otherwise a client would be
      // saved with its address in another field.
      bool uguali = f.CheckBox4.Checked;
      if (uguali) {
        const std::string diverso = TestoPreparatoDiverso(archivio);
        if (!diverso.empty()) {
          MostraAttenzione("Gli archivi di origine e destinazione non hanno la stessa struttura: " + diverso +
                           ". Il nuovo " + (vendita ? "Cliente" : "Fornitore") + " viene proposto con i dati del documento");
          uguali = false;
        }
      }
      if (!uguali) {
        AzzeraCampiPreimpostati();
        RaccogliDatiDestinatario();
      }
      for (ELEM* e = archivio->PE; e; e = e->Psucc) e->ValidoSel = false;
      const ELEM* ultimo = archivio->PCoda;
      InserisciElemento(archivio, !uguali, false, uguali, false);
      if (archivio->PCoda && archivio->PCoda != ultimo) TestataDoc.CodiceDestinatario = archivio->PCoda->CodiceInt;
    }
  }
  // The file carries each rate's taxable amount, not its VAT.
  RiprendiIvaSlot();
  // The document in both sets and the raised last number are one posting: killed, cut by a full
  // disk or by a power cut, the import is there whole or not at all, so importing the file again
  // never saves the same document a second time under the next number.
  TRegistrazione reg("Importazione del documento " + EstraiNomeFile(percorso));
  if (!reg.Attiva()) return false;  // told why
  // No last-number file yet (the first document of the kind, series and year) is no failure: the
  // number then follows the keys. Only a documents' lock that could not be taken leaves the
  // number unset, and then nothing may be saved under whatever number was current.
  DocAttivo.NumDocAttivo = 0;
  LeggiProssimoNumero();
  if (DocAttivo.NumDocAttivo < 1) {
    MostraErrore("Archivio documenti occupato da un'altra postazione, impossibile leggere il prossimo numero: il file " +
                 percorso + " non è stato importato. Riprovare più tardi");
    return false;
  }
  const int32_t n = DocAttivo.NumDocAttivo;
  TestataDoc.Progressivo = n;
  // A supplier's document keeps its own number and date.
  if (tipo != 5 && tipo != 6) {
    CaricaParametriTipo();
    NumeraTestataNuova(n);
    if (f.RadioGroup2.ItemIndex == 1) {
      int a = 0, m = 0, g = 0;
      DecodeDate(f.DateTimePicker1.Date, a, m, g);
      TestataDoc.GiornoDoc = static_cast<uint16_t>(g);
      TestataDoc.MeseDoc = static_cast<uint16_t>(m);
      TestataDoc.AnnoDoc = static_cast<uint16_t>(a);
    }
  }
  AzzeraChiave();
  ChiaveDoc.CodiceDestinatario = TestataDoc.CodiceDestinatario;
  ChiaveDoc.Progressivo = n;
  if (!SalvaDocumento(true)) return false;  // left unconfirmed: nothing of it stays
  AggiornaUltimoNumero();
  // An order new to this copy commits its goods here (a supplier's order: the incoming ones), as
  // one typed here does with the header's "Aggiorna Impegnato" ticked as it opens; else this copy's
  // committed quantity parts from its own recalculation until the order is delivered.
  if (TipoDocImpegnaMerce()) {
    AggiungiImpegnato();
    RegistraLogDocumento("Incrementa Impegnato");
  }
  // Committed with the document: should the program stop before its message below, the next start
  // says what was saved, so that the file is not imported a second time under a new number.
  AvvisoSeInterrotta("L'importazione del file " + EstraiNomeFile(percorso) + " era stata salvata come " +
                     LeggiNomeDocumento(0) + " N. " + std::to_string(DocAttivo.NumDocAttivo) +
                     " prima che il programma si chiudesse: il documento è in archivio, non importare di nuovo il file.");
  if (!reg.Conferma()) return false;  // undone whole, and told
  if (tipo == 1 && TestoVuoto(TestataDoc.PartitaIva) && TestoVuoto(TestataDoc.CodiceFiscale))
    AvvisaClienteSenzaPartitaIva();
  RegistraLogDocumento(f.Caption);
  if (f.CheckBox2.Checked) {
    AvvisoDato();  // the document is shown
    ApriDettaglioRipeti(static_cast<TipoDocumento>(tipo), 3, 0, true, false, false, true, false);
  } else {
    MostraMessaggio(LeggiNomeDocumento(0) + " N. " + std::to_string(DocAttivo.NumDocAttivo) + " importato");
    AvvisoDato();
  }
  return true;
}

void ApriImportaDocumentiTipo(int tipo, const std::string& pagina) {
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(tipo);
  // Importing writes new documents of the kind: the kind's right with change, as its window asks.
  if (!ControllaAccesso(TrovaModuloDocumento(tipo), true, true)) {
    RipristinaContestoDoc(contesto);
    return;
  }
  {
    TFormImpDoc f;
    f.Tipo = tipo;
    f.PaginaGuida = pagina.empty() ? std::string("vendite\\importa_documenti.html") : pagina;
    f.Caption = "Importa " + LeggiNomeBreveTipo();
    f.SpinEdit2.Value = DocAttivo.AnnoLavoro;
    for (int i = 0; i < NUM_BOLLETTARI; ++i) f.RadioGroup1.Items.Add(LeggiNomeBollettario(i));
    f.RadioGroup1.Visible = !BollettarioUnico();
    f.RadioGroup1.ItemIndex = LeggiBollettarioPredefinito();
    f.CheckBox2.Checked = UltDocumenti.ImpDocVisualizzaOk;
    f.CheckBox3.Checked = UltDocumenti.ImpDocSuccessioneOk;
    f.CheckBox4.Checked = UltDocumenti.ImpDocArchiviUgualiOk;
    f.DateTimePicker1.Date = Date();
    f.ShowModal();
    UltDocumenti.ImpDocVisualizzaOk = f.CheckBox2.Checked;
    UltDocumenti.ImpDocSuccessioneOk = f.CheckBox3.Checked;
    UltDocumenti.ImpDocArchiviUgualiOk = f.CheckBox4.Checked;
  }
  RipristinaContestoDoc(contesto);
}
