/*
 * Turns the current line list into a fiscal receipt, shows it for a discount and the cash
 * received, and sends it to one of four kinds of register. StampaScontrino drives the whole run:
 * it saves the lines to a file, builds the window, lets PreparaScontrino fill it, and then either
 * sends at once or waits for the user. InviaScontrino picks the sender, which writes its commands
 * into Memo1 and takes the data to send from there. Handlers and senders share Stato, which holds
 * the amounts read from the edit boxes, so AggiornaTotaliScontrino must run before a send.
 */
#include "countersale/qoRegCas.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoglRigOp.h"
#include "archive/qoglRighe.h"
#include "archive/qoglTot.h"
#include "common/qoCalcol.h"
#include "common/qoCartProg.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoLarCol.h"
#include "common/qoUtilGr.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "countersale/qoRegCasForm.h"
#include "masterdata/qoCodFis.h"
#include "platform/gfx/Canvas.h"
#include "platform/os/Encoding.h"
#include "platform/os/Process.h"
#include "platform/os/QorFile.h"
#include "platform/os/SerialPort.h"
#include "platform/ui/Layout.h"

double FattoreAbbuono = 1;
RecLimitiRegCas LimitiRegCas;
Servizio<void(int, int)> ApriDatiSistemaScontrino{"ApriDatiSistemaScontrino"};

