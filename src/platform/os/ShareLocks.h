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
// The check of a folder (UTF-8): its device and real path, /proc/self/mountinfo (at most 1 MB) and
// statfs. Empty when locks are shared or the folder is local; else why not.
std::string CheckSharedLocks(const std::string& folder);
