// The simulator's roads: the structure of the items and clients archives changed in use, and the
// elements typed after it.
//
// "struttura": at the main station, a step of the structure editor ("Modifica Struttura
// Archivio", its window's OK) on the items or the clients: a free field added at a drawn position
// ("Reparto 3"), a field moved from where it is to another position, or a field these roads added
// deleted ("Confermi cancellazione campo": "Sì"). Every element, every value, stays in the field of
// its name; the archive's options (the automatic code and barcode, the duplicate check, the sort
// fields) name the same fields by name as before.
// "elemento struttura": a new item ("S1") or client ("T2") typed in the element window by the
// fields' names: the code and description, or the name and a town, and a value in every field
// these roads added.
//
// The invariant "elementi come digitati": every element these roads (or the second station,
// sim/NegozioStazioni.cpp) typed holds each value in the field of its name, whatever its number
// now, and a new one no value anywhere else; each archive option that names a field (the automatic
// code and barcode, the duplicate check, the sort fields) names the field it named at the start, by
// name; after a structure step every element holds what it held, field by name.
#include <algorithm>

#include "archive/qoArcDef.h"
#include "archive/qoArcStr.h"
#include "masterdata/qoinseriOp.h"
#include "shell/qoArchst.h"
#include "shell/qoArchstForm.h"
#include "sim/Negozio.h"

