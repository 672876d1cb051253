/*
 * Keeps the controls and grids of the TFormDocXml window in a text file, one value a line, and
 * reads them back: "ParDocXml.dat" or one document's ".ddx". A table pairs each control's reader
 * with its writer, so saving and loading walk the same 126 lines in the same order. Then come 90
 * reserved lines, whose first eleven identify the document in a ".ddx", a marker line and the grid
 * blocks. LeggiDatiDocXml takes just the part before the grids and needs no window. Paths and
 * document data come from the globals DocAttivo, TestataDoc and ListaRigheDoc, which must already
 * hold the document concerned.
 */
#include "exchange/qoParDocXml.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoRecTab.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoDocXmlForm.h"

namespace qoParDocXml {
namespace {

using F = TFormDocXml;

constexpr int kRigheVuote = 90;        // lines 127..216, kept for later values
// Spare lines after each grid row, before its marker. They let a grid gain up to ten columns: one
// grown from 7 to 9 takes two of them from an older file as empty cells, and the marker still ends
// the row.
constexpr int kRigheDopoRigaGriglia = 10;
constexpr int kMaxRigheFinoMarcatore = 1001;

// Each control's line, read and written by the pair of its kind.
template <auto M>
void LeggiLista(F& f, const std::string& s, bool& errore) {
  (f.*M).ItemIndex = LeggiIntero(s, errore);
}
// Keeps the position, not the text: reordering a list's items, or inserting one before others,
// would change what the files already saved mean.
template <auto M>
std::string ScriviLista(const F& f) {
  return std::to_string(static_cast<int>((f.*M).ItemIndex));
}
template <auto M>
void LeggiTestoLista(F& f, const std::string& s, bool&) {
  (f.*M).Text = TogliCaratteriControllo(s);
}
// Kept by text, unlike ScriviLista, so the order of the items does not matter here.
template <auto M>
std::string ScriviTestoLista(const F& f) {
  return PulisciTesto((f.*M).Text);
}
template <auto M>
void LeggiCasella(F& f, const std::string& s, bool&) {
  (f.*M).Checked = s != "0";
}
template <auto M>
std::string ScriviCasella(const F& f) {
  return static_cast<bool>((f.*M).Checked) ? "1" : "0";
}
template <auto M>
void LeggiTesto(F& f, const std::string& s, bool&) {
  // A damaged file must not put line breaks or control bytes into a field.
  (f.*M).Text = TogliCaratteriControllo(s);
}
template <auto M>
std::string ScriviTesto(const F& f) {
  return PulisciTesto((f.*M).Text);
}

// Each macro binds the reader and the writer of one control, so the two directions cannot be
// paired with different fields. They expand to function pointers that RigaDi can compare.
#define QOR_LISTA(m) RigaPropria<F>(&LeggiLista<&F::m>, &ScriviLista<&F::m>)
#define QOR_TESTO_LISTA(m) RigaPropria<F>(&LeggiTestoLista<&F::m>, &ScriviTestoLista<&F::m>)
#define QOR_CASELLA(m) RigaPropria<F>(&LeggiCasella<&F::m>, &ScriviCasella<&F::m>)
#define QOR_TESTO(m) RigaPropria<F>(&LeggiTesto<&F::m>, &ScriviTesto<&F::m>)

// Lines 1 to 126, in file order.
constexpr RigaRecord<F> kRighe[] = {
    // 1-12
    QOR_LISTA(Cb_CasPag4), QOR_LISTA(Cb_CondPag6), QOR_LISTA(Cb_EsCas4), QOR_LISTA(Cb_EsigIva5),
    QOR_LISTA(Cb_FormTr1), QOR_LISTA(Cb_LiqRea2), QOR_LISTA(Cb_RegFis2), QOR_LISTA(Cb_SocRea2),
    QOR_LISTA(Cb_TipDoc4), QOR_LISTA(Cb_TipoPag6), QOR_LISTA(Cb_TipRit4), QOR_LISTA(Cb_TpCas4),
    // 13-14
    QOR_TESTO_LISTA(Cbt_Divisa4), QOR_TESTO_LISTA(Cbt_TipCod5),
    // 15-20
    QOR_CASELLA(CheckBox_CodArt5), QOR_CASELLA(CheckBox_IscrRea_124), QOR_CASELLA(CheckBox_NonRes_121),
    QOR_CASELLA(CheckBox_RapprIt_13), QOR_CASELLA(CheckBox_Fis2), QOR_CASELLA(CheckBox_Fis3),
    // 21-65
    QOR_TESTO(Ed_Albo2), QOR_TESTO(Ed_Cap2), QOR_TESTO(Ed_CapNr2), QOR_TESTO(Ed_CapRea2), QOR_TESTO(Ed_Cit2),
    QOR_TESTO(Ed_CitNr2), QOR_TESTO(Ed_CodFisc2), QOR_TESTO(Ed_CodFisc3), QOR_TESTO(Ed_CodUf1),
    QOR_TESTO(Ed_Cogn2), QOR_TESTO(Ed_Cogn3), QOR_TESTO(Ed_DataAlbo2), QOR_TESTO(Ed_Email1),
    QOR_TESTO(Ed_Email2), QOR_TESTO(Ed_Eori2), QOR_TESTO(Ed_Eori3), QOR_TESTO(Ed_Fax2), QOR_TESTO(Ed_Ind2),
    QOR_TESTO(Ed_IndNr2), QOR_TESTO(Ed_IT1), QOR_TESTO(Ed_IT2), QOR_TESTO(Ed_IT3), QOR_TESTO(Ed_Naz2),
    QOR_TESTO(Ed_NazNr2), QOR_TESTO(Ed_Nome2), QOR_TESTO(Ed_Nome3), QOR_TESTO(Ed_NumAlbo2),
    QOR_TESTO(Ed_NumCiv2), QOR_TESTO(Ed_NumCivNr2), QOR_TESTO(Ed_NumInvio1), QOR_TESTO(Ed_NumRea2),
    QOR_TESTO(Ed_Piva1), QOR_TESTO(Ed_Piva2), QOR_TESTO(Ed_Piva3), QOR_TESTO(Ed_Prov2), QOR_TESTO(Ed_ProvAlbo2),
    QOR_TESTO(Ed_ProvNr2), QOR_TESTO(Ed_RagSoc2), QOR_TESTO(Ed_RagSoc3), QOR_TESTO(Ed_RifAmm2),
    QOR_TESTO(Ed_Tel1), QOR_TESTO(Ed_Tel2), QOR_TESTO(Ed_Tit2), QOR_TESTO(Ed_Tit3), QOR_TESTO(Ed_UffRea2),
    // 66-82
    QOR_CASELLA(CheckBox_Fis6), QOR_CASELLA(CheckBox_Art73), QOR_CASELLA(CheckBox_BolVirt),
    QOR_CASELLA(CheckBox_2110), QOR_CASELLA(CheckBox_2111), QOR_CASELLA(CheckBox_212), QOR_CASELLA(CheckBox_213),
    QOR_CASELLA(CheckBox_214), QOR_CASELLA(CheckBox_215), QOR_CASELLA(CheckBox_216), QOR_CASELLA(CheckBox_217),
    QOR_CASELLA(CheckBox_218), QOR_CASELLA(CheckBox_219), QOR_CASELLA(CheckBox_2191), QOR_CASELLA(CheckBox_21912),
    QOR_CASELLA(CheckBox_24), QOR_CASELLA(CheckBox_FisV),
    // 83-124
    QOR_TESTO(Ed_IT6), QOR_TESTO(Ed_TitOnor6), QOR_TESTO(Ed_NumEori6), QOR_TESTO(Ed_RifAmm4), QOR_TESTO(Ed_21161),
    QOR_TESTO(Ed_21162), QOR_TESTO(Ed_Arrot), QOR_TESTO(Ed_Causale), QOR_TESTO(Ed_2110), QOR_TESTO(Ed_21111),
    QOR_TESTO(Ed_21112), QOR_TESTO(Ed_21910), QOR_TESTO(Ed_21911), QOR_TESTO(Ed_219121), QOR_TESTO(Ed_219122),
    QOR_TESTO(Ed_219123), QOR_TESTO(Ed_219124), QOR_TESTO(Ed_219125), QOR_TESTO(Ed_219126), QOR_TESTO(Ed_21913d),
    QOR_TESTO(Ed_21913m), QOR_TESTO(Ed_21913o), QOR_TESTO(Ed_21914), QOR_TESTO(Ed_2192), QOR_TESTO(Ed_2193),
    QOR_TESTO(Ed_2194), QOR_TESTO(Ed_2195), QOR_TESTO(Ed_2196), QOR_TESTO(Ed_2197), QOR_TESTO(Ed_2198),
    QOR_TESTO(Ed_2199d), QOR_TESTO(Ed_2199m), QOR_TESTO(Ed_2199o), QOR_TESTO(Ed_CodFiscV), QOR_TESTO(Ed_CognV),
    QOR_TESTO(Ed_EoriV), QOR_TESTO(Ed_ITV), QOR_TESTO(Ed_NomeV), QOR_TESTO(Ed_PivaV), QOR_TESTO(Ed_RagSocV),
    QOR_TESTO(Ed_TitV), QOR_TESTO(Ed_ProgrFile1),
    // 125-126
    QOR_CASELLA(CheckBox_1213), QOR_CASELLA(CheckBox_1214),
};
static_assert(ContaRighe(kRighe) == 126);

#undef QOR_LISTA
#undef QOR_TESTO_LISTA
#undef QOR_CASELLA
#undef QOR_TESTO

// The grids in file order with the column whose blank cell leaves a row out.
struct GrigliaFile {
  TStringGrid F::*Griglia;
  int Chiave;
};
// Saving and loading both follow this order, and no name is written before a grid: swapping two
// entries would load the rows of one grid into the other.
constexpr GrigliaFile kGriglie[] = {
    {&F::StringGrid_212, 1}, {&F::StringGrid_213, 1}, {&F::StringGrid_214, 1}, {&F::StringGrid_215, 1},
    {&F::StringGrid_216, 1}, {&F::StringGrid_217, 0}, {&F::StringGrid_218, 0}, {&F::StringGrid_242, 6},
};

// The lines of a ".ddx" that say what it was kept for, at the head of the empty ones.
constexpr const char* kEtichettaDocumento = "DatiDocumentoXml";
constexpr int kRigheDocumento = 10;  // as the previous version writes and reads them
// One line more than before, added at the end so that the first ten keep their places. It is also
// the number of lines that LeggiDatiDocXml holds back and SalvaParametriXml takes from the empty
// ones.
constexpr int kRigheDocumentoBollo = kRigheDocumento + 1;

// The line (from 0) of the field that leggi reads.
size_t RigaDi(void (*leggi)(F&, const std::string&, bool&)) {
  for (size_t i = 0; i < std::size(kRighe); ++i)
    if (kRighe[i].LeggiProprio == leggi) return i;
  // Past the end when no line matches: the caller then takes an empty text.
  return std::size(kRighe);
}

// The order must stay that of documento[3] to documento[8] in LeggiDatiDocXml.
void ScriviValori(ScrittoreRighe& w, const ValoriDestinatarioXml& v) {
  w.Pulito(v.Codice);
  w.Intero(v.Formato);
  w.Pulito(v.Paese);
  w.Flag(v.Persona);
  w.Pulito(v.Titolo);
  w.Pulito(v.Eori);
}

// The six values from lines codice .. eori of a file; errore when the format is not a number.
ValoriDestinatarioXml LeggiValori(const std::string& codice, const std::string& formato, const std::string& paese,
                                  const std::string& persona, const std::string& titolo, const std::string& eori,
                                  bool& errore) {
  ValoriDestinatarioXml v;
  v.Codice = TogliCaratteriControllo(codice);
  v.Formato = LeggiIntero(formato, errore);
  v.Paese = TogliCaratteriControllo(paese);
  // Same rule as LeggiCasella: whatever is not "0" counts as ticked, an empty line too.
  v.Persona = persona != "0";
  v.Titolo = TogliCaratteriControllo(titolo);
  v.Eori = TogliCaratteriControllo(eori);
  return v;
}

// The document's identity from its line; 0 (not known) for an empty or damaged one.
uint32_t LeggiIdentita(const std::string& riga) {
  // Ten digits hold the largest 32-bit number, 4294967295, and cannot overflow the 64-bit
  // conversion below. 4294967296 also has ten digits, so it passes here and is turned into 0 by
  // the last check.
  if (riga.empty() || riga.size() > 10 || riga.find_first_not_of("0123456789") != std::string::npos) return 0;
  const unsigned long long n = std::strtoull(riga.c_str(), nullptr, 10);
  return n > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(n);
}

// Reads lines up to and including the marker; false when the file ends first or the marker does
// not come within the lines a block may hold.
bool SaltaFinoMarcatore(LettoreRighe& r) {
  for (int k = 0; k < kMaxRigheFinoMarcatore; ++k) {
    if (r.Finito()) return false;
    if (r.Testo() == MarcatoreConfigurazione) return true;
  }
  return false;
}

}  // namespace
}  // namespace qoParDocXml

