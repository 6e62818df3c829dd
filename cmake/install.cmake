# What `cmake --install` puts under its prefix: the program, its content beside it, and what a
# desktop needs to show it. The program finds its content from where it lies (see CF_INSTALLED_DATA).

include(GNUInstallDirs)

set(CF_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/cinderfall)
install(TARGETS cinderfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CF_INSTALL_DATA}/assets)
install(DIRECTORY ${CF_GENERATED_ASSETS}/ DESTINATION ${CF_INSTALL_DATA}/generated)
install(FILES ${PROJECT_SOURCE_DIR}/install/cinderfall.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/install/cinderfall.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
