/*
 * Follows transfers between documents in both directions and, on request, takes the transfer marks
 * off the sources. The searches work by making other documents the current one, so the public
 * functions that do this hold a TStatoCorrente to put the caller's document back. CercaOrigini is
 * the centre: it accepts sources whose header names the successor, then matches the rest through
 * the reference lines. SuccessoreDocumento follows a stored link or runs that search on candidate
 * successors, and RestituisciOrigini takes a finished search result and rewrites the source
 * headers within one TRegistrazione.
 */
#include "documents/qoLegamiDoc.h"

#include <algorithm>

#include "archive/qoDocFile.h"
#include "archive/qoParDoc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglRighe.h"
#include "common/qoDomand.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFat.h"
#include "platform/os/QorFile.h"

namespace qoLegamiDoc {
namespace {

// The kinds a document of kind `tipo` is made from by a transfer.
std::vector<TipoDocumento> TipiOrigine(TipoDocumento tipo) {
  // Kinds as NomeDocLegato words them: 1 invoice, 2 and 6 DdT, 3 and 7 order, 4 quotation, 5
  // purchase invoice. An invoice can thus come from notes, orders or quotations, while kinds 4 and
  // 7 have no source.
  switch (tipo) {
    case 1: return {2, 3, 4};
    case 2: return {3, 4};
    case 3: return {4};
    case 5: return {6, 7};
    case 6: return {7};
    default: return {};
  }
}

const char* Sigla(TipoDocumento tipo) {
  if (tipo == 2 || tipo == 6) return SiglaRiferimentiDdt;
  return tipo == 4 ? "Prev." : "Ord.";
}

bool Ordine(TipoDocumento tipo) { return tipo == 3 || tipo == 7; }
bool Ddt(TipoDocumento tipo) { return tipo == 2 || tipo == 6; }

// Keys, header, lines and the kind's parameters of the current document, put back however the
// scope ends: finding the other side reads other documents.
class TStatoCorrente {
 public:
  TStatoCorrente()
      : chiave_(ChiaveDoc), testata_(TestataDoc), parametri_(ParametriDocumento),
        prefisso_(OpzioniLotto.PrefissoLotto), righe_(ConservaRighe()) {}
  ~TStatoCorrente() {
    ChiaveDoc = chiave_;
    TestataDoc = testata_;
    ParametriDocumento = parametri_;
    OpzioniLotto.PrefissoLotto = prefisso_;
    RimettiRighe(righe_);
  }
  // A copy would put the saved state back a second time, at the end of its own scope.
  TStatoCorrente(const TStatoCorrente&) = delete;
  TStatoCorrente& operator=(const TStatoCorrente&) = delete;

