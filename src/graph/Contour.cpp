// Contour generation: the tie rule, the triangles of each cell and their cutting into bands.
#include "graph/Contour.h"

#include <new>

#include "graph/Palette.h"

namespace kova {
namespace {

struct Vertex {
  float x = 0, y = 0, z = 0;
};

struct Crossing {
  float x = 0, y = 0;
};

// The point of level L on the edge from p to q, all in float.
Crossing Cross(const Vertex& p, const Vertex& q, float L) {
  const float t = (L - p.z) / (q.z - p.z);
  return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

class PolygonMaker {
 public:
  explicit PolygonMaker(int band) { poly_.Band = band; }
  PolygonMaker& Add(float x, float y) {
    poly_.X[poly_.nVertices] = x;
    poly_.Y[poly_.nVertices] = y;
    ++poly_.nVertices;
    return *this;
  }
  PolygonMaker& Add(const Vertex& v) { return Add(v.x, v.y); }
  PolygonMaker& Add(const Crossing& c) { return Add(c.x, c.y); }
  const ContourPolygon& Done() const { return poly_; }

 private:
  ContourPolygon poly_;
};

// Moves z[b] up by e when it equals z[a].
void Untie(float* Z, int a, int b, float e) {
  if (Z[a] == Z[b]) Z[b] = Z[b] + e;
}

// The tie rule of one cell; the corners are entries c0 .. c3 of Z.
void UntieCell(float* Z, int c0, int c1, int c2, int c3, float e) {
  Untie(Z, c0, c1, e);
  Untie(Z, c0, c2, e);
  Untie(Z, c1, c2, e);
  Untie(Z, c3, c1, e);
  Untie(Z, c3, c2, e);
  Untie(Z, c1, c2, e);
}

// Cuts the triangle v[0], v[1], v[2]; false when it cannot be cut consistently.
bool CutTriangle(const Vertex (&v)[3], const float* levels, int n,
                 std::vector<ContourPolygon>& out) {
  int lo = 0, hi = 0;
  for (int i = 1; i < 3; ++i) {
    if (v[i].z < v[lo].z) lo = i;
    if (v[i].z > v[hi].z) hi = i;
  }
  const int blo = BandOf(v[lo].z, levels, n), bhi = BandOf(v[hi].z, levels, n);
  const int m = bhi - blo + 1;
  if (m < 1) return false;
  if (m == 1) {
    out.push_back(PolygonMaker(blo).Add(v[0]).Add(v[1]).Add(v[2]).Done());
    return true;
  }
  const Vertex &L = v[lo], &M = v[3 - lo - hi], &H = v[hi];
  std::vector<Crossing> A(m), B(m);  // entries 1 .. m - 1
  int shortPoints = 0, firstAbove = 0;
  for (int k = 1; k < m; ++k) {
    const float level = levels[blo + k];
    A[k] = Cross(L, H, level);
    if (level <= M.z) {
      B[k] = Cross(L, M, level);
      ++shortPoints;
    } else if (level > M.z) {
      B[k] = Cross(M, H, level);
      ++shortPoints;
      if (firstAbove == 0) firstAbove = k;
    }
  }
  if (shortPoints != m - 1) return false;

  PolygonMaker first(blo);
  first.Add(L).Add(A[1]).Add(B[1]);
  if (firstAbove == 1) first.Add(M);
  out.push_back(first.Done());
  for (int k = 2; k < m; ++k) {
    PolygonMaker band(blo + k - 1);
    band.Add(B[k - 1]).Add(A[k - 1]).Add(A[k]).Add(B[k]);
    if (firstAbove == k) band.Add(M);
    out.push_back(band.Done());
  }
  PolygonMaker top(bhi);
  top.Add(B[m - 1]).Add(A[m - 1]).Add(H);
  if (firstAbove == 0) top.Add(M);
  out.push_back(top.Done());
  return true;
}

}  // namespace

int GenerateContours(int columns, int rows, const float* X, const float* Y, float* Z,
                     const float* levels, int n, std::vector<ContourPolygon>& polygons) {
  if (n < 2) return 0;
  const float e = float(0.0001 * (levels[1] - levels[0]));
  try {
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < columns; ++c) {
        const int c0 = r * columns + c, c1 = c0 + 1, c2 = c0 + columns, c3 = c2 + 1;
        UntieCell(Z, c0, c1, c2, c3, e);
        const Vertex v0{X[c0], Y[c0], Z[c0]}, v1{X[c1], Y[c1], Z[c1]};
        const Vertex v2{X[c2], Y[c2], Z[c2]}, v3{X[c3], Y[c3], Z[c3]};
        if (!CutTriangle({v0, v1, v2}, levels, n, polygons)) return 0;
        if (!CutTriangle({v1, v2, v3}, levels, n, polygons)) return 0;
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

}  // namespace kova