namespace qoRegCas {

// What the window keeps while it exists; Com1Inizializzata for the whole run.
struct RecStato {
  // The two amounts below are copied from the edit boxes by AggiornaTotaliScontrino, and the
  // senders read them here and not from the window.
  double ImportoAbbuono = 0;
  double ImportoContanti = 0;
  double TotaleIncassato = 0;  // "Subtotale" less "Abbuono", as shown
  int64_t TotaleCentesimi = 0;  // the caller's total
  // Once true it stays true until the next StampaScontrino, so a receipt already sent still counts
  // when the user leaves with "Chiudi".
  bool ScontrinoInviato = false;
  // False while StampaScontrino sets the check boxes; CheckBox2Click does nothing until it is
  // true.
  bool FinestraPronta = false;
  // StampaScontrino leaves this one alone when it resets the others, since the port's set-up may
  // be wanted once a run and not once a receipt.
  bool Com1Inizializzata = false;
};
RecStato Stato;

// Copy of the lines as the sale gave them, in the program folder. Department totals overwrite the
// list, and this file is the way back.
const char* const kFileRighe = "ArtcRegCas.tmp";
const char* const kCartellaScambio = "Cartella di Scambio dati con la stampante fiscale";

// The kind in use: an unknown one works as kind 0.
int Tipo() {
  const int t = ParametriSys.ModelloStampanteFiscale;
  return t >= 0 && t <= 3 ? t : 0;
}

// Characters of text a line may hold. AccorciaDescrizione shortens words from 15 up, so kind 1
// with its 10 gets a plain cut.
int Larghezza() {
  switch (Tipo()) {
    case 1: return 10;
    case 3: return 24;
    default: return 20;
  }
}

std::string NomeRegistratore() {
  switch (Tipo()) {
    case 1: return "Sarema con collegamento XON-XOFF";
    case 2: return "\"AutoRun\" con \"WinEcrConf.exe\"";
    case 3: return "Olivetti con \"ELA Execute\"";
    default: return "Custom con collegamento XON-XOFF";
  }
}

std::string TestoRiga(const RecRigaDoc* r) {
  return ParametriSys.ScontrinoCodArticoloOk ? r->Riga.Codice : r->Riga.Descrizione;
}

// Kinds 0, 1, 3 and the grid: characters 32 to 166, '"' as "'", kind 1 in upper case, cut.
std::string TestoRigaScontrino(const std::string& testo) {
  // Kinds 0 and 1 put the text between double quotes, so one inside it would end the text early.
  std::string t = SostituisciCarattere(FiltraCaratteri(testo, IntervalloCaratteri(32, 166)), '"', '\'');
  if (Tipo() == 1) t = Maiuscolo(t);
  return AccorciaDescrizione(t, Larghezza());
}

// Kind 2: characters 32 to 166, "'" as '"', cut.
std::string TestoRigaAutoRun(const std::string& testo) {
  // Kind 2 encloses its texts in apostrophes, hence the opposite swap to the one above.
  return AccorciaDescrizione(SostituisciCarattere(FiltraCaratteri(testo, IntervalloCaratteri(32, 166)), '\'', '"'),
                             Larghezza());
}

// A sale line has a price and a quantity; any other line is a comment.
bool RigaVendita(const RecRigaDoc* r) { return !NumeroZero(r->Importo) && !NumeroZero(r->Riga.Quantita); }

// An amount in whole cents, digits only (the serial text has no sign: callers refuse negatives).
std::string Centesimi(double x) { return EstraiCifre(FormattaNumero(0, false, x * 100)); }

// Kind 2's amounts: decimals with a point, no trailing zero decimals ("1.5", "12").
std::string ImportoAutoRun(double x) {
  // The points must go before the comma becomes a point: "1.234,5" gives "1234,5" and then
  // "1234.5". In the other order the decimal mark would be lost too.
  return SostituisciCarattere(TogliTuttiSpazi(TogliPunti(FormattaNumero(11, true, x))), ',', '.');
}

// Kind 3's amounts: whole cents, blank when zero.
std::string ImportoOlivetti(double x) {
  return TogliTuttiSpazi(TogliPunti(FormattaNumero(0, true, x * 100)));
}

// The six comment texts of the client's tax code, when asked and known.
std::vector<std::string> RigheCodiceFiscale(const TFormRegCas& f) {
  // Each sender passes these texts through its own commento, so they are cut to the register's
  // width: the 26 asterisks become 20 on kind 0, and "Codice Fiscale Cliente" (22) becomes "Cod.
  // Fiscale Cliente", exactly 20.
  if (!f.CheckBox_CodFisc.Checked || !TestoNonVuoto(f.Edit_CodFisc.Text)) return {};
  const std::string stelle(26, '*');
  return {"*", stelle, "  Codice Fiscale Cliente", "    " + std::string(f.Edit_CodFisc.Text), stelle, "*"};
}

std::string TestoErroreScrittura(const std::string& percorso, int codice) {
  std::string motivo;
  switch (codice) {
    case 2: case 3: motivo = "percorso non trovato"; break;
    case 5: motivo = "accesso negato"; break;
    case 101: motivo = "disco pieno"; break;
    default:
      // Codes from 1000 up are an errno plus 1000: 1013 asks strerror for 13. The system's text is
      // UTF-8 and the messages here are Windows-1252, hence the conversion.
      motivo = codice >= 1000 ? Utf8ToCp1252(std::strerror(codice - 1000)) : "errore " + std::to_string(codice);
  }
  return "Scontrino non stampato: impossibile scrivere \"" + percorso + "\" (" + motivo + ")";
}

// The exchange folder of kinds 2 and 3; empty, with the error shown, when it is not usable.
std::string CartellaScambio() {
  // Both failures show their own message before giving the empty string, so the caller just stops
  // and must not report again.
  if (!TestoNonVuoto(Cartelle.CartellaRegCassa)) {
    MostraErrore(std::string("Scontrino non stampato: la \"") + kCartellaScambio +
                 "\" non è impostata (Parametri, pagina \"St. Fiscale\")");
    return {};
  }
  const std::string c = RisolviCartella(Cartelle.CartellaRegCassa);
  if (!DirectoryExists(c)) {
    MostraErrore(std::string("Scontrino non stampato: la \"") + kCartellaScambio + "\" (" + c + ") non esiste");
    return {};
  }
  return c;
}

// The memo's commands as a file of the exchange folder, every line ended by CR LF.
bool SalvaComandi(TFormRegCas& f, const std::string& nome) {
  const std::string cartella = CartellaScambio();
  if (cartella.empty()) return false;
  const std::string percorso = UnisciPercorso(cartella, nome);
  std::string testo;
  // The file is made from the memo, so what "Visualizza Istruzioni" shows is what gets written.
  for (int i = 0; i < f.Memo1.Lines.Count(); ++i) testo += f.Memo1.Lines[i] + "\r\n";
  if (!WriteWholeFile(percorso, testo)) {
    MostraErrore(TestoErroreScrittura(percorso, IOResult()));
    return false;
  }
  return true;
}

// Writes the commands of kind 2: two opening ones, a VEND for a sale line or a CORT for a comment,
// the tax code, then the closing. A comment whose text is blank after filtering is left out.
bool InviaRegCasTxt(TFormRegCas& f) {
  TStringList& m = f.Memo1.Lines;
  m.Add("CLEAR");
  m.Add("CHIAVE REG");
  auto commento = [&](const std::string& testo) {
    const std::string t = TestoRigaAutoRun(testo);
    if (TestoNonVuoto(t)) m.Add("CORT R1='" + t + "'");
  };
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (!RigaVendita(r)) {
      commento(TestoRiga(r));
      continue;
    }
    const std::string t = TestoRigaAutoRun(TestoRiga(r));
    std::string s = "VEND REP=" + std::to_string(RepartoIva(r->Riga.CodiceIva)) + ",";
    // With ImportiCentesimiOk a price of 1.5 goes as "150", otherwise as "1.5".
    const std::string prezzo = ParametriSys.ImportiCentesimiOk
                                   ? TogliTuttiSpazi(TogliPunti(FormattaNumero(0, false, r->Importo * 100)))
                                   : ImportoAutoRun(r->Importo);
    if (!prezzo.empty()) s += "PREZZO=" + prezzo + ",";
    s += "DES=" + (t.empty() ? std::string() : "'" + t + "'") + ",";
    s += "QTY=" + ImportoAutoRun(r->Riga.Quantita);
    m.Add(s);
  }
  for (const std::string& t : RigheCodiceFiscale(f)) commento(t);
  const double abb = Stato.ImportoAbbuono, cnt = Stato.ImportoContanti;
  // Discount 1.5 and cash 12 give "SUBT", "SCONTO VAL=1.5", "CHIUS T=1,IMP=12" and "CHIUS T=2".
  // With both at zero a single "CHIUS T=1" closes the receipt.
  if (NumeroNonZero(cnt) || NumeroNonZero(abb)) {
    m.Add("SUBT");
    if (NumeroNonZero(abb)) m.Add("SCONTO VAL=" + ImportoAutoRun(abb));
    if (NumeroNonZero(cnt)) m.Add("CHIUS T=1,IMP=" + ImportoAutoRun(cnt));
    m.Add("CHIUS T=2");
  } else {
    m.Add("CHIUS T=1");
  }
  return SalvaComandi(f, "RegCas.txt");
}

