#pragma once

// The windows that live for the whole run, made after the main window in the start-up order, and
// the hooks through which lower layers and neighbouring windows reach them. The program's main
// block and the tests that drive the program through its main window both use these.
void CreaFinestreResidenti();
void LiberaFinestreResidenti();
