/*
 * Defines the hooks that lead from the grid preview to the print, export and e-mail windows, empty
 * until something is assigned to them, and repairs unusable text-print settings.
 */
#include "common/qoServStampa.h"

#include "common/qoImpost.h"

Servizio<bool(TStringGrid&, int, int, std::string&, bool)> ChiediParametriTesto{"ChiediParametriTesto"};
Servizio<void(TStringGrid&, const ParametriStampaGriglia&, std::string&)> StampaGriglia{"StampaGriglia"};
Servizio<void(TStringGrid&, const std::string&, int, const std::string&, int)> EsportaGriglia{"EsportaGriglia"};
Servizio<void(const std::string&)> MostraAnteprimaTesto{"MostraAnteprimaTesto"};
Servizio<void(const std::string&, const std::string&)> ApriEmailTesto{"ApriEmailTesto"};
Servizio<void(RecArchivio*, int)> ApriStampaAnagrafica{"ApriStampaAnagrafica"};

// A value out of range gets a fixed default, not the nearest limit: font size 3 becomes 9, while 4
// stays 4.
void ControllaParametriTesto() {
  if (StampaTesto.LarghezzaFoglioVert <= 10) StampaTesto.LarghezzaFoglioVert = 210;
  if (StampaTesto.LarghezzaFoglioOriz <= 10) StampaTesto.LarghezzaFoglioOriz = 297;
  if (DimensioneCarattereTesto < 4) DimensioneCarattereTesto = 9;
  if (StampaTesto.InterlineaTesto > 300) StampaTesto.InterlineaTesto = 1;
}
