// Label printing over the renderer's targets (preview picture, printer) and its barcode drawing.
#include "printing/qoStEticStampa.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>

#include "archive/qoArcEle.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoDatPwo.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoServizi.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Printers.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "printing/qoStEtic.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpBarre.h"
#include "printing/qomodpdpCampi.h"
#include "printing/qomodpdpDis.h"

// Draws sheets of labels either into a preview bitmap or onto the printer. EseguiStampaEtichette
// picks the target and hands over to StampaTutteEtichette, which walks the document lines or the
// selected archive elements; StampaCopieElemento then moves from place to place on the sheet and
// StampaEtichetta draws one label there. They share StatoEtichette: the scale, the origin of the
// current label, the font cache and the counters. The scale must be set, and the label placed,
// before anything is drawn, because the coordinate conversions add the origin and multiply by the
// scale. An exception raised while drawing ends the run and is kept as text for the caller to
// show.
RecOpzioniEtichette OpzioniEtichette;
RecStatoEtichette StatoEtichette;

namespace qoStEticStampa {

// The pictures decoded in the last run; they stay until the next one, since a printed page may
// still refer to them.
std::map<std::string, std::unique_ptr<TBitmap>> immagini;

int I(int64_t v) { return static_cast<int>(v); }
TCanvas& C() { return CanvasStampa(); }
// The preview shows a chosen highlight in any case; paper gets it only when AncheInStampa is set
// as well.
bool Evidenzia(bool scelta) { return scelta && (OpzioniEtichette.AncheInStampa || StatoEtichette.Anteprima); }

// The renderer's conversions are those of the labels while a barcode is drawn: its scale and
// offset, no layout spaces (the label origin is added to the coordinates).
class UnitaEtichette {
 public:
  // The whole renderer state is copied here so that the destructor can put it back, even when the
  // barcode drawing throws.
  UnitaEtichette() : stato_(StatoStampa), sx_(ParametriModello.SpazioSx), si_(ParametriModello.SpazioIniziale) {
    StatoStampa.Destinazione = StatoEtichette.Anteprima ? DEST_ANTEPRIMA : DEST_STAMPANTE;
    StatoStampa.ScalaX = StatoEtichette.ScalaX;
    StatoStampa.ScalaY = StatoEtichette.ScalaY;
    StatoStampa.OffsetDispositivo = StatoEtichette.Offset;
    // The callers add the label origin to the coordinates themselves, so a layout space left here
    // would shift the barcode a second time.
    ParametriModello.SpazioSx = 0;
    ParametriModello.SpazioIniziale = 0;
  }
  ~UnitaEtichette() {
    const TDestinazioneStampa d = StatoStampa.Destinazione;
    StatoStampa = stato_;
    StatoStampa.Destinazione = d;  // the target stays until the run ends
    ParametriModello.SpazioSx = sx_;
    ParametriModello.SpazioIniziale = si_;
  }
  // A copy would restore the saved state twice, the second time over whatever had been set in
  // between.
  UnitaEtichette(const UnitaEtichette&) = delete;
  UnitaEtichette& operator=(const UnitaEtichette&) = delete;

