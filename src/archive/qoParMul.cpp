// The shared settings of the data folder, "qouMulti.dat".
#include "archive/qoParMul.h"
#include "common/qoServizi.h"

#include "archive/qoDatPwo.h"
#include "archive/qoParLin.h"
#include "archive/qoRecTab.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"

// Keeps the settings shared by the stations in one global record and moves them to and from the
// file through a single table, which also reaches the series names and the access switch held by
// other units. A load resets everything, reads the lines over the defaults and then limits the two
// description widths. A save writes whatever is in memory and uses the found flag left by the last
// load, so a load has to come first.
RecParametriMulti ParametriMulti;

namespace {

constexpr const char* kNomeMulti = "qouMulti.dat";

// The file itself (not its "Old" copy) was found at the last reading: its save keeps copies.
bool MultiTrovato = false;

using M = RecParametriMulti;

// The six series names of a kind, by the kind's table index.
template <size_t K>
void* NomeSerie(Globali&, size_t i) {
  // The returned pointer carries no type, so the line type given in SerieBollettari must suit what
  // it points to.
  return &Bollettari[K].NomiBollettari[i];
}
// The kind is a template argument, so each kind gets its own accessor function and the table needs
// to store only its address. Indexes 0 to 5 give six lines.
template <size_t K>
constexpr RigaRecord<Globali> SerieBollettari() {
  return RigheAccesso<Globali>(&NomeSerie<K>, 0, NUM_BOLLETTARI - 1, TipoRiga::TestoPulito);
}

// An entry's position is its line number, as the file has no names. Inserting or removing one
// shifts all the later lines, and existing files would then be read into the wrong variables. The
// two inverted entries, 68 and 70, store "0" for true.
constexpr RigaRecord<Globali> kRigheMulti[] = {
    // 1-24: quotes, sales delivery notes, sales invoices, purchase invoices
    SerieBollettari<0>(), SerieBollettari<1>(), SerieBollettari<2>(), SerieBollettari<3>(),
    Riga<&Utenti, &RecUtenti::ControlloAccessiMultiOk>(),                   // 25
    Riga<&ParametriMulti, &M::RiservatoRiga26>(),                           // 26
    Riga<&ParametriMulti, &M::LargDescrLungaVendite>(),                     // 27
    Riga<&ParametriMulti, &M::SpostaDicembre>(),                            // 28
    Riga<&ParametriMulti, &M::SpostaAgosto>(),                              // 29
    Riga<&ParametriMulti, &M::GiornoDaDicembre>(),                          // 30
    Riga<&ParametriMulti, &M::GiornoGennaio>(),                             // 31
    Riga<&ParametriMulti, &M::GiornoDaAgosto>(),                            // 32
    Riga<&ParametriMulti, &M::GiornoAAgosto>(),                             // 33
    Riga<&ParametriMulti, &M::GiornoSpostaAgosto>(),                        // 34
    Riga<&ParametriMulti, &M::MeseSpostaAgosto>(),                          // 35
    Riga<&ParametriMulti, &M::AnniSaldiRiportati>(),                        // 36
    Riga<&ParametriMulti, &M::RiservatoRiga37>(),                           // 37
    // 38-55: purchase delivery notes, supplier orders, customer orders
    SerieBollettari<4>(), SerieBollettari<5>(), SerieBollettari<6>(),
    Riga<&ParametriMulti, &M::RiepDataAcquisti>(),                          // 56
    Riga<&ParametriMulti, &M::RiepTestoAcquisti>(),                         // 57
    Riga<&ParametriMulti, &M::RiepTesto2Acquisti>(),                        // 58
    Riga<&ParametriMulti, &M::RiepDataVendite>(),                           // 59
    Riga<&ParametriMulti, &M::RiepTestoVendite>(),                          // 60
    Riga<&ParametriMulti, &M::RiepTesto2Vendite>(),                         // 61
    Riga<&ParametriMulti, &M::IncassoUnicaRegOk>(),                         // 62
    Riga<&ParametriMulti, &M::GiorniEffettivi>(),                           // 63
    Riga<&ParametriMulti, &M::CodiceDittaContab>(),                         // 64
    Riga<&ParametriMulti, &M::CodFiscDittaContab>(),                        // 65
    Riga<&ParametriMulti, &M::PIvaDittaContab>(),                           // 66
    Riga<&ParametriMulti, &M::CodAttivitaContab>(),                         // 67
    Riga<&ParametriMulti, &M::ContiCategoriaDOk>(TipoRiga::FlagInvertitoNonPositivo), // 68
    Riga<&ParametriMulti, &M::LungMastroContab>(),                          // 69
    Riga<&ParametriMulti, &M::EcPerDocumentoOk>(TipoRiga::FlagInvertitoNonPositivo), // 70
    Riga<&ParametriMulti, &M::NomiSpeseVendite>(),                          // 71
    Riga<&ParametriMulti, &M::NomiSpeseAcquisti>(),                         // 72
    Riga<&ParametriMulti, &M::LargDescrLungaAcquisti>(),                    // 73
    Riga<&ParametriMulti, &M::SegnaMovimentiEcOk>(),                        // 74
};
// Seven kinds of six names make 42 lines, and the 32 single entries bring them to 74.
static_assert(ContaRighe(kRigheMulti) == 74);
// Guards what the count above can miss: the kinds are listed by hand as 0 to 6, so an eighth kind
// would leave the total at 74 and its names out of the file.
static_assert(NUM_TABELLE_TIPI_DOC == 7 && NUM_BOLLETTARI == 6);

// Applies to both widths after the lines are read; a file holding 200, for example, ends up with
// 60.
void ControllaValoriMulti() {
  RecParametriMulti& m = ParametriMulti;
  m.LargDescrLungaVendite = ValoreEntroLimiti(m.LargDescrLungaVendite, 15, 60);
  m.LargDescrLungaAcquisti = ValoreEntroLimiti(m.LargDescrLungaAcquisti, 15, 60);
}

}  // namespace

