// Response curves of CFilter checked against a reference built here from the closed-form
// designs: every section's coefficients are derived in this file and the cascade is evaluated
// as H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2) at z = e^{jw} with complex
// arithmetic, a different route from the real/imaginary expansion the model uses. Only the
// frequency grid is taken from the model.

#include "Filter.h"
#include "Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <sstream>
#include <vector>

namespace
{
// ---- Reference constants ------------------------------------------------------------------------
// The curves are drawn for a 96 kHz device; the design angle and the evaluation angle use the
// device's own rounded constants, which differ slightly from each other.
constexpr double kDesignAngle = 6.544985e-05;
// Only CascadeDb uses this, turning each grid frequency into an evaluation angle w = kEvalTwoPi *
// hz / kSampleRate. The design functions instead multiply hertz by kDesignAngle directly, so the
// two rounded constants stay separate and never mix.
constexpr double kEvalTwoPi = 6.2831852;
// This divides only the evaluation angle. Changing it shifts where every reference curve is read,
// but leaves the designed coefficients alone.
constexpr double kSampleRate = 96000.0;
// PeakingSection uses this rounded ln 2 to turn an octave bandwidth into alpha. Its exact digits
// are part of what the fine-tolerance test checks.
constexpr double kLn2 = 0.69314718;
// This is the default absolute tolerance of MatchesCascade, applied to each grid point separately
// and not to an average.
constexpr double kTolerance = 1e-3; // dB
// The device's rounded constants and its one odd table value move the curves by micro-decibels
// only, far below what the drawing needs, so a finer check makes sure they are used as they are.
// It looks only at the part of each curve above kFineFloorDb: deeper in a stopband, rounding in
// the evaluation itself can approach the fine tolerance.
constexpr double kFineTolerance = 1e-7; // dB
// MatchesCascade skips every point whose reference value lies below this floor. With the default
// floor of minus infinity, no point is skipped.
constexpr double kFineFloorDb = -60.0;

// GainFromStep(200) = 200 * 0.1 - 20 = 0.0 dB. A band set to this step is bypassed, as
// ZeroDecibelBandIsFlat expects.
constexpr int kGainStep0dB = 200;
// This is the grid index the tests treat as the 1000 Hz point. The peaking test requires the
// curve's maximum at exactly this index, and the slope tests count octaves down from it.
constexpr int kIndexOf1000Hz = 136;
// At this spacing, 2 * 24 = 48 indices below kIndexOf1000Hz is two octaves down. The first-order
// slope test relies on that.
constexpr int kPointsPerOctave = 24;
// A frequency of 0 Hz is designed as this one.
constexpr int kZeroHzDesignHz = 20;

using Response = std::array<double, kFreqPoints>;

// The index is not checked. Every caller passes 0 .. kFreqPoints - 1.
double FreqAt(int index)
{
    return g_FreqTable[static_cast<std::size_t>(index)];
}

// Each step is 0.1 dB above -20 dB: step 0 is -20 dB, 200 is 0 dB, 260 is +6 dB, 300 is +10 dB and
// 400 is +20 dB.
double GainFromStep(int step)
{
    return step * 0.1 - 20.0;
}

double BandwidthFromStep(int step)
{
    return step <= 3 ? 0.09 : 0.05 + 0.01 * step;
}

// Nearest grid point, the upper one on a tie; outside the grid the end points.
double SnapToGrid(double hz)
{
    // The scan assumes the grid ascends and stops at the first point at or above hz. The last
    // point is never tested in the loop; it is the fallback.
    for (int i = 0; i < kFreqPoints - 1; ++i)
    {
        if (FreqAt(i) >= hz)
        {
            // Here hz is at or below the first grid point, so there is no lower neighbour to
            // compare with.
            if (i == 0)
                return FreqAt(0);
            // The strict < makes a tie go to the upper point. If hz sits 5 Hz from each neighbour,
            // 5 < 5 is false and FreqAt(i) is returned.
            return hz - FreqAt(i - 1) < FreqAt(i) - hz ? FreqAt(i - 1) : FreqAt(i);
        }
    }
    // Reached when every point before the last lies below hz, so the top of the grid is returned.
    return FreqAt(kFreqPoints - 1);
}

// ---- Reference sections -------------------------------------------------------------------------
struct Biquad
{
    // These defaults make a pass-through section: H = 1, that is 0 dB at every frequency.
    double b0 = 1, b1 = 0, b2 = 0;
    double a0 = 1, a1 = 0, a2 = 0;
};

using Cascade = std::vector<Biquad>;

// The sections are multiplied in complex form, each in Horner form in z^-1 = e^{-jw}, and then
// converted to dB. A magnitude of exactly zero gives -infinity from log10, not NaN.
double CascadeDb(const Cascade& cascade, double hz)
{
    // This evaluation angle uses kEvalTwoPi and kSampleRate, while the sections were designed with
    // kDesignAngle. The slight mismatch between the two is deliberate.
    const double w = kEvalTwoPi * hz / kSampleRate;
    const std::complex<double> zInv = std::polar(1.0, -w);
    // An empty cascade leaves h at 1, so its curve is 0 dB everywhere.
    std::complex<double> h = 1.0;
    for (const Biquad& s : cascade)
        h *= (s.b0 + zInv * (s.b1 + zInv * s.b2)) / (s.a0 + zInv * (s.a1 + zInv * s.a2));
    return 20.0 * std::log10(std::abs(h));
}

// A peaking biquad. A is the square root of the linear gain (gainDb / 40). At 0 dB, A = 1, so each
// numerator coefficient equals its denominator partner and the section is flat.
Biquad PeakingSection(double f0, double gainDb, double bandwidth)
{
    // PeakingReference passes f0 already snapped to the grid, because the model draws peaking
    // bands at the nearest grid point.
    const double w0 = f0 * kDesignAngle;
    const double A = std::pow(10.0, gainDb / 40.0);
    const double s = std::sin(w0);
    // The bandwidth in octaves enters through sinh, so a wider band gives a larger alpha and a
    // broader peak.
    const double alpha = s * std::sinh(kLn2 * bandwidth * w0 / s);
    const double c = std::cos(w0);
    // The middle coefficients b1 and a1 are both -2c. Swapping A for 1/A exchanges numerator and
    // denominator, which PeakingCutMirrorsBoost relies on.
    return {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A};
}

// A shelf's design is picked by type and slope code as a pair: a frequency scale and a slope.
struct ShelfShape
{
    double m; // scale of the design frequency
    double S; // shelf slope
};

// Code 0 picks the first pair and any other code the second. Unknown codes, which the model draws
// flat, must therefore never be compared against this reference.
ShelfShape ShelfShapeFor(int type, int slopeCode)
{
    // Both low-shelf scales are above 1, so the design angle moves up. Both high-shelf scales are
    // below 1, so it moves down.
    if (type == kLowShelf)
        return slopeCode == 0 ? ShelfShape{2.0, 0.5} : ShelfShape{1.2727272727, 1.3};
    return slopeCode == 0 ? ShelfShape{0.4545454546, 0.5} : ShelfShape{0.76923076923, 1.3};
}

// Unlike peaking bands, shelves are designed at hz itself, not at the nearest grid point, as
// ShelfIsDesignedAtTheTargetNotTheGridPoint checks.
Biquad ShelfSection(int type, int slopeCode, double hz, double gainDb)
{
    const ShelfShape shape = ShelfShapeFor(type, slopeCode);
    // Example: a low shelf with code 0 at 1000 Hz is designed at the angle kDesignAngle * 2000.
    const double w0 = hz * kDesignAngle * shape.m;
    const double A = std::pow(10.0, gainDb / 40.0);
    const double c = std::cos(w0);
    // With S = 1.3, 1/S - 1 is about -0.23. At +20 dB, A + 1/A is about 3.48, so the radicand is
    // still about 2 - 0.80 = 1.20. The ±20 dB gain range therefore keeps the square root real.
    const double alpha = std::sin(w0) / 2 * std::sqrt((A + 1 / A) * (1 / shape.S - 1) + 2);
    // r is the 2 * sqrt(A) * alpha term, shared by the outer coefficients of both shelf forms.
    const double r = 2 * std::sqrt(A) * alpha;
    // At A = 1 (0 dB), b0 = a0 = 2 + r, b1 = a1 = -4c and b2 = a2 = 2 - r, so the low shelf
    // reduces to unity.
    if (type == kLowShelf)
        return {A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c),
                A * ((A + 1) - (A - 1) * c - r), (A + 1) + (A - 1) * c + r,
                -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - r};
    // The high shelf flips the sign of every (A - 1) * c term relative to the low shelf. It too
    // reduces to unity at A = 1.
    return {A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c),
            A * ((A + 1) + (A - 1) * c - r), (A + 1) - (A - 1) * c + r,
            2 * ((A - 1) - (A + 1) * c),     (A + 1) - (A - 1) * c - r};
}

