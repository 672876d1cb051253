#pragma once
// E-invoice files written with errors. The writer writes its file also when the run has errors,
// and the name may change between one try and the next (the transmitter's identifier typed after
// the first try, another progressive): a failed file would stay in the exchange folder beside the
// good one, under a name the exchange system accepts, and go out with the folder. So each file
// written with errors is noted for its document, and once a file of the same document is written
// without errors the noted ones are removed.
//
// The notes: "XmlConErrori.dat" in the documents folder, a line per file with the document (the
// name of its kept data, "FT25A0-3"), the file's name in the exchange folder, its size and its
// CRC-32 as written, separated by tabs. Written by anyone who shares the folder: read bounded,
// and a name is only ever a file name ending in ".xml" inside the current exchange folder. A file
// is removed only while it is still what was written with errors for that same document: a file
// written again since (by any document) is not touched.
// Stations sharing the folder change the notes one at a time, under the named lock of the notes'
// path ("MultiNf.Dat"); a station that cannot have it changes nothing.
#include <string>
#include <vector>

std::string PercorsoXmlConErrori();

// Notes percorso, about to be written with contenuto for the current document with errors
// (before the write, so that a cut between the two leaves it noted; a note whose file does not
// hold what was noted is never acted on). A note of another document for the same name goes: the
// file is this document's now.
void AnnotaXmlConErrori(const std::string& percorso, const std::string& contenuto);

// After percorso was written without errors for the current document: the files noted with
// errors for this document are removed, percorso itself never, and the notes of percorso's name
// go. Gives the names of the files removed.
std::vector<std::string> TogliXmlConErrori(const std::string& percorso);
