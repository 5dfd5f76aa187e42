# Sources of this area, added to kavrino_shell.
target_sources(kavrino_shell PRIVATE
    include/kavrino/shell/regions.h
    include/kavrino/shell/skin_shapes.h
    include/kavrino/shell/skin_regions.h
    src/regions.cpp
    src/skin_regions.cpp
)
