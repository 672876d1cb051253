#pragma once
// Invoices for the RiBa window's benchmarks, and the debtors' data the clients archive would give.
#include <filesystem>
#include <string>

#include "archive/qoTestDoc.h"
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

// n invoices of the year, each with the payment code's instalments; their list as the documents
// window hands it to the RiBa window.
inline std::string Fatture(int n, int anno, int codiceScadenze) {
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
    SalvaDocumento(true);
    AggiornaUltimoNumero();
    lista += (i > 1 ? "-" : "") + std::to_string(i) + "/" + std::to_string(anno);
  }
  return lista;
}

// The debtor's name, address and bank in every receipt, as the clients archive would give them;
// the number of receipts.
inline int CompilaDebitori(TFormRiba& f) {
  const int ultima = UltimaRicevutaRiBa(f);
  for (int r = 1; r <= ultima; ++r) {
    f.StringGrid_Dett.Cells(5, r) = "Rossi Mario Srl";
    f.StringGrid_Dett.Cells(7, r) = "Via Roma 1";
    f.StringGrid_Dett.Cells(8, r) = "20100";
    f.StringGrid_Dett.Cells(9, r) = "Milano MI";
    f.StringGrid_Dett.Cells(11, r) = "05034";
    f.StringGrid_Dett.Cells(12, r) = "11101";
  }
  return ultima;
}

}  // namespace ribaprova
