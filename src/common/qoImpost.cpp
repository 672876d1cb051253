#include "common/qoImpost.h"

RecOpzioniGriglie OpzioniGriglie;
RecStampaTesto StampaTesto;
int DimensioneCarattereTesto = 9;
RecOpzioniLotto OpzioniLotto;
int FormatoImporti = 12;
RecUltimaCalc UltCalc;

void AzzeraImpostazioniComuni() {
  OpzioniGriglie = {};
  StampaTesto = {};
  DimensioneCarattereTesto = 9;
  OpzioniLotto = {};
  FormatoImporti = 12;
  UltCalc = {};
}
