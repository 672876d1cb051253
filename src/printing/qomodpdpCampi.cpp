// Layout data fields: values of the header and line fields of the current document.
#include "printing/qomodpdpCampi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglArch.h"
#include "archive/qoglArtDoc.h"
#include "archive/qoglFatt.h"
#include "archive/qoglProd.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoGlobal.h"
#include "common/qolibNum.h"
#include "common/qolibParole.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "printing/qomodpdp.h"
#include "printing/qomodpdpDis.h"

namespace {

std::string Intero(double x) { return NumeroZero(x) ? "" : std::to_string(static_cast<long long>(Round(x))); }

double FattoreScontoRiga(const RecRigaDoc& riga) {
  const RecRigaLista& l = riga.Riga;
  return CalcolaFattoreSconto(l.Sconto1, l.Sconto2, l.Sconto3);
}

int CategoriaRiga(const RecRigaLista& l, int n) {
  switch (n) {
    case 27: return l.CategoriaMerc;  // kind 6
    case 28: return l.CategoriaA;     // kind 3
    case 29: return l.CategoriaB;     // kind 4
    default: return l.CategoriaC;     // kind 5
  }
}
constexpr int kTipoCategoriaCampo[4] = {6, 3, 4, 5};

// The items field whose name is the layout's additional detail field.
std::string CampoAggiuntivoRiga(const RecRigaDoc& riga) {
  const std::string nome = TogliSpazi(ParametriModello.CampoAggiuntivoDettaglio);
  if (nome.empty() || !ArchArticoli) return {};
  ELEM* art = LeggiArticoloRiga(const_cast<RecRigaDoc*>(&riga));
  if (!art) return {};
  for (int n = 1; n <= MaxCampiArchivio; ++n) {
    if (Maiuscolo(TogliSpazi(LeggiNomeCampo(ArchArticoli, n))) == Maiuscolo(nome)) {
      std::string v;
      LeggiCampoElementoTrim(ArchArticoli, art, n, v);
      return v;
    }
  }
  return {};
}

}  // namespace

double PrezzoRigaStampa(const RecRigaDoc& riga) {
  const RecRigaLista& l = riga.Riga;
  const double fattore = CalcolaFattoreIva(l.CodiceIva);
  double p = l.Prezzo;
  if (ParametriModello.ImportiIvaCompresa) {
    if (!PrezziConIvaDoc()) p *= fattore;
  } else if (PrezziConIvaDoc() && fattore != 0) {
    p /= fattore;
  }
  return ArrotondaNumero(LeggiDecimaliPrezzo(), p);
}

double ImportoRigaStampa(bool conIva, const RecRigaDoc& riga) {
  double a = PrezzoRigaStampa(riga) * riga.Riga.Quantita * FattoreScontoRiga(riga);
  if (conIva && !ParametriModello.ImportiIvaCompresa) a *= CalcolaFattoreIva(riga.Riga.CodiceIva);
  return a;
}

std::string TestoPrezzoRiga(const std::string& testo, const RecRigaDoc& riga) {
  const RecParametriDocumento& p = ParametriDocumento;
  if (p.GestisciGaranzia && !TogliSpazi(riga.Riga.UnitaMisura).empty() &&
      TogliSpazi(riga.Riga.UnitaMisura) == TogliSpazi(p.CodiceGaranzia))
    return p.TestoGaranzia;
  return testo;
}

std::string AccumulaImportoRiga(double& somma, double importo, const RecRigaDoc& riga) {
  const RecParametriDocumento& p = ParametriDocumento;
  const std::string chiave = Maiuscolo(TogliSpazi(p.CodiceParziali));
  // A blank keyword would be found in every description: it marks no line.
  const bool parziale = p.StampaParziali && !chiave.empty() &&
                        Maiuscolo(riga.Riga.Descrizione).find(chiave) != std::string::npos;
  double stampa = importo;
  if (parziale && NumeroZero(importo)) {
    stampa = somma;
    somma = 0;
  } else {
    somma += importo;
  }
  return FormattaNumero(LeggiDecimaliImporti(), true, stampa);
}

