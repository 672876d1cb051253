/*
 * Mounts FUSE file systems for tests by running the system's own tools through the shell. Prepara
 * and Bindfs::Monta return false when a step fails, and the destructors undo what was set up,
 * guided by which strings are still filled.
 */
#include "support/SupportiFuse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/QorFile.h"
#include "support/Processi.h"

namespace qortest {
namespace {

int Comando(const std::string& c) { return std::system((c + " >/dev/null 2>&1").c_str()); }

}  // namespace

bool Chiavetta::Monta() const {
  return Comando("mount.exfat-fuse '" + dispositivo + "' '" + cartella + "'") == 0 &&
         access((cartella + "/.").c_str(), W_OK) == 0;
}

// Up to 50 tries 100 ms apart, about five seconds of waiting, before the test is marked failed.
void Chiavetta::Smonta() const {
  for (int i = 0; i < 50; ++i) {
    if (Comando("fusermount -u '" + cartella + "'") == 0) return;
    usleep(100000);
  }
  ADD_FAILURE() << "the stick stays mounted at " << cartella;
}

bool Chiavetta::Prepara(const std::string& base) {
  immagine = base + "chiavetta.img";
  cartella = base + "chiavetta";
  if (access("/dev/fuse", R_OK | W_OK) != 0 || !ForceDirectories(cartella + "/") ||
      Comando("truncate -s 64M '" + immagine + "' && mkfs.exfat '" + immagine + "'") != 0)
    return false;
  // losetup ends the device name with a newline, which must go before the name is quoted into
  // later commands.
  dispositivo = UscitaComando("losetup -f --show '" + immagine + "' 2>/dev/null");
  while (!dispositivo.empty() && dispositivo.back() == '\n') dispositivo.pop_back();
  if (dispositivo.empty()) return false;
  if (!Monta()) return false;
  Smonta();
  return true;
}

Chiavetta::~Chiavetta() {
  if (!dispositivo.empty()) {
    // Unmounted first, as a loop device still in use can't be freed at once.
    Comando("fusermount -u '" + cartella + "'");
    Comando("losetup -d '" + dispositivo + "'");
  }
}

bool Bindfs::Monta(const std::string& base) {
  sotto = base + "sotto";
  cartella = base + "bindfs";
  if (access("/dev/fuse", R_OK | W_OK) != 0 || !ForceDirectories(sotto + "/") || !ForceDirectories(cartella + "/") ||
      Comando("bindfs '" + sotto + "' '" + cartella + "'") != 0) {
    // Empty tells the destructor there is nothing to unmount; when only the access check below
    // fails, the name stays and the mount is undone.
    cartella.clear();
    return false;
  }
  return access((cartella + "/.").c_str(), W_OK) == 0;
}

Bindfs::~Bindfs() {
  if (cartella.empty()) return;
  for (int i = 0; i < 50 && Comando("fusermount -u '" + cartella + "'") != 0; ++i) usleep(100000);
}

}  // namespace qortest
