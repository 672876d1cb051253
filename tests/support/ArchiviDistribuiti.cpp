/*
 * Locates the shipped data folder under the compiled-in resources path and copies its files to a
 * test's own folder.
 */
#include "support/ArchiviDistribuiti.h"

#include <filesystem>

#include "platform/os/Encoding.h"

namespace qortest {

std::string CartellaArchiviDistribuiti() { return std::string(QOR_RESOURCES_DIR) + "/Archivi/"; }

void CopiaArchiviDistribuiti(const std::string& cartella) {
  const std::string destinazione = Cp1252ToUtf8(cartella);
  std::filesystem::create_directories(destinazione);
  // Subfolders are neither entered nor copied. The file name is appended directly, hence the
  // separator cartella must end with.
  for (const auto& e : std::filesystem::directory_iterator(CartellaArchiviDistribuiti()))
    if (e.is_regular_file())
      std::filesystem::copy_file(e.path(), destinazione + e.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
}

}  // namespace qortest
