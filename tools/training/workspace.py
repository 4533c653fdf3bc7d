"""What the steps of a training run share: its settings, folders, log and worker processes."""
import dataclasses
import functools
import multiprocessing
import pathlib
import pickle
import subprocess
import time
import zlib

PROJECT = pathlib.Path(__file__).resolve().parents[2]
TRAINER = PROJECT / "build/host/tools/training/palm_trainer"


@dataclasses.dataclass(frozen=True)
class Workspace:
    data: pathlib.Path
    folder: pathlib.Path
    seed: int
    effort: float
    jobs: int
    # The collections whose photographs the run does not use.
    left_out: tuple = ()

    def __truediv__(self, name):
        return self.folder / name

    def scaled(self, count):
        """`count` at full effort, fewer for a trial run."""
        return max(1, round(count * self.effort))

    def seed_for(self, *purpose):
        """A seed that depends on the run's seed and on `purpose`, never on the order of work."""
        return zlib.crc32(repr((self.seed, purpose)).encode())

    def log(self, step, line, keep=True):
        """Shows a progress line and, if `keep`, keeps it in the step's log, which the ring carries:
        what is kept must not vary from one run with the same seed to the next."""
        print(f"{time.strftime('%H:%M:%S')} {step}: {line}", flush=True)
        if keep:
            with open(self / f"{step}.log", "a") as log:
                log.write(line + "\n")

    def map(self, function, tasks):
        """Yields `function(self, task)` for each task, in order, from forked processes."""
        with multiprocessing.Pool(self.jobs) as pool:
            yield from pool.imap(functools.partial(function, self), tasks)

    @functools.lru_cache(maxsize=None)
    def photographs(self):
        """The loaded `Collection`. Call it before `map`, so that the processes share it."""
        with open(self / "photographs.pickle", "rb") as file:
            return pickle.load(file)


def run_trainer(*arguments, stdin=b""):
    """Runs a command of the C++ half and returns what it wrote."""
    command = [TRAINER, *map(str, arguments)]
    return subprocess.run(command, input=stdin, stdout=subprocess.PIPE, check=True).stdout
