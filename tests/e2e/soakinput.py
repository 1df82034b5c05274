#!/usr/bin/python3
"""The random input of the soak, one action a line, the same lines for the
same seed. Positions are fractions of the window that gets the action, so
the run script places them in whatever window is open at the time.

    soakinput.py SEED

    click FX FY BUTTON MODS      BUTTON 1 left, 2 middle, 3 right; MODS
                                 "-" or keys joined with "+"
    double FX FY                 a left double click
    drag FX FY TX TY BUTTON MODS
    wheel FX FY BUTTON COUNT     BUTTON 4 up, 5 down
    key KEYS                     one xdotool key name, modifiers joined
    type TEXT                    letters and digits

The output does not end; the reader stops reading.
"""
import random
import sys

EDITING = ["Left", "Right", "Up", "Down", "Home", "End", "Prior", "Next", "Delete",
           "BackSpace", "Insert", "Return", "Escape", "Tab", "space", "plus", "minus"]
SHORTCUTS = ["ctrl+s", "ctrl+o", "F5", "F6", "F10", "alt+f", "alt+F4", "ctrl+a", "ctrl+c",
             "ctrl+v", "ctrl+x", "ctrl+z", "shift+Left", "shift+Right", "shift+Up",
             "shift+Down", "ctrl+Left", "ctrl+Right", "ctrl+Home", "ctrl+End", "shift+Tab"]
MODS = ["-", "-", "-", "-", "shift", "ctrl", "alt", "shift+ctrl"]
LETTERS = "cdefgahrabcdefghijklmnopqrstuvwxyz0123456789"


def position(r):
    return "%.3f %.3f" % (r.random(), r.random())


def action(r):
    kind = r.choices(["click", "double", "drag", "wheel", "key", "shortcut", "type"],
                     weights=[30, 5, 8, 8, 20, 6, 15])[0]
    if kind == "click":
        return "click %s %d %s" % (position(r), r.choice([1, 1, 1, 2, 3]), r.choice(MODS))
    if kind == "double":
        return "double %s" % position(r)
    if kind == "drag":
        return "drag %s %s %d %s" % (position(r), position(r), r.choice([1, 1, 3]), r.choice(MODS))
    if kind == "wheel":
        return "wheel %s %d %d" % (position(r), r.choice([4, 5]), r.randint(1, 5))
    if kind == "key":
        return "key %s" % r.choice(EDITING)
    if kind == "shortcut":
        return "key %s" % r.choice(SHORTCUTS)
    return "type %s" % "".join(r.choice(LETTERS) for _ in range(r.randint(1, 8)))


def main():
    r = random.Random(int(sys.argv[1]))
    try:
        while True:
            print(action(r), flush=True)
    except BrokenPipeError:
        sys.stderr.close()


if __name__ == "__main__":
    main()
