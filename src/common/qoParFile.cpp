// Settings files: opening with retries and the "Old" fallback, spare copies before a save, the
// block copy of a file, the working-folders file and the first-run marker.
#include "common/qoParFile.h"

#include <filesystem>
#include <random>

#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qolibrer.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"

namespace {

constexpr int kTentativi = 4;
constexpr int kBlocco = 512;

bool ApriLettura(TQorTextFile& f, const std::string& percorso) {
  bool aperto = false;
  for (int i = 0; i < kTentativi && !aperto; ++i) {
    f.OpenRead(percorso);
    aperto = ControllaIoLettura(percorso) && f.IsOpen();
  }
  return aperto;
}

// Two names of one file: equal apart from case and blanks (as the settings compare them), or the
// same file reached by two paths (copying it onto itself would empty it).
bool StessoFile(const std::string& a, const std::string& b) {
  if (Maiuscolo(TogliSpazi(a)) == Maiuscolo(TogliSpazi(b))) return true;
  std::error_code ec;
  return std::filesystem::equivalent(std::filesystem::path(Cp1252ToUtf8(a)), std::filesystem::path(Cp1252ToUtf8(b)),
                                     ec) &&
         !ec;
}

int CifraCasuale() {
  static std::mt19937 g{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 8)(g);
}

}  // namespace

bool ApriParametriLettura(TQorTextFile& f, bool& trovato, const std::string& percorso, bool avvisa) {
  trovato = ApriLettura(f, percorso);
  if (trovato) return true;
  if (ApriLettura(f, CambiaEstensione(percorso, "Old"))) return true;
  // On a first run the settings files are not there yet: nothing to warn about.
  if (avvisa && Rete.StatoInstallazione == 1)
    MostraMessaggio("Attenzione! File parametri \"" + EstraiNomeBase(percorso) + "\" non trovato");
  return false;
}

bool ApriParametriScrittura(TQorTextFile& f, bool copie, const std::string& percorso) {
  if (copie) {
    CopiaFile(percorso, CambiaEstensione(percorso, "Old"));
    CopiaFile(percorso, CambiaEstensione(percorso, "Sv" + std::to_string(CifraCasuale())));
  }
  bool aperto = false;
  for (int i = 0; i < kTentativi && !aperto; ++i) {
    // Written aside under a name of this save's own: a save cut short (a full disk, a crash) never
    // leaves a short file that would be read without a word, and two stations saving at once never
    // write into one file.
    f.CreateAside(percorso);
    aperto = ControllaIoLettura(percorso) && f.IsOpen();
  }
  return aperto;
}

bool ChiudiParametriScrittura(TQorTextFile& f, bool scritto, const std::string& percorso) {
  // The complete new file takes the old one's place in one step; otherwise it is dropped and the
  // file keeps what it held before the save.
  bool ok = false;
  if (scritto)
    ok = f.Commit();
  else if (f.IsOpen())
    f.Close();
  return ControllaIoScrittura(percorso) && ok;
}

bool CopiaFile(const std::string& origine, const std::string& destinazione) {
  if (StessoFile(origine, destinazione) || !FileExists(origine)) return false;
  bool ok = false;
  {
    TQorFile in, out;
    if (in.OpenRead(origine) && CreaFileVuoto(destinazione) && out.OpenReadWrite(destinazione)) {
      char buf[kBlocco];
      ok = true;
      for (;;) {
        const int64_t n = in.ReadSome(buf, kBlocco);
        if (n < 0 || (n > 0 && !out.Write(buf, n))) ok = false;
        if (n <= 0 || !ok) break;
      }
      ok = out.Close() && ok;
    }
    if (in.IsOpen()) in.Close();
  }
  if (!ok) MostraErrore("Nell'apertura del file: " + origine);
  return ok;
}

bool CreaFileVuoto(const std::string& percorso) {
  TQorFile f;
  bool ok = f.Create(percorso);
  if (ok) ok = f.Close();
  return ControllaIoScrittura("CreaFileVuoto " + percorso) && ok;
}

std::string PercorsoFileInstallazione() { return PercorsoProgramma("D_Install.txt"); }

bool EsisteFileInstallazione() {
  if (Rete.StatoInstallazione != 0) return true;
  Rete.StatoInstallazione = FileExists(PercorsoFileInstallazione()) ? 1 : 2;
  return Rete.StatoInstallazione == 1;
}

bool ScriviDataFile(const std::string& percorso) {
  TQorTextFile f;
  bool ok = f.Create(percorso) && f.WriteLine("T:" + FormattaDataSistema(Date()));
  if (f.IsOpen()) ok = f.Close() && ok;
  return ControllaIoScrittura(percorso) && ok;
}

std::string PercorsoCartelleLavoro() { return PercorsoProgramma("3Dir_Sys.dat"); }

bool SalvaCartelleLavoro() {
  TQorTextFile f;
  if (!ApriParametriScrittura(f, OpzioniComuni.CopieParametriOk, PercorsoCartelleLavoro())) return false;
  bool ok = true;
  for (const std::string* c : {&Cartelle.CartellaServer, &Cartelle.CartellaPrimaNota, &Cartelle.CartellaDocDigitali, &Cartelle.CartellaScambio,
                               &Cartelle.CartellaRegCassa})
    ok = f.WriteLine(PulisciTesto(*c)) && ok;
  return ChiudiParametriScrittura(f, ok, PercorsoCartelleLavoro());
}
