// Renaming, duplicating and copying elements between user archives.
#include "shell/qoDuplicaArch.h"

#include <algorithm>
#include <set>
#include <vector>

#include "archive/qoArcCar.h"
#include "archive/qoArcEle.h"
#include "archive/qoArcFile.h"
#include "archive/qoArcRec.h"
#include "archive/qoArcStr.h"
#include "archive/qoDatPwo.h"
#include "archive/qoServAnag.h"
#include "archive/qoglArch.h"
#include "archive/qoglEstC.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoParFile.h"
#include "common/qoRegistraz.h"
#include "common/qoScNfil.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "shell/qoCreaArch.h"
#include "shell/qoDuplicaArchForm.h"
#include "shell/qoinizia.h"

namespace qoDuplicaArch {
namespace {

constexpr int kLarghezza = 640;
constexpr int kAltezza = 460;
constexpr int kAltezzaNomi = 290;
const char* const kFiltro = "Archivi |*.A1K";
constexpr int kLunghMaxValore = 99;

struct DatiModo {
  const char* pagina;
  const char* titolo;
  const char* testo;
  const char* gruppo1;
  const char* gruppo2;
  const char* casella;  // empty: hidden
  int contesto;
  const char* guida;
};

const DatiModo kModi[] = {
    {"Rinomina", "Rinomina Archivio", "Cambio Nome Archivio", " Archivio a cui si vuole cambiare il nome ",
     " Nuovo nome da dare all'archivio ", "", 102, "archivi2\\rinomina_archivio.html"},
    {"Duplica", "Duplica Archivio", "Duplica Struttura Archivio", " Archivio da Duplicare ", " Nuovo Archivio ",
     "Duplica anche gli elementi dell'archivio", 103, "archivi2\\duplica_archivio.html"},
    {"Archivi", "Esporta Archivio", "Esporta Elementi su un altro archivio", " Archivio Origine ",
     " Archivio Destinazione ", "Utilizzare lo stesso codice interno dell'archivio origine", 104,
     "archivi2\\copia_elementi_archivio.html"},
};

// The files of an archive, in the order a rename moves them; the last one is in the program folder.
struct FileArchivio {
  const char* estensione;
  bool programma;
};
constexpr FileArchivio kFileArchivio[] = {
    {".A1K", false}, {".A1R", false}, {".NCD", false}, {".DAT", false}, {"_m.Dat", true}};

std::string Percorso(const std::string& nome, const FileArchivio& f) {
  return PercorsoFileArchivio(nome, f.estensione, f.programma);
}

// The archive name of an edit: its base name, only the characters a file name may hold, in capitals.
std::string NomeArchivioDa(const std::string& testo) {
  return Maiuscolo(TogliSpazi(PulisciNomeFile(EstraiNomeBase(NormalizzaSeparatoriPercorso(TogliSpazi(testo))))));
}

std::string NomeECampo(const RecArchivio* a, int n) {
  const INF_CAMPI& c = a->DatiCampi[n];
  return c.NomeCampo + " (" + std::to_string(c.LunghCampo) + ")";
}

// Inside the posting of a rename or duplicate: the shared options of the new name get its display
// name, as the window's closing steps write them, so that a step cut after its commit leaves the
// same file. False when the file could not be written (told).
bool ScriviNomeVisualizzato(const std::string& nome) {
  RecArchivio a;
  a.TipoArc7 = APersonale78;
  a.NOME_ARCH7 = nome;
  a.DAT.TipoArchArticoliOk = ControllaTipoArticoli(0, APersonale78);
  LoadDatiArchMulti(&a);
  a.DAT.NomeFArchivio7 = TitoloNomeFile(nome);
  return SaveDatiArchMulti(&a);
}

// This station's options of the archive (program folder, outside the postings) copied to the new
// name; what the new name had there is a left-over.
void CopiaOpzioniPostazione(const std::string& vecchio, const std::string& nuovo) {
  const FileArchivio& f = kFileArchivio[std::size(kFileArchivio) - 1];
  const std::string da = Percorso(vecchio, f), a = Percorso(nuovo, f);
  if (!FileExists(da)) return;
  if (FileExists(a)) DeleteFile(a);
  CopiaFile(da, a);
}

// The files named by the archive number, from the old number to the new one: notes (Note_NNN.key
// and .rec), photos (Dati\dX\FNNN_code.jpg) and goods-destination tables (Dm_code_N.tab). What
// stays with the old number only is named in nonCopiati: the statements and the personal price
// lists, which are the accounts of the original elements.
bool CopiaDatiElementi(int vecchio, int nuovo, std::string& nonCopiati) {
  const std::string archivi = RisolviCartella(Cartelle.CartellaArchivi);
  const auto copia = [](const std::string& da, const std::string& a) { return !FileExists(da) || CopiaFile(da, a); };
  const std::string v3 = FormattaInteroZeri(vecchio, 3), n3 = FormattaInteroZeri(nuovo, 3);
  for (const char* est : {".key", ".rec"})
    if (!copia(UnisciPercorso(archivi, "Note_" + v3 + est), UnisciPercorso(archivi, "Note_" + n3 + est))) return false;
  for (int d = 0; d <= 9; ++d) {
    // Where the element window keeps them (CreaNomeFoto).
    const std::string cartella = UnisciPercorso(Cartelle.CartellaArchivi, "Dati\\d" + std::to_string(d));
    for (const TFileInfo& f : ListFolder(cartella, "F" + v3 + "_*.jpg", lfFiles))
      if (!copia(UnisciPercorso(cartella, f.Name), UnisciPercorso(cartella, "F" + n3 + f.Name.substr(4)))) return false;
  }
  const std::string coda = "_" + std::to_string(vecchio) + ".tab";
  for (const TFileInfo& f : ListFolder(archivi, "Dm_*" + coda, lfFiles)) {
    const std::string codice = f.Name.substr(3, f.Name.size() - 3 - coda.size());
    if (!copia(UnisciPercorso(archivi, f.Name), UnisciPercorso(archivi, "Dm_" + codice + "_" + std::to_string(nuovo) + ".tab")))
      return false;
  }
  std::vector<std::string> restano;
  if (FileExists(PercorsoEC(vecchio, "KEY"))) restano.push_back("gli estratti conto");
  if (FileExists(UnisciPercorso(Cartelle.CartellaDocumenti, "ARTCL" + std::to_string(vecchio) + ".KEY")))
    restano.push_back("i listini personalizzati");
  if (!restano.empty()) {
    nonCopiati = "Copiati con gli elementi note, foto e destinazioni merce. Non copiati (restano all'archivio di origine): ";
    for (size_t i = 0; i < restano.size(); ++i) nonCopiati += (i ? ", " : "") + restano[i];
  }
  return true;
}

// The names checked by rename and duplicate; false after the message.
bool ControllaNomiCopia(const std::string& vecchio, const std::string& nuovo) {
  if (vecchio.empty() || nuovo.empty()) {
    MostraErrore("Nome archivio non valido");
    return false;
  }
  if (vecchio == nuovo) {
    MostraErrore("Nuovo Archivio uguale a nome archivio origine");
    return false;
  }
  return ControllaNomeNuovoArchivio(nuovo);
}

}  // namespace
}  // namespace qoDuplicaArch

