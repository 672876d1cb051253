/*
 * Writes the current document to a text file and reads it back, one field per line with
 * neighbouring characters swapped. The file holds a header block, a recipient block and one block
 * for each document line, each closed by empty lines and a marker. One table of rows per block
 * serves both directions, and a field is known only by its position. Both directions work on the
 * shared TestataDoc, ListaRigheDoc and CampiPreimpostati, which a load overwrites. Loading also
 * looks up the header's recipient in the given archive, and a file without its markers leaves an
 * empty document.
 */
#include "archive/qoglDocTesto.h"

#include <cstdint>
#include <type_traits>

#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoRecTab.h"
#include "archive/qoServAnag.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglRighe.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

// Swaps the characters in pairs, so applying it twice gives back the text: the writer and the
// reader both use it. "ABCDE" becomes "BADCE"; the last character of an odd length stays in place,
// and texts of zero or one character come back unchanged.
std::string ScambiaCaratteri(const std::string& testo) {
  std::string r = testo;
  for (size_t i = 0; i + 1 < r.size(); i += 2) std::swap(r[i], r[i + 1]);
  return r;
}

namespace {

constexpr int RigheVuoteTestata = 120;
constexpr int RigheVuoteBlocco = 30;
// Lines read at most while looking for a marker.
constexpr int MassimoRigheSaltate = 1001;

std::string TestoIntero(double n) { return FormattaNumero(0, false, n); }
std::string TestoReale(double x) { return FormattaNumero(26, false, x); }

// The line sink of the tables: every line cleaned and swapped, ended by CR LF.
class ScrittoreScambio {
 public:
  // The cleaning comes before the swap, so that the reader's swap gives back exactly the cleaned
  // text. CR LF is added after it, otherwise the line end itself could be swapped into the text.
  void Riga(const std::string& s) { Testo_ += ScambiaCaratteri(PulisciTesto(s)), Testo_ += "\r\n"; }
  // Pulito and Testo give the same line as Riga, which already cleans whatever it is handed.
  void Pulito(const std::string& s) { Riga(s); }
  void Testo(const std::string& s) { Riga(s); }
  void Intero(int n) { Riga(TestoIntero(n)); }
  void Flag(bool b) { Riga(b ? "1" : "0"); }
  void Reale(double x) { Riga(TestoReale(x)); }
  // The marker goes through Riga like any other line, so it lies swapped in the file; the reader
  // compares it after swapping back.
  void FineBlocco(int vuote) {
    for (int i = 0; i < vuote; ++i) Riga("");
    Riga(FineBloccoScambio);
  }
  // The whole file grows here in memory and is handed over for writing only once the last block is
  // complete.
  std::string Testo_;
};

// The line source of the tables: every line swapped back; past the end, empty texts.
class LettoreScambio {
 public:
  explicit LettoreScambio(TQorTextFile& f) : f_(f) {}
  // The first failed read sets fine_ for good, so a table read past the end runs through its
  // remaining rows without touching the file again. The rows themselves don't report this; the
  // search for the marker after them does.
  std::string Testo() {
    std::string r;
    if (!fine_ && !LeggiRigaArchivio(f_, r)) fine_ = true;
    return ScambiaCaratteri(r);
  }
  // A text that is no number doesn't stop the reading: the flag is passed along and looked at
  // once, after the last block.
  int Intero() { return LeggiIntero(Testo(), Errore); }
  double Reale() { return LeggiNumeroEsponente(Testo(), Errore); }
  // This may already be true when the last line has just been read, so it says that nothing
  // follows, not that the last read failed.
  bool Finito() { return fine_ || f_.Eof(); }
  // Skips to the marker; false when the file ended (or 1001 lines went by) first.
  bool SaltaFineBlocco() {
    // The text is compared before Finito is asked again, so a marker on the very last line of the
    // file is still found. Lines before it are dropped, which takes in the empty ones and any rows
    // this table doesn't know.
    for (int i = 0; i < MassimoRigheSaltate && !Finito(); ++i)
      if (Testo() == FineBloccoScambio) return true;
    return false;
  }
  bool Errore = false;