// Texts are cleaned as ScriviTesto cleans them, so these values have the form in which the file
// keeps them.
ValoriDestinatarioXml ValoriDestinatario(const TFormDocXml& f) {
  ValoriDestinatarioXml v;
  v.Codice = PulisciTesto(f.Ed_CodUf1.Text);
  v.Formato = f.Cb_FormTr1.ItemIndex;
  v.Paese = PulisciTesto(f.Ed_IT6.Text);
  v.Persona = f.CheckBox_Fis6.Checked;
  v.Titolo = PulisciTesto(f.Ed_TitOnor6.Text);
  v.Eori = PulisciTesto(f.Ed_NumEori6.Text);
  return v;
}

bool LeggiDatiDocXml(const std::string& percorso, RecDatiDocXml& d) {
  using namespace qoParDocXml;
  // Reset first: on a false return the caller finds the defaults, not the data of a file read
  // earlier.
  d = RecDatiDocXml{};
  if (TestoVuoto(percorso)) return false;
  TQorTextFile file;
  file.OpenRead(percorso);
  if (!ControllaIoLettura("CaricaDa") || !file.IsOpen()) return false;
  LettoreRighe r(file);
  std::vector<std::string> righe;
  while (righe.size() < ContaRighe(kRighe) && !r.Finito()) righe.push_back(r.Testo());
  std::vector<std::string> documento;
  for (int k = 0; k < kMaxRigheFinoMarcatore && !r.Finito(); ++k) {
    std::string s = r.Testo();
    if (s == MarcatoreConfigurazione) break;
    // Lines beyond the eleventh are read and dropped on the way to the marker.
    if (documento.size() < static_cast<size_t>(kRigheDocumentoBollo)) documento.push_back(std::move(s));
  }
  file.Close();
  // Lines a short file lacks read empty.
  auto riga = [&](void (*leggi)(F&, const std::string&, bool&)) {
    const size_t i = RigaDi(leggi);
    return i < righe.size() ? righe[i] : std::string();
  };
  bool errore = false;
  // What the controls held when the file was saved, found on their own lines. The values proposed
  // at that time are in the document's block and go to d.Proposti below.
  d.Salvati = LeggiValori(riga(&LeggiTesto<&F::Ed_CodUf1>), riga(&LeggiLista<&F::Cb_FormTr1>),
                          riga(&LeggiTesto<&F::Ed_IT6>), riga(&LeggiCasella<&F::CheckBox_Fis6>),
                          riga(&LeggiTesto<&F::Ed_TitOnor6>), riga(&LeggiTesto<&F::Ed_NumEori6>), errore);
  if (documento.size() >= static_cast<size_t>(kRigheDocumento) && documento[0] == kEtichettaDocumento) {
    bool guasto = false;
    d.Cliente = LeggiIntero(documento[1], guasto);
    d.Impronta = TogliCaratteriControllo(documento[2]);
    d.Proposti = LeggiValori(documento[3], documento[4], documento[5], documento[6], documento[7], documento[8], guasto);
    d.Identita = LeggiIdentita(documento[9]);
    if (documento.size() > static_cast<size_t>(kRigheDocumento)) {
      const std::string& bollo = documento[kRigheDocumento];
      // Just "U" and "P" are accepted. The empty line of a block with ten lines gives 0, as does
      // any other text.
      d.OrigineBollo = bollo == "U" || bollo == "P" ? bollo[0] : 0;
    }
    // Damaged lines say nothing sure of the document: as a file that names none.
    d.Documento = !guasto;
  }
  return true;
}