namespace qoDuplicaArch {
namespace {

using F = TFormDuplicaArch;
constexpr auto kGriglia = [](TStringGrid& g) {
  g.FixedCols = 0;
  g.LeftCol = 0;
  g.RowCount = 2;
  g.FixedRows = 1;
  g.DefaultRowHeight = 18;
};
constexpr DatiFinestra kFinestra{.Nome = "FormDuplicaArch", .Larghezza = kLarghezza, .Altezza = kAltezza,
                                 .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn_Ok>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkOK; })
        .Clic<&F::BitBtn_OkClick>(),
    Ctrl<&F::BitBtn_Annulla>("Annulla", 96, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) {
          b.Kind = bkCancel;
          b.Cancel = true;
        })
        .Clic<&F::BitBtn_AnnullaClick>(),
    Ctrl<&F::BitBtn_Help>("Help", 184, 8, kLarghezzaBottone, kAltezzaBottone)
        .Con([](TBitBtn& b) { b.Kind = bkHelp; })
        .Clic<&F::BitBtn_HelpClick>(),
    Ctrl<&F::Button_corr>("Corrispondenza fra i campi", 272, 8, 180, kAltezzaBottone).Clic<&F::Button_corrClick>(),

    Ctrl<&F::PageControl1>().Allinea(alClient),
    Ctrl<&F::TabCampi>("Campi").Al<&TTabSheet::OnShow, &F::TabCampiShow>(),

    Ctrl<&F::StaticText1>(nullptr, 16, 14, 600, 22).Con([](TLabel& l) {
      l.Font.Size = 12;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::GroupBox1>(nullptr, 16, 50, 600, 56),
    Ctrl<&F::Edit1>(nullptr, 12, 22, 480, 21).Al<&TEdit::OnChange, &F::NomeChange>(),
    Ctrl<&F::Button_sf1>("Sfoglia", 504, 20, 84, 25).Clic<&F::Button_sf1Click>(),
    Ctrl<&F::GroupBox2>(nullptr, 16, 120, 600, 56),
    Ctrl<&F::Edit2>(nullptr, 12, 22, 480, 21).Al<&TEdit::OnChange, &F::NomeChange>(),
    Ctrl<&F::Button_sf2>("Sfoglia", 504, 20, 84, 25).Clic<&F::Button_sf2Click>(),
    Ctrl<&F::CheckBox1>(nullptr, 28, 192, 500, 17),

    Ctrl<&F::GroupBox3>(" Corrispondenza Campi ", 4, 4, 400, 380),
    Ctrl<&F::StringGrid1>(nullptr, 8, 18, 384, 354)
        .Con(kGriglia)
        .Con([](TStringGrid& g) {
          g.ColCount = 4;
          g.Options = g.Options | goEditing | goTabs;
          g.ColWidths(kDaNumDest) = 34;
          g.ColWidths(kDaNomeDest) = 150;
          g.ColWidths(kDaNomeOrig) = 150;
          g.ColWidths(kDaNumOrig) = 30;
        })
        .Al<&TStringGrid::OnKeyDown, &F::StringGrid1KeyDown>()
        .Clic<&F::StringGrid1Click>(),
    Ctrl<&F::GroupBox4>(" Campi Archivio Origine ", 410, 4, 222, 380),
    Ctrl<&F::StringGrid2>(nullptr, 8, 18, 206, 354).Con(kGriglia).Con([](TStringGrid& g) {
      g.ColCount = 2;
      g.ColWidths(0) = 34;
      g.ColWidths(1) = 150;
    }),
};

}  // namespace
}  // namespace qoDuplicaArch

