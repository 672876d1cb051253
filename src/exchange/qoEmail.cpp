/*
 * Runs the e-mail window: it lays out the form, fills it from arguments, saved files or an
 * archive's addresses, and hands the message over in one of three ways. The opening functions at
 * the end build a local form, fill it and pass it to Mostra, which restores the last way of
 * sending, shows the form modally and returns Risultato. Inside the window the send button goes
 * through InviaEmail, which reads the controls directly and reports its own failures. The
 * attachments memo is the sole list of attachments, and the global EmailDoc carries copy addresses
 * from a loaded file to the openings.
 */
#include "exchange/qoEmail.h"

#include <algorithm>

#include "archive/qoArcEle.h"
#include "archive/qoParUlt.h"
#include "archive/qoParUltVendite.h"
#include "archive/qoServAnag.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qoScNfil.h"
#include "common/qoTabell.h"
#include "common/qoUrl.h"
#include "common/qoUtilGr.h"
#include "common/qolibTxt.h"
#include "documents/qoSysFat.h"
#include "exchange/qoEditor.h"
#include "exchange/qoEmailForm.h"
#include "exchange/qoScriviLett.h"
#include "platform/os/Mail.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"

namespace qoEmail {
namespace {
using F = TFormEmail;
// Heights of the recipients group with one row and with two. Their difference, 25 pixels, is what
// ImpostaModoElenco moves the controls below by.
constexpr int kAltoDest = 42, kAltoDestElenco = 67;
constexpr DatiFinestra kFinestra{.Nome = "FormEmail", .Caption = "Gestore di Posta Elettronica", .Larghezza = 700,
                                 .Altezza = 470, .Posizione = poScreenCenter};
constexpr const char* kHintRubrica = "Visualizza la Rubrica con gli indirizzi";
// Each row ties a member of the form to its caption, bounds and, where needed, hint and handler;
// the constructor applies the whole table. Positions are relative to the parent, which is why rows
// moved onto Panel1 with Su start again from small coordinates.
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::GroupBox_Dest>("  Destinatari ", 4, 4, 692, kAltoDest),
    Ctrl<&F::Label_A>("A ", 8, 19, 16, 13),
    Ctrl<&F::Edit_A>(nullptr, 26, 16, 180, 21).Suggerisce("Destinatario dell'email"),
    Ctrl<&F::Button_RubA>("...", 208, 16, 22, 21).Suggerisce(kHintRubrica).Clic<&F::Button_RubClick>(),
    Ctrl<&F::Label_Cc>("Cc", 238, 19, 18, 13),
    Ctrl<&F::Edit_Cc>(nullptr, 258, 16, 180, 21).Suggerisce("Destinatario visibile di una copia carbone dell'email"),
    Ctrl<&F::Button_RubCc>("...", 440, 16, 22, 21).Suggerisce(kHintRubrica).Clic<&F::Button_RubClick>(),
    Ctrl<&F::Label_Ccn>("Ccn", 468, 19, 24, 13),
    Ctrl<&F::Edit_Ccn>(nullptr, 494, 16, 170, 21)
        .Suggerisce("Destinatario NON visibile di una copia carbone dell'email"),
    Ctrl<&F::Button_RubCcn>("...", 666, 16, 22, 21).Suggerisce(kHintRubrica).Clic<&F::Button_RubClick>(),
    Ctrl<&F::GroupBox_Ogg>(" Oggetto ", 4, 50, 692, 44),
    Ctrl<&F::Edit_Ogg>(nullptr, 8, 16, 560, 21),
    Ctrl<&F::Button_Ogg>("...", 570, 16, 22, 21).Clic<&F::Button_OggClick>(),
    Ctrl<&F::Button_Leggi>("Leggi", 600, 14, 84, 25)
        .Suggerisce("Consente di leggere da disco l'oggetto e il testo dell'email precedentemente salvati")
        .Clic<&F::Button_LeggiClick>(),
    Ctrl<&F::GroupBox_Testo>(" Testo email ", 4, 98, 692, 200),
    Ctrl<&F::Editor_TestoEmail>(nullptr, 8, 16, 676, 176).Con([](TRichEdit& e) {
      e.Font.Name = "Arial";
      e.Font.Size = 10;
      e.WordWrap = true;
      e.ScrollBars = ssVertical;
    }),
    Ctrl<&F::GroupBox_All>(" Allegati ", 4, 302, 692, 110),
    Ctrl<&F::AttachmentMemo>(nullptr, 8, 16, 420, 86).Con([](TMemo& m) { m.ScrollBars = ssBoth; }),
    Ctrl<&F::Button_Aggiungi>("Aggiungi", 434, 16, 80, 25)
        .Suggerisce("Consente di selezionare un allegato da aggiungere all'email")
        .Clic<&F::Button_AggiungiClick>(),
    Ctrl<&F::Button_Anteprima>("Anteprima", 434, 46, 80, 25).Suggerisce("Visualizza l'allegato").Clic<&F::Button_AnteprimaClick>(),
    Ctrl<&F::RadioGroup1>(" Tipo invio ", 520, 12, 164, 44)
        .Con([](TRadioGroup& g) {
          // The order is a contract: index 0, 1 and 2 are tested as numbers in InviaEmail and
          // AggiornaAllegati and kept in UltDocumenti.EmailTipoInvio. Reordering the entries would
          // change the meaning of a remembered choice.
          for (const char* s : {"Mail", "Shell", "Mapi"}) g.Items.Add(s);
          g.Columns = 3;
          // Stays locked until "Cambia tipo invio" is ticked, so the way of sending is not changed
          // by a stray click.
          g.Enabled = false;
        })
        .Al<&TRadioGroup::OnClick, &F::RadioGroup1Click>(),
    Ctrl<&F::CheckBox1>("Cambia tipo invio", 522, 66, 150, 17).Al<&TCheckBox::OnClick, &F::CheckBox1Click>(),
    Ctrl<&F::Button_Invia>("Invia", 8, 10, 80, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Richiama il gestore di email predefinito per effettuare l'invio")
        .Clic<&F::Button_InviaClick>(),
    Ctrl<&F::Button_Annulla>("Annulla", 94, 10, 80, 25).Su<&F::Panel1>().Clic<&F::Button_AnnullaClick>(),
    Ctrl<&F::Button_Salta>("Salta", 180, 10, 80, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Salta l'invio di questa email e passa alla successiva")
        .Clic<&F::Button_SaltaClick>(),
    Ctrl<&F::Button_Modelli>("Modelli", 266, 10, 80, 25).Su<&F::Panel1>().Clic<&F::Button_ModelliClick>(),
    Ctrl<&F::Button_Salva>("Salva", 352, 10, 80, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Consente di salvare su disco l'oggetto e il testo dell'email ")
        .Clic<&F::Button_SalvaClick>(),
    Ctrl<&F::Button_Default>("Default", 438, 10, 80, 25)
        .Su<&F::Panel1>()
        .Suggerisce("Salva l'email come Default: sarà caricata automaticamente la prossima volta")
        .Clic<&F::Button_DefaultClick>(),
    Ctrl<&F::Button_Help>("Help", 610, 10, 80, 25).Su<&F::Panel1>().Clic<&F::Button_HelpClick>(),
};

// A body line as the "Shell" way sends it.
std::string RigaLink(const std::string& riga) {
  // Double quotes become single ones, so Dice "ciao" leaves as Dice 'ciao'. The other two ways
  // take the editor's text whole and do not pass through here.
  std::string r = SostituisciCarattere(TogliCaratteriControllo(TogliDoppiSpazi(riga)), '"', '\'');
  return TogliSpazi(r);
}

void CaricaTesti(TFormEmail& f, const std::string& percorso) {
  // Only the subject and the body are handed over to be filled. Recipients on screen are left
  // alone, and an opening that wants the stored ones takes them from EmailDoc after this call.
  LeggiDatiEmail(percorso, f.Edit_Ogg, f.Editor_TestoEmail);
}
}  // namespace
}  // namespace qoEmail

TFormEmail::TFormEmail() : TForm("TFormEmail") {
  Cornice.Collega(*this, Panel1, JvGradient1, {.Annulla = &Button_Annulla, .Simboli = false}, PostoCornice::Conservato);
  DisponiFinestra(*this, qoEmail::kFinestra, qoEmail::kControlli);
  Panel1.Height = 46;
  PopupMenu1.Items.Add("Taglia", [this](TObject*) { Editor_TestoEmail.CutToClipboard(); });
  PopupMenu1.Items.Add("Copia", [this](TObject*) { Editor_TestoEmail.CopyToClipboard(); });
  PopupMenu1.Items.Add("Incolla", [this](TObject*) { Editor_TestoEmail.PasteFromClipboard(); });
  Editor_TestoEmail.PopupMenu = &PopupMenu1;
  // The memo can be typed into, so the caption and the preview button are brought up to date when
  // the focus leaves it.
  AttachmentMemo.OnExit = Evento(this, &TFormEmail::AttachmentMemoExit);
  // With multiple selection on, Button_AggiungiClick has to read the Files list and not just
  // FileName.
  OpenDialog1.Options = OpenDialog1.Options | ofAllowMultiSelect;
  OpenDialog1.Filter = "Tutti i files (*.*)|*.*";
}

// Rebuilt from the memo at each call, so there is no second list to keep in step. Blank lines are
// dropped and the others trimmed: the lines "a.pdf", "" and " b.pdf " give two entries.
std::vector<std::string> TFormEmail::Allegati() const {
  std::vector<std::string> v;
  for (int i = 0; i < AttachmentMemo.Lines.Count(); ++i)
    if (!TogliSpazi(AttachmentMemo.Lines[i]).empty()) v.push_back(TogliSpazi(AttachmentMemo.Lines[i]));
  return v;
}

// To be called after a change to the memo or to the way of sending. The preview button depends on
// the first attachment alone: if that file is missing the button hides, even when later ones
// exist.
void TFormEmail::AggiornaAllegati() {
  const int via = RadioGroup1.ItemIndex;
  GroupBox_All.Caption = std::string(" Allegati ") + (via == 1 ? "(Shell) " : via == 2 ? "(Mapi) " : "");
  const auto a = Allegati();
  Button_Anteprima.Visible = !a.empty() && FileExists(a[0]);
}

// Call it once per form: the moves below are relative to the current bounds, so a second call
// would shift everything by another 25 pixels.
void TFormEmail::ImpostaModoElenco() {
  ModoElenco = true;
  // Ccn takes the second row of the recipients: the group grows, the rest moves down.
  GroupBox_Dest.Height = qoEmail::kAltoDestElenco;
  Label_Ccn.SetBounds(8, 45, 24, 13);
  Edit_Ccn.SetBounds(34, 42, 628, 21);
  Button_RubCcn.SetBounds(666, 42, 22, 21);
  const int d = qoEmail::kAltoDestElenco - qoEmail::kAltoDest;
  GroupBox_Ogg.Top = GroupBox_Ogg.Top + d;
  // The top goes from 98 to 123 and the height from 200 to 175, so the lower edge stays at 298 and
  // the attachments group need not move.
  GroupBox_Testo.SetBounds(GroupBox_Testo.Left, GroupBox_Testo.Top + d, GroupBox_Testo.Width, GroupBox_Testo.Height - d);
  Editor_TestoEmail.Height = Editor_TestoEmail.Height - d;
  // The file this button writes is the one ApriEmailElencoFinestra loads, so the button is shown
  // in this mode and hidden by ApriEmailFinestra.
  Button_Default.Visible = true;
}

std::string TestoErroreMapi(int codice) {
  static const char* const kTesti[] = {"",
                                       "Utente interrotto",
                                       "Invio Mancato",
                                       "Login Fallito",
                                       "Disco Pieno",
                                       "Memoria insufficiente",
                                       "Accesso negato",
                                       "",
                                       "Troppe sessioni aperte",
                                       "Troppi file",
                                       "Troppi destinatari",
                                       "Allegato non trovato",
                                       "Errore nell'apertura dell'allegato",
                                       "Allegato errore di scrittura",
                                       "Destinatario Sconosciuto",
                                       "BAD RECIPTYPE",
                                       "Non vi sono messaggi",
                                       "Messaggio non valido",
                                       "Testo troppo grande",
                                       "Sessione non valida",
                                       "Tipo non supportato",
                                       "Destinatario ambiguo",
                                       "Messaggio in uso",
                                       "Rete interrotta",
                                       "Campi non validi",
                                       "Destinatari non validi",
                                       "MAPI non supportato"};
  // The code is the index into the table, so entries must keep their places. 18 gives "Testo
  // troppo grande", while 7, whose entry is empty, and anything outside 1 to 26 come back as the
  // bare number.
  if (codice >= 1 && codice <= 26 && codice != 7) return kTesti[codice];
  return std::to_string(codice);
}

// Shared by the "Shell" way and by the case of no mail program, so both name the same recipients.
// The copy lines appear only when their field is filled.
TestiDesktop TFormEmail::TestiMancatoInvio() const {
  std::string dove = "\nIl destinatario è: " + TogliSpazi(Edit_A.Text);
  if (TestoNonVuoto(Edit_Cc.Text)) dove += "\nCc: " + TogliSpazi(Edit_Cc.Text);
  if (TestoNonVuoto(Edit_Ccn.Text)) dove += "\nCcn: " + TogliSpazi(Edit_Ccn.Text);
  return {.Cosa = "il messaggio di posta",
          .Programma = "un programma di posta elettronica",
          .Rifiuto = "il programma di posta non l'ha aperto",
          .Dove = dove};
}

// True means that the message was handed over. Each failing path has already shown its own
// message, so a caller just acts on the result.
bool TFormEmail::InviaEmail() {
  const std::vector<std::string> allegati = Allegati();
  // An attachment deleted meanwhile: said before anything is handed over.
  for (const auto& a : allegati)
    if (!FileExists(a)) {
      MostraErrore("Allegato non trovato: " + a);
      return false;
    }
  // A radio group with nothing chosen has index -1, which becomes 0, the "Mail" way.
  const int via = std::clamp(static_cast<int>(RadioGroup1.ItemIndex), 0, 2);
  if (via == 1) {
    std::vector<std::string> righe;
    for (int i = 0; i < Editor_TestoEmail.Lines.Count(); ++i) righe.push_back(qoEmail::RigaLink(Editor_TestoEmail.Lines[i]));
    const std::string link = ComponiMailto(TogliSpazi(Edit_A.Text), Edit_Ogg.Text, TogliSpazi(Edit_Cc.Text),
                                           TogliSpazi(Edit_Ccn.Text), righe, allegati);
    // The limit is on the finished link, so recipients, subject, body and attachments all count
    // towards it. A link of exactly the maximum length still goes through.
    if (link.size() > kMailMaxArgument) {
      MostraErrore("Nell'invio dell'email [Testo troppo grande]");
      return false;
    }
    // The mail program that never opened sent nothing: the mail is not marked as sent.
    return ApriConDesktop(link, TestiMancatoInvio());
  }
  // "Mail" and "Mapi" hand over every recipient, the copies and blind copies included.
  TMailRequest r;
  r.To = Edit_A.Text;
  r.Cc = Edit_Cc.Text;
  r.Bcc = Edit_Ccn.Text;
  r.Subject = Edit_Ogg.Text;
  r.Body = Editor_TestoEmail.Lines.Text();
  // For "Mapi" a body that is empty or made of blanks is replaced by two spaces, so the request
  // does not carry an empty text this way.
  if (via == 2 && TogliSpazi(r.Body).empty()) r.Body = "  ";
  r.Attachments = allegati;
  std::string errore;
  const int esito = HandOverMail(r, &errore);
  if (esito == kMailOk) return true;
  // For this result errore holds the refused address and not a message; the reason is worked out
  // from it separately.
  if (esito == kMailBadAddress) {
    MostraErrore("Indirizzo email non valido: \"" + errore + "\" (" + BadAddressReason(errore) + ")");
    return false;
  }
  // No mail program took it: told as every way tells it, with whom to reach by other means.
  if (esito == kMailNoClient || esito == 3) {
    // Tested before the two ways part, so "Mail" and "Mapi" tell this case alike, and the mapping
    // to codes below does not see these results.
    MostraErrore(TestoDesktopFallito(TestiMancatoInvio(), esito, "xdg-email"));
    return false;
  }
  if (via == 0) {
    MostraErrore(esito == kMailTooLong ? "Nell'invio dell'email [Testo troppo grande]" : "Nell'invio dell'email");
    return false;
  }
  // The nearest Simple MAPI code of what went wrong.
  int codice = 2;
  // A bad attachment becomes 11 and is shown as "Allegato non trovato"; a result matched by none
  // of these tests keeps 2, "Invio Mancato".
  if (esito == kMailBadAttachment || esito == 2) codice = 11;
  else if (esito == kMailWriteFailed) codice = 4;
  else if (esito == kMailTooLong) codice = 18;
  else if (esito == 1) codice = 24;
  MostraErrore("Nell'invio dell'email [" + TestoErroreMapi(codice) + "]");
  return false;
}

void TFormEmail::Button_InviaClick(TObject*) {
  // A failed try leaves false here, so closing the window afterwards reports the message as not
  // sent.
  Risultato = InviaEmail();
  // A mail not handed over keeps the window open with what was typed, to try again, skip or cancel.
  if (Risultato) ModalResult = mrOk;
}
void TFormEmail::Button_AnnullaClick(TObject*) {
  Risultato = false;
  ModalResult = mrCancel;
}
void TFormEmail::Button_SaltaClick(TObject*) {
  // Skipping gives the same result as sending, so a caller going through several elements carries
  // on with the next. Only cancelling, or a try that failed, gives false.
  Risultato = true;
  ModalResult = mrOk;
}

void TFormEmail::Button_ModelliClick(TObject*) {
  if (!Archivio || !Elemento) return;
  // The order matters: the archive's selection is cleared first and then this one element is
  // marked, so the letters window works on it alone. This replaces whatever selection the archive
  // had.
  ImpostaValidoSel(Archivio->PE, false);
  Archivio->PElemtr = Elemento;
  Elemento->ValidoSel = true;
  ApriScriviLettereArchivio(Archivio, true, false, true, true);
  // The editor window outlives the letters window, so its text can still be read here. Without the
  // test, closing without a choice would overwrite the body with whatever the editor last held.
  if (ScriviLettere.TestoEmailScelto) Editor_TestoEmail.Text = TestoEditorLettere();
}

void TFormEmail::Button_HelpClick(TObject*) { ApriGuida("vendite/gestore_posta_elettronica.html"); }

void TFormEmail::Button_SalvaClick(TObject*) {
  if (!ChiediNomeFile("Salvare il testo su...", "", "", CartelleProgramma.CartellaProgramma, "Tem", "Testo Email|*.Tem",
                      "", true))
    return;
  const std::string nome = SceltaFile.NomeFileScelto;
  // The recipients are saved along with subject and body, although "Leggi" puts only the last two
  // back on screen.
  if (!SalvaDatiEmail(nome, Edit_Ogg.Text, Edit_Cc.Text, Edit_Ccn.Text, Edit_A.Text, false, false, Editor_TestoEmail))
    MostraErrore("Impossibile salvare il file " + nome);
}

void TFormEmail::Button_LeggiClick(TObject*) {
  if (!ChiediNomeFile("Leggere il testo da ...", "", "", CartelleProgramma.CartellaProgramma, "Tem", "Testo Email|*.Tem",
                      "", false))
    return;
  qoEmail::CaricaTesti(*this, SceltaFile.NomeFileScelto);
}

void TFormEmail::Button_DefaultClick(TObject*) {
  if (!ChiediSiNo("Confermi il salvataggio come \"Default\" della presente email")) return;
  // The name comes from the archive and is not asked for, so a default saved earlier for the same
  // archive is the target again; hence the confirmation above.
  const std::string nome = NomeEmailArchivio(Archivio);
  if (!SalvaDatiEmail(nome, Edit_Ogg.Text, Edit_Cc.Text, Edit_Ccn.Text, Edit_A.Text, false, false, Editor_TestoEmail))
    MostraErrore("Impossibile salvare il file " + nome);
}

void TFormEmail::Button_AggiungiClick(TObject*) {
  OpenDialog1.FileName = "";
  // Cleared so that files picked in an earlier round cannot be added a second time.
  OpenDialog1.Files.Clear();
  if (!OpenDialog1.Execute()) return;
  // Covers a dialog that returns its choice in FileName alone.
  if (OpenDialog1.Files.Count() == 0) {
    AttachmentMemo.Lines.Add(OpenDialog1.FileName);
  } else {
    for (int i = 0; i < OpenDialog1.Files.Count(); ++i) AttachmentMemo.Lines.Add(OpenDialog1.Files[i]);
  }
  // Adding lines from code does not make the focus leave the memo, so AttachmentMemoExit cannot be
  // relied on here.
  AggiornaAllegati();
}

void TFormEmail::Button_AnteprimaClick(TObject*) {
  const auto a = Allegati();
  // Checked again at the click, since the file may have gone after the button was last refreshed.
  if (!a.empty() && FileExists(a[0])) ApriFileShell(a[0]);
}

void TFormEmail::Button_RubClick(TObject* Sender) {
  // The three address-book buttons share this handler; Sender picks the field, and anything but
  // the two copy buttons means "A".
  TEdit& e = Sender == &Button_RubCc ? Edit_Cc : Sender == &Button_RubCcn ? Edit_Ccn : Edit_A;
  std::string v = e.Text;
  // v enters with the field's present text and is written back whatever happens, so a table that
  // leaves it untouched leaves the field as it was.
  ApriTabella("Rubrica", "RubEmail.tab", v, false, true, true, -1, v);
  e.Text = v;
}

void TFormEmail::Button_OggClick(TObject*) {
  std::string v = Edit_Ogg.Text;
  ApriTabella("Oggetto email", "OggEmail.tab", v, false, true, true, -1, v);
  Edit_Ogg.Text = v;
}

// Unticking only locks the group again; the way chosen meanwhile stays in force.
void TFormEmail::CheckBox1Click(TObject*) { RadioGroup1.Enabled = CheckBox1.Checked; }
void TFormEmail::RadioGroup1Click(TObject*) { AggiornaAllegati(); }
void TFormEmail::AttachmentMemoExit(TObject*) { AggiornaAllegati(); }

// ---------------------------------------------------------------------------------------------
// Openings

std::string NomeEmailArchivio(const RecArchivio* archivio) {
  // Archive number 3 gives "EmailCliFor_3.dat", and a null archive falls back to number 0. No
  // separator is added, so the folder must already end with one.
  return CartelleProgramma.CartellaProgramma + "EmailCliFor_" + std::to_string(archivio ? archivio->NUMARCH : 0) +
         ".dat";
}

namespace qoEmail {
namespace {
// Call it last, when the form is filled, because AggiornaAllegati reads the memo. The way of
// sending is remembered however the window closes, even after a cancel; clamping on both sides
// keeps the stored value between 0 and 2.
bool Mostra(TFormEmail& f) {
  f.RadioGroup1.ItemIndex = std::clamp(UltDocumenti.EmailTipoInvio, 0, 2);
  f.AggiornaAllegati();
  f.ShowModal();
  UltDocumenti.EmailTipoInvio = std::clamp(static_cast<int>(f.RadioGroup1.ItemIndex), 0, 2);
  return f.Risultato;
}
}  // namespace
}  // namespace qoEmail

bool ApriEmailFinestra(const std::string& a, const std::string& cc, const std::string& oggetto,
                       const std::string& testo, const std::string& allegati, bool caricaTesti, bool altriSeguono,
                       ELEM* elemento, RecArchivio* archivio) {
  TFormEmail f;
  f.Elemento = elemento;
  f.Archivio = archivio;
  // Button_ModelliClick needs both the element and its archive, so the button is offered only when
  // both were given.
  f.Button_Modelli.Visible = elemento && archivio;
  f.Button_Modelli.Hint = DocumentoVendita() ? "Modelli di email parametrizzabili con i dati del Cliente"
                                              : "Modelli di email parametrizzabili con i dati del Fornitore";
  f.Button_Salta.Visible = altriSeguono;
  f.Button_Default.Visible = false;
  f.Edit_A.Text = a;
  f.Edit_Cc.Text = cc;
  f.Edit_Ogg.Text = oggetto;
  // The element window writes its line breaks as "%0A".
  f.Editor_TestoEmail.Text = SostituisciTesto(testo, "%0A", "\r\n");
  // EstraiParte takes one piece off resto at each turn, which is what ends the loop. Empty pieces
  // are skipped: "a.pdf||b.pdf" adds two lines.
  std::string resto = allegati;
  while (!resto.empty()) {
    const std::string uno = EstraiParte(resto, '|');
    if (!TogliSpazi(uno).empty()) f.AttachmentMemo.Lines.Add(uno);
  }
  // Runs after the arguments have been put in the fields, so the file can replace subject and
  // body, and the cc argument is always overridden: by the stored copy if active, otherwise by
  // nothing. The recipient stays the one passed in.
  if (caricaTesti) {
    qoEmail::CaricaTesti(f, CreaNomeDatiEmailDoc());
    f.Edit_Cc.Text = EmailDoc.EmailCcAttivo ? EmailDoc.EmailCc : "";
    f.Edit_Ccn.Text = EmailDoc.EmailCcnAttivo ? EmailDoc.EmailCcn : "";
  }
  return qoEmail::Mostra(f);
}

void ApriEmailTestoFinestra(const std::string& destinatario, const std::string& testo) {
  ApriEmailFinestra(destinatario, "", "", testo, "", false, false, nullptr, nullptr);
}

bool ApriEmailElencoFinestra(RecArchivio* archivio, bool tutti) {
  if (!archivio) return false;
  // Without tutti the user first picks the elements. If the search hook is not set, or the search
  // returns false, nothing is opened.
  if (!tutti && (!ApriRicerca || !ApriRicerca(archivio, LeggiNomeElemento(archivio) + " a cui inviale l'Email", false,
                                               true, false, false, false, false)))
    return false;
  std::string indirizzi, mancanti;
  int n = 0;
  for (ELEM* e = archivio->PE; e; e = e->Psucc) {
    if (!tutti && !e->ValidoSel) continue;
    std::string ind;
    // A field number of 0 or less means the archive has no e-mail field; the address then stays
    // empty and the element counts among those without one.
    if (archivio->DAT.iNcEmail > 0) LeggiCampoElementoTrim(archivio, e, archivio->DAT.iNcEmail, ind);
    if (!ind.empty()) {
      indirizzi += ind + ",";
      ++n;
    } else {
      std::string nome;
      LeggiCampoElementoTrim(archivio, e, 1, nome);
      mancanti += (mancanti.empty() ? "" : " -") + nome;
    }
  }
  if (n == 0) {
    MostraMessaggio("Non vi sono indirizzi email fra " + TrovaNomeTipoPlurDet(archivio->TipoArc7) + " ricercati");
    return false;
  }
  if (archivio->DAT.SegnErrIndEmailOk && !mancanti.empty()) MostraMessaggio("Non hanno l'indirizzo Email: " + mancanti);
  TFormEmail f;
  f.Archivio = archivio;
  f.Button_Modelli.Visible = false;
  f.Button_Salta.Visible = false;
  // Must come before the reads of EmailDoc below, which take the recipient and the copy stored
  // with this archive's default message.
  qoEmail::CaricaTesti(f, NomeEmailArchivio(archivio));
  // With several addresses they go in the blind copy, so the recipients do not see one another,
  // and "A" shows the stored recipient. A single address goes straight into "A".
  if (n > 1) {
    f.Edit_A.Text = EmailDoc.EmailDestinatario;
    f.Edit_Ccn.Text = indirizzi;
  } else {
    f.Edit_A.Text = indirizzi;
    f.Edit_Ccn.Text = "";
  }
  f.Edit_Cc.Text = EmailDoc.EmailCc;
  f.AttachmentMemo.Lines.Clear();
  f.ImpostaModoElenco();
  return qoEmail::Mostra(f);
}
