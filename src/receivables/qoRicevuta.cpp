/*
 * Runs a modal window that fills in a receipt and prints it, previews it or saves it as PDF
 * through the shared document printing. ApriRicevuta takes a progressive number, loads the window
 * from an archive element and the caller's text and amount, then waits for it to close. The output
 * buttons all go through StampaRicevuta, which copies the controls into the global TestataDoc and
 * the memo into the global row list before calling StampaModello. The window is reached through
 * StatoRicevuta, so printing works only while it is open. The document header, type and year in
 * use before are put back at the end.
 */
#include "receivables/qoRicevuta.h"

#include "archive/qoParUltProgramma.h"


#include "archive/qoArcCar.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoImpost.h"
#include "common/qoScNfil.h"
#include "common/qoServizi.h"
#include "common/qoUtilGr.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibParole.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/Clock.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "printing/qoAntpSt.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"
#include "printing/qomodpdpStampa.h"
#include "receivables/qoRicevutaForm.h"

// Finestra points to a form on the stack of ApriRicevuta, so it must not be kept or used after
// that call returns.
RecStatoRicevuta StatoRicevuta;

namespace qoRicevuta {
namespace {

constexpr int kLarghezzaRiga = 60;  // characters of a receipt line's description

using F = TFormRicevuta;
constexpr DatiFinestra kFinestra{.Caption = "Ricevuta", .Larghezza = 560, .Altezza = 400, .Bordo = bsDialog,
                                 .Icone = biSystemMenu, .Posizione = poMainFormCenter};
// The four numbers are left, top, width and height. SpeedButton1 starts hidden and is shown by a
// change of the number beside it.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Label1>("N.", 12, 16, 20, 15),
    Ctrl<&F::SpinEdit1>(nullptr, 40, 12, 80, 23).Al<&TSpinEdit::OnChange, &F::SpinEdit1Change>(),
    Ctrl<&F::SpeedButton1>(nullptr, 124, 12, 23, 23).Suggerisce("Aggiorna numero progressivo").Nascosta()
        .Clic<&F::SpeedButton1Click>(),
    Ctrl<&F::Label2>("Data", 330, 16, 40, 15),
    Ctrl<&F::DateTimePicker1>(nullptr, 380, 12, 120, 23),
    Ctrl<&F::Label3>("Ricevo da", 12, 48, 100, 15),
    Ctrl<&F::Edit2>(nullptr, 120, 44, 420, 23),
    Ctrl<&F::Edit3>(nullptr, 120, 70, 420, 23),
    Ctrl<&F::Edit4>(nullptr, 120, 96, 420, 23),
    Ctrl<&F::Edit5>(nullptr, 120, 122, 420, 23),
    Ctrl<&F::Label4>("La somma di €", 12, 158, 100, 15),
    Ctrl<&F::Edit1>(nullptr, 120, 154, 120, 23).Al<&TEdit::OnExit, &F::Edit1Exit>(),
    Ctrl<&F::Button_calc>("...", 244, 154, 25, 23).Clic<&F::Button_calcClick>(),
    Ctrl<&F::Edit6>(nullptr, 120, 180, 420, 23),
    Ctrl<&F::Label5>("Per", 12, 214, 100, 15),
    Ctrl<&F::Memo1>(nullptr, 120, 210, 420, 100),
    Ctrl<&F::Label6>("Modulo di stampa", 12, 324, 104, 15),
    Ctrl<&F::Edit7>(nullptr, 120, 320, 220, 23).Al<&TEdit::OnChange, &F::Edit7Change>(),
    Ctrl<&F::Button4>("Sfoglia ...", 346, 320, 90, 23).Clic<&F::Button4Click>(),
    Ctrl<&F::BitBtn2>("Modifica", 442, 320, 98, 23).Clic<&F::BitBtn2Click>(),
    Ctrl<&F::BitBtn8>("Anteprima", 12, 360, 84, 25).Clic<&F::BitBtn8Click>(),
    Ctrl<&F::BitBtn3>("Stampa", 100, 360, 84, 25).Clic<&F::BitBtn3Click>(),
    Ctrl<&F::BitBtn_Pdf>("-> PDF", 188, 360, 84, 25).Clic<&F::BitBtn_PdfClick>(),
    Ctrl<&F::BitBtn1>("Leggi", 276, 360, 84, 25).Clic<&F::BitBtn1Click>(),
    Ctrl<&F::BitBtn4>("Salva", 364, 360, 84, 25).Clic<&F::BitBtn4Click>(),
    Ctrl<&F::JvXPButton1>("Chiudi", 456, 360, 84, 25).Clic<&F::JvXPButton1Click>(),
};

constexpr const char* kFiltroTesto = "File di testo|*.txt|Tutti i file|*.*";

// The year comes from the date now in the window, which the user may have changed since the number
// was taken for the opening year.
int AnnoPicker(const TFormRicevuta& f) {
  int a = 0, m = 0, g = 0;
  DecodeDate(f.DateTimePicker1.Date, a, m, g);
  return a;
}

// Two digits with a leading zero: 2007 gives "07". Adding 100 before the second remainder keeps a
// negative year in 0 to 99, so -1 gives "99". Years a century apart give the same text, and so the
// same counter key.
std::string DueCifre(int anno) {
  const int yy = ((anno % 100) + 100) % 100;
  return (yy < 10 ? "0" : "") + std::to_string(yy);
}

// The amount of Edit1 reformatted and written in words.
void AggiornaImporto(TFormRicevuta& f) {
  // Unreadable text counts as zero and the field is rewritten with it, so figures and words always
  // come from the same value.
  const double x = LeggiNumeroOZero(f.Edit1.Text, ParametriSys.FormatoImportiDoc);
  f.Edit1.Text = FormattaNumero(ParametriSys.FormatoImportiDoc, false, x);
  f.Edit6.Text = ImportoInLettere(ParametriSys.FormatoImportiDoc, 0, x);
}

// Only a blank layout name turns the buttons off; whether the file exists is not checked here.
void Abilita(TFormRicevuta& f) {
  const bool si = TestoNonVuoto(f.Edit7.Text);
  for (TControl* c : std::initializer_list<TControl*>{&f.BitBtn8, &f.BitBtn3, &f.BitBtn_Pdf, &f.BitBtn2})
    c->Enabled = si;
}

// The preceding document context, put back however the window ends.
struct Ripristino {
  // The initializers take the copies at the moment the object is created, so it must exist before
  // anything touches TestataDoc or DocAttivo. The destructor runs on early returns and exceptions
  // too.
  RecTestataDoc testata = TestataDoc;
  TipoDocumento tipo = DocAttivo.TipoDocAttivo;
  int32_t anno = DocAttivo.AnnoLavoro;
  ~Ripristino() {
    TestataDoc = testata;
    DocAttivo.TipoDocAttivo = tipo;
    DocAttivo.AnnoLavoro = anno;
    StatoRicevuta.Finestra = nullptr;
  }
};

}  // namespace
}  // namespace qoRicevuta

