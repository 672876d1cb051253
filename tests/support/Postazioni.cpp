/*
 * Plays other stations with child processes that hold locks while the test's own process meets
 * them. Window-like holders signal through mark files, while TTenuto uses two pipes: one tells the
 * parent whether the lock was taken, the other tells the child when to let go. The last part
 * imitates the earlier version's named locks by editing the list and its holders' file under one
 * guard. A child's exit code is its result, so whoever starts one must collect it with
 * EsitoFiglio.
 */
#include "support/Postazioni.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

#include "archive/qoArcRec.h"
#include "common/qoDomandForm.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qolibPath.h"
#include "platform/os/QorFile.h"
#include "support/Finestre.h"
#include "support/Processi.h"
#include "support/TestEnv.h"

namespace qortest {

bool ApriRete(int questa, int postazioni) {
  ::Rete.MultiUtenteOk = true;
  ::Rete.NumeroPostazioni = postazioni;
  ::Rete.NumPostazione = questa;
  ::Rete.PrimaPostazioneOk = false;
  if (!CreaRecMultiUt()) return false;
  AzzeraFileBloccati();
  return true;
}

void ChiudiRete() { ::Rete.MultiUtenteOk = false; }

pid_t AvviaPostazione(int numero, const std::function<int()>& corpo) {
  // The station number is set inside the child, so the parent keeps its own.
  return AvviaFiglio([numero, &corpo] {
    ::Rete.NumPostazione = numero;
    return corpo();
  });
}

void Segnala(const std::string& file) { WriteFileBytes(file, "x"); }

bool AttendiSegnale(const std::string& file) {
  // Up to 10,000 sleeps of at least 1 ms; the check after the loop still counts a mark that
  // appears during the last one.
  for (int i = 0; i < 10000 && !FileExists(file); ++i) usleep(1000);
  return FileExists(file);
}

pid_t TieniFile(const std::string& nome, const std::string& aperta, const std::string& attende, int numero) {
  const pid_t figlio = AvviaPostazione(numero, [&] {
    if (!BloccaFileArchivio(nome, "Finestra")) return 2;
    Segnala(aperta);
    const bool chiesto = AttendiSegnale(attende);
    SbloccaFileArchivio(nome);
    return chiesto ? 0 : 1;
  });
  if (AttendiSegnale(aperta)) return figlio;
  // A child that could not take the lock writes no mark, so the parent waits out the whole time
  // before collecting it here.
  EsitoFiglio(figlio);
  return -1;
}

// Returns only once the child has reported. If a pipe can't be made no child is started, Preso()
// stays false and Lascia() gives -1.
TTenuto::TTenuto(int numero, const std::function<bool()>& prendi, const std::function<void()>& lascia) {
  int preso[2], fine[2];
  if (pipe(preso) != 0) return;
  if (pipe(fine) != 0) {
    close(preso[0]);
    close(preso[1]);
    return;
  }
  figlio_ = AvviaPostazione(numero, [&] {
    // The child must drop its own copy of this write end, or its read below would never see the
    // end of the pipe.
    close(fine[1]);
    close(preso[0]);
    const bool ok = prendi();
    const char c = ok ? '1' : '0';
    if (write(preso[1], &c, 1) != 1) return 2;
    char x;
    // Nothing is ever written to this pipe: the read blocks until the parent closes its end, by
    // Lascia or by ending.
    while (read(fine[0], &x, 1) > 0) {
    }
    if (ok) lascia();
    return ok ? 0 : 1;
  });
  // With the parent's copy closed, a child that dies before reporting makes the read below return
  // 0 instead of blocking, and preso_ stays false.
  close(preso[1]);
  close(fine[0]);
  fine_ = fine[1];
  char c = '0';
  preso_ = read(preso[0], &c, 1) == 1 && c == '1';
  close(preso[0]);
}

int TTenuto::Lascia() {
  // Closing comes before waiting, since the child ends only after the pipe closes. Both members go
  // back to -1, so the destructor's call after an explicit Lascia does nothing more and the result
  // is kept.
  if (fine_ >= 0) close(fine_);
  fine_ = -1;
  if (figlio_ > 0) esito_ = EsitoFiglio(figlio_);
  figlio_ = -1;
  return esito_;
}

TNomeTenuto::TNomeTenuto(const std::string& nome, int numero, const std::string& etichetta)
    : TTenuto(
          numero, [&] { return BloccaFileArchivio(nome, etichetta); }, [&] { SbloccaFileArchivio(nome); }) {}

TSlotTenuto::TSlotTenuto(int slot, int numero, bool lettura)
    : TTenuto(
          numero,
          [=] {
            AzzeraSlotForzati();  // what this process remembers of its slots is not the other station's
            // BloccaArchivio's result is negated because prendi must give true when the lock was
            // taken.
            return !BloccaArchivio(slot, lettura);
          },
          [=] { SbloccaArchivio(slot, !lettura, false); }) {}

namespace {

// The earlier version's files, as it writes them: the list "MultiNf.Dat" and beside it its holders.
std::string Lista() { return PercorsoFileBloccati(); }
std::string Titolari() { return UnisciPercorso(ExtractFilePath(PercorsoFileBloccati()), "MultiNf.Chi"); }

// "QORCHI1 inode size seconds nanoseconds" of the list as it stands.
std::string StatoLista() {
  // Appending to the list or replacing it changes these values, which ties the holders' file to
  // one state of the list. The text is empty when there is no list.
  struct stat st{};
  if (stat(Lista().c_str(), &st) != 0) return {};
  return "QORCHI1 " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
         std::to_string(st.st_mtim.tv_sec) + " " + std::to_string(st.st_mtim.tv_nsec);
}

// The holders' lines after the state line, but for `senza`.
std::vector<std::string> Righe(const std::string& senza) {
  std::vector<std::string> r;
  const std::vector<std::string> tutte = ReadLines(Titolari());
  // Starts at 1 to pass over the state line. The tab is part of the match, so leaving out "DOC1"
  // keeps the line of "DOC12".
  for (size_t i = 1; i < tutte.size(); ++i)
    if (!tutte[i].empty() && tutte[i][0] != '+' && tutte[i][0] != '=' && tutte[i].rfind(senza + "\t", 0) != 0)
      r.push_back(tutte[i]);
  return r;
}

// The state is read at the time of the call, so a change to the list must come before the call
// that is to describe it.
void ScriviTitolari(const std::vector<std::string>& righe) {
  std::string t = StatoLista() + "\r\n";
  for (const std::string& r : righe) t += r + "\r\n";
  // Written beside and renamed over, so a reader finds either the old file or the new one, whole.
  const std::string accanto = Titolari() + ".nuovo";
  WriteFileBytes(accanto, t);
  rename(accanto.c_str(), Titolari().c_str());
}

// The run of the earlier version: a token of its own, no file anywhere.
const std::string& Gettone() {
  // Made once and kept, so each line this process writes carries the same token.
  static const std::string g = [] {
    unsigned char b[8] = {};
    if (getrandom(b, sizeof b, 0) != 8) b[0] = 1;
    char s[17];
    // Each pass writes two digits and a terminator that the next pass overwrites: 8 bytes give 16
    // characters, and the 17th holds the last terminator.
    for (int i = 0; i < 8; ++i) std::snprintf(s + 2 * i, 3, "%02x", b[i]);
    return std::string(s, 16);
  }();
  return g;
}

// The guard every version takes around a scan-and-append or a rewrite of the list: a write lock on
// one byte of "InfoMu.dat" past its end.
class Guardia {
 public:
  // The file is not created here: when it is missing, Ok() is false. F_SETLKW waits for another
  // process to let go.
  Guardia() : fd_(open(PercorsoInfoMu().c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 1 << 20;
    fl.l_len = 1;
    if (fd_ >= 0) fcntl(fd_, F_SETLKW, &fl);
  }
  ~Guardia() {
    // Closing releases the lock, along with any other fcntl lock this process holds on the same
    // file.
    if (fd_ >= 0) close(fd_);
  }
  bool Ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

bool PrendiComeVersionePrecedente(const std::string& nome) {
  Guardia g;
  if (!g.Ok()) return false;
  for (const std::string& r : ReadLines(Lista()))
    if (r == nome) return false;
  // The name is not in the list, so a holder's line still bearing it is left over and is dropped.
  std::vector<std::string> righe = Righe(nome);
  std::vector<std::string> prima = righe;
  prima.push_back("+" + nome + "\t" + Gettone());
  ScriviTitolari(prima);
  WriteFileBytes(Lista(), ReadFileBytes(Lista()) + nome + "\r\n");
  // The second write replaces the "+" line with the plain one and takes the state again, now that
  // the list has grown.
  righe.push_back(nome + "\t" + Gettone());
  ScriviTitolari(righe);
  return true;
}

void LasciaComeVersionePrecedente(const std::string& nome) {
  Guardia g;
  std::string resto;
  for (const std::string& r : ReadLines(Lista()))
    if (r != nome) resto += r + "\r\n";
  const std::string accanto = Lista() + ".nuovo";
  WriteFileBytes(accanto, resto);
  rename(accanto.c_str(), Lista().c_str());
  // Comes after the rename, so the state line describes the shortened list.
  ScriviTitolari(Righe(nome));
}

pid_t FinestraVersionePrecedente(RecArchivio* archivio, ELEM* elem, const std::string& nome, int campo,
                                 const std::string& valore, const std::string& cartella, int numero,
                                 const std::function<bool(const std::string&)>& prendi,
                                 const std::function<void(const std::string&)>& lascia) {
  const pid_t figlio = AvviaPostazione(numero, [&] {
    std::string testo;
    // Read before the wait, so what is saved later is the record as the window opened with it, not
    // what others wrote meanwhile.
    RileggiTestoElemento(archivio, elem, testo);
    if (!prendi(nome)) return 3;
    Segnala(cartella + "aperta");
    if (!AttendiSegnale(cartella + "chiesto")) return 1;
    ScriviCampo(archivio, testo, valore, TrovaCampoDef(archivio, campo));
    if (!ApriArchivio(archivio, true, false)) return 2;
    AggiornaAnagrafica(archivio, elem->NUM_REC, testo, elem->CodiceInt, true);
    CHIUDI_ARC_REC(archivio);
    // The name goes only after the archive is closed, and the mark comes last, so whoever waits
    // for it finds both the record saved and the name free.
    lascia(nome);
    Segnala(cartella + "salvato");
    return 0;
  });
  if (AttendiSegnale(cartella + "aperta")) return figlio;
  EsitoFiglio(figlio);
  return -1;
}

void RispondiFinestraPrecedente(const std::string& cartella, bool si) {
  Script<TFormDomand>(
      [cartella, si](TFormDomand& d) {
        const bool occupato = d.Label1.Caption.find("occupato, riprovare") != std::string::npos;
        if (occupato) {
          Segnala(cartella + "chiesto");
          // Waits before the click, so the retry does not meet the same lock. EXPECT lets the box
          // be answered even if the mark never comes.
          if (si) EXPECT_TRUE(AttendiSegnale(cartella + "salvato"));
        }
        (!occupato || si ? d.Button1_si : d.Button2_no).Click();
      },
      -1);
}

}  // namespace qortest