// Writes the commands of kind 3, a number and its fields parted by semicolons. It is the one
// sender that passes on the form of payment chosen in ComboBox1, and it puts the tax code after
// the payment, not before it.
bool InviaOlivetti(TFormRegCas& f) {
  TStringList& m = f.Memo1.Lines;
  // A semicolon inside a text would be taken as the start of the next field and shift those after
  // it.
  auto campo = [](const std::string& t) { return SostituisciCarattere(t, ';', ','); };
  auto commento = [&](const std::string& testo) {
    const std::string t = TestoRigaScontrino(testo);
    if (TestoNonVuoto(t)) m.Add("112 ; " + campo(t) + " ; 0 ; ; 1");
  };
  m.Add("1322 ; 2");
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (!RigaVendita(r)) {
      commento(TestoRiga(r));
      continue;
    }
    const double q = r->Riga.Quantita;
    // The amount sent is the whole line, price by quantity: 3 pieces at 2.50 go as 750. The detail
    // then shows the two factors, and stays empty for a quantity of 1.
    std::string dettaglio;
    if (q != 1)
      dettaglio = FormattaNumero(ParametriSys.FormatoQuantita, false, q) + " x " +
                  FormattaNumero(LeggiDecimaliPrezzo(), false, r->Importo);
    m.Add("1325 ; " + ImportoOlivetti(r->Importo * q) + " ; " + campo(TestoRigaScontrino(TestoRiga(r))) + " ; " +
          std::to_string(RepartoIva(r->Riga.CodiceIva)) + " ; " + dettaglio + " ; 0");
  }
  const double abb = Stato.ImportoAbbuono, cnt = Stato.ImportoContanti;
  if (NumeroNonZero(cnt) || NumeroNonZero(abb)) {
    m.Add("1332");
    if (NumeroNonZero(abb)) m.Add("1327 ; " + ImportoOlivetti(abb));
  }
  // Sent with or without cash; when no cash was typed its amount field is blank.
  m.Add("1329 ; " + ImportoOlivetti(cnt) + " ; " + campo(f.ComboBox1.Text) + " ; " + " ; " + "0");
  for (const std::string& t : RigheCodiceFiscale(f)) commento(t);
  m.Add("1323");
  m.Add("912 ; 1");
  // In network use several stations may share the folder, so the station number keeps one from
  // overwriting another's receipt.
  const std::string nome =
      Rete.MultiUtenteOk ? "Scontrino" + FormattaInteroVuoto(Rete.NumPostazione) + ".txt" : std::string("Scontrino.txt");
  return SalvaComandi(f, nome);
}

// Runs the port's set-up program and waits for it, at most the limit.
void EseguiBatchEAttendi(const std::string& file) {
  // The outcome is shown but not returned: after a failed start or a timeout the caller still goes
  // on to send the receipt.
  int codice = 0;
  bool scaduto = false;
  if (!StartProcessWaitLimit(file, {}, LimitiRegCas.AttesaSetupMs, &codice, &scaduto)) {
    MostraMessaggio(LastProcessErrorText());
    return;
  }
  if (scaduto)
    MostraMessaggio("Il programma di impostazione della porta \"" + file + "\" non è terminato entro " +
                    std::to_string(LimitiRegCas.AttesaSetupMs / 1000) + " secondi ed è stato chiuso.");
}

// Writes data to the register; true only when it took every byte.
bool InviaCom1(TFormRegCas& f, const std::string& dati) {
  const std::string dispositivo = DispositivoCom1();
  std::unique_ptr<SerialPort> porta = CreateSerialPort();
  // Keeps asking until the port opens or the user gives up. The device name is read once, before
  // the loop, so a change to "qoCom1.dat" takes effect at the next send.
  while (!porta->Open(dispositivo)) {
    // A file named in place of the device: asking again would not help.
    if (porta->LastError() == ENOTTY) {
      MostraErrore("Scontrino non stampato: " + dispositivo + " non è una porta seriale (qoCom1.dat)");
      return false;
    }
    if (!ChiediSiNo("Registratore fiscale non collegato. Riprovo?")) {
      MostraErrore("Scontrino non stampato: " + dispositivo + " - " + porta->LastErrorText());
      return false;
    }
  }
  const size_t totale = dati.size();
  size_t scritti = 0;
  size_t ultimi = 0, daScrivere = totale;  // the last write's figures
  // The port may take less than it is given, so each turn sends from the first byte not yet taken.
  // With 500 bytes and a first write of 300 the question shows "300\500"; on yes, after a pause,
  // the next write offers the last 200. The totals in scritti, not the last write, decide success.
  for (;;) {
    daScrivere = totale - scritti;
    long n = porta->Write(dati.substr(scritti));
    // A zero or negative result counts as no bytes, so an error cannot lower the running total.
    ultimi = n > 0 ? static_cast<size_t>(n) : 0;
    scritti += ultimi;
    if (scritti >= totale) break;
    if (ultimi == 0) {
      if (!ChiediSiNo("Registratore fiscale non collegato. Riprovo?")) break;
    } else {
      if (!ChiediSiNo("Scontrino troppo lungo (" + std::to_string(ultimi) + "\\" + std::to_string(daScrivere) +
                      "). Continuo?"))
        break;
      // Gives the register time to work off what it already holds before more arrives.
      AttendiSecondi(3);
    }
  }
  const int errore = porta->LastError();
  porta->Close();
  // Added once the data has been built from the memo, so this line is shown but not sent.
  if (f.Debug1->Checked)
    f.Memo1.Lines.Add("Dati trasferiti: " + std::to_string(ultimi) + "\\" + std::to_string(daScrivere));
  if (scritti < totale) {
    std::string motivo = "inviati " + std::to_string(scritti) + " byte su " + std::to_string(totale);
    if (errore) motivo += " (" + porta->LastErrorText() + ")";
    MostraErrore("Scontrino non stampato: " + dispositivo + " - " + motivo);
    return false;
  }
  return true;
}

