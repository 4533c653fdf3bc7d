#!/usr/bin/python3
"""Trains the built-in cascade ring and verifier networks, and writes their generated sources.

A step that has finished in the work folder is not run again. See README.md beside this script.
"""
import argparse
import json
import os
import pathlib
import pickle
import time

import cv2
import torch

import photographs
from calibrate import calibrate
from export import export
from fit import train_networks
from patches import collect_patches
from ring import render_pictures, train_ring
from workspace import PROJECT, Workspace


def load_photographs(workspace):
    groups = []
    for name in ("palms", "gestures", "scenes"):
        table = photographs.read_table(workspace.data / "train" / f"{name}.csv")
        table = [photograph for photograph in table if photograph.source not in workspace.left_out]
        groups.append(list(workspace.map(_load_photograph, table)))
        held_out = sum(photograph.held_out for photograph in table)
        workspace.log("photographs", f"{len(table)} {name}, {held_out} of them set aside")
    if workspace.left_out:
        workspace.log("photographs", f"left out: {', '.join(workspace.left_out)}")
    with open(workspace / "photographs.pickle", "wb") as file:
        pickle.dump(photographs.Collection(*groups), file)


def _load_photograph(_, photograph):
    return photographs.load(photograph)


STEPS = {
    "photographs": load_photographs,
    "pictures": render_pictures,
    "ring": train_ring,
    "patches": collect_patches,
    "networks": train_networks,
    "calibration": calibrate,
    "export": export,
}


def run_steps(workspace, redo):
    """Runs the first step that is unfinished or named by `redo`, and all after it."""
    settings = json.dumps(
        {"seed": workspace.seed, "effort": workspace.effort, "left_out": workspace.left_out})
    names = list(STEPS)
    markers = [workspace / f"{name}.done" for name in names]
    due = [name == redo or not marker.exists() or marker.read_text() != settings
           for name, marker in zip(names, markers)]
    first = due.index(True) if any(due) else len(names)
    for marker in markers[first:]:
        marker.unlink(missing_ok=True)

    for name, marker in zip(names[first:], markers[first:]):
        (workspace / f"{name}.log").write_text("")
        start = time.monotonic()
        STEPS[name](workspace)
        workspace.log(name, f"{name} took {time.monotonic() - start:.0f} s", keep=False)
        marker.write_text(settings)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("data", type=pathlib.Path, help="the folder that holds train/palms.csv")
    parser.add_argument("--work", type=pathlib.Path, default=PROJECT / "build/training",
                        help="the folder for about 10 GB of intermediate files")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--effort", type=float, default=1,
                        help="scales the numbers of pictures and steps; 0.1 for a trial")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--redo", choices=STEPS, help="run this step and the later ones again")
    parser.add_argument("--leave-out", metavar="SOURCE", nargs="+", default=[],
                        help="train without the photographs of these collections, to score the "
                             "models on them (see frame_sources.py)")
    args = parser.parse_args()

    # The work is spread over processes; threads within them would only get in each other's way.
    cv2.setNumThreads(0)
    torch.set_num_threads(1)
    args.work.mkdir(parents=True, exist_ok=True)
    workspace = Workspace(args.data, args.work.resolve(), args.seed, args.effort, args.jobs,
                          tuple(sorted(args.leave_out)))
    run_steps(workspace, args.redo)


if __name__ == "__main__":
    main()