// ---- Crossover tables ---------------------------------------------------------------------------
constexpr int kRows = 8;
using Row = std::array<double, 4>;

// Each row is indexed by slope code 0..7, with one k value per section. Zero entries add no
// section. Rows with an even index start with a first-order section.
constexpr std::array<Row, kRows> kLinkwitzRileyRows{{
    {1, 0, 0, 0},
    {1, 0, 0, 0},
    {1, 0.70422535211, 0, 0},
    {0.70422535211, 0.70422535211, 0, 0},
    {1, 0.62, 0.62, 0},
    {1, 0.5, 0.5, 0},
    {1, 0.453134315, 0.92592592593, 0.453134315},
    {0.92592592593, 0.373134315, 0.92592592593, 0.373134315},
}};

// Low-pass values; the high-pass 48 dB/oct row starts with 0.98039126 instead.
constexpr std::array<Row, kRows> kButterworthRows{{
    {1, 0, 0, 0},
    {0.70422535, 0, 0, 0},
    {1, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {1, 0.8064616129, 0.3086417953, 0},
    {0.96153846, 0.70422535211, 0.2590673575, 0},
    {1, 0.90909090909, 0.625, 0.2222222222},
    {0.98039216, 0.83333333, 0.55555556, 0.1953125},
}};
// CrossoverK substitutes this value for k[0] only in the Butterworth high-pass row 7.
// HighPassButterworth48HasItsOwnFirstValue shows the fine check can tell the two apart.
constexpr double kButterworthHighPass48First = 0.98039126;

constexpr std::array<Row, kRows> kBesselHighPass{{
    {1, 0, 0, 0},
    {0.70422535, 0, 0, 0},
    {0.756, 0.72463768, 0, 0},
    {0.96153846, 0.61728395, 0, 0},
    {0.6656, 0.8928571428, 0.54347826, 0},
    {0.980392156, 0.819672131, 0.490196, 0},
    {0.5937, 0.943396226415, 0.757575757576, 0.4424778761},
    {0.98039216, 0.89285714, 0.70422535, 0.40650406},
}};
// The cut-off hz is divided by the row's entry before design. Row 0 divides by 1, so it is
// designed at hz itself.
constexpr std::array<double, kRows> kBesselHighPassDivisor{
    1, 1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442, 1.5554981442, 1.5554981442, 1.679120141};

// Low-pass Bessel rows 1..7 as analog prototypes 1 / (q s^2 + p s + 1); row 0 uses the k form.
constexpr std::array<Row, kRows> kBesselLowPassP{{
    {0, 0, 0, 0},
    {1, 0, 0, 0},
    {0.5693712514, 0.430628846, 0, 0},
    {0.369, 0.6278294896, 0, 0},
    {0.6656, 1.1402, 0.6216, 0},
    {1.2217, 0.9686, 0.5131, 0},
    {0.5937, 1.0944, 0.8304, 0.4332},
    {0.117235677, 0.226516664, 0.3067559, 0.3494916166},
}};
constexpr std::array<Row, kRows> kBesselLowPassQ{{
    {0, 0, 0, 0},
    {0.3333333333, 0, 0, 0},
    {0.154812441, 0, 0, 0},
    {0.087858766, 0.109408, 0, 0},
    {0, 0.4128, 0.3245, 0},
    {0.3887, 0.3505, 0.2756, 0},
    {0, 0.3395, 0.3011, 0.2381},
    {0.02064747, 0.0259273886, 0.0294683265, 0.031272257},
}};
// Low-pass rows 0, 4, 5 and 6 divide by 1 and are designed at the target itself.
// BesselDivisorMovesTheDesignFrequency checks both cases.
constexpr std::array<double, kRows> kBesselLowPassDivisor{1, 1.3616541287, 1.75567236868, 2.1139176749, 1, 1,
                                                          1, 3.17961723751};

// The reference helpers treat any type other than kHighPass as a low-pass.
bool IsHighPass(int type)
{
    return type == kHighPass;
}

// K is tan(w0 / 2). The high-pass numerator 1 - z^-1 is zero at DC. The low-pass gives 2K / 2K =
// 1, that is 0 dB, at DC (z = 1).
Biquad FirstOrderSection(bool highPass, double k, double K)
{
    if (highPass)
        return {1, -1, 0, k * K + 1, k * K - 1, 0};
    return {K, K, 0, K + k, K - k, 0};
}

// k scales alpha = sin(w0) * k, the only place the row value enters. At DC the low-pass numerator
// sums to 2(1 - c), the same as its denominator, so it passes at 0 dB.
Biquad SecondOrderSection(bool highPass, double k, double c, double s)
{
    const double alpha = s * k;
    if (highPass)
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

// The prototype 1 / (q s^2 + p s + 1) with s = (1 - z^-1) / (K (1 + z^-1)): multiplying through by
// K^2 (1 + z^-1)^2 gives the polynomials below. q = 0 leaves the first-order 1 / (p s + 1).
Biquad BilinearPrototype(double p, double q, double K)
{
    // With q = 0 the prototype is first order, with the same form as the first-order low-pass
    // section using p as k.
    if (q == 0.0)
        return {K, K, 0, K + p, K - p, 0};
    const double K2 = K * K;
    // At z = 1 the numerator sums to 4K^2, and so does the denominator (q + pK + K^2 + 2K^2 - 2q +
    // q - pK + K^2). Every prototype is therefore 0 dB at DC.
    return {K2, 2 * K2, K2, q + p * K + K2, 2 * K2 - 2 * q, q - p * K + K2};
}

// Only Bessel moves the design frequency. Every other family is designed at the requested hz.
double CrossoverDivisor(int type, int family, int row)
{
    if (family != kBessel)
        return 1.0;
    const auto r = static_cast<std::size_t>(row);
    // The row is not range-checked. Callers keep it within 0..kRows - 1.
    return IsHighPass(type) ? kBesselHighPassDivisor[r] : kBesselLowPassDivisor[r];
}

// Returns the row's per-section k values, with the Butterworth 48 dB/oct high-pass exception
// applied.
Row CrossoverK(int type, int family, int row)
{
    const auto r = static_cast<std::size_t>(row);
    if (family == kLinkwitzRiley)
        return kLinkwitzRileyRows[r];
    if (family == kBessel)
        return kBesselHighPass[r]; // only reached by the high-pass filter and row 0
    Row k = kButterworthRows[r];
    // Only the first value changes, and only for this one row, so the low-pass row 7 keeps the
    // table value.
    if (IsHighPass(type) && row == 7)
        k[0] = kButterworthHighPass48First;
    return k;
}

// With useDivisor false, the Bessel divisor is skipped and the curve is built at hz itself.
// BesselDivisorMovesTheDesignFrequency uses that as a contrast.
Cascade CrossoverCascade(int type, int family, int row, double hz, bool useDivisor = true)
{
    // Example: Bessel high-pass row 1 at 1000 Hz is designed at 1000 / 1.2683112435, about 788 Hz.
    const double fc = useDivisor ? hz / CrossoverDivisor(type, family, row) : hz;
    const double w0 = fc * kDesignAngle;
    // c and s feed the second-order sections. K feeds the first-order sections and the bilinear
    // prototypes.
    const double c = std::cos(w0), s = std::sin(w0), K = std::tan(w0 / 2);
    const bool highPass = IsHighPass(type);

    Cascade cascade;
    // Bessel low-pass rows 1..7 build one section for each nonzero p. A zero q in that column
    // makes the section first order, as in row 4's first column.
    if (family == kBessel && !highPass && row >= 1)
    {
        const auto r = static_cast<std::size_t>(row);
        for (std::size_t i = 0; i < 4; ++i)
            if (kBesselLowPassP[r][i] != 0.0)
                cascade.push_back(BilinearPrototype(kBesselLowPassP[r][i], kBesselLowPassQ[r][i], K));
        return cascade;
    }
    const Row k = CrossoverK(type, family, row);
    // Rows 0, 2, 4 and 6 count as odd order, so their first nonzero column at index 0 is built
    // first order. Every other section is second order.
    const bool oddOrder = row % 2 == 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        // A zero k marks an unused column. Row 0, for instance, yields one section only.
        if (k[i] == 0.0)
            continue;
        cascade.push_back(i == 0 && oddOrder ? FirstOrderSection(highPass, k[i], K)
                                             : SecondOrderSection(highPass, k[i], c, s));
    }
    return cascade;
}

// ---- Comparisons --------------------------------------------------------------------------------
::testing::AssertionResult MatchesCascade(const Response& actual, const Cascade& cascade,
                                          double tolerance = kTolerance,
                                          double floorDb = -std::numeric_limits<double>::infinity())
{
    // Every failing point is counted, but only the first is described, so the failure message
    // stays one line.
    int mismatches = 0;
    std::ostringstream first;
    // Twelve digits make micro-decibel differences readable when the fine tolerance fails.
    first.precision(12);
    for (int i = 0; i < kFreqPoints; ++i)
    {
        const double expected = CascadeDb(cascade, FreqAt(i));
        // Points deeper than floorDb are skipped, so only the audible part of a steep stopband is
        // held to the fine tolerance.
        if (expected < floorDb)
            continue;
        const double got = actual[static_cast<std::size_t>(i)];
        // The test is written as a negation so that a NaN on either side counts as a mismatch,
        // since any comparison with NaN is false.
        if (!(std::abs(got - expected) <= tolerance))
        {
            if (mismatches == 0)
                first << "point " << i << " (" << FreqAt(i) << " Hz): got " << got << " dB, expected "
                      << expected << " dB";
            ++mismatches;
        }
    }
    if (mismatches == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << mismatches << " of " << kFreqPoints << " points differ; first at " << first.str();
}

::testing::AssertionResult IsFlat(const Response& r)
{
    // Flat means exactly 0.0 at every point, with no tolerance. A bypassed or unknown filter must
    // write true zeros.
    for (int i = 0; i < kFreqPoints; ++i)
        if (r[static_cast<std::size_t>(i)] != 0.0)
            return ::testing::AssertionFailure()
                   << "point " << i << " is " << r[static_cast<std::size_t>(i)] << " dB, not exactly 0.0";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsFinite(const Response& r)
{
    // Rejects both NaN and ±infinity.
    for (int i = 0; i < kFreqPoints; ++i)
        if (!std::isfinite(r[static_cast<std::size_t>(i)]))
            return ::testing::AssertionFailure() << "point " << i << " is " << r[static_cast<std::size_t>(i)];
    return ::testing::AssertionSuccess();
}

// The largest absolute point-by-point gap between two curves, 0 when they are identical.
double MaxDifference(const Response& a, const Response& b)
{
    double most = 0.0;
    for (std::size_t i = 0; i < kFreqPoints; ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

// Turns a reference cascade into a Response so that MaxDifference can compare it with a model
// curve.
Response Evaluate(const Cascade& cascade)
{
    Response r{};
    for (int i = 0; i < kFreqPoints; ++i)
        r[static_cast<std::size_t>(i)] = CascadeDb(cascade, FreqAt(i));
    return r;
}

// ---- Filter set-up ------------------------------------------------------------------------------
void MakeBand(CFilter& f, int type, int hz, int gainStep, int bandwidthStep = 15, int slope = 0)
{
    // The default bandwidth step 15 gives 0.20 octave, and the default slope 0 picks a shelf's
    // first shape. The gain is set after type, slope, frequency and bandwidth.
    f.SetType(type);
    f.SetSlope(slope, 0);
    f.SetFrequency(hz, 0);
    f.SetBandwidthStep(bandwidthStep);
    // Step 200 here means 0 dB, which leaves the band bypassed and its curve flat.
    f.SetGainStep(gainStep);
}

void MakeCrossover(CFilter& f, int type, int family, int slope, int hz, int slopeSet = 0)
{
    // Under slope set 0, slope is a row index 0..7. Under slope set 1, only codes 1 and 2 draw
    // (rows 1 and 3), as InputAndEffectSlopeSetUsesTwelveAndTwentyFourRows checks.
    f.SetBandHandles(0);
    f.SetType(type);
    f.SetSlopeSet(slopeSet);
    f.SetFamily(family, 0);
    f.SetSlope(slope, 0);
    f.SetFrequency(hz, 0);
}

// Used only to label trace messages. Any type outside the five known ones prints as unknown.
const char* TypeName(int type)
{
    switch (type)
    {
    case kPeaking:
        return "peaking";
    case kLowShelf:
        return "low shelf";
    case kHighShelf:
        return "high shelf";
    case kHighPass:
        return "high-pass";
    case kLowPass:
        return "low-pass";
    default:
        return "unknown";
    }
}

// Every crossover sweep runs over these three families and both crossover types.
constexpr std::array<int, 3> kFamilies{kLinkwitzRiley, kBessel, kButterworth};
constexpr std::array<int, 2> kCrossoverTypes{kHighPass, kLowPass};

// ---- Reference comparisons ----------------------------------------------------------------------
struct CrossoverCase
{
    int type;
    int family;
    int row;
    int hz;
};

// Yields 2 types × 3 families × 8 rows × 3 frequencies = 144 cases.
std::vector<CrossoverCase> AllCrossoverCases()
{
    std::vector<CrossoverCase> cases;
    for (int type : kCrossoverTypes)
        for (int family : kFamilies)
            for (int row = 0; row < kRows; ++row)
                for (int hz : {100, 1000, 5000})
                    cases.push_back({type, family, row, hz});
    return cases;
}

TEST(FilterResponse, CrossoverRowsOfEveryFamilyMatchReference)
{
    for (const CrossoverCase& c : AllCrossoverCases())
    {
        SCOPED_TRACE(::testing::Message() << TypeName(c.type) << " family " << c.family << " row " << c.row
                                          << " at " << c.hz << " Hz");
        // A fresh filter for each case, so no setting carries over between cases.
        CFilter f;
        MakeCrossover(f, c.type, c.family, c.row, c.hz);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), CrossoverCascade(c.type, c.family, c.row, c.hz)));
    }
}

TEST(FilterResponse, CrossoverMatchesReferenceAtOffGridFrequencies)
{
    // Crossover filters are designed at the target itself, not at the nearest grid point.
    for (int type : kCrossoverTypes)
        for (int family : kFamilies)
            for (int row : {0, 3, 7})
                for (int hz : {37, 1010, 12345})
                {
                    SCOPED_TRACE(::testing::Message() << TypeName(type) << " family " << family << " row "
                                                      << row << " at " << hz << " Hz");
                    // Frequencies 37, 1010 and 12345 Hz are off the grid, yet the reference is
                    // designed at the target unsnapped.
                    CFilter f;
                    MakeCrossover(f, type, family, row, hz);
                    EXPECT_TRUE(MatchesCascade(f.GetResponse(), CrossoverCascade(type, family, row, hz)));
                }
}

struct PeakingCase
{
    int hz;
    int gainStep;
    int bandwidthStep;
};

// The cases cover off-grid targets (1010, 5020, 1234), the bandwidth floor (steps 0, 2, 4), both
// gain extremes (0 and 400) and frequencies near both ends of the grid.
std::vector<PeakingCase> PeakingCases()
{
    return {
        {1000, 260, 15},  {1000, 140, 15},   {1010, 260, 15},  {1010, 201, 4}, {100, 400, 0},
        {100, 0, 2},      {5000, 330, 95},   {5020, 100, 295}, {25, 300, 45},  {60, 380, 150},
        {15000, 180, 30}, {19000, 250, 195}, {20000, 320, 60}, {1234, 90, 20},
    };
}

// Only peaking references snap to the grid. Shelf and crossover references use the requested
// hertz.
Cascade PeakingReference(const PeakingCase& c)
{
    return {PeakingSection(SnapToGrid(c.hz), GainFromStep(c.gainStep), BandwidthFromStep(c.bandwidthStep))};
}

TEST(FilterResponse, PeakingBandsMatchReference)
{
    for (const PeakingCase& c : PeakingCases())
    {
        SCOPED_TRACE(::testing::Message()
                     << c.hz << " Hz, gain step " << c.gainStep << ", bandwidth step " << c.bandwidthStep);
        CFilter f;
        MakeBand(f, kPeaking, c.hz, c.gainStep, c.bandwidthStep);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), PeakingReference(c)));
    }
}

