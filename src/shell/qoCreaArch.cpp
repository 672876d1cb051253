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
#include "common/qoMessagg.h"
#include "common/qoRegistraz.h"
#include "common/qoScNfil.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "shell/qoCreaArchForm.h"
#include "platform/ui/Layout.h"
#include "shell/qoinizia.h"

namespace qoCreaArch {
namespace {

// The width also places "Avanti" and "Indietro": they sit 8 from the right edge, so a change here
// moves them with the border.
constexpr int kLarghezza = 520;
constexpr int kAltezza = 470;
const char* const kPaginaGuida = "archivi2\\crea_nuovo_archivio.html";
const char* const kFiltro = "Archivi |*.A1K";

// The items' predefined fields of the "Articoli Metel" model, in order.
constexpr int kCampiMetel[] = {1, 2, 3, 6, 42, 4, 5};

// Family codes of the built-in field tables.
constexpr int kFamigliaArticoli = 0;
constexpr int kFamigliaClienti = 1;

// An empty path counts as no file. The exact spelling is tried first; the folder is listed, with
// the file name as its pattern, only when that fails.
bool EsisteFileArchivio(const std::string& nome, const char* estensione) {
  const std::string percorso = PercorsoFileArchivio(nome, estensione);
  if (percorso.empty()) return false;
  if (FileExists(percorso)) return true;
  // Names are compared in capitals: "Rubrica" and "RUBRICA" are one archive.
  return !ListFolder(EstraiCartella(percorso), EstraiNomeFile(percorso), lfFiles, true).empty();
}

}  // namespace
}  // namespace qoCreaArch