// Sums up the current header and rows in 16 hexadecimal digits, to be stored in the ".ddx".
// Changing the fields, their order, the decimals or the separators gives the same document a
// different value from the one already stored.
std::string ImprontaDocumentoXml() {
  const RecTestataDoc& t = TestataDoc;
  std::string s;
  auto numero = [&](double x, int decimali) {
    // Fixed decimals hide differences too small to count: totals of 10.001 and 10.004 both become
    // "10.00|".
    char b[64];
    std::snprintf(b, sizeof b, "%.*f|", decimali, x);
    s += b;
  };
  auto testo = [&](const std::string& x) {
    s += x;
    // The separator keeps neighbouring texts apart: "AB" then "C" must not give the same string as
    // "A" then "BC".
    s += '\x1f';
  };
  numero(t.CodiceDestinatario, 0);
  numero(t.GiornoDoc, 0);
  numero(t.MeseDoc, 0);
  numero(t.AnnoDoc, 0);
  numero(t.CodiceScadenze, 0);
  numero(t.NotaCredito, 0);
  numero(t.TotaleDocumento, 2);
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const RecRigaLista& l = r->Riga;
    testo(l.Codice);
    testo(l.Descrizione);
    testo(l.UnitaMisura);
    for (double x : {l.Quantita, l.Prezzo, l.CodiceIva, l.Sconto1, static_cast<double>(l.Sconto2),
                     static_cast<double>(l.Sconto3)})
      numero(x, 6);
  }
  // FNV-1a, 64 bits.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

