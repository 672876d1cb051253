// The maintenance that rewrites, moves or makes whole archives (a structure step, a rename, a
// duplicate, a creation) as it fails in life: a real child process killed at each file-changing
// call of a clean run, a disk that fills at each size in turn, a power cut at any moment, and a
// second process adding an element meanwhile. After each, the next start's recovery, then a new
// process that reads the data folder back: every file as before the operation or as after it,
// never a mix, the user told what was undone; then what the user would do next.
#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoglArch.h"
#include "common/qoCartProg.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "platform/os/QorFile.h"
#include "shell/qoArchst.h"
#include "shell/qoCreaArch.h"
#include "shell/qoCreaArchForm.h"
#include "shell/qoDuplicaArch.h"
#include "shell/qoDuplicaArchForm.h"
#include "support/ArchivioProva.h"
#include "support/DiscoPieno.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qoArchiviInteriTest {
namespace {

namespace fs = std::filesystem;
// Files by their path under a folder, and their bytes.
using Files = std::map<std::string, std::string>;

// What every run of the program changes for itself, not the operation: the postings' lock and
// folder, the error log.
bool Escluso(const std::string& rel) {
  const std::string nome = fs::path(rel).filename().string();
  for (int area = 1; area <= 8; ++area)
    if (nome == CreaNomeFileLog(area)) return true;
  return FileBloccoDati(nome) || nome == "ErrorNumGlobal.tmp" || rel.find("RegInCorso") != std::string::npos;
}

// The files under radice. With numeroLibero, the archive number of a structure (its third line,
// a free number taken at random) reads as "#": the copies and creations of two runs then compare.
Files Fotografia(const std::string& radice, bool numeroLibero = true) {
  Files f;
  for (const auto& e : fs::recursive_directory_iterator(radice)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), radice).string();
    if (Escluso(rel)) continue;
    std::string byte = qortest::ReadFileBytes(e.path().string());
    if (numeroLibero && e.path().extension() == ".A1K") {
      std::vector<std::string> righe = qortest::SplitLines(byte);
      if (righe.size() > 2) righe[2] = "#";
      byte = qortest::JoinLines(righe);
    }
    f[rel] = byte;
  }
  return f;
}

// The folder as it was photographed (files only).
void Ripristina(const std::string& radice, const Files& stato) {
  for (const auto& [rel, byte] : Fotografia(radice, false))
    if (!stato.count(rel)) fs::remove(fs::path(radice) / rel);
  for (const auto& [rel, byte] : stato) {
    fs::create_directories((fs::path(radice) / rel).parent_path());
    qortest::WriteFileBytes((fs::path(radice) / rel).string(), byte);
  }
}

// A journal of a posting (not the copies it keeps beside it: a commit cut after its journal went
// leaves those, and no undo reads them).
bool GiornaliLasciati(const std::string& dati) {
  const fs::path cartella = fs::path(dati) / "RegInCorso";
  if (!fs::exists(cartella)) return false;
  for (const auto& e : fs::directory_iterator(cartella))
    if (e.path().extension() == ".jnl") return true;
  return false;
}

bool Detto(const std::string& testo) {
  for (const std::string& d : qortest::Domande())
    if (d.find(testo) != std::string::npos) return true;
  return false;
}

// An archive read back as a new process reads it: each element's code and trimmed values; none
// when it does not load.
std::optional<std::vector<std::string>> Elementi(const std::string& nome, Tarchivio tipo) {
  RecArchivio a;
  a.TipoArc7 = tipo;
  if (!FileExists(PercorsoFileArchivio(nome, ".A1K")) || !CaricaArchivio(&a, nome, false, false)) return std::nullopt;
  std::vector<std::string> r;
  for (ELEM* e = a.PE; e; e = e->Psucc) {
    std::string riga = std::to_string(e->CodiceInt);
    for (int i = 1; i <= a.Arita; ++i) {
      std::string v;
      EstraiCampoRecordTrim(&a, e->STR_ELEM.s, i, v);
      riga += "|" + v;
    }
    r.push_back(riga);
  }
  LiberaElementi(&a);
  return r;
}

