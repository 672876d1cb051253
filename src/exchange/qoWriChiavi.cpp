/*
 * Replaces the keys in a letter, such as {{201*Nome}}, with the data of one archive element, and
 * composes those keys when a model is written. PreparaDatiUnione must first fill the global
 * DatiUnione, which the other functions share. SostituisciChiavi then collects the questions in
 * the document, has them answered and goes through the paragraphs, where each key is cut out and
 * its code looked up by LeggiDatoChiave. Names and values travel as "|"-separated lists in which
 * the position is the field number.
 */
#include "exchange/qoWriChiavi.h"

#include <algorithm>
#include <cstdlib>

#include "archive/qoParSys.h"
#include "archive/qoglArch.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoServizi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStrForm.h"

RecDatiUnione DatiUnione;

void AzzeraDatiUnione() { DatiUnione = {}; }
QOR_AZZERAMENTO(kAzzeraBase, AzzeraDatiUnione);

namespace qoWriChiavi {
namespace {
// Field keys run from 201 to 299, so a field beyond the 99th has no code.
constexpr int MaxCampi = 99;

// A "|" inside a value would shift all later positions, so it becomes a space: "Rossi" and "Via
// Po|3" give "|Rossi|Via Po 3|". Empty values keep their place.
std::string Lista(const std::vector<std::string>& voci) {
  std::string s = "|";
  for (const auto& v : voci) s += SostituisciCarattere(v, '|', ' ') + "|";
  return s;
}

// Joins the runs without separators, so an offset found in this text is the same offset
// Sostituisci counts across the runs.
std::string Testo(const TRichParagraph& p) {
  std::string s;
  for (const auto& r : p) s += r.Text;
  return s;
}

// Characters [da, da+n) of the paragraph replaced by testo, which takes the font of the character
// at da (or of the last run when da is at the end), so a value keeps the look of its key.
void Sostituisci(TRichParagraph& p, size_t da, size_t n, const std::string& testo) {
  // Example: the runs "Ab{{2" and "01*X}} c" with da 2 and n 9. The first keeps "Ab" and receives
  // the new text after it; the second starts at 5, so it drops its first 6 characters and keeps "
  // c". The result is three runs, the value in the font of the first.
  TRichParagraph out;
  size_t pos = 0;
  bool inserito = false;
  TFont fontInserito = p.empty() ? TFont() : p.back().Font;
  for (const auto& r : p) {
    const size_t rs = pos, re = pos + r.Text.size();
    pos = re;
    if (!inserito && da >= rs && da < re) fontInserito = r.Font;
    // What survives of this run: the part before the range followed by the part after it. It is
    // empty when the range covers the whole run.
    std::string resta;
    if (da > rs) resta += r.Text.substr(0, std::min(da, re) - rs);
    if (re > da + n) resta += r.Text.substr(std::max(da + n, rs) - rs);
    const bool quiInserisci = !inserito && da >= rs && da < re;
    if (quiInserisci) {
      // When the range lies inside one run, that run is split in two around the new text; prima is
      // the length of the left piece within resta.
      const size_t prima = da > rs ? std::min(da, re) - rs : 0;
      if (prima) out.push_back({resta.substr(0, prima), r.Font});
      out.push_back({testo, fontInserito});
      if (resta.size() > prima) out.push_back({resta.substr(prima), r.Font});
      inserito = true;
    } else if (!resta.empty()) {
      out.push_back({resta, r.Font});
    }
  }
  // Reached when da is at the end of the text or the paragraph has no runs.
  if (!inserito) out.push_back({testo, fontInserito});
  // A key whose value is empty leaves an empty run behind, which is dropped here.
  out.erase(std::remove_if(out.begin(), out.end(), [](const TRichRun& r) { return r.Text.empty(); }), out.end());
  p = std::move(out);
}

}  // namespace
}  // namespace qoWriChiavi