// True means the name is free. A file with either extension, .A1K or .A1R, is enough to refuse it.
// BitBtn_CreaClick asks before the window closes and CreaNuovoArchivio asks again before it
// writes; both pass the name already cleaned by PulisciNomeFile.
bool ControllaNomeNuovoArchivio(const std::string& nome) {
  if (ControllaArchivioFisso(nome, true)) return false;
  if (qoCreaArch::EsisteFileArchivio(nome, ".A1K") || qoCreaArch::EsisteFileArchivio(nome, ".A1R")) {
    MostraErrore("Esiste già un archivio " + nome);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace qoCreaArch {
namespace {

using F = TFormCreaArch;
constexpr DatiFinestra kFinestra{.Nome = "FormCreaArch", .Caption = "Crea Nuovo Archivio", .Larghezza = kLarghezza,
                                 .Altezza = kAltezza, .Posizione = poScreenCenter};
// Buttons of the two steps may share coordinates ("Annulla" and "Crea" are both at 8, 8) because
// each step has its own bar.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::PageControl1>().Allinea(alClient),
    // The pages are steps: "Avanti" and "Indietro" move between them.
    Ctrl<&F::TabDati>("Dati").Con([](TTabSheet& t) { t.TabVisible = false; }),
    Ctrl<&F::TabCampi>("Campi")
        .Con([](TTabSheet& t) { t.TabVisible = false; })
        .Al<&TTabSheet::OnShow, &F::TabCampiShow>(),

    Ctrl<&F::GroupBox1>(" Nome Archivio da creare ", 16, 16, 480, 56),
    Ctrl<&F::Edit1>(nullptr, 12, 22, 360, 21).Al<&TEdit::OnChange, &F::Edit1Change>(),
    Ctrl<&F::Button_sf1>("Sfoglia", 384, 20, 84, 25).Clic<&F::Button_sf1Click>(),
    Ctrl<&F::RadioGroup1>(" Inizializzare i Campi del nuovo archivio con: ", 16, 88, 480, 176)
        .Con([](TRadioGroup& g) {
          // The order matters: the item's index is compared with the kCa constants in
          // AggiornaBottoni and RiempiCampiNuovoArchivio, so a voice added or moved here needs the
          // constants changed with it.
          for (const char* voce : {"Niente", "Indirizzo e telefono", "Come l’archivio Clienti",
                                   "I campi di un altro archivio", "Come l’archivio Articoli", "Articoli Metel"})
            g.Items.Add(voce);
        })
        .Clic<&F::RadioGroup1Click>(),
    Ctrl<&F::Edit2>(nullptr, 28, 276, 360, 21)
        .Con([](TEdit& e) { e.ReadOnly = true; })
        .Al<&TEdit::OnChange, &F::Edit1Change>(),
    Ctrl<&F::Button_sf2>("Sfoglia", 400, 274, 84, 25).Clic<&F::Button_sf2Click>(),
    Ctrl<&F::BitBtn_Annulla1>("Annulla", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkCancel; })
        .Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::BitBtn_Help1>("Help", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::BitBtn_Avanti>("Avanti", kLarghezza - 8 - kLarghezzaBottone, 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::BitBtn_AvantiClick>(),

    Ctrl<&F::StringGrid1>(nullptr, 8, 8, 370, 330)
        .Con([](TStringGrid& g) {
          g.ColCount = 3;
          // One row more than the fields, for the headings in row 0; grid row r is therefore field
          // r, with no offset.
          g.RowCount = kRigheNuovoArchivio + 1;
          g.FixedCols = 1;
          g.FixedRows = 1;
          g.DefaultRowHeight = 18;
          g.Options = g.Options | goEditing | goTabs;
        })
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid1KeyDown>(),
    Ctrl<&F::Label1>(nullptr, 12, 348, 490, 16).Con([](TLabel& l) { l.Font.Style = fsBold; }),
    Ctrl<&F::Label2>("27-50-100-130-160-190-220-254-384-508-638-762-892-1016-1524-2032", 12, 370, 490, 13)
        .Suggerisce("Spazio record riservato su disco"),
    Ctrl<&F::Button_canc>("Cancella Riga", 388, 8, 116, 25).Suggerisce("Cancella Riga").Clic<&F::Button_cancClick>(),
    Ctrl<&F::BitBtn_Crea>("Crea", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_CreaClick>(),
    Ctrl<&F::BitBtn_Annulla2>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkCancel; })
        .Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::BitBtn_Help2>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::BitBtn_Indietro>("Indietro", kLarghezza - 8 - kLarghezzaBottone, 8, kLarghezzaBottone, kAltezzaBottone)
        .Clic<&F::BitBtn_IndietroClick>(),
};

}  // namespace
}  // namespace qoCreaArch

TFormCreaArch::TFormCreaArch() : TForm("TFormCreaArch") {
  HelpContext = 101;
  // Each step has its own bar.
  PreparaBarraBottoni(PanelDati, GradDati);
  PreparaBarraBottoni(PanelCampi, GradCampi);
  DisponiFinestra(*this, qoCreaArch::kFinestra, qoCreaArch::kControlli);
  // The numbers are written once: filling, editing and deleting rows touch only the description
  // and the length, so the numbering stays in order.
  for (int r = 1; r <= kRigheNuovoArchivio; ++r) StringGrid1.Cells(kCaNumero, r) = std::to_string(r);
  StringGrid1.Cells(kCaNumero, 0) = "N.";
  StringGrid1.Cells(kCaDescrizione, 0) = "Descrizione";
  StringGrid1.Cells(kCaLungh, 0) = "Lungh.";
  PageControl1.ActivePage = &TabDati;
}

// Number and length 15 % each, the description the rest (less the scroll bar).
void TFormCreaArch::DimensionaColonne() {
  // With a grid 370 wide, w is 348, the two narrow columns get 52 each and the description 244.
  // Taking the rounded widths away from w, instead of computing 70 %, makes the three add up to
  // exactly w.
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

// Edit2 uses this handler too, since its text also decides whether the buttons show.
void TFormCreaArch::Edit1Change(TObject*) { AggiornaBottoni(); }
void TFormCreaArch::RadioGroup1Click(TObject*) { AggiornaBottoni(); }

// Only the base name of the chosen file is kept, as the archive's folder and extension are added
// elsewhere. Cancelling, or choosing the name of a fixed archive, leaves Edit1 as it was.
void TFormCreaArch::Button_sf1Click(TObject*) {
  if (!ChiediNomeFile("Nome Nuovo Archivio", "OK", Edit1.Text(), Cartelle.CartellaArchivi, "A1K", qoCreaArch::kFiltro,
                      "", true))
    return;
  const std::string nome = EstraiNomeBase(SceltaFile.NomeFileScelto);
  if (ControllaArchivioFisso(nome, true)) return;
  Edit1.Text = nome;
}

// Edit2 is read-only, so its text comes from here or from the current ArchPersonale name that
// ApriCreaArchivio proposes.
void TFormCreaArch::Button_sf2Click(TObject*) {
  if (!ChiediNomeFile("Archivio da duplicare", "Duplica", Edit2.Text(), Cartelle.CartellaArchivi, "A1K",
                      qoCreaArch::kFiltro, "", false))
    return;
  Edit2.Text = EstraiNomeBase(SceltaFile.NomeFileScelto);
}

// Showing the page fires TabCampiShow, which fills the grid when needed. The name is not tested
// against existing archives at this step, but when "Crea" is pressed.
void TFormCreaArch::BitBtn_AvantiClick(TObject*) { PageControl1.ActivePage = &TabCampi; }
void TFormCreaArch::BitBtn_IndietroClick(TObject*) { PageControl1.ActivePage = &TabDati; }
void TFormCreaArch::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }
void TFormCreaArch::BitBtn_HelpClick(TObject*) { ApriGuida(qoCreaArch::kPaginaGuida); }

void TFormCreaArch::TabCampiShow(TObject*) {
  // Going back and forth without changing the model keeps what the user typed in the grid.
  if (RadioGroup1.ItemIndex() != SceltaRiempita || Edit2.Text() != ModelloRiempito) RiempiCampiNuovoArchivio();
  else ControllaLunghezzaNuovoArchivio();
  // Decided again at each showing, because the user may have gone back and typed another name.
  BitBtn_Crea.Enabled = !ControllaArchivioFisso(Edit1.Text(), false);
}

// ---------------------------------------------------------------------------------------------
// The grid

void TFormCreaArch::RiempiCampiNuovoArchivio() {
  // All the rows are emptied first, or a short model would leave the tail of a longer one below
  // its own fields.
  for (int r = 1; r <= kRigheNuovoArchivio; ++r) {
    StringGrid1.Cells(kCaDescrizione, r) = "";
    StringGrid1.Cells(kCaLungh, r) = "";
  }
  int riga = 0;
  // Appends after the last row written, and drops whatever goes beyond the grid's rows, so the
  // loops below need no limit of their own.
  auto aggiungi = [&](const std::string& nome, int lungh) {
    if (riga >= kRigheNuovoArchivio) return;
    ++riga;
    StringGrid1.Cells(kCaDescrizione, riga) = nome;
    StringGrid1.Cells(kCaLungh, riga) = std::to_string(lungh);
  };
  const int scelta = RadioGroup1.ItemIndex();
  switch (scelta) {
    // The first eight fields of the customers' table and two telephone fields of 24 characters:
    // ten rows.
    case kCaIndirizzo:
      for (int n = 1; n <= 8; ++n)
        aggiungi(TrovaNomeDefAnagrafica(n, AClienti7), TrovaLunghCampoDefTipo(n, qoCreaArch::kFamigliaClienti));
      aggiungi("Telefono", 24);
      aggiungi("Cellulare", 24);
      break;
    case kCaClienti:
      for (int n = 1; n <= 52; ++n)
        aggiungi(TrovaNomeDefAnagrafica(n, AClienti7), TrovaLunghCampoDefTipo(n, qoCreaArch::kFamigliaClienti));
      break;
    // The model's structure is read into the new archive's own DatiCampi, used here as a work
    // area; CreaNuovoArchivio clears it before writing the real fields. A model that cannot be
    // loaded leaves the grid empty.
    case kCaAltroArchivio: {
      int32_t arita = 0, codice = 0, numero = 0;
      if (Archivio && LOAD_A1K(TogliSpazi(Edit2.Text()), arita, codice, numero, Archivio->DatiCampi)) {
        // The count comes from the model's file, so it is capped to the fields DatiCampi can hold.
        for (int n = 1; n <= std::min<int>(arita, MaxCampiArchivio); ++n)
          aggiungi(Archivio->DatiCampi[n].NomeCampo, Archivio->DatiCampi[n].LunghCampo);
      } else if (Archivio) {
        Archivio->NOME_ARCH7.clear();
      }
      break;
    }
    case kCaArticoli:
      for (int n = 1; n <= 72; ++n)
        aggiungi(TrovaNomeDefArticoli(n), TrovaLunghCampoDefTipo(n, qoCreaArch::kFamigliaArticoli));
      break;
    case kCaMetel:
      for (int n : qoCreaArch::kCampiMetel)
        aggiungi(TrovaNomeDefArticoli(n), TrovaLunghCampoDefTipo(n, qoCreaArch::kFamigliaArticoli));
      break;
    // "Niente" ends here: the grid stays empty for the user to type in.
    default: break;
  }
  // These two remember what the grid was filled from; TabCampiShow compares them with the current
  // choice to decide whether to refill it.
  SceltaRiempita = scelta;
  ModelloRiempito = Edit2.Text();
  ControllaLunghezzaNuovoArchivio();
}

// The result is the last described row, not the number of described rows: with rows 1 and 3 filled
// it is 3, and row 2 becomes a field too. Lengths typed below the last description are ignored.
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
    // An empty length is no error and counts 1. Three described rows with "30", nothing and "250"
    // give 30 + 1 + 99 = 130.
    const int n = cella.empty() ? 0 : LeggiIntero(cella, errore);
    totale += std::clamp(n, 1, kLunghMaxCampoNuovo);
  }
  // Written before the checks below, so the user sees the total even when it is refused.
  Label1.Caption = "Lunghezza record: " + FormattaIntero(totale) + "/" + FormattaIntero(kLunghMaxRecordNuovo);
  SegnalaDatiErrati(errore, "");
  if (errore) return false;
  // A record exactly as long as the limit is accepted.
  if (totale > kLunghMaxRecordNuovo) {
    MostraErrore("Superata la lunghezza max del record");
    return false;
  }
  return true;
}

