set(KOVA_TESTS_GRAPH
  DeviceContext_test.cpp
)
