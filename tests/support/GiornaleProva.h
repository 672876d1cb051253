#pragma once
// Posting journals written byte by byte, as anyone who can write the shared data folder could plant
// them: a header naming a writer (this host by default) and records of every kind, each with its
// length and CRC (or a broken one).
#include <cstdint>
#include <string>

namespace qortest {

struct GiornaleProva {
  std::string byte;
  // The header; host, machine and boot empty: this computer's.
  explicit GiornaleProva(const std::string& descrizione, std::string host = "", std::string macchina = "",
                         std::string boot = "", uint32_t pid = 999999);
  // Records: folder 0 is the data folder, 1 the second working folder.
  GiornaleProva& N(int cartella, const std::string& rel);
  GiornaleProva& S(int cartella, const std::string& rel, int64_t dimensione);
  GiornaleProva& B(int cartella, const std::string& rel, int64_t offset, const std::string& dati);
  GiornaleProva& K(int cartella, const std::string& rel, const std::string& tenuto);
  GiornaleProva& U(uint32_t annullate);
  GiornaleProva& Record(const std::string& corpo, bool crcGiusto = true);
  void Scrivi(const std::string& path) const;
};

// Rewrites the journal at path (of this version, its records whole) as the version before stations
// were named wrote it: its header names the machine alone and no boots, sealed again with chiave
// (the station's key); its kept copies lie in the journal's folder. False when there was no seal to
// make again (cut before its commit's records: the header alone is rewritten), or no header of ours.
bool ComeVersionePrecedente(const std::string& path, const std::string& chiave);

// This computer as a journal's header names it.
std::string HostQui();
std::string MacchinaQui();
std::string BootQui();

}  // namespace qortest
