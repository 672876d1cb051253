// The system settings "qoSys.dat" and their shared part "qoSysMul.dat".
#include "archive/qoParSys.h"
#include "common/qoServizi.h"

#include <algorithm>

#include "archive/qoParLin.h"
#include "archive/qoRecTab.h"
#include "archive/qoTestDoc.h"
#include "common/HelpHtml.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"

// Moves the system settings between memory and two text files whose lines are identified only by
// their position. Two constant tables bind each line to a variable, which may be a field of
// ParametriSys or an option owned by another unit, and the same table serves for reading and for
// writing. A load resets everything to defaults, reads the main file, forces the values into
// range, then loads the working folders and, in network use, lays the shared file over the result.
// A save writes the main file, the working folders and the shared file, in that order. The network
// flags in Rete are consulted but not set here, so they must be decided before a load or a reset.
RecParametriSys ParametriSys;

namespace {

// Both file names are used twice: to build the path, and as the label passed to the report of bad
// numbers.
constexpr const char* kNomeSys = "qoSys.dat";
constexpr const char* kNomeSysMul = "qoSysMul.dat";
// Fallbacks for colours rejected by ControllaValoriSys. They repeat the defaults of
// ColoreRigheGriglia and ColoreRigheGriglia2 in RecParametriSys, so a change must be made in both
// places.
constexpr TColor kColoreRighe = 0xE8FFFF;
constexpr TColor kColoreRighe2 = 0xFBEFE6;

// "qoSysMul.dat" itself (not its "Old" copy) was found at the last reading: its save keeps copies.
bool SysMulTrovato = false;

// Another name for the one global record, not a copy: assigning to P, as AzzeraParametriSys does,
// replaces the contents of ParametriSys itself.
RecParametriSys& P = ParametriSys;
using Sys = RecParametriSys;

// "qoSys.dat", line by line.
constexpr RigaRecord<Globali> kRigheSys[] = {
    Riga<&OpzioniNumeri, &RecOpzioniNumeri::MigliaiaConSpazio>(),               // 1
    Riga<&OpzioniNumeri, &RecOpzioniNumeri::ArrotondamentoAttivo>(),            // 2
    Riga<&ParametriSys, &Sys::IvaDefault>(),                                    // 3
    Riga<&ParametriSys, &Sys::PrezziIvaCompresaOk>(),                           // 4
    Riga<&ParametriSys, &Sys::CostiIvaCompresaOk>(),                            // 5
    Riga<&ParametriSys, &Sys::TaglieColoriFacilitato>(),                        // 6
    Riga<&ParametriSys, &Sys::FormatoPrezzi>(),                                 // 7
    Riga<&ParametriSys, &Sys::FormatoImporti>(),                                // 8
    Riga<&ParametriSys, &Sys::FormatoImportiPnota>(),                           // 9
    Riga<&ParametriSys, &Sys::FormatoImportiEuro>(),                            // 10
    Riga<&ParametriSys, &Sys::FormatoImportiEstC>(),                            // 11
    Riga<&ParametriSys, &Sys::FormatoImportiScad>(),                            // 12
    Riga<&ParametriSys, &Sys::FormatoQuantita>(),                               // 13
    Riga<&OpzioniComuni, &RecOpzioniComuni::FormatoPercentuali>(),              // 14
    RigaRiservata<Globali>(),                                                   // 15 a flag always false
    Riga<&ParametriSys, &Sys::CambioEuroSys>(),                                 // 16
    Riga<&ParametriSys, &Sys::SaldoAvereMenoDareOk>(),                          // 17
    Riga<&ParametriSys, &Sys::AggiornaAnagDaEstC>(),                            // 18
    Riga<&ParametriSys, &Sys::DimCarattereStampa>(),                            // 19
    Riga<&ParametriSys, &Sys::GestStampaScontrinoOk>(),                         // 20
    Riga<&ParametriSys, &Sys::SommaScontiTestataOk>(),                          // 21
    Riga<&ParametriSys, &Sys::MaxCaratteriUltFornitore>(),                      // 22
    Riga<&ParametriSys, &Sys::CodMovIncassi>(),                                 // 23
    Riga<&ParametriSys, &Sys::CodMovPagamenti>(),                               // 24
    Riga<&ParametriSys, &Sys::RiservatoTesto25>(),                              // 25
    Riga<&ParametriSys, &Sys::RiservatoTesto26>(),                              // 26
    Riga<&ParametriSys, &Sys::SegnalaInserAnagOk>(),                            // 27
    Riga<&Rete, &RecRete::NumPostazione>().Limiti(1, 10),                       // 28 then within NumeroPostazioni
    RigaVuota<Globali>(),                                                       // 29
    RigaVuota<Globali>(),                                                       // 30
    RigaVuota<Globali>(),                                                       // 31
    RigaVuota<Globali>(),                                                       // 32
    RigaVuota<Globali>(),                                                       // 33
    RigaVuota<Globali>(),                                                       // 34
    RigaVuota<Globali>(),                                                       // 35
    Riga<&OpzioniComuni, &RecOpzioniComuni::NomeUtentePostazione>(),            // 36
    Riga<&OpzioniComuni, &RecOpzioniComuni::ConvertiOperazioni>(),              // 37
    Riga<&ParametriSys, &Sys::SalvataggioOk>(),                                 // 38
    Riga<&ParametriSys, &Sys::ConfermaSalvataggioOk>(),                         // 39
    Riga<&ParametriSys, &Sys::OttimizzaSalvataggioOk>(),                        // 40
    Riga<&ParametriSys, &Sys::SalvaCartella1Ok>(),                              // 41
    Riga<&ParametriSys, &Sys::SalvaCartella2Ok>(),                              // 42
    Riga<&ParametriSys, &Sys::SalvaCartella3Ok>(),                              // 43
    Riga<&ParametriSys, &Sys::SalvaAvvioOk>(),                                  // 44
    Riga<&ParametriSys, &Sys::SalvaUscitaOk>(),                                 // 45
    Riga<&ParametriSys, &Sys::SalvaOraOk>(),                                    // 46
    Riga<&ParametriSys, &Sys::SalvaOra>(),                                      // 47
    Riga<&ParametriSys, &Sys::SalvaMinuti>(),                                   // 48
    Riga<&ParametriSys, &Sys::SalvaOgniGiorni>(),                               // 49
    Riga<&ParametriSys, &Sys::Cartella3MensileVal1>(),                          // 50
    Riga<&ParametriSys, &Sys::Cartella3MensileVal2>(),                          // 51
    Riga<&Cartelle, &RecCartelle::CartellaSalva1>(),                            // 52
    Riga<&Cartelle, &RecCartelle::CartellaSalva2>(),                            // 53
    Riga<&Cartelle, &RecCartelle::CartellaSalva3>(),                            // 54
    Riga<&ParametriSys, &Sys::ComandiConversioneOk>(),                          // 55
    Riga<&ParametriSys, &Sys::FormatoImportiDoc>(),                             // 56
    Riga<&ParametriSys, &Sys::MenuIconeIniziale>(),                             // 57
    Riga<&ParametriSys, &Sys::AggiornaContoPnotaOk>(),                          // 58
    Riga<&OpzioniComuni, &RecOpzioniComuni::TitoloPreventivi>(),                // 59
    Riga<&OpzioniComuni, &RecOpzioniComuni::DataStampeOk>(),                    // 60
    Riga<&ParametriSys, &Sys::IntegritaOgniGiorni>(),                           // 61
    Riga<&ParametriSys, &Sys::ControllaIntegritaOk>(),                          // 62
    Riga<&ParametriSys, &Sys::FormatoCosti>(),                                  // 63
    Riga<&ParametriSys, &Sys::PercAumentoCosti>(),                              // 64
    Riga<&ParametriSys, &Sys::ContoIncassiPagamenti>(),                         // 65
    Riga<&ParametriSys, &Sys::SegnalaPrezzoCostoOk>(),                          // 66
    Riga<&ParametriSys, &Sys::CalcoloProvvigioni>(),                            // 67
    Riga<&ParametriSys, &Sys::PrioritaCodArticoloOk>(),                         // 68
    RigaVuota<Globali>(),                                                       // 69
    Riga<&ParametriSys, &Sys::RaggruppaPrimiCaratteri>(),                       // 70
    Riga<&ParametriSys, &Sys::ModelloStampanteFiscale>(),                       // 71
    Riga<&ParametriSys, &Sys::RepartoPrincipale>().Limiti(1, 99),               // 72
    RigheSerie<&ParametriSys, &Sys::IvaReparti>(0, 3, TipoRiga::Intero),        // 73-76
    Riga<&ParametriSys, &Sys::RepartoVariabileIvaOk>(),                         // 77
    Riga<&OpzioniDate, &RecOpzioniDate::AnnoDueCifre>(),                        // 78
    Riga<&ParametriSys, &Sys::NumUtenteCodCliente3Ok>(),                        // 79
    Riga<&ParametriSys, &Sys::GestImpegnatoOk>(),                               // 80
    Riga<&ParametriSys, &Sys::ContoIva>(),                                      // 81
    Riga<&ParametriSys, &Sys::CodMovIvaAcquisti>(),                             // 82
    Riga<&ParametriSys, &Sys::CodMovIvaVendite>(),                              // 83
    Riga<&ParametriSys, &Sys::IvaPerCassaOk>(),                                 // 84
    Riga<&ParametriSys, &Sys::ScontrinoCodArticoloOk>(),                        // 85
    Riga<&ParametriSys, &Sys::RiservatoIntero86>(),                             // 86
    Riga<&ParametriSys, &Sys::SegnalaScaricoDifferitaOk>(),                     // 87
    Riga<&ParametriSys, &Sys::InizializzaCom1>(),                               // 88
    Riga<&ParametriSys, &Sys::ProduzioneDisattivaOk>(),                         // 89
    Riga<&ParametriSys, &Sys::IvaEsenteImponibileOk>(),                         // 90
    Riga<&ParametriSys, &Sys::MesiPnotaMag>(),                                  // 91
    Riga<&OpzioniComuni, &RecOpzioniComuni::ArchiviPersonalizzabiliOk>(TipoRiga::FlagInvertito),// 92
    Riga<&ParametriSys, &Sys::EsportazioneDocOk>(),                             // 93
    Riga<&ParametriSys, &Sys::FormatoPercentualiNeg>(),                         // 94
    Riga<&ParametriSys, &Sys::NumDocRiepilogo>(),                               // 95
    Riga<&OpzioniGriglie, &RecOpzioniGriglie::AltezzaRigheGriglie>(),           // 96
    Riga<&ParametriSys, &Sys::FirmaLettere1>(),                                 // 97
    Riga<&ParametriSys, &Sys::FirmaLettere2>(),                                 // 98
    Riga<&ParametriSys, &Sys::FirmaLettere3>(),                                 // 99
    Riga<&ParametriSys, &Sys::ScadenzeInEstrattiOk>(),                          // 100
    Riga<&ParametriSys, &Sys::IvaOmaggiOk>(),                                   // 101
    Riga<&ParametriSys, &Sys::Cartella3MensileOk>(),                            // 102
    Riga<&ParametriSys, &Sys::DistintaBaseDocOk>(),                             // 103
    Riga<&ParametriSys, &Sys::TaglieColoriCategoriaOk>(),                       // 104
    Riga<&ParametriSys, &Sys::ColoreRigheGriglia>(),                            // 105
    Riga<&OpzioniGriglie, &RecOpzioniGriglie::PassoFontGriglie>(),              // 106
    Riga<&ParametriSys, &Sys::ColoreRigheGriglia2>(),                           // 107
    Riga<&ParametriSys, &Sys::SalvaFotoOk>(TipoRiga::FlagInvertito),            // 108
    Riga<&ParametriSys, &Sys::ImportiCentesimiOk>(),                            // 109
    Riga<&ParametriSys, &Sys::RiBaNelleScadenze>(),                             // 110
    Riga<&ArrotondaImpostaOk>(),                                                // 111
    Riga<&ParametriSys, &Sys::PromozioniOk>(),                                  // 112
    Riga<&ParametriSys, &Sys::GestioneCodiciMovimenti>(),                       // 113
    Riga<&OpzioniGriglie, &RecOpzioniGriglie::ApriFileCreatiOk>(),              // 114
    Riga<&ParametriSys, &Sys::EsportazioneConadOk>(),                           // 115
    Riga<&ParametriSys, &Sys::RicercaArticoliMagOk>(),                          // 116
    Riga<&ParametriSys, &Sys::MargineSxTabelle>().Limiti(-99, 99),              // 117 grid text offset 3 - value
    Riga<&ParametriSys, &Sys::TabellaPrezziQtaOk>(),                            // 118
    Riga<&ParametriSys, &Sys::TabellaPrezziUnicaOk>(),                          // 119
    Riga<&OpzioniNumeri, &RecOpzioniNumeri::OrdinaSoloAlfanumerici>(),          // 120
    Riga<&ParametriSys, &Sys::FinestrePrincipaleOk>(),                          // 121
    Riga<&ParametriSys, &Sys::EvidenziaRigaAttivaOk>(TipoRiga::FlagInvertito),  // 122
    Riga<&ParametriSys, &Sys::CostiUltimiFornitoriOk>(),                        // 123
    Riga<&ParametriSys, &Sys::DuplicaDistintaOk>(TipoRiga::FlagInvertito),      // 124
};
static_assert(ContaRighe(kRigheSys) == 124);

// "qoSysMul.dat": the settings that change the meaning of stored data, the same line types as in
// "qoSys.dat".
constexpr RigaRecord<Globali> kRigheSysMul[] = {
    Riga<&OpzioniNumeri, &RecOpzioniNumeri::MigliaiaConSpazio>(),               // 1
    Riga<&OpzioniNumeri, &RecOpzioniNumeri::ArrotondamentoAttivo>(),            // 2
    Riga<&ParametriSys, &Sys::IvaDefault>(),                                    // 3
    Riga<&ParametriSys, &Sys::PrezziIvaCompresaOk>(),                           // 4
    Riga<&ParametriSys, &Sys::CostiIvaCompresaOk>(),                            // 5
    Riga<&ParametriSys, &Sys::TaglieColoriFacilitato>(),                        // 6
    Riga<&ParametriSys, &Sys::FormatoPrezzi>(),                                 // 7
    Riga<&ParametriSys, &Sys::FormatoImporti>(),                                // 8
    Riga<&ParametriSys, &Sys::FormatoImportiPnota>(),                           // 9
    Riga<&ParametriSys, &Sys::FormatoImportiEuro>(),                            // 10
    Riga<&ParametriSys, &Sys::FormatoImportiEstC>(),                            // 11
    Riga<&ParametriSys, &Sys::FormatoImportiScad>(),                            // 12
    Riga<&ParametriSys, &Sys::FormatoQuantita>(),                               // 13
    Riga<&OpzioniComuni, &RecOpzioniComuni::FormatoPercentuali>(),              // 14
    Riga<&ParametriSys, &Sys::CambioEuroSys>(),                                 // 15
    Riga<&ParametriSys, &Sys::SaldoAvereMenoDareOk>(),                          // 16
    Riga<&ParametriSys, &Sys::AggiornaAnagDaEstC>(),                            // 17
    Riga<&ParametriSys, &Sys::SommaScontiTestataOk>(),                          // 18
    Riga<&ParametriSys, &Sys::MaxCaratteriUltFornitore>(),                      // 19
    Riga<&ParametriSys, &Sys::CodMovIncassi>(),                                 // 20
    Riga<&ParametriSys, &Sys::CodMovPagamenti>(),                               // 21
    Riga<&OpzioniComuni, &RecOpzioniComuni::ConvertiOperazioni>(),              // 22
    Riga<&ParametriSys, &Sys::AggiornaContoPnotaOk>(),                          // 23
    Riga<&OpzioniComuni, &RecOpzioniComuni::TitoloPreventivi>(),                // 24
    Riga<&ParametriSys, &Sys::FormatoCosti>(),                                  // 25
    Riga<&ParametriSys, &Sys::PercAumentoCosti>(),                              // 26
    Riga<&ParametriSys, &Sys::ContoIncassiPagamenti>(),                         // 27
    Riga<&ParametriSys, &Sys::FormatoImportiDoc>(),                             // 28
    Riga<&ParametriSys, &Sys::SegnalaPrezzoCostoOk>(),                          // 29
    Riga<&ParametriSys, &Sys::CalcoloProvvigioni>(),                            // 30
    Riga<&ParametriSys, &Sys::RaggruppaPrimiCaratteri>(),                       // 31
    Riga<&OpzioniDate, &RecOpzioniDate::AnnoDueCifre>(),                        // 32
    Riga<&ParametriSys, &Sys::NumUtenteCodCliente3Ok>(),                        // 33
    Riga<&ParametriSys, &Sys::GestImpegnatoOk>(),                               // 34
    Riga<&ParametriSys, &Sys::ContoIva>(),                                      // 35
    Riga<&ParametriSys, &Sys::CodMovIvaAcquisti>(),                             // 36
    Riga<&ParametriSys, &Sys::CodMovIvaVendite>(),                              // 37
    Riga<&ParametriSys, &Sys::IvaPerCassaOk>(),                                 // 38
    Riga<&ParametriSys, &Sys::RiservatoIntero86>(),                             // 39
    Riga<&ParametriSys, &Sys::SegnalaScaricoDifferitaOk>(),                     // 40
    Riga<&ParametriSys, &Sys::ProduzioneDisattivaOk>(),                         // 41
    Riga<&ParametriSys, &Sys::IvaEsenteImponibileOk>(),                         // 42
    Riga<&ParametriSys, &Sys::ScadenzeInEstrattiOk>(),                          // 43
    Riga<&ParametriSys, &Sys::IvaOmaggiOk>(),                                   // 44
    Riga<&ParametriSys, &Sys::FormatoPercentualiNeg>(),                         // 45
    Riga<&ParametriSys, &Sys::DistintaBaseDocOk>(),                             // 46
    Riga<&ParametriSys, &Sys::TaglieColoriCategoriaOk>(),                       // 47
    Riga<&ParametriSys, &Sys::PrioritaCodArticoloOk>(),                         // 48
    Riga<&ParametriSys, &Sys::RiBaNelleScadenze>(),                             // 49
    Riga<&ArrotondaImpostaOk>(),                                                // 50
    Riga<&ParametriSys, &Sys::PromozioniOk>(),                                  // 51
    Riga<&ParametriSys, &Sys::GestioneCodiciMovimenti>(),                       // 52
    Riga<&ParametriSys, &Sys::TabellaPrezziQtaOk>(),                            // 53
    Riga<&ParametriSys, &Sys::TabellaPrezziUnicaOk>(),                          // 54
    Riga<&OpzioniNumeri, &RecOpzioniNumeri::OrdinaSoloAlfanumerici>(),          // 55
    Riga<&ParametriSys, &Sys::CostiUltimiFornitoriOk>(),                        // 56
    Riga<&ParametriSys, &Sys::DuplicaDistintaOk>(TipoRiga::FlagInvertito),      // 57
};
static_assert(ContaRighe(kRigheSysMul) == 57);

// The rules a read value must obey; they hold for the defaults as well.
void ControllaValoriSys() {
  P.RiservatoFlag15 = false;
  // The table row fills only the field in P. The separate variable used by text printouts has no
  // row of its own and must be refreshed after each reading.
  DimensioneCarattereTesto = P.DimCarattereStampa;
  FormatoImporti = P.FormatoImporti;
  // In network use the station's number picks its slots in the shared lock file: never one of
  // another station. Alone, it is only shown, and kept as read.
  Rete.NumPostazione = LimitaValore(Rete.NumPostazione, 1, Rete.MultiUtenteOk ? std::max(1, Rete.NumeroPostazioni) : 10);
  P.RepartoPrincipale = LimitaValore(P.RepartoPrincipale, 1, 99);
  // A value that is too low goes back to the default, not to the nearest valid one: 0 or -4
  // becomes 6, while 1 stays 1. There is no upper limit.
  if (P.MesiPnotaMag < 1) P.MesiPnotaMag = 6;
  // Colours are compared as the signed integers the file holds.
  if (static_cast<int32_t>(P.ColoreRigheGriglia) < 10) P.ColoreRigheGriglia = kColoreRighe;
  // With the signed comparison, 9 is replaced and 10 is kept, and a value with the top bit set,
  // such as 0x80000005, counts as negative and is replaced as well. Black, which is 0, therefore
  // cannot be chosen as a row colour.
  if (static_cast<int32_t>(P.ColoreRigheGriglia2) < 10) P.ColoreRigheGriglia2 = kColoreRighe2;
  // Derived and never stored, so it has to be computed again whenever the margin changes. A margin
  // of 0 gives 3, a margin of 5 gives -2 and a margin of -99 gives 102.
  P.ScostamentoTestoCelle = 3 - P.MargineSxTabelle;
}

// The window-position store asks the setting "Aprire tutte le finestre nella finestra principale"
// through this reader.
bool LeggiFinestrePrincipale() { return ParametriSys.FinestrePrincipaleOk; }

}  // namespace

