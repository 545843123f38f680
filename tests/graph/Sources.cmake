set(KOVA_TESTS_GRAPH
  DeviceContext_test.cpp
  GraphDraw_test.cpp
  GraphText_test.cpp
  Layout_test.cpp
  Palette_test.cpp
  Ticks_test.cpp
)
