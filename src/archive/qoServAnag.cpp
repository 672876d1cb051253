#include "archive/qoServAnag.h"

#include "common/qolibNum.h"
#include "common/qolibTxt.h"

ServizioDi<TApriRicerca> ApriRicerca{"ApriRicerca"};
Servizio<void(int, int, int, std::string&)> FormattaCategoriaCodice{"FormattaCategoriaCodice"};
RecCampiPreimpostati CampiPreimpostati;

std::string FormattaCategoria(int tipo, int n, int modo) {
  std::string testo;
  if (FormattaCategoriaCodice) {
    FormattaCategoriaCodice(tipo, n, modo, testo);
    return testo;
  }
  if (n < 1 || n > 250) return testo;
  if (modo == 0) return FormattaInteroZero(n);
  if (modo == 1) return n < 10 ? " " + std::to_string(n) : std::to_string(n);
  return testo;
}

void AzzeraCampiPreimpostati() { CampiPreimpostati = RecCampiPreimpostati{}; }

void PreimpostaCampoIndice(const std::string& testo, int n, int k) {
  if (n <= 0) return;
  std::string valore = testo;
  for (char& c : valore)
    if (c == '|') c = ' ';
  CampiPreimpostati.Campi += FormattaInteroVuoto(n) + "|";
  CampiPreimpostati.Valori += valore + "|";
  CampiPreimpostati.Offset += FormattaInteroVuoto(k) + "|";
}

void PreimpostaCampo(const std::string& testo, int n) { PreimpostaCampoIndice(testo, n, 0); }

void AzzeraStatoServiziAnagrafica() { AzzeraCampiPreimpostati(); }
