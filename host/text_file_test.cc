/*
 * Checks that FileLineReader, reading in pieces, yields the lines TextLineReader yields from the
 * whole text. WholeLines supplies the expected lines, and an in-memory host serves the file.
 * Further tests make a read fail midway and cut an overlong line.
 */
#include "host/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/fault_host.h"
#include "host/memory_host.h"

namespace host {
namespace {

std::vector<std::string> WholeLines(const std::string& contents) {
  TextLineReader reader(contents);
  std::vector<std::string> lines;
  std::string line;
  while (reader.NextWhole(&line)) lines.push_back(line);
  return lines;
}

TEST(FileLineReaderTest, PiecesSplitLinesAsTheWholeFileDoes) {
  // Line ends and the Ctrl-Z may fall anywhere relative to the pieces: a CR
  // at the end of one piece and its LF at the start of the next stay one
  // line end.
  const std::string cases[] = {
      "",
      "A\r\nB\r\n",
      "A\rB\nC\r\n\r\nD",
      "\r\n\r\r\n\n",
      "one\r\ntwo\x1a" "after\r\n",
      "\x1a" "nothing",
      "long line without an end " + std::string(40, 'x'),
      "CR at the very end\r",
      "CR\ralone\rends\rlines\nthen LF\nalone\nand\r\nboth\rmixed",
      "LF\nonly\nlines\n\n",
  };
  MemoryHost fs;
  for (const std::string& contents : cases) {
    fs.AddFile("/F", contents);
    // At 1 a CR is always the buffer's last byte when first seen, so the reader must fetch again
    // before ending the line; 1000 exceeds every case, so one short read ends the file.
    for (std::size_t piece : {1, 2, 3, 7, 1000}) {
      SCOPED_TRACE(testing::Message() << '"' << contents << "\" by " << piece);
      FileLineReader reader(fs, "/F", piece);
      // Strings, not views: the next call may shift the buffer under a view.
      std::vector<std::string> lines;
      std::string_view line;
      while (reader.NextWhole(&line)) lines.emplace_back(line);
      EXPECT_EQ(ReadStatus::kOk, reader.status());
      EXPECT_EQ(WholeLines(contents), lines);
    }
    // With parentheses instead of braces this would declare a function.
    FileLineReader whole{std::string(contents)};
    std::vector<std::string> lines;
    std::string_view line;
    while (whole.NextWhole(&line)) lines.emplace_back(line);
    EXPECT_EQ(WholeLines(contents), lines);
  }
}

TEST(FileLineReaderTest, AFailedPieceStopsTheReading) {
  MemoryHost fs;
  fs.AddFile("/F", "first\r\nsecond\r\nthird\r\n");
  FaultHost faults(fs);
  faults.FailCall(CallKind::kReadFile, 2);
  // The first 8 bytes are "first", CR LF and "s"; the second line needs the failing read, and its
  // lone "s" is not delivered.
  FileLineReader reader(faults, "/F", 8);
  std::string_view line;
  ASSERT_TRUE(reader.NextWhole(&line));
  EXPECT_EQ("first", line);
  EXPECT_FALSE(reader.NextWhole(&line));
  EXPECT_EQ(ReadStatus::kError, reader.status());
  EXPECT_EQ("Input/output error", reader.error());

  FileLineReader missing(fs, "/NONE");
  EXPECT_FALSE(missing.Next(&line));
  EXPECT_EQ(ReadStatus::kNotFound, missing.status());
}

TEST(FileLineReaderTest, NextCutsAt255) {
  MemoryHost fs;
  fs.AddFile("/F", std::string(300, 'a') + "\r\nb\r\n");
  // The 300 characters span five pieces; the 45 cut off are skipped, so "b" follows.
  FileLineReader reader(fs, "/F", 64);
  std::string_view line;
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ(std::string(255, 'a'), line);
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ("b", line);
  EXPECT_FALSE(reader.Next(&line));
}

}  // namespace
}  // namespace host
