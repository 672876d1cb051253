/*
 * Shows the raw records of one document file in a grid, with search and printing.
 * MostraRecordDocumenti opens the modal window and keeps the document context around it, because
 * Visualizza writes the chosen year, kind and series into DocAttivo to get the file name.
 * Visualizza reads the file record by record, CelleRecord turns each record into cells, and the
 * result is copied to a hidden grid. Filtra and MostraTutto rebuild the visible grid from that
 * hidden copy, so a search neither reads the file again nor narrows an earlier search.
 */
#include "shell/qoLogDoc.h"

#include <algorithm>

#include "archive/qoDocFile.h"
#include "archive/qoRecBuf.h"
#include "archive/qoTestDoc.h"
#include "archive/qoglFatt.h"
#include "common/HelpHtml.h"
#include "common/qoAntSt.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobal.h"
#include "common/qolibDate.h"
#include "common/qolibNum.h"
#include "common/qolibTxt.h"
#include "platform/os/QorFile.h"
#include "platform/ui/Layout.h"
#include "shell/qoLogDocForm.h"
#include "shell/qoVisLogForm.h"

namespace qoLogDoc {
namespace {
// Keeps the row numbers and the row count, which is 10 higher than the records listed, within int
// even when the user's own limit is off.
constexpr int kMassimoRecord = 99999999;

// Six headings but five widths: the last column takes what the fractions leave. Those of the keys
// add up to 0.80, so their last column gets 0.20.
struct TipoRecord {
  const char* estensione;
  int dimensione;
  const char* colonne[6];
  double larghezze[5];
};
// The order is that of the RadioGroup_Rec items and of the cases in CelleRecord; the three must
// change together.
const TipoRecord kTipiRecord[3] = {
    {"KEY", DIM_CHIAVE_DOC, {"N.", "N.Doc", "Rec-Test", "St", "Rec-Dett", "NumFatt"}, {0.15, 0.20, 0.20, 0.05, 0.20}},
    {"TST", DIM_TESTATA_DOC, {"N.", "N.Doc", "P.IVA", "St", "Nome", "Data"}, {0.12, 0.12, 0.20, 0.05, 0.39}},
    {"DTT", DIM_DETTAGLIO_DOC, {"N.", "N.Doc", "N.Succ", "St", "Codice", "Descrizione"}, {0.15, 0.15, 0.15, 0.05, 0.25}}};

std::string Numero(int32_t n) { return FormattaInteroVuoto(n); }

// One record as the cells of its row after the record number.
std::vector<std::string> CelleRecord(int tipo, const std::string& byte) {
  const TRecBuf b(byte);
  switch (tipo) {
    case 0: {
      RecChiaveDoc k;
      LeggiChiaveRecord(b, k);
      return {Numero(k.Progressivo), Numero(k.RecordTestata), std::string(1, k.Stato), Numero(k.RecordRiga),
              Numero(k.NumeroDoc)};
    }
    case 1: {
      RecTestataDoc t;
      LeggiTestataRecord(b, t);
      // Only a date with day, month and year all zero is left blank; one with a single part at
      // zero still goes to FormattaData.
      const std::string data = t.GiornoDoc == 0 && t.MeseDoc == 0 && t.AnnoDoc == 0
                                   ? std::string()
                                   : FormattaData(t.GiornoDoc, t.MeseDoc, t.AnnoDoc);
      return {Numero(t.Progressivo2), t.PartitaIva, std::string(1, t.Stato), t.NomeDestinatario, data};
    }
    default: {
      RecDettaglioDoc d;
      LeggiDettaglioRecord(b, d);
      return {Numero(d.Progressivo), Numero(d.Succ), std::string(1, d.Stato), d.Riga.Codice, d.Riga.Descrizione};
    }
  }
}
}  // namespace
}  // namespace qoLogDoc

