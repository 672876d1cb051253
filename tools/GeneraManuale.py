#!/usr/bin/env python3
"""Writes the help pages that ship in resources/Manuale: the start page, the topic index
"IndiceHelp.txt" and one short page for each page name the windows open.

Run from the source folder: python3 tools/GeneraManuale.py  (it rewrites resources/Manuale).
The pages are UTF-8 HTML (what the help window and its print read); the index is Windows-1252, as
the program's other text files."""

import html
import os
import shutil

RADICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Manuale")

# Sales and purchase documents: page-name part -> (name, article+name, plural).
DOC_VENDITE = {
    "fatture": ("Fattura", "la fattura", "le fatture"),
    "ddt": ("Documento di Trasporto", "il documento di trasporto (DdT)", "i documenti di trasporto"),
    "ordine": ("Ordine da Cliente", "l'ordine del cliente", "gli ordini dei clienti"),
    "ordini": ("Ordine da Cliente", "l'ordine del cliente", "gli ordini dei clienti"),
    "preventivi": ("Preventivo", "il preventivo", "i preventivi"),
    "preventivo": ("Preventivo", "il preventivo", "i preventivi"),
}
DOC_ACQUISTI = {
    "fat_ac": ("Fattura d'acquisto", "la fattura del fornitore", "le fatture dei fornitori"),
    "ddt_ac": ("DdT d'acquisto", "il documento di trasporto del fornitore", "i documenti di trasporto dei fornitori"),
    "ordine_forn": ("Ordine a Fornitore", "l'ordine al fornitore", "gli ordini ai fornitori"),
    "ord_forn": ("Ordine a Fornitore", "l'ordine al fornitore", "gli ordini ai fornitori"),
}

AZIONI_DOC = {
    "ins": ("Nuovo documento: {N}",
            "Si compila {a}: prima i dati di testata (destinatario, data, numero, pagamento), poi le righe di "
            "dettaglio con articoli, quantità e prezzi. I totali e l'IVA sono calcolati dal programma. "
            "Il documento si salva con \"Salva\"; \"Annulla\" chiude senza salvare."),
    "modifica": ("Modifica documento: {N}",
                 "Si sceglie {a} da modificare, per numero o con la ricerca, e lo si apre nella stessa finestra "
                 "dell'inserimento. Le modifiche diventano definitive solo con \"Salva\"."),
    "cancella": ("Cancellazione: {N}",
                 "Cancella {a} scelto per numero. Il programma chiede conferma; se il documento era già stato "
                 "registrato in magazzino o in contabilità lo segnala, perché i movimenti collegati vanno "
                 "considerati."),
    "duplica": ("Duplica: {N}",
                "Crea un nuovo documento copiando {a} scelto: testata e righe sono riportate nel nuovo documento, "
                "che prende il numero successivo e si può poi modificare."),
    "stampa": ("Stampa: {N}",
               "Stampa {a}, uno solo o un intervallo di numeri, con il modulo di stampa scelto. Dalla stessa "
               "finestra si possono registrare il documento in magazzino, nell'estratto conto, in prima nota e "
               "nello scadenzario, anche senza stamparlo (\"Effettua solo aggiornamento\")."),
    "riepilogo": ("Riepilogo: {N}",
                  "Elenca {p} di un periodo, con i filtri scelti (destinatario, numeri, date), e ne mostra i totali. "
                  "L'elenco si può stampare o esportare."),
    "test1": ("Dati testata: {N}",
              "La prima pagina della testata di {a}: destinatario, data e numero del documento, pagamento e "
              "listino. Il destinatario si sceglie dall'anagrafica; i suoi dati si possono modificare solo per "
              "questo documento."),
    "test2": ("Altri dati testata: {N}",
              "I dati di testata che completano {a}: trasporto, porto, vettore, colli, peso, destinazione della "
              "merce, banca e note."),
    "test3": ("Dettaglio: {N}",
              "Le righe di {a}: codice articolo, descrizione, quantità, prezzo, sconti e codice IVA. Con Invio si "
              "passa al campo seguente; il codice si può cercare nell'archivio articoli.\n\n"
              "Un codice scritto su una riga senza descrizione riempie la riga con l'articolo. Su una riga che ha "
              "già una descrizione, cambiare il codice non cambia descrizione, prezzo e IVA (la descrizione può "
              "essere stata scritta a mano): per mettere un altro articolo su quella riga si cancella la "
              "descrizione prima di scrivere il codice, oppure si usa \"Ricerca\" (F5) sulla riga; con \"Nella "
              "sostituzione aggiorna Q.tà e Sc.%\" l'articolo nuovo porta anche quantità e sconto."),
    "trasferisci": ("Trasferimento: {N}",
                    "Sceglie {p} da trasferire e ne crea il documento di destinazione, riportando testata e righe. "
                    "I documenti trasferiti sono segnati, così non si trasferiscono due volte."),
    "aggiorna_domande": ("Domande di aggiornamento: {N}",
                         "Stabilisce che cosa il programma chiede di aggiornare quando si salva o si stampa {a} "
                         "(magazzino, estratto conto, prima nota, scadenzario)."),
}

PAGINE = {}


def pagina(nome, titolo, testo):
    PAGINE[nome] = (titolo, testo)