void TFormCreaArch::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  const int c = StringGrid1.Col, r = StringGrid1.Row;
  // The heading row and the number column are not the user's to change.
  if (r < 1 || c < kCaDescrizione) return;
  const std::string cella = StringGrid1.Cells(c, r);
  // A lone "+" repeats the cell above: with 30 in row 4, "+" in the length of row 5 gives 30. Row
  // 1 has only the heading above it, so there the "+" is handled as ordinary text.
  if (r > 1 && cella == "+") StringGrid1.Cells(c, r) = StringGrid1.Cells(c, r - 1);
  else StringGrid1.Cells(c, r) = TogliControlloESpazi(cella);
  // Only lengths change the record's size, so a description needs no new total.
  if (c == kCaLungh) {
    StringGrid1.Cells(c, r) = RiformattaInteroLimiti(StringGrid1.Cells(c, r), 1, kLunghMaxCampoNuovo);
    ControllaLunghezzaNuovoArchivio();
  }
}

void TFormCreaArch::Button_cancClick(TObject*) {
  const int r0 = StringGrid1.Row;
  if (r0 < 1) return;
  // Rows move up from the deleted one downwards, so each is read before it is overwritten.
  // Deleting row 3 puts row 4 in 3, row 5 in 4 and so on.
  for (int r = r0; r < kRigheNuovoArchivio; ++r) {
    StringGrid1.Cells(kCaDescrizione, r) = StringGrid1.Cells(kCaDescrizione, r + 1);
    StringGrid1.Cells(kCaLungh, r) = StringGrid1.Cells(kCaLungh, r + 1);
  }
  // Nothing moves into the last row, which would otherwise stay as a double of the one above it.
  StringGrid1.Cells(kCaDescrizione, kRigheNuovoArchivio) = "";
  StringGrid1.Cells(kCaLungh, kRigheNuovoArchivio) = "";
  ControllaLunghezzaNuovoArchivio();
}

