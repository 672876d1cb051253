/*
 * Shows a created e-invoice again in the window's pages: parsed into a tree, as plain text, and
 * through a style sheet as HTML in the browser. The path comes from NomeFileXml and is tested
 * before use, so a document without a file leaves empty pages or a message. The file holds UTF-8
 * while the memo takes code page 1252, so text is converted on its way to the memo and left alone
 * on its way to disk.
 */
#include "exchange/qoDocXmlLettura.h"

#include <exception>

#include "common/qoCartProg.h"
#include "common/qoDomand.h"
#include "common/qoGlobal.h"
#include "common/qoUtilGr.h"
#include "common/qoVisAgg.h"
#include "common/qoVisMan.h"
#include "common/qolibPath.h"
#include "common/qolibTxt.h"
#include "exchange/qoDocXml.h"
#include "exchange/qoDocXmlForm.h"
#include "exchange/qoFatturaXml.h"
#include "platform/os/Encoding.h"
#include "platform/os/QorFile.h"
#include "platform/xml/Xml.h"

namespace qoDocXmlLettura {
namespace {

// Hourglass and a disabled window while the tree is built; both come back on any way out.
class Attesa {
 public:
  // The cursor is saved before it is changed, and Screen may be null, in which case only the
  // window is disabled.
  explicit Attesa(TFormDocXml& f) : f_(f), cursore_(Screen ? static_cast<TCursor>(Screen->Cursor) : crDefault) {
    if (Screen) Screen->SetCursor(crHourGlass);
    f_.Enabled = false;
  }
  ~Attesa() {
    f_.Enabled = true;
    if (Screen) Screen->SetCursor(cursore_);
  }

 private:
  TFormDocXml& f_;
  TCursor cursore_;
};

std::string PercorsoProgramma(const std::string& nome) { return CartelleProgramma.CartellaProgramma + nome; }

}  // namespace
}  // namespace qoDocXmlLettura

std::string PercorsoErroriXml() { return UnisciPercorso(Cartelle.CartellaDocumenti, "ErroriXml.dat"); }
std::string PercorsoFoglioXsl() { return CreaPercorsoHelp("fatturapa_v1.0.xsl"); }

void LeggiFileXml(TFormDocXml& f) {
  // Emptied before the file is looked for, so a document without a file does not show the tree of
  // the one before.
  f.JvTreeView1.Items.Clear();
  const std::string percorso = NomeFileXml(f);
  if (!TogliSpazi(percorso).empty() && FileExists(percorso)) {
    CaricaAlberoXml(f, percorso);
    f.Label_nfXml.Caption = EstraiNomeFile(percorso);
    f.Label_nfXml.Hint = percorso;
    f.Label_nfXml.Visible = true;
  } else {
    f.Label_nfXml.Visible = false;
  }
}

