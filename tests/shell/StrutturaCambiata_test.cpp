// A station that loaded an archive before another's structure step: every save it makes lands in
// the stored layout, each value in the field of its name, in the element's own record; an element
// the other station deleted is not written again. The step is the structure editor's own; the
// stations are two descriptors of one process, and two processes on one data folder.
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcVal.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "platform/ui/Forms.h"
#include "shell/qoArchst.h"
#include "support/ArchivioProva.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace {

using Righe = std::vector<std::vector<std::string>>;

class StrutturaCambiataTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    CartelleProgramma.CartellaProgramma = dir;
    AzzeraStatoArchst();
    ModalDriver::Reset();
  }
  void TearDown() override {
    for (auto* d : {&principale, &postazione2})
      if (*d) LiberaElementi(d->get());
    principale.reset();
    postazione2.reset();
    qortest::ChiudiRete();
    ArchiviTest::TearDown();
  }
  // Clients Nome(8), Indirizzo(8), Citta(6), PIva(5); Alfa, Beta (deleted), Gamma, Delta with
  // codes 1 to 4: the deleted record makes every later one move at a step.
  void Crea() {
    qortest::ArchivioProva r("CLIENTI", AClienti7,
                             {{"Nome", 8}, {"Indirizzo", 8}, {"Citta", 6}, {"PIva", 5}});
    r.CodiceRecordMinimo()
        .Elemento({"Alfa", "Via A", "Roma", "11111"}, 1)
        .Elemento({"Beta", "Via B", "Bari", "22222"}, 2)
        .Elemento({"Gamma", "Via G", "Pisa", "33333"}, 3)
        .Elemento({"Delta", "Via D", "Lodi", "44444"}, 4)
        .Cancellato(1);
    ASSERT_TRUE(r.Scrivi());
    principale = Carica();
    postazione2 = Carica();
  }
  static std::unique_ptr<RecArchivio> Carica() {
    auto a = std::make_unique<RecArchivio>();
    a->TipoArc7 = AClienti7;
    EXPECT_TRUE(CaricaArchivio(a.get(), "CLIENTI", false, true));
    return a;
  }
  static ELEM* Elemento(RecArchivio* a, int32_t codice) {
    for (ELEM* e = a->PE; e; e = e->Psucc)
      if (e->CodiceInt == codice) return e;
    return nullptr;
  }
  static int Campo(const RecArchivio* a, const std::string& nome) {
    for (int i = 1; i <= a->Arita; ++i)
      if (a->DatiCampi[i].NomeCampo == nome) return i;
    return 0;
  }
  // Station 2's element window: the field of that name typed anew and saved.
  static void Salva(RecArchivio* a, int32_t codice, const std::string& nome, const std::string& valore) {
    ELEM* e = Elemento(a, codice);
    ASSERT_NE(e, nullptr);
    std::string testo = e->STR_ELEM.s;
    const int k = Campo(a, nome);
    ASSERT_GT(k, 0);
    ScriviCampo(a, testo, valore, k);
    std::vector<bool> cambiati(static_cast<size_t>(a->Arita) + 1, false);
    cambiati[static_cast<size_t>(k)] = true;
    SalvaElementoUnito(a, e, testo, cambiati);
  }
  // Every valid record as stored: its code and each field as "name=value", read by a fresh load.
  static Righe Contenuto() {
    auto a = Carica();
    Righe r;
    for (ELEM* e = a->PE; e; e = e->Psucc) {
      std::vector<std::string> riga{std::to_string(e->CodiceInt)};
      for (int i = 1; i <= a->Arita; ++i) {
        std::string v;
        EstraiCampoRecordTrim(a.get(), e->STR_ELEM.s, i, v);
        riga.push_back(a->DatiCampi[i].NomeCampo + "=" + v);
      }
      r.push_back(riga);
    }
    LiberaElementi(a.get());
    return r;
  }
  static std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& m : ModalDriver::ShownOf("TFormDomand")) t.push_back(m.Text);
    return t;
  }

  std::unique_ptr<RecArchivio> principale, postazione2;
};