// One operation of the table: what the user runs, what the user is told when it is undone, how
// the archive reads before and after, and what the user does next once it is done.
struct Operazione {
  std::string nome;
  std::string descrizione;           // of its posting, named to the user when undone
  std::function<bool()> esegui;      // true when done
  std::function<bool(bool nuovo)> letto;  // the archives read back as expected
  std::function<bool()> ancora;      // after it: the user's next step goes as it should
};

// Results of the check of the next start, in a new process.
enum Esito {
  kVecchio = 10,
  kNuovo = 20,
  kMisto = 1,          // the data folder neither as before nor as after
  kGiornale = 2,       // a journal left after the recovery
  kNonDetto = 3,       // undone without a word
  kLetturaErrata = 4,  // the archives do not read back as expected
  kRipetizione = 5,    // done again from the old state, it failed
  kRipetutoDiverso = 6,  // done again, the folder is not as after a clean run
  kPassoSuccessivo = 7,  // the user's next step went wrong
};

class ArchiviInteriTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    CartelleProgramma.CartellaProgramma = dir;
    AzzeraStatoArchst();
    // The fourth archive, with its shared and this station's options as the program writes them.
    std::vector<qortest::CampoProva> campi{{"Nome", 12, 0, false, 0}, {"Telefono", 10, 0, false, 0}, {"Note", 20, 0, false, 0}};
    qortest::ArchivioProva c("CONTATTI", APersonale78, campi);
    c.CodiceRecordMinimo().NumeroArchivio(7);
    c.ElementoCampi({"Bartolomeo", "0612345", "prima"}, 1).ElementoCampi({"Anna", "0698765", "seconda"}, 2);
    c.ElementoCampi({"Carlo", "", ""}, 3);
    ASSERT_TRUE(c.Scrivi());
    ArchPersonale = new RecArchivio;
    ArchPersonale->TipoArc7 = APersonale78;
    ArchPersonale->NOME_ARCH7 = StatoArchivi.NomeArchPersonale = "CONTATTI";
    ASSERT_TRUE(CaricaArchivio(ArchPersonale, "CONTATTI", false, true));
    ArchPersonale->DAT.NomeFArchivio7 = "Contatti";
    SalvaDatiArchivio(ArchPersonale);
    SaveNomeCampiDef(ArchPersonale);
    contatti = *Elementi("CONTATTI", APersonale78);
  }
  void TearDown() override {
    if (clienti) LiberaElementi(clienti.get());
    clienti.reset();
    ArchiviTest::TearDown();
  }
  // Memory as the disk after the folders were put back: an operation run in this process changed
  // the fourth archive or the clients' list.
  void Ricarica() {
    LiberaElementi(ArchPersonale);
    ArchPersonale->NOME_ARCH7 = StatoArchivi.NomeArchPersonale = "CONTATTI";
    ASSERT_TRUE(CaricaArchivio(ArchPersonale, "CONTATTI", false, true));
    if (clienti) ASSERT_TRUE(CaricaArchivio(clienti.get(), "CLIENTI", false, true));
  }

  // In a new process: the next start's recovery, then the data folder and the archives read back
  // and, with ripeti, the user's next step (an Esito).
  int ControllaProssimoAvvio(const Operazione& op, const Files& prima, const Files& dopo, bool ripeti) {
    ModalDriver::Reset();
    // Put back what a posting cut half way had changed (the user is told), or nothing.
    const bool cambiato = GiornaliLasciati(dati) && Fotografia(dati) != prima;
    RecuperaRegistrazioniInterrotte();
    if (GiornaliLasciati(dati)) return kGiornale;
    const Files ora = Fotografia(dati);
    const bool nuovo = ora == dopo;
    if (!nuovo && ora != prima) return kMisto;
    if (cambiato && !nuovo && !Detto(op.descrizione)) return kNonDetto;
    if (!op.letto(nuovo)) return kLetturaErrata;
    ModalDriver::Reset();
    if (!ripeti) {
    } else if (!nuovo) {
      if (!op.esegui()) return kRipetizione;
      if (Fotografia(dati) != dopo) return kRipetutoDiverso;
    } else if (op.ancora && !op.ancora()) {
      return kPassoSuccessivo;
    }
    return nuovo ? kNuovo : kVecchio;
  }

  // The operation killed at each file-changing call of a clean run in turn, each followed by the
  // check of the next start; the folders are put back as they were after each round.
  void ProvaUccisioni(const Operazione& op) {
    SCOPED_TRACE(op.nome);
    const Files inizio = Fotografia(dir, false);
    const Files prima = Fotografia(dati);
    ASSERT_EQ(qortest::EsitoInFiglio([&] { return op.esegui() ? 0 : 1; }), 0);
    const Files dopo = Fotografia(dati);
    ASSERT_NE(prima, dopo);
    int vecchi = 0, nuovi = 0, n = 1;
    // The user's next step is tried once for each state of the data folder a kill left (most
    // calls leave one seen already: nothing of the operation there yet).
    std::set<std::pair<Files, bool>> visti;
    for (bool ucciso = true; ucciso; ++n) {
      SCOPED_TRACE("ucciso alla chiamata " + std::to_string(n));
      Ripristina(dir, inizio);
      ucciso = qortest::UccidiAllaChiamata(
          [&] {
            ModalDriver::Reset();
            return op.esegui() ? 0 : 1;
          },
          n);
      const bool ripeti = visti.insert({Fotografia(dati), GiornaliLasciati(dati)}).second;
      const int esito = qortest::EsitoInFiglio([&] { return ControllaProssimoAvvio(op, prima, dopo, ripeti); });
      ASSERT_TRUE(esito == kVecchio || esito == kNuovo) << "esito " << esito;
      ++(esito == kNuovo ? nuovi : vecchi);
    }
    EXPECT_GT(vecchi, 0);
    EXPECT_GT(nuovi, 0);
    std::printf("[ killed ] %s: %d calls, %d rounds old, %d new\n", op.nome.c_str(), n - 2, vecchi, nuovi);
    Ripristina(dir, inizio);
  }

  // The operation on a disk that fills at each size in turn: refused and told with the folder as
  // before, or done; nothing left for the next start.
  void ProvaDisco(const Operazione& op, int64_t passo) {
    SCOPED_TRACE(op.nome);
    const Files inizio = Fotografia(dir, false);
    const Files prima = Fotografia(dati);
    ASSERT_EQ(qortest::EsitoInFiglio([&] { return op.esegui() ? 0 : 1; }), 0);
    const Files dopo = Fotografia(dati);
    Ripristina(dir, inizio);
    bool fatto = false;
    const int rifiutati = qortest::PerOgniDiscoPieno(
        0, 1280, 128,
        [&] {
          if (op.esegui()) return 0;
          // Refused: the user must have been told, by an error or by the posting's undo.
          return qortest::Domande().empty() ? 2 : 1;
        },
        [&](bool salvato) {
          fatto = fatto || salvato;
          // A new process reads the data folder back.
          const int controllo = qortest::EsitoInFiglio([&] {
            if (GiornaliLasciati(dati)) return int{kGiornale};
            if (Fotografia(dati) != (salvato ? dopo : prima)) return int{kMisto};
            return op.letto(salvato) ? 0 : int{kLetturaErrata};
          });
          EXPECT_EQ(controllo, 0);
          Ripristina(dir, inizio);
        });
    EXPECT_GT(rifiutati, 0);
    EXPECT_TRUE(fatto);
    std::printf("[ full disk ] %s: %d runs refused\n", op.nome.c_str(), rifiutati);
  }

  // A power cut at any moment of the operation (run in this process), then the next start: the
  // data folder as before or as after, and as after once it returned.
  void ProvaCorrente(const Operazione& op, int massimo) {
    SCOPED_TRACE(op.nome);
    qortest::AssestaDisco(dati);
    const Files inizio = Fotografia(dir, false);
    const Files prima = Fotografia(dati);
    ASSERT_EQ(qortest::EsitoInFiglio([&] { return op.esegui() ? 0 : 1; }), 0);
    const Files dopo = Fotografia(dati);
    Ripristina(dir, inizio);
    qortest::ProvaVecchioONuovo<Files>(
        dati, op.nome, massimo, [&] { ASSERT_TRUE(op.esegui()); }, [&] { return Fotografia(dati); }, prima, dopo,
        [&](bool nuovo, bool) { EXPECT_TRUE(op.letto(nuovo)); });
    Ripristina(dir, inizio);
    Ricarica();
  }

  // The window of a rename or duplicate, scripted: the names, the check box, "OK" (and "Annulla"
  // when OK leaves it open).
  static void ScriptDuplica(const std::string& origine, const std::string& nuovo, bool casella) {
    qortest::Script<TFormDuplicaArch>([origine, nuovo, casella](TFormDuplicaArch& f) {
      if (!origine.empty()) f.Edit1.Text = origine;
      f.Edit2.Text = nuovo;
      f.CheckBox1.Checked = casella;
      f.BitBtn_OkClick(nullptr);
      if (f.ModalResult == mrNone) f.BitBtn_AnnullaClick(nullptr);
    });
  }
  // The creation window, scripted: the name, "Indirizzo e telefono", "Avanti", "Crea" (and
  // "Annulla" when Crea leaves it open).
  static void ScriptCrea(const std::string& nome) {
    qortest::Script<TFormCreaArch>([nome](TFormCreaArch& f) {
      f.Edit1.Text = nome;
      f.RadioGroup1.ItemIndex = kCaIndirizzo;
      f.BitBtn_AvantiClick(nullptr);
      f.BitBtn_CreaClick(nullptr);
      if (f.ModalResult == mrNone) f.BitBtn_AnnullaClick(nullptr);
    });
  }
  static bool Rifiutato(const std::string& testo) { return Detto(testo); }

  Operazione Rinomina() {
    const std::vector<std::string> elementi = contatti;
    return {"rename",
            "Cambio del nome dell'archivio CONTATTI in RUBRICA",
            [] {
              ScriptDuplica("", "Rubrica", false);
              return ApriDuplicaArchivio(kDaRinomina);
            },
            [elementi](bool nuovo) {
              return Elementi(nuovo ? "RUBRICA" : "CONTATTI", APersonale78) == elementi &&
                     !Elementi(nuovo ? "CONTATTI" : "RUBRICA", APersonale78);
            },
            // Renamed back, with every element.
            [elementi] {
              ArchPersonale->NOME_ARCH7 = "RUBRICA";
              CaricaArchivio(ArchPersonale, "RUBRICA", false, false);
              ScriptDuplica("", "Contatti", false);
              return ApriDuplicaArchivio(kDaRinomina) && Elementi("CONTATTI", APersonale78) == elementi &&
                     !FileExists(PercorsoFileArchivio("RUBRICA", ".A1K"));
            }};
  }
  Operazione Duplica(bool conElementi) {
    const std::vector<std::string> elementi = contatti;
    return {conElementi ? "duplicate with elements" : "duplicate without elements",
            "Duplicazione dell'archivio CONTATTI in COPIA",
            [conElementi] {
              ScriptDuplica("", "Copia", conElementi);
              return ApriDuplicaArchivio(kDaDuplica);
            },
            [elementi, conElementi](bool nuovo) {
              if (Elementi("CONTATTI", APersonale78) != elementi) return false;
              const auto copia = Elementi("COPIA", APersonale78);
              if (!nuovo) return !copia && !FileExists(PercorsoFileArchivio("COPIA", ".A1R"));
              return copia == (conElementi ? elementi : std::vector<std::string>{}) &&
                     FileExists(PercorsoFileArchivio("COPIA", ".DAT"));
            },
            // Duplicated again: refused, nothing written.
            [this] {
              const Files ora = Fotografia(dati);
              ScriptDuplica("", "Copia", true);
              return !ApriDuplicaArchivio(kDaDuplica) && Rifiutato("Esiste già un archivio COPIA") &&
                     Fotografia(dati) == ora;
            }};
  }
  Operazione Crea() {
    return {"creation",
            "Creazione dell'archivio Nuovo",
            [] {
              ScriptCrea("Nuovo");
              return ApriCreaArchivio();
            },
            [](bool nuovo) {
              const auto letto = Elementi("Nuovo", APersonale78);
              if (!nuovo) return !letto && !FileExists(PercorsoFileArchivio("Nuovo", ".A1R"));
              RecArchivio a;
              a.TipoArc7 = APersonale78;
              const bool ok = letto && letto->empty() && CaricaArchivio(&a, "Nuovo", false, false) && a.Arita == 10 &&
                              FileExists(PercorsoFileArchivio("Nuovo", ".DAT"));
              LiberaElementi(&a);
              return ok;
            },
            // Created again: refused, nothing written.
            [this] {
              const Files ora = Fotografia(dati);
              ScriptCrea("Nuovo");
              return !ApriCreaArchivio() && Rifiutato("Esiste già un archivio Nuovo") && Fotografia(dati) == ora;
            }};
  }

  // A client archive of three fields and three elements (one more deleted), loaded into a.
  void CreaClienti() {
    std::vector<qortest::CampoProva> campi{{"Nome", 10, 0, false, 0}, {"Citta", 8, 0, false, 0}, {"Note", 6, 0, false, 0}};
    qortest::ArchivioProva r("CLIENTI", AClienti7, campi);
    r.CodiceRecordMinimo();
    r.Elemento({"Rossi", "Roma", "a"}, 10).Elemento({"Bianchi", "Milano", "b"}, 20).Elemento({"Verdi", "Pisa", "c"}, 30);
    r.Elemento({"Neri", "Bari", "d"}, 40).Cancellato(3);
    ASSERT_TRUE(r.Scrivi());
    // Earlier versions of the structure from another case would be chosen by their dates.
    for (const char* copia : {".Sk0", ".Sk1", ".Sk2"}) DeleteFile(PercorsoFileArchivio("CLIENTI", copia));
    if (clienti) LiberaElementi(clienti.get());
    clienti = std::make_unique<RecArchivio>();
    clienti->TipoArc7 = AClienti7;
    ASSERT_TRUE(CaricaArchivio(clienti.get(), "CLIENTI", false, true));
  }
  Operazione Struttura(const std::string& nome, const PassoStruttura& passo, const std::vector<std::string>& dopo) {
    const std::vector<std::string> prima{"10|Rossi|Roma|a", "20|Bianchi|Milano|b", "30|Verdi|Pisa|c"};
    RecArchivio* a = clienti.get();
    return {nome, "Modifica della struttura dell'archivio CLIENTI",
            [a, passo] { return ApplicaPassoStruttura(a, passo); },
            [prima, dopo](bool nuovo) { return Elementi("CLIENTI", AClienti7) == (nuovo ? dopo : prima); }, nullptr};
  }
  struct CasoStruttura {
    const char* nome;
    PassoStruttura passo;
    std::vector<std::string> dopo;
  };
  static std::vector<CasoStruttura> CasiStruttura() {
    return {
        {"field added as field 2", {kStrAggiungi, 2, 5, "Via"}, {"10|Rossi||Roma|a", "20|Bianchi||Milano|b", "30|Verdi||Pisa|c"}},
        {"field deleted", {kStrElimina, 2, 0, ""}, {"10|Rossi|a", "20|Bianchi|b", "30|Verdi|c"}},
        {"field lengthened", {kStrLunghezza, 1, 60, ""}, {"10|Rossi|Roma|a", "20|Bianchi|Milano|b", "30|Verdi|Pisa|c"}},
        {"field moved", {kStrSposta, 1, 3, ""}, {"10|Roma|a|Rossi", "20|Milano|b|Bianchi", "30|Pisa|c|Verdi"}},
    };
  }

  std::vector<std::string> contatti;
  std::unique_ptr<RecArchivio> clienti;
};