// Sends to kinds 0 and 1. It checks the lines, sets up the port if due, writes the commands into
// the memo and hands them to InviaCom1 as one string. The check comes first, so a refused receipt
// leaves the port untouched.
bool InviaSeriale(TFormRegCas& f) {
  // The register prints digits only: a negative line would print as a sale.
  int n = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    // Comment lines count too, so the number in the message matches column "N" of the grid.
    ++n;
    if (RigaVendita(r) && (r->Riga.Quantita < 0 || r->Importo < 0)) {
      MostraErrore("Scontrino non stampato: la riga " + std::to_string(n) + " (\"" + TestoRiga(r) +
                   "\") ha quantità o prezzo negativi, che il registratore stamperebbe come vendita");
      return false;
    }
  }
  const int iniz = ParametriSys.InizializzaCom1;
  // With 1 the set-up runs at each receipt, with 0 until it has run once, with other values not at
  // all. If the program is missing the flag stays false, and with 0 the next receipt looks for it
  // again.
  if (iniz == 1 || (iniz == 0 && !Stato.Com1Inizializzata)) {
    // The name takes the number from the settings and not Tipo(): kind 7 sends as kind 0 but looks
    // for "Set1C7".
    const std::string file = PercorsoProgramma("Set1C" + std::to_string(ParametriSys.ModelloStampanteFiscale));
    if (FileExists(file)) {
      EseguiBatchEAttendi(file);
      Stato.Com1Inizializzata = true;
    }
  }
  TStringList& m = f.Memo1.Lines;
  auto commento = [&](const std::string& testo) {
    const std::string t = TestoRigaScontrino(testo);
    if (TestoNonVuoto(t)) m.Add("\"" + t + "\"@");
  };
  // A sale of 2 "Pane" at 1.50 in department 1 becomes "Pane"2*150H1R; with a quantity of 1 the
  // "2*" part is left out.
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    if (!RigaVendita(r)) {
      commento(TestoRiga(r));
      continue;
    }
    const std::string t = TestoRigaScontrino(TestoRiga(r));
    std::string s = t.empty() ? std::string() : "\"" + t + "\"";
    std::string q;
    // Keeps digits and the comma, which turns into a point: "1.234,5" becomes "1234.5". A minus
    // sign would vanish here, which is why negative lines are refused above.
    for (char c : FormattaNumero(10, true, r->Riga.Quantita))
      if ((c >= '0' && c <= '9') || c == ',') q += c == ',' ? '.' : c;
    if (q != "1") s += q + "*";
    s += Centesimi(r->Importo) + "H";
    s += std::to_string(RepartoIva(r->Riga.CodiceIva)) + "R";
    m.Add(s);
  }
  // The discount must follow the sale lines and come before the closing: 0.50 gives "=50H4M".
  if (NumeroNonZero(Stato.ImportoAbbuono)) m.Add("=" + Centesimi(Stato.ImportoAbbuono) + "H4M");
  for (const std::string& t : RigheCodiceFiscale(f)) commento(t);
  // Cash of 20 closes with "2000H1T"; without cash the closing is just "1T".
  m.Add((NumeroNonZero(Stato.ImportoContanti) ? Centesimi(Stato.ImportoContanti) + "H" : std::string()) + "1T");
  std::string dati;
  for (int i = 0; i < m.Count(); ++i) dati += m[i] + "\r\n";  // already Windows-1252
  return InviaCom1(f, dati);
}

// Brings back the lines saved by StampaScontrino. The list is emptied first, so that department
// lines do not remain among them.
void RiempiDaFile() {
  SvuotaRighe();
  CaricaListaRighe(PercorsoProgramma(kFileRighe));
}

using F = TFormRegCas;
constexpr DatiFinestra kFinestra{.Nome = "FormRegCas", .Caption = "Stampa scontrino fiscale", .Larghezza = 568,
                                 .Altezza = 400, .Bordo = bsSizeable, .Posizione = poMainFormCenter};