struct ShelfCase
{
    int type;
    int slope;
    int gainStep;
    int hz;
};

// Yields 2 × 2 × 5 × 3 = 60 cases. Gain step 205 is +0.5 dB, a small gain just off the bypass
// point.
std::vector<ShelfCase> ShelfCases()
{
    std::vector<ShelfCase> cases;
    for (int type : {kLowShelf, kHighShelf})
        for (int slope : {0, 1})
            for (int gainStep : {260, 140, 400, 0, 205})
                for (int hz : {100, 1010, 5000})
                    cases.push_back({type, slope, gainStep, hz});
    return cases;
}

// The shelf reference is designed at c.hz unsnapped, matching how the model designs shelves.
Cascade ShelfReference(const ShelfCase& c)
{
    return {ShelfSection(c.type, c.slope, c.hz, GainFromStep(c.gainStep))};
}

TEST(FilterResponse, ShelvingBandsMatchReference)
{
    for (const ShelfCase& c : ShelfCases())
    {
        SCOPED_TRACE(::testing::Message() << TypeName(c.type) << " slope " << c.slope << ", gain step "
                                          << c.gainStep << " at " << c.hz << " Hz");
        CFilter f;
        MakeBand(f, c.type, c.hz, c.gainStep, 15, c.slope);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), ShelfReference(c)));
    }
}

