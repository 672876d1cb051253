// The FatturaPA writer on invoices of 1,000 and 2,000 lines, against a plain loop that writes the
// same element lines to a file: the writer should stay within 3x of the loop at 1,000 lines and
// grow linearly (2,000 lines within 2.2x of 1,000).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/qoArcRec.h"
#include "archive/qoTabArc.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "exchange/qoXmlElem.h"

namespace {

RecArchivio Articoli;

// A data folder with the VAT table, the document of `righe` lines and its totals, and a window
// filled as for a clean invoice.
void Prepara(int righe, TFormDocXml& f) {
  static int giro = 0;
  const std::string d = "/tmp/bench-fpa-" + std::to_string(getpid()) + "-" + std::to_string(++giro) + "/";
  std::filesystem::create_directories(d + "Pdf");
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d;
  Cartelle.CartellaScambio = d + "Pdf";
  Articoli.Arita = 2;
  Articoli.DatiCampi[2].NomeCampo = "Aliquota";
  Articoli.DatiCampi[2].NFTAB = "AliqIva";
  Articoli.DAT.CorrCampiDef[CampoDefAliquotaIva] = 2;
  ArchArticoli = &Articoli;
  if (FILE* t = std::fopen((d + "AliqIva.tab").c_str(), "wb")) {
    const std::string testo = FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 22) + "\r\nAliquota ordinaria\r\n" +
                              FormattaNumero(OpzioniComuni.FormatoPercentuali, false, 10) + "\r\nAliquota ridotta\r\n";
    std::fwrite(testo.data(), 1, testo.size(), t);
    std::fclose(t);
  }
  DocAttivo.TipoDocAttivo = 1;
  DocAttivo.AnnoLavoro = 2024;
  DocAttivo.NumDocAttivo = 1;
  AzzeraTestata();
  RecTestataDoc& h = TestataDoc;
  h.NomeDestinatario = "Rossi & C. S.r.l.";
  h.Indirizzo = "Via Po 1";
  h.Citta = "Roma";
  h.Cap = "00100";
  h.PartitaIva = "12345670017";
  h.NumeroDoc = 1;
  SvuotaRighe();
  for (int i = 0; i < righe; ++i) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = "ART" + std::to_string(i);
    r->Riga.Descrizione = "Articolo di prova numero " + std::to_string(i);
    r->Riga.UnitaMisura = "PZ";
    r->Riga.Quantita = i % 7 + 1;
    r->Riga.Prezzo = 1.5 + i;
    r->Riga.CodiceIva = i % 2 ? 22 : 10;
    r->Riga.Sconto1 = i % 3 ? 0 : 10;
    AccodaRiga(r);
  }
  CalcolaTotaliDocumento();
  f.Ed_Piva1.Text = "12345670017";
  f.Ed_NumInvio1.Text = "00001";
  f.Ed_CodUf1.Text = "ABC1234";
  f.Cb_FormTr1.ItemIndex = 1;
  f.Ed_Piva2.Text = "12345670017";
  f.Ed_RagSoc2.Text = "Fornitore S.r.l.";
  f.Ed_Ind2.Text = "Via Roma 2";
  f.Ed_Cap2.Text = "47121";
  f.Ed_Cit2.Text = "Forli";
  f.Ed_ProgrFile1.Text = CalcolaProgressivoFile();
  FinestraFatturaXml.FormDocXml = &f;
}

void Pulisci() {
  std::filesystem::remove_all(Cartelle.CartellaDocumenti);
  SvuotaRighe();
  ArchArticoli = nullptr;
  FinestraFatturaXml = RecFinestraFatturaXml{};
}

void CreaFatturaPA(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TFormDocXml f;
    Prepara(righe, f);
    state.ResumeTiming();
    CreaDocumentoXml();
    benchmark::DoNotOptimize(f.Memo1.Lines.Count());
    state.PauseTiming();
    if (NumErroriXml() != 0) state.SkipWithError(f.Memo_Err.Lines.Text().c_str());
    Pulisci();
    state.ResumeTiming();
  }
  state.SetComplexityN(righe);
}
BENCHMARK(CreaFatturaPA)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The floor: the same element lines, each built from its tag and value and written to a file.
void CicloSemplice(benchmark::State& state) {
  const int righe = static_cast<int>(state.range(0));
  std::vector<std::pair<std::string, std::string>> elementi;  // indent + tag, value
  {
    TFormDocXml f;
    Prepara(righe, f);
    CreaDocumentoXml();
    for (const std::string& l : f.Memo1.Lines.ToVector()) {
      const size_t a = l.find('<'), b = l.find('>', a), c = l.find("</", b);
      if (a == std::string::npos || b == std::string::npos || c == std::string::npos || c <= b)
        elementi.push_back({l, ""});
      else
        elementi.push_back({l.substr(0, b), l.substr(b + 1, c - b - 1)});
    }
    Pulisci();
  }
  const std::string p = "/tmp/bench-fpa-ciclo-" + std::to_string(getpid()) + ".xml";
  for (auto _ : state) {
    std::string testo;
    for (const auto& [tag, valore] : elementi) {
      if (valore.empty() && tag.find('>') != std::string::npos) {
        testo += tag;
      } else {
        const size_t a = tag.find('<');
        testo += tag + ">" + valore + "</" + tag.substr(a + 1) + ">";
      }
      testo += "\r\n";
    }
    FILE* out = std::fopen((p + ".tmp").c_str(), "wb");
    std::fwrite(testo.data(), 1, testo.size(), out);
    std::fflush(out);
    fdatasync(fileno(out));
    std::fclose(out);
    std::rename((p + ".tmp").c_str(), p.c_str());
    benchmark::DoNotOptimize(testo.size());
  }
  std::remove(p.c_str());
  state.SetComplexityN(righe);
}
BENCHMARK(CicloSemplice)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
