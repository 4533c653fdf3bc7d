"""Sets the networks' operating point on the photographs set aside, and measures each link."""
import collections
import csv
import math

import cv2
import numpy as np
import torch

from augment import Renderer, unsqueezed, working_image
from engine import FRAME_SIZE
from fit import load_network
from networks import DESIGNS
from records import overlap, propose

FRAMES = {"palm": 6000, "gesture": 10_000, "empty": 16_000}
CHUNK = 500
COLUMNS = ("file", "source", "kind", "x", "y", "height", "angle")
HAND_HEIGHTS = (44, 108)
# Of single frames. The engine gets several looks at a scene, so these keep below its limits (see
# README.md for what 0.2 % of empty frames gave against 0.1 %). They hold for all frames together;
# the mean over the collections that the frames come from may reach twice as much, so that one
# collection can tighten the limit but does not set it alone.
GREATEST_FALSE_ALARMS = {"gesture": 0.01, "empty": 0.002}
MEAN_OVER_COLLECTIONS = 2

# For one frame: whether any group and the heaviest lie on the hand, the latter's scores, and the
# collection of the photograph that the frame shows.
Outcome = collections.namedtuple(
    "Outcome", "found heaviest angle_error same_side log_odds source")


def calibrate(workspace):
    workspace.photographs()
    (workspace / "held_out").mkdir(exist_ok=True)
    outcomes, rows = {}, []
    for kind, count in FRAMES.items():
        tasks = [(kind, number) for number in range(workspace.scaled(count / CHUNK))]
        chunks = list(workspace.map(_judge_chunk, tasks))
        outcomes[kind] = Outcome(*map(np.array, zip(*(o for chunk, _ in chunks for o in chunk))))
        rows += [row for _, chunk in chunks for row in chunk]
    with open(workspace / "held_out/frames.csv", "w") as table:
        csv.writer(table).writerows([COLUMNS, *rows])

    limits = choose_limits(outcomes)
    for design, limit in zip(DESIGNS, limits):
        network = load_network(workspace, design)
        network.final.bias.data[1] += math.log(design.threshold / (1 - design.threshold)) - limit
        torch.save(network.state_dict(), workspace / f"{design.name}.calibrated.pt")
        workspace.log("calibration", f"{design.name} accepts log odds above {limit:.2f}")
    _report(workspace, outcomes, limits)


def choose_limits(outcomes):
    """The log odds for the two networks that keep most palms within the false alarms allowed.

    The palms' collections are weighted in the frames already; those of the others are also weighed
    alike here, so that the largest one does not decide alone.
    """
    def kept(kind, limits):
        outcome = outcomes[kind]
        return outcome.heaviest & (outcome.log_odds > limits).all(1)

    groups = {kind: [outcomes[kind].source == source for source in np.unique(outcomes[kind].source)]
              for kind in GREATEST_FALSE_ALARMS}

    def is_allowed(limits):
        for kind, most in GREATEST_FALSE_ALARMS.items():
            passed = kept(kind, limits)
            mean = np.mean([passed[group].mean() for group in groups[kind]])
            if passed.mean() > most or mean > MEAN_OVER_COLLECTIONS * most:
                return False
        return True

    steps = np.arange(-3, 12, 0.1)
    allowed = [(first, second) for first in steps for second in steps if is_allowed((first, second))]
    return max(allowed, key=lambda limits: kept("palm", limits).mean())


def _report(workspace, outcomes, limits):
    for kind, outcome in outcomes.items():
        first, second = (outcome.log_odds > limits).T & outcome.heaviest
        links = {"ring": outcome.found, "heaviest group": outcome.heaviest,
                 "first network": first, "both networks": first & second}
        shares = ", ".join(f"{name} {100 * kept.mean():.2f} %" for name, kept in links.items())
        workspace.log("calibration", f"{len(first)} {kind} frames set aside, kept after: {shares}")
        by_source = ", ".join(
            f"{source} {100 * (first & second)[outcome.source == source].mean():.2f} % "
            f"of {np.count_nonzero(outcome.source == source)}"
            for source in np.unique(outcome.source))
        workspace.log("calibration", f"{kind} frames kept by both networks, by collection: {by_source}")
    palms = outcomes["palm"]
    workspace.log("calibration",
                  f"median angle error {np.median(palms.angle_error[palms.heaviest]):.1f} degrees, "
                  f"side right in {100 * palms.same_side[palms.heaviest].mean():.1f} %")


def _judge_chunk(workspace, task):
    kind, number = task
    renderer = Renderer(workspace.photographs().part(True), workspace.seed_for("held out", task))
    frames = [_render_frame(renderer, kind) for _ in range(CHUNK)]
    rows = _save_for_scorer(workspace, kind, frames) if number == 0 else []

    views = [working_image(frame, window) for frame, window, _ in frames]
    found = propose(workspace / "palm.ring", 5, [(pixels, None) for pixels, _ in views])
    networks = [load_network(workspace, design) for design in DESIGNS]
    return [_judge(groups, window, networks, source)
            for groups, (_, window), (_, _, source) in zip(found, views, frames)], rows


def _judge(groups, palm, networks, source):
    """Without a `palm`, any group counts."""
    if len(groups) == 0:
        return Outcome(False, False, 0, False, [0] * len(networks), source)
    log_odds = [network.log_odds(groups[network.design.name][:1].copy())[0] for network in networks]
    if palm is None:
        return Outcome(True, True, 0, False, log_odds, source)
    on_palm = overlap(groups, palm) >= 0.5
    return Outcome(on_palm.any(), on_palm[0], abs(groups[0]["angle"] - palm.angle),
                   groups[0]["thumb_right"] == palm.thumb_right, log_odds, source)


def _render_frame(renderer, kind):
    """A camera frame, the window of its palm, and the collection of the photograph it shows.

    Some hands reach past a side of the frame, and some have other hands beside them.
    """
    photographs = renderer.collection
    size = FRAME_SIZE if renderer.chance(0.5) else FRAME_SIZE[::-1]
    height = renderer.log_uniform(*HAND_HEIGHTS)
    outside = 0.3 if renderer.chance(0.1) else 0
    window = renderer.window_inside(size, height, renderer.random.triangular(-35, 0, 35), outside)
    canvas, placed = unsqueezed(size, window, renderer.squeeze())
    if kind == "empty":
        scene = renderer.pick_photograph(renderer.empty_scenes)
        picture = renderer.background(canvas, scene)
    elif kind == "gesture" and renderer.chance(0.5):
        scene = renderer.pick_photograph(renderer.scenes_with_hands)
        picture = renderer.reframe(scene, placed, canvas)
    else:
        picture = renderer.background(canvas)
        hands = photographs.palms if kind == "palm" else photographs.gestures
        scene = renderer.pick_photograph(hands)
        renderer.paste(scene, placed, picture)
    if renderer.chance(0.15):
        renderer.add_neighbours(picture, placed, photographs.gestures)
    frame = renderer.expose(picture, placed.height, size[0])
    return frame, window if kind == "palm" else None, scene.source


def _save_for_scorer(workspace, kind, frames):
    rows = []
    for number, (frame, window, source) in enumerate(frames):
        name = f"{kind}{number:04}.png"
        cv2.imwrite(str(workspace / "held_out" / name), frame)
        place = (window.x, window.y, window.height, window.angle) if window else [""] * 4
        rows.append((name, source, kind, *place))
    return rows
