// "Evasione Parziale" of one order of 10 items against its DdT, through its window, while the
// record of what the year's nettings took (".EVS", beside the DdTs) holds 1,000 or 100,000
// records of other DdTs: the netting reads every record, so the fulfilment at 100,000 records
// should stay within 2x of the one at 1,000. Each round starts from the same order and record,
// copied in before the timed part.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "CartellaBench.h"
#include "Limiti.h"
#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoGlobal.h"
#include "documents/qoSysFat.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Forms.h"
#include "transfers/qoMergDc.h"
#include "transfers/qoMergDcForm.h"

namespace {

constexpr int kArticoli = 10;

void Rendi(int tipo) {
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(0);
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile = 2024;
  DocAttivo.NumDocAttivo = 1;
}

// Document 1 of a kind for client 1: kArticoli lines of q pieces each.
void Documento(int tipo, double q) {
  Rendi(tipo);
  AzzeraChiave();
  AzzeraTestata();
  TestataDoc.NomeDestinatario = "Cliente 1";
  TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = 1;
  TestataDoc.NumeroDoc = 1;
  TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 3, TestataDoc.AnnoDoc = 2024;
  SvuotaRighe();
  for (int i = 0; i < kArticoli; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(i);
    r->Riga.Descrizione = "Articolo " + std::to_string(i);
    r->Riga.Quantita = q;
    r->Riga.Prezzo = 5;
    r->Riga.CodiceIva = 22;
    AccodaRiga(r);
  }
  if (!SalvaDocumento(true)) std::abort();
  AggiornaUltimoNumero();
}

// The model folder for n records: the order, the DdT and the record of the other DdTs' nettings.
std::string Modello(int record) {
  static std::map<int, std::string> cartelle;
  std::string& cartella = cartelle[record];
  if (!cartella.empty()) return cartella;
  cartella = CartellaBench("evasione") + "modello" + std::to_string(record) + "/";
  std::filesystem::create_directories(cartella);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = cartella;
  ParametriSys.GestImpegnatoOk = false;
  Documento(3, 100);
  Documento(2, 40);
  Rendi(2);
  std::string altri;
  TRecBuf b(48);
  for (int i = 0; i < record; ++i) {
    b.SetI32(0, 1000 + i % 5000);
    b.SetI32(4, 0);
    b.SetI32(8, 1 + i % 300);
    b.SetU8(12, 3);
    b.SetU16(14, 2024);
    b.SetI32(16, 1000 + i % 5000);
    b.SetStr(20, 15, "ART" + std::to_string(i % kArticoli));
    b.SetF64(36, 1 + i % 9);
    altri += b.Bytes();
  }
  if (!WriteWholeFile(CreaNomeFileDoc("EVS", false), altri)) std::abort();
  sync();
  return cartella;
}

void Copia(int record) {
  static int giro = 0;
  const std::string d = CartellaBench("evasione") + "giro" + std::to_string(++giro) + "/";
  std::filesystem::copy(Modello(record), d, std::filesystem::copy_options::recursive);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d;
}

void Evasione(benchmark::State& state) {
  const int record = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Copia(record);
    ModalDriver::Reset();
    ModalDriver::Script("TFormMergDoc", [](TForm& f) {
      auto& w = static_cast<TFormMergDoc&>(f);
      w.RadioGroup_Modo.ItemIndex = 0;
      w.RadioGroup_Doc.ItemIndex = 0;
      w.Edit_NumOrd.Text = "1";
      w.Edit_AnnoOrd.Text = "2024";
      w.Edit_NumCons.Text = "1";
      w.Edit_AnnoCons.Text = "2024";
      w.BitBtn_Elimina.Click();
    });
    state.ResumeTiming();
    ApriEvasioneParziale(3);
    state.PauseTiming();
    // The order keeps 60 pieces of each item.
    Rendi(3);
    if (!LeggiDocumento() || !ListaRigheDoc.PrimaRigaDoc || ListaRigheDoc.PrimaRigaDoc->Riga.Quantita != 60)
      state.SkipWithError("order not netted");
    std::filesystem::remove_all(Cartelle.CartellaDocumenti);
    state.ResumeTiming();
  }
}
BENCHMARK(Evasione)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

QOR_LIMITE("una evasione con 100.000 record contro 1.000", "Evasione/100000", "Evasione/1000", 2.0);
QOR_BENCH_MAIN();
