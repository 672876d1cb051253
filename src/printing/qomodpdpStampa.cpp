/*
 * Sets up a print, draws the document's pages on the chosen target and undoes its temporary
 * changes. StampaModello picks the target, adds the discount lines, loads the layout into
 * ParametriModello and then calls StampaPagineModello, once per copy on a printer and once
 * otherwise. That pass draws the fixed parts, walks ListaRigheDoc with a running height, starts a
 * new page when a line no longer fits and finishes with the totals. The steps talk through
 * StampaModelloStato, StatoStampa and ParametriModello, so the target and layout must be set
 * before any drawing starts.
 */
#include "printing/qomodpdpStampa.h"
#include "common/qoServizi.h"

#include <cmath>
#include <exception>
#include <vector>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "archive/qoTestDoc.h"
#include "common/qolibPath.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PdfDocument.h"
#include "platform/gfx/Printers.h"
#include "platform/ui/Forms.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpBarre.h"
#include "printing/qomodpdpCampi.h"
#include "printing/qomodpdpDis.h"

// Outlives a single print: NumeroCopie and NomeFilePdf are read here but not set by StampaModello,
// so callers fill them beforehand.
RecStampaModello StampaModelloStato;

namespace {

// Round of the common library, to a whole device unit.
int Arrotonda(double v) { return static_cast<int>(Round(v)); }

// The discount-in-goods lines of the print in progress, to be taken out when it ends.
std::vector<RecRigaDoc*> righeScontoMerce;


// A dot before the last separator belongs to a folder, so "a.b/modello" comes back whole while
// "Fattura.Pdp" gives "Fattura".
std::string NomeSenzaEstensione(const std::string& nome) {
  const size_t punto = nome.find_last_of('.');
  const size_t barra = nome.find_last_of("/\\");
  if (punto == std::string::npos || (barra != std::string::npos && punto < barra)) return nome;
  return nome.substr(0, punto);
}

// PassoDettaglio is part of the test because it moves the print down the sheet: with a zero step,
// plain lines would be drawn on top of each other.
bool FoglioDefinito() {
  const RecParametriModello& m = ParametriModello;
  return m.LarghezzaFoglio > 0 && m.YInizioDettaglio > 0 && m.YFineDettaglio > 0 && m.PassoDettaglio > 0;
}

// Loads the layout; for PDF the "_PDF" and "PDF" variants come first. True when the one loaded
// has its sheet values.
bool CaricaModelloStampa(const std::string& modello, bool pdf) {
  // The documents folder as set (".Archivi" is in the program folder), not glued to the name.
  const std::string& cartella = Cartelle.CartellaDocumenti;
  if (pdf) {
    const std::string base = NomeSenzaEstensione(modello);
    // For "Fattura.Pdp" the order is "Fattura_PDF.Pdp", "FatturaPDF.Pdp", then the plain name
    // below. All load into the same ParametriModello, so the search must stop at the first usable
    // one or the next load would replace it.
    for (const std::string& variante : {base + "_PDF.Pdp", base + "PDF.Pdp"}) {
      CaricaModello(UnisciPercorso(cartella, variante));
      if (FoglioDefinito()) return true;
    }
  }
  CaricaModello(UnisciPercorso(cartella, modello));
  return FoglioDefinito();
}

// Any of the item fields of the lines is active.
bool CampiArticoliAttivi() {
  for (const RecParDoc2& v : ParametriModello.VociArticoli)
    if (VoceAttiva(v)) return true;
  return false;
}

// The sheet on the preview: a grey outline and a black shadow of six one-pixel lines below and to
// the right.
void DisegnaContornoFoglio() {
  const RecParametriModello& m = ParametriModello;
  ImpostaColorePenna(static_cast<int>(RGB(128, 128, 128)));
  ImpostaSpessorePenna(1);
  const int destra = ScalaX(m.LarghezzaFoglio);
  const int fondo = ScalaY(AltezzaEffettivaFoglio(m));
  const int sinistra = ScalaX(0), alto = ScalaY(0);
  DisegnaRettangolo(sinistra, alto, destra, fondo);
  ImpostaColorePenna(0);
  // The lines start 6 units in from the top right and bottom left corners, which makes the shadow
  // look shifted away from the sheet.
  for (int k = 1; k <= 6; ++k) {
    DisegnaLinea(sinistra + 6, fondo + k, destra + k, fondo + k);
    DisegnaLinea(destra + k, alto + 6, destra + k, fondo + k);
  }
}

void StampaCostantiModello() {
  const RecParametriModello& m = ParametriModello;
  for (int i = 0; i < NUM_VOCI_COSTANTI; ++i)
    StampaCampoModello(m.VociCostanti[i], SostituisciRigheIntestazione(m.TestiCostanti[i]), "", 0);
}

void StampaCampiAnagrafica() {
  RecArchivio* a = StampaModelloStato.ArchivioControparte;
  // Without a counterpart record the whole block is left out, and the rest of the page still
  // prints.
  if (!a || !a->PElemtr) return;
  std::string testo, campo;
  LeggiTestoElemento(a, a->PElemtr, testo);
  for (int i = 1; i <= NUM_VOCI_ANAGRAFICA; ++i) {
    const RecParDoc2& voce = ParametriModello.VociAnagrafica[i - 1];
    if (!VoceAttiva(voce)) continue;
    campo.clear();
    // Layout entries count from 1 like the archive fields. An entry beyond the archive's Arita
    // fields keeps the empty text set above instead of reading past the record.
    if (i <= a->Arita) EstraiCampoRecordTrim(a, testo, i, campo);
    StampaCampoModello(voce, campo, NomeCampoArchivio(a, i), 0);
  }
}

void StampaContinua() {
  // Index 13 and field number 14 are the same header field: the array counts from 0, the field
  // functions from 1. Change them together.
  StampaCampoModello(ParametriModello.VociTestata[13], ValoreCampoTestata(14), "", AllineamentoCampoTestata(14));
}

// The target's document operations (none on the preview).
void IniziaDocumento() {
  if (StatoStampa.Destinazione == DEST_STAMPANTE)
    Printer().BeginDoc();
  else if (StatoStampa.Destinazione == DEST_PDF)
    PdfModello().BeginDoc();
}
void NuovaPaginaDocumento() {
  if (StatoStampa.Destinazione == DEST_STAMPANTE)
    Printer().NewPage();
  else if (StatoStampa.Destinazione == DEST_PDF)
    PdfModello().NewPage();
}
void FineDocumento() {
  if (StatoStampa.Destinazione == DEST_STAMPANTE)
    Printer().EndDoc();
  else if (StatoStampa.Destinazione == DEST_PDF)
    PdfModello().EndDoc();
}
void AnnullaDocumento() {
  if (StatoStampa.Destinazione == DEST_STAMPANTE) {
    // Abort is called only while a document is open, as the error handler can't know how far the
    // print had got.
    if (Printer().Printing()) Printer().Abort();
  } else if (StatoStampa.Destinazione == DEST_PDF) {
    if (PdfModello().Printing()) PdfModello().Abort();
  }
}

// Puts back what a print changes for its own time: the document kind, the cursor, the lines
// added for the discount in goods.
struct RipristinoStampa {
  // Taken when the guard is built, so the guard must be created before StampaModello changes the
  // kind.
  TipoDocumento tipo = DocAttivo.TipoDocAttivo;
  // Runs on every way out of the block, exceptions included, so the added lines can't stay in the
  // document.
  ~RipristinoStampa() {
    TogliRigheScontoMerce();
    Screen->SetCursor(crDefault);
    DocAttivo.TipoDocAttivo = tipo;
  }
};

}  // namespace

