#pragma once
// The journal rewrite's conversion of old warehouse journals.
//
// The older journal of a year yy was "PnotaMag." + yy in CartellaPnotaMag, of 195-byte records
// laid out by kCampiMovMagVecchio below (read into RecMovMag). Once per run, for every year from
// today's down to 1994 that still has such a file and no journal in the current layout, its
// movements are rewritten in order as 295-byte RecMovMag records into "PnotaMag.s" + yy, which is
// then renamed to the journal's name ("PnotaMag.a" + yy). The description and the unit come from
// the item with that code ("???" and no unit when there is none), the discount is 0; record 0
// becomes the journal's cleared initial record. The old file
// stays; a year whose conversion fails is tried again at the next start. No lock slot is taken:
// it runs at start-up before anyone works.
#include <string>

#include "archive/qoglPnoM.h"

constexpr int DIM_MOV_MAG_VECCHIO = 195;

inline constexpr CampoRecord<RecMovMag> kCampiMovMagVecchio[] = {
    Campo<&RecMovMag::NumRec>(0),           // i32
    Testo<&RecMovMag::CodArt>(4, 15),       // s15
    Campo<&RecMovMag::TipoMov>(20),         // u16
    Testo<&RecMovMag::NumDoc>(22, 10),      // s10
    Testo<&RecMovMag::Nominativo>(33, 48),  // s48
    Campo<&RecMovMag::Giorno>(82),          // u16
    Campo<&RecMovMag::Mese>(84),            // u16
    Campo<&RecMovMag::Anno>(86),            // u16
    Campo<&RecMovMag::Qta>(88),             // f64
    Campo<&RecMovMag::Importo>(96),         // f64 sale price
    Campo<&RecMovMag::Costo>(104),          // f64 purchase cost
    Campo<&RecMovMag::CodProd1>(112),       // i32 item category A
    Campo<&RecMovMag::CodProd2>(116),       // i32 item category B
    Campo<&RecMovMag::CodProd3>(120),       // i32 item category C or warehouse
    Campo<&RecMovMag::CodProd0>(124),       // i32 product category
    Campo<&RecMovMag::CodCli1>(128),        // i32 recipient's categories
    Campo<&RecMovMag::CodCli2>(132),        // i32
    Campo<&RecMovMag::CodCli3>(136),        // i32
    Testo<&RecMovMag::Citta>(140, 22),      // s22
    Testo<&RecMovMag::Prov>(163, 2),        // s2
    Testo<&RecMovMag::Cap>(166, 5),         // s5
    Testo<&RecMovMag::Zona>(172, 5),        // s5
    Campo<&RecMovMag::NuovoCli>(178),       // u8
    Riservato<RecMovMag>(179, 15),          // not read
    Campo<&RecMovMag::Stato>(194),          // char
};
static_assert(ControllaTabellaRecord(kCampiMovMagVecchio, DIM_MOV_MAG_VECCHIO));

// The old file ("PnotaMag." + yy) or, with temporaneo, the file the conversion writes
// ("PnotaMag.s" + yy), in CartellaPnotaMag.
std::string NomeFilePnotaMagVecchio(int anno, bool temporaneo);
// One year; true when the converted journal was put in place.
bool ConvertiPnotaMagAnno(int anno);
// Every year from today's down to 1994; then the progress window is closed.
void ConvertiPnotaMagAnni();

// ---------------------------------------------------------------------------------------------
// Removing one document's movements

// Rewrites the year's journal (or, with quantita, its current-quantity file) without the
// movements of kind tipo whose trimmed document number equals numDoc and whose trimmed,
// upper-cased name equals nome trimmed and upper-cased. Blank registrations are dropped too; the
// rest are put in date order (ChiaveData + number / (largest number + 1), ties in file order) and
// numbered from 1 after a cleared record 0. The year's slot is held exclusively; the new file is
// written aside and put in place only when complete, the old one kept as its own name + ".SAV".
// When nothing matched, "Registrazioni di prima nota magazzino non trovate" (journal) or
// "Movimenti non trovati" is shown. True when movements were removed.
bool CancellaRegistrazioniMag(int anno, int tipo, const std::string& numDoc, const std::string& nome, bool quantita);
// The current-quantity file first when conQuantita, then the journal; true when both found movements.
bool CancellaMovimentiDocumentoMag(int anno, int tipo, const std::string& numDoc, const std::string& nome,
                                   bool conQuantita);