std::string PercorsoParametriXml() { return UnisciPercorso(Cartelle.CartellaDocumenti, "ParDocXml.dat"); }

std::string PercorsoDatiDocXml() { return PercorsoDatiDocXml(DocAttivo.NumDocAttivo); }

// Only the number is a parameter: prefix, year, series letter and archive number are those of the
// document context current at the call.
std::string PercorsoDatiDocXml(int32_t numero) {
  const std::string nome = LeggiPrefissoFileDoc() + FormattaAnnoBreve(DocAttivo.AnnoLavoro) +
                           std::string(1, LeggiLetteraBollettario()) + LeggiNumeroArchivioDoc() + "-" +
                           std::to_string(numero) + ".ddx";
  return UnisciPercorso(Cartelle.CartellaDocumenti, nome);
}

void SalvaGrigliaXml(ScrittoreRighe& w, const TStringGrid& g, int colonnaChiave) {
  // The row count comes before the rows in the file, so the rows to keep are chosen first. Blank
  // ones close up: if 0, 1 and 3 are kept, they are loaded again as 0, 1 and 2.
  std::vector<int> righe;
  for (int r = 0; r < g.RowCount; ++r)
    if (TestoNonVuoto(g.Cells(colonnaChiave, r))) righe.push_back(r);
  w.Intero(static_cast<int>(righe.size()));
  for (int r : righe) {
    for (int c = 0; c < g.ColCount; ++c) w.Pulito(g.Cells(c, r));
    for (int k = 0; k < qoParDocXml::kRigheDopoRigaGriglia; ++k) w.Riga("");
    w.Riga(MarcatoreConfigurazione);
  }
}

