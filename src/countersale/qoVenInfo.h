#pragma once
// The prices of the current line's item on the page "Info" of the counter sale.
class TFormVenDet;

// Prices 1 to 5 (item fields 6 to 10) of row r's item; blank without one.
void MostraPrezziInfo(TFormVenDet& f, int r);
// Price k (1 to 5) as shown into the current line's price when the line has a description; then
// its amount and the totals.
void UsaPrezzoInfo(TFormVenDet& f, int k);
