// The documents' records (key, line, stored line, header) encoded and decoded by their own
// functions against the tables walked field by field: the same bytes written and the same values
// read, for records of any content, and for records cut short as a damaged file gives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "archive/qoDocFile.h"
#include "archive/qoRecBuf.h"
#include "archive/qoRecTab.h"
#include "archive/qoTestDoc.h"

namespace {

// Bytes of any value; text lengths past their capacity too (read cut to the capacity).
std::string ByteCasuali(size_t n, uint32_t seme) {
  std::mt19937 g(seme);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g() & 0xFF);
  return s;
}

// The bytes the table walk writes for r.
template <class R, size_t N>
std::string Tabella(const R& r, const CampoRecord<R> (&t)[N], size_t dim) {
  TRecBuf b(dim);
  ScriviRecordTabella(r, b, t);
  return b.Bytes();
}

struct Tipo {
  const char* nome;
  size_t dim;
  // Reads bytes with the record's own reader and with the table walk; gives back what each wrote
  // again with the table walk, and whether each threw past the end of the record.
  std::function<void(const std::string&, std::string&, std::string&, bool&, bool&)> leggi;
  // Writes bytes' record (read by the table walk) with the record's own writer and the table walk.
  std::function<void(const std::string&, std::string&, std::string&)> scrivi;
};

template <class R, size_t N>
void Leggi(const std::string& byte, const CampoRecord<R> (&t)[N], size_t dim,
           const std::function<void(const TRecBuf&, R&)>& proprio, std::string& a, std::string& b, bool& gettoA,
           bool& gettoB) {
  R ra{}, rb{};
  gettoA = gettoB = false;
  try {
    proprio(TRecBuf(byte), ra);
  } catch (const std::out_of_range&) {
    gettoA = true;
  }
  try {
    LeggiRecordTabella(TRecBuf(byte), rb, t);
  } catch (const std::out_of_range&) {
    gettoB = true;
  }
  a = Tabella(ra, t, dim);
  b = Tabella(rb, t, dim);
}

template <class R, size_t N>
void Scrivi(const std::string& byte, const CampoRecord<R> (&t)[N], size_t dim,
            const std::function<void(const R&, TRecBuf&)>& proprio, std::string& a, std::string& b) {
  R r{};
  LeggiRecordTabella(TRecBuf(byte), r, t);
  TRecBuf buf(7);  // a buffer of another size is made the record's
  proprio(r, buf);
  a = buf.Bytes();
  b = Tabella(r, t, dim);
}

std::vector<Tipo> Tipi() {
  std::vector<Tipo> v;
  v.push_back({"chiave", DIM_CHIAVE_DOC,
               [](const std::string& s, std::string& a, std::string& b, bool& ga, bool& gb) {
                 Leggi<RecChiaveDoc>(s, kCampiChiaveDoc, DIM_CHIAVE_DOC, LeggiChiaveRecord, a, b, ga, gb);
               },
               [](const std::string& s, std::string& a, std::string& b) {
                 Scrivi<RecChiaveDoc>(s, kCampiChiaveDoc, DIM_CHIAVE_DOC, ScriviChiaveRecord, a, b);
               }});
  v.push_back({"riga", DIM_RIGA_LISTA,
               [](const std::string& s, std::string& a, std::string& b, bool& ga, bool& gb) {
                 Leggi<RecRigaLista>(s, kCampiRigaLista, DIM_RIGA_LISTA, LeggiRigaListaRecord, a, b, ga, gb);
               },
               [](const std::string& s, std::string& a, std::string& b) {
                 Scrivi<RecRigaLista>(s, kCampiRigaLista, DIM_RIGA_LISTA, ScriviRigaListaRecord, a, b);
               }});
  // A stored line: its first 183 bytes are the line's own table.
  v.push_back({"dettaglio", DIM_DETTAGLIO_DOC,
               [](const std::string& s, std::string& a, std::string& b, bool& ga, bool& gb) {
                 Leggi<RecDettaglioDoc>(
                     s, kCampiDettaglioDoc, DIM_DETTAGLIO_DOC, LeggiDettaglioRecord, a, b, ga, gb);
                 // A whole record's line comes from its first 183 bytes, as the walk reads them.
                 if (ga) return;
                 RecDettaglioDoc d{}, w{};
                 LeggiDettaglioRecord(TRecBuf(s), d);
                 LeggiRecordTabella(TRecBuf(s.substr(0, DIM_RIGA_LISTA)), w.Riga, kCampiRigaLista);
                 a += Tabella(d.Riga, kCampiRigaLista, DIM_RIGA_LISTA);
                 b += Tabella(w.Riga, kCampiRigaLista, DIM_RIGA_LISTA);
               },
               [](const std::string& s, std::string& a, std::string& b) {
                 RecDettaglioDoc d{};
                 LeggiRecordTabella(TRecBuf(s), d, kCampiDettaglioDoc);
                 LeggiRecordTabella(TRecBuf(s.substr(0, DIM_RIGA_LISTA)), d.Riga, kCampiRigaLista);
                 TRecBuf r;
                 ScriviDettaglioRecord(d, r);
                 a = r.Bytes();
                 b = Tabella(d, kCampiDettaglioDoc, DIM_DETTAGLIO_DOC);
                 b.replace(0, DIM_RIGA_LISTA, Tabella(d.Riga, kCampiRigaLista, DIM_RIGA_LISTA));
               }});
  v.push_back({"testata", DIM_TESTATA_DOC,
               [](const std::string& s, std::string& a, std::string& b, bool& ga, bool& gb) {
                 Leggi<RecTestataDoc>(s, kCampiTestataDoc, DIM_TESTATA_DOC, LeggiTestataRecord, a, b, ga, gb);
               },
               [](const std::string& s, std::string& a, std::string& b) {
                 Scrivi<RecTestataDoc>(s, kCampiTestataDoc, DIM_TESTATA_DOC, ScriviTestataRecord, a, b);
               }});
  return v;
}

TEST(RecordDocumenti, WrittenAsTheTableWalkWritesThem) {
  for (const Tipo& t : Tipi())
    for (uint32_t seme = 1; seme <= 20; ++seme) {
      std::string a, b;
      t.scrivi(ByteCasuali(t.dim, seme), a, b);
      ASSERT_EQ(a.size(), t.dim) << t.nome;
      EXPECT_EQ(a, b) << t.nome << " seme " << seme;
    }
}

TEST(RecordDocumenti, ReadAsTheTableWalkReadsThem) {
  for (const Tipo& t : Tipi()) {
    // Whole records, longer ones (the rest ignored), and records cut anywhere: the fields before
    // the cut read alike, and both stop at the same field.
    const std::vector<size_t> lunghezze = {t.dim, t.dim + 5, t.dim - 1, t.dim / 2, 1, 0};
    for (size_t n : lunghezze)
      for (uint32_t seme = 1; seme <= 10; ++seme) {
        std::string a, b;
        bool ga = false, gb = false;
        t.leggi(ByteCasuali(n, seme * 7919u + static_cast<uint32_t>(n)), a, b, ga, gb);
        EXPECT_EQ(ga, gb) << t.nome << " lunghezza " << n;
        EXPECT_EQ(ga, n < t.dim) << t.nome << " lunghezza " << n;
        EXPECT_EQ(a, b) << t.nome << " lunghezza " << n << " seme " << seme;
      }
  }
}

}  // namespace
