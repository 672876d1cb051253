#include "archive/qoglRighe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TestEnv.h"

namespace qoglRighe_test {
namespace {

// The reference lines of a document made by a transfer, read back: one line per source, one text
// at the end of the detail cut at a blank into lines of 60 characters (the number and its date
// may fall on two lines), and lines that only look like one.
struct Caso {
  const char* nome;
  std::vector<std::pair<std::string, std::string>> righe;  // item code, description
  std::vector<std::string> attesi;                         // "name|number|date"
};

const Caso kCasi[] = {
    {"one line per source",
     {{"", "DdT N. 01 del 20/12/2024;"}, {"A", "Articolo A"}, {"", "DdT N. 02/B del 21/12/2024; (Reso)"}},
     {"DdT|01|20/12/2024", "DdT|02/B|21/12/2024"}},
    {"a supplier's typed number and one date for two notes",
     {{"", "Documento di trasporto N. DF1 df2 del 27/12/2024;"}},
     {"Documento di trasporto|DF1|27/12/2024", "Documento di trasporto|df2|27/12/2024"}},
    {"the end of the detail, cut between a number and its date",
     {{"A", "Articolo A"},
      {"", "Documento di Trasporto N.  01 02 20/12/2024; 03 "},
      {"", "21/12/2024; 04 22/12/2024;"}},
     {"Documento di Trasporto|01|20/12/2024", "Documento di Trasporto|02|20/12/2024",
      "Documento di Trasporto|03|21/12/2024", "Documento di Trasporto|04|22/12/2024"}},
    // A reference that ends its line is not carried on by the comment after it, nor by an item.
    {"a whole line is not continued",
     {{"", "DdT N. 01 del 20/12/2024;"}, {"", "5 del 03/01/2025 consegnati"}, {"", "DdT N. 07 "},
      {"B", "Articolo B"}, {"", "08 del 04/01/2025"}},
     {"DdT|01|20/12/2024"}},
    {"no reference", {{"", "Trasporto a cura del mittente"}, {"K", "DdT N. 01 del 20/12/2024;"}}, {}},
};

class RiferimentiRigheTest : public qortest::QorTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(RiferimentiRigheTest, ReadsTheSourcesAsTheTransferNamedThem) {
  const Caso& c = GetParam();
  SvuotaRighe();
  for (const auto& [codice, descrizione] : c.righe) {
    RecRigaDoc* r = NuovaRiga();
    r->Riga.Codice = codice;
    r->Riga.Descrizione = descrizione;
    AccodaRiga(r);
  }
  std::vector<std::string> letti;
  for (const RiferimentoRiga& r : RiferimentiRighe()) letti.push_back(r.Nome + "|" + r.Numero + "|" + r.Data);
  EXPECT_EQ(letti, c.attesi);
  SvuotaRighe();
}

INSTANTIATE_TEST_SUITE_P(Casi, RiferimentiRigheTest, ::testing::ValuesIn(kCasi));

}  // namespace
}  // namespace qoglRighe_test
