/*
 * Fills a dated folder with the data files ticked in a modal window. ApriInvioAssistenza runs the
 * whole path: it shows the window, makes the folder once the window closes with mrOk, and hands
 * the form to CopiaScelte, which turns the ticks into file masks. Those masks reach Copia through
 * three small routines that differ in source folder and date check. Document file names depend on
 * the global DocAttivo, so its context is saved before CopiaScelte and restored after it. While
 * the window is open, ticks and year changes lead to AggiornaControlli.
 */
#include "shell/qoInvDat.h"

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "shell/qoInvDatForm.h"
#include "shell/qoSavPer.h"

namespace qoInvDat {
namespace {
// With no archive the number is "0", so the mask built from it becomes "EstCon0.*" and no null
// pointer is read.
std::string NomeArchivio(const RecArchivio* a) { return a ? std::to_string(a->NUMARCH) : "0"; }

// One copy of the data folder or the program folder, with or without the date check.
void Copia(const std::string& origine, const std::string& destinazione, const std::string& maschera, bool recenti) {
  MostraAttesa("Copia di " + maschera);
  if (!recenti) {
    CopiaCartellaCompleta(origine, destinazione, maschera, false);
    return;
  }
  // CopiaCartella is given no argument for the date check, so the check is switched on through
  // this global setting, and the previous value is put back for the other users of the setting.
  const bool prima = ParametriSys.OttimizzaSalvataggioOk;
  ParametriSys.OttimizzaSalvataggioOk = true;
  CopiaCartella(origine, destinazione, maschera, false);
  ParametriSys.OttimizzaSalvataggioOk = prima;
}

// What the window's choices copy into the folder.
void CopiaScelte(const TFormInvDat& f, const std::string& dest) {
  // Whatever the choices, the .DAT and .LOG files of both folders go in first. Those of the
  // program folder pass the date check, those of the data folder do not.
  for (const char* m : {"*.DAT", "*.LOG"}) CopiaDaDati(dest, m);
  for (const char* m : {"*.DAT", "*.LOG"}) CopiaDaProgramma(dest, m);
  if (f.CheckBox_Tutti.Checked) {
    // The flag picks the copying routine: true takes only files newer than their copy, false takes
    // every match. The return below skips the single choices, so ticks left in the hidden group
    // box and the year have no effect here.
    const std::pair<const char*, bool> maschere[] = {
        {"*.A1K", false}, {"*.A1R", false}, {"*.DTT", false}, {"*.DSV", false}, {"*.ETC", true},
        {"*.GMV", true},  {"*.KEY", false}, {"EstCon*.ARC", false}, {"*.NCD", true},  {"*.NID", false}, {"*.PDP", true},
        {"*.REC", true},  {"*.TST", false}, {"PnotaMag.*", false}, {"*.CMV", true}, {"*.0?", true},
        {"*.1?", true},   {"*.2?", true},   {"*.DA_", true},  {"*.DT_", false}, {"*.KE_", false},
        {"*.NI_", false}, {"*.TS_", false}, {"*.UNC", true},  {"*.BMP", true},  {"*.TXT", false},
        {"*.CSV", false}, {"*.FPI", false}, {"*.TAB", false}, {"*.BAK", false}};
    for (auto [m, recenti] : maschere) recenti ? CopiaDaDatiRecenti(dest, m) : CopiaDaDati(dest, m);
    CopiaDaProgramma(dest, "*.TXT");
    return;
  }
  DocAttivo.AnnoLavoro = f.SpinEdit1.Value;
  const std::string aa = FormattaDueCifre(DocAttivo.AnnoLavoro % 100);
  const std::pair<const TCheckBox*, std::string> archivi[] = {{&f.CheckBox_Clienti, "CLIENTI"},
                                                              {&f.CheckBox_Fornitori, "FORNITOR"},
                                                              {&f.CheckBox_Articoli, "ARTICOLI"},
                                                              {&f.CheckBox_Personale, StatoArchivi.NomeArchPersonale}};
  for (const auto& [c, nome] : archivi)
    if (c->Checked)
      for (const char* e : {".A1K", ".A1R", ".NCD", ".DAT", "_m.Dat"}) CopiaDaDati(dest, nome + e);
  if (f.CheckBox_ECClienti.Checked) CopiaDaDati(dest, "EstCon" + NomeArchivio(ArchClienti) + ".*");
  if (f.CheckBox_ECFornitori.Checked) CopiaDaDati(dest, "EstCon" + NomeArchivio(ArchFornitori) + ".*");
  // The numbers are the values of DocAttivo.TipoDocAttivo: 1 to 4 for the sales documents, 5 to 7
  // for the purchase ones.
  const std::pair<const TCheckBox*, TipoDocumento> documenti[] = {
      {&f.CheckBox_Preventivi, 4},       {&f.CheckBox_DdtVendita, 2},      {&f.CheckBox_FattureVendita, 1},
      {&f.CheckBox_FattureAcquisto, 5},  {&f.CheckBox_OrdiniVendita, 3},   {&f.CheckBox_OrdiniAcquisto, 7},
      {&f.CheckBox_DdtAcquisto, 6}};
  for (auto [c, tipo] : documenti) {
    if (!c->Checked) continue;
    // The kind must be set before the mask is built: the two calls that supply its prefix and
    // archive number take no arguments and rely on the active context. For 2017 the middle of the
    // mask is "17?".
    DocAttivo.TipoDocAttivo = tipo;
    // Every series of the year: "?" in the series place.
    CopiaDaDati(dest, LeggiPrefissoFileDoc() + aa + "?" + LeggiNumeroArchivioDoc() + ".*");
  }
  if (f.CheckBox_PnMagazzino.Checked) CopiaDaDati(dest, "PnotaMag.*");
  if (f.CheckBox_PnContabile.Checked)
    for (const char* m : {"*.CMV", "*.0?", "*.1?", "*.2?", "*.UNC", "*.GMV"}) CopiaDaDati(dest, m);
  if (f.CheckBox_Etichette.Checked) CopiaDaDati(dest, "*.ETC");
  if (f.CheckBox_Moduli.Checked)
    for (const char* m : {"*.PDP", "*.BMP"}) CopiaDaDati(dest, m);
  if (f.CheckBox_Produzione.Checked) CopiaDaDati(dest, "Dbase*.*");
  if (f.CheckBox_Altri.Checked) {
    for (const char* m : {"*.TXT", "*.CSV", "*.FPI", "*.TAB", "*.BAK"}) CopiaDaDati(dest, m);
    CopiaDaProgramma(dest, "*.TXT");
  }
}

}  // namespace
}  // namespace qoInvDat

