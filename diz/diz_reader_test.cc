/*
 * Checks that a raw description text is cleaned into lines, and that ReadDiz finds it in archives
 * of many formats or gives the right outcome and reason when it can't be had. The ReadDiz tests
 * share one path: an archive is built in memory, a MemorySource serves its bytes, ReadDiz works on
 * that source, and ExpectResult compares outcome, reason and lines. ReadBytes covers that path
 * when only the result matters; tests that make reads fail, shorten them or count bytes keep a
 * MemorySource of their own. The sample members are shared constants, so a test that needs another
 * order or an extra member works on a copy.
 */
#include "diz/diz_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diz/archive_builder_test.h"

namespace {

using Lines = std::vector<std::string>;

/// A FILE_ID.DIZ as the uploader wrote it: a box of code page 437 line
/// characters, CR LF, blanks after the text, a blank line and Ctrl-Z.
const std::string kBoxDiz =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
    "\xBA SupTool 1.0 \xBA   \r\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n"
    "Handy tools for the \x84\x94\x81 sysop.\r\n"
    "\r\n"
    "\x1A";
// kBoxDiz after cleaning. The three blanks behind the second row, the line ends, the empty line
// and the Ctrl-Z are gone, while the code page 437 bytes are untouched. Four lines remain, fewer
// than the 10 that ReadBytes asks for by default, so a full match also shows that nothing was cut.
const Lines kBoxLines = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA SupTool 1.0 \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
    "Handy tools for the \x84\x94\x81 sysop.",
};

// Shares no line with kBoxDiz, so the lines in a result tell which of the two members was read.
const std::string kSdi = "Tools, described the other way.\r\n";
const Lines kSdiLines = {"Tools, described the other way."};

// The source is used up within the call: memory lives until ReadDiz has returned, and nothing of
// it is available to the caller. A test that needs the byte count or a failing reader can't use
// this helper.
DizResult ReadBytes(const std::string& bytes, int max_lines = 10,
                    const DizLimits& limits = DizLimits()) {
  MemorySource memory{bytes};
  return ReadDiz(memory.Source(), max_lines, limits);
}

/// What ReadDiz should return.
struct Expected {
  // Compared as a number, see ExpectResult.
  DizOutcome outcome;
  // Empty for kFound, kNoDescription and kNoArchive in the tables below; the other outcomes carry
  // a text that is matched word for word.
  std::string reason;
  Lines lines;
};

// Uses EXPECT rather than ASSERT, so one wrong row reports outcome, reason and lines together. The
// casts let a mismatch in the scoped enum print as plain integers.
void ExpectResult(const DizResult& result, const Expected& expected) {
  EXPECT_EQ(static_cast<int>(expected.outcome),
            static_cast<int>(result.outcome));
  EXPECT_EQ(expected.reason, result.reason);
  EXPECT_EQ(expected.lines, result.lines);
}

/// What the tests put beside the description.
const std::vector<Member> kUpload = {
    {"SUPTOOL.EXE", std::string(3000, 'x') + "MZ tools"},
    {"FILE_ID.DIZ", kBoxDiz},
    {"README.TXT", "Read me.\r\n"},
};

// The four strings are format, filter, options and passphrase, as the zip rows with
// "zip:compression=store" and "secret" show. A compressed tar has no directory to look things up
// in, so the reader has to unpack from the front; several tests rely on that to place data before
// the description.
std::string GzipTar(const std::vector<Member>& members) {
  return WriteArchive({"ustar", "gzip", "", ""}, members);
}

