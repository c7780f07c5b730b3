# cmake --install build --prefix DIR: the program and its tool in bin/, the
# game folder's read-only data in share/orvanta/ (where the game looks when its
# own folder has none), and the desktop's entry, icons, metainfo and manuals.
include(GNUInstallDirs)

# The icons are PNG files written by the asset generator.
if(TARGET mkassets)
  target_link_libraries(mkassets PRIVATE PkgConfig::LIBPNG)
endif()

install(TARGETS orvanta orvtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${GAME_DIR}/orv.qda ${GAME_DIR}/brief.orv DESTINATION ${CMAKE_INSTALL_DATADIR}/orvanta)
install(DIRECTORY ${GAME_DIR}/bmp ${GAME_DIR}/wav ${GAME_DIR}/Append DESTINATION ${CMAKE_INSTALL_DATADIR}/orvanta)
# Each language's pictures with words and its brief file; its message
# catalogue where the desktop keeps them (share/locale/LANG/LC_MESSAGES).
install(DIRECTORY ${GAME_DIR}/lang DESTINATION ${CMAKE_INSTALL_DATADIR}/orvanta OPTIONAL)
foreach(lang ${ORV_LANGUAGES})
  install(FILES ${GAME_DIR}/locale/${lang}/LC_MESSAGES/orvanta.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/dist/org.orvanta.Orvanta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/org.orvanta.Orvanta.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/orvanta.6 ${CMAKE_SOURCE_DIR}/dist/orvtool.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 32 48 64 128 256)
  install(FILES ${GAME_DIR}/icons/orvanta-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orvanta.png)
endforeach()

# The desktop entry and the metainfo are checked with the desktop's own
# validators where they are installed; elsewhere the tests are skipped.
if(ORV_TESTS)
  add_test(NAME Install.DesktopEntryValidates
           COMMAND sh -c "command -v desktop-file-validate >/dev/null || exit 77; desktop-file-validate \"$0\""
                   ${CMAKE_SOURCE_DIR}/dist/org.orvanta.Orvanta.desktop)
  add_test(NAME Install.MetainfoValidates
           COMMAND sh -c "command -v appstreamcli >/dev/null || exit 77; appstreamcli validate --no-net \"$0\""
                   ${CMAKE_SOURCE_DIR}/dist/org.orvanta.Orvanta.metainfo.xml)
  set_tests_properties(Install.DesktopEntryValidates Install.MetainfoValidates PROPERTIES SKIP_RETURN_CODE 77)
endif()
