// The preferences file "qoultima.dat": its defaults, reading and writing, and the fields of
// lines 1 to 232 (lines 233 to 465 are in qoParUlt2.cpp).
#include "archive/qoParUlt.h"

#include <iterator>

#include "archive/qoParLin.h"
#include "archive/qoParSys.h"
#include "archive/qoParUltRighe.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qolibrer.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"

bool ParametriUltimaTrovatiOk = false;
RecRiservatiUltima RiservatiUltima;

// The fields of lines 2 to 232, at their defaults.
bool CalcScientificaOk = true;
bool VenDetNuovoClienteOk = true;
std::array<std::string, 10> ListScNomi;
int VenDetNumero = 1;
int VenDetVal1 = 1;
int VenDetVal2 = 1;
int VenDetVal3 = 1;
std::string VenDetNome = "Vendita al dettaglio";
std::string VenDetCitta;
std::string VenDetProv;
std::string VenDetZona;
std::string VenDetCap;
int CalcDecimali = 2;
int pScContVal1 = 0;
int pScContVal2 = 0;
int CarProVal1 = 1;
int CarProVal2 = 1;
int CarProVal3 = 1;
int CarProVal4 = 1;
std::string CarProNome = "Carico Manuale";
std::string CarProCitta;
std::string CarProProv;
std::string CarProZona;
std::string CarProCap;
double StEstCVal1 = 0.1;
double StEstCVal2 = 0.1;
bool StEstCPartiteAperteOk = false;
bool StEstCSaldoPrecOk = true;
bool CarProNuovoOk = true;
bool RicerUnFornitoreOk = true;
std::string ScScadCodice = "0001";
std::string ScScadArchivio = "Clienti";
std::string PnotNumeroConto = "01";
std::string PnotDescrConto = "Cassa";
char PnotTipoConto = 'C';
int LarghezzaFoglioOriz = 297;
bool SeparatoreOrizzontaleOk = false;
std::string pSalTotConti = std::string(102, 'A');
double pStatVal1 = 0;
bool pStatVal2 = false;
int pStatVal3 = 2;
int vStatVal1 = 1;
int pStatVal4 = 15;
bool pSchedaVal1 = true;
int StAnagDimCarattere = 10;
std::string IncDocDescrIncasso = "Incasso Fattura";
int ValMagVal1 = 10;
bool PnMagErratiOk = false;
bool VenDetStDatiClienteOk = true;
bool StEstCRidistribuisciOk = false;
bool ProduzVal1 = true;
bool CarProVal5 = true;
bool ProduzVal2 = false;
int PnMagCarattereStampa = 8;
bool ScadenzeAvvioOk = true;
std::string PnMRotVal1;
bool InserVal1 = true;
bool InserVal2 = true;
bool RicercaParteCodiceOk = true;
bool RicercaParteDescrOk = true;
bool RicerVal1 = false;
int PgmVal1 = 0;
bool RegCasCodFiscaleOk = true;
bool CarProInsNuovoOk = true;
bool VenDetInsNuovoOk = true;
std::array<std::string, 80> TestiStModu;
std::string FattStUltimo;
bool StAnagTabellareOk = true;
std::string RegMulVal1;
bool pSchedaVal2 = true;
std::string Fattm3Val1;
bool pSchedaVal3 = false;
std::string IncDocCodMov;
int IncDocVal1 = 1;
std::string CarProVal6;
int InsMisColonna = 3;
std::string vStatVal2;
bool EstConTabellareOk = true;
std::string DisLavVal1;
bool ValMagTabellareOk = true;
bool IncDocPnotaOk = true;
bool CarProContiPnotaOk = true;
int SalvaUltimo1 = 0;  // today, from AzzeraParametriUltima on
int SalvaUltimo2 = 0;
int SalvaUltimo3 = 0;
std::string VenDetVal4;
bool EstConMittenteOk = true;
std::string DisLavVal2;
bool EstConDestinatarioOk = true;
std::string ValMagVal2;
int EstConRigheVuote = 45;
bool VenDetContiPnotaOk = true;
bool IncDocVal2 = true;
std::string IncDocDescrPagamento = "Pagamento Fattura";
std::string IncDocVal3;
int IncDocVal4 = 1;
bool PagDocVal1 = false;
bool PagDocVal2 = false;
bool pSchedaVal4 = false;
int GraficiVal1 = 0;
bool IncDocProvvigioneOk = false;
int CntArcVal1 = 0;
bool pSchedaVal5 = true;
int pSchedaVal6 = 3;
int pSchedaVal7 = 21;
int pSchedaVal8 = 2;
double CntArcVal2 = 0;
bool FattStNoPesoOk = false;
bool Fattm3Val2 = true;
bool Fattm3Val3 = false;
int LarghezzaFoglioVert = 210;
bool PgmVal2 = false;
int EstConRigheVuote2 = 1;
int PgmVal3 = 2;
int DisLavNumero = 1;
int DisLavNumeroPnMag = 1;
std::string ColonneDisLav;
std::string ColonneDisLav2;
int ProduzVal3 = 0;
int ProduzVal4 = 2;
bool ProduzVal5 = true;
bool ProduzVal6 = true;
bool RiepDtQualsiasiDatoOk = true;
int CarProVal7 = 1;
bool EstConTuttiOk = false;
bool SysFatVal1 = true;
bool GraficiVal2 = true;
bool ValMagSenzaImportiOk = false;
int ValMagVal3 = 1;
bool DisLavQtaEsistenteOk = false;
bool PgmVal4 = false;
bool TroncaParoleOk = false;
bool SeparatoreVerticaleOk = false;
int RigheAggiuntiveTesto = 1;
bool DatiSuPiuRigheOk = false;
bool PgmVal5 = true;
bool StEstCPiuPerPaginaOk = false;
bool VenDetSuModuloOk = true;