// Two runs on the same day give the same name, so the second copies into the folder of the first.
std::string NomeCartellaInvio() {
  int anno, mese, giorno;
  DecodeDate(Date(), anno, mese, giorno);
  return "InvioDati-" + std::to_string(giorno) + "-" + std::to_string(mese) + "-" + std::to_string(anno);
}

// The data folder as the backup takes it: the stored setting (".Archivi" by default) resolved
// under the program folder.
void CopiaDaDati(const std::string& destinazione, const std::string& maschera) {
  qoInvDat::Copia(LeggiCartellaDati(), destinazione, maschera, false);
}
void CopiaDaDatiRecenti(const std::string& destinazione, const std::string& maschera) {
  qoInvDat::Copia(LeggiCartellaDati(), destinazione, maschera, true);
}
void CopiaDaProgramma(const std::string& destinazione, const std::string& maschera) {
  qoInvDat::Copia(CartelleProgramma.CartellaProgramma, destinazione, maschera, true);
}

namespace qoInvDat {
namespace {

using F = TFormInvDat;
// A heading of a group of boxes: a click on it ticks or unticks the group.
constexpr auto kTitolo = [](TLabel& l) {
  l.Font.Style = fsBold | fsUnderline;
  l.Cursor = crHandPoint;
};
// The check boxes of the table are made through here, so that a click on one runs
// AggiornaControlli. A box added with plain Ctrl would leave the button and the year field as they
// were.
template <auto M>
constexpr RigaControllo<M> Scelta(const char* caption, int left, int top, int width = 150) {
  return Ctrl<M>(caption, left, top, width, 17).template Clic<&F::SceltaClick>();
}

constexpr DatiFinestra kFinestra{.Nome = "FormInvDat", .Caption = "Creazione Cartella Dati per invio in Assistenza",
                                 .Larghezza = 640, .Altezza = 520, .Bordo = bsDialog, .Posizione = poScreenCenter};
// Positions count from the parent named in the form's header: CheckBox_Clienti, at top 42, sits
// inside GroupBox1, whose own top is 126. The 640 in BitBtn2's left edge repeats the window width
// of kFinestra and must change with it.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label_Info>("Consente la creazione di una Cartella Dati da inviare per analisi in Assistenza", 12, 8, 600,
                         16)
        .Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::Label_Passi>("I passi da seguire sono:", 12, 30, 600, 14),
    Ctrl<&F::Label_Passo1>("1) Scegliere quali dati inviare (fare clic sulle rispettive caselle)", 24, 48, 600, 14),
    Ctrl<&F::Label_Passo2>("2) Creare la cartella contenente i dati (fare clic sul tasto in basso a sinistra)", 24, 66,
                           600, 14),
    Ctrl<&F::Label_Passo3>(
        "3) Comprimere la cartella (fare clic sulla cartella con il tasto destro del mouse e scegliere Comprimi...)",
        24, 84, 600, 14),
    Ctrl<&F::Label_Passo4>("4) Inviare per e-mail all'assistenza il file compresso creato", 24, 102, 600, 14),

