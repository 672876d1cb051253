/*
 * The two service hooks are defined here and filled by windows higher up, while the preset queue
 * is a global that lives between one entry window and the next. Queuing appends one entry to three
 * parallel "|" lists. The two checks then walk copies of those lists against an archive's layout,
 * so the queue itself stays whole until it is emptied.
 */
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
  // This range holds for the fallback alone: a registered hook receives n unchecked. Here modo 1
  // turns 7 into " 7" and leaves 12 as "12", and modes other than 0 and 1 give an empty text.
  if (n < 1 || n > 250) return testo;
  if (modo == 0) return FormattaInteroZero(n);
  if (modo == 1) return n < 10 ? " " + std::to_string(n) : std::to_string(n);
  return testo;
}

void AzzeraCampiPreimpostati() { CampiPreimpostati = RecCampiPreimpostati{}; }

void PreimpostaCampoIndice(const std::string& testo, int n, int k) {
  if (n <= 0) return;
  std::string valore = testo;
  // A "|" left in the value would split it in two on reading and shift the values after it against
  // their fields.
  for (char& c : valore)
    if (c == '|') c = ' ';
  // The three lists must grow together. Field 5, offset 0 and "A|B" append "5|", "A B|" and "|";
  // atoi reads the empty offset back as 0.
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
    // The parts of all three lists are already taken, so skipping a field the archive lacks keeps
    // them aligned.
    if (campo <= 0) continue;
    const std::string scritto = ValoreDaScrivere(archivio, campo + k, TogliSpazi(v));
    if (!ValoreEntraNelCampo(archivio, campo + k, scritto)) return ValoreNonEntraNelCampo(archivio, campo + k, scritto);
  }
  return {};
}

std::string TestoPreparatoDiverso(const RecArchivio* archivio) {
  const std::string& testo = CampiPreimpostati.TestoElemento;
  if (TogliSpazi(testo).empty()) return "la scheda ricevuta è vuota";
  std::string campi = CampiPreimpostati.Campi, valori = CampiPreimpostati.Valori;
  while (!campi.empty()) {
    const int n = std::atoi(EstraiParte(campi, '|').c_str());
    const std::string atteso = TogliSpazi(EstraiParte(valori, '|'));
    if (n <= 0) continue;
    const bool presente = TrovaCampoDef(archivio, n) > 0;
    std::string nome = presente ? TogliSpazi(LeggiNomeCampoDef(archivio, n)) : std::string();
    // The n <= 0 skip above keeps this index positive; a field with no name anywhere is called "n.
    // 12".
    if (nome.empty() && archivio && n <= MaxNomiCampiDef) nome = TogliSpazi(archivio->NomeCampiDef[static_cast<size_t>(n)]);
    if (nome.empty()) nome = "n. " + std::to_string(n);
    if (!presente) {
      // A missing field reads as empty, so it differs only when something was queued for it.
      if (atteso.empty()) continue;
      return "il campo \"" + nome + "\" (\"" + atteso + "\") manca in questo archivio";
    }
    std::string letto;
    EstraiCampoDef(archivio, testo, n, letto);
    for (char& c : letto)
      if (c == '|') c = ' ';  // as the queue holds its values
    letto = TogliSpazi(letto);
    if (letto != atteso) return "il campo \"" + nome + "\" si leggerebbe \"" + letto + "\" invece di \"" + atteso + "\"";
  }
  return {};
}

void AzzeraStatoServiziAnagrafica() { AzzeraCampiPreimpostati(); }
