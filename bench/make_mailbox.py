#!/usr/bin/env python3
"""Writes a synthetic mailbox for timing runs: AREAS areas of FILES files each,
plus one large area, every file listed in its area's files.bbs (a tenth of
them missing, so they list as offline, and a few new files left for the run
to append)."""
import os
import sys

def write_area(root, index, count):
    directory = os.path.join(root, "AREAS", "A%05d" % index)
    os.makedirs(directory, exist_ok=True)
    lines = []
    for n in range(count):
        name = "F%07d.ZIP" % n
        if n % 10 != 9:
            with open(os.path.join(directory, name), "wb") as f:
                f.write(b"x" * (n % 97))
        if n % 50 != 0:  # leave some files for the new-files step
            lines.append("%-12s Synthetic file number %d with a description "
                         "long enough to be wrapped at the default width" % (name, n))
    with open(os.path.join(directory, "FILES.BBS"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
    return "AREAS\\A%05d" % index

def main():
    root = sys.argv[1]
    areas = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
    large = int(sys.argv[4]) if len(sys.argv) > 4 else 200000
    os.makedirs(os.path.join(root, "TMP"), exist_ok=True)
    dirs = [write_area(root, i, files) for i in range(areas)]
    if large:
        dirs.append(write_area(root, areas, large))
    config = ["[GLOBAL]", "SYSTEMNAME=Bench", "SYSOPNAME=Timer", "FL=YES",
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
    for i, d in enumerate(dirs):
        config += ["[AREA]", "AREANAME=Area %d" % i, "AREADIR=" + d]
    with open(os.path.join(root, "VELDRIX.CFG"), "wb") as f:
        f.write(("\r\n".join(config) + "\r\n").encode("ascii"))
    templates = {"listhead.tpl": "%ZC79\r\n", "listfoot.tpl": "%FR08 files\r\n",
                 "areahead.tpl": "%AL40\r\n", "areafoot.tpl": "%FL00 files, %BL00 bytes\r\n",
                 "include.lst": "*.*\r\n", "exclude.lst": "FILES.*\r\n"}
    for name, text in templates.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(text.encode("ascii"))

if __name__ == "__main__":
    main()
