#!/usr/bin/env python3
"""Checks that every unit of the layered folders includes only from its own
folder and the folders below it. An include that must run upward carries the
comment "upward:" on its line or the line before, saying why.

    checklayers.py [root]    exit 1 and list the offending includes
"""
import pathlib
import re
import sys

# Each folder and the folders it may include from besides itself; every
# folder may use the foundation. A folder of the tree without a rule here is
# an error, so a new layer states its place when it arrives.
BASE = ["mabo/com"]
KELO = ["mabo/kelo/std", "mabo/kelo/vm", "mabo/kelo/olek", "mabo/ext"]
ENGINE = ["app/score", "app/glyphs", "app/layout", "app/draw", "app/edit", "app/midi"]
LAYERS = {
    "mabo/com": [],
    "mabo/ext": [],
    "mabo/aws": [],
    "mabo/aws/headless": ["mabo/aws"],
    "mabo/aww": ["mabo/aws"],
    "mabo/kelo/olek": [],
    "mabo/kelo/vm": ["mabo/kelo/olek", "mabo/ext"],
    "mabo/kelo/std": KELO[1:],
    "mabo/kelo/gui": KELO + ["mabo/aws", "templates", "templates/klhost"],
    "templates": [],
    "templates/klhost": ["templates"] + KELO,
    "app/score": ["mabo/aws"],
    "app/glyphs": ["mabo/aws"],
    "app/layout": ["app/score", "app/glyphs", "mabo/aws"],
    "app/draw": ["app/layout", "app/score", "app/glyphs", "mabo/aws"],
    "app/edit": ["app/draw", "app/layout", "app/score", "app/glyphs", "mabo/aws"],
    "app/midi": ["app/layout", "app/score", "app/glyphs", "mabo/aws"],
    "app/notobjs": ENGINE + KELO + ["mabo/kelo/gui", "mabo/aws", "templates", "templates/klhost"],
    "app/win32": ["app/bind", "mabo/aww", "mabo/aws"],
    "app/bind": ENGINE + KELO + ["app/notobjs", "mabo/kelo/gui", "mabo/aws", "templates", "templates/klhost"],
}
# Folders of the tree whose units the rules cover.
TREE = ["mabo", "templates", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folderof(path):
    return str(pathlib.PurePosixPath(path).parent)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    bad = []
    for top in TREE:
        for d in sorted(p for p in (root / top).rglob("*") if p.is_dir()):
            rel = str(d.relative_to(root))
            if rel not in LAYERS and any(d.glob("*.[hc]*")):
                bad.append(f"{rel}: no layer rule")
    for folder, below in LAYERS.items():
        allowed = [folder] + below + BASE
        for unit in sorted((root / folder).glob("*.[hc]*")):
            lines = unit.read_text(encoding="latin-1").splitlines()
            for i, line in enumerate(lines):
                m = INCLUDE.match(line)
                if not m or "/" not in m.group(1):
                    continue
                target = folderof(m.group(1))
                if target in allowed or not (root / m.group(1)).exists():
                    continue
                if "upward:" in line or (i > 0 and "upward:" in lines[i - 1]):
                    continue
                bad.append(f"{unit.relative_to(root)}:{i + 1}: includes {m.group(1)}")
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
