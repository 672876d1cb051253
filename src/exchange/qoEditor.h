#pragma once
// The letters editor: a rich-text word processor that lives for the run. It is the free RTF editor
// ("Word Interno"), the editor of letter models (keys are inserted, not replaced) and the merge step
// of the letters window (a model opened for one element with its keys replaced).
#include <string>

#include "archive/qoglArch.h"

class TEditorMainForm;

// Modes of one opening.
struct ModiEditor {
  std::string File;            // the file to open; empty: a new document or the open dialog
  std::string Email;           // the address of "Invia per Email"
  int Modo = 0;                // 0 normal, 1 letter for e-mail, 2 e-mail text only (not shown)
  bool DocumentoLibero = false;  // RTF documents only: no models, no keys
  bool PiuElementi = false;    // "S&uccessivo" and "Esci"
  bool ModificaModello = false;  // keys are inserted as keys, not replaced on opening
  bool NuovoDocumento = false;   // start from an empty document
  std::string EstensioneModelli = "mlc";  // of the letters window's archive and binder
};

// The model extension of an archive kind and a binder (0 A .. 3 D): "mlc" for client-like archives,
// "mla" for items, the second letter 1, 2, 3 for binders B, C, D.
std::string ImpostaEstensioneModelli(Tarchivio tipo, int raccoglitore);
// True for a model extension (with or without the dot, any case).
bool EstensioneModello(const std::string& estensione);

// Opens the editor with these modes (shown modally but in mode 2). False when the user chose
// "Esci" (the merge of further elements stops). When it returns the progressive number of the
// merge data is advanced by one if the letter was printed and a "Numero Progressivo" key replaced.
bool ApriEditorDocumento(const ModiEditor& modi);
// "Word Interno": the free editor with the element's e-mail address (may be empty).
void ApriEditorLettereLibero(const std::string& email);
// The plain text of the document in the editor (what mode 2 prepared).
std::string TestoEditorLettere();

// The editor window, created at start-up by the main block (or on first use) and kept for the run.
void CreaEditorLettere();
TEditorMainForm& EditorLettere();
void LiberaEditorLettere();
