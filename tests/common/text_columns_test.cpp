#include <gtest/gtest.h>

#include "text_columns.h"

TEST(TextColumns, CountAndMapColumnsAndOffsets) {
  // "a", "é" (2 bytes), "東" (3 bytes, 2 columns), "e" + combining acute, "\x01", a stray byte.
  const std::string text = "a\xc3\xa9\xe6\x9d\xb1" "e\xcc\x81\x01\xff";
  EXPECT_EQ(Utf8Columns(text), 7);
  struct Case {
    int column;
    size_t offset;
  } columns[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 6}, {5, 9}, {6, 10}, {7, 11}, {99, 11}};
  for (auto c : columns) EXPECT_EQ(ByteOfColumn(text, c.column), c.offset) << c.column;
  struct Back {
    size_t offset;
    int column;
  } offsets[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 4}, {7, 5}, {9, 5}, {10, 6}, {11, 7}};
  for (auto b : offsets) EXPECT_EQ(ColumnOfByte(text, b.offset), b.column) << b.offset;
  EXPECT_EQ(Utf8Columns("\xc2\x9b"), 1);  // a C1 control shows as the replacement character
}