// The parameter testo is both the initial text and the result; it is left unchanged when the user
// does not confirm.
bool ChiediTesto(const std::string& caption, const std::string& prompt, std::string& testo) {
  TFormLeggiStr f;
  f.Label2.Visible = false;
  f.SpinEdit2.Visible = false;
  f.CheckBox1.Visible = false;
  f.Caption = caption;
  f.LabeledEdit1.EditLabel.Caption = prompt;
  f.LabeledEdit1.Text = testo;
  f.ActiveControl = &f.LabeledEdit1;
  f.ShowModal();
  if (!f.Confermato) return false;
  testo = f.LabeledEdit1.Text;
  return true;
}

void PreparaNomiCampi(const RecArchivio* archivio) {
  std::vector<std::string> nomi;
  const int n = archivio ? std::min<int>(archivio->Arita, qoWriChiavi::MaxCampi) : 0;
  for (int i = 1; i <= n; ++i) nomi.push_back(TogliSpazi(LeggiNomeCampo(archivio, i)));
  DatiUnione.NomiCampi = qoWriChiavi::Lista(nomi);
  // Keys carry their label with underscores, so the label is looked up in this second list. Its
  // positions match those of NomiCampi.
  DatiUnione.NomiCampiSottolineati = SostituisciCarattere(DatiUnione.NomiCampi, ' ', '_');
}

void PreparaDatiUnione(const RecArchivio* archivio, const ELEM* elemento, const std::string& data, int progressivo) {
  PreparaNomiCampi(archivio);
  std::vector<std::string> valori;
  const int n = archivio ? std::min<int>(archivio->Arita, qoWriChiavi::MaxCampi) : 0;
  for (int i = 1; i <= n; ++i) {
    std::string v;
    // Without an element the value stays empty but is still added, so the list keeps one entry per
    // field.
    if (elemento) LeggiCampoElementoTrim(archivio, elemento, i, v);
    valori.push_back(v);
  }
  DatiUnione.ValoriCampi = qoWriChiavi::Lista(valori);
  // Cleared first, so an element without an address does not inherit that of the previous letter.
  DatiUnione.Email.clear();
  if (archivio && elemento && archivio->DAT.iNcEmail > 0)
    LeggiCampoElementoTrim(archivio, elemento, archivio->DAT.iNcEmail, DatiUnione.Email);
  // The order is fixed by the codes: 403 is the date and 404 to 406 are the three signature lines.
  DatiUnione.ValoriDati = qoWriChiavi::Lista(
      {data, ParametriSys.FirmaLettere1, ParametriSys.FirmaLettere2, ParametriSys.FirmaLettere3});
  DatiUnione.Progressivo = progressivo;
  DatiUnione.ProgressivoUsato = false;
}

