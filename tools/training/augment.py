"""Renders training pictures: hands in front of other backgrounds, seen by other cameras.

Palms and other gestures go through the very same steps, so that no trace of them gives a palm away.
Every picture is drawn as a piece of a 320 x 240 camera frame, goes through the camera there (`expose`),
and only then shrinks to the engine's working image. Pictures are float32 in 0..255 until `expose`
turns them into bytes.
"""
import collections
import dataclasses
import math

import cv2
import numpy as np

from engine import FRAME_SCALE, FRAME_SIZE, WIDTH_FACTOR
from photographs import Window

# In working-image pixels: the hands that the engine's pyramid covers.
SMALLEST_HAND, LARGEST_HAND = 33 / 1.1, 33 * 1.2**6 * 1.1

LUMA = np.array([0.114, 0.587, 0.299])
# A collection's share of the pictures grows as this power of its size, so that the largest one does
# not set the operating point alone.
SOURCE_POWER = 0.75
# Some exports squeeze or stretch the picture sideways.
SQUEEZE_CHANCE, LEAST_SQUEEZE, GREATEST_SQUEEZE = 0.2, 0.6, 1.4
# Motion blur in frame pixels: the camera or the hand moves while the shutter is open.
MOTION_BLUR_CHANCE, LONGEST_MOTION_BLUR = 0.22, 16
DEFOCUS_CHANCE, SHARPENING_CHANCE = 0.2, 0.13
DIM_LIGHT_CHANCE, HAZE_CHANCE = 0.22, 0.13
SMALL_SENSOR_CHANCE, JPEG_CHANCE, BRIGHT_SIDE_CHANCE = 0.12, 0.18, 0.08


