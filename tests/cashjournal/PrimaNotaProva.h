#pragma once
// Cash-journal data folders for the tests of the windows that read many cards: accounts, code
// tables and cards written as the program writes them.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "support/TestEnv.h"

namespace qortest {

struct MovProva {
  int g, m, a;
  std::string codice;
  double importo;
  std::string annotazione = "";
  int progressivo = 0;
};

// The four lines of a movement.
inline std::string RigheMovimento(const MovProva& v) {
  return std::to_string(CompattaData(v.g, v.m, v.a)) + "\r\n" + std::to_string(v.importo) + "\r\n" + v.annotazione +
         "\r\n" + v.codice + "|" + std::to_string(v.progressivo) + "\r\n";
}

class PrimaNotaProva {
 public:
  explicit PrimaNotaProva(std::string cartella) : dati_(std::move(cartella)) {
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocumenti = dati_;
  }
  // "Conti.Dat": {kind and number "C0001", description}, account n the n-th.
  void Conti(const std::vector<std::pair<std::string, std::string>>& conti) const {
    std::string t;
    for (const auto& [codice, descrizione] : conti) t += codice + "\r\n" + descrizione + "\r\n";
    WriteFileBytes(dati_ + "Conti.Dat", t);
  }
  void Codici(const std::string& file, const std::vector<std::pair<std::string, std::string>>& codici) const {
    std::string t;
    for (const auto& [codice, descrizione] : codici) t += codice + "\r\n" + descrizione + "\r\n";
    WriteFileBytes(dati_ + file, t);
  }
  // The movements of account nn ("01"), each in the card of its month, or all in the single card.
  void Movimenti(const std::string& conto, const std::vector<MovProva>& movimenti, bool unica = false) const {
    std::map<std::string, std::string> file;
    for (const MovProva& v : movimenti) {
      const std::string nome = unica ? "Msc000" + conto + ".Unc"
                                     : "M" + FormattaDueCifre(v.m) + "000" + conto + "." + FormattaDueCifre(v.a % 100);
      file[nome] += RigheMovimento(v);
    }
    for (const auto& [nome, testo] : file) WriteFileBytes(dati_ + nome, testo);
  }
  // The active account as the cash journal keeps it.
  static void Attiva(const std::string& numero, const std::string& descrizione, char tipo, int mese, int anno) {
    UltPnot.PnotNumeroConto = numero;
    UltPnot.PnotDescrConto = descrizione;
    ImpostaTipoContoAttivo(tipo);
    PrimaNota.MeseAttivo = mese;
    PrimaNota.AnnoAttivo = anno;
  }

 private:
  std::string dati_;
};

}  // namespace qortest