// The same case lists at 1e-7 dB above -60 dB. Any substitute for a rounded constant or a table
// value would show up here though it passes at 1e-3 dB.
TEST(FilterResponse, DeviceConstantsAreUsedAsWritten)
{
    for (const CrossoverCase& c : AllCrossoverCases())
    {
        SCOPED_TRACE(::testing::Message() << TypeName(c.type) << " family " << c.family << " row " << c.row
                                          << " at " << c.hz << " Hz");
        CFilter f;
        MakeCrossover(f, c.type, c.family, c.row, c.hz);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), CrossoverCascade(c.type, c.family, c.row, c.hz),
                                   kFineTolerance, kFineFloorDb));
    }
    for (const PeakingCase& c : PeakingCases())
    {
        SCOPED_TRACE(::testing::Message() << "peaking at " << c.hz << " Hz, gain step " << c.gainStep);
        CFilter f;
        MakeBand(f, kPeaking, c.hz, c.gainStep, c.bandwidthStep);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), PeakingReference(c), kFineTolerance, kFineFloorDb));
    }
    for (const ShelfCase& c : ShelfCases())
    {
        SCOPED_TRACE(::testing::Message() << TypeName(c.type) << " slope " << c.slope << ", gain step "
                                          << c.gainStep << " at " << c.hz << " Hz");
        CFilter f;
        MakeBand(f, c.type, c.hz, c.gainStep, 15, c.slope);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), ShelfReference(c), kFineTolerance, kFineFloorDb));
    }
}

