#!/usr/bin/env python3
"""Reads every shipped table the way the game reads it and reports inconsistencies.

    python3 tools/check_content.py [--content DIR] [--quiet]
    python3 tools/check_content.py --self-test

Errors (exit status 1) are faults the game would show: unknown or missing ids,
duplicate keys, cells that do not convert, unit levels without attributes,
prices that do not rise. Warnings point at content that works but looks off.
Standard library only.
"""

import argparse
import os
import re
import sys

from calibrate_levels import read_trims

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

NOTE = "#"
QUOTE = '"'

# ---------------------------------------------------------------------------
# The CSV reader, step by step as the game's loader does it
# ---------------------------------------------------------------------------


def is_note(line):
    return line.startswith(NOTE) or line.startswith(QUOTE + NOTE)


def unquote(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] == QUOTE:
            i += 1
            if i < len(text):
                out.append(text[i])
        else:
            out.append(text[i])
        i += 1
    return "".join(out)


def split_cells(line):
    cells = []
    open_parts = None
    for piece in line.split(","):
        quotes = piece.count(QUOTE)
        if open_parts is None:
            if not piece.startswith(QUOTE):
                cells.append(piece)
            elif quotes % 2 == 0:
                cells.append(unquote(piece[1:-1]))
            else:
                open_parts = [piece]
        else:
            open_parts.append(piece)
            if quotes % 2 == 1:
                joined = ",".join(open_parts)
                cells.append(unquote(joined[1:-1]))
                open_parts = None
    return cells  # pieces of a cell still open at the end are dropped


def remove_escapes(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] == "\\":
            i += 1
            if i < len(text):
                out.append(text[i])
        else:
            out.append(text[i])
        i += 1
    return "".join(out)


def read_table(text):
    """Returns (header names, list of (line number, cells)) as the reader sees them."""
    numbered = []
    for n, raw in enumerate(re.split(r"\n|\r", text), 1):
        if raw != "":
            numbered.append((n, raw))
    while numbered and is_note(numbered[0][1]):
        numbered.pop(0)
    if not numbered:
        return None, []
    names = numbered[0][1].strip().split(",")
    while names and names[-1] == "":
        names.pop()
    rows = [(n, split_cells(line)) for n, line in numbered[1:] if not is_note(line)]
    return names, rows


INT_RE = re.compile(r"^[+-]?\d+$")
FLOAT_RE = re.compile(r"^[+-]?(\d+\.?\d*|\.\d+)$")


class ConvertError(Exception):
    pass


def convert(kind, text):
    """Converts one trimmed cell; an empty cell gives the zero value."""
    if isinstance(kind, tuple):  # enumeration: names, any letter case, or numbers
        if text == "":
            return 0
        names = kind
        lowered = {name.lower(): value for name, value in names}
        if text.lower() in lowered:
            return lowered[text.lower()]
        if INT_RE.match(text):
            return int(text)
        raise ConvertError("not a value of the enumeration")
    if kind == "str":
        return text
    if text == "":
        return 0
    if kind == "int":
        if not INT_RE.match(text):
            raise ConvertError("not a whole number")
        value = int(text)
        if not -2 ** 31 <= value < 2 ** 31:
            raise ConvertError("outside 32-bit range")
        return value
    if kind == "float":
        if not FLOAT_RE.match(text):
            raise ConvertError("not a decimal number")
        return float(text)
    raise ConvertError("no converter")


# ---------------------------------------------------------------------------
# Models: column name -> type, as the game declares them
# ---------------------------------------------------------------------------

ATTRIBUTE_TYPE = tuple((n, i) for i, n in enumerate(
    ["BonusGold", "BonusExp", "CriticalChance", "HeroDamage", "HeroCoolDown", "SummonedUnitDamage", "SummonedUnitHp",
     "SummonedUnitDefense", "ArcherDamage", "ArcherAttackSpeed", "ArcherAttackRange", "CastleDefense",
     "CastleTotalHpAdd", "CastleHpAddRate", "MpTotalAdd", "MpAddRate", "MpRecoverAddRate"]))
USE_TYPE = (("Talent", 0), ("Weapon", 1), ("Gear", 2))
VALUE_FORMAT = tuple((n, i) for i, n in enumerate(
    ["None", "Percentage", "Second", "NegativeNone", "NegativePercentage", "NegativeSecond"]))