 private:
  TQorTextFile& f_;
  bool fine_ = false;
};

// Lines of the header's members, whatever their stored width: texts cut to their field's length
// when read, integers (code 0), reals (code 26), flags 1 or 0.
template <auto M, size_t Cap>
void LeggiT(RecTestataDoc& c, const std::string& s, bool&) { c.*M = CopiaTesto(s, 1, static_cast<int>(Cap)); }
// Cap limits only the reading; the member is written at whatever length it has.
template <auto M, size_t Cap>
std::string ScriviT(const RecTestataDoc& c) { return c.*M; }
template <auto M, size_t Cap>
constexpr RigaRecord<RecTestataDoc> T() { return RigaPropria<RecTestataDoc>(&LeggiT<M, Cap>, &ScriviT<M, Cap>); }

// The index is a template argument because a row holds plain function pointers: each array element
// needs a pair of functions of its own.
template <auto M, size_t I, size_t Cap>
void LeggiTA(RecTestataDoc& c, const std::string& s, bool&) { (c.*M)[I] = CopiaTesto(s, 1, static_cast<int>(Cap)); }
template <auto M, size_t I, size_t Cap>
std::string ScriviTA(const RecTestataDoc& c) { return (c.*M)[I]; }
template <auto M, size_t I, size_t Cap>
constexpr RigaRecord<RecTestataDoc> TA() { return RigaPropria<RecTestataDoc>(&LeggiTA<M, I, Cap>, &ScriviTA<M, I, Cap>); }

template <auto M>
void LeggiI(RecTestataDoc& c, const std::string& s, bool& errore) {
  using V = std::remove_reference_t<decltype(c.*M)>;
  // decltype of c.*M is a reference, so it has to be stripped before the cast; the cast then
  // brings the number to the member's own integer type.
  c.*M = static_cast<V>(LeggiIntero(s, errore));
}
// Passing through double loses nothing for 32-bit integers, which a double holds exactly.
template <auto M>
std::string ScriviI(const RecTestataDoc& c) { return TestoIntero(static_cast<double>(c.*M)); }
template <auto M>
constexpr RigaRecord<RecTestataDoc> I() { return RigaPropria<RecTestataDoc>(&LeggiI<M>, &ScriviI<M>); }

template <auto M>
void LeggiR(RecTestataDoc& c, const std::string& s, bool& errore) {
  using V = std::remove_reference_t<decltype(c.*M)>;
  c.*M = static_cast<V>(LeggiNumeroEsponente(s, errore));
}
template <auto M>
std::string ScriviR(const RecTestataDoc& c) { return TestoReale(static_cast<double>(c.*M)); }
template <auto M>
constexpr RigaRecord<RecTestataDoc> R() { return RigaPropria<RecTestataDoc>(&LeggiR<M>, &ScriviR<M>); }

template <auto M, size_t K>
void LeggiRA(RecTestataDoc& c, const std::string& s, bool& errore) { (c.*M)[K] = LeggiNumeroEsponente(s, errore); }
template <auto M, size_t K>
std::string ScriviRA(const RecTestataDoc& c) { return TestoReale((c.*M)[K]); }
template <auto M, size_t K>
constexpr RigaRecord<RecTestataDoc> RA() { return RigaPropria<RecTestataDoc>(&LeggiRA<M, K>, &ScriviRA<M, K>); }

// Any positive number sets the flag and zero or a negative one clears it: "2" is read as 1, and is
// written again as "1".
template <auto M>
void LeggiF(RecTestataDoc& c, const std::string& s, bool& errore) { c.*M = LeggiIntero(s, errore) > 0 ? 1 : 0; }
template <auto M>
std::string ScriviF(const RecTestataDoc& c) { return c.*M ? "1" : "0"; }
template <auto M>
constexpr RigaRecord<RecTestataDoc> F() { return RigaPropria<RecTestataDoc>(&LeggiF<M>, &ScriviF<M>); }

using Td = RecTestataDoc;
#define QOR_DOMANDA(i) TA<&Td::Domande, i, 20>(), TA<&Td::Risposte, i, 45>()

// Block 1: the header, in the file's order.
constexpr RigaRecord<Td> kRigheTestataScambio[] = {
    T<&Td::NomeDestinatario, 45>(), T<&Td::NomeDestinatario2, 45>(), T<&Td::NomeDestinazione, 45>(),  // 1-3
    T<&Td::Indirizzo, 35>(), T<&Td::Citta, 35>(),                                                      // 4-5
    T<&Td::IndirizzoDestinazione, 35>(), T<&Td::CittaDestinazione, 35>(),                              // 6-7
    I<&Td::NumeroDoc>(),                                                                                // 8
    T<&Td::NomeDocumento, 20>(),                                                                        // 9
    I<&Td::Progressivo>(),                                                                              // 10
    I<&Td::GiornoDoc>(), I<&Td::MeseDoc>(), I<&Td::AnnoDoc>(),                                          // 11-13
    I<&Td::GiornoPag>(), I<&Td::MesePag>(), I<&Td::AnnoPag>(),                                          // 14-16
    T<&Td::TestoPagamento, 45>(),                                                                       // 17
    R<&Td::ImportoPagamento>(), R<&Td::SpeseBolli>(), R<&Td::SpeseVarie>(), R<&Td::SpeseTrasporto>(),   // 18-21
    R<&Td::TrasportoCalcolato>(),                                                                       // 22
    R<&Td::Sconto1>(), R<&Td::ScontoForfettario>(), R<&Td::IvaSpeseVarie>(), R<&Td::IvaTrasporto>(),    // 23-26
    I<&Td::Sconto2>(), I<&Td::Sconto3>(),                                                               // 27-28
    RA<&Td::ImponibileIva, 0>(), RA<&Td::CodiceIva, 0>(), RA<&Td::ImponibileIva, 1>(),                  // 29-31
    RA<&Td::CodiceIva, 1>(), RA<&Td::ImponibileIva, 2>(), RA<&Td::CodiceIva, 2>(),                      // 32-34
    RA<&Td::ImponibileIva, 3>(), RA<&Td::CodiceIva, 3>(),                                               // 35-36
    R<&Td::TotaleImponibile>(), R<&Td::TotaleEsente>(), R<&Td::TotaleIva>(),                            // 37-39
    R<&Td::TotaleSconti>(), R<&Td::TotaleDocumento>(), R<&Td::TotaleMerce>(),                           // 40-42
    QOR_DOMANDA(0), QOR_DOMANDA(1), QOR_DOMANDA(2), QOR_DOMANDA(3), QOR_DOMANDA(4),                     // 43-108
    QOR_DOMANDA(5), QOR_DOMANDA(6), QOR_DOMANDA(7), QOR_DOMANDA(8), QOR_DOMANDA(9),
    QOR_DOMANDA(10), QOR_DOMANDA(11), QOR_DOMANDA(12), QOR_DOMANDA(13), QOR_DOMANDA(14),
    QOR_DOMANDA(15), QOR_DOMANDA(16), QOR_DOMANDA(17), QOR_DOMANDA(18), QOR_DOMANDA(19),
    QOR_DOMANDA(20), QOR_DOMANDA(21), QOR_DOMANDA(22), QOR_DOMANDA(23), QOR_DOMANDA(24),
    QOR_DOMANDA(25), QOR_DOMANDA(26), QOR_DOMANDA(27), QOR_DOMANDA(28), QOR_DOMANDA(29),
    QOR_DOMANDA(30), QOR_DOMANDA(31), QOR_DOMANDA(32),
    I<&Td::CodiceDestinatario>(), I<&Td::CodiceScadenze>(),                                             // 109-110
    T<&Td::NumeroDocTesto, 10>(),                                                                       // 111
    I<&Td::CategoriaA>(), I<&Td::CategoriaB>(), I<&Td::CategoriaC>(),                                   // 112-114
    T<&Td::Provincia, 2>(), T<&Td::Cap, 5>(), T<&Td::Regione, 5>(),                                     // 115-117
    F<&Td::NuovoCliente>(),                                                                             // 118
    I<&Td::Listino>(), I<&Td::SegniUscita>(),                                                           // 119-120
    F<&Td::Incassato>(),                                                                                // 121
    I<&Td::Aggiornamenti>(),                                                                            // 122
    F<&Td::NotaCredito>(),                                                                              // 123
    R<&Td::PercRitenuta>(), R<&Td::ImportoRitenuta>(), R<&Td::PercContributo>(),                        // 124-126
    R<&Td::ImportoContributo>(), R<&Td::PesoTotale>(),                                                  // 127-128
    I<&Td::SottoTipo>(),                                                                                // 129
    I<&Td::GiornoRegistrazione>(), I<&Td::MeseRegistrazione>(), I<&Td::AnnoRegistrazione>(),            // 130-132
    I<&Td::GiornoCompetenza>(), I<&Td::MeseCompetenza>(), I<&Td::AnnoCompetenza>(),                     // 133-135
    T<&Td::PartitaIva, 11>(), T<&Td::CodiceFiscale, 16>(),                                              // 136-137
    I<&Td::IvaPerCassa>(), I<&Td::ModoTotali>(),                                                        // 138-139
    F<&Td::EsportatoContabilita>(),                                                                     // 140
    R<&Td::TotaleNegativi>(), R<&Td::IvaContributo>(),                                                  // 141-142
    I<&Td::FaseLavorazione>(),                                                                          // 143
};
#undef QOR_DOMANDA
// The file carries no field names, so a row added, removed or moved in the middle shifts every
// field after it and files already saved would be read wrongly. This catches a changed count, but
// not two rows exchanged.
static_assert(ContaRighe(kRigheTestataScambio) == 143);

// Block 2: the recipient as the preset data of a new element, and the count of block 3.
struct RecDestinatarioScambio {
  std::string Campi;          // "1|2|...|n|"
  std::string Valori;         // the values, each followed by "|"
  // When loading, it is the number of groups expected: fewer in the file make it damaged, groups
  // beyond it are not read, and zero or less gives a document without lines.
  int32_t NumeroRighe = 0;    // lines of block 3
  std::string TestoElemento;  // the whole record text
  std::string Offset;         // "|" once per field
};

// The count has to be known before block 3 is read, which is why it travels in this block, between
// the recipient's values and the record text.
constexpr RigaRecord<RecDestinatarioScambio> kRigheDestinatarioScambio[] = {
    Riga<&RecDestinatarioScambio::Campi>(),
    Riga<&RecDestinatarioScambio::Valori>(),
    Riga<&RecDestinatarioScambio::NumeroRighe>(),
    Riga<&RecDestinatarioScambio::TestoElemento>(),
    Riga<&RecDestinatarioScambio::Offset>(),
};

// Block 3: one document line.
template <auto M, size_t Cap>
void LeggiTR(RecRigaLista& c, const std::string& s, bool&) { c.*M = CopiaTesto(s, 1, static_cast<int>(Cap)); }
template <auto M, size_t Cap>
std::string ScriviTR(const RecRigaLista& c) { return c.*M; }
template <auto M, size_t Cap>
constexpr RigaRecord<RecRigaLista> TR() { return RigaPropria<RecRigaLista>(&LeggiTR<M, Cap>, &ScriviTR<M, Cap>); }

constexpr RigaRecord<RecRigaLista> kRigheRigaScambio[] = {
    TR<&RecRigaLista::Codice, 15>(),     TR<&RecRigaLista::Descrizione, 60>(), TR<&RecRigaLista::UnitaMisura, 2>(),
    Riga<&RecRigaLista::Prezzo>(),       Riga<&RecRigaLista::Quantita>(),      Riga<&RecRigaLista::Colli>(),
    Riga<&RecRigaLista::Costo>(),        Riga<&RecRigaLista::CodiceIva>(),     Riga<&RecRigaLista::Sconto1>(),
    Riga<&RecRigaLista::Sconto2>(),      Riga<&RecRigaLista::Sconto3>(),       Riga<&RecRigaLista::CategoriaA>(),
    Riga<&RecRigaLista::CategoriaB>(),   Riga<&RecRigaLista::CategoriaC>(),    Riga<&RecRigaLista::CategoriaMerc>(),
    Riga<&RecRigaLista::DistintaBase>(),
};
// As with the header, position alone identifies a field, so the order must stay as it is for saved
// files to be readable.
static_assert(ContaRighe(kRigheRigaScambio) == 16);

// Brings an element's field to the form used for comparing, trimmed and in capitals; callers must
// treat the header's value in the same way before they compare.
std::string CampoConfronto(const RecArchivio* archivio, const ELEM* e, int n) {
  std::string v;
  LeggiCampoDefElemento(archivio, e, n, v);
  return Maiuscolo(TogliSpazi(v));
}

// The element's VAT number, tax code and name agree with the header's (an empty header value
// agrees with anything).
bool DestinatarioCorrisponde(const RecArchivio* archivio, const ELEM* e) {
  // The numbers are the archive's predefined fields: 9 VAT number, 10 tax code, 1 name. The
  // pointers read the current header, so it must be loaded before the call.
  const std::pair<int, const std::string*> campi[] = {
      {9, &TestataDoc.PartitaIva}, {10, &TestataDoc.CodiceFiscale}, {1, &TestataDoc.NomeDestinatario}};
  for (const auto& [n, valore] : campi) {
    const std::string h = Maiuscolo(TogliSpazi(*valore));
    // One filled value that differs is enough to refuse the element. A header with all three empty
    // agrees with every element.
    if (!h.empty() && CampoConfronto(archivio, e, n) != h) return false;
  }
  return true;
}

// The first element whose predefined field n equals the text (trimmed, case ignored); none for an
// empty text.
ELEM* CercaDestinatario(const RecArchivio* archivio, int n, const std::string& testo) {
  const std::string cercato = Maiuscolo(TogliSpazi(testo));
  // Without this, an empty VAT number would match the first element that has none.
  if (cercato.empty()) return nullptr;
  for (ELEM* e = archivio->PE; e; e = e->Psucc)
    if (CampoConfronto(archivio, e, n) == cercato) return e;
  return nullptr;
}

// The header's recipient in the archive; true when it must be inserted.
bool TrovaDestinatario(const RecArchivio* archivio) {
  // Without an archive, or with a negative code, there is no recipient to look for, so nothing is
  // reported missing. Otherwise the tries run from the strongest proof to the weakest: code, VAT
  // number, tax code, name.
  if (!archivio || TestataDoc.CodiceDestinatario < 0) return false;
  const ELEM* e = TrovaElementoCodice(archivio->PE, TestataDoc.CodiceDestinatario);
  // The code alone proves nothing, since in this archive the same number may belong to someone
  // else; the element must also agree with the header's data.
  if (e && DestinatarioCorrisponde(archivio, e)) return false;
  if ((e = CercaDestinatario(archivio, 9, TestataDoc.PartitaIva)) ||
      (e = CercaDestinatario(archivio, 10, TestataDoc.CodiceFiscale))) {
    // A match on VAT number or tax code is enough even if the name differs; the header takes the
    // code this archive uses.
    TestataDoc.CodiceDestinatario = e->CodiceInt;
    return false;
  }
  if ((e = CercaDestinatario(archivio, 1, TestataDoc.NomeDestinatario))) {
    TestataDoc.CodiceDestinatario = e->CodiceInt;
    // Both searches above have failed here, so a VAT number or tax code filled in the header
    // cannot be this element's. The name is thus accepted only when the header has neither;
    // otherwise the recipient counts as missing, though the header already holds the code found by
    // name.
    return !DestinatarioCorrisponde(archivio, e);
  }
  return true;
}

}  // namespace

