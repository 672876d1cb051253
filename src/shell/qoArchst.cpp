// The structure editor window and its opening routines.
#include "shell/qoArchst.h"

#include <algorithm>

#include "archive/qoArcCar.h"
#include "archive/qoArcDef.h"
#include "archive/qoArcEle.h"
#include "archive/qoDatPwo.h"
#include "archive/qoglArch.h"
#include "common/HelpHtml.h"
#include "common/qoColori.h"
#include "common/qoDomand.h"
#include "common/qoDomandBarra.h"
#include "common/qoGlobLog.h"
#include "common/qoGlobMu.h"
#include "common/qoGlobal.h"
#include "common/qoTabell.h"
#include "common/qolibNumLeggi.h"
#include "common/qolibTxt.h"
#include "masterdata/qoCateg.h"
#include "shell/qoArchstForm.h"

namespace {

constexpr int kLarghezzaSt = 640;
constexpr int kAltezzaSt = 430;
constexpr int kLarghezzaPannello = 330;

struct DatiModo {
  const char* azione;
  const char* etichetta2;
  const char* etichetta4;
  const char* ok;
  const char* pagina;  // the help page's name part
};
const DatiModo kModi[] = {
    {"", "", "", "", ""},
    {"Modifica dimensioni di un campo", "Campo", "Lunghezza", "Modifica", "modifica_campi"},
    {"Elimina un campo", "Campo", "Lunghezza", "Elimina", "cancella_campi"},
    {"Aggiungi un campo", "Posizione", "Lunghezza", "Aggiungi", "aggiungi_campi"},
    {"Sposta un campo", "Pos. Iniziale", "Pos. Finale", "Sposta", "sposta_campi"},
    {"Scegli campo", "Campo", "", "Scegli", ""},
};

void Etichetta(TLabel& l, const std::string& testo, int x, int y, int w) {
  l.Caption = testo;
  l.SetBounds(x, y, w, 13);
}

}  // namespace

TFormArchst::TFormArchst() : TForm("TFormArchst") {
  Name = "FormArchst";
  Caption = "Modifica Struttura Archivio";
  Position = poScreenCenter;
  SetClientSize(kLarghezzaSt, kAltezzaSt);
  OnShow = Evento(this, &TFormArchst::FormShow);
  OnClose = Evento(this, &TFormArchst::FormClose);

  PreparaBarraBottoni(Panel2, JvGradient1);
  PreparaBottone(BitBtn1, "OK", 8, Evento(this, &TFormArchst::BitBtn1Click));
  BitBtn1.Kind = bkOK;
  BitBtn1.Default = true;
  PreparaBottone(BitBtn2, "Help", 96, Evento(this, &TFormArchst::BitBtn2Click));
  BitBtn2.Kind = bkHelp;
  PreparaBottone(BitBtn3, "Chiudi", 184, Evento(this, &TFormArchst::BitBtn3Click));
  BitBtn3.Kind = bkCancel;
  BitBtn3.Cancel = true;

  Panel1.Align = alLeft;
  Panel1.Width = kLarghezzaPannello;
  Panel1.BevelOuter = bvNone;
  Etichetta(Label9, "Archivio ", 12, 10, 300);
  Label9.Font.Style = fsBold;
  Etichetta(Label1, "", 12, 34, 300);
  Label1.Font.Style = fsBold;
  Etichetta(Label2, "Campo", 12, 64, 90);
  SpinEdit1.SetBounds(104, 60, 60, 22);
  SpinEdit1.OnChange = Evento(this, &TFormArchst::SpinEdit1Change);
  Etichetta(Label3, "", 172, 64, 150);
  Etichetta(Label4, "Lunghezza", 12, 94, 90);
  SpinEdit2.SetBounds(104, 90, 60, 22);
  Etichetta(Label5, "", 172, 94, 150);
  Etichetta(Label6, "Nome campo", 12, 124, 90);
  Edit1.SetBounds(104, 120, 210, 21);
  GroupBox1.Caption = " Campi gestiti dal programma non ancora definiti ";
  GroupBox1.SetBounds(8, 150, 312, 52);
  ComboBox3.SetBounds(8, 20, 262, 21);
  ComboBox3.Style = csDropDownList;
  ComboBox3.Sorted = true;
  ComboBox3.DropDownCount = 20;
  ComboBox3.OnChange = Evento(this, &TFormArchst::ComboBox3Change);
  JvXPButton1.Caption = "<";
  JvXPButton1.SetBounds(276, 19, 28, 23);
  JvXPButton1.Hint = "Riporta la lunghezza e il nome del campo predefinito";
  JvXPButton1.ShowHint = true;
  JvXPButton1.OnClick = Evento(this, &TFormArchst::JvXPButton1Click);
  CheckBox1.Caption = "Modifica in successione dell'archivio";
  CheckBox1.Hint = "Consente di modificare in successione l'achivio senza uscire dalla presente finestra";
  CheckBox1.ShowHint = true;
  CheckBox1.SetBounds(12, 212, 300, 17);
  Etichetta(Label_h1, "", 12, 244, 310);
  Etichetta(Label_h2, "", 12, 260, 310);
  Etichetta(Label_h3, "", 12, 276, 310);
  for (TLabel* l : {&Label_h1, &Label_h2, &Label_h3}) l->Font.Color = clRed;
  Etichetta(Label8, "", 12, 306, 310);
  Label8.Font.Color = clRed;
  Label8.OnDblClick = Evento(this, &TFormArchst::Label8DblClick);
  Etichetta(Label7, "", 12, 332, 310);
  Label7.Font.Style = fsBold;

  StringGrid1.Align = alClient;
  StringGrid1.ColCount = 3;
  StringGrid1.FixedCols = 0;
  StringGrid1.LeftCol = 0;
  StringGrid1.DefaultRowHeight = 18;
  StringGrid1.Options = StringGrid1.Options | goRowSelect;
  StringGrid1.OnClick = Evento(this, &TFormArchst::StringGrid1Click);
  StringGrid1.OnDblClick = Evento(this, &TFormArchst::StringGrid1DblClick);
}