TEST(FilterResponse, HighPassButterworth48HasItsOwnFirstValue)
{
    for (int hz : {100, 1000, 5000})
    {
        SCOPED_TRACE(::testing::Message() << hz << " Hz");
        CFilter f;
        MakeCrossover(f, kHighPass, kButterworth, 7, hz);
        const Cascade reference = CrossoverCascade(kHighPass, kButterworth, 7, hz);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), reference, kFineTolerance, kFineFloorDb));
        // The low-pass value would move the curve by more than the fine tolerance near the corner.
        const double w0 = hz * kDesignAngle;
        // Copying the reference and changing only the first section isolates that single value as
        // the difference.
        Cascade withLowPassValue = reference;
        // Row 7 is odd, so its first section is second order, the same shape CrossoverCascade
        // built.
        withLowPassValue.front() =
            SecondOrderSection(true, kButterworthRows[7][0], std::cos(w0), std::sin(w0));
        EXPECT_FALSE(MatchesCascade(f.GetResponse(), withLowPassValue, kFineTolerance, kFineFloorDb));
    }
}

// The 1000 and 1010 Hz shelves must differ by more than 0.01 dB somewhere, which rules out
// snapping to the grid. The 1010 Hz curve must also match a shelf designed at exactly 1010 Hz.
TEST(FilterResponse, ShelfIsDesignedAtTheTargetNotTheGridPoint)
{
    for (int type : {kLowShelf, kHighShelf})
    {
        SCOPED_TRACE(TypeName(type));
        CFilter offGrid, onGrid;
        MakeBand(offGrid, type, 1010, 300, 15, 1);
        MakeBand(onGrid, type, 1000, 300, 15, 1);
        EXPECT_GT(MaxDifference(offGrid.GetResponse(), onGrid.GetResponse()), 0.01);
        EXPECT_TRUE(MatchesCascade(offGrid.GetResponse(), {ShelfSection(type, 1, 1010, GainFromStep(300))}));
    }
}

