#include "exchange/qoDocXmlForm.h"

#include <initializer_list>
#include <string>

namespace qoDocXmlForm {
namespace {

// The lists named Cbt_ take a typed value (editabile); the others only their items.
void Riempi(TComboBox& c, std::initializer_list<const char*> voci, int predefinita, bool editabile = false) {
  c.Style = editabile ? csDropDown : csDropDownList;
  c.Items.Clear();
  for (const char* v : voci) c.Items.Add(v);
  c.ItemIndex = predefinita;
}

void PreparaGriglia(TStringGrid& g, int colonne, int righe, int fisse) {
  g.FixedCols = fisse;
  g.FixedRows = 1;
  g.ColCount = colonne;
  g.RowCount = righe;
  g.Options = g.Options | goEditing | goTabs;
}

const char* const kTitoliRiferimenti[] = {"N. linea dett.", "N. documento", "Data", "Id. voce doc.",
                                           "Codice Comm.", "Codice CUP", "Codice CIG"};
const char* const kTitoliDdT[] = {"Numero DdT", "Data DdT", "Numero Linea"};
const char* const kTitoliPagamenti[] = {
    "N.", "Beneficiario", "Modalità", "Data Rif.", "Giorni", "Data Scadenza", "Importo", "Uf.Postale",
    "Cognome", "Nome", "Cod.Fiscale", "Titolo", "Banca (Istituto Finanziario)",
    "IBAN (International Bank Account Number)", "ABI", "CAB", "BIC", "Sconto Pag. Ant.", "Data Pag. Ant.",
    "Penalità", "Data Pen.", "Codice Pag."};

}  // namespace
}  // namespace qoDocXmlForm

