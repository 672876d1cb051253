#pragma once
// Document parameters: the parameters of each kind and numbering series (ParametriDocumento,
// archive/qoParDoc.h, whose header gives the file), the print-layout slots found among the layout
// files, the e-mail texts of each kind, and the window "Parametri Documento" that edits both.
//
// E-mail texts: one file per kind (every series shares it), "RisFat", "RisDdT", "RisOrC",
// "RisPre", "RisDoF", "RisDFo" or "RisOrF" + "DatiEmail.dat" in the program folder
// (CreaNomeDatiEmailDoc); the ".Tem" files the user saves and reads have the same layout.
// Windows-1252 text, CR LF:
//   1        subject
//   2        Cc flag "1"/"0": on unless the line is exactly "0"
//   3        Cc addresses
//   4        Ccn flag, as line 2
//   5        Ccn addresses
//   6        addressee (the parameters window writes it empty)
//   7-66     empty
//   67       marker "ScNf349ilVx9Ukj"
//   68 on    the body, the lines of its RTF text
//   last     marker "ScNf349ilVx9Ukj"
// A reader looks for the first marker among at most 1,001 lines after line 6 (so, without one,
// the body starts at line 1,008) and takes the body up to the next marker or the end.
#include <string>
#include <vector>

class TEdit;
class TRichEdit;

inline constexpr const char* MarcatoreEmailDoc = "ScNf349ilVx9Ukj";

// ---------------------------------------------------------------------------------------------
// The parameters of the current kind and series

// Every field to the default of the current kind (DocAttivo.TipoDocAttivo).
void ImpostaParametriDefault();
// Defaults, then the file's values (a file that cannot be opened leaves the defaults silently; a
// bad number shows "Dati numerici errati in: " + path and reads as 0). When slots 2 and 3 are
// both "-", the layout slots are searched, slot 1's captions copied into the questions and the
// file written back: so the first load of a kind and series creates its file. A write-back that
// fails is reported once per run.
void LeggiParametriDocumento(const std::string& percorso);
// Writes the record as the 209 lines, aside and then renamed; false (logged "SalvaParametriDocumento",
// the old file whole) when it could not be written.
bool SalvaParametriDocumento(const std::string& percorso);
// LeggiParametriDocumento of the current kind's file for its current series.
void CaricaParametriTipo();

// The short name a transfer writes before the numbers of delivery notes it took when their kind
// has no "Tipo documento" ("DdT N. 3 del 20/12/2025;").
inline constexpr const char* SiglaRiferimentiDdt = "DdT";
// The name a transfer writes before its sources' numbers in the reference lines: the source
// kind's "Tipo documento" (as loaded from its first series, trimmed), else the given short name.
std::string NomeRiferimenti(const std::string& nomeDocumento, const char* sigla);
// NomeRiferimenti of a kind's first series, read from its file; the current kind, series and
// parameters are left as they were.
std::string NomeRiferimentiTipo(int tipo, const char* sigla);

// Fills the empty print-layout slots 2 to 6 from the layout files of the documents folder whose
// names begin with the kind's letter ("F", "D", "O", "P"), listed by name without case: a slot
// that names no existing layout is emptied first ("-"), each empty slot takes the next listed
// file not already in a slot (as its base name, lower case with the first letter capital), and
// a slot left without file becomes an empty text. With conStandard, kinds 1 and 5 put the first
// "FAT083*.pdp" into slot 6 and kind 4 the first "PRE023*.pdp" into slot 2. True when a slot
// received a listed file.
bool CercaModelliStampa(bool conStandard);

// ---------------------------------------------------------------------------------------------
// E-mail texts

// The copy data of the e-mail texts last read, for the e-mail window.
struct RecEmailDoc {
  bool EmailCcAttivo = false;
  bool EmailCcnAttivo = false;
  std::string EmailCc;
  std::string EmailCcn;
  std::string EmailDestinatario;
};
extern RecEmailDoc EmailDoc;

// Subject and body of a kind's e-mail. The body is RTF lines as stored, or the default plain
// text when no file was read (CorpoRtf false).
struct RecTestiEmail {
  std::string Oggetto;
  std::vector<std::string> RigheCorpo;
  bool CorpoRtf = false;
};
// The default subject and body of the current kind.
RecTestiEmail TestiEmailPredefiniti();
// Reads an e-mail texts file into testi and EmailDoc (emptied first); a file that cannot be opened
// gives the current kind's defaults (the failure logged "LeggiDatiEmail") and false. A blank
// path leaves everything empty.
bool LeggiTestiEmail(const std::string& percorso, RecTestiEmail& testi);
// Writes an e-mail texts file aside and renames it; false when it could not be written (logged
// "SalvaDatiEmail"). A blank path writes nothing.
bool ScriviTestiEmail(const std::string& percorso, const std::string& oggetto, const std::string& cc,
                      const std::string& ccn, const std::string& destinatario, bool ccAttivo, bool ccnAttivo,
                      const std::vector<std::string>& righeCorpo);

// The same on a subject edit and a body editor: the stored RTF goes into the editor as rich text,
// the default body as plain text; the editor's text is saved as its RTF lines.
void LeggiDatiEmail(const std::string& percorso, TEdit& oggetto, TRichEdit& corpo);
bool SalvaDatiEmail(const std::string& percorso, const std::string& oggetto, const std::string& cc,
                    const std::string& ccn, const std::string& destinatario, bool ccAttivo, bool ccnAttivo,
                    const TRichEdit& corpo);
// The RTF of an editor as lines, and lines of RTF (or plain text) into an editor.
std::vector<std::string> RigheRtfEditor(const TRichEdit& corpo);
void CaricaRigheEditor(TRichEdit& corpo, const std::vector<std::string>& righe, bool rtf);

// ---------------------------------------------------------------------------------------------
// The window "Parametri Documento"

// Edits the parameters of a kind (its current series) and its e-mail texts; refused without the
// right to change area 17. True when "OK" closed it and both files were written; a file that could
// not be written is reported by name and gives false. In every case ParametriDocumento holds what
// the parameter file holds afterwards.
bool ApriParametriDocumento(int tipo);

// The state of this unit back to its start (tests, AzzeraStatoProgramma).
void AzzeraStatoSysFat();
