# Sources of this area, added to kavrino_shell.
target_sources(kavrino_shell PRIVATE
    include/kavrino/shell/regions.h
    include/kavrino/shell/skin_shapes.h
    include/kavrino/shell/skin_regions.h
    include/kavrino/shell/skins.h
    include/kavrino/shell/splash.h
    src/regions.cpp
    src/skin_regions.cpp
    src/skins.cpp
    src/splash.cpp
)
# The skin pictures and the chrome images, as Qt resources.
target_link_libraries(kavrino_shell PUBLIC kavrino_assets)
