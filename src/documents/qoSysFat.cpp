/*
 * Loads and saves the settings that go with each document kind, and the e-mail texts sent with a
 * document. Loading parameters starts from the kind's defaults, reads the file over them and, when
 * layout slots 2 and 3 are both unset, fills the slots from the documents folder and writes the
 * result back. E-mail texts travel between a line-based file, RecTestiEmail and the window's
 * editor, while the addresses go into the shared EmailDoc. Nearly everything depends on
 * DocAttivo.TipoDocAttivo, which must be set first.
 */
#include "documents/qoSysFat.h"
#include "common/qoServizi.h"

#include "archive/qoParDoc.h"
#include "archive/qoParSys.h"
#include "archive/qoglFatt.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoImpost.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFatStampa.h"
#include "platform/os/QorFile.h"
#include "platform/ui/ExtCtrls2.h"
#include "platform/ui/StdCtrls.h"

// Filled as a side effect of LeggiTestiEmail, which clears it first, so it describes the last
// e-mail file read.
RecEmailDoc EmailDoc;

namespace {

struct RecStatoSysFat {
  // The write-back of a load failed and was reported: later loads of the run say nothing more.
  bool ScritturaSegnalata = false;
};
RecStatoSysFat StatoSysFat;

// The counter sale works on the sales invoices' parameters.
int TipoCorrente() { return DocAttivo.TipoDocAttivo == 30 ? 1 : static_cast<int>(DocAttivo.TipoDocAttivo); }

// Compares the mapped kind, so a list containing 1 also covers the counter sale (30).
bool TipoFra(std::initializer_list<int> tipi) {
  const int t = TipoCorrente();
  for (int x : tipi)
    if (x == t) return true;
  return false;
}

// The kind's word of its own layout, and the letter its layout files begin with.
std::string ParolaModulo() {
  switch (TipoCorrente()) {
    case 2:
    case 6: return "DdT";
    case 3:
    case 7: return "Ordine";
    case 4: return "Preventivo";
    default: return "Fattura";
  }
}

char LetteraModelli() {
  switch (TipoCorrente()) {
    case 2:
    case 6: return 'D';
    case 3:
    case 7: return 'O';
    case 4: return 'P';
    default: return 'F';
  }
}

// Layout files of the documents folder matching a mask, by name without case.
std::vector<TFileInfo> ElencoModelli(const std::string& maschera) {
  return ListFolder(RisolviCartella(Cartelle.CartellaDocumenti), maschera, lfFiles, true);
}

// A blank name counts as missing, which lets CercaModelliStampa offer a blank slot a layout again.
bool ModuloEsistente(const std::string& nome) {
  if (TestoVuoto(nome)) return false;
  return FileExists(UnisciPercorsoEstensione(Cartelle.CartellaDocumenti, nome, "Pdp"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parameters

void ImpostaParametriDefault() {
  // Built aside and assigned whole, so no value of a previously loaded kind survives.
  RecParametriDocumento p;
  p.NomeDocumento = LeggiNomeDocumento(-1).substr(0, 20);
  p.Modulo1 = ParolaModulo() + " Def";
  p.NumeroAlfanumerico = TipoFra({5, 6, 7});
  p.CreaPdf = TipoFra({1, 5}) ? 1 : 0;
  p.AggiornaEstrattoConto = TipoFra({1, 5});
  p.AggiornaMagazzino = TipoFra({1, 2, 5, 6});
  p.AggiornaScadenzario = TipoFra({1, 5});
  p.AggiornaPrimaNota = TipoFra({1, 5});
  p.ModificaDocumenti = TipoFra({1, 2, 5, 6}) ? 1 : 0;
  ParametriDocumento = p;
}

bool SalvaParametriDocumento(const std::string& percorso) {
  return ScriviFileParametriDocumento(percorso, "SalvaParametriDocumento");
}

void LeggiParametriDocumento(const std::string& percorso) {
  ImpostaParametriDefault();
  bool errore = false;
  LeggiFileParametriDocumento(percorso, errore);
  SegnalaDatiErrati(errore, percorso);
  RecParametriDocumento& p = ParametriDocumento;
  // The search leaves no slot at the "-" marker, and saving its result lets the next load skip the
  // search.
  if (p.Modulo2 == ModuloVuoto && p.Modulo3 == ModuloVuoto) {
    CercaModelliStampa(true);
    CaricaNomiCampiModello(p.Modulo1, "Pdp");
    // Saving is tried on each such load; the flag silences only the repeated message.
    if (!SalvaParametriDocumento(percorso) && !StatoSysFat.ScritturaSegnalata) {
      StatoSysFat.ScritturaSegnalata = true;
      MostraErrore("Impossibile salvare il file " + percorso);
    }
  }
  // The batch prefix is copied outside the parameters, so code that loads another kind for a
  // moment must restore it separately, as NomeRiferimentiTipo does.
  OpzioniLotto.PrefissoLotto = p.PrefissoLotto;
}

void CaricaParametriTipo() { LeggiParametriDocumento(CreaNomeFileSysDoc(DocAttivo.TipoDocAttivo)); }

// Slots naming a layout that no longer exists are freed first, then the free ones are filled in
// order. The result is true only when the folder listing filled a slot; the standard layouts do
// not count.
bool CercaModelliStampa(bool conStandard) {
  RecParametriDocumento& p = ParametriDocumento;
  std::string* const slot[] = {&p.Modulo2, &p.Modulo3, &p.Modulo4, &p.Modulo5, &p.Modulo6};
  for (std::string* s : slot)
    if (*s != ModuloVuoto && !ModuloEsistente(*s)) *s = ModuloVuoto;

  const std::vector<TFileInfo> elenco = ElencoModelli(std::string(1, LetteraModelli()) + "*.Pdp");
  // A listed layout already in a slot is not offered again, so no slot repeats another (slot 1
  // is the kind's own layout and begins with the same letter).
  auto inUso = [&](const std::string& nome) {
    for (const std::string* m : {&p.Modulo1, &p.Modulo2, &p.Modulo3, &p.Modulo4, &p.Modulo5, &p.Modulo6})
      if (UgualeSenzaMaiuscole(*m, nome)) return true;
    return false;
  };
  bool trovato = false;
  // The position is shared by all slots, so each file is considered once. With slot 1 "Fattura
  // Def", the others free and files F1, F2 and Fattura Def, slot 2 gets F1, slot 3 gets F2, and
  // slot 4 passes over Fattura Def and ends up empty.
  size_t i = 0;
  for (std::string* s : slot) {
    if (*s != ModuloVuoto) continue;
    std::string nome;
    while (i < elenco.size()) {
      nome = PrimaMaiuscola(EstraiNomeBase(elenco[i++].Name));
      if (!inUso(nome)) break;
      // Without this, a slot reaching the end of the list would keep the last name, one already in
      // use.
      nome.clear();
    }
    *s = nome;  // an empty text, not "-", when no file is left
    if (!nome.empty()) trovato = true;
  }

  if (conStandard) {
    // Takes the first match and replaces whatever the slot held, even a layout just found above;
    // with no match the slot stays as it is.
    auto primo = [&](const char* maschera, std::string& modulo) {
      const std::vector<TFileInfo> f = ElencoModelli(maschera);
      if (!f.empty()) modulo = EstraiNomeBase(f.front().Name);
    };
    if (TipoFra({1, 5})) primo("FAT083*.pdp", p.Modulo6);
    if (TipoCorrente() == 4) primo("PRE023*.pdp", p.Modulo2);
  }
  return trovato;
}

// ---------------------------------------------------------------------------------------------
// E-mail texts

RecTestiEmail TestiEmailPredefiniti() {
  RecTestiEmail t;
  const int tipo = TipoCorrente();
  std::string nome = "Fattura";
  std::string frase = "Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto.";
  // Kinds 2 and 3 change just the name and keep the general sentence, kind 5 changes just the
  // sentence, and sales invoices keep both.
  switch (tipo) {
    case 2: nome = "Ddt"; break;
    case 6:
      nome = "Ddt";
      frase = "Con la presente Le invio in allegato il riepilogo del documento relativo al nostro ultimo acquisto.";
      break;
    case 3: nome = "Ordine"; break;
    case 7:
      nome = "Ordine";
      frase = "Con la presente Le invio in allegato il nostro ordine di acquisto.";
      break;
    case 4:
      nome = LeggiNomePreventivo();
      frase = "Con la presente Le invio in allegato il " + nome + " da Lei richiesto.";
      break;
    case 5:
      frase = "Con la presente Le invio in allegato il riepilogo del documento relativo al nostro ultimo acquisto.";
      break;
    default: break;
  }
  t.Oggetto = "Invio " + nome + " in Pdf";
  t.RigheCorpo = {"Gentile Cliente,", frase, "", "Cordiali saluti.", ParametriSys.FirmaLettere1,
                  ParametriSys.FirmaLettere2, ParametriSys.FirmaLettere3, "", "__________________________"};
  for (const std::string& r : OpzioniComuni.DatiIntestatario) t.RigheCorpo.push_back(r);
  t.CorpoRtf = false;
  return t;
}

// A blank path gives empty texts, while a file that cannot be opened gives the default ones; both
// return false.
bool LeggiTestiEmail(const std::string& percorso, RecTestiEmail& testi) {
  testi = RecTestiEmail{};
  EmailDoc = RecEmailDoc{};
  if (TestoVuoto(percorso)) return false;
  TQorTextFile f;
  f.OpenRead(percorso);
  if (!ControllaIoLettura("LeggiDatiEmail") || !f.IsOpen()) {
    testi = TestiEmailPredefiniti();
    return false;
  }
  std::string riga;
  // Past the end of the file a line reads as empty, so a short file is accepted; a real read error
  // is thrown.
  auto leggi = [&]() {
    if (f.ReadLine(riga)) return true;
    riga.clear();
    if (f.LastError() != 0) throw EInOutError(f.LastError());
    return false;
  };
  try {
    leggi();
    testi.Oggetto = riga;
    leggi();
    // Anything but "0" switches the copy on, a missing line included.
    EmailDoc.EmailCcAttivo = riga != "0";
    leggi();
    EmailDoc.EmailCc = riga;
    leggi();
    EmailDoc.EmailCcnAttivo = riga != "0";
    leggi();
    EmailDoc.EmailCcn = riga;
    leggi();
    EmailDoc.EmailDestinatario = riga;
    // Skips the reserved lines up to the first marker, giving up after 1001 lines so that a file
    // without one cannot hold the loop. The body then runs to the second marker or the end of the
    // file.
    for (int n = 0; n < 1001; ++n)
      if (!leggi() || riga == MarcatoreEmailDoc) break;
    while (leggi() && riga != MarcatoreEmailDoc) testi.RigheCorpo.push_back(riga);
  } catch (...) {
    f.Close();
    throw;
  }
  f.Close();
  // Says how the body is normally stored, not what it holds: CaricaRigheEditor still checks for
  // the RTF opening.
  testi.CorpoRtf = true;
  return true;
}

bool ScriviTestiEmail(const std::string& percorso, const std::string& oggetto, const std::string& cc,
                      const std::string& ccn, const std::string& destinatario, bool ccAttivo, bool ccnAttivo,
                      const std::vector<std::string>& righeCorpo) {
  if (TestoVuoto(percorso)) return false;
  TQorTextFile f;
  f.CreateAside(percorso);
  if (!ControllaIoScrittura("SalvaDatiEmail") || !f.IsOpen()) return false;
  // The reader finds these six lines by position, so a line break inside one would shift all that
  // follow.
  bool ok = f.WriteLine(TogliCaratteriControllo(oggetto)) && f.WriteLine(ccAttivo ? "1" : "0") &&
            f.WriteLine(TogliCaratteriControllo(cc)) && f.WriteLine(ccnAttivo ? "1" : "0") &&
            f.WriteLine(TogliCaratteriControllo(ccn)) && f.WriteLine(TogliCaratteriControllo(destinatario));
  // Reserved empty lines; the reader looks for the marker and does not rely on their number.
  for (int n = 0; ok && n < 60; ++n) ok = f.WriteLine("");
  ok = ok && f.WriteLine(MarcatoreEmailDoc);
  for (const std::string& r : righeCorpo) ok = ok && f.WriteLine(r);
  ok = ok && f.WriteLine(MarcatoreEmailDoc);
  // Reached only if all the writes succeeded, so an incomplete text is not committed.
  ok = ok && f.Commit();
  if (!ok) {
    f.Close();
    // A failure that left no error code is reported as a full disk, so the check below has
    // something to show.
    SetIOResult(f.LastError() != 0 ? f.LastError() : ioDiskFull);
    ControllaIoScrittura("SalvaDatiEmail");
    return false;
  }
  return true;
}

// The RTF source is cut into lines for the file; CaricaRigheEditor joins them again with line
// breaks.
std::vector<std::string> RigheRtfEditor(const TRichEdit& corpo) {
  TStringList righe;
  righe.SetText(corpo.Rtf());
  return righe.ToVector();
}

void CaricaRigheEditor(TRichEdit& corpo, const std::vector<std::string>& righe, bool rtf) {
  std::string testo;
  for (const std::string& r : righe) testo += r + "\r\n";
  // A body that is not RTF (written by hand, or the default) goes in as plain text.
  if (rtf && testo.rfind("{\\rtf", 0) == 0)
    corpo.SetParagraphs(ReadRtf(testo, corpo.Font));
  else
    corpo.Text = testo;
  // Filling the editor must not count as an edit by the user.
  corpo.Modified = false;
}

// The result can be ignored: after a failed opening the texts already hold the defaults, and a
// blank path empties both controls.
void LeggiDatiEmail(const std::string& percorso, TEdit& oggetto, TRichEdit& corpo) {
  RecTestiEmail t;
  LeggiTestiEmail(percorso, t);
  oggetto.Text = t.Oggetto;
  CaricaRigheEditor(corpo, t.RigheCorpo, t.CorpoRtf);
}

bool SalvaDatiEmail(const std::string& percorso, const std::string& oggetto, const std::string& cc,
                    const std::string& ccn, const std::string& destinatario, bool ccAttivo, bool ccnAttivo,
                    const TRichEdit& corpo) {
  return ScriviTestiEmail(percorso, oggetto, cc, ccn, destinatario, ccAttivo, ccnAttivo, RigheRtfEditor(corpo));
}

void AzzeraStatoSysFat() {
  StatoSysFat = RecStatoSysFat{};
  EmailDoc = RecEmailDoc{};
  AzzeraParametriDocumento();
  AzzeraServiziStampaDoc();
}
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoSysFat);

// sigla is the fallback for a name that is empty once its spaces are removed; it must not be null
// then.
std::string NomeRiferimenti(const std::string& nomeDocumento, const char* sigla) {
  const std::string nome = TogliSpazi(nomeDocumento);
  return nome.empty() ? std::string(sigla) : nome;
}

// Makes tipo the active kind for a moment to read its document name. The load overwrites the
// shared parameters and batch prefix, so both are copied beforehand and put back afterwards. It
// can also write the kind's file, when its layout slots are still unset.
std::string NomeRiferimentiTipo(int tipo, const char* sigla) {
  const RecParametriDocumento parametri = ParametriDocumento;
  const std::string prefissoLotto = OpzioniLotto.PrefissoLotto;
  const TContestoDocSalvato contesto;
  DocAttivo.TipoDocAttivo = tipo;
  ImpostaBollettario(0);
  CaricaParametriTipo();
  const std::string nome = NomeRiferimenti(ParametriDocumento.NomeDocumento, sigla);
  ParametriDocumento = parametri;
  OpzioniLotto.PrefissoLotto = prefissoLotto;
  return nome;
}