constexpr auto kSolaLettura = [](TEdit& e) {
  e.ReadOnly = true;
  e.TabStop = false;
  e.Alignment = taRightJustify;
};
constexpr auto kImporto = [](TEdit& e) { e.Alignment = taRightJustify; };
// The window as a table: each row names a member of the form, its caption, position and size. Su
// puts it inside another control, with the position counted from that one; Al and Clic tie events
// to the form's methods.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox_Tot>(" Totali ", 8, 4, 260, 262),
    Ctrl<&F::Label_Sub>("Subtotale", 12, 24, 90, 13).Su<&F::GroupBox_Tot>(),
    Ctrl<&F::Edit_Sub>(nullptr, 112, 20, 136, 21).Su<&F::GroupBox_Tot>().Con(kSolaLettura),
    Ctrl<&F::Label_Abb>("Abbuono", 12, 52, 90, 13).Su<&F::GroupBox_Tot>(),
    Ctrl<&F::Edit_Abb>(nullptr, 112, 48, 136, 21)
        .Su<&F::GroupBox_Tot>()
        .Con(kImporto)
        .Al<&TWinControl::OnExit, &F::EditTotaliExit>()
        .Al<&TWinControl::OnKeyPress, &F::EditTotaliKeyPress>(),
    Ctrl<&F::Label_Tot>("Totale ", 12, 80, 90, 13).Su<&F::GroupBox_Tot>().Con([](TLabel& l) {
      l.Font.Color = clRed;
      l.Font.Style = fsBold;
    }),
    Ctrl<&F::Edit_Tot>(nullptr, 112, 76, 136, 21).Su<&F::GroupBox_Tot>().Con(kSolaLettura),
    Ctrl<&F::Label_Cnt>("Contanti", 12, 108, 90, 13).Su<&F::GroupBox_Tot>(),
    Ctrl<&F::Edit_Cnt>(nullptr, 112, 104, 136, 21)
        .Su<&F::GroupBox_Tot>()
        .Con(kImporto)
        .Al<&TWinControl::OnExit, &F::EditTotaliExit>()
        .Al<&TWinControl::OnKeyPress, &F::EditTotaliKeyPress>(),
    Ctrl<&F::Label_Rst>("Resto", 12, 136, 90, 13).Su<&F::GroupBox_Tot>(),
    Ctrl<&F::Edit_Rst>(nullptr, 112, 132, 136, 21).Su<&F::GroupBox_Tot>().Con(kSolaLettura),
    Ctrl<&F::ComboBox1>(nullptr, 112, 164, 136, 21).Su<&F::GroupBox_Tot>().Con([](TComboBox& c) {
      for (const char* s : {"Contanti", "Carta", "Bancomat", "Assegno", "Bonifico"}) c.Items.Add(s);
      c.Text = "Contanti";
    }),
    Ctrl<&F::CheckBox_CodFisc>("Stampa Codice Fiscale", 12, 198, 236, 17)
        .Su<&F::GroupBox_Tot>()
        .Clic<&F::CheckBox_CodFiscClick>(),
    Ctrl<&F::Edit_CodFisc>(nullptr, 12, 222, 204, 21)
        .Su<&F::GroupBox_Tot>()
        .Suggerisce("Codice Fiscale del Cliente")
        .Con([](TEdit& e) {
          // The code is not typed here: it comes from the "..." button, through
          // CalcolaCodiceFiscale.
          e.ReadOnly = true;
          e.CharCase = ecUpperCase;
        }),
    Ctrl<&F::SpeedButton_CodFisc>("...", 224, 222, 24, 21)
        .Su<&F::GroupBox_Tot>()
        .Suggerisce("Consente di generare il Codice Fiscale")
        .Clic<&F::SpeedButton_CodFiscClick>(),
    Ctrl<&F::GroupBox_Par>(" Parametri ", 8, 272, 260, 76),
    Ctrl<&F::CheckBox1>("Scarica magazzino", 12, 22, 236, 17)
        .Su<&F::GroupBox_Par>()
        .Suggerisce("Indica se con la stampa dello scontrino scaricare il magazzino"),
    Ctrl<&F::CheckBox2>("Stampa solo totale reparto", 12, 46, 236, 17)
        .Su<&F::GroupBox_Par>()
        .Suggerisce("Consente di stampare solo i totali per reparto")
        .Clic<&F::CheckBox2Click>(),
    Ctrl<&F::GroupBox_Rie>(" Riepilogo ", 276, 4, 284, 344).Ancora(akLeft | akTop | akRight | akBottom),
    Ctrl<&F::StringGrid1>(nullptr, 8, 18, 268, 212)
        .Su<&F::GroupBox_Rie>()
        .Ancora(akLeft | akTop | akRight | akBottom)
        .Con([](TStringGrid& g) {
          g.ColCount = 4;
          g.RowCount = 2;
          g.FixedCols = 1;
          g.DefaultRowHeight = 18;
          // The grid paints no cell by itself, so StringGrid1DrawCell has to draw them all,
          // headings included.
          g.DefaultDrawing = false;
        })
        .Al<&TStringGrid::OnDrawCell, &F::StringGrid1DrawCell>(),
    Ctrl<&F::Memo1>(nullptr, 8, 236, 268, 100)
        .Su<&F::GroupBox_Rie>()
        .Ancora(akLeft | akRight | akBottom)
        .Suggerisce("Istruzioni trasmesse al registratore di cassa.")
        .Nascosta()
        .Con([](TMemo& m) {
          m.ReadOnly = true;
          m.WordWrap = false;  // one command a line, as the register gets them
          m.ScrollBars = ssBoth;
        }),
    Ctrl<&F::BitBtn1>("Stampa Scontrino - F12", 8, 8, 168, kAltezzaBottone).Su<&F::Panel1n>().Clic<&F::BitBtn1Click>(),
    Ctrl<&F::Button_calc>("Calcolatrice", 384, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Suggerisce("Visualizza la calcolatrice")
        .Clic<&F::Button_calcClick>(),
    Ctrl<&F::BitBtn2>("Chiudi", 474, 8, kLarghezzaBottone, kAltezzaBottone)
        .Su<&F::Panel1n>()
        .Con([](TBitBtn& b) { b.Kind = bkClose; }),
};

}  // namespace qoRegCas

TFormRegCas::TFormRegCas() : TForm("TFormRegCas") {
  Menu = &MainMenu1;
  RegFiscale1 = MainMenu1.Items.Add("Reg.Fiscale");
  StampaScontrino1 = RegFiscale1->Add("Stampa Scontrino", Evento(this, &TFormRegCas::BitBtn1Click));
  StampaScontrino1->ShortCut = VK_F12;
  Parametri1 = RegFiscale1->Add("Parametri", Evento(this, &TFormRegCas::Parametri1Click));
  RegFiscale1->AddSeparator();
  Debug1 = RegFiscale1->Add("Visualizza Istruzioni", Evento(this, &TFormRegCas::Debug1Click));
  // The tick changes before the click handler runs, so Debug1Click already reads the new state.
  Debug1->AutoCheck = true;
  // The register's name serves as a menu entry; its caption is renewed whenever the settings may
  // have changed the kind.
  Nome1 = MainMenu1.Items.Add(qoRegCas::NomeRegistratore(), Evento(this, &TFormRegCas::Parametri1Click));
  Cornice.Collega(*this, Panel1n, JvGradient1, {.Annulla = &BitBtn2, .Simboli = false});
  Cornice.OnShow = Evento(this, &TFormRegCas::FormShow);
  DisponiFinestra(*this, qoRegCas::kFinestra, qoRegCas::kControlli);
  OnResize = Evento(this, &TFormRegCas::FormResize);
}

