// Backups, periodic backups and exports taken while another station posts: each copy holds a
// state the books were in; so does the folder of the files a restore replaces. A second process posts
// delivery notes (stock + moved quantity = 1000 in every state the books pass through), or saves
// delivery notes and posts them from the print window (every note whole, the stock moved by the
// posted ones); each copy is read back here by a reader of its own, from the record layouts, the
// notes through the program's own reading of a data folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/qoDocFile.h"
#include "archive/qoParSys.h"
#include "archive/qoParUlt.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglPnoM.h"
#include "archive/qoglRegMag.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qolibDate.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "printing/qofattst.h"
#include "shell/qoCpxPer.h"
#include "shell/qoCpxPerForm.h"
#include "shell/qoSavPer.h"
#include "support/ArchivioProva.h"
#include "support/DocumentoProva.h"
#include "support/Finestre.h"
#include "support/InterruzioneCorrente.h"
#include "support/Postazioni.h"
#include "support/Processi.h"
#include "support/SupportiFuse.h"
#include "support/TestEnv.h"

namespace {

constexpr int kAnno = 2026;
constexpr double kTotale = 1000;

// What an independent reader finds in a copy of the data folder.
struct Libri {
  bool letti = false;
  std::string errore;
  double giacenza = 0;   // "Quantità Attuale" of item A in ARTICOLI.A1R
  double movimentato = 0;  // the quantities of the journal ".a"
  int movimenti = 0, variazioni = 0;  // records of ".a" and ".q" past the initial one
  double ultimaDopo = 0;  // the quantity after the last change logged in ".q"

  bool Coerenti() const {
    return letti && std::fabs(giacenza + movimentato - kTotale) < 1e-6 && movimenti == variazioni &&
           (variazioni == 0 || std::fabs(ultimaDopo - giacenza) < 1e-6);
  }
  std::string Descrivi() const {
    if (!letti) return errore;
    return "giacenza " + std::to_string(giacenza) + " + movimentato " + std::to_string(movimentato) + ", movimenti " +
           std::to_string(movimenti) + "/" + std::to_string(variazioni) + ", ultima variazione " +
           std::to_string(ultimaDopo);
  }
};

double Numero(std::string t) {
  std::string s;
  for (char c : t)
    if (c == ',') s += '.';
    else if (c != '.' && c != ' ') s += c;
  return s.empty() ? 0 : std::strtod(s.c_str(), nullptr);
}

double Doppio(const std::string& b, size_t at) {
  double d = 0;
  std::memcpy(&d, b.data() + at, sizeof d);
  return d;
}

// The books of a copy: the item's record (code, status, a length byte, then the fields "Codice" 15,
// "Descrizione" 40, "U.M." 2, "Quantità Attuale" 12) and the two movement files of the year
// (295-byte records, record 0 the initial one; quantity at 12, ".q": the quantity after at 28).
Libri LeggiLibri(const std::string& cartella) {
  Libri l;
  const std::string articoli = qortest::ReadFileBytes(cartella + "ARTICOLI.A1R");
  if (articoli.size() < 5 + 1 + 57 + 12 || articoli[4] != 'R') {
    l.errore = "ARTICOLI.A1R missing or damaged in " + cartella;
    return l;
  }
  l.giacenza = Numero(articoli.substr(5 + 1 + 57, 12));
  const std::string aa = std::to_string(kAnno % 100);
  const std::string a = FileExists(cartella + "PnotaMag.a" + aa) ? qortest::ReadFileBytes(cartella + "PnotaMag.a" + aa) : "";
  const std::string q = FileExists(cartella + "PnotaMag.q" + aa) ? qortest::ReadFileBytes(cartella + "PnotaMag.q" + aa) : "";
  if (a.size() % DIM_MOV_MAG != 0 || q.size() % DIM_MOV_MAG != 0) {
    l.errore = "a movement file cut short in " + cartella;
    return l;
  }
  for (size_t i = DIM_MOV_MAG; i < a.size(); i += DIM_MOV_MAG, ++l.movimenti)
    if (a[i + 294] == 'N') l.movimentato += Doppio(a, i + 12);
  for (size_t i = DIM_MOV_MAG; i < q.size(); i += DIM_MOV_MAG, ++l.variazioni) l.ultimaDopo = Doppio(q, i + 28);
  l.letti = true;
  return l;
}

// Postings made so far by the posting station, as it counts them in `file` after each commit.
int64_t Registrate(const std::string& file) {
  int64_t n = 0;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    if (pread(fd, &n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) n = 0;
    close(fd);
  }
  return n;
}

// The delivery notes of a copy, read by the program as a station reads the data folder after its
// start: every used key's note whole (key, header and lines, the same in the twin), with its one
// line of item A; those posted to the warehouse (the "scaricato" flag) and their pieces.
struct Bolle {
  std::string difetti;  // note by note, what is not whole
  int note = 0, scaricate = 0;
  double pezziScaricati = 0;
};

Bolle LeggiBolle(const std::string& cartella) {
  Bolle b;
  const std::string documenti = Cartelle.CartellaDocumenti;
  const bool rete = Rete.MultiUtenteOk;
  Cartelle.CartellaDocumenti = cartella;
  Rete.MultiUtenteOk = false;  // a copy: no station shares it
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  const int64_t chiavi = FileExists(CreaNomeFileDoc("KEY", false))
                             ? FileSize(CreaNomeFileDoc("KEY", false)) / DIM_CHIAVE_DOC
                             : 0;
  for (int32_t n = 1; n < chiavi; ++n) {
    DocAttivo.NumDocAttivo = n;
    std::string difetto;
    if (!DocumentoIntegro(difetto)) {
      b.difetti += "N. " + std::to_string(n) + ": " + difetto + "; ";
      continue;
    }
    if (!LeggiDocumento() || ChiaveDoc.Stato != 'N') continue;
    const RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc;
    if (!r || r->Psucc || r->Riga.Codice != "A" || r->Riga.Quantita <= 0) {
      b.difetti += "N. " + std::to_string(n) + ": lines not the note's; ";
      continue;
    }
    ++b.note;
    if (TestataDoc.Aggiornamenti == 1) {
      ++b.scaricate;
      b.pezziScaricati += r->Riga.Quantita;
    }
  }
  SvuotaRighe();
  Cartelle.CartellaDocumenti = documenti;
  Rete.MultiUtenteOk = rete;
  return b;
}

// The files of a folder with their sizes, for a failure's message.
std::string Elenco(const std::string& cartella) {
  std::string s;
  for (const TFileInfo& f : ListFolder(cartella, "*", lfFiles))
    s += f.Name + " " + std::to_string(FileSize(cartella + f.Name)) + "; ";
  return cartella + ": " + s;
}

// Notes whole, and the stock moved by the posted ones exactly: a delivery note's posting takes its
// pieces off "Quantità Attuale" and logs the change in ".q", one record a line (the journal ".a" is
// an invoice's).
std::string StatoDeiLibri(const std::string& cartella) {
  const Libri l = LeggiLibri(cartella);
  const Bolle b = LeggiBolle(cartella);
  std::string s;
  if (!b.difetti.empty()) s += "notes not whole: " + b.difetti;
  if (!l.letti) return s + l.errore;
  if (std::fabs(l.giacenza + b.pezziScaricati - kTotale) > 1e-6 || l.variazioni != b.scaricate || l.movimenti != 0 ||
      (l.variazioni > 0 && std::fabs(l.ultimaDopo - l.giacenza) > 1e-6))
    s += std::to_string(b.note) + " notes, " + std::to_string(b.scaricate) + " posted of " +
         std::to_string(b.pezziScaricati) + " pieces; stock: " + l.Descrivi();
  return s;
}

class SalvataggiCoerentiTest : public qortest::ArchiviTest {
 protected:
  void SetUp() override {
    ArchiviTest::SetUp();
    SetClock(EncodeDate(kAnno, 5, 4) + EncodeTime(9, 0, 0, 0));
    AggiornaDataOggi();
    Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag = dati;
    Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = Cartelle.CartellaServer;
    ArchArticoli = qortest::ArchivioProva("ARTICOLI", AArticoli78,
                                          {{"Codice", 15, 1}, {"Descrizione", 40, 3}, {"U.M.", 2, 4},
                                           {"Quantità Attuale", 12, 22, true}})
                       .ElementoCampi({"A", "Bulloni", "PZ", "1000"})
                       .InMemoria();
    clienti.NUMARCH = 1;
    fornitori.NUMARCH = 2;
    ArchClienti = &clienti;
    ArchFornitori = &fornitori;
    DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = kAnno;
    ParametriSys.SalvataggioOk = true;
    ParametriSys.ConfermaSalvataggioOk = false;
    ParametriSys.OttimizzaSalvataggioOk = false;
    ParametriSys.SalvaCartella1Ok = true;
    ParametriSys.SalvaCartella2Ok = ParametriSys.SalvaCartella3Ok = false;
    ParametriSys.SalvaOgniGiorni = 1;
    contatore = dir + "registrate";
    inCorso = dir + "incorso";
    fine = dir + "fine";
  }
  void TearDown() override {
    ArchClienti = ArchFornitori = nullptr;
    qortest::ChiudiRete();
    ModalDriver::Reset();
    ArchiviTest::TearDown();
  }