// Number and length 15 % of the grid each (mode 5 keeps the length's own width), the name the rest.
void TFormArchst::DimensionaColonne() {
  const int w = kLarghezzaSt - kLarghezzaPannello - 22;
  StringGrid1.ColWidths(0) = w * 15 / 100;
  StringGrid1.ColWidths(2) = Modo != kStrScegli ? w * 15 / 100 : StringGrid1.DefaultColWidth;
  StringGrid1.ColWidths(1) = w - StringGrid1.ColWidths(0) - StringGrid1.ColWidths(2);
}

void TFormArchst::RiempiGrigliaStruttura() {
  RecArchivio* a = Archivio;
  if (Modo == kStrAggiungi) {
    LoadNomeCampiDef(a);
    ComboBox3.Items.Clear();
    for (int n = 1; n <= ContaCampiDef(a); ++n)
      if (a->DAT.CorrCampiDef[static_cast<size_t>(n)] <= 0) {
        const std::string nome = TrovaNomeDefArchivio(a, n);
        if (!TogliSpazi(nome).empty()) ComboBox3.Items.Add(nome);
      }
    ComboBox3.Items.Sort();
    GroupBox1.Visible = ComboBox3.Items.Count() > 0;
    if (GroupBox1.Visible) ComboBox3.ItemIndex = 0;
  } else {
    GroupBox1.Visible = false;
  }
  StringGrid1.RowCount = a->Arita + 1 + (Modo == kStrAggiungi ? 1 : 0);
  StringGrid1.Cells(0, 0) = "N";
  StringGrid1.Cells(1, 0) = "Nome campo";
  StringGrid1.Cells(2, 0) = "Lung";
  int lunghezza = 0;
  for (int n = 1; n <= a->Arita; ++n) {
    const INF_CAMPI& c = a->DatiCampi[static_cast<size_t>(n)];
    StringGrid1.Cells(0, n) = std::to_string(n);
    StringGrid1.Cells(1, n) = c.NomeCampo;
    StringGrid1.Cells(2, n) = std::to_string(c.LunghCampo);
    lunghezza += c.LunghCampo;
  }
  if (Modo == kStrAggiungi) {
    StringGrid1.Cells(0, a->Arita + 1) = std::to_string(a->Arita + 1);
    StringGrid1.Cells(1, a->Arita + 1) = "";
    StringGrid1.Cells(2, a->Arita + 1) = "";
  }
  if (Modo == kStrLunghezza)
    Label8.Caption = "Lunghezza totale campi = " + std::to_string(lunghezza) + " caratteri (max 2032)";
  const int riga = Modo == kStrAggiungi ? a->Arita + 1 : 1;
  Label4.Visible = SpinEdit2.Visible = CheckBox1.Visible = Modo != kStrScegli;
  Label5.Visible = Modo == kStrSposta;
  Label6.Visible = Edit1.Visible = Modo == kStrAggiungi;
  if (riga < StringGrid1.RowCount()) StringGrid1.Row = riga;
  ClickRiga(riga);
}