TEST_F(ArchiviInteriTest, AStructureStepKilledAtEveryCallLeavesTheOldOrTheNewArchive) {
  // A field added (the values after it move to the next name) and one deleted (the record size
  // changes): the other steps write their files the same way.
  for (const CasoStruttura& c : {CasiStruttura()[0], CasiStruttura()[1]}) {
    CreaClienti();
    ProvaUccisioni(Struttura(c.nome, c.passo, c.dopo));
  }
}

TEST_F(ArchiviInteriTest, RenameDuplicateAndCreationKilledAtEveryCallAreWholeOrAbsent) {
  for (const Operazione& op : {Rinomina(), Duplica(true), Crea()}) ProvaUccisioni(op);
}

TEST_F(ArchiviInteriTest, AFullDiskLeavesEveryOperationUndoneAndTold) {
  for (const CasoStruttura& c : CasiStruttura()) {
    CreaClienti();
    ProvaDisco(Struttura(c.nome, c.passo, c.dopo), 128);
  }
  for (const Operazione& op : {Rinomina(), Duplica(true), Duplica(false), Crea()}) ProvaDisco(op, 128);
}

TEST_F(ArchiviInteriTest, APowerCutLeavesEveryOperationWholeOrAbsent) {
  CreaClienti();
  const CasoStruttura c = CasiStruttura()[0];
  // The journal and its folder, each file changed and each folder whose names changed, the
  // journal's removal.
  for (const Operazione& op : {Struttura(c.nome, c.passo, c.dopo), Rinomina(), Duplica(true), Crea()})
    ProvaCorrente(op, 12);
}

