// The reader of SVG path data: one pass over the text straight into the graphics path.
#include "html/controls/svg/svg_path_data.h"

#include "html/controls/svg/svg_arc.h"
#include "platform/graphics/path.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

double Limited(double v)
{
    return std::clamp(v, -SVGCoordinateLimit, SVGCoordinateLimit);
}

// Powers of ten for the exponents a float can use, and a little beyond.
double PowerOfTen(int32_t e)
{
    static const auto table = [] {
        std::array<double, 2 * 400 + 1> t{};
        for (int32_t i = 0; i < int32_t(t.size()); ++i)
            t[i] = std::pow(10.0, i - 400);
        return t;
    }();
    return table[std::clamp(e, -400, 400) + 400];
}

class TPathReader
{
public:
    TPathReader(QStringView Data, TGPGraphicsPath& Path)
        : p(reinterpret_cast<const char16_t*>(Data.data())), end(p + Data.size()), fPath(Path)
    {
    }

    void Run();

private:
    // Blanks and one comma, then blanks again.
    void SkipSeparators()
    {
        while (p < end && *p <= u' ')
            ++p;
        if (p < end && *p == u',') {
            ++p;
            while (p < end && *p <= u' ')
                ++p;
        }
    }

    // A number at the cursor: an optional sign, digits with an optional fraction (or a
    // fraction alone), an optional exponent. False, and the cursor unmoved, when no
    // digit is there. The value is held within the float range.
    bool ReadNumber(double& v)
    {
        const char16_t* q = p;
        bool negative = false;
        if (q < end && (*q == u'-' || *q == u'+'))
            negative = *q++ == u'-';
        uint64_t mantissa = 0;
        int32_t scale = 0; // the power of ten the mantissa is short of
        bool digits = false;
        for (; q < end && IsDigit(*q); ++q, digits = true) {
            if (mantissa < 100000000000000000ull)
                mantissa = mantissa * 10 + (*q - u'0');
            else
                ++scale; // digits past what a double holds only count their place
        }
        if (q + 1 < end && *q == u'.' && IsDigit(q[1])) {
            for (++q; q < end && IsDigit(*q); ++q, digits = true) {
                if (mantissa < 100000000000000000ull) {
                    mantissa = mantissa * 10 + (*q - u'0');
                    --scale;
                }
            }
        }
        if (!digits)
            return false;
        // The exponent is only one when digits follow the "e" (and its sign).
        if (q < end && (*q == u'e' || *q == u'E')) {
            const char16_t* e = q + 1;
            bool expNegative = false;
            if (e < end && (*e == u'-' || *e == u'+'))
                expNegative = *e++ == u'-';
            if (e < end && IsDigit(*e)) {
                int32_t exponent = 0;
                for (; e < end && IsDigit(*e); ++e)
                    exponent = std::min(exponent * 10 + (*e - u'0'), 100000);
                scale += expNegative ? -exponent : exponent;
                q = e;
            }
        }
        double value = mantissa == 0 ? 0.0 : double(mantissa) * PowerOfTen(scale);
        value = std::min(value, double(FLT_MAX));
        v = negative ? -value : value;
        p = q;
        return true;
    }

    // The next number of the command's arguments; false (v = 0) when none follows.
    bool Next(double& v)
    {
        SkipSeparators();
        if (ReadNumber(v))
            return true;
        v = 0;
        return false;
    }

    // An arc flag: one character, so that flags may be written together ("0110").
    int32_t Flag()
    {
        SkipSeparators();
        if (p < end && IsDigit(*p))
            return *p++ != u'0' ? 1 : 0;
        return 0;
    }

    void LineTo(double x, double y)
    {
        x = Limited(x);
        y = Limited(y);
        fPath.AddLine(float(cx), float(cy), float(x), float(y));
        cx = x;
        cy = y;
    }

    void Execute(double v);
    void Curve(double v, bool Relative, bool Smooth);