TFormDuplicaArch::TFormDuplicaArch() : TForm("TFormDuplicaArch") {
  PreparaBarraBottoni(Panel1n, JvGradient1);
  DisponiFinestra(*this, qoDuplicaArch::kFinestra, qoDuplicaArch::kControlli);
}

TFormDuplicaArch::~TFormDuplicaArch() = default;

void TFormDuplicaArch::ImpostaModo(int modo) {
  Modo = std::clamp(modo, 1, 3);
  const qoDuplicaArch::DatiModo& d = qoDuplicaArch::kModi[Modo - 1];
  TabArchivi.Caption = d.pagina;
  Caption = d.titolo;
  StaticText1.Caption = d.testo;
  GroupBox1.Caption = d.gruppo1;
  GroupBox2.Caption = d.gruppo2;
  CheckBox1.Caption = d.casella;
  CheckBox1.Visible = *d.casella != '\0';
  HelpContext = d.contesto;
  PaginaGuida = d.guida;
  const bool copia = Modo == kDaCopiaElementi;
  // Only the copy has the field grids.
  SetClientSize(qoDuplicaArch::kLarghezza, copia ? qoDuplicaArch::kAltezza : qoDuplicaArch::kAltezzaNomi);
  Edit1.ReadOnly = copia;
  Button_sf1.Visible = !copia;
  Edit2.ReadOnly = copia;
  TabCampi.TabVisible = copia;
  PageControl1.ActivePage = &TabArchivi;
  AggiornaBottoni();
}

void TFormDuplicaArch::AggiornaBottoni() {
  const bool nomi = TestoNonVuoto(Edit1.Text()) && TestoNonVuoto(Edit2.Text());
  const bool ok = nomi && (Modo != kDaCopiaElementi || CorrispondenzaPronta);
  BitBtn_Ok.Visible = ok;
  Button_corr.Visible = Modo == kDaCopiaElementi && nomi && !ok;
}

void TFormDuplicaArch::NomeChange(TObject*) {
  CorrispondenzaPronta = false;
  AggiornaBottoni();
}

