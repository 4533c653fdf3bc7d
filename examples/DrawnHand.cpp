/*
 * Draws grey test pictures by computing each pixel from simple shapes. drawRoom fills a new frame
 * with a shaded wall, flat patches and noise; drawHand then blends a hand over whatever the frame
 * holds. For the hand, a pixel is mapped back into hand units, depthInside measures how far it
 * lies within the limbs, and skinGrey turns that depth into a shade. The limb tables hold a hand
 * with its thumb at positive x and y growing downwards, so pose and size are applied to the pixel,
 * never to the tables.
 */
#include "DrawnHand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr float RADIANS_PER_DEGREE = 3.14159265f / 180;
// A pose height of 110 pixels gives a hand 100 pixels long.
constexpr float WINDOW_PER_HAND_LENGTH = 1.1f;

/// A ball of flesh. One unit is the hand's length; the wrist is at y = 0.5, the fingertip at -0.5.
struct Joint {
    float x;
    float y;
    float radius;
};

/// The hull of two joints.
struct Limb {
    Joint from;
    Joint to;
};

// The forearm runs on to y = 3, far below the wrist, so that it normally leaves the frame instead
// of ending in view.
constexpr Limb LIMBS[] = {
    {{0.00f, 0.50f, 0.135f}, {-0.06f, 3.00f, 0.230f}},    // Forearm.
    {{0.00f, 0.42f, 0.140f}, {0.00f, 0.14f, 0.150f}},     // Middle of the palm.
    {{-0.07f, 0.39f, 0.105f}, {-0.15f, 0.12f, 0.078f}},   // Its outer edge.
    {{0.06f, 0.34f, 0.110f}, {0.12f, 0.06f, 0.080f}},     // Its inner edge.
    {{-0.15f, 0.08f, 0.070f}, {0.11f, 0.02f, 0.075f}},    // The pads under the fingers.
    {{0.07f, 0.39f, 0.115f}, {0.25f, 0.26f, 0.066f}},     // Ball of the thumb.
    {{0.25f, 0.26f, 0.064f}, {0.39f, 0.10f, 0.046f}},     // Thumb.
    {{0.14f, 0.02f, 0.056f}, {0.23f, -0.41f, 0.041f}},    // Index finger.
    {{0.03f, 0.00f, 0.056f}, {0.03f, -0.48f, 0.042f}},    // Middle finger.
    {{-0.08f, 0.02f, 0.053f}, {-0.14f, -0.42f, 0.040f}},  // Ring finger.
    {{-0.17f, 0.08f, 0.048f}, {-0.31f, -0.25f, 0.036f}},  // Little finger.
};

constexpr Limb CREASES[] = {
    {{-0.21f, 0.16f, 0.012f}, {0.06f, 0.07f, 0.010f}},
    {{0.18f, 0.13f, 0.012f}, {-0.11f, 0.25f, 0.010f}},
    {{0.17f, 0.14f, 0.012f}, {0.05f, 0.27f, 0.014f}},
    {{0.05f, 0.27f, 0.014f}, {0.01f, 0.46f, 0.012f}},
};

/// A patch of the room, in fractions of the frame.
struct Furniture {
    float left;
    float top;
    float right;
    float bottom;
    float grey;
};

constexpr Furniture ROOM[] = {
    {0.04f, 0.08f, 0.20f, 0.46f, 150}, {0.115f, 0.08f, 0.125f, 0.46f, 60},
    {0.78f, 0.34f, 1.00f, 0.37f, 40},  {0.82f, 0.19f, 0.85f, 0.34f, 120},
    {0.86f, 0.16f, 0.90f, 0.34f, 55},  {0.91f, 0.21f, 0.94f, 0.34f, 140},
    {0.00f, 0.86f, 1.00f, 1.00f, 58},
};

/// How far a point lies inside the nearest of the limbs; negative outside all of them.
template <size_t COUNT>
float depthInside(const Limb (&limbs)[COUNT], float x, float y) {
    // Taking the largest depth joins overlapping limbs without seams.
    float depth = std::numeric_limits<float>::lowest();
    for (const auto& [from, to] : limbs) {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        // Position of the point's foot along the limb, 0 at one joint and 1 at the other. The two
        // joints must differ, or this divides by zero.
        const float along = ((x - from.x) * dx + (y - from.y) * dy) / (dx * dx + dy * dy);
        const float t = std::clamp(along, 0.f, 1.f);
        const float offX = x - from.x - t * dx;
        const float offY = y - from.y - t * dy;
        // For (0.05, -0.24) and the middle finger, t is 0.5, the radius 0.049 and the distance
        // 0.02, so the depth is 0.029.
        const float radius = from.radius + t * (to.radius - from.radius);
        depth = std::max(depth, radius - std::sqrt(offX * offX + offY * offY));
    }
    return depth;
}

