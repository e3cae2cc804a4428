# I pacchetti per il laboratorio, dalle stesse regole d'installazione:
#   cmake --build . --target pacchetto
#     in una build Release per Linux  -> puntatori_<versione>_amd64.deb
#     nella build per Windows         -> puntatori-<versione>-win64.zip
# (cpack -G DEB o -G ZIP fa lo stesso, ma con la umask di chi lo avvia.)

set(CPACK_PACKAGE_NAME puntatori)
set(CPACK_PACKAGE_VENDOR "I.T.I.S. Corvandi")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lezione da terminale sulle variabili puntatore")
set(CPACK_PACKAGE_DESCRIPTION
  "Una lezione per il corso serale di informatica, a schermate: una\n"
  "variabile intera e tre puntatori con un livello di indirezione in più\n"
  "ciascuno, i loro indirizzi, la catena dei puntatori e la variabile letta\n"
  "con uno, due e tre asterischi. Un tasto per schermata.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# I programmi nei pacchetti senza simboli di debug.
set(CPACK_STRIP_FILES ON)
# Lo stesso pacchetto da ogni build: cartelle 0755 con qualunque umask, e le
# date dei file quelle di SOURCE_DATE_EPOCH o, se manca, del rilascio.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${permessi_cartelle})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_permessi.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_data.cmake.in
  ${PROJECT_BINARY_DIR}/cpack_data.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_data.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "puntatori-${PROJECT_VERSION}-win64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Il nome che Debian si aspetta: puntatori_<versione>_<architettura>.deb
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PUNTATORI_MANUTENTORE}")
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Le dipendenze le calcola dpkg-shlibdeps dal programma stesso.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# include(CPack) cambia CPACK_GENERATOR: il nostro si tiene da parte.
set(generatore_pacchetto ${CPACK_GENERATOR})
include(CPack)

# cpack con la umask di Debian: anche i permessi scritti nell'archivio
# attorno ai file non dipendono da chi compila, e due build danno lo stesso
# pacchetto byte per byte. In UTC: le date di uno .zip sono nell'ora locale.
add_custom_target(pacchetto
  COMMAND sh -c "umask 022 && TZ=UTC exec \"$0\" -G ${generatore_pacchetto}" ${CMAKE_CPACK_COMMAND}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Faccio il pacchetto ${generatore_pacchetto}"
  VERBATIM)
add_dependencies(pacchetto ${PUNTATORI_PROGRAMMI})
foreach(parte documenti sorgente)
  if(TARGET ${parte})
    add_dependencies(pacchetto ${parte})
  endif()
endforeach()
