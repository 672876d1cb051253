// The label layout file: one routine walks the file's lines in order, and the same walk reads or
// writes, so the line order is written once.
#include "printing/qoStEtic.h"

#include "archive/qoArcFile.h"
#include "archive/qoParLin.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "printing/qomodpdpDis.h"

RecParametriEtichette ParametriEtichette;

namespace qoStEtic {

// The walk's reading side: each line into its member.
struct Lettore {
  LettoreRighe& l;
  void Intero(int32_t& v) { v = l.Intero(); }
  void Reale(double& v) { v = l.Reale(); }
  // Any number above 0 counts as true; a line missing from a shorter file gives false.
  void Flag(bool& v) { v = l.Intero() > 0; }
  // A missing line reads as 0 and so gives true, which is also the default of CifreEanOk.
  void FlagInvertito(bool& v) { v = l.Intero() <= 0; }
  // Reads just as Testo does; the cleaning happens only on the writing side.
  void Pulito(std::string& v) { v = l.Testo(); }
  void Testo(std::string& v) { v = l.Testo(); }
};

// The writing side: each member as its line.
struct Scrittore {
  ScrittoreRighe w;
  void Intero(int32_t& v) { w.Intero(v); }
  void Reale(double& v) { w.Riga(FormattaRigaReale(v)); }
  void Flag(bool& v) { w.Flag(v); }
  void FlagInvertito(bool& v) { w.Flag(!v); }
  void Pulito(std::string& v) { w.Pulito(v); }
  // Blanks kept; a line break inside would shift every later line.
  void Testo(std::string& v) { w.Testo(v); }
};

// An item's blocks lie far apart in the file, hence separate functions: A takes 9 lines, B 5 and C
// 2.
template <class V>
void BloccoA(V& v, RecParEtc2& r) {
  v.Intero(r.Lung1);
  v.Pulito(r.Cart1);
  v.Intero(r.Styl1);
  v.Intero(r.Size1);
  v.Intero(r.Colr1);
  v.Reale(r.x1);
  v.Reale(r.xCodBar);
  v.Reale(r.y1);
  v.Reale(r.yCodBar);
}

template <class V>
void BloccoB(V& v, RecParEtc2& r) {
  v.Intero(r.Alln1);
  v.Reale(r.hCodBar);
  v.Reale(r.sCodBar);
  v.Flag(r.DisCodBarOk);
  v.Flag(r.DisParamOk);
}

template <class V>
void BloccoC(V& v, RecParEtc2& r) {
  v.Pulito(r.Prefisso);
  v.Pulito(r.Suffisso);
}

// Lines 2 to 8371 in the file's order.
template <class V>
void PercorriFile(V& v, RecParametriEtichette& p) {
  v.Reale(p.AltezzaUtile);
  v.Reale(p.LarghezzaUtile);
  v.Reale(p.SpazioInizialeFoglio);
  v.Reale(p.SpazioSinistraFoglio);
  v.Intero(p.NumColonne);
  v.Intero(p.NumRighe);
  v.Reale(p.PassoX);
  v.Reale(p.PassoY);
  for (double& r : p.RiservatiEtichette) v.Reale(r);
  v.Intero(p.CopieEsatte);
  v.Intero(p.CampoCopie);
  v.Intero(p.CampoEan);
  v.Flag(p.StampaEanOk);
  v.Flag(p.EanCostanteOk);
  v.Intero(p.ModoCopie);
  v.Testo(p.TestoEan);
  v.Intero(p.EanSinistra);
  v.Intero(p.EanAlto);
  v.Intero(p.EanAltezzaCodice);
  v.Reale(p.ModuloNominale);
  v.Intero(p.PercRiduzione);
  for (int i = 0; i < NUM_VOCI_ETIC; ++i) {
    BloccoA(v, p.CampiArchivioEtic[i]);
    BloccoA(v, p.CostantiEtic[i]);
    v.Testo(p.TestiCostantiEtic[i]);
  }
  for (RecImmagineEtic& im : p.ImmaginiEtic) {
    v.Intero(im.x1);
    v.Intero(im.x2);
    v.Intero(im.y1);
    v.Intero(im.y2);
    v.Testo(im.Nome);
    v.Flag(im.Inserire);
  }
  v.FlagInvertito(p.CifreEanOk);
  v.Intero(p.AllineamentoDefault);
  for (int i = 0; i < NUM_MARGINI_ETIC; ++i) {
    v.Intero(p.MarginiColonna[i]);
    v.Intero(p.MarginiRiga[i]);
  }
  for (int i = 0; i < NUM_VOCI_ETIC; ++i) {
    BloccoA(v, p.CampiTestataEtic[i]);
    BloccoA(v, p.CampiRigaEtic[i]);
  }
  v.Flag(p.NomiTestataOk);
  v.Flag(p.NomiRigaOk);
  v.Flag(p.FotoEtic.Inserire);
  v.Intero(p.FotoEtic.x1);
  v.Intero(p.FotoEtic.x2);
  v.Intero(p.FotoEtic.y1);
  v.Intero(p.FotoEtic.y2);
  // The archive items after the first 90 come here, 150 x 9 = 1350 lines; merging them into the
  // earlier loop would break the line order.
  for (int i = NUM_VOCI_ETIC; i < NUM_CAMPI_ETIC; ++i) BloccoA(v, p.CampiArchivioEtic[i]);
  v.Flag(p.StiraImmaginiOk);
  for (int i = 0; i < NUM_VOCI_ETIC; ++i) {
    BloccoB(v, p.CampiArchivioEtic[i]);
    BloccoB(v, p.CostantiEtic[i]);
  }
  for (int i = NUM_VOCI_ETIC; i < NUM_CAMPI_ETIC; ++i) BloccoB(v, p.CampiArchivioEtic[i]);
  for (int i = 0; i < NUM_VOCI_ETIC; ++i) {
    BloccoB(v, p.CampiTestataEtic[i]);
    BloccoB(v, p.CampiRigaEtic[i]);
  }
  v.Intero(p.MaxCaratteriCodice);
  // Here the constants come before the archive items, and each array is walked whole instead of
  // alternating by index.
  for (RecParEtc2& r : p.CostantiEtic) BloccoC(v, r);
  for (RecParEtc2& r : p.CampiArchivioEtic) BloccoC(v, r);
  for (int i = 0; i < NUM_VOCI_ETIC; ++i) {
    BloccoC(v, p.CampiTestataEtic[i]);
    BloccoC(v, p.CampiRigaEtic[i]);
  }
  v.Reale(p.FattoreStampa);
}

}  // namespace qoStEtic