 private:
  // Declared first, so it is built before the other members and destroyed after them, when the
  // destructor body has already put back keys, header and lines.
  TContestoDocSalvato contesto_;
  RecChiaveDoc chiave_;
  RecTestataDoc testata_;
  RecParametriDocumento parametri_;
  std::string prefisso_;
  std::vector<RigaConservata> righe_;
};

// Selects a document without reading it: TestataDoc and ChiaveDoc still describe the previous one
// until a read follows. Callers pass number 0 when only the kind, series and year matter.
void Rendi(TipoDocumento tipo, int bollettario, int anno, int32_t numero) {
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(bollettario);
  DocAttivo.AnnoLavoro = anno;
  DocAttivo.NumDocAttivo = numero;
}

// The live documents of the current set (kind, series, year) passing `scelta` on their key,
// read in one go from the key file.
template <class F>
std::vector<int32_t> NumeriSet(F scelta) {
  std::vector<int32_t> v;
  TQorFile f;
  // A set whose key file cannot be opened counts as having no documents, which lets callers try
  // years and series freely.
  if (!f.OpenRead(CreaNomeFileDoc("KEY", false), DIM_CHIAVE_DOC)) return v;
  const int64_t n = f.Size();
  std::string blocco;
  if (n > 1) {
    blocco.assign(static_cast<size_t>(n - 1) * DIM_CHIAVE_DOC, '\0');
    // Reading starts at record 1, leaving out record 0. A failed read empties the block, so the
    // result is an empty list and not a partial one.
    if (!f.ReadAt(1, blocco.data(), n - 1)) blocco.clear();
  }
  f.Close();
  for (int64_t i = 1; !blocco.empty() && i < n; ++i) {
    RecChiaveDoc k;
    // Record i lies at (i - 1) times the key size, because the block begins with record 1. The
    // same i is the document number returned to the callers.
    LeggiChiaveRecord(TRecBuf(blocco.substr(static_cast<size_t>(i - 1) * DIM_CHIAVE_DOC, DIM_CHIAVE_DOC)), k);
    if (ChiaveLibera(k) || k.Stato != 'N') continue;
    if (scelta(k)) v.push_back(static_cast<int32_t>(i));
  }
  return v;
}

std::string NumeroRiferimento() { return NumeroRiferimentoOrigine(); }

// Notes use Incassato as their transfer mark, whatever the successor. Orders and quotations have
// one bit for each kind of destination, so they can be marked towards one kind and not another.
bool Marcato(TipoDocumento tipo, uint8_t incassato, uint8_t aggiornamenti, TipoDocumento successore) {
  if (Ddt(tipo)) return incassato != 0;
  return (aggiornamenti & BitTrasferimentoVerso(tipo, successore)) != 0;
}

struct Successore {
  TipoDocumento Tipo = 0;
  int Bollettario = 0;
  int Anno = 0;
  int32_t Numero = 0;
  uint32_t Identita = 0;
  int32_t Destinatario = -1;
};

// The identity is compared only when both sides have one: a link to number 12 with identity 500
// rejects a number 12 with identity 700, but accepts one whose identity is 0.
bool NominaSuccessore(const RecTestataDoc& h, const Successore& s) {
  return h.SuccessoreTipo == s.Tipo && h.SuccessoreBollettario == s.Bollettario && h.SuccessoreAnno == s.Anno &&
         h.SuccessoreNumero == s.Numero && (h.SuccessoreIdentita == 0 || s.Identita == 0 || h.SuccessoreIdentita == s.Identita);
}

// Testo is left out of the comparison because it is only for display; SuccessoreDocumento compares
// with an entry whose Testo is empty.
bool Stesso(const DocLegato& a, const DocLegato& b) {
  return a.Tipo == b.Tipo && a.Bollettario == b.Bollettario && a.Anno == b.Anno && a.Numero == b.Numero;
}

// A reference's kind and number as a user may have typed them too: case aside, a note's kind also
// by its short name.
bool NomeRiferimento(const RiferimentoRiga& r, TipoDocumento tipo, const std::string& nome) {
  const std::string n = Maiuscolo(r.Nome);
  return n == Maiuscolo(nome) || (Ddt(tipo) && n == Maiuscolo(SiglaRiferimentiDdt));
}
bool NumeroUguale(const RiferimentoRiga& r, const std::string& numero) { return Maiuscolo(r.Numero) == Maiuscolo(numero); }

std::string TestoData(const RecTestataDoc& h) { return FormattaData(h.GiornoDoc, h.MeseDoc, h.AnnoDoc); }

// The sources of the successor `s`, whose reference lines are `riferimenti`.
OriginiDoc CercaOrigini(const Successore& s, const std::vector<RiferimentoRiga>& riferimenti) {
  OriginiDoc o;
  // Keeps one entry per document, even if it is reached more than once.
  auto aggiungi = [&o](const DocLegato& d) {
    if (std::none_of(o.Trovate.begin(), o.Trovate.end(), [&d](const DocLegato& x) { return Stesso(x, d); }))
      o.Trovate.push_back(d);
  };
  TPassataDocumenti passata;
  for (TipoDocumento tipo : TipiOrigine(s.Tipo)) {
    const std::string nome = NomeRiferimentiTipo(tipo, Sigla(tipo));
    // The kind's numbering as the transfer read it: its first series' parameters.
    Rendi(tipo, 0, s.Anno, 0);
    // The number comparisons below go through NumeroRiferimentoOrigine, which consults
    // ParametriDocumento, so the parameters of this kind must be loaded before any source is
    // compared.
    CaricaParametriTipo();
    // Years named by the references come first, then the successor's year and the one before it. A
    // 2025 successor with a reference dated 2023 searches 2023, 2025 and 2024.
    std::vector<int> anni;
    for (const RiferimentoRiga& r : riferimenti)
      if (NomeRiferimento(r, tipo, nome) && std::find(anni.begin(), anni.end(), r.Anno) == anni.end())
        anni.push_back(r.Anno);
    // The links of the sources' headers: the successor's year and the one before it.
    for (int a : {s.Anno, s.Anno - 1})
      if (std::find(anni.begin(), anni.end(), a) == anni.end()) anni.push_back(a);
    // One flag per reference line, started afresh for each kind. Whatever is still false after the
    // search is examined as a possibly missing source.
    std::vector<bool> usati(riferimenti.size(), false);
    for (int anno : anni) {
      for (int b = 0; b < NUM_BOLLETTARI; ++b) {
        Rendi(tipo, b, anno, 0);
        // Filtering on the mark in the key file avoids reading the headers of documents that were
        // never transferred to this kind.
        const std::vector<int32_t> numeri = NumeriSet([&](const RecChiaveDoc& k) {
          return Marcato(tipo, k.Incassato, k.Aggiornamenti, s.Tipo);
        });
        for (int32_t n : numeri) {
          Rendi(tipo, b, anno, n);
          if (!LeggiTestataDocumento()) continue;
          const DocLegato d{tipo, b, anno, n, NumeroRiferimento() + " del " + TestoData(TestataDoc)};
          // A header that names the successor is enough by itself, even with no reference line.
          // Its matching references are flagged so that they are neither used for another document
          // nor reported as missing.
          if (NominaSuccessore(TestataDoc, s)) {
            aggiungi(d);
            for (size_t i = 0; i < riferimenti.size(); ++i)
              if (NomeRiferimento(riferimenti[i], tipo, nome) && NumeroUguale(riferimenti[i], NumeroRiferimento()) &&
                  riferimenti[i].Giorno == TestataDoc.GiornoDoc && riferimenti[i].Mese == TestataDoc.MeseDoc &&
                  riferimenti[i].Anno == TestataDoc.AnnoDoc)
                usati[i] = true;
            continue;
          }
          // Written before the link, or by a station that does not keep it: the reference's
          // number and date, the successor's recipient, and no other successor named.
          if (TestataDoc.SuccessoreTipo != 0 || TestataDoc.CodiceDestinatario != s.Destinatario) continue;
          for (size_t i = 0; i < riferimenti.size(); ++i) {
            const RiferimentoRiga& r = riferimenti[i];
            if (usati[i] || !NomeRiferimento(r, tipo, nome) || !NumeroUguale(r, NumeroRiferimento()) ||
                r.Giorno != TestataDoc.GiornoDoc ||
                r.Mese != TestataDoc.MeseDoc || r.Anno != TestataDoc.AnnoDoc)
              continue;
            // Each source found this way uses up one reference, so two identical reference lines
            // can account for two different documents.
            usati[i] = true;
            aggiungi(d);
            break;
          }
        }
      }
    }
    for (size_t i = 0; i < riferimenti.size(); ++i) {
      const RiferimentoRiga& r = riferimenti[i];
      if (!NomeRiferimento(r, tipo, nome) || usati[i]) continue;
      // A source no longer marked was given back already (or never taken): nothing is missing.
      bool libero = false;
      // Works on the key file alone: an unmarked document of the same recipient and date, in
      // whichever series, is enough to leave the reference out of the missing list.
      for (int b = 0; b < NUM_BOLLETTARI && !libero; ++b) {
        Rendi(tipo, b, r.Anno, 0);
        libero = !NumeriSet([&](const RecChiaveDoc& k) {
                    return k.CodiceDestinatario == s.Destinatario && k.DataChiave == ChiaveData(r.Giorno, r.Mese, r.Anno) &&
                           !Marcato(tipo, k.Incassato, k.Aggiornamenti, s.Tipo);
                  }).empty();
      }
      if (!libero) o.NonTrovate.push_back(r.Nome + " N. " + r.Numero + " del " + r.Data);
    }
  }
  return o;
}

// Takes the identity from the header and the recipient from the key, so both must be loaded for
// the active document before this call.
Successore SuccessoreCorrente() {
  return {DocAttivo.TipoDocAttivo, LeggiBollettario(), DocAttivo.AnnoLavoro, DocAttivo.NumDocAttivo,
          TestataDoc.IdentitaDoc, ChiaveDoc.CodiceDestinatario};
}

// The empty number of a note typed without one ("DdT N.  del 01/03/2025;") is a reference too:
// the date with no number before it.
std::vector<RiferimentoRiga> RiferimentiConVuoti() {
  std::vector<RiferimentoRiga> v = RiferimentiRighe();
  for (const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    // References are written on lines without an article code; a line with a code is skipped.
    if (TestoNonVuoto(r->Riga.Codice)) continue;
    const std::string& d = r->Riga.Descrizione;
    const size_t p = d.find(" N.  ");
    if (p == std::string::npos) continue;
    // In "DdT N.  del 01/03/2025;" the match is at position 3. Skipping its five characters and
    // then "del " leaves "01/03/2025;", whose first ten characters are the date, and "DdT" before
    // the match becomes the name.
    std::string resto = d.substr(p + 5);
    if (resto.rfind("del ", 0) == 0) resto.erase(0, 4);
    if (resto.size() < 10) continue;
    int16_t g = 0, m = 0, a = 0;
    const std::string data = resto.substr(0, 10);
    // The slashes are checked first so that only the full dd/mm/yyyy shape reaches LeggiData.
    if (data[2] == '/' && data[5] == '/' && LeggiData(data, g, m, a))
      v.push_back({TogliSpazi(d.substr(0, p)), "", data, g, m, a});
  }
  return v;
}

}  // namespace
}  // namespace qoLegamiDoc

