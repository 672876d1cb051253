// Typing into the month card and its row tools (see qpschedaRighe.h). The window's handlers that
// reach these routines are defined here as well, beside what they run.
#include "cashjournal/qpschedaRighe.h"


#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "archive/qoParSys.h"
#include "archive/qoParUltContab.h"
#include "archive/qoglPnot.h"
#include "cashjournal/qoPnotCombo.h"
#include "cashjournal/qoTabSch.h"
#include "cashjournal/qpCodMov.h"
#include "cashjournal/qpScCMov.h"
#include "cashjournal/qpscheda.h"
#include "cashjournal/qpschedaForm.h"
#include "cashjournal/qpschedaTrasf.h"
#include "common/qoCalcol.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoMessagg.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "common/qsLegStr.h"
#include "platform/ui/Menus.h"

namespace qpschedaRighe {

using F = TFormScheda;

// Either condition alone is enough. The routines that write into the current row ask this first
// and leave its cells alone when it is true; browsing, and moving on with Enter, stay possible.
bool Bloccata(const F& f) { return f.CheckBox4.Checked || f.RigaBloccata; }

// The save reads amounts with this same setting, so what is formatted into the grid here is parsed
// back under the same format code.
int Formato() { return ParametriSys.FormatoImportiPnota; }

// Writes a cell only when it changes, so an unchanged cell fires nothing.
void Imposta(TStringGrid& g, int c, int r, const std::string& testo) {
  // The const overload of Cells only reads the text, so the comparison cannot touch the grid.
  if (std::as_const(g).Cells(c, r) != testo) g.Cells(c, r) = testo;
}

// A row holding only a day or an amount does not count: it gets no registration number, and the
// save skips it by the same test.
bool Usata(const TStringGrid& g, int r) {
  return TestoNonVuoto(g.Cells(csCodice, r)) || TestoNonVuoto(g.Cells(csAnnotazione, r));
}

// Exchanges rows a and a + 1 (all their cells) without copying their texts.
void ScambiaConSuccessiva(TStringGrid& g, int a) { g.MoveRows(a, {1, 0}); }

// Today in the form the day column uses: a full date on a single card, two digits such as "05" on
// a month card.
std::string OggiScheda() {
  return PrimaNota.SchedaUnicaOk ? FormattaDataOggi() : FormattaDueCifre(DataOggi.GiornoOggi);
}

// The chooser's code into the current row; none: the code list loaded again.
void UsaCodiceScelto(F& f, const std::string& codice) {
  if (codice.empty()) {
    CaricaListaCodici(PercorsoCodici(), true);
    return;
  }
  // The combos must be refilled before the code is set: ImpostaCodiceRiga ends up selecting the
  // code's description among their items, and a later refill would clear that selection.
  CaricaComboCodiciScheda(f);
  ImpostaCodiceRiga(f, codice);
  // ConfermaCellaScheda looks at this column change to tell a real choice from a chooser closed
  // without one.
  f.JvSg.Col = csAnnotazione;
}

// Sort key of a cell: texts that are no number first (by their text), then numbers by value.
struct Chiave {
  // Decides which of the other two fields is compared; the unused one keeps its default.
  bool numero = false;
  double valore = 0;
  std::string testo;
};

Chiave ChiaveCella(const TStringGrid& g, int c, int r) {
  Chiave k;
  const std::string t = TogliSpazi(g.Cells(c, r));
  if (c == csGiorno) {
    // By day on a month card, by date on a single card; what is no day sorts first.
    if (PrimaNota.SchedaUnicaOk) {
      int16_t gg = 0, mm = 0, aa = 0;
      // Year, month and day are packed so that plain numeric order is date order: 5 March 2024
      // gives 2024 * 10000 + 3 * 100 + 5 = 20240305.
      if (!t.empty() && LeggiData(t, gg, mm, aa)) k.numero = true, k.valore = aa * 10000.0 + mm * 100.0 + gg;
    } else {
      bool e = false;
      const int n = t.empty() ? 0 : LeggiIntero(t, e);
      if (!t.empty() && !e) k.numero = true, k.valore = n;
    }
    if (!k.numero) k.testo = ChiaveOrdinamento(t);
    return k;
  }
  if (c == csEntrate || c == csUscite || c == csProgressivo) {
    double v = 0;
    // An empty cell, or one that does not convert, falls through to the text key below and so
    // sorts ahead of the amounts.
    if (!t.empty() && ConvertiTestoNumero(t, v, 17)) {
      k.numero = true;
      k.valore = v;
      return k;
    }
  }
  k.testo = ChiaveOrdinamento(t);
  return k;
}

bool Prima(const Chiave& a, const Chiave& b) {
  // A blank amount therefore comes before 0 or a negative one. Two equal keys give false both
  // ways, which std::stable_sort requires of its comparison.
  if (a.numero != b.numero) return !a.numero;
  return a.numero ? a.valore < b.valore : a.testo < b.testo;
}

}  // namespace qpschedaRighe

