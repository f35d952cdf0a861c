// The response of every filter kind: digital biquad sections at 96 kHz evaluated at the points of
// g_FreqTable. The constants are the device program's own, as written, so that the curves drawn
// here match the ones installers know.

#include "Filter.h"

#include "ParameterRanges.h"
#include "Tables.h"

#include <cmath>
#include <cstddef>

namespace
{
constexpr double kDesignAngle = 6.544985e-05; // 2 pi / 96000 as the device program rounds it
// Evaluation takes its angle from this 2π value, while design uses kDesignAngle. Both values are
// kept as given so the curves match.
constexpr double kEvalTwoPi = 6.2831852;
constexpr double kSampleRate = 96000.0;
constexpr double kLn2 = 0.69314718;

// a0 to a2 are the denominator coefficients and b0 to b2 the numerator's. An identity section adds
// 0 dB and is skipped; a design function clears the flag when it fills the section.
struct Section
{
    double a0 = 1, a1 = 0, a2 = 0, b0 = 1, b1 = 0, b2 = 0;
    bool identity = true;
};

struct TablePhase
{
    std::array<double, kFreqPoints> cosW;
    std::array<double, kFreqPoints> sinW;
};

// cos w and sin w of every table point: the same for every filter, so computed once.
const TablePhase& Phase()
{
    // The static local is built once, on first use, and C++ makes that initialisation thread-safe.
    static const TablePhase phase = []
    {
        TablePhase p{};
        for (std::size_t i = 0; i < kFreqPoints; ++i)
        {
            const double w = kEvalTwoPi * g_FreqTable[i] / kSampleRate;
            p.cosW[i] = std::cos(w);
            p.sinW[i] = std::sin(w);
        }
        return p;
    }();
    return phase;
}

double ZeroAsTiny(double a0)
{
    // Evaluate divides every coefficient by a0, so a zero a0 is replaced by a tiny value.
    return a0 == 0.0 ? 1e-10 : a0;
}

// A cascade multiplies magnitudes, so each section's dB are added. Multiplying numerator and
// denominator by e^{jw} leaves the magnitude as it is. It also turns b0 + b1 e^{-jw} + b2 e^{-2jw}
// into the real part (b0 + b2) cos w + b1 and the imaginary part (b0 - b2) sin w, with the same
// for the denominator.
void Evaluate(const Section* sections, int count, std::array<double, kFreqPoints>& response)
{
    response.fill(0.0);
    const TablePhase& phase = Phase();
    for (int k = 0; k < count; ++k)
    {
        const Section& s = sections[k];
        if (s.identity)
            continue;
        const double a1 = s.a1 / s.a0, a2 = s.a2 / s.a0;
        const double b0 = s.b0 / s.a0, b1 = s.b1 / s.a0, b2 = s.b2 / s.a0;
        for (std::size_t i = 0; i < kFreqPoints; ++i)
        {
            const double c = phase.cosW[i], sn = phase.sinW[i];
            const double reN = (b0 + b2) * c + b1, imN = (b0 - b2) * sn;
            const double reD = (1.0 + a2) * c + a1, imD = (1.0 - a2) * sn;
            response[i] += 20.0 * std::log10(std::sqrt((reN * reN + imN * imN) / (reD * reD + imD * imD)));
        }
    }
}

double DesignFrequency(int hz)
{
    // Follows the frequency rule: 0 or less is designed at 20 Hz.
    return hz > 0 ? static_cast<double>(hz) : 20.0;
}

// ---- Crossover tables ---------------------------------------------------------------------------
// Row n is the slope code: 6 x (n + 1) dB/oct. k is 1 / (2 Q) of each second-order section, or the
// first-order coefficient of section 0 in the odd-order rows 0, 2, 4, 6.
using Row = std::array<double, 4>;
constexpr int kRows = 8;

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

constexpr std::array<Row, kRows> kButterworthLowPass{{
    {1, 0, 0, 0},
    {0.70422535, 0, 0, 0},
    {1, 0.5, 0, 0},
    {0.92592593, 0.38167939, 0, 0},
    {1, 0.8064616129, 0.3086417953, 0},
    {0.96153846, 0.70422535211, 0.2590673575, 0},
    {1, 0.90909090909, 0.625, 0.2222222222},
    {0.98039216, 0.83333333, 0.55555556, 0.1953125},
}};

// The device program's high-pass 48 dB/oct Butterworth row differs in its first value.
constexpr std::array<Row, kRows> kButterworthHighPass = []
{
    auto rows = kButterworthLowPass;
    rows[7][0] = 0.98039126;
    return rows;
}();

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
// A Bessel filter is designed at its target frequency divided by the divisor of its row.
constexpr std::array<double, kRows> kBesselHighPassDivisor{
    1, 1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442, 1.5554981442, 1.5554981442, 1.679120141};

// Low-pass Bessel rows 1..7: analog prototype sections 1 / (q s^2 + p s + 1).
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
// A q of 0 makes a section first-order, and a p of 0 leaves the section out.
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
constexpr std::array<double, kRows> kBesselLowPassDivisor{1, 1.3616541287, 1.75567236868, 2.1139176749, 1, 1,
                                                          1, 3.17961723751};

// The row a slope code selects, or -1 for a flat (or unknown) slope. The input and effect
// filters know only 12 and 24 dB/oct (codes 1 and 2 of their slope set); they take the rows of
// those slopes.
int CrossoverRow(int slopeSet, int slope)
{
    // With slope set 1, slope 2 selects row 3 (24 dB/oct). kSlopeOff and codes out of range give
    // -1.
    if (slopeSet == 1)
        return slope == 1 ? 1 : slope == 2 ? 3 : -1;
    return slope >= 0 && slope < kRows ? slope : -1;
}

// Sections with a k of 0 stay identity. In the even rows 0, 2, 4 and 6, section 0 is a first-order
// bilinear section with K = tan(w0 / 2). Every other section is second-order with alpha = sin w0 ×
// k, which with k = 1 / (2Q) is sin w0 / (2Q).
void DesignFromK(const Row& k, int row, bool highPass, double c, double s, double K, Section* sections)
{
    for (int i = 0; i < 4; ++i)
    {
        Section& sec = sections[i];
        const double ki = k[static_cast<std::size_t>(i)];
        if (ki == 0.0)
            continue;
        sec.identity = false;
        if (i == 0 && row % 2 == 0)
        {
            sec.a2 = sec.b2 = 0.0;
            if (highPass)
            {
                sec.a0 = ZeroAsTiny(ki * K + 1.0);
                sec.a1 = ki * K - 1.0;
                sec.b0 = 1.0;
                sec.b1 = -1.0;
            }
            else
            {
                sec.a0 = ZeroAsTiny(K + ki);
                sec.a1 = K - ki;
                sec.b0 = K;
                sec.b1 = K;
            }
            continue;
        }
        const double alpha = s * ki;
        sec.a0 = ZeroAsTiny(1.0 + alpha);
        sec.a1 = -2.0 * c;
        sec.a2 = 1.0 - alpha;
        if (highPass)
        {
            sec.b0 = (1.0 + c) / 2.0;
            sec.b1 = -(1.0 + c);
            sec.b2 = (1.0 + c) / 2.0;
        }
        else
        {
            sec.b0 = (1.0 - c) / 2.0;
            sec.b1 = 1.0 - c;
            sec.b2 = (1.0 - c) / 2.0;
        }
    }
}

// This is the bilinear transform of the prototype with s = (1 - z^-1) / (K (1 + z^-1)).
// Multiplying through by K² (1 + z^-1)² gives a0 = q + pK + K², a1 = 2K² - 2q, a2 = q - pK + K²,
// and the numerator K² (1 + 2z^-1 + z^-2).
void DesignBesselLowPass(int row, double K, Section* sections)
{
    for (std::size_t i = 0; i < 4; ++i)
    {
        const double p = kBesselLowPassP[static_cast<std::size_t>(row)][i];
        const double q = kBesselLowPassQ[static_cast<std::size_t>(row)][i];
        if (p == 0.0)
            continue;
        Section& sec = sections[i];
        sec.identity = false;
        if (q == 0.0)
        {
            sec.a0 = ZeroAsTiny(K + p);
            sec.a1 = K - p;
            sec.a2 = 0.0;
            sec.b0 = K;
            sec.b1 = K;
            sec.b2 = 0.0;
            continue;
        }
        sec.a0 = ZeroAsTiny(p * K + K * K + q);
        sec.a1 = 2.0 * K * K - 2.0 * q;
        sec.a2 = K * K - p * K + q;
        sec.b0 = K * K;
        sec.b1 = 2.0 * K * K;
        sec.b2 = K * K;
    }
}
} // namespace