class Renderer:
    """Draws random pictures from a `Collection`. The same seed gives the same pictures.

    `harshness` scales how often the camera blurs, darkens, shrinks or compresses a picture.
    """

    def __init__(self, collection, seed, harshness=1.0):
        self.collection = collection
        self.harshness = harshness
        self.random = np.random.default_rng(seed)
        self.noise = self.random.standard_normal((768, 768), np.float32)
        self.scenes_with_hands = [scene for scene in collection.scenes if scene.window]
        self.empty_scenes = [scene for scene in collection.scenes if not scene.window]
        self.hands = collection.palms + collection.gestures
        self._shares = {}

    def chance(self, probability):
        return self.random.random() < probability

    def pick(self, items):
        return items[self.random.integers(len(items))]

    def pick_photograph(self, photographs):
        """One of `photographs`, those of small collections more often than their number says."""
        key = id(photographs)
        if key not in self._shares:
            sizes = collections.Counter(photograph.source for photograph in photographs)
            weights = np.array([sizes[p.source] ** (SOURCE_POWER - 1) for p in photographs])
            self._shares[key] = photographs, np.cumsum(weights) / weights.sum()
        _, shares = self._shares[key]
        index = min(int(np.searchsorted(shares, self.random.random())), len(photographs) - 1)
        return photographs[index]

    def log_uniform(self, low, high):
        return math.exp(self.random.uniform(math.log(low), math.log(high)))

    def close_up(self, hand, angle, thumb_right, margin, others=None):
        """A piece of a working image, `margin` windows wide, and the window of the hand in it.

        Now and then one or two of the hands `others` (by default other gestures) stand beside it.
        """
        height = self.log_uniform(SMALLEST_HAND, LARGEST_HAND)
        side = round(margin * height) + 8
        x, y = side / 2 + self.random.uniform(-2, 2, 2)
        window = Window(x, y, height, angle, thumb_right)
        frame_side = round(side * FRAME_SCALE)
        squeeze = self.squeeze()
        canvas, placed = unsqueezed((frame_side, frame_side), _scaled(window, FRAME_SCALE), squeeze)
        if hand.silhouette is None or self.chance(0.15):
            picture = self.reframe(hand, placed, canvas)
        else:
            picture = self.background(canvas)
            self.paste(hand, placed, picture)
        if self.chance(0.12):
            self.add_neighbours(picture, placed, others or self.collection.gestures)
        picture = self.expose(picture, placed.height, frame_side)
        picture = cv2.resize(picture, (side, side), interpolation=cv2.INTER_LINEAR)
        if self.chance(0.08):
            _cut_at_frame_edge(picture, window, self.random)
        return picture, window

    def scene(self):
        """A working image without a palm, often with one more hand that makes another gesture."""
        size = list(FRAME_SIZE)
        if self.chance(0.4):
            size.reverse()
        squeeze = self.squeeze()
        canvas = (round(size[0] / squeeze), size[1])
        photograph = self.pick_photograph(self.collection.scenes)
        angle = self.random.normal(0, 8) if self.chance(0.6) else self.random.uniform(-180, 180)
        cover = max(np.divide(canvas, photograph.pixels.shape[::-1]))
        picture = self._piece(photograph, canvas, cover * self.log_uniform(0.85, 2.2), angle)
        for _ in range(self.random.choice(4, p=(0.6, 0.28, 0.08, 0.04))):
            height = self.log_uniform(SMALLEST_HAND, LARGEST_HAND) * FRAME_SCALE
            window = self.window_inside(canvas, height, self.random.uniform(-40, 40))
            self.paste(self.pick_photograph(self.collection.gestures), window, picture)
        picture = self.expose(picture, 50 * FRAME_SCALE, size[0])
        return widen(_shrink(picture))

    def squeeze(self):
        """How much an export squeezes (below 1) or stretches a picture sideways; mostly 1."""
        if self.chance(SQUEEZE_CHANCE):
            return self.log_uniform(LEAST_SQUEEZE, GREATEST_SQUEEZE)
        return 1.0

    def window_inside(self, size, height, angle, outside=0.0):
        """A window in a picture of `size`; with `outside`, one that may cross a side edge."""
        reach = 0.62 * height
        low, high = reach - outside * height, size[0] - reach + outside * height
        x = self.random.uniform(low, high)
        y = self.random.uniform(reach, size[1] - reach)
        return Window(x, y, height, angle, self.chance(0.5))

    def add_neighbours(self, picture, window, hands):
        """One or two more hands, about as large, which leave most of `window` uncovered."""
        for _ in range(1 + self.chance(0.35)):
            turn = self.random.uniform(0, 2 * math.pi)
            distance = self.random.uniform(0.95, 1.6) * window.height
            other = Window(window.x + distance * math.cos(turn), window.y + distance * math.sin(turn),
                           window.height * self.log_uniform(0.75, 1.3),
                           self.random.normal(0, 20), self.chance(0.5))
            self.paste(self.pick_photograph(hands), other, picture)

    def reframe(self, hand, window, size):
        """The whole photograph, moved so that its hand lies in `window`."""
        return self._warp(self._grey(hand), self._placement(hand, window), size)

    def background(self, size, scene=None):
        """A piece of `scene`, by default of any, or a plain wall."""
        if self.chance(0.15):
            return self.random.uniform(15, 240) * self._shading(size, 0.08)
        zoom = self.log_uniform(0.7, 2.2)
        angle = self.random.normal(0, 6) + (90 if self.chance(0.15) else 0)
        return self._piece(scene or self.pick_photograph(self.collection.scenes), size, zoom, angle)

    def paste(self, hand, window, picture):
        """Blends a hand with landmarks into `picture` at `window`."""
        size = picture.shape[::-1]
        placement = self._placement(hand, window)
        grey = self._grey(hand)
        cut_out = self.chance(0.65)
        mask = hand.silhouette if cut_out else hand.surroundings
        alpha = self._warp(mask, placement, size, cv2.BORDER_CONSTANT) / 255
        pixels = self._warp(grey, placement, size)
        if cut_out:
            pixels = self._relight(pixels, cv2.mean(grey, hand.silhouette)[0], window, picture)
            backlit = self.chance(0.1)
            if backlit:
                _light_from_behind(picture, pixels, self.random)
            self._light_edges(pixels, alpha, window, backlit)
            self._dress(pixels, alpha, window)
        elif self.chance(0.6):
            # Lessens the halo that the hand's own surroundings would leave.
            rim = alpha * (1 - alpha)
            picture += 0.8 * float(((pixels - picture) * rim).sum() / (rim.sum() + 1e-3))
        picture += alpha * (pixels - picture)

    def expose(self, picture, hand_height, width=None):
        """What a camera makes of a frame: light, blur, gain with the sensor's noise, an export that
        squeezes it to `width` pixels, a small sensor scaled up, and compression. In frame pixels."""
        size = picture.shape[::-1]
        if self.chance(0.2):
            picture = picture * self._shading(size, 0.2)
        if self.chance(BRIGHT_SIDE_CHANCE * self.harshness):
            picture = self._bright_side(picture)
        picture = self._blur(picture, hand_height)
        gamma = self.log_uniform(0.65, 1.6)
        picture = cv2.pow(np.clip(picture / 255, 1e-4, 1), gamma) * 255

        light = self.random.random()
        dim = DIM_LIGHT_CHANCE * self.harshness
        if light < dim:
            # Few photons: the signal falls, the noise of the read-out does not.
            picture = picture * self.log_uniform(0.09, 0.6) + self.random.uniform(0, 6)
            sigma = self.random.uniform(2, 7)
            shot = self.random.uniform(0, 0.35)
        elif light < dim + HAZE_CHANCE:
            picture = picture * self.log_uniform(0.25, 0.8) + self.random.uniform(0, 40)
            sigma, shot = self.log_uniform(0.5, 3.5), 0
        else:
            picture = (picture - 110) * self.log_uniform(0.75, 1.35) + self.random.normal(110, 12)
            sigma, shot = self.log_uniform(0.5, 3.5), 0
        top, left = (self.random.integers(len(self.noise) - side) for side in picture.shape)
        noise = self.noise[top:top + picture.shape[0], left:left + picture.shape[1]] * sigma
        if shot:
            noise = noise + self.random.standard_normal(picture.shape, np.float32) * (
                shot * np.sqrt(np.clip(picture, 0, 255)))
        picture = np.clip(picture + noise + 0.5, 0, 255).astype(np.uint8)

        if width and width != picture.shape[1]:
            shrinks = width < picture.shape[1]
            picture = cv2.resize(picture, (width, picture.shape[0]),
                                 interpolation=cv2.INTER_AREA if shrinks else cv2.INTER_LINEAR)
        if self.chance(SMALL_SENSOR_CHANCE * self.harshness):
            picture = self._small_sensor(picture)
        if self.chance(JPEG_CHANCE * self.harshness):
            quality = self.random.integers(8, 35) if self.chance(0.5) else self.random.integers(35, 92)
            picture = _jpeg(picture, quality)
        return picture

    def _blur(self, picture, hand_height):
        choice = self.random.random()
        defocus, motion = DEFOCUS_CHANCE * self.harshness, MOTION_BLUR_CHANCE * self.harshness
        if choice < defocus:
            if self.chance(0.5):
                sigma = self.random.uniform(0.006, 0.022) * hand_height
            else:
                sigma = self.random.uniform(0.4, 1.8)
            return cv2.GaussianBlur(picture, (0, 0), sigma)
        if choice < defocus + motion:
            return cv2.filter2D(picture, -1, self._motion_kernel(), borderType=cv2.BORDER_REFLECT)
        if choice < defocus + motion + SHARPENING_CHANCE:
            soft = cv2.GaussianBlur(picture, (0, 0), 1.2)
            return picture + self.random.uniform(0.3, 1.0) * (picture - soft)
        return picture

    def _motion_kernel(self):
        """A path of random length and direction, now and then bent or walked unevenly."""
        length = self.random.uniform(1.5, LONGEST_MOTION_BLUR)
        direction = self.random.uniform(0, math.pi)
        along = np.array([math.cos(direction), math.sin(direction)])
        across = np.array([-along[1], along[0]])
        bend = self.random.normal(0, 0.12 * length) if self.chance(0.3) else 0
        speed_change = self.random.uniform(-0.8, 0.8) if self.chance(0.3) else 0
        reach = math.ceil(length / 2 + abs(bend)) + 1
        kernel = np.zeros((2 * reach + 1,) * 2, np.float32)
        for t in np.linspace(-0.5, 0.5, 4 * math.ceil(length) + 1):
            x, y = reach + t * length * along + bend * (4 * t * t - 1 / 3) * across
            column, row = math.floor(x), math.floor(y)
            fx, fy = x - column, y - row
            weight = 1 + speed_change * t
            kernel[row:row + 2, column:column + 2] += weight * np.array(
                [[(1 - fx) * (1 - fy), fx * (1 - fy)], [(1 - fx) * fy, fx * fy]], np.float32)
        return kernel / kernel.sum()

    def _bright_side(self, picture):
        """Light that floods in from one side, as from a window, up to saturation."""
        rows, columns = picture.shape
        turn = self.random.uniform(0, 2 * math.pi)
        y, x = np.mgrid[0:rows, 0:columns].astype(np.float32)
        across = ((x - columns / 2) * math.cos(turn) + (y - rows / 2) * math.sin(turn)) / max(
            rows, columns)
        ramp = np.clip((across - self.random.uniform(0, 0.4)) / self.random.uniform(0.05, 0.3), 0, 1)
        return picture + ramp * self.random.uniform(60, 220)

    def _small_sensor(self, picture):
        """A picture taken small, perhaps compressed, and scaled up to the frame."""
        rows, columns = picture.shape
        factor = self.random.uniform(0.3, 0.8)
        small = cv2.resize(picture, (max(1, round(columns * factor)), max(1, round(rows * factor))),
                           interpolation=cv2.INTER_AREA)
        if self.chance(0.5):
            small = _jpeg(small, self.random.integers(20, 85))
        method = cv2.INTER_LINEAR if self.chance(0.6) else cv2.INTER_CUBIC
        return cv2.resize(small, (columns, rows), interpolation=method)

    def _grey(self, hand):
        """Random channel weights stand in for other skins and other light."""
        if hand.pixels.ndim == 2:
            return hand.pixels
        weights = LUMA if self.chance(0.5) else self.random.dirichlet((1, 1, 1))
        return cv2.transform(hand.pixels, weights[None])

    def _relight(self, pixels, tone, window, behind):
        """Gives a cut-out hand a brightness of its own, not quite that of what lies behind it."""
        around = cv2.getRectSubPix(behind, (round(window.height / 2),) * 2, (window.x, window.y))
        wanted = tone if self.chance(0.45) else self.random.uniform(35, 210)
        if abs(wanted - around.mean()) < 15:
            wanted = self.random.uniform(35, 210)
        gain = min(wanted / (tone + 1), 2.0)
        pixels = gain * (tone + (pixels - tone) * self.log_uniform(0.7, 1.4))
        size = pixels.shape[::-1]
        return pixels * self._shading(size, 0.12 * min(size) / (1.5 * window.height))

    def _light_edges(self, pixels, alpha, window, backlit):
        """Now and then adds the bright rim of light from behind, or the dark one of dark skin."""
        if not backlit and self.chance(0.72):
            return
        dx, dy = self.random.normal(0, 0.015 * window.height, 2)
        inside = cv2.GaussianBlur(alpha, (0, 0), 0.02 * window.height)
        inside = cv2.warpAffine(inside, np.array([[1, 0, dx], [0, 1, dy]]), inside.shape[::-1])
        strength = self.random.uniform(0.3, 1.5) if backlit else self.random.uniform(-1, 1.2)
        pixels *= 1 + strength * (1 - inside)

    def _dress(self, pixels, alpha, window):
        """Now and then covers the forearm with a sleeve, or hides it."""
        if self.chance(0.55):
            return
        turn = math.radians(window.angle + self.random.normal(0, 10))
        rows, columns = (np.arange(side, dtype=np.float32) for side in pixels.shape)
        below = (columns - window.x) * math.sin(turn) + (rows[:, None] - window.y) * math.cos(turn)
        sleeve = np.clip(below - self.random.uniform(0.44, 0.6) * window.height, 0, 1)
        if self.chance(0.3):
            alpha *= 1 - sleeve
        else:
            pixels += sleeve * (self.random.uniform(10, 230) - pixels)

    def _shading(self, size, strength):
        field = np.clip(self.random.normal(1, strength, (3, 3)), 0.5, 1.5).astype(np.float32)
        return cv2.resize(field, tuple(size), interpolation=cv2.INTER_CUBIC)

    def _placement(self, hand, window):
        """The map that moves a hand into `window`, somewhat out of shape, and its zoom."""
        source = hand.window
        mirror = 1 if source.thumb_right == window.thumb_right else -1
        stretch = math.exp(np.clip(self.random.normal(0.02, 0.12), -0.3, 0.36))
        shape = _affine(np.array([[mirror * stretch, self.random.normal(0, 0.05)], [0, 1]]))
        if hand.landmarks is not None:
            shape = shape @ _lean(*np.clip(self.random.normal(0, (0.12, 0.18)), -0.4, 0.4))
        upright = _affine(_turn(-source.angle) / source.height, source=(source.x, source.y))
        placed = _affine(_turn(window.angle) * window.height, target=(window.x, window.y))
        return placed @ shape @ upright, window.height / source.height

    def _piece(self, photograph, size, zoom, angle):
        extent = np.array(photograph.pixels.shape[::-1])
        slack = np.maximum(extent - np.divide(size, zoom), 0) / 2
        centre = extent / 2 + slack * self.random.uniform(-1, 1, 2)
        linear = _turn(angle) @ np.diag([zoom if self.chance(0.5) else -zoom, zoom])
        placement = _affine(linear, centre, np.divide(size, 2)), zoom
        return self._warp(photograph.pixels, placement, size, cv2.BORDER_REFLECT)

    def _warp(self, pixels, placement, size, border=cv2.BORDER_REPLICATE):
        """Shrinks smoothly, or now and then with the aliasing of a cheap camera."""
        matrix, zoom = placement
        if zoom < 0.7 and self.chance(0.75):
            pixels = cv2.GaussianBlur(pixels, (0, 0), 0.35 / zoom)
        warped = cv2.warpPerspective(pixels, matrix, tuple(size), borderMode=border)
        return warped.astype(np.float32)


