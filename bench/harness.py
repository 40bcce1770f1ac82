"""What bench/run and bench/compare share: the mailbox sizes, building a
mailbox, running a program on it, and the names of the lists it writes."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import make_mailbox  # noqa: E402

# Named selections of mailbox shapes (AREASxFILES, see make_mailbox.py).
PRESETS = {
    "quick": ["1x25k", "1x100k"],
    "full": ["1x50k", "1x200k", "20x50k"],
    "huge": ["1x1m"],
}

# Every run gets the same country information, so dates and times are
# written the same way whatever the machine's locale.
COUNTRY = "YMD-."

# The configuration keywords that name the lists a run writes: first those
# framed by the list header, then the request lists.
FRAMED_LIST_KEYWORDS = ["FLNAME", "BTAVAILNAME", "BTKAVAILNAME",
                        "BTPAVAILNAME", "FDFLNAME", "FDSECFLNAME"]
LIST_KEYWORDS = FRAMED_LIST_KEYWORDS + [
    "BTOKFILENAME", "BTKREQLISTNAME", "BTPREQLISTNAME", "FDLISTNAME",
    "FDSECLISTNAME", "FDALIASNAME", "FDSECALIASNAME"]


def expand_shapes(words):
    shapes = []
    for word in words:
        for shape in PRESETS.get(word.lower(), [word.lower()]):
            if shape not in shapes:
                shapes.append(shape)
    return shapes


def parse_shape(shape):
    """(areas, files per area) of a shape, or None for "mixed"."""
    if shape == "mixed":
        return None
    match = re.fullmatch(r"(\d+)x(\d+)([km]?)", shape)
    if not match:
        sys.exit("not a mailbox shape: %s (AREASxFILES such as 1x200k, "
                 "or one of %s, or mixed)" % (shape, ", ".join(PRESETS)))
    scale = {"": 1, "k": 1000, "m": 1000000}[match.group(3)]
    return int(match.group(1)), int(match.group(2)) * scale


def label(shape):
    parsed = parse_shape(shape)
    if parsed is None:
        return "mixed"
    areas, files = parsed
    count = shape.split("x", 1)[1].replace("m", "M")
    text = "%d area%s × %s" % (areas, "" if areas == 1 else "s", count)
    if areas > 1:
        total = areas * files
        text += " (%s files)" % (
            "%gM" % (total / 1e6) if total >= 1000000 else "%gk" % (total / 1e3))
    return text


def check_room(shape, where):
    """Exits with a message when the disk cannot hold the mailbox (about one
    block and one inode per file, plus the description lists)."""
    parsed = parse_shape(shape)
    if parsed is None:
        return
    files = parsed[0] * parsed[1]
    need_bytes = files * 1000
    stats = os.statvfs(where)
    free_bytes = stats.f_bavail * stats.f_frsize
    if free_bytes < need_bytes * 1.5 or stats.f_favail < files * 1.5:
        sys.exit("not enough room in %s for the %s mailbox (about %.1f GB "
                 "and %d inodes)" % (where, shape, need_bytes / 1e9, files))
    if files >= 500000:
        print("building the %s mailbox: about %.1f GB on disk and a few "
              "minutes" % (label(shape), need_bytes / 1e9), file=sys.stderr)


def build_mailbox(shape, root):
    os.makedirs(root)
    if parse_shape(shape) is None:
        make_mailbox.make_mixed(root)
    else:
        make_mailbox.make_shape(root, *parse_shape(shape))


def area_dirs(root):
    """Host paths of the mailbox's area directories (they are all below
    AREAS)."""
    areas = os.path.join(root, "AREAS")
    return [os.path.join(areas, name) for name in sorted(os.listdir(areas))]


def list_names(root, keywords=LIST_KEYWORDS):
    """File names of the lists the mailbox's configuration names with the
    given keywords."""
    names = []
    with open(os.path.join(root, "VELDRIX.CFG"), "rb") as f:
        for raw in f.read().decode("latin-1").splitlines():
            key, _, value = raw.strip().partition("=")
            if key.strip().upper() in keywords and value.strip():
                name = value.strip().upper()
                if name not in names:
                    names.append(name)
    return names


def program_env(root):
    env = dict(os.environ)
    for name in ("VELDRIX", "BINKLEY", "FD", "TMP"):
        env.pop(name, None)
    env["TEMP"] = os.path.join(root, "TMP")
    env["VELDRIX_COUNTRY"] = COUNTRY
    return env


def build_target(build_dir, target):
    """Brings one target of a configured build directory up to date and
    returns the path of its binary."""
    if not os.path.isfile(os.path.join(build_dir, "CMakeCache.txt")):
        sys.exit("no build in %s: run cmake -S . -B build first" % build_dir)
    subprocess.run(["cmake", "--build", build_dir, "--target", target, "-j2"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(os.path.abspath(build_dir), target)


def remove_tree(path):
    # rm is several times faster than shutil.rmtree on a million files.
    if os.path.lexists(path):
        subprocess.run(["rm", "-rf", "--", path], check=True)
