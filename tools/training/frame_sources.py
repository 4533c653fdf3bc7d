#!/usr/bin/python3
"""Frames the training photographs of some collections as camera frames, for tools/score_palms.py.

A run with `--leave-out` never sees these collections; this scores the models on them. With
`--set-aside`, only the photographs that every run sets aside are framed, of the collections named or of
all: frames like those of validation that no run trains on, to compare two ideas. Each palm or
gesture is laid, with soft edges, over a whole scene of its own collection (its own room), at a
height of 44 to 100 pixels in a grey 320 x 240 or 240 x 320 frame; each scene becomes a frame as it
is, as a gesture when it holds one and as an empty frame when not. The same files give the same
frames.

Usage: frame_sources.py [--set-aside] DATA_FOLDER OUTPUT_FOLDER [SOURCE...]
"""
import argparse
import csv
import pathlib
import zlib

import cv2
import numpy as np

import photographs

FRAME_SIZE = (320, 240)
HAND_HEIGHTS = (44, 100)
COLUMNS = ("file", "source", "kind", "x", "y", "height", "angle")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("data", type=pathlib.Path, help="the folder that holds train/palms.csv")
    parser.add_argument("output", type=pathlib.Path)
    parser.add_argument("sources", nargs="*", help="by default all, with --set-aside")
    parser.add_argument("--set-aside", action="store_true",
                        help="only the photographs that training sets aside")
    args = parser.parse_args()
    if not args.sources and not args.set_aside:
        parser.error("name the collections to frame")

    def is_framed(photograph):
        return (photograph.source in args.sources or not args.sources) and \
            (photograph.held_out or not args.set_aside)

    everything = {name: photographs.read_table(args.data / "train" / f"{name}.csv")
                  for name in ("palms", "gestures", "scenes")}
    tables = {name: list(filter(is_framed, table)) for name, table in everything.items()}
    # The rooms are all the scenes of a collection: a scene is only a background here.
    sources = {p.source for table in tables.values() for p in table}
    rooms = {source: [p for p in everything["scenes"] if p.source == source] for source in sources}
    args.output.mkdir(parents=True, exist_ok=True)
    rows = []
    for name, kind in (("palms", "palm"), ("gestures", "gesture")):
        for photograph in tables[name]:
            random = _random_for(photograph)
            room = rooms[photograph.source]
            scene = _grey(room[random.integers(len(room))]) if room else None
            frame, window = _frame_hand(_grey(photograph), photograph.window, scene, random)
            rows.append(_save(args.output, photograph, kind, frame, window if kind == "palm" else None))
    for photograph in tables["scenes"]:
        frame = _cover(_grey(photograph), _frame_size(_random_for(photograph)))
        rows.append(_save(args.output, photograph, "gesture" if photograph.window else "empty", frame))
    with open(args.output / "frames.csv", "w", newline="") as table:
        csv.writer(table).writerows([COLUMNS, *rows])
    counts = {kind: sum(row[2] == kind for row in rows) for kind in ("palm", "gesture", "empty")}
    print(f"{len(rows)} frames in {args.output}: {counts}")


def _random_for(photograph):
    return np.random.default_rng(zlib.crc32(str(photograph.path.name).encode()))


def _grey(photograph):
    pixels = cv2.imread(str(photograph.path), cv2.IMREAD_GRAYSCALE)
    if pixels is None:
        raise FileNotFoundError(f"cannot read the picture {photograph.path}")
    return pixels.astype(np.float32)


def _frame_size(random):
    return FRAME_SIZE if random.random() < 0.5 else FRAME_SIZE[::-1]


def _cover(pixels, size):
    """The middle of `pixels`, scaled to cover a frame of `size`."""
    zoom = max(np.divide(size, pixels.shape[::-1]))
    scaled = cv2.resize(pixels, None, fx=zoom, fy=zoom, interpolation=cv2.INTER_AREA)
    top, left = ((extent - side) // 2 for extent, side in zip(scaled.shape, size[::-1]))
    return scaled[top:top + size[1], left:left + size[0]]


def _frame_hand(crop, window, scene, random):
    """The crop of a hand, scaled and moved into a frame over `scene`, and its window there."""
    size = _frame_size(random)
    height = np.exp(random.uniform(*np.log(HAND_HEIGHTS)))
    zoom = height / window.height
    reach = 0.62 * height
    x, y = (random.uniform(reach, side - reach) for side in size)
    matrix = np.array([[zoom, 0, x - zoom * window.x], [0, zoom, y - zoom * window.y]])
    hand = cv2.warpAffine(crop, matrix, size, flags=cv2.INTER_AREA, borderMode=cv2.BORDER_REPLICATE)
    edge = 0.12 * min(crop.shape)
    inside = np.zeros(crop.shape, np.float32)
    inside[round(edge):-round(edge), round(edge):-round(edge)] = 1
    inside = cv2.GaussianBlur(inside, (0, 0), edge / 2)
    alpha = cv2.warpAffine(inside, matrix, size, flags=cv2.INTER_LINEAR)
    background = _cover(scene, size) if scene is not None else np.full(size[::-1], 128, np.float32)
    placed = photographs.Window(x, y, height, window.angle, window.thumb_right)
    return background + alpha * (hand - background), placed


def _save(folder, photograph, kind, frame, window=None):
    name = f"{kind}/{photograph.path.stem}.png"
    (folder / kind).mkdir(exist_ok=True)
    cv2.imwrite(str(folder / name), np.clip(frame + 0.5, 0, 255).astype(np.uint8))
    place = (f"{window.x:.1f}", f"{window.y:.1f}", f"{window.height:.1f}", f"{window.angle:.1f}") \
        if window else [""] * 4
    return (name, photograph.source, kind, *place)


if __name__ == "__main__":
    main()