// ---------------------------------------------------------------------------------------------
// Typing

void CaricaComboCodiciScheda(TFormScheda& f) {
  f.ComboBox2.Items.Clear();
  f.ComboBox1.Items.Clear();
  CaricaListaCodici(PercorsoCodici(), true);
  std::vector<std::string> entrate, uscite;
  // Only descriptions go into the combos; the select handlers find the code again from the
  // description, each asking for its own combo's kind.
  for (const RecCodMov& c : PrimaNota.ListaCodMov)
    (ControllaCodiceEntrata(c.Codice) ? entrate : uscite).push_back(c.Descrizione);
  for (auto* v : {&entrate, &uscite}) std::stable_sort(v->begin(), v->end());
  for (const std::string& d : entrate) f.ComboBox2.Items.Add(d);
  for (const std::string& d : uscite) f.ComboBox1.Items.Add(d);
}

// On a month card "7" becomes "07", "0" and "-3" become today's day, and "32" shows the message
// and comes back as "32". The limit is 31 whatever the month: a 31 in a shorter month passes here
// and is stopped by ChiaveDataRiga when the card is saved.
std::string NormalizzaGiorno(const std::string& testo) {
  if (PrimaNota.SchedaUnicaOk) return TestoVuoto(testo) ? FormattaDataOggi() : ControllaData(testo);
  const std::string t = TogliSpazi(testo);
  bool errore = false;
  const int giorno = t.empty() ? 0 : LeggiIntero(t, errore);
  if (errore || giorno > 31) {
    MostraErrore("Giorno errato");
    return testo;
  }
  return FormattaDueCifre(giorno <= 0 ? DataOggi.GiornoOggi : giorno);
}

void ImpostaColonnaImporto(TStringGrid& g, int r) {
  // The receipts cell wins when both are filled. The amount is copied out before either cell is
  // rewritten: with a receipt code and "50" under payments, receipts becomes "50" and payments is
  // emptied.
  const std::string importo =
      TestoNonVuoto(g.Cells(csEntrate, r)) ? std::string(g.Cells(csEntrate, r)) : std::string(g.Cells(csUscite, r));
  const std::string codice = TogliSpazi(g.Cells(csCodice, r));
  const char c = PrimoCarattere(codice);
  std::string entrate, uscite;
  // A blank code counts as a payment. Under X both texts stay empty, so the row loses whatever
  // amount it had.
  if (ControllaCodiceEntrata(codice))
    entrate = importo;
  else if (c != 'X')
    uscite = importo;
  qpschedaRighe::Imposta(g, csEntrate, r, entrate);
  qpschedaRighe::Imposta(g, csUscite, r, uscite);
}

void AssegnaProgressivoRiga(TStringGrid& g, int r) {
  // Row 0 is the heading. The row must already hold its code or annotation when this runs,
  // otherwise it is not yet used and stays without a number.
  if (r < 1 || r >= g.RowCount || !qpschedaRighe::Usata(g, r)) return;
  // Handing over the present number lets a numbered row keep it; callers that want a fresh one
  // pass an empty text to AssegnaNumeroProgressivo instead.
  qpschedaRighe::Imposta(g, csProgressivo, r, AssegnaNumeroProgressivo(g.Cells(csProgressivo, r)));
}

