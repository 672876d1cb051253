// The list's numbers, dates and amounts are kept as figures and made text only when a cell is read,
// its texts taken from the header records: what the user sees must be what the row writer of one
// document writes, at the fill and after a sort by those columns, a hidden row and the totals
// read from the cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "transfers/RiepilProva.h"

namespace {

using qortest::Doc;
using qortest::RiepilTest;

class RiepilFigureTest : public RiepilTest {
 protected:
  // The list over Documenti12, numbered as numbers or as texts (with long answers), checked at the fill, after sorts
  // and a hidden row, and against the totals read from its cells.
  void Prova(bool alfanumerica);
  static void Numerazione(bool alfanumerica) {
    DocAttivo.TipoDocAttivo = 1;
    ImpostaBollettario(0);
    CaricaParametriTipo();
    ParametriDocumento.NumeroAlfanumerico = alfanumerica;
    ParametriDocumento.DoppiaLunghezza = alfanumerica;
    ASSERT_TRUE(SalvaParametriDocumento(CreaNomeFileSysDoc(1)));
  }
  // Row r as the grid reads it without making its cells strings of their own.
  static std::vector<std::string> Riga(const TFormRiepil& f, int r) {
    std::vector<std::string> v(static_cast<size_t>(f.JvSg.ColCount));
    for (int c = 0; c < f.JvSg.ColCount; ++c) f.JvSg.ReadCell(c, r, v[static_cast<size_t>(c)]);
    return v;
  }
  // Every listed row by its progressive (column 1), the row number left out: it stays in place.
  static std::map<std::string, std::vector<std::string>> PerProgressivo(const TFormRiepil& f) {
    std::map<std::string, std::vector<std::string>> m;
    for (int r = 1; r < f.JvSg.RowCount; ++r) {
      std::vector<std::string> v = Riga(f, r);
      if (v[1].empty()) continue;
      EXPECT_EQ(v[0], std::to_string(r)) << "the row numbers stay in place";
      v[0].clear();
      EXPECT_TRUE(m.emplace(v[1], v).second) << v[1];
    }
    return m;
  }
};

// Documents with one- and two-digit numbers, dates of every month, payment dates
// valid, impossible and missing, credit notes, answers that continue in others.
std::vector<Doc> Documenti12() {
  std::vector<Doc> docs;
  for (int n = 1; n <= 12; ++n)
    docs.push_back({n, [n](RecTestataDoc& t) {
                      t.NumeroDocTesto = "A/" + std::to_string(13 - n);
                      t.GiornoDoc = static_cast<uint16_t>(29 - n);
                      t.MeseDoc = static_cast<uint16_t>((n * 5) % 12 + 1);
                      t.NumeroDoc = n == 7 ? 123456 : n;
                      t.NomeDestinazione = "Magazzino " + std::to_string(n);
                      t.CodiceFiscale = n % 2 ? "RSSMRA80A01H501U" : "";
                      t.NomeDocumento = "Fattura";
                      t.SottoTipo = n % 5 == 0 ? 11 : 0;
                      t.Risposte[0] = "R" + std::to_string(n), t.Risposte[32] = " segue";
                      t.Risposte[1] = std::string(45, 'x'), t.Risposte[31] = std::string(45, 'y');
                      t.TotaleImponibile = 10.0 * n, t.TotaleIva = 2.2 * n, t.TotaleDocumento = 12.2 * n;
                      t.NotaCredito = n % 6 == 0;
                      if (n % 3 == 0) {
                        t.TestoPagamento = "Bonifico", t.ImportoPagamento = n;
                        t.GiornoPag = static_cast<uint16_t>(n == 9 ? 31 : n), t.MesePag = n == 9 ? 2 : 4,
                        t.AnnoPag = 2024;
                      }
                    },
                    n % 4 + 1, "Cliente " + std::to_string(n % 4 + 1)});
  return docs;
}

void RiepilFigureTest::Prova(bool alfanumerica) {
  {
    Numerazione(alfanumerica);
    Documenti(1, Documenti12());
    bool visto = false;
    Riepilogo(1, 1, [&](TFormRiepil& f) {
      visto = true;
      ASSERT_GT(f.ColIncasso, 0);
      const std::map<std::string, std::vector<std::string>> attese = PerProgressivo(f);
      ASSERT_EQ(attese.size(), 12u);
      EXPECT_EQ(attese.at("9")[static_cast<size_t>(f.ColIncasso + 1)], "") << "an impossible payment date";
      EXPECT_EQ(attese.at("3")[static_cast<size_t>(f.ColIncasso + 1)], "03/04/2024");
      EXPECT_EQ(attese.at("3")[3], alfanumerica ? "A/10" : "03");
      // The texts taken from the records: the first answers, joined to the ones they continue in
      // when answers are long (numbered as texts here).
      EXPECT_EQ(attese.at("3")[16], alfanumerica ? "R3 segue" : "R3");
      EXPECT_EQ(attese.at("3")[17], alfanumerica ? std::string(45, 'x') + std::string(45, 'y') : std::string(45, 'x'));
      EXPECT_EQ(attese.at("5")[19], "I-Fattura");
      // The totals of the fill, and the same read from the cells.
      const auto totali = [&] {
        std::vector<std::string> v;
        for (const TLabel* l : {&f.Label_FattiTot, &f.Label_NonFattiTot, &f.Label_TotTot, &f.Label_AccontiVal,
                                &f.Label_Totali})
          v.push_back(l->Caption);
        for (int c = 0; c < f.JvSg_Analisi.ColCount; ++c)
          for (int r = 0; r < f.JvSg_Analisi.RowCount; ++r) v.push_back(f.JvSg_Analisi.Cells(c, r));
        return v;
      };
      ASSERT_EQ(f.ValoriModifiche, f.JvSg.Modifiche());
      const std::vector<std::string> dallaRiempitura = totali();
      f.ValoriModifiche = UINT64_MAX;
      f.CalcolaTotaliRiepilogo();
      EXPECT_EQ(totali(), dallaRiempitura);
      // Sorted by each column kept as figures, twice (both ways): every row is its document's.
      for (const int c : {2, 3, 1, f.ColIncasso + 1, 10})
        for (int volta = 0; volta < 2; ++volta) {
          f.OrdinaRiepilogo(c);
          EXPECT_EQ(PerProgressivo(f), attese) << "colonna " << c;
        }
      f.NascondiRigaRiepilogo(2);
      std::map<std::string, std::vector<std::string>> restanti = PerProgressivo(f);
      EXPECT_EQ(restanti.size(), 11u);
      for (const auto& [numero, riga] : restanti) EXPECT_EQ(riga, attese.at(numero));
      // Each row against the writer of one row, fed its document's header read whole.
      for (int r = 1; r <= 11; ++r) {
        const std::vector<std::string> vista = Riga(f, r);
        DocAttivo.TipoDocAttivo = 1;
        DocAttivo.AnnoLavoro = 2024;
        DocAttivo.NumDocAttivo = std::stoi(vista[1]);
        AzzeraStatoTestata();
        ASSERT_TRUE(LeggiTestataDocumento());
        f.ScriviRigaRiepilogo(r);
        EXPECT_EQ(Riga(f, r), vista) << "riga " << r;
      }
    });
    EXPECT_TRUE(visto);
  }
}

TEST_F(RiepilFigureTest, NumbersDatesAndAmountsReadAsTheRowWriterWritesThem) { Prova(false); }
TEST_F(RiepilFigureTest, AlphanumericNumbersAndLongAnswersReadAsTheRowWriterWritesThem) { Prova(true); }

}  // namespace