std::string NomeCategoriaRiga(int tipo, int numero) {
  if (numero == 0) return {};
  const std::string num = std::to_string(numero);
  if (numero < 1 || numero > kMaxCategorie || tipo < 0 || tipo >= kTipiCategoria) return num;
  const std::string nome = TogliSpazi(Categorie.Nomi[static_cast<size_t>(tipo)][static_cast<size_t>(numero)]);
  if (nome.empty()) return num;
  switch (ParametriModello.StampaCategorie) {
    case 1: return nome;
    case 2: return num + "-" + nome;
    default: return num;
  }
}

std::string ValoreCampoRiga(int n, const RecRigaDoc& riga, bool nonOmaggio) {
  const RecRigaLista& l = riga.Riga;
  const int codPrezzo = LeggiDecimaliPrezzo();
  const int codImporti = LeggiDecimaliImporti();
  const int codPerc = OpzioniComuni.FormatoPercentuali;
  const int codQta = ParametriSys.FormatoQuantita;
  switch (n) {
    case 1: return l.Codice;
    case 2:
      if (ParametriDocumento.OmettiDescrizioniUguali && !TogliSpazi(l.Descrizione).empty() &&
          l.Codice == StatoStampa.CodicePrecedente && l.Descrizione == StatoStampa.DescrizionePrecedente)
        return "\"   \"   \"";
      return l.Descrizione;
    case 3: return FormattaNumero(codQta, true, l.Quantita);
    case 4: return FormattaUnitaMisura(l.UnitaMisura);
    case 5: return TestoPrezzoRiga(FormattaNumero(codPrezzo, true, PrezzoRigaStampa(riga)), riga);
    case 6: return FormattaAliquotaIva(l.CodiceIva);
    case 7:
      if (!nonOmaggio) return {};
      return AccumulaImportoRiga(StatoStampa.SommaLordi, PrezzoRigaStampa(riga) * l.Quantita, riga);
    case 8:
      return TestoPrezzoRiga(FormattaNumero(codPrezzo, true, PrezzoRigaStampa(riga) * FattoreScontoRiga(riga)), riga);
    case 9:
      if (!nonOmaggio) return {};
      return AccumulaImportoRiga(StatoStampa.SommaScontati, ImportoRigaStampa(false, riga), riga);
    case 10: return CodificaCostoLettere(l.Quantita);
    case 11: return FormattaNumero(codPerc, true, l.Sconto1);
    case 12: return Intero(l.Sconto2);
    case 13: return Intero(l.Sconto3);
    case 14: return FormattaNumero(codPerc, true, (1 - FattoreScontoRiga(riga)) * 100);
    case 15: return NumeroZero(l.Quantita) ? "" : ImportoInLettere(codQta, 1, l.Quantita);
    case 16: return FormattaNumero(17, true, l.Colli);
    case 17: return FormattaNumero(ParametriSys.FormatoImportiEuro, true, ConvertiInLire(ImportoRigaStampa(false, riga)));
    case 18: return CampoAggiuntivoRiga(riga);
    case 19: return FormattaScontiTesto(l.Sconto2, l.Sconto3, l.Sconto1);
    case 20: return FormattaNumero(codImporti, true, ImportoRigaStampa(true, riga));
    case 27: case 28: case 29: case 30:
      return NomeCategoriaRiga(kTipoCategoriaCampo[n - 27], CategoriaRiga(l, n));
    case 31: return l.Descrizione;
    default: return {};
  }
}

void RicordaRigaPrecedente(const RecRigaDoc& riga) {
  StatoStampa.CodicePrecedente = riga.Riga.Codice;
  StatoStampa.DescrizionePrecedente = riga.Riga.Descrizione;
}

int NumeroRigaDistinta(const std::string& testo) {
  const std::string t = Maiuscolo(testo);
  size_t p = t.find("[DB");
  while (p != std::string::npos) {
    size_t q = p + 3;
    int n = 0;
    while (q < t.size() && std::isdigit(static_cast<unsigned char>(t[q])) && n < 100000) n = n * 10 + (t[q++] - '0');
    if (q > p + 3 && q < t.size() && t[q] == ']') return n;
    p = t.find("[DB", p + 1);
  }
  return 0;
}

std::string DescrizioneComponenteDistinta(RecRigaDoc& riga, int n) {
  if (n < 1) return {};
  CaricaDistintaRiga(&riga);
  int i = 1;
  for (RecComponente* c = Distinte.ListaComponenti.PrimoComponente; c; c = c->Psucc, ++i) {
    if (i != n) continue;
    if (!c->Articolo || !ArchArticoli) return {};
    std::string d;
    LeggiCampoDefElemento(ArchArticoli, c->Articolo, 3, d);
    return TogliSpazi(d);
  }
  return {};
}

