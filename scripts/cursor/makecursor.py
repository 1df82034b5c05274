#!/usr/bin/env python3
"""Writes the program's grabbing-hand cursor: a 32 x 32 monochrome .cur.

    makecursor.py OUT.cur
"""
import struct
import sys

SIZE = 32
# The closed hand, '#' outline, '.' inside; the hot spot is its centre.
ART = """
..........................
........##.##.##.##.......
.......#..#..#..#..#......
.......#..#..#..#..##.....
....##.#...........#.#....
...#..##.............#....
...#..................#...
....#.................#...
....#.................#...
.....#...............#....
......#..............#....
.......#............#.....
........#...........#.....
.........###########......
"""


def rows():
    lines = [line for line in ART.strip("\n").split("\n")]
    grid = [[" "] * SIZE for _ in range(SIZE)]
    top = (SIZE - len(lines)) // 2
    for y, line in enumerate(lines):
        for x, c in enumerate(line):
            grid[top + y][x + 3] = c
    # Everything between the outline's ends on a row is inside.
    for row in grid:
        marks = [x for x, c in enumerate(row) if c == "#"]
        if marks:
            for x in range(marks[0], marks[-1] + 1):
                if row[x] != "#":
                    row[x] = "."
    return grid


def bits(grid, pick):
    out = b""
    for row in reversed(grid):  # bottom-up
        value = 0
        for x, c in enumerate(row):
            if pick(c):
                value |= 1 << (SIZE - 1 - x)
        out += struct.pack(">I", value)
    return out


def main():
    grid = rows()
    xor = bits(grid, lambda c: c == ".")  # white inside, black outline
    mask = bits(grid, lambda c: c == " ")  # transparent outside
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + xor + mask
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, SIZE // 2, SIZE // 2, len(image), 6 + 16)
    with open(sys.argv[1], "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + image)


if __name__ == "__main__":
    main()