// With valore false the result is the name of the datum, for the label of a key; with valore true
// it is the content to print. Only a question's name can prompt the user, and only then can
// annullata become true.
std::string LeggiDatoChiave(int codice, bool valore, bool chiedi, const std::string& etichettaCampo, bool* annullata) {
  if (annullata) *annullata = false;
  if (codice >= 201 && codice <= 299) {
    int n = codice - 200;
    if (!valore) return LeggiCampoLista(DatiUnione.NomiCampi, n);
    // The label wins over the number, so a model keeps working after fields change place:
    // {{203*Localita}} gives field 5 if that is where the name now stands. When the name is not
    // found the user is told and the number in the code is used.
    if (!TogliSpazi(etichettaCampo).empty()) {
      const int trovato = CercaCampoLista(TogliSpazi(etichettaCampo), DatiUnione.NomiCampiSottolineati);
      if (trovato > 0)
        n = trovato;
      else
        MostraErrore("Campo \"" + TogliSpazi(etichettaCampo) + "\" non trovato");
    }
    return LeggiCampoLista(DatiUnione.ValoriCampi, n);
  }
  if (codice >= 301 && codice <= 300 + MaxDomande) {
    const int n = codice - 300;
    if (valore) return DatiUnione.Risposte[static_cast<size_t>(n)];
    if (chiedi) {
      std::string t = DatiUnione.Domande[static_cast<size_t>(n)];
      if (!ChiediTesto("Richieste aggiuntive", "Domanda " + std::to_string(n), t)) {
        if (annullata) *annullata = true;
        return "";
      }
      t = TogliSpazi(t);
      // An empty answer is stored as a visible placeholder, because an empty entry counts as no
      // question in UltimaDomanda.
      DatiUnione.Domande[static_cast<size_t>(n)] = t.empty() ? "[...]" : t;
    }
    const std::string& t = DatiUnione.Domande[static_cast<size_t>(n)];
    return t.empty() ? "Domanda " + std::to_string(n) : t;
  }
  switch (codice) {
    case 401: return valore ? FormattaDataOggi() : "Data Odierna";
    case 402:
      if (!valore) return "Numero Progressivo";
      // Set even when the number is 0 and prints as nothing; asking only for the name leaves it
      // unset.
      DatiUnione.ProgressivoUsato = true;
      return DatiUnione.Progressivo == 0 ? "" : std::to_string(DatiUnione.Progressivo);
    case 403: case 404: case 405: case 406:
      // Subtracting 402 turns 403 to 406 into list positions 1 to 4.
      return LeggiCampoLista(valore ? DatiUnione.ValoriDati : DatiUnione.EtichetteDati, codice - 402);
    case 407: case 408: case 409: case 410: return "";
    default: break;
  }
  if (codice >= 801 && codice <= 808) {
    // This array counts from zero, unlike the lists: 801 reads entry 0, and 802, labelled "Studio
    // riga 2", reads entry 1.
    if (valore) return OpzioniComuni.DatiIntestatario[static_cast<size_t>(codice - 801)];
    return codice == 801 ? "Studio Nome" : "Studio riga " + std::to_string(codice - 800);
  }
  // An unknown code prints as nothing, so its key disappears from the letter.
  return valore ? "" : "***";
}

// The layout is fixed: two braces, three digits, a star, then the label from offset 6, as in
// {{202*Ragione_Sociale}}. RaccogliDomande and SostituisciChiaviRiga count on these offsets.
std::string ComponiChiave(int codice, bool* annullata) {
  bool no = false;
  std::string etichetta = LeggiDatoChiave(codice, false, true, "", &no);
  if (annullata) *annullata = no;
  if (no) return "";
  char cod[8];
  // The clamp keeps the code at three digits, so it fits both the buffer and the layout.
  std::snprintf(cod, sizeof cod, "%03d", std::clamp(codice, 0, 999));
  return "{{" + std::string(cod) + "*" + SostituisciCarattere(etichetta, ' ', '_') + "}}";
}

std::string TestoChiave(int codice, bool* annullata) {
  if (annullata) *annullata = false;
  // One call serves both uses: while InserisciChiavi is set it gives the key itself, otherwise its
  // present value.
  if (DatiUnione.InserisciChiavi) return ComponiChiave(codice, annullata);
  return LeggiDatoChiave(codice, true, false);
}