def documenti():
    for area, tipi, suff in (("vendite", DOC_VENDITE, ""), ("acquisti", DOC_ACQUISTI, "")):
        for chiave, (n, a, p) in tipi.items():
            for azione, (titolo, testo) in AZIONI_DOC.items():
                nome = f"{area}/{azione}_{chiave}.html"
                pagina(nome, titolo.format(N=n), testo.format(a=a, p=p, N=n))


documenti()

# The names the windows use that the families above do not make.
ALTRE = {
    # Sales
    "vendite/agg_dom_dati_an_fat.html": ("Domande di aggiornamento: Fattura",
        "Stabilisce che cosa il programma chiede di aggiornare quando si salva o si stampa una fattura "
        "(magazzino, estratto conto, prima nota, scadenzario)."),
    "vendite/aggiorna_domande_ord.html": ("Domande di aggiornamento: Ordine",
        "Stabilisce che cosa il programma chiede di aggiornare quando si salva o si stampa un ordine del cliente."),
    "vendite/aggiorna_domande_prev.html": ("Domande di aggiornamento: Preventivo",
        "Stabilisce che cosa il programma chiede di aggiornare quando si salva o si stampa un preventivo."),
    "vendite/calcolatrice.html": ("Calcolatrice",
        "Una calcolatrice da tavolo: il risultato si può riportare nel campo da cui è stata aperta."),
    "vendite/evasione_parziale.html": ("Evasione parziale degli ordini",
        "Mostra le righe degli ordini dei clienti ancora da evadere e permette di indicare, riga per riga, la "
        "quantità da consegnare ora; il resto rimane in ordine."),
    "vendite/gestore_posta_elettronica.html": ("Posta elettronica",
        "Compone un messaggio di posta con destinatari, oggetto, testo e allegati (per esempio il PDF di un "
        "documento) e lo consegna al programma di posta del computer."),
    "vendite/importa_documenti.html": ("Importa documenti",
        "Importa documenti da un'altra copia del programma o da un file, scegliendo quali importare e con quale "
        "numerazione."),
    "vendite/incasso_documento.html": ("Incasso del documento",
        "Registra l'incasso di una fattura: data, importo e modo di incasso (\"Scegli\" apre la tabella dei "
        "tipi di incasso). L'incasso può essere riportato in prima nota e nell'estratto conto del cliente.\n\n"
        "Le scadenze della fattura nello scadenzario dei clienti non vengono segnate come pagate "
        "dall'incasso, nemmeno \"a Saldo\": si segnano a mano con il tasto \"Scadenze\" (o spuntando "
        "\"Apri Scadenze\", che si può spuntare dopo aver spuntato \"Consenti Modifica\"), che apre lo scadenzario sulle scadenze non pagate del cliente; lì si mette la P "
        "di pagato e la data del pagamento."),
    "vendite/registra_incassi.html": ("Registra incassi",
        "Elenca le fatture di vendita ancora da incassare, con i filtri scelti (cliente, date, ritenuta "
        "d'acconto), e registra gli incassi di quelle spuntate."),
    "vendite/registro_vendite.html": ("Registro delle vendite",
        "Elenca le fatture di vendita di un periodo con imponibile, IVA, totale e ritenuta d'acconto, e ne stampa "
        "il registro."),
    "vendite/ricalcola_quantita.html": ("Ricalcola quantità impegnata",
        "Ricalcola la quantità impegnata di ogni articolo dagli ordini dei clienti ancora da evadere."),
    "vendite/trasferisci_ord.html": ("Trasferimento: preventivi in ordini",
        "Sceglie i preventivi da trasformare in ordini del cliente e crea gli ordini."),
    "vendite/trasferisci_ord_ddt.html": ("Trasferimento: ordini in DdT",
        "Sceglie gli ordini dei clienti da consegnare e crea i documenti di trasporto."),
    "vendite/trasferisci_ord_fat.html": ("Trasferimento: ordini in fatture",
        "Sceglie gli ordini dei clienti da fatturare e crea le fatture."),
    "vendite/trasferisci_ddt_fatture.html": ("Trasferimento: DdT in fatture",
        "Sceglie i documenti di trasporto da fatturare, anche più d'uno per cliente, e crea le fatture "
        "differite."),
    "vendite/vendita_dettaglio.html": ("Vendita al dettaglio",
        "La vendita al banco: si leggono o si scrivono i codici degli articoli, con Invio si passa alla riga "
        "seguente, e alla fine si registra la vendita in magazzino e in prima nota e se ne stampa lo scontrino "
        "o la ricevuta.\n\n"
        "Dove vanno gli incassi: la registrazione in prima nota segue le righe della pagina \"Prima Nota\" "
        "della vendita. Come sono preparate, l'imponibile va sul conto 04, l'IVA sul 05, il totale sul 06 "
        "\"Fatture di vendita\" e il pagamento sul conto 09 \"Incassi al banco\" (codice EV101), con la "
        "contropartita sul conto 08: gli incassi del giorno si vedono quindi nella scheda del conto 09, non in "
        "quella della \"Cassa\". Chi vuole vederli nella scheda della Cassa sceglie, nella riga "
        "\"Pagamento\" della pagina \"Prima Nota\", il conto 01 \"Cassa\" e preme \"Salva in default\"."),
    # Purchases
    "acquisti/carico_prodotti.html": ("Carico dei prodotti",
        "Registra l'arrivo della merce in magazzino, articolo per articolo, con quantità e costo."),
    "acquisti/duplica_ord_fornitori.html": ("Duplica: Ordine a Fornitore",
        "Crea un nuovo ordine al fornitore copiando un ordine esistente."),
    "acquisti/evasione_parziale_ac.html": ("Evasione parziale degli ordini ai fornitori",
        "Mostra le righe degli ordini ai fornitori ancora da ricevere e permette di indicare la quantità arrivata; "
        "il resto rimane in ordine."),
    "acquisti/pagamento_documento.html": ("Pagamento del documento",
        "Registra il pagamento di una fattura d'acquisto: data, importo e modo di pagamento.\n\n"
        "Le scadenze della fattura nello scadenzario dei fornitori non vengono segnate come pagate dal "
        "pagamento: si segnano a mano con il tasto \"Scadenze\", che apre lo scadenzario sulle scadenze non "
        "pagate del fornitore."),
    "acquisti/registra_pagamenti.html": ("Registra pagamenti",
        "Elenca le fatture dei fornitori ancora da pagare, con i filtri scelti, e registra i pagamenti di quelle "
        "spuntate."),
    "acquisti/registro_acquisti.html": ("Registro degli acquisti",
        "Elenca le fatture d'acquisto di un periodo con imponibile, IVA e totale e ne stampa il registro."),
    "acquisti/ricalcola_quantita_arrivo.html": ("Ricalcola quantità in arrivo",
        "Ricalcola la quantità in arrivo di ogni articolo dagli ordini ai fornitori ancora da ricevere."),
    "acquisti/trasferisci_ordforn_ddt.html": ("Trasferimento: ordini ai fornitori in DdT",
        "Sceglie gli ordini ai fornitori arrivati e crea i documenti di trasporto d'acquisto."),
    "acquisti/trasferisci_ordforn_fat.html": ("Trasferimento: ordini ai fornitori in fatture",
        "Sceglie gli ordini ai fornitori e crea le fatture d'acquisto."),
    # Master data
    "anagrafica/aggiorna_prezzi.html": ("Aggiorna prezzi",
        "Aggiorna i prezzi degli articoli leggendoli da un file di testo del fornitore."),
    "anagrafica/importa_articoli.html": ("Importa articoli",
        "Importa articoli da un file di testo, scegliendo quale colonna del file va in quale campo dell'archivio."),
    "anagrafica/lettere_documenti.html": ("Lettere e documenti",
        "Scrive una lettera o un documento per l'elemento scelto, partendo da un modello che riporta i suoi dati."),
    "anagrafica/modifica_rapida.html": ("Modifica rapida",
        "Cambia lo stesso campo su molti elementi insieme: si scelgono gli elementi, il campo e il nuovo valore."),
    "anagrafica/ordina_archivio.html": ("Ordina archivio",
        "Sceglie i campi secondo cui sono ordinati gli elementi dell'archivio negli elenchi e nelle ricerche."),
    "anagrafica/sottoscorta.html": ("Articoli sotto scorta",
        "Elenca gli articoli la cui quantità è scesa sotto la scorta minima, per preparare gli ordini ai "
        "fornitori."),
    "anagrafica/stampa_articoli.html": ("Stampa articoli",
        "Stampa l'elenco degli articoli scelti, con i campi e l'ordine desiderati."),
    "anagrafica/stampa_clienti.html": ("Stampa clienti",
        "Stampa l'elenco dei clienti scelti, con i campi e l'ordine desiderati."),
    "anagrafica/stampa_fornitori.html": ("Stampa fornitori",
        "Stampa l'elenco dei fornitori scelti, con i campi e l'ordine desiderati."),
    "anagrafica/stampa_elementi.html": ("Stampa elementi",
        "Stampa l'elenco degli elementi scelti dell'archivio, con i campi e l'ordine desiderati."),
    "anagrafica/stampa_etichette.html": ("Stampa etichette",
        "Stampa etichette (indirizzi, articoli, codici a barre) degli elementi scelti, sul formato di foglio "
        "scelto."),
    "anagrafica/stampa_etichette_dettagli_doc.html": ("Etichette dalle righe dei documenti",
        "Stampa le etichette degli articoli presenti nelle righe di un documento, una per pezzo o una per riga."),
    "anagrafica/stampa_moduli.html": ("Stampa moduli",
        "Stampa uno o più elementi su un modulo personalizzato (scheda, lettera, cartellino)."),
    "anagrafica/visualizza_tabella.html": ("Tabella dei codici",
        "Mostra e modifica una tabella di codici (per esempio sconti, pagamenti, categorie): codice e "
        "descrizione, una riga per codice."),
    "documenti/scelta_listino.html": ("Scelta del listino",
        "Sceglie il listino da cui prendere i prezzi delle righe del documento."),
    # Analysis
    "analisi/analisi_arch_articoli.html": ("Analisi archivio articoli",
        "Conta e somma gli articoli raggruppandoli per il campo scelto, con grafico."),
    "analisi/analisi_arch_clienti.html": ("Analisi archivio clienti",
        "Conta i clienti raggruppandoli per il campo scelto (per esempio città o categoria), con grafico."),
    "analisi/analisi_arch_fornitori.html": ("Analisi archivio fornitori",
        "Conta i fornitori raggruppandoli per il campo scelto, con grafico."),
    "analisi/analisi_arch_personale.html": ("Analisi archivio personale",
        "Conta gli elementi dell'archivio raggruppandoli per il campo scelto, con grafico."),
    "analisi/analisi_fatturato.html": ("Analisi del fatturato",
        "Mostra il fatturato di un periodo per cliente, articolo o mese, in tabella e in grafico."),
    "analisi/analisi_magazzino.html": ("Analisi del magazzino",
        "Mostra i movimenti di magazzino di un periodo per articolo o per mese, in tabella e in grafico."),
    "analisi/analisi_variazione_fatturato.html": ("Variazione del fatturato",
        "Confronta il fatturato di due periodi e ne mostra la variazione."),
    "analisi/analisi_variazione_magazzino.html": ("Variazione del magazzino",
        "Confronta le vendite o gli acquisti di due periodi, articolo per articolo."),
    "analisi/categorie_articoli.html": ("Categorie degli articoli",
        "Definisce le categorie in cui raggruppare gli articoli nelle analisi."),
    "analisi/categorie_clienti.html": ("Categorie dei clienti",
        "Definisce le categorie in cui raggruppare i clienti nelle analisi."),
    # Archive structure
    "archivi2/copia_elementi_archivio.html": ("Copia elementi tra archivi",
        "Copia gli elementi scelti in un altro archivio dello stesso tipo."),
    "archivi2/crea_nuovo_archivio.html": ("Crea nuovo archivio",
        "Crea un nuovo archivio vuoto, con il nome e il tipo scelti."),
    "archivi2/duplica_archivio.html": ("Duplica archivio",
        "Crea la copia di un archivio con un nuovo nome."),
    "archivi2/rinomina_archivio.html": ("Rinomina archivio",
        "Cambia il nome di un archivio."),
    "archivi2/rinomina_campi.html": ("Rinomina campi",
        "Cambia i nomi con cui i campi dell'archivio compaiono nelle finestre e nelle stampe."),
    # Statements
    "estratti_conto/crea_ec_pdf_c.html": ("Estratti conto clienti in PDF",
        "Crea il file PDF dell'estratto conto dei clienti scelti, per inviarlo per posta elettronica."),
    "estratti_conto/crea_ec_pdf_f.html": ("Estratti conto fornitori in PDF",
        "Crea il file PDF dell'estratto conto dei fornitori scelti."),
    # Warehouse
    "magazzino/cancella_movimenti_Qta_attuale.html": ("Cancella movimenti della quantità attuale",
        "Cancella i movimenti di magazzino scelti (periodo, articoli, tipo) e aggiorna la quantità attuale."),
    "magazzino/cancella_prima_nota.html": ("Cancella movimenti di magazzino",
        "Cancella i movimenti della prima nota di magazzino scelti per periodo, articoli e tipo."),
    "magazzino/carico_inventario.html": ("Carico dell'inventario",
        "Riporta le quantità contate nell'inventario come quantità di partenza degli articoli."),
    "magazzino/dati_inventario.html": ("Dati dell'inventario",
        "Le scelte del calcolo dell'inventario: data, articoli, costo da usare per la valorizzazione."),
    "magazzino/distinta_base.html": ("Distinta base",
        "Elenca i componenti di un prodotto con le loro quantità: servono per il carico di produzione."),
    "magazzino/modifica_distinta_base.html": ("Modifica distinta base",
        "Modifica i componenti e le quantità della distinta base di un prodotto."),
    "magazzino/inventario.html": ("Inventario",
        "Calcola le quantità e il valore del magazzino a una data, dai movimenti registrati."),
    "magazzino/inventario_automatico.html": ("Inventario automatico",
        "Calcola l'inventario di fine anno e lo riporta come quantità iniziale dell'anno nuovo."),
    "magazzino/lancio_prod.html": ("Lancio di produzione",
        "Registra la produzione di un prodotto: carica il prodotto e scarica i componenti della sua distinta "
        "base."),
    "magazzino/listino_personalizzato.html": ("Listino personalizzato",
        "I prezzi particolari di un cliente, articolo per articolo, usati nei suoi documenti al posto del "
        "listino."),
    "magazzino/media_vendite.html": ("Media delle vendite",
        "Ricalcola per ogni articolo la media delle vendite di un periodo."),
    "magazzino/modifica_dati_pnota_mag.html": ("Modifica movimento di magazzino",
        "Modifica o cancella un movimento della prima nota di magazzino."),
    "magazzino/prezzo_listino.html": ("Calcolo del prezzo di listino",
        "Calcola un prezzo di listino degli articoli scelti partendo dal costo o da un altro prezzo, con una "
        "percentuale di ricarico, un divisore o un moltiplicatore. Alla fine dice quanti articoli sono stati "
        "aggiornati."),
    "magazzino/quantita_iniziale.html": ("Quantità iniziale",
        "Imposta la quantità di partenza degli articoli all'inizio dell'anno."),
    "magazzino/ricalcola_Qta_attuale.html": ("Ricalcola quantità attuale",
        "Ricalcola la quantità attuale di ogni articolo dalla quantità iniziale e dai movimenti di magazzino."),
    "magazzino/ricerca_pnota.html": ("Ricerca nella prima nota di magazzino",
        "Cerca i movimenti di magazzino per articolo, data, documento o tipo di movimento."),
    "magazzino/riscrivi_movimenti_Qta_attuale.html": ("Riscrivi movimenti della quantità attuale",
        "Riscrive i movimenti di magazzino scelti, per esempio cambiando un codice articolo."),
    "magazzino/riscrivi_prima_nota.html": ("Riscrivi prima nota di magazzino",
        "Riscrive i movimenti della prima nota di magazzino scelti, per esempio cambiando un codice."),
    "magazzino/rotazione_magazzino.html": ("Rotazione del magazzino",
        "Mostra quante volte la giacenza di ogni articolo si rinnova nel periodo scelto."),
    "magazzino/saldi_magazzino.html": ("Saldi di magazzino",
        "Mostra carichi, scarichi e giacenza degli articoli in un periodo."),
    "magazzino/scarica_merce.html": ("Scarico della merce",
        "Registra l'uscita della merce dal magazzino, articolo per articolo."),
    "magazzino/scorta_minima.html": ("Scorta minima",
        "Calcola la scorta minima degli articoli dalle vendite di un periodo."),
    "magazzino/sposta_merce.html": ("Sposta merce tra magazzini",
        "Registra lo spostamento di articoli da un magazzino all'altro."),
    "magazzino/stampa_art_distintabase.html": ("Stampa distinte base",
        "Stampa le distinte base dei prodotti scelti."),
    "magazzino/stampa_listino_pers.html": ("Stampa listino personalizzato",
        "Stampa i prezzi particolari di un cliente."),
    "magazzino/visualizza_Qta_attuale.html": ("Movimenti della quantità attuale",
        "Mostra i movimenti di magazzino che formano la quantità attuale degli articoli."),
    "magazzino/visualizza_pnota.html": ("Prima nota di magazzino",
        "Mostra i movimenti di magazzino di un periodo, con carichi, scarichi e documenti di origine."),
    # Cash journal
    "prima_nota/apri_scheda.html": ("Apri scheda di prima nota",
        "Sceglie il conto, il mese e l'anno della scheda di prima nota da aprire. L'anno proposto è quello di "
        "lavoro."),
    "prima_nota/bilancio.html": ("Bilancio",
        "Mostra entrate, uscite e saldo dei conti in un periodo."),
    "prima_nota/cancella.html": ("Cancella prima nota",
        "Cancella le registrazioni di prima nota di un periodo."),
    "prima_nota/codici_mov.html": ("Codici movimento",
        "I codici che descrivono i movimenti di cassa: un codice che inizia per E è un'entrata, per U "
        "un'uscita."),
    "prima_nota/conti.html": ("Conti",
        "L'elenco dei conti di prima nota (cassa, banche): codice e descrizione."),
    "prima_nota/grafici.html": ("Grafici di prima nota",
        "Mostra in grafico entrate e uscite dei conti mese per mese."),
    "prima_nota/modifica.html": ("Modifica prima nota",
        "Modifica una registrazione di prima nota già inserita."),
    "prima_nota/modifica_cancella.html": ("Modifica o cancella prima nota",
        "Modifica o cancella una registrazione di prima nota."),
    "prima_nota/registrazione_pnotam.html": ("Registrazione multipla",
        "Registra più movimenti di prima nota insieme, per esempio gli incassi di una giornata."),
    "prima_nota/ricerca.html": ("Ricerca in prima nota",
        "Cerca le registrazioni di prima nota per data, conto, codice, importo o descrizione."),
    "prima_nota/riepilogo.html": ("Riepilogo di prima nota",
        "Riepiloga le registrazioni di un periodo per codice movimento."),
    "prima_nota/saldi_mt.html": ("Saldi mensili",
        "Mostra entrate, uscite e saldo di ogni mese dell'anno per il conto scelto."),
    "prima_nota/saldi_tot.html": ("Totali dei conti",
        "Mostra i saldi di tutti i conti."),
    "prima_nota/scegli_conto.html": ("Scelta del conto",
        "Sceglie il conto di prima nota su cui lavorare."),
    "prima_nota/scheda.html": ("Scheda di prima nota",
        "La scheda del mese: una riga per movimento con data, codice, descrizione, entrata o uscita; i saldi sono "
        "ricalcolati a ogni riga."),
    # Due dates
    "scadenze/cancella_scadenze.html": ("Cancella scadenze",
        "Cancella le scadenze scelte per periodo o per stato."),
    "scadenze/in_scadenza.html": ("Scadenze in arrivo",
        "Mostra le scadenze dei prossimi giorni."),
    "scadenze/modifica_scadenze.html": ("Modifica scadenze",
        "Mostra e modifica le scadenze dello scadenzario scelto: data, importo, descrizione, stato."),
    "scadenze/ricerca_scadenze.html": ("Ricerca scadenze",
        "Cerca le scadenze per data, cliente o fornitore, importo o descrizione."),
    "scadenze/scadenzari.html": ("Scadenzari",
        "Sceglie o crea lo scadenzario su cui lavorare. Un'installazione nuova ne ha già uno."),
    "scadenze/scadenze_mensili.html": ("Scadenze del mese",
        "Mostra le scadenze del mese scelto."),
    "scadenze/scadenze_odierne.html": ("Scadenze di oggi",
        "Mostra le scadenze della giornata."),
    "scadenze/scadenze_settimanali.html": ("Scadenze della settimana",
        "Mostra le scadenze della settimana."),
    # Utilities and settings
    "utilita/arrotondamenti.html": ("Arrotondamenti",
        "Stabilisce quanti decimali e quale arrotondamento usare per prezzi, quantità e importi."),
    "utilita/calcola_date.html": ("Calcolo delle date",
        "Calcola una data aggiungendo giorni o mesi, o i giorni tra due date."),
    "utilita/codici_scadenze.html": ("Codici di pagamento",
        "I codici di pagamento (rimessa diretta, bonifico, RiBa a 30/60/90 giorni...) da cui il programma "
        "calcola le scadenze delle fatture."),
    "utilita/controlla_accessi.html": ("Controllo accessi",
        "Definisce gli utenti, le loro password e a quali funzioni possono accedere. La finestra si apre da "
        "\"Utilità\" > \"Controllo Accessi\" ed è riservata all'amministratore.\n\n"
        "La prima volta: nella richiesta \"Controllo\" spuntare \"Amministratore\" (il nome diventa "
        "AMMINISTRATORE) e scrivere la password iniziale SYSD CIE (con lo spazio; maiuscole e minuscole sono "
        "uguali). Con la password vuota l'accesso è rifiutato con \"Accesso consentito al solo "
        "Amministratore\".\n\n"
        "Per cambiare la password dell'amministratore: pagina \"Vari\", spuntare \"Modifica password "
        "amministratore\", scrivere la vecchia password e due volte la nuova, poi \"OK\". Conviene farlo "
        "subito: la password iniziale è la stessa per tutte le installazioni.\n\n"
        "Nella pagina \"Utente\" si scrivono nome e password di ogni utente; nella pagina \"Accessi\" si "
        "sceglie, per ogni funzione, se è libera, protetta, bloccata o senza modifica. Con \"Accesso iniziale "
        "al programma\" su \"Controllato con nome utente e password\" il programma chiede nome e password a "
        "ogni avvio."),
    "utilita/copia_dati_palmare.html": ("Esporta archivi",
        "Copia gli archivi scelti in una cartella o in un file, per salvarli o portarli su un altro computer."),
    "utilita/ripristina_archivi.html": ("Importa e ripristina archivi",
        "Riporta gli archivi da una copia salvata. Al termine il programma va riavviato."),
    "utilita/dati_sistema.html": ("Dati di sistema",
        "Le impostazioni generali del programma, divise in pagine."),
    "utilita/par_ddt_ac.html": ("Parametri dei DdT d'acquisto",
        "Le impostazioni dei documenti di trasporto d'acquisto: numerazione, cartella, domande e stampa."),
    "utilita/par_fatture_ac.html": ("Parametri delle fatture d'acquisto",
        "Le impostazioni delle fatture d'acquisto: numerazione, cartella, domande e stampa."),
    "utilita/par_ordini_ac.html": ("Parametri degli ordini ai fornitori",
        "Le impostazioni degli ordini ai fornitori: numerazione, cartella, domande e stampa."),
    "utilita/parametri_carico_prod.html": ("Parametri del carico prodotti",
        "Le impostazioni del carico dei prodotti in magazzino."),
    "utilita/parametri_dati_utente.html": ("Dati globali dell'attività",
        "I dati dell'azienda che compaiono su tutte le stampe (ragione sociale, indirizzo, partita IVA...), il "
        "tipo di attività, le opzioni del programma, il logo e il tipo di menu. La finestra si apre con il "
        "cursore nel primo campo; Invio passa al campo seguente. I dati si salvano solo con \"OK\"."),
    "utilita/parametri_modulo_schema.html": ("Parametri del modulo",
        "Le impostazioni del modulo di stampa scelto."),
    "utilita/parametri_vendite_dett.html": ("Parametri della vendita al dettaglio",
        "Le impostazioni della vendita al banco: registratore di cassa, conto di prima nota, scontrino."),
    "utilita/salvataggio_dati.html": ("Salvataggio dei dati",
        "Copia gli archivi in una cartella di salvataggio, a mano o a orari stabiliti."),
    "utilita/parametri/arch_art_inserimento.html": ("Parametri: inserimento articoli",
        "Come si comporta la finestra di inserimento degli articoli: campi proposti, controlli, codici."),
    "utilita/parametri/arch_cli_inserimento.html": ("Parametri: inserimento clienti",
        "Come si comporta la finestra di inserimento dei clienti: campi proposti, controlli, codici."),
    "utilita/parametri/arch_for_inserimento.html": ("Parametri: inserimento fornitori",
        "Come si comporta la finestra di inserimento dei fornitori: campi proposti, controlli, codici."),
    "utilita/parametri/arch_pers_inserimento.html": ("Parametri: inserimento elementi",
        "Come si comporta la finestra di inserimento degli elementi dell'archivio."),
    "utilita/parametri/arch_ordinamento.html": ("Parametri: ordinamento",
        "I campi secondo cui ordinare gli archivi."),
    "utilita/parametri/arch_vari.html": ("Parametri vari degli archivi",
        "Le altre impostazioni degli archivi."),
    # Search window
    "finestraricerca.html": ("Ricerca",
        "Cerca gli elementi di un archivio scrivendo una parte del campo scelto; l'elenco si restringe mentre si "
        "scrive. Invio o doppio clic sceglie l'elemento."),
}
for nome, (titolo, testo) in ALTRE.items():
    pagina(nome, titolo, testo)

