set(KOVA_TESTS_GRAPH
  Analyses_test.cpp
  Contour_test.cpp
  DeviceContext_test.cpp
)
