#!/usr/bin/python3
"""Draws the thread scaling of `kova_bench --scaling` as a PNG.

Usage: plot_scaling.py SCALING.txt OUT.png
SCALING.txt is what `kova_bench --scaling` printed: its first table (threads, then CPS and
scaling per shape) is read; the plot shows the scaling against one thread with the linear
ideal beside it.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt


def read_table(path):
    shapes, rows = [], []
    with open(path) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) < 3:
                continue
            if cells[0] == "threads":
                shapes = cells[1::2]
                continue
            if not cells[0].isdigit():
                if rows:
                    break  # the table has ended
                continue
            rows.append((int(cells[0]), [float(c.rstrip("x")) for c in cells[2::2]]))
    return shapes, rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    shapes, rows = read_table(sys.argv[1])
    if not rows:
        sys.exit("no scaling table in " + sys.argv[1])
    threads = [t for t, _ in rows]
    fig, ax = plt.subplots(figsize=(7, 4.5), dpi=100)
    ax.plot(threads, threads, color="0.6", linestyle="--", label="linear")
    for k, shape in enumerate(shapes):
        ax.plot(threads, [r[k] for _, r in rows], marker="o", label=shape)
    ax.set_xlabel("threads (one core each)")
    ax.set_ylabel("CPS against one thread")
    ax.set_title("Kova, all 1000 patterns per update")
    ax.set_xticks(threads)
    ax.grid(True, color="0.9")
    ax.legend()
    fig.tight_layout()
    fig.savefig(sys.argv[2])


if __name__ == "__main__":
    main()