void AggiornaRigaCodice(TFormScheda& f) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1) return;
  const std::string codice = TogliSpazi(g.Cells(csCodice, r));
  const std::string descrizione = codice.empty() ? std::string() : TrovaDescrizioneCodice(codice);
  // On a locked row the combos still follow the code; only the two writes into cells are held
  // back.
  const bool modifica = !qpschedaRighe::Bloccata(f);
  // The description is only a default: it fills a blank annotation when CheckBox1 is ticked and
  // never replaces typed text.
  if (modifica && f.CheckBox1.Checked && !descrizione.empty() && TestoVuoto(g.Cells(csAnnotazione, r))) {
    g.Cells(csAnnotazione, r) = TogliParentesiQuadre(descrizione);
    f.Cambiato = true;
  }
  const bool entrata = ControllaCodiceEntrata(codice);
  TComboBox& sua = entrata ? f.ComboBox2 : f.ComboBox1;
  TComboBox& altra = entrata ? f.ComboBox1 : f.ComboBox2;
  // Clearing the other combo leaves at most one of the two with a selection, which RiportaClick
  // relies on to pick the right description.
  altra.ItemIndex = -1;
  TrovaVoceCombo(descrizione, sua);
  // 0 means there is no amount to propose. A receipt description carrying 500 in its brackets puts
  // 500, formatted, under receipts, provided that cell is still blank.
  const double valore = LeggiValoreParentesi(descrizione);
  const int colonna = entrata ? csEntrate : csUscite;
  if (modifica && valore != 0 && TestoVuoto(g.Cells(colonna, r))) {
    g.Cells(colonna, r) = FormattaNumero(qpschedaRighe::Formato(), true, valore);
    f.Cambiato = true;
  }
}

void ImpostaCodiceRiga(TFormScheda& f, const std::string& codice) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1 || qpschedaRighe::Bloccata(f)) return;
  // The order matters: AggiornaRigaCodice reads the code back from the cell, ImpostaColonnaImporto
  // then places the amount by it, and the numbering needs the row to count as used.
  g.Cells(csCodice, r) = codice;
  AggiornaRigaCodice(f);
  ImpostaColonnaImporto(g, r);
  AssegnaProgressivoRiga(g, r);
  f.Cambiato = true;
  g.SetFocus();
}

void ConfermaCellaScheda(TFormScheda& f, bool invio) {
  TStringGrid& g = f.JvSg;
  int c = g.Col, r = g.Row;
  if (r < 1) return;
  // A locked row skips all the cleaning, but Enter still moves the cursor through it.
  if (!qpschedaRighe::Bloccata(f)) {
    const std::string cella = g.Cells(c, r);
    // A lone "+" repeats the cell above. Row 1 is excluded because the row above it is the
    // heading, so there "+" is treated as ordinary text.
    qpschedaRighe::Imposta(g, c, r, r > 1 && cella == "+" ? std::string(g.Cells(c, r - 1)) : TogliControlloESpazi(cella));
    bool scelto = false;
    if (c == csCodice && g.Cells(c, r) == "*") {
      qpschedaRighe::UsaCodiceScelto(f, ScegliGruppoCodici(false, true, false));
      // A chosen code leaves the cursor in the annotation, where the user goes on.
      scelto = g.Col != csCodice;
    }
    if (c == csGiorno) qpschedaRighe::Imposta(g, c, r, NormalizzaGiorno(g.Cells(c, r)));
    if (c == csCodice) {
      std::string testo = g.Cells(csCodice, r);
      // A code left blank takes over the code of the row above, so a run of equal movements needs
      // it typed once.
      if (r > 1 && TestoVuoto(testo)) testo = g.Cells(csCodice, r - 1);
      qpschedaRighe::Imposta(g, csCodice, r, FormattaCodiceMovimento(CercaCodiceTesto(testo), true));
      // A code changed after the amount takes the amount to its own column.
      ImpostaColonnaImporto(g, r);
    }
    // This comes after the code step because a blank code may just have been filled from above,
    // which is what makes the row used.
    AssegnaProgressivoRiga(g, r);
    if (c == csEntrate || c == csUscite) {
      // The amount is normalised first and then moved: typed under receipts in a row with a
      // payment code, it ends under payments.
      qpschedaRighe::Imposta(g, c, r, ControllaNumero(g.Cells(c, r), qpschedaRighe::Formato()));
      ImpostaColonnaImporto(g, r);
    }
    f.Cambiato = true;
    if (scelto) return;
  }
  if (!invio) return;
  // From here c is the column treated as just left, so that c + 1 is the destination. With a
  // payment code, Enter on the annotation (2) raises c to 3 and lands on payments (4), passing
  // over receipts. With a receipt code, Enter on receipts (3) raises c to 4, which leads to the
  // next row. With CheckBox8 ticked, Enter on the code also skips the annotation.
  c = g.Col;
  if (f.CheckBox8.Checked && c == csCodice) c = csAnnotazione;
  const bool entrata = ControllaCodiceEntrata(TogliSpazi(g.Cells(csCodice, r)));
  if (entrata && c == csEntrate) c = csUscite;
  if (!entrata && c == csAnnotazione) c = csEntrate;
  if (c <= csEntrate) {
    g.Col = c + 1;
  } else if (c == csUscite && r < g.RowCount - 1) {
    // Col then Row: the row's own refresh (the grid's click) runs on the new row.
    const auto clic = std::move(g.OnClick);
    g.OnClick = nullptr;
    g.Col = csGiorno;
    g.OnClick = clic;
    g.Row = r + 1;
  } else if (c != g.Col) {
    g.Col = c;
  }
}

