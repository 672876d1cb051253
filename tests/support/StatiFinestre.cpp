// Windows in the states a user meets them in, beyond their default opening, with typical data:
// the check of the windows judges what each state shows.
#include <memory>

#include "archive/qoTestDoc.h"
#include "archive/qoParUltContab.h"
#include "cashjournal/qoTabInPForm.h"
#include "cashjournal/qpCodMovForm.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "support/ArchiviDistribuiti.h"
#include "support/TestEnv.h"
#include "archive/qoglFatt.h"
#include "documents/qoFattm1.h"
#include "documents/qofattm3.h"
#include "documents/qofattm3Form.h"
#include "exchange/qoDocXml.h"
#include "exchange/qoDocXmlForm.h"
#include "platform/ui/Grids.h"
#include "support/TutteLeFinestre.h"
#include "transfers/qoRiepDtForm.h"
#include "transfers/qoRiepilForm.h"
#include "transfers/qoRiepil.h"
#include "warehouse/qoProduz.h"
#include "warehouse/qoProduzForm.h"

namespace qortest {
namespace {

// A sales invoice of 31 January 2026 in three instalments, as the e-invoice and detail windows
// read it.
void FatturaDiGennaio() {
  DocAttivo.TipoDocAttivo = 1;
  AzzeraTestata();
  TestataDoc.GiornoDoc = 31;
  TestataDoc.MeseDoc = 1;
  TestataDoc.AnnoDoc = 2026;
  TestataDoc.CodiceScadenze = 3;
  TestataDoc.TotaleDocumento = 12345.67;
}

std::shared_ptr<TForm> RiepilogoFatture(int modo) {
  // The invoices' series are named ("Fatture", "Note di Credito", "con Rit. d'Acconto").
  DocAttivo.TipoDocAttivo = 1;
  AzzeraNomiBollettari();
  auto f = std::make_shared<TFormRiepDt>();
  f->Inizializza(modo);
  return f;
}

// larghezza: the window's client width as the user left it (0: as designed).
std::shared_ptr<TForm> DettaglioProtetto(int larghezza) {
  FatturaDiGennaio();
  CreaFinestraDettaglio();
  ImpostaDettaglioDocumento();
  TFormMfat3& f = *FinestraDettaglio();
  const char* riga[] = {"1", "ART-00125", "Vite a testa esagonale M6", "1.250,000", "10+5", "1.234,56", "12.345,67",
                        "22", "pz", "125"};
  for (int c = 0; c < 10; ++c) f.JvSg.Cells(c, 1) = riga[c];
  AggiornaDettaglio(true);
  // A document that may not be changed: "Sblocca" shows in the bar.
  StatoTestata.DocumentoModificabile = false;
  AbilitaDettaglio();
  if (larghezza) f.SetClientSize(larghezza, f.ClientHeight());
  return std::shared_ptr<TForm>(&f, [](TForm*) { LiberaFinestraDettaglio(); });
}

std::shared_ptr<TForm> FatturaXml() {
  FatturaDiGennaio();
  auto f = std::make_shared<TFormDocXml>();
  InizializzaFinestraXml(*f);
  // The payment method the arrow button copies from the list.
  f->StringGrid_242.Cells(2, 1) = "MP05";
  return f;
}

std::shared_ptr<TForm> DistintaBase() {
  auto f = std::make_shared<TFormProduz>();
  f->CaricaGrigliaDistinta();
  const char* riga[] = {"1", "ART-00125", "Vite a testa esagonale M6", "1.250,000", "5,00", "", "pz", "1.234,5600",
                        "12.345,6700", "12,500", "125"};
  for (int c = 0; c < 11; ++c) f->JvSg.Cells(c, 1) = riga[c];
  return f;
}

// The collection kinds a new installation ships with, as a client's "Tipo Incasso" opens them.
std::shared_ptr<TForm> TipiIncasso() {
  const std::string dati = NewTempDir("tabelle");
  CopyFile(CartellaArchiviDistribuiti() + "TpIncass.tab", dati + "TpIncass.tab");
  Cartelle.CartellaArchivi = Cartelle.CartellaPrimaNota = dati;
  auto f = std::make_shared<TFormTabInP>();
  f->Prepara("Tipo Incasso", "TpIncass.tab", true, true);
  return f;
}

// The movement codes a new installation ships with for its cash account, as "P. nota / Codici
// Movimento" opens them.
std::shared_ptr<TForm> CodiciCassa() {
  const std::string dati = NewTempDir("codici");
  for (const char* nome : {"CodCassa.cmv", "Conti.Dat"}) CopyFile(CartellaArchiviDistribuiti() + nome, dati + nome);
  Cartelle.CartellaArchivi = Cartelle.CartellaPrimaNota = dati;
  UltPnot.PnotTipoConto = 'C';
  UltPnot.PnotNumeroConto = "01";
  UltPnot.PnotDescrConto = "Cassa";
  auto f = std::make_shared<TFormpCodMov>();
  f->Prepara(false);
  return f;
}

// The sales invoices to collect, three of them listed, the columns fitted as the window shows.
std::shared_ptr<TForm> FattureDaIncassare() {
  DocAttivo.TipoDocAttivo = 1;
  StatoRiepilogo.ModoRiepilogo = 0;
  StatoRiepilogo.RiepilogoFatture = true;
  auto f = std::make_shared<TFormRiepil>();
  f->ImpostaColonne();
  f->CheckBox_Auto.Checked = true;
  const std::pair<const char*, const char*> valori[] = {
      {"N.", "3"}, {"Doc.", "3"}, {"data", "09/03/2025"}, {"Nome", "Bianchi & Figli S.r.l."},
      {"Imponibile", "12.345,67"}, {"Imposta", "2.716,05"}, {"Totale", "15.061,72"},
      {"Partita IVA", "01234567890"}, {"Codice Fiscale", "BNCMRA80A01F205X"}, {"Incasso", "Bonifico bancario"},
      {"Importo", "15.061,72"}, {"da Incassare", "15.061,72"}, {"Tipo Doc.", "Fattura"}};
  TStringGrid& g = f->JvSg;
  for (int r = 1; r <= 3 && r < g.RowCount; ++r)
    for (int c = 0; c < g.ColCount; ++c)
      for (const auto& [titolo, valore] : valori)
        if (g.Cells(c, 0) == titolo) g.Cells(c, r) = valore;
  return f;
}

}  // namespace

const std::vector<StatoFinestra>& StatiFinestre() {
  static const std::vector<StatoFinestra> v = {
      {"TFormRiepDt, fatture (Registra Incassi)", [] { return RiepilogoFatture(0); }},
      {"TFormRiepDt, fatture (Registro Vendite)", [] { return RiepilogoFatture(2); }},
      {"TFormMfat3, documento protetto", [] { return DettaglioProtetto(0); }},
      {"TFormMfat3, documento protetto in una finestra stretta", [] { return DettaglioProtetto(920); }},
      {"TFormDocXml, fattura in tre rate", FatturaXml},
      {"TFormProduz, distinta con un componente", DistintaBase},
      {"TFormTabInP, tipi di incasso distribuiti", TipiIncasso},
      {"TFormpCodMov, codici di cassa distribuiti", CodiciCassa},
      {"TFormRiepil, fatture da incassare", FattureDaIncassare},
  };
  return v;
}

}  // namespace qortest
