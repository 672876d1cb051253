/*
 * Keeps the free-length notes of archive elements and lets the user read, edit, copy and print
 * them. Each element's lines are cut into pieces held as a chain of fixed-size records in a text
 * file, while a key file gives the first record for each code. Saving takes the archive's
 * exclusive slot, opens a posting, rewrites the chain and touches the key only if the first record
 * changed; reading just follows the chain. The window loads the lines when it opens, passes them
 * to that same save on OK and gives the caller back a short summary.
 */
#include "masterdata/qoArNote.h"
#include "common/qoServizi.h"

#include <algorithm>
#include <set>

#include "archive/qoArcEle.h"
#include "archive/qoCatena.h"
#include "archive/qoglArch.h"
#include "common/qoCornice.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobal.h"
#include "common/qoRegistraz.h"
#include "common/qoTabell.h"
#include "common/qolibNum.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "masterdata/qoArNoteForm.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

RecStatoArNote ArNote;

void AzzeraStatoArNote() { ArNote = RecStatoArNote{}; }
QOR_AZZERAMENTO(kAzzeraDopoPreferenze, AzzeraStatoArNote);

namespace qoArNote {
namespace {
// Serves two purposes: as a record number it means "no record", and as a code it is the first one
// that is refused.
constexpr int32_t kNessuno = NessunRecordCatena;

// Archive 7 gives "007" and so "Note_007.key"; a null archive counts as number 0.
std::string NumeroArchivio(const RecArchivio* a) { return FormattaInteroZeri(a ? a->NUMARCH : 0, 3); }

// Opens an existing file, two tries.
bool ApriEsistente(TQorFile& f, const std::string& percorso, int dimensione) {
  for (int i = 0; i < 2; ++i) {
    if (f.OpenReadWrite(percorso, dimensione)) return true;
  }
  ControllaIoLettura("");
  return false;
}

// On a failed read r is left as it was, so callers must test the result before using it.
bool LeggiNota(TQorFile& f, int32_t n, RecNota& r) {
  TRecBuf b(DIM_NOTA);
  if (!f.ReadAt(n, b.Data())) return false;
  LeggiRecordTabella(b, r, kCampiNota);
  return true;
}

// Gives no result to test: SalvaNoteElemento catches EInOutError around the whole rewrite instead.
void ScriviNota(TQorFile& f, int32_t n, const RecNota& r) {
  TRecBuf b(DIM_NOTA);
  ScriviRecordTabella(r, b, kCampiNota);
  f.CheckedWriteAt(n, b.Data());
}

struct Pezzo {
  std::string testo;
  // True on the last piece of a line, which is how the reader knows where to break.
  bool fine;
};

// A line of 100 characters becomes pieces of 42, 42 and 16, and only the third is marked as the
// end. One of exactly 84 gives two pieces, the second marked, with no empty piece after it.
std::vector<Pezzo> Pezzi(const std::vector<std::string>& righe) {
  std::vector<Pezzo> p;
  for (const std::string& r : righe) {
    // The loop below does not run for an empty line, so without this piece blank lines would
    // vanish from the notes.
    if (r.empty()) p.push_back({"", true});
    for (size_t i = 0; i < r.size(); i += DIM_PEZZO_NOTA)
      p.push_back({r.substr(i, DIM_PEZZO_NOTA), i + DIM_PEZZO_NOTA >= r.size()});
  }
  return p;
}
}  // namespace
}  // namespace qoArNote

std::string PercorsoNoteChiave(const RecArchivio* archivio) {
  return UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), "Note_" + qoArNote::NumeroArchivio(archivio) + ".key");
}

std::string PercorsoNoteTesto(const RecArchivio* archivio) {
  return UnisciPercorso(RisolviCartella(Cartelle.CartellaArchivi), "Note_" + qoArNote::NumeroArchivio(archivio) + ".rec");
}

// The name carries no archive number: a text copied from one archive's notes can be pasted into
// another's.
std::string PercorsoAppuntiNote() { return UnisciCartellaPdf("App_Note.tmp"); }

