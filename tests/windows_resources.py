#!/usr/bin/python3
"""Checks the resources of the Windows files, read with wrestool (icoutils):
one version block with the product's fields (the legal notice given, in
whatever characters it holds), the icon groups "IDI_ICON1" and
"IDI_ICON2" with the same 16, 32 and 48 px 32-bit bitmaps and 256 px PNG, and
one manifest asking for "asInvoker" and the common controls 6.0.0.0. Nothing
else may be there.

Usage: windows_resources.py <legal notice> <file>...
Prints one line per file; exits 1 when any check fails.
"""

import re
import struct
import subprocess
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

EXPECTED_STRINGS = {
    "CompanyName": "velmo",
    "FileDescription": "TAVIK",
    "FileVersion": "0.9.7",
    "ProductName": "TAVIK",
    "ProductVersion": "0.9.7",
}


def resources (path):
    """{(type, name): raw bytes} of every resource in the file."""
    listing = subprocess.run (["wrestool", "-l", path], check=True, capture_output=True, text=True).stdout
    found = {}
    for line in listing.splitlines():
        m = re.match (r"--type=(\d+) --name=(\S+) --language=(\d+)", line)
        if not m:
            raise ValueError ("unexpected wrestool line: " + line)
        kind, name = int (m.group (1)), m.group (2).strip ("'")
        raw = subprocess.run (["wrestool", "-x", "--raw", "--type=%d" % kind, "--name=" + name, path],
                              check=True, capture_output=True).stdout
        found[(kind, name)] = raw
    return found


def versionNode (data, offset):
    """One node of the version block: (key, value bytes, children, end)."""
    length, valueLength, valueType = struct.unpack_from ("<HHH", data, offset)
    end = offset + length
    pos = offset + 6
    keyEnd = pos
    while data[keyEnd:keyEnd + 2] != b"\0\0":
        keyEnd += 2
    key = data[pos:keyEnd].decode ("utf-16-le")
    pos = (keyEnd + 2 + 3) & ~3
    valueBytes = valueLength * 2 if valueType == 1 else valueLength
    value = data[pos:pos + valueBytes]
    pos = (pos + valueBytes + 3) & ~3
    children = []
    while pos < end:
        child = versionNode (data, pos)
        children.append (child)
        pos = (child[3] + 3) & ~3
    return key, value, children, end


def checkVersion (raw, legalNotice, problems):
    key, value, children, _ = versionNode (raw, 0)
    if key != "VS_VERSION_INFO" or len (value) != 52:
        problems.append ("version block: key %r, fixed part of %d bytes" % (key, len (value)))
        return
    fixed = struct.unpack ("<13I", value)
    expectedFixed = (0xFEEF04BD, 0x10000, 0x00000009, 0x00070000, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    if fixed != expectedFixed:
        problems.append ("fixed version info %s" % ", ".join ("%08x" % v for v in fixed))

    strings, translation = None, None
    for childKey, _, grandChildren, _ in children:
        if childKey == "StringFileInfo":
            tables = {k: c for k, _, c, _ in grandChildren}
            if list (tables) != ["040904E4"]:
                problems.append ("string tables %s" % list (tables))
            strings = {k: v.decode ("utf-16-le").rstrip ("\0") for k, v, _, _ in tables.get ("040904E4", [])}
        elif childKey == "VarFileInfo":
            translation = {k: v for k, v, _, _ in grandChildren}.get ("Translation")

    # The strings are UTF-16 in the file. A legal notice usually holds a
    # character outside ASCII ("©"): a script read in the wrong code page shows
    # here as other characters ("Â©"), spelled out as code points.
    expected = dict (EXPECTED_STRINGS, LegalCopyright=legalNotice)
    strings = strings or {}
    for key in sorted (set (expected) | set (strings)):
        if strings.get (key) != expected.get (key):
            problems.append ("string %s: %s, expected %s" % (key, ascii (strings.get (key)), ascii (expected.get (key))))
    if translation is None or struct.unpack ("<HH", translation) != (0x0409, 0x04E4):
        problems.append ("translation %r" % translation)


def checkIconGroup (name, raw, icons, problems):
    reserved, kind, count = struct.unpack_from ("<HHH", raw, 0)
    images = []
    for i in range (count):
        width, height, _, _, planes, bits, size, iconId = struct.unpack_from ("<BBBBHHIH", raw, 6 + 14 * i)
        data = icons.get ((RT_ICON, str (iconId)), b"")
        isPng = data.startswith (b"\x89PNG")
        pixels = width or 256
        if isPng:
            pngWidth, pngHeight = struct.unpack (">II", data[16:24])
            bitmapOk = (pngWidth, pngHeight) == (256, 256)
        else:
            headerSize, bmpWidth, bmpHeight, _, bmpBits = struct.unpack_from ("<IiiHH", data, 0) if data else (0,) * 5
            bitmapOk = headerSize == 40 and bmpWidth == pixels and bmpHeight == 2 * pixels and bmpBits == 32
        images.append ((pixels, bits, "png" if isPng else "bmp", bitmapOk, data))
    shape = [(p, b, f) for p, b, f, _, _ in images]
    if (reserved, kind) != (0, 1) or shape != [(16, 32, "bmp"), (32, 32, "bmp"), (48, 32, "bmp"), (256, 32, "png")] \
            or not all (ok for _, _, _, ok, _ in images):
        problems.append ("icon group %s: %s" % (name, shape))
    return [data for _, _, _, _, data in images]


def checkFile (path, legalNotice):
    problems = []
    found = resources (path)
    kinds = sorted (set (k for k, _ in found))
    if kinds != [RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST]:
        problems.append ("resource types %s" % kinds)

    versions = [raw for (k, _), raw in found.items() if k == RT_VERSION]
    if len (versions) != 1:
        problems.append ("%d version blocks" % len (versions))
    else:
        checkVersion (versions[0], legalNotice, problems)

    groups = {name: raw for (k, name), raw in found.items() if k == RT_GROUP_ICON}
    if sorted (groups) != ["IDI_ICON1", "IDI_ICON2"]:
        problems.append ("icon groups %s" % sorted (groups))
    else:
        first = checkIconGroup ("IDI_ICON1", groups["IDI_ICON1"], found, problems)
        second = checkIconGroup ("IDI_ICON2", groups["IDI_ICON2"], found, problems)
        if first != second:
            problems.append ("the two icon groups differ")
    iconCount = sum (1 for k, _ in found if k == RT_ICON)
    if iconCount != 8:
        problems.append ("%d icon images" % iconCount)

    manifests = [raw.decode ("utf-8", "replace") for (k, _), raw in found.items() if k == RT_MANIFEST]
    if len (manifests) != 1 \
            or 'level="asInvoker"' not in manifests[0] \
            or not re.search (r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"', manifests[0]):
        problems.append ("%d manifests, or not asInvoker with common controls 6.0.0.0" % len (manifests))

    return problems


def main():
    legalNotice, paths = sys.argv[1], sys.argv[2:]
    failures = 0
    for path in paths:
        problems = checkFile (path, legalNotice)
        failures += bool (problems)
        print ("%s: %s" % ("FAIL" if problems else "ok", path.rsplit ("/", 1)[-1]))
        for p in problems:
            print ("    " + p)
    return 1 if failures or not paths else 0


if __name__ == "__main__":
    sys.exit (main())