def widen(picture):
    """Repeats the left and right borders, as the detector does in its working image."""
    extra = round(picture.shape[1] * (WIDTH_FACTOR - 1) / 2)
    return cv2.copyMakeBorder(picture, 0, 0, extra, extra, cv2.BORDER_REPLICATE)


def working_image(frame, window):
    """The detector's view of a camera frame, and where `window` (or None) lies in it."""
    shrunk = _shrink(frame)
    picture = widen(shrunk)
    if window:
        window = dataclasses.replace(
            _scaled(window, 1 / FRAME_SCALE),
            x=window.x / FRAME_SCALE + (picture.shape[1] - shrunk.shape[1]) / 2)
    return picture, window


def _shrink(frame):
    return cv2.resize(frame, None, fx=1 / FRAME_SCALE, fy=1 / FRAME_SCALE)


def _scaled(window, factor):
    return dataclasses.replace(window, x=window.x * factor, y=window.y * factor,
                               height=window.height * factor)


def unsqueezed(size, window, squeeze):
    """The picture to draw, and the window in it, that squeezing sideways by `squeeze` turns into
    `size` and `window`."""
    turn = math.radians(window.angle)
    angle = math.degrees(math.atan2(math.sin(turn) / squeeze, math.cos(turn)))
    turn = math.radians(angle)
    height = window.height / math.hypot(squeeze * math.sin(turn), math.cos(turn))
    canvas = (round(size[0] / squeeze), size[1])
    return canvas, dataclasses.replace(window, x=window.x / squeeze, height=height, angle=angle)


