#include "platform/os/FileCase.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/os/Encoding.h"

namespace {

bool Exists(const std::string& p) {
  struct stat st{};
  return lstat(p.c_str(), &st) == 0;
}

std::string Fold(const std::string& utf8) {
  std::string s = Utf8ToCp1252(utf8);
  for (char& c : s) c = UpperCp1252(c);
  return s;
}

// The entry of folder dir (as spelled, "" for the current folder) whose name folds to the name's
// fold; empty when none.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  const std::string want = Fold(name);
  std::string best;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (Fold(n) == want && (best.empty() || n < best)) best = n;
  }
  closedir(d);
  return best;
}

}  // namespace

std::string ResolveFileCase(const std::string& osPath) {
  if (osPath.empty() || Exists(osPath)) return osPath;
  // Split off the last name; a trailing "/" names a folder.
  std::string p = osPath;
  std::string tail;
  while (p.size() > 1 && p.back() == '/') {
    p.pop_back();
    tail += '/';
  }
  const size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return osPath;
  if (!dir.empty() && dir != "/") {
    std::string resolved = ResolveFileCase(dir.substr(0, dir.size() - 1));
    dir = resolved + "/";
  }
  const std::string match = MatchInFolder(dir, name);
  return dir + (match.empty() ? name : match) + tail;
}
