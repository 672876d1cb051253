/*
 * Keeps one print module in memory, reads and writes it as a text file with one value per line,
 * and draws pages from it. CaricaModulo fills ParametriModulo; RisolviValoriModulo and
 * AggiornaImportoModulo then turn its texts and an amount into the strings of a grid.
 * DisegnaPaginaModulo takes the strings from the grid but positions and fonts from
 * ParametriModulo, so both must belong to the same module. A ScalaModulo copies the page size and
 * offsets when it is built, so build a new one after they change.
 */
#include "printing/qoStModu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "archive/qoArcVal.h"
#include "archive/qoParLin.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoServizi.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Graphics.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Grids.h"
#include "printing/qomodpdpDis.h"

RecParametriModulo ParametriModulo;
RecStatoModuli StatoModuli;

namespace qoStModu {

void AzzeraStatoModuli() {
  ParametriModulo = RecParametriModulo{};
  StatoModuli = RecStatoModuli{};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoModuli);

// Reads the lines of a module file one value at a time; past the end every value is blank.
class Lettore {
 public:
  explicit Lettore(std::vector<std::string> righe) : righe_(std::move(righe)) {}
  // The index also moves past the end, so a file that stops early still loads: the remaining
  // fields become empty, 0 or false, replacing the defaults set by IniziaModulo.
  std::string Testo() { return i_ < righe_.size() ? righe_[i_++] : (++i_, std::string()); }
  int Intero() {
    const std::string t = TogliSpazi(Testo());
    if (t.empty()) return 0;
    bool e = false;
    const double v = LeggiNumeroEsponente(t, e);
    if (e) errore = true;
    // Clamped before the cast, because converting a double outside the int range is undefined:
    // 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp(v, -2147483647.0, 2147483647.0));
  }
  double Reale() {
    const std::string t = TogliSpazi(Testo());
    if (t.empty()) return 0;
    bool e = false;
    const double v = LeggiNumeroEsponente(t, e);
    if (e) errore = true;
    return v;
  }
  bool Vero() { return Intero() > 0; }
  // Stays true once set, so one check after the last read covers the whole file.
  bool errore = false;

 private:
  std::vector<std::string> righe_;
  size_t i_ = 0;
};

// Takes 23 lines (2 texts, then 3 placements of 7 values) in exactly the order ScriviRiga writes
// them. A value added to one must be added to the other, or each later line lands in the wrong
// field.
void LeggiRiga(Lettore& l, RigaModulo& r) {
  r.Costante = l.Testo();
  r.Valore = l.Testo();
  for (RecParModu& p : r.P) {
    p.Lung1 = l.Intero();
    p.Cart1 = l.Testo();
    // Two fields share this number: 1102 gives Styl12 2 (italic) and Tipo1 11 (centred, one blank
    // of spacing). ScriviRiga packs it back as 2 + 100 x 11, which is reversible only while Styl12
    // stays within 0 to 99.
    const int stile = l.Intero();
    p.Styl12 = stile % 100;
    p.Tipo1 = stile / 100;
    p.Size1 = l.Intero();
    p.Colr1 = l.Intero();
    p.x1 = l.Reale();
    p.y1 = l.Reale();
  }
}

// Never "Errore...": a value past the plain form is written in the exponent form the reader takes.
std::string TestoReale(double x) { return FormattaRigaReale(x); }

// Texts go out as they are, so they must hold no line break: the reader finds values only by
// counting lines.
void ScriviRiga(std::string& out, const RigaModulo& r) {
  auto riga = [&out](const std::string& t) {
    out += t;
    out += "\r\n";
  };
  riga(r.Costante);
  riga(r.Valore);
  for (const RecParModu& p : r.P) {
    riga(std::to_string(p.Lung1));
    riga(p.Cart1);
    riga(std::to_string(p.Styl12 + 100 * p.Tipo1));
    riga(std::to_string(p.Size1));
    riga(std::to_string(p.Colr1));
    riga(TestoReale(p.x1));
    riga(TestoReale(p.y1));
  }
}

// The placeholder at t[i] ("[" ... "]") and what replaces it; false when it names nothing.
bool Segnaposto(const std::string& t, size_t i, const RecArchivio* a, const ELEM* e, size_t& fine,
                std::string& valore) {
  const size_t chiusa = t.find(']', i + 1);
  if (chiusa == std::string::npos) return false;
  const std::string nome = Maiuscolo(t.substr(i + 1, chiusa - i - 1));
  fine = chiusa + 1;
  // Handled before the null check below, so date and time resolve even without an archive or
  // element.
  if (nome == "DATA OGGI" || nome == "ORA OGGI") {
    valore = SostituisciDataOra("[" + nome + "]");
    return true;
  }
  if (!a || !e) return false;
  // Fields count from 1, and the first one whose name matches wins. The name between the brackets
  // is not trimmed, so blanks inside them count.
  for (int n = 1; n <= a->Arita; ++n) {
    if (Maiuscolo(a->DatiCampi[static_cast<size_t>(n)].NomeCampo) != nome) continue;
    EstraiCampoRecordTrim(a, e->STR_ELEM.s, n, valore);
    if (a->DatiCampi[static_cast<size_t>(n)].NUMOK == 1) {
      valore = NormalizzaSeparatori(valore);
      if (TestoVuoto(valore)) valore = "0";
    }
    return true;
  }
  return false;
}

// Only grows the grid, never shrinks it: row 0 and column 0 stay free, hence 251 rows and 3
// columns.
void Testata(TStringGrid& g) {
  if (g.ColCount < 3) g.ColCount = 3;
  if (g.RowCount < kRigheModulo + 1) g.RowCount = kRigheModulo + 1;
}

}  // namespace qoStModu