std::string SostituisciComponenteDistinta(RecRigaDoc& riga, const std::string& testo) {
  const int n = NumeroRigaDistinta(testo);
  if (n == 0) return testo;
  const std::string marcatore = "[DB" + std::to_string(n) + "]";
  const std::string descrizione = DescrizioneComponenteDistinta(riga, n);
  if (descrizione.empty()) return {};
  std::string t = testo;
  const size_t p = Maiuscolo(t).find(Maiuscolo(marcatore));
  if (p != std::string::npos) t.replace(p, marcatore.size(), descrizione);
  return t;
}

std::string ValoreCampoTestata(int n) {
  const RecTestataDoc& t = TestataDoc;
  const RecParametriModello& m = ParametriModello;
  switch (n) {
    case 1: return t.NomeDestinatario;
    case 2: return t.NomeDestinatario2;
    case 3: return t.Indirizzo;
    case 4: {
      // Postcode and its blank at most 6, up to the city at most 41, the whole at most 44.
      std::string s = TogliSpazi(t.Cap) + " ";
      if (s.size() > 6) s.resize(6);
      s += TogliSpazi(t.Citta);
      if (s.size() > 41) s.resize(41);
      s += " " + TogliSpazi(t.Provincia);
      if (s.size() > 44) s.resize(44);
      return s;
    }
    case 5: return DocumentoConDestinazione() ? t.NomeDestinazione : "";
    case 6: return DocumentoConDestinazione() ? t.IndirizzoDestinazione : "";
    case 7: return DocumentoConDestinazione() ? t.CittaDestinazione : "";
    case 8: return t.NomeDocumento;
    case 9: {
      std::string s = TogliSpazi(LeggiNumeroDocumento());
      if (m.CifreNumeroDoc > 1 && static_cast<int>(s.size()) < m.CifreNumeroDoc)
        s.insert(0, static_cast<size_t>(m.CifreNumeroDoc) - s.size(), '0');
      if (m.StampaAnno) s += "/" + std::to_string(t.AnnoDoc);
      if (m.StampaBollettario) s += "/" + std::string(1, LeggiLetteraBollettario());
      if (m.StampaPrefissoN) s = "N. " + s;
      return s;
    }
    case 11: return Intero(t.Progressivo);
    case 13: return std::to_string(StatoStampa.NumeroPagina);
    case 14: return "* * * SEGUE * * *";
    case 16: return FormattaNumero(ParametriSys.FormatoImporti, true, t.ScontoForfettario);
    case 17: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.Sconto1);
    case 18: return Intero(t.Sconto2);
    case 19: return Intero(t.Sconto3);
    case 20: return FormattaNumero(ParametriSys.FormatoImporti, true, t.SpeseTrasporto);
    case 21: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.IvaTrasporto);
    case 22: return FormattaNumero(ParametriSys.FormatoImporti, true, t.SpeseVarie);
    case 23: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.IvaSpeseVarie);
    case 24: return FormattaNumero(ParametriSys.FormatoImporti, true, t.SpeseBolli);
    case 25: return FormattaNumero(OpzioniComuni.FormatoPercentuali, true, std::fabs(t.PercContributo));
    case 26: return t.PercRitenuta > 0 ? FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.PercRitenuta) : "";
    case 27: return t.PartitaIva;
    case 28: return t.CodiceFiscale;
    case 31:
      return std::fabs(t.SpeseTrasporto) < 0.5 && NumeroNonZero(t.SpeseTrasporto)
                 ? FormattaNumero(OpzioniComuni.FormatoPercentuali, true, t.SpeseTrasporto * 100)
                 : "";
    case 32: return t.Cap;
    case 33: return t.Citta;
    case 34: return t.Provincia;
    default: return {};
  }
}

int AllineamentoCampoTestata(int n) {
  return (n >= 1 && n <= 15) || (n >= 27 && n <= 30) || (n >= 32 && n <= 34) ? 1 : 3;
}
int AllineamentoCampoRiga(int n) {
  return n == 1 || n == 2 || n == 4 || n == 15 || n == 18 || n == 19 || n == 31 ? 1 : 3;
}
int AllineamentoCampoTotali(int n) { return n >= 30 && n <= 33 ? 1 : 3; }
