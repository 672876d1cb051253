#pragma once
// The numbering-series chooser: picks the series ("bollettario", A to F) to work on for a kind,
// names the six series and switches the kind between one series and several. The names are kept
// with the shared settings of the data folder ("qouMulti.dat"), the single-series flag and the
// default series with this station's preferences.
#include <cstdint>

// Makes `tipo` the current kind and lets the user choose its series; true when confirmed. A kind
// that uses a single series shows no window unless forced: its series A becomes current and the
// answer is true. After "Annulla" nothing is changed.
bool ScegliBollettario(uint32_t tipo, bool forza);
