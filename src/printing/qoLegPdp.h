#pragma once
// The layout chooser: picking a layout file through a plain file dialog, or through the window
// " Elenco Modelli documento" that lists the layouts of a document kind, filters them by the tags
// in their names and shows each printed with the current document.
//
// Layout names: the ".Pdp" files of the documents folder, shown by base name with the first letter
// upper-cased ("P" quotes, "D" delivery notes, "F" invoices, "O" orders). A tag is a hyphen, two
// lowercase letters and a hyphen; three blanks start a free description, which the list leaves out.
#include <string>

// One tag of the names: the text in the name ("-lg-") and what it stands for.
struct VoceEtichettaModello {
  const char* Etichetta;
  const char* Descrizione;
};
// The 21 tags; the filter offers the first 20.
inline constexpr VoceEtichettaModello EtichetteModello[21] = {
    {"-im-", "Fattura Immediata"},  {"-ca-", "Codice Articolo"},     {"-pg-", "Cond. di Pagamento"},
    {"-vt-", "Vettore"},            {"-sz-", "Elenco Scadenze"},     {"-sf-", "Sfondo"},
    {"-um-", "Unità di Misura"},    {"-sc-", "Sconti"},              {"-ft-", "Foto Articoli"},
    {"-cl-", "Numero Colli"},       {"-cn-", "Condizioni di Vendita"}, {"-ra-", "Ritenuta d'acconto"},
    {"-ag-", "Agente"},             {"-sp-", "Spese/Trasporto/CONAI"}, {"-lt-", "Lotti"},
    {"-pe-", "Peso"},               {"-cb-", "Codice a Barre"},      {"-lg-", "Logo Azienda"},
    {"-vs-", "Vuoto / Resi"},       {"-lo-", "Lettura Ottica"},      {"-ms-", "Misure"},
};
inline constexpr int kEtichetteOfferte = 20;

// The chooser's state for the run: the last previewed layout (base name) and the large preview.
struct RecSceltaModello {
  std::string ModelloCorrente;
  bool AnteprimaGrande = false;
};
extern RecSceltaModello SceltaModello;

// An open-file dialog in the documents folder for "*." + estensione: the chosen file's name with
// "." + estensione and no folder, or attuale when cancelled.
std::string ScegliFileParametri(const std::string& attuale, const std::string& titolo, const std::string& estensione);
// The chooser window on the current document: the chosen base name, or attuale.
std::string ScegliModelloDaElenco(const std::string& attuale);
// The name (with "-" appended) holds every ticked tag, or with nonEtichette none of them; with
// nothing ticked every name passes.
bool ModelloHaEtichette(const std::string& nome, const bool (&spuntate)[kEtichetteOfferte], bool nonEtichette);
// What the list shows of a base name: the first word when it holds a hyphen and three blanks.
std::string NomeVisibileModello(const std::string& nomeBase);

// Puts the choice of a layout into the document services (at start-up): ScegliModelloStampa of
// the document windows opens the chooser when asked to, else the file dialog titled "Parametri per
// la stampa su modulo prestampato " + caption; either gives the base name, or the current one.
void RegistraServiziLegPdp();

void AzzeraStatoLegPdp();