void TFormArchst::ClickRiga(int riga) {
  if (riga < 1 || riga >= StringGrid1.RowCount()) return;
  const std::string nome = StringGrid1.Cells(1, riga);
  if (Modo == kStrSposta) {
    if (!StatoStruttura.SecondoClicSposta) {
      SpinEdit1.Value = riga;
      Label3.Caption = nome;
    } else {
      SpinEdit2.Value = riga;
      Label5.Caption = nome;
    }
    StatoStruttura.SecondoClicSposta = !StatoStruttura.SecondoClicSposta;
  } else {
    SpinEdit1.Value = riga;
    Label3.Caption = nome;
    if (Modo == kStrLunghezza || Modo == kStrElimina) {
      bool errore = false;
      SpinEdit2.Value = LeggiIntero(StringGrid1.Cells(2, riga), errore);
    }
  }
  std::string parola;
  if (Modo == kStrElimina) parola = "L'Eliminazione";
  else if (Modo == kStrSposta) parola = "Lo spostamento";
  else if (Modo == kStrAggiungi && riga <= Archivio->Arita) parola = "L'aggiunta";
  if (parola.empty()) {
    Label_h1.Caption = Label_h2.Caption = Label_h3.Caption = "";
  } else {
    Label_h1.Caption = "ATTENZIONE. " + parola + " di un campo comporta la";
    Label_h2.Caption = "ridefinizione di alcuni parametri legati all'anagrafica";
    Label_h3.Caption = "(Es. etichette, moduli, stampa documenti, ecc.).";
  }
}

void TFormArchst::StringGrid1Click(TObject*) { ClickRiga(StringGrid1.Row()); }

void TFormArchst::SpinEdit1Change(TObject*) {
  const int r = SpinEdit1.Value();
  if (r >= 1 && r < StringGrid1.RowCount() && r != StringGrid1.Row()) StringGrid1.Row = r;
}

void TFormArchst::RiportaCampoDef() {
  if (Modo != kStrAggiungi || !GroupBox1.Visible || ComboBox3.ItemIndex() < 0) return;
  const std::string scelto = ComboBox3.Items[ComboBox3.ItemIndex()];
  RecArchivio* a = Archivio;
  for (int n = 1; n <= ContaCampiDef(a); ++n) {
    if (a->DAT.CorrCampiDef[static_cast<size_t>(n)] > 0 || TrovaNomeDefArchivio(a, n) != scelto) continue;
    SpinEdit2.Value = TrovaLunghCampoDef(n, a);
    TrovaFormatoCampoDef(n, a->TipoArc7, StatoStruttura.TipoValoreDef, StatoStruttura.FormatoDef);
    break;
  }
  Edit1.Text = scelto;
}

void TFormArchst::ComboBox3Change(TObject*) { RiportaCampoDef(); }
void TFormArchst::JvXPButton1Click(TObject*) { RiportaCampoDef(); }

void TFormArchst::Label8DblClick(TObject*) {
  MostraMessaggio("Totale " + std::to_string(LunghezzaRecordStruttura(Archivio)) +
                  " (50-100-130-160-190-220-254-384-508-638-762-892-1016-1524-2032)");
}

void TFormArchst::EseguiPassoStruttura() {
  if (Modo == kStrScegli) {
    const int r = StringGrid1.Row();
    if (r >= 1 && r < StringGrid1.RowCount()) {
      StatoStruttura.CampoScelto = StringGrid1.Cells(0, r);
      StatoStruttura.NomeScelto = StringGrid1.Cells(1, r);
    }
  } else {
    Label7.Caption = "* * *   A t t e n d e r e   * * *";
    Panel1.Enabled = Panel2.Enabled = false;
    Repaint();
    ApplicaPassoStruttura(Archivio, {Modo, SpinEdit1.Value(), SpinEdit2.Value(), Edit1.Text()});
  }
  Label7.Caption = "";
  Panel1.Enabled = Panel2.Enabled = true;
  ScriviLogArchivio(1, Label1.Caption + " \"" + Label3.Caption + "\"");
}