void TFormDuplicaArch::Button_sf1Click(TObject*) {
  if (!ChiediNomeFile(GroupBox1.Caption, "Seleziona", Edit1.Text(), Cartelle.CartellaArchivi, "A1K",
                      qoDuplicaArch::kFiltro, "", false))
    return;
  Edit1.Text = EstraiNomeBase(SceltaFile.NomeFileScelto);
}

void TFormDuplicaArch::Button_sf2Click(TObject*) {
  if (!ChiediNomeFile(GroupBox2.Caption, "Seleziona", Edit2.Text(), Cartelle.CartellaArchivi, "A1K",
                      qoDuplicaArch::kFiltro, "", true))
    return;
  Edit2.Text = EstraiNomeBase(SceltaFile.NomeFileScelto);
}

void TFormDuplicaArch::Button_corrClick(TObject*) { PageControl1.ActivePage = &TabCampi; }
void TFormDuplicaArch::BitBtn_AnnullaClick(TObject*) { ModalResult = mrCancel; }
void TFormDuplicaArch::BitBtn_HelpClick(TObject*) { ApriGuida(PaginaGuida); }

// ---------------------------------------------------------------------------------------------
// Field correspondence (copy of elements)

void TFormDuplicaArch::TabCampiShow(TObject*) {
  if (Modo == kDaCopiaElementi && !CorrispondenzaPronta) RiempiCorrispondenza();
}

void TFormDuplicaArch::RiempiCorrispondenza() {
  StringGrid1.RowCount = 2;
  StringGrid2.RowCount = 2;
  StringGrid1.ClearCells();
  StringGrid2.ClearCells();
  StringGrid1.Cells(kDaNumDest, 0) = "N.";
  StringGrid1.Cells(kDaNomeDest, 0) = "Nel campo ...";
  StringGrid1.Cells(kDaNomeOrig, 0) = "copiare il campo";
  StringGrid1.Cells(kDaNumOrig, 0) = "N.";
  StringGrid2.Cells(0, 0) = "N.";
  StringGrid2.Cells(1, 0) = "Nome campo";
  CorrispondenzaPronta = false;
  const RecArchivio* o = ArchPersonale;
  if (!o || !Destinazione) return;
  LiberaElementi(Destinazione.get());
  Destinazione->TipoArc7 = APersonale78;
  const std::string nome = qoDuplicaArch::NomeArchivioDa(Edit2.Text());
  if (nome.empty() || !CaricaArchivio(Destinazione.get(), nome, false, true)) {
    AggiornaBottoni();
    return;
  }
  const RecArchivio* d = Destinazione.get();
  StringGrid1.RowCount = std::max(2, d->Arita + 1);
  for (int n = 1; n <= d->Arita; ++n) {
    StringGrid1.Cells(kDaNumDest, n) = std::to_string(n);
    StringGrid1.Cells(kDaNomeDest, n) = qoDuplicaArch::NomeECampo(d, n);
    const std::string cercato = Maiuscolo(d->DatiCampi[n].NomeCampo);
    for (int k = 1; k <= o->Arita; ++k)
      if (Maiuscolo(o->DatiCampi[k].NomeCampo) == cercato) {
        StringGrid1.Cells(kDaNumOrig, n) = std::to_string(k);
        AggiornaRigaCorrispondenza(n);
        break;
      }
  }
  StringGrid2.RowCount = std::max(2, o->Arita + 1);
  for (int k = 1; k <= o->Arita; ++k) {
    StringGrid2.Cells(0, k) = std::to_string(k);
    StringGrid2.Cells(1, k) = qoDuplicaArch::NomeECampo(o, k);
  }
  CorrispondenzaPronta = true;
  AggiornaBottoni();
}

void TFormDuplicaArch::AggiornaRigaCorrispondenza(int r) {
  const RecArchivio* o = ArchPersonale;
  if (!o || r < 1 || r >= StringGrid1.RowCount()) return;
  const std::string testo = TogliControlloESpazi(StringGrid1.Cells(kDaNumOrig, r));
  bool errore = false;
  const int k = testo.empty() ? 0 : LeggiIntero(testo, errore);
  if (errore) MostraErrore("Valore numerico errato (" + testo + ")");
  if (!errore && k >= 1 && k <= o->Arita) {
    StringGrid1.Cells(kDaNumOrig, r) = (k < 10 ? "0" : "") + std::to_string(k);
    StringGrid1.Cells(kDaNomeOrig, r) = qoDuplicaArch::NomeECampo(o, k);
  } else {
    StringGrid1.Cells(kDaNumOrig, r) = "";
    StringGrid1.Cells(kDaNomeOrig, r) = "";
  }
}