TFormDocXml::TFormDocXml() : TForm("TFormDocXml") {
  using qoDocXmlForm::Riempi;
  Caption = "Creazione Documento Elettronico in formato Xml";
  Name = "FormDocXml";

  Riempi(Cb_FormTr1, {"FPA12", "FPR12"}, 0);
  Riempi(Cb_RegFis2,
         {"RF01    Ordinario", "RF02    Contribuenti minimi (art.1, c.96-117, L. 244/07)",
          "RF03    Nuove iniziative produttive (art.13, L. 388/00)",
          "RF04    Agricoltura e attività connesse e pesca (artt.34 e 34-bis, DPR 633/72)",
          "RF05    Vendita sali e tabacchi (art.74, c.1, DPR 633/72)",
          "RF06    Commercio fiammiferi (art.74, c.1, DPR 633/72)", "RF07    Editoria (art.74, c.1, DPR 633/72)",
          "RF08    Gestione servizi telefonia pubblica (art.74, c.1, DPR 633/72)",
          "RF09    Rivendita documenti di trasporto pubblico e di sosta (art.74, c.1, DPR 633/72)",
          "RF10    Intrattenimenti, giochi e altre attività di cui alla tariffa allegata al DPR 640/72 (art.74, c.6, DPR 633/72)",
          "RF11    Agenzie viaggi e turismo (art.74-ter, DPR 633/72)", "RF12    Agriturismo (art.5, c.2, L. 413/91)",
          "RF13    Vendite a domicilio (art.25-bis, c.6, DPR 600/73)",
          "RF14    Rivendita beni usati, oggetti d'arte, d'antiquariato o da collezione (art.36, DL 41/95)",
          "RF15    Agenzie di vendite all'asta di oggetti d'arte, antiquariato o da collezione (art.40-bis, DL 41/95)",
          "RF16    IVA per cassa P.A. (art.6, c.5, DPR 633/72)", "RF17    IVA per cassa (art. 32-bis, DL 83/2012)",
          "RF18    Altro", "RF19    Regime forfettario (art.1, c.54-89, L. 190/2014)"},
         0);
  Riempi(Cb_SocRea2, {"SU   Socio Unico", "SM   Più Soci", "       Vuoto"}, 0);
  Riempi(Cb_LiqRea2, {"LS   In Liquidazione", "LN   Non in Liquidazione"}, 1);
  Riempi(Cb_TipRit4, {"RT01  ritenuta persone fisiche", "RT02  ritenuta persone giuridiche"}, 1);
  Riempi(Cb_CasPag4,
         {"A prestazioni di lavoro autonomo rientranti nell'esercizio di arte o professione abituale",
          "B utilizzazione economica, da parte dell'autore o dell'inventore, di opere dell'ingegno, di brevetti industriali e di processi, formule o informazioni",
          "C utili derivanti da contratti di associazione in partecipazione e da contratti di cointeressenza",
          "D utili spettanti ai soci promotori ed ai soci fondatori delle società di capitali",
          "E levata di protesti cambiari da parte dei segretari comunali",
          "G indennità corrisposte per la cessazione di attività sportiva professionale",
          "H indennità corrisposte per la cessazione dei rapporti di agenzia",
          "I indennità corrisposte per la cessazione da funzioni notarili",
          "L utilizzazione economica, da parte di soggetto diverso dall'autore o dall'inventore, di opere dell'ingegno",
          "M prestazioni di lavoro autonomo non esercitate abitualmente",
          "N indennità di trasferta, rimborso forfetario di spese, premi e compensi nell'esercizio diretto di attività sportive dilettantistiche",
          "O prestazioni di lavoro autonomo non esercitate abitualmente con obbligo di iscrizione alla Gestione Separata ENPAPI",
          "P compensi a soggetti non residenti privi di stabile organizzazione per l'uso di attrezzature industriali, commerciali o scientifiche",
          "Q provvigioni corrisposte ad agente o rappresentante di commercio monomandatario",
          "R provvigioni corrisposte ad agente o rappresentante di commercio plurimandatario",
          "S provvigioni corrisposte a commissionario", "T provvigioni corrisposte a mediatore",
          "U provvigioni corrisposte a procacciatore di affari",
          "V provvigioni corrisposte a incaricato per le vendite a domicilio o porta a porta",
          "W corrispettivi per prestazioni relative a contratti d'appalto",
          "X canoni corrisposti nel 2004 da società o enti residenti",
          "Y canoni corrisposti dal 1.01.2005 al 26.07.2005 da società o enti",
          "Z titolo diverso dai precedenti"},
         1);
  Riempi(Cb_TpCas4,
         {"TC01    Cassa nazionale previdenza e assistenza avvocati e procuratori legali",
          "TC02    Cassa previdenza dottori commercialisti", "TC03    Cassa previdenza e assistenza geometri",
          "TC04    Cassa nazionale previdenza e assistenza ingegneri e architetti liberi professionisti",
          "TC05    Cassa nazionale del notariato",
          "TC06    Cassa nazionale previdenza e assistenza ragionieri e periti commerciali",
          "TC07    Ente nazionale assistenza agenti e rappresentanti di commercio (ENASARCO)",
          "TC08    Ente nazionale previdenza e assistenza consulenti del lavoro (ENPACL)",
          "TC09    Ente nazionale previdenza e assistenza medici (ENPAM)",
          "TC10    Ente nazionale previdenza e assistenza farmacisti (ENPAF)",
          "TC11    Ente nazionale previdenza e assistenza veterinari (ENPAV)",
          "TC12    Ente nazionale previdenza e assistenza impiegati dell'agricoltura (ENPAIA)",
          "TC13    Fondo previdenza impiegati imprese di spedizione e agenzie marittime",
          "TC14    Istituto nazionale previdenza giornalisti italiani (INPGI)",
          "TC15    Opera nazionale assistenza orfani sanitari italiani (ONAOSI)",
          "TC16    Cassa autonoma assistenza integrativa giornalisti italiani (CASAGIT)",
          "TC17    Ente previdenza periti industriali e periti industriali laureati (EPPI)",
          "TC18    Ente previdenza e assistenza pluricategoriale (EPAP)",
          "TC19    Ente nazionale previdenza e assistenza biologi (ENPAB)",
          "TC20    Ente nazionale previdenza e assistenza professione infermieristica (ENPAPI)",
          "TC21    Ente nazionale previdenza e assistenza psicologi (ENPAP)", "TC22    INPS"},
         1);
  Riempi(Cb_EsCas4,
         {"        nessuna esenzione", "N1   escluse ex art. 15", "N2   non soggette", "N3   non imponibili",
          "N4   esenti", "N5   regime del margine / IVA non esposta in fattura",
          // The sub-codes of the current format follow, so the indexes saved before stay put.
          "N2.1 non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72",
          "N2.2 non soggette - altri casi", "N3.1 non imponibili - esportazioni",
          "N3.2 non imponibili - cessioni intracomunitarie", "N3.3 non imponibili - cessioni verso San Marino",
          "N3.4 non imponibili - operazioni assimilate alle cessioni all'esportazione",
          "N3.5 non imponibili - a seguito di dichiarazioni d'intento", "N3.6 non imponibili - altre operazioni",
          "N6.1 inversione contabile - cessione di rottami e altri materiali di recupero",
          "N6.2 inversione contabile - cessione di oro e argento", "N6.3 inversione contabile - subappalto nel settore edile",
          "N6.4 inversione contabile - cessione di fabbricati", "N6.5 inversione contabile - cessione di telefoni cellulari",
          "N6.6 inversione contabile - cessione di prodotti elettronici",
          "N6.7 inversione contabile - prestazioni comparto edile e settori connessi",
          "N6.8 inversione contabile - operazioni settore energetico", "N6.9 inversione contabile - altri casi"},
         0);
  Riempi(Cbt_Divisa4, {"EUR", "USD", "GBP", "CZK"}, 0, true);
  Riempi(Cb_TipDoc4,
         {"TD01    fattura", "TD02    acconto/anticipo su fattura", "TD03    acconto/anticipo su parcella",
          "TD04    nota di credito", "TD05    nota di debito", "TD06    parcella"},
         0);
  Riempi(Cb_CondPag6,
         {"MP01   contanti", "MP02   assegno", "MP03   assegno circolare", "MP04   contanti presso Tesoreria",
          "MP05   bonifico", "MP06   vaglia cambiario", "MP07   bollettino bancario", "MP08   carta di pagamento",
          "MP09   RID", "MP10   RID utenze", "MP11   RID veloce", "MP12   RIBA", "MP13   MAV",
          "MP14   quietanza erario", "MP15   giroconto su conti di contabilità speciale",
          "MP16   domiciliazione bancaria", "MP17   domiciliazione postale"},
         14);
  Riempi(Cb_TipoPag6, {"TP01   pagamento a rate", "TP02   pagamento completo", "TP03   anticipo"}, 1);
  Riempi(Cbt_TipCod5, {"TARIC", "CPV", "EAN", "SSC"}, 3, true);
  Riempi(Cb_EsigIva5, {"     non definita", "I   IVA ad esigibilità Immediata", "D   IVA ad esigibilità Differita"}, 0);

  // Country edits start Italian; the parameter files change them.
  for (TEdit* e : {&Ed_IT1, &Ed_IT2, &Ed_Naz2, &Ed_NazNr2, &Ed_IT3, &Ed_IT6, &Ed_ITV, &Ed_219126}) e->Text = "IT";

  for (TStringGrid* g : {&StringGrid_212, &StringGrid_213, &StringGrid_214, &StringGrid_215, &StringGrid_216})
    qoDocXmlForm::PreparaGriglia(*g, 7, 3, 0);
  qoDocXmlForm::PreparaGriglia(StringGrid_217, 1, 3, 0);
  qoDocXmlForm::PreparaGriglia(StringGrid_218, 3, 3, 0);
  qoDocXmlForm::PreparaGriglia(StringGrid_242, 22, 4, 1);
  ScriviTitoliGriglieXml(*this);

  Memo1.ReadOnly = true;
  Memo1.WordWrap = false;
  Memo_Err.ReadOnly = true;
}

void ScriviTitoliGriglieXml(TFormDocXml& f) {
  for (TStringGrid* g : {&f.StringGrid_212, &f.StringGrid_213, &f.StringGrid_214, &f.StringGrid_215, &f.StringGrid_216})
    for (int c = 0; c < 7; ++c) g->Cells(c, 0) = qoDocXmlForm::kTitoliRiferimenti[c];
  f.StringGrid_217.Cells(0, 0) = "Riferimento Fase";
  for (int c = 0; c < 3; ++c) f.StringGrid_218.Cells(c, 0) = qoDocXmlForm::kTitoliDdT[c];
  for (int c = 0; c < 22; ++c) f.StringGrid_242.Cells(c, 0) = qoDocXmlForm::kTitoliPagamenti[c];
  for (int r = 1; r < f.StringGrid_242.RowCount; ++r) f.StringGrid_242.Cells(0, r) = std::to_string(r);
}