// ---------------------------------------------------------------------------------------------
// Standard registrations

void ApplicaRegistrazioneStandard(TFormScheda& f) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1 || qpschedaRighe::Bloccata(f)) return;
  std::string riga;
  // The field order is not the grid's: annotation, day, code, receipts, payments. The extraction
  // below must follow the same order.
  for (int c : {csAnnotazione, csGiorno, csCodice, csEntrate, csUscite}) riga += FormattaCampoTesto(g.Cells(c, r));
  riga = PulisciTesto(riga);
  std::string esito;
  ApriTabellaRegistrazioni("Tabella relativa al conto: " + UltPnot.PnotDescrConto, NomeTabellaRegistrazioni(), riga,
                           esito);
  // The row's own text coming back unchanged is taken as nothing chosen, and the row is left as it
  // was.
  if (esito == riga) return;
  std::string resto = esito;
  // Each call takes its field off the front of resto, so these must remain separate statements in
  // this sequence.
  const std::string annotazione = EstraiCampo(resto);
  const std::string giorno = EstraiCampo(resto);
  const std::string codice = EstraiCampo(resto);
  const std::string entrate = EstraiCampo(resto);
  const std::string uscite = EstraiCampo(resto);
  g.Cells(csAnnotazione, r) = annotazione;
  // The day comes from the registration if it has one, else the row keeps its own, and only a
  // blank cell gets today.
  if (TestoNonVuoto(giorno))
    g.Cells(csGiorno, r) = NormalizzaGiorno(giorno);
  else if (TestoVuoto(g.Cells(csGiorno, r)))
    g.Cells(csGiorno, r) = qpschedaRighe::OggiScheda();
  g.Cells(csCodice, r) = codice;
  g.Cells(csEntrate, r) = ControllaNumero(entrate, qpschedaRighe::Formato());
  g.Cells(csUscite, r) = ControllaNumero(uscite, qpschedaRighe::Formato());
  // A new movement: its own number, whatever the row held.
  g.Cells(csProgressivo, r) = AssegnaNumeroProgressivo("");
  f.Cambiato = true;
  const auto clic = std::move(g.OnClick);
  g.OnClick = nullptr;
  int riga2 = r;
  // With an amount the movement is complete and the cursor goes to the next row's day. Otherwise
  // it stops at what is still to be typed: the annotation if blank, else the amount column of the
  // code.
  if (TestoNonVuoto(g.Cells(csEntrate, r)) || TestoNonVuoto(g.Cells(csUscite, r))) {
    ImpostaColonnaImporto(g, r);
    if (r < g.RowCount - 1) g.Col = csGiorno, riga2 = r + 1;
  } else if (TestoVuoto(annotazione)) {
    g.Col = csAnnotazione;
  } else {
    g.Col = ControllaCodiceEntrata(TogliSpazi(codice)) ? csEntrate : csUscite;
  }
  g.OnClick = clic;
  // The column was changed with the click handler off, so when the row stays the same nothing else
  // would refresh it.
  if (riga2 != r)
    g.Row = riga2;  // its click runs the refresh
  else
    AggiornaRigaScheda(f);
}