namespace qoLogDoc {
namespace {

using F = TFormLogDoc;
constexpr auto kGriglia = [](TStringGrid& g) {
  g.ColCount = 6;
  g.RowCount = 2;
};
constexpr DatiFinestra kFinestra{.Nome = "FormLogDoc", .Caption = "Visualizzazione Record Documenti",
                                 .Larghezza = 860, .Altezza = 560, .Icone = biSystemMenu | biMaximize,
                                 .Posizione = poScreenCenter};
constexpr RigaFinestra<F> kControlli[] = {
    Ctrl<&F::Panel1>().Allinea(alTop, 150).Con([](TPanel& p) { p.BevelOuter = bvNone; }),
    Ctrl<&F::RadioGroup_Tipo>(" Documento da analizzare ", 8, 4, 330, 92).Con([](TRadioGroup& g) {
      // The order carries meaning: Visualizza takes the index plus 1 as the document kind, so
      // "Preventivi" at index 3 is kind 4.
      g.Columns = 2;
      for (const char* s : {"Fatture Clienti", "DdT", "Ordini", "Preventivi", "Fatture Fornitori", "DdT", "Ordini "})
        g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::RadioGroup_Boll>(" Bollettario ", 344, 4, 110, 92).Con([](TRadioGroup& g) {
      g.Columns = 2;
      for (const char* s : {"A", "B", "C", "D", "E", "F"}) g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::RadioGroup_Rec>(" Record ", 460, 4, 100, 92).Con([](TRadioGroup& g) {
      for (const char* s : {"Key", "Testata", "Dettaglio"}) g.Items.Add(s);
      g.ItemIndex = 0;
    }),
    Ctrl<&F::Label_Anno>("Anno", 570, 12, 30, 13),
    Ctrl<&F::SpinEdit_Anno>(nullptr, 610, 8, 70, 22),
    Ctrl<&F::CheckBox_Max>("Vis. max rec.", 570, 40, 96, 17).Con([](TCheckBox& c) { c.Checked = true; }),
    Ctrl<&F::SpinEdit_Max>(nullptr, 670, 38, 80, 22).Con([](TSpinEdit& s) { s.Value = 1000; }),
    Ctrl<&F::CheckBox_Copia>("Vis. copia", 570, 68, 96, 17),
    Ctrl<&F::Button_Visualizza>("Visualizza", 760, 8, 90, 52).Clic<&F::Button_VisualizzaClick>(),
    Ctrl<&F::Label_Info>("", 8, 102, 840, 13),
    Ctrl<&F::Label_NDoc>("Cerca in N. Doc.", 8, 126, 92, 13),
    Ctrl<&F::Edit_NDoc>(nullptr, 104, 122, 90, 21),
    Ctrl<&F::Label_Tutto>("Cerca su tutto", 210, 126, 80, 13),
    Ctrl<&F::Edit_Cerca1>(nullptr, 294, 122, 130, 21),
    Ctrl<&F::Edit_Cerca2>(nullptr, 430, 122, 130, 21),
    Ctrl<&F::Button_Cerca>("Cerca", 570, 121, 64, 23)
        .Suggerisce("Consente di effettuare la ricerca")
        .Clic<&F::Button_CercaClick>(),
    Ctrl<&F::Button_Tutti>("Tutti", 640, 121, 64, 23)
        .Suggerisce("Visualizza tutti i dati")
        .Clic<&F::Button_TuttiClick>(),

    Ctrl<&F::BitBtn_Stampa>("Stampa", 8, 8, kLarghezzaBottone, kAltezzaBottone).Clic<&F::BitBtn_StampaClick>(),
    Ctrl<&F::BitBtn1>("Chiudi", 860 - kLarghezzaBottone - 8, 8, kLarghezzaBottone, kAltezzaBottone)
        .Ancora(akRight | akBottom)
        .Con([](TBitBtn& b) {
          b.Kind = bkClose;
          b.Cancel = true;
        })
        .Clic<&F::BitBtn1Click>(),

    Ctrl<&F::StringGrid1_Vis>().Allinea(alClient).Con(kGriglia),
    Ctrl<&F::StringGrid2_Letto>().Nascosta().Con(kGriglia),
};

}  // namespace
}  // namespace qoLogDoc

TFormLogDoc::TFormLogDoc() : TForm("TFormLogDoc") {
  Cornice.Collega(*this, Panel2, JvGradient1, {}, PostoCornice::Conservato);
  Cornice.OnShow = Evento(this, &TFormLogDoc::FormShow);
  DisponiFinestra(*this, qoLogDoc::kFinestra, qoLogDoc::kControlli);
  OnResize = Evento(this, &TFormLogDoc::FormResize);
  for (int c = 0; c < 6; ++c) StringGrid1_Vis.Cells(c, 0) = qoLogDoc::kTipiRecord[0].colonne[c];
  LarghezzeColonne();
}

void TFormLogDoc::LarghezzeColonne() {
  const qoLogDoc::TipoRecord& t = qoLogDoc::kTipiRecord[std::clamp(RadioGroup_Rec.ItemIndex(), 0, 2)];
  // Less the vertical scroll bar and the grid lines, so that no horizontal bar appears.
  IniziaLarghezzaColonne(StringGrid1_Vis.ClientWidth() - 24);
  // These calls build on one another: the total given to IniziaLarghezzaColonne serves each
  // fraction, and the remainder is asked for after the five. A client width of 824 leaves 800, so
  // the key columns get about 120, 160, 160, 40 and 160, with about 160 for the last.
  for (int c = 0; c < 5; ++c) StringGrid1_Vis.ColWidths(c) = CalcolaLarghezzaColonna(t.larghezze[c]);
  StringGrid1_Vis.ColWidths(5) = std::max(20, CalcolaColonnaResidua());
}

void TFormLogDoc::Visualizza() {
  const int tipoRec = std::clamp(RadioGroup_Rec.ItemIndex(), 0, 2);
  const qoLogDoc::TipoRecord& t = qoLogDoc::kTipiRecord[tipoRec];
  // CreaNomeFileDoc receives only the extension and the copy flag, so the year, kind and series
  // have to be in the context before it is called.
  DocAttivo.AnnoLavoro = SpinEdit_Anno.Value;
  DocAttivo.TipoDocAttivo = static_cast<TipoDocumento>(std::clamp(RadioGroup_Tipo.ItemIndex() + 1, 1, 7));
  ImpostaBollettario(std::clamp(RadioGroup_Boll.ItemIndex(), 0, 5));
  const std::string nome = CreaNomeFileDoc(t.estensione, CheckBox_Copia.Checked);

  TStringGrid& g = StringGrid1_Vis;
  // Emptied before the file is opened, so that one that cannot be opened leaves the headings and
  // no rows of the previous file.
  g.RowCount = 2;
  g.ClearCells();
  for (int c = 0; c < 6; ++c) g.Cells(c, 0) = t.colonne[c];
  Label_Info.Caption = "";
  TQorFile f;
  if (f.OpenRead(nome, t.dimensione)) {
    const int64_t byte = f.SizeBytes();
    const int64_t record = f.Size();
    if (byte > 0) {
      // A size that is not a whole number of records tells of a damaged file; it is listed anyway.
      const int64_t medio = record > 0 ? byte / record : byte;
      std::string info = "Size file = " + std::to_string(byte) + "   N.rec = " + std::to_string(record) +
                         " >>>  Size File = " + std::to_string(medio) + "  Size Rec = " + std::to_string(t.dimensione);
      // With no whole record the average is the byte count itself, which avoids a division by
      // zero: a key file of 20 bytes shows 20 against 33 and gets the error text.
      if (medio != t.dimensione) info += " >>>>>>  E R R O R E <<<<<<";
      Label_Info.Caption = info;
    }
    int64_t daLeggere = std::min<int64_t>(record, qoLogDoc::kMassimoRecord);
    // A file of 5000 records with the limit at 1000 gives 1000; a negative limit counts as 0.
    if (CheckBox_Max.Checked) daLeggere = std::min<int64_t>(daLeggere, std::max(0, SpinEdit_Max.Value()));
    // One row for the headings and nine blank ones after the last record; if a read fails early,
    // the rows not reached stay blank too.
    g.RowCount = static_cast<int>(daLeggere) + 10;
    std::string buf(static_cast<size_t>(t.dimensione), '\0');
    for (int64_t i = 0; i < daLeggere && f.Read(buf.data()); ++i) {
      const int r = static_cast<int>(i) + 1;
      // Record 0 goes to row 1, under the headings. Filtra takes an empty column 0 as a row
      // without a record, so this cell must be filled.
      g.Cells(0, r) = FormattaIntero(static_cast<int>(i));
      const std::vector<std::string> celle = qoLogDoc::CelleRecord(tipoRec, buf);
      for (size_t c = 0; c < celle.size(); ++c) g.Cells(static_cast<int>(c) + 1, r) = celle[c];
    }
    f.Close();
  }
  LarghezzeColonne();
  // This copy must come before MostraTutto, which copies back from the hidden grid and would
  // otherwise bring back the previous file.
  CopiaGriglia(g, StringGrid2_Letto);
  MostraTutto();
}

void TFormLogDoc::MostraTutto() { CopiaGriglia(StringGrid2_Letto, StringGrid1_Vis); }

void TFormLogDoc::Filtra() {
  const std::string numero = Maiuscolo(TogliSpazi(Edit_NDoc.Text()));
  std::vector<std::string> testi;
  for (TEdit* e : {&Edit_Cerca1, &Edit_Cerca2})
    if (std::string s = Maiuscolo(e->Text()); !s.empty()) testi.push_back(s);
  if (numero.empty() && testi.empty()) {
    MostraTutto();
    return;
  }
  const TStringGrid& letto = StringGrid2_Letto;
  TStringGrid& vis = StringGrid1_Vis;
  CopiaGriglia(letto, vis);
  LiberaRighe(vis);
  int scritta = 0;
  for (int r = 1; r < letto.RowCount; ++r) {
    if (letto.Cells(0, r).empty()) continue;
    // The number must equal the whole cell, apart from case: 12 does not find 112.
    if (!numero.empty() && Maiuscolo(letto.Cells(1, r)) != numero) continue;
    bool trovata = testi.empty();
    // When both texts are given they must occur in the same cell, in either order: "VITE" and
    // "ZINCATA" find "Vite M6 zincata", but not a row that has them in two different cells.
    for (int c = 0; c < letto.ColCount && !trovata; ++c) {
      const std::string cella = Maiuscolo(letto.Cells(c, r));
      trovata = std::all_of(testi.begin(), testi.end(),
                            [&cella](const std::string& t) { return cella.find(t) != std::string::npos; });
    }
    if (!trovata) continue;
    // Matches are packed upwards from row 1 but keep their own record number in column 0.
    ++scritta;
    for (int c = 0; c < letto.ColCount; ++c) vis.Cells(c, scritta) = letto.Cells(c, r);
  }
}

void TFormLogDoc::FormShow(TObject*) { LarghezzeColonne(); }

void TFormLogDoc::FormResize(TObject*) { LarghezzeColonne(); }
void TFormLogDoc::Button_VisualizzaClick(TObject*) { Visualizza(); }
void TFormLogDoc::Button_CercaClick(TObject*) { Filtra(); }
void TFormLogDoc::Button_TuttiClick(TObject*) { MostraTutto(); }

void TFormLogDoc::BitBtn_StampaClick(TObject*) {
  // Prints the visible grid, so only the matches after a search, and stops at the last filled row
  // to leave out the blank ones at the end.
  StampaDatiGriglia(StringGrid1_Vis, 32, 0, StringGrid1_Vis.ColCount - 1, 0, UltimaRigaPiena(StringGrid1_Vis), -1, {},
                    ColonneStampa, FormattaDataStampa() + Caption, "");
}

void TFormLogDoc::BitBtn1Click(TObject*) { Close(); }

void MostraRecordDocumenti() {
  DocAttivo.AnnoLavoro = DocAttivo.AnnoContabile;
  RecContestoDoc contesto;
  SalvaContestoDoc(contesto);
  {
    // The inner block destroys the form before the context is restored, so nothing the form does
    // can change the context afterwards.
    TFormLogDoc f;
    f.SpinEdit_Anno.Value = DocAttivo.AnnoLavoro;
    f.RadioGroup_Boll.ItemIndex = 0;
    f.ShowModal();
  }
  RipristinaContestoDoc(contesto);
}
