/*
 * Keeps the print layout of documents in memory, loads and saves it as a text file with one value
 * per line, and supplies the captions for its items. A line in the file has no label, so its
 * position alone says what it is; one table, built on first use, maps lines to members of
 * ParametriModello and serves both reader and writer. A load resets the layout, checks the
 * heading, runs the table and then fills in some missing values. The caption functions depend on
 * the state left by earlier calls: the layout, ModelloAttivo.TipoModello, the active document and
 * the names set by CaricaNomiSpese.
 */
#include "printing/qomodpdp.h"
#include "common/qoServizi.h"

#include <memory>
#include <stdexcept>

#include "archive/qoArcFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoParLin.h"
#include "archive/qoParMul.h"
#include "archive/qoParSys.h"
#include "archive/qoRecTab.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "masterdata/qoCateg.h"
#include "platform/os/QorFile.h"

// Shared by the whole program and overwritten by each full load; CopiaNomiCampiModello also loads
// into it, so a caller must not expect an earlier layout to survive that call.
RecParametriModello ParametriModello;
// Its TipoModello selects the family of captions. Loading a layout file does not touch it.
RecModelloAttivo ModelloAttivo;
// Holds the RecNomiSpese defaults until CaricaNomiSpese runs. The header and totals captions read
// it directly.
RecNomiSpese NomiSpese;

// An item has two parts, and a positive width on either one is enough. With Lung1 = 0 and Lung2 =
// 40 the item is active, unless DisParamOk is set, which overrides both widths.
bool VoceAttiva(const RecParDoc2& voce) { return !voce.DisParamOk && (voce.Lung1 > 0 || voce.Lung2 > 0); }

// A height of 1 or less counts as not given, and the height is then derived from the width in the
// A4 ratio: a width of 210 gives 297, a width of 100 gives 141.
int AltezzaEffettivaFoglio(const RecParametriModello& m) {
  if (m.AltezzaFoglio > 1) return m.AltezzaFoglio;
  return static_cast<int>(Round(m.LarghezzaFoglio * 297.0 / 210.0));
}

// Resets the layout alone. LeggiFileModello relies on this, since a load must leave ModelloAttivo
// and NomiSpese as they are.
void AzzeraModello() { ParametriModello = RecParametriModello{}; }

// Full reset of the three globals, registered below so that it runs with the program's other
// resets.
void AzzeraStatoModello() {
  AzzeraModello();
  ModelloAttivo = RecModelloAttivo{};
  NomiSpese = RecNomiSpese{};
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoModello);

// ---------------------------------------------------------------------------------------------
// The file's table