MODELS = {
    "CSV/HeroSkillModel": dict(columns=[
        ("id", "int"), ("name", "str"), ("description", "str"), ("cd", "int"), ("startMpCost", "float"),
        ("mpCostAdd", "float"), ("startValue", "float"), ("valueAdd", "float"), ("valueMax", "float"),
        ("valueType", VALUE_FORMAT), ("startSubValue", "float"), ("subValueAdd", "float"),
        ("subValueMax", "float"), ("subValueType", VALUE_FORMAT)], key=lambda r: r["id"]),
    "CSV/PlayerExpModel": dict(columns=[("level", "int"), ("exp", "int")], key=lambda r: r["level"]),
    "CSV/AttributeModel": dict(columns=[
        ("id", "int"), ("name", "str"), ("description", "str"), ("attributeType", ATTRIBUTE_TYPE),
        ("useType", USE_TYPE), ("startValue", "float"), ("valueAdded", "float"), ("valueType", VALUE_FORMAT),
        ("startCost", "int"), ("costAdded", "int")], key=lambda r: r["id"]),
    "CSV/UpgradeCostModel": dict(columns=[("level", "int"), ("cost", "int")], params="cost",
                                 key=lambda r: r["level"]),
    "CSV/AutoBattleModel": dict(columns=[("level", "int"), ("coin", "int"), ("gem", "int")],
                                key=lambda r: r["level"]),
    "CSV/SoldierModel": dict(columns=[
        ("id", "int"), ("name", "str"), ("prefab", "str"), ("des", "str"), ("preferTarget", "str"),
        ("attackType", "str"), ("atkRange", "float"), ("atkSpeed", "float"), ("runSpeed", "float"),
        ("skillId", "int"), ("defense", "float")], key=lambda r: r["id"]),
    "CSV/SoldierAttCalModel": dict(columns=[
        ("id", "int"), ("maxLevel", "int"), ("initHp", "float"), ("initAtk", "float"), ("initExp", "float"),
        ("initCoin", "float"), ("hpAdd", "float"), ("atkAdd", "float"), ("expAdd", "float"), ("coinAdd", "float"),
        ("upgradeCostClass", "int")], key=lambda r: r["id"]),
    "CSV/SoldierAttStepModel": dict(columns=[
        ("id", "int"), ("level", "int"), ("hp", "float"), ("atk", "float"), ("exp", "float"),
        ("killCoin", "float"), ("upgradeCost", "int")], key=lambda r: "%d_%d" % (r["id"], r["level"])),
    "CSV/GuardHouseUnlockModel": dict(columns=[("level", "int"), ("soldierId", "int"), ("count", "int")],
                                      key=lambda r: "%d_%d" % (r["level"], r["soldierId"])),
    "CSV/BuildingTileModel/GoldMine": dict(columns=[
        ("lv", "int"), ("workersCount", "int"), ("income", "int"), ("maxCapacity", "int"), ("contractNum", "int"),
        ("cost", "int")], aliases={"count": "workersCount"}, key=lambda r: r["lv"]),
    "CSV/BuildingTileModel/Wall": dict(columns=[("lv", "int"), ("gridCount", "int")], key=lambda r: r["lv"]),
    "Levels/LevelDataModel": dict(columns=[("level", "int"), ("data", "wave")], params="data",
                                  key=lambda r: r["level"]),
}

# Ids the game creates or names, by the id ranges of the unit tables.
ARMY_TYPES = ([1, 2] + list(range(10001, 10007)) + list(range(20001, 20013)) + list(range(30001, 30014))
              + list(range(40001, 40008)) + [50001])
TARGETING_IDS = [20013, 20014, 20020]
BUILDING_IDS = list(range(101, 109))
REQUIRED_UNITS = ARMY_TYPES + TARGETING_IDS + BUILDING_IDS
# Unit kinds of a fresh player record (they can be bought from level 0).
RECORD_KINDS = [20001, 20007, 20009] + list(range(10001, 10007)) + list(range(30001, 30014))
SKILLED = list(range(30001, 30014)) + [10005, 10006]
LEVEL_COUNT = 150
MAX_COST = 99999999


def is_monster(uid):
    return 20000 <= uid <= 29999


def is_boss(uid):
    return 40000 <= uid <= 49999