bool CaricaGrigliaXml(LettoreRighe& r, TStringGrid& g) {
  if (r.Finito()) return false;
  const int n = r.Intero();
  // The grid never has fewer than 3 rows nor more than 999, whatever the file says. With a count
  // of 0 or less no row is read and those from 1 on are left blank.
  g.RowCount = std::clamp(n, 3, 999);
  for (int riga = 1; riga < g.RowCount; ++riga)
    for (int c = 0; c < g.ColCount; ++c) g.Cells(c, riga) = "";
  // Rows past the grid's 999 are read and dropped, so the blocks after them stay in step.
  for (int riga = 0; riga < n; ++riga) {
    if (r.Finito()) return false;
    for (int c = 0; c < g.ColCount; ++c) {
      const std::string s = TogliCaratteriControllo(r.Testo());
      if (riga < g.RowCount) g.Cells(c, riga) = s;
    }
    if (!qoParDocXml::SaltaFinoMarcatore(r)) return false;
  }
  return true;
}

// The whole text is built in memory and handed over in one call at the end. Without a document the
// reserved lines are all empty.
bool SalvaParametriXml(const TFormDocXml& f, const std::string& percorso, bool durevole,
                       const RecDatiDocXml* documento) {
  if (TestoVuoto(percorso)) return false;
  ScrittoreRighe w;
  ScriviRigheTabella(w, f, qoParDocXml::kRighe);
  int vuote = qoParDocXml::kRigheVuote;
  if (documento) {
    w.Riga(qoParDocXml::kEtichettaDocumento);
    w.Intero(documento->Cliente);
    w.Pulito(documento->Impronta);
    qoParDocXml::ScriviValori(w, documento->Proposti);
    w.Riga(documento->Identita ? std::to_string(documento->Identita) : std::string());
    w.Riga(documento->OrigineBollo ? std::string(1, documento->OrigineBollo) : std::string());
    vuote -= qoParDocXml::kRigheDocumentoBollo;
  }
  for (int k = 0; k < vuote; ++k) w.Riga("");
  w.Riga(MarcatoreConfigurazione);
  for (const auto& g : qoParDocXml::kGriglie) SalvaGrigliaXml(w, f.*g.Griglia, g.Chiave);
  return SalvaFileArchivio(percorso, w.Testo_, "SalvaIn", durevole);
}