std::string PercorsoParametriSys() { return PercorsoProgramma(kNomeSys); }

// The path is built at each call from the current CartellaDocumenti, so the folders must be
// settled before the shared file is read or written.
std::string PercorsoParametriSysMul() { return UnisciPercorso(Cartelle.CartellaDocumenti, kNomeSysMul); }

// Assigning a fresh record restores only the fields of ParametriSys. The options that the tables
// bind in other units have to be reset one by one below. A new table row pointing outside
// ParametriSys needs its default here too, otherwise the value of the previous load would survive
// a reset. CopieParametriOk and SysMulTrovato are left alone, since they describe files and not
// settings.
void AzzeraParametriSys() {
  P = RecParametriSys{};
  FormatoImporti = P.FormatoImporti;
  P.ControllaIntegritaOk = Rete.MultiUtenteOk;
  OpzioniNumeri.MigliaiaConSpazio = true;
  OpzioniNumeri.ArrotondamentoAttivo = true;
  OpzioniComuni.FormatoPercentuali = 14;
  Rete.NumPostazione = 1;
  OpzioniComuni.NomeUtentePostazione.clear();
  OpzioniComuni.ConvertiOperazioni = 1;
  // CaricaParametriSys repeats these three names for the case where the file holds a blank folder
  // line; change them together.
  Cartelle.CartellaSalva1 = ".Salva1";
  Cartelle.CartellaSalva2 = ".Salva2";
  Cartelle.CartellaSalva3 = ".Salva3";
  OpzioniComuni.TitoloPreventivi.clear();
  OpzioniComuni.DataStampeOk = true;
  OpzioniDate.AnnoDueCifre = false;
  OpzioniComuni.ArchiviPersonalizzabiliOk = false;
  ArrotondaImpostaOk = false;
  OpzioniNumeri.OrdinaSoloAlfanumerici = true;
  // Provisional: CaricaParametriSys decides it again at its end, from the station number in
  // network use and as false otherwise.
  Rete.PrimaPostazioneOk = true;
  // Equal to the default of DimCarattereStampa, from which ControllaValoriSys later copies this
  // value.
  DimensioneCarattereTesto = 9;
  OpzioniGriglie.AltezzaRigheGriglie = 0;
  OpzioniGriglie.PassoFontGriglie = 0;
  OpzioniGriglie.ApriFileCreatiOk = false;
  // Overwrites the current working folders, which is why CaricaParametriSys copies them before
  // calling this method.
  ImpostaCartelleLavoroPredefinite();
  // A function is handed over instead of the value, so each call to it returns the setting as it
  // stands then, and a later load needs no new registration.
  ImpostaLetturaFinestrePrincipale(LeggiFinestrePrincipale);
}