class Report:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, where, text):
        self.errors.append("%s: %s" % (where, text))

    def warn(self, where, text):
        self.warnings.append("%s: %s" % (where, text))


def load(content, name, report):
    """Reads one table into a list of dicts; returns None when the file is missing."""
    model = MODELS[name]
    folder, _, stem = name.rpartition("/")
    directory = os.path.join(content, folder)
    path = None
    if os.path.isdir(directory):
        matches = sorted(f for f in os.listdir(directory)
                         if os.path.isfile(os.path.join(directory, f)) and os.path.splitext(f)[0] == stem)
        if len(matches) > 1:
            report.error(name, "several files share the resource name: %s" % ", ".join(matches))
        if matches:
            path = os.path.join(directory, matches[0])
    if path is None:
        report.error(name, "missing table file")
        return None
    where = os.path.join(os.path.basename(os.path.normpath(content)), os.path.relpath(path, content))
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        report.error(where, "not UTF-8: %s" % e)
        return None
    if text.startswith("\ufeff"):
        report.error(where, "starts with a byte-order mark, which would become part of the first column name")
    names, rows = read_table(text)
    if names is None:
        report.error(where, "no header line")
        return []
    columns = dict(model["columns"])
    aliases = model.get("aliases", {})
    bound = []
    for n in names:
        prop = aliases.get(n, n)
        if prop not in columns:
            report.error(where, "header column %r matches no field and would be ignored" % n)
        bound.append(prop if prop in columns else None)
    for prop in columns:
        if prop not in bound:
            report.error(where, "no column for field %r" % prop)
    params = model.get("params")
    if params and (not bound or bound[-1] != params):
        report.error(where, "the %r column must be the last column" % params)
    positional = len(names) - 1 if params else len(names)
    records = []
    for line_no, cells in rows:
        at = "%s:%d" % (where, line_no)
        record = {"_line": at}
        if not params and len(cells) > len(names):
            extra = [c for c in cells[len(names):] if c.strip() != ""]
            if extra:
                report.error(at, "%d cells for %d columns: an unquoted comma in a text?" % (len(cells), len(names)))
        for i in range(positional):
            prop = bound[i]
            if prop is None:
                continue
            kind = columns[prop]
            text_cell = cells[i] if i < len(cells) else ""
            try:
                record[prop] = convert(kind, remove_escapes(text_cell).strip())
            except ConvertError as e:
                report.error(at, "column %s: %r is %s" % (prop, text_cell, e))
                record[prop] = 0
        if params:
            kept = list(cells)
            while kept and kept[-1] == "":
                kept.pop()
            elements = []
            for c in kept[positional:]:
                c = c.strip()
                if columns[params] == "wave":
                    elements.append(parse_wave(c, at, report))
                else:
                    try:
                        elements.append(convert(columns[params], c))
                    except ConvertError as e:
                        report.error(at, "element %r is %s" % (c, e))
                        elements.append(None)
            record[params] = elements
        records.append(record)
    keys = {}
    for r in records:
        k = model["key"](r)
        if k in keys:
            report.error(r["_line"], "duplicate key %r (first at %s): the game finds neither row" % (k, keys[k]))
        else:
            keys[k] = r["_line"]
    return records


def parse_wave(text, at, report):
    if text == "":
        return None
    parts = text.split(",")
    if len(parts) < 3:
        report.error(at, "group %r needs count,unit id,level" % text)
        return None
    if len(parts) > 4:
        report.error(at, "group %r has more than four parts" % text)
    try:
        count, uid, lv = (int(p) if INT_RE.match(p) else None for p in parts[:3])
        if None in (count, uid, lv):
            raise ValueError
        pause = -1.0
        if len(parts) > 3:
            if not FLOAT_RE.match(parts[3]):
                raise ValueError
            pause = float(parts[3])
    except ValueError:
        report.error(at, "group %r does not convert" % text)
        return None
    return dict(count=count, id=uid, level=lv, pause=pause, text=text)


# ---------------------------------------------------------------------------
# Unit attribute lookups, as the game resolves them
# ---------------------------------------------------------------------------