for nome, cosa in (("articoli", "gli articoli"), ("clienti", "i clienti"), ("fornitori", "i fornitori"),
                   ("personale", "gli elementi dell'archivio")):
    pagina(f"archivi2/aggiorna_dati_{nome}.html", f"Aggiorna dati: {nome}",
           f"Aggiorna i dati di {cosa} scelti leggendoli da un file o da un altro archivio.")
    pagina(f"archivi2/importa_{nome}_arc.html", f"Importa {nome}",
           f"Importa {cosa} da un file di testo o da un altro archivio.")
    pagina(f"analisi/analisi_arch_{nome}.html", f"Analisi archivio {nome}",
           f"Conta {cosa} raggruppandoli per il campo scelto, con grafico.")
for suff, cosa in (("", "dell'archivio"), ("_articoli", "dell'archivio articoli"), ("_forn", "dell'archivio fornitori"),
                   ("_personale", "dell'archivio")):
    pagina(f"archivi2/assegna_campi{suff}.html", "Assegna campi",
           f"Stabilisce quale campo {cosa} ha un dato significato per il programma (codice, descrizione, prezzo...).")
    pagina(f"archivi2/attiva_campi{suff}.html", "Attiva campi",
           f"Sceglie quali campi {cosa} compaiono nelle finestre di inserimento.")
    pagina(f"archivi2/dati_campi{suff}.html", "Dati dei campi",
           f"Nome, lunghezza, tipo e valore proposto di ogni campo {cosa}.")
    for parte, azione in (("modifica_campi", "Cambia la lunghezza di un campo"), ("cancella_campi", "Elimina un campo"),
                          ("aggiungi_campi", "Aggiunge un campo"), ("sposta_campi", "Sposta un campo")):
        pagina(f"archivi2/{parte}{suff}.html", "Struttura dell'archivio",
               f"{azione} {cosa}; gli elementi già inseriti sono riscritti con la nuova struttura.")
