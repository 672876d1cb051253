#pragma once
// A disk that fills at each size in turn: the loop every save's full-disk test runs.
#include <cstdint>
#include <functional>

namespace qortest {

// For each size from `da` to `fino` by `passo`: `salva` runs in a child process whose files may not
// grow past that size (the write that would fails, as on a full disk) and returns 0 when it saved,
// 1 when it refused and told the user; then this process runs the next start's undo and
// `verifica(salvato)` checks the files. Any other result (a failure not told) fails the test and
// ends the loop. Returns how many sizes refused.
int PerOgniDiscoPieno(int64_t da, int64_t fino, int64_t passo, const std::function<int()>& salva,
                      const std::function<void(bool salvato)>& verifica);

}  // namespace qortest
