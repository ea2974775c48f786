#include "engine/motion/Easing.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace dulcora {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Penner's elastic periods: 0.3 for one-sided curves, 1.5 times that for in-out.
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticInOutPeriod = 0.45;

enum class Family { Linear, Quad, Quint, Circ, Elastic, Bounce };
enum class Side { In, Out, InOut };

double bounceOut(double t) {
    constexpr double k = 7.5625, w = 2.75;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}

// Ease-in curve of a family on (0, 1). With amplitude 1 the elastic phase shift is a quarter
// period, which makes the curve pass through 1 at t = 1.
double easeIn(Family f, double t, double period) {
    switch (f) {
    case Family::Linear: return t;
    case Family::Quad: return t * t;
    case Family::Quint: return t * t * t * t * t;
    case Family::Circ: return 1 - std::sqrt(1 - t * t);
    case Family::Elastic: {
        double u = t - 1;
        return -std::exp2(10 * u) * std::sin((u - period / 4) * 2 * kPi / period);
    }
    case Family::Bounce: return 1 - bounceOut(1 - t);
    }
    return t;
}

double shaped(Family f, Side s, double t) {
    switch (s) {
    case Side::In: return easeIn(f, t, kElasticPeriod);
    case Side::Out: return 1 - easeIn(f, 1 - t, kElasticPeriod);
    case Side::InOut:
        // Both halves are the ease-in curve squeezed into half the time, the second one mirrored.
        if (t < 0.5) return easeIn(f, 2 * t, kElasticInOutPeriod) / 2;
        return 1 - easeIn(f, 2 - 2 * t, kElasticInOutPeriod) / 2;
    }
    return t;
}

struct Entry {
    Easing easing;
    std::string_view name;
    Family family;
    Side side;
};

constexpr std::array<Entry, 16> kTable{{
    {Easing::Linear, "linear", Family::Linear, Side::In},
    {Easing::QuadIn, "quadIn", Family::Quad, Side::In},
    {Easing::QuadOut, "quadOut", Family::Quad, Side::Out},
    {Easing::QuadInOut, "quadInOut", Family::Quad, Side::InOut},
    {Easing::QuintIn, "quintIn", Family::Quint, Side::In},
    {Easing::QuintOut, "quintOut", Family::Quint, Side::Out},
    {Easing::QuintInOut, "quintInOut", Family::Quint, Side::InOut},
    {Easing::CircIn, "circIn", Family::Circ, Side::In},
    {Easing::CircOut, "circOut", Family::Circ, Side::Out},
    {Easing::CircInOut, "circInOut", Family::Circ, Side::InOut},
    {Easing::ElasticIn, "elasticIn", Family::Elastic, Side::In},
    {Easing::ElasticOut, "elasticOut", Family::Elastic, Side::Out},
    {Easing::ElasticInOut, "elasticInOut", Family::Elastic, Side::InOut},
    {Easing::BounceIn, "bounceIn", Family::Bounce, Side::In},
    {Easing::BounceOut, "bounceOut", Family::Bounce, Side::Out},
    {Easing::BounceInOut, "bounceInOut", Family::Bounce, Side::InOut},
}};

const Entry* find(Easing e) {
    auto i = static_cast<std::size_t>(static_cast<int>(e));
    return i < kTable.size() && kTable[i].easing == e ? &kTable[i] : nullptr;
}

} // namespace

double ease(Easing easing, double t) {
    // Written so that NaN falls into the first branch: a broken duration must not leak NaN.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const Entry* e = find(easing);
    return e ? shaped(e->family, e->side, t) : t;
}

std::optional<Easing> easingFromName(std::string_view name) {
    for (const auto& e : kTable)
        if (e.name == name) return e.easing;
    return std::nullopt;
}

std::string_view easingName(Easing easing) {
    const Entry* e = find(easing);
    return e ? e->name : std::string_view{};
}

} // namespace dulcora