std::string NumeroRiferimentoOrigine() {
  // Works on the active document, so its header and its kind's parameters must already be loaded.
  // Spaces are removed here and in the fallbacks, so they cannot make two equal numbers differ.
  std::string numero = TogliTuttiSpazi(LeggiNumeroDocumento());
  // A note typed with no number (a supplier's note whose number was left blank) is named by its
  // number in the other form, else by its own progressive: a reference naming nothing matches
  // nothing.
  if (numero.empty())
    numero = TogliTuttiSpazi(ParametriDocumento.NumeroAlfanumerico ? FormattaNumeroZero(TestataDoc.NumeroDoc)
                                                                  : TestataDoc.NumeroDocTesto);
  if (numero.empty()) numero = ConvertiInteroZero(DocAttivo.NumDocAttivo);
  // The series letter is added only where several series are in use, so number 12 of the second
  // series reads "12/B".
  if (!BollettarioUnico()) numero += std::string("/") + LeggiLetteraBollettario();
  return numero;
}

// The values are separate bits of Aggiornamenti: a quotation turned into both an order and an
// invoice holds 1 + 4 = 5. For a note the answer is 0, which RestituisciOrigini takes as the sign
// to clear Incassato instead.
uint8_t BitTrasferimentoVerso(TipoDocumento origine, TipoDocumento successore) {
  if (qoLegamiDoc::Ddt(origine)) return 0;
  switch (successore) {
    case 3: return 1;
    case 2: case 6: return 2;
    case 1: case 5: return 4;
    default: return 0;
  }
}

