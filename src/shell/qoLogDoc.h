#pragma once
// The viewer of the raw records of one document file: keys (".KEY", 33 bytes), headers (".TST",
// 2,982 bytes) or lines (".DTT", 217 bytes) of a kind, series and year, one record per row from
// record 0, read-only. The current document context comes back when it closes.

void MostraRecordDocumenti();