namespace Simulatore_test {

namespace NegozioStruttura {

RecArchivio* Archivio(char a) { return a == 'A' ? ArchArticoli : ArchClienti; }
std::string NomeArchivio(char a) { return a == 'A' ? "ARTICOLI" : "CLIENTI"; }

template <typename T>
const T& Scegli(Dado& d, const std::vector<T>& v) {
  return v[static_cast<size_t>(d.Intero(0, static_cast<int>(v.size()) - 1))];
}

// The free names the steps add, as a shop names a field of its own.
const char* const kNomi[] = {"Reparto", "Zona", "Cod. Fornitore", "Scaffale", "Note Interne", "Settore"};

}  // namespace NegozioStruttura

int SimulatoreTest::CampoPerNome(RecArchivio* a, const std::string& nome) {
  if (!a) return 0;
  for (int i = 1; i <= a->Arita; ++i)
    if (TogliSpazi(a->DatiCampi[static_cast<size_t>(i)].NomeCampo) == nome) return i;
  return 0;
}

SimulatoreTest::Disco SimulatoreTest::LeggiDisco(char arch) {
  using namespace NegozioStruttura;
  Disco d;
  // The layout and the records as the files hold them now, whatever any station has loaded.
  RecArchivio a;
  a.TipoArc7 = arch == 'A' ? AArticoli78 : AClienti7;
  a.DAT.TipoArchArticoliOk = arch == 'A';
  if (!CaricaArchivio(&a, NomeArchivio(arch), false, false)) return d;
  LoadDatiArchMulti(&a);
  d.letto = true;
  for (int i = 1; i <= a.Arita; ++i) d.nomi.push_back(TogliSpazi(a.DatiCampi[static_cast<size_t>(i)].NomeCampo));
  auto nome = [&](int n) { return n >= 1 && n <= a.Arita ? d.nomi[static_cast<size_t>(n - 1)] : std::string(); };
  const REC_DATILOC& o = a.DAT;
  if (o.InserCodAutoOk) d.opzioni["codice automatico"] = nome(o.NUMC_CODICE_AUT);
  if (o.InsCodBarAutoOk) d.opzioni["codice a barre automatico"] = nome(o.NumCCodBarAuto);
  if (o.ContrDuplInserOk || o.ContrDuplFinalOk) d.opzioni["controllo doppi"] = nome(o.CAMPO_EL_CONTR);
  if (o.TP_ORDINA_AUTO) {
    d.opzioni["primo campo d'ordine"] = nome(o.N1CAMPO_ORDINA);
    d.opzioni["secondo campo d'ordine"] = nome(o.N2CAMPO_ORDINA);
  }
  for (ELEM* e = a.PE; e; e = e->Psucc) {
    auto& v = d.elementi[e->CodiceInt];
    for (int i = 1; i <= a.Arita; ++i) {
      std::string x;
      EstraiCampoRecordTrim(&a, e->STR_ELEM.s, i, x);
      v[d.nomi[static_cast<size_t>(i - 1)]] = x;
    }
  }
  LiberaElementi(&a);
  return d;
}

void SimulatoreTest::PreparaStruttura() {
  // The program finds a predefined field by its name in force ("NAME.NCD"): the fixture links
  // its fields by number, so the names in force are made theirs, and a station that loads the
  // archive again (after a structure step, or another station's save) links the same fields.
  for (RecArchivio* a : {ArchArticoli, ArchClienti}) {
    const auto corr = a->DAT.CorrCampiDef;
    for (int d = 1; d <= MaxNomiCampiDef; ++d) {
      std::string& nome = a->NomeCampiDef[static_cast<size_t>(d)];
      const int n = corr[static_cast<size_t>(d)];
      if (n > 0)
        nome = TogliSpazi(a->DatiCampi[static_cast<size_t>(n)].NomeCampo);
      else if (TrovaCampoDaNomeDef(a, d) > 0)
        nome.clear();  // a built-in name one of the fixture's other fields happens to carry
    }
    SaveNomeCampiDef(a);
  }
  // What the options name at the start, by name: no step may make them name another field.
  for (char arch : {'A', 'C'}) {
    m.staz.opzioni[arch] = LeggiDisco(arch).opzioni;
    if (std::getenv("QOR_SIM_TRACE"))
      for (const auto& [o, n] : m.staz.opzioni[arch]) std::fprintf(stderr, "opzione %c: %s = %s\n", arch, o.c_str(), n.c_str());
  }
}

std::string SimulatoreTest::DigitatiDiversi(const Disco& d, char arch, int32_t codice,
                                            const std::map<std::string, std::string>& campi) {
  auto it = d.elementi.find(codice);
  if (it == d.elementi.end()) return "non c'è più";
  std::string t;
  for (const auto& [nome, valore] : campi) {
    auto c = it->second.find(nome);
    if (c == it->second.end())
      t += " campo \"" + nome + "\" assente (digitato \"" + valore + "\")";
    else if (c->second != valore) {
      t += " campo \"" + nome + "\" \"" + c->second + "\", digitato \"" + valore + "\"";
      // Where the value went, by name.
      if (!valore.empty())
        for (const auto& [altro, v] : it->second)
          if (v == valore && altro != nome) t += " (è in \"" + altro + "\")";
    }
  }
  (void)arch;
  return t;
}

std::vector<SimulatoreTest::Operazione> SimulatoreTest::OperazioniStruttura() {
  using namespace NegozioStruttura;
  std::vector<Operazione> v;

  // A step of the structure editor at the main station.
  v.push_back({"struttura", 4,
               [this](Dado& d) -> std::optional<Passo> {
                 const char arch = d.Moneta(50) ? 'A' : 'C';
                 const std::string a(1, arch);
                 const int campi = Archivio(arch)->Arita;
                 const auto& propri = m.staz.campiPropri[arch];
                 const int k = d.Intero(1, 10);
                 if (k <= 5 || campi < 2) {
                   const std::string nome =
                       std::string(kNomi[m.staz.aggiunti % std::size(kNomi)]) + " " + std::to_string(m.staz.aggiunti + 1);
                   return Passo{"struttura", {a, "aggiungi", std::to_string(d.Intero(1, std::min(campi + 1, 6))), nome,
                                              std::to_string(d.Intero(4, 20))}};
                 }
                 if (k <= 8 || propri.empty()) {
                   const int da = d.Intero(1, campi);
                   int verso = d.Intero(1, std::min(campi, 8));
                   if (verso == da) verso = da == 1 ? 2 : 1;
                   return Passo{"struttura", {a, "sposta", TogliSpazi(Archivio(arch)->DatiCampi[static_cast<size_t>(da)].NomeCampo),
                                              std::to_string(verso)}};
                 }
                 return Passo{"struttura", {a, "elimina", Scegli(d, propri)}};
               },
               [this](const Passo& p) { return CambiaStruttura(p); }});

  // A new element typed by its fields' names at the main station.
  v.push_back({"elemento struttura", 2,
               [this](Dado& d) -> std::optional<Passo> {
                 const char arch = d.Moneta(50) ? 'A' : 'C';
                 const std::string n = std::to_string(m.staz.nuovi + 1);
                 Passo p{"elemento struttura", {std::string(1, arch), (arch == 'A' ? "S" : "T") + n}};
                 if (arch == 'A') {
                   p.arg.push_back("Descrizione=ARTICOLO STRUTTURA " + n);
                   p.arg.push_back("Codice=S" + n);
                 } else {
                   p.arg.push_back("Ragione Sociale=Cliente Struttura " + n);
                   p.arg.push_back("Città=Citta " + std::to_string(d.Intero(1, 99)));
                 }
                 for (const std::string& c : m.staz.campiPropri[arch]) p.arg.push_back(c + "=" + c.substr(0, 3) + n);
                 return p;
               },
               [this](const Passo& p) { return ElementoPerNome(p, false); }});
  return v;
}

bool SimulatoreTest::CambiaStruttura(const Passo& p) {
  using namespace NegozioStruttura;
  if (p.arg.size() < 3) return false;
  const char arch = p.arg[0][0];
  RecArchivio* a = Archivio(arch);
  const Disco prima = LeggiDisco(arch);
  ::PassoStruttura passo;
  std::string nuovo, tolto;
  if (p.arg[1] == "aggiungi" && p.arg.size() >= 5) {
    passo = {kStrAggiungi, std::stoi(p.arg[2]), std::stoi(p.arg[4]), p.arg[3]};
    nuovo = p.arg[3];
    if (CampoPerNome(a, nuovo)) return false;
  } else if (p.arg[1] == "sposta" && p.arg.size() >= 4) {
    const int n = CampoPerNome(a, p.arg[2]);
    if (!n || n == std::stoi(p.arg[3]) || std::stoi(p.arg[3]) > a->Arita) return false;
    passo = {kStrSposta, n, std::stoi(p.arg[3]), ""};
  } else if (p.arg[1] == "elimina") {
    const int n = CampoPerNome(a, p.arg[2]);
    if (!n) return false;
    passo = {kStrElimina, n, 0, ""};
    tolto = p.arg[2];
  } else {
    return false;
  }
  // The window's controls as the user sets them, OK, "Sì" to the deletion's question.
  qortest::Script<TFormArchst>([&](TFormArchst& f) {
    f.SpinEdit1.Value = passo.Campo;
    f.SpinEdit1Change(nullptr);
    f.SpinEdit2.Value = passo.Valore;
    f.Edit1.Text = passo.Nome;
    f.CheckBox1.Checked = false;
    f.BitBtn1.Click();
    if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
  });
  qortest::Rispondi(true, -1);
  ApriStrutturaArchivio(a, passo.Modo);
  ModalDriver::Reset();
  MostraCampi(a);
  const Disco dopo = LeggiDisco(arch);
  if (dopo.nomi == prima.nomi) return NonFatto("\"Modifica Struttura Archivio\", " + p.Testo() + ": la struttura non è cambiata");
  if (!nuovo.empty()) m.staz.campiPropri[arch].push_back(nuovo);
  if (!tolto.empty()) {
    auto& v = m.staz.campiPropri[arch];
    v.erase(std::remove(v.begin(), v.end(), tolto), v.end());
    for (auto& [k, el] : m.staz.digitati)
      if (el.archivio == arch) el.campi.erase(tolto);
  }
  // Every element holds what it held, field by name; a field added is blank.
  std::string diverso;
  for (const auto& [codice, campi] : prima.elementi) {
    std::map<std::string, std::string> attesi = campi;
    attesi.erase(tolto);
    if (!nuovo.empty()) attesi[nuovo] = "";
    const std::string t = DigitatiDiversi(dopo, arch, codice, attesi);
    if (!t.empty() && diverso.empty()) diverso = "elemento " + std::to_string(codice) + ": " + t;
  }
  if (dopo.elementi.size() != prima.elementi.size() && diverso.empty())
    diverso = std::to_string(dopo.elementi.size()) + " elementi, prima " + std::to_string(prima.elementi.size());
  if (!diverso.empty())
    m.rotture.push_back({0, "elementi come digitati", "dopo \"" + p.Testo() + "\" " + diverso});
  return true;
}

bool SimulatoreTest::ElementoPerNome(const Passo& p, bool allaPostazione2) {
  using namespace NegozioStruttura;
  if (p.arg.size() < 3) return false;
  const char arch = p.arg[0][0];
  RecArchivio* a = Archivio(arch);
  std::map<std::string, std::string> campi;
  for (size_t i = 2; i < p.arg.size(); ++i) {
    const size_t uguale = p.arg[i].find('=');
    if (uguale != std::string::npos) campi[p.arg[i].substr(0, uguale)] = p.arg[i].substr(uguale + 1);
  }
  const Disco prima = LeggiDisco(arch);
  // A field the step names that is no longer there (deleted since the draw): the step is not made.
  for (const auto& [nome, valore] : campi)
    if (std::find(prima.nomi.begin(), prima.nomi.end(), nome) == prima.nomi.end()) return false;
  ++m.staz.nuovi;
  std::string messaggi;
  if (allaPostazione2) {
    std::string comando = "nuovo\t" + p.arg[0];
    for (const auto& [nome, valore] : campi) comando += "\t" + nome + "=" + valore;
    const std::vector<std::string> r = Postazione2Comando(comando);
    messaggi = r.size() > 1 ? r[1] : "";
  } else {
    MostraCampi(a);
    const ELEM* ultimo = TrovaUltimoElemento(a->PE);
    qortest::Script<TFormInser>([&](TFormInser& f) {
      f.CheckBox4.Checked = false;
      for (const auto& [nome, valore] : campi) {
        const int r = f.RigaCampo(CampoPerNome(a, nome));
        if (r < 0) continue;
        f.StringGridk2.Row = r;
        f.StringGridk2.Cells(2, r) = valore;
      }
      f.Modificato = true;
      f.BitBtn1.Click();
      if (f.ModalResult == mrNone) f.ModalResult = mrCancel;
    });
    qortest::Rispondi(true, -1);
    InserisciElemento(a, false, true, false, false);
    ModalDriver::Reset();
    if (TrovaUltimoElemento(a->PE) == ultimo) messaggi = "-";
  }
  const Disco dopo = LeggiDisco(arch);
  int32_t codice = 0;
  for (const auto& [c, v] : dopo.elementi)
    if (!prima.elementi.count(c)) codice = c;
  if (!codice) {
    if (allaPostazione2 && !messaggi.empty()) return true;  // refused, and said so
    return NonFatto("\"" + p.Testo() + "\": l'elemento non è stato inserito");
  }
  ElementoDigitato el;
  el.archivio = arch;
  el.codice = codice;
  el.campi = campi;
  const auto& valori = dopo.elementi.at(codice);
  std::string diverso;
  // No value the user did not type.
  for (const auto& [nome, v] : valori) {
    if (campi.count(nome) || v.empty()) continue;
    bool errore = false;
    const double x = LeggiNumero(v, 14, errore);
    if (!errore && x == 0) continue;
    diverso += " campo \"" + nome + "\" \"" + v + "\", non digitato";
  }
  diverso += DigitatiDiversi(dopo, arch, codice, campi);
  if (!diverso.empty())
    m.rotture.push_back({0, "elementi come digitati", "nuovo " + p.arg[1] + (allaPostazione2 ? " (postazione 2)" : "") + ":" + diverso});
  m.staz.digitati[p.arg[1]] = el;
  return true;
}

void SimulatoreTest::InvariantiStruttura(const Controlla& controlla) {
  controlla("elementi come digitati", [&]() -> std::optional<Rottura> {
    // Read again only when the archives' files changed since the last reading that agreed.
    std::string impronta;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dati, ec)) {
      const std::string nome = e.path().filename().string();
      if (nome.rfind("ARTICOLI.", 0) != 0 && nome.rfind("CLIENTI.", 0) != 0) continue;
      impronta += nome + " " + std::to_string(e.file_size(ec)) + " " +
                  std::to_string(e.last_write_time(ec).time_since_epoch().count()) + "\n";
    }
    for (const auto& [nome, el] : m.staz.digitati) {
      impronta += nome;
      for (const auto& [c, v] : el.campi) impronta += "|" + c + "=" + v;
    }
    if (impronta == m.staz.impronta) return std::nullopt;
    std::map<char, Disco> disco;
    for (char arch : {'A', 'C'}) {
      disco[arch] = LeggiDisco(arch);
      // The options name the fields they named, by name (a field deleted names none).
      for (const auto& [opzione, nome] : m.staz.opzioni[arch]) {
        auto it = disco[arch].opzioni.find(opzione);
        const std::string ora = it == disco[arch].opzioni.end() ? "" : it->second;
        if (ora != nome)
          return Rottura{0, "elementi come digitati",
                         std::string(arch == 'A' ? "articoli" : "clienti") + ": l'opzione \"" + opzione + "\" indica il campo \"" +
                             ora + "\", era \"" + nome + "\""};
      }
    }
    for (const auto& [nome, el] : m.staz.digitati) {
      const std::string t = DigitatiDiversi(disco[el.archivio], el.archivio, el.codice, el.campi);
      if (!t.empty()) return Rottura{0, "elementi come digitati", nome + ":" + t};
    }
    m.staz.impronta = impronta;
    return std::nullopt;
  });
}

}  // namespace Simulatore_test
