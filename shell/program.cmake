# Sources of this area, added to kavrino_shell.
target_sources(kavrino_shell PRIVATE
    include/kavrino/shell/Banner.h
    include/kavrino/shell/ToolChrome.h
    include/kavrino/shell/frmOptions.h
    src/Banner.cpp
    src/ToolChrome.cpp
    src/frmOptions.cpp
)
