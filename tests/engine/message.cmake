target_sources(engine_tests PRIVATE smoke_test.cpp)