def _cut_at_frame_edge(picture, window, random):
    """Lets the side edge of the frame cross the hand: the working image repeats the edge column."""
    offset = round(random.uniform(0.15, 0.42) * window.width)
    if random.random() < 0.5:
        edge = max(0, round(window.x) - offset)
        picture[:, :edge] = picture[:, edge:edge + 1]
    else:
        edge = min(picture.shape[1] - 1, round(window.x) + offset)
        picture[:, edge + 1:] = picture[:, edge:edge + 1]


def _light_from_behind(picture, hand, random):
    """A bright background, such as a window, with the hand before it in its own shadow."""
    picture *= random.uniform(1.3, 2.4)
    picture += random.uniform(10, 70)
    np.minimum(picture, 255, out=picture)
    hand *= random.uniform(0.35, 0.8)


def _jpeg(picture, quality):
    encoded = cv2.imencode(".jpg", picture, [cv2.IMWRITE_JPEG_QUALITY, int(quality)])[1]
    return cv2.imdecode(encoded, cv2.IMREAD_GRAYSCALE)


def _turn(degrees):
    cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return np.array([[cos, sin], [-sin, cos]])


def _affine(linear, source=(0, 0), target=(0, 0)):
    """The 3 x 3 matrix that applies `linear` and takes the point `source` to `target`."""
    matrix = np.eye(3)
    matrix[:2, :2] = linear
    matrix[:2, 2] = np.asarray(target) - linear @ np.asarray(source)
    return matrix


def _lean(sideways, forwards):
    """The perspective of an upright hand in a window 1 high; wrist and fingertip stay in place."""
    reach = 0.5 / 1.1
    tip, wrist = (y / (1 + forwards * y) for y in (-reach, reach))
    refit = _affine(np.eye(2) * 2 * reach / (wrist - tip), source=(0, (tip + wrist) / 2))
    return refit @ np.array([[1, 0, 0], [0, 1, 0], [sideways, forwards, 1]])
