"""Sets the networks' operating point on the photographs set aside, and measures each link."""
import collections
import csv
import math

import cv2
import numpy as np
import torch

from augment import FRAME_SIZE, Renderer, working_image
from fit import load_network
from networks import DESIGNS
from records import overlap, propose

FRAMES = {"palm": 6000, "gesture": 10_000, "empty": 16_000}
CHUNK = 500
COLUMNS = ("file", "source", "kind", "x", "y", "height", "angle")
HAND_HEIGHTS = (44, 108)
# Of single frames. The engine gets several looks at a scene, so these keep below its limits.
GREATEST_FALSE_ALARMS = {"gesture": 0.01, "empty": 0.001}

# For one frame: whether any group and the heaviest lie on the hand, and the latter's scores.
Outcome = collections.namedtuple("Outcome", "found heaviest angle_error same_side log_odds")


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
    """The log odds for the two networks that keep most palms within the false alarms allowed."""
    def share(kind, limits):
        outcome = outcomes[kind]
        return np.mean(outcome.heaviest & (outcome.log_odds > limits).all(1))

    steps = np.arange(-3, 12, 0.1)
    allowed = [(first, second) for first in steps for second in steps
               if all(share(kind, (first, second)) <= most
                      for kind, most in GREATEST_FALSE_ALARMS.items())]
    return max(allowed, key=lambda limits: share("palm", limits))


def _report(workspace, outcomes, limits):
    for kind, outcome in outcomes.items():
        first, second = (outcome.log_odds > limits).T & outcome.heaviest
        links = {"ring": outcome.found, "heaviest group": outcome.heaviest,
                 "first network": first, "both networks": first & second}
        shares = ", ".join(f"{name} {100 * kept.mean():.2f} %" for name, kept in links.items())
        workspace.log("calibration", f"{len(first)} {kind} frames set aside, kept after: {shares}")
    palms = outcomes["palm"]
    workspace.log("calibration",
                  f"median angle error {np.median(palms.angle_error[palms.heaviest]):.1f} degrees, "
                  f"side right in {100 * palms.same_side[palms.heaviest].mean():.1f} %")


def _judge_chunk(workspace, task):
    kind, number = task
    renderer = Renderer(workspace.photographs().part(True), workspace.seed_for("held out", task))
    frames = [_render_frame(renderer, kind) for _ in range(CHUNK)]
    rows = _save_for_scorer(workspace, kind, frames) if number == 0 else []

    views = [working_image(frame, window) for frame, window in frames]
    found = propose(workspace / "palm.ring", 5, [(pixels, None) for pixels, _ in views])
    networks = [load_network(workspace, design) for design in DESIGNS]
    return [_judge(groups, window, networks) for groups, (_, window) in zip(found, views)], rows


def _judge(groups, palm, networks):
    """Without a `palm`, any group counts."""
    if len(groups) == 0:
        return Outcome(False, False, 0, False, [0] * len(networks))
    log_odds = [network.log_odds(groups[network.design.name][:1].copy())[0] for network in networks]
    if palm is None:
        return Outcome(True, True, 0, False, log_odds)
    on_palm = overlap(groups, palm) >= 0.5
    return Outcome(on_palm.any(), on_palm[0], abs(groups[0]["angle"] - palm.angle),
                   groups[0]["thumb_right"] == palm.thumb_right, log_odds)


def _render_frame(renderer, kind):
    """A camera frame, and the window of its palm."""
    photographs = renderer.collection
    size = FRAME_SIZE if renderer.chance(0.5) else FRAME_SIZE[::-1]
    height = renderer.log_uniform(*HAND_HEIGHTS)
    window = renderer.window_inside(size, height, renderer.random.triangular(-35, 0, 35))
    if kind == "empty":
        picture = renderer.background(size, [s for s in photographs.scenes if not s.window])
    elif kind == "gesture" and renderer.chance(0.5):
        scene = renderer.pick([s for s in photographs.scenes if s.window])
        picture = renderer.reframe(scene, window, size)
    else:
        picture = renderer.background(size)
        hands = photographs.palms if kind == "palm" else photographs.gestures
        renderer.paste(renderer.pick(hands), window, picture)
    return renderer.expose(picture, height), window if kind == "palm" else None


def _save_for_scorer(workspace, kind, frames):
    rows = []
    for number, (frame, window) in enumerate(frames):
        name = f"{kind}{number:04}.png"
        cv2.imwrite(str(workspace / "held_out" / name), frame)
        place = (window.x, window.y, window.height, window.angle) if window else [""] * 4
        rows.append((name, "rendered", kind, *place))
    return rows
