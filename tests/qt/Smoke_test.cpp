// The real program on a real display (run under Xvfb, scripts/xvfb-exec): its main window appears titled
// "Qorvane" and painted, and its close box ends the program with 0. Then the windows' check tool
// (built with the tests) shows a question box and the progress window, which must be painted on
// the screen (the progress window during a long loop), and ends as cleanly.
#include <QColor>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnv.h"

// Last: Xlib defines short macros (None, Bool, Status...).
#include <X11/Xlib.h>
#include <X11/Xutil.h>


namespace {

std::string Read(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The share of pixels that two pictures of the same size have alike.
double Alike(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 0;
  QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  long same = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i)
      if (x.pixel(i, j) == y.pixel(i, j)) ++same;
  return static_cast<double>(same) / (x.width() * x.height());
}

int Colours(const QImage& img) {
  std::set<QRgb> c;
  for (int j = 0; j < img.height(); j += 2)
    for (int i = 0; i < img.width(); i += 2) c.insert(img.pixel(i, j));
  return static_cast<int>(c.size());
}

bool Bluish(QColor c) { return c.blue() > 100 && c.blue() > c.red() + 60; }


// Whether the window takes the close box's message.
bool TakesDelete(Display* d, Window w) {
  Atom* protocols = nullptr;
  int n = 0;
  bool yes = false;
  if (XGetWMProtocols(d, w, &protocols, &n)) {
    Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    for (int i = 0; i < n; ++i) yes = yes || protocols[i] == del;
    XFree(protocols);
  }
  return yes;
}

// The window titled so (a title ending with "*": beginning so) that has a close box (toolkits keep
// hidden helper windows of the same name), 0 when there is none.
Window FindWindow(Display* d, Window w, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const size_t n = std::strlen(title);
    bool same = n > 0 && title[n - 1] == '*' ? std::strncmp(name, title, n - 1) == 0 : std::strcmp(name, title) == 0;
    XFree(name);
    if (same && TakesDelete(d, w)) return w;
  }
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = FindWindow(d, kids[i], title);
    if (kids) XFree(kids);
  }
  return found;
}

// What a window manager sends when the user clicks the close box.
bool CloseBox(const char* title) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  Window w = FindWindow(d, DefaultRootWindow(d), title);
  if (w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
  }
  XCloseDisplay(d);
  return w != 0;
}

// Starts a program with stdout to a file and the screenshots to a folder.
pid_t Start(const char* program, const std::vector<std::string>& args, const std::string& shots,
            const std::string& out) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("QOR_SCREENSHOT_DIR", shots.c_str(), 1);
    // On the display, whatever platform the tests around chose for themselves.
    unsetenv("QT_QPA_PLATFORM");
    if (!std::freopen(out.c_str(), "w", stdout)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for the end of the program (120 s at most); `each` runs between the checks.
bool Wait(pid_t pid, int& status, const std::function<void()>& each) {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    each();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }

// One run of the program as a user makes it: each window a start shows is closed by its close box
// once painted (its screenshot is there): the company data at a first start, the update notes
// when they are new, the About window at the first activation; then the main window's. A question
// or error box is no part of a start: the run is ended there and `box` tells.
struct Corsa {
  bool ended = false;
  int status = 0;
  bool wizard = false, notes = false, about = false, closed = false, box = false;
};

Corsa StartAndClose(const std::string& prog, const std::string& shots, const std::string& out) {
  Corsa r;
  pid_t pid = Start(QOR_PROGRAM, {"--program-dir", prog}, shots, out);
  if (pid < 0) return r;
  const bool firstRun = Exists(prog + "DatiUtente.txt") || !Exists(prog + "D_Install.txt");
  r.ended = Wait(pid, r.status, [&] {
    if (!r.box && Exists(shots + "TFormDomand.png")) {
      r.box = true;
      kill(pid, SIGKILL);
      return;
    }
    if (!r.notes && Exists(shots + "TFormVisMan.png")) r.notes = CloseBox("Ultimi aggiornamenti");
    if (!r.wizard && Exists(shots + "TFormSysAzi.png")) r.wizard = CloseBox("Dati globali relativi all*");
    if (!r.about && Exists(shots + "TAboutBox.png")) r.about = CloseBox("Versione");
    if ((r.wizard || !firstRun) && r.about && !r.closed && Exists(shots + "TForm1.png"))
      r.closed = CloseBox("QOR 8 - Qorvane");
  });
  return r;
}

TEST(QtSmoke, TheProgramShowsItsMainWindowAndClosesCleanly) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb (scripts/xvfb-exec)";
  const std::string dir = qortest::NewTempDir("smoke");
  const std::string shots = dir + "shots/";
  // A new program folder first asks for the company data; the About window follows at the first
  // activation (shown at start by default).
  const Corsa r = StartAndClose(dir + "prog/", shots, dir + "out.txt");
  ASSERT_TRUE(r.ended) << "the program did not end";
  EXPECT_FALSE(r.box) << Read(dir + "prog/ErrorNumGlobal.tmp");
  EXPECT_TRUE(r.wizard);
  EXPECT_TRUE(r.about);
  EXPECT_TRUE(r.closed);
  const int status = r.status;
  // The company data are asked once.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "prog/DatiUtente.txt")));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The main window takes its remembered place, or most of the screen at the first start.
  QSize size = QImage(QString::fromStdString(shots + "TForm1.png")).size();
  EXPECT_GE(size.width(), 800);
  EXPECT_GE(size.height(), 560);
  // A fresh program folder starts on its shipped data folder without asking, and the close box
  // goes through the program's own close: the whole start-up trace and the access log's end.
  const std::string avvio = Read(dir + "prog/D_Avvio.txt");
  size_t pos = 0;
  for (const char* label : {"Create-Inizio", "IniziaDatiProgr", "IniziaDatiGlobali-Fine", "Create-Fine", "Show-Inizio",
                            "Show-Fine", "Activate-Inizio", "Activate-Fine", "Close-Inizio", "Close-Fine"}) {
    size_t p = avvio.find(label, pos);
    EXPECT_NE(p, std::string::npos) << label << " in\n" << avvio;
    if (p != std::string::npos) pos = p;
  }
  EXPECT_NE(Read(dir + "prog/Archivi/QorLog.dat").find("Fine:  "), std::string::npos);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "prog/D_Install.txt")));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "prog/qoultima.dat")));
  if (const char* keep = std::getenv("QOR_SMOKE_KEEP")) std::system(("cp -r " + shots + " " + keep).c_str());
}

