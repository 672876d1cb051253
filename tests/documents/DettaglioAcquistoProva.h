#pragma once
// The detail window of purchase documents made for a posting test: the header read as the fixture
// set it, the cash journal on account 03 with monthly cards, and a stand-in posting frame on the
// page "Prima Nota" whose rows come from the fixture's map.
#include <map>

#include "archive/qoParUlt.h"
#include "archive/qoglPnot.h"
#include "documents/qoContAcq.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "platform/ui/Forms.h"

namespace qortest {

inline void PreparaDettaglioAcquisto(std::map<int, RigaFramePnco>& righe) {
  CreaFinestraDettaglio();
  ServiziEntrata.LeggiTestataDaFinestra = [](bool, bool) { return true; };
  UltPnot.PnotNumeroConto = "03";
  PrimaNota.SchedaUnicaOk = false;
  ServiziFramePnco.CreaFrameDatPnco = [](TWinControl& p) -> TControl* {
    TPanel* f = p.Create<TPanel>(&p);
    f->Name = "FrameDatPnco";
    return f;
  };
  ServiziFramePnco.RigaFrameDatPnco = [&righe](TControl&, int r) { return righe[r]; };
}

}  // namespace qortest