void TFormDuplicaArch::StringGrid1KeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_RETURN && Key != VK_TAB) return;
  AggiornaRigaCorrispondenza(StringGrid1.Row);
}

void TFormDuplicaArch::StringGrid1Click(TObject*) {
  const int r = StringGrid1.Row;
  for (int i : {r - 1, r, r + 1}) AggiornaRigaCorrispondenza(i);
}

// ---------------------------------------------------------------------------------------------
// The steps

bool TFormDuplicaArch::RinominaArchivio() {
  using qoDuplicaArch::kFileArchivio;
  using qoDuplicaArch::Percorso;
  if (ControllaArchivioFisso(Edit1.Text(), true) || ControllaArchivioFisso(Edit2.Text(), true)) return false;
  const std::string vecchio = qoDuplicaArch::NomeArchivioDa(Edit1.Text()),
                    nuovo = qoDuplicaArch::NomeArchivioDa(Edit2.Text());
  if (!qoDuplicaArch::ControllaNomiCopia(vecchio, nuovo)) return false;
  if (!FileExists(Percorso(vecchio, kFileArchivio[0]))) {
    MostraErrore("File origine non trovato");
    return false;
  }
  // This station's options (program folder, outside the postings) move first: a move that cannot
  // be made stops the rename before anything else moved. Without them an archive opens with the
  // default options, as on every other station.
  const qoDuplicaArch::FileArchivio& opzioni = kFileArchivio[std::size(kFileArchivio) - 1];
  const std::string opzioniDa = Percorso(vecchio, opzioni), opzioniA = Percorso(nuovo, opzioni);
  const bool opzioniSpostate = FileExists(opzioniDa);
  if (opzioniSpostate) {
    if (FileExists(opzioniA)) DeleteFile(opzioniA);
    if (!RenameFile(opzioniDa, opzioniA)) {
      MostraErrore("Impossibile rinominare il file " + opzioniDa + ": l'archivio non è stato rinominato");
      return false;
    }
  }
  auto rimetti = [&] {
    if (opzioniSpostate) RenameFile(opzioniA, opzioniDa);
    return false;
  };
  {
    // The files of the data folder move as one posting: a kill, a full disk or a power cut leaves
    // the archive whole under the old name or whole under the new one (the next start tells the
    // user the rename was undone).
    TRegistrazione reg("Cambio del nome dell'archivio " + vecchio + " in " + nuovo);
    if (!reg.Attiva()) return rimetti();
    std::string fallito;
    for (const qoDuplicaArch::FileArchivio& f : kFileArchivio) {
      if (f.programma) continue;
      const std::string da = Percorso(vecchio, f), a = Percorso(nuovo, f);
      // Files of the new name that no archive owns (its structure and records are not there) are
      // left-overs: they would stop the move, so they go first.
      if (FileExists(a) && !DeleteFile(a)) fallito = a;
      if (fallito.empty() && FileExists(da) && !RenameFile(da, a)) fallito = da;
      if (!fallito.empty()) break;
    }
    if (fallito.empty() && !qoDuplicaArch::ScriviNomeVisualizzato(nuovo))
      fallito = Percorso(nuovo, kFileArchivio[3]);
    if (!fallito.empty()) {
      reg.Annulla();
      MostraErrore("Impossibile rinominare il file " + fallito + ": l'archivio non è stato rinominato");
      return rimetti();
    }
    // A commit that fails has told the user that nothing changed.
    if (!reg.Conferma()) return rimetti();
  }
  NomeRisultato = nuovo;
  return true;
}