  // One delivery note of q pieces of A, posted to the warehouse as one posting.
  static bool RegistraDdt(int numero, double q) {
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "A";
    r->Riga.Descrizione = "Bulloni";
    r->Riga.Quantita = q;
    r->Riga.Prezzo = 1;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
    TRegistrazione reg("DdT N. " + std::to_string(numero));
    if (!reg.Attiva()) return false;
    ArgRegistraMag a;
    a.PrimaRiga = ListaRigheDoc.PrimaRigaDoc;
    a.Nominativo = "Rossi Srl";
    a.NumDoc = std::to_string(numero);
    a.Tipo = MovVenditaDifferita;
    a.Giorno = 4, a.Mese = 5, a.Anno = kAnno;
    a.AggiornaGiacenza = a.ScriviGiornale = a.PrimaRegistrazione = true;
    a.SegnalaGiacenza = false;
    const bool ok = RegistraMagazzinoRighe(a).Registrato() && reg.Conferma();
    SvuotaRighe();
    return ok;
  }

  // Station 2 posting delivery notes one after the other until told to stop, counting them.
  pid_t Registratore() {
    return qortest::AvviaPostazione(2, [this] {
      const int fd = open(contatore.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      int64_t n = 0;
      while (!FileExists(fine)) {
        if (!RegistraDdt(static_cast<int>(n + 1), 1 + n % 3)) return 2;
        ++n;
        if (pwrite(fd, &n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) return 3;
      }
      close(fd);
      return 0;
    });
  }

  // Station 2 saving delivery notes (the next number, one line of 1 to 3 pieces of A) and posting
  // each to the warehouse from the print window, one after the other until told to stop.
  pid_t Bollettatore() {
    return qortest::AvviaPostazione(2, [this] {
      const int fd = open(contatore.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      const int segno = open(inCorso.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      PassiStampaDoc.StampaModello = [](const std::string&) { return true; };
      int64_t n = 0;
      while (!FileExists(fine)) {
        if (pwrite(segno, "1", 1, 0) != 1) return 3;
        ModalDriver::Reset();
        DocAttivo.TipoDocAttivo = 2;
        ImpostaBollettario(0);
        LeggiProssimoNumero();
        const int32_t numero = DocAttivo.NumDocAttivo;
        if (!qortest::DocumentoProva(numero)
                 .Destinatario(1, "Rossi Srl")
                 .Data(4, 5, kAnno)
                 .Riga({"A", static_cast<double>(1 + numero % 3), 1, "Bulloni", 22})
                 .Salva())
          return 2;
        RecScelteStampaDoc& s = StatoFattSt.Scelte;
        s = RecScelteStampaDoc{};
        s.Magazzino = true;
        s.Numero = numero;
        StampaRegistraDocumenti("m.Pdp", true, false);
        ++n;
        if (pwrite(fd, &n, sizeof n, 0) != static_cast<ssize_t>(sizeof n) || pwrite(segno, "0", 1, 0) != 1) return 3;
      }
      close(fd);
      close(segno);
      return 0;
    });
  }

  // One copy of the data folder into `cartella`, in turn a manual backup, the periodic backup a
  // station makes at its start, and an export of every archive. True when it said it was made.
  bool Copia(int tipo, const std::string& cartella) {
    ModalDriver::Reset();
    switch (tipo) {
      case 0:
        return EseguiSalvataggioManuale(1, cartella, false, "") == EsitoSalvataggio::Eseguito;
      case 1:
        Cartelle.CartellaSalva1 = cartella;
        UltSalva.SalvaUltimo1 = 0;
        return EseguiSalvataggio() == EsitoSalvataggio::Eseguito;
      default: {
        qortest::Script<TFormCpxPer>([cartella](TFormCpxPer& f) {
          f.Edit_DirPrec.Text = cartella;
          f.CheckBox_Ottimizza.Checked = false;
          f.CheckBox_EsportaTutti.Checked = true;
          f.BitBtn_Copia.Click();
        });
        ApriCopiaDatiPalmare();
        for (const auto& r : ModalDriver::Shown())
          if (r.Text.find("Copia Dati terminata") != std::string::npos) return true;
        return false;
      }
    }
  }

  // "Importa e Ripristina Archivi" of every archive of folder da; true when it said it was made.
  static bool Ripristina(const std::string& da) {
    ModalDriver::Reset();
    TFormCpxPer f;
    f.ImpostaCopiaDati(true);
    f.Edit_DirPrec.Text = da;
    f.CheckBox_Tutti.Checked = true;
    f.EseguiCopiaDati();
    for (const auto& r : ModalDriver::Shown())
      if (r.Text.find("Copia Dati terminata") != std::string::npos) return f.Copiati > 0;
    return false;
  }
  static bool Detto(const std::string& parte) {
    for (const auto& r : ModalDriver::Shown())
      if (r.Text.find(parte) != std::string::npos) return true;
    return false;
  }
  // The folders restores left beside the data folder with the files they replaced (those still
  // being made too).
  std::vector<std::string> Sicurezze() const {
    std::vector<std::string> v;
    for (const TFileInfo& f : ListFolder(dir, "Archivi-PrimaDelRipristino-*", lfFolders)) v.push_back(dir + f.Name + "/");
    return v;
  }
  // A backup of the books with their journals, to restore from.
  std::string Salvataggio() {
    const std::string salva = dir + "Salva/";
    EXPECT_TRUE(RegistraDdt(1, 2));
    EXPECT_EQ(EseguiSalvataggioManuale(1, salva, false, ""), EsitoSalvataggio::Eseguito);
    EXPECT_TRUE(LeggiLibri(salva).Coerenti()) << LeggiLibri(salva).Descrivi();
    ModalDriver::Reset();
    return salva;
  }

  // Whether station 2 is between the start of a note's save and the end of its posting.
  bool NotaInCorso() const { return qortest::ReadFileBytes(inCorso) == "1"; }

  RecArchivio clienti, fornitori;
  std::string contatore, fine, inCorso;
};

const char* const kTipi[] = {"manual backup", "periodic backup", "export"};

TEST_F(SalvataggiCoerentiTest, EveryBackupAndExportTakenWhileAnotherStationPostsHoldsAStateTheBooksWereIn) {
  ASSERT_TRUE(qortest::ApriRete(3));
  // Enough data between the item archive and the journals for a copy to take a while.
  WriteFileBytes(dati + "GRANDE.DAT", std::string(24 << 20, 'g'));
  const pid_t figlio = Registratore();
  ASSERT_TRUE(qortest::AttendiSegnale(contatore));
  constexpr int kCopie = 24;
  int sovrapposte = 0, incoerenti = 0;
  for (int i = 0; i < kCopie; ++i) {
    SCOPED_TRACE(i);
    const std::string cartella = dir + "Copia" + std::to_string(i) + "/";
    const int64_t prima = Registrate(contatore);
    const bool fatta = Copia(i % 3, cartella);
    const int64_t dopo = Registrate(contatore);
    EXPECT_TRUE(fatta) << kTipi[i % 3];
    if (!fatta) continue;
    sovrapposte += dopo > prima;
    const Libri l = LeggiLibri(cartella);
    if (!l.Coerenti()) ++incoerenti;
    EXPECT_TRUE(l.Coerenti()) << kTipi[i % 3] << ": " << l.Descrivi();
    std::error_code e;
    std::filesystem::remove_all(cartella, e);
  }
  qortest::Segnala(fine);
  const std::vector<int> esiti = qortest::EsitiEntro({figlio}, 30000);
  EXPECT_EQ(esiti[0], 0) << "the posting station";
  const Libri dati_ = LeggiLibri(dati);
  EXPECT_TRUE(dati_.Coerenti()) << dati_.Descrivi();
  EXPECT_GT(dati_.movimenti, kCopie);
  std::printf("[ copies ] %d of %d taken while postings committed, %d not a state of the books\n", sovrapposte,
              kCopie, incoerenti);
  EXPECT_GT(sovrapposte, kCopie / 2) << "the copies did not overlap the postings: the test proves nothing";
}

// A backup keeps the postings of the other stations waiting, not failing: they say why while they
// wait, give up after their bound naming the station, and go on at once when the backup's process
// dies (its lock goes with it). Backups of two stations share the data.
TEST_F(SalvataggiCoerentiTest, APostingWaitsForABackupOfAnotherStationNamesItAndGoesOnWhenItsProcessDies) {
  ASSERT_TRUE(qortest::ApriRete(3));
  const std::string preso = dir + "preso";
  const pid_t salvataggio = qortest::AvviaPostazione(2, [&] {
    TSospendiRegistrazioni ferme("Salvataggio non eseguito");
    if (!ferme.Attiva()) return 1;
    qortest::Segnala(preso);
    pause();  // killed here, holding it
    return 2;
  });
  ASSERT_TRUE(qortest::AttendiSegnale(preso));
  // Given up after its bound, with the reason.
  AttesaRegistrazioni.Salvataggio = 300;
  ModalDriver::Reset();
  const int64_t inizio = TickCount();
  EXPECT_FALSE(RegistraDdt(1, 1));
  EXPECT_GE(TickCount() - inizio, 300);
  ASSERT_EQ(ModalDriver::Shown().size(), 1u);
  EXPECT_NE(ModalDriver::Shown()[0].Text.find("Salvataggio in corso sulla postazione 2"), std::string::npos)
      << ModalDriver::Shown()[0].Text;
  EXPECT_NE(ModalDriver::Shown()[0].Text.find("Nessun archivio è stato modificato"), std::string::npos);
  EXPECT_EQ(LeggiLibri(dati).movimenti, 0);
  // Another station's backup goes on beside it.
  {
    ModalDriver::Reset();
    TSospendiRegistrazioni altro("Salvataggio non eseguito");
    EXPECT_TRUE(altro.Attiva());
    EXPECT_TRUE(ModalDriver::Shown().empty());
  }
  // A posting waiting within its bound posts once the backup's process is gone.
  AttesaRegistrazioni.Salvataggio = 20000;
  const std::string attende = dir + "attende";
  const pid_t registra = qortest::AvviaPostazione(1, [&] {
    ModalDriver::Reset();
    qortest::Segnala(attende);
    const int64_t t = TickCount();
    const bool fatta = RegistraDdt(1, 1);
    return fatta && ModalDriver::Shown().empty() && TickCount() - t < 15000 ? 0 : 1;
  });
  ASSERT_TRUE(qortest::AttendiSegnale(attende));
  usleep(300 * 1000);
  kill(salvataggio, SIGKILL);
  const std::vector<int> esiti = qortest::EsitiEntro({salvataggio, registra}, 20000);
  EXPECT_EQ(esiti[0], 128 + SIGKILL);
  EXPECT_EQ(esiti[1], 0) << "the waiting posting";
  const Libri l = LeggiLibri(dati);
  EXPECT_EQ(l.movimenti, 1);
  EXPECT_TRUE(l.Coerenti()) << l.Descrivi();
}

// Within one process: a backup started from inside a posting (from one of its questions) is
// refused, since its own writes would join the posting; a posting while a backup of the process
// reads is refused at once, since it would wait for itself. Nested backups are one.
TEST_F(SalvataggiCoerentiTest, ABackupAndAPostingOfOneProcessNeverWaitForEachOther) {
  ASSERT_TRUE(qortest::ApriRete(3));
  {
    TRegistrazione reg("DdT N. 1");
    ASSERT_TRUE(reg.Attiva());
    ModalDriver::Reset();
    TSospendiRegistrazioni ferme("Salvataggio non eseguito");
    EXPECT_FALSE(ferme.Attiva());
    ASSERT_EQ(ModalDriver::Shown().size(), 1u);
    EXPECT_NE(ModalDriver::Shown()[0].Text.find("Salvataggio non eseguito: è in corso una registrazione su questa "
                                                "postazione"),
              std::string::npos)
        << ModalDriver::Shown()[0].Text;
  }
  // Nor is the periodic backup made then: the folder keeps what it had.
  {
    TRegistrazione reg("DdT N. 1");
    ASSERT_TRUE(reg.Attiva());
    ModalDriver::Reset();
    Cartelle.CartellaSalva1 = dir + "Salva1";
    UltSalva.SalvaUltimo1 = 0;
    EXPECT_EQ(EseguiSalvataggio(), EsitoSalvataggio::RegistrazioniNonFermate);
    EXPECT_EQ(UltSalva.SalvaUltimo1, 0);
    EXPECT_FALSE(FileExists(dir + "Salva1/ARTICOLI.A1R"));
  }
  ModalDriver::Reset();
  {
    TSospendiRegistrazioni ferme("Salvataggio non eseguito");
    ASSERT_TRUE(ferme.Attiva());
    {
      TSospendiRegistrazioni interna("Salvataggio non eseguito");
      EXPECT_TRUE(interna.Attiva());
    }
    const int64_t inizio = TickCount();
    EXPECT_FALSE(RegistraDdt(1, 1));
    EXPECT_LT(TickCount() - inizio, 5000);
    ASSERT_EQ(ModalDriver::Shown().size(), 1u);
    EXPECT_NE(ModalDriver::Shown()[0].Text.find("Salvataggio in corso sulla postazione 3"), std::string::npos)
        << ModalDriver::Shown()[0].Text;
    // The inner one's end kept the outer: another station still cannot post.
    EXPECT_EQ(qortest::EsitoInFiglio([] {
                AttesaRegistrazioni.Salvataggio = 200;
                return RegistraDdt(1, 1) ? 1 : 0;
              }),
              0);
  }
  ModalDriver::Reset();
  EXPECT_TRUE(RegistraDdt(1, 1));
  EXPECT_TRUE(ModalDriver::Shown().empty());
}

// The lock file of the data folder planted as a FIFO or a link: the backup neither waits on it nor
// goes through it, names it and leaves the folder's earlier backup.
TEST_F(SalvataggiCoerentiTest, ALockFilePlantedAsAFifoOrALinkRefusesTheBackupWithoutWaiting) {
  const std::string blocco = dati + "Registrazioni.lck", fuori = dir + "fuori.txt";
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    DeleteFile(blocco);
    if (fifo)
      ASSERT_EQ(mkfifo(blocco.c_str(), 0644), 0);
    else
      ASSERT_EQ(symlink(fuori.c_str(), blocco.c_str()), 0);
    ModalDriver::Reset();
    Cartelle.CartellaSalva1 = dir + "Salva1";
    UltSalva.SalvaUltimo1 = 0;
    const int64_t inizio = TickCount();
    EXPECT_EQ(EseguiSalvataggio(), EsitoSalvataggio::RegistrazioniNonFermate);
    EXPECT_LT(TickCount() - inizio, 5000);
    EXPECT_EQ(UltSalva.SalvaUltimo1, 0);
    EXPECT_FALSE(FileExists(dir + "Salva1/ARTICOLI.A1R"));
    EXPECT_FALSE(FileExists(fuori));
    ASSERT_EQ(ModalDriver::Shown().size(), 1u);
    EXPECT_NE(ModalDriver::Shown()[0].Text.find("Salvataggio non eseguito: il file " + blocco), std::string::npos)
        << ModalDriver::Shown()[0].Text;
  }
}

// The backup folder's own lock file planted as a link (to a file outside, or to none) or a FIFO:
// a backup, an export and the recovery of a copy cut short neither go through it nor wait on it,
// and say which file it is and what; the folder keeps its earlier backup, nothing outside changes.
TEST_F(SalvataggiCoerentiTest, TheBackupFoldersLockFilePlantedAsALinkOrAFifoIsNamed) {
  const std::string salva = dir + "Salva1/", blocco = salva + "~CopiaInCorso.blocco", fuori = dir + "fuori.txt",
                    nessuno = dir + "nessuno.txt";
  const struct Pianta {
    const char* nome;
    std::function<void()> pianta;
    const char* detto;
  } piante[] = {
      {"link to a file outside", [&] { ASSERT_EQ(symlink(fuori.c_str(), blocco.c_str()), 0); },
       "è un collegamento simbolico"},
      {"link to no file", [&] { ASSERT_EQ(symlink(nessuno.c_str(), blocco.c_str()), 0); },
       "è un collegamento simbolico"},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(blocco.c_str(), 0644), 0); }, "non è un file normale"},
  };
  const char* const operazioni[] = {"periodic backup", "export", "recovery at start"};
  for (const Pianta& p : piante)
    for (int op = 0; op < 3; ++op) {
      SCOPED_TRACE(std::string(p.nome) + ", " + operazioni[op]);
      std::filesystem::remove_all(salva);
      ForceDirectories(salva);
      qortest::WriteFileBytes(salva + "ARTICOLI.A1R", "copia precedente");
      qortest::WriteFileBytes(fuori, "fuori");
      p.pianta();
      if (op == 2) ForceDirectories(salva + "~CopiaInCorso/vecchi");  // a copy cut short
      ModalDriver::Reset();
      const int64_t inizio = TickCount();
      if (op == 2) {
        Cartelle.CartellaSalva1 = salva;
        RecuperaSalvataggiInterrotti();
      } else {
        EXPECT_FALSE(Copia(op == 0 ? 1 : 2, salva));
      }
      EXPECT_LT(TickCount() - inizio, 5000);
      EXPECT_EQ(UltSalva.SalvaUltimo1, 0);
      EXPECT_EQ(qortest::ReadFileBytes(salva + "ARTICOLI.A1R"), "copia precedente");
      EXPECT_EQ(qortest::ReadFileBytes(fuori), "fuori");
      EXPECT_FALSE(FileExists(nessuno));
      const std::vector<std::string> m = qortest::Domande();
      ASSERT_FALSE(m.empty());
      EXPECT_NE(m[0].find("il file \"" + blocco + "\" " + p.detto), std::string::npos) << m[0];
      std::filesystem::remove(blocco);
    }
}

// A posting killed at each of its calls, the next start's periodic backup made before anything
// else: the backup undoes the dead posting first (and says so) and copies the books as they are
// then, never the half-written files.
TEST_F(SalvataggiCoerentiTest, TheBackupAtStartUndoesAPostingThatDiedHalfWayBeforeCopying) {
  ASSERT_TRUE(qortest::ApriRete(3));
  ASSERT_TRUE(RegistraDdt(1, 2));  // the journals exist: later postings change them in place
  const qortest::TDisco base = qortest::FotografaDisco(dati);
  int giri = 0, annullate = 0, nuove = 0;
  for (int n = 1; n < 400; ++n) {
    SCOPED_TRACE(n);
    qortest::RipristinaDisco(dati, base);
    if (!qortest::UccidiAllaChiamata([] { return RegistraDdt(2, 3) ? 0 : 1; }, n)) break;
    ++giri;
    ModalDriver::Reset();
    const std::string cartella = dir + "Avvio" + std::to_string(n) + "/";
    Cartelle.CartellaSalva1 = cartella;
    UltSalva.SalvaUltimo1 = 0;
    ASSERT_EQ(EseguiSalvataggio(), EsitoSalvataggio::Eseguito);
    for (const auto& r : ModalDriver::Shown()) annullate += r.Text.find("\"DdT N. 2\"") != std::string::npos;
    const Libri copia = LeggiLibri(cartella), ora = LeggiLibri(dati);
    EXPECT_TRUE(copia.Coerenti()) << copia.Descrivi();
    EXPECT_EQ(copia.Descrivi(), ora.Descrivi()) << "the backup is not the books as they stand";
    nuove += copia.movimenti == 2;
    std::error_code e;
    std::filesystem::remove_all(cartella, e);
    if (::testing::Test::HasFailure()) break;
  }
  if (giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(annullate, 0) << "no kill left a posting half way";
  EXPECT_GT(nuove, 0) << "no kill fell after the commit";
  std::printf("[ kills ] %d, %d postings undone by the backup at start\n", giri, annullate);
}

// Restores made while another station posts: the files each replaces, left beside the data folder
// as its way back, are read back from the record layouts and are a state the books were in (taken
// under the restore's own posting lock, so no posting falls between them and the restore).
TEST_F(SalvataggiCoerentiTest, EveryRestoreMadeWhileAnotherStationPostsKeepsAStateTheBooksWereInAsItsWayBack) {
  ASSERT_TRUE(qortest::ApriRete(3));
  WriteFileBytes(dati + "GRANDE.DAT", std::string(24 << 20, 'g'));
  const std::string salva = Salvataggio();
  const pid_t figlio = Registratore();
  ASSERT_TRUE(qortest::AttendiSegnale(contatore));
  constexpr int kRipristini = 16;
  int sovrapposti = 0, incoerenti = 0;
  for (int i = 0; i < kRipristini; ++i) {
    SCOPED_TRACE(i);
    const int64_t prima = Registrate(contatore);
    EXPECT_TRUE(Ripristina(salva));
    const int64_t dopo = Registrate(contatore);
    sovrapposti += dopo > prima;
    const std::vector<std::string> sicurezze = Sicurezze();
    ASSERT_EQ(sicurezze.size(), 1u);
    const Libri l = LeggiLibri(sicurezze[0]);
    incoerenti += !l.Coerenti();
    EXPECT_TRUE(l.Coerenti()) << l.Descrivi();
    std::error_code e;
    std::filesystem::remove_all(sicurezze[0], e);
  }
  qortest::Segnala(fine);
  const std::vector<int> esiti = qortest::EsitiEntro({figlio}, 30000);
  EXPECT_EQ(esiti[0], 0) << "the posting station";
  const Libri ora = LeggiLibri(dati);
  EXPECT_TRUE(ora.Coerenti()) << ora.Descrivi();
  std::printf("[ restores ] %d of %d made while postings committed, %d ways back not a state of the books\n",
              sovrapposti, kRipristini, incoerenti);
  EXPECT_GT(sovrapposti, kRipristini / 2) << "the restores did not overlap the postings: the test proves nothing";
}

// Restores made while another station saves delivery notes and posts them: each way back, read as
// a data folder, holds every note whole (key, header and lines) and the stock moved by exactly the
// notes posted; so does the data folder at the end.
TEST_F(SalvataggiCoerentiTest, EveryRestoreMadeWhileAnotherStationSavesNotesKeepsEveryNoteWholeInItsWayBack) {
  ASSERT_TRUE(qortest::ApriRete(3));
  const std::string salva = dir + "Salva/";
  ASSERT_EQ(EseguiSalvataggioManuale(1, salva, false, ""), EsitoSalvataggio::Eseguito);
  ModalDriver::Reset();
  const pid_t figlio = Bollettatore();
  ASSERT_TRUE(qortest::AttendiSegnale(contatore));
  constexpr int kRipristini = 60;
  int sovrapposti = 0, incoerenti = 0, conNote = 0;
  int64_t visti = 0;
  for (int i = 0; i < kRipristini; ++i) {
    SCOPED_TRACE(i);
    // A note saved since the last restore took the notes away, the next one under way.
    for (int w = 0; w < 20000 && Registrate(contatore) <= visti; ++w) usleep(1000);
    sovrapposti += NotaInCorso();
    EXPECT_TRUE(Ripristina(salva));
    visti = Registrate(contatore);
    const std::vector<std::string> sicurezze = Sicurezze();
    ASSERT_EQ(sicurezze.size(), 1u);
    const std::string stato = StatoDeiLibri(sicurezze[0]);
    incoerenti += !stato.empty();
    EXPECT_EQ(stato, "") << Elenco(sicurezze[0]);
    conNote += LeggiBolle(sicurezze[0]).note > 0;
    std::error_code e;
    std::filesystem::remove_all(sicurezze[0], e);
  }
  qortest::Segnala(fine);
  const std::vector<int> esiti = qortest::EsitiEntro({figlio}, 30000);
  EXPECT_EQ(esiti[0], 0) << "the station saving notes";
  EXPECT_EQ(StatoDeiLibri(dati), "");
  std::printf("[ restores ] %d of %d begun while a note was being saved or posted, %d with notes in their way back, "
              "%d not a state of the books\n",
              sovrapposti, kRipristini, conNote, incoerenti);
  EXPECT_GT(sovrapposti, kRipristini / 2) << "the restores did not overlap the saves: the test proves nothing";
  EXPECT_GT(conNote, kRipristini / 2);
}

// Backups and exports taken while another station saves delivery notes and posts them: each copy,
// read as a data folder, holds every note whole and the stock moved by exactly the notes posted.
TEST_F(SalvataggiCoerentiTest, EveryBackupAndExportTakenWhileAnotherStationSavesNotesHoldsEveryNoteWhole) {
  ASSERT_TRUE(qortest::ApriRete(3));
  const pid_t figlio = Bollettatore();
  ASSERT_TRUE(qortest::AttendiSegnale(contatore));
  constexpr int kCopie = 24;
  int sovrapposte = 0, incoerenti = 0;
  int64_t visti = 0;
  for (int i = 0; i < kCopie; ++i) {
    SCOPED_TRACE(i);
    for (int w = 0; w < 20000 && Registrate(contatore) <= visti; ++w) usleep(1000);
    const std::string cartella = dir + "Copia" + std::to_string(i) + "/";
    sovrapposte += NotaInCorso();
    const bool fatta = Copia(i % 3, cartella);
    visti = Registrate(contatore);
    EXPECT_TRUE(fatta) << kTipi[i % 3];
    if (!fatta) continue;
    const std::string stato = StatoDeiLibri(cartella);
    incoerenti += !stato.empty();
    EXPECT_EQ(stato, "") << kTipi[i % 3] << ": " << Elenco(cartella);
    std::error_code e;
    std::filesystem::remove_all(cartella, e);
  }
  qortest::Segnala(fine);
  const std::vector<int> esiti = qortest::EsitiEntro({figlio}, 30000);
  EXPECT_EQ(esiti[0], 0) << "the station saving notes";
  EXPECT_EQ(StatoDeiLibri(dati), "");
  EXPECT_GT(LeggiBolle(dati).note, kCopie);
  std::printf("[ copies ] %d of %d begun while a note was being saved or posted, %d not a state of the books\n",
              sovrapposte, kCopie, incoerenti);
  EXPECT_GT(sovrapposte, kCopie / 2) << "the copies did not overlap the saves: the test proves nothing";
}

// A document save and a copy of the data folder at two stations: the one that comes second, past
// its wait, gives up saying which station holds what and changes nothing; once the other's process
// is gone it goes on. Within one process neither waits for the other: refused at once.
TEST_F(SalvataggiCoerentiTest, ASaveAndACopyOfTwoStationsWaitForEachOtherOrGiveUpSayingWhy) {
  ASSERT_TRUE(qortest::ApriRete(3));
  const std::string salva = dir + "Salva/", salva2 = dir + "Salva2/", preso = dir + "preso";
  ASSERT_EQ(EseguiSalvataggioManuale(1, salva, false, ""), EsitoSalvataggio::Eseguito);
  enum class Tiene { Ripristino, Salvataggio, SalvataggioDoc };
  // Delivery note 1 of 2 pieces of A, saved as a new document.
  const auto salvaNota = [] {
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = 2;
    ImpostaBollettario(0);
    DocAttivo.NumDocAttivo = 1;
    AzzeraChiave();
    AzzeraTestata();
    ChiaveDoc.CodiceDestinatario = TestataDoc.CodiceDestinatario = 1;
    SvuotaRighe();
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "A";
    r->Riga.Quantita = 2;
    AccodaRiga(r);
    return SalvaDocumento(true);
  };
  const auto ripristina = [&] { return Ripristina(salva); };
  const auto salvataggio = [&] {
    ModalDriver::Reset();
    return EseguiSalvataggioManuale(1, salva2, false, "") == EsitoSalvataggio::Eseguito;
  };
  const struct Caso {
    const char* nome;
    Tiene tiene;  // what station 2 holds
    std::function<bool()> fai;  // what station 3 does
    const char* detto;
  } casi[] = {
      {"a save beside a restore", Tiene::Ripristino, salvaNota, "Ripristino degli archivi in corso sulla postazione 2"},
      {"a save beside a backup", Tiene::Salvataggio, salvaNota, "Salvataggio in corso sulla postazione 2"},
      {"a restore beside a save", Tiene::SalvataggioDoc, ripristina,
       "Ripristino non eseguito: un'altra postazione sta salvando un documento da troppo tempo"},
      {"a backup beside a save", Tiene::SalvataggioDoc, salvataggio,
       "Salvataggio non eseguito: un'altra postazione sta salvando un documento da troppo tempo"},
  };
  // The files of the data folder (the postings' journals aside) and of the second backup folder.
  const auto file = [&] {
    auto c = qortest::FotografaDisco(dati).Contenuto(dati);
    for (auto it = c.begin(); it != c.end();) it = it->first.rfind("RegInCorso", 0) == 0 ? c.erase(it) : std::next(it);
    c["(Salva2)"] = FileExists(salva2 + "ARTICOLI.A1R") ? "copiato" : "";
    return c;
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const Tiene tiene = c.tiene;
    const pid_t stazione = qortest::AvviaPostazione(2, [&, tiene] {
      std::optional<TFermaSalvataggiDocumento> fermo;
      std::optional<TSospendiRegistrazioni> ferme;
      std::optional<TSalvataggioDocumento> salvataggioDoc;
      const bool ok = tiene == Tiene::Ripristino    ? fermo.emplace("Ripristino non eseguito", true).Attiva()
                      : tiene == Tiene::Salvataggio ? ferme.emplace("Salvataggio non eseguito").Attiva()
                                                    : salvataggioDoc.emplace().Attivo();
      if (!ok) return 1;
      qortest::Segnala(preso);
      pause();  // killed here, holding it
      return 2;
    });
    ASSERT_TRUE(qortest::AttendiSegnale(preso));
    const auto prima = file();
    AttesaRegistrazioni.Registrazione = AttesaRegistrazioni.Salvataggio = 300;
    const int64_t inizio = TickCount();
    EXPECT_FALSE(c.fai());
    EXPECT_GE(TickCount() - inizio, 300);
    EXPECT_TRUE(Detto(c.detto)) << (ModalDriver::Shown().empty() ? "" : ModalDriver::Shown().back().Text);
    EXPECT_EQ(file(), prima);
    kill(stazione, SIGKILL);
    EXPECT_EQ(qortest::EsitiEntro({stazione}, 20000)[0], 128 + SIGKILL);
    AttesaRegistrazioni = {};
    EXPECT_TRUE(c.fai());
    EXPECT_FALSE(Detto(c.detto));
    std::error_code e;
    for (const std::string& v : Sicurezze()) std::filesystem::remove_all(v, e);
    std::filesystem::remove_all(salva2, e);
    std::filesystem::remove(preso, e);
  }
  // The saves' lock file planted as a FIFO or a link: a save and a backup are refused without
  // waiting on it or going through it, naming it; nothing outside changes.
  const std::string blocco = PercorsoBloccoSalvataggiDoc(), fuori = dir + "fuori.txt";
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    std::filesystem::remove(blocco);
    if (fifo)
      ASSERT_EQ(mkfifo(blocco.c_str(), 0644), 0);
    else
      ASSERT_EQ(symlink(fuori.c_str(), blocco.c_str()), 0);
    const auto prima = file();
    const int64_t inizio = TickCount();
    EXPECT_FALSE(salvaNota());
    EXPECT_TRUE(Detto("Impossibile salvare il documento: il file " + blocco + " non può essere aperto"));
    EXPECT_FALSE(salvataggio());
    EXPECT_TRUE(Detto("Salvataggio non eseguito: il file " + blocco + " non può essere aperto"));
    EXPECT_LT(TickCount() - inizio, 5000);
    EXPECT_EQ(file(), prima);
    EXPECT_FALSE(FileExists(fuori));
  }
  std::filesystem::remove(blocco);
  // Within one process.
  {
    TFermaSalvataggiDocumento fermo("Ripristino non eseguito", true);
    ASSERT_TRUE(fermo.Attiva());
    const int64_t inizio = TickCount();
    EXPECT_FALSE(salvaNota());
    EXPECT_LT(TickCount() - inizio, 5000);
    EXPECT_TRUE(Detto("Ripristino degli archivi in corso sulla postazione 3"));
  }
  {
    TSalvataggioDocumento salvataggioDoc;
    ASSERT_TRUE(salvataggioDoc.Attivo());
    ModalDriver::Reset();
    TSospendiRegistrazioni ferme("Salvataggio non eseguito");
    EXPECT_FALSE(ferme.Attiva());
    EXPECT_TRUE(Detto("Salvataggio non eseguito: è in corso il salvataggio di un documento su questa postazione"));
    // The save itself goes on.
    EXPECT_TRUE(salvaNota());
  }
}

// The document window's "Salva ed Esci" of a delivery note beside another station's restore: past
// its wait it says so and writes nothing, the note stays as it was; the restore over, the same save
// goes through.
TEST_F(SalvataggiCoerentiTest, TheDocumentWindowsSaveBesideARestoreOfAnotherStationSaysSoAndWritesNothing) {
  ASSERT_TRUE(qortest::ApriRete(3));
  // The clients and suppliers on disk, as the window loads them.
  for (const auto& [nome, tipo] : {std::pair{"CLIENTI", AClienti7}, std::pair{"FORNITOR", AFornitori7}}) {
    qortest::ArchivioProva a(nome, tipo, {{"Codice", 10, 1}, {"Nome", 30, 2}});
    a.Elemento({"1", "Rossi Srl"}, 1);
    ASSERT_TRUE(a.Scrivi());
  }
  DocAttivo.TipoDocAttivo = 2;
  ImpostaBollettario(0);
  ASSERT_TRUE(qortest::DocumentoProva(1).Destinatario(1, "Rossi Srl").Data(4, 5, kAnno).Riga({"A", 2, 1, "Bulloni", 22}).Salva());
  const std::string preso = dir + "preso";
  const pid_t stazione = qortest::AvviaPostazione(2, [&] {
    TFermaSalvataggiDocumento fermo("Ripristino non eseguito", true);
    if (!fermo.Attiva()) return 1;
    qortest::Segnala(preso);
    pause();  // killed here, holding it
    return 2;
  });
  ASSERT_TRUE(qortest::AttendiSegnale(preso));
  // "Modifica" of note 1, its quantity typed, "Salva ed Esci".
  const auto salvaDallaFinestra = [] {
    ModalDriver::Reset();
    DocAttivo.TipoDocAttivo = 2;
    ImpostaBollettario(0);
    DocAttivo.AnnoLavoro = kAnno;
    DocAttivo.NumDocAttivo = 1;
    StatoTestata.DocumentoInModifica = true;
    qortest::Script<TFormMfat3>([](TFormMfat3& f) {
      f.JvSg.Cells(colQuantita, 1) = "5";
      StatoTestata.DocumentoVariato = true;
      f.SalvaEsci1->Click();
    });
    ApriDettaglioDocumento(2, 3, 0, true, true, false, true, false);
  };
  const auto nota = [] {
    auto c = qortest::FotografaDisco(Cartelle.CartellaDocumenti).Contenuto(Cartelle.CartellaDocumenti);
    for (auto it = c.begin(); it != c.end();) it = it->first.rfind("DT26A1.", 0) == 0 ? std::next(it) : c.erase(it);
    return c;
  };
  const auto quantita = [] {
    DocAttivo.TipoDocAttivo = 2;
    DocAttivo.NumDocAttivo = 1;
    EXPECT_TRUE(LeggiDocumento());
    return ListaRigheDoc.PrimaRigaDoc ? ListaRigheDoc.PrimaRigaDoc->Riga.Quantita : -1.0;
  };
  const auto prima = nota();
  AttesaRegistrazioni.Salvataggio = 300;
  salvaDallaFinestra();
  EXPECT_TRUE(Detto("Impossibile salvare il documento. Ripristino degli archivi in corso sulla postazione 2"));
  EXPECT_EQ(nota(), prima);
  kill(stazione, SIGKILL);
  EXPECT_EQ(qortest::EsitiEntro({stazione}, 20000)[0], 128 + SIGKILL);
  AttesaRegistrazioni = {};
  EXPECT_EQ(quantita(), 2);
  salvaDallaFinestra();
  EXPECT_FALSE(Detto("Impossibile salvare"));
  EXPECT_EQ(quantita(), 5);
}

// With the date check on, as shipped: after a restore of an older backup (its files keep their
// older times), the periodic backup into a folder holding a newer backup, read back as a data
// folder, holds the books as they stand, every posted note with its stock movement; a second
// backup into it copies only what changed since.
TEST_F(SalvataggiCoerentiTest, ThePeriodicBackupAfterARestoreOfAnOlderBackupHoldsTheBooksAsTheyStand) {
  ParametriSys.OttimizzaSalvataggioOk = true;
  Cartelle.CartellaSalva1 = dir + "Salva1";
  const std::string salva1 = dir + "Salva1/", giorno2 = dir + "Giorno2/";
  qortest::WriteFileBytes(dati + "LISTINO.DAT", "listino");  // never changed
  auto periodico = [] {
    UltSalva.SalvaUltimo1 = 0;
    return EseguiSalvataggio() == EsitoSalvataggio::Eseguito;
  };
  auto inode = [](const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  // Day 2: a note of 2 pieces (1000 - 2 = 998 in stock), kept in a backup of its own.
  ASSERT_TRUE(RegistraDdt(1, 2));
  ASSERT_EQ(EseguiSalvataggioManuale(1, giorno2, false, ""), EsitoSalvataggio::Eseguito);
  // Day 3: notes of 3 and 5 pieces (990 in stock), in the periodic backup's folder.
  ASSERT_TRUE(RegistraDdt(2, 3));
  ASSERT_TRUE(RegistraDdt(3, 5));
  ASSERT_TRUE(periodico());
  Libri l = LeggiLibri(salva1);
  ASSERT_TRUE(l.Coerenti()) << l.Descrivi();
  ASSERT_EQ(l.giacenza, 990);
  ASSERT_EQ(l.movimenti, 3);
  // Day 2's backup restored; the periodic backup over day 3's.
  ASSERT_TRUE(Ripristina(giorno2));
  ASSERT_TRUE(periodico());
  l = LeggiLibri(salva1);
  EXPECT_TRUE(l.Coerenti()) << l.Descrivi();
  EXPECT_EQ(l.giacenza, 998) << l.Descrivi();
  EXPECT_EQ(l.movimentato, 2);
  EXPECT_EQ(l.movimenti, 1);
  // A note of 7 pieces posted (991), and the periodic backup again.
  ASSERT_TRUE(RegistraDdt(4, 7));
  const ino_t listino = inode(salva1 + "LISTINO.DAT");
  ASSERT_NE(listino, ino_t(0));
  ASSERT_TRUE(periodico());
  l = LeggiLibri(salva1);
  EXPECT_TRUE(l.Coerenti()) << l.Descrivi();
  EXPECT_EQ(l.giacenza, 991) << l.Descrivi();
  EXPECT_EQ(l.movimentato, 9);
  EXPECT_EQ(l.movimenti, 2);
  EXPECT_EQ(l.variazioni, 2);
  // The file no posting touched was left as it was in the folder: not copied again.
  EXPECT_EQ(inode(salva1 + "LISTINO.DAT"), listino);
  EXPECT_EQ(qortest::ReadFileBytes(salva1 + "LISTINO.DAT"), "listino");
}

// With the date check on, onto an exFAT stick through exfat-fuse (whole seconds for file times): a
// backup, a note posted at once (the item's record and the journals change within the same second,
// keeping their sizes or not), a second backup within two seconds and a third: each read back holds
// the books as they stood, every note with its movement.
TEST_F(SalvataggiCoerentiTest, BackupsOntoAnExfatStickWithinTheSameSecondHoldTheBooksAsTheyStand) {
  const std::string base = qortest::NewTempDir("chiavetta");
  qortest::Chiavetta k;
  if (!k.Prepara(base)) GTEST_SKIP() << "no exFAT stick can be mounted here (FUSE, loop devices, exfat-fuse)";
  ASSERT_TRUE(k.Monta());
  const std::string salva = k.cartella + "/Salva/";
  auto salvataggio = [&] {
    ModalDriver::Reset();
    return EseguiSalvataggioManuale(1, salva, true, "") == EsitoSalvataggio::Eseguito;
  };
  struct Passo {
    int nota;       // the note posted before the backup (0: none)
    double pezzi;
    double giacenza;  // worked by hand: 1000 - the pieces posted so far
    int movimenti;
  };
  const Passo passi[] = {{1, 2, 998, 1}, {2, 3, 995, 2}, {0, 0, 995, 2}, {3, 5, 990, 3}};
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nota);
    if (p.nota > 0) ASSERT_TRUE(RegistraDdt(p.nota, p.pezzi));
    ASSERT_TRUE(salvataggio());
    const Libri l = LeggiLibri(salva);
    EXPECT_TRUE(l.Coerenti()) << l.Descrivi();
    EXPECT_EQ(l.giacenza, p.giacenza) << l.Descrivi();
    EXPECT_EQ(l.movimenti, p.movimenti);
  }
}

