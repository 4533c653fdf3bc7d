"""The two verifier networks as PyTorch modules, and their file form."""
import collections
import struct

import torch
from torch import nn
from torch.nn import functional

from engine import VERIFIER_THRESHOLDS

CHANNELS, HIDDEN = 10, 30
INPUT_SCALE = 1 / 256
COLOR_MODE_MONO = 1

Convolution = collections.namedtuple("Convolution", "name outputs kernel stride pad")
# `threshold` is the palm probability above which the detector accepts a patch; `values` counts the
# weights, biases and slopes of the library's built-in form of the network.
Design = collections.namedtuple("Design", "name width height threshold values convolutions")


def _three_by_three(numbers, halving=(), pad=0):
    return [Convolution(f"conv{number}", CHANNELS, (3, 3), 2 if number in halving else 1, pad)
            for number in numbers]


DESIGNS = (
    Design("palm_verifier__iter_250000", 35, 33, VERIFIER_THRESHOLDS[0], 8_472,
           _three_by_three(range(1, 9), halving=(1,))
           + [Convolution("conv9", HIDDEN, (2, 3), 1, 0)]),
    Design("palm_verifier_iter_100000", 50, 60, VERIFIER_THRESHOLDS[1], 13_352,
           _three_by_three(range(1, 9), halving=(1, 5))
           + _three_by_three(range(81, 85), pad=1)
           + [Convolution("conv9", HIDDEN, (5, 2), 1, 0)]),
)

# Batches are multiples of this many patches: see `_NormalisedPRelu`.
TILE = 16
EPSILON = 1e-5


class _NormalisedPRelu(torch.autograd.Function):
    """Batch normalisation, then PReLU, on rows that hold the channels of `TILE` pixels.

    PyTorch's own two layers do not vectorise over as few as ten channels, and then take three times
    as long as the convolutions between them.
    """

    @staticmethod
    def forward(context, rows, gain, bias, slope):
        count = len(rows) * TILE
        mean = _channel_sums(rows) / count
        centred = rows - mean.repeat(TILE)
        variance = _channel_sums(centred * centred) / count
        inverse = (variance + EPSILON).rsqrt()
        result = torch.addcmul(bias.repeat(TILE), centred, (gain * inverse).repeat(TILE))
        negative = result.clamp(max=0)
        context.save_for_backward(centred, negative, inverse, gain, slope)
        context.mark_non_differentiable(mean, variance)
        return result.addcmul_(negative, (slope - 1).repeat(TILE)), mean, variance

    @staticmethod
    def backward(context, gradient, *_):
        centred, negative, inverse, gain, slope = context.saved_tensors
        count = len(centred) * TILE
        scratch = gradient * negative
        slope_gradient = _channel_sums(scratch)
        torch.sign(negative, out=scratch).mul_(gradient)
        gradient = torch.addcmul(gradient, scratch, (1 - slope).repeat(TILE))
        bias_gradient = _channel_sums(gradient)
        gain_gradient = _channel_sums(torch.mul(gradient, centred, out=scratch)) * inverse
        gradient.addcmul_(centred, (-gain_gradient * inverse / count).repeat(TILE))
        gradient.sub_((bias_gradient / count).repeat(TILE)).mul_((gain * inverse).repeat(TILE))
        return gradient, gain_gradient, bias_gradient, slope_gradient


def _channel_sums(rows):
    return rows.sum(0).view(TILE, -1).sum(0)