// ---------------------------------------------------------------------------------------------
// Row tools

void CancellaRigaScheda(TFormScheda& f) {
  TStringGrid& g = f.JvSg;
  if (g.Row < 1 || qpschedaRighe::Bloccata(f)) return;
  // The registration number is blanked too, so the row becomes unused. It stays in place as an
  // empty line; the rows below do not move up.
  for (int c = 0; c < kColonneScheda; ++c) qpschedaRighe::Imposta(g, c, g.Row, "");
  f.Cambiato = true;
  AggiornaRigaScheda(f);
}

void CancellaTutteRigheScheda(TFormScheda& f) {
  if (qpschedaRighe::Bloccata(f)) return;
  if (!ChiediSiNo("Confermi la cancellazione di tutte le righe")) return;
  TStringGrid& g = f.JvSg;
  const int n = UltimaRigaUsata(g);
  for (int r = 1; r <= n; ++r)
    for (int c = 0; c < kColonneScheda; ++c) qpschedaRighe::Imposta(g, c, r, "");
  f.Cambiato = true;
  AggiornaRigaScheda(f);
}

void DuplicaRigaScheda(TFormScheda& f) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row;
  if (r < 1 || qpschedaRighe::Bloccata(f)) return;
  // The first free row after the used ones (and after r) takes the shift; a full grid grows
  // first, so its last movement is never pushed out.
  const int libera = std::max(UltimaRigaUsata(g), r) + 1;
  if (libera >= g.RowCount) g.RowCount = libera + 150;
  // Rows r+1 .. libera-1 move down one; the free row comes up to r+1 and becomes the copy.
  std::vector<int> ordine(libera - r);
  // Entry i names, as an offset from r + 1, the old row that lands on row r + 1 + i. With r = 3
  // and used rows up to 6, libera is 7 and the order is {3, 0, 1, 2}: old row 7 comes to 4, and
  // old rows 4, 5, 6 go to 5, 6, 7.
  ordine[0] = libera - r - 1;
  for (int i = 1; i < libera - r; ++i) ordine[i] = i - 1;
  g.MoveRows(r + 1, ordine);
  // The copy brings the source row's registration number with it, so the next line must replace it
  // to keep numbers unique.
  g.SetRowCells(r + 1, g.Rows(r));
  g.Cells(csProgressivo, r + 1) = AssegnaNumeroProgressivo("");
  f.Cambiato = true;
}

void SpostaRigheScheda(TFormScheda& f, bool giu) {
  TStringGrid& g = f.JvSg;
  const int r = g.Row, ultima = g.RowCount - 1;
  if (r < 1) return;
  const int k = std::max(1, static_cast<int>(f.SpinEdit_NumR.Value));
  // The block is the k rows ending at the current one: r = 5 and k = 3 give rows 3 to 5. With r =
  // 2 and k = 5 the start would be -2 and is held at 1.
  const int b = LimitaValore(r - k + 1, 1, ultima);
  // Each movement keeps its registration number: the number is the movement's identity across
  // the journal (mirrors, searches), so the order lives in the grid and the saved file alone.
  const auto clic = std::move(g.OnClick);
  g.OnClick = nullptr;
  if (giu) {
    // Going down, the swaps start from the bottom of the block: for rows 3 to 5 they are 5-6, 4-5,
    // 3-4, which carries old row 6 up to 3 and leaves the block in order at 4 to 6. From the top,
    // one row would be carried down through the others instead.
    for (int i = r; i >= b; --i)
      if (i < ultima) qpschedaRighe::ScambiaConSuccessiva(g, i);
    if (r < ultima) g.Row = r + 1;
  } else {
    // The mirror case starts from the top: for rows 3 to 5, old row 2 is passed down to 5 and the
    // block ends at 2 to 4.
    for (int i = b; i <= r; ++i)
      if (i > 1) qpschedaRighe::ScambiaConSuccessiva(g, i - 1);
    if (r > 1) g.Row = r - 1;
  }
  g.OnClick = clic;
  // The handler was off while the row changed, so the buttons are set here for the new position.
  f.SpeedButton_Su.Enabled = g.Row > 1;
  f.SpeedButton_Giu.Enabled = g.Row < ultima;
  f.Cambiato = true;
  AggiornaRigaScheda(f);
  g.Changed();
}

