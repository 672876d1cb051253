#include "archive/qoServMag.h"

std::function<void(const std::string&, const std::string&, bool)> ApriRicercaPnotaMag;

void AzzeraServiziMagazzino() { ApriRicercaPnotaMag = nullptr; }