// Station 2 changes Gamma's town after the main station's step: only Gamma's town changes, in the
// field named "Citta" wherever the step put it; Alfa and Delta stay as they were.
TEST_F(StrutturaCambiataTest, ASaveAfterAnotherStationsStepLandsInTheFieldOfItsName) {
  struct Caso {
    const char* nome;
    PassoStruttura passo;
    Righe attese;
  };
  const Caso casi[] = {
      {"Zona added at 3",
       {kStrAggiungi, 3, 4, "Zona"},
       {{"1", "Nome=Alfa", "Indirizzo=Via A", "Zona=", "Citta=Roma", "PIva=11111"},
        {"3", "Nome=Gamma", "Indirizzo=Via G", "Zona=", "Citta=Siena", "PIva=33333"},
        {"4", "Nome=Delta", "Indirizzo=Via D", "Zona=", "Citta=Lodi", "PIva=44444"}}},
      {"Zona added first",
       {kStrAggiungi, 1, 4, "Zona"},
       {{"1", "Zona=", "Nome=Alfa", "Indirizzo=Via A", "Citta=Roma", "PIva=11111"},
        {"3", "Zona=", "Nome=Gamma", "Indirizzo=Via G", "Citta=Siena", "PIva=33333"},
        {"4", "Zona=", "Nome=Delta", "Indirizzo=Via D", "Citta=Lodi", "PIva=44444"}}},
      {"Citta moved to 1",
       {kStrSposta, 3, 1, ""},
       {{"1", "Citta=Roma", "Nome=Alfa", "Indirizzo=Via A", "PIva=11111"},
        {"3", "Citta=Siena", "Nome=Gamma", "Indirizzo=Via G", "PIva=33333"},
        {"4", "Citta=Lodi", "Nome=Delta", "Indirizzo=Via D", "PIva=44444"}}},
      {"Indirizzo deleted",
       {kStrElimina, 2, 0, ""},
       {{"1", "Nome=Alfa", "Citta=Roma", "PIva=11111"},
        {"3", "Nome=Gamma", "Citta=Siena", "PIva=33333"},
        {"4", "Nome=Delta", "Citta=Lodi", "PIva=44444"}}},
      // The smallest step: the records move up over the deleted one, nothing else changes.
      {"PIva one longer",
       {kStrLunghezza, 4, 6, ""},
       {{"1", "Nome=Alfa", "Indirizzo=Via A", "Citta=Roma", "PIva=11111"},
        {"3", "Nome=Gamma", "Indirizzo=Via G", "Citta=Siena", "PIva=33333"},
        {"4", "Nome=Delta", "Indirizzo=Via D", "Citta=Lodi", "PIva=44444"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Crea();
    ASSERT_TRUE(ApplicaPassoStruttura(principale.get(), c.passo));
    Salva(postazione2.get(), 3, "Citta", "Siena");
    EXPECT_EQ(Contenuto(), c.attese);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});
  }
}

// A field the step deleted takes nothing: the save writes the other fields and the record keeps
// its shape.
TEST_F(StrutturaCambiataTest, AValueTypedInAFieldTheStepDeletedGoesNowhere) {
  Crea();
  ASSERT_TRUE(ApplicaPassoStruttura(principale.get(), {kStrElimina, 3, 0, ""}));
  Salva(postazione2.get(), 3, "Citta", "Siena");
  EXPECT_EQ(Contenuto(), (Righe{{"1", "Nome=Alfa", "Indirizzo=Via A", "PIva=11111"},
                                {"3", "Nome=Gamma", "Indirizzo=Via G", "PIva=33333"},
                                {"4", "Nome=Delta", "Indirizzo=Via D", "PIva=44444"}}));
}

// A new element saved by the station holding the old layout, and a field written by predefined
// number (the production and costing windows' writer): each in the field of its name.
TEST_F(StrutturaCambiataTest, NewElementsAndSingleFieldWritesFollowTheNames) {
  Crea();
  ASSERT_TRUE(ApplicaPassoStruttura(principale.get(), {kStrAggiungi, 2, 4, "Zona"}));
  RecArchivio* a = postazione2.get();
  std::string testo;
  CreaRigaVuota(testo, true);
  ScriviCampo(a, testo, "Epsilon", 1);
  ScriviCampo(a, testo, "Via E", 2);
  ScriviCampo(a, testo, "Como", 3);
  ScriviCampo(a, testo, "55555", 4);
  int32_t codice = 5;
  ASSERT_GE(AggiungiAnagrafica(a, testo, codice), 0);
  ELEM* delta = Elemento(a, 4);
  ASSERT_TRUE(ApriArchivio(a, true, false));
  std::string t;
  ASSERT_TRUE(LeggiRecordElemento(a, delta, t));
  ScriviCampo(a, t, "Crema", 3);
  EXPECT_TRUE(AggiornaElemento(a, delta, t));
  CHIUDI_ARC_REC(a);
  EXPECT_EQ(Contenuto(), (Righe{{"1", "Nome=Alfa", "Zona=", "Indirizzo=Via A", "Citta=Roma", "PIva=11111"},
                                {"3", "Nome=Gamma", "Zona=", "Indirizzo=Via G", "Citta=Pisa", "PIva=33333"},
                                {"4", "Nome=Delta", "Zona=", "Indirizzo=Via D", "Citta=Crema", "PIva=44444"},
                                {"5", "Nome=Epsilon", "Zona=", "Indirizzo=Via E", "Citta=Como", "PIva=55555"}}));
}

// The two stations as two processes on one data folder: station 1 adds "Zona" at 3 while station
// 2 holds Rossi's old layout, then deletes Delta; station 2's save of Rossi lands by name, its save
// of Delta writes nothing and says so.
TEST_F(StrutturaCambiataTest, TwoProcessesTheStepAtOneTheSaveAtTheOther) {
  Crea();
  ASSERT_TRUE(qortest::ApriRete(2, 3));
  // Station 2's memory is the one loaded before the step.
  const pid_t uno = qortest::AvviaPostazione(1, [&] {
    auto a = Carica();
    if (!ApplicaPassoStruttura(a.get(), {kStrAggiungi, 3, 4, "Zona"})) return 2;
    ELEM* delta = Elemento(a.get(), 4);
    if (!delta || !CancellaElemento(a.get(), delta)) return 3;
    LiberaElementi(a.get());
    return 0;
  });
  ASSERT_EQ(qortest::EsitoFiglio(uno), 0);
  Salva(postazione2.get(), 3, "Citta", "Siena");
  Salva(postazione2.get(), 4, "Citta", "Crema");
  EXPECT_EQ(Contenuto(), (Righe{{"1", "Nome=Alfa", "Indirizzo=Via A", "Zona=", "Citta=Roma", "PIva=11111"},
                                {"3", "Nome=Gamma", "Indirizzo=Via G", "Zona=", "Citta=Siena", "PIva=33333"}}));
  ASSERT_EQ(Messaggi().size(), 1u);
  EXPECT_EQ(Messaggi()[0],
            "Errore: Cliente Delta non più presente nell'archivio Clienti (cancellato da un'altra postazione): "
            "modifica non salvata");
}

}  // namespace
