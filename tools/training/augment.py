"""Renders training pictures: hands in front of other backgrounds, seen by other cameras.

Palms and other gestures go through the very same steps, so that no trace of them gives a palm away.
Pictures are float32 in 0..255 until `expose` turns them into bytes.
"""
import dataclasses
import math

import cv2
import numpy as np

from engine import FRAME_SCALE, FRAME_SIZE, WIDTH_FACTOR
from photographs import Window

SMALLEST_HAND, LARGEST_HAND = 33 / 1.1, 33 * 1.2**6 * 1.1

LUMA = np.array([0.114, 0.587, 0.299])


class Renderer:
    """Draws random pictures from a `Collection`. The same seed gives the same pictures."""

    def __init__(self, collection, seed):
        self.collection = collection
        self.random = np.random.default_rng(seed)
        self.noise = self.random.standard_normal((768, 768), np.float32)

    def chance(self, probability):
        return self.random.random() < probability

    def pick(self, items):
        return items[self.random.integers(len(items))]

    def log_uniform(self, low, high):
        return math.exp(self.random.uniform(math.log(low), math.log(high)))

    def close_up(self, hand, angle, thumb_right, margin):
        """A piece of a working image, `margin` windows wide, and the window of the hand in it."""
        height = self.log_uniform(SMALLEST_HAND, LARGEST_HAND)
        side = round(margin * height) + 8
        x, y = side / 2 + self.random.uniform(-2, 2, 2)
        window = Window(x, y, height, angle, thumb_right)
        if hand.silhouette is None or self.chance(0.15):
            picture = self.reframe(hand, window, (side, side))
        else:
            picture = self.background((side, side))
            self.paste(hand, window, picture)
        return self.expose(picture, height), window

    def scene(self):
        """A working image without a palm, often with one more hand that makes another gesture."""
        size = [round(side / FRAME_SCALE) for side in FRAME_SIZE]
        if self.chance(0.4):
            size.reverse()
        photograph = self.pick(self.collection.scenes)
        angle = self.random.normal(0, 8) if self.chance(0.6) else self.random.uniform(-180, 180)
        cover = max(np.divide(size, photograph.pixels.shape[::-1]))
        picture = self._piece(photograph, size, cover * self.log_uniform(0.85, 2.2), angle)
        if self.chance(0.3):
            height = self.log_uniform(SMALLEST_HAND, LARGEST_HAND)
            window = self.window_inside(size, height, self.random.uniform(-40, 40))
            self.paste(self.pick(self.collection.gestures), window, picture)
        return widen(self.expose(picture, 50))

    def window_inside(self, size, height, angle):
        x, y = (self.random.uniform(0.62 * height, side - 0.62 * height) for side in size)
        return Window(x, y, height, angle, self.chance(0.5))

    def reframe(self, hand, window, size):
        """The whole photograph, moved so that its hand lies in `window`."""
        return self._warp(self._grey(hand), self._placement(hand, window), size)

    def background(self, size, scenes=None):
        """A piece of one of the `scenes`, by default of any, or a plain wall."""
        if self.chance(0.15):
            return self.random.uniform(15, 240) * self._shading(size, 0.08)
        zoom = self.log_uniform(0.7, 2.2)
        angle = self.random.normal(0, 6) + (90 if self.chance(0.15) else 0)
        return self._piece(self.pick(scenes or self.collection.scenes), size, zoom, angle)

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
            self._light_edges(pixels, alpha, window)
            self._dress(pixels, alpha, window)
        elif self.chance(0.6):
            # Lessens the halo that the hand's own surroundings would leave.
            rim = alpha * (1 - alpha)
            picture += 0.8 * float(((pixels - picture) * rim).sum() / (rim.sum() + 1e-3))
        picture += alpha * (pixels - picture)

    def expose(self, picture, hand_height):
        """What a camera makes of a picture: blur, tone curve, dim light, noise, compression."""
        if self.chance(0.2):
            picture = picture * self._shading(picture.shape[::-1], 0.2)
        picture = self._blur(picture, hand_height)
        gamma = self.log_uniform(0.65, 1.6)
        picture = cv2.pow(np.clip(picture / 255, 1e-4, 1), gamma) * 255
        if self.chance(0.25):
            picture = picture * self.log_uniform(0.25, 0.8) + self.random.uniform(0, 40)
        else:
            picture = (picture - 110) * self.log_uniform(0.75, 1.35) + self.random.normal(110, 12)
        top, left = (self.random.integers(len(self.noise) - side) for side in picture.shape)
        noise = self.noise[top:top + picture.shape[0], left:left + picture.shape[1]]
        picture = np.clip(picture + noise * self.log_uniform(0.5, 3.5) + 0.5, 0, 255)
        picture = picture.astype(np.uint8)
        if self.chance(0.12):
            quality = [cv2.IMWRITE_JPEG_QUALITY, int(self.random.integers(40, 90))]
            picture = cv2.imdecode(cv2.imencode(".jpg", picture, quality)[1], cv2.IMREAD_GRAYSCALE)
        return picture

    def _blur(self, picture, hand_height):
        choice = self.random.random()
        if choice < 0.25:
            sigma = self.random.uniform(0.006, 0.022) * hand_height
            return cv2.GaussianBlur(picture, (0, 0), sigma)
        if choice < 0.35:
            return cv2.filter2D(picture, -1, self._motion_kernel(hand_height))
        if choice < 0.5:
            soft = cv2.GaussianBlur(picture, (0, 0), 1.2)
            return picture + self.random.uniform(0.3, 1.0) * (picture - soft)
        return picture

    def _motion_kernel(self, hand_height):
        reach = max(1, round(self.random.uniform(0.015, 0.045) * hand_height))
        direction = self.random.uniform(0, math.pi)
        dx, dy = (round(reach * f(direction)) for f in (math.cos, math.sin))
        kernel = np.zeros((2 * reach + 1,) * 2, np.float32)
        cv2.line(kernel, (reach - dx, reach - dy), (reach + dx, reach + dy), 1.0)
        return kernel / kernel.sum()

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

    def _light_edges(self, pixels, alpha, window):
        """Now and then adds the bright rim of light from behind, or the dark one of dark skin."""
        if self.chance(0.75):
            return
        dx, dy = self.random.normal(0, 0.015 * window.height, 2)
        inside = cv2.GaussianBlur(alpha, (0, 0), 0.02 * window.height)
        inside = cv2.warpAffine(inside, np.array([[1, 0, dx], [0, 1, dy]]), inside.shape[::-1])
        pixels *= 1 + self.random.uniform(-1, 1.2) * (1 - inside)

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
    shrunk = cv2.resize(frame, None, fx=1 / FRAME_SCALE, fy=1 / FRAME_SCALE)
    picture = widen(shrunk)
    if window:
        window = dataclasses.replace(
            window,
            x=window.x / FRAME_SCALE + (picture.shape[1] - shrunk.shape[1]) / 2,
            y=window.y / FRAME_SCALE,
            height=window.height / FRAME_SCALE)
    return picture, window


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