namespace {

using R = RecParametriModello;

// Every indexed value of the layout is reached through one code: the group (an item list, the
// figures, the pictures, a list of texts), the element and the field.
enum Gruppo : size_t {
  // The order matters: Membro takes every group up to G_ARTICOLI as a list of RecParDoc2 items. A
  // new item list must go before G_ARTICOLI and get its own case in Voce, whose default is
  // VociArticoli.
  G_TESTATA, G_TESTATA2, G_DETTAGLIO, G_TOTALI, G_ANAGRAFICA, G_COSTANTI, G_NOMI_DETTAGLIO, G_ARTICOLI,
  G_FIGURE, G_IMMAGINI, G_TESTI_COSTANTI, G_TESTI_NOMI_DETTAGLIO, G_NOMI_TESTATA2, G_NOTE_FIGURE, G_TESTI
};
// V_ALLN1 and V_ALLN2 have no case in Membro on purpose: they fall to its default, which returns
// the whole item, because one alignment line fills two members.
enum CampoVoce : size_t {
  V_LUNG1, V_LUNG2, V_CART1, V_CART2, V_ALLN1, V_ALLN2, V_SIZE1, V_SIZE2, V_COLR1, V_COLR2, V_X1, V_X2, V_Y1,
  V_Y2, V_XCB, V_YCB, V_HCB, V_SCB, V_DISCB, V_DISPAR, V_PREF, V_SUFF
};
enum CampoFigura : size_t { F_TIPO, F_LINEA, F_RIEMPIMENTO, F_SPESSORE, F_X1, F_X2, F_Y1, F_Y2 };
enum CampoImmagine : size_t { I_INSERIRE, I_NOME, I_X1, I_X2, I_Y1, I_Y2, I_CENTRA_O, I_CENTRA_V };
enum TestoSingolo : size_t { T_CAMPO_AGGIUNTIVO, T_ANNOTAZIONI };

// Packs the field in the low 8 bits, the element in the next 12 and the group above them, so
// fields must stay below 256 and elements below 4096. For G_DETTAGLIO (2), element 5, V_X1 (10)
// the code is 2097152 + 1280 + 10 = 2098442, which Membro splits back into 2, 5 and 10.
constexpr size_t Codice(size_t gruppo, size_t i, size_t campo) { return (gruppo << 20) | (i << 8) | campo; }

// The index is zero based, while the captions further down number items from 1. An index past the
// end of a list throws from at() and does not reach foreign memory.
RecParDoc2& Voce(R& r, size_t gruppo, size_t i) {
  switch (gruppo) {
    case G_TESTATA: return r.VociTestata.at(i);
    case G_TESTATA2: return r.VociTestata2.at(i);
    case G_DETTAGLIO: return r.VociDettaglio.at(i);
    case G_TOTALI: return r.VociTotali.at(i);
    case G_ANAGRAFICA: return r.VociAnagrafica.at(i);
    case G_COSTANTI: return r.VociCostanti.at(i);
    case G_NOMI_DETTAGLIO: return r.VociNomiDettaglio.at(i);
    default: return r.VociArticoli.at(i);
  }
}

// Turns a code into the address of the member it stands for. The type is lost in the void pointer,
// so the TipoRiga given to Valore, or the cast in the callbacks, must match the member exactly;
// the compiler cannot check it.
void* Membro(R& r, size_t codice) {
  const size_t g = codice >> 20, i = (codice >> 8) & 0xFFF, c = codice & 0xFF;
  if (g <= G_ARTICOLI) {
    RecParDoc2& v = Voce(r, g, i);
    switch (c) {
      case V_LUNG1: return &v.Lung1;
      case V_LUNG2: return &v.Lung2;
      case V_CART1: return &v.Cart1;
      case V_CART2: return &v.Cart2;
      case V_SIZE1: return &v.Size1;
      case V_SIZE2: return &v.Size2;
      case V_COLR1: return &v.Colr1;
      case V_COLR2: return &v.Colr2;
      case V_X1: return &v.x1;
      case V_X2: return &v.x2;
      case V_Y1: return &v.y1;
      case V_Y2: return &v.y2;
      case V_XCB: return &v.xCodBar;
      case V_YCB: return &v.yCodBar;
      case V_HCB: return &v.hCodBar;
      case V_SCB: return &v.sCodBar;
      case V_DISCB: return &v.DisCodBarOk;
      case V_DISPAR: return &v.DisParamOk;
      case V_PREF: return &v.Prefisso;
      case V_SUFF: return &v.Suffisso;
      default: return &v;  // the alignment lines work on the whole item
    }
  }
  switch (g) {
    case G_FIGURE: {
      RecFiguraModello& f = r.FigureModello.at(i);
      switch (c) {
        case F_TIPO: return &f.Tipo;
        case F_LINEA: return &f.ColoreLinea;
        case F_RIEMPIMENTO: return &f.ColoreRiempimento;
        case F_SPESSORE: return &f.Spessore;
        case F_X1: return &f.x1;
        case F_X2: return &f.x2;
        case F_Y1: return &f.y1;
        default: return &f.y2;
      }
    }
    case G_IMMAGINI: {
      RecImmagineModello& m = r.ImmaginiModello.at(i);
      switch (c) {
        case I_INSERIRE: return &m.Inserire;
        case I_NOME: return &m.NomeFile;
        case I_X1: return &m.x1;
        case I_X2: return &m.x2;
        case I_Y1: return &m.y1;
        case I_Y2: return &m.y2;
        case I_CENTRA_O: return &m.CentraOrizzontale;
        default: return &m.CentraVerticale;
      }
    }
    case G_TESTI_COSTANTI: return &r.TestiCostanti.at(i);
    case G_TESTI_NOMI_DETTAGLIO: return &r.TestiNomiDettaglio.at(i);
    case G_NOMI_TESTATA2: return &r.NomiTestata2.at(i);
    case G_NOTE_FIGURE: return &r.NoteFigure.at(i);
    // Only the two single texts remain here, and the element number, not the field, tells them
    // apart.
    default: return i == T_CAMPO_AGGIUNTIVO ? &r.CampoAggiuntivoDettaglio : &r.Annotazioni;
  }
}

// Alignment and style of a part share one line: alignment * 100 + style.
void LeggiAllineamento(R& r, size_t codice, const std::string& riga, bool& errore) {
  RecParDoc2& v = *static_cast<RecParDoc2*>(Membro(r, codice));
  const int a = LeggiIntero(riga, errore);
  if ((codice & 0xFF) == V_ALLN1) {
    v.Alln1 = a / 100;
    v.Styl1t = a % 100;
  } else {
    v.Alln2 = a / 100;
    v.Styl2t = a % 100;
  }
}
// Inverse of LeggiAllineamento: alignment 2 and style 3 give 203. The style must stay within 0 and
// 99, or it would spill into the alignment when read back.
std::string ScriviAllineamento(const R& r, size_t codice) {
  // Membro takes a non-const layout because the reader writes through it. Here the const is cast
  // away just to find the address, and nothing is modified.
  const RecParDoc2& v = *static_cast<const RecParDoc2*>(Membro(const_cast<R&>(r), codice));
  const bool prima = (codice & 0xFF) == V_ALLN1;
  return std::to_string(prima ? v.Alln1 * 100 + v.Styl1t : v.Alln2 * 100 + v.Styl2t);
}

// Texts read back trimmed (captions, notes, names); font names, prefixes, suffixes and the file
// of picture 1 are taken as read.
void LeggiTestoRifilato(R& r, size_t codice, const std::string& riga, bool&) {
  *static_cast<std::string*>(Membro(r, codice)) = TogliSpazi(riga);
}
std::string ScriviTestoRifilato(const R& r, size_t codice) {
  return PulisciTesto(*static_cast<const std::string*>(Membro(const_cast<R&>(r), codice)));
}

// Line 1 is checked by the reader itself; the table holds lines 2 to the last.
struct TabellaModello {
  RigaRecord<R> Righe[NUM_RIGHE_MODELLO - 1];
};

// Fills the table by appending, so the order of calls on this class is the order of lines in the
// file. The Blocco methods group lines that recur for many elements; each must keep its line
// count, since all later positions depend on it.
class Costruttore {
 public:
  explicit Costruttore(TabellaModello& t) : t_(t) {}
  size_t Righe() const { return k_; }

