#include "archive/qoParDoc.h"

#include "archive/qoArcFile.h"
#include "archive/qoParLin.h"
#include "archive/qoRecTab.h"
#include "common/qoGlobLog.h"
#include "common/qolibTxt.h"

RecParametriDocumento ParametriDocumento;

void AzzeraParametriDocumento() { ParametriDocumento = RecParametriDocumento{}; }

namespace qoParDoc {

using R = RecParametriDocumento;

// The questions' lines reach element i of DatiTestataDoc.
void* Didascalia(R& r, size_t i) { return &r.DatiTestataDoc[i].DidascaliaDato; }
void* Risposta(R& r, size_t i) { return &r.DatiTestataDoc[i].RispostaPredefinita; }
void* CampoDato(R& r, size_t i) { return &r.DatiTestataDoc[i].CampoDato; }
void* AvvisaVuoto(R& r, size_t i) { return &r.DatiTestataDoc[i].AvvisaDatoVuoto; }

// A reserved line: read and dropped, written empty.
constexpr RigaRecord<R> Riservata() { return RigaVuota<R>(); }

template <auto M>
constexpr RigaRecord<R> Testo(size_t capacita = 0) {
  return Riga<M>(TipoRiga::Testo).Taglia(capacita);
}

struct TabellaParametriDoc {
  RigaRecord<R> Righe[NUM_RIGHE_PARAMETRI_DOC];
};

// The 209 lines in file order.
constexpr TabellaParametriDoc CostruisciTabella() {
  TabellaParametriDoc tab{};
  size_t k = 0;
  auto metti = [&](RigaRecord<R> r) { tab.Righe[k++] = r; };
  metti(Testo<&R::NomeDocumento>(20));  // 1
  metti(Riga<&R::SpeseBolli>());
  metti(Riga<&R::SpeseVarie>());
  metti(Riga<&R::SpeseTrasporto>());
  metti(Riga<&R::IvaSpeseVarie>());  // 5
  for (size_t n = 0; n < NUM_DATI_TESTATA_DOC; ++n) {  // 6-104
    metti(RigheAccesso<R>(&Didascalia, n, n, TipoRiga::Testo).Taglia(20));
    metti(RigheAccesso<R>(&Risposta, n, n, TipoRiga::Testo).Taglia(45));
    metti(RigheAccesso<R>(&CampoDato, n, n, TipoRiga::Intero));
  }
  metti(Riga<&R::IvaTrasporto>());  // 105
  metti(Riga<&R::NumeroAlfanumerico>());
  metti(Riga<&R::InizializzaNumero>());
  metti(Riga<&R::QuantitaIniziale>());
  metti(Riga<&R::TipoScontoDettaglio>());
  metti(Riga<&R::ColonnaFineDigitazione>());  // 110
  metti(Testo<&R::Modulo3>());
  metti(Testo<&R::Modulo1>());
  metti(Riga<&R::NumeroCopie>());
  metti(Riga<&R::MostraPrimaFinestra>());
  metti(Testo<&R::PrefissoLotto>());  // 115
  metti(Riga<&R::InizioColli>());
  metti(Testo<&R::Modulo4>());
  metti(Riga<&R::OmettiDescrizioniUguali>());
  metti(Testo<&R::Modulo5>());
  metti(Riga<&R::CreaPdf>());  // 120
  metti(Testo<&R::Modulo6>());
  metti(Riga<&R::EvidenziaScontoMerci>());
  metti(Riservata());
  metti(Riga<&R::MostraTestata2>());
  metti(Riservata());  // 125
  metti(Riga<&R::ScadenzarioRitenuta>());
  metti(Riservata());
  metti(Riga<&R::GestisciScadRitenuta>());
  metti(Riservata());
  metti(Riga<&R::ScadenzarioFornitori>());  // 130
  metti(Riservata());
  metti(Riga<&R::MagazzinoDocumento>());
  metti(Riservata());
  metti(Riga<&R::ModuloPredefinito>());
  metti(Riga<&R::AggiornaEstrattoConto>());  // 135
  metti(Riga<&R::AggiornaMagazzino>());
  metti(Riga<&R::RaggruppaArticoli>());
  metti(Riga<&R::RiferimentiTrasferimento>());
  metti(Riga<&R::RigaRiferimenti>());
  metti(Riga<&R::AggiornaScadenzario>());  // 140
  metti(Riga<&R::AggiornaPrimaNota>());
  metti(Riga<&R::NotaDiCredito>());
  metti(Riga<&R::DoppiaLunghezza>());
  metti(Riga<&R::GestisciRitenuta>());
  metti(Riga<&R::PercRitenuta>());  // 145
  metti(Riga<&R::PercContributi>());
  metti(Riga<&R::IvaContributi>());
  metti(Testo<&R::CodiceGaranzia>(2));
  metti(Testo<&R::TestoGaranzia>());
  metti(Testo<&R::CodiceParziali>());  // 150
  metti(Riga<&R::GestisciGaranzia>());
  metti(Riga<&R::StampaParziali>());
  metti(Riga<&R::AggiornaListiniPers>());
  metti(Riga<&R::GestisciListiniPers>());
  metti(Riga<&R::DatiTestata2Trasf>());  // 155
  metti(Testo<&R::Modulo2>());
  metti(Riga<&R::AggListiniInStampa>());
  metti(Riga<&R::GruppiSconto>());
  metti(Riga<&R::ScontoGruppo1>());
  metti(Riga<&R::ScontoGruppo2>());  // 160
  metti(Riga<&R::ScontoGruppo3>());
  metti(Riga<&R::ScontoGruppo4>());
  metti(Riga<&R::BolliPermille>());
  metti(Riga<&R::BolliSpesaAggiuntiva>());
  metti(Testo<&R::BolliFraseChiave>());  // 165
  metti(Riga<&R::BolliAutomatici>());
  metti(Riga<&R::PiuRigheDettaglio>());
  metti(Riga<&R::RaggruppaDestinatari>());
  metti(Riga<&R::SegnalaGiacenza>());
  metti(Riga<&R::GestisciLotto>());  // 170
  metti(Riga<&R::DigitaFinoAColonna>());
  for (size_t n = 0; n < NUM_DATI_TESTATA_DOC; ++n)  // 172-204
    metti(RigheAccesso<R>(&AvvisaVuoto, n, n, TipoRiga::Flag));
  metti(Riga<&R::ModificaDocumenti>());  // 205
  metti(Riga<&R::StampaModulo6>());
  metti(Riga<&R::Moduli1Differite2Immediate>());
  metti(Riga<&R::CalcoloSpeseVarie>());
  metti(Riga<&R::GestisciFasi>());  // 209
  return tab;
}

constexpr TabellaParametriDoc kTabella = CostruisciTabella();
static_assert(ContaRighe(kTabella.Righe) == NUM_RIGHE_PARAMETRI_DOC);

// The sink of the writer: reals in the settings files' form (format code 26), texts with their
// blanks.
struct ScrittoreRigheDoc {
  std::string Testo_;
  void Riga(const std::string& s) { Testo_ += s, Testo_ += "\r\n"; }
  void Testo(const std::string& s) { Riga(TogliCaratteriControllo(s)); }
  void Pulito(const std::string& s) { Riga(PulisciTesto(s)); }
  void Intero(int n) { Riga(std::to_string(n)); }
  void Flag(bool b) { Riga(b ? "1" : "0"); }
  void Reale(double x) { Riga(FormattaRigaReale(x)); }
};

}  // namespace qoParDoc

bool LeggiFileParametriDocumento(const std::string& percorso, bool& errore) {
  TQorTextFile f;
  if (!f.OpenRead(percorso)) {
    // A missing file is the normal case of a new kind or series: nothing to report.
    ControllaIoLettura("");
    return false;
  }
  LettoreRighe l(f);
  try {
    LeggiRigheTabella(l, ParametriDocumento, qoParDoc::kTabella.Righe, true);
  } catch (...) {
    f.Close();
    throw;
  }
  f.Close();
  if (l.Errore) errore = true;
  return true;
}

bool ScriviFileParametriDocumento(const std::string& percorso, const std::string& etichetta) {
  qoParDoc::ScrittoreRigheDoc w;
  ScriviRigheTabella(w, ParametriDocumento, qoParDoc::kTabella.Righe);
  try {
    return ScriviFileArchivio(percorso, w.Testo_, etichetta);
  } catch (const EInOutError&) {
    // Written aside: the old file is whole; the failure is logged and the caller reports it.
    return false;
  }
}
