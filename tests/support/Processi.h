#pragma once
// Child processes for the tests that need real stations: two processes on one data folder, a
// save killed or cut short by a full disk.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qortest {

// Runs corpo in a child process and gives its pid; the child ends with corpo's result (99 when it
// throws).
pid_t AvviaFiglio(const std::function<int()>& corpo);
// Waits for the child: its exit code, 128 + the signal that ended it, or -1 when there is none.
int EsitoFiglio(pid_t pid);
// Both at once.
int EsitoInFiglio(const std::function<int()>& corpo);
// Waits for all the children at once for at most `millisecondi`: their results as EsitoFiglio
// gives them, -1 for one still running then (stuck), which is killed.
std::vector<int> EsitiEntro(const std::vector<pid_t>& figli, int millisecondi);
// In a child: files may not grow beyond `byte` (a full disk), and the write that would fails
// instead of killing the process.
void LimitaDimensioneFile(int64_t byte);
// Runs corpo in a child traced by this process and kills it (SIGKILL) when it enters its n-th
// system call that changes a file (write, truncate, rename, link, unlink, sync): the calls before it are
// done, that one and the rest are not. True when it was killed there; false when corpo ended
// first, having made fewer such calls (and always off x86-64).
bool UccidiAllaChiamata(const std::function<int()>& corpo, int n);
// The same child, its calls that reach a file or folder by name (opens, folders made, renames,
// links, removals) counted: as it enters the n-th, azione runs in this process while the child waits, then the
// child goes on to its end (its result, as EsitoFiglio gives it, into esito). True when the n-th
// call came; false when corpo ended first (and always off x86-64). A second process's move made at
// each call of an operation in turn, deterministic where a racing one is luck.
bool AgisciAllaChiamata(const std::function<int()>& corpo, int n, const std::function<void()>& azione,
                        int* esito = nullptr);
// What a shell command writes on its standard output.
std::string UscitaComando(const std::string& comando);

}  // namespace qortest