 private:
  RecStatoStampa stato_;
  int32_t sx_, si_;
};

// Codes outside 0 to 4 are clamped, so 7 gives underline and -1 gives the plain style.
TFontStyles Stile(int codice) {
  switch (std::clamp(codice, 0, 4)) {
    case 1: return fsBold;
    case 2: return fsItalic;
    case 3: return fsBold | fsItalic;
    case 4: return fsUnderline;
    default: return 0;
  }
}

// Makes the cache disagree with the next request, so that DisegnaTestoEtic sets the font again
// after other code has changed it on the canvas. The colour -1 matches no request, since that
// method raises negative colours to 0.
void SvuotaCacheCarattere() {
  RecStatoEtichette& s = StatoEtichette;
  s.NomeCarattere.clear();
  s.Dimensione = 0;
  s.Stile = 0;
  s.Colore = -1;
  C().Font.Color = clBlack;
}

// After a barcode: the brush as it was but clear, the font cache emptied.
void DopoCodiceBarre(TColor pennello) {
  C().Brush.Color = pennello;
  C().Brush.Style = bsClear;
  SvuotaCacheCarattere();
}

// Left, right, top and bottom in label units, in that order: both x values come before the y
// values, unlike the order Rect takes.
struct Riquadro {
  int x1, x2, y1, y2;
};

// Returns the largest rectangle with the picture's proportions that fits the box, centred in it,
// or the box itself when stretching is on. A 100 by 100 picture in a box 40 wide and 20 high has
// ratios 0.4 and 0.2; the smaller one rules, giving 20 by 20 moved 10 to the right.
Riquadro AdattaRiquadroImmagine(int x1, int x2, int y1, int y2, int pw, int ph) {
  if (ParametriEtichette.StiraImmaginiOk) return {x1, x2, y1, y2};
  const double W = std::abs(x2 - x1), H = std::abs(y2 - y1);
  // A picture side of zero gives ratio 0 instead of a division by zero.
  const double rx = pw != 0 ? W / pw : 0, ry = ph != 0 ? H / ph : 0;
  int nw, nh;
  if (rx > ry) {
    nw = static_cast<int>(pw * ry);
    nh = I(Round(H));
  } else {
    nw = I(Round(W));
    nh = static_cast<int>(ph * rx);
  }
  const int l = x1 + static_cast<int>((W - nw) / 2), t = y1 + static_cast<int>((H - nh) / 2);
  return {l, l + nw, t, t + nh};
}

// Decoded once per run per file; a file that does not read throws (and ends the run).
const TBitmap& Immagine(const std::string& percorso) {
  auto it = immagini.find(percorso);
  if (it != immagini.end()) return *it->second;
  // The bitmap enters the map only after it has loaded, so a failed read leaves no empty entry
  // behind. The map owns it through a pointer, which keeps the returned reference valid while
  // other pictures are added.
  auto bmp = std::make_unique<TBitmap>();
  bmp->LoadFromFile(percorso);
  const TBitmap& r = *bmp;
  immagini[percorso] = std::move(bmp);
  return r;
}

void DisegnaImmagine(const TBitmap& bmp, int x1, int x2, int y1, int y2) {
  if (bmp.Empty()) return;
  // A bottom below 1 means that the height is not given, and it follows from the width: a 200 by
  // 100 picture between x 10 and 50 becomes 20 high. The empty check above keeps the width from
  // being zero here.
  if (y2 < 1) y2 = y1 + I(Round(static_cast<double>(bmp.Height()) * (x2 - x1) / bmp.Width()));
  const Riquadro r = AdattaRiquadroImmagine(x1, x2, y1, y2, bmp.Width(), bmp.Height());
  const int l = ConvertiXEtic(r.x1), t = ConvertiYEtic(r.y1), rr = ConvertiXEtic(r.x2), b = ConvertiYEtic(r.y2);
  // On paper the StampaBitmap hook takes over when one is set. It receives the height before the
  // width.
  if (!StatoEtichette.Anteprima && StampaBitmap) {
    StampaBitmap(C(), l, t, bmp, b - t, rr - l);
    return;
  }
  C().StretchDraw(Rect(l, t, rr, b), bmp);
}

void StampaImmagineEtic(int k) {
  const RecImmagineEtic& im = ParametriEtichette.ImmaginiEtic[static_cast<size_t>(k)];
  if (!im.Inserire) return;
  const std::string percorso = UnisciPercorsoRelativo(Cartelle.CartellaDocumenti, im.Nome);
  if (!FileExists(percorso)) {
    // The flag lets one message through and DisegnaGuideFoglio raises it again, so a missing file
    // is reported once per sheet and not once per label.
    if (StatoEtichette.MessaggioImmagine) {
      StatoEtichette.MessaggioImmagine = false;
      MostraErrore("File immagine \"" + percorso + "\" non trovato");
    }
    return;
  }
  DisegnaImmagine(Immagine(percorso), im.x1, im.x2, im.y1, im.y2);
}

void StampaFotoEtic(const ELEM* elemento) {
  const RecFotoEtic& f = ParametriEtichette.FotoEtic;
  if (!f.Inserire || !elemento) return;
  const std::string percorso = CreaNomeFoto(OpzioniEtichette.Archivio, elemento);
  // A missing photo is skipped without a message, unlike a missing layout picture.
  if (TestoVuoto(percorso) || !FileExists(percorso)) return;
  DisegnaImmagine(Immagine(percorso), f.x1, f.x2, f.y1, f.y2);
}

void DisegnaEanEtic(const std::string& codice, const std::string& articolo) {
  const RecParametriEtichette& p = ParametriEtichette;
  // The brush colour is read before the barcode drawing can change it; DopoCodiceBarre puts it
  // back.
  const TColor pennello = C().Brush.Color;
  {
    UnitaEtichette u;
    const bool cornici = CorniciDati.Attive;
    // The renderer's data frames follow the label option only during this barcode, and the earlier
    // setting returns right after.
    CorniciDati.Attive = Evidenzia(OpzioniEtichette.EvidenziaDati);
    DisegnaEan(codice, p.CifreEanOk, StatoEtichette.OrigineX + p.EanSinistra, StatoEtichette.OrigineY + p.EanAlto,
               p.EanAltezzaCodice, p.ModuloNominale, p.PercRiduzione, articolo);
    CorniciDati.Attive = cornici;
  }
  DopoCodiceBarre(pennello);
}

void DisegnaCodiceBarreCampoEtic(const RecParEtc2& voce, const std::string& valore) {
  const RecParametriEtichette& p = ParametriEtichette;
  if (voce.DisCodBarOk || !(voce.hCodBar > 0)) return;
  // A module width of 0.01 or less on the field counts as not set, and the nominal one of the
  // layout applies. If that is not positive either, no barcode is drawn.
  const double modulo = voce.sCodBar > 0.01 ? voce.sCodBar : p.ModuloNominale;
  if (!(modulo > 0)) return;
  std::string testo = valore;
  // The limit counts bytes of the string and cuts from the end; zero or less means no limit.
  if (p.MaxCaratteriCodice > 0 && static_cast<int>(testo.size()) > p.MaxCaratteriCodice)
    testo.resize(static_cast<size_t>(p.MaxCaratteriCodice));
  const TColor pennello = C().Brush.Color;
  {
    UnitaEtichette u;
    DisegnaCode128(testo, StatoEtichette.OrigineX + voce.xCodBar, StatoEtichette.OrigineY + voce.yCodBar,
                   voce.hCodBar, modulo, p.PercRiduzione);
  }
  DopoCodiceBarre(pennello);
}

// A number of a line, blank for zero.
std::string Numero(int codice, double x) { return FormattaNumero(codice, true, x); }
std::string InteroVuoto(int n) { return n == 0 ? std::string() : FormattaIntero(n); }

// Counts document lines or selected elements, not copies. StampaTutteEtichette uses it only to
// decide whether the run is long enough for a wait window.
int ContaDaStampare() {
  int n = 0;
  if (OpzioniEtichette.ModoDocumento) {
    for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) ++n;
  } else if (OpzioniEtichette.Archivio) {
    for (const ELEM* e = OpzioniEtichette.Archivio->PE; e; e = e->Psucc) n += e->ValidoSel ? 1 : 0;
  }
  return n;
}

}  // namespace qoStEticStampa