// The result concerns only the file that was asked for: it says nothing about the working folders
// or the shared file. When that file cannot be read, the defaults remain, and the steps after the
// reading still run, so the program always leaves here with a complete set of values.
bool CaricaParametriSys(const std::string& nome) {
  const bool predefinito = nome.empty();
  const std::string percorso = predefinito ? PercorsoParametriSys() : nome;

  // The working folders are not in the file: reading another installation's settings must not
  // move this one's data folder (its save writes "3Dir_Sys.dat" as well).
  const std::string cartelle[5] = {Cartelle.CartellaServer, Cartelle.CartellaPrimaNota, Cartelle.CartellaDocDigitali, Cartelle.CartellaScambio,
                                   Cartelle.CartellaRegCassa};
  // Comes after the folder copies, because it resets the folders, and before the reading, so that
  // no value of an earlier load remains if the file cannot be opened.
  AzzeraParametriSys();
  if (!predefinito) {
    // The arguments follow the order in which the array above was filled. The cash-register folder
    // is not among the four parameters and is put back separately.
    ImpostaCartelleLavoro(cartelle[0], cartelle[1], cartelle[2], cartelle[3]);
    Cartelle.CartellaRegCassa = cartelle[4];
  }

  TQorTextFile f;
  bool trovato = false;
  const bool letto = ApriParametriLettura(f, trovato, percorso, predefinito);
  // Kept for the next SalvaParametriSys, which passes it on when it opens the file for writing. It
  // is distinct from letto, which says whether something could be read at all.
  OpzioniComuni.CopieParametriOk = trovato;
  if (letto) {
    // The flag is global and shared by the readings of all the parameter files. Without clearing
    // it, an error left by an earlier file would be reported under this file's name.
    DatiNumericiErrati = false;
    LettoreParametri l(f);
    // Only satisfies the signature of the table routines: the rows name global variables directly,
    // so the values read do not end up in this object. Saving passes a temporary one for the same
    // reason.
    Globali g;
    LeggiRigheTabella(l, g, kRigheSys, true);
    // Closed before the report of bad numbers, so the file is not held open while that runs.
    f.Close();
    if (predefinito) SegnalaDatiNumericiErrati(kNomeSys);
  }
  // Runs even when no file was read. It has to come before the test for the first station below,
  // which must see the limited number and not the raw one from the file.
  ControllaValoriSys();

  // The reset already set these names, but a blank line in the file overwrites them with an empty
  // text. An empty backup folder is therefore never kept after a load.
  if (TestoVuoto(Cartelle.CartellaSalva1)) Cartelle.CartellaSalva1 = ".Salva1";
  if (TestoVuoto(Cartelle.CartellaSalva2)) Cartelle.CartellaSalva2 = ".Salva2";
  if (TestoVuoto(Cartelle.CartellaSalva3)) Cartelle.CartellaSalva3 = ".Salva3";

  // Placed before the shared file is read, because the path of that file starts from one of the
  // folders. For a file given by name the folders were put back above and must not be loaded
  // again.
  if (predefinito) CaricaCartelleLavoro();

  // Only the installation's own settings are completed with the shared file. In network use, a
  // file given by name still updates PrimaPostazioneOk, from the station number it contains.
  if (Rete.MultiUtenteOk) {
    Rete.PrimaPostazioneOk = Rete.NumPostazione == 1;
    if (predefinito) CaricaParametriSysMul();
  } else {
    // Replaces the provisional true set by the reset: outside network use no station counts as the
    // first one, whatever its number.
    Rete.PrimaPostazioneOk = false;
  }
  // The fixed legal rate, 1936.27 lire for one euro, so 10 euro are 19362.70 lire. It is set at
  // every load and does not depend on CambioEuroSys, which the file can hold with another value.
  OpzioniNumeri.CambioLireEuro = 1936.27;
  return letto;
}

