#include "archive/qoRecBuf.h"

#include <gtest/gtest.h>

TEST(RecBuf, LittleEndianFieldsAndByteStrings) {
  TRecBuf r(32);
  r.SetI32(0, -2);
  r.SetU16(4, 0x1234);
  r.SetF64(6, 1.5);
  r.SetStr(14, 5, "abcdefg");  // cut to the capacity
  r.SetChr(20, 'N');
  EXPECT_EQ(r.Bytes().substr(0, 6), std::string("\xFE\xFF\xFF\xFF\x34\x12", 6));
  EXPECT_EQ(r.I32(0), -2);
  EXPECT_EQ(r.F64(6), 1.5);
  EXPECT_EQ(r.Str(14, 5), "abcde");
  EXPECT_EQ(r.Chr(20), 'N');
  r.SetStr(14, 5, "xy");
  EXPECT_EQ(r.Bytes().substr(14, 6), std::string("\x02xy\0\0\0", 6));  // zeros past the length
  r.SetU8(14, 200);  // a damaged length reads as the capacity
  EXPECT_EQ(r.Str(14, 5).size(), 5u);
  EXPECT_THROW(r.I32(30), std::out_of_range);
}
