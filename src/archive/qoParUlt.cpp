// The preferences file "qoultima.dat": its fields, their defaults, reading and writing (the lines
// themselves are the tables of qoParUltRighe.cpp).
#include "archive/qoParUlt.h"
#include "common/qoServizi.h"

#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltRighe.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglScad.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"

bool ParametriUltimaTrovatiOk = false;
RecRiservatiUltima RiservatiUltima;

// The fields, at their defaults.
RecUltimaVenDet UltVenDet;
RecUltimaCarPro UltCarPro;
RecUltimaCostoPari UltCostoPari;
RecUltimaRegCas UltRegCas;
RecUltimaFattm3 UltFattm3;
RecUltimaFattSt UltFattSt;
RecUltimaInser UltInser;
RecUltimaInsMis UltInsMis;
RecUltimaInsRighe UltInsRighe;
RecUltimaRicer UltRicer;
RecUltimaDocumenti UltDocumenti;
RecUltimaPnot UltPnot;
RecUltimapScheda UltpScheda;
RecUltimapStat UltpStat;
RecUltimaConti UltConti;
RecUltimaIncDoc UltIncDoc;
RecUltimaPagDoc UltPagDoc;
RecUltimaEstCon UltEstCon;
RecUltimaStEstC UltStEstC;
RecUltimaScadenze UltScadenze;
RecUltimaPnMag UltPnMag;
RecUltimaValMag UltValMag;
RecUltimaProduz UltProduz;
RecUltimaDisLav UltDisLav;
RecUltimaColonne UltColonne;
RecUltimaStampe UltStampe;
RecUltimaStAnag UltStAnag;
RecUltimaExpTot UltExpTot;
RecUltimaRiepil UltRiepil;
RecUltimaRpOrdn UltRpOrdn;
RecUltimaPgm UltPgm;
RecUltimaSalva UltSalva;
RecUltimaArchivi UltArchivi;

void AzzeraParametriUltima() {
  UltVenDet = {};
  UltCarPro = {};
  UltCostoPari = {};
  UltRegCas = {};
  UltFattm3 = {};
  UltFattSt = {};
  UltInser = {};
  UltInsMis = {};
  UltInsRighe = {};
  UltRicer = {};
  UltDocumenti = {};
  UltPnot = {};
  UltpScheda = {};
  UltpStat = {};
  UltConti = {};
  UltIncDoc = {};
  UltPagDoc = {};
  UltEstCon = {};
  UltStEstC = {};
  UltScadenze = {};
  UltCalc = {};
  UltPnMag = {};
  UltValMag = {};
  UltProduz = {};
  UltDisLav = {};
  UltColonne = {};
  UltStampe = {};
  StampaTesto = {};
  OpzioniDialoghi = {};
  OpzioniLotto = {};
  UltStAnag = {};
  UltExpTot = {};
  UltRiepil = {};
  UltRpOrdn = {};
  UltPgm = {};
  UltSalva = {};
  UltArchivi = {};
  RiservatiUltima = {};
  // Lines whose fields belong to other units.
  Accesso.UtenteAttivo.clear();
  for (RecBollettari& b : Bollettari) {
    b.BollettarioUnicoOk = false;
    b.BollettarioPredefinito = 0;
  }
  StatoArchivi.NomeArchPersonale = "CONTATTI";
  // Defaults that depend on the day and on the system settings.
  UltSalva.SalvaUltimo1 = UltSalva.SalvaUltimo2 = UltSalva.SalvaUltimo3 = CompattaDaData(Date());
  UltFattm3.Fattm3Val7 = ModuloProduzioneAttivo();
}

void AzzeraStatoParametriUltima() {
  AzzeraParametriUltima();
  ParametriUltimaTrovatiOk = false;
}
QOR_AZZERAMENTO(kAzzeraParametriUltima, AzzeraStatoParametriUltima);

bool ModuloProduzioneAttivo() { return !ParametriSys.ProduzioneDisattivaOk; }

std::string PercorsoParametriUltima() { return PercorsoProgramma("qoultima.dat"); }

bool CaricaParametriUltima(const std::string& nomeFile) {
  AzzeraParametriUltima();
  const bool predefinito = nomeFile.empty();
  const std::string percorso = predefinito ? PercorsoParametriUltima() : nomeFile;
  TQorTextFile f;
  bool trovato = false;
  const bool aperto = ApriParametriLettura(f, trovato, percorso, predefinito);
  // The flag is about "qoultima.dat" itself: a file imported from elsewhere does not change it.
  if (predefinito) ParametriUltimaTrovatiOk = trovato;
  if (aperto) {
    DatiNumericiErrati = false;
    int versione = VERSIONE_ULTIMA;
    // Each reader leaves its value alone at the end of the file, so a short file keeps the
    // defaults of the lines it lacks and a longer one is read only up to its last known line.
    LeggiRigaIntero(f, versione);
    LettoreParametri l(f);
    LeggiRigheUltima(l);
    f.Close();

    UltRicer.RicerUnFornitoreOk = true;
    if (UltPnot.PnotNumeroConto.size() > 5) UltPnot.PnotNumeroConto.resize(5);
    RiservatiUltima.Flag45 = true;
    // Files of the first versions kept the single-series flags with another meaning.
    if (versione == 0 || versione == 1)
      for (RecBollettari& b : Bollettari) b.BollettarioUnicoOk = versione == 1;
    if (predefinito) SegnalaDatiNumericiErrati(percorso);
    if (TestoVuoto(UltScadenze.RiBaNomeFile)) UltScadenze.RiBaNomeFile = "RiBaCost";  // a name of blanks names no file
  }
  for (RecBollettari& b : Bollettari)
    if (b.BollettarioUnicoOk) b.BollettarioPredefinito = 0;
  // The last chosen due-date register is the current one.
  ScadenzarioAttivo.CodiceScadenzario = UltScadenze.ScScadCodice;
  ScadenzarioAttivo.ArchivioScadenzario = UltScadenze.ScScadArchivio;
  return aperto;
}

bool SalvaParametriUltima() {
  const std::string percorso = PercorsoParametriUltima();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, ParametriUltimaTrovatiOk, percorso)) return false;
  ScrittoreParametri w(f);
  w.Intero(VERSIONE_ULTIMA);
  ScriviRigheUltima(w);
  return ChiudiParametriScrittura(f, w.Ok, percorso);
}