// Another process adds an element and deletes one after this one loaded the list and before its
// step: the step rebuilds the records as they are on the disk, losing nothing and bringing nothing
// back.
TEST_F(ArchiviInteriTest, AStructureStepKeepsWhatAnotherProcessChangedMeanwhile) {
  CreaClienti();
  ASSERT_EQ(qortest::EsitoInFiglio([] {
              RecArchivio b;
              b.TipoArc7 = AClienti7;
              if (!CaricaArchivio(&b, "CLIENTI", false, false)) return 1;
              std::string testo;
              CreaRigaVuota(testo, true);
              ScriviCampo(&b, testo, "Gialli", 1);
              ScriviCampo(&b, testo, "Como", 2);
              ScriviCampo(&b, testo, "e", 3);
              int32_t codice = 0;
              if (AggiungiAnagrafica(&b, testo, codice) < 0) return 2;
              ELEM* bianchi = b.PE->Psucc;
              if (!bianchi || bianchi->CodiceInt != 20 || !CancellaElemento(&b, bianchi)) return 3;
              LiberaElementi(&b);
              return 0;
            }),
            0);
  ASSERT_TRUE(ApplicaPassoStruttura(clienti.get(), {kStrAggiungi, 2, 5, "Via"}));
  const auto letto = Elementi("CLIENTI", AClienti7);
  ASSERT_TRUE(letto);
  ASSERT_EQ(letto->size(), 3u);
  EXPECT_EQ((*letto)[0], "10|Rossi||Roma|a");
  EXPECT_EQ((*letto)[1], "30|Verdi||Pisa|c");
  EXPECT_EQ(letto->back().substr(letto->back().find('|')), "|Gialli||Como|e");
  EXPECT_EQ(clienti->NUM_EL_ARCH, 3);
}

}  // namespace
}  // namespace qoArchiviInteriTest
