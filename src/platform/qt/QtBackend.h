#pragma once
// The Qt 6 backend of the form layer: every form shown becomes a real window. Only the program
// links it; nothing here needs Qt's headers.
#include <memory>
#include <string>

class TForm;
class TUiBackend;

// Creates the application object of the toolkit (argc/argv must outlive the backend) and the
// backend that mirrors forms onto widgets. Install it with SetUiBackend; uninstall it before it
// is destroyed. Screen->Width/Height take the primary screen's size, the system beep the
// toolkit's. With QOR_SCREENSHOT_DIR set, each form shown is saved as "<dir>/<FormClass>.png"
// once it has been painted.
std::unique_ptr<TUiBackend> CreaBackendQt(int& argc, char** argv);

// What the display really shows where the form's window stands (read back from the screen, not
// rendered again), saved as PNG; false when the form has no window on screen or the file cannot
// be written. Paths are Windows-1252.
bool SalvaSchermoFinestra(const TForm& f, const std::string& nomeFile);
// The form's window rendered to a PNG, as the screenshots of QOR_SCREENSHOT_DIR.
bool SalvaImmagineFinestra(const TForm& f, const std::string& nomeFile);
// Asks the form's window to close as the close box of its frame does (the form decides).
void ChiudiFinestraDalSistema(const TForm& f);
