"""Collects the networks' training patches: those that the trained ring really proposes."""
import dataclasses

import numpy as np

from augment import Renderer
from networks import DESIGNS
from records import GIVEN_WINDOW, overlap, propose

PALM, GESTURE, SCENE = range(3)
PICTURES = {PALM: 220_000, GESTURE: 280_000, SCENE: 30_000}
# The ring knows these photographs by heart. Without its last stages it errs as it will on new ones.
STAGES = {PALM: (5, 4), GESTURE: (5, 4), SCENE: (4, 4, 3)}
CHUNK = 1000
GROUPS_PER_SCENE = 6
# Real scenes have no palm to match, so too many of them would teach that real means no palm.
SHARE_OF_GESTURES_IN_SCENES = 0.3


def collect_patches(workspace):
    workspace.photographs()
    for kind, name in enumerate(("palms", "gestures", "scenes")):
        tasks = [(kind, number) for number in range(workspace.scaled(PICTURES[kind] / CHUNK))]
        proposals = np.concatenate(list(workspace.map(_collect_chunk, tasks)))
        for design in DESIGNS:
            np.save(_path(workspace, design, kind), proposals[design.name])
        proposed = np.count_nonzero(proposals["rank"] != GIVEN_WINDOW)
        workspace.log("patches", f"{len(proposals)} patches of {name} from {len(tasks) * CHUNK} "
                                 f"pictures, {proposed} of them proposed by the ring")


def load_patches(workspace, design):
    """One array of patches for each kind."""
    return [np.load(_path(workspace, design, kind), mmap_mode="r") for kind in PICTURES]


def _path(workspace, design, kind):
    return workspace / f"{design.name}.{kind}.npy"


def _collect_chunk(workspace, task):
    kind, number = task
    renderer = Renderer(workspace.photographs().part(False), workspace.seed_for("patches", task))
    ring = workspace / "palm.ring"
    stages = STAGES[kind][number % len(STAGES[kind])]
    if kind == SCENE:
        found = propose(ring, stages, [(renderer.scene(), None) for _ in range(CHUNK)])
        return np.concatenate([groups[:GROUPS_PER_SCENE] for groups in found])

    # Each change of size makes the cascades prepare their features anew.
    hands = sorted(_close_ups(renderer, kind), key=lambda hand: hand[0].shape)
    found = propose(ring, stages, [(pixels, _jittered(renderer, w)) for pixels, w in hands])
    choose = _choose_for_palm if kind == PALM else _choose_for_gesture
    return np.concatenate([choose(renderer, f, window) for f, (_, window) in zip(found, hands)])


def _close_ups(renderer, kind):
    photographs = renderer.collection
    in_scenes = renderer.scenes_with_hands
    # Only other gestures stand beside a gesture, lest a palm lie in its patch.
    neighbours = renderer.hands if kind == PALM else photographs.gestures
    for _ in range(CHUNK):
        if kind == PALM:
            hand = renderer.pick_photograph(photographs.palms)
        elif in_scenes and renderer.chance(SHARE_OF_GESTURES_IN_SCENES):
            hand = renderer.pick_photograph(in_scenes)
        else:
            hand = renderer.pick_photograph(photographs.gestures)
        angle = renderer.random.triangular(-48, 0, 48)
        if kind == GESTURE and renderer.chance(0.2):
            angle += hand.window.angle
        yield renderer.close_up(hand, angle, renderer.chance(0.5), margin=1.7, others=neighbours)


def _jittered(renderer, window):
    """The window with the errors of a proposal."""
    dx, dy = renderer.random.normal(0, 0.03 * window.height, 2)
    return dataclasses.replace(
        window, x=window.x + dx, y=window.y + dy,
        height=window.height * renderer.log_uniform(0.88, 1.14),
        angle=np.clip(window.angle + renderer.random.normal(0, 8), -30, 30))


def _choose_for_palm(renderer, proposals, window):
    given, heaviest = proposals[:1], proposals[1:2]
    is_on_palm = len(heaviest) and overlap(heaviest, window)[0] >= 0.5
    if is_on_palm:
        return heaviest if renderer.chance(0.85) else given
    # Some of the palms that the ring misses are hardly visible.
    return given if renderer.chance(0.5) else given[:0]


def _choose_for_gesture(renderer, proposals, _):
    given, heaviest = proposals[:1], proposals[1:2]
    if len(heaviest):
        return heaviest
    return given if renderer.chance(0.3) else given[:0]