OriginiDoc OriginiDocumento() {
  // The successor and its references are copied out before the search, because CercaOrigini soon
  // makes other documents current.
  const qoLegamiDoc::Successore s = qoLegamiDoc::SuccessoreCorrente();
  const std::vector<RiferimentoRiga> riferimenti = qoLegamiDoc::RiferimentiConVuoti();
  const qoLegamiDoc::TStatoCorrente stato;
  return qoLegamiDoc::CercaOrigini(s, riferimenti);
}

bool SuccessoreDocumento(DocLegato& successore) {
  using namespace qoLegamiDoc;
  const TipoDocumento tipo = DocAttivo.TipoDocAttivo;
  // The document's own identity and header are copied first, since every read below overwrites the
  // globals they come from.
  const DocLegato io{tipo, LeggiBollettario(), DocAttivo.AnnoLavoro, DocAttivo.NumDocAttivo, ""};
  const RecTestataDoc h = TestataDoc;
  const TStatoCorrente stato;
  // Makes the document current and describes it in the output. The output stays untouched if the
  // header cannot be read or the recipient is negative.
  auto leggi = [&successore](TipoDocumento t, int b, int a, int32_t n) {
    Rendi(t, b, a, n);
    if (!LeggiTestataDocumento() || ChiaveDoc.CodiceDestinatario < 0) return false;
    CaricaParametriTipo();
    successore = {t, b, a, n, NumeroRiferimento() + " del " + TestoData(TestataDoc)};
    return true;
  };
  // A stored link is final: if its document is unreadable or has another identity, no search by
  // references follows. The output may already be filled when the identity check fails, so callers
  // must go by the return value.
  if (h.SuccessoreTipo != 0) {
    if (!leggi(h.SuccessoreTipo, h.SuccessoreBollettario, h.SuccessoreAnno, h.SuccessoreNumero)) return false;
    return h.SuccessoreIdentita == 0 || TestataDoc.IdentitaDoc == h.SuccessoreIdentita;
  }
  // A mark without the link: the documents of the same recipient, from the note's date to the
  // end of the next year, whose references name it.
  std::vector<TipoDocumento> tipi;
  if (Ddt(tipo)) {
    if (h.Incassato == 0) return false;
    // A note has a single possible destination: the invoice (1) for kind 2 and the purchase
    // invoice (5) for kind 6.
    tipi = {tipo == 2 ? TipoDocumento{1} : TipoDocumento{5}};
  } else {
    for (TipoDocumento t : {TipoDocumento{3}, TipoDocumento{2}, TipoDocumento{1}, TipoDocumento{6}, TipoDocumento{5}})
      if (BitTrasferimentoVerso(tipo, t) != 0 && (h.Aggiornamenti & BitTrasferimentoVerso(tipo, t)) != 0 &&
          std::find(TipiOrigine(t).begin(), TipiOrigine(t).end(), tipo) != TipiOrigine(t).end())
        tipi.push_back(t);
  }
  // A successor dated before its source is ruled out, which narrows the candidates using the key
  // file alone.
  const int32_t daData = ChiaveData(h.GiornoDoc, h.MeseDoc, h.AnnoDoc);
  const int32_t destinatario = h.CodiceDestinatario;
  for (TipoDocumento t : tipi)
    for (int anno : {io.Anno, io.Anno + 1})
      for (int b = 0; b < NUM_BOLLETTARI; ++b) {
        Rendi(t, b, anno, 0);
        const std::vector<int32_t> numeri = NumeriSet(
            [&](const RecChiaveDoc& k) { return k.CodiceDestinatario == destinatario && k.DataChiave >= daData; });
        for (int32_t n : numeri) {
          Rendi(t, b, anno, n);
          // Key, header and lines are emptied before each candidate is read, so nothing of the
          // previous one can be mistaken for part of it.
          AzzeraChiave();
          AzzeraTestata();
          SvuotaRighe();
          if (!LeggiDocumento()) continue;
          const Successore s = SuccessoreCorrente();
          const std::vector<RiferimentoRiga> rif = RiferimentiConVuoti();
          // Turns the question round: the candidate is the successor if its own sources include
          // the starting document. The search leaves some other document current, so the match is
          // read again through leggi before it is returned.
          const OriginiDoc o = CercaOrigini(s, rif);
          if (std::any_of(o.Trovate.begin(), o.Trovate.end(), [&io](const DocLegato& d) { return Stesso(d, io); }))
            return leggi(t, b, anno, n);
        }
      }
  return false;
}