namespace {

// Lines 2 to 45; line 46 is one character and is read and written on its own.
const RigaParametro RigheUltimaA[] = {
    /*   2 */ RigaSi(CalcScientificaOk),
    /*   3 */ RigaSi(VenDetNuovoClienteOk),
    /*   4 */ RigaTesto(ListScNomi[0]),
    /*   5 */ RigaTesto(ListScNomi[1]),
    /*   6 */ RigaTesto(ListScNomi[2]),
    /*   7 */ RigaTesto(ListScNomi[3]),
    /*   8 */ RigaTesto(ListScNomi[4]),
    /*   9 */ RigaTesto(ListScNomi[5]),
    /*  10 */ RigaTesto(ListScNomi[6]),
    /*  11 */ RigaTesto(ListScNomi[7]),
    /*  12 */ RigaTesto(ListScNomi[8]),
    /*  13 */ RigaTesto(ListScNomi[9]),
    /*  14 */ RigaIntero(VenDetNumero),
    /*  15 */ RigaIntero(VenDetVal1),
    /*  16 */ RigaIntero(VenDetVal2),
    /*  17 */ RigaIntero(VenDetVal3),
    /*  18 */ RigaTesto(VenDetNome),
    /*  19 */ RigaTesto(VenDetCitta),
    /*  20 */ RigaTesto(VenDetProv),
    /*  21 */ RigaTesto(VenDetZona),
    /*  22 */ RigaTesto(VenDetCap),
    /*  23 */ RigaIntero(CalcDecimali),
    /*  24 */ RigaIntero(pScContVal1),
    /*  25 */ RigaIntero(pScContVal2),
    /*  26 */ RigaIntero(CarProVal1),
    /*  27 */ RigaIntero(CarProVal2),
    /*  28 */ RigaIntero(CarProVal3),
    /*  29 */ RigaIntero(CarProVal4),
    /*  30 */ RigaTesto(CarProNome),
    /*  31 */ RigaTesto(CarProCitta),
    /*  32 */ RigaTesto(CarProProv),
    /*  33 */ RigaTesto(CarProZona),
    /*  34 */ RigaTesto(CarProCap),
    /*  35 */ RigaReale(StEstCVal1),
    /*  36 */ RigaReale(StEstCVal2),
    /*  37 */ RigaSi(StEstCPartiteAperteOk),
    /*  38 */ RigaSi(StEstCSaldoPrecOk),
    /*  39 */ RigaSi(CarProNuovoOk),
    /*  40 */ RigaSi(RicerUnFornitoreOk),
    /*  41 */ RigaTesto(ScScadCodice),
    /*  42 */ RigaTesto(ScScadArchivio),
    /*  43 */ RigaTesto(PnotNumeroConto),
    /*  44 */ RigaTesto(PnotDescrConto),
    /*  45 */ RigaSi(RiservatiUltima.Flag45),
};

// Lines 47 to 232.
const RigaParametro RigheUltimaB[] = {
    /*  47 */ RigaIntero(LarghezzaFoglioOriz),
    /*  48 */ RigaSi(SeparatoreOrizzontaleOk),
    /*  49 */ RigaSi(RiservatiUltima.Flag49),
    /*  50 */ RigaSi(RiservatiUltima.Flag50),
    /*  51 */ RigaTesto(pSalTotConti),
    /*  52 */ RigaReale(pStatVal1),
    /*  53 */ RigaSi(pStatVal2),
    /*  54 */ RigaIntero(pStatVal3),
    /*  55 */ RigaIntero(vStatVal1),
    /*  56 */ RigaIntero(pStatVal4),
    /*  57 */ RigaSi(pSchedaVal1),
    /*  58 */ RigaIntero(StAnagDimCarattere),
    /*  59 */ RigaTesto(IncDocDescrIncasso),
    /*  60 */ RigaIntero(ValMagVal1),
    /*  61 */ RigaSi(PnMagErratiOk),
    /*  62 */ RigaSi(VenDetStDatiClienteOk),
    /*  63 */ RigaSi(StEstCRidistribuisciOk),
    /*  64 */ RigaSi(ProduzVal1),
    /*  65 */ RigaSi(CarProVal5),
    /*  66 */ RigaSi(ProduzVal2),
    /*  67 */ RigaIntero(PnMagCarattereStampa),
    /*  68 */ RigaSi(ScadenzeAvvioOk),
    /*  69 */ RigaTesto(PnMRotVal1),
    /*  70 */ RigaSi(InserVal1),
    /*  71 */ RigaSi(InserVal2),
    /*  72 */ RigaSi(RicercaParteCodiceOk),
    /*  73 */ RigaSi(RicercaParteDescrOk),
    /*  74 */ RigaSi(RicerVal1),
    /*  75 */ RigaIntero(PgmVal1),
    /*  76 */ RigaSi(RegCasCodFiscaleOk),
    /*  77 */ RigaSi(CarProInsNuovoOk),
    /*  78 */ RigaSi(VenDetInsNuovoOk),
    /*  79 */ RigaTesto(TestiStModu[0]),
    /*  80 */ RigaTesto(TestiStModu[1]),
    /*  81 */ RigaTesto(TestiStModu[2]),
    /*  82 */ RigaTesto(TestiStModu[3]),
    /*  83 */ RigaTesto(TestiStModu[4]),
    /*  84 */ RigaTesto(TestiStModu[5]),
    /*  85 */ RigaTesto(TestiStModu[6]),
    /*  86 */ RigaTesto(TestiStModu[7]),
    /*  87 */ RigaTesto(TestiStModu[8]),
    /*  88 */ RigaTesto(TestiStModu[9]),
    /*  89 */ RigaTesto(TestiStModu[10]),
    /*  90 */ RigaTesto(TestiStModu[11]),
    /*  91 */ RigaTesto(TestiStModu[12]),
    /*  92 */ RigaTesto(TestiStModu[13]),
    /*  93 */ RigaTesto(TestiStModu[14]),
    /*  94 */ RigaTesto(TestiStModu[15]),
    /*  95 */ RigaTesto(TestiStModu[16]),
    /*  96 */ RigaTesto(TestiStModu[17]),
    /*  97 */ RigaTesto(TestiStModu[18]),
    /*  98 */ RigaTesto(TestiStModu[19]),
    /*  99 */ RigaTesto(TestiStModu[20]),
    /* 100 */ RigaTesto(TestiStModu[21]),
    /* 101 */ RigaTesto(TestiStModu[22]),
    /* 102 */ RigaTesto(TestiStModu[23]),
    /* 103 */ RigaTesto(TestiStModu[24]),
    /* 104 */ RigaTesto(TestiStModu[25]),
    /* 105 */ RigaTesto(TestiStModu[26]),
    /* 106 */ RigaTesto(TestiStModu[27]),
    /* 107 */ RigaTesto(TestiStModu[28]),
    /* 108 */ RigaTesto(TestiStModu[29]),
    /* 109 */ RigaTesto(FattStUltimo),
    /* 110 */ RigaSi(StAnagTabellareOk),
    /* 111 */ RigaTesto(RegMulVal1),
    /* 112 */ RigaSi(pSchedaVal2),
    /* 113 */ RigaTesto(Fattm3Val1),
    /* 114 */ RigaSi(pSchedaVal3),
    /* 115 */ RigaTesto(IncDocCodMov),
    /* 116 */ RigaIntero(IncDocVal1),
    /* 117 */ RigaTesto(CarProVal6),
    /* 118 */ RigaIntero(InsMisColonna),
    /* 119 */ RigaTesto(vStatVal2),
    /* 120 */ RigaSi(EstConTabellareOk),
    /* 121 */ RigaTesto(DisLavVal1),
    /* 122 */ RigaSi(ValMagTabellareOk),
    /* 123 */ RigaSi(IncDocPnotaOk),
    /* 124 */ RigaSi(CarProContiPnotaOk),
    /* 125 */ RigaIntero(SalvaUltimo1),
    /* 126 */ RigaIntero(SalvaUltimo2),
    /* 127 */ RigaIntero(SalvaUltimo3),
    /* 128 */ RigaTesto(VenDetVal4),
    /* 129 */ RigaSi(EstConMittenteOk),
    /* 130 */ RigaTesto(DisLavVal2),
    /* 131 */ RigaSi(EstConDestinatarioOk),
    /* 132 */ RigaTesto(ValMagVal2),
    /* 133 */ RigaIntero(EstConRigheVuote),
    /* 134 */ RigaSi(VenDetContiPnotaOk),
    /* 135 */ RigaSi(IncDocVal2),
    /* 136 */ RigaTesto(IncDocDescrPagamento),
    /* 137 */ RigaTesto(IncDocVal3),
    /* 138 */ RigaIntero(IncDocVal4),
    /* 139 */ RigaTesto(UtenteAttivo),
    /* 140 */ RigaSi(PagDocVal1),
    /* 141 */ RigaSi(PagDocVal2),
    /* 142 */ RigaSi(pSchedaVal4),
    /* 143 */ RigaIntero(GraficiVal1),
    /* 144 */ RigaSi(IncDocProvvigioneOk),
    /* 145 */ RigaIntero(CntArcVal1),
    /* 146 */ RigaSi(pSchedaVal5),
    /* 147 */ RigaIntero(pSchedaVal6),
    /* 148 */ RigaIntero(pSchedaVal7),
    /* 149 */ RigaIntero(pSchedaVal8),
    /* 150 */ RigaReale(CntArcVal2),
    /* 151 */ RigaSi(FattStNoPesoOk),
    /* 152 */ RigaSi(Fattm3Val2),
    /* 153 */ RigaSi(Fattm3Val3),
    /* 154 */ RigaIntero(RiservatiUltima.Intero154),
    /* 155 */ RigaIntero(LarghezzaFoglioVert),
    /* 156 */ RigaTesto(RiservatiUltima.Testi156[0]),
    /* 157 */ RigaTesto(RiservatiUltima.Testi156[1]),
    /* 158 */ RigaTesto(RiservatiUltima.Testi156[2]),
    /* 159 */ RigaTesto(RiservatiUltima.Testi156[3]),
    /* 160 */ RigaTesto(RiservatiUltima.Testi156[4]),
    /* 161 */ RigaTesto(RiservatiUltima.Testi156[5]),
    /* 162 */ RigaTesto(RiservatiUltima.Testi156[6]),
    /* 163 */ RigaTesto(RiservatiUltima.Testi156[7]),
    /* 164 */ RigaTesto(RiservatiUltima.Testi156[8]),
    /* 165 */ RigaTesto(RiservatiUltima.Testi156[9]),
    /* 166 */ RigaTesto(RiservatiUltima.Testi156[10]),
    /* 167 */ RigaTesto(RiservatiUltima.Testi156[11]),
    /* 168 */ RigaTesto(RiservatiUltima.Testi156[12]),
    /* 169 */ RigaTesto(RiservatiUltima.Testi156[13]),
    /* 170 */ RigaSi(PgmVal2),
    /* 171 */ RigaIntero(EstConRigheVuote2),
    /* 172 */ RigaIntero(RiservatiUltima.Intero172),
    /* 173 */ RigaSi(RiservatiUltima.Flag173),
    /* 174 */ RigaSi(RiservatiUltima.Flag174),
    /* 175 */ RigaSi(RiservatiUltima.Flag175),
    /* 176 */ RigaSi(RiservatiUltima.Flag176),
    /* 177 */ RigaSi(RiservatiUltima.Flag177),
    /* 178 */ RigaIntero(PgmVal3),
    /* 179 */ RigaIntero(DisLavNumero),
    /* 180 */ RigaIntero(DisLavNumeroPnMag),
    /* 181 */ RigaTesto(ColonneDisLav),
    /* 182 */ RigaTesto(ColonneDisLav2),
    /* 183 */ RigaIntero(ProduzVal3),
    /* 184 */ RigaIntero(ProduzVal4),
    /* 185 */ RigaSi(ProduzVal5),
    /* 186 */ RigaSi(ProduzVal6),
    /* 187 */ RigaNo(RiepDtQualsiasiDatoOk),
    /* 188 */ RigaIntero(CarProVal7),
    /* 189 */ RigaSi(EstConTuttiOk),
    /* 190 */ RigaSi(SysFatVal1),
    /* 191 */ RigaSi(GraficiVal2),
    /* 192 */ RigaSi(ValMagSenzaImportiOk),
    /* 193 */ RigaIntero(ValMagVal3),
    /* 194 */ RigaSi(DisLavQtaEsistenteOk),
    /* 195 */ RigaTesto(TestiStModu[30]),
    /* 196 */ RigaTesto(TestiStModu[31]),
    /* 197 */ RigaTesto(TestiStModu[32]),
    /* 198 */ RigaTesto(TestiStModu[33]),
    /* 199 */ RigaTesto(TestiStModu[34]),
    /* 200 */ RigaTesto(TestiStModu[35]),
    /* 201 */ RigaTesto(TestiStModu[36]),
    /* 202 */ RigaTesto(TestiStModu[37]),
    /* 203 */ RigaTesto(TestiStModu[38]),
    /* 204 */ RigaTesto(TestiStModu[39]),
    /* 205 */ RigaTesto(TestiStModu[40]),
    /* 206 */ RigaTesto(TestiStModu[41]),
    /* 207 */ RigaTesto(TestiStModu[42]),
    /* 208 */ RigaTesto(TestiStModu[43]),
    /* 209 */ RigaTesto(TestiStModu[44]),
    /* 210 */ RigaTesto(TestiStModu[45]),
    /* 211 */ RigaTesto(TestiStModu[46]),
    /* 212 */ RigaTesto(TestiStModu[47]),
    /* 213 */ RigaTesto(TestiStModu[48]),
    /* 214 */ RigaTesto(TestiStModu[49]),
    /* 215 */ RigaTesto(TestiStModu[50]),
    /* 216 */ RigaTesto(TestiStModu[51]),
    /* 217 */ RigaTesto(TestiStModu[52]),
    /* 218 */ RigaTesto(TestiStModu[53]),
    /* 219 */ RigaTesto(TestiStModu[54]),
    /* 220 */ RigaTesto(TestiStModu[55]),
    /* 221 */ RigaTesto(TestiStModu[56]),
    /* 222 */ RigaTesto(TestiStModu[57]),
    /* 223 */ RigaTesto(TestiStModu[58]),
    /* 224 */ RigaTesto(TestiStModu[59]),
    /* 225 */ RigaSi(PgmVal4),
    /* 226 */ RigaSi(TroncaParoleOk),
    /* 227 */ RigaSi(SeparatoreVerticaleOk),
    /* 228 */ RigaIntero(RigheAggiuntiveTesto),
    /* 229 */ RigaSi(DatiSuPiuRigheOk),
    /* 230 */ RigaSi(PgmVal5),
    /* 231 */ RigaSi(StEstCPiuPerPaginaOk),
    /* 232 */ RigaSi(VenDetSuModuloOk),
};

}  // namespace