bool CaricaAlberoXml(TFormDocXml& f, const std::string& percorso) {
  // Must stay the first local: its destructor gives the window back on the early return and on an
  // exception as well.
  qoDocXmlLettura::Attesa attesa(f);
  NodoXml radice;
  std::string errore;
  f.JvTreeView1.Items.Clear();
  if (!LeggiFileXmlAlbero(percorso, radice, errore)) {
    MostraErrore("Nella lettura del file Xml " + percorso);
    return false;
  }
  // The prologue is a fixed text, not read from the file; the document's root element hangs below
  // it.
  TTreeNode* prologo = f.JvTreeView1.Items.AddChild(nullptr, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  AggiungiNodoXml(f, radice, prologo);
  if (f.CheckBox5.Checked)
    f.JvTreeView1.FullExpand();
  else
    for (int i = 0; i < f.JvTreeView1.Items.RootCount(); ++i) f.JvTreeView1.Items.Root(i)->Collapse(true);
  return true;
}

// Depth first, so the tree keeps the order of the file. An element Data with value 5 and an
// attribute a of 1 reads Data=5 (a="1"); an element without value or attributes shows its name
// alone.
void AggiungiNodoXml(TFormDocXml& f, const NodoXml& elemento, TTreeNode* genitore) {
  std::string testo = elemento.Nome;
  const std::string valore = PulisciTesto(elemento.Valore);
  if (!valore.empty()) testo += "=" + valore;
  if (!elemento.Attributi.empty()) {
    std::string attributi;
    for (const auto& [nome, v] : elemento.Attributi) attributi += " " + nome + "=\"" + PulisciTesto(v) + "\"";
    testo += " (" + TogliSpazi(attributi) + ")";
  }
  TTreeNode* nodo = f.JvTreeView1.Items.AddChild(genitore, testo);
  for (const NodoXml& figlio : elemento.Figli) AggiungiNodoXml(f, figlio, nodo);
}

void VisualizzaXmlHtml(TFormDocXml& f) {
  const std::string xml = NomeFileXml(f);
  // The labels are set before the tests, so after a failure they still tell which file was looked
  // for.
  f.Label18.Caption = EstraiNomeFile(xml);
  f.Label18.Hint = xml;
  if (!FileExists(xml)) {
    MostraErrore("File Xml non trovato (" + xml + ")");
    return;
  }
  const std::string foglio = PercorsoFoglioXsl();
  f.Label17.Caption = EstraiNomeFile(foglio);
  f.Label17.Hint = foglio;
  if (!FileExists(foglio)) {
    MostraErrore("File Xsl non trovato (" + foglio + ")");
    return;
  }
  std::string html, errore;
  if (!TrasformaXmlXsl(xml, foglio, html, errore)) {
    MostraErrore("Trasformazione da Xml in Html non riuscita (" + Utf8ToCp1252(errore) + ")");
    return;
  }
  MostraMessaggio("Trasformazione da Xml in Html effettuata");
  // The memo now holds the HTML instead of the Xml text, until CaricaErroriXml loads the file
  // again.
  f.Memo1.Lines.SetText(Utf8ToCp1252(html));
  const std::string percorso = qoDocXmlLettura::PercorsoProgramma("HtmlTemp.html");
  // The browser opens a file, so the HTML must be on disk before Navigate. The unconverted text is
  // written, over the preview made before.
  if (!WriteWholeFile(percorso, html)) {
    MostraErrore("Impossibile scrivere il file " + percorso);
    return;
  }
  f.WebBrowser1.Navigate(percorso);
}

void CaricaErroriXml(TFormDocXml& f) {
  f.Memo_Err.Lines.Clear();
  const std::string percorso = PercorsoErroriXml();
  if (FileExists(percorso)) {
    f.Memo_Err.Lines.LoadFromFile(percorso);
    // Another document's errors are not this one's.
    if (f.Memo_Err.Lines.Count() == 0 || f.Memo_Err.Lines[0] != f.Caption) f.Memo_Err.Lines.Clear();
  }
  const std::string xml = NomeFileXml(f);
  f.Memo1.Lines.Clear();
  // Loaded as raw bytes first, then replaced by its converted text. When the file is missing or
  // cannot be loaded, no conversion is made.
  if (FileExists(xml) && f.Memo1.Lines.LoadFromFile(xml)) f.Memo1.Lines.SetText(Utf8ToCp1252(f.Memo1.Lines.Text()));
  LeggiFileXml(f);
}

void SalvaErroriXml(const TFormDocXml& f) {
  const std::string percorso = PercorsoErroriXml();
  if (!WriteWholeFile(percorso, f.Memo_Err.Lines.Text())) MostraErrore("Impossibile scrivere il file " + percorso);
}

void StampaErroriXml(const TFormDocXml& f) {
  // A file of its own, so printing does not touch the errors kept for the document.
  const std::string percorso = qoDocXmlLettura::PercorsoProgramma("Err_Xml.tmp");
  if (!WriteWholeFile(percorso, f.Memo_Err.Lines.Text())) {
    MostraErrore("Impossibile scrivere il file " + percorso);
    return;
  }
  MostraTestoRtf("Errori nella creazione del formato elettronico del documento", percorso, true, true, false);
}
