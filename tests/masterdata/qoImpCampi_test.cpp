// The rows of a saved import layout matched to today's fields by the names saved with them.
#include "masterdata/qoImpCampi.h"

#include <gtest/gtest.h>

namespace qortest {
namespace {

// Tests how the rows of a saved import layout are matched to today's fields, and how the user is
// told of the differences. Nomi leaves slot 0 blank, so that an index is the row or field number
// itself, counted from 1. The first test passes pairs of such lists to AbbinaCampiSalvati and
// turns each reported row into a short text for comparison. The second builds reported rows by
// hand and checks the question made from them, then the mark shown beside a row number.
std::vector<std::string> Nomi(std::initializer_list<const char*> l) {
  std::vector<std::string> v{""};
  for (const char* s : l) v.emplace_back(s);
  return v;
}

TEST(ImpCampi, SavedRowsFollowTheirFieldsByName) {
  const auto oggi = Nomi({"Codice", "Barre", "Descrizione", "Marca", "IVA", "Prezzo 1"});
  // Origine of today's fields 1..6; the rows told (row > field, "+" moved by name, "?" no field).
  const struct {
    const char* caso;
    std::vector<std::string> oggi, salvati;
    // A named layout counts as changed when a saved row moves or loses its name's field. A field
    // added at the end disturbs no row, so it stays false; one removed at the end leaves row 6
    // without a field, so it is true. Without names a different count is enough, since nothing
    // tells where the field was added or removed.
    bool cambiato;
    // Indexed by today's field and holding the saved row that feeds it, 0 for none. With a field
    // added at 4, field 5 (IVA) reads row 4, hence 1 2 3 0 4 5.
    std::vector<int> origine;
    // The opposite direction, from saved row to field, in row order. A row whose name is not found
    // keeps its own number only if that field exists and no moved row has taken it: with IVA moved
    // from 5 to 4, row 4 gets 0. A final "=" marks a name carried more than once.
    std::vector<std::string> cambiate;
  } casi[] = {
      {"unchanged", oggi, Nomi({"Codice", "Barre", "Descrizione", "Marca", "IVA", "Prezzo 1"}), false,
       {1, 2, 3, 4, 5, 6}, {}},
      {"names compare trimmed and ignoring case", oggi, Nomi({"CODICE ", "barre", "Descrizione", "Marca", "Iva", "prezzo 1"}),
       false, {1, 2, 3, 4, 5, 6}, {}},
      {"a field added at the end", oggi, Nomi({"Codice", "Barre", "Descrizione", "Marca", "IVA"}), false,
       {1, 2, 3, 4, 5, 0}, {}},
      {"a field added at 4", oggi, Nomi({"Codice", "Barre", "Descrizione", "IVA", "Prezzo 1"}), true,
       {1, 2, 3, 0, 4, 5}, {"4>5+", "5>6+"}},
      {"a field removed at 4", Nomi({"Codice", "Barre", "Descrizione", "IVA", "Prezzo 1"}), oggi, true,
       {1, 2, 3, 5, 6}, {"4>0?", "5>4+", "6>5+"}},
      {"a field removed at the end", Nomi({"Codice", "Barre", "Descrizione", "Marca", "IVA"}), oggi, true,
       {1, 2, 3, 4, 5}, {"6>0?"}},
      {"two fields swapped", oggi, Nomi({"Codice", "Barre", "Descrizione", "Marca", "Prezzo 1", "IVA"}), true,
       {1, 2, 3, 4, 6, 5}, {"5>6+", "6>5+"}},
      {"a field renamed stays at its place", Nomi({"Codice", "Barre", "Descrizione", "Marca", "IVA", "Prezzo listino"}),
       oggi, true, {1, 2, 3, 4, 5, 6}, {"6>6?"}},
      {"renamed where a moved row went: not used", Nomi({"Codice", "Barre", "Descrizione", "IVA", "Prezzo listino"}),
       oggi, true, {1, 2, 3, 5, 0}, {"4>0?", "5>4+", "6>0?"}},
      {"a name two fields carry tells nothing", Nomi({"Codice", "Note", "Note", "IVA"}), Nomi({"Codice", "IVA", "Note", "Note"}),
       true, {1, 0, 3, 2}, {"2>4+", "3>3?=", "4>0?="}},
      {"without names, as many rows as fields", oggi, Nomi({"0", "0", "0", "0", "0", "0"}), false, {1, 2, 3, 4, 5, 6}, {}},
      {"without names, one row fewer", oggi, Nomi({"0", "", "0", "0", "0"}), true, {1, 2, 3, 4, 5, 0},
       {"1>1?", "2>2?", "3>3?", "4>4?", "5>5?"}},
      {"without names, one row more", Nomi({"Codice", "Barre"}), Nomi({"0", "0", "0"}), true, {1, 2},
       {"1>1?", "2>2?", "3>0?"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    const AbbinamentoCampi a = AbbinaCampiSalvati(c.oggi, c.salvati);
    EXPECT_EQ(a.Cambiato, c.cambiato);
    // Slot 0 stands for no field, so the comparison starts at 1.
    EXPECT_EQ(std::vector<int>(a.Origine.begin() + 1, a.Origine.end()), c.origine);
    std::vector<std::string> cambiate;
    for (const RigaCampoCambiata& r : a.Cambiate) {
      cambiate.push_back(std::to_string(r.Riga) + ">" + std::to_string(r.Campo) + (r.Spostata ? "+" : "?") +
                         (r.Omonimi ? "=" : ""));
      // The name reported is today's, not the saved one, and is blank when the row has no field.
      EXPECT_EQ(r.NomeCampo, r.Campo > 0 ? c.oggi[r.Campo] : "");
    }
    EXPECT_EQ(cambiate, c.cambiate);
  }
}

TEST(ImpCampi, TheQuestionNamesTheRowsAndTheMarkIsKept) {
  // In order: saved row, saved name, today's field, its name, moved, name carried more than once.
  // Each entry leads to a different wording: moved, no field, repeated name, then a nameless row
  // with a field and one without.
  const std::vector<RigaCampoCambiata> cambiate = {
      {6, "Prezzo 1", 7, "Prezzo 1", true, false},
      {4, "Marca", 0, "", false, false},
      {5, "Note", 5, "Note", false, true},
      {9, "", 9, "Costo Ultimo", false, false},
      {61, "", 0, "", false, false},
  };
  EXPECT_EQ(DomandaStrutturaCambiata(cambiate),
            "La struttura dell'archivio è cambiata da quando i parametri d'importazione sono stati salvati. "
            "Righe dei campi spostate o senza campo (segnate con * nella tabella dei campi):\r\n"
            "\"Prezzo 1\": dalla riga 6 alla riga 7\r\n"
            "\"Marca\" (riga 4): nessun campo con questo nome, non viene usata\r\n"
            "\"Note\" (riga 5): più campi o righe con questo nome, resta sul campo 5 \"Note\"\r\n"
            "Riga 9 (salvata senza il nome del campo), resta sul campo 9 \"Costo Ultimo\"\r\n"
            "Riga 61 (salvata senza il nome del campo), non viene usata\r\n"
            "Continuare?");
  // Long lists are cut: of 17 rows the last 2 are only counted, so 15 are written out.
  std::vector<RigaCampoCambiata> molte(17, cambiate[0]);
  const std::string t = DomandaStrutturaCambiata(molte);
  EXPECT_NE(t.find("\r\n... e altre 2\r\nContinuare?"), std::string::npos) << t;
  EXPECT_EQ(NumeroRigaCampo(7, true), "7 *");
  EXPECT_EQ(NumeroRigaCampo(7, false), "7");
  EXPECT_TRUE(RigaCampoSegnata("7 *"));
  EXPECT_FALSE(RigaCampoSegnata("7"));
  // The star alone is no mark: a row number must stand before it.
  EXPECT_FALSE(RigaCampoSegnata(" *"));
}

}  // namespace
}  // namespace qortest
