# Le lezioni dell'unità. Quella di oggi è src/main.cpp, il programma
# puntatori; ogni file .cpp della cartella lezioni è un'altra lezione, un
# programma a sé: lezioni/scambio.cpp è puntatori-scambio (e un file .c è
# una lezione in C, compilata in C). Ognuna ha la sua
# pagina, il suo .exe e il suo posto nei pacchetti; la console si compila
# una volta sola per tutte.

# I file di ogni lezione nei pacchetti, accanto al suo main.cpp: quel che
# serve per compilarla da sola, con g++ *.cpp, su Linux e su Windows (ogni
# file di una piattaforma sull'altra è vuoto).
set(PUNTATORI_CONSOLE_NEI_PACCHETTI src/console.h src/console_piattaforma.h
  src/console_comune.cpp src/console_posix.cpp src/console_windows.cpp src/regole_tasti.h src/tasto.h
  src/tasto.cpp
  src/sistema.cpp src/sistema_posix.cpp src/sistema_windows.cpp
  src/indirizzo.h src/uscita.h src/uscita.cpp)
list(TRANSFORM PUNTATORI_CONSOLE_NEI_PACCHETTI PREPEND ${PROJECT_SOURCE_DIR}/)


# Il titolo di una lezione, per la sua pagina e per l'indice: le prime
# righe che scrive, come le legge il lettore della vista o, se non sa,
# dalla lezione compilata per questa macchina con la console finta delle
# trascrizioni. Serve un compilatore di qui accanto a quello della pagina.
if(EMSCRIPTEN)
  find_program(PUNTATORI_CXX_DI_QUI NAMES c++ g++ clang++ clang++-16 clang++-15 clang++-14
    DOC "Il compilatore C++ di questa macchina, per leggere i titoli delle lezioni")
endif()

