// The system settings "qoSys.dat" and their shared part "qoSysMul.dat".
#include "archive/qoParSys.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <iterator>

#include "archive/qoParLin.h"
#include "archive/qoParRiga.h"
#include "archive/qoTestDoc.h"
#include "common/HelpHtml.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/QorFile.h"

RecParametriSys ParametriSys;

namespace {

constexpr const char* kNomeSys = "qoSys.dat";
constexpr const char* kNomeSysMul = "qoSysMul.dat";
constexpr TColor kColoreRighe = 0xE8FFFF;
constexpr TColor kColoreRighe2 = 0xFBEFE6;

// "qoSysMul.dat" itself (not its "Old" copy) was found at the last reading: its save keeps copies.
bool SysMulTrovato = false;

RecParametriSys& P = ParametriSys;

// "qoSys.dat", line by line.
const RigaParametro kRigheSys[] = {
    RigaSi(OpzioniNumeri.MigliaiaConSpazio),              // 1
    RigaSi(OpzioniNumeri.ArrotondamentoAttivo),           // 2
    RigaReale(P.IvaDefault),                // 3
    RigaSi(P.PrezziIvaCompresaOk),          // 4
    RigaSi(P.CostiIvaCompresaOk),           // 5
    RigaIntero(P.TaglieColoriFacilitato),   // 6
    RigaIntero(P.FormatoPrezzi),            // 7
    RigaIntero(P.FormatoImporti),           // 8
    RigaIntero(P.FormatoImportiPnota),      // 9
    RigaIntero(P.FormatoImportiEuro),       // 10
    RigaIntero(P.FormatoImportiEstC),       // 11
    RigaIntero(P.FormatoImportiScad),       // 12
    RigaIntero(P.FormatoQuantita),          // 13
    RigaIntero(OpzioniComuni.FormatoPercentuali),         // 14
    RigaSempreFalso(P.RiservatoFlag15),     // 15
    RigaReale(P.CambioEuroSys),             // 16
    RigaSi(P.SaldoAvereMenoDareOk),         // 17
    RigaIntero(P.AggiornaAnagDaEstC),       // 18
    RigaIntero(P.DimCarattereStampa),       // 19
    RigaSi(P.GestStampaScontrinoOk),        // 20
    RigaSi(P.SommaScontiTestataOk),         // 21
    RigaIntero(P.MaxCaratteriUltFornitore), // 22
    RigaTesto(P.CodMovIncassi),             // 23
    RigaTesto(P.CodMovPagamenti),           // 24
    RigaTesto(P.RiservatoTesto25),          // 25
    RigaTesto(P.RiservatoTesto26),          // 26
    RigaSi(P.SegnalaInserAnagOk),           // 27
    RigaIntero(Rete.NumPostazione, 1, 10),       // 28 then within NumeroPostazioni
    RigaVuota(),                            // 29
    RigaVuota(),                            // 30
    RigaVuota(),                            // 31
    RigaVuota(),                            // 32
    RigaVuota(),                            // 33
    RigaVuota(),                            // 34
    RigaVuota(),                            // 35
    RigaTesto(OpzioniComuni.NomeUtentePostazione),        // 36
    RigaIntero(OpzioniComuni.ConvertiOperazioni),         // 37
    RigaSi(P.SalvataggioOk),                // 38
    RigaSi(P.ConfermaSalvataggioOk),        // 39
    RigaSi(P.OttimizzaSalvataggioOk),       // 40
    RigaSi(P.SalvaCartella1Ok),             // 41
    RigaSi(P.SalvaCartella2Ok),             // 42
    RigaSi(P.SalvaCartella3Ok),             // 43
    RigaSi(P.SalvaAvvioOk),                 // 44
    RigaSi(P.SalvaUscitaOk),                // 45
    RigaSi(P.SalvaOraOk),                   // 46
    RigaIntero(P.SalvaOra),                 // 47
    RigaIntero(P.SalvaMinuti),              // 48
    RigaIntero(P.SalvaOgniGiorni),          // 49
    RigaIntero(P.Cartella3MensileVal1),     // 50
    RigaIntero(P.Cartella3MensileVal2),     // 51
    RigaTesto(Cartelle.CartellaSalva1),              // 52
    RigaTesto(Cartelle.CartellaSalva2),              // 53
    RigaTesto(Cartelle.CartellaSalva3),              // 54
    RigaSi(P.ComandiConversioneOk),         // 55
    RigaIntero(P.FormatoImportiDoc),        // 56
    RigaIntero(P.MenuIconeIniziale),        // 57
    RigaSi(P.AggiornaContoPnotaOk),         // 58
    RigaTesto(OpzioniComuni.TitoloPreventivi),            // 59
    RigaSi(OpzioniComuni.DataStampeOk),                   // 60
    RigaIntero(P.IntegritaOgniGiorni),      // 61
    RigaSi(P.ControllaIntegritaOk),         // 62
    RigaIntero(P.FormatoCosti),             // 63
    RigaReale(P.PercAumentoCosti),          // 64
    RigaIntero(P.ContoIncassiPagamenti),    // 65
    RigaSi(P.SegnalaPrezzoCostoOk),         // 66
    RigaIntero(P.CalcoloProvvigioni),       // 67
    RigaSi(P.PrioritaCodArticoloOk),        // 68
    RigaVuota(),                            // 69
    RigaIntero(P.RaggruppaPrimiCaratteri),  // 70
    RigaIntero(P.ModelloStampanteFiscale),  // 71
    RigaIntero(P.RepartoPrincipale, 1, 99), // 72
    RigaIntero(P.IvaReparti[0]),            // 73
    RigaIntero(P.IvaReparti[1]),            // 74
    RigaIntero(P.IvaReparti[2]),            // 75
    RigaIntero(P.IvaReparti[3]),            // 76
    RigaSi(P.RepartoVariabileIvaOk),        // 77
    RigaSi(OpzioniDate.AnnoDueCifre),                   // 78
    RigaSi(P.NumUtenteCodCliente3Ok),       // 79
    RigaSi(P.GestImpegnatoOk),              // 80
    RigaIntero(P.ContoIva),                 // 81
    RigaTesto(P.CodMovIvaAcquisti),         // 82
    RigaTesto(P.CodMovIvaVendite),          // 83
    RigaSi(P.IvaPerCassaOk),                // 84
    RigaSi(P.ScontrinoCodArticoloOk),       // 85
    RigaIntero(P.RiservatoIntero86),        // 86
    RigaSi(P.SegnalaScaricoDifferitaOk),    // 87
    RigaIntero(P.InizializzaCom1),          // 88
    RigaSi(P.ProduzioneDisattivaOk),        // 89
    RigaSi(P.IvaEsenteImponibileOk),        // 90
    RigaIntero(P.MesiPnotaMag),             // 91
    RigaNo(OpzioniComuni.ArchiviPersonalizzabiliOk),      // 92
    RigaSi(P.EsportazioneDocOk),            // 93
    RigaIntero(P.FormatoPercentualiNeg),    // 94
    RigaIntero(P.NumDocRiepilogo),          // 95
    RigaIntero(OpzioniGriglie.AltezzaRigheGriglie),// 96
    RigaTesto(P.FirmaLettere1),             // 97
    RigaTesto(P.FirmaLettere2),             // 98
    RigaTesto(P.FirmaLettere3),             // 99
    RigaSi(P.ScadenzeInEstrattiOk),         // 100
    RigaSi(P.IvaOmaggiOk),                  // 101
    RigaSi(P.Cartella3MensileOk),           // 102
    RigaSi(P.DistintaBaseDocOk),            // 103
    RigaSi(P.TaglieColoriCategoriaOk),      // 104
    RigaColore(P.ColoreRigheGriglia),       // 105
    RigaIntero(OpzioniGriglie.PassoFontGriglie),// 106
    RigaColore(P.ColoreRigheGriglia2),      // 107
    RigaNo(P.SalvaFotoOk),                  // 108
    RigaSi(P.ImportiCentesimiOk),           // 109
    RigaSi(P.RiBaNelleScadenze),            // 110
    RigaSi(ArrotondaImpostaOk),             // 111
    RigaSi(P.PromozioniOk),                 // 112
    RigaIntero(P.GestioneCodiciMovimenti),  // 113
    RigaSi(OpzioniGriglie.ApriFileCreatiOk),// 114
    RigaSi(P.EsportazioneConadOk),          // 115
    RigaSi(P.RicercaArticoliMagOk),         // 116
    RigaIntero(P.MargineSxTabelle, -99, 99),// 117 grid text offset 3 - value
    RigaSi(P.TabellaPrezziQtaOk),           // 118
    RigaSi(P.TabellaPrezziUnicaOk),         // 119
    RigaSi(OpzioniNumeri.OrdinaSoloAlfanumerici),         // 120
    RigaSi(P.FinestrePrincipaleOk),         // 121
    RigaNo(P.EvidenziaRigaAttivaOk),        // 122
    RigaSi(P.CostiUltimiFornitoriOk),       // 123
    RigaNo(P.DuplicaDistintaOk),            // 124
};
static_assert(std::size(kRigheSys) == 124);

// "qoSysMul.dat": the settings that change the meaning of stored data, the same line types as in
// "qoSys.dat".
const RigaParametro kRigheSysMul[] = {
    RigaSi(OpzioniNumeri.MigliaiaConSpazio),              // 1
    RigaSi(OpzioniNumeri.ArrotondamentoAttivo),           // 2
    RigaReale(P.IvaDefault),                // 3
    RigaSi(P.PrezziIvaCompresaOk),          // 4
    RigaSi(P.CostiIvaCompresaOk),           // 5
    RigaIntero(P.TaglieColoriFacilitato),   // 6
    RigaIntero(P.FormatoPrezzi),            // 7
    RigaIntero(P.FormatoImporti),           // 8
    RigaIntero(P.FormatoImportiPnota),      // 9
    RigaIntero(P.FormatoImportiEuro),       // 10
    RigaIntero(P.FormatoImportiEstC),       // 11
    RigaIntero(P.FormatoImportiScad),       // 12
    RigaIntero(P.FormatoQuantita),          // 13
    RigaIntero(OpzioniComuni.FormatoPercentuali),         // 14
    RigaReale(P.CambioEuroSys),             // 15
    RigaSi(P.SaldoAvereMenoDareOk),         // 16
    RigaIntero(P.AggiornaAnagDaEstC),       // 17
    RigaSi(P.SommaScontiTestataOk),         // 18
    RigaIntero(P.MaxCaratteriUltFornitore), // 19
    RigaTesto(P.CodMovIncassi),             // 20
    RigaTesto(P.CodMovPagamenti),           // 21
    RigaIntero(OpzioniComuni.ConvertiOperazioni),         // 22
    RigaSi(P.AggiornaContoPnotaOk),         // 23
    RigaTesto(OpzioniComuni.TitoloPreventivi),            // 24
    RigaIntero(P.FormatoCosti),             // 25
    RigaReale(P.PercAumentoCosti),          // 26
    RigaIntero(P.ContoIncassiPagamenti),    // 27
    RigaIntero(P.FormatoImportiDoc),        // 28
    RigaSi(P.SegnalaPrezzoCostoOk),         // 29
    RigaIntero(P.CalcoloProvvigioni),       // 30
    RigaIntero(P.RaggruppaPrimiCaratteri),  // 31
    RigaSi(OpzioniDate.AnnoDueCifre),                   // 32
    RigaSi(P.NumUtenteCodCliente3Ok),       // 33
    RigaSi(P.GestImpegnatoOk),              // 34
    RigaIntero(P.ContoIva),                 // 35
    RigaTesto(P.CodMovIvaAcquisti),         // 36
    RigaTesto(P.CodMovIvaVendite),          // 37
    RigaSi(P.IvaPerCassaOk),                // 38
    RigaIntero(P.RiservatoIntero86),        // 39
    RigaSi(P.SegnalaScaricoDifferitaOk),    // 40
    RigaSi(P.ProduzioneDisattivaOk),        // 41
    RigaSi(P.IvaEsenteImponibileOk),        // 42
    RigaSi(P.ScadenzeInEstrattiOk),         // 43
    RigaSi(P.IvaOmaggiOk),                  // 44
    RigaIntero(P.FormatoPercentualiNeg),    // 45
    RigaSi(P.DistintaBaseDocOk),            // 46
    RigaSi(P.TaglieColoriCategoriaOk),      // 47
    RigaSi(P.PrioritaCodArticoloOk),        // 48
    RigaSi(P.RiBaNelleScadenze),            // 49
    RigaSi(ArrotondaImpostaOk),             // 50
    RigaSi(P.PromozioniOk),                 // 51
    RigaIntero(P.GestioneCodiciMovimenti),  // 52
    RigaSi(P.TabellaPrezziQtaOk),           // 53
    RigaSi(P.TabellaPrezziUnicaOk),         // 54
    RigaSi(OpzioniNumeri.OrdinaSoloAlfanumerici),         // 55
    RigaSi(P.CostiUltimiFornitoriOk),       // 56
    RigaNo(P.DuplicaDistintaOk),            // 57
};
static_assert(std::size(kRigheSysMul) == 57);

// The rules a read value must obey; they hold for the defaults as well.
void ControllaValoriSys() {
  P.RiservatoFlag15 = false;
  DimensioneCarattereTesto = P.DimCarattereStampa;
  FormatoImporti = P.FormatoImporti;
  // In network use the station's number picks its slots in the shared lock file: never one of
  // another station. Alone, it is only shown, and kept as read.
  Rete.NumPostazione = LimitaValore(Rete.NumPostazione, 1, Rete.MultiUtenteOk ? std::max(1, Rete.NumeroPostazioni) : 10);
  P.RepartoPrincipale = LimitaValore(P.RepartoPrincipale, 1, 99);
  if (P.MesiPnotaMag < 1) P.MesiPnotaMag = 6;
  // Colours are compared as the signed integers the file holds.
  if (static_cast<int32_t>(P.ColoreRigheGriglia) < 10) P.ColoreRigheGriglia = kColoreRighe;
  if (static_cast<int32_t>(P.ColoreRigheGriglia2) < 10) P.ColoreRigheGriglia2 = kColoreRighe2;
  P.ScostamentoTestoCelle = 3 - P.MargineSxTabelle;
}

// The window-position store asks the setting "Aprire tutte le finestre nella finestra principale"
// through this reader.
bool LeggiFinestrePrincipale() { return ParametriSys.FinestrePrincipaleOk; }

}  // namespace