void IniziaModulo() { ParametriModulo = RecParametriModulo{}; }

std::string PercorsoModulo(const std::string& nome) {
  // Folder and extension are dropped first, so a full path such as "C:\x\slip.txt" still ends up
  // as "slip.mdl" in the archives folder.
  return UnisciPercorsoEstensione(Cartelle.CartellaArchivi, ExtractFileName(ChangeFileExt(TogliSpazi(nome), "")), "mdl");
}

std::string TestoModulo(const RecParametriModulo& m) {
  std::string out;
  out.reserve(160000);
  auto riga = [&out](const std::string& t) {
    out += t;
    out += "\r\n";
  };
  riga(kIntestazioneModulo);
  for (int v : {m.AltezzaPagina, m.LarghezzaPagina, m.SpazioIniziale, m.SpazioSinistra}) riga(std::to_string(v));
  // Rows come in two blocks, 1 to 90 and 91 to 250, with the general values between them.
  // CaricaModulo reads in this same order; row 0 is not stored.
  for (int r = 1; r <= 90; ++r) qoStModu::ScriviRiga(out, m.Righe[static_cast<size_t>(r)]);
  riga(std::to_string(m.TrattamentoDecimali));
  riga(m.NomeImmagine);
  riga(m.ImmagineOk ? "1" : "0");
  for (int v : {m.DaX, m.AX, m.DaY, m.AY}) riga(std::to_string(v));
  for (int r = 91; r <= kRigheModulo; ++r) qoStModu::ScriviRiga(out, m.Righe[static_cast<size_t>(r)]);
  riga(m.NonStampareImmagine ? "1" : "0");
  riga(m.TogliVirgola ? "1" : "0");
  riga(std::to_string(m.LunghezzaRiga));
  return out;
}