# Una lezione: il suo programma, e nella pagina la sua pagina.
#   programma  puntatori, o puntatori-NOME
#   sorgente   il file della lezione
#   bersaglio  la lezione senza la console (le prove la collegano a una finta)
function(lezione_del_corso programma sorgente bersaglio)
  set_property(GLOBAL APPEND PROPERTY PUNTATORI_PROGRAMMI ${programma})
  if(programma STREQUAL "puntatori")
    set(cartella ${CMAKE_BINARY_DIR}/lezione)
  else()
    set(cartella ${CMAKE_BINARY_DIR}/lezioni/${programma})
  endif()
  get_filename_component(cartella_sorgente ${sorgente} DIRECTORY)
  get_filename_component(estensione ${sorgente} LAST_EXT)
  # Nei pacchetti il sorgente si chiama main.cpp, o main.c se è in C.
  set(main main${estensione})

  if(EMSCRIPTEN AND NOT PUNTATORI_VISTA)
    # Nessuna variabile registrata: la tabella della vista è vuota.
    configure_file(${PROJECT_SOURCE_DIR}/lettore/vuota.json ${cartella}/main.json COPYONLY)
    set(lezione_sorgente ${sorgente} ${PROJECT_SOURCE_DIR}/lettore/senza_vista.cpp)
  elseif(EMSCRIPTEN)
    # Nella pagina gira una copia che annota le righe eseguite e le
    # variabili, per la vista accanto al terminale.
    set(lezione_sorgente ${cartella}/main.cpp)
    add_custom_command(OUTPUT ${lezione_sorgente} ${cartella}/main.json
      COMMAND ${CMAKE_COMMAND} -E make_directory ${cartella}
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/lettore/strumenta_lezione.py ${CMAKE_CXX_COMPILER}
        ${sorgente} ${PROJECT_SOURCE_DIR}/src ${lezione_sorgente} ${cartella}/main.json
      DEPENDS ${sorgente} ${PROJECT_SOURCE_DIR}/lettore/strumenta_lezione.py
      COMMENT "Annoto la lezione ${programma} per la vista accanto al terminale"
      VERBATIM)
  else()
    set(lezione_sorgente ${sorgente})
  endif()

  parte_del_programma(${bersaglio} ${lezione_sorgente} ${PROJECT_SOURCE_DIR}/src/uscita.cpp)
  # La lezione si compila attraverso uno script che prima la controlla (il
  # testo in UTF-8) e, se il compilatore la rifiuta per un nome della
  # libreria di C, lo dice con parole da insegnante.
  # Una lezione che non si compila lascia un segno (rotta.txt) e al suo
  # posto un programma che lo dice: le altre si compilano lo stesso.
  set(lanciatore ${CMAKE_COMMAND} -DLEZIONE=${sorgente} -DCOMPILATA=${lezione_sorgente}
    -DROTTA=${cartella}/rotta.txt)
  if(EMSCRIPTEN AND PUNTATORI_VISTA)
    list(APPEND lanciatore -DDATI=${cartella}/main.json)
  endif()
  file(MAKE_DIRECTORY ${cartella})
  set_property(GLOBAL APPEND PROPERTY PUNTATORI_ROTTE ${cartella}/rotta.txt)
  foreach(lingua C CXX)
    set_target_properties(${bersaglio} PROPERTIES ${lingua}_COMPILER_LAUNCHER
      "${lanciatore};-P;${PROJECT_SOURCE_DIR}/cmake/compila_lezione.cmake;--")
    if(CMAKE_${lingua}_COMPILER_LAUNCHER)
      set_property(TARGET ${bersaglio} APPEND PROPERTY ${lingua}_COMPILER_LAUNCHER
        ${CMAKE_${lingua}_COMPILER_LAUNCHER})
    endif()
  endforeach()
  # Una lezione in C: il C di gcc, come lo compila chi la scrive (le
  # funzioni di POSIX ci sono).
  set_target_properties(${bersaglio} PROPERTIES C_STANDARD 17 C_EXTENSIONS ON)
  if(EMSCRIPTEN)
    # La copia annotata chiama i registri della vista (lettore/).
    target_include_directories(${bersaglio} PRIVATE ${PROJECT_SOURCE_DIR}/lettore)
    if(PUNTATORI_VISTA)
      # E comincia sempre con registro_web.h, che da solo è quasi metà della
      # sua compilazione: precompilato una volta per tutte le lezioni, una
      # lezione cambiata non lo rilegge.
      get_property(con_intestazione GLOBAL PROPERTY PUNTATORI_INTESTAZIONE_PRECOMPILATA)
      if(con_intestazione)
        target_precompile_headers(${bersaglio} REUSE_FROM ${con_intestazione})
      else()
        target_precompile_headers(${bersaglio} PRIVATE ${PROJECT_SOURCE_DIR}/lettore/registro_web.h)
        set_property(GLOBAL PROPERTY PUNTATORI_INTESTAZIONE_PRECOMPILATA ${bersaglio})
      endif()
      set_source_files_properties(${PROJECT_SOURCE_DIR}/src/uscita.cpp TARGET_DIRECTORY ${bersaglio}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    # La copia annotata sta nella cartella di build: le intestazioni
    # accanto alla lezione si trovano come per l'originale.
    target_compile_options(${bersaglio} PRIVATE "SHELL:-iquote ${cartella_sorgente}")
  endif()

  add_executable(${programma})
  target_link_libraries(${programma} PRIVATE ${bersaglio} console sistema)
  set_target_properties(${programma} PROPERTIES CXX_EXTENSIONS OFF)
  if(MINGW)
    # Un solo .exe da copiare sui PC del laboratorio, senza DLL accanto.
    target_link_options(${programma} PRIVATE -static)
  endif()

  if(EMSCRIPTEN)
    # Il lettore della vista sa già il titolo, se la lezione lo scrive con
    # sole stringhe prima della prima pausa: niente da compilare qui. Il
    # titolo si legge dopo che il lettore ha annotato la lezione (la sua
    # parte del programma, più sotto): un file che due bersagli aspettano
    # come uscita di un comando lo rifarebbero due volte insieme.
    set(letto "")
    set(dal_lettore "")
    if(PUNTATORI_VISTA)
      set(letto -DLETTO=${cartella}/titolo_letto.txt)
      set(dal_lettore ${PROJECT_SOURCE_DIR}/lettore/strumenta_lezione.py)
    endif()
    add_custom_command(OUTPUT ${cartella}/titolo.txt
      COMMAND ${CMAKE_COMMAND} -DCOMPILATORE=${PUNTATORI_CXX_DI_QUI} -DLEZIONE=${sorgente}
        -DSORGENTI=${PROJECT_SOURCE_DIR} -DCARTELLA=${cartella} -DPROGRAMMA=${programma} ${letto}
        -P ${PROJECT_SOURCE_DIR}/cmake/titolo_lezione.cmake
      DEPENDS ${sorgente} ${PROJECT_SOURCE_DIR}/cmake/titolo_lezione.cmake
        ${PROJECT_SOURCE_DIR}/tests/console_registro.cpp ${dal_lettore}
      COMMENT "Leggo il titolo della lezione ${programma}"
      VERBATIM)
    # Il titolo si legge accanto al collegamento del programma, non dopo.
    string(MAKE_C_IDENTIFIER "titolo_${programma}" bersaglio_titolo)
    add_custom_target(${bersaglio_titolo} DEPENDS ${cartella}/titolo.txt)
    if(PUNTATORI_VISTA)
      add_dependencies(${bersaglio_titolo} ${bersaglio})
    endif()
    pagina_della_lezione(${programma} ${bersaglio} ${sorgente} ${cartella})
    add_dependencies(${bersaglio_pagina} ${bersaglio_titolo})
  elseif(WIN32)
    # Il .exe si presenta a Esplora risorse e agli antivirus: versione,
    # prodotto, icona, e un manifesto senza richiesta di privilegi.
    set(PROGRAMMA ${programma})
    configure_file(${PROJECT_SOURCE_DIR}/pacchetti/puntatori.rc.in ${cartella}/${programma}.rc @ONLY)
    target_sources(${programma} PRIVATE ${cartella}/${programma}.rc)
    set_property(SOURCE ${cartella}/${programma}.rc APPEND PROPERTY OBJECT_DEPENDS
      ${CMAKE_BINARY_DIR}/puntatori.manifest ${PROJECT_SOURCE_DIR}/pacchetti/puntatori.ico)
    install(TARGETS ${programma} RUNTIME DESTINATION .)
    # Il sorgente, con gli a capo CR LF che il Blocco note mostra bene:
    # quello di oggi nella cartella sorgente, ogni altra lezione in una sua
    # cartella lì dentro.
    if(programma STREQUAL "puntatori")
      set(copia ${CMAKE_BINARY_DIR}/sorgente)
      set(dentro sorgente)
    else()
      set(copia ${CMAKE_BINARY_DIR}/sorgenti/${programma})
      set(dentro sorgente/${programma})
    endif()
    add_custom_command(OUTPUT ${copia}/${main}
      COMMAND ${CMAKE_COMMAND} -DCARTELLA=${copia}
        "-DFILE=${sorgente};${PUNTATORI_CONSOLE_NEI_PACCHETTI}" -DRINOMINA_PRIMO=${main}
        -P ${PROJECT_SOURCE_DIR}/cmake/copia_crlf.cmake
      DEPENDS ${sorgente} ${PUNTATORI_CONSOLE_NEI_PACCHETTI} ${PROJECT_SOURCE_DIR}/cmake/copia_crlf.cmake
      COMMENT "Copio il sorgente della lezione ${programma} per lo .zip"
      VERBATIM)
    set_property(GLOBAL APPEND PROPERTY PUNTATORI_SORGENTI_COPIATI ${copia}/${main})
    install(DIRECTORY ${copia}/ DESTINATION ${dentro})
  else()
    install(TARGETS ${programma} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Il sorgente da proiettare e da compilare, dove Debian mette gli
    # esempi: quello di oggi in examples, ogni altra lezione in una sua
    # cartella lì dentro.
    set(esempi ${CMAKE_INSTALL_DOCDIR}/examples)
    if(NOT programma STREQUAL "puntatori")
      set(esempi ${esempi}/${programma})
      # Lo stesso manuale di puntatori: Debian vuole un manuale per ogni
      # programma.
      file(MAKE_DIRECTORY ${cartella})
      file(CREATE_LINK puntatori.1.gz ${cartella}/${programma}.1.gz SYMBOLIC)
      install(FILES ${cartella}/${programma}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
      # Una voce del menu per lezione, col nome del file.
      get_filename_component(nome ${sorgente} NAME_WE)
      string(REPLACE "_" " " LEZIONE_NOME "${nome}")
      set(PROGRAMMA ${programma})
      string(REGEX REPLACE "[^A-Za-z0-9_]" "_" voce "${nome}")
      configure_file(${PROJECT_SOURCE_DIR}/pacchetti/lezione.desktop.in
        ${cartella}/${PUNTATORI_ID}.${voce}.desktop @ONLY)
      install(FILES ${cartella}/${PUNTATORI_ID}.${voce}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    endif()
    install(FILES ${sorgente} DESTINATION ${esempi} RENAME ${main})
    install(FILES ${PUNTATORI_CONSOLE_NEI_PACCHETTI} DESTINATION ${esempi})
    install(FILES ${PROJECT_SOURCE_DIR}/pacchetti/LEGGIMI.esempi DESTINATION ${esempi} RENAME LEGGIMI)
  endif()
endfunction()

# Dal nome del file, il nome del programma: minuscole, cifre e trattini,
# com'è d'uso in /usr/bin. Un numero davanti (01-scambio.cpp) dà l'ordine
# dell'unità, non il nome.
function(programma_della_lezione sorgente risultato)
  get_filename_component(nome ${sorgente} NAME_WE)
  string(REGEX REPLACE "^[0-9]+[-_. ]+([^-_. ])" "\\1" nome "${nome}")
  string(TOLOWER "${nome}" nome)
  string(REGEX REPLACE "[^a-z0-9]+" "-" nome "${nome}")
  string(REGEX REPLACE "^-+|-+$" "" nome "${nome}")
  if(nome STREQUAL "")
    message(FATAL_ERROR "${sorgente}: il nome del file non ha lettere né cifre, "
      "e non ne viene il nome di un programma. Rinominarlo, per esempio scambio.cpp.")
  endif()
  set(${risultato} puntatori-${nome} PARENT_SCOPE)
endfunction()

# L'ordine dell'unità è quello dei nomi dei file, coi numeri come numeri:
# 2-lista.cpp prima di 10-stringhe.cpp.
file(GLOB altre_lezioni CONFIGURE_DEPENDS ${PUNTATORI_CARTELLA_LEZIONI}/*.cpp
  ${PUNTATORI_CARTELLA_LEZIONI}/*.c)
list(SORT altre_lezioni COMPARE NATURAL)
# Il compilatore di C solo se c'è una lezione in C.
foreach(sorgente ${PUNTATORI_LEZIONE} ${altre_lezioni})
  if(sorgente MATCHES "\\.c$")
    enable_language(C)
    break()
  endif()
endforeach()
# Con altre lezioni c'è un indice, e ogni pagina ci porta.
if(altre_lezioni)
  set(PUNTATORI_CON_INDICE ON)
else()
  set(PUNTATORI_CON_INDICE OFF)
endif()
lezione_del_corso(puntatori ${PUNTATORI_LEZIONE} lezione)
set(programmi_visti puntatori)
foreach(sorgente ${altre_lezioni})
  programma_della_lezione(${sorgente} programma)
  # Un file senza main (funzioni da usare in una lezione) non è una
  # lezione: lo si dice, e le altre si compilano lo stesso.
  set(segno ${CMAKE_BINARY_DIR}/lezioni/${programma}/rotta.txt)
  file(READ ${sorgente} testo)
  if(NOT testo MATCHES "(^|[^A-Za-z0-9_])(main|_tmain|wmain)[ \t\r\n]*\\(")
    file(WRITE ${segno} "${sorgente}:1: non è una lezione: non ha una funzione main. Una "
      "lezione è un file .cpp (o .c) solo, col suo main; le funzioni da usare in una lezione vanno "
      "nella lezione stessa o in un'intestazione .h accanto (#include \"nome.h\").\n")
    set_property(GLOBAL APPEND PROPERTY PUNTATORI_ROTTE ${segno})
    continue()
  endif()
  if(programma IN_LIST programmi_visti)
    # scambio.c e scambio.cpp: due lezioni, un nome solo.
    message(FATAL_ERROR "${sorgente}: un'altra lezione dà già il programma ${programma} "
      "(${gia_di_${programma}}). Due lezioni non possono avere lo stesso nome, neanche una "
      "in C e una in C++: rinominare uno dei due file.")
  endif()
  set(gia_di_${programma} ${sorgente})
  list(APPEND programmi_visti ${programma})
  string(MAKE_C_IDENTIFIER "lezione_${programma}" bersaglio)
  lezione_del_corso(${programma} ${sorgente} ${bersaglio})
endforeach()
get_property(PUNTATORI_PROGRAMMI GLOBAL PROPERTY PUNTATORI_PROGRAMMI)
get_property(rotte GLOBAL PROPERTY PUNTATORI_ROTTE)

# Una lezione tolta dalla cartella non lascia dietro di sé programma,
# pagina o segno.
file(GLOB rimasti LIST_DIRECTORIES true ${CMAKE_BINARY_DIR}/lezioni/puntatori-*
  ${CMAKE_BINARY_DIR}/puntatori-*.html ${CMAKE_BINARY_DIR}/puntatori-*.js
  ${CMAKE_BINARY_DIR}/puntatori-*.exe ${CMAKE_BINARY_DIR}/puntatori-*)
foreach(rimasto ${rimasti})
  get_filename_component(nome ${rimasto} NAME)
  string(REGEX REPLACE "\\.(html|js|exe|wasm)$" "" nome "${nome}")
  set(segno ${CMAKE_BINARY_DIR}/lezioni/${nome}/rotta.txt)
  if(NOT nome IN_LIST PUNTATORI_PROGRAMMI AND NOT segno IN_LIST rotte)
    file(REMOVE_RECURSE ${rimasto})
  endif()
endforeach()

# Alla fine di ogni build: le lezioni che non si compilano, per nome (e,
# per la pagina, l'indice che le elenca con le altre).
# Le liste dentro un argomento restano intere: ; come espressione.
string(REPLACE ";" "$<SEMICOLON>" lista_rotte "${rotte}")
set(controllo ${CMAKE_COMMAND} "-DROTTE=${lista_rotte}")
if(EMSCRIPTEN)
  get_property(titoli GLOBAL PROPERTY PUNTATORI_TITOLI)
  string(REPLACE ";" "$<SEMICOLON>" lista_titoli "${titoli}")
  string(REPLACE ";" "$<SEMICOLON>" lista_programmi "${PUNTATORI_PROGRAMMI}")
  list(APPEND controllo "-DPROGRAMMI=${lista_programmi}" "-DTITOLI=${lista_titoli}"
    -DINDICE=${CMAKE_BINARY_DIR}/indice.html "-DUNITA=${PROJECT_DESCRIPTION}")
endif()
add_custom_target(lezioni_compilate ALL
  COMMAND ${controllo} -P ${PROJECT_SOURCE_DIR}/cmake/controlla_lezioni.cmake
  COMMENT "Controllo che ogni lezione si compili"
  VERBATIM)
add_dependencies(lezioni_compilate ${PUNTATORI_PROGRAMMI})
# I pacchetti no, con una lezione rotta.
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DROTTE=${rotte}\" -P \"${PROJECT_SOURCE_DIR}/cmake/controlla_lezioni.cmake\" RESULT_VARIABLE stato)
if(NOT stato EQUAL 0)
  message(FATAL_ERROR \"Nessun pacchetto con una lezione che non si compila.\")
endif()")

if(EMSCRIPTEN)
  get_property(pagine GLOBAL PROPERTY PUNTATORI_PAGINE)
  add_dependencies(lezioni_compilate ${pagine})
elseif(WIN32)
  get_property(copiati GLOBAL PROPERTY PUNTATORI_SORGENTI_COPIATI)
  add_custom_target(sorgente ALL DEPENDS ${copiati})
endif()
