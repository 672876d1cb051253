#pragma once
// The transfer window: the settings of a transfer or duplication of documents, and its run.
// Kind 0 to 15 of the transfer table.
void ApriTrasferimento(int tipo);