void OrdinaGrigliaScheda(TFormScheda& f) {
  TStringGrid& g = f.JvSg;
  const int c = g.Col;
  if (c < 0 || c >= kColonneScheda) return;
  const int n = UltimaRigaUsata(g);
  // Both ways out come before the wait message, so no return can leave it on the screen.
  if (n == 0 || OrdinamentoRinunciato(n)) return;
  MostraAttesa("Ordino Tabella");
  // Sorting the same column again flips the direction; a different column keeps the direction in
  // force.
  if (c == f.ColonnaOrdinata) f.OrdineInverso = !f.OrdineInverso;
  f.ColonnaOrdinata = c;
  std::vector<qpschedaRighe::Chiave> chiavi(n);
  // Keys are worked out once per row, not at each comparison; chiavi[i] belongs to grid row i + 1.
  for (int r = 1; r <= n; ++r) chiavi[r - 1] = qpschedaRighe::ChiaveCella(g, c, r);
  std::vector<int> ordine(n);
  for (int i = 0; i < n; ++i) ordine[i] = i;
  // One stable sort: equal rows keep their order in either direction.
  const bool inverso = f.OrdineInverso;
  std::stable_sort(ordine.begin(), ordine.end(), [&chiavi, inverso](int a, int b) {
    // The inverse order swaps the arguments and does not negate the result: negating would make
    // two equal rows each come before the other, which breaks the comparison's contract.
    return inverso ? qpschedaRighe::Prima(chiavi[b], chiavi[a]) : qpschedaRighe::Prima(chiavi[a], chiavi[b]);
  });
  // With keys 30, 10, 20 the order is {1, 2, 0}: row 1 takes old row 2, row 2 old row 3 and row 3
  // old row 1.
  g.MoveRows(1, ordine);
  ChiudiAttesa();
  g.Changed();
}

void ConvertiImportiScheda(TFormScheda& f, bool inEuro) {
  TStringGrid& g = f.JvSg;
  // A net count: a conversion to euro followed by one back to lire returns it to its earlier
  // value.
  f.Conversioni += inEuro ? 1 : -1;
  const int codice = qpschedaRighe::Formato();
  auto converti = [inEuro](double x) { return inEuro ? ConvertiInEuro(x) : ConvertiInLire(x); };
  const int n = UltimaRigaUsata(g);
  bool errore = false;
  for (int r = 1; r <= n; ++r)
    for (int c : {csEntrate, csUscite}) {
      const std::string& testo = g.Cells(c, r);
      if (TestoVuoto(testo)) continue;
      double v = 0;
      // A text that is no number stays as typed, and is told once below.
      if (!ConvertiTestoNumero(TogliSpazi(testo), v, codice)) {
        errore = true;
        continue;
      }
      g.Cells(c, r) = FormattaNumero(codice, true, converti(v));
    }
  // The carried-over totals are converted with the rows, and before the recalculation, so that it
  // does not mix two currencies.
  f.EntratePrec = converti(f.EntratePrec);
  f.UscitePrec = converti(f.UscitePrec);
  CalcolaTotaliScheda(f, n, false);
  SegnalaDatiErrati(errore, "");
}

// ---------------------------------------------------------------------------------------------
// The window's handlers of typing and row tools

