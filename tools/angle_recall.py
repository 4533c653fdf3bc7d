#!/usr/bin/python3
"""Measures how far from "up" a palm may lean and still be found, on labelled photographs.

Each open palm of FOLDER/frames.csv is turned about its centre until its fingers lean by each angle
from 0 to --max degrees in steps of --step, both ways, and shown to the library as a clip, as
score_palms.py shows it. The corners that turning uncovers take the picture's mean grey. A palm is
found when a report overlaps its window as score_palms.py asks. Prints a Markdown table of the share
found at each lean, for the README. Needs python3-numpy and python3-pil.
"""
import argparse
import csv
import multiprocessing
import pathlib
import statistics

from PIL import Image, ImageStat

import score_palms

engine = None


def start_engine(library):
    global engine
    engine = score_palms.Engine(library)


def turned(picture, label, lean):
    """The picture turned about the palm's centre so that its fingers lean `lean` degrees to the left."""
    centre = (float(label["x"]), float(label["y"]))
    grey = round(ImageStat.Stat(picture).mean[0])
    return picture.rotate(lean - float(label["angle"]), Image.BILINEAR, center=centre, fillcolor=grey)


def found_at(task):
    """For one palm, whether it is found at each lean, in degrees to the left."""
    folder, label, leans = task
    path = folder / label["file"]
    picture = Image.open(path).convert("L")
    found = {}
    for lean in leans:
        reports, _ = engine.run(score_palms.clip(path, turned(picture, label, lean)))
        found[lean] = any(score_palms.overlap(report.rect, label) >= 0.5 for report in reports)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("library", help="the shared library, built for this processor")
    parser.add_argument("folder", type=pathlib.Path, help="holds frames.csv and its pictures")
    parser.add_argument("--max", type=int, default=60, help="the largest lean, in degrees")
    parser.add_argument("--step", type=int, default=5, help="between two leans, in degrees")
    parser.add_argument("--jobs", type=int, default=2, help="processes that run the library")
    args = parser.parse_args()

    angles = range(0, args.max + 1, args.step)
    leans = sorted({sign * angle for angle in angles for sign in (1, -1)})
    with open(args.folder / "frames.csv") as table:
        palms = [label for label in csv.DictReader(table) if label["kind"] == "palm"]
    tasks = [(args.folder, label, leans) for label in palms]
    with multiprocessing.Pool(args.jobs, start_engine, (args.library,)) as pool:
        results = list(pool.imap_unordered(found_at, tasks, chunksize=4))

    def percent(lean):
        return f"{100 * statistics.mean(result[lean] for result in results):.1f}"

    print(f"Of {len(palms)} open palms in {args.folder}, found when they lean that far from up:\n")
    print("| Lean, degrees |" + "".join(f" {angle} |" for angle in angles))
    print("|---|" + "---|" * len(angles))
    print("| To the left, % |" + "".join(f" {percent(angle)} |" for angle in angles))
    print("| To the right, % |" + "".join(f" {percent(-angle)} |" for angle in angles))

if __name__ == "__main__":
    main()