void CFilter::SetFlat()
{
    // Only the response is cleared; the outline's y values are refreshed by UpdateResponse.
    m_Response.fill(0.0);
}

void CFilter::UpdateResponse()
{
    ++m_ResponseCount;
    m_ResponseStale = false;
    switch (m_Type)
    {
    case kPeaking:
        if (IsOff())
            SetFlat();
        else
            CalcPeakingResponse();
        break;
    case kLowShelf:
    case kHighShelf:
        if (IsOff())
            SetFlat();
        else
            CalcShelfResponse();
        break;
    case kHighPass:
        // A high-pass filter at the lowest frequency, or one with its slope off, passes everything
        // and is drawn flat. The same holds for a low-pass filter at the highest frequency.
        if (GetFrequency() == kLowestFrequencyHz || m_Slope == kSlopeOff)
            SetFlat();
        else
            CalcHighPassResponse();
        break;
    case kLowPass:
        if (GetFrequency() == kHighestFrequencyHz || m_Slope == kSlopeOff)
            SetFlat();
        else
            CalcLowPassResponse();
        break;
    default:
        SetFlat();
        break;
    }
    // Outline point i + 1 follows response point i; the two end points keep the 0 dB line set by
    // SetGraphRect.
    for (std::size_t i = 0; i < kFreqPoints; ++i)
        m_Outline[i + 1].y = GainToStep(m_Response[i], m_GraphHeight) + kPlotTop;
}

