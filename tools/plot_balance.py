#!/usr/bin/env python3
"""Draws balance tables (the CSV files of `pelloquay --headless --bot --csv`) into one PNG.

Four panels over game time in hours, one colour per table: the level (with a marker where a ball
kind is unlocked, one shape per kind, unlocks made again after a prestige included), the money on
a log scale, the income rate on a log scale, and the prestiges made so far (a step and a dot at
each). A thin vertical line of the table's colour marks each prestige on every panel.

    python3 tools/plot_balance.py --out plot.png seed-1.csv [seed-2.csv ...]

Exit codes: 0 drawn, 1 a table could not be read, 2 bad arguments, 3 matplotlib is missing
(install it with: bash scripts/install-deps.sh plot).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_csv  # noqa: E402  (beside this script)

NO_MATPLOTLIB = 3
# Where Debian's python3-matplotlib is found; a python3 earlier on the PATH (a virtual environment,
# pyenv) may not have it.
DEBIAN_PYTHON = "/usr/bin/python3"

# One marker shape per kind the shop sells; a kind not listed here gets the last one.
KIND_MARKERS = {"sniper": "^", "scatter": "s", "ping_pong": "o", "wrecking": "D"}
OTHER_KIND_MARKER = "X"


def load_matplotlib():
    try:
        import matplotlib

        matplotlib.use("Agg")  # no display needed: the picture goes to a file
        import matplotlib.pyplot as pyplot
    except ImportError as error:
        if os.path.exists(DEBIAN_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON):
            os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON] + sys.argv)
        print(f"plot_balance.py: matplotlib is not installed ({error}); "
              "install it with: bash scripts/install-deps.sh plot", file=sys.stderr)
        sys.exit(NO_MATPLOTLIB)
    return pyplot


def positive_or_none(values):
    """Log axes cannot show 0: such points are left out of the line."""
    return [value if value > 0 else None for value in values]


def draw_table(axes, table, colour):
    level_axes, money_axes, income_axes, prestige_axes = axes
    hours = [row.seconds / 3600.0 for row in table.rows]
    level_axes.plot(hours, [row.level for row in table.rows], color=colour, linewidth=0.9, label=table.name)
    money_axes.plot(hours, positive_or_none([row.money for row in table.rows]), color=colour, linewidth=0.6)
    income_axes.plot(hours, positive_or_none([row.money_per_sec for row in table.rows]), color=colour, linewidth=0.6)
    prestige_axes.step(hours, [row.prestiges for row in table.rows], where="post", color=colour, linewidth=1.0)

    for kind, row in table.kind_unlocks():
        marker = KIND_MARKERS.get(kind, OTHER_KIND_MARKER)
        level_axes.plot([row.seconds / 3600.0], [row.level], marker=marker, color=colour, markersize=4,
                        markeredgecolor="black", markeredgewidth=0.4, linestyle="none")

    for number, row in table.prestige_times():
        for panel in axes:
            panel.axvline(row.seconds / 3600.0, color=colour, linestyle="--", linewidth=0.5, alpha=0.45)
        prestige_axes.plot([row.seconds / 3600.0], [number], marker="o", color=colour, markersize=3,
                           linestyle="none")


def kind_legend(pyplot, axes, tables):
    """A legend of the marker shapes for the kinds that were unlocked in any table."""
    kinds = []
    for table in tables:
        for kind, _ in table.kind_unlocks():
            if kind not in kinds:
                kinds.append(kind)
    handles = [pyplot.Line2D([], [], marker=KIND_MARKERS.get(kind, OTHER_KIND_MARKER), color="grey",
                             markeredgecolor="black", linestyle="none", label=f"{kind} unlocked") for kind in kinds]
    handles.append(pyplot.Line2D([], [], color="grey", linestyle="--", label="prestige"))
    axes.legend(handles=handles, loc="lower right", fontsize=7)


def main():
    parser = argparse.ArgumentParser(description="Draws pelloquay balance tables into one PNG.")
    parser.add_argument("--out", required=True, help="the PNG to write")
    parser.add_argument("--title", default="", help="a title above the panels")
    parser.add_argument("csv", nargs="+", help="balance tables written by --csv")
    arguments = parser.parse_args()

    try:
        tables = [balance_csv.read_table(path) for path in arguments.csv]
    except (OSError, ValueError) as error:
        print(f"plot_balance.py: {error}", file=sys.stderr)
        return 1
    pyplot = load_matplotlib()

    figure, axes = pyplot.subplots(4, 1, sharex=True, figsize=(14, 13), dpi=100,
                                   gridspec_kw={"height_ratios": [3, 3, 3, 1.5]})
    colours = pyplot.get_cmap("tab10").colors
    for index, table in enumerate(tables):
        draw_table(axes, table, colours[index % len(colours)])

    level_axes, money_axes, income_axes, prestige_axes = axes
    level_axes.set_ylabel("level")
    money_axes.set_ylabel("money ($)")
    money_axes.set_yscale("log")
    income_axes.set_ylabel("income rate ($/s)")
    income_axes.set_yscale("log")
    prestige_axes.set_ylabel("prestiges")
    prestige_axes.set_xlabel("game time (hours)")
    for panel in axes:
        panel.grid(True, which="major", alpha=0.3)
    money_axes.legend(*level_axes.get_legend_handles_labels(), loc="upper left", fontsize=7)
    kind_legend(pyplot, level_axes, tables)
    if arguments.title:
        figure.suptitle(arguments.title)
    figure.tight_layout()

    # Written beside the target first, so a failed drawing never leaves half a picture.
    temporary = arguments.out + ".partial.png"
    try:
        figure.savefig(temporary)
        os.replace(temporary, arguments.out)
    except (OSError, ValueError) as error:
        if os.path.exists(temporary):
            os.remove(temporary)
        print(f"plot_balance.py: cannot write {arguments.out}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
