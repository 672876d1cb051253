// The fields of lines 233 to 465 of the preferences file, their defaults and their lines.
#include <iterator>

#include "archive/qoParUlt.h"
#include "archive/qoParUltRighe.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"

// The fields of lines 233 to 465, at their defaults.
std::string VenDetInd;
std::string VenDetBuono1 = "Buono1";
std::string VenDetBuono2;
std::string VenDetBuono3;
int VenDetModulo = 0;
bool IncDocScontoAutoOk = true;
bool InserVal3 = false;
bool CatImgVal1 = false;
bool Fattm3Val4 = true;
bool CarProFotoOk = false;
bool VenDetFotoOk = false;
bool IncDocConto2Ok = false;
int IncDocVal5 = 8;
std::string IncDocCodMov2;
bool IncDocVal6 = false;
int IncDocVal7 = 8;
std::string IncDocCodMov3;
std::string pSchedaPrefisso = "-> ";
int RiepilVal1 = 150;
std::string RiBaNomeFile = "RiBaCost";
int EstConVal1 = 115;
int CarProVal8 = 1;
int CarProVal9 = 1;
int CarProVal10 = 1;
bool EstConSoloOk = false;
bool RicerVaiInizioOk = true;
bool RicCatVal1 = true;
bool RicCatVal2 = true;
int LegTotVal1 = 0;
std::string ArImpoParametri = "ParamImporta";
bool RicercaQtaPositivaOk = false;
std::string RicevtVal1;
bool LogoOrizzontaleOk = false;
bool LogoVerticaleOk = true;
int PgmVal6 = 0;
std::string ImpTxtParamArticoli = "DatiImportaArt";
bool ScadenColoreOk = true;
bool CarProVal11 = false;
bool VenDetVal5 = false;
bool Fattm3Val5 = false;
double CpxPalVal1 = 2000;
std::string CpxPalVal2;
std::string CpxPalVal3;
std::string FlagTipoStampa;
bool RegCasScaricaMagOk = false;
bool RegCasSoloTotRepartoOk = false;
std::string ValMagVal4;
bool ValMagCodiceCampoOk = false;
std::string CpxPalVal4;
bool ValMagStampaDataOk = false;
std::string ColonnepScheda;
std::string ColonneCarPro;
std::string ColonneCdScad;
std::string EstConColonne = "SSSSSSNNN";
std::string ColonneFattm3;
std::string ColonneInser;
std::string ColonneLiPers;
std::string ColonnePnMric;
std::string ColonneProduz;
std::string ColonneRiBa;
std::string ColonneRiepil;
std::string ColonneRpDett;
std::string ColonneRpEstC;
std::string ColonneScaden;
std::string ColonneStAnag;
std::string ColonneStAnag2;
std::string ColonneStAnag3;
std::string ColonnepStat;
std::string ColonneTrasfR;
std::string ColonneValMag;
std::string ColonneVenDet;
std::string ColonnepBilanc;
std::string ColonnepConti;
std::string ColonnepRicerc;
std::string ColonnepSalMen;
std::string ColonnepSalTot;
std::string CpxPalVal5;
std::string ImpTxtParamFornitori = "DatiImportaFor";
std::string ImpTxtParamClienti = "DatiImportaCli";
std::string PgmVal7;
std::string StAnagVal1;
int CodificaLotto = 1;
std::string CpxPalVal6;
int RpDettVal1 = 1;
std::string ContabCartella;
std::string ExpTotVal1;
bool ExpTotVal2 = false;
bool ExpTotNomiCampoOk = false;
int ExpTotDelimitatore = 2;
int ExpTotSeparatoreTesto = 0;
std::string ExpTotCartella;
std::string PagDocVal3;
std::string PagDocVal4;
std::string IconeMenu1;
bool Fattm3Val6 = true;
// The constant is only a starting value. Calling ModuloProduzioneAttivo in this initialiser would
// read ParametriSys, a global of another unit, and C++ does not fix the order in which globals of
// different units are initialised.
bool Fattm3Val7 = true;  // by the production module, from AzzeraParametriUltima on
bool ProduzVal7 = false;
bool ProduzVal8 = true;
bool ProduzVal9 = true;
bool ProduzVal10 = true;
int ProduzVal11 = 0;
int ProduzVal12 = 2;
bool PgmVal8 = true;
std::string ColonneDisLav3;
std::string ColonneDisLav4;
double StEstCVal3 = 0.1;
std::string ExpTotNomeFile;
bool ExpTotStessoNomeOk = false;
std::string IconeMenu2;
int WriDocVal1 = 0;
bool ProduzVal13 = true;
bool ProduzVal14 = true;
std::string RpFattVal1;
bool DialoghiFileWindowsOk = false;
bool pSchedaVal9 = false;
bool LegTotVal2 = false;
std::string RegMulVal2;
std::string RegMulVal3;
int PnMRotVal2 = 0;
std::string RpVendVal1;
bool PagDocTastoMenuOk = false;
bool EstConEvidenziaRigheOk = true;
bool EstConVal2 = true;
bool FtDescAutoOk = true;
bool Fattm3Val8 = false;
int InsMisCarColoreCodice = 2;
int InsMisCarColoreDescr = 12;
bool DisLavGiacenzaNegOk = false;
bool DisLavStampatoOk = false;
std::string ColonneRiepil2;
bool RiBaVal1 = false;
int FattStScadenzario = 0;
std::string ImpDatVal1;
bool ImpDatVal2 = true;
int ImpDatVal3 = 0;
int VenDetNumero2 = 0;
int VenDetVal6 = 0;
int VenDetVal7 = 0;
int VenDetVal8 = 0;
std::string VenDetDescrScarico = "Scarico merce invendibile";
bool RicerOttimizzaColonneOk = true;
int VenDetVal9 = 0;
int DisLavVal3 = 0;
bool TrasfDPrezziZeroOk = false;
int CarProVal12 = 1;
bool VenDetPrezzoPariOk = true;
bool CostoPariOk = true;
bool VenDetPrezzoCostoOk = true;
std::string VenDetValorePrezzo = "0,01";
std::string CostoPariValore = "0,01";
bool RiepilTuttiDatiOk = true;
bool RiepilTuttiDati2Ok = true;
bool RiepilNascondiRigheOk = false;
bool TrasfDSoloSelezionaOk = false;
bool pSchedaVal10 = false;
int EmailTipoInvio = 0;
bool ImpDocArchiviUgualiOk = true;
bool ImpDocVisualizzaOk = true;
bool ImpDocSuccessioneOk = false;
int MergDcVal1 = 0;
int MergDcVal2 = 0;
std::string ImpTxtParamPersonale = "DatiImportaPrs";
bool RiportaCodiceOk = true;
bool IncDocUltimoPagamentoOk = true;
bool RiepilLarghezzaAutoOk = true;
int ScNfilVal1 = 0;
bool ProduzFotoOk = true;
bool Fattm3Val9 = false;
bool Fattm3Val10 = false;
std::string IconeMenu3;
bool IncDocApriScadenzeOk = false;
std::string ColonnePrNota;
std::string Fattm3Val11;
bool AggiornaQtaScontoOk = false;
int RiepDtVal1 = 0;
int RiepDtVal2 = 0;
int RiepDtVal3 = 1;
int RiepDtVal4 = 1;
std::string ColonnePnMqta;
bool PgmVal9 = false;
std::string ColonneRpOrdn;
std::string ColonneRpCatM;
bool CalcInCapitalizzaOk = true;
double CalcInTasso = 5;
bool RpOrdnVal1 = true;
bool RpOrdnVal2 = true;
bool RpOrdnPerFornitoreOk = false;
bool RpOrdnSenzaConfermaOk = false;
bool RpOrdnVal3 = false;
bool RpOrdnSoloTotaliOk = false;
bool RpOrdnDaOrdinareOk = false;
double RpOrdnVal4 = 1;
bool PgmVal10 = false;
std::string QtaSscVal1;
bool VenDetAggMagOk = false;
bool DocXmlEspandiOk = false;
bool DocXmlChiudiOk = true;