// Puts options and run state back to their defaults and frees the cached pictures, which makes
// references obtained from Immagine invalid.
void AzzeraStatoEtichette() {
  OpzioniEtichette = RecOpzioniEtichette{};
  StatoEtichette = RecStatoEtichette{};
  qoStEticStampa::immagini.clear();
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoEtichette);

// ---------------------------------------------------------------------------------------------
// Header and line data

std::string NomeCampoTestataEtic(int n) {
  // The order is fixed by the field numbers: entry n - 1 here names the value that
  // ValoreCampoTestataEtic returns for n, so the two must change together.
  static const char* const kNomi[] = {"Tipo documento",
                                      "Numero documento",
                                      "Data documento",
                                      "Nome destinatario",
                                      "Cont. Nome destinatario",
                                      "Indirizzo destinatario",
                                      "Città destinatario",
                                      "Nome dest. merce",
                                      "Indirizzo dest. merce",
                                      "Città dest. merce",
                                      "Partita IVA",
                                      "Codice Fiscale",
                                      "Utente che ha inserito il doc."};
  if (n >= 1 && n <= 13) return kNomi[n - 1];
  // Numbers 14 to 46 are the 33 configurable header answers, held at indexes 0 to 32; field 20,
  // for example, reads index 6.
  if (n >= 14 && n <= 46) return ParametriDocumento.DatiTestataDoc[static_cast<size_t>(n - 14)].DidascaliaDato;
  return {};
}

std::string ValoreCampoTestataEtic(int n) {
  const RecTestataDoc& t = TestataDoc;
  switch (n) {
    case 1: return t.NomeDocumento;
    case 2: return LeggiNumeroDocumento();
    case 3: return FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
    case 4: return t.NomeDestinatario;
    case 5: return t.NomeDestinatario2;
    case 6: return t.Indirizzo;
    case 7: return ValoreCampoTestata(4);
    case 8: return ValoreCampoTestata(5);
    case 9: return ValoreCampoTestata(6);
    case 10: return ValoreCampoTestata(7);
    case 11: return t.PartitaIva;
    case 12: return t.CodiceFiscale;
    case 13: return LeggiNomeUtente(t.NumeroUtente);
    default: break;
  }
  if (n >= 14 && n <= 46) {
    // With double length the last three answers are the continuations of the first three.
    if (ParametriDocumento.DoppiaLunghezza && n >= 44) return {};
    // ValoreCampoTestata2 counts its answers from 1, so field 14 asks for answer 1 and field 46
    // for answer 33.
    return ValoreCampoTestata2(n - 13);
  }
  return {};
}

// The numbers match those of ValoreCampoRigaEtic. 4 to 7 have no field and give an empty name
// there and an empty value here's counterpart.
std::string NomeCampoRigaEtic(int n) {
  switch (n) {
    case 1: return "Cod. Articolo";
    case 2: return "Descrizione";
    case 3: return "Unità di Misura";
    case 8: return "Quantità";
    case 9: return "N. colli";
    case 10: return "Sconto 1";
    case 11: return "Sconto 2";
    case 12: return "Sconto 3";
    case 13: return "Sconto effettivo";
    case 14: return "Sconto totale";
    case 15: return "Prezzo da scontare";
    case 16: return "Prezzo scontato";
    case 17: return "Importo da scontare";
    case 18: return "Importo scontato";
    case 19: return "Costo di acquisto";
    case 20: return "Aliquota IVA";
    case 21: return LeggiTitoloCategoria(6);
    case 22: return LeggiTitoloCategoria(3);
    case 23: return LeggiTitoloCategoria(4);
    case 24: return LeggiTitoloCategoria(5);
    default: return {};
  }
}

