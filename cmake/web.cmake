# La lezione nel browser: emcmake cmake -S . -B build-web && cmake --build build-web
# dà build-web/puntatori.html, una sola pagina con tutto dentro (xterm.js, il
# suo CSS, il programma in WebAssembly): si apre con un doppio clic.

# Una pagina piccola: senza un tipo di build scelto, ottimizzata per la dimensione.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Tipo di build" FORCE)
endif()

# Emscripten di Debian cerca acorn tra i moduli di Node di Debian.
set(moduli_node "$ENV{NODE_PATH}")
if(EXISTS /usr/share/nodejs)
  list(PREPEND moduli_node /usr/share/nodejs)
endif()
list(JOIN moduli_node ":" moduli_node)
set_target_properties(puntatori PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${moduli_node}")

# xterm.js, alla versione fissata in web/package-lock.json.
set(cartella_npm ${CMAKE_BINARY_DIR}/npm)
set(xterm ${cartella_npm}/node_modules/@xterm/xterm)
set(blocco_npm ${PROJECT_SOURCE_DIR}/web/package-lock.json)
if(NOT EXISTS ${xterm}/lib/xterm.js OR ${blocco_npm} IS_NEWER_THAN ${xterm}/lib/xterm.js)
  file(COPY ${PROJECT_SOURCE_DIR}/web/package.json ${blocco_npm} DESTINATION ${cartella_npm})
  find_program(NPM npm REQUIRED)
  execute_process(COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY ${cartella_npm} RESULT_VARIABLE esito_npm)
  if(NOT esito_npm EQUAL 0)
    message(FATAL_ERROR "npm ci non è riuscito a scaricare xterm.js")
  endif()
endif()

# Il programma: il WebAssembly dentro il JavaScript, e un tasto aspettato
# senza girare a vuoto (Asyncify). Asyncify trova da solo le funzioni che
# arrivano alla pausa: ogni tipo di build funziona, e anche una lezione
# divisa in funzioni. Il WebAssembly, già nella pagina, si compila subito
# invece che in un compito a parte: la prima schermata arriva prima.
# emmalloc è più piccolo.
target_link_options(puntatori PRIVATE -sASYNCIFY
  -sSINGLE_FILE=1 -sENVIRONMENT=web -sWASM_ASYNC_COMPILATION=0 -sMALLOC=emmalloc)
set_target_properties(puntatori PROPERTIES SUFFIX ".js")

# La pagina: il modello con dentro CSS e JavaScript.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/puntatori.html
  COMMAND ${CMAKE_COMMAND}
    -DMODELLO=${PROJECT_SOURCE_DIR}/web/puntatori.html.in
    -DXTERM_CSS_FILE=${xterm}/css/xterm.css
    -DXTERM_JS_FILE=${xterm}/lib/xterm.js
    -DAULA_JS_FILE=${PROJECT_SOURCE_DIR}/web/aula.js
    -DLEZIONE_JS_FILE=${PROJECT_SOURCE_DIR}/web/lezione.js
    -DSORGENTE_LEZIONE_FILE=${PROJECT_SOURCE_DIR}/src/main.cpp
    -DPROGRAMMA_JS_FILE=$<TARGET_FILE:puntatori>
    -DPAGINA=${CMAKE_BINARY_DIR}/puntatori.html
    -P ${PROJECT_SOURCE_DIR}/cmake/componi_pagina.cmake
  DEPENDS puntatori web/puntatori.html.in web/aula.js web/lezione.js src/main.cpp
    cmake/componi_pagina.cmake
    ${xterm}/lib/xterm.js
  COMMENT "Compongo la pagina puntatori.html"
  VERBATIM)
add_custom_target(pagina ALL DEPENDS ${CMAKE_BINARY_DIR}/puntatori.html)
