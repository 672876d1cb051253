/*
 * Simulates a power cut during a file operation. The folder tree is photographed, the operation
 * runs while its file calls are recorded, and the calls are replayed in memory up to a chosen cut,
 * dropping some that no forced write had yet made lasting. Each resulting state is written back to
 * the real folder and handed to the caller's check. Names and contents are kept apart, tied by a
 * file id, so that a name and its bytes can be lost separately.
 */
#include "support/InterruzioneCorrente.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "common/qoCartProg.h"
#include "common/qoRegistraz.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileJournal.h"
#include "platform/os/JournalPending.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include <filesystem>

#include "support/TestEnv.h"

namespace qortest {
namespace {

using filecalls::TChiamata;
using filecalls::Tipo;

// "/a//b/" becomes "/a/b", while a lone "/" stays. Paths are compared as text later on, so one
// folder must have one spelling.
std::string Piega(const std::string& p) {
  std::string s;
  for (char c : p)
    if (!(c == '/' && !s.empty() && s.back() == '/')) s += c;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

void Leggi(const std::string& dir, TDisco& d) {
  DIR* h = opendir(dir.c_str());
  if (!h) return;
  d.cartelle.insert(dir);
  // The names are gathered and the folder closed before going deeper, so a deep tree does not hold
  // one open handle per level.
  std::vector<std::string> nomi;
  while (dirent* e = readdir(h)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") nomi.push_back(n);
  }
  closedir(h);
  for (const std::string& n : nomi) {
    const std::string p = dir + "/" + n;
    struct stat st{};
    if (lstat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      Leggi(p, d);
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    const uint64_t id = filecalls::NumeroFile(st.st_dev, st.st_ino);
    d.nomi[p] = id;
    // Hard links share an id, so the content is read once and a later write through one name shows
    // under the others.
    if (d.dati.count(id)) continue;
    std::string b;
    const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    char buf[65536];
    ssize_t r;
    while (fd >= 0 && (r = read(fd, buf, sizeof buf)) > 0) b.append(buf, static_cast<size_t>(r));
    if (fd >= 0) close(fd);
    d.dati[id] = b;
  }
}

void Applica(TDisco& d, const TChiamata& c) {
  switch (c.tipo) {
    case Tipo::Crea:
      d.nomi[c.path] = c.file;
      // Makes an empty entry if there is none, and leaves bytes already there alone.
      d.dati[c.file];
      break;
    case Tipo::Scrive: {
      // Bytes skipped over become zeros: 2 bytes written at offset 5 of a 3-byte file give 7
      // bytes, with zeros at 3 and 4. If the file's creation was lost, the bytes still land under
      // its id but no name shows them.
      std::string& b = d.dati[c.file];
      const size_t fine = static_cast<size_t>(c.off) + c.dati.size();
      if (b.size() < fine) b.resize(fine, '\0');
      std::copy(c.dati.begin(), c.dati.end(), b.begin() + c.off);
      break;
    }
    case Tipo::Tronca: d.dati[c.file].resize(static_cast<size_t>(c.off), '\0'); break;
    case Tipo::Rinomina: {
      const auto it = d.nomi.find(c.path);
      if (it == d.nomi.end()) {
        // A folder renamed: every name beneath it goes with it.
        const std::string da = c.path + "/", a = c.path2 + "/";
        // The moved names wait in a map of their own, so that inserting them cannot disturb the
        // walk. Names sharing a prefix stand together in the sorted map, so the walk can stop at
        // the first that differs.
        std::map<std::string, uint64_t> spostati;
        for (auto i = d.nomi.lower_bound(da); i != d.nomi.end() && i->first.compare(0, da.size(), da) == 0;) {
          spostati[a + i->first.substr(da.size())] = i->second;
          i = d.nomi.erase(i);
        }
        d.nomi.insert(spostati.begin(), spostati.end());
        if (d.cartelle.erase(c.path)) d.cartelle.insert(c.path2);
        break;
      }
      const uint64_t id = it->second;
      d.nomi.erase(it);
      d.nomi[c.path2] = id;
      break;
    }
    case Tipo::Collega: {
      const auto it = d.nomi.find(c.path);
      if (it != d.nomi.end()) d.nomi[c.path2] = it->second;
      break;
    }
    // Only the name goes; the content stays for any other link to the same file.
    case Tipo::Cancella: d.nomi.erase(c.path); break;
    default: break;
  }
}

// The objects whose forced write makes a call last: its file, or the folders of its names.
std::vector<std::string> Oggetti(const TChiamata& c) {
  switch (c.tipo) {
    case Tipo::Scrive:
    case Tipo::Tronca:
    // The "#" keeps file ids apart from folder paths, as both serve as keys in the same maps.
    case Tipo::ForzaDati: return {"#" + std::to_string(c.file)};
    case Tipo::Crea:
    case Tipo::Cancella:
    case Tipo::ForzaCartella: return {c.tipo == Tipo::ForzaCartella ? c.path : filecalls::CartellaDi(c.path)};
    case Tipo::Collega: return {filecalls::CartellaDi(c.path2)};  // only the new name's folder changes
    case Tipo::ForzaTutto: return {};  // covers every call before it (StatiDopoInterruzione)
    case Tipo::Rinomina: {
      std::vector<std::string> o{filecalls::CartellaDi(c.path)};
      if (filecalls::CartellaDi(c.path2) != o[0]) o.push_back(filecalls::CartellaDi(c.path2));
      return o;
    }
  }
  return {};
}

}  // namespace

std::map<std::string, std::string> TDisco::Contenuto(const std::string& radice) const {
  // The closing slash keeps "/a/bc" from being taken as part of "/a/b".
  const std::string r = Piega(radice) + "/";
  std::map<std::string, std::string> out;
  for (const auto& [p, id] : nomi) {
    if (p.compare(0, r.size(), r) != 0) continue;
    const auto it = dati.find(id);
    out[p.substr(r.size())] = it == dati.end() ? std::string() : it->second;
  }
  return out;
}

TDisco FotografaDisco(const std::string& radice) {
  TDisco d;
  Leggi(Piega(radice), d);
  return d;
}

int ContaForzature(const std::vector<TChiamata>& chiamate) {
  return static_cast<int>(std::count_if(chiamate.begin(), chiamate.end(), [](const TChiamata& c) {
    return c.tipo == Tipo::ForzaDati || c.tipo == Tipo::ForzaCartella || c.tipo == Tipo::ForzaTutto;
  }));
}

std::string DescriviForzature(const TDisco& prima, const std::vector<TChiamata>& chiamate) {
  std::map<uint64_t, std::string> nomi;
  for (const auto& [p, id] : prima.nomi) nomi.emplace(id, p);
  std::string out;
  for (const TChiamata& c : chiamate) {
    // Names are followed call by call, so each forced write is described by the name its file had
    // at that moment.
    if (c.tipo == Tipo::Crea) nomi[c.file] = c.path;
    if (c.tipo == Tipo::Rinomina || c.tipo == Tipo::Collega)
      for (auto& [id, p] : nomi)
        if (p == c.path && c.tipo == Tipo::Rinomina) p = c.path2;
    if (c.tipo == Tipo::ForzaCartella) out += "cartella " + c.path + "\n";
    if (c.tipo == Tipo::ForzaTutto) out += "file system\n";
    if (c.tipo == Tipo::ForzaDati) {
      const auto it = nomi.find(c.file);
      out += "file " + (it == nomi.end() ? "#" + std::to_string(c.file) : it->second) + "\n";
    }
  }
  return out;
}

std::vector<TStatoCrash> StatiDopoInterruzione(const TDisco& prima, const std::vector<TChiamata>& chiamate,
                                               ModelloCrash modello, int quanti, unsigned seme) {
  const size_t n = chiamate.size();
  // For each call, the first later forced write of each of its objects.
  std::vector<std::vector<std::string>> oggetti(n);
  for (size_t i = 0; i < n; ++i) oggetti[i] = Oggetti(chiamate[i]);
  std::vector<size_t> durevoleDa(n, SIZE_MAX);  // the call lasts in every cut after this many calls
  {
    // Walking backwards, prossima holds the nearest later forced write of each object. For write,
    // force, write on one file, the results are 2, 2 and SIZE_MAX: a cut after 1 call may lose the
    // first write, a cut after 2 may not, and the last write may be lost at any cut.
    std::map<std::string, size_t> prossima;
    size_t tutto = SIZE_MAX;  // after the next sync of the whole file system
    for (size_t i = n; i-- > 0;) {
      const TChiamata& c = chiamate[i];
      if (c.tipo == Tipo::ForzaTutto) {
        tutto = i + 1;
        durevoleDa[i] = i + 1;
        continue;
      }
      const bool forza = c.tipo == Tipo::ForzaDati || c.tipo == Tipo::ForzaCartella;
      if (forza) {
        prossima[oggetti[i][0]] = i + 1;
        durevoleDa[i] = i + 1;
        continue;
      }
      size_t da = 0;
      for (const std::string& o : oggetti[i]) {
        const auto it = prossima.find(o);
        // A rename between two folders lasts only when both have been forced, so the later of the
        // two counts. A sync of the whole file system can still make it last sooner.
        da = std::max(da, it == prossima.end() ? SIZE_MAX : it->second);
      }
      durevoleDa[i] = std::min(da, tutto);
    }
  }
  // A fixed seed gives the same states on each run of the same program, so a failing cut can be
  // reproduced.
  std::mt19937 rng(seme);
  std::vector<TStatoCrash> out;
  for (int s = 0; s < quanti; ++s) {
    // The first state is the complete run with every call kept. The others cut anywhere from
    // before the first call to after the last, and even a cut after the last may lose calls not
    // yet forced.
    const size_t k = s == 0 ? n : std::uniform_int_distribution<size_t>(0, n)(rng);
    std::vector<bool> tieni(k, false);
    std::map<std::string, bool> tagliato;  // ordered: an object whose lost calls began
    std::map<std::string, int> quota;      // ordered: how many of an object's lost calls stay
    for (size_t i = 0; i < k; ++i) {
      if (durevoleDa[i] <= k || s == 0) {
        tieni[i] = true;
        continue;
      }
      if (modello == ModelloCrash::QualsiasiOrdine) {
        tieni[i] = (rng() & 1) != 0;
        continue;
      }
      // In order per object: each object keeps a random run from the start of what is not forced.
      bool ok = true;
      for (const std::string& o : oggetti[i]) {
        // Each object may keep 0 to 5 of its unforced calls. With a quota of 2 the first two stay
        // and the third is dropped, and from there on tagliato drops the rest, so no later
        // unforced call outlives a lost one. Calls already lasting do not use up the quota.
        if (!quota.count(o)) quota[o] = static_cast<int>(rng() % 6);
        if (tagliato[o] || quota[o] == 0) {
          tagliato[o] = true;
          ok = false;
        }
      }
      // The quotas are spent only once all the call's objects have agreed, so a rename refused by
      // one folder costs the other nothing.
      if (ok)
        for (const std::string& o : oggetti[i]) --quota[o];
      tieni[i] = ok;
    }
    TStatoCrash st;
    st.disco = prima;
    st.punto = k;
    // Kept calls are replayed in their recorded order, since the result of a write, truncation or
    // rename depends on what came before.
    for (size_t i = 0; i < k; ++i)
      if (tieni[i]) Applica(st.disco, chiamate[i]);
    out.push_back(std::move(st));
  }
  return out;
}

void RipristinaDisco(const std::string& radice, const TDisco& stato) {
  const TDisco ora = FotografaDisco(radice);
  // Files are all removed first, so names made after the photographed moment do not linger. Each
  // name is then written as a file of its own, even where two names shared one content.
  for (const auto& [p, id] : ora.nomi) unlink(p.c_str());
  // The set is sorted, so a parent folder is made before those inside it.
  for (const std::string& c : stato.cartelle) mkdir(c.c_str(), 0777);
  for (const auto& [p, id] : stato.nomi) {
    // A folder the operation made (its making is not recorded) stands where its files do.
    std::error_code e;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path(), e);
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    const auto it = stato.dati.find(id);
    if (it != stato.dati.end() && !it->second.empty()) (void)!write(fd, it->second.data(), it->second.size());
    close(fd);
  }
}

void ProssimoAvvio() {
  ModalDriver::Reset();
  RecuperaRegistrazioniInterrotte();
}

void AssestaDisco(const std::string& cartella) {
  const std::string file = Piega(cartella) + "/Assestamento.tmp";
  {
    TRegistrazione reg("Assestamento");
    ASSERT_TRUE(reg.Attiva());
    TQorFile f;
    ASSERT_TRUE(f.Create(file));
    ASSERT_TRUE(f.WriteAt(0, "x", 1));
    // The file is closed before the posting is confirmed, and the block ends the posting's object
    // before the unlink, which therefore falls outside it.
    ASSERT_TRUE(f.Close());
    ASSERT_TRUE(reg.Conferma());
  }
  unlink(file.c_str());
}

int ProvaInterruzioni(const std::string& radice, const std::function<void()>& fai,
                      const std::function<void(bool, size_t)>& controlla, int quanti) {
  return ProvaInterruzioni(radice, fai, controlla, quanti, nullptr);
}

int ProvaInterruzioni(const std::string& radice, const std::function<void()>& fai,
                      const std::function<void(bool, size_t)>& controlla, int quanti, std::string* forzature) {
  const TDisco prima = FotografaDisco(radice);
  // The station's posting counter (in its program folder, outside the tree): each state gets it as
  // it was before, since what the operation writes there comes after its journal is gone.
  const std::string contatore = Cp1252ToUtf8(JournalCounterFile(CartelleProgramma.CartellaProgramma));
  // Presence is kept apart from content, so that a file that was absent is removed again rather
  // than left empty.
  struct stat sc{};
  const bool cera = lstat(contatore.c_str(), &sc) == 0;
  const std::string contatorePrima = cera ? qortest::ReadFileBytes(contatore) : std::string();
  const auto rimettiContatore = [&](const std::string& byte, bool presente) {
    if (presente)
      qortest::WriteFileBytes(contatore, byte);
    else
      unlink(contatore.c_str());
  };
  // Beside it, the station's list of its postings begun and not ended: forced (on the station's own
  // disk) before a posting's journal gets its records, so each state gets it as the commit made it
  // then, with the entries of the operation's postings.
  const std::string aperte = giornaliaperti::FileAperte(contatore.substr(0, contatore.rfind('/')));
  const bool apertePresente = lstat(aperte.c_str(), &sc) == 0;
  const std::string apertePrima = apertePresente ? qortest::ReadFileBytes(aperte) : std::string();
  // Reads up to 8 bytes, lowest first; an absent or empty counter gives 0.
  const auto numero = [](const std::string& byte) {
    uint64_t n = 0;
    for (size_t i = 0; i < 8 && i < byte.size(); ++i) n |= static_cast<uint64_t>(static_cast<unsigned char>(byte[i])) << (8 * i);
    return n;
  };
  std::vector<TChiamata> chiamate;
  filecalls::Registra(&chiamate);
  fai();
  // The number of calls made by the time fai returned. Recording stops right after, because the
  // restores and checks below also touch files and chiamate is a local vector.
  const size_t ritorno = chiamate.size();
  filecalls::Registra(nullptr);
  const bool c_e = lstat(contatore.c_str(), &sc) == 0;
  const std::string contatoreDopo = c_e ? qortest::ReadFileBytes(contatore) : std::string();
  const bool aperteDopoPresente = lstat(aperte.c_str(), &sc) == 0;
  const std::string aperteDopo = aperteDopoPresente ? qortest::ReadFileBytes(aperte) : std::string();
  // Journals are listed once each, in order of first appearance, so that the first pairs with the
  // first posting number used, the second with the next. The name needs at least one character
  // between "Reg_" and ".jnl".
  std::vector<std::string> giornali;
  for (const TChiamata& c : chiamate) {
    const std::string nome = c.path.substr(c.path.rfind('/') + 1);
    if (nome.compare(0, 4, "Reg_") == 0 && nome.size() > 8 && nome.compare(nome.size() - 4, 4, ".jnl") == 0 &&
        std::find(giornali.begin(), giornali.end(), c.path) == giornali.end())
      giornali.push_back(c.path);
  }
  const auto rimettiAperte = [&](const std::string& byte, bool presente) {
    if (presente)
      qortest::WriteFileBytes(aperte, byte);
    else
      unlink(aperte.c_str());
  };
  rimettiAperte(apertePrima, apertePresente);
  // A counter going from 41 to 43 means postings 42 and 43, entered with the first and second
  // journal found. A number with no journal of its own gets a placeholder name. The list is then
  // read back as the content that every state receives.
  for (uint64_t n = numero(contatorePrima) + 1, i = 0; c_e && n <= numero(contatoreDopo); ++n, ++i)
    giornaliaperti::Apri(aperte, n, i < giornali.size() ? giornali[i] : std::string("Reg_.jnl"));
  const bool aperteDurantePresente = lstat(aperte.c_str(), &sc) == 0;
  const std::string aperteDurante = aperteDurantePresente ? qortest::ReadFileBytes(aperte) : std::string();
  const int forzate = ContaForzature(chiamate);
  if (forzature) *forzature = DescriviForzature(prima, chiamate);
  for (const auto modello : {ModelloCrash::Ordinato, ModelloCrash::QualsiasiOrdine}) {
    for (const TStatoCrash& st : StatiDopoInterruzione(prima, chiamate, modello, quanti, 125)) {
      SCOPED_TRACE("modello " + std::to_string(static_cast<int>(modello)) + ", interrotto dopo " +
                   std::to_string(st.punto) + " di " + std::to_string(chiamate.size()) + " chiamate");
      // All three are put back before each check, because the check before it may have changed the
      // tree, the counter or the list.
      RipristinaDisco(radice, st.disco);
      rimettiContatore(contatorePrima, cera);
      rimettiAperte(aperteDurante, aperteDurantePresente);
      // The first argument is true when the cut falls after the operation had returned, so the
      // check can tell a finished operation from one still under way.
      controlla(st.punto >= ritorno, st.punto);
      // Stops at the first state that fails, leaving the tree as the check left it, while the
      // counter and the list get their content from after the operation.
      if (::testing::Test::HasFailure()) {
        rimettiContatore(contatoreDopo, c_e);
        rimettiAperte(aperteDopo, aperteDopoPresente);
        return forzate;
      }
    }
  }
  // The disk as the operation left it, for what the test does next.
  RipristinaDisco(radice, StatiDopoInterruzione(prima, chiamate, ModelloCrash::Ordinato, 1, 125).front().disco);
  rimettiContatore(contatoreDopo, c_e);
  rimettiAperte(aperteDopo, aperteDopoPresente);
  return forzate;
}

}  // namespace qortest
