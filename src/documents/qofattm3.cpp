// Document entry: the step loop over the number, header and detail windows, and the save.
#include "documents/qofattm3.h"

RecEntrataDoc EntrataDoc;
RecServiziEntrata ServiziEntrata;
RecStatoDocumento StatoDocumento;