class _Block(nn.Module):
    """A convolution and its PReLU, with a batch normalisation between them while training."""

    MOMENTUM = 0.02

    def __init__(self, inputs, layer):
        super().__init__()
        self.layer = layer
        weight = torch.randn(layer.outputs, inputs, *layer.kernel) * 0.1
        if inputs == 1:
            weight -= weight.mean((2, 3), keepdim=True)
        elif inputs == layer.outputs:
            # Narrow, deep and without shortcuts, the network learns best from near the identity.
            weight = 0.5 * weight + 0.7 * nn.init.dirac_(torch.empty_like(weight))
        self.weight = nn.Parameter(weight)
        self.gain = nn.Parameter(torch.ones(layer.outputs))
        self.bias = nn.Parameter(torch.zeros(layer.outputs))
        self.slope = nn.Parameter(torch.full((layer.outputs,), 0.25))
        self.register_buffer("mean", torch.zeros(layer.outputs))
        self.register_buffer("variance", torch.ones(layer.outputs))

    def folded(self):
        """The filter and bias of the one convolution that includes the normalisation."""
        scale = self.gain * (self.variance + EPSILON).rsqrt()
        return self.weight * scale.view(-1, 1, 1, 1), self.bias - self.mean * scale

    def forward(self, planes):
        geometry = self.layer.stride, self.layer.pad
        if not self.training:
            planes = functional.conv2d(planes, *self.folded(), *geometry)
            return functional.prelu(planes, self.slope)

        weight = self.weight.contiguous(memory_format=torch.channels_last)
        pixels = functional.conv2d(planes, weight, None, *geometry).permute(0, 2, 3, 1)
        rows = pixels.reshape(-1, TILE * self.layer.outputs)
        rows, mean, variance = _NormalisedPRelu.apply(rows, self.gain, self.bias, self.slope)
        self.mean.lerp_(mean, self.MOMENTUM)
        self.variance.lerp_(variance, self.MOMENTUM)
        return rows.view(pixels.shape).permute(0, 3, 1, 2)


class Verifier(nn.Module):
    """Maps patches (count x height x width, in 0..255) to two scores: other, palm."""

    def __init__(self, design):
        super().__init__()
        self.design = design
        inputs = [1] + [layer.outputs for layer in design.convolutions]
        self.blocks = nn.Sequential(*map(_Block, inputs, design.convolutions))
        self.final = nn.Linear(HIDDEN, 2)
        # The gains fold into the filters; everything else is a value of the network's file.
        values = sum(p.numel() for name, p in self.named_parameters() if not name.endswith(".gain"))
        if values != design.values:
            raise ValueError(f"{design.name} has {values} values, not the built-in {design.values}")

    def forward(self, patches):
        planes = (patches * INPUT_SCALE).unsqueeze(3).permute(0, 3, 1, 2)
        return self.final(self.blocks(planes).flatten(1))

    @torch.no_grad()
    def outputs(self, patches):
        """The scores of a NumPy array of byte patches, as the library will compute them."""
        self.eval()
        return torch.cat([self(part.float()) for part in torch.tensor(patches).split(256)]).numpy()

    def log_odds(self, patches):
        outputs = self.outputs(patches)
        return outputs[:, 1] - outputs[:, 0]

    @torch.no_grad()
    def file_contents(self):
        """The network file that `NnDetector::load` reads."""
        layers = [("DataLayer", "data", b"")]
        for number, block in enumerate(self.blocks, 1):
            record = _convolution(*block.folded(), block.layer.stride, block.layer.pad)
            layers.append(("ConvolutionLayer", block.layer.name, record))
            layers.append(("PReluLayer", f"PReLU{number}", _blob(block.slope)))
        record = _convolution(self.final.weight[..., None, None], self.final.bias, 1, 0)
        layers.append(("ConvolutionLayer", "final", record))

        design = self.design
        fields = [_text("Version 8"), _text(design.name), _integers(design.width, design.height),
                  _integers(COLOR_MODE_MONO), _integers(len(layers))]
        bottoms = _integers(0)
        for kind, name, record in layers:
            fields.append(_text(kind) + _text(name) + record + bottoms)
            bottoms = _integers(1) + _text(name)
        return b"".join(field + b"\n" for field in fields)


def _text(text):
    return text.encode() + b"\0"


def _integers(*values):
    return struct.pack(f"<{len(values)}i", *values)


def _blob(tensor):
    shape = (*tensor.shape, 1, 1, 1)[:4]
    return _integers(*shape) + tensor.detach().contiguous().numpy().astype("<f4").tobytes()


def _convolution(weight, bias, stride, pad):
    return _blob(weight) + _blob(bias) + _integers(weight[0].numel(), stride, pad)
