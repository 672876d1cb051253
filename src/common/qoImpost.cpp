/*
 * Defines the shared settings variables and puts them back to their start-up values; the two plain
 * integers repeat 9 and 12 in the reset, so change both places.
 */
#include "common/qoImpost.h"
#include "common/qoServizi.h"

RecOpzioniGriglie OpzioniGriglie;
RecOpzioniDialoghi OpzioniDialoghi;
RecStampaTesto StampaTesto;
int DimensioneCarattereTesto = 9;
RecOpzioniLotto OpzioniLotto;
int FormatoImporti = 12;
RecUltimaCalc UltCalc;

void AzzeraImpostazioniComuni() {
  OpzioniGriglie = {};
  OpzioniDialoghi = {};
  StampaTesto = {};
  DimensioneCarattereTesto = 9;
  OpzioniLotto = {};
  FormatoImporti = 12;
  UltCalc = {};
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraImpostazioniComuni);
