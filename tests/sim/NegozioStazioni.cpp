// The simulator's second station: a second copy of the program on the same data folder, in network
// use (the main station is 1, this one 2), with its own program folder and its own loaded
// archives. It is a child process forked at each run's start with the program's state as it was
// then; the run drives it one command at a time over two pipes and waits for each answer, so which
// station acts at each step, and every interleaving of a window's opening and its save, comes from
// the seed and never from timing (the same seed gives the same files).
//
// "postazione apre": at the second station an element window opened ("Modifica") on an agent or on
// an element of the structure roads (sim/NegozioStruttura.cpp), a value typed in a field found by
// its name, and the window left open; or "Lista conti" opened and a new account typed into its
// first free row; or "Codici Movimento" opened and a receipt code typed; or the counter sale
// opened with a line of an item of the structure roads. The main station goes on with any road
// meanwhile (a structure step, "Lista conti" and "codici movimento" among them).
// "postazione salva": the window held open saved (OK, or the counter's "Aggiorna"). Sound: the
// save writes what was typed, by the field's name, and nothing else (every other field as the
// record holds it at the save, every other element, account and code as it is; the sale's stock
// taken off the item's "Quantità Attuale"), or writes nothing and says so.
// "postazione nuovo": a new client typed by its fields' names at the second station.
// "codici movimento": a receipt code added to "Codici Movimento" at the main station.
//
// The invariant "nessuna modifica persa (postazioni)": after a save at either station every change
// typed at either is there, or the station that lost it was told.
#include <fcntl.h>
#include <poll.h>

#include "archive/qoglPnot.h"
#include "cashjournal/qpCodMov.h"
#include "cashjournal/qpCodMovForm.h"
#include "cashjournal/qpconti.h"
#include "cashjournal/qpcontiForm.h"
#include "common/qoGlobMu.h"
#include "countersale/qoVenDet.h"
#include "countersale/qoVenDetForm.h"
#include "masterdata/qoinseriOp.h"
#include "sim/Negozio.h"
#include "support/Processi.h"

namespace Simulatore_test {

namespace NegozioStazioni {

namespace fs = std::filesystem;

// One line each way; the fields of a command and of an answer are separated by tabs.
bool ScriviRiga(int fd, std::string riga) {
  riga += "\n";
  const char* p = riga.data();
  size_t resto = riga.size();
  while (resto > 0) {
    const ssize_t n = write(fd, p, resto);
    if (n <= 0) return false;
    p += n, resto -= static_cast<size_t>(n);
  }
  return true;
}
// A line read; the parent waits at most a minute (a station that never answers is a break, not a
// hang), the child for ever.
bool LeggiRiga(int fd, std::string& riga, int attesa = -1) {
  riga.clear();
  for (char c;;) {
    if (attesa >= 0) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, attesa) <= 0) return false;
    }
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    riga += c;
  }
}
std::vector<std::string> Campi(const std::string& riga) {
  std::vector<std::string> v;
  std::istringstream s(riga);
  for (std::string x; std::getline(s, x, '\t');) v.push_back(x);
  return v;
}
std::string Piatto(std::string t) {
  for (char& c : t)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return t;
}

RecArchivio* Archivio(char a) { return a == 'A' ? ArchArticoli : ArchClienti; }

// A receipt code typed into the first free row of "Codici Movimento": false when none is free.
bool ScriviCodice(TFormpCodMov& f, const std::string& codice, const std::string& descrizione) {
  TStringGrid& g = f.StringGrid1e;
  for (int r = 1; r < g.RowCount; ++r)
    if (TogliSpazi(g.Cells(0, r)).empty() && TogliSpazi(g.Cells(1, r)).empty()) {
      g.Row = r;
      g.Cells(0, r) = codice;
      g.Cells(1, r) = descrizione;
      f.CodiciModificati = true;
      return true;
    }
  return false;
}
// The active account's code table as its file holds it: code -> description.
std::map<std::string, std::string> Codici() {
  std::map<std::string, std::string> v;
  CaricaListaCodici(PercorsoCodici(), true);
  for (const RecCodMov& c : PrimaNota.ListaCodMov) v[TogliSpazi(c.Codice)] = TogliSpazi(c.Descrizione);
  LiberaListaCodici();
  return v;
}
// What a save of a table changed against what it should have: every row as it was just before the
// save, the typed one added; empty when so.
std::string TabellaDiversa(const std::map<std::string, std::string>& prima, const std::map<std::string, std::string>& dopo,
                           const std::string& codice, const std::string& descrizione) {
  std::map<std::string, std::string> attesa = prima;
  attesa[codice] = descrizione;
  std::string t;
  for (const auto& [k, d] : attesa) {
    auto it = dopo.find(k);
    if (it == dopo.end()) t += " il codice " + k + " \"" + d + "\" manca";
    else if (it->second != d) t += " il codice " + k + " è \"" + it->second + "\", era \"" + d + "\"";
  }
  for (const auto& [k, d] : dopo)
    if (!attesa.count(k)) t += " il codice " + k + " \"" + d + "\" non era nella tabella";
  return t;
}