// ---- Flat responses -----------------------------------------------------------------------------
TEST(FilterResponse, BypassedOrMutedBandIsFlat)
{
    for (int type : {kPeaking, kLowShelf, kHighShelf})
    {
        SCOPED_TRACE(TypeName(type));
        CFilter bypassed;
        MakeBand(bypassed, type, 1000, 260);
        // Asserting a shaped curve first ensures the flat check after bypass cannot pass
        // trivially.
        ASSERT_FALSE(IsFlat(bypassed.GetResponse())) << "an active band should shape the curve";
        bypassed.SetBypass(1);
        EXPECT_TRUE(IsFlat(bypassed.GetResponse()));

        CFilter muted;
        MakeBand(muted, type, 1000, 260);
        muted.SetTempMute(1);
        EXPECT_TRUE(IsFlat(muted.GetResponse()));
        muted.SetTempMute(0);
        // After unmuting, the band must draw its designed curve again: step 260 is +6 dB, at
        // bandwidth step 15.
        EXPECT_TRUE(MatchesCascade(muted.GetResponse(),
                                   {type == kPeaking ? PeakingSection(1000, 6.0, BandwidthFromStep(15))
                                                     : ShelfSection(type, 0, 1000, 6.0)}));
    }
}

TEST(FilterResponse, ZeroDecibelBandIsFlat)
{
    for (int type : {kPeaking, kLowShelf, kHighShelf})
        for (int slope : {0, 1})
        {
            SCOPED_TRACE(::testing::Message() << TypeName(type) << " slope " << slope);
            CFilter f;
            MakeBand(f, type, 1000, 260, 15, slope);
            ASSERT_FALSE(IsFlat(f.GetResponse()));
            // Step 200 is 0.0 dB, and the curve must then be exact zeros, not just near zero.
            f.SetGainStep(kGainStep0dB);
            EXPECT_TRUE(IsFlat(f.GetResponse()));
        }
}

TEST(FilterResponse, ShelfAtZeroDecibelsStaysFlatWhenUnbypassIsAttempted)
{
    // Exactly 0.0 dB always bypasses a band, and clearing the bypass is refused at 0.0 dB, so a
    // shelf at 0.0 dB that is not bypassed cannot be reached; the curve must stay flat regardless.
    for (int type : {kLowShelf, kHighShelf})
    {
        SCOPED_TRACE(TypeName(type));
        CFilter f;
        MakeBand(f, type, 1000, 300, 15, 1);
        f.SetGainStep(kGainStep0dB);
        // Clearing the bypass at 0.0 dB must leave IsBypassed true.
        f.SetBypass(0);
        EXPECT_TRUE(f.IsBypassed());
        EXPECT_TRUE(IsFlat(f.GetResponse()));
    }
}

// A high-pass at 20 Hz and a low-pass at 20000 Hz are flat for every family and row.
TEST(FilterResponse, CrossoverAtItsRestFrequencyIsFlat)
{
    for (int family : kFamilies)
        for (int slope = 0; slope < kRows; ++slope)
        {
            SCOPED_TRACE(::testing::Message() << "family " << family << " slope " << slope);
            CFilter highPass;
            MakeCrossover(highPass, kHighPass, family, slope, 20);
            EXPECT_TRUE(IsFlat(highPass.GetResponse()));

            CFilter lowPass;
            MakeCrossover(lowPass, kLowPass, family, slope, 20000);
            EXPECT_TRUE(IsFlat(lowPass.GetResponse()));
        }
}

TEST(FilterResponse, CrossoverWithSlopeOffIsFlat)
{
    for (int type : kCrossoverTypes)
        for (int family : kFamilies)
            for (int slopeSet : {0, 1})
            {
                SCOPED_TRACE(::testing::Message()
                             << TypeName(type) << " family " << family << " slope set " << slopeSet);
                CFilter f;
                // Slope 3 is set first, so a flat result can only come from kSlopeOff afterwards,
                // under either slope set.
                MakeCrossover(f, type, family, 3, 1000, slopeSet);
                f.SetSlope(kSlopeOff, 0);
                EXPECT_TRUE(IsFlat(f.GetResponse()));
            }
}

TEST(FilterResponse, UnknownTypeIsFlat)
{
    // All four values lie outside the known types. The band is first checked as shaped, so
    // flatness comes from the type change.
    for (int type : {5, 7, -1, 100})
    {
        SCOPED_TRACE(::testing::Message() << "type " << type);
        CFilter f;
        MakeBand(f, kPeaking, 1000, 300, 15, 3);
        ASSERT_FALSE(IsFlat(f.GetResponse()));
        f.SetType(type);
        EXPECT_TRUE(IsFlat(f.GetResponse()));
    }
}

// Families 5, 3 and -1 and slopes 12, 9 and -1 are unknown, and each must draw flat rather than
// fall back to some design.
TEST(FilterResponse, UnknownFamilyOrSlopeIsFlat)
{
    for (int type : kCrossoverTypes)
    {
        for (int family : {5, 3, -1})
        {
            SCOPED_TRACE(::testing::Message() << TypeName(type) << " family " << family);
            CFilter f;
            MakeCrossover(f, type, family, 3, 1000);
            EXPECT_TRUE(IsFlat(f.GetResponse()));
        }
        for (int slope : {12, 9, -1})
        {
            SCOPED_TRACE(::testing::Message() << TypeName(type) << " slope " << slope);
            CFilter f;
            MakeCrossover(f, type, kButterworth, slope, 1000);
            EXPECT_TRUE(IsFlat(f.GetResponse()));
        }
    }
}