// 2100 gives 210.0 and 210 stays 210; exactly 1000 still counts as millimetres.
double LarghezzaFoglioMm(int larghezza) { return larghezza > 1000 ? larghezza / 10.0 : larghezza; }

std::string TitoloAnteprimaPagine() {
  const int n = StampaModelloStato.PagineAnteprima;
  return n >= 2 ? "Anteprima di Stampa (Totale Pagine " + std::to_string(n) + ")" : "";
}

void CreaBitmapAnteprima() {
  const RecParametriModello& m = ParametriModello;
  const double larghezzaMm = LarghezzaFoglioMm(m.LarghezzaFoglio);
  // The picture scales with the sheet, taking 210 mm as 92 % of the screen width: on a 1000 wide
  // screen an A4 sheet gives 920.
  int w = Arrotonda((CalcolaLarghezzaSchermo() * 0.92 * larghezzaMm / 210));
  // Height follows the sheet's own ratio, which is the same in millimetres or tenths. A missing
  // height or a zero width falls back to A4, 920 giving 1301, and this also avoids dividing by
  // zero.
  int h = m.AltezzaFoglio <= 1 || m.LarghezzaFoglio == 0
              ? Arrotonda((w * 297.0 / 210))
              : Arrotonda((w * static_cast<double>(m.AltezzaFoglio) / m.LarghezzaFoglio));
  if (h == 0) h = w;
  TBitmap& b = BitmapAnteprima();
  b = TBitmap();
  // The extra 2 % leaves room for the shadow outside the outline: 920 by 1301 becomes 938 by 1327.
  // Negative sizes are raised to 0.
  b.SetSize(std::max(0, Arrotonda((w * 1.02))), std::max(0, Arrotonda((h * 1.02))));
}

