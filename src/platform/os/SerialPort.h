#pragma once
// A serial port written on termios (COM1's role for the cash registers). The device is opened
// write-only, exclusive and non-blocking, with raw output (the bytes go out as given); speed,
// parity and flow control stay as the system or a set-up program left them.
#include <memory>
#include <string>

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  virtual ~SerialPort();

  // False when the device cannot be opened or is held by another program (LastError tells why);
  // a name that is no character device (a data file, or a link to one) is refused with ENOTTY.
  virtual bool Open(const std::string& device);
  // Writes as much of data as the device takes: it waits while the device makes progress and
  // gives up after WriteLimitMs without any. Returns the bytes written (0: the device took
  // nothing), -1 on an error of the device (LastError).
  virtual long Write(const std::string& data);
  virtual void Close();
  bool IsOpen() const { return fd_ >= 0; }

  int LastError() const { return error_; }
  std::string LastErrorText() const;  // the system's text, Windows-1252

 protected:
  int error_ = 0;

 private:
  int fd_ = -1;
};

// The wait without progress after which a write gives up (5 seconds; tests shorten it).
int SerialWriteLimitMs();
void SetSerialWriteLimitMs(int ms);

// The port a caller gets: a real one, or what a test put in its place (nullptr restores the real).
using SerialPortFactory = std::unique_ptr<SerialPort> (*)();
std::unique_ptr<SerialPort> CreateSerialPort();
void SetSerialPortFactory(SerialPortFactory factory);