// --- The child: the second station. -------------------------------------------------------------

// What the station showed since `domande` questions and messages and `errori` bytes of its error
// log: one line.
std::string Mostrato(size_t domande, size_t errori) {
  std::string t;
  const std::vector<std::string> d = qortest::Domande();
  for (size_t i = domande; i < d.size(); ++i) t += (t.empty() ? "" : " | ") + d[i];
  const std::string log = qortest::ReadFileBytes(PercorsoLogErrori());
  if (log.size() > errori) t += (t.empty() ? "" : " | ") + log.substr(errori);
  return Piatto(t);
}

struct Figlio {
  int in, out;
  size_t domande = 0, errori = 0;

  void Segna() {
    domande = qortest::Domande().size();
    errori = qortest::ReadFileBytes(PercorsoLogErrori()).size();
  }
  void Rispondi(const std::string& esito) { ScriviRiga(out, esito + "\t" + Mostrato(domande, errori)); }
  // The next command while a window is open: "salva" or anything else (given up); the run's end
  // ends the station there.
  bool Salva() {
    std::string c;
    if (!LeggiRiga(in, c) || c == "fine") _exit(0);
    const std::vector<std::string> v = Campi(c);
    if (v.size() > 1) {
      SetClock(std::stod(v[0]));
      AggiornaDataOggi();
    }
    Segna();
    return v.size() > 1 && v[1] == "salva";
  }

  // An element window opened, a value typed by the field's name, held open until the next command.
  void Elemento(const std::vector<std::string>& v) {
    if (v.size() < 5) return Rispondi("errore");
    RecArchivio* a = Archivio(v[1][0]);
    // The menu's entry: what another station changed is loaded again.
    CaricaArchiviTipo(a->TipoArc7);
    SimulatoreTest::MostraCampi(a);
    ELEM* e = TrovaElementoCodice(a->PE, std::stoi(v[2]));
    if (!e) return Rispondi("assente");
    bool aperta = false, salvato = false;
    qortest::Script<TFormInser>([&](TFormInser& f) {
      const int n = SimulatoreTest::CampoPerNome(a, v[3]);
      const int r = n > 0 ? f.RigaCampo(n) : -1;
      aperta = true;
      if (r < 0) {
        Rispondi("senza campo");
        f.ModalResult = mrCancel;
        return;
      }
      f.StringGridk2.Row = r;
      f.StringGridk2.Cells(2, r) = v[4];
      Rispondi("aperta");
      if (Salva()) {
        f.Modificato = true;
        f.BitBtn1.Click();
        salvato = f.ModalResult != mrNone;
      }
      if (!salvato) {
        f.Modificato = false;
        f.ModalResult = mrCancel;
      }
    });
    qortest::Rispondi(true, -1);
    ApriElemento(a, e, ModoElemModifica, false);
    ModalDriver::Reset();
    Rispondi(!aperta ? "non aperta" : salvato ? "salvato" : "non salvato");
  }