bool CaricaModulo(const std::string& nome) {
  if (TestoVuoto(nome)) return false;
  // Done before the file is opened, so a failure from here on leaves the defaults and not a mix
  // with the previous module. The blank name above returns earlier and keeps the module in memory.
  IniziaModulo();
  const std::string percorso = PercorsoModulo(nome);
  TQorTextFile f;
  if (!f.OpenRead(percorso)) return false;
  std::vector<std::string> righe;
  std::string s;
  while (f.ReadLine(s)) righe.push_back(s);
  f.Close();
  if (righe.empty() || righe[0] != kIntestazioneModulo) {
    MostraErrore("File parametri errato");
    return false;
  }
  qoStModu::Lettore l(std::move(righe));
  l.Testo();
  RecParametriModulo& m = ParametriModulo;
  m.AltezzaPagina = l.Intero();
  m.LarghezzaPagina = l.Intero();
  m.SpazioIniziale = l.Intero();
  m.SpazioSinistra = l.Intero();
  for (int r = 1; r <= 90; ++r) qoStModu::LeggiRiga(l, m.Righe[static_cast<size_t>(r)]);
  m.TrattamentoDecimali = std::clamp(l.Intero(), 0, 3);
  m.NomeImmagine = l.Testo();
  m.ImmagineOk = l.Vero();
  m.DaX = l.Intero();
  m.AX = l.Intero();
  m.DaY = l.Intero();
  m.AY = l.Intero();
  for (int r = 91; r <= kRigheModulo; ++r) qoStModu::LeggiRiga(l, m.Righe[static_cast<size_t>(r)]);
  m.NonStampareImmagine = l.Vero();
  m.TogliVirgola = l.Vero();
  m.LunghezzaRiga = l.Intero();
  // Bad numbers are only reported: the module stays loaded and the result is still true.
  if (l.errore) MostraErrore("Dati numerici errati in: " + nome);
  return true;
}

bool SalvaModulo(const std::string& nome) {
  if (TestoVuoto(nome)) return true;
  const std::string percorso = PercorsoModulo(nome);
  const std::string testo = TestoModulo(ParametriModulo);
  TFileAside f;
  // The chain stops at the first failure, so Commit runs only once the whole text has been
  // written.
  if (!f.Create(percorso) || !f.Write(testo.data(), testo.size()) || !f.Commit()) {
    ScriviLogDebug("SalvaModulo Errore IO", f.LastError());
    MostraErrore("Impossibile salvare il modulo nel file " + percorso);
    return false;
  }
  return true;
}

int PrimoModuloTipo(int tipo) {
  switch (tipo) {
    case AArticoli78: return 0;
    case AClienti7: return 20;
    case AFornitori7: return 40;
    default: return 60;
  }
}

// When a bracket names nothing, only the "[" is copied and the scan goes on from the next
// character, so an inner placeholder is still found. With NOME holding "Rossi", "[a[nome]" gives
// "[aRossi".
std::string RisolviValoreModulo(const std::string& t, const RecArchivio* a, const ELEM* e) {
  std::string out;
  out.reserve(t.size());
  std::string valore;
  for (size_t i = 0; i < t.size();) {
    size_t fine = 0;
    if (t[i] == '[' && qoStModu::Segnaposto(t, i, a, e, fine, valore)) {
      out += valore;
      i = fine;
    } else {
      out += t[i++];
    }
  }
  return out;
}

void RisolviValoriModulo(TStringGrid& g, const RecArchivio* a, const ELEM* e) {
  qoStModu::Testata(g);
  const std::string& v1 = ParametriModulo.Righe[1].Valore;
  // Rows 1 and 2 normally belong to AggiornaImportoModulo and are left untouched here. With
  // brackets in row 1's value both are filled from the module instead, and a later call of
  // AggiornaImportoModulo would overwrite them.
  const int prima = v1.find('[') != std::string::npos && v1.find(']') != std::string::npos ? 1 : 3;
  for (int r = prima; r <= kRigheModulo; ++r) {
    const RigaModulo& riga = ParametriModulo.Righe[static_cast<size_t>(r)];
    g.Cells(1, r) = riga.Costante;
    g.Cells(2, r) = riga.Valore.find('[') == std::string::npos ? riga.Valore : RisolviValoreModulo(riga.Valore, a, e);
  }
}

