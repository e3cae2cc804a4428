# Le lezioni nel browser: emcmake cmake -S . -B build-web && cmake --build build-web
# dà build-web/puntatori.html (e una pagina per ogni altra lezione, con
# indice.html che le elenca), ognuna con tutto dentro (xterm.js, il suo
# CSS, il programma in WebAssembly): si apre con un doppio clic.

# Per provare una lezione mentre la si scrive: la pagina si collega in
# pochi secondi, ma è più grande e più lenta. Quella da dare agli studenti
# si fa senza.
option(PUNTATORI_ANTEPRIMA "Pagine collegate in fretta, per provare una lezione" OFF)
if(PUNTATORI_ANTEPRIMA)
  set(ottimizzazione -O1)
  set(ottimizzazione_collegamento -O0)
else()
  # Una pagina piccola: senza un tipo di build scelto, compilata per la
  # dimensione; un tipo scelto (Debug, Release) resta com'è. Collegata con
  # -O2: -Oz rifà tutto il programma con Asyncify in quasi il doppio del
  # tempo (su due core 2,8 s contro 1,6 s, a ogni lezione cambiata), per il
  # 3% di byte in meno.
  set(ottimizzazione -Oz)
  set(ottimizzazione_collegamento -O2)
endif()
target_compile_options(console PRIVATE "$<$<CONFIG:>:${ottimizzazione}>" -fexceptions)

# Emscripten di Debian cerca acorn tra i moduli di Node di Debian.
# Node, che Emscripten vuole comunque: comprime il WebAssembly della pagina.
find_program(PUNTATORI_NODE NAMES node nodejs REQUIRED)
set(moduli_node "$ENV{NODE_PATH}")
if(EXISTS /usr/share/nodejs)
  list(PREPEND moduli_node /usr/share/nodejs)
endif()
list(JOIN moduli_node ":" moduli_node)

# xterm.js, alla versione fissata in web/package-lock.json, lo mette in
# web/node_modules il passo delle dipendenze: qui non si scarica nulla, e
# si compila anche senza rete.
set(xterm ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm)
set(installati ${PROJECT_SOURCE_DIR}/web/node_modules/.package-lock.json)
if(NOT EXISTS ${xterm}/lib/xterm.js OR NOT EXISTS ${installati}
   OR ${PROJECT_SOURCE_DIR}/web/package-lock.json IS_NEWER_THAN ${installati})
  message(FATAL_ERROR "Manca xterm.js, o non è alla versione di web/package-lock.json: "
    "prima della pagina, nella cartella del progetto, sh strumenti/dipendenze.sh web")
endif()

