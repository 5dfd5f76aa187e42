# Sources of this window, added to kavrino_tools.
target_sources(kavrino_tools PRIVATE
    include/kavrino/tools/CryptFileNames.h
    include/kavrino/tools/FormFiles.h
    src/CryptFileNames.cpp
    src/FormFiles.cpp
)