std::string ChiaveNumeroRicevuta(int anno) { return "NP_Ric" + qoRicevuta::DueCifre(anno); }

// A counter that loads but holds zero or less is refused as well, and numero may then have been
// changed although the result is false.
bool PrendiNumeroRicevuta(int anno, int32_t& numero) {
  return LoadNumProgMulti(numero, ChiaveNumeroRicevuta(anno)) && numero > 0;
}

// The counter is left on the number after the one given: with receipt 12 in the window it stores
// 13.
bool CorreggiNumeroRicevuta(int anno, int32_t numero) {
  return SaveNumProgMulti(numero + 1, ChiaveNumeroRicevuta(anno));
}

// Rebuilds the global row list from the memo, joining short lines and splitting long ones into
// rows of at most 60 characters. "Saldo fattura 12" and "di marzo" make 26 characters with their
// leading blanks, so nothing is added until the last loop, which puts them together on one row.
void RigheRicevuta(const std::vector<std::string>& memo, double importo) {
  SvuotaRighe();
  std::string testo;
  auto aggiungi = [](const std::string& pezzo) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Descrizione = CopiaTesto(pezzo, 1, qoRicevuta::kLarghezzaRiga);
    AccodaRiga(r);
  };
  for (const std::string& riga : memo) {
    testo += " " + riga;
    // A blank memo line closes the paragraph: the text pending is put out even if short, and the
    // do loop adds at least one row. The loops end because TagliaRiga takes each piece out of
    // testo.
    if (!TestoNonVuoto(riga) || static_cast<int>(testo.size()) > qoRicevuta::kLarghezzaRiga) {
      do aggiungi(TagliaRiga(testo, qoRicevuta::kLarghezzaRiga));
      while (static_cast<int>(testo.size()) >= qoRicevuta::kLarghezzaRiga);
    }
  }
  while (TestoNonVuoto(testo)) aggiungi(TagliaRiga(testo, qoRicevuta::kLarghezzaRiga));
  // The whole amount goes on the first row with text, with quantity 1, and the loop stops there so
  // that it is not repeated on the following rows.
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc)
    if (TestoNonVuoto(r->Riga.Descrizione)) {
      r->Riga.Quantita = 1;
      r->Riga.Prezzo = importo;
      r->Importo = importo;
      break;
    }
}

