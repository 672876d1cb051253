/*
 * Puts the chosen elements of an archive in a grid and prints them from there, writes them to a
 * text file or passes the archive to other print windows. The entry functions run the search,
 * narrow the linked ELEM list through ValidoSel and open the form, whose Prepara must run before
 * it is shown. A string of S and N, one character per grid column, carries the column choice
 * between the check list, the print engines, the file writer and the kept settings. The vector
 * campi_ runs parallel to the grid's columns and has to move with them.
 */
#include "printing/qoStAnag.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <set>
#include <string_view>
#include <utility>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltStampe.h"
#include "archive/qoServAnag.h"
#include "archive/qoServLett.h"
#include "archive/qoglArch.h"
#include "archive/qoglProd.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qoLarCol.h"
#include "common/qoMessagg.h"
#include "common/qoNonDisp.h"
#include "common/qoServStampa.h"
#include "common/qoServizi.h"
#include "common/qoTestoTemp.h"
#include "common/qolibDate.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "printing/qoStAnagForm.h"

// Outlives the window: the file options are loaded from here when it is prepared and stored back
// when it closes or a file is written, and the last sorted column and its direction stay for the
// next window.
RecStatoStAnag StatoStAnag;

namespace qoStAnag {

void AzzeraStatoStAnag() { StatoStAnag = RecStatoStAnag{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoStAnag);

// The position in this list is the stored Delimitatore value and also the index into
// kTestiDelimitatori, so the two arrays and the kDel constants must change together.
constexpr const char* kDelimitatori[] = {"niente",        ", virgola",    "  tabulazione", "; punto e virgola",
                                         ": due punti",   "  spazio",     "$ dollaro",     "# cancelletto",
                                         "@ chiocciola",  "|  barra",     "invio",         "Altro"};
// The last two entries are empty because they are handled apart: "invio" by ComponiAnagraficaFile,
// which ends each field with a line break, and "Altro" by TestoDelimitatore, which returns the
// typed text.
constexpr const char* kTestiDelimitatori[] = {"", ",", "\t", ";", ":", " ", "$", "#", "@", "|", "", ""};
constexpr const char* kQualificatori[] = {"", "'", "\""};

// The help page of a kind of list (kind 0 by the archive).
std::string PaginaGuida(const RecArchivio* a, int tipo) {
  // The kind of list is looked at first; a plain list falls through to the archive type, so only
  // then is a read.
  switch (tipo) {
    case kStAnagSottoscorta: return "anagrafica\\sottoscorta.html";
    case kStAnagDistinte: return "magazzino\\stampa_art_distintabase.html";
    case kStAnagListini: return "magazzino\\stampa_listino_pers.html";
    default: break;
  }
  switch (a->TipoArc7) {
    case AArticoli78: return "anagrafica\\stampa_articoli.html";
    case AClienti7: return "anagrafica\\stampa_clienti.html";
    case AFornitori7: return "anagrafica\\stampa_fornitori.html";
    default: return "anagrafica\\stampa_elementi.html";
  }
}

// The kept column choice of the list: the items' for kinds 1 to 3 and the items archive.
std::string& SceltaKind(const RecArchivio* a, int tipo) {
  // The result is a reference into the kept settings: Prepara reads the choice through it and
  // FormClose assigns through it. Returning a copy would lose what the user chose.
  if (tipo != kStAnagElenco || a->TipoArc7 == AArticoli78) return UltColonne.ColonneStAnag;
  switch (a->TipoArc7) {
    case AClienti7: return UltColonne.ColonneStAnag2;
    case AFornitori7: return UltColonne.ColonneStAnag3;
    default: return UltStAnag.StAnagVal1;
  }
}

// The window through its hook (which tests of the callers fake), or at once without it.
void Apri(RecArchivio* a, int tipo) {
  if (ApriStampaAnagrafica)
    ApriStampaAnagrafica(a, tipo);
  else
    ApriFinestraStampaAnagrafica(a, tipo);
}

using F = TFormStAnag;
constexpr DatiFinestra kFinestra{.Nome = "FormStAnag", .Caption = "Stampa Anagrafica", .Larghezza = 860,
                                 .Altezza = 540, .Posizione = poScreenCenter};
constexpr int kB = 84, kH = 25;

constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alBottom, 40),
    Ctrl<&F::Button_Stampa>("Stampa", 8, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Ordina>("Ordina", 98, 8, 110, kH).Su<&F::Panel1>().Clic<&F::Button_OrdinaClick>(),
    Ctrl<&F::Button_Etichette>("Etichette", 214, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_EtichetteClick>(),
    Ctrl<&F::Button_Moduli>("Moduli", 304, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_ModuliClick>(),
    Ctrl<&F::Button_Lettere>("Lettere", 394, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_LettereClick>(),
    Ctrl<&F::Button_Help>("Help", 676, 8, kB, kH).Su<&F::Panel1>().Clic<&F::Button_HelpClick>(),
    Ctrl<&F::Button_Fine>("Fine", 766, 8, kB, kH).Su<&F::Panel1>().Con([](TButton& b) {
      b.ModalResult = mrCancel;
      b.Cancel = true;
    }),

    Ctrl<&F::Panel_Campi>().Allinea(alRight, 220),
    Ctrl<&F::Label_Campi>("Campi da Stampare", 8, 6, 200, 13)
        .Su<&F::Panel_Campi>()
        .Suggerisce("Seleziona o deseleziona tutti i campi")
        .Clic<&F::Label_CampiClick>(),
    Ctrl<&F::CheckListBox_Campi>(nullptr, 8, 24, 204, 300)
        .Su<&F::Panel_Campi>()
        .Al<&TCheckListBox::OnClickCheck, &F::CheckListBox_CampiClickCheck>(),
    Ctrl<&F::Button_Deseleziona>("Deseleziona", 8, 330, 100, kH)
        .Su<&F::Panel_Campi>()
        .Clic<&F::Button_DeselezionaClick>(),
    Ctrl<&F::Label_Totale>("", 8, 362, 204, 30).Su<&F::Panel_Campi>().Con([](TLabel& l) { l.WordWrap = true; }),
    Ctrl<&F::CheckBox_Descrizione>("descriz. campi intera", 8, 398, 200, 17)
        .Su<&F::Panel_Campi>()
        .Clic<&F::CheckBox_DescrizioneClick>(),
    Ctrl<&F::Label_Interlinea>("interlinea", 8, 426, 110, 13).Su<&F::Panel_Campi>(),
    Ctrl<&F::Edit_Interlinea>(nullptr, 124, 422, 50, 21).Su<&F::Panel_Campi>(),
    Ctrl<&F::Label_DimCar>("dimesione car.", 8, 452, 110, 13).Su<&F::Panel_Campi>(),
    Ctrl<&F::Edit_DimCar>(nullptr, 124, 448, 50, 21).Su<&F::Panel_Campi>(),
    Ctrl<&F::CheckBox_Tabellare>("Stampa Tabellare", 8, 476, 200, 17).Su<&F::Panel_Campi>(),

    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabSheet_Dati>("Dati"),
    Ctrl<&F::TabSheet_File>("Stampa su File"),
    Ctrl<&F::StringGrid1>()
        .Allinea(alClient)
        .Con([](TStringGrid& g) {
          g.FixedCols = 1;
          g.FixedRows = 1;
          // Cells can be edited and columns dragged, and the file writer takes its values from the
          // grid, so it sees both changes. Dragging also calls for StringGrid1ColumnMoved, which
          // keeps campi_ in step.
          g.Options = g.Options | goEditing | goColMoving | goColSizing;
        })
        .Clic<&F::StringGrid1Click>(),

    Ctrl<&F::CheckBox_NomiCampo>("Nomi campo nella prima riga", 8, 10, 300, 17),
    Ctrl<&F::CheckBox_UnicaRiga>("Tutti gli  elementi su un unica riga", 8, 32, 300, 17),
    Ctrl<&F::CheckBox_Minimizza>("Minimizzare la dim. dei campi", 8, 54, 300, 17),
    Ctrl<&F::RadioGroup_Formato>(" Formato ", 8, 80, 600, 62)
        .Con([](TRadioGroup& g) {
          g.Items.Add("Delimitato. I campi sono separati con un carattere (virgola, tabulazione ecc.)");
          g.Items.Add("A larghezza fissa. I campi sono allineati in colonne utilizzando spazi.");
        })
        .Clic<&F::FileCambiatoClick>(),
    Ctrl<&F::RadioGroup_Qualificatore>(" Qualificatore di testo ", 8, 150, 150, 90).Con([](TRadioGroup& g) {
      for (const char* s : {"{nessuno}", "'", "\""}) g.Items.Add(s);
    }),
    Ctrl<&F::RadioGroup_Delimitatore>(" Delimitatore di campo ", 170, 150, 438, 160)
        .Con([](TRadioGroup& g) {
          g.Columns = 3;
          for (const char* s : kDelimitatori) g.Items.Add(s);
        })
        .Clic<&F::FileCambiatoClick>(),
    Ctrl<&F::Edit_Altro>(nullptr, 520, 316, 88, 21),
    Ctrl<&F::Label_NomeFile>("Nome file", 8, 350, 80, 13),
    Ctrl<&F::Edit_NomeFile>(nullptr, 90, 346, 420, 21).Al<&TEdit::OnChange, &F::FileCambiatoClick>(),
    Ctrl<&F::Button_Sfoglia>("Sfoglia ...", 518, 344, 90, kH).Clic<&F::Button_SfogliaClick>(),
    Ctrl<&F::Button_StampaFile>("Stampa su file", 90, 380, 140, kH).Clic<&F::Button_StampaFileClick>(),
};

}  // namespace qoStAnag

// ---------------------------------------------------------------------------------------------
// The list without the window

std::string TestoDelimitatore(int delimitatore, const std::string& altro) {
  // Tested before the range check, since the typed delimiter has no text in the table. It may be
  // several characters long or empty; an index outside the table gives no delimiter.
  if (delimitatore == kDelAltro) return altro;
  if (delimitatore < 0 || delimitatore > kDelAltro) return "";
  return qoStAnag::kTestiDelimitatori[delimitatore];
}

// Entry c of the result is the field number shown in grid column c. Entry 0 is 0 and stands for
// the row-number column, so a null archive still yields one column.
std::vector<int> CampiColonneAnagrafica(const RecArchivio* a) {
  std::vector<int> campi{0};
  if (!a) return campi;
  const int attivi = a->AritaAtt2_0Ana1Ric[0];
  for (int p = 1; p <= attivi && p <= MaxCampiArchivio; ++p) {
    // A position whose field number lies outside 1..Arita is left out, so there can be fewer
    // columns than active positions: five positions with one of them 0 give four fields plus the
    // number column.
    const int n = a->DatiCampi[static_cast<size_t>(p)].CorrDaAttANum21_0Ana1Ric[0];
    if (n >= 1 && n <= a->Arita) campi.push_back(n);
  }
  return campi;
}

void RiempiGrigliaAnagrafica(TStringGrid& g, const RecArchivio* a) {
  const std::vector<int> campi = CampiColonneAnagrafica(a);
  // The count only sizes the reservation; the rows really written are counted by n in the loop
  // below, which skips the same unselected elements.
  const int righe = a ? ContaValidoSel(a->PElemtr) : 0;
  std::vector<std::vector<std::string>> colonne(campi.size());
  for (auto& c : colonne) c.reserve(static_cast<size_t>(righe) + 1);
  colonne[0].push_back("N.");
  for (size_t c = 1; c < campi.size(); ++c) colonne[c].push_back(LeggiNomeCampo(a, campi[c]));
  int n = 0;
  std::string campo;
  for (const ELEM* e = a ? a->PElemtr : nullptr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    colonne[0].push_back(std::to_string(++n));
    for (size_t c = 1; c < campi.size(); ++c) {
      EstraiCampoRecordTrim(a, e->STR_ELEM.s, campi[c], campo);
      colonne[c].push_back(campo);
    }
  }
  // The cells were gathered column by column so that the whole table can be moved into the grid in
  // one call.
  g.SetAllCells(std::move(colonne));
  // Row 0 holds the headings, so three elements need four rows. At least two are kept because a
  // fixed row must have an ordinary row under it; an empty list shows one blank row.
  g.RowCount = std::max(2, n + 1);
}

// Gives one width per grid column, in bytes, leaving 0 for columns not marked S. With minimizza it
// is the longest text, at least 3, with the heading counted when titoli is set: cells "12" and
// "1250,00" give 7. Otherwise a field column takes the field's declared length and the number
// column 5.
std::vector<int> CalcolaLarghezzeCampi(const TStringGrid& g, const RecArchivio* a, const std::vector<int>& campi,
                                       const std::string& scelta, bool minimizza, bool titoli, int ultimaRiga) {
  std::vector<int> l(static_cast<size_t>(g.ColCount), 0);
  for (int c = 0; c < g.ColCount; ++c) {
    if (c >= static_cast<int>(scelta.size()) || scelta[static_cast<size_t>(c)] != 'S') continue;
    if (minimizza) {
      int m = 3;
      for (int r = titoli ? 0 : 1; r <= ultimaRiga; ++r) m = std::max(m, static_cast<int>(g.Cells(c, r).size()));
      l[static_cast<size_t>(c)] = m;
    } else if (c == 0) {
      l[0] = 5;
    } else if (c < static_cast<int>(campi.size()) && campi[static_cast<size_t>(c)] >= 1) {
      // The archive is read only for columns that hold a real field, so a field list consisting of
      // just the 0 entry works with a null archive too.
      l[static_cast<size_t>(c)] = a->DatiCampi[static_cast<size_t>(campi[static_cast<size_t>(c)])].LunghCampo;
    }
  }
  return l;
}

namespace qoStAnag {

// The list's text, handed to `scarica` in pieces of about a megabyte (and the rest at the end), so
// a long list is written as it is made instead of held whole.
void ComponiAnagraficaFile(const TStringGrid& g, const RecStatoStAnag& s, const std::string& scelta,
                           const std::vector<int>& larghezze, int interlinea, int ultimaRiga,
                           const std::function<void(std::string&)>& scarica) {
  // This is 1,048,576 bytes. The size is tested after a whole row, so a piece can run over it by
  // the length of the last row.
  constexpr size_t kPezzo = 1 << 20;
  const bool invio = s.Delimitatore == kDelInvio;
  const std::string delim = invio ? "" : TestoDelimitatore(s.Delimitatore, s.AltroDelimitatore);
  const bool fisso = s.Formato == 1;
  // The clamp keeps a stored index inside the table. Fixed width needs no qualifier, because there
  // the position of a field tells where it ends.
  const std::string q = fisso ? "" : qoStAnag::kQualificatori[std::clamp(s.Qualificatore, 0, 2)];
  const std::string dopoCampo = invio ? "\r\n" : delim;
  // What each character becomes in a delimited value: 0 itself, 1 a blank (the delimiter's
  // characters; none for the blank delimiter in fixed width), 2 doubled (the qualifier, so an
  // import reads the value back whole).
  unsigned char trattamento[256] = {};
  if (!(fisso && s.Delimitatore == kDelSpazio))
    for (unsigned char c : delim) trattamento[c] = 1;
  // When delimiter and qualifier share a character, blanking wins and it is not doubled. With ; as
  // delimiter and the double quote as qualifier, the value 5";X is written as "5"" X".
  if (!q.empty() && trattamento[static_cast<unsigned char>(q[0])] == 0) trattamento[static_cast<unsigned char>(q[0])] = 2;
  std::vector<int> colonne;
  for (int c = 0; c < g.ColCount && c < static_cast<int>(scelta.size()); ++c)
    if (scelta[static_cast<size_t>(c)] == 'S') colonne.push_back(c);
  // Ordinary columns are read straight from their cells: a call per cell was a good part of a long list.
  std::vector<const std::vector<std::string>*> dirette;
  // A null entry marks a column without cells to read directly; the row loop then asks g.Cells for
  // the value.
  for (int c : colonne) dirette.push_back(g.CelleColonna(c));
  // Raised to 0 before the conversion, since a negative count would become a huge unsigned one.
  const size_t righeGriglia = static_cast<size_t>(std::max(0, static_cast<int>(g.RowCount)));
  const std::string vuota;
  // The text is written in place into a buffer kept larger than what is in it, and handed on
  // each time it passes kPezzo.
  std::string out(kPezzo + (1 << 16), '\0');
  size_t n = 0;
  // Makes room for k bytes after the n already written and returns where they go, without
  // advancing n. Growing can move the buffer, so a pointer from an earlier call must not be used
  // after a new one.
  const auto posto = [&out, &n](size_t k) {
    if (n + k > out.size()) out.resize(std::max(2 * out.size(), n + k));
    return out.data() + n;
  };
  // The text passed in must not lie inside out, because posto may reallocate the buffer before the
  // copy.
  const auto aggiungi = [&posto, &n](std::string_view t) {
    std::memcpy(posto(t.size()), t.data(), t.size());
    n += t.size();
  };
  // The qualifier (none or one character) and a short delimiter are stored by hand: a call to
  // copy one or two bytes, three times a cell, cost more than the cell's own characters.
  const char qc = q.empty() ? '\0' : q[0];
  const size_t nq = q.size();
  // Covers the line break and the one-character delimiters of the table; a longer typed delimiter
  // goes through aggiungi instead.
  const bool dopoCorto = dopoCampo.size() <= 2;
  const char d0 = dopoCampo.size() > 0 ? dopoCampo[0] : '\0';
  const char d1 = dopoCampo.size() > 1 ? dopoCampo[1] : '\0';
  const size_t nd = dopoCampo.size();
  constexpr size_t kAvanti = 16;  // rows
  // A value is read eight characters at a time: a word with none of the characters to treat is
  // copied whole, which is nearly every word of a list. The test of a word takes one mask per
  // character to treat; past four of them every character is looked up.
  std::vector<uint64_t> speciali;
  // Multiplying repeats the byte in all eight positions: a semicolon, 0x3B, becomes
  // 0x3B3B3B3B3B3B3B3B, ready to be compared with eight characters at once.
  for (int c = 0; c < 256; ++c)
    if (trattamento[c] != 0) speciali.push_back(0x0101010101010101ULL * static_cast<unsigned>(c));
  // Must be decided before the resize below, which cuts a longer list to four: with five
  // characters to treat, the masks would miss one and a word holding it would be copied unchanged.
  const bool aParole = speciali.size() <= 4;
  // Fewer than four: the first repeated (none: a zero byte, only ever a needless slow word).
  speciali.resize(4, speciali.empty() ? 0 : speciali[0]);
  const uint64_t s0 = speciali[0], s1 = speciali[1], s2 = speciali[2], s3 = speciali[3];
  // True when some byte of x is zero. Subtracting 1 from a zero byte gives 0xFF, whose top bit
  // survives the mask, while 0x41 gives 0x40 and leaves nothing. Since w ^ s0 has a zero byte
  // wherever w holds that character, parolaPulita finds all four characters with four such tests.
  const auto haZero = [](uint64_t x) { return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0; };
  const auto parolaPulita = [&](uint64_t w) {
    return !(haZero(w ^ s0) || haZero(w ^ s1) || haZero(w ^ s2) || haZero(w ^ s3));
  };
  // Writes one or two bytes and returns the position after them, so the output can grow to twice
  // the input; the caller must have reserved that much.
  const auto trattaCarattere = [&trattamento](char ch, char* p) {
    switch (trattamento[static_cast<unsigned char>(ch)]) {
      case 0: *p++ = ch; break;
      case 1: *p++ = ' '; break;
      default: *p++ = ch, *p++ = ch; break;
    }
    return p;
  };
  // The value v[0..n) treated into p (room for 2n characters); the end of what was written.
  const auto Tratta = [&](const char* v, size_t n, char* p) {
    size_t i = 0;
    // At least eight characters are required, because the tail step reads the word starting at v +
    // n - 8, which for a shorter value would lie before its beginning.
    if (aParole && n >= 8) {
      uint64_t w;
      for (; i + 8 <= n; i += 8) {
        // Copied rather than read through a cast pointer, since the text need not be aligned for a
        // 64-bit read.
        std::memcpy(&w, v + i, 8);
        if (parolaPulita(w)) {
          std::memcpy(p, &w, 8);
          p += 8;
        } else {
          for (size_t k = 0; k < 8; ++k) p = trattaCarattere(v[i + k], p);
        }
      }
      // The last characters: the word ending with the value, when it is clean, over the part
      // of it already written (those characters were clean too, so they went out unchanged).
      if (i < n) {
        // With 11 characters the loop stops at i = 8 and three are left. The word v[3..11) is then
        // stored at p - 5, rewriting five characters with themselves and adding the last three,
        // and the end is p + 3.
        std::memcpy(&w, v + n - 8, 8);
        if (parolaPulita(w)) {
          std::memcpy(p - (8 - (n - i)), &w, 8);
          return p + (n - i);
        }
      }
    }
    // Takes what the word path leaves: short values, a tail with a character to treat, and whole
    // values when there are more than four such characters.
    for (; i < n; ++i) p = trattaCarattere(v[i], p);
    return p;
  };
  std::string cella;
  // Row 0 is the heading row, so starting there is what puts the field names at the top of the
  // file.
  for (int r = s.NomiCampoOk ? 0 : 1; r <= ultimaRiga; ++r) {
    // The extra line breaks come before the row, the first one included: an interlinea of 1 adds
    // none and 3 adds two.
    for (int k = 1; k < interlinea; ++k) aggiungi("\r\n");
    for (size_t k = 0; k < colonne.size(); ++k) {
      const int c = colonne[k];
      const std::vector<std::string>* d = dirette[k];
      const size_t rr = static_cast<size_t>(r);
      // A column may hold fewer cells than the grid has rows, or more; a row beyond either bound
      // is written as an empty text.
      const std::string& v = !d ? g.Cells(c, r) : rr < righeGriglia && rr < d->size() ? (*d)[rr] : vuota;
      // The cells of the rows ahead are asked of memory now, so they are there when their turn
      // comes: the strings and their texts, read once each, left the loop waiting on memory.
      if (d && rr + kAvanti < d->size()) {
        __builtin_prefetch(&(*d)[rr + kAvanti]);
        // The text is asked for only 4 rows ahead, against 16 for the string object, because its
        // address is read from that object, which should have arrived by then.
        __builtin_prefetch((*d)[rr + kAvanti / 4].data());
      }
      if (fisso) {
        cella.assign(v);
        for (char& ch : cella)
          if (trattamento[static_cast<unsigned char>(ch)] == 1) ch = ' ';
        // A column missing from larghezze gets width 0, so a short vector is not read past its
        // end.
        const int w = c < static_cast<int>(larghezze.size()) ? larghezze[static_cast<size_t>(c)] : 0;
        aggiungi(AllineaSinistra(TogliSpazi(cella), w));
      } else {
        // Worst case: each character doubled, two qualifiers and two delimiter bytes. The room is
        // needed even without them, because the bytes are stored unconditionally.
        char* p = posto(2 * v.size() + 4);
        *p = qc;
        p += nq;
        p = Tratta(v.data(), v.size(), p);
        *p = qc;
        p += nq;
        // Both bytes are stored whatever the delimiter's length, and p advances only by nd; a
        // surplus byte is overwritten by what follows or cut off by the resize before the text is
        // handed on.
        if (dopoCorto) {
          p[0] = d0;
          p[1] = d1;
          p += nd;
          n = static_cast<size_t>(p - out.data());
          continue;
        }
        n = static_cast<size_t>(p - out.data());
      }
      // Reached by fixed-width fields and by those with a delimiter longer than two bytes. Either
      // way the delimiter follows the last field of a row as well.
      aggiungi(dopoCampo);
    }
    // With the line-break delimiter the last field has already ended the line, so another break
    // would leave an empty line after each row.
    if (!s.UnicaRigaOk && !invio) aggiungi("\r\n");
    // The buffer is cut to the text it holds before the call, as the receiver takes the string's
    // size for the text's length. It is then given its working size again and filled from the
    // start.
    if (n >= kPezzo) {
      out.resize(n);
      scarica(out);
      out.resize(kPezzo + (1 << 16));
      n = 0;
    }
  }
  // A list with no text at all does not call scarica, so the file writer leaves an empty file.
  if (n > 0) {
    out.resize(n);
    scarica(out);
  }
}

}  // namespace qoStAnag

std::string TestoAnagraficaFile(const TStringGrid& g, const RecStatoStAnag& s, const std::string& scelta,
                                const std::vector<int>& larghezze, int interlinea, int ultimaRiga) {
  std::string testo;
  // The pieces are joined in the order they are handed over, giving the same text the file version
  // writes.
  qoStAnag::ComponiAnagraficaFile(g, s, scelta, larghezze, interlinea, ultimaRiga,
                                  [&testo](std::string& pezzo) { testo += pezzo; });
  return testo;
}

bool StampaAnagraficaFile(const std::string& nomeFile, const TStringGrid& g, const RecStatoStAnag& s,
                          const std::string& scelta, const std::vector<int>& larghezze, int interlinea,
                          int ultimaRiga) {
  const std::string nome = AggiungiEstensione(nomeFile, "txt");
  TFileAside f;
  bool ok = f.Create(nome);
  if (ok)
    qoStAnag::ComponiAnagraficaFile(g, s, scelta, larghezze, interlinea, ultimaRiga, [&](std::string& pezzo) {
      // After a failed write ok stays false and later pieces are skipped. The composer has no way
      // to be stopped and still runs to the end.
      ok = ok && f.Write(pezzo.data(), pezzo.size());
    });
  // The && and || order matters: Commit is tried only when creation and all writes succeeded.
  if (!ok || !f.Commit()) {
    ScriviLogDebug("StampaSuFile Errore IO", f.LastError());
    MostraErrore("Impossibile scrivere il file " + nome);
    return false;
  }
  OpzioniGriglie.NomeFileCreato = nome;
  MostraMessaggio("Stampa su file terminata");
  return true;
}

// Same file steps as StampaAnagraficaFile, for a text that is already whole in memory.
bool ScriviAnagraficaFile(const std::string& nomeFile, const std::string& testo) {
  const std::string nome = AggiungiEstensione(nomeFile, "txt");
  TFileAside f;
  if (!f.Create(nome) || !f.Write(testo.data(), testo.size()) || !f.Commit()) {
    ScriviLogDebug("StampaSuFile Errore IO", f.LastError());
    MostraErrore("Impossibile scrivere il file " + nome);
    return false;
  }
  OpzioniGriglie.NomeFileCreato = nome;
  MostraMessaggio("Stampa su file terminata");
  return true;
}

void OrdinaGrigliaAnagrafica(TStringGrid& g, int colonna, int ultimaRiga, int tipoCampo, bool crescente) {
  // Row 0 is the heading and stays out of the sort, so fewer than two data rows leave nothing to
  // order.
  if (colonna < 0 || colonna >= g.ColCount || ultimaRiga < 2) return;
  const int n = ultimaRiga;
  std::vector<std::string> chiavi(static_cast<size_t>(n));
  for (int r = 1; r <= n; ++r) {
    const std::string& v = g.Cells(colonna, r);
    // Keys are worked out once per row instead of at each comparison. A date is turned into its
    // code, because comparing dates as displayed would not follow the calendar.
    chiavi[static_cast<size_t>(r - 1)] = tipoCampo == 2 ? ConvertiDataInCodice(v) : v;
  }
  // Kind 0 compares as text; the others, converted dates included, compare as numbers.
  const bool numerico = tipoCampo != 0;
  std::vector<int> ordine(static_cast<size_t>(n));
  // Sorting moves these offsets from row 1, not the rows: keys 30, 10, 20 in ascending order turn
  // 0, 1, 2 into 1, 2, 0. MoveRows then rearranges the grid in one go.
  std::iota(ordine.begin(), ordine.end(), 0);
  // A row moves only before a row it strictly precedes, as the neighbour swaps of the old sort did.
  std::stable_sort(ordine.begin(), ordine.end(), [&](int x, int y) {
    return ConfrontaTesti(numerico, crescente, chiavi[static_cast<size_t>(x)], chiavi[static_cast<size_t>(y)]);
  });
  // The row numbers stay in place.
  std::vector<std::string> numeri(static_cast<size_t>(n));
  // Saved before MoveRows, which takes column 0 along with the rest of the row; written back
  // afterwards so that the numbers still read from the top.
  for (int r = 1; r <= n; ++r) numeri[static_cast<size_t>(r - 1)] = g.Cells(0, r);
  g.MoveRows(1, ordine);
  for (int r = 1; r <= n; ++r) g.Cells(0, r) = numeri[static_cast<size_t>(r - 1)];
}

bool SelezionaSottoscorta(RecArchivio* a, bool filtro) {
  if (!filtro) return true;
  const int campoMinimo = TrovaCampoDef(a, 12);
  // Field 68 is used only when GestImpegnatoOk is set and the archive has it; otherwise field 22
  // supplies the quantity. A result of 0 from the lookup means the field is missing.
  const int campoQuantita =
      ParametriSys.GestImpegnatoOk && EsisteCampoDef(a, 68) ? TrovaCampoDef(a, 68) : TrovaCampoDef(a, 22);
  if (campoMinimo == 0 || campoQuantita == 0) {
    MostraErrore("Campi \"scorta minima\" e/o \"Quantità Attuale\" non definiti");
    return false;
  }
  bool errore = false;
  bool resta = false;
  std::string testo;
  for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    EstraiCampoRecordTrim(a, e->STR_ELEM.s, campoMinimo, testo);
    const double minimo = LeggiNumero(testo, ParametriSys.FormatoQuantita, errore);
    EstraiCampoRecordTrim(a, e->STR_ELEM.s, campoQuantita, testo);
    const double quantita = LeggiNumero(testo, ParametriSys.FormatoQuantita, errore);
    // The comparison is strict: with a minimum of 5, a quantity of 4 stays in the list and 5 drops
    // out. Elements already unselected were skipped above and are not brought back.
    e->ValidoSel = quantita < minimo;
    resta = resta || e->ValidoSel;
  }
  // Reported after the loop, so the user is not stopped at each element.
  SegnalaDatiErrati(errore, "");
  if (!resta) {
    MostraMessaggio("Gli articoli selezionati non sono in \"sottoscorta\".");
    return false;
  }
  // The list starts at the first element still chosen.
  while (a->PElemtr && !a->PElemtr->ValidoSel) a->PElemtr = a->PElemtr->Psucc;
  return true;
}

void StampaAnagrafica(RecArchivio* a, int tipo) {
  if (!a) return;
  // The search is reached through a hook that may be unset, and calling an empty one would fail.
  if (!ApriRicerca) {
    FunzioneNonDisponibile();
    return;
  }
  if (!ControllaAccesso(TrovaModuloAnagrafica(a->TipoArc7), false, true)) return;
  // The steps run from access to search to filter to window, and a false from any of them ends the
  // job before the window opens. The filter must follow the search because it narrows what the
  // search selected.
  if (!ApriRicerca(a, LeggiNomeElemento(a) + " da stampare", false, true, false, false, false, false)) return;
  if (!SelezionaSottoscorta(a, tipo == kStAnagSottoscorta)) return;
  qoStAnag::Apri(a, tipo);
}

void StampaDistinteArticoli(RecArchivio* a) {
  if (!a) return;
  if (!ApriRicerca) {
    FunzioneNonDisponibile();
    return;
  }
  if (!ApriRicerca(a, "Articoli ...", false, true, false, false, false, false)) return;
  bool resta = false;
  for (ELEM* e = a->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    // Only elements for which ControllaDistinta answers true stay selected; if none does, the
    // message below replaces the window.
    e->ValidoSel = ControllaDistinta(e->CodiceInt);
    resta = resta || e->ValidoSel;
  }
  if (!resta) {
    MostraMessaggio("Non vi sono Distinte Basi per gli articoli selezionati");
    return;
  }
  while (a->PElemtr && !a->PElemtr->ValidoSel) a->PElemtr = a->PElemtr->Psucc;
  qoStAnag::Apri(a, kStAnagDistinte);
}

void ApriFinestraStampaAnagrafica(RecArchivio* a, int tipo) {
  if (!a) return;
  TFormStAnag f;
  // Must come before ShowModal: the button handlers and FormClose use the archive pointer stored
  // here.
  f.Prepara(a, tipo);
  f.ShowModal();
}

void RegistraServiziStAnag() { ApriStampaAnagrafica = ApriFinestraStampaAnagrafica; }

// ---------------------------------------------------------------------------------------------
// The window

TFormStAnag::TFormStAnag() : TForm("TFormStAnag") {
  Cornice.Collega(*this, PostoCornice::Conservato);
  DisponiFinestra(*this, qoStAnag::kFinestra, qoStAnag::kControlli);
  StringGrid1.OnColumnMoved = [this](TObject* s, int da, int a) { StringGrid1ColumnMoved(s, da, a); };
  SaveDialog1.Filter = "File Dati|*.txt;*.csv|File testo|*.txt|File csv|*.csv|Tutti i file|*.*";
  OnClose = Evento(this, &TFormStAnag::FormClose);
}

// The steps depend on each other: the check list takes its names from the grid's row 0,
// ImpostaScelta needs both the list and the cells to work out the total, and the file controls are
// shown or hidden from the settings loaded just before. The archive is not owned and must outlive
// the form.
void TFormStAnag::Prepara(RecArchivio* a, int tipo) {
  archivio_ = a;
  tipo_ = tipo;
  campi_ = CampiColonneAnagrafica(a);
  Screen->SetCursor(crHourGlass);
  RiempiGrigliaAnagrafica(StringGrid1, a);
  Screen->SetCursor(crDefault);
  Caption = "N. elementi " + std::to_string(ContaValidoSel(a->PElemtr));
  Edit_Interlinea.Text = "1";
  Edit_DimCar.Text = std::to_string(UltStAnag.StAnagDimCarattere);
  CheckBox_Tabellare.Checked = UltStAnag.StAnagTabellareOk;
  RiempiElencoCampi();
  AdattaColonneGriglia(StringGrid1, 0, StringGrid1.ColCount - 1, 0, UltimaRiga(), 0, false);
  SaveDialog1.InitialDir = LeggiCartellaPdf();
  guida_ = qoStAnag::PaginaGuida(a, tipo);
  ImpostaScelta(qoStAnag::SceltaKind(a, tipo));
  LeggiImpostazioniFile();
  // The archive's name is only a first proposal; a name already stored is kept, even when the
  // window is opened for another archive.
  if (StatoStAnag.NomeFile.empty()) StatoStAnag.NomeFile = PrimaMaiuscola(LeggiNomeArchivio(a));
  Edit_NomeFile.Text = StatoStAnag.NomeFile;
  AggiornaControlliFile();
  PageControl1.ActivePage = &TabSheet_Dati;
  ActiveControl = &StringGrid1;
}

void TFormStAnag::RiempiElencoCampi() {
  CheckListBox_Campi.Items.Clear();
  for (int c = 0; c < StringGrid1.ColCount; ++c) CheckListBox_Campi.Items.Add(StringGrid1.Cells(c, 0));
}

std::string TFormStAnag::SceltaColonne() const {
  std::string s;
  // Checked first and third boxes out of three give "SNS".
  for (int i = 0; i < CheckListBox_Campi.Items.Count(); ++i) s += CheckListBox_Campi.Checked(i) ? 'S' : 'N';
  return s;
}

void TFormStAnag::ImpostaScelta(const std::string& scelta) {
  // A blank choice means nothing was stored yet and checks all columns. Otherwise columns past the
  // end of the string stay unchecked: "SN" with four columns checks just the first.
  const bool tutti = TestoVuoto(scelta);
  for (int i = 0; i < CheckListBox_Campi.Items.Count(); ++i)
    CheckListBox_Campi.Checked(i) = tutti || (i < static_cast<int>(scelta.size()) && scelta[static_cast<size_t>(i)] == 'S');
  AggiornaTotaleCampi();
}

// Estimates the printed line: each checked column counts its longest text, at least 3, plus one
// for the gap. Longest texts of 8 and 2 give 9 + 4 = 13. It has to run after any change to the
// checks, since it also enables the print button.
void TFormStAnag::AggiornaTotaleCampi() {
  int n = 0, totale = 0;
  for (int c = 0; c < CheckListBox_Campi.Items.Count() && c < StringGrid1.ColCount; ++c) {
    if (!CheckListBox_Campi.Checked(c)) continue;
    ++n;
    int m = 3;
    for (int r = CheckBox_Descrizione.Checked ? 0 : 1; r <= UltimaRiga(); ++r)
      m = std::max(m, static_cast<int>(std::as_const(StringGrid1).Cells(c, r).size()));
    totale += m + 1;
  }
  Label_Totale.Caption =
      totale > 0 ? "Stampare " + std::to_string(n) + " campi (Tot. " + std::to_string(totale) + " caratteri)" : "";
  Button_Stampa.Enabled = totale > 0;
}

void TFormStAnag::Label_CampiClick(TObject*) {
  // The first box decides for the whole list: if it is off, all go on, otherwise all go off.
  const bool tutti = CheckListBox_Campi.Items.Count() > 0 && !CheckListBox_Campi.Checked(0);
  for (int i = 0; i < CheckListBox_Campi.Items.Count(); ++i) CheckListBox_Campi.Checked(i) = tutti;
  AggiornaTotaleCampi();
}

void TFormStAnag::Button_DeselezionaClick(TObject*) {
  for (int i = 0; i < CheckListBox_Campi.Items.Count(); ++i) CheckListBox_Campi.Checked(i) = false;
  AggiornaTotaleCampi();
}

void TFormStAnag::CheckListBox_CampiClickCheck(TObject*) { AggiornaTotaleCampi(); }
void TFormStAnag::CheckBox_DescrizioneClick(TObject*) { AggiornaTotaleCampi(); }

void TFormStAnag::StringGrid1ColumnMoved(TObject*, int da, int a) {
  // The field goes with its column: widths and kinds are those of the field shown there.
  const int n = static_cast<int>(campi_.size());
  // A rotation shifts the fields in between by one place, as the grid does with its columns. From
  // 0, 5, 7, 9, moving column 1 to 3 gives 0, 7, 9, 5, and moving column 3 to 1 gives 0, 9, 5, 7.
  if (da >= 0 && a >= 0 && da < n && a < n && da != a) {
    auto inizio = campi_.begin();
    if (da < a)
      std::rotate(inizio + da, inizio + da + 1, inizio + a + 1);
    else
      std::rotate(inizio + a, inizio + da, inizio + da + 1);
  }
  RiempiElencoCampi();
  AggiornaTotaleCampi();
}

int TFormStAnag::TipoCampoColonna(int c) const {
  // The number column counts as numeric and a column without a field as text, so both can be
  // sorted without looking into the archive.
  if (c < 1 || c >= static_cast<int>(campi_.size())) return c == 0 ? 1 : 0;
  return archivio_->DatiCampi[static_cast<size_t>(campi_[static_cast<size_t>(c)])].NUMOK;
}

void TFormStAnag::StringGrid1Click(TObject*) {
  const std::string titolo = StringGrid1.Cells(StringGrid1.Col, 0);
  // Five bytes of the heading fit the button, so "Descrizione" gives "Ordina x Descr."; the hint
  // carries it whole.
  Button_Ordina.Caption = "Ordina x " + titolo.substr(0, 5) + ".";
  Button_Ordina.Hint = "Ordina rispetto alla colonna \"" + titolo + "\"";
}

void TFormStAnag::Button_OrdinaClick(TObject*) {
  const int c = StringGrid1.Col;
  if (c < 0 || c >= StringGrid1.ColCount) return;
  // The last row whose first two data cells are not both blank.
  int ultima = UltimaRiga();
  while (ultima > 0 && TestoVuoto(StringGrid1.Cells(1, ultima)) && TestoVuoto(StringGrid1.Cells(2, ultima))) --ultima;
  // Trailing blank rows were dropped above, so they are not sorted in among the data; with nothing
  // left there is nothing to do.
  if (ultima == 0) return;
  if (OrdinamentoRinunciato(ultima)) return;
  MostraAttesa("Ordino Tabella");
  // Sorting the same column again reverses the direction, while a new column keeps the current
  // one. Both are updated before the sort, which reads them.
  if (c == StatoStAnag.ColonnaOrdinata) StatoStAnag.Crescente = !StatoStAnag.Crescente;
  StatoStAnag.ColonnaOrdinata = c;
  OrdinaGrigliaAnagrafica(StringGrid1, c, ultima, TipoCampoColonna(c), StatoStAnag.Crescente);
  ChiudiAttesa();
}

bool TFormStAnag::StampaTabellareAnagrafica() {
  std::string scelta = SceltaColonne();
  SalvaIntestazioneTemp(0);
  ParametriStampaGriglia p;
  for (int c = 0; c < StringGrid1.ColCount && c < 256; ++c)
    if (TipoCampoColonna(c) == 0) p.ColonneTesto.insert(c);
  p.Titolo = FormattaDataStampa() + "Anagrafica " + LeggiNomeArchivio(archivio_);
  p.NomeParametri = "DsStAnag";
  p.UltimaRiga = UltimaRiga();
  p.ModoIntestazione = 2;
  StampaGriglia(StringGrid1, p, scelta);
  // The string went to the print engine, so the check list is set again from what it holds now.
  ImpostaScelta(scelta);
  // The flag may have been changed during the print; Button_StampaClick compares it with the form
  // it asked for to see whether to switch.
  return StampaTesto.StampaTabellareOk;
}

bool TFormStAnag::StampaTestoAnagrafica() {
  std::string scelta = SceltaColonne();
  // Zero, also the result for unreadable text, would leave no line advance, so the minimum is 1.
  StampaTesto.InterlineaTesto = std::max(1, LeggiInteroOZero(Edit_Interlinea.Text));
  DimensioneCarattereTesto = LeggiInteroOZero(Edit_DimCar.Text);
  std::set<int> testo;
  for (int c = 0; c < StringGrid1.ColCount && c < 256; ++c)
    if (TipoCampoColonna(c) == 0) testo.insert(c);
  for (bool ancora = true; ancora;) {
    Screen->SetCursor(crHourGlass);
    PulisciAnteprima();
    AggiungiRigaAnteprima(FormattaDataStampa() + Caption);
    AggiungiRigaAnteprima("");
    AggiungiRigaAnteprima("");
    ScriviGrigliaAnteprima(StringGrid1, 0, StringGrid1.ColCount - 1, CheckBox_Descrizione.Checked ? 0 : 1,
                           UltimaRiga(), 0, testo, scelta);
    Screen->SetCursor(crDefault);
    // Taken before the preview opens, because the preview can change it. The loop rebuilds the
    // text and shows it again until the preview returns true or the user switches to the tabular
    // form.
    const bool tipo = StampaTesto.StampaTabellareOk;
    ancora = !MostraAnteprima(StringGrid1, 0, StringGrid1.ColCount - 1, scelta, true) &&
             StampaTesto.StampaTabellareOk == tipo;
  }
  // The preview works on the shared settings, so the edit boxes are refreshed from them.
  Edit_Interlinea.Text = std::to_string(StampaTesto.InterlineaTesto);
  Edit_DimCar.Text = std::to_string(DimensioneCarattereTesto);
  ImpostaScelta(scelta);
  return StampaTesto.StampaTabellareOk;
}

void TFormStAnag::Button_StampaClick(TObject*) {
  // The flag is shared with other prints; it serves here as the signal between the two engines and
  // is put back at the end.
  const bool salvato = StampaTesto.StampaTabellareOk;
  bool tabellare = CheckBox_Tabellare.Checked && static_cast<bool>(StampaGriglia);
  // Each engine offers the other form; the other one runs until a print ends without switching.
  for (int giri = 0; giri < 8; ++giri) {
    StampaTesto.StampaTabellareOk = tabellare;
    const bool dopo = tabellare ? StampaTabellareAnagrafica() : StampaTestoAnagrafica();
    // Ends when the engine comes back without a switch, or when the tabular form is asked for and
    // there is no engine for it. The limit of 8 rounds bounds the switching back and forth.
    if (dopo == tabellare || (dopo && !StampaGriglia)) break;
    tabellare = dopo;
  }
  // Must be read before the saved value is restored on the next line, or the check box would show
  // the older setting.
  tabellare = StampaTesto.StampaTabellareOk && static_cast<bool>(StampaGriglia);
  StampaTesto.StampaTabellareOk = salvato;
  DeleteFile(CreaNomeFileNote('1'));
  DeleteFile(CreaNomeFileNote('2'));
  CheckBox_Tabellare.Checked = tabellare;
}

void TFormStAnag::ApriStampaCollegata(int quale) {
  // The window opened below works on the same archive and may move the head of its list; restoring
  // it keeps this window on the elements it was opened with.
  ELEM* salvato = archivio_->PElemtr;
  switch (quale) {
    case 0:
      if (ServiziStampaDoc.ApriStampaEtichette) ServiziStampaDoc.ApriStampaEtichette(archivio_, 1, 0, 0, 0);
      else FunzioneNonDisponibile();
      break;
    case 1:
      if (ServiziStampaDoc.ApriStampaModulo) ServiziStampaDoc.ApriStampaModulo(archivio_, 1, 0);
      else FunzioneNonDisponibile();
      break;
    default:
      if (ApriScriviLettere) ApriScriviLettere(archivio_, true, false, false, false);
      else FunzioneNonDisponibile();
  }
  archivio_->PElemtr = salvato;
}

void TFormStAnag::Button_EtichetteClick(TObject*) { ApriStampaCollegata(0); }
void TFormStAnag::Button_ModuliClick(TObject*) { ApriStampaCollegata(1); }
void TFormStAnag::Button_LettereClick(TObject*) { ApriStampaCollegata(2); }
void TFormStAnag::Button_HelpClick(TObject*) { ApriGuida(guida_); }

void TFormStAnag::LeggiImpostazioniFile() {
  const RecStatoStAnag& s = StatoStAnag;
  CheckBox_NomiCampo.Checked = s.NomiCampoOk;
  CheckBox_UnicaRiga.Checked = s.UnicaRigaOk;
  CheckBox_Minimizza.Checked = s.MinimizzaOk;
  RadioGroup_Formato.ItemIndex = s.Formato;
  RadioGroup_Qualificatore.ItemIndex = s.Qualificatore;
  RadioGroup_Delimitatore.ItemIndex = s.Delimitatore;
  Edit_Altro.Text = s.AltroDelimitatore;
}

void TFormStAnag::ScriviImpostazioniFile() {
  RecStatoStAnag& s = StatoStAnag;
  s.NomiCampoOk = CheckBox_NomiCampo.Checked;
  s.UnicaRigaOk = CheckBox_UnicaRiga.Checked;
  s.MinimizzaOk = CheckBox_Minimizza.Checked;
  // A group without a selection returns -1. The value is stored as 0 because these numbers serve
  // as table indexes later.
  s.Formato = std::max(0, static_cast<int>(RadioGroup_Formato.ItemIndex));
  s.Qualificatore = std::max(0, static_cast<int>(RadioGroup_Qualificatore.ItemIndex));
  s.Delimitatore = std::max(0, static_cast<int>(RadioGroup_Delimitatore.ItemIndex));
  s.AltroDelimitatore = Edit_Altro.Text;
  s.NomeFile = Edit_NomeFile.Text;
}

void TFormStAnag::AggiornaControlliFile() {
  // Hiding the button is what prevents writing a file without a name. The other two controls
  // follow the format and the delimiter, so this must run after either is changed from code.
  Button_StampaFile.Visible = !TestoVuoto(Edit_NomeFile.Text);
  RadioGroup_Qualificatore.Visible = RadioGroup_Formato.ItemIndex == 0;
  Edit_Altro.Visible = RadioGroup_Delimitatore.ItemIndex == kDelAltro;
}

void TFormStAnag::FileCambiatoClick(TObject*) { AggiornaControlliFile(); }

void TFormStAnag::Button_SfogliaClick(TObject*) {
  SaveDialog1.FileName = Edit_NomeFile.Text;
  if (!SaveDialog1.Execute()) return;
  Edit_NomeFile.Text = AggiungiEstensione(SaveDialog1.FileName, "txt");
}

void TFormStAnag::Button_StampaFileClick(TObject*) {
  // Comes first because the writer takes its options from StatoStAnag, not from the controls.
  ScriviImpostazioniFile();
  const std::string scelta = SceltaColonne();
  const int interlinea = std::max(1, LeggiInteroOZero(Edit_Interlinea.Text));
  // Worked out for both formats, though only the fixed-width one uses the widths. They follow
  // campi_, so dragged columns keep the length of their own field.
  const std::vector<int> larghezze = CalcolaLarghezzeCampi(StringGrid1, archivio_, campi_, scelta, CheckBox_Minimizza.Checked,
                                                           CheckBox_Descrizione.Checked, UltimaRiga());
  // The wait message is kept for lists of 1500 rows or more; the same flag closes it, so opening
  // and closing stay paired.
  const bool lunga = UltimaRiga() >= 1500;
  if (lunga) MostraAttesa("Stampa su file");
  Screen->SetCursor(crHourGlass);
  StampaAnagraficaFile(Edit_NomeFile.Text, StringGrid1, StatoStAnag, scelta, larghezze, interlinea, UltimaRiga());
  Screen->SetCursor(crDefault);
  if (lunga) ChiudiAttesa();
}

void TFormStAnag::FormClose(TObject*, TCloseAction&) {
  UltStAnag.StAnagTabellareOk = CheckBox_Tabellare.Checked;
  // At least 1 is stored, so an empty or unreadable size does not come back as 0 in the next
  // window.
  UltStAnag.StAnagDimCarattere = std::max(1, LeggiInteroOZero(Edit_DimCar.Text));
  ScriviImpostazioniFile();
  // Assigns through the returned reference, into the same kept string that Prepara read for this
  // archive and kind.
  qoStAnag::SceltaKind(archivio_, tipo_) = SceltaColonne();
}
