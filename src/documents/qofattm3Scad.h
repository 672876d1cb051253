#pragma once
// The instalments of a purchase invoice on the detail window's page "Scadenze": their dates and
// amounts from the document date, the total and the payment-terms code, editable by hand. The
// page is shown only for purchase invoices of sub-type 2 or more, not yet posted, while the
// posting box "Scadenze" is ticked. The total the instalments are computed on is
// TotaliGriglia.TotaleRate; StatoTestata.ScadenzeVariate asks a recomputation in manual mode.
#include <string>

#include "platform/gfx/GfxTypes.h"

class TFormMfat3;

// The grid and the events of the page (called once by the window's constructor; its layout is the window's table).
void PreparaPaginaScadenze(TFormMfat3& f);
// Fills the instalment grid.
void CalcolaRateDettaglio();
// The totals' refresh hands its total here.
void ImpostaTotaleRate(double totale);
// "Visualizza tabella associata alle scadenze".
void ScegliCodiceScadenzeDettaglio();
// The page and its group by the document and the posting box "Scadenze".
void AggiornaPaginaScadenze(bool scadenze);
// Set-up at each document: code from the header, register from the kind, the page's visibility,
// and the instalments when due.
void ImpostaScadenzeDettaglio(bool scadenze);
// The payment-terms code typed on the page back into the header.
void LeggiCodiceScadenzeDettaglio();
// Enter or Tab in the instalment grid.
void TastoRateDettaglio(uint16_t& Key);
// Colours of the instalment grid's cells (rows from 1, columns from 2).
TColor ColoreTestoRata(int col);
TColor SfondoRata(int col, int riga, TColor alternato);
