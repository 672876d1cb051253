// The window "Crea Nuovo Archivio": a new user archive from a typed field list or a model.
#include "shell/qoCreaArch.h"

#include <algorithm>
#include <memory>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "shell/qoCreaArchForm.h"
#include "shell/qoinizia.h"

namespace qoCreaArch {
namespace {

constexpr int kLarghezza = 520;
constexpr int kAltezza = 470;
const char* const kPaginaGuida = "archivi2\\crea_nuovo_archivio.html";
const char* const kFiltro = "Archivi |*.A1K";

// The items' predefined fields of the "Articoli Metel" model, in order.
constexpr int kCampiMetel[] = {1, 2, 3, 6, 42, 4, 5};

// Family codes of the built-in field tables.
constexpr int kFamigliaArticoli = 0;
constexpr int kFamigliaClienti = 1;

bool EsisteFileArchivio(const std::string& nome, const char* estensione) {
  const std::string percorso = PercorsoFileArchivio(nome, estensione);
  if (percorso.empty()) return false;
  if (FileExists(percorso)) return true;
  // Names are compared in capitals: "Rubrica" and "RUBRICA" are one archive.
  return !ListFolder(EstraiCartella(percorso), EstraiNomeFile(percorso), lfFiles, true).empty();
}

}  // namespace
}  // namespace qoCreaArch

using namespace qoCreaArch;