    Ctrl<&F::GroupBox1>(" Dati da Copiare ", 12, 126, 616, 272),
    Ctrl<&F::Label_Anagrafica>("Anagrafica", 12, 22, 130, 14).Con(kTitolo).Clic<&F::Label_AnagraficaClick>(),
    Scelta<&F::CheckBox_Clienti>("Clienti", 12, 42),
    Scelta<&F::CheckBox_Fornitori>("Fornitori", 12, 62),
    Scelta<&F::CheckBox_Articoli>("Articoli", 12, 82),
    Scelta<&F::CheckBox_Personale>("Personale", 12, 102),
    Ctrl<&F::Label_EstrattoConto>("Estratto Conto", 162, 22, 130, 14).Con(kTitolo).Clic<&F::Label_EstrattoContoClick>(),
    Scelta<&F::CheckBox_ECClienti>("Clienti", 162, 42),
    Scelta<&F::CheckBox_ECFornitori>("Fornitori", 162, 62),
    Ctrl<&F::Label_Vendita>("Documenti Vendita", 312, 22, 130, 14).Con(kTitolo).Clic<&F::Label_VenditaClick>(),
    Scelta<&F::CheckBox_Preventivi>("Preventivi", 312, 42),
    Scelta<&F::CheckBox_DdtVendita>("DdT", 312, 62),
    Scelta<&F::CheckBox_FattureVendita>("Fatture", 312, 82),
    Scelta<&F::CheckBox_OrdiniVendita>("Ordini", 312, 102),
    Ctrl<&F::Label_Acquisto>("Documenti Acquisto", 462, 22, 130, 14).Con(kTitolo).Clic<&F::Label_AcquistoClick>(),
    Scelta<&F::CheckBox_OrdiniAcquisto>("Ordini", 462, 42),
    Scelta<&F::CheckBox_DdtAcquisto>("DdT", 462, 62),
    Scelta<&F::CheckBox_FattureAcquisto>("Fatture", 462, 82),
    Ctrl<&F::Label_Anno>("Anno", 462, 110, 30, 14),
    Ctrl<&F::SpinEdit1>(nullptr, 500, 106, 70, 22).Al<&TSpinEdit::OnChange, &F::SpinEdit1Change>(),
    Scelta<&F::CheckBox_PnMagazzino>("Prima Nota Magazzino", 12, 150, 280),
    Scelta<&F::CheckBox_PnContabile>("Prima Nota Contabile", 12, 172, 280),
    Scelta<&F::CheckBox_Etichette>("Moduli di stampa Etichette", 12, 194, 280),
    Scelta<&F::CheckBox_Moduli>("Moduli per la stampa dei Documenti", 312, 150, 280),
    Scelta<&F::CheckBox_Produzione>("Produzione", 312, 172, 280),
    Scelta<&F::CheckBox_Altri>("Altri dati ", 312, 194, 280),
    Ctrl<&F::GroupBox2>(nullptr, 12, 404, 616, 60),
    Scelta<&F::CheckBox_Tutti>("Copia tutti gli archivi del programma", 12, 24, 400),

    Ctrl<&F::BitBtn1>("Crea Cartella", 8, 8, 300, kAltezzaBottone).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Chiudi", 640 - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),
};

}  // namespace
}  // namespace qoInvDat

TFormInvDat::TFormInvDat() : TForm("TFormInvDat") {
  Cornice.Collega(*this, Panel2, JvGradient1, {.Annulla = &BitBtn2});
  Cornice.OnShow = Evento(this, &TFormInvDat::FormShow);
  DisponiFinestra(*this, qoInvDat::kFinestra, qoInvDat::kControlli);
}

