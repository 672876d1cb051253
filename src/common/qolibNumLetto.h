#pragma once
// The value a formatted number's text reads back as, without writing the text: a long list keeps
// its figures and makes the texts of the rows shown only.

// What FormattaNumeroLetto(codice, vuotoSeZero, x, letto) sets letto to (NaN where the text reads
// no number).
double LettoDiNumero(int codice, bool vuotoSeZero, double x);
