/*
 * Pairs the rows of a saved layout with today's fields and turns the outcome into text for the
 * user. AbbinaCampiSalvati compares two lists of names and answers in both directions: the source
 * row of a field, and the list of changed rows. That list then drives the marks in the field table
 * and the question put before a run. The mark exists only as a suffix of the cell text, so the
 * code that writes it and the code that looks for it share one constant.
 */
#include "masterdata/qoImpCampi.h"

#include <algorithm>
#include <unordered_map>

#include "common/qolibTxt.h"
#include "platform/ui/Grids.h"

namespace qoImpCampi {
namespace {
constexpr const char* kSegno = " *";
constexpr size_t kRigheNominate = 15;

std::string Chiave(const std::string& nome) { return Maiuscolo(TogliSpazi(nome)); }
bool SenzaNome(const std::string& nome) {
  const std::string s = TogliSpazi(nome);
  return s.empty() || s == "0";
}
}  // namespace
}  // namespace qoImpCampi

// Tests first for an unchanged layout, then lets rows claim fields by a unique name, then leaves
// the remaining rows at their own position. With fields Codice, Prezzo, IVA and saved names
// Codice, IVA, Origine becomes 0, 1, 0, 2 and Cambiate holds one entry: row 2 moved to field 3.
AbbinamentoCampi AbbinaCampiSalvati(const std::vector<std::string>& oggi, const std::vector<std::string>& salvati) {
  using qoImpCampi::Chiave;
  const int n = std::max<int>(static_cast<int>(oggi.size()) - 1, 0);
  const int m = std::max<int>(static_cast<int>(salvati.size()) - 1, 0);
  AbbinamentoCampi esito;
  esito.Origine.assign(static_cast<size_t>(n) + 1, 0);
  bool conNomi = false;
  for (int s = 1; s <= m; ++s) conNomi = conNomi || !qoImpCampi::SenzaNome(salvati[s]);
  bool uguale = conNomi || m == n;
  // The test s <= n comes before oggi[s] is read. Fewer named rows than fields still count as
  // unchanged when the new fields stand at the end; those keep Origine 0.
  for (int s = 1; conNomi && s <= m && uguale; ++s) uguale = s <= n && Chiave(salvati[s]) == Chiave(oggi[s]);
  if (uguale) {
    for (int f = 1; f <= std::min(n, m); ++f) esito.Origine[f] = f;
    return esito;
  }
  esito.Cambiato = true;
  // A name that two fields, or two saved rows, carry tells nothing about where a row belongs.
  std::unordered_map<std::string, int> campi, righe;
  for (int f = 1; f <= n; ++f) {
    const std::string k = Chiave(oggi[f]);
    if (k.empty()) continue;
    auto [it, nuovo] = campi.emplace(k, f);
    // Fields count from 1, so 0 can mark a repeated name while its key stays in the map; Omonimi
    // is worked out from that below.
    if (!nuovo) it->second = 0;
  }
  for (int s = 1; conNomi && s <= m; ++s) ++righe[Chiave(salvati[s])];
  std::vector<int> destinazione(static_cast<size_t>(m) + 1, 0);
  std::vector<bool> perNome(static_cast<size_t>(m) + 1, false);
  for (int s = 1; conNomi && s <= m; ++s) {
    const std::string k = Chiave(salvati[s]);
    if (k.empty() || righe[k] != 1) continue;
    auto it = campi.find(k);
    if (it == campi.end() || it->second == 0) continue;
    destinazione[s] = it->second;
    perNome[s] = true;
    esito.Origine[it->second] = s;
  }
  // This must follow the whole pass by name, or a row staying in place could take a field that a
  // later row claims by name.
  for (int s = 1; s <= std::min(m, n); ++s)
    if (!perNome[s] && esito.Origine[s] == 0) {
      destinazione[s] = s;
      esito.Origine[s] = s;
    }
  for (int s = 1; s <= m; ++s) {
    // Only a row confirmed by name at its own position is left out. One kept there by position
    // alone is reported, even though its number is unchanged.
    if (perNome[s] && destinazione[s] == s) continue;
    RigaCampoCambiata c;
    c.Riga = s;
    c.Nome = conNomi ? TogliSpazi(salvati[s]) : std::string();
    c.Campo = destinazione[s];
    c.NomeCampo = c.Campo > 0 ? TogliSpazi(oggi[c.Campo]) : std::string();
    c.Spostata = perNome[s];
    if (conNomi && !c.Spostata) {
      const std::string k = Chiave(salvati[s]);
      c.Omonimi = righe[k] > 1 || (campi.count(k) && campi[k] == 0);
    }
    esito.Cambiate.push_back(std::move(c));
  }
  return esito;
}

std::string NumeroRigaCampo(int campo, bool segnata) {
  return std::to_string(campo) + (segnata ? qoImpCampi::kSegno : "");
}

// A changed row with Campo 0 marks nothing, because the table's data rows start at 1.
void SegnaRigheCampi(TStringGrid& tabella, const std::vector<RigaCampoCambiata>& cambiate) {
  for (int r = 1; r < tabella.RowCount; ++r) {
    const bool segnata =
        std::any_of(cambiate.begin(), cambiate.end(), [r](const RigaCampoCambiata& c) { return c.Campo == r; });
    tabella.Cells(0, r) = NumeroRigaCampo(r, segnata);
  }
}

bool RigaCampoSegnata(const std::string& cella) {
  const std::string segno = qoImpCampi::kSegno;
  return cella.size() > segno.size() && cella.compare(cella.size() - segno.size(), segno.size(), segno) == 0;
}

std::string DomandaStrutturaCambiata(const std::vector<RigaCampoCambiata>& cambiate) {
  std::string t =
      "La struttura dell'archivio è cambiata da quando i parametri d'importazione sono stati salvati. "
      "Righe dei campi spostate o senza campo (segnate con * nella tabella dei campi):";
  for (size_t i = 0; i < cambiate.size() && i < qoImpCampi::kRigheNominate; ++i) {
    const RigaCampoCambiata& c = cambiate[i];
    const std::string riga = "riga " + std::to_string(c.Riga);
    t += "\r\n";
    if (c.Spostata) {
      t += "\"" + c.Nome + "\": dalla " + riga + " alla riga " + std::to_string(c.Campo);
      continue;
    }
    // Dropping the first letter of "riga 4" and putting "R" before it gives "Riga 4" for the start
    // of the line.
    t += c.Nome.empty() ? "R" + riga.substr(1) + " (salvata senza il nome del campo)"
                        : "\"" + c.Nome + "\" (" + riga + "): " +
                              (c.Omonimi ? "più campi o righe con questo nome" : "nessun campo con questo nome");
    t += c.Campo > 0 ? ", resta sul campo " + std::to_string(c.Campo) + " \"" + c.NomeCampo + "\""
                     : ", non viene usata";
  }
  // With 18 changed rows, 15 are named and this line reports the other 3.
  if (cambiate.size() > qoImpCampi::kRigheNominate)
    t += "\r\n... e altre " + std::to_string(cambiate.size() - qoImpCampi::kRigheNominate);
  return t + "\r\nContinuare?";
}