    const char16_t* p;
    const char16_t* end;
    TGPGraphicsPath& fPath;
    char16_t cmd = 0;
    double cx = 0, cy = 0;         // the current point
    double sx = 0, sy = 0;         // where the last move put the pen: Z returns there
    double qx = 0, qy = 0;         // the second control point of the last curve
    bool afterCurve = false;       // the previous segment was a curve
};

void TPathReader::Run()
{
    while (p < end) {
        const char16_t ch = *p;
        if (IsLetter(ch)) {
            ++p;
            cmd = ch;
            if (cmd == u'Z' || cmd == u'z') {
                fPath.CloseFigure();
                cx = sx;
                cy = sy;
            }
            if (cmd != u'C' && cmd != u'c' && cmd != u'S' && cmd != u's')
                afterCurve = false;
            continue;
        }
        if (ch == u'-' || ch == u'.' || ch == u'+' || IsDigit(ch)) {
            double v;
            if (!ReadNumber(v)) {
                ++p; // a sign or point that starts no number separates like a blank
                continue;
            }
            Execute(v);
            continue;
        }
        ++p; // blanks, commas and every other character separate
    }
}

void TPathReader::Execute(double v)
{
    double y = 0;
    switch (cmd) {
    case u'M':
    case u'm': {
        Next(y);
        const bool relative = cmd == u'm';
        cx = sx = Limited(relative ? cx + v : v);
        cy = sy = Limited(relative ? cy + y : y);
        cmd = relative ? u'l' : u'L';
        afterCurve = false;
        break;
    }
    case u'L':
        Next(y);
        LineTo(v, y);
        break;
    case u'l':
        Next(y);
        LineTo(cx + v, cy + y);
        break;
    case u'H':
        LineTo(v, cy);
        break;
    case u'h':
        LineTo(cx + v, cy);
        break;
    case u'V':
        LineTo(cx, v);
        break;
    case u'v':
        LineTo(cx, cy + v);
        break;
    case u'C':
    case u'c':
        Curve(v, cmd == u'c', false);
        return;
    case u'S':
    case u's':
        Curve(v, cmd == u's', true);
        return;
    case u'A':
    case u'a': {
        double ry, rotation, x;
        Next(ry);
        Next(rotation);
        const int32_t largeArc = Flag();
        const int32_t sweep = Flag();
        Next(x);
        Next(y);
        if (cmd == u'a') {
            x += cx;
            y += cy;
        }
        x = Limited(x);
        y = Limited(y);
        // A degenerate arc adds nothing; the pen moves to its end all the same.
        AddSVGArc(fPath, cx, cy, x, y, v, ry, rotation, largeArc, sweep);
        cx = x;
        cy = y;
        break;
    }
    default:
        break; // numbers of unknown commands, before the first one and after Z
    }
    afterCurve = false;
}

// One cubic segment: C takes both control points, S reflects the previous curve's
// second control point through the current point (none before it: the current point).
// Relative points count from the segment's start.
void TPathReader::Curve(double v, bool Relative, bool Smooth)
{
    double pts[6];
    int32_t n = 0;
    if (Smooth) {
        pts[0] = afterCurve ? 2 * cx - qx : cx;
        pts[1] = afterCurve ? 2 * cy - qy : cy;
        n = 2;
    }
    pts[n++] = Relative ? cx + v : v;
    double y;
    Next(y);
    pts[n++] = Relative ? cy + y : y;
    while (n < 6) {
        double x;
        if (!Next(x)) {
            afterCurve = false; // an unfinished curve is dropped
            return;
        }
        Next(y);
        pts[n++] = Relative ? cx + x : x;
        pts[n++] = Relative ? cy + y : y;
    }
    for (double& c : pts)
        c = Limited(c);
    fPath.AddBezier({float(cx), float(cy)}, {float(pts[0]), float(pts[1])}, {float(pts[2]), float(pts[3])},
                    {float(pts[4]), float(pts[5])});
    qx = pts[2];
    qy = pts[3];
    cx = pts[4];
    cy = pts[5];
    afterCurve = true;
}

} // namespace

void ReadSVGPath(QStringView Data, TGPGraphicsPath& Path)
{
    TPathReader(Data, Path).Run();
}