for chi, cosa in (("clienti", "dei clienti"), ("fornitori", "dei fornitori")):
    pagina(f"estratti_conto/cancella_ec_{chi}.html", f"Cancella estratti conto {cosa}",
           f"Cancella i movimenti degli estratti conto {cosa} scelti, fino alla data indicata.")
    pagina(f"estratti_conto/modifica_ec_{chi}.html", f"Estratto conto {cosa}",
           f"Mostra e modifica l'estratto conto {cosa}: movimenti dare e avere, saldo progressivo.")
    pagina(f"estratti_conto/registra_m_{chi}.html", f"Registra movimento {cosa}",
           f"Registra un movimento (pagamento, acconto, rettifica) nell'estratto conto {cosa}.")
    pagina(f"estratti_conto/ricerca_ec_{chi}.html", f"Ricerca negli estratti conto {cosa}",
           f"Cerca i movimenti degli estratti conto {cosa} per data, importo o descrizione.")
    pagina(f"estratti_conto/riepilogo_ec_{chi}.html", f"Riepilogo estratti conto {cosa}",
           f"Elenca i saldi degli estratti conto {cosa}.")
    pagina(f"estratti_conto/stampa_ec_{chi}.html", f"Stampa estratti conto {cosa}",
           f"Stampa gli estratti conto {cosa} scelti, per periodo.")
