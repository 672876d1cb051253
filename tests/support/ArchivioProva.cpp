#include "support/ArchivioProva.h"

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"

namespace qortest {

ArchivioProva::ArchivioProva(std::string nome, Tarchivio tipo, std::vector<CampoProva> campi)
    : nome_(std::move(nome)), tipo_(tipo), campi_(std::move(campi)) {}

std::string ArchivioProva::Record(const std::vector<std::string>& valori) const {
  std::string s;
  for (size_t i = 0; i < campi_.size(); ++i) {
    std::string x = i < valori.size() ? valori[i] : "";
    x.resize(static_cast<size_t>(campi_[i].lungh), ' ');
    s += x;
  }
  return s;
}

ArchivioProva& ArchivioProva::Elemento(const std::vector<std::string>& valori) {
  record_.push_back(Record(valori));
  return *this;
}

bool ArchivioProva::Scrivi() const {
  TINF_CAMPI campi;
  AzzeraDatiCampi(campi);
  int inizio = 1;
  for (size_t i = 0; i < campi_.size(); ++i) {
    INF_CAMPI& c = campi[i + 1];
    c.NomeCampo = campi_[i].nome;
    c.InizioCampo = inizio;
    c.LunghCampo = campi_[i].lungh;
    c.ARRNM = 14;
    if (campi_[i].numerico) c.NUMOK = 1;
    inizio += campi_[i].lungh;
  }
  const bool struttura = SAVE_A1K(nome_, static_cast<int32_t>(campi_.size()), kCodiceRecord, 1, campi);
  EXPECT_TRUE(struttura) << nome_;
  if (!struttura) return false;
  RecArchivio a;
  a.TipoArc7 = tipo_;
  a.NOME_ARCH7 = nome_;
  a.TP_ARC = kCodiceRecord;
  const bool file = CreaFileArchivio(&a, nome_, kCodiceRecord, false);
  EXPECT_TRUE(file) << nome_;
  if (!file) return false;
  bool scritti = true;
  int32_t codice = 1;
  for (const std::string& r : record_) scritti = AccodaAnagrafica(&a, r, codice, false) >= 0 && scritti, ++codice;
  EXPECT_TRUE(scritti) << nome_;
  return CHIUDI_ARC_REC(&a) && scritti;
}

RecArchivio* ArchivioProva::Carica() const {
  auto* a = new RecArchivio;
  a->TipoArc7 = tipo_;
  EXPECT_TRUE(CaricaArchivio(a, nome_, false, true)) << nome_;
  auto& c = a->DAT.CorrCampiDef;
  c.fill(0);
  for (size_t i = 0; i < campi_.size(); ++i)
    if (campi_[i].def) c[static_cast<size_t>(campi_[i].def)] = static_cast<int>(i + 1);
  return a;
}

}  // namespace qortest