bool TFormDuplicaArch::DuplicaArchivio() {
  using qoDuplicaArch::kFileArchivio;
  using qoDuplicaArch::Percorso;
  const std::string vecchio = qoDuplicaArch::NomeArchivioDa(Edit1.Text()),
                    nuovo = qoDuplicaArch::NomeArchivioDa(Edit2.Text());
  if (!qoDuplicaArch::ControllaNomiCopia(vecchio, nuovo)) return false;
  if (!FileExists(Percorso(vecchio, kFileArchivio[0]))) {
    MostraErrore("File origine non trovato");
    return false;
  }
  {
    // Every file of the copy appears at once, as one posting: a kill, a full disk or a power cut
    // never leaves a listed archive without its records or options.
    TRegistrazione reg("Duplicazione dell'archivio " + vecchio + " in " + nuovo);
    if (!reg.Attiva()) return false;
    auto annulla = [&reg](const std::string& messaggio) {
      reg.Annulla();
      if (!messaggio.empty()) MostraErrore(messaggio);
      return false;
    };
    // The structure, line by line, with a free archive number on line 3.
    int codice = 0, numeroVecchio = 0;
    const int numeroNuovo = TrovaNumeroArchivioLibero();
    {
      TQorTextFile in;
      if (!in.OpenRead(Percorso(vecchio, kFileArchivio[0]))) return annulla("File origine non trovato");
      TQorTextFile out;
      if (!out.Create(Percorso(nuovo, kFileArchivio[0]))) return annulla("Apertura file destinazione");
      std::string riga;
      bool ok = true;
      for (int n = 1; ok && in.ReadLine(riga); ++n) {
        if (n == 3) {
          numeroVecchio = LeggiInteroOZero(TogliSpazi(riga));
          riga = std::to_string(numeroNuovo);
        }
        if (n == 4) codice = LeggiInteroOZero(TogliSpazi(riga));
        ok = out.WriteLine(riga);
      }
      ok = in.LastError() == 0 && ok;
      ok = out.Close() && ok;
      if (!ok) return annulla("Apertura file destinazione");
    }
    // The records: the same file, or an empty one of the same record size.
    const std::string record = Percorso(vecchio, kFileArchivio[1]);
    if (CheckBox1.Checked()) {
      if (!FileExists(record)) return annulla("File origine non trovato");
      if (!CopiaFile(record, Percorso(nuovo, kFileArchivio[1]))) return annulla("Apertura file destinazione");
    } else {
      RecArchivio vuoto;
      vuoto.TipoArc7 = APersonale78;
      vuoto.NOME_ARCH7 = nuovo;
      vuoto.TP_ARC = codice;
      if (!CreaFileArchivio(&vuoto, nuovo, codice, true)) return annulla("Apertura file destinazione");
    }
    for (size_t i = 2; i < std::size(kFileArchivio); ++i) {
      if (kFileArchivio[i].programma) continue;
      const std::string da = Percorso(vecchio, kFileArchivio[i]), a = Percorso(nuovo, kFileArchivio[i]);
      if (FileExists(da) && !CopiaFile(da, a)) return annulla("Apertura file destinazione");
    }
    // What the elements own under the archive's number goes with them: their notes, photos and
    // goods-destination tables. A copy without elements takes none.
    std::string nonCopiati;
    if (CheckBox1.Checked() && numeroVecchio >= 1 && numeroVecchio != numeroNuovo &&
        !qoDuplicaArch::CopiaDatiElementi(numeroVecchio, numeroNuovo, nonCopiati))
      return annulla("Apertura file destinazione");
    if (!qoDuplicaArch::ScriviNomeVisualizzato(nuovo)) return annulla("");
    if (!reg.Conferma()) return false;
    if (!nonCopiati.empty()) MostraMessaggio(nonCopiati);
  }
  qoDuplicaArch::CopiaOpzioniPostazione(vecchio, nuovo);
  NomeRisultato = nuovo;
  return true;
}