for verbo, titolo in (("inserisci", "Inserimento"), ("modifica", "Modifica"), ("visualizza", "Visualizzazione"),
                      ("cancella", "Cancellazione")):
    for ogg, cosa in (("articoli", "un articolo"), ("clienti", "un cliente"), ("fornitori", "un fornitore"),
                      ("elemento" if verbo != "cancella" else "elementi", "un elemento dell'archivio")):
        testo = {
            "inserisci": f"Si inseriscono i dati di {cosa} nuovo, campo per campo; \"Salva\" lo aggiunge all'archivio.",
            "modifica": f"Si modificano i dati di {cosa}; le modifiche sono salvate con \"Salva\".",
            "visualizza": f"Mostra i dati di {cosa} senza poterli cambiare.",
            "cancella": f"Cancella {cosa} dall'archivio, dopo la conferma.",
        }[verbo]
        pagina(f"anagrafica/{verbo}_{ogg}.html", f"{titolo}: {ogg}", testo)
for pagina_ds, titolo, testo in (
        ("predefiniti", "Valori predefiniti", "I valori proposti nei documenti: IVA, pagamento, conti."),
        ("arrotondamenti", "Arrotondamenti", "Decimali e arrotondamenti di prezzi, quantità e importi."),
        ("vari", "Impostazioni varie", "Altre impostazioni del programma."),
        ("multiutenza", "Multiutenza", "L'uso del programma da più postazioni sulla stessa cartella dei dati."),
        ("salvataggi", "Salvataggi", "Quando e dove copiare gli archivi per sicurezza."),
        ("intestatario", "Intestatario", "I dati dell'intestatario stampati sui documenti."),
        ("dati", "Cartelle dei dati", "Le cartelle in cui il programma tiene archivi, documenti e file di scambio."),
        ("st_fiscale", "Stampe fiscali", "Le impostazioni delle stampe fiscali e dei registri."),
        ("personalizza", "Personalizzazione", "Colori, menu e aspetto delle finestre.")):
    pagina(f"utilita/dati_sistema/{pagina_ds}.html", f"Dati di sistema: {titolo}", testo)