TFormRicevuta::TFormRicevuta() : TForm("TFormRicevuta") {
  DisponiFinestra(*this, qoRicevuta::kFinestra, qoRicevuta::kControlli);
  OpenDialog1.Filter = SaveDialog1.Filter = qoRicevuta::kFiltroTesto;
}

void TFormRicevuta::SpinEdit1Change(TObject*) { SpeedButton1.Visible = true; }

void TFormRicevuta::SpeedButton1Click(TObject*) {
  const int anno = qoRicevuta::AnnoPicker(*this);
  if (!ChiediSiNo("Confermi aggiornamento numero progressivo relativo all'anno " + std::to_string(anno))) return;
  // The button stays visible when saving fails, so the user can try again.
  if (CorreggiNumeroRicevuta(anno, SpinEdit1.Value)) SpeedButton1.Visible = false;
}

void TFormRicevuta::Edit1Exit(TObject*) { qoRicevuta::AggiornaImporto(*this); }

void TFormRicevuta::Button_calcClick(TObject*) {
  const std::string r = MostraCalcolatrice(Edit1.Text, true);
  // A blank result from the calculator leaves the amount as it was.
  if (TestoNonVuoto(r)) Edit1.Text = r;
  qoRicevuta::AggiornaImporto(*this);
}

void TFormRicevuta::Edit7Change(TObject*) { qoRicevuta::Abilita(*this); }

void TFormRicevuta::Button4Click(TObject*) { Edit7.Text = ScegliModelloStampa(true, Edit7.Text, "1"); }

void TFormRicevuta::BitBtn2Click(TObject*) { ApriModificaModello(Edit7.Text, "Pdp", MODELLO_RICEVUTA); }

void TFormRicevuta::BitBtn8Click(TObject*) {
  // The title and the scales below are read from globals that this call fills, so it must come
  // first.
  if (!StampaRicevuta(true, false)) return;
  const std::string titolo = "Buono " + TestataDoc.NumeroDocTesto + "-" + qoRicevuta::DueCifre(TestataDoc.AnnoDoc);
  const RecParametriModello& m = ParametriModello;
  MostraAnteprimaImmagine(true, titolo, StatoStampa.ScalaX, StatoStampa.ScalaY, m.SpazioSx, m.SpazioIniziale,
                          StatoStampa.OffsetDispositivo);
  if (AnteprimaImmagine.ModificaRichiesta)
    ApriModificaModello(Edit7.Text, "Pdp", MODELLO_RICEVUTA, AnteprimaImmagine.PuntoX, AnteprimaImmagine.PuntoY);
}

void TFormRicevuta::BitBtn3Click(TObject*) { StampaRicevuta(false, false); }

void TFormRicevuta::BitBtn_PdfClick(TObject*) {
  const int32_t n = SpinEdit1.Value;
  std::string percorso;
  ChiediNomePdf("Ric N " + std::string(n < 10 ? "0" : "") + std::to_string(n) + " " + Edit2.Text(), percorso);
  if (percorso.empty()) return;
  // The path must be set before StampaRicevuta, which is told only that a PDF is wanted, not where
  // it goes.
  StampaModelloStato.NomeFilePdf = percorso;
  if (!StampaRicevuta(false, true)) return;
  OpzioniGriglie.NomeFileCreato = percorso;
  MostraFileCreato("File " + EstraiNomeFile(percorso) + " creato");
}

void TFormRicevuta::BitBtn1Click(TObject*) {
  if (!OpenDialog1.Execute()) return;
  TStringList l;
  // Loading into a separate list keeps the memo's text when the file cannot be read.
  if (!l.LoadFromFile(OpenDialog1.FileName)) {
    MostraErrore("Impossibile leggere il file " + OpenDialog1.FileName);
    return;
  }
  Memo1.Text = l.Text();
}

void TFormRicevuta::BitBtn4Click(TObject*) {
  if (!SaveDialog1.Execute()) return;
  std::string nome = SaveDialog1.FileName;
  if (EstraiEstensione(nome).empty()) nome += ".txt";
  if (!Memo1.Lines.SaveToFile(nome)) MostraErrore("Impossibile salvare il file " + nome);
}

void TFormRicevuta::JvXPButton1Click(TObject*) { Close(); }

