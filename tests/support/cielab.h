// cielab.h -- colours of the game palette in CIELAB (D65), as the eye sees them, and the
// differences between them, for the tests that judge the art.
#pragma once
#include <allegro.h>
#include <cmath>

struct Lab {  // L* from 0 (black) to 100 (white); a* green to red; b* blue to yellow
   double l, a, b;
};

inline double linear_light(int six_bit)
{
   double v = six_bit / 63.0;
   return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double lab_f(double t)
{
   return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

inline Lab lab_of(const RGB &c)
{
   double r = linear_light(c.r), g = linear_light(c.g), b = linear_light(c.b);
   double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
   double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
   double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
   double fx = lab_f(x), fy = lab_f(y), fz = lab_f(z);
   return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

inline double chroma(const Lab &c)
{
   return std::hypot(c.a, c.b);
}

inline double hue_degrees(double a, double b)
{
   const double h = std::atan2(b, a) * 180.0 / M_PI;
   return h < 0.0 ? h + 360.0 : h;
}

// CIEDE2000, the colour difference that weighs lightness, chroma and hue as the eye does across
// the whole gamut: CIE 1976 overstates the differences between saturated colours, so two vivid
// purples that the eye barely tells apart can stand 30 apart in it. About 1 is just noticeable.
inline double delta_e_2000(const Lab &p, const Lab &q)
{
   auto rad = [](double degrees) { return degrees * M_PI / 180.0; };
   const double mean_c = (chroma(p) + chroma(q)) / 2.0;
   const double c7 = std::pow(mean_c, 7.0);
   const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
   const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
   const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
   const double h1 = c1 == 0.0 ? 0.0 : hue_degrees(a1, p.b);
   const double h2 = c2 == 0.0 ? 0.0 : hue_degrees(a2, q.b);
   double dh = 0.0, mean_h = h1 + h2;
   if (c1 * c2 != 0.0) {
      dh = h2 - h1;
      dh += dh > 180.0 ? -360.0 : dh < -180.0 ? 360.0 : 0.0;
      mean_h = std::abs(h1 - h2) <= 180.0 ? (h1 + h2) / 2.0
               : h1 + h2 < 360.0          ? (h1 + h2 + 360.0) / 2.0
                                          : (h1 + h2 - 360.0) / 2.0;
   }
   const double dl = q.l - p.l, dc = c2 - c1;
   const double dhh = 2.0 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2.0));
   const double mean_l = (p.l + q.l) / 2.0, mean_cc = (c1 + c2) / 2.0;
   const double t = 1.0 - 0.17 * std::cos(rad(mean_h - 30.0)) + 0.24 * std::cos(rad(2.0 * mean_h)) +
                    0.32 * std::cos(rad(3.0 * mean_h + 6.0)) -
                    0.20 * std::cos(rad(4.0 * mean_h - 63.0));
   const double sl = 1.0 + 0.015 * (mean_l - 50.0) * (mean_l - 50.0) /
                              std::sqrt(20.0 + (mean_l - 50.0) * (mean_l - 50.0));
   const double sc = 1.0 + 0.045 * mean_cc, sh = 1.0 + 0.015 * mean_cc * t;
   const double cc7 = std::pow(mean_cc, 7.0);
   const double rt = -2.0 * std::sqrt(cc7 / (cc7 + std::pow(25.0, 7.0))) *
                     std::sin(rad(60.0 * std::exp(-std::pow((mean_h - 275.0) / 25.0, 2.0))));
   return std::sqrt((dl / sl) * (dl / sl) + (dc / sc) * (dc / sc) + (dhh / sh) * (dhh / sh) +
                    rt * (dc / sc) * (dhh / sh));
}