std::string ValoreCampoRigaEtic(int n, const RecRigaDoc* riga) {
  if (!riga) return {};
  const RecRigaLista& r = riga->Riga;
  // One factor serves all the discounted values, so the effective discount, price and amount of a
  // line agree with each other. A factor of 0.9 gives a discount of 10 and turns a price of 50
  // into 45.
  const double fattore = CalcolaFattoreSconto(r.Sconto1, r.Sconto2, r.Sconto3);
  // Gift lines are recognised from their description; their two amounts stay blank while the unit
  // prices are still shown.
  const bool omaggio = RigaOmaggio(r.Descrizione);
  switch (n) {
    case 1: return r.Codice;
    case 2: return r.Descrizione;
    case 3: return r.UnitaMisura;
    case 8: return qoStEticStampa::Numero(ParametriSys.FormatoQuantita, r.Quantita);
    case 9: return qoStEticStampa::Numero(17, r.Colli);
    case 10: return qoStEticStampa::Numero(OpzioniComuni.FormatoPercentuali, r.Sconto1);
    case 11: return qoStEticStampa::InteroVuoto(r.Sconto2);
    case 12: return qoStEticStampa::InteroVuoto(r.Sconto3);
    case 13: return qoStEticStampa::Numero(OpzioniComuni.FormatoPercentuali, (1 - fattore) * 100);
    case 14: return FormattaScontiTesto(r.Sconto2, r.Sconto3, r.Sconto1);
    case 15: return qoStEticStampa::Numero(LeggiDecimaliPrezzo(), r.Prezzo);
    case 16: return qoStEticStampa::Numero(LeggiDecimaliPrezzo(), r.Prezzo * fattore);
    case 17: return omaggio ? std::string() : qoStEticStampa::Numero(LeggiDecimaliImporti(), r.Quantita * r.Prezzo);
    case 18: return omaggio ? std::string() : qoStEticStampa::Numero(LeggiDecimaliImporti(), r.Quantita * r.Prezzo * fattore);
    case 19: return qoStEticStampa::Numero(LeggiDecimaliPrezzo(), r.Costo);
    case 20: return qoStEticStampa::Numero(OpzioniComuni.FormatoPercentuali, r.CodiceIva);
    case 21: return qoStEticStampa::InteroVuoto(r.CategoriaMerc);
    case 22: return qoStEticStampa::InteroVuoto(r.CategoriaA);
    case 23: return qoStEticStampa::InteroVuoto(r.CategoriaB);
    case 24: return qoStEticStampa::InteroVuoto(r.CategoriaC);
    default: return {};
  }
}

// ---------------------------------------------------------------------------------------------
// Places and units

void PosizionaEtichetta(int n) {
  const RecParametriEtichette& p = ParametriEtichette;
  const int colonne = p.NumColonne <= 0 ? 1 : p.NumColonne;
  // The modulus is one more than the labels on a sheet, so the last place stays itself instead of
  // becoming 0. With 3 columns and 8 rows, 24 % 25 is still 24.
  const int modulo = colonne * p.NumRighe + 1;
  int k = modulo != 0 ? n % modulo : n;
  if (k <= 0) k = 1;
  const int riga = (k - 1) / colonne + 1, colonna = (k - 1) % colonne + 1;
  auto margine = [](const std::array<int32_t, NUM_MARGINI_ETIC>& m, int i) {
    // Rows or columns beyond the margin table use its last entry, and the clamp keeps the index
    // inside the array.
    return m[static_cast<size_t>(std::clamp(i, 1, NUM_MARGINI_ETIC) - 1)];
  };
  StatoEtichette.OrigineX = p.SpazioSinistraFoglio + margine(p.MarginiColonna, colonna) + (colonna - 1) * p.PassoX;
  StatoEtichette.OrigineY = p.SpazioInizialeFoglio + margine(p.MarginiRiga, riga) + (riga - 1) * p.PassoY;
}

// Must run before any conversion. For the preview it reads the bitmap's width, so
// CreaAnteprimaEtichette has to come first.
void ImpostaScalaEtichette() {
  const RecParametriEtichette& p = ParametriEtichette;
  RecStatoEtichette& s = StatoEtichette;
  if (s.Anteprima) {
    // The factor 0.98 roughly undoes the 1.02 by which the bitmap was enlarged, so the sheet fills
    // all but a thin border. Both axes share the scale and keep the proportions.
    s.ScalaX = p.LarghezzaUtile != 0 ? BitmapAnteprima().Width() * 0.98 / p.LarghezzaUtile : 0;
    s.ScalaY = s.ScalaX;
    s.Offset = 3;
    return;
  }
  s.Offset = 0;
  // A factor of 1 or more replaces the scale worked out from the printer's page, on both axes.
  if (p.FattoreStampa >= 1) {
    s.ScalaX = s.ScalaY = p.FattoreStampa;
    return;
  }
  s.ScalaX = p.LarghezzaUtile != 0 ? Printer().PageWidth() / p.LarghezzaUtile : 0;
  // With a single row or no usable height there is nothing reliable to divide the page height by,
  // so the vertical scale copies the horizontal one.
  if (p.NumRighe == 1 || p.AltezzaUtile <= 1)
    s.ScalaY = s.ScalaX;
  else
    s.ScalaY = Printer().PageHeight() / p.AltezzaUtile;
}

