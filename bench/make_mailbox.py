#!/usr/bin/env python3
"""Writes a synthetic mailbox for timing runs and output comparisons.

    make_mailbox.py ROOT SHAPE

SHAPE is AREASxFILES (1x200k, 20x50k, 1x1m: k and m multiply by a thousand
and a million): every area holds FILES entries in its FILES.BBS, a tenth of
them without their file (listed offline) and one in fifty files not listed
yet (the first run appends them). SHAPE "mixed" is a small mailbox of odd
cases instead: every list switched on, areas with their own settings, names
in mixed case, lines that are not entries, a description list to be created,
request-list regions.

File dates come from a fixed set (some of them a few days before today, so
that new files are marked), so two runs on the same day write the same bytes.
"""
import os
import re
import sys
import time

# (year, month, day, hour, minute, second) in local time.
FIXED_DATES = [(1993, 12, 15, 14, 5, 9), (1999, 12, 31, 23, 59, 58),
               (2000, 2, 29, 12, 0, 0), (2009, 7, 4, 8, 30, 0),
               (2019, 1, 1, 0, 0, 2), (2024, 6, 30, 18, 45, 0)]
RECENT_DAYS = [0, 1, 3, 29, 31]  # days before today, at noon


def date_table():
    today = time.localtime()
    table = [time.mktime(d + (0, 0, -1)) for d in FIXED_DATES]
    for days in RECENT_DAYS:
        noon = time.mktime((today.tm_year, today.tm_mon, today.tm_mday - days,
                            12, 0, 0, 0, 0, -1))
        table.append(noon)
    return table


DATES = date_table()


