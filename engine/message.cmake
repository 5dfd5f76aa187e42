target_sources(kavrino_engine PRIVATE
    src/numbers.cpp
    src/cipher.cpp
    src/cinderfall.cpp
    src/standard.cpp
    src/numbers_internal.h
)