void TFormRegCas::FormShow(TObject*) {
  for (TEdit* e : {&Edit_Sub, &Edit_Tot, &Edit_Rst}) e->Color = ColoriFinestre.ColoreEvidenzia2;
  ImpostaAspettoGriglia(StringGrid1);
}

void TFormRegCas::FormResize(TObject*) {
  AdattaColonneGriglia(StringGrid1, 0, 3, 0, StringGrid1.RowCount - 1, 1, false);
}

// Serves the button, the menu entry and F12. With "Visualizza Istruzioni" ticked the window stays
// open after a good send so the commands can be read, and another press sends the receipt again.
void TFormRegCas::BitBtn1Click(TObject*) {
  if (!InviaScontrino(*this)) return;  // not sent: the window stays for another try
  qoRegCas::Stato.ScontrinoInviato = true;
  if (!Debug1->Checked) ModalResult = mrOk;
}

void TFormRegCas::Parametri1Click(TObject*) {
  if (ApriDatiSistemaScontrino) ApriDatiSistemaScontrino(0, 0);
  Nome1->Caption = qoRegCas::NomeRegistratore();
}

void TFormRegCas::Debug1Click(TObject*) { Memo1.Visible = Debug1->Checked; }

void TFormRegCas::Button_calcClick(TObject*) { MostraCalcolatrice("", false); }

// Shared by "Abbuono" and "Contanti": the text is put in the standard format first, then the
// totals are worked out from it.
void TFormRegCas::EditTotaliExit(TObject* Sender) {
  auto* e = static_cast<TEdit*>(Sender);
  e->Text = RiformattaNumero(e->Text, 12, true);
  AggiornaTotaliScontrino(*this);
}

// Enter moves from the discount to the cash and then to the print button. Leaving the box fires
// EditTotaliExit, which updates the totals. Clearing Key keeps the box from handling Enter itself.
void TFormRegCas::EditTotaliKeyPress(TObject* Sender, char& Key) {
  if (Key != '\r') return;
  Key = 0;
  if (Sender == &Edit_Abb)
    Edit_Cnt.SetFocus();
  else
    BitBtn1.SetFocus();
}

void TFormRegCas::CheckBox2Click(TObject*) {
  // Setting Checked from code fires this event too. Before the lines are saved, a reload would
  // bring in those of an earlier receipt.
  if (!qoRegCas::Stato.FinestraPronta) return;
  // The reload comes first both ways: unticking needs the single lines back, and ticking must add
  // up the original lines. PreparaScontrino then empties the discount and the cash.
  qoRegCas::RiempiDaFile();
  if (CheckBox2.Checked) TotaliPerReparto();
  PreparaScontrino(*this);
}

void TFormRegCas::CheckBox_CodFiscClick(TObject*) {
  Edit_CodFisc.Visible = SpeedButton_CodFisc.Visible = CheckBox_CodFisc.Checked;
}

void TFormRegCas::SpeedButton_CodFiscClick(TObject*) {
  std::string codice;
  CalcolaCodiceFiscale("", "", Edit_CodFisc.Text, codice, true);
  Edit_CodFisc.Text = codice;
}

void TFormRegCas::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  TCanvas* cv = StringGrid1.Canvas;
  if (!cv) return;
  const std::string& testo = StringGrid1.Cells(ACol, ARow);
  if (ARow == 0 || ACol == 0 || (State & gdFixed)) {
    cv->Brush.Color = ColoriFinestre.ColoreFisso;
    cv->Font.Color = clBlack;
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
    return;
  }
  // A TColor keeps blue in its high byte and red in its low one, so these are dark blue, dark red
  // and full red.
  cv->Font.Color = ACol == 1 ? TColor(0x800000) : ACol == 2 ? TColor(0x000080) : TColor(0x0000FF);
  TColor sfondo = ARow % 2 ? clWhite : ParametriSys.ColoreRigheGriglia;
  if (ACol == 2) sfondo = RegolaLuminosita(sfondo, -6);
  cv->Brush.Color = sfondo;
  // Quantity and price are set against the right edge, with a margin of 3 pixels.
  if (ACol >= 2)
    cv->TextRect(Rect, Rect.Right - 3 - cv->TextWidth(testo), Rect.Top + 3, testo);
  else
    cv->TextRect(Rect, Rect.Left + 2, Rect.Top + 3, testo);
}

// ---------------------------------------------------------------------------------------------

void AzzeraStatoRegCas() {
  // Also clears Com1Inizializzata, so the port's set-up may run again at the next serial receipt.
  qoRegCas::Stato = {};
  FattoreAbbuono = 1;
  LimitiRegCas = {};
}
QOR_AZZERAMENTO(kAzzeraStato, AzzeraStatoRegCas);

