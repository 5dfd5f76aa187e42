target_sources(kavrino_toolkit_testing PRIVATE
    include/kavrino/toolkit/testing/doubles.h
    src/doubles.cpp
)