std::vector<std::string> LeggiRigheNote(const RecArchivio* archivio, int32_t codice) {
  std::vector<std::string> righe;
  const std::string chiave = PercorsoNoteChiave(archivio);
  // No key file simply means that nothing has been saved yet, so no message is given.
  if (!FileExists(chiave)) return righe;
  const int32_t primo = LeggiChiaveCatena(chiave, codice, false, 0, "LeggiNote");
  if (primo < 1 || primo >= qoArNote::kNessuno) return righe;
  const std::string testo = PercorsoNoteTesto(archivio);
  TQorFile f;
  // By now the key has named a first record, so a text file that will not open is an error the
  // user is told about, unlike a missing key file.
  if (!f.OpenRead(testo, DIM_NOTA) && !f.OpenRead(testo, DIM_NOTA)) {
    ControllaIoLettura("");
    MostraErrore("File [" + testo + "] non trovato");
    return righe;
  }
  const int64_t dim = f.Size();
  std::string riga;
  RecNota r;
  // A damaged chain that comes back on itself stops after as many records as the file holds.
  int64_t passi = 0;
  // Record 0 never belongs to a chain, and the end mark lies beyond the file, so both bounds stop
  // the walk as well as a damaged link.
  for (int32_t n = primo; n > 0 && n < dim && passi <= dim; ++passi) {
    // An unreadable record ends the walk, but the lines gathered so far are still returned.
    if (!qoArNote::LeggiNota(f, n, r)) break;
    riga += r.Testo;
    if (r.FineRiga) {
      righe.push_back(riga);
      riga.clear();
    }
    n = r.Succ;
  }
  // A chain cut short in the middle of a line still yields the part that was read.
  if (!riga.empty()) righe.push_back(riga);
  return righe;
}

void LeggiNoteElemento(int32_t codice, const RecArchivio* archivio, TMemo& testo) {
  testo.Lines.Clear();
  for (const std::string& r : LeggiRigheNote(archivio, codice)) testo.Lines.Add(r);
}

// The length is tested before a line is added, so the result can pass 100: at 90 characters a line
// of 60 still goes in whole and makes 151, and the following ones are left out.
std::string SommarioNote(const std::vector<std::string>& righe) {
  std::string s = "§";
  for (const std::string& r : righe)
    if (s.size() < 100) s += " " + TogliSpazi(r);
  return s;
}

bool ScriviChiaveNote(const RecArchivio* archivio, int32_t codice, int32_t primo) {
  // Counts as success although nothing is written; SalvaNoteElemento refuses such codes before
  // getting this far.
  if (codice >= qoArNote::kNessuno) return true;
  return ScriviChiaveCatena(PercorsoNoteChiave(archivio), codice, primo, "Note", "ScriviChiaveNote");
}

