#include "archive/qoParDoc.h"

RecParametriDocumento ParametriDocumento;

void AzzeraParametriDocumento() { ParametriDocumento = RecParametriDocumento{}; }
