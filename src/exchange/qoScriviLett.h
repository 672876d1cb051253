#pragma once
// "Lettere/Documenti": letters written from the models of four binders for one or every selected
// element of an archive; the models are created, edited and deleted here too.
#include "archive/qoglArch.h"

struct RecScriviLettere {
  bool TestoEmailScelto = false;  // "Scegli testo x email" prepared a text in the letters editor
};
extern RecScriviLettere ScriviLettere;

void ApriScriviLettereArchivio(RecArchivio* archivio, bool stampa, bool ricerca, bool email, bool singolo);