std::string SostituisciRigheIntestazione(const std::string& testo) {
  if (testo.find("[RigaInd") == std::string::npos) return testo;
  std::string s = testo;
  for (int n = 1; n <= 8; ++n) {
    const std::string marca = "[RigaInd" + std::to_string(n) + "]";
    const size_t p = s.find(marca);
    // Heading lines are stored from index 0, so marker 1 takes entry 0. Markers are handled in
    // rising order on the same string.
    if (p != std::string::npos) s.replace(p, marca.size(), OpzioniComuni.DatiIntestatario[n - 1]);
  }
  return s;
}

void StampaFissiPagina() {
  const RecParametriModello& m = ParametriModello;
  for (int k = 1; k <= NUM_IMMAGINI_MODELLO; ++k) {
    DisegnaImmagineModello(0, 0, k);
    // Half-sheet layouts get each picture twice, the second shifted by half a page. The vertical
    // setting wins when both are on.
    if (m.StampaDoppiaVert)
      DisegnaImmagineModello(0, OffsetMetaPagina(), k);
    else if (m.StampaDoppiaOriz)
      DisegnaImmagineModello(OffsetMetaLarghezza(), 0, k);
  }
  DisegnaFigureModello();
  StampaCampiTestata();
  StampaCostantiModello();
  StampaCampiAnagrafica();
}

void AggiungiRigheScontoMerce() {
  if (!ParametriDocumento.EvidenziaScontoMerci) return;
  double somma = 0;
  // The sum is complete before any line is appended, so the new lines can't affect it. Given-away
  // lines of 3 at 10.00 and 2 at 5.00 make 40.00; the small tolerance absorbs rounding in the
  // stored 100 %.
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
    if (std::fabs(r->Riga.Sconto1 - 100) < 9e-7) somma += PrezzoRigaStampa(*r) * r->Riga.Quantita;
  if (!NumeroNonZero(somma)) return;
  for (const std::string& testo :
       {"Sconto merce per un valore di Euro " + FormattaNumero(LeggiDecimaliImporti(), false, somma),
        std::string("IVA esclusa art. 15 n. 2 D.P.R. 26/10/72 n. 633.")}) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Descrizione = testo.substr(0, 60);
    AccodaRiga(r);
    // The list holds the line and this vector only remembers it, so the line list must not be
    // freed before TogliRigheScontoMerce has run.
    righeScontoMerce.push_back(r);
  }
}

void TogliRigheScontoMerce() {
  for (RecRigaDoc* r : righeScontoMerce) EliminaRiga(r);
  // Emptying the vector makes a second call do nothing, which matters because both the guard and
  // the state reset call this.
  righeScontoMerce.clear();
}

bool StampaPagineModello() {
  RecParametriModello& m = ParametriModello;
  RecStampaModello& s = StampaModelloStato;
  const bool anteprima = StatoStampa.Destinazione == DEST_ANTEPRIMA;
  const bool colonne = m.DettaglioColonne && m.NumeroColonne > 1 && m.LarghezzaColonne > 1;
  // Column printing moves m.SpazioSx for each line, so the layout's own margin is kept here to be
  // put back.
  const int spazioSx = m.SpazioSx;
  int origineColonna = spazioSx;
  s.PagineAnteprima = 0;
  const bool campiArticoli = CampiArticoliAttivi();

  IniziaDocumento();
  StatoStampa.NumeroPagina = 1;
  try {
    ImpostaScalaStampa();
    IniziaStampaModello(ParametriSys.DimCarattereStampa + (anteprima ? 0 : m.CorrezioneCarattere));
    if (anteprima) DisegnaContornoFoglio();
    ImpostaColoreCarattere(0);
    ImpostaColorePenna(0);

    StampaFissiPagina();
    double y = m.YInizioDettaglio + 3;

    // What the four slots leave unexplained: a total of 22.00 against slots adding up to 21.95
    // leaves 0.05. It is worked out before the lines so that it is ready for whatever prints
    // later.
    s.DifferenzaIva = TestataDoc.TotaleIva;
    for (int k = 1; k <= 4; ++k) s.DifferenzaIva -= CalcolaIvaAliquota(k);
    s.DifferenzaIvaOk = NumeroNonZero(s.DifferenzaIva);

    const int numeroRighe = ContaRighe();
    int i = 0;
    for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
      // Checked before drawing a line, so the continuation text appears only when a line is really
      // left over; a document ending exactly at the page foot gets no empty page.
      if (!RigaEntraNelDettaglio(y)) {
        StampaContinua();
        if (anteprima) {
          // Assumes the other pages hold as many lines as the first: 45 lines with 20 drawn give
          // 45 / 20 + 1 = 3. The test on i avoids a division by zero when not even the first line
          // fits.
          s.PagineAnteprima = (i > 0 ? numeroRighe / i : 0) + 1;
          break;
        }
        // The order matters: the new page must exist and the page number be raised before the
        // fixed parts are drawn, or they would land on the old page or see the old number.
        NuovaPaginaDocumento();
        NuovaPaginaModello();
        ++StatoStampa.NumeroPagina;
        StampaFissiPagina();
        y = m.YInizioDettaglio + 3;
      }
      s.AltezzaExtraRiga = 0;
      if (colonne) m.SpazioSx = origineColonna;
      // With a step of 4 and an annotation step of 10 the extra is 6, so an annotated line
      // advances 10 in all. It is reset for each line.
      if (StampaRigaDettaglio(*r, y, campiArticoli)) s.AltezzaExtraRiga = m.PassoAnnotazioni - m.PassoDettaglio;
      ++i;
      if (!colonne) {
        y += m.PassoDettaglio + s.AltezzaExtraRiga;
      } else {
        // Restored right after the line, so that the fixed parts, continuation text and totals are
        // not shifted with the column.
        m.SpazioSx = spazioSx;
        // The column of the next line. With 3 columns 60 wide and a margin of 10, origins run 10,
        // 70, 130, and after the third line the height advances and the origin returns to 10.
        const int c = i % m.NumeroColonne;
        if (c == 0) {
          y += m.PassoDettaglio + s.AltezzaExtraRiga;
          origineColonna = spazioSx;
        } else {
          origineColonna = Arrotonda((c * m.LarghezzaColonne + spazioSx));
        }
      }
    }
    StampaCampiTotali();
    FineDocumento();
    return true;
  } catch (const std::exception& e) {
    // The error may have come while the margin was moved to a column, and the layout would
    // otherwise keep the shifted value.
    m.SpazioSx = spazioSx;
    AnnullaDocumento();
    ScriviLogDebugArchivi(std::string("Errore durante la stampa: ") + e.what());
    MostraErrore("Errore durante la stampa");
    return false;
  }
}