bool ControllaNomeNuovoArchivio(const std::string& nome) {
  if (ControllaArchivioFisso(nome, true)) return false;
  if (EsisteFileArchivio(nome, ".A1K") || EsisteFileArchivio(nome, ".A1R")) {
    MostraErrore("Esiste già un archivio " + nome);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Layout

TFormCreaArch::TFormCreaArch() : TForm("TFormCreaArch") {
  Name = "FormCreaArch";
  Caption = "Crea Nuovo Archivio";
  Position = poScreenCenter;
  HelpContext = 101;
  SetClientSize(kLarghezza, kAltezza);

  PageControl1.Align = alClient;
  TabDati.Caption = "Dati";
  TabCampi.Caption = "Campi";
  // The pages are steps: "Avanti" and "Indietro" move between them.
  TabDati.TabVisible = false;
  TabCampi.TabVisible = false;
  TabCampi.OnShow = Evento(this, &TFormCreaArch::TabCampiShow);

  GroupBox1.Caption = " Nome Archivio da creare ";
  GroupBox1.SetBounds(16, 16, 480, 56);
  Edit1.SetBounds(12, 22, 360, 21);
  Edit1.OnChange = Evento(this, &TFormCreaArch::Edit1Change);
  Button_sf1.Caption = "Sfoglia";
  Button_sf1.SetBounds(384, 20, 84, 25);
  Button_sf1.OnClick = Evento(this, &TFormCreaArch::Button_sf1Click);

  RadioGroup1.Caption = " Inizializzare i Campi del nuovo archivio con: ";
  RadioGroup1.SetBounds(16, 88, 480, 176);
  for (const char* voce : {"Niente", "Indirizzo e telefono", "Come l’archivio Clienti", "I campi di un altro archivio",
                           "Come l’archivio Articoli", "Articoli Metel"})
    RadioGroup1.Items.Add(voce);
  RadioGroup1.OnClick = Evento(this, &TFormCreaArch::RadioGroup1Click);
  Edit2.SetBounds(28, 276, 360, 21);
  Edit2.ReadOnly = true;
  Edit2.OnChange = Evento(this, &TFormCreaArch::Edit1Change);
  Button_sf2.Caption = "Sfoglia";
  Button_sf2.SetBounds(400, 274, 84, 25);
  Button_sf2.OnClick = Evento(this, &TFormCreaArch::Button_sf2Click);

  PreparaBarraBottoni(PanelDati, GradDati);
  PreparaBottone(BitBtn_Annulla1, "Annulla", 8, Evento(this, &TFormCreaArch::BitBtn_AnnullaClick));
  BitBtn_Annulla1.Kind = bkCancel;
  PreparaBottone(BitBtn_Help1, "Help", 96, Evento(this, &TFormCreaArch::BitBtn_HelpClick));
  BitBtn_Help1.Kind = bkHelp;
  PreparaBottone(BitBtn_Avanti, "Avanti", kLarghezza - 8 - kLarghezzaBottone,
                 Evento(this, &TFormCreaArch::BitBtn_AvantiClick));

  StringGrid1.SetBounds(8, 8, 370, 330);
  StringGrid1.ColCount = 3;
  StringGrid1.RowCount = kRigheNuovoArchivio + 1;
  StringGrid1.FixedCols = 1;
  StringGrid1.FixedRows = 1;
  StringGrid1.DefaultRowHeight = 18;
  StringGrid1.Options = StringGrid1.Options | goEditing | goTabs;
  StringGrid1.OnKeyDown = Evento(this, &TFormCreaArch::StringGrid1KeyDown);
  Label1.SetBounds(12, 348, 490, 16);
  Label1.Font.Style = fsBold;
  Label1.ParentFont = false;
  Label2.Caption = "27-50-100-130-160-190-220-254-384-508-638-762-892-1016-1524-2032";
  Label2.Hint = "Spazio record riservato su disco";
  Label2.ShowHint = true;
  Label2.SetBounds(12, 370, 490, 13);
  Button_canc.Caption = "Cancella Riga";
  Button_canc.Hint = "Cancella Riga";
  Button_canc.ShowHint = true;
  Button_canc.SetBounds(388, 8, 116, 25);
  Button_canc.OnClick = Evento(this, &TFormCreaArch::Button_cancClick);

  PreparaBarraBottoni(PanelCampi, GradCampi);
  PreparaBottone(BitBtn_Crea, "Crea", 8, Evento(this, &TFormCreaArch::BitBtn_CreaClick));
  BitBtn_Crea.Kind = bkOK;
  PreparaBottone(BitBtn_Annulla2, "Annulla", 96, Evento(this, &TFormCreaArch::BitBtn_AnnullaClick));
  BitBtn_Annulla2.Kind = bkCancel;
  PreparaBottone(BitBtn_Help2, "Help", 184, Evento(this, &TFormCreaArch::BitBtn_HelpClick));
  BitBtn_Help2.Kind = bkHelp;
  PreparaBottone(BitBtn_Indietro, "Indietro", kLarghezza - 8 - kLarghezzaBottone,
                 Evento(this, &TFormCreaArch::BitBtn_IndietroClick));

  for (int r = 1; r <= kRigheNuovoArchivio; ++r) StringGrid1.Cells(kCaNumero, r) = std::to_string(r);
  StringGrid1.Cells(kCaNumero, 0) = "N.";
  StringGrid1.Cells(kCaDescrizione, 0) = "Descrizione";
  StringGrid1.Cells(kCaLungh, 0) = "Lungh.";
  PageControl1.ActivePage = &TabDati;
}

// Number and length 15 % each, the description the rest (less the scroll bar).
void TFormCreaArch::DimensionaColonne() {
  const int w = StringGrid1.Width - 22;
  StringGrid1.ColWidths(kCaNumero) = w * 15 / 100;
  StringGrid1.ColWidths(kCaLungh) = w * 15 / 100;
  StringGrid1.ColWidths(kCaDescrizione) = w - 2 * (w * 15 / 100);
}

void TFormCreaArch::AggiornaBottoni() {
  const bool altro = RadioGroup1.ItemIndex() == kCaAltroArchivio;
  Edit2.Visible = altro;
  Button_sf2.Visible = altro;
  const bool pronto = TestoNonVuoto(Edit1.Text()) && (!altro || TestoNonVuoto(Edit2.Text()));
  BitBtn_Avanti.Visible = pronto;
  BitBtn_Crea.Visible = pronto;
}

void TFormCreaArch::Edit1Change(TObject*) { AggiornaBottoni(); }
void TFormCreaArch::RadioGroup1Click(TObject*) { AggiornaBottoni(); }

void TFormCreaArch::Button_sf1Click(TObject*) {
  if (!ChiediNomeFile("Nome Nuovo Archivio", "OK", Edit1.Text(), Cartelle.CartellaArchivi, "A1K", kFiltro, "", true))
    return;
  const std::string nome = EstraiNomeBase(SceltaFile.NomeFileScelto);
  if (ControllaArchivioFisso(nome, true)) return;
  Edit1.Text = nome;
}

void TFormCreaArch::Button_sf2Click(TObject*) {
  if (!ChiediNomeFile("Archivio da duplicare", "Duplica", Edit2.Text(), Cartelle.CartellaArchivi, "A1K", kFiltro, "",
                      false))
    return;
  Edit2.Text = EstraiNomeBase(SceltaFile.NomeFileScelto);
}

void TFormCreaArch::BitBtn_AvantiClick(TObject*) { PageControl1.ActivePage = &TabCampi; }
void TFormCreaArch::BitBtn_IndietroClick(TObject*) { PageControl1.ActivePage = &TabDati; }
void TFormCreaArch::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }
void TFormCreaArch::BitBtn_HelpClick(TObject*) { ApriGuida(kPaginaGuida); }

void TFormCreaArch::TabCampiShow(TObject*) {
  // Going back and forth without changing the model keeps what the user typed in the grid.
  if (RadioGroup1.ItemIndex() != SceltaRiempita || Edit2.Text() != ModelloRiempito) RiempiCampiNuovoArchivio();
  else ControllaLunghezzaNuovoArchivio();
  BitBtn_Crea.Enabled = !ControllaArchivioFisso(Edit1.Text(), false);
}

// ---------------------------------------------------------------------------------------------
// The grid

void TFormCreaArch::RiempiCampiNuovoArchivio() {
  for (int r = 1; r <= kRigheNuovoArchivio; ++r) {
    StringGrid1.Cells(kCaDescrizione, r) = "";
    StringGrid1.Cells(kCaLungh, r) = "";
  }
  int riga = 0;
  auto aggiungi = [&](const std::string& nome, int lungh) {
    if (riga >= kRigheNuovoArchivio) return;
    ++riga;
    StringGrid1.Cells(kCaDescrizione, riga) = nome;
    StringGrid1.Cells(kCaLungh, riga) = std::to_string(lungh);
  };
  const int scelta = RadioGroup1.ItemIndex();
  switch (scelta) {
    case kCaIndirizzo:
      for (int n = 1; n <= 8; ++n) aggiungi(TrovaNomeDefAnagrafica(n, AClienti7), TrovaLunghCampoDefTipo(n, kFamigliaClienti));
      aggiungi("Telefono", 24);
      aggiungi("Cellulare", 24);
      break;
    case kCaClienti:
      for (int n = 1; n <= 52; ++n) aggiungi(TrovaNomeDefAnagrafica(n, AClienti7), TrovaLunghCampoDefTipo(n, kFamigliaClienti));
      break;
    case kCaAltroArchivio: {
      int32_t arita = 0, codice = 0, numero = 0;
      if (Archivio && LOAD_A1K(TogliSpazi(Edit2.Text()), arita, codice, numero, Archivio->DatiCampi)) {
        for (int n = 1; n <= std::min<int>(arita, MaxCampiArchivio); ++n)
          aggiungi(Archivio->DatiCampi[n].NomeCampo, Archivio->DatiCampi[n].LunghCampo);
      } else if (Archivio) {
        Archivio->NOME_ARCH7.clear();
      }
      break;
    }
    case kCaArticoli:
      for (int n = 1; n <= 72; ++n) aggiungi(TrovaNomeDefArticoli(n), TrovaLunghCampoDefTipo(n, kFamigliaArticoli));
      break;
    case kCaMetel:
      for (int n : kCampiMetel) aggiungi(TrovaNomeDefArticoli(n), TrovaLunghCampoDefTipo(n, kFamigliaArticoli));
      break;
    default: break;
  }
  SceltaRiempita = scelta;
  ModelloRiempito = Edit2.Text();
  ControllaLunghezzaNuovoArchivio();
}

int TFormCreaArch::ContaRigheCampi() const {
  for (int r = kRigheNuovoArchivio; r >= 1; --r)
    if (TestoNonVuoto(StringGrid1.Cells(kCaDescrizione, r))) return r;
  return 0;
}

bool TFormCreaArch::ControllaLunghezzaNuovoArchivio() {
  bool errore = false;
  int totale = 0;
  const int righe = ContaRigheCampi();
  // Each length counts as the field will be made (1 to 99), so the total is the record's.
  for (int r = 1; r <= righe; ++r)
  {
    const std::string cella = TogliSpazi(StringGrid1.Cells(kCaLungh, r));
    const int n = cella.empty() ? 0 : LeggiIntero(cella, errore);
    totale += std::clamp(n, 1, kLunghMaxCampoNuovo);
  }
  Label1.Caption = "Lunghezza record: " + FormattaIntero(totale) + "/" + FormattaIntero(kLunghMaxRecordNuovo);
  SegnalaDatiErrati(errore, "");
  if (errore) return false;
  if (totale > kLunghMaxRecordNuovo) {
    MostraErrore("Superata la lunghezza max del record");
    return false;
  }
  return true;
}

void TFormCreaArch::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  const int c = StringGrid1.Col, r = StringGrid1.Row;
  if (r < 1 || c < kCaDescrizione) return;
  const std::string cella = StringGrid1.Cells(c, r);
  if (r > 1 && cella == "+") StringGrid1.Cells(c, r) = StringGrid1.Cells(c, r - 1);
  else StringGrid1.Cells(c, r) = TogliControlloESpazi(cella);
  if (c == kCaLungh) {
    StringGrid1.Cells(c, r) = RiformattaInteroLimiti(StringGrid1.Cells(c, r), 1, kLunghMaxCampoNuovo);
    ControllaLunghezzaNuovoArchivio();
  }
}