// The three files are independent: a failure on the first does not stop the other two, and their
// outcome does not enter the result. In network use the main file also receives the values that
// came from the shared one, because both tables write from the same variables. Its copy of those
// lines then serves as the fallback at a load where the shared file is missing.
bool SalvaParametriSys() {
  const std::string percorso = PercorsoParametriSys();
  TQorTextFile f;
  bool ok = ApriParametriScrittura(f, OpzioniComuni.CopieParametriOk, percorso);
  if (ok) {
    ScrittoreParametri w(f);
    ScriviRigheTabella(w, Globali{}, kRigheSys);
    // The state of the writer is passed to the closing step, so a failure while writing the lines
    // can still turn the result to false after a successful opening.
    ok = ChiudiParametriScrittura(f, w.Ok, percorso);
  }
  // Outside the test on ok on purpose of order only: the folders are saved whether or not the
  // settings file could be opened.
  SalvaCartelleLavoro();
  if (Rete.MultiUtenteOk) SalvaParametriSysMul();
  return ok;
}

// Resets nothing first: it must run after the main file has been loaded, and on a false result the
// values already in memory stay as they were.
bool CaricaParametriSysMul() {
  // Cleared before any return, so that an early exit does not leave the answer of a previous load
  // for the next save to use.
  SysMulTrovato = false;
  if (Rete.UscitaRete) return false;
  TQorTextFile f;
  if (!ApriParametriLettura(f, SysMulTrovato, PercorsoParametriSysMul(), false)) return false;
  // Cleared again because the main file, read just before, uses the same flag; the report below
  // must concern this file alone.
  DatiNumericiErrati = false;
  LettoreParametri l(f);
  Globali g;
  LeggiRigheTabella(l, g, kRigheSysMul, true);
  f.Close();
  SegnalaDatiNumericiErrati(kNomeSysMul);
  return true;
}