// Shortens one word at a time from the left and stops as soon as the whole text fits, so later
// words stay whole if they can. At width 20, "Formaggio di fossa stagionato" (29) drops to 25 with
// "Form." and to 18 with "st.". What still does not fit is cut at the end, and a width of zero or
// less gives an empty text.
std::string AccorciaDescrizione(const std::string& testo, int larghezza) {
  const std::string t = TogliSpazi(TogliDoppiSpazi(testo));
  const size_t w = larghezza > 0 ? static_cast<size_t>(larghezza) : 0;
  if (t.size() <= w) return t;
  auto vocale = [](char c) {
    switch (c) {
      case 'A': case 'E': case 'I': case 'O': case 'U':
      case 'a': case 'e': case 'i': case 'o': case 'u': return true;
      default: return false;
    }
  };
  std::string risultato, resto = t;
  while (!resto.empty()) {
    std::string parola;
    const size_t sp = resto.find(' ');
    if (sp == std::string::npos) {
      parola = resto;
      resto.clear();
    } else {
      parola = TogliSpazi(resto.substr(0, sp));
      resto = TogliSpazi(resto.substr(sp + 1));
    }
    // The search starts at the third letter and leaves out the last one: "fossa" stays whole, as
    // "foss." would save nothing.
    if (w >= 15)
      for (size_t i = 2; i + 1 < parola.size(); ++i)
        if (vocale(parola[i])) {
          parola = parola.substr(0, i) + ".";
          break;
        }
    risultato = UnisciConSpazio(risultato, parola);
    if (UnisciConSpazio(risultato, resto).size() <= w) break;
  }
  return UnisciConSpazio(risultato, resto).substr(0, w);
}

// The result lies within 1 to 4, and TotaliPerReparto relies on that to index its array. When two
// departments have the same rate the first one wins.
int RepartoIva(double codiceIva) {
  const int d = LimitaValore(ParametriSys.RepartoPrincipale, 1, 4);
  if (!ParametriSys.RepartoVariabileIvaOk) return d;
  const int64_t iva = Round(codiceIva);
  for (int i = 0; i < 4; ++i)
    if (ParametriSys.IvaReparti[i] == iva) return i + 1;
  return d;
}

// Works from Prezzo and leaves it unchanged, so repeated calls do not apply the discounts or the
// VAT twice. The result is not rounded here.
void CalcolaPrezzoScontrino(RecRigaDoc* riga, bool lordo) {
  double p = riga->Riga.Prezzo * CalcolaFattoreSconto(riga->Riga.Sconto1, riga->Riga.Sconto2, riga->Riga.Sconto3);
  if (lordo && !ParametriSys.PrezziIvaCompresaOk) p *= CalcolaFattoreIva(riga->Riga.CodiceIva);
  riga->Importo = p;
}

// Adds up the whole list, emptying each line once it is counted, then reuses the first lines for
// the totals. A department with a total had at least one line, so there are enough lines to hold
// them. The original lines are lost here and must have been saved before.
void TotaliPerReparto() {
  double totali[4] = {0, 0, 0, 0};
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    const int t = RepartoIva(r->Riga.CodiceIva);
    CalcolaPrezzoScontrino(r, true);
    totali[t - 1] += r->Riga.Quantita * r->Importo;
    AzzeraDatiRiga(r);
    r->Importo = 0;
  }
  RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc;
  for (int d = 0; d < 4 && r; ++d) {
    if (!NumeroNonZero(totali[d])) continue;
    r->Riga.Descrizione = "Reparto " + std::to_string(d + 1);
    r->Riga.Quantita = 1;
    // Prezzo is set along with Importo because PreparaScontrino works Importo out again from it.
    // The total already includes the VAT, so that call must not add it a second time.
    r->Riga.Prezzo = r->Importo = totali[d];
    r->Riga.CodiceIva = ParametriSys.IvaReparti[d];
    r = r->Psucc;
  }
}

std::string DispositivoCom1() {
  TQorTextFile f;
  std::string riga;
  if (f.OpenRead(PercorsoProgramma("qoCom1.dat"))) {
    // A missing file, an empty one or a blank first line all lead to the default device.
    if (f.ReadLine(riga)) riga = TogliSpazi(riga);
    else riga.clear();
    f.Close();
  }
  return riga.empty() ? "/dev/ttyS0" : riga;
}

// Works from the texts of the window, not from the lines. Subtotal 50, discount 2 and cash 60 give
// a total of 48, change of 12 and a FattoreAbbuono of 1 - 2/50 = 0.96. Without cash the change is
// left blank.
void AggiornaTotaliScontrino(TFormRegCas& f) {
  qoRegCas::RecStato& s = qoRegCas::Stato;
  const double sub = LeggiNumeroOZero(f.Edit_Sub.Text, 12);
  s.ImportoAbbuono = LeggiNumeroOZero(f.Edit_Abb.Text, 12);
  double tot = sub - s.ImportoAbbuono;
  f.Edit_Tot.Text = ArrotondaFormatta(tot, 12, true);
  s.TotaleIncassato = tot;
  s.ImportoContanti = LeggiNumeroOZero(f.Edit_Cnt.Text, 12);
  f.Edit_Rst.Text = NumeroNonZero(s.ImportoContanti) ? FormattaNumero(12, true, s.ImportoContanti - tot) : "";
  FattoreAbbuono = 1 - Dividi(s.ImportoAbbuono, sub);
}

double TotaleIncassatoScontrino() { return qoRegCas::Stato.TotaleIncassato; }