std::string PercorsoParametriSys() { return PercorsoProgramma(kNomeSys); }

std::string PercorsoParametriSysMul() { return UnisciPercorso(Cartelle.CartellaDocumenti, kNomeSysMul); }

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
  Cartelle.CartellaSalva1 = ".Salva1";
  Cartelle.CartellaSalva2 = ".Salva2";
  Cartelle.CartellaSalva3 = ".Salva3";
  OpzioniComuni.TitoloPreventivi.clear();
  OpzioniComuni.DataStampeOk = true;
  OpzioniDate.AnnoDueCifre = false;
  OpzioniComuni.ArchiviPersonalizzabiliOk = false;
  ArrotondaImpostaOk = false;
  OpzioniNumeri.OrdinaSoloAlfanumerici = true;
  Rete.PrimaPostazioneOk = true;
  DimensioneCarattereTesto = 9;
  OpzioniGriglie.AltezzaRigheGriglie = 0;
  OpzioniGriglie.PassoFontGriglie = 0;
  OpzioniGriglie.ApriFileCreatiOk = false;
  ImpostaCartelleLavoroPredefinite();
  ImpostaLetturaFinestrePrincipale(LeggiFinestrePrincipale);
}

bool CaricaParametriSys(const std::string& nome) {
  const bool predefinito = nome.empty();
  const std::string percorso = predefinito ? PercorsoParametriSys() : nome;

  // The working folders are not in the file: reading another installation's settings must not
  // move this one's data folder (its save writes "3Dir_Sys.dat" as well).
  const std::string cartelle[5] = {Cartelle.CartellaServer, Cartelle.CartellaPrimaNota, Cartelle.CartellaDocDigitali, Cartelle.CartellaScambio,
                                   Cartelle.CartellaRegCassa};
  AzzeraParametriSys();
  if (!predefinito) {
    ImpostaCartelleLavoro(cartelle[0], cartelle[1], cartelle[2], cartelle[3]);
    Cartelle.CartellaRegCassa = cartelle[4];
  }

  TQorTextFile f;
  bool trovato = false;
  const bool letto = ApriParametriLettura(f, trovato, percorso, predefinito);
  OpzioniComuni.CopieParametriOk = trovato;
  if (letto) {
    DatiNumericiErrati = false;
    LeggiRighe(f, kRigheSys, std::size(kRigheSys));
    f.Close();
    if (predefinito) SegnalaDatiNumericiErrati(kNomeSys);
  }
  ControllaValoriSys();

  if (TestoVuoto(Cartelle.CartellaSalva1)) Cartelle.CartellaSalva1 = ".Salva1";
  if (TestoVuoto(Cartelle.CartellaSalva2)) Cartelle.CartellaSalva2 = ".Salva2";
  if (TestoVuoto(Cartelle.CartellaSalva3)) Cartelle.CartellaSalva3 = ".Salva3";

  if (predefinito) CaricaCartelleLavoro();

  if (Rete.MultiUtenteOk) {
    Rete.PrimaPostazioneOk = Rete.NumPostazione == 1;
    if (predefinito) CaricaParametriSysMul();
  } else {
    Rete.PrimaPostazioneOk = false;
  }
  OpzioniNumeri.CambioLireEuro = 1936.27;
  return letto;
}

