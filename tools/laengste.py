#!/usr/bin/env python3
"""Prints the ten longest source files and the ten longest functions of src/.

Measure: a file counts all its lines. A function is a definition that starts
at column 0 (a line beginning with a name, not a comment, preprocessor line,
brace or keyword such as class/struct/namespace/using/typedef) and whose body
opens with a '{' on that line or one of the next lines (before any ';'); it
counts the lines from its first line to the '}' that closes the body, braces
matched outside strings, character literals and comments.

Use: tools/laengste.py [folder] [-n N] [--hoechstens L]   (folder defaults to src/, N to 10)
With --hoechstens it instead names every function longer than L lines and fails if there is one.
"""
import argparse
import os
import re
import sys

ENDUNGEN = (".cpp", ".cc", ".cxx", ".h", ".hpp")
KEIN_ANFANG = re.compile(
    r"^(#|//|/\*|\*|\{|\}|class\b|struct\b|namespace\b|using\b|typedef\b|"
    r"enum\b|union\b|template\s*<[^>]*>\s*(class|struct)\b|extern\b|public:|"
    r"private:|protected:)")


def ohne_literale(zeile, im_kommentar):
    """Returns the line without strings, char literals and comments, and
    whether a block comment is still open at its end."""
    aus = []
    i = 0
    n = len(zeile)
    while i < n:
        if im_kommentar:
            ende = zeile.find("*/", i)
            if ende < 0:
                return "".join(aus), True
            i = ende + 2
            im_kommentar = False
            continue
        c = zeile[i]
        if zeile.startswith("//", i):
            break
        if zeile.startswith("/*", i):
            im_kommentar = True
            i += 2
            continue
        if zeile.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', zeile[i:])
            if m:
                ende = zeile.find(")" + m.group(1) + '"', i + m.end())
                i = n if ende < 0 else ende + len(m.group(1)) + 2
                continue
        if c in "\"'":
            j = i + 1
            while j < n and zeile[j] != c:
                j += 2 if zeile[j] == "\\" else 1
            i = j + 1
            continue
        aus.append(c)
        i += 1
    return "".join(aus), im_kommentar


def funktionen(pfad):
    """Yields (lines, first line number, head) for every column-0 function."""
    with open(pfad, encoding="utf-8", errors="replace") as f:
        zeilen = f.read().split("\n")
    code = []
    offen = False
    for z in zeilen:
        c, offen = ohne_literale(z, offen)
        code.append(c)
    i = 0
    while i < len(zeilen):
        z = zeilen[i]
        if not z or z[0].isspace() or KEIN_ANFANG.match(z) or "(" not in code[i]:
            i += 1
            continue
        # find the opening brace of the body before any ';'
        j = i
        koerper = -1
        while j < len(code) and j < i + 20:
            s = code[j]
            p_auf, p_semi = s.find("{"), s.find(";")
            if p_auf >= 0 and (p_semi < 0 or p_auf < p_semi):
                koerper = j
                break
            if p_semi >= 0:
                break
            j += 1
        if koerper < 0:
            i += 1
            continue
        tiefe = 0
        k = koerper
        ende = -1
        while k < len(code):
            for ch in code[k]:
                if ch == "{":
                    tiefe += 1
                elif ch == "}":
                    tiefe -= 1
                    if tiefe == 0:
                        ende = k
                        break
            if ende >= 0:
                break
            k += 1
        if ende < 0:
            break
        kopf = z.strip()
        m = re.search(r"([\w:~]+(?:operator\s*\S+)?)\s*\(", code[i])
        yield ende - i + 1, i + 1, m.group(1) if m else kopf[:60]
        i = ende + 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("ordner", nargs="?", default="src")
    ap.add_argument("-n", type=int, default=10)
    ap.add_argument("--hoechstens", type=int, metavar="L",
                    help="fail naming every function longer than L lines")
    a = ap.parse_args()
    dateien = []
    for wurzel, _, namen in os.walk(a.ordner):
        for name in namen:
            if name.endswith(ENDUNGEN):
                dateien.append(os.path.join(wurzel, name))
    if not dateien:
        print(f"keine Quellen unter {a.ordner}", file=sys.stderr)
        return 1
    laengen = []
    fkt = []
    for pfad in sorted(dateien):
        with open(pfad, encoding="utf-8", errors="replace") as f:
            laengen.append((sum(1 for _ in f), pfad))
        for zeilen, nr, name in funktionen(pfad):
            fkt.append((zeilen, f"{pfad}:{nr}", name))
    if a.hoechstens is not None:
        zu_lang = sorted((t for t in fkt if t[0] > a.hoechstens), key=lambda t: (-t[0], t[1]))
        for n, ort, name in zu_lang:
            print(f"{n:6}  {name}  ({ort})")
        print(f"{len(zu_lang)} Funktionen über {a.hoechstens} Zeilen")
        return 1 if zu_lang else 0
    print(f"Die {a.n} längsten Dateien (Zeilen):")
    for n, pfad in sorted(laengen, key=lambda t: (-t[0], t[1]))[:a.n]:
        print(f"{n:6}  {pfad}")
    print(f"\nDie {a.n} längsten Funktionen (Zeilen von Kopf bis schließender Klammer):")
    for n, ort, name in sorted(fkt, key=lambda t: (-t[0], t[1]))[:a.n]:
        print(f"{n:6}  {name}  ({ort})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
