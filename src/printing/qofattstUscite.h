#pragma once
// The print window's other outputs: e-mails with the documents' PDFs, the text export files, the
// Filconad file and its tab, the invoice's advance due dates.
#include <cstdint>
#include <map>
#include <string>

class TFormFattSt;

struct RecStatoUscite {
  // "|"-separated list of the PDFs written by the last run for e-mail (each path with "|" made a
  // blank, then "|"); cleared at the start of every PDF run and when the window closes.
  std::string ElencoPdfCreati;
  // The same PDFs by document number, so that a document whose PDF failed never gets another's.
  std::map<int32_t, std::string> PdfPerNumero;
  // Set only while the Filconad run's preview is open: the invoice is added when it closes.
  bool AggiungiFilconad = false;
  bool ConModuloSei = false;  // the e-mail run attaches module 6's copy too
  bool ParametriFilconadLetti = false;  // read once per run of the program
};
extern RecStatoUscite StatoUscite;

// A PDF of the run for e-mail, written for document numero.
void RegistraPdfCreato(int32_t numero, const std::string& percorso);

// "Email": the chosen documents as PDFs in the exchange folder (and module 6's "-B" copies when
// "St. anche Modulo 6" is on), then one e-mail each to the recipient's e-mail field, stopping at
// the first not sent. A document's e-mail bit is set, and its header written, only once its
// e-mail went.
void InviaEmailDocumenti();
// "Esporta": each chosen document into the exchange folder as a text export file.
void EsportaDocumenti();

// The window's parts: what each mode shows, the choices' effects.
void PreparaUsciteFattSt(TFormFattSt& f);
void AggiornaVisibilitaUscite(TFormFattSt& f);
// After the window closed: the e-mail list is cleared, the chosen register kept.
void ChiudiUsciteFattSt(TFormFattSt& f);

// "Anticipo Fatture": the instalments of the current invoice into the grid, and the grid's rows
// appended to the chosen due-date register (addressed by its code).
void CalcolaRateAnticipo(TFormFattSt& f);
void RiportaScadenzeAnticipo(TFormFattSt& f);
void PreparaAnticipo(TFormFattSt& f);

void AzzeraStatoUscite();