bool TFormDuplicaArch::EsportaElementi() {
  RecArchivio* o = ArchPersonale;
  RecArchivio* d = Destinazione.get();
  if (!o || !d || !CorrispondenzaPronta) return false;
  bool errore = false;
  std::vector<int> origine(static_cast<size_t>(d->Arita) + 1, 0);
  for (int r = 1; r < StringGrid1.RowCount(); ++r) {
    const int n = LeggiInteroOZero(StringGrid1.Cells(kDaNumDest, r));
    const std::string testo = TogliSpazi(StringGrid1.Cells(kDaNumOrig, r));
    if (n < 1 || n > d->Arita || testo.empty()) continue;
    bool e = false;
    const int k = LeggiIntero(testo, e);
    errore = errore || e;
    origine[static_cast<size_t>(n)] = e ? 0 : k;
  }
  // Codes the destination already holds: an origin code among them would make two elements one.
  std::set<int32_t> usati;
  for (const ELEM* e = d->PE; e; e = e->Psucc) usati.insert(e->CodiceInt);
  auto prossimo = [&]() {
    int32_t c = CalcolaCodiceInterno(d);
    if (usati.count(c) && !usati.empty()) c = *usati.rbegin() + 1;
    return c;
  };
  const bool stessoCodice = CheckBox1.Checked();
  int copiati = 0, ricodificati = 0;
  for (ELEM* e = o->PElemtr; e; e = e->Psucc) {
    if (!e->ValidoSel) continue;
    std::string testo;
    RileggiTestoElemento(o, e, testo);
    std::string nuovo(LunghezzaRigaVuota, ' ');
    for (int n = 1; n <= d->Arita; ++n) {
      const int k = origine[static_cast<size_t>(n)];
      if (k < 1 || k > o->Arita) continue;
      std::string valore;
      EstraiCampoRecord(o, testo, k, valore);
      if (valore.size() > static_cast<size_t>(qoDuplicaArch::kLunghMaxValore))
        valore.resize(qoDuplicaArch::kLunghMaxValore);
      ScriviCampo(d, nuovo, valore, n);
    }
    int32_t codice;
    if (stessoCodice && !usati.count(e->CodiceInt)) {
      codice = e->CodiceInt;
    } else {
      if (stessoCodice) ++ricodificati;
      codice = prossimo();
    }
    if (AggiungiAnagrafica(d, nuovo, codice) < 0) {
      MostraErrore("Copia interrotta: " + std::to_string(copiati) + " elementi copiati");
      SegnalaDatiErrati(errore, "");
      return false;
    }
    usati.insert(codice);
    ++copiati;
  }
  SegnalaDatiErrati(errore, "");
  if (ricodificati == 1)
    MostraMessaggio(
        "1 elemento aveva un codice interno già presente nell'archivio destinazione: gli è stato assegnato un nuovo "
        "codice");
  else if (ricodificati > 1)
    MostraMessaggio(std::to_string(ricodificati) +
                    " elementi avevano un codice interno già presente nell'archivio destinazione: è stato assegnato "
                    "loro un nuovo codice");
  return true;
}

void TFormDuplicaArch::BitBtn_OkClick(TObject*) {
  bool ok = false;
  switch (Modo) {
    case kDaRinomina: ok = RinominaArchivio(); break;
    case kDaDuplica: ok = DuplicaArchivio(); break;
    default: ok = EsportaElementi(); break;
  }
  // A step that wrote nothing keeps the window open, so the user can change the names.
  if (ok) ModalResult = mrOk;
}

bool ApriDuplicaArchivio(int modo) {
  if (ControllaSoloServer()) return false;
  if (!ControllaAccesso(16, true, true)) return false;
  if (!ArchPersonale) return false;
  TFormDuplicaArch f;
  if (modo == kDaCopiaElementi) {
    if (!ApriRicerca(ArchPersonale, LeggiNomeElemento(ArchPersonale) + " da esportare", false, true, false, false,
                     false, false))
      return false;
    RecArchivio* dest = nullptr;
    CreaRecArchivio(dest);
    f.Destinazione.reset(dest);
  }
  AvvisaUtentiCollegati();
  f.NomeRisultato = ArchPersonale->NOME_ARCH7;
  f.Edit1.Text = TitoloNomeFile(ArchPersonale->NOME_ARCH7);
  f.ImpostaModo(modo);
  ApplicaColoriFinestra(f, &f.JvGradient1, &f.Panel1n);
  if (f.ShowModal() != mrOk) return false;
  LiberaArchivi();
  ArchPersonale->NOME_ARCH7 = f.NomeRisultato;
  RiapriArchivioContatti();
  ArchPersonale->DAT.NomeFArchivio7 = TitoloNomeFile(f.NomeRisultato);
  // A rename or duplicate wrote the shared options with the display name in its posting: written
  // again here, a kill could leave a half-made copy beside them.
  if (modo == kDaCopiaElementi) SalvaDatiArchivio(ArchPersonale);
  else SaveDatiArch(ArchPersonale);
  return true;
}