// The data folder itself on an exFAT stick through exfat-fuse (whole seconds, the change time the
// write time), backups with the date check into a folder: a note posted, a backup, a second note
// posted in the same second the backup read the files in, a second backup, round after round. Each
// second backup, read back as a data folder, holds the books as they stood: a file written within
// the medium's step of the record is compared at the next backup, never left out on the record's
// word. The second note lands in that second only where the machine is quick enough: a round whose
// backup ended in a later second than its files were written has its second note left as written.
TEST_F(SalvataggiCoerentiTest, BackupsOfADataFolderOnAnExfatStickNeverLeaveOutAFileWrittenInTheirSecond) {
  const std::string base = qortest::NewTempDir("chiavetta");
  qortest::Chiavetta k;
  if (!k.Prepara(base)) GTEST_SKIP() << "no exFAT stick can be mounted here (FUSE, loop devices, exfat-fuse)";
  ASSERT_TRUE(k.Monta());
  const std::string sulla = k.cartella + "/Archivi/";
  std::filesystem::copy(dati, sulla, std::filesystem::copy_options::recursive);
  Cartelle.CartellaArchivi = Cartelle.CartellaServer = Cartelle.CartellaDocumenti = Cartelle.CartellaPnotaMag =
      Cartelle.CartellaPrimaNota = Cartelle.CartellaDocDigitali = sulla;
  ParametriSys.OttimizzaSalvataggioOk = true;
  const std::string salva = dir + "Salva/";
  // The data files' sizes and last-write times.
  auto tempi = [&] {
    std::map<std::string, std::pair<int64_t, timespec>> t;
    for (const auto& e : std::filesystem::directory_iterator(sulla)) {
      struct stat st{};
      if (e.is_regular_file() && stat(e.path().c_str(), &st) == 0)
        t[e.path().filename()] = {static_cast<int64_t>(st.st_size), st.st_mtim};
    }
    return t;
  };
  // Each round: a note of 1 piece, the backup, a note of 2 pieces, the backup read back.
  struct Giro {
    double giacenza;  // 1000 less 3 pieces a round
    int movimenti;
  };
  const Giro giri[] = {{997, 2}, {994, 4}, {991, 6}, {988, 8}, {985, 10}, {982, 12}};
  int nota = 0, stessoSecondo = 0;
  for (const Giro& g : giri) {
    SCOPED_TRACE(g.giacenza);
    ASSERT_TRUE(RegistraDdt(++nota, 1));
    ModalDriver::Reset();
    ASSERT_EQ(EseguiSalvataggioManuale(1, salva, true, ""), EsitoSalvataggio::Eseguito);
    const int64_t finito = FileStampClock() / 1000000000;
    const auto letti = tempi();
    ASSERT_TRUE(RegistraDdt(++nota, 2));
    // What the note rewrote at its size, within the second the backup read it in (and ended),
    // keeps the time it had then, as the stick keeps whole seconds.
    bool riportato = false;
    for (const auto& [nome, ora] : tempi()) {
      const auto l = letti.find(nome);
      if (l == letti.end() || l->second.first != ora.first || l->second.second.tv_sec != finito) continue;
      const timespec t[2] = {l->second.second, l->second.second};
      ASSERT_EQ(utimensat(AT_FDCWD, (sulla + nome).c_str(), t, 0), 0) << nome;
      riportato = true;
    }
    stessoSecondo += riportato;
    ModalDriver::Reset();
    ASSERT_EQ(EseguiSalvataggioManuale(1, salva, true, ""), EsitoSalvataggio::Eseguito);
    const Libri l = LeggiLibri(salva);
    EXPECT_TRUE(l.Coerenti()) << l.Descrivi();
    EXPECT_EQ(l.giacenza, g.giacenza) << l.Descrivi();
    EXPECT_EQ(l.movimenti, g.movimenti);
    EXPECT_EQ(qortest::ReadFileBytes(salva + "ARTICOLI.A1R"), qortest::ReadFileBytes(sulla + "ARTICOLI.A1R"));
  }
  if (stessoSecondo == 0) GTEST_SKIP() << "no backup ended within the second its files were written in";
}