bool SalvaParametriSys() {
  const std::string percorso = PercorsoParametriSys();
  TQorTextFile f;
  bool ok = ApriParametriScrittura(f, OpzioniComuni.CopieParametriOk, percorso);
  if (ok) ok = ChiudiParametriScrittura(f, ScriviRighe(f, kRigheSys, std::size(kRigheSys)), percorso);
  SalvaCartelleLavoro();
  if (Rete.MultiUtenteOk) SalvaParametriSysMul();
  return ok;
}

bool CaricaParametriSysMul() {
  SysMulTrovato = false;
  if (Rete.UscitaRete) return false;
  TQorTextFile f;
  if (!ApriParametriLettura(f, SysMulTrovato, PercorsoParametriSysMul(), false)) return false;
  DatiNumericiErrati = false;
  LeggiRighe(f, kRigheSysMul, std::size(kRigheSysMul));
  f.Close();
  SegnalaDatiNumericiErrati(kNomeSysMul);
  return true;
}

bool SalvaParametriSysMul() {
  if (Rete.UscitaRete) return false;
  const std::string percorso = PercorsoParametriSysMul();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, SysMulTrovato, percorso)) return false;
  return ChiudiParametriScrittura(f, ScriviRighe(f, kRigheSysMul, std::size(kRigheSysMul)), percorso);
}

void AzzeraStatoParametriSys() {
  ParametriSys = RecParametriSys{};
  DimensioneCarattereTesto = 9;
  FormatoImporti = ParametriSys.FormatoImporti;
  SysMulTrovato = false;
}
QOR_AZZERAMENTO(kAzzeraParametriSys, AzzeraStatoParametriSys);
