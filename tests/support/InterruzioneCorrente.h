#pragma once
// Power cuts built from a recording of the file calls (platform/os/FileCalls.h), as the published
// crash-consistency tools do: a crash point, every call before it that a later forced write (of its
// file's data, or of its folder's names) covers kept, and of the other calls before it a random
// part kept, either each file's and folder's calls in their order or in any order. The next start
// then runs on each state.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/FileCalls.h"

namespace qortest {

// A folder tree: its files by name (the numbers FileCalls gives them) and their bytes.
struct TDisco {
  std::map<std::string, uint64_t> nomi;
  std::map<uint64_t, std::string> dati;
  std::set<std::string> cartelle;
  // name -> bytes, names relative to the tree's folder.
  std::map<std::string, std::string> Contenuto(const std::string& radice) const;
};

TDisco FotografaDisco(const std::string& radice);

enum class ModelloCrash { Ordinato, QualsiasiOrdine };

struct TStatoCrash {
  TDisco disco;
  size_t punto = 0;  // calls made before the cut
};

// quanti states after calls made on prima (the first one: every call made).
std::vector<TStatoCrash> StatiDopoInterruzione(const TDisco& prima, const std::vector<filecalls::TChiamata>& chiamate,
                                               ModelloCrash modello, int quanti, unsigned seme);

// Empties radice (files only) and writes the state's files there.
void RipristinaDisco(const std::string& radice, const TDisco& stato);

// Forced writes among the calls (file data and folders).
int ContaForzature(const std::vector<filecalls::TChiamata>& chiamate);
// The forced writes among the calls, one a line, by the names of what they force (a file by the
// names it had on prima or was given while recording): to say where a count comes from.
std::string DescriviForzature(const TDisco& prima, const std::vector<filecalls::TChiamata>& chiamate);

// Leaves the disk as a program that has posted before finds it: what the test's setup wrote in
// place outside postings forced, and the postings' folder made (a throwaway posting of a file in
// cartella, removed after). So the forced writes an operation is then seen to make are its own.
void AssestaDisco(const std::string& cartella);

// The whole test of one operation: records what fai writes (every file of the tree radice), then
// for each model builds quanti crash states, puts each in place under radice and calls
// controlla(ritornata, punto) (ritornata: the cut came after fai returned) after the caller's next
// start. Gives the forced writes fai made; stops at the first state whose check fails. Leaves the
// files as fai left them.
int ProvaInterruzioni(const std::string& radice, const std::function<void()>& fai,
                      const std::function<void(bool ritornata, size_t punto)>& controlla, int quanti = 200);
// The same, and the forced writes described (DescriviForzature) into forzature.
int ProvaInterruzioni(const std::string& radice, const std::function<void()>& fai,
                      const std::function<void(bool ritornata, size_t punto)>& controlla, int quanti,
                      std::string* forzature);

// The next start, as the program makes it: what postings left half done is undone.
void ProssimoAvvio();

// The test of an operation whose outcome reads as one value, on a settled disk (AssestaDisco):
// after each cut and the next start, leggi() gives the old value or the new one, the new one when
// the operation had returned; then altro(nuovo, ritornata) checks what must go with it. At least 20
// states of each kind must come up (the cuts fall on both sides of the commit), and the operation
// forces at most massimo writes (the failure lists them). The count is printed under nome.
template <class T>
int ProvaVecchioONuovo(const std::string& radice, const std::string& nome, int massimo,
                       const std::function<void()>& fai, const std::function<T()>& leggi, const T& vecchio,
                       const T& nuovo, const std::function<void(bool nuovo, bool ritornata)>& altro = nullptr) {
  AssestaDisco(radice);
  int vecchi = 0, nuovi = 0;
  std::string forzature;
  const int forzate = ProvaInterruzioni(
      radice, fai,
      [&](bool ritornata, size_t) {
        ProssimoAvvio();
        const T ora = leggi();
        const bool e_nuovo = ora == nuovo;
        ++(e_nuovo ? nuovi : vecchi);
        EXPECT_TRUE(e_nuovo || ora == vecchio) << "neither old nor new: " << ::testing::PrintToString(ora);
        if (ritornata) {
          EXPECT_TRUE(e_nuovo) << "the operation had returned";
        }
        if (altro) altro(e_nuovo, ritornata);
      },
      200, &forzature);
  EXPECT_GE(vecchi, 20);
  EXPECT_GE(nuovi, 20);
  EXPECT_LE(forzate, massimo) << forzature;
  std::printf("[ forced writes ] %s: %d\n", nome.c_str(), forzate);
  return forzate;
}

// A save of an owner's lines (a bill's components, an element's notes) as a table case: the
// owner's code and its lines before and after.
struct CasoRighe {
  const char* nome;
  int32_t codice;
  std::vector<std::string> prima, dopo;
};

}  // namespace qortest
