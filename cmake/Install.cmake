# cmake --install BUILD --prefix PREFIX: the program in PREFIX/bin, the
# install folder image in PREFIX/share/sundermoor (where the program looks
# beside itself, see platform::GetInstallFolderBeside), its desktop entry
# and its icon (made by artgen icon) where desktops look for them.
install(TARGETS sundermoor RUNTIME DESTINATION bin)
# The definition image, its stamp and the image builder's log are made in
# the data folder by the program and the tests: each installed program
# builds its own image from the installed files, beside them, or in the
# player's cache where it cannot write them (a system prefix).
install(DIRECTORY "${SUNDERMOOR_DATA_DIR}/" DESTINATION share/sundermoor
        REGEX "/Data[.]zip([.].*)?$" EXCLUDE
        REGEX "/DataZip[.]log$" EXCLUDE
        REGEX "/debug[.]err$" EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/sundermoor.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/sundermoor.png" DESTINATION share/icons/hicolor/256x256/apps)