class Attributes:
    def __init__(self, steps, formulas, costs):
        self.steps = {(r["id"], r["level"]): r for r in steps}
        self.formulas = {r["id"]: r for r in formulas}
        self.costs = costs

    def max_level(self, uid):
        if uid in self.formulas:
            return self.formulas[uid]["maxLevel"]
        levels = [lv for (i, lv) in self.steps if i == uid]
        return max(levels) if levels else 0

    @staticmethod
    def value(uid, start, add, level, bonus):
        if not is_monster(uid) or bonus:
            return start + (level - 1) * add
        if level <= 10:
            return start + (level - 1) * add
        base = (start + add * 10) + (add * 5) * 5
        if level <= 15:
            return base
        return (level - 1) * add + base

    def get(self, uid, lv, depth=0):
        if (uid, lv) in self.steps:
            return self.steps[(uid, lv)]
        f = self.formulas.get(uid)
        if f:
            level = min(lv, f["maxLevel"])
            return dict(id=uid, level=level,
                        hp=self.value(uid, f["initHp"], f["hpAdd"], level, False),
                        atk=self.value(uid, f["initAtk"], f["atkAdd"], level, False),
                        exp=self.value(uid, f["initExp"], f["expAdd"], level, True),
                        killCoin=self.value(uid, f["initCoin"], f["coinAdd"], level, True),
                        upgradeCost=self.costs.get(min(100, level), {}).get(f["upgradeCostClass"], MAX_COST)
                        if min(100, level) in self.costs else None)
        top = self.max_level(uid)
        if top >= lv or depth > 20:
            return None
        return self.get(uid, top, depth + 1)


# ---------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------

def placeholders(text):
    return sorted(set(re.findall(r"\{(\d+)[^}]*\}", text)))


def check_non_decreasing(report, where, label, values, strict=False):
    for (a_key, a), (b_key, b) in zip(values, values[1:]):
        if b < a or (strict and b == a):
            report.error(where, "%s does not rise from %s (%s) to %s (%s)" % (label, a_key, a, b_key, b))
            return