// A station that has given up the network returns here without touching the file, so it does not
// overwrite the settings the other stations share. SalvaParametriSys calls this only in network
// use and ignores the result.
bool SalvaParametriSysMul() {
  if (Rete.UscitaRete) return false;
  const std::string percorso = PercorsoParametriSysMul();
  TQorTextFile f;
  // Uses the flag left by the last CaricaParametriSysMul. It stays false if that reading never
  // took place or did not find the file.
  if (!ApriParametriScrittura(f, SysMulTrovato, percorso)) return false;
  ScrittoreParametri w(f);
  ScriviRigheTabella(w, Globali{}, kRigheSysMul);
  return ChiudiParametriScrittura(f, w.Ok, percorso);
}

// Narrower than AzzeraParametriSys: the options kept in other units, the working folders and the
// registered reader are untouched. ControllaIntegritaOk becomes false here even in network use,
// because only the record's own default is applied. On the other hand it clears SysMulTrovato,
// which the other reset leaves as it is.
void AzzeraStatoParametriSys() {
  ParametriSys = RecParametriSys{};
  DimensioneCarattereTesto = 9;
  FormatoImporti = ParametriSys.FormatoImporti;
  SysMulTrovato = false;
}
// Despite the similar name, this is tied to AzzeraStatoParametriSys and not to the wider
// AzzeraParametriSys.
QOR_AZZERAMENTO(kAzzeraParametriSys, AzzeraStatoParametriSys);