void AzzeraStatoStEtic() { ParametriEtichette = RecParametriEtichette{}; }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoStEtic);

void AzzeraParametriEtichette() {
  ParametriEtichette = RecParametriEtichette{};
  ConvertiAllineamentoDefault();
}

// Must run whenever AllineamentoDefault changes, or drawing keeps the earlier alignment.
void ConvertiAllineamentoDefault() {
  RecParametriEtichette& p = ParametriEtichette;
  switch (p.AllineamentoDefault) {
    case 0: p.AllineamentoDisegno = ALLINEA_SX; break;
    case 1: p.AllineamentoDisegno = ALLINEA_CENTRO; break;
    case 2: p.AllineamentoDisegno = ALLINEA_DX; break;
    default: p.AllineamentoDisegno = 3; break;
  }
}

std::string PercorsoParametriEtichette(const std::string& nome) {
  return UnisciPercorsoEstensione(Cartelle.CartellaArchivi, nome, "etc");
}

void CaricaParametriEtichette(const std::string& nome) {
  // Resetting first means that every early return below leaves a complete default layout, not the
  // previous one.
  AzzeraParametriEtichette();
  if (TestoVuoto(nome)) return;
  const std::string percorso = PercorsoParametriEtichette(nome);
  TQorTextFile f;
  if (!f.OpenRead(percorso)) {
    MostraErrore("File parametri " + percorso + " non trovato");
    ConvertiAllineamentoDefault();
    return;
  }
  std::string prima;
  LeggiRigaArchivio(f, prima);
  if (prima != IntestazioneEtichette) {
    f.Close();
    MostraErrore("File parametri errato");
    ConvertiAllineamentoDefault();
    return;
  }
  LettoreRighe righe(f);
  qoStEtic::Lettore l{righe};
  qoStEtic::PercorriFile(l, ParametriEtichette);
  f.Close();
  // Errors gather in righe during the walk, so one message covers them all and the values read
  // stay in memory.
  SegnalaDatiErrati(righe.Errore, percorso);
  ConvertiAllineamentoDefault();
}

bool SalvaParametriEtichette(const std::string& nome) {
  const std::string percorso = PercorsoParametriEtichette(nome);
  qoStEtic::Scrittore s;
  // The whole text is built in memory before the file is touched; the reserve only spares
  // reallocations and is no limit.
  s.w.Testo_.reserve(120000);
  s.w.Riga(IntestazioneEtichette);
  qoStEtic::PercorriFile(s, ParametriEtichette);
  return SalvaFileArchivio(percorso, s.w.Testo_, "SalvaParametriEtichette");
}
