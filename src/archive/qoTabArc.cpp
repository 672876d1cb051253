/*
 * Finds the code table that a predefined field's definition names, then opens it for a choice or
 * reads it to describe and check VAT codes. CampoConTabella does the finding. The VAT lookups go
 * to the items archive's field, even when the value belongs to a client or supplier. Checks on
 * typed text pass through TestoIvaInTabella to AliquotaInTabella, which compares codes as numbers
 * and accepts them when there are no rows. Overloads that take a TabellaCodici work on a table
 * loaded once; the others load it again.
 */
#include "archive/qoTabArc.h"

#include <cmath>

#include "archive/qoArcVal.h"
#include "archive/qoglArch.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"

namespace {

// The field's definition when the archive has the predefined field; null otherwise.
const INF_CAMPI* CampoConTabella(const RecArchivio* archivio, int campoDef) {
  const int n = TrovaCampoDef(archivio, campoDef);
  // The field number must be inside both the archive's field count and the fixed limit before it
  // indexes DatiCampi. The pointer returned refers to the archive's own definition, so it must not
  // outlive it.
  if (n < 1 || n > archivio->Arita || n > MaxCampiArchivio) return nullptr;
  const INF_CAMPI& campo = archivio->DatiCampi[static_cast<size_t>(n)];
  return TestoVuoto(campo.NFTAB) ? nullptr : &campo;
}

}  // namespace

bool ControllaTabellaCampo(RecArchivio* archivio, int campoDef) { return CampoConTabella(archivio, campoDef); }

void ApriTabellaCampo(RecArchivio* archivio, int campoDef) {
  const INF_CAMPI* campo = CampoConTabella(archivio, campoDef);
  if (!campo) return;
  std::string valore;
  ApriTabella(campo->NomeCampo, campo->NFTAB + ".tab", "", false, true, true, -1, valore);
}

std::string TabellaCampoOppure(RecArchivio* archivio, int campoDef, const std::string& ripiego) {
  // A null archivio takes the fallback here, before its layout is looked into.
  const INF_CAMPI* campo = archivio ? CampoConTabella(archivio, campoDef) : nullptr;
  if (!campo) return ripiego;
  const std::string tabella = campo->NFTAB + ".tab";
  // A field whose table was never made (the default name a field gets when it names none) would
  // show an empty list where the program's own table has the rows.
  const std::string file = NomeFileTabellaDi(tabella);
  return !file.empty() && FileExists(file) ? tabella : ripiego;
}

void ScegliCodiceScadenze(const std::string& predefinito, RecArchivio* archivio, std::string& valore) {
  ApriTabella("Codice Scadenze", TabellaCampoOppure(archivio, CampoDefCodiceScadenze, "ScadFat1.tab"), predefinito, true,
              true, true, -1, valore);
}

TabellaCodici CaricaTabellaAliquote() {
  const INF_CAMPI* campo = CampoConTabella(ArchArticoli, CampoDefAliquotaIva);
  // Without a linked table the result has no rows, which AliquotaInTabella takes as nothing to
  // check against.
  return campo ? CaricaTabellaCodici(campo->NFTAB + ".tab") : TabellaCodici{};
}

std::string DescrizioneAliquota(const TabellaCodici& tabella, double aliquota) {
  // The rate is looked up as text in the percentages' format, whereas AliquotaInTabella compares
  // numbers.
  return tabella.Descrizione(FormattaNumero(OpzioniComuni.FormatoPercentuali, false, aliquota));
}

std::string NaturaDescrizione(const std::string& descrizione, std::string& resto) {
  // This copy is made before resto is cleared, so a caller may pass the same string for both
  // arguments.
  const std::string d = TogliSpazi(descrizione);
  resto.clear();
  if (d.size() < 2 || d[0] != 'N' || d[1] < '1' || d[1] > '7') return "";
  size_t fine = 2;
  // "N2.1 cessioni" gives "N2.1" with "cessioni" in resto; "N2 altro" has no dot and digit, so it
  // stops after two characters. When no nature is found resto stays empty and does not receive the
  // description.
  if (d.size() >= 4 && d[2] == '.' && d[3] >= '1' && d[3] <= '9') fine = 4;
  resto = TogliSpazi(d.substr(fine));
  return d.substr(0, fine);
}

double CodiceEsclusoArt15(const TabellaCodici& tabella) {
  for (const auto& [codice, descrizione] : tabella.Righe) {
    std::string resto;
    // The match is on the whole nature, so a row marked "N1.1" is passed over.
    if (NaturaDescrizione(descrizione, resto) != "N1") continue;
    bool errore = false;
    const double x = LeggiNumero(codice, OpzioniComuni.FormatoPercentuali, errore);
    // A row whose code is unreadable or carries a rate above 0 does not end the search; a later N1
    // row may still serve.
    if (!errore && CalcolaAliquotaEffettiva(x) <= 0) return x;
  }
  return kCodiceEsclusoArt15Proprio;
}

