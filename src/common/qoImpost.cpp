#include "common/qoImpost.h"

RecOpzioniGriglie OpzioniGriglie;
RecStampaTesto StampaTesto;
int DimensioneCarattereTesto = 9;
RecOpzioniLotto OpzioniLotto;

void AzzeraImpostazioniComuni() {
  OpzioniGriglie = {};
  StampaTesto = {};
  DimensioneCarattereTesto = 9;
  OpzioniLotto = {};
}