bool AggiornaImportoModulo(TStringGrid& g, std::string& importo) {
  qoStModu::Testata(g);
  bool errore = false;
  const double x = TestoVuoto(importo) ? 0 : LeggiNumero(importo, FormatoImporti, errore);
  if (errore) MostraErrore("Valore numerico errato (" + importo + ")");
  std::string cifre = x == 0 ? "" : FormattaNumero(FormatoImporti, true, x);
  // The caller gets the formatted amount back with its commas; only the grid's copy loses them
  // below.
  importo = cifre;
  if (ParametriModulo.TogliVirgola) cifre.erase(std::remove(cifre.begin(), cifre.end(), ','), cifre.end());
  g.Cells(1, 1) = "Importo in cifre";
  g.Cells(2, 1) = cifre;
  g.Cells(1, 2) = "Importo in lettere";
  // A zero amount has empty figures and so empty words too. The words come from x, so removing
  // commas does not affect them.
  g.Cells(2, 2) = TestoVuoto(cifre) ? "" : ImportoInLettere(FormatoImporti, ParametriModulo.TrattamentoDecimali, x);
  return !errore;
}

// ---------------------------------------------------------------------------------------------
// Drawing

int ScalaModulo::PuntoX(double x) const { return static_cast<int>(Round((SinistraMm + x) * X)); }
// The offset is added in mm before scaling: with AltoMm 10 and Y 4, y = 20 falls at (10 + 20) x 4
// = 120.
int ScalaModulo::PuntoY(double y) const { return static_cast<int>(Round((AltoMm + y) * Y)); }

ScalaModulo ScalaDispositivo(int larghezza, int altezza) {
  const RecParametriModulo& m = ParametriModulo;
  ScalaModulo s;
  // Across and down scale separately, so the page fills the device: 2000 units over 200 mm give 10
  // per mm. The minimum of 1 avoids dividing by zero when the module has no page size.
  s.X = static_cast<double>(larghezza) / std::max(1, m.LarghezzaPagina);
  s.Y = static_cast<double>(altezza) / std::max(1, m.AltezzaPagina);
  s.SinistraMm = m.SpazioSinistra;
  s.AltoMm = m.SpazioIniziale;
  return s;
}

ScalaModulo ScalaAnteprima(int larghezzaSchermo) {
  const RecParametriModulo& m = ParametriModulo;
  ScalaModulo s;
  // A 1920 pixel screen counts as 1024: 1024 x 0.96 / 200 mm gives about 4.92 pixels per mm. Using
  // it both ways keeps the page's proportions.
  s.X = s.Y = std::min(larghezzaSchermo, 1024) * 0.96 / std::max(1, m.LarghezzaPagina);
  s.SinistraMm = m.SpazioSinistra;
  s.AltoMm = m.SpazioIniziale;
  return s;
}

// For a box of 100 and a text of 40, the text starts 2 units in when left aligned, 57 when right
// aligned and 30 when centred. A text as wide as the box or wider starts exactly at the left edge,
// whatever the alignment.
int InizioTestoModulo(int sinistra, int box, int testo, int allineamento) {
  const int libero = std::max(0, box - testo);
  if (testo >= box || allineamento == 0) return sinistra + std::min(2, libero);
  if (allineamento == 2) return sinistra + box - testo - std::min(3, libero);
  return sinistra + libero / 2;
}

// Goes back from device units to mm, undoing PuntoX and PuntoY, so it needs the scale the page was
// drawn with. Where boxes overlap, the lowest row wins.
int CercaDatoModulo(const ScalaModulo& s, int px, int py) {
  const double x = Round(px / s.X - s.SinistraMm) + 1;
  const double y = Round(py / s.Y - s.AltoMm);
  // Ten device units turned into mm, so the clickable band does not depend on font size: at 4.92
  // pixels per mm it is 2 mm above and below y1.
  const double tolleranza = Round(10 / s.Y);
  for (int r = 1; r < kRigheModulo; ++r) {
    const RecParModu& p = ParametriModulo.Righe[static_cast<size_t>(r)].P[0];
    if (p.Lung1 < 1) continue;
    if (p.x1 <= x && x <= p.x1 + p.Lung1 && p.y1 - tolleranza <= y && y <= p.y1 + tolleranza) return r;
  }
  return 0;
}

