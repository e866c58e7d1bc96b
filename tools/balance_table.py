#!/usr/bin/env python3
"""Writes the Markdown page of a balance simulation from its tables (stdlib only).

For each milestone (levels 10, 25, 50 and 100, the first unlock of each ball kind, the first three
prestiges) it gives the median game time over the tables and each table's own time: that of the
first row (one per minute of game time) that shows it. A table that never gets there counts as
later than any time, so the median is "not reached" once half of the tables or more never got
there (for an even count, when either middle value is missing).

    python3 tools/balance_table.py --readme docs/balance/README.md --hours 48 --wall-seconds 300 seed-*.csv

The page is written anew each time, except what follows the notes marker in the page already
there: notes written by hand on what the plot shows are kept.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_csv  # noqa: E402  (beside this script)

LEVELS = [10, 25, 50, 100]
PRESTIGES = [1, 2, 3]
# The shop's order of the kinds after the starting one; a kind not listed comes after these.
KINDS = ["sniper", "scatter", "ping_pong", "wrecking"]
NOTES_MARKER = "<!-- Notes below this line are kept when scripts/simulate.sh writes this page again. -->"


def first_time(table, reached):
    """Game seconds of the first row for which `reached(row)` holds, or None."""
    for row in table.rows:
        if reached(row):
            return row.seconds
    return None


def median(times):
    """The median with a missing time counted as later than any; None when it falls on one."""
    ordered = sorted(times, key=lambda time: (time is None, time or 0.0))
    middle = len(ordered) // 2
    picks = ordered[middle:middle + 1] if len(ordered) % 2 else ordered[middle - 1:middle + 1]
    if not picks or any(time is None for time in picks):
        return None
    return sum(picks) / len(picks)


def format_time(seconds):
    if seconds is None:
        return "not reached"
    minutes = int(round(seconds / 60.0))
    if minutes < 60:
        return f"{minutes} min"
    return f"{minutes // 60} h {minutes % 60:02d} min"


def milestones(tables):
    """(name, reached) for every milestone, in the order of the table."""
    found = [("level " + str(level), (lambda row, level=level: row.level >= level)) for level in LEVELS]
    kinds = list(KINDS)
    for table in tables:
        for kind, _ in table.kind_unlocks():
            if kind not in kinds:
                kinds.append(kind)
    found += [(f"first {kind} unlocked", (lambda row, kind=kind: kind in row.kinds)) for kind in kinds]
    found += [(f"prestige {count}", (lambda row, count=count: row.prestiges >= count)) for count in PRESTIGES]
    return found


def milestone_table(tables):
    lines = ["| milestone | median | reached by | " + " | ".join(table.name for table in tables) + " |",
             "|---|---|---|" + "---|" * len(tables)]
    for name, reached in milestones(tables):
        times = [first_time(table, reached) for table in tables]
        count = sum(time is not None for time in times)
        lines.append(f"| {name} | {format_time(median(times))} | {count} of {len(times)} | " +
                     " | ".join(format_time(time) for time in times) + " |")
    return "\n".join(lines)


def end_table(tables):
    """Where each table stands at its last row."""
    lines = ["| table | game time | level | prestiges | kinds | balls | total earned (this world) | income ($/s) "
             "| blocks broken |",
             "|---|---|---|---|---|---|---|---|---|"]
    for table in tables:
        last = table.rows[-1]
        lines.append(f"| {table.name} | {format_time(last.seconds)} | {last.level} | {last.prestiges} | "
                     f"{'+'.join(last.kinds)} | {last.owned_balls} | {last.total_earned:,} | "
                     f"{last.money_per_sec:,.0f} | {last.blocks_broken:,} |")
    return "\n".join(lines)


def kept_notes(path):
    try:
        with open(path, encoding="utf-8") as stream:
            text = stream.read()
    except FileNotFoundError:
        return ""
    at = text.find(NOTES_MARKER)
    return text[at + len(NOTES_MARKER):].strip() if at >= 0 else ""


def format_wall(seconds):
    if seconds is None:
        return "not measured"
    return f"{seconds:.0f} s" if seconds < 120 else f"{seconds / 60.0:.1f} min"


def page(arguments, tables, notes):
    hours = f"{arguments.hours:g}"
    names = ", ".join(f"[{table.name}.csv]({table.name}.csv)" for table in tables)
    return f"""# Balance: {hours} hours of game time, {len(tables)} seeds

![level, money and income rate over game time]({arguments.plot})

Made with `bash scripts/simulate.sh {hours} {len(tables)}`{arguments.made_from}. The bot plays each seed
headless on a save in memory, all seeds at once:
`build/pelloquay --headless --bot --seconds {arguments.hours * 3600:g} --seed N --start-time {arguments.start_time} --csv seed-N.csv`.
Wall time of the whole simulation: {format_wall(arguments.wall_seconds)}. The tables, one row per minute of game
time: {names}.

Each time below is that of the first row that shows the milestone, so to the minute. A seed that
never got there counts as later than any time: the median is "not reached" once half the seeds or
more never got there.

{milestone_table(tables)}

At the end of the run:

{end_table(tables)}

{NOTES_MARKER}

{notes}
"""


def main():
    parser = argparse.ArgumentParser(description="Writes the Markdown page of a balance simulation.")
    parser.add_argument("--readme", required=True, help="the page to write")
    parser.add_argument("--hours", type=float, required=True, help="hours of game time each seed played")
    parser.add_argument("--start-time", default="?", help="the --start-time of the runs")
    parser.add_argument("--wall-seconds", type=float, help="how long the whole simulation took")
    parser.add_argument("--plot", default="balance.png", help="the plot's file, relative to the page")
    parser.add_argument("--made-from", default="", help="words on the code the run used, e.g. ' at 1a2b3c4'")
    parser.add_argument("csv", nargs="+", help="balance tables written by --csv")
    arguments = parser.parse_args()

    try:
        tables = [balance_csv.read_table(path) for path in arguments.csv]
    except (OSError, ValueError) as error:
        print(f"balance_table.py: {error}", file=sys.stderr)
        return 1
    text = page(arguments, tables, kept_notes(arguments.readme))
    temporary = arguments.readme + ".partial"
    with open(temporary, "w", encoding="utf-8") as stream:
        stream.write(text)
    os.replace(temporary, arguments.readme)
    return 0


if __name__ == "__main__":
    sys.exit(main())