// Converts a position inside the label to a device position. With origin 10, scale 4 and the
// preview offset 3, x = 5 gives 15 * 4 + 3 = 63. The origin is added before rounding.
int ConvertiXEtic(double x) {
  return qoStEticStampa::I(Round((x + StatoEtichette.OrigineX) * StatoEtichette.ScalaX)) + StatoEtichette.Offset;
}
int ConvertiYEtic(double y) {
  return qoStEticStampa::I(Round((y + StatoEtichette.OrigineY) * StatoEtichette.ScalaY)) + StatoEtichette.Offset;
}
// Lengths, unlike positions, take neither origin nor offset.
int ScalaXEtic(double l) { return qoStEticStampa::I(Round(l * StatoEtichette.ScalaX)); }
int ScalaYEtic(double l) { return qoStEticStampa::I(Round(l * StatoEtichette.ScalaY)); }

void CreaAnteprimaEtichette() {
  const RecParametriEtichette& p = ParametriEtichette;
  // A sheet 210 wide on a screen of 1024 or more gives w = 942, h = 1332 and a bitmap of 961 by
  // 1359. A height of 1 or less counts as not set and takes the 297 to 210 proportion.
  const int w = qoStEticStampa::I(Round(std::min(CalcolaLarghezzaSchermo(), 1024) * 0.92 * p.LarghezzaUtile / 210));
  int h = p.AltezzaUtile <= 1 || p.LarghezzaUtile == 0 ? qoStEticStampa::I(Round(w * 297.0 / 210))
                                                        : qoStEticStampa::I(Round(w * p.AltezzaUtile / p.LarghezzaUtile));
  if (h == 0) h = w;
  TBitmap& b = BitmapAnteprima();
  // Assigning a new bitmap first drops the previous preview along with its drawing state.
  b = TBitmap();
  b.SetSize(std::max(1, qoStEticStampa::I(Round(w * 1.02))), std::max(1, qoStEticStampa::I(Round(h * 1.02))));
}

// ---------------------------------------------------------------------------------------------
// Copies

int CopieElementoEtic(const ELEM* elemento, const RecRigaDoc* riga) {
  // Modes 2 and 3 take the copies from the line's quantity or packages, and without a line they
  // give 0, so nothing prints for elements taken from the archive. Mode 1 reads a field of the
  // element, and the other values use the fixed number.
  const RecParametriEtichette& p = ParametriEtichette;
  if (p.ModoCopie == 3 || p.ModoCopie == 2) {
    if (!riga) return 0;
    double primo = 0, quantita = 0, colli = 0;
    LeggiQuantitaColliRiga(riga, primo, quantita, colli);
    return qoStEticStampa::I(Round(p.ModoCopie == 3 ? colli : quantita));
  }
  if (p.ModoCopie == 1) {
    std::string campo;
    LeggiCampoElemento(OpzioniEtichette.Archivio, elemento, p.CampoCopie, campo);
    return LeggiInteroOZero(campo);
  }
  return p.CopieEsatte;
}

std::vector<RigaCopieEtic> CalcolaCopieRighe() {
  std::vector<RigaCopieEtic> righe;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const ELEM* articolo = LeggiArticoloRiga(r);
    // StampaTutteEtichette skips the same lines, so row i of this list belongs to the i-th line
    // that is printed. StampaCopieElemento relies on that when it reads the edited copies by
    // index.
    if (!articolo) continue;
    righe.push_back({r->Riga.Codice, r->Riga.Descrizione, FormattaIntero(CopieElementoEtic(articolo, r))});
  }
  return righe;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void DisegnaTestoEtic(const std::string& testo, int allineamento, const std::string& carattere, double x, double y,
                      int larghezza, int stile, int dimensione, int colore) {
  RecStatoEtichette& s = StatoEtichette;
  // A width or y below 1 marks a text as not placed, and it is left out.
  if (TestoVuoto(testo) || larghezza < 1 || y < 1) return;
  TCanvas& c = qoStEticStampa::C();
  stile = std::clamp(stile, 0, 4);
  if (colore < 0) colore = 0;
  // Font properties are set only when they differ from the cached ones. Code that changes the
  // canvas font elsewhere must update or empty the cache, or the next text keeps the wrong font.
  if (stile != s.Stile) c.Font.Style = qoStEticStampa::Stile(s.Stile = stile);
  if (dimensione != s.Dimensione) c.Font.Size = s.Dimensione = dimensione;
  if (colore != s.Colore) c.Font.Color = static_cast<TColor>(s.Colore = colore) & 0xFFFFFF;
  if (carattere != s.NomeCarattere) c.Font.Name = s.NomeCarattere = carattere;

  const int left = ConvertiXEtic(x), w = ScalaXEtic(larghezza), right = left + w;
  int tw = c.TextWidth(testo);
  if (!OpzioniEtichette.TroncaDati && tw > w) {
    // Text that is too wide shrinks one point at a time, down to half its size but not under 5 as
    // the limit: size 12 stops at 6, size 8 at 5. The cached size shrinks too, so the next text
    // asking for the full size sets it again.
    const int mezzo = qoStEticStampa::I(Round(s.Dimensione / 2.0));
    const int minimo = mezzo > 5 ? mezzo : 5;
    do {
      c.Font.Size = --s.Dimensione;
      tw = c.TextWidth(testo);
    } while (tw > w && s.Dimensione > minimo);
  }
  const int th = c.TextHeight(testo);
  // y marks the vertical middle of the text, not its top.
  const int top = ConvertiYEtic(y) - th / 2, bottom = top + th;
  int xt;
  // Text as wide as its box or wider starts at the left edge, so the clipping cuts its end.
  // Narrower text keeps up to 2 pixels from the left edge or 3 from the right, less when little
  // room is left.
  if (tw >= w || allineamento == ALLINEA_SX)
    xt = left + std::max(0, std::min(2, w - tw));
  else if (allineamento == ALLINEA_DX)
    xt = right - tw - std::max(0, std::min(3, w - tw));
  else
    xt = left + (w - tw) / 2;
  c.SetClipRect(Rect(left, top, right, bottom));
  c.TextOut(xt, top, testo);
  c.ClearClip();
  if (qoStEticStampa::Evidenzia(OpzioniEtichette.EvidenziaDati)) {
    const TBrushStyle b = c.Brush.Style;
    c.Brush.Style = bsClear;
    c.Rectangle(left, top, right, bottom);
    c.Brush.Style = b;
  }
}

