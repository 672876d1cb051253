// Shares whose record locks stay on one host are told from those that carry them, by the mount the
// data folder lies on; the mount table is read bounded, whatever it holds.
#include <string>

#include "platform/os/ShareLocks.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace sharelocks_test {

constexpr const char* kMontaggi =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "40 22 0:50 / /srv/dati rw,relatime shared:30 - nfs4 server:/dati rw,vers=4.2,hard,local_lock=none,addr=10.0.0.1\n"
    "41 22 0:51 / /mnt/vecchio rw,relatime - nfs nas:/export rw,vers=3,nolock,proto=tcp\n"
    "42 22 0:52 / /mnt/solo\\040qui rw - nfs4 nas:/q rw,vers=4.1,local_lock=posix\n"
    "43 22 0:53 / /mnt/win rw,relatime - cifs //pc/dati rw,vers=3.0,nobrl,cache=strict\n"
    "44 22 0:54 / /mnt/smb rw,relatime - cifs //pc/buona rw,vers=3.0,cache=strict\n"
    "45 22 0:55 / /home/u/ssh rw,nosuid,nodev - fuse.sshfs u@h:/d rw,user_id=0\n"
    "46 22 0:56 / /mnt/dav rw - fuse davfs2://x rw\n"
    "47 22 0:57 / /mnt/dav2 rw - fuse.davfs2 https://dav/ rw\n"
    "48 22 8:2 /condivisa /srv/legata rw - ext4 /dev/sda2 rw\n";

TEST(ShareLocks, TheMountAndWhetherItsLocksAreShared) {
  struct Caso {
    unsigned maggiore, minore;
    const char* cartella;
    const char* tipo;
    const char* motivo;  // a word of the reason, or "" when locks are shared
  } casi[] = {
      {8, 2, "/home/u/Qorvane/Archivi", "ext4", ""},
      {0, 50, "/srv/dati/Archivi", "nfs4", ""},
      {0, 51, "/mnt/vecchio/a", "nfs", "nolock"},
      {0, 52, "/mnt/solo qui/a", "nfs4", "local_lock=posix"},
      {0, 53, "/mnt/win/Archivi", "cifs", "nobrl"},
      {0, 54, "/mnt/smb/Archivi", "cifs", ""},
      {0, 55, "/home/u/ssh/dati", "fuse.sshfs", "condivisione"},
      {0, 57, "/mnt/dav2", "fuse.davfs2", "condivisione"},
      {8, 2, "/srv/legata/x", "ext4", ""},  // a bind mount of the root device: the longer mount point
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.cartella);
    TMount m;
    ASSERT_TRUE(FindMount(kMontaggi, c.maggiore, c.minore, c.cartella, m));
    EXPECT_EQ(m.Type, c.tipo);
    const std::string perche = LocksNotSharedReason(m);
    if (*c.motivo == 0)
      EXPECT_EQ(perche, "");
    else
      EXPECT_NE(perche.find(c.motivo), std::string::npos) << perche;
  }
  TMount m;
  EXPECT_FALSE(FindMount(kMontaggi, 0, 50, "/srvdati", m)) << "a name that only begins like the mount point";
  EXPECT_FALSE(FindMount(kMontaggi, 9, 9, "/", m));
}

