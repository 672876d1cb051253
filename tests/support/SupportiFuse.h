#pragma once
// Media mounted through FUSE, as users keep data on them: an exFAT stick through exfat-fuse (whole
// seconds for file times, no hard links) and a folder seen through bindfs with its default cache of
// file attributes (as NFS and SMB clients cache them). Absent, and the test skipped, where the
// machine has no /dev/fuse, loop devices, the drivers or the tools.
#include <string>

namespace qortest {

// A stick with an exFAT file system (an image on a loop device, as the kernel sees a stick), mounted
// through the FUSE driver at `cartella`.
struct Chiavetta {
  std::string immagine, cartella, dispositivo;
  // Made beneath base and mounted once to see that it can be; false where it cannot.
  bool Prepara(const std::string& base);
  bool Monta() const;
  // Unmounted (the driver may still be closing a killed child's files: tried again a moment later).
  void Smonta() const;
  ~Chiavetta();
};

// The folder `sotto` seen at `cartella` through bindfs, its attributes cached by the kernel for the
// second FUSE gives them by default.
struct Bindfs {
  std::string sotto, cartella;
  // Both made beneath base and mounted; false where it cannot be.
  bool Monta(const std::string& base);
  ~Bindfs();
};

}  // namespace qortest
