// The real program on a real display (run under xvfb-run): its main window appears titled
// "Qorvane", a question box and the progress window appear and are painted on the screen (the
// progress window during a long loop), and closing the main window ends the program with 0.
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/TestEnv.h"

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

TEST(QtSmoke, TheProgramShowsItsWindowsAndClosesCleanly) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const std::string dir = qortest::NewTempDir("smoke");
  const std::string shots = dir + "shots/", prova = dir + "prova/", out = dir + "out.txt";

  ASSERT_EQ(std::system("command -v xwininfo >/dev/null 2>&1"), 0)
      << "xwininfo is missing (x11-utils, see scripts/setup)";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("QOR_SCREENSHOT_DIR", shots.c_str(), 1);
    if (!std::freopen(out.c_str(), "w", stdout)) _exit(126);
    execl(QOR_PROGRAM, "qorvane", "--program-dir", (dir + "prog").c_str(), "--prova-finestre", prova.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // While it runs, the display must know a window titled "Qorvane".
  bool titled = false;
  int status = 0;
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the program did not end";
    }
    if (!titled) titled = std::system("xwininfo -root -tree 2>/dev/null | grep -q '\"Qorvane\"'") == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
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

}  // namespace