void TFormCreaArch::BitBtn_CreaClick(TObject*) {
  // Returning without setting ModalResult keeps the window open with the grid as typed.
  if (!ControllaLunghezzaNuovoArchivio()) return;
  // Refused before the window closes, so the user can choose another name.
  if (ContaRigheCampi() > 0 && !ControllaNomeNuovoArchivio(PulisciNomeFile(TogliSpazi(Edit1.Text())))) return;
  // Nothing is written yet: ApriCreaArchivio sees mrOk and then calls CreaNuovoArchivio, which
  // still reads the name and the grid from the closed window.
  ModalResult = mrOk;
}

// ---------------------------------------------------------------------------------------------
// Creating

bool TFormCreaArch::CreaNuovoArchivio() {
  RecArchivio* a = Archivio;
  if (!a) return false;
  // The record may still hold the fields of a model loaded by RiempiCampiNuovoArchivio, so it
  // starts again from empty.
  AzzeraDatiArchMulti(a);
  AzzeraDatiArchMono(a);
  AzzeraDatiCampi(a->DatiCampi);
  const int conta = ContaRigheCampi();
  if (conta == 0) return false;
  const std::string nome = PulisciNomeFile(TogliSpazi(Edit1.Text()));
  // Tested again here because another station may have taken the name since "Crea" was pressed.
  if (TestoVuoto(nome) || !ControllaNomeNuovoArchivio(nome)) return false;
  a->Arita = conta;
  a->AritaAtt2_0Ana1Ric[0] = a->AritaAtt2_0Ana1Ric[1] = conta;
  // Positions count from 1 and fields follow one another without gaps: lengths 30, 24 and 10 start
  // at 1, 31 and 55, and inizio ends at 65.
  int inizio = 1;
  for (int n = 1; n <= conta; ++n) {
    INF_CAMPI& c = a->DatiCampi[n];
    // A row left blank between described ones still becomes a field, named "...".
    c.NomeCampo = TestoOPredefinito(TogliSpazi(StringGrid1.Cells(kCaDescrizione, n)), "...");
    // The same limits as in ControllaLunghezzaNuovoArchivio, so the record made has the length
    // that was checked.
    c.LunghCampo = std::clamp(LeggiInteroOZero(StringGrid1.Cells(kCaLungh, n)), 1, kLunghMaxCampoNuovo);
    c.InizioCampo = inizio;
    inizio += c.LunghCampo;
  }
  a->NOME_ARCH7 = nome;
  // inizio is the first position after the last field, so one less is the record's length: 64 in
  // the example above.
  a->TP_ARC = CalcolaTipoRecord(inizio - 1);
  a->NUMARCH = TrovaNumeroArchivioLibero();
  a->TipoArc7 = APersonale78;
  a->DAT.NomeFArchivio7 = PrimaMaiuscola(nome);
  a->DAT.NomeElementoArchivio7 = "El. " + a->DAT.NomeFArchivio7;
  CompletaNomiFileCampi(a);
  {
    // Records, structure and shared options appear together, as one posting: a kill, a full disk
    // or a power cut never leaves a name taken by a half-made archive (the next start tells the
    // user the creation was undone).
    TRegistrazione reg("Creazione dell'archivio " + nome);
    if (!reg.Attiva()) return false;
    bool ok = CreaFileArchivio(a, nome, a->TP_ARC, true);
    if (ok) {
      MostraAttesa("Salvo i dati");
      ControllaTabelleCampi(a->DatiCampi);
      ok = SAVE_A1K(a->NOME_ARCH7, a->Arita, a->TP_ARC, a->NUMARCH, a->DatiCampi);
      ChiudiAttesa();
    }
    // Each step runs only if those before it succeeded; one failure is enough to cancel the whole
    // posting.
    if (ok) ok = SaveDatiArchMulti(a);
    if (!ok) {
      reg.Annulla();
      MostraErrore("Impossibile creare l'archivio " + nome);
      return false;
    }
    // A commit that fails has told the user that nothing was created.
    if (!reg.Conferma()) return false;
  }
  // This station's options live in the program folder, outside the posting: without them the
  // archive opens with the default options, as on every other station.
  SaveDatiArch(a);
  LiberaElementi(a);
  // The program's current personal archive becomes the new one. Its loaded elements belong to the
  // old archive, so they are released before the name changes and the archive is reopened.
  if (ArchPersonale) {
    LiberaElementi(ArchPersonale);
    ArchPersonale->NOME_ARCH7 = nome;
    RiapriArchivioContatti();
  }
  return true;
}

