// The four transfer functions and their derivatives, evaluated in double and stored as float.
//   0 Sigmoid  y = 1 / (1 + e^-a)          y' = y (1 - y)
//   1 Gaussian y = e^(-a^2)                y' = -2 a y
//   2 Tanh     t = tanh a, y = (t + 1) / 2 y' = (1 - t^2) / 2
//   3 Sech     y = 1 / cosh a              y' = -sinh(a) y^2   (0 and 0 when cosh overflows)
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "model/NetRecord.h"

namespace kova {

// Activation of net input a for code; also stores the derivative when deriv is not null.
// Returns false (and writes nothing) for a code outside 0 .. 3.
inline bool Activate(int32_t code, float a, float* y, float* deriv) {
  double x = a;
  switch (code) {
    case kSigmoid: {
      double v = 1.0 / (1.0 + std::exp(-x));
      *y = float(v);
      if (deriv) *deriv = float(v * (1.0 - v));
      return true;
    }
    case kGaussian: {
      double v = std::exp(-(x * x));
      *y = float(v);
      if (deriv) *deriv = float(-2.0 * x * v);
      return true;
    }
    case kTanh: {
      double t = std::tanh(x);
      *y = float((t + 1.0) * 0.5);
      if (deriv) *deriv = float((1.0 - t * t) * 0.5);
      return true;
    }
    case kSech: {
      double c = std::cosh(x);
      if (std::isinf(c)) {
        *y = 0.0f;
        if (deriv) *deriv = 0.0f;
        return true;
      }
      double v = 1.0 / c;
      *y = float(v);
      if (deriv) *deriv = float(-std::sinh(x) * v * v);
      return true;
    }
    default:
      return false;
  }
}

// The transfer functions as Activate computes them, in a shorter chain of dependent steps:
// Kova's own e^x, whose double may differ from the library's in the last bits, and a check
// that this difference cannot change either float; where it could (or |x| is large, or a
// result is below the normal floats, or NaN), they return false and write nothing.
//
// e^x for |x| < 80: x = h + l with h the nearest multiple of 2^-15 (adding 1.5 * 2^37 rounds
// to it) and |l| <= 2^-16 exact; e^h = e^m e^(j1/64) e^(j2/2048) e^(j3/32768) from four tables
// of correctly rounded doubles; e^l = 1 + l + l^2 / 2 (the remainder is below 2^-50). Each
// table entry, the products and the polynomial's roundings err by half an ulp at most. Over
// every float input the result lies within 10 ulp of the library's e^x, and v = 1 / (1 + e^-a)
// within 12 ulp of the library's v. The check asks for 256 ulp around v (and around the
// Gaussian's derivative) and 256 2^k around the sigmoid's derivative v (1 - v), with 2^k >= 1 /
// (1 - v): 1 - v is exact, but v's error is relative to v. About 1 % of the float inputs within
// the limits fall back: sigmoid inputs above about 16.6, where 1 - v is too small for that
// margin, and inputs so small that a result is below the normal floats.
namespace transfer_detail {

inline constexpr double kExpWhole[161] = {
    // e^m, m = -80 .. 80
    0x1.7fd974d372e45p-116, 0x1.04da4d1452919p-114, 0x1.62891f06b3450p-113, 0x1.e1dd273aa8a4ap-112,
    0x1.4775e0840bfddp-110, 0x1.bd109d9d94bdap-109, 0x1.2e73f53fba844p-107, 0x1.9b138170d6bfep-106,
    0x1.175af0cf60ec5p-104, 0x1.7baee1bffa80bp-103, 0x1.02057d1245cebp-101, 0x1.5eafffb34ba31p-100,
    0x1.dca23bae16424p-99,  0x1.43e7fc88b8056p-97,  0x1.b83bf23a9a9ebp-96,  0x1.2b2b8dd05b318p-94,
    0x1.969d47321e4ccp-93,  0x1.1452b7723aed2p-91,  0x1.778fe2497184cp-90,  0x1.fe7116182e9ccp-89,
    0x1.5ae191a99585ap-87,  0x1.d775d87da854dp-86,  0x1.4063f8cc8bb98p-84,  0x1.b374b315f87c1p-83,
    0x1.27ec458c65e3cp-81,  0x1.923372c67a074p-80,  0x1.1152eaeb73c08p-78,  0x1.737c5645114b5p-77,
    0x1.f8e6c24b5592ep-76,  0x1.571db733a9d61p-74,  0x1.d257d547e083fp-73,  0x1.3ce9b9de78f85p-71,
    0x1.aebabae3a41b5p-70,  0x1.24b6031b49bdap-68,  0x1.8dd5e1bb09d7ep-67,  0x1.0e5b73d1ff53dp-65,
    0x1.6f741de1748ecp-64,  0x1.f36bd37f42f3ep-63,  0x1.536452ee2f75cp-61,  0x1.cd480a1b74820p-60,
    0x1.39792499b1a24p-58,  0x1.aa0de4bf35b38p-57,  0x1.2188ad6ae3303p-55,  0x1.898471fca6055p-54,
    0x1.0b6c3afdde064p-52,  0x1.6b7719a59f0e0p-51,  0x1.ee001eed62aa0p-50,  0x1.4fb547c775da8p-48,
    0x1.c8464f7616468p-47,  0x1.36121e24d3bbap-45,  0x1.a56e0c2ac7f75p-44,  0x1.1e642baeb84a0p-42,
    0x1.853f01d6d53bap-41,  0x1.0885298767e9ap-39,  0x1.67852a7007e42p-38,  0x1.e8a37a45fc32ep-37,
    0x1.4c1078fe9228ap-35,  0x1.c3527e433fab1p-34,  0x1.32b48bf117da2p-32,  0x1.a0db0d0ddb3ecp-31,
    0x1.1b48655f37267p-29,  0x1.81056ff2c5772p-28,  0x1.05a628c699fa1p-26,  0x1.639e3175a689dp-25,
    0x1.e355bbaee85cbp-24,  0x1.4875ca227ec38p-22,  0x1.be6c6fdb01612p-21,  0x1.2f6053b981d98p-19,
    0x1.9c54c3b43bc8bp-18,  0x1.18354238f6764p-16,  0x1.7cd79b5647c9bp-15,  0x1.02cf22526545ap-13,
    0x1.5fc21041027adp-12,  0x1.de16b9c24a98fp-11,  0x1.44e51f113d4d6p-9,   0x1.b993fe00d5376p-8,
    0x1.2c155b8213cf4p-6,   0x1.97db0ccceb0afp-5,   0x1.152aaa3bf81ccp-3,   0x1.78b56362cef38p-2,
    0x1.0000000000000p+0,   0x1.5bf0a8b145769p+1,   0x1.d8e64b8d4ddaep+2,   0x1.415e5bf6fb106p+4,
    0x1.b4c902e273a58p+5,   0x1.28d389970338fp+7,   0x1.936dc5690c08fp+8,   0x1.122885aaeddaap+10,
    0x1.749ea7d470c6ep+11,  0x1.fa7157c470f82p+12,  0x1.5829dcf950560p+14,  0x1.d3c4488ee4f7fp+15,
    0x1.3de1654d37c9ap+17,  0x1.b00b5916ac955p+18,  0x1.259ac48bf05d7p+20,  0x1.8f0ccafad2a87p+21,
    0x1.0f2ebd0a80020p+23,  0x1.709348c0ea4f9p+24,  0x1.f4f22091940bdp+25,  0x1.546d8f9ed26e1p+27,
    0x1.ceb088b68e804p+28,  0x1.3a6e1fd9eecfdp+30,  0x1.ab5adb9c43600p+31,  0x1.226af33b1fdc1p+33,
    0x1.8ab7fb5475fb7p+34,  0x1.0c3d3920962c9p+36,  0x1.6c932696a6b5dp+37,  0x1.ef822f7f6731dp+38,
    0x1.50bba3796379ap+40,  0x1.c9aae4631c056p+41,  0x1.370470aec28edp+43,  0x1.a6b765d8cdf6dp+44,
    0x1.1f43fcc4b662cp+46,  0x1.866f34a725782p+47,  0x1.0953e2f3a1ef7p+49,  0x1.689e221bc8d5bp+50,
    0x1.ea215a1d20d76p+51,  0x1.4d13fbb1a001ap+53,  0x1.c4b334617cc67p+54,  0x1.33a43d282a519p+56,
    0x1.a220d397972ebp+57,  0x1.1c25c88df6862p+59,  0x1.8232558201159p+60,  0x1.0672a3c9eb871p+62,
    0x1.64b41c6d37832p+63,  0x1.e4cf766fe49bep+64,  0x1.49767bc0483e3p+66,  0x1.bfc951eb8bb76p+67,
    0x1.304d6aeca254bp+69,  0x1.9d97010884251p+70,  0x1.19103e4080b45p+72,  0x1.7e013cd114461p+73,
    0x1.03996528e074cp+75,  0x1.60d4f6fdac731p+76,  0x1.df8c5af17ba3bp+77,  0x1.45e3076d61699p+79,
    0x1.baed16a6e0da7p+80,  0x1.2cffdfebde1a1p+82,  0x1.9919cabefcb69p+83,  0x1.160345c9953e3p+85,
    0x1.79dbc9dc53c66p+86,  0x1.00c810d464097p+88,  0x1.5d009394c5c27p+89,  0x1.da57de8f107a8p+90,
    0x1.425982cf597cdp+92,  0x1.b61e5ca3a5e31p+93,  0x1.29bb825dfcf87p+95,  0x1.94a90db0d6fe2p+96,
    0x1.12fec759586fdp+98,  0x1.75c1dc469e3afp+99,  0x1.fbfd219c43b04p+100, 0x1.5936d44e1a146p+102,
    0x1.d531d8a7ee79cp+103, 0x1.3ed9d24a2d51bp+105, 0x1.b15cfe5b6e17bp+106, 0x1.268038c2c0e00p+108,
    0x1.9044a73545d48p+109, 0x1.1002ab6218b38p+111, 0x1.71b3540cbf921p+112, 0x1.f6799ea9c414ap+113,
    0x1.55779b984f3ebp+115,
};
inline constexpr double kExpSixtyFourths[64] = {
    // e^(j / 64), j = 0 .. 63
    0x1.0000000000000p+0, 0x1.04080ab55de39p+0, 0x1.08205601127edp+0, 0x1.0c49236829e8cp+0,
    0x1.1082b577d34edp+0, 0x1.14cd4fc989cd6p+0, 0x1.192937074e0cdp+0, 0x1.1d96b0eff0e79p+0,
    0x1.2216045b6f5cdp+0, 0x1.26a7793f60164p+0, 0x1.2b4b58b372c79p+0, 0x1.3001ecf601af7p+0,
    0x1.34cb8170b5835p+0, 0x1.39a862bd3c106p+0, 0x1.3e98deaa11dccp+0, 0x1.439d443f5f159p+0,
    0x1.48b5e3c3e8186p+0, 0x1.4de30ec211e60p+0, 0x1.5325180cfacf7p+0, 0x1.587c53c5a7af0p+0,
    0x1.5de9176045ff5p+0, 0x1.636bb9a983258p+0, 0x1.690492cbf9433p+0, 0x1.6eb3fc55b1e76p+0,
    0x1.747a513dbef6ap+0, 0x1.7a57ede9ea23ep+0, 0x1.804d30347b546p+0, 0x1.865a7772164c5p+0,
    0x1.8c802477b0010p+0, 0x1.92be99a09bf00p+0, 0x1.99163ad4b1dccp+0, 0x1.9f876d8e8c566p+0,
    0x1.a61298e1e069cp+0, 0x1.acb82581eee54p+0, 0x1.b3787dc80f95fp+0, 0x1.ba540dba56e56p+0,
    0x1.c14b431256446p+0, 0x1.c85e8d43f7cd0p+0, 0x1.cf8e5d84758a9p+0, 0x1.d6db26d16cd67p+0,
    0x1.de455df80e3c0p+0, 0x1.e5cd799c6a54ep+0, 0x1.ed73f240dc142p+0, 0x1.f539424d90f5ep+0,
    0x1.fd1de6182f8c9p+0, 0x1.02912df5ce72ap+1, 0x1.06a39207f0a09p+1, 0x1.0ac6606916501p+1,
    0x1.0ef9db467dcf8p+1, 0x1.133e45d82e952p+1, 0x1.1793e4652cc50p+1, 0x1.1bfafc47bda73p+1,
    0x1.2073d3f1bd518p+1, 0x1.24feb2f105cb8p+1, 0x1.299be1f3e7f1cp+1, 0x1.2e4baacdb6614p+1,
    0x1.330e587b62b28p+1, 0x1.37e437282d4eep+1, 0x1.3ccd9432682b4p+1, 0x1.41cabe304cb34p+1,
    0x1.46dc04f4e5338p+1, 0x1.4c01b9950a111p+1, 0x1.513c2e6c731d7p+1, 0x1.568bb722dd593p+1,
};

inline constexpr double kExpTwoThousandths[32] = {
    // e^(j / 2048), j = 0 .. 31
    0x1.0000000000000p+0, 0x1.0020020015560p+0, 0x1.00400800aab55p+0, 0x1.0060120240360p+0,
    0x1.0080200556001p+0, 0x1.00a0320a6c4b9p+0, 0x1.00c0481203608p+0, 0x1.00e0621c9b972p+0,
    0x1.0100802ab5577p+0, 0x1.0120a23cd119ep+0, 0x1.0140c8536f668p+0, 0x1.0160f26f10d5dp+0,
    0x1.0181209036103p+0, 0x1.01a152b75fce3p+0, 0x1.01c188e50ed86p+0, 0x1.01e1c319c4078p+0,
    0x1.0202015600446p+0, 0x1.0222439a4487ep+0, 0x1.024289e711db3p+0, 0x1.0262d43ce9577p+0,
    0x1.0283229c4c260p+0, 0x1.02a37505bb806p+0, 0x1.02c3cb79b8b02p+0, 0x1.02e425f8c50f2p+0,
    0x1.0304848362077p+0, 0x1.0324e71a11131p+0, 0x1.03454dbd53bc8p+0, 0x1.0365b86dab9e4p+0,
    0x1.0386272b9a630p+0, 0x1.03a699f7a1c5ep+0, 0x1.03c710d24391ep+0, 0x1.03e78bbc01a29p+0,
};
inline constexpr double kExpSmall[16] = {
    // e^(j / 32768), j = 0 .. 15
    0x1.0000000000000p+0, 0x1.0002000200015p+0, 0x1.00040008000abp+0, 0x1.0006001200240p+0,
    0x1.0008002000555p+0, 0x1.000a003200a6bp+0, 0x1.000c004801200p+0, 0x1.000e006201c96p+0,
    0x1.0010008002aabp+0, 0x1.001200a203cc1p+0, 0x1.001400c805357p+0, 0x1.001600f206eedp+0,
    0x1.0018012009003p+0, 0x1.001a01520b71ap+0, 0x1.001c01880e4b1p+0, 0x1.001e01c211948p+0,
};

inline constexpr int64_t kMargin = 256;  // double ulps

// e^(h + l) with i = 2^15 h, from the tables and the polynomial.
[[gnu::always_inline]] inline double ExpParts(int64_t i, double l) {
  // 2^15 h = 2^15 m + 512 j1 + 16 j2 + j3.
  const double scale = (kExpWhole[(i >> 15) + 80] * kExpSixtyFourths[(i >> 9) & 63]) *
                       (kExpTwoThousandths[(i >> 4) & 31] * kExpSmall[i & 15]);
  const double p = (1.0 + l) + (l * l) * 0.5;
  return scale * p;
}

[[gnu::always_inline]] inline double ExpNear(double x) {
  constexpr double kShift = 0x1.8p37;  // adding it rounds to a multiple of 2^-15
  const double z = x + kShift;
  const double h = z - kShift;
  return ExpParts(std::bit_cast<int64_t>(z) - std::bit_cast<int64_t>(kShift), x - h);
}

// e^-a for a float a, |a| < 80, the same value as ExpNear(-double(a)): h and l come from float
// steps on a itself (384 - a rounds to the same multiple of 2^-15, and l = -a - h is exact in
// float as in double), which start before a's conversion to double is done.
[[gnu::always_inline]] inline double ExpNearNeg(float a) {
  constexpr float kShift = 384.0f;  // 1.5 * 2^8: its float ulp is 2^-15
  const float z = kShift - a;
  const float h = z - kShift;
  const float l = -a - h;
  return ExpParts(int64_t(std::bit_cast<int32_t>(z) - std::bit_cast<int32_t>(kShift)), l);
}

// True when v (a double of a positive normal float value, 2^-125 or more) rounds to the same
// float as every double within kMargin 2^shift ulps of it: its low 29 bits (those a float
// drops) lie farther than that from 2^28, the midpoint between two floats. Integer steps only.
inline bool FarFromMidpoint(double v, int64_t shift) {
  constexpr uint64_t kLow = (uint64_t(1) << 29) - 1, kHalf = uint64_t(1) << 28;
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const uint64_t margin = uint64_t(kMargin) << shift;
  return (bits >= std::bit_cast<uint64_t>(0x1p-125)) &
         (((bits - (kHalf - margin)) & kLow) > 2 * margin);
}

// The k with 2^k >= 1 / w for w in (0, 1]: from w's exponent.
inline int64_t InverseLog2(double w) { return 1023 - int64_t(std::bit_cast<uint64_t>(w) >> 52); }

// True when every double within 2^-46 of v (positive, below 2) rounds to v's float: 256 2^k
// ulps with 2^k ulp(v) >= 2^-46, for v of 2^-21 or more.
inline bool FarFromMidpointAbsolute(double v) {
  const int64_t e = int64_t(std::bit_cast<uint64_t>(v) >> 52) - 1023;
  const int64_t k = -2 - e < 0 ? 0 : -2 - e;
  return (k <= 19) & FarFromMidpoint(v, k & 31);
}

}  // namespace transfer_detail

[[gnu::always_inline]] inline bool SigmoidNear(float a, float* y, float* deriv) {
  using namespace transfer_detail;
  if (!(std::fabs(a) < 80.0f)) return false;
  const double v = 1.0 / (1.0 + ExpNearNeg(a));
  const double w = 1.0 - v;
  const double d = v * w;
  const int64_t k = InverseLog2(w);
  if (!(int(FarFromMidpoint(v, 0)) & int(k <= 16) & int(FarFromMidpoint(d, k & 31)))) return false;
  *y = float(v);
  *deriv = float(d);
  return true;
}

[[gnu::always_inline]] inline bool GaussianNear(float a, float* y, float* deriv) {
  using namespace transfer_detail;
  const double x = a;
  const double q = x * x;  // exact: x has 24 bits
  if (!(q < 80.0)) return false;
  const double v = ExpNear(-q);
  const double d = -2.0 * x * v;
  if (!(int(FarFromMidpoint(v, 0)) & int(FarFromMidpoint(std::fabs(d), 0)))) return false;
  *y = float(v);
  *deriv = float(d);
  return true;
}

// The tanh form: t = 1 - 2 / (e^2a + 1) lies within 2^-47 of the library's tanh a (the
// division's result is below 2, its relative error that of the exponential; measured over
// every 101st float: 2^-50.4), so y = (t + 1) / 2 and y' = (1 - t^2) / 2 lie within 2^-47 of the
// library's; the check asks for 2^-46 around both (they fall back below 2^-21: |a| above about
// 7.6).
[[gnu::always_inline]] inline bool TanhNear(float a, float* y, float* deriv) {
  using namespace transfer_detail;
  const double x = a;
  if (!(std::fabs(x) < 40.0)) return false;
  const double t = 1.0 - 2.0 / (ExpNear(2.0 * x) + 1.0);
  const double v = (t + 1.0) * 0.5;
  const double d = (1.0 - t * t) * 0.5;
  if (!(int(FarFromMidpointAbsolute(v)) & int(FarFromMidpointAbsolute(d)))) return false;
  *y = float(v);
  *deriv = float(d);
  return true;
}

// The sech form: with E = e^|a| and E2 = e^2|a|, r = 1 / (E2 + 1), y = 2 E r and y' = -sign(a)
// (E2 - 1) r y (sinh |a| y^2). Measured over every 101st float, y lies within 12 ulp of the
// library's and y' within 15 2^k ulp, with 2^k >= 1 / (E2 - 1) (E2 - 1 carries the error of E2);
// the check asks for 256 and 256 2^(k+1) (it falls back for |a| above 40 or below about 2^-20).
[[gnu::always_inline]] inline bool SechNear(float a, float* y, float* deriv) {
  using namespace transfer_detail;
  const double x = std::fabs(double(a));
  if (!(x < 40.0)) return false;
  const double e = ExpNear(x), e2 = ExpNear(2.0 * x);
  const double r = 1.0 / (e2 + 1.0);
  const double v = (2.0 * e) * r;
  const double w = e2 - 1.0;
  const double m = (w * r) * v;
  const int64_t k = (InverseLog2(w) < 0 ? 0 : InverseLog2(w)) + 1;
  if (!(int(FarFromMidpoint(v, 0)) & int(k <= 19) & int(FarFromMidpoint(m, k & 31)))) return false;
  *y = float(v);
  *deriv = float(a < 0 ? m : -m);
  return true;
}

// Activate, not inlined: the rare way of the forms above.
void ActivateCalled(int32_t code, float a, float* y, float* deriv);

// Activate with a derivative, by the forms above where their check allows: the same floats.
template <int32_t kCode>
[[gnu::always_inline]] inline void ActivateNear(float a, float* y, float* deriv) {
  if constexpr (kCode == kSigmoid) {
    if (SigmoidNear(a, y, deriv)) return;
  } else if constexpr (kCode == kGaussian) {
    if (GaussianNear(a, y, deriv)) return;
  } else if constexpr (kCode == kTanh) {
    if (TanhNear(a, y, deriv)) return;
  } else if constexpr (kCode == kSech) {
    if (SechNear(a, y, deriv)) return;
  }
  ActivateCalled(kCode, a, y, deriv);
}

// The same for a code known only when running: the sigmoid's form inline, the others (and
// every fallback) in one call.
void ActivateNearCalled(int32_t code, float a, float* y, float* deriv);
[[gnu::always_inline]] inline void ActivateNear(int32_t code, float a, float* y, float* deriv) {
  if (code == kSigmoid && SigmoidNear(a, y, deriv)) return;
  ActivateNearCalled(code, a, y, deriv);
}

// "Sigmoid", "Gaussian", "Tanh", "Sech"; "" for other codes.
const char* TransFuncName(int32_t code);
// The name of layer 1's function when every layer 1 .. nLayers-1 has it, else "Hybrid".
std::string TransSummary(const NetRecord& net);

}  // namespace kova