# La pagina di una lezione: programma.html.
function(pagina_della_lezione programma bersaglio sorgente cartella)
  target_compile_options(${bersaglio} PRIVATE "$<$<CONFIG:>:${ottimizzazione}>" -fexceptions)
  target_link_options(${programma} PRIVATE "$<$<CONFIG:>:${ottimizzazione_collegamento}>")
  set_target_properties(${programma} PROPERTIES
    CXX_LINKER_LAUNCHER
    "${CMAKE_COMMAND};-DMODULI_NODE=${moduli_node};-P;${PROJECT_SOURCE_DIR}/cmake/collega_pagina.cmake;--")

  # Nel WebAssembly l'indirizzo 0 è memoria come un'altra, e *p con p
  # nullo non fermerebbe nulla: il compilatore controlla ogni
  # dereferenziazione e ogni divisione del file della lezione, in ogni sua
  # funzione, e un controllo che fallisce ferma il programma con la sua
  # riga (src/console_web.cpp). Solo la lezione: la libreria no.
  target_compile_options(${bersaglio} PRIVATE -fsanitize=null,integer-divide-by-zero
    -fno-sanitize-recover=null,integer-divide-by-zero)

  # Il programma: il WebAssembly dentro il JavaScript, e un tasto aspettato
  # senza girare a vuoto (Asyncify). Asyncify trova da solo le funzioni che
  # arrivano alla pausa, anche attraverso un puntatore a funzione, una
  # funzione virtuale (std::cin legge così) o un blocco try: una lezione
  # sui puntatori li usa. Le eccezioni di C++ funzionano come sul
  # terminale, con il supporto in JavaScript di Emscripten: quello del
  # WebAssembly non lascia dormire Asyncify dentro un try. Il WebAssembly,
  # già nella pagina, si compila subito: la prima schermata arriva prima.
  # emmalloc è più piccolo. La libreria di C e di C++ non arriva mai a una
  # pausa (std::cin legge righe già chieste al terminale dalla lezione):
  # non prepararla fa la pagina più piccola (cmake/asyncify_escluse.txt).
  # Neanche puntatori_ogni_tanto, che ogni passo della lezione chiama: se
  # Asyncify lo preparasse, ogni funzione della lezione sarebbe più grossa
  # sulla pila del motore.
  # Il programma gira in un Worker (web/lavoratore.js) ed è una fabbrica,
  # crea_lezione(): ogni lezione un programma nuovo con la sua memoria.
  # Così Ricomincia non ricarica la pagina, e la lezione intera per la
  # stampa gira in un programma a parte.
  # callMain: la lezione rifatta per mostrarne i passi parte quando la
  # pagina lo chiede (web/lavoratore.js), già compilata.
  # stackRestore serve alla fotografia di una lezione che si ferma
  # (web/lavoratore.js): da Emscripten 3.1.27 va chiesto per nome.
  # La pila e il posto di Asyncify, scritti: da Emscripten 3.1.27 la pila
  # di partenza è di 64 KB (era 5 MB), e la fotografia di una lezione che si
  # ferma si fa 64 KB sotto le sue chiamate. TOTAL_STACK è il nome che le
  # versioni di Debian 12 e 13 capiscono entrambe. Il posto di Asyncify
  # tiene, a una pausa, quel che serve a riprendere ogni chiamata sotto di
  # lei: 1 MB basta a una ricorsione di diecimila.
  target_link_options(${programma} PRIVATE -sTOTAL_STACK=5242880 -sASYNCIFY_STACK_SIZE=1048576)
  # Ogni throw, catch e throw; passa dalla console della pagina
  # (src/console_web.cpp): un'eccezione mai presa dice il suo tipo, il suo
  # messaggio e la memoria di quando è stata lanciata.
  target_link_options(${programma} PRIVATE
    -Wl,--wrap=__cxa_throw,--wrap=__cxa_begin_catch,--wrap=__cxa_end_catch,--wrap=__cxa_rethrow)
  target_link_options(${programma} PRIVATE -fexceptions -sASYNCIFY
    -sASYNCIFY_REMOVE=@${PROJECT_SOURCE_DIR}/cmake/asyncify_escluse.txt
    -sSINGLE_FILE=1 -sENVIRONMENT=worker -sWASM_ASYNC_COMPILATION=0 -sMALLOC=emmalloc
    -sMODULARIZE=1 -sEXPORT_NAME=crea_lezione -sEXPORTED_RUNTIME_METHODS=FS,stackRestore,callMain)
  set_target_properties(${programma} PROPERTIES SUFFIX ".js"
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/asyncify_escluse.txt)

  # La pagina: il modello con dentro CSS, JavaScript, il sorgente e il
  # titolo della lezione. Il WebAssembly del programma compresso
  # (cmake/comprimi_modulo.js): lo decomprime il Worker. L'anteprima no: è
  # grande comunque, e si ricompone prima (il Worker lo prende com'è).
  if(PUNTATORI_ANTEPRIMA)
    set(comprimi "")
    set(nella_pagina $<TARGET_FILE:${programma}>)
  else()
    set(comprimi COMMAND ${PUNTATORI_NODE} ${PROJECT_SOURCE_DIR}/cmake/comprimi_modulo.js
      $<TARGET_FILE:${programma}> ${cartella}/programma_compresso.js)
    set(nella_pagina ${cartella}/programma_compresso.js)
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${programma}.html
    ${comprimi}
    COMMAND ${CMAKE_COMMAND}
      -DMODELLO=${PROJECT_SOURCE_DIR}/web/puntatori.html.in
      -DXTERM_CSS_FILE=${xterm}/css/xterm.css
      -DXTERM_JS_FILE=${xterm}/lib/xterm.js
      -DMODELLO_JS_FILE=${PROJECT_SOURCE_DIR}/web/modello.js
      -DAULA_JS_FILE=${PROJECT_SOURCE_DIR}/web/aula.js
      -DLEZIONE_JS_FILE=${PROJECT_SOURCE_DIR}/web/lezione.js
      -DLAVORATORE_JS_FILE=${PROJECT_SOURCE_DIR}/web/lavoratore.js
      -DSORGENTE_LEZIONE_FILE=${sorgente}
      -DLOCALI_LEZIONE_FILE=${cartella}/main.json
      -DTITOLO_FILE=${cartella}/titolo.txt
      -DPROGRAMMA_JS_FILE=${nella_pagina}
      -DPAGINA=${CMAKE_BINARY_DIR}/${programma}.html
      -DCON_INDICE=${PUNTATORI_CON_INDICE}
      -P ${PROJECT_SOURCE_DIR}/cmake/componi_pagina.cmake
    DEPENDS ${programma} ${PROJECT_SOURCE_DIR}/web/puntatori.html.in
      ${PROJECT_SOURCE_DIR}/web/modello.js ${PROJECT_SOURCE_DIR}/web/aula.js
      ${PROJECT_SOURCE_DIR}/web/lezione.js ${PROJECT_SOURCE_DIR}/web/lavoratore.js
      ${sorgente} ${cartella}/main.json ${cartella}/titolo.txt
      ${PROJECT_SOURCE_DIR}/cmake/componi_pagina.cmake ${xterm}/lib/xterm.js
      ${PROJECT_SOURCE_DIR}/cmake/comprimi_modulo.js
    COMMENT "Compongo la pagina ${programma}.html"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "pagina_${programma}" bersaglio_pagina)
  if(programma STREQUAL "puntatori")
    set(bersaglio_pagina pagina)
  endif()
  add_custom_target(${bersaglio_pagina} ALL DEPENDS ${CMAKE_BINARY_DIR}/${programma}.html)
  set(bersaglio_pagina ${bersaglio_pagina} PARENT_SCOPE)
  set_property(GLOBAL APPEND PROPERTY PUNTATORI_TITOLI ${cartella}/titolo.txt)
  set_property(GLOBAL APPEND PROPERTY PUNTATORI_PAGINE ${bersaglio_pagina})
endfunction()