const RigaParametro RigheUltima2[] = {
    /* 233 */ RigaTesto(VenDetInd),
    /* 234 */ RigaTesto(VenDetBuono1),
    /* 235 */ RigaTesto(VenDetBuono2),
    /* 236 */ RigaTesto(VenDetBuono3),
    /* 237 */ RigaIntero(VenDetModulo),
    /* 238 */ RigaSi(IncDocScontoAutoOk),
    /* 239 */ RigaSi(InserVal3),
    /* 240 */ RigaSi(CatImgVal1),
    /* 241 */ RigaSi(Fattm3Val4),
    /* 242 */ RigaSi(CarProFotoOk),
    /* 243 */ RigaSi(VenDetFotoOk),
    /* 244 */ RigaSi(IncDocConto2Ok),
    /* 245 */ RigaIntero(IncDocVal5),
    /* 246 */ RigaTesto(IncDocCodMov2),
    /* 247 */ RigaSi(IncDocVal6),
    /* 248 */ RigaIntero(IncDocVal7),
    /* 249 */ RigaTesto(IncDocCodMov3),
    /* 250 */ RigaTesto(pSchedaPrefisso),
    /* 251 */ RigaIntero(RiepilVal1),
    /* 252 */ RigaTesto(RiBaNomeFile),
    /* 253 */ RigaIntero(EstConVal1),
    /* 254 */ RigaIntero(CarProVal8),
    /* 255 */ RigaIntero(CarProVal9),
    /* 256 */ RigaIntero(CarProVal10),
    /* 257 */ RigaSi(EstConSoloOk),
    /* 258 */ RigaNo(RicerVaiInizioOk),
    /* 259 */ RigaSi(RicCatVal1),
    /* 260 */ RigaSi(RicCatVal2),
    /* 261 */ RigaIntero(LegTotVal1),
    /* 262 */ RigaTesto(ArImpoParametri),
    /* 263 */ RigaSi(RicercaQtaPositivaOk),
    /* 264 */ RigaTesto(RicevtVal1),
    /* 265 */ RigaSi(LogoOrizzontaleOk),
    /* 266 */ RigaNo(LogoVerticaleOk),
    /* 267 */ RigaIntero(PgmVal6),
    /* 268 */ RigaTesto(ImpTxtParamArticoli),
    /* 269 */ RigaSi(ScadenColoreOk),
    /* 270 */ RigaSi(CarProVal11),
    /* 271 */ RigaSi(VenDetVal5),
    /* 272 */ RigaSi(Fattm3Val5),
    /* 273 */ RigaReale(CpxPalVal1),
    /* 274 */ RigaTesto(CpxPalVal2),
    /* 275 */ RigaTesto(CpxPalVal3),
    /* 276 */ RigaTesto(FlagTipoStampa),
    /* 277 */ RigaSi(RegCasScaricaMagOk),
    /* 278 */ RigaSi(RegCasSoloTotRepartoOk),
    /* 279 */ RigaTesto(ValMagVal4),
    /* 280 */ RigaSi(ValMagCodiceCampoOk),
    /* 281 */ RigaTesto(CpxPalVal4),
    /* 282 */ RigaSi(ValMagStampaDataOk),
    /* 283 */ RigaTesto(ColonnepScheda),
    /* 284 */ RigaTesto(ColonneCarPro),
    /* 285 */ RigaTesto(ColonneCdScad),
    /* 286 */ RigaTesto(EstConColonne),
    /* 287 */ RigaTesto(ColonneFattm3),
    /* 288 */ RigaTesto(ColonneInser),
    /* 289 */ RigaTesto(ColonneLiPers),
    /* 290 */ RigaTesto(ColonnePnMric),
    /* 291 */ RigaTesto(ColonneProduz),
    /* 292 */ RigaTesto(ColonneRiBa),
    /* 293 */ RigaTesto(ColonneRiepil),
    /* 294 */ RigaTesto(ColonneRpDett),
    /* 295 */ RigaTesto(ColonneRpEstC),
    /* 296 */ RigaTesto(ColonneScaden),
    /* 297 */ RigaTesto(ColonneStAnag),
    /* 298 */ RigaTesto(ColonneStAnag2),
    /* 299 */ RigaTesto(ColonneStAnag3),
    /* 300 */ RigaTesto(ColonnepStat),
    /* 301 */ RigaTesto(ColonneTrasfR),
    /* 302 */ RigaTesto(ColonneValMag),
    /* 303 */ RigaTesto(ColonneVenDet),
    /* 304 */ RigaTesto(ColonnepBilanc),
    /* 305 */ RigaTesto(ColonnepConti),
    /* 306 */ RigaTesto(ColonnepRicerc),
    /* 307 */ RigaTesto(ColonnepSalMen),
    /* 308 */ RigaTesto(ColonnepSalTot),
    /* 309 */ RigaTesto(CpxPalVal5),
    /* 310 */ RigaTesto(ImpTxtParamFornitori),
    /* 311 */ RigaTesto(ImpTxtParamClienti),
    /* 312 */ RigaTesto(PgmVal7),
    /* 313 */ RigaSi(Bollettari[0].BollettarioUnicoOk),
    /* 314 */ RigaIntero(Bollettari[0].BollettarioPredefinito),
    /* 315 */ RigaSi(Bollettari[1].BollettarioUnicoOk),
    /* 316 */ RigaIntero(Bollettari[1].BollettarioPredefinito),
    /* 317 */ RigaSi(Bollettari[2].BollettarioUnicoOk),
    /* 318 */ RigaIntero(Bollettari[2].BollettarioPredefinito),
    /* 319 */ RigaSi(Bollettari[3].BollettarioUnicoOk),
    /* 320 */ RigaIntero(Bollettari[3].BollettarioPredefinito),
    /* 321 */ RigaSi(Bollettari[4].BollettarioUnicoOk),
    /* 322 */ RigaIntero(Bollettari[4].BollettarioPredefinito),
    /* 323 */ RigaSi(Bollettari[5].BollettarioUnicoOk),
    /* 324 */ RigaIntero(Bollettari[5].BollettarioPredefinito),
    /* 325 */ RigaSi(Bollettari[6].BollettarioUnicoOk),
    /* 326 */ RigaIntero(Bollettari[6].BollettarioPredefinito),
    /* 327 */ RigaTesto(NomeArchPersonale),
    /* 328 */ RigaTesto(StAnagVal1),
    /* 329 */ RigaTesto(TestiStModu[60]),
    /* 330 */ RigaTesto(TestiStModu[61]),
    /* 331 */ RigaTesto(TestiStModu[62]),
    /* 332 */ RigaTesto(TestiStModu[63]),
    /* 333 */ RigaTesto(TestiStModu[64]),
    /* 334 */ RigaTesto(TestiStModu[65]),
    /* 335 */ RigaTesto(TestiStModu[66]),
    /* 336 */ RigaTesto(TestiStModu[67]),
    /* 337 */ RigaTesto(TestiStModu[68]),
    /* 338 */ RigaTesto(TestiStModu[69]),
    /* 339 */ RigaTesto(TestiStModu[70]),
    /* 340 */ RigaTesto(TestiStModu[71]),
    /* 341 */ RigaTesto(TestiStModu[72]),
    /* 342 */ RigaTesto(TestiStModu[73]),
    /* 343 */ RigaTesto(TestiStModu[74]),
    /* 344 */ RigaTesto(TestiStModu[75]),
    /* 345 */ RigaTesto(TestiStModu[76]),
    /* 346 */ RigaTesto(TestiStModu[77]),
    /* 347 */ RigaTesto(TestiStModu[78]),
    /* 348 */ RigaTesto(TestiStModu[79]),
    /* 349 */ RigaIntero(CodificaLotto),
    /* 350 */ RigaTesto(CpxPalVal6),
    /* 351 */ RigaIntero(RpDettVal1),
    /* 352 */ RigaTesto(ContabCartella),
    /* 353 */ RigaTesto(ExpTotVal1),
    /* 354 */ RigaSi(ExpTotVal2),
    /* 355 */ RigaSi(ExpTotNomiCampoOk),
    /* 356 */ RigaIntero(ExpTotDelimitatore),
    /* 357 */ RigaIntero(ExpTotSeparatoreTesto),
    /* 358 */ RigaTesto(ExpTotCartella),
    /* 359 */ RigaTesto(PagDocVal3),
    /* 360 */ RigaTesto(PagDocVal4),
    /* 361 */ RigaTesto(IconeMenu1),
    /* 362 */ RigaNo(Fattm3Val6),
    /* 363 */ RigaNo(Fattm3Val7),
    /* 364 */ RigaNo(ProduzVal7),
    /* 365 */ RigaNo(ProduzVal8),
    /* 366 */ RigaNo(ProduzVal9),
    /* 367 */ RigaNo(ProduzVal10),
    /* 368 */ RigaIntero(ProduzVal11),
    /* 369 */ RigaIntero(ProduzVal12),
    /* 370 */ RigaNo(PgmVal8),
    /* 371 */ RigaTesto(ColonneDisLav3),
    /* 372 */ RigaTesto(ColonneDisLav4),
    /* 373 */ RigaReale(StEstCVal3),
    /* 374 */ RigaTesto(ExpTotNomeFile),
    /* 375 */ RigaSi(ExpTotStessoNomeOk),
    /* 376 */ RigaTesto(IconeMenu2),
    /* 377 */ RigaIntero(WriDocVal1),
    /* 378 */ RigaNo(ProduzVal13),
    /* 379 */ RigaNo(ProduzVal14),
    /* 380 */ RigaTesto(RpFattVal1),
    /* 381 */ RigaSi(DialoghiFileWindowsOk),
    /* 382 */ RigaSi(pSchedaVal9),
    /* 383 */ RigaSi(LegTotVal2),
    /* 384 */ RigaTesto(RegMulVal2),
    /* 385 */ RigaTesto(RegMulVal3),
    /* 386 */ RigaIntero(PnMRotVal2),
    /* 387 */ RigaTesto(RpVendVal1),
    /* 388 */ RigaSi(PagDocTastoMenuOk),
    /* 389 */ RigaNo(EstConEvidenziaRigheOk),
    /* 390 */ RigaNo(EstConVal2),
    /* 391 */ RigaNo(FtDescAutoOk),
    /* 392 */ RigaSi(Fattm3Val8),
    /* 393 */ RigaIntero(InsMisCarColoreCodice),
    /* 394 */ RigaIntero(InsMisCarColoreDescr),
    /* 395 */ RigaSi(DisLavGiacenzaNegOk),
    /* 396 */ RigaSi(DisLavStampatoOk),
    /* 397 */ RigaTesto(ColonneRiepil2),
    /* 398 */ RigaSi(RiBaVal1),
    /* 399 */ RigaIntero(FattStScadenzario),
    /* 400 */ RigaTesto(ImpDatVal1),
    /* 401 */ RigaSi(ImpDatVal2),
    /* 402 */ RigaIntero(ImpDatVal3),
    /* 403 */ RigaIntero(VenDetNumero2),
    /* 404 */ RigaIntero(VenDetVal6),
    /* 405 */ RigaIntero(VenDetVal7),
    /* 406 */ RigaIntero(VenDetVal8),
    /* 407 */ RigaTesto(VenDetDescrScarico),
    /* 408 */ RigaSi(RicerOttimizzaColonneOk),
    /* 409 */ RigaIntero(VenDetVal9),
    /* 410 */ RigaIntero(DisLavVal3),
    /* 411 */ RigaSi(TrasfDPrezziZeroOk),
    /* 412 */ RigaIntero(CarProVal12),
    /* 413 */ RigaNo(VenDetPrezzoPariOk),
    /* 414 */ RigaNo(CostoPariOk),
    /* 415 */ RigaNo(VenDetPrezzoCostoOk),
    /* 416 */ RigaTesto(VenDetValorePrezzo),
    /* 417 */ RigaTesto(CostoPariValore),
    /* 418 */ RigaSi(RiepilTuttiDatiOk),
    /* 419 */ RigaSi(RiepilTuttiDati2Ok),
    /* 420 */ RigaSi(RiepilNascondiRigheOk),
    /* 421 */ RigaSi(TrasfDSoloSelezionaOk),
    /* 422 */ RigaSi(pSchedaVal10),
    /* 423 */ RigaIntero(EmailTipoInvio),
    /* 424 */ RigaNo(ImpDocArchiviUgualiOk),
    /* 425 */ RigaNo(ImpDocVisualizzaOk),
    /* 426 */ RigaSi(ImpDocSuccessioneOk),
    /* 427 */ RigaIntero(MergDcVal1),
    /* 428 */ RigaIntero(MergDcVal2),
    /* 429 */ RigaTesto(ImpTxtParamPersonale),
    /* 430 */ RigaNo(RiportaCodiceOk),
    /* 431 */ RigaSi(IncDocUltimoPagamentoOk),
    /* 432 */ RigaTesto(RiservatiUltima.Testo432),
    /* 433 */ RigaNo(RiepilLarghezzaAutoOk),
    /* 434 */ RigaIntero(ScNfilVal1),
    /* 435 */ RigaNo(ProduzFotoOk),
    /* 436 */ RigaSi(Fattm3Val9),
    /* 437 */ RigaSi(Fattm3Val10),
    /* 438 */ RigaTesto(IconeMenu3),
    /* 439 */ RigaSi(IncDocApriScadenzeOk),
    /* 440 */ RigaTesto(ColonnePrNota),
    /* 441 */ RigaTesto(Fattm3Val11),
    /* 442 */ RigaNo(AggiornaQtaScontoOk),
    /* 443 */ RigaIntero(RiepDtVal1),
    /* 444 */ RigaIntero(RiepDtVal2),
    /* 445 */ RigaIntero(RiepDtVal3),
    /* 446 */ RigaIntero(RiepDtVal4),
    /* 447 */ RigaTesto(ColonnePnMqta),
    /* 448 */ RigaNo(PgmVal9),
    /* 449 */ RigaTesto(ColonneRpOrdn),
    /* 450 */ RigaTesto(ColonneRpCatM),
    /* 451 */ RigaNo(CalcInCapitalizzaOk),
    /* 452 */ RigaReale(CalcInTasso),
    /* 453 */ RigaNo(RpOrdnVal1),
    /* 454 */ RigaNo(RpOrdnVal2),
    /* 455 */ RigaSi(RpOrdnPerFornitoreOk),
    /* 456 */ RigaSi(RpOrdnSenzaConfermaOk),
    /* 457 */ RigaSi(RpOrdnVal3),
    /* 458 */ RigaSi(RpOrdnSoloTotaliOk),
    /* 459 */ RigaSi(RpOrdnDaOrdinareOk),
    /* 460 */ RigaReale(RpOrdnVal4),
    /* 461 */ RigaSi(PgmVal10),
    /* 462 */ RigaTesto(QtaSscVal1),
    /* 463 */ RigaSi(VenDetAggMagOk),
    /* 464 */ RigaSi(DocXmlEspandiOk),
    /* 465 */ RigaSi(DocXmlChiudiOk),
};
const size_t NumRigheUltima2 = std::size(RigheUltima2);

