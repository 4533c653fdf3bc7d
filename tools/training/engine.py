"""What the engine does with a frame, as palm_trainer reads it from the engine's own header."""
from workspace import run_trainer

_VALUES = dict(line.split("=") for line in run_trainer("constants").decode().split())

# The engine's working image of a 320 x 240 frame with its default settings: this much smaller, and
# widened by repeating its left and right borders.
FRAME_SIZE = (320, 240)
FRAME_SCALE = float(_VALUES["default_frame_scale"])
WIDTH_FACTOR = float(_VALUES["work_width_factor"])
# The palm probabilities above which the first and the second network accept a candidate.
VERIFIER_THRESHOLDS = (float(_VALUES["first_verifier_threshold"]),
                       float(_VALUES["second_verifier_threshold"]))