def check(content, report):
    t = {name: load(content, name, report) for name in MODELS}
    if any(v is None for v in t.values()):
        return t

    # Upgrade costs: class row, contiguous levels, rising prices.
    cost_rows = {r["level"]: r["cost"] for r in t["CSV/UpgradeCostModel"]}
    where = "CSV/UpgradeCostModel"
    classes = cost_rows.get(-1)
    costs = {}
    if not classes:
        report.error(where, "no class row (level -1)")
        classes = []
    if len(set(classes)) != len(classes):
        report.error(where, "class ids repeat in the class row: %s" % classes)
    for lv in range(0, 101):
        if lv not in cost_rows:
            report.error(where, "no row for level %d" % lv)
            continue
        row = cost_rows[lv]
        if len(row) != len(classes):
            report.error(where, "level %d has %d prices for %d classes" % (lv, len(row), len(classes)))
        costs[lv] = {c: row[i] for i, c in enumerate(classes) if i < len(row)}
    for c in classes:
        series = [(lv, costs[lv][c]) for lv in range(0, 101) if lv in costs and c in costs[lv]]
        if any(v is None or v <= 0 for _, v in series):
            report.error(where, "class %d has a price of 0 or less" % c)
        check_non_decreasing(report, where, "class %d price" % c, [s for s in series if s[0] <= 1])
        check_non_decreasing(report, where, "class %d price" % c, [s for s in series if s[0] >= 1], strict=True)

    units = {r["id"]: r for r in t["CSV/SoldierModel"]}
    skills = {r["id"]: r for r in t["CSV/HeroSkillModel"]}
    attrs = Attributes(t["CSV/SoldierAttStepModel"], t["CSV/SoldierAttCalModel"], costs)

    # Unit roster.
    where = "CSV/SoldierModel"
    for uid in REQUIRED_UNITS:
        if uid not in units:
            report.error(where, "no row for unit id %d" % uid)
    known_ranges = [(1, 2), (101, 108), (10000, 19999), (20000, 29999), (30001, 39999), (40000, 49999),
                    (50000, 59999)]
    for uid, r in units.items():
        if not any(a <= uid <= b for a, b in known_ranges):
            report.error(r["_line"], "unit id %d is in no id range of the game" % uid)
        if r["skillId"] and r["skillId"] not in skills:
            report.error(r["_line"], "skillId %d has no HeroSkillModel row" % r["skillId"])
        if not r["name"] or not r["prefab"]:
            report.error(r["_line"], "unit %d needs a name and a prefab" % uid)
        if r.get("defense", 0) < 0:
            # Below 0 a hit grows; at -1 and under it heals or divides by zero.
            report.error(r["_line"], "unit %d has negative defense %s" % (uid, r["defense"]))
        if uid >= 10000 and uid not in BUILDING_IDS and r["atkSpeed"] <= 0:
            report.error(r["_line"], "unit %d attacks with atkSpeed %s" % (uid, r["atkSpeed"]))
    for uid in SKILLED:
        if uid in units and not units[uid]["skillId"]:
            report.error(units[uid]["_line"], "unit %d needs a skill" % uid)

    # Attribute rows and formulas refer to known units and classes.
    for r in t["CSV/SoldierAttStepModel"]:
        if r["id"] not in units:
            report.error(r["_line"], "attributes for unknown unit id %d" % r["id"])
        if r["level"] < 0:
            report.error(r["_line"], "negative level")
    for r in t["CSV/SoldierAttCalModel"]:
        if r["id"] not in units:
            report.error(r["_line"], "formula for unknown unit id %d" % r["id"])
        if r["upgradeCostClass"] not in classes:
            report.error(r["_line"], "cost class %d is not in the class row (every upgrade would cost %d)"
                         % (r["upgradeCostClass"], MAX_COST))
        if r["maxLevel"] < 1:
            report.error(r["_line"], "maxLevel below 1")

    # Every unit the game creates has attributes where it is created.
    for uid in REQUIRED_UNITS:
        if uid in BUILDING_IDS:
            for lv in (0, 1):
                m = attrs.get(uid, lv)
                if m is None:
                    report.error("units", "building %d has no attributes at level %d" % (uid, lv))
            a, b = attrs.get(uid, 0), attrs.get(uid, 1)
            if uid != 101 and a and b and (b["upgradeCost"] <= 0 or a["upgradeCost"] != b["upgradeCost"]):
                report.error("units", "building %d: the price at levels 0 and 1 must be the same and above 0" % uid)
            continue
        top = attrs.max_level(uid)
        if top < 1:
            report.error("units", "unit %d has no attributes" % uid)
            continue
        for lv in range(1, top + 1):
            if attrs.get(uid, lv) is None:
                report.error("units", "unit %d has no attributes at level %d (a gap in its rows)" % (uid, lv))
                break
    if attrs.max_level(2) <= 20:
        report.error("units", "wall archers stop at level %d: levels past 20 are the damage upgrades"
                     % attrs.max_level(2))

    # Prices of what the player owns or buys.
    for uid in [1, 2] + RECORD_KINDS:
        if uid not in units:
            continue
        top = attrs.max_level(uid)
        if uid in RECORD_KINDS:
            buy = attrs.get(uid, 0)
            if buy is None or not buy["upgradeCost"] or buy["upgradeCost"] <= 0:
                report.error("units", "unit %d has no purchase price at level 0" % uid)
            elif buy["upgradeCost"] >= MAX_COST:
                report.error("units", "unit %d cannot be bought (price %d)" % (uid, buy["upgradeCost"]))
        series = []
        for lv in range(1, top):
            m = attrs.get(uid, lv)
            if m is None:
                continue
            price = m["upgradeCost"]
            if price is None or price <= 0 or price >= MAX_COST:
                report.error("units", "unit %d: upgrade from level %d costs %s" % (uid, lv, price))
                break
            series.append((lv, price))
        check_non_decreasing(report, "units", "unit %d upgrade price" % uid, series)

    # Skills.
    for sid, s in skills.items():
        ph = placeholders(s["description"])
        if "0" not in ph:
            report.error(s["_line"], "skill %d: description shows no {0}" % sid)
        if "1" in ph and s["startSubValue"] <= 0:
            report.error(s["_line"], "skill %d: {1} is only filled when the second value is above 0" % sid)
        if [p for p in ph if p not in ("0", "1")]:
            report.error(s["_line"], "skill %d: placeholder beyond {1}" % sid)
        if s["valueMax"] < s["startValue"] or s["subValueMax"] < s["startSubValue"]:
            report.error(s["_line"], "skill %d: maximum below the starting value" % sid)
        if s["startMpCost"] < 0 or s["mpCostAdd"] < 0:
            report.error(s["_line"], "skill %d: negative mana cost" % sid)
        if s["startMpCost"] == 0 and s["cd"] != 0:
            report.error(s["_line"], "skill %d: a passive skill shows a cooldown" % sid)
        if not any(u["skillId"] == sid for u in units.values()):
            report.warn(s["_line"], "skill %d is used by no unit" % sid)

    # Talents and gear.
    rows = t["CSV/AttributeModel"]
    if len(rows) < 8 + 12:
        report.error("CSV/AttributeModel", "%d rows: eight talents and at least twelve gear pieces expected"
                     % len(rows))
    for i, r in enumerate(rows):
        talent = i < 8
        if talent != (r["useType"] == 0):
            report.error(r["_line"], "the first eight rows are the talents, the rest gear (row %d is %s)"
                         % (i + 1, [n for n, v in USE_TYPE if v == r["useType"]]))
        if placeholders(r["description"]) != ["0"]:
            report.error(r["_line"], "description must show the value as {0}, once")
        if r["startValue"] <= 0 or r["valueAdded"] < 0:
            report.error(r["_line"], "value must start above 0 and not fall")
        if talent and r["startCost"] < 0:
            report.error(r["_line"], "talent cost below 0")
        if not talent and (r["startCost"] <= 0 or r["costAdded"] < 0):
            report.error(r["_line"], "gear piece %d must have a price above 0 that does not fall" % r["id"])
        if r["attributeType"] in (2, 4, 11, 7):
            report.warn(r["_line"], "%s has no effect in battle" % ATTRIBUTE_TYPE[r["attributeType"]][0])
    if rows and not any(r["useType"] == 1 for r in rows[8:]):
        report.error("CSV/AttributeModel", "no weapon for slot 0")

    # Experience.
    exp = {r["level"]: r["exp"] for r in t["CSV/PlayerExpModel"]}
    top = max(exp) if exp else 0
    if top < 100:
        report.error("CSV/PlayerExpModel", "player levels end at %d; at least 100 expected" % top)
    missing = [lv for lv in range(1, top + 1) if lv not in exp]
    if missing:
        report.error("CSV/PlayerExpModel", "no rows for levels %s" % missing[:10])
    series = [(lv, exp[lv]) for lv in range(2, top + 1) if lv in exp]
    if any(v <= 0 for _, v in series):
        report.error("CSV/PlayerExpModel", "a level needs 0 experience or less")
    check_non_decreasing(report, "CSV/PlayerExpModel", "experience", series)

    # Gold mine.
    mine = {r["lv"]: r for r in t["CSV/BuildingTileModel/GoldMine"]}
    where = "CSV/BuildingTileModel/GoldMine"
    if mine:
        top = max(mine)
        for lv in range(0, top + 1):
            if lv not in mine:
                report.error(where, "no row for level %d (a mine at that level has no data)" % lv)
        levels = [mine[lv] for lv in range(0, top + 1) if lv in mine]
        for field in ("workersCount", "income", "maxCapacity"):
            check_non_decreasing(report, where, field, [(r["lv"], r[field]) for r in levels])
        check_non_decreasing(report, where, "coins per hour",
                             [(r["lv"], r["workersCount"] * r["income"] * 400) for r in levels if r["lv"] >= 1],
                             strict=True)
        below = [r for r in levels if r["lv"] < top]
        for r in below:
            if r["contractNum"] <= 0 or r["cost"] <= 0:
                report.error(r["_line"], "upgrade from level %d must cost contracts and diamonds" % r["lv"])
        check_non_decreasing(report, where, "diamond price", [(r["lv"], r["cost"]) for r in below])
        check_non_decreasing(report, where, "contract price", [(r["lv"], r["contractNum"]) for r in below])
    else:
        report.error(where, "no rows")

    # Wall grid.
    where = "CSV/BuildingTileModel/Wall"
    grid = sorted((r["lv"], r["gridCount"]) for r in t["CSV/BuildingTileModel/Wall"])
    if not grid or grid[0][0] > 1:
        report.error(where, "no row at or below wall level 1: a new castle would open no position")
    check_non_decreasing(report, where, "gridCount", grid)

    def grid_at(lv):
        below = [g for l, g in grid if l <= lv]
        return below[-1] if below else 0
    if grid_at(3) < 5:
        report.error(where, "wall level 3 opens %d positions; the placement guide points at position 5"
                     % grid_at(3))
    wall_top = attrs.max_level(1)
    if grid and grid[-1][0] > wall_top:
        report.warn(where, "rows above the wall's top level %d are never reached" % wall_top)

    # Guardhouse unlocks.
    for r in t["CSV/GuardHouseUnlockModel"]:
        if r["soldierId"] not in units or not is_monster(r["soldierId"]):
            report.error(r["_line"], "soldierId %d is not a soldier kind" % r["soldierId"])
        if r["count"] <= 0 or r["level"] <= 0:
            report.error(r["_line"], "level and count must be above 0")

    # Auto battle prices.
    auto = {r["level"]: r for r in t["CSV/AutoBattleModel"]}
    for lv in range(1, LEVEL_COUNT + 1):
        if lv not in auto:
            report.error("CSV/AutoBattleModel", "no price for level %d" % lv)
    series = [(lv, auto[lv]["gem"]) for lv in range(1, LEVEL_COUNT + 1) if lv in auto]
    if any(v <= 0 for lv, v in series if lv >= 25):
        report.error("CSV/AutoBattleModel", "a diamond price of 0 or less where auto battle is offered")
    check_non_decreasing(report, "CSV/AutoBattleModel", "diamond price", series)

    # Defend levels.
    check_levels(t, units, attrs, mine, report)
    return t


