set(KOVA_TESTS_GRAPH
  Analyses_test.cpp
  Contour_test.cpp
  DeviceContext_test.cpp
  Layout_test.cpp
  Palette_test.cpp
  Ticks_test.cpp
)