for cartella, cosa in (("vari", "le impostazioni varie"), ("dati", "i dati proposti"),
                       ("inizializzare", "i valori iniziali"), ("stampa", "le impostazioni di stampa")):
    for lettera, doc in (("F", "delle fatture"), ("D", "dei DdT"), ("O", "degli ordini"), ("P", "dei preventivi")):
        pagina(f"utilita/cartella_{cartella}_{lettera}.html", f"Parametri {doc}",
               f"In questa pagina dei parametri {doc} si impostano {cosa}.")

INDICE = [
    ("Introduzione", "introduzione.html", []),
    ("Anagrafica", None, ["anagrafica/inserisci_clienti.html", "anagrafica/inserisci_fornitori.html",
                          "anagrafica/inserisci_articoli.html", "finestraricerca.html",
                          "anagrafica/stampa_clienti.html", "anagrafica/stampa_etichette.html"]),
    ("Vendite", None, ["vendite/ins_fatture.html", "vendite/ins_ddt.html", "vendite/ins_ordine.html",
                       "vendite/ins_preventivi.html", "vendite/stampa_fatture.html", "vendite/registra_incassi.html",
                       "vendite/incasso_documento.html", "vendite/registro_vendite.html", "vendite/vendita_dettaglio.html"]),
    ("Acquisti", None, ["acquisti/ins_fat_ac.html", "acquisti/ins_ddt_ac.html", "acquisti/ins_ordine_forn.html",
                        "acquisti/registra_pagamenti.html", "acquisti/pagamento_documento.html",
                        "acquisti/registro_acquisti.html"]),
    ("Estratti conto", None, ["estratti_conto/modifica_ec_clienti.html", "estratti_conto/stampa_ec_clienti.html"]),
    ("Magazzino", None, ["magazzino/visualizza_pnota.html", "magazzino/inventario.html",
                         "magazzino/prezzo_listino.html", "magazzino/distinta_base.html"]),
    ("Prima nota", None, ["prima_nota/apri_scheda.html", "prima_nota/scheda.html", "prima_nota/conti.html",
                          "prima_nota/codici_mov.html", "prima_nota/bilancio.html"]),
    ("Scadenze", None, ["scadenze/scadenzari.html", "scadenze/modifica_scadenze.html",
                        "scadenze/scadenze_mensili.html"]),
    ("Analisi", None, ["analisi/analisi_fatturato.html", "analisi/analisi_magazzino.html"]),
    ("Utilità", None, ["utilita/parametri_dati_utente.html", "utilita/dati_sistema.html",
                       "utilita/codici_scadenze.html", "utilita/salvataggio_dati.html",
                       "utilita/controlla_accessi.html"]),
]