namespace qoStModu {

TFontStyles Stile(int s) {
  if (s < 0) s = 0;
  if (s > 4) s = 4;
  switch (s) {
    case 1: return fsBold;
    case 2: return fsItalic;
    case 3: return fsBold | fsItalic;
    case 4: return fsUnderline;
    default: return 0;
  }
}

void DisegnaSfondo(TCanvas& c, const ScalaModulo& s, bool dimensioni, bool suStampante) {
  const RecParametriModulo& m = ParametriModulo;
  if (!m.ImmagineOk || TestoVuoto(m.NomeImmagine)) return;
  // A name with a folder separator is used as a path of its own; a bare name is looked up in the
  // archives folder.
  std::string percorso = m.NomeImmagine.find('\\') != std::string::npos || m.NomeImmagine.find('/') != std::string::npos
                             ? NormalizzaSeparatoriPercorso(m.NomeImmagine)
                             : UnisciPercorsoRelativo(Cartelle.CartellaArchivi, m.NomeImmagine);
  const TRect box{s.PuntoX(m.DaX), s.PuntoY(m.DaY), s.PuntoX(m.AX), s.PuntoY(m.AY)};
  // Checked before NonStampareImmagine, so a missing picture is reported even when it would not be
  // drawn.
  if (!FileExists(percorso)) {
    MostraErrore("File immagine \"" + percorso + "\" non trovato");
  } else if (!m.NonStampareImmagine) {
    TBitmap bmp;
    try {
      bmp.LoadFromFile(percorso);
    } catch (const std::exception&) {
      MostraErrore("File immagine \"" + percorso + "\" non trovato");
      return;
    }
    // The printer routine is used only when one is set, otherwise the canvas stretches the
    // picture. Note that the height is passed before the width.
    if (suStampante && StampaBitmap)
      StampaBitmap(c, box.Left, box.Top, bmp, box.Bottom - box.Top, box.Right - box.Left);
    else
      c.StretchDraw(box, bmp);
  }
  if (dimensioni) {
    c.Brush.Style = bsClear;
    c.Rectangle(box);
  }
}

}  // namespace qoStModu

void DisegnaPaginaModulo(TCanvas& c, const ScalaModulo& s, const TStringGrid& g, bool dimensioni, bool suStampante) {
  qoStModu::DisegnaSfondo(c, s, dimensioni, suStampante);
  // A clear brush keeps the text boxes from covering the background picture.
  c.Brush.Style = bsClear;
  for (int r = 1; r <= kRigheModulo && r < g.RowCount; ++r) {
    const std::string& valore = g.Cells(2, r);
    for (const RecParModu& p : ParametriModulo.Righe[static_cast<size_t>(r)].P) {
      // A placement with y1 below 1 is skipped as well, so a row centred less than 1 mm below the
      // top offset does not print.
      if (p.Lung1 < 1 || p.y1 < 1 || TestoVuoto(valore)) continue;
      // The tens digit of Tipo1 is the spacing and the units digit, used below, the alignment: 12
      // means one blank between letters, right aligned.
      const int spazi = (p.Tipo1 / 10) % 10;
      const std::string testo = spazi > 0 ? SpaziaCaratteri(valore, std::string(static_cast<size_t>(spazi), ' ')) : valore;
      // Starts from the canvas font, which still holds the last placement drawn: a blank Cart1 or
      // a Size1 of 0 takes over that name or size.
      TFont f = c.Font;
      if (!TestoVuoto(p.Cart1)) f.Name = p.Cart1;
      if (p.Size1 > 0) f.Size = p.Size1;
      f.Style = qoStModu::Stile(p.Styl12);
      f.Color = p.Colr1 < 0 ? 0 : p.Colr1;
      // Must be set before the text is measured, since height and width below depend on it.
      c.Font = f;
      const int sinistra = s.PuntoX(p.x1);
      const int larghezza = static_cast<int>(Round(p.Lung1 * s.X));
      const int h = c.TextHeight(testo);
      // y1 marks the middle of the text: a height of 20 centred at 120 starts at 110.
      const int alto = s.PuntoY(p.y1) - h / 2;
      const TRect box{sinistra, alto, sinistra + larghezza, alto + h};
      const int x = InizioTestoModulo(sinistra, larghezza, c.TextWidth(testo), p.Tipo1 % 10);
      c.TextRect(box, x, alto, testo);
      if (dimensioni) c.Rectangle(box);
    }
  }
}