// A user starts the program, closes it and starts it again on the same program folder: the second
// start reads back what the close wrote (settings, counters, trace) without a word, and neither
// start leaves a line in the error log.
TEST(QtSmoke, ASecondStartAfterANormalCloseShowsNoError) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const std::string dir = qortest::NewTempDir("smoke");
  const std::string prog = dir + "prog/", errori = prog + "ErrorNumGlobal.tmp";
  for (int avvio = 1; avvio <= 2; ++avvio) {
    SCOPED_TRACE(avvio);
    const std::string shots = dir + "shots" + std::to_string(avvio) + "/";
    const Corsa r = StartAndClose(prog, shots, dir + "out.txt");
    ASSERT_TRUE(r.ended) << "the program did not end";
    EXPECT_FALSE(r.box) << "a message box at start: " << Read(errori);
    ASSERT_TRUE(r.closed);
    EXPECT_EQ(r.wizard, avvio == 1);
    ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status);
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
    EXPECT_FALSE(Exists(errori)) << Read(errori);
    EXPECT_NE(Read(prog + "D_Avvio.txt").find("Close-Fine"), std::string::npos);
  }
  // The registration number is written when one is taken, never by the close (whose copy may be
  // behind another station's): two runs without postings leave no number file.
  EXPECT_FALSE(Exists(prog + "Archivi/NumPrgPN.dat"));
}

TEST(QtSmoke, TheQuestionBoxAndTheProgressWindowArePaintedOnTheScreen) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb (scripts/xvfb-exec)";
  const std::string dir = qortest::NewTempDir("smoke");
  const std::string shots = dir + "shots/", prova = dir + "prova/", out = dir + "out.txt";

  ASSERT_EQ(std::system("command -v xwininfo >/dev/null 2>&1"), 0)
      << "xwininfo is missing (x11-utils, see scripts/setup)";
  // While it runs, the display must know a window titled "Qorvane". A loaded display server can
  // refuse Qt's very first connection, before any of the program's code runs: that start is tried
  // once more.
  bool titled = false;
  int status = 0;
  for (int prova_avvio = 0; prova_avvio < 2; ++prova_avvio) {
    pid_t pid = Start(QOR_PROVA_FINESTRE, {"--program-dir", dir + "prog", prova}, shots, out);
    ASSERT_GE(pid, 0);
    ASSERT_TRUE(Wait(pid, status, [&] {
      if (!titled) titled = std::system("xwininfo -root -tree 2>/dev/null | grep -q '\"Qorvane\"'") == 0;
    })) << "the check did not end";
    // Qt gives up with an abort; a fault of ours would abort the second start too.
    if (titled || !WIFSIGNALED(status) || WTERMSIG(status) != SIGABRT) break;
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(titled);
  EXPECT_NE(Read(out).find("Risposta: 1"), std::string::npos) << Read(out);

  struct Finestra {
    const char* classe;
    QSize size;
    bool drawn;  // shows more than a plain background
  } finestre[] = {{"TForm1", QSize(800, 560), false}, {"TFormDomand", QSize(392, 225), true},
                  {"TFormMessaggio", QSize(340, 112), true}};
  for (const Finestra& f : finestre) {
    SCOPED_TRACE(f.classe);
    QImage auto_(QString::fromStdString(shots + f.classe + ".png"));
    QImage screen(QString::fromStdString(prova + "schermo-" + f.classe + ".png"));
    QImage render(QString::fromStdString(prova + "immagine-" + f.classe + ".png"));
    ASSERT_FALSE(auto_.isNull());
    ASSERT_FALSE(screen.isNull());
    ASSERT_FALSE(render.isNull());
    EXPECT_EQ(auto_.size(), f.size);
    EXPECT_EQ(screen.size(), f.size);
    // What the display shows is what the window paints.
    EXPECT_GT(Alike(screen, render), 0.97);
    if (f.drawn) {
      EXPECT_GT(Colours(screen), 8);
    }
  }
  // The progress window was grabbed from the screen half way through its loop: the bar along the
  // bottom is filled up to the middle.
  QImage progress(QString::fromStdString(prova + "schermo-TFormMessaggio.png"));
  EXPECT_TRUE(Bluish(progress.pixelColor(85, 104)));
  EXPECT_FALSE(Bluish(progress.pixelColor(255, 104)));
}

TEST(QtSmoke, UnknownOptionsAreRefusedWithTheUsage) {
  const std::string dir = qortest::NewTempDir("smoke");
  for (const char* option : {"--program_dir", "--version"}) {
    const std::string cmd = std::string(QOR_PROGRAM) + " " + option + " " + dir + "x 2>" + dir + "err.txt";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << option;
    EXPECT_NE(Read(dir + "err.txt").find("Uso: qorvane"), std::string::npos);
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "x")));
}

}  // namespace
