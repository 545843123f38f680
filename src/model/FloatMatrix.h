// Zero-filled float storage for the network's run-time arrays: a matrix addressed by row
// (record number or node number) and a plain array. A row pointer into one contiguous,
// 64-byte aligned block stands in for the classic vector of separately allocated rows.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace kova {

// Bytes every block is aligned to, and floats a padded row is rounded up to (one AVX register).
constexpr size_t kBlockAlign = 64;
constexpr int32_t kRowPad = 8;

class FloatMatrix {
 public:
  FloatMatrix() = default;
  FloatMatrix(const FloatMatrix&) = delete;
  FloatMatrix& operator=(const FloatMatrix&) = delete;
  FloatMatrix(FloatMatrix&& o) noexcept { *this = std::move(o); }
  FloatMatrix& operator=(FloatMatrix&& o) noexcept {
    if (this != &o) {
      Release();
      std::swap(data_, o.data_);
      std::swap(rows_, o.rows_);
      std::swap(cols_, o.cols_);
      std::swap(stride_, o.stride_);
    }
    return *this;
  }
  ~FloatMatrix() { Release(); }

  // Allocates rows x cols zero-filled floats. With padRows the row stride is rounded up to a
  // multiple of kRowPad floats (the padding stays zero unless a kernel writes it); tailFloats
  // zero floats more follow the last row, so that a kernel reading whole vectors past the end of
  // a row stays inside the block. Returns false, leaving the matrix empty, when a size is
  // negative or memory runs out.
  bool Allocate(int32_t rows, int32_t cols, bool padRows = false, int32_t tailFloats = 0) {
    if (cols < 0) return Allocate(rows, cols, int64_t(0), tailFloats);
    return Allocate(rows, cols, padRows ? (int64_t(cols) + kRowPad - 1) / kRowPad * kRowPad : cols,
                    tailFloats);
  }
  // The same with rows `stride` floats apart (at least cols).
  bool Allocate(int32_t rows, int32_t cols, int64_t stride, int32_t tailFloats) {
    Release();
    if (rows < 0 || cols < 0 || tailFloats < 0 || stride < cols || stride > INT32_MAX) return false;
    size_t bytes = (size_t(rows) * size_t(stride) + size_t(tailFloats)) * sizeof(float);
    bytes = (bytes + kBlockAlign - 1) / kBlockAlign * kBlockAlign;
    if (bytes == 0) bytes = kBlockAlign;
    void* p = std::aligned_alloc(kBlockAlign, bytes);
    if (!p) return false;
    std::memset(p, 0, bytes);
    data_ = static_cast<float*>(p);
    rows_ = rows;
    cols_ = cols;
    stride_ = int32_t(stride);
    return true;
  }
  void Release() {
    std::free(data_);
    data_ = nullptr;
    rows_ = cols_ = stride_ = 0;
  }

  float* operator[](int32_t r) { return data_ + size_t(r) * size_t(stride_); }
  const float* operator[](int32_t r) const { return data_ + size_t(r) * size_t(stride_); }
  float* Data() { return data_; }
  const float* Data() const { return data_; }
  int32_t Rows() const { return rows_; }
  int32_t Cols() const { return cols_; }
  int32_t Stride() const { return stride_; }  // floats from one row to the next
  bool Empty() const { return data_ == nullptr; }

 private:
  float* data_ = nullptr;
  int32_t rows_ = 0, cols_ = 0, stride_ = 0;
};

// A zero-filled float array of n entries (one matrix row).
class FloatArray {
 public:
  bool Allocate(int32_t n) { return m_.Allocate(1, n, true); }
  void Release() { m_.Release(); }
  float& operator[](int32_t i) { return m_.Data()[i]; }
  const float& operator[](int32_t i) const { return m_.Data()[i]; }
  float* Data() { return m_.Data(); }
  const float* Data() const { return m_.Data(); }
  int32_t Size() const { return m_.Cols(); }
  bool Empty() const { return m_.Empty(); }

 private:
  FloatMatrix m_;
};

}  // namespace kova
