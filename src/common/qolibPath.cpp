// Folders, file names, extensions and the few file operations every unit shares.
// On disk the separator is "/"; a "\" coming from stored settings ("Dati\d5") is read as "/".
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

inline bool Separatore(char c) { return c == '/' || c == '\\'; }

// 1-based position of the last folder separator, 0 when there is none.
int UltimoSeparatore(const std::string& s) {
  for (int i = static_cast<int>(s.size()); i >= 1; --i)
    if (Separatore(s[static_cast<size_t>(i - 1)])) return i;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Folders and joining

std::string RisolviCartella(const std::string& percorso) {
  const std::string p = NormalizzaSeparatoriPercorso(percorso);
  if (p.empty() || p[0] != '.') return p;
  const std::string resto = p.substr(1);
  // "." alone is the program folder itself (joining an empty name would warn and give "Temp").
  if (resto.empty()) return CartelleProgramma.CartellaProgramma;
  return UnisciPercorso("", resto);
}

std::string UnisciPercorso(const std::string& cartella, const std::string& nome) {
  std::string n = nome;
  if (TestoVuoto(n)) {
    MostraAttenzione("Nome File Vuoto \"" + cartella + "\"");
    n = "Temp";
  }
  if (!cartella.empty() && cartella[0] != '.') {
    // A folder given whole (the usual case, each document file's name is made so): built in one
    // piece, '/' as separator and after the folder.
    std::string r;
    r.reserve(cartella.size() + 1 + n.size());
    r = cartella;
    if (r.back() != '/' && r.back() != '\\') r += '/';
    r += n;
    std::replace(r.begin(), r.end(), '\\', '/');
    return r;
  }
  n = NormalizzaSeparatoriPercorso(n);
  if (!cartella.empty()) return ConBarraFinale(RisolviCartella(cartella)) + n;
  if (!n.empty() && n[0] == '/') return n;
  return PercorsoProgramma(n);
}

std::string UnisciPercorsoRelativo(const std::string& cartella, const std::string& nome) {
  // A name that carries its own folder is taken as it is.
  if (UltimoSeparatore(nome) > 0) return NormalizzaSeparatoriPercorso(nome);
  return UnisciPercorso(cartella, nome);
}

std::string UnisciPercorsoEstensione(const std::string& cartella, const std::string& nome, const std::string& est) {
  return UnisciPercorso(cartella, ImpostaEstensione(EstraiNomeBase(nome), est));
}

std::string UnisciSottocartella(const std::string& cartella, const std::string& sotto) {
  const std::string c = RisolviCartella(cartella);
  const std::string s = NormalizzaSeparatoriPercorso(sotto);
  if ((!c.empty() && c.back() == '/') || (!s.empty() && s[0] == '/')) return c + s;
  return c + "/" + s;
}

std::string CartellaPdf(const std::string& cartella) { return UnisciSottocartella(cartella, "Pdf"); }
std::string CartellaDocPdf(const std::string& cartella) { return UnisciSottocartella(cartella, "DocPdf"); }

std::string RisolviCartellaImpostata(const std::string& impostazione) {
  if (TestoVuoto(impostazione)) return CartelleProgramma.CartellaProgramma;
  return RisolviCartella(impostazione);
}

std::string ScegliCartellaEsistente(const std::string& cartella, const std::string& predefinita) {
  return DirectoryExists(RisolviCartella(cartella)) ? cartella : predefinita;
}

std::string CartellaSuperiore(const std::string& cartella) {
  const std::string t = NormalizzaSeparatoriPercorso(TogliSpazi(cartella));
  for (int i = static_cast<int>(t.size()) - 1; i >= 1; --i)
    if (t[static_cast<size_t>(i - 1)] == '/') return t.substr(0, static_cast<size_t>(i));
  return {};
}

std::string EstraiNomeFile(const std::string& percorso) {
  return CopiaDa(percorso, UltimoSeparatore(percorso) + 1);
}

std::string EstraiCartella(const std::string& percorso) {
  const std::string p = NormalizzaSeparatoriPercorso(percorso);
  int fine = UltimoSeparatore(p);
  if (fine == 0) return {};
  // The root keeps its "/".
  if (fine > 1 && p[static_cast<size_t>(fine - 2)] != '/') --fine;
  return p.substr(0, static_cast<size_t>(fine));
}

// ---------------------------------------------------------------------------------------------
// Extensions

int PosizioneEstensione(const std::string& nome) {
  const int lunghezza = static_cast<int>(nome.size());
  const int primo = PosizioneCarattere('.', nome);
  if (primo == 0) return 0;
  // A "." inside a folder name (/home/u/.local/x) never starts an extension.
  const int limite = std::max({primo, lunghezza - 7, UltimoSeparatore(nome) + 1});
  for (int i = lunghezza; i >= limite; --i)
    if (nome[static_cast<size_t>(i - 1)] == '.') return i;
  return 0;
}

std::string TogliEstensione(const std::string& nome) {
  const int p = PosizioneEstensione(nome);
  return p > 0 ? CopiaTesto(nome, 1, p - 1) : nome;
}

std::string EstraiEstensione(const std::string& nome) {
  const int p = PosizioneEstensione(nome);
  return p > 0 ? CopiaDa(nome, p + 1) : std::string();
}

std::string EstensioneOPredefinita(const std::string& nome, const std::string& predefinita) {
  return PosizioneEstensione(nome) > 0 ? EstraiEstensione(nome) : predefinita;
}

std::string ImpostaEstensione(const std::string& nome, const std::string& est) {
  if (TestoVuoto(nome)) return {};
  return TogliEstensione(nome) + "." + est;
}

std::string AggiungiEstensione(const std::string& nome, const std::string& est) {
  if (TestoNonVuoto(nome) && PosizioneEstensione(nome) == 0) return nome + "." + est;
  return nome;
}

// The platform's rule: the last "." of the name (not of its folder), whatever follows it.
std::string CambiaEstensione(const std::string& nome, const std::string& est) { return ChangeFileExt(nome, "." + est); }

// ---------------------------------------------------------------------------------------------
// Texts into names

std::string PulisciNomeFile(const std::string& testo) {
  static const InsiemeCaratteri ammessi = [] {
    InsiemeCaratteri s = IntervalloCaratteri('0', '9') | IntervalloCaratteri('A', 'Z') | IntervalloCaratteri('a', 'z');
    s.set(' ');
    s.set('-');
    s.set('_');
    return s;
  }();
  return FiltraCaratteri(testo, ammessi);
}

std::string EstraiNomeBase(const std::string& percorso) {
  return PulisciNomeFile(EstraiNomeFile(TogliEstensione(percorso)));
}

std::string CreaNomeFile(const std::string& testo) {
  return TogliCarattere(' ', PulisciNomeFile(MaiuscoleInizialiRomani(testo)));
}

std::string TitoloNomeFile(const std::string& percorso) { return MaiuscoleIniziali(EstraiNomeBase(percorso)); }

// ---------------------------------------------------------------------------------------------
// Files. None of these reports; a failure shows only in the result.

void CancellaFile(const std::string& nome) {
  if (FileExists(nome)) DeleteFile(nome);
}

bool RinominaFile(const std::string& vecchio, const std::string& nuovo) {
  if (UgualeSenzaMaiuscole(vecchio, nuovo)) return false;
  // Without a file to rename, the file already called nuovo would be lost for nothing.
  if (!FileExists(vecchio) && !DirectoryExists(vecchio)) return false;
  // rename() replaces a file already called nuovo in one step, so no moment passes without
  // either file, and two names of one file leave it alone.
  return std::rename(Cp1252ToUtf8(vecchio).c_str(), Cp1252ToUtf8(nuovo).c_str()) == 0;
}

bool RinominaEstensione(const std::string& nome, const std::string& est) {
  return RinominaFile(nome, TogliEstensione(nome) + "." + est);
}

bool CopiaFileTesto(const std::string& origine, const std::string& destinazione) {
  if (origine == destinazione) return false;
  // The whole source is read before the target is created, so that two names of one file
  // ("a.txt" and "./a.txt") cannot empty it.
  std::vector<std::string> righe;
  {
    TQorTextFile f;
    if (!f.OpenRead(origine)) {
      return false;
    }
    std::string riga;
    while (f.ReadLine(riga)) righe.push_back(riga);
    f.Close();
  }
  // The lines go to a new file that takes the target's place only when whole: a full disk or a
  // crash leaves the old target as it was.
  TQorTextFile g;
  bool scritto = g.CreateAside(destinazione);
  for (size_t i = 0; scritto && i < righe.size(); ++i) scritto = g.WriteLine(righe[i]);
  scritto = scritto && g.Commit();
  if (!scritto) {
    if (g.IsOpen()) g.Close();
    MostraErrore("Impossibile scrivere il file: " + destinazione);
    return false;
  }
  return true;
}

int64_t DimensioneFile(const std::string& nome) {
  int64_t r = 0;
  if (nome.find_first_of("*?") != std::string::npos) {
    std::string cartella = EstraiCartella(nome);
    if (cartella.empty()) cartella = ".";
    const auto trovati = ListFolder(cartella, EstraiNomeFile(nome), lfAll);
    if (!trovati.empty()) r = trovati.front().IsDir ? 0 : trovati.front().Size;
  } else if (FileExists(nome)) {
    r = FileSize(nome);
  }
  return r < 0 ? 0 : r;
}