std::string PercorsoParametriMulti() { return UnisciPercorso(Cartelle.CartellaDocumenti, kNomeMulti); }

// The series names and the access switch live outside the record, so a fresh record does not reset
// them and they need their own steps.
void AzzeraParametriMulti() {
  ParametriMulti = RecParametriMulti{};
  AzzeraNomiBollettari();
  Utenti.ControlloAccessiMultiOk = false;
}

bool CaricaParametriMulti() {
  // Comes before the network test, so a load refused there leaves the defaults and not the values
  // of an earlier load. It also supplies the values of lines that a shorter file lacks.
  AzzeraParametriMulti();
  if (Rete.UscitaRete) return false;
  TQorTextFile f;
  const bool letto = ApriParametriLettura(f, MultiTrovato, PercorsoParametriMulti(), false);
  if (letto) {
    // The flag is shared by the settings readers; without this, a bad number met in another file
    // would be reported under this file's name.
    DatiNumericiErrati = false;
    LettoreParametri l(f);
    Globali g;
    LeggiRigheTabella(l, g, kRigheMulti, true);
    f.Close();
    SegnalaDatiNumericiErrati(kNomeMulti);
  }
  ControllaValoriMulti();
  return letto;
}

bool SalvaParametriMulti() {
  // A load made in this state leaves only defaults in memory, and writing them would replace the
  // values shared by the other stations.
  if (Rete.UscitaRete) return false;
  const std::string percorso = PercorsoParametriMulti();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, MultiTrovato, percorso)) return false;
  ScrittoreParametri w(f);
  ScriviRigheTabella(w, Globali{}, kRigheMulti);
  // w.Ok carries the outcome of all the line writes into the closing step, whose result tells the
  // caller whether the file was written.
  return ChiudiParametriScrittura(f, w.Ok, percorso);
}

// Narrower than AzzeraParametriMulti: it resets the record and the found flag, and does not touch
// the series names or the access switch.
void AzzeraStatoParametriMulti() {
  ParametriMulti = RecParametriMulti{};
  MultiTrovato = false;
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoParametriMulti);