void AzzeraParametriUltima() {
  CalcScientificaOk = true;
  VenDetNuovoClienteOk = true;
  ListScNomi.fill("");
  VenDetNumero = 1;
  VenDetVal1 = 1;
  VenDetVal2 = 1;
  VenDetVal3 = 1;
  VenDetNome = "Vendita al dettaglio";
  VenDetCitta.clear();
  VenDetProv.clear();
  VenDetZona.clear();
  VenDetCap.clear();
  CalcDecimali = 2;
  pScContVal1 = 0;
  pScContVal2 = 0;
  CarProVal1 = 1;
  CarProVal2 = 1;
  CarProVal3 = 1;
  CarProVal4 = 1;
  CarProNome = "Carico Manuale";
  CarProCitta.clear();
  CarProProv.clear();
  CarProZona.clear();
  CarProCap.clear();
  StEstCVal1 = 0.1;
  StEstCVal2 = 0.1;
  StEstCPartiteAperteOk = false;
  StEstCSaldoPrecOk = true;
  CarProNuovoOk = true;
  RicerUnFornitoreOk = true;
  ScScadCodice = "0001";
  ScScadArchivio = "Clienti";
  PnotNumeroConto = "01";
  PnotDescrConto = "Cassa";
  PnotTipoConto = 'C';
  LarghezzaFoglioOriz = 297;
  SeparatoreOrizzontaleOk = false;
  pSalTotConti = std::string(102, 'A');
  pStatVal1 = 0;
  pStatVal2 = false;
  pStatVal3 = 2;
  vStatVal1 = 1;
  pStatVal4 = 15;
  pSchedaVal1 = true;
  StAnagDimCarattere = 10;
  IncDocDescrIncasso = "Incasso Fattura";
  ValMagVal1 = 10;
  PnMagErratiOk = false;
  VenDetStDatiClienteOk = true;
  StEstCRidistribuisciOk = false;
  ProduzVal1 = true;
  CarProVal5 = true;
  ProduzVal2 = false;
  PnMagCarattereStampa = 8;
  ScadenzeAvvioOk = true;
  PnMRotVal1.clear();
  InserVal1 = true;
  InserVal2 = true;
  RicercaParteCodiceOk = true;
  RicercaParteDescrOk = true;
  RicerVal1 = false;
  PgmVal1 = 0;
  RegCasCodFiscaleOk = true;
  CarProInsNuovoOk = true;
  VenDetInsNuovoOk = true;
  TestiStModu.fill("");
  FattStUltimo.clear();
  StAnagTabellareOk = true;
  RegMulVal1.clear();
  pSchedaVal2 = true;
  Fattm3Val1.clear();
  pSchedaVal3 = false;
  IncDocCodMov.clear();
  IncDocVal1 = 1;
  CarProVal6.clear();
  InsMisColonna = 3;
  vStatVal2.clear();
  EstConTabellareOk = true;
  DisLavVal1.clear();
  ValMagTabellareOk = true;
  IncDocPnotaOk = true;
  CarProContiPnotaOk = true;
  VenDetVal4.clear();
  EstConMittenteOk = true;
  DisLavVal2.clear();
  EstConDestinatarioOk = true;
  ValMagVal2.clear();
  EstConRigheVuote = 45;
  VenDetContiPnotaOk = true;
  IncDocVal2 = true;
  IncDocDescrPagamento = "Pagamento Fattura";
  IncDocVal3.clear();
  IncDocVal4 = 1;
  UtenteAttivo.clear();
  PagDocVal1 = false;
  PagDocVal2 = false;
  pSchedaVal4 = false;
  GraficiVal1 = 0;
  IncDocProvvigioneOk = false;
  CntArcVal1 = 0;
  pSchedaVal5 = true;
  pSchedaVal6 = 3;
  pSchedaVal7 = 21;
  pSchedaVal8 = 2;
  CntArcVal2 = 0;
  FattStNoPesoOk = false;
  Fattm3Val2 = true;
  Fattm3Val3 = false;
  LarghezzaFoglioVert = 210;
  PgmVal2 = false;
  EstConRigheVuote2 = 1;
  PgmVal3 = 2;
  DisLavNumero = 1;
  DisLavNumeroPnMag = 1;
  ColonneDisLav.clear();
  ColonneDisLav2.clear();
  ProduzVal3 = 0;
  ProduzVal4 = 2;
  ProduzVal5 = true;
  ProduzVal6 = true;
  RiepDtQualsiasiDatoOk = true;
  CarProVal7 = 1;
  EstConTuttiOk = false;
  SysFatVal1 = true;
  GraficiVal2 = true;
  ValMagSenzaImportiOk = false;
  ValMagVal3 = 1;
  DisLavQtaEsistenteOk = false;
  PgmVal4 = false;
  TroncaParoleOk = false;
  SeparatoreVerticaleOk = false;
  RigheAggiuntiveTesto = 1;
  DatiSuPiuRigheOk = false;
  PgmVal5 = true;
  StEstCPiuPerPaginaOk = false;
  VenDetSuModuloOk = true;
  SalvaUltimo1 = SalvaUltimo2 = SalvaUltimo3 = CompattaDaData(Date());
  RiservatiUltima = RecRiservatiUltima{};
  AzzeraParametriUltima2();
}