// Another station inside its posting: the restore waits for it (and goes on once it is over), or,
// past the wait a posting allows, refuses saying why and changes nothing. A station that died
// inside its commit, at each of its calls in turn: the restore first undoes what it left half
// written (and says so), and its way back holds the books as they stand then, never the half
// posting.
TEST_F(SalvataggiCoerentiTest, ARestoreWaitsForAStationInsideItsPostingAndUndoesOneThatDiedInsideItsCommit) {
  ASSERT_TRUE(qortest::ApriRete(3));
  const std::string salva = Salvataggio();
  const std::string preso = dir + "preso";
  auto ferma = [&] {
    return qortest::AvviaPostazione(2, [&] {
      TRegistrazione reg("DdT N. 9");
      if (!reg.Attiva() || !RegistraDdt(9, 5)) return 1;
      qortest::Segnala(preso);
      pause();  // killed here, inside its posting
      return 2;
    });
  };
  {
    const pid_t stazione = ferma();
    ASSERT_TRUE(qortest::AttendiSegnale(preso));
    // The files of the data folder (the postings' journals aside).
    auto file = [&] {
      auto c = qortest::FotografaDisco(dati).Contenuto(dati);
      for (auto it = c.begin(); it != c.end();) it = it->first.rfind("RegInCorso", 0) == 0 ? c.erase(it) : std::next(it);
      return c;
    };
    const auto prima = file();
    AttesaRegistrazioni.Registrazione = 300;
    EXPECT_FALSE(Ripristina(salva));
    EXPECT_TRUE(Detto("un'altra postazione sta registrando da troppo tempo")) << ModalDriver::Shown().back().Text;
    EXPECT_TRUE(Detto("Ripristino non eseguito: i dati del programma sono rimasti invariati"));
    EXPECT_TRUE(Sicurezze().empty());
    EXPECT_EQ(file(), prima);
    // Within its wait the restore goes on once the station's posting is over.
    AttesaRegistrazioni.Registrazione = 20000;
    const std::string attende = dir + "attende";
    const pid_t ripristino = qortest::AvviaPostazione(1, [&] {
      qortest::Segnala(attende);
      return Ripristina(salva) && Sicurezze().size() == 1 && LeggiLibri(Sicurezze()[0]).Coerenti() ? 0 : 1;
    });
    ASSERT_TRUE(qortest::AttendiSegnale(attende));
    usleep(300 * 1000);
    kill(stazione, SIGKILL);
    const std::vector<int> esiti = qortest::EsitiEntro({stazione, ripristino}, 30000);
    EXPECT_EQ(esiti[0], 128 + SIGKILL);
    EXPECT_EQ(esiti[1], 0) << "the waiting restore";
    AttesaRegistrazioni = {};
    EXPECT_EQ(LeggiLibri(Sicurezze().at(0)).movimenti, 1);
    std::error_code e;
    std::filesystem::remove_all(Sicurezze().at(0), e);
    std::filesystem::remove(preso, e);
  }
  const qortest::TDisco base = qortest::FotografaDisco(dati);
  int giri = 0, annullate = 0, dopoIlCommit = 0;
  for (int n = 1; n < 400; ++n) {
    SCOPED_TRACE(n);
    qortest::RipristinaDisco(dati, base);
    if (!qortest::UccidiAllaChiamata([] { return RegistraDdt(2, 3) ? 0 : 1; }, n)) break;
    ++giri;
    const Libri lasciati = LeggiLibri(dati);
    ASSERT_TRUE(Ripristina(salva));
    annullate += Detto("\"DdT N. 2\"");
    const std::vector<std::string> sicurezze = Sicurezze();
    ASSERT_EQ(sicurezze.size(), 1u);
    const Libri via = LeggiLibri(sicurezze[0]);
    EXPECT_TRUE(via.Coerenti()) << via.Descrivi() << " (left on the disk: " << lasciati.Descrivi() << ")";
    dopoIlCommit += via.movimenti == 2;
    std::error_code e;
    std::filesystem::remove_all(sicurezze[0], e);
    if (::testing::Test::HasFailure()) break;
  }
  if (giri == 0) GTEST_SKIP() << "no traced children here";
  EXPECT_GT(annullate, 0) << "no kill left a posting half way";
  EXPECT_GT(dopoIlCommit, 0) << "no kill fell after the commit";
  std::printf("[ kills ] %d, %d postings undone by the restore first\n", giri, annullate);
}

}  // namespace