/// Lit from the front: darker where the skin curves away, in the hollow and in the creases.
float skinGrey(float x, float y, float depth) {
    constexpr float EDGE_GREY = 128;
    constexpr float FRONT_GREY = 200;
    constexpr float ROUNDING = 0.045f;
    constexpr float HOLLOW_Y = 0.2f;
    constexpr float HOLLOW_SHADE = 22;
    constexpr float HOLLOW_SPREAD = 0.015f;
    constexpr float CREASE_SHADE = 1500;

    // The rim is shaded like a quarter circle: depth 0 gives 128, half of ROUNDING about 190, and
    // anything deeper than ROUNDING 200. Points just outside, which drawHand still blends in,
    // count as depth 0.
    const float slope = 1 - std::clamp(depth / ROUNDING, 0.f, 1.f);
    const float facing = std::sqrt(1 - slope * slope);
    const float hollow = std::exp(-(x * x + (y - HOLLOW_Y) * (y - HOLLOW_Y)) / HOLLOW_SPREAD);
    const float crease = std::max(depthInside(CREASES, x, y), 0.f);
    // The hollow takes at most 22 and a crease at most 0.014 * 1500 = 21, so the grey stays
    // between 85 and 200 and fits in a byte.
    return EDGE_GREY + (FRONT_GREY - EDGE_GREY) * facing - HOLLOW_SHADE * hollow -
           CREASE_SHADE * crease;
}

float roomGrey(float x, float y) {
    constexpr float WALL_GREY = 96;
    constexpr float FALL_OF_LIGHT = 24;
    float grey = WALL_GREY - FALL_OF_LIGHT * x;
    // Later pieces cover earlier ones, so the dark bar at 0.115 has to follow the bright pane that
    // it divides.
    for (const Furniture& piece : ROOM) {
        if (x >= piece.left && x < piece.right && y >= piece.top && y < piece.bottom) {
            grey = piece.grey;
        }
    }
    return grey;
}

}  // namespace

GreyFrame drawRoom(int width, int height, unsigned seed) {
    constexpr unsigned NOISE_LEVELS = 5;
    GreyFrame frame(width, height);
    // The generator treats a seed of 0 as 1, so without the + 1 seeds 0 and 1 would give the same
    // noise.
    std::minstd_rand noise(seed + 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float grey = roomGrey(1.f * x / width, 1.f * y / height);
            // The brightest piece is 150 and the noise adds at most 4, so the byte cannot
            // overflow.
            frame.at(x, y) = static_cast<uint8_t>(grey) + noise() % NOISE_LEVELS;
        }
    }
    return frame;
}

void drawHand(GreyFrame& frame, const HandPose& pose) {
    constexpr float HALF_SPAN = 0.5f;
    // The height must be positive, because the lines below divide by this length.
    const float length = pose.height / WINDOW_PER_HAND_LENGTH;
    const float cosine = std::cos(pose.angle * RADIANS_PER_DEGREE) / length;
    const float sine = std::sin(pose.angle * RADIANS_PER_DEGREE) / length;
    for (int row = 0; row < frame.height; ++row) {
        for (int column = 0; column < frame.width; ++column) {
            const float dx = column - pose.x;
            const float dy = row - pose.y;
            // Rotation and scale in one step. At 90 degrees, a pixel half a hand left of the
            // centre gets y = -0.5, the fingertip. Mirroring x moves the thumb to the other side.
            const float x = (dx * cosine - dy * sine) * (pose.thumbOnLeft ? -1 : 1);
            const float y = dx * sine + dy * cosine;
            // The thumb reaches furthest sideways, to 0.436, so this saves work without cutting
            // into the hand.
            if (std::abs(x) > HALF_SPAN) {
                continue;
            }
            const float depth = depthInside(LIMBS, x, y);
            // Depth in pixels plus one half: a pixel centred on the outline is half covered, which
            // smooths the edge.
            const float coverage = std::clamp(depth * length + 0.5f, 0.f, 1.f);
            if (coverage > 0) {
                uint8_t& pixel = frame.at(column, row);
                pixel = static_cast<uint8_t>(pixel + coverage * (skinGrey(x, y, depth) - pixel));
            }
        }
    }
}