void StampaCampoEtic(const RecParEtc2& voce, const std::string& valore, int allineamentoDefault) {
  // This switch and width govern only the text; the barcode below has its own and can print alone.
  if (!voce.DisParamOk && voce.Lung1 >= 1) {
    std::string testo = TogliSpazi(valore);
    // An empty value gets no prefix or suffix, so neither is printed by itself.
    if (!testo.empty()) {
      if (!TestoVuoto(voce.Prefisso)) testo = voce.Prefisso + " " + testo;
      if (!TestoVuoto(voce.Suffisso)) testo += " " + voce.Suffisso;
    }
    int allinea = allineamentoDefault;
    // Only the last two digits choose the alignment, so 103 aligns right like 3; other values keep
    // the layout's default.
    switch (voce.Alln1 % 100) {
      case 1: allinea = ALLINEA_SX; break;
      case 2: allinea = ALLINEA_CENTRO; break;
      case 3: allinea = ALLINEA_DX; break;
      default: break;
    }
    DisegnaTestoEtic(testo, allinea, voce.Cart1, voce.x1, voce.y1, voce.Lung1, voce.Styl1, voce.Size1, voce.Colr1);
  }
  // The barcode encodes the value as passed in, without the prefix and suffix added to the text.
  qoStEticStampa::DisegnaCodiceBarreCampoEtic(voce, valore);
}

void DisegnaGuideFoglio() {
  const RecParametriEtichette& p = ParametriEtichette;
  const RecStatoEtichette& s = StatoEtichette;
  TCanvas& c = qoStEticStampa::C();
  const int o = s.Offset;
  const TBrushStyle pennello = c.Brush.Style;
  // With a clear brush the page rectangle draws only its outline and does not cover what lies
  // beneath; the previous style returns at the end.
  c.Brush.Style = bsClear;
  if (qoStEticStampa::Evidenzia(OpzioniEtichette.EvidenziaPagina)) {
    c.Pen.Color = static_cast<TColor>(8421504);
    const int altezza = p.AltezzaUtile <= 1 ? qoStEticStampa::I(Round(p.LarghezzaUtile * 297 / 210)) : 0;
    const int right = ScalaXEtic(p.LarghezzaUtile) + o;
    const int bottom = (p.AltezzaUtile <= 1 ? ScalaYEtic(altezza) : ScalaYEtic(p.AltezzaUtile)) + o;
    c.Rectangle(o, o, right, bottom);
    if (s.Anteprima) {
      c.Pen.Color = clBlack;
      // Six lines, each one pixel further out, form the shadow below and to the right of the
      // preview sheet.
      for (int i = 0; i <= 5; ++i) {
        c.MoveTo(o + 6, bottom + i);
        c.LineTo(right + i, bottom + i);
        c.LineTo(right + i, o + 6);
      }
    }
  }
  // Runs for each sheet, even with the guides off, so the missing picture message is armed again.
  StatoEtichette.MessaggioImmagine = true;
  if (qoStEticStampa::Evidenzia(OpzioniEtichette.EvidenziaTaglio)) {
    c.Pen.Color = static_cast<TColor>(32768);
    const int x0 = ScalaXEtic(p.SpazioSinistraFoglio) + o, y0 = ScalaYEtic(p.SpazioInizialeFoglio) + o;
    const int dx = ScalaXEtic(p.PassoX), dy = ScalaYEtic(p.PassoY);
    // One line more than there are columns, since the last label needs its right edge too; the
    // rows below work the same way.
    for (int col = 0; col <= p.NumColonne; ++col) {
      c.MoveTo(x0 + col * dx, y0);
      c.LineTo(x0 + col * dx, y0 + p.NumRighe * dy);
    }
    for (int r = 0; r <= p.NumRighe; ++r) {
      c.MoveTo(x0, y0 + r * dy);
      c.LineTo(x0 + p.NumColonne * dx, y0 + r * dy);
    }
  }
  c.Pen.Color = clBlack;
  c.Brush.Style = pennello;
}

