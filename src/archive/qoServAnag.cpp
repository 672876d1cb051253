#include "archive/qoServAnag.h"

#include "archive/qoArcVal.h"
#include "archive/qoglArch.h"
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

std::string PreimpostatoNonEntra(const RecArchivio* archivio) {
  std::string campi = CampiPreimpostati.Campi, valori = CampiPreimpostati.Valori, offset = CampiPreimpostati.Offset;
  while (!campi.empty()) {
    const int n = std::atoi(EstraiParte(campi, '|').c_str());
    const int k = std::atoi(EstraiParte(offset, '|').c_str());
    const std::string v = EstraiParte(valori, '|');
    const int campo = n > 0 ? TrovaCampoDef(archivio, n) : 0;
    if (campo <= 0) continue;
    const std::string scritto = ValoreDaScrivere(archivio, campo + k, TogliSpazi(v));
    if (!ValoreEntraNelCampo(archivio, campo + k, scritto)) return ValoreNonEntraNelCampo(archivio, campo + k, scritto);
  }
  return {};
}

void AzzeraStatoServiziAnagrafica() { AzzeraCampiPreimpostati(); }
