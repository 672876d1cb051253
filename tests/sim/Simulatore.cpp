#include "sim/Simulatore.h"

#include <sstream>
#include <string>

namespace qorsim {

uint64_t Dado::Prossimo() {
  uint64_t z = (stato_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int Dado::Intero(int da, int a) {
  if (a <= da) return da;
  return da + static_cast<int>(Prossimo() % static_cast<uint64_t>(a - da + 1));
}

bool Dado::Moneta(int percento) { return Intero(1, 100) <= percento; }

size_t Dado::Pesato(const std::vector<int>& pesi) {
  int somma = 0;
  for (int p : pesi) somma += p > 0 ? p : 0;
  int x = Intero(1, somma > 0 ? somma : 1);
  for (size_t i = 0; i < pesi.size(); ++i) {
    if (pesi[i] <= 0) continue;
    x -= pesi[i];
    if (x <= 0) return i;
  }
  return pesi.size() - 1;
}

std::string Impostazioni::Testo() const {
  std::ostringstream o;
  o << "impegnato=" << (impegnato ? "si" : "no") << " sommaScontiTestata=" << (sommaSconti ? "si" : "no")
    << " evasione=" << (eliminaConsegnati ? "elimina" : "sottrai") << " registratore=" << registratore
    << " provvigioni=" << provvigioni << " inizio=" << (inizio > 0 ? std::to_string(inizio) + "/12" : "7/1")
    << " magazzini=" << magazzini << " anni=" << anni << " postazioni=" << postazioni;
  return o.str();
}

Impostazioni ImpostazioniDaSeme(uint64_t seme) {
  // Its own stream, so that the settings never shift the steps' draws.
  Dado d(seme ^ 0x5E771465ULL);
  Impostazioni i;
  i.impegnato = d.Moneta(80);
  i.sommaSconti = d.Moneta(50);
  i.eliminaConsegnati = d.Moneta(50);
  i.registratore = d.Intero(0, 3);
  i.provvigioni = d.Intero(0, 3);
  // Two seeds in three start in December, to meet the year's turn.
  i.inizio = d.Moneta(67) ? d.Intero(12, 28) : 0;
  i.magazzini = d.Intero(1, 2);
  // Three seeds in five of those starting in December live three years: two turns; one in four of
  // those four years (a run longer than CI's reaches the fourth).
  const bool tre = d.Moneta(60);
  i.anni = i.inizio > 0 && tre ? 3 : 2;
  if (i.anni == 3 && d.Moneta(25)) i.anni = 4;
  // Two seeds in five have a second station (drawn last, so that it shifts no other setting).
  i.postazioni = d.Moneta(40) ? 2 : 1;
  return i;
}

std::string Passo::Testo() const {
  std::string t = op;
  for (const std::string& a : arg) t += " " + a;
  return t;
}

}  // namespace qorsim