// Draws one label at the origin set by PosizionaEtichetta. The order decides what lies on top: EAN
// first, then pictures and photo, then the texts, which therefore stay visible over a picture.
void StampaEtichetta(const ELEM* elemento) {
  const RecParametriEtichette& p = ParametriEtichette;
  const RecArchivio* a = OpzioniEtichette.Archivio;
  std::string record;
  LeggiTestoElemento(a, elemento, record);
  if (p.StampaEanOk) {
    std::string codice = p.TestoEan;
    if (!p.EanCostanteOk) {
      EstraiCampoRecord(a, record, p.CampoEan, codice);
      codice = TogliSpazi(codice);
    }
    // The element's code names a faulty EAN in the message after the print.
    std::string articolo;
    if (const int campoCodice = TrovaCampoDef(a, 1); campoCodice > 0) EstraiCampoRecord(a, record, campoCodice, articolo);
    qoStEticStampa::DisegnaEanEtic(codice, articolo);
    qoStEticStampa::C().Brush.Color = clWhite;
    qoStEticStampa::C().Brush.Style = bsClear;
  }
  for (int k = 0; k < NUM_IMMAGINI_ETIC; ++k) qoStEticStampa::StampaImmagineEtic(k);
  qoStEticStampa::StampaFotoEtic(elemento);

  const int def = p.AllineamentoDisegno;
  for (int n = 0; n < NUM_VOCI_ETIC; ++n) StampaCampoEtic(p.CostantiEtic[n], p.TestiCostantiEtic[n], def);
  if (OpzioniEtichette.ModoDocumento) {
    for (int n = 1; n <= NUM_VOCI_ETIC; ++n) {
      auto conNome = [](bool nomi, const std::string& nome, const std::string& valore) {
        // A blank value stays blank instead of printing the bare field name.
        return nomi && !TestoVuoto(valore) ? nome + " " + valore : valore;
      };
      const RecParEtc2& t = p.CampiTestataEtic[static_cast<size_t>(n - 1)];
      // Entries with neither text width nor barcode height are passed over before their value is
      // worked out.
      if (t.Lung1 >= 1 || t.hCodBar > 0)
        StampaCampoEtic(t, conNome(p.NomiTestataOk, NomeCampoTestataEtic(n), ValoreCampoTestataEtic(n)), def);
      const RecParEtc2& r = p.CampiRigaEtic[static_cast<size_t>(n - 1)];
      if (r.Lung1 >= 1 || r.hCodBar > 0)
        StampaCampoEtic(r, conNome(p.NomiRigaOk, NomeCampoRigaEtic(n), ValoreCampoRigaEtic(n, StatoEtichette.RigaCorrente)),
                        def);
    }
  }
  const int campi = a ? a->Arita : 0;
  for (int n = 1; n <= NUM_CAMPI_ETIC; ++n) {
    const RecParEtc2& v = p.CampiArchivioEtic[static_cast<size_t>(n - 1)];
    if (v.Lung1 < 1 && !(v.hCodBar > 0)) continue;  // prints nothing: no need to read the field
    std::string valore;
    // The layout can have more entries than the archive has fields; those beyond its count keep an
    // empty value.
    if (n <= campi) EstraiCampoRecord(a, record, n, valore);
    StampaCampoEtic(v, TogliSpazi(valore), def);
  }
  // Counted only once the label is finished, so during drawing the current label is number
  // Etichette + 1, as the error text in StampaTutteEtichette reports it.
  ++StatoEtichette.Etichette;
}