def check_levels(t, units, attrs, mine, report):
    where = "Levels/LevelDataModel"
    levels = {r["level"]: r for r in t["Levels/LevelDataModel"]}
    for lv in range(1, LEVEL_COUNT + 1):
        if lv not in levels:
            report.error(where, "no row for level %d" % lv)
    for lv in levels:
        if not 1 <= lv <= LEVEL_COUNT:
            report.error(levels[lv]["_line"], "level %d is outside 1..%d" % (lv, LEVEL_COUNT))
    first_seen = {}
    contracts = 0
    strength = []
    try:
        trims = read_trims()
    except (OSError, ValueError, KeyError) as e:
        report.error("tools/level_trim.csv", str(e))
        trims = {}
    for lv in sorted(levels):
        r = levels[lv]
        groups = [g for g in r["data"] if g is not None]
        if len(groups) != len(r["data"]):
            report.error(r["_line"], "a group cell is empty or malformed")
        if not groups:
            report.error(r["_line"], "level %d has no enemies" % lv)
            continue
        hp = 0.0
        boss = False
        fresh = []
        for g in groups:
            at = "%s (%s)" % (r["_line"], g["text"])
            uid = g["id"]
            if uid not in units:
                report.error(at, "unknown unit id %d" % uid)
                continue
            if not (is_monster(uid) or is_boss(uid)):
                report.error(at, "unit %d cannot march against the castle" % uid)
            if g["count"] <= 0:
                report.error(at, "count must be above 0")
            if g["level"] < 1:
                report.error(at, "unit level must be 1 or more")
            if g["pause"] < 0 and g["pause"] != -1:
                report.error(at, "negative pause")
            m = attrs.get(uid, g["level"])
            if m is None:
                report.error(at, "unit %d has no attributes at level %d" % (uid, g["level"]))
                continue
            if m["level"] != g["level"]:
                report.warn(at, "unit %d tops out at level %d" % (uid, m["level"]))
            if m["hp"] <= 0:
                report.error(at, "unit %d has no hit points at level %d" % (uid, g["level"]))
            if m["killCoin"] < 1 or m["exp"] <= 0:
                report.warn(at, "unit %d pays no coins or experience at level %d" % (uid, g["level"]))
            hp += g["count"] * m["hp"]
            boss = boss or is_boss(uid)
            if uid not in first_seen:
                first_seen[uid] = lv
                fresh.append(uid)
        if boss and lv >= 10:
            contracts += 1
        if boss and lv < 10:
            report.warn(r["_line"], "a boss before level 10 pays no contract")
        if len(fresh) > 2 and lv > 1:
            report.warn(r["_line"], "level %d brings %d new kinds at once: %s" % (lv, len(fresh), fresh))
        if not boss:
            # Compared before the level's measured trim: a trim makes a level lighter or heavier on purpose.
            strength.append((lv, hp / trims.get(lv, 1.0)))
    for i in range(1, len(strength)):
        lv, hp = strength[i]
        best = max(h for _, h in strength[max(0, i - 5):i])
        if hp < 0.75 * best:
            report.warn(where, "level %d has %.0f enemy hit points before its trim, well below the %.0f of a "
                        "recent level"
                        % (lv, hp, best))
    needed = sum(r["contractNum"] for r in mine.values() if r["lv"] < max(mine)) if mine else 0
    if contracts < needed:
        report.error(where, "boss levels pay %d contracts; the gold mine needs %d to reach its top level"
                     % (contracts, needed))
    for uid in [u for u in units if is_monster(u) or is_boss(u)]:
        if uid not in first_seen:
            report.warn(where, "unit %d never marches in any level" % uid)