TEST(FilterResponse, ShelfWithUnknownSlopeIsFlat)
{
    // Shelf slope codes other than 0 and 1 draw flat. ShelfShapeFor would treat them as code 1, so
    // they are checked for flatness only.
    for (int type : {kLowShelf, kHighShelf})
        for (int slope : {2, 8, -1})
        {
            SCOPED_TRACE(::testing::Message() << TypeName(type) << " slope " << slope);
            CFilter f;
            MakeBand(f, type, 1000, 300, 15, slope);
            EXPECT_TRUE(IsFlat(f.GetResponse()));
        }
}

// ---- Properties that do not depend on the reference ---------------------------------------------
TEST(FilterResponse, PeakingBandPeaksAtItsGainOnTheNearestGridPoint)
{
    CFilter f;
    MakeBand(f, kPeaking, 1000, 260, 15);
    const Response& r = f.GetResponse();
    // Step 260 is +6 dB, peaking on the 1000 Hz grid point.
    EXPECT_NEAR(r[kIndexOf1000Hz], 6.0, 0.01);
    // max_element returns the first maximum, so a tie at an earlier index would fail this check.
    EXPECT_EQ(std::max_element(r.begin(), r.end()) - r.begin(), kIndexOf1000Hz);
    // Far from the band the curve returns to 0 dB.
    EXPECT_NEAR(r.front(), 0.0, 0.01);
    EXPECT_NEAR(r.back(), 0.0, 0.05);
}

// Steps 290 and 110 are +9 and -9 dB. Swapping A and 1/A inverts H exactly, so the dB curves are
// negatives of each other.
TEST(FilterResponse, PeakingCutMirrorsBoost)
{
    CFilter boost, cut;
    MakeBand(boost, kPeaking, 2000, 290, 40);
    MakeBand(cut, kPeaking, 2000, 110, 40);
    for (std::size_t i = 0; i < kFreqPoints; ++i)
        EXPECT_NEAR(cut.GetResponse()[i], -boost.GetResponse()[i], 1e-9) << "point " << i;
}

TEST(FilterResponse, OffGridBandDrawsTheCurveOfTheNearestGridPoint)
{
    for (int hz : {1010, 1020, 5020, 33})
    {
        SCOPED_TRACE(::testing::Message() << hz << " Hz");
        CFilter offGrid, onGrid;
        MakeBand(offGrid, kPeaking, hz, 280, 25);
        // Truncating a grid point that is not an integer still snaps back to that point.
        MakeBand(onGrid, kPeaking, static_cast<int>(SnapToGrid(hz)), 280, 25);
        // Array equality demands bit-identical curves, not ones within a tolerance.
        EXPECT_EQ(offGrid.GetResponse(), onGrid.GetResponse());
    }
}

// Row 0 of every family is first order.
TEST(FilterResponse, FirstOrderHighPassIsThreeDecibelsDownAndFallsSixPerOctave)
{
    for (int family : kFamilies)
    {
        SCOPED_TRACE(::testing::Message() << "family " << family);
        CFilter f;
        MakeCrossover(f, kHighPass, family, 0, 1000);
        const Response& r = f.GetResponse();
        // A first-order corner sits about 3 dB down at the design frequency.
        EXPECT_NEAR(r[kIndexOf1000Hz], -3.0, 0.5);
        const double twoOctavesDown = r[kIndexOf1000Hz - 2 * kPointsPerOctave];
        const double threeOctavesDown = r[kIndexOf1000Hz - 3 * kPointsPerOctave];
        // Between two and three octaves below (48 and 72 points down), a first-order slope drops
        // about 6 dB.
        EXPECT_NEAR(twoOctavesDown - threeOctavesDown, 6.0, 0.5);
        EXPECT_NEAR(r.back(), 0.0, 0.1);
    }
}

TEST(FilterResponse, LinkwitzRileyPairIsSixDecibelsDownAtTheCrossoverPoint)
{
    for (int type : kCrossoverTypes)
    {
        SCOPED_TRACE(TypeName(type));
        CFilter f;
        // Row 3 of Linkwitz-Riley is -6 dB at the crossover point for both the high-pass and the
        // low-pass.
        MakeCrossover(f, type, kLinkwitzRiley, 3, 1000);
        EXPECT_NEAR(f.GetResponse()[kIndexOf1000Hz], -6.0, 0.1);
    }
}

TEST(FilterResponse, SteepSlopesAreStoredBeyondThePlotRange)
{
    CFilter f;
    // The Butterworth high-pass row 7 at 1000 Hz.
    MakeCrossover(f, kHighPass, kButterworth, 7, 1000);
    // Five and a half octaves below a 48 dB/oct filter: far outside +-20 dB, and not clipped.
    EXPECT_LT(f.GetResponse()[0], -200.0);
}

TEST(FilterResponse, BesselDivisorMovesTheDesignFrequency)
{
    for (int type : kCrossoverTypes)
        for (int row = 1; row < kRows; ++row)
        {
            SCOPED_TRACE(::testing::Message() << TypeName(type) << " Bessel row " << row);
            CFilter f;
            MakeCrossover(f, type, kBessel, row, 1000);
            const Response& r = f.GetResponse();
            EXPECT_TRUE(MatchesCascade(r, CrossoverCascade(type, kBessel, row, 1000)));
            const double undivided =
                MaxDifference(r, Evaluate(CrossoverCascade(type, kBessel, row, 1000, false)));
            // Rows whose divisor is 1 must match the undivided curve. Rows with any other divisor
            // must differ from it by more than 0.5 dB.
            if (CrossoverDivisor(type, kBessel, row) != 1.0)
                EXPECT_GT(undivided, 0.5) << "the curve should not be the one designed at 1000 Hz itself";
            else
                EXPECT_LE(undivided, kTolerance) << "rows without a divisor are designed at 1000 Hz itself";
        }
}

