#!/usr/bin/env python3
"""Compares one date's JSON export with the results screen of the same date.

usage: cli_screen_compare.py SCREEN-TEXT JSON-LINE [FIELD,FIELD...]

SCREEN-TEXT is the plain capture of the 80 x 25 results screen. Each value of
the JSON line must be the one the screen shows in its field; an event's time
is first expressed at the offset the date was computed with (the screen shows
every event at that offset), so a changeover night's event compares too.
The FIELDs named after the files ("moonset", "moonset azimuth") are left out:
the export's civil date holds an event there that the screen's 24 hours at
one offset do not.
"""
import datetime
import json
import sys


def cell(rows, row, col, width):
    return rows[row - 1][col - 1:col - 1 + width].strip()


def screen_clock(rows, row, col):
    hours, minutes = cell(rows, row, col, 2), cell(rows, row, col + 3, 2)
    if not hours.isdigit() or not minutes.isdigit():
        return None
    return f"{int(hours)}:{minutes}"


def offset_of(text):
    sign = -1 if text[0] == "-" else 1
    return datetime.timedelta(minutes=sign * (int(text[1:3]) * 60 + int(text[4:6])))


def export_clock(event, date_offset, date):
    """hh:mm of the event at the date's offset, as the screen writes it (an
    event at the very end of the date shows as 24:00 there)."""
    if event is None:
        return None
    instant = datetime.datetime.fromisoformat(event["time"])
    local = instant.astimezone(datetime.timezone(offset_of(date_offset)))
    hours = local.hour + (24 if local.date().isoformat() > date else 0)
    return f"{hours}:{local.minute:02d}"


def main():
    rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
    rows = [r.ljust(80) for r in rows] + [" " * 80] * 25
    day = json.loads(open(sys.argv[2], encoding="utf-8").readline())
    offset = day["site"]["offset"]
    problems = []

    export_only = {field for arg in sys.argv[3:] for field in arg.split(",") if field}

    def same(what, shown, exported):
        if what in export_only:
            return
        if shown != exported:
            problems.append(f"{what}: screen {shown!r}, export {exported!r}")

    def number(text):
        return None if text in ("", None) else float(text)

    header = rows[3]
    weekday = day["weekday"]
    same("weekday", weekday in header, True)
    same("julian day", f"{day['julian_day']:,}" in header, True)

    sun, twilight, moon = day["sun"], day["twilight"], day["moon"]
    for name, event, row in (("sunrise", sun["rise"], 8), ("sunset", sun["set"], 10)):
        same(name, screen_clock(rows, row, 23), export_clock(event, offset, day['date']))
        same(name + " azimuth", number(cell(rows, row, 39, 5)) if event else None,
             event["azimuth"] if event else None)
    for name, event, row in (("twilight begin", twilight["begin"], 8),
                             ("twilight end", twilight["end"], 10)):
        same(name, screen_clock(rows, row, 57), export_clock(event, offset, day['date']))
    same("darkness", number(cell(rows, 12, 57, 4)), twilight["darkness_hours"])
    same("sun right ascension", screen_clock(rows, 12, 23), sun["right_ascension"])
    same("sun declination", number(cell(rows, 14, 23, 6)), sun["declination"])
    eqn = cell(rows, 14, 56, 3) + "m " + cell(rows, 14, 61, 2) + "s"
    same("equation of time", eqn, sun["equation_of_time"])

    for name, event, row in (("moonrise", moon["rise"], 18), ("second moonrise", moon["rise2"], 19),
                             ("moonset", moon["set"], 20), ("second moonset", moon["set2"], 21)):
        same(name, screen_clock(rows, row, 23), export_clock(event, offset, day['date']))
        same(name + " azimuth", number(cell(rows, row, 40, 5)) if event else None,
             event["azimuth"] if event else None)
    same("moon right ascension", screen_clock(rows, 22, 23), moon["right_ascension"])
    same("moon declination", number(cell(rows, 22, 36, 6)), moon["declination"])
    same("moon age", number(cell(rows, 18, 54, 4)), moon["age_days"])
    same("moon phase", cell(rows, 22, 49, 15), moon["phase"])
    same("colongitude", number(cell(rows, 20, 61, 3)), moon["colongitude"])

    notices = {"always_up": "Up all day", "always_down": "Down all day"}
    for body, state, row in (("sun", sun["state"], 9), ("moon", moon["state"], 19)):
        if state in notices:
            same(body + " notice", notices[state] in rows[row - 1], True)

    if problems:
        print("\n".join(problems))
        sys.exit(1)


main()