  // The member pointers form a path from the layout down to the value, so two of them reach a
  // member of a nested record, as with ValoriRiservati. This overload names the line kind; the
  // other leaves it to Riga.
  template <auto... M>
  void Scalare(TipoRiga tipo) { Metti(Riga<M...>(tipo)); }
  template <auto... M>
  void Scalare() { Metti(Riga<M...>()); }
  // For values in lists: the record keeps the code, and Membro resolves it against the layout
  // being read or written. The table therefore holds no addresses into ParametriModello and stays
  // valid when that is reset.
  void Valore(TipoRiga tipo, size_t codice) { Metti(RigheAccesso<R>(&Membro, codice, codice, tipo)); }
  void Rifilato(size_t codice) { Metti(RigheProprie<R>(&LeggiTestoRifilato, &ScriviTestoRifilato, codice, codice)); }
  // Needs its own pair of callbacks because one line corresponds to two members, which a single
  // address from Membro cannot express.
  void Allineamento(size_t codice) { Metti(RigheProprie<R>(&LeggiAllineamento, &ScriviAllineamento, codice, codice)); }

  // 14 lines: widths, fonts, alignment and style, sizes, colours, the corners.
  void BloccoVoce(size_t g, size_t i) {
    // The two parts alternate, value by value, instead of following one another. The offsets are
    // fixed: the fonts are the third and fourth lines, x1 is the eleventh.
    Valore(TipoRiga::Reale, Codice(g, i, V_LUNG1));
    Valore(TipoRiga::Reale, Codice(g, i, V_LUNG2));
    Valore(TipoRiga::TestoPulito, Codice(g, i, V_CART1));
    Valore(TipoRiga::TestoPulito, Codice(g, i, V_CART2));
    Allineamento(Codice(g, i, V_ALLN1));
    Allineamento(Codice(g, i, V_ALLN2));
    for (size_t c : {V_SIZE1, V_SIZE2, V_COLR1, V_COLR2}) Valore(TipoRiga::Intero, Codice(g, i, c));
    for (size_t c : {V_X1, V_X2, V_Y1, V_Y2}) Valore(TipoRiga::Reale, Codice(g, i, c));
  }
  // 6 lines: barcode place, height and module, the two switches.
  void BloccoCodice(size_t g, size_t i) {
    for (size_t c : {V_XCB, V_YCB, V_HCB, V_SCB}) Valore(TipoRiga::Reale, Codice(g, i, c));
    Valore(TipoRiga::Flag, Codice(g, i, V_DISCB));
    Valore(TipoRiga::Flag, Codice(g, i, V_DISPAR));
  }
  // 2 lines: prefix and suffix.
  void BloccoPrefisso(size_t g, size_t i) {
    Valore(TipoRiga::TestoPulito, Codice(g, i, V_PREF));
    Valore(TipoRiga::TestoPulito, Codice(g, i, V_SUFF));
  }
  // 7 lines: kind, line colour, thickness, corners (the fill colour lies elsewhere).
  void BloccoFigura(size_t i) {
    for (size_t c : {F_TIPO, F_LINEA, F_SPESSORE}) Valore(TipoRiga::Intero, Codice(G_FIGURE, i, c));
    for (size_t c : {F_X1, F_X2, F_Y1, F_Y2}) Valore(TipoRiga::Reale, Codice(G_FIGURE, i, c));
  }
  // 6 lines: insert flag, file name, corners.
  void BloccoImmagine(size_t k) {
    Valore(TipoRiga::Flag, Codice(G_IMMAGINI, k, I_INSERIRE));
    if (k == 0)
      Valore(TipoRiga::TestoPulito, Codice(G_IMMAGINI, k, I_NOME));
    else
      Rifilato(Codice(G_IMMAGINI, k, I_NOME));
    for (size_t c : {I_X1, I_X2, I_Y1, I_Y2}) Valore(TipoRiga::Intero, Codice(G_IMMAGINI, k, c));
  }

