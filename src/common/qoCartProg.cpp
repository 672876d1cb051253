// The program folder and the joins that lead into it.
#include "common/qoCartProg.h"
#include "common/qoServizi.h"

#include "common/qolibTxt.h"
#include "platform/os/Encoding.h"
#include "platform/os/FileCase.h"
#include "platform/os/QorFile.h"

RecCartelleProgramma CartelleProgramma;

void ImpostaCartellaProgramma(const std::string& cartella) {
  // Read before the last step moves elsewhere: this is the folder AzzeraCartelleProgramma goes
  // back to.
  CartelleProgramma.CartellaIniziale = GetCurrentDir();
  std::string c = NormalizzaSeparatoriPercorso(cartella);
  // A relative name is resolved against the start folder, so this must come before
  // CambiaCartellaProgramma: "dati" begun in /home/u gives /home/u/dati/.
  if (!c.empty() && c[0] != '/') c = ExpandFileName(c);
  // An empty name stays empty, because ConBarraFinale would turn it into "/", the root, and an
  // empty field is how the other routines know that no folder is set.
  CartelleProgramma.CartellaProgramma = c.empty() ? std::string() : ConBarraFinale(c);
  // The program folder's work files are each window's own, whatever the case of their names.
  ImpostaCartellaNomiEsatti(Cp1252ToUtf8(CartelleProgramma.CartellaProgramma));
  CambiaCartellaProgramma();
}

void AzzeraCartelleProgramma() {
  if (!CartelleProgramma.CartellaIniziale.empty()) {
    SetCurrentDir(CartelleProgramma.CartellaIniziale);
  }
  CartelleProgramma.CartellaProgramma.clear();
  CartelleProgramma.CartellaIniziale.clear();
  ImpostaCartellaNomiEsatti(std::string());
}
QOR_AZZERAMENTO(kAzzeraBase, AzzeraCartelleProgramma);

void CambiaCartellaProgramma() {
  if (CartelleProgramma.CartellaProgramma.empty()) return;
  SetCurrentDir(CartelleProgramma.CartellaProgramma);
}

std::string NormalizzaSeparatoriPercorso(const std::string& percorso) {
  return SostituisciCarattere(percorso, '\\', '/');
}

std::string ConBarraFinale(const std::string& cartella) {
  if (!cartella.empty() && cartella.back() == '/') return cartella;
  return cartella + "/";
}

std::string PercorsoProgramma(const std::string& nome) {
  const std::string n = NormalizzaSeparatoriPercorso(nome);
  if (CartelleProgramma.CartellaProgramma.empty()) return n;
  // The name must be relative, as it is joined whatever it begins with: "sub\a.txt" in /prog/
  // gives /prog/sub/a.txt.
  return ConBarraFinale(CartelleProgramma.CartellaProgramma) + n;
}