void AzzeraParametriUltima2() {
  VenDetInd.clear();
  VenDetBuono1 = "Buono1";
  VenDetBuono2.clear();
  VenDetBuono3.clear();
  VenDetModulo = 0;
  IncDocScontoAutoOk = true;
  InserVal3 = false;
  CatImgVal1 = false;
  Fattm3Val4 = true;
  CarProFotoOk = false;
  VenDetFotoOk = false;
  IncDocConto2Ok = false;
  IncDocVal5 = 8;
  IncDocCodMov2.clear();
  IncDocVal6 = false;
  IncDocVal7 = 8;
  IncDocCodMov3.clear();
  pSchedaPrefisso = "-> ";
  RiepilVal1 = 150;
  // Must stay equal to the initialiser above and to the name CaricaParametriUltima falls back on
  // when the line holds only blanks.
  RiBaNomeFile = "RiBaCost";
  EstConVal1 = 115;
  CarProVal8 = 1;
  CarProVal9 = 1;
  CarProVal10 = 1;
  EstConSoloOk = false;
  RicerVaiInizioOk = true;
  RicCatVal1 = true;
  RicCatVal2 = true;
  LegTotVal1 = 0;
  ArImpoParametri = "ParamImporta";
  RicercaQtaPositivaOk = false;
  RicevtVal1.clear();
  LogoOrizzontaleOk = false;
  LogoVerticaleOk = true;
  PgmVal6 = 0;
  ImpTxtParamArticoli = "DatiImportaArt";
  ScadenColoreOk = true;
  CarProVal11 = false;
  VenDetVal5 = false;
  Fattm3Val5 = false;
  CpxPalVal1 = 2000;
  CpxPalVal2.clear();
  CpxPalVal3.clear();
  FlagTipoStampa.clear();
  RegCasScaricaMagOk = false;
  RegCasSoloTotRepartoOk = false;
  ValMagVal4.clear();
  ValMagCodiceCampoOk = false;
  CpxPalVal4.clear();
  ValMagStampaDataOk = false;
  ColonnepScheda.clear();
  ColonneCarPro.clear();
  ColonneCdScad.clear();
  // Not cleared like the column texts around it: this default carries nine letters, one for each
  // column.
  EstConColonne = "SSSSSSNNN";
  ColonneFattm3.clear();
  ColonneInser.clear();
  ColonneLiPers.clear();
  ColonnePnMric.clear();
  ColonneProduz.clear();
  ColonneRiBa.clear();
  ColonneRiepil.clear();
  ColonneRpDett.clear();
  ColonneRpEstC.clear();
  ColonneScaden.clear();
  ColonneStAnag.clear();
  ColonneStAnag2.clear();
  ColonneStAnag3.clear();
  ColonnepStat.clear();
  ColonneTrasfR.clear();
  ColonneValMag.clear();
  ColonneVenDet.clear();
  ColonnepBilanc.clear();
  ColonnepConti.clear();
  ColonnepRicerc.clear();
  ColonnepSalMen.clear();
  ColonnepSalTot.clear();
  CpxPalVal5.clear();
  ImpTxtParamFornitori = "DatiImportaFor";
  ImpTxtParamClienti = "DatiImportaCli";
  PgmVal7.clear();
  for (RecBollettari& b : Bollettari) {
    b.BollettarioUnicoOk = false;
    // Zero also goes with the single-series flag: after a reading, CaricaParametriUltima puts this
    // number back to 0 for each table whose flag is on.
    b.BollettarioPredefinito = 0;
  }
  NomeArchPersonale = "CONTATTI";
  StAnagVal1.clear();
  CodificaLotto = 1;
  CpxPalVal6.clear();
  RpDettVal1 = 1;
  ContabCartella.clear();
  ExpTotVal1.clear();
  ExpTotVal2 = false;
  ExpTotNomiCampoOk = false;
  ExpTotDelimitatore = 2;
  ExpTotSeparatoreTesto = 0;
  ExpTotCartella.clear();
  PagDocVal3.clear();
  PagDocVal4.clear();
  IconeMenu1.clear();
  Fattm3Val6 = true;
  ProduzVal7 = false;
  ProduzVal8 = true;
  ProduzVal9 = true;
  ProduzVal10 = true;
  ProduzVal11 = 0;
  ProduzVal12 = 2;
  PgmVal8 = true;
  ColonneDisLav3.clear();
  ColonneDisLav4.clear();
  StEstCVal3 = 0.1;
  ExpTotNomeFile.clear();
  ExpTotStessoNomeOk = false;
  IconeMenu2.clear();
  WriDocVal1 = 0;
  ProduzVal13 = true;
  ProduzVal14 = true;
  RpFattVal1.clear();
  DialoghiFileWindowsOk = false;
  pSchedaVal9 = false;
  LegTotVal2 = false;
  RegMulVal2.clear();
  RegMulVal3.clear();
  PnMRotVal2 = 0;
  RpVendVal1.clear();
  PagDocTastoMenuOk = false;
  EstConEvidenziaRigheOk = true;
  EstConVal2 = true;
  FtDescAutoOk = true;
  Fattm3Val8 = false;
  InsMisCarColoreCodice = 2;
  InsMisCarColoreDescr = 12;
  DisLavGiacenzaNegOk = false;
  DisLavStampatoOk = false;
  ColonneRiepil2.clear();
  RiBaVal1 = false;
  FattStScadenzario = 0;
  ImpDatVal1.clear();
  ImpDatVal2 = true;
  ImpDatVal3 = 0;
  VenDetNumero2 = 0;
  VenDetVal6 = 0;
  VenDetVal7 = 0;
  VenDetVal8 = 0;
  VenDetDescrScarico = "Scarico merce invendibile";
  RicerOttimizzaColonneOk = true;
  VenDetVal9 = 0;
  DisLavVal3 = 0;
  TrasfDPrezziZeroOk = false;
  CarProVal12 = 1;
  VenDetPrezzoPariOk = true;
  CostoPariOk = true;
  VenDetPrezzoCostoOk = true;
  VenDetValorePrezzo = "0,01";
  CostoPariValore = "0,01";
  RiepilTuttiDatiOk = true;
  RiepilTuttiDati2Ok = true;
  RiepilNascondiRigheOk = false;
  TrasfDSoloSelezionaOk = false;
  pSchedaVal10 = false;
  EmailTipoInvio = 0;
  ImpDocArchiviUgualiOk = true;
  ImpDocVisualizzaOk = true;
  ImpDocSuccessioneOk = false;
  MergDcVal1 = 0;
  MergDcVal2 = 0;
  ImpTxtParamPersonale = "DatiImportaPrs";
  RiportaCodiceOk = true;
  IncDocUltimoPagamentoOk = true;
  RiepilLarghezzaAutoOk = true;
  ScNfilVal1 = 0;
  ProduzFotoOk = true;
  Fattm3Val9 = false;
  Fattm3Val10 = false;
  IconeMenu3.clear();
  IncDocApriScadenzeOk = false;
  ColonnePrNota.clear();
  Fattm3Val11.clear();
  AggiornaQtaScontoOk = false;
  RiepDtVal1 = 0;
  RiepDtVal2 = 0;
  RiepDtVal3 = 1;
  RiepDtVal4 = 1;
  ColonnePnMqta.clear();
  PgmVal9 = false;
  ColonneRpOrdn.clear();
  ColonneRpCatM.clear();
  CalcInCapitalizzaOk = true;
  CalcInTasso = 5;
  RpOrdnVal1 = true;
  RpOrdnVal2 = true;
  RpOrdnPerFornitoreOk = false;
  RpOrdnSenzaConfermaOk = false;
  RpOrdnVal3 = false;
  RpOrdnSoloTotaliOk = false;
  RpOrdnDaOrdinareOk = false;
  RpOrdnVal4 = 1;
  PgmVal10 = false;
  QtaSscVal1.clear();
  VenDetAggMagOk = false;
  DocXmlEspandiOk = false;
  DocXmlChiudiOk = true;
  Fattm3Val7 = ModuloProduzioneAttivo();
}
