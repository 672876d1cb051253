// The serial port on a pseudo-terminal: bytes go out raw, a device that takes nothing gives 0
// after the limit, the device is held exclusively, a missing device tells why.
#include "platform/os/SerialPort.h"

#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "support/TerminaleProva.h"

namespace SerialPort_test {
namespace {

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSerialWriteLimitMs(150); }
  void TearDown() override { SetSerialWriteLimitMs(5000); }
};

TEST_F(SerialPortTest, WritesRawBytesAndTellsAMissingDevice) {
  qortest::TerminaleProva t;
  ASSERT_TRUE(t.Pronto());
  SerialPort p;
  ASSERT_TRUE(p.Open(t.Dispositivo()));
  const std::string dati = "\"PANE\"2*150H1R\r\n1T\r\n\x80\n";  // CR LF and high bytes as given
  EXPECT_EQ(p.Write(dati), static_cast<long>(dati.size()));
  p.Close();
  EXPECT_EQ(t.Leggi(dati.size()), dati);

  SerialPort assente;
  EXPECT_FALSE(assente.Open("/dev/qorvane-nessuna-porta"));
  EXPECT_EQ(assente.LastError(), ENOENT);
  EXPECT_FALSE(assente.LastErrorText().empty());
  EXPECT_EQ(assente.Write("x"), -1) << "nothing is written on a port that is not open";
}

TEST_F(SerialPortTest, ADeviceThatTakesNothingGivesZeroAfterTheLimit) {
  qortest::TerminaleProva t;
  ASSERT_TRUE(t.Pronto());
  SerialPort p;
  ASSERT_TRUE(p.Open(t.Dispositivo()));
  t.Ferma();
  EXPECT_EQ(p.Write("1T\r\n"), 0);
  t.Riprendi();
  EXPECT_EQ(p.Write("1T\r\n"), 4);
  p.Close();
  EXPECT_EQ(t.Leggi(4), "1T\r\n");
}

TEST_F(SerialPortTest, TheDeviceIsHeldExclusivelyWhileOpen) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser opens an exclusive terminal all the same";
  qortest::TerminaleProva t;
  ASSERT_TRUE(t.Pronto());
  SerialPort a, b;
  ASSERT_TRUE(a.Open(t.Dispositivo()));
  EXPECT_FALSE(b.Open(t.Dispositivo()));
  EXPECT_EQ(b.LastError(), EBUSY);
  a.Close();
  EXPECT_TRUE(b.Open(t.Dispositivo()));
}

}  // namespace
}  // namespace SerialPort_test