// Exercises the cleaning by itself, without an archive around it.
TEST(CleanDizText, Cases) {
  struct Case {
    const char* label;
    std::string text;
    int max_lines;
    Lines lines;
  };
  // Some inputs are split into two literals because a hex escape takes in every hex digit that
  // follows: "\x1A" and "b" written together would be one escape. The text with "\0" passes its
  // length, 7, since the string would otherwise end at the zero byte. The two rows on cutting fix
  // the order of steps: leading blank lines go before counting, and trailing ones after the cut,
  // so "1", two blank lines and "4" with a limit of 3 give just "1"; the "4" does not move up.
  const Case cases[] = {
      {"line ends of every kind", "a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
      {"a final line end adds no line", "a\r\n", 10, {"a"}},
      {"Ctrl-Z ends the text",
       "a\r\n\x1A"
       "b\r\n",
       10,
       {"a"}},
      {"blank lines around the text go, inner ones stay",
       "\r\n  \r\n\ta\r\n\r\nb\r\n \r\n\r\n",
       10,
       {" a", "", "b"}},
      {"trailing blanks and tabs go, leading ones stay",
       " a \t \r\n",
       10,
       {" a"}},
      {"tab becomes one blank", "a\tb", 10, {"a b"}},
      {"control characters and DEL go",
       std::string("a\0b\x01\x7F"
                   "c\x1B",
                   7),
       10,
       {"abc"}},
      {"ANSI colours go whole", "\x1B[1;33mHi\x1B[0m!\x1B[", 10, {"Hi!"}},
      {"an unfinished escape ends at the line end",
       "a\x1B[12\r\nx",
       10,
       {"a", "x"}},
      {"code page 437 bytes stay",
       "\xB0\xB1\xB2\xDB \xE1\xFF",
       10,
       {"\xB0\xB1\xB2\xDB \xE1\xFF"}},
      {"at most max_lines, leading blank lines not counted",
       "\r\n1\r\n2\r\n3\r\n4\r\n",
       3,
       {"1", "2", "3"}},
      {"blank lines at the cut go", "1\r\n\r\n\r\n4", 3, {"1"}},
      {"no lines wanted", "a", 0, {}},
      {"nothing but blanks", " \r\n\t\r\n\x1A", 10, {}},
      {"empty", "", 10, {}},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, as all rows fail at the same source line.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.lines, CleanDizText(c.text, c.max_lines));
  }
}

