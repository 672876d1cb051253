#pragma once
// The system's own date and time formats and the options of the date routines. It lies below the
// message box, which stamps its error log with them, and below the date routines, which report
// wrong dates through the message box.
#include <string>

#include "platform/os/Clock.h"

// ---------------------------------------------------------------------------------------------
// Regional settings of the system (the Italian ones) and the options of the date routines.
struct RecOpzioniDate {
  std::string FormatoDataBreve = "dd/MM/yyyy";
  char SeparatoreData = '/';
  std::string FormatoOraLunga = "hh:nn:ss";
  bool DataCompletaOggi = true;  // missing parts of a typed date take today's values (on), else 0
  bool AnnoDueCifre = false;     // dates are written with a two-digit year (system settings)
  bool DataGiornoPrima = true;   // the short date format does not begin with the year (ControllaFormatoData)
};
extern RecOpzioniDate OpzioniDate;

// The options back to their values at start.
void AzzeraFormatiSistema();

// A date in the system short date format (empty for no date), a time in the long time format, and
// both of one reading, separated by a blank.
std::string FormattaDataSistema(TDateTime data);
std::string FormattaOraSistema(TDateTime ora);
std::string FormattaDataOraSistema(TDateTime t);