// Saves the document held in TestataDoc and ListaRigheDoc, which must be loaded beforehand.
// CampiPreimpostati serves as working space, so whatever it held is lost.
void SalvaDocumentoTesto(RecArchivio* archivio, const std::string& percorso) {
  ScrittoreScambio w;
  ScriviRigheTabella(w, TestataDoc, kRigheTestataScambio);
  w.FineBlocco(RigheVuoteTestata);

  // Cleared first so that presets left by earlier work don't end up in the file when the recipient
  // isn't found.
  AzzeraCampiPreimpostati();
  RecDestinatarioScambio d;
  // When no element is found the block is still written, with the cleared presets, because the
  // reader expects it in every file.
  const ELEM* e = archivio && TestataDoc.CodiceDestinatario >= 0
                      ? TrovaElementoCodice(archivio->PE, TestataDoc.CodiceDestinatario)
                      : nullptr;
  if (e) {
    const int n = ContaCampiDef(archivio);
    // Predefined fields are numbered from 1, and presetting them in rising order gives the lists
    // in the form "1|2|...|n|".
    for (int i = 1; i <= n; ++i) {
      std::string v;
      LeggiCampoDefElemento(archivio, e, i, v);
      PreimpostaCampo(TogliSpazi(v), i);
    }
    LeggiTestoElemento(archivio, e, d.TestoElemento);
  }
  d.Campi = CampiPreimpostati.Campi;
  d.Valori = CampiPreimpostati.Valori;
  d.Offset = CampiPreimpostati.Offset;
  // Must equal the number of groups the loop below writes, because the loader reads that many and
  // no more.
  d.NumeroRighe = ContaRighe();
  ScriviRigheTabella(w, d, kRigheDestinatarioScambio);
  w.FineBlocco(RigheVuoteBlocco);

  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    ScriviRigheTabella(w, r->Riga, kRigheRigaScambio);
    w.FineBlocco(RigheVuoteBlocco);
  }
  ScriviFileArchivio(percorso, w.Testo_, "SalvaDocumentoTesto");
}