namespace qoArNote {

// The notes written as the element's chain (its old records first, then appended ones) and its key;
// false, told, when a file could not be written.
bool ScriviNoteElemento(const RecArchivio* archivio, int32_t codice, const std::vector<std::string>& righe,
                        int32_t vecchio, const std::string& chiave, const std::string& testo) {
  // Empty means no lines at all; a single blank line is still a note and is stored as one piece.
  if (righe.empty()) {
    // An emptied text removes the notes.
    if (vecchio == kNessuno) return true;
    // Only the key is reset. The old records stay in the text file with nothing pointing to them.
    if (ScriviChiaveNote(archivio, codice, kNessuno)) return true;
    MostraErrore("Impossibile salvare le note nel file \"" + chiave + "\"");
    return false;
  }
  TQorFile f;
  if (!FileExists(testo)) {
    // Record 0 is filled at once, so the first appended piece gets number 1; a chain starting at 0
    // would read as no notes.
    TRecBuf zero(DIM_NOTA);
    if ((!f.Create(testo, DIM_NOTA) && !f.Create(testo, DIM_NOTA)) || !f.WriteAt(0, zero.Data())) {
      ControllaIoScrittura("SalvaNote");
      MostraErrore("File [" + testo + "] non trovato");
      return false;
    }
  } else if (!ApriEsistente(f, testo, DIM_NOTA)) {
    MostraErrore("File [" + testo + "] non trovato");
    return false;
  }
  // Counted in records, so it is also the number that the next appended record will get.
  int64_t dim = f.Size();
  const std::vector<Pezzo> pezzi = Pezzi(righe);
  int32_t primo = kNessuno, prec = kNessuno;
  // A first record outside the file is ignored, and the whole text is then appended as a new
  // chain.
  int32_t cur = vecchio > 0 && vecchio < dim ? vecchio : kNessuno;
  std::set<int32_t> riusati;
  RecNota r;
  // Take an old chain 3, 7 in a file of 10 records and four pieces to store: two go into 3 and 7,
  // the others become 10 and 11, and 7 is relinked to 10. The first record is still 3, so the key
  // need not change.
  for (size_t i = 0; i < pezzi.size(); ++i) {
    const bool ultimo = i + 1 == pezzi.size();
    // The old chain is reused while it lies inside the file and has not come back on itself.
    if (cur > 0 && cur < dim && !riusati.count(cur) && LeggiNota(f, cur, r)) {
      riusati.insert(cur);
      // Kept aside before the record is written over, since it leads to the next old record to
      // reuse.
      const int32_t succ = r.Succ;
      r.Testo = pezzi[i].testo;
      r.FineRiga = pezzi[i].fine ? 1 : 0;
      // Cuts the chain after the last piece; without it a shortened text would run on into its old
      // remainder. Earlier pieces keep their old link, which the append branch corrects if the old
      // chain runs out.
      if (ultimo) r.Succ = kNessuno;
      ScriviNota(f, cur, r);
      if (primo == kNessuno) primo = cur;
      prec = cur;
      cur = succ;
      continue;
    }
    const int32_t nuovo = static_cast<int32_t>(dim++);
    r = RecNota{};
    r.Testo = pezzi[i].testo;
    r.FineRiga = pezzi[i].fine ? 1 : 0;
    // The new record is written before the previous one is linked to it, so a link never leads to
    // a record not yet there.
    ScriviNota(f, nuovo, r);
    if (prec != kNessuno) {
      RecNota p;
      if (LeggiNota(f, prec, p)) {
        p.Succ = nuovo;
        ScriviNota(f, prec, p);
      }
    } else {
      primo = nuovo;
    }
    prec = nuovo;
    // Once one piece has been appended, all the following ones are appended too.
    cur = kNessuno;
  }
  f.Close();
  // Checked after the close, so that an error raised while closing counts as well.
  if (!ControllaIoScrittura("SalvaNote")) {
    MostraErrore("Impossibile salvare le note nel file \"" + testo + "\"");
    return false;
  }
  if (primo != vecchio && !ScriviChiaveNote(archivio, codice, primo)) {
    MostraErrore("Impossibile salvare le note nel file \"" + chiave + "\"");
    return false;
  }
  return true;
}

}  // namespace qoArNote

bool SalvaNoteElemento(const RecArchivio* archivio, int32_t codice, const std::vector<std::string>& righe,
                       std::string& sommario) {
  // Filled in before any check, so it holds the new summary even when the save fails; callers
  // should use it only on true.
  sommario = SommarioNote(righe);
  const std::string chiave = PercorsoNoteChiave(archivio);
  const std::string testo = PercorsoNoteTesto(archivio);
  if (codice >= qoArNote::kNessuno || !ChiaveCatenaScrivibile(chiave, codice)) {
    MostraErrore("Codice interno fuori intervallo");
    return false;
  }
  // Text and key under one exclusive slot: another station must not append between our records.
  BloccoSlot blocco(TrovaNumeroBlocco(archivio));
  if (!blocco.Preso) {
    MostraErrore("Le note non sono state salvate: l'archivio è in uso su un'altra postazione. Riprovare più tardi.");
    return false;
  }
  // Read only once the slot is held: a value taken earlier could already have been replaced by
  // another station's save.
  const int32_t vecchio = LeggiChiaveCatena(chiave, codice, false, 0, "LeggiNote");
  // Old records are written over in place and the key may change with them: one posting, so a
  // kill or a power cut leaves the element's whole old notes or the whole new ones.
  TRegistrazione reg("Salvataggio delle note dell'elemento " + std::to_string(codice));
  if (!reg.Attiva()) {
    // Told why by the posting; and what was not saved.
    MostraErrore("Impossibile salvare le note nel file \"" + testo + "\"");
    return false;
  }
  bool ok = false;
  try {
    ok = qoArNote::ScriviNoteElemento(archivio, codice, righe, vecchio, chiave, testo);
  } catch (const EInOutError& e) {
    // A full disk or a failing read: the posting takes back what was written.
    reg.Annulla();
    // Puts the caught error code back where ControllaIoScrittura looks for it.
    SetIOResult(e.ErrorCode);
    ControllaIoScrittura("SalvaNote");
    MostraErrore("Impossibile salvare le note nel file \"" + testo + "\"");
    return false;
  }
  if (!ok) {
    // The user has already been told by ScriviNoteElemento, so here the changes are only undone.
    reg.Annulla();
    return false;
  }
  if (!reg.Conferma()) {
    // Told why and undone by the posting: the stored notes are as they were.
    MostraErrore("Impossibile salvare le note nel file \"" + testo + "\"");
    return false;
  }
  return true;
}

