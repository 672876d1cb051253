#pragma once
#include <string>

namespace qortest {

// Called once by the test main: headless backend, a scratch root under /tmp.
void InitTestEnvironment();

// A fresh empty folder (ending with "/") under the scratch root of this test run.
std::string NewTempDir(const std::string& hint = "t");

// Reads / writes a whole file as bytes.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace qortest