std::string NomeDocLegato(const DocLegato& d, bool articolo) {
  std::string nome;
  switch (d.Tipo) {
    case 1: nome = articolo ? "la fattura" : "fattura"; break;
    case 5: nome = articolo ? "la fattura d'acquisto" : "fattura d'acquisto"; break;
    case 2: case 6: nome = articolo ? "il DdT" : "DdT"; break;
    case 3: case 7: nome = articolo ? "l'ordine" : "ordine"; break;
    default: nome = articolo ? "il preventivo" : "preventivo"; break;
  }
  return nome + " N. " + d.Testo;
}

void RestituisciOrigini(const OriginiDoc& origini, TipoDocumento successore, const std::string& soggetto) {
  using namespace qoLegamiDoc;
  // What could not be given back is said last, whatever was answered.
  struct TNonTrovate {
    // A reference to the caller's list, shown by the destructor. It therefore appears on every way
    // out, including the early return when no source was found.
    const std::vector<std::string>& v;
    ~TNonTrovate() {
      if (v.empty()) return;
      std::string elenco;
      for (const std::string& t : v) elenco = UnisciConSeparatore(elenco, ", ", t);
      MostraAttenzione("Documenti di origine non trovati, non restituiti: " + elenco +
                       ". Toglierne a mano il segno \"Trasferito\" per trasferirli di nuovo");
    }
  } nonTrovate{origini.NonTrovate};
  if (origini.Trovate.empty()) return;
  // Named by kind: "dai DdT N. 12 del 01/03/2024, 13 del 02/03/2024 e dagli ordini N. 3 del ...".
  struct Gruppo {
    const char* da;
    const char* articolo;
    const char* articoloDopo;
    const char* nome;
    std::string elenco;
  };
  // The order of the groups must agree with the index chosen below: notes 0, orders 1, quotations
  // 2.
  Gruppo gruppi[3] = {{"dai", "I", "i", "DdT", ""}, {"dagli", "Gli", "gli", "ordini", ""}, {"dai", "I", "i", "preventivi", ""}};
  bool ordini = false, fornitori = false;
  for (const DocLegato& d : origini.Trovate) {
    Gruppo& g = gruppi[Ddt(d.Tipo) ? 0 : Ordine(d.Tipo) ? 1 : 2];
    g.elenco = UnisciConSeparatore(g.elenco, ", ", d.Testo);
    ordini = ordini || Ordine(d.Tipo);
    fornitori = fornitori || d.Tipo == 7;
  }
  std::string da, restano;
  for (const Gruppo& g : gruppi) {
    if (g.elenco.empty()) continue;
    da = UnisciConSeparatore(da, " e ", std::string(g.da) + " " + g.nome + " N. " + g.elenco);
    // Only the first group opens the sentence with a capital article; the later ones follow a
    // semicolon and take the lower-case form.
    restano = UnisciConSeparatore(restano, "; ", std::string(restano.empty() ? g.articolo : g.articoloDopo) +
                                                     " " + g.nome + " N. " + g.elenco);
  }
  const std::string quantita = !ordini ? "" : fornitori ? " e rimettere in arrivo le quantità" : " e rimettere impegnate le quantità";
  if (!ChiediSiNo(soggetto + " " + da + ", segnati \"Trasferito\". Togliere il segno" + quantita +
                  ", per poterli trasferire di nuovo")) {
    MostraMessaggio(restano + " restano segnati \"Trasferito\"");
    return;
  }
  // From here on the loop makes each source current in turn, so the caller's document is saved
  // before the first write.
  const TStatoCorrente stato;
  bool ok = true;
  {
    TRegistrazione reg("Restituzione dei documenti di origine");
    // If the registration is not active, nothing has been written yet and the function ends
    // without touching the marks.
    if (!reg.Attiva()) return;
    for (const DocLegato& d : origini.Trovate) {
      Rendi(d.Tipo, d.Bollettario, d.Anno, d.Numero);
      const uint8_t bit = BitTrasferimentoVerso(d.Tipo, successore);
      bool liberato = false;
      // The save stands before "&& ok", so the remaining sources are still processed after a
      // failure while ok stays false. Header and key receive the same values in one step because
      // the searches filter on the key's copy.
      ok = SalvaTestateDocumenti({d.Numero}, [&](RecChiaveDoc& k, RecTestataDoc& h) {
             if (bit == 0) {
               h.Incassato = k.Incassato = 0;
             } else {
               // Removes only the bit of this successor's kind: 6 with bit 4 cleared leaves 2, and
               // the document remains marked towards the other kind.
               h.Aggiornamenti = k.Aggiornamenti = static_cast<uint8_t>(h.Aggiornamenti & ~bit);
             }
             // A link to a successor of another kind is kept, since that transfer is not the one
             // being undone.
             if (h.SuccessoreTipo == successore) {
               h.SuccessoreTipo = h.SuccessoreBollettario = 0;
               h.SuccessoreAnno = 0;
               h.SuccessoreNumero = 0;
               h.SuccessoreIdentita = 0;
             }
             // True only when no mark is left at all. An order still transferred elsewhere must
             // not commit its goods again.
             liberato = h.Aggiornamenti == 0 && h.Incassato == 0;
           }) && ok;
      // An order open again commits (or expects) what it still holds, as before the transfer
      // took it: its lines, the delivered parts subtracted.
      if (ok && liberato && Ordine(d.Tipo) && TipoDocImpegnaMerce()) {
        AzzeraChiave();
        AzzeraTestata();
        SvuotaRighe();
        // AggiungiImpegnato follows only a successful read, so a failed one adds no quantities;
        // the lines are emptied afterwards in either case.
        if (LeggiDocumento()) AggiungiImpegnato();
        SvuotaRighe();
      }
    }
    // One failed source cancels the whole registration, and a confirmation that fails is treated
    // the same way. The enclosing block ends the registration before the error message is shown.
    if (!ok) {
      reg.Annulla();
    } else if (!reg.Conferma()) {
      ok = false;
    }
  }
  // Cuts the leading preposition at the first space, so "dai DdT N. 12" is reported as "DdT N.
  // 12".
  if (!ok) MostraErrore("Il segno \"Trasferito\" non è stato tolto: " + da.substr(da.find(' ') + 1));
}