std::string LeggiDescrizioneAliquota(double aliquota) { return DescrizioneAliquota(CaricaTabellaAliquote(), aliquota); }

std::string ScegliCodiceIva(const std::string& testo) {
  const INF_CAMPI* campo = CampoConTabella(ArchArticoli, CampoDefAliquotaIva);
  if (!campo) return testo;
  std::string valore;
  ApriTabella(campo->NomeCampo, campo->NFTAB + ".tab", testo, false, true, true, -1, valore);
  return valore;
}

// Zero is answered before the table is loaded. Other codes load it at each call, so a loop over
// many codes should use the overload below.
bool AliquotaInTabella(double codice) { return NumeroZero(codice) || AliquotaInTabella(CaricaTabellaAliquote(), codice); }

bool AliquotaInTabella(const TabellaCodici& tabella, double codice) {
  if (NumeroZero(codice) || tabella.Righe.empty()) return true;
  for (const auto& [testo, commento] : tabella.Righe) {
    double v = 0;
    // The tolerance absorbs rounding: 22 matches a row read as 22.0000005 but not one read as
    // 22.000001. Rows whose code is not a number are skipped.
    if (ConvertiTestoNumero(testo, v, OpzioniComuni.FormatoPercentuali) && std::fabs(v - codice) < 0.0000009) return true;
  }
  return false;
}

std::string MessaggioIvaFuoriTabella(const std::string& codice) {
  return "Il codice IVA " + TogliSpazi(codice) +
         " non è nella tabella IVA: non è stato scritto. Sceglierne uno della tabella o aggiungerlo prima alla tabella.";
}

namespace qoTabArc {
// A VAT cell's or field's text the table holds: a number among its codes (0 included); a blank or
// a text ("N") is no code to refuse here.
bool TestoIvaInTabella(const std::string& testo, bool vuotoAmmesso) {
  const std::string t = TogliSpazi(testo);
  if (t.empty()) return vuotoAmmesso;
  double v = 0;
  // vuotoAmmesso decides for blanks and for text alike: "N" passes with true and fails with false.
  // A number goes to the table in both cases.
  if (!ConvertiTestoNumero(t, v, OpzioniComuni.FormatoPercentuali)) return vuotoAmmesso;
  return AliquotaInTabella(v);
}
}  // namespace qoTabArc

std::string RifiutoIvaElemento(const std::string& valore, const std::string& elemento) {
  if (qoTabArc::TestoIvaInTabella(valore, true)) return "";
  return "Il codice IVA " + TogliSpazi(valore) + " (" + elemento + ") non è nella tabella IVA";
}

std::string NomeElementoIva(const RecArchivio* archivio, const std::string& record) {
  std::string codice, descrizione;
  const int primo = TrovaCampoDef(archivio, 1);
  if (primo > 0) EstraiCampoRecordTrim(archivio, record, primo, codice);
  // The description is looked for in items only, so a client or supplier is named by its first
  // field alone.
  const int descr = archivio && archivio->TipoArc7 == AArticoli78 ? TrovaCampoDef(archivio, 3) : 0;
  if (descr > 0) EstraiCampoRecordTrim(archivio, record, descr, descrizione);
  const Tarchivio tipo = archivio ? archivio->TipoArc7 : AArticoli78;
  // An item with code A12 and description Vite becomes: articolo A12 "Vite". Empty parts are left
  // out, and a null archivio is worded as an item.
  std::string nome = tipo == AArticoli78 ? "articolo" : tipo == AClienti7 ? "cliente" : tipo == AFornitori7 ? "fornitore" : "elemento";
  if (!codice.empty()) nome += " " + codice;
  if (!descrizione.empty()) nome += " \"" + descrizione + "\"";
  return nome;
}

bool CodiceIvaTestoAmmesso(const std::string& testo) { return qoTabArc::TestoIvaInTabella(testo, true); }

std::string IvaDaRipristinare(const std::string& prima, const std::string& ripiego) {
  // Passing false makes a blank or a text unfit to restore: with prima "N" and ripiego "22", the
  // cell gets "22" if the table holds it.
  if (qoTabArc::TestoIvaInTabella(prima, false)) return prima;
  if (qoTabArc::TestoIvaInTabella(ripiego, false)) return ripiego;
  return "";
}

bool CodiceIvaAmmesso(const RecArchivio* archivio, int campo, const std::string& valore) {
  // The table is consulted only for a VAT field; a value for another field passes whatever it
  // holds.
  return !CampoCodiceIva(archivio, campo) || qoTabArc::TestoIvaInTabella(valore, true);
}
