"""Renders the pictures for the three cascades, and has palm_trainer boost them into a ring."""
import concurrent.futures
import subprocess

from augment import Renderer
from records import picture_record
from workspace import TRAINER

RING_NAME = "ada__ada_staticPalm_2014_12_05__17_40_12"
# Neighbouring cascades overlap a little; hardly anybody tilts a palm by more than 40 degrees.
ANGLE_RANGES = ((-42, -14), (-16, 16), (14, 42))
PALMS, HELD_OUT_PALMS, SCENES = 110_000, 10_000, 20_000
NEGATIVES = 150_000
CHUNK = 500
# The ring's few early features serve the many plain frames best; the verifiers learn the spoilt ones.
RING_HARSHNESS = 0.5


def render_pictures(workspace):
    workspace.photographs()
    packs = [("scenes", SCENES, False, None)]
    for index, angles in enumerate(ANGLE_RANGES):
        packs.append((f"palms{index}", PALMS, False, angles))
        packs.append((f"held_out_palms{index}", HELD_OUT_PALMS, True, angles))

    for name, count, held_out, angles in packs:
        tasks = [(name, n, held_out, angles) for n in range(workspace.scaled(count / CHUNK))]
        with open(workspace / f"{name}.pictures", "wb") as pack:
            pack.writelines(workspace.map(_render_chunk, tasks))
        workspace.log("pictures", f"{len(tasks) * CHUNK} pictures in {name}")


def _render_chunk(workspace, task):
    name, number, held_out, angles = task
    photographs = workspace.photographs().part(held_out)
    renderer = Renderer(photographs, workspace.seed_for(name, number), RING_HARSHNESS)

    def picture():
        if angles is None:
            return renderer.scene(), None
        angle = renderer.random.uniform(*angles)
        palm = renderer.pick_photograph(photographs.palms)
        return renderer.close_up(palm, angle, True, margin=1.35, others=renderer.hands)

    return b"".join(picture_record(*picture()) for _ in range(CHUNK))


def train_ring(workspace):
    with concurrent.futures.ThreadPoolExecutor() as pool:
        indices = range(len(ANGLE_RANGES))
        results = list(pool.map(lambda index: _train_cascade(workspace, index), indices))
    cascades, logs = zip(*results)
    (workspace / "ring.log").write_text("".join(logs))
    with open(workspace / "palm.ring", "w") as ring:
        ring.write(f"{RING_NAME}\n{len(cascades)}\n")
        ring.writelines(cascade + "\n" for cascade in cascades)


def _train_cascade(workspace, index):
    """Returns the cascade's text and its log."""
    output = workspace / f"r{index}.cascade"
    packs = (f"palms{index}", f"held_out_palms{index}", "scenes")
    threads = -(-workspace.jobs // len(ANGLE_RANGES))
    arguments = [TRAINER, "cascade", index, *(workspace / f"{name}.pictures" for name in packs),
                 workspace.scaled(NEGATIVES), workspace.seed_for("cascade", index), threads, output]
    log = ""
    with subprocess.Popen(list(map(str, arguments)), stdout=subprocess.PIPE, text=True) as trainer:
        for line in trainer.stdout:
            workspace.log("ring", line.rstrip())
            log += line
    if trainer.returncode:
        raise subprocess.CalledProcessError(trainer.returncode, trainer.args)
    return output.read_text(), log
