#pragma once
// Whether the record locks taken on a folder's files are seen by every host that mounts it. Stations
// of one data folder rely on them (the posting lock, the journals' locks): on a share that keeps
// them to one host (NFS "nolock" or "local_lock=posix/all", CIFS "nobrl", sshfs, WebDAV...), a
// station would take another host's live posting for dead.
#include <string>

struct TMount {
  std::string MountPoint;  // as the system names it
  std::string Type;        // "ext4", "nfs4", "cifs", "fuse.sshfs"...
  std::string Source;
  std::string Options;  // the mount's options and the file system's, joined by ","
};

// The mount of /proc/self/mountinfo text (hostile-ish: bounded) that holds path, whose device is
// major:minor (several may share a device: the longest mount point above path wins). False when none.
bool FindMount(const std::string& mountinfo, unsigned major, unsigned minor, const std::string& path, TMount& out);
// Empty when record locks on that mount are seen by every host; else why not (Italian, for the user).
std::string LocksNotSharedReason(const TMount& m);
// Empty unless the mount is a FUSE file system of a kind neither refused above nor known to carry
// record locks to every client ("fuse", most "fuse.*"; never "fuseblk", a disk of this computer
// whose locks its own NFS or Samba server shares): then why the program cannot tell. No check made
// from this computer decides it: through one mount a second process sees the first one's lock even
// when the mount keeps it to itself.
std::string LocksMayNotBeSharedReason(const TMount& m);
// The check of a folder (UTF-8): its device and real path, /proc/self/mountinfo (at most 1 MB) and
// statfs. Empty when locks are shared or the folder is local; else why not. dubbio (when given)
// gets LocksMayNotBeSharedReason of the mount, or a FUSE file system's when no mount names it.
std::string CheckSharedLocks(const std::string& folder, std::string* dubbio = nullptr);