void StampaCopieElemento(const ELEM* elemento, RecRigaDoc* riga) {
  const RecParametriEtichette& p = ParametriEtichette;
  RecStatoEtichette& s = StatoEtichette;
  s.RigaCorrente = riga;
  int copie;
  if (OpzioniEtichette.ModoDocumento && OpzioniEtichette.ModificaCopie) {
    // The index advances once for each printed line, even when its copies are 0, to stay in step
    // with the grid. A line beyond the grid's end prints no copies.
    const size_t i = static_cast<size_t>(s.RigaCopie++);
    copie = i < OpzioniEtichette.CopieGriglia.size() ? LeggiInteroOZero(OpzioniEtichette.CopieGriglia[i]) : 0;
  } else {
    copie = CopieElementoEtic(elemento, riga);
  }
  for (int k = 0; k < copie && !s.Stop; ++k) {
    // Posizione is the last place used. On a sheet of 24 it goes up to 24, and the next copy opens
    // a new sheet and takes place 1.
    if (s.Posizione < p.NumColonne * p.NumRighe) {
      ++s.Posizione;
    } else {
      if (s.Anteprima) {
        // The preview holds one sheet, so a full one ends the whole run: Stop is tested by this
        // loop and by those of the caller.
        s.Stop = true;
        break;
      }
      Printer().NewPage();
      ++s.Fogli;
      ++s.FogliPausa;
      if (OpzioniEtichette.PausaFogli && s.FogliPausa >= OpzioniEtichette.FogliPausa) {
        MostraMessaggio("Pausa inserimento fogli");
        s.FogliPausa = 0;
      }
      s.Stile = 0;
      // The new page starts with the colour cache invalid, so the first text sets its colour again
      // after the guides.
      s.Colore = -1;
      DisegnaGuideFoglio();
      qoStEticStampa::C().Font.Color = clBlack;
      s.Posizione = 1;
    }
    PosizionaEtichetta(s.Posizione);
    StampaEtichetta(elemento);
    if (!s.Anteprima && s.Etichette % 50 == 0 && FinestraAttesaMostrata())
      AggiornaTestoAttesa("Stampa etichette: " + FormattaIntero(s.Etichette));
  }
}

void StampaTutteEtichette() {
  RecStatoEtichette& s = StatoEtichette;
  const RecOpzioniEtichette& o = OpzioniEtichette;
  Screen->SetCursor(crHourGlass);
  // On a partly used sheet the run starts after the used places: with 4 used, the first label goes
  // to place 5.
  s.Posizione = o.PrimoFoglioParziale && o.EtichetteUsate >= 1 ? o.EtichetteUsate : 0;
  s.FogliPausa = 0;
  s.RigaCopie = 0;
  s.RigaCorrente = nullptr;
  s.Stop = false;
  s.Etichette = 0;
  s.Fogli = 1;
  s.Errore.clear();
  qoStEticStampa::immagini.clear();
  const bool attesa = !s.Anteprima && qoStEticStampa::ContaDaStampare() > 50;
  if (attesa) ApriFinestraAttesa("Stampa etichette", false);
  try {
    ImpostaScalaEtichette();
    TCanvas& c = qoStEticStampa::C();
    // Canvas and cache receive the same starting values together, so that the comparisons in
    // DisegnaTestoEtic are true from the first text.
    c.Font.Name = s.NomeCarattere = "Arial";
    c.Font.Size = s.Dimensione = 8;
    c.Font.Style = 0;
    s.Stile = 0;
    c.Font.Color = clBlack;
    s.Colore = 0;
    c.Brush.Color = clWhite;
    c.Brush.Style = bsClear;
    DisegnaGuideFoglio();
    if (o.ModoDocumento) {
      for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r && !s.Stop; r = r->Psucc) {
        const ELEM* articolo = LeggiArticoloRiga(r);
        if (articolo) StampaCopieElemento(articolo, r);
      }
    } else if (o.Archivio) {
      for (const ELEM* e = o.Archivio->PE; e && !s.Stop; e = e->Psucc)
        if (e->ValidoSel) StampaCopieElemento(e, nullptr);
    }
  } catch (const std::exception& e) {
    s.Errore = std::string(e.what()) + " (etichetta " + FormattaIntero(s.Etichette + 1) + ")";
  }
  if (attesa) ChiudiAttesa();
  Screen->SetCursor(crDefault);
}

bool EseguiStampaEtichette(bool anteprima) {
  RecStatoEtichette& s = StatoEtichette;
  s.Anteprima = anteprima;
  // The barcode errors gather during the run and are shown together at the end, so they must be
  // emptied first.
  ErroriCodiceBarre = RecErroriCodiceBarre{};
  const TDestinazioneStampa destinazione = StatoStampa.Destinazione;
  StatoStampa.Destinazione = anteprima ? DEST_ANTEPRIMA : DEST_STAMPANTE;
  bool completa = false;
  if (anteprima) {
    CreaAnteprimaEtichette();
    StampaTutteEtichette();
    completa = s.Errore.empty();
  } else {
    TPrintDialog dialogo;
    dialogo.Title = "Stampa";
    if (dialogo.Execute()) {
      bool iniziato = false;
      try {
        Printer().Title = "Etichette";
        Printer().BeginDoc();
        iniziato = true;
        StampaTutteEtichette();
        // After an error kept in s.Errore the document is still closed normally, not aborted; the
        // result is then false. Abort is for exceptions that reach this level once the job has
        // begun.
        Printer().EndDoc();
        completa = s.Errore.empty();
      } catch (const std::exception& e) {
        if (iniziato && Printer().Printing()) Printer().Abort();
        MostraErrore(std::string("Errore durante la stampa: ") + e.what());
      }
    }
  }
  if (!s.Errore.empty()) MostraErrore("Errore durante la stampa: " + s.Errore);
  SegnalaErroriCodiceBarre();
  // Undoes the target chosen above, which UnitaEtichette deliberately leaves in place during the
  // run. A cancelled dialog also passes here and returns false.
  StatoStampa.Destinazione = destinazione;
  return completa;
}
