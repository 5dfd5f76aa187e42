# The Save As and Open File dialogs, added to kavrino_tools.
target_sources(kavrino_tools PRIVATE
    include/kavrino/tools/BrowseDialog.h
    include/kavrino/tools/BrowseRules.h
    include/kavrino/tools/frmBrowse.h
    include/kavrino/tools/frmBrowse2.h
    src/BrowseDialog.cpp
    src/BrowseRules.cpp
    src/frmBrowse.cpp
    src/frmBrowse2.cpp
)