// True as soon as one of the seven document boxes is ticked; these are the choices whose masks
// contain the year. A new document kind must be added here as well as in CopiaScelte.
bool TFormInvDat::SceltaDocumenti() const {
  for (const TCheckBox* c : {&CheckBox_Preventivi, &CheckBox_DdtVendita, &CheckBox_FattureVendita,
                             &CheckBox_OrdiniVendita, &CheckBox_OrdiniAcquisto, &CheckBox_DdtAcquisto,
                             &CheckBox_FattureAcquisto})
    if (c->Checked) return true;
  return false;
}

void TFormInvDat::AggiornaControlli() {
  // CheckBox_Tutti belongs to GroupBox2, outside the loop, so it gives the starting value. The
  // cast passes over the labels and the year field, so a new check box in GroupBox1 counts without
  // a change here.
  bool scelta = CheckBox_Tutti.Checked;
  for (const TControl* c : GroupBox1.Controls())
    if (auto* box = dynamic_cast<const TCheckBox*>(c); box && box->Checked) scelta = true;
  // The year must be above zero even when no document is chosen and its field is hidden.
  BitBtn1.Enabled = SpinEdit1.Value > 0 && scelta;
  Label_Anno.Visible = SceltaDocumenti();
  SpinEdit1.Visible = SceltaDocumenti();
  // Hiding the group leaves its ticks as they are, so they show again when CheckBox_Tutti is
  // cleared.
  GroupBox1.Visible = !CheckBox_Tutti.Checked;
}

void TFormInvDat::FormShow(TObject*) { AggiornaControlli(); }

void TFormInvDat::SceltaClick(TObject*) { AggiornaControlli(); }
void TFormInvDat::SpinEdit1Change(TObject*) { AggiornaControlli(); }

void TFormInvDat::Label_AnagraficaClick(TObject*) {
  // Articoli leads: it is inverted and the other three take its new value, instead of each being
  // inverted. With Articoli off and Clienti on, a click ticks all four. The other headings work
  // the same way with their own leading box.
  CheckBox_Articoli.Checked = !CheckBox_Articoli.Checked;
  for (TCheckBox* c : {&CheckBox_Clienti, &CheckBox_Fornitori, &CheckBox_Personale})
    c->Checked = CheckBox_Articoli.Checked();
}
void TFormInvDat::Label_EstrattoContoClick(TObject*) {
  CheckBox_ECClienti.Checked = !CheckBox_ECClienti.Checked;
  CheckBox_ECFornitori.Checked = CheckBox_ECClienti.Checked();
}
void TFormInvDat::Label_VenditaClick(TObject*) {
  CheckBox_Preventivi.Checked = !CheckBox_Preventivi.Checked;
  for (TCheckBox* c : {&CheckBox_DdtVendita, &CheckBox_FattureVendita, &CheckBox_OrdiniVendita})
    c->Checked = CheckBox_Preventivi.Checked();
}
void TFormInvDat::Label_AcquistoClick(TObject*) {
  CheckBox_OrdiniAcquisto.Checked = !CheckBox_OrdiniAcquisto.Checked;
  for (TCheckBox* c : {&CheckBox_DdtAcquisto, &CheckBox_FattureAcquisto})
    c->Checked = CheckBox_OrdiniAcquisto.Checked();
}

void TFormInvDat::BitBtn1Click(TObject*) { ModalResult = mrOk; }

bool ApriInvioAssistenza() {
  TFormInvDat f;
  // Taken once, so the name on the button and the folder made are the same even if the window
  // stays open past midnight.
  const std::string nome = NomeCartellaInvio();
  f.BitBtn1.Caption = "Crea Cartella :  " + nome;
  f.SpinEdit1.Value = DocAttivo.AnnoLavoro;
  f.AggiornaControlli();
  if (f.ShowModal() != mrOk) return false;
  const std::string dest = PercorsoProgramma(nome);
  // An existing folder is used again as it is. On failure the context has not been touched yet, so
  // there is nothing to restore.
  if (!DirectoryExists(dest) && !ForceDirectories(dest)) {
    MostraErrore("Impossibile creare la cartella \"" + dest + "\"");
    return false;
  }
  // CopiaScelte overwrites the year and the document kind of DocAttivo; without this pair of calls
  // the rest of the program would go on with the last values used for the masks.
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  MostraAttesa("Copia dei Dati da Inviare alla Velk");
  qoInvDat::CopiaScelte(f, dest);
  ChiudiAttesa();
  RipristinaContestoDoc(contesto);
  // The parent folder is shown, not the new one, because the user's next step is a right click on
  // the new folder itself.
  EsploraCartella(CartelleProgramma.CartellaProgramma);
  return true;
}