// Everything temporary happens inside the inner block, whose end restores the document. An empty
// layout name returns before anything is changed there.
bool StampaModello(const std::string& modello, bool anteprima, bool pdf, bool mostraErrori, int tipo) {
  RecStampaModello& s = StampaModelloStato;
  ErroriCodiceBarre = RecErroriCodiceBarre{};
  IniziaGiroStampa();
  if (TestoVuoto(modello)) {
    if (mostraErrori) MostraErrore("File parametri documento non definito");
    return false;
  }
  bool ok = false;
  {
    RipristinoStampa ripristino;
    CaricaNomiSpese();
    ModelloAttivo.TipoModello = tipo;
    if (tipo != 0) DocAttivo.TipoDocAttivo = 1;
    s.AnteprimaVideo = anteprima;
    s.UscitaStampante = !pdf;
    StatoStampa.Destinazione = anteprima ? DEST_ANTEPRIMA : pdf ? DEST_PDF : DEST_STAMPANTE;
    // Must come before the pages are printed, since these lines go through the same list walk and
    // page breaks as the others.
    AggiungiRigheScontoMerce();

    if (!CaricaModelloStampa(modello, pdf)) {
      if (mostraErrori) MostraErrore("Parametri foglio non definiti (" + modello + ")");
    } else {
      s.ArchivioControparte = DocumentoVendita() ? ArchClienti : ArchFornitori;
      Screen->SetCursor(crHourGlass);
      // Preview is tested first, so asking for preview and PDF together draws the PDF layout on
      // the picture and writes no file.
      if (anteprima) {
        CreaBitmapAnteprima();
        ok = StampaPagineModello();
      } else if (!pdf) {
        // One CUPS job a copy; without a printer nothing is drawn for nobody.
        if (!PrintHeadless() && Printer().PrinterName().empty()) {
          MostraErrore("Nessuna stampante disponibile: installare una stampante oppure creare il PDF");
        } else {
          // Copies come from the loop below, so the printer's own count is held at 1: asking for 3
          // there as well would give 9.
          Printer().Copies = 1;
          // Zero copies count as a failure, and the first failed pass stops the remaining ones.
          ok = s.NumeroCopie > 0;
          for (int c = 0; c < s.NumeroCopie && ok; ++c) ok = StampaPagineModello();
        }
      } else {
        PreparaPdfModello(s.NomeFilePdf);
        ok = StampaPagineModello();
      }
    }
  }
  // Called after the block has closed, so the added lines are gone and the cursor is normal again
  // by the time barcode errors are reported.
  SegnalaErroriCodiceBarre();
  return ok;
}

void AzzeraStatoStampaModello() {
  // The lines go first, while the vector still points to them; resetting the state alone would
  // leave them in the document.
  TogliRigheScontoMerce();
  StampaModelloStato = RecStampaModello{};
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoStampaModello);