# Reader cases: (table text, expected header, expected rows of cells). They pin
# the reader to the game's loader so a wrong split cannot hide a broken table.
READER_CASES = [
    ("a,b,,\n1,2\n", ["a", "b"], [["1", "2"]]),
    ("# note\n\"# quoted note\nid,name\n1,\"x, y\"\n", ["id", "name"], [["1", "x, y"]]),
    ("id,name\n1,\"say \"\"hi\"\"\"\n", ["id", "name"], [["1", 'say "hi"']]),
    ("id\r\n1\r\n\r\n# skipped\r\n2\r\n", ["id"], [["1"], ["2"]]),
    ("level,cost\n3,10,20,30,,\n", ["level", "cost"], [["3", "10", "20", "30", "", ""]]),
    ("level,data\n12,\"5,20001,3\",\"1,40002,10,4.5\",,\n", ["level", "data"],
     [["12", "5,20001,3", "1,40002,10,4.5", "", ""]]),
    ("id,name\n1,\"open,never closed\n", ["id", "name"], [["1"]]),
    ("# only a note\n", None, []),
]


def self_test():
    failures = 0
    for text, header, rows in READER_CASES:
        got_header, got_rows = read_table(text)
        got = [cells for _, cells in got_rows]
        if got_header != header or got != rows:
            failures += 1
            print("reader case failed: %r gave %r %r" % (text, got_header, got))
    conversions = [("int", "", 0), ("int", "-7", -7), ("float", "4.5", 4.5), ("str", "x", "x"),
                   (USE_TYPE, "gear", 2), (USE_TYPE, "1", 1), (ATTRIBUTE_TYPE, "bonusgold", 0)]
    for kind, text, want in conversions:
        if convert(kind, text) != want:
            failures += 1
            print("conversion of %r failed" % text)
    for kind, text in [("int", "1.5"), ("int", "x"), ("float", "1e5"), (USE_TYPE, "Armour")]:
        try:
            convert(kind, text)
            failures += 1
            print("%r converted but must not" % text)
        except ConvertError:
            pass
    if remove_escapes("a\\,b\\") != "a,b":
        failures += 1
        print("escape removal failed")
    f = dict(id=20001, maxLevel=200, initHp=100, hpAdd=10, initAtk=0, atkAdd=0, initExp=5, expAdd=1,
             initCoin=0, coinAdd=0, upgradeCostClass=1)
    attrs = Attributes([], [f], {100: {1: 7}, 12: {1: 3}})
    for lv, hp in [(10, 190), (11, 450), (15, 450), (16, 600), (17, 610)]:
        if attrs.get(20001, lv)["hp"] != hp:
            failures += 1
            print("enemy growth at level %d failed" % lv)
    if attrs.get(20001, 12)["exp"] != 16 or attrs.get(20001, 150)["upgradeCost"] != 7:
        failures += 1
        print("linear rewards or the level-100 price cap failed")
    steps = [dict(id=5, level=lv, hp=lv, atk=0, exp=0, killCoin=0, upgradeCost=1) for lv in (1, 2, 3, 5)]
    attrs = Attributes(steps, [], {})
    if attrs.get(5, 3)["hp"] != 3 or attrs.get(5, 8)["hp"] != 5 or attrs.get(5, 4) is not None:
        failures += 1
        print("explicit rows, top row fallback or gap failed")
    print("self-test: %d failures" % failures)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="content folder to check")
    parser.add_argument("--quiet", action="store_true", help="print only errors")
    parser.add_argument("--self-test", action="store_true", help="check the reader against the format rules")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    report = Report()
    check(args.content, report)
    for e in report.errors:
        print("error: " + e)
    if not args.quiet:
        for w in report.warnings:
            print("warning: " + w)
    print("%d errors, %d warnings" % (len(report.errors), len(report.warnings)))
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main())