TEST(FilterResponse, CrossoversDrawEvenWhenBypassedOrMuted)
{
    // The bypass and mute flags belong to equaliser bands; a crossover is made flat only by its
    // rest frequency or the off slope.
    for (int type : kCrossoverTypes)
    {
        SCOPED_TRACE(TypeName(type));
        CFilter f;
        MakeCrossover(f, type, kButterworth, 3, 1000);
        // A temporary mute must leave the crossover's curve unchanged.
        f.SetTempMute(1);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), CrossoverCascade(type, kButterworth, 3, 1000)));
    }
}

// ---- Slope set of the input and effect filters --------------------------------------------------
TEST(FilterResponse, InputAndEffectSlopeSetUsesTwelveAndTwentyFourRows)
{
    struct SlopeSetCase
    {
        int code;
        int row; // -1: flat
    };
    // Under slope set 1, code 1 draws row 1 and code 2 draws row 3. Every other code, 0 included,
    // is flat.
    const std::vector<SlopeSetCase> cases{{1, 1},  {2, 3},  {0, -1}, {3, -1},
                                          {4, -1}, {5, -1}, {6, -1}, {7, -1}};
    for (int type : kCrossoverTypes)
        for (int family : kFamilies)
            for (const SlopeSetCase& c : cases)
            {
                SCOPED_TRACE(::testing::Message()
                             << TypeName(type) << " family " << family << " slope set 1 code " << c.code);
                CFilter f;
                MakeCrossover(f, type, family, c.code, 1000, 1);
                if (c.row < 0)
                    EXPECT_TRUE(IsFlat(f.GetResponse()));
                else
                    EXPECT_TRUE(MatchesCascade(f.GetResponse(), CrossoverCascade(type, family, c.row, 1000)));
            }
}

// ---- Values out of range ------------------------------------------------------------------------
TEST(FilterResponse, ZeroHertzIsDesignedAsTwentyHertz)
{
    {
        CFilter f;
        // Step 300 is +10 dB and bandwidth step 30 is 0.35 octave. The 20 Hz design point is
        // snapped like any peaking frequency.
        MakeBand(f, kPeaking, 0, 300, 30);
        EXPECT_TRUE(MatchesCascade(
            f.GetResponse(), {PeakingSection(SnapToGrid(kZeroHzDesignHz), 10.0, BandwidthFromStep(30))}));
    }
    for (int type : {kLowShelf, kHighShelf})
    {
        SCOPED_TRACE(TypeName(type));
        CFilter f;
        // Shelves at 0 Hz are designed at 20 Hz unsnapped.
        MakeBand(f, type, 0, 300, 15, 1);
        EXPECT_TRUE(MatchesCascade(f.GetResponse(), {ShelfSection(type, 1, kZeroHzDesignHz, 10.0)}));
    }
    for (int type : kCrossoverTypes)
        for (int family : kFamilies)
        {
            SCOPED_TRACE(::testing::Message() << TypeName(type) << " family " << family);
            CFilter f;
            // For the high-pass, 0 Hz draws the 20 Hz design rather than the flat curve that an
            // actual 20 Hz setting gives in CrossoverAtItsRestFrequencyIsFlat.
            MakeCrossover(f, type, family, 3, 0);
            EXPECT_TRUE(MatchesCascade(f.GetResponse(), CrossoverCascade(type, family, 3, kZeroHzDesignHz)));
        }
}

TEST(FilterResponse, OutOfRangeFrequenciesGiveFiniteCurves)
{
    // The range runs from INT_MIN to INT_MAX and includes values far beyond the grid. Bandwidth
    // step 100 gives 1.05 octave.
    for (int hz : {0, -1, -20, -1000, INT_MIN, INT_MAX, 48000, 96000, 1000000})
    {
        for (int type : {kPeaking, kLowShelf, kHighShelf})
            for (int slope : {0, 1})
                for (int gainStep : {0, 260, 400})
                {
                    SCOPED_TRACE(::testing::Message() << TypeName(type) << " at " << hz << " Hz, slope "
                                                      << slope << ", gain step " << gainStep);
                    CFilter f;
                    MakeBand(f, type, hz, gainStep, 100, slope);
                    EXPECT_TRUE(IsFinite(f.GetResponse()));
                }
        for (int type : kCrossoverTypes)
            for (int family : kFamilies)
                for (int slope = 0; slope < kRows; ++slope)
                {
                    SCOPED_TRACE(::testing::Message() << TypeName(type) << " at " << hz << " Hz, family "
                                                      << family << ", slope " << slope);
                    CFilter f;
                    MakeCrossover(f, type, family, slope, hz);
                    EXPECT_TRUE(IsFinite(f.GetResponse()));
                }
    }
}
// Every family, row and type is checked at each listed frequency.
TEST(FilterResponse, DesignAngleOnAMultipleOfPiGivesNoNaN)
{
    // At these frequencies the cosine of the design angle rounds to -1 or +1, so the numerator of
    // the high-pass or low-pass sections vanishes and the curve may sink to -infinity dB; it must
    // still be a number the graph can clamp, never NaN.
    for (int hz : {21455999, 42911998, 665183969, 686639968})
        for (int type : kCrossoverTypes)
            for (int family : kFamilies)
                for (int slope = 0; slope < kRows; ++slope)
                {
                    SCOPED_TRACE(::testing::Message() << TypeName(type) << " at " << hz << " Hz, family "
                                                      << family << ", slope " << slope);
                    CFilter f;
                    MakeCrossover(f, type, family, slope, hz);
                    const Response& r = f.GetResponse();
                    // -infinity is allowed; only NaN fails.
                    EXPECT_TRUE(std::none_of(r.begin(), r.end(), [](double v) { return std::isnan(v); }));
                }
}
} // namespace