bool CaricaDocumentoTesto(RecArchivio* archivio, bool& destinatarioMancante, const std::string& percorso,
                          bool* numeriErrati) {
  // Both results are set before anything can fail, so the caller finds them defined on every
  // return.
  if (numeriErrati) *numeriErrati = false;
  destinatarioMancante = false;
  // The current document is emptied before the file is even opened: a load that fails leaves a
  // blank document, not the previous one.
  AzzeraTestata();
  SvuotaRighe();
  TQorTextFile f;
  if (!FileExists(percorso) || !f.OpenRead(percorso)) {
    MostraAttenzione("File [" + percorso + "] non trovato");
    return false;
  }
  LettoreScambio l(f);
  LeggiRigheTabella(l, TestataDoc, kRigheTestataScambio);
  // Without the end of the header block this is no saved document (a text file renamed, a file
  // cut short): nothing of it may become a document.
  bool danneggiato = !l.SaltaFineBlocco();

  // Needs only the header just read, and may change its recipient code. It also runs when the
  // header's marker was not found; the damage branch below then withdraws the answer.
  destinatarioMancante = TrovaDestinatario(archivio);
  RecDestinatarioScambio d;
  LeggiRigheTabella(l, d, kRigheDestinatarioScambio);
  // The presets are filled even when the recipient was found; destinatarioMancante tells the
  // caller whether a new element is needed.
  CampiPreimpostati.Campi = d.Campi;
  CampiPreimpostati.Valori = d.Valori;
  CampiPreimpostati.TestoElemento = d.TestoElemento;
  CampiPreimpostati.Offset = d.Offset;
  // The search stands first so that it is made even after earlier damage, while the second operand
  // keeps that damage from being forgotten.
  danneggiato = !l.SaltaFineBlocco() || danneggiato;

  // Lines are made only for groups the file holds, whatever the count says.
  for (int32_t i = 0; i < d.NumeroRighe && !danneggiato; ++i) {
    // Past the end every read gives empty texts, so a large count on a short file would otherwise
    // go on making blank lines.
    if (l.Finito()) {
      danneggiato = true;
      break;
    }
    // The line is filled in a local record and joins the list only after its marker is found, so
    // half a group never becomes a document line.
    RecRigaLista riga;
    LeggiRigheTabella(l, riga, kRigheRigaScambio);
    if (!l.SaltaFineBlocco()) {
      danneggiato = true;
      break;
    }
    RecRigaDoc* r = NuovaRiga();
    r->Riga = std::move(riga);
    AccodaRiga(r);
  }
  f.Close();
  if (danneggiato) {
    // All or nothing: lines already accepted are dropped together with the header, and no
    // recipient is reported missing for a document that doesn't exist.
    AzzeraTestata();
    SvuotaRighe();
    destinatarioMancante = false;
    MostraErrore("Il file [" + percorso + "] è danneggiato");
    return false;
  }
  // Wrong numbers, unlike a missing marker, don't reject the file: the document stays loaded and
  // the result is true, with numeriErrati telling a caller that asked for it.
  SegnalaDatiErrati(l.Errore, percorso);
  if (numeriErrati) *numeriErrati = l.Errore;
  return true;
}
