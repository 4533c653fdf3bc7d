"""Reads the labelled training photographs and cuts the hands out of them."""
import csv
import dataclasses
import pathlib
import zlib
from typing import List, Optional

import cv2
import numpy as np

WINDOW_ASPECT = 35 / 33
HELD_OUT_PERCENT = 10

WRIST, MIDDLE_KNUCKLE = 0, 9
FINGERS = [range(first, first + 4) for first in (1, 5, 9, 13, 17)]
PALM_OUTLINE = [0, 1, 2, 5, 9, 13, 17]


@dataclasses.dataclass
class Window:
    """The detector's window laid over a hand; `angle` is in degrees, counter-clockwise."""

    x: float
    y: float
    height: float
    angle: float
    thumb_right: bool

    @property
    def width(self):
        return self.height * WINDOW_ASPECT


@dataclasses.dataclass
class Photograph:
    path: pathlib.Path
    source: str
    held_out: bool
    window: Optional[Window]
    landmarks: Optional[np.ndarray]
    pixels: Optional[np.ndarray] = None
    # Only for hands with landmarks: 255 on the hand itself, and on it with its close surroundings.
    silhouette: Optional[np.ndarray] = None
    surroundings: Optional[np.ndarray] = None


@dataclasses.dataclass
class Collection:
    palms: List[Photograph]
    gestures: List[Photograph]
    scenes: List[Photograph]

    def part(self, held_out):
        """The photographs that are set aside for calibration, or all the others."""
        groups = (self.palms, self.gestures, self.scenes)
        return Collection(*([p for p in group if p.held_out == held_out] for group in groups))


def read_table(path):
    """The photographs that one CSV file lists, without their pixels."""
    with open(path) as table:
        return [_from_row(path.parent, row) for row in csv.DictReader(table)]


def _from_row(folder, row):
    window = landmarks = None
    if row["height"]:
        numbers = (float(row[key]) for key in ("x", "y", "height", "angle"))
        window = Window(*numbers, row["thumb"] == "right")
    if row.get("landmarks"):
        landmarks = np.array(row["landmarks"].split(), np.float32).reshape(-1, 2)
    held_out = zlib.crc32(row["file"].encode()) % 100 < HELD_OUT_PERCENT
    return Photograph(folder / row["file"], row["source"], held_out, window, landmarks)


def load(photograph):
    """Adds the pixels and, for a hand with landmarks, its masks."""
    if photograph.landmarks is None:
        return dataclasses.replace(photograph, pixels=_read(photograph.path, cv2.IMREAD_GRAYSCALE))

    # Most hands are tight crops. A repeated border gives them a forearm and room for their masks.
    window = photograph.window
    margin = round(0.3 * window.height)
    pixels = cv2.copyMakeBorder(
        _read(photograph.path, cv2.IMREAD_COLOR), *[margin] * 4, cv2.BORDER_REPLICATE)
    landmarks = photograph.landmarks + margin
    return dataclasses.replace(
        photograph,
        window=dataclasses.replace(window, x=window.x + margin, y=window.y + margin),
        landmarks=landmarks,
        pixels=pixels,
        silhouette=_find_silhouette(pixels, landmarks, window.height),
        surroundings=_surroundings(pixels.shape[:2], landmarks, window.height))


def _read(path, mode):
    pixels = cv2.imread(str(path), mode)
    if pixels is None:
        raise FileNotFoundError(f"cannot read the picture {path}")
    return pixels


def _draw_hand(shape, landmarks, finger_width, forearm_width, forearm_length):
    """A mask of finger strokes, the palm's polygon and a forearm."""
    mask = np.zeros(shape, np.uint8)
    points = np.round(landmarks).astype(np.int32)
    stroke = max(1, round(finger_width))
    cv2.polylines(mask, [points[finger] for finger in FINGERS], False, 255, stroke)
    palm = cv2.convexHull(points[PALM_OUTLINE])
    cv2.fillConvexPoly(mask, palm, 255)
    cv2.polylines(mask, [palm], True, 255, stroke)
    elbow = points[WRIST] + forearm_length * (points[WRIST] - points[MIDDLE_KNUCKLE])
    cv2.line(mask, points[WRIST].tolist(), elbow.tolist(), 255, max(1, round(forearm_width)))
    return mask


def _surroundings(shape, landmarks, height):
    mask = _draw_hand(shape, landmarks, 0.21 * height, 0.42 * height, 3)
    return cv2.GaussianBlur(mask, (0, 0), 0.03 * height)


def _find_silhouette(pixels, landmarks, height):
    """Separates hand and background by colour, within bounds that the landmarks set."""
    shape = pixels.shape[:2]
    likely = _draw_hand(shape, landmarks, 0.085 * height, 0.25 * height, 3)
    labels = np.full(shape, cv2.GC_BGD, np.uint8)
    labels[_draw_hand(shape, landmarks, 0.17 * height, 0.40 * height, 3) > 0] = cv2.GC_PR_BGD
    labels[likely > 0] = cv2.GC_PR_FGD
    labels[_draw_hand(shape, landmarks, 0.04 * height, 0.12 * height, 0) > 0] = cv2.GC_FGD
    if not (labels == cv2.GC_BGD).any():
        return likely
    cv2.setRNGSeed(0)
    cv2.grabCut(pixels, labels, None, None, None, 2, cv2.GC_INIT_WITH_MASK)
    hand = np.isin(labels, (cv2.GC_FGD, cv2.GC_PR_FGD)).astype(np.uint8) * 255
    return cv2.GaussianBlur(cv2.medianBlur(hand, 3), (0, 0), 0.7)