void TFormScheda::CollegaRighe() {
  // To be run once per window: the prefix list and the popup menu are only appended to, so a
  // second call would show their entries twice.
  JvSg.OnKeyDown = Evento(this, &TFormScheda::JvSgKeyDown);
  JvSg.OnDblClick = Evento(this, &TFormScheda::GruppiClick);
  JvSg.PopupMenu = &PopupMenu1;
  ComboBox1.Style = ComboBox2.Style = csDropDownList;
  ComboBox1.Sorted = ComboBox2.Sorted = true;
  ComboBox1.DropDownCount = ComboBox2.DropDownCount = 22;
  ComboBox1.OnSelect = Evento(this, &TFormScheda::ComboBox1Select);
  ComboBox2.OnSelect = Evento(this, &TFormScheda::ComboBox2Select);
  Label_CodEnt.OnClick = Label_CodUsc.OnClick = Evento(this, &TFormScheda::SceltaClick);
  ComboBox_Pref.OnChange = Evento(this, &TFormScheda::ComboBox_PrefChange);
  for (const char* p : {"!", "#", "$", "%", "&", "*", "+", "-", "--->", "-->", "->", "/", "<", "=", "?", "@", "^", "~"})
    ComboBox_Pref.Items.Add(p);
  auto voce = [this](const char* caption, void (TFormScheda::*fn)(TObject*)) {
    PopupMenu1.Items.Add(caption, Evento(this, fn));
  };
  voce("Scegli Codice Movimento", &TFormScheda::SceltaClick);
  voce("Tabella delle Registrazioni Standard", &TFormScheda::TabClick);
  voce("Cancella la Riga attiva", &TFormScheda::CancellaClick);
  voce("Cancella Tutte le righe", &TFormScheda::CancellaTutteClick);
  voce("Duplica la Riga attiva", &TFormScheda::DuplicaClick);
  voce("Ordina per ...", &TFormScheda::OrdinaClick);
  AggiungiVociTrasferimento(*this);
}

void TFormScheda::JvSgKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Both keys confirm the cell; only Enter also asks for the cursor to move on.
  if (Key == VK_RETURN || Key == VK_TAB) ConfermaCellaScheda(*this, Key == VK_RETURN);
}

void TFormScheda::GruppiClick(TObject*) {
  // The grid's double click arrives here too, so it works only while the groups button is visible
  // and never on the heading row.
  if (!ToolButton_Gruppi.Visible || JvSg.Row < 1 || qpschedaRighe::Bloccata(*this)) return;
  qpschedaRighe::UsaCodiceScelto(*this, ScegliGruppoCodici(false, true, false));
}

void TFormScheda::SceltaClick(TObject*) {
  if (JvSg.Row < 1 || qpschedaRighe::Bloccata(*this)) return;
  qpschedaRighe::UsaCodiceScelto(*this, ScegliCodiceMovimento(false, true, false));
}

void TFormScheda::ComboBox1Select(TObject*) {
  // The flag must match the combo, false for payments here and true for receipts in
  // ComboBox2Select. ImpostaCodiceRiga makes the lock check itself.
  const std::string codice = TrovaCodiceDescrizione(ComboBox1.Text, false);
  if (!codice.empty()) ImpostaCodiceRiga(*this, codice);
}

void TFormScheda::ComboBox2Select(TObject*) {
  const std::string codice = TrovaCodiceDescrizione(ComboBox2.Text, true);
  if (!codice.empty()) ImpostaCodiceRiga(*this, codice);
}

void TFormScheda::TabClick(TObject*) { ApplicaRegistrazioneStandard(*this); }
void TFormScheda::CancellaClick(TObject*) { CancellaRigaScheda(*this); }
void TFormScheda::CancellaTutteClick(TObject*) { CancellaTutteRigheScheda(*this); }
void TFormScheda::DuplicaClick(TObject*) { DuplicaRigaScheda(*this); }
void TFormScheda::OrdinaClick(TObject*) { OrdinaGrigliaScheda(*this); }
void TFormScheda::SuClick(TObject*) { SpostaRigheScheda(*this, false); }
void TFormScheda::GiuClick(TObject*) { SpostaRigheScheda(*this, true); }
void TFormScheda::CercaClick(TObject*) { CercaFraseJvGriglia(true, JvSg, 1, UltimaRigaUsata(JvSg)); }
void TFormScheda::CercaSuccClick(TObject*) { CercaFraseJvGriglia(false, JvSg, 1, UltimaRigaUsata(JvSg)); }
void TFormScheda::EuroClick(TObject*) { ConvertiImportiScheda(*this, true); }
void TFormScheda::LireClick(TObject*) { ConvertiImportiScheda(*this, false); }