void AzzeraStatoParametriUltima() {
  AzzeraParametriUltima();
  ParametriUltimaTrovatiOk = false;
}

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
    LeggiRighe(f, RigheUltimaA, std::size(RigheUltimaA));
    LeggiRigaCarattere(f, PnotTipoConto);
    LeggiRighe(f, RigheUltimaB, std::size(RigheUltimaB));
    LeggiRighe(f, RigheUltima2, NumRigheUltima2);
    f.Close();

    RicerUnFornitoreOk = true;
    if (PnotNumeroConto.size() > 5) PnotNumeroConto.resize(5);
    RiservatiUltima.Flag45 = true;
    // Files of the first versions kept the single-series flags with another meaning.
    if (versione == 0 || versione == 1)
      for (RecBollettari& b : Bollettari) b.BollettarioUnicoOk = versione == 1;
    if (predefinito) SegnalaDatiNumericiErrati(percorso);
    if (RiBaNomeFile.empty()) RiBaNomeFile = "RiBaCost";
  }
  for (RecBollettari& b : Bollettari)
    if (b.BollettarioUnicoOk) b.BollettarioPredefinito = 0;
  return aperto;
}

bool SalvaParametriUltima() {
  const std::string percorso = PercorsoParametriUltima();
  TQorTextFile f;
  if (!ApriParametriScrittura(f, ParametriUltimaTrovatiOk, percorso)) return false;
  bool ok = ScriviRigaIntero(f, VERSIONE_ULTIMA);
  ok = ScriviRighe(f, RigheUltimaA, std::size(RigheUltimaA)) && ok;
  ok = ScriviRigaCarattere(f, PnotTipoConto) && ok;
  ok = ScriviRighe(f, RigheUltimaB, std::size(RigheUltimaB)) && ok;
  ok = ScriviRighe(f, RigheUltima2, NumRigheUltima2) && ok;
  return ChiudiParametriScrittura(f, ok, percorso);
}