// One expected result for all formats: whatever the container, the box text must come back whole
// with an empty reason.
TEST(ReadDiz, FindsTheDescriptionInEveryFormat) {
  struct Case {
    const char* label;
    std::string archive;
  };
  // DESC.SDI stands first here, yet kBoxLines is expected, so the reader may not settle for the
  // first description it meets. In the compressed tar it has to keep the DESC.SDI text while it
  // goes on looking for FILE_ID.DIZ.
  std::vector<Member> sdi_too = kUpload;
  sdi_too.insert(sdi_too.begin(), Member{"DESC.SDI", kSdi});
  // Moves the description from second to first place, ahead of the 3000-byte program.
  std::vector<Member> diz_first = {kUpload[1], kUpload[0], kUpload[2]};
  // In the self-extracting row 5000 bytes precede the zip, so the offsets stored in its directory
  // are all 5000 too small for the file as a whole and have to be corrected by the reader. The
  // last row shows that letter case and a leading "./" do not hide a description that lies at the
  // top level.
  const Case cases[] = {
      {"zip, deflated", WriteArchive({"zip", "", "", ""}, kUpload)},
      {"zip, stored",
       WriteArchive({"zip", "", "zip:compression=store", ""}, kUpload)},
      {"zip by a DOS archiver",
       BuildZip({StoredZipMember("SUPTOOL.EXE", "MZ"),
                 StoredZipMember("FILE_ID.DIZ", kBoxDiz)})},
      {"zip after a program (self-extracting)",
       std::string(5000, 'M') + WriteArchive({"zip", "", "", ""}, kUpload)},
      {"LHA", BuildLha(kUpload)},
      {"RAR", BuildRar(kUpload)},
      {"7z", WriteArchive({"7zip", "", "", ""}, kUpload)},
      {"7z, description first", WriteArchive({"7zip", "", "", ""}, diz_first)},
      {"tar", WriteArchive({"ustar", "", "", ""}, kUpload)},
      {"tar, gzip", GzipTar(kUpload)},
      {"tar, bzip2", WriteArchive({"ustar", "bzip2", "", ""}, kUpload)},
      {"tar, xz", WriteArchive({"pax", "xz", "", ""}, kUpload)},
      {"DESC.SDI before FILE_ID.DIZ",
       WriteArchive({"zip", "", "", ""}, sdi_too)},
      {"DESC.SDI before FILE_ID.DIZ, compressed tar", GzipTar(sdi_too)},
      {"lower case, below ./",
       GzipTar({{"./", ""}, {"./file_id.diz", kBoxDiz}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectResult(ReadBytes(c.archive), {DizOutcome::kFound, "", kBoxLines});
  }
}

// The limit of 2 keeps the first two of the four box lines, and a cut description still counts as
// kFound.
TEST(ReadDiz, MaxLinesCutsTheDescription) {
  ExpectResult(ReadBytes(BuildLha(kUpload), 2),
               {DizOutcome::kFound, "", {kBoxLines[0], kBoxLines[1]}});
}

// Pairs each kind of archive with its outcome and the exact reason text.
TEST(ReadDiz, Outcomes) {
  struct Case {
    const char* label;
    std::string archive;
    Expected expected;
  };
  std::string zip = WriteArchive({"zip", "", "", ""}, kUpload);
  // Stored, not deflated, so that the description lies in the archive as plain bytes and can be
  // found and altered below.
  std::string stored_zip =
      WriteArchive({"zip", "", "zip:compression=store", ""}, kUpload);
  std::string corrupt_diz = stored_zip;
  // The search is case-sensitive, so it passes over the name SUPTOOL.EXE and hits the box text.
  // Changing one letter keeps all lengths and headers right; the member's checksum alone gives the
  // damage away. The text must be present, since a failed find would index out of range.
  corrupt_diz[corrupt_diz.find("SupTool")] = 'X';
  std::string lha = BuildLha(kUpload);
  std::string corrupt_lha = lha;
  // Same change for LHA, which works because BuildLha leaves the text readable in its output.
  corrupt_lha[corrupt_lha.find("SupTool")] = 'X';
  // Large enough that the cut is not reached while telling the format.
  std::string tar_gz = GzipTar({{"SUPTOOL.EXE", Noise(200000)}, kUpload[1]});
  // A 7z archive has its directory at the end, so dropping the last 30 bytes, as a row below does,
  // hits the directory and not the packed data.
  std::string seven_zip = WriteArchive({"7zip", "", "", ""}, kUpload);
  // 10 MiB, 160 times the 64 KiB that a description may have.
  std::string big_diz(10 * 1024 * 1024, 'x');
  ZipMember hidden_encrypted = StoredZipMember("SECRET.TXT", "garbage!");
  // Bit 0 of a zip member's flags marks it as encrypted. Here it is set on a member that is not
  // the description, which must not keep the description from being read.
  hidden_encrypted.flags = 1;
  // Two rows fix when DESC.SDI steps in: it does when FILE_ID.DIZ is too large, but not when
  // FILE_ID.DIZ is there and merely blank, which gives kNoDescription. Names below a directory do
  // not count, with "/" or with "\" as separator. The size limit includes its end: 65536 bytes are
  // accepted and come back as one long line, 65537 are refused. The reason names the member that
  // failed, so DESC.SDI appears in it when that was the only candidate.
  const Case cases[] = {
      {"no description",
       WriteArchive({"zip", "", "", ""}, {kUpload[0]}),
       {DizOutcome::kNoDescription, "", {}}},
      {"description only in a directory, zip",
       WriteArchive({"zip", "", "", ""}, {{"DOC/FILE_ID.DIZ", kBoxDiz}}),
       {DizOutcome::kNoDescription, "", {}}},
      {"description only in a directory, LHA",
       BuildLha({{"DOC\\FILE_ID.DIZ", kBoxDiz}}),
       {DizOutcome::kNoDescription, "", {}}},
      {"description only in a directory, RAR",
       BuildRar({{"DOC\\FILE_ID.DIZ", kBoxDiz}}),
       {DizOutcome::kNoDescription, "", {}}},
      {"a directory named FILE_ID.DIZ",
       GzipTar({{"FILE_ID.DIZ/", ""}, {"FILE_ID.DIZ/X", "x"}}),
       {DizOutcome::kNoDescription, "", {}}},
      {"a description without text",
       BuildLha({{"FILE_ID.DIZ", " \r\n\x1A"}, {"DESC.SDI", kSdi}}),
       {DizOutcome::kNoDescription, "", {}}},
      {"DESC.SDI alone",
       BuildLha({{"desc.sdi", kSdi}}),
       {DizOutcome::kFound, "", kSdiLines}},
      {"DESC.SDI when FILE_ID.DIZ is too large",
       BuildLha({{"DESC.SDI", kSdi}, {"FILE_ID.DIZ", big_diz}}),
       {DizOutcome::kFound, "", kSdiLines}},
      {"empty file", "", {DizOutcome::kNoArchive, "", {}}},
      {"text file",
       "FILE_ID.DIZ\r\nNot an archive.\r\n",
       {DizOutcome::kNoArchive, "", {}}},
      {"gzip of a text",
       WriteArchive({"raw", "gzip", "", ""}, {{"x", kBoxDiz}}),
       {DizOutcome::kNoArchive, "", {}}},
      {"zip cut short",
       zip.substr(0, zip.size() / 2),
       {DizOutcome::kDamaged, "damaged archive", {}}},
      {"zip, description garbled",
       corrupt_diz,
       {DizOutcome::kDamaged, "damaged archive", {}}},
      {"LHA, description garbled",
       corrupt_lha,
       {DizOutcome::kDamaged, "damaged archive", {}}},
      {"LHA cut short",
       lha.substr(0, lha.find("SupTool")),
       {DizOutcome::kDamaged, "damaged archive", {}}},
      {"compressed tar cut short",
       tar_gz.substr(0, tar_gz.size() / 2),
       {DizOutcome::kDamaged, "damaged archive", {}}},
      {"7z cut short",
       seven_zip.substr(0, seven_zip.size() - 30),
       {DizOutcome::kDamaged, "damaged archive", {}}},
      {"zip, traditional encryption",
       WriteArchive({"zip", "", "zip:encryption=zipcrypt", "secret"}, kUpload),
       {DizOutcome::kEncrypted, "FILE_ID.DIZ encrypted", {}}},
      {"zip, AES encryption",
       WriteArchive({"zip", "", "zip:encryption=aes256", "secret"}, kUpload),
       {DizOutcome::kEncrypted, "FILE_ID.DIZ encrypted", {}}},
      {"zip, only another member encrypted",
       BuildZip({hidden_encrypted, StoredZipMember("FILE_ID.DIZ", kBoxDiz)}),
       {DizOutcome::kFound, "", kBoxLines}},
      {"zip, description imploded",
       BuildZip({ZipMember{"FILE_ID.DIZ", kBoxDiz, 6, 0, kBoxDiz.size(),
                           Crc32(kBoxDiz)}}),
       {DizOutcome::kUnsupported,
        "FILE_ID.DIZ packed by an unsupported method",
        {}}},
      {"LHA, DESC.SDI by -lh1-",
       BuildLha({{"DESC.SDI", kSdi}}, "-lh1-"),
       {DizOutcome::kUnsupported,
        "DESC.SDI packed by an unsupported method",
        {}}},
      {"zip, description of 10 MB",
       WriteArchive({"zip", "", "", ""}, {{"FILE_ID.DIZ", big_diz}}),
       {DizOutcome::kOversized, "FILE_ID.DIZ larger than 64 KiB", {}}},
      {"7z, description of 10 MB",
       WriteArchive({"7zip", "", "", ""}, {{"FILE_ID.DIZ", big_diz}}),
       {DizOutcome::kOversized, "FILE_ID.DIZ larger than 64 KiB", {}}},
      {"DESC.SDI of 10 MB",
       GzipTar({{"DESC.SDI", big_diz}}),
       {DizOutcome::kOversized, "DESC.SDI larger than 64 KiB", {}}},
      {"description of exactly 64 KiB",
       BuildLha({{"FILE_ID.DIZ", std::string(64 * 1024, 'y')}}),
       {DizOutcome::kFound, "", {std::string(64 * 1024, 'y')}}},
      {"description of 64 KiB and one byte",
       BuildLha({{"FILE_ID.DIZ", std::string(64 * 1024 + 1, 'y')}}),
       {DizOutcome::kOversized, "FILE_ID.DIZ larger than 64 KiB", {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectResult(ReadBytes(c.archive), c.expected);
  }
}

/// A compressed tar whose first member is count zero bytes and whose second
/// is the description, deflated without compression work. The trailer's
/// CRC is right only when with_crc (it costs a pass over the data).
std::string GzipBomb(std::uint64_t count, bool with_crc) {
  // A tar member is a header block followed by its data.
  std::string diz = TarHeader("FILE_ID.DIZ", kBoxDiz.size()) + kBoxDiz;
  // Fills the data up to a full 512-byte block; the outer % 512 turns a fill of 512 into 0 when
  // the data ends on a block already. The further 1024 bytes are the two zero blocks that end a
  // tar.
  diz.resize(diz.size() + (512 - kBoxDiz.size() % 512) % 512 + 1024, '\0');
  std::string big = TarHeader("BIG.DAT", count);
  // Same rounding for the big member. It is 0 for the counts used below, 1 << 20 and 1 << 30, as
  // both are multiples of 512.
  std::uint64_t padding = (512 - count % 512) % 512;
  DeflateWriter deflate;
  deflate.Begin();
  // The three parts must go in as they lie in the tar: big header, zeros with padding, then the
  // description. The size and the CRC below are taken over the same order.
  deflate.AddLiterals(big);
  deflate.AddZeros(count + padding);
  deflate.AddLiterals(diz);
  std::uint64_t size = big.size() + count + padding + diz.size();
  std::uint32_t crc = 0;
  // Builds the whole unpacked tar in memory, which is fine for a megabyte but not for a gigabyte.
  // Without it the trailer holds 0, so such an archive only suits a case in which the reader stops
  // before the trailer.
  if (with_crc) crc = Crc32(big + std::string(count + padding, '\0') + diz);
  return WrapGzip(deflate.Finish(), crc, size);
}

// Checks two things for each archive: the result, and that the reader did not work through the
// bulk to get it.
TEST(ReadDiz, CompressionBombsStopAtTheLimits) {
  const std::uint64_t kGiB = std::uint64_t{1} << 30;
  DeflateWriter zeros;
  zeros.Begin();
  zeros.AddZeros(kGiB);
  // Deflate packs at best about 1032 to 1, so a gigabyte of zeros still takes over 1,000,000
  // bytes. That is ten times the 100000 allowed for the zip rows below, so reading such a member
  // to its end would break the limit.
  std::string deflated_gib = zeros.Finish();
  // Method 8 is deflate. The claimed size of 100 is far below the 64 KiB limit, so the refusal has
  // to come from counting the bytes that are really unpacked.
  ZipMember bomb_diz{"FILE_ID.DIZ", deflated_gib, 8, 0, 100, 0};
  // Claims its true size, but stands before the description and is not asked for. With a directory
  // to go by, the reader can pass over it.
  ZipMember bomb{"BIG.DAT", deflated_gib, 8, 0, kGiB, 0};
  ZipMember small_claim =
      StoredZipMember("FILE_ID.DIZ", std::string(10 * 1024 * 1024, 'x'));
  // Set after the member was built, so the 10 MiB of data stay and only the claim changes.
  small_claim.size = 100;
  struct Case {
    const char* label;
    std::string archive;
    Expected expected;
    std::uint64_t most_read;  // the archive's start, end and directory,
                              // and 64 KiB + 1 of the member at most
  };
  // The first row uses the same builder with 1 MiB and a correct CRC and must succeed. It shows
  // that the handmade gzip is well formed, so the refusal in the last row is due to size and not
  // to a broken archive.
  const Case cases[] = {
      {"the fixture holds",
       GzipBomb(1 << 20, true),
       {DizOutcome::kFound, "", kBoxLines},
       100000},
      {"zip, 10 MB of description claiming 100 bytes",
       BuildZip({small_claim}),
       {DizOutcome::kOversized, "FILE_ID.DIZ larger than 64 KiB", {}},
       200000},
      {"zip, a gigabyte of description claiming 100 bytes",
       BuildZip({bomb_diz}),
       {DizOutcome::kOversized, "FILE_ID.DIZ larger than 64 KiB", {}},
       100000},
      {"zip, a gigabyte before the description",
       BuildZip({bomb, StoredZipMember("FILE_ID.DIZ", kBoxDiz)}),
       {DizOutcome::kFound, "", kBoxLines},
       100000},
      {"compressed tar, a gigabyte before the description",
       GzipBomb(kGiB, false),
       {DizOutcome::kOversized, "archive too large to search", {}},
       1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Kept by name, because bytes_read is looked at after ReadDiz has returned.
    MemorySource memory{c.archive};
    ExpectResult(ReadDiz(memory.Source(), 10), c.expected);
    EXPECT_LT(memory.bytes_read, c.most_read);
  }
}

// Lowers one limit at a time. Each archive is also read with the default limits, where the
// description is found, so the refusal is due to the lowered limit alone.
TEST(ReadDiz, SearchLimits) {
  std::vector<Member> many;
  // F0 to F10 make 11 members, which puts the description in place 12, just beyond max_entries =
  // 11.
  for (int i = 0; i < 11; ++i) many.push_back({"F" + std::to_string(i), "x"});
  many.push_back(kUpload[1]);
  std::vector<Member> sdi_early = many;
  // DESC.SDI now lies within the first 11 members and FILE_ID.DIZ is number 13. When the search
  // hits its limit, a DESC.SDI already met is returned instead of an error.
  sdi_early.insert(sdi_early.begin(), Member{"DESC.SDI", kSdi});
  // 3 MiB of zeros pack into very little, so these archives stay small as input while unpacking
  // them passes the 1 MiB of max_search_bytes.
  std::vector<Member> zeros_first = {{"ZEROS", std::string(3 << 20, '\0')},
                                     kUpload[1]};
  std::string tar = WriteArchive({"ustar", "", "", ""}, many);
  // The opposite case: noise that hardly packs, so that more than the 100000 bytes of
  // max_input_bytes lie before the description.
  std::string noisy = GzipTar({{"NOISE", Noise(200000)}, kUpload[1]});
  std::string bzip2 = WriteArchive({"ustar", "bzip2", "", ""}, zeros_first);
  std::string xz = WriteArchive({"ustar", "xz", "", ""}, zeros_first);
  std::string seven_zip = WriteArchive({"7zip", "", "", ""}, zeros_first);
  DizLimits entries;
  entries.max_entries = 11;
  DizLimits input;
  input.max_input_bytes = 100000;
  DizLimits search;
  search.max_search_bytes = 1 << 20;
  const Expected found = {DizOutcome::kFound, "", kBoxLines};
  const Expected too_large = {
      DizOutcome::kOversized, "archive too large to search", {}};
  struct Case {
    const char* label;
    std::string archive;
    DizLimits limits;
    Expected expected;
  };
  const Case cases[] = {
      {"entries, within", tar, DizLimits(), found},
      {"entries, beyond", tar, entries, too_large},
      {"entries, beyond, DESC.SDI met before",
       WriteArchive({"ustar", "", "", ""}, sdi_early),
       entries,
       {DizOutcome::kFound, "", kSdiLines}},
      {"input, within", noisy, DizLimits(), found},
      {"input, beyond", noisy, input, too_large},
      {"bzip2, within", bzip2, DizLimits(), found},
      {"bzip2, beyond", bzip2, search, too_large},
      {"xz, within", xz, DizLimits(), found},
      {"xz, beyond", xz, search, too_large},
      {"7z, within", seven_zip, DizLimits(), found},
      {"7z, beyond", seven_zip, search, too_large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectResult(ReadBytes(c.archive, 10, c.limits), c.expected);
  }
}

// A failing source must end in kUnreadable with the source's own message, not be taken for a
// damaged archive.
TEST(ReadDiz, ReaderFailures) {
  // The noise keeps the description well behind byte 100000, so the second row fails in the middle
  // of the search.
  std::string tar_gz = GzipTar({{"NOISE", Noise(200000)}, kUpload[1]});
  struct Case {
    const char* label;
    std::string archive;
    std::uint64_t fail_at;
    std::string reason;
  };
  const Case cases[] = {
      {"at once", tar_gz, 0, "read error: Input/output error"},
      {"on the way", tar_gz, 100000, "read error: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemorySource memory{c.archive};
    // Set before Source() is called, so that the failure is in place for the first read.
    memory.fail_at = c.fail_at;
    ExpectResult(ReadDiz(memory.Source(), 10),
                 {DizOutcome::kUnreadable, c.reason, {}});
  }

  MemorySource memory{WriteArchive({"zip", "", "", ""}, kUpload)};
  ArchiveSource longer = memory.Source();
  // Claims 100 bytes more than memory can deliver. A reader that looks for the zip directory near
  // the claimed end runs into the gap.
  longer.size += 100;
  ExpectResult(ReadDiz(longer, 10),
               {DizOutcome::kUnreadable, "read error: file ended early", {}});
  // Taken afresh from memory, so its size is right again and the exception is the one thing wrong.
  ArchiveSource throwing = memory.Source();
  // Throws instead of returning false. ReadDiz has to catch it and turn it into a result, as its
  // caller expects an outcome and no exception.
  throwing.read = [](std::uint64_t, std::size_t, std::string*,
                     std::string*) -> bool { throw std::bad_alloc(); };
  ExpectResult(ReadDiz(throwing, 10),
               {DizOutcome::kUnreadable, "read error: reader failed", {}});
}

// A source may hand over fewer bytes than it was asked for. The reader must ask again for the rest
// and not take a short read for the end of the file.
TEST(ReadDiz, ShortReads) {
  const std::string archives[] = {
      WriteArchive({"zip", "", "", ""}, kUpload),
      BuildLha(kUpload),
      WriteArchive({"7zip", "", "", ""}, kUpload),
      GzipTar(kUpload),
  };
  for (const std::string& archive : archives) {
    MemorySource memory{archive};
    // Less than the headers of these formats need, so even telling the format takes several reads.
    memory.most_per_read = 7;
    ExpectResult(ReadDiz(memory.Source(), 10),
                 {DizOutcome::kFound, "", kBoxLines});
  }
}

}  // namespace