INTRO = (
    "Qorvane gestisce le anagrafiche (clienti, fornitori, articoli), i documenti di vendita e d'acquisto "
    "(preventivi, ordini, DdT, fatture, fatture elettroniche), il magazzino, la prima nota, lo scadenzario, gli "
    "estratti conto, la vendita al dettaglio e le analisi. Ogni finestra ha il tasto \"Help\" che apre la sua "
    "pagina; a sinistra c'è l'indice degli argomenti.")


def scrivi(nome, titolo, testo, collegamenti=()):
    percorso = os.path.join(RADICE, *nome.split("/"))
    os.makedirs(os.path.dirname(percorso), exist_ok=True)
    corpo = "".join(f"<p>{html.escape(p, quote=False)}</p>\n" for p in testo.split("\n\n"))
    if collegamenti:
        corpo += "<ul>\n" + "".join(
            f'<li><a href="{"../" * nome.count("/")}{c}">{html.escape(PAGINE[c][0], quote=False)}</a></li>\n'
            for c in collegamenti) + "</ul>\n"
    testo_html = (f'<html>\n<head><meta charset="utf-8"><title>{html.escape(titolo, quote=False)}</title>'
                  f"</head>\n<body>\n<h2>{html.escape(titolo, quote=False)}</h2>\n{corpo}</body>\n</html>\n")
    with open(percorso, "wb") as f:
        f.write(testo_html.replace("\n", "\r\n").encode("utf-8"))


def main():
    if os.path.isdir(RADICE):
        shutil.rmtree(RADICE)
    os.makedirs(RADICE)
    for nome, (titolo, testo) in sorted(PAGINE.items()):
        scrivi(nome, titolo, testo)
    pagine_indice = [c for _, _, cc in INDICE for c in cc]
    PAGINE["introduzione.html"] = ("Guida di Qorvane", INTRO)
    scrivi("introduzione.html", "Guida di Qorvane", INTRO, pagine_indice)
    # The topic index: "number|caption|page", a tab per level.
    righe, numero = [], 1
    for titolo, pagina_argomento, figli in INDICE:
        righe.append(f"{numero}|{titolo}|{pagina_argomento or (figli[0] if figli else '')}")
        numero += 1
        for c in figli:
            righe.append(f"\t{numero}|{PAGINE[c][0]}|{c}")
            numero += 1
    with open(os.path.join(RADICE, "IndiceHelp.txt"), "wb") as f:
        f.write(("\r\n".join(righe) + "\r\n").encode("cp1252"))
    print(f"{len(PAGINE)} pagine in {RADICE}")


if __name__ == "__main__":
    main()
