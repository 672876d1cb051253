#pragma once
// Dates of the general routines: the ordering key and the packed date that stored records use,
// typed dates, date texts, the calendar (names, leap years, weekdays, holidays) and day arithmetic.
// A date is day 1-31, month 1-12 and a four-digit year; 0 in day or month means no date.
// Date values are the platform's TDateTime (days since 30/12/1899, 0 meaning no date).
#include <cstdint>
#include <string>

#include "common/qoDataOra.h"
#include "platform/os/Clock.h"

// Today's date, filled by AggiornaDataOggi: the defaults for the parts a typed date leaves out.
struct RecDataOggi {
  int16_t GiornoOggi = 0;
  int16_t MeseOggi = 0;
  int16_t AnnoOggi = 0;
};
extern RecDataOggi DataOggi;

// Options and regional settings back to their values at start; today's date to 0.
void AzzeraOpzioniDate();
void AggiornaDataOggi();
void ControllaFormatoData();

// ---------------------------------------------------------------------------------------------
// Keys and packed dates

int32_t ChiaveData(int giorno, int mese, int anno);  // day + 31*month + 372*year; 0 without a date
int32_t ChiaveDaData(TDateTime data);
void ScompattaChiaveData(int32_t chiave, int& giorno, int& mese, int& anno);
std::string FormattaChiaveData(int32_t chiave);
int32_t CompattaData(int giorno, int mese, int anno);  // day + 35*month + 500*year
int32_t CompattaDataValida(int giorno, int mese, int anno);
std::string CompattaDataInTesto(int giorno, int mese, int anno);
int32_t CompattaDaData(TDateTime data);
int32_t CompattaTestoData(const std::string& testo);
void ScompattaData(int32_t compatta, int& giorno, int& mese, int& anno);
void ScompattaDataAssoluta(int32_t compatta, int16_t& giorno, int16_t& mese, int16_t& anno);
int AnnoDataCompatta(int32_t compatta);
std::string FormattaDataCompatta(int32_t compatta);
TDateTime ConvertiDataCompatta(int32_t compatta);
std::string ConvertiDataInCodice(const std::string& testo);
std::string ConvertiCodiceInData(const std::string& testo);
std::string TimbroData(int giorno, int mese, int anno);
std::string TimbroDataOggi();

// ---------------------------------------------------------------------------------------------
// Reading and writing

// True when every part present reads as a whole number; the parts are not checked against the
// calendar (FormattaData and CodificaData do that).
bool LeggiData(const std::string& testo, int16_t& giorno, int16_t& mese, int16_t& anno);
std::string FormattaData(int giorno, int mese, int anno);
std::string ControllaData(const std::string& testo);
TDateTime CodificaData(int giorno, int mese, int anno);
std::string FormattaDataGGMMAA(const std::string& testo);
std::string FormattaDataAAMMGG(const std::string& testo);
std::string FormattaDataIso(const std::string& testo);
std::string ComponiDataIso(int giorno, int mese, int anno);
int LeggiAnnoData(const std::string& testo);
std::string FormattaAnnoData(const std::string& testo);
int AnnoData(TDateTime data);
void ScomponiData(int16_t& anno, uint8_t& mese, uint8_t& giorno, TDateTime data);
std::string AccorciaAnnoData(const std::string& testo, bool accorcia);
std::string TogliPrefissoData(const std::string& testo);
std::string FormattaOra(TDateTime ora);
void ControllaDataMinima(TDateTime data);

// ---------------------------------------------------------------------------------------------
// Calendar

std::string NomeMeseBreve(int mese);
std::string NomeMese(int mese);
std::string SostituisciNomeMese(const std::string& testo);
bool AnnoBisestile(int anno);
int GiorniMese(int mese, int anno);
int CalcolaGiornoSettimana(int giorno, int mese, int anno);  // 0 Sunday ... 6 Saturday
int GiornoSettimana(int giorno, int mese, int anno);         // 1 Monday ... 7 Sunday
std::string NomeGiornoBreve(int giorno, int mese, int anno);
std::string NomeGiornoBreveData(const std::string& testo);
std::string NomeGiornoData(const std::string& testo);
// Easter Sunday of a year (Gregorian from 1583, Julian before).
void CalcolaPasqua(int anno, int& giorno, int& mese);
bool GiornoFestivo(int giorno, int mese, int anno);
int MesePrecedente(int mese);
void AvanzaMese(int& mese, int& anno);
int CompletaAnno(int anno);

// ---------------------------------------------------------------------------------------------
// Day arithmetic, one day at a time

void AvanzaGiorno(int& giorno, int& mese, int& anno);
void ArretraGiorno(int& giorno, int& mese, int& anno);
void SpostaGiorni(int& giorno, int& mese, int& anno, int n);
int ContaGiorni(int giorno1, int mese1, int anno1, int giorno2, int mese2, int anno2);
int ContaGiorniCompatte(int32_t compatta1, int32_t compatta2);
int ContaGiorniEntro(int32_t compatta, int32_t limite, int n);