// Returns false without printing when no window is open, the amount is unreadable or the print
// dialog is cancelled. All of these come before AzzeraTestata, so the header is then untouched.
bool StampaRicevuta(bool anteprima, bool pdf) {
  TFormRicevuta* f = StatoRicevuta.Finestra;
  if (!f) return false;
  bool errore = false;
  const double importo = LeggiNumero(f->Edit1.Text, ParametriSys.FormatoImportiDoc, errore);
  if (errore) {
    LeggiNumeroAvvisa(f->Edit1.Text, ParametriSys.FormatoImportiDoc);  // tells the user which number
    return false;
  }
  // Only printing on paper asks for the printer; preview and PDF skip the dialog.
  if (!anteprima && !pdf && !f->PrintDialog1.Execute()) return false;
  AzzeraTestata();
  int a = 0, m = 0, g = 0;
  DecodeDate(f->DateTimePicker1.Date, a, m, g);
  const int32_t n = f->SpinEdit1.Value;
  TestataDoc.NomeDestinatario = f->Edit2.Text;
  TestataDoc.NomeDestinatario2 = f->Edit3.Text;
  // The amount in words travels in the destination name, which a receipt does not otherwise use,
  // so layouts must take it from there.
  TestataDoc.NomeDestinazione = f->Edit6.Text;
  TestataDoc.Indirizzo = f->Edit4.Text;
  TestataDoc.Citta = f->Edit5.Text;
  TestataDoc.NumeroDoc = n;
  TestataDoc.GiornoDoc = static_cast<uint16_t>(g);
  TestataDoc.MeseDoc = static_cast<uint16_t>(m);
  TestataDoc.AnnoDoc = static_cast<uint16_t>(a);
  TestataDoc.TotaleDocumento = importo;
  TestataDoc.NumeroDocTesto = (n < 10 ? "0" : "") + std::to_string(n);
  std::vector<std::string> memo;
  for (int i = 0; i < f->Memo1.Lines.Count(); ++i) memo.push_back(f->Memo1.Lines[i]);
  // The row price is read again in the price format, while the document total above uses the
  // amount format.
  RigheRicevuta(memo, LeggiNumeroOZero(f->Edit1.Text, ParametriSys.FormatoPrezzi));
  StampaModelloStato.NumeroCopie = 1;
  return StampaModello(CambiaEstensione(f->Edit7.Text, "Pdp"), anteprima, pdf, true, MODELLO_RICEVUTA);
}

void ApriRicevuta(RecArchivio* archivio, int giorno, int mese, int anno, const std::string& testo, double importo) {
  // Declared before the form, so it is destroyed after it and the context comes back only once the
  // window is gone.
  qoRicevuta::Ripristino ripristino;
  int32_t numero = 0;
  if (!PrendiNumeroRicevuta(anno, numero)) return;
  TFormRicevuta f;
  StatoRicevuta.Finestra = &f;
  DocAttivo.TipoDocAttivo = 0;
  f.SpinEdit1.Value = numero;
  // Must follow the setting of the number, since a change of SpinEdit1 shows this button.
  f.SpeedButton1.Visible = false;
  f.DateTimePicker1.Date = EncodeDate(anno, mese, giorno);
  if (archivio && archivio->PElemtr) {
    auto campo = [&](int d) {
      std::string v;
      // A field the archive does not define leaves the text empty instead of stopping the window.
      const int n = TrovaCampoDef(archivio, d);
      if (n > 0) LeggiCampoElemento(archivio, archivio->PElemtr, n, v);
      return TogliSpazi(v);
    };
    f.Edit2.Text = campo(1);
    f.Edit3.Text = campo(2);
    f.Edit4.Text = campo(3);
    f.Edit5.Text = TogliSpazi(campo(6) + " " + campo(4) + " " + campo(5));
  }
  f.Edit7.Text = UltArchivi.RicevtVal1;
  // Called directly because an empty saved layout may not raise OnChange, and the buttons would
  // stay enabled.
  qoRicevuta::Abilita(f);
  f.Edit1.Text = FormattaNumero(ParametriSys.FormatoImportiDoc, false, importo);
  // Setting Edit1 from code does not run its exit handler, so the words are filled in here.
  qoRicevuta::AggiornaImporto(f);
  f.Memo1.Text = testo;
  f.ActiveControl = &f.Memo1;
  f.ShowModal();
  // The layout is kept in the preferences for the next receipt, also in later runs.
  UltArchivi.RicevtVal1 = f.Edit7.Text;
}

namespace qoRicevuta {
// Assigning a whole new state also covers fields added to it later.
void AzzeraStatoRicevuta() { StatoRicevuta = {}; }
}  // namespace qoRicevuta
using qoRicevuta::AzzeraStatoRicevuta;
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRicevuta);