// Puts the label of each question key into Domande at its number: {{302*Vostro_riferimento}} fills
// entry 2, underscores included. When a number occurs twice the later label stays. Entries that no
// key mentions keep what they held.
void RaccogliDomande(const std::vector<std::string>& righe) {
  for (const std::string& riga : righe) {
    size_t da = 0;
    while ((da = riga.find("{{3", da)) != std::string::npos) {
      const size_t fine = riga.find("}}", da);
      if (fine == std::string::npos) break;
      const std::string cod = riga.substr(da + 2, 3);
      const int codice = std::all_of(cod.begin(), cod.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                                 cod.size() == 3
                             ? std::atoi(cod.c_str())
                             : 0;
      // The label begins 6 characters after the braces, so {{302}}, which closes at offset 5, is
      // passed over; the test also keeps the length from wrapping below zero.
      if (codice >= 301 && codice <= 300 + MaxDomande && fine >= da + 6)
        DatiUnione.Domande[static_cast<size_t>(codice - 300)] = riga.substr(da + 6, fine - da - 6);
      da = fine + 2;
    }
  }
}

// Gives the highest number in use, not how many there are: with only questions 1 and 4 filled it
// returns 4.
int UltimaDomanda() {
  for (int n = MaxDomande; n >= 1; --n)
    if (!DatiUnione.Domande[static_cast<size_t>(n)].empty()) return n;
  return 0;
}

void SostituisciChiaviRiga(TRichParagraph& riga, TRichParagraph* successiva) {
  // Each pass replaces the first key and then searches the new text again, since the offsets have
  // moved. A value that itself contains a key is expanded too, and the limit stops one that would
  // keep producing itself.
  for (int volte = 0; volte < MaxSostituzioniRiga; ++volte) {
    const std::string t = qoWriChiavi::Testo(riga);
    const size_t a = t.find("{{");
    if (a == std::string::npos) return;
    const size_t z = t.find("}}");
    if (z == std::string::npos) {
      // A key broken over two paragraphs goes whole: this one's end, and the next one's start up to
      // its "}}" when no "{{" comes first.
      qoWriChiavi::Sostituisci(riga, a, t.size() - a, "");
      if (successiva) {
        const std::string s = qoWriChiavi::Testo(*successiva);
        const size_t chiude = s.find("}}");
        if (chiude != std::string::npos && chiude < s.find("{{")) qoWriChiavi::Sostituisci(*successiva, 0, chiude + 2, "");
      }
      return;
    }
    // A "}}" ahead of the first "{{" ends the work on this paragraph and leaves its text as it
    // stands.
    if (z < a) return;
    const std::string cod = t.substr(a + 2, std::min<size_t>(3, z - a - 2));
    const bool numero = cod.size() == 3 && std::all_of(cod.begin(), cod.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A code that is not three digits becomes 0, which LeggiDatoChiave answers with an empty text.
    const int codice = numero ? std::atoi(cod.c_str()) : 0;
    // For {{205*Codice_Fiscale}} at offset 0 the closing braces are at 20, so the label is the 14
    // characters from 6. A key with nothing after the code gives an empty label, and the number
    // alone decides.
    const std::string etichetta = z > a + 6 ? TogliSpazi(t.substr(a + 6, z - a - 6)) : "";
    qoWriChiavi::Sostituisci(riga, a, z + 2 - a, LeggiDatoChiave(codice, true, false, etichetta));
  }
}

void SostituisciChiaviRiga(std::string& riga, std::string* successiva) {
  // Plain text is wrapped in a single run to follow the same rules as formatted paragraphs; the
  // fonts are then discarded.
  TRichParagraph p{TRichRun{riga, TFont()}};
  TRichParagraph s;
  if (successiva) s.push_back({*successiva, TFont()});
  SostituisciChiaviRiga(p, successiva ? &s : nullptr);
  riga = qoWriChiavi::Testo(p);
  if (successiva) *successiva = qoWriChiavi::Testo(s);
}

bool SostituisciChiavi(std::vector<TRichParagraph>& documento) {
  std::vector<std::string> righe;
  for (const auto& p : documento) righe.push_back(qoWriChiavi::Testo(p));
  RaccogliDomande(righe);
  // Questions are gathered from the whole document and asked once, before any paragraph changes,
  // so a refusal returns false with the document intact.
  if (UltimaDomanda() > 0 && !ChiediRisposteDomande()) return false;
  // Paragraphs go from top to bottom, so the tail of a key broken across two is removed from the
  // next one before its own turn.
  for (size_t i = 0; i < documento.size(); ++i)
    SostituisciChiaviRiga(documento[i], i + 1 < documento.size() ? &documento[i + 1] : nullptr);
  return true;
}
