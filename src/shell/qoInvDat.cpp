#include "shell/qoInvDat.h"

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qoPosaControlli.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "shell/qoInvDatForm.h"
#include "shell/qoSavPer.h"

namespace {
std::string NomeArchivio(const RecArchivio* a) { return a ? std::to_string(a->NUMARCH) : "0"; }

// One copy of the data folder or the program folder, with or without the date check.
void Copia(const std::string& origine, const std::string& destinazione, const std::string& maschera, bool recenti) {
  MostraAttesa("Copia di " + maschera);
  if (!recenti) {
    CopiaCartellaCompleta(origine, destinazione, maschera, false);
    return;
  }
  const bool prima = ParametriSys.OttimizzaSalvataggioOk;
  ParametriSys.OttimizzaSalvataggioOk = true;
  CopiaCartella(origine, destinazione, maschera, false);
  ParametriSys.OttimizzaSalvataggioOk = prima;
}

// What the window's choices copy into the folder.
void CopiaScelte(const TFormInvDat& f, const std::string& dest) {
  for (const char* m : {"*.DAT", "*.LOG"}) CopiaDaDati(dest, m);
  for (const char* m : {"*.DAT", "*.LOG"}) CopiaDaProgramma(dest, m);
  if (f.CheckBox_Tutti.Checked) {
    const std::pair<const char*, bool> maschere[] = {
        {"*.A1K", false}, {"*.A1R", false}, {"*.DTT", false}, {"*.DSV", false}, {"*.ETC", true},
        {"*.GMV", true},  {"*.KEY", false}, {"*.NCD", true},  {"*.NID", false}, {"*.PDP", true},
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
  const std::pair<const TCheckBox*, TipoDocumento> documenti[] = {
      {&f.CheckBox_Preventivi, 4},       {&f.CheckBox_DdtVendita, 2},      {&f.CheckBox_FattureVendita, 1},
      {&f.CheckBox_FattureAcquisto, 5},  {&f.CheckBox_OrdiniVendita, 3},   {&f.CheckBox_OrdiniAcquisto, 7},
      {&f.CheckBox_DdtAcquisto, 6}};
  for (auto [c, tipo] : documenti) {
    if (!c->Checked) continue;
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

std::string NomeCartellaInvio() {
  int anno, mese, giorno;
  DecodeDate(Date(), anno, mese, giorno);
  return "InvioDati-" + std::to_string(giorno) + "-" + std::to_string(mese) + "-" + std::to_string(anno);
}

void CopiaDaDati(const std::string& destinazione, const std::string& maschera) {
  Copia(Cartelle.CartellaArchivi, destinazione, maschera, false);
}
void CopiaDaDatiRecenti(const std::string& destinazione, const std::string& maschera) {
  Copia(Cartelle.CartellaArchivi, destinazione, maschera, true);
}
void CopiaDaProgramma(const std::string& destinazione, const std::string& maschera) {
  Copia(CartelleProgramma.CartellaProgramma, destinazione, maschera, true);
}

TFormInvDat::TFormInvDat() : TForm("TFormInvDat") {
  Name = "FormInvDat";
  Caption = "Creazione Cartella Dati per invio in Assistenza";
  Position = poScreenCenter;
  BorderStyle = bsDialog;
  SetClientSize(640, 520);

  Label_Info.Caption = "Consente la creazione di una Cartella Dati da inviare per analisi in Assistenza";
  Label_Info.SetBounds(12, 8, 600, 16);
  Label_Info.Font.Style = fsBold;
  Label_Info.ParentFont = false;
  Label_Passi.Caption = "I passi da seguire sono:";
  Label_Passi.SetBounds(12, 30, 600, 14);
  Label_Passo1.Caption = "1) Scegliere quali dati inviare (fare clic sulle rispettive caselle)";
  Label_Passo2.Caption = "2) Creare la cartella contenente i dati (fare clic sul tasto in basso a sinistra)";
  Label_Passo3.Caption =
      "3) Comprimere la cartella (fare clic sulla cartella con il tasto destro del mouse e scegliere Comprimi...)";
  Label_Passo4.Caption = "4) Inviare per e-mail all'assistenza il file compresso creato";
  TLabel* passi[] = {&Label_Passo1, &Label_Passo2, &Label_Passo3, &Label_Passo4};
  for (int i = 0; i < 4; ++i) passi[i]->SetBounds(24, 48 + i * 18, 600, 14);

  GroupBox1.Caption = " Dati da Copiare ";
  GroupBox1.SetBounds(12, 126, 616, 272);
  PosaTitoloGruppo(Label_Anagrafica, "Anagrafica", 12, 22, Evento(this, &TFormInvDat::Label_AnagraficaClick));
  PosaCasella(CheckBox_Clienti, "Clienti", 12, 42, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_Fornitori, "Fornitori", 12, 62, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_Articoli, "Articoli", 12, 82, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_Personale, "Personale", 12, 102, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaTitoloGruppo(Label_EstrattoConto, "Estratto Conto", 162, 22, Evento(this, &TFormInvDat::Label_EstrattoContoClick));
  PosaCasella(CheckBox_ECClienti, "Clienti", 162, 42, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_ECFornitori, "Fornitori", 162, 62, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaTitoloGruppo(Label_Vendita, "Documenti Vendita", 312, 22, Evento(this, &TFormInvDat::Label_VenditaClick));
  PosaCasella(CheckBox_Preventivi, "Preventivi", 312, 42, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_DdtVendita, "DdT", 312, 62, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_FattureVendita, "Fatture", 312, 82, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_OrdiniVendita, "Ordini", 312, 102, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaTitoloGruppo(Label_Acquisto, "Documenti Acquisto", 462, 22, Evento(this, &TFormInvDat::Label_AcquistoClick));
  PosaCasella(CheckBox_OrdiniAcquisto, "Ordini", 462, 42, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_DdtAcquisto, "DdT", 462, 62, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_FattureAcquisto, "Fatture", 462, 82, 150, Evento(this, &TFormInvDat::SceltaClick));
  Label_Anno.Caption = "Anno";
  Label_Anno.SetBounds(462, 110, 30, 14);
  SpinEdit1.SetBounds(500, 106, 70, 22);
  SpinEdit1.OnChange = Evento(this, &TFormInvDat::SpinEdit1Change);
  PosaCasella(CheckBox_PnMagazzino, "Prima Nota Magazzino", 12, 150, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_PnContabile, "Prima Nota Contabile", 12, 172, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_Etichette, "Moduli di stampa Etichette", 12, 194, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_Moduli, "Moduli per la stampa dei Documenti", 312, 150, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_Produzione, "Produzione", 312, 172, 150, Evento(this, &TFormInvDat::SceltaClick));
  PosaCasella(CheckBox_Altri, "Altri dati ", 312, 194, 150, Evento(this, &TFormInvDat::SceltaClick));
  for (TCheckBox* c : {&CheckBox_PnMagazzino, &CheckBox_PnContabile, &CheckBox_Etichette, &CheckBox_Moduli,
                       &CheckBox_Produzione, &CheckBox_Altri})
    c->Width = 280;
  GroupBox2.SetBounds(12, 404, 616, 60);
  PosaCasella(CheckBox_Tutti, "Copia tutti gli archivi del programma", 12, 24, 150, Evento(this, &TFormInvDat::SceltaClick));
  CheckBox_Tutti.Width = 400;

  PreparaBarraBottoni(Panel2, JvGradient1);
  Realign();
  PreparaBottone(BitBtn1, "Crea Cartella", 8, Evento(this, &TFormInvDat::BitBtn1Click));
  BitBtn1.Width = 300;
  PreparaBottone(BitBtn2, "Chiudi", 640 - kLarghezzaBottone - 8, Evento(this, &TFormInvDat::BitBtn2Click));
  BitBtn2.Kind = bkClose;
  BitBtn2.Cancel = true;
  BitBtn2.Anchors = akRight | akBottom;
  OnShow = Evento(this, &TFormInvDat::FormShow);
  Realign();
}

bool TFormInvDat::SceltaDocumenti() const {
  for (const TCheckBox* c : {&CheckBox_Preventivi, &CheckBox_DdtVendita, &CheckBox_FattureVendita,
                             &CheckBox_OrdiniVendita, &CheckBox_OrdiniAcquisto, &CheckBox_DdtAcquisto,
                             &CheckBox_FattureAcquisto})
    if (c->Checked) return true;
  return false;
}

void TFormInvDat::AggiornaControlli() {
  bool scelta = CheckBox_Tutti.Checked;
  for (const TControl* c : GroupBox1.Controls())
    if (auto* box = dynamic_cast<const TCheckBox*>(c); box && box->Checked) scelta = true;
  BitBtn1.Enabled = SpinEdit1.Value > 0 && scelta;
  Label_Anno.Visible = SceltaDocumenti();
  SpinEdit1.Visible = SceltaDocumenti();
  GroupBox1.Visible = !CheckBox_Tutti.Checked;
}

void TFormInvDat::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel2);
  AggiornaControlli();
}

void TFormInvDat::SceltaClick(TObject*) { AggiornaControlli(); }
void TFormInvDat::SpinEdit1Change(TObject*) { AggiornaControlli(); }

void TFormInvDat::Label_AnagraficaClick(TObject*) {
  CheckBox_Articoli.Checked = !CheckBox_Articoli.Checked;
  for (TCheckBox* c : {&CheckBox_Clienti, &CheckBox_Fornitori, &CheckBox_Personale}) c->Checked = CheckBox_Articoli.Checked();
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
  for (TCheckBox* c : {&CheckBox_DdtAcquisto, &CheckBox_FattureAcquisto}) c->Checked = CheckBox_OrdiniAcquisto.Checked();
}

void TFormInvDat::BitBtn1Click(TObject*) { ModalResult = mrOk; }
void TFormInvDat::BitBtn2Click(TObject*) { ModalResult = mrCancel; }

bool ApriInvioAssistenza() {
  TFormInvDat f;
  const std::string nome = NomeCartellaInvio();
  f.BitBtn1.Caption = "Crea Cartella :  " + nome;
  f.SpinEdit1.Value = DocAttivo.AnnoLavoro;
  f.AggiornaControlli();
  if (f.ShowModal() != mrOk) return false;
  const std::string dest = PercorsoProgramma(nome);
  if (!DirectoryExists(dest) && !ForceDirectories(dest)) {
    MostraErrore("Impossibile creare la cartella \"" + dest + "\"");
    return false;
  }
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  MostraAttesa("Copia dei Dati da Inviare alla Velk");
  CopiaScelte(f, dest);
  ChiudiAttesa();
  RipristinaContestoDoc(contesto);
  EsploraCartella(CartelleProgramma.CartellaProgramma);
  return true;
}
