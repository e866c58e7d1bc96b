"""Reads the balance tables the game writes with --csv (stdlib only), for the plot and the table."""

import csv
import os
from dataclasses import dataclass

COLUMNS = ["seconds", "level", "money", "totalEarned", "moneyPerSec", "gems", "ownedBalls", "kindCount", "kinds",
           "perksClaimed", "prestigeLevel", "prestigePoints", "prestiges", "blocksBroken"]


@dataclass
class Row:
    seconds: float
    level: int
    money: int
    total_earned: int
    money_per_sec: float
    gems: int
    owned_balls: int
    kinds: list
    perks_claimed: int
    prestige_level: int
    prestige_points: int
    prestiges: int
    blocks_broken: int


@dataclass
class Table:
    name: str  # the file's name without its folder and extension
    rows: list

    def kind_unlocks(self):
        """(kind, row) for every row that shows a kind the row before did not have: each unlock,
        the ones made again after a prestige included."""
        unlocks = []
        previous = set(self.rows[0].kinds) if self.rows else set()
        for row in self.rows[1:]:
            unlocks.extend((kind, row) for kind in row.kinds if kind not in previous)
            previous = set(row.kinds)
        return unlocks

    def prestige_times(self):
        """(n, row) for the first row that counts the n-th prestige of the run."""
        times = []
        for row in self.rows:
            while row.prestiges > len(times):
                times.append((len(times) + 1, row))
        return times


def _row(fields, where):
    try:
        return Row(seconds=float(fields["seconds"]), level=int(fields["level"]), money=int(fields["money"]),
                   total_earned=int(fields["totalEarned"]), money_per_sec=float(fields["moneyPerSec"]),
                   gems=int(fields["gems"]), owned_balls=int(fields["ownedBalls"]),
                   kinds=[kind for kind in fields["kinds"].split("+") if kind],
                   perks_claimed=int(fields["perksClaimed"]), prestige_level=int(fields["prestigeLevel"]),
                   prestige_points=int(fields["prestigePoints"]), prestiges=int(fields["prestiges"]),
                   blocks_broken=int(fields["blocksBroken"]))
    except (TypeError, ValueError) as error:
        raise ValueError(f"{where}: not a balance row ({error})") from None


def read_table(path):
    """The table in the file; ValueError naming the file and line when it is not one."""
    with open(path, newline="", encoding="utf-8") as stream:
        reader = csv.DictReader(stream)
        if reader.fieldnames != COLUMNS:
            raise ValueError(f"{path}: the header is not that of a balance table ({', '.join(COLUMNS)})")
        rows = [_row(fields, f"{path}:{reader.line_num}") for fields in reader]
    if not rows:
        raise ValueError(f"{path}: the table has no rows")
    return Table(name=os.path.splitext(os.path.basename(path))[0], rows=rows)