void TFormCreaArch::Button_cancClick(TObject*) {
  const int r0 = StringGrid1.Row;
  if (r0 < 1) return;
  for (int r = r0; r < kRigheNuovoArchivio; ++r) {
    StringGrid1.Cells(kCaDescrizione, r) = StringGrid1.Cells(kCaDescrizione, r + 1);
    StringGrid1.Cells(kCaLungh, r) = StringGrid1.Cells(kCaLungh, r + 1);
  }
  StringGrid1.Cells(kCaDescrizione, kRigheNuovoArchivio) = "";
  StringGrid1.Cells(kCaLungh, kRigheNuovoArchivio) = "";
  ControllaLunghezzaNuovoArchivio();
}

void TFormCreaArch::BitBtn_CreaClick(TObject*) {
  if (!ControllaLunghezzaNuovoArchivio()) return;
  // Refused before the window closes, so the user can choose another name.
  if (ContaRigheCampi() > 0 && !ControllaNomeNuovoArchivio(PulisciNomeFile(TogliSpazi(Edit1.Text())))) return;
  ModalResult = mrOk;
}

// ---------------------------------------------------------------------------------------------
// Creating

bool TFormCreaArch::CreaNuovoArchivio() {
  RecArchivio* a = Archivio;
  if (!a) return false;
  AzzeraDatiArchMulti(a);
  AzzeraDatiArchMono(a);
  AzzeraDatiCampi(a->DatiCampi);
  const int conta = ContaRigheCampi();
  if (conta == 0) return false;
  const std::string nome = PulisciNomeFile(TogliSpazi(Edit1.Text()));
  if (TestoVuoto(nome) || !ControllaNomeNuovoArchivio(nome)) return false;
  a->Arita = conta;
  a->AritaAtt2_0Ana1Ric[0] = a->AritaAtt2_0Ana1Ric[1] = conta;
  int inizio = 1;
  for (int n = 1; n <= conta; ++n) {
    INF_CAMPI& c = a->DatiCampi[n];
    c.NomeCampo = TestoOPredefinito(TogliSpazi(StringGrid1.Cells(kCaDescrizione, n)), "...");
    c.LunghCampo = std::clamp(LeggiInteroOZero(StringGrid1.Cells(kCaLungh, n)), 1, kLunghMaxCampoNuovo);
    c.InizioCampo = inizio;
    inizio += c.LunghCampo;
  }
  a->NOME_ARCH7 = nome;
  a->TP_ARC = CalcolaTipoRecord(inizio - 1);
  a->NUMARCH = TrovaNumeroArchivioLibero();
  a->TipoArc7 = APersonale78;
  a->DAT.NomeFArchivio7 = PrimaMaiuscola(nome);
  a->DAT.NomeElementoArchivio7 = "El. " + a->DAT.NomeFArchivio7;
  CompletaNomiFileCampi(a);
  if (!CreaFileArchivio(a, nome, a->TP_ARC, true)) return false;
  SalvaStrutturaArchivio(a, false, true);
  SalvaDatiArchivio(a);
  LiberaElementi(a);
  if (ArchPersonale) {
    LiberaElementi(ArchPersonale);
    ArchPersonale->NOME_ARCH7 = nome;
    RiapriArchivioContatti();
  }
  return true;
}

bool ApriCreaArchivio() {
  if (ControllaSoloServer()) return false;
  if (!ControllaAccesso(16, true, true)) return false;
  AvvisaUtentiCollegati();
  TFormCreaArch f;
  RecArchivio* nuovo = nullptr;
  CreaRecArchivio(nuovo);
  std::unique_ptr<RecArchivio> proprietario(nuovo);
  f.Archivio = nuovo;
  if (ArchPersonale) f.Edit2.Text = ArchPersonale->NOME_ARCH7;
  f.DimensionaColonne();
  f.RadioGroup1.ItemIndex = kCaIndirizzo;
  f.AggiornaBottoni();
  f.PageControl1.ActivePage = &f.TabDati;
  ApplicaColoriFinestra(f, &f.GradDati, &f.PanelDati);
  if (f.ShowModal() != mrOk) return false;
  return f.CreaNuovoArchivio();
}