void TFormArchst::BitBtn1Click(TObject*) {
  if (Modo == kStrElimina && !ChiediSiNo("Confermi cancellazione campo")) return;
  EseguiPassoStruttura();
  if (CheckBox1.Checked() && Modo != kStrScegli) RiempiGrigliaStruttura();
  else ModalResult = mrOk;
}

void TFormArchst::StringGrid1DblClick(TObject* Sender) {
  if (Modo == kStrScegli) BitBtn1Click(Sender);
}

void TFormArchst::BitBtn2Click(TObject*) { ApriGuida(PaginaGuida); }
void TFormArchst::BitBtn3Click(TObject*) { ModalResult = mrCancel; }

void TFormArchst::FormShow(TObject*) {
  ApplicaColoriFinestra(*this, &JvGradient1, &Panel2);
  int w = Width, h = Height, t = Top, l = Left;
  if (LeggiPosizioneFinestra(Name, w, h, t, l)) SetBounds(l, t, w, h);
  Posizione = {Width, Height, Top, Left};
}

void TFormArchst::FormClose(TObject*, TCloseAction&) {
  SalvaPosizioneFinestra(Name, Width, Height, Top, Left, Posizione[0], Posizione[1], Posizione[2], Posizione[3]);
}

void ApriStrutturaArchivio(RecArchivio* archivio, int modo) {
  StatoStruttura.StrutturaModificata = false;
  StatoStruttura.CampoScelto.clear();
  StatoStruttura.NomeScelto.clear();
  StatoStruttura.Modo = modo;
  if (!archivio || modo < kStrLunghezza || modo > kStrScegli) return;
  if (modo != kStrScegli && ControllaSoloServer()) return;
  if (!CaricaArchiviTipo(archivio->TipoArc7)) return;
  if (!ControllaAccesso(16, true, true)) return;
  if (modo != kStrScegli) AvvisaUtentiCollegati();
  {
    TFormArchst f;
    f.Archivio = archivio;
    f.Modo = modo;
    const DatiModo& d = kModi[modo];
    f.Label1.Caption = d.azione;
    f.Label2.Caption = d.etichetta2;
    f.Label4.Caption = d.etichetta4;
    f.BitBtn1.Caption = d.ok;
    f.DimensionaColonne();
    f.RiempiGrigliaStruttura();
    if (modo != kStrScegli) {
      std::string suffisso;
      switch (archivio->TipoArc7) {
        case AArticoli78: suffisso = "_articoli"; break;
        case AClienti7: suffisso = ""; break;
        case AFornitori7: suffisso = "_forn"; break;
        default: suffisso = "_personale";
      }
      f.PaginaGuida = std::string("archivi2\\") + d.pagina + suffisso + ".html";
    }
    const std::string plurale = TrovaNomeTipo(archivio->TipoArc7);
    f.Caption = (modo == kStrScegli ? "Scelta Campo Archivio " : "Modifica Struttura Archivio ") + plurale;
    f.Label9.Caption = "Archivio " + plurale;
    f.ShowModal();
  }
  if (StatoStruttura.StrutturaModificata && Rete.MultiUtenteOk && modo < kStrScegli)
    MostraMessaggio("Attenzione. E' consigliabile riavviare il programma sui client");
}

int ScegliNumeroCampo(RecArchivio* archivio) {
  ApriStrutturaArchivio(archivio, kStrScegli);
  bool errore = false;
  const int n = LeggiIntero(StatoStruttura.CampoScelto, errore);
  return errore || n < 0 ? 0 : n;
}

void ScegliTabellaCampo(RecArchivio* archivio) {
  if (!archivio) return;
  const int n = ScegliNumeroCampo(archivio);
  if (n < 1 || n > archivio->Arita) return;
  const INF_CAMPI& c = archivio->DatiCampi[static_cast<size_t>(n)];
  if (TogliSpazi(c.NFTAB).empty()) return;
  std::string valore;
  ApriTabella(c.NomeCampo, c.NFTAB + ".tab", "", ControllaCampoCodScad(archivio, n), true, true,
              TrovaTipoCategoria(archivio, n), valore);
}
