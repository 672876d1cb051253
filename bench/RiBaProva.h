#pragma once
// Invoices for the RiBa window's benchmarks, and the clients archive their debtors come from.
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglRighe.h"
#include "common/qoCartProg.h"
#include "common/qoGlobal.h"
#include "platform/os/QorFile.h"
#include "receivables/qoRiBa.h"
#include "receivables/qoRiBaForm.h"

namespace ribaprova {

// The program and documents folders in d, the shipped descriptions of the RiBa columns and the
// bank data the user gives once.
inline void Cartella(const std::string& d) {
  std::filesystem::create_directories(d + "Archivi");
  ImpostaCartellaProgramma(d);
  Cartelle.CartellaServer = Cartelle.CartellaArchivi = Cartelle.CartellaDocumenti = d + "Archivi/";
  DocAttivo.TipoDocAttivo = 1;
  if (FileExists(d + "RiBaCost.drb")) return;
  for (const char* n : {"RiBaDati.txt", "RiBaDett.txt"}) CopyFile(std::string(QOR_RESOURCES_DIR) + "/" + n, d + n);
  std::string testo = "Vers-06-05\r\nSupporto\r\n" + d + "banca.txt\r\n1\r\n1\r\n0\r\n";
  for (int i = 0; i < 30; ++i) testo += "\r\n";
  testo += "#{@]\r\nA1B2C\r\n03069\r\n\r\n\r\n03069\r\n01600\r\n\r\n\r\n12345670017\r\nDitta\r\n\r\n\r\n\r\nDitta srl\r\n";
  WriteWholeFile(d + "RiBaCost.drb", testo);
}

// A clients archive in memory of n clients with the fields the receipts take (their predefined
// numbers 1-6, 8, 33-35 and 9, 10): names, addresses, towns, banks, VAT numbers as a user keeps them.
inline void Clienti(int n) {
  delete ArchClienti;
  ArchClienti = new RecArchivio;
  RecArchivio& a = *ArchClienti;
  a.TipoArc7 = AClienti7;
  const std::pair<int, int> campi[] = {{1, 30}, {2, 30}, {3, 30}, {4, 25}, {5, 2}, {6, 5},
                                       {8, 6},  {33, 30}, {34, 5}, {35, 5}, {9, 13}, {10, 16}};
  int inizio = 1, n0 = 0;
  for (const auto& [def, lungh] : campi) {
    INF_CAMPI& c = a.DatiCampi[static_cast<size_t>(++n0)];
    c.NomeCampo = "Campo " + std::to_string(def);
    c.InizioCampo = inizio;
    c.LunghCampo = lungh;
    a.DAT.CorrCampiDef[static_cast<size_t>(def)] = n0;
    inizio += lungh;
  }
  a.Arita = n0;
  ELEM* ultimo = nullptr;
  for (int i = 1; i <= n; ++i) {
    const std::string valori[] = {"Cliente numero " + std::to_string(i),
                                  i % 3 ? "" : "Srl",
                                  "Via Roma " + std::to_string(i % 90 + 1),
                                  i % 5 ? "Milano" : "San Pietro in Vincoli",
                                  i % 5 ? "MI" : "RA",
                                  i % 5 ? "20100" : "48125",
                                  std::to_string(100000 + i),
                                  "Banca Popolare",
                                  "05034",
                                  "11101",
                                  "IT12345670017",
                                  ""};
    std::string testo;
    for (size_t k = 0; k < std::size(campi); ++k) {
      std::string v = valori[k];
      v.resize(static_cast<size_t>(campi[k].second), ' ');
      testo += v;
    }
    ultimo = AccodaElemento(&a, ultimo, i, i, testo);
  }
}

// n invoices of the year, each with the payment code's instalments, for the clients 1 to clienti
// in turn; their list as the documents window hands it to the RiBa window.
inline std::string Fatture(int n, int anno, int codiceScadenze, int clienti = 700) {
  DocAttivo.AnnoLavoro = anno;
  SvuotaRighe();
  std::string lista;
  for (int i = 1; i <= n; ++i) {
    DocAttivo.NumDocAttivo = i;
    AzzeraChiave();
    AzzeraTestata();
    TestataDoc.NumeroDoc = i;
    TestataDoc.GiornoDoc = 10, TestataDoc.MeseDoc = 2, TestataDoc.AnnoDoc = static_cast<uint16_t>(anno);
    TestataDoc.TotaleDocumento = 100 + i;
    TestataDoc.CodiceScadenze = codiceScadenze;
    TestataDoc.NomeDocumento = "Fattura";
    TestataDoc.PartitaIva = "12345670017";
    TestataDoc.CodiceDestinatario = ChiaveDoc.CodiceDestinatario = i % clienti + 1;
    TestataDoc.NomeDestinatario = "Cliente numero " + std::to_string(i % clienti + 1);
    SalvaDocumento(true);
    AggiornaUltimoNumero();
    lista += (i > 1 ? "-" : "") + std::to_string(i) + "/" + std::to_string(anno);
  }
  return lista;
}

}  // namespace ribaprova