void CFilter::CalcPeakingResponse()
{
    // Peaking bands are designed on the table frequency nearest their target.
    const double f0 =
        g_FreqTable[static_cast<std::size_t>(FreqToTableIndex(DesignFrequency(GetFrequency())))];
    const double w0 = f0 * kDesignAngle;
    // A = 10^(gain / 40), so the response at w0, A², equals the gain: +6 dB gives an A of about
    // 1.41.
    const double A = std::pow(10.0, m_Gain / 40.0);
    const double s = std::sin(w0);
    const double alpha = s * std::sinh(kLn2 * m_Bandwidth * w0 / s);
    Section sec;
    sec.identity = false;
    sec.b0 = 1.0 + alpha * A;
    sec.b1 = -2.0 * std::cos(w0);
    sec.b2 = 1.0 - alpha * A;
    sec.a0 = 1.0 + alpha / A;
    sec.a1 = -2.0 * std::cos(w0);
    sec.a2 = 1.0 - alpha / A;
    Evaluate(&sec, 1, m_Response);
}

void CFilter::CalcShelfResponse()
{
    double m, S;
    // Slope codes 0 and 1 each select a multiplier of the design frequency, which differs between
    // the low and the high shelf, and a shelf slope S. Any other code gives a flat curve.
    if (m_Slope == 0)
    {
        m = m_Type == kLowShelf ? 2.0 : 0.4545454546;
        S = 0.5;
    }
    else if (m_Slope == 1)
    {
        m = m_Type == kLowShelf ? 1.2727272727 : 0.76923076923;
        S = 1.3;
    }
    else
    {
        SetFlat();
        return;
    }
    if (m_Gain == 0.0)
    {
        SetFlat();
        return;
    }
    const double w0 = DesignFrequency(GetFrequency()) * kDesignAngle * m;
    const double A = std::pow(10.0, m_Gain / 40.0);
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / S - 1.0) + 2.0);
    const double r = 2.0 * std::sqrt(A) * alpha;
    Section sec;
    sec.identity = false;
    if (m_Type == kLowShelf)
    {
        sec.a0 = (A + 1) + (A - 1) * c + r;
        sec.a1 = -2.0 * ((A - 1) + (A + 1) * c);
        sec.a2 = (A + 1) + (A - 1) * c - r;
        sec.b0 = A * ((A + 1) - (A - 1) * c + r);
        sec.b1 = 2.0 * A * ((A - 1) - (A + 1) * c);
        sec.b2 = A * ((A + 1) - (A - 1) * c - r);
    }
    else
    {
        sec.a0 = (A + 1) - (A - 1) * c + r;
        sec.a1 = 2.0 * ((A - 1) - (A + 1) * c);
        sec.a2 = (A + 1) - (A - 1) * c - r;
        sec.b0 = A * ((A + 1) + (A - 1) * c + r);
        sec.b1 = -2.0 * A * ((A - 1) + (A + 1) * c);
        sec.b2 = A * ((A + 1) + (A - 1) * c - r);
    }
    Evaluate(&sec, 1, m_Response);
}

void CFilter::CalcHighPassResponse()
{
    CalcCrossoverResponse(true);
}

void CFilter::CalcLowPassResponse()
{
    CalcCrossoverResponse(false);
}

void CFilter::CalcCrossoverResponse(bool highPass)
{
    const int row = CrossoverRow(m_SlopeSet, m_Slope);
    if (row < 0 || m_Family < kLinkwitzRiley || m_Family > kButterworth)
    {
        SetFlat();
        return;
    }
    const auto r = static_cast<std::size_t>(row);
    double fc = DesignFrequency(GetFrequency());
    // A low-pass Bessel filter of row 0 falls through to the last branch and takes the first-order
    // row 0 of the high-pass Bessel table.
    if (m_Family == kBessel)
        fc /= highPass ? kBesselHighPassDivisor[r] : kBesselLowPassDivisor[r];
    const double w0 = fc * kDesignAngle;
    const double c = std::cos(w0), s = std::sin(w0), K = std::tan(w0 / 2.0);

    Section sections[4];
    if (m_Family == kBessel && !highPass && row >= 1)
        DesignBesselLowPass(row, K, sections);
    else if (m_Family == kLinkwitzRiley)
        DesignFromK(kLinkwitzRileyRows[r], row, highPass, c, s, K, sections);
    else if (m_Family == kButterworth)
        DesignFromK(highPass ? kButterworthHighPass[r] : kButterworthLowPass[r], row, highPass, c, s, K,
                    sections);
    else
        DesignFromK(kBesselHighPass[r], row, highPass, c, s, K, sections);
    // All four sections are evaluated; those left as identity add nothing.
    Evaluate(sections, 4, m_Response);
}