// True only when the archive was really created; a refusal, "Annulla" or a failed creation gives
// false. The refusals come first, before other users are warned or a record is allocated.
bool ApriCreaArchivio() {
  if (ControllaSoloServer()) return false;
  if (!ControllaAccesso(16, true, true)) return false;
  AvvisaUtentiCollegati();
  TFormCreaArch f;
  RecArchivio* nuovo = nullptr;
  CreaRecArchivio(nuovo);
  // The form only borrows the record through f.Archivio; this owner keeps it alive through
  // ShowModal and CreaNuovoArchivio, and frees it on every return.
  std::unique_ptr<RecArchivio> proprietario(nuovo);
  f.Archivio = nuovo;
  if (ArchPersonale) f.Edit2.Text = ArchPersonale->NOME_ARCH7;
  f.DimensionaColonne();
  f.RadioGroup1.ItemIndex = kCaIndirizzo;
  // Called by hand so that the controls match the starting choices before the user changes
  // anything: with no name typed, "Avanti" starts hidden.
  f.AggiornaBottoni();
  f.PageControl1.ActivePage = &f.TabDati;
  ApplicaColoriFinestra(f, &f.GradDati, &f.PanelDati);
  if (f.ShowModal() != mrOk) return false;
  return f.CreaNuovoArchivio();
}