void TFormScheda::RiportaClick(TObject*) {
  const int r = JvSg.Row;
  if (r < 1 || qpschedaRighe::Bloccata(*this)) return;
  const std::string voce = ComboBox2.ItemIndex >= 0 ? ComboBox2.Text() : ComboBox1.ItemIndex >= 0 ? ComboBox1.Text()
                                                                                                   : std::string();
  // Trimming the joined text drops the three separating spaces when the annotation was blank or no
  // description is selected.
  JvSg.Cells(csAnnotazione, r) = TogliSpazi(std::string(JvSg.Cells(csAnnotazione, r)) + "   " + TogliParentesiQuadre(voce));
  Cambiato = true;
}

void TFormScheda::ComboBox_PrefChange(TObject*) {
  Button_Pref.Enabled = Button_TogliPref.Enabled = TestoNonVuoto(ComboBox_Pref.Text);
}

void TFormScheda::PrefClick(TObject*) {
  const int r = JvSg.Row;
  if (r < 1 || qpschedaRighe::Bloccata(*this)) return;
  JvSg.Cells(csAnnotazione, r) = ComboBox_Pref.Text() + " " + std::string(JvSg.Cells(csAnnotazione, r));
  // The annotation changed: leaving must not drop it unasked.
  Cambiato = true;
  JvSg.SetFocus();
}

void TFormScheda::TogliPrefClick(TObject*) {
  const int r = JvSg.Row;
  if (r < 1 || qpschedaRighe::Bloccata(*this)) return;
  const std::string prefisso = ComboBox_Pref.Text;
  std::string a = JvSg.Cells(csAnnotazione, r);
  // An empty prefix would match any annotation, so it is excluded explicitly.
  if (!prefisso.empty() && a.compare(0, prefisso.size(), prefisso) == 0) {
    a.erase(0, prefisso.size());
    // Drops the spaces left behind the prefix: "!  Saldo" becomes "Saldo". When nothing but spaces
    // remains, the whole text is erased.
    a.erase(0, a.find_first_not_of(' ') == std::string::npos ? a.size() : a.find_first_not_of(' '));
    JvSg.Cells(csAnnotazione, r) = a;
    Cambiato = true;
  }
  JvSg.SetFocus();
}

void TFormScheda::SommaRiga() {
  if (!CheckBox_Somma.Checked || JvSg.Row < 1) return;
  const int codice = qpschedaRighe::Formato();
  // A blank counts as 0 without going through the reader that warns, so an empty cell raises no
  // message.
  auto leggi = [codice](const std::string& t) { return TestoVuoto(t) ? 0.0 : LeggiNumeroAvvisa(t, codice); };
  // A running balance over the visited rows: 100 in the box and a payment of 30 give 70.
  const double v = leggi(Edit_Somma.Text) + leggi(JvSg.Cells(csEntrate, JvSg.Row)) - leggi(JvSg.Cells(csUscite, JvSg.Row));
  Edit_Somma.Text = FormattaNumero(codice, true, v);
}

void TFormScheda::PulisciSommaClick(TObject*) { Edit_Somma.Text = ""; }

void TFormScheda::CalcolClick(TObject*) {
  const int c = JvSg.Col, r = JvSg.Row;
  if (r < 1 || qpschedaRighe::Bloccata(*this)) return;
  // In the code and annotation columns the result is appended after a space. Elsewhere the cell's
  // value is handed to the calculator and replaced by the result. A blank or unchanged result
  // returns before the card is marked as changed.
  if (c == csCodice || c == csAnnotazione) {
    const std::string esito = MostraCalcolatrice("", true);
    if (TestoVuoto(esito)) return;
    JvSg.Cells(c, r) = std::string(JvSg.Cells(c, r)) + " " + esito;
  } else {
    const std::string prima = JvSg.Cells(c, r);
    const std::string esito = MostraCalcolatrice(prima, true);
    if (esito == prima) return;
    JvSg.Cells(c, r) = esito;
  }
  // A result put into the card is a change like any typed one.
  Cambiato = true;
}

void TFormScheda::CodiciClick(TObject*) {
  ApriCodiciMovimento(false);
  // The refill comes after the codes window, so the combos show the list as that window left it.
  CaricaComboCodiciScheda(*this);
}
