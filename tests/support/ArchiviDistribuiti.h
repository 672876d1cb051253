// The default data folder shipped with the program (resources/Archivi), for tests and look
// programs that start from it. Free of the test framework, so that the look programs use it too.
#pragma once
#include <string>

namespace qortest {

// The shipped data folder, with its final separator.
std::string CartellaArchiviDistribuiti();
// Copies every shipped file into `cartella` (Cp1252, with its final separator; made if missing),
// replacing what is there.
void CopiaArchiviDistribuiti(const std::string& cartella);

}  // namespace qortest