  // A new element typed by its fields' names ("name=value" after the archive).
  void Nuovo(const std::vector<std::string>& v) {
    if (v.size() < 2) return Rispondi("errore");
    RecArchivio* a = Archivio(v[1][0]);
    CaricaArchiviTipo(a->TipoArc7);
    SimulatoreTest::MostraCampi(a);
    qortest::Script<TFormInser>([&](TFormInser& f) {
      f.CheckBox4.Checked = false;
      for (size_t i = 2; i < v.size(); ++i) {
        const size_t uguale = v[i].find('=');
        if (uguale == std::string::npos) continue;
        const int r = f.RigaCampo(SimulatoreTest::CampoPerNome(a, v[i].substr(0, uguale)));
        if (r < 0) continue;
        f.StringGridk2.Row = r;
        f.StringGridk2.Cells(2, r) = v[i].substr(uguale + 1);
      }
      f.Modificato = true;
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    InserisciElemento(a, false, true, false, false);
    ModalDriver::Reset();
    Rispondi("fatto");
  }

  // "Lista conti" opened, a new account typed into the first row without one, held open.
  void Conti(const std::vector<std::string>& v) {
    if (v.size() < 2) return Rispondi("errore");
    bool aperta = false, salvato = false;
    qortest::Script<TFormpConti>([&](TFormpConti& f) {
      aperta = true;
      int riga = 0;
      for (int r = 1; r < f.StringGrid1.RowCount && !riga; ++r)
        if (TogliSpazi(f.StringGrid1.Cells(1, r)).empty()) riga = r;
      if (!riga) {
        Rispondi("piena");
        f.Modificato = false;
        f.BitBtn_Annulla.Click();
        return;
      }
      f.StringGrid1.Row = riga;
      f.StringGrid1.Cells(1, riga) = v[1];
      Rispondi("aperta\t" + std::to_string(riga));
      if (Salva()) {
        f.Modificato = true;
        f.BitBtn_Ok.Click();
        salvato = f.ModalResult == mrOk;
      }
      if (!salvato) {
        f.Modificato = false;
        f.BitBtn_Annulla.Click();
      }
    });
    qortest::Rispondi(true, -1);
    ModificaListaConti();
    ModalDriver::Reset();
    Rispondi(!aperta ? "non aperta" : salvato ? "salvato" : "non salvato");
  }

  // "Codici Movimento" opened, a receipt code typed into the first free row, held open.
  void Codici(const std::vector<std::string>& v) {
    if (v.size() < 3) return Rispondi("errore");
    bool aperta = false, salvato = false;
    qortest::Script<TFormpCodMov>([&](TFormpCodMov& f) {
      aperta = true;
      if (!ScriviCodice(f, v[1], v[2])) {
        Rispondi("piena");
        f.CodiciModificati = false;
        f.BitBtn2.Click();
        return;
      }
      Rispondi("aperta");
      if (Salva()) {
        f.BitBtn1.Click();
        salvato = f.CodiciSalvati;
      }
      if (!salvato) {
        f.CodiciModificati = false;
        f.BitBtn2.Click();
      }
    });
    qortest::Rispondi(true, -1);
    ApriCodiciMovimento(false);
    ModalDriver::Reset();
    Rispondi(!aperta ? "non aperta" : salvato ? "salvato" : "non salvato");
  }

  // The counter sale opened, one line typed by the item's code, held open; "Aggiorna" posts it.
  void Banco(const std::vector<std::string>& v) {
    if (v.size() < 5) return Rispondi("errore");
    bool aperta = false, salvato = false;
    qortest::Script<TFormVenDet>([&](TFormVenDet& f) {
      aperta = true;
      const int r = ContaRigheVendita(f) + 1;
      f.JvSg.Cells(cvCodice, r) = v[1];
      f.JvSg.Cells(cvDescrizione, r) = v[2];
      f.JvSg.Cells(cvQuantita, r) = v[3];
      f.JvSg.Cells(cvPrezzo, r) = v[4];
      f.JvSg.Cells(cvIva, r) = "22";
      bool errore = false;
      CalcolaImportoRigaGriglia(f, r, errore);
      CalcolaTotaliVendita(f);
      Rispondi("aperta");
      if (Salva()) {
        f.Button_Aggiorna.Click();
        salvato = ContaRigheVendita(f) == 0;
      }
      if (f.ModalResult != mrNone) return;
      for (int i = 1; i < f.JvSg.RowCount(); ++i) f.JvSg.Cells(cvCodice, i) = f.JvSg.Cells(cvDescrizione, i) = "";
      f.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    ApriVenditaDettaglio(true);
    ModalDriver::Reset();
    Rispondi(!aperta ? "non aperta" : salvato ? "salvato" : "non salvato");
  }

  [[noreturn]] void Corre() {
    for (std::string riga;;) {
      if (!LeggiRiga(in, riga)) _exit(0);
      const std::vector<std::string> v = Campi(riga);
      if (v.empty() || v[0] == "fine") _exit(0);
      // Each command carries the main station's clock: both stations live the same day.
      SetClock(std::stod(v[0]));
      AggiornaDataOggi();
      Segna();
      const std::vector<std::string> c(v.begin() + 1, v.end());
      if (c.empty()) Rispondi("errore");
      else if (c[0] == "elemento") Elemento(c);
      else if (c[0] == "nuovo") Nuovo(c);
      else if (c[0] == "conti") Conti(c);
      else if (c[0] == "codici") Codici(c);
      else if (c[0] == "banco") Banco(c);
      else Rispondi("sconosciuto");
    }
  }
};

}  // namespace NegozioStazioni

// --- The main station's side. ---------------------------------------------------------------------

void SimulatoreTest::PreparaStazioni() {
  using namespace NegozioStazioni;
  if (imp.postazioni < 2) return;
  // Both stations in network use on the data folder; this one is the main station.
  Rete.MultiUtenteOk = true;
  Rete.NumeroPostazioni = 3;
  Rete.NumPostazione = 1;
  Rete.PrimaPostazioneOk = true;
  ASSERT_TRUE(CreaRecMultiUt());
  AzzeraFileBloccati();
  // The second station's own program folder, set up as this one's.
  const std::string cartella = dir + "Postazione2/";
  fs::create_directories(cartella);
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) fs::copy_file(e.path(), cartella + e.path().filename().string(), fs::copy_options::overwrite_existing);
  int verso[2], da[2];
  ASSERT_EQ(pipe(verso), 0);
  ASSERT_EQ(pipe(da), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(verso[1]);
    close(da[0]);
    ImpostaCartellaProgramma(cartella);
    Rete.NumPostazione = 2;
    Rete.PrimaPostazioneOk = false;
    AzzeraSlotForzati();
    ModalDriver::Reset();
    Figlio f{verso[0], da[1]};
    f.Corre();
  }
  close(verso[0]);
  close(da[1]);
  // The main station's rebuilds in children of their own must not hold the pipes open.
  fcntl(verso[1], F_SETFD, FD_CLOEXEC);
  fcntl(da[0], F_SETFD, FD_CLOEXEC);
  stazione2_ = {pid, verso[1], da[0]};
}

void SimulatoreTest::FermaStazioni() {
  using namespace NegozioStazioni;
  if (stazione2_.pid <= 0) return;
  ScriviRiga(stazione2_.verso, "fine");
  close(stazione2_.verso);
  close(stazione2_.da);
  qortest::EsitoFiglio(stazione2_.pid);
  stazione2_ = {};
  Rete.MultiUtenteOk = false;
}

std::vector<std::string> SimulatoreTest::Postazione2Comando(const std::string& comando) {
  using namespace NegozioStazioni;
  std::ostringstream oggi;
  oggi.precision(17);
  oggi << m.oggi;
  std::string risposta;
  if (stazione2_.pid <= 0 || !ScriviRiga(stazione2_.verso, oggi.str() + "\t" + comando) ||
      !LeggiRiga(stazione2_.da, risposta, 60000)) {
    m.rotture.push_back({0, "nessuna modifica persa (postazioni)", "la postazione 2 non risponde a \"" + comando + "\""});
    if (stazione2_.pid > 0) kill(stazione2_.pid, SIGKILL);
    qortest::EsitoFiglio(stazione2_.pid);
    stazione2_ = {};
    return {"morta", ""};
  }
  std::vector<std::string> v = Campi(risposta);
  while (v.size() < 2) v.push_back("");
  return v;
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniStazioni() {
  using namespace NegozioStazioni;
  std::vector<Operazione> v;
  // A window opened at the second station and left open: an element's (an agent's, or one the
  // structure roads made) with a value typed by its field's name, or "Lista conti" with a new account.
  v.push_back({"postazione apre", imp.postazioni == 2 ? 12 : 0,
               [this](Dado& d) -> std::optional<Passo> {
                 if (!m.staz.aperta.empty() || stazione2_.pid <= 0) return std::nullopt;
                 const int k = d.Intero(1, 10);
                 if (k <= 3) return Passo{"postazione apre", {"conti", "Conto Postazione " + std::to_string(++m.staz.contiDati)}};
                 std::vector<std::string> articoli;
                 for (const auto& [nome, el] : m.staz.digitati)
                   if (nome[0] == 'S' && el.campi.count("Codice")) articoli.push_back(nome);
                 if (k <= 5 && !articoli.empty() && d.Moneta(50)) {
                   const std::string a = articoli[static_cast<size_t>(d.Intero(0, static_cast<int>(articoli.size()) - 1))];
                   return Passo{"postazione apre", {"banco", a, std::to_string(d.Intero(1, 3))}};
                 }
                 if (k <= 5) {
                   const int n = ++m.staz.codiciDati;
                   return Passo{"postazione apre", {"codici", "E9" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n),
                                                    "Incasso Postazione " + std::to_string(n)}};
                 }
                 std::vector<std::string> nomi;
                 for (const AgenteIniziale& a : kAgenti) nomi.push_back(a.codice);
                 for (const auto& [k, el] : m.staz.digitati)
                   if (k[0] == 'S' || k[0] == 'T') nomi.push_back(k);
                 const std::string nome = nomi[static_cast<size_t>(d.Intero(0, static_cast<int>(nomi.size()) - 1))];
                 const char arch = nome[0] == 'S' ? 'A' : 'C';
                 std::vector<std::string> campi = m.staz.campiPropri[arch];
                 campi.push_back(arch == 'A' ? "Descrizione" : "Città");
                 const std::string campo = campi[static_cast<size_t>(d.Intero(0, static_cast<int>(campi.size()) - 1))];
                 return Passo{"postazione apre", {"elemento", nome, campo, "P2 " + std::to_string(d.Intero(1, 999))}};
               },
               [this](const Passo& p) {
                 if (!m.staz.aperta.empty() || stazione2_.pid <= 0 || p.arg.size() < 2) return false;
                 std::string comando;
                 if (p.arg[0] == "conti") {
                   comando = "conti\t" + p.arg[1];
                 } else if (p.arg[0] == "banco") {
                   auto it = m.staz.digitati.find(p.arg[1]);
                   if (p.arg.size() < 3 || it == m.staz.digitati.end() || !it->second.campi.count("Codice")) return false;
                   const auto& c = it->second.campi;
                   comando = "banco\t" + c.at("Codice") + "\t" + (c.count("Descrizione") ? c.at("Descrizione") : "") + "\t" +
                             p.arg[2] + "\t10";
                 } else if (p.arg[0] == "codici") {
                   if (p.arg.size() < 3) return false;
                   comando = "codici\t" + p.arg[1] + "\t" + p.arg[2];
                 } else {
                   if (p.arg.size() < 4) return false;
                   char arch = 'C';
                   int32_t codice = 0;
                   for (const AgenteIniziale& a : kAgenti)
                     if (p.arg[1] == a.codice) codice = a.interno;
                   if (auto it = m.staz.digitati.find(p.arg[1]); it != m.staz.digitati.end())
                     arch = it->second.archivio, codice = it->second.codice;
                   if (!codice || !CampoPerNome(NegozioStazioni::Archivio(arch), p.arg[2])) return false;
                   comando = std::string("elemento\t") + arch + "\t" + std::to_string(codice) + "\t" + p.arg[2] + "\t" + p.arg[3];
                 }
                 const std::vector<std::string> r = Postazione2Comando(comando);
                 if (r[0].rfind("aperta", 0) != 0)
                   return NonFatto("postazione 2, " + p.Testo() + ": la finestra non si è aperta (" + r[0] + ") " + r[1]);
                 m.staz.aperta = p.arg[0];
                 m.staz.apertaArg = p.arg;
                 return true;
               },
               false});
  // The window held open at the second station saved.
  v.push_back({"postazione salva", imp.postazioni == 2 ? 5 : 0,
               [this](Dado&) -> std::optional<Passo> {
                 if (m.staz.aperta.empty()) return std::nullopt;
                 return Passo{"postazione salva", {}};
               },
               [this](const Passo&) { return SalvaPostazione2(); }, false});
  // A receipt code added to "Codici Movimento" at the main station, OK: the table holds every row
  // it held and the new one (another station's window may be open on it meanwhile).
  v.push_back({"codici movimento", 2,
               [this](Dado&) -> std::optional<Passo> {
                 const int n = ++m.staz.codiciDati;
                 return Passo{"codici movimento", {"E8" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n),
                                                   "Incasso Sede " + std::to_string(n)}};
               },
               [this](const Passo& p) {
                 if (p.arg.size() < 2) return false;
                 const auto prima = Codici();
                 if (prima.count(p.arg[0])) return false;
                 bool salvato = false;
                 qortest::Script<TFormpCodMov>([&](TFormpCodMov& f) {
                   if (ScriviCodice(f, p.arg[0], p.arg[1])) {
                     f.BitBtn1.Click();
                     salvato = f.CodiciSalvati;
                   }
                   if (!salvato) {
                     f.CodiciModificati = false;
                     f.BitBtn2.Click();
                   }
                 });
                 qortest::Rispondi(true, -1);
                 ApriCodiciMovimento(false);
                 ModalDriver::Reset();
                 const auto dopo = Codici();
                 if (!salvato || prima == dopo) return NonFatto("\"Codici Movimento\", " + p.Testo() + ": nulla è stato salvato");
                 const std::string diverso = TabellaDiversa(prima, dopo, p.arg[0], p.arg[1]);
                 if (!diverso.empty())
                   m.rotture.push_back({0, "nessuna modifica persa (postazioni)", "\"Codici Movimento\" salvati:" + diverso});
                 return true;
               }});
  // A new element typed at the second station by its fields' names.
  v.push_back({"postazione nuovo", imp.postazioni == 2 ? 2 : 0,
               [this](Dado& d) -> std::optional<Passo> {
                 if (!m.staz.aperta.empty() || stazione2_.pid <= 0) return std::nullopt;
                 const std::string n = std::to_string(m.staz.nuovi + 1);
                 Passo p{"postazione nuovo", {"C", "T" + n, "Ragione Sociale=Cliente Postazione " + n,
                                              "Città=Citta " + std::to_string(d.Intero(1, 99))}};
                 for (const std::string& c : m.staz.campiPropri['C']) p.arg.push_back(c + "=" + c.substr(0, 3) + n);
                 return p;
               },
               [this](const Passo& p) {
                 if (!m.staz.aperta.empty() || stazione2_.pid <= 0) return false;
                 return ElementoPerNome(p, true);
               }});
  return v;
}

bool SimulatoreTest::SalvaPostazione2() {
  using namespace NegozioStazioni;
  if (m.staz.aperta.empty()) return false;
  const std::vector<std::string> a = m.staz.apertaArg;
  m.staz.aperta.clear();
  m.staz.apertaArg.clear();
  if (a[0] == "conti") {
    const std::vector<std::string> prima = DescrizioniConti();
    const std::vector<std::string> r = Postazione2Comando("salva");
    const std::vector<std::string> dopo = DescrizioniConti();
    // Every account as the main station left it, the new one in a row that had none.
    std::string diverso;
    int nuovo = 0;
    for (size_t i = 0; i < std::max(prima.size(), dopo.size()); ++i) {
      const std::string x = i < prima.size() ? TogliSpazi(prima[i]) : "", y = i < dopo.size() ? TogliSpazi(dopo[i]) : "";
      if (x == y) continue;
      if (x.empty() && y == a[1] && !nuovo) {
        nuovo = static_cast<int>(i) + 1;
        continue;
      }
      diverso += " conto N. " + std::to_string(i + 1) + " \"" + y + "\", era \"" + x + "\"";
    }
    if (!nuovo && r[1].empty()) diverso += " il conto \"" + a[1] + "\" digitato non c'è (" + r[0] + ")";
    if (!diverso.empty())
      m.rotture.push_back({0, "nessuna modifica persa (postazioni)", "\"Lista conti\" salvata alla postazione 2:" + diverso +
                                                                          (r[1].empty() ? "" : "; messaggi: " + r[1])});
    if (nuovo) m.strum.contiPropri.insert(nuovo);
    return true;
  }
  if (a[0] == "banco") {
    // The sold item's stock by name down by the quantity; of its fields only those a sale posts
    // may change; every other item as it was.
    auto it = m.staz.digitati.find(a[1]);
    if (it == m.staz.digitati.end()) return false;
    const int32_t codice = it->second.codice;
    const Disco prima = LeggiDisco('A');
    const std::vector<std::string> r = Postazione2Comando("salva");
    const Disco dopo = LeggiDisco('A');
    std::string diverso;
    if (r[0] != "salvato") {
      if (r[1].empty()) diverso = " la vendita non è stata registrata e nulla è stato detto (" + r[0] + ")";
      if (prima.elementi != dopo.elementi) diverso += " l'archivio è cambiato";
    } else {
      static const std::set<std::string> kPostati = {"Quantità Attuale", "Magazzino 1", "Magazzino 2", "Venduto Quantità",
                                                     "Venduto Valore", "Prezzo Medio Vendita", "Venduto medio giornaliero",
                                                     "Data Prima Vendita", "Data Ultima Vendita"};
      for (const auto& [c, campi] : prima.elementi) {
        auto d = dopo.elementi.find(c);
        if (d == dopo.elementi.end()) {
          diverso += " l'elemento " + std::to_string(c) + " non c'è più";
          continue;
        }
        for (const auto& [nome, valore] : campi) {
          auto x = d->second.find(nome);
          const std::string ora = x == d->second.end() ? "(assente)" : x->second;
          if (c == codice && nome == "Quantità Attuale") {
            bool e1 = false, e2 = false;
            const double attesa = LeggiNumero(valore, 14, e1) - std::stod(a[2]), letta = LeggiNumero(ora, 14, e2);
            if (e2 || !Uguali(attesa, letta))
              diverso += " " + a[1] + " \"Quantità Attuale\" " + ora + ", la vendita dà " + Numero(attesa);
          } else if (ora != valore && !(c == codice && kPostati.count(nome))) {
            diverso += " elemento " + std::to_string(c) + (c == codice ? " (" + a[1] + ")" : "") + " \"" + nome + "\" \"" + ora +
                       "\", era \"" + valore + "\"";
          }
        }
      }
    }
    if (!diverso.empty())
      m.rotture.push_back({0, "nessuna modifica persa (postazioni)", "vendita al banco alla postazione 2 di " + a[2] + " " +
                                                                          a[1] + ":" + diverso + (r[1].empty() ? "" : "; messaggi: " + r[1])});
    return true;
  }
  if (a[0] == "codici") {
    const auto prima = Codici();
    const std::vector<std::string> r = Postazione2Comando("salva");
    const auto dopo = Codici();
    std::string diverso = prima == dopo ? (r[1].empty() ? " nulla è stato scritto e nulla è stato detto (" + r[0] + ")" : "")
                                        : TabellaDiversa(prima, dopo, a[1], a[2]);
    if (!diverso.empty())
      m.rotture.push_back({0, "nessuna modifica persa (postazioni)", "\"Codici Movimento\" salvati alla postazione 2:" + diverso +
                                                                          (r[1].empty() ? "" : "; messaggi: " + r[1])});
    return true;
  }
  // An element window: the value typed in the field of its name, nothing else changed.
  const std::string& nome = a[1];
  char arch = 'C';
  int32_t codice = 0;
  for (const AgenteIniziale& x : kAgenti)
    if (nome == x.codice) codice = x.interno;
  if (auto it = m.staz.digitati.find(nome); it != m.staz.digitati.end()) arch = it->second.archivio, codice = it->second.codice;
  const Disco prima = LeggiDisco(arch);
  const std::vector<std::string> r = Postazione2Comando("salva");
  const Disco dopo = LeggiDisco(arch);
  const bool scritto = prima.elementi != dopo.elementi;
  std::string diverso;
  if (!scritto) {
    // Nothing written: sound only when the station said so (the user can type it again).
    if (r[1].empty()) diverso = " nulla è stato scritto e nulla è stato detto (" + r[0] + ")";
  } else {
    for (const auto& [c, campi] : prima.elementi) {
      std::map<std::string, std::string> attesi = campi;
      if (c == codice) attesi[a[2]] = a[3];
      const std::string t = DigitatiDiversi(dopo, arch, c, attesi);
      if (!t.empty()) {
        diverso += " elemento " + std::to_string(c) + (c == codice ? " (" + nome + ")" : "") + ":" + t;
        break;
      }
    }
    if (dopo.elementi.size() != prima.elementi.size())
      diverso += " " + std::to_string(dopo.elementi.size()) + " elementi, prima " + std::to_string(prima.elementi.size());
  }
  if (!diverso.empty())
    m.rotture.push_back({0, "nessuna modifica persa (postazioni)", "postazione 2, " + nome + " \"" + a[2] + "\" = \"" + a[3] +
                                                                        "\" salvato:" + diverso +
                                                                        (r[1].empty() ? "" : "; messaggi: " + r[1])});
  if (scritto) {
    ElementoDigitato& el = m.staz.digitati[nome];
    el.archivio = arch;
    el.codice = codice;
    el.campi[a[2]] = a[3];
  }
  return true;
}

}  // namespace Simulatore_test