// Damaged tables find no mount, or the one their sound part names; only the first megabyte is read
// and only the first 64 fields of a line, so a mount named past them is not found.
TEST(ShareLocks, DamagedMountTablesAreReadBounded) {
  const std::string buona = "40 22 0:50 / /srv/dati rw - nfs4 s nolock";
  std::string campiMolti = "40 22 0:50 / /srv/dati rw";
  for (int i = 0; i < 70; ++i) campiMolti += " shared:" + std::to_string(i);
  campiMolti += " - nfs4 s nolock";
  struct Caso {
    std::string tabella;
    bool trovato;
    const char* motivo;  // when found: a word of the reason
  } casi[] = {
      {"", false, ""},
      {"\n\n\n", false, ""},
      {"1 2 0:50", false, ""},
      {"40 22 0:50 / /srv/dati rw -", false, ""},
      {"40 22 0:50 / /srv/dati rw - nfs4", false, ""},
      {"40 22 0:50 / /srv/dati\\ rw - nfs4 s nolock", false, ""},
      {"40 22 0:50 / /srv/dati\\9 rw - nfs4 s nolock", false, ""},
      {std::string(200000, ' ') + "x", false, ""},
      {std::string(3u << 20, 'a'), false, ""},
      {"40 22 0:50 / /srv/dati " + std::string(100000, ',') + " - nfs4 s nolock", true, "nolock"},
      {std::string(1000, 'a') + "\n" + buona, true, "nolock"},
      {std::string(3u << 20, 'a') + "\n" + buona, false, ""},
      {std::string((1u << 20) - buona.size() / 2, 'a') + "\n" + buona, false, ""},
      {campiMolti, false, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tabella.substr(0, 60) + " (" + std::to_string(c.tabella.size()) + " bytes)");
    TMount m;
    ASSERT_EQ(FindMount(c.tabella, 0, 50, "/srv/dati", m), c.trovato);
    if (!c.trovato) continue;
    EXPECT_EQ(m.MountPoint, "/srv/dati");
    EXPECT_EQ(m.Type, "nfs4");
    EXPECT_EQ(m.Source, "s");
    const std::string perche = LocksNotSharedReason(m);
    EXPECT_NE(perche.find(c.motivo), std::string::npos) << perche;
  }
}

// Each kind of mount is refused (its locks stay on one computer), told (a FUSE file system the
// program cannot judge: the start says so and goes on) or accepted.
TEST(ShareLocks, FuseKindsAreRefusedToldOrAccepted) {
  enum Esito { Accettato, Detto, Rifiutato };
  struct Caso {
    const char* tipo;
    const char* opzioni;
    Esito esito;
  } casi[] = {
      {"ext4", "rw", Accettato},
      {"fuseblk", "rw,user_id=0", Accettato},  // NTFS or exFAT on a disk of this computer
      {"fuse.glusterfs", "rw", Accettato},
      {"fuse.ceph-fuse", "rw", Accettato},
      {"fuse.ceph", "rw", Accettato},
      {"fuse.juicefs", "rw", Accettato},
      {"nfs4", "rw,local_lock=none", Accettato},
      {"fuse", "rw", Detto},
      {"fuse.bindfs", "rw", Detto},
      {"fuse.mergerfs", "rw", Detto},
      {"fuse.mfs", "rw", Detto},
      {"fuse.smbnetfs", "rw", Detto},
      {"fuse.sshfs", "rw", Rifiutato},
      {"fuse.rclone", "rw", Rifiutato},
      {"fuse.s3fs", "rw", Rifiutato},
      {"fuse.gcsfuse", "rw", Rifiutato},
      {"fuse.blobfuse2", "rw", Rifiutato},
      {"fuse.curlftpfs", "rw", Rifiutato},
      {"fuse.davfs2", "rw", Rifiutato},
      {"fuse.gvfsd-fuse", "rw", Rifiutato},
      {"nfs", "rw,nolock", Rifiutato},
      {"cifs", "rw,nobrl", Rifiutato},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    const std::string tabella = std::string("60 22 0:70 / /srv/dati rw - ") + c.tipo + " fonte:/dati " + c.opzioni + "\n";
    TMount m;
    ASSERT_TRUE(FindMount(tabella, 0, 70, "/srv/dati/Archivi", m));
    const std::string rifiuto = LocksNotSharedReason(m), dubbio = LocksMayNotBeSharedReason(m);
    EXPECT_EQ(!rifiuto.empty(), c.esito == Rifiutato) << rifiuto;
    EXPECT_EQ(!dubbio.empty(), c.esito == Detto) << dubbio;
    if (c.esito == Detto) {
      // The type and the source, as a refusal names them, and what cannot be told.
      EXPECT_NE(dubbio.find(std::string(c.tipo) + " (fonte:/dati)"), std::string::npos) << dubbio;
      EXPECT_NE(dubbio.find("non può sapere"), std::string::npos) << dubbio;
    }
  }
}

TEST(ShareLocks, ALocalFolderIsShared) {
  EXPECT_EQ(CheckSharedLocks(qortest::NewTempDir("locale")), "");
  EXPECT_EQ(CheckSharedLocks("/non/esiste/affatto"), "");
  std::string dubbio = "x";
  EXPECT_EQ(CheckSharedLocks(qortest::NewTempDir("locale"), &dubbio), "");
  EXPECT_EQ(dubbio, "");
}

}  // namespace sharelocks_test
