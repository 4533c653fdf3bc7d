"""Trains the two networks side by side, each in several processes that average their weights."""
import ctypes
import multiprocessing
import multiprocessing.connection

import numpy as np
import torch
from torch import distributed
from torch.nn import functional

from networks import DESIGNS, Verifier
from patches import PALM, load_patches

# For each design. Fixed, not taken from --jobs, because the result depends on them.
PROCESSES = (2, 4)
STEPS = (72_000, 43_000)

# Palms, gestures and scenes in the batch of one process; the sum is a multiple of `TILE`.
BATCH = (60, 46, 22)
STEPS_PER_DRAW = 100
# Meeting at every step would leave the processes waiting for each other. Divides the above.
STEPS_PER_MEETING = 10
PEAK_RATE, WEIGHT_DECAY = 8e-3, 0.03
WRONG_SIDE_CHANCE = 0.15
# A patch is drawn in proportion to its latest error. The ceiling keeps wrong labels from ruling.
LEAST_PRIORITY, GREATEST_PRIORITY = 0.06, 0.5


def train_networks(workspace):
    processes = []
    for index, design in enumerate(DESIGNS):
        (workspace / f"{design.name}.meeting").unlink(missing_ok=True)
        for rank in range(PROCESSES[index]):
            processes.append(multiprocessing.Process(
                target=_train, args=(workspace, index, rank), daemon=True))
            processes[-1].start()

    running = {process.sentinel: process for process in processes}
    while running:
        process = running.pop(multiprocessing.connection.wait(running)[0])
        process.join()
        if process.exitcode:
            raise RuntimeError("a training process failed")
    # The processes' lines cross on the screen; the log keeps them in the order of the designs.
    with open(workspace / "networks.log", "a") as log:
        log.writelines((workspace / f"{design.name}.losses").read_text() for design in DESIGNS)


def load_network(workspace, design):
    network = Verifier(design)
    network.load_state_dict(torch.load(workspace / f"{design.name}.pt"))
    return network


class _Shard:
    """One process's share of the patches of one kind."""

    def __init__(self, patches, random):
        self.patches = patches
        self.random = random
        self.priority = np.full(len(patches), GREATEST_PRIORITY)

    def draw(self, shape):
        return self.random.choice(len(self.patches), shape, p=self.priority / self.priority.sum())

    def record(self, indices, errors):
        self.priority[indices] = np.minimum(LEAST_PRIORITY + errors, GREATEST_PRIORITY)


def _train(workspace, index, rank):
    design, size = DESIGNS[index], PROCESSES[index]
    _keep_freed_memory()
    meeting = (workspace / f"{design.name}.meeting").as_uri()
    distributed.init_process_group("gloo", init_method=meeting, rank=rank, world_size=size)

    torch.manual_seed(workspace.seed_for(design.name))
    network = Verifier(design)
    draws = workspace.scaled(STEPS[index] / STEPS_PER_DRAW)
    optimiser = _make_optimiser(network)
    schedule = torch.optim.lr_scheduler.OneCycleLR(
        optimiser, PEAK_RATE, total_steps=draws * STEPS_PER_DRAW, pct_start=0.1)
    random = np.random.default_rng(workspace.seed_for(design.name, rank))
    shards = [_Shard(patches[rank::size], random) for patches in load_patches(workspace, design)]

    losses_logged = []
    for draw in range(1, draws + 1):
        losses = []
        for indices in zip(*(s.draw((STEPS_PER_DRAW, n)) for s, n in zip(shards, BATCH))):
            optimiser.zero_grad()
            losses.append(_accumulate_gradients(network, shards, indices, random))
            optimiser.step()
            schedule.step()
            if len(losses) % STEPS_PER_MEETING == 0:
                _average_weights(network, size)
        if rank == 0 and draw % max(1, draws // 12) == 0:
            line = (f"{design.name} step {draw * STEPS_PER_DRAW}: "
                    f"loss {np.mean(losses):.4f} on the hardest patches")
            workspace.log("networks", line, keep=False)
            losses_logged.append(line + "\n")
    if rank == 0:
        torch.save(network.state_dict(), workspace / f"{design.name}.pt")
        (workspace / f"{design.name}.losses").write_text("".join(losses_logged))


def _keep_freed_memory():
    """glibc would map and unmap every large tensor, which takes half of each step's time."""
    trim_threshold, mmap_threshold = -1, -3
    libc = ctypes.CDLL(None)
    libc.mallopt(trim_threshold, 1 << 30)
    libc.mallopt(mmap_threshold, 1 << 25)


def _make_optimiser(network):
    filters = [p for p in network.parameters() if p.dim() > 1]
    others = [p for p in network.parameters() if p.dim() == 1]
    groups = [{"params": filters}, {"params": others, "weight_decay": 0}]
    return torch.optim.AdamW(groups, weight_decay=WEIGHT_DECAY, foreach=True)


def _accumulate_gradients(network, shards, indices, random):
    patches = np.concatenate([shard.patches[part] for shard, part in zip(shards, indices)])
    labels = torch.from_numpy(np.repeat(np.arange(len(BATCH)), BATCH) == PALM).long()
    losses = functional.cross_entropy(network(_vary(patches, random)), labels, reduction="none")
    loss = losses.mean()
    loss.backward()
    errors = 1 - torch.exp(-losses.detach())
    for shard, part, part_errors in zip(shards, indices, errors.split(BATCH)):
        shard.record(part, part_errors.numpy())
    return loss.item()


def _vary(patches, random):
    """Another contrast and brightness, and now and then the side that the ring mistook."""
    mirrored = random.random(len(patches)) < WRONG_SIDE_CHANCE
    patches[mirrored] = patches[mirrored, :, ::-1]
    shape = (len(patches), 1, 1)
    gain = torch.from_numpy(np.exp(random.uniform(-0.25, 0.2, shape))).float()
    offset = torch.from_numpy(random.uniform(-15, 15, shape)).float()
    return torch.addcmul(offset, torch.from_numpy(patches).float(), gain).clamp_(0, 255)


def _average_weights(network, size):
    weights = list(network.state_dict().values())
    flat = torch.cat([weight.flatten() for weight in weights])
    distributed.all_reduce(flat)
    for weight, mean in zip(weights, (flat / size).split([w.numel() for w in weights])):
        weight.copy_(mean.view(weight.shape))