std::string TestoAvvisoNote(const std::string& campoNote) {
  const size_t p = campoNote.find('#');
  if (p == std::string::npos) return "";
  // Skips the mark and the letter after it: "§ x #A Fragile" gives "ATTENZIONE!  Fragile", with at
  // most 200 characters of text. When "#" is the last character, p + 2 lies past the end and
  // substr would throw, hence the min.
  return "ATTENZIONE!  " + CopiaTesto(TogliSpazi(campoNote.substr(std::min(campoNote.size(), p + 2))), 1, 200);
}

// ---------------------------------------------------------------------------------------------
// The window

namespace qoArNote {

using F = TFormArNote;
constexpr DatiFinestra kFinestra{.Nome = "FormArNote", .Caption = "Note", .Larghezza = 560, .Altezza = 400,
                                 .Posizione = poScreenCenter};
constexpr auto kAvviso = [](TLabel& l) {
  l.Font.Style = fsBold;
  l.Font.Color = clRed;
};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::RichEdit1>().Allinea(alClient).Con([](TRichEdit& r) { r.ScrollBars = ssVertical; }),
    Ctrl<&F::BitBtn1>("OK", 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Salva le Note ed esce")
        .Clic<&F::BitBtn1Click>(),
    Ctrl<&F::Button_Copia>("Copia in", 94, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Copia in Appunti")
        .Clic<&F::Button_CopiaClick>(),
    Ctrl<&F::Button_Incolla>("Incolla da", 180, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Incolla da Appunti")
        .Clic<&F::Button_IncollaClick>(),
    Ctrl<&F::Button_Stampa>("Stampa", 266, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Stampa le Note")
        .Clic<&F::Button_StampaClick>(),
    Ctrl<&F::Button_Frasi>("Frasi", 352, 8, kLarghezzaBottone, kAltezzaBottone)
        .Suggerisce("Visualizza la tabella con delle frasi di default")
        .Clic<&F::Button_FrasiClick>(),
    Ctrl<&F::BitBtn2>("Annulla", 438, 8, kLarghezzaBottone, kAltezzaBottone).Suggerisce("Esce senza salvare le Note"),
    Ctrl<&F::Label1>("A V V I S O").Nascosta().Con(kAvviso),
    Ctrl<&F::Label2>("A V V I S O").Nascosta().Con(kAvviso),
};

}  // namespace qoArNote

TFormArNote::TFormArNote() : TForm("TFormArNote") {
  // OK is no default button: Enter starts a new line of the notes.
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &BitBtn2});
  DisponiFinestra(*this, qoArNote::kFinestra, qoArNote::kControlli);
}

// Leaves only the closing button, so no save can start from a warning. The button is centred first
// because both labels take their place from it, 10 away on either side.
void TFormArNote::ImpostaAvviso() {
  RichEdit1.ReadOnly = true;
  for (TButton* b : {&BitBtn1, &Button_Copia, &Button_Incolla, &Button_Stampa, &Button_Frasi}) b->Visible = false;
  BitBtn2.Caption = "Chiudi";
  BitBtn2.Left = (Panel1.Width - BitBtn2.Width) / 2;
  Label1.Visible = Label2.Visible = true;
  Label1.SetBounds(BitBtn2.Left - 110, BitBtn2.Top + 6, 100, 13);
  Label2.SetBounds(BitBtn2.Left + BitBtn2.Width + 10, BitBtn2.Top + 6, 100, 13);
  ActiveControl = &BitBtn2;
}

void TFormArNote::BitBtn1Click(TObject*) {
  std::vector<std::string> righe;
  for (int i = 0; i < RichEdit1.Lines.Count(); ++i) righe.push_back(RichEdit1.Lines[i]);
  // A failed save keeps the window open with the text typed.
  if (!SalvaNoteElemento(Archivio, Codice, righe, Sommario)) return;
  // Tells MostraNoteElemento that Sommario is valid and replaces the field's value.
  Salvato = true;
  ModalResult = mrOk;
}

void TFormArNote::Button_CopiaClick(TObject*) {
  TQorTextFile f;
  bool ok = f.CreateAside(PercorsoAppuntiNote());
  // The first failed write ends the loop and also skips the Commit, so a partial copy is never
  // confirmed.
  for (int i = 0; ok && i < RichEdit1.Lines.Count(); ++i) ok = f.WriteLine(RichEdit1.Lines[i]);
  ok = ok && f.Commit();
  if (!ok) f.Close();
  ControllaIoScrittura("CopiaNote");
}

void TFormArNote::Button_IncollaClick(TObject*) {
  TQorTextFile f;
  if (!FileExists(PercorsoAppuntiNote()) || !f.OpenRead(PercorsoAppuntiNote())) return;
  // Pasting replaces the whole text instead of inserting at the cursor; the clear waits until the
  // file is open, so a missing copy leaves the notes untouched.
  RichEdit1.Lines.Clear();
  std::string riga;
  while (f.ReadLine(riga)) RichEdit1.Lines.Add(riga);
}

void TFormArNote::Button_StampaClick(TObject*) { RichEdit1.Print("Stampa"); }

void TFormArNote::Button_FrasiClick(TObject*) {
  std::string valore;
  ApriTabella("Annotazioni", "TabNote_" + qoArNote::NumeroArchivio(Archivio), "", false, true, true, -1, valore);
  if (TestoVuoto(valore)) return;
  const std::string frase = " " + valore + " ";
  // Removed first, so that the phrase takes the place of the selected text.
  RichEdit1.ClearSelection();
  std::string t = RichEdit1.Text;
  // The position is held between 0 and the length of the text, since insert throws beyond the end.
  const size_t p = std::min<size_t>(static_cast<size_t>(std::max(0, RichEdit1.SelStart)), t.size());
  t.insert(p, frase);
  RichEdit1.Text = t;
  // Puts the cursor after the phrase: "abc" inserted at 5 counts 5 characters with its two spaces,
  // so the cursor goes to 10.
  RichEdit1.SelStart = static_cast<int>(p + frase.size());
}

void MostraNoteElemento(const std::string& nome, const std::string& campoNote, const RecArchivio* archivio,
                        std::string& risultato, bool avviso, int32_t codice) {
  // Set before anything can return, so the caller gets its own value back unless a save succeeds.
  risultato = campoNote;
  ArNote.Archivio = archivio;
  if (avviso) {
    const std::string testo = TestoAvvisoNote(campoNote);
    // Without an archive there is no setting to consult, and the warning uses the read-only
    // window.
    const int modo = archivio ? archivio->DAT.TpVisMessNote : 1;
    if (modo == 0) return;
    if (modo == 2) {
      MostraMessaggio(testo);
      return;
    }
    if (modo == 3) {
      MostraMessaggioOk("Avviso", testo, false);
      return;
    }
  }
  TFormArNote f;
  f.Archivio = archivio;
  f.Codice = codice;
  // The text comes from the stored records, not from campoNote, which holds only the summary.
  LeggiNoteElemento(codice, archivio, f.RichEdit1);
  f.Caption = "Note di : " + nome;
  if (archivio) f.RichEdit1.Color = TrovaColoreArchivio(archivio->TipoArc7, true);
  if (avviso)
    f.ImpostaAvviso();
  else
    f.ActiveControl = &f.RichEdit1;
  f.ShowModal();
  if (f.Salvato) risultato = TogliSpazi(f.Sommario);
}
