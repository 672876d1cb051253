#pragma once
// The lines of "qoultima.dat" after the first (the version): the one table that reads and writes
// them (qoParUltRighe.cpp), used by qoParUlt.cpp.
class LettoreParametri;
class ScrittoreParametri;

// Lines 2 to 467; at the end of the file the lines it lacks keep their values.
void LeggiRigheUltima(LettoreParametri& l);
void ScriviRigheUltima(ScrittoreParametri& w);
