#pragma once
// Private to the archive units: the open record file of an archive and the line reading and
// writing that every archive text file shares.
#include <string>

#include "platform/os/QorFile.h"

struct TFileArchivio {
  TQorFile File;
  int Codice = 0;  // record-size code the file was opened with
};

// The next line into riga; false at the end of the file (riga empty). A read error after the
// file opened throws EInOutError.
bool LeggiRigaArchivio(TQorTextFile& f, std::string& riga);
// Closes a file that was written; when a write or the close failed, logs it with the label and
// throws EInOutError, since the file on disk is then incomplete.
void ChiudiFileScritto(TQorTextFile& f, bool scritto, const std::string& etichetta);