def write_file(path, data, n=0):
    """Writes data, or a file of that many bytes that holds no blocks (the
    program only looks at the size of an area's files, and a million files
    without blocks are quick to make and to delete)."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    if isinstance(data, int):
        os.ftruncate(fd, data)
    else:
        os.write(fd, data)
    os.close(fd)
    stamp = DATES[n % len(DATES)]
    os.utime(path, (stamp, stamp))


def crlf(lines):
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def write_area(root, index, count):
    directory = os.path.join(root, "AREAS", "A%05d" % index)
    os.makedirs(directory, exist_ok=True)
    lines = []
    for n in range(count):
        name = "F%07d.ZIP" % n
        if n % 10 != 9:
            write_file(os.path.join(directory, name), n % 97, n)
        if n % 50 != 0:  # leave some files for the new-files step
            lines.append("%-12s Synthetic file number %d with a description "
                         "long enough to be wrapped at the default width" % (name, n))
    write_file(os.path.join(directory, "FILES.BBS"), crlf(lines))
    return "AREAS\\A%05d" % index


GLOBAL = ["[GLOBAL]", "SYSTEMNAME=Bench", "SYSOPNAME=Timer", "FL=YES",
          "FLADDTOFL=YES", "FLNAME=ALLFILES.TXT", "BT=YES",
          "BTADDTOAVAIL=YES", "BTADDTOOKFILE=YES", "BTAVAILNAME=AVAIL.TXT",
          "BTKAVAILNAME=KNOWN.TXT", "BTPAVAILNAME=PROT.TXT",
          "BTOKFILENAME=OKFILE.LST", "BTKREQLISTNAME=KREQ.LST",
          "BTPREQLISTNAME=PREQ.LST", "BTPACKAVAILNAME=AVAIL.ZIP",
          "BTPACKKAVAILNAME=KNOWN.ZIP", "BTPACKPAVAILNAME=PROT.ZIP",
          "FD=YES", "FDADDTOFL=YES", "FDFLNAME=FDFILES.TXT",
          "FDSECFLNAME=FDSEC.TXT", "FDLISTNAME=FDLIST.LST",
          "FDSECLISTNAME=FDSECL.LST", "FDALIASNAME=FDALIAS.LST",
          "FDSECALIASNAME=FDSECA.LST", "WRAPDESCRIPTION=YES",
          "SWAPTOEMS=NO", "SWAPTODISK=NO", "DELOFFLINES=NO"]

# The list header carries the clock time, as an operator's usually does; the
# output comparison masks exactly that.
TEMPLATES = {"listhead.tpl": ["%ZC79", "Compiled at %TL08 on %DL08"],
             "listfoot.tpl": ["%FR08 files"],
             "areahead.tpl": ["%AL40"],
             "areafoot.tpl": ["%FL00 files, %BL00 bytes"],
             "include.lst": ["*.*"], "exclude.lst": ["FILES.*"]}


def write_texts(root, texts):
    for name, lines in texts.items():
        write_file(os.path.join(root, name),
                   lines if isinstance(lines, bytes) else crlf(lines))


def make_shape(root, areas, files):
    os.makedirs(os.path.join(root, "TMP"), exist_ok=True)
    config = list(GLOBAL)
    for i in range(areas):
        config += ["[AREA]", "AREANAME=Area %d" % i,
                   "AREADIR=" + write_area(root, i, files)]
    write_texts(root, dict(TEMPLATES, **{"VELDRIX.CFG": config}))


def make_mixed(root):
    os.makedirs(os.path.join(root, "TMP"), exist_ok=True)
    areas = os.path.join(root, "AREAS")

    # MIXED0: every kind of line, and names the directory search must skip.
    mixed = os.path.join(areas, "MIXED0")
    os.makedirs(os.path.join(mixed, "SUBDIR"))
    for n in range(60):
        if n % 7 != 6:
            write_file(os.path.join(mixed, "M%05d.ZIP" % n), n * 37 % 1000, n)
    for n, name in enumerate(["lower.zip", "Mixed.Txt", "Long File Name.zip",
                              "toolongname12345.zip", ".hidden.zip", "README",
                              "TWO.DOTS.ZIP", "NEW1.ARJ", "new2.lzh"]):
        write_file(os.path.join(mixed, name), 3 * (n + 1), n + 3)
    write_file(os.path.join(mixed, "RO.ZIP"), 9, 4)
    os.chmod(os.path.join(mixed, "RO.ZIP"), 0o444)
    write_file(os.path.join(mixed, "BIG.ISO"), 5_000_000_123, 2)  # > 32 bits
    os.symlink("M00001.ZIP", os.path.join(mixed, "LINK.ZIP"))
    os.symlink("NOWHERE.ZIP", os.path.join(mixed, "DEAD.ZIP"))
    lines = ["; comment lines pass through", ""]
    for n in range(60):
        name = "M%05d.ZIP" % n
        if n % 11 == 3:
            continue  # new: appended by the first run
        if n % 5 == 1:
            name = name.lower()
        if n % 9 == 4:
            lines.append(name)  # no description
        else:
            lines.append("%-12s Mixed file %d: %s" % (
                name, n, "word " * (n % 23)))
        if n % 8 == 2:
            lines.append("             | continued description of %d" % n)
    lines += ["------------", "=========== separator line",
              "BIG.ISO      A sparse image larger than four gigabytes",
              "RO.ZIP       A read-only file", "LINK.ZIP     A link",
              "DEAD.ZIP     A dangling link", "M0000?.ZIP   Wildcard entry",
              "..\\OUT.ZIP   A path outside the area",
              "M00002.ZIP   Listed a second time",
              "ABCDEFGH.ZIPno blank before the description",
              "LONGLINE.ZIP " + "long " * 70,
              "PERCENT.ZIP  System %ZL10 in a description",
              "lower.zip    Lower case on disk and in the list",
              "SUBDIR       A directory is not a file"]
    data = crlf(lines) + b"LFONLY.ZIP   Line ended by LF alone\n" \
        + b"CRONLY.ZIP   Line ended by CR alone\r" \
        + b"\x81BER.ZIP    National letters \x84\x94\x81\r\n\x1a" \
        + b"AFTER.ZIP    after the end-of-file mark\r\n"
    write_file(os.path.join(mixed, "FILES.BBS"), data)

    # LOWER1: lower-case description list, own include and exclude lists.
    lower = os.path.join(areas, "LOWER1")
    os.makedirs(lower)
    for n in range(40):
        if n % 4 != 3:
            write_file(os.path.join(lower, "L%05d.%s" % (
                n, "ZIP" if n % 3 else "TXT")), n, n + 1)
    write_file(os.path.join(lower, "files.bbs"), crlf(
        ["L%05d.%s  Lower file %d" % (n, "ZIP" if n % 3 else "TXT", n)
         for n in range(0, 40, 2)] + ["GONE.ZIP     offline, dropped"]))

    # NEW2: no description list yet; INDEX3: another list name.
    fresh = os.path.join(areas, "NEW2")
    os.makedirs(fresh)
    for n in range(12):
        write_file(os.path.join(fresh, "N%05d.ZIP" % n), n, n)
    index = os.path.join(areas, "INDEX3")
    os.makedirs(index)
    for n in range(15):
        write_file(os.path.join(index, "I%05d.ZIP" % n), n * 3, n + 2)
    write_file(os.path.join(index, "INDEX.TXT"), crlf(
        ["I%05d.ZIP   Indexed %d" % (n, n) for n in range(0, 15, 3)]))
    os.makedirs(os.path.join(areas, "EMPTY4"))
    write_file(os.path.join(areas, "EMPTY4", "FILES.BBS"), b"")

    config = ["; a mixed mailbox", "[GLOBAL]", "SYSTEMNAME=Mixed Box",
              "SYSOPNAME=Sysop", "FL=YES", "FLADDTOFL=YES",
              "FLNAME=ALLFILES.TXT", "BT=YES", "BTADDTOAVAIL=YES",
              "BTADDTOPAVAIL=YES", "BTADDTOOKFILE=YES", "BTADDTOKREQLIST=YES",
              "BTAVAILNAME=AVAIL.TXT", "BTKAVAILNAME=KNOWN.TXT",
              "BTPAVAILNAME=PROT.TXT", "BTOKFILENAME=OKFILE.LST",
              "BTKREQLISTNAME=KREQ.LST", "BTPREQLISTNAME=PREQ.LST",
              "BTPACKAVAILNAME=AVAIL.ZIP", "BTPACKKAVAILNAME=KNOWN.ZIP",
              "BTPACKPAVAILNAME=PROT.ZIP",
              "FD=YES", "FDADDTOFL=YES", "FDADDTOLIST=YES",
              "FDFLNAME=FDFILES.TXT", "FDSECFLNAME=FDSEC.TXT",
              "FDLISTNAME=FDLIST.LST", "FDSECLISTNAME=FDSECL.LST",
              "FDALIASNAME=FDALIAS.LST", "FDSECALIASNAME=FDSECA.LST",
              "WRAPDESCRIPTION=YES", "WRAPWIDTH=40", "NEWFILESCHAR=+",
              "SWAPTOEMS=NO", "SWAPTODISK=NO",
              "[AREA]", "AREANAME=Mixed lines", "AREADIR=areas\\mixed0",
              "BTADDTOKAVAIL=YES", "BTADDTOPREQLIST=YES",
              "BTPASSWORD=!secret", "FDADDTOSECFL=YES", "FDADDTOSECLIST=YES",
              "[AREA]", "AREANAME=Lower case list", "AREADIR=AREAS\\LOWER1",
              "DELOFFLINES=YES", "WRAPDESCRIPTION=NO", "BYTESWIDTH=12",
              "NEWFILESDAYS=0", "OFFLINEDESCR=<gone>", "NODESCRIPTION=-",
              "INCLUDE=zips.lst", "EXCLUDE=none.lst", "AREAHEAD=area2.tpl",
              "[AREA]", "AREANAME=Without a list", "AREADIR=AREAS\\NEW2",
              "FLADDTOFL=NO",
              "[AREA]", "AREANAME=Other list name", "AREADIR=AREAS\\INDEX3",
              "FILESBBS=INDEX.TXT", "BTADDTOAVAIL=NO", "NEWFILESDAYS=255",
              "[AREA]", "AREANAME=Empty", "AREADIR=AREAS\\EMPTY4",
              "[AREA]", "AREANAME=Shared directory", "AREADIR=AREAS\\MIXED0",
              "BTADDTOOKFILE=NO", "FDADDTOFL=NO",
              "[OKFILE]", "; copied as it stands", "", "C:\\EXTRA\\*.*",
              "[KNOWNREQLIST]", "C:\\KNOWN\\*.*",
              "[LIST]", "C:\\FDLIST\\", "[ALIAS]", "ALIAS C:\\ALIAS\\",
              "[SECLIST]", "C:\\SECRET\\", "[SECALIAS]", "SEC C:\\SEC\\"]
    texts = dict(TEMPLATES)
    texts.update({
        "VELDRIX.CFG": config,
        "listfoot.tpl": ["%FR08 files %NR05 new %OR05 offline %BR14 bytes",
                         "Operator %YL20, new for %ML03 days"],
        "areafoot.tpl": ["%FL00 files, %BL00 bytes, %NL00 new, %OL00 offline"],
        "area2.tpl": ["Area %AL30 in %IL30", "-" * 20],
        "zips.lst": ["; only archives", "", "  *.zip  "],
        "none.lst": ["; excludes nothing"],
        "exclude.lst": ["FILES.*", "INDEX.*", "*.BAK"]})
    write_texts(root, texts)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_mailbox.py ROOT AREASxFILES|mixed")
    root, shape = sys.argv[1], sys.argv[2].lower()
    if shape == "mixed":
        make_mixed(root)
        return
    match = re.fullmatch(r"(\d+)x(\d+)([km]?)", shape)
    if not match:
        sys.exit("make_mailbox.py: not a shape: " + sys.argv[2])
    files = int(match.group(2)) * {"": 1, "k": 1000, "m": 1000000}[match.group(3)]
    make_shape(root, int(match.group(1)), files)


if __name__ == "__main__":
    main()
