/*
 * Builds test archives from fields and records collected by chained calls. Nothing reaches the
 * disk until Scrivi or InMemoria, which turn the same description into files or into a descriptor
 * with its element list. Both take the field layout from Campi, as ElementoCampi does. Carica
 * reads back what is on disk, so the structure must have been written first. The free functions
 * work on a descriptor already in memory or on the shared bill of materials.
 */
#include "support/ArchivioProva.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglProd.h"

namespace qortest {

ArchivioProva::ArchivioProva(std::string nome, Tarchivio tipo, std::vector<CampoProva> campi)
    : nome_(std::move(nome)), tipo_(tipo), campi_(std::move(campi)) {}

ArchivioProva& ArchivioProva::CodiceRecord(int codice) {
  codiceRecord_ = codice;
  return *this;
}

// Sums the lengths given to the constructor; a length changed through ImpostaCampi does not count.
ArchivioProva& ArchivioProva::CodiceRecordMinimo() {
  int lunghezza = 0;
  for (const CampoProva& c : campi_) lunghezza += c.lungh;
  codiceRecord_ = CalcolaTipoRecord(lunghezza);
  return *this;
}

// ScriviCampo takes the layout from a descriptor, so a temporary one is filled here. The text is
// made at once: an ImpostaCampi called later no longer affects it.
ArchivioProva& ArchivioProva::ElementoCampi(const std::vector<std::string>& valori, int32_t codice) {
  RecArchivio a;
  a.TipoArc7 = tipo_;
  a.Arita = static_cast<int>(campi_.size());
  a.DatiCampi = Campi();
  std::string testo(LunghezzaRigaVuota, ' ');
  for (size_t i = 0; i < valori.size(); ++i) ScriviCampo(&a, testo, valori[i], static_cast<int>(i) + 1);
  return Testo(testo, codice);
}

ArchivioProva& ArchivioProva::Cancellato(int32_t numRec) {
  cancellati_.push_back(numRec);
  return *this;
}

ArchivioProva& ArchivioProva::ImpostaCampi(std::function<void(size_t, INF_CAMPI&)> fn) {
  impostaCampi_ = std::move(fn);
  return *this;
}

ArchivioProva& ArchivioProva::PrimoCodice(int32_t codice) {
  primoCodice_ = codice;
  return *this;
}

ArchivioProva& ArchivioProva::NumeroArchivio(int numero) {
  numeroArchivio_ = numero;
  return *this;
}

ArchivioProva& ArchivioProva::Testo(const std::string& testo, int32_t codice) {
  // With PrimoCodice(5), two elements without a code get 5 and 6; after one given 10 the next gets
  // 11. PrimoCodice matters just while the list is empty.
  if (codice == 0) codice = record_.empty() ? primoCodice_ : record_.back().second + 1;
  record_.emplace_back(testo, codice);
  return *this;
}

std::string ArchivioProva::Record(const std::vector<std::string>& valori) const {
  std::string s;
  // Values beyond the last field are dropped.
  for (size_t i = 0; i < campi_.size(); ++i) {
    std::string x = i < valori.size() ? valori[i] : "";
    x.resize(static_cast<size_t>(campi_[i].lungh), ' ');
    s += x;
  }
  return s;
}

ArchivioProva& ArchivioProva::Elemento(const std::vector<std::string>& valori, int32_t codice) {
  return Testo(Record(valori), codice);
}

TINF_CAMPI ArchivioProva::Campi() const {
  TINF_CAMPI campi;
  AzzeraDatiCampi(campi);
  // Positions count from 1: lengths 10, 5 and 8 start at 1, 11 and 16.
  int inizio = 1;
  for (size_t i = 0; i < campi_.size(); ++i) {
    INF_CAMPI& c = campi[i + 1];
    c.NomeCampo = campi_[i].nome;
    c.InizioCampo = inizio;
    c.LunghCampo = campi_[i].lungh;
    c.ARRNM = campi_[i].formato;
    if (campi_[i].numerico) c.NUMOK = 1;
    c.CampoAttivoOk_0Ana1Ric_Def[0] = c.CampoAttivoOk_0Ana1Ric_Def[1] = campi_[i].attivo;
    // Runs last, so it can override the settings above; the next field's start still follows
    // campi_ and ignores a length changed here.
    if (impostaCampi_) impostaCampi_(i, c);
    inizio += campi_[i].lungh;
  }
  return campi;
}

bool ArchivioProva::Scrivi() const {
  const TINF_CAMPI campi = Campi();
  const bool struttura = SAVE_A1K(nome_, static_cast<int32_t>(campi_.size()), codiceRecord_, numeroArchivio_, campi);
  EXPECT_TRUE(struttura) << nome_;
  if (!struttura) return false;
  RecArchivio a;
  a.TipoArc7 = tipo_;
  a.NOME_ARCH7 = nome_;
  a.TP_ARC = codiceRecord_;
  const bool file = CreaFileArchivio(&a, nome_, codiceRecord_, false);
  EXPECT_TRUE(file) << nome_;
  if (!file) return false;
  bool scritti = true;
  // The call stands left of && so that a failed record does not stop the later ones from being
  // appended.
  for (auto [testo, codice] : record_) scritti = AccodaAnagrafica(&a, testo, codice, false) >= 0 && scritti;
  // Done after the appends, so a number may refer to any record of the list.
  for (int32_t n : cancellati_) CancellaAnagrafica(&a, n);
  EXPECT_TRUE(scritti) << nome_;
  // Closing comes first in the condition, so it happens even when a record failed.
  return CHIUDI_ARC_REC(&a) && scritti;
}

RecArchivio* ArchivioProva::InMemoria() const {
  auto* a = new RecArchivio;
  a->TipoArc7 = tipo_;
  a->NOME_ARCH7 = nome_;
  a->TP_ARC = codiceRecord_;
  a->NUMARCH = numeroArchivio_;
  a->Arita = static_cast<int>(campi_.size());
  a->DatiCampi = Campi();
  // Maps a predefined field to its 1-based position: a second field with def 4 gives
  // CorrCampiDef[4] = 2. Def 0 is left out.
  for (size_t i = 0; i < campi_.size(); ++i)
    if (campi_[i].def) a->DAT.CorrCampiDef[static_cast<size_t>(campi_[i].def)] = static_cast<int>(i + 1);
  EXPECT_TRUE(CreaFileArchivio(a, nome_, codiceRecord_, false)) << nome_;
  int32_t massimo = 0;
  for (auto [testo, codice] : record_) {
    int32_t c = codice;
    const int32_t n = AccodaAnagrafica(a, testo, c, false);
    EXPECT_GE(n, 0) << nome_;
    AccodaElemento(a, nullptr, codice, n, testo);
    massimo = std::max(massimo, codice);
  }
  CHIUDI_ARC_REC(a);
  a->MAX_NUMCOD_EL = massimo;
  return a;
}

RecArchivio* ArchivioProva::Carica() const {
  auto* a = new RecArchivio;
  a->TipoArc7 = tipo_;
  EXPECT_TRUE(CaricaArchivio(a, nome_, false, true)) << nome_;
  auto& c = a->DAT.CorrCampiDef;
  // Replaces the table the load left; the positions are right if campi_ has the order of the
  // fields on disk.
  c.fill(0);
  for (size_t i = 0; i < campi_.size(); ++i)
    if (campi_[i].def) c[static_cast<size_t>(campi_[i].def)] = static_cast<int>(i + 1);
  return a;
}

ELEM* AggiungiElementoProva(RecArchivio* a, const std::vector<std::pair<int, std::string>>& campi, bool scelto) {
  std::string t;
  CreaRigaVuota(t, false);
  for (const auto& [d, v] : campi) ScriviCampo(a, t, v, TrovaCampoDef(a, d));
  int32_t codice = CalcolaCodiceInterno(a);
  const int32_t n = AggiungiAnagrafica(a, t, codice);
  EXPECT_GE(n, 0) << a->NOME_ARCH7;
  ELEM* e = AccodaElemento(a, nullptr, codice, n, t);
  if (scelto) {
    e->ValidoSel = true;
    if (!a->PElemtr) a->PElemtr = e;
  }
  return e;
}

std::string CampoRegistrato(RecArchivio* a, const ELEM* e, int d) {
  std::string testo, campo;
  EXPECT_TRUE(ApriArchivio(a, true, true));
  LeggiAnagrafica(a, e->NUM_REC, testo);
  CHIUDI_ARC_REC(a);
  EstraiCampoDef(a, testo, d, campo);
  return campo;
}

void DistintaProva(int32_t composto, const std::vector<ComponenteProva>& componenti) {
  // Components left in the shared list by an earlier bill would otherwise be saved with these.
  LiberaDistinta();
  for (const ComponenteProva& c : componenti) {
    RecDistinta d;
    d.Codice = c.codice;
    d.Quantita = c.quantita;
    d.Sfrido = c.sfrido;
    d.Costo = c.costo;
    d.UnMis = c.unMis;
    d.Descrizione = c.descrizione;
    d.Pezzi = c.pezzi;
    Distinte.ListaComponenti.Aggiungi(d, CercaArticolo(c.codice, 1));
  }
  // A failure returns from this function alone; the caller goes on unless it checks
  // HasFatalFailure.
  ASSERT_TRUE(SalvaDistinta(composto));
}

}  // namespace qortest
