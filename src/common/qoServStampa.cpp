#include "common/qoServStampa.h"

#include "common/qoImpost.h"

std::function<bool(TStringGrid&, int, int, std::string&, bool)> ChiediParametriTesto;
std::function<void(TStringGrid&, const ParametriStampaGriglia&, std::string&)> StampaGriglia;
std::function<void(const std::string&)> MostraAnteprimaTesto;
std::function<void(const std::string&, const std::string&)> ApriEmailTesto;
std::function<void(RecArchivio*, int)> ApriStampaAnagrafica;

void AzzeraServiziStampa() {
  ChiediParametriTesto = nullptr;
  StampaGriglia = nullptr;
  MostraAnteprimaTesto = nullptr;
  ApriEmailTesto = nullptr;
  ApriStampaAnagrafica = nullptr;
}

void ControllaParametriTesto() {
  if (StampaTesto.LarghezzaFoglioVert <= 10) StampaTesto.LarghezzaFoglioVert = 210;
  if (StampaTesto.LarghezzaFoglioOriz <= 10) StampaTesto.LarghezzaFoglioOriz = 297;
  if (DimensioneCarattereTesto < 4) DimensioneCarattereTesto = 9;
  if (StampaTesto.InterlineaTesto > 300) StampaTesto.InterlineaTesto = 1;
}
