// The customisation of the monthly summary sheet (see qppnpers.h).
#include "cashjournal/qppnpers.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "archive/qoArcFile.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qppnpersForm.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

// Holds the twelve column entries of the summary sheet in one global array, fills them from
// built-in values or from the default file, and lets a window edit them. The window works on that
// array directly: Riempi copies it into the grid and Prendi copies the grid back with the accounts
// normalised. ApriPersonalizzaPrNota therefore takes a copy first and puts it back unless the
// window ends with mrOk. CaricaNomiPn and SalvaNomiPn share NomiLetti, which lets a save notice
// that the default file has changed since this run last read or wrote it.
std::array<RecVocePrNota, kVociPrNota> PersonalizzazionePrNota;

// Entries go in pairs, receipts then payments. Only the receipts entry names the account, because
// the import puts a receipt in the column of the entry that lists the account and any other
// movement one column to the right. Entries 7 to 12 stay empty.
void ImpostaNomiPnIniziali() {
  PersonalizzazionePrNota = {};
  PersonalizzazionePrNota[0] = {"Cassa", "Entrate", "01"};
  PersonalizzazionePrNota[1] = {"", "Uscite", ""};
  PersonalizzazionePrNota[2] = {"Banca 1", "Entrate", "02"};
  PersonalizzazionePrNota[3] = {"", "Uscite", ""};
  PersonalizzazionePrNota[4] = {"Banca 2", "Entrate", "03"};
  PersonalizzazionePrNota[5] = {"", "Uscite", ""};
}

void AzzeraPersonalizzazionePrNota() { ImpostaNomiPnIniziali(); }
QOR_AZZERAMENTO(kAzzeraStato, AzzeraPersonalizzazionePrNota);

std::string PercorsoNomiPn() { return UnisciPercorso(Cartelle.CartellaServer, "NomiPn.dat"); }

namespace qppnpers {
namespace {

// The default's entries as this run last read or wrote them: a save over entries another station
// saved since asks first.
std::vector<std::string> NomiLetti;

// Gives no lines at all when the file cannot be opened, otherwise exactly 36: lines beyond that
// are ignored.
std::vector<std::string> RigheNomiPn() {
  std::vector<std::string> righe;
  TQorTextFile f;
  if (!f.OpenRead(PercorsoNomiPn())) return righe;
  std::string riga;
  while (righe.size() < 3 * kVociPrNota && f.ReadLine(riga)) righe.push_back(riga);
  // Pads a short file with empty lines, so that entry i can be read at 3 * i to 3 * i + 2; the
  // last one (i = 11) ends at index 35.
  righe.resize(3 * kVociPrNota);
  return righe;
}

}  // namespace
}  // namespace qppnpers

// Splits the text at blanks, commas and semicolons and judges each part alone. "1, 0203; abc 123"
// gives "01 0203"; avviso then reports "1" as read "01", and "abc" and "123" as removed, the
// latter for its odd number of digits.
std::string NormalizzaContiPrNota(const std::string& testo, std::string& avviso) {
  avviso.clear();
  std::string resto = SostituisciCarattere(SostituisciCarattere(TogliSpazi(testo), ',', ' '), ';', ' ');
  std::string risultato, letti, scartati;
  while (!TogliSpazi(resto).empty()) {
    const std::string parte = TogliSpazi(EstraiParte(resto, ' '));
    // Separators in a row, as in "1, 2" once the comma has become a blank, can leave an empty
    // part; it is neither an account nor worth a warning.
    if (parte.empty()) continue;
    const bool cifre = std::all_of(parte.begin(), parte.end(), [](unsigned char c) { return std::isdigit(c); });
    std::string numeri = parte;
    // One digit is an account of the list ("1" is "01"); pairs of digits run together ("0102") are
    // read as ever.
    if (cifre && parte.size() == 1) {
      numeri = "0" + parte;
      letti += (letti.empty() ? "" : ", ") + ("\"" + parte + "\" come \"" + numeri + "\"");
    } else if (!cifre || parte.size() % 2 != 0) {
      scartati += (scartati.empty() ? "" : ", ") + ("\"" + parte + "\"");
      continue;
    }
    risultato += (risultato.empty() ? "" : " ") + numeri;
  }
  if (!letti.empty()) avviso = "letto " + letti;
  if (!scartati.empty())
    avviso += (avviso.empty() ? "" : "; ") + ("tolto " + scartati + ": non è un numero di conto di due cifre");
  return risultato;
}