 private:
  // k_ is both the next free slot and the number of lines laid down so far, which
  // CostruisciTabella checks at the end.
  void Metti(const RigaRecord<R>& r) { t_.Righe[k_++] = r; }
  TabellaModello& t_;
  size_t k_ = 0;
};

// The lines in file order; the comments give the first line of each block.
std::unique_ptr<TabellaModello> CostruisciTabella() {
  // Allocated on the heap, as nearly 24 thousand records would be a heavy load for the stack.
  auto tab = std::make_unique<TabellaModello>();
  Costruttore t(*tab);
  t.Scalare<&R::AltezzaFoglio>();  // 2
  t.Scalare<&R::LarghezzaFoglio>();
  t.Scalare<&R::YInizioDettaglio>();
  t.Scalare<&R::YFineDettaglio>();
  t.Scalare<&R::PassoDettaglio>();
  t.Scalare<&R::SpazioIniziale>();
  t.Scalare<&R::SpazioSx>();
  for (size_t i = 0; i < 33; ++i)  // 9
    for (size_t g : {G_TESTATA, G_TESTATA2, G_DETTAGLIO, G_TOTALI}) t.BloccoVoce(g, i);
  for (size_t i = 0; i < 90; ++i) {  // 1857
    t.BloccoVoce(G_ANAGRAFICA, i);
    t.BloccoVoce(G_COSTANTI, i);
    t.Rifilato(Codice(G_TESTI_COSTANTI, i, 0));
  }
  for (size_t i = 0; i < NUM_FIGURE_MODELLO; ++i) t.BloccoFigura(i);  // 4467
  t.Scalare<&R::ValoriRiservati, &RecValoriRiservati::Flag>();          // 5727
  t.BloccoImmagine(0);
  t.Scalare<&R::ValoriRiservati, &RecValoriRiservati::Valore1>();  // 5734
  t.Scalare<&R::ValoriRiservati, &RecValoriRiservati::Valore2>();
  t.Rifilato(Codice(G_TESTI, T_CAMPO_AGGIUNTIVO, 0));  // 5736
  for (size_t i = 0; i < NUM_VOCI_TESTATA2; ++i) t.Rifilato(Codice(G_NOMI_TESTATA2, i, 0));  // 5737
  for (size_t i = 0; i < NUM_FIGURE_MODELLO; ++i)  // 5770
    t.Valore(TipoRiga::Intero, Codice(G_FIGURE, i, F_RIEMPIMENTO));
  t.Scalare<&R::StampaDoppiaVert>();  // 5950
  for (size_t k = 1; k < NUM_IMMAGINI_MODELLO; ++k) t.BloccoImmagine(k);
  t.Scalare<&R::StretchDraw>();  // 5969
  t.Scalare<&R::StampaDoppiaOriz>();
  t.Scalare<&R::StampaBollettario>();
  t.Scalare<&R::ImportiIvaCompresa>();
  for (size_t i = 0; i < NUM_FIGURE_MODELLO; ++i) t.Rifilato(Codice(G_NOTE_FIGURE, i, 0));  // 5973
  // LeggiFileModello counts up to this line by itself when it wants the annotations alone, so its
  // number there must change together with this position.
  t.Rifilato(Codice(G_TESTI, T_ANNOTAZIONI, 0));  // 6153
  t.Scalare<&R::FotoArticoli>();                  // 6154
  t.Scalare<&R::FotoX1>();
  t.Scalare<&R::FotoX2>();
  t.Scalare<&R::FotoSpazioSopra>();
  t.Scalare<&R::FotoAltezza>();
  for (size_t i = 0; i < 90; ++i) {  // 6159
    t.Rifilato(Codice(G_TESTI_NOMI_DETTAGLIO, i, 0));
    t.BloccoVoce(G_NOMI_DETTAGLIO, i);
    t.BloccoVoce(G_ARTICOLI, i);
  }
  t.Scalare<&R::NomeCampiArticoli>();  // 8769
  t.Scalare<&R::RigaSeparatrice>();
  t.Scalare<&R::SepX1>();
  t.Scalare<&R::SepX2>();
  t.Scalare<&R::SepSpazioSotto>();
  t.Scalare<&R::SepColore>();
  t.Scalare<&R::CorrezioneCarattere>();
  t.Scalare<&R::StampaCategorie>();
  // Continues lists whose first 90 elements are laid down above. The lists are split over distant
  // parts of the file, so the index ranges of the loops must join without gap or overlap.
  for (size_t i = 90; i < 240; ++i) {  // 8777
    t.BloccoVoce(G_ANAGRAFICA, i);
    t.BloccoVoce(G_COSTANTI, i);
    t.Rifilato(Codice(G_TESTI_COSTANTI, i, 0));
    t.BloccoVoce(G_ARTICOLI, i);
  }
  for (size_t k = 0; k < NUM_IMMAGINI_MODELLO; ++k) {  // 15227
    t.Valore(TipoRiga::Flag, Codice(G_IMMAGINI, k, I_CENTRA_O));
    t.Valore(TipoRiga::Flag, Codice(G_IMMAGINI, k, I_CENTRA_V));
  }
  // Header items and totals run to 60 elements, while the second header list and the detail stop
  // at 33; that is why only two groups appear here.
  for (size_t i = 33; i < 60; ++i) {  // 15235
    t.BloccoVoce(G_TESTATA, i);
    t.BloccoVoce(G_TOTALI, i);
  }
  t.Scalare<&R::StampaAnno>();  // 15991
  t.Scalare<&R::StampaPrefissoN>();
  t.Scalare<&R::CifreNumeroDoc>();
  t.Scalare<&R::EanDettaglio>();
  t.Scalare<&R::EanCifre>();
  t.Scalare<&R::EanX>();
  t.Scalare<&R::EanSopra>();
  t.Scalare<&R::EanAltezza>();
  t.Scalare<&R::EanSpessore>();
  t.Scalare<&R::RiduzioneModulo>();
  t.Scalare<&R::RiduciCaratteri>(TipoRiga::FlagInvertito);
  for (size_t i = 0; i < 33; ++i) {  // 16002
    t.BloccoCodice(G_TESTATA2, i);
    t.BloccoCodice(G_DETTAGLIO, i);
  }
  for (size_t i = 0; i < 60; ++i) {  // 16398
    t.BloccoCodice(G_TESTATA, i);
    t.BloccoCodice(G_TOTALI, i);
  }
  for (size_t i = 0; i < 90; ++i) t.BloccoCodice(G_NOMI_DETTAGLIO, i);  // 17118
  for (size_t i = 0; i < 240; ++i)                                       // 17658
    for (size_t g : {G_ARTICOLI, G_COSTANTI, G_ANAGRAFICA}) t.BloccoCodice(g, i);
  t.Scalare<&R::SpessoreModulo>();  // 21978
  t.Scalare<&R::LunghezzaMaxCodice>();
  for (size_t i = 0; i < 33; ++i) {  // 21980
    t.BloccoPrefisso(G_TESTATA2, i);
    t.BloccoPrefisso(G_DETTAGLIO, i);
  }
  for (size_t i = 0; i < 60; ++i) {  // 22112
    t.BloccoPrefisso(G_TESTATA, i);
    t.BloccoPrefisso(G_TOTALI, i);
  }
  for (size_t i = 0; i < 90; ++i) t.BloccoPrefisso(G_NOMI_DETTAGLIO, i);  // 22352
  for (size_t i = 0; i < 240; ++i)                                         // 22532
    for (size_t g : {G_ARTICOLI, G_COSTANTI, G_ANAGRAFICA}) t.BloccoPrefisso(g, i);
  t.Scalare<&R::PassoAnnotazioni>();  // 23972
  t.Scalare<&R::DifferenziaAnnotazioni>();
  t.Scalare<&R::DettaglioColonne>();
  t.Scalare<&R::NumeroColonne>();
  t.Scalare<&R::LarghezzaColonne>();
  t.Scalare<&R::DecodificaSoloEsente>(TipoRiga::FlagInvertito);  // 23977
  // Compares the count only: a missing line is caught, but two swapped blocks of equal length
  // would pass. The exception reaches whoever first asks for the table, be it a load or a save.
  if (t.Righe() != NUM_RIGHE_MODELLO - 1) throw std::logic_error("tabella del modello di stampa incompleta");
  return tab;
}

const TabellaModello& Tabella() {
  // Built at the first call and then shared. If the construction throws, the static stays
  // uninitialised and the next call tries again.
  static const std::unique_ptr<TabellaModello> tabella = CostruisciTabella();
  return *tabella;
}

// The sink of the writer: reals in the settings files' form (format code 26), texts cleaned.
struct ScrittoreModello {
  std::string Testo_;
  void Riga(const std::string& s) { Testo_ += s, Testo_ += "\r\n"; }
  void Testo(const std::string& s) { Riga(PulisciTesto(s)); }
  void Pulito(const std::string& s) { Riga(PulisciTesto(s)); }
  void Intero(int n) { Riga(std::to_string(n)); }
  void Flag(bool b) { Riga(b ? "1" : "0"); }
  void Reale(double x) { Riga(FormattaRigaReale(x)); }
};

// A blank note of a drawn line tells its direction.
void CompletaNoteFigure(R& m) {
  // Runs after a load, so the words added here become part of the layout and go into the file at
  // the next save. A note that already has text is left alone.
  for (size_t i = 0; i < NUM_FIGURE_MODELLO; ++i) {
    const RecFiguraModello& f = m.FigureModello[i];
    std::string& nota = m.NoteFigure[i];
    if (!TestoVuoto(nota) || f.Spessore <= 0 || f.x1 <= 0 || f.y1 <= 0) continue;
    // The coordinates are compared exactly: x1 = x2 = 20 gives "Verticale", and a slanting line
    // keeps its blank note. Where both pairs are equal the vertical test wins, being first.
    if (f.x1 == f.x2)
      nota = "Verticale";
    else if (f.y1 == f.y2)
      nota = "Orizzontale";
  }
}

// Layouts older than the annotation item print the annotations as the description.
void AggiornaVoceAnnotazioni(R& m) {
  // Zero stands for a step that was not set, so a stored zero cannot survive a load.
  if (m.PassoAnnotazioni == 0) m.PassoAnnotazioni = 3;
  RecParDoc2& nota = m.VociDettaglio[VOCE_ANNOTAZIONI_DETTAGLIO - 1];
  // The item counts as not set when both widths and both x positions are zero; one value other
  // than zero is enough to keep it as read.
  if (nota.Lung1 == 0 && nota.Lung2 == 0 && nota.x1 == 0 && nota.x2 == 0) {
    // Copies the whole item, fonts, colours and prefixes included, then clears the vertical
    // positions so that those of the description are not carried over.
    nota = m.VociDettaglio[VOCE_DESCRIZIONE_DETTAGLIO - 1];
    nota.y1 = 0;
    nota.y2 = 0;
  }
}

// The line that opens a wrong file was read; it is reported and the reader stops.
bool IntestazioneValida(const std::string& riga) { return riga == IntestazioneModello; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading and writing

bool LeggiFileModello(const std::string& percorso, bool soloNote) {
  R& m = ParametriModello;
  // The reset comes before the opening, so a failed load leaves an empty layout, or empty
  // annotations, and not those of the previous file.
  if (soloNote)
    m.Annotazioni.clear();
  else
    AzzeraModello();
  TQorTextFile f;
  if (!f.OpenRead(percorso)) {
    ControllaIoLettura("");
    return false;
  }
  LettoreRighe l(f);
  try {
    if (!IntestazioneValida(l.Testo())) {
      f.Close();
      MostraErrore("File parametri errato");
      return true;
    }
    if (soloNote) {
      for (int n = 2; n < 6153; ++n) l.Testo();
      m.Annotazioni = TogliSpazi(l.Testo());
      f.Close();
      return true;
    }
    // Any exception raised while reading closes the file and goes on to the caller. The layout may
    // then be partly filled, and the completion steps below are not run.
    LeggiRigheTabella(l, m, Tabella().Righe);
  } catch (...) {
    f.Close();
    throw;
  }
  f.Close();
  // Both steps need the full layout: the first looks at figures and notes, which lie far apart in
  // the file, the second at two detail items.
  CompletaNoteFigure(m);
  AggiornaVoceAnnotazioni(m);
  // Reported last, once for the whole file: a malformed value recorded in l.Errore does not stop
  // the load.
  SegnalaDatiErrati(l.Errore, percorso);
  return true;
}

void CaricaModello(const std::string& percorso) { LeggiFileModello(percorso, false); }

// Works through the shared layout, so it also replaces ParametriModello.Annotazioni; the rest of
// the loaded layout is untouched. The result is empty when the file cannot be opened.
std::string LeggiAnnotazioniModello(const std::string& percorso) {
  if (!LeggiFileModello(percorso, true)) return {};
  return ParametriModello.Annotazioni;
}

bool SalvaModello(const std::string& percorso) {
  ScrittoreModello w;
  w.Testo_.reserve(200000);
  // The heading passes through PulisciTesto, while the reader compares it for equality. It must
  // therefore be a text that cleaning leaves unchanged, or the saved file would be refused.
  w.Testo(IntestazioneModello);
  ScriviRigheTabella(w, ParametriModello, Tabella().Righe);
  bool ok = false;
  try {
    ok = ScriviFileArchivio(percorso, w.Testo_, "SalvaModello");
  } catch (const EInOutError&) {
    ok = false;  // written aside: the old layout is whole
  }
  if (!ok) MostraErrore("Impossibile salvare il file " + percorso);
  return ok;
}

// ---------------------------------------------------------------------------------------------
// Captions

namespace {

bool Fattura() { return TipoDocInInsieme(TipiDocFatture); }
bool Ddt() { return TipoDocInInsieme(TipiDocDdt); }
bool Preventivo() { return DocAttivo.TipoDocAttivo == 4; }

// The number is the item's position in VociTestata counted from 1. A "-" marks a position with no
// use for the current document type, so the same number may have a caption for an invoice and none
// for a quotation.
std::string TitoloTestataDocumento(int n) {
  switch (n) {
    case 1: return "Nome destinatario";
    case 2: return "Cont. Nome destinatario";
    case 3: return "Indirizzo destinatario";
    case 4: return "CAP/Città/Pr destinatario";
    case 5: return DocumentoConDestinazione() ? "Nome dest. merce" : "-";
    case 6: return DocumentoConDestinazione() ? "Indirizzo dest. merce" : "-";
    case 7: return DocumentoConDestinazione() ? "Città dest. merce" : "-";
    case 8: return Preventivo() ? "Tipo " + LeggiNomePreventivo() : "Tipo Documento";
    case 9:
      if (Fattura()) return "Numero Fattura";
      if (Ddt()) return "Numero Ddt";
      if (Preventivo()) return "Numero documento trasferito";
      return "Numero riferimento";
    case 10:
      if (Fattura()) return "Data Fattura";
      if (Ddt()) return "Data Ddt";
      return "Data";
    case 11: return "Numero progressivo";
    case 12: return "Legenda codici codifica quantità";
    case 13: return "Numero Pagina";
    case 14: return "Scritta * * * SEGUE * * *";
    case 15: return "Elenco scadenze";
    case 16: return "Sconto forfettario";
    case 17: return "Sconto 1 %";
    case 18: return "Sconro 2 %";
    case 19: return "Sconto 3 %";
    case 20: return NomiSpese.Trasporto;
    case 21: return "IVA trasporto";
    case 22: return NomiSpese.SpeseVarie;
    case 23: return "IVA spese varie";
    case 24: return NomiSpese.SpeseBolli;
    case 25: return Fattura() ? NomiSpese.Contributi + " %" : "-";
    case 26: return Fattura() ? NomiSpese.Ritenuta + " %" : "-";
    case 27: return "Partita IVA";
    case 28: return "Codice Fiscale";
    case 29: return Fattura() && ParametriSys.IvaPerCassaOk ? "Annotazione IVA \"per cassa\"" : "-";
    case 30: return "Utente che ha inserito il doc.";
    case 31: return "Trasporto %";
    case 32: return "CAP destinatario";
    case 33: return "Città destinatario";
    case 34: return "Provincia destinatario";
    default: return "-";
  }
}

// Receipts and till slips share the numbering of the document header but use few of its positions;
// item 5 even changes meaning, from the delivery name to the amount in words or the zone.
std::string TitoloTestataCassa(int n, bool ricevuta) {
  switch (n) {
    case 1: return "Nome";
    case 2: return ricevuta ? "Cont. Nome" : "-";
    case 3: return "Indirizzo";
    case 4: return "Città";
    case 5: return ricevuta ? "Importo in lettere" : "Zona";
    case 9: return "Numero";
    case 10: return "Data";
    case 13: return "Numero Pagina";
    case 14: return "Scritta * * * SEGUE * * *";
    default: return "-";
  }
}

}  // namespace

std::string TitoloVoceTestata(int n) {
  switch (ModelloAttivo.TipoModello) {
    case MODELLO_SCONTRINO: return TitoloTestataCassa(n, false);
    case MODELLO_RICEVUTA: return TitoloTestataCassa(n, true);
    default: return TitoloTestataDocumento(n);
  }
}

std::string TitoloVoceDettaglio(int n) {
  // A receipt has the description as its sole detail item, so everything else is cut off before
  // the switch.
  if (ModelloAttivo.TipoModello == MODELLO_RICEVUTA && n != 2) return "-";
  switch (n) {
    case 1: return "Codice Articolo";
    case 2: return "Descrizione articolo";
    case 3: return "Quantità";
    case 4: return "Unità di misura";
    case 5: return "Prezzo da scontare";
    case 6: return "Aliquota IVA";
    case 7: return "Importo da scontare";
    case 8: return "Prezzo scontato";
    case 9: return "Importo scontato";
    case 10: return "Quantità codificata";
    case 11: return "Sconto 1 %";
    case 12: return "Sconto 2 %";
    case 13: return "Sconto 3 %";
    case 14: return "Sconto effettivo %";
    case 15: return "Quantità in lettere";
    case 16: return "Numero di Colli";
    case 17: return "Importo scontato in " + TestoValutaLire();
    case 18:
      // The layout can give this item its own name, so the caption depends on the layout loaded at
      // the moment of the call.
      return TestoVuoto(ParametriModello.CampoAggiuntivoDettaglio) ? "Campo aggiuntivo dettaglio"
                                                                     : ParametriModello.CampoAggiuntivoDettaglio;
    case 19: return "Sconto diversificato (20+15)";
    case 20: return "Importo IVA compresa";
    // The category numbers do not follow the item numbers: 27 takes category 6, while 28, 29 and
    // 30 take 3, 4 and 5.
    case 27: return LeggiTitoloCategoria(6);
    case 28: return LeggiTitoloCategoria(3);
    case 29: return LeggiTitoloCategoria(4);
    case 30: return LeggiTitoloCategoria(5);
    case 31: return "Annotazioni nel dettaglio";
    default: return "-";
  }
}

std::string TitoloVoceTotali(int n) {
  if (ModelloAttivo.TipoModello == MODELLO_RICEVUTA && n != 15) return "-";
  // A till slip admits just the listed totals. The VAT groups 1 to 12 are not among them, so this
  // test must come before the one that names them.
  if (ModelloAttivo.TipoModello == MODELLO_SCONTRINO &&
      !((n >= 13 && n <= 18) || (n >= 20 && n <= 22) || n == 24 || n == 25))
    return "-";
  if (n >= 1 && n <= 12) {
    // The twelve items are four groups of three: rate, taxable amount, tax. For n = 8, (8 - 1) % 3
    // = 1 picks "Totale imponibile " and (8 - 1) / 3 + 1 = 3 gives "Totale imponibile 3".
    static const char* const voci[3] = {"Aliquota IVA ", "Totale imponibile ", "Totale imposta "};
    return voci[(n - 1) % 3] + std::to_string((n - 1) / 3 + 1);
  }
  if (n >= 30 && n <= 33) return "Descrizione IVA " + std::to_string(n - 29);
  switch (n) {
    case 13: return "TOTALE imponibile";
    case 14: return "TOTALE imposta";
    case 15: return "TOTALE documento";
    case 16: return "TOTALE Sconto";
    case 17: return "Sconto cumulativo %";
    case 18: return "TOTALE IVA esente";
    case 19: return "Totale Numero Colli";
    case 20: return "TOTALE in " + TestoValutaLire();
    case 21: return "TOTALE Lordo";
    case 22: return "TOTALE Netto";
    case 23: return "TOTALE Merce";
    case 24: return "TOTALE imponibile in " + TestoValutaLire();
    case 25: return "TOTALE imposta in " + TestoValutaLire();
    case 26: return "TOTALE " + NomiSpese.Contributi;
    case 27: return "TOTALE " + NomiSpese.Ritenuta;
    case 28: return "Totale con Rit.Acc.";
    case 29: return "Totale Peso";
    case 34: return "Quantità Totale";
    case 35: return "Acconti a detrarre";
    default: return "-";
  }
}

std::string TitoloDomandaTestata(int n) {
  if (n < 1 || n > NUM_VOCI_TESTATA2) return "-";
  const R& m = ParametriModello;
  // Three blank names at the start are taken to mean that the layout names none of its questions.
  // The captions of the document settings then stand in, up to the number of questions in use;
  // beyond it the layout's own name is returned, even if blank.
  const bool senzaNomi = TestoVuoto(m.NomiTestata2[0]) && TestoVuoto(m.NomiTestata2[1]) && TestoVuoto(m.NomiTestata2[2]);
  if (senzaNomi && n <= ContaDomandeTestata())
    return ParametriDocumento.DatiTestataDoc[static_cast<size_t>(n - 1)].DidascaliaDato;
  return m.NomiTestata2[static_cast<size_t>(n - 1)];
}

std::string NomeCampoArchivio(const RecArchivio* archivio, int n) {
  // A null archive is allowed and gives "-", the same as a field without a name.
  const std::string nome = archivio ? LeggiNomeCampo(archivio, n) : std::string();
  return nome.empty() ? "-" : nome;
}

void CaricaNomiSpese() {
  CaricaParametriMulti();
  // Sales and purchases have separate lists of names, and the choice is made at the time of the
  // call. After a change of document type this must run again, or the captions keep the old names.
  std::string testo = DocumentoVendita() ? ParametriMulti.NomiSpeseVendite : ParametriMulti.NomiSpeseAcquisti;
  RecNomiSpese predefiniti;
  // This order is the order of the fields in the settings text, and the array of defaults must
  // follow it position by position. Withholding comes before contributions here.
  std::string* nomi[5] = {&NomiSpese.Trasporto, &NomiSpese.SpeseVarie, &NomiSpese.SpeseBolli, &NomiSpese.Ritenuta,
                          &NomiSpese.Contributi};
  const std::string* standard[5] = {&predefiniti.Trasporto, &predefiniti.SpeseVarie, &predefiniti.SpeseBolli,
                                    &predefiniti.Ritenuta, &predefiniti.Contributi};
  for (int i = 0; i < 5; ++i) {
    // Each pass takes the next field out of the local copy of the text. A blank field falls back
    // to the default, so a name is not left over from an earlier call.
    const std::string nome = TogliSpazi(EstraiCampo(testo));
    *nomi[i] = TestoVuoto(nome) ? *standard[i] : nome;
  }
}

// Takes the header captions from a layout file into the document settings. A blank name does
// nothing; otherwise the file is loaded into ParametriModello and stays there as the current
// layout.
void CopiaNomiCampiModello(const std::string& nomeModello, const std::string& estensione) {
  if (TestoVuoto(nomeModello)) return;
  CaricaModello(UnisciPercorso(Cartelle.CartellaDocumenti, ImpostaEstensione(TogliSpazi(nomeModello), estensione)));
  std::string titoli[NUM_DATI_TESTATA_DOC];
  // All captions first: each may read the titles it is about to replace.
  for (int n = 1; n <= NUM_DATI_TESTATA_DOC; ++n) titoli[n - 1] = CopiaTesto(TitoloDomandaTestata(n), 1, 20);
  // The titles were cut to 20 characters above, and they replace the captions in the settings in
  // memory.
  for (int n = 0; n < NUM_DATI_TESTATA_DOC; ++n) ParametriDocumento.DatiTestataDoc[n].DidascaliaDato = titoli[n];
}

// Lets other code call CopiaNomiCampiModello through ServiziStampaDoc without depending on this
// module. It must run before that entry is used.
void RegistraServiziModello() { ServiziStampaDoc.CaricaNomiCampiModello = CopiaNomiCampiModello; }

// ---------------------------------------------------------------------------------------------
// Figures and the editor's clipboard files

std::string NomeTipoFigura(int tipo) {
  switch (tipo) {
    case 1: return "1-Rettangolo";
    case 2: return "2-Linea";
    case 3: return "3-Rettangolo arrotondato";
    case 4: return "4-Ellisse";
    case 5: return "5-Rettangolo pieno";
    case 6: return "6-Rettangolo arrotondato pieno";
    default: return {};
  }
}

// "3-Rettangolo arrotondato" gives 3. An empty caption, which is what NomeTipoFigura returns for
// an unknown kind, gives 0, as does one that does not start with a digit; the range of kinds is
// not checked.
int LeggiTipoFigura(const std::string& didascalia) {
  if (didascalia.empty() || didascalia[0] < '0' || didascalia[0] > '9') return 0;
  return didascalia[0] - '0';
}

// The three detail grids share one file, so what is copied in one can be pasted in another. The
// scheme grid has its own, and all remaining grids use the common one.
std::string NomeFileAppunti(int griglia) {
  switch (griglia) {
    case GRIGLIA_SCHEMA: return UnisciCartellaPdf("AppModPdpSch.tmp");
    case GRIGLIA_DETTAGLIO:
    case GRIGLIA_NOMI_DETTAGLIO:
    case GRIGLIA_ARTICOLI: return UnisciCartellaPdf("AppModPdpDet.tmp");
    default: return UnisciCartellaPdf("AppModPdp.tmp");
  }
}