void PreparaScontrino(TFormRegCas& f) {
  ParametriSys.ModelloStampanteFiscale = LimitaValore(ParametriSys.ModelloStampanteFiscale, 0, 99);
  ParametriSys.RepartoPrincipale = LimitaValore(ParametriSys.RepartoPrincipale, 1, 99);
  // May change the number of lines, so it has to come before the grid is sized and filled.
  UnisciRigheUguali(true);
  f.Nome1->Caption = qoRegCas::NomeRegistratore();
  TStringGrid& g = f.StringGrid1;
  // One heading row and at least one more; the first data row is blanked below in case no line
  // fills it.
  g.RowCount = std::max(2, ContaRighe() + 1);
  for (int c = 0; c < 4; ++c) g.Cells(c, 1) = "";
  g.Cells(0, 0) = "N";
  g.Cells(1, 0) = ParametriSys.ScontrinoCodArticoloOk ? "Codice" : "Descrizione";
  g.Cells(2, 0) = "Q.tà";
  g.Cells(3, 0) = "Prezzo";
  const bool reparti = f.CheckBox2.Checked;
  double sub = 0;
  int riga = 0;
  for (RecRigaDoc* r = ListaRigheDoc.PrimaRigaDoc; r; r = r->Psucc) {
    ++riga;
    g.Cells(0, riga) = std::to_string(riga);
    g.Cells(1, riga) = qoRegCas::TestoRigaScontrino(qoRegCas::TestoRiga(r));
    g.Cells(2, riga) = FormattaNumero(10, true, r->Riga.Quantita);  // shown only: the line keeps its quantity
    // Department totals already hold the VAT, so in that mode the price is taken as it stands.
    // Importo is set here for the senders as well as for the grid.
    CalcolaPrezzoScontrino(r, !reparti);
    g.Cells(3, riga) = ArrotondaFormatta(r->Importo, 12, true);
    sub += r->Importo * r->Riga.Quantita;
  }
  f.Edit_Sub.Text = ArrotondaFormatta(sub, 12, true);
  f.Edit_Abb.Text = "";
  f.Edit_Tot.Text = std::string(f.Edit_Sub.Text);
  f.Edit_Cnt.Text = "";
  f.Edit_Rst.Text = "";
  // Compared in whole cents: a caller's total of 10.00 is 1000, and a subtotal of 10.01 gives 1001
  // and the warning. It does not stop the receipt. Department totals are not compared.
  if (!reparti && static_cast<int64_t>(Round(sub * 100)) != qoRegCas::Stato.TotaleCentesimi)
    MostraMessaggio("Attenzione! Subtotale diverso. Si consiglia la stampa del solo totale reparto.");
  AdattaColonneGriglia(g, 0, 3, 0, g.RowCount - 1, 1, false);
  // Comes last because it reads the boxes filled above; it also brings Stato and FattoreAbbuono
  // back to a receipt without discount.
  AggiornaTotaliScontrino(f);
}

bool InviaScontrino(TFormRegCas& f) {
  // The senders append to the memo and send what it holds, so without this a second try would
  // repeat the commands of the first.
  f.Memo1.Lines.Clear();
  bool inviato = false;
  switch (qoRegCas::Tipo()) {
    case 2: inviato = qoRegCas::InviaRegCasTxt(f); break;
    case 3: inviato = qoRegCas::InviaOlivetti(f); break;
    default: inviato = qoRegCas::InviaSeriale(f); break;
  }
  if (f.Debug1->Checked) f.Memo1.Visible = true;
  return inviato;
}

// Runs one receipt from start to end. The return value tells the caller whether to unload the
// stock, so it is false also for a receipt that was sent with "Scarica magazzino" unticked.
bool StampaScontrino(const std::string& totale, bool subito) {
  qoRegCas::RecStato& s = qoRegCas::Stato;
  s.TotaleCentesimi = static_cast<int64_t>(Round(LeggiNumeroOZero(totale, 12) * 100));
  FattoreAbbuono = 1;
  if (!ListaRigheDoc.PrimaRigaDoc) {
    MostraErrore("Inserire prima gli articoli");
    return false;
  }
  auto f = std::make_unique<TFormRegCas>();
  s.ScontrinoInviato = false;
  s.FinestraPronta = false;
  s.ImportoAbbuono = s.ImportoContanti = s.TotaleIncassato = 0;
  f->CheckBox1.Checked = UltRegCas.RegCasScaricaMagOk;
  f->CheckBox2.Checked = UltRegCas.RegCasSoloTotRepartoOk;
  f->CheckBox_CodFisc.Checked = UltRegCas.RegCasCodFiscaleOk;
  // Must come before TotaliPerReparto, which overwrites the lines; CheckBox2Click reloads them
  // from this file.
  SalvaListaRighe(PercorsoProgramma(qoRegCas::kFileRighe), false);
  if (f->CheckBox2.Checked) TotaliPerReparto();
  PreparaScontrino(*f);
  f->Memo1.Visible = false;
  s.FinestraPronta = true;
  f->Edit_CodFisc.Visible = f->SpeedButton_CodFisc.Visible = f->CheckBox_CodFisc.Checked;
  // Sent at once, the receipt has no discount and no cash, since PreparaScontrino left both boxes
  // empty. The check boxes keep the remembered choices, so there is nothing to store back.
  if (subito) {
    s.ScontrinoInviato = InviaScontrino(*f);
  } else {
    f->ShowModal();
    s.FinestraPronta = false;
    UltRegCas.RegCasScaricaMagOk = f->CheckBox1.Checked;
    UltRegCas.RegCasSoloTotRepartoOk = f->CheckBox2.Checked;
    UltRegCas.RegCasCodFiscaleOk = f->CheckBox_CodFisc.Checked;
  }
  // Read before the window is destroyed. The list is then emptied whether or not the receipt was
  // sent.
  const bool risultato = s.ScontrinoInviato && f->CheckBox1.Checked;
  f.reset();
  SvuotaRighe();
  return risultato;
}
