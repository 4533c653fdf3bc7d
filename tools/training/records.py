"""The binary records that pass between the scripts and palm_trainer (see src/Pictures.h)."""
import struct

import numpy as np

from networks import DESIGNS
from photographs import WINDOW_ASPECT
from workspace import run_trainer

# The rank of the proposal that is cut at a picture's own window instead of at a group of hits.
GIVEN_WINDOW = -1

PROPOSAL = np.dtype(
    [("picture", "<i4"), ("rank", "<i4"), ("x", "<f4"), ("y", "<f4"), ("width", "<f4"),
     ("angle", "<f4"), ("thumb_right", "<i4")]
    + [(design.name, "u1", (design.height, design.width)) for design in DESIGNS])


def picture_record(pixels, window=None):
    place = [0] * 5
    if window:
        place = window.x, window.y, window.width, window.angle, window.thumb_right
    return struct.pack("<2i4fi", *pixels.shape[::-1], *place) + pixels.tobytes()


def propose(ring, stages, pictures):
    """For each (pixels, window), the groups that the ring's first stages find, heaviest first."""
    packed = b"".join(picture_record(*picture) for picture in pictures)
    proposals = np.frombuffer(run_trainer("propose", ring, stages, stdin=packed), PROPOSAL)
    return np.split(proposals, np.searchsorted(proposals["picture"], range(1, len(pictures))))


def overlap(proposals, window):
    """Each proposal's intersection over union with `window`."""
    def shared(centres, sizes, centre, size):
        low = np.maximum(centres - sizes / 2, centre - size / 2)
        return np.maximum(np.minimum(centres + sizes / 2, centre + size / 2) - low, 0)

    widths = proposals["width"]
    heights = widths / WINDOW_ASPECT
    common = (shared(proposals["x"], widths, window.x, window.width)
              * shared(proposals["y"], heights, window.y, window.height))
    return common / (widths * heights + window.width * window.height - common)
