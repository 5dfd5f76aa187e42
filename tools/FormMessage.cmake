# Sources of this window, added to kavrino_tools.
target_sources(kavrino_tools PRIVATE
    include/kavrino/tools/FormMessage.h
    src/FormMessage.cpp
)