// The file name comes from DocAttivo and the contents from TestataDoc and the row list, so all of
// them must refer to the same document, already numbered, when this is called.
bool SalvaDatiDocXml(const TFormDocXml& f, const ValoriDestinatarioXml& proposti, bool durevole,
                     char origineBollo) {
  RecDatiDocXml d;
  d.Documento = true;
  d.Cliente = TestataDoc.CodiceDestinatario;
  d.Impronta = ImprontaDocumentoXml();
  d.Proposti = proposti;
  d.Identita = TestataDoc.IdentitaDoc;
  d.OrigineBollo = origineBollo;
  return SalvaParametriXml(f, PercorsoDatiDocXml(), durevole, &d);
}

bool CaricaParametriXml(TFormDocXml& f, const std::string& percorso) {
  if (TestoVuoto(percorso)) return false;
  TQorTextFile file;
  file.OpenRead(percorso);
  if (!ControllaIoLettura("CaricaDa") || !file.IsOpen()) return false;
  LettoreRighe r(file);
  // A short file leaves the controls of its missing lines as they are: an empty line would tick
  // a box the user never chose.
  LeggiRigheTabella(r, f, qoParDocXml::kRighe, true);
  // Skips the reserved lines, so the document block of a ".ddx" is passed over here and the grids
  // start right after the marker.
  bool integro = !r.Finito() && qoParDocXml::SaltaFinoMarcatore(r);
  for (const auto& g : qoParDocXml::kGriglie) {
    // Stops at the first broken block, since nothing tells where the next grid begins. Grids
    // already read keep their new contents.
    if (!integro) break;
    integro = CaricaGrigliaXml(r, f.*g.Griglia);
  }
  file.Close();
  if (!integro)
    MostraErrore("File dei parametri incompleto o danneggiato: " + percorso);
  else
    SegnalaDatiErrati(r.Errore, percorso);
  // True means that the file could be opened and read from. Incomplete or wrong data is reported
  // by message, and the window keeps what was loaded.
  return true;
}
