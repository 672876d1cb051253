/*
 * Shows the fixed kFunzioneNonDisponibile text through MostraMessaggio, with no other effect.
 */
#include "common/qoNonDisp.h"

#include "common/qoDomand.h"

void FunzioneNonDisponibile() { MostraMessaggio(kFunzioneNonDisponibile); }
