"""Has the library's generators write the trained models as sources, and checks the networks."""
import json
import re

import numpy as np
import torch

import ring
from networks import DESIGNS, Verifier
from patches import load_patches
from workspace import PROJECT, run_trainer

GENERATED = PROJECT / "engine/palm/generated"
LOGGED_STEPS = ("photographs", "pictures", "ring", "patches", "networks", "calibration")
PATCHES_TO_CHECK = 200
TOLERANCE = 2e-3


def export(workspace):
    GENERATED.mkdir(parents=True, exist_ok=True)
    for design in DESIGNS:
        _export_network(workspace, design)
    _export_ring(workspace)


def _export_network(workspace, design):
    network = Verifier(design)
    network.load_state_dict(torch.load(workspace / f"{design.name}.calibrated.pt"))
    path = workspace / f"{design.name}.nn"
    path.write_bytes(network.file_contents())

    patches = np.concatenate([kind[:PATCHES_TO_CHECK] for kind in load_patches(workspace, design)])
    outputs = np.frombuffer(run_trainer("forward", path, stdin=patches.tobytes()), "<f4")
    difference = np.abs(outputs.reshape(-1, 2) - network.outputs(patches)).max()
    if not difference <= TOLERANCE:
        raise RuntimeError(f"{design.name}: the library differs from PyTorch by {difference}")
    run_trainer("network-source", path, GENERATED / f"{design.name}.cpp")
    workspace.log("export", f"{design.name}: the library is within {difference:.1e} of PyTorch")


def _export_ring(workspace):
    log = "".join((workspace / f"{step}.log").read_text() for step in LOGGED_STEPS)
    settings = "".join(f"{key}={value}\n" for key, value in _configuration(workspace).items())
    path = workspace / f"{ring.RING_NAME}.ring"
    path.write_text((workspace / "palm.ring").read_text() + f"config\n{settings}log\n{log}")

    source = GENERATED / f"{ring.RING_NAME}.cpp"
    run_trainer("ring-source", path, source)
    # The generator names a ring after its file, stamps the time and leaves out the log.
    text = re.sub(r"^// Creation time: .*\n", "", source.read_text(), flags=re.MULTILINE)
    text = _replace_once(text, f'ring.setName("{ring.RING_NAME}");',
                         'ring.setName("palm");\n    ring.generatePossibilities();')
    literals = "".join(f"\n        {json.dumps(line)}" for line in log.splitlines(keepends=True))
    source.write_text(_replace_once(text, "ring.setConfig(config);",
                                    f"ring.setConfig(config);\n    ring.setLog({literals});"))


def _replace_once(text, old, new):
    if text.count(old) != 1:
        raise RuntimeError(f"expected the generated ring to hold {old} once")
    return text.replace(old, new)


def _configuration(workspace):
    """The run in the usual keys of a ring; those that mean nothing to this trainer stay empty."""
    # Nor does the time of training: two runs with one seed write the same sources.
    unused = """MaxBloorSize baseShapeAngle baseShapeX baseShapeY baseShapeZoom haarThreshold inc15
        maxIterationCoeff patchesPath quantileFactor ringPath shape tab_featureZoomStep
        tab_smallHaarWeigth timeOfTrain trueNegative userName user_addToQueue user_config
        user_log user_normalize user_patches user_queue user_runQueue""".split()
    return dict.fromkeys(unused, "") | _stage_settings(workspace) | {
        "MaxAngleChange": 16, "MaxBloorSigma": "0.022 of the height", "MaxShift": 1,
        "MaxZoomChange": 1.1, "ni_maxAngle": 180, "flip": 1,
        "baseSizeX": 35, "baseSizeY": 33, "maxNumbCascades": 5,
        "imageNumb": workspace.scaled(ring.PALMS), "negative": workspace.scaled(ring.NEGATIVES),
        "useHaar": 1, "useHog": 1, "useRmct": 1, "maxHogFeature": 2200,
        "tab_allRectMinHeight": 4, "tab_allRectMinWidth": 4, "tab_featureMoveStep": 1,
        "tab_dynamicGesture": 0, "tab_haarStartCascade": 2, "tab_hogStartCascade": 4,
        "ringName": ring.RING_NAME,
        "user_baseParameters": f"--seed {workspace.seed} --effort {workspace.effort:g}"
                               + "".join(f" --leave-out {source}" for source in workspace.left_out),
        "user_dbImages": "train/palms train/gestures train/scenes",
        "user_dbLabels": "train/palms.csv train/gestures.csv train/scenes.csv",
        "user_train": "tools/training/train.py",
    }


def _stage_settings(workspace):
    """The sizes and measured pass rates of the upright cascade's first four stages."""
    log = (workspace / "ring.log").read_text()
    rates = re.findall(r"^r1 stage .* ([\d.]+) % of fresh ones", log, re.MULTILINE)
    sizes = re.findall(r"^r1 stage \d of (\d+) features", log, re.MULTILINE)
    settings = {}
    for stage, ordinal in enumerate(("First", "Second", "Third", "Fourth")):
        settings[f"falsePositive{stage + 1}"] = f"{float(rates[stage]) / 100:.3f}"
        settings[f"tab_iterAt{ordinal}Cascade"] = sizes[stage]
    return settings