void CaricaNomiPn() {
  ImpostaNomiPnIniziali();
  if (!FileExists(PercorsoNomiPn())) return;
  const std::vector<std::string> righe = qppnpers::RigheNomiPn();
  qppnpers::NomiLetti = righe;
  for (size_t i = 0; i < kVociPrNota; ++i)
    PersonalizzazionePrNota[i] = {righe[3 * i], righe[3 * i + 1], righe[3 * i + 2]};
}

bool SalvaNomiPn() {
  std::string testo;
  std::vector<std::string> nuove;
  for (const RecVocePrNota& v : PersonalizzazionePrNota) {
    testo += v.Descrizione + "\r\n" + v.SottoDescrizione + "\r\n" + v.Conti + "\r\n";
    // Same order as the lines of the file, so that nuove can be compared directly with what
    // RigheNomiPn returns.
    nuove.insert(nuove.end(), {v.Descrizione, v.SottoDescrizione, v.Conti});
  }
  // Another station's default saved since this run read it is replaced only when the user says so.
  TTabellaTenuta tenuta;
  // Taken before the file is compared, so that the comparison, the question and the write all
  // happen under one hold. When it is refused nothing is written.
  if (!tenuta.Prendi(PercorsoNomiPn(), "Personalizza Dati")) return false;
  if (FileExists(PercorsoNomiPn())) {
    const std::vector<std::string> ora = qppnpers::RigheNomiPn();
    // The question comes only when the file differs both from what this run last saw and from what
    // is about to be written; if the other station saved the same entries there is nothing to
    // lose.
    if (!qppnpers::NomiLetti.empty() && ora != qppnpers::NomiLetti && ora != nuove &&
        !ChiediSiNo("Le intestazioni predefinite (\"NomiPn.dat\") sono state salvate da un'altra postazione dopo "
                    "che questa le ha lette: sostituirle con queste"))
      return false;
  }
  bool ok = false;
  try {
    ok = ScriviFileArchivio(PercorsoNomiPn(), testo, "SalvaNomiPn");
  } catch (const EInOutError&) {
    // A write that throws is treated like one that returns false, so both end in the one error
    // message below.
    ok = false;
  }
  if (!ok) MostraErrore("Nel salvataggio dati");
  // The new entries become the basis for the next comparison, otherwise a second save from this
  // station would ask about its own work.
  if (ok) qppnpers::NomiLetti = nuove;
  return ok;
}

namespace qppnpers {
namespace {

using F = TFormPnPers;
constexpr DatiFinestra kFinestra{.Nome = "FormPnPers", .Caption = "Personalizza Dati", .Larghezza = 640,
                                 .Altezza = 400, .Bordo = bsSizeable, .Posizione = poMainFormCenter};

constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::BitBtn1>("OK", 12, 8, 80, 25).Su<&F::Panel1n>().Suggerisce("Salva i dati ed esce")
        .Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn2>("Annulla", 98, 8, 80, 25).Su<&F::Panel1n>().Suggerisce("Esce senza salvare i dati"),
    Ctrl<&F::BitBtn3>("Carica da Def.", 250, 8, 110, 25).Su<&F::Panel1n>().Suggerisce("Carica i dati di default")
        .Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn4>("Salva su Def.", 366, 8, 110, 25).Su<&F::Panel1n>().Suggerisce("Aggiorna i dati di default")
        .Clic<&F::BitBtn4Click>(),
    Ctrl<&F::Button_iniz>("Dati Iniziali", 512, 8, 110, 25).Su<&F::Panel1n>()
        .Suggerisce("Carica la tabella con i dati iniziali").Clic<&F::Button_inizClick>(),
    Ctrl<&F::StringGrid1>().Allinea(alClient).Con([](TStringGrid& g) {
      g.ColCount = 4;
      // One heading row and the 12 entries: entry n is in row n of the grid and at index n - 1 of
      // the array.
      g.RowCount = 13;
      g.FixedCols = 1;
      g.FixedRows = 1;
      g.Options = g.Options | goEditing | goTabs;
    }),
};

}  // namespace
}  // namespace qppnpers

TFormPnPers::TFormPnPers() : TForm("TFormPnPers") {
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Ok = &BitBtn1, .Annulla = &BitBtn2, .Simboli = false});
  DisponiFinestra(*this, qppnpers::kFinestra, qppnpers::kControlli);
  OnResize = Evento(this, &TFormPnPers::FormResize);
  const char* titoli[] = {"N.", "Descrizione", "Sotto-descrizione", "Conti"};
  for (int c = 0; c < 4; ++c) StringGrid1.Cells(c, 0) = titoli[c];
  for (int r = 1; r <= kVociPrNota; ++r) StringGrid1.Cells(0, r) = std::to_string(r);
}

void TFormPnPers::Riempi() {
  for (int r = 1; r <= kVociPrNota; ++r) {
    const RecVocePrNota& v = PersonalizzazionePrNota[static_cast<size_t>(r - 1)];
    StringGrid1.Cells(1, r) = v.Descrizione;
    StringGrid1.Cells(2, r) = v.SottoDescrizione;
    StringGrid1.Cells(3, r) = v.Conti;
  }
}

// Writes the normalised accounts back into the grid too, so the user sees what was kept, and
// gathers the notes of all columns into a single message at the end.
void TFormPnPers::Prendi() {
  std::string avvisi;
  for (int r = 1; r <= kVociPrNota; ++r) {
    std::string avviso;
    const std::string conti = NormalizzaContiPrNota(StringGrid1.Cells(3, r), avviso);
    if (!avviso.empty()) avvisi += "Colonna " + std::to_string(r) + ": " + avviso + "\n";
    StringGrid1.Cells(3, r) = conti;
    PersonalizzazionePrNota[static_cast<size_t>(r - 1)] = {TogliSpazi(StringGrid1.Cells(1, r)),
                                                           TogliSpazi(StringGrid1.Cells(2, r)), conti};
  }
  if (!avvisi.empty()) MostraMessaggio(avvisi);
}

void TFormPnPers::FormResize(TObject*) {
  IniziaLarghezzaColonne(StringGrid1.ClientWidth() - 22);
  StringGrid1.ColWidths(0) = CalcolaLarghezzaColonna(0.05);
  StringGrid1.ColWidths(1) = CalcolaLarghezzaColonna(0.39);
  StringGrid1.ColWidths(2) = CalcolaLarghezzaColonna(0.39);
  // Takes what the other three leave, about 17% of the width.
  StringGrid1.ColWidths(3) = CalcolaColonnaResidua();
}

// Keeps the entries in memory only; the default file is written by BitBtn4Click alone.
void TFormPnPers::BitBtn1Click(TObject*) {
  Prendi();
  ModalResult = mrOk;
}

void TFormPnPers::BitBtn3Click(TObject*) {
  CaricaNomiPn();
  Riempi();
  StringGrid1.SetFocus();
}

// Prendi must come first, since SalvaNomiPn writes the array and not the grid. The file stays
// written even if the window is then cancelled.
void TFormPnPers::BitBtn4Click(TObject*) {
  Prendi();
  if (Screen) Screen->SetCursor(crHourGlass);
  SalvaNomiPn();
  if (Screen) Screen->SetCursor(crDefault);
}

void TFormPnPers::Button_inizClick(TObject*) {
  ImpostaNomiPnIniziali();
  Riempi();
}

void ApriPersonalizzaPrNota() {
  const auto copia = PersonalizzazionePrNota;
  TFormPnPers f;
  f.FormResize(&f);
  f.Riempi();
  // This also undoes the two buttons that load entries, as they change the array at once.
  if (f.ShowModal() != mrOk) PersonalizzazionePrNota = copia;
}
